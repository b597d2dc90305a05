// Commands and records of the TCP protocol between a lobby room and its
// game server. Little-endian, texts UTF-16.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <stddef.h>

#define ROOM_MAIN_LOGON 1
#define ROOM_MAIN_USER 2
#define ROOM_MAIN_CONFIG 3
#define ROOM_MAIN_STATUS 4
#define ROOM_MAIN_MANAGE 5
#define ROOM_MAIN_MATCH 6
#define ROOM_MAIN_TASK 7
#define ROOM_MAIN_SYSTEM 10
#define ROOM_MAIN_SERVER_INFO 11
#define ROOM_MAIN_SERVICE 12
#define ROOM_MAIN_GAME 100
#define ROOM_MAIN_FRAME 101
#define ROOM_MAIN_PRESENT 102
#define ROOM_MAIN_PROPERTY 103
#define ROOM_MAIN_SHOP 104

// ROOM_MAIN_LOGON
#define ROOM_LOGON_USERID 2
#define ROOM_LOGON_SUCCESS 100
#define ROOM_LOGON_ERROR 101
#define ROOM_LOGON_FINISH 102
#define ROOM_LOGON_VERSION 103

// ROOM_MAIN_USER
#define ROOM_USER_SIT 1
#define ROOM_USER_LOOKON 2
#define ROOM_USER_STANDUP 3
#define ROOM_USER_LEFT_GAME 4
#define ROOM_USER_BANK_NOTICE 5
#define ROOM_USER_COME 6
#define ROOM_USER_STATUS 7
#define ROOM_USER_SCORE 8
#define ROOM_USER_RANK_SCORE 9
#define ROOM_USER_BANK_GOLD 10
#define ROOM_USER_GOLD 11
#define ROOM_USER_VALUE_A 12
#define ROOM_USER_VALUE_B 13
#define ROOM_USER_MEDAL 14
#define ROOM_USER_SIT_FAILED 15
#define ROOM_USER_CHAT 16
#define ROOM_USER_PRIVATE_CHAT 17
#define ROOM_USER_RULE 18
#define ROOM_USER_INVITE 19
#define ROOM_USER_INVITE_REQ 20

// ROOM_MAIN_CONFIG
#define ROOM_CONFIG_SERVER 100
#define ROOM_CONFIG_COLUMN 103
#define ROOM_CONFIG_FINISH 104

// ROOM_MAIN_STATUS
#define ROOM_STATUS_ALL 100
#define ROOM_STATUS_TABLE 101

// ROOM_MAIN_MATCH: the match server's text message.
#define ROOM_MATCH_MESSAGE 10

// ROOM_MAIN_TASK
#define ROOM_TASK_REPORT 1
#define ROOM_TASK_ID_FIRST 201
#define ROOM_TASK_ID_LAST 250

// ROOM_MAIN_SYSTEM
#define ROOM_SYSTEM_MESSAGE 100
#define ROOM_SYSTEM_GAME_MESSAGE 101
#define ROOM_SYSTEM_URL_MESSAGE 102

// ROOM_MAIN_SERVER_INFO
#define ROOM_SERVER_ONLINE 100

// The frame message a system message reaches the game as.
#define ROOM_FRAME_SYSTEM_MESSAGE 108

// Property message that sets a user's byte.
#define ROOM_PROPERTY_USER_BYTE 104

// Largest body of a relayed game or frame message plus one.
#define ROOM_RELAY_BODY_LIMIT 2047

// Table status bits.
#define TABLE_STATUS_PLAYING 0x30
#define TABLE_STATUS_LOCKED 0x03

// Flags of a system message.
#define SMT_INFO 0x0001          // a system line in the chat
#define SMT_EJECT 0x0002         // a message box
#define SMT_CLOSE_ROOM 0x0010    // close the link and the room
#define SMT_CLOSE_LINK 0x0020    // close the link, keep the page
#define SMT_KEEP_GAME 0x0040     // leave the game program running

