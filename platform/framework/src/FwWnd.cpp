// CWnd: handle maps, creation hook, window procedure, dispatch and reflection.
#include "framework/FwWnd.h"
#include "framework/FwApp.h"
#include "framework/FwCtrl.h"
#include "framework/FwDialog.h"
#include "framework/FwModule.h"
#include "framework/FwOle.h"
#include "FwState.h"
#include <exception>
#include <vector>

namespace {
// The two member pointers tell the map template which CWnd field holds the handle and which table
// in the thread state holds this thread's temporary wrappers. CWnd lookups, Attach and Detach go
// through this one type.
typedef FwHandleMap<HWND, CWnd, &CWnd::m_hWnd, &FwThreadState::tempWnd> WndMap;

// The replaced window procedure, kept with the window so that a window whose
// object went away still reaches its own class procedure.
const wchar_t kSuperProp[] = L"FwSuperWndProc";

// Offers a message of the parent to the child's own object (reflection).
bool ReflectTo(HWND hParent, HWND hChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // A null handle means there is no control to ask, and a window that names itself as the source
    // is not its own child. Both cases return false, so the caller goes on with the parent's
    // handling.
    if (hChild == nullptr || hChild == hParent) return false;
    // The permanent lookup finds an object the program attached itself, and creates no temporary
    // wrapper for a child without one.
    CWnd* pChild = CWnd::FromHandlePermanent(hChild);
    return pChild != nullptr && pChild->OnChildNotify(message, wParam, lParam, pResult) != FALSE;
}

LRESULT CallSuper(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    WNDPROC pfn = (WNDPROC)::GetPropW(hWnd, kSuperProp);
    // A stored procedure equal to AfxWndProc would come straight back here through AfxWndProc and
    // recurse without end, so that case goes to DefWindowProcW, as does a window with no stored
    // procedure.
    if (pfn != nullptr && pfn != AfxWndProc) return ::CallWindowProcW(pfn, hWnd, nMsg, wParam, lParam);
    return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
}
}

// ---- thread state and fault log ----

FwThreadState::~FwThreadState() {
    // The temporary wrappers belong to this thread's state and go with it, so a pointer to one
    // must not outlive the thread.
    FwFreeTemps(tempWnd, &CWnd::m_hWnd);
    FwFreeTemps(tempMenu, &CMenu::m_hMenu);
    FwFreeTemps(tempImageList, &CImageList::m_hImageList);
    // The creation hook is still set here if the thread ended between AfxHookWindowCreate and
    // AfxUnhookWindowCreate.
    if (hHookOldCbtFilter) ::UnhookWindowsHookEx(hHookOldCbtFilter);
}

namespace {
// Runs as the fiber-local storage callback, which Windows calls with the slot's value when a
// thread or fiber ends. This is what deletes the state allocated in AfxThreadState.
void WINAPI FreeThreadState(void* p) {
    delete static_cast<FwThreadState*>(p);
}

DWORD AllocStateSlot() {
    // The slot's callback runs at every thread's end: keep this DLL loaded.
    HMODULE self = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                         reinterpret_cast<LPCWSTR>(&FreeThreadState), &self);
    return ::FlsAlloc(FreeThreadState);
}
}

// Gives each thread its own state, made on the first call. The slot is allocated once for the
// process by the static initialiser, while the value behind it differs per thread, so the returned
// reference must not be handed to another thread.
FwThreadState& AfxThreadState() {
    static DWORD slot = AllocStateSlot();
    FwThreadState* state = static_cast<FwThreadState*>(::FlsGetValue(slot));
    if (state == nullptr) {
        state = new FwThreadState;
        ::FlsSetValue(slot, state);
    }
    return *state;
}

void AfxLogFault(const wchar_t* where, const wchar_t* what) {
    wchar_t line[600];
    // _snwprintf writes no terminator when the text fills the limit. The limit of 599 leaves the
    // last of the 600 elements free, and the next statement puts the terminator there, so an
    // overlong message is cut instead of running on.
    _snwprintf(line, CountArray(line) - 1, L"Framework: exception stopped in %s: %s\n", where, what ? what : L"");
    line[CountArray(line) - 1] = 0;
    ::OutputDebugStringW(line);
}

// Must be called from inside a catch block: the bare throw raises the current exception again so
// that the handlers below can sort it by type. With no exception in flight, a bare throw ends the
// process.
void AfxLogCurrentException(const wchar_t* where) {
    try {
        throw;
    } catch (CException* e) {
        wchar_t text[256] = L"";
        if (e != nullptr) {
            e->GetErrorMessage(text, CountArray(text));
            // Framework exceptions travel as pointers, so whoever stops one has to release it. The
            // text is copied out first, because the object may be gone after Delete.
            e->Delete();
        }
        AfxLogFault(where, text[0] ? text : L"framework exception");
    } catch (const wchar_t* s) {
        AfxLogFault(where, s);
    } catch (const CString& s) {
        AfxLogFault(where, s);
    } catch (const std::exception& e) {
        wchar_t text[256];
        MultiByteToWideChar(CP_ACP, 0, e.what(), -1, text, CountArray(text));
        // MultiByteToWideChar leaves the buffer unterminated when the converted text does not fit,
        // so the last element is forced to zero.
        text[CountArray(text) - 1] = 0;
        AfxLogFault(where, text);
    } catch (...) {
        AfxLogFault(where, L"unknown exception");
    }
}

// Logs a fault from a creation handler and, where possible, keeps it for the code that asked for
// the window. An exception cannot travel through the system's own creation call, so it is parked
// in the thread state and raised again by FwCreationScope::Finish.
void AfxKeepCreationFault(const wchar_t* where) {
    std::exception_ptr ep = std::current_exception();
    bool framework = false;
    try {
        // This inner throw and catch serves just to learn the type. The outer exception stays
        // current afterwards, so AfxLogCurrentException can raise it once more.
        throw;
    } catch (CException*) {
        framework = true;
    } catch (...) {
    }
    AfxLogCurrentException(where);
    FwThreadState& ts = AfxThreadState();
    // A CException is not kept, because logging has just called Delete on it and the saved pointer
    // would refer to a released object. For other types the first fault wins, and nothing is kept
    // when no creation scope is open on this thread.
    if (!framework && ts.nCreating > 0 && !ts.pendingCreate) ts.pendingCreate = ep;
}

