// The mahjong view: creation, layout, the dialog's setters and the mouse.
// Painting is in GameClientViewDraw.cpp, the animations in
// GameClientViewAnimate.cpp.
#include "games/tileclient/GameClientView.h"
#include "components/courier/Courier.h"
#include "controls/PaintHooker.h"

// Holds the table's display state and turns mouse and button input into messages for the main
// window. The setters store a value and request a repaint, and RectifyGameView computes the points
// that the operation list, the score panel and the hit tests use later. Input goes the other way:
// OnSetCursor tracks what lies under the pointer, the click handlers act on it, and SendToDialog
// delivers the result synchronously. ResetState restores the plain fields, while ResetGameView
// also stops timers, hides controls and clears the tiles.
#define SOURCE_NAME L"GameClientView"
#define REPORT() AssertCode(false, SOURCE_NAME, __LINE__)

namespace {
const COLORREF BUTTON_KEY = RGB(255, 0, 255);
// The chat area in view pixels, from (5, 475) to (235, 686). The constructor and OnCreate both use
// it, for the rectangle and for the control itself.
const int CHAT_X = 5, CHAT_Y = 475, CHAT_CX = 230, CHAT_CY = 211;
// View chairs of the three present buttons.
const WORD PRESENT_CHAIRS[3] = {0, 1, 3};
}  // namespace

// The present and phrase buttons have no entry here because OnCommand handles them by ID.
BEGIN_MESSAGE_MAP(CGameClientView, CGameFrameView)
    ON_WM_CREATE()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_VIEW_START, OnStart)
    ON_BN_CLICKED(IDC_VIEW_VOICE_SET, OnVoiceSet)
    ON_BN_CLICKED(IDC_VIEW_TRUSTEE, OnTrustee)
    ON_BN_CLICKED(IDC_VIEW_SCORE_CLOSE, OnScoreClose)
    ON_BN_CLICKED(IDC_VIEW_WIN, OnWin)
    ON_BN_CLICKED(IDC_VIEW_LISTEN, OnListen)
    ON_BN_CLICKED(IDC_VIEW_PASS, OnPass)
END_MESSAGE_MAP()

CGameClientView::CGameClientView()
    : CGameFrameView(true, 24),
      m_bEnableAnimate(1),
      m_bListenTipHover(0),
      m_rcChat(CHAT_X, CHAT_Y, CHAT_X + CHAT_CX, CHAT_Y + CHAT_CY),
      m_nViewWidth(0),
      m_nViewHeight(0),
      m_ChatModule(L"TableCore.dll", L"CreateChatControl", &IID_IChatControl, VER_IChatControl),
      m_bImagesLoaded(false) {
    ResetState();
    m_bEnableAnimate = 1;
}

// The chat control's window goes before its library is freed.
CGameClientView::~CGameClientView() {
    // Members are destroyed after this body, so the window and its child windows close while the
    // button and control objects still exist. The check covers a view whose window was never
    // created.
    if (GetSafeHwnd() != nullptr) DestroyWindow();
}

// The constructor calls this before there is a window, so it may only assign fields: no timers, no
// child windows, no repaint.
void CGameClientView::ResetState() {
    m_bFirstVoiceSet = 1;
    m_bOutCardTip = 0;
    m_bWaitTip = 0;
    m_bDrawnGame = 0;
    m_nDrawnGameFrame = 0;
    memset(m_cbListenMark, 0, sizeof(m_cbListenMark));
    m_bScoreShown = 0;
    m_cbRoundWind = ROUND_WIND_NONE;
    m_lCellScore = 0;
    m_wBankerUser = VIEW_CHAIR_NONE;
    // OnStart raises the number only when m_bPlayerLeft is 0, so starts made right after a reset
    // leave it at 1.
    m_wGameNumber = 1;
    m_bPlayerLeft = 1;
    m_nScoreCountdown = 0;
    m_wClockViewChair = VIEW_CHAIR_NONE;
    m_cbLastDiscardTile = 0;
    m_wLastDiscardChair = VIEW_CHAIR_NONE;
    memset(m_cbHintCode, 0, sizeof(m_cbHintCode));
    m_bOperationShown = 0;
    m_nOperationCount = 0;
    memset(m_OperationItems, 0, sizeof(m_OperationItems));
    // This value has to lie outside the rows in use, because OnLButtonDown takes any hover value
    // below m_nOperationCount as a chosen row.
    m_cbOperationHover = OPERATION_NONE;
    m_ptOperation = CPoint(0, 0);
    m_sizeOperation = CSize(0, 0);
    m_bMoving = 0;
    memset(&m_MoveAnimation, 0, sizeof(m_MoveAnimation));
    m_nMoveStepsLeft = 0;
    m_nMoveStepX = m_nMoveStepY = 0;
    m_ptMoveCurrent = CPoint(0, 0);
    m_bDiceShown = 0;
    m_cbDiceValue[0] = m_cbDiceValue[1] = 0;
    m_bDieOneFirst = 1;
    memset(m_Dice, 0, sizeof(m_Dice));
    m_bActionHint = 0;
    m_wActionHintChair = VIEW_CHAIR_NONE;
    m_nActionHintFrame = 0;
    m_nActionHintRow = 0;
    m_bListenTipHover = 0;
}

