// The task store, the task conversation's replies and the task dialog
// against the local logon server's task connection: lists, accept, finish,
// collect, refusals, the reward asked again, the newbie actions and the
// daily task told to the rooms. Boxes are answered by the hint-box hook.
#include "hall/plaza/DlgGameTask.h"
#include "hall/plaza/PlazaPage.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/SystemOption.h"
#include "components/courier/HintMsgBox.h"
#include "controls/SkinResourceManager.h"
#include "servers/ScriptedServer.h"
#include "doubles/LobbyDoubles.h"
#include "fuzz/FuzzPages.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One entry per box as "caption|text", in the order shown. Tests compare the whole list, so an
// extra box fails them as well as a missing one. SetUp empties it.
std::vector<std::wstring> g_Boxes;
// Answers at once with IDOK, so the calling code goes on as after a press of OK and no test waits
// for a user.
int AnswerBox(const wchar_t* pszText, UINT, UINT, const wchar_t* pszCaption) {
    g_Boxes.push_back(std::wstring(pszCaption) + L"|" + pszText);
    return IDOK;
}

// The clock the dialog reads through TestClock. It stands still unless a test moves it, and SetUp
// does not reset it, so a test that changes it has to put it back.
DWORD g_dwNow = 1700000000;
DWORD TestClock() { return g_dwNow; }

// The zero fill gives every field not set here a known value. The name is two characters and at
// most ten digits for a DWORD, so the limit of 15 is not reached and _snwprintf terminates the
// text.
tagGameTaskItem MakeTask(DWORD dwID, DWORD dwStatus = TASK_STATUS_OFFERED) {
    tagGameTaskItem Item;
    memset(&Item, 0, sizeof(Item));
    Item.dwTaskID = dwID;
    Item.dwStatus = dwStatus;
    Item.dwCount = 3;
    _snwprintf(Item.szName, 15, L"任务%lu", (unsigned long)dwID);
    return Item;
}

// Reads a row from index 0 until the store returns null, which is how the end of a row shows. An
// empty or refused row therefore gives an empty list, and tests can poll this while replies are
// still arriving.
std::vector<DWORD> RowIDs(DWORD dwRow) {
    std::vector<DWORD> IDs;
    CGameTaskManager* pManager = CGameTaskManager::GetInstance();
    for (WORD i = 0; tagGameTaskItem* pItem = pManager->GetTaskItem(dwRow, i); i++) IDs.push_back(pItem->dwTaskID);
    return IDs;
}

using zqfuzz::GuardedBody;

// Copies nChars characters without a terminator, two bytes each as wchar_t is on Windows. The
// source must hold at least nChars.
std::vector<BYTE> WideBytes(const wchar_t* psz, size_t nChars) {
    std::vector<BYTE> Bytes(nChars * 2);
    memcpy(Bytes.data(), psz, nChars * 2);
    return Bytes;
}

}  // namespace

TEST(TaskStore, KeepsEachRowInIdOrderWithOneRecordPerId) {
    CGameTaskManager* pManager = CGameTaskManager::GetInstance();
    ASSERT_NE(nullptr, pManager);
    // The store is one object for the whole process, so rows 1 and 2 may hold tasks of an earlier
    // test.
    pManager->ResetUserTasks();
    // Row 0 outlives ResetUserTasks, so task 7 remains in the store after this test. A repeated
    // run still finds a single 7, because setting an id again replaces its record.
    pManager->SetTaskItem(0, MakeTask(7));
    // Inserted out of order on purpose: 205, 201, 250, 203 must read back as 201, 203, 205, 250.
    for (DWORD dwID : {205u, 201u, 250u, 203u}) pManager->SetTaskItem(1, MakeTask(dwID));
    // The same id with another status must replace the record in place; the row keeps four entries
    // and 203 reads back as done.
    pManager->SetTaskItem(1, MakeTask(203, TASK_STATUS_DONE));
    EXPECT_EQ((std::vector<DWORD>{201, 203, 205, 250}), RowIDs(1));
    EXPECT_EQ(TASK_STATUS_DONE, pManager->GetTaskItem(1, pManager->SearchTaskItem(1, 203))->dwStatus);
    // 0xFFFF is the "not found" index of SearchTaskItem.
    EXPECT_EQ(0xFFFF, pManager->SearchTaskItem(1, 202));
    // Four records occupy indexes 0 to 3, so 4 is the first index past the end.
    EXPECT_EQ(nullptr, pManager->GetTaskItem(1, 4));
    // Rows of 3 and above are refused.
    pManager->SetTaskItem(3, MakeTask(1));
    EXPECT_EQ(0xFFFF, pManager->SearchTaskItem(3, 1));
    EXPECT_EQ(nullptr, pManager->GetTaskItem(3, 0));
    // An account switch empties rows 1 and 2, never row 0.
    pManager->SetTaskItem(2, MakeTask(1));
    pManager->ResetUserTasks();
    EXPECT_EQ(std::vector<DWORD>{}, RowIDs(1));
    EXPECT_EQ(std::vector<DWORD>{}, RowIDs(2));
    EXPECT_EQ(std::vector<DWORD>{7}, RowIDs(0));
    // Without a notify window nothing is posted.
    pManager->SetNotifyWindow(nullptr);
    // The false return is how a caller learns that the notice went nowhere.
    EXPECT_FALSE(pManager->PostTaskNotify(2, 5));
}

