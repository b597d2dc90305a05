// The application and thread classes, the framework's exceptions and the
// process-wide helpers (message box, address checks, program entry).
//
// Program entry: a program defines one CWinApp-derived object at namespace
// scope and a wWinMain that hands over to the framework:
//     int WINAPI wWinMain(HINSTANCE h, HINSTANCE p, LPWSTR cmd, int show)
//     { return AfxWinMain(h, p, cmd, show); }
// AfxWinMain runs InitInstance, then Run (or ExitInstance when InitInstance
// failed) and returns the exit code.
#pragma once
#include "framework/FwDefs.h"
#include "framework/FwString.h"
#include "framework/FwObject.h"
#include "framework/FwWnd.h"

// ---- Exceptions: thrown as pointers (throw new ...), freed by Delete(). ----

// CException: base of the framework's exceptions.
class FW_API CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
    virtual ~CException();
    // Frees the exception when it was made with new.
    void Delete();
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const;
    virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0) const;
    BOOL m_bAutoDelete;
};

// CMemoryException: out of memory.
class FW_API CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    CMemoryException() {}
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
};

// CInvalidArgException: an argument out of its range.
class FW_API CInvalidArgException : public CException {
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    CInvalidArgException() {}
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
};

// CNotSupportedException: an operation the object does not support.
class FW_API CNotSupportedException : public CException {
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    CNotSupportedException() {}
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
};

// CResourceException: a resource (window, dialog template, GDI object) that
// could not be made or found.
class FW_API CResourceException : public CException {
    DECLARE_DYNAMIC(CResourceException)
public:
    CResourceException() {}
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
};

// CUserException: an operation stopped after the user was told (data exchange).
class FW_API CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
public:
    CUserException() {}
};

// CFileException: a failed file operation with its cause and system error.
class FW_API CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none, genericException, fileNotFound, badPath, tooManyOpenFiles, accessDenied,
        invalidFile, removeCurrentDir, directoryFull, badSeek, hardIO, sharingViolation,
        lockViolation, diskFull, endOfFile
    };
    explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszArchiveName = nullptr);
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
    // The cause that matches a Win32 error code.
    static int PASCAL OsErrorToException(LONG lOsError);
    static void PASCAL ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = nullptr);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

[[noreturn]] FW_API void AFXAPI AfxThrowMemoryException();
[[noreturn]] FW_API void AFXAPI AfxThrowInvalidArgException();
[[noreturn]] FW_API void AFXAPI AfxThrowNotSupportedException();
[[noreturn]] FW_API void AFXAPI AfxThrowResourceException();
[[noreturn]] FW_API void AFXAPI AfxThrowUserException();
[[noreturn]] FW_API void AFXAPI AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);

// ---- Threads ----

typedef UINT (*AFX_THREADPROC)(LPVOID);

// CWinThread: one thread; a worker runs its function, a user-interface
// thread runs InitInstance, its message loop and ExitInstance.
class FW_API CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    virtual ~CWinThread();

    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0,
                      LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
    operator HANDLE() const {
        const CWinThread* p = fw::Opaque(this);
        return p == nullptr ? nullptr : p->m_hThread;
    }
    int GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
    BOOL SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }
    DWORD SuspendThread() { return ::SuspendThread(m_hThread); }
    DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
        { return ::PostThreadMessage(m_nThreadID, message, wParam, lParam); }
    virtual CWnd* GetMainWnd();

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The message loop: PreTranslateMessage, dispatch, OnIdle when the queue
    // is empty; ends with ExitInstance's result at WM_QUIT.
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL PumpMessage();
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL IsIdleMessage(MSG* pMsg);
    // Thread messages (no window) go to the thread's message map.
    virtual BOOL DispatchThreadMessageEx(MSG* pMsg);
    virtual void Delete();

    CWnd* m_pMainWnd;
    CWnd* m_pActiveWnd;
    BOOL m_bAutoDelete;      // the object is deleted when its thread ends
    HANDLE m_hThread;
    DWORD m_nThreadID;
    MSG m_msgCur;
    AFX_THREADPROC m_pfnThreadProc;
    LPVOID m_pThreadParams;

protected:
    friend struct CWinThreadAccess;
};

