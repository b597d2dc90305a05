// Glass dialogs: the composed buffer (background, children printed in and
// clipped to their regions, the caret), the fade sequences and their
// notifications, the thread's end when the window goes, hooking twice, the
// three-piece background and the drag press.
#include "SkinTestUtil.h"
#include "GlassTestIds.h"
#include "controls/GlassDialog.h"
#include "controls/SkinResourceManager.h"
#include <objidl.h>
#include <gdiplus.h>
#include <functional>
#include <memory>
#include <mutex>

using namespace skintest;

namespace {

const COLORREF RED = RGB(220, 0, 0);
const COLORREF GREEN = RGB(0, 200, 0);
const COLORREF BLUE = RGB(0, 0, 210);

// A solid opaque PNG file of cx by cy.
std::wstring SolidPng(const wchar_t* scratch, const wchar_t* name, int cx, int cy, COLORREF cr) {
    std::wstring path = zqtest::ScratchDir(scratch) + name;
    std::vector<DWORD> px((size_t)cx * cy, 0xFF000000 | zqtest::PixelOf(cr));
    EXPECT_TRUE(zqtest::WriteArgbPng(path, cx, cy, px));
    return path;
}

// Records what the fade thread and the composition see.
template <class Base>
class Recording : public Base {
public:
    using Base::Base;
    using Base::HookControlUpdate;
    using Base::CreateDIBSection;

    bool m_bFinish = true;

    void DrawView(Gdiplus::Graphics&, int, int) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        const int nAlpha = this->m_nAlpha;
        if (m_Alphas.empty() || m_Alphas.back() != nAlpha) m_Alphas.push_back(nAlpha);
    }
    void ShowWindowFinished() override { Note(L"shown %d", this->m_nAlpha); }
    void HideWindowFinished() override { Note(L"hidden %d", this->m_nAlpha); }
    bool MotionThreadFinished() override {
        Note(L"finished");
        return m_bFinish;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The move loop is never entered in a test: the request is noted.
        if (message == WM_SYSCOMMAND) {
            Note(L"syscommand %X", (UINT)wParam);
            return 0;
        }
        if (message == WM_LBUTTONDOWN) Note(L"press");
        return Base::WindowProc(message, wParam, lParam);
    }

    // The alphas refreshed from the first fade step on.
    std::vector<int> FadeAlphas(int nFirst) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto it = std::find(m_Alphas.begin(), m_Alphas.end(), nFirst);
        return std::vector<int>(it, m_Alphas.end());
    }
    std::vector<std::wstring> Notes() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Notes;
    }
    size_t NoteCount() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Notes.size();
    }
    void ClearNotes() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Notes.clear();
        m_Alphas.clear();
    }
    // A pixel of the composition buffer (bottom-up rows).
    COLORREF Composed(int x, int y) const {
        if (x < 0 || y < 0 || x >= this->m_nDIBWidth || y >= this->m_nDIBHeight) return CLR_INVALID;
        const DWORD* p = static_cast<const DWORD*>(this->m_pDIBBits);
        return zqtest::ColorOf(p[(size_t)(this->m_nDIBHeight - 1 - y) * this->m_nDIBWidth + x]);
    }
    int BufferWidth() const { return this->m_nDIBWidth; }
    int BufferHeight() const { return this->m_nDIBHeight; }

private:
    void Note(const wchar_t* fmt, ...) {
        wchar_t sz[64];
        va_list args;
        va_start(args, fmt);
        _vsnwprintf(sz, 63, fmt, args);
        va_end(args);
        sz[63] = 0;
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Notes.push_back(sz);
    }
    std::mutex m_Mutex;
    std::vector<int> m_Alphas;
    std::vector<std::wstring> m_Notes;
};

typedef Recording<CGlassDialog> TestGlassDialog;
typedef Recording<CGlassDialogEx> TestGlassDialogEx;

bool WaitNotes(TestGlassDialog& dlg, size_t n) {
    return zqtest::PumpUntil([&] { return dlg.NoteCount() >= n; }, 20000);
}

