// Skinned dialogs: title buttons from the style, their rectangles, hover and
// press, close, maximise to the work area and back, caption drag (checked by
// the message posted, never by entering the move loop), the region dialog's
// shape, buttons and commands, and a screenshot of a demo dialog.
#include "SkinTestUtil.h"
#include "SkinTestIds.h"
#include "controls/SkinDialog.h"
#include "controls/PaintHooker.h"
#include <algorithm>

using namespace skintest;

namespace {

const int BUTTON_W = 155 / 4;
const int BUTTON_H = 32;

// The title-button state of a skinned window, read for the checks.
template <class Base>
class Skinned : public Base {
public:
    using Base::Base;
    BYTE HoverButton() const { return this->m_cbHoverButton; }
    BYTE PressButton() const { return this->m_cbPressButton; }
    BYTE ButtonState(int i) const { return this->m_cbButtonState[i]; }
    CRect ButtonRect(int i) const { return CRect(this->m_rcButton[i]); }
    CRect NormalRect() const { return CRect(this->m_rcNormal); }
    bool MaxShow() const { return this->m_bMaxShow; }
};

CPoint Centre(const CRect& rc) { return rc.CenterPoint(); }

LPARAM Lp(CPoint pt) { return MAKELPARAM(pt.x, pt.y); }

// Takes the caption drag the dialog posted, if any, without dispatching it.
bool TakeCaptionDrag(HWND hWnd, POINT* pScreen) {
    MSG msg;
    if (!::PeekMessageW(&msg, hWnd, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE)) return false;
    EXPECT_EQ((WPARAM)HTCAPTION, msg.wParam);
    if (pScreen != nullptr) {
        pScreen->x = (short)LOWORD(msg.lParam);
        pScreen->y = (short)HIWORD(msg.lParam);
    }
    return true;
}

bool TakeClose(HWND hWnd) {
    MSG msg;
    return ::PeekMessageW(&msg, hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE) != FALSE;
}

CRect WorkArea() {
    CRect rc;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rc, 0);
    return rc;
}

CRect ClientOnScreen(HWND hWnd) {
    CRect rc;
    ::GetClientRect(hWnd, &rc);
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// A skinned dialog made modeless from a template of this program.
class SkinDialogTest : public testing::Test {
protected:
    void Open(CSkinDialog& dlg, UINT id) { ASSERT_TRUE(dlg.Create(id)); }
};

class TestRgnDialog : public CRgnDialog {
public:
    explicit TestRgnDialog(UINT id) : CRgnDialog(id) {}
    int m_nCloses = 0;
    int m_nOthers = 0;

protected:
    afx_msg void OnClose() { ++m_nCloses; }
    afx_msg void OnOther() { ++m_nOthers; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestRgnDialog, CRgnDialog)
    ON_WM_CLOSE()
    ON_COMMAND(900, OnOther)
END_MESSAGE_MAP()

}  // namespace

TEST_F(SkinDialogTest, TitleButtonsFollowTheStyle) {
    struct Case {
        UINT id;
        BYTE close, max, min;
    } cases[] = {
        {IDD_SKIN_FULL, 0x03, 0x03, 0x03},
        {IDD_SKIN_SYSMENU, 0x03, 0, 0},
        {IDD_SKIN_MINONLY, 0x03, 0x05, 0x03},  // maximise shown disabled
        {IDD_SKIN_PLAIN, 0, 0, 0},
    };
    for (const Case& k : cases) {
        Skinned<CSkinDialog> dlg(k.id);
        Open(dlg, k.id);
        EXPECT_EQ(0u, dlg.GetStyle() & WS_CAPTION) << k.id;
        EXPECT_EQ(k.close, dlg.ButtonState(CSkinWndObject::BUTTON_CLOSE)) << k.id;
        EXPECT_EQ(k.max, dlg.ButtonState(CSkinWndObject::BUTTON_MAX)) << k.id;
        EXPECT_EQ(k.min, dlg.ButtonState(CSkinWndObject::BUTTON_MIN)) << k.id;
        EXPECT_EQ(1, dlg.GetXExcursionPos());
        EXPECT_EQ(45 + 1, dlg.GetYExcursionPos());
        EXPECT_EQ(CSkinWndObject::BUTTON_NONE, dlg.HoverButton());
        EXPECT_EQ(CSkinWndObject::BUTTON_NONE, dlg.PressButton());
        dlg.DestroyWindow();
    }
}

// Right-aligned, 5 pixels from the right edge, 1 pixel apart, 4 from the top;
// they follow a change of size.
TEST_F(SkinDialogTest, TitleButtonRectangles) {
    Skinned<CSkinDialog> dlg(IDD_SKIN_FULL);
    Open(dlg, IDD_SKIN_FULL);
    for (int cx : {0, 420}) {
        if (cx != 0) dlg.SetWindowPos(nullptr, 0, 0, cx, 260, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect rcClient;
        dlg.GetClientRect(&rcClient);
        const int cw = rcClient.Width();
        if (cx != 0) {
            EXPECT_EQ(cx, cw);
        }
        for (int i = 0; i < 3; ++i) {
            const int left = cw - 5 - i - (i + 1) * BUTTON_W;
            EXPECT_EQ(CRect(left, 4, left + BUTTON_W, 4 + BUTTON_H), dlg.ButtonRect(i)) << i << " " << cw;
        }
    }
    dlg.DestroyWindow();
}

TEST_F(SkinDialogTest, HoverFollowsTheMouse) {
    Skinned<CSkinDialog> dlg(IDD_SKIN_MINONLY);
    Open(dlg, IDD_SKIN_MINONLY);
    const CPoint close = Centre(dlg.ButtonRect(0));
    const CPoint max = Centre(dlg.ButtonRect(1));
    const CPoint min = Centre(dlg.ButtonRect(2));
    std::vector<int> seen;
    auto move = [&](CPoint pt) {
        dlg.SendMessage(WM_MOUSEMOVE, 0, Lp(pt));
        seen.push_back(dlg.HoverButton());
        seen.push_back(dlg.ButtonState(0));
        seen.push_back(dlg.ButtonState(2));
    };
    move(close);
    move(min);
    move(max);  // disabled: never the hover button
    move(CPoint(10, 100));
    EXPECT_EQ((std::vector<int>{0, 0x01, 0x03, 2, 0x03, 0x01, 255, 0x03, 0x03, 255, 0x03, 0x03}), seen);
    dlg.DestroyWindow();
}

TEST_F(SkinDialogTest, ClickOnClose) {
    Skinned<CSkinDialog> dlg(IDD_SKIN_FULL);
    Open(dlg, IDD_SKIN_FULL);
    const CPoint close = Centre(dlg.ButtonRect(0));

    // Released outside: nothing but a redraw.
    dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Lp(close));
    EXPECT_EQ(0, dlg.PressButton());
    EXPECT_EQ(dlg.m_hWnd, ::GetCapture());
    dlg.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 100));
    EXPECT_EQ(CSkinWndObject::BUTTON_NONE, dlg.PressButton());
    EXPECT_NE(dlg.m_hWnd, ::GetCapture());
    EXPECT_FALSE(TakeClose(dlg.m_hWnd));

    // Released inside: WM_CLOSE is posted to the dialog.
    dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Lp(close));
    dlg.SendMessage(WM_LBUTTONUP, 0, Lp(close));
    EXPECT_EQ(CSkinWndObject::BUTTON_NONE, dlg.PressButton());
    EXPECT_TRUE(TakeClose(dlg.m_hWnd));
    EXPECT_FALSE(TakeCaptionDrag(dlg.m_hWnd, nullptr));
    dlg.DestroyWindow();
}

