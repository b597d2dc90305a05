// Per-thread and per-process state shared by the framework's sources.
#pragma once
#include "framework/FwWnd.h"
#include <exception>
#include <unordered_map>

class CMenu;
class CWinThread;

struct FwThreadState {
    std::unordered_map<HWND, CWnd*> tempWnd;     // FromHandle's temporaries
    std::unordered_map<HMENU, CMenu*> tempMenu;
    MSG lastSentMsg = {};                        // the message being handled
    CWnd* pWndInit = nullptr;                    // window being created
    HHOOK hHookOldCbtFilter = nullptr;
    HMENU hTrackingMenu = nullptr;               // popup shown by CMenu::TrackPopupMenu
    CWinThread* pThread = nullptr;
    // Window creations under way on this thread (CreateEx, dialog creation)
    // and the fault of a creation handler kept for the creator to rethrow.
    int nCreating = 0;
    std::exception_ptr pendingCreate;
    ~FwThreadState();
};

FwThreadState& AfxThreadState();

// Guarded process-wide maps of permanent objects.
class FwLock {
public:
    FwLock() { InitializeCriticalSection(&m_cs); }
    ~FwLock() { DeleteCriticalSection(&m_cs); }
    void Enter() { EnterCriticalSection(&m_cs); }
    void Leave() { LeaveCriticalSection(&m_cs); }
private:
    CRITICAL_SECTION m_cs;
};
struct FwLockGuard {
    explicit FwLockGuard(FwLock& l) : m_l(l) { m_l.Enter(); }
    ~FwLockGuard() { m_l.Leave(); }
    FwLock& m_l;
};

// Logs a fault caught at a border of the framework (window procedure,
// thread entry, callback).
void AfxLogFault(const wchar_t* where, const wchar_t* what);
// Logs the exception being handled (call inside a catch block); a
// framework exception (CException*) is deleted.
void AfxLogCurrentException(const wchar_t* where);
// The same for a fault in a creation handler (WM_NCCREATE, WM_CREATE,
// WM_INITDIALOG): an exception other than CException* is also kept for the
// creator while a creation is under way on this thread.
void AfxKeepCreationFault(const wchar_t* where);

// One framework creation call: the fault its handlers keep is rethrown to
// its caller by Finish().
class FwCreationScope {
public:
    FwCreationScope();
    ~FwCreationScope();
    // Rethrows the kept fault, if any.
    void Finish();
private:
    std::exception_ptr m_outer;
};
