// CBullTable: the ox game dialog's table state and its handling of the
// server's messages and scenes, the player's bets and banker requests, the
// betting limits, the robot bets' delays and the opening of the hands.
// Everything it does outside itself goes through IBullTableSink: the game
// frame, the view, the hand controls and the operator's windows. The game
// dialog implements the sink on the real frame and view.
#pragma once
#include <vector>

#include "games/bullclient/BullProtocol.h"
#include "games/bullclient/GameLogic.h"
#include "include/UserData.h"

#define JETTON_COUNT 8
// Rights bit of an operator (the control and bet-list buttons).
#define UR_GAME_CONTROL 0x02000000
// The robot queue's timer on the main window, and its period.
#define IDT_ROBOT_JETTON 1000
#define ROBOT_TICK 100

class IBullTableSink {
public:
    virtual ~IBullTableSink() {}

    // The frame.
    virtual BYTE GetGameStatus() = 0;
    virtual void SetGameStatus(BYTE cbStatus) = 0;
    virtual bool IsLookonMode() = 0;
    virtual WORD GetMeChairID() = 0;
    virtual WORD SwitchViewChairID(WORD wChairID) = 0;
    virtual const tagUserData* GetUserData(WORD wChairID) = 0;
    // The own user's record (a watcher's too), or null.
    virtual const tagUserData* GetMeUserData() = 0;
    virtual bool SendData(WORD wSubCmdID, const void* pData, WORD wDataSize) = 0;
    virtual void SetGameClock(UINT nTimerID, UINT nSeconds) = 0;
    virtual void SetRobotTimer(bool bRun) = 0;
    virtual bool IsGameSoundOn() = 0;
    virtual void PlaySound(const wchar_t* pszName) = 0;
    // rand() after seeding the generator with the tick count.
    virtual int SeededRandom() = 0;

    // The view.
    virtual void SetMeMaxScore(LONGLONG llScore) = 0;
    virtual void SetAreaLimitScore(LONGLONG llScore) = 0;
    virtual void SetBankerInfo(DWORD dwBankerUserID, LONGLONG llScore) = 0;
    // The banker's games (shown at once) and accumulated result (pending).
    virtual void SetBankerScore(WORD wBankerTime, LONGLONG llWinScore) = 0;
    virtual void ResetBankerRecord() = 0;                  // games and results back to 0
    virtual void SetSystemBanker(BYTE cbSystemBanker) = 0;
    virtual void SetMeChairID(WORD wViewChairID) = 0;
    virtual void SetMeScore(LONGLONG llScore) = 0;
    virtual void SetMePlaceJetton(BYTE cbArea, LONGLONG llScore) = 0;
    virtual void PlaceUserJetton(BYTE cbArea, LONGLONG llScore) = 0;
    virtual LONGLONG GetCurrentJetton() = 0;
    virtual void SetCurrentJetton(LONGLONG llJetton) = 0;
    virtual LONGLONG GetUserMaxJetton() = 0;
    virtual void EnableJettonButton(int nIndex, bool bEnable) = 0;
    virtual void SetBankerButtons(bool bApplyEnable, bool bCancelEnable, bool bShowCancel, bool bBankerImage) = 0;
    virtual void ShowOperatorButtons() = 0;
    virtual void ShowAreaWindows(bool bShow) = 0;
    virtual void HideResults() = 0;  // results hidden, highlighted area cleared
    virtual void SetCardInfo(const BYTE cbCards[HAND_COUNT][5]) = 0;  // null clears
    virtual void SetDealCard(BYTE cbCard) = 0;
    virtual void DispatchCard() = 0;
    virtual void ShowAllCards() = 0;
    virtual void KillDealTimers() = 0;
    virtual void SetGameEndScore(const LONGLONG llScore[AREA_COUNT]) = 0;
    virtual void FinishGame(bool bRecord) = 0;
    virtual void ShowResults() = 0;  // results shown, piles drawn with alpha 25
    virtual void ResetRound() = 0;
    virtual void SetGameHistory(const BYTE cbWinArea[AREA_COUNT]) = 0;
    virtual void SetCardType(int nHand, BYTE cbIndex) = 0;
    virtual void StartCardTypeAnimation(int nHand) = 0;
    virtual void ShowChangeBanker(bool bShow) = 0;
    virtual void RefreshGameView() = 0;
    virtual void InsertApplyUser(const wchar_t* pszName, LONGLONG llScore) = 0;
    virtual void UpdateApplyUser(const wchar_t* pszName, LONGLONG llScore) = 0;
    virtual void DeleteApplyUser(const wchar_t* pszName) = 0;

    // The hand controls.
    virtual bool GetOpenMode(int nHand) = 0;
    virtual void SetOpenMode(int nHand, bool bOpen) = 0;
    virtual int GetHandCards(int nHand, BYTE cbCards[5]) = 0;
    // Cards 0-2 in the main row, 3-4 in the raised row.
    virtual void SetHandArrangement(int nHand, const BYTE cbCards[5]) = 0;

