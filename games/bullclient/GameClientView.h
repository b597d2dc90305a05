// CGameClientView: the ox table. It draws the background, the banker panel,
// the own panel, the clock, the banker queue, the result history, the chip
// piles, the five hands with their type marks and the bet and result
// numbers; it owns the chip and banker buttons, the four area windows, the
// two operator windows and the chat control; it deals a finished game's
// cards on its own timers and repaints through a short coalescing timer.
// The game dialog owns it and drives it through the operations below.
#pragma once
#include "framework/framework.h"
// Before BullProtocol.h: its AREA_COUNT macro would rename the area's enum.
#include "games/bullclient/JettonArea.h"
#include "ArrayTemplate.h"
#include "ComponentLoader.h"
#include "controls/GlassButton.h"
#include "controls/SkinButton.h"
#include "controls/SkinImage.h"
#include "tablecore/ChatControl.h"
#include "tablecore/GameFrameView.h"
#include "games/bullclient/AdminControlDlg.h"
#include "games/bullclient/ApplyUserList.h"
#include "games/bullclient/BullProtocol.h"
#include "games/bullclient/CardControl.h"
#include "games/bullclient/DlgPlayerBet.h"
#include "games/bullclient/JettonButton.h"
#include "games/bullclient/JettonControl.h"
#include "games/bullclient/NumberControl.h"

// View to main window (the game dialog).
#ifndef WM_APPLY_BANKER
#define WM_APPLY_BANKER (WM_USER + 201)  // wParam 1 apply, 0 cancel
#endif
#define WM_OPEN_CARD_ENABLE (WM_USER + 205)  // every hand dealt or shown

// Controls of the view.
#define IDC_JETTON_BUTTON_1 198
#define IDC_JETTON_BUTTON_10 199
#define IDC_JETTON_BUTTON_100 200
#define IDC_JETTON_BUTTON_1000 201
#define IDC_JETTON_BUTTON_10000 202
#define IDC_JETTON_BUTTON_100000 203
#define IDC_JETTON_BUTTON_1000000 204
#define IDC_JETTON_BUTTON_5000000 205
#define IDC_APPLY_BANKER 206
#define IDC_CANCEL_BANKER 207
#define IDC_SCORE_MOVE_L 209
#define IDC_SCORE_MOVE_R 210
#define IDC_PLAYER_BET 227
#define IDC_OPEN_ADMIN 3101

#define JETTON_COUNT 8
#define HISTORY_SLOTS 65  // a ring: at most 64 entries
#define HISTORY_SHOWN 10
#define USER_RIGHT_GAME_CONTROL 0x02000000

// What the view asks of the game dialog.
struct IGameClientViewHost {
    virtual BYTE GetViewGameStatus() = 0;
    // The table's low-multiple rule (stakes count 6 times, else 10).
    virtual bool IsLowMultipleRule() = 0;
    // A WAVE resource of the program, when game sound is on.
    virtual void PlayViewSound(const wchar_t* pszSound) = 0;
};

// One game of the history.
struct tagClientGameRecord {
    int nMeResult[AREA_COUNT];  // 0 no own bet, 1 own bet and won, 2 own bet and lost
    BYTE cbWinArea[AREA_COUNT];
};

class CGameClientView : public CGameFrameView, public IJettonAreaView, public IJettonRepaintSink {
public:
    enum {
        IDT_CHANGE_BANKER = 301,
        IDT_DISPATCH_DELAY = 303,
        IDT_DISPATCH_CARD = 304,
        IDT_CARD_TYPE = 305,
        IDT_REFRESH = 307,
    };
    enum { CHANGE_BANKER_TIME = 3000, DISPATCH_DELAY_TIME = 1500, DISPATCH_CARD_TIME = 300, CARD_TYPE_TIME = 80 };
    enum { NO_CARD_TYPE = 255, NO_AREA = 255 };

    CGameClientView();
    ~CGameClientView() override;

    // The dialog's side.
    void SetViewHost(IGameClientViewHost* pHost) { m_pHost = pHost; }
    void SetJettonValue(const LONGLONG llJettonValue[JETTON_COUNT]);

    // CGameFrameView.
    void ResetGameView() override;
    void RectifyGameView(int nWidth, int nHeight) override;
    void DrawGameView(CDC* pDC, int nWidth, int nHeight) override;

