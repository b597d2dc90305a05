// The ox hand control in a test view: layout, the repaint areas it asks for,
// the hit test, the squeeze of the fifth card with the message it sends to
// the main window, and its pixels against the card sheet drawn at the places
// the hands must use.
#include <gtest/gtest.h>
#include "games/bullclient/CardControl.h"
#include "support/AssertLines.h"
#include "support/SurfaceDiff.h"
#include "support/TestSupport.h"
#include "framework/framework.h"
#include <memory>
#include <string>
#include <vector>

namespace {

const COLORREF kFelt = RGB(30, 100, 60);
const int kSpace = 18;

typedef std::vector<std::wstring> Lines;

// The main window: records the hand messages it gets.
LRESULT CALLBACK MainProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_CARD_OPENED) {
        zqtest::Record(L"WM_CARD_OPENED %d %d", (int)wParam, (int)lParam);
        return 0;
    }
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

// A view holding hands as the game view does: it paints them over a felt
// and hands each of them every left-button message.
struct TestView {
    std::vector<CCardControlEx*> Hands;
};
TestView g_View;

LRESULT CALLBACK ViewProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    int x = (short)LOWORD(lParam), y = (short)HIWORD(lParam);
    switch (uMsg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hDC = BeginPaint(hWnd, &ps);
        RECT rc;
        GetClientRect(hWnd, &rc);
        HBRUSH hBrush = CreateSolidBrush(kFelt);
        FillRect(hDC, &rc, hBrush);
        DeleteObject(hBrush);
        for (CCardControlEx* p : g_View.Hands) p->DrawCardControl(CDC::FromHandle(hDC));
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        for (CCardControlEx* p : g_View.Hands) p->OnLButtonDown(x, y);
        return 0;
    case WM_MOUSEMOVE:
        for (CCardControlEx* p : g_View.Hands) p->OnMouseMove(x, y);
        return 0;
    case WM_LBUTTONUP:
        for (CCardControlEx* p : g_View.Hands) p->OnLButtonUp(x, y);
        return 0;
    }
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

class BullCards : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static CWinApp s_App(L"BullCardsTest");
        AfxWinInit(GetModuleHandleW(nullptr), nullptr, (LPTSTR)L"", SW_SHOW);
        WNDCLASSW wc = {};
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpfnWndProc = MainProc;
        wc.lpszClassName = L"BullCardsMain";
        RegisterClassW(&wc);
        wc.lpfnWndProc = ViewProc;
        wc.lpszClassName = L"BullCardsView";
        RegisterClassW(&wc);
        s_hMain = CreateWindowExW(0, L"BullCardsMain", L"ox cards", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 820,
                                  660, nullptr, nullptr, wc.hInstance, nullptr);
        s_hView = CreateWindowExW(0, L"BullCardsView", L"", WS_CHILD | WS_VISIBLE, 0, 0, 800, 600, s_hMain,
                                  nullptr, wc.hInstance, nullptr);
        s_MainWnd.Attach(s_hMain);
        AfxGetApp()->m_pMainWnd = &s_MainWnd;
        s_Sheet.reset(new CPngImage);
        s_Sheet->LoadImageW(GetModuleHandleW(nullptr), L"CARD");
    }
    static void TearDownTestSuite() {
        AfxGetApp()->m_pMainWnd = nullptr;
        s_MainWnd.Detach();
        DestroyWindow(s_hMain);
        s_Sheet.reset();
    }
    void SetUp() override {
        ASSERT_FALSE(s_Sheet->IsNull()) << "the test's resource CARD";
        g_View.Hands.clear();
        zqtest::TakeLog();
    }
    void TearDown() override { g_View.Hands.clear(); }

    // A hand that records its repaint requests and invalidates the view.
    static std::unique_ptr<CCardControlEx> Hand(int nIndex) {
        std::unique_ptr<CCardControlEx> p(new CCardControlEx);
        p->SetControlIndex(nIndex);
        p->SetRefreshCallback([](const RECT* pRect) {
            zqtest::Record(L"refresh %ld %ld %ld %ld", pRect->left, pRect->top, pRect->right, pRect->bottom);
            InvalidateRect(s_hView, pRect, FALSE);
        });
        return p;
    }
    static int CellW() { return s_Sheet->GetWidth() / 13; }
    static int CellH() { return s_Sheet->GetHeight() / 5; }
    // The sheet's cell (column, row) drawn at its own size at (x, y).
    static void Cell(zqtest::Surface& s, int x, int y, int column, int row) {
        s_Sheet->DrawImage(CDC::FromHandle(s.hdc()), x, y, CellW(), CellH(), column * CellW(), row * CellH(),
                           CellW(), CellH());
    }
    static void Send(UINT uMsg, int x, int y) { SendMessageW(s_hView, uMsg, 0, MAKELPARAM(x, y)); }

    static HWND s_hMain, s_hView;
    static CWnd s_MainWnd;
    static std::unique_ptr<CPngImage> s_Sheet;
};
HWND BullCards::s_hMain = nullptr;
HWND BullCards::s_hView = nullptr;
CWnd BullCards::s_MainWnd;
std::unique_ptr<CPngImage> BullCards::s_Sheet;

