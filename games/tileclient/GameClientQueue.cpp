// CGameClientDlg: the action queue, each action's step and step done, and
// the end of a game.
#include "games/tileclient/GameClientDlg.h"
#include "components/courier/Courier.h"

// Plays the table's changes as a queue of action items in which just the head runs. PumpQueue
// starts the head through its Begin method; a step with an animation stays at the head until
// OnMoveEnd calls StepDone, which runs the matching Finish method, pops the item and pumps the
// next. Claim offers and operations have no animation to wait for and pop themselves, while the
// game end calls StepDone on its own. Popped items go to a free list for reuse, so an item's data
// must not be read after its pop. The steps share the turn, hand counts, melds, walls and last
// discard, and each relies on what the earlier ones left there.
#define ASSERT_CHECK(x) AssertCode((x), L".\\GameClientQueue", __LINE__)

// ---- The queue

CActionItem* CGameClientDlg::ActiveItem(DWORD dwKind) {
    // A finished item of the same kind is taken out of the free list before a new one is made. The
    // kind must match exactly, because callers static_cast the result. The item is then in neither
    // list, so the caller has to queue it.
    for (int i = 0; i < m_FreeItems.GetCount(); i++) {
        if (m_FreeItems[i]->m_dwKind == dwKind) {
            CActionItem* pItem = m_FreeItems[i];
            m_FreeItems.RemoveAt(i);
            return pItem;
        }
    }
    switch (dwKind) {
    case ACTION_DICE: return new CActionDice;
    case ACTION_DEAL: return new CActionDeal;
    case ACTION_DISCARD: return new CActionDiscard;
    case ACTION_DRAW: return new CActionDraw;
    case ACTION_CLAIM_OFFER: return new CActionClaimOffer;
    case ACTION_OPERATE: return new CActionOperate;
    case ACTION_FLOWER: return new CActionFlower;
    case ACTION_GAME_END: return new CActionGameEnd;
    }
    // A kind without a case above yields null, which the callers in this file test for before
    // filling the item.
    ASSERT_CHECK(FALSE);
    return nullptr;
}

// Queues the item at the tail and pumps. When another step is running the pump changes nothing, so
// the new item waits its turn; on an idle queue it begins before this call returns. Fill in all
// the item's fields first.
void CGameClientDlg::AddItem(CActionItem* pItem) {
    if (pItem == nullptr) return;
    m_ActionQueue.Add(pItem);
    PumpQueue();
}

// Starts the head unless it is already running. True means a step is running or was carried out,
// false means the queue is empty or the step refused. Steps that end at once pop themselves and
// call this again from inside, so the head pointer must not be used after the Begin call.
bool CGameClientDlg::PumpQueue() {
    if (m_ActionQueue.GetCount() == 0) return false;
    CActionItem* pHead = m_ActionQueue[0];
    // Without this test each AddItem during an animation would begin the head a second time, for
    // example taking two tiles from the wall for one draw.
    if (pHead->m_dwStarted) return true;
    switch (pHead->m_dwKind) {
    case ACTION_DICE: return BeginDice(static_cast<CActionDice*>(pHead));
    case ACTION_DEAL: return BeginDeal(static_cast<CActionDeal*>(pHead));
    case ACTION_DISCARD: return BeginDiscard(static_cast<CActionDiscard*>(pHead));
    case ACTION_DRAW: return BeginDraw(static_cast<CActionDraw*>(pHead));
    case ACTION_CLAIM_OFFER: return BeginClaimOffer(static_cast<CActionClaimOffer*>(pHead));
    case ACTION_OPERATE: return BeginOperate(static_cast<CActionOperate*>(pHead));
    case ACTION_FLOWER: return BeginFlower(static_cast<CActionFlower*>(pHead));
    case ACTION_GAME_END: return BeginGameEnd(static_cast<CActionGameEnd*>(pHead));
    }
    ASSERT_CHECK(FALSE);
    return false;
}

void CGameClientDlg::QueueDiscard(WORD wChairID, BYTE cbTile) {
    CActionDiscard* pItem = static_cast<CActionDiscard*>(ActiveItem(ACTION_DISCARD));
    if (pItem == nullptr) return;
    pItem->m_wChairID = wChairID;
    pItem->m_cbTile = cbTile;
    AddItem(pItem);
}

// Only the chair is filled in, since for the player's own flower BeginFlower reads no tile and
// just starts a timer. With bPump false the item is only appended, and it starts at the next
// PumpQueue call from elsewhere.
void CGameClientDlg::QueueOwnFlower(bool bPump) {
    CActionFlower* pFlower = static_cast<CActionFlower*>(ActiveItem(ACTION_FLOWER));
    if (pFlower == nullptr) return;
    pFlower->m_wChairID = GetMeChairID();
    if (bPump)
        AddItem(pFlower);
    else
        m_ActionQueue.Add(pFlower);
}

// The choice is cleared first, so it stays empty without ACT_KONG, without a valid own chair, or
// when another player is current and a tile is given. After a discard BeginDiscard has set the
// current user to none, so a claim offer lands in the first case with its one tile.
void CGameClientDlg::FillKongChoice() {
    memset(&m_KongChoice, 0, sizeof(m_KongChoice));
    WORD wMe = GetMeChairID();
    if (!(m_cbActionMask & ACT_KONG) || wMe >= GAME_PLAYER) return;
    if (m_wCurrentUser == INVALID_CHAIR && m_cbActionTile != 0) {
        m_KongChoice.Count = 1;
        m_KongChoice.Tiles[0] = m_cbActionTile;
    }
    if (m_wCurrentUser == wMe || m_cbActionTile == 0)
        m_GameLogic.FindKongs(m_cbHandCounts, m_Melds[wMe], m_cbMeldCount[wMe], m_KongChoice);
}