TEST_F(SkinDialogTest, CaptionDragIsPostedNotEntered) {
    Skinned<CSkinDialog> dlg(IDD_SKIN_MINONLY);
    Open(dlg, IDD_SKIN_MINONLY);
    dlg.SetWindowPos(nullptr, 30, 40, 400, 250, SWP_NOZORDER | SWP_NOACTIVATE);
    const CRect onScreen = ClientOnScreen(dlg.m_hWnd);

    dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
    POINT pt = {};
    ASSERT_TRUE(TakeCaptionDrag(dlg.m_hWnd, &pt));
    EXPECT_EQ(onScreen.left + 20, pt.x);
    EXPECT_EQ(onScreen.top + 10, pt.y);
    dlg.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 10));

    // A press on the disabled maximise button is a press on the caption.
    dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Lp(Centre(dlg.ButtonRect(1))));
    EXPECT_EQ(CSkinWndObject::BUTTON_NONE, dlg.PressButton());
    EXPECT_TRUE(TakeCaptionDrag(dlg.m_hWnd, nullptr));

    // Below the caption: no drag.
    dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, dlg.GetYExcursionPos()));
    EXPECT_FALSE(TakeCaptionDrag(dlg.m_hWnd, nullptr));
    dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, dlg.GetYExcursionPos() - 1));
    EXPECT_TRUE(TakeCaptionDrag(dlg.m_hWnd, nullptr));

    // Maximised: never a drag.
    dlg.MaxSizeWindow();
    dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
    EXPECT_FALSE(TakeCaptionDrag(dlg.m_hWnd, nullptr));
    dlg.DestroyWindow();
}

// Maximised, the client area covers the work area exactly; restored, the
// window returns to the rectangle it had.
TEST_F(SkinDialogTest, MaximiseToTheWorkAreaAndBack) {
    Skinned<CSkinDialog> dlg(IDD_SKIN_FULL);
    Open(dlg, IDD_SKIN_FULL);
    dlg.SetWindowPos(nullptr, 50, 60, 380, 240, SWP_NOZORDER | SWP_NOACTIVATE);
    CRect rcBefore;
    dlg.GetWindowRect(&rcBefore);

    // Through the maximise button.
    const CPoint max = Centre(dlg.ButtonRect(1));
    dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Lp(max));
    dlg.SendMessage(WM_LBUTTONUP, 0, Lp(max));
    EXPECT_TRUE(dlg.MaxShow());
    EXPECT_EQ(WorkArea(), ClientOnScreen(dlg.m_hWnd));
    EXPECT_EQ(rcBefore, dlg.NormalRect());
    // The buttons follow the new width.
    CRect rcClient;
    dlg.GetClientRect(&rcClient);
    EXPECT_EQ(rcClient.Width() - 5 - BUTTON_W, dlg.ButtonRect(0).left);
    dlg.MaxSizeWindow();  // already maximised: nothing changes
    EXPECT_EQ(rcBefore, dlg.NormalRect());
    // A setting change while maximised fills the work area again; the
    // rectangle to restore stays the one saved before maximising.
    dlg.SetWindowPos(nullptr, 10, 10, 200, 150, SWP_NOZORDER | SWP_NOACTIVATE);
    dlg.SendMessage(WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    EXPECT_EQ(WorkArea(), ClientOnScreen(dlg.m_hWnd));
    EXPECT_EQ(rcBefore, dlg.NormalRect());

    // A double click on the caption restores.
    dlg.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 10));
    EXPECT_FALSE(dlg.MaxShow());
    CRect rcAfter;
    dlg.GetWindowRect(&rcAfter);
    EXPECT_EQ(rcBefore, rcAfter);
    dlg.RestoreWindow();  // not maximised: nothing changes
    dlg.GetWindowRect(&rcAfter);
    EXPECT_EQ(rcBefore, rcAfter);

    // A double click below the caption or on a button does nothing.
    dlg.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 100));
    dlg.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, Lp(Centre(dlg.ButtonRect(0))));
    EXPECT_FALSE(dlg.MaxShow());
    EXPECT_FALSE(TakeClose(dlg.m_hWnd));
    dlg.DestroyWindow();
}

