/*
 * Runs a derived class's work on a thread of its own and provides the locks. StartThead creates
 * the thread and blocks on an event until ThreadFunction has run OnThreadStratEvent; the worker
 * then repeats OnThreadRunEvent while m_bRun is set and ends with OnThreadStopEvent. Controller
 * and worker share m_bRun, and waiting on the thread handle tells whether the thread has ended.
 */
#include "shared/baselib/ServiceThread.h"
#include <process.h>
#include <stdlib.h>
#include <time.h>

// ---------------------------------------------------------------------------

CThreadLock::CThreadLock() { InitializeCriticalSection(&m_csLock); }
CThreadLock::~CThreadLock() { DeleteCriticalSection(&m_csLock); }
void CThreadLock::Lock() { EnterCriticalSection(&m_csLock); }
void CThreadLock::UnLock() { LeaveCriticalSection(&m_csLock); }

// ---------------------------------------------------------------------------

CThreadLockHandle::CThreadLockHandle(IThreadLock* pIThreadLock, bool bLockAtOnce)
    : m_nLockCount(0), m_pIThreadLock(pIThreadLock) {
    if (bLockAtOnce) Lock();
}

CThreadLockHandle::~CThreadLockHandle() {
    while (m_nLockCount > 0) UnLock();
}

void CThreadLockHandle::Lock() {
    if (m_pIThreadLock == nullptr) return;
    m_nLockCount++;
    m_pIThreadLock->Lock();
}

void CThreadLockHandle::UnLock() {
    // Calls beyond this holder's own count are ignored, so a lock taken elsewhere is not released
    // here.
    if (m_pIThreadLock == nullptr || m_nLockCount <= 0) return;
    m_nLockCount--;
    m_pIThreadLock->UnLock();
}

// ---------------------------------------------------------------------------

namespace {
// Handed to the new thread on the starter's stack.
struct tagThreadParameter {
    bool bSuccess;
    HANDLE hEventFinish;
    CServiceThread* pServiceThread;
};
const DWORD kReseedInterval = 12 * 60 * 60 * 1000;
}  // namespace

CServiceThread::CServiceThread() : m_bRun(false), m_uThreadID(0), m_hThreadHandle(nullptr) {}

CServiceThread::~CServiceThread() {
    // A derived class has to stop its thread before its own destruction ends, because its
    // overrides are gone by this point.
    if (IsRuning()) {
        m_bRun = false;
        WaitForSingleObject(m_hThreadHandle, INFINITE);
    }
    if (m_hThreadHandle != nullptr) {
        CloseHandle(m_hThreadHandle);
        m_hThreadHandle = nullptr;
    }
}

bool CServiceThread::IsRuning() {
    if (m_hThreadHandle == nullptr) return false;
    return WaitForSingleObject(m_hThreadHandle, 0) == WAIT_TIMEOUT;
}

bool CServiceThread::StartThead() {
    if (IsRuning()) return false;
    // A thread that ended by itself leaves its handle behind.
    if (m_hThreadHandle != nullptr) {
        CloseHandle(m_hThreadHandle);
        m_hThreadHandle = nullptr;
    }
    m_uThreadID = 0;

    tagThreadParameter Parameter;
    Parameter.bSuccess = false;
    Parameter.pServiceThread = this;
    Parameter.hEventFinish = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (Parameter.hEventFinish == nullptr) return false;

    // Set before the thread exists: the worker tests it right after its start event and would
    // leave the loop at once on false.
    m_bRun = true;
    unsigned uThreadID = 0;
    m_hThreadHandle = (HANDLE)_beginthreadex(nullptr, 0, ThreadFunction, &Parameter, 0, &uThreadID);
    if (m_hThreadHandle == nullptr) {
        CloseHandle(Parameter.hEventFinish);
        m_bRun = false;
        return false;
    }
    m_uThreadID = uThreadID;

    // Parameter lives on this stack, so it has to outlast the worker's use of it.
    WaitForSingleObject(Parameter.hEventFinish, INFINITE);
    CloseHandle(Parameter.hEventFinish);

    if (Parameter.bSuccess) return true;
    StopThread(INFINITE);
    return false;
}

bool CServiceThread::StopThread(DWORD dwMillSeconds) {
    if (IsRuning()) {
        m_bRun = false;
        // On a time-out the flag stays cleared and the handle open, so the call can be repeated.
        // The loop tests the flag only between passes.
        if (WaitForSingleObject(m_hThreadHandle, dwMillSeconds) == WAIT_TIMEOUT) return false;
    }
    if (m_hThreadHandle != nullptr) {
        CloseHandle(m_hThreadHandle);
        m_hThreadHandle = nullptr;
    }
    m_uThreadID = 0;
    return true;
}

bool CServiceThread::TerminateThread(DWORD dwExitCode) {
    // Ends the thread wherever it stands: OnThreadStopEvent does not run, and a critical section
    // it owns stays owned.
    if (IsRuning()) ::TerminateThread(m_hThreadHandle, dwExitCode);
    if (m_hThreadHandle != nullptr) {
        CloseHandle(m_hThreadHandle);
        m_hThreadHandle = nullptr;
    }
    m_uThreadID = 0;
    return true;
}

bool CServiceThread::PostThreadMessageW(UINT uMessage, WPARAM wParam, LPARAM lParam) {
    if (m_uThreadID == 0) return false;
    return ::PostThreadMessageW(m_uThreadID, uMessage, wParam, lParam) != FALSE;
}

unsigned __stdcall CServiceThread::ThreadFunction(void* pThreadData) {
    tagThreadParameter* pParameter = static_cast<tagThreadParameter*>(pThreadData);
    CServiceThread* pServiceThread = pParameter->pServiceThread;

    bool bSuccess = false;
    try {
        bSuccess = pServiceThread->OnThreadStratEvent();
    } catch (...) {
        bSuccess = false;
    }
    pParameter->bSuccess = bSuccess;
    SetEvent(pParameter->hEventFinish);  // the start block is not touched again

    if (bSuccess) {
        DWORD dwStartTick = GetTickCount();
        while (pServiceThread->m_bRun.load()) {
            DWORD dwTick = GetTickCount();
            // GetTickCount returns to 0 after about 49.7 days, and a tick below the start also
            // reseeds. The Microsoft runtime keeps the rand state per thread, so srand is called
            // on the worker.
            if (dwTick < dwStartTick || dwTick - dwStartTick > kReseedInterval) {
                srand((unsigned)time(nullptr));
                dwStartTick = dwTick;
            }
            // An exception costs only this pass; the loop goes on with the next.
            try {
                if (!pServiceThread->OnThreadRunEvent()) break;
            } catch (...) {
            }
        }
    }

    // Runs after a refused start too, so an override has to cope with a start that did not finish.
    try {
        pServiceThread->OnThreadStopEvent();
    } catch (...) {
    }
    return 0;
}
