// CGameClientDlg: the local player's requests (discard, claims, listen,
// flowers, start) and the turn clock with its time-outs and trusteeship.
#include "games/tileclient/GameClientDlg.h"
#include "components/courier/Courier.h"

#define ASSERT_CHECK(x) AssertCode((x), L".\\GameClientActions", __LINE__)

// ---- Discard

bool CGameClientDlg::KeepsWaiting(BYTE cbTile) {
    WORD wMe = GetMeChairID();
    if (wMe >= GAME_PLAYER) return false;
    BYTE cbCounts[MAX_INDEX];
    // The trial removal works on a copy, so the real hand is unchanged whatever the answer.
    memcpy(cbCounts, m_cbHandCounts, sizeof(cbCounts));
    // A tile that is not in the hand cannot be discarded and counts as not keeping the wait.
    if (!CGameLogic::TakeTile(cbCounts, cbTile)) return false;
    // Tries each tile index as the winning tile for the reduced hand. One win is enough, and the
    // fans found are discarded.
    for (BYTE i = 0; i < MAX_INDEX; i++) {
        CFanMask Fans;
        if (m_GameLogic.TestWin(cbCounts, m_Melds[wMe], m_cbMeldCount[wMe], CGameLogic::IndexToTile(i), Fans) != 0)
            return true;
    }
    return false;
}

// Single entry for the player's discards, whether from the hand control or from the clock. Returns
// true once a request has been sent or scheduled; a refusal leaves the clock running and the
// operation list in place, so the player can choose again.
bool CGameClientDlg::OwnDiscard(BYTE cbTile) {
    if (IsLookonMode() || GetGameStatus() != GS_PLAYING || GetMeChairID() >= GAME_PLAYER ||
        m_wCurrentUser != GetMeChairID())
        return false;
    if (m_GameLogic.IsWildTile(cbTile)) {
        InsertSystemString(L"禁止出财神牌！");
        return false;
    }
    // After a declared listen, or while choosing one, the hand must still be waiting without this
    // tile.
    if ((m_cbListened || m_cbListenChoosing) && !KeepsWaiting(cbTile)) {
        InsertSystemString(L"出此牌不符合游戏规则！");
        return false;
    }
    KillGameTimer(IDI_OPERATE_CARD);
    if (m_cbListenChoosing) m_pTable->ShowListenTip(nullptr);
    m_pTable->HideOperateList();
    // A listen takes two messages: the declaration goes out now, with the automatic-win setting,
    // and the discard follows one second later from OnTimer. The tile is kept in
    // m_cbPendingDiscard until then.
    if (m_cbListenChoosing) {
        tagListenRequest Listen = {(BYTE)m_dwAutoWin};
        SendData(SUB_C_LISTEN_CARD, &Listen, sizeof(Listen));
        m_cbPendingDiscard = cbTile;
        SetTimer(IDI_LISTEN_DISCARD, 1000, nullptr);
        return true;
    }
    tagOutCardRequest Out = {cbTile};
    SendData(SUB_C_OUT_CARD, &Out, sizeof(Out));
    // The discard enters the local action queue right after the request, without waiting for an
    // answer.
    QueueDiscard(GetMeChairID(), cbTile);
    return true;
}

LRESULT CGameClientDlg::OnOutCard(WPARAM wParam, LPARAM) {
    OwnDiscard((BYTE)wParam);
    return 0;
}

// ---- Claims

void CGameClientDlg::SendOperate(BYTE cbCode, BYTE cbTile) {
    tagOperateRequest Request = MakeOperateRequest(cbCode, cbTile);
    SendData(SUB_C_OPERATE_CARD, &Request, sizeof(Request));
}

// Stops the clock before sending, so a later tick cannot answer the same offer again. The tile is
// sent as 0.
void CGameClientDlg::SendWin() {
    KillGameTimer(IDI_OPERATE_CARD);
    m_pTable->SetTips(false, false);
    m_pTable->HideOperateList();
    SendOperate(ACT_WIN, 0);
}

// Forgets the offered action locally before sending code 0. The clock also uses this to decline
// for the player.
void CGameClientDlg::SendPass() {
    m_cbActionMask = 0;
    m_cbActionTile = 0;
    memset(&m_KongChoice, 0, sizeof(m_KongChoice));
    m_cbListenCancelled = 0;
    KillGameTimer(IDI_OPERATE_CARD);
    m_pTable->HideOperateList();
    SendOperate(0, 0);
}