TEST_F(SkinDialogTest, DisabledMaximiseDoesNothing) {
    Skinned<CSkinDialog> dlg(IDD_SKIN_MINONLY);
    Open(dlg, IDD_SKIN_MINONLY);
    dlg.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 10));
    EXPECT_FALSE(dlg.MaxShow());
    Skinned<CSkinDialog> closeOnly(IDD_SKIN_SYSMENU);
    Open(closeOnly, IDD_SKIN_SYSMENU);
    closeOnly.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 10));
    EXPECT_FALSE(closeOnly.MaxShow());
    closeOnly.DestroyWindow();
    dlg.DestroyWindow();
}

TEST_F(SkinDialogTest, MinimiseButton) {
    Skinned<CSkinDialog> dlg(IDD_SKIN_FULL);
    Open(dlg, IDD_SKIN_FULL);
    const CPoint min = Centre(dlg.ButtonRect(2));
    dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Lp(min));
    dlg.SendMessage(WM_LBUTTONUP, 0, Lp(min));
    EXPECT_TRUE(dlg.IsIconic());
    dlg.DestroyWindow();
}

TEST_F(SkinDialogTest, FrameWindowIsSkinnedAtCreation) {
    Skinned<CSkinFrameWnd>* pFrame = new Skinned<CSkinFrameWnd>;
    ASSERT_TRUE(pFrame->Create(nullptr, L"skin frame", WS_OVERLAPPEDWINDOW, CRect(20, 20, 420, 320)));
    EXPECT_EQ(0u, pFrame->GetStyle() & WS_CAPTION);
    EXPECT_EQ(0x03, pFrame->ButtonState(0));
    EXPECT_EQ(0x03, pFrame->ButtonState(1));
    EXPECT_EQ(0x03, pFrame->ButtonState(2));
    EXPECT_EQ(0, (int)::GetClassLongPtrW(pFrame->m_hWnd, GCLP_HBRBACKGROUND));
    pFrame->DestroyWindow();  // the frame deletes itself
}

// The light band and rounded border of CSkinDialogEx.
TEST_F(SkinDialogTest, DialogExBandAndBorder) {
    Skinned<CSkinDialogEx> dlg(IDD_SKIN_FULL);
    ASSERT_TRUE(dlg.Create(IDD_SKIN_FULL));
    dlg.SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Surface target(300, 200, RGB(0, 0, 0));
    dlg.DrawBackGround(target.dc());
    dlg.DrawBorder(target.dc());
    const int X = dlg.GetXExcursionPos(), Y = dlg.GetYExcursionPos();
    CSkinWndAttribute* a = CSkinWndObject::GetSkinAttribute();
    EXPECT_EQ(a->m_crBackFrame, target.At(X, Y));            // the band
    EXPECT_EQ(a->m_crBackFrame, target.At(X + 1, 200 - 2));
    EXPECT_EQ(a->m_crInsideBorder, target.At(150, Y + 4));   // the border's top edge
    EXPECT_EQ(a->m_crBackGround, target.At(150, 100));       // inside it
    dlg.DestroyWindow();
}

