// The baccarat table: state, layout, bets, the deal, the history ring and
// the drawing of one frame.
#include "games/baccarat/GameClientView.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "GameFrameDlg.h"
#include "components/courier/Courier.h"
#include "components/courier/HintMsgBox.h"

namespace {

// Holds the state of the betting table and paints it: setters store what they are given and ask
// for a redraw where needed, and DrawGameView builds the whole frame from the stored state. A deal
// starts in SetCardInfo, turns one card a second in OnDispatchCardTick and closes in
// FinishDispatchCard, which books the history and starts the winner flash, so the end scores must
// be set before it closes. The chip in hand, m_lCurrentJetton, ties the chip buttons, the cursor
// and clicks together. Clicks and banker requests go to the main window as messages and change no
// bets here; those arrive through the setters.
const wchar_t SOURCE_NAME[] = L"GameClientView";
const COLORREF LABEL_COLOR = RGB(211, 149, 62);
const COLORREF SCORE_COLOR = RGB(254, 255, 0);
const COLORREF LOSS_COLOR = RGB(1, 255, 151);
const COLORREF CHARM_COLOR = RGB(255, 102, 0);
const COLORREF GAMES_COLOR = RGB(218, 195, 127);
const COLORREF WHITE = RGB(255, 255, 255);
const COLORREF BLACK = RGB(0, 0, 0);

const UINT JETTON_BUTTON_BITMAP[JETTON_COUNT] = {IDB_JETTON_100,    IDB_JETTON_1000,    IDB_JETTON_10000,
                                                 IDB_JETTON_100000, IDB_JETTON_1000000, IDB_JETTON_5000000};
// Runs parallel to s_lJettonValue: OnSetCursor finds the chip in hand there and takes the cursor
// at the same index, so both lists must keep one order.
const UINT JETTON_CURSOR[JETTON_COUNT] = {IDC_CURSOR_100,    IDC_CURSOR_1000,    IDC_CURSOR_10000,
                                          IDC_CURSOR_100000, IDC_CURSOR_1000000, IDC_CURSOR_5000000};
// The hit test's order of the overlapping areas.
const BYTE HIT_ORDER[AREA_COUNT] = {1, 2, 3, 4, 6, 5, 7, 8};

// %I64d is the Microsoft format for a 64-bit integer. Scores are LONGLONG, and a plain %d would
// read only part of the argument.
CString FormatScore(LONGLONG lScore) {
    CString str;
    str.Format(L"%I64d", lScore);
    return str;
}

CString FormatCount(DWORD dwCount) {
    CString str;
    str.Format(L"%ld", (long)dwCount);
    return str;
}

// The colour stays set in the device context afterwards, so text drawn next must set its own. The
// background shows through because DrawGameView sets the mode to TRANSPARENT first.
void ColourText(CDC* pDC, int nXPos, int nYPos, const wchar_t* pszText, COLORREF crText) {
    pDC->SetTextColor(crText);
    pDC->TextOut(nXPos, nYPos, pszText);
}

}  // namespace

// Measures a name in columns: a character above 255 counts as two, others as one. Up to 9 columns
// the name is returned whole; a longer one is cut to at most 6 columns plus three dots.
// "abcdefghij" is 10 wide and becomes "abcdef...", while four Chinese characters are 8 wide and
// stay. The pointer must not be null.
CString CGameClientView::GetShortName(const wchar_t* pszName) {
    int nWidth = 0;
    for (const wchar_t* p = pszName; *p != 0; p++) nWidth += *p > 255 ? 2 : 1;
    if (nWidth <= 9) return CString(pszName);
    CString str;
    int nRunning = 0;
    for (const wchar_t* p = pszName; *p != 0; p++) {
        nRunning += *p > 255 ? 2 : 1;
        // The test comes before the append, so a double-width character that would pass column 6
        // is left out: after five narrow letters a wide one makes 7, and the result has just the
        // five letters.
        if (nRunning > 6) break;
        str += *p;
    }
    return str + L"...";
}

// Must stay in ascending order. PlaceUserJetton walks it from the end to use the largest chips
// first, and the index is also the chip's cell in the m_ImageJettonView strip.
const LONGLONG CGameClientView::s_lJettonValue[JETTON_COUNT] = {100, 1000, 10000, 100000, 1000000, 5000000};

// Client pixels, indexed straight by area number 1 to 8; entry 0 is a filler. Areas 2 and 6
// overlap between y 425 and 435, which is why the hit test needs a fixed order. The positions are
// fixed and do not follow the window size given to RectifyGameView.
const RECT CGameClientView::s_rcArea[AREA_COUNT + 1] = {
    {0, 0, 0, 0},         {7, 231, 247, 423},   {247, 334, 530, 436}, {530, 231, 778, 423},
    {7, 425, 247, 502},   {530, 425, 778, 502}, {247, 425, 530, 501}, {7, 145, 247, 231},
    {530, 145, 778, 231},
};
// Anchors for the numbers on each area: the horizontal middle, 10 pixels above the vertical one.
// Area 1 spans y 231 to 423, whose middle is 327, and has 317 here. That leaves room for the own
// bet, drawn 25 pixels lower.
const POINT CGameClientView::s_ptAreaCentre[AREA_COUNT + 1] = {
    {0, 0}, {127, 317}, {388, 375}, {654, 317}, {127, 453}, {654, 453}, {388, 453}, {127, 178}, {654, 178},
};
// Cell in the highlight strip and its drawing position, by area number. The strip's order is not
// the area order: area 3 uses cell 0 and area 2 uses cell 6. s_FlashArea has the same cell numbers
// with other positions, so a rearranged picture needs both tables changed if both strips change.
const CGameClientView::tagFlashCell CGameClientView::s_FlashAreaEx[AREA_COUNT + 1] = {
    {0, 0, 0},      {1, -18, 218}, {6, 245, 287}, {0, 508, 218}, {5, -17, 376},
    {4, 509, 375},  {7, 245, 377}, {3, -16, 100}, {2, 507, 96},
};
const CGameClientView::tagFlashCell CGameClientView::s_FlashArea[AREA_COUNT + 1] = {
    {0, 0, 0},     {1, 38, 260},  {6, 300, 318}, {0, 572, 258}, {5, 35, 409},
    {4, 571, 410}, {7, 305, 408}, {3, 36, 124},  {2, 573, 125},
};

// The buttons are created in OnCreate with this view as parent, so their click notifications
// arrive here and not at the dialog. A new button needs an entry here as well as in the OnCreate
// table.
BEGIN_MESSAGE_MAP(CGameClientView, CGameFrameView)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_BN_CLICKED(IDC_JETTON_BUTTON_100, OnJettonButton100)
    ON_BN_CLICKED(IDC_JETTON_BUTTON_1000, OnJettonButton1000)
    ON_BN_CLICKED(IDC_JETTON_BUTTON_10000, OnJettonButton10000)
    ON_BN_CLICKED(IDC_JETTON_BUTTON_100000, OnJettonButton100000)
    ON_BN_CLICKED(IDC_JETTON_BUTTON_1000000, OnJettonButton1000000)
    ON_BN_CLICKED(IDC_JETTON_BUTTON_5000000, OnJettonButton5000000)
    ON_BN_CLICKED(IDC_APPLY_BANKER, OnApplyBanker)
    ON_BN_CLICKED(IDC_CANCEL_BANKER, OnCancelBanker)
    ON_BN_CLICKED(IDC_SCORE_MOVE_L, OnScoreMoveL)
    ON_BN_CLICKED(IDC_SCORE_MOVE_R, OnScoreMoveR)
    ON_BN_CLICKED(IDC_VIEW_CHART, OnViewChart)
    ON_BN_CLICKED(IDC_BANK_DRAW, OnBankDraw)
    ON_BN_CLICKED(IDC_BANK_STORAGE, OnBankStorage)
END_MESSAGE_MAP()

CGameClientView::CGameClientView()
    : CGameFrameView(true, 24, nullptr),
      m_wMeChairID(INVALID_CHAIR),
      m_cbAreaFlash(AREA_NONE),
      m_bEnableSysBanker(0),
      m_wBankerTime(0),
      m_lBankerWinScore(0),
      m_lTmpBankerWinScore(0),
      m_lMeMaxScore(0),
      m_lAreaLimitScore(0),
      m_nScoreHead(0),
      m_lMeStatisticScore(0),
      m_nRecordFirst(0),
      m_nRecordLast(0),
      m_cbWinnerSide(AREA_NONE),
      m_lCurrentJetton(0),
      m_bShowChangeBanker(0),
      m_bDispatchCard(0),
      m_wBankerUser(INVALID_CHAIR),
      m_lBankerScore(0),
      m_lMeCurGameScore(0),
      m_lMeCurGameReturnScore(0),
      m_lBankerCurGameScore(0),
      m_lGameRevenue(0),
      m_cbShownPlayer(0),
      m_cbShownBanker(0),
      m_ptDispatchCard(0, 0),
      m_bImagesLoaded(false) {
    // The bet and flash arrays have one slot more than there are areas, so that area numbers index
    // them directly; sizeof clears slot 0 too.
    memset(m_lMeScore, 0, sizeof(m_lMeScore));
    memset(m_lAllScore, 0, sizeof(m_lAllScore));
    memset(m_bFlashFlag, 0, sizeof(m_bFlashFlag));
    memset(m_cbFlashCount, 0, sizeof(m_cbFlashCount));
    memset(m_GameRecordArrary, 0, sizeof(m_GameRecordArrary));
    memset(&m_HandRecord, 0, sizeof(m_HandRecord));
    m_CardControl[0].SetDisplayFlag(true);
    m_CardControl[1].SetDisplayFlag(true);
}

