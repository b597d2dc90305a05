/*
 * Runs the client side of a baccarat table: it keeps the player's stakes, limits and banker state
 * and tells the view what to show. Server data enters through OnGameMessage and
 * OnGameSceneMessage, which decode it before any field changes. The view's bets and banker
 * requests arrive as window messages and go out through SendGameData. UpdateButtonControl derives
 * the buttons from the stored state, so handlers change the state first and call it afterwards.
 * Some robot bets are split into chips that wait in m_RobotQueue, each with its own timer, before
 * the view shows them.
 */
#include "games/baccarat/GameClientDlg.h"

#include <stdlib.h>
#include <string.h>

#include "games/baccarat/GameOption.h"
#include "games/baccarat/res/BaccaratProgramIds.h"

namespace {

// This amount gets a cheer in PlayJettonSound, and it is also the limit that a queued robot bet
// must stay below.
const LONGLONG kCheerScore = 5000000;
const wchar_t* const kCheerSound[3] = {L"Baccarat\\sound\\CHEER2.mp3", L"Baccarat\\sound\\CHEER1.mp3",
                                       L"Baccarat\\sound\\CHEER3.mp3"};
// Robot chips: the values a robot bet is cut into, largest first.
const LONGLONG kRobotChip[5] = {1000000, 100000, 10000, 1000, 100};

// Areas are numbered from 1, so 0 is not an area, and loops over m_llMeScore start at 1.
bool IsArea(BYTE cbArea) { return cbArea >= 1 && cbArea <= AREA_COUNT; }

// A banker queue row: the chair, the name and the score.
tagApplyUser ApplyRow(WORD wChair, const wchar_t* pszName, LONGLONG lScore) {
    tagApplyUser ApplyUser;
    ApplyUser.wChairID = wChair;
    ApplyUser.strUserName = pszName;
    ApplyUser.lUserScore = lScore;
    return ApplyUser;
}

}  // namespace

// The values must ascend and match the button order in JettonButton(), because UpdateButtonControl
// uses one index for both and searches downwards for the largest affordable chip.
const LONGLONG CGameClientDlg::s_llJettonValue[JETTON_COUNT] = {100, 1000, 10000, 100000, 1000000, 5000000};

BEGIN_MESSAGE_MAP(CGameClientDlg, CGameFrameDlg)
    ON_MESSAGE(WM_PLACE_JETTON, OnPlaceJetton)
    ON_MESSAGE(WM_APPLY_BANKER, OnApplyBanker)
    ON_MESSAGE(WM_USER + 202, OnViewIgnored)
    ON_MESSAGE(WM_USER + 203, OnViewIgnored)
    ON_WM_TIMER()
END_MESSAGE_MAP()

// The view is a member: the frame keeps only its address until the window is made.
CGameClientDlg::CGameClientDlg()
    : CGameFrameDlg(&m_GameClientView, false), m_llMeMaxScore(0), m_llAreaLimitScore(0), m_llApplyCondition(0),
      m_wRobotTimer(1), m_llBankerScore(0), m_wBankerUser(INVALID_CHAIR), m_cbSystemBanker(0), m_cbBettingOpen(0),
      m_cbApplied(0) {
    // No stake is counted in any area until a bet or a scene sets one.
    memset(m_llMeScore, 0, sizeof(m_llMeScore));
}

CGameClientDlg::~CGameClientDlg() {}

// ---- The frame's operations

bool CGameClientDlg::InitGameFrame() {
    SetWindowText(BACCARAT_TITLE);
    // The program's own icon (the frame is made with TableCore as the resource module).
    HICON hIcon = ::LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDI_BACCARAT));
    if (hIcon != nullptr) {
        // TRUE sets the large icon and FALSE the small one.
        SetIcon(hIcon, TRUE);
        SetIcon(hIcon, FALSE);
    }
    ShowWindow(SW_SHOWNORMAL);
    BringWindowToTop();
    SetForegroundWindow();
    PlayMp3SoundBG(BACCARAT_SOUND_BG, true);
    // The old timers must stop before the numbering returns to 1, or a late one could match a new
    // chip's ID.
    FreeAllRobotJetton();
    m_wRobotTimer = 1;
    return true;
}

