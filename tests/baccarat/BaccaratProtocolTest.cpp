// The baccarat game's server messages and scenes: exact sizes, areas,
// banker chairs, the card counts of dealt hands, a refused body leaving the
// record alone, and the hand of a game end fed to the rules.
#include <gtest/gtest.h>
#include "games/baccarat/BaccaratProtocol.h"
#include "support/AssertLines.h"
#include <functional>
#include <string.h>
#include <vector>

namespace {

// Feeds message and scene bodies to the two decoders and checks what they accept, what they write
// and what they log. A body starts from a valid form at its exact size; the tables then change a
// field or the size, so that a refusal has a single cause. A refusal must leave one assert line,
// which is why the tests empty that list first and take it again after each step. One test carries
// a decoded scene on into the rules and deduces the winner from it.
class LogFolder : public ::testing::Environment {
public:
    // Runs once before the first test. The framework owns the registered object and deletes it, so
    // nothing here does.
    void SetUp() override { zqtest::ScratchLogFolder(L"baccaratlogic"); }
};
::testing::Environment* const g_LogFolder = ::testing::AddGlobalTestEnvironment(new LogFolder);

typedef std::vector<BYTE> Bytes;

// Messages of fixed size. The record list is missing because its length varies; the size test
// covers it separately.
const struct {
    WORD Sub;
    WORD Size;
} kSizes[] = {
    {SUB_S_GAME_FREE, 1},     {SUB_S_GAME_START, 32},     {SUB_S_PLACE_JETTON, 24},      {SUB_S_GAME_END, 64},
    {SUB_S_APPLY_BANKER, 2},  {SUB_S_CHANGE_BANKER, 16},  {SUB_S_PLACE_JETTON_FAIL, 16}, {SUB_S_CANCEL_BANKER, 66},
};

// Valid bodies: area 1 where there is one, two cards a side in a game end.
Bytes Valid(WORD wSub, WORD wSize) {
    // Zeros will do for the other messages, chair 0 included, but area 0 and a card count of 0 are
    // refused.
    Bytes b(wSize, 0);
    if (wSub == SUB_S_PLACE_JETTON) b[2] = 1;
    if (wSub == SUB_S_PLACE_JETTON_FAIL) b[0] = 1;
    // The player's and the banker's card counts, at offsets 1 and 2 of the body.
    if (wSub == SUB_S_GAME_END) b[1] = b[2] = 2;
    return b;
}

WORD SizeOf(WORD wSub) {
    for (const auto& s : kSizes)
        if (s.Sub == wSub) return s.Size;
    // A message missing from the table yields 0.
    return 0;
}

}  // namespace

TEST(BaccaratProtocol, Sizes) {
    zqtest::TakeAssertLines();
    for (const auto& s : kSizes) {
        Bytes b = Valid(s.Sub, s.Size);
        tagBaccaratMessage m;
        EXPECT_TRUE(DecodeGameMessage(s.Sub, b.data(), s.Size, m)) << s.Sub;
        EXPECT_EQ(0u, zqtest::TakeAssertLines().size()) << s.Sub;
        // The buffer really grows by a byte, so the call with the larger size does not read past
        // it. The shorter call reuses the same buffer.
        b.push_back(0);
        EXPECT_FALSE(DecodeGameMessage(s.Sub, b.data(), (WORD)(s.Size + 1), m)) << s.Sub;
        EXPECT_FALSE(DecodeGameMessage(s.Sub, b.data(), (WORD)(s.Size - 1), m)) << s.Sub;
        // One line for the body that is too long and one for the body that is too short.
        EXPECT_EQ(2u, zqtest::TakeAssertLines().size()) << s.Sub;
    }
    // Two records of five bytes each; 10 / 5 gives the count of 2 checked below.
    const BYTE records[10] = {4, 1, 0, 8, 3, 0, 0, 1, 5, 5};
    tagBaccaratMessage m;
    ASSERT_TRUE(DecodeGameMessage(SUB_S_SEND_RECORD, records, 10, m));
    ASSERT_EQ(2, m.wRecordCount);
    EXPECT_EQ(4, m.pRecords[0].cbKingWinner);
    EXPECT_EQ(8, m.pRecords[0].cbPlayerCount);
    EXPECT_EQ(1, m.pRecords[1].cbBankerTwoPair);
    EXPECT_EQ(5, m.pRecords[1].cbBankerCount);
    // An empty history is valid, even with a null pointer.
    EXPECT_TRUE(DecodeGameMessage(SUB_S_SEND_RECORD, nullptr, 0, m));
    EXPECT_EQ(0, m.wRecordCount);
    EXPECT_EQ(0u, zqtest::TakeAssertLines().size());
    // 7 is not a multiple of 5, so the list would end in the middle of a record.
    EXPECT_FALSE(DecodeGameMessage(SUB_S_SEND_RECORD, records, 7, m));
    EXPECT_EQ(1u, zqtest::TakeAssertLines().size());
    // Sub 105 is not one of the game's: logged, accepted.
    EXPECT_TRUE(DecodeGameMessage(105, records, 4, m));
    EXPECT_EQ(1u, zqtest::TakeAssertLines().size());
}

