// A recording IBullTableSink for the dialog's tests: every call that changes
// something outside the table is one line of the log; the questions the
// table asks are answered from the fixture's fields.
#pragma once
#include <stdio.h>
#include <map>
#include <string>
#include <vector>

#include "games/bullclient/BullTable.h"

namespace bulltest {

std::string Hex(const void* pData, size_t nSize);
std::string Narrow(const wchar_t* pszText);

// The fields are public and the getters read them at each call, so a test can change an answer
// between two steps and the table sees it at its next question. The getters add no line to the
// log.
class CSinkLog : public IBullTableSink {
public:
    CSinkLog();

    // The table's answers.
    BYTE m_cbStatus = GS_FREE;
    bool m_bLookon = false;
    // Independent of m_pMe: GetMeUserData does not look up this chair in m_Users, so a test that
    // needs the two to agree must set both.
    WORD m_wMeChair = 5;
    std::map<WORD, tagUserData> m_Users;
    // Not owned, and null until a test sets it. It may point at a record returned by AddUser,
    // which keeps its address while it stays in m_Users.
    tagUserData* m_pMe = nullptr;  // the kernel's own record
    LONGLONG m_llCurrentJetton = 0;
    // The default is the largest signed 32-bit value, 2147483647, though the field has 64 bits; a
    // test with larger amounts must raise it.
    LONGLONG m_llUserMaxJetton = 0x7FFFFFFF;
    bool m_bSound = true;
    // SeededRandom returns this same number at each call, so repeated draws are equal until the
    // test changes it.
    int m_nRandom = 0;
    // Both an answer and a result: the test may preset it, and SetOpenMode overwrites the entry of
    // its hand.
    bool m_bOpenMode[HAND_COUNT] = {};
    // All zero until a test fills it; no sink method writes it.
    BYTE m_cbHands[HAND_COUNT][5] = {};
    // What SendData returns; set it to false to see how the table takes a failed send.
    bool m_bSendOk = true;

    // Seating a second user on a chair replaces the first, and a pointer to that chair's record
    // then shows the new user.
    tagUserData& AddUser(WORD wChair, DWORD dwUserID, const wchar_t* pszName, LONGLONG llScore,
                         BYTE cbStatus = USER_PLAYING);
    std::vector<std::string> Take();
    // Can be read directly to look at the log without emptying it, which Take does.
    std::vector<std::string> m_Lines;

    BYTE GetGameStatus() override { return m_cbStatus; }
    void SetGameStatus(BYTE cbStatus) override;
    bool IsLookonMode() override { return m_bLookon; }
    WORD GetMeChairID() override { return m_wMeChair; }
    // Views and chairs have the same numbers here, so a view chair in the log can be compared
    // directly with the table's chair.
    WORD SwitchViewChairID(WORD wChairID) override { return wChairID; }
    const tagUserData* GetUserData(WORD wChairID) override;
    const tagUserData* GetMeUserData() override { return m_pMe; }
    bool SendData(WORD wSubCmdID, const void* pData, WORD wDataSize) override;
    void SetGameClock(UINT nTimerID, UINT nSeconds) override;
    void SetRobotTimer(bool bRun) override;
    bool IsGameSoundOn() override { return m_bSound; }
    void PlaySound(const wchar_t* pszName) override;
    int SeededRandom() override { return m_nRandom; }

    void SetMeMaxScore(LONGLONG llScore) override;
    void SetAreaLimitScore(LONGLONG llScore) override;
    void SetBankerInfo(DWORD dwBankerUserID, LONGLONG llScore) override;
    void SetBankerScore(WORD wBankerTime, LONGLONG llWinScore) override;
    void ResetBankerRecord() override;
    void SetSystemBanker(BYTE cbSystemBanker) override;
    void SetMeChairID(WORD wViewChairID) override;
    void SetMeScore(LONGLONG llScore) override;
    void SetMePlaceJetton(BYTE cbArea, LONGLONG llScore) override;
    void PlaceUserJetton(BYTE cbArea, LONGLONG llScore) override;
    LONGLONG GetCurrentJetton() override { return m_llCurrentJetton; }
    void SetCurrentJetton(LONGLONG llJetton) override;
    LONGLONG GetUserMaxJetton() override { return m_llUserMaxJetton; }
    void EnableJettonButton(int nIndex, bool bEnable) override;
    void SetBankerButtons(bool bApplyEnable, bool bCancelEnable, bool bShowCancel, bool bBankerImage) override;
    void ShowOperatorButtons() override;
    void ShowAreaWindows(bool bShow) override;
    void HideResults() override;
    void SetCardInfo(const BYTE cbCards[HAND_COUNT][5]) override;
    void SetDealCard(BYTE cbCard) override;
    void DispatchCard() override;
    void ShowAllCards() override;
    void KillDealTimers() override;
    void SetGameEndScore(const LONGLONG llScore[AREA_COUNT]) override;
    void FinishGame(bool bRecord) override;
    void ShowResults() override;
    void ResetRound() override;
    void SetGameHistory(const BYTE cbWinArea[AREA_COUNT]) override;
    void SetCardType(int nHand, BYTE cbIndex) override;
    void StartCardTypeAnimation(int nHand) override;
    void ShowChangeBanker(bool bShow) override;
    void RefreshGameView() override;
    void InsertApplyUser(const wchar_t* pszName, LONGLONG llScore) override;
    void UpdateApplyUser(const wchar_t* pszName, LONGLONG llScore) override;
    void DeleteApplyUser(const wchar_t* pszName) override;
    bool GetOpenMode(int nHand) override { return m_bOpenMode[nHand]; }
    void SetOpenMode(int nHand, bool bOpen) override;
    int GetHandCards(int nHand, BYTE cbCards[5]) override;
    void SetHandArrangement(int nHand, const BYTE cbCards[5]) override;
    void ClearPlayerBets() override;
    void InsertPlayerBets(const tagPlayerBets& Bets) override;
    void UpdatePlayerBets(const tagPlayerBets& Bets, bool bInsert) override;
    void OnControlReply(const tagControlReply& Reply) override;

private:
    // The arguments are not converted to fit the format: a LONGLONG needs %lld, and a std::string
    // must be passed as c_str().
    void Line(const char* pszFormat, ...);
    std::string BetsText(const tagPlayerBets& Bets);
};

}  // namespace bulltest
