// The game frame end to end: the room page against the local game server,
// the own user sits down, the room starts FrameTestGame.exe (a game on
// TableCore's frame whose view draws only through the framework's drawing
// operations) and it links back. Checked from this process: the frame's
// size and parts through Win32 calls on the game's windows, the view's
// pixels on the screen (faces, a clock, a ready mark, the scroll message of
// a frame system message from the server), the chat from the side panel's
// input to the server byte for byte and back into the chat output, and the
// close with the forced-quit question answered no, then yes. Checked from
// the game's log: the columns of the user list by genre, the card's user
// and the questions with their answers.
#include "GameRoomRun.h"
#include "RoomPageFixture.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <commctrl.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

typedef std::vector<std::string> TextLines;

const wchar_t kServerName[] = L"框架测试房";
const wchar_t kGameName[] = L"FrameTestGame";
// The view's fill where the game draws nothing.
const COLORREF kViewGround = RGB(0x00, 0x00, 0x96);
const wchar_t kForcedQuit[] = L"你正在游戏中，强行退出将被托管，确实要强退吗？";

using roompage::ScreenRect;
using roompage::Utf8;

std::string Hex(const void* pData, size_t nSize) {
    static const char kDigits[] = "0123456789abcdef";
    std::string Out;
    for (size_t i = 0; i < nSize; i++) {
        BYTE b = static_cast<const BYTE*>(pData)[i];
        Out += kDigits[b >> 4];
        Out += kDigits[b & 15];
    }
    return Out;
}

// A window's rectangle in its parent's client coordinates.
RECT ChildRect(HWND hParent, HWND hChild) {
    RECT rc = {};
    GetWindowRect(hChild, &rc);
    MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

std::string RectText(const RECT& rc) {
    return "(" + std::to_string(rc.left) + ", " + std::to_string(rc.top) + ", " + std::to_string(rc.right) + ", " +
           std::to_string(rc.bottom) + ")";
}

// What the screen shows of a rectangle (screen coordinates).
class ScreenGrab {
public:
    explicit ScreenGrab(const RECT& rc) : m_rc(rc), m_hBitmap(roompage::GrabScreen(rc)) {
        m_pPixels.reset(new zqtest::Capture(m_hBitmap));
    }
    ~ScreenGrab() { DeleteObject(m_hBitmap); }
    ScreenGrab(const ScreenGrab&) = delete;
    ScreenGrab& operator=(const ScreenGrab&) = delete;
    const zqtest::Capture& Pixels() const { return *m_pPixels; }

private:
    RECT m_rc;
    HBITMAP m_hBitmap;
    std::unique_ptr<zqtest::Capture> m_pPixels;
};

// Pixels inside rc that are not the colour.
int CountOther(const zqtest::Capture& Pixels, COLORREF cr, const RECT& rc) {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; y++)
        for (int x = rc.left; x < rc.right; x++)
            if (Pixels.At(x, y) != cr) n++;
    return n;
}

// Pixels inside rc whose channels are all at least 0xE0.
int CountWhite(const zqtest::Capture& Pixels, const RECT& rc) {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; y++)
        for (int x = rc.left; x < rc.right; x++) {
            COLORREF cr = Pixels.At(x, y);
            if (cr != CLR_INVALID && GetRValue(cr) >= 0xE0 && GetGValue(cr) >= 0xE0 && GetBValue(cr) >= 0xE0) n++;
        }
    return n;
}

// Pixels whose channels are all below 0x60 (text on a light ground).
int CountDark(const zqtest::Capture& Pixels) {
    int n = 0;
    for (int y = 0; y < Pixels.Height(); y++)
        for (int x = 0; x < Pixels.Width(); x++) {
            COLORREF cr = Pixels.At(x, y);
            if (GetRValue(cr) < 0x60 && GetGValue(cr) < 0x60 && GetBValue(cr) < 0x60) n++;
        }
    return n;
}

