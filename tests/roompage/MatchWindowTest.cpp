// The match window: the progress bar's width, the fee, mode and hint texts,
// the buttons each match state shows, the buttons' and tabs' calls on the
// room, and the header as drawn. Screenshots of the window before and after
// the sign-up are saved for a person to look at.
#include "hall/frame/GlobalUnits.h"
#include "hall/room/MatchWindow.h"
#include "support/TestSupport.h"
#include "RoomPageFixture.h"
#include <gtest/gtest.h>
#include <commctrl.h>
#include <string>
#include <vector>

namespace {

using zqtest::Record;
using zqtest::TakeLog;

// Each row gives a waiting count, a required count, the flags and the full width in pixels. The
// share is cut down to whole pixels, so 1 of 3 over 100 gives 33.
TEST(MatchWindowTexts, ProgressWidth) {
    const struct {
        WORD wWait, wPlayers;
        DWORD dwFlags;
        int nWidth, nExpected;
    } Cases[] = {
        {2, 6, 0, 600, 200},     // one third
        {0, 6, 0, 600, 0},
        {6, 6, 0, 600, 600},
        {9, 6, 0, 600, 600},     // more waiting than needed: full
        {1, 3, 0, 100, 33},
        {2, 6, 0x400, 600, 600}, // the server shows no share
        {0, 0, 0, 600, 600},     // no count to start: full, not a division by 0
        {5, 0, 0, 736, 736},
        {2, 6, 0, 0, 0},
    };
    for (const auto& c : Cases)
        EXPECT_EQ(c.nExpected, GetMatchProgressWidth(c.wWait, c.wPlayers, c.dwFlags, c.nWidth))
            << c.wWait << "/" << c.wPlayers << " flags " << c.dwFlags;
}

TEST(MatchWindowTexts, FeeModeHintAndDots) {
    // A fee of zero or less reads as free whatever the type, so type 3 has its own pledge text
    // only with a positive fee. Types 1 and 4 share the plain deduction text.
    const struct {
        DWORD dwType;
        INT32 lFee;
        const wchar_t* pszText;
    } Fees[] = {
        {1, 0, L"免费"},
        {2, -5, L"免费"},
        {3, 500, L"500 金币押入比赛（退赛时退还剩余金币）"},
        {3, 0, L"免费"},
        {1, 200, L"扣除200金币"},
        {4, 1, L"扣除1金币"},
    };
    for (const auto& c : Fees) EXPECT_STREQ(c.pszText, (LPCWSTR)FormatMatchFee(c.dwType, c.lFee)) << c.lFee;
    EXPECT_STREQ(L"3局一轮", (LPCWSTR)FormatMatchMode(1, 3));
    EXPECT_STREQ(L"每5局轮换", (LPCWSTR)FormatMatchMode(3, 5));
    // The second number is how many dots trail the hint: 0 adds none, 3 adds three.
    EXPECT_STREQ(L"请您点击报名按钮报名，将在 6 人报名后开赛", (LPCWSTR)FormatMatchHint(6, 0));
    EXPECT_STREQ(L"请您点击报名按钮报名，将在 6 人报名后开赛···", (LPCWSTR)FormatMatchHint(6, 3));
    int nDots = 0;
    // The direction is kept outside the loop because the count alone can't tell a 2 on the way up
    // from a 2 on the way down. Eight steps from 0 pass both turning points, 3 and 0.
    bool bGrow = true;
    std::vector<int> Steps;
    for (int i = 0; i < 8; i++) Steps.push_back(nDots = StepMatchDots(nDots, bGrow));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 2, 1, 0, 1, 2}), Steps);
}

// Stands in for the room. Each request of the window leaves a line in the shared log, so a test
// can compare which calls came, in what order and with which ids. Asking for the waiting count
// leaves no line.
class CRecordingSink : public IMatchWindowSink {
public:
    // Set directly by the tests; the window gets it through MatchWaitCount.
    WORD wWaitCount = 0;
    WORD MatchWaitCount() override { return wWaitCount; }
    bool MatchSignUp() override {
        Record(L"sign up");
        return true;
    }
    void MatchWithdraw() override { Record(L"withdraw"); }
    void MatchCloseRoom() override { Record(L"close room"); }
    void MatchShowPlaza() override { Record(L"plaza"); }
    void MatchShowFullPage() override { Record(L"full page"); }
    void MatchShowTables() override { Record(L"tables"); }
    CString MatchRankURL(WORD wKindID, WORD wServerID) override {
        Record(L"rank url %u %u", (unsigned)wKindID, (unsigned)wServerID);
        return CString(L"http://127.0.0.1/MatchRank.aspx");
    }
    CString MatchRuleURL(WORD wKindID, WORD wServerID) override {
        Record(L"rule url %u %u", (unsigned)wKindID, (unsigned)wServerID);
        return CString(L"http://127.0.0.1/MatchRule.aspx");
    }
};

