// CGameClientView in a test frame that stands for the game dialog: its
// layout, the hit test, chip piles, the messages to the dialog as recorded
// sequences, the history ring and its buttons, the deal driven tick by tick,
// the timers, the queue window, pixels at the places the view draws at, and
// screenshots of a betting phase and of a game's end.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>
#include "framework/framework.h"
#include "games/baccarat/GameClientView.h"
#include "components/avatarview/IAvatarView.h"
#include "components/courier/HintMsgBox.h"
#include "support/AssertLines.h"
#include "support/TestSupport.h"
#include "ViewDiff.h"

using namespace zqtest;

namespace {

// Drives the baccarat view from outside and compares what it does with literal expectations. A
// test puts state in through setters, clicks, button commands and hand-sent timer ticks; the
// results come back as getter values, as lines in one shared log, or as the pixels by which two
// rendered frames differ. The frame window, the sound overrides and the message box hook write
// into that same log, so one vector shows the order of effects across them. Taking the log empties
// it, so each expectation covers what happened since the last take. Real timers are killed before
// ticks are sent by hand, otherwise a slow run would get extra steps.
const int VIEW_CX = 780, VIEW_CY = 698;

// The game dialog: what the view sends to the program's main window.
class CRecordingFrame : public CWnd {
public:
    // The two messages end here with 0 and do not reach CWnd; everything else keeps its normal
    // handling, which the window needs in order to live and paint.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PLACE_JETTON) {
            // lParam carries the address of the amount, not the amount, so it has to be read
            // during the call while the sender's variable still exists. A click on area 1 with the
            // chip 100000 gives "place 1 100000".
            Record(L"place %u %I64d", (UINT)wParam, *reinterpret_cast<LONGLONG*>(lParam));
            return 0;
        }
        if (message == WM_APPLY_BANKER) {
            // wParam tells the two requests apart: the apply button is logged as "apply 1" and the
            // cancel button as "apply 0".
            Record(L"apply %u", (UINT)wParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The view with the frame's status and sounds answered by the test.
class CTestView : public CGameClientView {
public:
    // Tests write this directly to choose the phase. The view learns of it when it next asks
    // GetViewGameStatus, so set it before the click, tick or render that depends on it.
    BYTE m_cbStatus = GS_FREE;
    // SendMessage runs the timer handler before it returns, so the result can be checked on the
    // next line. It needs no running timer, which is why ticks still work after a test has killed
    // the real one.
    void Tick(UINT_PTR uID) { SendMessage(WM_TIMER, uID, 0); }

protected:
    BYTE GetViewGameStatus() override { return m_cbStatus; }
    // The sound overrides log the name instead of playing it. A deal can thus be checked for which
    // sound came at which step, on a machine without audio as well.
    void PlayViewMp3(const wchar_t* pszPath) override { Record(L"mp3 %s", pszPath); }
    void PlayViewWave(const wchar_t* pszName) override { Record(L"wave %s", pszName); }
};

// Stands in for the message box through SetInformationAnswerHook. Returning IDOK at once keeps the
// test from waiting for a person; the caption is logged before the text.
int AnswerBox(const wchar_t* pszText, UINT, UINT, const wchar_t* pszCaption) {
    Record(L"box %s | %s", pszCaption, pszText);
    return IDOK;
}

// Derives the secondary figures from the id, so users differ visibly in a screenshot: id 12 gives
// face 2, charm 32 and experience 3600. wcsncpy writes no terminator when the name has 31 or more
// characters, so the end of such a name comes from the zeroed struct.
tagUserData MakeUser(DWORD dwUserID, const wchar_t* pszName, LONGLONG lScore) {
    tagUserData User = {};
    User.dwUserID = dwUserID;
    User.cbFaceID = (BYTE)(dwUserID % 10);
    wcsncpy(User.szNickName, pszName, 31);
    User.lScore = lScore;
    User.dwCharm = 20 + dwUserID;
    User.dwExperience = 300 * dwUserID;
    User.cbUserStatus = USER_PLAYING;
    return User;
}

// Compares over the size of the first surface, so both surfaces must have the same size.
CRect DiffBox(const Surface& a, const Surface& b) { return DiffBoxIn(a, b, CRect(0, 0, a.width(), a.height())); }

// Shared edges count as inside. An empty Inner gets no special treatment, so callers check
// separately that something changed at all.
bool Inside(const CRect& Inner, const CRect& Outer) {
    return Inner.left >= Outer.left && Inner.top >= Outer.top && Inner.right <= Outer.right &&
           Inner.bottom <= Outer.bottom;
}

// Formats a rectangle for failure messages. The members are LONG, hence %ld, and the buffer has
// room for four of them at full length.
std::string Text(const CRect& rc) {
    char sz[80];
    snprintf(sz, sizeof(sz), "(%ld, %ld, %ld, %ld)", rc.left, rc.top, rc.right, rc.bottom);
    return sz;
}

// Gives each test a fresh frame with the view as its child, both real windows, because the checks
// need window positions, timers and painting. The view is created at the frame's origin, so its
// client coordinates are also the frame's.
class BaccaratView : public ::testing::Test {
protected:
    // MFC code reaches the application through AfxGetApp, so an object must exist before the first
    // window. The function-local static is built once and lives until the process ends.
    static void SetUpTestSuite() { static CWinApp s_App(L"BaccaratViewTest"); }

    void SetUp() override {
        ScratchLogFolder(L"BaccaratViewTest");
        LPCTSTR pszClass = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), (HBRUSH)GetStockObject(GRAY_BRUSH));
        ASSERT_TRUE(m_Frame.CreateEx(0, pszClass, L"BaccaratViewTest", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                     CRect(0, 0, VIEW_CX, VIEW_CY), nullptr, 0));
        // The view's requests go to the program's main window, so the frame has to be registered
        // as such before the view exists. Without this line the recording frame would see no
        // "place" or "apply".
        AfxGetApp()->m_pMainWnd = &m_Frame;
        ASSERT_TRUE(m_View.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                  CRect(0, 0, VIEW_CX, VIEW_CY), &m_Frame, 10));
        m_View.UpdateWindow();
        DrainMessages();
        // Throws away whatever creation and the first paint logged, so that a test's first TakeLog
        // starts from nothing.
        TakeLog();
    }
    // The hook outlives the fixture, so it is taken out first, or a later test would still get its
    // answers. The child goes before its parent, and the main window pointer is cleared while the
    // frame is still alive, so it does not point at a destroyed window.
    void TearDown() override {
        SetInformationAnswerHook(nullptr);
        m_View.DestroyWindow();
        AfxGetApp()->m_pMainWnd = nullptr;
        m_Frame.DestroyWindow();
    }
    // Sends the message straight to the view, in its client coordinates, without moving the real
    // cursor. Any message other than WM_LBUTTONDOWN gets the right button's flag, so a further
    // kind of click would need its own case here.
    void Click(UINT uButton, int x, int y) {
        m_View.SendMessage(uButton, uButton == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, MAKELPARAM(x, y));
    }
    // Sends the notification that a button's parent gets on a click. It bypasses the button
    // itself, so it also reaches the handler of a disabled button; a test that expects nothing to
    // happen is therefore testing the handler's own check.
    void Command(CWnd& Button) {
        m_View.SendMessage(WM_COMMAND, MAKEWPARAM(Button.GetDlgCtrlID(), BN_CLICKED), (LPARAM)Button.m_hWnd);
    }
    // One frame of the view as DrawGameView paints it.
    void Render(Surface& Target) {
        // The same fill before each frame wipes the previous picture from a reused surface, so a
        // diff shows what changed in the view and not leftovers.
        Target.Fill(RGB(0, 0, 150));  // as the frame view fills it
        m_View.DrawGameView(CDC::FromHandle(Target.hdc()), VIEW_CX, VIEW_CY);
    }
    // Packs two hands into the arrays SetCardInfo takes, player at index 0 and banker at 1. Three
    // bytes are copied from each hand whatever its count, so a two-card hand still needs a third,
    // zero byte. With cbDeal 1 the cards are revealed tick by tick, with 0 they show at once.
    static void Deal(BYTE cbPlayerCount, BYTE cbBankerCount, const BYTE cbPlayer[3], const BYTE cbBanker[3],
                     CTestView& View, BYTE cbDeal) {
        const BYTE cbCount[2] = {cbPlayerCount, cbBankerCount};
        BYTE cbCards[2][3];
        memcpy(cbCards[0], cbPlayer, 3);
        memcpy(cbCards[1], cbBanker, 3);
        View.SetCardInfo(cbCount, cbCards, cbDeal);
    }