LRESULT CGameClientView::SendToDialog(UINT uMessage, WPARAM wParam, LPARAM lParam) {
    CWnd* pMainWnd = AfxGetMainWnd();
    // Returns 0 when the main window is missing, as it can be during start-up and shutdown.
    // Otherwise SendMessage waits for the handler, which may call back into this view and change
    // its state before the caller continues.
    if (pMainWnd == nullptr || pMainWnd->GetSafeHwnd() == nullptr) return 0;
    return pMainWnd->SendMessage(uMessage, wParam, lParam);
}

int CGameClientView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // Returning -1 makes the window creation fail, so nothing below runs on a half-made base
    // window.
    if (CGameFrameView::OnCreate(lpCreateStruct) == -1) return -1;

    // Directions.
    for (int i = 0; i < VIEW_CHAIRS; i++) {
        // The view chair doubles as the direction of its tiles, so the order of these arrays is
        // also the seating order.
        m_HeapCard[i].SetDirection(i);
        m_DiscardCard[i].SetOrientation(i);
        m_HandCardControl[i].SetDirection(i);
        m_HandCardControl[i].SetSidewaysClaim(false);
    }
    m_WildIndicatorCard.SetSidewaysClaim(false);
    m_WildCardControl.SetSidewaysClaim(false);
    // View chair 2 is the local player, at the bottom of the table. The mouse handlers pass hover
    // and clicks to this hand only.
    m_HandCardControl[2].SetUserTable(true);
    m_WildIndicatorCard.SetDirection(TILE_DIR_BOTTOM);
    m_WildCardControl.SetDirection(TILE_DIR_BOTTOM);

    CreateButtons();

    HINSTANCE hInstance = AfxGetInstanceHandle();
    const struct {
        CCustomCheckButton* pBox;
        int nID;
        const wchar_t* pszText;
    } Boxes[] = {{&m_CheckAutoWin, 1, L"自动胡牌"}, {&m_CheckSelfDraw, 2, L"只胡自摸"}};
    for (const auto& Box : Boxes) {
        Box.pBox->SetOwnerView(this);
        Box.pBox->SetControlID(Box.nID);
        Box.pBox->LoadImage(L"BT_CHECK", hInstance);
        Box.pBox->SetText(Box.pszText, 0xF4D65A, 0x775600);
    }
    // The negative height asks for characters 12 pixels high, without the font's internal leading.
    m_BoldFont.CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"宋体");

    m_ToolTip.Create(this);
    m_ToolTip.Activate(TRUE);
    // A COLORREF is laid out as 0x00BBGGRR, so this value is pure blue.
    m_ToolTip.SetTipTextColor(0xFF0000);
    // The buttons must already have their windows, so this comes after CreateButtons. The tips
    // also depend on PreTranslateMessage relaying mouse messages.
    for (CSkinButton& Button : m_btPresent) m_ToolTip.AddTool(&Button, L"赠送礼物");

    // A chat module that fails to load does not stop the view from being created; its area simply
    // has no control.
    if (m_ChatModule.m_pInterface == nullptr) m_ChatModule.LoadComponent();
    if (m_ChatModule.m_pInterface != nullptr)
        m_ChatModule.m_pInterface->CreateControl(this, CHAT_X, CHAT_Y, CHAT_CX, CHAT_CY, nullptr);
    m_rcChat.SetRect(CHAT_X, CHAT_Y, CHAT_X + CHAT_CX, CHAT_Y + CHAT_CY);

    CPaintHooker::Hook(m_hWnd);
    return 0;
}

void CGameClientView::CreateButtons() {
    HINSTANCE hInstance = AfxGetInstanceHandle();
    const DWORD dwChild = WS_CHILD | WS_CLIPSIBLINGS;
    // Buttons start with an empty rectangle. RectifyGameView later moves them without resizing and
    // reads their real sizes with GetWindowRect.
    CRect rcCreate(0, 0, 0, 0);
    // One row for each button: object, command ID, image, then whether it starts visible, starts
    // enabled, and the region flag for SetButtonImage. The trustee button, for example, is visible
    // but disabled at first. A new button also needs a position in RectifyGameView.
    const struct {
        CSkinButton* pButton;
        UINT uID;
        UINT uImage;
        bool bVisible;
        bool bEnabled;
        bool bRegion;
    } Buttons[] = {
        {&m_btStart, IDC_VIEW_START, IDB_VIEW_START, false, true, true},
        {&m_btPhrase, IDC_VIEW_PHRASE, IDB_VIEW_PHRASE, false, false, true},
        {&m_btVoiceSet, IDC_VIEW_VOICE_SET, IDB_VIEW_VOICE_FIRST, false, true, true},
        {&m_btTrustee, IDC_VIEW_TRUSTEE, IDB_VIEW_TRUSTEE_OFF, true, false, true},
        {&m_btPresent[0], IDC_VIEW_PRESENT_0, IDB_VIEW_PRESENT, true, false, false},
        {&m_btPresent[1], IDC_VIEW_PRESENT_1, IDB_VIEW_PRESENT, true, false, false},
        {&m_btPresent[2], IDC_VIEW_PRESENT_3, IDB_VIEW_PRESENT, true, false, false},
        {&m_btScoreClose, IDC_VIEW_SCORE_CLOSE, IDB_VIEW_SCORE_CLOSE, false, true, true},
        {&m_btWin, IDC_VIEW_WIN, IDB_VIEW_WIN, false, true, true},
        {&m_btListen, IDC_VIEW_LISTEN, IDB_VIEW_LISTEN, false, true, true},
        {&m_btPass, IDC_VIEW_PASS, IDB_VIEW_PASS, false, true, true},
    };
    for (const auto& Item : Buttons) {
        DWORD dwStyle = dwChild | (Item.bVisible ? WS_VISIBLE : 0) | (Item.bEnabled ? 0 : WS_DISABLED);
        Item.pButton->Create(L"", dwStyle, rcCreate, this, Item.uID);
        Item.pButton->SetButtonImage(Item.uImage, hInstance, false, Item.bRegion, BUTTON_KEY);
    }
}

