// The ox game view in a test frame: its layout as tables of cases, the stake
// it allows and the chip cursor over an area, the deal and the type marks on
// their timers, the results and the history ring, what it sends the main
// window and asks the dialog as recorded sequences, the coalesced repaints,
// its pixels at their places, and two screenshots of a game in progress.
#include <gtest/gtest.h>
#include "games/bullclient/GameClientView.h"
#include "games/bullclient/GameLogic.h"
#include "support/AssertLines.h"
#include "support/TestSupport.h"
#include <string>
#include <vector>

namespace {

// Runs the game view as a child of a plain frame, with a fake host that supplies status and rule
// and a main window that records what the view sends. Tests feed the view through its setters,
// step its timers by sending WM_TIMER directly, and compare getters, recorded lines or pixels with
// expected values. Sounds and messages share one log, so their order can be checked, and taking
// the log empties it. The layout and drawing tests work out their expected places from the view's
// size and the sizes of its pictures.
typedef std::vector<std::wstring> Lines;
// The frame and the view are both created at this size, and the expected places are computed from
// it, so a change here moves the expectations too.
const int VIEW_CX = 780, VIEW_CY = 698;
const DWORD ME_ID = 1001, BANKER_ID = 2002, OTHER_ID = 3003;
// Chairs differ from user IDs on purpose: the banker is given by ID and the view must find his
// chair among the users it was told of.
const WORD ME_CHAIR = 0, BANKER_CHAIR = 3, OTHER_CHAIR = 7;

// The dialog as the view sees it: a status and a rule set by the test, the
// sounds recorded.
class CFakeHost : public IGameClientViewHost {
public:
    // The view asks each time, so a test can change m_cbStatus in the middle of a game without a
    // call to the view.
    BYTE GetViewGameStatus() override { return m_cbStatus; }
    bool IsLowMultipleRule() override { return m_bLow; }
    void PlayViewSound(const wchar_t* pszSound) override { zqtest::Record(L"sound %s", pszSound); }
    BYTE m_cbStatus = GS_FREE;
    bool m_bLow = true;
};

// The main window: records the view's messages.
class CMainWindow : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The range from WM_USER up to 0x7FFF holds private window messages; system messages stay
        // out of the log. The offset is logged, so WM_USER + 201 with wParam 1 reads "main
        // WM_USER+201 1".
        if (message >= WM_USER && message < 0x8000)
            zqtest::Record(L"main WM_USER+%u %u", message - WM_USER, (UINT)wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The frame the view lives in.
class CFrameWindow : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Returning TRUE tells Windows that the background is done, so the frame paints nothing
        // under the view.
        if (message == WM_ERASEBKGND) return TRUE;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

void FillUser(tagUserData& User, DWORD dwUserID, WORD wChair, const wchar_t* pszName, INT64 lScore) {
    // Zeroing first also leaves dwUserRight at 0, so a user has no operator right until a test
    // grants it.
    memset(&User, 0, sizeof(User));
    User.dwUserID = dwUserID;
    User.wChairID = wChair;
    User.lScore = lScore;
    User.dwCharm = 12;
    User.cbUserStatus = USER_PLAYING;
    wcsncpy(User.szNickName, pszName, 31);
}

// Joining whole sequences lets one comparison cover content, order and count, and a failure prints
// both sides in full. An empty list gives an empty string.
std::wstring Join(const Lines& lines) {
    std::wstring s;
    for (const std::wstring& l : lines) s += l + L"\n";
    return s;
}

CWinApp& TheApp() {
    // The application object is created on the first call and then shared, so the fixture and the
    // test outside it can both ask for it in any order.
    static CWinApp s_App(L"BullViewTest");
    return s_App;
}

class GameClientViewTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        TheApp();
        zqtest::ScratchLogFolder(L"BullViewTest");
    }
    void SetUp() override {
        ASSERT_TRUE(m_Main.CreateEx(0, AfxRegisterWndClass(0), L"main", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        // The view's notices are recorded because m_Main is the application's main window for the
        // length of the test.
        AfxGetApp()->m_pMainWnd = &m_Main;
        ASSERT_TRUE(m_Frame.CreateEx(0, AfxRegisterWndClass(0), L"BullViewTest", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                     CRect(0, 0, VIEW_CX, VIEW_CY), nullptr, 0));
        // The host is set before the window is created, so messages that arrive during creation
        // already find one.
        m_View.SetViewHost(&m_Host);
        ASSERT_TRUE(m_View.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                  CRect(0, 0, VIEW_CX, VIEW_CY), &m_Frame, 10));
        FillUser(m_Users[0], ME_ID, ME_CHAIR, L"玩家甲", 800000);
        FillUser(m_Users[1], BANKER_ID, BANKER_CHAIR, L"庄家乙", 3000000);
        FillUser(m_Users[2], OTHER_ID, OTHER_CHAIR, L"玩家丙", 50000);
        // The view works on these records and not on copies: CommandsAndClicks changes m_Users[0]
        // later and expects the view to notice.
        m_View.SetUserInfo(ME_CHAIR, &m_Users[0]);
        m_View.SetUserInfo(BANKER_CHAIR, &m_Users[1]);
        m_View.SetUserInfo(OTHER_CHAIR, &m_Users[2]);
        m_View.SetMeChairID(ME_CHAIR);
        // Messages left from creating the windows are handled first; then both logs are emptied,
        // so a test sees only what it caused itself.
        zqtest::DrainMessages();
        zqtest::TakeLog();
        zqtest::TakeAssertLines();
    }
    void TearDown() override {
        // Timers stop first, then the windows go from child to parent. The application's pointer
        // is cleared before m_Main is destroyed, so nothing can reach a dead window through it.
        m_View.KillDealTimers();
        m_View.DestroyWindow();
        m_Frame.DestroyWindow();
        AfxGetApp()->m_pMainWnd = nullptr;
        m_Main.DestroyWindow();
        zqtest::DrainMessages();
    }
    // SendMessage runs the timer handler at once, so a test steps an animation tick by tick
    // without waiting. As long as it pumps no messages, no real timer tick comes in between.
    void Timer(UINT uID) { m_View.SendMessage(WM_TIMER, uID, 0); }
    void EnableChips(bool bEnable) {
        for (CJettonButton& b : m_View.m_btJetton) b.EnableWindow(bEnable);
    }
    // Five hands from the 25 cards.
    void DealCards(const BYTE cbCards[25]) { m_View.SetCardInfo(cbCards); }

    CMainWindow m_Main;
    CFrameWindow m_Frame;
    CFakeHost m_Host;
    CGameClientView m_View;
    tagUserData m_Users[3];
};

// Hand h starts at kCards + 5 * h: hand 0 is the banker's and hand k belongs to area k. No card
// value appears twice.
const BYTE kCards[25] = {
    0x01, 0x02, 0x03, 0x05, 0x09,  // banker
    0x0A, 0x1B, 0x2C, 0x3D, 0x1A,  // area 1: ox-ox
    0x11, 0x12, 0x13, 0x14, 0x16,  // area 2
    0x21, 0x22, 0x23, 0x24, 0x26,  // area 3
    0x31, 0x32, 0x34, 0x36, 0x38,  // area 4
};

// ---- layout ----

TEST_F(GameClientViewTest, ButtonsAndHandsAtTheirPlaces) {
    const int a = VIEW_CX / 2;
    CRect rc;
    m_View.m_btJetton[2].GetWindowRect(&rc);
    // The button's width is read from the window instead of being fixed, because the chips are
    // placed in steps of that width plus one pixel.
    const int w = rc.Width();
    struct Case { int nButton; int x, y; };
    // The visible chips rise towards the right, from y 505 to 385. Chip 4 belongs at x = 780 - 404
    // + 2 * (w + 1), that is 376 + 2 * (w + 1); the last chip starts one pixel further left than
    // the step would give.
    const Case kChips[] = {
        {2, VIEW_CX - 404, 505}, {3, VIEW_CX - 404 + (w + 1), 494}, {4, VIEW_CX - 404 + 2 * (w + 1), 478},
        {5, VIEW_CX - 404 + 3 * (w + 1), 456}, {6, VIEW_CX - 404 + 4 * (w + 1), 427},
        {7, VIEW_CX - 405 + 5 * (w + 1), 385},
    };
    for (const Case& c : kChips) {
        CWnd& b = m_View.m_btJetton[c.nButton];
        b.GetWindowRect(&rc);
        m_View.ScreenToClient(&rc);
        EXPECT_EQ(CPoint(c.x, c.y), rc.TopLeft()) << "chip " << c.nButton;
        EXPECT_TRUE(b.IsWindowVisible()) << c.nButton;
        EXPECT_FALSE(b.IsWindowEnabled()) << c.nButton;
    }
    // The two smallest chips exist but stay hidden, so the visible row starts with button 2.
    EXPECT_FALSE(m_View.m_btJetton[0].IsWindowVisible());
    EXPECT_FALSE(m_View.m_btJetton[1].IsWindowVisible());

    CPngImage ApplyBack;
    ASSERT_TRUE(ApplyBack.LoadImageW(AfxGetInstanceHandle(), L"APPLY_LIST_BACK"));
    struct Place { CWnd* pWnd; int x, y; bool bShown; };
    CRect rcApply, rcCancel;
    m_View.m_btApplyBanker.GetWindowRect(&rcApply);
    m_View.m_btCancelBanker.GetWindowRect(&rcCancel);
    // Apply and cancel share one spot, with their right edges at 780 - 7 = 773, and only one of
    // them shows at a time. Their height follows from the picture of the applicant list above
    // them.
    const Place kPlaces[] = {
        {&m_View.m_btApplyBanker, VIEW_CX - rcApply.Width() - 7, ApplyBack.GetHeight() - 6, true},
        {&m_View.m_btCancelBanker, VIEW_CX - rcCancel.Width() - 7, ApplyBack.GetHeight() - 6, false},
        {&m_View.m_btScoreMoveL, VIEW_CX - 305, VIEW_CY - 96, true},
        {&m_View.m_btScoreMoveR, VIEW_CX - 32, VIEW_CY - 96, true},
        {&m_View.m_btOpenAdmin, 4, 4, false},
        {&m_View.m_btPlayerBet, 4, 20, false},
    };
    for (const Place& p : kPlaces) {
        p.pWnd->GetWindowRect(&rc);
        m_View.ScreenToClient(&rc);
        EXPECT_EQ(CPoint(p.x, p.y), rc.TopLeft()) << p.pWnd->GetDlgCtrlID();
        EXPECT_EQ(p.bShown, p.pWnd->IsWindowVisible() != FALSE) << p.pWnd->GetDlgCtrlID();
    }
    EXPECT_FALSE(m_View.m_btApplyBanker.IsWindowEnabled());
    EXPECT_EQ(CSize(7, 7), CRect(4, 4, 11, 11).Size());
    m_View.m_btOpenAdmin.GetWindowRect(&rc);
    EXPECT_EQ(CSize(7, 7), rc.Size());
    EXPECT_FALSE(m_View.m_AdminDlg.IsWindowVisible());
    EXPECT_FALSE(m_View.m_DlgPlayerBet.IsWindowVisible());
    for (CJettonArea& Area : m_View.m_JettonArea) EXPECT_FALSE(Area.IsWindowVisible());

    // The hands at their anchors by their alignments, empty and with five
    // cards; the type marks over them.
    struct Hand { int nHand; int x, y; BYTE cbXAlign, cbYAlign; int nTypeDown; };
    const CSize Cell = m_View.GetTypeCell();
    ASSERT_EQ(90, Cell.cx);
    ASSERT_EQ(30, Cell.cy);
    // Alignment 0 means left or top, 1 the middle and 2 right or bottom. The banker's hand hangs
    // from its anchor, while the four area hands stand on theirs.
    const Hand kHands[] = {
        {0, a, 82, 1, 0, 103},
        {1, 138, 388, 0, 2, 65},
        {2, a - 91, 515, 1, 2, 65},
        {3, a + 91, 515, 1, 2, 65},
        {4, VIEW_CX - 138, 388, 2, 2, 65},
    };
    // The same anchors are checked twice because an aligned hand's corner moves with its size:
    // first without cards, then with five.
    for (int nRound = 0; nRound < 2; nRound++) {
        if (nRound == 1) {
            m_View.SetCardInfo(kCards);
            m_View.ShowAllCards();
        }
        for (const Hand& h : kHands) {
            const CCardControlEx& Card = m_View.m_CardControl[h.nHand];
            const CSize Size = Card.GetControlSize();
            EXPECT_EQ(nRound == 1 ? 5 : 0, Card.GetCardCount());
            // The anchor is turned into the left edge. Hand 4 is anchored at 780 - 138 = 642 and
            // right-aligned, so a hand of width cx starts at 642 - cx.
            const int nLeft = h.x - (h.cbXAlign == 1 ? Size.cx / 2 : (h.cbXAlign == 2 ? Size.cx : 0));
            const int nTop = h.y - (h.cbYAlign == 2 ? Size.cy : 0);
            EXPECT_EQ(CPoint(nLeft, nTop), Card.GetControlOrigin()) << h.nHand;
            EXPECT_EQ(h.cbYAlign, Card.GetYAlign()) << h.nHand;
            // The mark is centred on the hand and then moved 18 to the right. Vertically the
            // banker's lands 103 - 102 = 1 below the hand's top, the others 65 - 102 = -37, which
            // is above it.
            EXPECT_EQ(CPoint(nLeft + (Size.cx - Cell.cx) / 2 + 18, nTop + h.nTypeDown - 102),
                      m_View.GetTypeMarkPos(h.nHand))
                << h.nHand;
        }
    }
    // The deal card's control: centred, top-aligned under the banker.
    m_View.SetDealCard(0x27);
    const CSize Deal = m_View.m_DealCardControl.GetControlSize();
    // With the view at 780 by 698, the card's top is at 349 - 100 = 249 and its middle at x 390.
    EXPECT_EQ(CPoint(a - Deal.cx / 2, VIEW_CY / 2 - 100), m_View.m_DealCardControl.GetControlOrigin());

    // For this size the history starts at 780 - 285 = 495 and 698 - 113 = 585.
    EXPECT_EQ(CPoint(VIEW_CX - 285, VIEW_CY - 113), m_View.GetHistoryOrigin());
    // The shadows: the base moved to the middle of the area's window.
    CPngImage Shadow;
    ASSERT_TRUE(Shadow.LoadImageW(AfxGetInstanceHandle(), L"AREA_SHADOW"));
    const POINT kBase[4] = {{258, 185}, {353, 274}, {498, 279}, {588, 185}};
    for (int k = 0; k < 4; k++) {
        // Area windows count from 0, but the view's area numbers count from 1, hence k + 1 in the
        // call below.
        m_View.m_JettonArea[k].GetWindowRect(&rc);
        EXPECT_EQ(CPoint(kBase[k].x + (rc.Width() - Shadow.GetWidth()) / 2,
                         kBase[k].y + (rc.Height() - Shadow.GetHeight()) / 2),
                  m_View.GetAreaShadowPos(k + 1))
            << k;
    }
}

TEST_F(GameClientViewTest, NumbersAtTheirPlaces) {
    const int a = VIEW_CX / 2;
    // The bets have to be there before the places are read, since the rectangles checked below
    // must not be empty.
    for (int k = 1; k <= 4; k++) {
        m_View.SetMePlaceJetton((BYTE)k, 1000);
        m_View.PlaceUserJetton((BYTE)k, 5000);
    }
    struct Case { CNumberBase* pNumber; int x, y; BYTE cbAlign; };
    const Case kCases[] = {
        {&m_View.GetMeBetNumber(1), 336, 220, 1},  {&m_View.GetMeBetNumber(2), 430, 305, 1},
        {&m_View.GetMeBetNumber(3), 581, 305, 1},  {&m_View.GetMeBetNumber(4), 680, 220, 1},
        {&m_View.GetAllBetNumber(1), 282, 305, 2}, {&m_View.GetAllBetNumber(2), 420, 402, 2},
        {&m_View.GetAllBetNumber(3), 594, 402, 0}, {&m_View.GetAllBetNumber(4), 733, 305, 0},
    };
    for (const Case& c : kCases) {
        const CRect& rc = c.pNumber->GetNumberRect();
        ASSERT_FALSE(rc.IsRectEmpty());
        // Only the anchored side of a number is fixed: the left edge, the middle or the right edge
        // by its alignment. The other sides move with the count of digits, and the tolerance of
        // the comparison takes up the halving of an odd width.
        const int x = c.cbAlign == 0 ? rc.left : (c.cbAlign == 1 ? (rc.left + rc.right) / 2 : rc.right);
        EXPECT_TRUE(zqtest::Near(x, c.x)) << x << " " << c.x;
        EXPECT_EQ(c.y, rc.top);
    }
    // The four results add up to 1000. A sum of zero would leave the total without a rectangle,
    // and the check of its place would fail.
    const LONGLONG kResults[4] = {3000, -2000, 1000, -1000};
    m_View.SetGameEndScore(kResults);
    const Case kScores[] = {
        {&m_View.GetAreaScoreNumber(1), a - 241, 230, 0}, {&m_View.GetAreaScoreNumber(2), a - 80, 315, 1},
        {&m_View.GetAreaScoreNumber(3), a + 70, 315, 1},  {&m_View.GetAreaScoreNumber(4), a + 235, 230, 2},
        {&m_View.GetTotalScoreNumber(), a, VIEW_CY / 2 - 87, 1},
    };
    for (const Case& c : kScores) {
        const CRect& rc = c.pNumber->GetNumberRect();
        ASSERT_FALSE(rc.IsRectEmpty());
        const int x = c.cbAlign == 0 ? rc.left : (c.cbAlign == 1 ? (rc.left + rc.right) / 2 : rc.right);
        EXPECT_TRUE(zqtest::Near(x, c.x)) << x << " " << c.x;
        EXPECT_EQ(c.y, rc.top);
    }
}

// ---- stakes and the chip cursor ----

TEST_F(GameClientViewTest, MostTheOwnPlayerMayStake) {
    struct Case {
        bool bLow;
        LONGLONG llMeLimit, llMeBets, llAreaLimit;
        LONGLONG llBanker;  // -1: no banker
        LONGLONG llAllBets, llExpected;
    };
    // The smallest bound wins. In the first case the area still has 500000 - 400000 = 100000 left,
    // but the own limit allows 80000. With the low rule off, 1000000 allows a tenth, 100000; a
    // banker with 200000 gives a tenth, 20000, and the 10000 already bet leave 10000.
    const Case kCases[] = {
        {true, 600000, 20000, 500000, 3000000, 400000, 80000},  // own limit
        {false, 1000000, 0, 50000, -1, 0, 50000},               // area limit
        {false, 1000000, 0, 1000000000, 200000, 10000, 10000},  // the banker's score
        {true, 100, 100, 1000, -1, 100, 0},                     // nothing left
        {false, 1000000, 0, 1000000000, -1, 0, 100000},         // no banker: no bound of his
    };
    for (const Case& c : kCases) {
        // The reset keeps one case's bets out of the next. It also drops the own chair, so the
        // chair has to be set again right after it.
        m_View.ResetGameView();
        m_View.SetMeChairID(ME_CHAIR);
        m_Host.m_bLow = c.bLow;
        m_View.SetMeMaxScore(c.llMeLimit);
        m_View.SetAreaLimitScore(c.llAreaLimit);
        // The table's -1 becomes user ID 0, which stands for a game without a banker.
        m_View.SetBankerInfo(c.llBanker < 0 ? 0 : BANKER_ID, c.llBanker < 0 ? 0 : c.llBanker);
        m_View.SetMePlaceJetton(2, c.llMeBets);
        m_View.PlaceUserJetton(2, c.llAllBets);
        EXPECT_EQ(c.llExpected, m_View.GetUserMaxJetton()) << c.llMeLimit << " " << c.llBanker;
    }
}

TEST_F(GameClientViewTest, ChipCursorOverAnArea) {
    struct Case {
        LONGLONG llChip;
        LONGLONG llAreaTotal;
        int nDisabled;  // a chip button disabled, -1 none
        UINT uCursor;
        LONGLONG llChipAfter;
        BYTE cbHighlight;
    };
    // Allowed: 80,000 (own limit 600,000, own bets 20,000, low rule).
    const Case kCases[] = {
        {1000000, 0, -1, 166, 10000, 2},    // over the area limit: the largest enabled chip within 80,000
        {1000000, 0, 4, 167, 1000, 2},      // 10,000 disabled: 1,000
        {100000, 0, -1, 165, 100000, 2},    // within the area limit: kept
        {100, 0, -1, 168, 100, 2},
        {5000000, 0, -1, 166, 10000, 2},
        {1000, 499500, -1, 0, 1000, CGameClientView::NO_AREA},  // the banker cannot cover more
        {10, 0, -1, 0, 10, 2},              // no cursor of its own
    };
    m_Host.m_bLow = true;
    for (const Case& c : kCases) {
        m_View.ResetGameView();
        m_View.SetMeChairID(ME_CHAIR);
        EnableChips(true);
        // Button 4 is the 10000 chip. With it disabled, a chip that is too large must fall back
        // past it to 1000.
        if (c.nDisabled >= 0) m_View.m_btJetton[c.nDisabled].EnableWindow(FALSE);
        m_View.SetMeMaxScore(600000);
        m_View.SetAreaLimitScore(500000);
        m_View.SetBankerInfo(BANKER_ID, 3000000);
        m_View.SetMePlaceJetton(1, 20000);
        // The own stake is entered as the player's bet and again in the area's total, as it is
        // part of both.
        m_View.PlaceUserJetton(1, 20000);
        m_View.PlaceUserJetton(2, c.llAreaTotal);
        m_View.SetCurrentJetton(c.llChip);
        // This call does more than look up a cursor: it may exchange the selected chip and set the
        // highlight, so it has to run before the two checks below. Selected 1000000 is above the
        // area limit of 500000 and turns into 10000, the largest chip within the allowed 80000.
        // Selected 100000 is above 80000 but within the area limit, so it stays.
        EXPECT_EQ(c.uCursor, m_View.GetJettonCursor(2)) << c.llChip;
        EXPECT_EQ(c.llChipAfter, m_View.GetCurrentJetton()) << c.llChip;
        EXPECT_EQ(c.cbHighlight, m_View.GetHighlightArea()) << c.llChip;
    }
    // Less than 100 allowed: no chip, the highlight unchanged.
    m_View.ResetGameView();
    // The case before left area 2 highlighted and the reset cleared that. A limit of 500 allows
    // less than the smallest cursor chip, so the refused call must not light an area.
    m_View.SetMeMaxScore(500);
    m_View.SetAreaLimitScore(500000);
    m_View.SetCurrentJetton(100);
    EXPECT_EQ(0u, m_View.GetJettonCursor(3));
    EXPECT_EQ(CGameClientView::NO_AREA, m_View.GetHighlightArea());
    // Area numbers start at 1, so 0 gives no cursor.
    EXPECT_EQ(0u, m_View.GetJettonCursor(0));
}

// ---- what goes to the main window ----

TEST_F(GameClientViewTest, CommandsAndClicks) {
    struct Case { UINT uID; LONGLONG llChip; };
    const Case kChips[] = {{198, 1}, {199, 10}, {200, 100}, {201, 1000}, {202, 10000},
                           {203, 100000}, {204, 1000000}, {205, 5000000}};
    for (const Case& c : kChips) {
        // The command is sent as a button's click notice would send it, so neither the mouse nor
        // an enabled button is needed.
        m_View.SendMessage(WM_COMMAND, MAKEWPARAM(c.uID, BN_CLICKED), 0);
        EXPECT_EQ(c.llChip, m_View.GetCurrentJetton()) << c.uID;
    }
    m_View.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_APPLY_BANKER, BN_CLICKED), 0);
    m_View.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CANCEL_BANKER, BN_CLICKED), 0);
    // The log also spans the eight chip clicks above. It holds just these two lines, so choosing a
    // chip tells the main window nothing. The wParam is 1 to apply and 0 to cancel.
    EXPECT_EQ(Join({L"main WM_USER+201 1", L"main WM_USER+201 0"}), Join(zqtest::TakeLog()));

    // The right button: no chip; the highlight goes outside the end status.
    m_View.SetHighlightArea(3);
    // At the end of a game the right button still drops the chip but keeps the highlighted area;
    // while betting it clears both.
    m_Host.m_cbStatus = GS_GAME_END;
    m_View.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(100, 100));
    EXPECT_EQ(0, m_View.GetCurrentJetton());
    EXPECT_EQ(3, m_View.GetHighlightArea());
    m_Host.m_cbStatus = GS_BETTING;
    m_View.SetCurrentJetton(100);
    m_View.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(100, 100));
    EXPECT_EQ(0, m_View.GetCurrentJetton());
    EXPECT_EQ(CGameClientView::NO_AREA, m_View.GetHighlightArea());

    // The operator's windows open only for a user with the right.
    m_View.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPEN_ADMIN, BN_CLICKED), 0);
    m_View.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAYER_BET, BN_CLICKED), 0);
    EXPECT_FALSE(m_View.m_AdminDlg.IsWindowVisible());
    EXPECT_FALSE(m_View.m_DlgPlayerBet.IsWindowVisible());
    // The right is written straight into the record the view already holds, and the next click
    // must see it without another SetUserInfo.
    m_Users[0].dwUserRight = USER_RIGHT_GAME_CONTROL;
    m_View.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPEN_ADMIN, BN_CLICKED), 0);
    m_View.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAYER_BET, BN_CLICKED), 0);
    EXPECT_TRUE(m_View.m_AdminDlg.IsWindowVisible());
    EXPECT_TRUE(m_View.m_DlgPlayerBet.IsWindowVisible());
    // A second click on the same button closes the operator's window again.
    m_View.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPEN_ADMIN, BN_CLICKED), 0);
    EXPECT_FALSE(m_View.m_AdminDlg.IsWindowVisible());
    m_View.SetMeChairID(INVALID_CHAIR);
    m_View.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAYER_BET, BN_CLICKED), 0);
    // The window is still open from the click above. Without an own chair the command must leave
    // it as it is.
    EXPECT_TRUE(m_View.m_DlgPlayerBet.IsWindowVisible());

    // A chip selected: the view shows the "no" cursor; an area window over
    // the mouse asks the view for its chip's cursor.
    m_View.SetCurrentJetton(100);
    // The low word says the mouse is in the client area and the high word names the message behind
    // it, as Windows fills them in.
    m_View.SendMessage(WM_SETCURSOR, (WPARAM)m_View.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // LoadCursorW returns a shared handle for a system cursor, so comparing handles is enough to
    // tell which cursor is set.
    EXPECT_EQ(::LoadCursorW(nullptr, IDC_NO), ::GetCursor());
}

