// The mahjong game's messages (sub commands of the room's game main) and its
// two scenes, and the decoders that check each server body before a handler
// sees it.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <stddef.h>
#include "games/tileclient/GameLogic.h"

#define GAME_PLAYER 4
#ifndef INVALID_CHAIR
#define INVALID_CHAIR 0xFFFF  // as the framework's user records
#endif

// Game status.
#define GS_FREE 0
#define GS_PLAYING 101

// Server to client.
#define SUB_S_GAME_START 100
#define SUB_S_OUT_CARD 101
#define SUB_S_SEND_CARD 102
#define SUB_S_LISTEN_CARD 103
#define SUB_S_OPERATE_NOTIFY 104
#define SUB_S_OPERATE_RESULT 105
#define SUB_S_GAME_END 106
#define SUB_S_PHRASE 130
#define SUB_S_REPLACE_CARD 140

// Client to server.
#define SUB_C_OUT_CARD 1
#define SUB_C_LISTEN_CARD 2
#define SUB_C_OPERATE_CARD 3
#define SUB_C_REPLACE_CARD 4
#define SUB_C_PHRASE 5

// Discards and tiles a wall holds.
#define MAX_DISCARD 60
#define WALL_TILES 36

#pragma pack(push, 1)

struct tagGameStart {
    BYTE cbWildTile;
    BYTE cbPad1[3];
    DWORD dwDice;  // low byte first die, next byte second die
    WORD wBankerUser;
    WORD wCurrentUser;
    BYTE cbUserAction;
    BYTE cbPad2;
    WORD wDrawWallUser;
    WORD wReplaceWallUser;
    BYTE cbTakenCount[GAME_PLAYER][2];  // from the end, from the start
    BYTE cbCardData[MAX_COUNT];
    BYTE cbUnused[42];
    WORD wFlowerUser;
    BYTE cbRoundWind;
    BYTE cbPad3[3];
};

struct tagOutCard {
    WORD wOutCardUser;
    BYTE cbOutCardData;
    BYTE cbPad;
};

struct tagSendCard {
    BYTE cbCardData;
    BYTE cbActionMask;
    WORD wCurrentUser;
    WORD wFlowerUser;
    WORD wSendCardUser;
    BYTE cbReplace;
    BYTE cbPad;
};

struct tagListenCard {
    WORD wListenUser;
};

struct tagOperateNotify {
    WORD wUnused;
    BYTE cbActionMask;
    BYTE cbActionCard;
};

struct tagOperateResult {
    WORD wOperateUser;
    WORD wProvideUser;
    BYTE cbOperateCode;
    BYTE cbOperateCard;
    BYTE cbPad[2];
};

struct tagGameEnd {
    DWORD dwUnused1;
    WORD wProvideUser;  // INVALID_CHAIR: a drawn game
    BYTE cbProvideCard;
    BYTE cbPad1;
    DWORD dwWinKind[GAME_PLAYER];
    DWORD dwFanMask[3];
    BYTE cbFlowerFan;
    BYTE cbTotalFan;
    BYTE cbPad2[2];
    LONGLONG llGameScore[GAME_PLAYER];
    BYTE cbCardCount[GAME_PLAYER];
    BYTE cbCardData[GAME_PLAYER][MAX_COUNT];
    BYTE cbUnused2[4];
};

struct tagPhraseNotify {
    WORD wChairID;
    BYTE cbPad[2];
    DWORD dwPhraseIndex;
};

struct tagReplaceCard {
    WORD wReplaceUser;
    BYTE cbReplaceCard;
    BYTE cbPad;
};

struct tagOutCardRequest {
    BYTE cbCardData;
};

struct tagListenRequest {
    BYTE cbAutoWin;  // 0 none, 1 on any winning tile, 2 on own draw only
};

struct tagOperateRequest {
    BYTE cbOperateCode;
    BYTE cbOperateCard[3];
};

struct tagReplaceRequest {
    BYTE cbCardData;
};

struct tagPhraseRequest {
    DWORD dwPhraseIndex;
};