CSkinButton* CGameClientView::GetPresentButton(WORD wViewChair) {
    // The index is not the chair: chair 3 has button 2. Chair 2, the local player, has no button,
    // so it gets null, and so does a chair that is out of range.
    for (int i = 0; i < 3; i++)
        if (PRESENT_CHAIRS[i] == wViewChair) return &m_btPresent[i];
    return nullptr;
}

void CGameClientView::RectifyGameView(int nWidth, int nHeight) {
    // The tables below are indexed by view chair: 0 top, 1 right, 2 bottom, 3 left. In a view of
    // 1024 by 768, cx is 512 and cy 384, which puts the avatars at (426, 12), (959, 262), (425,
    // 711) and (16, 262).
    const int W = nWidth, H = nHeight, cx = nWidth / 2, cy = nHeight / 2;
    m_nViewWidth = W;
    m_nViewHeight = H;
    const POINT Avatar[4] = {{cx - 86, 12}, {W - 65, cy - 122}, {cx - 87, H - 57}, {16, cy - 122}};
    const POINT Name[4] = {{cx - 28, 15}, {W - 73, cy - 70}, {cx - 33, H - 55}, {8, cy - 70}};
    const POINT Clock[4] = {{cx, cy - 20}, {cx, cy - 60}, {cx, cy - 20}, {cx, cy - 60}};
    const POINT Ready[4] = {{cx, 195}, {W - 226, cy - 58}, {cx, H - 220}, {222, cy - 58}};
    const POINT Present[4] = {{cx, 115}, {W - 126, cy - 58}, {cx, H - 180}, {122, cy - 58}};
    const POINT Banker[4] = {{cx - 133, 12}, {W - 60, cy - 175}, {cx - 137, H - 50}, {19, cy - 175}};
    const POINT Listen[4] = {{cx, 120}, {W - 122, cy - 55}, {cx, H - 145}, {119, cy - 55}};
    const POINT Charm[4] = {{cx + 52, 39}, {W - 43, cy - 15}, {cx + 45, H - 23}, {35, cy - 15}};
    const POINT Flag[4] = {{cx - 58, 50}, {W - 82, cy - 96}, {cx - 56, H - 76}, {60, cy - 96}};
    const POINT Hint[4] = {{cx, 220}, {W - 200, cy - 20}, {cx, H - 245}, {200, cy - 20}};
    const POINT Hand[4] = {{cx + 32, 75}, {W - 117, cy - 52}, {cx + 6, H - 75}, {81, cy - 50}};
    const int HandMode[4][2] = {{1, 0}, {0, 1}, {1, 2}, {0, 1}};
    const POINT Wall[4] = {{cx - 267, cy - 226}, {cx + 265, cy - 227}, {cx + 258, cy + 149}, {cx - 311, cy + 201}};
    const POINT Discard[4] = {{cx + 167, cy - 172}, {cx + 207, cy + 122}, {cx - 170, cy + 116}, {cx - 253, cy - 128}};
    for (int i = 0; i < VIEW_CHAIRS; i++) {
        m_ptAvatar[i] = Avatar[i];
        m_ptNameColumn[i] = Name[i];
        m_ptClock[i] = Clock[i];
        m_ptReadyMark[i] = Ready[i];
        m_ptBankerMark[i] = Banker[i];
        m_ptListenMark[i] = Listen[i];
        m_ptCharm[i] = Charm[i];
        m_ptUserFlag[i] = Flag[i];
        m_ptActionHint[i] = Hint[i];
        // Avatar, name, clock and ready points are each stored in two fields from the same table,
        // so a change in the table reaches both. AvatarAt tests clicks against m_ptAvatar.
        m_ptFace[i] = Avatar[i];
        m_ptName[i] = Name[i];
        m_ptTimer[i] = Clock[i];
        m_ptReady[i] = Ready[i];
        SetPresentControlInfo((WORD)i, Present[i].x, Present[i].y, 100, 100, 30);
        m_HandCardControl[i].SetAnchor(Hand[i].x, Hand[i].y, HandMode[i][0], HandMode[i][1]);
        m_HeapCard[i].SetAnchor(Wall[i].x, Wall[i].y);
        m_DiscardCard[i].SetAnchor(Discard[i].x, Discard[i].y);
    }
    m_ptScoreCentre = CPoint(cx, cy - 18);
    m_ptDiceCentre = CPoint(cx - 3, cy - 20);
    m_ptDrawnGame = CPoint(cx, cy - 120);
    // This is the lower right corner of the operation list, and the Win, Listen and Pass buttons
    // are placed from it too. At 1024 by 768 it is (810, 618).
    m_ptOperationAnchor = CPoint(cx + 298, H - 150);
    m_ptWildIndicator = CPoint(164, 98);
    m_ptWildTile = CPoint(239, 98);
    m_WildIndicatorCard.SetAnchor(m_ptWildIndicator.x, m_ptWildIndicator.y, 1, 2);
    m_WildCardControl.SetAnchor(m_ptWildTile.x, m_ptWildTile.y, 1, 2);
    m_ListenTip.SetViewSize(H - 145, W);
    m_CheckAutoWin.SetPosition(W - 90, H - 100);
    m_CheckSelfDraw.SetPosition(W - 90, H - 70);
    // An open list has to follow the new anchor. Its position is the anchor less its size, so a
    // list of 100 by 200 at anchor (810, 618) starts at (710, 418) and grows upwards as rows are
    // added.
    if (m_bOperationShown) {
        m_ptOperation = m_ptOperationAnchor - CPoint(m_sizeOperation.cx, m_sizeOperation.cy);
    }

    // The points above are set even when the buttons don't exist yet; only the window moves need
    // them.
    if (m_btStart.GetSafeHwnd() == nullptr) return;
    // The moves are collected and applied together, which avoids showing the buttons in mixed
    // positions. The 12 is only an initial capacity.
    HDWP hDwp = BeginDeferWindowPos(12);
    const UINT uFlags = SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOCOPYBITS | SWP_NOSIZE;
    auto Move = [&](CWnd& Wnd, int x, int y) {
        // DeferWindowPos may return a different handle, which must replace the old one. A null
        // result means the batch is lost, so later moves are skipped and so is EndDeferWindowPos.
        if (hDwp != nullptr) hDwp = DeferWindowPos(hDwp, Wnd.GetSafeHwnd(), nullptr, x, y, 0, 0, uFlags);
    };
    CRect rcButton;
    m_btStart.GetWindowRect(&rcButton);
    Move(m_btStart, (W - rcButton.Width()) / 2, H - 200 - rcButton.Height() / 2);
    m_btVoiceSet.GetWindowRect(&rcButton);
    // The voice button's width also spaces the trustee button. With w = 60 and W = 1024, trustee
    // goes to x = 920 and voice to x = 779.
    const int w = rcButton.Width();
    Move(m_btTrustee, W - w - 44, H - 39);
    Move(m_btVoiceSet, W - 2 * w - 125, H - 47);
    Move(m_btPhrase, W - 115, H - 47);
    // Button index, not chair: these three lie at the top, right and left, for chairs 0, 1 and 3.
    Move(m_btPresent[0], cx + 52, 11);
    Move(m_btPresent[1], W - 71, cy - 17);
    Move(m_btPresent[2], 6, cy - 17);
    m_btPass.GetWindowRect(&rcButton);
    const int pw = rcButton.Width(), ph = rcButton.Height();
    const CPoint& A = m_ptOperationAnchor;
    // The row runs from right to left as Pass, Listen, Win, using the width of Pass for all three
    // with a gap of 6. With pw = 60 and the anchor at x = 810, they start at 736, 670 and 604.
    // Images of different widths would upset the spacing.
    Move(m_btPass, A.x - pw - 14, A.y - ph - 21);
    Move(m_btListen, A.x - 2 * pw - 20, A.y - ph - 21);
    Move(m_btWin, A.x - 3 * pw - 26, A.y - ph - 21);
    if (hDwp != nullptr) EndDeferWindowPos(hDwp);
}

