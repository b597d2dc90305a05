// Control wrappers and menus.
#include "framework/FwCtrl.h"
#include "framework/FwApp.h"
#include "framework/FwModule.h"
#include "FwState.h"

// ---- CMenu ----

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {
typedef FwHandleMap<HMENU, CMenu, &CMenu::m_hMenu, &FwThreadState::tempMenu> MenuMap;
typedef FwHandleMap<HIMAGELIST, CImageList, &CImageList::m_hImageList, &FwThreadState::tempImageList> ImageListMap;

// An owner-drawn control's side of reflection: WM_DRAWITEM goes to its
// DrawItem, everything else to the usual reflection.
template <class T>
BOOL DrawItemNotify(T* pCtrl, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // The qualified call bypasses T's own OnChildNotify, which is what called this helper; an
    // unqualified call would recurse without end.
    if (message != WM_DRAWITEM) return pCtrl->CWnd::OnChildNotify(message, wParam, lParam, pResult);
    pCtrl->DrawItem((LPDRAWITEMSTRUCT)lParam);
    // pResult may be null, when the caller wants no message result; the return value alone then
    // says that the message was handled.
    if (pResult != nullptr) *pResult = TRUE;
    return TRUE;
}

// A common control's window class must be registered before a window of it can be created, so the
// Create methods below call this first. Repeating it for the same classes is harmless.
void InitCommonControl(DWORD dwICC) {
    INITCOMMONCONTROLSEX icc = { sizeof(icc), dwICC };
    ::InitCommonControlsEx(&icc);
}
}

CMenu::CMenu() : m_hMenu(nullptr) {}

// Deleting an object attached as the permanent wrapper destroys the menu too; call Detach first if
// the menu must live on.
CMenu::~CMenu() { DestroyMenu(); }

CMenu* PASCAL CMenu::FromHandlePermanent(HMENU hMenu) { return MenuMap::Permanent(hMenu); }
CMenu* PASCAL CMenu::FromHandle(HMENU hMenu) { return MenuMap::FromHandle(hMenu); }
void PASCAL CMenu::DeleteTempMap() { MenuMap::DeleteTemps(); }

BOOL CMenu::Attach(HMENU hMenu) {
    // The handle is stored only once the map has accepted it, so a refused Attach leaves the
    // object empty. An object holds one menu at a time.
    if (hMenu == nullptr || m_hMenu != nullptr || !MenuMap::Add(hMenu, this)) return FALSE;
    m_hMenu = hMenu;
    return TRUE;
}

// Ownership of the menu passes to the caller, since the destructor then finds no handle to
// destroy.
HMENU CMenu::Detach() {
    HMENU hMenu = m_hMenu;
    MenuMap::Remove(hMenu, this);
    m_hMenu = nullptr;
    return hMenu;
}

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName) {
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, (LPCWSTR)RT_MENU);
    // A failed load yields a null handle, which Attach turns into FALSE.
    return Attach(::LoadMenuW(hInst, lpszResourceName));
}

BOOL CMenu::DestroyMenu() {
    if (m_hMenu == nullptr) return FALSE;
    // This must be asked before Detach, which takes the object out of the map and clears m_hMenu.
    bool permanent = FromHandlePermanent(m_hMenu) == this;
    HMENU hMenu = Detach();
    // A temporary object never owns its menu.
    return permanent ? ::DestroyMenu(hMenu) : FALSE;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    // With no buffer the call returns just the text length, which sizes the buffer for the second
    // call; n + 1 leaves room for the terminator.
    int n = ::GetMenuStringW(m_hMenu, nIDItem, nullptr, 0, nFlags);
    if (n <= 0) {
        rString.Empty();
        return 0;
    }
    wchar_t* p = rString.GetBuffer(n + 1);
    n = ::GetMenuStringW(m_hMenu, nIDItem, p, n + 1, nFlags);
    rString.ReleaseBuffer(n > 0 ? n : 0);
    return rString.GetLength();
}

