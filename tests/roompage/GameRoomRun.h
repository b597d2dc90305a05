// A room that starts a real game program, end to end: the local game server
// with a scenario, the room page in service, the kind's program and folder
// set, the game's process and frame taken once it is up, its screen saved,
// and everything put back (a game left behind by a failed test is ended).
#pragma once
#include <initializer_list>
#include <memory>
#include <string>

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

namespace roompage {

inline int AnswerRoomBox(const wchar_t* pszText, UINT, UINT, const wchar_t* pszCaption) {
    zqtest::Record(L"box %s | %s", pszCaption, pszText);
    return IDOK;
}

// A room page that stays open when its room asks to close.
class CGameRunRoom : public CRoomViewItem {
public:
    void CloseRoom(bool) override {}
};

// What the screen shows of a rectangle (screen coordinates), as a bitmap.
inline HBITMAP GrabScreen(const RECT& rc) {
    int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    HBITMAP hBitmap = zqtest::CreateDib32(cx, cy, nullptr);
    HDC hScreen = GetDC(nullptr);
    HDC hMemory = CreateCompatibleDC(hScreen);
    HGDIOBJ hOld = SelectObject(hMemory, hBitmap);
    BitBlt(hMemory, 0, 0, cx, cy, hScreen, rc.left, rc.top, SRCCOPY);
    SelectObject(hMemory, hOld);
    DeleteDC(hMemory);
    ReleaseDC(nullptr, hScreen);
    return hBitmap;
}

inline RECT ScreenRect(HWND hWnd) {
    RECT rc = {};
    GetWindowRect(hWnd, &rc);
    return rc;
}

// How the room starts its game.
struct GameRoomStart {
    const char* pszScenario;      // the local game server's scenario
    const wchar_t* pszLogName;    // the server's log name
    const wchar_t* pszServerName; // the room's name in the server list
    const wchar_t* pszProcess;    // the kind's program; null keeps the list's
    std::wstring Folder;          // program and current folder; empty keeps them
};

class GameRoomRun : public ::testing::Test {
protected:
    static void SetUpGameSuite(const wchar_t* pszApp) {
        if (AfxGetApp() == nullptr) {
            static CWinApp s_App(pszApp);
        }
        SetUpRoomProcess();
        SetLobbyInformationHook(AnswerRoomBox);
        SetInformationAnswerHook(AnswerRoomBox);
    }
    static void TearDownTestSuite() {
        SetLobbyInformationHook(nullptr);
        SetInformationAnswerHook(nullptr);
    }

    // A program folder of its own: the files of the program folder, and
    // the sub folders with everything in them. Also the current folder.
    void MakeGameFolder(const wchar_t* pszName, std::initializer_list<const wchar_t*> Files,
                        std::initializer_list<const wchar_t*> Folders) {
        m_Folder = zqtest::ScratchDir(pszName);
        std::wstring Bin = zqtest::BinDir();
        for (const wchar_t* pszFile : Files)
            ASSERT_TRUE(CopyFileW((Bin + pszFile).c_str(), (m_Folder + pszFile).c_str(), FALSE)) << Utf8(pszFile);
        for (const wchar_t* pszSub : Folders) {
            CreateDirectoryW((m_Folder + pszSub).c_str(), nullptr);
            zqtest::CopyFiles(Bin + pszSub, m_Folder + pszSub, L"*");
        }
        EnterFolder(m_Folder);
    }

    // The game starts in this folder, as it does beside CardHall.
    void EnterFolder(const std::wstring& Folder) {
        if (m_OldFolder.empty()) {
            wchar_t szFolder[MAX_PATH] = L"";
            GetCurrentDirectoryW(MAX_PATH, szFolder);
            m_OldFolder = szFolder;
        }
        SetCurrentDirectoryW(Folder.c_str());
    }

