// CGameClientView: the mahjong table. It holds the four walls, discard areas
// and hands, the wildcard indicator, the buttons and check boxes, the
// operation list, the listen tip, the score panel and the chat control, and
// runs four animations (a moving tile, the dice, the action hint, the drawn
// game). The dialog sets its state through the setters below; every click
// and the end of each animation go to the program's main window.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include "framework/framework.h"
#include "ComponentLoader.h"
#include "ChatControl.h"
#include "GameFrameView.h"
#include "controls/SkinButton.h"
#include "controls/SkinImage.h"
#include "games/tileclient/CardControl.h"
#include "games/tileclient/CustomCheckButton.h"
#include "games/tileclient/FanMask.h"
#include "games/tileclient/GameLogic.h"
#include "games/tileclient/ListenTip.h"
#include "games/tileclient/ScoreControl.h"
#include "games/tileclient/res/TileViewIds.h"

// Sent to the program's main window (SendMessage).
#define IDM_START (WM_USER + 100)            // start button
#define IDM_TRUSTEE_CONTROL (WM_USER + 102)  // trustee button
#define IDM_ANIMATION_END (WM_USER + 103)    // an animation ended (die 1, die 2 after the dice; else 0, 0)
#define IDM_SCORE_CLOSE (WM_USER + 104)      // score panel's button or its countdown
#define IDM_OPERATE_HOVER (WM_USER + 105)    // hovered option (tile, code); (-1, 0) when none
#define IDM_LISTEN_CARD (WM_USER + 106)      // listen button
#define IDM_OPERATE_CARD (WM_USER + 107)     // option, win or pass (code, tile)
#define IDM_CHECK_STATE (WM_USER + 108)      // a check box (box, checked): WM_CHECK_BUTTON_STATE
#define IDM_LISTEN_CANCEL (WM_USER + 109)    // right button released in the view
#define IDM_LISTEN_TIP (WM_USER + 110)       // cursor over the local listen mark (1) or off it (0)
#define IDM_PHRASE (WM_USER + 112)           // phrase button

// Control ids.
#define IDC_VIEW_START 100
#define IDC_VIEW_PHRASE 137
#define IDC_VIEW_VOICE_SET 108
#define IDC_VIEW_TRUSTEE 109
#define IDC_VIEW_PRESENT_0 110  // view chair 0
#define IDC_VIEW_PRESENT_1 111  // view chair 1
#define IDC_VIEW_PRESENT_3 112  // view chair 3
#define IDC_VIEW_SCORE_CLOSE 115
#define IDC_VIEW_WIN 116
#define IDC_VIEW_LISTEN 117
#define IDC_VIEW_PASS 118

// View timers.
#define IDT_VIEW_MOVE 103
#define IDT_VIEW_DICE_MOVE 104
#define IDT_VIEW_DICE_SHOW 105
#define IDT_VIEW_DICE_ROLL 106
#define IDT_VIEW_SCORE 107
#define IDT_VIEW_DRAWN_GAME 108
#define IDT_VIEW_ACTION_HINT 109

#define VIEW_CHAIRS 4
#define VIEW_CHAIR_NONE 0xFFFF
#define VIEW_WILD_POSITION 4    // a move to or from the wildcard indicator
#define MAX_OPERATION_ITEMS 5
#define OPERATION_NONE 255      // no hovered row
#define ROUND_WIND_NONE 4
#define SCORE_PANEL_SECONDS 20

// One option of the operation list.
struct tagOperationItem {
    BYTE cbTile;
    BYTE cbCode;
};

// A tile (or tiles) moving across the table.
struct tagMoveAnimation {
    POINT ptStart;
    POINT ptEnd;
    WORD wViewChair;  // 0-3, or VIEW_WILD_POSITION
    BYTE cbTile;      // 0: backs
    BYTE cbCount;     // 1, or 4 for a four-tile deal
};

