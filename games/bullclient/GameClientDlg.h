// CGameClientDlg: BullClient's main window on TableCore's game frame. It
// owns the view and the table (CBullTable, the state and the handling of the
// server's messages and the player's requests) and gives the table the
// frame, the view, the hand controls and the operator's windows.
#pragma once
#include "games/bullclient/GameClientView.h"
#include "tablecore/GameFrameDlg.h"
#include "games/bullclient/BullTable.h"

// Calls go round in a loop: the frame's virtuals and window messages enter m_Table, which answers
// through the IBullTableSink overrides, and those act on the frame or the view. The view reaches
// back through IGameClientViewHost. Both interfaces are private bases, so outside code can't use
// the dialog as a sink or host.
class CGameClientDlg : public CGameFrameDlg, private IBullTableSink, private IGameClientViewHost {
public:
    CGameClientDlg();
    ~CGameClientDlg() override;

    // The reference is valid as long as the dialog itself.
    CGameClientView& GetClientView() { return m_GameClientView; }
    CBullTable& GetTable() { return m_Table; }

protected:
    // CGameFrameDlg.
    bool InitGameFrame() override;
    // Tells the table alone; nothing is done to the view directly here.
    void ResetGameFrame() override;
    void OnGameOptionSet() override;
    bool OnTimerMessage(WORD wChairID, UINT nElapse, UINT nTimerID) override;
    // Has an empty body; the mode can be read at the time of use through IsLookonMode.
    void OnLookonChanged(bool bLookonUser, const void* pData, WORD wDataSize) override;
    bool OnGameMessage(WORD wSubCmdID, const void* pData, WORD wDataSize) override;
    bool OnGameSceneMessage(BYTE cbGameStatus, bool bLookonUser, const void* pData, WORD wDataSize) override;
    // Nothing has to be updated on a change, because PlayViewSound reads the setting each time it
    // plays.
    bool OnEnableGameSoundChanged() override { return true; }
    bool OnEnableBGSoundChanged() override { return true; }

