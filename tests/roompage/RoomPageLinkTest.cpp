// The room page against the local game server: it logs on, configures its
// grid and list, shows its users and tables and reaches its service state;
// a link that breaks in each state, refusals and bad configurations close
// it or leave it open as they should; its boxes go through the lobby's
// message-box seam with the server name as caption. A screenshot of the page
// in service is saved for a person to look at.
#include "components/courier/HintMsgBox.h"
#include "hall/frame/DlgControlBar.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/SystemOption.h"
#include "hall/plaza/GameItemView.h"
#include "hall/plaza/PlazaPage.h"
#include "hall/plaza/PlazaViewItem.h"
#include "hall/plaza/ServerItemView.h"
#include "hall/room/RoomViewItem.h"
#include "hall/room/SingleTableView.h"
#include "RoomPageFixture.h"
#include "servers/ScriptedServer.h"
#include "servers/LocalRoom.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <commctrl.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using zqtest::Record;
using zqtest::TakeLog;

const wchar_t kServerName[] = L"本地测试房";
// Some interface the page does not answer.
const GUID IID_ISplitterSinkForTest = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
std::vector<int> g_Answers;

int AnswerBox(const wchar_t* pszText, UINT nElapse, UINT uType, const wchar_t* pszCaption) {
    Record(L"box %s | %s", pszCaption, pszText);
    if (g_Answers.empty()) return IDOK;
    int n = g_Answers.front();
    g_Answers.erase(g_Answers.begin());
    return n;
}

// The page, with its closing recorded (the tab bar is not there).
class CTestRoom : public CRoomViewItem {
public:
    void CloseRoom(bool bActivateOther) override {
        Record(L"close room %d", (int)bActivateOther);
        bClosed = true;
    }
    bool bClosed = false;
};

class RoomPageLink : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static CWinApp s_App(L"RoomPageTest");
        // As the lobby's start-up does.
        roompage::SetUpRoomProcess();
        SetLobbyInformationHook(AnswerBox);
        // The tab bar's own hints go straight to Courier's box.
        SetInformationAnswerHook(AnswerBox);
    }
    static void TearDownTestSuite() {
        SetLobbyInformationHook(nullptr);
        SetInformationAnswerHook(nullptr);
    }

    void SetUp() override {
        g_Answers.clear();
        roompage::BeginRoomTest(m_Frame);
    }
    void TearDown() override { roompage::EndRoomTest(m_pRoom, m_Frame); }

    // Starts the server with the connection modes and enters its TileClient room.
    void Enter(const std::string& Modes, WORD wTables = 0) {
        std::string Json = "{\"timeout\": 40, \"kinds\": [10], \"connections\": [" + Modes + "]";
        if (wTables != 0) Json += ", \"tables\": " + std::to_string(wTables);
        Json += "}";
        ASSERT_TRUE(m_Server.Start(Json, L"RoomPageLink", "gameserver.py"));
        CListServer* pListServer = zqtest::InsertLocalRoom(GetLobbyServerList(), 1, m_Server.GetPort(), kServerName);
        ASSERT_NE(nullptr, pListServer);
        m_pRoom.reset(new CTestRoom());
        TakeLog();
        ASSERT_TRUE(m_pRoom->CreatePage(&m_Frame));
        ASSERT_EQ(nullptr, m_pRoom->GetShopManager());
        ASSERT_EQ(std::vector<std::wstring>{}, TakeLog());
        m_pRoom->MoveWindow(0, 0, 1000, 700);
        m_pRoom->ShowWindow(SW_SHOW);
        ASSERT_TRUE(m_pRoom->InitRoomViewItem(pListServer));
        // The shop is not installed here: the room says so under its server's
        // name once it has one, and goes on without it.
        ASSERT_EQ((std::vector<std::wstring>{std::wstring(L"box ") + kServerName + L" | 创建商城组件失败"}),
                  TakeLog());
        ASSERT_TRUE(m_pRoom->ConnectGameServer());
        EXPECT_EQ(RS_CONNECTING, m_pRoom->GetStatus());
    }
    bool WaitFor(enRoomStatus Status, DWORD ms = 15000) {
        return zqtest::PumpUntil([&] { return m_pRoom->GetStatus() == Status; }, ms);
    }
    std::vector<std::wstring> Boxes() {
        std::vector<std::wstring> v;
        for (const std::wstring& Line : TakeLog())
            if (Line.compare(0, 4, L"box ") == 0 || Line.compare(0, 5, L"close") == 0) v.push_back(Line);
        return v;
    }

    CWnd m_Frame;
    std::unique_ptr<CTestRoom> m_pRoom;
    zqtest::CScriptedServer m_Server;
};

