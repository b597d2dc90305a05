// CGameClientView: the baccarat table inside the game frame: eight betting
// areas with chip piles, six chip buttons, the banker and own panels, the
// banker queue strip, the card rows and their deal, the score history strip,
// the end panel and the winning areas' highlights. Clicks on an area become
// WM_PLACE_JETTON to the program's main window once the area can take the
// current chip; the queue buttons send WM_APPLY_BANKER. UI thread only.
#pragma once
#include "framework/framework.h"
#include "ArrayTemplate.h"
#include "GameFrameView.h"
#include "controls/SkinButton.h"
#include "controls/SkinImage.h"
#include "games/baccarat/BaccaratProtocol.h"
#include "games/baccarat/CardControl.h"
#include "games/baccarat/DlgApplyList.h"
#include "games/baccarat/DlgViewChart.h"
#include "games/baccarat/GameLogic.h"
#include "games/baccarat/HistoryChart.h"
#include "games/baccarat/res/BaccaratViewIds.h"
#include <string>

class CGameFrameDlg;

// Messages of the view to the program's main window.
#define WM_PLACE_JETTON (WM_USER + 200)  // wParam area, lParam LONGLONG* amount
#define WM_APPLY_BANKER (WM_USER + 201)  // wParam 1 join the queue, 0 leave it or give up the bank

// Buttons of the view.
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
#define IDC_VIEW_CHART 211
#define IDC_BANK_DRAW 212
#define IDC_BANK_STORAGE 213

// Timers of the view.
#define IDI_FLASH_WINNER 100
#define IDI_SHOW_CHANGE_BANKER 101
#define IDI_DISPATCH_CARD_TICK 102
#define IDI_FLASH_JETTON 200  // + area 1-8

#define JETTON_COUNT 6
#define MAX_SCORE_HISTORY 65
#define HISTORY_SHOWN 13
#define MAX_QUEUE_SHOWN 3
#define AREA_NONE 0xFF
#define MAX_BET_CHIPS 1000  // chips one bet adds to a pile at most

// One chip of an area's pile: its offset from the area's corner and chip index.
struct tagJettonInfo {
    int nXPos;
    int nYPos;
    int nJettonIndex;
};
typedef CArrayTemplate<tagJettonInfo, tagJettonInfo&> CJettonInfoArray;
typedef CArrayTemplate<WORD, WORD> CWordArray;

class CGameClientView : public CGameFrameView {
public:
    // The six chips, largest last.
    static const LONGLONG s_lJettonValue[JETTON_COUNT];
    // The fixed geometry of the eight areas (index 1-8; 0 unused).
    static const RECT s_rcArea[AREA_COUNT + 1];
    static const POINT s_ptAreaCentre[AREA_COUNT + 1];
    struct tagFlashCell {
        int nCell, nXPos, nYPos;
    };
    static const tagFlashCell s_FlashAreaEx[AREA_COUNT + 1];
    static const tagFlashCell s_FlashArea[AREA_COUNT + 1];

    CGameClientView();
    ~CGameClientView() override;

    // CGameFrameView.
    void ResetGameView() override;
    void RectifyGameView(int nWidth, int nHeight) override;
    void DrawGameView(CDC* pDC, int nWidth, int nHeight) override;

    // Set by the dialog.
    void SetMeMaxScore(LONGLONG lMeMaxScore);
    void SetAreaLimitScore(LONGLONG lAreaLimitScore);
    // A new banker view chair clears his games and both accumulated results.
    void SetBankerInfo(WORD wBankerViewChair, LONGLONG lBankerScore);
    // The banker's games and his accumulated result as shown.
    void SetBankerScore(WORD wBankerTime, LONGLONG lWinScore);
    void SetMeChairID(WORD wMeViewChair) { m_wMeChairID = wMeViewChair; }
    void EnableSysBanker(bool bEnable) { m_bEnableSysBanker = bEnable ? 1 : 0; }
    // All players' bet on an area: its total, chip pile and the 5,000,000 fire.
    void PlaceUserJetton(BYTE cbArea, LONGLONG lScoreCount);
    // The own bet of an area (1-8).
    void SetMePlaceJetton(BYTE cbArea, LONGLONG lJettonCount);
    // Null cards clear the hand; cbDeal non-zero deals them one a second.
    void SetCardInfo(const BYTE cbCardCount[2], const BYTE cbTableCardArray[2][3], BYTE cbDeal);
    void SetGameEndScore(LONGLONG lMeCurGameScore, LONGLONG lMeCurGameReturnScore, LONGLONG lBankerCurGameScore,
                         LONGLONG lGameRevenue);
    void SetCurrentJetton(LONGLONG lCurrentJetton);
    LONGLONG GetCurrentJetton() const { return m_lCurrentJetton; }
    // 255 stops the blinking of the winning side.
    void SetWinnerSide(BYTE cbWinnerSide);
    // Empties the piles, own bets, totals and the explanation text.
    void CleanUserJetton();
    void SetJettonFlash(BYTE cbOn, WORD wArea);
    void ShowChangeBanker(bool bChangeBanker);
    void SetGameHistory(DWORD dwUserResult, BYTE cbPlayerCount, BYTE cbBankerCount, BYTE cbKingWinner,
                        BYTE cbPlayerTwoPair, BYTE cbBankerTwoPair);
    // Completes a deal that still runs.
    void FinishDispatchCard();
    // The queue strip: a queued user's view chair, and every entry of one.
    void AddApplyChair(WORD wViewChair);
    void RemoveApplyChair(WORD wViewChair);

