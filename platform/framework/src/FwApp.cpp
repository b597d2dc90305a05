// The application and thread objects, the message loop, profiles, message
// boxes, address checks and the framework's exceptions.
#include "framework/FwApp.h"
#include "framework/FwModule.h"
#include "FwState.h"
#include <process.h>

// ---- exceptions ----

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)

namespace {
// Shared tail of the GetErrorMessage overrides. The help context is zeroed even when no buffer is
// given. Text that does not fit is cut and still terminated: with nMaxError 5, "Out of memory."
// comes back as "Out " plus the terminator.
BOOL CopyMessage(LPCWSTR text, LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) {
    if (pnHelpContext != nullptr) *pnHelpContext = 0;
    if (lpszError == nullptr || nMaxError == 0) return FALSE;
    wcsncpy(lpszError, text, nMaxError - 1);
    lpszError[nMaxError - 1] = 0;
    return TRUE;
}
}

CException::~CException() {}

// An exception whose m_bAutoDelete is off survives this call. Otherwise the object is gone on
// return and must not be touched again.
void CException::Delete() {
    if (m_bAutoDelete) delete this;
}

// The base class has no text of its own. It hands back an empty string and FALSE, which sends
// ReportError on to its fallbacks.
BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    if (pnHelpContext != nullptr) *pnHelpContext = 0;
    if (lpszError != nullptr && nMaxError > 0) *lpszError = 0;
    return FALSE;
}

// Tries three sources in order: the exception's own text, the string resource nMessageID, then a
// fixed sentence. The return value is the button the user chose.
int CException::ReportError(UINT nType, UINT nMessageID) const {
    wchar_t text[512];
    if (GetErrorMessage(text, CountArray(text))) return AfxMessageBox(text, nType);
    if (nMessageID != 0) return AfxMessageBox(nMessageID, nType);
    return AfxMessageBox(L"An unknown error occurred.", nType);
}

BOOL CMemoryException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    return CopyMessage(L"Out of memory.", lpszError, nMaxError, pnHelpContext);
}
BOOL CInvalidArgException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    return CopyMessage(L"Invalid argument.", lpszError, nMaxError, pnHelpContext);
}
BOOL CNotSupportedException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    return CopyMessage(L"Operation not supported.", lpszError, nMaxError, pnHelpContext);
}
BOOL CResourceException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    return CopyMessage(L"A required resource was unavailable.", lpszError, nMaxError, pnHelpContext);
}

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName) {}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    // Indexed directly by m_cause, so the order must follow the numeric values of the cause
    // constants. A new cause needs its text at the matching position.
    static const wchar_t* const causes[] = {
        L"no error", L"an unspecified error", L"the file was not found", L"the path is invalid",
        L"too many files are open", L"access was denied", L"the file handle is invalid",
        L"the current folder cannot be removed", L"the folder is full", L"the seek failed",
        L"a hardware I/O error", L"a sharing violation", L"a locking violation", L"the disk is full",
        L"the end of the file was reached",
    };
    // A cause outside 0 to 14 falls back to entry 1, the unspecified error, instead of reading
    // past the table.
    const wchar_t* cause = (m_cause >= 0 && m_cause < (int)CountArray(causes)) ? causes[m_cause] : causes[1];
    CString text;
    if (m_strFileName.IsEmpty())
        text.Format(L"File error: %s (system error %ld).", cause, m_lOsError);
    else
        text.Format(L"File error on %s: %s (system error %ld).", (LPCWSTR)m_strFileName, cause, m_lOsError);
    return CopyMessage(text, lpszError, nMaxError, pnHelpContext);
}

// Several system errors fold into one cause; an existing file, for example, counts as
// accessDenied. The exact number is not lost when the exception comes from ThrowOsError, because
// that passes lOsError along as well.
int PASCAL CFileException::OsErrorToException(LONG lOsError) {
    switch (lOsError) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND: case ERROR_INVALID_NAME: case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE: case ERROR_DIRECTORY: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED: case ERROR_WRITE_PROTECT: case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_CURRENT_DIRECTORY: return removeCurrentDir;
    case ERROR_CANNOT_MAKE: return directoryFull;
    case ERROR_NEGATIVE_SEEK: case ERROR_SEEK_ON_DEVICE: return badSeek;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_DISK_FULL: case ERROR_HANDLE_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    case ERROR_CRC: case ERROR_READ_FAULT: case ERROR_WRITE_FAULT: case ERROR_GEN_FAILURE: return hardIO;
    default: return genericException;
    }
}

// Zero means success and returns normally, so a caller can pass on an error code without testing
// it first.
void PASCAL CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName) {
    if (lOsError != 0) AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

// These helpers throw a pointer to a heap object. Handlers therefore catch by pointer and release
// the object through Delete.
void AFXAPI AfxThrowMemoryException() { throw new CMemoryException; }
void AFXAPI AfxThrowInvalidArgException() { throw new CInvalidArgException; }
void AFXAPI AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AFXAPI AfxThrowResourceException() { throw new CResourceException; }
void AFXAPI AfxThrowUserException() { throw new CUserException; }
void AFXAPI AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName) {
    throw new CFileException(cause, lOsError, lpszFileName);
}