void CGameClientView::ResetGameView() {
    // The timers stop before the state is cleared, so that no animation or countdown carries on
    // into the next game. A new view timer that belongs to a game should be added here as well.
    const UINT Timers[] = {IDT_VIEW_MOVE, IDT_VIEW_SCORE, IDT_VIEW_DICE_MOVE, IDT_VIEW_DICE_ROLL, IDT_VIEW_DICE_SHOW};
    if (GetSafeHwnd() != nullptr)
        for (UINT uTimer : Timers) KillTimer(uTimer);
    // The drawn game's and the hint's ticks end with their state.
    if (GetSafeHwnd() != nullptr) {
        KillTimer(IDT_VIEW_DRAWN_GAME);
        KillTimer(IDT_VIEW_ACTION_HINT);
    }
    // Whether to animate is a setting and not part of a game, so its value is carried across the
    // reset.
    const BYTE bAnimate = m_bEnableAnimate;
    ResetState();
    m_bEnableAnimate = bAnimate;
    if (m_btStart.GetSafeHwnd() != nullptr) {
        m_btStart.ShowWindow(SW_HIDE);
        m_btWin.ShowWindow(SW_HIDE);
        m_btListen.ShowWindow(SW_HIDE);
        m_btPass.ShowWindow(SW_HIDE);
        for (CSkinButton& Button : m_btPresent) Button.EnableWindow(FALSE);
        m_btScoreClose.ShowWindow(SW_HIDE);
        m_btTrustee.ShowWindow(SW_SHOW);
        m_btTrustee.EnableWindow(FALSE);
        // ResetState has gone back to the first voice set, so the button has to show the matching
        // image again.
        m_btVoiceSet.SetButtonImage(IDB_VIEW_VOICE_FIRST, AfxGetInstanceHandle(), false, true, BUTTON_KEY);
    }
    m_ScoreControl.ResetScore();
    m_ScoreControl.SetVisible(false);
    m_ListenTip.HideTip();
    m_CheckAutoWin.Show(false);
    m_CheckSelfDraw.Show(false);
    for (int i = 0; i < VIEW_CHAIRS; i++) {
        // A null list with a count of zero empties the hand. The wall, discards and wild tiles are
        // cleared in a similar way, so no tile of the last game is drawn.
        m_HandCardControl[i].SetHandTiles(nullptr, 0, 0);
        m_HandCardControl[i].ClearMelds();
        m_HeapCard[i].ResetWall();
        m_DiscardCard[i].SetDiscards(nullptr, 0);
    }
    m_WildIndicatorCard.SetHandTiles(nullptr, 0, 0);
    m_WildCardControl.SetHandTiles(nullptr, 0, 0);
    UpdateGameView(nullptr);
}

