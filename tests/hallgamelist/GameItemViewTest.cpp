// The plaza's game list: the rows of a kind and its child kinds, their order,
// places, counts and buttons, entering and signing up through a recording tab
// bar, the flash count of "ButtonInfo.ini", web kinds and scrolling.
#include "hall/plaza/GameItemView.h"
#include "hall/frame/GlobalUnits.h"
#include "components/courier/HintMsgBox.h"
#include "controls/SkinResourceManager.h"
#include "support/FakeControl.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Log shared by the doubles and the answer box, which append to it in call order. Tests compare
// the whole vector, so a missing, extra or reordered call fails them. SetUp empties it, and tests
// that loop over cases empty it again before each one.
std::vector<std::wstring> g_Calls;
void Call(const std::wstring& s) { g_Calls.push_back(s); }
std::wstring Num(long n) { return std::to_wstring(n); }

// An open room as the tab bar hands it out.
class CRoomDouble : public CRoomPage {
public:
    // The two ids are the key that CTabBarDouble::SearchRoomViewItem compares; the room does
    // nothing by itself.
    CRoomDouble(WORD wKindID, WORD wServerID) : KindID(wKindID), ServerID(wServerID) {}
    IRoomViewItem* GetRoomViewItem() override { return nullptr; }
    bool CreatePage(CWnd*) override { return true; }
    bool InitRoomViewItem(CListServer*) override { return true; }
    bool ConnectGameServer() override { return true; }
    void SetQuickJoin(BYTE) override {}
    bool QueryExitRoom() override { return CanClose; }
    bool IsMatchSigned() override { return Signed; }
    void UpdateUserRule() override {}
    tagKindOption* GetKindOption() override { return nullptr; }
    tagServerOption* GetServerOption() override { return nullptr; }
    WORD KindID, ServerID;
    // Answer of QueryExitRoom. With false the room refuses to be left, and a press of the join
    // button on its row must then log nothing.
    bool CanClose = true;
    bool Signed = false;
    // Reaches the list through CTabBarDouble::GetRoomUserCount and stands in for the count of the
    // server record while the room is open.
    WORD UserCount = 0;
};

// Records what the list asks of its tab bar. Rooms holds plain pointers to locals of the test
// body, so it owns nothing, and SetUp clears it before the next test. The casts to CRoomDouble
// hold because Rooms takes no other type.
class CTabBarDouble : public CGameListTabBar {
public:
    // Both ids have to match. Null tells the list that the server has no open room, which decides
    // between creating a room and working on an open one.
    CRoomPage* SearchRoomViewItem(WORD wKindID, WORD wServerID) override {
        for (CRoomDouble* pRoom : Rooms)
            if (pRoom->KindID == wKindID && pRoom->ServerID == wServerID) return pRoom;
        return nullptr;
    }
    bool IsEnteringRoom() override { return Entering; }
    // Only logs and adds nothing to Rooms. A server that was "entered" by one case therefore still
    // counts as not open in the next, which keeps the cases of a table independent.
    void CreateRoomViewItem(CListServer* pServer, BYTE cbQuick) override {
        Call(L"Create " + Num(pServer->m_GameServer.wServerID) + L" quick " + Num(cbQuick));
    }
    // Leaves the room in Rooms after logging, so a later case still finds it open.
    void CloseRoomViewItem(CRoomPage* pRoom, bool bPrevious) override {
        Call(L"Close " + Num(static_cast<CRoomDouble*>(pRoom)->ServerID));
    }
    void ActiveRoomViewItem(CRoomPage* pRoom) override {
        Call(L"Active " + Num(static_cast<CRoomDouble*>(pRoom)->ServerID));
    }
    WORD GetRoomUserCount(CRoomPage* pRoom, WORD) override { return static_cast<CRoomDouble*>(pRoom)->UserCount; }
    void WithdrawMatch(CRoomPage* pRoom) override { Call(L"Withdraw " + Num(static_cast<CRoomDouble*>(pRoom)->ServerID)); }
    // Lets every version pass, so tests with this bar never meet the update question. The version
    // test takes the bar away to reach the real check.
    bool CheckGameVersion(CListServer*) override { return true; }
    std::vector<CRoomDouble*> Rooms;
    bool Entering = false;
};
CTabBarDouble g_TabBar;

class CFactoryDouble : public CViewItemFactory {
public:
    CPlazaPage* CreatePlazaPage() override { return nullptr; }
    CRoomPage* CreateRoomPage() override { return nullptr; }
    void DeleteRoomPage(CRoomPage*) override {}
    // Reports that there are no records and leaves both output pointers untouched.
    bool GetServerRecords(CListServer*, const tagGameKindInfo**, const tagGameServerInfo**) override { return false; }
    bool IsGameDownloading(WORD) override { return Downloading; }
    // Logs the kind name, kind id and server id, as in "Download 游戏70 70 1". The flag is not
    // logged, so tests can't tell its values apart.
    void DownloadGame(const wchar_t* pszKind, WORD wKindID, WORD wServerID, int nFlag) override {
        Call(std::wstring(L"Download ") + pszKind + L" " + Num(wKindID) + L" " + Num(wServerID));
    }
    bool Downloading = false;
};
CFactoryDouble g_Factory;

class CServicesDouble : public CLobbyServices {
public:
    void OpenAddress(const wchar_t* pszAddress) override { Call(std::wstring(L"Open ") + pszAddress); }
};
CServicesDouble g_Services;

