// Thin wrappers of the standard and common controls and of menus. Owner-drawn
// controls get their WM_DRAWITEM (and WM_MEASUREITEM, ...) reflected from the
// parent into the virtual DrawItem (MeasureItem, ...).
#pragma once
#include "framework/FwWnd.h"
#include <richedit.h>
#include <richole.h>

// A position is an opaque token: a pointer to an empty struct of its own, so the compiler keeps it
// apart from item indexes and from other pointers. Nothing can be read through it; it is handed
// back to the object that gave it out, as in the selection loop of CListCtrl.
typedef struct __POSITION {}* POSITION;

// CMenu: an HMENU; permanent objects receive owner-draw calls of their items.
// A hook that answers popup menus instead of tracking them (tests): called
// with ::TrackPopupMenu's arguments in its place; a test posts the chosen
// command to the owner as the menu would. Null removes it; the previous one
// is returned.
typedef BOOL (CALLBACK* AFX_TRACKPOPUPMENU_HOOK)(HMENU hMenu, UINT nFlags, int x, int y, HWND hWndOwner,
                                                 LPCRECT lpRect);
// Keep the returned hook and set it again when done; otherwise one that was installed earlier
// stays switched off.
FW_API AFX_TRACKPOPUPMENU_HOOK AFXAPI AfxSetTrackPopupMenuHook(AFX_TRACKPOPUPMENU_HOOK pfnHook);

class FW_API CMenu : public CObject {
    DECLARE_DYNCREATE(CMenu)
public:
    CMenu();
    virtual ~CMenu();   // destroys an attached menu

    // The object pointer goes through fw::Opaque before the null test, because a compiler may
    // assume that "this" is not null and drop a plain test. A null CMenu pointer thus gives a null
    // handle. The wrappers below read m_hMenu directly and need a real object.
    HMENU GetSafeHmenu() const {
        const CMenu* p = fw::Opaque(this);
        return p == nullptr ? nullptr : p->m_hMenu;
    }
    operator HMENU() const { return GetSafeHmenu(); }
    static CMenu* PASCAL FromHandle(HMENU hMenu);
    static CMenu* PASCAL FromHandlePermanent(HMENU hMenu);
    static void PASCAL DeleteTempMap();
    BOOL Attach(HMENU hMenu);
    // Gives up the handle without destroying the menu. This matters for a popup that was added to
    // another menu with MF_POPUP: the parent menu destroys it from then on, so an object still
    // attached to it would destroy it a second time.
    HMENU Detach();

    // If Windows can't create the menu, Attach is given a null handle; the result returned here is
    // that of Attach. The same holds for CreatePopupMenu and LoadMenuIndirect.
    BOOL CreateMenu() { return Attach(::CreateMenu()); }
    BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
    // From the resource chain (the program, the resource module, extension DLLs).
    BOOL LoadMenu(LPCTSTR lpszResourceName);
    BOOL LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCE(nIDResource)); }
    BOOL LoadMenuIndirect(const void* lpMenuTemplate) { return Attach(::LoadMenuIndirectW(lpMenuTemplate)); }
    BOOL DestroyMenu();

    // The flags decide what the other two arguments mean: with MF_POPUP nIDNewItem is the handle
    // of the submenu, cast to UINT_PTR, and with MF_OWNERDRAW lpszNewItem is a value kept for the
    // drawing code instead of a text.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr)
        { return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, lpszNewItem); }
    // nPosition is a command ID unless nFlags holds MF_BYPOSITION, since MF_BYCOMMAND is zero and
    // so the default. InsertMenu(2, 0, ...) inserts before the item with ID 2, InsertMenu(2,
    // MF_BYPOSITION, ...) before the third item. The other methods that take a position and flags
    // follow the same rule.
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr)
        { return ::InsertMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem); }
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr)
        { return ::ModifyMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem); }
    // Destroys the submenu too if the item opens one; RemoveMenu is the choice when that submenu
    // is still needed.
    BOOL DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
    // Takes the item out but leaves its submenu alive. Get the handle with GetSubMenu beforehand,
    // as the menu no longer leads to it afterwards, and someone has to destroy it.
    BOOL RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }
    // Checks nIDItem and clears the rest of the range in one call, so the group keeps a single
    // mark. With MF_BYPOSITION in nFlags the three numbers are positions.
    BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
        { return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags); }
    // Returns the previous state of the item, or 0xFFFFFFFF (-1 as unsigned) if there is no such
    // item, so the result is not a success flag. CheckMenuItem reports in the same way.
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable) { return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable); }
    BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE) { return ::SetMenuDefaultItem(m_hMenu, uItem, fByPos); }
    // ::GetMenuItemCount fails with -1, which the cast turns into 0xFFFFFFFF. A loop up to this
    // count must therefore not run on an invalid menu.
    UINT GetMenuItemCount() const { return (UINT)::GetMenuItemCount(m_hMenu); }
    // An item that opens a submenu has no command ID to report and gives 0xFFFFFFFF; a separator
    // gives 0.
    UINT GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
    // For an item with a submenu the low byte holds the flags and the high byte the number of
    // items in the submenu, so test single bits instead of comparing the whole value. A missing
    // item gives 0xFFFFFFFF, in which each bit is set; check for that first.
    UINT GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
    int GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const
        { return ::GetMenuStringW(m_hMenu, nIDItem, lpString, nMaxCount, nFlags); }
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    // The caller fills in cbSize and fMask before the call; fMask picks the fields that are read.
    // For a text, dwTypeData and cch must describe a buffer as well. Note that fByPos comes last
    // here but third in the Windows call.
    BOOL GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE)
        { return ::GetMenuItemInfoW(m_hMenu, uItem, fByPos, lpMenuItemInfo); }
    BOOL SetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE)
        { return ::SetMenuItemInfoW(m_hMenu, uItem, fByPos, lpMenuItemInfo); }
    // The submenu still belongs to this menu and goes away with it. The object may be a temporary
    // one, so use it at once and don't store the pointer.
    CMenu* GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }
    // Shows the popup (modal until it closes); owner-drawn items are measured
    // and drawn through this object's virtuals by the owner's default handling.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

    HMENU m_hMenu;
};

