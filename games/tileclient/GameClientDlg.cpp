// CGameClientDlg: construction, the frame's operations, the server messages
// and scenes, the phrase relay.
#include "games/tileclient/GameClientDlg.h"
#include "components/courier/Courier.h"
#include "games/tileclient/CardControl.h"

// Turns decoded server messages and scenes into table state, screen controls and queued animation
// items. The start of a hand and the moves in it, a listen excepted, become items obtained from
// ActiveItem and shown in queue order, while a scene writes the state and the controls directly.
// The fields hold data by table chair and the controls behind m_pTable are picked by view chair,
// so ViewChair stands between the two; view 2 is the local hand. A new hand must reset the table
// before the values of the start message are stored. A chosen phrase goes out as chat text, as
// local sound and as an index to the server.
#define ASSERT_CHECK(x) AssertCode((x), L".\\GameClientDlg", __LINE__)

// {E5C15DD1-2348-4CA2-833A-F2B7C4F148D1}: the phrase voice of TableCore.
static const DWORD kPhraseVoiceVersion = 0x01010100;

BEGIN_MESSAGE_MAP(CGameClientDlg, CGameFrameDlg)
    ON_MESSAGE(WM_TILE_START, OnStart)
    ON_MESSAGE(WM_TILE_OUT_CARD, OnOutCard)
    ON_MESSAGE(WM_TILE_TRUSTEE, OnTrustee)
    ON_MESSAGE(WM_TILE_MOVE_END, OnMoveEnd)
    ON_MESSAGE(WM_TILE_CONTINUE, OnContinue)
    ON_MESSAGE(WM_TILE_MARK, OnMark)
    ON_MESSAGE(WM_TILE_LISTEN, OnListen)
    ON_MESSAGE(WM_TILE_OPERATE, OnOperate)
    ON_MESSAGE(WM_TILE_AUTO_WIN, OnAutoWin)
    ON_MESSAGE(WM_TILE_LISTEN_CANCEL, OnListenCancel)
    ON_MESSAGE(WM_TILE_LISTEN_TIP, OnListenTip)
    ON_MESSAGE(WM_TILE_PHRASE, OnPhrase)
    ON_MESSAGE(WM_TILE_IGNORED, OnIgnored)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CGameClientDlg::CGameClientDlg(CGameFrameView* pView, ITableView* pTable)
    : CGameFrameDlg(pView, true),
      m_pTable(pTable),
      m_PhraseVoiceModule(L"TableCore.dll", L"CreatePhraseVoice", &IID_IPhraseVoice, kPhraseVoiceVersion) {
    // ResetTable does not touch the members set here before it is called, because they outlast a
    // single hand; without a value here they would start undefined.
    memset(&m_PhraseParam, 0, sizeof(m_PhraseParam));
    m_szProgramPath[0] = 0;
    m_dwAutoWin = 0;
    m_cbTrustee = 0;
    m_wBankerUser = INVALID_CHAIR;
    m_lCellScore = 0;
    memset(m_szPlayerNames, 0, sizeof(m_szPlayerNames));
    ResetTable();
}

// The dialog owns the items in both lists. An item must sit in just one of them at a time, since
// one found in both would be deleted twice.
CGameClientDlg::~CGameClientDlg() {
    for (int i = 0; i < m_ActionQueue.GetCount(); i++) delete m_ActionQueue[i];
    for (int i = 0; i < m_FreeItems.GetCount(); i++) delete m_FreeItems[i];
    m_ActionQueue.RemoveAll();
    m_FreeItems.RemoveAll();
    delete m_pTable;
    m_pTable = nullptr;
}

// ---- Table state

void CGameClientDlg::ResetTable() {
    // Touches data members only, never the controls, so the constructor can call it too. Chairs go
    // to INVALID_CHAIR rather than 0, because 0 is a real seat; the two wall chairs do start at 0
    // and are set by the start message or the scene.
    m_cbPendingDiscard = 0;
    m_wFlowerUser = INVALID_CHAIR;
    memset(&m_ScoreInfo, 0, sizeof(m_ScoreInfo));
    m_ScoreFans.Clear();
    m_wCurrentUser = INVALID_CHAIR;
    m_cbActionMask = 0;
    m_cbActionTile = 0;
    m_wTimeOutCount = 0;
    m_ListenChoices.RemoveAll();
    m_nSelectedListen = -1;
    memset(&m_KongChoice, 0, sizeof(m_KongChoice));
    m_cbListenCancelled = 0;
    m_cbListened = 0;
    m_cbListenChoosing = 0;
    m_wDrawWallUser = 0;
    m_wReplaceWallUser = 0;
    memset(m_cbTakenCount, 0, sizeof(m_cbTakenCount));
    m_cbLeftCount = 0;
    memset(m_cbHandCounts, 0, sizeof(m_cbHandCounts));
    memset(m_cbMeldCount, 0, sizeof(m_cbMeldCount));
    memset(m_Melds, 0, sizeof(m_Melds));
    m_wLastDiscardUser = INVALID_CHAIR;
    m_cbLastDiscardTile = 0;
    memset(m_cbDiscardCount, 0, sizeof(m_cbDiscardCount));
    memset(m_cbDiscards, 0, sizeof(m_cbDiscards));
}