// The hands get the view's left button; WM_USER+1 is a release at a screen
// point.
TEST_F(GameClientViewTest, HandsTakeTheLeftButton) {
    m_View.SetCardInfo(kCards);
    m_View.ShowAllCards();
    zqtest::TakeLog();
    for (int h : {2, 4}) {
        CCardControlEx& Hand = m_View.m_CardControl[h];
        // The hand is put into open mode before the press, so the drag below is one the hand takes
        // part in.
        Hand.SetOpenMode(true);
        const CPoint o = Hand.GetControlOrigin();
        const CSize Size = Hand.GetControlSize();
        // Eight pixels in from the right edge at half height lies on the last card; the assertion
        // below confirms index 4 before the drag starts.
        const CPoint ptDown(o.x + Size.cx - 8, o.y + Size.cy / 2);
        ASSERT_EQ(4, Hand.SwitchCardPoint(ptDown.x, ptDown.y));
        m_View.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptDown.x, ptDown.y));
        m_View.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptDown.x + 30, ptDown.y));
        // Hand 2 is released by an ordinary button-up in client coordinates, hand 4 by WM_USER + 1
        // with a pointer to a screen point. The pointer to the local is good because SendMessage
        // returns only after the handler has run.
        if (h == 2) {
            m_View.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptDown.x + 30, ptDown.y));
        } else {
            POINT pt = {ptDown.x + 30, ptDown.y};
            m_View.ClientToScreen(&pt);
            m_View.SendMessage(WM_USER + 1, 0, (LPARAM)&pt);
        }
    }
    m_View.SendMessage(WM_USER + 1, 0, 0);  // no point: nothing
    // Each release reports its own hand number once, whichever way it came.
    EXPECT_EQ(Join({L"main WM_USER+206 2", L"main WM_USER+206 4"}), Join(zqtest::TakeLog()));
}