// ---- threads ----

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {
// The one application object, set by the CWinApp constructor and reset by its destructor. It is
// null outside that span, so users of it test it first.
CWinApp* g_pApp = nullptr;
}

CWinThread::CWinThread()
    : m_pMainWnd(nullptr), m_pActiveWnd(nullptr), m_bAutoDelete(TRUE), m_hThread(nullptr),
      m_nThreadID(0), m_msgCur(), m_pfnThreadProc(nullptr), m_pThreadParams(nullptr) {}

// With a function set, ThreadEntry calls it and skips InitInstance, Run and ExitInstance.
CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam) : CWinThread() {
    m_pfnThreadProc = pfnThreadProc;
    m_pThreadParams = pParam;
}

CWinThread::~CWinThread() {
    // The application's m_hThread is the pseudo handle from GetCurrentThread, which is not an
    // owned handle and must not be closed.
    if (m_hThread != nullptr && this != static_cast<CWinThread*>(g_pApp)) ::CloseHandle(m_hThread);
    FwThreadState& ts = AfxThreadState();
    // Clears the calling thread's record only if it names this object, since the destructor can
    // also run on another thread, as when StartThread deletes a thread that failed to start.
    if (ts.pThread == this) ts.pThread = nullptr;
}

void CWinThread::Delete() {
    if (m_bAutoDelete) delete this;
}

namespace {
// First code on the new thread; pParam is the CWinThread given to _beginthreadex. It records the
// object in the thread's state, then either calls the plain function or goes through InitInstance
// and Run. A failed InitInstance still gets its ExitInstance, whose value becomes the exit code.
unsigned __stdcall ThreadEntry(void* pParam) {
    CWinThread* pThread = static_cast<CWinThread*>(pParam);
    AfxThreadState().pThread = pThread;
    UINT nResult = 0;
    try {
        if (pThread->m_pfnThreadProc != nullptr)
            nResult = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
        else if (!pThread->InitInstance())
            nResult = (UINT)pThread->ExitInstance();
        else
            nResult = (UINT)pThread->Run();
    } catch (...) {
        // No exception may leave a thread's start routine, as that would end the process. It is
        // logged and the exit code becomes (UINT)-1.
        AfxLogCurrentException(L"a thread");
        nResult = (UINT)-1;
    }
    // The clean-up has its own try block, so it runs after a failed body too and cannot let an
    // exception out either. The thread state is cleared before Delete because the object may no
    // longer exist afterwards; nResult is a local for the same reason.
    try {
        AfxUnlockTempMaps();
        AfxThreadState().pThread = nullptr;
        pThread->Delete();
    } catch (...) {
        AfxLogCurrentException(L"a thread's end");
    }
    return nResult;
}
}

// Of the caller's flags, only CREATE_SUSPENDED and STACK_SIZE_PARAM_IS_A_RESERVATION reach
// _beginthreadex. The others are masked off.
BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    // One object stands for one thread: a second call fails while a handle is held.
    if (m_hThread != nullptr) return FALSE;
    unsigned tid = 0;
    // Started suspended so that the handle and id are set before it runs.
    uintptr_t h = _beginthreadex(lpSecurityAttrs, nStackSize, ThreadEntry, this,
                                 (dwCreateFlags | CREATE_SUSPENDED) & (CREATE_SUSPENDED | STACK_SIZE_PARAM_IS_A_RESERVATION),
                                 &tid);
    if (h == 0) return FALSE;
    m_hThread = (HANDLE)h;
    m_nThreadID = tid;
    // Once resumed, the thread may finish and delete this object at any moment, so no member may
    // be used after this line.
    if (!(dwCreateFlags & CREATE_SUSPENDED)) ::ResumeThread(m_hThread);
    return TRUE;
}

// An active window, when set, takes precedence over the main window.
CWnd* CWinThread::GetMainWnd() { return m_pActiveWnd != nullptr ? m_pActiveWnd : m_pMainWnd; }

// FALSE by default: a class that wants a message loop on its thread has to override this, or
// ThreadEntry goes straight to ExitInstance.
BOOL CWinThread::InitInstance() { return FALSE; }

// After a normal loop end m_msgCur holds WM_QUIT, whose wParam is the code given to
// PostQuitMessage. If no message was ever fetched, m_msgCur is still zeroed and the result is 0.
int CWinThread::ExitInstance() { return (int)m_msgCur.wParam; }

