// BullClient's main window: the frame's calls handed to the table, and the
// table's calls carried out on the frame, the view and its windows.
#include "games/bullclient/GameClientDlg.h"

#include <stdlib.h>

#include "components/courier/IMessageProxy.h"
#include "games/bullclient/GameOption.h"
#include "tablecore/GlobalModule.h"

namespace {

const wchar_t kGameTitle[] = L"百人牛牛";
const UINT IDI_GAME_ICON = 128;
// The area windows' places in the main window's client area, areas 1 to 4.
const POINT kAreaPlaces[AREA_COUNT] = {{258, 235}, {343, 309}, {512, 314}, {601, 235}};
// Below these the main window is minimised.
const int kLeftBound = -1025;
const int kTopBound = -739;
// ShowResults gives the bet piles this alpha; the view's ResetRound puts them back to 255.
const BYTE kResultPileAlpha = 25;

}  // namespace

// The view sends WM_APPLY_BANKER and WM_OPEN_CARD_ENABLE with SendMessage, so the table has
// handled them before the view's code goes on.
BEGIN_MESSAGE_MAP(CGameClientDlg, CGameFrameDlg)
    ON_MESSAGE(WM_PLACE_JETTON, OnPlaceJetton)
    ON_MESSAGE(WM_APPLY_BANKER, OnApplyBanker)
    ON_MESSAGE(WM_OPEN_CARD_ENABLE, OnOpenCardEnable)
    ON_MESSAGE(WM_CARD_OPENED, OnCardOpened)
    ON_MESSAGE(WM_CONTROL_REQUEST, OnControlRequest)
    ON_WM_TIMER()
    ON_WM_MOVE()
END_MESSAGE_MAP()

CGameClientDlg::CGameClientDlg()
    : CGameFrameDlg(&m_GameClientView, false), m_Table(*this), m_pszCancelImage(L"BT_CANCEL_APPLY") {
    // Bases are built before members, so the frame's constructor got the view's address before the
    // view existed. Calls into the view can start here, in the body, where both members are
    // complete.
    m_GameClientView.SetJettonValue(CBullTable::s_llJettonValue);
    m_GameClientView.SetViewHost(this);
}

CGameClientDlg::~CGameClientDlg() {}

bool CGameClientDlg::InitGameFrame() {
    SetWindowTextW(kGameTitle);
    HICON hIcon = ::LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDI_GAME_ICON));
    SetIcon(hIcon, TRUE);
    SetIcon(hIcon, FALSE);
    IMessageProxy* pProxy = static_cast<IMessageProxy*>(CGlobalModule::GetGlobalModule()->QueryGlobalModule(
        GLOBAL_MODULE_MESSAGE_PROXY, IID_IMessageProxy, 0x01010200));
    // A missing proxy is tolerated: the chat colours are left as they are and start-up still
    // succeeds.
    if (pProxy != nullptr) {
        tagMessageOption Option = {};
        Option.crName = 0xFFFFFF;
        Option.crSecond = 200;
        Option.crText = 0xDCDCDC;
        pProxy->SetChatOption(Option);
    }
    return true;
}

void CGameClientDlg::ResetGameFrame() { m_Table.Reset(); }

// The dialog works on its own copy of the setting, which reaches the frame on IDOK; closing it
// another way changes nothing.
void CGameClientDlg::OnGameOptionSet() {
    CGameOption Option(this);
    Option.m_bEnableSound = IsEnableGameSound() ? TRUE : FALSE;
    if (Option.DoModal() == IDOK) EnableGameSound(Option.m_bEnableSound != 0);
}

bool CGameClientDlg::OnTimerMessage(WORD wChairID, UINT nElapse, UINT nTimerID) {
    return m_Table.OnTimerMessage(wChairID, nElapse, nTimerID);
}

void CGameClientDlg::OnLookonChanged(bool, const void*, WORD) {}

bool CGameClientDlg::OnGameMessage(WORD wSubCmdID, const void* pData, WORD wDataSize) {
    return m_Table.OnGameMessage(wSubCmdID, pData, wDataSize);
}