    // The operator's windows.
    virtual void ClearPlayerBets() = 0;
    virtual void InsertPlayerBets(const tagPlayerBets& Bets) = 0;
    virtual void UpdatePlayerBets(const tagPlayerBets& Bets, bool bInsert) = 0;
    virtual void OnControlReply(const tagControlReply& Reply) = 0;
};

class CBullTable {
public:
    explicit CBullTable(IBullTableSink& Sink);

    static const LONGLONG s_llJettonValue[JETTON_COUNT];

    // The frame's calls.
    void Reset();
    bool OnGameMessage(WORD wSubCmdID, const void* pData, WORD wDataSize);
    bool OnGameScene(BYTE cbGameStatus, const void* pData, WORD wDataSize);
    bool OnTimerMessage(WORD wChairID, UINT nElapse, UINT nTimerID);
    void OnRobotTimer();

    // The view's and the controls' requests.
    void OnPlaceJetton(BYTE cbArea, LONGLONG llJetton);
    void OnApplyBanker(bool bApply);
    void OnCardOpened(int nHand);
    void OnOpenCardEnable();
    void OnControlRequest(const tagControlRequest& Request);

    void UpdateButtonControl();

    // What the tests look at.
    LONGLONG GetMeMaxScore() const { return m_llMeMaxScore; }
    LONGLONG GetAreaLimitScore() const { return m_llAreaLimitScore; }
    LONGLONG GetApplyCondition() const { return m_llApplyCondition; }
    LONGLONG GetMeJetton(BYTE cbArea) const { return cbArea <= AREA_COUNT ? m_llMeJetton[cbArea] : 0; }
    LONGLONG GetRealJetton(BYTE cbArea, WORD wChair) const;
    WORD GetBankerChair() const { return m_wBankerUser; }
    LONGLONG GetBankerScore() const { return m_llBankerScore; }
    BYTE GetSystemBanker() const { return m_cbSystemBanker; }
    bool IsApplied() const { return m_cbApplied != 0; }
    size_t GetRobotCount() const { return m_RobotJettons.size(); }
    static WORD GetRobotCounter() { return s_wRobotCounter; }
    static void SetRobotCounter(WORD wCounter) { s_wRobotCounter = wCounter; }
    const CGameLogic& GetLogic() const { return m_GameLogic; }

private:
    struct tagRobotJetton {
        BYTE cbArea;
        LONGLONG llScore;
        WORD wChair;
        int nTimeLeft;
    };

    bool OnGameFree(const tagGameFree& Body);
    bool OnGameStart(const tagGameStart& Body);
    bool OnPlaceJettonMessage(const tagPlaceJetton& Body);
    bool OnGameEnd(const tagGameEnd& Body);
    bool OnApplyBankerMessage(const tagApplyBanker& Body);
    bool OnCancelBankerMessage(const tagCancelBanker& Body);
    bool OnChangeBanker(const tagChangeBanker& Body);
    bool OnSendRecord(const tagServerGameRecord* pRecords, WORD wCount);
    bool OnPlaceJettonFail(const tagPlaceJettonFail& Body);
    bool OnPlayerBets(const tagPlayerBets& Body);

    void SetBankerInfo(WORD wBankerUser, LONGLONG llScore);
    void SetMePlaceJetton(BYTE cbArea, LONGLONG llScore);
    void ShowUserJetton(WORD wChair, BYTE cbArea, LONGLONG llScore);
    void RefreshApplyScores();
    void ClearPlayerBets();
    void CommonScene(BYTE cbLowMultiple, LONGLONG llMaxScore, LONGLONG llApplyCondition, LONGLONG llAreaLimit,
                     WORD wBankerUser, LONGLONG llBankerScore, WORD wBankerTime, LONGLONG llBankerWinScore,
                     BYTE cbSystemBanker);
    bool IsOwnChair(WORD wChair);
    void OpenAllCards();

    IBullTableSink& m_Sink;
    LONGLONG m_llJettonValue[JETTON_COUNT];
    LONGLONG m_llMeMaxScore;
    LONGLONG m_llAreaLimitScore;
    LONGLONG m_llApplyCondition;
    LONGLONG m_llMeJetton[AREA_COUNT + 1];
    LONGLONG m_llRealJetton[AREA_COUNT + 1][GAME_PLAYER];
    BYTE m_cbLowMultiple;
    LONGLONG m_llBankerScore;
    WORD m_wBankerUser;
    BYTE m_cbSystemBanker;
    BYTE m_cbApplied;
    std::vector<tagRobotJetton> m_RobotJettons;
    CGameLogic m_GameLogic;

    static WORD s_wRobotCounter;
};