// ResetGameView: the state after construction, the buttons and windows too.
TEST_F(GameClientViewTest, ResetGameView) {
    const BYTE cbWin[4] = {1, 1, 0, 0};
    // The calls from here to the reset give each checked piece of state a value other than its
    // default, so that a piece the reset forgets would show.
    m_View.SetGameHistory(cbWin);
    m_View.InsertApplyUser(L"x", 1);
    m_View.SetBankerInfo(BANKER_ID, 5);
    m_View.SetMePlaceJetton(1, 100);
    m_View.PlaceUserJetton(1, 100);
    m_View.SetCurrentJetton(100);
    m_View.SetCardType(1, 3);
    m_View.m_btCancelBanker.ShowWindow(SW_SHOW);
    m_View.m_btApplyBanker.EnableWindow(TRUE);
    m_View.m_JettonArea[2].ShowWindow(SW_SHOWNOACTIVATE);
    m_View.ResetGameView();
    EXPECT_EQ(0, m_View.GetHistoryCount());
    EXPECT_EQ(0, m_View.m_ApplyUser.GetApplyCount());
    EXPECT_EQ(INVALID_CHAIR, m_View.GetBankerChair());
    // The own chair is lost as well, so a caller that goes on playing after a reset must set it
    // again.
    EXPECT_EQ(INVALID_CHAIR, m_View.m_wMeChairID);
    EXPECT_EQ(0, m_View.GetMeJetton(1));
    EXPECT_EQ(0, m_View.GetAllJetton(1));
    EXPECT_EQ(0, m_View.m_JettonControl[0].GetJettonScore());
    EXPECT_EQ(0, m_View.GetCurrentJetton());
    EXPECT_EQ(CGameClientView::NO_CARD_TYPE, m_View.GetCardTypeIndex(1));
    EXPECT_TRUE(m_View.m_btApplyBanker.IsWindowVisible());
    // The apply button comes back visible but disabled, and the cancel button is hidden, even
    // though the test had set both the other way.
    EXPECT_FALSE(m_View.m_btApplyBanker.IsWindowEnabled());
    EXPECT_FALSE(m_View.m_btCancelBanker.IsWindowVisible());
    EXPECT_FALSE(m_View.m_JettonArea[2].IsWindowVisible());
    EXPECT_EQ(0, m_View.GetMeBetNumber(1).GetNumber());
}