struct tagSceneFree {
    DWORD dwCellScore;
    DWORD dwUnused1;
    WORD wBankerUser;
    BYTE cbUnused2[6];
};

struct tagScenePlay {
    BYTE cbWildTile;
    BYTE cbRoundWind;
    WORD wFlowerUser;
    BYTE cbUnused1[12];
    DWORD dwCellScore;
    BYTE cbUnused2[8];
    WORD wBankerUser;
    WORD wCurrentUser;  // INVALID_CHAIR while the chairs decide on a discard
    BYTE cbActionCard;
    BYTE cbActionMask;
    BYTE cbListenFlag[GAME_PLAYER];
    BYTE cbLeftCount;
    BYTE cbPad1;
    WORD wOutCardUser;
    BYTE cbOutCardData;
    BYTE cbDiscardCount[GAME_PLAYER];
    BYTE cbDiscardCard[GAME_PLAYER][MAX_DISCARD];
    BYTE cbCardCount;
    BYTE cbCardData[MAX_COUNT];
    BYTE cbSendCardData;
    BYTE cbMeldCount[GAME_PLAYER];
    BYTE cbPad2;
    tagMeld Melds[GAME_PLAYER][4];
    WORD wDrawWallUser;
    WORD wReplaceWallUser;
    BYTE cbTakenCount[GAME_PLAYER][2];
};

#pragma pack(pop)

static_assert(sizeof(tagGameStart) == 88 && offsetof(tagGameStart, dwDice) == 4 &&
                  offsetof(tagGameStart, wDrawWallUser) == 14 && offsetof(tagGameStart, cbTakenCount) == 18 &&
                  offsetof(tagGameStart, cbCardData) == 26 && offsetof(tagGameStart, wFlowerUser) == 82 &&
                  offsetof(tagGameStart, cbRoundWind) == 84,
              "game start layout");
static_assert(sizeof(tagOutCard) == 4 && offsetof(tagOutCard, cbOutCardData) == 2, "out card layout");
static_assert(sizeof(tagSendCard) == 10 && offsetof(tagSendCard, wCurrentUser) == 2 &&
                  offsetof(tagSendCard, wSendCardUser) == 6 && offsetof(tagSendCard, cbReplace) == 8,
              "send card layout");
static_assert(sizeof(tagListenCard) == 2, "listen card layout");
static_assert(sizeof(tagOperateNotify) == 4 && offsetof(tagOperateNotify, cbActionCard) == 3, "notify layout");
static_assert(sizeof(tagOperateResult) == 8 && offsetof(tagOperateResult, cbOperateCode) == 4 &&
                  offsetof(tagOperateResult, cbOperateCard) == 5,
              "operate result layout");
static_assert(sizeof(tagGameEnd) == 136 && offsetof(tagGameEnd, wProvideUser) == 4 &&
                  offsetof(tagGameEnd, dwWinKind) == 8 && offsetof(tagGameEnd, dwFanMask) == 24 &&
                  offsetof(tagGameEnd, cbFlowerFan) == 36 && offsetof(tagGameEnd, llGameScore) == 40 &&
                  offsetof(tagGameEnd, cbCardCount) == 72 && offsetof(tagGameEnd, cbCardData) == 76 &&
                  offsetof(tagGameEnd, cbUnused2) == 132,
              "game end layout");
static_assert(sizeof(tagPhraseNotify) == 8 && offsetof(tagPhraseNotify, dwPhraseIndex) == 4, "phrase layout");
static_assert(sizeof(tagReplaceCard) == 4 && offsetof(tagReplaceCard, cbReplaceCard) == 2, "replace layout");
static_assert(sizeof(tagOutCardRequest) == 1 && sizeof(tagListenRequest) == 1 && sizeof(tagOperateRequest) == 4 &&
                  sizeof(tagReplaceRequest) == 1 && sizeof(tagPhraseRequest) == 4,
              "client request layouts");
