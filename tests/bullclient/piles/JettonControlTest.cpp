// The betting areas' chip piles: the chips a bet, a refused bet and a new
// amount give, where their coordinate files put them, the repaint areas they
// ask for, and their pixels at those places in a test surface and a view.
#include <gtest/gtest.h>
#include "games/bullclient/JettonControl.h"
#include "games/bullclient/BullHelpers.h"
#include "support/TestSupport.h"
#include "framework/framework.h"
#include <stdio.h>
#include <string>
#include <vector>

namespace {

const COLORREF kFelt = RGB(30, 100, 60);
// The centre of each chip cell: its face colour (make_bull_pile_art.py).
const COLORREF kFace[JETTON_COUNT] = {RGB(236, 236, 236), RGB(110, 196, 110), RGB(84, 150, 230),
                                      RGB(232, 92, 84),   RGB(170, 110, 220), RGB(250, 204, 60),
                                      RGB(60, 60, 70),    RGB(240, 140, 40)};

// The points of the fixture's coordinate files: file n, point r at
// (100 + 4 r + n, 120 + 2 r).
POINT FixturePoint(int nFile, int r) { return POINT{100 + 4 * r + nFile, 120 + 2 * r}; }

// A pile that reads its coordinate files from a test folder.
struct TestPile : CJettonControl {
    explicit TestPile(const std::wstring& strFolder, BYTE cbFile = 0) {
        wcsncpy(m_szProgramFolder, strFolder.c_str(), MAX_PATH - 1);
        m_szProgramFolder[MAX_PATH - 1] = 0;
        SetFileIndex(cbFile);
    }
};

struct RecordingSink : IJettonRepaintSink {
    void OnJettonRepaint(const RECT& rc) override {
        zqtest::Record(L"repaint %d %d %d %d", (int)rc.left, (int)rc.top, (int)rc.right, (int)rc.bottom);
    }
};

std::wstring Line(const wchar_t* fmt, int a, int b, int c, int d) {
    wchar_t sz[96];
    swprintf(sz, 96, fmt, a, b, c, d);
    return sz;
}

class BullPiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static CWinApp s_App(L"BullPilesTest");
        AfxWinInit(GetModuleHandleW(nullptr), nullptr, (LPTSTR)L"", SW_SHOW);
        // Files 0 to 2 hold every point; file 3 is missing.
        s_strFolder = zqtest::ScratchDir(L"bullpiles");
        CreateDirectoryW((s_strFolder + L"BullClient").c_str(), nullptr);
        CreateDirectoryW((s_strFolder + L"BullClient\\PT").c_str(), nullptr);
        for (int n = 0; n < 3; n++) {
            std::wstring strFile = GetJettonPointFile(s_strFolder, (BYTE)n);
            for (int r = 0; r < 200; r++) {
                wchar_t szKey[16], szValue[16];
                POINT pt = FixturePoint(n, r);
                swprintf(szKey, 16, L"pt%dx", r), swprintf(szValue, 16, L"%d", (int)pt.x);
                WritePrivateProfileStringW(L"Point", szKey, szValue, strFile.c_str());
                swprintf(szKey, 16, L"pt%dy", r), swprintf(szValue, 16, L"%d", (int)pt.y);
                WritePrivateProfileStringW(L"Point", szKey, szValue, strFile.c_str());
            }
        }
    }
    void SetUp() override { zqtest::TakeLog(); }
    static std::wstring s_strFolder;
};
std::wstring BullPiles::s_strFolder;

// Which fixture point of file nFile a chip sits on, or -1.
int FixtureIndex(int nFile, const tagJettonInfo& Info) {
    int r = (Info.nXPos - 100 - nFile) / 4;
    if (r < 0 || r >= 200) return -1;
    POINT pt = FixturePoint(nFile, r);
    return pt.x == Info.nXPos && pt.y == Info.nYPos ? r : -1;
}

TEST_F(BullPiles, SheetHasEightCells) {
    TestPile Pile(s_strFolder);
    EXPECT_EQ(32, CJettonControl::GetCellWidth());
    EXPECT_EQ(22, CJettonControl::GetCellHeight());
}

