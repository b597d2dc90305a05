// Seats and table rules of a room: the checks before a sit or look-on
// request, the requests, the seat search, the rule record, and the server's
// refusal and invitations.
#include "hall/room/RoomProtocol.h"

#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include "components/courier/Courier.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/SystemOption.h"
#include "hall/plaza/ServerItemView.h"

// Checks and sends seat requests against the grid that the IRoomHost keeps, with m_wPendingTable
// and m_wPendingChair holding the one request still waiting for an answer. A chair click, an
// automatic seat search or an accepted invitation ends in PerformSitDownAction or
// PerformLookonAction, which run CheckSeatRequest and then CanSitDownTable before anything is
// sent. The pending pair is released by OnOwnSeatStatus when my new status arrives, or by
// OnSeatServerMessage when the server refuses. ClearPendingSeatShown reads that pair, so it has to
// run before the pair is overwritten or reset.
#define ASSERT_ROOM(cond) AssertCode((cond), L"RoomSeats", __LINE__)

namespace {

const wchar_t kPendingText[] = L"上次请求还没有收到服务器回应,请稍候！";
const wchar_t kSendingText[] = L"正在发送请求命令，请稍后...";
// Up to this many chairs, a sit request draws me on the chair at once and waits for exactly that
// seat. Above it nothing is drawn early, AutoSitDown asks for table 0, chair 0, and any seated
// status completes the request.
const WORD kSmallTableChairs = 9;

}  // namespace

// The password travels as a variable tail: cbPasswordSize counts bytes including the terminator,
// and the returned size stops right after it. With two-byte characters "123" gives (3 + 1) * 2 =
// 8, and a null or empty password gives 2. The cut at 32 characters keeps the count at 66 or less,
// so it fits the BYTE.
WORD BuildSitRequest(WORD wTableID, WORD wChairID, LPCWSTR pszPassword, tagRoomSitRequest& Request) {
    memset(&Request, 0, sizeof(Request));
    Request.wTableID = wTableID;
    Request.wChairID = wChairID;
    if (pszPassword != nullptr) wcsncpy(Request.szTablePass, pszPassword, 32);
    Request.szTablePass[32] = 0;
    Request.cbPasswordSize = (BYTE)((wcslen(Request.szTablePass) + 1) * sizeof(WCHAR));
    return (WORD)(offsetof(tagRoomSitRequest, szTablePass) + Request.cbPasswordSize);
}

// The record is zeroed first, so a missing option block leaves its limits switched off and its
// password empty. Flags are reduced to 0 or 1 whatever non-zero value the options hold.
void BuildUserRule(const tagKindOption* pKindOption, const tagServerOption* pServerOption, bool bCheckSameIP,
                   tagRoomUserRule& Rule) {
    memset(&Rule, 0, sizeof(Rule));
    if (pServerOption != nullptr) {
        Rule.bPassword = pServerOption->bPassword ? 1 : 0;
        wcsncpy(Rule.szPassword, pServerOption->szPassword, 32);
        Rule.szPassword[32] = 0;
    }
    if (pKindOption != nullptr) {
        Rule.bLimitWin = pKindOption->bLimitWin ? 1 : 0;
        Rule.bLimitFlee = pKindOption->bLimitFlee ? 1 : 0;
        Rule.bLimitScore = pKindOption->bLimitScore ? 1 : 0;
        Rule.wWinRate = pKindOption->wWinRate;
        Rule.wFleeRate = pKindOption->wFleeRate;
        Rule.lMaxScore = pKindOption->lMaxScore;
        Rule.lLessScore = pKindOption->lLessScore;
    }
    Rule.bCheckSameIP = bCheckSameIP ? 1 : 0;
}

WORD GetUserRate(DWORD dwCount, const tagUserData* pUserData) {
    // Summed in 64 bits because four DWORD counters can exceed 32 bits together.
    unsigned long long nPlayed = (unsigned long long)pUserData->dwWinCount + pUserData->dwLostCount +
                                 pUserData->dwDrawCount + pUserData->dwFleeCount;
    if (nPlayed == 0) return 0;
    // 3 wins in 8 games give 3 * 10000 / 8 = 3750, that is 37.5%. When dwCount is one of the four
    // summed counters the result is at most 10000 and fits a WORD.
    return (WORD)((unsigned long long)dwCount * 10000 / nPlayed);
}