TEST(BaccaratProtocol, Ranges) {
    // The rows sit on both sides of each limit: areas 1 to 8, two or three cards a side, banker
    // chairs up to 99. INVALID_CHAIR is accepted for a game start, where it means that no player
    // is banker.
    struct {
        const char* Name;
        WORD Sub;
        std::function<void(tagBaccaratMessage&)> Change;
        bool Accepted;
    } cases[] = {
        {"bet on area 8", SUB_S_PLACE_JETTON, [](tagBaccaratMessage& m) { m.PlaceJetton.cbJettonArea = 8; }, true},
        {"bet on area 0", SUB_S_PLACE_JETTON, [](tagBaccaratMessage& m) { m.PlaceJetton.cbJettonArea = 0; }, false},
        {"bet on area 9", SUB_S_PLACE_JETTON, [](tagBaccaratMessage& m) { m.PlaceJetton.cbJettonArea = 9; }, false},
        {"refused bet on area 8", SUB_S_PLACE_JETTON_FAIL, [](tagBaccaratMessage& m) { m.PlaceJettonFail.cbJettonArea = 8; }, true},
        {"refused bet on area 0", SUB_S_PLACE_JETTON_FAIL, [](tagBaccaratMessage& m) { m.PlaceJettonFail.cbJettonArea = 0; }, false},
        {"refused bet on area 9", SUB_S_PLACE_JETTON_FAIL, [](tagBaccaratMessage& m) { m.PlaceJettonFail.cbJettonArea = 9; }, false},
        {"three cards a side", SUB_S_GAME_END, [](tagBaccaratMessage& m) {
             m.GameEnd.cbCardCount[0] = m.GameEnd.cbCardCount[1] = 3;
         }, true},
        {"player count 1", SUB_S_GAME_END, [](tagBaccaratMessage& m) { m.GameEnd.cbCardCount[0] = 1; }, false},
        {"player count 4", SUB_S_GAME_END, [](tagBaccaratMessage& m) { m.GameEnd.cbCardCount[0] = 4; }, false},
        {"banker count 0", SUB_S_GAME_END, [](tagBaccaratMessage& m) { m.GameEnd.cbCardCount[1] = 0; }, false},
        {"banker count 255", SUB_S_GAME_END, [](tagBaccaratMessage& m) { m.GameEnd.cbCardCount[1] = 255; }, false},
        {"start without a player banker", SUB_S_GAME_START, [](tagBaccaratMessage& m) { m.GameStart.wBankerUser = INVALID_CHAIR; }, true},
        {"start with banker 100", SUB_S_GAME_START, [](tagBaccaratMessage& m) { m.GameStart.wBankerUser = 100; }, false},
        {"change to banker 99", SUB_S_CHANGE_BANKER, [](tagBaccaratMessage& m) { m.ChangeBanker.wBankerUser = 99; }, true},
        {"change to banker 100", SUB_S_CHANGE_BANKER, [](tagBaccaratMessage& m) { m.ChangeBanker.wBankerUser = 100; }, false},
    };
    zqtest::TakeAssertLines();
    for (const auto& c : cases) {
        const WORD wSize = SizeOf(c.Sub);
        tagBaccaratMessage in;
        memset(&in, 0, sizeof(in));
        Bytes valid = Valid(c.Sub, wSize);
        // The bodies share their storage in the message, so copying to GameStart also fills the
        // member that Change edits next.
        memcpy(&in.GameStart, valid.data(), wSize);
        c.Change(in);
        tagBaccaratMessage out;
        // The fill pattern makes a write to the output visible: after a refusal the first byte
        // must still be 0xCD.
        memset(&out, 0xCD, sizeof(out));
        EXPECT_EQ(c.Accepted, DecodeGameMessage(c.Sub, &in.GameStart, wSize, out)) << c.Name;
        const BYTE* pOut = reinterpret_cast<const BYTE*>(&out.GameStart);
        // Compares just the bytes of this message; what lies behind them in the record is not
        // checked.
        if (c.Accepted) EXPECT_EQ(0, memcmp(&in.GameStart, pOut, wSize)) << c.Name;
        else EXPECT_EQ(0xCD, pOut[0]) << c.Name << ": the record changed";
        EXPECT_EQ(c.Accepted ? 0u : 1u, zqtest::TakeAssertLines().size()) << c.Name;
    }
    tagCancelBanker cancel;
    cancel.wCancelUser = 3;
    // Fills the name completely and leaves no terminator. The decoder has to put one in the last
    // of the 32 places, so 31 characters remain.
    for (WCHAR& ch : cancel.szCancelUser) ch = L'庄';
    tagBaccaratMessage m;
    ASSERT_TRUE(DecodeGameMessage(SUB_S_CANCEL_BANKER, &cancel, sizeof(cancel), m));
    EXPECT_EQ(31u, wcslen(m.CancelBanker.szCancelUser));
}

