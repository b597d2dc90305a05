// Message maps: BEGIN_MESSAGE_MAP ... END_MESSAGE_MAP define one member that
// tests each entry in order and then asks the base class's map. Entries name
// the handler as a plain member name (ON_WM_PAINT(), ON_COMMAND(IDOK, OnOK)).
//
// The map member is called with:
//   a window message as it arrived (ON_WM_*, ON_MESSAGE, ON_REGISTERED_MESSAGE);
//   WM_COMMAND, wParam MAKEWPARAM(id, code), lParam the control (ON_COMMAND,
//     ON_CONTROL and its forms); code 0 for menus and accelerators;
//   WM_NOTIFY, lParam the NMHDR (ON_NOTIFY and its forms);
//   WM_REFLECT_BASE + message for messages a parent reflects to its child
//     (the _REFLECT forms).
#pragma once
#include "framework/FwDefs.h"

// Builds a window class's message dispatcher out of macros: the BEGIN macro opens a member
// function, entries expand to if statements in its body, and the END macro closes it by passing
// what is left to the base class. Entries unpack wParam and lParam into typed handler arguments,
// store the answer through pResult and return TRUE, so the first match ends the walk and entry
// order decides between overlapping ones. Forms whose handler may decline fall through to later
// entries instead. Reflected messages are shifted by this base so they cannot be mistaken for
// direct ones: WM_COMMAND, 0x0111, is tested as 0xBD11.
#define WM_REFLECT_BASE 0xBC00

// What a reflected WM_CTLCOLOR* carries to the child's map.
struct AFX_CTLCOLOR {
    // The reflect entry reads the DC and the type but not this handle.
    HWND hWnd;
    HDC hDC;
    // Needed because a single reflected number, WM_CTLCOLOR, stands for every control type,
    // whereas the direct messages encode the type in the message number.
    UINT nCtlType;
};

#define afx_msg

// Leaves the class in its protected section, so members declared after the macro are protected
// unless another access label follows.
#define DECLARE_MESSAGE_MAP() \
protected: \
    virtual BOOL OnMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

// The entries run inside a member function, so handlers may be private or virtual and their
// arguments are checked like those of an ordinary call. pResult must point to a real LRESULT,
// because lResult is bound to it before any entry is tested. The sizeof and void lines only keep
// unused names from raising warnings.
#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    BOOL theClass::OnMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) { \
        typedef theClass ThisClass; \
        typedef baseClass TheBaseClass; \
        (void)sizeof(ThisClass); \
        LRESULT& lResult = *pResult; \
        (void)lResult;

// The qualified call bypasses virtual dispatch; a plain OnMessageMap call would re-enter the most
// derived map and recurse without end. It needs the TheBaseClass typedef from the BEGIN macro.
#define END_MESSAGE_MAP() \
        return TheBaseClass::OnMessageMap(message, wParam, lParam, pResult); \
    }

// Entry helpers.
#define FW_MSG_X ((int)(short)LOWORD(lParam))
// The cast through short keeps the sign: a word of 0xFFF6 gives -10, not 65526. Negative
// coordinates are normal on monitors left of or above the primary one and while the mouse is
// captured.
#define FW_MSG_Y ((int)(short)HIWORD(lParam))
// The point is passed on as it came, with no conversion: client coordinates for the client-area
// mouse messages, screen coordinates for the wheel, hit-test, non-client and context-menu
// messages.
#define FW_MSG_POINT CPoint(FW_MSG_X, FW_MSG_Y)
// The body may hold several statements, but a comma outside parentheses would split the macro
// argument. TRUE means handled, whatever value the handler put in lResult.
#define FW_ENTRY(cond, body) \
    if (cond) { body; return TRUE; }