bool CGameClientDlg::OnGameSceneMessage(BYTE cbGameStatus, bool, const void* pData, WORD wDataSize) {
    return m_Table.OnGameScene(cbGameStatus, pData, wDataSize);
}

// The amount travels in the message's lParam. Going through DWORD first keeps it unsigned:
// 0x80000000 arrives as 2147483648 and not as a negative number. Amounts have to fit in 32 bits.
LRESULT CGameClientDlg::OnPlaceJetton(WPARAM wParam, LPARAM lParam) {
    m_Table.OnPlaceJetton((BYTE)wParam, (LONGLONG)(DWORD)lParam);
    return 0;
}

LRESULT CGameClientDlg::OnApplyBanker(WPARAM wParam, LPARAM) {
    m_Table.OnApplyBanker(wParam != 0);
    return 0;
}

LRESULT CGameClientDlg::OnOpenCardEnable(WPARAM, LPARAM) {
    m_Table.OnOpenCardEnable();
    return 0;
}

LRESULT CGameClientDlg::OnCardOpened(WPARAM wParam, LPARAM) {
    m_Table.OnCardOpened((int)wParam);
    return 0;
}

// wParam is the address of the sender's record, so that record must stay alive until the handler
// returns, as it does with SendMessage. Zero is ignored.
LRESULT CGameClientDlg::OnControlRequest(WPARAM wParam, LPARAM) {
    if (wParam != 0) m_Table.OnControlRequest(*reinterpret_cast<const tagControlRequest*>(wParam));
    return 0;
}

// The robot timer shares the window with the frame's own timers. Its ID is taken out here and the
// others are passed on, since the frame needs them.
void CGameClientDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == IDT_ROBOT_JETTON) {
        m_Table.OnRobotTimer();
        return;
    }
    CGameFrameDlg::OnTimer(nIDEvent);
}

void CGameClientDlg::OnMove(int x, int y) {
    CGameFrameDlg::OnMove(x, y);
    // A move can be reported before the view has a window, and then there are no area windows to
    // place.
    if (m_GameClientView.GetSafeHwnd() != nullptr) MoveJettonAreas(x, y);
}