// Button that AnswerBox reports as pressed. SetUp does not reset it, so a test whose result
// depends on the answer sets it before each command.
int g_nAnswer = IDNO;
// Takes the place of the message box, so that a question is logged as "Ask" plus its text and
// answered at once instead of waiting for a user. The timeout, the flags and the caption are
// ignored.
int AnswerBox(const wchar_t* pszText, UINT, UINT, const wchar_t*) {
    Call(std::wstring(L"Ask ") + pszText);
    return g_nAnswer;
}

// Builds a server record from zeroed memory, so fields not set here, dwServerFlags among them, are
// 0. With the default wType of 0 the list treats the server as a normal row; GAME_GENRE_MATCH
// makes it a match row.
tagGameServerInfo ServerRecord(WORD wKindID, WORD wServerID, WORD wSort, WORD wType = 0, WORD wOnline = 10) {
    tagGameServerInfo Server = {};
    Server.wKindID = wKindID;
    Server.wServerID = wServerID;
    Server.wSortID = wSort;
    Server.wServerType = wType;
    Server.wOnLineCount = wOnline;
    Server.wFullCount = 300;
    Server.wMatchPlayers = 6;
    // The 16 counts the terminator too. Two characters and at most five digits of a WORD take 8
    // places, so the name fits.
    swprintf(Server.szServerName, 16, L"房间%d", (int)wServerID);
    lstrcpyW(Server.szMatchText, L"冠军赛");
    return Server;
}

class GameList : public ::testing::Test {
protected:
    // Runs once for each fixture that uses it, so a second time through GameListWebKind. The
    // program folder is set before the resources are loaded, and the resource module before its
    // table is filled through m_pInterface. The doubles installed at the end are globals, so they
    // outlive every test.
    static void SetUpTestSuite() {
        // MFC allows one application object in a module. The local static is built on the first
        // call and kept, so running this function again does not make a second one.
        static CWinApp s_App(L"GameListTest");
        AfxWinInit(GetModuleHandleW(nullptr), nullptr, (LPTSTR)L"", SW_SHOW);
        std::wstring Folder = zqtest::ScratchDir(L"GameList");
        CreateDirectoryW((Folder + L"LobbyConfig").c_str(), nullptr);
        ASSERT_TRUE(g_GlobalUnits.SetProgramFolder(Folder.c_str()));
        ASSERT_TRUE(g_GlobalUnits.m_HallResourceModule.LoadComponent());
        g_GlobalUnits.m_HallResourceModule.m_pInterface->FillResourceTable(&g_GlobalUnits.m_HallResourceTable);
        CSkinResourceManager::LoadSkinResource();
        SetGameListTabBar(&g_TabBar);
        SetViewItemFactory(&g_Factory);
        SetLobbyServices(&g_Services);
        SetInformationAnswerHook(AnswerBox);
    }

    // Resets what tests share, then builds a fresh window, list and view. The game type with id 1
    // goes in before any kind, because AddKind files its kinds under that type.
    void SetUp() override {
        g_Calls.clear();
        g_TabBar.Rooms.clear();
        g_TabBar.Entering = false;
        g_Factory.Downloading = false;
        // A flash count left by an earlier test would make buttons flash here, so each test starts
        // without the file.
        DeleteFileW(FlashFile().c_str());
        // The host has to be visible, since IsWindowVisible on a row is true only if its parents
        // are visible too. At 750 by 520 it has room for the view, which ends at x 167 + 570 = 737
        // and y 77 + 443 = 520.
        ASSERT_TRUE(m_Host.CreateEx(0, nullptr, L"广场", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 750, 520,
                                    nullptr, nullptr));
        tagGameTypeInfo Type = {};
        Type.wTypeID = 1;
        m_List.InsertDefaultTitle();
        ASSERT_TRUE(m_List.InsertGameType(&Type, 1));
        ASSERT_TRUE(m_View.CreateItemView(&m_Host, 167, 77, 570, 443));
        m_View.SetServerList(&m_List);
    }

    // The view goes before its parent window. Messages still queued are drained last, so that they
    // don't run during the next test.
    void TearDown() override {
        m_View.DestroyWindow();
        m_Host.DestroyWindow();
        zqtest::DrainMessages();
    }

    static std::wstring FlashFile() { return std::wstring(g_GlobalUnits.GetConfigDirectory()) + L"ButtonInfo.ini"; }

    // Inserts a kind and hands back the entry found in the list, so writing through the pointer
    // changes the kind the view shows. A parent of 0 makes a top kind. The checks are EXPECT
    // because gtest's ASSERT can't be used in a function that returns a value.
    CListKind* AddKind(WORD wKindID, WORD wParent, const wchar_t* pszProcess = L"GameX.exe") {
        tagGameKindInfo Kind = {};
        Kind.wTypeID = 1;
        Kind.wKindID = wKindID;
        Kind.wParentKindID = wParent;
        swprintf(Kind.szKindName, 32, L"游戏%d", (int)wKindID);
        // Cuts the text after 31 characters. The web kind tests pass their addresses through this
        // field and expect them back whole, so those must stay within that length.
        lstrcpynW(Kind.szProcessName, pszProcess, 32);
        EXPECT_TRUE(m_List.InsertGameKind(&Kind, 1));
        CListKind* pKind = m_List.SearchGameKind(wKindID);
        EXPECT_NE(nullptr, pKind);
        return pKind;
    }
    void AddServer(const tagGameServerInfo& Server) { EXPECT_TRUE(m_List.InsertGameServer(&Server, 1)); }