// Window messages.
#define ON_WM_CREATE() FW_ENTRY(message == WM_CREATE, lResult = (LRESULT)OnCreate((LPCREATESTRUCT)lParam))
// The handler's value is the answer; FALSE makes window creation fail.
#define ON_WM_NCCREATE() FW_ENTRY(message == WM_NCCREATE, lResult = (LRESULT)OnNcCreate((LPCREATESTRUCT)lParam))
#define ON_WM_DESTROY() FW_ENTRY(message == WM_DESTROY, OnDestroy(); lResult = 0)
// After the handler returns, only the caller's result is written and no member is touched, so the
// entry itself does not depend on the object outliving OnNcDestroy.
#define ON_WM_NCDESTROY() FW_ENTRY(message == WM_NCDESTROY, OnNcDestroy(); lResult = 0)
// The handler has to validate the update region, normally through BeginPaint, or Windows keeps
// sending WM_PAINT.
#define ON_WM_PAINT() FW_ENTRY(message == WM_PAINT, OnPaint(); lResult = 0)
#define ON_WM_NCPAINT() FW_ENTRY(message == WM_NCPAINT, OnNcPaint(); lResult = 0)
// A nonzero answer says the background is erased; zero leaves it marked for erasing at the next
// BeginPaint.
#define ON_WM_ERASEBKGND() \
    FW_ENTRY(message == WM_ERASEBKGND, lResult = (LRESULT)OnEraseBkgnd(AfxDCFromHandle((HDC)wParam)))
#define ON_WM_SIZE() FW_ENTRY(message == WM_SIZE, OnSize((UINT)wParam, FW_MSG_X, FW_MSG_Y); lResult = 0)
// lParam is the live drag rectangle in screen coordinates; the handler changes the size by editing
// it in place, and TRUE reports the message as processed.
#define ON_WM_SIZING() FW_ENTRY(message == WM_SIZING, OnSizing((UINT)wParam, (LPRECT)lParam); lResult = TRUE)
#define ON_WM_MOVE() FW_ENTRY(message == WM_MOVE, OnMove(FW_MSG_X, FW_MSG_Y); lResult = 0)
#define ON_WM_MOVING() FW_ENTRY(message == WM_MOVING, OnMoving((UINT)wParam, (LPRECT)lParam); lResult = TRUE)
#define ON_WM_TIMER() FW_ENTRY(message == WM_TIMER, OnTimer((UINT_PTR)wParam); lResult = 0)
#define ON_WM_CLOSE() FW_ENTRY(message == WM_CLOSE, OnClose(); lResult = 0)
#define ON_WM_SHOWWINDOW() FW_ENTRY(message == WM_SHOWWINDOW, OnShowWindow((BOOL)wParam, (UINT)lParam); lResult = 0)
#define ON_WM_ENABLE() FW_ENTRY(message == WM_ENABLE, OnEnable((BOOL)wParam); lResult = 0)
#define ON_WM_ACTIVATE() \
    FW_ENTRY(message == WM_ACTIVATE, \
        OnActivate(LOWORD(wParam), CWnd::FromHandle((HWND)lParam), (BOOL)HIWORD(wParam)); lResult = 0)
#define ON_WM_ACTIVATEAPP() FW_ENTRY(message == WM_ACTIVATEAPP, OnActivateApp((BOOL)wParam, (DWORD)lParam); lResult = 0)
#define ON_WM_NCACTIVATE() FW_ENTRY(message == WM_NCACTIVATE, lResult = (LRESULT)OnNcActivate((BOOL)wParam))
// The low word is the hit-test code and the high word the mouse message; the returned MA_ value
// decides on activation and on whether the click is discarded.
#define ON_WM_MOUSEACTIVATE() \
    FW_ENTRY(message == WM_MOUSEACTIVATE, \
        lResult = (LRESULT)OnMouseActivate(CWnd::FromHandle((HWND)wParam), LOWORD(lParam), HIWORD(lParam)))
#define ON_WM_SETFOCUS() FW_ENTRY(message == WM_SETFOCUS, OnSetFocus(CWnd::FromHandle((HWND)wParam)); lResult = 0)
#define ON_WM_KILLFOCUS() FW_ENTRY(message == WM_KILLFOCUS, OnKillFocus(CWnd::FromHandle((HWND)wParam)); lResult = 0)
#define ON_WM_CAPTURECHANGED() \
    FW_ENTRY(message == WM_CAPTURECHANGED, OnCaptureChanged(CWnd::FromHandle((HWND)lParam)); lResult = 0)