// Clears the data through ResetTable and then the controls. With no table the data part is still
// done.
void CGameClientDlg::NewGameReset() {
    // Banker, trusteeship and the names stay.
    WORD wBanker = m_wBankerUser;
    BYTE cbTrustee = m_cbTrustee;
    // ResetTable clears this flag, so it is saved here and put back afterwards. A caller that
    // wants it cleared must do so after this call, as OnSubGameStart does.
    BYTE cbListened = m_cbListened;
    ResetTable();
    m_cbListened = cbListened;
    m_wBankerUser = wBanker;
    m_cbTrustee = cbTrustee;
    if (m_pTable == nullptr) return;
    ITableView& t = *m_pTable;
    t.ShowButton(IDC_TILE_START, false);
    t.HideOperateList();
    t.ShowScore(nullptr, nullptr);
    t.SetListenMark(0xFFFF, false);
    t.SetDrawnGame(false);
    t.SetTips(false, false);
    t.SetBankerUser(INVALID_CHAIR);
    t.SetActionHint(-1, 0, -1);
    t.SetLastDiscard(INVALID_CHAIR, 0);
    t.SetClockChair(INVALID_CHAIR);
    t.IndicatorControl().SetHandTiles(nullptr, 0, 0);
    t.WildControl().SetHandTiles(nullptr, 0, 0);
    bool bLookon = IsLookonMode();
    // Here the index is a view chair, not a table chair. Hand 2 takes clicks only from a player,
    // and a watcher sees its faces only when watching is allowed; the other three hands are always
    // face down.
    for (WORD i = 0; i < GAME_PLAYER; i++) {
        CCardControl& Hand = t.HandControl(i);
        Hand.SetTableMode(false);
        Hand.ClearMelds();
        Hand.SetHandTiles(nullptr, 0, 0);
        if (i == 2) {
            Hand.SetShowFaces(IsAllowLookon() || !bLookon);
            Hand.SetResponsive(!bLookon);
        } else {
            Hand.SetShowFaces(false);
            Hand.SetResponsive(false);
        }
        t.DiscardControl(i).SetDiscards(nullptr, 0);
        t.WallControl(i).ResetWall();
    }
    t.Repaint(nullptr);
}

// Keeps its own copies, so the names do not change when the user data does. A chair without user
// data gets an empty name.
void CGameClientDlg::CopyPlayerNames() {
    for (WORD i = 0; i < GAME_PLAYER; i++) {
        const tagUserData* pUser = GetUserData(i);
        ASSERT_CHECK(pUser != nullptr);
        m_szPlayerNames[i][0] = 0;
        if (pUser != nullptr) {
            // wcsncpy writes no terminator when the source fills the limit, so the last place is
            // set by hand: a name of 40 characters is cut to 31 plus the zero.
            wcsncpy(m_szPlayerNames[i], pUser->szNickName, 31);
            m_szPlayerNames[i][31] = 0;
        }
    }
}

// Chairs in server messages and in the state arrays are table chairs. Convert them here before
// picking a hand, discard or wall control, or the tiles land at the wrong seat.
WORD CGameClientDlg::ViewChair(WORD wChairID) { return SwitchViewChairID(wChairID); }

bool CGameClientDlg::IsMatchTable() { return (GetGameGenre() & GAME_GENRE_MATCH_BIT) != 0; }

// A watcher has a chair ID as well, that of the seat being watched, so comparing chairs alone
// would give the watcher the turn.
bool CGameClientDlg::IsLocalTurn() { return !IsLookonMode() && m_wCurrentUser == GetMeChairID(); }

// INVALID_CHAIR is passed on unconverted, which keeps it recognisable as no chair.
void CGameClientDlg::SetClockMark(WORD wChairID) {
    if (m_pTable != nullptr) m_pTable->SetClockChair(wChairID == INVALID_CHAIR ? INVALID_CHAIR : ViewChair(wChairID));
}

// Takes a table chair: SetClockMark converts it for the display, while the frame's timer gets it
// as it is.
void CGameClientDlg::StartTurnClock(WORD wChairID) {
    SetClockMark(wChairID);
    SetGameTimer(wChairID, IDI_OPERATE_CARD, TIME_OPERATE_CARD);
}

