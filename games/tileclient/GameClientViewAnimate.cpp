// The mahjong view's animations: the moving tile, the dice, the action hint,
// the drawn game and the score panel's countdown, all on the view's timers.
#include <stdlib.h>
#include "games/tileclient/GameClientView.h"
#include "components/courier/Courier.h"

// Drives the view's moving pictures and the score panel's countdown with window timers. A start
// method stores the state, repaints and sets a timer; the ticks advance that state, which the
// paint pass reads, and the last tick kills its timer. The tile move, the dice and the countdown
// end with a message to the main window, while the action hint and the drawn game end silently.
// Flags and timers are cleared before that message, because its receiver may start the next
// animation from inside the call.
#define SOURCE_NAME L"GameClientView"
#define REPORT() AssertCode(false, SOURCE_NAME, __LINE__)

namespace {
const int MOVE_STEPS = 3;
const int DICE_HALF_X = 210, DICE_HALF_Y = 178;
const int DICE_FRAMES = 21;
// Frames 0 to 5 of a dice strip are the faces for 1 to 6, and frames 6 to 20 are the tumbling
// pictures.
const int DICE_FIRST_TUMBLE = 6, DICE_LAST_TUMBLE = 20;
const int HINT_LAST_FRAME = 9;

// A die that passed a wall of its box turns back from it.
void Bounce(int& nPos, int& nDirection, int nLow, int nHigh) {
    if (nPos > nHigh) nPos = nHigh;
    else if (nPos < nLow) nPos = nLow;
    else return;
    nDirection = -nDirection;
}
}  // namespace

void CGameClientView::OnTimer(UINT_PTR nIDEvent) {
    switch (nIDEvent) {
    case IDT_VIEW_MOVE: OnMoveTimer(); return;
    case IDT_VIEW_DICE_MOVE: OnDiceMoveTimer(); return;
    case IDT_VIEW_DICE_SHOW: OnDiceShowTimer(); return;
    case IDT_VIEW_DICE_ROLL: OnDiceRollTimer(); return;
    case IDT_VIEW_SCORE: OnScoreTimer(); return;
    case IDT_VIEW_DRAWN_GAME: OnDrawnGameTimer(); return;
    case IDT_VIEW_ACTION_HINT: OnActionHintTimer(); return;
    default: CGameFrameView::OnTimer(nIDEvent); return;
    }
}

// The moving tile.

CRect CGameClientView::MoveRect(CPoint Point) const {
    const int nSide = m_MoveAnimation.cbCount == 4 ? 80 : 60;
    return CRect(Point.x, Point.y, Point.x + nSide, Point.y + nSide);
}

void CGameClientView::StartMoveAnimation(const tagMoveAnimation& Move) {
    // A request during a running move is dropped without an end message, so a caller that wants
    // the new move must call FinishMoveAnimation first.
    if (m_bMoving) return;
    if (Move.wViewChair > VIEW_WILD_POSITION || (Move.cbTile == 0 && Move.cbCount != 1 && Move.cbCount != 4)) {
        // Nothing that could be drawn: the move completes at once so that the
        // dialog's queue goes on.
        REPORT();
        SendToDialog(IDM_ANIMATION_END, 0, 0);
        return;
    }
    if (!m_bEnableAnimate || GetSafeHwnd() == nullptr) {
        SendToDialog(IDM_ANIMATION_END, 0, 0);
        return;
    }
    m_MoveAnimation = Move;
    m_bMoving = 1;
    m_nMoveStepsLeft = MOVE_STEPS;
    // Integer division drops the remainder: a distance of 100 gives steps of 33, so the tile stops
    // at 99 rather than 100.
    m_nMoveStepX = (Move.ptEnd.x - Move.ptStart.x) / MOVE_STEPS;
    m_nMoveStepY = (Move.ptEnd.y - Move.ptStart.y) / MOVE_STEPS;
    m_ptMoveCurrent = Move.ptStart;
    CRect rcMove = MoveRect(m_ptMoveCurrent);
    UpdateGameView(&rcMove);
    SetTimer(IDT_VIEW_MOVE, 32, nullptr);
}

