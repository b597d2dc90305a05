// CAdminControlDlg run modeless: the template's controls, the enabling rule,
// the requests it sends the main window (as their bytes, with the message
// box of an incomplete setting), the server's answers in the title and the
// controls, the status title of timer 1, and a screenshot.
#include "DialogTestUtil.h"
#include <functional>
#include <memory>

using namespace bulldialogs;

namespace {

// The order matters: position i here matches m_cbWinArea[i] and the i-th digit of the area group
// in Ticks, Enables and Setting.
const UINT kAreas[] = {IDC_CTRL_AREA1, IDC_CTRL_AREA2, IDC_CTRL_AREA3, IDC_CTRL_AREA4};

class AdminControlTest : public DialogTest {
public:  // the cases' set-up steps use them
    void Open() {
        // The new object replaces the one of an earlier case in the same test, so the table-driven
        // tests can call Open in a loop.
        m_pDlg.reset(new CAdminControlDlg);
        ASSERT_TRUE(m_pDlg->Create(IDD_ADMIN_CONTROL, nullptr));
        // Shows the window without activating it, so the test does not take the focus.
        m_pDlg->ShowWindow(SW_SHOWNA);
        m_pDlg->UpdateWindow();
        zqtest::DrainMessages();
    }
    void TearDown() override {
        // The dialog must go before the base class takes down what it set up for it.
        m_pDlg.reset();
        DialogTest::TearDown();
    }
    // Takes the list index, not the number of games: 2 chooses "3", and -1 clears the choice.
    // CB_SETCURSEL raises no CBN_SELCHANGE, so the dialog learns of the choice when it next reads
    // the list.
    void Rounds(int nIndex) { m_pDlg->SendDlgItemMessage(IDC_CTRL_ROUNDS, CB_SETCURSEL, (WPARAM)nIndex); }
    // Gives CB_ERR, which is -1, when nothing is chosen.
    int RoundsShown() { return (int)m_pDlg->SendDlgItemMessage(IDC_CTRL_ROUNDS, CB_GETCURSEL); }
    bool Ticked(UINT uID) { return m_pDlg->IsDlgButtonChecked(uID) == BST_CHECKED; }
    bool Enabled(UINT uID) { return m_pDlg->GetDlgItem(uID)->IsWindowEnabled() != FALSE; }
    // The ticks of 3007, 3008, 3006, 3005 and the four areas, as "10 01 1001".
    std::wstring Ticks() {
        std::wstring s;
        for (UINT uID : {IDC_CTRL_BY_BANKER, IDC_CTRL_BY_AREA}) s += Ticked(uID) ? L'1' : L'0';
        s += L' ';
        // Lose comes before win, so "10 01 0000" means banker control with the banker winning.
        for (UINT uID : {IDC_CTRL_BANKER_LOSE, IDC_CTRL_BANKER_WIN}) s += Ticked(uID) ? L'1' : L'0';
        s += L' ';
        for (UINT uID : kAreas) s += Ticked(uID) ? L'1' : L'0';
        return s;
    }
    // Which of 3005, 3006 and the areas take input, as "11 0000".
    std::wstring Enables() {
        std::wstring s;
        for (UINT uID : {IDC_CTRL_BANKER_LOSE, IDC_CTRL_BANKER_WIN}) s += Enabled(uID) ? L'1' : L'0';
        s += L' ';
        for (UINT uID : kAreas) s += Enabled(uID) ? L'1' : L'0';
        return s;
    }
    // Reads the dialog's stored members and not its controls, so that a test can tell a setting
    // that was taken over from one that is merely ticked. After a refusal, for example, the ticks
    // stay while this shows all zeros.
    std::wstring Setting() {
        wchar_t sz[64];
        swprintf(sz, 64, L"mode %d rounds %d areas %d%d%d%d", m_pDlg->m_cbMode, m_pDlg->m_cbRounds, m_pDlg->m_cbWinArea[0],
                 m_pDlg->m_cbWinArea[1], m_pDlg->m_cbWinArea[2], m_pDlg->m_cbWinArea[3]);
        return sz;
    }
    // Hands the answer straight to the dialog, as the main window would. Areas needs at least
    // AREA_COUNT entries, since the loop reads that many.
    bool Reply(BYTE cbCode, BYTE cbResult, BYTE cbRounds = 0, BYTE cbMode = 0, std::vector<BYTE> Areas = {0, 0, 0, 0}) {
        tagControlReply r = {};
        r.cbReplyCode = cbCode, r.cbResult = cbResult, r.cbRounds = cbRounds, r.cbMode = cbMode;
        for (int i = 0; i < AREA_COUNT; i++) r.cbWinArea[i] = Areas[i];
        return m_pDlg->OnControlReply(&r);
    }
    // True when timer 1 was running (and stops it).
    bool TakeTimer() { return ::KillTimer(m_pDlg->GetSafeHwnd(), CAdminControlDlg::IDT_SHOW_SETTING) != FALSE; }
    void FireTimer() {
        // Sends the message directly, so a test need not wait for the second to pass. It also
        // works once TakeTimer has stopped the real timer, as the dialog gets the same message and
        // identifier.
        m_pDlg->SendMessage(WM_TIMER, CAdminControlDlg::IDT_SHOW_SETTING, 0);
        zqtest::DrainMessages();
    }