// A bet splits into chips largest first, all at the bet's point; the area
// repaints the chips' union and the chip on top shows at the point.
TEST_F(BullPiles, BetAddsItsChipsAtOnePoint) {
    TestPile Pile(s_strFolder);
    RecordingSink Sink;
    Pile.SetRepaintSink(&Sink);
    Pile.AddJetton(300, 200, 5111111);
    EXPECT_EQ(5111111, Pile.GetJettonScore());
    const std::vector<tagJettonInfo>& Chips = Pile.GetJettons();
    const WORD wExpected[] = {7, 5, 4, 3, 2, 1, 0};
    ASSERT_EQ(7u, Chips.size());
    for (size_t i = 0; i < Chips.size(); i++) {
        EXPECT_EQ(wExpected[i], Chips[i].wJettonIndex) << i;
        EXPECT_EQ(300, Chips[i].nXPos) << i;
        EXPECT_EQ(200, Chips[i].nYPos) << i;
        EXPECT_EQ(0, Chips[i].wReserved);
    }
    std::vector<std::wstring> Expected = {L"repaint 284 189 316 211"};
    EXPECT_EQ(Expected, zqtest::TakeLog());

    // A second bet elsewhere: the union of the old and the new cover.
    Pile.AddJetton(500, 400, 10);
    Expected = {L"repaint 284 189 516 411"};
    EXPECT_EQ(Expected, zqtest::TakeLog());

    zqtest::Surface Dc(1024, 738, kFelt);
    Pile.DrawJetton(CDC::FromHandle(Dc.hdc()));
    EXPECT_EQ(kFace[0], Dc.At(300, 200));
    EXPECT_EQ(kFace[1], Dc.At(500, 400));
    EXPECT_EQ(kFelt, Dc.At(283, 200));
    EXPECT_EQ(kFelt, Dc.At(300, 212));
}

// A refused bet rebuilds the pile from the new amount, each chip at a point
// of the area's own file.
TEST_F(BullPiles, RefusedBetRebuildsOnOwnPoints) {
    TestPile Pile(s_strFolder, 2);
    Pile.SetJettonScore(6000);
    ASSERT_EQ(6u, Pile.GetJettons().size());
    Pile.AddJetton(700, 700, -1000);
    EXPECT_EQ(5000, Pile.GetJettonScore());
    const std::vector<tagJettonInfo>& Chips = Pile.GetJettons();
    ASSERT_EQ(5u, Chips.size());
    zqtest::Surface Dc(1024, 738, kFelt);
    Pile.DrawJetton(CDC::FromHandle(Dc.hdc()));
    for (const tagJettonInfo& Info : Chips) {
        EXPECT_EQ(3, Info.wJettonIndex);
        EXPECT_GE(FixtureIndex(2, Info), 0) << Info.nXPos << "," << Info.nYPos;
        // Points may lie close: a later chip can cover an earlier one's centre.
        EXPECT_NE(kFelt, Dc.At(Info.nXPos, Info.nYPos));
    }
    EXPECT_EQ(kFace[3], Dc.At(Chips.back().nXPos, Chips.back().nYPos));
    EXPECT_EQ(kFelt, Dc.At(700, 700));
}

// No coordinate file: random places within the view's 1025 by 739.
TEST_F(BullPiles, MissingFileGivesRandomPlaces) {
    TestPile Pile(s_strFolder, 3);
    srand(7);
    Pile.SetJettonScore(150 * 5000000LL);
    const std::vector<tagJettonInfo>& Chips = Pile.GetJettons();
    ASSERT_EQ(150u, Chips.size());
    int nMaxX = 0, nMaxY = 0;
    for (const tagJettonInfo& Info : Chips) {
        EXPECT_EQ(7, Info.wJettonIndex);
        EXPECT_TRUE(Info.nXPos >= 0 && Info.nXPos <= 1024) << Info.nXPos;
        EXPECT_TRUE(Info.nYPos >= 0 && Info.nYPos <= 738) << Info.nYPos;
        if (Info.nXPos > nMaxX) nMaxX = Info.nXPos;
        if (Info.nYPos > nMaxY) nMaxY = Info.nYPos;
        EXPECT_LT(FixtureIndex(3, Info), 0);
    }
    // Spread over the view, not from a file's row of points.
    EXPECT_GT(nMaxX, 738);
    EXPECT_GT(nMaxY, 400);
}

// 250 chips: only the newest 200 draw; a huge amount keeps no more records
// than are drawn.
TEST_F(BullPiles, DrawsOnlyNewestTwoHundred) {
    TestPile Pile(s_strFolder);
    for (int i = 0; i < 50; i++) Pile.AddJetton(100, 100, 1);
    for (int i = 0; i < 200; i++) Pile.AddJetton(400, 300, 10);
    EXPECT_EQ(2050, Pile.GetJettonScore());
    EXPECT_EQ(200u, Pile.GetJettons().size());
    zqtest::Surface Dc(1024, 738, kFelt);
    Pile.DrawJetton(CDC::FromHandle(Dc.hdc()));
    EXPECT_EQ(kFelt, Dc.At(100, 100));
    EXPECT_EQ(kFace[1], Dc.At(400, 300));
    RECT rcCover = Pile.GetCoverRect();
    EXPECT_EQ(Line(L"%d %d %d %d", 384, 289, 416, 311),
              Line(L"%d %d %d %d", rcCover.left, rcCover.top, rcCover.right, rcCover.bottom));

    Pile.AddJetton(0, 0, 0x7FFFFFFFFFFFLL);
    EXPECT_EQ(200u, Pile.GetJettons().size());
    EXPECT_EQ(0, Pile.GetJettons().back().wJettonIndex);
}

