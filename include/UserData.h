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
static_assert(offsetof(tagUserData, dwUserRight) == 208, "tagUserData layout");
static_assert(offsetof(tagUserData, wMatchQueue) == 382, "tagUserData layout");
static_assert(sizeof(tagUserData) == 480, "tagUserData is 480 bytes");