    // A new dialog for each Open, so no case inherits another's setting.
    std::unique_ptr<CAdminControlDlg> m_pDlg;
};

// The log line of a request: code, rounds, mode, four flags, fourteen zeros.
std::wstring Request(const wchar_t* pszHead) {
    std::wstring s = L"request ";
    s += pszHead;
    // Pads to 21 bytes, or 42 digits: three single bytes, four flags and fourteen zeros. "03" gets
    // 40 zeros, and "01030301000100" has 14 digits and gets 28. The head must not be longer than
    // 42, because the subtraction is unsigned.
    s.append(42 - wcslen(pszHead), L'0');
    return s + L" lParam 0";
}
// Type 0 is MB_OK, a box with just the OK button. In the cases below it comes before the request
// for the current setting.
const wchar_t* const kBox = L"box 请选择受控次数以及受控方式! type 0";

}  // namespace

// Checks the dialog as the user first meets it: the texts, places and kinds of its controls, then
// the ticks, the enabled controls and the stored setting before any input.
TEST_F(AdminControlTest, TemplateControlsAndStart) {
    Open();
    EXPECT_EQ(L"设置对话框", Title(*m_pDlg));
    struct Control {
        UINT uID;
        const wchar_t* pszText;
        int x, y, cx, cy;
    } Controls[] = {
        {IDC_CTRL_OPTIONS_GROUP, L"控制选项", 6, 4, 208, 88},
        {IDC_CTRL_BY_BANKER, L"庄家控制", 14, 16, 50, 10},
        {IDC_CTRL_BY_AREA, L"区域控制", 14, 46, 50, 10},
        {IDC_CTRL_BANKER_LOSE, L"庄家输", 74, 16, 44, 10},
        {IDC_CTRL_BANKER_WIN, L"庄家赢", 124, 16, 44, 10},
        {IDC_CTRL_AREA1, L"天", 74, 46, 28, 10},
        {IDC_CTRL_AREA2, L"地", 106, 46, 28, 10},
        {IDC_CTRL_AREA3, L"玄", 138, 46, 28, 10},
        {IDC_CTRL_AREA4, L"黄", 170, 46, 28, 10},
        {IDC_CTRL_ROUNDS_LABEL, L"控制次数", 14, 72, 40, 8},
        {IDC_CTRL_NOTES_GROUP, L"说明", 6, 96, 208, 44},
        {IDC_CTRL_NOTE1, L"1.区域输赢控制比游戏库存控制策略优先。", 14, 110, 196, 8},
        {IDC_CTRL_NOTE2, L"2.区域控制，选中为胜，未选中为输。", 14, 124, 196, 8},
        {IDC_CTRL_CANCEL, L"取消控制", 6, 148, 48, 14},
        {IDC_CTRL_CURRENT, L"当前设置", 60, 148, 48, 14},
        {IDC_CTRL_EXECUTE, L"执行", 114, 148, 48, 14},
        {IDC_CTRL_CLOSE, L"取消", 168, 148, 46, 14},
    };
    for (const Control& c : Controls) {
        EXPECT_EQ(c.pszText, ItemText(*m_pDlg, c.uID)) << c.uID;
        ExpectPlace(*m_pDlg, c.uID, c.x, c.y, c.cx, c.cy);
    }
    // The drop-down list: its place (its height is the closed box's), "1" to "5", nothing chosen.
    ExpectPlace(*m_pDlg, IDC_CTRL_ROUNDS, 74, 70, 50, 0, false);
    // ASSERT and not EXPECT, as the loop below relies on these five entries.
    ASSERT_EQ(5, (int)m_pDlg->SendDlgItemMessage(IDC_CTRL_ROUNDS, CB_GETCOUNT));
    for (int i = 0; i < 5; i++) {
        wchar_t sz[8] = {};
        m_pDlg->SendDlgItemMessage(IDC_CTRL_ROUNDS, CB_GETLBTEXT, i, (LPARAM)sz);
        // Entry i reads i + 1, which is why a request holds one more than the list index.
        EXPECT_EQ(std::to_wstring(i + 1), sz);
    }
    EXPECT_EQ(-1, RoundsShown());
    // The mask separates the kind of button from the other style bits. The automatic kinds change
    // their own tick when clicked, so the tests can build a setting from clicks alone.
    EXPECT_EQ((DWORD)BS_AUTORADIOBUTTON, m_pDlg->GetDlgItem(IDC_CTRL_BY_BANKER)->GetStyle() & BS_TYPEMASK);
    EXPECT_EQ((DWORD)BS_AUTOCHECKBOX, m_pDlg->GetDlgItem(IDC_CTRL_AREA1)->GetStyle() & BS_TYPEMASK);
    // Area control ticked at the start, so the areas take input and the banker's choices do not.
    EXPECT_EQ(L"01 00 0000", Ticks());
    EXPECT_EQ(L"00 1111", Enables());
    // The stored mode is still 0 although area control is ticked: the controls reach the members
    // when the execute button is clicked.
    EXPECT_EQ(L"mode 0 rounds 0 areas 0000", Setting());
}

