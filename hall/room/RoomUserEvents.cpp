// The room's user events: users arriving, moving, changing scores and
// leaving, the rank orders, and the room's user-manager sink.
#include "hall/room/RoomProtocol.h"

#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include <algorithm>
#include <map>
#include <vector>

#include "DescribeItem.h"
#include "components/courier/Courier.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/plaza/ServerItemView.h"

// This has to be a macro, since __LINE__ must expand at the failing check to report that check's
// own line.
#define ASSERT_ROOM(cond) AssertCode((cond), L"RoomUserEvents", __LINE__)

// Length of the fixed part of an arrival record on a server that is not a match server. The
// furthest fixed read there is the DWORD at 80, ending at byte 84, and the text items start at 96.
#define USER_COME_HEAD 96
// The match layout's fixed part. Its furthest fixed read is the byte at 84, and its text items
// start at 88.
#define USER_COME_HEAD_MATCH 88

namespace {

using roombody::ReadAt;

// A text item into a 32-character field: at most 64 bytes, the last
// character always the terminator.
void CopyUserText(WCHAR (&szField)[32], const void* pData, WORD wDataSize) {
    // Clearing the whole field first leaves zeros behind a shorter text. The copy counts bytes,
    // not characters: 10 bytes give 5 characters and 27 zeros.
    memset(szField, 0, sizeof(szField));
    if (pData != nullptr && wDataSize > 0) memcpy(szField, pData, wDataSize);
    // A full 64-byte text brings no terminator of its own, so its 32nd character gives way here.
    szField[31] = 0;
}

}  // namespace

// Sizes are checked here or, for arrivals and scores, in the handler itself, so that the handlers
// can read at fixed offsets. An unknown sub-command is accepted with true.
bool CRoomProtocol::OnSocketMainUser(const tagCommandHead& Command, void* pData, WORD wDataSize) {
    switch (Command.wSubCmdID) {
    case ROOM_USER_COME:
        return OnUserCome(pData, wDataSize);
    case ROOM_USER_STATUS:
        // OnUserStatus relies on this test: it reads up to byte 8 without a length check of its
        // own.
        if (wDataSize < 12) {
            ASSERT_ROOM(false);
            return false;
        }
        return OnUserStatus(pData, wDataSize);
    case ROOM_USER_SCORE:
    case ROOM_USER_RANK_SCORE:
    case ROOM_USER_BANK_GOLD:
    case ROOM_USER_GOLD:
    case ROOM_USER_VALUE_A:
    case ROOM_USER_VALUE_B:
    case ROOM_USER_MEDAL:
        return OnUserScore(Command.wSubCmdID, pData, wDataSize);
    case ROOM_USER_SIT_FAILED:
        // Too short to carry its flag: ignored, the link stays.
        if (wDataSize < 2) {
            ASSERT_ROOM(false);
            return true;
        }
        return OnSeatServerMessage(Command.wSubCmdID, pData, wDataSize);
    case ROOM_USER_INVITE:
        if (wDataSize != 8) {
            ASSERT_ROOM(false);
            return false;
        }
        return OnSeatServerMessage(Command.wSubCmdID, pData, wDataSize);
    case ROOM_USER_CHAT:
    case ROOM_USER_PRIVATE_CHAT:
        // These are lower limits, 20 bytes for open chat and 32 for private chat, unlike the
        // invitation above, which must be exactly 8 bytes.
        if (wDataSize < (Command.wSubCmdID == ROOM_USER_CHAT ? 20 : 32)) {
            ASSERT_ROOM(false);
            return false;
        }
        return m_RoomChat.OnChatMessage(Command.wSubCmdID, pData, wDataSize);
    default:
        return true;
    }
}

