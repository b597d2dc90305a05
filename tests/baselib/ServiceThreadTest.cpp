// The worker-thread base and the locks.
#include "shared/baselib/ServiceThread.h"
#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <vector>

namespace {

// A worker whose hooks are scripted by the test and counted.
class CScriptedThread : public CServiceThread {
public:
    enum enStart { StartOk, StartFalse, StartThrow };
    // These settings are plain fields that the worker reads without a lock, so set them before
    // StartThead or after the thread has ended. The counters below are atomic because the test
    // reads them while the worker runs.
    enStart m_StartMode = StartOk;
    DWORD m_dwStartDelay = 0;
    DWORD m_dwPassDelay = 1;
    int m_nThrowPasses = 0;       // the first passes throw
    int m_nPassLimit = -1;        // a pass after this many returns false
    bool m_bMakeQueue = false;

    std::atomic<int> m_nStarts{0}, m_nPasses{0}, m_nStops{0};
    std::atomic<bool> m_bStartReturned{false};
    std::atomic<DWORD> m_dwStartThreadId{0};
    std::atomic<UINT> m_uPostedMessage{0};

    // Stops the worker while this class is still whole. In the base destructor the hooks and
    // counters here would already be gone, with the thread possibly still using them.
    ~CScriptedThread() override { StopThread(INFINITE); }

protected:
    bool OnThreadStratEvent() override {
        m_dwStartThreadId = GetCurrentThreadId();
        if (m_bMakeQueue) {
            MSG Message;
            // Windows gives a thread its message queue on the first such call, and a post to a
            // thread without one fails. Doing it in the start hook means the queue exists by the
            // time StartThead returns.
            PeekMessageW(&Message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
        }
        Sleep(m_dwStartDelay);
        m_nStarts++;
        // Set after the delay, so a StartThead that did not wait for the hook would find it still
        // false.
        m_bStartReturned = true;
        // A wide string here and an int in the run hook: the base has to catch more than
        // std::exception.
        if (m_StartMode == StartThrow) throw L"start failed";
        return m_StartMode == StartOk;
    }
    bool OnThreadRunEvent() override {
        // Counted before the pass can throw or return false, so those passes are included in
        // m_nPasses.
        int nPass = ++m_nPasses;
        if (m_bMakeQueue) {
            MSG Message;
            if (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) m_uPostedMessage = Message.message;
        }
        Sleep(m_dwPassDelay);
        if (nPass <= m_nThrowPasses) throw 42;
        // With a limit of 2, passes 1 and 2 go on and pass 3 ends the loop, which leaves the count
        // at 3.
        if (m_nPassLimit >= 0 && nPass > m_nPassLimit) return false;
        return true;
    }
    bool OnThreadStopEvent() override {
        m_nStops++;
        return true;
    }
};

bool WaitFor(const std::atomic<int>& nValue, int nAtLeast) {
    // Polls for about five seconds at least, then compares once more, so a stuck worker fails the
    // test instead of hanging it.
    for (int i = 0; i < 500 && nValue.load() < nAtLeast; i++) Sleep(10);
    return nValue.load() >= nAtLeast;
}

TEST(ServiceThread, StartHandshakeAndStop) {
    CScriptedThread Thread;
    Thread.m_dwStartDelay = 200;
    EXPECT_FALSE(Thread.IsRuning());
    ASSERT_TRUE(Thread.StartThead());
    EXPECT_TRUE(Thread.m_bStartReturned.load()) << "StartThead waits for the start hook";
    EXPECT_NE(GetCurrentThreadId(), Thread.m_dwStartThreadId.load());
    EXPECT_EQ(Thread.m_dwStartThreadId.load(), Thread.GetThreadID());
    EXPECT_NE(nullptr, Thread.GetThreadHandle());
    EXPECT_TRUE(Thread.IsRuning());
    EXPECT_FALSE(Thread.StartThead()) << "already running";
    ASSERT_TRUE(WaitFor(Thread.m_nPasses, 3));
    EXPECT_TRUE(Thread.StopThread(INFINITE));
    EXPECT_FALSE(Thread.IsRuning());
    EXPECT_EQ(nullptr, Thread.GetThreadHandle());
    EXPECT_EQ(0u, Thread.GetThreadID());
    EXPECT_EQ(1, Thread.m_nStarts.load());
    EXPECT_EQ(1, Thread.m_nStops.load());
}

TEST(ServiceThread, FailedStartHooks) {
    for (CScriptedThread::enStart Mode : {CScriptedThread::StartFalse, CScriptedThread::StartThrow}) {
        CScriptedThread Thread;
        Thread.m_StartMode = Mode;
        EXPECT_FALSE(Thread.StartThead()) << Mode;
        EXPECT_FALSE(Thread.IsRuning()) << Mode;
        EXPECT_EQ(nullptr, Thread.GetThreadHandle()) << Mode;
        EXPECT_EQ(0, Thread.m_nPasses.load()) << Mode;
        // The stop hook runs even though the start failed, so it must cope with a start that was
        // only half done.
        EXPECT_EQ(1, Thread.m_nStops.load()) << Mode;
    }
}

TEST(ServiceThread, PassReturningFalseEndsThreadAndItCanStartAgain) {
    CScriptedThread Thread;
    Thread.m_nPassLimit = 2;
    ASSERT_TRUE(Thread.StartThead());
    ASSERT_TRUE(WaitFor(Thread.m_nStops, 1));
    // The stop hook raises its count while the thread is still finishing, so the running state
    // needs a short wait of its own.
    for (int i = 0; i < 100 && Thread.IsRuning(); i++) Sleep(10);
    EXPECT_FALSE(Thread.IsRuning());
    EXPECT_EQ(3, Thread.m_nPasses.load());
    EXPECT_NE(nullptr, Thread.GetThreadHandle()) << "an ended thread keeps its handle until stopped";

    Thread.m_nPassLimit = -1;
    // Starting again works without a StopThread in between, although the old handle is still held.
    // The hook counts go on from the first run and reach 2.
    ASSERT_TRUE(Thread.StartThead());
    EXPECT_TRUE(Thread.IsRuning());
    EXPECT_TRUE(Thread.StopThread(INFINITE));
    EXPECT_EQ(2, Thread.m_nStarts.load());
    EXPECT_EQ(2, Thread.m_nStops.load());
}

TEST(ServiceThread, StopWithTimeout) {
    CScriptedThread Thread;
    Thread.m_dwPassDelay = 1500;
    ASSERT_TRUE(Thread.StartThead());
    // Makes sure the worker is inside its 1500 ms pass, so the stop with no waiting time cannot
    // succeed.
    ASSERT_TRUE(WaitFor(Thread.m_nPasses, 1));
    // A timed-out stop has already told the loop to end but keeps the handle, so a second call can
    // wait for the same thread.
    EXPECT_FALSE(Thread.StopThread(0)) << "busy in a long pass";
    EXPECT_NE(nullptr, Thread.GetThreadHandle());
    EXPECT_TRUE(Thread.StopThread(INFINITE));
    EXPECT_EQ(1, Thread.m_nPasses.load()) << "the cleared flag ended the loop after the pass";
    EXPECT_EQ(nullptr, Thread.GetThreadHandle());
}

TEST(ServiceThread, ThrowingPassesDoNotEndTheThread) {
    CScriptedThread Thread;
    Thread.m_nThrowPasses = 3;
    ASSERT_TRUE(Thread.StartThead());
    // Three throwing passes and three ordinary ones: the loop must survive each throw and then
    // work normally.
    ASSERT_TRUE(WaitFor(Thread.m_nPasses, 6));
    EXPECT_TRUE(Thread.IsRuning());
    EXPECT_TRUE(Thread.StopThread(INFINITE));
}

TEST(ServiceThread, PostThreadMessage) {
    CScriptedThread Thread;
    Thread.m_bMakeQueue = true;
    EXPECT_FALSE(Thread.PostThreadMessageW(WM_USER + 7, 0, 0)) << "before start";
    ASSERT_TRUE(Thread.StartThead());
    // No retry is needed, since the start hook made the queue before StartThead returned.
    EXPECT_TRUE(Thread.PostThreadMessageW(WM_USER + 7, 1, 2));
    for (int i = 0; i < 300 && Thread.m_uPostedMessage.load() == 0; i++) Sleep(10);
    EXPECT_EQ((UINT)(WM_USER + 7), Thread.m_uPostedMessage.load());
    EXPECT_TRUE(Thread.StopThread(INFINITE));
    EXPECT_FALSE(Thread.PostThreadMessageW(WM_USER + 7, 0, 0)) << "after stop";
}

TEST(ServiceThread, DestructorStopsARunningThread) {
    auto* pThread = new CScriptedThread;
    ASSERT_TRUE(pThread->StartThead());
    HANDLE hCopy = nullptr;
    // The object gives up its own handle when it stops, so the test needs a copy to ask about the
    // thread afterwards. SYNCHRONIZE is the right that waiting requires.
    DuplicateHandle(GetCurrentProcess(), pThread->GetThreadHandle(), GetCurrentProcess(), &hCopy, SYNCHRONIZE, FALSE, 0);
    delete pThread;
    // A waiting time of 0 only asks for the present state, so a thread that ended slightly later
    // would fail here.
    EXPECT_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(hCopy, 0)) << "ended before the destructor returned";
    CloseHandle(hCopy);
}

// Records the calls a handle makes on its lock.
class CRecordingLock : public IThreadLock {
public:
    std::string m_Calls;
    void Lock() override { m_Calls += 'L'; }
    void UnLock() override { m_Calls += 'U'; }
};

TEST(ThreadLockHandle, CountsAndReleasesWhatItHolds) {
    struct Case {
        bool bLockNow;
        int nExtraLocks;
        int nUnlocks;
        // The handle's destructor releases what is still held: with two locks and one unlock, the
        // second U comes from the destructor. The last row shows that an unlock without a lock
        // does not reach the lock object.
        const char* pszCalls;
    } Cases[] = {
        {true, 1, 0, "LLUU"},
        {true, 0, 1, "LU"},
        {false, 0, 0, ""},
        {false, 2, 1, "LLUU"},
        {false, 0, 1, ""},  // nothing held: nothing released
    };
    for (const Case& c : Cases) {
        CRecordingLock Lock;
        {
            // The inner block destroys the handle before the calls are compared, so its own
            // releases are recorded too.
            CThreadLockHandle Handle(&Lock, c.bLockNow);
            EXPECT_EQ(c.bLockNow ? 1 : 0, Handle.GetLockCount());
            for (int i = 0; i < c.nExtraLocks; i++) Handle.Lock();
            for (int i = 0; i < c.nUnlocks; i++) Handle.UnLock();
        }
        EXPECT_EQ(c.pszCalls, Lock.m_Calls);
    }
}

struct SharedCounter {
    CThreadLock Lock;
    // Deliberately not atomic, so that a correct total can only come from the lock.
    long lCounter = 0;
};

DWORD WINAPI CountUnderLock(void* pParameter) {
    SharedCounter* pShared = static_cast<SharedCounter*>(pParameter);
    for (int i = 0; i < 20000; i++) {
        CThreadLockHandle Handle(&pShared->Lock);
        // Leaving the loop body releases both levels; if one stayed held, the other threads would
        // wait until the timeout.
        Handle.Lock();  // re-entrant on one thread
        long lValue = pShared->lCounter;
        // Gives up the processor between reading and writing back, which makes a lost update
        // likely if the lock let two threads in.
        if (i % 1000 == 0) Sleep(0);
        pShared->lCounter = lValue + 1;
    }
    return 0;
}

TEST(ThreadLock, GuardsSharedDataAcrossThreads) {
    SharedCounter Shared;
    HANDLE hThreads[4];
    for (HANDLE& hThread : hThreads) hThread = CreateThread(nullptr, 0, CountUnderLock, &Shared, 0, nullptr);
    // All four must have ended before the counter is read and Shared leaves the stack.
    EXPECT_EQ((DWORD)WAIT_OBJECT_0, WaitForMultipleObjects(4, hThreads, TRUE, 60000));
    for (HANDLE hThread : hThreads) CloseHandle(hThread);
    EXPECT_EQ(4 * 20000, Shared.lCounter);
}

}  // namespace
