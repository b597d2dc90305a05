// A match room against the local game server: the page shows the match
// window instead of the grid, signs up through its button into the
// server's line, shows the tables below the header on their tab, and
// withdraws. Screenshots of the page are saved for a person to look at.
#include "components/courier/HintMsgBox.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/plaza/PlazaViewItem.h"
#include "hall/plaza/ServerItemView.h"
#include "hall/room/RoomViewItem.h"
#include "servers/ScriptedServer.h"
#include "RoomPageFixture.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <commctrl.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using zqtest::Record;
using zqtest::TakeLog;

// Takes the place of a message box for the whole suite: it records the caption and then the text,
// and returns IDOK at once, so the code that asked goes on without a person. The order "caption |
// text" is what the expected log lines are written in.
int AnswerMatchBox(const wchar_t* pszText, UINT, UINT, const wchar_t* pszCaption) {
    Record(L"box %s | %s", pszCaption, pszText);
    return IDOK;
}

class CMatchTestRoom : public CRoomViewItem {
public:
    // Records the request and leaves the page open, so a test can let the room close itself and
    // still go on using the page. The number is bActivateOther, so "close room 0" is a call with
    // false.
    void CloseRoom(bool bActivateOther) override { Record(L"close room %d", (int)bActivateOther); }
};

class MatchRoomLink : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(roompage::StartLobbyForRooms());
        SetLobbyInformationHook(AnswerMatchBox);
        SetInformationAnswerHook(AnswerMatchBox);
    }
    static void TearDownTestSuite() {
        SetLobbyInformationHook(nullptr);
        SetInformationAnswerHook(nullptr);
    }
    // The own user starts from zeroed data with a gold of 1. The sign-up test later expects 50000,
    // which can only hold if the value was replaced in between.
    void SetUp() override {
        memset(&g_GlobalUnits.m_LogonUser, 0, sizeof(g_GlobalUnits.m_LogonUser));
        g_GlobalUnits.m_LogonUser.dwUserID = 10001;
        g_GlobalUnits.m_LogonUser.lGold = 1;
        wcscpy(g_GlobalUnits.m_LogonUser.szPasswordToken, L"E1DB6F0379E148A24BE84916D1457BD0");
        // The frame has to be visible, because IsWindowVisible is false for a child whose parent
        // is hidden, and the visibility checks would then fail.
        m_Frame.CreateEx(0, AfxRegisterWndClass(0), L"CardHall", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                         CRect(0, 0, 1024, 606), nullptr, 0);
    }
    // The room page goes before the frame that is its parent, and the left-over messages are
    // handled before the free user items are destroyed. Both null checks matter when a test
    // stopped before Enter made the room or its window.
    void TearDown() override {
        if (m_pRoom) {
            if (m_pRoom->GetSafeHwnd() != nullptr) m_pRoom->CloseRoomViewItem();
            m_pRoom.reset();
        }
        if (m_Frame.GetSafeHwnd() != nullptr) m_Frame.DestroyWindow();
        zqtest::DrainMessages();
        CUserManager::DestroyFreeItems();
    }
    void Enter() {
        // One player is already queued, which gives the waiting count its start: 1 on entry, 2
        // after the sign-up, 1 again after the withdrawal.
        ASSERT_TRUE(m_Server.Start("{\"timeout\": 40, \"kinds\": [10], \"users\": 3, \"connections\": [\"normal\"], "
                                   "\"match\": {\"players\": 3, \"fee\": 0, \"queued\": 1}}",
                                   L"MatchRoomLink", "gameserver.py"));
        CServerListData& List = GetLobbyServerList();
        zqtest::InsertLocalKind(List);
        tagGameServerInfo Server = {};
        Server.wKindID = 10;
        Server.wServerID = 5;
        Server.wServerType = GAME_GENRE_MATCH;
        Server.wMatchPlayers = 3;
        Server.dwMatchType = 1;
        Server.dwServerFlags = SERVER_FLAG_MATCH_RANK_PAGE;
        Server.wServerPort = m_Server.GetPort();
        wcscpy(Server.szServerAddr, L"127.0.0.1");
        wcscpy(Server.szServerName, L"本地比赛房");
        List.InsertGameServer(&Server, 1);
        CListServer* pListServer = List.SearchGameServer(10, 5);
        ASSERT_NE(nullptr, pListServer);
        // Writes the whole record over the list entry, so it has this test's port and no fee even
        // if an entry for kind 10, server 5 was there before.
        pListServer->m_GameServer = Server;
        m_pRoom.reset(new CMatchTestRoom());
        ASSERT_TRUE(roompage::OpenRoomPage(*m_pRoom, m_Frame, pListServer, 1024, 606));
        TakeLog();
    }
    // Handles messages while it polls, for up to 10 seconds; false when the state was not reached
    // by then.
    bool WaitForState(BYTE cbState) {
        return zqtest::PumpUntil([&] { return m_pRoom->GetMatchState() == cbState; }, 10000);
    }
    // SendMessage returns only after the window has handled the command, so the tests can read the
    // new state on the next line.
    void Click(UINT uID) {
        CMatchInfoWnd& Window = m_pRoom->GetMatchInfoWnd();
        Window.SendMessage(WM_COMMAND, MAKEWPARAM(uID, BN_CLICKED), (LPARAM)Window.GetButton(uID).GetSafeHwnd());
    }
    bool Visible(CWnd& Wnd) { return Wnd.GetSafeHwnd() != nullptr && ::IsWindowVisible(Wnd.GetSafeHwnd()); }
    // Paints the page with its children, handles messages for half a second and paints again, so
    // what those messages changed is in the picture too.
    void Shot(const wchar_t* pszName) {
        m_Frame.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        m_pRoom->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        zqtest::Pump(500);
        m_pRoom->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_FALSE(zqtest::SaveClientShot(m_pRoom->GetSafeHwnd(), pszName).empty());
    }

    CWnd m_Frame;
    std::unique_ptr<CMatchTestRoom> m_pRoom;
    zqtest::CScriptedServer m_Server;
};