// CStatic: a static text, icon or bitmap control.
class FW_API CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    CStatic() {}
    virtual BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);
    // Returns the icon that was shown before, or null. The control doesn't free it, so the caller
    // must if nothing else uses it. The static needs the SS_ICON style for the icon to appear.
    HICON SetIcon(HICON hIcon) { return (HICON)::SendMessageW(m_hWnd, STM_SETICON, (WPARAM)hIcon, 0); }
    HICON GetIcon() const { return (HICON)::SendMessageW(m_hWnd, STM_GETICON, 0, 0); }
    // The old bitmap comes back and is the caller's to delete; the new one has to stay alive while
    // the control shows it. The static needs the SS_BITMAP style.
    HBITMAP SetBitmap(HBITMAP hBitmap) { return (HBITMAP)::SendMessageW(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap); }
    HBITMAP GetBitmap() const { return (HBITMAP)::SendMessageW(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0); }
    HCURSOR SetCursor(HCURSOR hCursor) { return (HCURSOR)::SendMessageW(m_hWnd, STM_SETIMAGE, IMAGE_CURSOR, (LPARAM)hCursor); }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Owner-drawn statics (SS_OWNERDRAW).
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
};

// CButton: a push button, check box, radio button or group box.
class FW_API CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    CButton() {}
    virtual BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // A set of bits: the check state together with the pushed and focus flags. A checked button
    // that has the focus gives BST_CHECKED | BST_FOCUS, so mask the value before comparing;
    // GetCheck returns the check state alone.
    UINT GetState() const { return (UINT)::SendMessageW(m_hWnd, BM_GETSTATE, 0, 0); }
    // Changes just the pressed look. The check state stays as it is and the parent gets no
    // BN_CLICKED.
    void SetState(BOOL bHighlight) { ::SendMessageW(m_hWnd, BM_SETSTATE, bHighlight, 0); }
    int GetCheck() const { return (int)::SendMessageW(m_hWnd, BM_GETCHECK, 0, 0); }
    // Takes 0 (unchecked), 1 (checked) or 2 (indeterminate, for three-state boxes). The parent
    // gets no BN_CLICKED, so code that reacts to clicks has to be called separately.
    void SetCheck(int nCheck) { ::SendMessageW(m_hWnd, BM_SETCHECK, nCheck, 0); }
    // The low word of the window style holds the BS_ styles, the high word the general WS_ ones,
    // which the mask removes: 0x50010003 (child, visible, tab stop, auto check box) gives 0x0003.
    // The button kind within it is a number, not a set of bits, so compare it after masking with
    // BS_TYPEMASK.
    UINT GetButtonStyle() const { return (UINT)::GetWindowLongW(m_hWnd, GWL_STYLE) & 0xFFFF; }
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) { ::SendMessageW(m_hWnd, BM_SETSTYLE, nStyle, bRedraw); }
    HICON SetIcon(HICON hIcon) { return (HICON)::SendMessageW(m_hWnd, BM_SETIMAGE, IMAGE_ICON, (LPARAM)hIcon); }
    HBITMAP SetBitmap(HBITMAP hBitmap) { return (HBITMAP)::SendMessageW(m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap); }
    HCURSOR SetCursor(HCURSOR hCursor) { return (HCURSOR)::SendMessageW(m_hWnd, BM_SETIMAGE, IMAGE_CURSOR, (LPARAM)hCursor); }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Owner-drawn buttons (BS_OWNERDRAW) draw themselves here.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
};

// CEdit: an edit control.
class FW_API CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    CEdit() {}
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Zero lifts the limit to the most the control can hold. The limit applies to what the user
    // types or pastes; text set by the program may be longer.
    void LimitText(int nChars = 0) { ::SendMessageW(m_hWnd, EM_LIMITTEXT, nChars, 0); }
    void SetLimitText(UINT nMax) { ::SendMessageW(m_hWnd, EM_SETLIMITTEXT, nMax, 0); }
    UINT GetLimitText() const { return (UINT)::SendMessageW(m_hWnd, EM_GETLIMITTEXT, 0, 0); }
    // Packs the start into the low word and the end into the high word: a selection from 3 to 7
    // gives 0x00070003. Positions above 65535 don't fit, so use the overload with two references
    // for long texts.
    DWORD GetSel() const { return (DWORD)::SendMessageW(m_hWnd, EM_GETSEL, 0, 0); }
    // The control writes two 32-bit values through these pointers, so positions above 65535 arrive
    // whole, unlike in the packed form. The end is the position after the last selected character;
    // with nothing selected both are equal.
    void GetSel(int& nStartChar, int& nEndChar) const
        { ::SendMessageW(m_hWnd, EM_GETSEL, (WPARAM)&nStartChar, (LPARAM)&nEndChar); }
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    // With nothing selected the text is inserted at the caret. As bCanUndo is FALSE by default,
    // the user can't take the change back unless the caller asks for it.
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE)
        { ::SendMessageW(m_hWnd, EM_REPLACESEL, bCanUndo, (LPARAM)lpszNewText); }
    void SetPasswordChar(TCHAR ch) { ::SendMessageW(m_hWnd, EM_SETPASSWORDCHAR, ch, 0); }
    TCHAR GetPasswordChar() const { return (TCHAR)::SendMessageW(m_hWnd, EM_GETPASSWORDCHAR, 0, 0); }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return (BOOL)::SendMessageW(m_hWnd, EM_SETREADONLY, bReadOnly, 0); }
    BOOL GetModify() const { return (BOOL)::SendMessageW(m_hWnd, EM_GETMODIFY, 0, 0); }
    void SetModify(BOOL bModified = TRUE) { ::SendMessageW(m_hWnd, EM_SETMODIFY, bModified, 0); }
    int GetLineCount() const { return (int)::SendMessageW(m_hWnd, EM_GETLINECOUNT, 0, 0); }
    int GetFirstVisibleLine() const { return (int)::SendMessageW(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0); }
    // -1 stands for the line with the caret. A line past the end gives -1, so check the result
    // before using it as a character position.
    int LineIndex(int nLine = -1) const { return (int)::SendMessageW(m_hWnd, EM_LINEINDEX, nLine, 0); }
    int LineFromChar(int nIndex = -1) const { return (int)::SendMessageW(m_hWnd, EM_LINEFROMCHAR, nIndex, 0); }
    int LineLength(int nLine = -1) const { return (int)::SendMessageW(m_hWnd, EM_LINELENGTH, nLine, 0); }
    // The message takes the characters in wParam and the lines in lParam, so the two arguments
    // change places here. The amounts are relative: negative values scroll back.
    void LineScroll(int nLines, int nChars = 0) { ::SendMessageW(m_hWnd, EM_LINESCROLL, nChars, nLines); }
    void GetRect(LPRECT lpRect) const { ::SendMessageW(m_hWnd, EM_GETRECT, 0, (LPARAM)lpRect); }
    void SetRect(LPCRECT lpRect) { ::SendMessageW(m_hWnd, EM_SETRECT, 0, (LPARAM)lpRect); }
    // Does the same as SetRect but doesn't repaint, for callers that redraw anyway. Both messages
    // act on multiline controls.
    void SetRectNP(LPCRECT lpRect) { ::SendMessageW(m_hWnd, EM_SETRECTNP, 0, (LPARAM)lpRect); }
    // Both margins are set together, in pixels, the left one in the low word and the right one in
    // the high word. To keep one of them, pass its present value.
    void SetMargins(UINT nLeft, UINT nRight)
        { ::SendMessageW(m_hWnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(nLeft, nRight)); }
    // The message returns x in the low word and y in the high word of one value. The coordinates
    // are relative to the client area and can be negative for text scrolled out of view.
    CPoint PosFromChar(UINT nChar) const { return CPoint((LPARAM)::SendMessageW(m_hWnd, EM_POSFROMCHAR, nChar, 0)); }
    int CharFromPos(CPoint pt) const { return (int)::SendMessageW(m_hWnd, EM_CHARFROMPOS, 0, MAKELPARAM(pt.x, pt.y)); }
    BOOL CanUndo() const { return (BOOL)::SendMessageW(m_hWnd, EM_CANUNDO, 0, 0); }
    BOOL Undo() { return (BOOL)::SendMessageW(m_hWnd, EM_UNDO, 0, 0); }
    void EmptyUndoBuffer() { ::SendMessageW(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0); }
    void Clear() { ::SendMessageW(m_hWnd, WM_CLEAR, 0, 0); }
    void Copy() { ::SendMessageW(m_hWnd, WM_COPY, 0, 0); }
    void Cut() { ::SendMessageW(m_hWnd, WM_CUT, 0, 0); }
    void Paste() { ::SendMessageW(m_hWnd, WM_PASTE, 0, 0); }
};