// Gives the point on the table that stands for a hand. The local hand uses the slot of the current
// tile, the others a corner of their control, and MOVE_WILD_CHAIR the indicator. That special
// value is tested first because it is no index for HandControl.
CPoint CGameClientDlg::HandPoint(WORD wViewChair) {
    if (wViewChair == MOVE_WILD_CHAIR) return m_pTable->IndicatorControl().GetControlRect().TopLeft();
    CCardControl& Hand = m_pTable->HandControl(wViewChair);
    if (wViewChair == 2) return Hand.GetTileRect(HAND_CURRENT).TopLeft();
    CRect rc = Hand.GetControlRect();
    switch (wViewChair) {
    case 0: return CPoint(rc.left, rc.top);
    case 1: return CPoint(rc.left, rc.top);
    default: return CPoint(rc.left, rc.bottom - 30);
    }
}

// Redraws the local hand from m_cbHandCounts, setting one tile apart when the hand is full. A meld
// counts as three tiles, a kong too. With MAX_COUNT at 14 and one meld, 11 tiles are full and show
// as 10 plus 1, while 10 tiles show in one row.
void CGameClientDlg::RefreshLocalHand(BYTE cbCurrentTile) {
    BYTE cbTiles[MAX_COUNT] = {};
    BYTE n = m_GameLogic.CountsToTiles(m_cbHandCounts, cbTiles);
    WORD wMe = GetMeChairID();
    BYTE cbMelds = wMe < GAME_PLAYER ? m_cbMeldCount[wMe] : 0;
    CCardControl& Hand = m_pTable->HandControl(2);
    if (n > 0 && n + 3 * cbMelds == MAX_COUNT) {
        BYTE cbLast = cbTiles[n - 1];
        // The tile to set apart is taken out of the sorted row, which leaves n - 1 tiles, and goes
        // back in the last place. When it is 0 or not in the hand, the last sorted tile is set
        // apart instead.
        if (cbCurrentTile != 0 && CGameLogic::RemoveTiles(cbTiles, n, &cbCurrentTile, 1)) cbLast = cbCurrentTile;
        cbTiles[n - 1] = cbLast;
        Hand.SetHandTiles(cbTiles, n - 1, cbLast);
    } else {
        Hand.SetHandTiles(cbTiles, n, 0);
    }
}

// Shows the wild tile beside its indicator, the tile that PreviousTile gives for it, and passes
// the wild tile to the rules and to the shared card drawing.
void CGameClientDlg::ShowWild(BYTE cbWildTile) {
    BYTE cbIndicator = CGameLogic::PreviousTile(cbWildTile);
    m_pTable->IndicatorControl().SetShowFaces(true);
    m_pTable->WildControl().SetShowFaces(true);
    m_pTable->IndicatorControl().SetHandTiles(&cbIndicator, 1, 0);
    m_pTable->WildControl().SetHandTiles(&cbWildTile, 1, 0);
    // An invalid tile has no usable index, so in that case the rules keep the wild index they had.
    if (CGameLogic::IsTileValid(cbWildTile)) m_GameLogic.SetWildIndex(CGameLogic::TileToIndex(cbWildTile));
    g_CardResource.m_cbWildTile = cbWildTile;
}

// ---- The frame's operations

void CGameClientDlg::ResetGameFrame() { ResetTable(); }

void CGameClientDlg::OnLookonChanged(bool, const void*, WORD) {
    m_pTable->HandControl(2).SetShowFaces(IsAllowLookon());
    m_pTable->Repaint(nullptr);
}

// Views 0, 1 and 3 map to button offsets 0, 1 and 2. The local view 2 has no button and yields 0,
// which callers must test before using the result.
UINT CGameClientDlg::PresentButton(WORD wViewChair) {
    switch (wViewChair) {
    case 0: return IDC_TILE_PRESENT_0;
    case 1: return IDC_TILE_PRESENT_0 + 1;
    case 3: return IDC_TILE_PRESENT_0 + 2;
    }
    return 0;
}

// Only shows and enables buttons for occupied seats; it never hides one. Hiding is done in
// OnEventUserLeave.
void CGameClientDlg::ShowPresentButtons(bool bEnable) {
    for (WORD i = 0; i < GAME_PLAYER; i++) {
        UINT uButton = PresentButton(ViewChair(i));
        if (i == GetMeChairID() || GetUserData(i) == nullptr || uButton == 0) continue;
        m_pTable->ShowButton(uButton, true);
        m_pTable->EnableButton(uButton, bEnable);
    }
}

void CGameClientDlg::OnEventUserEnter(tagUserData*, WORD wChairID, bool bLookonUser) {
    if (bLookonUser || wChairID >= GAME_PLAYER || wChairID == GetMeChairID()) return;
    UINT uButton = PresentButton(ViewChair(wChairID));
    if (uButton != 0) m_pTable->ShowButton(uButton, true);
}