CGameClientView::~CGameClientView() {}

// ---------------------------------------------------------------------------
// The game frame

CGameFrameDlg* CGameClientView::GetFrameDlg() {
    // The view can exist without a window, and then there is no frame. FromHandlePermanent finds
    // only windows that already have a lasting MFC object and creates no temporary one, and the
    // cast gives null when the parent is another kind of window. Callers must handle null.
    if (m_hWnd == nullptr) return nullptr;
    return dynamic_cast<CGameFrameDlg*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

BYTE CGameClientView::GetViewGameStatus() {
    CGameFrameDlg* pDlg = GetFrameDlg();
    // Without a frame the table counts as free, so the drawing code shows neither the betting nor
    // the end phase.
    return pDlg != nullptr ? pDlg->GetGameStatus() : GS_FREE;
}

void CGameClientView::PlayViewMp3(const wchar_t* pszPath) {
    CGameFrameDlg* pDlg = GetFrameDlg();
    if (pDlg != nullptr) pDlg->PlayMp3Sound(pszPath, false);
}

void CGameClientView::PlayViewWave(const wchar_t* pszName) {
    CGameFrameDlg* pDlg = GetFrameDlg();
    if (pDlg != nullptr) pDlg->PlayGameSound(AfxGetInstanceHandle(), pszName);
}

// ---------------------------------------------------------------------------
// CGameFrameView

void CGameClientView::ResetGameView() {
    // Brings the table back to a state with no banker, no own chair, no bets and an empty history.
    // The three ring indexes become equal, which is how an empty ring is recognised, so the old
    // records need no wiping.
    memset(m_lMeScore, 0, sizeof(m_lMeScore));
    memset(m_lAllScore, 0, sizeof(m_lAllScore));
    m_cbShownPlayer = m_cbShownBanker = 0;
    m_wBankerUser = INVALID_CHAIR;
    m_wBankerTime = 0;
    m_lBankerScore = 0;
    m_lBankerWinScore = 0;
    m_lTmpBankerWinScore = 0;
    m_lGameRevenue = 0;
    memset(m_bFlashFlag, 0, sizeof(m_bFlashFlag));
    memset(m_cbFlashCount, 0, sizeof(m_cbFlashCount));
    m_lCurrentJetton = 0;
    m_cbWinnerSide = AREA_NONE;
    m_cbAreaFlash = AREA_NONE;
    m_wMeChairID = INVALID_CHAIR;
    m_bShowChangeBanker = 0;
    // Clearing this flag is what cancels a running deal: the next tick of the deal timer sees it,
    // stops the timer and books no result.
    m_bDispatchCard = 0;
    m_lMeCurGameScore = m_lMeCurGameReturnScore = m_lBankerCurGameScore = 0;
    m_lAreaLimitScore = 0;
    m_nRecordFirst = m_nRecordLast = m_nScoreHead = 0;
    m_lMeStatisticScore = 0;
    if (m_ApplyUser.m_hWnd != nullptr) m_ApplyUser.ClearAll();
    // Also empties the chip piles and the card text, and asks for the redraw that shows the reset
    // values.
    CleanUserJetton();
    // One button stands for both, as they are created together in OnCreate. The apply button is
    // left visible but disabled and the cancel button hidden, so neither can be pressed until
    // other code enables it.
    if (m_btApplyBanker.m_hWnd != nullptr) {
        m_btApplyBanker.ShowWindow(SW_SHOW);
        m_btApplyBanker.EnableWindow(FALSE);
        m_btCancelBanker.ShowWindow(SW_HIDE);
        m_btCancelBanker.SetButtonImage(IDB_CANCEL_BANKER, AfxGetInstanceHandle(), false, false, RGB(255, 0, 255));
    }
}

void CGameClientView::RectifyGameView(int nWidth, int nHeight) {
    m_ptHistory.SetPoint(nWidth / 2 - 118, nHeight / 2 + 242);
    m_ptNumber.SetPoint(nWidth / 2 - 101, nHeight / 2 + 258);
    m_CardControl[0].SetBenchmarkPos(CPoint(nWidth / 2 - 8, nHeight / 2 - 190), 2, 0);
    m_CardControl[1].SetBenchmarkPos(CPoint(nWidth / 2 + 10, nHeight / 2 - 190), 0, 0);
    // The layout can be asked for before the buttons exist. The points and card rows above need no
    // window and are set anyway; the first button stands for the others, which are created in the
    // same loop.
    if (m_btJetton100.m_hWnd == nullptr) return;

    const UINT uFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    CRect rcButton;
    // The width of the first chip button sets the spacing of the row, so the six should be equally
    // wide. With a window 800 wide and buttons 40 wide, the left edges are 339, 397, 455 and so
    // on, in steps of 40 + 18.
    m_btJetton100.GetWindowRect(&rcButton);
    CSkinButton* pJetton[JETTON_COUNT] = {&m_btJetton100,    &m_btJetton1000,    &m_btJetton10000,
                                          &m_btJetton100000, &m_btJetton1000000, &m_btJetton5000000};
    for (int k = 0; k < JETTON_COUNT; k++)
        pJetton[k]->SetWindowPos(nullptr, nWidth / 2 - 61 + k * (rcButton.Width() + 18), nHeight / 2 + 174, 0, 0,
                                 uFlags);
    // Apply and cancel share one position, so they have to be shown in turn, not together.
    m_btApplyBanker.SetWindowPos(nullptr, nWidth / 2 + 313, nHeight / 2 - 337, 0, 0, uFlags);
    m_btCancelBanker.SetWindowPos(nullptr, nWidth / 2 + 313, nHeight / 2 - 337, 0, 0, uFlags);
    // The history arrows use fixed coordinates, unlike the buttons placed relative to the window's
    // centre.
    m_btScoreMoveL.SetWindowPos(nullptr, 218, 591, 0, 0, uFlags);
    m_btScoreMoveR.SetWindowPos(nullptr, 749, 591, 0, 0, uFlags);
    m_btViewChart.SetWindowPos(nullptr, nWidth / 2 - 385, nHeight / 2 + 165, 0, 0, uFlags);
    m_btBankDraw.SetWindowPos(nullptr, nWidth / 2 - 236, nHeight / 2 + 177, 0, 0, uFlags);
    m_btBankStorage.SetWindowPos(nullptr, nWidth / 2 - 300, nHeight / 2 + 174, 0, 0, uFlags);
    // SWP_NOSIZE is left out on purpose of the call's effect: the list window is asked for zero
    // width and height at the corner, so it takes no room on the table.
    if (m_ApplyUser.m_hWnd != nullptr) m_ApplyUser.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
}

int CGameClientView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CGameFrameView::OnCreate(lpCreateStruct) == -1) return -1;
    // The windows' templates and the buttons' pictures are the program's.
    HINSTANCE hInstance = AfxGetInstanceHandle();
    HINSTANCE hResource = AfxGetResourceHandle();
    // Dialog templates are looked up through the resource handle, so it is pointed at the program
    // while the child windows are made and put back at the end. A return added in between must
    // restore it too, or later resource loads would look in the wrong module.
    AfxSetResourceHandle(hInstance);
    m_GameRecord.Create(IDD_DLG_RECORD, this);
    if (m_GameRecord.m_hWnd != nullptr) m_GameRecord.ShowWindow(SW_HIDE);
    m_ApplyUser.Create(IDD_DLG_APPLY_LIST, this);

    // One row for each button, so that creation and picture loading happen in a single loop and no
    // button is made without its picture.
    struct tagButton {
        CSkinButton* pButton;
        UINT uID, uBitmap;
        DWORD dwState;
    };
    // Buttons with this state appear greyed until something enables them. The chart and bank
    // storage buttons start enabled, and the cancel button starts hidden because its state lacks
    // WS_VISIBLE.
    const DWORD dwShown = WS_CHILD | WS_VISIBLE | WS_DISABLED;
    const tagButton Buttons[] = {
        {&m_btJetton100, IDC_JETTON_BUTTON_100, IDB_JETTON_100, dwShown},
        {&m_btJetton1000, IDC_JETTON_BUTTON_1000, IDB_JETTON_1000, dwShown},
        {&m_btJetton10000, IDC_JETTON_BUTTON_10000, IDB_JETTON_10000, dwShown},
        {&m_btJetton100000, IDC_JETTON_BUTTON_100000, IDB_JETTON_100000, dwShown},
        {&m_btJetton1000000, IDC_JETTON_BUTTON_1000000, IDB_JETTON_1000000, dwShown},
        {&m_btJetton5000000, IDC_JETTON_BUTTON_5000000, IDB_JETTON_5000000, dwShown},
        {&m_btApplyBanker, IDC_APPLY_BANKER, IDB_APPLY_BANKER, dwShown},
        {&m_btCancelBanker, IDC_CANCEL_BANKER, IDB_CANCEL_BANKER, WS_CHILD | WS_DISABLED},
        {&m_btScoreMoveL, IDC_SCORE_MOVE_L, IDB_SCORE_MOVE_L, dwShown},
        {&m_btScoreMoveR, IDC_SCORE_MOVE_R, IDB_SCORE_MOVE_R, dwShown},
        {&m_btViewChart, IDC_VIEW_CHART, IDB_VIEW_CHART, WS_CHILD | WS_VISIBLE},
        {&m_btBankDraw, IDC_BANK_DRAW, IDB_BANK_DRAW, dwShown},
        {&m_btBankStorage, IDC_BANK_STORAGE, IDB_BANK_STORAGE, WS_CHILD | WS_VISIBLE},
    };
    // The buttons start with an empty rectangle; RectifyGameView later moves them with SWP_NOSIZE
    // and so never gives them a size itself.
    const CRect rcCreate(0, 0, 0, 0);
    for (const tagButton& Button : Buttons) {
        Button.pButton->Create(nullptr, Button.dwState, rcCreate, this, Button.uID);
        Button.pButton->SetButtonImage(Button.uBitmap, hInstance, false, false, RGB(255, 0, 255));
    }
    if (m_DlgViewChart.m_hWnd == nullptr) m_DlgViewChart.Create(IDD_DLG_VIEW_CHART, this);
    AfxSetResourceHandle(hResource);
    return 0;
}

