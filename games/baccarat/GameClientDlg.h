// CGameClientDlg: the baccarat program's main window, TableCore's game frame
// dialog for a table of up to 100 players betting against one banker. It
// keeps the game's phase, bets, limits, banker and banker queue, answers the
// server's messages and scenes, enables the view's buttons, turns the view's
// bet and banker requests into messages to the server, shows robot players'
// chips one by one on timers and plays the game's sounds. UI thread only.
#pragma once
#include "GameFrameDlg.h"
#include "games/baccarat/BaccaratProtocol.h"
#include "games/baccarat/GameClientView.h"
#include "games/baccarat/RobotJettonQueue.h"

// Robot chip timers of the dialog window: IDI_ROBOT_JETTON + the chip's number.
#define IDI_ROBOT_JETTON 302
// Most robot chips waiting before a robot bet is shown at once.
#define MAX_ROBOT_WAITING 10

#define BACCARAT_TITLE L"百家乐游戏  --  1.3.7.0"
#define BACCARAT_SOUND_BG L"Baccarat\\sound\\BACK_GROUND.mp3"
#define BACCARAT_SOUND_WARNING L"Baccarat\\sound\\TIME_WARIMG.mp3"
#define BACCARAT_SOUND_START L"Baccarat\\sound\\GAME_START.mp3"
#define BACCARAT_SOUND_ADD_GOLD L"Baccarat\\sound\\ADD_GOLD.mp3"

class CGameClientDlg : public CGameFrameDlg {
public:
    CGameClientDlg();
    ~CGameClientDlg() override;

    // The chip values of the view's six buttons, smallest first.
    static const LONGLONG s_llJettonValue[JETTON_COUNT];

    CGameClientView& GetGameClientView() { return m_GameClientView; }
    CRobotJettonQueue& GetRobotQueue() { return m_RobotQueue; }
    LONGLONG GetMeMaxScore() const { return m_llMeMaxScore; }
    LONGLONG GetAreaLimitScore() const { return m_llAreaLimitScore; }
    LONGLONG GetApplyCondition() const { return m_llApplyCondition; }
    LONGLONG GetMeJetton(BYTE cbArea) const { return cbArea >= 1 && cbArea <= AREA_COUNT ? m_llMeScore[cbArea] : 0; }
    LONGLONG GetBankerScore() const { return m_llBankerScore; }
    WORD GetBankerChair() const { return m_wBankerUser; }
    WORD GetNextRobotTimer() const { return m_wRobotTimer; }
    bool IsSystemBanker() const { return m_cbSystemBanker != 0; }
    bool IsBettingOpen() const { return m_cbBettingOpen != 0; }
    bool IsApplied() const { return m_cbApplied != 0; }

    // The buttons from the state; public for the frame's clock and tests.
    void UpdateButtonControl();

protected:
    // CGameFrameDlg.
    bool InitGameFrame() override;
    void ResetGameFrame() override;
    void OnGameOptionSet() override;
    bool OnTimerMessage(WORD wChairID, UINT nElapse, UINT nTimerID) override;
    void OnLookonChanged(bool bLookonUser, const void* pData, WORD wDataSize) override;
    bool OnGameMessage(WORD wSubCmdID, const void* pData, WORD wDataSize) override;
    bool OnGameSceneMessage(BYTE cbGameStatus, bool bLookonUser, const void* pData, WORD wDataSize) override;
    bool OnEnableGameSoundChanged() override;
    bool OnEnableBGSoundChanged() override;

    // What the dialog asks of the frame and the table; tests stand in for
    // the room behind them.
    virtual bool SendGameData(WORD wSubCmdID, void* pData, WORD wDataSize);
    virtual WORD GetTableMeChair();
    virtual bool IsTableLookon();
    virtual BYTE GetTableStatus();
    virtual void SetTableStatus(BYTE cbGameStatus);
    virtual const tagUserData* GetTableUser(WORD wChairID);
    virtual const tagUserData* GetTableMeUser();
    virtual void SetTableClock(UINT nTimerID, UINT nSeconds);
    virtual void PlayGameMp3(const wchar_t* pszPath);
    virtual void StartRobotTimer(UINT nTimerID, UINT nElapse);
    virtual void StopRobotTimer(UINT nTimerID);
    virtual int Random();

    // Server messages.
    bool OnSubGameFree(const tagGameFree& Free);
    bool OnSubGameStart(const tagGameStart& Start);
    bool OnSubPlaceJetton(const tagPlaceJetton& Jetton);
    bool OnSubGameEnd(const tagGameEnd& End);
    bool OnSubApplyBanker(const tagApplyBanker& Apply);
    bool OnSubChangeBanker(const tagChangeBanker& Change);
    bool OnSubSendRecord(const tagServerGameRecord* pRecords, WORD wCount);
    bool OnSubPlaceJettonFail(const tagPlaceJettonFail& Fail);
    bool OnSubCancelBanker(const tagCancelBanker& Cancel);

    void SetBankerInfo(WORD wBanker, LONGLONG llScore);
    WORD ViewChair(WORD wChairID);
    // The sound of a bet of that amount.
    void PlayJettonSound(LONGLONG llScore);
    // A robot bet cut into chips on timers; false when it is shown at once.
    bool QueueRobotJetton(BYTE cbArea, LONGLONG llScore);
    void OnRobotTimer(UINT nTimerID);
    void FreeAllRobotJetton();
    CSkinButton* JettonButton(int nIndex);

    afx_msg LRESULT OnPlaceJetton(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnApplyBanker(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnViewIgnored(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    LONGLONG m_llMeMaxScore;
    LONGLONG m_llAreaLimitScore;
    LONGLONG m_llApplyCondition;
    LONGLONG m_llMeScore[AREA_COUNT + 1];  // by area 1-8
    CRobotJettonQueue m_RobotQueue;
    WORD m_wRobotTimer;
    LONGLONG m_llBankerScore;
    WORD m_wBankerUser;
    BYTE m_cbSystemBanker;
    BYTE m_cbBettingOpen;
    BYTE m_cbApplied;
    CGameClientView m_GameClientView;
};