namespace {
AFX_TRACKPOPUPMENU_HOOK g_pfnTrackPopupMenuHook = nullptr;
}

// Swaps the hook atomically and returns the former one, so that a caller can put it back later.
// Null restores the plain system call in TrackPopupMenu.
AFX_TRACKPOPUPMENU_HOOK AFXAPI AfxSetTrackPopupMenuHook(AFX_TRACKPOPUPMENU_HOOK pfnHook) {
    return (AFX_TRACKPOPUPMENU_HOOK)InterlockedExchangePointer((PVOID*)&g_pfnTrackPopupMenuHook, (PVOID)pfnHook);
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    FwThreadState& ts = AfxThreadState();
    // The outer value is kept and put back afterwards, so a popup tracked from within another
    // leaves the outer menu recorded again.
    HMENU hOld = ts.hTrackingMenu;
    ts.hTrackingMenu = m_hMenu;
    // Read once into a local, so the null test and the call use the same pointer even if the hook
    // is swapped in between.
    AFX_TRACKPOPUPMENU_HOOK pfnHook = g_pfnTrackPopupMenuHook;
    BOOL bResult = pfnHook != nullptr ? pfnHook(m_hMenu, nFlags, x, y, pWnd->GetSafeHwnd(), lpRect)
                                      : ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), lpRect);
    ts.hTrackingMenu = hOld;
    // The result is passed on unchanged, because with TPM_RETURNCMD the system call returns the
    // chosen command id rather than a success flag.
    return bResult;
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}

// ---- CImageList ----

IMPLEMENT_DYNCREATE(CImageList, CObject)

CImageList::CImageList() : m_hImageList(nullptr) {}

// As with CMenu, a permanent wrapper takes its image list with it unless Detach was called first.
CImageList::~CImageList() { DeleteImageList(); }

CImageList* PASCAL CImageList::FromHandle(HIMAGELIST hImageList) { return ImageListMap::FromHandle(hImageList); }
CImageList* PASCAL CImageList::FromHandlePermanent(HIMAGELIST hImageList) { return ImageListMap::Permanent(hImageList); }
void PASCAL CImageList::DeleteTempMap() { ImageListMap::DeleteTemps(); }

BOOL CImageList::Attach(HIMAGELIST hImageList) {
    if (hImageList == nullptr || m_hImageList != nullptr || !ImageListMap::Add(hImageList, this)) return FALSE;
    m_hImageList = hImageList;
    return TRUE;
}

HIMAGELIST CImageList::Detach() {
    HIMAGELIST h = m_hImageList;
    ImageListMap::Remove(h, this);
    m_hImageList = nullptr;
    return h;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
    LPCWSTR name = MAKEINTRESOURCEW(nBitmapID);
    HINSTANCE hInst = AfxFindResourceHandle(name, RT_BITMAP);
    // The bitmap is a strip cut into images cx pixels wide: 64 pixels with a cx of 16 give four
    // images. Pixels of colour crMask become transparent.
    return Attach(::ImageList_LoadImageW(hInst, name, cx, nGrow, crMask, IMAGE_BITMAP, LR_CREATEDIBSECTION));
}

BOOL CImageList::DeleteImageList() {
    if (m_hImageList == nullptr) return FALSE;
    // Ownership is decided while the map entry still exists; Detach below removes it.
    bool permanent = FromHandlePermanent(m_hImageList) == this;
    HIMAGELIST h = Detach();
    // A temporary object never owns its list.
    return permanent ? ::ImageList_Destroy(h) : FALSE;
}