void CGameClientView::OnMoveTimer() {
    if (!m_bMoving) {
        KillTimer(IDT_VIEW_MOVE);
        return;
    }
    CRect rcOld = MoveRect(m_ptMoveCurrent);
    // Three ticks move the tile; the fourth finds no steps left, removes it and reports the end,
    // so the tile rests one tick at its last place.
    if (m_nMoveStepsLeft > 0) {
        m_nMoveStepsLeft--;
        m_ptMoveCurrent.Offset(m_nMoveStepX, m_nMoveStepY);
        CRect rcNew = MoveRect(m_ptMoveCurrent);
        rcNew.UnionRect(&rcOld, &rcNew);
        UpdateGameView(&rcNew);
        return;
    }
    KillTimer(IDT_VIEW_MOVE);
    // Must come before the message, since StartMoveAnimation ignores a new move while this is set.
    m_bMoving = 0;
    UpdateGameView(&rcOld);
    SendToDialog(IDM_ANIMATION_END, 0, 0);
}

void CGameClientView::FinishMoveAnimation() {
    if (!m_bMoving) return;
    KillTimer(IDT_VIEW_MOVE);
    m_bMoving = 0;
    m_nMoveStepsLeft = 0;
    CRect rcOld = MoveRect(m_ptMoveCurrent);
    UpdateGameView(&rcOld);
    SendToDialog(IDM_ANIMATION_END, 0, 0);
}

// The dice.

CSize CGameClientView::GetDieSize() {
    // The size is zero until the pictures are loaded, and the dice can be started before the first
    // paint.
    LoadViewImages();
    return CSize(m_sizeDiceA.cx / DICE_FRAMES, m_sizeDiceA.cy);
}

CRect CGameClientView::DiceRect(int nIndex) {
    const CSize Die = GetDieSize();
    const int x = m_ptDiceCentre.x + m_Dice[nIndex].nXPos, y = m_ptDiceCentre.y + m_Dice[nIndex].nYPos;
    return CRect(x, y, x + Die.cx, y + Die.cy);
}

// Takes the dice's rectangles from before a change and adds their present ones, so callers must
// measure first and change the positions afterwards.
void CGameClientView::UpdateDice(const CRect& rcOld0, const CRect& rcOld1) {
    CRect rc;
    rc.UnionRect(&rcOld0, &rcOld1);
    CRect rcNew0 = DiceRect(0), rcNew1 = DiceRect(1);
    rc.UnionRect(&rc, &rcNew0);
    rc.UnionRect(&rc, &rcNew1);
    UpdateGameView(&rc);
}

void CGameClientView::StartDiceAnimation(DWORD dwDiceValue) {
    if (m_bDiceShown) {
        REPORT();
        return;
    }
    // A value of 0x0503 gives 3 for die 1 and 5 for die 2.
    m_cbDiceValue[0] = (BYTE)(dwDiceValue & 0xFF);
    m_cbDiceValue[1] = (BYTE)((dwDiceValue >> 8) & 0xFF);
    m_bDiceShown = 1;
    m_bDieOneFirst = (rand() & 1) ? 1 : 0;
    for (tagDiceItem& Die : m_Dice) {
        Die.nXDirection = rand() % 100 < 50 ? -1 : 1;
        Die.nYDirection = rand() % 100 < 50 ? -1 : 1;
        Die.nXPos = rand() % (DICE_HALF_X / 2) * Die.nXDirection;
        Die.nYPos = rand() % (DICE_HALF_Y / 2) * Die.nYDirection;
        Die.nSpeed = 6;
        if (rand() % 10 >= 7) Die.nSpeed = rand() % 10;
        rand();
        Die.nSpeedChange = 6;
        Die.nFrame = DICE_FIRST_TUMBLE;
        Die.cbRolling = 1;
    }
    UpdateDice(DiceRect(0), DiceRect(1));
    if (GetSafeHwnd() == nullptr) return;
    SetTimer(IDT_VIEW_DICE_ROLL, 10, nullptr);
    SetTimer(IDT_VIEW_DICE_MOVE, 20, nullptr);
}