TEST(TaskReplies, TextsAreEveryWholeCharacterAfterTheFixedPartTerminatedInside) {
    // 130 characters: three lines of 40 and one of 10. The longest body needs exactly that many,
    // (269 - 10 + 1) / 2 = 130, so a larger case needs a longer text here.
    const wchar_t kLong[] = L"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"
                            L"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"
                            L"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"
                            L"一二三四五六七八九十";
    // The fixed part is 46 bytes for a reward and 10 for an accept, and the text keeps (size -
    // fixed) / 2 characters. A reward of 176 bytes keeps 130 / 2 = 65, an accept of 268 keeps 258
    // / 2 = 129. One byte less than the fixed part, or one more than these largest sizes, is
    // refused.
    struct {
        bool bReward;
        size_t nSize;  // body bytes; the text follows the fixed part
        bool bAccepted;
        size_t nTextChars;  // characters kept
    } const kCases[] = {
        {true, 45, false, 0},   {true, 46, true, 0},    {true, 47, true, 0},   {true, 48, true, 1},
        {true, 50, true, 2},    {true, 176, true, 65},  {true, 177, false, 0}, {false, 9, false, 0},
        {false, 10, true, 0},   {false, 11, true, 0},   {false, 12, true, 1},  {false, 268, true, 129},
        {false, 269, false, 0},
    };
    for (const auto& Case : kCases) {
        SCOPED_TRACE((Case.bReward ? "reward " : "accept ") + std::to_string(Case.nSize));
        const size_t nFixed = Case.bReward ? 46 : 10;
        std::vector<BYTE> Body(Case.nSize, 0);
        if (Case.nSize > nFixed) {
            // Rounded up so that an odd size ends in the first half of a character. At 47 bytes
            // one character is fetched but only one byte of it copied, and the decoder must drop
            // that byte and return an empty text.
            std::vector<BYTE> Text = WideBytes(kLong, (Case.nSize - nFixed + 1) / 2);
            memcpy(Body.data() + nFixed, Text.data(), Case.nSize - nFixed);
        }
        // Sets the success flag, at byte 44 of a reward and byte 8 of an accept. Both lie before
        // the text, so the copied characters stay as they are. The smallest reward case has 45
        // bytes, which still includes byte 44.
        if (Case.nSize >= 9) Body[Case.bReward ? 44 : 8] = 1;
        GuardedBody Guarded(Body);
        const wchar_t* pszMessage = nullptr;
        bool bResult;
        // Both results are declared outside the branches because pszMessage points into one of
        // them after the branch has ended.
        tagTaskRewardResult Reward;
        tagTaskAcceptResult Accept;
        if (Case.bReward) {
            bResult = DecodeTaskRewardResult(Guarded.pData, (WORD)Case.nSize, Reward);
            pszMessage = Reward.szMessage;
        } else {
            bResult = DecodeTaskAcceptResult(Guarded.pData, (WORD)Case.nSize, Accept);
            pszMessage = Accept.szMessage;
        }
        EXPECT_EQ(Case.bAccepted, bResult);
        // After a refusal the result structures are not read; only the return value counts.
        if (!bResult) continue;
        // The body carries no terminator after the text, so an equal string also shows that the
        // decoder added one at the right place.
        EXPECT_EQ(std::wstring(kLong, Case.nTextChars), std::wstring(pszMessage));
        EXPECT_TRUE(Case.bReward ? Reward.bSuccess : Accept.bAccepted);
    }
}

