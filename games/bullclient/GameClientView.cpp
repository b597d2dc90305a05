/*
 * Keeps the visible state of the table (bets, banker, hands, results, history) and paints it. The
 * main window pushes state in through setters; RefreshGameView queues rectangles, a short timer
 * merges them into one update, and DrawGameView paints from the stored state. Timers also run the
 * deal, the type animation and the banker notice, while button clicks leave as messages to the
 * main window. In a round the cards are set before the deal, SetGameEndScore comes before
 * FinishGame, and ResetRound comes last. Bet arrays are indexed from 1 by area, the matching
 * controls from 0.
 */
#include "games/bullclient/GameClientView.h"
#include "components/courier/Courier.h"
#include "controls/PaintHooker.h"
#include "games/bullclient/GameLogic.h"
#include "games/bullclient/res/BullViewIds.h"

#define VIEW_SOURCE L"GameClientView"

namespace {

// One index links a chip's value, its image and its button, whose ID is IDC_JETTON_BUTTON_1 plus
// the index. Keep the orders the same. SetJettonValue can replace these defaults.
const LONGLONG kJettonValues[JETTON_COUNT] = {1, 10, 100, 1000, 10000, 100000, 1000000, 5000000};
const wchar_t* const kJettonImages[JETTON_COUNT] = {
    L"BT_JETTON_1",     L"BT_JETTON_10",     L"BT_JETTON_100",     L"BT_JETTON_1000",
    L"BT_JETTON_10000", L"BT_JETTON_100000", L"BT_JETTON_1000000", L"BT_JETTON_5000000"};
// Starting points for the hover shadows; RectifyGameView adds half the size difference to centre
// each one.
const POINT kShadowBase[AREA_COUNT] = {{258, 185}, {353, 274}, {498, 279}, {588, 185}};
// Tops of the six chip buttons from 100 upwards; the row climbs to the right.
const int kJettonButtonY[6] = {505, 494, 478, 456, 427, 385};

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kYellow = RGB(255, 255, 0);
const COLORREF kRed = RGB(255, 0, 0);

}  // namespace

BEGIN_MESSAGE_MAP(CGameClientView, CGameFrameView)
ON_WM_CREATE()
ON_WM_TIMER()
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_MESSAGE(WM_USER + 1, OnViewLButtonUp)
END_MESSAGE_MAP()

CGameClientView::CGameClientView()
    : CGameFrameView(true, 24, nullptr),
      m_llMeMaxScore(0), m_llAreaLimitScore(0), m_llCurrentJetton(0), m_llMeScore(0), m_wMeChairID(INVALID_CHAIR),
      m_wBankerTime(0), m_llBankerScore(0), m_llBankerWinScore(0), m_llTempBankerWinScore(0),
      m_cbEnableSysBanker(0), m_AdminDlg(nullptr), m_DlgPlayerBet(nullptr),
      m_ChatControl(L"TableCore.dll", L"CreateChatControl", &IID_IChatControl, VER_IChatControl),
      m_uRefreshDelay(10), m_cbRefreshPending(0), m_nRefreshCount(0), m_cbImagesLoaded(0), m_nScoreHead(0),
      m_nRecordFirst(0), m_nRecordLast(0), m_cbShowResult(0), m_cbDealCard(0), m_llMeAccumulated(0),
      m_nTypeCellWidth(0), m_nTypeCellHeight(0), m_cbTypeTimer(0), m_cbHighlightArea(NO_AREA),
      m_cbShowChangeBanker(0), m_cbResultPending(0), m_wBankerChair(INVALID_CHAIR), m_llMeCurGameScore(0),
      m_pHost(nullptr) {
    // An empty rectangle stands for the whole view, here and in the refresh queue.
    m_rcLastRefresh.SetRectEmpty();
    memcpy(m_llJettonValue, kJettonValues, sizeof(m_llJettonValue));
    memset(m_llMeJetton, 0, sizeof(m_llMeJetton));
    memset(m_llAllJetton, 0, sizeof(m_llAllJetton));
    memset(m_GameRecord, 0, sizeof(m_GameRecord));
    memset(m_cbTableCards, 0, sizeof(m_cbTableCards));
    memset(m_cbCardType, NO_CARD_TYPE, sizeof(m_cbCardType));
    memset(m_nTypeAnimation, 0, sizeof(m_nTypeAnimation));
    // When the folder can't be found the path becomes an empty string.
    if (!GetProgramFolder(m_szProgramFolder, MAX_PATH)) m_szProgramFolder[0] = 0;
    m_TotalScore.SetStyle(CScoreNumber::STYLE_FRAMED);
}

CGameClientView::~CGameClientView() {}

void CGameClientView::SetJettonValue(const LONGLONG llJettonValue[JETTON_COUNT]) {
    memcpy(m_llJettonValue, llJettonValue, sizeof(m_llJettonValue));
}

// Without a host the view behaves as if no game were running.
BYTE CGameClientView::GetGameStatus() { return m_pHost != nullptr ? m_pHost->GetViewGameStatus() : GS_FREE; }

// The call is synchronous: the main window's handler, which may call back into this view, has
// finished when it returns. State that the handler reads must be set before.
void CGameClientView::SendToMain(UINT uMessage, WPARAM wParam) {
    CWnd* pMain = AfxGetMainWnd();
    if (pMain != nullptr && pMain->GetSafeHwnd() != nullptr) pMain->SendMessage(uMessage, wParam, 0);
}

void CGameClientView::PlayTableSound(const wchar_t* pszSound) {
    if (m_pHost != nullptr) m_pHost->PlayViewSound(pszSound);
}