// Tells Run whether a message justifies another round of idle work. Paint messages, message 0x0118
// and a mouse move that repeats the last position do not. Two WM_MOUSEMOVE in a row at (10, 10)
// give TRUE, then FALSE.
BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
    // Kept per thread, because each thread with a message loop has its own mouse history.
    static thread_local POINT ptLast = { -1, -1 };
    static thread_local UINT msgLast = 0;
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        if (pMsg->message == msgLast && pMsg->pt.x == ptLast.x && pMsg->pt.y == ptLast.y) return FALSE;
        ptLast = pMsg->pt;
        msgLast = pMsg->message;
        return TRUE;
    }
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

BOOL CWinThread::OnIdle(LONG lCount) {
    // A negative count skips the release of the temporary maps. Returning FALSE tells Run that no
    // further idle work is wanted.
    if (lCount >= 0) AfxUnlockTempMaps();
    return FALSE;
}

BOOL CWinThread::DispatchThreadMessageEx(MSG* pMsg) {
    LRESULT lResult = 0;
    // The handler's lResult is dropped, since a message posted to a thread has no sender waiting
    // for an answer. The return value says only whether a handler was found.
    return OnMessageMap(pMsg->message, pMsg->wParam, pMsg->lParam, &lResult);
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    // A message without a window cannot be dispatched to a window procedure, so it is offered to
    // the thread's own message map. TRUE from this method means the message is used up and
    // PumpMessage neither translates nor dispatches it.
    if (pMsg->hwnd == nullptr && DispatchThreadMessageEx(pMsg)) return TRUE;
    CWnd* pMainWnd = AfxGetMainWnd();
    if (CWnd::WalkPreTranslateTree(pMainWnd->GetSafeHwnd(), pMsg)) return TRUE;
    // A modeless window outside the main window's tree: the main window
    // still sees the message last (its accelerators).
    if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr && pMsg->hwnd != nullptr) {
        // A local wrapper that borrows the message's handle just to find its top-level window.
        CWnd wnd(pMsg->hwnd);
        CWnd* pTop = wnd.GetTopLevelParent();
        HWND hTop = pTop->GetSafeHwnd();
        // Detaches the borrowed handle before the wrapper goes out of scope, so that its
        // destructor has no window to act on. hTop is read before this, while the wrapper still
        // has its handle.
        wnd.m_hWnd = nullptr;
        // When the top-level window is the main window itself, the walk above has already covered
        // it and a second offer would handle the message twice.
        if (hTop != pMainWnd->m_hWnd) return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL CWinThread::PumpMessage() {
    // GetMessageW returns 0 for WM_QUIT, which ends the loop in Run. With an empty queue the call
    // blocks, so this is where an idle thread sleeps.
    if (!::GetMessageW(&m_msgCur, nullptr, 0, 0)) return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageW(&m_msgCur);
    }
    return TRUE;
}

// Alternates between two phases: idle work while the queue is empty, then pumping until it is
// empty again. With the base OnIdle, one call with count 0 releases the temporary maps and returns
// FALSE; the thread then waits inside PumpMessage.
int CWinThread::Run() {
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;) {
        // PM_NOREMOVE only looks, leaving the message for PumpMessage to fetch. OnIdle gets a
        // rising count for as long as it returns TRUE and nothing arrives.
        while (bIdle && !::PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++)) bIdle = FALSE;
        }
        do {
            if (!PumpMessage()) return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                // Real activity starts a new idle round with the count back at 0. Messages that
                // IsIdleMessage rejects leave the idle state as it was.
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

namespace {
// Starts the thread of a new object; the object is gone when that fails.
CWinThread* StartThread(CWinThread* pThread, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                        LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    // Suspended regardless of the caller's flags, so that the priority is in place before the
    // thread runs its first instruction.
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        delete pThread;
        return nullptr;
    }
    pThread->SetThreadPriority(nPriority);
    // Left suspended if the caller asked for that. Otherwise the thread may end and delete itself
    // before the caller looks at the returned pointer; a caller that needs the object later must
    // start it suspended and turn m_bAutoDelete off first.
    if (!(dwCreateFlags & CREATE_SUSPENDED)) pThread->ResumeThread();
    return pThread;
}
}

CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    if (pfnThreadProc == nullptr) return nullptr;
    return StartThread(new CWinThread(pfnThreadProc, pParam), nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

CWinThread* AFXAPI AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    // The derivation test is what makes the static_cast below valid, as CreateObject returns a
    // plain object pointer.
    if (pThreadClass == nullptr || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread))) return nullptr;
    CWinThread* pThread = static_cast<CWinThread*>(pThreadClass->CreateObject());
    if (pThread == nullptr) return nullptr;
    return StartThread(pThread, nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

// Ends the calling thread from any call depth. Control does not return to ThreadEntry, so its
// clean-up is repeated here: temporary maps, thread state, then the object. Destructors of locals
// still on the stack do not run. The application object is left alone.
void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete) {
    FwThreadState& ts = AfxThreadState();
    CWinThread* pThread = ts.pThread;
    AfxUnlockTempMaps();
    if (pThread != nullptr && pThread != static_cast<CWinThread*>(g_pApp)) {
        ts.pThread = nullptr;
        if (bDelete) pThread->Delete();
    }
    _endthreadex(nExitCode);
    // Keeps the function from ever returning to its caller.
    for (;;) ::ExitThread(nExitCode);
}

