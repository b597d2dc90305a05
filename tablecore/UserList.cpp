// The game's transparent and skinned user lists.
#include "UserList.h"

#include "GlobalOption.h"
#include "IClientKernel.h"
#include "controls/SkinImage.h"

// One pointer per list class, shared by its lists. The core is given its address, and each
// constructor sets it back to null, so it has to be filled in after construction.
IClientKernel* CTransUserList::m_pIClientKernel = nullptr;
IClientKernel* CUserListView::m_pIClientKernel = nullptr;

namespace {

// One per class: the status strip, the image list that fixes the row
// height, the re-sort clock.
struct tagListClassData {
    CPngImage StatusStrip;
    CImageList StatusImage;
    CUserListResortClock Clock;
};
tagListClassData g_TransClass, g_ViewClass;

// Finds the module from the address of this very function, so the answer is the module that holds
// this code, not the host program. The reference count is left unchanged, so no FreeLibrary is
// due.
HINSTANCE TableCoreModule() {
    HMODULE hModule = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&TableCoreModule), &hModule);
    return hModule;
}

// Steps 1 to 5 of both lists' start.
void InitList(CListCtrl& List, CUserListCore& Core, tagListClassData& Class) {
    List.ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    // Strip and image list are shared by the class: the first list to start fills them, later ones
    // find them ready. The image list holds no pictures; its 16-pixel height alone gives the rows
    // their least height.
    if (Class.StatusStrip.IsNull()) Class.StatusStrip.LoadImageW(TableCoreModule(), L"USER_STATUS");
    if (Class.StatusImage.GetSafeHandle() == nullptr) Class.StatusImage.Create(32, 16, ILC_COLOR32, 0, 0);
    List.SetImageList(&Class.StatusImage, LVSIL_SMALL);
    List.SetTextColor(USER_LIST_TEXT_COLOR);
    List.SetBkColor(USER_LIST_BACK_COLOR);
    List.SetTextBkColor(USER_LIST_BACK_COLOR);
    const wchar_t* pszLine = ::GetCommandLineW();
    if (pszLine != nullptr && pszLine[0] != 0) ReadUserListCommandLine(pszLine, g_GlobalOption);
    Core.InsertColumns();
    Core.LoadRankManager();
}

// The bar commands, the wheel, sizes and header drags of both lists; true
// when the message is answered here.
bool RouteListMessage(CListCtrl& List, CUserListCore& Core, UINT message, WPARAM wParam, LRESULT& lResult) {
    switch (message) {
    case WM_VSCROLL:
    case WM_HSCROLL:
        Core.Scroll(message == WM_VSCROLL, LOWORD(wParam));
        lResult = 0;
        return true;
    case WM_MOUSEWHEEL:
        // The wheel delta is signed. Without the cast, one notch of -120 would arrive as 65416 and
        // scroll the wrong way.
        Core.Wheel((short)HIWORD(wParam));
        lResult = 0;
        return true;
    case WM_NCCALCSIZE: {
        // The list keeps no bars of its own: the skin bars stand there.
        LONG lStyle = ::GetWindowLongW(List.GetSafeHwnd(), GWL_STYLE);
        // Done before the base class works out the client area, so no room is set aside for system
        // bars. The caller gets false and lets the base handle the message as usual.
        if ((lStyle & (WS_HSCROLL | WS_VSCROLL)) != 0)
            ::SetWindowLongW(List.GetSafeHwnd(), GWL_STYLE, lStyle & ~(WS_HSCROLL | WS_VSCROLL));
        return false;
    }
    default: return false;
    }
}

// A row that is only selected counts here as well, so it takes the focus colours; the dotted
// rectangle in DrawUserRow is drawn for ODS_FOCUS alone.
bool IsFocusedRow(LPDRAWITEMSTRUCT lpDraw) { return (lpDraw->itemState & (ODS_FOCUS | ODS_SELECTED)) != 0; }

// COLORREF holds blue, green, red from high byte to low: 0x0000FF is red, 0xFF0000 is blue and
// 0x006BCE is an orange of red 206, green 107. Other orders keep the colour passed in.
COLORREF MemberColor(const tagUserData* p, COLORREF crDefault) {
    switch (p->cbMemberOrder) {
    case 1: return 0x0000FF;
    case 2: return 0xFF0000;
    case 3: return 0x006BCE;
    default: return crDefault;
    }
}

