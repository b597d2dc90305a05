// The worker-thread base class and the lock kit.
#pragma once
#include "shared/baselib/BaseLibExport.h"
#include <atomic>

// A lock; not a component.
struct IThreadLock {
    virtual void Lock() = 0;
    virtual void UnLock() = 0;
};

// A critical section (re-entrant on one thread); may be shared by any threads.
class BASELIB_CLASS CThreadLock : public IThreadLock {
public:
    CThreadLock();
    ~CThreadLock();
    CThreadLock(const CThreadLock&) = delete;
    CThreadLock& operator=(const CThreadLock&) = delete;

    virtual void Lock() override;
    virtual void UnLock() override;

private:
    CRITICAL_SECTION m_csLock;
};

// Scoped holder for one thread: releases every lock it still holds when it
// goes out of scope.
class BASELIB_CLASS CThreadLockHandle {
public:
    CThreadLockHandle(IThreadLock* pIThreadLock, bool bLockAtOnce = true);
    virtual ~CThreadLockHandle();
    CThreadLockHandle(const CThreadLockHandle&) = delete;
    CThreadLockHandle& operator=(const CThreadLockHandle&) = delete;

    void Lock();
    void UnLock();
    int GetLockCount() const { return m_nLockCount; }

private:
    int m_nLockCount;
    IThreadLock* m_pIThreadLock;
};

// Base of every worker thread: OnThreadRunEvent is called in a loop on the new
// thread until it returns false or the thread is told to stop.
class BASELIB_CLASS CServiceThread {
public:
    CServiceThread();
    CServiceThread(const CServiceThread&) = delete;
    CServiceThread& operator=(const CServiceThread&) = delete;

    // A thread exists and has not ended.
    virtual bool IsRuning();
    // Starts the thread and waits until OnThreadStratEvent has answered; a
    // false answer (or an exception) stops the thread and returns false.
    virtual bool StartThead();
    // Clears the run flag and waits up to dwMillSeconds; false on time-out.
    virtual bool StopThread(DWORD dwMillSeconds = INFINITE);
    virtual bool TerminateThread(DWORD dwExitCode);
    virtual ~CServiceThread();

    UINT GetThreadID() const { return m_uThreadID; }
    HANDLE GetThreadHandle() const { return m_hThreadHandle; }
    // Posts to the thread's queue; false before the thread started.
    bool PostThreadMessageW(UINT uMessage, WPARAM wParam, LPARAM lParam);

protected:
    // On the new thread, before the loop.
    virtual bool OnThreadStratEvent() { return true; }
    // On the thread, after the loop.
    virtual bool OnThreadStopEvent() { return true; }
    // One pass of the work; false ends the loop.
    virtual bool OnThreadRunEvent() = 0;

    // Whether the thread is to keep going; read by the worker, written by the
    // controller.
    bool IsRunFlagSet() const { return m_bRun.load(); }

private:
    static unsigned __stdcall ThreadFunction(void* pThreadData);

    std::atomic<bool> m_bRun;
    UINT m_uThreadID;
    HANDLE m_hThreadHandle;
};