// ---- controls ----

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(L"STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return DrawItemNotify(this, message, wParam, lParam, pResult);
}
// An empty default still counts as handled, because DrawItemNotify answers TRUE after calling it.
// An owner-drawn static needs an override to show anything.
void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(L"BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return DrawItemNotify(this, message, wParam, lParam, pResult);
}
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(L"EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}
// Takes start and end packed as 16-bit halves, sign-extended so that 0xFFFF becomes -1: 0xFFFF0000
// gives 0 and -1, which selects all the text. A half holds positions up to 32767; the overload
// with two ints takes larger ones.
void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll) {
    ::SendMessageW(m_hWnd, EM_SETSEL, (WPARAM)(int)(short)LOWORD(dwSelection), (LPARAM)(int)(short)HIWORD(dwSelection));
    if (!bNoScroll) ::SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0);
}
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll) {
    ::SendMessageW(m_hWnd, EM_SETSEL, (WPARAM)nStartChar, (LPARAM)nEndChar);
    if (!bNoScroll) ::SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0);
}

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(L"SCROLLBAR", nullptr, dwStyle, rect, pParentWnd, nID);
}
// Sets cbSize and fMask itself, so whatever the caller put there is overwritten; nMask chooses
// which fields are filled.
BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask) {
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
}
int CScrollBar::GetScrollLimit() {
    SCROLLINFO si = { sizeof(si), SIF_RANGE | SIF_PAGE };
    if (!::GetScrollInfo(m_hWnd, SB_CTL, &si)) return 0;
    int nMax = si.nMax;
    // The thumb's top position stops one page short of the end: a range up to 99 with a page of 10
    // gives 99 - 9 = 90. A page of 0 or 1 leaves the maximum as it is.
    if (si.nPage > 1) nMax -= (int)si.nPage - 1;
    return nMax;
}

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(L"COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}
void CComboBox::GetLBText(int nIndex, CString& rString) const {
    int n = GetLBTextLen(nIndex);
    if (n == CB_ERR) {
        rString.Empty();
        return;
    }
    // The length leaves out the terminator that CB_GETLBTEXT also writes, hence the extra
    // character.
    wchar_t* p = rString.GetBuffer(n + 1);
    int got = (int)::SendMessageW(m_hWnd, CB_GETLBTEXT, nIndex, (LPARAM)p);
    rString.ReleaseBuffer(got == CB_ERR ? 0 : got);
}
BOOL CComboBox::GetComboBoxInfo(PCOMBOBOXINFO pcbi) const {
    // Windows checks the structure size and fails the call if it is not set.
    pcbi->cbSize = sizeof(COMBOBOXINFO);
    return ::GetComboBoxInfo(m_hWnd, pcbi);
}
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
    case WM_DRAWITEM:
        DrawItem((LPDRAWITEMSTRUCT)lParam);
        if (pResult) *pResult = TRUE;
        return TRUE;
    case WM_MEASUREITEM:
        MeasureItem((LPMEASUREITEMSTRUCT)lParam);
        if (pResult) *pResult = TRUE;
        return TRUE;
    case WM_COMPAREITEM:
        // The comparison is itself the answer, so without a place to put it CompareItem is not
        // called at all.
        if (pResult) *pResult = CompareItem((LPCOMPAREITEMSTRUCT)lParam);
        return TRUE;
    case WM_DELETEITEM:
        DeleteItem((LPDELETEITEMSTRUCT)lParam);
        if (pResult) *pResult = TRUE;
        return TRUE;
    default:
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
}
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// Zero means that the two items rank equal, so a sorted owner-drawn combo box without strings
// needs an override to get an order.
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // The list view flag covers the header class as well.
    InitCommonControl(ICC_LISTVIEW_CLASSES);
    return CWnd::Create(WC_HEADERW, nullptr, dwStyle, rect, pParentWnd, nID);
}
BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return DrawItemNotify(this, message, wParam, lParam, pResult);
}
void CHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    InitCommonControl(ICC_LISTVIEW_CLASSES);
    return CWnd::Create(WC_LISTVIEWW, nullptr, dwStyle, rect, pParentWnd, nID);
}
BOOL CListCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    InitCommonControl(ICC_LISTVIEW_CLASSES);
    // WS_CHILD is added here, so callers need not pass it.
    return CWnd::CreateEx(dwExStyle, WC_LISTVIEWW, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}