TEST(TaskReplies, ListsAreWholeRecordsWithCutTexts) {
    std::vector<BYTE> Body(2 * sizeof(tagTaskListItem), 0);
    tagTaskListItem Records[2];
    memset(Records, 0, sizeof(Records));
    // The first field is the list type, the second the task id and the fifth the count, as the
    // checks at the end of this test read them back.
    Records[0] = {2, 5, 3, 20, 1, {0, 0}, 1};
    Records[1] = {1, 201, 1, 500, 5, {0, 0}, 0};
    // Every character of both texts is filled, leaving no terminator in the record. The decoder
    // must cut them to 15 and 63 characters and end them itself.
    for (WCHAR& c : Records[1].szName) c = L'名';
    for (WCHAR& c : Records[1].szDescription) c = L'述';
    memcpy(Body.data(), Records, sizeof(Records));
    // Zero bytes count as a whole list with no tasks. One byte short of two records still contains
    // a complete first record, yet the list must be refused and give no items at all.
    for (size_t nSize : {size_t(0), sizeof(tagTaskListItem), Body.size(), Body.size() - 1, size_t(100)}) {
        SCOPED_TRACE(nSize);
        GuardedBody Guarded(std::vector<BYTE>(Body.begin(), Body.begin() + nSize));
        CArrayTemplate<tagGameTaskItem, const tagGameTaskItem&> Items;
        CArrayTemplate<DWORD, DWORD> Types;
        bool bWhole = nSize % sizeof(tagTaskListItem) == 0;
        EXPECT_EQ(bWhole, DecodeTaskList(Guarded.pData, (WORD)nSize, Items, Types, 99));
        EXPECT_EQ(bWhole ? (int)(nSize / sizeof(tagTaskListItem)) : 0, Items.GetCount());
    }
    GuardedBody Guarded(Body);
    CArrayTemplate<tagGameTaskItem, const tagGameTaskItem&> Items;
    CArrayTemplate<DWORD, DWORD> Types;
    // The last argument is the time stamped on the decoded tasks, read back below as dwTime 99.
    ASSERT_TRUE(DecodeTaskList(Guarded.pData, (WORD)Body.size(), Items, Types, 99));
    EXPECT_EQ(2u, Types[0]);
    EXPECT_EQ(5u, Items[0].dwTaskID);
    EXPECT_EQ(99u, Items[0].dwTime);
    EXPECT_EQ(201u, Items[1].dwTaskID);
    EXPECT_EQ(5u, Items[1].dwCount);
    EXPECT_EQ(std::wstring(15, L'名'), Items[1].szName);
    EXPECT_EQ(std::wstring(63, L'述'), Items[1].szDescription);
}

TEST(TaskReplies, StatusTextsAndProgress) {
    EXPECT_STREQ(L"接受", GetTaskStatusText(0));
    EXPECT_STREQ(L"进行中", GetTaskStatusText(1));
    EXPECT_STREQ(L"领奖", GetTaskStatusText(2));
    EXPECT_STREQ(L"已完成", GetTaskStatusText(3));
    // The first value past the known statuses gives an empty text, not a null pointer.
    EXPECT_STREQ(L"", GetTaskStatusText(4));
    EXPECT_STREQ(L"奖牌", GetTaskRewardUnit(2));
    tagGameTaskItem Item = MakeTask(1, TASK_STATUS_RUNNING);
    Item.dwTime = 1000;
    // A running task shows the time since dwTime: 3665 seconds are 3600 + 60 + 5, shown as
    // 01:01:05.
    EXPECT_EQ(CString(L"01:01:05"), CGameTaskItem::GetProgressText(Item, 1000 + 3665));
    Item.dwStatus = TASK_STATUS_OFFERED;
    // An offered task shows a count instead of a time, so the clock value has no effect. The 3 is
    // the dwCount set by MakeTask.
    EXPECT_EQ(CString(L"1/3"), CGameTaskItem::GetProgressText(Item, 5000));
}