// The caption draws, at each shown button's place, frame k of its strip read
// as four frames: 0 normal, 1 hover, 2 pressed, 3 disabled; the maximise
// button takes the restore strip while maximised.
namespace {
// The button's place shows frame k of the strip (a quarter of its width)
// once, centred, and nothing of the strip's border colour outside it.
testing::AssertionResult ShowsFrame(Surface& caption, const CRect& rcButton, UINT uStrip, int k) {
    CSkinImageEX strip;
    strip.SetLoadInfo(uStrip, ControlsModule(), true);
    if (strip.IsNull()) return testing::AssertionFailure() << "strip " << uStrip << " missing";
    const int fw = strip.GetWidth() / 4, fh = strip.GetHeight();
    const int xSrc = strip.GetWidth() * k / 4;
    const int x0 = (BUTTON_W - std::min(fw, BUTTON_W)) / 2, y0 = (BUTTON_H - std::min(fh, BUTTON_H)) / 2;
    const COLORREF crRim = strip.GetPixel(xSrc + fw / 2, 1);  // the body's top border
    int nCompared = 0;
    for (int y = 0; y < BUTTON_H; ++y)
        for (int x = 0; x < BUTTON_W; ++x) {
            const COLORREF crDrawn = caption.At(rcButton.left + x, rcButton.top + y);
            const bool bInFrame = x >= x0 && x < x0 + fw && y >= y0 && y < y0 + fh;
            if (!bInFrame) {
                if (crDrawn == crRim && crRim != RGB(255, 0, 255))
                    return testing::AssertionFailure() << "strip " << uStrip << " frame " << k << ": border colour at ("
                                                       << x << "," << y << ") outside the frame";
                continue;
            }
            const COLORREF crStrip = strip.GetPixel(xSrc + x - x0, y - y0);
            if (crStrip == RGB(255, 0, 255)) continue;  // the caption shows through
            ++nCompared;
            if (crDrawn != crStrip)
                return testing::AssertionFailure() << "strip " << uStrip << " frame " << k << ": at (" << x << "," << y
                                                   << ") drawn " << std::hex << crDrawn << ", strip " << crStrip;
        }
    if (nCompared == 0) return testing::AssertionFailure() << "strip " << uStrip << " frame " << k << " is empty";
    return testing::AssertionSuccess();
}
}  // namespace

TEST_F(SkinDialogTest, CaptionDrawsTheFrameOfEachButtonState) {
    Skinned<CSkinDialog> dlg(IDD_SKIN_MINONLY);  // maximise shown disabled
    Open(dlg, IDD_SKIN_MINONLY);
    CRect rcClient;
    dlg.GetClientRect(&rcClient);
    const int cx = rcClient.Width() - 2 * dlg.GetXExcursionPos();
    auto draw = [&](Surface& caption) { return dlg.DrawCaption(caption.dc(), cx, 45); };

    Surface rest(cx, 45);
    ASSERT_TRUE(draw(rest));
    EXPECT_TRUE(ShowsFrame(rest, dlg.ButtonRect(0), 1035, 0));
    EXPECT_TRUE(ShowsFrame(rest, dlg.ButtonRect(1), 1034, 3));
    EXPECT_TRUE(ShowsFrame(rest, dlg.ButtonRect(2), 1033, 0));

    // Close under the mouse, then minimise pressed (the hover stays on close).
    dlg.SendMessage(WM_MOUSEMOVE, 0, Lp(Centre(dlg.ButtonRect(0))));
    Surface hover(cx, 45);
    ASSERT_TRUE(draw(hover));
    EXPECT_TRUE(ShowsFrame(hover, dlg.ButtonRect(0), 1035, 1));
    dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Lp(Centre(dlg.ButtonRect(2))));
    Surface pressed(cx, 45);
    ASSERT_TRUE(draw(pressed));
    EXPECT_TRUE(ShowsFrame(pressed, dlg.ButtonRect(2), 1033, 2));
    EXPECT_TRUE(ShowsFrame(pressed, dlg.ButtonRect(0), 1035, 1));
    dlg.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 100));  // released outside: no minimise
    EXPECT_FALSE(dlg.IsIconic());
    dlg.DestroyWindow();

    Skinned<CSkinDialog> full(IDD_SKIN_FULL);
    Open(full, IDD_SKIN_FULL);
    full.MaxSizeWindow();
    full.GetClientRect(&rcClient);
    const int cxMax = rcClient.Width() - 2 * full.GetXExcursionPos();
    Surface maximised(cxMax, 45);
    ASSERT_TRUE(full.DrawCaption(maximised.dc(), cxMax, 45));
    EXPECT_TRUE(ShowsFrame(maximised, full.ButtonRect(1), 1032, 0));
    full.DestroyWindow();
}

// The title: white text at x 90, centred in the 45-pixel caption, outlined
// in 0xC07000 one pixel round; it survives a paint that the paint hooker
// buffers (the game frames hook their dialogs).
TEST_F(SkinDialogTest, OutlinedTitleOnPlainAndHookedPaints) {
    const COLORREF OUTLINE = RGB(0, 112, 192), WHITE = RGB(255, 255, 255);
    for (bool bHooked : {false, true}) {
        SCOPED_TRACE(bHooked ? "hooked" : "plain");
        Skinned<CSkinDialog> dlg(IDD_SKIN_FULL);
        Open(dlg, IDD_SKIN_FULL);
        dlg.SetWindowText(L"WWWW");
        dlg.SetWindowPos(nullptr, 40, 40, 400, 200, SWP_NOZORDER);
        dlg.ShowWindow(SW_SHOW);
        if (bHooked) CPaintHooker::Hook(dlg.m_hWnd);
        dlg.Invalidate(FALSE);
        dlg.UpdateWindow();
        zqtest::Capture shot(dlg.m_hWnd);
        HDC hDC = ::GetDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hDC, CSkinResourceManager::GetDefaultFont());
        SIZE size = {};
        ::GetTextExtentPoint32W(hDC, L"WWWW", 4, &size);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(nullptr, hDC);
        // The title box, one pixel larger all round for the outline; the
        // title buttons (white glyphs) lie far to the right.
        const int y = (45 - 12) / 2 + 2;
        const CRect rcTitle(90 - 1, y - 1, 90 + size.cx + 1, y + size.cy + 1);
        int nOutlineInside = 0, nOutlineOutside = 0, nWhiteInside = 0;
        for (int yy = 0; yy < 46; ++yy)
            for (int x = 0; x < 250; ++x) {
                const COLORREF cr = shot.At(x, yy);
                const bool bInside = rcTitle.PtInRect(CPoint(x, yy)) != FALSE;
                if (cr == OUTLINE) ++(bInside ? nOutlineInside : nOutlineOutside);
                if (cr == WHITE && bInside) ++nWhiteInside;
            }
        EXPECT_GT(nOutlineInside, 20);
        EXPECT_EQ(0, nOutlineOutside);
        EXPECT_GT(nWhiteInside, 10);
        zqtest::SaveClientShot(dlg.m_hWnd, bHooked ? L"skin_caption_hooked" : L"skin_caption_plain");
        if (bHooked) CPaintHooker::UnHook(dlg.m_hWnd);
        dlg.DestroyWindow();
    }
}