// ---------------------------------------------------------------------------
// Set by the dialog

void CGameClientView::SetMeMaxScore(LONGLONG lMeMaxScore) {
    m_lMeMaxScore = lMeMaxScore;
    UpdateGameView(nullptr);
}

void CGameClientView::SetAreaLimitScore(LONGLONG lAreaLimitScore) {
    m_lAreaLimitScore = lAreaLimitScore;
    UpdateGameView(nullptr);
}

void CGameClientView::SetBankerInfo(WORD wBankerViewChair, LONGLONG lBankerScore) {
    // A new banker starts with no games and no winnings, while a repeated call for the same chair
    // only renews the score. On a change of banker, call this before SetBankerScore, or the
    // figures set there are wiped.
    if (wBankerViewChair != m_wBankerUser) {
        m_wBankerUser = wBankerViewChair;
        m_wBankerTime = 0;
        m_lBankerWinScore = 0;
        m_lTmpBankerWinScore = 0;
    }
    m_lBankerScore = lBankerScore;
    UpdateGameView(nullptr);
}

void CGameClientView::SetBankerScore(WORD wBankerTime, LONGLONG lWinScore) {
    m_wBankerTime = wBankerTime;
    m_lBankerWinScore = lWinScore;
    UpdateGameView(nullptr);
}

// Adds one bet to an area: the amount goes to the area's total and is then broken into chips,
// largest first. 5,213,000 becomes one 5,000,000, two 100,000, one 10,000 and three 1,000 chips. A
// remainder below 100 is in the total but has no chip. An area outside 1 to 8 is reported and
// ignored.
void CGameClientView::PlaceUserJetton(BYTE cbArea, LONGLONG lScoreCount) {
    if (cbArea == 0 || cbArea > AREA_COUNT) {
        AssertCode(false, SOURCE_NAME, __LINE__);
        return;
    }
    m_lAllScore[cbArea] += lScoreCount;
    // Only a bet of exactly this amount lights the fire; 10,000,000 gives two of the largest chips
    // but no fire.
    if (lScoreCount == 5000000) SetJettonFlash(1, cbArea);
    const RECT& rc = s_rcArea[cbArea];
    const int nWidth = rc.right - rc.left, nHeight = rc.bottom - rc.top;
    bool bAdded = false;
    // One bet adds at most MAX_BET_CHIPS chips: a huge amount from the
    // server is counted in the total but does not grow the pile without end.
    LONGLONG lChipsLeft = MAX_BET_CHIPS;
    for (int i = JETTON_COUNT - 1; i >= 0 && lScoreCount > 0; i--) {
        LONGLONG lCount = lScoreCount / s_lJettonValue[i];
        lScoreCount -= lCount * s_lJettonValue[i];
        // Once the allowance is used up, lChipsLeft is 0 and smaller chips of the same bet are cut
        // to none as well. The amount was already taken off lScoreCount with the uncut count, so
        // the cut chips do not come back as smaller ones.
        if (lCount > lChipsLeft) {
            AssertCode(false, SOURCE_NAME, __LINE__);
            lCount = lChipsLeft;
        }
        lChipsLeft -= lCount;
        for (LONGLONG n = 0; n < lCount; n++) {
            tagJettonInfo Jetton;
            // Offsets are from the area's corner. Keeping 62 pixels free at the right and bottom
            // holds a chip of up to that size inside: area 6 is 76 high, so the offset is 0 to 13.
            // An area must be more than 62 pixels both ways, since at exactly 62 the remainder
            // would divide by zero.
            Jetton.nXPos = rand() % (nWidth - 62);
            Jetton.nYPos = rand() % (nHeight - 62);
            Jetton.nJettonIndex = i;
            m_JettonInfoArray[cbArea].Add(Jetton);
            bAdded = true;
        }
    }
    if (bAdded) UpdateGameView(nullptr);
}

void CGameClientView::SetMePlaceJetton(BYTE cbArea, LONGLONG lJettonCount) {
    if (cbArea == 0 || cbArea > AREA_COUNT) {
        AssertCode(false, SOURCE_NAME, __LINE__);
        return;
    }
    // Replaces the own bet on the area, where PlaceUserJetton adds to the total. Callers must pass
    // the full own amount, not the latest bet.
    m_lMeScore[cbArea] = lJettonCount;
    UpdateGameView(nullptr);
}

// Takes over the hand of both sides, player first, then banker. With a nonzero cbDeal the cards
// are turned over one by one; with zero they are shown at once and no result is booked. If either
// pointer is null, the hand and both rows are emptied.
void CGameClientView::SetCardInfo(const BYTE cbCardCount[2], const BYTE cbTableCardArray[2][3], BYTE cbDeal) {
    if (cbCardCount == nullptr || cbTableCardArray == nullptr) {
        memset(&m_HandRecord, 0, sizeof(m_HandRecord));
    } else {
        // A row holds three cards at most.
        m_HandRecord.cbPlayerCount = cbCardCount[0] > 3 ? 3 : cbCardCount[0];
        m_HandRecord.cbBankerCount = cbCardCount[1] > 3 ? 3 : cbCardCount[1];
        // Three bytes are copied for each side whatever the count, so the banker's cards start at
        // offset 3 even when the player has two. Both input rows must therefore be three bytes
        // long.
        memcpy(m_HandRecord.cbCards, cbTableCardArray[0], 3);
        memcpy(m_HandRecord.cbCards + 3, cbTableCardArray[1], 3);
        if (cbDeal != 0) {
            DispatchCard();
        } else {
            m_CardControl[0].SetCardData(m_HandRecord.cbCards, m_HandRecord.cbPlayerCount);
            m_CardControl[1].SetCardData(m_HandRecord.cbCards + 3, m_HandRecord.cbBankerCount);
        }
    }
    if (cbCardCount == nullptr || cbTableCardArray == nullptr) {
        m_CardControl[0].SetCardData(nullptr, 0);
        m_CardControl[1].SetCardData(nullptr, 0);
    }
    UpdateGameView(nullptr);
}

// Only stores the figures and does not redraw. FinishDispatchCard takes the win or loss from
// lMeCurGameScore, so this must run before the deal ends, or the history and sound would follow
// the previous game.
void CGameClientView::SetGameEndScore(LONGLONG lMeCurGameScore, LONGLONG lMeCurGameReturnScore,
                                      LONGLONG lBankerCurGameScore, LONGLONG lGameRevenue) {
    m_lMeCurGameScore = lMeCurGameScore;
    m_lMeCurGameReturnScore = lMeCurGameReturnScore;
    m_lBankerCurGameScore = lBankerCurGameScore;
    m_lGameRevenue = lGameRevenue;
}

void CGameClientView::SetCurrentJetton(LONGLONG lCurrentJetton) {
    AssertCode(lCurrentJetton >= 0, SOURCE_NAME, __LINE__);
    // Zero means no chip in hand: the cursor goes back to normal and a click on the table places
    // nothing.
    m_lCurrentJetton = lCurrentJetton;
}