// The apply condition and the area limit are left as they are; a scene sets them.
void CGameClientDlg::ResetGameFrame() {
    m_llMeMaxScore = 0;
    memset(m_llMeScore, 0, sizeof(m_llMeScore));
    m_llBankerScore = 0;
    m_cbApplied = 0;
    m_wBankerUser = 0;
}

void CGameClientDlg::OnGameOptionSet() {
    CGameOption GameOption(this);
    // The dialog starts from the settings in force, and they change only when it is closed with
    // OK.
    GameOption.m_bEnableSound = IsEnableGameSound() ? 1 : 0;
    GameOption.m_bEnableBGSound = IsEnableBGSound() ? 1 : 0;
    if (GameOption.DoModal() != IDOK) return;
    EnableGameSound(GameOption.m_bEnableSound != 0);
    EnableBGSound(GameOption.m_bEnableBGSound != 0);
    if (AfxGetApp() != nullptr) AfxGetApp()->WriteProfileInt(L"GameOption", L"PlayAnimate", 1);
}

bool CGameClientDlg::OnTimerMessage(WORD wChairID, UINT nElapse, UINT nTimerID) {
    // When the betting clock reaches 0 the chips and banker buttons are disabled at once, without
    // waiting for the server's end message. The table status is still the betting one until
    // OnSubGameEnd changes it.
    if (nTimerID == IDI_PLACE_JETTON && nElapse == 0) {
        m_GameClientView.SetCurrentJetton(0);
        for (int i = 0; i < JETTON_COUNT; i++) JettonButton(i)->EnableWindow(FALSE);
        m_GameClientView.m_btApplyBanker.EnableWindow(FALSE);
        m_GameClientView.m_btCancelBanker.EnableWindow(FALSE);
    }
    // The warning sounds at each clock call from 5 seconds down to 0.
    if (nTimerID == IDI_PLACE_JETTON && nElapse <= 5 && OnEnableGameSoundChanged()) PlayGameMp3(BACCARAT_SOUND_WARNING);
    return true;
}

void CGameClientDlg::OnLookonChanged(bool, const void*, WORD) {}

bool CGameClientDlg::OnEnableGameSoundChanged() { return true; }

// Applies the setting at once: the music starts again or stops.
bool CGameClientDlg::OnEnableBGSoundChanged() {
    if (IsEnableBGSound())
        PlayMp3SoundBG(BACCARAT_SOUND_BG, true);
    else
        StopMp3SoundBG();
    return true;
}

// ---- What the dialog asks of the frame

bool CGameClientDlg::SendGameData(WORD wSubCmdID, void* pData, WORD wDataSize) {
    // With a size of 0 the form without data is used, so pData may be null, as in the banker
    // requests.
    return wDataSize == 0 ? SendData(wSubCmdID) : SendData(wSubCmdID, pData, wDataSize);
}

WORD CGameClientDlg::GetTableMeChair() { return GetMeChairID(); }

bool CGameClientDlg::IsTableLookon() { return IsLookonMode(); }

BYTE CGameClientDlg::GetTableStatus() { return GetGameStatus(); }

void CGameClientDlg::SetTableStatus(BYTE cbGameStatus) { SetGameStatus(cbGameStatus); }

const tagUserData* CGameClientDlg::GetTableUser(WORD wChairID) { return GetUserData(wChairID); }

// Null when there is no kernel, so callers test the result before reading a name or score.
const tagUserData* CGameClientDlg::GetTableMeUser() {
    IClientKernel* pKernel = GetKernel();
    return pKernel != nullptr ? pKernel->GetMeUserInfo() : nullptr;
}

// The clock is always set on the player's own chair.
void CGameClientDlg::SetTableClock(UINT nTimerID, UINT nSeconds) { SetGameTimer(GetTableMeChair(), nTimerID, nSeconds); }

void CGameClientDlg::PlayGameMp3(const wchar_t* pszPath) { PlayMp3Sound(pszPath, false); }

void CGameClientDlg::StartRobotTimer(UINT nTimerID, UINT nElapse) {
    // A timer needs a window. With no callback given, its ticks arrive in OnTimer.
    if (GetSafeHwnd() != nullptr) SetTimer(nTimerID, nElapse, nullptr);
}

void CGameClientDlg::StopRobotTimer(UINT nTimerID) {
    if (GetSafeHwnd() != nullptr) KillTimer(nTimerID);
}