// wNullChair is overwritten on each free chair, so the highest one remains: with chairs 1 and 3
// free the count is 2 and wNullChair is 3. A table off the grid counts as having no free chair.
WORD CRoomProtocol::GetNullChairCount(WORD wTableID, WORD& wNullChair) {
    wNullChair = INVALID_CHAIR;
    if (wTableID >= m_wTableCount) return 0;
    WORD wCount = 0;
    for (WORD i = 0; i < m_wChairCount; i++) {
        if (Host()->GetTableUserInfo(wTableID, i) != nullptr) continue;
        wCount++;
        wNullChair = i;
    }
    return wCount;
}

// Puts a question and opens the table rule settings only on Yes. The result tells whether they
// were opened, not whether the seat may now be taken.
bool CRoomProtocol::AskTableRule(LPCWSTR pszText, UINT uSeconds, UINT uType) {
    if (Host()->ShowMessage(pszText, uSeconds, uType) != IDYES) return false;
    Host()->ShowTableRule();
    return true;
}

// With bShowMessage false this is a silent test for the seat search: no boxes, strText stays
// untouched and a pending request does not block it. Callers that use it that way must check the
// pending seat themselves.
bool CRoomProtocol::CanSitDownTable(WORD wTableID, WORD wChairID, bool bLookon, bool bShowMessage,
                                    CString& strText) {
    if (!IsOnGrid(wTableID, wChairID) || m_RoomStatus != RS_SERVICE || m_pMeUserItem == nullptr) return false;
    if (bShowMessage && (m_wPendingTable != INVALID_TABLE || m_wPendingChair != INVALID_CHAIR)) {
        Host()->ShowMessage(kPendingText, 5, MB_ICONINFORMATION);
        return false;
    }
    IUserItem* pSeated = Host()->GetTableUserInfo(wTableID, wChairID);
    // Looking on needs somebody in the chair, sitting needs it empty.
    if (bLookon ? pSeated == nullptr : pSeated != nullptr) return false;
    tagUserData* pMe = m_pMeUserItem->GetUserData();
    if (pMe->cbUserStatus == USER_PLAYING) {
        if (bShowMessage) Host()->ShowMessage(L"你正在游戏中，暂时不能换位置，请先结束游戏！", 5, MB_ICONINFORMATION);
        return false;
    }
    bool bManager = IsManager();
    if (bLookon && !Host()->IsTablePlaying(wTableID) && !bManager) return false;
    bool bMyPassword = m_pSeatServerOption != nullptr && m_pSeatServerOption->bPassword;
    if (Host()->IsTableLocked(wTableID) && !bMyPassword && !bManager) {
        if (bShowMessage) AskTableRule(L"此游戏桌设置了桌子密码，您是否要设置密码？", 0, MB_YESNO | MB_ICONQUESTION);
        return false;
    }
    if (bLookon) return true;

    bool bPass = true;
    const tagKindOption* pRule = m_pSeatKindOption;
    // Without kind options the loop does not run and the table is accepted.
    for (WORD i = 0; pRule != nullptr && i < m_wChairCount; i++) {
        IUserItem* pOther = Host()->GetTableUserInfo(wTableID, i);
        if (pOther == nullptr || pOther == m_pMeUserItem) continue;
        tagUserData* pUser = pOther->GetUserData();
        wchar_t szNick[33];
        wcsncpy(szNick, pUser->szNickName, 32);
        szNick[32] = 0;
        const wchar_t* pszFailed = nullptr;
        bool bPlayed = pUser->dwWinCount + pUser->dwLostCount + pUser->dwDrawCount + pUser->dwFleeCount != 0;
        // Both sides are in hundredths of a percent. A player without games has rate 0 and so
        // fails any minimum above 0.
        if (pRule->bLimitWin && GetUserRate(pUser->dwWinCount, pUser) < pRule->wWinRate) {
            bPass = false;
            pszFailed = L"[ %s ] 的胜率太低了，与你的设置不符！";
        }
        if (pRule->bLimitFlee && bPlayed) {
            WORD wFlee = GetUserRate(pUser->dwFleeCount, pUser);
            if (wFlee != 0 && wFlee > pRule->wFleeRate) {
                bPass = false;
                pszFailed = L"[ %s ] 的逃跑率太高了，与你的设置不符！";
            }
        }
        // Both bounds are inclusive: with limits 100 and 500, scores of 100 and 500 pass while 99
        // and 501 fail.
        if (pRule->bLimitScore) {
            if (pUser->lScore > (INT64)pRule->lMaxScore) {
                bPass = false;
                pszFailed = L"[ %s ] 的积分太高了，与你的设置不符！";
            }
            if (pUser->lScore < (INT64)pRule->lLessScore) {
                bPass = false;
                pszFailed = L"[ %s ] 的积分太低了，与你的设置不符！";
            }
        }
        // The loop goes on after a failure, so strText ends up naming the last player who failed,
        // with the last limit that player broke.
        if (pszFailed != nullptr && bShowMessage) {
            wchar_t szText[128];
            _snwprintf(szText, 127, pszFailed, szNick);
            szText[127] = 0;
            strText = szText;
        }
    }
    if (!bPass && bShowMessage) AskTableRule(strText.GetString(), 0, MB_YESNO | MB_ICONQUESTION);
    return bPass;
}