    void SetMeMaxScore(LONGLONG llMaxScore);
    void SetAreaLimitScore(LONGLONG llLimit);
    void SetMeScore(LONGLONG llScore) { m_llMeScore = llScore; }
    void SetMeChairID(WORD wMeViewChair) { m_wMeChairID = wMeViewChair; }
    void SetBankerInfo(DWORD dwBankerUserID, LONGLONG llBankerScore);
    // The banker's games and accumulated result: the games shown at once,
    // the result from the next FinishGame on.
    void SetBankerScore(WORD wBankerTime, LONGLONG llWinScore);
    void SetEnableSysBanker(bool bEnable) { m_cbEnableSysBanker = bEnable ? 1 : 0; }
    void SetMePlaceJetton(BYTE cbArea, LONGLONG llAmount);
    void PlaceUserJetton(BYTE cbArea, LONGLONG llAmount);
    void SetCurrentJetton(LONGLONG llJetton);
    LONGLONG GetUserMaxJetton();
    void SetCardInfo(const BYTE cbCards[HAND_COUNT * 5]);
    void SetDealCard(BYTE cbCard);
    void DispatchCard();
    void ShowAllCards();
    void SetGameEndScore(const LONGLONG llResults[AREA_COUNT]);
    void FinishGame(bool bRecord);
    void ResetRound();
    void SetGameHistory(const BYTE cbWinArea[AREA_COUNT]);
    void SetCardType(int nHand, BYTE cbIndex);
    void StartCardTypeAnimation(int nHand);
    void ShowChangeBanker(bool bShow);
    void KillDealTimers();
    void RefreshGameView(const RECT* pRect);
    // Results shown (hands open, result numbers) or hidden.
    void SetShowResult(bool bShow);
    void SetHighlightArea(BYTE cbArea);

    // Banker queue.
    void InsertApplyUser(const wchar_t* pszName, LONGLONG llScore) { m_ApplyUser.InsertApplyUser(pszName, llScore); }
    void UpdateApplyUser(const wchar_t* pszName, LONGLONG llScore) { m_ApplyUser.UpdateApplyUser(pszName, llScore); }
    void DeleteApplyUser(const wchar_t* pszName) { m_ApplyUser.DeleteApplyUser(pszName); }
    void ClearApplyUser() { m_ApplyUser.ClearApplyUser(); }

    // IJettonAreaView: what the area windows ask.
    CWnd* GetAreaParent() override { return this; }
    LONGLONG GetCurrentJetton() override { return m_llCurrentJetton; }
    UINT GetJettonCursor(int nArea) override;
    void OnAreaRButtonDown() override;
    void RefreshGameView() override { RefreshGameView(nullptr); }
    // IJettonRepaintSink: a pile moved.
    void OnJettonRepaint(const RECT& rcDirty) override { RefreshGameView(&rcDirty); }

    // Read by the dialog and the tests.
    LONGLONG GetMeJetton(int nArea) const { return m_llMeJetton[nArea]; }
    LONGLONG GetAllJetton(int nArea) const { return m_llAllJetton[nArea]; }
    WORD GetBankerChair() const { return m_wBankerChair; }
    bool IsResultPending() const { return m_cbResultPending != 0; }
    bool IsResultShown() const { return m_cbShowResult != 0; }
    BYTE GetHighlightArea() const { return m_cbHighlightArea; }
    BYTE GetCardTypeIndex(int nHand) const { return m_cbCardType[nHand]; }
    int GetCardTypeCounter(int nHand) const { return m_nTypeAnimation[nHand]; }
    int GetHistoryCount() const { return (m_nRecordLast + HISTORY_SLOTS - m_nRecordFirst) % HISTORY_SLOTS; }
    int GetHistoryShownFirst() const { return m_nScoreHead; }
    const tagClientGameRecord& GetHistoryRecord(int nSlot) const { return m_GameRecord[nSlot % HISTORY_SLOTS]; }
    int GetHistoryFirst() const { return m_nRecordFirst; }
    int GetHistoryLast() const { return m_nRecordLast; }
    CPoint GetHistoryOrigin() const { return m_ptHistory; }
    CPoint GetAreaShadowPos(int nArea) const { return m_ptAreaShadow[nArea - 1]; }
    CPoint GetTypeMarkPos(int nHand);
    LONGLONG GetMeTotalResult() const { return m_llMeCurGameScore; }
    LONGLONG GetMeAccumulated() const { return m_llMeAccumulated; }
    LONGLONG GetBankerShownResult() const { return m_llBankerWinScore; }
    bool IsChangeBankerShown() const { return m_cbShowChangeBanker != 0; }
    CSize GetTypeCell() const { return CSize(m_nTypeCellWidth, m_nTypeCellHeight); }
    CScoreNumber& GetTotalScoreNumber() { return m_TotalScore; }
    CScoreNumber& GetAreaScoreNumber(int nArea) { return m_AreaScore[nArea - 1]; }
    CBetNumber& GetMeBetNumber(int nArea) { return m_MeBet[nArea - 1]; }
    CBetNumber& GetAllBetNumber(int nArea) { return m_AllBet[nArea - 1]; }
    // The last repaint the coalescing timer made (empty: whole view).
    const CRect& GetLastRefresh() const { return m_rcLastRefresh; }
    int GetRefreshCount() const { return m_nRefreshCount; }