bool CRoomProtocol::OnUserCome(const void* pData, WORD wDataSize) {
    // The server type picks one of two layouts with the same fields at different offsets: the
    // table ID is at 24 in the normal one and at 20 in the match one. A new field needs its own
    // offset in each branch.
    bool bMatch = IsMatchServer();
    WORD wHeadSize = bMatch ? USER_COME_HEAD_MATCH : USER_COME_HEAD;
    // After this check the fixed reads below stay within the message, and the subtraction that
    // gives the length of the item area cannot wrap below zero.
    if (wDataSize < wHeadSize) {
        ASSERT_ROOM(false);
        return false;
    }
    const BYTE* pcbData = static_cast<const BYTE*>(pData);
    tagUserData& UserData = m_UserDataScratch;
    // The scratch record is a member, used again for each arrival. Without the clearing, a user
    // could inherit the texts of the one before, and fields the current layout lacks, such as
    // dwCharm in a match, would hold old values.
    memset(&UserData, 0, sizeof(UserData));
    UserData.cbFaceID = pcbData[0];
    UserData.cbCustomFaceVer = pcbData[1];
    UserData.dwUserID = ReadAt<DWORD>(pcbData, 4);
    UserData.dwGameID = ReadAt<DWORD>(pcbData, 8);
    if (!bMatch) {
        UserData.cbGender = pcbData[12];
        UserData.cbMemberOrder = pcbData[13];
        UserData.cbMasterOrder = pcbData[14];
        UserData.dwUserRight = ReadAt<DWORD>(pcbData, 16);
        UserData.dwMasterRight = ReadAt<DWORD>(pcbData, 20);
        UserData.wTableID = ReadAt<WORD>(pcbData, 24);
        UserData.wChairID = ReadAt<WORD>(pcbData, 26);
        UserData.cbUserStatus = pcbData[28];
        UserData.lGold = ReadAt<INT64>(pcbData, 32);
        UserData.lScore = ReadAt<INT64>(pcbData, 40);
        UserData.dwCharm = ReadAt<DWORD>(pcbData, 48);
        UserData.lLevelScore = ReadAt<INT64>(pcbData, 56);
        UserData.dwWinCount = ReadAt<DWORD>(pcbData, 64);
        UserData.dwLostCount = ReadAt<DWORD>(pcbData, 68);
        UserData.dwDrawCount = ReadAt<DWORD>(pcbData, 72);
        UserData.dwFleeCount = ReadAt<DWORD>(pcbData, 76);
        UserData.dwExperience = ReadAt<DWORD>(pcbData, 80);
    } else {
        UserData.cbGender = pcbData[2];
        UserData.cbMasterOrder = pcbData[12];
        UserData.cbMemberOrder = pcbData[13];
        UserData.dwMasterRight = ReadAt<DWORD>(pcbData, 16);
        UserData.wTableID = ReadAt<WORD>(pcbData, 20);
        UserData.wChairID = ReadAt<WORD>(pcbData, 22);
        UserData.cbUserStatus = pcbData[24];
        UserData.dwMatchValue1 = ReadAt<DWORD>(pcbData, 32);
        UserData.dwMatchValue2 = ReadAt<DWORD>(pcbData, 36);
        UserData.wMatchQueue = ReadAt<WORD>(pcbData, 40);
        UserData.lGold = ReadAt<INT64>(pcbData, 48);
        UserData.lScore = ReadAt<INT64>(pcbData, 56);
        UserData.dwExperience = ReadAt<DWORD>(pcbData, 64);
        UserData.lLevelScore = ReadAt<INT64>(pcbData, 72);
        UserData.dwMatchScore = ReadAt<DWORD>(pcbData, 80);
        UserData.cbSignedUp = pcbData[84];
    }

    // The text items fill whatever follows the fixed part: a 120-byte record in the normal layout
    // leaves 24 bytes for them.
    CDescribeReader Reader(pcbData + wHeadSize, (WORD)(wDataSize - wHeadSize));
    for (;;) {
        tagDescribeHead Head;
        const void* pItem = Reader.GetNextDescribe(&Head);
        // A describe code of 0 marks the end of the items and is the loop's way out, so it is
        // tested before the item is used.
        if (Head.cbDataDescribe == 0) break;
        if (Head.cbDataDescribe != DTP_USER_NICKNAME && Head.cbDataDescribe != DTP_USER_SIGNATURE &&
            Head.cbDataDescribe != DTP_USER_COMMUNITY)
            continue;
        // A text too long for its field is dropped and the field stays empty, while the items
        // after it are still read. CopyUserText has no limit of its own, so this test must come
        // before it.
        if (Head.wDataSize > USER_DESCRIBE_TEXT_MAX) {
            ASSERT_ROOM(false);
            continue;
        }
        if (Head.cbDataDescribe == DTP_USER_NICKNAME) CopyUserText(UserData.szNickName, pItem, Head.wDataSize);
        else if (Head.cbDataDescribe == DTP_USER_SIGNATURE) CopyUserText(UserData.szSignature, pItem, Head.wDataSize);
        else CopyUserText(UserData.szCommunity, pItem, Head.wDataSize);
    }
    // Copied after the loop, because the nickname may stand anywhere among the items. With no
    // nickname the display name is empty too.
    memcpy(UserData.szDisplayName, UserData.szNickName, sizeof(UserData.szDisplayName));

    // The null test comes first, so a true bIsMe also proves that m_pLogonUser can be written to
    // further down.
    bool bIsMe = m_pLogonUser != nullptr && UserData.dwUserID == m_pLogonUser->dwUserID;
    if (bMatch && bIsMe) {
        Host()->SetMatchState((UserData.dwMatchValue1 != 0 || UserData.dwMatchValue2 != 0) ? 4 : 0);
        Host()->UpdateTableView(0, true);
    }

    IUserItem* pIUserItem = m_ClientUserManager.SearchUserItem(UserData.dwUserID);
    // A user already in the room gets no second item; the orders and the user's list row are
    // refreshed instead.
    if (pIUserItem != nullptr) {
        RecomputeUserOrders(false);
        OnUserItemUpdate(pIUserItem);
    } else {
        pIUserItem = m_ClientUserManager.ActiveUserItem(UserData);
        Host()->SetMatchUserCount(m_ClientUserManager.GetOnlineCount(), m_ClientUserManager.GetPlayedUserCount());
    }
    ASSERT_ROOM(pIUserItem != nullptr);
    if (pIUserItem == nullptr) return true;
    tagUserData* pUserData = pIUserItem->GetUserData();

    // Runs for the own user's first record. bIsMe compares IDs because m_pMeUserItem is not set
    // yet; OnUserItemDelete clears that pointer, after which this block can run again.
    if (m_pMeUserItem == nullptr && bIsMe) {
        m_pMeUserItem = pIUserItem;
        m_pLogonUser->lGold = pUserData->lGold;
        m_pLogonUser->cbRoomRankByte = pUserData->cbMasterOrder;
        Host()->RepaintMainWindow();
        tagGameServerInfo* pServer = GetServerInfo();
        // An own user with a master order gets to see the users even where the server hides them.
        // The flag is cleared in the server's own record, so later readers of that record find it
        // cleared as well.
        if (pUserData->cbMasterOrder != 0 && pServer != nullptr) pServer->dwServerFlags &= ~SERVER_FLAG_HIDE_USERS;
    }

    // A chair is filled just for a status above USER_FREE that is not looking on, and with both
    // indexes inside the grid, since they come straight from the message.
    if (pUserData->cbUserStatus > USER_FREE && pUserData->cbUserStatus != USER_LOOKON &&
        pUserData->wTableID < m_wTableCount && pUserData->wChairID < m_wChairCount)
        Host()->SetTableUserInfo(pUserData->wTableID, pUserData->wChairID, pIUserItem);

    // The arrival line is written only once the room is in service, so users received before that
    // state make no line in the chat.
    if (!bMatch && m_RoomStatus == RS_SERVICE) {
        WCHAR szName[32];
        memcpy(szName, pUserData->szNickName, sizeof(szName));
        szName[31] = 0;
        WCHAR szMessage[64];
        _snwprintf(szMessage, 63, L"[ %s ] 进来了", szName);
        // _snwprintf writes no terminator when the text fills the limit. The longest line here,
        // with a 31-character name, has 39 characters and fits.
        szMessage[63] = 0;
        Host()->InsertGeneralString(szMessage, ROOM_NOTICE_COLOR);
    }
    Host()->RepaintTitle();

    if (bMatch) {
        Host()->SetMatchWaitCount(GetMatchWaitCount());
    } else {
        UpdateServerOnline();
        if (!Host()->IsStatusMessageVisible()) Host()->RefreshPlazaItems();
    }
    // Version 0 means that there is no custom face to load.
    if (pUserData->cbCustomFaceVer != 0) Host()->LoadCustomFace(pUserData->dwUserID, pUserData->cbCustomFaceVer);
    return true;
}