// Returning -1 makes Windows abandon the window. The buttons get an empty rectangle here and their
// places later in RectifyGameView, which relies on them existing together: it tests the first chip
// button and then uses the rest.
int CGameClientView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CGameFrameView::OnCreate(lpCreateStruct) == -1) return -1;
    HINSTANCE hInstance = AfxGetInstanceHandle();

    for (int i = 0; i < AREA_COUNT; i++) {
        m_JettonControl[i].SetRepaintSink(this);
        m_JettonControl[i].SetOrigin(0, 0);
        m_JettonControl[i].SetSpreadMode(1);
        m_JettonControl[i].SetFileIndex((BYTE)i);
    }
    // The callback captures this view, which is sound because the controls holding it are members
    // and go away with it.
    auto Refresh = [this](const RECT* pRect) { RefreshGameView(pRect); };
    for (int i = 0; i < HAND_COUNT; i++) {
        m_CardControl[i].SetControlIndex(i);
        m_CardControl[i].SetRefreshCallback(Refresh);
    }
    m_DealCardControl.SetRefreshCallback(Refresh);

    for (int i = 0; i < AREA_COUNT; i++) {
        // Areas are numbered from 1 for the outside, so control i reports area i + 1, the index
        // used in the bet arrays.
        m_JettonArea[i].CreateArea(i + 1, WM_PLACE_JETTON, this);
        if (m_JettonArea[i].GetSafeHwnd() != nullptr) m_JettonArea[i].ShowWindow(SW_HIDE);
    }

    CRect rcCreate(0, 0, 0, 0);
    for (int i = 0; i < JETTON_COUNT; i++) {
        // The chips 1 and 10 are created hidden; those from 100 up are visible but disabled until
        // the table enables them.
        DWORD dwStyle = WS_CHILD | (i >= 2 ? WS_VISIBLE | WS_DISABLED : 0);
        m_btJetton[i].Create(nullptr, dwStyle, rcCreate, this, IDC_JETTON_BUTTON_1 + i);
        m_btJetton[i].SetButtonImage(hInstance, kJettonImages[i], false);
    }
    m_btApplyBanker.Create(nullptr, WS_CHILD | WS_VISIBLE | WS_DISABLED, rcCreate, this, IDC_APPLY_BANKER);
    m_btApplyBanker.SetButtonImage(hInstance, L"BT_APPLY_BANKER", false);
    // Created without WS_VISIBLE because it shares its place with the apply button.
    m_btCancelBanker.Create(nullptr, WS_CHILD | WS_DISABLED, rcCreate, this, IDC_CANCEL_BANKER);
    m_btCancelBanker.SetButtonImage(hInstance, L"BT_CANCEL_APPLY", false);
    m_btScoreMoveL.Create(nullptr, WS_CHILD | WS_VISIBLE | WS_DISABLED, rcCreate, this, IDC_SCORE_MOVE_L);
    m_btScoreMoveL.SetButtonImage(hInstance, L"BT_SCORE_MOVE_L", false);
    m_btScoreMoveR.Create(nullptr, WS_CHILD | WS_VISIBLE | WS_DISABLED, rcCreate, this, IDC_SCORE_MOVE_R);
    m_btScoreMoveR.SetButtonImage(hInstance, L"BT_SCORE_MOVE_R", false);

    // Both operator buttons start hidden. Showing them is up to the main window, and a click is
    // checked again in ToggleOperatorWindow.
    m_btOpenAdmin.Create(nullptr, WS_CHILD | BS_PUSHBUTTON, CRect(4, 4, 11, 11), this, IDC_OPEN_ADMIN);
    m_btPlayerBet.Create(nullptr, WS_CHILD | BS_PUSHBUTTON, CRect(4, 20, 15, 26), this, IDC_PLAYER_BET);
    // A failed Create isn't fatal: the dialog stays without a window, which is what callers test
    // for.
    if (m_AdminDlg.Create(IDD_ADMIN_CONTROL, this)) m_AdminDlg.ShowWindow(SW_HIDE);
    if (m_DlgPlayerBet.Create(IDD_PLAYER_BET, this)) m_DlgPlayerBet.ShowWindow(SW_HIDE);

    CPaintHooker::Hook(GetSafeHwnd());

    for (int i = 0; i < AREA_COUNT; i++) {
        m_AreaScore[i].SetStyle(CScoreNumber::STYLE_PLAIN);
        m_AreaScore[i].SetShowZero(false);
        m_MeBet[i].SetStyle(CBetNumber::STYLE_OWN);
        m_AllBet[i].SetStyle(CBetNumber::STYLE_ALL);
    }

    if (m_ChatControl.m_pInterface == nullptr) m_ChatControl.LoadComponent();
    // Chat is optional. If the component can't be loaded, the view is still created, just without
    // the chat control.
    if (IChatControl* pChat = m_ChatControl.m_pInterface) {
        pChat->CreateControl(this, 5, 450, 230, 242, nullptr);
        pChat->SetBkRefresh(true);
        pChat->SetChatColor(1);
    }
    return 0;
}

// Layout, painting and mark placement each call this, so whichever comes first does the loading.
// The flag is set before the loads, so a failed image isn't tried again; users of the images test
// IsNull.
void CGameClientView::LoadImages() {
    if (m_cbImagesLoaded) return;
    m_cbImagesLoaded = 1;
    HINSTANCE hInstance = AfxGetInstanceHandle();
    m_ImageCardType.LoadImageW(hInstance, L"CARD_TYPE");
    m_ImageCardTypeAni.LoadImageW(hInstance, L"CARD_TYPE_ANI");
    m_ImageBack.LoadImageW(hInstance, L"BACK");
    m_ImageTimerNum.LoadImageW(hInstance, L"TIMER_NUM");
    m_ImageWaitTag.LoadImageW(hInstance, L"WAIT_TAG");
    m_ImageWinFlags.LoadImageW(hInstance, L"WIN_FLAGS");
    m_ImageApplyBack.LoadImageW(hInstance, L"APPLY_LIST_BACK");
    m_ImageAreaShadow.LoadImageW(hInstance, L"AREA_SHADOW");
    m_ImageMeBanker.LoadImageW(hInstance, L"ME_BANKER");
    m_ImageChangeBanker.LoadImageW(hInstance, L"CHANGE_BANKER");
    m_ImageNoBanker.LoadImageW(hInstance, L"NO_BANKER");
    if (!m_ImageCardType.IsNull()) {
        m_nTypeCellWidth = m_ImageCardType.GetWidth();
        // The image holds twelve marks stacked vertically, so one cell is a twelfth of its height
        // and a type index picks the row.
        m_nTypeCellHeight = m_ImageCardType.GetHeight() / 12;
    }
}

// ---- state the dialog sets ----

void CGameClientView::SetMeMaxScore(LONGLONG llMaxScore) { m_llMeMaxScore = llMaxScore; }

void CGameClientView::SetAreaLimitScore(LONGLONG llLimit) { m_llAreaLimitScore = llLimit; }

// Turns a user ID into a view chair by searching the chairs. An ID of 0, or one that isn't found,
// gives INVALID_CHAIR, which means no player is banker. The score is taken over each time, but the
// counts are zeroed just when the chair changes, so the call can be repeated to refresh the score.
void CGameClientView::SetBankerInfo(DWORD dwBankerUserID, LONGLONG llBankerScore) {
    WORD wChair = INVALID_CHAIR;
    if (dwBankerUserID != 0) {
        for (WORD i = 0; i < MAX_VIEW_CHAIR; i++) {
            const tagUserData* pUser = GetUserInfo(i);
            if (pUser != nullptr && pUser->dwUserID == dwBankerUserID) {
                wChair = i;
                break;
            }
        }
    }
    if (wChair != m_wBankerChair) {
        m_wBankerChair = wChair;
        m_wBankerTime = 0;
        m_llBankerWinScore = 0;
        m_llTempBankerWinScore = 0;
    }
    m_llBankerScore = llBankerScore;
}

// The win score goes to the temporary field, so the panel doesn't give the result away before
// FinishGame.
void CGameClientView::SetBankerScore(WORD wBankerTime, LONGLONG llWinScore) {
    m_wBankerTime = wBankerTime;
    m_llTempBankerWinScore = llWinScore;
}

// Index 0 is accepted and stored but has no number on the table, and GetUserMaxJetton leaves it
// out of its sums. Higher indices than AREA_COUNT are asserted and dropped.
void CGameClientView::SetMePlaceJetton(BYTE cbArea, LONGLONG llAmount) {
    if (cbArea > AREA_COUNT) {
        AssertCode(false, VIEW_SOURCE, __LINE__);
        return;
    }
    m_llMeJetton[cbArea] = llAmount;
    if (cbArea >= 1) m_MeBet[cbArea - 1].SetNumber(llAmount);
    RefreshGameView(nullptr);
}

void CGameClientView::PlaceUserJetton(BYTE cbArea, LONGLONG llAmount) {
    if (cbArea > AREA_COUNT) {
        AssertCode(false, VIEW_SOURCE, __LINE__);
        return;
    }
    // Adds to the total, so a negative amount lowers it.
    m_llAllJetton[cbArea] += llAmount;
    if (cbArea == 0) return;
    CJettonControl& Pile = m_JettonControl[cbArea - 1];
    // A random argument from 0 to 199 picks the spot in the pile, so chips spread out; it has no
    // effect on the amounts.
    POINT pt = Pile.ReadPoint(rand() % 200);
    Pile.AddJetton(pt.x, pt.y, llAmount);
    // For a player who is banker, the area's total takes the place of the own bet. That number is
    // drawn until the results show, while m_AllBet is drawn during betting. The first test keeps
    // two unset chairs from counting as a match.
    if (m_wMeChairID != INVALID_CHAIR && m_wMeChairID == m_wBankerChair)
        m_MeBet[cbArea - 1].SetNumber(m_llAllJetton[cbArea]);
    else
        m_AllBet[cbArea - 1].SetNumber(m_llAllJetton[cbArea]);
    if (llAmount > 0) RefreshGameView(nullptr);
}

