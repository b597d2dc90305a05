// The common part of the lobby's web workers: a thread that serves a request
// queue, starts when a request is queued, ends when its queue is empty, and
// can be stopped at exit without being killed.
#pragma once
#include "framework/framework.h"
#include "shared/baselib/ServiceThread.h"

class CWebRequestThread : public CServiceThread {
public:
    CWebRequestThread();
    virtual ~CWebRequestThread();

    // Ends the worker for good: later requests are refused, the transfer in
    // progress is aborted (its handles closed) and the thread is waited for
    // at most dwMillSeconds; false when it had not ended by then.
    bool StopWorker(DWORD dwMillSeconds);
    bool IsClosing();

protected:
    // After a request was queued (outside the lock): starts the thread unless
    // one serves the queue. A thread that has just decided to end is waited
    // for and a new one started, so no request is left in the queue.
    bool WakeWorker();
    // Under the lock, in a pass that finds nothing to do: the thread ends and
    // the next request starts a new one.
    void EndWork() { m_bWorking = false; }
    // Under the lock: closes the handles of the transfer in progress.
    virtual void AbortTransfer() {}

    // Keeps an internet object of the transfer where AbortTransfer finds it;
    // one made after the stop is closed at once (its calls then fail).
    template <class T> T* HoldObject(T*& pSlot, T* pObject) {
        CThreadLockHandle LockHandle(&m_ThreadLock);
        pSlot = pObject;
        if (m_bClosing) pObject->Close();
        return pObject;
    }
    // Closes and deletes a held object.
    template <class T> void ReleaseObject(T*& pSlot) {
        CThreadLockHandle LockHandle(&m_ThreadLock);
        if (pSlot == nullptr) return;
        pSlot->Close();
        delete pSlot;
        pSlot = nullptr;
    }
    // "http://host[:port]" of a host setting (a URL root is kept as it is).
    static CString HostRoot(const wchar_t* pszHost);
    // The user id as its decimal text, scrambled for a query.
    static CString ScrambledUserID(DWORD dwUserID, WORD wSize);

    CThreadLock m_ThreadLock;   // guards the queue and the derived class's shared data
    bool m_bWorking;            // a thread serves the queue (under the lock)
    bool m_bClosing;            // StopWorker was called (under the lock)
};