// The two kinds exclude each other, and each click must switch the inputs both ways: on for its
// own kind and off for the other.
TEST_F(AdminControlTest, EnablingFollowsTheControlKind) {
    Open();
    Click(*m_pDlg, IDC_CTRL_BY_BANKER);
    EXPECT_EQ(L"10 00 0000", Ticks());
    EXPECT_EQ(L"11 0000", Enables());
    Click(*m_pDlg, IDC_CTRL_BY_AREA);
    EXPECT_EQ(L"01 00 0000", Ticks());
    EXPECT_EQ(L"00 1111", Enables());
    // Neither ticked: nothing changes.
    m_pDlg->CheckDlgButton(IDC_CTRL_BY_AREA, BST_UNCHECKED);
    // The notification is sent by hand because a real click would tick the automatic radio button,
    // and the handler would not run with neither kind ticked.
    m_pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CTRL_BY_BANKER, BN_CLICKED),
                      (LPARAM)m_pDlg->GetDlgItem(IDC_CTRL_BY_BANKER)->GetSafeHwnd());
    EXPECT_EQ(L"00 1111", Enables());
    // Changing the kind is local to the dialog: no request and no message box.
    EXPECT_TRUE(zqtest::TakeLog().empty());
}

// A request starts with code, rounds and mode. Areas 1 and 3 with list index 2 give 01 03 03, then
// the flags 01 00 01 00. Mode 3 is area control, 2 the banker wins and 1 the banker loses. Area
// control with no area ticked is a complete setting; banker control without win or lose is not,
// nor is a missing number of rounds. These bring the box and then code 03, the request of the
// current-setting button.
TEST_F(AdminControlTest, RequestsSent) {
    struct Case {
        const wchar_t* pszName;
        std::vector<UINT> Clicks;
        int nRounds;  // list index, -1 none
        UINT uButton;
        std::vector<std::wstring> Log;
        // The stored setting after the button. An incomplete one keeps the part that could be
        // read, such as rounds 1 with mode 0, while the cancel and current-setting buttons leave
        // it at zero whatever is ticked.
        const wchar_t* pszSetting;
    } Cases[] = {
        {L"areas 天 and 玄 for 3 games", {IDC_CTRL_AREA1, IDC_CTRL_AREA3}, 2, IDC_CTRL_EXECUTE,
         {Request(L"010303" L"01000100")}, L"mode 3 rounds 3 areas 1010"},
        {L"by area with no area ticked", {}, 0, IDC_CTRL_EXECUTE, {Request(L"010103")}, L"mode 3 rounds 1 areas 0000"},
        {L"every area for 5 games", {IDC_CTRL_AREA1, IDC_CTRL_AREA2, IDC_CTRL_AREA3, IDC_CTRL_AREA4}, 4,
         IDC_CTRL_EXECUTE, {Request(L"010503" L"01010101")}, L"mode 3 rounds 5 areas 1111"},
        {L"the banker wins", {IDC_CTRL_BY_BANKER, IDC_CTRL_BANKER_WIN}, 1, IDC_CTRL_EXECUTE, {Request(L"010202")},
         L"mode 2 rounds 2 areas 0000"},
        {L"the banker loses; areas ticked before do not count",
         {IDC_CTRL_AREA2, IDC_CTRL_BY_BANKER, IDC_CTRL_BANKER_LOSE}, 3, IDC_CTRL_EXECUTE, {Request(L"010401")},
         L"mode 1 rounds 4 areas 0000"},
        {L"banker control without win or lose", {IDC_CTRL_BY_BANKER}, 0, IDC_CTRL_EXECUTE,
         {kBox, Request(L"03")}, L"mode 0 rounds 1 areas 0000"},
        {L"no rounds chosen", {IDC_CTRL_AREA4}, -1, IDC_CTRL_EXECUTE, {kBox, Request(L"03")},
         L"mode 3 rounds 0 areas 0001"},
        {L"取消控制 asks without data", {IDC_CTRL_AREA1}, 2, IDC_CTRL_CANCEL, {Request(L"02")},
         L"mode 0 rounds 0 areas 0000"},
        {L"当前设置 asks without data", {IDC_CTRL_AREA1}, 2, IDC_CTRL_CURRENT, {Request(L"03")},
         L"mode 0 rounds 0 areas 0000"},
    };
    for (const Case& c : Cases) {
        Open();
        // In click order, since win and lose take no input until banker control is ticked.
        for (UINT uID : c.Clicks) Click(*m_pDlg, uID);
        Rounds(c.nRounds);
        // Drops anything logged during the set-up, so that the comparison below covers the button
        // alone.
        zqtest::TakeLog();
        Click(*m_pDlg, c.uButton);
        // Compares the complete log, so an extra line or a box after its request fails too.
        EXPECT_EQ(c.Log, zqtest::TakeLog()) << c.pszName;
        EXPECT_EQ(c.pszSetting, Setting()) << c.pszName;
        // Closes the window while its object is still whole; the object itself goes at the next
        // Open or in TearDown.
        m_pDlg->DestroyWindow();
    }
}