void CRoomProtocol::UpdateServerOnline() {
    // The pointers belong to the lobby's server list, and without either there is no entry to
    // update. The number comes from GetRoomUserCount, so a match shows its reduced count.
    if (m_pServerListData != nullptr && m_pListServer != nullptr)
        m_pServerListData->SetServerOnlineCount(m_pListServer, GetRoomUserCount());
}

void CRoomProtocol::SendPlayerStatus(DWORD dwUserID, BYTE cbStatus, DWORD dwMatchValue1, DWORD dwMatchValue2) {
    tagPlayerStatus Status;
    // The struct is sent as raw bytes, so padding and fields not set below go out as zeros.
    memset(&Status, 0, sizeof(Status));
    Status.dwUserID = dwUserID;
    Status.cbUserStatus = cbStatus;
    Status.dwMatchValue1 = dwMatchValue1;
    Status.dwMatchValue2 = dwMatchValue2;
    Host()->SendToGame(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_STATUS, &Status, sizeof(Status));
}

bool CRoomProtocol::OnUserStatus(const void* pData, WORD wDataSize) {
    const BYTE* pcbData = static_cast<const BYTE*>(pData);
    DWORD dwUserID = ReadAt<DWORD>(pcbData, 0);
    WORD wTableID = ReadAt<WORD>(pcbData, 4);
    WORD wChairID = ReadAt<WORD>(pcbData, 6);
    BYTE cbStatus = pcbData[8];

    IUserItem* pIUserItem = m_ClientUserManager.SearchUserItem(dwUserID);
    // A status for a user the room does not hold changes nothing, and true is returned just as for
    // a handled message.
    if (pIUserItem == nullptr) {
        ASSERT_ROOM(false);
        return true;
    }
    tagUserData* pUserData = pIUserItem->GetUserData();
    // The old place must be taken before UpdateUserItemStatus is called, as it is needed
    // afterwards to tell a move from a mere change of status and to free the chair.
    WORD wOldTableID = pUserData->wTableID;
    WORD wOldChairID = pUserData->wChairID;
    bool bIsMe = pIUserItem == m_pMeUserItem;
    bool bMatch = IsMatchServer();
    DWORD dwMatchType = GetMatchType();
    // In match types 1 and 4 the users are split into groups by their two match values, and the
    // game hears of its own group. In the other types it hears of all users.
    bool bGroupedMatch = dwMatchType == 1 || dwMatchType == 4;
    bool bMoved = wTableID != wOldTableID || wChairID != wOldChairID;

    // Only places of the grid: the server's table and chair are not trusted.
    bool bOnGrid = wTableID < m_wTableCount && wChairID < m_wChairCount;
    // INVALID_TABLE is the normal value of a user at no table, so just a real but off-grid place
    // is reported.
    if (wTableID != INVALID_TABLE && !bOnGrid) ASSERT_ROOM(false);
    if (wOldTableID != INVALID_TABLE && bMoved) {
        ASSERT_ROOM(wOldChairID != INVALID_CHAIR);
        // The old chair is emptied only while it still shows this user. If another user has been
        // put there meanwhile, that user stays.
        if (IsOnGrid(wOldTableID, wOldChairID) && Host()->GetTableUserInfo(wOldTableID, wOldChairID) == pIUserItem)
            Host()->SetTableUserInfo(wOldTableID, wOldChairID, nullptr);
    }

    if (cbStatus != USER_NONE) {
        tagUserStatus Status;
        Status.wTableID = wTableID;
        Status.wChairID = wChairID;
        Status.cbUserStatus = cbStatus;
        m_ClientUserManager.UpdateUserItemStatus(pIUserItem, &Status);
        // Read after the update, because the message may be about the own user, whose table has
        // then just changed.
        WORD wMyTableID = GetMyTableID();

        if (wTableID != INVALID_TABLE && bMoved) {
            if (cbStatus != USER_LOOKON && bOnGrid) Host()->SetTableUserInfo(wTableID, wChairID, pIUserItem);
            // Outside matches the game gets an enter for another user who comes to the own table:
            // with the own user at table 3, a move from 5 to 3 is sent and one from 5 to 4 is not.
            // Grouped matches add the own user and the own group, other matches everyone.
            bool bSendEnter = false;
            if (!bIsMe && wMyTableID != INVALID_TABLE && wTableID == wMyTableID) bSendEnter = true;
            if (bMatch && bGroupedMatch && (bIsMe || IsSameMatchGroup(pUserData))) bSendEnter = true;
            if (bMatch && !bGroupedMatch) bSendEnter = true;
            if (bSendEnter) Host()->SendPlayerEnter(pIUserItem);
        }
        // With the place unchanged no chair is set anew, so the table is redrawn to show the new
        // status.
        if (cbStatus != USER_LOOKON && !bMoved && bOnGrid) Host()->UpdateTableView(wTableID, false);

        bool bSendStatus = bIsMe;
        // The old table counts too, so that the game also learns of a user who has just left the
        // own table.
        if (wMyTableID != INVALID_TABLE && (wMyTableID == wTableID || wMyTableID == wOldTableID)) bSendStatus = true;
        if (bMatch && (IsSameMatchGroup(pUserData) || !bGroupedMatch)) bSendStatus = true;
        if (bSendStatus) SendPlayerStatus(dwUserID, cbStatus, pUserData->dwMatchValue1, pUserData->dwMatchValue2);

        // The own seat is processed first and the client is started last, and just for a move to a
        // table: a change of status in the same chair starts nothing.
        if (bIsMe) {
            OnOwnSeatStatus(wTableID, wChairID, cbStatus);
            Host()->OnOwnSeatChanged(wTableID, wChairID, cbStatus);
            if (wTableID != INVALID_TABLE && bMoved) Host()->StartGameClient();
        }
        return true;
    }

    WORD wMyTableID = GetMyTableID();
    // USER_NONE means that the user leaves. The game is told before DeleteUserItem, because the
    // item's data must not be read once the item is back in the pool. The INVALID_TABLE test keeps
    // two users at no table from counting as table mates.
    if ((wOldTableID != INVALID_TABLE && wOldTableID == wMyTableID) || bMatch)
        SendPlayerStatus(dwUserID, USER_NONE, pUserData->dwMatchValue1, pUserData->dwMatchValue2);
    m_ClientUserManager.DeleteUserItem(pIUserItem);
    // The counts are taken after the deletion, so that they no longer include the user who left.
    Host()->SetMatchUserCount(m_ClientUserManager.GetOnlineCount(), m_ClientUserManager.GetPlayedUserCount());
    if (bMatch && !IsManager()) Host()->SetMatchWaitCount(GetMatchWaitCount());
    Host()->RepaintTitle();
    UpdateServerOnline();
    return true;
}

