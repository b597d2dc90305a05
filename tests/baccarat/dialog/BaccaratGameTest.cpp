// Baccarat end to end: the room page against the local game server with
// its scripted baccarat table, the own user sits down at a betting table,
// the room starts Baccarat.exe and it links back; the table runs free time,
// betting with robot bets and the deal. From this process the test clicks
// the chip 100 and the player area on the game's view, sees the bet reach
// the server as its exact request and the round end, saves the table as
// the player sees it, and closes the game.
#include "components/courier/HintMsgBox.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/SystemOption.h"
#include "hall/room/RoomViewItem.h"
#include "roompage/RoomPageFixture.h"
#include "servers/LocalRoom.h"
#include "servers/ScriptedServer.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

const wchar_t kServerName[] = L"百家乐测试房";
const WORD kTable = 1;
const WORD kChair = 5;

int AnswerRoomBox(const wchar_t* pszText, UINT, UINT, const wchar_t* pszCaption) {
    zqtest::Record(L"box %s | %s", pszCaption, pszText);
    return IDOK;
}

class CGameRoom : public CRoomViewItem {
public:
    void CloseRoom(bool) override {}
};

class BaccaratGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (AfxGetApp() == nullptr) {
            static CWinApp s_App(L"BaccaratGameTest");
        }
        roompage::SetUpRoomProcess();
        SetLobbyInformationHook(AnswerRoomBox);
        SetInformationAnswerHook(AnswerRoomBox);
    }
    static void TearDownTestSuite() {
        SetLobbyInformationHook(nullptr);
        SetInformationAnswerHook(nullptr);
    }

    // A program folder as a player's: the game, the modules it loads by
    // name, the shop, the side panel's placeholder, faces and the kind's
    // folder with its table pictures and sounds.
    void MakeGameFolder() {
        m_Folder = zqtest::ScratchDir(L"BaccaratGameFolder");
        std::wstring Bin = zqtest::BinDir();
        for (const wchar_t* pszFile :
             {L"Baccarat.exe", L"TableCore.dll", L"Courier.dll", L"AvatarView.dll", L"Shop.dll"})
            ASSERT_TRUE(CopyFileW((Bin + pszFile).c_str(), (m_Folder + pszFile).c_str(), FALSE)) << roompage::Utf8(pszFile);
        for (const wchar_t* pszSub : {L"DefaultAd\\", L"Face\\", L"ChatTips\\", L"Baccarat\\", L"Baccarat\\sound\\"}) {
            CreateDirectoryW((m_Folder + pszSub).c_str(), nullptr);
            zqtest::CopyFiles(Bin + pszSub, m_Folder + pszSub, L"*");
        }
        wchar_t szFolder[MAX_PATH] = L"";
        GetCurrentDirectoryW(MAX_PATH, szFolder);
        m_OldFolder = szFolder;
        SetCurrentDirectoryW(m_Folder.c_str());
    }

    void OpenRoom() {
        MakeGameFolder();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(g_GlobalUnits.SetProgramFolder(m_Folder.c_str()));
        roompage::BeginRoomTest(m_Frame);
        const char* pszScenario =
            "{\"timeout\": 60, \"kinds\": [30], \"play\": true, \"baccarat\": {\"free\": 2, \"bet\": 10, "
            "\"end\": 10, \"seed\": 5, \"queue_bots\": false}}";
        ASSERT_TRUE(m_Server.Start(pszScenario, L"BaccaratGame", "gameserver.py"));
        CServerListData& List = GetLobbyServerList();
        CListServer* pListServer = zqtest::InsertLocalRoom(List, 2, m_Server.GetPort(), kServerName);
        ASSERT_NE(nullptr, pListServer);
        CListKind* pKind = List.SearchGameKind(10);
        ASSERT_NE(nullptr, pKind);
        m_OldProcess = pKind->m_GameKind.szProcessName;
        m_dwOldVersion = pKind->m_GameKind.dwClientVersion;
        wcscpy(pKind->m_GameKind.szProcessName, L"Baccarat.exe");
        pKind->m_GameKind.dwClientVersion = 0x01000000;
        m_pRoom.reset(new CGameRoom());
        ASSERT_TRUE(roompage::OpenRoomPage(*m_pRoom, m_Frame, pListServer, 1000, 700)) << m_Server.LogText();
        m_pRoom->GetServerOption()->bPassword = false;
        m_pRoom->GetServerOption()->szPassword[0] = 0;
        zqtest::TakeLog();
    }

    void TearDown() override {
        HANDLE hProcess = GameProcess();
        roompage::EndRoomTest(m_pRoom, m_Frame);
        if (hProcess != nullptr) {
            if (WaitForSingleObject(hProcess, 3000) == WAIT_TIMEOUT) TerminateProcess(hProcess, 1);
            WaitForSingleObject(hProcess, 5000);
            CloseHandle(hProcess);
        }
        if (CListKind* pKind = GetLobbyServerList().SearchGameKind(10)) {
            if (!m_OldProcess.empty()) wcscpy(pKind->m_GameKind.szProcessName, m_OldProcess.c_str());
            pKind->m_GameKind.dwClientVersion = m_dwOldVersion;
        }
        g_GlobalUnits.SetProgramFolder(zqtest::BinDir().c_str());
        if (!m_OldFolder.empty()) SetCurrentDirectoryW(m_OldFolder.c_str());
        zqtest::TakeLog();
    }

    HANDLE GameProcess() {
        if (m_dwProcessID == 0) return nullptr;
        return OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, m_dwProcessID);
    }
    bool ServerLogHas(const std::string& Text) { return m_Server.LogText().find(Text) != std::string::npos; }
    static RECT ScreenRect(HWND hWnd) {
        RECT rc = {};
        GetWindowRect(hWnd, &rc);
        return rc;
    }
    static void Click(HWND hWnd, int x, int y) {
        PostMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        PostMessageW(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    void Shot(HWND hFrame, const wchar_t* pszName) {
        RECT rc = ScreenRect(hFrame);
        int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
        HBITMAP hBitmap = zqtest::CreateDib32(cx, cy, nullptr);
        HDC hScreen = GetDC(nullptr);
        HDC hMemory = CreateCompatibleDC(hScreen);
        HGDIOBJ hOld = SelectObject(hMemory, hBitmap);
        BitBlt(hMemory, 0, 0, cx, cy, hScreen, rc.left, rc.top, SRCCOPY);
        SelectObject(hMemory, hOld);
        DeleteDC(hMemory);
        ReleaseDC(nullptr, hScreen);
        EXPECT_FALSE(zqtest::SaveBitmapShot(hBitmap, pszName).empty());
        DeleteObject(hBitmap);
    }

    CWnd m_Frame;
    std::unique_ptr<CGameRoom> m_pRoom;
    zqtest::CScriptedServer m_Server;
    std::wstring m_Folder, m_OldProcess, m_OldFolder;
    DWORD m_dwOldVersion = 0;
    DWORD m_dwProcessID = 0;
};

TEST_F(BaccaratGame, SitBetAndPlayARound) {
    OpenRoom();
    ASSERT_FALSE(HasFatalFailure());
    m_pRoom->OnChairLeftClick(kTable, kChair);
    ASSERT_TRUE(zqtest::PumpUntil([&] { return ServerLogHas("sit table=1 chair=5 password= -> ok"); }, 10000))
        << m_Server.LogText();
    ASSERT_TRUE(zqtest::PumpUntil([&] { return ServerLogHas("baccarat join table=1 chair=5"); }, 30000))
        << m_Server.LogText();
    HWND hFrame = nullptr;
    ASSERT_TRUE(zqtest::PumpUntil([&] { return (hFrame = m_pRoom->GetGameLink().GetGameFrame()) != nullptr; }, 10000));
    GetWindowThreadProcessId(hFrame, &m_dwProcessID);
    SetWindowPos(hFrame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    // Betting opens: the chips the own limit allows are enabled.
    HWND hView = GetDlgItem(hFrame, 10);
    ASSERT_NE(nullptr, hView);
    HWND hChip100 = GetDlgItem(hView, 200);
    HWND hChip5M = GetDlgItem(hView, 205);
    ASSERT_NE(nullptr, hChip100);
    ASSERT_TRUE(zqtest::PumpUntil([&] { return IsWindowEnabled(hChip100) != FALSE; }, 30000)) << m_Server.LogText();
    EXPECT_FALSE(IsWindowEnabled(hChip5M)) << "above the own limit of 50,000";

    // The chip 100, then the player area.
    PostMessageW(hChip100, BM_CLICK, 0, 0);
    zqtest::Pump(400);
    Click(hView, 127, 300);
    ASSERT_TRUE(zqtest::PumpUntil([&] { return ServerLogHas("baccarat bet area=1 amount=100 data=01000000000000006400000000000000 -> ok"); }, 8000))
        << m_Server.LogText();
    zqtest::Pump(1500);
    Shot(hFrame, L"baccarat_betting");

    // The round ends: the cards are dealt one a second, then the end panel.
    ASSERT_TRUE(zqtest::PumpUntil([&] { return ServerLogHas("baccarat table=1 end"); }, 20000)) << m_Server.LogText();
    EXPECT_TRUE(zqtest::PumpUntil([&] { return IsWindowEnabled(hChip100) == FALSE; }, 3000)) << "no bets after the end";
    zqtest::Pump(7500);
    Shot(hFrame, L"baccarat_game");

    // The banker queue: the join button sends the request, the leave button
    // takes its place, and the next free time makes the player the banker.
    HWND hJoin = GetDlgItem(hView, 206), hLeave = GetDlgItem(hView, 207);
    ASSERT_NE(nullptr, hJoin);
    ASSERT_NE(nullptr, hLeave);
    EXPECT_TRUE(IsWindowEnabled(hJoin));
    PostMessageW(hJoin, BM_CLICK, 0, 0);
    ASSERT_TRUE(zqtest::PumpUntil([&] { return ServerLogHas("baccarat apply chair=5 -> ok"); }, 5000))
        << m_Server.LogText();
    EXPECT_TRUE(zqtest::PumpUntil([&] { return IsWindowVisible(hLeave) && !IsWindowVisible(hJoin); }, 3000));
    ASSERT_TRUE(zqtest::PumpUntil([&] { return ServerLogHas("baccarat table=1 banker=5"); }, 15000))
        << m_Server.LogText();
    EXPECT_TRUE(IsWindowVisible(hLeave));

    // The game closes without a question (the own user sits at a betting
    // table that is not playing).
    HANDLE hProcess = GameProcess();
    ASSERT_NE(nullptr, hProcess);
    PostMessageW(GetDlgItem(hFrame, 100), BM_CLICK, 0, 0);
    bool bEnded = zqtest::PumpUntil([&] { return WaitForSingleObject(hProcess, 0) == WAIT_OBJECT_0; }, 10000);
    CloseHandle(hProcess);
    ASSERT_TRUE(bEnded);
    EXPECT_TRUE(zqtest::PumpUntil([&] { return ServerLogHas("standup -> ok"); }, 10000)) << m_Server.LogText();
    EXPECT_FALSE(ServerLogHas("error bad request")) << m_Server.LogText();
}

}  // namespace