// The describe item type of the machine id.
#define DTP_ROOM_MACHINE_ID 34

#pragma pack(push, 1)

// ROOM_LOGON_USERID (96 bytes).
struct tagRoomLogonRequest {
    DWORD dwModuleVersion;
    DWORD dwClientVersion;
    DWORD dwUserID;
    WCHAR szClientKey[33];
    BYTE cbZero[2];
    WORD wMachineItemSize;    // 12
    BYTE cbMachineItemType;   // DTP_ROOM_MACHINE_ID
    BYTE cbMachineItemZero;
    BYTE cbMachineID[12];
};

// System messages 10/100 and 10/101: this head, then the text.
struct tagRoomSystemMessage {
    WORD wMessageType;        // SMT_ flags
    WORD wMessageLength;      // bytes of the text, terminator included
    WCHAR szContent[1024];
};

// One record of ROOM_SERVER_ONLINE.
struct tagRoomOnlineCount {
    WORD wKindID;
    WORD wReserved;
    DWORD dwOnLineCount;
};

// ROOM_CONFIG_SERVER (at least 16 bytes).
struct tagRoomServerConfig {
    WORD wReserved1;
    WORD wServerType;
    WORD wTableCount;
    WORD wChairCount;
    WORD wVideoValue1;
    WORD wReserved2;
    DWORD dwVideoValue2;
};

// ROOM_USER_SIT and ROOM_USER_LOOKON: 6 bytes, then the password with its
// terminator (cbPasswordSize bytes).
struct tagRoomSitRequest {
    WORD wTableID;
    WORD wChairID;
    BYTE cbPasswordSize;
    BYTE cbReserved;
    WCHAR szTablePass[33];
};
static_assert(sizeof(tagRoomSitRequest) == 72, "tagRoomSitRequest is 72 bytes");

// ROOM_USER_RULE: the player's table rules.
struct tagRoomUserRule {
    BYTE bPassword;
    BYTE bLimitWin;
    BYTE bLimitFlee;
    BYTE bLimitScore;
    BYTE bCheckSameIP;
    BYTE cbReserved1;
    WORD wWinRate;
    WORD wFleeRate;
    WORD wReserved2;
    INT32 lMaxScore;
    INT32 lLessScore;
    WCHAR szPassword[33];
    WORD wReserved3;
};
static_assert(sizeof(tagRoomUserRule) == 88, "tagRoomUserRule is 88 bytes");
static_assert(offsetof(tagRoomUserRule, lMaxScore) == 12, "tagRoomUserRule layout");
static_assert(offsetof(tagRoomUserRule, szPassword) == 20, "tagRoomUserRule layout");
#pragma pack(pop)

#define ROOM_SYSTEM_MESSAGE_HEAD 4
#define ROOM_COLUMN_SIZE 36
#define ROOM_COLUMN_MAX 32
#define ROOM_COLUMN_BLOCK (2 + ROOM_COLUMN_MAX * ROOM_COLUMN_SIZE)   // 1154

static_assert(offsetof(tagRoomLogonRequest, szClientKey) == 12, "tagRoomLogonRequest layout");
static_assert(offsetof(tagRoomLogonRequest, wMachineItemSize) == 80, "tagRoomLogonRequest layout");
static_assert(offsetof(tagRoomLogonRequest, cbMachineID) == 84, "tagRoomLogonRequest layout");
static_assert(sizeof(tagRoomLogonRequest) == 96, "tagRoomLogonRequest is 96 bytes");
static_assert(offsetof(tagRoomSystemMessage, szContent) == ROOM_SYSTEM_MESSAGE_HEAD, "tagRoomSystemMessage layout");
static_assert(sizeof(tagRoomOnlineCount) == 8, "tagRoomOnlineCount is 8 bytes");
static_assert(sizeof(tagRoomServerConfig) == 16, "tagRoomServerConfig is 16 bytes");