CWinThread* AFXAPI AfxGetThread() {
    CWinThread* p = AfxThreadState().pThread;
    // The application's thread is also recognised by its id, for the case where its state holds no
    // pointer.
    if (p == nullptr && g_pApp != nullptr && g_pApp->m_nThreadID == ::GetCurrentThreadId()) p = g_pApp;
    return p;
}

// ---- the application ----

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_hInstance(nullptr), m_lpCmdLine(nullptr), m_nCmdShow(SW_SHOWNORMAL),
      m_pszAppName(lpszAppName ? _wcsdup(lpszAppName) : nullptr), m_pszExeName(nullptr),
      m_pszRegistryKey(nullptr), m_pszProfileName(nullptr), m_pszHelpFilePath(nullptr) {
    // Registration happens during construction, so AfxGetApp already works when AfxWinMain starts,
    // provided the application object was built before.
    g_pApp = this;
    m_hThread = ::GetCurrentThread();
    m_nThreadID = ::GetCurrentThreadId();
    // The thread clean-up must not delete the application; whoever created it controls its
    // lifetime.
    m_bAutoDelete = FALSE;
    AfxThreadState().pThread = this;
}

CWinApp::~CWinApp() {
    // These strings are freed with free, so any code that replaces one must allocate it with
    // _wcsdup or malloc.
    free((void*)m_pszAppName);
    free((void*)m_pszExeName);
    free((void*)m_pszRegistryKey);
    free((void*)m_pszProfileName);
    free((void*)m_pszHelpFilePath);
    // Must be reset here: g_pApp is cleared on the next line, so the base destructor would no
    // longer recognise the application and would try to close the pseudo handle.
    m_hThread = nullptr;
    if (g_pApp == this) g_pApp = nullptr;
}

CWinApp* AFXAPI AfxGetApp() { return g_pApp; }

// Prefers the current thread's window and falls back to the application's m_pMainWnd, so a worker
// thread without windows still gets one. The result is null when neither exists.
CWnd* AFXAPI AfxGetMainWnd() {
    CWinThread* pThread = AfxGetThread();
    CWnd* pWnd = pThread ? pThread->GetMainWnd() : nullptr;
    if (pWnd == nullptr && g_pApp != nullptr) pWnd = g_pApp->m_pMainWnd;
    return pWnd;
}

LPCTSTR AFXAPI AfxGetAppName() { return g_pApp ? g_pApp->m_pszAppName : nullptr; }

void AFXAPI AfxPostQuitMessage(int nExitCode) { ::PostQuitMessage(nExitCode); }

BOOL CWinApp::InitApplication() { return TRUE; }
// Unlike the CWinThread version this succeeds by default, so AfxWinMain goes on to Run.
BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return (int)m_msgCur.wParam; }

int CWinApp::Run() {
    if (m_pMainWnd == nullptr) AfxPostQuitMessage(0);   // nothing to wait for
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount) { return CWinThread::OnIdle(lCount); }

namespace {
// Fills in only the names that are still null, so values set earlier are kept. For
// C:\Apps\Demo.exe the executable name becomes "Demo" and the profile "Demo.INI"; the application
// name comes from the title resource, or is "Demo" without one.
void SetCurrentHandles(CWinApp* pApp) {
    wchar_t path[MAX_PATH] = L"";
    ::GetModuleFileNameW(pApp->m_hInstance, path, MAX_PATH);
    // A path cut off at MAX_PATH may lack its terminator, and wcsrchr needs one.
    path[MAX_PATH - 1] = 0;
    const wchar_t* name = wcsrchr(path, L'\\');
    name = name ? name + 1 : path;
    CString exe(name);
    int dot = exe.ReverseFind(L'.');
    // Above 0 rather than at least 0, so a name that begins with its only dot is not reduced to
    // nothing.
    if (dot > 0) exe = exe.Left(dot);
    if (pApp->m_pszExeName == nullptr) pApp->m_pszExeName = _wcsdup(exe);
    if (pApp->m_pszAppName == nullptr) {
        const wchar_t* p = nullptr;
        // With a buffer size of 0, LoadStringW stores a pointer to the resource text itself and
        // returns its length. That text need not be terminated, hence the CString built from p and
        // n.
        int n = ::LoadStringW(pApp->m_hInstance, AFX_IDS_APP_TITLE, (LPWSTR)&p, 0);
        CString title = (n > 0 && p != nullptr) ? CString(p, n) : exe;
        pApp->m_pszAppName = _wcsdup(title);
    }
    if (pApp->m_pszProfileName == nullptr) {
        CString ini(pApp->m_pszExeName);
        ini += L".INI";
        pApp->m_pszProfileName = _wcsdup(ini);
    }
}
}

BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow) {
    if (hInstance == nullptr) hInstance = ::GetModuleHandleW(nullptr);
    AfxSetInstanceHandle(hInstance);
    // The application object must already exist at this point; without one only the instance
    // handle is recorded.
    if (CWinApp* pApp = AfxGetApp()) {
        pApp->m_hInstance = hInstance;
        pApp->m_lpCmdLine = lpCmdLine;
        pApp->m_nCmdShow = nCmdShow;
        SetCurrentHandles(pApp);
    }
    return TRUE;
}

// Runs the program: set-up, InitApplication, InitInstance, then Run. The exit code is -1 when
// set-up fails or an exception escapes, otherwise the value of ExitInstance or Run.
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow) {
    int nReturnCode = -1;
    CWinApp* pApp = AfxGetApp();
    try {
        if (!AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow) || pApp == nullptr) return -1;
        if (!pApp->InitApplication()) return -1;
        if (!pApp->InitInstance()) {
            // InitInstance may have created the main window before it failed, so the window is
            // destroyed before ExitInstance is asked for the code.
            if (pApp->m_pMainWnd != nullptr && pApp->m_pMainWnd->m_hWnd != nullptr)
                pApp->m_pMainWnd->DestroyWindow();
            nReturnCode = pApp->ExitInstance();
        } else {
            nReturnCode = pApp->Run();
        }
    } catch (...) {
        AfxLogCurrentException(L"the application");
        nReturnCode = -1;
    }
    AfxUnlockTempMaps();
    return nReturnCode;
}

// ---- profile ----

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
    // A null or empty key is ignored and leaves the current settings store in use.
    if (lpszRegistryKey == nullptr || *lpszRegistryKey == 0) return;
    free((void*)m_pszRegistryKey);
    m_pszRegistryKey = _wcsdup(lpszRegistryKey);
    free((void*)m_pszProfileName);
    // The profile name changes role here: it was an ini file name such as "Demo.INI" and is now
    // the last part of the registry path, such as "Demo". A non-null m_pszRegistryKey is what
    // switches the profile methods from the ini file to the registry.
    m_pszProfileName = _wcsdup(m_pszAppName ? m_pszAppName : (m_pszExeName ? m_pszExeName : L""));
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
    CString key;
    if (key.LoadString(nIDRegistryKey)) SetRegistryKey(key);
}

// Opens Software\<registry key>\<profile name> under HKEY_CURRENT_USER and creates it when absent,
// even for a read. The caller must close the returned key. Null means no registry key is set or
// the open failed.
HKEY CWinApp::GetAppRegistryKey() {
    if (m_pszRegistryKey == nullptr || m_pszProfileName == nullptr || *m_pszProfileName == 0) return nullptr;
    CString path;
    path.Format(L"Software\\%s\\%s", m_pszRegistryKey, m_pszProfileName);
    HKEY hKey = nullptr;
    DWORD dw = 0;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                          nullptr, &hKey, &dw) != ERROR_SUCCESS)
        return nullptr;
    return hKey;
}