// Takes the head out before resetting it and keeps it for ActiveItem. The reset matters for reuse:
// a started flag left over would make PumpQueue take the next action of this kind as already
// running.
void CGameClientDlg::PopHead() {
    if (m_ActionQueue.GetCount() == 0) return;
    CActionItem* pHead = m_ActionQueue[0];
    m_ActionQueue.RemoveAt(0);
    pHead->Reset();
    m_FreeItems.Add(pHead);
}

// Brings the queue forward without waiting for animations, so that the state behind the table
// catches up. Each turn of the loop starts the head if needed and then ends its animation by the
// means that suits its kind.
void CGameClientDlg::FastForward() {
    m_pTable->StopDice();
    // A dice action already begun ends here: stopping its animation tells nobody.
    if (m_ActionQueue.GetCount() > 0 && m_ActionQueue[0]->m_dwKind == ACTION_DICE && m_ActionQueue[0]->m_dwStarted) {
        PopHead();
        PumpQueue();
    }
    m_pTable->FinishMove();
    // The guard of 1000 turns bounds the loop in case a head stays in place after its animation
    // was told to finish.
    for (int nGuard = 0; nGuard < 1000 && PumpQueue(); nGuard++) {
        CActionItem* pHead = m_ActionQueue[0];
        // The own flower has no move to finish while its timer runs, so the replacement is done
        // here at once instead of waiting for IDI_REPLACE_FLOWER.
        if (pHead->m_dwKind == ACTION_FLOWER && GetMeChairID() == m_wFlowerUser && !IsLookonMode() &&
            !m_pTable->IsMoving()) {
            ReplaceFlower();
        } else if (pHead->m_dwKind == ACTION_DICE) {
            m_pTable->StopDice();
            PopHead();
        } else if (m_pTable->IsMoving()) {
            m_pTable->FinishMove();
        } else {
            // The head waits for something other than dice or a move, so nothing here can hurry it
            // and the loop leaves it in the queue.
            break;
        }
    }
}

// The two parameters matter just for the dice, where StepDone prints them as the two points; the
// other steps ignore them.
LRESULT CGameClientDlg::OnMoveEnd(WPARAM wParam, LPARAM lParam) {
    StepDone((DWORD)wParam, (DWORD)lParam);
    return 0;
}

// Ends the running step: the Finish method applies its result, then the item is popped and the
// next one begun. The Finish call has to come before PopHead, which resets the item's data. Claim
// offers and operations pop themselves and have no case here, so finding one at the head is an
// error and leaves the queue as it is.
bool CGameClientDlg::StepDone(DWORD dwA, DWORD dwB) {
    if (m_ActionQueue.GetCount() == 0) return false;
    CActionItem* pHead = m_ActionQueue[0];
    switch (pHead->m_dwKind) {
    case ACTION_DICE: {
        wchar_t szText[64];
        _snwprintf(szText, 63, L"骰子点数:%ld", (long)dwA);
        // _snwprintf writes no terminator when the text fills the given length, so the last place
        // is set by hand.
        szText[63] = 0;
        InsertGeneralString(szText, 0, true);
        _snwprintf(szText, 63, L"骰子点数:%ld", (long)dwB);
        InsertGeneralString(szText, 0, true);
        break;
    }
    case ACTION_DEAL: FinishDeal(static_cast<CActionDeal*>(pHead)); break;
    case ACTION_DISCARD: FinishDiscard(static_cast<CActionDiscard*>(pHead)); break;
    case ACTION_DRAW: FinishDraw(static_cast<CActionDraw*>(pHead)); break;
    case ACTION_FLOWER: FinishFlower(static_cast<CActionFlower*>(pHead)); break;
    // The score panel waits for this 3-second timer, while the queue itself goes on at once.
    case ACTION_GAME_END: SetTimer(IDI_SHOW_SCORE, 3000, nullptr); break;
    default: ASSERT_CHECK(FALSE); return false;
    }
    PopHead();
    PumpQueue();
    return true;
}

// ---- Steps

bool CGameClientDlg::BeginDice(CActionDice* pItem) {
    // The flag is set before the animation starts, so a PumpQueue call made in the meantime finds
    // the step running and does not roll again.
    pItem->m_dwStarted = 1;
    PlayWaveSound(L"DRAW_SICE");
    m_pTable->StartDice(pItem->m_dwDice);
    return true;
}

// Marks the dealt tiles as gone from the wall and sends them flying to the hand; FinishDeal puts
// them there. The position counts down along a wall, so a block of four can run past index 0 into
// the next chair's wall.
bool CGameClientDlg::BeginDeal(CActionDeal* pItem) {
    pItem->m_dwStarted = 1;
    WORD wWall = pItem->m_wWallChair < GAME_PLAYER ? pItem->m_wWallChair : 0;
    int nPosition = pItem->m_wWallPosition;
    CHeapCard& Wall = m_pTable->WallControl(ViewChair(wWall));
    CPoint ptFrom;
    // The block spans two walls. With position 1, tiles 0 and 1 leave this wall and the other two
    // are the top ones of the next: indexes 30 and 31, or 34 and 35 when the next wall is the
    // banker's, whose top index is four higher.
    if (pItem->m_cbCount == 4 && nPosition + 1 < pItem->m_cbCount) {
        WORD wNext = (WORD)((wWall + 1) % GAME_PLAYER);
        CHeapCard& Next = m_pTable->WallControl(ViewChair(wNext));
        Wall.MarkGone(0, (WORD)(nPosition + 1));
        int nRest = pItem->m_cbCount - (nPosition + 1);
        int nTop = wNext == m_wBankerUser ? 35 : 31;
        Next.MarkGone((WORD)(nTop - nRest + 1), (WORD)nRest);
        ptFrom = Next.GetPositionPoint((WORD)(nPosition + 27 + (wNext == m_wBankerUser ? 4 : 0)));
    } else if (pItem->m_cbCount == 4) {
        // The whole block lies in one wall and ends at the position: position 9 marks 6 to 9.
        int nFirst = nPosition >= 3 ? nPosition - 3 : 0;
        Wall.MarkGone((WORD)nFirst, 4);
        ptFrom = Wall.GetPositionPoint((WORD)nFirst);
    } else {
        // A single tile is swapped with its partner in the pair of indexes: position 6 marks 7,
        // and position 7 marks 6.
        WORD wStacked = (WORD)((nPosition % 2) == 0 ? nPosition + 1 : nPosition - 1);
        Wall.MarkGone(wStacked, 1);
        ptFrom = Wall.GetPositionPoint(wStacked);
    }
    WORD wView = pItem->m_wChairID == DEAL_WILD_CHAIR ? MOVE_WILD_CHAIR : ViewChair(pItem->m_wChairID);
    tagTileMove Move = {};
    Move.ptFrom = ptFrom;
    Move.ptTo = HandPoint(wView);
    Move.wViewChair = wView;
    // The move carries no face, even for the own hand; the tiles become known to the hand control
    // in FinishDeal.
    Move.cbTile = 0;
    Move.cbCount = pItem->m_cbCount;
    PlayWaveSound(L"SEND_CARD");
    m_pTable->StartMove(Move);
    return true;
}