    // Gives the server ids from top to bottom of the row list, as text, so that a failing
    // comparison prints readable values.
    std::vector<std::wstring> RowOrder() {
        std::vector<std::wstring> Order;
        for (int i = 0; i < m_View.GetRowCount(); i++)
            Order.push_back(Num(m_View.GetRow(i)->GetListServer()->m_GameServer.wServerID));
        return Order;
    }
    // Top left corner of a row in the view's client coordinates. It is measured from the window,
    // so it follows scrolling and becomes negative once the row has moved above the view.
    CPoint RowPos(int nIndex) {
        CRect rc;
        m_View.GetRow(nIndex)->GetWindowRect(&rc);
        m_View.ScreenToClient(&rc);
        return rc.TopLeft();
    }
    // Finds a row by server id and gives null if no shown row has it. Tests that show a kind again
    // look the row up anew, because rows are put back and reused.
    CGameServerItem* Row(WORD wServerID) {
        for (int i = 0; i < m_View.GetRowCount(); i++)
            if (m_View.GetRow(i)->GetListServer()->m_GameServer.wServerID == wServerID) return m_View.GetRow(i);
        return nullptr;
    }

    CWnd m_Host;
    // Declared before m_View, which was given its address. Members are destroyed in reverse order,
    // so the list outlives the view that points to it.
    CServerListData m_List;
    CGameItemView m_View;
};

// Reads the button's flash period for the tests. A derived class may reach a protected member only
// through its own type, hence the cast. A period of 0 means the button is not flashing.
struct FlashPeek : CSkinButton {
    static WORD Period(CSkinButton& Button) { return static_cast<FlashPeek&>(Button).m_wFlashPeriod; }
};