    // The faces of the screenshots come from AvatarView.
    void UseAvatars() {
        m_pAvatarView = static_cast<IAvatarView*>(CreateAvatarView(IID_IAvatarView, VER_IAvatarView));
        // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
        // without faces; ReleaseAvatars copes with the null pointer that remains.
        ASSERT_NE(nullptr, m_pAvatarView);
        EXPECT_TRUE(m_View.SetUserFaceRes(m_pAvatarView));
    }
    // The view is detached before the release, so it is not left holding an interface that may be
    // gone. Setting the member to null makes a second call harmless.
    void ReleaseAvatars() {
        m_View.SetUserFaceRes(nullptr);
        if (m_pAvatarView != nullptr) m_pAvatarView->Release();
        m_pAvatarView = nullptr;
    }

    CRecordingFrame m_Frame;
    // Declared after the frame, so C++ destroys the view object first.
    CTestView m_View;
    IAvatarView* m_pAvatarView = nullptr;
};

TEST_F(BaccaratView, PlacesItsButtonsRowsAndStripForTheViewSize) {
    CRect rc;
    m_View.m_btJetton100.GetWindowRect(&rc);
    // The chip buttons are laid out by their own width with a gap of 18, so the expected positions
    // must use the measured width. The first stands at (329, 523) and the next at x 329 + w + 18.
    const int w = rc.Width();
    ASSERT_GT(w, 0);
    // One row per button: its expected top left corner in the view and its state right after
    // creation. Apply and cancel share the place (703, 12), so just one of them may be visible at
    // a time.
    struct Case {
        CWnd* pButton;
        int x, y;
        bool bVisible, bEnabled;
    } Cases[] = {
        {&m_View.m_btJetton100, VIEW_CX / 2 - 61, VIEW_CY / 2 + 174, true, false},
        {&m_View.m_btJetton1000, VIEW_CX / 2 - 61 + (w + 18), VIEW_CY / 2 + 174, true, false},
        {&m_View.m_btJetton10000, VIEW_CX / 2 - 61 + 2 * (w + 18), VIEW_CY / 2 + 174, true, false},
        {&m_View.m_btJetton100000, VIEW_CX / 2 - 61 + 3 * (w + 18), VIEW_CY / 2 + 174, true, false},
        {&m_View.m_btJetton1000000, VIEW_CX / 2 - 61 + 4 * (w + 18), VIEW_CY / 2 + 174, true, false},
        {&m_View.m_btJetton5000000, VIEW_CX / 2 - 61 + 5 * (w + 18), VIEW_CY / 2 + 174, true, false},
        {&m_View.m_btApplyBanker, VIEW_CX / 2 + 313, VIEW_CY / 2 - 337, true, false},
        {&m_View.m_btCancelBanker, VIEW_CX / 2 + 313, VIEW_CY / 2 - 337, false, false},
        {&m_View.m_btScoreMoveL, 218, 591, true, false},
        {&m_View.m_btScoreMoveR, 749, 591, true, false},
        {&m_View.m_btViewChart, VIEW_CX / 2 - 385, VIEW_CY / 2 + 165, true, true},
        {&m_View.m_btBankDraw, VIEW_CX / 2 - 236, VIEW_CY / 2 + 177, true, false},
        {&m_View.m_btBankStorage, VIEW_CX / 2 - 300, VIEW_CY / 2 + 174, true, true},
    };
    for (const Case& c : Cases) {
        CRect rcButton;
        c.pButton->GetWindowRect(&rcButton);
        // GetWindowRect answers in screen coordinates, and the table holds positions inside the
        // view.
        m_View.ScreenToClient(&rcButton);
        const int nID = c.pButton->GetDlgCtrlID();
        EXPECT_EQ(CPoint(c.x, c.y), rcButton.TopLeft()) << nID;
        EXPECT_GT(rcButton.Width(), 0) << nID;
        // IsWindowVisible is true only if the parents are visible too, so these checks also rely
        // on the frame and the view being created with WS_VISIBLE.
        EXPECT_EQ(c.bVisible, c.pButton->IsWindowVisible() != FALSE) << nID;
        EXPECT_EQ(c.bEnabled, c.pButton->IsWindowEnabled() != FALSE) << nID;
    }
    // The queue window is there but never seen.
    ASSERT_NE(nullptr, m_View.m_ApplyUser.m_hWnd);
    CRect rcQueue;
    m_View.m_ApplyUser.GetWindowRect(&rcQueue);
    EXPECT_EQ(0, rcQueue.Width());
    EXPECT_EQ(0, rcQueue.Height());
    EXPECT_NE(nullptr, m_View.m_DlgViewChart.m_hWnd);
    EXPECT_FALSE(m_View.m_DlgViewChart.IsWindowVisible());

    // For this view size the anchors are (272, 591) and (289, 607).
    EXPECT_EQ(CPoint(VIEW_CX / 2 - 118, VIEW_CY / 2 + 242), m_View.GetHistoryAnchor());
    EXPECT_EQ(CPoint(VIEW_CX / 2 - 101, VIEW_CY / 2 + 258), m_View.GetNumberAnchor());
    // Three player cards end at x - 8 (aligned right), the banker's start at x + 10.
    const BYTE cbCards[3] = {0x01, 0x12, 0x23};
    Deal(3, 3, cbCards, cbCards, m_View, 0);
    CCardControl& Player = m_View.GetCardControl(0);
    CCardControl& Banker = m_View.GetCardControl(1);
    // The player's hand is anchored by its right edge at x 382, so its origin moves left as the
    // hand gets wider: 382 less the control's width. The banker's origin stays at x 400 whatever
    // the width. Both are at y 159.
    EXPECT_EQ(CPoint(VIEW_CX / 2 - 8 - Player.GetControlSize().cx, VIEW_CY / 2 - 190), Player.GetOriginPoint());
    EXPECT_EQ(CPoint(VIEW_CX / 2 + 10, VIEW_CY / 2 - 190), Banker.GetOriginPoint());
}

TEST_F(BaccaratView, HitTestAnswersTheFirstAreaInItsOrder) {
    // The first eight rows take a point well inside each area. The later ones sit on the borders:
    // x 7 belongs to area 7 and x 6 does not, x 777 belongs to area 5 and x 778 does not, so left
    // edges count and right edges do not.
    struct Case {
        int x, y;
        BYTE cbArea;
    } Cases[] = {
        {127, 317, 1}, {388, 375, 2}, {654, 317, 3}, {127, 453, 4}, {654, 453, 5}, {388, 453, 6},
        {127, 178, 7}, {654, 178, 8},
        {300, 430, 2},  // areas 2 and 6 overlap: 2 first
        {246, 300, 1}, {247, 300, AREA_NONE},  // the right edge is outside
        {7, 145, 7},   {6, 145, AREA_NONE},    {530, 425, 5}, {777, 501, 5}, {778, 501, AREA_NONE},
        {10, 10, AREA_NONE}, {390, 600, AREA_NONE},
    };
    for (const Case& c : Cases)
        EXPECT_EQ(c.cbArea, CGameClientView::GetJettonArea(CPoint(c.x, c.y))) << c.x << ", " << c.y;
}