// CScrollBar: a scroll bar control.
class FW_API CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    CScrollBar() {}
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // SB_CTL makes the Windows call treat m_hWnd as the scroll bar itself, not as a window with
    // bars along its edges. The other scroll calls of this class pass it for the same reason.
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos); }
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE)
        { ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw); }
    void ShowScrollBar(BOOL bShow = TRUE) { ::ShowScrollBar(m_hWnd, SB_CTL, bShow); }
    BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH) { return ::EnableScrollBar(m_hWnd, SB_CTL, nArrowFlags); }
    // The caller fills in cbSize and fMask. ::SetScrollInfo returns the current position of the
    // thumb, so 0 can be a normal position; don't read it as a failure.
    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE)
        { return ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw); }
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    int GetScrollLimit();
};

// CComboBox: a combo box; owner-drawn ones measure and draw their items here.
class FW_API CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox() {}
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetCount() const { return (int)::SendMessageW(m_hWnd, CB_GETCOUNT, 0, 0); }
    int GetCurSel() const { return (int)::SendMessageW(m_hWnd, CB_GETCURSEL, 0, 0); }
    // -1 clears the selection and returns CB_ERR even though that worked. The parent gets no
    // CBN_SELCHANGE for a selection made by the program, so the caller has to run the follow-up
    // itself.
    int SetCurSel(int nSelect) { return (int)::SendMessageW(m_hWnd, CB_SETCURSEL, nSelect, 0); }
    // With CBS_SORT the string goes to its sorted place, so use the returned index for SetItemData
    // instead of assuming the end. In an owner-drawn box without CBS_HASSTRINGS the pointer itself
    // is stored as the item data, and what it points at must outlive the item. Failures are
    // negative: CB_ERR or CB_ERRSPACE.
    int AddString(LPCTSTR lpszString) { return (int)::SendMessageW(m_hWnd, CB_ADDSTRING, 0, (LPARAM)lpszString); }
    // Puts the string at nIndex, or at the end for -1, without sorting, even in a box with
    // CBS_SORT.
    int InsertString(int nIndex, LPCTSTR lpszString)
        { return (int)::SendMessageW(m_hWnd, CB_INSERTSTRING, nIndex, (LPARAM)lpszString); }
    // Returns how many items are left. The items behind it move up by one, so delete several from
    // the highest index down.
    int DeleteString(UINT nIndex) { return (int)::SendMessageW(m_hWnd, CB_DELETESTRING, nIndex, 0); }
    void ResetContent() { ::SendMessageW(m_hWnd, CB_RESETCONTENT, 0, 0); }
    // The control can't know the size of the buffer: it must have room for GetLBTextLen(nIndex) +
    // 1 characters, the last for the terminating null.
    int GetLBText(int nIndex, LPTSTR lpszText) const
        { return (int)::SendMessageW(m_hWnd, CB_GETLBTEXT, nIndex, (LPARAM)lpszText); }
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const { return (int)::SendMessageW(m_hWnd, CB_GETLBTEXTLEN, nIndex, 0); }
    // A bad index gives CB_ERR, -1, which reads as the largest DWORD_PTR. An item that stores this
    // very value can't be told from a failure, and GetItemDataPtr passes it on as a pointer that
    // isn't null.
    DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)::SendMessageW(m_hWnd, CB_GETITEMDATA, nIndex, 0); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData)
        { return (int)::SendMessageW(m_hWnd, CB_SETITEMDATA, nIndex, (LPARAM)dwItemData); }
    void* GetItemDataPtr(int nIndex) const { return (void*)GetItemData(nIndex); }
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, (DWORD_PTR)pData); }
    // Finds an item that begins with the string, ignoring case. The search starts behind
    // nStartAfter and wraps round to the top; -1 searches from the first item. FindStringExact
    // compares the whole text instead, and SelectString also selects what it finds.
    int FindString(int nStartAfter, LPCTSTR lpszString) const
        { return (int)::SendMessageW(m_hWnd, CB_FINDSTRING, nStartAfter, (LPARAM)lpszString); }
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
        { return (int)::SendMessageW(m_hWnd, CB_FINDSTRINGEXACT, nIndexStart, (LPARAM)lpszFind); }
    int SelectString(int nStartAfter, LPCTSTR lpszString)
        { return (int)::SendMessageW(m_hWnd, CB_SELECTSTRING, nStartAfter, (LPARAM)lpszString); }
    BOOL LimitText(int nMaxChars) { return (BOOL)::SendMessageW(m_hWnd, CB_LIMITTEXT, nMaxChars, 0); }
    DWORD GetEditSel() const { return (DWORD)::SendMessageW(m_hWnd, CB_GETEDITSEL, 0, 0); }
    // Start and end travel as two 16-bit words. SetEditSel(0, -1) sends 0xFFFF0000, which selects
    // the whole text; a start of -1 removes the selection.
    BOOL SetEditSel(int nStartChar, int nEndChar)
        { return (BOOL)::SendMessageW(m_hWnd, CB_SETEDITSEL, 0, MAKELONG(nStartChar, nEndChar)); }
    void ShowDropDown(BOOL bShowIt = TRUE) { ::SendMessageW(m_hWnd, CB_SHOWDROPDOWN, bShowIt, 0); }
    BOOL GetDroppedState() const { return (BOOL)::SendMessageW(m_hWnd, CB_GETDROPPEDSTATE, 0, 0); }
    void GetDroppedControlRect(LPRECT lprect) const { ::SendMessageW(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)lprect); }
    int SetDroppedWidth(UINT nWidth) { return (int)::SendMessageW(m_hWnd, CB_SETDROPPEDWIDTH, nWidth, 0); }
    int GetDroppedWidth() const { return (int)::SendMessageW(m_hWnd, CB_GETDROPPEDWIDTH, 0, 0); }
    // Index -1 sets the height of the field that shows the selection. For the list, use index 0
    // unless the box has CBS_OWNERDRAWVARIABLE, where items have heights of their own. MAKELONG
    // keeps the low 16 bits of the height.
    int SetItemHeight(int nIndex, UINT cyItemHeight)
        { return (int)::SendMessageW(m_hWnd, CB_SETITEMHEIGHT, nIndex, MAKELONG(cyItemHeight, 0)); }
    int GetItemHeight(int nIndex) const { return (int)::SendMessageW(m_hWnd, CB_GETITEMHEIGHT, nIndex, 0); }
    BOOL GetComboBoxInfo(PCOMBOBOXINFO pcbi) const;
    void Clear() { ::SendMessageW(m_hWnd, WM_CLEAR, 0, 0); }
    void Copy() { ::SendMessageW(m_hWnd, WM_COPY, 0, 0); }
    void Cut() { ::SendMessageW(m_hWnd, WM_CUT, 0, 0); }
    void Paste() { ::SendMessageW(m_hWnd, WM_PASTE, 0, 0); }

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    // Windows asks once for a box with CBS_OWNERDRAWFIXED, while it is being created, and per item
    // for one with CBS_OWNERDRAWVARIABLE. An override therefore can't rely on the box having items
    // yet.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // Gives the sort order of an owner-drawn box with CBS_SORT that has no strings to compare:
    // negative if the first item comes before the second, 0 if they are equal, positive if it
    // comes after.
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    // The place to free what an item's data points at, as Windows reports items that are removed,
    // also when the list is cleared or the box is destroyed.
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);
};