TEST_F(GameList, RowsOfTheKindAndItsChildKindsSortedAndPlaced) {
    CListKind* pKind = AddKind(10, 0);
    AddKind(11, 10);
    AddKind(12, 0);
    // Keys 5, 9, 9, 1 among the normal rows; the child kind brings one more
    // normal and two match servers; kind 12 is not shown.
    AddServer(ServerRecord(10, 1, 5));
    AddServer(ServerRecord(10, 2, 9));
    AddServer(ServerRecord(10, 3, 9));
    AddServer(ServerRecord(10, 4, 1));
    AddServer(ServerRecord(11, 5, 7, GAME_GENRE_MATCH));
    AddServer(ServerRecord(11, 6, 3));
    AddServer(ServerRecord(11, 7, 8, GAME_GENRE_MATCH));
    AddServer(ServerRecord(12, 8, 50));
    m_View.ShowGameKind(pKind);

    // One order covers both sorts of row: key descending, and the smaller server id first on equal
    // keys. The keys along the expected list are 9, 9, 8, 7, 5, 3, 1. Servers 7 and 5 are match
    // rows and stand among the normal ones here; only their places on screen separate them.
    EXPECT_EQ((std::vector<std::wstring>{L"2", L"3", L"7", L"5", L"1", L"6", L"4"}), RowOrder());
    int nRow = 0;
    {
        CRect rc;
        m_View.GetRow(0)->GetClientRect(&rc);
        // The height is measured, so the places checked below follow the row's real size.
        nRow = rc.Height();
    }
    ASSERT_GT(nRow, 0);
    int nNormalHead = m_View.m_ImageNormalHead.GetHeight();
    int nMatchHead = m_View.m_ImageMatchHead.GetHeight();
    // Five normal rows (servers 2, 3, 1, 6, 4), each with a gap of 3, stand under the normal
    // header; the match header follows 19 below them.
    int nMatchHeadPos = (nRow + 3) * 5 + nNormalHead + 19;
    EXPECT_EQ(nMatchHeadPos, m_View.GetMatchHeadPos());
    int nNormal = 0, nMatch = 0;
    for (int i = 0; i < m_View.GetRowCount(); i++) {
        bool bMatch = m_View.GetRow(i)->IsMatchServer();
        // Each sort of row has its own counter, read before it is raised. Index 4 of the list is
        // server 1, the third normal row, so its y is 12 + header + 2 * (row height + 3). Index 2
        // is server 7, the first match row, and sits 12 below the match header.
        int y = bMatch ? nMatch++ * (nRow + 3) + nMatchHead + nMatchHeadPos + 12 : 12 + nNormalHead + nNormal++ * (nRow + 3);
        EXPECT_EQ(CPoint(10, y), RowPos(i)) << "row " << i;
        EXPECT_TRUE(m_View.GetRow(i)->IsWindowVisible());
        EXPECT_EQ(GAME_SERVER_TEXT_COLOR, m_View.GetRow(i)->m_crText);
    }
    // The height for scrolling counts the two match rows at a fixed 36 each plus 7, not at the
    // measured row height.
    EXPECT_EQ(nMatchHead + nMatchHeadPos + 12 + 2 * 36 + 7, m_View.GetContentHeight());

    // Paints at once, so the picture saved next shows finished rows.
    RedrawWindow(m_Host.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    zqtest::SaveClientShot(m_Host.m_hWnd, L"GameList_Plaza");
}

// Without normal rows there is no normal header to leave room for, so the match header starts at 0
// and its first row 12 below it.
TEST_F(GameList, OnlyMatchRowsStartAtTheTop) {
    CListKind* pKind = AddKind(20, 0);
    AddServer(ServerRecord(20, 1, 1, GAME_GENRE_MATCH));
    AddServer(ServerRecord(20, 2, 2, GAME_GENRE_MATCH));
    m_View.ShowGameKind(pKind);
    EXPECT_EQ(0, m_View.GetMatchHeadPos());
    EXPECT_EQ(CPoint(10, m_View.m_ImageMatchHead.GetHeight() + 12), RowPos(0));
}

TEST_F(GameList, MoreServersThanTheOldKeyTableHeld) {
    CListKind* pKind = AddKind(30, 0);
    AddKind(31, 30);
    // The remainders give many equal keys, also across the parent and the child kind: servers 4
    // and 154 both have key 4. The order of ids on ties is thereby tested as well.
    for (WORD i = 1; i <= 150; i++) AddServer(ServerRecord(30, i, (WORD)(i % 7)));
    for (WORD i = 151; i <= 200; i++) AddServer(ServerRecord(31, i, (WORD)(i % 5)));
    m_View.ShowGameKind(pKind);
    ASSERT_EQ(200, m_View.GetRowCount());
    for (int i = 1; i < m_View.GetRowCount(); i++) {
        const tagGameServerInfo& a = m_View.GetRow(i - 1)->GetListServer()->m_GameServer;
        const tagGameServerInfo& b = m_View.GetRow(i)->GetListServer()->m_GameServer;
        // Strict comparison of each neighbouring pair is enough to prove the whole order, and it
        // also fails if a server appears twice.
        ASSERT_TRUE(a.wSortID > b.wSortID || (a.wSortID == b.wSortID && a.wServerID < b.wServerID)) << i;
    }
    // Shown again: the rows come back from the free rows.
    m_View.ShowGameKind(pKind);
    EXPECT_EQ(200, m_View.GetRowCount());
    // An empty free list next to 200 rows shows that the rows put away by the second call were all
    // taken back.
    EXPECT_EQ(0, m_View.m_FreeItems.GetCount());
}

// With flag 0x80000 the expected numbers are the count plus a third of it, rounded down and cut to
// 16 bits: 30 + 10 = 40, 2 + 0 = 2, and 65535 + 21845 = 87380, less 65536, is 21844. Flag 0x1000
// changes nothing.
TEST_F(GameList, ShownOnlineCounts) {
    struct {
        DWORD dwFlags;
        WORD wOnline;
        WORD wShown;
    } const kCases[] = {
        {0, 30, 30}, {0x80000, 30, 40}, {0x80000, 65535, 21844}, {0x80000, 2, 2}, {0x1000, 30, 30},
    };
    for (const auto& Case : kCases)
        EXPECT_EQ(Case.wShown, GetShownOnlineCount(Case.dwFlags, Case.wOnline)) << Case.dwFlags << " " << Case.wOnline;

    CListKind* pKind = AddKind(40, 0);
    tagGameServerInfo Server = ServerRecord(40, 1, 1, 0, 30);
    Server.dwServerFlags = 0x80000;
    AddServer(Server);
    AddServer(ServerRecord(40, 2, 1, 0, 30));
    // Server 2 reports 30 users in its record, but its open room counts 12, and the row has to
    // prefer the room.
    CRoomDouble Room(40, 2);
    Room.UserCount = 12;
    g_TabBar.Rooms.push_back(&Room);
    m_View.ShowGameKind(pKind);
    EXPECT_EQ(40, Row(1)->GetShownCount());
    EXPECT_EQ(12, Row(2)->GetShownCount());  // the open room's own count
}

TEST_F(GameList, ButtonsOfNormalAndMatchRows) {
    CListKind* pKind = AddKind(50, 0);
    AddServer(ServerRecord(50, 1, 2));
    AddServer(ServerRecord(50, 2, 1, GAME_GENRE_MATCH));
    m_View.ShowGameKind(pKind);
    // Match rows place their buttons further left than normal rows, which leaves space for the fee
    // column.
    struct {
        WORD wServerID;
        int xEnter, xJoin;
    } const kCases[] = {{1, 377, 459}, {2, 348, 402}};
    for (const auto& Case : kCases) {
        CGameServerItem* pRow = Row(Case.wServerID);
        ASSERT_NE(nullptr, pRow);
        CRect rcRow, rcEnter, rcJoin;
        pRow->GetClientRect(&rcRow);
        pRow->m_btEnter.GetWindowRect(&rcEnter);
        pRow->ScreenToClient(&rcEnter);
        pRow->m_btEnterJoin.GetWindowRect(&rcJoin);
        pRow->ScreenToClient(&rcJoin);
        EXPECT_EQ(Case.xEnter, rcEnter.left);
        EXPECT_EQ(Case.xJoin, rcJoin.left);
        // Centred with whole number division: a button 25 high in a row 36 high would stand at y
        // 5.
        EXPECT_EQ((rcRow.Height() - rcJoin.Height()) / 2, rcJoin.top);
        EXPECT_GT(rcJoin.Width(), 0);
        // The pictures fit the places: both buttons inside their row, side by
        // side; the row (with the match fee's column from x 479) left of the
        // list's scroll bar.
        CRect rcBoth;
        // The intersection with the row equals the button only if the button lies wholly inside. A
        // button that sticks out gives a smaller rectangle, and one fully outside gives an empty
        // one, so both fail the comparison.
        EXPECT_EQ(rcEnter, rcBoth.IntersectRect(&rcEnter, &rcRow) ? rcBoth : CRect()) << Case.wServerID;
        EXPECT_EQ(rcJoin, rcBoth.IntersectRect(&rcJoin, &rcRow) ? rcBoth : CRect()) << Case.wServerID;
        EXPECT_LE(rcEnter.right, rcJoin.left) << Case.wServerID;
        EXPECT_GE(rcRow.Width(), 479 + 48);
        CRect rcPlaced;
        pRow->GetWindowRect(&rcPlaced);
        m_View.ScreenToClient(&rcPlaced);
        // The row's right edge is taken in view coordinates, because the limit is the left edge of
        // the skin scroll bar in the 570 wide list.
        EXPECT_LE(rcPlaced.right, 570 - m_View.m_nBarWidth) << Case.wServerID;
    }
}

TEST_F(GameList, EnteringNormalRowsThroughTheTabBar) {
    CListKind* pKind = AddKind(60, 0);
    AddServer(ServerRecord(60, 1, 3));
    AddServer(ServerRecord(60, 2, 2));
    AddServer(ServerRecord(60, 3, 1));
    CRoomDouble Room2(60, 2), Room3(60, 3);
    Room3.CanClose = false;
    // The rooms are in place before ShowGameKind, since the rows are expected to know right after
    // it whether they are entered.
    g_TabBar.Rooms = {&Room2, &Room3};
    m_View.ShowGameKind(pKind);
    EXPECT_FALSE(Row(1)->m_bEntered);
    EXPECT_TRUE(Row(2)->m_bEntered);

    // The join button toggles: it creates a room with quick join for a closed server and closes an
    // open one if the room agrees. The enter button creates without quick join. lParam 1 forces an
    // enter on an open room, a busy tab bar blocks everything, and the unknown command 102 is
    // ignored.
    struct {
        WORD wServerID;
        UINT uCommand;
        LPARAM lParam;
        bool bEntering;
        std::vector<std::wstring> Calls;
    } const kCases[] = {
        {1, IDC_SERVER_ENTER_JOIN, 0, false, {L"Create 1 quick 1"}},
        {1, IDC_SERVER_ENTER, 0, false, {L"Create 1 quick 0"}},
        {2, IDC_SERVER_ENTER_JOIN, 0, false, {L"Close 2"}},          // leaves the room that agrees
        {3, IDC_SERVER_ENTER_JOIN, 0, false, {}},                     // the room refuses
        {2, IDC_SERVER_ENTER, 1, false, {L"Create 2 quick 0"}},      // forced enter on an open room
        {1, IDC_SERVER_ENTER_JOIN, 0, true, {}},                      // the tab bar is entering
        {1, 102, 0, false, {}},
    };
    for (const auto& Case : kCases) {
        g_Calls.clear();
        g_TabBar.Entering = Case.bEntering;
        Row(Case.wServerID)->OnCommand(Case.uCommand, Case.lParam);
        EXPECT_EQ(Case.Calls, g_Calls) << Case.wServerID << " " << Case.uCommand;
    }
    // The case before last left this matter open only by its table value; cleared so that the
    // presses below don't depend on the table's last row.
    g_TabBar.Entering = false;
    // Row 1 was last accepted through the enter button, which lowered the mark that the join
    // button had raised. The join press during entering was refused and must not have raised it
    // again.
    EXPECT_TRUE(Row(1)->m_bQuickJoin == false);
    EXPECT_TRUE(m_View.GetQuickJoin(60, 2) == false);
    Row(1)->OnCommand(IDC_SERVER_ENTER_JOIN, 0);
    EXPECT_TRUE(m_View.GetQuickJoin(60, 1));
    // No row has server 99, so the answer is false rather than a failure.
    EXPECT_FALSE(m_View.GetQuickJoin(60, 99));

    // A click on the body enters without quick join, also on an open room; the
    // rule link opens the kind's rules.
    g_Calls.clear();
    CGameServerItem* pRow = Row(2);
    // The x position decides: 20 is on the body of the row, 300 on the rule link.
    pRow->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 5));
    pRow->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(300, 5));
    ASSERT_EQ(2u, g_Calls.size());
    EXPECT_EQ(L"Create 2 quick 0", g_Calls[0]);
    // Only the start of the entry is checked, so the address of the rules page may change without
    // breaking the test.
    EXPECT_EQ(0u, g_Calls[1].find(L"Open "));

    // The state can be set from outside as well: row 1 becomes entered although the tab bar holds
    // no room for it.
    m_View.SetServerItemState(60, 1, true, false);
    EXPECT_TRUE(Row(1)->m_bEntered);
}