// Setters.

template <class T> void CGameClientView::SetAndRepaint(T& Field, T Value) {
    // An unchanged value causes no repaint, so the dialog may set the same value repeatedly at
    // little cost. The setters below that don't use this helper repaint on each call.
    if (Field == Value) return;
    Field = Value;
    UpdateGameView(nullptr);
}

void CGameClientView::SetRoundWind(BYTE cbRoundWind) { SetAndRepaint(m_cbRoundWind, cbRoundWind); }
void CGameClientView::SetCellScore(LONG lCellScore) { SetAndRepaint(m_lCellScore, lCellScore); }
void CGameClientView::SetBankerUser(WORD wBankerViewChair) { SetAndRepaint(m_wBankerUser, wBankerViewChair); }

void CGameClientView::SetOutCardTip(bool bShow) {
    m_bOutCardTip = bShow ? 1 : 0;
    UpdateGameView(nullptr);
}

void CGameClientView::SetWaitTip(bool bShow) {
    m_bWaitTip = bShow ? 1 : 0;
    UpdateGameView(nullptr);
}

void CGameClientView::SetLastDiscard(WORD wViewChair, BYTE cbTile) {
    // Chair and tile are kept consistent: an out-of-range chair becomes VIEW_CHAIR_NONE and the
    // tile becomes 0, so a tile is never stored without its chair.
    m_wLastDiscardChair = wViewChair < VIEW_CHAIRS ? wViewChair : VIEW_CHAIR_NONE;
    m_cbLastDiscardTile = m_wLastDiscardChair == VIEW_CHAIR_NONE ? 0 : cbTile;
    UpdateGameView(nullptr);
}

void CGameClientView::SetListenMark(WORD wViewChair, bool bListen) {
    // A chair out of range clears the marks of all chairs, whatever bListen says.
    if (wViewChair >= VIEW_CHAIRS) memset(m_cbListenMark, 0, sizeof(m_cbListenMark));
    else m_cbListenMark[wViewChair] = bListen ? 1 : 0;
    UpdateGameView(nullptr);
}

void CGameClientView::SetClockViewChair(WORD wViewChair) {
    // An out-of-range chair is the way to say that nobody's clock is running.
    m_wClockViewChair = wViewChair < VIEW_CHAIRS ? wViewChair : VIEW_CHAIR_NONE;
    UpdateGameView(nullptr);
}

CRect CGameClientView::GetOperationRect() const {
    // The rectangle is empty once the list is hidden, so code that must repaint the old area has
    // to read it before clearing m_bOperationShown.
    if (!m_bOperationShown) return CRect(0, 0, 0, 0);
    return CRect(m_ptOperation, m_sizeOperation);
}