    // The server started with the scenario, its room in kind 10 in the list,
    // the room page in service with player1 and no table password.
    void OpenRoom(const GameRoomStart& Start) {
        if (!Start.Folder.empty()) {
            EnterFolder(Start.Folder);
            ASSERT_TRUE(g_GlobalUnits.SetProgramFolder(Start.Folder.c_str()));
        }
        BeginRoomTest(m_Frame);
        ASSERT_TRUE(m_Server.Start(Start.pszScenario, Start.pszLogName, "gameserver.py"));
        CServerListData& List = GetLobbyServerList();
        CListServer* pListServer = zqtest::InsertLocalRoom(List, 2, m_Server.GetPort(), Start.pszServerName);
        ASSERT_NE(nullptr, pListServer);
        CListKind* pKind = List.SearchGameKind(10);
        ASSERT_NE(nullptr, pKind);
        m_dwOldVersion = pKind->m_GameKind.dwClientVersion;
        if (Start.pszProcess != nullptr) {
            m_OldProcess = pKind->m_GameKind.szProcessName;
            wcscpy(pKind->m_GameKind.szProcessName, Start.pszProcess);
        }
        pKind->m_GameKind.dwClientVersion = 0x01000000;
        m_pRoom.reset(new CGameRunRoom());
        ASSERT_TRUE(OpenRoomPage(*m_pRoom, m_Frame, pListServer, 1000, 700)) << m_Server.LogText();
        m_pRoom->GetServerOption()->bPassword = false;
        m_pRoom->GetServerOption()->szPassword[0] = 0;
        zqtest::TakeLog();
    }

    void TearDown() override {
        HANDLE hProcess = GameProcess();
        EndRoomTest(m_pRoom, m_Frame);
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

    // The game's frame once the room linked it, within ms; its process is
    // kept and it stays above the room's window for the screen reads.
    HWND TakeGameFrame(DWORD ms) {
        HWND hFrame = nullptr;
        zqtest::PumpUntil([&] { return (hFrame = m_pRoom->GetGameLink().GetGameFrame()) != nullptr; }, ms);
        if (hFrame != nullptr) {
            GetWindowThreadProcessId(hFrame, &m_dwProcessID);
            SetWindowPos(hFrame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        return hFrame;
    }

    // A handle of the game's process (to wait on), or null.
    HANDLE GameProcess() {
        if (m_dwProcessID == 0) return nullptr;
        return OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, m_dwProcessID);
    }

    // Does what closes the game and waits for its process to end; false
    // when there was no process or it did not end within ms.
    template <class Action> bool GameEndsAfter(Action Close, DWORD ms) {
        HANDLE hProcess = GameProcess();
        EXPECT_NE(nullptr, hProcess) << "the game's process";
        if (hProcess == nullptr) return false;
        Close();
        bool bEnded = zqtest::PumpUntil([&] { return WaitForSingleObject(hProcess, 0) == WAIT_OBJECT_0; }, ms);
        CloseHandle(hProcess);
        return bEnded;
    }

    // The server's line of a granted seat.
    static std::string SatLine(WORD wTable, WORD wChair) {
        return "sit table=" + std::to_string(wTable) + " chair=" + std::to_string(wChair) + " password= -> ok";
    }
    // A left click on the chair of the grid; true once the server seated us.
    bool ClickChairAndSit(WORD wTable, WORD wChair) {
        ClickChair(m_pRoom->GetTableFrame(), wTable, wChair);
        return WaitServer(SatLine(wTable, wChair), 10000);
    }

    bool ServerLogHas(const std::string& Text) { return m_Server.LogText().find(Text) != std::string::npos; }
    bool WaitServer(const std::string& Text, DWORD ms) {
        return zqtest::PumpUntil([&] { return ServerLogHas(Text); }, ms);
    }
    int CountServer(const std::string& Text) {
        std::string Log = m_Server.LogText();
        int n = 0;
        for (size_t at = Log.find(Text); at != std::string::npos; at = Log.find(Text, at + 1)) n++;
        return n;
    }

    // The screen under the window saved as build/screenshots/<name>.png.
    static void SaveScreenShot(HWND hWnd, const wchar_t* pszName) {
        HBITMAP hShot = GrabScreen(ScreenRect(hWnd));
        EXPECT_FALSE(zqtest::SaveBitmapShot(hShot, pszName).empty()) << Utf8(pszName);
        DeleteObject(hShot);
    }

    CWnd m_Frame;
    std::unique_ptr<CGameRunRoom> m_pRoom;
    zqtest::CScriptedServer m_Server;
    std::wstring m_Folder, m_OldProcess, m_OldFolder;
    DWORD m_dwOldVersion = 0;
    DWORD m_dwProcessID = 0;
};

}  // namespace roompage