// ---------------------------------------------------------------------------
// CRgnDialog

TEST_F(SkinDialogTest, RegionDialogShapeAndButtons) {
    TestRgnDialog dlg(IDD_RGN_DIALOG);
    ASSERT_TRUE(dlg.Create(IDD_RGN_DIALOG));
    EXPECT_EQ(0u, dlg.GetStyle() & WS_CAPTION);
    EXPECT_EQ(5, dlg.GetXExcursionPos());
    EXPECT_EQ(5, dlg.GetYExcursionPos());
    EXPECT_EQ(45, dlg.GetTitleHeight());

    dlg.SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRgn shape, want;
    shape.CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, dlg.GetWindowRgn((HRGN)shape.GetSafeHandle()));
    want.CreateRoundRectRgn(0, 0, 301, 201, 9, 9);
    // The same pixels (the system may band the rectangles differently).
    CRgn difference;
    difference.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(NULLREGION, difference.CombineRgn(&shape, &want, RGN_XOR));
    CRect box;
    shape.GetRgnBox(&box);
    EXPECT_EQ(CRect(0, 0, 300, 200), box);
    EXPECT_FALSE(shape.PtInRegion(0, 0));  // a rounded corner
    EXPECT_TRUE(shape.PtInRegion(150, 100));

    // Close (800) and minimise (801), one frame of their strips each, at the top right.
    CWnd* pClose = dlg.GetDlgItem(CRgnDialog::IDC_RGN_CLOSE);
    CWnd* pMin = dlg.GetDlgItem(CRgnDialog::IDC_RGN_MIN);
    ASSERT_NE(nullptr, pClose);
    ASSERT_NE(nullptr, pMin);
    CRect rcClose, rcMin;
    pClose->GetWindowRect(&rcClose);
    pMin->GetWindowRect(&rcMin);
    dlg.ScreenToClient(&rcClose);
    dlg.ScreenToClient(&rcMin);
    EXPECT_EQ(CRect(300 - 31 - 5, 4, 300 - 5, 4 + 32), rcClose);
    EXPECT_EQ(CRect(300 - 62 - 5, 4, 300 - 31 - 5, 4 + 32), rcMin);
    dlg.DestroyWindow();

    TestRgnDialog closeOnly(IDD_RGN_CLOSEONLY);
    ASSERT_TRUE(closeOnly.Create(IDD_RGN_CLOSEONLY));
    EXPECT_NE(nullptr, closeOnly.GetDlgItem(CRgnDialog::IDC_RGN_CLOSE));
    EXPECT_EQ(nullptr, closeOnly.GetDlgItem(CRgnDialog::IDC_RGN_MIN));
    closeOnly.DestroyWindow();

    // Without title buttons the region follows a resize all the same.
    TestRgnDialog plain(IDD_SKIN_PLAIN);
    ASSERT_TRUE(plain.Create(IDD_SKIN_PLAIN));
    EXPECT_EQ(nullptr, plain.GetDlgItem(CRgnDialog::IDC_RGN_CLOSE));
    plain.SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRgn plainShape;
    plainShape.CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, plain.GetWindowRgn((HRGN)plainShape.GetSafeHandle()));
    plainShape.GetRgnBox(&box);
    EXPECT_EQ(CRect(0, 0, 300, 200), box);
    plain.DestroyWindow();
}

