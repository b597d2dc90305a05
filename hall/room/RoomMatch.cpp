// The room's matches: the sign-up and withdrawal, every message of the
// match group with its size rule, and what the game's close does in a match.
#include "hall/room/RoomProtocol.h"

#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include "components/courier/Courier.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/plaza/ServerItemView.h"

// Sends the sign-up, withdrawal and requeue requests of a match room and applies the server's
// match messages to the user records, the page and the running game. OnSocketMainMatch checks a
// body's size before the handler reads it at fixed offsets, so a change of layout has to reach the
// size table too. Handlers that concern one user look him up by ID, store the new values in the
// shared user data and then have the page redraw from it. The requests set just a passing match
// state, 1 for signing up and 2 for withdrawing; the answers settle it to 0, 3, 4 or 5.
#define ASSERT_ROOM(cond) AssertCode((cond), L"RoomMatch", __LINE__)

#define MATCH_CAPTION L"Korvel"
#define MATCH_QUEUED_TEXT L"您已排队成功！"

namespace {

using roombody::ReadAt;

}  // namespace

// ---------------------------------------------------------------------------
// Sign-up and withdrawal.

bool CRoomProtocol::SignUpMatch() {
    // All the parts must hold for a refusal: a server that demands the profile, a known logon
    // record, and its missing mark equal to 1. With no logon record the sign-up goes on.
    tagGameServerInfo* pServer = GetServerInfo();
    if (pServer != nullptr && (pServer->dwServerFlags & SERVER_FLAG_MATCH_PROFILE) != 0 && m_pLogonUser != nullptr &&
        m_pLogonUser->cbMatchDataMissing == 1) {
        Host()->ShowCaptionMessage(L"只有填写完整“比赛资料”才可以报名参赛哦", 10, MB_ICONINFORMATION, MATCH_CAPTION);
        Host()->ShowServicePage(2);
        return false;
    }
    if (pServer != nullptr && pServer->lSignUpFee > 0) {
        // _snwprintf writes no terminator when the text fills the 63 characters it is given, so
        // the last element is set by hand.
        WCHAR szText[64];
        _snwprintf(szText, 63, L"报名将扣除 %ld 金币，是否继续？", (long)pServer->lSignUpFee);
        szText[63] = 0;
        // Any answer but Yes ends here, before the match state changes or a request goes out.
        if (Host()->ShowCaptionMessage(szText, 8, MB_YESNO | MB_ICONINFORMATION, MATCH_CAPTION) != IDYES) return false;
    }
    // The state and the status text stand until the server answers; OnMatchSignUp then sets 3 or
    // 0. The true returned below means that the request went out, not that the user is signed up.
    Host()->SetMatchState(1);
    Host()->ShowStatusMessage(L"正在报名中，请稍候...", 4);
    SendData(ROOM_MAIN_MATCH, ROOM_MATCH_SIGNUP);
    return true;
}

void CRoomProtocol::WithdrawMatch() {
    // State 2 lasts until the answer: OnMatchLeft hides the status text and sets the state back to
    // 0.
    Host()->SetMatchState(2);
    Host()->ShowStatusMessage(L"正在退赛中，请稍候...", 5);
    SendData(ROOM_MAIN_MATCH, ROOM_MATCH_QUIT);
}

bool CRoomProtocol::OnMatchGameClose() {
    // True tells the caller that the close was dealt with here; false leaves it to him, as outside
    // a match or before the own user is known.
    if (!IsMatchServer() || m_pMeUserItem == nullptr) return false;
    const tagUserData* pMe = m_pMeUserItem->GetUserData();
    // Tested before the queue, so a user with either value set leaves the game and the room even
    // if he still has a queue number. Values of 0 and 7 are enough for this branch.
    if (pMe->dwMatchValue1 != 0 || pMe->dwMatchValue2 != 0) {
        SendData(ROOM_MAIN_USER, ROOM_USER_LEFT_GAME);
        Host()->CloseRoom(true);
        return true;
    }
    // A user who is still waiting is withdrawn from the line, and this branch leaves the room
    // open.
    if (pMe->wMatchQueue != ROOM_MATCH_NOT_QUEUED) {
        WithdrawMatch();
        return true;
    }
    return false;
}

void CRoomProtocol::RequeueMatchAfterGame() {
    // Requeuing is for match type 3 alone.
    if (!IsMatchServer() || m_pMeUserItem == nullptr || GetMatchType() != 3) return;
    const tagUserData* pMe = m_pMeUserItem->GetUserData();
    // The status is compared by order: the own user must be below USER_SEATED, so one who still
    // holds a seat sends nothing.
    if (pMe->cbUserStatus >= USER_SEATED) return;
    // The four counters together tell whether a game has been recorded. One loss and nothing else
    // gives 1 and requeues; a sum of 0 sends nothing.
    if (pMe->dwWinCount + pMe->dwLostCount + pMe->dwDrawCount + pMe->dwFleeCount == 0) return;
    SendData(ROOM_MAIN_MATCH, ROOM_MATCH_REQUEUE);
}