// Alpha: a change repaints the cover, the chips blend with the ground; the
// origin moves every chip; a clear repaints the old cover and draws nothing.
TEST_F(BullPiles, AlphaOriginAndClear) {
    TestPile Pile(s_strFolder);
    RecordingSink Sink;
    Pile.SetOrigin(10, 20);
    Pile.AddJetton(200, 100, 1000);
    Pile.SetRepaintSink(&Sink);
    Pile.SetAlpha(255);
    Pile.SetAlpha(128);
    Pile.SetAlpha(128);
    std::vector<std::wstring> Expected = {L"repaint 194 109 226 131"};
    EXPECT_EQ(Expected, zqtest::TakeLog());

    zqtest::Surface Dc(1024, 738, kFelt);
    Pile.DrawJetton(CDC::FromHandle(Dc.hdc()));
    COLORREF cr = Dc.At(210, 120);
    EXPECT_TRUE(zqtest::Near(GetRValue(cr), (232 * 128 + 30 * 127) / 255, 2)) << zqtest::ColorText(cr);
    EXPECT_TRUE(zqtest::Near(GetGValue(cr), (92 * 128 + 100 * 127) / 255, 2)) << zqtest::ColorText(cr);
    EXPECT_TRUE(zqtest::Near(GetBValue(cr), (84 * 128 + 60 * 127) / 255, 2)) << zqtest::ColorText(cr);

    Pile.ClearJetton();
    EXPECT_EQ(0, Pile.GetJettonScore());
    EXPECT_TRUE(Pile.GetJettons().empty());
    EXPECT_EQ(Expected, zqtest::TakeLog());
    Dc.Fill(kFelt);
    Pile.DrawJetton(CDC::FromHandle(Dc.hdc()));
    EXPECT_EQ(kFelt, Dc.At(210, 120));
    Pile.ClearJetton();
    EXPECT_TRUE(zqtest::TakeLog().empty());
}

// The view's four piles in a window, from the fixture files; a screenshot.
LRESULT CALLBACK ViewProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hDC = BeginPaint(hWnd, &ps);
        RECT rc;
        GetClientRect(hWnd, &rc);
        HBRUSH hBrush = CreateSolidBrush(kFelt);
        FillRect(hDC, &rc, hBrush);
        DeleteObject(hBrush);
        auto* pPiles = (std::vector<CJettonControl*>*)GetWindowLongPtrW(hWnd, GWLP_USERDATA);
        if (pPiles != nullptr)
            for (CJettonControl* p : *pPiles) p->DrawJetton(CDC::FromHandle(hDC));
        EndPaint(hWnd, &ps);
        return 0;
    }
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

TEST_F(BullPiles, ViewShowsFourPiles) {
    WNDCLASSW wc = {};
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpfnWndProc = ViewProc;
    wc.lpszClassName = L"BullPilesView";
    RegisterClassW(&wc);
    TestPile Piles0(s_strFolder, 0), Piles1(s_strFolder, 1), Piles2(s_strFolder, 2);
    std::vector<CJettonControl*> Piles = {&Piles0, &Piles1, &Piles2};
    const LONGLONG llScores[] = {5111111, 62000, 1500};
    for (int n = 0; n < 3; n++) {
        Piles[n]->SetJettonScore(llScores[n]);
        POINT pt = Piles[n]->ReadPoint(50 + 40 * n);
        Piles[n]->AddJetton(pt.x + 300, pt.y + 250, 100000);
    }
    Piles2.SetAlpha(150);
    HWND hView = CreateWindowExW(0, L"BullPilesView", L"ox piles", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 738,
                                 nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(hView != nullptr);
    SetWindowLongPtrW(hView, GWLP_USERDATA, (LONG_PTR)&Piles);
    RedrawWindow(hView, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    zqtest::Pump(100);
    zqtest::Capture Shot(hView);
    for (int n = 0; n < 2; n++) {
        const tagJettonInfo& Top = Piles[n]->GetJettons().back();
        EXPECT_EQ(kFace[5], Shot.At(Top.nXPos, Top.nYPos)) << n;
    }
    EXPECT_EQ(kFelt, Shot.At(1000, 20));
    EXPECT_FALSE(zqtest::SaveClientShot(hView, L"bullclient_chip_piles").empty());
    DestroyWindow(hView);
}

}  // namespace