void CGameClientView::SetCurrentJetton(LONGLONG llJetton) {
    if (llJetton < 0) AssertCode(false, VIEW_SOURCE, __LINE__);
    m_llCurrentJetton = llJetton;
}

// Gives the largest further bet that the player and the banker can both cover at H times its
// amount. Example with H = 10: a score of 50000 and own bets of 1000 leave V = 40000. An area
// limit of 10000 allows this, since V / H is 4000. A banker with 100000 facing bets of 7000 leaves
// C = 30000, so V drops to 30000 and the result is 3000.
LONGLONG CGameClientView::GetUserMaxJetton() {
    const LONGLONG H = (m_pHost == nullptr || m_pHost->IsLowMultipleRule()) ? 6 : 10;
    LONGLONG llMeBets = 0, llAllBets = 0;
    for (int i = 1; i <= AREA_COUNT; i++) llMeBets += m_llMeJetton[i], llAllBets += m_llAllJetton[i];
    LONGLONG V = m_llMeMaxScore - llMeBets * H;
    // V is H times a bet, so it is divided before it is compared with the limit. What already lies
    // on an area is not counted here; GetJettonCursor looks at that.
    if (V / H > m_llAreaLimitScore) V = m_llAreaLimitScore * H;
    // Without a banker player a fixed large amount stands in for the bank, so the other two limits
    // usually decide.
    const LONGLONG llBanker = m_wBankerChair != INVALID_CHAIR ? m_llBankerScore : 2147483647LL;
    const LONGLONG C = llBanker - llAllBets * H;
    if (V > C) V = C;
    const LONGLONG llMax = V / H;
    // Division rounds down, and an overdrawn balance gives 0 instead of a negative bet.
    return llMax > 0 ? llMax : 0;
}

// More than a query: it can change the chip in hand and it moves the highlight to the area. A
// return of 0 means no chip cursor for this place.
UINT CGameClientView::GetJettonCursor(int nArea) {
    if (nArea < 1 || nArea > AREA_COUNT) return 0;
    const LONGLONG llMax = GetUserMaxJetton();
    // The smallest chip on a visible button is 100, so below that there is nothing to place.
    if (llMax < 100) return 0;
    // When the chip in hand would take the area over its limit, it is replaced by the largest
    // enabled chip that exceeds neither llMax nor the chip held, or by 0 if none fits. The last
    // match wins, so the values must rise with the index.
    if (m_llAllJetton[nArea] + m_llCurrentJetton > m_llAreaLimitScore) {
        LONGLONG llChip = 0;
        for (int i = 2; i < JETTON_COUNT; i++) {
            const LONGLONG v = m_llJettonValue[i];
            const bool bEnabled = m_btJetton[i].GetSafeHwnd() != nullptr && m_btJetton[i].IsWindowEnabled();
            if (v <= llMax && bEnabled && v <= m_llCurrentJetton) llChip = v;
        }
        m_llCurrentJetton = llChip;
    }
    SetHighlightArea((BYTE)nArea);
    switch (m_llCurrentJetton) {
    case 100: return IDC_CURSOR_100;
    case 1000: return IDC_CURSOR_1000;
    case 10000: return IDC_CURSOR_10000;
    case 100000: return IDC_CURSOR_100000;
    case 1000000: return IDC_CURSOR_1000000;
    case 5000000: return IDC_CURSOR_5000000;
    default: return 0;
    }
}

void CGameClientView::SetHighlightArea(BYTE cbArea) {
    // The cursor code can repeat the same area many times; leaving early saves the repaints.
    if (cbArea == m_cbHighlightArea) return;
    m_cbHighlightArea = cbArea;
    RefreshGameView(nullptr);
}

// Puts the chip back. At game end the highlight is left alone; otherwise it is cleared with the
// chip.
void CGameClientView::OnAreaRButtonDown() {
    m_llCurrentJetton = 0;
    if (GetGameStatus() != GS_GAME_END) {
        m_cbHighlightArea = NO_AREA;
        RefreshGameView(nullptr);
    }
}

void CGameClientView::SetShowResult(bool bShow) {
    m_cbShowResult = bShow ? 1 : 0;
    RefreshGameView(nullptr);
}

// ---- hands and the deal ----

void CGameClientView::SetCardInfo(const BYTE cbCards[HAND_COUNT * 5]) {
    if (cbCards != nullptr) {
        memcpy(m_cbTableCards, cbCards, sizeof(m_cbTableCards));
        // Arms FinishGame for one run. Clearing the cards with null leaves the flag as it was.
        m_cbResultPending = 1;
    } else {
        memset(m_cbTableCards, 0, sizeof(m_cbTableCards));
    }
}

// The card is shown by itself first; its low four bits later decide in OnDispatchTick which hand
// is served first.
void CGameClientView::SetDealCard(BYTE cbCard) {
    m_cbDealCard = cbCard;
    m_DealCardControl.SetCardData(&m_cbDealCard, 1);
}

// Starts just the pause during which the deal card is visible. When it ends, OnTimer starts the
// repeating timer that deals the cards.
void CGameClientView::DispatchCard() { SetTimer(IDT_DISPATCH_DELAY, DISPATCH_DELAY_TIME, nullptr); }

// Jumps to the end of the deal. If no hand is short of five cards it stops after clearing the
// timers and the deal card, leaving the hands and the result flag untouched.
void CGameClientView::ShowAllCards() {
    KillTimer(IDT_DISPATCH_DELAY);
    KillTimer(IDT_DISPATCH_CARD);
    m_DealCardControl.SetCardData(nullptr, 0);
    bool bShort = false;
    for (int i = 0; i < HAND_COUNT; i++)
        if (m_CardControl[i].GetCardCount() < 5) bShort = true;
    if (!bShort) return;
    for (int i = 0; i < HAND_COUNT; i++) {
        m_CardControl[i].SetHideFourthCard(false);
        m_CardControl[i].SetCardData(m_cbTableCards[i], 5);
    }
    m_cbShowResult = 1;
    // Sent after the hands are filled, because the main window's handler runs before this returns
    // and may read them.
    SendToMain(WM_OPEN_CARD_ENABLE, 0);
    RefreshGameView(nullptr);
}