LRESULT CGameClientDlg::OnOperate(WPARAM wParam, LPARAM lParam) {
    BYTE cbCode = (BYTE)wParam, cbTile = (BYTE)lParam;
    if (cbCode == 0) {
        m_cbActionMask = 0;
        m_cbActionTile = 0;
        memset(&m_KongChoice, 0, sizeof(m_KongChoice));
        m_cbListenCancelled = 0;
        // Passing on the own turn sends nothing and leaves the clock running, because the player
        // still has to discard. Only a pass on another player's tile needs an answer.
        if (m_wCurrentUser == GetMeChairID()) {
            m_pTable->HideOperateList();
            return 0;
        }
    }
    KillGameTimer(IDI_OPERATE_CARD);
    m_pTable->SetTips(false, false);
    m_pTable->HideOperateList();
    SendOperate(cbCode, cbTile);
    return 0;
}

// Shows in the hand which tiles an operation would use, or which waits a listen discard would
// leave. wParam is the tile, lParam the operation code.
LRESULT CGameClientDlg::OnMark(WPARAM wParam, LPARAM lParam) {
    if (GetGameStatus() != GS_PLAYING || IsLookonMode()) return 0;
    BYTE cbTile = (BYTE)wParam, cbCode = (BYTE)lParam;
    CCardControl& Hand = m_pTable->HandControl(2);
    // While a listen is being chosen, the tile picks an entry of m_ListenChoices. Tile 0 removes
    // the tip, and a tile not in the list leaves the present tip alone.
    if (m_cbListenChoosing) {
        if (cbTile == 0) {
            m_pTable->ShowListenTip(nullptr);
        } else {
            for (int i = 0; i < m_ListenChoices.GetCount(); i++)
                if (m_ListenChoices[i].cbDiscardTile == cbTile) {
                    m_pTable->ShowListenTip(&m_ListenChoices[i]);
                    break;
                }
        }
        return 0;
    }
    if (cbCode != 0) {
        // Greys the whole hand and lowers it first, so marks from the previous operation do not
        // remain; the tiles in use are then brought back and raised.
        Hand.SetGreyed(nullptr, 0, true);
        Hand.SetRaised(nullptr, 0, false);
        BYTE cbUsed[4] = {};
        BYTE n = 0;
        if (cbCode & ACT_KONG) {
            BYTE cbIndex = CGameLogic::IsTileValid(cbTile) ? CGameLogic::TileToIndex(cbTile) : MAX_INDEX;
            BYTE cbHeld = cbIndex < MAX_INDEX ? m_cbHandCounts[cbIndex] : 0;
            // Marks the copies actually held: three for a kong on a claimed tile, one when a
            // fourth tile joins a pung. An invalid tile has a held count of 0 and marks nothing.
            for (; n < cbHeld && n < 4; n++) cbUsed[n] = cbTile;
        } else if (cbCode == ACT_CHOW_LOW) {
            // Each chow case lists only the two tiles from the hand, not the claimed one. For a
            // claimed 5, low needs 6 and 7, middle needs 4 and 6, and high needs 3 and 4.
            cbUsed[n++] = (BYTE)(cbTile + 1);
            cbUsed[n++] = (BYTE)(cbTile + 2);
        } else if (cbCode == ACT_CHOW_MID) {
            cbUsed[n++] = (BYTE)(cbTile - 1);
            cbUsed[n++] = (BYTE)(cbTile + 1);
        } else if (cbCode == ACT_CHOW_HIGH) {
            cbUsed[n++] = (BYTE)(cbTile - 2);
            cbUsed[n++] = (BYTE)(cbTile - 1);
        } else if (cbCode & ACT_PUNG) {
            cbUsed[n++] = cbTile;
            cbUsed[n++] = cbTile;
        }
        Hand.SetGreyed(cbUsed, n, false);
        Hand.SetRaised(cbUsed, n, true);
    } else if (cbTile == 0xFF) {
        // Tile 0xFF with code 0 restores the normal hand.
        Hand.SetGreyed(nullptr, 0, false);
        Hand.SetRaised(nullptr, 0, false);
    }
    CRect rc = Hand.GetControlRect();
    m_pTable->Repaint(&rc);
    return 0;
}

// ---- Listen