// CImageList: an HIMAGELIST; the object destroys the list it holds.
class FW_API CImageList : public CObject {
    DECLARE_DYNCREATE(CImageList)
public:
    CImageList();
    virtual ~CImageList();

    // Takes a null object pointer in the same way as CMenu::GetSafeHmenu. The SetImageList methods
    // further down rely on it to pass "no list".
    HIMAGELIST GetSafeHandle() const {
        const CImageList* p = fw::Opaque(this);
        return p == nullptr ? nullptr : p->m_hImageList;
    }
    operator HIMAGELIST() const { return GetSafeHandle(); }
    // The object holding the list, or a temporary one that lives until the
    // thread is next idle.
    static CImageList* PASCAL FromHandle(HIMAGELIST hImageList);
    static CImageList* PASCAL FromHandlePermanent(HIMAGELIST hImageList);
    static void PASCAL DeleteTempMap();
    BOOL Attach(HIMAGELIST hImageList);
    // Hands the list over to the caller, who must destroy it; the destructor then has nothing to
    // destroy. Use it when a control is to own the list.
    HIMAGELIST Detach();

    // nInitial reserves room for images but doesn't add them: the count starts at 0. nGrow is the
    // number of slots added when the room runs out. If creation fails, Attach gets a null handle
    // and its result is returned.
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
        { return Attach(::ImageList_Create(cx, cy, nFlags, nInitial, nGrow)); }
    // A strip of cx-wide images from a bitmap resource of the resource chain.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL DeleteImageList();

    int GetImageCount() const { return ::ImageList_GetImageCount(m_hImageList); }
    // Slots gained this way have no defined picture until Replace fills them.
    BOOL SetImageCount(UINT uNewCount) { return ::ImageList_SetImageCount(m_hImageList, uNewCount); }
    BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const
        { return ::ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo); }
    // The width of the bitmap decides how many images are added: 64 pixels in a list of 16-pixel
    // images add four. The index of the first comes back, or -1 on failure. The pixels are copied,
    // so the caller keeps and deletes its bitmaps.
    int Add(CBitmap* pbmImage, CBitmap* pbmMask)
        { return ::ImageList_Add(m_hImageList, (HBITMAP)pbmImage->GetSafeHandle(), (HBITMAP)pbmMask->GetSafeHandle()); }
    // Pixels of the colour crMask become transparent. The bitmap is drawn into the list and can be
    // deleted afterwards.
    int Add(CBitmap* pbmImage, COLORREF crMask)
        { return ::ImageList_AddMasked(m_hImageList, (HBITMAP)pbmImage->GetSafeHandle(), crMask); }
    // Index -1 tells ::ImageList_ReplaceIcon to append instead of replacing. The list copies the
    // icon, so the caller still has to destroy its own.
    int Add(HICON hIcon) { return ::ImageList_ReplaceIcon(m_hImageList, -1, hIcon); }
    BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask) {
        return ::ImageList_Replace(m_hImageList, nImage, (HBITMAP)pbmImage->GetSafeHandle(),
                                   (HBITMAP)pbmMask->GetSafeHandle());
    }
    int Replace(int nImage, HICON hIcon) { return ::ImageList_ReplaceIcon(m_hImageList, nImage, hIcon); }
    // The images behind the removed one move down by one, so indexes stored elsewhere, such as in
    // list items, then show a different image. -1 removes the whole content.
    BOOL Remove(int nImage) { return ::ImageList_Remove(m_hImageList, nImage); }
    COLORREF SetBkColor(COLORREF cr) { return ::ImageList_SetBkColor(m_hImageList, cr); }
    COLORREF GetBkColor() const { return ::ImageList_GetBkColor(m_hImageList); }
    // Makes a new icon that the caller must free with ::DestroyIcon.
    HICON ExtractIcon(int nImage) { return ::ImageList_GetIcon(m_hImageList, nImage, ILD_NORMAL); }
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
        { return ::ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle); }

    HIMAGELIST m_hImageList;
};

