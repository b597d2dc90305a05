// Messages of the local channel between a lobby room and its game process,
// besides the channel's own and the relay (IPCHead.h): the set-up, the
// players of the table, the process and the match line.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <stddef.h>

#include "IPCHead.h"
#include "UserData.h"

// Table set-up.
#define IPC_MAIN_SETUP 2
#define IPC_SUB_TABLE_CONFIG 1

// Players of the table.
#define IPC_MAIN_PLAYER 3
#define IPC_SUB_PLAYER_ENTER 1
#define IPC_SUB_PLAYER_STATUS 2
#define IPC_SUB_PLAYER_SCORE 3
#define IPC_SUB_TABLE_STARTED 4
#define IPC_SUB_TABLE_ENDED 5
#define IPC_SUB_PLAYER_ORDER 6

// The game process.
#define IPC_MAIN_PROCESS 4
#define IPC_SUB_SETUP_DONE 1
#define IPC_SUB_QUIT_GAME 2
#define IPC_SUB_TAKE_SEAT 10

// The match line.
#define IPC_MAIN_MATCH 5
#define IPC_SUB_MATCH_QUEUE 1

// Describe items of a player record.
#define DTP_USER_NICKNAME 3
#define DTP_USER_SIGNATURE 4
#define DTP_USER_COMMUNITY 28
#define USER_DESCRIBE_TEXT_MAX 64   // bytes of a text item, terminator included

// The server option bit that hides the other players' names, faces and scores.
#define SERVER_FLAG_HIDE_USERS 0x400

#pragma pack(push, 1)

// IPC_SUB_TABLE_CONFIG (at least 348 bytes; the rest is ignored).
struct tagTableConfig {
    DWORD dwUserID;
    WORD wTableID;
    WORD wChairID;
    WORD wKindID;
    WORD wServerID;
    WORD wGameGenre;          // 2 gold room, 4 match room
    WORD wChairCount;
    WCHAR szKindName[32];
    WCHAR szServerName[16];
    WORD wVideoValue1;
    BYTE cbPad1[2];
    DWORD dwVideoValue2;
    DWORD dwLobbyVersion;
    DWORD dwUserStationID;
    DWORD dwLobbyStationID;
    WCHAR szClientKey[33];
    BYTE cbPad2[2];
    DWORD dwServerFlags;      // SERVER_FLAG_HIDE_USERS
    BYTE cbOptionBlock[128];  // byte 1 non-zero: hide user information
    BYTE cbOptionByte;
    BYTE cbPad3;
    WORD wMatchPlayers;
    DWORD dwMatchType;
    WORD wMatchGames;
    BYTE cbPad4[2];
    DWORD dwMatchMinGold;
};

// IPC_SUB_PLAYER_ENTER: this head, then describe items (nick name,
// signature, community text).
struct tagPlayerEnterHead {
    BYTE cbFaceID;
    BYTE cbCustomFaceVer;
    BYTE cbPad1[2];
    DWORD dwUserID;
    BYTE cbPad2[4];
    BYTE cbGender;
    BYTE cbMemberOrder;
    BYTE cbMasterOrder;
    BYTE cbPad3;
    DWORD dwUserRight;
    DWORD dwMasterRight;
    DWORD dwMatchValue1;
    DWORD dwMatchValue2;
    BYTE cbOwnTable;          // 1: the user's table is the own user's
    BYTE cbPad4;
    WORD wUserCount;          // users counted for the rank display
    WORD wRankOrder;
    WORD wTableID;
    WORD wChairID;
    BYTE cbUserStatus;
    BYTE cbPad5[5];
    INT64 lGold;
    INT64 lScore;
    DWORD dwCharm;
    BYTE cbPad6[4];
    INT64 lLevelScore;
    DWORD dwWinCount;
    DWORD dwLostCount;
    DWORD dwDrawCount;
    DWORD dwFleeCount;
    DWORD dwExperience;
    BYTE cbPad7[4];
    DWORD dwMedal;            // the own user's only
    BYTE cbPad8[4];
};

// IPC_SUB_PLAYER_STATUS (at least 16 bytes).
struct tagPlayerStatus {
    DWORD dwUserID;
    BYTE cbUserStatus;
    BYTE cbPad[3];
    DWORD dwMatchValue1;
    DWORD dwMatchValue2;
};

// IPC_SUB_PLAYER_SCORE (at least 72 bytes).
struct tagPlayerScore {
    DWORD dwUserID;
    BYTE cbPad[4];
    tagUserScore UserScore;
};

// IPC_SUB_PLAYER_ORDER (exactly 8 bytes).
struct tagPlayerOrder {
    DWORD dwUserID;
    WORD wUserCount;
    WORD wRankOrder;
};