// ---------------------------------------------------------------------------
// Server messages.

bool CRoomProtocol::OnSocketMainMatch(WORD wSubCmdID, const void* pData, WORD wDataSize) {
    const BYTE* pcbData = static_cast<const BYTE*>(pData);
    // The texts and the leaving are for any room; the rest only for a match.
    bool bAnyRoom = wSubCmdID >= ROOM_MATCH_MESSAGE && wSubCmdID <= ROOM_MATCH_QUEUED;
    // A match message in another room asserts but counts as handled, whereas a wrong size further
    // down returns false.
    if (!bAnyRoom && !IsMatchServer()) {
        ASSERT_ROOM(false);
        return true;
    }
    bool bSizeOK = true;
    // The sizes are checked in a pass of their own, before any handler runs. Subcommands without a
    // case here, such as ROOM_MATCH_LEFT and ROOM_MATCH_QUEUED, pass with any size because their
    // handlers take no body.
    switch (wSubCmdID) {
    case ROOM_MATCH_SIGNUP: bSizeOK = wDataSize == ROOM_MATCH_SIGNUP_SIZE; break;
    case ROOM_MATCH_SCORE: bSizeOK = wDataSize == ROOM_MATCH_SCORE_SIZE; break;
    case ROOM_MATCH_GROUP: bSizeOK = wDataSize == ROOM_MATCH_GROUP_SIZE; break;
    case ROOM_MATCH_QUEUE: bSizeOK = wDataSize == ROOM_MATCH_QUEUE_SIZE; break;
    case ROOM_MATCH_RESULT: bSizeOK = wDataSize == ROOM_MATCH_RESULT_SIZE; break;
    case ROOM_MATCH_CONFIG:
        bSizeOK = wDataSize >= ROOM_MATCH_CONFIG_HEAD && wDataSize <= ROOM_MATCH_CONFIG_MAX;
        break;
    case ROOM_MATCH_MESSAGE: bSizeOK = wDataSize >= ROOM_MATCH_MESSAGE_HEAD; break;
    // The limit itself is already refused, while an empty notice passes; OnMatchNotice copes with
    // that.
    case ROOM_MATCH_NOTICE: bSizeOK = wDataSize < ROOM_MATCH_NOTICE_LIMIT; break;
    default: break;
    }
    if (!bSizeOK) {
        ASSERT_ROOM(false);
        return false;
    }
    switch (wSubCmdID) {
    case ROOM_MATCH_SIGNUP: OnMatchSignUp(pcbData); break;
    case ROOM_MATCH_SCORE: OnMatchScore(pcbData); break;
    case ROOM_MATCH_GROUP: OnMatchGroup(pcbData); break;
    case ROOM_MATCH_QUEUE: OnMatchQueue(pcbData); break;
    case ROOM_MATCH_RESULT: OnMatchResult(pcbData[0]); break;
    case ROOM_MATCH_CONFIG: OnMatchConfig(pcbData, wDataSize); break;
    case ROOM_MATCH_MESSAGE: OnMatchMessage(pcbData, wDataSize); break;
    case ROOM_MATCH_LEFT: OnMatchLeft(); break;
    case ROOM_MATCH_NOTICE: OnMatchNotice(pcbData, wDataSize); break;
    case ROOM_MATCH_QUEUED: OnMatchQueued(); break;
    default: break;
    }
    return true;
}

void CRoomProtocol::OnMatchSignUp(const BYTE* pcbData) {
    // The body holds the user ID at offset 0 and the sign-up flag in the byte at offset 4. A user
    // who is not in the list is dropped without a word.
    IUserItem* pIUserItem = m_ClientUserManager.SearchUserItem(ReadAt<DWORD>(pcbData, 0));
    if (pIUserItem == nullptr) return;
    BYTE cbSigned = pcbData[4];
    pIUserItem->GetUserData()->cbSignedUp = cbSigned;
    // Only the own user's sign-up is the match window's state.
    if (pIUserItem == m_pMeUserItem) Host()->SetMatchState(cbSigned != 0 ? 3 : 0);
}

void CRoomProtocol::OnMatchScore(const BYTE* pcbData) {
    IUserItem* pIUserItem = m_ClientUserManager.SearchUserItem(ReadAt<DWORD>(pcbData, 0));
    if (pIUserItem == nullptr) return;
    // Stored before the orders are recomputed, so that they are worked out with the new score in
    // place.
    pIUserItem->GetUserData()->dwMatchScore = ReadAt<DWORD>(pcbData, 4);
    RecomputeUserOrders(true);
}

