// The view's animations driven tick by tick: the moving tile, the dice, the
// action hint, the drawn game and the score panel's countdown, with what each
// sends to the main window and the rectangles it repaints.
#include <stdlib.h>
#include "ViewTestUtil.h"

using namespace tileview;
using zqtest::TakeLog;

namespace {
typedef std::vector<std::wstring> Lines;

// Fields not passed here stay zero. Tile 0 means a move without a face, which the tests below
// combine with different counts.
tagMoveAnimation MakeMove(POINT Start, POINT End, WORD wChair, BYTE cbTile, BYTE cbCount) {
    tagMoveAnimation Move = {};
    Move.ptStart = Start;
    Move.ptEnd = End;
    Move.wViewChair = wChair;
    Move.cbTile = cbTile;
    Move.cbCount = cbCount;
    return Move;
}
}  // namespace

// With animation off the move ends inside StartMoveAnimation, yet the main window still gets its
// one WM_USER+103, so whoever waits for the end of a move needs no second path.
TEST_F(ViewTest, MoveWithoutAnimationEndsAtOnce) {
    m_View.SetEnableAnimate(false);
    m_View.StartMoveAnimation(MakeMove({100, 100}, {400, 400}, 2, 0x05, 1));
    EXPECT_FALSE(m_View.IsMoving());
    EXPECT_EQ((Lines{L"WM_USER+103 0 0"}), TakeLog());
}

// Three steps of a third of the way, each repainting the old and new
// squares (80 for four tiles, 60 otherwise); the fourth tick ends the move.
TEST_F(ViewTest, MoveStepsAThirdAtATimeThenReportsItsEnd) {
    struct Case {
        BYTE cbTile, cbCount;
        int nSide;
    };
    // Face 0x05 and a single faceless tile both repaint 60 pixel squares; only the count of four
    // widens the square to 80.
    const Case Cases[] = {{0x05, 1, 60}, {0, 1, 60}, {0, 4, 80}};
    for (const Case& c : Cases) {
        SCOPED_TRACE(testing::Message() << "count " << (int)c.cbCount << " tile " << (int)c.cbTile);
        m_View.StartMoveAnimation(MakeMove({100, 130}, {400, 430}, 1, c.cbTile, c.cbCount));
        // The timers have to die before anything dispatches messages, since a real tick arriving
        // during Paint would add a step to the counted ones.
        HoldTimers();
        ASSERT_TRUE(m_View.IsMoving());
        EXPECT_EQ(3, m_View.GetMoveStepsLeft());
        // Starting the move may already have marked something dirty; emptying the rectangle here
        // leaves only the first tick's own repaint for the check below.
        m_View.TakeDirty();
        for (int k = 1; k <= 3; k++) {
            Tick(IDT_VIEW_MOVE);
            EXPECT_EQ(CPoint(100 + 100 * k, 130 + 100 * k), m_View.GetMovePoint());
            const CPoint Old(100 + 100 * (k - 1), 130 + 100 * (k - 1));
            // The rectangle joins the old and the new square. For k = 1 and side 60 the tile goes
            // from (100,130) to (200,230), so it runs from (100,130) to (260,290); with side 80 it
            // ends at (280,310).
            EXPECT_EQ(CRect(Old.x, Old.y, Old.x + 100 + c.nSide, Old.y + 100 + c.nSide), m_View.TakeDirty());
        }
        zqtest::Capture Shot = Paint();  // draws the tile at its last place
        (void)Shot;
        // The tile already stands at its end point after the third step, but the end is reported
        // only by the tick after it, so the last place gets painted once.
        EXPECT_TRUE(TakeLog().empty());
        Tick(IDT_VIEW_MOVE);
        EXPECT_FALSE(m_View.IsMoving());
        EXPECT_EQ((Lines{L"WM_USER+103 0 0"}), TakeLog());
    }
    EXPECT_TRUE(zqtest::TakeAssertLines().empty());
}