RECT Around(POINT pt, int r) { return RECT{pt.x - r, pt.y - r, pt.x + r, pt.y + r}; }

// The game's view layout as it logged it: per view chair its face, ready
// mark and clock points.
struct ViewLayout {
    POINT Face[4] = {}, Ready[4] = {}, Timer[4] = {};
};

class FrameGame : public roompage::GameRoomRun {
protected:
    static void SetUpTestSuite() { SetUpGameSuite(L"RoomPageTest"); }

    // A program folder with the game, the libraries it loads by name, the
    // side panel's placeholder, the faces and the kind's table pictures.
    void MakeFrameGameFolder() {
        MakeGameFolder(L"FrameGameFolder", {L"FrameTestGame.exe", L"TableCore.dll", L"Courier.dll", L"AvatarView.dll"},
                       {L"DefaultAd\\", L"Face\\", L"ChatTips\\"});
        if (HasFatalFailure()) return;
        std::wstring Kind = m_Folder + kGameName + L"\\";
        CreateDirectoryW(Kind.c_str(), nullptr);
        ASSERT_TRUE(zqtest::CopyFiles(zqtest::BinDir() + L"TileClient\\", Kind, L"*"));
        m_LogPath = m_Folder + L"game.log";
        SetEnvironmentVariableW(L"ZQ_TEST_GAME_LOG", m_LogPath.c_str());
    }

    // The room of that server type in service, the kind's program our game.
    void OpenRoom(int nServerType, const wchar_t* pszAnswers) {
        MakeFrameGameFolder();
        if (HasFatalFailure()) return;
        SetEnvironmentVariableW(L"ZQ_FRAME_GAME_ANSWERS", pszAnswers);
        std::string Scenario = "{\"timeout\": 90, \"kinds\": [10], \"server_type\": " + std::to_string(nServerType) + "}";
        GameRoomRun::OpenRoom({Scenario.c_str(), L"FrameGame", kServerName, L"FrameTestGame.exe", m_Folder});
    }

    void TearDown() override {
        GameRoomRun::TearDown();
        SetEnvironmentVariableW(L"ZQ_TEST_GAME_LOG", nullptr);
        SetEnvironmentVariableW(L"ZQ_FRAME_GAME_ANSWERS", nullptr);
    }

    // Sits down, waits for the game to be linked and its clock set; the frame.
    HWND SitAndStartGame(WORD wTable, WORD wChair) {
        EXPECT_TRUE(ClickChairAndSit(wTable, wChair)) << m_Server.LogText();
        bool bUp = zqtest::PumpUntil([&] { return GameLogHas("clock set"); }, 30000);
        EXPECT_TRUE(bUp) << GameLogText();
        if (!bUp) return nullptr;
        HWND hFrame = TakeGameFrame(0);
        zqtest::Pump(300);
        return hFrame;
    }

    std::string GameLogText() { return zqtest::ReadFileBytes(m_LogPath); }
    TextLines GameLog() {
        TextLines Lines;
        std::istringstream In(GameLogText());
        for (std::string Line; std::getline(In, Line);) Lines.push_back(Line);
        return Lines;
    }
    bool GameLogHas(const std::string& Line) {
        for (const std::string& s : GameLog())
            if (s == Line) return true;
        return false;
    }
    // The lines that start with the prefix.
    TextLines GameLogLines(const std::string& Prefix) {
        TextLines Out;
        for (const std::string& s : GameLog())
            if (s.compare(0, Prefix.size(), Prefix) == 0) Out.push_back(s);
        return Out;
    }
    ViewLayout ReadLayout() {
        ViewLayout Layout;
        for (const std::string& Line : GameLogLines("layout ")) {
            int i = 0;
            POINT f, r, t;
            if (sscanf(Line.c_str(), "layout %d face %ld %ld ready %ld %ld timer %ld %ld", &i, &f.x, &f.y, &r.x, &r.y,
                       &t.x, &t.y) == 7 && i >= 0 && i < 4) {
                Layout.Face[i] = f;
                Layout.Ready[i] = r;
                Layout.Timer[i] = t;
            }
        }
        return Layout;
    }