TEST_F(BaccaratView, CutsAnAreasTotalIntoChipsFromTheLargest) {
    // Expected chips run from the smallest value to the largest. 2500 is cut into two of 1000 and
    // five of 100. 150 gives one chip of 100, and the remaining 50 has no chip but still counts in
    // the total. 6111100 takes one of each kind. Of these bets just the one of exactly 5000000
    // starts the flash.
    struct Case {
        BYTE cbArea;
        LONGLONG lScore;
        int nChips[JETTON_COUNT];  // 100 ... 5,000,000
        bool bFlash;
    } Cases[] = {
        {1, 2500, {5, 2, 0, 0, 0, 0}, false},
        {2, 150, {1, 0, 0, 0, 0, 0}, false},
        {3, 50, {0, 0, 0, 0, 0, 0}, false},
        {4, 5000000, {0, 0, 0, 0, 0, 1}, true},
        {6, 6111100, {1, 1, 1, 1, 1, 1}, false},
        {8, 10000000, {0, 0, 0, 0, 0, 2}, false},
    };
    // A fixed seed makes the rand sequence the same in each run; the checks below are on ranges,
    // not on exact positions.
    srand(7);
    for (const Case& c : Cases) {
        m_View.PlaceUserJetton(c.cbArea, c.lScore);
        EXPECT_EQ(c.lScore, m_View.GetAllJetton(c.cbArea)) << (int)c.cbArea;
        int nChips[JETTON_COUNT] = {};
        const CJettonInfoArray& Pile = m_View.GetJettonPile(c.cbArea);
        const RECT& rc = CGameClientView::s_rcArea[c.cbArea];
        for (int i = 0; i < Pile.GetCount(); i++) {
            const tagJettonInfo& Chip = Pile[i];
            ASSERT_GE(Chip.nJettonIndex, 0);
            ASSERT_LT(Chip.nJettonIndex, JETTON_COUNT);
            nChips[Chip.nJettonIndex]++;
            EXPECT_GE(Chip.nXPos, 0);
            // Chip positions are offsets from the area's top left corner, not view coordinates,
            // and must stay clear of the right and bottom edges by 62.
            EXPECT_LT(Chip.nXPos, rc.right - rc.left - 62);
            EXPECT_GE(Chip.nYPos, 0);
            EXPECT_LT(Chip.nYPos, rc.bottom - rc.top - 62);
        }
        for (int k = 0; k < JETTON_COUNT; k++) EXPECT_EQ(c.nChips[k], nChips[k]) << c.lScore << " chip " << k;
        EXPECT_EQ(c.bFlash, m_View.IsJettonFlash(c.cbArea)) << c.lScore;
    }
    // A second bet adds to the pile.
    m_View.PlaceUserJetton(2, 1000);
    // The 50 that got no chip earlier is still part of the total: 150 + 1000 = 1150. The pile
    // holds the old chip of 100 and the new one of 1000.
    EXPECT_EQ(1150, m_View.GetAllJetton(2));
    EXPECT_EQ(2, m_View.GetJettonPile(2).GetCount());
    // Checks that the valid bets logged nothing, and leaves the log empty so that the count of
    // four below belongs to the bad areas alone.
    EXPECT_TRUE(TakeAssertLines().empty());

    // Areas outside 1-8 are logged and change nothing.
    m_View.PlaceUserJetton(0, 1000);
    // 0 and 9 lie just outside the valid range on either side. Both setters are tried with both,
    // which makes four log lines.
    m_View.PlaceUserJetton(9, 1000);
    m_View.SetMePlaceJetton(0, 1000);
    m_View.SetMePlaceJetton(9, 1000);
    const std::vector<std::string> Lines = TakeAssertLines();
    ASSERT_EQ(4u, Lines.size());
    for (const std::string& Line : Lines) EXPECT_NE(std::string::npos, Line.find("GameClientView")) << Line;
    EXPECT_EQ(0, m_View.GetJettonPile(0).GetCount());

    // A bet the pile cannot show chip by chip is counted and logged; the
    // pile takes MAX_BET_CHIPS chips of it.
    m_View.PlaceUserJetton(6, 1000000000000LL);
    // Even in the largest chips this bet would need 200000 of them. The total takes the full
    // amount while the pile grows from its 6 chips by MAX_BET_CHIPS, so the pile cannot be used to
    // work out the total.
    EXPECT_EQ(1000000000000LL + 6111100, m_View.GetAllJetton(6));
    EXPECT_EQ(6 + MAX_BET_CHIPS, m_View.GetJettonPile(6).GetCount());
    EXPECT_EQ(1u, TakeAssertLines().size());

    m_View.CleanUserJetton();
    for (BYTE a = 1; a <= AREA_COUNT; a++) {
        EXPECT_EQ(0, m_View.GetJettonPile(a).GetCount());
        EXPECT_EQ(0, m_View.GetAllJetton(a));
    }
}

TEST_F(BaccaratView, AreaMaximumFollowsTheBankerAndTheTotals) {
    m_View.SetAreaLimitScore(1000000);
    m_View.PlaceUserJetton(1, 20000);
    m_View.PlaceUserJetton(2, 3000);
    m_View.PlaceUserJetton(7, 1000);
    // One slot more than there are areas, because area numbers start at 1 and index the array
    // directly. With a limit of 1000000, area 1 holding 20000 has 980000 left and an untouched
    // area has the full limit.
    LONGLONG lTotals[AREA_COUNT + 1] = {};
    for (BYTE a = 1; a <= AREA_COUNT; a++) lTotals[a] = m_View.GetAllJetton(a);
    // Without a player banker: the limit less the area's total.
    for (BYTE a = 1; a <= AREA_COUNT; a++) EXPECT_EQ(1000000 - lTotals[a], m_View.GetAreaMaxScore(a)) << (int)a;
    // With one, the banker's score bounds it.
    m_View.SetBankerInfo(5, 200000);
    // The expected value comes from the game logic itself, so this checks that the view passes on
    // its banker, limit and totals correctly; it does not check the formula.
    for (BYTE a = 1; a <= AREA_COUNT; a++)
        EXPECT_EQ(CGameLogic::GetAreaMaxScore(a, true, 200000, 1000000, lTotals), m_View.GetAreaMaxScore(a))
            << (int)a;
    // Areas outside the range take nothing, so a caller comparing a chip with the maximum refuses
    // them without a check of its own.
    EXPECT_EQ(0, m_View.GetAreaMaxScore(0));
    EXPECT_EQ(0, m_View.GetAreaMaxScore(9));
}

