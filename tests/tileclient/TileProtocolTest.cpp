// The mahjong game's server messages and scenes: exact sizes, the ranges of
// chairs, tiles, counts and declared melds, the "none" values accepted, and
// a refused body leaving the record alone.
#include <gtest/gtest.h>
#include "games/tileclient/TileProtocol.h"
#include "support/AssertLines.h"
#include <functional>
#include <string.h>
#include <vector>

namespace {

// Checks how server bytes are decoded into message and scene records. A builder makes a valid
// record, a table row changes it, and its raw bytes go through the decoder; the result is compared
// with the input when accepted, or with a fill pattern when refused. The tests also count the
// assert lines written by the decoder. That log is shared, so each test empties it first and takes
// the lines after each step, before the next one adds its own.
typedef std::vector<BYTE> Bytes;

// Copies the record as it lies in memory, padding included, so T must be a plain struct with the
// layout of the wire. The builders clear their records first so that no byte is left undefined.
template <class T> Bytes BytesOf(const T& Record) {
    const BYTE* p = reinterpret_cast<const BYTE*>(&Record);
    return Bytes(p, p + sizeof(T));
}

// Takes the tiles from the kind and centre, so the meld agrees with itself until a case changes a
// field. The centre is not checked here, which lets a case pass a bad one such as 0x0F.
tagMeld Meld(BYTE cbKind, BYTE cbCentre) {
    tagMeld m = {};
    m.MeldKind = cbKind, m.CentreTile = cbCentre, m.Exposed = 1, m.ProviderChair = 1;
    CGameLogic::MeldTiles(cbKind, cbCentre, m.Tiles);
    return m;
}

// A valid body of every server message.
tagTileMessage Valid(WORD wSub) {
    tagTileMessage m;
    // Clears the whole record, so fields not set below are 0 and the body's padding has a known
    // value in the later byte comparisons.
    memset(&m, 0, sizeof(m));
    m.wSubCmdID = wSub;
    switch (wSub) {
    case SUB_S_GAME_START: {
        tagGameStart& b = m.GameStart;
        // Each die has its own byte: 0x0601 is a 1 in the low byte and a 6 in the next. The cases
        // below break one die at a time with 0x0600 and 0x0701.
        b.cbWildTile = 0x37, b.dwDice = 0x0601, b.wBankerUser = 2, b.wCurrentUser = 2;
        b.wDrawWallUser = 1, b.wReplaceWallUser = 3, b.wFlowerUser = INVALID_CHAIR, b.cbRoundWind = 0;
        // 36 is the most that may be taken from one wall; a case below shows 37 refused.
        b.cbTakenCount[3][0] = 36;
        // Thirteen tiles are set and the fourteenth slot stays 0. The body must still be accepted,
        // so 0 is a legal value in the starting hand.
        const BYTE cbTiles[13] = {0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x31, 0x31, 0x37, 0x38};
        memcpy(b.cbCardData, cbTiles, sizeof(cbTiles));
        break;
    }
    case SUB_S_OUT_CARD: m.OutCard.wOutCardUser = 3, m.OutCard.cbOutCardData = 0x29; break;
    case SUB_S_SEND_CARD:
        m.SendCard.cbCardData = 0x15, m.SendCard.wCurrentUser = 1, m.SendCard.wFlowerUser = INVALID_CHAIR;
        m.SendCard.wSendCardUser = 1;
        break;
    case SUB_S_LISTEN_CARD: m.ListenCard.wListenUser = 0; break;
    case SUB_S_OPERATE_NOTIFY: m.OperateNotify.cbActionMask = ACT_PUNG, m.OperateNotify.cbActionCard = 0x05; break;
    case SUB_S_OPERATE_RESULT:
        m.OperateResult.wOperateUser = 0, m.OperateResult.wProvideUser = 3;
        // A high chow called on 0x13 is 0x11, 0x12, 0x13, the lowest one in its suit. Moving only
        // the tile to 0x12 would need 0x10, which is how a case below leaves the suit.
        m.OperateResult.cbOperateCode = ACT_CHOW_HIGH, m.OperateResult.cbOperateCard = 0x13;
        break;
    case SUB_S_GAME_END: {
        tagGameEnd& b = m.GameEnd;
        b.wProvideUser = 1, b.cbProvideCard = 0x07, b.dwWinKind[2] = 1, b.llGameScore[2] = 3000;
        // Fourteen is the largest count accepted. The other chairs keep count 0, so their zero
        // tiles are not read; raising a count to 1 makes the first zero an error.
        b.cbCardCount[2] = 14;
        for (int i = 0; i < 14; i++) b.cbCardData[2][i] = (BYTE)(0x01 + i % 9);
        break;
    }
    case SUB_S_PHRASE: m.Phrase.wChairID = 3, m.Phrase.dwPhraseIndex = 12; break;
    // 0x3F is the top of the flower range, which starts at 0x38; 0x37 is refused here as an
    // honour.
    case SUB_S_REPLACE_CARD: m.ReplaceCard.wReplaceUser = 2, m.ReplaceCard.cbReplaceCard = 0x3F; break;
    }
    return m;
}

// Picks the member by wSubCmdID, so the result has the exact wire size of that message and not the
// size of the whole record. An id without a case gives an empty body.
Bytes Body(const tagTileMessage& m) {
    switch (m.wSubCmdID) {
    case SUB_S_GAME_START: return BytesOf(m.GameStart);
    case SUB_S_OUT_CARD: return BytesOf(m.OutCard);
    case SUB_S_SEND_CARD: return BytesOf(m.SendCard);
    case SUB_S_LISTEN_CARD: return BytesOf(m.ListenCard);
    case SUB_S_OPERATE_NOTIFY: return BytesOf(m.OperateNotify);
    case SUB_S_OPERATE_RESULT: return BytesOf(m.OperateResult);
    case SUB_S_GAME_END: return BytesOf(m.GameEnd);
    case SUB_S_PHRASE: return BytesOf(m.Phrase);
    case SUB_S_REPLACE_CARD: return BytesOf(m.ReplaceCard);
    }
    return Bytes();
}

// Sits on several limits at once, so that a case can cross one with a small change: 60 discards,
// four melds in one chair, and a fully taken wall.
tagScenePlay ValidPlay() {
    tagScenePlay s;
    memset(&s, 0, sizeof(s));
    s.cbWildTile = 0x05, s.cbRoundWind = 1, s.wFlowerUser = INVALID_CHAIR, s.dwCellScore = 100;
    s.wBankerUser = 0, s.wCurrentUser = INVALID_CHAIR, s.cbActionCard = 0x22, s.cbActionMask = ACT_PUNG;
    s.cbLeftCount = 50, s.wOutCardUser = 3, s.cbOutCardData = 0x22;
    s.cbDiscardCount[3] = 60;
    for (int i = 0; i < 60; i++) s.cbDiscardCard[3][i] = 0x31;
    s.cbCardCount = 10;
    // Ten concealed tiles go with the one meld of chair 0. The remainder keeps the values within 1
    // to 9: the tenth tile is 0x21 again, not 0x2A.
    for (int i = 0; i < 10; i++) s.cbCardData[i] = (BYTE)(0x21 + i % 9);
    s.cbMeldCount[0] = 1, s.Melds[0][0] = Meld(ACT_PUNG, 0x09);
    s.cbMeldCount[2] = 4;
    // The chows touch the ends of their suits: 0x17 low runs up to 0x19, 0x02 middle starts at
    // 0x01, and 0x29 high ends on 0x29.
    s.Melds[2][0] = Meld(ACT_CHOW_LOW, 0x17), s.Melds[2][1] = Meld(ACT_CHOW_MID, 0x02);
    s.Melds[2][2] = Meld(ACT_KONG, 0x37), s.Melds[2][3] = Meld(ACT_CHOW_HIGH, 0x29);
    // The two counts belong to one wall and are limited by their sum: 20 + 16 = 36 passes, while a
    // case raises the 16 to 17 and is refused.
    s.wDrawWallUser = 2, s.wReplaceWallUser = 1, s.cbTakenCount[1][1] = 20, s.cbTakenCount[1][0] = 16;
    return s;
}

// One row of the message table. Change edits the valid body of Sub, and Accepted is the verdict
// expected for the edited body.
struct Case {
    const char* Name;
    WORD Sub;
    std::function<void(tagTileMessage&)> Change;
    bool Accepted;
};

}  // namespace