    afx_msg LRESULT OnPlaceJetton(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnApplyBanker(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOpenCardEnable(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCardOpened(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnControlRequest(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMove(int x, int y);
    DECLARE_MESSAGE_MAP()

private:
    // The area windows to the main window's client points (screen).
    void MoveJettonAreas(int x, int y);

    // IBullTableSink: the frame.
    BYTE GetGameStatus() override { return CGameFrameDlg::GetGameStatus(); }
    // The CGameFrameDlg prefix is required here and in the overrides like it: without it the
    // function would call itself endlessly.
    void SetGameStatus(BYTE cbStatus) override { CGameFrameDlg::SetGameStatus(cbStatus); }
    bool IsLookonMode() override { return CGameFrameDlg::IsLookonMode(); }
    WORD GetMeChairID() override { return CGameFrameDlg::GetMeChairID(); }
    WORD SwitchViewChairID(WORD wChairID) override { return CGameFrameDlg::SwitchViewChairID(wChairID); }
    const tagUserData* GetUserData(WORD wChairID) override { return CGameFrameDlg::GetUserData(wChairID); }
    const tagUserData* GetMeUserData() override;
    // With a zero size pData is ignored and the command goes out alone.
    bool SendData(WORD wSubCmdID, const void* pData, WORD wDataSize) override;
    // The clock is set for the player's own chair.
    void SetGameClock(UINT nTimerID, UINT nSeconds) override;
    void SetRobotTimer(bool bRun) override;
    bool IsGameSoundOn() override { return IsEnableGameSound(); }
    void PlaySound(const wchar_t* pszName) override;
    int SeededRandom() override;
    // IBullTableSink: the view.
    void SetMeMaxScore(LONGLONG llScore) override { m_GameClientView.SetMeMaxScore(llScore); }
    // The view compares this with the bets on a single area, not with their sum over the table.
    void SetAreaLimitScore(LONGLONG llScore) override { m_GameClientView.SetAreaLimitScore(llScore); }
    // Call this before SetBankerScore: when the banker's chair changes, the view zeroes the counts
    // that SetBankerScore stores.
    void SetBankerInfo(DWORD dwBankerUserID, LONGLONG llScore) override;
    // The win score stays pending until FinishGame makes it the displayed total.
    void SetBankerScore(WORD wBankerTime, LONGLONG llWinScore) override;
    void ResetBankerRecord() override;
    void SetSystemBanker(BYTE cbSystemBanker) override { m_GameClientView.SetEnableSysBanker(cbSystemBanker != 0); }
    // Takes a view chair, not a server chair; the view compares it with the banker's view chair
    // and looks the user up by it.
    void SetMeChairID(WORD wViewChairID) override { m_GameClientView.SetMeChairID(wViewChairID); }
    void SetMeScore(LONGLONG llScore) override { m_GameClientView.SetMeScore(llScore); }
    // Replaces the player's own amount on the area, so pass the new total.
    void SetMePlaceJetton(BYTE cbArea, LONGLONG llScore) override { m_GameClientView.SetMePlaceJetton(cbArea, llScore); }
    // Adds to the area's total, so pass just the new bet.
    void PlaceUserJetton(BYTE cbArea, LONGLONG llScore) override { m_GameClientView.PlaceUserJetton(cbArea, llScore); }
    LONGLONG GetCurrentJetton() override { return m_GameClientView.GetCurrentJetton(); }
    void SetCurrentJetton(LONGLONG llJetton) override { m_GameClientView.SetCurrentJetton(llJetton); }
    LONGLONG GetUserMaxJetton() override { return m_GameClientView.GetUserMaxJetton(); }
    void EnableJettonButton(int nIndex, bool bEnable) override;
    void SetBankerButtons(bool bApplyEnable, bool bCancelEnable, bool bShowCancel, bool bBankerImage) override;
    // The buttons are created hidden and stay so until this call.
    void ShowOperatorButtons() override;
    void ShowAreaWindows(bool bShow) override;
    void HideResults() override;
    void SetCardInfo(const BYTE cbCards[HAND_COUNT][5]) override;
    void SetDealCard(BYTE cbCard) override { m_GameClientView.SetDealCard(cbCard); }
    // Returns at once; the cards come out later on the view's timers, so SetCardInfo and
    // SetDealCard must have been called before.
    void DispatchCard() override { m_GameClientView.DispatchCard(); }
    // Cuts a running deal short and fills the hands.
    void ShowAllCards() override { m_GameClientView.ShowAllCards(); }
    void KillDealTimers() override { m_GameClientView.KillDealTimers(); }
    void SetGameEndScore(const LONGLONG llScore[AREA_COUNT]) override { m_GameClientView.SetGameEndScore(llScore); }
    // Acts once for each set of cards given to SetCardInfo, and expects SetGameEndScore to have
    // run first.
    void FinishGame(bool bRecord) override { m_GameClientView.FinishGame(bRecord); }
    void ShowResults() override;
    // Clears the bets, so a history entry has to be recorded before it.
    void ResetRound() override { m_GameClientView.ResetRound(); }
    void SetGameHistory(const BYTE cbWinArea[AREA_COUNT]) override { m_GameClientView.SetGameHistory(cbWinArea); }
    // cbIndex is a row of the type image or NO_CARD_TYPE.
    void SetCardType(int nHand, BYTE cbIndex) override { m_GameClientView.SetCardType(nHand, cbIndex); }
    void StartCardTypeAnimation(int nHand) override { m_GameClientView.StartCardTypeAnimation(nHand); }
    void ShowChangeBanker(bool bShow) override { m_GameClientView.ShowChangeBanker(bShow); }
    void RefreshGameView() override { m_GameClientView.RefreshGameView(nullptr); }
    void InsertApplyUser(const wchar_t* pszName, LONGLONG llScore) override;
    void UpdateApplyUser(const wchar_t* pszName, LONGLONG llScore) override;
    void DeleteApplyUser(const wchar_t* pszName) override;
    // IBullTableSink: the hand controls.
    bool GetOpenMode(int nHand) override { return m_GameClientView.m_CardControl[nHand].GetOpenMode(); }
    void SetOpenMode(int nHand, bool bOpen) override { m_GameClientView.m_CardControl[nHand].SetOpenMode(bOpen); }
    int GetHandCards(int nHand, BYTE cbCards[5]) override;
    void SetHandArrangement(int nHand, const BYTE cbCards[5]) override;
    // IBullTableSink: the operator's windows.
    void ClearPlayerBets() override;
    // A second call for the same name adds a second row; UpdatePlayerBets is the call that looks
    // for an existing one.
    void InsertPlayerBets(const tagPlayerBets& Bets) override;
    void UpdatePlayerBets(const tagPlayerBets& Bets, bool bInsert) override;
    void OnControlReply(const tagControlReply& Reply) override;

    // IGameClientViewHost.
    BYTE GetViewGameStatus() override { return CGameFrameDlg::GetGameStatus(); }
    // A nonzero setting counts as the low rule, and the view then reckons with a multiple of 6
    // instead of 10.
    bool IsLowMultipleRule() override { return m_Table.GetLogic().GetLowMultiple() != 0; }
    void PlayViewSound(const wchar_t* pszSound) override;

    // Declared before m_Table, so it is constructed first and destroyed last, and outlives the
    // table that calls into it.
    CGameClientView m_GameClientView;
    CBullTable m_Table;
    // The image name last set by SetBankerButtons. It points to a string literal and is not freed.
    const wchar_t* m_pszCancelImage;
};