void CGameClientDlg::OnEventUserLeave(tagUserData*, WORD wChairID, bool bLookonUser) {
    if (bLookonUser || wChairID >= GAME_PLAYER) return;
    // Set before the test for the own chair, so it covers any seated player who leaves.
    // OnSubGameStart clears it again.
    m_pTable->SetPlayerLeft(true);
    if (wChairID == GetMeChairID()) return;
    UINT uButton = PresentButton(ViewChair(wChairID));
    if (uButton != 0) m_pTable->ShowButton(uButton, false);
}

bool CGameClientDlg::OnGameMessage(WORD wSubCmdID, const void* pData, WORD wDataSize) {
    tagTileMessage Message;
    // The handlers read Message without checking sizes, so nothing may be dispatched before the
    // decoding has succeeded.
    if (!DecodeGameMessage(wSubCmdID, pData, wDataSize, Message)) return false;
    switch (wSubCmdID) {
    case SUB_S_GAME_START: return OnSubGameStart(Message.GameStart);
    case SUB_S_OUT_CARD: return OnSubOutCard(Message.OutCard);
    case SUB_S_SEND_CARD: return OnSubSendCard(Message.SendCard);
    case SUB_S_LISTEN_CARD: return OnSubListenCard(Message.ListenCard);
    case SUB_S_OPERATE_NOTIFY: return OnSubOperateNotify(Message.OperateNotify);
    case SUB_S_OPERATE_RESULT: return OnSubOperateResult(Message.OperateResult);
    case SUB_S_GAME_END: return OnSubGameEnd(Message.GameEnd);
    case SUB_S_PHRASE: return OnSubPhrase(Message.Phrase);
    case SUB_S_REPLACE_CARD: return OnSubReplaceCard(Message.ReplaceCard);
    }
    // An ID that decodes but has no case counts as handled; false is returned for a failed
    // decoding or by a handler that refuses the message.
    return true;
}

bool CGameClientDlg::OnGameSceneMessage(BYTE cbGameStatus, bool, const void* pData, WORD wDataSize) {
    tagTileScene Scene;
    if (!DecodeGameScene(cbGameStatus, pData, wDataSize, Scene)) return false;
    // Every status other than GS_FREE that decodes is read as a hand in play.
    if (cbGameStatus == GS_FREE) return OnSceneFree(Scene.Free);
    return OnScenePlay(Scene.Play);
}

// ---- Server messages