// Each state of the region dialog's close and minimise buttons shows one
// whole button: frame k of the caption's four-frame strip, from its start.
TEST_F(SkinDialogTest, RegionDialogTitleButtonsShowWholeButtons) {
    TestRgnDialog dlg(IDD_RGN_DIALOG);
    ASSERT_TRUE(dlg.Create(IDD_RGN_DIALOG));
    struct Case {
        UINT uID, uStrip;
    } buttons[] = {{CRgnDialog::IDC_RGN_CLOSE, 1035}, {CRgnDialog::IDC_RGN_MIN, 1033}};
    for (const Case& b : buttons) {
        CWnd* pButton = dlg.GetDlgItem(b.uID);
        ASSERT_NE(nullptr, pButton);
        CSkinImageEX strip;
        strip.SetLoadInfo(b.uStrip, ControlsModule(), true);
        CRect rc;
        pButton->GetClientRect(&rc);
        ASSERT_EQ(CSize(31, 32), rc.Size());
        // Normal, hover, pressed, disabled: frames 0 to 3.
        for (int k = 0; k < 4; ++k) {
            pButton->EnableWindow(k != 3);
            pButton->SendMessage(BM_SETSTATE, k == 2, 0);
            if (k == 1) pButton->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(15, 15));
            if (k != 1) pButton->SendMessage(WM_MOUSELEAVE);
            Surface target(31, 32, RGB(1, 2, 3));
            pButton->SendMessage(WM_PRINTCLIENT, (WPARAM)target.hdc(), PRF_CLIENT);
            const int xSrc = strip.GetWidth() * k / 4;
            int nBody = 0, nShown = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < strip.GetWidth() / 4; ++x) {
                    const COLORREF crStrip = strip.GetPixel(xSrc + x, y);
                    if (crStrip == RGB(255, 0, 255)) continue;
                    ++nBody;
                    if (x < 31 && target.At(x, y) == crStrip) ++nShown;
                }
            EXPECT_GT(nBody, 0) << b.uStrip << " frame " << k;
            EXPECT_EQ(nBody, nShown) << b.uStrip << " frame " << k;
            EXPECT_EQ(RGB(1, 2, 3), target.At(0, 0)) << "a keyed corner";
        }
        pButton->SendMessage(BM_SETSTATE, FALSE, 0);
        pButton->EnableWindow(TRUE);
    }
    dlg.DestroyWindow();
}

TEST_F(SkinDialogTest, RegionDialogCommandsAndDrag) {
    TestRgnDialog dlg(IDD_RGN_DIALOG);
    ASSERT_TRUE(dlg.Create(IDD_RGN_DIALOG));
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(900, 0), 0);
    EXPECT_EQ(1, dlg.m_nOthers);
    EXPECT_EQ(0, dlg.m_nCloses);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CRgnDialog::IDC_RGN_CLOSE, BN_CLICKED),
                    (LPARAM)dlg.GetDlgItem(CRgnDialog::IDC_RGN_CLOSE)->m_hWnd);
    EXPECT_EQ(1, dlg.m_nCloses);  // WM_CLOSE sent at once
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CRgnDialog::IDC_RGN_MIN, BN_CLICKED),
                    (LPARAM)dlg.GetDlgItem(CRgnDialog::IDC_RGN_MIN)->m_hWnd);
    EXPECT_TRUE(dlg.IsIconic());
    dlg.ShowWindow(SW_RESTORE);

    // A press anywhere in the client area drags the dialog.
    dlg.SetWindowPos(nullptr, 70, 80, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    const CRect onScreen = ClientOnScreen(dlg.m_hWnd);
    dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 150));
    POINT pt = {};
    ASSERT_TRUE(TakeCaptionDrag(dlg.m_hWnd, &pt));
    EXPECT_EQ(onScreen.left + 150, pt.x);
    EXPECT_EQ(onScreen.top + 150, pt.y);
    dlg.DestroyWindow();
}

// A resize before the dialog is initialised leaves the window's shape alone.
namespace {
class EarlySizedRgnDialog : public CRgnDialog {
public:
    EarlySizedRgnDialog() : CRgnDialog(IDD_RGN_DIALOG) {}
    int m_nRegionBeforeInit = -1;
    CSize m_szBeforeInit;
    BOOL OnInitDialog() override {
        SetWindowPos(nullptr, 0, 0, 250, 150, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect rc;
        GetWindowRect(&rc);
        m_szBeforeInit = rc.Size();
        CRgn probe;
        probe.CreateRectRgn(0, 0, 0, 0);
        m_nRegionBeforeInit = GetWindowRgn((HRGN)probe.GetSafeHandle());
        return CRgnDialog::OnInitDialog();
    }
};
}  // namespace

TEST_F(SkinDialogTest, RegionDialogResizedBeforeInitKeepsItsShape) {
    EarlySizedRgnDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_RGN_DIALOG));
    EXPECT_EQ(CSize(250, 150), dlg.m_szBeforeInit);
    EXPECT_EQ(ERROR, dlg.m_nRegionBeforeInit);  // no region yet
    // Initialised: the rounded region of the window's size.
    CRgn shape;
    shape.CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, dlg.GetWindowRgn((HRGN)shape.GetSafeHandle()));
    CRect rcWindow, box;
    dlg.GetWindowRect(&rcWindow);
    shape.GetRgnBox(&box);
    EXPECT_EQ(CRect(CPoint(0, 0), rcWindow.Size()), box);
    dlg.DestroyWindow();
}

// The standard background: caption pieces across the top, frame edges, the
// stretched centre.
TEST_F(SkinDialogTest, RegionDialogBackground) {
    TestRgnDialog dlg(IDD_RGN_DIALOG);
    ASSERT_TRUE(dlg.Create(IDD_RGN_DIALOG));
    Surface target(300, 200, RGB(0, 0, 0));
    dlg.DrawViewBack(target.dc(), 300, 200);
    CSkinWndAttribute* a = CSkinWndObject::GetSkinAttribute();
    CImageHandleEX left(&a->m_ImageTitleLeft), edge(&a->m_ImageFrameLeft), centre(&a->m_ImageCenter),
        bottom(&a->m_ImageFrameBottom);
    EXPECT_EQ(a->m_ImageTitleLeft.GetPixel(5, 40), target.At(5, 40));
    EXPECT_EQ(a->m_ImageFrameLeft.GetPixel(0, 0), target.At(0, 100));
    EXPECT_EQ(a->m_ImageFrameLeft.GetPixel(4, 0), target.At(4, 100));
    EXPECT_EQ(a->m_ImageFrameBottom.GetPixel(3, 4), target.At(150, 199));
    // The centre has the colour the static texts are filled with: no band.
    for (int y : {50, 60, 120, 190}) EXPECT_EQ(a->m_crBackGround, target.At(150, y)) << y;
    dlg.DestroyWindow();
}