// Takes back my early drawing on the pending chair. The comparison with m_pMeUserItem keeps
// another user who has since been shown there in place.
void CRoomProtocol::ClearPendingSeatShown() {
    if (!IsOnGrid(m_wPendingTable, m_wPendingChair) || m_pMeUserItem == nullptr) return;
    if (Host()->GetTableUserInfo(m_wPendingTable, m_wPendingChair) == m_pMeUserItem)
        Host()->SetTableUserInfo(m_wPendingTable, m_wPendingChair, nullptr);
}

bool CRoomProtocol::CheckSeatRequest(WORD wTableID, WORD wChairID, bool bLookon) {
    if (wTableID == INVALID_TABLE || wChairID == INVALID_CHAIR) {
        ASSERT_ROOM(false);
        return false;
    }
    CString strText;
    // A true result also guarantees RS_SERVICE and a non-null m_pMeUserItem, which both callers
    // use without testing again.
    return Host()->CheckGameVersion() && CanSitDownTable(wTableID, wChairID, bLookon, true, strText);
}

bool CRoomProtocol::PerformLookonAction(WORD wTableID, WORD wChairID) {
    if (!CheckSeatRequest(wTableID, wChairID, true)) return false;
    // On a match server a non-zero dwMatchValue1 marks a user taking part, who may not watch
    // others; managers are exempt.
    if (IsMatchServer() && !IsManager() && m_pMeUserItem->GetUserData()->dwMatchValue1 != 0) {
        Host()->ShowMessage(L"对不起，您正在比赛中，不能旁观其他玩家！", 15, MB_ICONINFORMATION);
        return false;
    }
    ClearPendingSeatShown();
    m_wPendingTable = wTableID;
    m_wPendingChair = wChairID;
    // Forgetting the last search result makes the next AutoSitDown start again from the first
    // table.
    m_wLastSearchTable = INVALID_TABLE;
    Host()->EnsureVisibleTable(wTableID);
    tagRoomSitRequest Request;
    WORD wSize = BuildSitRequest(wTableID, wChairID, L"", Request);
    SendData(ROOM_MAIN_USER, ROOM_USER_LOOKON, &Request, wSize);
    Host()->ShowStatusMessage(kSendingText, 3);
    return true;
}

