// Records of the server list the logon server sends (main command 2): game
// types, kinds, servers and the caption line, copied byte for byte.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <stddef.h>

#define LOGON_MAIN_LIST 2
#define LIST_SUB_BEGIN 101
#define LIST_SUB_TYPE 102
#define LIST_SUB_KIND 103
#define LIST_SUB_SERVER 104
#define LIST_SUB_FINISH 105

// Kinds from this id on are web games: their process field is an address.
#define WEB_KIND_ID_FIRST 3000

// Server types and flags the lobby reads.
#define GAME_GENRE_GOLD 2
#define GAME_GENRE_MATCH 4
#define SERVER_FLAG_VIDEO 0x10
#define SERVER_FLAG_MATCH_HIGHLIGHT 0x1000
#define SERVER_FLAG_MATCH_PROFILE 0x2000
#define SERVER_FLAG_MATCH_RANK_PAGE 0x10000
#define SERVER_FLAG_SIGNUP_COUNT 0x20000
#define SERVER_FLAG_ONLINE_BOOST 0x80000

#pragma pack(push, 1)

struct tagGameTypeInfo {
    WORD wReserved;
    WORD wTypeID;
    BYTE cbReserved[64];
};

struct tagGameKindInfo {
    WORD wReserved;
    WORD wTypeID;
    WORD wKindID;
    WORD wParentKindID;       // 0: own entry in the kind column
    DWORD dwClientVersion;    // bytes: fourth, third, minor, major part
    DWORD dwOnLineCount;
    WCHAR szKindName[32];
    WCHAR szProcessName[32];  // program file name; a web address from 3000 on
};

struct tagGameServerInfo {
    WORD wMatchPlayers;
    WORD wReserved1;
    DWORD dwMatchType;
    INT32 lSignUpFee;         // 0 or less: free sign-up
    DWORD dwThirdColumn;
    WORD wSortID;             // larger first
    WORD wKindID;
    WORD wServerID;
    WORD wServerPort;
    WORD wServerType;         // GAME_GENRE_MATCH: match server
    WCHAR szServerAddr[32];
    WORD wFullCount;
    WORD wOnLineCount;
    WORD wReserved2;
    DWORD dwServerFlags;
    WCHAR szServerName[16];
    WCHAR szMatchText[16];
};

struct tagListTitleInfo {
    BYTE cbReserved[8];
    WCHAR szTitle[64];
};

#pragma pack(pop)

enum enListItemType {
    ItemGenre_Type = 0,
    ItemGenre_Kind = 1,
    ItemGenre_Server = 4,
    ItemGenre_Title = 5,
};

static_assert(sizeof(tagGameTypeInfo) == 68, "tagGameTypeInfo is 68 bytes");
static_assert(offsetof(tagGameKindInfo, dwClientVersion) == 8, "tagGameKindInfo layout");
static_assert(offsetof(tagGameKindInfo, dwOnLineCount) == 12, "tagGameKindInfo layout");
static_assert(offsetof(tagGameKindInfo, szKindName) == 16, "tagGameKindInfo layout");
static_assert(offsetof(tagGameKindInfo, szProcessName) == 80, "tagGameKindInfo layout");
static_assert(sizeof(tagGameKindInfo) == 144, "tagGameKindInfo is 144 bytes");
static_assert(offsetof(tagGameServerInfo, lSignUpFee) == 8, "tagGameServerInfo layout");
static_assert(offsetof(tagGameServerInfo, wSortID) == 16, "tagGameServerInfo layout");
static_assert(offsetof(tagGameServerInfo, wKindID) == 18, "tagGameServerInfo layout");
static_assert(offsetof(tagGameServerInfo, wServerType) == 24, "tagGameServerInfo layout");
static_assert(offsetof(tagGameServerInfo, szServerAddr) == 26, "tagGameServerInfo layout");
static_assert(offsetof(tagGameServerInfo, wFullCount) == 90, "tagGameServerInfo layout");
static_assert(offsetof(tagGameServerInfo, wOnLineCount) == 92, "tagGameServerInfo layout");
static_assert(offsetof(tagGameServerInfo, dwServerFlags) == 96, "tagGameServerInfo layout");
static_assert(offsetof(tagGameServerInfo, szServerName) == 100, "tagGameServerInfo layout");
static_assert(offsetof(tagGameServerInfo, szMatchText) == 132, "tagGameServerInfo layout");
static_assert(sizeof(tagGameServerInfo) == 164, "tagGameServerInfo is 164 bytes");
static_assert(offsetof(tagListTitleInfo, szTitle) == 8, "tagListTitleInfo layout");
static_assert(sizeof(tagListTitleInfo) == 136, "tagListTitleInfo is 136 bytes");
