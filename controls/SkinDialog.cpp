// Skinned dialogs and frame: message handling around CSkinWndObject, and the
// rounded region dialog with its own buttons and background.
#include "controls/SkinDialog.h"
#include <algorithm>

namespace {

// CSkinDialog, CSkinFrameWnd and CRgnDialog take their colours, brush and frame pictures from this
// one static object. It is returned by reference, so a change to it shows at the next paint of a
// window here, except for sizes a window has already copied.
CSkinWndAttribute& Skin() { return CSkinWndObject::m_SkinAttribute; }

// Colours of dialog and static controls on the skin background.
HBRUSH SkinCtlColor(CDC* pDC, UINT nCtlColor, bool& bHandled) {
    // Only the dialog itself and static controls are handled. For another type, such as
    // CTLCOLOR_EDIT, bHandled is false and the null result means nothing: the caller must then
    // return what its base class gives.
    bHandled = nCtlColor == CTLCOLOR_DLG || nCtlColor == CTLCOLOR_STATIC;
    if (!bHandled) return nullptr;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetBkColor(Skin().m_crBackGround);
    pDC->SetTextColor(Skin().m_crControlText);
    // The skin attributes keep ownership of this brush. It is handed out on each request, so
    // neither the caller nor the control may delete it.
    return (HBRUSH)Skin().m_brBackGround.GetSafeHandle();
}

// This changes the window class, not just hWnd: other windows of the same class in the process
// lose their background brush too. Without a class brush the system has nothing to fill the
// background with before the skin is painted.
void ClearClassBrush(HWND hWnd) { ::SetClassLongPtrW(hWnd, GCLP_HBRBACKGROUND, 0); }

// A caption drag as the system's move loop expects it: the press in screen
// coordinates.
void PostCaptionDrag(HWND hWnd, CPoint point) {
    // Mouse messages carry client coordinates, while WM_NCLBUTTONDOWN needs screen ones: a press
    // at (10, 5) in a client area starting at (200, 100) is posted as (210, 105). Posting instead
    // of sending lets the button handler return before the system's move loop begins.
    POINT ptScreen = point;
    ::ClientToScreen(hWnd, &ptScreen);
    ::PostMessageW(hWnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(ptScreen.x, ptScreen.y));
}

}  // namespace