bool CRoomProtocol::PerformSitDownAction(WORD wTableID, WORD wChairID) {
    if (!CheckSeatRequest(wTableID, wChairID, false)) return false;
    // On a match server a chair is not requested at all: the click becomes a sign-up through the
    // host, so no pending seat is set and no sit message is sent.
    if (IsMatchServer()) {
        tagUserData* pMe = m_pMeUserItem->GetUserData();
        const wchar_t* pszRefusal = nullptr;
        if (IsManager()) pszRefusal = L"对不起，管理员不可以报名";
        else if (pMe->wMatchQueue != 0xFFFF) pszRefusal = L"您已经排队成功，请耐心等待分组...";
        else if (pMe->dwMatchValue1 != 0) pszRefusal = L"您已在比赛中，不需要排队...";
        if (pszRefusal != nullptr) {
            Host()->ShowCaptionMessage(pszRefusal, 10, MB_ICONINFORMATION, L"温馨提示");
            return false;
        }
        if (Host()->MatchSignUp()) Host()->ShowStatusMessage(L"正在发送报名请求，请稍后...", 3);
        return true;
    }
    ClearPendingSeatShown();
    // Shown before the server answers; ClearPendingSeatShown undoes it on a refusal or before the
    // next request.
    if (m_wChairCount <= kSmallTableChairs) Host()->SetTableUserInfo(wTableID, wChairID, m_pMeUserItem);
    m_wPendingTable = wTableID;
    m_wPendingChair = wChairID;
    m_wLastSearchTable = INVALID_TABLE;
    Host()->EnsureVisibleTable(wTableID);
    bool bPassword = m_pSeatServerOption != nullptr && m_pSeatServerOption->bPassword;
    tagRoomSitRequest Request;
    WORD wSize = BuildSitRequest(wTableID, wChairID, bPassword ? m_pSeatServerOption->szPassword : L"", Request);
    SendData(ROOM_MAIN_USER, ROOM_USER_SIT, &Request, wSize);
    Host()->ShowStatusMessage(kSendingText, 3);
    return true;
}

// Decides by who is shown in the chair: an empty one means sit, another user means look on, and my
// own seat brings up the game window. In a closed room a click on a real chair only offers to
// leave.
void CRoomProtocol::OnChairLeftClick(WORD wTableID, WORD wChairID) {
    if (m_RoomStatus == RS_CLOSED) {
        if (IsOnGrid(wTableID, wChairID) &&
            Host()->ShowMessage(L"与游戏服务器的连接已经中断，是否退出当前游戏房间？", 0,
                                MB_YESNO | MB_ICONINFORMATION) == IDYES)
            Host()->CloseRoom(true);
        return;
    }
    if (m_RoomStatus != RS_SERVICE || m_pMeUserItem == nullptr) return;
    if (wTableID == INVALID_TABLE || wChairID == INVALID_CHAIR) return;
    // A second click on the chair already being requested is ignored silently, before
    // CanSitDownTable could show its pending message.
    if (wTableID == m_wPendingTable && wChairID == m_wPendingChair) return;
    if (!IsOnGrid(wTableID, wChairID)) return;
    tagUserData* pMe = m_pMeUserItem->GetUserData();
    bool bMySeat = pMe->wTableID == wTableID && pMe->wChairID == wChairID;
    IUserItem* pSeated = Host()->GetTableUserInfo(wTableID, wChairID);
    if (pSeated == m_pMeUserItem) {
        if (bMySeat) {
            Host()->ShowGameWindow();
            return;
        }
        if (pMe->cbUserStatus != USER_PLAYING && pMe->cbUserStatus != USER_OFFLINE &&
            m_wPendingTable == INVALID_TABLE && m_wPendingChair == INVALID_CHAIR) {
            m_wLastSearchTable = INVALID_TABLE;
            SendData(ROOM_MAIN_USER, ROOM_USER_STANDUP);
        }
    } else if (pSeated != nullptr) {
        if (!bMySeat) PerformLookonAction(wTableID, wChairID);
    } else {
        PerformSitDownAction(wTableID, wChairID);
    }
    Host()->HideTableSearch();
}

// Returns the first table that fits any one of the set conditions, with its highest free chair. My
// own table and tables in play are passed over. With no tables the loop never runs, so the modulo
// cannot divide by zero.
bool CRoomProtocol::SearchSeat(tagSearchTable* pSearch) {
    WORD wTables = m_wTableCount, wChairs = m_wChairCount;
    WORD wMyTable = GetMyTableID();
    for (WORD i = 0; i < wTables; i++) {
        // Starts at wStartTableID and wraps round once: start 5 of 8 tables visits 5, 6, 7, 0, 1,
        // 2, 3, 4. The DWORD sum keeps the addition from overflowing a WORD.
        WORD t = (WORD)(((DWORD)pSearch->wStartTableID + i) % wTables);
        pSearch->wResultTableID = t;
        if (t == wMyTable || Host()->IsTablePlaying(t)) continue;
        if (pSearch->bFilterPass && Host()->IsTableLocked(t)) continue;
        WORD wNull = INVALID_CHAIR;
        WORD f = GetNullChairCount(t, wNull);
        pSearch->wResultChairID = wNull;
        CString strText;
        if (f == 0 || !CanSitDownTable(t, wNull, false, false, strText)) continue;
        // f is at least 1 here. bNotFull therefore means that somebody already sits at the table,
        // while bAllNull accepts only a wholly empty one.
        if ((pSearch->bNotFull && f < wChairs) || (pSearch->bOneNull && f == 1) || (pSearch->bTwoNull && f == 2) ||
            (pSearch->bAllNull && f == wChairs))
            return true;
    }
    pSearch->wResultTableID = INVALID_TABLE;
    pSearch->wResultChairID = INVALID_CHAIR;
    return false;
}