bool CGameClientDlg::OnSubGameStart(const tagGameStart& Body) {
    bool bLookon = IsLookonMode();
    m_pTable->HandControl(2).SetShowFaces(IsAllowLookon() || !bLookon);
    SetGameStatus(GS_PLAYING);
    if (bLookon) FastForward();
    CopyPlayerNames();
    KillGameTimer(IDI_START_GAME);
    // Must come before the fields are filled from Body, since it wipes the counts, walls and
    // current user.
    NewGameReset();
    m_cbListened = 0;
    m_cbListenChoosing = 0;
    m_wBankerUser = Body.wBankerUser;
    m_wCurrentUser = Body.wCurrentUser;
    m_cbActionMask = Body.cbUserAction;
    m_cbLeftCount = TILES_IN_WALL;
    WORD wMe = GetMeChairID();
    // The banker starts with one tile more than the others, and only that many entries of the card
    // data are counted.
    BYTE cbOwnCount = wMe == Body.wBankerUser ? MAX_COUNT : MAX_COUNT - 1;
    CGameLogic::TilesToCounts(Body.cbCardData, cbOwnCount, m_cbHandCounts);
    m_wDrawWallUser = Body.wDrawWallUser;
    m_wReplaceWallUser = Body.wReplaceWallUser;
    memcpy(m_cbTakenCount, Body.cbTakenCount, sizeof(m_cbTakenCount));
    // The walls start untouched on screen although m_cbTakenCount already holds the server's
    // counts; each deal item carries the wall and position its tiles come from.
    for (WORD i = 0; i < GAME_PLAYER; i++) {
        m_pTable->WallControl(i).ResetWall();
        m_pTable->WallControl(i).SetTakenCounts(0, 0);
    }
    m_pTable->ShowButton(IDC_TILE_TRUSTEE, true);
    m_pTable->EnableButton(IDC_TILE_TRUSTEE, !bLookon);
    m_pTable->SetRoundWind(Body.cbRoundWind);
    m_pTable->SetBankerUser(ViewChair(m_wBankerUser));
    m_pTable->SetPlayerLeft(false);
    PlayWaveSound(L"GAME_START");

    // The own tiles in the order they are dealt.
    BYTE cbSorted[MAX_COUNT] = {}, cbDealt[MAX_COUNT] = {};
    BYTE cbOwn = m_GameLogic.CountsToTiles(m_cbHandCounts, cbSorted);
    // Mixes the order in which the own tiles appear during the deal. It only affects the display,
    // as m_cbHandCounts already holds the hand.
    CGameLogic::ShuffleTiles(cbSorted, cbOwn, cbDealt);
    int nDealt = 0;

    CActionDice* pDice = static_cast<CActionDice*>(ActiveItem(ACTION_DICE));
    if (pDice != nullptr) {
        pDice->m_dwDice = Body.dwDice;
        m_ActionQueue.Add(pDice);
    }
    WORD wWall = m_wReplaceWallUser;
    // Positions count from 0, so a count of 12 starts the deal at position 11. An invalid wall
    // chair falls back to wall 0 for both the count and the wall.
    int nPosition = (int)m_cbTakenCount[wWall < GAME_PLAYER ? wWall : 0][1] - 1;
    if (wWall >= GAME_PLAYER) wWall = 0;
    // Queues one deal and moves on along the wall. The wall, the position and the number of own
    // tiles dealt are captured by reference and carry over, so the calls must be made in dealing
    // order.
    auto QueueDeal = [&](WORD wChair, BYTE cbCount) {
        CActionDeal* pDeal = static_cast<CActionDeal*>(ActiveItem(ACTION_DEAL));
        if (pDeal == nullptr) return;
        pDeal->m_wChairID = wChair;
        pDeal->m_cbCount = cbCount;
        // Only a player's own deals get tile faces here. The test against cbOwn keeps the reading
        // inside the hand.
        if (wChair == wMe && !bLookon) {
            for (BYTE k = 0; k < cbCount && nDealt < cbOwn; k++) pDeal->m_cbTiles[k] = cbDealt[nDealt++];
        }
        pDeal->m_wWallChair = wWall;
        pDeal->m_wWallPosition = (WORD)(nPosition < 0 ? 0 : nPosition);
        m_ActionQueue.Add(pDeal);
        // Four tiles may cross into the next wall. Position 11 becomes 7 on the same wall;
        // position 2 becomes 30 on the next one, which is 2 - 4 + 32, or 34 if that is the
        // banker's wall, which is four tiles longer.
        if (cbCount == 4) {
            if (nPosition > 3) {
                nPosition -= 4;
            } else {
                wWall = (WORD)((wWall + 1) % GAME_PLAYER);
                nPosition = nPosition + 28 + (wWall == m_wBankerUser ? 4 : 0);
            }
        } else {
            // A single tile steps down by one. After position 0 the next wall begins at its
            // highest position, 35 for the banker's and 31 for the others.
            if (nPosition > 0) {
                nPosition -= 1;
            } else {
                wWall = (WORD)((wWall + 1) % GAME_PLAYER);
                nPosition = wWall == m_wBankerUser ? 35 : 31;
            }
        }
    };
    WORD wBanker = m_wBankerUser < GAME_PLAYER ? m_wBankerUser : 0;
    // Three rounds of four tiles and one of a single tile give 13 each, and the extra call below
    // gives the banker 14. Chairs run downwards from the banker: with banker 1 the order is 1, 0,
    // 3, 2.
    for (int k = 0; k < 4; k++)
        for (int j = 0; j < 4; j++) QueueDeal((WORD)((wBanker + 4 - j) % 4), k < 3 ? 4 : 1);
    QueueDeal(wBanker, 1);
    CActionDeal* pWild = static_cast<CActionDeal*>(ActiveItem(ACTION_DEAL));
    if (pWild != nullptr) {
        pWild->m_wChairID = DEAL_WILD_CHAIR;
        pWild->m_cbCount = 1;
        pWild->m_cbTiles[0] = Body.cbWildTile;
        pWild->m_wWallChair = wWall;
        // The wild tile is shown one position beyond the next tile to be dealt, held at 0 when the
        // wall has no such position.
        pWild->m_wWallPosition = (WORD)(nPosition - 1 < 0 ? 0 : nPosition - 1);
        pWild->m_cbLastDeal = 1;
        m_ActionQueue.Add(pWild);
    }
    // Queued after the whole deal, so that the flower is replaced only once the hand is on the
    // table. Pumping once at the end starts the sequence with all its items in place.
    if (!bLookon && wMe == Body.wFlowerUser) QueueOwnFlower(false);
    PumpQueue();
    return true;
}

bool CGameClientDlg::OnSubOutCard(const tagOutCard& Body) {
    // A player's own discard is not queued again when the server reports it. A watcher on the same
    // chair has made no move, so for a watcher it is queued.
    if (Body.wOutCardUser == GetMeChairID() && !IsLookonMode()) return true;
    QueueDiscard(Body.wOutCardUser, Body.cbOutCardData);
    return true;
}