int CGameClientDlg::Random() { return rand(); }

// ---- Buttons

CSkinButton* CGameClientDlg::JettonButton(int nIndex) {
    // Same order as s_llJettonValue. The index is not checked and must lie from 0 to JETTON_COUNT
    // - 1.
    CSkinButton* Buttons[JETTON_COUNT] = {&m_GameClientView.m_btJetton100,    &m_GameClientView.m_btJetton1000,
                                          &m_GameClientView.m_btJetton10000,  &m_GameClientView.m_btJetton100000,
                                          &m_GameClientView.m_btJetton1000000, &m_GameClientView.m_btJetton5000000};
    return Buttons[nIndex];
}

// INVALID_CHAIR is passed on unconverted, so the view can still tell that there is no banker.
WORD CGameClientDlg::ViewChair(WORD wChairID) {
    return wChairID == INVALID_CHAIR ? INVALID_CHAIR : SwitchViewChairID(wChairID);
}

// Works out every button anew from the stored state and the frame's answers. Call it after a
// change of status, banker, stakes or application, never before.
void CGameClientDlg::UpdateButtonControl() {
    CGameClientView& View = m_GameClientView;
    const WORD wMeChair = GetTableMeChair();
    const bool bLookon = IsTableLookon();
    const BYTE cbStatus = GetTableStatus();
    const bool bBanker = wMeChair == m_wBankerUser;
    // A bank exists when the system holds it or when a player's chair does.
    const bool bBankExists = m_cbSystemBanker != 0 || m_wBankerUser != INVALID_CHAIR;

    if (m_cbBettingOpen && bBankExists && cbStatus == GS_BETTING && !bBanker) {
        // The limit covers all areas together. With a maximum of 50000 and stakes of 10000 and
        // 5000, 35000 remain: the chips up to 10000 stay enabled and a selected 100000 drops to
        // 10000.
        LONGLONG llRemaining = m_llMeMaxScore;
        for (BYTE cbArea = 1; cbArea <= AREA_COUNT; cbArea++) llRemaining -= m_llMeScore[cbArea];
        if (View.GetCurrentJetton() > llRemaining) {
            // Stays 0 when not even the smallest chip is affordable, which clears the selection.
            LONGLONG llJetton = 0;
            for (int i = JETTON_COUNT - 1; i >= 0; i--) {
                if (s_llJettonValue[i] <= llRemaining) {
                    llJetton = s_llJettonValue[i];
                    break;
                }
            }
            View.SetCurrentJetton(llJetton);
        }
        for (int i = 0; i < JETTON_COUNT; i++) JettonButton(i)->EnableWindow(llRemaining >= s_llJettonValue[i]);
    } else {
        View.SetCurrentJetton(0);
        for (int i = 0; i < JETTON_COUNT; i++) JettonButton(i)->EnableWindow(FALSE);
    }

    // An onlooker sees the apply button, but disabled, and no cancel button.
    if (bLookon) {
        View.m_btApplyBanker.EnableWindow(FALSE);
        View.m_btCancelBanker.EnableWindow(FALSE);
        View.m_btApplyBanker.ShowWindow(SW_SHOW);
        View.m_btCancelBanker.ShowWindow(SW_HIDE);
    } else {
        const tagUserData* pMe = GetTableMeUser();
        // Missing user data counts as too little score, so the player can't apply.
        const bool bRich = pMe != nullptr && pMe->lScore >= m_llApplyCondition;
        View.m_btApplyBanker.EnableWindow(!bBanker && !m_cbApplied && bRich);
        // A waiting applicant may withdraw at any time, the sitting banker only between games.
        View.m_btCancelBanker.EnableWindow(m_cbApplied && (!bBanker || cbStatus == GS_FREE));
        const UINT uBitmap = bBanker ? IDB_CANCEL_BANKER_ME : IDB_CANCEL_BANKER;
        tagImageLoadInfo LoadInfo;
        // The picture is loaded again only when the wanted one differs from the one in place,
        // since this method runs after nearly every event.
        if (!View.m_btCancelBanker.GetButtonLoadInfo(LoadInfo) || LoadInfo.uResourceID != uBitmap)
            View.m_btCancelBanker.SetButtonImage(uBitmap, AfxGetInstanceHandle(), false, false, RGB(255, 0, 255));
        View.m_btCancelBanker.ShowWindow(m_cbApplied ? SW_SHOW : SW_HIDE);
        View.m_btApplyBanker.ShowWindow(m_cbApplied ? SW_HIDE : SW_SHOW);
    }

    View.m_btBankStorage.EnableWindow(TRUE);
    View.m_btBankDraw.EnableWindow(cbStatus == GS_FREE || bLookon);
    bool bOff = bLookon || bBanker;
    if (!bOff) {
        const tagUserData* pMe = GetTableMeUser();
        // A player waiting in the banker queue is found there by nickname and loses both bank
        // buttons, just like the banker and an onlooker.
        bOff = pMe != nullptr && View.m_ApplyUser.FindUser(pMe->szNickName);
    }
    if (bOff) {
        View.m_btBankStorage.EnableWindow(FALSE);
        View.m_btBankDraw.EnableWindow(FALSE);
    }
}