void CGameClientView::SetWinnerSide(BYTE cbWinnerSide) {
    m_cbWinnerSide = cbWinnerSide;
    // m_cbAreaFlash is shared with the mouse highlight. Starting it at the winner shows the area
    // at once, and the timer then turns it off and on each second until AREA_NONE is set.
    m_cbAreaFlash = cbWinnerSide;
    if (m_hWnd != nullptr) {
        if (cbWinnerSide == AREA_NONE)
            KillTimer(IDI_FLASH_WINNER);
        else
            SetTimer(IDI_FLASH_WINNER, 1000, nullptr);
    }
    UpdateGameView(nullptr);
}

void CGameClientView::CleanUserJetton() {
    // Starts at slot 0, which holds no chips, simply to cover the whole array.
    for (int i = 0; i <= AREA_COUNT; i++) m_JettonInfoArray[i].RemoveAll();
    memset(m_lMeScore, 0, sizeof(m_lMeScore));
    memset(m_lAllScore, 0, sizeof(m_lAllScore));
    m_strCardExplain.clear();
    UpdateGameView(nullptr);
}

// Value 1 starts the fire on an area, or starts it over from the first frame; any other value
// stops it if it is burning. Areas outside 1 to 8 are ignored.
void CGameClientView::SetJettonFlash(BYTE cbOn, WORD wArea) {
    if (wArea == 0 || wArea > AREA_COUNT) return;
    if (cbOn == 1) {
        m_bFlashFlag[wArea] = 1;
        m_cbFlashCount[wArea] = 0;
        // Each area has its own timer number, so several fires burn independently. Setting a timer
        // that already runs replaces it and does not add a second one.
        if (m_hWnd != nullptr) SetTimer(IDI_FLASH_JETTON + wArea, 100, nullptr);
    } else if (m_bFlashFlag[wArea] != 0) {
        if (m_hWnd != nullptr) KillTimer(IDI_FLASH_JETTON + wArea);
        m_bFlashFlag[wArea] = 0;
        m_cbFlashCount[wArea] = 0;
        UpdateGameView(nullptr);
    }
}

void CGameClientView::ShowChangeBanker(bool bChangeBanker) {
    if (bChangeBanker) {
        // The notice takes itself down after 3 seconds, in OnTimer. Without a window there is no
        // timer, and it stays up until this is called with false.
        if (m_hWnd != nullptr) SetTimer(IDI_SHOW_CHANGE_BANKER, 3000, nullptr);
        m_bShowChangeBanker = 1;
    } else {
        if (m_hWnd != nullptr) KillTimer(IDI_SHOW_CHANGE_BANKER);
        m_bShowChangeBanker = 0;
    }
    UpdateGameView(nullptr);
}

// Despite their names, cbPlayerCount and cbBankerCount carry card points, as FinishDispatchCard
// passes them and DrawHistory compares them to find the winner. dwUserResult is 0 for a draw, 1
// for a win and 2 for a loss.
void CGameClientView::SetGameHistory(DWORD dwUserResult, BYTE cbPlayerCount, BYTE cbBankerCount, BYTE cbKingWinner,
                                     BYTE cbPlayerTwoPair, BYTE cbBankerTwoPair) {
    tagClientGameRecord& Record = m_GameRecordArrary[m_nRecordLast];
    memset(&Record, 0, sizeof(Record));
    Record.dwUserResult = dwUserResult;
    Record.cbPlayerCount = cbPlayerCount;
    Record.cbBankerCount = cbBankerCount;
    Record.cbKingWinner = cbKingWinner;
    Record.cbPlayerTwoPair = cbPlayerTwoPair;
    Record.cbBankerTwoPair = cbBankerTwoPair;
    // m_nRecordLast is the slot after the newest record, and equal indexes mean an empty ring. So
    // the ring can hold at most MAX_SCORE_HISTORY - 1 records, and one slot stays unused.
    m_nRecordLast = (m_nRecordLast + 1) % MAX_SCORE_HISTORY;
    if (m_nRecordLast == m_nRecordFirst) {
        // The oldest goes; the first shown follows it.
        const int nShownAge = (m_nScoreHead - m_nRecordFirst + MAX_SCORE_HISTORY) % MAX_SCORE_HISTORY;
        m_nRecordFirst = (m_nRecordFirst + 1) % MAX_SCORE_HISTORY;
        // If the strip began at the dropped record, it has to move on with it. Otherwise the head
        // would point at the free slot, where DrawHistory stops at once.
        if (nShownAge == 0) m_nScoreHead = m_nRecordFirst;
    }
    // With more records than the strip holds, each new one moves the strip to the newest
    // HISTORY_SHOWN, even if the user had scrolled back. On the first record too many, counted
    // from slot 0, m_nRecordLast is HISTORY_SHOWN + 1 and the head becomes 1. Adding
    // MAX_SCORE_HISTORY before the remainder keeps the result from going negative.
    if ((m_nRecordLast - m_nRecordFirst + MAX_SCORE_HISTORY) % MAX_SCORE_HISTORY > HISTORY_SHOWN) {
        m_nScoreHead = (m_nRecordLast + MAX_SCORE_HISTORY - HISTORY_SHOWN) % MAX_SCORE_HISTORY;
        if (m_btScoreMoveL.m_hWnd != nullptr) {
            // The strip now ends at the newest record and older ones are hidden on the left, so
            // only the left arrow has somewhere to go.
            m_btScoreMoveL.EnableWindow(TRUE);
            m_btScoreMoveR.EnableWindow(FALSE);
        }
    }
    // Record still refers to the slot just filled, though m_nRecordLast has moved past it.
    if (m_DlgViewChart.m_hWnd != nullptr) m_DlgViewChart.SetGameHistory(Record);
    UpdateGameView(nullptr);
}

// The list order is the order drawn in DrawQueueStrip. No check is made for a chair already
// listed, so adding it twice lists it twice.
void CGameClientView::AddApplyChair(WORD wViewChair) { m_ValleysList.Add(wViewChair); }

void CGameClientView::RemoveApplyChair(WORD wViewChair) {
    // Goes from the end because RemoveAt shifts the later entries down; going forward would skip
    // the neighbour of a removed one. Duplicates of the chair go as well.
    for (int i = m_ValleysList.GetCount() - 1; i >= 0; i--)
        if (m_ValleysList[i] == wViewChair) m_ValleysList.RemoveAt(i);
    UpdateGameView(nullptr);
}

// ---------------------------------------------------------------------------
// Rules

void CGameClientView::DeduceWinner(BYTE& cbWinner, BYTE& cbKingWinner, BYTE& cbPlayerTwoPair,
                                   BYTE& cbBankerTwoPair) {
    CGameLogic::DeduceWinner(m_HandRecord, cbWinner, cbKingWinner, cbPlayerTwoPair, cbBankerTwoPair);
}

void CGameClientView::UpdateCardExplain() {
    // The text is built from the number of cards turned so far, so during a deal it must be
    // refreshed after each card.
    CGameLogic::UpdateCardExplain(m_HandRecord, m_cbShownPlayer, m_cbShownBanker, m_strCardExplain);
}

// How much the area can still take, worked out by the game rules from the banker, his score, the
// area limit and all bets so far. An invalid area can take nothing.
LONGLONG CGameClientView::GetAreaMaxScore(BYTE cbArea) const {
    if (cbArea == 0 || cbArea > AREA_COUNT) return 0;
    return CGameLogic::GetAreaMaxScore(cbArea, m_wBankerUser != INVALID_CHAIR, m_lBankerScore, m_lAreaLimitScore,
                                       m_lAllScore);
}

BYTE CGameClientView::GetJettonArea(CPoint MousePoint) {
    // The first match wins, so the point (300, 430), which lies in both area 2 and area 6, counts
    // as area 2. PtInRect includes the left and top edges but not the right and bottom ones. Gaps,
    // such as y 423 and 424 below area 1, belong to no area.
    for (BYTE cbArea : HIT_ORDER)
        if (::PtInRect(&s_rcArea[cbArea], MousePoint)) return cbArea;
    return AREA_NONE;
}

// ---------------------------------------------------------------------------
// The deal

void CGameClientView::DispatchCard() {
    m_cbShownPlayer = m_cbShownBanker = 0;
    m_CardControl[0].SetCardData(nullptr, 0);
    m_CardControl[1].SetCardData(nullptr, 0);
    const BYTE cbBack = 0;
    m_DispatchCard.SetCardData(&cbBack, 1);
    m_ptDispatchCard.SetPoint(426, 198);
    if (m_hWnd != nullptr) SetTimer(IDI_DISPATCH_CARD_TICK, 1000, nullptr);
    m_bDispatchCard = 1;
}