// CHeaderCtrl: the header of a report list.
class FW_API CHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    CHeaderCtrl() {}
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetItemCount() const { return (int)::SendMessageW(m_hWnd, HDM_GETITEMCOUNT, 0, 0); }
    // The mask in the HDITEM picks the fields to fill. To read the text, the caller also supplies
    // pszText and cchTextMax. SetItem goes by the mask in the same way and leaves the other fields
    // alone.
    BOOL GetItem(int nPos, HDITEM* pHeaderItem) const
        { return (BOOL)::SendMessageW(m_hWnd, HDM_GETITEMW, nPos, (LPARAM)pHeaderItem); }
    BOOL SetItem(int nPos, HDITEM* pHeaderItem)
        { return (BOOL)::SendMessageW(m_hWnd, HDM_SETITEMW, nPos, (LPARAM)pHeaderItem); }
    // A position past the last item appends. The return value is the index of the new item, or -1.
    int InsertItem(int nPos, HDITEM* phdi) { return (int)::SendMessageW(m_hWnd, HDM_INSERTITEMW, nPos, (LPARAM)phdi); }
    BOOL DeleteItem(int nPos) { return (BOOL)::SendMessageW(m_hWnd, HDM_DELETEITEM, nPos, 0); }
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const
        { return (BOOL)::SendMessageW(m_hWnd, HDM_GETITEMRECT, nIndex, (LPARAM)lpRect); }
    // The caller sets up both pointers of the HDLAYOUT. The control puts the size and place that
    // suit the header into its WINDOWPOS and shrinks the rectangle to what is left below; moving
    // the window is up to the caller.
    BOOL Layout(HDLAYOUT* pHeaderLayout) { return (BOOL)::SendMessageW(m_hWnd, HDM_LAYOUT, 0, (LPARAM)pHeaderLayout); }
    int HitTest(LPHDHITTESTINFO pHeaderHitTestInfo)
        { return (int)::SendMessageW(m_hWnd, HDM_HITTEST, 0, (LPARAM)pHeaderHitTestInfo); }
    // The previous list comes back as its object or a temporary one.
    CImageList* SetImageList(CImageList* pImageList) {
        // A null pImageList becomes a null handle in GetSafeHandle and takes the list off the
        // header. The header doesn't destroy its image list, so the object passed in must outlive
        // its use.
        return CImageList::FromHandle(
            (HIMAGELIST)::SendMessageW(m_hWnd, HDM_SETIMAGELIST, 0, (LPARAM)pImageList->GetSafeHandle()));
    }
    CImageList* GetImageList() const { return CImageList::FromHandle((HIMAGELIST)::SendMessageW(m_hWnd, HDM_GETIMAGELIST, 0, 0)); }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
};