// ---- The view's requests

LRESULT CGameClientDlg::OnPlaceJetton(WPARAM wParam, LPARAM lParam) {
    // lParam is the address of the amount, which must stay valid until this handler returns. The
    // message therefore has to be sent, not posted.
    if (lParam == 0) return 0;
    // The banker can't bet against the own bank.
    if (GetTableMeChair() == m_wBankerUser) return 0;
    if (GetTableStatus() != GS_BETTING) {
        // A bet outside the betting phase is dropped, and the buttons are brought back in line
        // with the status.
        UpdateButtonControl();
        return 0;
    }
    const BYTE cbArea = (BYTE)LOBYTE(wParam);
    const LONGLONG llScore = *reinterpret_cast<const LONGLONG*>(lParam);
    if (IsArea(cbArea)) {
        // The stake is counted before the server answers, so the next bet already meets the
        // reduced limit. OnSubPlaceJettonFail clears it if the server refuses.
        m_llMeScore[cbArea] += llScore;
        m_GameClientView.SetMePlaceJetton(cbArea, m_llMeScore[cbArea]);
    }
    tagPlaceJettonRequest Request = MakePlaceJetton(cbArea, llScore);
    SendGameData(SUB_C_PLACE_JETTON, &Request, sizeof(Request));
    // Must follow the new stake, because the remaining amount decides which chips stay enabled.
    UpdateButtonControl();
    if (OnEnableGameSoundChanged()) PlayJettonSound(llScore);
    return 0;
}

LRESULT CGameClientDlg::OnApplyBanker(WPARAM wParam, LPARAM) {
    if (IsTableLookon()) return 0;
    const tagUserData* pMe = GetTableMeUser();
    if (pMe == nullptr || pMe->lScore < m_llApplyCondition) return 0;
    const bool bJoin = wParam != 0;
    // The sitting banker can only step down; a request to join is ignored.
    if (GetTableMeChair() == m_wBankerUser) {
        if (bJoin) return 0;
        SendGameData(SUB_C_CANCEL_BANKER, nullptr, 0);
        m_cbApplied = 0;
        UpdateButtonControl();
        return 0;
    }
    if (bJoin) {
        SendGameData(SUB_C_APPLY_BANKER, nullptr, 0);
        // Set ahead of the server's answer, so the apply button changes to cancel at once.
        // OnSubApplyBanker sets it again when the answer comes.
        m_cbApplied = 1;
    } else {
        SendGameData(SUB_C_CANCEL_BANKER, nullptr, 0);
        m_cbApplied = 0;
    }
    UpdateButtonControl();
    return 0;
}

// Takes these two view messages and does nothing with them.
LRESULT CGameClientDlg::OnViewIgnored(WPARAM, LPARAM) { return 0; }

void CGameClientDlg::PlayJettonSound(LONGLONG llScore) {
    // Only a bet of exactly 5000000 gets one of the three cheers, picked at random; other amounts
    // share one chip sound.
    if (llScore == kCheerScore)
        PlayGameMp3(kCheerSound[Random() % 3]);
    else
        PlayGameMp3(BACCARAT_SOUND_ADD_GOLD);
}

// ---- Server messages

