// The mahjong game's server bodies checked before any handler sees them.
#include "games/tileclient/TileProtocol.h"
#include "include/GameMessageBody.h"

using gamebody::Check;
using gamebody::Take;

namespace {

// WORD is unsigned, so the upper bound alone is enough, and INVALID_CHAIR (0xFFFF) fails it.
// Fields that may name nobody use IsChairOrNone instead.
bool IsChair(WORD wChair) { return wChair < GAME_PLAYER; }
bool IsChairOrNone(WORD wChair) { return wChair < GAME_PLAYER || wChair == INVALID_CHAIR; }
bool IsTile(BYTE cbTile) { return CGameLogic::IsTileValid(cbTile); }
bool IsTileOrNone(BYTE cbTile) { return cbTile == 0 || CGameLogic::IsTileValid(cbTile); }
// A tile that can be the round's wildcard: not a flower.
bool IsWildcard(BYTE cbTile) { return IsTile(cbTile) && CGameLogic::TileToIndex(cbTile) < MAX_HAND_INDEX; }
// The eight flowers are values 8 to 15 of the group whose high four bits are 3; values 1 to 7
// there are the winds and dragons.
bool IsFlower(BYTE cbTile) { return cbTile >= 0x38 && cbTile <= 0x3F; }
bool IsDie(BYTE cbValue) { return cbValue >= 1 && cbValue <= 6; }

// For arrays where 0 may stand in a slot; Tiles below refuses 0 and is used where a count says how
// many slots are filled.
bool TilesOrNone(const BYTE* pcbTiles, int nCount) {
    for (int i = 0; i < nCount; i++)
        if (!IsTileOrNone(pcbTiles[i])) return false;
    return true;
}
// Reads nCount entries without knowing the array's size, so callers test the count first in the
// same && expression. A count of 0 passes.
bool Tiles(const BYTE* pcbTiles, int nCount) {
    for (int i = 0; i < nCount; i++)
        if (!IsTile(pcbTiles[i])) return false;
    return true;
}
// The two bytes are added as int, so 200 + 100 gives 300 and is refused instead of wrapping to 44.
// Each chair's wall holds 36 tiles, and what was taken from both ends together cannot exceed that.
bool TakenCounts(const BYTE cbTaken[GAME_PLAYER][2]) {
    for (int i = 0; i < GAME_PLAYER; i++)
        if (cbTaken[i][0] + cbTaken[i][1] > WALL_TILES) return false;
    return true;
}
// Compares whole codes, not bits: a mask that joins two actions is refused, and so is any code
// that does not lay down a meld.
bool IsMeldKind(BYTE cbCode) {
    return cbCode == ACT_CHOW_LOW || cbCode == ACT_CHOW_MID || cbCode == ACT_CHOW_HIGH || cbCode == ACT_PUNG ||
           cbCode == ACT_KONG;
}

}  // namespace

// The bytes go into a local record, and Body is assigned only after the last check, so a refused
// message cannot leave it half filled. The other decoders work the same way.
bool DecodeGameStart(const void* pData, WORD wDataSize, tagGameStart& Body) {
    tagGameStart b;
    if (!Take(pData, wDataSize, b, __LINE__)) return false;
    if (!Check(IsWildcard(b.cbWildTile), __LINE__)) return false;
    // Each cast keeps one byte: 0x0503 gives a first die of 3 and a second of 5. The upper two
    // bytes of dwDice are not examined.
    if (!Check(IsDie((BYTE)b.dwDice) && IsDie((BYTE)(b.dwDice >> 8)), __LINE__)) return false;
    // The banker must be a real chair, since a round has one from the start; the current and
    // flower users may be nobody.
    if (!Check(IsChair(b.wBankerUser) && IsChairOrNone(b.wCurrentUser) && IsChairOrNone(b.wFlowerUser), __LINE__))
        return false;
    if (!Check(IsChair(b.wDrawWallUser) && IsChair(b.wReplaceWallUser) && TakenCounts(b.cbTakenCount), __LINE__))
        return false;
    // The message carries no tile count, so all MAX_COUNT slots are checked and 0 is accepted in
    // those without a known tile.
    if (!Check(TilesOrNone(b.cbCardData, MAX_COUNT), __LINE__)) return false;
    Body = b;
    return true;
}

bool DecodeOutCard(const void* pData, WORD wDataSize, tagOutCard& Body) {
    tagOutCard b;
    if (!Take(pData, wDataSize, b, __LINE__)) return false;
    if (!Check(IsChair(b.wOutCardUser) && IsTile(b.cbOutCardData), __LINE__)) return false;
    Body = b;
    return true;
}