// CListCtrl: a list view control.
class FW_API CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    CListCtrl() {}
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // With extended window styles (WS_EX_*).
    virtual BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::CreateEx;
    int InsertColumn(int nCol, const LVCOLUMN* pColumn)
        { return (int)::SendMessageW(m_hWnd, LVM_INSERTCOLUMNW, nCol, (LPARAM)pColumn); }
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
    BOOL DeleteColumn(int nCol) { return (BOOL)::SendMessageW(m_hWnd, LVM_DELETECOLUMN, nCol, 0); }
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const
        { return (BOOL)::SendMessageW(m_hWnd, LVM_GETCOLUMNW, nCol, (LPARAM)pColumn); }
    BOOL SetColumn(int nCol, const LVCOLUMN* pColumn)
        { return (BOOL)::SendMessageW(m_hWnd, LVM_SETCOLUMNW, nCol, (LPARAM)pColumn); }
    int GetColumnWidth(int nCol) const { return (int)::SendMessageW(m_hWnd, LVM_GETCOLUMNWIDTH, nCol, 0); }
    // The width is sent in the low word, where the special values LVSCW_AUTOSIZE (-1) and
    // LVSCW_AUTOSIZE_USEHEADER (-2) also fit.
    BOOL SetColumnWidth(int nCol, int cx) { return (BOOL)::SendMessageW(m_hWnd, LVM_SETCOLUMNWIDTH, nCol, MAKELPARAM(cx, 0)); }
    // iSubItem must be 0: the texts of the other columns are set afterwards. In a sorted list the
    // item may land elsewhere than at iItem, so go on with the returned index.
    int InsertItem(const LVITEM* pItem) { return (int)::SendMessageW(m_hWnd, LVM_INSERTITEMW, 0, (LPARAM)pItem); }
    int InsertItem(int nItem, LPCTSTR lpszItem);
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    CString GetItemText(int nItem, int nSubItem) const;
    int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
    // The items behind it move up by one. To delete several, go from the highest index down, or
    // the loop skips items.
    BOOL DeleteItem(int nItem) { return (BOOL)::SendMessageW(m_hWnd, LVM_DELETEITEM, nItem, 0); }
    BOOL DeleteAllItems() { return (BOOL)::SendMessageW(m_hWnd, LVM_DELETEALLITEMS, 0, 0); }
    int GetItemCount() const { return (int)::SendMessageW(m_hWnd, LVM_GETITEMCOUNT, 0, 0); }
    // In a list with LVS_OWNERDATA this sets how many items exist, and the parent is asked for
    // their content. In other lists it reserves memory before many insertions and adds nothing.
    void SetItemCount(int nItems) { ::SendMessageW(m_hWnd, LVM_SETITEMCOUNT, nItems, 0); }
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL GetItem(LVITEM* pItem) const { return (BOOL)::SendMessageW(m_hWnd, LVM_GETITEMW, 0, (LPARAM)pItem); }
    BOOL SetItem(const LVITEM* pItem) { return (BOOL)::SendMessageW(m_hWnd, LVM_SETITEMW, 0, (LPARAM)pItem); }
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    UINT GetItemState(int nItem, UINT nMask) const
        { return (UINT)::SendMessageW(m_hWnd, LVM_GETITEMSTATE, nItem, nMask); }
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;
    int HitTest(LVHITTESTINFO* pHitTestInfo) const
        { return (int)::SendMessageW(m_hWnd, LVM_HITTEST, 0, (LPARAM)pHitTestInfo); }
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    int SubItemHitTest(LVHITTESTINFO* pInfo) { return (int)::SendMessageW(m_hWnd, LVM_SUBITEMHITTEST, 0, (LPARAM)pInfo); }
    // LVM_GETHEADER gives a window handle, which FromHandle turns into a CWnd. The cast is not
    // checked at run time; CHeaderCtrl adds no fields of its own, and its inline methods need just
    // m_hWnd.
    CHeaderCtrl* GetHeaderCtrl() const
        { return (CHeaderCtrl*)CWnd::FromHandle((HWND)::SendMessageW(m_hWnd, LVM_GETHEADER, 0, 0)); }
    // The mask in wParam is 0, so the new value replaces the whole set. With LVS_EX_GRIDLINES on,
    // SetExtendedStyle(LVS_EX_FULLROWSELECT) switches the grid lines off; to add a style, combine
    // it with GetExtendedStyle().
    DWORD SetExtendedStyle(DWORD dwNewStyle)
        { return (DWORD)::SendMessageW(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle); }
    DWORD GetExtendedStyle() const { return (DWORD)::SendMessageW(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0); }
    // The search begins behind nItem, which is itself left out; -1 starts at the first item.
    // Feeding the result back in with LVNI_SELECTED visits the selected items until -1 comes back.
    int GetNextItem(int nItem, int nFlags) const
        { return (int)::SendMessageW(m_hWnd, LVM_GETNEXTITEM, nItem, MAKELPARAM(nFlags, 0)); }
    UINT GetSelectedCount() const { return (UINT)::SendMessageW(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0); }
    int GetSelectionMark() const { return (int)::SendMessageW(m_hWnd, LVM_GETSELECTIONMARK, 0, 0); }
    // The mark is the item from which a selection with Shift starts. Moving it selects nothing.
    int SetSelectionMark(int iIndex) { return (int)::SendMessageW(m_hWnd, LVM_SETSELECTIONMARK, 0, iIndex); }
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& pos) const;
    int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const
        { return (int)::SendMessageW(m_hWnd, LVM_FINDITEMW, nStart, (LPARAM)pFindInfo); }
    // The callback gets the item data of two items, not their indexes, and dwData as its third
    // argument. Give the items distinct data before sorting, or it can't tell them apart. Indexes
    // taken before the call are out of date afterwards.
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
        { return (BOOL)::SendMessageW(m_hWnd, LVM_SORTITEMS, dwData, (LPARAM)pfnCompare); }
    BOOL EnsureVisible(int nItem, BOOL bPartialOK)
        { return (BOOL)::SendMessageW(m_hWnd, LVM_ENSUREVISIBLE, nItem, MAKELPARAM(bPartialOK, 0)); }
    // The previous list comes back as its object or a temporary one.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType) {
        // Unless the control has LVS_SHAREIMAGELISTS, it destroys its image lists along with
        // itself, while a CImageList destroys the list it holds. Set that style or Detach the
        // list, so that there is one owner. A null pImageList takes the list off.
        return CImageList::FromHandle((HIMAGELIST)::SendMessageW(m_hWnd, LVM_SETIMAGELIST, nImageListType,
                                                                 (LPARAM)pImageList->GetSafeHandle()));
    }
    CImageList* GetImageList(int nImageListType) const {
        return CImageList::FromHandle((HIMAGELIST)::SendMessageW(m_hWnd, LVM_GETIMAGELIST, nImageListType, 0));
    }
    int GetTopIndex() const { return (int)::SendMessageW(m_hWnd, LVM_GETTOPINDEX, 0, 0); }
    int GetCountPerPage() const { return (int)::SendMessageW(m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0); }
    // Marks the items as needing a repaint; they are drawn with the next WM_PAINT, or at once if
    // UpdateWindow follows.
    BOOL RedrawItems(int nFirst, int nLast) { return (BOOL)::SendMessageW(m_hWnd, LVM_REDRAWITEMS, nFirst, nLast); }
    BOOL Update(int nItem) { return (BOOL)::SendMessageW(m_hWnd, LVM_UPDATE, nItem, 0); }
    BOOL SetBkColor(COLORREF cr) { return (BOOL)::SendMessageW(m_hWnd, LVM_SETBKCOLOR, 0, cr); }
    COLORREF GetBkColor() const { return (COLORREF)::SendMessageW(m_hWnd, LVM_GETBKCOLOR, 0, 0); }
    BOOL SetTextColor(COLORREF cr) { return (BOOL)::SendMessageW(m_hWnd, LVM_SETTEXTCOLOR, 0, cr); }
    COLORREF GetTextColor() const { return (COLORREF)::SendMessageW(m_hWnd, LVM_GETTEXTCOLOR, 0, 0); }
    BOOL SetTextBkColor(COLORREF cr) { return (BOOL)::SendMessageW(m_hWnd, LVM_SETTEXTBKCOLOR, 0, cr); }
    COLORREF GetTextBkColor() const { return (COLORREF)::SendMessageW(m_hWnd, LVM_GETTEXTBKCOLOR, 0, 0); }
    int SetHotItem(int iIndex) { return (int)::SendMessageW(m_hWnd, LVM_SETHOTITEM, iIndex, 0); }
    int GetHotItem() const { return (int)::SendMessageW(m_hWnd, LVM_GETHOTITEM, 0, 0); }
    // The amounts are relative and in pixels, except that in list view the horizontal one counts
    // columns.
    BOOL Scroll(CSize size) { return (BOOL)::SendMessageW(m_hWnd, LVM_SCROLL, size.cx, size.cy); }

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Owner-drawn report lists (LVS_OWNERDRAWFIXED).
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
};

