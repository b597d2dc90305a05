// CGameClientDlg: the mahjong program's main window on the game frame. Every
// server message that changes the table becomes queued actions (ActionItem.h)
// played one at a time: an action with an animation waits for the view's
// WM_USER+103 before the next one starts. The player's requests, the turn
// clock with its time-outs and trusteeship, the sounds and voices, and the
// phrase relay are here too.
#pragma once
#include "GameFrameDlg.h"
#include "GameFrameView.h"
#include "PhraseVoice.h"
#include "Sound.h"
#include "ComponentLoader.h"
#include "include/ArrayTemplate.h"
#include "games/tileclient/ActionItem.h"
#include "games/tileclient/GameLogic.h"
#include "games/tileclient/GameTableView.h"
#include "games/tileclient/ListenTip.h"
#include "games/tileclient/ScoreControl.h"
#include "games/tileclient/TileProtocol.h"

// Messages from the view and its controls.
#define WM_TILE_START (WM_USER + 100)
#define WM_TILE_OUT_CARD (WM_USER + 101)
#define WM_TILE_TRUSTEE (WM_USER + 102)
#define WM_TILE_MOVE_END (WM_USER + 103)
#define WM_TILE_CONTINUE (WM_USER + 104)
#define WM_TILE_MARK (WM_USER + 105)
#define WM_TILE_LISTEN (WM_USER + 106)
#define WM_TILE_OPERATE (WM_USER + 107)
#define WM_TILE_AUTO_WIN (WM_USER + 108)
#define WM_TILE_LISTEN_CANCEL (WM_USER + 109)
#define WM_TILE_LISTEN_TIP (WM_USER + 110)
#define WM_TILE_PHRASE (WM_USER + 112)
#define WM_TILE_IGNORED (WM_USER + 188)

// The frame's clocks and the dialog's own timers.
#define IDI_START_GAME 200
#define IDI_OPERATE_CARD 202
#define IDI_SHOW_SCORE 210
#define IDI_LISTEN_DISCARD 222
#define IDI_REPLACE_FLOWER 301
#define TIME_START_GAME 15
#define TIME_OPERATE_CARD 15

#define TILES_IN_WALL 90
#define GAME_GENRE_MATCH_BIT 4

typedef CArrayTemplate<tagListenChoice, const tagListenChoice&> CListenChoiceArray;
typedef CArrayTemplate<CActionItem*, CActionItem*> CActionItemArray;

class CGameClientDlg : public CGameFrameDlg, public IPhraseVoiceSink {
public:
    // The dialog owns the table (and through it the view).
    CGameClientDlg(CGameFrameView* pView, ITableView* pTable);
    ~CGameClientDlg() override;

    // IPhraseVoiceSink
    void OnPhraseSelected(int nIndex) override;