CRect ChildRect(CWnd& dlg, UINT id) {
    CRect rc;
    ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, id), &rc);
    ::MapWindowPoints(nullptr, dlg.m_hWnd, (LPPOINT)&rc, 2);
    return rc;
}

class GlassDialogTest : public testing::Test {
protected:
    static void SetUpTestSuite() { CSkinResourceManager::LoadSkinResource(); }
};

}  // namespace

// The buffer holds the background stretched to the window, each visible
// child as it prints itself, clipped to its region, and the caret of the
// focused edit as a 13-pixel black line.
TEST_F(GlassDialogTest, ComposesBackgroundChildrenAndCaret) {
    std::wstring back = SolidPng(L"glass_compose", L"back.png", 160, 110, RED);
    TestGlassDialog dlg(IDD_GLASS, back.c_str());
    dlg.SetGradualChange(255, 60, 1, 0, FALSE, FALSE);
    ASSERT_TRUE(dlg.Create(IDD_GLASS));
    CRect rcWindow;
    dlg.GetWindowRect(&rcWindow);
    EXPECT_EQ(CSize(160, 110), rcWindow.Size());
    EXPECT_TRUE(dlg.GetExStyle() & WS_EX_LAYERED);
    dlg.ShowWindow(SW_SHOWNA);
    EXPECT_EQ(160, dlg.BufferWidth());

    // The second edit is an ellipse.
    HWND hRound = ::GetDlgItem(dlg.m_hWnd, IDC_GLASS_ROUND);
    CRect rcRound = ChildRect(dlg, IDC_GLASS_ROUND);
    ::SetWindowRgn(hRound, ::CreateEllipticRgn(0, 0, rcRound.Width(), rcRound.Height()), FALSE);
    HWND hEdit = ::GetDlgItem(dlg.m_hWnd, IDC_GLASS_EDIT);
    ::SetWindowTextW(hEdit, L"");
    ::SetFocus(hEdit);
    ASSERT_EQ(hEdit, ::GetFocus());
    dlg.Refresh();

    CRect rcEdit = ChildRect(dlg, IDC_GLASS_EDIT);
    EXPECT_EQ(RED, dlg.Composed(2, 2));
    EXPECT_EQ(RED, dlg.Composed(159, 109));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), dlg.Composed(rcEdit.right - 3, rcEdit.CenterPoint().y));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), dlg.Composed(rcRound.CenterPoint().x, rcRound.CenterPoint().y));
    EXPECT_EQ(RED, dlg.Composed(rcRound.left, rcRound.top)) << "outside the region";
    EXPECT_EQ(RED, dlg.Composed(rcRound.right - 1, rcRound.top)) << "outside the region";

    POINT ptCaret = {};
    ASSERT_TRUE(::GetCaretPos(&ptCaret));
    ::MapWindowPoints(hEdit, dlg.m_hWnd, &ptCaret, 1);
    for (int dy = 0; dy <= 13; ++dy) EXPECT_EQ(RGB(0, 0, 0), dlg.Composed(ptCaret.x, ptCaret.y + dy)) << dy;
    EXPECT_NE(RGB(0, 0, 0), dlg.Composed(ptCaret.x + 3, ptCaret.y + 6));
    EXPECT_FALSE(zqtest::SaveBitmapShot(dlg.m_hDIBSection, L"controls_glass_dialog_composed").empty());
    dlg.DestroyWindow();
}

