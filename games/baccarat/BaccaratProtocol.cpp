// The baccarat game's server bodies checked before any handler sees them.
#include "games/baccarat/BaccaratProtocol.h"
#include "include/GameMessageBody.h"
#include <string.h>

using gamebody::Check;
using gamebody::Take;

// Turns raw server bodies into typed records and builds two records for the client side.
// DecodeGameMessage and DecodeGameScene pick a decoder by sub command or status and let it fill
// the matching union member. A decoder first passes the body through Take or TakeList, then puts
// range rules, where it has them, through Check. Decoders with range rules work on a local copy
// and assign it last, so a refusal leaves the caller's record as it was. This table holds the area
// for each INDEX_ constant, so its order must follow theirs.
const BYTE g_cbIndexArea[AREA_COUNT] = {ID_PING_JIA,         ID_ZHUANG_JIA,       ID_XIAN_JIA,
                                        ID_TONG_DIAN_PING,   ID_ZHUANG_TIAN_WANG, ID_XIAN_TIAN_WANG,
                                        ID_XIAN_DUI_ZI,      ID_ZHUANG_DUI_ZI};

// Searches the table for the area: ID_XIAN_JIA gives 2. An unknown area gives AREA_COUNT, one past
// the last index, so compare before using the result as a subscript.
BYTE AreaToIndex(BYTE cbArea) {
    for (BYTE i = 0; i < AREA_COUNT; i++)
        if (g_cbIndexArea[i] == cbArea) return i;
    return AREA_COUNT;
}

namespace {

// Areas count from 1, so 0 is refused.
bool IsArea(BYTE cbArea) { return cbArea >= 1 && cbArea <= AREA_COUNT; }
// Chair 99 passes and 100 does not; INVALID_CHAIR (0xFFFF) is let through as a value of its own.
bool IsBanker(WORD wChair) { return wChair < GAME_PLAYER || wChair == INVALID_CHAIR; }
// Both hands must hold 2 or 3 cards, which keeps later loops inside the three card slots of a
// side: {2, 3} passes, {2, 4} and {0, 0} do not.
bool IsDealt(const BYTE cbCardCount[2]) {
    return cbCardCount[0] >= 2 && cbCardCount[0] <= 3 && cbCardCount[1] >= 2 && cbCardCount[1] <= 3;
}

}  // namespace

bool DecodeGameFree(const void* pData, WORD wDataSize, tagGameFree& Body) {
    return Take(pData, wDataSize, Body, __LINE__);
}

bool DecodeGameStart(const void* pData, WORD wDataSize, tagGameStart& Body) {
    tagGameStart b;
    if (!Take(pData, wDataSize, b, __LINE__)) return false;
    if (!Check(IsBanker(b.wBankerUser), __LINE__)) return false;
    Body = b;
    return true;
}

bool DecodePlaceJetton(const void* pData, WORD wDataSize, tagPlaceJetton& Body) {
    tagPlaceJetton b;
    if (!Take(pData, wDataSize, b, __LINE__)) return false;
    // Only the area has a range here; the chair and the score are handed on as sent.
    if (!Check(IsArea(b.cbJettonArea), __LINE__)) return false;
    Body = b;
    return true;
}

bool DecodeGameEnd(const void* pData, WORD wDataSize, tagGameEnd& Body) {
    tagGameEnd b;
    if (!Take(pData, wDataSize, b, __LINE__)) return false;
    if (!Check(IsDealt(b.cbCardCount), __LINE__)) return false;
    Body = b;
    return true;
}

bool DecodeApplyBanker(const void* pData, WORD wDataSize, tagApplyBanker& Body) {
    return Take(pData, wDataSize, Body, __LINE__);
}

bool DecodeChangeBanker(const void* pData, WORD wDataSize, tagChangeBanker& Body) {
    tagChangeBanker b;
    if (!Take(pData, wDataSize, b, __LINE__)) return false;
    if (!Check(IsBanker(b.wBankerUser), __LINE__)) return false;
    Body = b;
    return true;
}

// The size must be a multiple of the 5-byte record: 15 bytes give a count of 3, 12 are refused.
bool DecodeSendRecord(const void* pData, WORD wDataSize, const tagServerGameRecord*& pRecords, WORD& wCount) {
    return gamebody::TakeList(pData, wDataSize, pRecords, wCount, __LINE__);
}

bool DecodePlaceJettonFail(const void* pData, WORD wDataSize, tagPlaceJettonFail& Body) {
    tagPlaceJettonFail b;
    if (!Take(pData, wDataSize, b, __LINE__)) return false;
    if (!Check(IsArea(b.cbJettonArea), __LINE__)) return false;
    Body = b;
    return true;
}