BYTE CGameClientDlg::RemainCount(BYTE cbTile) {
    // Zero is also the answer for spectators and invalid tiles, so it does not always mean that
    // all copies were seen.
    if (IsLookonMode() || cbTile == 0 || !CGameLogic::IsTileValid(cbTile)) return 0;
    BYTE cbIndex = CGameLogic::TileToIndex(cbTile);
    // Four copies of a tile exist; every one visible to the player is subtracted. Two in the hand
    // and one among the discards leave 4 - 3 = 1. The early returns at four skip the remaining
    // lists.
    int nSeen = cbIndex < MAX_INDEX ? m_cbHandCounts[cbIndex] : 0;
    if (nSeen >= 4) return 0;
    for (WORD i = 0; i < GAME_PLAYER; i++)
        for (BYTE m = 0; m < m_cbMeldCount[i] && m < 4; m++) {
            BYTE cbTiles[4] = {};
            BYTE n = CGameLogic::MeldTiles(m_Melds[i][m].MeldKind, m_Melds[i][m].CentreTile, cbTiles);
            for (BYTE k = 0; k < n; k++)
                if (cbTiles[k] == cbTile) nSeen++;
        }
    if (nSeen >= 4) return 0;
    for (WORD i = 0; i < GAME_PLAYER; i++)
        for (BYTE k = 0; k < m_cbDiscardCount[i] && k < MAX_DISCARD; k++)
            if (m_cbDiscards[i][k] == cbTile) nSeen++;
    // The last discard is kept apart from the discard lists and has to be added separately.
    if (m_wLastDiscardUser != INVALID_CHAIR && m_cbLastDiscardTile == cbTile) nSeen++;
    ASSERT_CHECK(nSeen <= 4);
    // The test prevents wrap-around: five seen copies would otherwise become 255 as a BYTE.
    return nSeen >= 4 ? 0 : (BYTE)(4 - nSeen);
}

// Tries each held tile as the discard and records the tiles that would then win. The list is
// emptied first, so someone without a seat ends up with no choices.
void CGameClientDlg::RebuildListenChoices() {
    m_ListenChoices.RemoveAll();
    WORD wMe = GetMeChairID();
    if (wMe >= GAME_PLAYER) return;
    for (BYTE i = 0; i < MAX_HAND_INDEX; i++) {
        if (m_cbHandCounts[i] == 0) continue;
        BYTE cbCounts[MAX_INDEX];
        memcpy(cbCounts, m_cbHandCounts, sizeof(cbCounts));
        cbCounts[i]--;
        tagListenChoice Choice = {};
        Choice.cbDiscardTile = CGameLogic::IndexToTile(i);
        // Stops when the entry is full, which keeps the writes below inside the wait arrays.
        for (BYTE j = 0; j < MAX_HAND_INDEX && Choice.cbWaitCount < MAX_LISTEN_WAIT; j++) {
            CFanMask Fans;
            BYTE cbTile = CGameLogic::IndexToTile(j);
            if (m_GameLogic.TestWin(cbCounts, m_Melds[wMe], m_cbMeldCount[wMe], cbTile, Fans) == 0) continue;
            Choice.cbWaitTiles[Choice.cbWaitCount] = cbTile;
            // RemainCount reads the real hand, which still contains the trial discard. That copy
            // is rightly counted as seen. A wait with no copies left stays in the list with a
            // count of 0.
            Choice.cbRemainCount[Choice.cbWaitCount] = RemainCount(cbTile);
            Choice.cbWaitCount++;
        }
        // Only discards that leave at least one wait become choices; OnListen ungreys exactly
        // these tiles.
        if (Choice.cbWaitCount > 0) m_ListenChoices.Add(Choice);
    }
}

LRESULT CGameClientDlg::OnListen(WPARAM, LPARAM) {
    // From here on OnMark shows waits and OwnDiscard sends the listen declaration before the tile.
    m_cbListenChoosing = 1;
    m_pTable->HideOperateList();
    RebuildListenChoices();
    CCardControl& Hand = m_pTable->HandControl(2);
    Hand.SetGreyed(nullptr, 0, true);
    BYTE cbDiscards[MAX_HAND_INDEX] = {};
    int n = 0;
    for (int i = 0; i < m_ListenChoices.GetCount() && n < MAX_HAND_INDEX; i++) cbDiscards[n++] = m_ListenChoices[i].cbDiscardTile;
    Hand.SetGreyed(cbDiscards, n, false);
    // The clock restarts only on the first entry. Cancelling and choosing again therefore gives no
    // extra time.
    if (!m_cbListenCancelled) {
        ASSERT_CHECK(GetTimeChairID() == GetMeChairID());
        StartTurnClock(GetMeChairID());
    }
    CRect rc = Hand.GetControlRect();
    m_pTable->Repaint(&rc);
    return 0;
}

