// The picker's grid: the built-in faces in cells of 55 pixels, scrolled by
// a skin scroll bar, the wheel and the keyboard.
#include "components/avatarview/AvatarViewImpl.h"
#include "components/avatarview/res/resource.h"
#include <algorithm>

namespace {
const COLORREF GRID_BACK = RGB(189, 204, 219);
// A face of 48 pixels with 2 on either side. In a cell of 55 this leaves a gap of 3 to the next
// frame.
const int FRAME_SIDE = 52;
}  // namespace

BEGIN_MESSAGE_MAP(CFaceListView, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_SETCURSOR()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CFaceListView::CFaceListView()
    : m_cbItemCount(0),
      m_cbSelectIndex(NO_FACE),
      m_cbCustomFace(0),
      m_dwUserID(0),
      m_nPageHeight(0),
      m_nRows(0),
      m_nColumns(0),
      m_nScrollPos(0),
      m_nLeftMargin(4),
      m_nMaxScroll(0),
      m_nScrollBarWidth(5) {
    HINSTANCE hModule = GetAvatarModule();
    if (hModule != nullptr) {
        m_CellFrame.LoadImageW(hModule, L"FACE_FRAME");
        m_SelectFrame.LoadImageW(hModule, L"SEL_FACE_FRAME");
    }
}

CFaceListView::~CFaceListView() {
    // The window is destroyed here, while the scroll bar and image members still exist.
    if (m_hWnd != nullptr) DestroyWindow();
}

BOOL CFaceListView::CreateGrid(CWnd* pParent, UINT nID) {
    LPCTSTR pszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
    return CreateEx(0, pszClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 3, 4, 278, 107, pParent->GetSafeHwnd(),
                    (HMENU)(UINT_PTR)nID);
}

void CFaceListView::SetFaceInfo(BYTE cbCustomFace, DWORD dwUserID) {
    m_cbCustomFace = cbCustomFace;
    m_dwUserID = dwUserID;
}

void CFaceListView::SetItemCount(BYTE cbItemCount) {
    m_cbItemCount = cbItemCount;
    // A selection past the new end is dropped, so that no later redraw refers to a cell that is
    // gone.
    if (m_cbSelectIndex != NO_FACE && m_cbSelectIndex >= m_cbItemCount) m_cbSelectIndex = NO_FACE;
    RectifyLayout();
    if (m_hWnd != nullptr) Invalidate(FALSE);
}

int CFaceListView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    ::SetWindowPos(m_hWnd, nullptr, 3, 4, 278, 107, SWP_NOZORDER | SWP_NOACTIVATE);
    // The grid's own scroll bars stay hidden: the skin bar beside it scrolls it.
    m_SkinScrollBar.CreateNoSize(0x56010001, GetParent(), 100, true, false, 0xEFE9E3);
    m_SkinScrollBar.SetScrollSink(this);
    m_SkinScrollBar.SetScrollFillColor(GRID_BACK);
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Replaces the starting value of 5 with the bar's real width, which OnSize uses to place it.
    m_nScrollBarWidth = m_SkinScrollBar.GetScrollWidth();
    return 0;
}

void CFaceListView::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // Size messages can come while the bar does not exist yet. The bar is a child of the grid's
    // parent, so the grid's rectangle is converted to the parent's coordinates first.
    if (m_SkinScrollBar.GetSafeHwnd() != nullptr && GetParent() != nullptr) {
        CRect rcGrid;
        GetWindowRect(&rcGrid);
        GetParent()->ScreenToClient(&rcGrid);
        m_SkinScrollBar.RectifyPos(rcGrid.right, rcGrid.top, m_nScrollBarWidth, rcGrid.Height());
    }
    RectifyLayout();
}