TEST_F(GameList, SigningUpForMatchRows) {
    // No program of this name is put into the scratch folder, so the kind counts as not installed.
    CListKind* pKind = AddKind(70, 0, L"NotThere.exe");
    AddServer(ServerRecord(70, 1, 3, GAME_GENRE_MATCH));
    AddServer(ServerRecord(70, 2, 2, GAME_GENRE_MATCH));
    CRoomDouble Room2(70, 2);
    Room2.Signed = true;
    g_TabBar.Rooms = {&Room2};
    m_View.ShowGameKind(pKind);
    EXPECT_TRUE(Row(2)->m_bSigned);

    // Server 1 has no room: the missing program leads to the question, and only a yes starts the
    // download, while one already running suppresses even the question. Server 2 has a signed
    // room, so the program is not asked about; the join button activates the room first and
    // withdraws after that.
    struct {
        WORD wServerID;
        UINT uCommand;
        int nAnswer;
        bool bDownloading;
        std::vector<std::wstring> Calls;
    } const kCases[] = {
        {1, IDC_SERVER_ENTER_JOIN, IDYES, false, {L"Ask 【游戏70】还没有安装，现在是否下载？", L"Download 游戏70 70 1"}},
        {1, IDC_SERVER_ENTER_JOIN, IDNO, false, {L"Ask 【游戏70】还没有安装，现在是否下载？"}},
        {1, IDC_SERVER_ENTER, IDYES, true, {}},                      // already being downloaded
        {2, IDC_SERVER_ENTER, IDYES, false, {L"Active 2"}},          // open room: activated
        {2, IDC_SERVER_ENTER_JOIN, IDYES, false, {L"Active 2", L"Withdraw 2"}},
    };
    for (const auto& Case : kCases) {
        g_Calls.clear();
        g_nAnswer = Case.nAnswer;
        g_Factory.Downloading = Case.bDownloading;
        Row(Case.wServerID)->OnCommand(Case.uCommand, 0);
        EXPECT_EQ(Case.Calls, g_Calls) << Case.wServerID << " " << Case.uCommand;
    }
}