// Opens one level of window creation. A handler may create further windows, so the outer level's
// pending fault is set aside and this level starts with none. Otherwise an inner Finish could
// raise a fault that belongs to the outer window.
FwCreationScope::FwCreationScope() {
    FwThreadState& ts = AfxThreadState();
    m_outer = ts.pendingCreate;
    ts.pendingCreate = nullptr;
    ts.nCreating++;
}

FwCreationScope::~FwCreationScope() {
    FwThreadState& ts = AfxThreadState();
    ts.nCreating--;
    // Puts back the outer level's fault. A fault of this level that Finish did not raise is
    // dropped here, which is what happens when CreateEx returns early.
    ts.pendingCreate = m_outer;
}

// Raises the kept fault in the creator's own context, after the system call has returned. The slot
// is emptied before the rethrow, and the destructor then restores the outer level while the stack
// unwinds.
void FwCreationScope::Finish() {
    FwThreadState& ts = AfxThreadState();
    std::exception_ptr ep = ts.pendingCreate;
    ts.pendingCreate = nullptr;
    if (ep) std::rethrow_exception(ep);
}

void AFXAPI AfxTraceLine(LPCTSTR lpszFormat, ...) {
    CString s;
    va_list args;
    va_start(args, lpszFormat);
    s.FormatV(lpszFormat, args);
    va_end(args);
    s += L"\n";
    ::OutputDebugStringW(s);
}

// ---- CCmdTarget ----

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

BOOL CCmdTarget::OnMessageMap(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

// Turns a routed command into a message map lookup. Control events are refused here, notifications
// carry their data in pExtra, and the rest is packed as WM_COMMAND. For example, nID 100 with code
// 0x0300 becomes wParam 0x03000064.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void*) {
    LRESULT lResult = 0;
    if (nCode == CN_EVENT) return FALSE;   // control events: event sink maps only
    if (HIWORD(nCode) == WM_NOTIFY) {
        // pExtra: { LRESULT* pResult; NMHDR* pNMHDR; } as MFC passes it.
        struct Notify { LRESULT* pResult; NMHDR* pNMHDR; };
        Notify* n = static_cast<Notify*>(pExtra);
        if (n == nullptr || n->pNMHDR == nullptr) return FALSE;
        // The caller may pass no result pointer, so a local one stands in and handlers can write
        // their result without checking.
        return OnMessageMap(WM_NOTIFY, nID, (LPARAM)n->pNMHDR, n->pResult ? n->pResult : &lResult);
    }
    return OnMessageMap(WM_COMMAND, MAKEWPARAM(nID, (WORD)nCode), 0, &lResult);
}

// ---- CWnd: maps ----

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
// These constants wrap the special insert-after values of SetWindowPos, not real windows. The
// constructor does not enter them in the handle map, so the destructor finds no match and destroys
// nothing.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::CWnd() : m_hWnd(nullptr), m_nFlags(0), m_nModalResult(0), m_pfnSuper(nullptr) {}
// Records the handle without entering it in the map, so this object receives no messages and does
// not own the window. Use Attach or SubclassWindow for that.
CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd), m_nFlags(0), m_nModalResult(0), m_pfnSuper(nullptr) {}

// By this point the derived parts are gone, so messages sent during the destruction below reach
// CWnd's own handlers and not overrides. A class that needs its WM_DESTROY handling must destroy
// the window before its object.
CWnd::~CWnd() {
    // A hosted control closes with its object; a host closes its controls.
    if (m_pCtrlSite != nullptr) m_pCtrlSite->DestroyControl();
    if (m_pCtrlCont != nullptr) {
        COleControlContainer* pCont = m_pCtrlCont;
        // The member is cleared before the controls shut down, so code that runs during the
        // shutdown no longer finds the container on this window.
        m_pCtrlCont = nullptr;
        pCont->OnUIDestroy();
        delete pCont;
    }
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) {
        // Still attached: the window goes with its object.
        if (::IsWindow(m_hWnd) && ::GetWindowThreadProcessId(m_hWnd, nullptr) == ::GetCurrentThreadId())
            ::DestroyWindow(m_hWnd);
        // DestroyWindow works only on the thread that owns the window. For a window of another
        // thread, or one already gone, removing the map entry is what keeps later lookups from
        // finding a dead object.
        WndMap::Remove(m_hWnd, this);
    }
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) { return WndMap::Permanent(hWnd); }
// Unlike FromHandlePermanent, this may hand out a temporary wrapper for a window with no attached
// object. Such a pointer is good until the temporary maps are cleared, so store the HWND instead.
CWnd* PASCAL CWnd::FromHandle(HWND hWnd) { return WndMap::FromHandle(hWnd); }
void PASCAL CWnd::DeleteTempMap() { WndMap::DeleteTemps(); }

// Frees the temporary wrappers of this thread in one go. It belongs at a point where no caller up
// the stack still uses a pointer obtained from a FromHandle call.
void AFXAPI AfxUnlockTempMaps() {
    CWnd::DeleteTempMap();
    CMenu::DeleteTempMap();
    CImageList::DeleteTempMap();
    AfxDeleteTempObjects();
}

// Refuses a null handle, an object that already has a window, and a handle the map will not take.
// m_hWnd is set after the map has accepted the pair, so a failed call leaves the object unchanged.
// The window procedure is not touched.
BOOL CWnd::Attach(HWND hWndNew) {
    if (hWndNew == nullptr || m_hWnd != nullptr || !WndMap::Add(hWndNew, this)) return FALSE;
    m_hWnd = hWndNew;
    return TRUE;
}