// One row: per column the cell, column 0 with the rank and status icons.
template <class TDrawText>
void DrawUserRow(CListCtrl& List, CUserListCore& Core, tagListClassData& Class, LPDRAWITEMSTRUCT lpDraw,
                 COLORREF crDefault, COLORREF crFocusText, bool bFill, COLORREF crFocusBack, TDrawText DrawText) {
    // The item data of a row is its user record. A row without one is left unpainted.
    const tagUserData* p = reinterpret_cast<const tagUserData*>(lpDraw->itemData);
    if (p == nullptr) return;
    CDC* pDC = CDC::FromHandle(lpDraw->hDC);
    int nRow = (int)lpDraw->itemID;
    bool bFocus = IsFocusedRow(lpDraw);
    pDC->SetBkMode(TRANSPARENT);
    tagUserListContext Context = Core.GetContext();
    for (int i = 0; i < Core.GetColumnCount(); i++) {
        CRect rcCell;
        if (!List.GetSubItemRect(nRow, i, LVIR_LABEL, rcCell)) continue;
        // Two corrections for column 0. Its label rectangle leaves out the icon area, so the left
        // edge comes from the bounds. The bounds of subitem 0 span the whole row, so the right
        // edge comes from the column width.
        if (i == 0) {
            CRect rcBounds;
            List.GetSubItemRect(nRow, 0, LVIR_BOUNDS, rcBounds);
            rcCell.left = rcBounds.left;
            rcCell.right = rcBounds.left + List.GetColumnWidth(0);
        }
        // Only CUserListView asks for the fill, which also wipes the old text. CTransUserList
        // draws over whatever background is already there.
        if (bFill) pDC->FillSolidRect(&rcCell, bFocus ? crFocusBack : List.GetBkColor());
        WORD wKind = Core.GetColumnKind(i);
        COLORREF crText = bFocus ? crFocusText : crDefault;
        // Column kind 1 takes the member colour wherever it stands, kind 3 only in column 0. A
        // member colour wins over the focus colour; without one, the focus or default colour
        // passes through.
        if ((i == 0 && wKind == 3) || wKind == 1) crText = MemberColor(p, crText);
        CRect rcText = rcCell;
        if (i == 0) {
            // Icons are 16-pixel cells picked from the strip by index. With the cell at 0 and rank
            // 3, the rank is cut from strip position 48 and drawn at -2, with the status at 14.
            // Without a rank the status moves to 6, nearer the middle. Text starts 32 pixels in
            // either way, so names line up.
            int nRank = GetUserListRankIcon(p, Context.bHideUserInfo);
            int nStatus = GetUserListStatusIcon(p, Context.wGameGenre);
            int x = rcCell.left - 2;
            if (!Class.StatusStrip.IsNull()) {
                if (nRank != 0) Class.StatusStrip.DrawImage(pDC, x, rcCell.top, 16, 16, nRank * 16, 0);
                Class.StatusStrip.DrawImage(pDC, x + (nRank != 0 ? 16 : 8), rcCell.top, 16, 16, nStatus * 16, 0);
            }
            rcText.left += 32;
        }
        DrawText(pDC, Core.GetDisplayText(p, (WORD)i), crText, rcText);
    }
    if ((lpDraw->itemState & ODS_FOCUS) != 0) {
        CRect rcFocus = lpDraw->rcItem;
        // Without full-row select only the label of column 0 is framed. The right edge is then cut
        // to the client area, as the columns together can be wider than the window.
        if ((List.GetExtendedStyle() & LVS_EX_FULLROWSELECT) == 0) List.GetSubItemRect(nRow, 0, LVIR_LABEL, rcFocus);
        CRect rcClient;
        List.GetClientRect(&rcClient);
        if (rcFocus.right > rcClient.right) rcFocus.right = rcClient.right;
        pDC->DrawFocusRect(&rcFocus);
    }
}

}  // namespace

// ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTransUserList, CTransListCtrl)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CTransUserList::CTransUserList() : m_Core(this, false, false), m_crTextFrame(0), m_bSkinSet(false) {
    m_pIClientKernel = nullptr;
    m_Core.SetBars(&m_HScrollBar, &m_VScrollBar);
    m_Core.SetKernelSlot(&m_pIClientKernel);
}

CTransUserList::~CTransUserList() {}

BOOL CTransUserList::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // Owner drawing is forced whatever style the caller passes, since rows are painted through
    // DrawItem.
    if (!CTransListCtrl::Create(dwStyle | LVS_OWNERDRAWFIXED, rect, pParentWnd, nID)) return FALSE;
    SetUpBars();
    return TRUE;
}