// Deals one card per tick, round the table from hand s. A deal card of rank 7 gives (7 - 1) % 5 =
// 1, so hand 1 gets its first card, then hands 2, 3, 4 and 0, and then hand 1 its second. From
// empty hands 25 ticks deal the cards and the next one ends the deal.
void CGameClientView::OnDispatchTick() {
    m_DealCardControl.SetCardData(nullptr, 0);
    const BYTE cbRank = m_cbDealCard & 0x0F;
    // Rank 0 is handled apart, as (0 - 1) % 5 is -1 in C++ and would index before the first hand.
    const int s = cbRank == 0 ? 0 : (cbRank - 1) % HAND_COUNT;
    const int n = m_CardControl[s].GetCardCount();
    for (int k = 0; k < HAND_COUNT; k++) {
        const int h = (s + k) % HAND_COUNT;
        // Hand s is the one that leads. A hand with fewer cards is brought level with it before it
        // gets another.
        if (m_CardControl[h].GetCardCount() < n) {
            m_CardControl[h].SetCardData(m_cbTableCards[h], n);
            PlayTableSound(L"DISPATCH_CARD");
            return;
        }
    }
    if (n < 5) {
        m_CardControl[s].SetCardData(m_cbTableCards[s], n + 1);
        PlayTableSound(L"DISPATCH_CARD");
        return;
    }
    KillTimer(IDT_DISPATCH_CARD);
    // The handler has finished before the fourth cards are uncovered below.
    SendToMain(WM_OPEN_CARD_ENABLE, 0);
    for (int i = 0; i < HAND_COUNT; i++) m_CardControl[i].SetHideFourthCard(false);
    RefreshGameView(nullptr);
}

void CGameClientView::KillDealTimers() {
    KillTimer(IDT_DISPATCH_DELAY);
    KillTimer(IDT_DISPATCH_CARD);
    KillTimer(IDT_CARD_TYPE);
    // The flag has to fall with the timer, or StartCardTypeAnimation would believe it still runs
    // and not start it.
    m_cbTypeTimer = 0;
}

// ---- results ----

void CGameClientView::SetGameEndScore(const LONGLONG llResults[AREA_COUNT]) {
    // A banker's stake on an area is what was bet there in total; another player's is the own bet.
    // Both unset chairs don't count as banker.
    const bool bBanker = m_wMeChairID != INVALID_CHAIR && m_wMeChairID == m_wBankerChair;
    m_llMeCurGameScore = 0;
    bool bAny = false;
    for (int i = 0; i < AREA_COUNT; i++) {
        const LONGLONG R = llResults[i];
        m_llMeCurGameScore += R;
        // An area without a result keeps its number as it was, normally cleared by ResetRound.
        if (R == 0) continue;
        bAny = true;
        const LONGLONG S = bBanker ? m_llAllJetton[i + 1] : m_llMeJetton[i + 1];
        // Passes the signed stake and the multiple: a stake of 200 with a result of -600 gives
        // -200 and -3. A stake of 0 is caught before the division.
        m_AreaScore[i].SetNumber(R < 0 ? -S : S, S == 0 ? 0 : R / S);
    }
    // Winning 300 on one area and losing 300 on another shows a total of 0, while a round without
    // results shows no number.
    m_TotalScore.SetShowZero(bAny);
    m_TotalScore.SetNumber(m_llMeCurGameScore, 0);
}

// The pending flag makes repeated calls harmless, so totals and history aren't counted twice. It
// must run after SetGameEndScore, whose sum it adds and whose sign picks the sound, and before
// ResetRound, because the history reads the player's bets.
void CGameClientView::FinishGame(bool bRecord) {
    if (!m_cbResultPending) return;
    m_cbResultPending = 0;
    CGameLogic Logic;
    if (m_pHost != nullptr) Logic.SetLowMultiple(m_pHost->IsLowMultipleRule() ? 1 : 0);
    BYTE cbWin[AREA_COUNT];
    for (int i = 0; i < AREA_COUNT; i++) {
        BYTE cbMultiple = 0;
        // Hand 0 is compared with the hand of each area, and a return of 1 marks that area as won.
        // The multiple is required by the call but not used here.
        cbWin[i] = Logic.CompareCard(m_cbTableCards[0], 5, m_cbTableCards[i + 1], 5, cbMultiple) == 1 ? 1 : 0;
    }
    if (bRecord) SetGameHistory(cbWin);
    m_llMeAccumulated += m_llMeCurGameScore;
    // The pending banker total becomes visible now, together with the player's own.
    m_llBankerWinScore = m_llTempBankerWinScore;
    if (m_llMeCurGameScore < 0)
        PlayTableSound(L"END_LOST");
    else if (m_llMeCurGameScore > 0)
        PlayTableSound(L"END_WIN");
    else
        PlayTableSound(L"END_DRAW");
}

void CGameClientView::ClearNumbers() {
    m_TotalScore.Clear();
    for (int i = 0; i < AREA_COUNT; i++) {
        m_AreaScore[i].Clear();
        m_MeBet[i].Clear();
        m_AllBet[i].Clear();
    }
}

// Clears what belongs to one round. The history, accumulated totals, banker and chip in hand
// survive; ResetGameView clears those.
void CGameClientView::ResetRound() {
    // Undoes the fading that the main window applies when it shows results.
    for (int i = 0; i < AREA_COUNT; i++) m_JettonControl[i].SetAlpha(255);
    for (int i = 0; i < HAND_COUNT; i++) {
        m_CardControl[i].SetCardData(nullptr, 0);
        m_CardControl[i].SetPointCardData(nullptr, 0);
    }
    m_cbShowResult = 0;
    memset(m_llMeJetton, 0, sizeof(m_llMeJetton));
    memset(m_llAllJetton, 0, sizeof(m_llAllJetton));
    ClearNumbers();
    for (int i = 0; i < AREA_COUNT; i++) m_JettonControl[i].ClearJetton();
    memset(m_cbCardType, NO_CARD_TYPE, sizeof(m_cbCardType));
    RefreshGameView(nullptr);
}

// ---- history ----

void CGameClientView::SetGameHistory(const BYTE cbWinArea[AREA_COUNT]) {
    // The records form a ring: m_nRecordFirst is the oldest, m_nRecordLast the next slot to write,
    // and equal indices mean empty. One slot therefore stays unused when the ring is full.
    tagClientGameRecord& Record = m_GameRecord[m_nRecordLast];
    for (int i = 0; i < AREA_COUNT; i++) {
        Record.cbWinArea[i] = cbWinArea[i];
        // 0 means no bet on the area, 1 a bet on a winning area and 2 a bet on a losing one.
        Record.nMeResult[i] = m_llMeJetton[i + 1] == 0 ? 0 : (cbWinArea[i] ? 1 : 2);
    }
    m_nRecordLast = (m_nRecordLast + 1) % HISTORY_SLOTS;
    // Meeting the first index means the ring is full, so the oldest record is dropped. A display
    // that starts at that record has to move along, or it would start outside the valid range.
    if (m_nRecordLast == m_nRecordFirst) {
        if (m_nScoreHead == m_nRecordFirst) m_nScoreHead = (m_nScoreHead + 1) % HISTORY_SLOTS;
        m_nRecordFirst = (m_nRecordFirst + 1) % HISTORY_SLOTS;
    }
    if (GetHistoryCount() > HISTORY_SHOWN) {
        // Jumps to the newest page; adding HISTORY_SLOTS before the modulo keeps the index from
        // going negative. Older records are then to the left and nothing is to the right.
        m_nScoreHead = (m_nRecordLast - HISTORY_SHOWN + HISTORY_SLOTS) % HISTORY_SLOTS;
        if (m_btScoreMoveL.GetSafeHwnd() != nullptr) m_btScoreMoveL.EnableWindow(TRUE);
        if (m_btScoreMoveR.GetSafeHwnd() != nullptr) m_btScoreMoveR.EnableWindow(FALSE);
    }
    RefreshGameView(nullptr);
}

