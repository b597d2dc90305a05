// Per-thread and per-process state shared by the framework's sources.
#pragma once
#include "framework/FwWnd.h"
#include <exception>
#include <unordered_map>

class CMenu;
class CImageList;
class CWinThread;

struct FwThreadState {
    std::unordered_map<HWND, CWnd*> tempWnd;     // FromHandle's temporaries
    std::unordered_map<HMENU, CMenu*> tempMenu;
    std::unordered_map<HIMAGELIST, CImageList*> tempImageList;
    MSG lastSentMsg = {};                        // the message being handled
    CWnd* pWndInit = nullptr;                    // window being created
    HHOOK hHookOldCbtFilter = nullptr;
    HMENU hTrackingMenu = nullptr;               // popup shown by CMenu::TrackPopupMenu
    CWinThread* pThread = nullptr;
    // Window creations under way on this thread (CreateEx, dialog creation)
    // and the fault of a creation handler kept for the creator to rethrow.
    bool bOleInit = false;                       // AfxOleInit ran on this thread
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

// Deletes temporary objects, first taking their handles away (the handles
// belong to someone else).
template <class H, class T> void FwFreeTemps(std::unordered_map<H, T*>& temps, H T::*handle) {
    std::unordered_map<H, T*> doomed;
    doomed.swap(temps);
    for (auto& kv : doomed) {
        kv.second->*handle = nullptr;
        delete kv.second;
    }
}

// The objects of one kind of handle: permanent ones for the whole process,
// temporaries for the calling thread (in FwThreadState::*temps).
template <class H, class T, H T::*handle, std::unordered_map<H, T*> FwThreadState::*temps>
class FwHandleMap {
public:
    static T* Permanent(H h) {
        if (h == nullptr) return nullptr;
        Store& s = Get();
        FwLockGuard g(s.lock);
        auto it = s.map.find(h);
        return it == s.map.end() ? nullptr : it->second;
    }
    // False when the handle already has a permanent object.
    static bool Add(H h, T* p) {
        {
            Store& s = Get();
            FwLockGuard g(s.lock);
            if (!s.map.emplace(h, p).second) return false;
        }
        // A temporary object of the handle is no longer needed.
        auto& map = AfxThreadState().*temps;
        auto it = map.find(h);
        if (it != map.end()) {
            it->second->*handle = nullptr;
            delete it->second;
            map.erase(it);
        }
        return true;
    }
    static void Remove(H h, T* p) {
        if (h == nullptr) return;
        Store& s = Get();
        FwLockGuard g(s.lock);
        auto it = s.map.find(h);
        if (it != s.map.end() && it->second == p) s.map.erase(it);
    }
    static T* FromHandle(H h) {
        if (h == nullptr) return nullptr;
        if (T* p = Permanent(h)) return p;
        auto& map = AfxThreadState().*temps;
        auto it = map.find(h);
        if (it != map.end()) return it->second;
        T* p = new T;
        p->*handle = h;
        map[h] = p;
        return p;
    }
    static void DeleteTemps() { FwFreeTemps(AfxThreadState().*temps, handle); }

private:
    // Lives as long as the process: objects destroyed at exit (static
    // windows of any module) still look themselves up.
    struct Store {
        FwLock lock;
        std::unordered_map<H, T*> map;
    };
    static Store& Get() {
        static Store* s = new Store;
        return *s;
    }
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