// ---- the deal ----

TEST_F(GameClientViewTest, DealStartsAtTheDealCardsHand) {
    m_View.SetCardInfo(kCards);
    m_View.SetDealCard(0x27);
    EXPECT_EQ(1, m_View.m_DealCardControl.GetCardCount());
    m_View.DispatchCard();
    // One tick of the delay timer comes before the dealing; the card timer then hands out one card
    // per tick.
    Timer(CGameClientView::IDT_DISPATCH_DELAY);
    Lines Counts;
    Lines Expected;
    // The deal card 0x27 makes hand 1 the first. Each of the five rounds runs 1, 2, 3, 4 and ends
    // with the banker's hand 0.
    for (int n = 1; n <= 5; n++)
        for (int h : {1, 2, 3, 4, 0}) Expected.push_back(L"hand " + std::to_wstring(h) + L" " + std::to_wstring(n));
    int nLast[5] = {0, 0, 0, 0, 0};
    // There are 25 ticks for the cards and one more that finds nothing left and reports the end of
    // the deal.
    for (int t = 0; t < 26; t++) {
        Timer(CGameClientView::IDT_DISPATCH_CARD);
        // The deal card must be gone as soon as the first card is dealt.
        EXPECT_EQ(0, m_View.m_DealCardControl.GetCardCount());
        for (int h = 0; h < 5; h++) {
            const int n = m_View.m_CardControl[h].GetCardCount();
            // Only changes are noted, so the list shows the order of the cards. A tick that served
            // two hands or skipped one would break the sequence.
            if (n != nLast[h]) Counts.push_back(L"hand " + std::to_wstring(h) + L" " + std::to_wstring(n));
            nLast[h] = n;
        }
    }
    EXPECT_EQ(Join(Expected), Join(Counts));
    Lines Log = zqtest::TakeLog();
    ASSERT_EQ(26u, Log.size());
    for (int i = 0; i < 25; i++) EXPECT_EQ(L"sound DISPATCH_CARD", Log[i]);
    // The notice to the main window comes once, after the last card's sound.
    EXPECT_EQ(L"main WM_USER+205 0", Log[25]);
    // The cards are the hands' own.
    BYTE cbHand[5];
    for (int h = 0; h < 5; h++) {
        ASSERT_EQ(5, m_View.m_CardControl[h].GetCardData(cbHand, 5));
        EXPECT_EQ(0, memcmp(cbHand, kCards + 5 * h, 5)) << h;
    }
}

