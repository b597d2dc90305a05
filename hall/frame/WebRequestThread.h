// The common part of the lobby's web workers: a thread that serves a request
// queue, starts when a request is queued, ends when its queue is empty, and
// can be stopped at exit without being killed.
#pragma once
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

    CThreadLock m_ThreadLock;   // guards the queue and the derived class's shared data
    bool m_bWorking;            // a thread serves the queue (under the lock)
    bool m_bClosing;            // StopWorker was called (under the lock)
};