bool CGameClientDlg::OnGameMessage(WORD wSubCmdID, const void* pData, WORD wDataSize) {
    tagBaccaratMessage Message;
    // The decoder fills the part of Message that belongs to this command, so each case below may
    // read only its own part. Data it rejects changes nothing and gives false.
    if (!DecodeGameMessage(wSubCmdID, pData, wDataSize, Message)) return false;
    switch (wSubCmdID) {
    case SUB_S_GAME_FREE: return OnSubGameFree(Message.GameFree);
    case SUB_S_GAME_START: return OnSubGameStart(Message.GameStart);
    case SUB_S_PLACE_JETTON: return OnSubPlaceJetton(Message.PlaceJetton);
    case SUB_S_GAME_END: return OnSubGameEnd(Message.GameEnd);
    case SUB_S_APPLY_BANKER: return OnSubApplyBanker(Message.ApplyBanker);
    case SUB_S_CHANGE_BANKER: return OnSubChangeBanker(Message.ChangeBanker);
    case SUB_S_SEND_RECORD: return OnSubSendRecord(Message.pRecords, Message.wRecordCount);
    case SUB_S_PLACE_JETTON_FAIL: return OnSubPlaceJettonFail(Message.PlaceJettonFail);
    case SUB_S_CANCEL_BANKER: return OnSubCancelBanker(Message.CancelBanker);
    }
    return true;  // unknown: logged by the decoder
}

void CGameClientDlg::SetBankerInfo(WORD wBanker, LONGLONG llScore) {
    // The dialog keeps the table's chair number, while the view gets the converted one.
    m_wBankerUser = wBanker;
    m_llBankerScore = llScore;
    m_GameClientView.SetBankerInfo(ViewChair(wBanker), llScore);
}

bool CGameClientDlg::OnSubGameFree(const tagGameFree& Free) {
    CGameClientView& View = m_GameClientView;
    SetTableClock(IDI_FREE, Free.cbTimeLeave);
    // The status must be set and the stakes cleared before UpdateButtonControl reads them.
    SetTableStatus(GS_FREE);
    View.SetWinnerSide(0xFF);
    View.CleanUserJetton();
    for (BYTE cbArea = 1; cbArea <= AREA_COUNT; cbArea++) {
        m_llMeScore[cbArea] = 0;
        View.SetMePlaceJetton(cbArea, 0);
    }
    UpdateButtonControl();
    View.FinishDispatchCard();
    for (WORD wChair = 0; wChair < GAME_PLAYER; wChair++) {
        const tagUserData* pUser = GetTableUser(wChair);
        if (pUser == nullptr) continue;
        // Every occupied chair can be passed, because UpdateUser ignores names that are not in the
        // queue.
        View.m_ApplyUser.UpdateUser(ApplyRow(wChair, pUser->szNickName, pUser->lScore));
    }
    return true;
}

bool CGameClientDlg::OnSubGameStart(const tagGameStart& Start) {
    // Only this message opens betting, and OnSubGameEnd closes it.
    m_cbBettingOpen = 1;
    SetBankerInfo(Start.wBankerUser, Start.llBankerScore);
    m_llMeMaxScore = Start.llUserMaxScore;
    m_GameClientView.SetMeMaxScore(Start.llUserMaxScore);
    SetTableClock(IDI_PLACE_JETTON, Start.cbTimeLeave);
    SetTableStatus(GS_BETTING);
    // The flag, banker, maximum and status set above all decide which chips are enabled, so this
    // call comes after them.
    UpdateButtonControl();
    m_GameClientView.UpdateGameView(nullptr);
    if (OnEnableGameSoundChanged()) PlayGameMp3(BACCARAT_SOUND_START);
    return true;
}

bool CGameClientDlg::OnSubPlaceJetton(const tagPlaceJetton& Jetton) {
    // A queued robot bet is neither shown nor heard now; OnRobotTimer does both, chip by chip.
    if (Jetton.cbAndroid != 0 && QueueRobotJetton(Jetton.cbJettonArea, Jetton.llJettonScore)) return true;
    m_GameClientView.PlaceUserJetton(Jetton.cbJettonArea, Jetton.llJettonScore);
    if (OnEnableGameSoundChanged()) PlayJettonSound(Jetton.llJettonScore);
    return true;
}