TEST_F(GameClientViewTest, DealCardWithoutRankStartsAtTheBanker) {
    m_View.SetCardInfo(kCards);
    m_View.SetDealCard(0x40);
    // The delay tick is sent here without a DispatchCard call, and that tick alone is enough to
    // begin dealing.
    Timer(CGameClientView::IDT_DISPATCH_DELAY);
    Timer(CGameClientView::IDT_DISPATCH_CARD);
    EXPECT_EQ(1, m_View.m_CardControl[0].GetCardCount());
    // After one card tick only the banker's hand has grown, which shows where the deal began.
    for (int h = 1; h < 5; h++) EXPECT_EQ(0, m_View.m_CardControl[h].GetCardCount());
}

TEST_F(GameClientViewTest, ShowAllCardsOnce) {
    m_View.SetCardInfo(kCards);
    m_View.SetDealCard(0x27);
    m_View.DispatchCard();
    // The deal has been started but no card has gone out, so this call must finish it in one step
    // and take the deal card away.
    m_View.ShowAllCards();
    for (int h = 0; h < 5; h++) EXPECT_EQ(5, m_View.m_CardControl[h].GetCardCount());
    EXPECT_TRUE(m_View.IsResultShown());
    EXPECT_EQ(0, m_View.m_DealCardControl.GetCardCount());
    m_View.ShowAllCards();  // all shown already: nothing more
    // Two calls give one notice, because the second finds the hands complete.
    EXPECT_EQ(Join({L"main WM_USER+205 0"}), Join(zqtest::TakeLog()));
    // The deal timer was stopped: no more cards, no sounds.
    zqtest::Pump(1700);
    // The pump above lets real timers fire, so a deal timer still running would have left a sound
    // or a second notice here.
    EXPECT_EQ(Join({}), Join(zqtest::TakeLog()));
}

TEST_F(GameClientViewTest, TypeMarkAnimation) {
    m_View.SetCardType(2, 7);
    EXPECT_EQ(7, m_View.GetCardTypeIndex(2));
    m_View.StartCardTypeAnimation(2);
    m_View.StartCardTypeAnimation(4);
    // The counter starts at 5 and falls by one per tick, so five ticks bring it to 0.
    EXPECT_EQ(5, m_View.GetCardTypeCounter(2));
    for (int t = 4; t >= 0; t--) {
        Timer(CGameClientView::IDT_CARD_TYPE);
        EXPECT_EQ(t, m_View.GetCardTypeCounter(2));
        // One timer drives the marks of all hands, and both started hands count down together.
        EXPECT_EQ(t, m_View.GetCardTypeCounter(4));
    }
    Timer(CGameClientView::IDT_CARD_TYPE);  // nothing left: the timer stops
    EXPECT_EQ(0, m_View.GetCardTypeCounter(2));
    m_View.SetCardType(9, 1);
    m_View.StartCardTypeAnimation(-1);
    // Hand 9 and hand -1 lie outside 0 to 4. Each call is refused with one assertion line and
    // changes nothing.
    EXPECT_EQ(2u, zqtest::TakeAssertLines().size());
    m_View.ResetRound();
    for (int h = 0; h < 5; h++) EXPECT_EQ(CGameClientView::NO_CARD_TYPE, m_View.GetCardTypeIndex(h));
}

// ---- results and history ----