// The server data and the sink are ready after SetUp, but the window is made only when a test
// calls Create(). A test can therefore change m_Server, or call m_Window, before the window
// exists.
class MatchWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(roompage::StartLobbyForRooms());
    }
    void SetUp() override {
        // The frame has to be visible, as a child of a hidden window is not painted and the header
        // test reads painted pixels.
        m_Frame.CreateEx(0, AfxRegisterWndClass(0), L"CardHall", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                         CRect(0, 0, 760, 620), nullptr, 0);
        memset(&m_Server, 0, sizeof(m_Server));
        m_Server.wMatchPlayers = 6;
        m_Server.dwMatchType = 1;
        m_Server.wKindID = 10;
        m_Server.wServerID = 3;
        m_Server.dwServerFlags = SERVER_FLAG_MATCH_RANK_PAGE;
        wcscpy(m_Server.szServerName, L"四人麻将比赛");
    }
    // Handles are checked because a test may have stopped before its window was made. Draining the
    // queue keeps leftover messages from reaching the next test.
    void TearDown() override {
        if (m_Window.GetSafeHwnd() != nullptr) m_Window.DestroyWindow();
        if (m_Frame.GetSafeHwnd() != nullptr) m_Frame.DestroyWindow();
        zqtest::DrainMessages();
    }
    // The log is emptied at the end, so what creation itself recorded doesn't count in a test's
    // comparison.
    void Create() {
        m_Window.SetWindowSize(736, 600);
        ASSERT_TRUE(m_Window.CreateMatchWindow(&m_Frame, m_Server, &m_Sink));
        m_Window.MoveWindow(7, 8, 736, 600);
        TakeLog();
    }
    // Visible and enabled of buttons 100 to 103, as "VE" letters or "--".
    std::wstring Buttons() {
        std::wstring s;
        for (UINT uID = IDC_MATCH_SIGNUP; uID <= IDC_MATCH_PLAZA; uID++) {
            HWND h = m_Window.GetButton(uID).GetSafeHwnd();
            // Reads the button's own style bit. IsWindowVisible would also depend on the parents
            // being visible.
            s += (::GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE) ? L'V' : L'-';
            s += ::IsWindowEnabled(h) ? L'E' : L'-';
            if (uID != IDC_MATCH_PLAZA) s += L' ';
        }
        return s;
    }
    // Sends the window the notification a button gives its parent. This works for hidden and
    // disabled buttons too, so a test can press them all in one state.
    void Click(UINT uID) {
        m_Window.SendMessage(WM_COMMAND, MAKEWPARAM(uID, BN_CLICKED), (LPARAM)m_Window.GetButton(uID).GetSafeHwnd());
    }
    // Draws twice with messages handled in between, so changes made by those messages are on the
    // window too before it is captured.
    void Paint() {
        m_Window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        zqtest::Pump(200);
        m_Window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }

    CWnd m_Frame;
    tagGameServerInfo m_Server;
    // Declared before the window, which is given its address, so it is destroyed after it.
    CRecordingSink m_Sink;
    CMatchInfoWnd m_Window;
};

TEST_F(MatchWindow, ButtonsPerState) {
    // A state set before the window exists is applied at its creation.
    m_Window.SetMatchStatus(MATCH_STATE_WAITING);
    Create();
    //                 sign up  withdraw  leave  plaza
    EXPECT_EQ(L"-E VE -E VE", Buttons());
    // The order of the rows matters, because a hidden button's enabled letter depends on the
    // states before. The first MATCH_STATE_NONE leaves the hidden withdraw button enabled, \"-E\";
    // the later ones, after signing and withdrawing, find it disabled, \"--\".
    const struct {
        DWORD dwState;
        const wchar_t* pszButtons;
    } Walk[] = {
        {MATCH_STATE_NONE, L"VE -E VE -E"},
        {MATCH_STATE_SIGNING, L"V- -- V- --"},       // shown but disabled until the answer
        {MATCH_STATE_WAITING, L"-- VE -- VE"},
        {MATCH_STATE_WITHDRAWING, L"-- V- -- V-"},
        {MATCH_STATE_NONE, L"VE -- VE --"},
        {MATCH_STATE_SIGNING, L"V- -- V- --"},
        {MATCH_STATE_WAITING, L"-- VE -- VE"},
        {MATCH_STATE_PLAYING, L"-- -E -- VE"},
        {MATCH_STATE_NEXT_STAGE, L"-- -- VE --"},
        {MATCH_STATE_NONE, L"VE -- VE --"},
    };
    for (const auto& Step : Walk) {
        m_Window.SetMatchStatus(Step.dwState);
        EXPECT_EQ(Step.pszButtons, Buttons()) << "state " << Step.dwState;
        EXPECT_EQ(Step.dwState, m_Window.GetMatchStatus());
    }
}