// A second start neither replaces the running move nor queues behind it: tile 0x11 stays, and its
// first tick goes from x = 10 to 10 + 300 / 3 = 110. The log holds a single end message, so
// neither the dropped start nor the second FinishMoveAnimation reports one.
TEST_F(ViewTest, MoveDuringAMoveIsDroppedAndFinishEndsItAtOnce) {
    m_View.StartMoveAnimation(MakeMove({10, 10}, {310, 10}, 0, 0x11, 1));
    HoldTimers();
    m_View.StartMoveAnimation(MakeMove({500, 500}, {10, 10}, 3, 0x22, 1));
    EXPECT_EQ(0x11, m_View.GetMoveAnimation().cbTile);
    Tick(IDT_VIEW_MOVE);
    EXPECT_EQ(CPoint(110, 10), m_View.GetMovePoint());
    m_View.FinishMoveAnimation();
    EXPECT_FALSE(m_View.IsMoving());
    m_View.FinishMoveAnimation();  // nothing left to finish
    EXPECT_EQ((Lines{L"WM_USER+103 0 0"}), TakeLog());
}

// A move that could not be drawn is reported and ends at once, so that the
// dialog's queue goes on.
TEST_F(ViewTest, MovesThatCannotBeDrawnAreReported) {
    // Chair 5 is outside the four view chairs 0 to 3.
    m_View.StartMoveAnimation(MakeMove({0, 0}, {30, 30}, 5, 0x05, 1));
    // Three tiles without a face have no picture to travel as; the faceless counts drawn in these
    // tests are one and four.
    m_View.StartMoveAnimation(MakeMove({0, 0}, {30, 30}, 2, 0, 3));
    EXPECT_FALSE(m_View.IsMoving());
    EXPECT_EQ((Lines{L"WM_USER+103 0 0", L"WM_USER+103 0 0"}), TakeLog());
    // One assertion line for each refused move, taken here so that they are not left over for a
    // later test.
    EXPECT_EQ(2u, zqtest::TakeAssertLines().size());
}

// The dice roll inside their box, come to rest apart showing their values and
// are reported 1.5 s later; a second roll while shown is refused.
TEST_F(ViewTest, DiceRollWithinTheBoxAndReportTheirValues) {
    const CSize Die = m_View.GetDieSize();
    ASSERT_EQ(40, Die.cx);
    // Fixed seeds make whatever the roll takes from rand() repeat from run to run, so a failure
    // can be reproduced from the seed in its trace.
    const unsigned Seeds[] = {1, 7, 12345, 99};
    for (unsigned uSeed : Seeds) {
        SCOPED_TRACE(testing::Message() << "seed " << uSeed);
        srand(uSeed);
        // The low byte is the value of die 0 and the high byte that of die 1: 0x0503 gives 3 and
        // 5.
        m_View.StartDiceAnimation(0x0503);
        HoldTimers();
        ASSERT_TRUE(m_View.IsDiceShown());
        EXPECT_EQ(3, m_View.GetDiceValue(0));
        EXPECT_EQ(5, m_View.GetDiceValue(1));
        for (int k = 0; k < 2; k++) {
            const tagDiceItem& d = m_View.GetDice(k);
            EXPECT_EQ(6, d.nFrame);
            EXPECT_EQ(6, d.nSpeedChange);
            // Positions are the die's top left corner measured from m_ptDiceCentre. Both dice
            // start within half of the box's reach, 105 of 210 across and 89 of 178 down.
            EXPECT_LT(abs(d.nXPos), 105);
            EXPECT_LT(abs(d.nYPos), 89);
        }
        m_View.StartDiceAnimation(0x0101);
        // The refused roll leaves one assertion line and the values of the first roll, so 0x0101
        // does not turn die 0 into a 1.
        EXPECT_EQ(1u, zqtest::TakeAssertLines().size());
        EXPECT_EQ(3, m_View.GetDiceValue(0));

        // Rolling and moving have separate timers: this tick only turns the face from frame 6 to
        // 7, while the loop below moves the dice with the other one.
        Tick(IDT_VIEW_DICE_ROLL);
        EXPECT_EQ(7, m_View.GetDice(0).nFrame);
        int nTicks = 0;
        // A die may stop turning before it stops sliding, so both conditions are awaited for both
        // dice. The limit of 200 ticks turns a roll that does not settle into a failure instead of
        // a hang.
        while (m_View.GetDice(0).cbRolling || m_View.GetDice(1).cbRolling || m_View.GetDice(0).nSpeed > 0 ||
               m_View.GetDice(1).nSpeed > 0) {
            ASSERT_LT(++nTicks, 200);
            Tick(IDT_VIEW_DICE_MOVE);
            for (int k = 0; k < 2; k++) {
                const tagDiceItem& d = m_View.GetDice(k);
                EXPECT_GE(d.nXPos, -210);
                // The corner may go only as far as the box's edge less the die's size: 210 - 40 =
                // 170 across and 178 - 40 = 138 down.
                EXPECT_LE(d.nXPos, 210 - Die.cx);
                EXPECT_GE(d.nYPos, -178);
                EXPECT_LE(d.nYPos, 178 - Die.cy);
            }
        }
        // Held again because the dice coming to rest can set the timer that ends their showing; it
        // must not fire before the test ticks it.
        HoldTimers();
        // At rest: the die carrying die 1 shows face 3, the other face 5.
        const int nFirst = m_View.IsDieOneFirst() ? 0 : 1;
        // Resting frames count from zero, so value 3 is frame 2 and value 5 is frame 4. Which of
        // the two items carries die 1 varies with the roll, hence nFirst.
        EXPECT_EQ(2, m_View.GetDice(nFirst).nFrame);
        EXPECT_EQ(4, m_View.GetDice(1 - nFirst).nFrame);
        CRect rcCommon, rc0(CPoint(m_View.GetDice(0).nXPos, m_View.GetDice(0).nYPos), Die),
            rc1(CPoint(m_View.GetDice(1).nXPos, m_View.GetDice(1).nYPos), Die);
        // IntersectRect returns zero when the rectangles share no area, which is how the dice are
        // shown to lie apart.
        EXPECT_FALSE(rcCommon.IntersectRect(&rc0, &rc1));
        zqtest::Capture Shot = Paint();
        const CPoint Centre = m_View.m_ptDiceCentre + CPoint(m_View.GetDice(0).nXPos, m_View.GetDice(0).nYPos) +
                              CPoint(Die.cx / 2, Die.cy / 2);
        const COLORREF crDie = Shot.At(Centre.x + 12, Centre.y + 3);  // ivory body, no colour key
        EXPECT_NE(RGB(255, 0, 255), crDie);
        EXPECT_TRUE(TakeLog().empty());
        Tick(IDT_VIEW_DICE_SHOW);
        EXPECT_FALSE(m_View.IsDiceShown());
        // The message carries the values in the order of the dice, not of their places: 3 then 5
        // for each seed, whichever item lies first.
        EXPECT_EQ((Lines{L"WM_USER+103 3 5"}), TakeLog());
    }
}