// Moves the display by one record. The buttons are switched off at the ends, and the tests repeat
// the limits in case a click still arrives.
void CGameClientView::OnScoreMove(bool bLeft) {
    if (bLeft) {
        if (m_nScoreHead == m_nRecordFirst) return;
        m_nScoreHead = (m_nScoreHead + HISTORY_SLOTS - 1) % HISTORY_SLOTS;
        if (m_nScoreHead == m_nRecordFirst) m_btScoreMoveL.EnableWindow(FALSE);
        m_btScoreMoveR.EnableWindow(TRUE);
    } else {
        // Counts the records from the first one shown up to the newest, across the ring's wrap.
        // With no more than a page left there is nothing to scroll to.
        const int nLeft = (m_nRecordLast - m_nScoreHead + HISTORY_SLOTS) % HISTORY_SLOTS;
        if (nLeft <= HISTORY_SHOWN) return;
        m_nScoreHead = (m_nScoreHead + 1) % HISTORY_SLOTS;
        if (nLeft - 1 == HISTORY_SHOWN) m_btScoreMoveR.EnableWindow(FALSE);
        m_btScoreMoveL.EnableWindow(TRUE);
    }
    RefreshGameView(nullptr);
}

// ---- type marks ----

CRect CGameClientView::GetTypeMarkRect(int nHand) {
    CPoint pt = GetTypeMarkPos(nHand);
    return CRect(pt.x, pt.y, pt.x + m_nTypeCellWidth, pt.y + m_nTypeCellHeight);
}

// Loads the images first, since the cell width used for centring is zero until then. The vertical
// alignment sets the offset: 103, 84 or 65 minus 102 puts the mark 1 pixel below the hand's
// origin, 18 above it or 37 above it. The result is also kept in m_ptCardType.
CPoint CGameClientView::GetTypeMarkPos(int nHand) {
    LoadImages();
    const CCardControlEx& Hand = m_CardControl[nHand];
    const CPoint ptOrigin = Hand.GetControlOrigin();
    const CSize Size = Hand.GetControlSize();
    const BYTE cbYAlign = Hand.GetYAlign();
    const int nDown = cbYAlign == 0 ? 103 : (cbYAlign == 1 ? 84 : 65);
    m_ptCardType[nHand] = CPoint(ptOrigin.x + (Size.cx - m_nTypeCellWidth) / 2 + 18, ptOrigin.y + nDown - 102);
    return m_ptCardType[nHand];
}

void CGameClientView::SetCardType(int nHand, BYTE cbIndex) {
    if (nHand < 0 || nHand >= HAND_COUNT) {
        AssertCode(false, VIEW_SOURCE, __LINE__);
        return;
    }
    // The index isn't checked; DrawCardTypes multiplies it by the cell height, so it should be 0
    // to 11 or NO_CARD_TYPE.
    m_cbCardType[nHand] = cbIndex;
    CRect rc = GetTypeMarkRect(nHand);
    RefreshGameView(&rc);
}

void CGameClientView::StartCardTypeAnimation(int nHand) {
    if (nHand < 0 || nHand >= HAND_COUNT) {
        AssertCode(false, VIEW_SOURCE, __LINE__);
        return;
    }
    // One timer serves the hands together, so a second hand joins the running timer instead of
    // restarting its period.
    if (!m_cbTypeTimer) {
        m_cbTypeTimer = 1;
        SetTimer(IDT_CARD_TYPE, CARD_TYPE_TIME, nullptr);
    }
    // Counts down from 5 to 0, and DrawCardTypes turns it into frames 0 to 4.
    m_nTypeAnimation[nHand] = 5;
    CRect rc = GetTypeMarkRect(nHand);
    RefreshGameView(&rc);
}

void CGameClientView::OnCardTypeTick() {
    bool bAny = false;
    for (int i = 0; i < HAND_COUNT; i++) {
        if (m_nTypeAnimation[i] == 0) continue;
        // A hand that reaches 0 in this tick still gets its repaint, which removes the last frame.
        // The timer stops on the following tick, when no counter is left.
        bAny = true;
        m_nTypeAnimation[i]--;
        CRect rc = GetTypeMarkRect(i);
        RefreshGameView(&rc);
    }
    if (!bAny) {
        KillTimer(IDT_CARD_TYPE);
        m_cbTypeTimer = 0;
    }
}

// ---- banker notice, repaints ----

void CGameClientView::ShowChangeBanker(bool bShow) {
    if (bShow) {
        m_cbShowChangeBanker = 1;
        // The notice takes itself down: OnTimer answers this timer with ShowChangeBanker(false),
        // which also kills it. Showing it again restarts the time.
        SetTimer(IDT_CHANGE_BANKER, CHANGE_BANKER_TIME, nullptr);
    } else {
        m_cbShowChangeBanker = 0;
        KillTimer(IDT_CHANGE_BANKER);
    }
    RefreshGameView(nullptr);
}

void CGameClientView::RefreshGameView(const RECT* pRect) {
    if (GetSafeHwnd() == nullptr) return;  // nothing shown yet: the first paint draws it all
    // Null becomes an empty rectangle, which OnRefreshTimer reads as the whole view.
    RECT rc = {0, 0, 0, 0};
    if (pRect != nullptr) rc = *pRect;
    m_RefreshRects.Add(rc);
    // The timer starts with the first request and later ones just join the queue, so a steady
    // stream of requests can't keep pushing the repaint back.
    if (m_cbRefreshPending) return;
    m_cbRefreshPending = 1;
    SetTimer(IDT_REFRESH, m_uRefreshDelay, nullptr);
}

void CGameClientView::OnRefreshTimer() {
    KillTimer(IDT_REFRESH);
    bool bWhole = false;
    CRect rcUnion(0, 0, 0, 0);
    for (int i = 0; i < m_RefreshRects.GetCount(); i++) {
        const RECT& rc = m_RefreshRects[i];
        // One empty rectangle outweighs the rest, so the union needn't be finished. A caller whose
        // own rectangle happens to be empty gets a full repaint too.
        if (IsRectEmpty(&rc)) {
            bWhole = true;
            break;
        }
        rcUnion.UnionRect(rcUnion, &rc);
    }
    // Queue and flag are cleared before the update, so a request made while painting starts a new
    // timer and isn't lost.
    m_RefreshRects.RemoveAll();
    m_cbRefreshPending = 0;
    m_nRefreshCount++;
    if (bWhole) {
        m_rcLastRefresh.SetRectEmpty();
        UpdateGameView(nullptr);
    } else {
        m_rcLastRefresh = rcUnion;
        UpdateGameView(&m_rcLastRefresh);
    }
}

void CGameClientView::OnTimer(UINT_PTR nIDEvent) {
    switch (nIDEvent) {
    case IDT_CHANGE_BANKER: ShowChangeBanker(false); return;
    case IDT_DISPATCH_DELAY:
        // Windows timers repeat, so this one is killed to act as a single delay.
        KillTimer(IDT_DISPATCH_DELAY);
        SetTimer(IDT_DISPATCH_CARD, DISPATCH_CARD_TIME, nullptr);
        // The fourth cards stay hidden through the deal; OnDispatchTick or ShowAllCards uncovers
        // them.
        for (int i = 0; i < HAND_COUNT; i++) m_CardControl[i].SetHideFourthCard(true);
        return;
    case IDT_DISPATCH_CARD: OnDispatchTick(); return;
    case IDT_CARD_TYPE: OnCardTypeTick(); return;
    case IDT_REFRESH: OnRefreshTimer(); return;
    default: CGameFrameView::OnTimer(nIDEvent); return;
    }
}

// ---- reset and layout ----