TEST_F(MatchWindow, ButtonsAndTabsCallTheRoom) {
    Create();
    EXPECT_EQ((UINT)IDC_MATCH_RULE, m_Window.GetPressedTab());
    EXPECT_TRUE(::IsWindowEnabled(m_Window.GetButton(IDC_MATCH_RANK).GetSafeHwnd()));
    for (UINT uID : {IDC_MATCH_SIGNUP, IDC_MATCH_WITHDRAW, IDC_MATCH_LEAVE, IDC_MATCH_PLAZA, IDC_MATCH_TABLES})
        Click(uID);
    EXPECT_EQ((std::vector<std::wstring>{L"sign up", L"withdraw", L"close room", L"plaza", L"tables"}), TakeLog());
    EXPECT_EQ((UINT)IDC_MATCH_TABLES, m_Window.GetPressedTab());
    // Messages 104 to 106 with a non-zero parameter press their tab.
    m_Window.SendMessage(IDC_MATCH_RANK, 0, 0);
    zqtest::Pump(50);
    EXPECT_TRUE(TakeLog().empty());
    m_Window.SendMessage(IDC_MATCH_RANK, 1, 0);
    // The tab is pressed as soon as the message returns. The log is read only after pumping, so
    // calls made from queued messages are in it as well.
    EXPECT_EQ((UINT)IDC_MATCH_RANK, m_Window.GetPressedTab());
    zqtest::Pump(100);
    EXPECT_EQ((std::vector<std::wstring>{L"rank url 10 3", L"full page"}), TakeLog());
    m_Window.SendMessage(IDC_MATCH_RULE, 1, 0);
    zqtest::Pump(100);
    EXPECT_EQ((std::vector<std::wstring>{L"rule url 10 3", L"full page"}), TakeLog());
}

TEST_F(MatchWindow, RankPageNeedsItsFlag) {
    // Cleared before Create(), which hands the server data to the window.
    m_Server.dwServerFlags = 0;
    Create();
    EXPECT_FALSE(::IsWindowEnabled(m_Window.GetButton(IDC_MATCH_RANK).GetSafeHwnd()));
}

TEST_F(MatchWindow, HeaderDrawsProgressAndCount) {
    Create();
    SIZE Header;
    m_Window.GetMatchWindowSize(Header);
    EXPECT_EQ(736, Header.cx);
    EXPECT_GT(Header.cy, 143);
    m_Window.SetMatchCondition(L"金币满500即可报名", 64, 3);
    EXPECT_STREQ(L"金币满500即可报名", m_Window.GetCondition());
    m_Window.SetMatchStatus(MATCH_STATE_NONE);
    // One of six waiting: a sixth of the width is green, the rest the groove.
    m_Sink.wWaitCount = 1;
    m_Window.SetMatchWaitCount(1);
    Paint();
    zqtest::Capture Shot(m_Window.GetSafeHwnd());
    // Green must exceed red and blue by more than 40, so shades of green pass and greys fail: 101
    // against 60 passes, 100 does not. The sums are ints and don't wrap at 255.
    auto Greenish = [](COLORREF c) { return GetGValue(c) > GetRValue(c) + 40 && GetGValue(c) > GetBValue(c) + 40; };
    // 736 * 1 / 6 is 122 pixels, so x = 110 lies in the filled part and x = 135 just past it.
    EXPECT_TRUE(Greenish(Shot.At(110, 128))) << std::hex << Shot.At(110, 128);
    EXPECT_FALSE(Greenish(Shot.At(135, 128))) << std::hex << Shot.At(135, 128);
    EXPECT_FALSE(zqtest::SaveClientShot(m_Window.GetSafeHwnd(), L"MatchWindow").empty());
    // Signed up, two of six: a third.
    m_Sink.wWaitCount = 2;
    m_Window.SetMatchStatus(MATCH_STATE_WAITING);
    Paint();
    zqtest::Capture Waiting(m_Window.GetSafeHwnd());
    // Now the edge is at 736 * 2 / 6 = 245, between the two probes.
    EXPECT_TRUE(Greenish(Waiting.At(230, 125)));
    EXPECT_FALSE(Greenish(Waiting.At(250, 125)));
    EXPECT_EQ(0, zqtest::CountColour(Waiting, RGB(255, 0, 255)));
    EXPECT_FALSE(zqtest::SaveClientShot(m_Window.GetSafeHwnd(), L"MatchWindowWaiting").empty());
    // More waiting than needed and no count to start both fill the bar.
    m_Sink.wWaitCount = 9;
    // Only the sink's count has changed, with no call to SetMatchWaitCount, so the repaint must
    // pick up the new count by itself.
    Paint();
    EXPECT_TRUE(Greenish(zqtest::Capture(m_Window.GetSafeHwnd()).At(700, 125)));
}

TEST_F(MatchWindow, NoPlayersToStartIsAFullBar) {
    m_Server.wMatchPlayers = 0;
    Create();
    Paint();
    zqtest::Capture Shot(m_Window.GetSafeHwnd());
    // Nobody waits here either. 0 of 0 fills the width, so even a pixel near the right edge is
    // green.
    COLORREF c = Shot.At(700, 125);
    EXPECT_GT(GetGValue(c), GetRValue(c) + 40) << std::hex << c;
}

}  // namespace