LRESULT CGameClientDlg::OnListenCancel(WPARAM, LPARAM) {
    // Needs a pending action, because the operation list is rebuilt from it below.
    if (GetGameStatus() != GS_PLAYING || IsLookonMode() || !m_cbListenChoosing || m_cbActionMask == 0) return 0;
    // Remembered for OnListen, and reset when the player passes.
    m_cbListenCancelled = 1;
    m_cbListenChoosing = 0;
    m_ListenChoices.RemoveAll();
    m_pTable->ShowListenTip(nullptr);
    CCardControl& Hand = m_pTable->HandControl(2);
    Hand.SetGreyed(nullptr, 0, false);
    Hand.SetRaised(nullptr, 0, false);
    m_pTable->ShowOperateList(m_cbActionTile, m_cbActionMask, m_KongChoice);
    m_pTable->Repaint(nullptr);
    return 0;
}

LRESULT CGameClientDlg::OnListenTip(WPARAM wParam, LPARAM) {
    // A negative index means that no listen choice is selected.
    if (GetGameStatus() != GS_PLAYING || IsLookonMode() || m_nSelectedListen < 0) return 0;
    if (wParam == 1) {
        ASSERT_CHECK(m_nSelectedListen < m_ListenChoices.GetCount());
        if (m_nSelectedListen < m_ListenChoices.GetCount()) m_pTable->ShowListenTip(&m_ListenChoices[m_nSelectedListen]);
    } else {
        m_pTable->ShowListenTip(nullptr);
    }
    return 0;
}

void CGameClientDlg::SetCheckButton(int nControlID, bool bChecked) {
    CCustomCheckButton& Box = m_pTable->CheckButton(nControlID);
    if (Box.GetCheck() == bChecked) return;
    // A change of state comes back as WM_USER+108.
    Box.SetCheck(bChecked);
}

// Keeps m_dwAutoWin in step with the two boxes: 0 is off, 1 wins on any tile, 2 wins only on the
// own turn. OnTimerMessage applies the value once the player is listening.
LRESULT CGameClientDlg::OnAutoWin(WPARAM wParam, LPARAM lParam) {
    bool bChecked = lParam != 0;
    if (wParam == CHECK_AUTO_WIN) {
        if (bChecked) {
            m_dwAutoWin = 1;
            m_pTable->CheckButton(CHECK_SELF_DRAW).Show(true);
            // Trusteeship cannot be switched from its button while the automatic win is on.
            m_pTable->EnableButton(IDC_TILE_TRUSTEE, false);
        } else {
            m_dwAutoWin = 0;
            m_pTable->EnableButton(IDC_TILE_TRUSTEE, true);
            // Unchecking the second box can enter this handler again before the call returns. By
            // then m_dwAutoWin is 0, and the inner call changes nothing but the painting.
            SetCheckButton(CHECK_SELF_DRAW, false);
            m_pTable->CheckButton(CHECK_SELF_DRAW).Show(false);
        }
    } else if (wParam == CHECK_SELF_DRAW) {
        if (bChecked && m_dwAutoWin == 1) m_dwAutoWin = 2;
    }
    m_pTable->Repaint(nullptr);
    return 0;
}

// ---- Flowers