// Puts the dealt tiles into the hand control or shows the wild tile, and on the last deal opens
// the game. m_cbHandCounts is not changed here: the refresh and the listen test below rely on the
// counts having been filled before the deal ends.
void CGameClientDlg::FinishDeal(CActionDeal* pItem) {
    bool bLookon = IsLookonMode();
    WORD wMe = GetMeChairID();
    if (pItem->m_wChairID == DEAL_WILD_CHAIR) {
        ShowWild(pItem->m_cbTiles[0]);
    } else {
        WORD wView = ViewChair(pItem->m_wChairID);
        CCardControl& Hand = m_pTable->HandControl(wView);
        // View chair 2 is the own seat at the bottom and gets real tiles. The other hands get just
        // a number of backs, and a tile arriving at a hand of 13 is added with the flag true, as
        // the current tile.
        if (wView == 2) {
            Hand.AppendTiles(pItem->m_cbTiles, pItem->m_cbCount);
        } else if (Hand.GetHandCount() == 13) {
            Hand.AppendTile(true);
        } else {
            for (BYTE i = 0; i < pItem->m_cbCount; i++) Hand.AppendTile(false);
        }
    }
    PlayWaveSound(L"SEND_CARD");
    // The turn begins only now, so the time spent dealing is not taken from the first player's
    // clock.
    if (pItem->m_cbLastDeal) {
        if (!bLookon) ActiveGameFrame();
        for (WORD i = 0; i < GAME_PLAYER; i++)
            m_pTable->WallControl(ViewChair(i)).SetTakenCounts(m_cbTakenCount[i][0], m_cbTakenCount[i][1]);
        RefreshLocalHand(0);
        m_pTable->HandControl(2).SetResponsive(!bLookon);
        if (m_wCurrentUser == wMe && wMe < GAME_PLAYER && !bLookon) {
            m_pTable->SetTips(true, false);
            // The listen bit is added to the mask already held, so actions offered with the start
            // of the game are kept.
            m_cbActionMask |= m_GameLogic.TestListen(m_cbHandCounts, m_Melds[wMe], m_cbMeldCount[wMe]);
            if (m_cbActionMask != 0) {
                memset(&m_KongChoice, 0, sizeof(m_KongChoice));
                if (m_cbActionMask & ACT_KONG)
                    m_GameLogic.FindKongs(m_cbHandCounts, m_Melds[wMe], m_cbMeldCount[wMe], m_KongChoice);
                m_pTable->ShowOperateList(0, m_cbActionMask, m_KongChoice);
            }
        } else if (m_wCurrentUser != INVALID_CHAIR) {
            m_pTable->SetTips(false, true);
        }
        if (m_wCurrentUser != INVALID_CHAIR) StartTurnClock(m_wCurrentUser);
    }
    // The own seat's faces stay hidden just for a looker-on who has not been allowed to see them.
    m_pTable->HandControl(2).SetShowFaces(IsAllowLookon() || !bLookon);
    m_pTable->Repaint(nullptr);
}