TEST_F(GameList, FlashCountLoweredOnEveryStop) {
    CListKind* pKind = AddKind(80, 0);
    AddServer(ServerRecord(80, 5, 1));
    // The section name is made of the kind id and the server id, so the count belongs to a single
    // row.
    WritePrivateProfileStringW(L"BT_KINDID80_SERVERID5", L"FlashCount", L"2", FlashFile().c_str());
    std::vector<std::wstring> Seen;
    // Each round records the period and the stored count before pressing the button, and the press
    // then lowers the count. 2 becomes 1 and 1 becomes 0 while the button flashes at 500; the
    // third round finds 0 and no flashing.
    for (int nRound = 0; nRound < 3; nRound++) {
        m_View.ShowGameKind(pKind);
        CGameServerItem* pRow = Row(5);
        wchar_t szCount[16] = L"";
        GetPrivateProfileStringW(L"BT_KINDID80_SERVERID5", L"FlashCount", L"", szCount, 16, FlashFile().c_str());
        Seen.push_back(Num(FlashPeek::Period(pRow->m_btEnterJoin)) + L"/" + szCount);
        pRow->OnCommand(IDC_SERVER_ENTER_JOIN, 0);
    }
    EXPECT_EQ((std::vector<std::wstring>{L"500/2", L"500/1", L"0/0"}), Seen);
}

TEST_F(GameList, WebKindShowsItsPagePane) {
    // The address stands in the field for the program name; that is what makes the list treat the
    // kind as a web page.
    CListKind* pWeb = AddKind(3001, 0, L"http://127.0.0.1:9/game");
    CListKind* pKind = AddKind(90, 0);
    AddServer(ServerRecord(90, 1, 1));
    // A normal kind is shown first, so that the web kind has a row to clear away.
    m_View.ShowGameKind(pKind);
    EXPECT_EQ(1, m_View.GetRowCount());
    m_View.ShowGameKind(pWeb);
    EXPECT_EQ(0, m_View.GetRowCount());
    CZQWebBrowser& Pane = m_View.GetWebPane();
    ASSERT_NE(nullptr, Pane.m_hWnd);
    EXPECT_EQ(IDC_GAME_WEB_PANE, Pane.GetDlgCtrlID());
    EXPECT_EQ(m_Host.m_hWnd, ::GetParent(Pane.m_hWnd));
    CRect rc;
    Pane.GetWindowRect(&rc);
    m_Host.ScreenToClient(&rc);
    // The pane is a child of the host, so its place is in host coordinates and derived from the
    // view's: 3 to the left, 7 wider and 13 lower in height, which gives 164, 77, 741, 507.
    EXPECT_EQ(CRect(164, 77, 164 + 570 + 7, 77 + 443 - 13), rc);
    // Back to a normal kind: the pane gets zero size.
    m_View.ShowGameKind(pKind);
    Pane.GetWindowRect(&rc);
    EXPECT_TRUE(rc.IsRectEmpty());
}

// The web pane opens only web pages: a kind's address of another scheme (a
// file, a script, a program) is left unopened. The browser control is the
// test's stand-in; its log shows the addresses it was given.
class GameListWebKind : public GameList {
protected:
    static void SetUpTestSuite() {
        GameList::SetUpTestSuite();
        ASSERT_TRUE(AfxOleInit());
        AfxEnableControlContainer();
        s_pBrowserClass = new zqtest::FakeControlClass(CWebBrowser::GetClsid());
        ASSERT_TRUE(s_pBrowserClass->Registered());
    }
    static void TearDownTestSuite() {
        delete s_pBrowserClass;
        s_pBrowserClass = nullptr;
    }
    // Picks the addresses out of the control's log: a line starting with the head counts, and the
    // text up to the next quote is the address. Taking the log must also empty it, because each
    // case expects nothing but its own address.
    static std::vector<std::wstring> Navigations() {
        std::vector<std::wstring> URLs;
        const std::wstring Head = L"invoke 104 call '";
        for (const std::wstring& Line : zqtest::TakeLog())
            if (Line.compare(0, Head.size(), Head) == 0)
                URLs.push_back(Line.substr(Head.size(), Line.find(L'\'', Head.size()) - Head.size()));
        return URLs;
    }
    static zqtest::FakeControlClass* s_pBrowserClass;
};
zqtest::FakeControlClass* GameListWebKind::s_pBrowserClass = nullptr;