// IPC_SUB_MATCH_QUEUE (exactly 12 bytes).
struct tagMatchQueue {
    DWORD dwQueueCount;
    DWORD dwUserID;
    WORD wQueuePos;           // 0xFFFF: not queued
    BYTE cbPad[2];
};

// IPC_SUB_TAKE_SEAT: 0xFFFF in either field is ignored.
struct tagTakeSeat {
    WORD wTableID;
    WORD wChairID;
};

#pragma pack(pop)

static_assert(offsetof(tagTableConfig, szKindName) == 16, "tagTableConfig layout");
static_assert(offsetof(tagTableConfig, szServerName) == 80, "tagTableConfig layout");
static_assert(offsetof(tagTableConfig, wVideoValue1) == 112, "tagTableConfig layout");
static_assert(offsetof(tagTableConfig, dwVideoValue2) == 116, "tagTableConfig layout");
static_assert(offsetof(tagTableConfig, dwLobbyVersion) == 120, "tagTableConfig layout");
static_assert(offsetof(tagTableConfig, szClientKey) == 132, "tagTableConfig layout");
static_assert(offsetof(tagTableConfig, dwServerFlags) == 200, "tagTableConfig layout");
static_assert(offsetof(tagTableConfig, cbOptionBlock) == 204, "tagTableConfig layout");
static_assert(offsetof(tagTableConfig, cbOptionByte) == 332, "tagTableConfig layout");
static_assert(offsetof(tagTableConfig, wMatchPlayers) == 334, "tagTableConfig layout");
static_assert(offsetof(tagTableConfig, dwMatchType) == 336, "tagTableConfig layout");
static_assert(offsetof(tagTableConfig, wMatchGames) == 340, "tagTableConfig layout");
static_assert(offsetof(tagTableConfig, dwMatchMinGold) == 344, "tagTableConfig layout");
static_assert(sizeof(tagTableConfig) == 348, "tagTableConfig is 348 bytes");

static_assert(offsetof(tagPlayerEnterHead, dwUserID) == 4, "tagPlayerEnterHead layout");
static_assert(offsetof(tagPlayerEnterHead, cbGender) == 12, "tagPlayerEnterHead layout");
static_assert(offsetof(tagPlayerEnterHead, dwUserRight) == 16, "tagPlayerEnterHead layout");
static_assert(offsetof(tagPlayerEnterHead, dwMatchValue1) == 24, "tagPlayerEnterHead layout");
static_assert(offsetof(tagPlayerEnterHead, cbOwnTable) == 32, "tagPlayerEnterHead layout");
static_assert(offsetof(tagPlayerEnterHead, wUserCount) == 34, "tagPlayerEnterHead layout");
static_assert(offsetof(tagPlayerEnterHead, wRankOrder) == 36, "tagPlayerEnterHead layout");
static_assert(offsetof(tagPlayerEnterHead, wTableID) == 38, "tagPlayerEnterHead layout");
static_assert(offsetof(tagPlayerEnterHead, cbUserStatus) == 42, "tagPlayerEnterHead layout");
static_assert(offsetof(tagPlayerEnterHead, lGold) == 48, "tagPlayerEnterHead layout");
static_assert(offsetof(tagPlayerEnterHead, dwCharm) == 64, "tagPlayerEnterHead layout");
static_assert(offsetof(tagPlayerEnterHead, lLevelScore) == 72, "tagPlayerEnterHead layout");
static_assert(offsetof(tagPlayerEnterHead, dwWinCount) == 80, "tagPlayerEnterHead layout");
static_assert(offsetof(tagPlayerEnterHead, dwExperience) == 96, "tagPlayerEnterHead layout");
static_assert(offsetof(tagPlayerEnterHead, dwMedal) == 104, "tagPlayerEnterHead layout");
static_assert(sizeof(tagPlayerEnterHead) == 112, "tagPlayerEnterHead is 112 bytes");

static_assert(sizeof(tagPlayerStatus) == 16, "tagPlayerStatus is 16 bytes");
static_assert(offsetof(tagPlayerScore, UserScore) == 8, "tagPlayerScore layout");
static_assert(sizeof(tagPlayerScore) == 72, "tagPlayerScore is 72 bytes");
static_assert(sizeof(tagPlayerOrder) == 8, "tagPlayerOrder is 8 bytes");
static_assert(sizeof(tagMatchQueue) == 12, "tagMatchQueue is 12 bytes");
static_assert(sizeof(tagTakeSeat) == 4, "tagTakeSeat is 4 bytes");