void CGameClientView::ResetGameView() {
    m_cbTypeTimer = 0;
    // The window tests allow a reset before the view has been created.
    if (GetSafeHwnd() != nullptr) KillTimer(IDT_CARD_TYPE);
    memset(m_nTypeAnimation, 0, sizeof(m_nTypeAnimation));
    m_llMeScore = 0;
    memset(m_cbCardType, NO_CARD_TYPE, sizeof(m_cbCardType));
    memset(m_llMeJetton, 0, sizeof(m_llMeJetton));
    memset(m_llAllJetton, 0, sizeof(m_llAllJetton));
    m_wBankerChair = INVALID_CHAIR;
    m_wBankerTime = 0;
    m_llBankerScore = 0;
    m_llBankerWinScore = 0;
    m_llTempBankerWinScore = 0;
    m_llMeCurGameScore = 0;
    m_llCurrentJetton = 0;
    m_cbHighlightArea = NO_AREA;
    m_wMeChairID = INVALID_CHAIR;
    m_cbShowChangeBanker = 0;
    m_cbResultPending = 0;
    m_llAreaLimitScore = 0;
    // Equal indices are enough to empty the ring, so the old records needn't be erased.
    m_nScoreHead = m_nRecordFirst = m_nRecordLast = 0;
    m_llMeAccumulated = 0;
    m_ApplyUser.ClearApplyUser();
    if (m_DlgPlayerBet.GetSafeHwnd() != nullptr) m_DlgPlayerBet.ClearPlayerBets();
    ResetRound();
    // The cancel button is created right after this one in OnCreate, so one test covers both.
    if (m_btApplyBanker.GetSafeHwnd() != nullptr) {
        m_btApplyBanker.ShowWindow(SW_SHOW);
        m_btApplyBanker.EnableWindow(FALSE);
        m_btCancelBanker.ShowWindow(SW_HIDE);
        m_btCancelBanker.SetButtonImage(AfxGetInstanceHandle(), L"BT_CANCEL_APPLY", false);
    }
    ClearNumbers();
    for (int i = 0; i < HAND_COUNT; i++) m_CardControl[i].SetCardData(nullptr, 0);
    for (int i = 0; i < AREA_COUNT; i++) {
        m_JettonControl[i].ClearJetton();
        if (m_JettonArea[i].GetSafeHwnd() != nullptr) m_JettonArea[i].ShowWindow(SW_HIDE);
    }
}

// Hands and numbers are plain objects and are placed first; the buttons need windows and follow
// after the check further down. Some places are fixed, others follow the centre or the right and
// bottom edges.
void CGameClientView::RectifyGameView(int nWidth, int nHeight) {
    LoadImages();
    const int a = nWidth / 2, b = nHeight / 2;
    const int nShadowW = m_ImageAreaShadow.IsNull() ? 0 : m_ImageAreaShadow.GetWidth();
    const int nShadowH = m_ImageAreaShadow.IsNull() ? 0 : m_ImageAreaShadow.GetHeight();
    for (int i = 0; i < AREA_COUNT; i++) {
        CRect rcArea(0, 0, 0, 0);
        if (m_JettonArea[i].GetSafeHwnd() != nullptr) m_JettonArea[i].GetWindowRect(&rcArea);
        // Centres the shadow over the area: an area 150 wide with a shadow of 130 shifts it by 10.
        // A larger shadow gives a negative shift.
        m_ptAreaShadow[i].x = kShadowBase[i].x + (rcArea.Width() - nShadowW) / 2;
        m_ptAreaShadow[i].y = kShadowBase[i].y + (rcArea.Height() - nShadowH) / 2;
    }

    m_CardControl[0].SetAnchorPos(a, 82, 1, 0);
    // Hands 1 and 4 stand 138 pixels from the left and right edges, hands 2 and 3 lie 91 pixels
    // either side of the centre.
    m_CardControl[1].SetAnchorPos(138, 388, 0, 2);
    m_CardControl[2].SetAnchorPos(a - 91, 515, 1, 2);
    m_CardControl[3].SetAnchorPos(a + 91, 515, 1, 2);
    m_CardControl[4].SetAnchorPos(nWidth - 138, 388, 2, 2);
    m_DealCardControl.SetAnchorPos(a, b - 100, 1, 0);

    m_TotalScore.SetNumberPos(a, b - 87, 1);
    static const POINT kMeBet[AREA_COUNT] = {{336, 220}, {430, 305}, {581, 305}, {680, 220}};
    static const POINT kAllBet[AREA_COUNT] = {{282, 305}, {420, 402}, {594, 402}, {733, 305}};
    static const BYTE kAllAlign[AREA_COUNT] = {2, 2, 0, 0};
    const POINT kAreaScore[AREA_COUNT] = {{a - 241, 230}, {a - 80, 315}, {a + 70, 315}, {a + 235, 230}};
    static const BYTE kScoreAlign[AREA_COUNT] = {0, 1, 1, 2};
    for (int i = 0; i < AREA_COUNT; i++) {
        m_MeBet[i].SetNumberPos(kMeBet[i].x, kMeBet[i].y, 1);
        m_AllBet[i].SetNumberPos(kAllBet[i].x, kAllBet[i].y, kAllAlign[i]);
        m_AreaScore[i].SetNumberPos(kAreaScore[i].x, kAreaScore[i].y, kScoreAlign[i]);
    }
    m_ptHistory.SetPoint(nWidth - 285, nHeight - 113);

    // Layout can be asked for before OnCreate has made the buttons.
    if (m_btJetton[0].GetSafeHwnd() == nullptr) return;
    // Gathers the ten button moves so that they happen in one go. The 12 is just the initial room.
    // Each call may return a different handle, which is why hDwp is assigned again every time.
    HDWP hDwp = BeginDeferWindowPos(12);
    const UINT uFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    CRect rcButton;
    m_btJetton[2].GetWindowRect(&rcButton);
    const int w = rcButton.Width();
    for (int k = 0; k < 6; k++) {
        // With buttons 60 wide the step is 61, so the first five start at nWidth - 404, - 343, -
        // 282, - 221 and - 160. The sixth starts at nWidth - 100, one pixel left of the regular
        // step.
        const int x = k < 5 ? nWidth - 404 + (w + 1) * k : nWidth - 405 + (w + 1) * 5;
        hDwp = DeferWindowPos(hDwp, m_btJetton[k + 2].GetSafeHwnd(), nullptr, x, kJettonButtonY[k], 0, 0, uFlags);
    }
    const int nApplyBackH = m_ImageApplyBack.IsNull() ? 0 : m_ImageApplyBack.GetHeight();
    m_btApplyBanker.GetWindowRect(&rcButton);
    hDwp = DeferWindowPos(hDwp, m_btApplyBanker.GetSafeHwnd(), nullptr, nWidth - rcButton.Width() - 7,
                          nApplyBackH - 6, 0, 0, uFlags);
    m_btCancelBanker.GetWindowRect(&rcButton);
    hDwp = DeferWindowPos(hDwp, m_btCancelBanker.GetSafeHwnd(), nullptr, nWidth - rcButton.Width() - 7,
                          nApplyBackH - 6, 0, 0, uFlags);
    hDwp = DeferWindowPos(hDwp, m_btScoreMoveL.GetSafeHwnd(), nullptr, nWidth - 305, nHeight - 96, 0, 0, uFlags);
    hDwp = DeferWindowPos(hDwp, m_btScoreMoveR.GetSafeHwnd(), nullptr, nWidth - 32, nHeight - 96, 0, 0, uFlags);
    EndDeferWindowPos(hDwp);
}

// ---- drawing ----