void CGameClientView::OnDiceRollTimer() {
    bool bRolling = false;
    for (tagDiceItem& Die : m_Dice) {
        // This timer only changes the frame; the move timer's repaint puts it on the screen. A die
        // with cbRolling cleared is skipped, so its final face is not overwritten.
        if (!Die.cbRolling) continue;
        bRolling = true;
        Die.nFrame = Die.nFrame >= DICE_LAST_TUMBLE ? DICE_FIRST_TUMBLE : Die.nFrame + 1;
    }
    if (!bRolling) KillTimer(IDT_VIEW_DICE_ROLL);
}

void CGameClientView::OnDiceMoveTimer() {
    const CSize Die = GetDieSize();
    const CRect rcOld0 = DiceRect(0), rcOld1 = DiceRect(1);
    for (tagDiceItem& Item : m_Dice) {
        if (Item.nSpeed > 0) {
            Item.nXPos += Item.nSpeed * Item.nXDirection;
            Item.nYPos += Item.nSpeed * Item.nYDirection;
            // The position is the die's top left corner, so the far limits are reduced by its
            // size.
            Bounce(Item.nXPos, Item.nXDirection, -DICE_HALF_X, DICE_HALF_X - Die.cx);
            Bounce(Item.nYPos, Item.nYDirection, -DICE_HALF_Y, DICE_HALF_Y - Die.cy);
        }
        if (Item.nSpeed <= 0) Item.cbRolling = 0;
    }
    if (m_Dice[0].nSpeed > 0 || m_Dice[1].nSpeed > 0) {
        for (tagDiceItem& Item : m_Dice) {
            // The change itself falls by one a tick, so a die speeds up and then slows: a start of
            // 6 runs 6, 12, 17, 21, 24, 26, 27, 27, 26 and back down to 6, then -1, which stops it
            // on the fifteenth tick.
            Item.nSpeed += Item.nSpeedChange;
            Item.nSpeedChange -= 1;
        }
        UpdateDice(rcOld0, rcOld1);
        return;
    }
    // Both have stopped: the faces show the values, and the dice lie apart.
    for (int k = 0; k < 2; k++) {
        // Die 1 goes to the first moving die when the coin gave 1, otherwise to the second.
        // DrawDice picks the strip with the same test, and the two must agree.
        const BYTE cbValue = m_cbDiceValue[(k == 0) == (m_bDieOneFirst != 0) ? 0 : 1];
        if (cbValue < 1 || cbValue > 6) REPORT();
        m_Dice[k].nFrame = cbValue >= 1 && cbValue <= 6 ? cbValue - 1 : 0;
        m_Dice[k].cbRolling = 0;
    }
    for (int nGuard = 0; nGuard < 100; nGuard++) {
        CRect rcCommon, rc0 = DiceRect(0), rc1 = DiceRect(1);
        if (!rcCommon.IntersectRect(&rc0, &rc1)) break;
        m_Dice[0].nXPos -= 10;
        m_Dice[0].nYPos -= 10;
    }
    UpdateDice(rcOld0, rcOld1);
    KillTimer(IDT_VIEW_DICE_MOVE);
    SetTimer(IDT_VIEW_DICE_SHOW, 1500, nullptr);
}

void CGameClientView::OnDiceShowTimer() {
    KillTimer(IDT_VIEW_DICE_SHOW);
    const CRect rc0 = DiceRect(0), rc1 = DiceRect(1);
    m_bDiceShown = 0;
    UpdateDice(rc0, rc1);
    SendToDialog(IDM_ANIMATION_END, m_cbDiceValue[0], m_cbDiceValue[1]);
}

void CGameClientView::StopDiceAnimation() {
    if (GetSafeHwnd() != nullptr) {
        KillTimer(IDT_VIEW_DICE_MOVE);
        KillTimer(IDT_VIEW_DICE_SHOW);
        KillTimer(IDT_VIEW_DICE_ROLL);
    }
    if (!m_bDiceShown) return;
    const CRect rc0 = DiceRect(0), rc1 = DiceRect(1);
    m_bDiceShown = 0;
    UpdateDice(rc0, rc1);
}

// The action hint.