TEST_F(BaccaratView, ClicksBecomeBetsOnlyWhereTheAreaTakesTheChip) {
    m_View.SetAreaLimitScore(500000);
    // No chip chosen: nothing.
    Click(WM_LBUTTONDOWN, 127, 317);
    EXPECT_EQ(std::vector<std::wstring>{}, TakeLog());

    Command(m_View.m_btJetton100000);
    // The button needs no enabling here, since Command goes to the view's handler directly.
    EXPECT_EQ(100000, m_View.GetCurrentJetton());
    Click(WM_LBUTTONDOWN, 127, 317);
    Click(WM_LBUTTONDOWN, 300, 430);  // areas 2 and 6: 2
    Click(WM_LBUTTONDOWN, 10, 10);    // outside every area
    m_View.PlaceUserJetton(3, 450000);  // area 3 takes 50,000 more
    // The click on area 3 must leave no line: 500000 less the 450000 already there is 50000, which
    // is below the chip of 100000. The next click, on area 8, is accepted, which shows that the
    // refusal belongs to the one area.
    Click(WM_LBUTTONDOWN, 654, 317);
    Click(WM_LBUTTONDOWN, 654, 178);
    EXPECT_EQ((std::vector<std::wstring>{L"place 1 100000", L"place 2 100000", L"place 8 100000"}), TakeLog());

    // A right click drops the chip and the hover highlight.
    m_View.m_cbAreaFlash = 2;
    Click(WM_RBUTTONDOWN, 300, 300);
    EXPECT_EQ(0, m_View.GetCurrentJetton());
    EXPECT_EQ(AREA_NONE, m_View.m_cbAreaFlash);
    // The same point produced a bet earlier, so silence here shows that the right click really
    // dropped the chip.
    Click(WM_LBUTTONDOWN, 127, 317);
    EXPECT_EQ(std::vector<std::wstring>{}, TakeLog());
    // At the game's end the highlight belongs to the winner and stays.
    m_View.m_cbStatus = GS_GAME_END;
    m_View.m_cbAreaFlash = 3;
    Click(WM_RBUTTONDOWN, 300, 300);
    EXPECT_EQ(3, m_View.m_cbAreaFlash);
}

