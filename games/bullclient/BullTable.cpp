// The ox game dialog's table: state, limits, messages and scenes.
#include "games/bullclient/BullTable.h"

#include <string.h>
#include <wchar.h>

#include "components/courier/Courier.h"

namespace {

const wchar_t kSource[] = L"BullTable.cpp";

bool Expect(bool bCondition, UINT uLine) {
    if (!bCondition) AssertCode(false, kSource, uLine);
    return bCondition;
}

// The chips a fallen-back current chip may take, largest first.
const LONGLONG kFallbackJettons[] = {5000000, 1000000, 100000, 10000, 1000, 100};

void CopyName(WCHAR (&szTarget)[39], const WCHAR* pszSource) {
    memset(szTarget, 0, sizeof(szTarget));
    wcsncpy(szTarget, pszSource, 32);
    szTarget[32] = 0;
}

}  // namespace

const LONGLONG CBullTable::s_llJettonValue[JETTON_COUNT] = {1, 10, 100, 1000, 10000, 100000, 1000000, 5000000};
WORD CBullTable::s_wRobotCounter = 1;

CBullTable::CBullTable(IBullTableSink& Sink) : m_Sink(Sink) {
    memcpy(m_llJettonValue, s_llJettonValue, sizeof(m_llJettonValue));
    m_llMeMaxScore = m_llAreaLimitScore = m_llApplyCondition = 0;
    memset(m_llMeJetton, 0, sizeof(m_llMeJetton));
    memset(m_llRealJetton, 0, sizeof(m_llRealJetton));
    m_cbLowMultiple = 0;
    m_llBankerScore = 0;
    m_wBankerUser = 0;
    m_cbSystemBanker = 0;
    m_cbApplied = 0;
    m_RobotJettons.reserve(10);
}

LONGLONG CBullTable::GetRealJetton(BYTE cbArea, WORD wChair) const {
    return cbArea <= AREA_COUNT && wChair < GAME_PLAYER ? m_llRealJetton[cbArea][wChair] : 0;
}

void CBullTable::Reset() {
    m_llMeMaxScore = 0;
    memset(m_llMeJetton, 0, sizeof(m_llMeJetton));
    memset(m_llRealJetton, 0, sizeof(m_llRealJetton));
    m_llBankerScore = 0;
    m_wBankerUser = 0;
    m_cbApplied = 0;
    m_RobotJettons.clear();
}

bool CBullTable::IsOwnChair(WORD wChair) { return !m_Sink.IsLookonMode() && wChair == m_Sink.GetMeChairID(); }

void CBullTable::UpdateButtonControl() {
    BYTE cbStatus = m_Sink.GetGameStatus();
    WORD wMeChair = m_Sink.GetMeChairID();
    bool bLookon = m_Sink.IsLookonMode();
    const tagUserData* pMe = m_Sink.GetMeUserData();
    bool bCanBet = cbStatus == GS_BETTING && wMeChair != m_wBankerUser && !bLookon &&
                   (m_wBankerUser != INVALID_CHAIR || m_cbSystemBanker == 1);
    if (bCanBet && wMeChair < GAME_PLAYER) {
        const tagUserData* pChair = m_Sink.GetUserData(wMeChair);
        bCanBet = pChair != nullptr && pChair->cbUserStatus == USER_PLAYING;
    }
    if (!bCanBet) {
        m_Sink.SetCurrentJetton(0);
        for (int i = 0; i < JETTON_COUNT; i++) m_Sink.EnableJettonButton(i, false);
    } else {
        LONGLONG llMax = m_Sink.GetUserMaxJetton();
        LONGLONG llBets = 0;
        for (int i = 1; i <= AREA_COUNT; i++) llBets += m_llMeJetton[i];
        LONGLONG llLeft = (m_llMeMaxScore - llBets) / (m_cbLowMultiple != 0 ? 6 : 10);
        LONGLONG llUsable = llLeft < llMax ? llLeft : llMax;
        LONGLONG llCurrent = m_Sink.GetCurrentJetton();
        if (llCurrent > llUsable) {
            LONGLONG llFallback = 0;
            for (LONGLONG llChip : kFallbackJettons)
                if (llChip <= llUsable) {
                    llFallback = llChip;
                    break;
                }
            m_Sink.SetCurrentJetton(llFallback);
        }
        for (int i = 0; i < JETTON_COUNT; i++) m_Sink.EnableJettonButton(i, llUsable >= m_llJettonValue[i]);
    }
    if (bLookon) {
        m_Sink.SetBankerButtons(false, false, false, false);
        return;
    }
    bool bBanker = wMeChair == m_wBankerUser;
    bool bApply = !bBanker && m_cbApplied == 0 && pMe != nullptr && pMe->lScore >= m_llApplyCondition;
    bool bCancel = m_cbApplied == 1 && (!bBanker || cbStatus == GS_FREE);
    m_Sink.SetBankerButtons(bApply, bCancel, m_cbApplied == 1, bBanker);
}

