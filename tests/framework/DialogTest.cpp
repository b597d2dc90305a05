// Dialogs from templates: the modal loop and its owner, IDOK/IDCANCEL and
// keyboard routing, data exchange, templates found through the resource
// chain of an extension DLL, and modeless dialogs.
#include "WinTestUtil.h"
#include "WinTestIds.h"
#include "winlib/FwTestLib.h"

using zqtest::Record;
using zqtest::TakeLog;
// Runs one scripted dialog class against an owner window that is made afresh for each test. The
// Step given to the dialog selects its script: OnInitDialog posts WM_STEP, and OnStep, once the
// message loop delivers it, posts the input that should close the dialog. The handlers write their
// calls to a log, and the tests compare that log, the result of DoModal and the state of the owner
// with what they expect. The tests rely on TakeLog emptying the log, as cases in a loop read it
// one after another.
typedef std::vector<std::wstring> Lines;

namespace {

// A value in the WM_APP range can't collide with messages of the system or of its controls.
const UINT WM_STEP = WM_APP + 20;
const UINT_PTR kGuardTimer = 77;

// What the dialog does once its modal loop runs.
enum class Step { PostOk, PostCancel, EscapeInEdit, EnterInEdit, EndInInit, ThrowInInit };

// Keeps what it observed in members, because the tests look at them after DoModal has returned and
// the window is gone.
class CTestDlg : public CDialog {
public:
    CTestDlg(CWnd* pParent, Step step, UINT nIDTemplate = IDD_TEST) : CDialog(nIDTemplate, pParent), m_step(step) {}

    Step m_step;
    CEdit m_name;
    // Goes into the IDC_NOTES control on init and is read back from it on OK.
    CString m_strNotes = L"初始";
    CString m_strNotesSeen;
    // This flag and the next start with the value the tests reject, so the checks pass only if
    // OnStep really ran.
    BOOL m_bOwnerEnabledDuring = TRUE;
    bool m_bNameIsSubclassed = false;

    // Serves both directions: the base OnInitDialog runs it to fill the controls, the base OnOK to
    // read them back.
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_NAME, m_name);
        DDX_Text(pDX, IDC_NOTES, m_strNotes);
    }
    BOOL OnInitDialog() override {
        // Must come first: it runs the data exchange, which attaches m_name and fills the notes
        // before OnStep looks at them.
        CDialog::OnInitDialog();
        Record(L"init");
        SetTimer(kGuardTimer, 5000);   // a broken loop ends instead of hanging the test
        if (m_step == Step::EndInInit) {
            // No WM_STEP has been posted yet at this point, so the log ends with init and DoModal
            // returns 42.
            EndDialog(42);
            return TRUE;
        }
        // Posted rather than sent, so OnStep runs only after OnInitDialog has returned and
        // messages are being dispatched.
        PostMessage(WM_STEP);
        if (m_step == Step::ThrowInInit) throw L"OnInitDialog failed";
        return TRUE;
    }
    void OnOK() override {
        Record(L"ok");
        CDialog::OnOK();
    }
    void OnCancel() override {
        Record(L"cancel");
        CDialog::OnCancel();
    }
    afx_msg LRESULT OnStep(WPARAM, LPARAM) {
        Record(L"step");
        CWnd* pOwner = GetParent();
        m_bOwnerEnabledDuring = pOwner != nullptr && pOwner->IsWindowEnabled();
        // Both lookups have to yield the member itself and not a temporary wrapper, which shows
        // that the handle is attached to m_name.
        m_bNameIsSubclassed = GetDlgItem(IDC_NAME) == &m_name && CWnd::FromHandle(m_name.m_hWnd) == &m_name;
        GetDlgItemText(IDC_NOTES, m_strNotesSeen);
        // Set after the old text has been saved. OK then carries this text into m_strNotes, while
        // cancel leaves the initial one there.
        SetDlgItemText(IDC_NOTES, L"备注");
        switch (m_step) {
        case Step::PostOk:
        // Gets here only if the window outlived the exception; the step and ok entries would then
        // break the log comparison.
        case Step::ThrowInInit:
            PostMessage(WM_COMMAND, IDOK);
            break;
        case Step::PostCancel:
            PostMessage(WM_COMMAND, IDCANCEL);
            break;
        // The key goes to the edit and not to the dialog, so the modal loop has to turn it into
        // IDCANCEL by itself.
        case Step::EscapeInEdit:
            ::PostMessageW(m_name.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            break;
        case Step::EnterInEdit:
            // A focused button could take Enter for itself, so the edit gets the focus first and
            // the default button has to answer.
            m_name.SetFocus();
            ::PostMessageW(m_name.m_hWnd, WM_KEYDOWN, VK_RETURN, 0x001C0001);
            break;
        default:
            break;
        }
        return 0;
    }
    // Ends the dialog with -2, a result that none of the tests expects, and the extra log line
    // shows why.
    afx_msg void OnTimer(UINT_PTR nIDEvent) {
        if (nIDEvent == kGuardTimer) {
            Record(L"guard timer");
            EndDialog(-2);
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDlg, CDialog)
    ON_MESSAGE(WM_STEP, OnStep)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class Dialog : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops entries left by an earlier test before this one starts to record.
        TakeLog();
        ASSERT_TRUE(wintest::CreateTopLevel(m_owner, L"对话框的主人"));
    }
    void TearDown() override {
        m_owner.DestroyWindow();
        AfxUnlockTempMaps();
        TakeLog();
    }
    CWnd m_owner;
};