void CGameClientView::DrawPanelText(CDC* pDC, const wchar_t* pszText, COLORREF crText, int nLeft, int nTop, int nRight,
                               int nBottom) {
    CRect rc(nLeft, nTop, nRight, nBottom);
    // The device context is shared with the other drawing code, so its background mode is put back
    // afterwards.
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CSkinButton::DrawTextString(pDC, pszText, crText, RGB(0, 0, 0), &rc,
                                DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    pDC->SetBkMode(nOldMode);
}

// Paints from back to front, and the order decides what covers what: background, panels, notice
// and history, then bet piles, cards, type marks and last the numbers.
void CGameClientView::DrawGameView(CDC* pDC, int nWidth, int nHeight) {
    LoadImages();
    const int a = nWidth / 2, b = nHeight / 2;
    if (!m_ImageBack.IsNull())
        m_ImageBack.DrawImage(pDC, (nWidth - m_ImageBack.GetWidth()) / 2, (nHeight - m_ImageBack.GetHeight()) / 2);

    // The shadow appears just while a chip is in hand, on the first area that reports the mouse
    // over it.
    if (m_llCurrentJetton != 0 && !m_ImageAreaShadow.IsNull()) {
        for (int i = 0; i < AREA_COUNT; i++) {
            if (m_JettonArea[i].GetSafeHwnd() != nullptr && m_JettonArea[i].IsHovering()) {
                m_ImageAreaShadow.DrawImage(pDC, m_ptAreaShadow[i].x, m_ptAreaShadow[i].y);
                break;
            }
        }
    }

    m_ApplyUser.DrawApplyList(pDC, nWidth);
    DrawClock(pDC);
    DrawBankerPanel(pDC, nWidth, nHeight);
    DrawMePanel(pDC);

    if (m_cbShowChangeBanker) {
        CPngImage* pImage = &m_ImageChangeBanker;
        // No banker is tested first: with the player's own chair unset as well, the two would be
        // equal and the wrong notice would appear.
        if (m_wBankerChair == INVALID_CHAIR)
            pImage = &m_ImageNoBanker;
        else if (m_wBankerChair == m_wMeChairID)
            pImage = &m_ImageMeBanker;
        if (!pImage->IsNull())
            pImage->DrawImage(pDC, a - pImage->GetWidth() / 2, b - pImage->GetHeight() / 2 + 125);
    }

    DrawHistory(pDC);

    for (int i = 0; i < AREA_COUNT; i++) m_JettonControl[i].DrawJetton(pDC);
    for (int i = 0; i < HAND_COUNT; i++) m_CardControl[i].DrawCardControl(pDC);
    m_DealCardControl.DrawCardControl(pDC);
    DrawCardTypes(pDC);

    if (m_cbShowResult) m_TotalScore.Draw(pDC);
    const bool bBetting = GetGameStatus() == GS_BETTING;
    for (int i = 0; i < AREA_COUNT; i++) {
        // A result number replaces the player's own bet on the area instead of being drawn over
        // it.
        if (m_cbShowResult)
            m_AreaScore[i].Draw(pDC);
        else
            m_MeBet[i].Draw(pDC);
        if (bBetting) m_AllBet[i].Draw(pDC);
    }
}

void CGameClientView::DrawClock(CDC* pDC) {
    const BYTE cbStatus = GetGameStatus();
    if (!m_ImageWaitTag.IsNull()) {
        const int nCell = m_ImageWaitTag.GetWidth() / 3;
        // The image has three cells side by side: 1 for betting, 2 for game end and 0 for other
        // states.
        const int nIndex = cbStatus == GS_BETTING ? 1 : (cbStatus == GS_GAME_END ? 2 : 0);
        m_ImageWaitTag.DrawImage(pDC, 154, 151, nCell, m_ImageWaitTag.GetHeight(), nCell * nIndex, 0);
    }
    if (m_ImageTimerNum.IsNull()) return;
    const WORD wSeconds = m_wMeChairID < MAX_VIEW_CHAIR ? GetUserTimer(m_wMeChairID) : 0;
    const int d = m_ImageTimerNum.GetWidth() / 10, h = m_ImageTimerNum.GetHeight();
    int nDigits = 0;
    // The loop counts at least one digit, so zero seconds is drawn as 0 and not left blank.
    for (WORD w = wSeconds; nDigits == 0 || w > 0; w /= 10) nDigits++;
    // Digits are drawn from the right. With d = 20 and 45 seconds, x starts at 209 + 20 - 20 = 209
    // for the 5 and moves 19 left to 190 for the 4, so neighbours overlap by one pixel.
    int x = 209 + d * nDigits / 2 - d;
    WORD w = wSeconds;
    for (int i = 0; i < nDigits; i++, w /= 10, x -= d - 1)
        m_ImageTimerNum.DrawImage(pDC, x, 153, d, h, (w % 10) * d, 0);
}

void CGameClientView::DrawBankerPanel(CDC* pDC, int nWidth, int nHeight) {
    const int a = nWidth / 2, b = nHeight / 2;
    const tagUserData* pBanker = m_wBankerChair != INVALID_CHAIR ? GetUserInfo(m_wBankerChair) : nullptr;
    wchar_t szText[64];
    if (pBanker != nullptr) {
        DrawUserFace(pDC, pBanker, a - 156, b - 339, pBanker->cbUserStatus == USER_OFFLINE, false);
        DrawPanelText(pDC, pBanker->szNickName, kWhite, a - 63, b - 336, a + 20, b - 321);
        swprintf(szText, 64, L"%I64d", (long long)pBanker->lScore);
    } else {
        // A zeroed record goes to the face drawing when no player holds the bank; the score then
        // comes from m_llBankerScore instead of a user record.
        tagUserData Empty;
        memset(&Empty, 0, sizeof(Empty));
        DrawUserFace(pDC, &Empty, a - 156, b - 339, false, false);
        DrawPanelText(pDC, m_cbEnableSysBanker ? L"系统坐庄" : L"无人坐庄", kWhite, a - 63, b - 336, a + 20, b - 321);
        swprintf(szText, 64, L"%I64d", (long long)m_llBankerScore);
    }
    DrawPanelText(pDC, szText, kYellow, a - 63, b - 319, a + 20, b - 304);
    swprintf(szText, 64, L"%I64d", (long long)m_llBankerWinScore);
    DrawPanelText(pDC, szText, kRed, a - 63, b - 302, a + 20, b - 287);
    swprintf(szText, 64, L"%ld", (long)m_wBankerTime);
    DrawPanelText(pDC, szText, kWhite, a + 80, b - 336, a + 163, b - 321);
    swprintf(szText, 64, L"%ld", (long)(pBanker != nullptr ? pBanker->dwCharm : 0));
    DrawPanelText(pDC, szText, kWhite, a + 80, b - 321, a + 163, b - 306);
}

void CGameClientView::DrawMePanel(CDC* pDC) {
    const tagUserData* pMe = m_wMeChairID < MAX_VIEW_CHAIR ? GetUserInfo(m_wMeChairID) : nullptr;
    if (pMe == nullptr) return;
    const bool bBanker = m_wMeChairID == m_wBankerChair;
    DrawUserFace(pDC, pMe, 351, 634, pMe->cbUserStatus == USER_OFFLINE, false);
    DrawPanelText(pDC, pMe->szNickName, kWhite, 444, 635, 584, 650);
    // Picks the score to show. From 10000, bets of 300 and 200 leave 9500 during the round, and a
    // result of 500 then shows 10500. The result is added to the full score, not to the reduced
    // one. A banker has no own bets to subtract, so the live user score is shown until the results
    // are.
    LONGLONG llScore = m_llMeScore;
    if (GetGameStatus() == GS_FREE)
        llScore = m_llMeScore;
    else if (m_cbShowResult)
        llScore = m_llMeScore + m_llMeCurGameScore;
    else if (bBanker)
        llScore = pMe->lScore;
    else
        for (int i = 1; i <= AREA_COUNT; i++) llScore -= m_llMeJetton[i];
    wchar_t szText[64];
    swprintf(szText, 64, L"%I64d", (long long)llScore);
    DrawPanelText(pDC, szText, kYellow, 444, 652, 527, 667);
    swprintf(szText, 64, L"%I64d", (long long)(bBanker ? m_llBankerWinScore : m_llMeAccumulated));
    DrawPanelText(pDC, szText, kRed, 444, 669, 527, 684);
    swprintf(szText, 64, L"%ld", (long)pMe->dwCharm);
    DrawPanelText(pDC, szText, kWhite, 587, 650, 670, 665);
}

void CGameClientView::DrawHistory(CDC* pDC) {
    if (m_ImageWinFlags.IsNull()) return;
    const int nCell = m_ImageWinFlags.GetWidth() / 4, nHeight = m_ImageWinFlags.GetHeight();
    int nIndex = m_nScoreHead;
    // Stops at the write position, so a short history leaves the rest of the page blank. Rounds
    // run to the right and areas downwards.
    for (int j = 0; j < HISTORY_SHOWN && nIndex != m_nRecordLast; j++, nIndex = (nIndex + 1) % HISTORY_SLOTS) {
        const tagClientGameRecord& Record = m_GameRecord[nIndex];
        for (int k = 0; k < AREA_COUNT; k++) {
            // Cells 0 and 1 are a won area without and with a bet by the player, 2 and 3 a lost
            // one without and with.
            const int nFlag = (Record.cbWinArea[k] ? 0 : 2) + (Record.nMeResult[k] != 0 ? 1 : 0);
            m_ImageWinFlags.DrawImage(pDC, m_ptHistory.x + 25 * j, m_ptHistory.y + 25 * k, nCell, nHeight,
                                      nCell * nFlag, 0);
        }
    }
}

void CGameClientView::DrawCardTypes(CDC* pDC) {
    if (m_ImageCardType.IsNull()) return;
    const int nAniCell = m_ImageCardTypeAni.IsNull() ? 0 : m_ImageCardTypeAni.GetWidth() / 5;
    for (int i = 0; i < HAND_COUNT; i++) {
        if (m_cbCardType[i] == NO_CARD_TYPE) continue;
        const CPoint pt = GetTypeMarkPos(i);
        const int c = m_nTypeAnimation[i];
        // A counter of 5 gives frame 0 and 1 gives frame 4.
        const int nFrame = 5 - c;
        if (c > 0 && nAniCell > 0) {
            const int nAniHeight = m_ImageCardTypeAni.GetHeight();
            m_ImageCardTypeAni.DrawImage(pDC, pt.x + (m_nTypeCellWidth - nAniCell) / 2,
                                         pt.y + (m_nTypeCellHeight - nAniHeight) / 2, nAniCell, nAniHeight,
                                         nAniCell * nFrame, 0);
        }
        // The mark itself appears from frame 3 on, drawn over the animation, and stays once the
        // counter is 0.
        if (c == 0 || nFrame > 2)
            m_ImageCardType.DrawImage(pDC, pt.x, pt.y, m_nTypeCellWidth, m_nTypeCellHeight, 0,
                                      m_cbCardType[i] * m_nTypeCellHeight);
    }
}

// ---- input ----

BOOL CGameClientView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // With a chip in hand the view itself shows the forbidden cursor, since bets are placed on the
    // area windows. Returning TRUE keeps the default cursor from being set over it.
    if (m_llCurrentJetton != 0 && nHitTest == HTCLIENT) {
        SetCursor(LoadCursor(nullptr, IDC_NO));
        return TRUE;
    }
    return CGameFrameView::OnSetCursor(pWnd, nHitTest, message);
}