TEST(TileProtocol, SizesAndOffsets) {
    zqtest::TakeAssertLines();
    const WORD subs[] = {SUB_S_GAME_START, SUB_S_OUT_CARD, SUB_S_SEND_CARD, SUB_S_LISTEN_CARD, SUB_S_OPERATE_NOTIFY,
                         SUB_S_OPERATE_RESULT, SUB_S_GAME_END, SUB_S_PHRASE, SUB_S_REPLACE_CARD};
    // Matched to subs by position, so both lists must change together. The numbers are body sizes
    // in bytes.
    const WORD sizes[] = {88, 4, 10, 2, 4, 8, 136, 8, 4};
    for (int i = 0; i < 9; i++) {
        Bytes b = Body(Valid(subs[i]));
        ASSERT_EQ(sizes[i], b.size());
        tagTileMessage m;
        EXPECT_TRUE(DecodeGameMessage(subs[i], b.data(), (WORD)b.size(), m)) << subs[i];
        // All bodies start at the same address in the record, so GameStart serves as the start of
        // whichever message was decoded.
        EXPECT_EQ(0, memcmp(b.data(), &m.GameStart, b.size())) << subs[i];
        EXPECT_EQ(0u, zqtest::TakeAssertLines().size()) << subs[i];
        // The size must match exactly: one byte more, one byte less and an empty body are each
        // refused, with one assert line per refusal, three in all.
        Bytes longer = b;
        longer.push_back(0);
        EXPECT_FALSE(DecodeGameMessage(subs[i], longer.data(), (WORD)longer.size(), m)) << subs[i];
        EXPECT_FALSE(DecodeGameMessage(subs[i], b.data(), (WORD)(b.size() - 1), m)) << subs[i];
        EXPECT_FALSE(DecodeGameMessage(subs[i], nullptr, 0, m)) << subs[i];
        // The flower replacement is refused without a line.
        EXPECT_EQ(subs[i] == SUB_S_REPLACE_CARD ? 0u : 3u, zqtest::TakeAssertLines().size()) << subs[i];
    }
    // Fields at the offsets the server writes them.
    Bytes raw(88, 0);
    // Multi-byte fields are little-endian: bytes 4 and 5 hold 3 and 4 and read as 0x0403. The
    // taken counts start at 18 with two per chair, so byte 25 is [3][1]. The wildcard and both
    // dice need legal values here, since 0 would refuse the whole body.
    raw[0] = 0x37, raw[4] = 3, raw[5] = 4, raw[8] = 1, raw[10] = 1, raw[14] = 2, raw[16] = 3, raw[25] = 7;
    // Two bytes of 0xFF make INVALID_CHAIR; left at 0, the field would name chair 0.
    raw[26] = 0x11, raw[82] = 0xFF, raw[83] = 0xFF, raw[84] = 2;
    tagGameStart start;
    ASSERT_TRUE(DecodeGameStart(raw.data(), 88, start));
    EXPECT_EQ(0x0403u, start.dwDice & 0xFFFF);
    EXPECT_EQ(2, start.wDrawWallUser);
    EXPECT_EQ(3, start.wReplaceWallUser);
    EXPECT_EQ(7, start.cbTakenCount[3][1]);
    EXPECT_EQ(0x11, start.cbCardData[0]);
    EXPECT_EQ(INVALID_CHAIR, start.wFlowerUser);
    EXPECT_EQ(2, start.cbRoundWind);
    // Unknown sub commands are accepted and ignored.
    tagTileMessage m;
    // No size is known for such a command, so a length of 3 is accepted as well.
    EXPECT_TRUE(DecodeGameMessage(107, raw.data(), 3, m));
    EXPECT_EQ(0u, zqtest::TakeAssertLines().size());
}