TEST_F(GameClientViewTest, AreaResults) {
    struct Case {
        bool bBanker;
        LONGLONG llResult[4];
        LONGLONG llNumber[4], llMultiple[4];
        LONGLONG llTotal;
        bool bTotalShown;
    };
    // Own bets 1000, 0, 500, 2000; all bets 4000 on each area.
    const Case kCases[] = {
        {false, {3000, 0, -2500, 2000}, {1000, 0, -500, 2000}, {3, 0, -5, 0}, 2500, true},
        {true, {-8000, 4000, 0, 12000}, {-4000, 4000, 0, 4000}, {-2, 0, 0, 3}, 8000, true},
        {false, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, false},
        {false, {0, 600, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 600, true},  // no own bet: no multiple
    };
    const LONGLONG kOwn[4] = {1000, 0, 500, 2000};
    for (const Case& c : kCases) {
        m_View.ResetGameView();
        m_View.SetMeChairID(c.bBanker ? BANKER_CHAIR : ME_CHAIR);
        m_View.SetBankerInfo(BANKER_ID, 3000000);
        for (int k = 0; k < 4; k++) {
            // The banker places no bets of his own, so only the totals on the areas are entered
            // for him.
            if (!c.bBanker) m_View.SetMePlaceJetton((BYTE)(k + 1), kOwn[k]);
            m_View.PlaceUserJetton((BYTE)(k + 1), 4000);
        }
        m_View.SetGameEndScore(c.llResult);
        for (int k = 0; k < 4; k++) {
            EXPECT_EQ(c.llNumber[k], m_View.GetAreaScoreNumber(k + 1).GetNumber()) << k;
            EXPECT_EQ(c.llMultiple[k], m_View.GetAreaScoreNumber(k + 1).GetMultiple()) << k;
        }
        EXPECT_EQ(c.llTotal, m_View.GetTotalScoreNumber().GetNumber());
        // A total of zero is kept but not displayed: its rectangle stays empty.
        EXPECT_EQ(c.bTotalShown, !m_View.GetTotalScoreNumber().GetNumberRect().IsRectEmpty());
        // The total is the plain sum of the four results. It counts an area without an own bet
        // too, as with the lone 600 in the last case.
        EXPECT_EQ(c.llTotal, m_View.GetMeTotalResult());
    }
    // The banker sees the totals in his own-bet numbers.
    m_View.ResetGameView();
    m_View.SetMeChairID(BANKER_CHAIR);
    m_View.SetBankerInfo(BANKER_ID, 3000000);
    m_View.PlaceUserJetton(3, 7000);
    // For the banker the 7000 bet by others appears in the place of the own bet, and the number
    // for all bets stays empty.
    EXPECT_EQ(7000, m_View.GetMeBetNumber(3).GetNumber());
    EXPECT_EQ(0, m_View.GetAllBetNumber(3).GetNumber());
}

TEST_F(GameClientViewTest, FinishGameRecordsOnce) {
    CGameLogic Logic;
    BYTE cbWin[4];
    for (int k = 0; k < 4; k++) {
        BYTE cbMultiple = 0;
        // The winners are computed with the game's own rules, so the expected history does not
        // depend on a table written by hand. A result of 1 marks the area as won against the
        // banker.
        cbWin[k] = Logic.CompareCard(kCards, 5, kCards + 5 * (k + 1), 5, cbMultiple) == 1 ? 1 : 0;
    }
    ASSERT_EQ(1, cbWin[0]);  // ox-ox beats the banker
    struct Case { LONGLONG llResults[4]; const wchar_t* pszSound; };
    const Case kCases[] = {
        {{1000, 0, 0, 0}, L"sound END_WIN"},
        {{-1000, 0, 0, 0}, L"sound END_LOST"},
        {{1000, -1000, 0, 0}, L"sound END_DRAW"},
    };
    LONGLONG llAccumulated = 0;
    int nGames = 0;
    for (const Case& c : kCases) {
        m_View.SetMePlaceJetton(2, 500);
        m_View.SetBankerInfo(BANKER_ID, 3000000);
        m_View.SetBankerScore(4, 77000);
        // The banker's result is already set but stays at 0 on the display until the game is
        // finished, so it cannot give the outcome away early.
        EXPECT_EQ(0, m_View.GetBankerShownResult());
        m_View.SetCardInfo(kCards);
        // Setting the cards is what opens a result; FinishGame closes it.
        EXPECT_TRUE(m_View.IsResultPending());
        m_View.SetGameEndScore(c.llResults);
        m_View.FinishGame(true);
        // The second call must do nothing: one sound, one history entry and one addition to the
        // accumulated result are expected.
        m_View.FinishGame(true);
        nGames++;
        // Only the first two results are ever non-zero in this table. The sum goes on over the
        // rounds, from 1000 to 0 and 0 again.
        llAccumulated += c.llResults[0] + c.llResults[1];
        EXPECT_EQ(Join({c.pszSound}), Join(zqtest::TakeLog()));
        EXPECT_FALSE(m_View.IsResultPending());
        EXPECT_EQ(nGames, m_View.GetHistoryCount());
        EXPECT_EQ(llAccumulated, m_View.GetMeAccumulated());
        EXPECT_EQ(77000, m_View.GetBankerShownResult());
        // The last index points one past the newest record in a ring of 65 slots, so adding 64
        // steps back by one. After the first game it is 1 + 64 = 65, which has to wrap to slot 0.
        const tagClientGameRecord& Record = m_View.GetHistoryRecord(m_View.GetHistoryLast() + 64);
        for (int k = 0; k < 4; k++) EXPECT_EQ(cbWin[k], Record.cbWinArea[k]) << k;
        EXPECT_EQ(0, Record.nMeResult[0]);
        // The own bet was on area 2 alone, so only entry 1 is set: 1 for a win and 2 for a loss,
        // with 0 where nothing was bet.
        EXPECT_EQ(cbWin[1] ? 1 : 2, Record.nMeResult[1]);
        // A banker change starts the banker's results again.
        m_View.SetBankerInfo(OTHER_ID, 10);
        EXPECT_EQ(0, m_View.GetBankerShownResult());
        EXPECT_EQ(OTHER_CHAIR, m_View.GetBankerChair());
        m_View.ResetRound();
    }
    // Without record: no entry, but the game counts.
    m_View.SetCardInfo(kCards);
    m_View.FinishGame(false);
    EXPECT_EQ(nGames, m_View.GetHistoryCount());
    // This round has no results, so its sum is zero and it sounds as a draw.
    EXPECT_EQ(Join({L"sound END_DRAW"}), Join(zqtest::TakeLog()));
}

TEST_F(GameClientViewTest, HistoryRingKeepsTheNewest64) {
    const BYTE cbWin[4] = {1, 0, 1, 0};
    // The ring has 65 slots and holds 64 records; the free slot tells a full ring from an empty
    // one. After 66 entries the last index is 66 % 65 = 1 and the oldest record is in slot 2.
    for (int i = 0; i < 66; i++) m_View.SetGameHistory(cbWin);
    EXPECT_EQ(64, m_View.GetHistoryCount());
    EXPECT_EQ(66 % 65, m_View.GetHistoryLast());
    EXPECT_EQ(2, m_View.GetHistoryFirst());
    // Ten games are shown at a time, here from slot (1 - 10 + 65) % 65 = 56.
    EXPECT_EQ((m_View.GetHistoryLast() - 10 + 65) % 65, m_View.GetHistoryShownFirst());
    EXPECT_TRUE(m_View.m_btScoreMoveL.IsWindowEnabled());
    EXPECT_FALSE(m_View.m_btScoreMoveR.IsWindowEnabled());

    auto Press = [this](UINT uID) { m_View.SendMessage(WM_COMMAND, MAKEWPARAM(uID, BN_CLICKED), 0); };
    const int nNewest = m_View.GetHistoryShownFirst();
    Press(IDC_SCORE_MOVE_R);  // the newest ten shown: nothing
    EXPECT_EQ(nNewest, m_View.GetHistoryShownFirst());
    Press(IDC_SCORE_MOVE_L);
    // Adding 64 in a ring of 65 is one step back, from slot 56 to 55.
    EXPECT_EQ((nNewest + 64) % 65, m_View.GetHistoryShownFirst());
    EXPECT_TRUE(m_View.m_btScoreMoveR.IsWindowEnabled());
    Press(IDC_SCORE_MOVE_R);
    EXPECT_EQ(nNewest, m_View.GetHistoryShownFirst());
    EXPECT_FALSE(m_View.m_btScoreMoveR.IsWindowEnabled());
    // From slot 56 the oldest record in slot 2 is 54 steps away, so 60 presses run past the end
    // and must stop there.
    for (int i = 0; i < 60; i++) Press(IDC_SCORE_MOVE_L);
    EXPECT_EQ(m_View.GetHistoryFirst(), m_View.GetHistoryShownFirst());
    EXPECT_FALSE(m_View.m_btScoreMoveL.IsWindowEnabled());
    EXPECT_TRUE(m_View.m_btScoreMoveR.IsWindowEnabled());

    // Ten or fewer: the first shown stays at the oldest.
    m_View.ResetGameView();
    for (int i = 0; i < 10; i++) m_View.SetGameHistory(cbWin);
    EXPECT_EQ(10, m_View.GetHistoryCount());
    // With ten records the window of ten already holds everything, so the first shown is the
    // oldest in slot 0.
    EXPECT_EQ(0, m_View.GetHistoryShownFirst());
}

// ---- refused arguments ----

TEST_F(GameClientViewTest, AreasAboveFourAreRefused) {
    m_View.SetMePlaceJetton(5, 100);
    m_View.PlaceUserJetton(9, 100);
    m_View.SetCurrentJetton(-5);
    // Each refused call leaves one assertion line: areas 5 and 9 do not exist, and a chip cannot
    // be negative.
    EXPECT_EQ(3u, zqtest::TakeAssertLines().size());
    // Index 0 is checked as well, so a refused bet cannot have slipped into the unused slot below
    // the four areas.
    for (int k = 0; k <= 4; k++) {
        EXPECT_EQ(0, m_View.GetMeJetton(k));
        EXPECT_EQ(0, m_View.GetAllJetton(k));
    }
}

// ---- repaints ----

TEST_F(GameClientViewTest, RepaintsAreCoalesced) {
    // A repaint still waiting from the setup has to run before the counter is read, or it would be
    // counted as the test's own.
    zqtest::Pump(50);
    const int nBefore = m_View.GetRefreshCount();
    const RECT a = {10, 10, 50, 40}, b = {100, 200, 120, 260};
    m_View.RefreshGameView(&a);
    m_View.RefreshGameView(&b);
    ASSERT_TRUE(zqtest::PumpUntil([&] { return m_View.GetRefreshCount() > nBefore; }, 2000));
    // The extra time would let a second repaint arrive; the count below shows that the two
    // requests were merged into one.
    zqtest::Pump(50);
    EXPECT_EQ(nBefore + 1, m_View.GetRefreshCount());
    // The repaint covers the union of both rectangles, from the corner of a at 10, 10 to that of b
    // at 120, 260.
    EXPECT_EQ(CRect(10, 10, 120, 260), m_View.GetLastRefresh());

    m_View.RefreshGameView(&a);
    // A null rectangle asks for the whole view. The request after it must not narrow that again,
    // and an empty last rectangle stands for the whole view.
    m_View.RefreshGameView(nullptr);
    m_View.RefreshGameView(&b);
    ASSERT_TRUE(zqtest::PumpUntil([&] { return m_View.GetRefreshCount() > nBefore + 1; }, 2000));
    zqtest::Pump(50);
    EXPECT_EQ(nBefore + 2, m_View.GetRefreshCount());
    EXPECT_TRUE(m_View.GetLastRefresh().IsRectEmpty());
}

// Calls before the window exists queue nothing that could stop later
// repaints.
TEST(GameClientViewAlone, RepaintsBeforeTheWindow) {
    // This test does not use the fixture, so it makes sure of the application object itself and
    // also works when run alone.
    TheApp();
    CFrameWindow Frame;
    ASSERT_TRUE(Frame.CreateEx(0, AfxRegisterWndClass(0), L"alone", WS_POPUP, CRect(0, 0, VIEW_CX, VIEW_CY), nullptr, 0));
    CGameClientView View;
    View.ResetGameView();
    const RECT rc = {1, 1, 5, 5};
    // There is no window yet to receive the request. It must not leave the view believing that a
    // repaint is on its way, or the request after Create would be merged into one that never
    // comes.
    View.RefreshGameView(&rc);
    ASSERT_TRUE(View.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, VIEW_CX, VIEW_CY), &Frame, 10));
    View.RefreshGameView(&rc);
    EXPECT_TRUE(zqtest::PumpUntil([&] { return View.GetRefreshCount() > 0; }, 2000));
    EXPECT_EQ(CRect(rc), View.GetLastRefresh());
    View.DestroyWindow();
    Frame.DestroyWindow();
}