void CGameClientDlg::ReplaceFlower() {
    KillTimer(IDI_REPLACE_FLOWER);
    // Each client lays out only its own flowers.
    if (GetMeChairID() != m_wFlowerUser) return;
    BYTE cbIndex = MAX_INDEX;
    // Flowers occupy the indices from MAX_HAND_INDEX upwards; the lowest one held goes first. Only
    // one is laid out per call.
    for (BYTE i = MAX_HAND_INDEX; i < MAX_INDEX; i++)
        if (m_cbHandCounts[i] > 0) {
            cbIndex = i;
            break;
        }
    if (cbIndex == MAX_INDEX) {
        // Nothing to lay out: the flower item ends here instead of blocking the queue.
        m_wFlowerUser = INVALID_CHAIR;
        if (m_ActionQueue.GetCount() > 0 && m_ActionQueue[0]->m_dwKind == ACTION_FLOWER) {
            PopHead();
            PumpQueue();
        }
        return;
    }
    BYTE cbFlower = CGameLogic::IndexToTile(cbIndex);
    if (!CGameLogic::TakeTile(m_cbHandCounts, cbFlower)) {
        ASSERT_CHECK(FALSE);
        return;
    }
    tagReplaceRequest Request = {cbFlower};
    SendData(SUB_C_REPLACE_CARD, &Request, sizeof(Request));
    // The start point is read before the hand is refreshed without the flower.
    CPoint ptFrom = HandPoint(2);
    RefreshLocalHand(0);
    PlayActionVoice(GetMeChairID(), ACT_FLOWER, 0, false);
    m_pTable->SetActionHint(2, ACT_FLOWER, -1);
    // The kind is tested before the cast. The queued item learns here which flower was laid out,
    // since it was picked only now.
    if (m_ActionQueue.GetCount() > 0 && m_ActionQueue[0]->m_dwKind == ACTION_FLOWER)
        static_cast<CActionFlower*>(m_ActionQueue[0])->m_cbTile = cbFlower;
    tagTileMove Move = {};
    Move.ptFrom = ptFrom;
    Move.ptTo = m_pTable->DiscardControl(2).GetNextDiscardPoint();
    Move.wViewChair = 2;
    Move.cbTile = cbFlower;
    Move.cbCount = 1;
    m_pTable->StartMove(Move);
}

// ---- Timers

void CGameClientDlg::OnTimer(UINT_PTR nIDEvent) {
    switch (nIDEvent) {
    case IDI_SHOW_SCORE:
        // Windows timers repeat, so each of these one-shot timers is killed when it fires.
        KillTimer(IDI_SHOW_SCORE);
        // An empty first name means there is no result to show.
        if (m_ScoreInfo.szUserName[0][0] != 0) m_pTable->ShowScore(&m_ScoreInfo, &m_ScoreFans);
        return;
    case IDI_LISTEN_DISCARD: {
        KillTimer(IDI_LISTEN_DISCARD);
        // Second half of the listen begun in OwnDiscard: the declaration has gone out, and the
        // tile follows.
        tagOutCardRequest Out = {m_cbPendingDiscard};
        SendData(SUB_C_OUT_CARD, &Out, sizeof(Out));
        QueueDiscard(GetMeChairID(), m_cbPendingDiscard);
        return;
    }
    case IDI_REPLACE_FLOWER:
        ReplaceFlower();
        return;
    }
    CGameFrameDlg::OnTimer(nIDEvent);
}

void CGameClientDlg::SwitchTrustee() {
    // Both the button and the clock come through here, so after either switch the player starts
    // again with no time-outs counted.
    m_wTimeOutCount = 0;
    m_cbTrustee = m_cbTrustee ? 0 : 1;
    m_pTable->SetTrusteeImage(m_cbTrustee != 0);
    SendUserTrusteeship(m_cbTrustee != 0);
}

LRESULT CGameClientDlg::OnTrustee(WPARAM, LPARAM) {
    SwitchTrustee();
    return 0;
}