bool CRoomProtocol::OnUserScore(WORD wSubCmdID, const void* pData, WORD wDataSize) {
    WORD wNeeded = 0;
    switch (wSubCmdID) {
    case ROOM_USER_SCORE: wNeeded = 40; break;
    case ROOM_USER_RANK_SCORE:
    case ROOM_USER_BANK_GOLD:
    case ROOM_USER_GOLD: wNeeded = 16; break;
    case ROOM_USER_VALUE_A:
    case ROOM_USER_VALUE_B: wNeeded = 8; break;
    default: wNeeded = 4; break;
    }
    // The length must match exactly, since a score record has no optional tail. A ROOM_USER_GOLD
    // message, for example, is 16 bytes: the user ID at 0 and the amount at 8.
    if (wDataSize != wNeeded) {
        ASSERT_ROOM(false);
        return false;
    }
    const BYTE* pcbData = static_cast<const BYTE*>(pData);
    IUserItem* pIUserItem = nullptr;
    // The medal message is 4 bytes long and carries the count alone, with no user ID, so it is
    // taken as the own user's.
    if (wSubCmdID == ROOM_USER_MEDAL) {
        pIUserItem = m_pMeUserItem;
    } else {
        pIUserItem = m_ClientUserManager.SearchUserItem(ReadAt<DWORD>(pcbData, 0));
    }
    if (pIUserItem == nullptr) {
        ASSERT_ROOM(false);
        return true;
    }
    bool bIsMe = pIUserItem == m_pMeUserItem;
    tagUserData* pUserData = pIUserItem->GetUserData();

    // The update takes the complete set of values, while most messages carry one. The set is
    // therefore filled from the user's present values first, and the switch below replaces what
    // the message brings. A field missing here would pass on what the previous message left in the
    // scratch record.
    tagUserScore& Score = m_UserScoreScratch;
    Score.lGold = pUserData->lGold;
    Score.lBankScore = pUserData->lBankScore;
    Score.lScore = pUserData->lScore;
    Score.lLevelScore = pUserData->lLevelScore;
    Score.dwCharm = pUserData->dwCharm;
    Score.dwCharmCoupon = pUserData->dwCharmCoupon;
    Score.dwMedal = pUserData->dwMedal;
    Score.dwWinCount = pUserData->dwWinCount;
    Score.dwLostCount = pUserData->dwLostCount;
    Score.dwDrawCount = pUserData->dwDrawCount;
    Score.dwFleeCount = pUserData->dwFleeCount;
    Score.dwExperience = pUserData->dwExperience;

    bool bGoldServer = m_wServerType == GAME_GENRE_GOLD;
    switch (wSubCmdID) {
    case ROOM_USER_SCORE:
        Score.lScore = ReadAt<INT64>(pcbData, 8);
        Score.dwWinCount = ReadAt<DWORD>(pcbData, 16);
        Score.dwLostCount = ReadAt<DWORD>(pcbData, 20);
        Score.dwDrawCount = ReadAt<DWORD>(pcbData, 24);
        Score.dwFleeCount = ReadAt<DWORD>(pcbData, 28);
        Score.dwExperience = ReadAt<DWORD>(pcbData, 32);
        // On a gold server the score is the gold itself, so both fields move together.
        if (bGoldServer) Score.lGold = Score.lScore;
        break;
    case ROOM_USER_RANK_SCORE: Score.lLevelScore = ReadAt<INT64>(pcbData, 8); break;
    case ROOM_USER_BANK_GOLD: Score.lBankScore = ReadAt<INT64>(pcbData, 8); break;
    case ROOM_USER_GOLD: Score.lGold = ReadAt<INT64>(pcbData, 8); break;
    case ROOM_USER_VALUE_A: Score.dwCharm = ReadAt<DWORD>(pcbData, 4); break;
    case ROOM_USER_VALUE_B: Score.dwCharmCoupon = ReadAt<DWORD>(pcbData, 4); break;
    case ROOM_USER_MEDAL: Score.dwMedal = ReadAt<DWORD>(pcbData, 0); break;
    }
    m_ClientUserManager.UpdateUserItemScore(pIUserItem, &Score);
    // The orders are built from lScore, which no other sub-command changes.
    if (wSubCmdID == ROOM_USER_SCORE) RecomputeUserOrders(false);

    if (m_pLogonUser != nullptr) {
        if (bIsMe && (wSubCmdID == ROOM_USER_GOLD || (wSubCmdID == ROOM_USER_SCORE && bGoldServer))) {
            m_pLogonUser->lGold = Score.lGold;
            Host()->RepaintMainWindow();
        }
        // Only the own user's bank value is the lobby's.
        if (bIsMe && wSubCmdID == ROOM_USER_BANK_GOLD) m_pLogonUser->lBankDeposit = Score.lBankScore;
        // No test of bIsMe is needed, because a medal message has already been tied to the own
        // user above.
        if (wSubCmdID == ROOM_USER_MEDAL) {
            m_pLogonUser->dwMedal = Score.dwMedal;
            Host()->RepaintMainWindow();
        }
    }

    WORD wMyTableID = GetMyTableID();
    // The game needs the scores of users at the own table. The INVALID_TABLE test keeps a standing
    // own user from matching other standing users. In a match, score and rank score go out
    // whatever the table.
    bool bSendScore = wMyTableID != INVALID_TABLE && wMyTableID == pUserData->wTableID;
    if (IsMatchServer() && (wSubCmdID == ROOM_USER_SCORE || wSubCmdID == ROOM_USER_RANK_SCORE)) bSendScore = true;
    if (bSendScore) Host()->SendUserScoreToGame(pIUserItem);
    return true;
}