// Width and subitem are optional: -1 leaves the field out of the mask and the control then ignores
// it.
int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_FMT;
    // The cast drops const because the structure also serves for reading; an insert does not write
    // through the pointer.
    column.pszText = (LPWSTR)lpszColumnHeading;
    column.fmt = nFormat;
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
}
// nMask decides which of the arguments the control looks at; the shorter overloads pass zeros for
// those they leave out of it.
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam) {
    LVITEMW item = {};
    item.mask = nMask;
    item.iItem = nItem;
    item.pszText = (LPWSTR)lpszItem;
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(&item);
}
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}
// This message takes the row in wParam and needs no mask, so only the subitem and the text are
// filled in.
BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
    LVITEMW item = {};
    item.iSubItem = nSubItem;
    item.pszText = (LPWSTR)lpszText;
    return (BOOL)::SendMessageW(m_hWnd, LVM_SETITEMTEXTW, nItem, (LPARAM)&item);
}
CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    // The control copies at most the buffer: grow until the text fits.
    CString str;
    for (int nLen = 128; nLen <= (1 << 20); nLen *= 2) {
        LVITEMW item = {};
        item.iSubItem = nSubItem;
        item.cchTextMax = nLen;
        item.pszText = str.GetBuffer(nLen);
        int nRes = (int)::SendMessageW(m_hWnd, LVM_GETITEMTEXTW, nItem, (LPARAM)&item);
        str.ReleaseBuffer(nRes);
        // A result of nLen - 1 may be a cut text or an exact fit, so it is tried again: 127
        // characters in a buffer of 128 cause a second pass with 256. The last pass uses 1048576,
        // and a longer text comes back cut.
        if (nRes < nLen - 1) break;
    }
    return str;
}
// Unlike the CString overload this makes one attempt, so a text longer than nLen - 1 characters is
// cut.
int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const {
    LVITEMW item = {};
    item.iSubItem = nSubItem;
    item.cchTextMax = nLen;
    item.pszText = lpszText;
    return (int)::SendMessageW(m_hWnd, LVM_GETITEMTEXTW, nItem, (LPARAM)&item);
}
BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    item.lParam = (LPARAM)dwData;
    return SetItem(&item);
}
DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    // Zero also stands for a failed read, so a caller cannot tell it from a stored value of zero.
    if (!GetItem(&item)) return 0;
    return (DWORD_PTR)item.lParam;
}
// Just the bits in nMask change: LVIS_SELECTED there with an nState of 0 deselects the item. An
// nItem of -1 applies the change to all items.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    LVITEMW item = {};
    item.stateMask = nMask;
    item.state = nState;
    return (BOOL)::SendMessageW(m_hWnd, LVM_SETITEMSTATE, nItem, (LPARAM)&item);
}
BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    // The rectangle carries the request in as well as the answer out: left names the part of the
    // item wanted.
    lpRect->left = (LONG)nCode;
    return (BOOL)::SendMessageW(m_hWnd, LVM_GETITEMRECT, nItem, (LPARAM)lpRect);
}
BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const {
    // Before the call, top holds the subitem and left the area wanted; the control then overwrites
    // both with coordinates.
    ref.top = iSubItem;
    ref.left = nArea;
    return (BOOL)::SendMessageW(m_hWnd, LVM_GETSUBITEMRECT, iItem, (LPARAM)(LPRECT)ref);
}
int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    LVHITTESTINFO hti = {};
    hti.pt = pt;
    int nRes = HitTest(&hti);
    if (pFlags != nullptr) *pFlags = hti.flags;
    return nRes;
}
// A position is the item index plus one, so that "none found", -1, becomes the null position.
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
    return (POSITION)(DWORD_PTR)(1 + GetNextItem(-1, LVNI_SELECTED));
}
// Returns the item that pos stands for and moves pos to the next one. With items 2 and 5 selected,
// pos starts at 3; the first call returns 2 and sets 6, the second returns 5 and sets null. Call
// it only while pos is not null.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
    int nOldPos = (int)(DWORD_PTR)pos - 1;
    pos = (POSITION)(DWORD_PTR)(1 + GetNextItem(nOldPos, LVNI_SELECTED));
    return nOldPos;
}
BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return DrawItemNotify(this, message, wParam, lParam, pResult);
}
void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
    InitCommonControl(ICC_WIN95_CLASSES);
    BOOL bResult = CWnd::CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, pParentWnd->GetSafeHwnd(), nullptr);
    // Puts the tip above other topmost windows without moving, sizing or activating it.
    if (bResult) ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return bResult;
}