// The message handling shared by CSkinDialog and CSkinFrameWnd: Base is the
// window class, the object is also a CSkinWndObject.
#define SKIN_WND_HANDLERS(Class, Base)                                                   \
    void Class::OnPaint() {                                                              \
        CPaintDC dc(this);                                                               \
        DrawSkinView(&dc);                                                               \
    }                                                                                    \
    HBRUSH Class::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {                     \
        bool bHandled = false;                                                           \
        HBRUSH hBrush = SkinCtlColor(pDC, nCtlColor, bHandled);                          \
        return bHandled ? hBrush : Base::OnCtlColor(pDC, pWnd, nCtlColor);               \
    }                                                                                    \
    void Class::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {              \
        Base::OnActivate(nState, pWndOther, bMinimized);                                 \
        m_bActive = nState != WA_INACTIVE;                                               \
        DrawSkinView(nullptr);                                                           \
    }                                                                                    \
    void Class::OnActivateApp(BOOL bActive, DWORD dwThreadID) {                          \
        Base::OnActivateApp(bActive, dwThreadID);                                        \
        m_bActive = bActive != FALSE;                                                    \
        DrawSkinView(nullptr);                                                           \
    }                                                                                    \
    void Class::OnMouseMove(UINT nFlags, CPoint point) {                                 \
        Base::OnMouseMove(nFlags, point);                                                \
        OnMouseMoveEvent(point);                                                         \
    }                                                                                    \
    void Class::OnLButtonDown(UINT nFlags, CPoint point) {                               \
        Base::OnLButtonDown(nFlags, point);                                              \
        OnLMouseDownEvent(point);                                                        \
    }                                                                                    \
    void Class::OnLButtonUp(UINT nFlags, CPoint point) {                                 \
        Base::OnLButtonUp(nFlags, point);                                                \
        OnLMouseUpEvent(point);                                                          \
    }                                                                                    \
    void Class::OnLButtonDblClk(UINT nFlags, CPoint point) {                             \
        Base::OnLButtonDblClk(nFlags, point);                                            \
        OnLMouseDoubleEvent(point);                                                      \
    }                                                                                    \
    void Class::OnRButtonDown(UINT nFlags, CPoint point) {                               \
        Base::OnRButtonDown(nFlags, point);                                              \
        OnRMouseDownEvent(point);                                                        \
    }                                                                                    \
    void Class::OnRButtonUp(UINT nFlags, CPoint point) {                                 \
        Base::OnRButtonUp(nFlags, point);                                                \
        OnRMouseUpEvent(point);                                                          \
    }                                                                                    \
    void Class::OnRButtonDblClk(UINT nFlags, CPoint point) {                             \
        Base::OnRButtonDblClk(nFlags, point);                                            \
        OnRMouseDoubleEvent(point);                                                      \
    }                                                                                    \
    void Class::OnSettingChange(UINT uFlags, LPCTSTR lpszSection) {                      \
        Base::OnSettingChange(uFlags, lpszSection);                                      \
        CSkinWndObject::OnSettingChange();                                               \
    }                                                                                    \
    void Class::OnWindowPosChanged(WINDOWPOS* lpwndpos) {                                \
        Base::OnWindowPosChanged(lpwndpos);                                              \
        m_cbHoverButton = BUTTON_NONE;                                                   \
        m_cbPressButton = BUTTON_NONE;                                                   \
        CRect rcClient;                                                                  \
        GetClientRect(&rcClient);                                                        \
        AdjustTitleButton(rcClient.Width(), rcClient.Height());                          \
        DrawSkinView(nullptr);                                                           \
    }                                                                                    \
    LRESULT Class::OnSetTextMessage(WPARAM wParam, LPARAM lParam) {                      \
        LRESULT lResult = DefWindowProc(WM_SETTEXT, wParam, lParam);                     \
        DrawSkinView(nullptr);                                                           \
        return lResult;                                                                  \
    }

// The map lists ON_WM_ERASEBKGND, but SKIN_WND_HANDLERS has no body for it: CSkinDialog and
// CSkinFrameWnd each write their own OnEraseBkgnd. A handler added to the shared set needs an
// entry here, a body in SKIN_WND_HANDLERS and a declaration in the header's macro.
#define SKIN_WND_MAP_ENTRIES()                          \
    ON_WM_PAINT()                                       \
    ON_WM_ERASEBKGND()                                  \
    ON_WM_CTLCOLOR()                                    \
    ON_WM_ACTIVATE()                                    \
    ON_WM_ACTIVATEAPP()                                 \
    ON_WM_MOUSEMOVE()                                   \
    ON_WM_LBUTTONDOWN()                                 \
    ON_WM_LBUTTONUP()                                   \
    ON_WM_LBUTTONDBLCLK()                               \
    ON_WM_RBUTTONDOWN()                                 \
    ON_WM_RBUTTONUP()                                   \
    ON_WM_RBUTTONDBLCLK()                               \
    ON_WM_SETTINGCHANGE()                               \
    ON_WM_WINDOWPOSCHANGED()                            \
    ON_MESSAGE(WM_SETTEXT, OnSetTextMessage)

// ---------------------------------------------------------------------------
// CSkinDialog

BEGIN_MESSAGE_MAP(CSkinDialog, CDialog)
    SKIN_WND_MAP_ENTRIES()
END_MESSAGE_MAP()

CSkinDialog::CSkinDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), CSkinWndObject(this) {}

CSkinDialog::~CSkinDialog() {}