void CGameClientView::OnLButtonDown(UINT nFlags, CPoint point) {
    for (int i = 0; i < HAND_COUNT; i++) m_CardControl[i].OnLButtonDown(point.x, point.y);
    CGameFrameView::OnLButtonDown(nFlags, point);
}

void CGameClientView::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // Windows reports the second press of a quick pair as a double click, so it is passed on as a
    // normal press and fast clicks aren't lost.
    for (int i = 0; i < HAND_COUNT; i++) m_CardControl[i].OnLButtonDown(point.x, point.y);
    CGameFrameView::OnLButtonDblClk(nFlags, point);
}

void CGameClientView::OnMouseMove(UINT nFlags, CPoint point) {
    for (int i = 0; i < HAND_COUNT; i++) m_CardControl[i].OnMouseMove(point.x, point.y);
    CGameFrameView::OnMouseMove(nFlags, point);
}

void CGameClientView::OnLButtonUp(UINT nFlags, CPoint point) {
    for (int i = 0; i < HAND_COUNT; i++) m_CardControl[i].OnLButtonUp(point.x, point.y);
    CGameFrameView::OnLButtonUp(nFlags, point);
}

// lParam is the address of a POINT in screen coordinates. It is copied before conversion, so the
// sender's point stays unchanged.
LRESULT CGameClientView::OnViewLButtonUp(WPARAM, LPARAM lParam) {
    if (lParam == 0) return 0;
    POINT pt = *reinterpret_cast<const POINT*>(lParam);
    ScreenToClient(&pt);
    for (int i = 0; i < HAND_COUNT; i++) m_CardControl[i].OnLButtonUp(pt.x, pt.y);
    return 0;
}

void CGameClientView::OnRButtonDown(UINT nFlags, CPoint point) {
    OnAreaRButtonDown();
    CGameFrameView::OnRButtonDown(nFlags, point);
}

void CGameClientView::ToggleOperatorWindow(CWnd& Window) {
    if (m_wMeChairID >= MAX_VIEW_CHAIR || Window.GetSafeHwnd() == nullptr) return;
    const tagUserData* pMe = GetUserInfo(m_wMeChairID);
    // The right is read from the user record at each click, so it doesn't depend on the button
    // having been shown, and losing the right takes effect at once.
    if (pMe == nullptr || (pMe->dwUserRight & USER_RIGHT_GAME_CONTROL) == 0) return;
    Window.ShowWindow(Window.IsWindowVisible() ? SW_HIDE : SW_SHOW);
}

BOOL CGameClientView::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT uID = LOWORD(wParam);
    if (uID >= IDC_JETTON_BUTTON_1 && uID <= IDC_JETTON_BUTTON_5000000) {
        // The button IDs must be consecutive and in the order of the values: the third ID gives
        // index 2, which is 100 in the default table.
        SetCurrentJetton(m_llJettonValue[uID - IDC_JETTON_BUTTON_1]);
        return TRUE;
    }
    switch (uID) {
    // One message serves both buttons: 1 asks for the bank and 0 withdraws or steps down.
    case IDC_APPLY_BANKER: SendToMain(WM_APPLY_BANKER, 1); return TRUE;
    case IDC_CANCEL_BANKER: SendToMain(WM_APPLY_BANKER, 0); return TRUE;
    case IDC_SCORE_MOVE_L: OnScoreMove(true); return TRUE;
    case IDC_SCORE_MOVE_R: OnScoreMove(false); return TRUE;
    case IDC_OPEN_ADMIN: ToggleOperatorWindow(m_AdminDlg); return TRUE;
    case IDC_PLAYER_BET: ToggleOperatorWindow(m_DlgPlayerBet); return TRUE;
    default: break;
    }
    return CGameFrameView::OnCommand(wParam, lParam);
}