// Turns one card per tick: player, banker, player, banker, then the player's third and the
// banker's third where the hand has them. With three player cards and two banker cards the order
// is P, B, P, B, P, and the fifth tick also closes the deal.
void CGameClientView::OnDispatchCardTick() {
    // A deal ended by a reset leaves no clock running.
    if (m_bDispatchCard == 0) {
        KillTimer(IDI_DISPATCH_CARD_TICK);
        return;
    }
    PlayViewMp3(L"Baccarat\\sound\\DISPATCH_CARD.mp3");
    const BYTE cbPlayerCount = m_HandRecord.cbPlayerCount, cbBankerCount = m_HandRecord.cbBankerCount;
    const int nOut = m_cbShownPlayer + m_cbShownBanker;
    int nSide = -1;
    if (nOut < 4)
        nSide = nOut % 2 == 0 ? 0 : 1;
    else if (cbPlayerCount == 3 && m_cbShownPlayer < 3)
        nSide = 0;
    else if (cbBankerCount == 3 && m_cbShownBanker < 3)
        nSide = 1;
    // A side with no card left to show (a short hand) shows nothing more.
    if (nSide == 0 && m_cbShownPlayer >= cbPlayerCount) nSide = -1;
    // A side of -1 leads to the finish below, so a hand with fewer than two cards on a side ends
    // the deal instead of keeping the timer running.
    if (nSide == 1 && m_cbShownBanker >= cbBankerCount) nSide = -1;
    bool bBankerThird = false;
    if (nSide == 0) {
        m_cbShownPlayer++;
        m_CardControl[0].SetCardData(m_HandRecord.cbCards, m_cbShownPlayer);
    } else if (nSide == 1) {
        m_cbShownBanker++;
        m_CardControl[1].SetCardData(m_HandRecord.cbCards + 3, m_cbShownBanker);
        // The banker's third card can only be the last of a deal, so the finish follows in this
        // same tick and does the redraw; the one below would be a repeat.
        bBankerThird = m_cbShownBanker == 3;
    }
    if (nSide >= 0) {
        UpdateCardExplain();
        if (!bBankerThird) UpdateGameView(nullptr);
    }
    if (nSide < 0 || (m_cbShownPlayer >= cbPlayerCount && m_cbShownBanker >= cbBankerCount)) {
        m_ptDispatchCard.SetPoint(0, 0);
        FinishDispatchCard();
    }
}

void CGameClientView::FinishDispatchCard() {
    // The flag makes sure a deal is booked once, whether the last card or another caller ends it.
    // A second call would add the record and the own score again.
    if (m_bDispatchCard == 0) return;
    m_bDispatchCard = 0;
    if (m_hWnd != nullptr) KillTimer(IDI_DISPATCH_CARD_TICK);
    // Shows the full hands, so a deal cut short still ends with all cards open.
    m_CardControl[0].SetCardData(m_HandRecord.cbCards, m_HandRecord.cbPlayerCount);
    m_CardControl[1].SetCardData(m_HandRecord.cbCards + 3, m_HandRecord.cbBankerCount);
    m_DispatchCard.SetCardData(nullptr, 0);
    m_cbShownPlayer = m_cbShownBanker = 0;

    // These codes are also the cells of the win flag strip in DrawHistory: 0 for a draw, 1 for a
    // win, 2 for a loss.
    const DWORD dwResult = m_lMeCurGameScore < 0 ? 2 : (m_lMeCurGameScore > 0 ? 1 : 0);
    BYTE cbWinner = 0, cbKing = 0, cbPlayerPair = 0, cbBankerPair = 0;
    DeduceWinner(cbWinner, cbKing, cbPlayerPair, cbBankerPair);
    SetGameHistory(dwResult, m_GameLogic.GetCardListPip(m_HandRecord.cbCards, m_HandRecord.cbPlayerCount),
                   m_GameLogic.GetCardListPip(m_HandRecord.cbCards + 3, m_HandRecord.cbBankerCount), cbKing,
                   cbPlayerPair, cbBankerPair);
    // The banker's new total waits in m_lTmpBankerWinScore and moves to the displayed field only
    // here, so the panel does not give away the result while cards are still closed.
    m_lBankerWinScore = m_lTmpBankerWinScore;
    m_lMeStatisticScore += m_lMeCurGameScore;
    // Comes after the booking because it starts the flashing and redraws with the final figures.
    SetWinnerSide(cbWinner);
    if (m_lMeCurGameScore < 0)
        PlayViewWave(L"END_LOST");
    else if (m_lMeCurGameScore > 0)
        PlayViewWave(L"END_WIN");
    else
        PlayViewWave(L"END_DRAW");
}

// ---------------------------------------------------------------------------
// Mouse, timers and buttons

BOOL CGameClientView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT uMessage) {
    if (m_lCurrentJetton == 0) return CGameFrameView::OnSetCursor(pWnd, nHitTest, uMessage);
    CPoint Point;
    ::GetCursorPos(&Point);
    // GetCursorPos gives screen coordinates, while the area rectangles are in client coordinates.
    ScreenToClient(&Point);
    const BYTE cbArea = GetJettonArea(Point);
    // This message comes with every mouse move, so a redraw is asked for only when the pointer
    // enters another area.
    if (cbArea != m_cbAreaFlash) {
        m_cbAreaFlash = cbArea;
        UpdateGameView(nullptr);
    }
    if (cbArea == AREA_NONE) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_NO));
        // TRUE ends the handling here; passing the message on would let the default cursor replace
        // the one just set.
        return TRUE;
    }
    if (cbArea <= 6 && GetAreaMaxScore(cbArea) < m_lCurrentJetton) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_NO));
        return TRUE;
    }
    for (int i = 0; i < JETTON_COUNT; i++) {
        if (s_lJettonValue[i] != m_lCurrentJetton) continue;
        ::SetCursor(::LoadCursorW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(JETTON_CURSOR[i])));
        return TRUE;
    }
    // Reached when the amount in hand matches none of the six chips, which leaves the normal
    // cursor.
    return CGameFrameView::OnSetCursor(pWnd, nHitTest, uMessage);
}

void CGameClientView::OnLButtonDown(UINT nFlags, CPoint Point) {
    if (m_lCurrentJetton != 0) {
        const BYTE cbArea = GetJettonArea(Point);
        if (cbArea != AREA_NONE) {
            // The bet is refused before anything is sent if the area cannot take the whole chip.
            // With 600 left, a chip of 1,000 is refused, not reduced.
            if (GetAreaMaxScore(cbArea) < m_lCurrentJetton) return;
            CWnd* pMainWnd = AfxGetMainWnd();
            if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr)
                pMainWnd->SendMessage(WM_PLACE_JETTON, cbArea, (LPARAM)&m_lCurrentJetton);
        }
    }
    CGameFrameView::OnLButtonDown(nFlags, Point);
}

void CGameClientView::OnRButtonDown(UINT nFlags, CPoint Point) {
    // A right click puts the chip down. At the game's end the highlight is left alone, because
    // m_cbAreaFlash then belongs to the winner flash.
    m_lCurrentJetton = 0;
    if (GetViewGameStatus() != GS_GAME_END && m_cbAreaFlash != AREA_NONE) {
        m_cbAreaFlash = AREA_NONE;
        UpdateGameView(nullptr);
    }
    CGameFrameView::OnRButtonDown(nFlags, Point);
}

void CGameClientView::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == IDI_FLASH_WINNER) {
        // Switches between the winner and no area on each tick, which makes the highlight blink. A
        // mouse highlight on another area is replaced by the winner.
        m_cbAreaFlash = m_cbAreaFlash == m_cbWinnerSide ? AREA_NONE : m_cbWinnerSide;
        UpdateGameView(nullptr);
    } else if (nIDEvent == IDI_SHOW_CHANGE_BANKER) {
        KillTimer(IDI_SHOW_CHANGE_BANKER);
        m_bShowChangeBanker = 0;
        UpdateGameView(nullptr);
    } else if (nIDEvent == IDI_DISPATCH_CARD_TICK) {
        OnDispatchCardTick();
    } else if (nIDEvent > IDI_FLASH_JETTON && nIDEvent <= IDI_FLASH_JETTON + AREA_COUNT) {
        const int nArea = (int)(nIDEvent - IDI_FLASH_JETTON);
        if (m_bFlashFlag[nArea] == 0) {
            KillTimer(nIDEvent);
        } else if (m_cbFlashCount[nArea] < 7) {
            m_cbFlashCount[nArea]++;
        } else {
            KillTimer(nIDEvent);
            m_bFlashFlag[nArea] = 0;
            m_cbFlashCount[nArea] = 0;
        }
        UpdateGameView(nullptr);
    } else {
        CGameFrameView::OnTimer(nIDEvent);
    }
}

// The chip buttons only put a chip in hand; the next click on an area places it. The amounts must
// match s_lJettonValue, or OnSetCursor finds no cursor for them.
void CGameClientView::OnJettonButton100() { m_lCurrentJetton = 100; }
void CGameClientView::OnJettonButton1000() { m_lCurrentJetton = 1000; }
void CGameClientView::OnJettonButton10000() { m_lCurrentJetton = 10000; }
void CGameClientView::OnJettonButton100000() { m_lCurrentJetton = 100000; }
void CGameClientView::OnJettonButton1000000() { m_lCurrentJetton = 1000000; }
void CGameClientView::OnJettonButton5000000() { m_lCurrentJetton = 5000000; }