void CBullTable::OnPlaceJetton(BYTE cbArea, LONGLONG llJetton) {
    if (!Expect(llJetton == m_Sink.GetCurrentJetton() && cbArea >= 1 && cbArea <= AREA_COUNT, __LINE__)) return;
    if (m_Sink.GetMeChairID() == m_wBankerUser) return;
    if (m_Sink.GetGameStatus() != GS_BETTING) {
        UpdateButtonControl();
        return;
    }
    SetMePlaceJetton(cbArea, m_llMeJetton[cbArea] + llJetton);
    tagPlaceJettonRequest Request = MakePlaceJetton(cbArea, llJetton);
    m_Sink.SendData(SUB_C_PLACE_JETTON, &Request, sizeof(Request));
    UpdateButtonControl();
    m_Sink.PlaceUserJetton(cbArea, llJetton);
    if (m_Sink.IsGameSoundOn()) m_Sink.PlaySound(L"ADD_GOLD");
}

void CBullTable::OnApplyBanker(bool bApply) {
    const tagUserData* pMe = m_Sink.GetMeUserData();
    if (pMe == nullptr || pMe->lScore < m_llApplyCondition || m_Sink.IsLookonMode()) return;
    if (bApply) {
        if (m_Sink.GetMeChairID() == m_wBankerUser) return;
        m_Sink.SendData(SUB_C_APPLY_BANKER, nullptr, 0);
        m_cbApplied = 1;
    } else {
        m_Sink.SendData(SUB_C_CANCEL_BANKER, nullptr, 0);
        m_cbApplied = 0;
    }
    UpdateButtonControl();
}

void CBullTable::OnControlRequest(const tagControlRequest& Request) {
    tagControlRequest Copy = Request;
    m_Sink.SendData(SUB_C_CONTROL, &Copy, sizeof(Copy));
}

void CBullTable::OnOpenCardEnable() {
    for (int i = 0; i < HAND_COUNT; i++) m_Sink.SetOpenMode(i, true);
}

void CBullTable::OnCardOpened(int nHand) {
    if (nHand < 0 || nHand >= HAND_COUNT || !m_Sink.GetOpenMode(nHand)) return;
    BYTE cbCards[MAX_CARD_COUNT] = {};
    int nCount = m_Sink.GetHandCards(nHand, cbCards);
    BYTE cbArranged[MAX_CARD_COUNT] = {};
    memcpy(cbArranged, cbCards, sizeof(cbArranged));
    BYTE cbType = m_GameLogic.GetCardType(cbCards, (BYTE)(nCount < 0 ? 0 : nCount), cbArranged);
    m_Sink.SetHandArrangement(nHand, cbArranged);
    m_Sink.SetOpenMode(nHand, false);
    BYTE cbIndex = 0;
    if (cbType >= OX_TYPE_JOKER_SMALL) {
        cbIndex = 10;
    } else if (cbType >= OX_TYPE_1) {
        cbIndex = cbType - 2;
    }
    m_Sink.SetCardType(nHand, cbIndex);
    m_Sink.StartCardTypeAnimation(nHand);
    for (int i = 0; i < HAND_COUNT; i++)
        if (m_Sink.GetOpenMode(i)) return;
    m_Sink.FinishGame(true);
    m_Sink.ShowResults();
}