#define ON_WM_CANCELMODE() FW_ENTRY(message == WM_CANCELMODE, OnCancelMode(); lResult = 0)
#define ON_WM_GETMINMAXINFO() FW_ENTRY(message == WM_GETMINMAXINFO, OnGetMinMaxInfo((MINMAXINFO*)lParam); lResult = 0)
// WM_SIZE and WM_MOVE are produced by the default handling of this message, so a handler that does
// not pass it on silences ON_WM_SIZE and ON_WM_MOVE.
#define ON_WM_WINDOWPOSCHANGED() \
    FW_ENTRY(message == WM_WINDOWPOSCHANGED, OnWindowPosChanged((WINDOWPOS*)lParam); lResult = 0)
// Sent before the change takes effect, so edits to the structure alter the position, size or flags
// that are applied.
#define ON_WM_WINDOWPOSCHANGING() \
    FW_ENTRY(message == WM_WINDOWPOSCHANGING, OnWindowPosChanging((WINDOWPOS*)lParam); lResult = 0)
#define ON_WM_STYLECHANGED() FW_ENTRY(message == WM_STYLECHANGED, OnStyleChanged((int)wParam, (LPSTYLESTRUCT)lParam); lResult = 0)
#define ON_WM_STYLECHANGING() FW_ENTRY(message == WM_STYLECHANGING, OnStyleChanging((int)wParam, (LPSTYLESTRUCT)lParam); lResult = 0)
#define ON_WM_ENTERSIZEMOVE() FW_ENTRY(message == WM_ENTERSIZEMOVE, OnEnterSizeMove(); lResult = 0)
#define ON_WM_EXITSIZEMOVE() FW_ENTRY(message == WM_EXITSIZEMOVE, OnExitSizeMove(); lResult = 0)
// The command arrives unmasked. Windows uses its low four bits internally, so compare after
// masking with 0xFFF0: 0xF012 then matches SC_MOVE, 0xF010.
#define ON_WM_SYSCOMMAND() FW_ENTRY(message == WM_SYSCOMMAND, OnSysCommand((UINT)wParam, lParam); lResult = 0)
// The sender's data is valid only during the call; a handler that needs it later must copy it.
#define ON_WM_COPYDATA() \
    FW_ENTRY(message == WM_COPYDATA, \
        lResult = (LRESULT)OnCopyData(CWnd::FromHandle((HWND)wParam), (COPYDATASTRUCT*)lParam))
#define ON_WM_SETTINGCHANGE() FW_ENTRY(message == WM_SETTINGCHANGE, OnSettingChange((UINT)wParam, (LPCTSTR)lParam); lResult = 0)
#define ON_WM_SYSCOLORCHANGE() FW_ENTRY(message == WM_SYSCOLORCHANGE, OnSysColorChange(); lResult = 0)
#define ON_WM_DISPLAYCHANGE() FW_ENTRY(message == WM_DISPLAYCHANGE, lResult = OnDisplayChange(wParam, lParam))
// Returning FALSE objects to the end of the session; WM_ENDSESSION then reports the outcome.
#define ON_WM_QUERYENDSESSION() FW_ENTRY(message == WM_QUERYENDSESSION, lResult = (LRESULT)OnQueryEndSession())
#define ON_WM_ENDSESSION() FW_ENTRY(message == WM_ENDSESSION, OnEndSession((BOOL)wParam); lResult = 0)
#define ON_WM_DROPFILES() FW_ENTRY(message == WM_DROPFILES, OnDropFiles((HDROP)wParam); lResult = 0)
#define ON_WM_GETDLGCODE() FW_ENTRY(message == WM_GETDLGCODE, lResult = (LRESULT)OnGetDlgCode())
#define ON_WM_HELPINFO() FW_ENTRY(message == WM_HELPINFO, lResult = (LRESULT)OnHelpInfo((HELPINFO*)lParam))
#define ON_WM_PARENTNOTIFY() FW_ENTRY(message == WM_PARENTNOTIFY, OnParentNotify((UINT)wParam, lParam); lResult = 0)
// The low word is the popup's position in its parent menu, the high word tells whether it is the
// window menu.
#define ON_WM_INITMENUPOPUP() \
    FW_ENTRY(message == WM_INITMENUPOPUP, \
        OnInitMenuPopup(CMenu::FromHandle((HMENU)wParam), (UINT)LOWORD(lParam), (BOOL)HIWORD(lParam)); lResult = 0)