void CGameClientView::OnApplyBanker() {
    CWnd* pMainWnd = AfxGetMainWnd();
    // The first parameter tells the two requests apart: 1 asks to become banker and 0, sent by
    // OnCancelBanker, withdraws.
    if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr) pMainWnd->SendMessage(WM_APPLY_BANKER, 1, 0);
}

void CGameClientView::OnCancelBanker() {
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr) pMainWnd->SendMessage(WM_APPLY_BANKER, 0, 0);
}

void CGameClientView::OnScoreMoveL() {
    if (m_nScoreHead == m_nRecordFirst) return;
    // Adding MAX_SCORE_HISTORY - 1 steps one back without going negative: from slot 0 the head
    // moves to the last slot.
    m_nScoreHead = (m_nScoreHead + MAX_SCORE_HISTORY - 1) % MAX_SCORE_HISTORY;
    if (m_nScoreHead == m_nRecordFirst) m_btScoreMoveL.EnableWindow(FALSE);
    m_btScoreMoveR.EnableWindow(TRUE);
    UpdateGameView(nullptr);
}

void CGameClientView::OnScoreMoveR() {
    // The number of records from the first shown one to the newest. When it equals HISTORY_SHOWN
    // the strip already ends at the newest.
    const int nLeft = (m_nRecordLast - m_nScoreHead + MAX_SCORE_HISTORY) % MAX_SCORE_HISTORY;
    if (nLeft == HISTORY_SHOWN) return;
    m_nScoreHead = (m_nScoreHead + 1) % MAX_SCORE_HISTORY;
    // nLeft was counted before the step, so one more than fits means this step has reached the
    // newest record.
    if (nLeft == HISTORY_SHOWN + 1) m_btScoreMoveR.EnableWindow(FALSE);
    m_btScoreMoveL.EnableWindow(TRUE);
    UpdateGameView(nullptr);
}