TEST(BaccaratProtocol, ScenesAndTheHandOfAGame) {
    tagStatusPlay play = {};
    play.wBankerUser = INVALID_CHAIR, play.cbGameStatus = GS_GAME_END;
    play.cbCardCount[0] = 3, play.cbCardCount[1] = 2;
    // One row of three for each side. The player has 9 + 9 + 0 = 18, so 8, and the banker 2 + 3 =
    // 5; the third banker slot is unused.
    const BYTE cards[2][3] = {{0x09, 0x19, 0x2D}, {0x02, 0x03, 0x00}};
    memcpy(play.cbTableCard, cards, sizeof(cards));
    // The totals are ordered by index, not by area number; the check below gets to the same slot
    // through AreaToIndex.
    play.llAllJettonScore[INDEX_XIAN_JIA] = 1000;
    tagBaccaratScene scene;
    zqtest::TakeAssertLines();
    ASSERT_TRUE(DecodeGameScene(GS_GAME_END, &play, sizeof(play), scene));
    EXPECT_EQ(1000, scene.Play.llAllJettonScore[AreaToIndex(ID_XIAN_JIA)]);
    // The scene's hand given to the rules: 8 against 5.
    tagHandRecord hand = MakeHandRecord(scene.Play.cbCardCount, scene.Play.cbTableCard);
    BYTE winner, king, pp, bp;
    CGameLogic::DeduceWinner(hand, winner, king, pp, bp);
    EXPECT_EQ(ID_XIAN_JIA, winner);
    EXPECT_EQ(ID_XIAN_TIAN_WANG, king);
    // The two nines make the player's pair although their suits differ.
    EXPECT_EQ(1, pp);
    // In the betting status the cards are not dealt yet.
    play.cbGameStatus = GS_BETTING, play.cbCardCount[0] = play.cbCardCount[1] = 0;
    EXPECT_TRUE(DecodeGameScene(GS_BETTING, &play, sizeof(play), scene));
    tagStatusFree free = {};
    free.wBankerUser = 5;
    EXPECT_TRUE(DecodeGameScene(GS_FREE, &free, sizeof(free), scene));
    EXPECT_EQ(0u, zqtest::TakeAssertLines().size());

    // Status is the one handed to the decoder; the record carries its own in cbGameStatus, and a 0
    // there is refused as well.
    struct {
        const char* Name;
        BYTE Status;
        std::function<void(tagStatusPlay&)> Change;
        WORD Size;
    } refused[] = {
        {"status 5", 5, [](tagStatusPlay&) {}, sizeof(tagStatusPlay)},
        {"short", GS_BETTING, [](tagStatusPlay&) {}, sizeof(tagStatusPlay) - 1},
        {"free size in the free status", GS_FREE, [](tagStatusPlay&) {}, sizeof(tagStatusFree) + 1},
        {"own status 0", GS_BETTING, [](tagStatusPlay& p) { p.cbGameStatus = 0; }, sizeof(tagStatusPlay)},
        {"ended with a player count of 0", GS_GAME_END, [](tagStatusPlay& p) {
             // The banker's count is made valid, so that the player's count of 0, left from the
             // betting state, is the one reason for the refusal.
             p.cbGameStatus = GS_GAME_END, p.cbCardCount[1] = 2;
         }, sizeof(tagStatusPlay)},
        {"ended with a banker count of 6", GS_GAME_END, [](tagStatusPlay& p) {
             p.cbGameStatus = GS_GAME_END, p.cbCardCount[0] = 2, p.cbCardCount[1] = 6;
         }, sizeof(tagStatusPlay)},
        {"banker 100", GS_BETTING, [](tagStatusPlay& p) { p.wBankerUser = 100; }, sizeof(tagStatusPlay)},
    };
    for (const auto& r : refused) {
        // A copy, so that the change of one row does not reach the next.
        tagStatusPlay p = play;
        r.Change(p);
        // Restores the pattern before each row; a refused scene must leave it in place.
        memset(&scene, 0xCD, sizeof(scene));
        EXPECT_FALSE(DecodeGameScene(r.Status, &p, r.Size, scene)) << r.Name;
        EXPECT_EQ(0xCDu, scene.Play.cbCardCount[0]) << r.Name;
        EXPECT_EQ(1u, zqtest::TakeAssertLines().size()) << r.Name;
    }
    free.wBankerUser = 100;
    EXPECT_FALSE(DecodeGameScene(GS_FREE, &free, sizeof(free), scene));
    EXPECT_EQ(1u, zqtest::TakeAssertLines().size());
    // The area of each index and back.
    for (BYTE i = 0; i < AREA_COUNT; i++) EXPECT_EQ(i, AreaToIndex(g_cbIndexArea[i]));
    EXPECT_EQ(ID_PING_JIA, g_cbIndexArea[0]);
    EXPECT_EQ(ID_ZHUANG_DUI_ZI, g_cbIndexArea[7]);
    tagPlaceJettonRequest bet = MakePlaceJetton(ID_XIAN_DUI_ZI, 100);
    // The area in byte 0, zeros up to offset 8, then the score of 100 as a little-endian 64-bit
    // number. Comparing 16 bytes covers the gap after the area too, so it has to be zero.
    const BYTE want[16] = {7, 0, 0, 0, 0, 0, 0, 0, 100};
    EXPECT_EQ(0, memcmp(want, &bet, 16));
}