// Stopping in the middle of a roll drops the result without a message and frees the view for the
// next roll, which would otherwise be refused with an assertion as in the test above.
TEST_F(ViewTest, StoppedDiceReportNothing) {
    m_View.StartDiceAnimation(0x0206);
    HoldTimers();
    Tick(IDT_VIEW_DICE_MOVE);
    m_View.StopDiceAnimation();
    EXPECT_FALSE(m_View.IsDiceShown());
    m_View.StartDiceAnimation(0x0102);  // allowed again
    EXPECT_TRUE(m_View.IsDiceShown());
    HoldTimers();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(zqtest::TakeAssertLines().empty());
}

TEST_F(ViewTest, ActionHintPicksItsRowAndRunsTenFrames) {
    struct Case {
        BYTE cbCode;
        int nChair, nProvider, nRow;
    };
    // For ACT_WIN the provider chooses the row: -1 or the chair itself gives 5, another chair
    // gives 4, as with chair 1 and provider 3. Each hint replaces the running one and starts at
    // frame 0, without an assertion.
    const Case Cases[] = {
        {ACT_PUNG, 0, 1, 1},  {ACT_KONG, 1, 2, 2},   {ACT_LISTEN, 2, -1, 3}, {ACT_WIN, 3, -1, 5},
        {ACT_WIN, 1, 1, 5},   {ACT_WIN, 1, 3, 4},    {ACT_FLOWER, 2, -1, 6}, {ACT_CHOW_LOW, 0, 3, 0},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(testing::Message() << "code " << (int)c.cbCode << " provider " << c.nProvider);
        m_View.SetActionHint(c.nChair, c.cbCode, c.nProvider);
        HoldTimers();
        EXPECT_TRUE(m_View.IsActionHintShown());
        EXPECT_EQ(c.nChair, m_View.GetActionHintChair());
        EXPECT_EQ(c.nRow, m_View.GetActionHintRow());
        EXPECT_EQ(0, m_View.GetActionHintFrame());
        EXPECT_EQ(c.cbCode, m_View.GetHintCode((WORD)c.nChair));
    }
    // These ticks run the hint of the last case. Frames 1 to 9 are shown and the tenth tick hides
    // it.
    for (int k = 1; k <= 9; k++) {
        Tick(IDT_VIEW_ACTION_HINT);
        EXPECT_EQ(k, m_View.GetActionHintFrame());
        EXPECT_TRUE(m_View.IsActionHintShown());
    }
    Tick(IDT_VIEW_ACTION_HINT);
    EXPECT_FALSE(m_View.IsActionHintShown());
    // The last code of each chair stays until the hint is cleared with -1.
    EXPECT_EQ(ACT_WIN, m_View.GetHintCode(3));
    // Chair 0 had ACT_PUNG first and ACT_CHOW_LOW last, and the later code is the one kept.
    EXPECT_EQ(ACT_CHOW_LOW, m_View.GetHintCode(0));
    m_View.SetActionHint(-1, 0, -1);
    for (WORD i = 0; i < 4; i++) EXPECT_EQ(0, m_View.GetHintCode(i));
    // Chair 4 is out of range: the hint is refused with one assertion and nothing is shown.
    m_View.SetActionHint(4, ACT_PUNG, 0);
    EXPECT_FALSE(m_View.IsActionHintShown());
    EXPECT_EQ(1u, zqtest::TakeAssertLines().size());
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ViewTest, DrawnGameRunsToFrameNineAndRestsOnFour) {
    m_View.SetDrawnGame(true);
    HoldTimers();
    EXPECT_TRUE(m_View.IsDrawnGame());
    for (int k = 1; k <= 8; k++) {
        Tick(IDT_VIEW_DRAWN_GAME);
        EXPECT_EQ(k, m_View.GetDrawnGameFrame());
    }
    // The ninth tick does not show a frame 9 but sets the picture back to frame 4, where it stays.
    Tick(IDT_VIEW_DRAWN_GAME);
    EXPECT_EQ(4, m_View.GetDrawnGameFrame());
    // Only a change starts it again.
    m_View.SetDrawnGame(true);
    EXPECT_EQ(4, m_View.GetDrawnGameFrame());
    m_View.SetDrawnGame(false);
    EXPECT_FALSE(m_View.IsDrawnGame());
    // Switching off and on again is a change, so the animation restarts from frame 0 and its timer
    // has to be held once more.
    m_View.SetDrawnGame(true);
    EXPECT_EQ(0, m_View.GetDrawnGameFrame());
    HoldTimers();
}