BOOL CTransUserList::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    if (!CTransListCtrl::CreateEx(dwExStyle, dwStyle | LVS_OWNERDRAWFIXED, rect, pParentWnd, nID)) return FALSE;
    SetUpBars();
    return TRUE;
}

// The bars need their pictures first: made here once SetSkinAttribute gave them.
void CTransUserList::SetUpBars() {
    // Called from both Create paths and from SetSkinAttribute, so it has to stand repeated calls:
    // a bar is created only while it has no window, and one that could not be made is tried again
    // next time.
    if (GetSafeHwnd() == nullptr) return;
    ModifyStyle(0, LVS_OWNERDRAWFIXED);
    SetHeaderCtrlSink(this);
    HideFlatScrollBars(GetSafeHwnd());
    // Shown as the list is (its parent may not show yet).
    DWORD dwShow = (GetStyle() & WS_VISIBLE) != 0 ? WS_VISIBLE : 0;
    if (m_HScrollBar.GetSafeHwnd() == nullptr &&
        m_HScrollBar.CreateNoSize(WS_CHILD | dwShow, this, TRANS_LIST_HSCROLL_ID, false, USER_LIST_BACK_COLOR))
        m_HScrollBar.SetScrollSink(this);
    if (m_VScrollBar.GetSafeHwnd() == nullptr &&
        m_VScrollBar.CreateNoSize(WS_CHILD | SBS_VERT | dwShow, this, TRANS_LIST_VSCROLL_ID, false, USER_LIST_BACK_COLOR))
        m_VScrollBar.SetScrollSink(this);
    for (CWnd* pBar : {(CWnd*)&m_HScrollBar, (CWnd*)&m_VScrollBar})
        if (pBar->GetSafeHwnd() != nullptr)
            pBar->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The frame-changed flag makes Windows send WM_NCCALCSIZE, where RouteListMessage strips the
    // system bar styles.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    PlaceBars();
}

bool CTransUserList::InitUserListView() {
    if (GetSafeHwnd() == nullptr) return false;
    // InitList inserts the columns, which can change the header height and both scroll ranges, so
    // the bars are placed after it.
    InitList(*this, m_Core, g_TransClass);
    PlaceBars();
    return true;
}