void CGameClientView::ShowOperationList(BYTE cbTile, BYTE cbMask, const tagKongChoice& KongChoice) {
    // The list's size comes from its images, so they have to be loaded before it is measured
    // below.
    LoadViewImages();
    if (m_bOperationShown) {
        CRect rcOld = GetOperationRect();
        UpdateGameView(&rcOld);
    }
    m_nOperationCount = 0;
    memset(m_OperationItems, 0, sizeof(m_OperationItems));
    // The item array has a fixed size. An item beyond it is reported and dropped, never written.
    auto Add = [this](BYTE cbItemTile, BYTE cbCode) {
        if (m_nOperationCount >= MAX_OPERATION_ITEMS) {
            REPORT();
            return;
        }
        m_OperationItems[m_nOperationCount].cbTile = cbItemTile;
        m_OperationItems[m_nOperationCount].cbCode = cbCode;
        m_nOperationCount++;
    };
    // The order here is the order of the rows: the chows, then the pung, then one row for each
    // kong. With ACT_CHOW_LOW and ACT_PUNG set and one kong tile, the list has three rows. Winning
    // and listening are offered by buttons instead of rows.
    const BYTE Bits[] = {ACT_CHOW_LOW, ACT_CHOW_MID, ACT_CHOW_HIGH, ACT_PUNG};
    for (BYTE cbBit : Bits)
        if (cbMask & cbBit) Add(cbTile, cbBit);
    // The kong rows come from KongChoice and not from a bit in the mask, since each can have its
    // own tile. The count is capped at 4 before Tiles is read.
    const int nKongs = KongChoice.Count <= 4 ? KongChoice.Count : 4;
    if (KongChoice.Count > 4) REPORT();
    for (int i = 0; i < nKongs; i++) Add(KongChoice.Tiles[i], ACT_KONG);

    if (m_btWin.GetSafeHwnd() != nullptr) {
        m_btWin.ShowWindow(SW_SHOW);
        m_btListen.ShowWindow(SW_SHOW);
        m_btPass.ShowWindow(SW_SHOW);
        // All three buttons appear with the list, but Win and Listen are enabled only when the
        // mask allows them. Pass stays enabled so the player can always decline.
        m_btWin.EnableWindow((cbMask & ACT_WIN) != 0);
        m_btListen.EnableWindow((cbMask & ACT_LISTEN) != 0);
        m_btPass.EnableWindow(TRUE);
    }
    m_bOperationShown = 1;
    m_sizeOperation.cx = m_ImageControlMid.GetWidth();
    // Height is the top and bottom images plus one middle image for each row: with 10, 10 and
    // three rows of 40, it is 140.
    m_sizeOperation.cy = m_ImageControlTop.GetHeight() + m_ImageControlBottom.GetHeight() +
                         m_nOperationCount * m_ImageControlMid.GetHeight();
    m_ptOperation = m_ptOperationAnchor - CPoint(m_sizeOperation.cx, m_sizeOperation.cy);
    // The old row number could point to a different action in the new list, so the hover is
    // forgotten until OnSetCursor finds it again.
    m_cbOperationHover = OPERATION_NONE;
    UpdateGameView(nullptr);
}

void CGameClientView::HideOperationList() {
    if (!m_bOperationShown) return;
    if (m_btWin.GetSafeHwnd() != nullptr) {
        m_btWin.ShowWindow(SW_HIDE);
        m_btListen.ShowWindow(SW_HIDE);
        m_btPass.ShowWindow(SW_HIDE);
    }
    // The area must be read before the flag is cleared, because GetOperationRect returns an empty
    // rectangle afterwards.
    CRect rcList = GetOperationRect();
    m_bOperationShown = 0;
    m_cbOperationHover = OPERATION_NONE;
    UpdateGameView(&rcList);
}

void CGameClientView::SetListenTip(const tagListenChoice* pListenChoice) {
    LoadViewImages();
    // The old tip is removed first, so a null choice means hide and a new choice replaces the
    // previous tip.
    m_ListenTip.HideTip();
    if (pListenChoice != nullptr) {
        m_ListenTip.SetListenInfo(*pListenChoice);
        CPoint ptCursor(0, 0);
        ::GetCursorPos(&ptCursor);
        // GetCursorPos gives screen coordinates, while the tip is placed in view coordinates.
        if (GetSafeHwnd() != nullptr) ScreenToClient(&ptCursor);
        m_ListenTip.ShowTipAt(ptCursor.x);
    }
    const int nBase = m_ListenTip.GetYPos();
    // Only a band 100 pixels high over the full width is repainted, because the tip can sit
    // anywhere along it. With a base of 623 it covers y from 523 to 623, and it is repainted for
    // hiding as well as for showing.
    CRect rcBand(0, nBase - 100, m_nViewWidth, nBase);
    UpdateGameView(&rcBand);
}