// One die of the dice animation, in box coordinates around the box centre.
struct tagDiceItem {
    int nXPos, nYPos;
    int nXDirection, nYDirection;
    int nSpeed;
    int nSpeedChange;
    int nFrame;
    BYTE cbRolling;
};

class CGameClientView : public CGameFrameView {
public:
    CGameClientView();
    ~CGameClientView() override;

    // CGameFrameView.
    void ResetGameView() override;
    void RectifyGameView(int nWidth, int nHeight) override;
    void DrawGameView(CDC* pDC, int nWidth, int nHeight) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Setters used by the dialog; each repaints.
    void SetRoundWind(BYTE cbRoundWind);  // 0-3, ROUND_WIND_NONE none
    void SetCellScore(LONG lCellScore);
    void SetBankerUser(WORD wBankerViewChair);  // VIEW_CHAIR_NONE none
    void SetOutCardTip(bool bShow);
    void SetWaitTip(bool bShow);
    void SetLastDiscard(WORD wViewChair, BYTE cbTile);  // VIEW_CHAIR_NONE clears
    void SetListenMark(WORD wViewChair, bool bListen);  // a chair above 3 clears all four
    void SetActionHint(int nViewChair, BYTE cbCode, int nProviderViewChair);  // -1 hides and clears
    void SetDrawnGame(bool bOn);
    void SetClockViewChair(WORD wViewChair);  // VIEW_CHAIR_NONE none
    void ShowOperationList(BYTE cbTile, BYTE cbMask, const tagKongChoice& KongChoice);
    void HideOperationList();
    void StartMoveAnimation(const tagMoveAnimation& Move);
    void FinishMoveAnimation();
    void StartDiceAnimation(DWORD dwDiceValue);  // die 1 the low byte, die 2 the next
    void StopDiceAnimation();
    void SetListenTip(const tagListenChoice* pListenChoice);  // null hides
    void SetScorePanel(const tagScoreInfo* pScoreInfo, const CFanMask* pFans);  // null hides
    void SetEnableAnimate(bool bEnable) { m_bEnableAnimate = bEnable ? 1 : 0; }
    void SetPlayerLeft(bool bLeft) { m_bPlayerLeft = bLeft ? 1 : 0; }
    void SetGameNumber(WORD wGameNumber) { m_wGameNumber = wGameNumber; }
    // The present button of a view chair (null for view chair 2).
    CSkinButton* GetPresentButton(WORD wViewChair);

    // Read by the dialog and the tests.
    bool IsFirstVoiceSet() const { return m_bFirstVoiceSet != 0; }
    bool IsEnableAnimate() const { return m_bEnableAnimate != 0; }
    bool IsPlayerLeft() const { return m_bPlayerLeft != 0; }
    WORD GetGameNumber() const { return m_wGameNumber; }
    BYTE GetRoundWind() const { return m_cbRoundWind; }
    LONG GetCellScore() const { return m_lCellScore; }
    WORD GetBankerUser() const { return m_wBankerUser; }
    WORD GetClockViewChair() const { return m_wClockViewChair; }
    bool IsOutCardTip() const { return m_bOutCardTip != 0; }
    bool IsWaitTip() const { return m_bWaitTip != 0; }
    bool IsListenMark(WORD wViewChair) const { return wViewChair < VIEW_CHAIRS && m_cbListenMark[wViewChair] != 0; }
    WORD GetLastDiscardChair() const { return m_wLastDiscardChair; }
    BYTE GetLastDiscardTile() const { return m_cbLastDiscardTile; }
    BYTE GetHintCode(WORD wViewChair) const { return wViewChair < VIEW_CHAIRS ? m_cbHintCode[wViewChair] : 0; }
    bool IsActionHintShown() const { return m_bActionHint != 0; }
    WORD GetActionHintChair() const { return m_wActionHintChair; }
    int GetActionHintFrame() const { return m_nActionHintFrame; }
    int GetActionHintRow() const { return m_nActionHintRow; }
    bool IsDrawnGame() const { return m_bDrawnGame != 0; }
    int GetDrawnGameFrame() const { return m_nDrawnGameFrame; }
    bool IsOperationListShown() const { return m_bOperationShown != 0; }
    int GetOperationCount() const { return m_nOperationCount; }
    const tagOperationItem& GetOperationItem(int nIndex) const { return m_OperationItems[nIndex]; }
    BYTE GetOperationHover() const { return m_cbOperationHover; }
    CRect GetOperationRect() const;
    bool IsMoving() const { return m_bMoving != 0; }
    const tagMoveAnimation& GetMoveAnimation() const { return m_MoveAnimation; }
    int GetMoveStepsLeft() const { return m_nMoveStepsLeft; }
    CPoint GetMovePoint() const { return m_ptMoveCurrent; }
    bool IsDiceShown() const { return m_bDiceShown != 0; }
    const tagDiceItem& GetDice(int nIndex) const { return m_Dice[nIndex]; }
    BYTE GetDiceValue(int nIndex) const { return m_cbDiceValue[nIndex]; }
    bool IsDieOneFirst() const { return m_bDieOneFirst != 0; }
    CSize GetDieSize();
    bool IsScorePanelShown() const { return m_bScoreShown != 0; }
    int GetScoreCountdown() const { return m_nScoreCountdown; }
    CRect GetChatRect() const { return m_rcChat; }
    IChatControl* GetChatControl() { return m_ChatModule.m_pInterface; }

