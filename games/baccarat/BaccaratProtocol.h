// The baccarat game's messages (sub commands of the room's game main), its
// two scenes and the decoders that check each server body before a handler
// sees it.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <stddef.h>
#include "games/baccarat/GameLogic.h"

#define GAME_PLAYER 100
#ifndef INVALID_CHAIR
#define INVALID_CHAIR 0xFFFF  // as the framework's user records
#endif

// Game status and the clock of each.
#define GS_FREE 0
#define GS_BETTING 100
#define GS_GAME_END 101
#define IDI_FREE 99
#define IDI_PLACE_JETTON 100
#define IDI_DISPATCH_CARD 301

// Server to client.
#define SUB_S_GAME_FREE 99
#define SUB_S_GAME_START 100
#define SUB_S_PLACE_JETTON 101
#define SUB_S_GAME_END 102
#define SUB_S_APPLY_BANKER 103
#define SUB_S_CHANGE_BANKER 104
#define SUB_S_SEND_RECORD 106
#define SUB_S_PLACE_JETTON_FAIL 107
#define SUB_S_CANCEL_BANKER 108

// Client to server.
#define SUB_C_PLACE_JETTON 1
#define SUB_C_APPLY_BANKER 2
#define SUB_C_CANCEL_BANKER 3

// Per-area arrays of the records hold the areas in this order.
#define INDEX_PING_JIA 0
#define INDEX_ZHUANG_JIA 1
#define INDEX_XIAN_JIA 2
#define INDEX_TONG_DIAN_PING 3
#define INDEX_ZHUANG_TIAN_WANG 4
#define INDEX_XIAN_TIAN_WANG 5
#define INDEX_XIAN_DUI_ZI 6
#define INDEX_ZHUANG_DUI_ZI 7
// The area of each index and the index of each area (1-8).
extern const BYTE g_cbIndexArea[AREA_COUNT];
BYTE AreaToIndex(BYTE cbArea);

#pragma pack(push, 1)

struct tagGameFree {
    BYTE cbTimeLeave;
};

struct tagGameStart {
    WORD wBankerUser;
    BYTE cbUnused[6];
    LONGLONG llBankerScore;
    LONGLONG llUserMaxScore;
    BYTE cbTimeLeave;
    BYTE cbPad[7];
};

struct tagPlaceJetton {
    WORD wChairID;
    BYTE cbJettonArea;
    BYTE cbPad1[5];
    LONGLONG llJettonScore;
    BYTE cbAndroid;
    BYTE cbPad2[7];
};

struct tagGameEnd {
    BYTE cbTimeLeave;
    BYTE cbCardCount[2];  // player, banker: 2 or 3
    BYTE cbTableCard[2][3];
    BYTE cbPad1[7];
    LONGLONG llBankerScore;
    LONGLONG llBankerTotalScore;
    WORD wBankerTime;
    BYTE cbPad2[6];
    LONGLONG llUserScore;
    LONGLONG llUserReturnScore;
    LONGLONG llUnused;
};

struct tagApplyBanker {
    WORD wApplyUser;
};

struct tagChangeBanker {
    WORD wBankerUser;
    BYTE cbPad[6];
    LONGLONG llBankerScore;
};

struct tagServerGameRecord {
    BYTE cbKingWinner;  // 0, 4, 5 or 6
    BYTE cbPlayerTwoPair;
    BYTE cbBankerTwoPair;
    BYTE cbPlayerCount;  // player total
    BYTE cbBankerCount;  // banker total
};

struct tagPlaceJettonFail {
    BYTE cbJettonArea;
    BYTE cbUnused[15];
};

struct tagCancelBanker {
    WORD wCancelUser;
    WCHAR szCancelUser[32];
};

struct tagPlaceJettonRequest {
    BYTE cbJettonArea;
    BYTE cbPad[7];
    LONGLONG llJettonScore;
};

struct tagStatusFree {
    BYTE cbTimeLeave;
    BYTE cbPad1[7];
    LONGLONG llUserMaxScore;
    WORD wBankerUser;
    WORD wBankerTime;
    BYTE cbPad2[4];
    LONGLONG llBankerWinScore;
    LONGLONG llBankerScore;
    BYTE cbSystemBanker;
    BYTE cbPad3[7];
    LONGLONG llApplyCondition;
    LONGLONG llAreaLimitScore;
    BYTE cbUnused[8];
};

struct tagStatusPlay {
    LONGLONG llAllJettonScore[AREA_COUNT];  // by index
    LONGLONG llUserJettonScore[AREA_COUNT];
    LONGLONG llUserMaxScore;
    LONGLONG llApplyCondition;
    LONGLONG llAreaLimitScore;
    BYTE cbCardCount[2];
    BYTE cbTableCard[2][3];
    WORD wBankerUser;
    WORD wBankerTime;
    BYTE cbPad1[4];
    LONGLONG llBankerWinScore;
    LONGLONG llBankerScore;
    BYTE cbSystemBanker;
    BYTE cbPad2[7];
    LONGLONG llEndBankerScore;
    LONGLONG llEndUserScore;
    LONGLONG llEndUserReturnScore;
    LONGLONG llUnused;
    BYTE cbTimeLeave;
    BYTE cbGameStatus;  // GS_BETTING or GS_GAME_END
    BYTE cbPad3[6];
};

#pragma pack(pop)

static_assert(sizeof(tagGameFree) == 1, "free layout");
static_assert(sizeof(tagGameStart) == 32 && offsetof(tagGameStart, llBankerScore) == 8 &&
                  offsetof(tagGameStart, cbTimeLeave) == 24,
              "start layout");