// Works before or after the window exists. Without a window SetUpBars returns at once and Create
// calls it later; with one, the bars are made here, after their attributes are in. m_bSkinSet also
// lets DrawItem start painting.
void CTransUserList::SetSkinAttribute(tagUserListAttr& Attr) {
    m_crTextFrame = Attr.crTextFrame;
    GetHeadCtrl().SetSkinAttribute(Attr.HeaderAttr);
    m_VScrollBar.SetSkinAttribute(Attr.VScrollAttr);
    m_HScrollBar.SetSkinAttribute(Attr.HScrollAttr);
    m_bSkinSet = true;
    SetUpBars();
    if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

// Both bars lie inside the client area, and the vertical one owns the bottom right corner.
// Example: a 200 by 300 client, bars 16 thick and a header of 20 put the horizontal bar at (0,
// 284), 184 wide, and the vertical one at (184, 20), 280 high. A bar without a window counts as 0.
// The ranges come last because they follow from the new layout.
void CTransUserList::PlaceBars() {
    if (GetSafeHwnd() == nullptr) return;
    CRect rcClient;
    GetClientRect(&rcClient);
    int nBarWidth = m_VScrollBar.GetSafeHwnd() != nullptr ? m_VScrollBar.GetScrollWidth() : 0;
    int nBarHeight = m_HScrollBar.GetSafeHwnd() != nullptr ? m_HScrollBar.GetScrollHeight() : 0;
    int nHeader = m_Core.HeaderHeight();
    m_Core.SetBarHeight(nBarHeight);
    if (m_HScrollBar.GetSafeHwnd() != nullptr)
        m_HScrollBar.RectifyPos(0, rcClient.Height() - nBarHeight, rcClient.Width() - nBarWidth, nBarHeight);
    if (m_VScrollBar.GetSafeHwnd() != nullptr)
        m_VScrollBar.RectifyPos(rcClient.Width() - nBarWidth, nHeader, nBarWidth, rcClient.Height() - nHeader);
    m_Core.ComputeHorzRange();
    m_Core.ComputeVertRange();
}

// A null record gives 0, the same number as the first picture of the strip, so callers cannot tell
// the two apart by the result.
int CTransUserList::GetStatusStation(tagUserData* pUserData) {
    return pUserData != nullptr ? GetUserListStatusIcon(pUserData, g_GlobalOption.m_wGameGenre) : 0;
}

int CTransUserList::GetRightStation(tagUserData* pUserData) {
    return pUserData != nullptr ? GetUserListRankIcon(pUserData, g_GlobalOption.m_cbHideUserInfo != 0) : 0;
}

bool CTransUserList::InsertUserItem(tagUserData* pUserData) { return m_Core.Insert(pUserData); }
bool CTransUserList::UpdateUserItem(tagUserData* pUserData) {
    // The clock belongs to the class, so all lists of this kind share one re-sort timing. A
    // re-sort is always asked for here, while CUserListView leaves that to its caller.
    return m_Core.Update(pUserData, true, g_TransClass.Clock);
}
bool CTransUserList::DeleteUserItem(tagUserData* pUserData) { return m_Core.Delete(pUserData); }

void CTransUserList::DrawTextString(CDC* pDC, const wchar_t* pszText, COLORREF crText, COLORREF crFrame, CRect rect,
                                    UINT uFormat) {
    CTransHeaderCtrl::DrawTextString(pDC, pszText, crText, crFrame, rect, uFormat);
}

void CTransUserList::DrawItem(LPDRAWITEMSTRUCT lpDraw) {
    // Until SetSkinAttribute has run there is no frame colour to draw with, so rows stay blank.
    if (!m_bSkinSet) return;
    COLORREF crFrame = m_crTextFrame;
    DrawUserRow(*this, m_Core, g_TransClass, lpDraw, RGB(255, 255, 255), RGB(255, 255, 255), false, 0,
                [crFrame](CDC* pDC, const wchar_t* psz, COLORREF crText, CRect rc) {
                    rc.left += 3;
                    DrawTextString(pDC, psz, crText, crFrame, rc,
                                   DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | DT_LEFT);
                });
}

// Letting go of the header may end a column resize, which changes the total width to scroll over.
void CTransUserList::OnHeaderLButtonUp(CTransHeaderCtrl*, UINT, CPoint) { m_Core.ComputeHorzRange(); }

void CTransUserList::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult) {
    m_Core.SortByColumn(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem);
    *pResult = 0;
}

void CTransUserList::OnShowWindow(BOOL bShow, UINT nStatus) {
    CTransListCtrl::OnShowWindow(bShow, nStatus);
    // The bars follow the list's own show state, since SetUpBars may have created them hidden.
    for (CWnd* pBar : {(CWnd*)&m_HScrollBar, (CWnd*)&m_VScrollBar})
        if (pBar->GetSafeHwnd() != nullptr) pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

LRESULT CTransUserList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    if (RouteListMessage(*this, m_Core, message, wParam, lResult)) return lResult;
    // A key can scroll the list inside the base class. The top row is therefore noted before the
    // call and handed to FollowTopRow afterwards, which can compare it with the new one.
    int nTop = message == WM_KEYDOWN ? GetTopIndex() : 0;
    lResult = CTransListCtrl::WindowProc(message, wParam, lParam);
    if (message == WM_KEYDOWN) m_Core.FollowTopRow(nTop);
    // Placed after the base class has handled the new size.
    if (message == WM_SIZE) PlaceBars();
    return lResult;
}

// ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CUserListView, CSkinListCtrl)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
END_MESSAGE_MAP()

CUserListView::CUserListView() : m_Core(this, true, true) {
    m_pIClientKernel = nullptr;
    m_Core.SetBars(&m_HScrollBar, &m_VScrollBar);
    m_Core.SetKernelSlot(&m_pIClientKernel);
}

CUserListView::~CUserListView() {}

// The window must exist already. Unlike CTransUserList, which makes its bars in SetUpBars, this
// list makes them here; a repeated call keeps the bars it has.
bool CUserListView::InitUserListView() {
    if (GetSafeHwnd() == nullptr) return false;
    ModifyStyle(0, LVS_OWNERDRAWFIXED);
    SetHeaderCtrlSink(this);
    HideFlatScrollBars(GetSafeHwnd());
    // The horizontal bar is a child of the list's parent, because it stands below the list and a
    // child of the list would be clipped there. A list without a parent gets no such bar.
    if (m_HScrollBar.GetSafeHwnd() == nullptr && GetParent() != nullptr &&
        m_HScrollBar.CreateNoSize(WS_CHILD | WS_VISIBLE, GetParent(), VIEW_LIST_HSCROLL_ID, false, false,
                                  USER_LIST_BACK_COLOR))
        m_HScrollBar.SetScrollSink(this);
    if (m_VScrollBar.GetSafeHwnd() == nullptr &&
        m_VScrollBar.CreateNoSize(WS_CHILD | WS_VISIBLE | SBS_VERT, this, VIEW_LIST_VSCROLL_ID, false, false,
                                  USER_LIST_BACK_COLOR))
        m_VScrollBar.SetScrollSink(this);
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    InitList(*this, m_Core, g_ViewClass);
    PlaceBars();
    return true;
}