// Runs a real dialog against a server started for each test. A test first adjusts the logon user
// if it needs to, then calls Open, then clicks and pumps messages until the replies have changed
// the store. The store and the logon user are process-wide, which is why SetUp and TearDown both
// put them back.
class TaskDialog : public ::testing::Test {
protected:
    // Runs once for the suite. The application object is static because MFC expects it to exist as
    // long as its windows do. The resource module must be loaded before its interface pointer is
    // used to fill the table, so a failed load stops here. The box hook and the clock stay
    // installed for the tests that follow.
    static void SetUpTestSuite() {
        static CWinApp s_App(L"CardHallTest");
        AfxWinInit(GetModuleHandleW(nullptr), nullptr, (LPTSTR)L"", SW_SHOW);
        ASSERT_TRUE(g_GlobalUnits.m_HallResourceModule.LoadComponent());
        g_GlobalUnits.m_HallResourceModule.m_pInterface->FillResourceTable(&g_GlobalUnits.m_HallResourceTable);
        CSkinResourceManager::LoadSkinResource();
        SetInformationAnswerHook(AnswerBox);
        SetTaskClock(TestClock);
    }
    void SetUp() override {
        g_Boxes.clear();
        // Throws away log entries left by an earlier test.
        zqtest::TakeLog();
        CGameTaskManager::GetInstance()->ResetUserTasks();
        memset(&g_GlobalUnits.m_LogonUser, 0, sizeof(g_GlobalUnits.m_LogonUser));
        g_GlobalUnits.m_LogonUser.dwUserID = 10001;
        g_GlobalUnits.m_LogonUser.dwStationID = 1;
        // With tasks pending the dialog connects and asks for its lists unprompted. A test that
        // wants it idle sets this to 0 before Open.
        g_GlobalUnits.m_LogonUser.dwPendingTasks = 1;
        // The starting amount for the collect test, which expects 50500 afterwards. The bank
        // deposit starts at 0 from the memset.
        g_GlobalUnits.m_LogonUser.lGold = 50000;
    }
    // Also runs when Open stopped halfway, hence the checks for a missing dialog or window. The
    // dialog goes before its owner window, and its window is destroyed before the object is
    // deleted.
    void TearDown() override {
        if (m_pDialog != nullptr) {
            if (m_pDialog->GetSafeHwnd() != nullptr) m_pDialog->DestroyWindow();
            delete m_pDialog;
            m_pDialog = nullptr;
        }
        // The store would otherwise keep a pointer to the deleted dialog and post the next notice
        // to it.
        CGameTaskManager::GetInstance()->SetNotifyWindow(nullptr);
        if (m_Owner.GetSafeHwnd() != nullptr) m_Owner.DestroyWindow();
        // Clears messages still queued for the destroyed windows, so that the next test does not
        // receive them.
        zqtest::DrainMessages();
        memset(&g_GlobalUnits.m_LogonUser, 0, sizeof(g_GlobalUnits.m_LogonUser));
    }

    // The server with the scenario's switches, the program folder pointing
    // at it, and the dialog shown as the plaza shows it.
    bool Open(const std::string& Extra = "") {
        // The test's name becomes the name of its scratch folder and of its server, which keeps
        // the tests apart. The name is widened character by character, so test names have to be
        // plain ASCII.
        const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        std::wstring Name = L"Task_" + std::wstring(pInfo->name(), pInfo->name() + strlen(pInfo->name()));
        std::wstring Folder = zqtest::ScratchDir(Name.c_str());
        // WritePrivateProfileStringW creates a file but not its folder, so the folder has to come
        // first.
        CreateDirectoryW((Folder + L"LobbyConfig").c_str(), nullptr);
        std::wstring Ini = Folder + L"LobbyConfig\\ServerInfo.ini";
        WritePrivateProfileStringW(L"LogonServer", L"Host1", L"127.0.0.1", Ini.c_str());
        WritePrivateProfileStringW(L"ServerOption", L"LastServer", L"0", Ini.c_str());
        if (!g_GlobalUnits.SetProgramFolder(Folder.c_str())) return false;
        // Extra is pasted in just before the closing brace and must therefore begin with a comma,
        // as in ', "task_refuse": [202]'.
        if (!m_Server.Start("{\"timeout\": 60, \"hosts\": [\"127.0.0.1\"]" + Extra + "}", Name.c_str(),
                            "logonserver.py"))
            return false;
        // The port is known only once the server has started, and it must be set before the dialog
        // exists, because with tasks pending the dialog connects by itself.
        CDlgGameTask::SetTaskPort(m_Server.GetPort());
        if (!m_Owner.CreateEx(0, AfxRegisterWndClass(0), L"Plaza", WS_POPUP, CRect(0, 0, 1024, 740), nullptr, 0))
            return false;
        // Stored in the member before Create, so TearDown deletes the object even if Create fails.
        m_pDialog = new CDlgGameTask;
        if (!m_pDialog->Create(IDD_GAME_TASK, &m_Owner)) return false;
        CGameTaskManager::GetInstance()->SetNotifyWindow(m_pDialog);
        // The dialog has to be visible, since IsWindowVisible is false for a button whose parent
        // is hidden. It is shown without taking the focus.
        m_pDialog->ShowWindow(SW_SHOWNOACTIVATE);
        return true;
    }
    // Page indexes and store rows differ: the daily page is page 1 and shows row 1, the newbie
    // page is page 0 and shows row 2.
    CGameTaskItem* Daily() { return m_pDialog->GetTaskPage(1); }
    CGameTaskItem* Newbie() { return m_pDialog->GetTaskPage(0); }
    // The server's task lines ("sub=... user=... value=...").
    std::vector<std::string> TaskLines() {
        std::vector<std::string> Lines;
        for (const std::string& Line : m_Server.LogLines()) {
            // Moving on by 6 skips " task " and leaves the line starting at "sub=".
            size_t n = Line.find(" task sub=");
            if (n != std::string::npos) Lines.push_back(Line.substr(n + 6));
        }
        return Lines;
    }
    // Reads the log again on each poll and accepts more lines than asked for. An exact number has
    // to be checked separately through TaskLines.
    bool WaitLines(size_t nCount) {
        return zqtest::PumpUntil([&] { return TaskLines().size() >= nCount; }, 10000);
    }
    // An unknown id gives index 0xFFFF, for which the store has no item. The 99 returned then
    // equals none of the statuses, so a wait for a status simply goes on.
    static DWORD Status(DWORD dwRow, DWORD dwTaskID) {
        CGameTaskManager* pManager = CGameTaskManager::GetInstance();
        tagGameTaskItem* pItem = pManager->GetTaskItem(dwRow, pManager->SearchTaskItem(dwRow, dwTaskID));
        return pItem != nullptr ? pItem->dwStatus : 99;
    }
    static bool ButtonShown(CGameTaskItem* pPage, UINT uID) {
        CWnd* pButton = pPage->GetDlgItem(uID);
        return pButton != nullptr && pButton->IsWindowVisible() && pButton->IsWindowEnabled();
    }
    // A command message with notification code 0 is what a button click sends. SendMessage runs
    // the handler before it returns, and it does so for hidden or disabled buttons too, which the
    // refusal test relies on.
    static void Click(CGameTaskItem* pPage, UINT uID) { pPage->SendMessage(WM_COMMAND, uID, 0); }

