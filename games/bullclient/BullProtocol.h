// The ox betting game's messages (sub commands of the room's game main), its
// two scenes and the decoders that check each server body before a handler
// sees it.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <stddef.h>

#define GAME_PLAYER 100
#ifndef INVALID_CHAIR
#define INVALID_CHAIR 0xFFFF  // as the framework's user records
#endif
// Betting areas 1-4 (天, 地, 玄, 黄); hand 0 is the banker's.
#define AREA_COUNT 4
#define HAND_COUNT 5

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
#define SUB_S_CONTROL_REPLY 110
#define SUB_S_PLAYER_BETS 112

// Client to server.
#define SUB_C_PLACE_JETTON 1
#define SUB_C_APPLY_BANKER 2
#define SUB_C_CANCEL_BANKER 3
#define SUB_C_CONTROL 5

#pragma pack(push, 1)

struct tagGameFree {
    BYTE cbTimeLeave;
};

struct tagGameStart {
    WORD wBankerUser;
    BYTE cbPad1[6];
    LONGLONG llBankerScore;
    LONGLONG llUserMaxScore;
    BYTE cbTimeLeave;
    BYTE cbUnused;
    BYTE cbPad2[6];
    DWORD dwRealPlayer[GAME_PLAYER];  // non-zero: a real player sits there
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
    BYTE cbTableCard[HAND_COUNT][5];
    BYTE cbBankerGames;
    BYTE cbDealCard;
    BYTE cbPad1[4];
    LONGLONG llUserScore[AREA_COUNT];
    LONGLONG llUnused1;
    LONGLONG llBankerTotalScore;
    WORD wBankerTime;
    BYTE cbPad2[6];
    LONGLONG llUnused2;
};

struct tagApplyBanker {
    WORD wApplyUser;
};

struct tagChangeBanker {
    WORD wBankerUser;
    BYTE cbPad[6];
    LONGLONG llBankerScore;
};

// One past game: 1 where the area beat the banker, in the order 1, 3, 2, 4.
struct tagServerGameRecord {
    BYTE cbWinArea1;
    BYTE cbWinArea3;
    BYTE cbWinArea2;
    BYTE cbWinArea4;
};

struct tagPlaceJettonFail {
    WORD wPlaceUser;
    BYTE cbJettonArea;
    BYTE cbPad[5];
    LONGLONG llPlaceScore;
};

struct tagCancelBanker {
    WCHAR szCancelUser[32];
};

struct tagControlReply {
    BYTE cbReplyCode;
    BYTE cbResult;  // 2 accepted
    BYTE cbRounds;
    BYTE cbMode;
    BYTE cbWinArea[AREA_COUNT];
    BYTE cbUnused[14];
};

struct tagPlayerBets {
    WORD wChairID;
    WCHAR szNickName[39];
    LONGLONG llAreaBet[AREA_COUNT];
};

struct tagPlaceJettonRequest {
    BYTE cbJettonArea;
    BYTE cbPad[7];
    LONGLONG llJettonScore;
};

struct tagControlRequest {
    BYTE cbRequestCode;  // 1 set a control; 2 and 3 without data
    BYTE cbRounds;
    BYTE cbMode;  // 1 banker loses, 2 banker wins, 3 by area
    BYTE cbWinArea[AREA_COUNT];
    BYTE cbZero[14];
};

struct tagStatusFree {
    BYTE cbLowMultiple;
    BYTE cbTimeLeave;
    BYTE cbPad1[6];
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
    BYTE cbUnused[32];
};

struct tagStatusPlay {
    BYTE cbLowMultiple;
    BYTE cbPad1[7];
    LONGLONG llAllJettonScore[AREA_COUNT + 1];
    LONGLONG llUserJettonScore[AREA_COUNT + 1];
    BYTE cbUnused1[400];
    LONGLONG llUserMaxScore;
    LONGLONG llApplyCondition;
    LONGLONG llAreaLimitScore;
    BYTE cbTableCard[HAND_COUNT][5];
    BYTE cbPad2;
    WORD wBankerUser;
    WORD wBankerTime;
    BYTE cbPad3[2];
    LONGLONG llBankerWinScore;
    LONGLONG llBankerScore;
    BYTE cbSystemBanker;
    BYTE cbPad4[7];
    LONGLONG llEndUserScore[AREA_COUNT];
    LONGLONG llUnused2;
    LONGLONG llUnused3;
    BYTE cbTimeLeave;
    BYTE cbGameStatus;  // GS_BETTING or GS_GAME_END
    BYTE cbPad5[38];
};

#pragma pack(pop)

static_assert(sizeof(tagGameFree) == 1, "free layout");
static_assert(sizeof(tagGameStart) == 432 && offsetof(tagGameStart, llBankerScore) == 8 &&
                  offsetof(tagGameStart, llUserMaxScore) == 16 && offsetof(tagGameStart, cbTimeLeave) == 24 &&
                  offsetof(tagGameStart, dwRealPlayer) == 32,
              "start layout");
static_assert(sizeof(tagPlaceJetton) == 24 && offsetof(tagPlaceJetton, cbJettonArea) == 2 &&
                  offsetof(tagPlaceJetton, llJettonScore) == 8 && offsetof(tagPlaceJetton, cbAndroid) == 16,
              "bet layout");
static_assert(sizeof(tagGameEnd) == 96 && offsetof(tagGameEnd, cbTableCard) == 1 &&
                  offsetof(tagGameEnd, cbBankerGames) == 26 && offsetof(tagGameEnd, cbDealCard) == 27 &&
                  offsetof(tagGameEnd, llUserScore) == 32 && offsetof(tagGameEnd, llBankerTotalScore) == 72 &&
                  offsetof(tagGameEnd, wBankerTime) == 80 && offsetof(tagGameEnd, llUnused2) == 88,
              "end layout");