// CRichEditCtrl: a rich edit control (version 2 or later, "RichEdit20W").
class FW_API CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    CRichEditCtrl() {}
    // Loads the rich edit library first (AfxInitRichEdit2).
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    long GetTextLength() const { return (long)::SendMessageW(m_hWnd, WM_GETTEXTLENGTH, 0, 0); }
    long GetTextLengthEx(DWORD dwFlags, UINT uCodePage = 1200) const {
        // The flags choose between a precise and a quick count, and between characters and bytes.
        // Flags that contradict each other give E_INVALIDARG, which is a negative long, so check
        // the sign before allocating a buffer.
        GETTEXTLENGTHEX gtl = { dwFlags, uCodePage };
        return (long)::SendMessageW(m_hWnd, EM_GETTEXTLENGTHEX, (WPARAM)&gtl, 0);
    }
    void GetSel(CHARRANGE& cr) const { ::SendMessageW(m_hWnd, EM_EXGETSEL, 0, (LPARAM)&cr); }
    void GetSel(long& nStartChar, long& nEndChar) const {
        // Positions here are full 32-bit values, so no packed form as in CEdit is needed. The end
        // is the position after the last selected character.
        CHARRANGE cr = { 0, 0 };
        GetSel(cr);
        nStartChar = cr.cpMin;
        nEndChar = cr.cpMax;
    }
    void SetSel(CHARRANGE& cr) { ::SendMessageW(m_hWnd, EM_EXSETSEL, 0, (LPARAM)&cr); }
    void SetSel(long nStartChar, long nEndChar) {
        // 0 and -1 select the whole text.
        CHARRANGE cr = { nStartChar, nEndChar };
        SetSel(cr);
    }
    CString GetSelText() const;
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE)
        { ::SendMessageW(m_hWnd, EM_REPLACESEL, bCanUndo, (LPARAM)lpszNewText); }
    WORD GetSelectionType() const { return (WORD)::SendMessageW(m_hWnd, EM_SELECTIONTYPE, 0, 0); }
    void HideSelection(BOOL bHide, BOOL bPerm) { ::SendMessageW(m_hWnd, EM_HIDESELECTION, bHide, bPerm); }
    // Zero does not lift the limit here, unlike in CEdit: it sets the default of 64K characters.
    // Pass a large number for long documents.
    void LimitText(long nChars = 0) { ::SendMessageW(m_hWnd, EM_EXLIMITTEXT, 0, nChars); }
    long GetLimitText() const { return (long)::SendMessageW(m_hWnd, EM_GETLIMITTEXT, 0, 0); }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return (BOOL)::SendMessageW(m_hWnd, EM_SETREADONLY, bReadOnly, 0); }
    // wOp says how dwFlags is combined with the present options: ECOOP_SET replaces them, ECOOP_OR
    // adds, ECOOP_AND keeps the common ones and ECOOP_XOR toggles.
    UINT SetOptions(WORD wOp, DWORD dwFlags) { return (UINT)::SendMessageW(m_hWnd, EM_SETOPTIONS, wOp, dwFlags); }
    UINT GetOptions() const { return (UINT)::SendMessageW(m_hWnd, EM_GETOPTIONS, 0, 0); }
    // A rich edit control starts with an empty mask and then doesn't report changes such as
    // EN_CHANGE, so set the bits that the parent needs. The previous mask comes back; it can be
    // restored after a change that should stay silent.
    DWORD SetEventMask(DWORD dwEventMask) { return (DWORD)::SendMessageW(m_hWnd, EM_SETEVENTMASK, 0, dwEventMask); }
    DWORD GetEventMask() const { return (DWORD)::SendMessageW(m_hWnd, EM_GETEVENTMASK, 0, 0); }
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr)
        { return (COLORREF)::SendMessageW(m_hWnd, EM_SETBKGNDCOLOR, bSysColor, cr); }
    BOOL SetDefaultCharFormat(CHARFORMAT2& cf) { return CharFormat(SCF_DEFAULT, cf); }
    BOOL SetSelectionCharFormat(CHARFORMAT2& cf) { return CharFormat(SCF_SELECTION, cf); }
    // With an empty selection inside a word, SCF_WORD applies the format to that word. The message
    // wants it combined with SCF_SELECTION.
    BOOL SetWordCharFormat(CHARFORMAT2& cf) { return CharFormat(SCF_SELECTION | SCF_WORD, cf); }
    DWORD GetDefaultCharFormat(CHARFORMAT2& cf) const { return GetCharFormat(SCF_DEFAULT, cf); }
    DWORD GetSelectionCharFormat(CHARFORMAT2& cf) const { return GetCharFormat(SCF_SELECTION, cf); }
    BOOL SetParaFormat(PARAFORMAT2& pf) {
        // The control tells PARAFORMAT from PARAFORMAT2 by cbSize, so it is set here for the
        // caller. dwMask remains the caller's job: fields without their bit are ignored.
        pf.cbSize = sizeof(pf);
        return (BOOL)::SendMessageW(m_hWnd, EM_SETPARAFORMAT, 0, (LPARAM)&pf);
    }
    DWORD GetParaFormat(PARAFORMAT2& pf) const {
        pf.cbSize = sizeof(pf);
        // The result is the mask of the attributes that are the same throughout the selected
        // paragraphs. A field whose bit is missing holds no value for the whole selection.
        return (DWORD)::SendMessageW(m_hWnd, EM_GETPARAFORMAT, 0, (LPARAM)&pf);
    }
    // Calls the callback in es repeatedly before it returns. Adding SFF_SELECTION to nFormat
    // replaces the selection instead of the whole text. The return value counts the characters
    // read; whether it failed is told by es.dwError, so look there too.
    long StreamIn(int nFormat, EDITSTREAM& es) { return (long)::SendMessageW(m_hWnd, EM_STREAMIN, nFormat, (LPARAM)&es); }
    long StreamOut(int nFormat, EDITSTREAM& es) { return (long)::SendMessageW(m_hWnd, EM_STREAMOUT, nFormat, (LPARAM)&es); }
    int GetLineCount() const { return (int)::SendMessageW(m_hWnd, EM_GETLINECOUNT, 0, 0); }
    int GetFirstVisibleLine() const { return (int)::SendMessageW(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0); }
    int LineIndex(int nLine = -1) const { return (int)::SendMessageW(m_hWnd, EM_LINEINDEX, nLine, 0); }
    int LineLength(int nLine = -1) const { return (int)::SendMessageW(m_hWnd, EM_LINELENGTH, nLine, 0); }
    // Uses the message with the 32-bit index in lParam, so it also works for positions above
    // 65535. -1 asks for the line where the selection starts.
    long LineFromChar(long nIndex) const { return (long)::SendMessageW(m_hWnd, EM_EXLINEFROMCHAR, 0, nIndex); }
    void LineScroll(int nLines, int nChars = 0) { ::SendMessageW(m_hWnd, EM_LINESCROLL, nChars, nLines); }
    CPoint PosFromChar(UINT nChar) const {
        // The control writes the point through wParam and takes the character index in lParam. An
        // edit control gets the index in wParam and returns a packed value, so CEdit's version
        // can't be used for this.
        POINTL pt = { 0, 0 };
        ::SendMessageW(m_hWnd, EM_POSFROMCHAR, (WPARAM)&pt, nChar);
        return CPoint((int)pt.x, (int)pt.y);
    }
    int CharFromPos(CPoint pt) const {
        // Here lParam points to a POINTL instead of holding two packed words, and the result is
        // the plain character index, with no line number in the high word.
        POINTL ptl = { pt.x, pt.y };
        return (int)::SendMessageW(m_hWnd, EM_CHARFROMPOS, 0, (LPARAM)&ptl);
    }
    // Set chrg in the structure to the range to search; the match is stored in chrgText and its
    // start returned, or -1. From version 2 on the search runs backwards unless dwFlags holds
    // FR_DOWN.
    long FindText(DWORD dwFlags, FINDTEXTEX* pFindText) const
        { return (long)::SendMessageW(m_hWnd, EM_FINDTEXTEXW, dwFlags, (LPARAM)pFindText); }
    void GetRect(LPRECT lpRect) const { ::SendMessageW(m_hWnd, EM_GETRECT, 0, (LPARAM)lpRect); }
    void SetRect(LPCRECT lpRect) { ::SendMessageW(m_hWnd, EM_SETRECT, 0, (LPARAM)lpRect); }
    // lLineWidth is in twips. A null DC with width 0 wraps the lines at the window again, and one
    // with width 1 turns wrapping off.
    BOOL SetTargetDevice(HDC hDC, long lLineWidth)
        { return (BOOL)::SendMessageW(m_hWnd, EM_SETTARGETDEVICE, (WPARAM)hDC, lLineWidth); }
    // The control's OLE interface, with a reference for the caller.
    IRichEditOle* GetIRichEditOle() const {
        // Stays null if the control doesn't hand out the interface, so test the result. The caller
        // releases it when done.
        IRichEditOle* p = nullptr;
        ::SendMessageW(m_hWnd, EM_GETOLEINTERFACE, 0, (LPARAM)&p);
        return p;
    }
    // The control takes a reference of its own to the callback and drops it later, so the caller
    // still releases the one it holds.
    BOOL SetOLECallback(IRichEditOleCallback* pCallback)
        { return (BOOL)::SendMessageW(m_hWnd, EM_SETOLECALLBACK, 0, (LPARAM)pCallback); }
    BOOL CanUndo() const { return (BOOL)::SendMessageW(m_hWnd, EM_CANUNDO, 0, 0); }
    BOOL Undo() { return (BOOL)::SendMessageW(m_hWnd, EM_UNDO, 0, 0); }
    void EmptyUndoBuffer() { ::SendMessageW(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0); }
    // 0 asks whether some clipboard format can be pasted; otherwise nFormat is the one to test.
    BOOL CanPaste(UINT nFormat = 0) const { return (BOOL)::SendMessageW(m_hWnd, EM_CANPASTE, nFormat, 0); }
    void Clear() { ::SendMessageW(m_hWnd, WM_CLEAR, 0, 0); }
    void Copy() { ::SendMessageW(m_hWnd, WM_COPY, 0, 0); }
    void Cut() { ::SendMessageW(m_hWnd, WM_CUT, 0, 0); }
    void Paste() { ::SendMessageW(m_hWnd, WM_PASTE, 0, 0); }