TEST(TileProtocol, RangesOfEveryMessage) {
    const Case cases[] = {
        {"wind 4 and up not shown but taken", SUB_S_GAME_START, [](tagTileMessage& m) { m.GameStart.cbRoundWind = 9; }, true},
        {"flower chair none", SUB_S_GAME_START, [](tagTileMessage& m) { m.GameStart.wFlowerUser = 3; }, true},
        {"wildcard 0", SUB_S_GAME_START, [](tagTileMessage& m) { m.GameStart.cbWildTile = 0; }, false},
        {"wildcard a flower", SUB_S_GAME_START, [](tagTileMessage& m) { m.GameStart.cbWildTile = 0x38; }, false},
        {"wildcard invalid", SUB_S_GAME_START, [](tagTileMessage& m) { m.GameStart.cbWildTile = 0x0A; }, false},
        {"die 0", SUB_S_GAME_START, [](tagTileMessage& m) { m.GameStart.dwDice = 0x0600; }, false},
        {"die 7", SUB_S_GAME_START, [](tagTileMessage& m) { m.GameStart.dwDice = 0x0701; }, false},
        {"banker 4", SUB_S_GAME_START, [](tagTileMessage& m) { m.GameStart.wBankerUser = 4; }, false},
        {"current none", SUB_S_GAME_START, [](tagTileMessage& m) { m.GameStart.wCurrentUser = INVALID_CHAIR; }, true},
        {"current 4", SUB_S_GAME_START, [](tagTileMessage& m) { m.GameStart.wCurrentUser = 4; }, false},
        {"flower chair 4", SUB_S_GAME_START, [](tagTileMessage& m) { m.GameStart.wFlowerUser = 4; }, false},
        {"draw wall 4", SUB_S_GAME_START, [](tagTileMessage& m) { m.GameStart.wDrawWallUser = 4; }, false},
        {"replacement wall none", SUB_S_GAME_START, [](tagTileMessage& m) { m.GameStart.wReplaceWallUser = 0xFFFF; }, false},
        {"taken 37 of a wall", SUB_S_GAME_START, [](tagTileMessage& m) { m.GameStart.cbTakenCount[0][1] = 37; }, false},
        {"hand tile invalid", SUB_S_GAME_START, [](tagTileMessage& m) { m.GameStart.cbCardData[13] = 0x4A; }, false},
        {"discard chair 4", SUB_S_OUT_CARD, [](tagTileMessage& m) { m.OutCard.wOutCardUser = 4; }, false},
        {"discard tile 0", SUB_S_OUT_CARD, [](tagTileMessage& m) { m.OutCard.cbOutCardData = 0; }, false},
        {"draw unseen (0)", SUB_S_SEND_CARD, [](tagTileMessage& m) { m.SendCard.cbCardData = 0; }, true},
        {"draw with current none", SUB_S_SEND_CARD, [](tagTileMessage& m) { m.SendCard.wCurrentUser = INVALID_CHAIR; }, true},
        {"draw with a flower chair", SUB_S_SEND_CARD, [](tagTileMessage& m) { m.SendCard.wFlowerUser = 0; }, true},
        {"drawn tile 0x1A", SUB_S_SEND_CARD, [](tagTileMessage& m) { m.SendCard.cbCardData = 0x1A; }, false},
        {"current 4", SUB_S_SEND_CARD, [](tagTileMessage& m) { m.SendCard.wCurrentUser = 4; }, false},
        {"flower chair 5", SUB_S_SEND_CARD, [](tagTileMessage& m) { m.SendCard.wFlowerUser = 5; }, false},
        {"receiver none", SUB_S_SEND_CARD, [](tagTileMessage& m) { m.SendCard.wSendCardUser = INVALID_CHAIR; }, false},
        {"listener 4", SUB_S_LISTEN_CARD, [](tagTileMessage& m) { m.ListenCard.wListenUser = 4; }, false},
        {"notify tile 0", SUB_S_OPERATE_NOTIFY, [](tagTileMessage& m) { m.OperateNotify.cbActionCard = 0; }, true},
        {"notify tile 0x40", SUB_S_OPERATE_NOTIFY, [](tagTileMessage& m) { m.OperateNotify.cbActionCard = 0x40; }, false},
        {"concealed kong, provider none", SUB_S_OPERATE_RESULT, [](tagTileMessage& m) {
             // A provider of INVALID_CHAIR is legal in this message, unlike an operating chair of
             // INVALID_CHAIR, which another row shows refused.
             m.OperateResult.cbOperateCode = ACT_KONG, m.OperateResult.cbOperateCard = 0x31;
             m.OperateResult.wProvideUser = INVALID_CHAIR;
         }, true},
        {"operating chair none", SUB_S_OPERATE_RESULT, [](tagTileMessage& m) { m.OperateResult.wOperateUser = INVALID_CHAIR; }, false},
        {"provider 4", SUB_S_OPERATE_RESULT, [](tagTileMessage& m) { m.OperateResult.wProvideUser = 4; }, false},
        {"chow at 0x0A", SUB_S_OPERATE_RESULT, [](tagTileMessage& m) {
             // The values of a suit end at 9, so 0x0A is no tile and the chow has no valid start.
             m.OperateResult.cbOperateCode = ACT_CHOW_LOW, m.OperateResult.cbOperateCard = 0x0A;
         }, false},
        {"chow leaving its suit", SUB_S_OPERATE_RESULT, [](tagTileMessage& m) { m.OperateResult.cbOperateCard = 0x12; }, false},
        {"pung of a flower", SUB_S_OPERATE_RESULT, [](tagTileMessage& m) {
             // 0x39 is a valid tile but a flower, so this row tests the rule for melds and not the
             // tile range.
             m.OperateResult.cbOperateCode = ACT_PUNG, m.OperateResult.cbOperateCard = 0x39;
         }, false},
        {"two kinds at once", SUB_S_OPERATE_RESULT, [](tagTileMessage& m) { m.OperateResult.cbOperateCode = 0x18; }, false},
        {"drawn game", SUB_S_GAME_END, [](tagTileMessage& m) {
             // With no winner, both the provider and the winning tile take their "none" values,
             // INVALID_CHAIR and 0.
             m.GameEnd.wProvideUser = INVALID_CHAIR, m.GameEnd.cbProvideCard = 0, m.GameEnd.dwWinKind[2] = 0;
         }, true},
        {"provider 4", SUB_S_GAME_END, [](tagTileMessage& m) { m.GameEnd.wProvideUser = 4; }, false},
        {"winning tile invalid", SUB_S_GAME_END, [](tagTileMessage& m) { m.GameEnd.cbProvideCard = 0x50; }, false},
        {"15 tiles in a hand", SUB_S_GAME_END, [](tagTileMessage& m) { m.GameEnd.cbCardCount[0] = 15; }, false},
        {"a hand tile 0 within the count", SUB_S_GAME_END, [](tagTileMessage& m) { m.GameEnd.cbCardCount[1] = 1; }, false},
        {"phrase chair 4", SUB_S_PHRASE, [](tagTileMessage& m) { m.Phrase.wChairID = 4; }, false},
        {"flower chair none", SUB_S_REPLACE_CARD, [](tagTileMessage& m) { m.ReplaceCard.wReplaceUser = INVALID_CHAIR; }, false},
        {"not a flower", SUB_S_REPLACE_CARD, [](tagTileMessage& m) { m.ReplaceCard.cbReplaceCard = 0x37; }, false},
    };
    zqtest::TakeAssertLines();
    for (const Case& c : cases) {
        tagTileMessage in = Valid(c.Sub);
        c.Change(in);
        Bytes b = Body(in);
        tagTileMessage out;
        // The fill makes any write to the record visible, and the copy taken next is what a
        // refused body is compared with.
        memset(&out, 0xCD, sizeof(out));
        tagTileMessage before = out;
        EXPECT_EQ(c.Accepted, DecodeGameMessage(c.Sub, b.data(), (WORD)b.size(), out)) << c.Name;
        const BYTE* pOut = reinterpret_cast<const BYTE*>(&out.GameStart);
        if (c.Accepted) {
            EXPECT_EQ(0, memcmp(b.data(), pOut, b.size())) << c.Name;
            EXPECT_EQ(0u, zqtest::TakeAssertLines().size()) << c.Name;
        } else {
            // Compares the body's bytes only; wSubCmdID is outside this check.
            EXPECT_EQ(0, memcmp(&before.GameStart, pOut, b.size())) << c.Name << ": the record changed";
            // Asks for at least one line, as the number may differ between messages. The flower
            // replacement also reports a bad range, although it refuses a wrong size silently.
            EXPECT_LE(1u, zqtest::TakeAssertLines().size()) << c.Name;
        }
    }
}