// Ends the turn, takes the tile from the hand and starts its flight; FinishDiscard lays it down.
// If the player had chosen to listen, this own discard is what makes the listening final.
bool CGameClientDlg::BeginDiscard(CActionDiscard* pItem) {
    bool bLookon = IsLookonMode();
    WORD wMe = GetMeChairID();
    KillGameTimer(IDI_OPERATE_CARD);
    if (!bLookon && m_cbListenChoosing && pItem->m_wChairID == wMe) {
        m_cbListened = 1;
        m_cbListenChoosing = 0;
        // The discarded tile decides which listen choice holds from now on. The index stays -1
        // when no choice has this tile, and the remaining-tile counts are then not kept up.
        m_nSelectedListen = -1;
        for (int i = 0; i < m_ListenChoices.GetCount(); i++)
            if (m_ListenChoices[i].cbDiscardTile == pItem->m_cbTile) {
                m_nSelectedListen = i;
                break;
            }
        m_pTable->EnableButton(IDC_TILE_TRUSTEE, false);
        // Both boxes' states are taken before the first one's change resets
        // the option to 1 (a kept "own draw only" would be lost).
        bool bAutoWin = m_dwAutoWin > 0, bSelfDraw = m_dwAutoWin == 2;
        m_pTable->CheckButton(CHECK_AUTO_WIN).Show(true);
        SetCheckButton(CHECK_AUTO_WIN, bAutoWin);
        // The option is read again here because setting the first box may have changed it; the
        // second box appears just when winning automatically is on.
        if (m_dwAutoWin > 0) {
            m_pTable->CheckButton(CHECK_SELF_DRAW).Show(true);
            SetCheckButton(CHECK_SELF_DRAW, bSelfDraw);
        }
        m_pTable->SetListenMark(2, true);
    }
    m_wCurrentUser = INVALID_CHAIR;
    m_cbActionMask = 0;
    m_cbActionTile = 0;
    memset(&m_KongChoice, 0, sizeof(m_KongChoice));
    m_cbListenCancelled = 0;
    // The discard is only remembered here. BeginDraw records it in m_cbDiscards once nobody has
    // claimed it, while BeginOperate forgets it because it has become part of a meld.
    m_wLastDiscardUser = pItem->m_wChairID;
    m_cbLastDiscardTile = pItem->m_cbTile;
    // Another player's discard lowers the number of waited tiles still to come: a wait with 3 left
    // drops to 2. Own discards are skipped, since FinishDraw already counted a tile the player
    // drew while listening.
    if (!bLookon && m_cbListened && m_nSelectedListen >= 0 && m_nSelectedListen < m_ListenChoices.GetCount() &&
        pItem->m_wChairID != wMe) {
        tagListenChoice& Choice = m_ListenChoices[m_nSelectedListen];
        for (BYTE i = 0; i < Choice.cbWaitCount && i < MAX_LISTEN_WAIT; i++)
            if (Choice.cbWaitTiles[i] == pItem->m_cbTile && Choice.cbRemainCount[i] > 0) Choice.cbRemainCount[i]--;
    }
    WORD wView = ViewChair(pItem->m_wChairID);
    tagTileMove Move = {};
    Move.ptFrom = HandPoint(wView);
    Move.ptTo = m_pTable->DiscardControl(wView).GetNextDiscardPoint();
    Move.wViewChair = wView;
    Move.cbTile = pItem->m_cbTile;
    Move.cbCount = 1;
    PlayTileVoice(pItem->m_wChairID, pItem->m_cbTile);
    m_pTable->SetActionHint(-1, 0, -1);
    m_pTable->SetLastDiscard(wView, pItem->m_cbTile);
    m_pTable->SetTips(false, false);
    // The own hand is kept tile by tile and rebuilt from the counts. For the other seats it is
    // enough to drop the current tile.
    if (wView == 2) {
        if (!CGameLogic::TakeTile(m_cbHandCounts, pItem->m_cbTile)) {
            ASSERT_CHECK(FALSE);
            return false;
        }
        RefreshLocalHand(0);
    } else {
        m_pTable->HandControl(wView).SetHasCurrent(false);
    }
    pItem->m_dwStarted = 1;
    m_pTable->StartMove(Move);
    return true;
}

// The tile enters the discard area only when its flight ends, in the place that BeginDiscard asked
// for as the target.
void CGameClientDlg::FinishDiscard(CActionDiscard* pItem) {
    m_pTable->DiscardControl(ViewChair(pItem->m_wChairID)).AppendDiscard(pItem->m_cbTile);
    PlayWaveSound(L"OUT_CARD");
    m_pTable->Repaint(nullptr);
}

// Takes one tile from the wall and sends it to the drawer; the hand and the turn change in
// FinishDraw. A draw also shows that nobody claimed the last discard, so that tile is recorded
// first.
bool CGameClientDlg::BeginDraw(CActionDraw* pItem) {
    pItem->m_dwStarted = 1;
    if (m_wLastDiscardUser < GAME_PLAYER) {
        BYTE& cbCount = m_cbDiscardCount[m_wLastDiscardUser];
        // A full discard record drops the tile instead of writing past its row.
        if (cbCount < MAX_DISCARD) m_cbDiscards[m_wLastDiscardUser][cbCount++] = m_cbLastDiscardTile;
        m_wLastDiscardUser = INVALID_CHAIR;
        m_cbLastDiscardTile = 0;
    }
    m_pTable->SetTips(false, false);
    KillGameTimer(IDI_OPERATE_CARD);
    bool bFromStart = pItem->m_cbReplace != 0;
    // Replacement tiles come from the other end and have their own wall chair. It is a reference,
    // so when an empty wall is skipped below, the next draw starts at the wall reached now.
    WORD& wWallUser = bFromStart ? m_wReplaceWallUser : m_wDrawWallUser;
    if (wWallUser >= GAME_PLAYER) wWallUser = 0;
    CPoint ptFrom;
    for (int nTry = 0; nTry < GAME_PLAYER; nTry++) {
        CHeapCard& Wall = m_pTable->WallControl(ViewChair(wWallUser));
        // The starting point is read before the tile is taken, because taking it changes the wall.
        ptFrom = Wall.GetTakePoint(bFromStart);
        if (Wall.TakeFromWall(bFromStart)) {
            // Taken tiles are counted per wall and per end. FinishDeal hands these counts to the
            // wall controls, and BeginGameEnd adds both ends to see whether a wall is used up.
            BYTE& cbTaken = m_cbTakenCount[wWallUser][bFromStart ? 1 : 0];
            if (cbTaken < WALL_TILES) cbTaken++;
            break;
        }
        // Normal draws go on to the next chair and replacements to the one before. Adding
        // GAME_PLAYER - 1 keeps the step back from going negative: chair 0 leads to the last
        // chair.
        wWallUser = (WORD)(bFromStart ? (wWallUser + GAME_PLAYER - 1) % GAME_PLAYER : (wWallUser + 1) % GAME_PLAYER);
    }
    PlayWaveSound(L"SEND_CARD");
    // The count is a byte, so going below zero would wrap to 255.
    if (m_cbLeftCount > 0) m_cbLeftCount--;
    WORD wView = ViewChair(pItem->m_wDrawUser);
    tagTileMove Move = {};
    Move.ptFrom = ptFrom;
    Move.ptTo = HandPoint(wView);
    Move.wViewChair = wView;
    Move.cbTile = 0;
    Move.cbCount = 1;
    m_pTable->StartMove(Move);
    return true;
}