// Opens or creates the section as a subkey. The parent can be closed at once because the child
// handle stays valid without it. The caller closes the result.
HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection) {
    if (lpszSection == nullptr) return nullptr;
    HKEY hAppKey = GetAppRegistryKey();
    if (hAppKey == nullptr) return nullptr;
    HKEY hKey = nullptr;
    DWORD dw = 0;
    LONG r = ::RegCreateKeyExW(hAppKey, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                               nullptr, &hKey, &dw);
    ::RegCloseKey(hAppKey);
    return r == ERROR_SUCCESS ? hKey : nullptr;
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
    if (lpszSection == nullptr || lpszEntry == nullptr) return (UINT)nDefault;
    if (m_pszRegistryKey != nullptr) {
        HKEY hKey = GetSectionKey(lpszSection);
        if (hKey == nullptr) return (UINT)nDefault;
        DWORD dwValue = 0, dwType = 0, dwCount = sizeof(DWORD);
        LONG r = ::RegQueryValueExW(hKey, lpszEntry, nullptr, &dwType, (LPBYTE)&dwValue, &dwCount);
        ::RegCloseKey(hKey);
        // A value of another type or size counts as absent and yields the default.
        if (r == ERROR_SUCCESS && dwType == REG_DWORD && dwCount == sizeof(DWORD)) return (UINT)dwValue;
        return (UINT)nDefault;
    }
    return ::GetPrivateProfileIntW(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
    if (lpszSection == nullptr || lpszEntry == nullptr) return FALSE;
    if (m_pszRegistryKey != nullptr) {
        HKEY hKey = GetSectionKey(lpszSection);
        if (hKey == nullptr) return FALSE;
        DWORD dw = (DWORD)nValue;
        LONG r = ::RegSetValueExW(hKey, lpszEntry, 0, REG_DWORD, (const BYTE*)&dw, sizeof(dw));
        ::RegCloseKey(hKey);
        return r == ERROR_SUCCESS;
    }
    // Large enough for the longest value, "-2147483648", which takes 11 characters and a
    // terminator.
    wchar_t text[16];
    _snwprintf(text, CountArray(text), L"%d", nValue);
    return ::WritePrivateProfileStringW(lpszSection, lpszEntry, text, m_pszProfileName);
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
    CString def(lpszDefault);
    if (lpszSection == nullptr || lpszEntry == nullptr) return def;
    if (m_pszRegistryKey != nullptr) {
        HKEY hKey = GetSectionKey(lpszSection);
        if (hKey == nullptr) return def;
        DWORD dwType = 0, dwCount = 0;
        // The first query asks only for type and byte count; the second, below, fetches the data
        // into a buffer of that size.
        LONG r = ::RegQueryValueExW(hKey, lpszEntry, nullptr, &dwType, nullptr, &dwCount);
        CString value;
        if (r == ERROR_SUCCESS && (dwType == REG_SZ || dwType == REG_EXPAND_SZ)) {
            // The stored text need not end in a terminator: count characters.
            int nChars = (int)(dwCount / sizeof(wchar_t));
            // One character more than stored, to make room for the terminator. Ten stored bytes
            // give nChars 5 and a buffer of 6; if the fifth character is itself a terminator,
            // wcsnlen sets the length to 4.
            wchar_t* p = value.GetBuffer(nChars + 1);
            r = ::RegQueryValueExW(hKey, lpszEntry, nullptr, &dwType, (LPBYTE)p, &dwCount);
            p[nChars] = 0;
            value.ReleaseBuffer(r == ERROR_SUCCESS ? (int)wcsnlen(p, nChars) : 0);
        } else {
            // Any type other than the two string types is treated as missing, so the caller gets
            // the default. REG_EXPAND_SZ text is returned with its variables unexpanded.
            r = ERROR_FILE_NOT_FOUND;
        }
        ::RegCloseKey(hKey);
        return r == ERROR_SUCCESS ? value : def;
    }
    // GetPrivateProfileStringW reports a cut value by returning size - 1, so the buffer doubles
    // until the text fits. A value of 300 characters returns 255 in the first round and 300 in the
    // second, with size 512. At 1,048,576 characters the result is accepted as it is.
    for (DWORD size = 256;; size *= 2) {
        CString value;
        wchar_t* p = value.GetBuffer((int)size);
        DWORD n = ::GetPrivateProfileStringW(lpszSection, lpszEntry, def, p, size, m_pszProfileName);
        value.ReleaseBuffer((int)n);
        if (n < size - 1 || size >= (1u << 20)) return value;
    }
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
    if (lpszSection == nullptr) return FALSE;
    if (m_pszRegistryKey != nullptr) {
        // A null entry removes the whole section and a null value removes one entry.
        // WritePrivateProfileStringW follows the same convention, so the ini path passes its
        // arguments straight through.
        if (lpszEntry == nullptr) {
            HKEY hAppKey = GetAppRegistryKey();
            if (hAppKey == nullptr) return FALSE;
            // RegDeleteKeyW refuses a key that has subkeys, in which case the result is FALSE.
            LONG r = ::RegDeleteKeyW(hAppKey, lpszSection);
            ::RegCloseKey(hAppKey);
            return r == ERROR_SUCCESS;
        }
        HKEY hKey = GetSectionKey(lpszSection);
        if (hKey == nullptr) return FALSE;
        // The stored size is in bytes and includes the terminator: "abc" is written as 8 bytes.
        LONG r;
        if (lpszValue == nullptr)
            r = ::RegDeleteValueW(hKey, lpszEntry);
        else
            r = ::RegSetValueExW(hKey, lpszEntry, 0, REG_SZ, (const BYTE*)lpszValue,
                                 (DWORD)((wcslen(lpszValue) + 1) * sizeof(wchar_t)));
        ::RegCloseKey(hKey);
        return r == ERROR_SUCCESS;
    }
    return ::WritePrivateProfileStringW(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

// On TRUE the caller owns *ppData and frees it with delete[]. Both outputs are cleared before any
// work, so a later failure leaves null and 0.
BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes) {
    if (ppData == nullptr || pBytes == nullptr) return FALSE;
    *ppData = nullptr;
    *pBytes = 0;
    if (lpszSection == nullptr || lpszEntry == nullptr) return FALSE;
    if (m_pszRegistryKey != nullptr) {
        HKEY hKey = GetSectionKey(lpszSection);
        if (hKey == nullptr) return FALSE;
        DWORD dwType = 0, dwCount = 0;
        LONG r = ::RegQueryValueExW(hKey, lpszEntry, nullptr, &dwType, nullptr, &dwCount);
        // An empty registry value still gets a one-byte buffer, so success comes with a non-null
        // pointer and a count of 0.
        if (r == ERROR_SUCCESS && dwType == REG_BINARY) {
            *ppData = new BYTE[dwCount ? dwCount : 1];
            r = ::RegQueryValueExW(hKey, lpszEntry, nullptr, &dwType, *ppData, &dwCount);
            if (r == ERROR_SUCCESS) {
                *pBytes = dwCount;
            } else {
                delete[] *ppData;
                *ppData = nullptr;
            }
        } else {
            r = ERROR_FILE_NOT_FOUND;
        }
        ::RegCloseKey(hKey);
        return r == ERROR_SUCCESS;
    }
    // Ini files hold the bytes as letters 'A' + nibble, two per byte.
    CString text = GetProfileString(lpszSection, lpszEntry, nullptr);
    // A leftover odd letter is ignored. Missing and empty entries look alike here and both give
    // FALSE, unlike an empty value in the registry.
    int n = text.GetLength() / 2;
    if (n == 0) return FALSE;
    *ppData = new BYTE[n];
    for (int i = 0; i < n; i++) {
        // "EB" gives hi 4 and lo 1, hence the byte 0x41. Any character outside 'A' to 'P' rejects
        // the whole entry.
        int hi = text[2 * i] - L'A', lo = text[2 * i + 1] - L'A';
        if (hi < 0 || hi > 15 || lo < 0 || lo > 15) {
            delete[] *ppData;
            *ppData = nullptr;
            return FALSE;
        }
        (*ppData)[i] = (BYTE)((hi << 4) | lo);
    }
    *pBytes = (UINT)n;
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes) {
    // Null data is accepted only together with a length of 0.
    if (lpszSection == nullptr || lpszEntry == nullptr || (pData == nullptr && nBytes != 0)) return FALSE;
    if (m_pszRegistryKey != nullptr) {
        HKEY hKey = GetSectionKey(lpszSection);
        if (hKey == nullptr) return FALSE;
        LONG r = ::RegSetValueExW(hKey, lpszEntry, 0, REG_BINARY, pData, nBytes);
        ::RegCloseKey(hKey);
        return r == ERROR_SUCCESS;
    }
    CString text;
    wchar_t* p = text.GetBuffer((int)nBytes * 2 + 1);
    // The inverse of the decoding in GetProfileBinary: the high nibble comes first, so 0x41
    // becomes "EB". Both sides must change together or stored entries become unreadable.
    for (UINT i = 0; i < nBytes; i++) {
        p[2 * i] = (wchar_t)(L'A' + (pData[i] >> 4));
        p[2 * i + 1] = (wchar_t)(L'A' + (pData[i] & 15));
    }
    text.ReleaseBuffer((int)nBytes * 2);
    return WriteProfileString(lpszSection, lpszEntry, text);
}

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const {
    // The search is for the icon group, since LoadIconW takes a group's name and picks the fitting
    // image from it.
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, (LPCWSTR)RT_GROUP_ICON);
    return ::LoadIconW(hInst, lpszResourceName);
}
HICON CWinApp::LoadIcon(UINT nIDResource) const { return LoadIcon(MAKEINTRESOURCEW(nIDResource)); }
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const {
    HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCEW(nIDResource), (LPCWSTR)RT_GROUP_CURSOR);
    return ::LoadCursorW(hInst, MAKEINTRESOURCEW(nIDResource));
}