// WM_CTLCOLOR*: statics (and the skin dialog itself) get the background
// brush, transparent text and, in the skin dialog, the control text colour;
// edits keep the system's colours.
TEST_F(SkinDialogTest, ControlColours) {
    CSkinWndAttribute* a = CSkinWndObject::GetSkinAttribute();
    TestRgnDialog rgn(IDD_RGN_DIALOG);
    Skinned<CSkinDialog> skin(IDD_SKIN_FULL);
    ASSERT_TRUE(rgn.Create(IDD_RGN_DIALOG));
    Open(skin, IDD_SKIN_FULL);
    struct Case {
        CWnd* pDialog;
        UINT message;
        bool bSkinned;
        COLORREF crText;  // CLR_INVALID: the system window text
    } cases[] = {
        {&rgn, WM_CTLCOLORSTATIC, true, CLR_INVALID},
        {&rgn, WM_CTLCOLOREDIT, false, CLR_INVALID},
        {&skin, WM_CTLCOLORSTATIC, true, a->m_crControlText},
        {&skin, WM_CTLCOLORDLG, true, a->m_crControlText},
        {&skin, WM_CTLCOLOREDIT, false, CLR_INVALID},
    };
    for (const Case& c : cases) {
        HWND hChild = ::CreateWindowW(c.message == WM_CTLCOLOREDIT ? L"EDIT" : L"STATIC", L"", WS_CHILD, 0, 0, 10,
                                      10, c.pDialog->m_hWnd, nullptr, nullptr, nullptr);
        Surface dc(4, 4);
        ::SetBkMode(dc.hdc(), OPAQUE);
        ::SetTextColor(dc.hdc(), RGB(9, 9, 9));
        HBRUSH hBrush = (HBRUSH)c.pDialog->SendMessage(c.message, (WPARAM)dc.hdc(),
                                                       (LPARAM)(c.message == WM_CTLCOLORDLG ? c.pDialog->m_hWnd : hChild));
        LOGBRUSH lb = {};
        ::GetObjectW(hBrush, sizeof(lb), &lb);
        SCOPED_TRACE(testing::Message() << (c.pDialog == &rgn ? "region " : "skin ") << std::hex << c.message);
        if (c.bSkinned) {
            EXPECT_EQ(a->m_crBackGround, lb.lbColor);
            EXPECT_EQ(TRANSPARENT, ::GetBkMode(dc.hdc()));
        } else {
            EXPECT_NE((HBRUSH)a->m_brBackGround.GetSafeHandle(), hBrush);
            EXPECT_EQ(OPAQUE, ::GetBkMode(dc.hdc()));
        }
        EXPECT_EQ(c.crText == CLR_INVALID ? ::GetSysColor(COLOR_WINDOWTEXT) : c.crText, ::GetTextColor(dc.hdc()));
        ::DestroyWindow(hChild);
    }
    rgn.DestroyWindow();
    skin.DestroyWindow();
}

// ---------------------------------------------------------------------------
// A demo for a person to look at: a region dialog with skin buttons, a check
// box and radio buttons, and a dialog with the painted caption and its band.

namespace {
class CDemoDialog : public CRgnDialog {
public:
    CDemoDialog() : CRgnDialog(IDD_DEMO) {}
    BOOL OnInitDialog() override {
        CRgnDialog::OnInitDialog();
        m_btOk.SubclassDlgItem(IDC_DEMO_OK, this);
        m_btCancel.SubclassDlgItem(IDC_DEMO_CANCEL, this);
        m_btFlash.SubclassDlgItem(IDC_DEMO_FLASH, this);
        m_btFlash.SetTextColor(RGB(255, 255, 255), RGB(0, 70, 160), true);
        m_check.SubclassDlgItem(IDC_DEMO_CHECK, this);
        m_radio1.SubclassDlgItem(IDC_DEMO_RADIO1, this);
        m_radio2.SubclassDlgItem(IDC_DEMO_RADIO2, this);
        const COLORREF back = CSkinWndObject::GetSkinAttribute()->m_crBackGround;
        m_check.SetCheckButton(false, L"记住密码", back, RGB(0, 0, 0), 3, nullptr, 0, true);
        UINT group[] = {IDC_DEMO_RADIO1, IDC_DEMO_RADIO2};
        m_radio1.SetCheckButton(true, L"普通登录", back, RGB(0, 0, 0), 3, group, 2, true);
        m_radio2.SetCheckButton(true, L"安全登录", back, RGB(0, 0, 0), 3, group, 2, true);
        m_check.SetToChecked(true);
        m_radio2.SetToChecked(true);
        return TRUE;
    }
    CSkinButton m_btOk, m_btCancel, m_btFlash;
    CCheckButton m_check, m_radio1, m_radio2;
};
}  // namespace