bool CGameClientDlg::OnSubSendCard(const tagSendCard& Body) {
    CActionDraw* pItem = static_cast<CActionDraw*>(ActiveItem(ACTION_DRAW));
    // Without an item the step is dropped, yet the message still counts as handled; the other
    // queueing handlers do the same.
    if (pItem == nullptr) return true;
    pItem->m_cbTile = Body.cbCardData;
    pItem->m_cbActionMask = Body.cbActionMask;
    pItem->m_wCurrentUser = Body.wCurrentUser;
    pItem->m_wDrawUser = Body.wSendCardUser;
    pItem->m_cbReplace = Body.cbReplace;
    AddItem(pItem);
    // Follows the draw in the queue, because the drawn tile has to be shown before a flower is
    // replaced.
    if (!IsLookonMode() && GetMeChairID() == Body.wFlowerUser) QueueOwnFlower(true);
    return true;
}

// Acts on the table at once instead of going through the queue, so it can show before items that
// are still waiting. It does not set m_cbListened.
bool CGameClientDlg::OnSubListenCard(const tagListenCard& Body) {
    WORD wView = ViewChair(Body.wListenUser);
    m_pTable->SetListenMark(wView, true);
    m_pTable->SetLastDiscard(INVALID_CHAIR, 0);
    m_pTable->SetActionHint(wView, ACT_LISTEN, -1);
    PlayActionVoice(Body.wListenUser, ACT_LISTEN, 0, false);
    return true;
}

bool CGameClientDlg::OnSubOperateNotify(const tagOperateNotify& Body) {
    CActionClaimOffer* pItem = static_cast<CActionClaimOffer*>(ActiveItem(ACTION_CLAIM_OFFER));
    if (pItem == nullptr) return true;
    pItem->m_cbActionTile = Body.cbActionCard;
    pItem->m_cbActionMask = Body.cbActionMask;
    AddItem(pItem);
    return true;
}

bool CGameClientDlg::OnSubOperateResult(const tagOperateResult& Body) {
    CActionOperate* pItem = static_cast<CActionOperate*>(ActiveItem(ACTION_OPERATE));
    if (pItem == nullptr) return true;
    pItem->m_wOperateUser = Body.wOperateUser;
    pItem->m_wProvideUser = Body.wProvideUser;
    pItem->m_cbCode = Body.cbOperateCode;
    pItem->m_cbTile = Body.cbOperateCard;
    AddItem(pItem);
    return true;
}

bool CGameClientDlg::OnSubGameEnd(const tagGameEnd& Body) {
    // The status turns free as soon as the message arrives, while the result waits its turn in the
    // queue. Code that tests the status can therefore see a free table before the last moves have
    // been shown.
    SetGameStatus(GS_FREE);
    CActionGameEnd* pItem = static_cast<CActionGameEnd*>(ActiveItem(ACTION_GAME_END));
    if (pItem == nullptr) return true;
    // The whole body is copied, since the decoded message is a local of OnGameMessage and is gone
    // by the time a queued item runs.
    pItem->m_GameEnd = Body;
    AddItem(pItem);
    return true;
}

bool CGameClientDlg::OnSubReplaceCard(const tagReplaceCard& Body) {
    // The same rule as for discards: a player's own replacement is not queued from the server's
    // message, a watcher's is.
    if (Body.wReplaceUser == GetMeChairID() && !IsLookonMode()) return true;
    CActionFlower* pItem = static_cast<CActionFlower*>(ActiveItem(ACTION_FLOWER));
    if (pItem == nullptr) return true;
    pItem->m_cbTile = Body.cbReplaceCard;
    pItem->m_wChairID = Body.wReplaceUser;
    AddItem(pItem);
    return true;
}

bool CGameClientDlg::OnSubPhrase(const tagPhraseNotify& Body) {
    if (!IsEnableGameSound()) return true;
    // The player has already heard the own phrase in OnPhraseSelected and would hear it twice.
    if (Body.wChairID == GetMeChairID() && !IsLookonMode()) return true;
    IPhraseVoice* pPhrase = m_PhraseVoiceModule.m_pInterface;
    ASSERT_CHECK(pPhrase != nullptr);
    if (pPhrase == nullptr) return true;
    const tagUserData* pUser = GetUserData(Body.wChairID);
    if (pUser == nullptr) return false;
    pPhrase->PlayPhraseVoice(Body.wChairID, (int)Body.dwPhraseIndex, pUser->cbGender);
    return true;
}

// ---- Scenes