// The panel closes itself: twenty ticks, the last one sends WM_USER+104.
TEST_F(ViewTest, ScorePanelCountsDownTwentySeconds) {
    tagScoreInfo Info = MakeScoreInfo();
    CFanMask Fans;
    m_View.SetScorePanel(&Info, &Fans);
    HoldTimers();
    EXPECT_TRUE(m_View.IsScorePanelShown());
    EXPECT_TRUE(m_View.m_ScoreControl.IsVisible());
    EXPECT_EQ(20, m_View.GetScoreCountdown());
    EXPECT_TRUE(m_View.m_btScoreClose.IsWindowVisible());
    const CRect rcClose = ButtonRect(m_View.m_btScoreClose);
    const CPoint c = m_View.m_ptScoreCentre;
    // The button's corner is 150 left of half the panel's width; being 80 wide, it ends 70 pixels
    // short of that half.
    EXPECT_EQ(CPoint(c.x + m_View.m_ScoreControl.GetWidth() / 2 - 150, c.y + m_View.m_ScoreControl.GetHeight() / 2 - 91),
              rcClose.TopLeft());
    EXPECT_EQ(80, rcClose.Width());
    // Nineteen ticks bring the count from 20 to 1 in silence; the message belongs to the
    // twentieth.
    for (int k = 1; k <= 19; k++) Tick(IDT_VIEW_SCORE);
    EXPECT_EQ(1, m_View.GetScoreCountdown());
    EXPECT_TRUE(TakeLog().empty());
    Tick(IDT_VIEW_SCORE);
    EXPECT_EQ((Lines{L"WM_USER+104 0 0"}), TakeLog());
    // A null record takes the panel down, hides its close button and puts the count back to 0, all
    // without an assertion.
    m_View.SetScorePanel(nullptr, nullptr);
    EXPECT_FALSE(m_View.IsScorePanelShown());
    EXPECT_FALSE(m_View.m_ScoreControl.IsVisible());
    EXPECT_EQ(0, m_View.GetScoreCountdown());
    EXPECT_FALSE(m_View.m_btScoreClose.IsWindowVisible());
    EXPECT_TRUE(zqtest::TakeAssertLines().empty());
}

