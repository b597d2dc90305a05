// Notifications the skin controls take back from their parent: a static's
// STN_CLICKED and a combo box's CBN_ codes reflected to the control's own map
// (eaten, or passed on to the parent), and mouse messages of a child reaching
// the child's PreTranslateMessage, where a control relays them to its tooltip.
#include "WinTestUtil.h"

using zqtest::Record;
using zqtest::TakeLog;
// Sends notifications to a parent window and checks, by the order of the lines in the shared call
// log, who handled them. The control's own map gets the first chance; the parent's handler for the
// same id runs if the control passes the code on. Handlers call Record(), and a test compares
// TakeLog() with the exact lines it expects, so the log has to be emptied after the windows are
// made and before the first message.
typedef std::vector<std::wstring> Lines;

namespace {

class CClickStatic : public CStatic {
public:
    afx_msg void OnClicked() { Record(L"static clicked"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CClickStatic, CStatic)
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
END_MESSAGE_MAP()

class CSeeingCombo : public CComboBox {
public:
    // FALSE tells the _EX map entry that the code is not used up, so the parent's OnSelChange runs
    // next. The plain entry for CBN_DROPDOWN has a void handler and ends the route at the control.
    afx_msg BOOL OnSelChange() {
        Record(L"combo selchange");
        return FALSE;
    }
    afx_msg void OnDropDown() { Record(L"combo dropdown"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSeeingCombo, CComboBox)
    ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, OnSelChange)
    ON_CONTROL_REFLECT(CBN_DROPDOWN, OnDropDown)
END_MESSAGE_MAP()

class CRelayStatic : public CStatic {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_MOUSEMOVE) Record(L"relay mouse move");
        return FALSE;
    }
};

class CNotifyParent : public CWnd {
public:
    afx_msg void OnStaticClicked() { Record(L"parent clicked"); }
    afx_msg void OnSelChange() { Record(L"parent selchange"); }
    afx_msg void OnDropDown() { Record(L"parent dropdown"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CNotifyParent, CWnd)
    ON_STN_CLICKED(10, OnStaticClicked)
    ON_CBN_SELCHANGE(20, OnSelChange)
    ON_CBN_DROPDOWN(20, OnDropDown)
END_MESSAGE_MAP()

}  // namespace

TEST(ReflectNotify, StaticAndComboNotificationsComeBackToTheControl) {
    CNotifyParent parent;
    ASSERT_TRUE(wintest::CreateTopLevel(parent, L"reflect"));
    CClickStatic text;
    // A static sends STN_CLICKED only with SS_NOTIFY. The ids 10 and 20 must match those in the
    // parent's map, or a notification passed on would find no handler there.
    ASSERT_TRUE(text.Create(L"链接", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 0, 60, 20), &parent, 10));
    CSeeingCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 30, 100, 200), &parent, 20));
    TakeLog();
    struct Case { const char* name; WPARAM wParam; HWND hCtrl; Lines calls; };
    const Case cases[] = {
        {"static click, eaten", MAKEWPARAM(10, STN_CLICKED), text.m_hWnd, {L"static clicked"}},
        {"selection change, passed on", MAKEWPARAM(20, CBN_SELCHANGE), combo.m_hWnd,
         {L"combo selchange", L"parent selchange"}},
        {"drop-down, eaten", MAKEWPARAM(20, CBN_DROPDOWN), combo.m_hWnd, {L"combo dropdown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is 1 whether the control or the parent handled the command last.
        EXPECT_EQ(1, parent.SendMessage(WM_COMMAND, c.wParam, (LPARAM)c.hCtrl));
        EXPECT_EQ(c.calls, TakeLog());
    }
    // A real click on the static.
    text.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    text.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(Lines({L"static clicked"}), TakeLog());
    parent.DestroyWindow();
}

TEST(ReflectNotify, ChildMouseMessagesReachTheChildsPreTranslate) {
    CNotifyParent parent;
    ASSERT_TRUE(wintest::CreateTopLevel(parent, L"relay"));
    CRelayStatic tip;
    ASSERT_TRUE(tip.Create(L"提示", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 20), &parent, 11));
    TakeLog();
    MSG msg = {tip.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3)};
    // The walk is called directly, without a message loop. It begins at the window in msg and goes
    // up to the parent given; FALSE means that nobody on the way used the message up.
    EXPECT_FALSE(CWnd::WalkPreTranslateTree(parent.m_hWnd, &msg));
    EXPECT_EQ(Lines({L"relay mouse move"}), TakeLog());
    parent.DestroyWindow();
}