// The skin object is set up only after the base call, when the dialog window and its template
// controls exist. A derived dialog that overrides this must call it before it relies on the skin.
// TRUE lets the system give the focus to the first control.
BOOL CSkinDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    InitSkinObject();
    ClearClassBrush(m_hWnd);
    return TRUE;
}

// Erasing is replaced by an immediate full repaint: UpdateWindow sends WM_PAINT before this
// returns. Invalidate gets FALSE so that it does not ask for another erase, which would lead back
// here.
BOOL CSkinDialog::OnEraseBkgnd(CDC* pDC) {
    Invalidate(FALSE);
    UpdateWindow();
    return TRUE;
}

// In these handlers the order matters. The activation handlers set m_bActive before they draw, and
// WM_SETTEXT goes to DefWindowProc first so that the new title is stored when the caption is
// redrawn. OnWindowPosChanged forgets the hovered and pressed buttons before it moves the title
// buttons, since the old states belong to the old positions.
SKIN_WND_HANDLERS(CSkinDialog, CDialog)

// ---------------------------------------------------------------------------
// CSkinDialogEx

BEGIN_MESSAGE_MAP(CSkinDialogEx, CSkinDialog)
    ON_WM_PAINT()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CSkinDialogEx::CSkinDialogEx(UINT nIDTemplate, CWnd* pParentWnd) : CSkinDialog(nIDTemplate, pParentWnd) {}

CSkinDialogEx::~CSkinDialogEx() {}

void CSkinDialogEx::DrawCaption(CDC* pDC) { DrawSkinView(pDC); }

// Fills four bands that form a frame inside the skin's own border. With a client of 400 x 300, X =
// 4 and Y = 30, the top band covers rows 30 to 33, the bottom one rows 292 to 298, and the sides
// are 12 wide from x = 4 and x = 384. The side bands run to row 294, so they overlap the bottom
// band and leave no gap at the corners.
void CSkinDialogEx::DrawBackGround(CDC* pDC) {
    CRect rcClient;
    GetClientRect(&rcClient);
    const int cw = rcClient.Width(), ch = rcClient.Height();
    const int X = m_nXExcursion, Y = m_nYExcursion;
    const COLORREF cr = Skin().m_crBackFrame;
    pDC->FillSolidRect(X, Y, cw - 2 * X, 4, cr);
    pDC->FillSolidRect(X, ch - 8, cw - 2 * X, 7, cr);
    pDC->FillSolidRect(X, Y + 4, 12, ch - Y - 9, cr);
    pDC->FillSolidRect(cw - X - 12, Y + 4, 12, ch - Y - 9, cr);
}

// RoundRect also fills its inside with the background brush, so it covers the inner part of the
// bands and leaves only their outer rim. It therefore has to run after DrawBackGround.
void CSkinDialogEx::DrawBorder(CDC* pDC) {
    CRect rcClient;
    GetClientRect(&rcClient);
    const int cw = rcClient.Width(), ch = rcClient.Height();
    const int X = m_nXExcursion, Y = m_nYExcursion;
    // A maximised window gets a taller border: its top moves from Y + 4 to Y + 3 and its bottom
    // from ch - 4 to ch - 2.
    const int m = m_bMaxShow ? 1 : 0;
    CPen Pen(PS_SOLID, 1, Skin().m_crInsideBorder);
    CPen* pOldPen = pDC->SelectObject(&Pen);
    CBrush* pOldBrush = pDC->SelectObject(&Skin().m_brBackGround);
    pDC->RoundRect(X + 3, Y + 3 + (1 - m), cw - m - 2 * X - 2, ch + 2 * m - 4, 8, 8);
    // The old brush and pen go back before Pen is destroyed at the end of the function, because a
    // GDI pen must not be deleted while it is selected into a DC.
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

// Paints from back to front on one DC: the skin with its caption, then the bands, then the rounded
// inner area. This entry replaces the OnPaint of CSkinDialog, so DrawSkinView must be called here
// as well.
void CSkinDialogEx::OnPaint() {
    CPaintDC dc(this);
    DrawSkinView(&dc);
    DrawBackGround(&dc);
    DrawBorder(&dc);
}

// The bands and the border depend on the client size. When a window grows, the system may
// invalidate only the newly exposed strip, and the old border would stay visible inside, so the
// whole client is invalidated.
void CSkinDialogEx::OnSize(UINT nType, int cx, int cy) {
    CSkinDialog::OnSize(nType, cx, cy);
    Invalidate(FALSE);
}

// ---------------------------------------------------------------------------
// CSkinFrameWnd

IMPLEMENT_DYNCREATE(CSkinFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CSkinFrameWnd, CFrameWnd)
    ON_WM_CREATE()
    SKIN_WND_MAP_ENTRIES()
END_MESSAGE_MAP()

CSkinFrameWnd::CSkinFrameWnd() : CSkinWndObject(this) {}

CSkinFrameWnd::~CSkinFrameWnd() {}

// A frame has no OnInitDialog, so the skin is set up during WM_CREATE. If the base fails, -1 stops
// the creation of the window before the skin object is touched.
int CSkinFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    InitSkinObject();
    ClearClassBrush(m_hWnd);
    return 0;
}