TEST_F(RoomPageLink, ReachesServiceWithUsersAndTables) {
    Enter("\"normal\"");
    ASSERT_TRUE(WaitFor(RS_SERVICE));
    zqtest::Pump(300);
    CUserListView& List = m_pRoom->GetUserListView();
    CUserManager& Users = m_pRoom->GetUserManager();
    EXPECT_GT(Users.GetOnlineCount(), 1u);
    EXPECT_EQ((int)Users.GetOnlineCount(), List.GetItemCount());
    EXPECT_GT(List.GetColumnCount(), 0);
    ASSERT_NE(nullptr, m_pRoom->GetMeUserItem());
    EXPECT_EQ(10001u, m_pRoom->GetMeUserItem()->GetUserID());
    EXPECT_EQ(10001u, List.GetRowUser(0)->GetUserID());
    // The grid shows the seated users at their chairs, names on.
    CTableFrame& Frame = m_pRoom->GetTableFrame();
    ASSERT_NE(nullptr, Frame.GetSafeHwnd());
    EXPECT_EQ(60, Frame.GetTableCount());
    EXPECT_EQ(4, Frame.GetChairCount());
    EXPECT_TRUE(Frame.IsShowUserInfo());
    EXPECT_GT(Frame.GetGrid().nColumnCount, 0);
    int nSeated = 0;
    for (DWORD i = 0; i < Users.GetOnlineCount(); i++) {
        IUserItem* p = Users.EnumUserItem((WORD)i);
        const tagUserData* d = p->GetUserData();
        if (d->wTableID == INVALID_TABLE || d->cbUserStatus == USER_LOOKON) continue;
        EXPECT_EQ(p, Frame.GetUserInfo(d->wTableID, d->wChairID)) << d->dwUserID;
        nSeated++;
    }
    EXPECT_GT(nSeated, 0);
    // Every box went through the seam with the server name as caption.
    for (const std::wstring& Line : Boxes()) {
        if (Line.compare(0, 4, L"box ") != 0) continue;
        EXPECT_EQ(0u, Line.find(std::wstring(L"box ") + kServerName));
    }
    // The bank dialogs' requests go to this room's game server (main 12).
    EXPECT_TRUE(static_cast<CRoomPage*>(m_pRoom.get())->SendShopData(12, 4, nullptr, 0));
    EXPECT_TRUE(zqtest::PumpUntil([&] { return m_Server.LogText().find("bank query amount=0 -> ok") != std::string::npos; },
                                  10000));
    m_Frame.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::SetForegroundWindow(m_Frame.GetSafeHwnd());
    m_pRoom->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    zqtest::Pump(800);
    EXPECT_FALSE(zqtest::SaveClientShot(m_pRoom->GetSafeHwnd(), L"RoomPage").empty());
    EXPECT_TRUE(m_pRoom->QueryExitRoom());
}

