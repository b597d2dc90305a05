/*
 * Turns the calls a table makes on its sink into lines of text, appended to m_Lines in call order,
 * so that a test can compare what happened and when. Line does the formatting and appending,
 * except for the chip buttons, which share one line. Raw bytes pass through Hex first and wide
 * text through Narrow, so the log holds plain narrow strings. The game status, the current chip
 * and the open modes are also stored, and the matching getters then return them. A test sets the
 * fields, drives the table and calls Take, which leaves the log empty for the next step.
 */
#include "BullTableSinkLog.h"

#include <stdarg.h>
#include <string.h>

namespace bulltest {

// Two lowercase digits a byte, in memory order, so on Windows a WORD of 0x0102 comes out as
// "0201". With a size of 0 the result is empty and pData is not read.
std::string Hex(const void* pData, size_t nSize) {
    static const char kDigits[] = "0123456789abcdef";
    std::string Out;
    for (size_t i = 0; i < nSize; i++) {
        // BYTE is unsigned, so the shift below gives 0 to 15 and stays inside the digit table:
        // 0xA5 becomes 'a' (10) and '5'.
        BYTE b = static_cast<const BYTE*>(pData)[i];
        Out += kDigits[b >> 4];
        Out += kDigits[b & 15];
    }
    return Out;
}

std::string Narrow(const wchar_t* pszText) {
    // A length of -1 makes the count include the terminating null: "ab" gives 3 and Out gets 2
    // characters. A failed conversion gives 0 and so an empty string.
    int n = WideCharToMultiByte(CP_UTF8, 0, pszText, -1, nullptr, 0, nullptr, nullptr);
    std::string Out(n > 0 ? n - 1 : 0, 0);
    // Writes n bytes, one more than Out's size; the last is the null, which lands on the string's
    // own terminator. An empty text (n is 1) needs no second call.
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, pszText, -1, &Out[0], n, nullptr, nullptr);
    return Out;
}

CSinkLog::CSinkLog() {}

tagUserData& CSinkLog::AddUser(WORD wChair, DWORD dwUserID, const wchar_t* pszName, LONGLONG llScore,
                               BYTE cbStatus) {
    // Creates the chair's record or takes over the existing one. A std::map does not move its
    // elements on insertion, so the returned reference stays good while more users are added.
    tagUserData& User = m_Users[wChair];
    // Clears what an earlier user left on this chair, and supplies the null that wcsncpy below
    // leaves out for a name of 31 characters or more.
    memset(&User, 0, sizeof(User));
    User.dwUserID = dwUserID;
    wcsncpy(User.szNickName, pszName, 31);
    User.lScore = llScore;
    User.wChairID = wChair;
    User.cbUserStatus = cbStatus;
    return User;
}

std::vector<std::string> CSinkLog::Take() {
    std::vector<std::string> Out;
    // Swapping moves the lines out without copying and leaves m_Lines empty.
    Out.swap(m_Lines);
    return Out;
}

void CSinkLog::Line(const char* pszFormat, ...) {
    char szLine[1024];
    va_list Args;
    va_start(Args, pszFormat);
    // Cuts the text to 1023 characters and terminates it. Callers pass c_str() of temporary
    // strings, which live until the call to Line has ended.
    vsnprintf(szLine, sizeof(szLine), pszFormat, Args);
    va_end(Args);
    m_Lines.push_back(szLine);
}

std::string CSinkLog::BetsText(const tagPlayerBets& Bets) {
    // The zeroed buffer is there to end a name that fills its whole array in the record; that
    // array must stay shorter than these 40 characters.
    WCHAR szName[40] = {};
    memcpy(szName, Bets.szNickName, sizeof(Bets.szNickName));
    char szText[256];
    snprintf(szText, sizeof(szText), "%u %s %lld %lld %lld %lld", (UINT)Bets.wChairID, Narrow(szName).c_str(),
             Bets.llAreaBet[0], Bets.llAreaBet[1], Bets.llAreaBet[2], Bets.llAreaBet[3]);
    return szText;
}