// ---------------------------------------------------------------------------
// Rank orders.

namespace {

// Users before another in a match: a higher score, or the same score and a
// lower match score.
struct tagOrderKey {
    INT64 lScore;
    DWORD dwMatchScore;
};
bool ComesBefore(const tagOrderKey& a, const tagOrderKey& b) {
    // The order is strict, as std::sort and the binary search require: of two equal keys neither
    // comes before the other. So (100, 5) comes before (100, 9), and both come before (90, 1).
    return a.lScore > b.lScore || (a.lScore == b.lScore && a.dwMatchScore < b.dwMatchScore);
}
// Packs both match values into one map key: 1 and 2 give 0x0000000100000002. The cast must come
// before the shift, as a 32-bit value cannot be shifted by 32.
ULONGLONG GroupOf(const tagUserData* p) { return ((ULONGLONG)p->dwMatchValue1 << 32) | p->dwMatchValue2; }

}  // namespace

// The room's users by score (and by match group), so that a user's order is
// found with a binary search instead of a pass over the room.
struct CRoomProtocol::COrderIndex {
    std::vector<INT64> Scores;                                  // ascending
    // Without groups, all the match users share the list under key 0.
    std::map<ULONGLONG, std::vector<tagOrderKey>> Groups;      // by ComesBefore
    // The order given to a match user who takes no part, which puts that user at the end.
    DWORD dwOnlineCount = 0;
    bool bMatch = false, bGrouped = false;
};