void CGameClientDlg::ShowOfferFromScene(const tagScenePlay& Scene) {
    m_cbActionMask = Scene.cbActionMask;
    m_cbActionTile = Scene.cbActionCard;
    WORD wMe = GetMeChairID();
    // Has to run before ShowOperateList, which is handed the kong choices.
    FillKongChoice();
    // The listen option is worked out locally and added to the server's mask, only in the own turn
    // and only if the player has not listened yet.
    if (!m_cbListened && m_wCurrentUser == wMe)
        m_cbActionMask |= m_GameLogic.TestListen(m_cbHandCounts, m_Melds[wMe], m_cbMeldCount[wMe]);
    m_pTable->ShowOperateList(m_cbActionTile, m_cbActionMask, m_KongChoice);
    // With no current user the offer is a claim, so the clock runs for the own chair. Otherwise
    // OnScenePlay starts the clock for the current user, and the two cases never overlap.
    if (m_wCurrentUser == INVALID_CHAIR) StartTurnClock(wMe);
}

bool CGameClientDlg::OnSceneFree(const tagSceneFree& Scene) {
    bool bLookon = IsLookonMode();
    m_wBankerUser = Scene.wBankerUser;
    m_lCellScore = (LONG)Scene.dwCellScore;
    m_pTable->SetCellScore(m_lCellScore);
    m_pTable->HandControl(2).SetShowFaces(!bLookon);
    // At a match table, or for a watcher, there is no start button and no start timer.
    if (!bLookon && !IsMatchTable()) {
        m_pTable->ShowButton(IDC_TILE_START, true);
        m_pTable->FocusButton(IDC_TILE_START);
        m_pTable->EnableButton(IDC_TILE_TRUSTEE, false);
        SetClockMark(GetMeChairID());
        SetGameTimer(GetMeChairID(), IDI_START_GAME, TIME_START_GAME);
    }
    ShowPresentButtons(!bLookon);
    m_pTable->EnableButton(IDC_TILE_PHRASE, !bLookon);
    m_pTable->Repaint(nullptr);
    return true;
}