// Separates object and window and leaves the window alive. Its procedure may still be AfxWndProc,
// which then finds no object and falls back to the procedure kept with the window.
HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    WndMap::Remove(hWnd, this);
    m_hWnd = nullptr;
    return hWnd;
}

// ---- creation ----

namespace {
// Recognises input method windows by class style or by class name. The system may create one in
// the middle of another window's creation, and CbtFilterHook must not bind the waiting object to
// it.
bool IsImeWindow(HWND hWnd) {
    if (::GetClassLongW(hWnd, GCL_STYLE) & CS_IME) return true;
    wchar_t name[16];
    if (::GetClassNameW(hWnd, name, CountArray(name)) && _wcsicmp(name, L"IME") == 0) return true;
    return false;
}

// Attaches the object and puts the framework's procedure in front of the
// window's own one.
bool SubclassAttached(CWnd* pWnd, HWND hWnd) {
    // A null return means the procedure could not be replaced, and the callers then undo the
    // Attach.
    WNDPROC old = (WNDPROC)::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
    if (old == nullptr) return false;
    if (old != AfxWndProc) {
        *pWnd->GetSuperWndProcAddr() = old;
        ::SetPropW(hWnd, kSuperProp, (HANDLE)old);
    } else {
        // Already the framework's (an object was detached from it): the
        // window's own procedure was kept with the window.
        *pWnd->GetSuperWndProcAddr() = (WNDPROC)::GetPropW(hWnd, kSuperProp);
    }
    return true;
}

// Binds the object waiting in pWndInit to the window being created. Windows calls the hook before
// the new window gets its first message, so even WM_NCCREATE reaches the object.
LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam) {
    FwThreadState& ts = AfxThreadState();
    if (code == HCBT_CREATEWND && ts.pWndInit != nullptr) {
        HWND hWnd = (HWND)wParam;
        if (!IsImeWindow(hWnd)) {
            CWnd* pWndInit = ts.pWndInit;
            // Cleared before anything else runs, for two reasons: windows created from inside the
            // steps below must not be bound to the same object, and AfxUnhookWindowCreate reads
            // the null as proof that the hook saw the window.
            ts.pWndInit = nullptr;
            try {
                if (pWndInit->Attach(hWnd)) {
                    // Runs with the handle attached but before the procedure is replaced, so an
                    // override can use m_hWnd while the window still has its own procedure.
                    pWndInit->PreSubclassWindow();
                    if (!SubclassAttached(pWndInit, hWnd)) pWndInit->Detach();
                }
            } catch (...) {
                AfxLogCurrentException(L"window creation");
            }
        }
    }
    // Reached on each path, also after a fault, so that other hooks of the thread still see the
    // event.
    return ::CallNextHookEx(ts.hHookOldCbtFilter, code, wParam, lParam);
}
}

// Must be followed by the creation call and then AfxUnhookWindowCreate on the same thread. The
// hook is limited to the calling thread and is installed once; a later call while it is in place
// just changes the waiting object.
void AFXAPI AfxHookWindowCreate(CWnd* pWnd) {
    FwThreadState& ts = AfxThreadState();
    if (ts.pWndInit == pWnd) return;
    if (ts.hHookOldCbtFilter == nullptr)
        ts.hHookOldCbtFilter = ::SetWindowsHookExW(WH_CBT, CbtFilterHook, nullptr, ::GetCurrentThreadId());
    ts.pWndInit = pWnd;
}

// Ends what AfxHookWindowCreate began. FALSE says that the object is still waiting, so no window
// was bound to it and the caller has to clean up itself.
BOOL AFXAPI AfxUnhookWindowCreate() {
    FwThreadState& ts = AfxThreadState();
    if (ts.hHookOldCbtFilter != nullptr) {
        ::UnhookWindowsHookEx(ts.hHookOldCbtFilter);
        ts.hHookOldCbtFilter = nullptr;
    }
    if (ts.pWndInit != nullptr) {
        ts.pWndInit = nullptr;
        return FALSE;   // the hook never saw the window
    }
    return TRUE;
}

namespace {
// The lock is allocated once and not freed, so it stays usable while other static objects are torn
// down at exit.
FwLock& ClassLock() {
    static FwLock* lock = new FwLock;
    return *lock;
}
}

// A class that already exists under this name counts as success, and its settings are not compared
// with the ones passed in. Different settings therefore need different names.
BOOL AFXAPI AfxRegisterClass(WNDCLASS* lpWndClass) {
    WNDCLASS wc;
    if (::GetClassInfoW(lpWndClass->hInstance, lpWndClass->lpszClassName, &wc)) return TRUE;
    return ::RegisterClassW(lpWndClass) != 0;
}

LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    // One name per combination, kept for the life of the process.
    static std::vector<CString>* names = new std::vector<CString>;
    // Held for the search, the registration and the insertion together, so two threads asking for
    // the same combination cannot both register it.
    FwLockGuard g(ClassLock());
    HINSTANCE hInst = AfxGetInstanceHandle();
    CString name;
    // The name is built from the settings, so equal requests give equal names. Style 3 with no
    // cursor, brush or icon gives "Afx:", the instance, then ":3"; otherwise the three handles
    // follow as well.
    if (hCursor == nullptr && hbrBackground == nullptr && hIcon == nullptr)
        name.Format(L"Afx:%p:%x", hInst, nClassStyle);
    else
        name.Format(L"Afx:%p:%x:%p:%p:%p", hInst, nClassStyle, hCursor, hbrBackground, hIcon);
    for (const CString& n : *names)
        if (n == name) return n;
    WNDCLASS wc = {};
    wc.style = nClassStyle;
    // The class itself uses the system's default procedure. AfxWndProc is put in front of each
    // window later, by the creation hook or by SubclassWindow.
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = hInst;
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = name;
    if (!AfxRegisterClass(&wc)) return nullptr;
    // Added after registration succeeded, so a failed attempt is not remembered and the next call
    // tries again.
    names->push_back(name);
    return names->back();
}