// The match state runs 0, 1 once the sign-up is clicked, 3 once in the line, 2 once the withdrawal
// is clicked, and 0 again. States 1 and 2 are read before any more messages are pumped; 3 and 0
// are waited for.
TEST_F(MatchRoomLink, SignUpTablesAndWithdrawal) {
    Enter();
    CMatchInfoWnd& Window = m_pRoom->GetMatchInfoWnd();
    ASSERT_TRUE(Visible(Window));
    EXPECT_FALSE(Visible(m_pRoom->GetTableFrame()));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(m_pRoom->GetSafeHwnd(), IDC_ROOM_CHAT_INPUT)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(m_pRoom->GetSafeHwnd(), IDC_ROOM_EXIT)));
    EXPECT_STREQ(L"金币满100即可报名", Window.GetCondition());
    EXPECT_EQ(0, m_pRoom->GetMatchState());
    EXPECT_TRUE(Visible(Window.GetButton(IDC_MATCH_SIGNUP)));
    // One bot waits: out of the line, the count is of those at place 0.
    EXPECT_EQ(1, m_pRoom->MatchWaitCount());

    Click(IDC_MATCH_SIGNUP);
    EXPECT_EQ(1, m_pRoom->GetMatchState());
    // The button is disabled while the answer is awaited, so a second click cannot send another
    // sign-up.
    EXPECT_FALSE(::IsWindowEnabled(Window.GetButton(IDC_MATCH_SIGNUP).GetSafeHwnd()));
    ASSERT_TRUE(WaitForState(3));
    EXPECT_TRUE(m_Server.LogText().find("match signup -> queued waiting=2") != std::string::npos);
    EXPECT_EQ(2, m_pRoom->MatchWaitCount());
    EXPECT_EQ(50000, g_GlobalUnits.m_LogonUser.lGold);
    EXPECT_TRUE(Visible(Window.GetButton(IDC_MATCH_WITHDRAW)));
    EXPECT_FALSE(Visible(Window.GetButton(IDC_MATCH_SIGNUP)));
    // The plaza's withdrawal is for the line only, not for a group.
    EXPECT_TRUE(static_cast<CRoomPage*>(m_pRoom.get())->IsMatchSigned());
    Shot(L"MatchRoomPage");
    // A paid place in the line keeps the player in the room; a free one not.
    CListServer* pListServer = GetLobbyServerList().SearchGameServer(10, 5);
    // The fee is changed in the list entry after the sign-up, and the room goes by it when it
    // closes: 100 brings the box and no close, 0 closes without a box.
    pListServer->m_GameServer.lSignUpFee = 100;
    TakeLog();
    m_pRoom->MatchCloseRoom();
    EXPECT_EQ((std::vector<std::wstring>{L"box 本地比赛房 | "
                                         L"您已经在本房间报名了，为了减少不必要损失，请先选择‘退赛’退回报名费,再退出房间。"}),
              TakeLog());
    pListServer->m_GameServer.lSignUpFee = 0;
    m_pRoom->MatchCloseRoom();
    EXPECT_EQ((std::vector<std::wstring>{L"close room 0"}), TakeLog());

    // The tables tab: the header stays, the grid below it.
    Window.SendMessage(IDC_MATCH_TABLES, 1, 0);
    zqtest::Pump(200);
    ASSERT_TRUE(Visible(m_pRoom->GetTableFrame()));
    CRect rcWindow, rcGrid;
    Window.GetWindowRect(&rcWindow);
    m_pRoom->GetTableFrame().GetWindowRect(&rcGrid);
    SIZE Header;
    Window.GetMatchWindowSize(Header);
    // On this tab the match window is only as high as its header, and the grid starts exactly at
    // its bottom edge, with no gap or overlap.
    EXPECT_EQ(Header.cy, rcWindow.Height());
    EXPECT_EQ(rcWindow.bottom, rcGrid.top);
    Shot(L"MatchRoomTables");
    Window.SendMessage(IDC_MATCH_RULE, 1, 0);
    zqtest::Pump(200);
    EXPECT_FALSE(Visible(m_pRoom->GetTableFrame()));

    Click(IDC_MATCH_WITHDRAW);
    EXPECT_EQ(2, m_pRoom->GetMatchState());
    ASSERT_TRUE(WaitForState(0));
    EXPECT_TRUE(m_Server.LogText().find("match quit -> left") != std::string::npos);
    EXPECT_TRUE(Visible(Window.GetButton(IDC_MATCH_SIGNUP)));
    EXPECT_EQ(1, m_pRoom->MatchWaitCount());
}

