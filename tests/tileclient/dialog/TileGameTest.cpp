// TileClient end to end: the room page against the local game server with
// its scripted mahjong table (tileplay.py), the own user sits down beside
// three robots, the room starts build/bin/TileClient.exe and it links back.
// From here the test presses the game's start button and its trustee
// button; the game then plays its round by itself (the turn clock in
// trusteeship discards and claims the win), which the server's log shows
// request by request; the score panel follows, and the screen is saved as
// build/screenshots/tileclient_game.png. Closing the room quits the game.
#include "roompage/GameRoomRun.h"
#include <gtest/gtest.h>
#include <string>

namespace {

const wchar_t kServerName[] = L"四人麻将测试房";
// The view's child ids: start and trustee buttons.
const int kViewID = 10, kStartButton = 100, kTrusteeButton = 109;

class TileGame : public roompage::GameRoomRun {
protected:
    static void SetUpTestSuite() { SetUpGameSuite(L"TileGameTest"); }

    void SetUp() override {
        OpenRoom({"{\"timeout\": 45, \"kinds\": [10], \"play\": true}", L"TileGame", kServerName, nullptr, L""});
    }

    static void Click(HWND hButton) { PostMessageW(hButton, BM_CLICK, 0, 0); }
    static bool IsShown(HWND hWnd) { return hWnd != nullptr && IsWindowVisible(hWnd); }
};

TEST_F(TileGame, RoomStartsTheGameAndARoundIsPlayedToTheScorePanel) {
    // Table 1 holds three robots; the own user takes chair 3.
    ASSERT_TRUE(ClickChairAndSit(1, 3)) << m_Server.LogText();
    ASSERT_TRUE(WaitServer("tile option -> free scene", 40000)) << m_Server.LogText();
    HWND hFrame = TakeGameFrame(10000);
    ASSERT_NE(nullptr, hFrame);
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
    EXPECT_TRUE(GameEndsAfter([&] { m_pRoom->CloseRoomViewItem(); }, 10000));
}

}  // namespace