void CBullTable::OpenAllCards() {
    for (int i = 0; i < HAND_COUNT; i++) OnCardOpened(i);
}

bool CBullTable::OnTimerMessage(WORD, UINT nElapse, UINT nTimerID) {
    if (nTimerID == IDI_PLACE_JETTON) {
        if (nElapse == 0) {
            m_Sink.SetCurrentJetton(0);
            m_Sink.ShowAreaWindows(false);
            for (int i = 0; i < JETTON_COUNT; i++) m_Sink.EnableJettonButton(i, false);
            m_Sink.SetBankerButtons(false, false, m_cbApplied == 1, m_Sink.GetMeChairID() == m_wBankerUser);
        }
        if (m_Sink.IsGameSoundOn() && nElapse <= 3) m_Sink.PlaySound(L"TIME_WARIMG");
    } else if (nTimerID == IDI_DISPATCH_CARD && nElapse == 5) {
        OpenAllCards();
    }
    return true;
}

void CBullTable::OnRobotTimer() {
    for (size_t i = m_RobotJettons.size(); i-- > 0;) {
        tagRobotJetton& Jetton = m_RobotJettons[i];
        bool bDue = Jetton.nTimeLeft <= ROBOT_TICK;
        Jetton.nTimeLeft -= ROBOT_TICK;
        if (!bDue) continue;
        tagRobotJetton Due = Jetton;
        m_RobotJettons.erase(m_RobotJettons.begin() + i);
        ShowUserJetton(Due.wChair, Due.cbArea, Due.llScore);
    }
}

void CBullTable::SetBankerInfo(WORD wBankerUser, LONGLONG llScore) {
    m_wBankerUser = wBankerUser;
    m_llBankerScore = llScore;
    const tagUserData* pBanker = wBankerUser < GAME_PLAYER ? m_Sink.GetUserData(wBankerUser) : nullptr;
    m_Sink.SetBankerInfo(pBanker != nullptr ? pBanker->dwUserID : 0, llScore);
}

void CBullTable::SetMePlaceJetton(BYTE cbArea, LONGLONG llScore) {
    if (cbArea < 1 || cbArea > AREA_COUNT) return;
    m_llMeJetton[cbArea] = llScore;
    m_Sink.SetMePlaceJetton(cbArea, llScore);
}

void CBullTable::ShowUserJetton(WORD, BYTE cbArea, LONGLONG llScore) {
    m_Sink.PlaceUserJetton(cbArea, llScore);
    if (m_Sink.IsGameSoundOn()) m_Sink.PlaySound(L"ADD_GOLD");
}

void CBullTable::RefreshApplyScores() {
    for (WORD i = 0; i < GAME_PLAYER; i++) {
        const tagUserData* pUser = m_Sink.GetUserData(i);
        if (pUser != nullptr) m_Sink.UpdateApplyUser(pUser->szNickName, pUser->lScore);
    }
}

void CBullTable::ClearPlayerBets() { m_Sink.ClearPlayerBets(); }

bool CBullTable::OnGameMessage(WORD wSubCmdID, const void* pData, WORD wDataSize) {
    tagBullMessage Message;
    if (!DecodeGameMessage(wSubCmdID, pData, wDataSize, Message)) return false;
    switch (wSubCmdID) {
    case SUB_S_GAME_FREE: return OnGameFree(Message.GameFree);
    case SUB_S_GAME_START: return OnGameStart(Message.GameStart);
    case SUB_S_PLACE_JETTON: return OnPlaceJettonMessage(Message.PlaceJetton);
    case SUB_S_GAME_END: return OnGameEnd(Message.GameEnd);
    case SUB_S_APPLY_BANKER: return OnApplyBankerMessage(Message.ApplyBanker);
    case SUB_S_CHANGE_BANKER: return OnChangeBanker(Message.ChangeBanker);
    case SUB_S_SEND_RECORD: return OnSendRecord(Message.pRecords, Message.wRecordCount);
    case SUB_S_PLACE_JETTON_FAIL: return OnPlaceJettonFail(Message.PlaceJettonFail);
    case SUB_S_CANCEL_BANKER: return OnCancelBankerMessage(Message.CancelBanker);
    case SUB_S_CONTROL_REPLY: m_Sink.OnControlReply(Message.ControlReply); return true;
    case SUB_S_PLAYER_BETS: return OnPlayerBets(Message.PlayerBets);
    }
    return true;
}