namespace {
// The framework's named classes, registered on first use.
LPCTSTR DefaultClass(LPCTSTR lpszClassName) {
    FwLockGuard g(ClassLock());
    WNDCLASS wc = {};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = lpszClassName;
    if (wcscmp(lpszClassName, AFX_WND) == 0) {
        // This class has no background brush, so default erasing paints nothing and the window has
        // to draw its own background. The other classes below get the window colour and a full
        // repaint on resizing.
        wc.style = CS_DBLCLKS;
    } else {
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        // Windows accepts a system colour index plus one in place of a brush handle. The added one
        // keeps index zero distinct from a null brush.
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    }
    AfxRegisterClass(&wc);
    return lpszClassName;
}
}

// Last chance to change the creation parameters, or to stop the creation by returning FALSE. A
// null class name is filled in here: child windows get one framework class, the others another. An
// override that sets its own class should do so before calling this.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (cs.lpszClass == nullptr)
        cs.lpszClass = DefaultClass((cs.style & WS_CHILD) ? AFX_WND : AFX_WNDFRAMEORVIEW);
    return TRUE;
}

// Creates the window and binds it to this object during the system call, through the hook. The
// order is fixed: parameters, scope, hook, create, unhook, Finish. A FALSE result may mean that
// PostNcDestroy has already run, so an object that deletes itself there must not be touched
// afterwards.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam) {
    if (m_hWnd != nullptr) return FALSE;
    CREATESTRUCT cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    // A refused creation still calls PostNcDestroy, so a class that frees itself there is released
    // on this path too.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    FwCreationScope scope;
    AfxHookWindowCreate(this);
    // Reads each value from cs and not from the arguments, because PreCreateWindow may have
    // changed them.
    HWND hWnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y,
                                  cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    if (!AfxUnhookWindowCreate()) {
        // The window never reached the hook: nothing is attached.
        if (hWnd != nullptr) ::DestroyWindow(hWnd);
        PostNcDestroy();
        return FALSE;
    }
    // 'this' may be gone when creation failed after attaching (PostNcDestroy).
    scope.Finish();
    return hWnd != nullptr;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    // Turns edges into a size: left 10 and right 110 give a width of 100. The control ID travels
    // in the menu parameter, which Windows reads as the ID for child windows.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                    (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, void*) {
    // WS_CHILD is added whatever the caller passed, so nID is taken as a control ID and not as a
    // menu handle.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

// A hosted control is closed through its site. For a plain window the handle and the kind of
// attachment are read first, because the object may delete itself while the system call runs.
BOOL CWnd::DestroyWindow() {
    if (m_pCtrlSite != nullptr) {
        m_pCtrlSite->DestroyControl();
        return TRUE;
    }
    if (m_hWnd == nullptr) return FALSE;
    HWND hWnd = m_hWnd;
    bool permanent = FromHandlePermanent(hWnd) == this;
    BOOL bResult = ::DestroyWindow(hWnd);
    // A permanent object was detached by WM_NCDESTROY (and may be deleted).
    if (!permanent) m_hWnd = nullptr;
    return bResult;
}

// Takes over an existing window. The order is attach, PreSubclassWindow, then replace the
// procedure. If the last step fails, the attachment is undone and the object is free for another
// try.
BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (hWnd == nullptr || !::IsWindow(hWnd)) return FALSE;
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    // A window procedure address has meaning only within its own process, so windows of other
    // processes are refused.
    if (pid != ::GetCurrentProcessId()) return FALSE;
    if (!Attach(hWnd)) return FALSE;
    PreSubclassWindow();
    if (!SubclassAttached(this, hWnd)) {
        Detach();
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (pParent == nullptr || pParent->m_hWnd == nullptr) return FALSE;
    // A missing item gives a null handle, which SubclassWindow turns into FALSE.
    return SubclassWindow(::GetDlgItem(pParent->m_hWnd, nID));
}

// Reverses SubclassWindow: puts the former procedure back, removes the copy kept with the window
// and detaches. The returned window lives on and belongs to the caller.
HWND CWnd::UnsubclassWindow() {
    if (m_hWnd == nullptr) return nullptr;
    if (m_pfnSuper != nullptr) {
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
        m_pfnSuper = nullptr;
    }
    ::RemovePropW(m_hWnd, kSuperProp);
    return Detach();
}

void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}

// ---- the window procedure ----

namespace {
// Default processing after a handler failed: the window's own procedure,
// never a virtual of the object that just threw.
LRESULT DefaultAfterFault(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    try {
        return CallSuper(hWnd, nMsg, wParam, lParam);
    } catch (...) {
        AfxLogCurrentException(L"default window procedure");
        // If the window's own procedure fails as well, zero ends the message, and no exception
        // escapes into the system's dispatch code.
        return 0;
    }
}

// Last rites of a window whose WM_NCDESTROY handler did not detach it.
void FinishNcDestroy(HWND hWnd) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    // CWnd::OnNcDestroy has normally detached the object by now, and then there is nothing left to
    // do. The object is looked up again by handle, because the earlier pointer may refer to a
    // deleted object.
    if (pWnd == nullptr) return;
    try {
        if (WNDPROC pfnSuper = *pWnd->GetSuperWndProcAddr())
            ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, (LONG_PTR)pfnSuper);
        ::RemovePropW(hWnd, kSuperProp);
        pWnd->Detach();
        // Comes last because an override may delete the object.
        pWnd->PostNcDestroy();
    } catch (...) {
        AfxLogCurrentException(L"WM_NCDESTROY");
    }
}
}