const BYTE kHand[5] = {0x01, 0x19, 0x2A, 0x3B, 0x0C};

TEST_F(BullCards, CardsTakeTheSheetsCellAndTheLayoutFollowsTheAnchor) {
    auto p = Hand(0);
    EXPECT_EQ(CSize(70, 95), p->GetCardSize()) << "the sheet's 13 x 5 cells";
    EXPECT_EQ(CSize(CellW(), CellH()), p->GetCardSize());
    struct Case {
        int count, x, y;
        BYTE xAlign, yAlign;
        int left, top, width;
    } cases[] = {
        {5, 400, 82, 1, 0, 400 - 71, 82, 142},   // the banker's hand
        {5, 138, 388, 0, 2, 138, 293, 142},      // area 1
        {5, 662, 388, 2, 2, 520, 293, 142},      // area 4
        {3, 200, 200, 1, 1, 147, 153, 106},
        {1, 200, 200, 2, 0, 130, 200, 70},
        {0, 200, 200, 1, 1, 200, 153, 0},
        {5, 50, 300, 2, 2, 0, 0, 142},           // left would be negative
        {5, 300, 50, 0, 2, 0, 0, 142},           // top would be negative
    };
    for (const Case& c : cases) {
        p->SetCardData(kHand, c.count);
        p->SetAnchorPos(c.x, c.y, c.xAlign, c.yAlign);
        EXPECT_EQ(CPoint(c.left, c.top), p->GetControlOrigin()) << c.count << " at " << c.x << "," << c.y;
        EXPECT_EQ(CSize(c.width, 95), p->GetControlSize()) << c.count << " at " << c.x << "," << c.y;
    }
    // Spacing and size: 0 or less takes the cell.
    p->SetCardData(kHand, 5);
    p->SetAnchorPos(0, 0, 0, 0);
    p->SetCardSpace(20);
    EXPECT_EQ(CSize(150, 95), p->GetControlSize());
    p->SetCardSize(35, 48);
    EXPECT_EQ(CSize(115, 48), p->GetControlSize());
    p->SetCardSize(0, -1);
    EXPECT_EQ(CSize(150, 95), p->GetControlSize());
}

TEST_F(BullCards, RowsAreCopiedAndBadCountsRefused) {
    zqtest::ScratchLogFolder(L"bullcards_rows");
    auto p = Hand(0);
    p->SetAnchorPos(100, 100, 0, 0);
    EXPECT_TRUE(p->SetCardData(kHand, 5));
    BYTE out[5] = {};
    EXPECT_EQ(5, p->GetCardData(out, 5));
    EXPECT_EQ(0, memcmp(out, kHand, 5));
    EXPECT_TRUE(zqtest::TakeAssertLines().empty());

    // A buffer too small gets what fits, and one line.
    BYTE small[3] = {};
    EXPECT_EQ(3, p->GetCardData(small, 3));
    EXPECT_EQ(0, memcmp(small, kHand, 3));
    std::vector<std::string> lines = zqtest::TakeAssertLines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("CardControl,"));

    // A negative count, or no list for cards: logged, nothing changes, no repaint.
    zqtest::TakeLog();
    EXPECT_FALSE(p->SetCardData(kHand, -1));
    EXPECT_FALSE(p->SetCardData(nullptr, 2));
    EXPECT_FALSE(p->SetPointCardData(kHand, -3));
    EXPECT_EQ(3u, zqtest::TakeAssertLines().size()) << "three refusals, three lines";
    EXPECT_EQ(5, p->GetCardCount());
    EXPECT_EQ(0, p->GetPointCardCount());
    EXPECT_TRUE(zqtest::TakeLog().empty());
    EXPECT_TRUE(p->SetCardData(nullptr, 0));
    EXPECT_EQ(0, p->GetCardCount());
}