// Mouse and keyboard.
#define FW_MOUSE_ENTRY(msg, fn) FW_ENTRY(message == msg, fn((UINT)wParam, FW_MSG_POINT); lResult = 0)
// In the client-area entries wParam holds the MK_ flags of the buttons and modifier keys that are
// down.
#define ON_WM_MOUSEMOVE() FW_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() FW_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() FW_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
// Double clicks arrive only when the window class has CS_DBLCLKS; otherwise the second press is
// another button-down.
#define ON_WM_LBUTTONDBLCLK() FW_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() FW_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() FW_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() FW_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() FW_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() FW_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
// Hover and leave messages come only after TrackMouseEvent has asked for them, and the request
// must be renewed once one has been delivered.
#define ON_WM_MOUSEHOVER() FW_MOUSE_ENTRY(WM_MOUSEHOVER, OnMouseHover)
#define ON_WM_MOUSELEAVE() FW_ENTRY(message == WM_MOUSELEAVE, OnMouseLeave(); lResult = 0)
#define ON_WM_NCMOUSELEAVE() FW_ENTRY(message == WM_NCMOUSELEAVE, OnNcMouseLeave(); lResult = 0)
// The delta is signed: a high word of 0xFF88 gives -120, one notch towards the user. A FALSE from
// the handler becomes the result but does not continue the walk to the base class.
#define ON_WM_MOUSEWHEEL() \
    FW_ENTRY(message == WM_MOUSEWHEEL, \
        lResult = (LRESULT)OnMouseWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam), FW_MSG_POINT))
// The low word is the hit-test code, the high word the mouse message. TRUE stops further
// processing, so a child window does not then replace the cursor its parent has set.
#define ON_WM_SETCURSOR() \
    FW_ENTRY(message == WM_SETCURSOR, \
        lResult = (LRESULT)OnSetCursor(CWnd::FromHandle((HWND)wParam), LOWORD(lParam), HIWORD(lParam)))
// When the menu is asked for from the keyboard, lParam is -1 and the point becomes (-1, -1), so
// the handler must choose a position itself.
#define ON_WM_CONTEXTMENU() \
    FW_ENTRY(message == WM_CONTEXTMENU, OnContextMenu(CWnd::FromHandle((HWND)wParam), FW_MSG_POINT); lResult = 0)
#define ON_WM_NCHITTEST() FW_ENTRY(message == WM_NCHITTEST, lResult = (LRESULT)OnNcHitTest(FW_MSG_POINT))
// The structure is complete only when wParam is TRUE; when it is FALSE, lParam points to a single
// RECT, which coincides with rgrc[0], and the other members must not be read.
#define ON_WM_NCCALCSIZE() \
    FW_ENTRY(message == WM_NCCALCSIZE, OnNcCalcSize((BOOL)wParam, (NCCALCSIZE_PARAMS*)lParam); lResult = 0)
// The non-client button and move entries pass the hit-test code, such as HTCAPTION, as the first
// argument instead of key flags.
#define ON_WM_NCMOUSEMOVE() FW_MOUSE_ENTRY(WM_NCMOUSEMOVE, OnNcMouseMove)
#define ON_WM_NCLBUTTONDOWN() FW_MOUSE_ENTRY(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() FW_MOUSE_ENTRY(WM_NCLBUTTONUP, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() FW_MOUSE_ENTRY(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() FW_MOUSE_ENTRY(WM_NCRBUTTONDOWN, OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() FW_MOUSE_ENTRY(WM_NCRBUTTONUP, OnNcRButtonUp)
// Splits lParam into repeat count and flags. For 0xC01E0001 the count is 1 and the flags are
// 0xC01E: scan code 0x1E, with the two top bits marking a key that was down and is being released.
#define FW_KEY_ENTRY(msg, fn) \
    FW_ENTRY(message == msg, fn((UINT)wParam, (UINT)LOWORD(lParam), (UINT)HIWORD(lParam)); lResult = 0)
#define ON_WM_KEYDOWN() FW_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() FW_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_SYSKEYDOWN() FW_KEY_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() FW_KEY_ENTRY(WM_SYSKEYUP, OnSysKeyUp)
// Here the first argument is a character code, not the virtual-key code that the key-down and
// key-up entries pass.
#define ON_WM_CHAR() FW_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_SYSCHAR() FW_KEY_ENTRY(WM_SYSCHAR, OnSysChar)