// The grid's and the list's skin bars stand where their own bars would, with
// the views' ranges; each command a bar sends moves its view, and the list's
// bars follow what the list does by itself.
TEST_F(RoomPageLink, SkinScrollBarsPlacedAndScrolling) {
    Enter("\"normal\"");
    ASSERT_TRUE(WaitFor(RS_SERVICE));
    zqtest::Pump(300);
    CTableFrame& Frame = m_pRoom->GetTableFrame();
    CUserListView& List = m_pRoom->GetUserListView();
    CSkinScrollBar& FrameBar = Frame.GetScrollBar();
    CSkinScrollBar& VBar = List.GetVertScrollBar();
    CSkinScrollBar& HBar = List.GetHorzScrollBar();
    ASSERT_NE(nullptr, FrameBar.GetSafeHwnd());
    ASSERT_NE(nullptr, VBar.GetSafeHwnd());
    ASSERT_NE(nullptr, HBar.GetSafeHwnd());
    // Columns wider than the list, for the sideways bar to have a way to go.
    List.SetColumnWidth(0, List.GetColumnWidth(0) + 400);
    zqtest::Pump(100);

    struct Place {
        const char* pszName;
        CSkinScrollBar* pBar;
        CWnd* pParent;
        int nID;
    };
    const Place kPlaces[] = {{"grid", &FrameBar, &Frame, 100}, {"list v", &VBar, &List, 100},
                             {"list h", &HBar, m_pRoom.get(), 101}};
    for (const Place& c : kPlaces) {
        EXPECT_EQ(c.pParent->GetSafeHwnd(), ::GetParent(c.pBar->GetSafeHwnd())) << c.pszName;
        EXPECT_EQ(c.nID, ::GetDlgCtrlID(c.pBar->GetSafeHwnd())) << c.pszName;
        EXPECT_TRUE(c.pBar->IsWindowVisible()) << c.pszName;
    }
    // The own bars take no room.
    EXPECT_EQ(0u, Frame.GetStyle() & (WS_VSCROLL | WS_HSCROLL));
    EXPECT_EQ(0u, List.GetStyle() & (WS_VSCROLL | WS_HSCROLL));
    auto RectIn = [](CWnd* pChild, CWnd* pParent) {
        CRect rc;
        pChild->GetWindowRect(&rc);
        pParent->ScreenToClient(&rc);
        return rc;
    };
    CRect rcFrame, rcList, rcBar;
    Frame.GetClientRect(&rcFrame);
    List.GetClientRect(&rcList);
    const tagTableGrid& Grid = Frame.GetGrid();
    rcBar = RectIn(&FrameBar, &Frame);
    EXPECT_EQ(CRect(rcFrame.Width() - FrameBar.GetScrollWidth(), 0, rcFrame.Width(), rcFrame.Height()), rcBar);
    int nMin = -1, nMax = -1;
    FrameBar.GetScrollRange(&nMin, &nMax);
    EXPECT_EQ(0, nMin);
    ASSERT_GT(Grid.nMaxHeight, rcFrame.Height());
    EXPECT_EQ(Grid.nMaxHeight - rcFrame.Height(), nMax);

    CRect rcRow;
    ASSERT_TRUE(List.GetItemRect(0, &rcRow, LVIR_BOUNDS));
    const int nRow = rcRow.Height();
    CRect rcHeader;
    ::GetWindowRect((HWND)List.SendMessage(LVM_GETHEADER, 0, 0), &rcHeader);
    const int nHeader = rcHeader.Height();
    const int nRowsHeight = rcList.Height() - nHeader;
    EXPECT_EQ(CRect(rcList.Width() - VBar.GetScrollWidth(), nHeader, rcList.Width(), rcList.Height()),
              RectIn(&VBar, &List));
    VBar.GetScrollRange(&nMin, &nMax);
    const int nVMax = List.GetItemCount() * nRow - nRowsHeight;
    ASSERT_GT(nVMax, 3 * nRow);
    EXPECT_EQ(nVMax, nMax);
    CRect rcListInPage = RectIn(&List, m_pRoom.get());
    EXPECT_EQ(CRect(rcListInPage.left, rcListInPage.bottom, rcListInPage.right,
                    rcListInPage.bottom + HBar.GetScrollHeight()),
              RectIn(&HBar, m_pRoom.get()));
    // List and bar end with the list's box (y 284), above the chat's title.
    EXPECT_EQ(284, RectIn(&HBar, m_pRoom.get()).bottom);
    int nColumns = 0;
    for (int i = 0; i < List.GetColumnCount(); i++) nColumns += List.GetColumnWidth(i);
    HBar.GetScrollRange(&nMin, &nMax);
    const int nHMax = nColumns - rcListInPage.Width();
    ASSERT_GT(nHMax, 10 + rcList.Width());
    EXPECT_EQ(nHMax, nMax);

    // Each case: a command as the bar sends it (or a key to the view), and
    // the view's position after it, from the one before.
    enum { GRID, LIST_V, LIST_H };
    const int nGridMax = Grid.nMaxHeight - rcFrame.Height();
    const int nGridBottom = Grid.nMaxHeight - Grid.nTableHeight * Grid.nVisibleRow;
    auto Position = [&](int nView) {
        return nView == GRID ? Frame.GetGrid().nScrollPos
                             : nView == LIST_V ? List.GetTopIndex() * nRow : ::GetScrollPos(List.GetSafeHwnd(), SB_HORZ);
    };
    struct Step {
        const char* pszName;
        int nView;
        UINT nCode;      // a scroll command, or a key with bKey
        int nThumb;      // the bar's position before SB_THUMBTRACK
        bool bKey;
        std::function<int(int)> Expect;
    };
    const int nVPage = nRowsHeight / nRow * nRow;
    // The list's last top row: the whole rows that fit stay in view.
    const int nVLast = (List.GetItemCount() - nRowsHeight / nRow) * nRow;
    const std::vector<Step> kSteps = {
        {"grid line down", GRID, SB_LINEDOWN, 0, false, [](int n) { return n + 10; }},
        {"grid page down", GRID, SB_PAGEDOWN, 0, false, [&](int n) { return std::min(n + rcFrame.Height(), nGridMax); }},
        {"grid line up", GRID, SB_LINEUP, 0, false, [](int n) { return n - 10; }},
        {"grid bottom", GRID, SB_BOTTOM, 0, false, [&](int) { return std::min(nGridBottom, nGridMax); }},
        {"grid thumb", GRID, SB_THUMBTRACK, 37, false, [](int) { return 37; }},
        {"grid top", GRID, SB_TOP, 0, false, [](int) { return 0; }},
        {"grid line up at the top", GRID, SB_LINEUP, 0, false, [](int) { return 0; }},
        {"list line down", LIST_V, SB_LINEDOWN, 0, false, [&](int n) { return n + nRow; }},
        {"list thumb", LIST_V, SB_THUMBTRACK, 3 * nRow + 2, false, [&](int) { return 3 * nRow; }},
        {"list thumb within a row", LIST_V, SB_THUMBTRACK, -1, false, [](int n) { return n; }},
        {"list page down", LIST_V, SB_PAGEDOWN, 0, false, [&](int n) { return std::min(n + nVPage, nVLast); }},
        {"list line up", LIST_V, SB_LINEUP, 0, false, [&](int n) { return n - nRow; }},
        {"list top", LIST_V, SB_TOP, 0, false, [](int) { return 0; }},
        {"list key End", LIST_V, VK_END, 0, true, [&](int) { return nVLast; }},
        {"list key Home", LIST_V, VK_HOME, 0, true, [](int) { return 0; }},
        {"list right", LIST_H, SB_LINERIGHT, 0, false, [](int n) { return n + 10; }},
        {"list page right", LIST_H, SB_PAGERIGHT, 0, false, [&](int n) { return n + rcList.Width(); }},
        {"list far right", LIST_H, SB_RIGHT, 0, false, [&](int) { return nHMax; }},
        {"list line right at the end", LIST_H, SB_LINERIGHT, 0, false, [&](int) { return nHMax; }},
        {"list thumb sideways", LIST_H, SB_THUMBTRACK, 25, false, [](int) { return 25; }},
        {"list far left", LIST_H, SB_LEFT, 0, false, [](int) { return 0; }},
    };
    for (const Step& c : kSteps) {
        CSkinScrollBar& Bar = c.nView == GRID ? FrameBar : c.nView == LIST_V ? VBar : HBar;
        CWnd& View = c.nView == GRID ? static_cast<CWnd&>(Frame) : static_cast<CWnd&>(List);
        int nBefore = Position(c.nView);
        if (c.bKey) {
            View.SendMessage(WM_KEYDOWN, c.nCode, 0);
        } else {
            if (c.nCode == SB_THUMBTRACK) Bar.SetScrollPos(c.nThumb >= 0 ? c.nThumb : nBefore + 5, FALSE);
            View.SendMessage(c.nView == LIST_H ? WM_HSCROLL : WM_VSCROLL,
                             c.nCode == SB_THUMBTRACK ? MAKEWPARAM(c.nCode, Bar.GetScrollPos()) : c.nCode,
                             (LPARAM)Bar.GetSafeHwnd());
        }
        int nAfter = Position(c.nView);
        EXPECT_EQ(c.Expect(nBefore), nAfter) << c.pszName << " from " << nBefore;
        // The thumb held within a row stays where it was let go.
        if (std::string(c.pszName) != "list thumb within a row") {
            EXPECT_EQ(nAfter, Bar.GetScrollPos()) << c.pszName;
        }
    }
}