TEST_F(GameListWebKind, OnlyWebPagesAreOpened) {
    const struct {
        const wchar_t* pszAddress;
        bool bOpened;
    } kCases[] = {
        {L"http://127.0.0.1:9/game", true},  {L"HTTPS://games.test/a", true}, {L"file:///C:/windows/", false},
        {L"javascript:alert(1)", false},     {L"C:\\Games\\game.exe", false}, {L"\\\\host\\share", false},
        {L"http:/x", false},                 {L"http://", false},             {L"", false},
    };
    // Drops entries written before the first case.
    zqtest::TakeLog();
    WORD wKindID = 3001;
    for (const auto& Case : kCases) {
        SCOPED_TRACE(testing::Message() << "case " << (&Case - kCases));
        // Each case gets its own kind id, counting up from 3001, so no case finds the kind of an
        // earlier one in the list.
        m_View.ShowGameKind(AddKind(wKindID++, 0, Case.pszAddress));
        EXPECT_EQ(0, m_View.GetRowCount());
        // The pane shows over the list either way, with its picture.
        ASSERT_NE(nullptr, m_View.GetWebPane().m_hWnd);
        EXPECT_TRUE(m_View.GetWebPane().IsWindowVisible());
        std::vector<std::wstring> Expected;
        if (Case.bOpened) Expected.push_back(Case.pszAddress);
        EXPECT_EQ(Expected, Navigations());
    }
}

TEST_F(GameList, ScrollingStaysInRange) {
    CListKind* pKind = AddKind(100, 0);
    for (WORD i = 1; i <= 20; i++) AddServer(ServerRecord(100, i, 1));
    m_View.ShowGameKind(pKind);
    // The largest scroll position is the content height less the view's 443. It has to exceed 100
    // so that the small steps below, which reach 80, are not cut off by the end.
    int nMax = m_View.GetContentHeight() - 443;
    ASSERT_GT(nMax, 100);
    {
        // More rows than fit: the hint shows at the header's right end, in
        // its title band above the column titles and left of the bar.
        m_View.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        zqtest::SaveClientShot(m_View.m_hWnd, L"GameList_MoreRows");
        ASSERT_FALSE(m_View.m_ImageHint.IsNull());
        CRect rcHint(CPoint(570 - m_View.m_nBarWidth - m_View.m_ImageHint.GetWidth(), 0),
                     CSize(m_View.m_ImageHint.GetWidth(), m_View.m_ImageHint.GetHeight()));
        zqtest::Capture Pixels(m_View.m_hWnd);
        EXPECT_GT(zqtest::CountColour(Pixels, RGB(255, 204, 64), rcHint), 0);
        EXPECT_LE(rcHint.bottom + 16, m_View.m_ImageNormalHead.GetHeight());
        // This colour is the pictures' transparent key; a single pixel of it would mean a picture
        // drawn without its mask.
        EXPECT_EQ(0, zqtest::CountColour(Pixels, RGB(255, 0, 255)));
        // No system bar takes the width: the hint's right end and the skin
        // bar beside it are inside the list.
        CRect rcClient, rcBar;
        m_View.GetClientRect(&rcClient);
        EXPECT_EQ(570, rcClient.Width());
        EXPECT_EQ(0u, m_View.GetStyle() & WS_VSCROLL);
        // Looks at the last quarter of the hint alone, since the count over the whole hint would
        // still pass with its right end cut off.
        EXPECT_GT(zqtest::CountColour(Pixels, RGB(255, 204, 64),
                                      CRect(rcHint.right - rcHint.Width() / 4, rcHint.top, rcHint.right, rcHint.bottom)),
                  0);
        ASSERT_TRUE(m_View.m_ScrollBar.IsWindowVisible());
        m_View.m_ScrollBar.GetWindowRect(&rcBar);
        m_View.ScreenToClient(&rcBar);
        EXPECT_EQ(570 - m_View.m_nBarWidth + 1, rcBar.left);
    }
    // The steps build on each other. A line moves 10 and a wheel notch 60, so 20 becomes 80 and
    // then 20 again. A page is the view height, 20 + 443 = 463 unless the end comes first. Steps
    // past either end stop at nMax or 0.
    struct {
        UINT uMessage;
        WPARAM wParam;
        int nExpected;
    } const kSteps[] = {
        {WM_VSCROLL, SB_LINEUP, 0},
        {WM_VSCROLL, SB_LINEDOWN, 10},
        {WM_VSCROLL, SB_LINEDOWN, 20},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), 80},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 20},
        {WM_VSCROLL, SB_PAGEDOWN, 20 + 443 < nMax ? 20 + 443 : nMax},
        {WM_VSCROLL, SB_BOTTOM, nMax},
        {WM_VSCROLL, SB_LINEDOWN, nMax},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-1200), nMax},
        {WM_VSCROLL, SB_TOP, 0},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 1200), 0},
    };
    // Taken at position 0, as the base for the checks after each step.
    int nRowTop = RowPos(0).y;
    for (const auto& Step : kSteps) {
        m_View.SendMessage(Step.uMessage, Step.wParam, 0);
        EXPECT_EQ(Step.nExpected, m_View.GetScrollPos()) << Step.uMessage << " " << Step.wParam;
        // The rows move with the bar.
        EXPECT_EQ(nRowTop - Step.nExpected, RowPos(0).y);
    }
}