void CUserListView::PlaceBars() {
    if (GetSafeHwnd() == nullptr) return;
    CRect rcClient;
    GetClientRect(&rcClient);
    int nBarWidth = m_VScrollBar.GetSafeHwnd() != nullptr ? m_VScrollBar.GetScrollWidth() : 0;
    int nHeader = m_Core.HeaderHeight();
    m_Core.SetBarHeight(m_HScrollBar.GetSafeHwnd() != nullptr ? m_HScrollBar.GetScrollHeight() : 0);
    if (m_VScrollBar.GetSafeHwnd() != nullptr)
        m_VScrollBar.RectifyPos(rcClient.Width() - nBarWidth, nHeader, nBarWidth, rcClient.Height() - nHeader);
    if (m_HScrollBar.GetSafeHwnd() != nullptr && GetParent() != nullptr) {
        // The list's rectangle is turned into parent coordinates, as the bar lives there. Example:
        // a list from (10, 10) to (210, 310) with a vertical bar of 16 puts the horizontal bar at
        // (10, 310), 184 wide, directly under the list.
        CRect rcList;
        GetWindowRect(&rcList);
        GetParent()->ScreenToClient(&rcList);
        m_HScrollBar.RectifyPos(rcList.left, rcList.bottom, rcList.Width() - nBarWidth, m_HScrollBar.GetScrollHeight());
    }
    m_Core.ComputeHorzRange();
    m_Core.ComputeVertRange();
}

int CUserListView::GetStatusStation(tagUserData* pUserData) {
    return pUserData != nullptr ? GetUserListStatusIcon(pUserData, g_GlobalOption.m_wGameGenre) : 0;
}

int CUserListView::GetRightStation(tagUserData* pUserData) {
    return pUserData != nullptr ? GetUserListRankIcon(pUserData, g_GlobalOption.m_cbHideUserInfo != 0) : 0;
}

bool CUserListView::InsertUserItem(tagUserData* pUserData) { return m_Core.Insert(pUserData); }
bool CUserListView::UpdateUserItem(tagUserData* pUserData, bool bResort) {
    return m_Core.Update(pUserData, bResort, g_ViewClass.Clock);
}
bool CUserListView::DeleteUserItem(tagUserData* pUserData) { return m_Core.Delete(pUserData); }

void CUserListView::DrawItem(LPDRAWITEMSTRUCT lpDraw) {
    // Black text on the list's background, white on the focused or selected row. The fill 0x6A240A
    // is a COLORREF: red 10, green 36, blue 106, a dark blue.
    DrawUserRow(*this, m_Core, g_ViewClass, lpDraw, RGB(0, 0, 0), RGB(255, 255, 255), true, 0x6A240A,
                [](CDC* pDC, const wchar_t* psz, COLORREF crText, CRect rc) {
                    rc.DeflateRect(3, 0);
                    pDC->SetTextColor(crText);
                    pDC->DrawText(psz, -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | DT_LEFT);
                });
}

void CUserListView::OnHeaderLButtonUp(CSkinHeaderCtrl*, UINT, CPoint) { m_Core.ComputeHorzRange(); }

void CUserListView::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult) {
    // For a column click, iSubItem is the index of the column.
    m_Core.SortByColumn(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem);
    *pResult = 0;
}

LRESULT CUserListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    if (RouteListMessage(*this, m_Core, message, wParam, lResult)) return lResult;
    int nTop = message == WM_KEYDOWN ? GetTopIndex() : 0;
    lResult = CSkinListCtrl::WindowProc(message, wParam, lParam);
    if (message == WM_KEYDOWN) m_Core.FollowTopRow(nTop);
    // The position message matters as well as the size: the horizontal bar belongs to the parent
    // and would stay behind when the list is moved without being resized.
    if (message == WM_SIZE || message == WM_WINDOWPOSCHANGED) PlaceBars();
    return lResult;
}
