// Skinned splitter: painting from the bar bitmaps, dragging with a tracking
// bar, the drop within the range, and the optional centred button.
#include "controls/SkinSplitter.h"

namespace {

// Runs a splitter bar as a small window of its own: it tiles a skin bitmap over itself, tracks a
// drag and moves itself on the drop. A press stores an inverted rectangle in m_rcDrawLine, mouse
// moves replace it, and EndDrag removes it on release or on loss of focus. The range is held in
// the parent's client coordinates while drawing uses the splitter's own, so the drag code maps
// points between the two. Only a drop that changes the bar's place moves the window and then calls
// the sink. The optional button exists exactly while m_btSplitter has a window handle.
const DWORD SPLITTER_STYLE = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | SS_NOTIFY | SS_OWNERDRAW;  // 0x0600010D

}  // namespace

BEGIN_MESSAGE_MAP(CSkinSplitter, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CSkinSplitter::CSkinSplitter(enSplitterType SplitterType, ISplitterSink* pISplitterSink)
    : m_nMaxDragPos(0),
      m_nMinDragPos(0),
      m_bEnable(true),
      m_bMouseDown(false),
      m_rcDrawLine(0, 0, 0, 0),
      m_SplitterType(SplitterType),
      m_pISplitterSink(pISplitterSink) {}

CSkinSplitter::~CSkinSplitter() {}

// Adds the styles when a window is attached, removing none. WS_CLIPCHILDREN keeps the bar's own
// painting off the centred button.
void CSkinSplitter::PreSubclassWindow() {
    CWnd::PreSubclassWindow();
    ModifyStyle(0, SPLITTER_STYLE);
}

// Both ends are positions of the bar's centre in the parent's client coordinates. They are stored
// as given, without ordering them, and the bar stays where it is until the next drop.
void CSkinSplitter::SetSplitterRange(int nMinDragPos, int nMaxDragPos) {
    m_nMinDragPos = nMinDragPos;
    m_nMaxDragPos = nMaxDragPos;
}

void CSkinSplitter::GetSplitterRange(int& nMinDragPos, int& nMaxDragPos) const {
    nMinDragPos = m_nMinDragPos;
    nMaxDragPos = m_nMaxDragPos;
}

// The button is created once, hidden and with an empty rectangle; a later call keeps that window
// and only changes its image. Centring comes after the image because it uses the button's size at
// that moment.
bool CSkinSplitter::ShowSplitterButton(UINT uBitmapID, HINSTANCE hInstance) {
    if (m_btSplitter.m_hWnd == nullptr &&
        !m_btSplitter.Create(L"", WS_CHILD, CRect(0, 0, 0, 0), this, IDC_SPLITTER_BUTTON))
        return false;
    m_btSplitter.SetButtonImage(uBitmapID, hInstance, false, false, RGB(255, 0, 255));
    CentreButton();
    m_btSplitter.ShowWindow(SW_SHOW);
    return true;
}

// Destroys the button rather than hiding it, so a later ShowSplitterButton creates it anew.
// Without a button this also returns true.
bool CSkinSplitter::HideSplitterButton() {
    if (m_btSplitter.m_hWnd != nullptr) m_btSplitter.DestroyWindow();
    return true;
}

CSize CSkinSplitter::GetButtonSize() {
    if (m_btSplitter.m_hWnd == nullptr) return CSize(0, 0);
    CRect rc;
    m_btSplitter.GetWindowRect(&rc);
    return CSize(rc.Width(), rc.Height());
}

// Moves the button without resizing it: a client area of 8 by 200 and a button of 8 by 50 give the
// position (0, 75).
void CSkinSplitter::CentreButton() {
    if (m_btSplitter.m_hWnd == nullptr) return;
    CRect rcClient, rcButton;
    GetClientRect(&rcClient);
    m_btSplitter.GetWindowRect(&rcButton);
    m_btSplitter.SetWindowPos(nullptr, (rcClient.Width() - rcButton.Width()) / 2,
                              (rcClient.Height() - rcButton.Height()) / 2, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CSkinSplitter::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The test for a nonzero lParam matters while no button exists: m_hWnd is then null and would
    // equal the null lParam of a menu command that happens to have id 100.
    if (LOWORD(wParam) == IDC_SPLITTER_BUTTON && (HWND)lParam == m_btSplitter.m_hWnd && lParam != 0) {
        // The sink's result is not used; the command counts as handled even with no sink set.
        if (m_pISplitterSink != nullptr) m_pISplitterSink->OnSplitterButton(this, &m_btSplitter);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

// Moves rcBase along one axis only and keeps its size. A vertical bar from 100 to 106 with nPos
// 200 has nHalf 3 and becomes 197 to 203. rcBase and nPos must be in the same coordinates: the
// tracking passes client values, the drop passes parent values.
CRect CSkinSplitter::BarAt(const CRect& rcBase, int nPos) const {
    CRect rc = rcBase;
    if (m_SplitterType == VerSpliter) {
        const int nHalf = rc.Width() / 2;
        rc.OffsetRect(nPos - nHalf - rc.left, 0);
    } else {
        const int nHalf = rc.Height() / 2;
        rc.OffsetRect(0, nPos - nHalf - rc.top);
    }
    return rc;
}

// Both ends of the range are allowed positions and leave bClamped false. With a range of 50 to
// 200, 250 gives 200 and true, while 200 gives 200 and false. The initial range of 0 to 0 turns
// every position into 0.
int CSkinSplitter::Clamp(int nPos, bool& bClamped) const {
    bClamped = true;
    if (nPos > m_nMaxDragPos) return m_nMaxDragPos;
    if (nPos < m_nMinDragPos) return m_nMinDragPos;
    bClamped = false;
    return nPos;
}

// PATINVERT combines the brush with the pixels by exclusive or, so a second call with the same
// rectangle brings the old pixels back. Each drawn bar must therefore be inverted exactly once
// more to remove it. An empty rectangle draws nothing.
void CSkinSplitter::InvertBar(const CRect& rcBar) {
    if (rcBar.IsRectEmpty()) return;
    CClientDC dc(this);
    CBrush* pOld = dc.SelectObject(CDC::GetHalftoneBrush());
    dc.PatBlt(rcBar.left, rcBar.top, rcBar.Width(), rcBar.Height(), PATINVERT);
    dc.SelectObject(pOld);
}

void CSkinSplitter::OnPaint() {
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    CSkinImageEX& image = m_SplitterType == VerSpliter ? m_SkinAttribute.m_ImageVertBar : m_SkinAttribute.m_ImageHorzBar;
    CImageHandleEX handle(&image);
    const int cx = handle.IsResourceValid() ? image.GetWidth() : 0;
    const int cy = handle.IsResourceValid() ? image.GetHeight() : 0;
    // Besides handling a missing bitmap, this return keeps zero out of the step of the tiling
    // loops below, which would then never end.
    if (cx <= 0 || cy <= 0) {
        dc.FillSolidRect(&rcClient, RGB(0xC0, 0xC0, 0xC0));
        dc.Draw3dRect(&rcClient, RGB(0x7D, 0x7D, 0x7D), RGB(0x7D, 0x7D, 0x7D));
        return;
    }
    if (m_SplitterType == VerSpliter) {
        // The bitmap is stretched across the bar and repeated along it. A bar 40 high with a
        // bitmap 16 high is drawn at 0, 16 and 32, the last tile being cut off by the window's
        // edge.
        for (int y = 0; y < rcClient.Height(); y += cy)
            image.StretchBlt(dc.m_hDC, 0, y, rcClient.Width(), cy, 0, 0, cx, cy);
    } else {
        for (int x = 0; x < rcClient.Width(); x += cx)
            image.StretchBlt(dc.m_hDC, x, 0, cx, rcClient.Height(), 0, 0, cx, cy);
    }
}

BOOL CSkinSplitter::OnEraseBkgnd(CDC* pDC) {
    // Paints the bar at once instead of clearing the background first; FALSE asks for no further
    // erase, and the TRUE returned below reports the background as done.
    Invalidate(FALSE);
    UpdateWindow();
    return TRUE;
}

void CSkinSplitter::OnSize(UINT nType, int cx, int cy) {
    Default();
    if (m_btSplitter.m_hWnd != nullptr) {
        CentreButton();
        m_btSplitter.ShowWindow(SW_SHOW);
    }
}

BOOL CSkinSplitter::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // A disabled splitter and the area over the button keep the default cursor, as neither starts
    // a drag.
    if (!m_bEnable || (m_btSplitter.m_hWnd != nullptr && pWnd != nullptr && pWnd->m_hWnd == m_btSplitter.m_hWnd))
        return (BOOL)Default();
    ::SetCursor(::LoadCursorW(nullptr, m_SplitterType == VerSpliter ? IDC_SIZEWE : IDC_SIZENS));
    return TRUE;
}

void CSkinSplitter::OnLButtonDown(UINT nFlags, CPoint point) {
    if (m_bEnable) {
        // Taking the focus lets OnKillFocus end the drag when another window gets it. The capture
        // keeps mouse moves and the release coming here when the pointer leaves the narrow bar.
        SetFocus();
        SetCapture();
        m_bMouseDown = true;
        CRect rcClient;
        GetClientRect(&rcClient);
        m_rcDrawLine = BarAt(rcClient, m_SplitterType == VerSpliter ? point.x : point.y);
        InvertBar(m_rcDrawLine);
    }
    Default();
}

void CSkinSplitter::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_bMouseDown) {
        CPoint pt = point;
        // The range applies to parent coordinates, so the point goes there to be clamped and comes
        // back for drawing. nMoving is a reference into pt, so assigning the clamped value changes
        // pt itself.
        MapWindowPoints(GetParent(), &pt, 1);
        LONG& nMoving = m_SplitterType == VerSpliter ? pt.x : pt.y;
        bool bClamped = false;
        nMoving = Clamp((int)nMoving, bClamped);
        ::SetCursor(::LoadCursorW(nullptr, bClamped ? IDC_NO : (m_SplitterType == VerSpliter ? IDC_SIZEWE : IDC_SIZENS)));
        ::MapWindowPoints(::GetParent(m_hWnd), m_hWnd, &pt, 1);
        CRect rcClient;
        GetClientRect(&rcClient);
        CRect rcBar = BarAt(rcClient, m_SplitterType == VerSpliter ? pt.x : pt.y);
        // Redraws only on a real change. The old bar is inverted away before the new one is drawn
        // and stored, so m_rcDrawLine matches what was inverted last.
        if (rcBar != m_rcDrawLine) {
            InvertBar(m_rcDrawLine);
            InvertBar(rcBar);
            m_rcDrawLine = rcBar;
        }
    }
    Default();
}

void CSkinSplitter::EndDrag() {
    // Releases the capture only if this window still holds it, so that another window's capture is
    // left alone.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_bMouseDown = false;
    InvertBar(m_rcDrawLine);
    m_rcDrawLine.SetRectEmpty();
}

void CSkinSplitter::OnLButtonUp(UINT nFlags, CPoint point) {
    if (m_bMouseDown) {
        // The drag ends before the window moves because m_rcDrawLine is in client coordinates;
        // after the move the same rectangle would lie over other pixels.
        EndDrag();
        CWnd* pParent = GetParent();
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        if (pParent != nullptr) pParent->ScreenToClient(&rcWindow);
        CPoint pt = point;
        MapWindowPoints(pParent, &pt, 1);
        LONG& nMoving = m_SplitterType == VerSpliter ? pt.x : pt.y;
        bool bClamped = false;
        nMoving = Clamp((int)nMoving, bClamped);
        CRect rcNew = BarAt(rcWindow, nMoving);
        // Reached with both rectangles in parent coordinates. An unchanged place means no move and
        // no sink call; otherwise the sink runs after the move and can read the new position from
        // the window.
        if (rcNew != rcWindow) {
            Invalidate(FALSE);
            MoveWindow(&rcNew, TRUE);
            if (m_pISplitterSink != nullptr)
                m_pISplitterSink->OnSplitterEvent(this, (UINT)::GetWindowLongW(m_hWnd, GWL_ID), pt.x, pt.y);
        }
    }
    Default();
}

void CSkinSplitter::OnKillFocus(CWnd* pNewWnd) {
    Default();
    // Losing the focus cancels the drag: the bar stays where it was, the sink is not called, and
    // the later button release finds m_bMouseDown false.
    if (m_bMouseDown) EndDrag();
}