void CFaceListView::RectifyLayout() {
    if (m_hWnd == nullptr) return;
    CRect rcClient;
    GetClientRect(&rcClient);
    const int w = rcClient.Width(), h = rcClient.Height();
    if (w <= 0 || h <= 0) return;
    // At least one column even in a very narrow window, because CellCorner divides by this number.
    m_nColumns = std::max(1, w / CELL);
    // Rounds up so that a partly filled last row counts: 20 faces in 5 columns give 24 / 5 = 4,
    // and 21 give 5.
    m_nRows = (m_cbItemCount + m_nColumns - 1) / m_nColumns;
    m_nPageHeight = h;
    m_nMaxScroll = CELL * m_nRows;
    // Half of what the columns leave over: at a width of 278, 278 - 275 = 3 gives a margin of 1.
    m_nLeftMargin = std::max(0, (w - CELL * m_nColumns) / 2);
    // Pulls the position back after the grid grew or lost items. Taking the maximum with 0 last
    // matters when the rows are shorter than the page: 55 - 107 is negative and becomes 0.
    m_nScrollPos = std::max(0, std::min(m_nScrollPos, m_nMaxScroll - m_nPageHeight));
    if (m_SkinScrollBar.GetSafeHwnd() != nullptr) {
        m_SkinScrollBar.SetScrollRange(0, std::max(0, m_nMaxScroll - h), FALSE);
        m_SkinScrollBar.SetScrollPos(m_nScrollPos, TRUE);
    }
}

CPoint CFaceListView::CellCorner(int nIndex) const {
    // Client coordinates, negative for rows scrolled off the top. Index 7 with 5 columns, margin 1
    // and position 10 gives x = 1 + 2 * 55 = 111 and y = 55 - 10 = 45. Needs a layout with at
    // least one column.
    return CPoint(m_nLeftMargin + (nIndex % m_nColumns) * CELL, (nIndex / m_nColumns) * CELL - m_nScrollPos);
}

BYTE CFaceListView::HitTest(CPoint point) const {
    // Points left of or above the cells are refused before dividing: integer division rounds
    // toward zero and would put them into column or row 0.
    if (m_nColumns <= 0 || point.y + m_nScrollPos < 0 || point.x < m_nLeftMargin) return NO_FACE;
    const int nColumn = (point.x - m_nLeftMargin) / CELL;
    if (nColumn >= m_nColumns) return NO_FACE;
    const int nRow = (point.y + m_nScrollPos) / CELL;
    const int nIndex = nRow * m_nColumns + nColumn;
    // The row test alone is not enough, since the last row may have empty places. The gaps between
    // frames count as part of the cell before them.
    if (nRow < m_nRows && nIndex < m_cbItemCount) return (BYTE)nIndex;
    return NO_FACE;
}

void CFaceListView::DrawCell(CDC* pDC, int nIndex) {
    const CPoint corner = CellCorner(nIndex);
    // Filling first wipes an old selection frame, which lets OnLButtonDown redraw a single cell.
    pDC->FillSolidRect(corner.x, corner.y, FRAME_SIDE, FRAME_SIDE, GRID_BACK);
    if (!m_CellFrame.IsNull()) m_CellFrame.DrawImage(pDC, corner.x, corner.y);
    // User and version are 0, so the built-in face is drawn. The cell frame is already there,
    // hence no frame from the view.
    m_AvatarView.DrawUserFace(pDC, corner.x + 2, corner.y + 2, (BYTE)nIndex, 0, 0, false, false);
    if (nIndex == m_cbSelectIndex && !m_SelectFrame.IsNull()) m_SelectFrame.DrawImage(pDC, corner.x + 1, corner.y + 1);
}

// OnPaint fills the background itself; erasing here as well would make the grid flicker.
BOOL CFaceListView::OnEraseBkgnd(CDC*) { return TRUE; }

void CFaceListView::OnPaint() {
    CPaintDC dc(this);
    CRect rcPaint(dc.m_ps.rcPaint);
    dc.FillSolidRect(&rcPaint, GRID_BACK);
    // No layout has been made yet, and CellCorner would divide by zero.
    if (m_nColumns <= 0) return;
    for (int i = 0; i < m_cbItemCount; i++) {
        const CPoint corner = CellCorner(i);
        CRect rcCell(corner.x, corner.y, corner.x + FRAME_SIDE, corner.y + FRAME_SIDE);
        CRect rcMeet;
        // Skips cells outside the area to repaint, which keeps scrolling by a few pixels cheap.
        if (rcMeet.IntersectRect(&rcCell, &rcPaint)) DrawCell(&dc, i);
    }
}