// The area windows are placed in screen coordinates, so they don't follow the main window by
// themselves. The parameters decide just whether the main window counts as minimised; Windows
// parks a minimised window near -32000, well below both bounds. The places themselves come from
// ClientToScreen.
void CGameClientDlg::MoveJettonAreas(int x, int y) {
    bool bShown = x >= kLeftBound && y >= kTopBound;
    for (int i = 0; i < AREA_COUNT; i++) {
        CJettonArea& Area = m_GameClientView.m_JettonArea[i];
        if (Area.GetSafeHwnd() == nullptr) continue;
        if (bShown) {
            CPoint pt(kAreaPlaces[i]);
            ClientToScreen(&pt);
            // The zero width and height are ignored because of SWP_NOSIZE, and SWP_NOACTIVATE
            // leaves the focus where it was.
            Area.SetWindowPos(nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            // After a restore the windows come back during betting; in another state they are
            // moved but stay as they were.
            if (CGameFrameDlg::GetGameStatus() == GS_BETTING) Area.ShowWindow(SW_SHOWNOACTIVATE);
        } else {
            Area.ShowWindow(SW_HIDE);
        }
    }
}

// The result is null when the frame has no kernel, so the table has to allow for that.
const tagUserData* CGameClientDlg::GetMeUserData() {
    IClientKernel* pKernel = GetKernel();
    return pKernel != nullptr ? pKernel->GetMeUserInfo() : nullptr;
}

// A command without data uses the frame's overload that takes no buffer. The cast is needed
// because the other overload takes a non-const pointer.
bool CGameClientDlg::SendData(WORD wSubCmdID, const void* pData, WORD wDataSize) {
    if (wDataSize == 0) return CGameFrameDlg::SendData(wSubCmdID);
    return CGameFrameDlg::SendData(wSubCmdID, const_cast<void*>(pData), wDataSize);
}

void CGameClientDlg::SetGameClock(UINT nTimerID, UINT nSeconds) {
    SetGameTimer(CGameFrameDlg::GetMeChairID(), nTimerID, nSeconds);
}

// Starting a timer that already runs restarts its period under the same ID, so repeated calls
// don't add a second one.
void CGameClientDlg::SetRobotTimer(bool bRun) {
    if (GetSafeHwnd() == nullptr) return;
    if (bRun) {
        SetTimer(IDT_ROBOT_JETTON, ROBOT_TICK, nullptr);
    } else {
        KillTimer(IDT_ROBOT_JETTON);
    }
}

// Plays without looking at the sound setting, unlike PlayViewSound; the table can ask
// IsGameSoundOn beforehand.
void CGameClientDlg::PlaySound(const wchar_t* pszName) { PlayGameSound(AfxGetInstanceHandle(), pszName); }

// Each call reseeds from the tick count, so the result depends on the time of the call and not on
// earlier rand calls.
int CGameClientDlg::SeededRandom() {
    srand(GetTickCount());
    return rand();
}

void CGameClientDlg::PlayViewSound(const wchar_t* pszSound) {
    if (IsEnableGameSound()) PlayGameSound(AfxGetInstanceHandle(), pszSound);
}

void CGameClientDlg::SetBankerInfo(DWORD dwBankerUserID, LONGLONG llScore) {
    m_GameClientView.SetBankerInfo(dwBankerUserID, llScore);
}

void CGameClientDlg::SetBankerScore(WORD wBankerTime, LONGLONG llWinScore) {
    m_GameClientView.SetBankerScore(wBankerTime, llWinScore);
}

// The pending score is cleared with the shown one. Otherwise the view's FinishGame would copy the
// old pending value back into the shown total.
void CGameClientDlg::ResetBankerRecord() {
    m_GameClientView.m_wBankerTime = 0;
    m_GameClientView.m_llBankerWinScore = 0;
    m_GameClientView.m_llTempBankerWinScore = 0;
}

// nIndex counts chips from 0 and isn't checked, so it must be below JETTON_COUNT.
void CGameClientDlg::EnableJettonButton(int nIndex, bool bEnable) {
    CJettonButton& Button = m_GameClientView.m_btJetton[nIndex];
    if (Button.GetSafeHwnd() != nullptr) Button.EnableWindow(bEnable ? TRUE : FALSE);
}

// The view lays both buttons out at the same place, so one is hidden whenever the other is shown.
// Nothing changes until both have windows.
void CGameClientDlg::SetBankerButtons(bool bApplyEnable, bool bCancelEnable, bool bShowCancel, bool bBankerImage) {
    CGradientButton& Apply = m_GameClientView.m_btApplyBanker;
    CGradientButton& Cancel = m_GameClientView.m_btCancelBanker;
    if (Apply.GetSafeHwnd() == nullptr || Cancel.GetSafeHwnd() == nullptr) return;
    Apply.EnableWindow(bApplyEnable ? TRUE : FALSE);
    Cancel.EnableWindow(bCancelEnable ? TRUE : FALSE);
    const wchar_t* pszImage = bBankerImage ? L"BT_CANCEL_BANKER" : L"BT_CANCEL_APPLY";
    // The names are compared by content, and the image is set again just when the name differs
    // from the last one set here.
    if (wcscmp(pszImage, m_pszCancelImage) != 0) {
        m_pszCancelImage = pszImage;
        Cancel.SetButtonImage(AfxGetInstanceHandle(), pszImage, false);
    }
    Apply.ShowWindow(bShowCancel ? SW_HIDE : SW_SHOW);
    Cancel.ShowWindow(bShowCancel ? SW_SHOW : SW_HIDE);
}

void CGameClientDlg::ShowOperatorButtons() {
    if (m_GameClientView.m_btOpenAdmin.GetSafeHwnd() != nullptr) m_GameClientView.m_btOpenAdmin.ShowWindow(SW_SHOW);
    if (m_GameClientView.m_btPlayerBet.GetSafeHwnd() != nullptr) m_GameClientView.m_btPlayerBet.ShowWindow(SW_SHOW);
}

void CGameClientDlg::ShowAreaWindows(bool bShow) {
    // Shown where the main window is now, wherever it was when they were made.
    if (bShow && GetSafeHwnd() != nullptr && m_GameClientView.GetSafeHwnd() != nullptr) {
        CPoint ptOrigin(0, 0);
        ClientToScreen(&ptOrigin);
        // Position comes before visibility, so the windows don't first appear at an old place.
        MoveJettonAreas(ptOrigin.x, ptOrigin.y);
    }
    for (int i = 0; i < AREA_COUNT; i++) {
        CJettonArea& Area = m_GameClientView.m_JettonArea[i];
        if (Area.GetSafeHwnd() != nullptr) Area.ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
}

// Both setters may ask for a repaint; the view's refresh timer merges the requests into one.
void CGameClientDlg::HideResults() {
    m_GameClientView.SetShowResult(false);
    m_GameClientView.SetHighlightArea(CGameClientView::NO_AREA);
}

// The hands lie one after another in memory, so the first card's address passes the whole table.
// Null goes through as null and makes the view zero its cards.
void CGameClientDlg::SetCardInfo(const BYTE cbCards[HAND_COUNT][5]) {
    m_GameClientView.SetCardInfo(cbCards != nullptr ? &cbCards[0][0] : nullptr);
}

void CGameClientDlg::ShowResults() {
    m_GameClientView.SetShowResult(true);
    // The piles are painted before the scores, so lowering their alpha lets the results stand out.
    for (int i = 0; i < AREA_COUNT; i++) m_GameClientView.m_JettonControl[i].SetAlpha(kResultPileAlpha);
    m_GameClientView.RefreshGameView(nullptr);
}

void CGameClientDlg::InsertApplyUser(const wchar_t* pszName, LONGLONG llScore) {
    m_GameClientView.InsertApplyUser(pszName, llScore);
}

void CGameClientDlg::UpdateApplyUser(const wchar_t* pszName, LONGLONG llScore) {
    m_GameClientView.UpdateApplyUser(pszName, llScore);
}

void CGameClientDlg::DeleteApplyUser(const wchar_t* pszName) { m_GameClientView.DeleteApplyUser(pszName); }

// The buffer must have room for five cards, and nHand isn't range checked.
int CGameClientDlg::GetHandCards(int nHand, BYTE cbCards[5]) {
    return m_GameClientView.m_CardControl[nHand].GetCardData(cbCards, 5);
}

// Splits five cards into a group of three and a pair: indices 0 to 2 become the hand's cards and
// indices 3 and 4 its point cards. The caller must already have put them in that order.
void CGameClientDlg::SetHandArrangement(int nHand, const BYTE cbCards[5]) {
    CCardControlEx& Hand = m_GameClientView.m_CardControl[nHand];
    Hand.SetCardData(cbCards, 3);
    Hand.SetPointCardData(cbCards + 3, 2);
}

// The list dialog may have failed to create, and then it has no window to clear.
void CGameClientDlg::ClearPlayerBets() {
    if (m_GameClientView.m_DlgPlayerBet.GetSafeHwnd() != nullptr) m_GameClientView.m_DlgPlayerBet.ClearPlayerBets();
}

void CGameClientDlg::InsertPlayerBets(const tagPlayerBets& Bets) {
    if (m_GameClientView.m_DlgPlayerBet.GetSafeHwnd() != nullptr) m_GameClientView.m_DlgPlayerBet.InsertPlayerBets(&Bets);
}

void CGameClientDlg::UpdatePlayerBets(const tagPlayerBets& Bets, bool bInsert) {
    if (m_GameClientView.m_DlgPlayerBet.GetSafeHwnd() != nullptr)
        m_GameClientView.m_DlgPlayerBet.UpdatePlayerBets(&Bets, bInsert);
}

void CGameClientDlg::OnControlReply(const tagControlReply& Reply) {
    if (m_GameClientView.m_AdminDlg.GetSafeHwnd() != nullptr) m_GameClientView.m_AdminDlg.OnControlReply(&Reply);
}