void CGameClientView::SetScorePanel(const tagScoreInfo* pScoreInfo, const CFanMask* pFans) {
    // A null score closes the panel, and the countdown and its timer go with it.
    if (pScoreInfo == nullptr) {
        m_bScoreShown = 0;
        m_nScoreCountdown = 0;
        m_ScoreControl.ResetScore();
        m_ScoreControl.SetVisible(false);
        if (GetSafeHwnd() != nullptr) KillTimer(IDT_VIEW_SCORE);
        if (m_btScoreClose.GetSafeHwnd() != nullptr) m_btScoreClose.ShowWindow(SW_HIDE);
        UpdateGameView(nullptr);
        return;
    }
    CFanMask NoFans;
    m_bScoreShown = 1;
    m_ScoreControl.SetScoreInfo(*pScoreInfo, pFans != nullptr ? *pFans : NoFans);
    if (m_btScoreClose.GetSafeHwnd() != nullptr) {
        // The close button is placed from the panel's size, so this comes after SetScoreInfo. With
        // the centre at (512, 366) and a panel of 400 by 300, it goes to (562, 425).
        const int x = m_ptScoreCentre.x + m_ScoreControl.GetWidth() / 2 - 150;
        const int y = m_ptScoreCentre.y + m_ScoreControl.GetHeight() / 2 - 91;
        m_btScoreClose.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_ScoreControl.SetVisible(true);
    if (m_btScoreClose.GetSafeHwnd() != nullptr) m_btScoreClose.ShowWindow(SW_SHOW);
    // The count is in seconds, matched by a timer of 1000 ms. Showing a new score while the panel
    // is open restarts both, since SetTimer with the same ID replaces the running timer.
    m_nScoreCountdown = SCORE_PANEL_SECONDS;
    if (GetSafeHwnd() != nullptr) SetTimer(IDT_VIEW_SCORE, 1000, nullptr);
    UpdateGameView(nullptr);
}

// Mouse.

BYTE CGameClientView::OperationRowAt(CPoint Point) {
    if (!m_bOperationShown || m_nOperationCount == 0) return OPERATION_NONE;
    const int nRowHeight = m_ImageControlMid.GetHeight();
    const int x = Point.x - m_ptOperation.x;
    const int y = Point.y - m_ptOperation.y - m_ImageControlTop.GetHeight();
    // A negative y must be refused before the division, which rounds towards zero: -5 / 40 is 0
    // and would select the first row from above it. The check on the row height prevents a
    // division by zero.
    if (nRowHeight <= 0 || x < 0 || x >= m_ImageControlTop.GetWidth() || y < 0) return OPERATION_NONE;
    // With the list at y = 418, a top image of 10 and rows of 40, a pointer at y = 470 gives 42 /
    // 40, which is row 1. The bottom image gives a number past the last row and so no row.
    const int nRow = y / nRowHeight;
    return nRow < m_nOperationCount ? (BYTE)nRow : OPERATION_NONE;
}

WORD CGameClientView::AvatarAt(CPoint Point) const {
    for (WORD i = 0; i < VIEW_CHAIRS; i++) {
        // PtInRect includes the left and top edges but not the right and bottom ones.
        CRect rcAvatar(m_ptAvatar[i], CSize(m_nXFace, m_nYFace));
        if (rcAvatar.PtInRect(Point)) return i;
    }
    return VIEW_CHAIR_NONE;
}

CRect CGameClientView::ListenMarkRect(WORD wViewChair) {
    // The odd chairs, 1 and 3, sit at the sides and use the V image; the top and bottom chairs use
    // the H image. The chair indexes the array directly, so it must be below VIEW_CHAIRS.
    CPngImage& Image = (wViewChair & 1) ? m_ImageListenV : m_ImageListenH;
    const int w = Image.GetWidth(), h = Image.GetHeight();
    const CPoint& c = m_ptListenMark[wViewChair];
    // The right and bottom edges are taken from the left and top plus the full size, so an odd
    // width keeps its last pixel: 25 runs from c.x - 12 to c.x + 13.
    return CRect(c.x - w / 2, c.y - h / 2, c.x - w / 2 + w, c.y - h / 2 + h);
}

// Windows sends this message as the pointer moves over the view, and all hover tracking hangs on
// it. What it finds is kept in fields that OnLButtonDown uses for the next click.
BOOL CGameClientView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    CPoint Point;
    ::GetCursorPos(&Point);
    // The message carries no position, so it is read from the system and converted from screen to
    // view coordinates.
    ScreenToClient(&Point);

    CCustomCheckButton* Boxes[] = {&m_CheckAutoWin, &m_CheckSelfDraw};
    for (CCustomCheckButton* pBox : Boxes) {
        CRect rcUpdate;
        if (pBox->OnMouseMove(Point, rcUpdate)) {
            rcUpdate.InflateRect(2, 5);
            UpdateGameView(&rcUpdate);
        }
    }

    // The local hand follows the mouse.
    CRect rcHand;
    if (m_HandCardControl[2].OnMouseMove(Point, rcHand)) UpdateGameView(&rcHand);

    bool bHandled = false;
    if (m_bOperationShown) {
        const BYTE cbRow = OperationRowAt(Point);
        // The dialog hears only about changes of row, not about each movement. Leaving the rows is
        // sent as tile -1 with code 0.
        if (cbRow != m_cbOperationHover) {
            m_cbOperationHover = cbRow;
            if (cbRow != OPERATION_NONE)
                SendToDialog(IDM_OPERATE_HOVER, m_OperationItems[cbRow].cbTile, m_OperationItems[cbRow].cbCode);
            else
                SendToDialog(IDM_OPERATE_HOVER, (WPARAM)-1, 0);
            CRect rcList = GetOperationRect();
            UpdateGameView(&rcList);
        }
        if (cbRow != OPERATION_NONE) {
            // The pointer changes only over a row. Returning TRUE below keeps the base class from
            // setting its own cursor over this one; if the cursor can't be loaded, the base class
            // decides.
            HCURSOR hCursor = ::LoadCursorW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDC_VIEW_CURSOR));
            if (hCursor != nullptr) {
                ::SetCursor(hCursor);
                bHandled = true;
            }
        }
    }

    if (m_cbListenMark[2]) {
        // The mark's rectangle is measured from its image, which therefore has to be loaded first.
        LoadViewImages();
        const bool bInside = ListenMarkRect(2).PtInRect(Point) != FALSE;
        // A message is sent only when the pointer enters or leaves the local player's mark, so the
        // tip is not requested again on each movement.
        if (bInside != (m_bListenTipHover != 0)) {
            m_bListenTipHover = bInside ? 1 : 0;
            SendToDialog(IDM_LISTEN_TIP, bInside ? 1 : 0, 0);
        }
    } else {
        // With the mark gone the pointer can't be inside it. Clearing the flag lets the next mark
        // send its message even if it appears right under the pointer.
        m_bListenTipHover = 0;
    }
    if (bHandled) return TRUE;
    return CGameFrameView::OnSetCursor(pWnd, nHitTest, message);
}