    // Declared first and so destroyed last, after the owner window.
    zqtest::CScriptedServer m_Server;
    CWnd m_Owner;
    CDlgGameTask* m_pDialog = nullptr;
};

TEST_F(TaskDialog, ListsOnConnectThenAcceptFinishAndCollect) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(WaitLines(2));
    // The server may have logged the requests before their replies are handled here, so the rows
    // are waited for separately.
    ASSERT_TRUE(zqtest::PumpUntil([&] { return RowIDs(1).size() == 3 && RowIDs(2).size() == 4; }, 10000));
    EXPECT_EQ((std::vector<DWORD>{201, 202, 203}), RowIDs(1));
    EXPECT_EQ((std::vector<DWORD>{1, 2, 5, 8}), RowIDs(2));
    // The daily page is the current page; its offered tasks show accept buttons.
    EXPECT_EQ(Daily(), m_pDialog->GetCurrentPage());
    EXPECT_TRUE(ButtonShown(Daily(), IDC_TASK_ACCEPT_FIRST));
    EXPECT_FALSE(ButtonShown(Daily(), IDC_TASK_COLLECT_FIRST));
    // Only three daily tasks were listed, so the fourth row has no button to show.
    EXPECT_FALSE(ButtonShown(Daily(), IDC_TASK_ACCEPT_FIRST + 3));

    Click(Daily(), IDC_TASK_ACCEPT_FIRST);
    // Checked without pumping any messages: the click itself must disable the button, before the
    // reply comes, so that a second click cannot send the request twice.
    EXPECT_FALSE(Daily()->GetDlgItem(IDC_TASK_ACCEPT_FIRST)->IsWindowEnabled());
    ASSERT_TRUE(zqtest::PumpUntil([&] { return Status(1, 201) == TASK_STATUS_RUNNING; }, 10000));
    EXPECT_FALSE(ButtonShown(Daily(), IDC_TASK_ACCEPT_FIRST));
    // A lobby part reports the task finished through the store.
    EXPECT_TRUE(CGameTaskManager::GetInstance()->PostTaskNotify(1, 201));
    // The notice is posted, not sent, so the status changes only after messages have been pumped.
    ASSERT_TRUE(zqtest::PumpUntil([&] { return Status(1, 201) == TASK_STATUS_FINISHED; }, 5000));
    EXPECT_TRUE(ButtonShown(Daily(), IDC_TASK_COLLECT_FIRST));
    // Two lists, the accept and the finish report. Waiting for the fourth line puts the finish
    // report before the collect request in the log compared below.
    ASSERT_TRUE(WaitLines(4));
    Click(Daily(), IDC_TASK_COLLECT_FIRST);
    ASSERT_TRUE(zqtest::PumpUntil([&] { return Status(1, 201) == TASK_STATUS_DONE; }, 10000));
    EXPECT_EQ(50500, g_GlobalUnits.m_LogonUser.lGold);
    EXPECT_EQ(100000, g_GlobalUnits.m_LogonUser.lBankDeposit);
    EXPECT_EQ((std::vector<std::wstring>{L"Korvel|恭喜您领取了任务奖励！"}), g_Boxes);
    // The complete conversation in order: list type 2, list type 1, then accept, finish and
    // collect for task 201. A request sent twice would fail here.
    EXPECT_EQ((std::vector<std::string>{"sub=101 user=10001 value=2", "sub=101 user=10001 value=1",
                                        "sub=105 user=10001 value=201", "sub=107 user=10001 value=201",
                                        "sub=103 user=10001 value=201"}),
              TaskLines());
    EXPECT_TRUE(m_Server.Errors().empty()) << m_Server.LogText();
}