// Follows two items through their states: 1 at rest, 2 with the mouse over it, 3 pressed, 4
// selected with the mouse elsewhere. Pressing the second item puts the first back to 1, because
// the selection is shared by the items.
TEST_F(GameList, KindItemStates) {
    struct CSink : IGameKindItemSink {
        void InvalidateKindItem(int, int, int, int) override { Invalidated++; }
        void OnKindItemSelected(CGameKindItem* p) override { Selected.push_back(p); }
        int Invalidated = 0;
        std::vector<CGameKindItem*> Selected;
    } Sink;
    CListKind* pKind = AddKind(110, 0);
    CGameKindItem First, Second;
    First.SetGameKind(pKind);
    Second.SetGameKind(pKind);
    ASSERT_FALSE(First.m_ImageItem.IsNull());  // the lobby's default picture
    CSize Size;
    First.GetItemSize(Size);
    First.SetKindItemSink(&Sink);
    Second.SetKindItemSink(&Sink);
    First.SetItemPos(0, 0);
    // Directly below the first item, so the point at height Size.cy + 5 misses the first and hits
    // the second.
    Second.SetItemPos(0, Size.cy);
    First.SetItemState(1);
    Second.SetItemState(1);
    First.OnMouseMove(0, 5, 5);
    EXPECT_EQ(2, First.GetItemState());
    First.OnLButtonDown(0, 5, 5);
    EXPECT_EQ(3, First.GetItemState());
    First.OnMouseMove(0, 5, Size.cy + 5);
    EXPECT_EQ(4, First.GetItemState());
    Second.OnLButtonDown(0, 5, Size.cy + 5);
    EXPECT_EQ(1, First.GetItemState());
    EXPECT_EQ(3, Second.GetItemState());
    EXPECT_EQ(&Second, CGameKindItem::GetSelectedItem());
    EXPECT_EQ((std::vector<CGameKindItem*>{&First, &Second}), Sink.Selected);
    Second.OnLButtonDown(0, 5, Size.cy + 5);  // already selected and pressed
    // The sink hears of a change of selection, not of each press.
    EXPECT_EQ(2u, Sink.Selected.size());
}

TEST_F(GameList, KindItemNeverPlacedTakesNoClicks) {
    struct CSink : IGameKindItemSink {
        void InvalidateKindItem(int, int, int, int) override {}
        void OnKindItemSelected(CGameKindItem* p) override { Selected.push_back(p); }
        std::vector<CGameKindItem*> Selected;
    } Sink;
    CListKind* pKind = AddKind(111, 0);
    CGameKindItem Item;
    Item.SetGameKind(pKind);
    Item.SetKindItemSink(&Sink);
    Item.SetItemState(1);
    // The selection is shared and the fixture does not reset it, so an item of an earlier test
    // could still stand there and spoil the null check below.
    CGameKindItem::SetSelectedItem(nullptr);
    // Where a placed item at (0, 0) would be hit.
    Item.OnMouseMove(0, 5, 5);
    Item.OnLButtonDown(0, 5, 5);
    EXPECT_EQ(1, Item.GetItemState());
    EXPECT_TRUE(Sink.Selected.empty());
    EXPECT_EQ(nullptr, CGameKindItem::GetSelectedItem());
    // Placing the item is the one difference from the presses above, so the same point now has to
    // hit.
    Item.SetItemPos(0, 0);
    Item.OnLButtonDown(0, 5, 5);
    EXPECT_EQ(3, Item.GetItemState());
    EXPECT_EQ(std::vector<CGameKindItem*>{&Item}, Sink.Selected);
}

TEST_F(GameList, MatchRowsCheckTheGameVersionBeforeEntering) {
    // The lobby's own tab bar checks the version of the game file
    // (VersionProbe.exe carries 7.2.0.1): an outdated one is offered for
    // update and not entered.
    std::wstring Game = std::wstring(g_GlobalUnits.GetProgramDirectory()) + L"GameV.exe";
    ASSERT_TRUE(CopyFileW((zqtest::TestDir() + L"VersionProbe.exe").c_str(), Game.c_str(), FALSE));
    struct {
        DWORD dwClientVersion;
        std::vector<std::wstring> Calls;
        bool bEntered;
    } const kCases[] = {
        {0x07020001, {}, true},
        {0x07020002, {L"Ask 【游戏71】已经更新了，您的版本不能继续使用，马上更新？"}, false},
    };
    CListKind* pKind = AddKind(71, 0, L"GameV.exe");
    AddServer(ServerRecord(71, 1, 1, GAME_GENRE_MATCH));
    // With no bar set, the row's check goes to the lobby's own bar. The recording bar is put back
    // at the end, because it is installed once for the whole fixture; keep ASSERT out of the loop,
    // as it would return before that.
    CGameListTabBar* pOld = SetGameListTabBar(nullptr);
    for (const auto& Case : kCases) {
        pKind->m_GameKind.dwClientVersion = Case.dwClientVersion;
        m_View.ShowGameKind(pKind);
        // Serves as the sign that the command got past the version check, so it has to be down
        // before the press.
        Row(1)->m_bQuickJoin = false;
        g_Calls.clear();
        // Answering no keeps the test from starting an update.
        g_nAnswer = IDNO;
        Row(1)->OnCommand(IDC_SERVER_ENTER_JOIN, 0);
        EXPECT_EQ(Case.Calls, g_Calls) << Case.dwClientVersion;
        EXPECT_EQ(Case.bEntered, Row(1)->m_bQuickJoin) << Case.dwClientVersion;
    }
    SetGameListTabBar(pOld);
}

}  // namespace