bool CGameClientDlg::OnScenePlay(const tagScenePlay& Scene) {
    bool bLookon = IsLookonMode();
    WORD wMe = GetMeChairID();
    // The own chair indexes the listen flags here and the melds later on, so an invalid one ends
    // the scene before anything is read.
    if (wMe >= GAME_PLAYER) return true;
    CopyPlayerNames();
    m_wBankerUser = Scene.wBankerUser;
    m_wCurrentUser = Scene.wCurrentUser;
    m_cbLeftCount = Scene.cbLeftCount;
    m_cbListened = Scene.cbListenFlag[wMe] != 0 ? 1 : 0;
    m_wFlowerUser = Scene.wFlowerUser;
    m_wLastDiscardUser = Scene.wOutCardUser;
    m_cbLastDiscardTile = Scene.cbOutCardData;
    memcpy(m_cbDiscardCount, Scene.cbDiscardCount, sizeof(m_cbDiscardCount));
    memcpy(m_cbDiscards, Scene.cbDiscardCard, sizeof(m_cbDiscards));
    memcpy(m_cbMeldCount, Scene.cbMeldCount, sizeof(m_cbMeldCount));
    memcpy(m_Melds, Scene.Melds, sizeof(m_Melds));
    m_wDrawWallUser = Scene.wDrawWallUser;
    m_wReplaceWallUser = Scene.wReplaceWallUser;
    memcpy(m_cbTakenCount, Scene.cbTakenCount, sizeof(m_cbTakenCount));
    m_lCellScore = (LONG)Scene.dwCellScore;
    m_pTable->SetCellScore(m_lCellScore);
    memset(m_cbHandCounts, 0, sizeof(m_cbHandCounts));
    CGameLogic::TilesToCounts(Scene.cbCardData, Scene.cbCardCount, m_cbHandCounts);
    // Comes before the hand is drawn and the offer tested, because both go through m_GameLogic,
    // which gets its wild index here.
    ShowWild(Scene.cbWildTile);

    CCardControl& Own = m_pTable->HandControl(2);
    Own.SetShowFaces(IsAllowLookon() || !bLookon);
    for (WORD i = 0; i < GAME_PLAYER; i++) {
        WORD wView = ViewChair(i);
        CCardControl& Hand = m_pTable->HandControl(wView);
        Hand.ClearMelds();
        // The limit of four keeps the loop within one chair's melds whatever count the scene
        // carries.
        for (BYTE m = 0; m < m_cbMeldCount[i] && m < 4; m++) {
            const tagMeld& Meld = m_Melds[i][m];
            BYTE cbTiles[4] = {};
            BYTE n = CGameLogic::MeldTiles(Meld.MeldKind, Meld.CentreTile, cbTiles);
            BYTE cbProvider = Meld.ProviderChair < GAME_PLAYER ? (BYTE)ViewChair(Meld.ProviderChair) : 0xFF;
            Hand.AddMeld(cbTiles, n, Meld.MeldKind, Meld.Exposed, cbProvider);
        }
        if (wView != 2) {
            // Each meld takes three tiles from the 13: one meld leaves 10, two leave 7. Five or
            // more would go below zero and are shown as none. The flag marks the player whose turn
            // it is.
            int nCount = 13 - 3 * m_cbMeldCount[i];
            Hand.SetHandCount(nCount < 0 ? 0 : nCount, i == m_wCurrentUser);
        }
        m_pTable->DiscardControl(wView).SetDiscards(m_cbDiscards[i], m_cbDiscardCount[i]);
        m_pTable->WallControl(wView).ResetWall();
        m_pTable->WallControl(wView).SetTakenCounts(m_cbTakenCount[i][0], m_cbTakenCount[i][1]);
        m_pTable->SetListenMark(wView, Scene.cbListenFlag[i] != 0);
    }
    // The drawn tile is set apart only in the own turn, with no flower pending and the tile really
    // in the hand; the remainder keeps the lookup inside the counts. In the other case
    // RefreshLocalHand(0) still sets the last sorted tile apart if the hand is full.
    if (m_wCurrentUser == wMe && m_wFlowerUser == INVALID_CHAIR && Scene.cbSendCardData != 0 &&
        m_cbHandCounts[CGameLogic::TileToIndex(Scene.cbSendCardData) % MAX_INDEX] > 0)
        RefreshLocalHand(Scene.cbSendCardData);
    else
        RefreshLocalHand(0);
    if (m_wLastDiscardUser < GAME_PLAYER) m_pTable->SetLastDiscard(ViewChair(m_wLastDiscardUser), m_cbLastDiscardTile);
    m_pTable->SetRoundWind(Scene.cbRoundWind);
    m_pTable->SetBankerUser(ViewChair(m_wBankerUser));
    ShowPresentButtons(!bLookon);
    m_pTable->EnableButton(IDC_TILE_PHRASE, !bLookon);
    if (!bLookon) {
        Own.SetResponsive(true);
        m_pTable->EnableButton(IDC_TILE_TRUSTEE, !m_cbListened);
        m_pTable->SetTrusteeImage(false);
        if (m_cbListened) {
            // A setting of 0 checks neither box, 1 checks auto win alone and 2 checks self draw as
            // well.
            bool bAutoWin = m_dwAutoWin > 0, bSelfDraw = m_dwAutoWin == 2;
            m_pTable->CheckButton(CHECK_AUTO_WIN).Show(true);
            SetCheckButton(CHECK_AUTO_WIN, bAutoWin);
            SetCheckButton(CHECK_SELF_DRAW, bSelfDraw);
        }
        if (Scene.cbActionMask != 0) ShowOfferFromScene(Scene);
    }
    if (m_wCurrentUser != INVALID_CHAIR) StartTurnClock(m_wCurrentUser);
    if (!bLookon && wMe == m_wFlowerUser) QueueOwnFlower(false);
    m_pTable->Repaint(nullptr);
    PumpQueue();
    return true;
}

// ---- Phrases

LRESULT CGameClientDlg::OnPhrase(WPARAM, LPARAM) {
    IPhraseVoice* pPhrase = m_PhraseVoiceModule.m_pInterface;
    ASSERT_CHECK(pPhrase != nullptr);
    if (pPhrase == nullptr) return 0;
    CRect rc = m_pTable->GetButtonScreenRect(IDC_TILE_PHRASE);
    pPhrase->MoveControl(rc.left + 50, rc.top - 2);
    pPhrase->ShowControl();
    return 0;
}

void CGameClientDlg::OnPhraseSelected(int nIndex) {
    IPhraseVoice* pPhrase = m_PhraseVoiceModule.m_pInterface;
    ASSERT_CHECK(pPhrase != nullptr);
    if (pPhrase == nullptr) return;
    const wchar_t* pszText = pPhrase->GetPhraseText(nIndex, nullptr, 0);
    // The chat text goes first, and if it cannot be sent the phrase is neither played nor
    // reported.
    if (!SendChatMessage(0, pszText != nullptr ? pszText : L"")) return;
    if (IsEnableGameSound()) {
        const tagUserData* pMe = GetUserData(GetMeChairID());
        if (pMe == nullptr) return;
        pPhrase->PlayPhraseVoice(GetMeChairID(), nIndex, pMe->cbGender);
    }
    // Only the index travels; a receiving client plays the phrase from its own voice module in
    // OnSubPhrase.
    tagPhraseRequest Request = {(DWORD)nIndex};
    SendData(SUB_C_PHRASE, &Request, sizeof(Request));
}