bool CBullTable::OnGameFree(const tagGameFree& Body) {
    memset(m_llRealJetton, 0, sizeof(m_llRealJetton));
    m_Sink.SetGameClock(IDI_FREE, Body.cbTimeLeave);
    m_Sink.SetRobotTimer(false);
    m_Sink.SetGameStatus(GS_FREE);
    const tagUserData* pMe = m_Sink.GetMeUserData();
    m_Sink.SetMeScore(pMe != nullptr ? pMe->lScore : 0);
    m_Sink.FinishGame(true);
    m_Sink.ResetRound();
    for (BYTE i = 1; i <= AREA_COUNT; i++) SetMePlaceJetton(i, 0);
    UpdateButtonControl();
    RefreshApplyScores();
    ClearPlayerBets();
    return true;
}

bool CBullTable::OnGameStart(const tagGameStart& Body) {
    m_Sink.KillDealTimers();
    SetBankerInfo(Body.wBankerUser, Body.llBankerScore);
    m_Sink.ShowAreaWindows(true);
    m_llMeMaxScore = Body.llUserMaxScore;
    m_Sink.SetMeMaxScore(Body.llUserMaxScore);
    m_Sink.SetGameClock(IDI_PLACE_JETTON, Body.cbTimeLeave);
    m_Sink.SetGameStatus(GS_BETTING);
    m_Sink.SetRobotTimer(true);
    UpdateButtonControl();
    m_RobotJettons.clear();
    if (m_Sink.IsGameSoundOn()) m_Sink.PlaySound(L"GAME_START");
    ClearPlayerBets();
    for (WORD i = 0; i < GAME_PLAYER; i++) {
        if (Body.dwRealPlayer[i] == 0) continue;
        const tagUserData* pUser = m_Sink.GetUserData(i);
        if (pUser == nullptr) continue;
        tagPlayerBets Row = {};
        Row.wChairID = i;
        CopyName(Row.szNickName, pUser->szNickName);
        m_Sink.InsertPlayerBets(Row);
    }
    return true;
}

bool CBullTable::OnPlaceJettonMessage(const tagPlaceJetton& Body) {
    WORD wChair = Body.wChairID;
    if (Body.cbAndroid == 0) {
        m_llRealJetton[Body.cbJettonArea][wChair] += Body.llJettonScore;
        const tagUserData* pUser = m_Sink.GetUserData(wChair);
        if (pUser != nullptr) {
            tagPlayerBets Row = {};
            Row.wChairID = wChair;
            CopyName(Row.szNickName, pUser->szNickName);
            for (int i = 0; i < AREA_COUNT; i++) Row.llAreaBet[i] = m_llRealJetton[i + 1][wChair];
            m_Sink.UpdatePlayerBets(Row, true);
        }
    }
    int nRandom = m_Sink.SeededRandom();
    if (IsOwnChair(wChair)) {
        // shown when it was placed
    } else if (Body.cbAndroid != 0) {
        tagRobotJetton Jetton;
        Jetton.cbArea = Body.cbJettonArea;
        Jetton.llScore = Body.llJettonScore;
        Jetton.wChair = wChair;
        Jetton.nTimeLeft = ((nRandom + 3 * s_wRobotCounter + wChair) % 10) * 100 + 100;
        s_wRobotCounter = (WORD)(s_wRobotCounter % 3 + 1);
        if (m_RobotJettons.size() == m_RobotJettons.capacity()) m_RobotJettons.reserve(m_RobotJettons.size() + 10);
        m_RobotJettons.push_back(Jetton);
    } else {
        ShowUserJetton(wChair, Body.cbJettonArea, Body.llJettonScore);
    }
    UpdateButtonControl();
    return true;
}