TEST_F(MatchRoomLink, AManagerGetsTheGridBack) {
    Enter();
    ASSERT_TRUE(Visible(m_pRoom->GetMatchInfoWnd()));
    // The own user turns out a manager when his record arrives.
    m_pRoom->GetMeUserItem()->GetUserData()->cbMasterOrder = 1;
    // The manager mark is set before the state changes, and the windows are checked after the
    // messages that follow. State 4 does not count as signed, unlike state 3 in the other test.
    m_pRoom->SetMatchState(4);
    EXPECT_FALSE(static_cast<CRoomPage*>(m_pRoom.get())->IsMatchSigned());
    zqtest::Pump(100);
    EXPECT_FALSE(Visible(m_pRoom->GetMatchInfoWnd()));
    EXPECT_TRUE(Visible(m_pRoom->GetTableFrame()));
    // The chat input and the exit button are hidden in the match view, so they must come back with
    // the grid, and be usable.
    for (UINT uID : {IDC_ROOM_CHAT_INPUT, IDC_ROOM_EXIT}) {
        HWND h = ::GetDlgItem(m_pRoom->GetSafeHwnd(), uID);
        EXPECT_TRUE(::IsWindowVisible(h) && ::IsWindowEnabled(h)) << uID;
    }
}

}  // namespace