TEST_F(RoomPageLink, BrokenLinkInEachState) {
    struct Case {
        const char* pszMode;
        bool bClosesRoom;
    } const kCases[] = {
        {"close_logon", true}, {"close_success", true}, {"close_config", true},
        {"close_users", true}, {"close_service", false},
    };
    for (const Case& c : kCases) {
        Enter(std::string("\"") + c.pszMode + "\"");
        ASSERT_TRUE(WaitFor(RS_CLOSED)) << c.pszMode;
        zqtest::Pump(100);
        std::vector<std::wstring> Got = Boxes();
        std::vector<std::wstring> Expected = {std::wstring(L"box ") + kServerName + L" | 由于网络问题，您已经与服务器断开连接，请重新连接"};
        if (c.bClosesRoom) Expected.push_back(L"close room 1");
        EXPECT_EQ(Expected, Got) << c.pszMode;
        EXPECT_EQ(c.bClosesRoom, m_pRoom->bClosed) << c.pszMode;
        if (!c.bClosesRoom) {
            // In service the page stays; a click on a chair offers to leave.
            g_Answers = {IDYES};
            m_pRoom->OnTableLeftClick(0, 1, false);
            EXPECT_EQ((std::vector<std::wstring>{std::wstring(L"box ") + kServerName +
                                                     L" | 与游戏服务器的连接已经中断，是否退出当前游戏房间？",
                                                 L"close room 1"}),
                      Boxes());
        }
        TearDown();
        SetUp();
    }
}

TEST_F(RoomPageLink, RefusalsAndBadConfigurations) {
    struct Case {
        const char* pszMode;
        const wchar_t* pszBox;
    } const kCases[] = {
        {"refuse", L"抱歉，该房间人数已满，请稍后再试！"},
        {"chairs_0", L"游戏房间资源加载失败，重新下载安装可能会解决问题，是否立即下载？"},
        {"chairs_101", L"游戏房间资源加载失败，重新下载安装可能会解决问题，是否立即下载？"},
    };
    for (const Case& c : kCases) {
        g_Answers = {IDNO};
        Enter(std::string("\"") + c.pszMode + "\"");
        ASSERT_TRUE(zqtest::PumpUntil([&] { return m_pRoom->bClosed; }, 15000)) << c.pszMode;
        std::vector<std::wstring> Got = Boxes();
        ASSERT_FALSE(Got.empty()) << c.pszMode;
        EXPECT_EQ(std::wstring(L"box ") + kServerName + L" | " + c.pszBox, Got[0]) << c.pszMode;
        EXPECT_TRUE(m_pRoom->bClosed) << c.pszMode;
        EXPECT_EQ(nullptr, m_pRoom->GetTableFrame().GetTableView(0)) << c.pszMode;
        TearDown();
        SetUp();
    }
}