TEST_F(TaskDialog, ARefusedAcceptShowsTheServersTextAndBringsTheButtonBack) {
    ASSERT_TRUE(Open(", \"task_refuse\": [202]"));
    ASSERT_TRUE(zqtest::PumpUntil([&] { return RowIDs(1).size() == 3; }, 10000));
    // Rows are in id order, so offset 1 is task 202, the one the server was told to refuse.
    Click(Daily(), IDC_TASK_ACCEPT_FIRST + 1);
    ASSERT_TRUE(zqtest::PumpUntil([&] { return !g_Boxes.empty(); }, 10000));
    EXPECT_EQ((std::vector<std::wstring>{L"Korvel|今日任务已满，请明天再来！"}), g_Boxes);
    EXPECT_EQ(TASK_STATUS_OFFERED, Status(1, 202));
    EXPECT_TRUE(ButtonShown(Daily(), IDC_TASK_ACCEPT_FIRST + 1));
    // A task already taken is refused here, before anything is sent.
    g_Boxes.clear();
    // Index 2 is task 203. Its status is changed in the store behind the page's back, so the click
    // has to check the record and not the button.
    CGameTaskManager::GetInstance()->GetTaskItem(1, 2)->dwStatus = TASK_STATUS_DONE;
    size_t nLines = TaskLines().size();
    Click(Daily(), IDC_TASK_ACCEPT_FIRST + 2);
    // Row 5 lies past the three tasks and leads to the "does not exist" text.
    Click(Daily(), IDC_TASK_ACCEPT_FIRST + 5);
    EXPECT_EQ((std::vector<std::wstring>{L"Korvel|抱歉，此任务已经接受或完成，不可以再次接受！",
                                         L"Korvel|抱歉，此任务不存在！"}),
              g_Boxes);
    // Gives a request sent by mistake time to reach the server's log before the lines are counted
    // again.
    zqtest::Pump(300);
    EXPECT_EQ(nLines, TaskLines().size());
}

TEST_F(TaskDialog, WithoutPendingTasksOnlyTheRefreshButtonAsksForTheList) {
    g_GlobalUnits.m_LogonUser.dwPendingTasks = 0;
    ASSERT_TRUE(Open());
    zqtest::Pump(500);
    EXPECT_EQ(0, m_pDialog->GetSocketStatus());
    EXPECT_TRUE(TaskLines().empty());
    // The first press only connects; the list comes with the next.
    Click(Newbie(), IDC_TASK_REFRESH);
    ASSERT_TRUE(zqtest::PumpUntil([&] { return m_pDialog->GetSocketStatus() == SocketConnected; }, 10000));
    EXPECT_TRUE(TaskLines().empty());
    Click(Newbie(), IDC_TASK_REFRESH);
    ASSERT_TRUE(zqtest::PumpUntil([&] { return RowIDs(2).size() == 4; }, 10000));
    // The newbie page asks for type 2 only, so the daily row stays empty.
    EXPECT_EQ(std::vector<DWORD>{}, RowIDs(1));
    EXPECT_EQ((std::vector<std::string>{"sub=101 user=10001 value=2"}), TaskLines());
}

TEST_F(TaskDialog, AListOfBothTypesFillsBothRowsOnce) {
    ASSERT_TRUE(Open(", \"task_list_both\": true"));
    ASSERT_TRUE(WaitLines(2));
    // The result is not checked here; if the wait runs out, the comparisons below fail and show
    // the actual rows.
    zqtest::PumpUntil([&] { return RowIDs(1).size() == 3 && RowIDs(2).size() == 4; }, 10000);
    // Both replies carry both types, so the same tasks arrive twice. This leaves time for the
    // second reply, which must replace records and not add any.
    zqtest::Pump(300);
    EXPECT_EQ((std::vector<DWORD>{201, 202, 203}), RowIDs(1));
    EXPECT_EQ((std::vector<DWORD>{1, 2, 5, 8}), RowIDs(2));
}