// Takes a snapshot of the room: any later change of scores or users makes the index stale, so it
// is built on the stack for one use.
void CRoomProtocol::BuildOrderIndex(COrderIndex& Index) {
    Index.bMatch = IsMatchServer();
    DWORD dwMatchType = GetMatchType();
    Index.bGrouped = dwMatchType == 1 || dwMatchType == 4;
    Index.dwOnlineCount = m_ClientUserManager.GetOnlineCount();
    for (DWORD i = 0; i < Index.dwOnlineCount; i++) {
        IUserItem* pOther = m_ClientUserManager.EnumUserItem((WORD)i);
        if (pOther == nullptr) continue;
        const tagUserData* p = pOther->GetUserData();
        if (!Index.bMatch) {
            Index.Scores.push_back(p->lScore);
            continue;
        }
        bool bTakesPart = p->dwMatchValue1 != 0 || p->dwMatchValue2 != 0 || pOther->GetUserPlayCount() != 0;
        // Users who take no part and users with a master order are left out, so they push nobody
        // down.
        if (!bTakesPart || p->cbMasterOrder != 0) continue;
        Index.Groups[Index.bGrouped ? GroupOf(p) : 0].push_back(tagOrderKey{p->lScore, p->dwMatchScore});
    }
    std::sort(Index.Scores.begin(), Index.Scores.end());
    for (auto& Group : Index.Groups) std::sort(Group.second.begin(), Group.second.end(), ComesBefore);
}