void CFaceListView::OnLButtonDown(UINT nFlags, CPoint point) {
    SetFocus();
    const BYTE cbIndex = HitTest(point);
    // A click on the current face changes nothing, unless a custom face is set: then picking the
    // same built-in face is a real choice. A click beside the cells clears the selection.
    if (cbIndex == m_cbSelectIndex && m_cbCustomFace == 0) return;
    const BYTE cbOld = m_cbSelectIndex;
    m_cbSelectIndex = cbIndex;
    {
        CClientDC dc(this);
        // Repaints just the two cells concerned. The old one comes out without its frame because
        // m_cbSelectIndex has already changed.
        if (cbOld != NO_FACE && cbOld < m_cbItemCount) DrawCell(&dc, cbOld);
        if (cbIndex != NO_FACE) DrawCell(&dc, cbIndex);
    }
    // Posted rather than sent, so this handler finishes before the parent reacts. Clearing the
    // selection is not reported.
    if (cbIndex != NO_FACE && GetParent() != nullptr)
        GetParent()->PostMessage(WM_FACE_LIST_HIT, cbIndex, cbIndex);
}

void CFaceListView::ScrollTo(int nPosition) {
    // Callers may pass positions beyond either end. When the content is shorter than the page, the
    // result is 0.
    nPosition = std::max(0, std::min(nPosition, m_nMaxScroll - m_nPageHeight));
    if (nPosition == m_nScrollPos) return;
    const int nOld = m_nScrollPos;
    // Set before the repaint below, because OnPaint places the cells by it. Going from 0 to 10
    // shifts the picture by -10, that is, upward.
    m_nScrollPos = nPosition;
    ::ScrollWindow(m_hWnd, 0, nOld - nPosition, nullptr, nullptr);
    if (m_SkinScrollBar.GetSafeHwnd() != nullptr) m_SkinScrollBar.SetScrollPos(nPosition, TRUE);
    // Paints the uncovered strip at once, so that quick scrolling leaves no blank bands.
    UpdateWindow();
}

void CFaceListView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    int nPosition = m_nScrollPos;
    switch (nSBCode) {
    case SB_LINEUP: nPosition -= LINE_STEP; break;
    case SB_LINEDOWN: nPosition += LINE_STEP; break;
    case SB_PAGEUP: nPosition -= m_nPageHeight; break;
    case SB_PAGEDOWN: nPosition += m_nPageHeight; break;
    case SB_TOP: nPosition = 0; break;
    // The full height lies past the last valid position; ScrollTo brings it back.
    case SB_BOTTOM: nPosition = m_nMaxScroll; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: nPosition = (int)nPos; break;
    default: return;
    }
    SetFocus();
    ScrollTo(nPosition);
}

BOOL CFaceListView::OnMouseWheel(UINT, short zDelta, CPoint) {
    // One wheel notch is 120, so it moves 60 pixels. Turning the wheel forward is positive and
    // scrolls up.
    ScrollTo(m_nScrollPos - zDelta / 2);
    return TRUE;
}

void CFaceListView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    UINT nCode;
    switch (nChar) {
    case VK_SPACE:
    case VK_NEXT: nCode = SB_PAGEDOWN; break;
    case VK_PRIOR: nCode = SB_PAGEUP; break;
    case VK_HOME: nCode = SB_TOP; break;
    case VK_END: nCode = SB_BOTTOM; break;
    case VK_UP: nCode = SB_LINEUP; break;
    case VK_DOWN: nCode = SB_LINEDOWN; break;
    default: CWnd::OnKeyDown(nChar, nRepCnt, nFlags); return;
    }
    // Keys are turned into scroll messages, so they share the steps and limits of OnVScroll.
    SendMessage(WM_VSCROLL, MAKEWPARAM(nCode, m_nScrollPos), 0);
}

// Without this a dialog would take the arrow keys to move the focus, and they would not reach
// OnKeyDown.
UINT CFaceListView::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

BOOL CFaceListView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // The special cursor appears while a face is selected. If it cannot be loaded, the default
    // handling sets the cursor.
    if (m_cbSelectIndex != NO_FACE) {
        HCURSOR hCursor = ::LoadCursorW(GetAvatarModule(), MAKEINTRESOURCEW(IDC_FACE_SELECT));
        if (hCursor != nullptr) {
            ::SetCursor(hCursor);
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}