TEST_F(BullCards, RepaintsCoverThePointRowTheDragAndWhatWasThere) {
    auto p = Hand(2);
    // Bottom-aligned at (300, 515): 5 cards at (229, 420), 142 x 95.
    p->SetAnchorPos(300, 515, 1, 2);
    EXPECT_TRUE(zqtest::TakeLog().empty()) << "the anchor lays out without a repaint";
    p->SetCardData(kHand, 5);
    p->SetHideFourthCard(true);
    p->SetHideFourthCard(true);
    p->SetOpenMode(true);
    p->SetHideFourthCard(false);
    // Three cards in open mode, then the point row: the old five are wiped.
    p->SetCardData(kHand, 3);
    p->SetOpenMode(false);
    p->SetPointCardData(kHand + 3, 2);
    // A top-aligned hand grows downwards.
    p->SetAnchorPos(300, 82, 1, 0);
    p->SetCardSpace(kSpace);
    Lines expected = {
        L"refresh 229 382 371 515",        // 38 above for the point row
        L"refresh 229 382 371 515",        // hidden fourth: changed once
        L"refresh 229 382 409 565",        // open mode: 38 right, 50 down
        L"refresh 229 382 409 565",        // the five before and the three after
        L"refresh 247 382 353 515",        // the point row
        L"refresh 247 82 353 215",
    };
    EXPECT_EQ(expected, zqtest::TakeLog());
}