WORD CRoomProtocol::OrderOf(const COrderIndex& Index, IUserItem* pIUserItem) {
    const tagUserData* pUser = pIUserItem->GetUserData();
    if (!Index.bMatch) {
        // Counts the users with a higher score. With scores 50, 80, 80 and 100, a user with 80 has
        // one above and gets order 2, as does the other 80, while the 50 gets order 4.
        size_t nAbove = Index.Scores.end() - std::upper_bound(Index.Scores.begin(), Index.Scores.end(), pUser->lScore);
        return (WORD)(1 + nAbove);
    }
    bool bUserHasValue = pUser->dwMatchValue1 != 0 || pUser->dwMatchValue2 != 0;
    if (!bUserHasValue && pIUserItem->GetUserPlayCount() == 0) return (WORD)Index.dwOnlineCount;
    auto Group = Index.Groups.find(Index.bGrouped ? GroupOf(pUser) : 0);
    // The list can be missing when BuildOrderIndex left out everyone in the group, for instance a
    // lone user with a master order.
    if (Group == Index.Groups.end()) return 1;
    tagOrderKey Key = {pUser->lScore, pUser->dwMatchScore};
    // lower_bound gives the number of keys strictly before this one. With (100, 5), (100, 9) and
    // (90, 1), the second user has one before and gets order 2; equal keys share an order.
    size_t nBefore = std::lower_bound(Group->second.begin(), Group->second.end(), Key, ComesBefore) -
                     Group->second.begin();
    return (WORD)(1 + nBefore);
}

WORD CRoomProtocol::GetUserOrder(IUserItem* pIUserItem) {
    if (m_pMeUserItem == nullptr || pIUserItem == nullptr) return 1;
    // Each call goes through the whole room to build its index. To order many users, build it once
    // and call OrderOf for each, as RecomputeUserOrders does.
    COrderIndex Index;
    BuildOrderIndex(Index);
    return OrderOf(Index, pIUserItem);
}

void CRoomProtocol::RecomputeUserOrders(bool bUpdateList) {
    DWORD dwMatchType = GetMatchType();
    bool bOpenMatch = dwMatchType == 2 || dwMatchType == 3;
    COrderIndex Index;
    // One index serves the whole pass, which is sound because the loop changes wRankOrder and not
    // the scores the index rests on. Without an own user there is no index, and the order used is
    // 1.
    if (m_pMeUserItem != nullptr) BuildOrderIndex(Index);
    DWORD dwCount = m_ClientUserManager.GetOnlineCount();
    for (DWORD i = 0; i < dwCount; i++) {
        IUserItem* pIUserItem = m_ClientUserManager.EnumUserItem((WORD)i);
        if (pIUserItem == nullptr) continue;
        tagUserData* pUserData = pIUserItem->GetUserData();
        // Except in match types 2 and 3, users outside the own user's match group keep the order
        // they have.
        if (!bOpenMatch && m_pMeUserItem != nullptr && !IsSameMatchGroup(pUserData)) continue;
        WORD wOrder = m_pMeUserItem != nullptr ? OrderOf(Index, pIUserItem) : 1;
        // An unchanged order is not sent again, so a new score costs messages just for the users
        // it moved.
        if (wOrder == pUserData->wRankOrder) continue;
        pUserData->wRankOrder = wOrder;
        if (bUpdateList && bOpenMatch) Host()->UpdateUserListItem(pIUserItem);
        Host()->SendUserOrder(pIUserItem, wOrder);
    }
}