    // What tests look at.
    ITableView* GetTable() const { return m_pTable; }
    int GetQueueCount() const { return m_ActionQueue.GetCount(); }
    int GetFreeCount() const { return m_FreeItems.GetCount(); }
    const CActionItem* GetQueueHead() const { return m_ActionQueue.GetCount() > 0 ? m_ActionQueue[0] : nullptr; }
    const BYTE* GetHandCounts() const { return m_cbHandCounts; }
    BYTE GetLeftCount() const { return m_cbLeftCount; }
    WORD GetCurrentUser() const { return m_wCurrentUser; }
    BYTE GetActionMask() const { return m_cbActionMask; }
    BYTE GetActionTile() const { return m_cbActionTile; }
    bool IsTrustee() const { return m_cbTrustee != 0; }
    bool IsListened() const { return m_cbListened != 0; }
    bool IsListenChoosing() const { return m_cbListenChoosing != 0; }
    WORD GetTimeOutCount() const { return m_wTimeOutCount; }
    DWORD GetAutoWinOption() const { return m_dwAutoWin; }
    const CListenChoiceArray& GetListenChoices() const { return m_ListenChoices; }
    int GetSelectedListen() const { return m_nSelectedListen; }
    const tagScoreInfo& GetScoreInfo() const { return m_ScoreInfo; }
    const tagKongChoice& GetKongChoice() const { return m_KongChoice; }
    WORD GetFlowerUser() const { return m_wFlowerUser; }
    const CGameLogic& GetLogic() const { return m_GameLogic; }
    const wchar_t* GetProgramPath();
    // The file a sound, a tile voice or an action voice plays (empty when
    // none); rand() picks the variants as the play does.
    CString WaveSoundPath(const wchar_t* pszName);
    CString TileVoicePath(WORD wChairID, BYTE cbTile);
    CString ActionVoicePath(WORD wChairID, BYTE cbCode, BYTE cbKongKind, bool bSelfDraw);

protected:
    // CGameFrameDlg
    bool InitGameFrame() override;
    void ResetGameFrame() override;
    void OnGameOptionSet() override;
    bool OnTimerMessage(WORD wChairID, UINT nElapse, UINT nTimerID) override;
    void OnLookonChanged(bool bLookonUser, const void* pData, WORD wDataSize) override;
    bool OnGameMessage(WORD wSubCmdID, const void* pData, WORD wDataSize) override;
    bool OnGameSceneMessage(BYTE cbGameStatus, bool bLookonUser, const void* pData, WORD wDataSize) override;
    bool OnEnableGameSoundChanged() override { return true; }
    bool OnEnableBGSoundChanged() override;
    void OnEventUserEnter(tagUserData* pUserData, WORD wChairID, bool bLookonUser) override;
    void OnEventUserLeave(tagUserData* pUserData, WORD wChairID, bool bLookonUser) override;

    // Server messages.
    bool OnSubGameStart(const tagGameStart& Body);
    bool OnSubOutCard(const tagOutCard& Body);
    bool OnSubSendCard(const tagSendCard& Body);
    bool OnSubListenCard(const tagListenCard& Body);
    bool OnSubOperateNotify(const tagOperateNotify& Body);
    bool OnSubOperateResult(const tagOperateResult& Body);
    bool OnSubGameEnd(const tagGameEnd& Body);
    bool OnSubPhrase(const tagPhraseNotify& Body);
    bool OnSubReplaceCard(const tagReplaceCard& Body);
    bool OnSceneFree(const tagSceneFree& Scene);
    bool OnScenePlay(const tagScenePlay& Scene);

    // The queue.
    CActionItem* ActiveItem(DWORD dwKind);
    void AddItem(CActionItem* pItem);
    bool PumpQueue();
    void PopHead();
    void FastForward();
    bool BeginDice(CActionDice* pItem);
    bool BeginDeal(CActionDeal* pItem);
    bool BeginDiscard(CActionDiscard* pItem);
    bool BeginDraw(CActionDraw* pItem);
    bool BeginClaimOffer(CActionClaimOffer* pItem);
    bool BeginOperate(CActionOperate* pItem);
    bool BeginFlower(CActionFlower* pItem);
    bool BeginGameEnd(CActionGameEnd* pItem);
    bool StepDone(DWORD dwA, DWORD dwB);
    void FinishDeal(CActionDeal* pItem);
    void FinishDiscard(CActionDiscard* pItem);
    void FinishDraw(CActionDraw* pItem);
    void FinishFlower(CActionFlower* pItem);

    // Table helpers.
    void ResetTable();
    void NewGameReset();
    void CopyPlayerNames();
    void RefreshLocalHand(BYTE cbCurrentTile);
    void ShowWild(BYTE cbWildTile);
    WORD ViewChair(WORD wChairID);
    bool IsMatchTable();
    bool IsLocalTurn();
    void StartTurnClock(WORD wChairID);
    void SetClockMark(WORD wChairID);
    CPoint HandPoint(WORD wViewChair);
    BYTE RemainCount(BYTE cbTile);
    bool KeepsWaiting(BYTE cbTile);
    void ShowOfferFromScene(const tagScenePlay& Scene);
    // The kong choice of an offer: the offered tile when nobody is current,
    // the hand's kongs on the own turn or without a tile.
    void FillKongChoice();
    void QueueDiscard(WORD wChairID, BYTE cbTile);
    void QueueOwnFlower(bool bPump);
    // The present buttons of the seated players beside the own chair.
    void ShowPresentButtons(bool bEnable);
    static UINT PresentButton(WORD wViewChair);