TEST_F(BaccaratView, CursorOverAnAreaShowsTheChipOrRefusal) {
    m_View.SetAreaLimitScore(500000);
    m_View.PlaceUserJetton(3, 450000);  // area 3 takes 50,000 more
    struct Case {
        LONGLONG lChip;
        int x, y;
        BYTE cbHighlight;
        HCURSOR hCursor;  // null: the view leaves the cursor to the default handling
    } Cases[] = {
        {100000, 127, 317, 1, ::LoadCursorW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDC_CURSOR_100000))},
        {100000, 654, 317, 3, ::LoadCursorW(nullptr, IDC_NO)},  // area 3 cannot take it
        {100000, 654, 178, 8, ::LoadCursorW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDC_CURSOR_100000))},
        {100000, 10, 10, AREA_NONE, ::LoadCursorW(nullptr, IDC_NO)},
        {100, 388, 375, 2, ::LoadCursorW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDC_CURSOR_100))},
        {5000000, 388, 453, 6, ::LoadCursorW(nullptr, IDC_NO)},
        {5000000, 127, 178, 7, ::LoadCursorW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDC_CURSOR_5000000))},
    };
    for (const Case& c : Cases) {
        ASSERT_NE(nullptr, c.hCursor);
        m_View.SetCurrentJetton(c.lChip);
        // WM_SETCURSOR carries a hit code and no position, so the real cursor has to be moved to
        // the point, in screen coordinates. The test therefore needs a desktop on which
        // SetCursorPos works.
        CPoint Screen(c.x, c.y);
        m_View.ClientToScreen(&Screen);
        ASSERT_TRUE(::SetCursorPos(Screen.x, Screen.y));
        ::SetCursor(nullptr);
        // The cursor was cleared just before, so whatever GetCursor returns afterwards was set by
        // this message and not by the previous row.
        m_View.SendMessage(WM_SETCURSOR, (WPARAM)m_View.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(c.cbHighlight, m_View.m_cbAreaFlash) << c.x << ", " << c.y;
        // Handles can be compared because LoadCursor returns the same shared handle each time it
        // is asked for the same cursor.
        EXPECT_EQ(c.hCursor, ::GetCursor()) << c.lChip << " at " << c.x << ", " << c.y;
    }
    // Without a chip the highlight stays as it is.
    m_View.SetCurrentJetton(0);
    m_View.SendMessage(WM_SETCURSOR, (WPARAM)m_View.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // 7 is the area of the table's last row; the message without a chip has neither moved nor
    // cleared it.
    EXPECT_EQ(7, m_View.m_cbAreaFlash);
}

TEST_F(BaccaratView, ButtonsChooseChipsAndAskTheDialog) {
    struct Case {
        CSkinButton* pButton;
        LONGLONG lChip;
    } Chips[] = {{&m_View.m_btJetton100, 100},         {&m_View.m_btJetton1000, 1000},
                 {&m_View.m_btJetton10000, 10000},     {&m_View.m_btJetton100000, 100000},
                 {&m_View.m_btJetton1000000, 1000000}, {&m_View.m_btJetton5000000, 5000000}};
    for (const Case& c : Chips) {
        Command(*c.pButton);
        EXPECT_EQ(c.lChip, m_View.GetCurrentJetton());
    }
    // Must be in place before the two bank buttons are pressed, because their notices would
    // otherwise open real boxes and stop the test.
    SetInformationAnswerHook(AnswerBox);
    Command(m_View.m_btApplyBanker);
    Command(m_View.m_btCancelBanker);
    Command(m_View.m_btBankDraw);
    Command(m_View.m_btBankStorage);
    EXPECT_EQ((std::vector<std::wstring>{L"apply 1", L"apply 0", L"box 温馨提示 | 银行功能暂未开放！",
                                         L"box 温馨提示 | 银行功能暂未开放！"}),
              TakeLog());
}

TEST_F(BaccaratView, HistoryRingShowsTheNewestThirteenAndScrolls) {
    // Thirteen games fill the strip exactly, so the first one shown is still entry 0 and there is
    // nothing to scroll to. The fourteenth game moves the start to 1.
    for (int i = 0; i < 13; i++) m_View.SetGameHistory(0, (BYTE)(i % 10), 0, 0, 0, 0);
    EXPECT_EQ(0, m_View.GetShowIndex());
    EXPECT_FALSE(m_View.m_btScoreMoveL.IsWindowEnabled());
    m_View.SetGameHistory(1, 9, 1, 4, 1, 0);
    EXPECT_EQ(1, m_View.GetShowIndex());
    EXPECT_TRUE(m_View.m_btScoreMoveL.IsWindowEnabled());
    EXPECT_FALSE(m_View.m_btScoreMoveR.IsWindowEnabled());
    // The chart gets every game too.
    EXPECT_EQ(14, m_View.m_DlgViewChart.GetRecords().GetBeadCount());

    Command(m_View.m_btScoreMoveL);
    EXPECT_EQ(0, m_View.GetShowIndex());
    EXPECT_FALSE(m_View.m_btScoreMoveL.IsWindowEnabled());
    EXPECT_TRUE(m_View.m_btScoreMoveR.IsWindowEnabled());
    Command(m_View.m_btScoreMoveL);  // at the oldest: nothing
    EXPECT_EQ(0, m_View.GetShowIndex());
    Command(m_View.m_btScoreMoveR);
    EXPECT_EQ(1, m_View.GetShowIndex());
    EXPECT_FALSE(m_View.m_btScoreMoveR.IsWindowEnabled());
    EXPECT_TRUE(m_View.m_btScoreMoveL.IsWindowEnabled());
    Command(m_View.m_btScoreMoveR);  // the newest 13 shown: nothing
    EXPECT_EQ(1, m_View.GetShowIndex());

    // 64 entries fill the ring; the 65th drops the oldest.
    for (int i = 14; i < 64; i++) m_View.SetGameHistory(0, 1, 2, 0, 0, 0);
    // The loop brings the count from 14 to 64. The ring has 65 slots and keeps one free, so that
    // first equal to last can only mean empty.
    EXPECT_EQ(0, m_View.GetRecordFirst());
    EXPECT_EQ(64, m_View.GetRecordLast());
    m_View.SetGameHistory(2, 3, 4, 0, 0, 1);
    EXPECT_EQ(1, m_View.GetRecordFirst());
    EXPECT_EQ(0, m_View.GetRecordLast());
    // The newest game went into slot 64 and the end wrapped to 0. The strip shows slots 52 to 64,
    // which is thirteen games; adding 52 modulo 65 is the same as going back 13.
    EXPECT_EQ((0 + 52) % 65, m_View.GetShowIndex());
    const tagClientGameRecord& Newest = m_View.GetRecord(64);
    EXPECT_EQ(2u, Newest.dwUserResult);
    EXPECT_EQ(3, Newest.cbPlayerCount);
    EXPECT_EQ(4, Newest.cbBankerCount);
    EXPECT_EQ(1, Newest.cbBankerTwoPair);
    // Scrolled back to the oldest, the first shown follows it when it goes.
    for (int i = 0; i < 52; i++) Command(m_View.m_btScoreMoveL);
    // From 52 it takes 51 steps to reach slot 1; the last click finds the strip at the oldest
    // entry and does nothing.
    EXPECT_EQ(1, m_View.GetShowIndex());
    m_View.SetGameHistory(0, 5, 5, 6, 0, 0);
    EXPECT_EQ(2, m_View.GetRecordFirst());
    // A new game brings the strip back to the newest thirteen even from the far end: slots 53 to
    // 64 and slot 0. The entry in slot 1 was the oldest and is dropped.
    EXPECT_EQ((1 + 52) % 65, m_View.GetShowIndex());
}

TEST_F(BaccaratView, DealsACardASecondAndRecordsTheGame) {
    // Player 9, 9 (total 8, a pair) and a third 2 (total 0); banker 3, 4 and a third 10.
    const BYTE cbPlayer[3] = {0x09, 0x19, 0x02}, cbBanker[3] = {0x03, 0x14, 0x0A};
    m_View.m_cbStatus = GS_GAME_END;
    m_View.SetGameEndScore(-300, 0, 300, 0);
    // Held back until the cards are out: the banker's shown winnings become 4200 with the last
    // card and not before, so the result is not given away during the deal.
    m_View.m_lTmpBankerWinScore = 4200;
    Deal(3, 3, cbPlayer, cbBanker, m_View, 1);
    EXPECT_TRUE(m_View.IsDispatchCard());
    EXPECT_EQ(CPoint(426, 198), m_View.GetDispatchPos());
    EXPECT_EQ(1, m_View.GetDispatchCardControl().GetCardCount());
    EXPECT_EQ(0, m_View.GetCardControl(0).GetCardCount());
    // KillTimer succeeds only if the timer exists, so this one call proves that the deal started
    // its clock and also stops it. From here on the test's own ticks are the only ones.
    EXPECT_TRUE(::KillTimer(m_View.m_hWnd, IDI_DISPATCH_CARD_TICK)) << "the deal's clock";

    // Cards shown after each tick. The hands alternate, starting with the player, and the third
    // cards follow in the same order; the sixth card is left out because it also ends the deal.
    struct Step {
        BYTE cbPlayer, cbBanker;
    } Steps[] = {{1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}};
    std::vector<std::wstring> Expected;
    for (const Step& s : Steps) {
        m_View.Tick(IDI_DISPATCH_CARD_TICK);
        EXPECT_EQ(s.cbPlayer, m_View.GetShownPlayerCards());
        EXPECT_EQ(s.cbBanker, m_View.GetShownBankerCards());
        EXPECT_EQ(s.cbPlayer, m_View.GetCardControl(0).GetCardCount());
        EXPECT_EQ(s.cbBanker, m_View.GetCardControl(1).GetCardCount());
        Expected.push_back(L"mp3 Baccarat\\sound\\DISPATCH_CARD.mp3");
    }
    // Player 8 after two cards: no third-card line.
    EXPECT_EQ(L"", m_View.GetCardExplain());
    // Nothing is recorded while a card is still to come; the history gets the game together with
    // the last card.
    EXPECT_EQ(0, m_View.GetRecordLast());
    m_View.Tick(IDI_DISPATCH_CARD_TICK);  // the banker's third, the last
    Expected.push_back(L"mp3 Baccarat\\sound\\DISPATCH_CARD.mp3");
    Expected.push_back(L"wave END_LOST");
    EXPECT_EQ(Expected, TakeLog());
    EXPECT_FALSE(m_View.IsDispatchCard());
    EXPECT_EQ(CPoint(0, 0), m_View.GetDispatchPos());
    EXPECT_EQ(0, m_View.GetDispatchCardControl().GetCardCount());
    EXPECT_EQ(3, m_View.GetCardControl(0).GetCardCount());
    EXPECT_EQ(3, m_View.GetCardControl(1).GetCardCount());
    // Recorded: lost, player 0 against banker 7, the player pair; the banker wins.
    ASSERT_EQ(1, m_View.GetRecordLast());
    const tagClientGameRecord& Record = m_View.GetRecord(0);
    // 2 stands for a loss, following the own score of -300. The points are those of the full
    // hands: 9 + 9 + 2 = 20 counts 0, and 3 + 4 + 10 = 17 counts 7. The pair is judged on the
    // player's two nines.
    EXPECT_EQ(2u, Record.dwUserResult);
    EXPECT_EQ(0, Record.cbPlayerCount);
    EXPECT_EQ(7, Record.cbBankerCount);
    EXPECT_EQ(0, Record.cbKingWinner);
    EXPECT_EQ(1, Record.cbPlayerTwoPair);
    EXPECT_EQ(0, Record.cbBankerTwoPair);
    EXPECT_EQ(ID_ZHUANG_JIA, m_View.GetWinnerSide());
    EXPECT_EQ(ID_ZHUANG_JIA, m_View.m_cbAreaFlash);
    EXPECT_EQ(4200, m_View.m_lBankerWinScore);
    EXPECT_EQ(-300, m_View.GetMeStatisticScore());
    // The winner blinks once a second.
    EXPECT_TRUE(::KillTimer(m_View.m_hWnd, IDI_FLASH_WINNER));
    // Ticks alternate between no highlight and the winning area, so two of them return to the
    // starting state.
    m_View.Tick(IDI_FLASH_WINNER);
    EXPECT_EQ(AREA_NONE, m_View.m_cbAreaFlash);
    m_View.Tick(IDI_FLASH_WINNER);
    EXPECT_EQ(ID_ZHUANG_JIA, m_View.m_cbAreaFlash);
    m_View.SetWinnerSide(AREA_NONE);
    EXPECT_FALSE(::KillTimer(m_View.m_hWnd, IDI_FLASH_WINNER));
    EXPECT_EQ(AREA_NONE, m_View.m_cbAreaFlash);
}

TEST_F(BaccaratView, ExplainsTheThirdCardsAsTheyAreShown) {
    // Player 2 (ace, ace) and banker 3 (ace, 2): the player draws a 4, the banker then draws.
    const BYTE cbPlayer[3] = {0x01, 0x11, 0x04}, cbBanker[3] = {0x21, 0x02, 0x05};
    m_View.SetGameEndScore(100, 200, -100, 0);
    Deal(3, 3, cbPlayer, cbBanker, m_View, 1);
    ::KillTimer(m_View.m_hWnd, IDI_DISPATCH_CARD_TICK);
    // Four ticks show two cards on each side, which is when the first line appears. The second
    // needs the player's third card, so it comes with the fifth tick.
    for (int i = 0; i < 4; i++) m_View.Tick(IDI_DISPATCH_CARD_TICK);
    EXPECT_EQ(L"闲2点,庄3点,闲继续拿牌\n", m_View.GetCardExplain());
    m_View.Tick(IDI_DISPATCH_CARD_TICK);
    EXPECT_EQ(L"闲2点,庄3点,闲继续拿牌\n闲第三张牌4点,庄3点,庄继续拿牌\n", m_View.GetCardExplain());
    // The free phase finishes the deal from outside.
    TakeLog();
    // Puts down the banker's remaining card at once and completes the game as the last tick would.
    // The log shows just the result's sound, with no card sound.
    m_View.FinishDispatchCard();
    EXPECT_FALSE(m_View.IsDispatchCard());
    EXPECT_FALSE(::KillTimer(m_View.m_hWnd, IDI_DISPATCH_CARD_TICK));
    EXPECT_EQ(3, m_View.GetCardControl(1).GetCardCount());
    EXPECT_EQ(std::vector<std::wstring>{L"wave END_WIN"}, TakeLog());
    // The result follows the own score of +100, not the cards: the banker wins this game with 8
    // points against 6, and it still counts as won.
    EXPECT_EQ(1u, m_View.GetRecord(0).dwUserResult);
    m_View.FinishDispatchCard();  // no deal: nothing
    EXPECT_EQ(1, m_View.GetRecordLast());
    EXPECT_EQ(std::vector<std::wstring>{}, TakeLog());
    // A reset during a deal ends it: the next tick stops the clock, silently.
    Deal(3, 3, cbPlayer, cbBanker, m_View, 1);
    m_View.Tick(IDI_DISPATCH_CARD_TICK);
    TakeLog();
    m_View.ResetGameView();
    EXPECT_FALSE(m_View.IsDispatchCard());
    m_View.Tick(IDI_DISPATCH_CARD_TICK);
    EXPECT_FALSE(::KillTimer(m_View.m_hWnd, IDI_DISPATCH_CARD_TICK));
    EXPECT_EQ(std::vector<std::wstring>{}, TakeLog());
    // Cards set without a deal show at once.
    const BYTE cbTwo[3] = {0x0A, 0x0B, 0};
    Deal(2, 2, cbTwo, cbTwo, m_View, 0);
    EXPECT_FALSE(m_View.IsDispatchCard());
    EXPECT_EQ(2, m_View.GetCardControl(0).GetCardCount());
    // Called directly because Deal copies from its arrays and cannot pass null. Null clears both
    // hands and the record of the current hand.
    m_View.SetCardInfo(nullptr, nullptr, 0);
    EXPECT_EQ(0, m_View.GetCardControl(0).GetCardCount());
    EXPECT_EQ(0, m_View.GetHandRecord().cbPlayerCount);
}

TEST_F(BaccaratView, FireBannerAndChipFlashRunOnTheirTimers) {
    m_View.PlaceUserJetton(5, 5000000);
    EXPECT_TRUE(m_View.IsJettonFlash(5));
    // The flash timer's id is the base plus the area number, so areas flash independently of each
    // other. Killing it leaves the frames to the test's ticks.
    EXPECT_TRUE(::KillTimer(m_View.m_hWnd, IDI_FLASH_JETTON + 5));
    for (int i = 1; i <= 7; i++) {
        m_View.Tick(IDI_FLASH_JETTON + 5);
        EXPECT_EQ(i, m_View.GetFlashCount(5));
    }
    m_View.Tick(IDI_FLASH_JETTON + 5);  // after frame 7: over
    EXPECT_FALSE(m_View.IsJettonFlash(5));
    EXPECT_EQ(0, m_View.GetFlashCount(5));
    // Stopped from outside.
    m_View.SetJettonFlash(1, 2);
    // The first argument switches the flash and the second names the area. Switching it off must
    // also remove the timer, which the failing KillTimer below confirms.
    m_View.SetJettonFlash(0, 2);
    EXPECT_FALSE(m_View.IsJettonFlash(2));
    EXPECT_FALSE(::KillTimer(m_View.m_hWnd, IDI_FLASH_JETTON + 2));

    m_View.ShowChangeBanker(true);
    EXPECT_TRUE(m_View.IsShowChangeBanker());
    EXPECT_TRUE(::KillTimer(m_View.m_hWnd, IDI_SHOW_CHANGE_BANKER));
    m_View.Tick(IDI_SHOW_CHANGE_BANKER);
    EXPECT_FALSE(m_View.IsShowChangeBanker());
}

TEST_F(BaccaratView, BankerAndResetClearWhatTheyOwn) {
    m_View.SetBankerInfo(4, 1000);
    m_View.SetBankerScore(7, 900);
    m_View.m_lTmpBankerWinScore = 950;
    // The figures belong to the chair, so a new score for chair 4 leaves them alone. The change to
    // chair 6 further down clears all three, including the winnings not yet shown.
    m_View.SetBankerInfo(4, 2000);  // the same banker keeps his figures
    EXPECT_EQ(7, m_View.m_wBankerTime);
    EXPECT_EQ(900, m_View.m_lBankerWinScore);
    m_View.SetBankerInfo(6, 3000);
    EXPECT_EQ(0, m_View.m_wBankerTime);
    EXPECT_EQ(0, m_View.m_lBankerWinScore);
    EXPECT_EQ(0, m_View.m_lTmpBankerWinScore);

    tagApplyUser User = {0, L"玩家甲", 5000};
    m_View.m_ApplyUser.InsertUser(User);
    m_View.SetMePlaceJetton(3, 700);
    m_View.PlaceUserJetton(3, 700);
    m_View.SetGameHistory(1, 2, 3, 0, 0, 0);
    m_View.SetCurrentJetton(1000);
    m_View.SetMeChairID(2);
    // Puts the two buttons into the opposite of their state after a reset, so the checks below
    // cannot pass just because nothing was touched.
    m_View.m_btCancelBanker.ShowWindow(SW_SHOW);
    m_View.m_btApplyBanker.EnableWindow(TRUE);
    m_View.ResetGameView();
    EXPECT_EQ(0, m_View.m_ApplyUser.GetUserCount());
    EXPECT_EQ(0, m_View.GetMeJetton(3));
    EXPECT_EQ(0, m_View.GetAllJetton(3));
    EXPECT_EQ(0, m_View.GetJettonPile(3).GetCount());
    EXPECT_EQ(0, m_View.GetRecordLast());
    EXPECT_EQ(0, m_View.GetCurrentJetton());
    EXPECT_EQ(INVALID_CHAIR, m_View.m_wMeChairID);
    EXPECT_EQ(0, m_View.GetAreaLimitScore());
    EXPECT_TRUE(m_View.m_btApplyBanker.IsWindowVisible());
    EXPECT_FALSE(m_View.m_btApplyBanker.IsWindowEnabled());
    EXPECT_FALSE(m_View.m_btCancelBanker.IsWindowVisible());
    // A negative chip is logged.
    m_View.SetCurrentJetton(-5);
    EXPECT_EQ(1u, TakeAssertLines().size());
}

TEST_F(BaccaratView, QueueWindowKeepsRowsByExactName) {
    // The name alone identifies a row. The delete of 甲 below matches although its other two fields
    // are 0 and not 1 and 1000, while 乙 does not find 乙乙. Updates return the row's index, or -1
    // when the name is not queued.
    CDlgApplyList& Queue = m_View.m_ApplyUser;
    Queue.InsertUser({1, L"甲", 1000});
    Queue.InsertUser({2, L"乙乙", 2000});
    Queue.InsertUser({3, L"丙", -5});
    EXPECT_EQ(3, Queue.GetUserCount());
    EXPECT_EQ(CString(L"-5"), Queue.GetUserScore(2));
    EXPECT_TRUE(Queue.FindUser(L"乙乙"));
    EXPECT_FALSE(Queue.FindUser(L"乙"));
    EXPECT_EQ(1, Queue.UpdateUser({2, L"乙乙", 2500}));
    EXPECT_EQ(CString(L"2500"), Queue.GetUserScore(1));
    EXPECT_EQ(-1, Queue.UpdateUser({4, L"丁", 1}));
    Queue.DeleteUser({0, L"甲", 0});
    EXPECT_EQ(2, Queue.GetUserCount());
    EXPECT_EQ(CString(L"乙乙"), Queue.GetUserName(0));
    Queue.DeleteUser({0, L"nobody", 0});
    EXPECT_EQ(2, Queue.GetUserCount());
    Queue.ClearAll();
    EXPECT_EQ(0, Queue.GetUserCount());

    // The queue strip of view chairs.
    m_View.AddApplyChair(3);
    m_View.AddApplyChair(5);
    m_View.AddApplyChair(3);
    m_View.RemoveApplyChair(3);
    // Chair 3 was added twice and removed once, and no trace of it may remain, so a chair cannot
    // stand in the strip twice after a repeated request.
    ASSERT_EQ(1, m_View.m_ValleysList.GetCount());
    EXPECT_EQ(5, m_View.m_ValleysList[0]);

    // A Chinese character counts as two columns. Names of up to nine columns stay whole; a longer
    // one is cut to six columns and gets three dots, so 五个汉字啊 with ten keeps three characters and
    // ab汉字cdefg with eleven keeps four.
    struct Case {
        const wchar_t* pszName;
        const wchar_t* pszShown;
    } Names[] = {
        {L"abcdefghi", L"abcdefghi"},   {L"abcdefghij", L"abcdef..."}, {L"四个汉字", L"四个汉字"},
        {L"五个汉字啊", L"五个汉..."}, {L"ab汉字cdefg", L"ab汉字..."}, {L"", L""},
    };
    for (const Case& c : Names) EXPECT_EQ(CString(c.pszShown), CGameClientView::GetShortName(c.pszName)) << c.pszName;
}

// Pixels: what one change adds to a frame lies at the place the view gives it.
TEST_F(BaccaratView, DrawsEachPieceAtItsPlace) {
    Surface Before(VIEW_CX, VIEW_CY), After(VIEW_CX, VIEW_CY);
    Render(Before);
    // The table covers the view.
    EXPECT_NE(RGB(0, 0, 0), Before.At(390, 300));

    // The hover frame of each area inside its cell.
    for (BYTE a = 1; a <= AREA_COUNT; a++) {
        m_View.m_cbAreaFlash = a;
        Render(After);
        const CGameClientView::tagFlashCell& Cell = CGameClientView::s_FlashAreaEx[a];
        // The cell is clipped to the view before the comparison, since pixels outside the view
        // cannot differ.
        const CRect rcCell(Cell.nXPos, Cell.nYPos, Cell.nXPos + 290, Cell.nYPos + 210);
        const CRect rc = DiffBox(Before, After);
        EXPECT_FALSE(rc.IsRectEmpty()) << (int)a;
        EXPECT_TRUE(Inside(rc, rcCell & CRect(0, 0, VIEW_CX, VIEW_CY))) << (int)a << " " << Text(rc);
    }
    // The highlight would otherwise show up in all the differences measured below against the
    // plain first frame.
    m_View.m_cbAreaFlash = AREA_NONE;

    // Each change is undone after its check, because the rows are all compared with the same first
    // frame. A new row needs an Undo that restores the picture completely, or the rows after it
    // fail. The own bet on area 3, for example, must stay within (642, 334) to (666, 350).
    struct Case {
        const char* pszWhat;
        std::function<void()> Change, Undo;
        CRect rcPlace;
    } Cases[] = {
        {"own bet on area 3", [&] { m_View.SetMePlaceJetton(3, 45); }, [&] { m_View.SetMePlaceJetton(3, 0); },
         CRect(654 - 12, 317 + 25 - 8, 654 + 12, 317 + 25 + 8)},
        {"a pile on area 7", [&] { m_View.PlaceUserJetton(7, 100); }, [&] { m_View.CleanUserJetton(); },
         CRect(7, 145, 247, 231)},
        {"banker change notice", [&] { m_View.ShowChangeBanker(true); }, [&] { m_View.ShowChangeBanker(false); },
         CRect(VIEW_CX / 2 - 73, VIEW_CY / 2 - 95, VIEW_CX / 2 + 77, VIEW_CY / 2 - 25)},
        {"fire of area 1", [&] { m_View.SetJettonFlash(1, 1); }, [&] { m_View.SetJettonFlash(0, 1); },
         CRect(127 - 40, 317 + 20, 127 + 40, 317 + 80)},
        {"own clock", [&] { m_View.SetMeChairID(0); m_View.SetUserTimer(0, 7); },
         [&] { m_View.SetUserTimer(0, 0); m_View.SetMeChairID(INVALID_CHAIR); },
         CRect(247 - 40, 522 - 40, 247 + 40, 522 + 40)},
    };
    for (Case& c : Cases) {
        c.Change();
        Render(After);
        const CRect rc = DiffBox(Before, After);
        EXPECT_FALSE(rc.IsRectEmpty()) << c.pszWhat;
        EXPECT_TRUE(Inside(rc, c.rcPlace)) << c.pszWhat << " " << Text(rc);
        c.Undo();
    }
    // The phase mark changes at its place.
    m_View.m_cbStatus = GS_BETTING;
    Render(After);
    m_View.m_cbStatus = GS_FREE;
    // The mark's box is (194, 564) to (314, 594). The phase was already set back, but both frames
    // are finished pictures and the comparison does not depend on it.
    const CRect rcFlag(VIEW_CX / 2 - 196, VIEW_CY / 2 + 215, VIEW_CX / 2 - 196 + 120, VIEW_CY / 2 + 245);
    EXPECT_FALSE(DiffBoxIn(Before, After, rcFlag).IsRectEmpty());
    // The rest of the change is the betting line at y 139.
    EXPECT_TRUE(DiffBoxIn(Before, After, CRect(0, 160, VIEW_CX, VIEW_CY / 2 + 215)).IsRectEmpty());
}

TEST_F(BaccaratView, DrawsTheEndPanelOnceTheDealIsDone) {
    Surface Free(VIEW_CX, VIEW_CY), Dealing(VIEW_CX, VIEW_CY), End(VIEW_CX, VIEW_CY);
    Render(Free);
    // The player has 8 and a ten, which count 8; the banker has 6 and a jack, which count 6. With
    // two cards each the deal is over after four ticks.
    const BYTE cbPlayer[3] = {0x08, 0x1A, 0}, cbBanker[3] = {0x06, 0x2B, 0};
    m_View.m_cbStatus = GS_GAME_END;
    m_View.SetGameEndScore(1500, 2500, -1500, 0);
    Deal(2, 2, cbPlayer, cbBanker, m_View, 1);
    ::KillTimer(m_View.m_hWnd, IDI_DISPATCH_CARD_TICK);
    m_View.Tick(IDI_DISPATCH_CARD_TICK);
    m_View.Tick(IDI_DISPATCH_CARD_TICK);
    // Taken halfway, with one card on each side, so the points are already drawn while the deal is
    // still running.
    Render(Dealing);
    // The panel's foot (below the cards) stays out while cards are revealed;
    // the points of the cards shown so far are there.
    const CRect rcFoot(VIEW_CX / 2 - 136, 336, VIEW_CX / 2 + 136, VIEW_CY / 2 - 103 + 116);
    const CRect rcPlayerPoint(VIEW_CX / 2 - 141, VIEW_CY / 2 - 163, VIEW_CX / 2 - 61, VIEW_CY / 2 - 127);
    const CRect rcBankerPoint(VIEW_CX / 2 + 71, VIEW_CY / 2 - 163, VIEW_CX / 2 + 151, VIEW_CY / 2 - 127);
    EXPECT_TRUE(DiffBoxIn(Free, Dealing, rcFoot).IsRectEmpty()) << Text(DiffBoxIn(Free, Dealing, rcFoot));
    EXPECT_FALSE(DiffBoxIn(Free, Dealing, rcPlayerPoint).IsRectEmpty());

    // The third and fourth ticks complete both hands and end the deal, which lets the panel's foot
    // appear in the next frame.
    m_View.Tick(IDI_DISPATCH_CARD_TICK);
    m_View.Tick(IDI_DISPATCH_CARD_TICK);
    EXPECT_FALSE(m_View.IsDispatchCard());
    // Ending the deal started the winner's highlight. It is switched off so that its frame does
    // not enter the comparison.
    m_View.SetWinnerSide(AREA_NONE);
    Render(End);
    const CRect rc = DiffBox(Free, End);
    EXPECT_FALSE(DiffBoxIn(Free, End, rcFoot).IsRectEmpty());
    EXPECT_FALSE(DiffBoxIn(Free, End, rcBankerPoint).IsRectEmpty());
    // Nothing else changed but the line above the table, the cards, the
    // phase mark and the history strip with the recorded game.
    const CRect rcAllowed = CRect(VIEW_CX / 2 - 141, VIEW_CY / 2 - 190 + 40, VIEW_CX / 2 + 151, VIEW_CY / 2 + 13) |
                            CRect(0, 139, VIEW_CX, 160) |
                            CRect(VIEW_CX / 2 - 196, VIEW_CY / 2 + 215, VIEW_CX / 2 - 76, VIEW_CY / 2 + 245) |
                            CRect(VIEW_CX / 2 - 118, VIEW_CY / 2 + 242, VIEW_CX, VIEW_CY);
    EXPECT_TRUE(Inside(rc, rcAllowed)) << Text(rc);
}

TEST_F(BaccaratView, ScreenshotOfABettingPhase) {
    // Static, so the addresses handed to the view stay valid beyond this function, even if a
    // failed ASSERT ends the test before the pointers are taken back.
    static tagUserData Banker = MakeUser(11, L"庄家老王", 88000000);
    static tagUserData Me = MakeUser(12, L"测试玩家", 1250000);
    static tagUserData Queue1 = MakeUser(13, L"排队一号", 5000000);
    static tagUserData Queue2 = MakeUser(14, L"名字特别长的玩家", 9000000);
    m_View.SetUserInfo(1, &Banker);
    m_View.SetUserInfo(0, &Me);
    m_View.SetUserInfo(2, &Queue1);
    m_View.SetUserInfo(3, &Queue2);
    UseAvatars();
    m_View.SetMeChairID(0);
    m_View.EnableSysBanker(true);
    m_View.SetAreaLimitScore(50000000);
    m_View.SetBankerInfo(1, Banker.lScore);
    m_View.SetBankerScore(5, 360000);
    m_View.AddApplyChair(2);
    m_View.AddApplyChair(3);
    // Fixes the rand sequence before the bets, so that chips scattered with it fall alike in each
    // run and screenshots can be compared by eye.
    srand(3);
    // Index 0 is a filler, as areas start at 1. The amounts mix chip kinds: 1250000 on area 1, for
    // example, becomes one chip of 1000000, two of 100000 and five of 10000.
    const LONGLONG lBets[AREA_COUNT + 1] = {0, 1250000, 230000, 5341000, 65000, 10300, 5200, 111000, 28000};
    for (BYTE a = 1; a <= AREA_COUNT; a++) m_View.PlaceUserJetton(a, lBets[a]);
    m_View.SetMePlaceJetton(1, 200000);
    m_View.SetMePlaceJetton(3, 11000);
    const BYTE cbResults[][2] = {{5, 7}, {9, 2}, {3, 3}, {6, 1}, {0, 8}, {4, 4}, {7, 5}, {2, 9}, {8, 6}};
    // The result cycles through 0, 1 and 2, so the history strip shows every kind of result mark.
    for (int i = 0; i < 9; i++)
        m_View.SetGameHistory((DWORD)(i % 3), cbResults[i][0], cbResults[i][1], 0, 0, 0);
    m_View.m_cbStatus = GS_BETTING;
    m_View.SetUserTimer(0, 18);
    for (CSkinButton* p : {&m_View.m_btJetton100, &m_View.m_btJetton1000, &m_View.m_btJetton10000,
                           &m_View.m_btJetton100000})
        p->EnableWindow(TRUE);
    m_View.m_btApplyBanker.EnableWindow(TRUE);
    ::KillTimer(m_View.m_hWnd, IDI_FLASH_JETTON + 3);
    m_View.m_cbAreaFlash = 1;
    // Paints the view and its buttons before returning, so the shot does not catch a state from
    // before the changes above.
    m_View.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    DrainMessages();
    EXPECT_FALSE(SaveWindowShot(m_Frame.m_hWnd, L"baccarat_view_betting").empty());
    // The view gives up its users before the avatar component is released, so a late paint finds
    // no face to draw.
    m_View.SetUserInfo(0, nullptr);
    m_View.SetUserInfo(1, nullptr);
    m_View.SetUserInfo(2, nullptr);
    m_View.SetUserInfo(3, nullptr);
    ReleaseAvatars();
}

TEST_F(BaccaratView, ScreenshotOfAGamesEnd) {
    static tagUserData Me = MakeUser(12, L"测试玩家", 1251500);
    m_View.SetUserInfo(0, &Me);
    UseAvatars();
    m_View.SetMeChairID(0);
    m_View.EnableSysBanker(true);
    m_View.SetAreaLimitScore(50000000);
    srand(5);
    m_View.PlaceUserJetton(1, 1500000);
    m_View.PlaceUserJetton(3, 820000);
    m_View.PlaceUserJetton(7, 30000);
    m_View.PlaceUserJetton(4, 12000);
    m_View.SetMePlaceJetton(1, 1000);
    m_View.SetMePlaceJetton(7, 500);
    // Player 9, 9 (8, a pair: player wins with a king) against banker 5, king.
    const BYTE cbPlayer[3] = {0x09, 0x29, 0}, cbBanker[3] = {0x05, 0x1D, 0};
    m_View.m_cbStatus = GS_GAME_END;
    m_View.SetGameEndScore(1500, 2500, -1800, 0);
    Deal(2, 2, cbPlayer, cbBanker, m_View, 1);
    ::KillTimer(m_View.m_hWnd, IDI_DISPATCH_CARD_TICK);
    // Two cards on each side, dealt alternately, so the fourth tick ends the deal and lights the
    // winner.
    for (int i = 0; i < 4; i++) m_View.Tick(IDI_DISPATCH_CARD_TICK);
    ::KillTimer(m_View.m_hWnd, IDI_FLASH_WINNER);
    // No tick of the winner's clock has run, so the highlight is still in its lit state and the
    // shot shows it.
    EXPECT_EQ(ID_XIAN_JIA, m_View.m_cbAreaFlash);
    m_View.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    DrainMessages();
    EXPECT_FALSE(SaveWindowShot(m_Frame.m_hWnd, L"baccarat_view_end").empty());
    m_View.SetUserInfo(0, nullptr);
    ReleaseAvatars();
}

}  // namespace