// TRUE reports the background as done although nothing is drawn; the pixels come from DrawSkinView
// in OnPaint. Unlike CSkinDialog, the frame does not force a repaint here.
BOOL CSkinFrameWnd::OnEraseBkgnd(CDC* pDC) { return TRUE; }

SKIN_WND_HANDLERS(CSkinFrameWnd, CFrameWnd)

#undef SKIN_WND_HANDLERS
#undef SKIN_WND_MAP_ENTRIES

// ---------------------------------------------------------------------------
// CRgnDialog

BEGIN_MESSAGE_MAP(CRgnDialog, CDialog)
    ON_WM_LBUTTONDOWN()
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CRgnDialog::CRgnDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_bInitDialog(false), m_nXExcursion(0), m_nYExcursion(0),
      m_nTitleHeight(0) {
    // The handles are taken before the pictures are measured, and a picture that is not valid
    // counts as 0. The three sizes are read once, at construction, and nothing else here updates
    // them, so a skin set later does not change what the getters return.
    CImageHandleEX FrameLeft(&Skin().m_ImageFrameLeft);
    CImageHandleEX BottomLeft(&Skin().m_ImageBottomLeft);
    CImageHandleEX TitleLeft(&Skin().m_ImageTitleLeft);
    m_nXExcursion = FrameLeft.IsResourceValid() ? Skin().m_ImageFrameLeft.GetWidth() : 0;
    m_nYExcursion = BottomLeft.IsResourceValid() ? Skin().m_ImageBottomLeft.GetHeight() : 0;
    m_nTitleHeight = TitleLeft.IsResourceValid() ? Skin().m_ImageTitleLeft.GetHeight() : 0;
}

void CRgnTitleButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CSkinImageEX* pStrip = CurrentStrip();
    CImageHandleEX Strip(pStrip);
    if (!Strip.IsResourceValid()) {
        CSkinButton::DrawItem(lpDrawItemStruct);
        return;
    }
    // Several state bits can be set at once, so the order of the tests decides: disabled wins over
    // pressed, and pressed over hover. A disabled button under the mouse shows frame 3.
    const UINT uState = lpDrawItemStruct->itemState;
    int nFrame = 0;
    if (uState & ODS_DISABLED)
        nFrame = 3;
    else if (uState & ODS_SELECTED)
        nFrame = 2;
    else if (m_bHovering)
        nFrame = 1;
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    // The copied width is the smaller of the window and one frame. With a strip 100 wide, a frame
    // is 25 and a window of one fifth is 20, so 20 columns are drawn, and for frame 2 they start
    // at x = 50. The offset multiplies before it divides, so rounding does not add up: in a strip
    // 150 wide, frame 3 starts at 112, not at 3 * 37 = 111.
    const int nFrameWidth = pStrip->GetWidth() / 4;
    const int cx = std::min((int)rcClient.Width(), nFrameWidth);
    const int cy = std::min((int)rcClient.Height(), pStrip->GetHeight());
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    pStrip->AlphaDrawImage(pDC, 0, 0, cx, cy, pStrip->GetWidth() * nFrame / 4, 0, m_crTransparent);
}