void CGameClientView::SetActionHint(int nViewChair, BYTE cbCode, int nProviderViewChair) {
    if (nViewChair < 0) {
        if (GetSafeHwnd() != nullptr) KillTimer(IDT_VIEW_ACTION_HINT);
        m_bActionHint = 0;
        m_wActionHintChair = VIEW_CHAIR_NONE;
        memset(m_cbHintCode, 0, sizeof(m_cbHintCode));
        UpdateGameView(nullptr);
        return;
    }
    if (nViewChair >= VIEW_CHAIRS) {
        REPORT();
        return;
    }
    // The code stays in m_cbHintCode after the picture has run out; here only a negative chair
    // clears it.
    m_cbHintCode[nViewChair] = cbCode;
    m_bActionHint = 1;
    m_wActionHintChair = (WORD)nViewChair;
    m_nActionHintFrame = 0;
    switch (cbCode) {
    case ACT_PUNG: m_nActionHintRow = 1; break;
    case ACT_KONG: m_nActionHintRow = 2; break;
    case ACT_LISTEN: m_nActionHintRow = 3; break;
    // Row 5 is a win on the player's own tile, given by a negative provider or the winner's own
    // chair; row 4 is a win on another chair's tile.
    case ACT_WIN: m_nActionHintRow = (nProviderViewChair < 0 || nProviderViewChair == nViewChair) ? 5 : 4; break;
    case ACT_FLOWER: m_nActionHintRow = 6; break;
    default: m_nActionHintRow = 0; break;
    }
    if (GetSafeHwnd() != nullptr) SetTimer(IDT_VIEW_ACTION_HINT, 250, nullptr);
    UpdateGameView(nullptr);
}

void CGameClientView::OnActionHintTimer() {
    // Frames 0 to 9 show for 250 ms each; the tenth tick hides the hint, about 2.5 seconds after
    // the start.
    if (m_bActionHint && m_nActionHintFrame < HINT_LAST_FRAME) {
        m_nActionHintFrame++;
    } else {
        m_bActionHint = 0;
        KillTimer(IDT_VIEW_ACTION_HINT);
    }
    UpdateGameView(nullptr);
}

// The drawn game.

void CGameClientView::SetDrawnGame(bool bOn) {
    if ((m_bDrawnGame != 0) == bOn) return;
    m_bDrawnGame = bOn ? 1 : 0;
    if (bOn) {
        m_nDrawnGameFrame = 0;
        if (GetSafeHwnd() != nullptr) SetTimer(IDT_VIEW_DRAWN_GAME, 250, nullptr);
    } else if (GetSafeHwnd() != nullptr) {
        KillTimer(IDT_VIEW_DRAWN_GAME);
    }
    UpdateGameView(nullptr);
}

void CGameClientView::OnDrawnGameTimer() {
    m_nDrawnGameFrame = (m_nDrawnGameFrame + 1) % 10;
    // Frames 0 to 8 play once, then the picture rests on frame 4; frame 9 is replaced before the
    // repaint and never shows.
    if (m_nDrawnGameFrame == 9) {
        KillTimer(IDT_VIEW_DRAWN_GAME);
        m_nDrawnGameFrame = 4;
    }
    UpdateGameView(nullptr);
}

// The score panel's countdown.

void CGameClientView::OnScoreTimer() {
    // A count of 3 goes to 2, then 1, and the third tick closes the panel through the same message
    // as its button.
    if (m_nScoreCountdown <= 1) {
        KillTimer(IDT_VIEW_SCORE);
        m_nScoreCountdown = 0;
        SendToDialog(IDM_SCORE_CLOSE, 0, 0);
        return;
    }
    m_nScoreCountdown--;
    const int w = m_ScoreControl.GetWidth(), h = m_ScoreControl.GetHeight();
    // Adding the full size to the left and top edges keeps odd sizes whole: a width of 5 spans -2
    // to 3.
    CRect rcPanel(m_ptScoreCentre.x - w / 2, m_ptScoreCentre.y - h / 2, m_ptScoreCentre.x - w / 2 + w,
                  m_ptScoreCentre.y - h / 2 + h);
    UpdateGameView(&rcPanel);
}