TEST_F(SkinDialogTest, DemoScreenshots) {
    CDemoDialog demo;
    ASSERT_TRUE(demo.Create(IDD_DEMO));
    demo.SetWindowPos(nullptr, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    demo.ShowWindow(SW_SHOW);
    demo.UpdateWindow();
    zqtest::Pump(300);
    std::wstring shot = zqtest::SaveWindowShot(demo.m_hWnd, L"skin_demo_region_dialog");
    EXPECT_FALSE(shot.empty());
    // What the art defines: the emblem of the caption's left piece, the close
    // button's normal frame at the top right, the flat centre.
    CSkinWndAttribute* a = CSkinWndObject::GetSkinAttribute();
    CImageHandleEX left(&a->m_ImageTitleLeft);
    CSkinImageEX close;
    close.SetLoadInfo(1035, ControlsModule(), true);
    {
        zqtest::Capture screen(demo.m_hWnd);
        CRect rc;
        demo.GetClientRect(&rc);
        EXPECT_EQ(a->m_ImageTitleLeft.GetPixel(27, 22), screen.At(27, 22));
        EXPECT_EQ(a->m_ImageTitleLeft.GetPixel(20, 30), screen.At(20, 30));
        EXPECT_EQ(close.GetPixel(16, 16), screen.At(rc.Width() - 31 - 5 + 16, 4 + 16));
        EXPECT_EQ(a->m_crBackGround, screen.At(rc.Width() / 2, rc.Height() - 12));
        // One title band round the title's place (y 0 to 24): blue behind
        // it, white text readable on it, the body's colour below the band
        // down to the caption art's height.
        int nTitle = 0, nLeft = rc.Width(), nRight = 0;
        for (int y = 1; y < 26; y++)
            for (int x = 90; x < rc.Width() - 90; x++) {
                const COLORREF cr = screen.At(x, y);
                if (GetRValue(cr) > 200 && GetGValue(cr) > 200 && GetBValue(cr) > 200) {
                    nTitle++;
                    nLeft = std::min(nLeft, x);
                    nRight = std::max(nRight, x);
                }
            }
        // The ground beside the title (its smoothed edges aside).
        for (int y = 3; y < 23; y++)
            for (int x = 90; x < rc.Width() - 90; x++) {
                if (x >= nLeft - 3 && x <= nRight + 3) continue;
                const COLORREF cr = screen.At(x, y);
                ASSERT_GE(zqtest::ContrastRatio(RGB(255, 255, 255), cr), 3.0) << x << "," << y << " "
                                                                               << zqtest::ColorText(cr);
            }
        EXPECT_GT(nTitle, 10) << "the title";
        for (int y = 29; y < demo.GetTitleHeight(); y++)
            EXPECT_EQ(zqtest::ColorText(a->m_crBackGround), zqtest::ColorText(screen.At(rc.Width() / 2, y))) << y;
    }

    Skinned<CSkinDialogEx> caption(IDD_SKIN_FULL);
    ASSERT_TRUE(caption.Create(IDD_SKIN_FULL));
    caption.SetWindowPos(nullptr, 60, 400, 420, 200, SWP_NOZORDER);
    caption.ShowWindow(SW_SHOW);
    caption.UpdateWindow();
    // The close button under the mouse, as a person would see it.
    caption.SendMessage(WM_MOUSEMOVE, 0, Lp(Centre(caption.ButtonRect(0))));
    zqtest::Pump(300);
    caption.SendMessage(WM_MOUSEMOVE, 0, Lp(Centre(caption.ButtonRect(0))));
    shot = zqtest::SaveWindowShot(caption.m_hWnd, L"skin_demo_caption_dialog");
    EXPECT_FALSE(shot.empty());
    {
        // The hovered close button shows frame 1 of its strip; maximise one
        // 18-pixel frame centred in its 38 x 32 place. The caption is
        // composed at 16 bits a pixel: colours within 8 a channel.
        zqtest::Capture screen(caption.m_hWnd);
        auto alike = [](COLORREF a, COLORREF b) {
            return zqtest::Near(GetRValue(a), GetRValue(b), 8) && zqtest::Near(GetGValue(a), GetGValue(b), 8) &&
                   zqtest::Near(GetBValue(a), GetBValue(b), 8);
        };
        CRect rcClose = caption.ButtonRect(0), rcMax = caption.ButtonRect(1);
        rcClose.OffsetRect(1, 1);  // the caption sits inside a one-pixel border
        rcMax.OffsetRect(1, 1);
        EXPECT_TRUE(alike(close.GetPixel(38 + 8, 8), screen.At(rcClose.left + 8, rcClose.top + 8)));
        EXPECT_TRUE(alike(close.GetPixel(38 + 16, 16), screen.At(rcClose.left + 16, rcClose.top + 16)));
        CSkinImageEX max;
        max.SetLoadInfo(1034, ControlsModule(), true);
        EXPECT_TRUE(alike(max.GetPixel(9, 9), screen.At(rcMax.left + 10 + 9, rcMax.top + 7 + 9)));
        EXPECT_TRUE(alike(max.GetPixel(1, 5), screen.At(rcMax.left + 10 + 1, rcMax.top + 7 + 5)));
        EXPECT_FALSE(alike(max.GetPixel(1, 5), screen.At(rcMax.left + 10 + 18 + 1, rcMax.top + 7 + 5)))
            << "one frame only";
    }
    caption.DestroyWindow();
    demo.DestroyWindow();
}
