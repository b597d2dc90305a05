// Per-thread and per-process state shared by the framework's sources.
#pragma once
#include "framework/FwWnd.h"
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
// Logs the exception being handled (call inside a catch block).
void AfxLogCurrentException(const wchar_t* where);
