// Worker and user-interface threads: exit codes, self-deletion, faults in a
// thread, and the message loop's PreTranslateMessage route and thread
// messages.
#include "WinTestUtil.h"

using zqtest::Record;
using zqtest::TakeLog;
// Runs worker threads and one user-interface thread to their end and checks exit codes, object
// lifetime and message order. A test that needs the thread object afterwards starts the thread
// suspended, clears m_bAutoDelete, resumes it, waits on its handle and then deletes the object.
// The user-interface thread queues its own messages in InitInstance, and its handlers write to the
// shared call log that the test reads once the thread has ended.
typedef std::vector<std::wstring> Lines;

namespace {

UINT ReturnParam(LPVOID p) { return (UINT)(UINT_PTR)p; }

// Nothing in this function catches the throw; the thread is expected to end with exit code
// 0xFFFFFFFF while the test program runs on.
UINT ThrowInWorker(LPVOID) { throw L"worker failed"; }

struct SelfCheck {
    HANDLE hDone;
    CWinThread* pSeen;
};
UINT RecordThread(LPVOID p) {
    SelfCheck* check = static_cast<SelfCheck*>(p);
    // Stored before the event is set, because the test reads pSeen as soon as its wait returns.
    check->pSeen = AfxGetThread();
    ::SetEvent(check->hDone);
    return 0;
}

// Starts suspended, keeps the object, waits for the end; the exit code.
DWORD RunToEnd(AFX_THREADPROC proc, LPVOID param) {
    // Were the thread running at once, a short worker could finish and delete its object before
    // m_bAutoDelete is cleared, leaving the wait with a dead pointer.
    CWinThread* pThread = AfxBeginThread(proc, param, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (pThread == nullptr) return 0xDEAD;
    pThread->m_bAutoDelete = FALSE;
    pThread->ResumeThread();
    // This value stays if the wait does not succeed, so a hung worker is not mistaken for one that
    // returned 0.
    DWORD code = 0xDEAD;
    if (::WaitForSingleObject(pThread->m_hThread, 10000) == WAIT_OBJECT_0) ::GetExitCodeThread(pThread->m_hThread, &code);
    delete pThread;
    return code;
}

TEST(Thread, WorkerReturnsItsExitCode) {
    EXPECT_EQ(1234u, RunToEnd(ReturnParam, (LPVOID)1234));
    EXPECT_EQ(0u, RunToEnd(ReturnParam, nullptr));
    EXPECT_EQ(nullptr, AfxBeginThread((AFX_THREADPROC)nullptr, nullptr));
}

TEST(Thread, AFaultInAWorkerEndsOnlyThatThread) {
    EXPECT_EQ(0xFFFFFFFFu, RunToEnd(ThrowInWorker, nullptr));
}

TEST(Thread, AnAutoDeletingWorkerKnowsItsObject) {
    SelfCheck check = { ::CreateEventW(nullptr, TRUE, FALSE, nullptr), nullptr };
    CWinThread* pThread = AfxBeginThread(RecordThread, &check);
    ASSERT_NE(nullptr, pThread);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(check.hDone, 10000));
    // The worker deletes its object itself, so pThread may already be dangling here: it is
    // compared as an address and not dereferenced.
    EXPECT_EQ(pThread, check.pSeen);
    ::CloseHandle(check.hDone);
}

// The main window of the user-interface thread and a child in it.
class CLoopChild : public CWnd {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_KEYDOWN) Record(L"child pretranslate");
        return FALSE;
    }
    afx_msg void OnKeyDown(UINT nChar, UINT, UINT) { Record(L"child keydown %u", nChar); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLoopChild, CWnd)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

class CLoopMain : public CWnd {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_KEYDOWN) {
            Record(L"main pretranslate");
            // TRUE stops F2 before dispatch, so the child logs no key down for it. F1 gets FALSE
            // and goes on to the child's OnKeyDown.
            return pMsg->wParam == VK_F2;   // the main window eats F2
        }
        return FALSE;
    }
    afx_msg LRESULT OnFinish(WPARAM, LPARAM) {
        Record(L"finish");
        DestroyWindow();
        return 0;
    }
    // The object comes from new in InitInstance and frees itself as its window ends, so OnFinish
    // must not touch a member after DestroyWindow().
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLoopMain, CWnd)
    ON_MESSAGE(WM_APP + 40, OnFinish)
END_MESSAGE_MAP()

class CLoopThread : public CWinThread {
    DECLARE_DYNCREATE(CLoopThread)
public:
    CLoopChild m_child;
    BOOL InitInstance() override {
        CLoopMain* pMain = new CLoopMain;
        if (!wintest::CreateTopLevel(*pMain, L"循环")) return FALSE;
        m_pMainWnd = pMain;
        if (!m_child.Create(nullptr, L"child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), pMain, 5)) return FALSE;
        // These four messages wait in the queue until the loop starts and are handled in the order
        // posted. The closing message must stay last, or the window would be gone before the keys
        // arrive.
        PostThreadMessage(WM_APP + 30, 5, 0);
        ::PostMessageW(m_child.m_hWnd, WM_KEYDOWN, VK_F1, 0);
        ::PostMessageW(m_child.m_hWnd, WM_KEYDOWN, VK_F2, 0);
        pMain->PostMessage(WM_APP + 40);
        return TRUE;
    }
    int ExitInstance() override {
        Record(L"exit");
        // The base still does its part, but its result is dropped; 77 shows that the override sets
        // the exit code.
        CWinThread::ExitInstance();
        return 77;
    }
    afx_msg void OnThreadMessage(WPARAM wParam, LPARAM) { Record(L"thread message %d", (int)wParam); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CLoopThread, CWinThread)
BEGIN_MESSAGE_MAP(CLoopThread, CWinThread)
    ON_THREAD_MESSAGE(WM_APP + 30, OnThreadMessage)
END_MESSAGE_MAP()

TEST(Thread, UserInterfaceThreadRoutesMessagesAndEndsWithItsMainWindow) {
    TakeLog();
    CWinThread* pThread = AfxBeginThread(RUNTIME_CLASS(CLoopThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, pThread);
    pThread->m_bAutoDelete = FALSE;
    pThread->ResumeThread();
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(pThread->m_hThread, 10000));
    DWORD code = 0;
    ::GetExitCodeThread(pThread->m_hThread, &code);
    EXPECT_EQ(77u, code);
    // The window deleted itself, so the thread must no longer hold its address.
    EXPECT_EQ(nullptr, pThread->m_pMainWnd);
    delete pThread;
    // The 112 is VK_F1 (0x70). Each key visits the child before the main window.
    EXPECT_EQ((Lines{ L"thread message 5",
                      L"child pretranslate", L"main pretranslate", L"child keydown 112",
                      L"child pretranslate", L"main pretranslate",
                      L"finish", L"exit" }),
              TakeLog());
}

}  // namespace