// Code 1 answers a setting, 2 a synchronisation and 3 a reset; result 2 means accepted. An
// accepted setting carries no values of its own, so the status comes from what the dialog stored
// when it sent the request. A synchronisation brings the values, which replace the stored setting
// and move the controls: 4 rounds select list index 3. A reset clears the choices and the list but
// leaves the kind of control ticked.
TEST_F(AdminControlTest, RepliesAndStatusTitle) {
    struct Case {
        const wchar_t* pszName;
        // Brings the dialog to the state in which the answer arrives; null leaves it as opened. It
        // takes the fixture as an argument, so the lambdas in the table capture nothing.
        std::function<void(AdminControlTest*)> Before;
        // Filled in the order code, result, rounds, mode, areas; what a case leaves out is zero.
        tagControlReply Reply;
        const wchar_t* pszTitle;
        bool bTimer;
        const wchar_t* pszStatus;  // after timer 1, null when it does not run
        const wchar_t* pszTicks;
        int nRounds;
        const wchar_t* pszSetting;
    } Cases[] = {
        {L"accepted with no area: the banker takes all",
         [](AdminControlTest* t) { t->Rounds(1), Click(*t->m_pDlg, IDC_CTRL_EXECUTE); }, {1, 2},
         L"输赢控制命令已经接受！", true, L"胜利区域:庄家通杀,执行次数:2", L"01 00 0000", 1, L"mode 3 rounds 2 areas 0000"},
        {L"accepted with 天 and 黄",
         [](AdminControlTest* t) {
             // The first and fourth areas with list index 3, for the flags 1001 and 4 rounds that
             // the answer must leave in place.
             Click(*t->m_pDlg, IDC_CTRL_AREA1), Click(*t->m_pDlg, IDC_CTRL_AREA4), t->Rounds(3);
             Click(*t->m_pDlg, IDC_CTRL_EXECUTE);
         },
         {1, 2}, L"输赢控制命令已经接受！", true, L"胜利区域:天 黄 ,执行次数:4", L"01 00 1001", 3,
         L"mode 3 rounds 4 areas 1001"},
        {L"accepted: the banker wins",
         [](AdminControlTest* t) {
             // Banker control comes first, as the win button is disabled while area control is
             // ticked.
             Click(*t->m_pDlg, IDC_CTRL_BY_BANKER), Click(*t->m_pDlg, IDC_CTRL_BANKER_WIN), t->Rounds(2);
             Click(*t->m_pDlg, IDC_CTRL_EXECUTE);
         },
         {1, 2}, L"输赢控制命令已经接受！", true, L"庄家受控,受控方式:赢,执行次数:3", L"10 01 0000", 2,
         L"mode 2 rounds 3 areas 0000"},
        {L"accepted: the banker loses",
         [](AdminControlTest* t) {
             Click(*t->m_pDlg, IDC_CTRL_BY_BANKER), Click(*t->m_pDlg, IDC_CTRL_BANKER_LOSE), t->Rounds(0);
             Click(*t->m_pDlg, IDC_CTRL_EXECUTE);
         },
         {1, 2}, L"输赢控制命令已经接受！", true, L"庄家受控,受控方式:输,执行次数:1", L"10 10 0000", 0,
         L"mode 1 rounds 1 areas 0000"},
        {L"refused: the setting is dropped",
         [](AdminControlTest* t) {
             // The refusal must zero the stored setting but keep this tick and list index 4, so
             // the user can try again without choosing anew.
             Click(*t->m_pDlg, IDC_CTRL_AREA2), t->Rounds(4), Click(*t->m_pDlg, IDC_CTRL_EXECUTE);
         },
         {1, 1}, L"请求失败!", true, L"非控制状态", L"01 00 0100", 4, L"mode 0 rounds 0 areas 0000"},
        {L"synchronisation: the banker wins 4 times", nullptr, {2, 2, 4, 2, {1, 1, 1, 1}},
         L"服务器同步请求已接受!", true, L"庄家受控,受控方式:赢,执行次数:4", L"10 01 0000", 3,
         L"mode 2 rounds 4 areas 1111"},
        {L"synchronisation: 地 and 玄 once", nullptr, {2, 2, 1, 3, {0, 1, 1, 0}}, L"服务器同步请求已接受!", true,
         L"胜利区域:地 玄 ,执行次数:1", L"01 00 0110", 0, L"mode 3 rounds 1 areas 0110"},
        {L"synchronisation refused keeps the setting",
         [](AdminControlTest* t) { t->Rounds(0), Click(*t->m_pDlg, IDC_CTRL_EXECUTE); }, {2, 0, 5, 2},
         L"请求失败!", false, nullptr, L"01 00 0000", 0, L"mode 3 rounds 1 areas 0000"},
        {L"reset clears the setting and the controls",
         [](AdminControlTest* t) {
             Click(*t->m_pDlg, IDC_CTRL_BY_BANKER), Click(*t->m_pDlg, IDC_CTRL_BANKER_WIN), t->Rounds(2);
             Click(*t->m_pDlg, IDC_CTRL_EXECUTE);
         },
         {3, 2}, L"重置请求已接受!", true, L"非控制状态", L"10 00 0000", -1, L"mode 0 rounds 0 areas 0000"},
        {L"reset refused clears the title",
         [](AdminControlTest* t) { t->Rounds(0), Click(*t->m_pDlg, IDC_CTRL_EXECUTE); }, {3, 0}, L"", false, nullptr,
         L"01 00 0000", 0, L"mode 3 rounds 1 areas 0000"},
        {L"an unknown answer changes nothing", nullptr, {9, 2, 3, 2}, L"设置对话框", false, nullptr, L"01 00 0000",
         -1, L"mode 0 rounds 0 areas 0000"},
    };
    for (const Case& c : Cases) {
        Open();
        if (c.Before) c.Before(this);
        zqtest::TakeLog();
        // True for each case, refusals and the unknown code included, so the return value does not
        // tell whether the server agreed.
        EXPECT_TRUE(m_pDlg->OnControlReply(&c.Reply)) << c.pszName;
        // Must be read before the timer message below, which replaces this title with the status.
        EXPECT_EQ(c.pszTitle, Title(*m_pDlg)) << c.pszName;
        EXPECT_EQ(c.pszTicks, Ticks()) << c.pszName;
        EXPECT_EQ(c.nRounds, RoundsShown()) << c.pszName;
        EXPECT_EQ(c.pszSetting, Setting()) << c.pszName;
        // Asks and stops in one step, so no real tick can change the title before FireTimer sends
        // one.
        EXPECT_EQ(c.bTimer, TakeTimer()) << c.pszName;
        if (c.pszStatus != nullptr) {
            FireTimer();
            EXPECT_EQ(c.pszStatus, Title(*m_pDlg)) << c.pszName;
            EXPECT_FALSE(TakeTimer()) << c.pszName << ": timer 1 stops itself";
        }
        // An answer brings neither a further request nor a message box; its outcome shows in the
        // title and the controls.
        EXPECT_TRUE(zqtest::TakeLog().empty()) << c.pszName;
        m_pDlg->DestroyWindow();
    }
}