TEST_F(GameClientViewTest, BankerChangeNotice) {
    m_View.ShowChangeBanker(true);
    EXPECT_TRUE(m_View.IsChangeBankerShown());
    // One tick of its timer takes the notice away.
    Timer(CGameClientView::IDT_CHANGE_BANKER);
    EXPECT_FALSE(m_View.IsChangeBankerShown());
}

// ---- pixels ----

// The view drawn into a surface, and the block of the expected picture
// drawn over the background alone.
class Drawn {
public:
    explicit Drawn(CGameClientView& View) : m_Surface(VIEW_CX, VIEW_CY, RGB(0, 0, 0)) {
        // The drawing happens in the constructor, so status, bets and chips must be set before a
        // Drawn is made; later changes need a new one.
        View.DrawGameView(CDC::FromHandle(m_Surface.hdc()), VIEW_CX, VIEW_CY);
    }
    // Pixels of the block that differ from BACK with the cell of a picture.
    int Differs(const wchar_t* pszName, int nCells, int nCell, int x, int y, int cx = 0) {
        zqtest::Surface Expect(VIEW_CX, VIEW_CY, RGB(0, 0, 0));
        CPngImage Back, Image;
        Back.LoadImageW(AfxGetInstanceHandle(), L"BACK");
        Image.LoadImageW(AfxGetInstanceHandle(), pszName);
        CDC* pDC = CDC::FromHandle(Expect.hdc());
        // The background is drawn first, so transparent pixels of the cell are compared with what
        // lies under them in the real view.
        Back.DrawImage(pDC, 0, 0);
        const int w = Image.GetWidth() / nCells, h = Image.GetHeight();
        Image.DrawImage(pDC, x, y, w, h, w * nCell, 0);
        int n = 0;
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + (cx > 0 ? cx : w); i++)
                if (m_Surface.At(i, j) != Expect.At(i, j)) n++;
        return n;
    }
    zqtest::Surface m_Surface;
};

TEST_F(GameClientViewTest, PicturesAtThePlaces) {
    // Clock: the status's cell at (154, 151) and 7 seconds' digit, which
    // covers the cell's right end.
    struct Case { BYTE cbStatus; int nCell; };
    const Case kClock[] = {{GS_FREE, 0}, {GS_BETTING, 1}, {GS_GAME_END, 2}};
    m_View.SetUserTimer(ME_CHAIR, 7);
    CPngImage Digits;
    ASSERT_TRUE(Digits.LoadImageW(AfxGetInstanceHandle(), L"TIMER_NUM"));
    // The strip holds ten digits, so one digit is a tenth of its width.
    const int d = Digits.GetWidth() / 10;
    for (const Case& c : kClock) {
        m_Host.m_cbStatus = c.cbStatus;
        Drawn View(m_View);
        // The digit starts at 209 + d / 2 - d, and only the columns to the left of it are
        // compared. With d at 20 it would start at 199, leaving 199 - 154 = 45 columns.
        EXPECT_EQ(0, View.Differs(L"WAIT_TAG", 3, c.nCell, 154, 151, 209 + d / 2 - d - 154)) << (int)c.cbStatus;
        EXPECT_EQ(0, View.Differs(L"TIMER_NUM", 10, 7, 209 + d / 2 - d, 153));
    }
    // History: won/lost with and without an own bet, one column per game.
    m_Host.m_cbStatus = GS_FREE;
    const BYTE cbWin1[4] = {1, 0, 1, 0}, cbWin2[4] = {0, 1, 0, 1};
    m_View.SetGameHistory(cbWin1);
    // The bets are made between the two games, so the first column has no own bets and the second
    // has them on areas 1 and 2.
    m_View.SetMePlaceJetton(1, 100);
    m_View.SetMePlaceJetton(2, 100);
    m_View.SetGameHistory(cbWin2);
    Drawn View(m_View);
    const CPoint o = m_View.GetHistoryOrigin();
    // Without an own bet the flag is 0 for won and 2 for lost; with one it is 1 for won and 3 for
    // lost. The second game wins areas 2 and 4 with bets on 1 and 2, which gives 3, 1, 2, 0.
    const int kFlags[2][4] = {{0, 2, 0, 2}, {3, 1, 2, 0}};
    for (int j = 0; j < 2; j++)
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(0, View.Differs(L"WIN_FLAGS", 4, kFlags[j][k], o.x + 25 * j, o.y + 25 * k)) << j << " " << k;
    // A type mark over an empty hand.
    m_View.SetCardType(0, 10);
    Drawn Marked(m_View);
    const CPoint pt = m_View.GetTypeMarkPos(0);
    zqtest::Surface Expect(VIEW_CX, VIEW_CY, RGB(0, 0, 0));
    CPngImage Back, Type;
    Back.LoadImageW(AfxGetInstanceHandle(), L"BACK");
    Type.LoadImageW(AfxGetInstanceHandle(), L"CARD_TYPE");
    Back.DrawImage(CDC::FromHandle(Expect.hdc()), 0, 0);
    // The type marks are stacked from top to bottom, 30 pixels each, so mark 10 starts at 300.
    Type.DrawImage(CDC::FromHandle(Expect.hdc()), pt.x, pt.y, 90, 30, 0, 300);
    int nDiffer = 0;
    for (int j = pt.y; j < pt.y + 30; j++)
        for (int i = pt.x; i < pt.x + 90; i++)
            if (Marked.m_Surface.At(i, j) != Expect.At(i, j)) nDiffer++;
    EXPECT_EQ(0, nDiffer);
    // A chip selected and the mouse over area 1: its glow.
    m_View.ResetRound();
    m_View.m_JettonArea[0].ShowWindow(SW_SHOWNOACTIVATE);
    // The mouse move goes straight to the area window, so the real pointer's place does not
    // matter.
    m_View.m_JettonArea[0].SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    ASSERT_TRUE(m_View.m_JettonArea[0].IsHovering());
    m_View.SetCurrentJetton(100);
    {
        Drawn Glow(m_View);
        const CPoint ptShadow = m_View.GetAreaShadowPos(1);
        EXPECT_EQ(0, Glow.Differs(L"AREA_SHADOW", 1, 0, ptShadow.x, ptShadow.y));
        m_View.SetCurrentJetton(0);
        Drawn None(m_View);
        // Hovering alone must not light the area: with no chip selected, the same block no longer
        // matches the glow.
        EXPECT_NE(0, None.Differs(L"AREA_SHADOW", 1, 0, ptShadow.x, ptShadow.y));
    }
    m_View.m_JettonArea[0].ShowWindow(SW_HIDE);

    // The background everywhere the game draws nothing.
    EXPECT_EQ(Expect.At(5, 300), Marked.m_Surface.At(5, 300));

    // On the screen: the view's own paint shows the same table.
    m_View.UpdateGameView(nullptr);
    m_View.UpdateWindow();
    zqtest::Pump(100);
    zqtest::Capture Screen(m_View.m_hWnd);
    // These points lie on bare table, so the picture built from the background alone can serve as
    // the expectation.
    const POINT kPlain[] = {{5, 300}, {120, 120}, {390, 600}, {560, 120}, {700, 200}};
    for (const POINT& p : kPlain) EXPECT_EQ(Expect.At(p.x, p.y), Screen.At(p.x, p.y)) << p.x << "," << p.y;
}

// ---- screenshots ----