bool CBullTable::OnGameEnd(const tagGameEnd& Body) {
    m_Sink.SetGameStatus(GS_GAME_END);
    UpdateButtonControl();
    m_Sink.HideResults();
    m_Sink.SetGameClock(IDI_DISPATCH_CARD, Body.cbTimeLeave);
    m_Sink.SetCardInfo(Body.cbTableCard);
    m_Sink.SetDealCard(Body.cbDealCard);
    m_Sink.DispatchCard();
    m_Sink.SetBankerScore(Body.wBankerTime, Body.llBankerTotalScore);
    m_Sink.SetGameEndScore(Body.llUserScore);
    return true;
}

bool CBullTable::OnApplyBankerMessage(const tagApplyBanker& Body) {
    WORD wChair = Body.wApplyUser;
    const tagUserData* pUser = wChair < GAME_PLAYER ? m_Sink.GetUserData(wChair) : nullptr;
    if (pUser != nullptr && wChair != m_wBankerUser) {
        m_Sink.InsertApplyUser(pUser->szNickName, pUser->lScore);
        m_Sink.RefreshGameView();
    }
    if (IsOwnChair(wChair)) m_cbApplied = 1;
    UpdateButtonControl();
    return true;
}

bool CBullTable::OnCancelBankerMessage(const tagCancelBanker& Body) {
    m_Sink.DeleteApplyUser(Body.szCancelUser);
    const tagUserData* pMe = m_Sink.GetMeUserData();
    if (!m_Sink.IsLookonMode() && pMe != nullptr && wcscmp(pMe->szNickName, Body.szCancelUser) == 0) m_cbApplied = 0;
    UpdateButtonControl();
    m_Sink.RefreshGameView();
    return true;
}

bool CBullTable::OnChangeBanker(const tagChangeBanker& Body) {
    WORD wMeChair = m_Sink.GetMeChairID();
    bool bLookon = m_Sink.IsLookonMode();
    if (Body.wBankerUser != m_wBankerUser) m_Sink.ShowChangeBanker(true);
    if (m_wBankerUser == wMeChair && !bLookon && Body.wBankerUser != wMeChair) {
        m_cbApplied = 0;
    } else if (!bLookon && Body.wBankerUser == wMeChair) {
        m_cbApplied = 1;
    }
    SetBankerInfo(Body.wBankerUser, Body.llBankerScore);
    m_Sink.ResetBankerRecord();
    const tagUserData* pBanker = Body.wBankerUser < GAME_PLAYER ? m_Sink.GetUserData(Body.wBankerUser) : nullptr;
    if (pBanker != nullptr) m_Sink.DeleteApplyUser(pBanker->szNickName);
    UpdateButtonControl();
    m_Sink.RefreshGameView();
    return true;
}

bool CBullTable::OnSendRecord(const tagServerGameRecord* pRecords, WORD wCount) {
    for (WORD i = 0; i < wCount; i++) {
        const BYTE cbWin[AREA_COUNT] = {pRecords[i].cbWinArea1, pRecords[i].cbWinArea2, pRecords[i].cbWinArea3,
                                        pRecords[i].cbWinArea4};
        m_Sink.SetGameHistory(cbWin);
    }
    return true;
}

bool CBullTable::OnPlaceJettonFail(const tagPlaceJettonFail& Body) {
    BYTE cbArea = Body.cbJettonArea;
    if (IsOwnChair(Body.wPlaceUser) && !Expect(m_llMeJetton[cbArea] >= Body.llPlaceScore, __LINE__)) return false;
    m_Sink.PlaceUserJetton(cbArea, -Body.llPlaceScore);
    if (IsOwnChair(Body.wPlaceUser)) SetMePlaceJetton(cbArea, m_llMeJetton[cbArea] - Body.llPlaceScore);
    return true;
}