// ---- platform services ----

BOOL AFXAPI AfxOleInit() {
    FwThreadState& ts = AfxThreadState();
    // OLE is initialised per thread, so the flag lives in the thread's state and each thread that
    // needs OLE must make this call itself. Repeated calls cost nothing.
    if (ts.bOleInit) return TRUE;
    if (FAILED(::OleInitialize(nullptr))) return FALSE;
    ts.bOleInit = true;
    return TRUE;
}

namespace {
// Loads a library once for the process and keeps it.
BOOL KeepLibrary(LPCWSTR name) {
    return ::LoadLibraryW(name) != nullptr;
}
}

BOOL AFXAPI AfxInitRichEdit() {
    // The static is initialised on the first call, even with several threads calling at once. A
    // failed load is remembered too: later calls return FALSE without trying again.
    static const BOOL loaded = KeepLibrary(L"riched32.dll");
    return loaded;
}

BOOL AFXAPI AfxInitRichEdit2() {
    static const BOOL loaded = KeepLibrary(L"riched20.dll");
    return loaded;
}

// ---- message boxes ----

namespace {
AFX_MESSAGEBOX_HOOK g_pfnMessageBoxHook = nullptr;

// Picks the owner for a message box. A missing or hidden main window gives null and so a box
// without an owner. Otherwise the last active popup is used, so the box appears above an open
// dialog rather than above the window behind it.
HWND MessageBoxOwner() {
    CWnd* pMain = AfxGetMainWnd();
    HWND hWnd = pMain->GetSafeHwnd();
    if (hWnd == nullptr || !::IsWindow(hWnd) || !::IsWindowVisible(hWnd)) return nullptr;
    return ::GetLastActivePopup(hWnd);
}
}