// Delivers one message to the object and keeps exceptions from leaving through the system. It also
// records the message for Default and GetCurrentMessage, and handles closing hosted controls and
// the final detach. After WindowProc returns, pWnd may already be deleted.
LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    FwThreadState& ts = AfxThreadState();
    // Handlers can trigger nested messages, so the outer record is saved here and restored at the
    // end. Without this, an outer handler calling Default after a nested message would replay the
    // wrong one.
    MSG oldMsg = ts.lastSentMsg;
    ts.lastSentMsg.hwnd = hWnd;
    ts.lastSentMsg.message = nMsg;
    ts.lastSentMsg.wParam = wParam;
    ts.lastSentMsg.lParam = lParam;
    LRESULT lResult = 0;
    try {
        lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (...) {
        if (nMsg == WM_NCCREATE || nMsg == WM_CREATE) {
            // The window is not made; its creator may get the fault.
            AfxKeepCreationFault(L"a creation handler");
            // These are the results that tell Windows to abandon the creation: -1 for WM_CREATE
            // and FALSE for WM_NCCREATE.
            lResult = nMsg == WM_CREATE ? -1 : FALSE;
        } else {
            AfxLogCurrentException(L"a message handler");
            lResult = DefaultAfterFault(hWnd, nMsg, wParam, lParam);
        }
    }
    // The map is checked before pWnd is read, since the handler may have deleted the object or
    // detached it. A lookup that no longer yields pWnd stops the condition before the member
    // access.
    if (nMsg == WM_DESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd && pWnd->m_pCtrlCont != nullptr) {
        // The controls close before Windows destroys their windows.
        COleControlContainer* pCont = pWnd->m_pCtrlCont;
        // Clearing the member first hands ownership to this block, so the CWnd destructor cannot
        // delete the same container again.
        pWnd->m_pCtrlCont = nullptr;
        try {
            pCont->OnUIDestroy();
        } catch (...) {
            AfxLogCurrentException(L"closing hosted controls");
        }
        delete pCont;
    }
    if (nMsg == WM_NCDESTROY) FinishNcDestroy(hWnd);
    ts.lastSentMsg = oldMsg;
    return lResult;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    // With no attached object, or one whose handle no longer matches, the message goes to the
    // procedure stored with the window.
    if (pWnd == nullptr || pWnd->m_hWnd != hWnd) {
        try {
            return CallSuper(hWnd, nMsg, wParam, lParam);
        } catch (...) {
            AfxLogCurrentException(L"a window procedure");
            return 0;
        }
    }
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

// Points into the thread state, so the contents change with the next dispatched message. Copy the
// MSG if it is needed longer.
const MSG* PASCAL CWnd::GetCurrentMessage() { return &AfxThreadState().lastSentMsg; }

// Replays the message recorded by AfxCallWndProc with its original parameters. Values a handler
// changed in its own arguments do not reach the default processing; call DefWindowProc to pass
// different ones.
LRESULT CWnd::Default() {
    const MSG& msg = AfxThreadState().lastSentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

// Offers the message to the handlers first and falls back to default processing when OnWndMsg
// reports it unhandled.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

// Prefers the procedure that was in place before subclassing, which gives a system control its
// normal behaviour. A window without one gets the system default.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper != nullptr) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// Splits dispatch three ways: commands, notifications and the plain message map. TRUE means
// handled, and pResult is written in that case alone, so the caller's value survives an unhandled
// message.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        // A handled command reports 1, whatever the handler itself returned.
        lResult = 1;
    } else if (message == WM_NOTIFY) {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        if (pNMHDR == nullptr || !OnNotify(wParam, lParam, &lResult)) return FALSE;
    } else if (!OnMessageMap(message, wParam, lParam, &lResult)) {
        return FALSE;
    }
    if (pResult != nullptr) *pResult = lResult;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);
    if (hWndCtrl == nullptr) {
        // An accelerator arrives with 1 in the high word and a menu choice with 0. Setting both to
        // 0 lets a single command entry serve menu and keyboard.
        nCode = 0;   // menus and accelerators are plain commands
    } else {
        // The control's object sees its notification first.
        LRESULT lResult = 0;
        if (ReflectTo(m_hWnd, hWndCtrl, WM_COMMAND, wParam, lParam, &lResult)) return TRUE;
    }
    // Reached when the control did not take the notification. OnCmdMsg is the routing point, so an
    // override there can pass the command on to other targets.
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    NMHDR* pNMHDR = (NMHDR*)lParam;
    if (pNMHDR == nullptr) return FALSE;
    // The control that sent the notification gets the first chance, and the parent's map is asked
    // if it declines.
    if (ReflectTo(m_hWnd, pNMHDR->hwndFrom, WM_NOTIFY, wParam, lParam, pResult)) return TRUE;
    return OnMessageMap(WM_NOTIFY, wParam, lParam, pResult);
}

// Called on the child's object with a message its parent received. Override this to handle such
// messages directly; the base version looks them up in the message map.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Looks the parent's message up in the child's own map under a number shifted by WM_REFLECT_BASE.
// The shift keeps it apart from the same message sent to the child itself. Messages not listed
// here return FALSE and stay with the parent.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT lLocal = 0;
    if (pResult == nullptr) pResult = &lLocal;
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        return OnMessageMap(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND:
        if (OnMessageMap(WM_REFLECT_BASE + WM_COMMAND, wParam, lParam, pResult)) {
            *pResult = 1;
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY:
        if (lParam == 0) return FALSE;
        return OnMessageMap(WM_REFLECT_BASE + WM_NOTIFY, wParam, lParam, pResult);
    default:
        break;
    }
    // The separate colour messages are folded into one reflected WM_CTLCOLOR, with the kind passed
    // as a number. WM_CTLCOLORSTATIC, 0x0138, minus WM_CTLCOLORMSGBOX, 0x0132, gives type 6. The
    // structure lives on the stack, so a handler must not keep its address.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        AFX_CTLCOLOR ctl;
        ctl.hWnd = m_hWnd;
        ctl.hDC = (HDC)wParam;
        ctl.nCtlType = message - WM_CTLCOLORMSGBOX;
        return OnMessageMap(WM_REFLECT_BASE + WM_CTLCOLOR, 0, (LPARAM)&ctl, pResult);
    }
    return FALSE;
}

BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    return pWnd != nullptr && pWnd->SendChildNotifyLastMsg(pResult);
}

// Uses the message now being dispatched on this thread, so it makes sense only while the parent is
// handling that message.
BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
    const MSG& msg = AfxThreadState().lastSentMsg;
    return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::PreTranslateInput(LPMSG lpMsg) {
    // Dialog navigation concerns keyboard and mouse input alone, so other messages are turned away
    // before IsDialogMessage can act on them.
    if ((lpMsg->message < WM_KEYFIRST || lpMsg->message > WM_KEYLAST) &&
        (lpMsg->message < WM_MOUSEFIRST || lpMsg->message > WM_MOUSELAST))
        return FALSE;
    return IsDialogMessage(lpMsg);
}

// Climbs from the target window towards hWndStop and lets each attached object see the message
// before it is dispatched. The first TRUE ends the walk and means the message is used up. hWndStop
// itself is still asked, because the test comes after the call.
BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg)) return TRUE;
        if (hWnd == hWndStop) break;
    }
    return FALSE;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (bOnlyPerm) {
            // Calls the object directly instead of sending, so windows without an attached object
            // are skipped. Their children are still visited when bDeep is set.
            if (CWnd* pWnd = FromHandlePermanent(hChild)) AfxCallWndProc(pWnd, hChild, message, wParam, lParam);
        } else {
            ::SendMessageW(hChild, message, wParam, lParam);
        }
        if (bDeep && ::GetTopWindow(hChild) != nullptr) {
            // A borrowed wrapper for the recursion. It is not in the handle map, and its handle is
            // cleared before the destructor runs, so the child window is left alone.
            CWnd child(hChild);
            child.SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
            child.m_hWnd = nullptr;
        }
    }
}

// ---- members over the handle ----

void CWnd::GetWindowText(CString& rString) const {
    int n = ::GetWindowTextLengthW(m_hWnd);
    // One extra element makes room for the terminator. ReleaseBuffer then sets the length actually
    // copied, which can be shorter than the length reported before.
    wchar_t* p = rString.GetBuffer(n + 1);
    int got = ::GetWindowTextW(m_hWnd, p, n + 1);
    rString.ReleaseBuffer(got >= 0 ? got : 0);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
    HWND hItem = ::GetDlgItem(m_hWnd, nID);
    // A missing item empties the string, so the caller does not go on with old text.
    if (hItem == nullptr) { rString.Empty(); return 0; }
    CWnd item(hItem);
    item.GetWindowText(rString);
    item.m_hWnd = nullptr;
    return rString.GetLength();
}

// A RECT is laid out as two POINTs, left/top followed by right/bottom, so each corner is converted
// on its own.
void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::ScreenToClient(m_hWnd, (LPPOINT)lpRect);
    ::ScreenToClient(m_hWnd, ((LPPOINT)lpRect) + 1);
}

void CWnd::ClientToScreen(LPRECT lpRect) const {
    ::ClientToScreen(m_hWnd, (LPPOINT)lpRect);
    ::ClientToScreen(m_hWnd, ((LPPOINT)lpRect) + 1);
}

// Grows a client rectangle to the window rectangle for the current styles, without room for a
// menu. With adjustBorder the sunken client edge is left out of the sum.
void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
    DWORD dwExStyle = GetExStyle();
    if (nAdjustType == adjustBorder) dwExStyle &= ~(DWORD)WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, dwExStyle);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    // A hosted control is moved by its site, so its container stays informed.
    if (m_pCtrlSite != nullptr) return m_pCtrlSite->SetWindowPos(pWndInsertAfter, x, y, cx, cy, nFlags);
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}

namespace {
BOOL ModifyWindowLong(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD dwStyle = (DWORD)::GetWindowLongW(hWnd, nIndex);
    // Removal comes before adding, so a bit named in both masks ends up set. Style 0x50000000,
    // removing 0x10000000 and adding 0x00800000, gives 0x40800000.
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    // FALSE here means that nothing had to change. No flags are applied then, so a requested frame
    // redraw does not happen either.
    if (dwStyle == dwNewStyle) return FALSE;
    ::SetWindowLongW(hWnd, nIndex, (LONG)dwNewStyle);
    // Windows caches frame data, so a changed border needs SWP_FRAMECHANGED in nFlags to show. The
    // fixed flags keep size, position, stacking order and activation as they are.
    if (nFlags != 0)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}
}

BOOL PASCAL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyWindowLong(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL PASCAL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyWindowLong(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags);
}

namespace {
// Reads the style first because GetParent alone does not tell a parent from an owner: for a popup
// window it returns the owner.
HWND ParentOrOwner(HWND hWnd) {
    if (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD) return ::GetParent(hWnd);
    return ::GetWindow(hWnd, GW_OWNER);
}
}

// Climbs through parents and owners alike, so from a control in an owned dialog it ends at the
// window that owns the dialog. The result may be a temporary wrapper.
CWnd* CWnd::GetTopLevelParent() const {
    if (m_hWnd == nullptr) return nullptr;
    HWND hWnd = m_hWnd;
    for (HWND h; (h = ParentOrOwner(hWnd)) != nullptr;) hWnd = h;
    return FromHandle(hWnd);
}

// Follows owner links only, unlike GetTopLevelParent. Child windows have no owner, so the walk
// from one ends at that window itself.
CWnd* CWnd::GetTopLevelOwner() const {
    if (m_hWnd == nullptr) return nullptr;
    HWND hWnd = m_hWnd;
    for (HWND h; (h = ::GetWindow(hWnd, GW_OWNER)) != nullptr;) hWnd = h;
    return FromHandle(hWnd);
}