void CRoomProtocol::OnMatchGroup(const BYTE* pcbData) {
    IUserItem* pIUserItem = m_ClientUserManager.SearchUserItem(ReadAt<DWORD>(pcbData, 0));
    if (pIUserItem == nullptr) return;
    tagUserData* pUserData = pIUserItem->GetUserData();
    // Both values are read from offsets 8 and 12 and stored first, because the recompute, the list
    // update and the status sent below all follow from the changed record.
    pUserData->dwMatchValue1 = ReadAt<DWORD>(pcbData, 8);
    pUserData->dwMatchValue2 = ReadAt<DWORD>(pcbData, 12);
    RecomputeUserOrders(false);
    OnUserItemUpdate(pIUserItem);
    SendPlayerStatus(pUserData->dwUserID, pUserData->cbUserStatus, pUserData->dwMatchValue1, pUserData->dwMatchValue2);
    bool bIsMe = pIUserItem == m_pMeUserItem;
    // One non-zero value is enough for state 4. When both are 0 the own user's match state stays
    // as it was.
    if (bIsMe && (pUserData->dwMatchValue1 != 0 || pUserData->dwMatchValue2 != 0)) {
        Host()->HideStatusMessage();
        Host()->SetMatchState(4);
        Host()->UpdateTableView(0, true);
    }
    // The counts, the title and the online figure are refreshed for any known user's message, not
    // just for the own user's.
    Host()->SetMatchUserCount(m_ClientUserManager.GetOnlineCount(), m_ClientUserManager.GetPlayedUserCount());
    Host()->RepaintTitle();
    UpdateServerOnline();
    if (bIsMe) Host()->PostTaskNotify(2, 8);
}

void CRoomProtocol::OnMatchQueue(const BYTE* pcbData) {
    DWORD dwUserID = ReadAt<DWORD>(pcbData, 0);
    IUserItem* pIUserItem = m_ClientUserManager.SearchUserItem(dwUserID);
    if (pIUserItem == nullptr) return;
    tagUserData* pUserData = pIUserItem->GetUserData();
    // The old number has to be kept before the record is overwritten; the test for the game
    // message below needs both.
    WORD wOldQueue = pUserData->wMatchQueue;
    WORD wNewQueue = ReadAt<WORD>(pcbData, 4);
    pUserData->wMatchQueue = wNewQueue;
    OnUserItemUpdate(pIUserItem);
    Host()->RepaintTitle();
    // Counted after the new number is stored, so this user's move is already in the figure.
    Host()->SetMatchWaitCount(GetMatchWaitCount());
    bool bIsMe = pIUserItem == m_pMeUserItem;
    if (bIsMe && wNewQueue != ROOM_MATCH_NOT_QUEUED) {
        Host()->HideStatusMessage();
        Host()->InsertSystemString(MATCH_QUEUED_TEXT);
        Host()->SetMatchState(3);
        Host()->UpdateTableView(0, true);
        // The gold at offset 8 is taken over when the own user joins the line, and the main window
        // is then repainted to show it.
        if (m_pLogonUser != nullptr) m_pLogonUser->lGold = ReadAt<INT64>(pcbData, 8);
        Host()->RepaintMainWindow();
    }
    Host()->SetMatchWaitCount(GetMatchWaitCount());
    if (m_pMeUserItem != nullptr) {
        WORD wMyQueue = m_pMeUserItem->GetUserData()->wMatchQueue;
        // The game hears of a move when the own user is out of the line, or when his number equals
        // the one left or the one entered. With a queued 2 of mine, a move from 2 to 5 is passed
        // on and one from 3 to 5 is not. For the own user's message the last test holds by itself,
        // since his record already has the new number.
        if (wMyQueue == ROOM_MATCH_NOT_QUEUED || wMyQueue == wOldQueue || wMyQueue == wNewQueue) {
            tagMatchQueue Queue;
            memset(&Queue, 0, sizeof(Queue));
            Queue.dwQueueCount = GetMatchWaitCount();
            tagGameServerInfo* pServer = GetServerInfo();
            // Out of the line, a full line is none of mine.
            if (wMyQueue == ROOM_MATCH_NOT_QUEUED && pServer != nullptr &&
                Queue.dwQueueCount == pServer->wMatchPlayers)
                Queue.dwQueueCount = 0;
            Queue.dwUserID = dwUserID;
            Queue.wQueuePos = wNewQueue;
            Host()->SendToGame(IPC_MAIN_MATCH, IPC_SUB_MATCH_QUEUE, &Queue, sizeof(Queue));
        }
    }
    // The game gets the body unchanged with eight bytes behind it: a DWORD that is 1 for the own
    // user, then four bytes left at zero.
    BYTE cbRelay[ROOM_MATCH_QUEUE_SIZE + 8];
    memset(cbRelay, 0, sizeof(cbRelay));
    memcpy(cbRelay, pcbData, ROOM_MATCH_QUEUE_SIZE);
    DWORD dwIsMe = bIsMe ? 1 : 0;
    memcpy(cbRelay + ROOM_MATCH_QUEUE_SIZE, &dwIsMe, sizeof(DWORD));
    RelayToGame(ROOM_MAIN_MATCH, ROOM_MATCH_QUEUE, cbRelay, sizeof(cbRelay));
}

