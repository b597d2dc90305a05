// The room and the game it starts, end to end, against the local game
// server: the own user sits, the room starts the test game on TableCore
// (TableTestGame.exe) with its command line, the game links back and gets
// the set-up in order, its game message goes to the server and the server's
// answer comes back byte for byte; closing the room sends the quit and the
// game has ended by itself afterwards.
#include "GameLink.h"
#include "components/courier/HintMsgBox.h"
#include "hall/frame/DlgControlBar.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/SystemOption.h"
#include "hall/plaza/PlazaPage.h"
#include "hall/plaza/PlazaViewItem.h"
#include "hall/room/RoomViewItem.h"
#include "hall/room/SingleTableView.h"
#include "GameRoomRun.h"
#include "RoomPageFixture.h"
#include "servers/LocalRoom.h"
#include "servers/ScriptedServer.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <commctrl.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using zqtest::TakeLog;
typedef std::vector<std::string> TextLines;

const wchar_t kGameServerName[] = L"联机测试房";
// Names the folder below the program folder that gets the kind's table pictures. It equals the
// process name without its extension.
const wchar_t kGameName[] = L"TableTestGame";

using roompage::AnswerRoomBox;
typedef roompage::CGameRunRoom CLinkRoom;

// Empty lines in the middle are kept, but a final newline adds no empty line: \"a\\nb\\n\" gives a
// and b. A last line without a newline is still returned, so the log can be read while the game is
// writing it.
TextLines SplitLines(const std::string& Text) {
    TextLines Lines;
    for (size_t nStart = 0; nStart < Text.size();) {
        size_t nEnd = Text.find('\n', nStart);
        if (nEnd == std::string::npos) nEnd = Text.size();
        Lines.push_back(Text.substr(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    return Lines;
}

using roompage::Utf8;

// Runs the real game as a second process, seen through two logs: the file the game writes and the
// local server's text. SetUp changes state that outlives a test, namely the lobby's server list,
// the program folder and an environment variable, and TearDown puts it back.
class RoomGameLink : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // MFC expects a single application object in a program, so one made by an earlier suite is
        // used again. Being static, the one made here lives on after this function.
        if (AfxGetApp() == nullptr) {
            static CWinApp s_App(L"RoomPageTest");
        }
        AfxInitRichEdit2();
        INITCOMMONCONTROLSEX Controls = {sizeof(Controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&Controls);
        // The hooks are global and answer the lobby's message boxes, so no box stops the run
        // waiting for a person. TearDownTestSuite takes them out again.
        SetLobbyInformationHook(AnswerRoomBox);
        SetInformationAnswerHook(AnswerRoomBox);
    }
    static void TearDownTestSuite() {
        SetLobbyInformationHook(nullptr);
        SetInformationAnswerHook(nullptr);
    }

    // A program folder with the test game, the libraries it loads by name and
    // its kind's table pictures.
    void MakeGameFolder() {
        m_Folder = zqtest::ScratchDir(L"RoomGameLinkFolder");
        std::wstring Bin = zqtest::BinDir();
        for (const wchar_t* pszFile : {L"TableTestGame.exe", L"TableCore.dll", L"Courier.dll"})
            ASSERT_TRUE(CopyFileW((Bin + pszFile).c_str(), (m_Folder + pszFile).c_str(), FALSE)) << pszFile;
        std::wstring Kind = m_Folder + kGameName + L"\\";
        CreateDirectoryW(Kind.c_str(), nullptr);
        ASSERT_TRUE(zqtest::CopyFiles(Bin + L"TileClient\\", Kind, L"*"));
        m_LogPath = m_Folder + L"game.log";
        // The game inherits this process's environment, which is how it learns where to write its
        // log. It has to be set before the room starts the game.
        SetEnvironmentVariableW(L"ZQ_TEST_GAME_LOG", m_LogPath.c_str());
    }

    void SetUp() override {
        // The resource library is loaded while the program folder is still the build's folder. The
        // scratch folder gets only the game, its two libraries and the pictures.
        ASSERT_TRUE(g_GlobalUnits.SetProgramFolder(zqtest::BinDir().c_str()));
        if (g_GlobalUnits.m_HallResourceModule.m_pInterface == nullptr) {
            ASSERT_TRUE(g_GlobalUnits.m_HallResourceModule.LoadComponent());
        }
        g_GlobalUnits.m_HallResourceModule.m_pInterface->FillResourceTable(&g_GlobalUnits.m_HallResourceTable);
        memset(&g_GlobalUnits.m_LogonUser, 0, sizeof(g_GlobalUnits.m_LogonUser));
        g_GlobalUnits.m_LogonUser.dwUserID = 10001;
        wcscpy(g_GlobalUnits.m_LogonUser.szPasswordToken, L"E1DB6F0379E148A24BE84916D1457BD0");
        MakeGameFolder();
        // From here on the room looks for the game in the scratch folder; the test checks that the
        // start line holds this path.
        ASSERT_TRUE(g_GlobalUnits.SetProgramFolder(m_Folder.c_str()));
        m_Frame.CreateEx(0, AfxRegisterWndClass(0), L"CardHall", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                         CRect(0, 0, 1000, 700), nullptr, 0);

        // Started before the server entry is filled in, as the port is known only once the server
        // runs.
        ASSERT_TRUE(m_Server.Start("{\"timeout\": 60, \"kinds\": [10]}", L"RoomGameLink", "gameserver.py"));
        CServerListData& List = GetLobbyServerList();
        zqtest::InsertLocalKind(List);
        CListKind* pKind = List.SearchGameKind(10);
        ASSERT_NE(nullptr, pKind);
        // Kept for TearDown, since kind 10 sits in a list shared with other tests and is pointed
        // at the test game here.
        m_OldProcess = pKind->m_GameKind.szProcessName;
        m_dwOldVersion = pKind->m_GameKind.dwClientVersion;
        wcscpy(pKind->m_GameKind.szProcessName, L"TableTestGame.exe");
        pKind->m_GameKind.dwClientVersion = 0x01000000;
        tagGameServerInfo Server = {};
        Server.wKindID = 10;
        Server.wServerID = 2;
        Server.wServerType = 2;
        Server.wServerPort = m_Server.GetPort();
        wcscpy(Server.szServerAddr, L"127.0.0.1");
        wcscpy(Server.szServerName, kGameServerName);
        List.InsertGameServer(&Server, 1);
        m_pListServer = List.SearchGameServer(10, 2);
        ASSERT_NE(nullptr, m_pListServer);
        // The entry may remain from an earlier test with another port, so the port is written into
        // the entry found, whatever the insert did with it.
        m_pListServer->m_GameServer.wServerPort = m_Server.GetPort();

        m_pRoom.reset(new CLinkRoom());
        ASSERT_TRUE(m_pRoom->CreatePage(&m_Frame));
        m_pRoom->MoveWindow(0, 0, 1000, 700);
        m_pRoom->ShowWindow(SW_SHOW);
        ASSERT_TRUE(m_pRoom->InitRoomViewItem(m_pListServer));
        ASSERT_TRUE(m_pRoom->ConnectGameServer());
        bool bService = zqtest::PumpUntil([&] { return m_pRoom->GetStatus() == RS_SERVICE; }, 15000);
        // The logs are printed before the assertion, which leaves SetUp at once and would
        // otherwise say only that the room didn't get into service.
        if (!bService) {
            for (const std::wstring& Line : TakeLog()) printf("log: %s\n", Utf8(Line).c_str());
            printf("server: %s\n", m_Server.LogText().c_str());
        }
        ASSERT_TRUE(bService);
        zqtest::Pump(200);
        // With no password set, the sit request carries an empty one; the test waits for
        // \"password= -> ok\".
        m_pRoom->GetServerOption()->bPassword = false;
        m_pRoom->GetServerOption()->szPassword[0] = 0;
        TakeLog();
    }
    // GoogleTest calls this even when SetUp failed part way, so the room, the frame and the kind
    // are each checked first. The test body closes the room itself, hence the check of its window.
    void TearDown() override {
        if (m_pRoom) {
            if (m_pRoom->GetSafeHwnd() != nullptr) m_pRoom->CloseRoomViewItem();
            m_pRoom.reset();
        }
        if (m_Frame.GetSafeHwnd() != nullptr) m_Frame.DestroyWindow();
        zqtest::DrainMessages();
        // A game left behind by a failed test is ended here.
        for (HWND hWnd; (hWnd = FindWindowW(L"TableTestGameFrame", nullptr)) != nullptr;) {
            DWORD dwProcessID = 0;
            GetWindowThreadProcessId(hWnd, &dwProcessID);
            HANDLE hProcess = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, dwProcessID);
            // Without this exit the same window would be found again for ever.
            if (hProcess == nullptr) break;
            TerminateProcess(hProcess, 1);
            // Waits for the process to be gone, so the next search doesn't find the window of a
            // game that is still ending.
            WaitForSingleObject(hProcess, 5000);
            CloseHandle(hProcess);
        }
        if (CListKind* pKind = GetLobbyServerList().SearchGameKind(10)) {
            wcscpy(pKind->m_GameKind.szProcessName, m_OldProcess.c_str());
            pKind->m_GameKind.dwClientVersion = m_dwOldVersion;
        }
        g_GlobalUnits.SetProgramFolder(zqtest::BinDir().c_str());
        SetEnvironmentVariableW(L"ZQ_TEST_GAME_LOG", nullptr);
        TakeLog();
    }

    // A left click in the middle of a chair of the grid.
    void ClickChair(WORD wTable, WORD wChair) { roompage::ClickChair(m_pRoom->GetTableFrame(), wTable, wChair); }
    // Reads the file afresh at each call, because the game goes on writing while the test waits.
    TextLines GameLog() { return SplitLines(zqtest::ReadFileBytes(m_LogPath)); }
    // Compares whole lines, so a line only partly written doesn't count yet. ServerLogHas, in
    // contrast, accepts its text anywhere in the server's log.
    bool GameLogHas(const std::string& Line) {
        for (const std::string& s : GameLog())
            if (s == Line) return true;
        return false;
    }
    bool ServerLogHas(const std::string& Text) { return m_Server.LogText().find(Text) != std::string::npos; }

    CWnd m_Frame;
    std::unique_ptr<CLinkRoom> m_pRoom;
    zqtest::CScriptedServer m_Server;
    // Points into the lobby's list, which owns the entry.
    CListServer* m_pListServer = nullptr;
    std::wstring m_Folder, m_LogPath, m_OldProcess;
    DWORD m_dwOldVersion = 0;
};

TEST_F(RoomGameLink, GameStartsLinksRelaysAndQuits) {
    // Table 3 has one player at chair 0; the own user takes chair 2.
    ClickChair(3, 2);
    ASSERT_TRUE(zqtest::PumpUntil([&] { return ServerLogHas("sit table=3 chair=2 password= -> ok"); }, 10000));
    // The wait is longer here because a whole process has to start, link and get its set-up first.
    // Pumping keeps the room working meanwhile, as its windows belong to this thread.
    ASSERT_TRUE(zqtest::PumpUntil([&] { return GameLogHas("sent 100/1 size=16"); }, 20000))
        << "the game linked and sent its message";
    // The sixteen bytes 0 to 15 in hex. All differ, so a swapped, lost or shifted byte would show.
    const std::string Ping = "000102030405060708090a0b0c0d0e0f";
    ASSERT_TRUE(zqtest::PumpUntil([&] { return GameLogHas("socket 100/1 size=16 " + Ping); }, 10000))
        << "the server's answer reached the game";
    EXPECT_TRUE(ServerLogHas("game main=100 sub=1 size=16 data=" + Ping)) << "byte for byte to the server";
    EXPECT_TRUE(ServerLogHas("game main=101 sub=101 size=1")) << "the option after the set-up";

    TextLines Log = GameLog();
    ASSERT_GE(Log.size(), 6u);
    // The exact command line: the program by its quoted full path, the
    // share name of the room's address and port, the server's values.
    const std::string Head = "start \"" + Utf8(m_Folder) + "TableTestGame.exe\" /RoomToken:0x8127.0.0.1" +
                             std::to_string(m_Server.GetPort());
    // Kind 10, server 2 and server type 2 are the values SetUp put into the server entry.
    const std::string Tail = " /ServerType:2 /VideoGame:0 /MatchType:0 /KindID:10 /ServerID:2";
    ASSERT_EQ(0u, Log[0].find(Head)) << Log[0];
    // Leaves at least one character between head and tail. It also keeps the unsigned subtraction
    // below from wrapping on a line that is too short.
    ASSERT_GT(Log[0].size(), Head.size() + Tail.size());
    EXPECT_EQ(Tail, Log[0].substr(Log[0].size() - Tail.size()));
    std::string Token = Log[0].substr(Head.size(), Log[0].size() - Tail.size() - Head.size());
    // What follows the port can't be known beforehand, so it is only required to be digits.
    EXPECT_EQ(std::string::npos, Token.find_first_not_of("0123456789")) << Token;
    EXPECT_EQ("linked", Log[1]);
    // The token names the room's own record, which holds the game's frame.
    HWND hWndGame = FindWindowW(L"TableTestGameFrame", nullptr);
    ASSERT_NE(nullptr, hWndGame);
    // The 11 skips \"/RoomToken:\" itself; the name then runs to the next space.
    std::string Name = Log[0].substr(Log[0].find("/RoomToken:") + 11);
    Name = Name.substr(0, Name.find(' '));
    // Opens the record by name as another process would. This succeeds only while someone still
    // holds it, so it is done before the room is closed.
    HANDLE hMapping = OpenFileMappingW(FILE_MAP_READ, FALSE, std::wstring(Name.begin(), Name.end()).c_str());
    ASSERT_NE(nullptr, hMapping) << Name;
    auto* pLink = static_cast<const tagProcessLink*>(MapViewOfFile(hMapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(nullptr, pLink);
    EXPECT_EQ(m_pRoom->GetSafeHwnd(), pLink->hRoomWindow);
    EXPECT_EQ(hWndGame, pLink->hGameFrame);
    UnmapViewOfFile(pLink);
    CloseHandle(hMapping);

    // The set-up in order: the own user, the property block, the other
    // player of the table; then the game's message.
    TextLines SetUp;
    // Starts after the \"start\" and \"linked\" lines and stops at the first socket message
    // outside 103/10x, which is the server's answer. \"socket 103/102\" is kept, \"socket 100/1\"
    // ends the loop. Nicknames are cut off; a line without one stays whole.
    for (size_t i = 2; i < Log.size(); i++) {
        if (Log[i].compare(0, 6, "socket") == 0 && Log[i].compare(0, 13, "socket 103/10") != 0) break;
        SetUp.push_back(Log[i].substr(0, Log[i].find(" nick=")));
    }
    ASSERT_GE(SetUp.size(), 5u);
    EXPECT_EQ("enter id=10001 chair=2 lookon=0 notify=1", SetUp[0]);
    EXPECT_EQ(0u, SetUp[1].find("order count=")) << SetUp[1];
    // The raw message is logged before the property line it leads to, both with 80 bytes.
    EXPECT_EQ(0u, SetUp[2].find("socket 103/102 size=80 ")) << SetUp[2];
    EXPECT_EQ("property 102 size=80", SetUp[3]);
    // The other player's id is not fixed by the test, so only the start of the line and its flags
    // are compared.
    EXPECT_EQ(0u, SetUp[4].find("enter id=")) << SetUp[4];
    EXPECT_NE(std::string::npos, SetUp[4].find(" lookon=0 notify=1")) << SetUp[4];
    EXPECT_EQ("sent 100/1 size=16", SetUp.back());

    // Closing the room: the quit goes out, and the game has ended itself.
    DWORD dwProcessID = 0;
    GetWindowThreadProcessId(hWndGame, &dwProcessID);
    // Opened while the game still runs. The handle keeps the process object valid for the wait
    // below, even after the window and the process id are gone.
    HANDLE hProcess = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, dwProcessID);
    ASSERT_NE(nullptr, hProcess);
    m_pRoom->CloseRoomViewItem();
    // A timeout of 0 only looks and doesn't wait, so the game must have ended by the time
    // CloseRoomViewItem returns.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hProcess, 0)) << "the game has ended when the room is closed";
    CloseHandle(hProcess);
    Log = GameLog();
    ASSERT_GE(Log.size(), 2u);
    // A process ended from outside would not get to write these two last lines.
    EXPECT_EQ((TextLines{"close", "exit"}), TextLines(Log.end() - 2, Log.end())) << "it quit, it was not ended";
}

}  // namespace
