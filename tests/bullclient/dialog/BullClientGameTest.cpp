// BullClient end to end: the room page against the local game server whose
// BullClient room plays (tests/servers/bullplay.py), the own user sits at a
// betting table, the room starts the real build/bin/BullClient.exe and it
// links back. The test picks a chip and clicks a betting area of the
// program's windows as a player would; the server's log shows the bet
// taken as its bytes, the game's end and the next free phase; the frame is
// shot with the hands open and the results up.
#include "roompage/GameRoomRun.h"
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

const wchar_t kServerName[] = L"百人牛牛房";
const WORD kTable = 1;  // three robot users sit at chairs 0 to 2
const WORD kChair = 3;
// The view's chip button of 100 and the first area's place in the frame's
// client area.
const int kChip100 = 200;
const POINT kArea1 = {258, 235};

struct AreaSearch {
    DWORD dwProcessID;
    POINT pt;
    HWND hFound;
};

// The game's visible top-level window (other than the frame) under a screen point.
BOOL CALLBACK FindArea(HWND hWnd, LPARAM lParam) {
    AreaSearch* pSearch = reinterpret_cast<AreaSearch*>(lParam);
    DWORD dwProcess = 0;
    GetWindowThreadProcessId(hWnd, &dwProcess);
    RECT rc = {};
    if (dwProcess == pSearch->dwProcessID && IsWindowVisible(hWnd) && GetWindowRect(hWnd, &rc) &&
        PtInRect(&rc, pSearch->pt) && rc.right - rc.left < 400) {
        pSearch->hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

// The game's visible top-level windows, for a failure's message.
BOOL CALLBACK ListWindow(HWND hWnd, LPARAM lParam) {
    std::pair<DWORD, std::string>* pList = reinterpret_cast<std::pair<DWORD, std::string>*>(lParam);
    DWORD dwProcess = 0;
    GetWindowThreadProcessId(hWnd, &dwProcess);
    RECT rc = {};
    if (dwProcess == pList->first && IsWindowVisible(hWnd) && GetWindowRect(hWnd, &rc))
        pList->second += " (" + std::to_string(rc.left) + "," + std::to_string(rc.top) + ")-(" +
                         std::to_string(rc.right) + "," + std::to_string(rc.bottom) + ")";
    return TRUE;
}

std::string GameWindows(DWORD dwProcessID) {
    std::pair<DWORD, std::string> List(dwProcessID, "");
    EnumWindows(ListWindow, reinterpret_cast<LPARAM>(&List));
    return List.second;
}

class BullClientGame : public roompage::GameRoomRun {
protected:
    static void SetUpTestSuite() { SetUpGameSuite(L"BullClientGameTest"); }

    // The game runs from the program folder, beside the lobby.
    void OpenRoom() {
        const char kScenario[] =
            "{\"timeout\": 75, \"kinds\": [20], \"play\": true,"
            " \"bull\": {\"free\": 2, \"bet\": 10, \"end\": 18, \"games\": 3, \"robot_bets\": 10, \"seed\": 3}}";
        GameRoomRun::OpenRoom({kScenario, L"BullClientGame", kServerName, L"BullClient.exe", zqtest::BinDir()});
    }
};

TEST_F(BullClientGame, BetPlacedAndRoundPlayed) {
    OpenRoom();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_pRoom->PerformSitDownAction(kTable, kChair));
    ASSERT_TRUE(WaitServer(SatLine(kTable, kChair), 10000)) << m_Server.LogText();
    // The program is up once its game joined the table.
    ASSERT_TRUE(WaitServer("bull join table=1 chair=3", 40000)) << m_Server.LogText();
    HWND hFrame = TakeGameFrame(0);
    ASSERT_NE(nullptr, hFrame);
    HWND hView = GetDlgItem(hFrame, 10);
    ASSERT_NE(nullptr, hView);
    HWND hChip = GetDlgItem(hView, kChip100);
    ASSERT_NE(nullptr, hChip);
    EXPECT_FALSE(IsWindowEnabled(hChip)) << "no bets before the game starts";

    // Betting: the chips are enabled; take 100 and click area 1 (天).
    ASSERT_TRUE(WaitServer("bull table=1 betting game=1", 15000)) << m_Server.LogText();
    ASSERT_TRUE(zqtest::PumpUntil([&] { return IsWindowEnabled(hChip) != FALSE; }, 8000)) << "chip 100 enabled";
    PostMessageW(hChip, BM_CLICK, 0, 0);
    zqtest::Pump(300);
    POINT pt = kArea1;
    ClientToScreen(hFrame, &pt);
    pt.x += 20;
    pt.y += 20;
    AreaSearch Search = {m_dwProcessID, pt, nullptr};
    ASSERT_TRUE(zqtest::PumpUntil([&] {
        EnumWindows(FindArea, reinterpret_cast<LPARAM>(&Search));
        return Search.hFound != nullptr;
    }, 5000)) << "the area window is shown at " << pt.x << "," << pt.y << ":" << GameWindows(m_dwProcessID);
    POINT ptArea = pt;
    ScreenToClient(Search.hFound, &ptArea);
    PostMessageW(Search.hFound, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptArea.x, ptArea.y));
    PostMessageW(Search.hFound, WM_LBUTTONUP, 0, MAKELPARAM(ptArea.x, ptArea.y));
    ASSERT_TRUE(WaitServer("bull bet area=1 amount=100 -> ok", 8000)) << m_Server.LogText();
    // SUB_C_PLACE_JETTON as its 16 bytes.
    EXPECT_TRUE(ServerLogHas("main=100 sub=1 data=01000000000000006400000000000000")) << m_Server.LogText();

    // The game ends: the view deals, the hands open at 5 seconds left and
    // the results show; then the next free phase.
    ASSERT_TRUE(WaitServer("bull table=1 end game=1", 15000)) << m_Server.LogText();
    EXPECT_FALSE(IsWindowVisible(Search.hFound)) << "the areas close with the betting clock";
    // The deal takes 1.5 s and 25 cards of 0.3 s; at 5 s left every hand opens.
    zqtest::Pump(14000);
    SaveScreenShot(hFrame, L"bullclient_game");
    ASSERT_TRUE(WaitServer("bull table=1 free game=1", 10000)) << m_Server.LogText();
    EXPECT_TRUE(IsWindow(hFrame)) << "the game took every message";
    EXPECT_TRUE(m_Server.Errors().empty()) << m_Server.LogText();
}

}  // namespace