// Scrolling: the bar is null for a window's own scroll bars.
#define ON_WM_HSCROLL() \
    FW_ENTRY(message == WM_HSCROLL, \
        OnHScroll(LOWORD(wParam), HIWORD(wParam), (CScrollBar*)CWnd::FromHandle((HWND)lParam)); lResult = 0)
// The position is a 16-bit word, so a thumb at 70000 arrives as 4464; for larger ranges ask the
// scroll bar for its full position.
#define ON_WM_VSCROLL() \
    FW_ENTRY(message == WM_VSCROLL, \
        OnVScroll(LOWORD(wParam), HIWORD(wParam), (CScrollBar*)CWnd::FromHandle((HWND)lParam)); lResult = 0)

// Owner drawing and control colours (the parent's side).
#define ON_WM_CTLCOLOR() \
    FW_ENTRY(message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC, \
        lResult = (LRESULT)OnCtlColor(AfxDCFromHandle((HDC)wParam), CWnd::FromHandle((HWND)lParam), \
                                      message - WM_CTLCOLORMSGBOX))
// The first argument is the control's id, or 0 when a menu item is being drawn.
#define ON_WM_DRAWITEM() \
    FW_ENTRY(message == WM_DRAWITEM, OnDrawItem((int)wParam, (LPDRAWITEMSTRUCT)lParam); lResult = TRUE)
#define ON_WM_MEASUREITEM() \
    FW_ENTRY(message == WM_MEASUREITEM, OnMeasureItem((int)wParam, (LPMEASUREITEMSTRUCT)lParam); lResult = TRUE)
// The answer is the sort order of the two items: -1, 0 or 1.
#define ON_WM_COMPAREITEM() \
    FW_ENTRY(message == WM_COMPAREITEM, lResult = (LRESULT)OnCompareItem((int)wParam, (LPCOMPAREITEMSTRUCT)lParam))
#define ON_WM_DELETEITEM() \
    FW_ENTRY(message == WM_DELETEITEM, OnDeleteItem((int)wParam, (LPDELETEITEMSTRUCT)lParam); lResult = TRUE)

// Reflected messages (the child's side). A reflected CtlColor that returns
// null leaves the colour to the parent.
#define ON_WM_CTLCOLOR_REFLECT() \
    if (message == WM_REFLECT_BASE + WM_CTLCOLOR) { \
        AFX_CTLCOLOR* pCtl_ = (AFX_CTLCOLOR*)lParam; \
        HBRUSH hbr_ = (HBRUSH)CtlColor(AfxDCFromHandle(pCtl_->hDC), pCtl_->nCtlType); \
        if (hbr_ != nullptr) { lResult = (LRESULT)hbr_; return TRUE; } \
    }
// Reflected owner-draw entries drop the control id, since the receiver is the control itself.
#define ON_WM_DRAWITEM_REFLECT() \
    FW_ENTRY(message == WM_REFLECT_BASE + WM_DRAWITEM, DrawItem((LPDRAWITEMSTRUCT)lParam); lResult = TRUE)
#define ON_WM_MEASUREITEM_REFLECT() \
    FW_ENTRY(message == WM_REFLECT_BASE + WM_MEASUREITEM, MeasureItem((LPMEASUREITEMSTRUCT)lParam); lResult = TRUE)
#define ON_WM_COMPAREITEM_REFLECT() \
    FW_ENTRY(message == WM_REFLECT_BASE + WM_COMPAREITEM, lResult = (LRESULT)CompareItem((LPCOMPAREITEMSTRUCT)lParam))
#define ON_WM_DELETEITEM_REFLECT() \
    FW_ENTRY(message == WM_REFLECT_BASE + WM_DELETEITEM, DeleteItem((LPDELETEITEMSTRUCT)lParam); lResult = TRUE)
#define ON_WM_HSCROLL_REFLECT() \
    FW_ENTRY(message == WM_REFLECT_BASE + WM_HSCROLL, HScroll(LOWORD(wParam), HIWORD(wParam)); lResult = 0)
#define ON_WM_VSCROLL_REFLECT() \
    FW_ENTRY(message == WM_REFLECT_BASE + WM_VSCROLL, VScroll(LOWORD(wParam), HIWORD(wParam)); lResult = 0)