// What a person sees: the view with its buttons and the area windows.
void SaveViewShot(CGameClientView& View, const wchar_t* pszName) {
    View.UpdateGameView(nullptr);
    View.UpdateWindow();
    zqtest::Pump(100);
    // The children are redrawn too, since their pixels are captured one by one below.
    View.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    zqtest::Pump(100);
    zqtest::Surface Shot(VIEW_CX, VIEW_CY, RGB(0, 0, 0));
    // The font the frame's back buffer draws with.
    HFONT hFont = ::CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, L"宋体");
    HGDIOBJ hOldFont = ::SelectObject(Shot.hdc(), hFont);
    // The table is drawn into the bitmap directly instead of being captured, so windows lying over
    // it leave no gaps. The visible child windows and then the area pictures are laid on top in
    // that order.
    View.DrawGameView(CDC::FromHandle(Shot.hdc()), VIEW_CX, VIEW_CY);
    ::SelectObject(Shot.hdc(), hOldFont);
    ::DeleteObject(hFont);
    // GW_CHILD gives the first child and GW_HWNDNEXT its next sibling, so the loop visits the
    // view's direct children only.
    for (CWnd* pChild = View.GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
        if (!pChild->IsWindowVisible()) continue;
        CRect rc;
        pChild->GetWindowRect(&rc);
        View.ScreenToClient(&rc);
        zqtest::Capture Child(pChild->m_hWnd);
        for (int y = 0; y < rc.Height(); y++)
            for (int x = 0; x < rc.Width(); x++) {
                const COLORREF c = Child.At(x, y);
                // Pixels the capture could not read and pixels outside the view are skipped, as a
                // child may reach over the edge.
                if (c != CLR_INVALID && rc.left + x < VIEW_CX && rc.top + y < VIEW_CY && rc.left + x >= 0 &&
                    rc.top + y >= 0)
                    Shot.Set(rc.left + x, rc.top + y, c);
            }
    }
    // The area windows are glass over the table: their pictures where they are.
    for (CJettonArea& Area : View.m_JettonArea) {
        if (!Area.IsWindowVisible()) continue;
        CRect rc;
        Area.GetWindowRect(&rc);
        View.ScreenToClient(&rc);
        CPngImage Glass;
        // The picture is looked up by the area's own number, and an area whose picture fails to
        // load is left out.
        if (Glass.LoadImageW(AfxGetInstanceHandle(), CJettonArea::GetBackName(Area.GetArea())))
            Glass.GetImage()->AlphaBlend(Shot.hdc(), rc.left, rc.top, Glass.GetWidth(), Glass.GetHeight(), 0, 0,
                                         Glass.GetWidth(), Glass.GetHeight(), 255);
    }
    EXPECT_FALSE(zqtest::SaveBitmapShot(Shot.bitmap(), pszName).empty());
}

void PlaceAreas(CGameClientView& View) {
    const POINT kBase[4] = {{258, 185}, {353, 274}, {498, 279}, {588, 185}};
    for (int k = 0; k < 4; k++) {
        CPoint pt = kBase[k];
        View.ClientToScreen(&pt);
        // The place is given in screen coordinates, hence the conversion before. SWP_NOSIZE keeps
        // the window's own size, so the zeros for it are ignored.
        View.m_JettonArea[k].SetWindowPos(nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        View.m_JettonArea[k].ShowWindow(SW_SHOWNOACTIVATE);
    }
    // The layout runs again after the windows have been moved.
    View.RectifyGameView(VIEW_CX, VIEW_CY);
}

TEST_F(GameClientViewTest, ScreenshotBetting) {
    m_Host.m_cbStatus = GS_BETTING;
    m_View.SetMeScore(800000);
    m_View.SetMeMaxScore(600000);
    m_View.SetAreaLimitScore(500000);
    m_View.SetBankerInfo(BANKER_ID, 3000000);
    m_View.SetBankerScore(6, 125000);
    const BYTE cbWin[8][4] = {{1, 0, 1, 0}, {0, 0, 1, 1}, {1, 1, 1, 0}, {0, 1, 0, 0},
                              {1, 0, 0, 1}, {0, 0, 0, 0}, {1, 1, 0, 1}, {0, 1, 1, 0}};
    for (int i = 0; i < 8; i++) {
        // Games 0, 3 and 6 carry an own bet of 1000, on areas 1, 4 and 3, so the history shows
        // flags with and without one.
        m_View.SetMePlaceJetton((BYTE)(i % 4 + 1), i % 3 == 0 ? 1000 : 0);
        m_View.SetGameHistory(cbWin[i]);
    }
    m_View.SetBankerInfo(BANKER_ID, 3000000);
    // The bets that filled the history go, while the recorded games stay.
    m_View.ResetRound();
    m_View.InsertApplyUser(L"玩家丙", 50000);
    m_View.InsertApplyUser(L"小明", 1200000);
    m_View.InsertApplyUser(L"Lucky", 888000);
    // Rows with two bets are filled up with a zero, which the loop passes over. Area 1 ends at
    // 100000 + 10000 + 1000 = 111000.
    const LONGLONG kBets[4][3] = {{100000, 10000, 1000}, {1000000, 100}, {5000000, 100000, 100}, {10000, 10000}};
    for (int k = 0; k < 4; k++)
        for (LONGLONG v : kBets[k])
            if (v) m_View.PlaceUserJetton((BYTE)(k + 1), v);
    // The own bets are part of the totals above: 11000 of the 111000 on area 1, and one 100000
    // chip on area 3.
    m_View.SetMePlaceJetton(1, 11000);
    m_View.SetMePlaceJetton(3, 100000);
    EnableChips(true);
    m_View.m_btApplyBanker.EnableWindow(TRUE);
    m_View.m_btScoreMoveL.EnableWindow(TRUE);
    m_View.SetUserTimer(ME_CHAIR, 12);
    PlaceAreas(m_View);
    m_View.SetCurrentJetton(10000);
    SaveViewShot(m_View, L"bullclient_view_betting");
}

TEST_F(GameClientViewTest, ScreenshotResult) {
    m_Host.m_cbStatus = GS_BETTING;
    m_View.SetMeScore(800000);
    m_View.SetBankerInfo(BANKER_ID, 3000000);
    m_View.SetBankerScore(7, -36000);
    // The areas get 20000, 40000, 60000 and 80000, so the four piles and totals differ in the
    // picture.
    for (int k = 1; k <= 4; k++) m_View.PlaceUserJetton((BYTE)k, 20000 * k);
    m_View.SetMePlaceJetton(1, 10000);
    m_View.SetMePlaceJetton(3, 5000);
    // The bets are placed under the betting status; the switch to the end status comes before the
    // cards and the results.
    m_Host.m_cbStatus = GS_GAME_END;
    m_View.SetCardInfo(kCards);
    m_View.ShowAllCards();
    CGameLogic Logic;
    for (int h = 0; h < 5; h++) {
        BYTE cbArranged[5];
        const BYTE cbType = Logic.GetCardType(kCards + 5 * h, 5, cbArranged);
        // The arranged hand is split as a player would lay it: the first three cards in the row
        // and the last two as the point cards.
        m_View.m_CardControl[h].SetCardData(cbArranged, 3);
        m_View.m_CardControl[h].SetPointCardData(cbArranged + 3, 2);
        // The hand type is mapped to one of eleven marks: no ox gives 0, types from 12 up share
        // mark 10, and the others move down by two, so type 3 gives 1 and type 11 gives 9.
        const BYTE cbIndex = cbType == OX_TYPE_NONE ? 0 : (cbType >= 12 ? 10 : (BYTE)(cbType - 2));
        m_View.SetCardType(h, cbIndex);
    }
    // The results fit the bets: 30000 is three times the 10000 on area 1, and -5000 is the single
    // stake on area 3, so the total is 25000.
    const LONGLONG kResults[4] = {30000, 0, -5000, 0};
    m_View.SetGameEndScore(kResults);
    m_View.FinishGame(true);
    // At 25 of 255 the piles are about a tenth opaque, so the hands and results stand out over
    // them.
    for (CJettonControl& Pile : m_View.m_JettonControl) Pile.SetAlpha(25);
    m_View.SetUserTimer(ME_CHAIR, 9);
    SaveViewShot(m_View, L"bullclient_view_result");
    EXPECT_EQ(1, m_View.GetHistoryCount());
}

}  // namespace