TEST(TileProtocol, Scenes) {
    // Lines is the exact number of assert lines. It is separate from Accepted because a wildcard
    // of 0 is reported but still taken, unlike in the start message, and a bad meld or meld count
    // gives two lines where other refusals give one.
    struct {
        const char* Name;
        std::function<void(tagScenePlay&)> Change;
        bool Accepted;
        size_t Lines;
    } cases[] = {
        {"as dealt", [](tagScenePlay&) {}, true, 0},
        {"wildcard 0 is reported and taken", [](tagScenePlay& s) { s.cbWildTile = 0; }, true, 1},
        {"wind 4", [](tagScenePlay& s) { s.cbRoundWind = 4; }, true, 0},
        {"current chair set, no last discard", [](tagScenePlay& s) {
             // Every "none" value of the scene at once: no last discard chair, and 0 for the
             // discarded, drawn and action tiles.
             s.wCurrentUser = 1, s.wOutCardUser = INVALID_CHAIR, s.cbOutCardData = 0, s.cbSendCardData = 0, s.cbActionCard = 0;
         }, true, 0},
        {"wildcard a flower", [](tagScenePlay& s) { s.cbWildTile = 0x3A; }, false, 1},
        {"banker none", [](tagScenePlay& s) { s.wBankerUser = INVALID_CHAIR; }, false, 1},
        {"current 4", [](tagScenePlay& s) { s.wCurrentUser = 4; }, false, 1},
        {"last discard chair 4", [](tagScenePlay& s) { s.wOutCardUser = 4; }, false, 1},
        {"flower chair 4", [](tagScenePlay& s) { s.wFlowerUser = 4; }, false, 1},
        {"last tile invalid", [](tagScenePlay& s) { s.cbOutCardData = 0x0F; }, false, 1},
        {"drawn tile invalid", [](tagScenePlay& s) { s.cbSendCardData = 0x2A; }, false, 1},
        {"61 discards", [](tagScenePlay& s) { s.cbDiscardCount[3] = 61; }, false, 1},
        {"a discard 0 within the count", [](tagScenePlay& s) { s.cbDiscardCount[0] = 1; }, false, 1},
        {"15 tiles in the hand", [](tagScenePlay& s) { s.cbCardCount = 15; }, false, 1},
        {"a hand tile invalid", [](tagScenePlay& s) { s.cbCardData[9] = 0x40; }, false, 1},
        {"five melds", [](tagScenePlay& s) { s.cbMeldCount[2] = 5; }, false, 2},
        {"a chow at 0x0F", [](tagScenePlay& s) { s.Melds[0][0] = Meld(ACT_CHOW_LOW, 0x0F); }, false, 2},
        {"a meld of unknown kind", [](tagScenePlay& s) { s.Melds[2][3].MeldKind = 0x20; }, false, 2},
        {"a meld's tiles not its own", [](tagScenePlay& s) { s.Melds[2][1].Tiles[2] = 0x04; }, false, 2},
        {"a bad meld past the count is not read", [](tagScenePlay& s) { s.Melds[0][1] = Meld(ACT_CHOW_LOW, 0x0F); }, true, 0},
        {"draw wall none", [](tagScenePlay& s) { s.wDrawWallUser = INVALID_CHAIR; }, false, 1},
        {"taken counts above a wall", [](tagScenePlay& s) { s.cbTakenCount[1][0] = 17; }, false, 1},
    };
    zqtest::TakeAssertLines();
    for (const auto& c : cases) {
        tagScenePlay s = ValidPlay();
        c.Change(s);
        tagTileScene out;
        memset(&out, 0xCD, sizeof(out));
        EXPECT_EQ(c.Accepted, DecodeGameScene(GS_PLAYING, &s, sizeof(s), out)) << c.Name;
        // An accepted scene must match byte for byte. After a refusal one field stands for the
        // record: the valid scene has a cell score of 100, so a copy would replace the 0xCDCDCDCD
        // fill.
        if (c.Accepted) EXPECT_EQ(0, memcmp(&s, &out.Play, sizeof(s))) << c.Name;
        else EXPECT_EQ(0xCDCDCDCDu, out.Play.dwCellScore) << c.Name;
        EXPECT_EQ(c.Lines, zqtest::TakeAssertLines().size()) << c.Name;
    }
    // Status and size belong together.
    tagScenePlay play = ValidPlay();
    // The free scene is 16 bytes and the playing scene 480. The calls below try each size one byte
    // short, each status with the other's scene, and status 100, which is neither.
    tagSceneFree free = {1000, 0, 3, {}};
    tagTileScene out;
    EXPECT_TRUE(DecodeGameScene(GS_FREE, &free, 16, out));
    EXPECT_EQ(3, out.Free.wBankerUser);
    EXPECT_FALSE(DecodeGameScene(GS_FREE, &free, 15, out));
    EXPECT_FALSE(DecodeGameScene(GS_PLAYING, &play, 479, out));
    EXPECT_FALSE(DecodeGameScene(GS_PLAYING, &free, 16, out));
    EXPECT_FALSE(DecodeGameScene(GS_FREE, &play, 480, out));
    EXPECT_FALSE(DecodeGameScene(100, &play, 480, out));
    // Status and size are right this time, so only the banker's range can refuse the scene.
    free.wBankerUser = 4;
    EXPECT_FALSE(DecodeGameScene(GS_FREE, &free, 16, out));
    // Five refusals for status or size and one for the banker, each with a single line; the
    // accepted scene adds none.
    EXPECT_EQ(6u, zqtest::TakeAssertLines().size());
}

// The request lists the called tile first and then the others of the meld in rising order, so a
// middle chow on 0x13 gives 0x13, 0x12, 0x14. A kong also fills just three slots. ACT_NULL and
// ACT_WIN leave all three at 0, even with a tile passed in.
TEST(TileProtocol, OperateRequestTiles) {
    struct {
        BYTE Code, Tile;
        BYTE Tiles[3];
    } cases[] = {
        {ACT_CHOW_LOW, 0x13, {0x13, 0x14, 0x15}}, {ACT_CHOW_MID, 0x13, {0x13, 0x12, 0x14}},
        {ACT_CHOW_HIGH, 0x13, {0x13, 0x11, 0x12}}, {ACT_PUNG, 0x35, {0x35, 0x35, 0x35}},
        {ACT_KONG, 0x09, {0x09, 0x09, 0x09}},      {ACT_NULL, 0x09, {0, 0, 0}},
        {ACT_WIN, 0x09, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        tagOperateRequest r = MakeOperateRequest(c.Code, c.Tile);
        EXPECT_EQ(c.Code, r.cbOperateCode);
        EXPECT_EQ(0, memcmp(c.Tiles, r.cbOperateCard, 3)) << (int)c.Code;
    }
}