// A program folder whose kind folder has TileClient's table pictures, for a
// kind whose program is the version-only stand-in of the tests' folder.
std::wstring MakeStandInFolder(const wchar_t* pszKindFolder = L"RoomGameStandIn") {
    std::wstring Folder = zqtest::ScratchDir(L"RoomEntry");
    std::wstring Kind = Folder + pszKindFolder + L"\\";
    CreateDirectoryW(Kind.c_str(), nullptr);
    std::wstring Art = zqtest::BinDir() + L"TileClient\\";
    WIN32_FIND_DATAW Find;
    HANDLE hFind = FindFirstFileW((Art + L"*").c_str(), &Find);
    if (hFind == INVALID_HANDLE_VALUE) return Folder;
    do {
        if ((Find.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            CopyFileW((Art + Find.cFileName).c_str(), (Kind + Find.cFileName).c_str(), FALSE);
    } while (FindNextFileW(hFind, &Find));
    FindClose(hFind);
    return Folder;
}

TEST_F(RoomPageLink, EnteredAndLeftThroughTheTabBar) {
    ASSERT_TRUE(m_Server.Start("{\"timeout\": 40, \"kinds\": [10]}", L"RoomEntry", "gameserver.py"));
    ASSERT_TRUE(g_GlobalUnits.SetProgramFolder(MakeStandInFolder().c_str()));
    CServerListData List;
    List.SetVersionInfoCheck(nullptr);
    List.InsertDefaultTitle();
    tagGameTypeInfo Type = {};
    Type.wTypeID = 1;
    List.InsertGameType(&Type, 1);
    tagGameKindInfo Kinds[2] = {};
    Kinds[0].wTypeID = Kinds[1].wTypeID = 1;
    Kinds[0].wKindID = 10;
    wcscpy(Kinds[0].szKindName, L"四人麻将");
    wcscpy(Kinds[0].szProcessName, L"RoomGameStandIn.exe");
    Kinds[1].wKindID = 11;
    wcscpy(Kinds[1].szKindName, L"没装的游戏");
    wcscpy(Kinds[1].szProcessName, L"NoSuchGame.exe");
    List.InsertGameKind(Kinds, 2);
    tagGameServerInfo Servers[2] = {};
    for (int i = 0; i < 2; i++) {
        Servers[i].wKindID = Kinds[i].wKindID;
        Servers[i].wServerID = 1;
        Servers[i].wServerType = GAME_GENRE_GOLD;
        Servers[i].wServerPort = m_Server.GetPort();
        wcscpy(Servers[i].szServerAddr, L"127.0.0.1");
        wcscpy(Servers[i].szServerName, kServerName);
    }
    List.InsertGameServer(Servers, 2);

    CLobbyViewItemFactory Factory;
    CViewItemFactory* pOldFactory = SetViewItemFactory(&Factory);
    AfxGetApp()->m_pMainWnd = &m_Frame;
    {
        CDlgControlBar Bar;
        ASSERT_TRUE(Bar.Create(IDD_CONTROL_BAR, &m_Frame));
        Bar.SetContentRect(0, 0, 1000, 700);
        TakeLog();
        // A kind without its program: the download question, no room.
        g_Answers = {IDNO};
        EXPECT_EQ(nullptr, Bar.CreateRoomViewItem(List.SearchGameServer(11, 1), 0));
        std::vector<std::wstring> Got = Boxes();
        ASSERT_EQ(1u, Got.size());
        EXPECT_NE(std::wstring::npos, Got[0].find(L"【没装的游戏】还没有安装，现在是否下载？")) << Got[0].c_str();
        // The installed kind: the factory's page logs on and takes the first place.
        CRoomPage* pRoom = Bar.CreateRoomViewItem(List.SearchGameServer(10, 1), 0);
        ASSERT_NE(nullptr, pRoom);
        EXPECT_EQ(pRoom, Bar.GetRoomEntering());
        CRoomViewItem* pPage = static_cast<CRoomViewItem*>(pRoom);
        EXPECT_EQ(static_cast<IRoomViewItem*>(pPage),
                  pPage->QueryInterface(IID_IRoomViewItem, VER_IRoomViewItem));
        EXPECT_EQ(nullptr, pPage->QueryInterface(IID_ISplitterSinkForTest, 0x01010100));
        ASSERT_TRUE(zqtest::PumpUntil([&] { return pPage->GetStatus() == RS_SERVICE; }, 15000));
        EXPECT_EQ(pRoom, Bar.GetRoomViewItem(0));
        EXPECT_EQ(nullptr, Bar.GetRoomEntering());
        EXPECT_EQ(60, pPage->GetTableFrame().GetTableCount());
        // The exit button: the tab bar closes the room.
        pPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ROOM_EXIT, BN_CLICKED), 0);
        EXPECT_TRUE(zqtest::PumpUntil([&] { return Bar.GetRoomViewItem(0) == nullptr; }, 5000));
        Bar.CloseAllRoomViewItem();
        zqtest::DrainMessages();
        Bar.DestroyWindow();
    }
    AfxGetApp()->m_pMainWnd = nullptr;
    SetViewItemFactory(pOldFactory);
    ASSERT_TRUE(g_GlobalUnits.SetProgramFolder(zqtest::BinDir().c_str()));
}

// The tab bar of the game list, recording the rooms it would open; the
// version check is the lobby's own.
class CEnteringTabBar : public CGameListTabBar {
public:
    CRoomPage* SearchRoomViewItem(WORD, WORD) override { return nullptr; }
    bool IsEnteringRoom() override { return false; }
    void CreateRoomViewItem(CListServer* pListServer, BYTE) override {
        Record(L"enter %d", (int)pListServer->m_GameServer.wKindID);
    }
};