    // The hand's results and the running explanation of the third cards.
    void DeduceWinner(BYTE& cbWinner, BYTE& cbKingWinner, BYTE& cbPlayerTwoPair, BYTE& cbBankerTwoPair);
    void UpdateCardExplain();
    // The most area cbArea (1-8) can still take; 0 for other areas.
    LONGLONG GetAreaMaxScore(BYTE cbArea) const;
    // The area under a view point (areas overlap: 1, 2, 3, 4, 6, 5, 7, 8), or 255.
    static BYTE GetJettonArea(CPoint MousePoint);
    // A queued name as the strip shows it: wider than 9 (characters above
    // 255 count 2) it is cut where the running width passes 6, with "...".
    static CString GetShortName(const wchar_t* pszName);

    // Read by the dialog and by tests.
    LONGLONG GetMeMaxScore() const { return m_lMeMaxScore; }
    LONGLONG GetAreaLimitScore() const { return m_lAreaLimitScore; }
    LONGLONG GetMeJetton(BYTE cbArea) const { return cbArea >= 1 && cbArea <= AREA_COUNT ? m_lMeScore[cbArea] : 0; }
    LONGLONG GetAllJetton(BYTE cbArea) const { return cbArea >= 1 && cbArea <= AREA_COUNT ? m_lAllScore[cbArea] : 0; }
    const CJettonInfoArray& GetJettonPile(BYTE cbArea) const { return m_JettonInfoArray[cbArea]; }
    bool IsJettonFlash(BYTE cbArea) const { return m_bFlashFlag[cbArea] != 0; }
    BYTE GetFlashCount(BYTE cbArea) const { return m_cbFlashCount[cbArea]; }
    bool IsDispatchCard() const { return m_bDispatchCard != 0; }
    bool IsShowChangeBanker() const { return m_bShowChangeBanker != 0; }
    BYTE GetWinnerSide() const { return m_cbWinnerSide; }
    const tagHandRecord& GetHandRecord() const { return m_HandRecord; }
    BYTE GetShownPlayerCards() const { return m_cbShownPlayer; }
    BYTE GetShownBankerCards() const { return m_cbShownBanker; }
    CPoint GetDispatchPos() const { return m_ptDispatchCard; }
    const std::wstring& GetCardExplain() const { return m_strCardExplain; }
    LONGLONG GetMeStatisticScore() const { return m_lMeStatisticScore; }
    // The ring: oldest, next write and first shown entry.
    int GetRecordFirst() const { return m_nRecordFirst; }
    int GetRecordLast() const { return m_nRecordLast; }
    int GetShowIndex() const { return m_nScoreHead; }
    const tagClientGameRecord& GetRecord(int nIndex) const { return m_GameRecordArrary[nIndex % MAX_SCORE_HISTORY]; }
    CPoint GetHistoryAnchor() const { return m_ptHistory; }
    CPoint GetNumberAnchor() const { return m_ptNumber; }
    CCardControl& GetCardControl(int nSide) { return m_CardControl[nSide]; }
    CCardControl& GetDispatchCardControl() { return m_DispatchCard; }

    // Written by the dialog.
    WORD m_wMeChairID;             // own view chair, 0xFFFF none
    BYTE m_cbAreaFlash;            // hover and end highlight, 255 none
    BYTE m_bEnableSysBanker;       // the system holds the bank while no player does
    WORD m_wBankerTime;            // the banker's games
    LONGLONG m_lBankerWinScore;    // the banker's accumulated result as shown
    LONGLONG m_lTmpBankerWinScore; // as last received, shown once the deal ends