const tagUserData* CSinkLog::GetUserData(WORD wChairID) {
    // Uses find and not [], which would seat an all-zero user on an empty chair; the table gets
    // null for such a chair instead.
    auto It = m_Users.find(wChairID);
    return It != m_Users.end() ? &It->second : nullptr;
}

void CSinkLog::SetGameStatus(BYTE cbStatus) {
    m_cbStatus = cbStatus;
    Line("status %u", (UINT)cbStatus);
}

bool CSinkLog::SendData(WORD wSubCmdID, const void* pData, WORD wDataSize) {
    Line("send %u %s", (UINT)wSubCmdID, Hex(pData, wDataSize).c_str());
    // The line is logged before this answer, so a send that the test makes fail still shows in the
    // log.
    return m_bSendOk;
}

void CSinkLog::SetGameClock(UINT nTimerID, UINT nSeconds) { Line("clock %u %u", nTimerID, nSeconds); }
void CSinkLog::SetRobotTimer(bool bRun) { Line("robot timer %s", bRun ? "on" : "off"); }
void CSinkLog::PlaySound(const wchar_t* pszName) { Line("sound %s", Narrow(pszName).c_str()); }
void CSinkLog::SetMeMaxScore(LONGLONG llScore) { Line("me max %lld", llScore); }
void CSinkLog::SetAreaLimitScore(LONGLONG llScore) { Line("area limit %lld", llScore); }
void CSinkLog::SetBankerInfo(DWORD dwBankerUserID, LONGLONG llScore) {
    Line("banker %u %lld", dwBankerUserID, llScore);
}
void CSinkLog::SetBankerScore(WORD wBankerTime, LONGLONG llWinScore) {
    Line("banker games %u result %lld", (UINT)wBankerTime, llWinScore);
}
void CSinkLog::ResetBankerRecord() { Line("banker record reset"); }
void CSinkLog::SetSystemBanker(BYTE cbSystemBanker) { Line("system banker %u", (UINT)cbSystemBanker); }
// Logs only: GetMeChairID goes on returning m_wMeChair, whatever the table sets here.
void CSinkLog::SetMeChairID(WORD wViewChairID) { Line("me chair %u", (UINT)wViewChairID); }
void CSinkLog::SetMeScore(LONGLONG llScore) { Line("me score %lld", llScore); }
void CSinkLog::SetMePlaceJetton(BYTE cbArea, LONGLONG llScore) { Line("me bet %u %lld", (UINT)cbArea, llScore); }
void CSinkLog::PlaceUserJetton(BYTE cbArea, LONGLONG llScore) { Line("place %u %lld", (UINT)cbArea, llScore); }

void CSinkLog::SetCurrentJetton(LONGLONG llJetton) {
    m_llCurrentJetton = llJetton;
    Line("chip %lld", llJetton);
}

// One line per round of eight: "chips" and a 0 or 1 per button.
void CSinkLog::EnableJettonButton(int nIndex, bool bEnable) {
    // A fresh line starts at button 0, on an empty log, or when another call has logged in
    // between; otherwise the digit joins the last line. Eight calls with the first three enabled
    // give "chips 11100000". After an interruption at button 3 the new line's first digit stands
    // for button 3.
    if (nIndex == 0 || m_Lines.empty() || m_Lines.back().compare(0, 6, "chips ") != 0) m_Lines.push_back("chips ");
    m_Lines.back() += bEnable ? '1' : '0';
}

void CSinkLog::SetBankerButtons(bool bApplyEnable, bool bCancelEnable, bool bShowCancel, bool bBankerImage) {
    // The last two flags are logged as words: true, false, false, false gives "banker buttons
    // apply 1 cancel 0 shown apply BT_CANCEL_APPLY".
    Line("banker buttons apply %d cancel %d shown %s %s", bApplyEnable ? 1 : 0, bCancelEnable ? 1 : 0,
         bShowCancel ? "cancel" : "apply", bBankerImage ? "BT_CANCEL_BANKER" : "BT_CANCEL_APPLY");
}

void CSinkLog::ShowOperatorButtons() { Line("operator buttons"); }
void CSinkLog::ShowAreaWindows(bool bShow) { Line("areas %s", bShow ? "shown" : "hidden"); }
void CSinkLog::HideResults() { Line("results hidden"); }