#define ON_WM_PARENTNOTIFY_REFLECT() \
    FW_ENTRY(message == WM_REFLECT_BASE + WM_PARENTNOTIFY, ParentNotify((UINT)wParam, lParam); lResult = 0)

// Any message.
#define ON_MESSAGE(msg, fn) FW_ENTRY(message == (UINT)(msg), lResult = (LRESULT)fn(wParam, lParam))
// The id is a variable filled at run time. The zero test matters because RegisterWindowMessage
// returns 0 on failure, and without it the handler would run for WM_NULL, whose number is also 0.
#define ON_REGISTERED_MESSAGE(nMessageVariable, fn) \
    FW_ENTRY(message == (UINT)(nMessageVariable) && message != 0, lResult = (LRESULT)fn(wParam, lParam))
// Thread messages (CWinThread maps): void fn(WPARAM, LPARAM).
#define ON_THREAD_MESSAGE(msg, fn) FW_ENTRY(message == (UINT)(msg), fn(wParam, lParam); lResult = 0)
#define ON_REGISTERED_THREAD_MESSAGE(nMessageVariable, fn) \
    FW_ENTRY(message == (UINT)(nMessageVariable) && message != 0, fn(wParam, lParam); lResult = 0)

// Commands and control notifications.
#define FW_IS_COMMAND(code, id) \
    (message == WM_COMMAND && HIWORD(wParam) == (WORD)(code) && LOWORD(wParam) == (WORD)(id))
// Both ends are inclusive and compared as 16-bit words; a range whose first id exceeds the second
// matches nothing.
#define FW_IS_COMMAND_RANGE(code, id1, id2) \
    (message == WM_COMMAND && HIWORD(wParam) == (WORD)(code) && \
     LOWORD(wParam) >= (WORD)(id1) && LOWORD(wParam) <= (WORD)(id2))
// BN_CLICKED is also 0, so this entry answers a push button's click as well as a menu item with
// the same id.
#define ON_COMMAND(id, fn) FW_ENTRY(FW_IS_COMMAND(0, id), fn(); lResult = 0)
#define ON_COMMAND_RANGE(id1, id2, fn) FW_ENTRY(FW_IS_COMMAND_RANGE(0, id1, id2), fn((UINT)LOWORD(wParam)); lResult = 0)
// A handler that returns FALSE declines the command, and later entries and then the base class
// still get to see it.
#define ON_COMMAND_EX(id, fn) \
    if (FW_IS_COMMAND(0, id) && fn((UINT)LOWORD(wParam))) { lResult = 0; return TRUE; }
#define ON_COMMAND_EX_RANGE(id1, id2, fn) \
    if (FW_IS_COMMAND_RANGE(0, id1, id2) && fn((UINT)LOWORD(wParam))) { lResult = 0; return TRUE; }
// No command-UI class exists: an update handler would never be called, so
// asking for one is an error rather than an entry that silently does nothing.
#define ON_UPDATE_COMMAND_UI(id, fn) \
    static_assert(sizeof(id) == 0, "ON_UPDATE_COMMAND_UI: the framework has no command-UI class yet");
// sizeof is never 0, so the assertion fails wherever the macro is used, while merely including the
// header compiles.
#define ON_UPDATE_COMMAND_UI_RANGE(id1, id2, fn) \
    static_assert(sizeof(id1) == 0, "ON_UPDATE_COMMAND_UI_RANGE: the framework has no command-UI class yet");
#define ON_CONTROL(code, id, fn) FW_ENTRY(FW_IS_COMMAND(code, id), fn(); lResult = 0)
#define ON_CONTROL_RANGE(code, id1, id2, fn) \
    FW_ENTRY(FW_IS_COMMAND_RANGE(code, id1, id2), fn((UINT)LOWORD(wParam)); lResult = 0)
// No id is tested, because the control handles its own notification. The result is 1 here, where
// the parent-side entries give 0.
#define ON_CONTROL_REFLECT(code, fn) \
    FW_ENTRY(message == WM_REFLECT_BASE + WM_COMMAND && HIWORD(wParam) == (WORD)(code), fn(); lResult = 1)