// Puts the drawn tile into the hand, then opens the turn. The counts must be updated before the
// listen and kong tests, which work on the hand including the new tile.
void CGameClientDlg::FinishDraw(CActionDraw* pItem) {
    bool bLookon = IsLookonMode();
    WORD wMe = GetMeChairID();
    m_wCurrentUser = pItem->m_wCurrentUser;
    // A tile the listening player draws is no longer among those still to come, so its count drops
    // by one as it does for another player's discard.
    if (m_cbListened && m_nSelectedListen >= 0 && m_nSelectedListen < m_ListenChoices.GetCount() &&
        pItem->m_wDrawUser == wMe) {
        tagListenChoice& Choice = m_ListenChoices[m_nSelectedListen];
        for (BYTE i = 0; i < Choice.cbWaitCount && i < MAX_LISTEN_WAIT; i++)
            if (Choice.cbWaitTiles[i] == pItem->m_cbTile && Choice.cbRemainCount[i] > 0) Choice.cbRemainCount[i]--;
    }
    WORD wView = ViewChair(pItem->m_wDrawUser);
    if (wView == 2) {
        // An invalid tile leaves the counts alone, and the limit of 4 keeps a kind from exceeding
        // its copies.
        if (CGameLogic::IsTileValid(pItem->m_cbTile)) {
            BYTE cbIndex = CGameLogic::TileToIndex(pItem->m_cbTile);
            if (cbIndex < MAX_INDEX && m_cbHandCounts[cbIndex] < 4) m_cbHandCounts[cbIndex]++;
        }
        RefreshLocalHand(pItem->m_cbTile);
    } else {
        CCardControl& Hand = m_pTable->HandControl(wView);
        WORD wDrawUser = pItem->m_wDrawUser < GAME_PLAYER ? pItem->m_wDrawUser : 0;
        // The new tile is set apart as the current one when the hand is complete, each meld
        // counting as three tiles. Two melds and 7 tiles give 7 + 1 + 6 = 14, the same as 13 + 1
        // without melds.
        Hand.AppendTile(Hand.GetHandCount() + 1 + 3 * m_cbMeldCount[wDrawUser] == MAX_COUNT);
    }
    if (m_wCurrentUser == wMe && wMe < GAME_PLAYER && !bLookon) {
        ActiveGameFrame();
        m_cbActionMask = pItem->m_cbActionMask;
        m_cbActionTile = pItem->m_cbTile;
        // A player who already listens is not offered it again; the other actions come from the
        // message's mask.
        if (!m_cbListened) m_cbActionMask |= m_GameLogic.TestListen(m_cbHandCounts, m_Melds[wMe], m_cbMeldCount[wMe]);
        memset(&m_KongChoice, 0, sizeof(m_KongChoice));
        if (m_cbActionMask & ACT_KONG)
            m_GameLogic.FindKongs(m_cbHandCounts, m_Melds[wMe], m_cbMeldCount[wMe], m_KongChoice);
        if (m_cbActionMask != 0) m_pTable->ShowOperateList(m_cbActionTile, m_cbActionMask, m_KongChoice);
        m_pTable->SetTips(true, false);
    } else if (m_wCurrentUser != INVALID_CHAIR) {
        m_pTable->SetTips(false, true);
    }
    if (m_wCurrentUser != INVALID_CHAIR)
        StartTurnClock(m_wCurrentUser);
    else
        SetClockMark(INVALID_CHAIR);
    m_pTable->Repaint(nullptr);
}

// Shows the actions open to the player on another's tile and starts the clock. There is no
// animation, so it pops itself and pumps on; the offer stays on the table while later items may
// run.
bool CGameClientDlg::BeginClaimOffer(CActionClaimOffer* pItem) {
    WORD wMe = GetMeChairID();
    BYTE cbMask = pItem->m_cbActionMask;
    if (!IsLookonMode() && cbMask != 0 && wMe < GAME_PLAYER) {
        m_cbActionMask = cbMask;
        m_cbActionTile = pItem->m_cbActionTile;
        FillKongChoice();
        SetClockMark(wMe);
        ActiveGameFrame();
        m_pTable->ShowOperateList(m_cbActionTile, m_cbActionMask, m_KongChoice);
    } else {
        SetClockMark(INVALID_CHAIR);
        m_pTable->SetTips(false, true);
    }
    // The clock runs even when the player has nothing to claim, but then on the next chair: for
    // own chair 1 it is set for chair 2.
    WORD wClock = cbMask != 0 ? wMe : (WORD)((wMe + 1) % GAME_PLAYER);
    SetGameTimer(wClock, IDI_OPERATE_CARD, TIME_OPERATE_CARD);
    PopHead();
    PumpQueue();
    return true;
}