    // The player's actions and the turn clock.
    LRESULT OnStart(WPARAM wParam, LPARAM lParam);
    LRESULT OnOutCard(WPARAM wParam, LPARAM lParam);
    LRESULT OnTrustee(WPARAM wParam, LPARAM lParam);
    LRESULT OnMoveEnd(WPARAM wParam, LPARAM lParam);
    LRESULT OnContinue(WPARAM wParam, LPARAM lParam);
    LRESULT OnMark(WPARAM wParam, LPARAM lParam);
    LRESULT OnListen(WPARAM wParam, LPARAM lParam);
    LRESULT OnOperate(WPARAM wParam, LPARAM lParam);
    LRESULT OnAutoWin(WPARAM wParam, LPARAM lParam);
    LRESULT OnListenCancel(WPARAM wParam, LPARAM lParam);
    LRESULT OnListenTip(WPARAM wParam, LPARAM lParam);
    LRESULT OnPhrase(WPARAM wParam, LPARAM lParam);
    LRESULT OnIgnored(WPARAM wParam, LPARAM lParam) { return 0; }
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    bool OwnDiscard(BYTE cbTile);
    void SendOperate(BYTE cbCode, BYTE cbTile);
    void SendWin();
    void SendPass();
    void SwitchTrustee();
    void ReplaceFlower();
    void StartRequest();
    void RebuildListenChoices();
    void SetCheckButton(int nControlID, bool bChecked);

    // Sounds and voices.
    void PlayWaveSound(const wchar_t* pszName);
    void PlayTileVoice(WORD wChairID, BYTE cbTile);
    void PlayActionVoice(WORD wChairID, BYTE cbCode, BYTE cbKongKind, bool bSelfDraw);
    void PlayFile(const CString& strPath);
    bool IsFemale(WORD wChairID);

    ITableView* m_pTable;
    CGameLogic m_GameLogic;
    CDirectSound m_DirectSound;
    CComponentLoader<IPhraseVoice> m_PhraseVoiceModule;
    tagPhraseVoiceParam m_PhraseParam;

    // Table state.
    BYTE m_cbPendingDiscard;
    WORD m_wFlowerUser;
    tagScoreInfo m_ScoreInfo;
    CFanMask m_ScoreFans;
    WORD m_wBankerUser;
    WORD m_wCurrentUser;
    BYTE m_cbTrustee;
    BYTE m_cbActionMask;
    BYTE m_cbActionTile;
    WORD m_wTimeOutCount;
    DWORD m_dwAutoWin;
    CListenChoiceArray m_ListenChoices;
    int m_nSelectedListen;
    tagKongChoice m_KongChoice;
    BYTE m_cbListenCancelled;
    BYTE m_cbListened;
    BYTE m_cbListenChoosing;
    WORD m_wDrawWallUser;
    WORD m_wReplaceWallUser;
    BYTE m_cbTakenCount[GAME_PLAYER][2];
    CActionItemArray m_ActionQueue;
    CActionItemArray m_FreeItems;
    BYTE m_cbLeftCount;
    BYTE m_cbHandCounts[MAX_INDEX];
    BYTE m_cbMeldCount[GAME_PLAYER];
    tagMeld m_Melds[GAME_PLAYER][4];
    WORD m_wLastDiscardUser;
    BYTE m_cbLastDiscardTile;
    BYTE m_cbDiscardCount[GAME_PLAYER];
    BYTE m_cbDiscards[GAME_PLAYER][MAX_DISCARD];
    WCHAR m_szProgramPath[MAX_PATH];
    WCHAR m_szPlayerNames[GAME_PLAYER][32];
    LONG m_lCellScore;
};