// Works as a switch: a visible chart is hidden, a hidden one is placed and shown. If the window
// does not exist yet it is created here, with the resource handle switched to the program and back
// as in OnCreate.
void CGameClientView::OnViewChart() {
    if (m_DlgViewChart.m_hWnd == nullptr) {
        HINSTANCE hResource = AfxGetResourceHandle();
        AfxSetResourceHandle(AfxGetInstanceHandle());
        m_DlgViewChart.Create(IDD_DLG_VIEW_CHART, this);
        AfxSetResourceHandle(hResource);
        if (m_DlgViewChart.m_hWnd == nullptr) return;
    }
    if (m_DlgViewChart.IsWindowVisible()) {
        m_DlgViewChart.ShowWindow(SW_HIDE);
        return;
    }
    // Centred on the button.
    CRect rcButton, rcChart;
    m_btViewChart.GetWindowRect(&rcButton);
    m_DlgViewChart.GetWindowRect(&rcChart);
    // The corner is the button's middle less half the chart's size: a button centred at x 100 and
    // a chart 60 wide give x 70.
    m_DlgViewChart.SetWindowPos(nullptr, rcButton.CenterPoint().x - rcChart.Width() / 2,
                                rcButton.CenterPoint().y - rcChart.Height() / 2, 0, 0,
                                SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_DlgViewChart.ShowWindow(SW_SHOW);
}

void CGameClientView::OnBankDraw() { ShowInformationEx(L"银行功能暂未开放！", 0, MB_ICONINFORMATION, L"温馨提示"); }

void CGameClientView::OnBankStorage() { ShowInformationEx(L"银行功能暂未开放！", 0, MB_ICONINFORMATION, L"温馨提示"); }

// ---------------------------------------------------------------------------
// Drawing

void CGameClientView::LoadImages() {
    if (m_bImagesLoaded) return;
    // Set before loading, so loading is tried once and not again on every frame. An image that
    // fails stays empty, and DrawCell and DrawNumberString skip empty images.
    m_bImagesLoaded = true;
    HINSTANCE hInstance = AfxGetInstanceHandle();
    m_ImageViewCenter.LoadImageW(hInstance, L"VIEW_CENTER");
    m_ImageJettonView.LoadImageW(hInstance, L"JETTOM_VIEW");
    m_ImageScoreNumber.LoadImageW(hInstance, L"SCORE_NUMBER");
    m_ImageMeScoreNumber.LoadImageW(hInstance, L"ME_SCORE_NUMBER");
    m_ImageChartNumber.LoadImageW(hInstance, L"CHART_NUMBER");
    m_ImageWinFlags.LoadImageW(hInstance, L"WIN_FLAGS");
    m_ImageGamePoint.LoadImageW(hInstance, L"GAME_POINT");
    m_ImageFlashArea.LoadImageW(hInstance, L"FLASH_JETTON_AREA");
    m_ImageFlashAreaEx.LoadImageW(hInstance, L"FLASH_JETTON_AREAEX");
    m_ImageTimeFlag.LoadImageW(hInstance, L"TIME_FLAG");
    m_ImageGameEnd.LoadImageW(hInstance, L"GAME_END");
    m_ImageUserBox.LoadImageW(hInstance, L"USER_BOX");
    m_ImageChangeBanker.LoadImageW(hInstance, L"CHANGE_BANKER");
    m_ImageFireEffect.LoadImageW(hInstance, L"FIRE_EFFECT");
}

void CGameClientView::DrawTextOutline(CDC* pDC, const wchar_t* pszText, COLORREF crText, COLORREF crFrame, int nXPos,
                                      int nYPos) {
    CSkinButton::DrawTextString(pDC, pszText, crText, crFrame, nXPos, nYPos);
}

// Draws one picture from a strip of equally wide ones side by side: in a strip 800 wide with 8
// cells, cell 3 is copied from x 300. An empty image or a cell outside the strip draws nothing, so
// callers need not check either.
void CGameClientView::DrawCell(CDC* pDC, CPngImage& Image, int nCells, int nCell, int nXPos, int nYPos) {
    if (Image.IsNull() || nCells <= 0 || nCell < 0 || nCell >= nCells) return;
    const int nCellWidth = Image.GetWidth() / nCells;
    Image.DrawImage(pDC, nXPos, nYPos, nCellWidth, Image.GetHeight(), nCellWidth * nCell, 0);
}

// Writes a number with the ten digit pictures 0 to 9 of a strip, centred on the given point. Three
// digits of 20 pixels start 30 pixels left of it. Negative numbers are not drawn, as the strip is
// divided into digits alone.
void CGameClientView::DrawNumberString(CDC* pDC, CPngImage& ImageNumber, LONGLONG lNumber, int nXPos, int nYPos) {
    if (ImageNumber.IsNull() || lNumber < 0) return;
    wchar_t szDigits[32];
    _snwprintf(szDigits, 31, L"%I64d", lNumber);
    // _snwprintf leaves the end mark out when the text fills the space it was given, so it is set
    // by hand.
    szDigits[31] = 0;
    const int nCount = (int)wcslen(szDigits);
    const int nDigitWidth = ImageNumber.GetWidth() / 10, nDigitHeight = ImageNumber.GetHeight();
    int nX = nXPos - nCount * nDigitWidth / 2;
    const int nY = nYPos - nDigitHeight / 2;
    for (int i = 0; i < nCount; i++, nX += nDigitWidth)
        ImageNumber.DrawImage(pDC, nX, nY, nDigitWidth, nDigitHeight, (szDigits[i] - L'0') * nDigitWidth, 0);
}

// Lights the winning area at the game's end. It returns early while m_cbAreaFlash is AREA_NONE, so
// the extra highlights below blink in step with the winner.
void CGameClientView::DrawEndHighlight(CDC* pDC) {
    if (GetViewGameStatus() != GS_GAME_END || m_cbAreaFlash == AREA_NONE || m_cbAreaFlash > AREA_COUNT) return;
    const tagFlashCell& Cell = s_FlashArea[m_cbAreaFlash];
    DrawCell(pDC, m_ImageFlashArea, AREA_COUNT, Cell.nCell, Cell.nXPos, Cell.nYPos);
    // During the deal only the current area is lit; the special results wait until the cards are
    // open.
    if (m_bDispatchCard != 0) return;
    BYTE cbWinner = 0, cbKing = 0, cbPlayerPair = 0, cbBankerPair = 0;
    DeduceWinner(cbWinner, cbKing, cbPlayerPair, cbBankerPair);
    // Values 4 to 6 are area numbers themselves and index the table directly. Any other value
    // means no such highlight.
    if (cbKing >= 4 && cbKing <= 6)
        DrawCell(pDC, m_ImageFlashArea, AREA_COUNT, s_FlashArea[cbKing].nCell, s_FlashArea[cbKing].nXPos,
                 s_FlashArea[cbKing].nYPos);
    if (cbPlayerPair != 0)
        DrawCell(pDC, m_ImageFlashArea, AREA_COUNT, s_FlashArea[7].nCell, s_FlashArea[7].nXPos, s_FlashArea[7].nYPos);
    if (cbBankerPair != 0)
        DrawCell(pDC, m_ImageFlashArea, AREA_COUNT, s_FlashArea[8].nCell, s_FlashArea[8].nXPos, s_FlashArea[8].nYPos);
}

void CGameClientView::DrawBankerPanel(CDC* pDC) {
    // Null both when no player is banker and when the chair has no user data; the player's lines
    // are then left out.
    const tagUserData* pBanker = m_wBankerUser != INVALID_CHAIR ? GetUserInfo(m_wBankerUser) : nullptr;
    if (pBanker != nullptr) {
        m_ImageUserBox.DrawImage(pDC, 304, 39);
        DrawUserFace(pDC, pBanker, 306, 41, false, false);
        DrawLevel(pDC, 306, 90, pBanker);
        ColourText(pDC, 368, 40, L"庄家:", LABEL_COLOR);
        ColourText(pDC, 368, 56, L"总分:", LABEL_COLOR);
        ColourText(pDC, 368, 72, L"成绩:", LABEL_COLOR);
        ColourText(pDC, 368, 88, L"魅力:", LABEL_COLOR);
        ColourText(pDC, 406, 40, pBanker->szNickName, WHITE);
        ColourText(pDC, 350, 15, pBanker->szNickName, WHITE);
        ColourText(pDC, 406, 56, FormatScore(pBanker->lScore), SCORE_COLOR);
        ColourText(pDC, 406, 72, FormatScore(m_lBankerWinScore), m_lBankerWinScore < 0 ? LOSS_COLOR : RGB(237, 0, 0));
        ColourText(pDC, 406, 88, FormatCount(pBanker->dwCharm), CHARM_COLOR);
    }
    if (m_bEnableSysBanker == 0) {
        ColourText(pDC, 406, 43, L"无人坐庄", WHITE);
    } else if (pBanker == nullptr) {
        ColourText(pDC, 368, 43, L"庄家:", LABEL_COLOR);
        ColourText(pDC, 368, 75, L"成绩:", LABEL_COLOR);
        ColourText(pDC, 406, 43, L"系统坐庄", WHITE);
        ColourText(pDC, 350, 15, L"系统", WHITE);
        ColourText(pDC, 432, 15, FormatCount(m_wBankerTime), GAMES_COLOR);
        ColourText(pDC, 406, 75, FormatScore(m_lBankerWinScore), m_lBankerWinScore < 0 ? LOSS_COLOR : RGB(253, 1, 0));
    }
}

void CGameClientView::DrawQueueStrip(CDC* pDC) {
    int nDrawn = 0;
    // The place comes from the position in the list, 54 pixels apart. A chair without user data
    // leaves its place empty and does not count towards the limit: if entry 0 is missing, entry 1
    // is still drawn at x 652.
    for (int i = 0; i < m_ValleysList.GetCount() && nDrawn < MAX_QUEUE_SHOWN; i++) {
        const tagUserData* pUser = GetUserInfo(m_ValleysList[i]);
        if (pUser == nullptr) continue;
        nDrawn++;
        m_ImageUserBox.DrawImage(pDC, 598 + 54 * i, 35);
        DrawUserFace(pDC, pUser, 600 + 54 * i, 37, false, false);
        ColourText(pDC, 600 + 54 * i, 90, GetShortName(pUser->szNickName), WHITE);
    }
}

void CGameClientView::DrawMePanel(CDC* pDC) {
    const tagUserData* pMe = m_wMeChairID != INVALID_CHAIR ? GetUserInfo(m_wMeChairID) : nullptr;
    if (pMe == nullptr) return;
    m_ImageUserBox.DrawImage(pDC, 8, 554);
    DrawUserFace(pDC, pMe, 10, 556, false, false);
    DrawLevel(pDC, 10, 614, pMe);
    ColourText(pDC, 108, 559, pMe->szNickName, WHITE);
    ColourText(pDC, 432, 15, FormatCount(m_wBankerTime), GAMES_COLOR);
    ColourText(pDC, 108, 576, FormatScore(pMe->lScore), SCORE_COLOR);
    ColourText(pDC, 108, 593, FormatScore(m_lMeStatisticScore), m_lMeStatisticScore < 0 ? LOSS_COLOR : RGB(253, 1, 0));
    ColourText(pDC, 108, 610, FormatCount(pMe->dwCharm), CHARM_COLOR);
}

void CGameClientView::DrawHistory(CDC* pDC, int nWidth, int nHeight) {
    // Draws from the head up to the newest record or until the strip is full. The flag's row shows
    // the winner by points: banker on top, player 34 pixels lower, tie 68 lower.
    int nIndex = m_nScoreHead;
    for (int j = 0; j < HISTORY_SHOWN && nIndex != m_nRecordLast; j++, nIndex = (nIndex + 1) % MAX_SCORE_HISTORY) {
        const tagClientGameRecord& Record = m_GameRecordArrary[nIndex];
        int nY = m_ptHistory.y;
        if (Record.cbPlayerCount > Record.cbBankerCount)
            nY += 34;
        else if (Record.cbPlayerCount == Record.cbBankerCount)
            nY += 68;
        DrawCell(pDC, m_ImageWinFlags, 3, Record.dwUserResult <= 2 ? (int)Record.dwUserResult : 0,
                 m_ptHistory.x + 34 * j, nY);
        DrawNumberString(pDC, m_ImageChartNumber, Record.cbBankerCount, m_ptNumber.x + 34 * j, m_ptNumber.y);
        DrawNumberString(pDC, m_ImageChartNumber, Record.cbPlayerCount, m_ptNumber.x + 34 * j, m_ptNumber.y + 34);
    }
    int nBanker = 0, nPlayer = 0, nTie = 0;
    // The three totals cover the whole ring, not only the records in the strip, so scrolling does
    // not change them.
    for (int i = m_nRecordFirst; i != m_nRecordLast; i = (i + 1) % MAX_SCORE_HISTORY) {
        const tagClientGameRecord& Record = m_GameRecordArrary[i];
        if (Record.cbBankerCount > Record.cbPlayerCount)
            nBanker++;
        else if (Record.cbPlayerCount > Record.cbBankerCount)
            nPlayer++;
        else
            nTie++;
    }
    CFont Font;
    Font.CreateFont(25, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    ANTIALIASED_QUALITY, DEFAULT_PITCH, L"宋体");
    CFont* pOldFont = pDC->SelectObject(&Font);
    pDC->SetTextColor(WHITE);
    const int nCounts[3] = {nBanker, nPlayer, nTie};
    const int nYOffset[3] = {247, 278, 313};
    for (int i = 0; i < 3; i++) {
        CString str;
        str.Format(L"%d", nCounts[i]);
        pDC->TextOut(nWidth / 2 + 330, nHeight / 2 + nYOffset[i], str);
    }
    // The old font must be selected again before Font goes out of scope, since GDI cannot properly
    // delete a font that is still selected.
    pDC->SelectObject(pOldFont);
}

void CGameClientView::DrawGameEnd(CDC* pDC, int nWidth, int nHeight) {
    m_ImageGameEnd.DrawImage(pDC, nWidth / 2 - 136, nHeight / 2 - 103);
    const BYTE cbPlayerPoint = m_GameLogic.GetCardListPip(m_HandRecord.cbCards, m_HandRecord.cbPlayerCount);
    const BYTE cbBankerPoint = m_GameLogic.GetCardListPip(m_HandRecord.cbCards + 3, m_HandRecord.cbBankerCount);
    // The strip has 12 cells. The player's 8 and 9 take cells 10 and 11, smaller totals take the
    // cell of their own number, and the banker's total is used as it stands.
    DrawCell(pDC, m_ImageGamePoint, 12, cbPlayerPoint >= 8 ? cbPlayerPoint + 2 : cbPlayerPoint, nWidth / 2 - 141,
             nHeight / 2 - 163);
    DrawCell(pDC, m_ImageGamePoint, 12, cbBankerPoint, nWidth / 2 + 71, nHeight / 2 - 163);
    DrawTextOutline(pDC, FormatScore(m_lMeCurGameScore), m_lMeCurGameScore < 0 ? LOSS_COLOR : RGB(237, 0, 0), BLACK,
                    nWidth / 2 - 64, nHeight / 2 - 55);
    DrawTextOutline(pDC, FormatScore(m_lMeCurGameReturnScore), SCORE_COLOR, BLACK, nWidth / 2 + 41, nHeight / 2 - 55);
    DrawTextOutline(pDC, FormatScore(m_lBankerCurGameScore), SCORE_COLOR, BLACK, nWidth / 2 - 64, nHeight / 2 - 20);
}

// Paints the frame from back to front, so the numbered steps decide what covers what; moving one
// can hide its picture under another. It changes no game state apart from loading the images on
// first use.
void CGameClientView::DrawGameView(CDC* pDC, int nWidth, int nHeight) {
    LoadImages();
    const BYTE cbStatus = GetViewGameStatus();
    pDC->SetBkMode(TRANSPARENT);
    CFont ViewFont;
    ViewFont.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
    CFont* pOldFont = pDC->SelectObject(&ViewFont);

    // 1. The card rows under the table.
    m_CardControl[0].DrawCardControl(pDC);
    // The rows are drawn before the table picture, which covers them wherever it is opaque; step
    // 14 draws them again on top once the game ends.
    m_CardControl[1].DrawCardControl(pDC);
    if (!m_ImageViewCenter.IsNull())
        m_ImageViewCenter.DrawImage(pDC, (nWidth - m_ImageViewCenter.GetWidth()) / 2,
                                    (nHeight - m_ImageViewCenter.GetHeight()) / 2);

    // 2. The line above the table.
    {
        CFont TipFont;
        TipFont.CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           ANTIALIASED_QUALITY, DEFAULT_PITCH, L"宋体");
        CFont* pFont = pDC->SelectObject(&TipFont);
        if (cbStatus == GS_BETTING) {
            DrawTextOutline(pDC, L"游戏开始了，请您下分！", BLACK, WHITE, 320, 139);
        } else if (cbStatus == GS_GAME_END && !m_strCardExplain.empty()) {
            // Centres the text by assuming 12 pixels a character: 20 characters in a width of 800
            // start at (800 - 240) / 2 = 280. Another font size needs this figure changed too.
            const int nX = (nWidth - 12 * (int)m_strCardExplain.size()) / 2;
            CRect rcText(nX, 139, nWidth, nHeight);
            CSkinButton::DrawTextString(pDC, m_strCardExplain.c_str(), BLACK, WHITE, &rcText, DT_LEFT | DT_NOCLIP);
        }
        pDC->SelectObject(pFont);
    }

    // 3. The phase.
    DrawCell(pDC, m_ImageTimeFlag, 3, cbStatus == GS_BETTING ? 1 : (cbStatus == GS_GAME_END ? 2 : 0),
             nWidth / 2 - 196, nHeight / 2 + 215);

    // 4. What the three main areas can still take.
    DrawTextOutline(pDC, FormatScore(GetAreaMaxScore(ID_ZHUANG_JIA)), SCORE_COLOR, BLACK, 100, 42);
    DrawTextOutline(pDC, FormatScore(GetAreaMaxScore(ID_XIAN_JIA)), SCORE_COLOR, BLACK, 100, 64);
    DrawTextOutline(pDC, FormatScore(GetAreaMaxScore(ID_PING_JIA)), SCORE_COLOR, BLACK, 100, 86);

    // 5. The end highlight, then the hover highlight.
    DrawEndHighlight(pDC);
    // This highlight follows m_cbAreaFlash in any phase, so it serves the mouse during betting and
    // the blinking winner at the end.
    if (m_cbAreaFlash >= 1 && m_cbAreaFlash <= AREA_COUNT) {
        const tagFlashCell& Cell = s_FlashAreaEx[m_cbAreaFlash];
        DrawCell(pDC, m_ImageFlashAreaEx, AREA_COUNT, Cell.nCell, Cell.nXPos, Cell.nYPos);
        if (cbStatus == GS_GAME_END && m_bDispatchCard == 0) {
            BYTE cbWinner = 0, cbKing = 0, cbPlayerPair = 0, cbBankerPair = 0;
            DeduceWinner(cbWinner, cbKing, cbPlayerPair, cbBankerPair);
            if (cbKing == ID_XIAN_TIAN_WANG) DrawCell(pDC, m_ImageFlashAreaEx, AREA_COUNT, 5, -17, 376);
            if (cbKing == ID_ZHUANG_TIAN_WANG) DrawCell(pDC, m_ImageFlashAreaEx, AREA_COUNT, 4, 509, 376);
            if (cbKing == ID_TONG_DIAN_PING) DrawCell(pDC, m_ImageFlashAreaEx, AREA_COUNT, 7, 245, 377);
            if (cbBankerPair != 0) DrawCell(pDC, m_ImageFlashAreaEx, AREA_COUNT, 2, 509, 99);
            if (cbPlayerPair != 0) DrawCell(pDC, m_ImageFlashAreaEx, AREA_COUNT, 3, -16, 100);
        }
    }

    // 6. The chip piles and their values.
    for (int nArea = 1; nArea <= AREA_COUNT; nArea++) {
        const CJettonInfoArray& Pile = m_JettonInfoArray[nArea];
        LONGLONG lPileScore = 0;
        for (int i = 0; i < Pile.GetCount(); i++) {
            const tagJettonInfo& Jetton = Pile[i];
            // Guards both the cell and the lookup in s_lJettonValue below against an index outside
            // the six chips.
            if (Jetton.nJettonIndex < 0 || Jetton.nJettonIndex >= JETTON_COUNT) continue;
            DrawCell(pDC, m_ImageJettonView, JETTON_COUNT, Jetton.nJettonIndex,
                     s_rcArea[nArea].left + Jetton.nXPos, s_rcArea[nArea].top + Jetton.nYPos);
            // The number on a pile adds up the chips in it, not m_lAllScore, so remainders below
            // 100 and chips cut by the limit are not included.
            lPileScore += s_lJettonValue[Jetton.nJettonIndex];
        }
        if (lPileScore > 0)
            DrawNumberString(pDC, m_ImageScoreNumber, lPileScore, s_ptAreaCentre[nArea].x, s_ptAreaCentre[nArea].y);
    }

    // 7. The end highlight over the chips.
    DrawEndHighlight(pDC);

    // 8 to 10. The banker, the queue and the own panel.
    DrawBankerPanel(pDC);
    DrawQueueStrip(pDC);
    DrawMePanel(pDC);

    // 11. The banker-change notice.
    if (m_bShowChangeBanker != 0 && !m_ImageChangeBanker.IsNull()) {
        // Picks the row of the notice: 0 for no player as banker, 1 for the own player, 2 for
        // someone else. Each piece is 150 by 70 and is taken from the fourth column, at x 450.
        int nRow = 2;
        if (m_wBankerUser == INVALID_CHAIR)
            nRow = 0;
        else if (m_wBankerUser == m_wMeChairID)
            nRow = 1;
        m_ImageChangeBanker.DrawImage(pDC, nWidth / 2 - 73, nHeight / 2 - 95, 150, 70, 3 * 150, nRow * 70);
    }

    // 12. The own bets.
    for (int nArea = 1; nArea <= AREA_COUNT; nArea++)
        if (m_lMeScore[nArea] > 0)
            DrawNumberString(pDC, m_ImageMeScoreNumber, m_lMeScore[nArea], s_ptAreaCentre[nArea].x,
                             s_ptAreaCentre[nArea].y + 25);

    // 13. The own clock.
    if (m_wMeChairID != INVALID_CHAIR) {
        const WORD wTimer = GetUserTimer(m_wMeChairID);
        // A timer value of zero means no countdown is running for the own chair, so no clock is
        // drawn.
        if (wTimer != 0) DrawUserTimer(pDC, 247, 522, wTimer, TimerDirection_None, 99);
    }

    // 14. The cards over the table once the game ends.
    if (cbStatus == GS_GAME_END) {
        m_CardControl[0].DrawCardControl(pDC);
        m_CardControl[1].DrawCardControl(pDC);
    }

    // 15. The history strip.
    DrawHistory(pDC, nWidth, nHeight);

    // 16. The end panel; 17. the points of the cards shown so far.
    const bool bRevealing = m_bDispatchCard != 0;
    // The end panel waits until the cards are open; until then only the points of the cards
    // already turned are shown, counted from m_cbShownPlayer and m_cbShownBanker.
    if (cbStatus == GS_GAME_END && !bRevealing) DrawGameEnd(pDC, nWidth, nHeight);
    if (bRevealing) {
        const BYTE cbPlayerPoint = m_GameLogic.GetCardListPip(m_HandRecord.cbCards, m_cbShownPlayer);
        const BYTE cbBankerPoint = m_GameLogic.GetCardListPip(m_HandRecord.cbCards + 3, m_cbShownBanker);
        DrawCell(pDC, m_ImageGamePoint, 12, cbPlayerPoint >= 8 ? cbPlayerPoint + 2 : cbPlayerPoint,
                 nWidth / 2 - 141, nHeight / 2 - 163);
        DrawCell(pDC, m_ImageGamePoint, 12, cbBankerPoint, nWidth / 2 + 71, nHeight / 2 - 163);
    }

    // 18. The fire of a 5,000,000 chip.
    if (!m_ImageFireEffect.IsNull()) {
        const int nFrameWidth = m_ImageFireEffect.GetWidth() / 8;
        for (int nArea = 1; nArea <= AREA_COUNT; nArea++) {
            if (m_bFlashFlag[nArea] == 0) continue;
            // The fire is centred across the area and starts 20 pixels below its anchor. The
            // counter that OnTimer raises picks one of the eight frames.
            m_ImageFireEffect.DrawImage(pDC, s_ptAreaCentre[nArea].x - nFrameWidth / 2, s_ptAreaCentre[nArea].y + 20,
                                        nFrameWidth, m_ImageFireEffect.GetHeight(),
                                        nFrameWidth * (m_cbFlashCount[nArea] % 8), 0);
        }
    }
    // ViewFont is destroyed on return, so the device context must have its former font back by
    // then.
    pDC->SelectObject(pOldFont);
}