// Carries out a claim or a kong at once: it updates the melds, hand and discards, then gives the
// turn to the claimer. Without a move to wait for, it pops itself at the end.
bool CGameClientDlg::BeginOperate(CActionOperate* pItem) {
    bool bLookon = IsLookonMode();
    WORD wMe = GetMeChairID();
    WORD wUser = pItem->m_wOperateUser, wProvider = pItem->m_wProvideUser;
    BYTE cbCode = pItem->m_cbCode, cbTile = pItem->m_cbTile;
    if (wUser >= GAME_PLAYER) {
        ASSERT_CHECK(FALSE);
        return false;
    }
    m_wCurrentUser = wUser;
    m_wLastDiscardUser = INVALID_CHAIR;
    m_cbLastDiscardTile = 0;
    m_cbActionMask = 0;
    m_cbActionTile = 0;
    memset(&m_KongChoice, 0, sizeof(m_KongChoice));
    WORD wView = ViewChair(wUser);
    CCardControl& Hand = m_pTable->HandControl(wView);
    BYTE cbKongKind = 0;
    if (cbCode & ACT_KONG) {
        // After a kong nobody is current, so no clock starts below. The replacement draw names the
        // current user again in FinishDraw.
        m_wCurrentUser = INVALID_CHAIR;
        int nPung = -1;
        // A pung of the same tile means the kong is made by adding the fourth tile to it. That
        // meld is changed in place and the meld count stays the same; otherwise a new meld is
        // needed.
        for (BYTE m = 0; m < m_cbMeldCount[wUser] && m < 4; m++)
            if ((m_Melds[wUser][m].MeldKind & ACT_PUNG) && m_Melds[wUser][m].CentreTile == cbTile) {
                nPung = m;
                break;
            }
        const wchar_t* pszUser = m_szPlayerNames[wUser];
        const wchar_t* pszProvider = wProvider < GAME_PLAYER ? m_szPlayerNames[wProvider] : L"";
        wchar_t szText[128];
        if (nPung >= 0) {
            tagMeld& Meld = m_Melds[wUser][nPung];
            Meld.MeldKind = ACT_KONG;
            Meld.ProviderChair = wProvider;
            Meld.Tiles[3] = cbTile;
            BYTE cbTiles[4] = {cbTile, cbTile, cbTile, cbTile};
            Hand.SetMeld(nPung, cbTiles, 4, ACT_KONG, Meld.Exposed,
                         wProvider < GAME_PLAYER ? (BYTE)ViewChair(wProvider) : 0xFF);
            _snwprintf(szText, 127, L"%s明杠", pszProvider);
            cbKongKind = 2;
        } else if (m_cbMeldCount[wUser] < 4) {
            tagMeld& Meld = m_Melds[wUser][m_cbMeldCount[wUser]++];
            Meld.MeldKind = ACT_KONG;
            Meld.CentreTile = cbTile;
            // A kong is concealed when the player provided the tile himself, and exposed when it
            // came from another.
            Meld.Exposed = wProvider != wUser ? 1 : 0;
            Meld.ProviderChair = wProvider;
            memset(Meld.Tiles, cbTile, 4);
            Hand.AddMeld(Meld.Tiles, 4, ACT_KONG, Meld.Exposed,
                         wProvider < GAME_PLAYER ? (BYTE)ViewChair(wProvider) : 0xFF);
            if (wProvider != wUser) {
                _snwprintf(szText, 127, L"%s点(%s)杠", pszUser, pszProvider);
                cbKongKind = 1;
            } else {
                _snwprintf(szText, 127, L"%s暗杠", pszUser);
                cbKongKind = 3;
            }
        } else {
            ASSERT_CHECK(FALSE);
            return false;
        }
        szText[127] = 0;
        InsertGeneralString(szText, 0, true);
        if (wView == 2) {
            // Clearing the count fits all three kinds of kong: one tile leaves the hand when a
            // pung is extended, three for a claimed discard and four for a concealed kong.
            if (CGameLogic::IsTileValid(cbTile)) m_cbHandCounts[CGameLogic::TileToIndex(cbTile)] = 0;
            RefreshLocalHand(0);
        } else {
            // A kong counts as three tiles here because the fourth is made up by the replacement
            // draw. With one meld 10 tiles remain, and no current tile until that draw.
            int nCount = 13 - 3 * m_cbMeldCount[wUser];
            Hand.SetHandCount(nCount < 0 ? 0 : nCount, false);
        }
    } else {
        // The meld array has four places per player, so a fifth must be refused before anything is
        // taken from the hand.
        if (m_cbMeldCount[wUser] >= 4) {
            ASSERT_CHECK(FALSE);
            return false;
        }
        BYTE cbTiles[4] = {};
        BYTE n = CGameLogic::MeldTiles(cbCode, cbTile, cbTiles);
        if (wView == 2) {
            // The claimed tile comes from the provider, not the hand, so it is struck from a copy
            // of the meld's tiles and only the rest are taken. For a pung one of three is struck
            // and two leave the hand; cbTiles stays whole for the meld itself.
            BYTE cbOthers[4] = {};
            memcpy(cbOthers, cbTiles, sizeof(cbOthers));
            bool bTaken = n > 0 && CGameLogic::RemoveTiles(cbOthers, n, &cbTile, 1) &&
                          CGameLogic::TakeTiles(m_cbHandCounts, cbOthers, (BYTE)(n - 1));
            if (!bTaken) {
                ASSERT_CHECK(FALSE);
                return false;
            }
        }
        tagMeld& Meld = m_Melds[wUser][m_cbMeldCount[wUser]++];
        Meld.MeldKind = cbCode;
        Meld.CentreTile = cbTile;
        Meld.Exposed = 1;
        Meld.ProviderChair = wProvider;
        memcpy(Meld.Tiles, cbTiles, 4);
        Hand.AddMeld(cbTiles, n, cbCode, 1, wProvider < GAME_PLAYER ? (BYTE)ViewChair(wProvider) : 0xFF);
        if (wView == 2) {
            RefreshLocalHand(0);
        } else {
            int nCount = 13 - 3 * m_cbMeldCount[wUser];
            // The claimer must discard next, so one tile is kept as current: after the first claim
            // 13 - 2 = 11 tiles are left, shown as 10 and the current one.
            Hand.SetHandCount(nCount < 0 ? 0 : nCount, true);
        }
    }
    // FinishDiscard had laid the claimed tile in the provider's discards; it now lies in the meld
    // and must not show twice.
    if (wProvider < GAME_PLAYER && wProvider != wUser) m_pTable->DiscardControl(ViewChair(wProvider)).RemoveDiscards(1);
    m_pTable->SetLastDiscard(INVALID_CHAIR, 0);
    m_pTable->SetActionHint(wView, cbCode, -1);
    if (!bLookon && m_wCurrentUser == wMe) m_pTable->SetTips(true, false);
    m_pTable->HideOperateList();
    // The own chair is compared first, so m_cbMeldCount is not indexed with an invalid own chair.
    m_pTable->HandControl(2).SetMeldGap(wUser == wMe && m_cbMeldCount[wMe] == 4 ? 3 : 10);
    PlayActionVoice(wUser, cbCode, cbKongKind, wProvider == wUser);
    if (m_wCurrentUser != INVALID_CHAIR) {
        if (!bLookon && m_wCurrentUser == wMe && !m_cbListened) {
            // The message brings no offer with a claim, so the mask consists of the listen test
            // alone, and the kong choice cleared above stays empty.
            m_cbActionMask = m_GameLogic.TestListen(m_cbHandCounts, m_Melds[wMe], m_cbMeldCount[wMe]);
            if (m_cbActionMask != 0) m_pTable->ShowOperateList(0, m_cbActionMask, m_KongChoice);
        }
        StartTurnClock(m_wCurrentUser);
    }
    m_pTable->Repaint(nullptr);
    PopHead();
    PumpQueue();
    return true;
}