static_assert(sizeof(tagSceneFree) == 16 && offsetof(tagSceneFree, wBankerUser) == 8, "free scene layout");
static_assert(sizeof(tagScenePlay) == 480 && offsetof(tagScenePlay, dwCellScore) == 16 &&
                  offsetof(tagScenePlay, wBankerUser) == 28 && offsetof(tagScenePlay, cbActionCard) == 32 &&
                  offsetof(tagScenePlay, cbListenFlag) == 34 && offsetof(tagScenePlay, cbLeftCount) == 38 &&
                  offsetof(tagScenePlay, wOutCardUser) == 40 && offsetof(tagScenePlay, cbOutCardData) == 42 &&
                  offsetof(tagScenePlay, cbDiscardCount) == 43 && offsetof(tagScenePlay, cbDiscardCard) == 47 &&
                  offsetof(tagScenePlay, cbCardCount) == 287 && offsetof(tagScenePlay, cbCardData) == 288 &&
                  offsetof(tagScenePlay, cbSendCardData) == 302 && offsetof(tagScenePlay, cbMeldCount) == 303 &&
                  offsetof(tagScenePlay, Melds) == 308 && offsetof(tagScenePlay, wDrawWallUser) == 468 &&
                  offsetof(tagScenePlay, cbTakenCount) == 472,
              "playing scene layout");

// One decoder per server message and scene: the exact size (a wrong one is
// logged, except for the flower replacement), then the ranges: chairs 0-3
// (INVALID_CHAIR where a message may name none), tiles valid (0 where a tile
// may be unknown), counts within their arrays, declared melds through
// CGameLogic::IsMeldValid. A refused body is logged and leaves the record.
bool DecodeGameStart(const void* pData, WORD wDataSize, tagGameStart& Body);
bool DecodeOutCard(const void* pData, WORD wDataSize, tagOutCard& Body);
bool DecodeSendCard(const void* pData, WORD wDataSize, tagSendCard& Body);
bool DecodeListenCard(const void* pData, WORD wDataSize, tagListenCard& Body);
bool DecodeOperateNotify(const void* pData, WORD wDataSize, tagOperateNotify& Body);
bool DecodeOperateResult(const void* pData, WORD wDataSize, tagOperateResult& Body);
bool DecodeGameEnd(const void* pData, WORD wDataSize, tagGameEnd& Body);
bool DecodePhrase(const void* pData, WORD wDataSize, tagPhraseNotify& Body);
bool DecodeReplaceCard(const void* pData, WORD wDataSize, tagReplaceCard& Body);
// The playing scene's wildcard of 0 is logged and the scene still taken.
bool DecodeSceneFree(const void* pData, WORD wDataSize, tagSceneFree& Body);
bool DecodeScenePlay(const void* pData, WORD wDataSize, tagScenePlay& Body);

// Any server message by its sub command, into the matching member; an
// unknown sub command is accepted and decodes nothing.
struct tagTileMessage {
    WORD wSubCmdID;
    union {
        tagGameStart GameStart;
        tagOutCard OutCard;
        tagSendCard SendCard;
        tagListenCard ListenCard;
        tagOperateNotify OperateNotify;
        tagOperateResult OperateResult;
        tagGameEnd GameEnd;
        tagPhraseNotify Phrase;
        tagReplaceCard ReplaceCard;
    };
};
bool DecodeGameMessage(WORD wSubCmdID, const void* pData, WORD wDataSize, tagTileMessage& Message);

// A scene by the game status: 0 the free scene, 101 the playing scene; any
// other status is refused.
struct tagTileScene {
    BYTE cbGameStatus;
    union {
        tagSceneFree Free;
        tagScenePlay Play;
    };
};
bool DecodeGameScene(BYTE cbGameStatus, const void* pData, WORD wDataSize, tagTileScene& Scene);

// The body of SUB_C_OPERATE_CARD for a code and the operated tile: a chow
// carries the tile first, then the other two lowest first; pung and kong
// their first three tiles; pass and win zeros after the code.
tagOperateRequest MakeOperateRequest(BYTE cbOperateCode, BYTE cbOperateCard);