TEST_F(TaskDialog, AnUnansweredRewardIsAskedAgainOncePerEightSeconds) {
    ASSERT_TRUE(Open(", \"task_reward_silent\": true"));
    ASSERT_TRUE(zqtest::PumpUntil([&] { return RowIDs(1).size() == 3; }, 10000));
    Click(Daily(), IDC_TASK_ACCEPT_FIRST);
    ASSERT_TRUE(zqtest::PumpUntil([&] { return Status(1, 201) == TASK_STATUS_RUNNING; }, 10000));
    // Stops the real timer, so that the WM_TIMER messages sent below are the ones that count.
    Daily()->KillTimer(IDT_TASK_REWARD);
    const DWORD dwStart = g_dwNow;
    Daily()->ReportTaskFinish(0);
    ASSERT_TRUE(WaitLines(4));
    // Seconds after the finish report: a request each 8 seconds, none between.
    for (DWORD dwSeconds : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 24u}) {
        g_dwNow = dwStart + dwSeconds;
        Daily()->SendMessage(WM_TIMER, IDT_TASK_REWARD, 0);
    }
    zqtest::Pump(500);
    std::vector<std::string> Lines = TaskLines();
    // Must stop the test on failure, because begin() + 3 below needs that many lines. The three
    // skipped are the two lists and the accept.
    ASSERT_GE(Lines.size(), 4u);
    EXPECT_EQ((std::vector<std::string>{"sub=107 user=10001 value=201", "sub=103 user=10001 value=201",
                                        "sub=103 user=10001 value=201", "sub=103 user=10001 value=201"}),
              std::vector<std::string>(Lines.begin() + 3, Lines.end()));
    EXPECT_EQ(TASK_STATUS_FINISHED, Status(1, 201));
    // Put back for the tests that follow, since SetUp leaves the clock alone.
    g_dwNow = dwStart;
}

TEST_F(TaskDialog, NewbieTasksRunTheirLobbyActions) {
    lobbytest::CRecordingServices Services;
    ASSERT_TRUE(Open());
    ASSERT_TRUE(zqtest::PumpUntil([&] { return RowIDs(2).size() == 4; }, 10000));
    m_pDialog->SendMessage(WM_COMMAND, IDC_TASK_TAB_NEWBIE, 0);
    EXPECT_EQ(Newbie(), m_pDialog->GetCurrentPage());
    EXPECT_TRUE(Newbie()->IsWindowVisible());
    EXPECT_FALSE(Daily()->IsWindowVisible());
    // Drops whatever opening the dialog and switching tabs logged, so the comparison below sees
    // only the actions.
    zqtest::TakeLog();
    // Rows: 1 (page 1), 2 (page 2), 5 (the short messages), 8 (the match hint).
    for (WORD wRow = 0; wRow < 4; wRow++) {
        Click(Newbie(), IDC_TASK_ACCEPT_FIRST + wRow);
        // Waits for each accept to be answered before the next click, which keeps the actions in
        // row order.
        zqtest::PumpUntil([&] { return Status(2, CGameTaskManager::GetInstance()->GetTaskItem(2, wRow)->dwTaskID) ==
                                       TASK_STATUS_RUNNING; },
                          10000);
    }
    // Task 5 accounts for the last two lines; "2 5" is its row and its id. Task 8 adds no line
    // here and shows up as the box checked below.
    EXPECT_EQ((std::vector<std::wstring>{L"account service 1", L"account service 2", L"short message",
                                         L"task notify 2 5"}),
              zqtest::TakeLog());
    EXPECT_EQ((std::vector<std::wstring>{L"提示消息|请您选择比赛房间，报名参加比赛，比赛结束将会获取系统给您的赠送！"}),
              g_Boxes);
}

