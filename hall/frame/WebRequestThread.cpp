/*
 * Starts and stops a worker thread around a queue kept by the derived class. WakeWorker and
 * EndWork hand m_bWorking back and forth under the lock, so at most one thread serves the queue.
 * StopWorker sets m_bClosing, which is not cleared again.
 */
#include "hall/frame/WebRequestThread.h"
#include "shared/baselib/BaseLib.h"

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
        // Set before the thread starts, so that a second caller does not start another. A failed
        // start clears it again, and the next request retries.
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
        // Flag and abort share one lock: an object stored earlier is closed here, one stored later
        // is closed by HoldObject. The wait follows outside the lock, which the worker needs to
        // finish.
        m_bClosing = true;
        AbortTransfer();
    }
    return StopThread(dwMillSeconds);
}

CString CWebRequestThread::HostRoot(const wchar_t* pszHost) {
    CString strRoot(pszHost != nullptr ? pszHost : L"");
    // The page formats begin with their own "/".
    strRoot.TrimRight(L'/');
    if (_wcsnicmp(strRoot, L"http://", 7) != 0 && _wcsnicmp(strRoot, L"https://", 8) != 0)
        strRoot.Insert(0, L"http://");
    return strRoot;
}

CString CWebRequestThread::ScrambledUserID(DWORD dwUserID, WORD wSize) {
    wchar_t szUserID[32];
    // Signed format: id 4294967295 becomes "-1".
    _snwprintf(szUserID, 31, L"%ld", (long)dwUserID);
    szUserID[31] = 0;
    wchar_t szScrambled[512] = L"";
    CZQEncrypt::XorEncrypt(szUserID, szScrambled, wSize < 512 ? wSize : 512);
    return CString(szScrambled);
}