AFX_MESSAGEBOX_HOOK AFXAPI AfxSetMessageBoxHook(AFX_MESSAGEBOX_HOOK pfnHook) {
    // The swap is atomic and returns the previous hook, so a caller can put it back later. Passing
    // null removes the hook.
    return (AFX_MESSAGEBOX_HOOK)InterlockedExchangePointer((PVOID*)&g_pfnMessageBoxHook, (PVOID)pfnHook);
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) {
    return ::MessageBoxW(MessageBoxOwner(), lpszPrompt, m_pszAppName, nType);
}

// The hook comes first, then the application's virtual DoMessageBox, and a plain box when there is
// no application object. The hook therefore also bypasses an override of DoMessageBox.
int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
    if (lpszText == nullptr) lpszText = L"";
    CWinApp* pApp = AfxGetApp();
    // The hook is read once into a local, so another thread removing it between the test and the
    // call cannot cause a call through null.
    if (AFX_MESSAGEBOX_HOOK pfn = g_pfnMessageBoxHook)
        return pfn(MessageBoxOwner(), lpszText, pApp ? pApp->m_pszAppName : L"", nType);
    if (pApp != nullptr) return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    return ::MessageBoxW(nullptr, lpszText, L"", nType);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    text.LoadString(nIDPrompt);
    // With no help id given, the prompt's own id serves as one.
    return AfxMessageBox(text, nType, nIDHelp == (UINT)-1 ? nIDPrompt : nIDHelp);
}

// ---- memory checks ----

BOOL AFXAPI AfxIsValidAddress(const void* p, UINT_PTR nBytes, BOOL bReadWrite) {
    if (p == nullptr) return FALSE;
    // An empty range is valid for any non-null pointer; the memory itself is not queried.
    if (nBytes == 0) return TRUE;
    UINT_PTR start = (UINT_PTR)p;
    UINT_PTR end = start + nBytes;
    if (end < start) return FALSE;   // wraps around
    const DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                           PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    const DWORD writable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    // Checks one region per turn, not one page. For 0x20 bytes at 0x10FF0 with a region ending at
    // 0x11000, the second query starts at 0x11000 and covers the last 0x10 bytes. The answer
    // describes the moment of the call; another thread can change the memory afterwards.
    for (UINT_PTR at = start; at < end;) {
        MEMORY_BASIC_INFORMATION mbi;
        if (::VirtualQuery((LPCVOID)at, &mbi, sizeof(mbi)) != sizeof(mbi)) return FALSE;
        if (mbi.State != MEM_COMMIT) return FALSE;
        // PAGE_GUARD is a modifier set alongside the access bits, so such a page would pass the
        // test below although touching it raises an exception.
        if (mbi.Protect & (PAGE_GUARD | PAGE_NOACCESS)) return FALSE;
        if (!(mbi.Protect & (bReadWrite ? writable : readable))) return FALSE;
        UINT_PTR next = (UINT_PTR)mbi.BaseAddress + mbi.RegionSize;
        // Guarantees progress: a region that ends at the top of the address space would wrap next
        // to 0 and loop forever.
        if (next <= at) return FALSE;
        at = next;
    }
    return TRUE;
}

BOOL AFXAPI AfxIsValidString(LPCWSTR lpsz, int nLength) {
    if (lpsz == nullptr) return FALSE;
    // With a given length only that many characters must be readable; no terminator is required.
    if (nLength >= 0) return AfxIsValidAddress(lpsz, (UINT_PTR)nLength * sizeof(wchar_t), FALSE);
    // Up to the terminator, one readable region at a time.
    auto readable = [](const BYTE* at, const BYTE** regionEnd) {
        MEMORY_BASIC_INFORMATION mbi;
        if (::VirtualQuery(at, &mbi, sizeof(mbi)) != sizeof(mbi)) return false;
        if (mbi.State != MEM_COMMIT || (mbi.Protect & (PAGE_GUARD | PAGE_NOACCESS)) || mbi.Protect == 0) return false;
        *regionEnd = (const BYTE*)mbi.BaseAddress + mbi.RegionSize;
        return true;
    };
    const BYTE* at = (const BYTE*)lpsz;
    for (;;) {
        const BYTE* regionEnd = nullptr;
        if (!readable(at, &regionEnd)) return FALSE;
        for (; at + sizeof(wchar_t) <= regionEnd; at += sizeof(wchar_t)) {
            wchar_t ch;
            // Copied bytewise because the string may start at an odd address.
            memcpy(&ch, at, sizeof(ch));
            if (ch == 0) return TRUE;
        }
        // Happens only for an odd start address. With at 0x10FFF and the region ending at 0x11000,
        // one byte lies on each side; once both are known readable the character is tested, and
        // the scan goes on at 0x11001 in the next region.
        if (at < regionEnd) {
            // A character across the region's end: the next region must be readable too.
            const BYTE* nextEnd = nullptr;
            if (!readable(regionEnd, &nextEnd)) return FALSE;
            wchar_t ch;
            memcpy(&ch, at, sizeof(ch));
            if (ch == 0) return TRUE;
            at += sizeof(wchar_t);
        }
    }
}