    // Set by the dialog (scenes, end message) and read back by it.
    LONGLONG m_llJettonValue[JETTON_COUNT];
    LONGLONG m_llMeMaxScore;
    LONGLONG m_llAreaLimitScore;
    LONGLONG m_llCurrentJetton;
    LONGLONG m_llMeScore;
    WORD m_wMeChairID;             // own view chair, 0xFFFF none
    WORD m_wBankerTime;            // games as banker
    LONGLONG m_llBankerScore;
    LONGLONG m_llBankerWinScore;   // shown accumulated result
    LONGLONG m_llTempBankerWinScore;  // pending, shown from the next FinishGame
    BYTE m_cbEnableSysBanker;

    // Controls the dialog enables, shows and moves.
    CJettonButton m_btJetton[JETTON_COUNT];  // 1 ... 5000000
    CGradientButton m_btApplyBanker;
    CGradientButton m_btCancelBanker;
    CGradientButton m_btScoreMoveL;
    CGradientButton m_btScoreMoveR;
    CButton m_btOpenAdmin;
    CButton m_btPlayerBet;
    CAdminControlDlg m_AdminDlg;
    CDlgPlayerBet m_DlgPlayerBet;
    CJettonControl m_JettonControl[AREA_COUNT];
    CApplyUserList m_ApplyUser;
    CCardControlEx m_CardControl[HAND_COUNT];  // 0 banker, 1 to 4 the areas
    CCardControlEx m_DealCardControl;
    CJettonArea m_JettonArea[AREA_COUNT];
    CComponentLoader<IChatControl> m_ChatControl;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg LRESULT OnViewLButtonUp(WPARAM wParam, LPARAM lParam);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

    void LoadImages();
    void OnDispatchTick();
    void OnCardTypeTick();
    void OnRefreshTimer();
    void OnScoreMove(bool bLeft);
    void ToggleOperatorWindow(CWnd& Window);
    void DrawClock(CDC* pDC);
    void DrawBankerPanel(CDC* pDC, int nWidth, int nHeight);
    void DrawMePanel(CDC* pDC);
    void DrawHistory(CDC* pDC);
    void DrawCardTypes(CDC* pDC);
    void DrawPanelText(CDC* pDC, const wchar_t* pszText, COLORREF crText, int nLeft, int nTop, int nRight, int nBottom);
    CRect GetTypeMarkRect(int nHand);
    BYTE GetGameStatus();
    void SendToMain(UINT uMessage, WPARAM wParam);
    void PlayTableSound(const wchar_t* pszSound);
    void ClearNumbers();

    // Repaint coalescing.
    UINT m_uRefreshDelay;
    BYTE m_cbRefreshPending;
    CArrayTemplate<RECT, const RECT&> m_RefreshRects;
    CRect m_rcLastRefresh;
    int m_nRefreshCount;

    BYTE m_cbImagesLoaded;
    WCHAR m_szProgramFolder[MAX_PATH];

    LONGLONG m_llMeJetton[AREA_COUNT + 1];
    LONGLONG m_llAllJetton[AREA_COUNT + 1];

    // History ring.
    tagClientGameRecord m_GameRecord[HISTORY_SLOTS];
    int m_nScoreHead;  // first shown entry
    int m_nRecordFirst;
    int m_nRecordLast;
    CPoint m_ptHistory;

    // Hands.
    BYTE m_cbTableCards[HAND_COUNT][5];
    BYTE m_cbShowResult;
    BYTE m_cbDealCard;
    LONGLONG m_llMeAccumulated;

    // Type marks.
    BYTE m_cbCardType[HAND_COUNT];
    int m_nTypeAnimation[HAND_COUNT];
    int m_nTypeCellWidth, m_nTypeCellHeight;
    CPoint m_ptCardType[HAND_COUNT];
    BYTE m_cbTypeTimer;

    BYTE m_cbHighlightArea;
    BYTE m_cbShowChangeBanker;
    BYTE m_cbResultPending;

    WORD m_wBankerChair;
    LONGLONG m_llMeCurGameScore;
    CPoint m_ptAreaShadow[AREA_COUNT];

    IGameClientViewHost* m_pHost;

    CScoreNumber m_TotalScore;
    CScoreNumber m_AreaScore[AREA_COUNT];
    CBetNumber m_MeBet[AREA_COUNT];
    CBetNumber m_AllBet[AREA_COUNT];

    CPngImage m_ImageCardType;
    CPngImage m_ImageCardTypeAni;
    CPngImage m_ImageBack;
    CPngImage m_ImageTimerNum;
    CPngImage m_ImageWaitTag;
    CPngImage m_ImageWinFlags;
    CPngImage m_ImageApplyBack;
    CPngImage m_ImageAreaShadow;
    CPngImage m_ImageMeBanker;
    CPngImage m_ImageChangeBanker;
    CPngImage m_ImageNoBanker;
};

inline bool CJettonArea::CreateArea(int nArea, UINT uMessage, CGameClientView* pView) {
    return CreateArea(nArea, uMessage, static_cast<IJettonAreaView*>(pView));
}