    // Places the layout computed (per view chair).
    CPoint m_ptAvatar[VIEW_CHAIRS];
    CPoint m_ptNameColumn[VIEW_CHAIRS];
    CPoint m_ptClock[VIEW_CHAIRS];
    CPoint m_ptReadyMark[VIEW_CHAIRS];
    CPoint m_ptBankerMark[VIEW_CHAIRS];
    CPoint m_ptListenMark[VIEW_CHAIRS];
    CPoint m_ptCharm[VIEW_CHAIRS];
    CPoint m_ptUserFlag[VIEW_CHAIRS];
    CPoint m_ptActionHint[VIEW_CHAIRS];
    CPoint m_ptScoreCentre;
    CPoint m_ptDiceCentre;
    CPoint m_ptDrawnGame;
    CPoint m_ptOperationAnchor;
    CPoint m_ptWildIndicator;
    CPoint m_ptWildTile;

    // The table's tiles (index = view chair; 2 is the local hand).
    CHeapCard m_HeapCard[VIEW_CHAIRS];
    CDiscardCard m_DiscardCard[VIEW_CHAIRS];
    CCardControl m_HandCardControl[VIEW_CHAIRS];
    CCardControl m_WildIndicatorCard;  // the tile before the wildcard
    CCardControl m_WildCardControl;    // the wildcard

    // Buttons and widgets.
    CSkinButton m_btStart;
    CSkinButton m_btPhrase;
    CSkinButton m_btVoiceSet;
    CSkinButton m_btTrustee;
    CSkinButton m_btPresent[3];  // view chairs 0, 1, 3
    CSkinButton m_btScoreClose;
    CSkinButton m_btWin;
    CSkinButton m_btListen;
    CSkinButton m_btPass;
    CCustomCheckButton m_CheckAutoWin;   // box 1 "自动胡牌"
    CCustomCheckButton m_CheckSelfDraw;  // box 2 "只胡自摸"
    CListenTip m_ListenTip;
    CScoreControl m_ScoreControl;
    CToolTipCtrl m_ToolTip;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint Point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint Point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint Point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnStart();
    afx_msg void OnVoiceSet();
    afx_msg void OnTrustee();
    afx_msg void OnScoreClose();
    afx_msg void OnWin();
    afx_msg void OnListen();
    afx_msg void OnPass();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