// Takes about one in three qualifying robot bets and splits it into equal chips with timers of
// their own. False means nothing was queued and the caller must show the bet at once.
bool CGameClientDlg::QueueRobotJetton(BYTE cbArea, LONGLONG llScore) {
    // The waiting count is checked once per bet, before the split, so a bet that is let in may
    // raise it past MAX_ROBOT_WAITING.
    const bool bQualifies =
        m_RobotQueue.GetActiveCount() <= MAX_ROBOT_WAITING && llScore >= 1000 && llScore < kCheerScore;
    const int r = Random();
    if (r % 3 != 0 || !bQualifies) return false;
    LONGLONG llChip = 100;
    for (LONGLONG llValue : kRobotChip) {
        // The chip must be smaller than the bet, not equal to it: 30000 becomes three chips of
        // 10000, but 10000 becomes ten of 1000.
        if (llValue < llScore) {
            llChip = llValue;
            break;
        }
    }
    const LONGLONG llCount = llScore / llChip;
    for (LONGLONG n = 0; n < llCount; n++) {
        tagRobotJetton* pItem = m_RobotQueue.ActiveItem();
        // A null item ends the split; the chips already queued keep their timers.
        if (pItem == nullptr) break;
        memset(pItem, 0, sizeof(*pItem));
        // The running number gives each waiting chip its own timer ID, by which OnRobotTimer finds
        // it again.
        pItem->wTimerID = (WORD)(IDI_ROBOT_JETTON + m_wRobotTimer);
        m_wRobotTimer++;
        pItem->cbJettonArea = cbArea;
        pItem->llJettonScore = llChip;
        // The delay is one of six steps from 1200 to 7200 milliseconds, so the chips of one bet
        // land spread out.
        StartRobotTimer(pItem->wTimerID, (UINT)(Random() % 6) * 1200 + 1200);
    }
    return true;
}

void CGameClientDlg::OnTimer(UINT_PTR nIDEvent) {
    // Robot timer IDs lie above this base, as m_wRobotTimer starts at 1.
    if (nIDEvent >= IDI_ROBOT_JETTON) OnRobotTimer((UINT)nIDEvent);
}

void CGameClientDlg::OnRobotTimer(UINT nTimerID) {
    for (int i = 0; i < m_RobotQueue.GetActiveCount(); i++) {
        tagRobotJetton* pItem = m_RobotQueue.GetActiveItem(i);
        if (pItem->wTimerID != nTimerID) continue;
        // The chip's area and amount are read before its item is freed.
        m_GameClientView.PlaceUserJetton(pItem->cbJettonArea, pItem->llJettonScore);
        m_RobotQueue.FreeItem(pItem);
        // A Windows timer repeats until it is killed, and each chip may land only once.
        StopRobotTimer(nTimerID);
        if (OnEnableGameSoundChanged()) PlayGameMp3(BACCARAT_SOUND_ADD_GOLD);
        // Freeing the item changed the list being walked, so the loop must not go on.
        return;
    }
}

void CGameClientDlg::FreeAllRobotJetton() {
    // The timers are stopped while the list still holds their IDs; emptying it first would leave
    // them running with no chip.
    for (int i = 0; i < m_RobotQueue.GetActiveCount(); i++) StopRobotTimer(m_RobotQueue.GetActiveItem(i)->wTimerID);
    m_RobotQueue.FreeAllItem();
}

bool CGameClientDlg::OnSubGameEnd(const tagGameEnd& End) {
    CGameClientView& View = m_GameClientView;
    // Closed before UpdateButtonControl runs below, which then disables the chips.
    m_cbBettingOpen = 0;
    for (WORD wArea = 1; wArea <= AREA_COUNT; wArea++) View.SetJettonFlash(0, wArea);
    SetTableClock(IDI_DISPATCH_CARD, End.cbTimeLeave);
    View.SetCardInfo(End.cbCardCount, End.cbTableCard, 1);
    View.m_lTmpBankerWinScore = End.llBankerTotalScore;
    View.m_wBankerTime = End.wBankerTime;
    View.SetGameEndScore(End.llUserScore, End.llUserReturnScore, End.llBankerScore, End.llUnused);
    SetTableStatus(GS_GAME_END);
    View.m_cbAreaFlash = 0xFF;
    UpdateButtonControl();
    // Chips still waiting belong to the finished game and are dropped without being shown.
    FreeAllRobotJetton();
    m_wRobotTimer = 1;
    return true;
}

