// The user record shared by the lobby's rooms, the game-client framework and
// Courier (480 bytes, copied by value across the local channel).
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <stddef.h>

enum enUserStatus {
    USER_NONE = 0,
    USER_FREE = 1,
    USER_SEATED = 2,
    USER_READY = 3,
    USER_LOOKON = 4,
    USER_PLAYING = 5,
    USER_OFFLINE = 6,
};

struct tagUserData {
    BYTE cbFaceID;
    BYTE cbGender;           // 1 female, anything else male
    DWORD dwUserID;
    DWORD dwGameID;
    WCHAR szNickName[32];
    WCHAR szCommunity[32];
    WCHAR szSignature[32];
    BYTE cbMemberOrder;      // 0 ordinary player, 1 to 3 member
    BYTE cbMasterOrder;
    DWORD dwUserRight;
    DWORD dwMasterRight;
    INT64 lBankScore;
    INT64 lGold;
    INT64 lScore;
    INT64 lLevelScore;
    DWORD dwCharm;
    DWORD dwCharmCoupon;
    DWORD dwWinCount;
    DWORD dwLostCount;
    DWORD dwDrawCount;
    DWORD dwFleeCount;
    DWORD dwExperience;
    DWORD dwMedal;
    WORD wTableID;           // 0xFFFF: at no table
    WORD wChairID;
    BYTE cbUserStatus;       // enUserStatus
    BYTE cbCustomFaceVer;    // 0: built-in face
    BYTE cbPropertyInfo[80];
    DWORD dwMatchValue1;
    DWORD dwMatchValue2;
    DWORD dwMatchScore;
    WORD wRankOrder;
    WORD wMatchQueue;        // 0xFFFF: not in the line
    BYTE cbSignedUp;
    WCHAR szDisplayName[32];
    INT64 lHiddenScore;
    INT64 lHiddenLevelScore;
    DWORD dwHiddenCharm;
};
static_assert(offsetof(tagUserData, dwUserID) == 4, "tagUserData layout");
static_assert(offsetof(tagUserData, szNickName) == 12, "tagUserData layout");
static_assert(offsetof(tagUserData, szCommunity) == 76, "tagUserData layout");
static_assert(offsetof(tagUserData, szSignature) == 140, "tagUserData layout");
static_assert(offsetof(tagUserData, cbMemberOrder) == 204, "tagUserData layout");
static_assert(offsetof(tagUserData, dwUserRight) == 208, "tagUserData layout");
static_assert(offsetof(tagUserData, lBankScore) == 216, "tagUserData layout");
static_assert(offsetof(tagUserData, lGold) == 224, "tagUserData layout");
static_assert(offsetof(tagUserData, lScore) == 232, "tagUserData layout");
static_assert(offsetof(tagUserData, lLevelScore) == 240, "tagUserData layout");
static_assert(offsetof(tagUserData, dwCharm) == 248, "tagUserData layout");
static_assert(offsetof(tagUserData, dwCharmCoupon) == 252, "tagUserData layout");
static_assert(offsetof(tagUserData, dwWinCount) == 256, "tagUserData layout");
static_assert(offsetof(tagUserData, dwExperience) == 272, "tagUserData layout");
static_assert(offsetof(tagUserData, dwMedal) == 276, "tagUserData layout");
static_assert(offsetof(tagUserData, wTableID) == 280, "tagUserData layout");
static_assert(offsetof(tagUserData, cbUserStatus) == 284, "tagUserData layout");
static_assert(offsetof(tagUserData, cbPropertyInfo) == 286, "tagUserData layout");
static_assert(offsetof(tagUserData, dwMatchValue1) == 368, "tagUserData layout");
static_assert(offsetof(tagUserData, dwMatchValue2) == 372, "tagUserData layout");
static_assert(offsetof(tagUserData, dwMatchScore) == 376, "tagUserData layout");
static_assert(offsetof(tagUserData, wRankOrder) == 380, "tagUserData layout");
static_assert(offsetof(tagUserData, wMatchQueue) == 382, "tagUserData layout");
static_assert(offsetof(tagUserData, cbSignedUp) == 384, "tagUserData layout");
static_assert(offsetof(tagUserData, szDisplayName) == 386, "tagUserData layout");
static_assert(offsetof(tagUserData, lHiddenScore) == 456, "tagUserData layout");
static_assert(offsetof(tagUserData, dwHiddenCharm) == 472, "tagUserData layout");
static_assert(sizeof(tagUserData) == 480, "tagUserData is 480 bytes");

// A user's scores as one block: what a score change replaces in the record
// and what the game gets in a score message. dwMedal is carried to the game
// but never copied into a record by a score change.
struct tagUserScore {
    INT64 lGold;
    INT64 lBankScore;
    INT64 lScore;
    INT64 lLevelScore;
    DWORD dwCharm;
    DWORD dwCharmCoupon;
    DWORD dwMedal;
    DWORD dwWinCount;
    DWORD dwLostCount;
    DWORD dwDrawCount;
    DWORD dwFleeCount;
    DWORD dwExperience;
};
static_assert(offsetof(tagUserScore, dwCharm) == 32, "tagUserScore layout");
static_assert(offsetof(tagUserScore, dwWinCount) == 44, "tagUserScore layout");
static_assert(sizeof(tagUserScore) == 64, "tagUserScore is 64 bytes");

// A user's place and status as one block.
struct tagUserStatus {
    WORD wTableID;
    WORD wChairID;
    BYTE cbUserStatus;
};

#define INVALID_TABLE 0xFFFF
#define INVALID_CHAIR 0xFFFF