// A match room is entered from its row only when the installed game is of
// the kind's version; another version asks for the update (answered no
// here) and the room is not entered.
TEST_F(RoomPageLink, GameOfAnotherVersionAsksForTheUpdate) {
    // The stand-ins lie in the tests' folder.
    ASSERT_TRUE(g_GlobalUnits.SetProgramFolder(zqtest::TestDir().c_str()));
    CServerListData List;
    List.SetVersionInfoCheck(nullptr);
    List.InsertDefaultTitle();
    tagGameTypeInfo Type = {};
    Type.wTypeID = 1;
    List.InsertGameType(&Type, 1);
    struct Case {
        WORD wKindID;
        const wchar_t* pszKindName;
        const wchar_t* pszProcess;
        std::vector<std::wstring> Expect;
    };
    const Case kCases[] = {
        {10, L"四人麻将", L"RoomGameStandIn.exe", {L"enter 10"}},
        {12, L"新版麻将", L"RoomGameStandInNewer.exe",
         {L"box 温馨提示 | 【新版麻将】已经更新了，您的版本不能继续使用，马上更新？"}},
    };
    for (const Case& c : kCases) {
        tagGameKindInfo Kind = {};
        Kind.wTypeID = 1;
        Kind.wKindID = c.wKindID;
        Kind.dwClientVersion = 0x01000000;  // 1.0.0.0
        wcscpy(Kind.szKindName, c.pszKindName);
        wcscpy(Kind.szProcessName, c.pszProcess);
        ASSERT_TRUE(List.InsertGameKind(&Kind, 1));
        tagGameServerInfo Server = {};
        Server.wKindID = c.wKindID;
        Server.wServerID = 1;
        Server.wServerType = GAME_GENRE_MATCH;
        wcscpy(Server.szServerName, kServerName);
        ASSERT_TRUE(List.InsertGameServer(&Server, 1));
    }
    CEnteringTabBar TabBar;
    CGameListTabBar* pOldTabBar = SetGameListTabBar(&TabBar);
    CGameItemView View;
    ASSERT_TRUE(View.CreateItemView(&m_Frame, 0, 0, 570, 443));
    View.SetServerList(&List);
    for (const Case& c : kCases) {
        View.ShowGameKind(List.SearchGameKind(c.wKindID));
        ASSERT_EQ(1, View.GetRowCount());
        TakeLog();
        g_Answers = {IDNO};
        View.GetRow(0)->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SERVER_ENTER, BN_CLICKED), 0);
        EXPECT_EQ(c.Expect, TakeLog()) << c.pszProcess;
    }
    View.DestroyWindow();
    SetGameListTabBar(pOldTabBar);
    ASSERT_TRUE(g_GlobalUnits.SetProgramFolder(zqtest::BinDir().c_str()));
}