bool CRoomProtocol::SearchSeatChecked(tagSearchTable* pSearch) {
    if (pSearch == nullptr || !Host()->CheckGameVersion()) return false;
    return SearchSeat(pSearch);
}

void CRoomProtocol::AutoSitDown() {
    if (m_RoomStatus != RS_SERVICE || m_pMeUserItem == nullptr) return;
    // Tested here because the silent check inside SearchSeat does not look at the pending seat.
    if (m_wPendingTable != INVALID_TABLE || m_wPendingChair != INVALID_CHAIR) {
        Host()->ShowMessage(kPendingText, 5, MB_ICONINFORMATION);
        return;
    }
    if (m_pMeUserItem->GetUserData()->cbUserStatus == USER_PLAYING) {
        Host()->ShowMessage(L"你正在游戏中，不能换位置，请先结束游戏！", 5, MB_ICONINFORMATION);
        return;
    }
    tagSearchTable Search;
    memset(&Search, 0, sizeof(Search));
    Search.bOneNull = 1;
    Search.bNotFull = 1;
    Search.bFilterPass = 1;
    // At a two-chair table two free chairs mean an empty table, which this first pass is meant to
    // leave out in favour of tables with a player waiting.
    Search.bTwoNull = m_wChairCount != 2 ? 1 : 0;
    // The cast matters: a remembered 0xFFFF plus 1 wraps to 0, so the search begins at the first
    // table.
    Search.wStartTableID = (WORD)(m_wLastSearchTable + 1);
    bool bFound = SearchSeat(&Search);
    // Lets a later call continue behind this table if no sit request goes out;
    // PerformSitDownAction resets it when one does.
    m_wLastSearchTable = Search.wResultTableID;
    if (!bFound) {
        // The second pass accepts wholly empty tables as well, from table 0 on, but still leaves
        // out locked ones.
        Search.bOneNull = Search.bTwoNull = Search.bAllNull = Search.bNotFull = Search.bFilterPass = 1;
        Search.wStartTableID = 0;
        bFound = SearchSeat(&Search);
    }
    // For large tables the request names table 0, chair 0 whatever the search found.
    if (m_wChairCount > kSmallTableChairs) {
        m_wLastSearchTable = 0;
        Host()->EnsureVisibleTable(0);
        Host()->FlashChair(0, 0);
        PerformSitDownAction(0, 0);
        return;
    }
    if (!bFound) {
        Host()->ShowMessage(L"找不到符号条件的游戏桌！", 5, MB_ICONINFORMATION);
        return;
    }
    Host()->EnsureVisibleTable(Search.wResultTableID);
    Host()->FlashChair(Search.wResultTableID, Search.wResultChairID);
    PerformSitDownAction(Search.wResultTableID, Search.wResultChairID);
}

// Match servers are sent no table rules. Unlike the sit request, the record goes out at its full
// fixed size.
void CRoomProtocol::SendUserRule() {
    if (IsMatchServer()) return;
    tagRoomUserRule Rule;
    BuildUserRule(m_pSeatKindOption, m_pSeatServerOption, g_SystemOption.m_bCheckSameIP, Rule);
    SendData(ROOM_MAIN_USER, ROOM_USER_RULE, &Rule, sizeof(Rule));
}

void CRoomProtocol::UpdateUserRule() {
    if (m_RoomStatus == RS_SERVICE) SendUserRule();
}