CRgnDialog::~CRgnDialog() {}

BOOL CRgnDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // SWP_FRAMECHANGED makes the system recompute the non-client area, so the client rectangle
    // read further down is already the one without a caption. WS_SYSMENU and WS_MINIMIZEBOX are
    // not part of WS_CAPTION and can still be tested.
    ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
    ClearClassBrush(m_hWnd);

    const DWORD dwStyle = GetStyle();
    // The minimise button is created only together with the close button, so a dialog without
    // WS_SYSMENU gets neither, even if it has WS_MINIMIZEBOX.
    if (dwStyle & WS_SYSMENU) {
        tagImageLoadInfo Info;
        // The buttons start with an empty rectangle. PlaceButtons reads the width of the close
        // button and never sets a size, so SetButtonImage has to come before it.
        m_btClose.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, IDC_RGN_CLOSE);
        Skin().m_ImageButtonClose.GetLoadInfo(Info);
        m_btClose.SetButtonImage(Info.uResourceID, Info.hResourceDLL, false, false, RGB(255, 0, 255));
        if (dwStyle & WS_MINIMIZEBOX) {
            m_btMin.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, IDC_RGN_MIN);
            Skin().m_ImageButtonMin.GetLoadInfo(Info);
            m_btMin.SetButtonImage(Info.uResourceID, Info.hResourceDLL, false, false, RGB(255, 0, 255));
            m_btMin.EnableWindow(TRUE);
        }
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    PlaceButtons(rcClient.Width());
    // Until this is set, OnSize ignores size messages, which can arrive while the dialog is still
    // being created. The first placement and region are therefore made here explicitly.
    m_bInitDialog = true;
    CreateControlRgn();
    return TRUE;
}

// Without a close button there is nothing to place. Both positions use the close button's width,
// with a margin of 5 on the right: for cx = 400 and a width of 30, close goes to x = 365 and
// minimise to x = 335.
void CRgnDialog::PlaceButtons(int cx) {
    if (m_btClose.m_hWnd == nullptr) return;
    CRect rcClose;
    m_btClose.GetWindowRect(&rcClose);
    const UINT uFlags = SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOZORDER;
    // Both moves are collected and applied together. DeferWindowPos can return null on failure,
    // and that handle must not be used again, hence the test before each further step.
    HDWP hDwp = ::BeginDeferWindowPos(2);
    if (hDwp != nullptr)
        hDwp = ::DeferWindowPos(hDwp, m_btClose.m_hWnd, nullptr, cx - rcClose.Width() - 5, 4, 0, 0, uFlags);
    if (hDwp != nullptr && m_btMin.m_hWnd != nullptr)
        hDwp = ::DeferWindowPos(hDwp, m_btMin.m_hWnd, nullptr, cx - 2 * rcClose.Width() - 5, 4, 0, 0, uFlags);
    if (hDwp != nullptr) ::EndDeferWindowPos(hDwp);
}

BOOL CRgnDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_RGN_CLOSE:
        // WM_CLOSE is sent, not posted, so the dialog's close handling has finished by the time
        // this call returns.
        SendMessage(WM_CLOSE);
        return 0;
    case IDC_RGN_MIN:
        ShowWindow(SW_MINIMIZE);
        return 0;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// A press on the client area is passed on as a press on a caption, so the system moves the dialog
// although WS_CAPTION was removed. Presses on child controls go to those controls and do not start
// a drag.
void CRgnDialog::OnLButtonDown(UINT nFlags, CPoint point) {
    CDialog::OnLButtonDown(nFlags, point);
    PostCaptionDrag(m_hWnd, point);
}