bool CBullTable::OnPlayerBets(const tagPlayerBets& Body) {
    for (int i = 0; i < AREA_COUNT; i++) m_llRealJetton[i + 1][Body.wChairID] = Body.llAreaBet[i];
    m_Sink.InsertPlayerBets(Body);
    return true;
}

void CBullTable::CommonScene(BYTE cbLowMultiple, LONGLONG llMaxScore, LONGLONG llApplyCondition,
                             LONGLONG llAreaLimit, WORD wBankerUser, LONGLONG llBankerScore, WORD wBankerTime,
                             LONGLONG llBankerWinScore, BYTE cbSystemBanker) {
    m_cbLowMultiple = cbLowMultiple;
    m_GameLogic.SetLowMultiple(cbLowMultiple);
    m_llMeMaxScore = llMaxScore;
    m_Sink.SetMeMaxScore(llMaxScore);
    m_Sink.SetMeChairID(m_Sink.SwitchViewChairID(m_Sink.GetMeChairID()));
    m_llApplyCondition = llApplyCondition;
    m_llAreaLimitScore = llAreaLimit;
    m_Sink.SetAreaLimitScore(llAreaLimit);
    SetBankerInfo(wBankerUser, llBankerScore);
    m_Sink.SetBankerScore(wBankerTime, llBankerWinScore);
    m_cbSystemBanker = cbSystemBanker;
    m_Sink.SetSystemBanker(cbSystemBanker);
    const tagUserData* pMe = m_Sink.GetMeUserData();
    if (pMe != nullptr && (pMe->dwUserRight & UR_GAME_CONTROL) != 0) m_Sink.ShowOperatorButtons();
}

bool CBullTable::OnGameScene(BYTE cbGameStatus, const void* pData, WORD wDataSize) {
    tagBullScene Scene;
    if (!DecodeGameScene(cbGameStatus, pData, wDataSize, Scene)) return false;
    const tagUserData* pMe = m_Sink.GetMeUserData();
    LONGLONG llMeScore = pMe != nullptr ? pMe->lScore : 0;
    if (cbGameStatus == GS_FREE) {
        const tagStatusFree& Free = Scene.Free;
        CommonScene(Free.cbLowMultiple, Free.llUserMaxScore, Free.llApplyCondition, Free.llAreaLimitScore,
                    Free.wBankerUser, Free.llBankerScore, Free.wBankerTime, Free.llBankerWinScore,
                    Free.cbSystemBanker);
        m_Sink.SetGameClock(IDI_FREE, Free.cbTimeLeave);
        m_Sink.SetGameStatus(GS_FREE);
        m_Sink.SetMeScore(llMeScore);
        UpdateButtonControl();
    } else {
        const tagStatusPlay& Play = Scene.Play;
        CommonScene(Play.cbLowMultiple, Play.llUserMaxScore, Play.llApplyCondition, Play.llAreaLimitScore,
                    Play.wBankerUser, Play.llBankerScore, Play.wBankerTime, Play.llBankerWinScore,
                    Play.cbSystemBanker);
        m_Sink.SetGameStatus(Play.cbGameStatus);
        for (BYTE i = 1; i <= AREA_COUNT; i++) {
            m_Sink.PlaceUserJetton(i, Play.llAllJettonScore[i]);
            SetMePlaceJetton(i, Play.llUserJettonScore[i]);
        }
        if (Play.cbGameStatus == GS_GAME_END) {
            m_Sink.SetCardInfo(Play.cbTableCard);
            m_Sink.ShowAllCards();
            m_Sink.SetGameEndScore(Play.llEndUserScore);
        } else {
            m_Sink.SetCardInfo(nullptr);
        }
        m_Sink.SetMeScore(llMeScore);
        m_Sink.SetGameClock(Play.cbGameStatus == GS_GAME_END ? IDI_DISPATCH_CARD : IDI_PLACE_JETTON,
                            Play.cbTimeLeave);
        UpdateButtonControl();
        if (Play.cbGameStatus == GS_GAME_END && Play.cbTimeLeave <= 5) OpenAllCards();
    }
    m_Sink.RefreshGameView();
    return true;
}