bool CGameClientDlg::OnSubApplyBanker(const tagApplyBanker& Apply) {
    const tagUserData* pUser = GetTableUser(Apply.wApplyUser);
    // An empty chair has no name or score to queue.
    if (pUser == nullptr) return true;
    // The sitting banker is no longer waiting and gets no row in the queue.
    if (Apply.wApplyUser != m_wBankerUser) {
        m_GameClientView.m_ApplyUser.InsertUser(ApplyRow(Apply.wApplyUser, pUser->szNickName, pUser->lScore));
        m_GameClientView.AddApplyChair(ViewChair(Apply.wApplyUser));
    }
    // Marks the player's own application by chair; for an onlooker the flag stays as it is.
    if (!IsTableLookon() && Apply.wApplyUser == GetTableMeChair()) m_cbApplied = 1;
    UpdateButtonControl();
    return true;
}

bool CGameClientDlg::OnSubChangeBanker(const tagChangeBanker& Change) {
    CGameClientView& View = m_GameClientView;
    const WORD wMeChair = GetTableMeChair();
    const bool bLookon = IsTableLookon();
    // The comparisons with the old banker must come before SetBankerInfo overwrites m_wBankerUser.
    if (Change.wBankerUser != m_wBankerUser) View.ShowChangeBanker(true);
    // Losing the bank ends the player's application and gaining it sets the flag. In a change
    // between others, a waiting application stays in force.
    if (!bLookon && m_wBankerUser == wMeChair && Change.wBankerUser != wMeChair)
        m_cbApplied = 0;
    else if (!bLookon && Change.wBankerUser == wMeChair)
        m_cbApplied = 1;
    SetBankerInfo(Change.wBankerUser, Change.llBankerScore);
    View.m_wBankerTime = 0;
    View.m_lTmpBankerWinScore = 0;
    // Without a player as banker there is nobody to look up or to take out of the queue.
    const tagUserData* pBanker = Change.wBankerUser != INVALID_CHAIR ? GetTableUser(Change.wBankerUser) : nullptr;
    if (pBanker != nullptr) {
        // The new banker has stopped waiting, so the queue row and the chair's mark both go.
        View.m_ApplyUser.DeleteUser(ApplyRow(Change.wBankerUser, pBanker->szNickName, pBanker->lScore));
        View.RemoveApplyChair(ViewChair(Change.wBankerUser));
    }
    UpdateButtonControl();
    View.UpdateGameView(nullptr);
    return true;
}

bool CGameClientDlg::OnSubSendRecord(const tagServerGameRecord* pRecords, WORD wCount) {
    // The records are passed on in the order received, so the history keeps that order.
    for (WORD i = 0; i < wCount; i++) {
        const tagServerGameRecord& Record = pRecords[i];
        m_GameClientView.SetGameHistory(0, Record.cbPlayerCount, Record.cbBankerCount, Record.cbKingWinner,
                                        Record.cbPlayerTwoPair, Record.cbBankerTwoPair);
    }
    return true;
}

bool CGameClientDlg::OnSubPlaceJettonFail(const tagPlaceJettonFail& Fail) {
    // Sets the area's whole counted stake to 0, including what OnPlaceJetton added before the
    // answer.
    m_llMeScore[Fail.cbJettonArea] = 0;
    m_GameClientView.SetMePlaceJetton(Fail.cbJettonArea, 0);
    return true;
}

bool CGameClientDlg::OnSubCancelBanker(const tagCancelBanker& Cancel) {
    CGameClientView& View = m_GameClientView;
    // The name comes with the message, so the row can be removed even when the chair has no user
    // data. The score of 0 plays no part in the search.
    View.m_ApplyUser.DeleteUser(ApplyRow(Cancel.wCancelUser, Cancel.szCancelUser, 0));
    View.RemoveApplyChair(ViewChair(Cancel.wCancelUser));
    const tagUserData* pMe = GetTableMeUser();
    // The player's own withdrawal is recognised by nickname, not by chair.
    if (!IsTableLookon() && pMe != nullptr && wcscmp(pMe->szNickName, Cancel.szCancelUser) == 0) m_cbApplied = 0;
    UpdateButtonControl();
    return true;
}

