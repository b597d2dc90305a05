// TileClient end to end: the room page against the local game server with
// its scripted mahjong table (tileplay.py), the own user sits down beside
// three robots, the room starts build/bin/TileClient.exe and it links back.
// From here the test presses the game's start button and its trustee
// button; the game then plays its round by itself (the turn clock in
// trusteeship discards and claims the win), which the server's log shows
// request by request; the score panel follows, and the screen is saved as
// build/screenshots/tileclient_game.png. Closing the room quits the game.
#include "components/courier/HintMsgBox.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/SystemOption.h"
#include "hall/room/RoomViewItem.h"
#include "hall/room/TableFrame.h"
#include "roompage/RoomPageFixture.h"
#include "servers/LocalRoom.h"
#include "servers/ScriptedServer.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

const wchar_t kServerName[] = L"四人麻将测试房";
// The view's child ids: start and trustee buttons.
const int kViewID = 10, kStartButton = 100, kTrusteeButton = 109;

int AnswerRoomBox(const wchar_t* pszText, UINT, UINT, const wchar_t* pszCaption) {
    zqtest::Record(L"box %s | %s", pszCaption, pszText);
    return IDOK;
}

class CTileRoom : public CRoomViewItem {
public:
    void CloseRoom(bool) override {}
};

class TileGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (AfxGetApp() == nullptr) {
            static CWinApp s_App(L"TileGameTest");
        }
        roompage::SetUpRoomProcess();
        SetLobbyInformationHook(AnswerRoomBox);
        SetInformationAnswerHook(AnswerRoomBox);
    }
    static void TearDownTestSuite() {
        SetLobbyInformationHook(nullptr);
        SetInformationAnswerHook(nullptr);
    }

    void SetUp() override {
        roompage::BeginRoomTest(m_Frame);
        ASSERT_TRUE(m_Server.Start("{\"timeout\": 45, \"kinds\": [10], \"play\": true}", L"TileGame", "gameserver.py"));
        CServerListData& List = GetLobbyServerList();
        CListServer* pListServer = zqtest::InsertLocalRoom(List, 2, m_Server.GetPort(), kServerName);
        ASSERT_NE(nullptr, pListServer);
        CListKind* pKind = List.SearchGameKind(10);
        ASSERT_NE(nullptr, pKind);
        m_dwOldVersion = pKind->m_GameKind.dwClientVersion;
        pKind->m_GameKind.dwClientVersion = 0x01000000;
        m_pRoom.reset(new CTileRoom());
        ASSERT_TRUE(roompage::OpenRoomPage(*m_pRoom, m_Frame, pListServer, 1000, 700)) << m_Server.LogText();
        m_pRoom->GetServerOption()->bPassword = false;
        zqtest::TakeLog();
    }

    void TearDown() override {
        HANDLE hProcess = GameProcess();
        roompage::EndRoomTest(m_pRoom, m_Frame);
        if (hProcess != nullptr) {
            if (WaitForSingleObject(hProcess, 5000) == WAIT_TIMEOUT) TerminateProcess(hProcess, 1);
            WaitForSingleObject(hProcess, 5000);
            CloseHandle(hProcess);
        }
        if (CListKind* pKind = GetLobbyServerList().SearchGameKind(10)) pKind->m_GameKind.dwClientVersion = m_dwOldVersion;
        zqtest::TakeLog();
    }

    HANDLE GameProcess() {
        if (m_dwProcessID == 0) return nullptr;
        return OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, m_dwProcessID);
    }
    bool ServerLogHas(const std::string& Text) { return m_Server.LogText().find(Text) != std::string::npos; }
    int CountServer(const std::string& Text) {
        std::string Log = m_Server.LogText();
        int n = 0;
        for (size_t at = Log.find(Text); at != std::string::npos; at = Log.find(Text, at + 1)) n++;
        return n;
    }
    bool WaitServer(const std::string& Text, DWORD ms) {
        return zqtest::PumpUntil([&] { return ServerLogHas(Text); }, ms);
    }
    static void Click(HWND hButton) { PostMessageW(hButton, BM_CLICK, 0, 0); }
    static bool IsShown(HWND hWnd) { return hWnd != nullptr && IsWindowVisible(hWnd); }

    CWnd m_Frame;
    std::unique_ptr<CTileRoom> m_pRoom;
    zqtest::CScriptedServer m_Server;
    DWORD m_dwOldVersion = 0;
    DWORD m_dwProcessID = 0;
};