    // Windows and buttons the dialog enables, shows and fills.
    CDlgApplyList m_ApplyUser;
    CDlgViewChart m_DlgViewChart;
    CDlgGameRecord m_GameRecord;
    CWordArray m_ValleysList;  // the queue strip's view chairs
    CSkinButton m_btJetton100;
    CSkinButton m_btJetton1000;
    CSkinButton m_btJetton10000;
    CSkinButton m_btJetton100000;
    CSkinButton m_btJetton1000000;
    CSkinButton m_btJetton5000000;
    CSkinButton m_btApplyBanker;
    CSkinButton m_btCancelBanker;
    CSkinButton m_btScoreMoveL;
    CSkinButton m_btScoreMoveR;
    CSkinButton m_btViewChart;
    CSkinButton m_btBankDraw;     // 212
    CSkinButton m_btBankStorage;  // 213

protected:
    // What the view asks of the game frame (its parent, a CGameFrameDlg).
    virtual BYTE GetViewGameStatus();
    virtual void PlayViewMp3(const wchar_t* pszPath);
    virtual void PlayViewWave(const wchar_t* pszName);
    CGameFrameDlg* GetFrameDlg();

    void DispatchCard();
    void OnDispatchCardTick();
    void ShowHistoryCards();
    // Drawing pieces.
    void DrawTextOutline(CDC* pDC, const wchar_t* pszText, COLORREF crText, COLORREF crFrame, int nXPos, int nYPos);
    void DrawNumberString(CDC* pDC, CPngImage& ImageNumber, LONGLONG lNumber, int nXPos, int nYPos);
    void DrawCell(CDC* pDC, CPngImage& Image, int nCells, int nCell, int nXPos, int nYPos);
    void DrawEndHighlight(CDC* pDC);
    void DrawBankerPanel(CDC* pDC);
    void DrawQueueStrip(CDC* pDC);
    void DrawMePanel(CDC* pDC);
    void DrawHistory(CDC* pDC, int nWidth, int nHeight);
    void DrawGameEnd(CDC* pDC, int nWidth, int nHeight);
    void LoadImages();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT uMessage);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint Point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint Point);
    afx_msg void OnJettonButton100();
    afx_msg void OnJettonButton1000();
    afx_msg void OnJettonButton10000();
    afx_msg void OnJettonButton100000();
    afx_msg void OnJettonButton1000000();
    afx_msg void OnJettonButton5000000();
    afx_msg void OnApplyBanker();
    afx_msg void OnCancelBanker();
    afx_msg void OnScoreMoveL();
    afx_msg void OnScoreMoveR();
    afx_msg void OnViewChart();
    afx_msg void OnBankDraw();
    afx_msg void OnBankStorage();
    DECLARE_MESSAGE_MAP()

    LONGLONG m_lMeMaxScore;
    LONGLONG m_lAreaLimitScore;
    LONGLONG m_lMeScore[AREA_COUNT + 1];
    LONGLONG m_lAllScore[AREA_COUNT + 1];
    CPoint m_ptHistory;
    CPoint m_ptNumber;
    int m_nScoreHead;  // first shown history entry
    BYTE m_bFlashFlag[AREA_COUNT + 1];
    BYTE m_cbFlashCount[AREA_COUNT + 1];
    LONGLONG m_lMeStatisticScore;
    tagClientGameRecord m_GameRecordArrary[MAX_SCORE_HISTORY];
    int m_nRecordFirst;
    int m_nRecordLast;
    BYTE m_cbWinnerSide;
    LONGLONG m_lCurrentJetton;
    std::wstring m_strCardExplain;
    BYTE m_bShowChangeBanker;
    BYTE m_bDispatchCard;
    WORD m_wBankerUser;
    LONGLONG m_lBankerScore;
    LONGLONG m_lMeCurGameScore;
    LONGLONG m_lMeCurGameReturnScore;
    LONGLONG m_lBankerCurGameScore;
    LONGLONG m_lGameRevenue;
    tagHandRecord m_HandRecord;
    BYTE m_cbShownPlayer;
    BYTE m_cbShownBanker;
    CPoint m_ptDispatchCard;
    CJettonInfoArray m_JettonInfoArray[AREA_COUNT + 1];
    CCardControl m_CardControl[2];  // player, banker
    CCardControl m_DispatchCard;
    CGameLogic m_GameLogic;

    bool m_bImagesLoaded;
    CPngImage m_ImageViewCenter;
    CPngImage m_ImageJettonView;
    CPngImage m_ImageScoreNumber;
    CPngImage m_ImageMeScoreNumber;
    CPngImage m_ImageChartNumber;
    CPngImage m_ImageWinFlags;
    CPngImage m_ImageGamePoint;
    CPngImage m_ImageFlashArea;
    CPngImage m_ImageFlashAreaEx;
    CPngImage m_ImageTimeFlag;
    CPngImage m_ImageGameEnd;
    CPngImage m_ImageUserBox;
    CPngImage m_ImageChangeBanker;
    CPngImage m_ImageFireEffect;
};