// Climbs while the window is a child and stops at the first one that is not, without going on to
// its owner.
CWnd* CWnd::GetParentOwner() const {
    if (m_hWnd == nullptr) return nullptr;
    HWND hWnd = m_hWnd;
    while (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD) {
        HWND h = ::GetParent(hWnd);
        if (h == nullptr) break;
        hWnd = h;
    }
    return FromHandle(hWnd);
}

namespace {
HWND FindDescendant(HWND hParent, int nID, BOOL bOnlyPerm) {
    HWND hChild = ::GetDlgItem(hParent, nID);
    // With bOnlyPerm set, a direct child that has the ID but no attached object does not end the
    // search; it goes on deeper.
    if (hChild != nullptr && (!bOnlyPerm || CWnd::FromHandlePermanent(hChild) != nullptr)) return hChild;
    // Depth first in stacking order: the whole subtree of one child is searched before the next
    // child. With repeated IDs the first match on this path wins.
    for (hChild = ::GetTopWindow(hParent); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        if (HWND h = FindDescendant(hChild, nID, bOnlyPerm)) return h;
    return nullptr;
}
}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const {
    HWND h = FindDescendant(m_hWnd, nID, bOnlyPerm);
    // The permanent lookup keeps this call from creating a temporary wrapper when the caller asked
    // for attached objects alone.
    return bOnlyPerm ? FromHandlePermanent(h) : FromHandle(h);
}

// Centres over the given window, else over the parent or owner, and keeps the result inside the
// allowed area. A child works in its parent's client coordinates, a top-level window in screen
// coordinates and the monitor's work area.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    DWORD dwStyle = GetStyle();
    HWND hCenter = pAlternateOwner->GetSafeHwnd();
    if (hCenter == nullptr) {
        hCenter = (dwStyle & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    }
    RECT rcDlg, rcArea, rcCenter;
    ::GetWindowRect(m_hWnd, &rcDlg);
    if (dwStyle & WS_CHILD) {
        HWND hParent = ::GetParent(m_hWnd);
        ::GetClientRect(hParent, &rcArea);
        if (hCenter == nullptr || hCenter == hParent) {
            rcCenter = rcArea;
        } else {
            ::GetWindowRect(hCenter, &rcCenter);
            ::MapWindowPoints(nullptr, hParent, (LPPOINT)&rcCenter, 2);
        }
        ::MapWindowPoints(nullptr, hParent, (LPPOINT)&rcDlg, 2);
    } else {
        HMONITOR hMon = ::MonitorFromWindow(hCenter ? hCenter : m_hWnd, MONITOR_DEFAULTTONEAREST);
        MONITORINFO mi = { sizeof(mi) };
        ::GetMonitorInfoW(hMon, &mi);
        rcArea = mi.rcWork;
        // A hidden or minimised owner gives no useful position, so the work area takes its place.
        if (hCenter == nullptr || !::IsWindowVisible(hCenter) || ::IsIconic(hCenter))
            rcCenter = rcArea;
        else
            ::GetWindowRect(hCenter, &rcCenter);
    }
    int w = rcDlg.right - rcDlg.left, h = rcDlg.bottom - rcDlg.top;
    // With the centre window at 1700 to 1900 and a width of 400, x is 1800 - 200 = 1600. In an
    // area ending at 1920 the right edge would be 2000, so the next step pulls x back to 1520.
    int x = (rcCenter.left + rcCenter.right) / 2 - w / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - h / 2;
    if (x + w > rcArea.right) x = rcArea.right - w;
    // The left and top limits are applied last, so a window larger than the area keeps its top
    // left corner, and with it the caption, in view.
    if (x < rcArea.left) x = rcArea.left;
    if (y + h > rcArea.bottom) y = rcArea.bottom - h;
    if (y < rcArea.top) y = rcArea.top;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr); }
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) {
    // Size and mask are filled in here, so the caller need not prepare the structure.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

void CWnd::DragAcceptFiles(BOOL bAccept) { ::DragAcceptFiles(m_hWnd, bAccept); }

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        // An exchange routine signals failed validation by throwing CUserException, which becomes
        // FALSE here. Exceptions of other types pass on to the caller.
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

// ---- default handlers ----

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_COMPAREITEM()
    ON_WM_DELETEITEM()
    ON_WM_CTLCOLOR()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

int CWnd::OnCreate(LPCREATESTRUCT) { return (int)Default(); }
// This and the plain handlers below do default processing by way of Default, which replays the
// recorded message. That is why the parameters are unnamed, and why an override that calls its
// base with other values does not change what the system sees.
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) { return (BOOL)Default(); }
void CWnd::OnDestroy() { Default(); }

// Last message of a window. The order matters: default processing needs the handle and the old
// procedure, so it comes before the restore and Detach, and PostNcDestroy ends the method because
// an override may delete the object.
void CWnd::OnNcDestroy() {
    CWinThread* pThread = AfxGetThread();
    // Losing the thread's main window ends its message loop. The pointer is cleared so that nobody
    // uses the dying object.
    if (pThread != nullptr && pThread->m_pMainWnd == this) {
        AfxPostQuitMessage(0);
        pThread->m_pMainWnd = nullptr;
    }
    CWinApp* pApp = AfxGetApp();
    // The application object may name this window as well while another thread object runs the
    // current thread, so its pointer is cleared separately and without a quit message.
    if (pApp != nullptr && pApp != pThread && pApp->m_pMainWnd == this) pApp->m_pMainWnd = nullptr;
    Default();
    HWND hWnd = m_hWnd;
    // The procedure is put back only if AfxWndProc is still the outermost one. If other code
    // subclassed the window later, overwriting would cut that code out.
    if (m_pfnSuper != nullptr && (WNDPROC)::GetWindowLongPtrW(hWnd, GWLP_WNDPROC) == AfxWndProc)
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    ::RemovePropW(hWnd, kSuperProp);
    Detach();
    PostNcDestroy();
}