TEST_F(TileGame, RoomStartsTheGameAndARoundIsPlayedToTheScorePanel) {
    // Table 1 holds three robots; the own user takes chair 3.
    roompage::ClickChair(m_pRoom->GetTableFrame(), 1, 3);
    ASSERT_TRUE(WaitServer("sit table=1 chair=3 password= -> ok", 10000)) << m_Server.LogText();
    ASSERT_TRUE(WaitServer("tile option -> free scene", 40000)) << m_Server.LogText();
    HWND hFrame = nullptr;
    ASSERT_TRUE(zqtest::PumpUntil([&] { return (hFrame = m_pRoom->GetGameLink().GetGameFrame()) != nullptr; }, 10000));
    GetWindowThreadProcessId(hFrame, &m_dwProcessID);
    SetWindowPos(hFrame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HWND hView = GetDlgItem(hFrame, kViewID);
    ASSERT_NE(nullptr, hView);
    HWND hStart = GetDlgItem(hView, kStartButton), hTrustee = GetDlgItem(hView, kTrusteeButton);
    ASSERT_NE(nullptr, hStart);
    ASSERT_NE(nullptr, hTrustee);

    // The free scene offers the start button; pressing it says ready.
    ASSERT_TRUE(zqtest::PumpUntil([&] { return IsShown(hStart); }, 10000)) << "the start button of the free scene";
    {
        zqtest::Pump(300);
        EXPECT_FALSE(zqtest::SaveWindowShot(hFrame, L"tileclient_free").empty());
    }
    Click(hStart);
    ASSERT_TRUE(WaitServer("tile ready -> game start", 10000)) << m_Server.LogText();
    EXPECT_TRUE(zqtest::PumpUntil([&] { return !IsShown(hStart); }, 5000)) << "the start button goes";

    // The trustee button is offered once the game started; in trusteeship
    // the turn clock discards the drawn tile, then claims the offered win.
    ASSERT_TRUE(zqtest::PumpUntil([&] { return IsShown(hTrustee) && IsWindowEnabled(hTrustee); }, 10000));
    Click(hTrustee);
    EXPECT_TRUE(WaitServer("main=101 sub=104", 10000)) << "the trusteeship went to the server";
    ASSERT_TRUE(WaitServer("tile discard 34 -> claim", 30000)) << m_Server.LogText();
    ASSERT_TRUE(WaitServer("tile operate 40000000 -> over", 30000)) << m_Server.LogText();
    EXPECT_TRUE(WaitServer("tile game end", 5000));
    // The game's end gives the trusteeship back: a second trusteeship message.
    EXPECT_TRUE(zqtest::PumpUntil([&] { return CountServer("main=101 sub=104 size=1") >= 2; }, 10000))
        << m_Server.LogText();

    // 3 s after the end the score panel comes; as a player sees it.
    zqtest::Pump(4500);
    EXPECT_FALSE(zqtest::SaveWindowShot(hFrame, L"tileclient_game").empty());

    // Closing the room quits the game without a question.
    HANDLE hProcess = GameProcess();
    ASSERT_NE(nullptr, hProcess);
    m_pRoom->CloseRoomViewItem();
    bool bEnded = zqtest::PumpUntil([&] { return WaitForSingleObject(hProcess, 0) == WAIT_OBJECT_0; }, 10000);
    CloseHandle(hProcess);
    EXPECT_TRUE(bEnded);
}

}  // namespace