// The log proves the route as well as the result: Escape has to give init, step, cancel, so the
// key must pass through OnCancel and not merely close the window.
TEST_F(Dialog, ModalLoopEndsWithTheButtonAndFreesTheOwner) {
    struct Case {
        const char* name;
        Step step;
        INT_PTR result;
        Lines calls;
    };
    const Case cases[] = {
        { "posted IDOK", Step::PostOk, IDOK, { L"init", L"step", L"ok" } },
        { "posted IDCANCEL", Step::PostCancel, IDCANCEL, { L"init", L"step", L"cancel" } },
        { "Escape in an edit", Step::EscapeInEdit, IDCANCEL, { L"init", L"step", L"cancel" } },
        { "Enter in an edit", Step::EnterInEdit, IDOK, { L"init", L"step", L"ok" } },
        { "EndDialog in OnInitDialog", Step::EndInInit, 42, { L"init" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestDlg dlg(&m_owner, c.step);
        EXPECT_EQ(c.result, dlg.DoModal());
        EXPECT_EQ(c.calls, TakeLog());
        EXPECT_TRUE(m_owner.IsWindowEnabled());
        EXPECT_EQ(nullptr, dlg.m_hWnd);
        // With EndInInit no step is handled, so both flags still hold their initial values and say
        // nothing.
        if (c.step != Step::EndInInit) {
            EXPECT_FALSE(dlg.m_bOwnerEnabledDuring);
            EXPECT_TRUE(dlg.m_bNameIsSubclassed);
        }
    }
}

TEST_F(Dialog, AFaultInOnInitDialogReachesTheCreator) {
    const wchar_t* caught = nullptr;
    CTestDlg modal(&m_owner, Step::ThrowInInit);
    try {
        modal.DoModal();
    } catch (const wchar_t* text) {
        caught = text;
    }
    ASSERT_NE(nullptr, caught);
    EXPECT_STREQ(L"OnInitDialog failed", caught);
    EXPECT_TRUE(m_owner.IsWindowEnabled());
    EXPECT_EQ(nullptr, modal.m_hWnd);

    // Cleared so that the second check can't pass on the text caught from the modal dialog.
    caught = nullptr;
    CTestDlg modeless(&m_owner, Step::ThrowInInit);
    try {
        modeless.Create(IDD_TEST, &m_owner);
    } catch (const wchar_t* text) {
        caught = text;
    }
    EXPECT_NE(nullptr, caught);
    EXPECT_EQ(nullptr, modeless.m_hWnd);
    // Nothing of the failed dialogs runs afterwards.
    zqtest::Pump(50);
    // One init for each dialog. A step entry would mean that the message posted before the throw
    // still reached a window.
    EXPECT_EQ((Lines{ L"init", L"init" }), TakeLog());
}

TEST_F(Dialog, DataExchangeFillsTheControlsAndReadsThemBackOnOK) {
    CTestDlg ok(&m_owner, Step::PostOk);
    ASSERT_EQ(IDOK, ok.DoModal());
    EXPECT_STREQ(L"初始", ok.m_strNotesSeen);
    EXPECT_STREQ(L"备注", ok.m_strNotes);

    // Cancel leaves the member as it was.
    CTestDlg cancel(&m_owner, Step::PostCancel);
    ASSERT_EQ(IDCANCEL, cancel.DoModal());
    EXPECT_STREQ(L"初始", cancel.m_strNotes);
}

TEST_F(Dialog, AMissingTemplateFailsWithoutTouchingTheOwner) {
    CTestDlg dlg(&m_owner, Step::PostOk, 9999);
    EXPECT_EQ(-1, dlg.DoModal());
    EXPECT_TRUE(m_owner.IsWindowEnabled());
    EXPECT_FALSE(dlg.Create(9999, &m_owner));
    // An empty log shows that neither attempt got as far as OnInitDialog.
    EXPECT_EQ(Lines{}, TakeLog());
}

TEST_F(Dialog, AnExtensionDllsTemplateIsFoundWhileItIsChained) {
    HMODULE hLib = ::LoadLibraryW(L"FwTestLib.dll");
    ASSERT_NE(nullptr, hLib);
    {
        // Scoped so that the dialog object is gone before the library holding its template is
        // freed.
        CTestDlg dlg(&m_owner, Step::PostOk, IDD_LIBRARY);
        // The library's template has no name edit: the exchange fails and
        // the dialog still runs (OK then fails the exchange as well).
        dlg.m_step = Step::PostCancel;
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_EQ((Lines{ L"init", L"step", L"cancel" }), TakeLog());
    }
    ::FreeLibrary(hLib);
    CTestDlg gone(&m_owner, Step::PostCancel, IDD_LIBRARY);
    EXPECT_EQ(-1, gone.DoModal());
}

TEST_F(Dialog, ModelessDialogLivesUntilDestroyed) {
    CTestDlg dlg(&m_owner, Step::EndInInit);
    // Replaced before Create, so OnInitDialog already sees PostCancel and doesn't call EndDialog.
    dlg.m_step = Step::PostCancel;
    ASSERT_TRUE(dlg.Create(IDD_TEST, &m_owner));
    EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
    EXPECT_EQ(&dlg, CWnd::FromHandle(dlg.m_hWnd));
    EXPECT_TRUE(m_owner.IsWindowEnabled());
    EXPECT_EQ(&m_owner, dlg.GetParent());
    // Its IDCANCEL goes through the map as for a modal one.
    ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    // There is no step entry: WM_STEP is still queued, since SendMessageW calls the window
    // procedure directly and nothing is pumped here.
    EXPECT_EQ((Lines{ L"init", L"cancel" }), TakeLog());
    // IDCANCEL leaves the window of a modeless dialog in existence, so the caller has to destroy
    // it.
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_EQ(nullptr, dlg.m_hWnd);
}

}  // namespace