bool DecodeCancelBanker(const void* pData, WORD wDataSize, tagCancelBanker& Body) {
    if (!Take(pData, wDataSize, Body, __LINE__)) return false;
    // The name may fill all 32 characters without a terminator, so the last one is overwritten; a
    // full name loses its final character.
    Body.szCancelUser[31] = 0;
    return true;
}

bool DecodeStatusFree(const void* pData, WORD wDataSize, tagStatusFree& Body) {
    tagStatusFree b;
    if (!Take(pData, wDataSize, b, __LINE__)) return false;
    if (!Check(IsBanker(b.wBankerUser), __LINE__)) return false;
    Body = b;
    return true;
}

bool DecodeStatusPlay(const void* pData, WORD wDataSize, tagStatusPlay& Body) {
    tagStatusPlay b;
    if (!Take(pData, wDataSize, b, __LINE__)) return false;
    if (!Check(IsBanker(b.wBankerUser), __LINE__)) return false;
    if (!Check(b.cbGameStatus == GS_BETTING || b.cbGameStatus == GS_GAME_END, __LINE__)) return false;
    // Relies on the check above having left only two statuses. Counts of {0, 0} pass while betting
    // (100) but are refused at game end (101).
    if (!Check(b.cbGameStatus == GS_BETTING || IsDealt(b.cbCardCount), __LINE__)) return false;
    Body = b;
    return true;
}

bool DecodeGameMessage(WORD wSubCmdID, const void* pData, WORD wDataSize, tagBaccaratMessage& Message) {
    // Set before decoding, so it is filled in even when the body is refused; the union member
    // counts only after a true return.
    Message.wSubCmdID = wSubCmdID;
    switch (wSubCmdID) {
    case SUB_S_GAME_FREE: return DecodeGameFree(pData, wDataSize, Message.GameFree);
    case SUB_S_GAME_START: return DecodeGameStart(pData, wDataSize, Message.GameStart);
    case SUB_S_PLACE_JETTON: return DecodePlaceJetton(pData, wDataSize, Message.PlaceJetton);
    case SUB_S_GAME_END: return DecodeGameEnd(pData, wDataSize, Message.GameEnd);
    case SUB_S_APPLY_BANKER: return DecodeApplyBanker(pData, wDataSize, Message.ApplyBanker);
    case SUB_S_CHANGE_BANKER: return DecodeChangeBanker(pData, wDataSize, Message.ChangeBanker);
    case SUB_S_SEND_RECORD: return DecodeSendRecord(pData, wDataSize, Message.pRecords, Message.wRecordCount);
    case SUB_S_PLACE_JETTON_FAIL: return DecodePlaceJettonFail(pData, wDataSize, Message.PlaceJettonFail);
    case SUB_S_CANCEL_BANKER: return DecodeCancelBanker(pData, wDataSize, Message.CancelBanker);
    }
    // The result is dropped on purpose of the return below: the call only logs, and the caller
    // must go by wSubCmdID because no member was filled.
    Check(false, __LINE__);
    return true;
}

bool DecodeGameScene(BYTE cbGameStatus, const void* pData, WORD wDataSize, tagBaccaratScene& Scene) {
    Scene.cbGameStatus = cbGameStatus;
    switch (cbGameStatus) {
    case GS_FREE: return DecodeStatusFree(pData, wDataSize, Scene.Free);
    case GS_BETTING:
    case GS_GAME_END: return DecodeStatusPlay(pData, wDataSize, Scene.Play);
    }
    // Unlike an unknown sub command, an unknown status fails, as neither scene member would be
    // valid.
    return Check(false, __LINE__);
}

tagHandRecord MakeHandRecord(const BYTE cbCardCount[2], const BYTE cbTableCard[2][3]) {
    tagHandRecord h;
    h.cbPlayerCount = cbCardCount[0], h.cbBankerCount = cbCardCount[1];
    memcpy(h.cbCards, cbTableCard[0], 3);
    // The banker's cards start at slot 3 even if the player has only two. All three slots are
    // copied whatever the count, so readers must go by the counts.
    memcpy(h.cbCards + 3, cbTableCard[1], 3);
    return h;
}

tagPlaceJettonRequest MakePlaceJetton(BYTE cbArea, LONGLONG llScore) {
    // Zeroes the padding too, so the 7 bytes between area and score do not carry stack contents.
    tagPlaceJettonRequest r = {};
    r.cbJettonArea = cbArea;
    r.llJettonScore = llScore;
    return r;
}