static_assert(sizeof(tagPlaceJetton) == 24 && offsetof(tagPlaceJetton, cbJettonArea) == 2 &&
                  offsetof(tagPlaceJetton, llJettonScore) == 8 && offsetof(tagPlaceJetton, cbAndroid) == 16,
              "bet layout");
static_assert(sizeof(tagGameEnd) == 64 && offsetof(tagGameEnd, cbCardCount) == 1 &&
                  offsetof(tagGameEnd, cbTableCard) == 3 && offsetof(tagGameEnd, llBankerScore) == 16 &&
                  offsetof(tagGameEnd, wBankerTime) == 32 && offsetof(tagGameEnd, llUserScore) == 40 &&
                  offsetof(tagGameEnd, llUnused) == 56,
              "end layout");
static_assert(sizeof(tagApplyBanker) == 2 && sizeof(tagChangeBanker) == 16 &&
                  offsetof(tagChangeBanker, llBankerScore) == 8,
              "banker layouts");
static_assert(sizeof(tagServerGameRecord) == 5 && offsetof(tagServerGameRecord, cbBankerCount) == 4, "record layout");
static_assert(sizeof(tagPlaceJettonFail) == 16 && sizeof(tagCancelBanker) == 66 &&
                  offsetof(tagCancelBanker, szCancelUser) == 2,
              "refusal and cancel layouts");
static_assert(sizeof(tagPlaceJettonRequest) == 16 && offsetof(tagPlaceJettonRequest, llJettonScore) == 8,
              "bet request layout");
static_assert(sizeof(tagStatusFree) == 72 && offsetof(tagStatusFree, llUserMaxScore) == 8 &&
                  offsetof(tagStatusFree, wBankerUser) == 16 && offsetof(tagStatusFree, llBankerWinScore) == 24 &&
                  offsetof(tagStatusFree, cbSystemBanker) == 40 && offsetof(tagStatusFree, llApplyCondition) == 48 &&
                  offsetof(tagStatusFree, llAreaLimitScore) == 56,
              "free scene layout");
static_assert(sizeof(tagStatusPlay) == 232 && offsetof(tagStatusPlay, llUserJettonScore) == 64 &&
                  offsetof(tagStatusPlay, llUserMaxScore) == 128 && offsetof(tagStatusPlay, cbCardCount) == 152 &&
                  offsetof(tagStatusPlay, cbTableCard) == 154 && offsetof(tagStatusPlay, wBankerUser) == 160 &&
                  offsetof(tagStatusPlay, llBankerWinScore) == 168 && offsetof(tagStatusPlay, cbSystemBanker) == 184 &&
                  offsetof(tagStatusPlay, llEndBankerScore) == 192 && offsetof(tagStatusPlay, cbTimeLeave) == 224 &&
                  offsetof(tagStatusPlay, cbGameStatus) == 225,
              "playing scene layout");

// One decoder per server message and scene: the exact size (records: whole
// ones), then the ranges: areas 1-8, banker chairs below 100 or
// INVALID_CHAIR, card counts 2-3 where the cards are dealt, the playing
// scene's own status. A refused body is logged and leaves the record.
bool DecodeGameFree(const void* pData, WORD wDataSize, tagGameFree& Body);
bool DecodeGameStart(const void* pData, WORD wDataSize, tagGameStart& Body);
bool DecodePlaceJetton(const void* pData, WORD wDataSize, tagPlaceJetton& Body);
bool DecodeGameEnd(const void* pData, WORD wDataSize, tagGameEnd& Body);
bool DecodeApplyBanker(const void* pData, WORD wDataSize, tagApplyBanker& Body);
bool DecodeChangeBanker(const void* pData, WORD wDataSize, tagChangeBanker& Body);
bool DecodeSendRecord(const void* pData, WORD wDataSize, const tagServerGameRecord*& pRecords, WORD& wCount);
bool DecodePlaceJettonFail(const void* pData, WORD wDataSize, tagPlaceJettonFail& Body);
bool DecodeCancelBanker(const void* pData, WORD wDataSize, tagCancelBanker& Body);
bool DecodeStatusFree(const void* pData, WORD wDataSize, tagStatusFree& Body);
// The cards of a scene in the betting status are not dealt and not checked.
bool DecodeStatusPlay(const void* pData, WORD wDataSize, tagStatusPlay& Body);

struct tagBaccaratMessage {
    WORD wSubCmdID;
    WORD wRecordCount;
    const tagServerGameRecord* pRecords;
    union {
        tagGameFree GameFree;
        tagGameStart GameStart;
        tagPlaceJetton PlaceJetton;
        tagGameEnd GameEnd;
        tagApplyBanker ApplyBanker;
        tagChangeBanker ChangeBanker;
        tagPlaceJettonFail PlaceJettonFail;
        tagCancelBanker CancelBanker;
    };
};
// An unknown sub command is logged and accepted, decoding nothing.
bool DecodeGameMessage(WORD wSubCmdID, const void* pData, WORD wDataSize, tagBaccaratMessage& Message);

struct tagBaccaratScene {
    BYTE cbGameStatus;
    union {
        tagStatusFree Free;
        tagStatusPlay Play;
    };
};
// 0 the free scene, 100 and 101 the playing scene; others refused.
bool DecodeGameScene(BYTE cbGameStatus, const void* pData, WORD wDataSize, tagBaccaratScene& Scene);

// The hand record of the rules from a message's counts and cards.
tagHandRecord MakeHandRecord(const BYTE cbCardCount[2], const BYTE cbTableCard[2][3]);

tagPlaceJettonRequest MakePlaceJetton(BYTE cbArea, LONGLONG llScore);