TEST_F(TaskDialog, TabsSwitchPagesAndBrowsers) {
    g_GlobalUnits.m_LogonUser.dwPendingTasks = 0;
    ASSERT_TRUE(Open());
    CRect rcDialog;
    m_pDialog->GetClientRect(&rcDialog);
    EXPECT_EQ(CSize(610, 345), rcDialog.Size());
    // Exactly one of the four is visible in each case. Event and daily come up twice, so returning
    // to a view that was hidden before is covered as well.
    struct {
        UINT uTab;
        bool bDaily, bNewbie, bGame, bEvent;
    } const kCases[] = {
        {IDC_TASK_TAB_GAME, false, false, true, false},   {IDC_TASK_TAB_EVENT, false, false, false, true},
        {IDC_TASK_TAB_NEWBIE, false, true, false, false}, {IDC_TASK_TAB_DAILY, true, false, false, false},
        {IDC_TASK_TAB_EVENT, false, false, false, true},  {IDC_TASK_TAB_DAILY, true, false, false, false},
    };
    for (const auto& Case : kCases) {
        SCOPED_TRACE(Case.uTab);
        m_pDialog->SendMessage(WM_COMMAND, Case.uTab, 0);
        EXPECT_EQ(Case.bDaily, Daily()->IsWindowVisible() != FALSE);
        EXPECT_EQ(Case.bNewbie, Newbie()->IsWindowVisible() != FALSE);
        EXPECT_EQ(Case.bGame, m_pDialog->GetBrowser(0).IsWindowVisible() != FALSE);
        EXPECT_EQ(Case.bEvent, m_pDialog->GetBrowser(1).IsWindowVisible() != FALSE);
    }
    CRect rcPage;
    Daily()->GetWindowRect(&rcPage);
    m_pDialog->ScreenToClient(&rcPage);
    // The page ends at 9 + 592 = 601 and 66 + 270 = 336, which leaves 9 pixels to the right and
    // below in the 610 by 345 client area.
    EXPECT_EQ(CRect(9, 66, 9 + 592, 66 + 270), rcPage);
    g_GlobalUnits.m_LogonUser.dwUserID = 10001;
    // Find returning 0 means the address begins with this text; what follows "LobbyStationID=" is
    // left open. UserStationID is the 1 set in SetUp.
    EXPECT_EQ(0, CDlgGameTask::BuildTaskPageURL(2).Find(CString(g_GlobalUnits.GetSettings().szJumpHost) +
                                                        L"/Task.aspx?TaskType=2&UserStationID=1&LobbyStationID="));
}

TEST_F(TaskDialog, ScreenshotWithFixtureTasks) {
    // Without pending tasks no list is requested, so the tasks put into the store below are the
    // ones drawn.
    g_GlobalUnits.m_LogonUser.dwPendingTasks = 0;
    ASSERT_TRUE(Open());
    CGameTaskManager* pManager = CGameTaskManager::GetInstance();
    // One task for each status from 0 to 3, so the picture shows a row in every state.
    const struct {
        DWORD dwID, dwStatus, dwReward, dwAmount;
        const wchar_t* pszName;
        const wchar_t* pszText;
    } kTasks[] = {{201, 0, 1, 500, L"对局五次", L"在任意游戏房间完成五局游戏。"},
                  {202, 1, 2, 2, L"赢得一局", L"在任意游戏房间赢得一局游戏。"},
                  {203, 2, 3, 50, L"连续游戏", L"在游戏房间连续完成十局游戏，中途不离开。"},
                  {204, 3, 1, 100, L"每日登录", L"每天登录游戏大厅一次。"}};
    for (const auto& Task : kTasks) {
        tagGameTaskItem Item = MakeTask(Task.dwID, Task.dwStatus);
        Item.dwRewardType = Task.dwReward;
        Item.dwRewardAmount = Task.dwAmount;
        // 75 seconds before the standing clock, so the running task reads 00:01:15 in every
        // picture.
        Item.dwTime = g_dwNow - 75;
        wcscpy(Item.szName, Task.pszName);
        wcscpy(Item.szDescription, Task.pszText);
        pManager->SetTaskItem(1, Item);
    }
    // The records went straight into the store, so the page is told to set its buttons from them.
    Daily()->RefreshButtons();
    EXPECT_TRUE(ButtonShown(Daily(), IDC_TASK_ACCEPT_FIRST));
    EXPECT_TRUE(ButtonShown(Daily(), IDC_TASK_COLLECT_FIRST + 2));
    EXPECT_FALSE(ButtonShown(Daily(), IDC_TASK_ACCEPT_FIRST + 1));
    EXPECT_FALSE(ButtonShown(Daily(), IDC_TASK_COLLECT_FIRST + 3));
    // Rows start at y 26 and are 25 high: y is 26 + 50 + 5 = 81, and (81 - 26) / 25 gives row 2.
    Daily()->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(40, 26 + 25 * 2 + 5));
    EXPECT_EQ(2, Daily()->GetHoverRow());
    // Paints the dialog and its children at once, so the picture does not depend on a later paint
    // message.
    RedrawWindow(m_pDialog->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    zqtest::Pump(300);
    zqtest::SaveClientShot(m_pDialog->m_hWnd, L"TaskDialog");
}