bool DecodeSendCard(const void* pData, WORD wDataSize, tagSendCard& Body) {
    tagSendCard b;
    if (!Take(pData, wDataSize, b, __LINE__)) return false;
    // A tile of 0 is let through because the receiver may not be told what was drawn. The chair
    // that drew is required all the same.
    if (!Check(IsTileOrNone(b.cbCardData), __LINE__)) return false;
    if (!Check(IsChairOrNone(b.wCurrentUser) && IsChairOrNone(b.wFlowerUser) && IsChair(b.wSendCardUser), __LINE__))
        return false;
    Body = b;
    return true;
}

bool DecodeListenCard(const void* pData, WORD wDataSize, tagListenCard& Body) {
    tagListenCard b;
    if (!Take(pData, wDataSize, b, __LINE__)) return false;
    if (!Check(IsChair(b.wListenUser), __LINE__)) return false;
    Body = b;
    return true;
}

bool DecodeOperateNotify(const void* pData, WORD wDataSize, tagOperateNotify& Body) {
    tagOperateNotify b;
    if (!Take(pData, wDataSize, b, __LINE__)) return false;
    if (!Check(IsTileOrNone(b.cbActionCard), __LINE__)) return false;
    Body = b;
    return true;
}

bool DecodeOperateResult(const void* pData, WORD wDataSize, tagOperateResult& Body) {
    tagOperateResult b;
    if (!Take(pData, wDataSize, b, __LINE__)) return false;
    if (!Check(IsChair(b.wOperateUser) && IsChairOrNone(b.wProvideUser), __LINE__)) return false;
    // The operation becomes a declared meld of the operating chair.
    if (!Check(IsMeldKind(b.cbOperateCode), __LINE__)) return false;
    // The message gives only a code and one tile, so the meld is rebuilt from them to let
    // IsMeldValid judge it like any declared meld. MeldTiles runs only for a valid tile; otherwise
    // Tiles stays zero and the verdict is left to IsMeldValid.
    tagMeld Meld = {};
    Meld.MeldKind = b.cbOperateCode, Meld.CentreTile = b.cbOperateCard;
    if (IsTile(b.cbOperateCard)) CGameLogic::MeldTiles(b.cbOperateCode, b.cbOperateCard, Meld.Tiles);
    if (!Check(CGameLogic::IsMeldValid(Meld), __LINE__)) return false;
    Body = b;
    return true;
}

bool DecodeGameEnd(const void* pData, WORD wDataSize, tagGameEnd& Body) {
    tagGameEnd b;
    if (!Take(pData, wDataSize, b, __LINE__)) return false;
    if (!Check(IsChairOrNone(b.wProvideUser) && IsTileOrNone(b.cbProvideCard), __LINE__)) return false;
    // The count is tested before the tiles, since && stops there and Tiles would otherwise read
    // beyond the chair's MAX_COUNT slots. Within the count every tile must be known; 0 is refused.
    for (int i = 0; i < GAME_PLAYER; i++)
        if (!Check(b.cbCardCount[i] <= MAX_COUNT && Tiles(b.cbCardData[i], b.cbCardCount[i]), __LINE__)) return false;
    Body = b;
    return true;
}

bool DecodePhrase(const void* pData, WORD wDataSize, tagPhraseNotify& Body) {
    tagPhraseNotify b;
    if (!Take(pData, wDataSize, b, __LINE__)) return false;
    if (!Check(IsChair(b.wChairID), __LINE__)) return false;
    Body = b;
    return true;
}

bool DecodeReplaceCard(const void* pData, WORD wDataSize, tagReplaceCard& Body) {
    tagReplaceCard b;
    // The last argument marks this message as the exception whose wrong size is refused without a
    // log entry.
    if (!Take(pData, wDataSize, b, __LINE__, false)) return false;
    if (!Check(IsChair(b.wReplaceUser) && IsFlower(b.cbReplaceCard), __LINE__)) return false;
    Body = b;
    return true;
}

bool DecodeSceneFree(const void* pData, WORD wDataSize, tagSceneFree& Body) {
    tagSceneFree b;
    if (!Take(pData, wDataSize, b, __LINE__)) return false;
    if (!Check(IsChair(b.wBankerUser), __LINE__)) return false;
    Body = b;
    return true;
}