void CRoomProtocol::OnOwnSeatStatus(WORD wTableID, WORD wChairID, BYTE cbUserStatus) {
    bool bDone = wTableID == m_wPendingTable && wChairID == m_wPendingChair;
    // At large tables the seat given need not be the one requested, so being seated anywhere ends
    // the wait.
    if (m_wChairCount > kSmallTableChairs && cbUserStatus == USER_SEATED) bDone = true;
    if (!bDone) return;
    m_wPendingTable = INVALID_TABLE;
    m_wPendingChair = INVALID_CHAIR;
}

// Every path returns true, so malformed or unknown messages are dropped without reporting a
// failure to the caller.
bool CRoomProtocol::OnSeatServerMessage(WORD wSubCmdID, const void* pData, WORD wDataSize) {
    const BYTE* pb = static_cast<const BYTE*>(pData);
    if (wSubCmdID == ROOM_USER_SIT_FAILED) {
        // A body without its flag or without a terminated text is ignored.
        if (wDataSize < 2) return true;
        // The text starts at byte 2, after the flag: a body of 10 bytes holds (10 - 2) / 2 = 4
        // characters, terminator included.
        WORD wChars = (WORD)((wDataSize - 2) / sizeof(WCHAR));
        const BYTE* pText = pb + 2;
        bool bTerminated = false;
        WCHAR szText[512];
        for (WORD i = 0; i < wChars && i < 512; i++) {
            // Copied through memcpy, so the body needs no particular alignment. A terminator must
            // turn up within the body and within 512 characters, otherwise the message is dropped.
            memcpy(&szText[i], pText + i * sizeof(WCHAR), sizeof(WCHAR));
            if (szText[i] == 0) {
                bTerminated = true;
                break;
            }
        }
        if (!bTerminated) {
            ASSERT_ROOM(false);
            return true;
        }
        // Must come before the two resets, since it finds the drawn chair through them.
        ClearPendingSeatShown();
        m_wPendingTable = INVALID_TABLE;
        m_wPendingChair = INVALID_CHAIR;
        // A non-zero flag turns the refusal into a question that can lead to the table rule
        // settings.
        if (pb[0] == 0) Host()->ShowMessage(szText, 0, MB_ICONINFORMATION);
        else AskTableRule(szText, 0, MB_YESNO | MB_ICONQUESTION);
        Host()->HideStatusMessage();
        return true;
    }
    if (wSubCmdID == ROOM_USER_INVITE) {
        if (wDataSize != 8) return true;
        WORD wTableID;
        DWORD dwUserID;
        // The table number is the WORD at offset 0 and the inviter's id the DWORD at offset 4;
        // bytes 2 and 3 are not read.
        memcpy(&wTableID, pb, sizeof(wTableID));
        memcpy(&dwUserID, pb + 4, sizeof(dwUserID));
        if (wTableID >= m_wTableCount) {
            ASSERT_ROOM(false);
            return true;
        }
        if (Host()->IsTablePlaying(wTableID)) return true;
        IUserItem* pInviter = m_ClientUserManager.SearchUserItem(dwUserID);
        // The inviter must be known in this room and have a table.
        if (pInviter == nullptr || pInviter->GetUserData()->wTableID == INVALID_TABLE) return true;
        // Invite mode 3 drops invitations without asking.
        if (g_SystemOption.m_nInviteMode == 3) return true;
        Host()->EnsureVisibleTable(wTableID);
        wchar_t szNick[33], szText[160];
        wcsncpy(szNick, pInviter->GetUserData()->szNickName, 32);
        szNick[32] = 0;
        // Tables are numbered from 1 for the user, so table 0 is shown as 1.
        _snwprintf(szText, 159, L"[ %s ] 邀请你加入第 [ %ld ] 游戏桌进行游戏，是否同意？", szNick,
                   (long)wTableID + 1);
        szText[159] = 0;
        if (Host()->ShowMessage(szText, 0, MB_YESNO | MB_ICONINFORMATION) != IDYES) return true;
        WORD wNull = INVALID_CHAIR;
        // The free chair is looked up only after the answer, so the choice reflects the grid at
        // that moment. PerformSitDownAction then applies its usual checks.
        if (GetNullChairCount(wTableID, wNull) != 0) PerformSitDownAction(wTableID, wNull);
        else Host()->ShowMessage(L"此游戏桌已经没有空位置了！", 0, MB_ICONINFORMATION);
        return true;
    }
    return true;
}