void CGameClientView::OnLButtonDown(UINT nFlags, CPoint Point) {
    CGameFrameView::OnLButtonDown(nFlags, Point);
    m_HandCardControl[2].OnClick();
    // The row comes from the last hover and not from Point. OPERATION_NONE fails the comparison,
    // so a click outside the rows sends nothing.
    if (m_bOperationShown && m_cbOperationHover < m_nOperationCount) {
        const tagOperationItem& Item = m_OperationItems[m_cbOperationHover];
        // The code is in wParam and the tile in lParam, the reverse of IDM_OPERATE_HOVER.
        SendToDialog(IDM_OPERATE_CARD, Item.cbCode, Item.cbTile);
    }
    CCustomCheckButton* Boxes[] = {&m_CheckAutoWin, &m_CheckSelfDraw};
    for (CCustomCheckButton* pBox : Boxes)
        if (pBox->OnLButtonDown()) UpdateGameView(nullptr);
    const WORD wChair = AvatarAt(Point);
    if (wChair != VIEW_CHAIR_NONE) ShowUserInfoMenu(wChair);
}

void CGameClientView::OnLButtonUp(UINT nFlags, CPoint Point) {
    CGameFrameView::OnLButtonUp(nFlags, Point);
    CCustomCheckButton* Boxes[] = {&m_CheckAutoWin, &m_CheckSelfDraw};
    // Both boxes receive the release wherever it happens, so one that was pressed can let go even
    // if the pointer has moved off it.
    for (CCustomCheckButton* pBox : Boxes)
        if (pBox->OnLButtonUp()) UpdateGameView(nullptr);
}

void CGameClientView::OnRButtonUp(UINT nFlags, CPoint Point) {
    // Any right click in the view cancels listening, even one on an avatar that also opens the
    // user menu.
    SendToDialog(IDM_LISTEN_CANCEL, 0, 0);
    const WORD wChair = AvatarAt(Point);
    if (wChair != VIEW_CHAIR_NONE) ShowUserInfoMenu(wChair);
    CGameFrameView::OnRButtonUp(nFlags, Point);
}

BOOL CGameClientView::PreTranslateMessage(MSG* pMsg) {
    // The tip control sees mouse messages meant for the buttons only if they are relayed here,
    // before they are dispatched.
    if (m_ToolTip.GetSafeHwnd() != nullptr) m_ToolTip.RelayEvent(pMsg);
    return CGameFrameView::PreTranslateMessage(pMsg);
}

// Buttons.

void CGameClientView::OnStart() {
    // The message is handled before the next line runs, so m_bPlayerLeft is tested with any change
    // the dialog made while starting.
    SendToDialog(IDM_START, 0, 0);
    if (!m_bPlayerLeft) m_wGameNumber++;
}

void CGameClientView::OnVoiceSet() {
    // Only the flag and the button's image change. The dialog is sent no message about it.
    m_bFirstVoiceSet = m_bFirstVoiceSet ? 0 : 1;
    m_btVoiceSet.SetButtonImage(m_bFirstVoiceSet ? IDB_VIEW_VOICE_FIRST : IDB_VIEW_VOICE_SECOND,
                                AfxGetInstanceHandle(), false, true, BUTTON_KEY);
}

void CGameClientView::OnTrustee() { SendToDialog(IDM_TRUSTEE_CONTROL, 0, 0); }
void CGameClientView::OnScoreClose() { SendToDialog(IDM_SCORE_CLOSE, 0, 0); }
// This uses the same message as a click in the list, with the action in wParam; winning needs no
// tile, so 0 is sent. OnPass sends code 0, which stands for no action.
void CGameClientView::OnWin() { SendToDialog(IDM_OPERATE_CARD, ACT_WIN, 0); }
void CGameClientView::OnListen() { SendToDialog(IDM_LISTEN_CARD, 0, 0); }
void CGameClientView::OnPass() { SendToDialog(IDM_OPERATE_CARD, 0, 0); }

BOOL CGameClientView::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT uID = LOWORD(wParam);
    switch (uID) {
    case IDC_VIEW_PRESENT_0:
    case IDC_VIEW_PRESENT_1:
    case IDC_VIEW_PRESENT_3: {
        // The three IDs must be consecutive, because their distance from the first is the index:
        // IDC_VIEW_PRESENT_3 gives 2, which is chair 3.
        const WORD wChair = PRESENT_CHAIRS[uID - IDC_VIEW_PRESENT_0];
        // An empty chair gets no menu, yet the command still counts as handled.
        if (GetUserInfo(wChair) != nullptr) ShowPresentMenu(wChair);
        return TRUE;
    }
    case IDC_VIEW_PHRASE:
        SendToDialog(IDM_PHRASE, 0, 0);
        // After its message is sent, the phrase command still goes on to the base class, as do the
        // other buttons, whose message map handlers are reached that way.
        break;
    default:
        break;
    }
    return CGameFrameView::OnCommand(wParam, lParam);
}