// ---- Scenes

bool CGameClientDlg::OnGameSceneMessage(BYTE cbGameStatus, bool bLookonUser, const void* pData, WORD wDataSize) {
    tagBaccaratScene Scene;
    // Nothing has been changed yet when the data is rejected.
    if (!DecodeGameScene(cbGameStatus, pData, wDataSize, Scene)) return false;
    CGameClientView& View = m_GameClientView;
    // The view works with converted chair numbers, so the player's own chair is converted once for
    // both branches.
    const WORD wMeViewChair = ViewChair(GetTableMeChair());
    if (cbGameStatus == GS_FREE) {
        const tagStatusFree& Free = Scene.Free;
        SetTableClock(IDI_FREE, Free.cbTimeLeave);
        m_llMeMaxScore = Free.llUserMaxScore;
        View.SetMeMaxScore(Free.llUserMaxScore);
        View.SetMeChairID(wMeViewChair);
        SetBankerInfo(Free.wBankerUser, Free.llBankerScore);
        View.m_wBankerTime = Free.wBankerTime;
        View.m_lBankerWinScore = Free.llBankerWinScore;
        View.m_lTmpBankerWinScore = Free.llBankerWinScore;
        m_cbSystemBanker = Free.cbSystemBanker != 0 ? 1 : 0;
        View.EnableSysBanker(m_cbSystemBanker != 0);
        m_llApplyCondition = Free.llApplyCondition;
        m_llAreaLimitScore = Free.llAreaLimitScore;
        View.SetAreaLimitScore(Free.llAreaLimitScore);
        SetTableStatus(GS_FREE);
    } else {
        const tagStatusPlay& Play = Scene.Play;
        // The scene's arrays count from 0, and g_cbIndexArea turns each position into its area
        // number. Areas without stakes are skipped, so no empty bet reaches the view.
        for (BYTE i = 0; i < AREA_COUNT; i++) {
            if (Play.llAllJettonScore[i] > 0) View.PlaceUserJetton(g_cbIndexArea[i], Play.llAllJettonScore[i]);
        }
        for (BYTE i = 0; i < AREA_COUNT; i++) {
            const BYTE cbArea = g_cbIndexArea[i];
            // The player's own stakes are restored even when 0, which replaces anything counted
            // before.
            m_llMeScore[cbArea] = Play.llUserJettonScore[i];
            View.SetMePlaceJetton(cbArea, Play.llUserJettonScore[i]);
        }
        m_llMeMaxScore = Play.llUserMaxScore;
        View.SetMeMaxScore(Play.llUserMaxScore);
        View.SetMeChairID(wMeViewChair);
        m_llApplyCondition = Play.llApplyCondition;
        m_llAreaLimitScore = Play.llAreaLimitScore;
        View.SetAreaLimitScore(Play.llAreaLimitScore);
        // Cards and results are passed on only for a finished game; during betting the null arrays
        // give the view no cards.
        if (Play.cbGameStatus == GS_GAME_END) {
            View.SetCardInfo(Play.cbCardCount, Play.cbTableCard, 0);
            View.SetGameEndScore(Play.llEndUserScore, Play.llEndUserReturnScore, Play.llEndBankerScore,
                                 Play.llUnused);
        } else {
            View.SetCardInfo(nullptr, nullptr, 0);
        }
        SetBankerInfo(Play.wBankerUser, Play.llBankerScore);
        View.m_wBankerTime = Play.wBankerTime;
        View.m_lBankerWinScore = Play.llBankerWinScore;
        View.m_lTmpBankerWinScore = Play.llBankerWinScore;
        m_cbSystemBanker = Play.cbSystemBanker != 0 ? 1 : 0;
        View.EnableSysBanker(m_cbSystemBanker != 0);
        // The status is taken from the scene's own data, which also chooses between the betting
        // clock and the card clock below.
        SetTableStatus(Play.cbGameStatus);
        SetTableClock(Play.cbGameStatus == GS_GAME_END ? IDI_DISPATCH_CARD : IDI_PLACE_JETTON, Play.cbTimeLeave);
    }
    // Comes last, when status, banker, stakes and limits from either branch are in place.
    UpdateButtonControl();
    View.UpdateGameView(nullptr);
    (void)bLookonUser;
    return true;
}