// Fades from 0 at the first showing; ShowWindowFinished once at 255; with
// fade-out the dialog steps down, hides itself and reports it.
TEST_F(GlassDialogTest, FadeSequences) {
    struct Case {
        int nStep;
        BOOL bFadeOut;
        std::vector<int> alphas;
        std::vector<std::wstring> notes;
    } cases[] = {
        {60, FALSE, {60, 120, 180, 240, 255}, {L"shown 255", L"finished"}},
        {300, FALSE, {255}, {L"shown 255", L"finished"}},
        {100, TRUE, {100, 200, 255, 155, 55, 0}, {L"shown 255", L"hidden 0", L"finished"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nStep);
        TestGlassDialog dlg(IDD_GLASS);
        dlg.SetGradualChange(50, c.nStep, 20, c.bFadeOut ? 5 : 0, c.bFadeOut, TRUE);
        ASSERT_TRUE(dlg.Create(IDD_GLASS));
        dlg.ShowWindow(SW_SHOWNA);
        ASSERT_TRUE(WaitNotes(dlg, c.notes.size()));
        ASSERT_TRUE(zqtest::PumpUntil([&] { return !dlg.IsThreadRunning(); }, 20000));
        zqtest::DrainMessages();
        EXPECT_EQ(c.notes, dlg.Notes());
        EXPECT_EQ(c.alphas, dlg.FadeAlphas(c.alphas.front()));
        EXPECT_EQ(c.bFadeOut ? FALSE : TRUE, dlg.IsWindowVisible());
        dlg.DestroyWindow();
    }
}

// A dialog destroyed while its thread loops ends the thread, which clears its
// flag: the next showing of a new window fades in again.
TEST_F(GlassDialogTest, ThreadEndsWithTheWindowAndFadesAgain) {
    TestGlassDialog dlg(IDD_GLASS);
    dlg.m_bFinish = false;
    dlg.SetGradualChange(0, 60, 5, 10, TRUE, TRUE);
    ASSERT_TRUE(dlg.Create(IDD_GLASS));
    dlg.ShowWindow(SW_SHOWNA);
    ASSERT_TRUE(WaitNotes(dlg, 1));
    EXPECT_TRUE(dlg.IsThreadRunning());
    dlg.DestroyWindow();
    ASSERT_TRUE(zqtest::PumpUntil([&] { return !dlg.IsThreadRunning(); }, 20000));

    dlg.ClearNotes();
    dlg.m_bFinish = true;
    dlg.SetGradualChange(0, 60, 5, 0, FALSE, TRUE);
    ASSERT_TRUE(dlg.Create(IDD_GLASS));
    dlg.ShowWindow(SW_SHOWNA);
    ASSERT_TRUE(WaitNotes(dlg, 2));
    EXPECT_EQ((std::vector<std::wstring>{L"shown 255", L"finished"}), dlg.Notes());
    dlg.DestroyWindow();
}

// Deleting the dialog while its thread fades (the thread sends WM_PAINT to
// the window of this thread) ends without a deadlock.
TEST_F(GlassDialogTest, DeletedWhileFading) {
    for (int i = 0; i < 3; ++i) {
        CGlassDialog* pDlg = new CGlassDialog(IDD_GLASS);
        pDlg->SetGradualChange(0, 1, 1, 0, TRUE, TRUE);
        ASSERT_TRUE(pDlg->Create(IDD_GLASS));
        pDlg->ShowWindow(SW_SHOWNA);
        ASSERT_TRUE(pDlg->IsThreadRunning());
        zqtest::Pump(10 * i);
        delete pDlg;
    }
}

// Hooking the children a second time keeps the procedures from before the
// first: messages still reach the controls.
TEST_F(GlassDialogTest, HookingTwiceKeepsThePreviousProcedure) {
    TestGlassDialog dlg(IDD_GLASS);
    dlg.SetGradualChange(255, 60, 1, 0, FALSE, FALSE);
    ASSERT_TRUE(dlg.Create(IDD_GLASS));
    HWND hEdit = ::GetDlgItem(dlg.m_hWnd, IDC_GLASS_EDIT);
    WNDPROC pfnFirst = CGlassDialogBase::s_mpCtrl[hEdit].pfnOrgWndProc;
    dlg.HookControlUpdate(dlg.m_hWnd);
    EXPECT_EQ(pfnFirst, CGlassDialogBase::s_mpCtrl[hEdit].pfnOrgWndProc);
    ::SetWindowTextW(hEdit, L"abc");
    EXPECT_EQ(3, ::GetWindowTextLengthW(hEdit));
    dlg.DestroyWindow();
    EXPECT_EQ(0u, CGlassDialogBase::s_mpCtrl.count(hEdit));
    EXPECT_EQ(0u, CGlassDialogBase::s_mpCtrl.count(dlg.m_hWnd));
}

// Backgrounds from resources: a bitmap (through a GDI bitmap) and a PNG
// (through a stream); the window takes their size. A missing one leaves 0 by 0.
TEST_F(GlassDialogTest, BackgroundsFromResources) {
    HINSTANCE hControls = ControlsModule();
    struct Case {
        std::function<TestGlassDialog*()> make;
        CSize size;
        COLORREF crCorner;
    } cases[] = {
        {[&] { return new TestGlassDialog(IDD_GLASS, 1044u, RT_BITMAP, hControls); }, {17, 21}, RGB(0xCE, 0xD8, 0xE1)},
        {[&] { return new TestGlassDialog(IDD_GLASS, L"BT_CHECK", L"PNG", hControls); }, {65, 13},
         RGB(0x55, 0x84, 0xAE)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TestGlassDialog> dlg(c.make());
        EXPECT_EQ(c.size, CSize(dlg->m_nImageWidth, dlg->m_nImageHeight));
        dlg->SetGradualChange(255, 60, 1, 0, FALSE, FALSE);
        ASSERT_TRUE(dlg->Create(IDD_GLASS));
        CRect rc;
        dlg->GetWindowRect(&rc);
        EXPECT_EQ(c.size, rc.Size());
        dlg->Refresh();
        EXPECT_EQ(c.crCorner, dlg->Composed(0, 0));
        dlg->DestroyWindow();
    }
    TestGlassDialog missing(IDD_GLASS, L"NO_SUCH", L"PNG", hControls);
    EXPECT_TRUE(missing.SetBkgndImage(4321u, RT_BITMAP, hControls));
    EXPECT_EQ(CSize(0, 0), CSize(missing.m_nImageWidth, missing.m_nImageHeight));
}

// A buffer smaller than the window (made before the last resize) is cleared
// and drawn by its own size.
TEST_F(GlassDialogTest, BufferSmallerThanTheWindow) {
    std::wstring back = SolidPng(L"glass_small_buffer", L"back.png", 160, 110, RED);
    TestGlassDialog dlg(IDD_GLASS, back.c_str());
    dlg.SetGradualChange(255, 60, 1, 0, FALSE, FALSE);
    ASSERT_TRUE(dlg.Create(IDD_GLASS));
    ASSERT_TRUE(dlg.CreateDIBSection(8, 6));
    dlg.Refresh();
    EXPECT_EQ(8, dlg.BufferWidth());
    EXPECT_EQ(RED, dlg.Composed(0, 0));
    EXPECT_EQ(RED, dlg.Composed(7, 5));
    dlg.DestroyWindow();
}

// Left and right pieces in their own size, the middle tiled between them and
// cut at the right piece; a middle piece that failed to load is skipped.
TEST_F(GlassDialogTest, ThreePieceBackground) {
    std::wstring left = SolidPng(L"glass_pieces", L"l.png", 10, 20, RED);
    std::wstring mid = zqtest::ScratchDir(L"glass_pieces_mid") + L"m.png";
    std::wstring right = zqtest::ScratchDir(L"glass_pieces_right") + L"r.png";
    std::vector<DWORD> px(7 * 20, 0xFF000000 | zqtest::PixelOf(GREEN));
    for (int y = 0; y < 20; ++y) px[(size_t)y * 7 + 6] = 0xFF000000 | zqtest::PixelOf(BLUE);
    ASSERT_TRUE(zqtest::WriteArgbPng(mid, 7, 20, px));
    ASSERT_TRUE(zqtest::WriteArgbPng(right, 12, 20, std::vector<DWORD>(12 * 20, 0xFFFFFF00)));

    struct Case {
        const wchar_t* mid;
        std::vector<COLORREF> row;  // x = 0, 9, 10, 16, 17, 36, 38, 49
    } cases[] = {
        {mid.c_str(), {RED, RED, GREEN, BLUE, GREEN, GREEN, RGB(255, 255, 0), RGB(255, 255, 0)}},
        {L"Z:\\no\\such.png", {RED, RED, 0, 0, 0, 0, RGB(255, 255, 0), RGB(255, 255, 0)}},
    };
    const int xs[] = {0, 9, 10, 16, 17, 36, 38, 49};
    for (const Case& c : cases) {
        TestGlassDialogEx dlg(IDD_GLASS);
        ASSERT_TRUE(dlg.SetBkgndImage(left.c_str(), c.mid, right.c_str(), 50, 20));
        Surface target(50, 20, RGB(0, 0, 0));
        {
            Gdiplus::Graphics graphics(target.hdc());
            dlg.DrawBkgnd(graphics, 50, 20);
        }
        std::vector<COLORREF> row;
        for (int x : xs) row.push_back(target.At(x, 10));
        EXPECT_EQ(c.row, row);
    }
}

// A press anywhere asks for the move by caption when dragging is on, and only
// passes on when it is off.
TEST_F(GlassDialogTest, DragPress) {
    for (BOOL bDrag : {TRUE, FALSE}) {
        TestGlassDialog dlg(IDD_GLASS);
        dlg.SetGradualChange(255, 60, 1, 0, FALSE, FALSE);
        dlg.EnableDrag(bDrag);
        ASSERT_TRUE(dlg.Create(IDD_GLASS));
        dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        std::vector<std::wstring> expected = {L"press"};
        if (bDrag) expected.push_back(L"syscommand F012");
        EXPECT_EQ(expected, dlg.Notes());
        dlg.DestroyWindow();
    }
}

// The text helpers draw in the DC's font also where GDI+ does not know its
// face by name (a face the system substitutes, as "宋体" under Wine): plain
// and with the eight-fold shadow.
TEST_F(GlassDialogTest, TextInASubstitutedFace) {
    TestGlassDialog dlg(IDD_GLASS);
    for (bool bShadow : {false, true}) {
        SCOPED_TRACE(bShadow);
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = 120;
        bi.bmiHeader.biHeight = 30;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        ASSERT_NE(nullptr, hBitmap);
        CDC dc;
        ASSERT_TRUE(dc.Attach(::CreateCompatibleDC(nullptr)));
        HGDIOBJ hOldBitmap = ::SelectObject(dc.m_hDC, hBitmap);
        HFONT hFont = ::CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, L"宋体");
        HGDIOBJ hOldFont = ::SelectObject(dc.m_hDC, hFont);
        if (bShadow)
            dlg.DrawTextW(&dc, 4, 4, L"正在连接", GREEN, BLUE, Gdiplus::FontStyleRegular, Gdiplus::StringAlignmentNear);
        else
            dlg.DrawTextW(&dc, 4, 4, L"正在连接", GREEN, Gdiplus::FontStyleRegular, Gdiplus::StringAlignmentNear);
        int nText = 0, nShadow = 0;
        const DWORD* p = static_cast<const DWORD*>(pBits);
        for (int i = 0; i < 120 * 30; i++) {
            const BYTE r = (BYTE)(p[i] >> 16), g = (BYTE)(p[i] >> 8), b = (BYTE)p[i];
            if (g > 100 && r < 40 && b < 40) nText++;
            if (b > 100 && r < 40 && g < 40) nShadow++;
        }
        EXPECT_GT(nText, 20);
        if (bShadow)
            EXPECT_GT(nShadow, 20);
        else
            EXPECT_EQ(0, nShadow);
        ::SelectObject(dc.m_hDC, hOldFont);
        ::SelectObject(dc.m_hDC, hOldBitmap);
        ::DeleteObject(hFont);
        ::DeleteObject(hBitmap);
    }
}