WORD CRoomProtocol::GetMatchWaitCount() {
    if (!IsMatchServer() || m_pMeUserItem == nullptr) return 0;
    WORD wQueue = m_pMeUserItem->GetUserData()->wMatchQueue;
    // An own user with queue 0xFFFF is counted along with queue 0.
    WORD wWanted = wQueue == 0xFFFF ? 0 : wQueue;
    DWORD dwCount = 0;
    DWORD dwUsers = m_ClientUserManager.GetOnlineCount();
    for (DWORD i = 0; i < dwUsers; i++) {
        IUserItem* pIUserItem = m_ClientUserManager.EnumUserItem((WORD)i);
        if (pIUserItem != nullptr && pIUserItem->GetUserData()->wMatchQueue == wWanted) dwCount++;
    }
    tagGameServerInfo* pServer = GetServerInfo();
    DWORD dwPlayers = pServer != nullptr ? pServer->wMatchPlayers : 0;
    // The count is capped at the players the match takes: 12 waiting with 8 wanted gives 8.
    // Without server information the cap, and so the result, is 0.
    return (WORD)(dwCount < dwPlayers ? dwCount : dwPlayers);
}

WORD CRoomProtocol::GetRoomUserCount() {
    DWORD dwCount = m_ClientUserManager.GetOnlineCount();
    if (!IsMatchServer()) return (WORD)dwCount;
    // The bound is asked from the manager on each pass, not taken from dwCount, which falls inside
    // the loop and would end it too early.
    for (DWORD i = 0; i < m_ClientUserManager.GetOnlineCount(); i++) {
        IUserItem* pIUserItem = m_ClientUserManager.EnumUserItem((WORD)i);
        if (pIUserItem != nullptr && pIUserItem->GetUserData()->cbMasterOrder != 0) dwCount--;
    }
    // Stops here at zero, since the subtraction below would wrap an unsigned 0 round to a huge
    // count.
    if (dwCount == 0) return 0;
    BYTE cbState = Host()->GetMatchState();
    // Of 10 users, 2 of them with a master order, 8 are left; match states 3 and 4 give 8, any
    // other state gives 7.
    if (cbState != 3 && cbState != 4) dwCount--;
    return (WORD)dwCount;
}

// ---------------------------------------------------------------------------
// The user-manager sink.

void CRoomProtocol::OnUserItemActive(IUserItem* pIUserItem) {
    // A newcomer can shift the order of others, so the orders are renewed before the row goes into
    // the list.
    RecomputeUserOrders(false);
    Host()->InsertUserListItem(pIUserItem);
}

void CRoomProtocol::OnUserItemUpdate(IUserItem* pIUserItem) {
    Host()->UpdateUserListItem(pIUserItem);
    Host()->OnUserChanged(pIUserItem);
}

void CRoomProtocol::OnUserItemDelete(IUserItem* pIUserItem) {
    // The item goes back to the pool and may serve another user next: no
    // chair keeps it.
    const tagUserData* pUserData = pIUserItem->GetUserData();
    // The grid test must come first, as the stored place may be INVALID_TABLE or off the grid. The
    // chair is then cleared only if it shows this very item.
    if (IsOnGrid(pUserData->wTableID, pUserData->wChairID) &&
        Host()->GetTableUserInfo(pUserData->wTableID, pUserData->wChairID) == pIUserItem)
        Host()->SetTableUserInfo(pUserData->wTableID, pUserData->wChairID, nullptr);
    // Chat, host and list are told while the item's data can still be read.
    m_RoomChat.OnUserLeft(pIUserItem);
    Host()->OnUserLeft(pIUserItem);
    Host()->DeleteUserListItem(pIUserItem);
    // The item goes back to the pool: the own user is gone with it.
    if (pIUserItem == m_pMeUserItem) m_pMeUserItem = nullptr;
}