void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnMoving(UINT, LPRECT) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return (BOOL)Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return (int)Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnStyleChanged(int, LPSTYLESTRUCT) { Default(); }
void CWnd::OnStyleChanging(int, LPSTYLESTRUCT) { Default(); }
void CWnd::OnEnterSizeMove() { Default(); }
void CWnd::OnExitSizeMove() { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return (BOOL)Default(); }
void CWnd::OnSettingChange(UINT, LPCTSTR) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
LRESULT CWnd::OnDisplayChange(WPARAM, LPARAM) { return Default(); }
BOOL CWnd::OnQueryEndSession() { return (BOOL)Default(); }
void CWnd::OnEndSession(BOOL) { Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
UINT CWnd::OnGetDlgCode() { return (UINT)Default(); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return (BOOL)Default(); }
void CWnd::OnParentNotify(UINT, LPARAM) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnNcMouseLeave() { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return (BOOL)Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }

void CWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    HWND hBar = ((CWnd*)pScrollBar)->GetSafeHwnd();
    // Rebuilds the message for the scroll bar's object: code 5 and position 40 give wParam
    // 0x00280005. A window's own scroll bars have no handle, so nothing is reflected for them and
    // the default runs.
    if (!ReflectTo(m_hWnd, hBar, WM_HSCROLL, MAKEWPARAM(nSBCode, nPos), (LPARAM)hBar, nullptr)) Default();
}

void CWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    HWND hBar = ((CWnd*)pScrollBar)->GetSafeHwnd();
    if (!ReflectTo(m_hWnd, hBar, WM_VSCROLL, MAKEWPARAM(nSBCode, nPos), (LPARAM)hBar, nullptr)) Default();
}

HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    HWND hChild = pWnd->GetSafeHwnd();
    LRESULT lResult = 0;
    if (pDC != nullptr &&
        ReflectTo(m_hWnd, hChild, WM_CTLCOLORMSGBOX + nCtlColor, (WPARAM)pDC->m_hDC, (LPARAM)hChild, &lResult))
        return (HBRUSH)lResult;
    return (HBRUSH)Default();
}

namespace {
// The menu (the one being tracked, or the window's menu bar, and their
// submenus) holding the item id, as its permanent object.
CMenu* FindMenuOfItem(HMENU hMenu, UINT nID) {
    // A null or destroyed handle ends the search quietly, so callers can pass a tracking menu or
    // menu bar that may not exist.
    if (hMenu == nullptr || !::IsMenu(hMenu)) return nullptr;
    int n = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < n; i++) {
        if (HMENU hSub = ::GetSubMenu(hMenu, i)) {
            // A submenu without a match does not stop the loop; the remaining items of this menu
            // are still searched.
            if (CMenu* p = FindMenuOfItem(hSub, nID)) return p;
        } else if (::GetMenuItemID(hMenu, i) == nID) {
            // A menu that holds the item but has no attached object is passed over, since nobody
            // could measure the item for it.
            if (CMenu* p = CMenu::FromHandlePermanent(hMenu)) return p;
        }
    }
    return nullptr;
}
}

void CWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDIS) {
    if (lpDIS != nullptr) {
        if (lpDIS->CtlType == ODT_MENU) {
            // For menu items Windows passes the menu handle in hwndItem, so the owning object is
            // found directly and no search is needed.
            if (CMenu* pMenu = CMenu::FromHandlePermanent((HMENU)lpDIS->hwndItem)) {
                pMenu->DrawItem(lpDIS);
                return;
            }
        } else if (ReflectTo(m_hWnd, lpDIS->hwndItem, WM_DRAWITEM, (WPARAM)nIDCtl, (LPARAM)lpDIS, nullptr)) {
            return;
        }
    }
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMIS) {
    if (lpMIS != nullptr) {
        if (lpMIS->CtlType == ODT_MENU) {
            // The measure structure carries no menu handle, so the menu is found by item ID: first
            // in the menu being tracked, then in the menu bar, and at last the tracked menu's own
            // object is used.
            HMENU hTracking = AfxThreadState().hTrackingMenu;
            CMenu* pMenu = FindMenuOfItem(hTracking, lpMIS->itemID);
            if (pMenu == nullptr) pMenu = FindMenuOfItem(::GetMenu(m_hWnd), lpMIS->itemID);
            if (pMenu == nullptr) pMenu = CMenu::FromHandlePermanent(hTracking);
            if (pMenu != nullptr) {
                pMenu->MeasureItem(lpMIS);
                return;
            }
        } else {
            // The structure names the control by ID and not by handle, so the child is searched
            // for among the descendants that have an attached object.
            CWnd* pChild = GetDescendantWindow((int)lpMIS->CtlID, TRUE);
            if (pChild != nullptr && pChild->OnChildNotify(WM_MEASUREITEM, (WPARAM)nIDCtl, (LPARAM)lpMIS, nullptr))
                return;
        }
    }
    Default();
}

int CWnd::OnCompareItem(int nIDCtl, LPCOMPAREITEMSTRUCT lpCIS) {
    LRESULT lResult = 0;
    // The reflected handler's result is the sort order Windows asked for, so it is returned as it
    // stands. Without a handler the default decides.
    if (lpCIS != nullptr && ReflectTo(m_hWnd, lpCIS->hwndItem, WM_COMPAREITEM, (WPARAM)nIDCtl, (LPARAM)lpCIS, &lResult))
        return (int)lResult;
    return (int)Default();
}

void CWnd::OnDeleteItem(int nIDCtl, LPDELETEITEMSTRUCT lpDIS) {
    // The null test comes first so that hwndItem is not read from a missing structure. Both
    // failures lead to default processing.
    if (lpDIS == nullptr || !ReflectTo(m_hWnd, lpDIS->hwndItem, WM_DELETEITEM, (WPARAM)nIDCtl, (LPARAM)lpDIS, nullptr))
        Default();
}