// Handles the ticks of the start clock and the turn clock, with nElapse as the time left. The
// order of the steps matters: an automatic win comes before the time-out rules, and those before
// the choice of a discard.
bool CGameClientDlg::OnTimerMessage(WORD wChairID, UINT nElapse, UINT nTimerID) {
    bool bLookon = IsLookonMode();
    WORD wMe = GetMeChairID();
    if (nTimerID == IDI_START_GAME) {
        // Before zero only a trusteeship acts, and it starts the next game on its first tick.
        // Others hear a warning during the last five ticks.
        if (bLookon || (nElapse > 0 && !m_cbTrustee)) {
            if (nElapse <= 5) PlayWaveSound(L"GAME_WARN");
            return true;
        }
        if (m_cbTrustee)
            StartRequest();
        else
            AfxGetMainWnd() != nullptr ? (void)AfxGetMainWnd()->PostMessage(WM_CLOSE) : (void)PostMessage(WM_CLOSE);
        return true;
    }
    if (nTimerID != IDI_OPERATE_CARD) return true;

    // 1. The automatic win after a listen.
    bool bAutoWin = !bLookon && m_cbListened && m_dwAutoWin != 0;
    if (bAutoWin && (m_cbActionMask & ACT_WIN)) {
        // With setting 2 and a win offered on another player's tile, the offer is passed up. With
        // 1 it is taken.
        if (m_wCurrentUser == wMe || m_dwAutoWin == 1) {
            SendWin();
        } else {
            SendPass();
        }
        return true;
    }
    // 2. Only a time-out, a tick in trusteeship or a listen with the option acts.
    bool bAct = nElapse == 0 || (m_cbTrustee && nElapse <= TIME_OPERATE_CARD) || bAutoWin;
    if (!bAct) {
        // The warning is for the own clock only, not for an opponent's.
        if (nElapse <= 3 && wChairID == wMe && !bLookon) PlayWaveSound(L"GAME_WARN");
        return true;
    }
    // 3. Acting on the own clock only.
    if (wChairID != wMe || bLookon) return true;
    // Reached without trusteeship or automatic win only at time 0. The first time-out warns; the
    // second switches trusteeship on and resets the count. Either way the steps below still act
    // for this turn.
    if (!m_cbTrustee && !bAutoWin) {
        m_wTimeOutCount++;
        if (m_wTimeOutCount >= 2) {
            SwitchTrustee();
        } else {
            wchar_t szText[128];
            _snwprintf(szText, 127, L"您已经超时%d次, 超时2次系统将为您托管！", (int)m_wTimeOutCount);
            szText[127] = 0;
            InsertSystemString(szText);
        }
    }
    // 4. What the clock does for the player.
    if (m_wCurrentUser != wMe) {
        // On another player's turn the clock can only be waiting for a claim. It takes a win and
        // declines everything else.
        if (m_cbActionMask & ACT_WIN)
            SendWin();
        else
            SendPass();
        return true;
    }
    if (m_cbActionMask & ACT_WIN) {
        SendWin();
        return true;
    }
    // Prefers the hand's current tile; if it is absent, wild or would break the wait, the loop
    // below looks for another.
    BYTE cbTile = m_pTable->HandControl(2).GetCurrentTile();
    bool bRule = m_cbListened || m_cbListenChoosing;
    if (cbTile == 0 || m_GameLogic.IsWildTile(cbTile) || (bRule && !KeepsWaiting(cbTile))) {
        cbTile = 0;
        // Searches from the highest index down and takes the first tile that OwnDiscard would
        // accept.
        for (int i = MAX_INDEX - 1; i >= 0; i--) {
            if (m_cbHandCounts[i] == 0) continue;
            BYTE cbCandidate = CGameLogic::IndexToTile((BYTE)i);
            if (m_GameLogic.IsWildTile(cbCandidate)) continue;
            if (bRule && !KeepsWaiting(cbCandidate)) continue;
            cbTile = cbCandidate;
            break;
        }
    }
    if (cbTile != 0) OwnDiscard(cbTile);
    return true;
}

// ---- Start and continue

void CGameClientDlg::StartRequest() {
    // At a match table the player does not start games, so a call there is a programming error and
    // does nothing.
    if (IsMatchTable()) {
        ASSERT_CHECK(FALSE);
        return;
    }
    KillGameTimer(IDI_START_GAME);
    // The old game's queue is run out before its state is cleared, and the ready message goes
    // last, so the table is reset before the next game can begin.
    FastForward();
    NewGameReset();
    m_pTable->ShowButton(IDC_TILE_START, false);
    SendUserReady(nullptr, 0);
}

LRESULT CGameClientDlg::OnStart(WPARAM, LPARAM) {
    StartRequest();
    return 0;
}

LRESULT CGameClientDlg::OnContinue(WPARAM, LPARAM) {
    m_pTable->ShowScore(nullptr, nullptr);
    // Only seated players at ordinary tables get the start button and a start clock. If that clock
    // runs out without trusteeship, OnTimerMessage closes the program.
    if (!IsLookonMode() && !IsMatchTable()) {
        m_pTable->ShowButton(IDC_TILE_START, true);
        m_pTable->FocusButton(IDC_TILE_START);
        SetClockMark(GetMeChairID());
        SetGameTimer(GetMeChairID(), IDI_START_GAME, TIME_START_GAME);
    }
    m_pTable->ShowButton(IDC_TILE_TRUSTEE, true);
    return 0;
}