// Builds the identity by which the control finds a tool, the pair of hwnd and uId. Later calls for
// a tool must therefore pass the same window and nIDTool as AddTool did. TTF_SUBCLASS is not set,
// so mouse messages have to be relayed to the tooltip.
void CToolTipCtrl::FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const {
    memset(&ti, 0, sizeof(ti));
    ti.cbSize = sizeof(ti);
    HWND hWnd = pWnd->GetSafeHwnd();
    // Zero makes the whole window the tool, identified by its own handle under its parent; any
    // other id names a rectangle inside the window.
    if (nIDTool == 0) {
        ti.hwnd = ::GetParent(hWnd);
        ti.uFlags = TTF_IDISHWND;
        ti.uId = (UINT_PTR)hWnd;
    } else {
        ti.hwnd = hWnd;
        ti.uFlags = 0;
        ti.uId = nIDTool;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    if (pWnd == nullptr || pWnd->m_hWnd == nullptr) return FALSE;
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // Without a rectangle, an id tool gets the client area as it is now; after a resize
    // SetToolRect must be called. For a whole-window tool the control takes no rectangle.
    if (lpRectTool != nullptr) {
        ti.rect = *lpRectTool;
    } else if (nIDTool != 0) {
        ::GetClientRect(pWnd->m_hWnd, &ti.rect);
    }
    // The module matters when lpszText is a string resource id instead of a pointer to text.
    ti.hinst = AfxGetResourceHandle();
    ti.lpszText = (LPWSTR)lpszText;
    return (BOOL)::SendMessageW(m_hWnd, TTM_ADDTOOLW, 0, (LPARAM)&ti);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    CString text;
    text.LoadString(nIDText);
    return AddTool(pWnd, text, lpRectTool, nIDTool);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ::SendMessageW(m_hWnd, TTM_DELTOOLW, 0, (LPARAM)&ti);
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.hinst = AfxGetResourceHandle();
    ti.lpszText = (LPWSTR)lpszText;
    ::SendMessageW(m_hWnd, TTM_UPDATETIPTEXTW, 0, (LPARAM)&ti);
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.rect = *lpRect;
    ::SendMessageW(m_hWnd, TTM_NEWTOOLRECTW, 0, (LPARAM)&ti);
}

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // The rich edit window class comes from its own library, which has to be ready before the
    // window can be created.
    if (!AfxInitRichEdit2()) return FALSE;
    return CWnd::Create(RICHEDIT_CLASSW, nullptr, dwStyle, rect, pParentWnd, nID);
}

CString CRichEditCtrl::GetSelText() const {
    CHARRANGE cr = { 0, 0 };
    GetSel(cr);
    CString str;
    int n = cr.cpMax - cr.cpMin;
    if (n <= 0) return str;
    // EM_GETSELTEXT writes the selection and its terminator.
    wchar_t* p = str.GetBuffer(n + 1);
    int got = (int)::SendMessageW(m_hWnd, EM_GETSELTEXT, 0, (LPARAM)p);
    // A count outside 1 to n is not trusted as a length, and the result is then empty.
    str.ReleaseBuffer(got > 0 && got <= n ? got : 0);
    return str;
}