// The player's own flower starts no move, just a one-second timer, and the item stays at the head
// meanwhile. For the others the tile flies to the discard area and FinishFlower lays it down.
bool CGameClientDlg::BeginFlower(CActionFlower* pItem) {
    pItem->m_dwStarted = 1;
    m_wFlowerUser = pItem->m_wChairID;
    if (pItem->m_wChairID == GetMeChairID() && !IsLookonMode()) {
        SetTimer(IDI_REPLACE_FLOWER, 1000, nullptr);
        return true;
    }
    WORD wView = ViewChair(pItem->m_wChairID);
    PlayActionVoice(pItem->m_wChairID, ACT_FLOWER, 0, false);
    m_pTable->SetLastDiscard(INVALID_CHAIR, 0);
    m_pTable->SetActionHint(-1, 0, -1);
    m_pTable->SetActionHint(wView, ACT_FLOWER, -1);
    CPoint ptFrom = HandPoint(wView);
    if (wView == 2) {
        CGameLogic::TakeTile(m_cbHandCounts, pItem->m_cbTile);
        RefreshLocalHand(0);
    } else {
        CCardControl& Hand = m_pTable->HandControl(wView);
        // The flower is taken from the current tile if there is one, otherwise the hand shrinks by
        // one, but not below zero.
        if (Hand.HasCurrent())
            Hand.SetHasCurrent(false);
        else if (Hand.GetHandCount() > 0)
            Hand.SetHandCount(Hand.GetHandCount() - 1, false);
    }
    tagTileMove Move = {};
    Move.ptFrom = ptFrom;
    Move.ptTo = m_pTable->DiscardControl(wView).GetNextDiscardPoint();
    Move.wViewChair = wView;
    Move.cbTile = pItem->m_cbTile;
    Move.cbCount = 1;
    m_pTable->StartMove(Move);
    return true;
}

void CGameClientDlg::FinishFlower(CActionFlower* pItem) {
    m_pTable->DiscardControl(ViewChair(pItem->m_wChairID)).AppendDiscard(pItem->m_cbTile);
    PlayWaveSound(L"SEND_CARD");
    // With the flower user cleared, FastForward no longer takes a flower at the head for one the
    // player still has to replace.
    m_wFlowerUser = INVALID_CHAIR;
    m_pTable->Repaint(nullptr);
}

// ---- The end of a game