TEST_F(BullCards, HitTestFindsTheCardWhoseFaceHoldsThePoint) {
    auto p = Hand(0);
    EXPECT_EQ(-1, p->SwitchCardPoint(10, 10)) << "no cards";
    p->SetCardData(kHand, 5);
    p->SetAnchorPos(100, 200, 0, 0);  // cards at x 100 + 18 i, y 200 to 294
    struct Case {
        int x, y, index;
    } cases[] = {
        {100, 200, 0}, {117, 250, 0}, {118, 250, 0}, {119, 250, 1}, {160, 294, 3}, {172, 250, 3},
        {173, 250, 4}, {241, 250, 4}, {242, 250, -1}, {99, 250, -1}, {150, 199, -1}, {150, 295, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.index, p->SwitchCardPoint(c.x, c.y)) << c.x << "," << c.y;
}

// Press on a card of hand 1, move by (dx, dy), release: what the hands and
// the main window saw.
struct DragCase {
    const char* name;
    int pressX, dx, dy;
    bool opens;
};

TEST_F(BullCards, DraggingTheFifthCardFarEnoughOpensTheHand) {
    auto a = Hand(1), b = Hand(3);
    g_View.Hands = {a.get(), b.get()};
    a->SetCardData(kHand, 5);
    a->SetAnchorPos(138, 388, 0, 2);  // x 138 to 280, y 293 to 388
    b->SetCardData(kHand, 5);
    b->SetAnchorPos(500, 388, 0, 2);
    b->SetOpenMode(true);
    const DragCase cases[] = {
        {"18 right", 138 + 4 * kSpace + 30, 18, 0, true},
        {"17 right", 138 + 4 * kSpace + 30, 17, 0, false},
        {"38 down", 138 + 4 * kSpace + 30, 0, 38, true},
        {"37 down", 138 + 4 * kSpace + 30, 0, 37, false},
        {"on the fourth card", 138 + 3 * kSpace + 5, 18, 0, true},
        {"on the third card", 138 + 2 * kSpace + 5, 40, 60, false},
        {"on the first card", 140, 40, 60, false},
    };
    for (const DragCase& c : cases) {
        a->SetOpenMode(true);
        zqtest::TakeLog();
        Send(WM_LBUTTONDOWN, c.pressX, 340);
        Send(WM_MOUSEMOVE, c.pressX + c.dx, 340 + c.dy);
        Send(WM_LBUTTONUP, c.pressX + c.dx, 340 + c.dy);
        Lines expected;
        const wchar_t* cover = L"refresh 138 255 318 438";
        bool drags = c.pressX >= 138 + 3 * kSpace;
        if (drags) expected.push_back(cover);  // the move
        if (c.opens) expected.push_back(L"WM_CARD_OPENED 1 1");
        if (drags) expected.push_back(cover);  // the release
        if (!drags) expected.push_back(cover); // a release after a press on a card
        EXPECT_EQ(expected, zqtest::TakeLog()) << c.name;
    }
    // Outside open mode nothing happens; a release without a press neither.
    a->SetOpenMode(false);
    Send(WM_LBUTTONDOWN, 250, 340);
    Send(WM_MOUSEMOVE, 290, 340);
    Send(WM_LBUTTONUP, 290, 340);
    a->SetOpenMode(true);
    Send(WM_LBUTTONUP, 290, 340);
    EXPECT_TRUE(zqtest::TakeLog().empty());
    // The flag is cleared by the release that reported it and by a new mode.
    Send(WM_LBUTTONDOWN, 250, 340);
    Send(WM_MOUSEMOVE, 290, 340);
    a->SetOpenMode(true);
    Send(WM_LBUTTONUP, 290, 340);
    EXPECT_EQ((Lines{L"refresh 138 255 318 438", L"refresh 138 255 318 438"}), zqtest::TakeLog());
}

TEST_F(BullCards, HandsDrawTheirCellsAtTheirPlaces) {
    const int W = 400, H = 300;
    struct Draw {
        int x, y, column, row;
    };
    auto Check = [&](CCardControlEx& p, const std::vector<Draw>& cells, const char* what) {
        zqtest::Surface drawn(W, H, kFelt), expected(W, H, kFelt);
        p.DrawCardControl(CDC::FromHandle(drawn.hdc()));
        for (const Draw& d : cells) Cell(expected, d.x, d.y, d.column, d.row);
        EXPECT_EQ("", zqtest::FirstDifference(drawn, expected)) << what;
    };
    auto p = Hand(0);
    zqtest::Surface empty(W, H, kFelt), before(W, H, kFelt);
    p->DrawCardControl(CDC::FromHandle(empty.hdc()));
    EXPECT_EQ("", zqtest::FirstDifference(empty, before)) << "an empty hand draws nothing";

    // Ace of suit 0, nine of 1, ten of 2, jack of 3, queen of 0 at 18 apart.
    p->SetCardData(kHand, 5);
    p->SetAnchorPos(20, 150, 0, 2);  // top 55
    Check(*p, {{20, 55, 0, 0}, {38, 55, 8, 1}, {56, 55, 9, 2}, {74, 55, 10, 3}, {92, 55, 11, 0}}, "a hand");
    p->SetHideFourthCard(true);
    Check(*p, {{20, 55, 0, 0}, {38, 55, 8, 1}, {56, 55, 9, 2}, {74, 55, 2, 4}, {92, 55, 11, 0}}, "fourth hidden");
    p->SetHideFourthCard(false);

    // Jokers (both codes), a back and bytes that name no card: the back.
    const BYTE odd[6] = {0x41, 0x42, 0x4E, 0x4F, 0x00, 0x5A};
    p->SetCardData(odd, 6);
    Check(*p, {{20, 55, 0, 4}, {38, 55, 1, 4}, {56, 55, 0, 4}, {74, 55, 1, 4}, {92, 55, 2, 4}, {110, 55, 2, 4}},
          "jokers and backs");
    const BYTE bad[3] = {0x10, 0x0E, 0x44};
    p->SetCardData(bad, 3);
    Check(*p, {{20, 55, 2, 4}, {38, 55, 2, 4}, {56, 55, 2, 4}}, "no such card");

    // Bottom-aligned with the point row: the two point cards 38 above the
    // three ox cards, half a spacing to the right.
    const BYTE group[3] = {0x01, 0x19, 0x2A}, points[2] = {0x3B, 0x0C};
    p->SetCardData(group, 3);
    p->SetPointCardData(points, 2);
    Check(*p, {{29, 17, 10, 3}, {47, 17, 11, 0}, {20, 55, 0, 0}, {38, 55, 8, 1}, {56, 55, 9, 2}},
          "point row of a bottom-aligned hand");
    p->SetAnchorPos(20, 100, 0, 0);
    Check(*p, {{29, 100, 10, 3}, {47, 100, 11, 0}, {20, 138, 0, 0}, {38, 138, 8, 1}, {56, 138, 9, 2}},
          "point row of a top-aligned hand");
    p->SetAnchorPos(20, 150, 0, 1);  // top 103
    Check(*p, {{29, 84, 10, 3}, {47, 84, 11, 0}, {20, 122, 0, 0}, {38, 122, 8, 1}, {56, 122, 9, 2}},
          "point row of a centred hand");

    // Anchored where its left would be negative: at (0, 0).
    p->SetPointCardData(nullptr, 0);
    p->SetAnchorPos(10, 150, 1, 1);
    Check(*p, {{0, 0, 0, 0}, {18, 0, 8, 1}, {36, 0, 9, 2}}, "clamped to the corner");

    // Open mode: the fifth card lies on the fourth, 3 pixels off, then where
    // the drag took it (at most 38 right and 50 down).
    p->SetCardData(kHand, 5);
    p->SetAnchorPos(20, 55, 0, 0);
    p->SetOpenMode(true);
    Check(*p, {{20, 55, 0, 0}, {38, 55, 8, 1}, {56, 55, 9, 2}, {74, 55, 10, 3}, {77, 58, 11, 0}}, "squeeze");
    p->OnLButtonDown(80, 100);
    p->OnMouseMove(92, 101);
    Check(*p, {{20, 55, 0, 0}, {38, 55, 8, 1}, {56, 55, 9, 2}, {74, 55, 10, 3}, {86, 58, 11, 0}}, "dragged");
    p->OnMouseMove(200, 300);
    Check(*p, {{20, 55, 0, 0}, {38, 55, 8, 1}, {56, 55, 9, 2}, {74, 55, 10, 3}, {112, 105, 11, 0}}, "as far");
    p->OnLButtonUp(200, 300);
    Check(*p, {{20, 55, 0, 0}, {38, 55, 8, 1}, {56, 55, 9, 2}, {74, 55, 10, 3}, {77, 58, 11, 0}}, "let go");
    // A drawn size other than the cell: each card scaled into it.
    p->SetOpenMode(false);
    p->SetCardSize(35, 48);
    zqtest::Surface drawn(W, H, kFelt), expected(W, H, kFelt);
    p->DrawCardControl(CDC::FromHandle(drawn.hdc()));
    for (int i = 0; i < 5; i++) {
        BYTE c = kHand[i];
        s_Sheet->DrawImage(CDC::FromHandle(expected.hdc()), 20 + 18 * i, 55, 35, 48, ((c & 15) - 1) * CellW(),
                           (c >> 4) * CellH(), CellW(), CellH());
    }
    EXPECT_EQ("", zqtest::FirstDifference(drawn, expected)) << "scaled";
}

TEST_F(BullCards, ScreenshotOfAnOxTable) {
    // The table's hands as the game view places them in a view of 800 x 600:
    // the banker on top, areas 1 to 4, the deal card in the middle.
    const int cx = 800, a = cx / 2, b = 300;
    std::unique_ptr<CCardControlEx> hands[6];
    for (int i = 0; i < 6; i++) hands[i] = Hand(i);
    const BYTE banker[5] = {0x0D, 0x1D, 0x2C, 0x3B, 0x0A};
    const BYTE area1[3] = {0x01, 0x19, 0x2A}, area1Points[2] = {0x33, 0x15};
    const BYTE area2[5] = {0x21, 0x05, 0x37, 0x18, 0x2C};
    const BYTE area3[3] = {0x1A, 0x3B, 0x42}, area3Points[2] = {0x2D, 0x41};
    const BYTE area4[5] = {0x06, 0x16, 0x26, 0x36, 0x09};
    const BYTE deal = 0x27;
    hands[0]->SetCardData(banker, 5);
    hands[0]->SetAnchorPos(a, 82, 1, 0);
    hands[1]->SetCardData(area1, 3);
    hands[1]->SetPointCardData(area1Points, 2);
    hands[1]->SetAnchorPos(138, 388, 0, 2);
    hands[2]->SetCardData(area2, 5);
    hands[2]->SetAnchorPos(a - 91, 515, 1, 2);
    hands[2]->SetOpenMode(true);
    hands[2]->OnLButtonDown(a - 91 + 20, 470);
    hands[2]->OnMouseMove(a - 91 + 34, 490);
    hands[3]->SetCardData(area3, 3);
    hands[3]->SetPointCardData(area3Points, 2);
    hands[3]->SetAnchorPos(a + 91, 515, 1, 2);
    hands[4]->SetCardData(area4, 5);
    hands[4]->SetAnchorPos(cx - 138, 388, 2, 2);
    hands[4]->SetHideFourthCard(true);
    hands[5]->SetCardData(&deal, 1);
    hands[5]->SetAnchorPos(a, b - 100, 1, 0);
    for (auto& h : hands) g_View.Hands.push_back(h.get());
    InvalidateRect(s_hView, nullptr, TRUE);
    UpdateWindow(s_hView);
    zqtest::Capture shot(s_hView);
    // The dragged fifth card of area 2 lies 14 right, 20 down of the fourth.
    CPoint origin = hands[2]->GetControlOrigin();
    EXPECT_EQ(CPoint(a - 91 - 71, 420), origin);
    EXPECT_NE(kFelt, shot.At(origin.x + 3 * kSpace + 14 + 35, origin.y + 20 + 94));
    EXPECT_EQ(kFelt, shot.At(origin.x + 3 * kSpace + 14 + 35, origin.y + 20 + 96));
    EXPECT_FALSE(zqtest::SaveClientShot(s_hView, L"bullclient_card_control").empty());
}

}  // namespace
