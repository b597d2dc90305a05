// ITableView: what the mahjong dialog does to its table: the tile controls
// it fills, the view's state setters, its animations and buttons. The game
// view serves it (CClientTableView); the dialog's tests record the calls.
// View chairs: 0 top, 1 right, 2 bottom (the local player), 3 left.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include "framework/framework.h"
#include "GameFrameView.h"
#include "games/tileclient/CardControl.h"
#include "games/tileclient/CustomCheckButton.h"
#include "games/tileclient/FanMask.h"
#include "games/tileclient/GameLogic.h"
#include "games/tileclient/ListenTip.h"
#include "games/tileclient/ScoreControl.h"

// The view's buttons the dialog shows, enables or focuses.
#define IDC_TILE_START 100
#define IDC_TILE_PHRASE 137
#define IDC_TILE_VOICE_SET 108
#define IDC_TILE_TRUSTEE 109
#define IDC_TILE_PRESENT_0 110  // view chairs 0, 1, 3: 110, 111, 112
#define IDC_TILE_SCORE_CLOSE 115
#define IDC_TILE_WIN 116
#define IDC_TILE_LISTEN 117
#define IDC_TILE_PASS 118

// Trustee button images: off and on.
#define IDB_TRUSTEE_OFF 190
#define IDB_TRUSTEE_ON 192

// The wildcard's place of a move (its indicator control).
#define MOVE_WILD_CHAIR 4

// The check boxes: automatic win on any tile, on own draw only.
#define CHECK_AUTO_WIN 1
#define CHECK_SELF_DRAW 2

// One tile move of the table: from, to, the view chair (4 the wildcard's
// place), the tile (0 backs) and how many tiles travel.
struct tagTileMove {
    POINT ptFrom;
    POINT ptTo;
    WORD wViewChair;
    BYTE cbTile;
    BYTE cbCount;
};

class ITableView {
public:
    virtual ~ITableView() {}

    // The tile controls.
    virtual CCardControl& HandControl(WORD wViewChair) = 0;
    virtual CCardControl& IndicatorControl() = 0;
    virtual CCardControl& WildControl() = 0;
    virtual CHeapCard& WallControl(WORD wViewChair) = 0;
    virtual CDiscardCard& DiscardControl(WORD wViewChair) = 0;
    virtual CCustomCheckButton& CheckButton(int nControlID) = 0;

    // The view's state.
    virtual void SetRoundWind(BYTE cbWind) = 0;
    virtual void SetCellScore(LONG lCellScore) = 0;
    virtual void SetBankerUser(WORD wViewChair) = 0;
    virtual void SetTips(bool bOutCard, bool bWait) = 0;
    virtual void SetLastDiscard(WORD wViewChair, BYTE cbTile) = 0;
    virtual void SetListenMark(WORD wViewChair, bool bShow) = 0;
    virtual void SetActionHint(int nViewChair, BYTE cbCode, int nProviderViewChair) = 0;
    virtual void SetDrawnGame(bool bOn) = 0;
    virtual void SetClockChair(WORD wViewChair) = 0;
    virtual void ShowOperateList(BYTE cbTile, BYTE cbMask, const tagKongChoice& Kongs) = 0;
    virtual void HideOperateList() = 0;
    virtual void StartMove(const tagTileMove& Move) = 0;
    virtual void StartDice(DWORD dwDice) = 0;
    virtual void StopDice() = 0;
    virtual void FinishMove() = 0;
    virtual bool IsMoving() = 0;
    virtual void ShowListenTip(const tagListenChoice* pChoice) = 0;
    virtual void ShowScore(const tagScoreInfo* pInfo, const CFanMask* pFans) = 0;
    virtual bool GetPlayerLeft() = 0;
    virtual void SetPlayerLeft(bool bLeft) = 0;
    virtual int GetGameNumber() = 0;
    virtual bool IsAnimate() = 0;
    virtual void SetAnimate(bool bOn) = 0;
    virtual bool IsFirstVoiceSet() = 0;

    // The buttons.
    virtual void ShowButton(UINT uID, bool bShow) = 0;
    virtual void EnableButton(UINT uID, bool bEnable) = 0;
    virtual void SetTrusteeImage(bool bOn) = 0;
    virtual void FocusButton(UINT uID) = 0;
    // A button's rectangle on the screen (empty without the button).
    virtual CRect GetButtonScreenRect(UINT uID) = 0;

    // Repaints the rectangle, or the whole view.
    virtual void Repaint(const CRect* pRect) = 0;
};

// The game view as the table (ClientTableView.cpp, in the program): the new
// table, and its view through ppView; null when memory runs out.
ITableView* CreateClientTableView(CGameFrameView** ppView);