bool DecodeScenePlay(const void* pData, WORD wDataSize, tagScenePlay& Body) {
    tagScenePlay b;
    if (!Take(pData, wDataSize, b, __LINE__)) return false;
    // A wildcard of 0 is reported, and the scene applied all the same.
    Check(b.cbWildTile != 0, __LINE__);
    // Accepts 0 again, because the check above serves only to report it and its result is dropped.
    // Any other value must be a tile that is not a flower.
    if (!Check(b.cbWildTile == 0 || IsWildcard(b.cbWildTile), __LINE__)) return false;
    // Only the banker must exist here; there may be no current player while the chairs decide on a
    // discard.
    if (!Check(IsChairOrNone(b.wFlowerUser) && IsChair(b.wBankerUser) && IsChairOrNone(b.wCurrentUser) &&
                   IsChairOrNone(b.wOutCardUser),
               __LINE__))
        return false;
    if (!Check(IsTileOrNone(b.cbActionCard) && IsTileOrNone(b.cbOutCardData) && IsTileOrNone(b.cbSendCardData), __LINE__))
        return false;
    // As with the hands at the game's end, the count (at most 60) is tested before the tiles it
    // covers are read.
    for (int i = 0; i < GAME_PLAYER; i++)
        if (!Check(b.cbDiscardCount[i] <= MAX_DISCARD && Tiles(b.cbDiscardCard[i], b.cbDiscardCount[i]), __LINE__))
            return false;
    if (!Check(b.cbCardCount <= MAX_COUNT && Tiles(b.cbCardData, b.cbCardCount), __LINE__)) return false;
    for (int i = 0; i < GAME_PLAYER; i++)
        if (!Check(CGameLogic::AreMeldsValid(b.Melds[i], b.cbMeldCount[i]), __LINE__)) return false;
    // The same wall rule as in the game start, so a player who joins in mid-round gets wall data
    // held to the same limits.
    if (!Check(IsChair(b.wDrawWallUser) && IsChair(b.wReplaceWallUser) && TakenCounts(b.cbTakenCount), __LINE__))
        return false;
    Body = b;
    return true;
}

bool DecodeGameMessage(WORD wSubCmdID, const void* pData, WORD wDataSize, tagTileMessage& Message) {
    // Stored before decoding, so it is set even when the body is refused. The bodies share a
    // union: read only the member that belongs to this command, and only after a true result.
    Message.wSubCmdID = wSubCmdID;
    switch (wSubCmdID) {
    case SUB_S_GAME_START: return DecodeGameStart(pData, wDataSize, Message.GameStart);
    case SUB_S_OUT_CARD: return DecodeOutCard(pData, wDataSize, Message.OutCard);
    case SUB_S_SEND_CARD: return DecodeSendCard(pData, wDataSize, Message.SendCard);
    case SUB_S_LISTEN_CARD: return DecodeListenCard(pData, wDataSize, Message.ListenCard);
    case SUB_S_OPERATE_NOTIFY: return DecodeOperateNotify(pData, wDataSize, Message.OperateNotify);
    case SUB_S_OPERATE_RESULT: return DecodeOperateResult(pData, wDataSize, Message.OperateResult);
    case SUB_S_GAME_END: return DecodeGameEnd(pData, wDataSize, Message.GameEnd);
    case SUB_S_PHRASE: return DecodePhrase(pData, wDataSize, Message.Phrase);
    case SUB_S_REPLACE_CARD: return DecodeReplaceCard(pData, wDataSize, Message.ReplaceCard);
    }
    // An unknown command counts as success although no member was filled, so callers must look at
    // wSubCmdID before they read a body. DecodeGameScene, by contrast, refuses an unknown status.
    return true;
}

bool DecodeGameScene(BYTE cbGameStatus, const void* pData, WORD wDataSize, tagTileScene& Scene) {
    Scene.cbGameStatus = cbGameStatus;
    switch (cbGameStatus) {
    case GS_FREE: return DecodeSceneFree(pData, wDataSize, Scene.Free);
    case GS_PLAYING: return DecodeScenePlay(pData, wDataSize, Scene.Play);
    }
    return Check(false, __LINE__);
}

tagOperateRequest MakeOperateRequest(BYTE cbOperateCode, BYTE cbOperateCard) {
    tagOperateRequest r = {};
    r.cbOperateCode = cbOperateCode;
    BYTE* t = r.cbOperateCard;
    const BYTE c = cbOperateCard;
    switch (cbOperateCode) {
    // The operated tile comes first in each chow. For the run 3-4-5 of the first suit, low with
    // 0x03 gives 03 04 05, mid with 0x04 gives 04 03 05 and high with 0x05 gives 05 03 04. Nothing
    // here checks that the neighbours stay within the suit, so the caller must offer only chows
    // that exist; a low chow needs a value of 7 or less.
    case ACT_CHOW_LOW: t[0] = c, t[1] = (BYTE)(c + 1), t[2] = (BYTE)(c + 2); break;
    case ACT_CHOW_MID: t[0] = c, t[1] = (BYTE)(c - 1), t[2] = (BYTE)(c + 1); break;
    case ACT_CHOW_HIGH: t[0] = c, t[1] = (BYTE)(c - 2), t[2] = (BYTE)(c - 1); break;
    case ACT_PUNG:
    // The request has room for three tiles, so a kong is told from a pung by the code alone.
    case ACT_KONG: t[0] = t[1] = t[2] = c; break;
    }
    return r;
}
