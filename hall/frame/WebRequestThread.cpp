#include "hall/frame/WebRequestThread.h"

CWebRequestThread::CWebRequestThread() : m_bWorking(false), m_bClosing(false) {}

CWebRequestThread::~CWebRequestThread() {}

bool CWebRequestThread::IsClosing() {
    CThreadLockHandle LockHandle(&m_ThreadLock);
    return m_bClosing;
}

bool CWebRequestThread::WakeWorker() {
    {
        CThreadLockHandle LockHandle(&m_ThreadLock);
        if (m_bClosing) return false;
        if (m_bWorking) return true;
        m_bWorking = true;
    }
    // A thread that cleared m_bWorking is on its way out: nothing is left
    // for it to do, so the wait is short.
    StopThread(INFINITE);
    if (StartThead()) return true;
    CThreadLockHandle LockHandle(&m_ThreadLock);
    m_bWorking = false;
    return false;
}

bool CWebRequestThread::StopWorker(DWORD dwMillSeconds) {
    {
        CThreadLockHandle LockHandle(&m_ThreadLock);
        m_bClosing = true;
        AbortTransfer();
    }
    return StopThread(dwMillSeconds);
}
