// Glass dialogs run modally one after another in one process: each fades in
// on a thread that sends WM_PAINT to the window; the next one must run and
// end as the first did, whether it is a new dialog or the same one again.
#include "SkinTestUtil.h"
#include "GlassTestIds.h"
#include "controls/GlassDialog.h"
#include "controls/SkinResourceManager.h"
#include <atomic>

namespace {

const UINT WM_TEST_END = WM_APP + 40;
const UINT_PTR END_TIMER = 40;

enum EndBy { POSTED_AT_INIT, TIMER_WHILE_FADING, TIMER_AFTER_FADE };

// Ends its modal loop by a message posted in OnInitDialog or by a timer.
class ModalGlass : public CGlassDialog {
public:
    ModalGlass(EndBy end) : CGlassDialog(IDD_GLASS), m_End(end) {}
    EndBy m_End;

    BOOL OnInitDialog() override {
        CGlassDialog::OnInitDialog();
        if (m_End == POSTED_AT_INIT)
            PostMessage(WM_TEST_END, IDOK);
        else
            SetTimer(END_TIMER, m_End == TIMER_WHILE_FADING ? 1 : 200, nullptr);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TIMER && wParam == END_TIMER) {
            KillTimer(END_TIMER);
            EndDialog(IDCANCEL);
            return 0;
        }
        if (message == WM_TEST_END) {
            EndDialog((int)wParam);
            return 0;
        }
        return CGlassDialog::WindowProc(message, wParam, lParam);
    }
};

// Bounds a modal run: after 20 s it closes the process's glass windows; if
// the UI thread still does not come back, the test fails by ending the
// process (a hung thread cannot be unwound).
class Watchdog {
public:
    Watchdog() : m_hDone(::CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_nThreadId(::GetCurrentThreadId()) {
        m_hThread = ::CreateThread(nullptr, 0, Run, this, 0, nullptr);
    }
    ~Watchdog() {
        ::SetEvent(m_hDone);
        ::WaitForSingleObject(m_hThread, INFINITE);
        ::CloseHandle(m_hThread);
        ::CloseHandle(m_hDone);
    }
    bool Fired() const { return m_bFired; }

private:
    static BOOL CALLBACK CloseOne(HWND hWnd, LPARAM) {
        ::PostMessageW(hWnd, WM_TEST_END, IDABORT, 0);
        return TRUE;
    }
    static DWORD WINAPI Run(LPVOID p) {
        Watchdog* self = static_cast<Watchdog*>(p);
        if (::WaitForSingleObject(self->m_hDone, 20000) == WAIT_OBJECT_0) return 0;
        self->m_bFired = true;
        ::EnumThreadWindows(self->m_nThreadId, CloseOne, 0);
        if (::WaitForSingleObject(self->m_hDone, 5000) == WAIT_OBJECT_0) return 0;
        fprintf(stderr, "GlassModal: the UI thread hangs in a modal glass dialog\n");
        fflush(stderr);
        ::ExitProcess(3);
        return 0;
    }
    HANDLE m_hDone;
    DWORD m_nThreadId;
    HANDLE m_hThread;
    std::atomic<bool> m_bFired{false};
};

class GlassModalTest : public testing::Test {
protected:
    static void SetUpTestSuite() { CSkinResourceManager::LoadSkinResource(); }
};

struct ModalCase {
    const char* name;
    EndBy end;
    INT_PTR nResult;
};

const ModalCase MODAL_CASES[] = {
    {"posted at init", POSTED_AT_INIT, IDOK},
    {"timer while fading", TIMER_WHILE_FADING, IDCANCEL},
    {"timer after the fade", TIMER_AFTER_FADE, IDCANCEL},
};

}  // namespace

// Three new dialogs in a row, each run modally and closed.
TEST_F(GlassModalTest, NewDialogsOneAfterAnother) {
    for (const ModalCase& c : MODAL_CASES) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i) {
            Watchdog dog;
            ModalGlass dlg(c.end);
            dlg.SetGradualChange(0, 20, 10, 0, FALSE, TRUE);
            EXPECT_EQ(c.nResult, dlg.DoModal()) << "run " << i;
            EXPECT_FALSE(dog.Fired()) << "run " << i;
        }
    }
}

// One dialog object run modally three times.
TEST_F(GlassModalTest, OneDialogRunThreeTimes) {
    for (const ModalCase& c : MODAL_CASES) {
        SCOPED_TRACE(c.name);
        ModalGlass dlg(c.end);
        for (int i = 0; i < 3; ++i) {
            Watchdog dog;
            dlg.SetGradualChange(0, 20, 10, 0, FALSE, TRUE);
            EXPECT_EQ(c.nResult, dlg.DoModal()) << "run " << i;
            EXPECT_FALSE(dog.Fired()) << "run " << i;
        }
    }
}