TEST_F(ViewTest, ListenTipRepaintsItsBand) {
    tagListenChoice Choice = {};
    Choice.cbDiscardTile = 0x05;
    Choice.cbWaitCount = 2;
    Choice.cbWaitTiles[0] = 0x03;
    Choice.cbWaitTiles[1] = 0x06;
    Choice.cbRemainCount[0] = 2;
    Choice.cbRemainCount[1] = 4;
    m_View.TakeDirty();
    m_View.SetListenTip(&Choice);
    EXPECT_TRUE(m_View.m_ListenTip.IsVisible());
    EXPECT_EQ(2, m_View.m_ListenTip.GetListenInfo().cbWaitCount);
    // The band spans the whole width, from y = 698 - 245 = 453 to 698 - 145 = 553. Clearing the
    // tip must repaint the same band, or its picture would stay on the table.
    EXPECT_EQ(CRect(0, VIEW_CY - 245, VIEW_CX, VIEW_CY - 145), m_View.TakeDirty());
    m_View.SetListenTip(nullptr);
    EXPECT_FALSE(m_View.m_ListenTip.IsVisible());
    EXPECT_EQ(CRect(0, VIEW_CY - 245, VIEW_CX, VIEW_CY - 145), m_View.TakeDirty());
}

// Four tiles without faces travel as two double backs side by side (top and
// bottom chairs) or 22 pixels apart (left and right); one tile as one back.
TEST_F(ViewTest, FourTileMoveDrawsTwoBacks) {
    CCardResource& R = g_CardResource;
    const int dw = R.m_ImageDoubleH.GetWidth(), sh = R.m_ImageSingleH.GetHeight();
    // Without the pictures each probe point below would collapse towards the start and prove
    // nothing.
    ASSERT_GT(dw, 0);
    const CPoint At(300, 250);
    zqtest::Capture Table = Paint();
    // A back counts as drawn where the pixel differs from the bare table, so the table has to be
    // captured before the first move starts.
    auto Changed = [&](const zqtest::Capture& Shot, int x, int y) { return Shot.At(x, y) != Table.At(x, y); };
    struct Case {
        WORD wChair;
        BYTE cbCount;
        CPoint Second;  // a point of the second back, from the start
        bool bSecond;
    };
    const Case Cases[] = {
        {0, 4, CPoint(dw + dw / 2, sh / 2), true},
        {2, 1, CPoint(dw + dw / 2, sh / 2), false},
        {1, 4, CPoint(R.m_ImageDoubleV.GetWidth() / 2, 22 + R.m_ImageDoubleV.GetHeight() - 4), true},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(testing::Message() << "chair " << c.wChair << " count " << (int)c.cbCount);
        tagMoveAnimation Move = {};
        Move.ptStart = At;
        // Start and end are the same point, so the tile stands still and is painted at a known
        // place.
        Move.ptEnd = At;
        Move.wViewChair = c.wChair;
        Move.cbCount = c.cbCount;
        m_View.StartMoveAnimation(Move);
        HoldTimers();
        zqtest::Capture Shot = Paint();
        EXPECT_TRUE(Changed(Shot, At.x + 6, At.y + sh / 2));
        EXPECT_EQ(c.bSecond, Changed(Shot, At.x + c.Second.x, At.y + c.Second.y));
        // Each move must end before the next case, because a start during a move is dropped; the
        // three ends are counted after the loop.
        m_View.FinishMoveAnimation();
    }
    EXPECT_EQ(Lines(3, L"WM_USER+103 0 0"), TakeLog());
}
