/*
 * Draws a chip button from a strip of state frames and keeps the hover state that standard buttons
 * do not report. Setup makes the window owner-drawn, after which paints arrive in DrawItem, where
 * GetStateFrame combines the system's state bits with the hover flag to choose a frame. The mouse
 * handlers change the state and repaint at once. SetButtonImage may be called before the window
 * exists, but only an existing window is resized to the frame.
 */
#include "JettonButton.h"
#include "controls/ButtonAide.h"
#include "controls/PaintHooker.h"

BEGIN_MESSAGE_MAP(CJettonButton, CButton)
    ON_WM_CREATE()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CJettonButton::CJettonButton() : m_cbKeepSize(1), m_cbHover(0) {}

CJettonButton::~CJettonButton() {}

void CJettonButton::SetupControl() {
    MakeOwnerDrawn(m_hWnd);
    CPaintHooker::Hook(m_hWnd);
}

// Reached also when the object is attached to an existing control, which sends no WM_CREATE. A
// button created through the class can pass both here and through OnCreate, so SetupControl must
// bear running twice.
void CJettonButton::PreSubclassWindow() {
    CButton::PreSubclassWindow();
    SetupControl();
}

int CJettonButton::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CButton::OnCreate(lpCreateStruct) == -1) return -1;
    SetupControl();
    return 0;
}

bool CJettonButton::SetButtonImage(HINSTANCE hInstance, const wchar_t* pszResourceName, bool bKeepSize) {
    m_cbKeepSize = bKeepSize ? 1 : 0;
    // The old strip goes before the new one loads, so after a failed load DrawItem falls back to
    // the system face.
    m_ImageButton.DestroyImage();
    const bool bLoaded = m_ImageButton.LoadImageW(hInstance, pszResourceName);
    if (m_hWnd != nullptr) {
        if (!m_cbKeepSize && bLoaded)
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, m_ImageButton.GetWidth() / JETTON_FRAME_COUNT,
                           m_ImageButton.GetHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Invalidate(FALSE);
    }
    // Invalidate only queues the paint, so that paint already sees the cleared flag. The next
    // mouse move counts as a fresh entry.
    m_cbHover = 0;
    return bLoaded;
}

// The order of the tests is the priority: a disabled button with focus shows frame 4, a pressed
// one under the mouse shows frame 1.
int CJettonButton::GetStateFrame(UINT uItemState) const {
    if (uItemState & ODS_DISABLED) return JETTON_FRAME_DISABLED;
    if (uItemState & ODS_SELECTED) return JETTON_FRAME_PRESSED;
    if (m_cbHover) return JETTON_FRAME_HOVER;
    if (uItemState & ODS_FOCUS) return JETTON_FRAME_FOCUS;
    return JETTON_FRAME_NORMAL;
}

void CJettonButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    HDC hDC = lpDrawItemStruct->hDC;
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    const UINT uState = lpDrawItemStruct->itemState;
    if (m_ImageButton.IsNull()) {
        DrawSystemFace(hDC, rcClient, (uState & ODS_SELECTED) != 0);
        return;
    }
    // A strip 250 wide gives frames of 50, so the hover frame (3) is copied from x = 150.
    const int w = m_ImageButton.GetWidth() / JETTON_FRAME_COUNT;
    const int h = m_ImageButton.GetHeight();
    m_ImageButton.DrawImage(CDC::FromHandle(hDC), 0, 0, w, h, GetStateFrame(uState) * w, 0);
}

void CJettonButton::RepaintNow() {
    Invalidate(FALSE);
    // Forces the paint now instead of when the message queue runs empty.
    UpdateWindow();
}

void CJettonButton::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_cbHover && IsWindowEnabled()) {
        m_cbHover = 1;
        TrackLeave(m_hWnd);
        RepaintNow();
    }
    CButton::OnMouseMove(nFlags, point);
}

void CJettonButton::OnMouseLeave() {
    if (!IsWindowEnabled()) return;
    m_cbHover = 0;
    RepaintNow();
}

// Claims the erase as done, so the background is not wiped before each paint, which would flicker.
BOOL CJettonButton::OnEraseBkgnd(CDC* pDC) { return TRUE; }

void CJettonButton::OnLButtonDown(UINT nFlags, CPoint point) {
    // The base handler sets the pressed state first; repainting before it would show the old
    // frame.
    CButton::OnLButtonDown(nFlags, point);
    RepaintNow();
}

void CJettonButton::OnLButtonUp(UINT nFlags, CPoint point) {
    // The base handler notifies the parent of the click before it returns, so the repaint shows
    // the state the click left, such as disabled.
    CButton::OnLButtonUp(nFlags, point);
    RepaintNow();
}

BOOL CJettonButton::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    return TRUE;
}