void CSinkLog::SetCardInfo(const BYTE cbCards[HAND_COUNT][5]) {
    // The array parameter is really a pointer, so the table can pass null for no cards. Otherwise
    // the hands lie one after another and take ten digits each.
    if (cbCards == nullptr) {
        Line("cards none");
    } else {
        Line("cards %s", Hex(cbCards, HAND_COUNT * 5).c_str());
    }
}

void CSinkLog::SetDealCard(BYTE cbCard) { Line("deal card %02x", (UINT)cbCard); }
void CSinkLog::DispatchCard() { Line("dispatch"); }
void CSinkLog::ShowAllCards() { Line("show all cards"); }
void CSinkLog::KillDealTimers() { Line("kill deal timers"); }
void CSinkLog::SetGameEndScore(const LONGLONG llScore[AREA_COUNT]) {
    Line("end score %lld %lld %lld %lld", llScore[0], llScore[1], llScore[2], llScore[3]);
}
void CSinkLog::FinishGame(bool bRecord) { Line("finish game %d", bRecord ? 1 : 0); }
void CSinkLog::ShowResults() { Line("results shown"); }
void CSinkLog::ResetRound() { Line("reset round"); }
void CSinkLog::SetGameHistory(const BYTE cbWinArea[AREA_COUNT]) {
    // The flags are printed without separators, so 1, 0, 0, 1 reads "history 1001".
    Line("history %u%u%u%u", (UINT)cbWinArea[0], (UINT)cbWinArea[1], (UINT)cbWinArea[2], (UINT)cbWinArea[3]);
}
void CSinkLog::SetCardType(int nHand, BYTE cbIndex) { Line("type %d %u", nHand, (UINT)cbIndex); }
void CSinkLog::StartCardTypeAnimation(int nHand) { Line("type animation %d", nHand); }
void CSinkLog::ShowChangeBanker(bool bShow) { Line("change banker notice %d", bShow ? 1 : 0); }
void CSinkLog::RefreshGameView() { Line("refresh"); }
void CSinkLog::InsertApplyUser(const wchar_t* pszName, LONGLONG llScore) {
    Line("queue insert %s %lld", Narrow(pszName).c_str(), llScore);
}
void CSinkLog::UpdateApplyUser(const wchar_t* pszName, LONGLONG llScore) {
    Line("queue update %s %lld", Narrow(pszName).c_str(), llScore);
}
void CSinkLog::DeleteApplyUser(const wchar_t* pszName) { Line("queue delete %s", Narrow(pszName).c_str()); }

void CSinkLog::SetOpenMode(int nHand, bool bOpen) {
    m_bOpenMode[nHand] = bOpen;
    Line("open mode %d %d", nHand, bOpen ? 1 : 0);
}

int CSinkLog::GetHandCards(int nHand, BYTE cbCards[5]) {
    // A question of the table, so it adds no line. nHand must be below HAND_COUNT, as the index is
    // used unchecked.
    memcpy(cbCards, m_cbHands[nHand], 5);
    return 5;
}

void CSinkLog::SetHandArrangement(int nHand, const BYTE cbCards[5]) {
    // The bar marks the split into three cards and two: 01 02 03 04 05 in hand 2 reads "arrange 2
    // 010203|0405".
    Line("arrange %d %s|%s", nHand, Hex(cbCards, 3).c_str(), Hex(cbCards + 3, 2).c_str());
}

void CSinkLog::ClearPlayerBets() { Line("bets clear"); }
void CSinkLog::InsertPlayerBets(const tagPlayerBets& Bets) { Line("bets insert %s", BetsText(Bets).c_str()); }
void CSinkLog::UpdatePlayerBets(const tagPlayerBets& Bets, bool bInsert) {
    Line("bets update %s%s", BetsText(Bets).c_str(), bInsert ? " (insert)" : "");
}
void CSinkLog::OnControlReply(const tagControlReply& Reply) {
    // Dumps the whole structure, so a field the table does not look at still counts in a
    // comparison.
    Line("control reply %s", Hex(&Reply, sizeof(Reply)).c_str());
}

}  // namespace bulltest