void CRoomProtocol::OnMatchResult(BYTE cbValue) {
    // A value of 1 returns the page to state 0 and is passed on to the game. Any other value, 0
    // included, sets state 5 and stays in the room.
    if (cbValue == 1) {
        Host()->SetMatchState(0);
        Host()->UpdateTableView(0, true);
        RelayToGame(ROOM_MAIN_MATCH, ROOM_MATCH_RESULT, &cbValue, 1);
        return;
    }
    Host()->SetMatchState(5);
    Host()->UpdateTableView(0, true);
}

void CRoomProtocol::OnMatchConfig(const BYTE* pcbData, WORD wDataSize) {
    m_dwMatchMinGold = ReadAt<DWORD>(pcbData, 0);
    WORD wPlayerLimit = ReadAt<WORD>(pcbData, 4);
    m_wMatchGameCount = ReadAt<WORD>(pcbData, 6);
    // At most 31 characters, terminated inside the body.
    WCHAR szCondition[ROOM_MATCH_CONDITION_CHARS];
    memset(szCondition, 0, sizeof(szCondition));
    // This cannot fall below zero, because the dispatcher refuses a body shorter than the head.
    WORD wTextBytes = (WORD)(wDataSize - ROOM_MATCH_CONFIG_HEAD);
    // The division drops an odd last byte: 11 bytes of text count as 5 characters.
    size_t nHeld = wTextBytes / sizeof(WCHAR);
    if (nHeld > ROOM_MATCH_CONDITION_CHARS) nHeld = ROOM_MATCH_CONDITION_CHARS;
    if (nHeld > 0) {
        memcpy(szCondition, pcbData + ROOM_MATCH_CONFIG_HEAD, nHeld * sizeof(WCHAR));
        // The last character held gives way to the terminator, so of 5 held the first 4 remain.
        // Without any text the cleared buffer is already an empty string.
        szCondition[nHeld - 1] = 0;
    }
    Host()->SetMatchCondition(szCondition, wPlayerLimit, m_wMatchGameCount);
}

void CRoomProtocol::OnMatchMessage(const BYTE* pcbData, WORD wDataSize) {
    // The text goes to the chat, the game and a box (the room chat's).
    m_RoomChat.OnMatchTextMessage(pcbData, wDataSize);
}

void CRoomProtocol::OnMatchLeft() {
    Host()->HideStatusMessage();
    tagGameServerInfo* pServer = GetServerInfo();
    DWORD dwMatchType = GetMatchType();
    // The refund text needs both a fee and match type 4 or 1; with a fee of 100 and type 3 the
    // plain text is shown.
    bool bRefund = pServer != nullptr && pServer->lSignUpFee > 0 && (dwMatchType == 4 || dwMatchType == 1);
    LPCWSTR pszText = bRefund ? L"您已成功退赛，并退回报名费！" : L"您已成功退赛！";
    Host()->InsertSystemString(pszText);
    Host()->ShowHint(pszText, MB_ICONINFORMATION, 5);
    Host()->SetMatchState(0);
    Host()->UpdateTableView(0, true);
    Host()->SetMatchWaitCount(GetMatchWaitCount());
}

void CRoomProtocol::OnMatchNotice(const BYTE* pcbData, WORD wDataSize) {
    // One element more than the character limit, so that the terminator written at wChars fits
    // even after the cut.
    WCHAR szText[ROOM_MATCH_NOTICE_CHARS + 1];
    WORD wChars = (WORD)(wDataSize / sizeof(WCHAR));
    if (wChars > ROOM_MATCH_NOTICE_CHARS) wChars = ROOM_MATCH_NOTICE_CHARS;
    // With an empty body nothing is copied and the terminator lands at index 0.
    if (wChars > 0) memcpy(szText, pcbData, wChars * sizeof(WCHAR));
    szText[wChars] = 0;
    Host()->ShowMessage(szText, 10, MB_ICONINFORMATION);
    Host()->SetMatchState(3);
    Host()->UpdateTableView(0, true);
    Host()->HideStatusMessage();
}

void CRoomProtocol::OnMatchQueued() {
    // The same steps as the own user's part of OnMatchQueue, but no queue number, gold or wait
    // count changes, as no body is read.
    Host()->HideStatusMessage();
    Host()->InsertSystemString(MATCH_QUEUED_TEXT);
    Host()->SetMatchState(3);
    Host()->UpdateTableView(0, true);
}
