// Baccarat end to end: the room page against the local game server with
// its scripted baccarat table, the own user sits down at a betting table,
// the room starts Baccarat.exe and it links back; the table runs free time,
// betting with robot bets and the deal. From this process the test clicks
// the chip 100 and the player area on the game's view, sees the bet reach
// the server as its exact request and the round end, saves the table as
// the player sees it, and closes the game.
#include "roompage/GameRoomRun.h"
#include <gtest/gtest.h>
#include <string>

namespace {

const wchar_t kServerName[] = L"百家乐测试房";
const WORD kTable = 1;
const WORD kChair = 5;

class BaccaratGame : public roompage::GameRoomRun {
protected:
    static void SetUpTestSuite() { SetUpGameSuite(L"BaccaratGameTest"); }

    // A program folder as a player's: the game, the modules it loads by
    // name, the shop, the side panel's placeholder, faces and the kind's
    // folder with its table pictures and sounds.
    void OpenRoom() {
        MakeGameFolder(L"BaccaratGameFolder",
                       {L"Baccarat.exe", L"TableCore.dll", L"Courier.dll", L"AvatarView.dll", L"Shop.dll"},
                       {L"DefaultAd\\", L"Face\\", L"ChatTips\\", L"Baccarat\\", L"Baccarat\\sound\\"});
        if (HasFatalFailure()) return;
        const char* pszScenario =
            "{\"timeout\": 60, \"kinds\": [30], \"play\": true, \"baccarat\": {\"free\": 2, \"bet\": 10, "
            "\"end\": 10, \"seed\": 5, \"queue_bots\": false}}";
        GameRoomRun::OpenRoom({pszScenario, L"BaccaratGame", kServerName, L"Baccarat.exe", m_Folder});
    }

    static void Click(HWND hWnd, int x, int y) {
        PostMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        PostMessageW(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
};

TEST_F(BaccaratGame, SitBetAndPlayARound) {
    OpenRoom();
    ASSERT_FALSE(HasFatalFailure());
    m_pRoom->OnChairLeftClick(kTable, kChair);
    ASSERT_TRUE(WaitServer(SatLine(kTable, kChair), 10000)) << m_Server.LogText();
    ASSERT_TRUE(zqtest::PumpUntil([&] { return ServerLogHas("baccarat join table=1 chair=5"); }, 30000))
        << m_Server.LogText();
    HWND hFrame = TakeGameFrame(10000);
    ASSERT_NE(nullptr, hFrame);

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
    SaveScreenShot(hFrame, L"baccarat_betting");

    // The round ends: the cards are dealt one a second, then the end panel.
    ASSERT_TRUE(zqtest::PumpUntil([&] { return ServerLogHas("baccarat table=1 end"); }, 20000)) << m_Server.LogText();
    EXPECT_TRUE(zqtest::PumpUntil([&] { return IsWindowEnabled(hChip100) == FALSE; }, 3000)) << "no bets after the end";
    zqtest::Pump(7500);
    SaveScreenShot(hFrame, L"baccarat_game");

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
    ASSERT_TRUE(GameEndsAfter([&] { PostMessageW(GetDlgItem(hFrame, 100), BM_CLICK, 0, 0); }, 10000));
    EXPECT_TRUE(zqtest::PumpUntil([&] { return ServerLogHas("standup -> ok"); }, 10000)) << m_Server.LogText();
    EXPECT_FALSE(ServerLogHas("error bad request")) << m_Server.LogText();
}

}  // namespace