private:
    BOOL CharFormat(WPARAM scf, CHARFORMAT2& cf) {
        // The size tells the control which version of the structure it gets; with a wrong one the
        // message fails. Setting it here spares the callers that, but they still choose with
        // dwMask which attributes change.
        cf.cbSize = sizeof(cf);
        return (BOOL)::SendMessageW(m_hWnd, EM_SETCHARFORMAT, scf, (LPARAM)&cf);
    }
    DWORD GetCharFormat(WPARAM scf, CHARFORMAT2& cf) const {
        cf.cbSize = sizeof(cf);
        // Returns the mask of valid attributes. For a selection that is partly bold, CFM_BOLD is
        // missing from it and the bold bit in dwEffects says nothing about the whole.
        return (DWORD)::SendMessageW(m_hWnd, EM_GETCHARFORMAT, scf, (LPARAM)&cf);
    }
};

// CToolTipCtrl: a tooltip window with its tools.
class FW_API CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl() {}
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    // A tool over the window (nIDTool 0 with a null rectangle: the whole
    // window, identified by its handle) with the text.
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    // Takes the text from a string resource by its ID; the overload above takes the text itself,
    // or LPSTR_TEXTCALLBACK to have the owner asked for it when the tip is shown.
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    // A tool is found by the window together with nIDTool, so pass the same pair as to AddTool.
    // This goes for UpdateTipText and SetToolRect as well.
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    // The tooltip sees the mouse messages of a tool's window this way, unless the tool was added
    // with TTF_SUBCLASS. Call it before the message is dispatched.
    void RelayEvent(LPMSG lpMsg) { ::SendMessageW(m_hWnd, TTM_RELAYEVENT, 0, (LPARAM)lpMsg); }
    void Activate(BOOL bActivate) { ::SendMessageW(m_hWnd, TTM_ACTIVATE, bActivate, 0); }
    // Sets the three delays in proportion: 500 gives 500 ms before the tip appears, 5000 ms until
    // it goes and 100 ms when moving on to the next tool.
    void SetDelayTime(UINT nDelay) { ::SendMessageW(m_hWnd, TTM_SETDELAYTIME, TTDT_AUTOMATIC, nDelay); }
    // dwDuration is not a time but picks the delay to set (TTDT_INITIAL, TTDT_AUTOPOP,
    // TTDT_RESHOW); iTime is its length in milliseconds.
    void SetDelayTime(DWORD dwDuration, int iTime) { ::SendMessageW(m_hWnd, TTM_SETDELAYTIME, dwDuration, iTime); }
    // A width also makes the tip break lines, including at line breaks in the text; -1 puts the
    // text on a single line again. The previous width comes back.
    int SetMaxTipWidth(int iWidth) { return (int)::SendMessageW(m_hWnd, TTM_SETMAXTIPWIDTH, 0, iWidth); }
    void SetTipBkColor(COLORREF clr) { ::SendMessageW(m_hWnd, TTM_SETTIPBKCOLOR, clr, 0); }
    void SetTipTextColor(COLORREF clr) { ::SendMessageW(m_hWnd, TTM_SETTIPTEXTCOLOR, clr, 0); }
    int GetToolCount() const { return (int)::SendMessageW(m_hWnd, TTM_GETTOOLCOUNT, 0, 0); }
    void Pop() { ::SendMessageW(m_hWnd, TTM_POP, 0, 0); }
    void Update() { ::SendMessageW(m_hWnd, TTM_UPDATE, 0, 0); }

private:
    void FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const;
};