// While the room's box is up: another window with the server name as its
// title appears, then the room is asked to close its boxes.
CRoomViewItem* g_pBoxRoom = nullptr;
HWND g_hForeign = nullptr;
void CALLBACK CloseBoxesLater(HWND, UINT, UINT_PTR uID, DWORD) {
    KillTimer(nullptr, uID);
    g_hForeign = CreateWindowExW(0, L"STATIC", kServerName, WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
    g_pBoxRoom->CloseMessageWindows();
}

TEST_F(RoomPageLink, ClosesOnlyItsOwnBox) {
    Enter("\"normal\"");
    ASSERT_TRUE(WaitFor(RS_SERVICE));
    SetLobbyInformationHook(nullptr);
    SetInformationAnswerHook(nullptr);
    g_pBoxRoom = m_pRoom.get();
    SetTimer(nullptr, 0, 300, CloseBoxesLater);
    DWORD dwStart = GetTickCount();
    m_pRoom->ShowMessage(L"旧的系统消息", 10, MB_ICONINFORMATION);
    DWORD dwShown = GetTickCount() - dwStart;
    SetLobbyInformationHook(AnswerBox);
    SetInformationAnswerHook(AnswerBox);
    // The box went long before its ten seconds; the other window stays.
    EXPECT_LT(dwShown, 5000u);
    EXPECT_TRUE(IsWindow(g_hForeign));
    DestroyWindow(g_hForeign);
}

// Seats against the local game server, with the kind's program the
// version-only stand-in (1.0.0.0) in the program folder.
class RoomSeatLink : public RoomPageLink {
protected:
    // Enters the TileClient room, the kind's version given, its program one
    // of the stand-ins beside the test program.
    void EnterWithVersion(DWORD dwClientVersion, const wchar_t* pszProgram = L"RoomGameStandIn.exe") {
        std::wstring Program = pszProgram;
        std::wstring Folder = MakeStandInFolder(Program.substr(0, Program.find(L'.')).c_str());
        std::wstring StandIn = zqtest::TestDir() + pszProgram;
        ASSERT_TRUE(CopyFileW(StandIn.c_str(), (Folder + pszProgram).c_str(), FALSE));
        ASSERT_TRUE(g_GlobalUnits.SetProgramFolder(Folder.c_str()));
        Enter("\"normal\"");
        CListKind* pKind = GetLobbyServerList().SearchGameKind(10);
        ASSERT_NE(nullptr, pKind);
        wcscpy(pKind->m_GameKind.szProcessName, pszProgram);
        pKind->m_GameKind.dwClientVersion = dwClientVersion;
        ASSERT_TRUE(WaitFor(RS_SERVICE));
        zqtest::Pump(200);
        m_pRoom->GetServerOption()->bPassword = false;
        m_pRoom->GetServerOption()->szPassword[0] = 0;
        TakeLog();
    }
    void TearDown() override {
        RoomPageLink::TearDown();
        if (CListKind* pKind = GetLobbyServerList().SearchGameKind(10)) {
            wcscpy(pKind->m_GameKind.szProcessName, L"TileClient.exe");
            pKind->m_GameKind.dwClientVersion = 0;
        }
        g_GlobalUnits.SetProgramFolder(zqtest::BinDir().c_str());
    }
    // A left click in the middle of a chair of the grid.
    void ClickChair(WORD wTable, WORD wChair) { roompage::ClickChair(m_pRoom->GetTableFrame(), wTable, wChair); }
    std::vector<std::string> SeatLines() {
        std::vector<std::string> v;
        for (const std::string& Line : m_Server.LogLines())
            if (Line.find(" sit ") != std::string::npos || Line.find(" lookon ") != std::string::npos)
                v.push_back(Line.substr(Line.find(" sit ") != std::string::npos ? Line.find(" sit ") + 1
                                                                                 : Line.find(" lookon ") + 1));
        return v;
    }
    bool Seated(WORD wTable, WORD wChair) {
        IUserItem* pMe = m_pRoom->GetMeUserItem();
        return zqtest::PumpUntil(
            [&] {
                const tagUserData* d = pMe->GetUserData();
                return d->wTableID == wTable && d->wChairID == wChair &&
                       m_pRoom->GetTableFrame().GetUserInfo(wTable, wChair) == pMe;
            },
            8000);
    }
};

TEST_F(RoomSeatLink, FreeChairClickSeatsMe) {
    EnterWithVersion(0x01000000);
    ASSERT_EQ(nullptr, m_pRoom->GetTableFrame().GetUserInfo(5, 1));
    ASSERT_TRUE(m_pRoom->CheckGameVersion());
    ClickChair(5, 1);
    EXPECT_EQ(5, m_pRoom->GetPendingTable());
    ASSERT_TRUE(Seated(5, 1));
    EXPECT_EQ(INVALID_TABLE, m_pRoom->GetPendingTable());
    EXPECT_EQ((std::vector<std::string>{"sit table=5 chair=1 password= -> ok"}), SeatLines());
    EXPECT_EQ(std::vector<std::wstring>(), Boxes());
    EXPECT_TRUE(m_Server.Errors().empty());
}

TEST_F(RoomSeatLink, LockedTableAsksForThePassword) {
    EnterWithVersion(0x01000000);
    ASSERT_TRUE(m_pRoom->IsTableLocked(4));
    WORD wFree = INVALID_CHAIR;
    ASSERT_GT(m_pRoom->GetNullChairCount(4, wFree), 0);
    // No password of mine: the question, and nothing is sent.
    g_Answers = {IDNO};
    ClickChair(4, wFree);
    EXPECT_EQ((std::vector<std::wstring>{std::wstring(L"box ") + kServerName +
                                         L" | 此游戏桌设置了桌子密码，您是否要设置密码？"}),
              Boxes());
    zqtest::Pump(300);
    EXPECT_TRUE(SeatLines().empty());
    // With the table password set the request carries it.
    m_pRoom->GetServerOption()->bPassword = true;
    wcscpy(m_pRoom->GetServerOption()->szPassword, L"888");
    ClickChair(4, wFree);
    ASSERT_TRUE(Seated(4, wFree));
    EXPECT_EQ((std::vector<std::string>{"sit table=4 chair=" + std::to_string(wFree) + " password=888 -> ok"}),
              SeatLines());
}

TEST_F(RoomSeatLink, OutdatedGameOffersTheUpdate) {
    // The kind names minor version 2; the program is 1.0.0.0.
    EnterWithVersion(0x01020000);
    g_Answers = {IDNO};
    ClickChair(5, 1);
    std::vector<std::wstring> Got = Boxes();
    ASSERT_EQ(1u, Got.size());
    EXPECT_NE(std::wstring::npos, Got[0].find(L"【四人麻将】已经更新了，您的版本不能继续使用，马上更新？"))
        << Got[0].c_str();
    zqtest::Pump(300);
    EXPECT_TRUE(SeatLines().empty());
    EXPECT_EQ(INVALID_TABLE, m_pRoom->GetPendingTable());
    EXPECT_EQ(nullptr, m_pRoom->GetTableFrame().GetUserInfo(5, 1));
}

TEST_F(RoomSeatLink, SingleTableViewSeatsMe) {
    EnterWithVersion(0x01000000);
    CTableFrame& Frame = m_pRoom->GetTableFrame();
    CSingleTableView View;
    EXPECT_FALSE(View.UpdateView());
    CTableResource& Res = *Frame.GetTableResource();
    ASSERT_TRUE(View.CreateView(&m_Frame, CRect(0, 0, Res.m_wTableWidth + 40, Res.m_wTableHeight + 30), 100));
    View.SetTableFrameView(&Frame);
    View.SetTableFrameSink(static_cast<IRoomViewItem*>(m_pRoom.get()));
    EXPECT_EQ(INVALID_TABLE, View.GetTableID());
    EXPECT_FALSE(Frame.AttachSingleTableView(60, &View));
    ASSERT_TRUE(Frame.AttachSingleTableView(6, &View));
    EXPECT_EQ(6, View.GetTableID());
    EXPECT_TRUE(View.UpdateView());
    // A click in the middle of chair 2 of the enlarged table.
    const RECT& rc = Res.m_rcChair[GetChairsToDraw(0, Frame.GetChairCount()) - 1][2];
    LPARAM lPoint = MAKELPARAM(20 + (rc.left + rc.right) / 2, 15 + (rc.top + rc.bottom) / 2);
    View.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
    View.SendMessage(WM_LBUTTONUP, 0, lPoint);
    ASSERT_TRUE(Seated(6, 2));
    EXPECT_EQ((std::vector<std::string>{"sit table=6 chair=2 password= -> ok"}), SeatLines());
    // The page covers the window: out of the way for the picture.
    m_pRoom->ShowWindow(SW_HIDE);
    View.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    zqtest::Pump(200);
    EXPECT_FALSE(zqtest::SaveClientShot(View.GetSafeHwnd(), L"SingleTableView").empty());
    m_pRoom->ShowWindow(SW_SHOW);
    // Detached, it shows no table and clicks go nowhere.
    EXPECT_TRUE(Frame.DetachSingleTableView(&View));
    EXPECT_EQ(INVALID_TABLE, View.GetTableID());
    EXPECT_FALSE(Frame.DetachSingleTableView(&View));
    View.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
    View.SendMessage(WM_LBUTTONUP, 0, lPoint);
    zqtest::Pump(300);
    EXPECT_EQ(1u, SeatLines().size());
    // Destroyed while attached, it leaves the frame.
    ASSERT_TRUE(Frame.AttachSingleTableView(7, &View));
    View.DestroyWindow();
    EXPECT_EQ(INVALID_TABLE, View.GetTableID());
}

// The page starts the kind's program when I sit, answers its channel on
// the page window with the set-up, relays the game's messages to the game
// server, and closing the room makes the game quit.
TEST_F(RoomSeatLink, SeatStartsTheGameAndClosingTheRoomEndsIt) {
    std::wstring Log = zqtest::ScratchDir(L"RoomPageProbe") + L"probe.txt";
    SetEnvironmentVariableW(L"LINKPROBE_LOG", Log.c_str());
    SetEnvironmentVariableW(L"LINKPROBE_MODE", L"");
    EnterWithVersion(0x01000000, L"LinkProbe.exe");
    auto ProbeLines = [&] {
        std::vector<std::string> v;
        FILE* pFile = _wfopen(Log.c_str(), L"rb");
        if (pFile == nullptr) return v;
        static char sz[16 + 2 * IPC_PACKET_MAX];
        // Each line up to its end, a received message as its main and sub.
        while (fgets(sz, sizeof(sz), pFile)) {
            std::string Line(sz, strcspn(sz, "\r\n"));
            if (Line.compare(0, 5, "recv ") == 0) Line = Line.substr(0, Line.find(' ', Line.find(' ', 5) + 1));
            v.push_back(Line);
        }
        fclose(pFile);
        return v;
    };
    auto Has = [&](const std::string& Line) {
        std::vector<std::string> v = ProbeLines();
        return std::find(v.begin(), v.end(), Line) != v.end();
    };
    ClickChair(5, 1);
    ASSERT_TRUE(Seated(5, 1));
    ASSERT_TRUE(zqtest::PumpUntil([&] { return Has("recv 4 1"); }, 15000));
    CRoomGameLink& Link = m_pRoom->GetGameLink();
    ASSERT_NE(nullptr, Link.GetGameWindow());
    HANDLE hProcess = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), Link.GetProcessInformation().hProcess, GetCurrentProcess(),
                                &hProcess, 0, FALSE, DUPLICATE_SAME_ACCESS));
    // The set-up in order: the configuration, me and my property block,
    // whoever else sits at table 5, set-up done.
    std::vector<std::string> Got;
    for (const std::string& Line : ProbeLines())
        if (Line.compare(0, 5, "recv ") == 0) Got.push_back(Line);
    ASSERT_GE(Got.size(), 4u);
    EXPECT_EQ("recv 2 1", Got[0]);
    EXPECT_EQ("recv 3 1", Got[1]);
    EXPECT_EQ("recv 1 2", Got[2]);
    EXPECT_EQ("recv 4 1", Got.back());
    // The game's messages on set-up done reached the game server.
    EXPECT_TRUE(zqtest::PumpUntil(
        [&] {
            std::string Text = m_Server.LogText();
            return Text.find("game main=101 sub=101 size=1") != std::string::npos &&
                   Text.find("game main=100 sub=7 size=0") != std::string::npos;
        },
        10000));
    // Closing the room: the quit message, and the game has ended.
    m_pRoom->CloseRoomViewItem();
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hProcess, 10000));
    CloseHandle(hProcess);
    std::vector<std::string> v = ProbeLines();
    ASSERT_GE(v.size(), 2u);
    EXPECT_EQ("recv 4 2", v[v.size() - 2]);
    EXPECT_EQ("exit", v.back());
}

}  // namespace