    // A question's line in the game's log.
    static std::string AskLine(const wchar_t* pszText, const char* pszAnswer) {
        return "ask " + Utf8(L"温馨提示") + " | " + Utf8(pszText) + " -> " + pszAnswer;
    }

    // Clicks a button of the game from here.
    static void ClickButton(HWND hButton) { PostMessageW(hButton, BM_CLICK, 0, 0); }

    std::wstring m_LogPath;
};

// Table 1 of the gold room holds three players; the own user makes it four
// and the table starts playing.
TEST_F(FrameGame, GoldRoomFrameViewPanelChatAndForcedQuit) {
    OpenRoom(2, L"ny");
    ASSERT_FALSE(HasFatalFailure());
    HWND hFrame = SitAndStartGame(1, 3);
    ASSERT_NE(nullptr, hFrame);
    ASSERT_TRUE(IsWindowVisible(hFrame));
    TextLines Titles = GameLogLines("title height ");
    ASSERT_EQ(1u, Titles.size()) << GameLogText();
    int nTitle = atoi(Titles[0].c_str() + 13);
    EXPECT_EQ(36, nTitle);

    // The frame and its parts, read off the game's windows.
    RECT rcFrame = ScreenRect(hFrame);
    EXPECT_EQ(1025, rcFrame.right - rcFrame.left);
    EXPECT_EQ(739, rcFrame.bottom - rcFrame.top);
    EXPECT_EQ(0, GetWindowLongW(hFrame, GWL_STYLE) & WS_CAPTION);
    HWND hView = GetDlgItem(hFrame, 10);
    ASSERT_NE(nullptr, hView);
    EXPECT_EQ(RectText({5, nTitle, 5 + 780, nTitle + 698}), RectText(ChildRect(hFrame, hView)));
    HWND hSplitter = GetDlgItem(hFrame, 1039);
    ASSERT_NE(nullptr, hSplitter);
    RECT rcSplitter = ChildRect(hFrame, hSplitter);
    EXPECT_EQ(780, rcSplitter.left);
    EXPECT_EQ(nTitle, rcSplitter.top);
    EXPECT_EQ(739 - 5, rcSplitter.bottom);
    RECT rcClose = ChildRect(hFrame, GetDlgItem(hFrame, 100));
    int w = rcClose.right - rcClose.left;
    EXPECT_GT(w, 0);
    const POINT Buttons[3] = {{1025 - 5 - w, 3}, {1025 - 5 - 2 * w, 3}, {1025 - 5 - 3 * w, 3}};
    for (int i = 0; i < 3; i++) {
        RECT rc = ChildRect(hFrame, GetDlgItem(hFrame, 100 + i));
        EXPECT_EQ(Buttons[i].x, rc.left) << "button " << 100 + i;
        EXPECT_EQ(Buttons[i].y, rc.top) << "button " << 100 + i;
    }
    RECT rcOption = ChildRect(hFrame, GetDlgItem(hFrame, 103));
    int b = rcOption.right - rcOption.left;
    EXPECT_GT(b, 0);
    const POINT Glass[3] = {{1025 - 349, 6}, {1025 - 346 + b, 6}, {1025 - 343 + 2 * b, 6}};
    for (int i = 0; i < 3; i++) {
        RECT rc = ChildRect(hFrame, GetDlgItem(hFrame, 103 + i));
        EXPECT_EQ(Glass[i].x, rc.left) << "button " << 103 + i;
        EXPECT_EQ(Glass[i].y, rc.top) << "button " << 103 + i;
    }
    // The side panel: the dialog child that holds the chat input.
    HWND hPanel = nullptr;
    for (HWND h = GetWindow(hFrame, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
        if (GetDlgItem(h, 8000) != nullptr) hPanel = h;
    ASSERT_NE(nullptr, hPanel);
    EXPECT_TRUE(IsWindowVisible(hPanel));
    EXPECT_EQ(RectText({784, nTitle, 1025 - 1, 739}), RectText(ChildRect(hFrame, hPanel)));
    {
        ScreenGrab Grab(ScreenRect(hPanel));
        EXPECT_GT(CountWhite(Grab.Pixels(), RECT{135, 4, 231, 23}), 20) << "the card's name in white";
    }

    // The user list's columns of a gold room, and the first user on the card.
    EXPECT_EQ(Utf8(L"columns 用户名/110 金币/60 等级积分/60 魅力/60 经验值/50 总局/60 胜局/60 输局/60 和局/60 "
                   L"逃局/60 胜率/60 逃率/60 旁观用户/90 个性签名/90"),
              GameLogLines("columns").at(0));
    EXPECT_EQ((TextLines{"card 10001 player1 rows 4"}), GameLogLines("card "));
    EXPECT_TRUE(ServerLogHas("game main=100 sub=1 size=4 data=01020304"));

    // The view: the four players' faces, the own chair's clock (view chair 2).
    ViewLayout Layout = ReadLayout();
    RECT rcView = ScreenRect(hView);
    {
        ScreenGrab Grab(rcView);
        const zqtest::Capture& Pixels = Grab.Pixels();
        for (int i = 0; i < 4; i++) {
            RECT rcFace = {Layout.Face[i].x, Layout.Face[i].y, Layout.Face[i].x + 48, Layout.Face[i].y + 48};
            EXPECT_GT(CountOther(Pixels, kViewGround, rcFace), 48 * 48 / 3) << "face of view chair " << i;
        }
        EXPECT_GT(CountOther(Pixels, kViewGround, Around(Layout.Timer[2], 12)), 100) << "the own clock";
        EXPECT_EQ(0, CountOther(Pixels, kViewGround, Around(Layout.Timer[0], 12))) << "no clock at view chair 0";
        EXPECT_EQ(0, CountOther(Pixels, kViewGround, RECT{214, 160, 565, 400})) << "no scroll message yet";
    }
    TextLines Ticks = GameLogLines("OnTimerMessage 3 ");
    ASSERT_FALSE(Ticks.empty());
    EXPECT_EQ("OnTimerMessage 3 30 1", Ticks[0]);

    // The chat: typed into the panel's input, sent with its button; the
    // server gets the table chat byte for byte and sends it back.
    const std::wstring Text = L"大家好，出牌吧";
    HWND hInput = GetDlgItem(hPanel, 8000);
    ASSERT_NE(nullptr, hInput);
    DWORD_PTR dwResult = 0;
    ASSERT_NE(0, SendMessageTimeoutW(hInput, WM_SETTEXT, 0, (LPARAM)Text.c_str(), SMTO_NORMAL, 5000, &dwResult));
    ClickButton(GetDlgItem(hPanel, 1046));
    ASSERT_TRUE(zqtest::PumpUntil([&] { return ServerLogHas("frame chat"); }, 10000)) << m_Server.LogText();
    BYTE cbChat[80 + 16] = {};
    WORD wBytes = (WORD)((Text.size() + 1) * 2);
    memcpy(cbChat, &wBytes, 2);
    DWORD dwSender = 10001;
    memcpy(cbChat + 8, &dwSender, 4);
    memcpy(cbChat + 80, Text.c_str(), wBytes);
    std::string Expected = "frame chat size=" + std::to_string(80 + wBytes) + " data=" + Hex(cbChat, 80 + wBytes);
    EXPECT_TRUE(ServerLogHas(Expected)) << Expected << "\n" << m_Server.LogText();
    std::string ChatLine = "chat from 10001 colour 000000: " + Utf8(Text);
    EXPECT_TRUE(zqtest::PumpUntil([&] { return GameLogHas(ChatLine); }, 10000)) << GameLogText();
    HWND hOutput = GetDlgItem(hPanel, 1004);
    ASSERT_NE(nullptr, hOutput);
    bool bShown = zqtest::PumpUntil([&] {
        wchar_t szOutput[1024] = L"";
        SendMessageTimeoutW(hOutput, WM_GETTEXT, 1024, (LPARAM)szOutput, SMTO_NORMAL, 5000, &dwResult);
        return wcsstr(szOutput, Text.c_str()) != nullptr;
    }, 5000);
    EXPECT_TRUE(bShown) << "the chat line in the chat output";
    bool bDrawn = zqtest::PumpUntil([&] {
        ScreenGrab Grab(ScreenRect(hOutput));
        return CountDark(Grab.Pixels()) > 40;
    }, 5000);
    EXPECT_TRUE(bDrawn) << "the chat line drawn on the screen";
    wchar_t szInput[64] = L"?";
    SendMessageTimeoutW(hInput, WM_GETTEXT, 64, (LPARAM)szInput, SMTO_NORMAL, 5000, &dwResult);
    EXPECT_STREQ(L"", szInput) << "the input is cleared";

    // As a player sees it after sitting down.
    zqtest::Pump(300);
    SaveScreenShot(hFrame, L"gameframe_seated");

    // The scroll message: a frame system message with flag 0x0100 from the
    // server rises in the box and stays at its top.
    const std::wstring Notice = L"欢迎来到框架测试房，祝您游戏愉快！";
    std::vector<BYTE> Trigger(2 + 4 + (Notice.size() + 1) * 2);
    WORD wHead[3] = {108, 0x0100, (WORD)((Notice.size() + 1) * 2)};
    memcpy(&Trigger[0], wHead, 6);
    memcpy(&Trigger[6], Notice.c_str(), (Notice.size() + 1) * 2);
    ASSERT_TRUE(m_pRoom->SendShopData(100, 240, Trigger.data(), (WORD)Trigger.size()));
    ASSERT_TRUE(zqtest::PumpUntil([&] { return GameLogHas("OnFrameMessage 108 " + std::to_string(Trigger.size() - 2)); },
                                  10000))
        << GameLogText();
    bool bAtTop = zqtest::PumpUntil([&] {
        ScreenGrab Grab(rcView);
        return CountWhite(Grab.Pixels(), RECT{214, 160, 565, 200}) > 40;
    }, 12000);
    EXPECT_TRUE(bAtTop) << "the scroll message's text at the top of its box";

    // Leaving while playing: no keeps the game, yes ends it; the room stands
    // the user up once the channel closed.
    HWND hClose = GetDlgItem(hFrame, 100);
    ClickButton(hClose);
    ASSERT_TRUE(zqtest::PumpUntil([&] { return GameLogHas(AskLine(kForcedQuit, "no")); }, 10000)) << GameLogText();
    zqtest::Pump(300);
    EXPECT_TRUE(IsWindow(hFrame)) << "no keeps the game";
    EXPECT_FALSE(GameLogHas("frame destroyed"));
    ASSERT_TRUE(GameEndsAfter([&] { ClickButton(hClose); }, 10000)) << GameLogText();
    EXPECT_TRUE(GameLogHas(AskLine(kForcedQuit, "yes")));
    TextLines Log = GameLog();
    ASSERT_GE(Log.size(), 2u);
    EXPECT_EQ((TextLines{"frame destroyed", "exit"}), TextLines(Log.end() - 2, Log.end()));
    EXPECT_TRUE(zqtest::PumpUntil([&] { return ServerLogHas("standup -> ok"); }, 10000)) << m_Server.LogText();
    EXPECT_TRUE(ServerLogHas("leftgame main=2 sub=4")) << "the room told the server the player left the game";
    EXPECT_EQ(nullptr, m_pRoom->GetGameLink().GetGameWindow());
    IUserItem* pMe = m_pRoom->GetMeUserItem();
    ASSERT_NE(nullptr, pMe);
    EXPECT_TRUE(zqtest::PumpUntil([&] { return pMe->GetUserData()->wTableID == 0xFFFF; }, 5000));
}

// A score room (genre 1): its columns; table 2 has a seated player at chair
// 0 and a ready one at chair 1, the own user takes chair 2 and nobody plays,
// so the frame closes without a question.
TEST_F(FrameGame, ScoreRoomColumnsReadyMarkAndQuitWithoutQuestion) {
    OpenRoom(1, L"");
    ASSERT_FALSE(HasFatalFailure());
    HWND hFrame = SitAndStartGame(2, 2);
    ASSERT_NE(nullptr, hFrame);
    EXPECT_EQ(Utf8(L"columns 用户名/110 积分/60 金币/60 等级积分/60 魅力/60 经验值/50 总局/60 胜局/60 输局/60 "
                   L"和局/60 逃局/60 胜率/60 逃率/60 旁观用户/90 个性签名/90"),
              GameLogLines("columns").at(0));
    EXPECT_EQ((TextLines{"card 10001 player1 rows 3"}), GameLogLines("card "));

    // Chair 0 shows at view chair 0, the ready chair 1 at view chair 1.
    ViewLayout Layout = ReadLayout();
    HWND hView = GetDlgItem(hFrame, 10);
    ASSERT_NE(nullptr, hView);
    {
        ScreenGrab Grab(ScreenRect(hView));
        EXPECT_GT(CountOther(Grab.Pixels(), kViewGround, Around(Layout.Ready[1], 10)), 60) << "ready mark";
        EXPECT_EQ(0, CountOther(Grab.Pixels(), kViewGround, Around(Layout.Ready[0], 10))) << "seated, not ready";
        RECT rcEmpty = {Layout.Face[3].x, Layout.Face[3].y, Layout.Face[3].x + 48, Layout.Face[3].y + 48};
        EXPECT_EQ(0, CountOther(Grab.Pixels(), kViewGround, rcEmpty)) << "the empty chair";
    }

    ASSERT_TRUE(GameEndsAfter([&] { ClickButton(GetDlgItem(hFrame, 100)); }, 10000)) << GameLogText();
    EXPECT_TRUE(GameLogLines("ask ").size() == 1u) << "only the shop's notice: " << GameLogText();
    EXPECT_TRUE(zqtest::PumpUntil([&] { return ServerLogHas("standup -> ok"); }, 10000)) << m_Server.LogText();
    EXPECT_FALSE(ServerLogHas("leftgame")) << "not playing";
}

}  // namespace

namespace {

// While playing (the close button asks, and no keeps the game), the room
// closes: its quit ends the link, so the game closes by itself without the
// forced-quit question.
TEST_F(FrameGame, RoomClosedWhilePlayingQuitsWithoutQuestion) {
    OpenRoom(2, L"n");
    ASSERT_FALSE(HasFatalFailure());
    HWND hFrame = SitAndStartGame(1, 3);
    ASSERT_NE(nullptr, hFrame);
    ClickButton(GetDlgItem(hFrame, 100));
    ASSERT_TRUE(zqtest::PumpUntil([&] { return GameLogHas(AskLine(kForcedQuit, "no")); }, 10000)) << GameLogText();
    ASSERT_TRUE(GameEndsAfter([&] { m_pRoom->CloseRoomViewItem(); }, 5000));
    EXPECT_EQ(2u, GameLogLines("ask ").size()) << "the shop's notice and the one question: " << GameLogText();
    TextLines Log = GameLog();
    ASSERT_GE(Log.size(), 2u);
    EXPECT_EQ((TextLines{"frame destroyed", "exit"}), TextLines(Log.end() - 2, Log.end())) << "it quit, it was not ended";
}

}  // namespace