void CRgnDialog::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    // The region follows every resize after initialisation, with or without
    // title buttons (a dialog sized to its picture is not cut to its template).
    if (m_bInitDialog) {
        // CreateControlRgn calls SetWindowPos with the current size. As the size does not change,
        // no new WM_SIZE follows and this handler is not entered again.
        CreateControlRgn();
        PlaceButtons(cx);
    }
}

// The base runs first so that its settings on the DC can be overridden. Static text is drawn
// without its own background, over the shared skin brush; other controls keep the brush chosen by
// the base.
HBRUSH CRgnDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    HBRUSH hBrush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (nCtlColor == CTLCOLOR_STATIC) {
        pDC->SetBkMode(TRANSPARENT);
        return (HBRUSH)Skin().m_brBackGround.GetSafeHandle();
    }
    return hBrush;
}

// OnPaint copies a complete picture over the client area, so a separate erase would only flash
// before it.
BOOL CRgnDialog::OnEraseBkgnd(CDC* pDC) {
    Invalidate(FALSE);
    UpdateWindow();
    return TRUE;
}

// The picture is composed in a memory bitmap and copied in one step, so the overlapping pieces are
// not seen being drawn. CPaintDC comes before the early returns because its constructor and
// destructor validate the window; without that, WM_PAINT would keep arriving.
void CRgnDialog::OnPaint() {
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.IsRectEmpty()) return;
    if (!m_BufferDC.CreateCompatibleDC(&dc)) return;
    if (!m_ImageBuffer.IsNull()) m_ImageBuffer.Destroy();
    if (m_ImageBuffer.Create(rcClient.Width(), rcClient.Height(), 24)) {
        HGDIOBJ hOld = ::SelectObject(m_BufferDC.m_hDC, (HBITMAP)m_ImageBuffer);
        DrawViewBack(&m_BufferDC, rcClient.Width(), rcClient.Height());
        dc.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &m_BufferDC, 0, 0, SRCCOPY);
        ::SelectObject(m_BufferDC.m_hDC, hOld);
        // The bitmap is destroyed only after the old one is back in the buffer DC. The DC is a
        // member and CreateCompatibleDC needs it unattached, so it is released at the end of each
        // paint as well.
        m_ImageBuffer.Destroy();
    }
    m_BufferDC.DeleteDC();
}