// Only a TRUE from the handler consumes the notification and sets the result; otherwise the walk
// goes on with lResult unchanged.
#define ON_CONTROL_REFLECT_EX(code, fn) \
    if (message == WM_REFLECT_BASE + WM_COMMAND && HIWORD(wParam) == (WORD)(code) && fn()) { lResult = 1; return TRUE; }

// Makes the same test as ON_COMMAND for the same id, so if a map lists both, only the first one
// runs.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
// Buttons send their focus notifications only with the BS_NOTIFY style.
#define ON_BN_SETFOCUS(id, fn) ON_CONTROL(BN_SETFOCUS, id, fn)
#define ON_BN_KILLFOCUS(id, fn) ON_CONTROL(BN_KILLFOCUS, id, fn)
// Sent after the edit control has redrawn, while EN_UPDATE comes before the altered text is shown.
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_MAXTEXT(id, fn) ON_CONTROL(EN_MAXTEXT, id, fn)
#define ON_EN_HSCROLL(id, fn) ON_CONTROL(EN_HSCROLL, id, fn)
#define ON_EN_VSCROLL(id, fn) ON_CONTROL(EN_VSCROLL, id, fn)
// Notification codes are unique only within one control class: CBN_SELCHANGE and LBN_SELCHANGE are
// both 1, so the id is what separates them. Setting the selection from code with CB_SETCURSEL does
// not send this.
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_DBLCLK(id, fn) ON_CONTROL(CBN_DBLCLK, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(CBN_SETFOCUS, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_EDITUPDATE(id, fn) ON_CONTROL(CBN_EDITUPDATE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_SELENDCANCEL(id, fn) ON_CONTROL(CBN_SELENDCANCEL, id, fn)
// List boxes send this only with the LBS_NOTIFY style.
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
// Static controls send clicks only with SS_NOTIFY. STN_CLICKED is 0, so this too makes the same
// test as ON_COMMAND.
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#define ON_STN_DBLCLK(id, fn) ON_CONTROL(STN_DBLCLK, id, fn)

// Notifications (WM_NOTIFY): void fn(NMHDR*, LRESULT*).
#define FW_IS_NOTIFY(code_) \
    (message == WM_NOTIFY && ((NMHDR*)lParam)->code == (UINT)(code_))
// The message is tested first, so lParam is read as an NMHDR only for WM_NOTIFY. Codes are
// negative numbers compared as UINT: NM_CLICK, -2, matches 0xFFFFFFFE. The entry does not set
// lResult; a handler that leaves its result argument alone leaves the caller's value standing.
#define ON_NOTIFY(code, id, fn) \
    FW_ENTRY(FW_IS_NOTIFY(code) && ((NMHDR*)lParam)->idFrom == (UINT_PTR)(id), fn((NMHDR*)lParam, pResult))
// The handler gets the sender's id first, so one function can tell the controls of the range
// apart.
#define ON_NOTIFY_RANGE(code, id1, id2, fn) \
    FW_ENTRY(FW_IS_NOTIFY(code) && ((NMHDR*)lParam)->idFrom >= (UINT_PTR)(id1) && \
             ((NMHDR*)lParam)->idFrom <= (UINT_PTR)(id2), \
             fn((UINT)((NMHDR*)lParam)->idFrom, (NMHDR*)lParam, pResult))
// FALSE from the handler passes the notification on, but anything it already wrote to the result
// stays there.
#define ON_NOTIFY_EX(code, id, fn) \
    if (FW_IS_NOTIFY(code) && ((NMHDR*)lParam)->idFrom == (UINT_PTR)(id) && \
        fn((UINT)((NMHDR*)lParam)->idFrom, (NMHDR*)lParam, pResult)) return TRUE;
#define ON_NOTIFY_REFLECT(nCode, fn) \
    FW_ENTRY(message == WM_REFLECT_BASE + WM_NOTIFY && ((NMHDR*)lParam)->code == (UINT)(nCode), \
             fn((NMHDR*)lParam, pResult))
// Lets a control look at its own notification and return FALSE to leave it to later entries and
// the base class.
#define ON_NOTIFY_REFLECT_EX(nCode, fn) \
    if (message == WM_REFLECT_BASE + WM_NOTIFY && ((NMHDR*)lParam)->code == (UINT)(nCode) && \
        fn((NMHDR*)lParam, pResult)) return TRUE;