bool CGameClientDlg::BeginGameEnd(CActionGameEnd* pItem) {
    const tagGameEnd& End = pItem->m_GameEnd;
    WORD wMe = GetMeChairID();
    // 1. The table stops.
    m_pTable->SetTips(false, false);
    KillGameTimer(IDI_OPERATE_CARD);
    m_pTable->HideOperateList();
    m_pTable->HandControl(2).SetResponsive(false);
    // No listen choice is selected from here on, so later draws and discards leave the
    // remaining-tile counts alone.
    m_nSelectedListen = -1;

    // 2. Every hand face up, the winners' winning tile last.
    BYTE cbArranged[GAME_PLAYER][MAX_COUNT] = {};
    for (WORD i = 0; i < GAME_PLAYER; i++) {
        WORD wView = ViewChair(i);
        CCardControl& Hand = m_pTable->HandControl(wView);
        Hand.SetShowFaces(true);
        if (wView != 2) Hand.SetTableMode(true);
        // The count comes from the message and is cut to the size of the array before the copy.
        BYTE n = End.cbCardCount[i] <= MAX_COUNT ? End.cbCardCount[i] : MAX_COUNT;
        memcpy(cbArranged[i], End.cbCardData[i], n);
        if (End.dwWinKind[i] != 0) {
            m_pTable->SetActionHint(wView, ACT_WIN, End.wProvideUser < GAME_PLAYER ? (int)ViewChair(End.wProvideUser) : -1);
            // The first copy of the winning tile moves to the end and those behind it close up: 3
            // 5 5 7 won on 5 becomes 3 5 7 5. The score record later uses this same order.
            for (BYTE k = 0; k < n; k++)
                if (cbArranged[i][k] == End.cbProvideCard) {
                    memmove(&cbArranged[i][k], &cbArranged[i][k + 1], n - k - 1);
                    cbArranged[i][n - 1] = End.cbProvideCard;
                    break;
                }
            // A complete hand has 2 tiles plus a multiple of 3, such as 5, 8 or 14. Its last tile
            // is then passed separately as the current one; any other count is shown as one row.
            if (n >= 2 && (n - 2) % 3 == 0)
                Hand.SetHandTiles(cbArranged[i], n - 1, cbArranged[i][n - 1]);
            else
                Hand.SetHandTiles(cbArranged[i], n, 0);
        } else {
            Hand.SetHandTiles(cbArranged[i], n, 0);
        }
    }

    // 3. The score record.
    memset(&m_ScoreInfo, 0, sizeof(m_ScoreInfo));
    m_ScoreInfo.cbFlowerFan = End.cbFlowerFan;
    m_ScoreInfo.cbTotalFan = End.cbTotalFan;
    m_ScoreInfo.wMeChairID = wMe;
    m_ScoreInfo.wBankerUser = m_wBankerUser;
    m_ScoreInfo.wWinner = SCORE_NO_CHAIR;
    m_ScoreInfo.wProvideUser = End.wProvideUser;
    for (WORD i = 0; i < GAME_PLAYER; i++) {
        m_ScoreInfo.lGameScore[i] = End.llGameScore[i];
        m_ScoreInfo.dwChiHuKind[i] = End.dwWinKind[i];
        // The record was zeroed above, so copying one character less than the field leaves a
        // terminator even for a long name.
        wcsncpy(m_ScoreInfo.szUserName[i], m_szPlayerNames[i], SCORE_NAME_LEN - 1);
        if (End.dwWinKind[i] != 0) m_ScoreInfo.wWinner = i;
    }
    m_ScoreFans.Load(End.dwFanMask, 3);
    for (WORD i = 0; i < GAME_PLAYER; i++) {
        if (End.dwWinKind[i] == 0) continue;
        BYTE n = End.cbCardCount[i] <= MAX_COUNT ? End.cbCardCount[i] : MAX_COUNT;
        m_ScoreInfo.cbCardCount = n;
        memcpy(m_ScoreInfo.cbCardData, cbArranged[i], n);
        m_ScoreInfo.cbWeaveCount = m_cbMeldCount[i] <= 4 ? m_cbMeldCount[i] : 4;
        for (BYTE m = 0; m < m_ScoreInfo.cbWeaveCount; m++) {
            const tagMeld& Meld = m_Melds[i][m];
            BYTE cbTiles[4] = {};
            // The meld's tiles are worked out again from its kind and centre tile; places that
            // MeldTiles leaves unfilled stay zero.
            CGameLogic::MeldTiles(Meld.MeldKind, Meld.CentreTile, cbTiles);
            m_ScoreInfo.wWeaveKind[m] = Meld.MeldKind;
            m_ScoreInfo.cbPublicCard[m] = Meld.Exposed;
            m_ScoreInfo.cbCardCountPerWeave[m] = (Meld.MeldKind & ACT_KONG) ? 4 : 3;
            memcpy(m_ScoreInfo.cbWeaveCard[m], cbTiles, 4);
        }
        break;
    }

    // 4. The summary in the chat, or the drawn game.
    if (End.wProvideUser != INVALID_CHAIR) {
        m_pTable->ShowButton(IDC_TILE_TRUSTEE, false);
        wchar_t szText[128];
        if (IsMatchTable()) {
            CGameFrameView* pView = GetGameFrameView();
            _snwprintf(szText, 127, L"\n淘汰第 %d 轮第 %d 局，成绩统计：\n", pView ? pView->GetMatchTurnCount() : 0,
                       pView ? pView->GetMatchGameCount() : 0);
        } else {
            _snwprintf(szText, 127, L"\n第 %d 局，成绩统计：\n", m_pTable->GetGameNumber());
        }
        szText[127] = 0;
        InsertGeneralString(szText, 255, false);
        int nLongest = 0;
        for (WORD i = 0; i < GAME_PLAYER; i++) {
            // Widths are measured in bytes of the system's code page, where a Chinese character
            // usually takes two, to match its double width in the chat. The 1 taken off is the
            // terminator.
            int nBytes = WideCharToMultiByte(CP_ACP, 0, m_szPlayerNames[i], -1, nullptr, 0, nullptr, nullptr) - 1;
            if (nBytes > nLongest) nLongest = nBytes;
        }
        for (WORD i = 0; i < GAME_PLAYER; i++) {
            if (m_szPlayerNames[i][0] == 0) continue;
            InsertGeneralString(m_szPlayerNames[i], 0xFF0000, false);
            int nBytes = WideCharToMultiByte(CP_ACP, 0, m_szPlayerNames[i], -1, nullptr, 0, nullptr, nullptr) - 1;
            CString strSpaces;
            // Pads each name to the longest plus five: names of 4 and 8 bytes get 9 and 5 spaces,
            // so both scores begin after 13.
            for (int k = nBytes; k < nLongest + 5; k++) strSpaces += L" ";
            InsertGeneralString(strSpaces, 0xFFFFFF, false);
            _snwprintf(szText, 127, L"%I64d", End.llGameScore[i]);
            InsertGeneralString(szText, End.llGameScore[i] < 0 ? 255 : 0, true);
        }
        InsertGeneralString(L"", 255, true);
    } else {
        m_pTable->SetDrawnGame(true);
    }

    // 5. The result's sound.
    LONGLONG llOwn = wMe < GAME_PLAYER ? End.llGameScore[wMe] : 0;
    PlayWaveSound(llOwn > 0 ? L"GAME_WIN" : (llOwn < 0 ? L"GAME_LOST" : L"GAME_END"));

    // 6. Trusteeship off, the clock and the boxes away.
    if (m_cbTrustee) {
        m_cbTrustee = 0;
        m_wTimeOutCount = 0;
        m_pTable->SetTrusteeImage(false);
        SendUserTrusteeship(false);
    }
    SetClockMark(INVALID_CHAIR);
    m_pTable->EnableButton(IDC_TILE_TRUSTEE, false);
    m_pTable->CheckButton(CHECK_AUTO_WIN).Show(false);
    m_pTable->CheckButton(CHECK_SELF_DRAW).Show(false);
    m_pTable->ShowListenTip(nullptr);
    m_pTable->Repaint(nullptr);

    // 7. The next game draws from the next wall once this one is used up.
    if (m_wDrawWallUser < GAME_PLAYER &&
        m_cbTakenCount[m_wDrawWallUser][0] + m_cbTakenCount[m_wDrawWallUser][1] >= WALL_TILES)
        m_wDrawWallUser = (WORD)((m_wDrawWallUser + 1) % GAME_PLAYER);

    // 8. The step is done at once; the panel follows after 3 s.
    pItem->m_dwStarted = 1;
    return StepDone(0, 0);
}