    LRESULT SendToDialog(UINT uMessage, WPARAM wParam = 0, LPARAM lParam = 0);
    // Sets a field and repaints the view only when the value changes.
    template <class T> void SetAndRepaint(T& Field, T Value);
    void LoadViewImages();
    void CreateButtons();
    void ResetState();
    // Animations.
    void OnMoveTimer();
    void OnDiceMoveTimer();
    void OnDiceRollTimer();
    void OnDiceShowTimer();
    void OnScoreTimer();
    void OnDrawnGameTimer();
    void OnActionHintTimer();
    CRect MoveRect(CPoint Point) const;
    CRect DiceRect(int nIndex);
    void UpdateDice(const CRect& rcOld0, const CRect& rcOld1);
    // Drawing pieces.
    void DrawUsers(CDC* pDC, int nWidth, int nHeight);
    void DrawBankerMarks(CDC* pDC);
    void DrawDice(CDC* pDC);
    void DrawMovingTile(CDC* pDC);
    void DrawOperationList(CDC* pDC);
    void DrawCentred(CDC* pDC, CPngImage& Image, int x, int y);
    CRect ListenMarkRect(WORD wViewChair);
    // The hovered option row at a point of the view, OPERATION_NONE off the rows.
    BYTE OperationRowAt(CPoint Point);
    // The view chair whose avatar holds the point, VIEW_CHAIR_NONE for none.
    WORD AvatarAt(CPoint Point) const;

    // State.
    BYTE m_bFirstVoiceSet;
    BYTE m_bOutCardTip;
    BYTE m_bWaitTip;
    BYTE m_bDrawnGame;
    int m_nDrawnGameFrame;
    BYTE m_cbListenMark[VIEW_CHAIRS];
    BYTE m_bEnableAnimate;
    BYTE m_bScoreShown;
    BYTE m_cbRoundWind;
    LONG m_lCellScore;
    WORD m_wBankerUser;
    WORD m_wGameNumber;
    BYTE m_bPlayerLeft;
    int m_nScoreCountdown;
    WORD m_wClockViewChair;
    BYTE m_cbLastDiscardTile;
    WORD m_wLastDiscardChair;
    BYTE m_cbHintCode[VIEW_CHAIRS];
    // Operation list.
    BYTE m_bOperationShown;
    int m_nOperationCount;
    tagOperationItem m_OperationItems[MAX_OPERATION_ITEMS];
    BYTE m_cbOperationHover;
    CPoint m_ptOperation;
    CSize m_sizeOperation;
    // Move animation.
    BYTE m_bMoving;
    tagMoveAnimation m_MoveAnimation;
    int m_nMoveStepsLeft;
    int m_nMoveStepX, m_nMoveStepY;
    CPoint m_ptMoveCurrent;
    // Dice.
    BYTE m_bDiceShown;
    BYTE m_cbDiceValue[2];
    BYTE m_bDieOneFirst;  // the first moving die carries die 1
    tagDiceItem m_Dice[2];
    // Action hint.
    BYTE m_bActionHint;
    WORD m_wActionHintChair;
    int m_nActionHintFrame;
    int m_nActionHintRow;
    // Listen tip hover.
    BYTE m_bListenTipHover;

    CRect m_rcChat;
    int m_nViewWidth, m_nViewHeight;
    CFont m_BoldFont;
    CComponentLoader<IChatControl> m_ChatModule;

    bool m_bImagesLoaded;
    CPngImage m_ImageWind, m_ImageUserInfoX, m_ImageUserInfoY, m_ImageEndFill, m_ImageActionBack;
    CPngImage m_ImageUserReady, m_ImageUserFlag, m_ImageWaitTip, m_ImageOutCardTip;
    CPngImage m_ImageListenH, m_ImageListenV, m_ImageTrustee, m_ImageOffline;
    CPngImage m_ImageControlTop, m_ImageControlMid, m_ImageControlBottom, m_ImageActionExplain;
    CPngImage m_ImageControlHover, m_ImageDrawnGame, m_ImageActionOperate, m_ImageMagicBack;
    CBitmap m_BitmapDiceA, m_BitmapDiceB, m_BitmapBack;
    CSize m_sizeDiceA, m_sizeDiceB, m_sizeBack;
};