// Starts a worker thread running pfnThreadProc(pParam); its return value is
// the thread's exit code. The object deletes itself when the thread ends
// unless m_bAutoDelete is cleared (start suspended to do so safely).
FW_API CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                                         int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                                         DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// Starts a user-interface thread of a dynamically creatable CWinThread class.
FW_API CWinThread* AFXAPI AfxBeginThread(CRuntimeClass* pThreadClass,
                                         int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                                         DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// Ends the calling framework thread with the exit code.
[[noreturn]] FW_API void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);
// The framework thread object of the calling thread (the application on the
// main thread), or null.
FW_API CWinThread* AFXAPI AfxGetThread();

// ---- The application ----

#define AFX_IDS_APP_TITLE 0xE000

// CWinApp: the program's application object (one per process).
class FW_API CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    virtual ~CWinApp();

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int ExitInstance() override;
    int Run() override;
    BOOL OnIdle(LONG lCount) override;
    // Shows a message box for AfxMessageBox (caption: the application name).
    virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);

    // The profile: HKCU\Software\<key>\<application>\<section> once
    // SetRegistryKey has run, else the ini file <exe name>.INI.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    // A null entry deletes the section, a null value the entry.
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    // *ppData is allocated with new BYTE[] (the caller deletes it).
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes);
    // HKCU\Software\<key>\<application> (created), or null without a key.
    HKEY GetAppRegistryKey();
    // ...\<section> (created), or null.
    HKEY GetSectionKey(LPCTSTR lpszSection);

    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadIcon(LPCTSTR lpszResourceName) const;
    HICON LoadStandardIcon(LPCTSTR lpszIconName) const { return ::LoadIcon(nullptr, lpszIconName); }
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const { return ::LoadCursor(nullptr, lpszCursorName); }

    HINSTANCE m_hInstance;
    LPTSTR m_lpCmdLine;
    int m_nCmdShow;
    LPCTSTR m_pszAppName;       // string 57344 of the program, else the exe name
    LPCTSTR m_pszExeName;       // the program file's name without extension
    LPCTSTR m_pszRegistryKey;   // null until SetRegistryKey
    LPCTSTR m_pszProfileName;   // the application's profile name
    LPCTSTR m_pszHelpFilePath;

private:
    friend struct CWinAppAccess;
};

FW_API CWinApp* AFXAPI AfxGetApp();
// The main window of the calling framework thread, else of the application.
FW_API CWnd* AFXAPI AfxGetMainWnd();
FW_API LPCTSTR AFXAPI AfxGetAppName();
FW_API void AFXAPI AfxPostQuitMessage(int nExitCode);
// The program entry of the framework (see the top of this header).
FW_API int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
// Sets up the framework for a process that has no CWinApp (tests, tools).
FW_API BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);

// ---- Platform services a program starts ----

// OLE on the calling thread (single-threaded apartment), once per thread; it
// stays up until the thread ends. FALSE when the thread's COM mode differs.
FW_API BOOL AFXAPI AfxOleInit();
// Loads the rich edit library of version 1 ("RICHEDIT") or 2 and later
// ("RichEdit20W") for the process; TRUE when it is there.
FW_API BOOL AFXAPI AfxInitRichEdit();
FW_API BOOL AFXAPI AfxInitRichEdit2();

// ---- Message boxes ----

// A hook that answers message boxes instead of showing them (tests); it
// returns the button the user would have pressed.
typedef int (CALLBACK* AFX_MESSAGEBOX_HOOK)(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType);
// Installs the hook (null removes it); returns the previous one.
FW_API AFX_MESSAGEBOX_HOOK AFXAPI AfxSetMessageBoxHook(AFX_MESSAGEBOX_HOOK pfnHook);
FW_API int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
FW_API int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);

// ---- Memory checks ----

// TRUE when all nBytes at p are committed memory that may be read (and
// written when bReadWrite); only asks the system, never touches the bytes.
FW_API BOOL AFXAPI AfxIsValidAddress(const void* p, UINT_PTR nBytes, BOOL bReadWrite = TRUE);
// TRUE when the text (nLength characters, or up to its terminator when -1)
// can be read.
FW_API BOOL AFXAPI AfxIsValidString(LPCWSTR lpsz, int nLength = -1);