static_assert(sizeof(tagApplyBanker) == 2, "apply layout");
static_assert(sizeof(tagChangeBanker) == 16 && offsetof(tagChangeBanker, llBankerScore) == 8, "change layout");
static_assert(sizeof(tagServerGameRecord) == 4, "record layout");
static_assert(sizeof(tagPlaceJettonFail) == 16 && offsetof(tagPlaceJettonFail, cbJettonArea) == 2 &&
                  offsetof(tagPlaceJettonFail, llPlaceScore) == 8,
              "bet refusal layout");
static_assert(sizeof(tagCancelBanker) == 64, "cancel layout");
static_assert(sizeof(tagControlReply) == 22 && offsetof(tagControlReply, cbWinArea) == 4, "control reply layout");
static_assert(sizeof(tagPlayerBets) == 112 && offsetof(tagPlayerBets, szNickName) == 2 &&
                  offsetof(tagPlayerBets, llAreaBet) == 80,
              "player bets layout");
static_assert(sizeof(tagPlaceJettonRequest) == 16 && offsetof(tagPlaceJettonRequest, llJettonScore) == 8,
              "bet request layout");
static_assert(sizeof(tagControlRequest) == 21 && offsetof(tagControlRequest, cbWinArea) == 3 &&
                  offsetof(tagControlRequest, cbZero) == 7,
              "control request layout");
static_assert(sizeof(tagStatusFree) == 96 && offsetof(tagStatusFree, llUserMaxScore) == 8 &&
                  offsetof(tagStatusFree, wBankerUser) == 16 && offsetof(tagStatusFree, llBankerWinScore) == 24 &&
                  offsetof(tagStatusFree, cbSystemBanker) == 40 && offsetof(tagStatusFree, llApplyCondition) == 48 &&
                  offsetof(tagStatusFree, llAreaLimitScore) == 56,
              "free scene layout");
static_assert(sizeof(tagStatusPlay) == 656 && offsetof(tagStatusPlay, llAllJettonScore) == 8 &&
                  offsetof(tagStatusPlay, llUserJettonScore) == 48 && offsetof(tagStatusPlay, llUserMaxScore) == 488 &&
                  offsetof(tagStatusPlay, cbTableCard) == 512 && offsetof(tagStatusPlay, wBankerUser) == 538 &&
                  offsetof(tagStatusPlay, llBankerWinScore) == 544 && offsetof(tagStatusPlay, cbSystemBanker) == 560 &&
                  offsetof(tagStatusPlay, llEndUserScore) == 568 && offsetof(tagStatusPlay, cbTimeLeave) == 616 &&
                  offsetof(tagStatusPlay, cbGameStatus) == 617,
              "playing scene layout");

// One decoder per server message and scene: the exact size, then the ranges
// the handlers index with: areas 1-4, the chairs of bets below 100, banker
// chairs below 100 or INVALID_CHAIR, the playing scene's own status. A
// refused body is logged and leaves the record.
bool DecodeGameFree(const void* pData, WORD wDataSize, tagGameFree& Body);
bool DecodeGameStart(const void* pData, WORD wDataSize, tagGameStart& Body);
bool DecodePlaceJetton(const void* pData, WORD wDataSize, tagPlaceJetton& Body);
bool DecodeGameEnd(const void* pData, WORD wDataSize, tagGameEnd& Body);
bool DecodeApplyBanker(const void* pData, WORD wDataSize, tagApplyBanker& Body);
bool DecodeChangeBanker(const void* pData, WORD wDataSize, tagChangeBanker& Body);
// Whole records only (none is valid); pRecords points into the body.
bool DecodeSendRecord(const void* pData, WORD wDataSize, const tagServerGameRecord*& pRecords, WORD& wCount);
bool DecodePlaceJettonFail(const void* pData, WORD wDataSize, tagPlaceJettonFail& Body);
// The name is ended within its field.
bool DecodeCancelBanker(const void* pData, WORD wDataSize, tagCancelBanker& Body);
bool DecodeControlReply(const void* pData, WORD wDataSize, tagControlReply& Body);
bool DecodePlayerBets(const void* pData, WORD wDataSize, tagPlayerBets& Body);
bool DecodeStatusFree(const void* pData, WORD wDataSize, tagStatusFree& Body);
bool DecodeStatusPlay(const void* pData, WORD wDataSize, tagStatusPlay& Body);

// Any server message by its sub command; an unknown one is logged and
// accepted, decoding nothing.
struct tagBullMessage {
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
        tagControlReply ControlReply;
        tagPlayerBets PlayerBets;
    };
};
bool DecodeGameMessage(WORD wSubCmdID, const void* pData, WORD wDataSize, tagBullMessage& Message);

// A scene by the game status: 0 free, 100 and 101 playing; others refused.
struct tagBullScene {
    BYTE cbGameStatus;
    union {
        tagStatusFree Free;
        tagStatusPlay Play;
    };
};
bool DecodeGameScene(BYTE cbGameStatus, const void* pData, WORD wDataSize, tagBullScene& Scene);

// The bodies the client sends.
tagPlaceJettonRequest MakePlaceJetton(BYTE cbArea, LONGLONG llScore);
// Code 1 with its rounds, mode and area flags; codes 2 and 3 carry nothing.
tagControlRequest MakeControlRequest(BYTE cbCode, BYTE cbRounds, BYTE cbMode, const BYTE cbWinArea[AREA_COUNT]);