// The one case that waits for the real timer; the others send its message themselves. The default
// areas with list index 1 give the status for 2 rounds.
TEST_F(AdminControlTest, TimerStartsAndStopsOnItsOwn) {
    Open();
    Rounds(1);
    Click(*m_pDlg, IDC_CTRL_EXECUTE);
    EXPECT_TRUE(Reply(1, 2));
    // Timer 1 runs after a second and leaves the status title.
    const DWORD dwEnd = ::GetTickCount() + 5000;
    // Ends as soon as the title is there, or after five seconds. WM_TIMER arrives through the
    // message queue, so without draining it the title would not change.
    while (Title(*m_pDlg) != L"胜利区域:庄家通杀,执行次数:2" && ::GetTickCount() < dwEnd) {
        zqtest::DrainMessages();
        ::Sleep(20);
    }
    // Checked again because the loop may also have ended on its time limit.
    EXPECT_EQ(L"胜利区域:庄家通杀,执行次数:2", Title(*m_pDlg));
    // Nothing but the dialog has touched the timer until now, so false means that its own handler
    // stopped it.
    EXPECT_FALSE(TakeTimer());
}

// Closing must keep the window and with it the setting on show; a destroyed window would fail the
// first check, one left on screen the second.
TEST_F(AdminControlTest, CloseHides) {
    Open();
    Click(*m_pDlg, IDC_CTRL_CLOSE);
    EXPECT_TRUE(::IsWindow(m_pDlg->GetSafeHwnd()));
    EXPECT_FALSE(m_pDlg->IsWindowVisible());
    EXPECT_TRUE(zqtest::TakeLog().empty());
}

TEST_F(AdminControlTest, Screenshot) {
    Open();
    // A synchronisation fills the controls in one step: the first and third areas for three
    // rounds.
    EXPECT_TRUE(Reply(2, 2, 3, 3, {1, 0, 1, 0}));
    // Puts the status in the title in place of the message that the answer left there.
    FireTimer();
    // Paints at once what is still waiting to be drawn, so that the picture shows the new ticks.
    m_pDlg->UpdateWindow();
    EXPECT_FALSE(zqtest::SaveClientShot(m_pDlg->GetSafeHwnd(), L"bullclient_admin_control").empty());
}