// Pieces are drawn so that later ones cover the overrun of earlier ones. The title middle is tiled
// up to cx and the right cap then covers its end; side and bottom tiles may run into the corners,
// which are painted after them. Changing the order would leave cut tiles visible.
void CRgnDialog::DrawViewBack(CDC* pDC, int cx, int cy) {
    HDC hDC = pDC->GetSafeHdc();
    if (hDC == nullptr) return;
    CSkinWndAttribute& a = Skin();
    CImageHandleEX L(&a.m_ImageTitleLeft), M(&a.m_ImageTitleMid), R(&a.m_ImageTitleRight);
    CImageHandleEX BL(&a.m_ImageBottomLeft), BR(&a.m_ImageBottomRight);
    CImageHandleEX EL(&a.m_ImageFrameLeft), EB(&a.m_ImageFrameBottom), ER(&a.m_ImageFrameRight);
    CImageHandleEX C(&a.m_ImageCenter);
    // A piece that is not loaded measures 0 and is not drawn.
    const int Lw = a.m_ImageTitleLeft.GetWidth(), Lh = a.m_ImageTitleLeft.GetHeight();
    const int Mw = a.m_ImageTitleMid.GetWidth();
    const int Rw = a.m_ImageTitleRight.GetWidth();
    const int BLw = a.m_ImageBottomLeft.GetWidth(), BLh = a.m_ImageBottomLeft.GetHeight();
    const int BRw = a.m_ImageBottomRight.GetWidth();
    const int ELw = a.m_ImageFrameLeft.GetWidth(), ELh = a.m_ImageFrameLeft.GetHeight();
    const int EBw = a.m_ImageFrameBottom.GetWidth(), EBh = a.m_ImageFrameBottom.GetHeight();
    const int ERw = a.m_ImageFrameRight.GetWidth();

    if (L.IsResourceValid()) a.m_ImageTitleLeft.BitBlt(hDC, 0, 0);
    if (M.IsResourceValid() && Mw > 0)
        for (int x = Lw; x < cx; x += Mw) a.m_ImageTitleMid.BitBlt(hDC, x, 0);
    if (R.IsResourceValid()) a.m_ImageTitleRight.BitBlt(hDC, cx - Rw, 0);
    // The height of the left frame piece is the step for both sides. The test also prevents an
    // endless loop, since a step of 0 would never reach the end; the tests of Mw and EBw do the
    // same.
    if (ELh > 0) {
        for (int y = Lh; y < cy - BLh; y += ELh) {
            if (EL.IsResourceValid()) a.m_ImageFrameLeft.BitBlt(hDC, 0, y);
            if (ER.IsResourceValid()) a.m_ImageFrameRight.BitBlt(hDC, cx - ERw, y);
        }
    }
    if (EB.IsResourceValid() && EBw > 0)
        for (int x = BLw; x < cx - BRw; x += EBw) a.m_ImageFrameBottom.BitBlt(hDC, x, cy - EBh);
    if (BL.IsResourceValid()) a.m_ImageBottomLeft.BitBlt(hDC, 0, cy - BLh);
    if (BR.IsResourceValid()) a.m_ImageBottomRight.BitBlt(hDC, cx - BRw, cy - BLh);
    // The centre is stretched over what the title and frame leave free. For 400 x 300 with side
    // pieces 4 wide, a title 30 high and a bottom piece 4 high, it fills 392 x 266 from (4, 30).
    if (C.IsResourceValid())
        a.m_ImageCenter.StretchBlt(hDC, ELw, Lh, cx - ELw - ERw, cy - Lh - EBh, 0, 0, a.m_ImageCenter.GetWidth(),
                                   a.m_ImageCenter.GetHeight(), SRCCOPY);

    CString strTitle;
    // The count of 1024 includes the terminating null, so at most 1023 characters are read.
    // ReleaseBuffer gets the real length, or 0 for an empty title or a failure, before the string
    // is used again.
    wchar_t* pszTitle = strTitle.GetBuffer(1024);
    const int nLength = ::GetWindowTextW(m_hWnd, pszTitle, 1024);
    strTitle.ReleaseBuffer(nLength > 0 ? nLength : 0);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF crOld = ::SetTextColor(hDC, RGB(255, 255, 255));
    HGDIOBJ hOldFont = ::SelectObject(hDC, CSkinResourceManager::GetDefaultFont());
    // The title is centred between the left and right caps, not across the whole window. Its
    // height is fixed at 24, whatever the height of the title pictures.
    RECT rcTitle = {Lw, 0, cx - Rw, 24};
    ::DrawTextW(hDC, strTitle, strTitle.GetLength(), &rcTitle,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    if (hOldFont != nullptr) ::SelectObject(hDC, hOldFont);
    ::SetTextColor(hDC, crOld);
    ::SetBkMode(hDC, nOldMode);
}

// Cuts the window to rounded corners at its present size, so it must run again after each resize.
bool CRgnDialog::CreateControlRgn() {
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    const int w = rcWindow.Width(), h = rcWindow.Height();
    // The region leaves out its right and bottom edges, so one is added to each side to keep the
    // last column and row of the window visible.
    HRGN hRgn = ::CreateRoundRectRgn(0, 0, w + 1, h + 1, 9, 9);
    if (hRgn == nullptr) return false;
    // After a successful call the system owns the region and it must not be deleted or used here.
    // Only on failure does it still belong to this function.
    if (::SetWindowRgn(m_hWnd, hRgn, TRUE) == 0) {
        ::DeleteObject(hRgn);
        return false;
    }
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}
