// The ox betting game's server messages and scenes: exact sizes, the ranges
// of areas and chairs, the "none" banker accepted, a refused body leaving the
// record alone, and the bodies the client sends.
#include <gtest/gtest.h>
#include "games/bullclient/BullProtocol.h"
#include "support/AssertLines.h"
#include <functional>
#include <string.h>
#include <vector>

namespace {

// Runs once before the first test and sends the log to a scratch folder, because many cases below
// provoke log lines on purpose and count them. Googletest takes ownership of the object and
// deletes it.
class LogFolder : public ::testing::Environment {
public:
    void SetUp() override { zqtest::ScratchLogFolder(L"bulllogic"); }
};
::testing::Environment* const g_LogFolder = ::testing::AddGlobalTestEnvironment(new LogFolder);

typedef std::vector<BYTE> Bytes;

// The messages of fixed length with their body sizes in bytes. SUB_S_SEND_RECORD is absent because
// its length varies; the Ranges test looks its sizes up here too.
const struct {
    WORD Sub;
    WORD Size;
} kSizes[] = {
    {SUB_S_GAME_FREE, 1},       {SUB_S_GAME_START, 432},         {SUB_S_PLACE_JETTON, 24}, {SUB_S_GAME_END, 96},
    {SUB_S_APPLY_BANKER, 2},    {SUB_S_CHANGE_BANKER, 16},       {SUB_S_PLACE_JETTON_FAIL, 16},
    {SUB_S_CANCEL_BANKER, 64},  {SUB_S_CONTROL_REPLY, 22},       {SUB_S_PLAYER_BETS, 112},
};

// A valid body: zeros with area 1 where a message has one.
Bytes Valid(WORD wSub, WORD wSize) {
    Bytes b(wSize, 0);
    // Zero is a valid chair and banker but not a valid area, so the two bet messages need this
    // byte set or they would be refused even at the right size.
    if (wSub == SUB_S_PLACE_JETTON || wSub == SUB_S_PLACE_JETTON_FAIL) b[2] = 1;
    return b;
}

}  // namespace

TEST(BullProtocol, Sizes) {
    // Taking the lines also clears them, so the counts below start from zero whatever ran before.
    zqtest::TakeAssertLines();
    for (const auto& s : kSizes) {
        Bytes b = Valid(s.Sub, s.Size);
        tagBullMessage m;
        EXPECT_TRUE(DecodeGameMessage(s.Sub, b.data(), s.Size, m)) << s.Sub;
        EXPECT_EQ(0u, zqtest::TakeAssertLines().size()) << s.Sub;
        // The buffer really grows by one byte, so the oversized call is given memory that exists.
        b.push_back(0);
        EXPECT_FALSE(DecodeGameMessage(s.Sub, b.data(), (WORD)(s.Size + 1), m)) << s.Sub;
        EXPECT_FALSE(DecodeGameMessage(s.Sub, b.data(), (WORD)(s.Size - 1), m)) << s.Sub;
        // One line for the long body and one for the short one.
        EXPECT_EQ(2u, zqtest::TakeAssertLines().size()) << s.Sub;
    }
    // Records: whole ones only, none is valid.
    const BYTE records[8] = {1, 0, 0, 1, 0, 1, 1, 0};
    tagBullMessage m;
    ASSERT_TRUE(DecodeGameMessage(SUB_S_SEND_RECORD, records, 8, m));
    ASSERT_EQ(2, m.wRecordCount);
    EXPECT_EQ(1, m.pRecords[0].cbWinArea1);
    EXPECT_EQ(1, m.pRecords[0].cbWinArea4);
    EXPECT_EQ(1, m.pRecords[1].cbWinArea3);
    EXPECT_EQ(1, m.pRecords[1].cbWinArea2);
    // An empty history is valid: a null body of size 0 gives no records and no log line.
    EXPECT_TRUE(DecodeGameMessage(SUB_S_SEND_RECORD, nullptr, 0, m));
    EXPECT_EQ(0, m.wRecordCount);
    EXPECT_EQ(0u, zqtest::TakeAssertLines().size());
    // Six bytes are one record and a half. The whole body is refused, not cut down to the first
    // record.
    EXPECT_FALSE(DecodeGameMessage(SUB_S_SEND_RECORD, records, 6, m));
    EXPECT_EQ(1u, zqtest::TakeAssertLines().size());
    // An unknown sub command is logged and accepted.
    EXPECT_TRUE(DecodeGameMessage(105, records, 3, m));
    EXPECT_EQ(1u, zqtest::TakeAssertLines().size());
}

TEST(BullProtocol, Ranges) {
    struct {
        const char* Name;
        WORD Sub;
        // Alters a single field of an otherwise valid body, so a refusal can come from that field
        // alone. Chairs run from 0 to 99 and areas from 1 to 4; a banker may also be
        // INVALID_CHAIR, while a betting chair may not.
        std::function<void(tagBullMessage&)> Change;
        bool Accepted;
    } cases[] = {
        {"bet of chair 99 on area 4", SUB_S_PLACE_JETTON, [](tagBullMessage& m) {
             m.PlaceJetton.wChairID = 99, m.PlaceJetton.cbJettonArea = 4, m.PlaceJetton.llJettonScore = 1000;
         }, true},
        {"bet of chair 100", SUB_S_PLACE_JETTON, [](tagBullMessage& m) { m.PlaceJetton.wChairID = 100; }, false},
        {"bet of no chair", SUB_S_PLACE_JETTON, [](tagBullMessage& m) { m.PlaceJetton.wChairID = INVALID_CHAIR; }, false},
        {"bet on area 0", SUB_S_PLACE_JETTON, [](tagBullMessage& m) { m.PlaceJetton.cbJettonArea = 0; }, false},
        {"bet on area 5", SUB_S_PLACE_JETTON, [](tagBullMessage& m) { m.PlaceJetton.cbJettonArea = 5; }, false},
        {"refused bet on area 4", SUB_S_PLACE_JETTON_FAIL, [](tagBullMessage& m) { m.PlaceJettonFail.cbJettonArea = 4; }, true},
        {"refused bet on area 0", SUB_S_PLACE_JETTON_FAIL, [](tagBullMessage& m) { m.PlaceJettonFail.cbJettonArea = 0; }, false},
        {"refused bet on area 9", SUB_S_PLACE_JETTON_FAIL, [](tagBullMessage& m) { m.PlaceJettonFail.cbJettonArea = 9; }, false},
        {"bets of chair 100", SUB_S_PLAYER_BETS, [](tagBullMessage& m) { m.PlayerBets.wChairID = 100; }, false},
        {"bets of chair 42", SUB_S_PLAYER_BETS, [](tagBullMessage& m) { m.PlayerBets.wChairID = 42; }, true},
        {"start without a player banker", SUB_S_GAME_START, [](tagBullMessage& m) { m.GameStart.wBankerUser = INVALID_CHAIR; }, true},
        {"start with banker 100", SUB_S_GAME_START, [](tagBullMessage& m) { m.GameStart.wBankerUser = 100; }, false},
        {"change to no banker", SUB_S_CHANGE_BANKER, [](tagBullMessage& m) { m.ChangeBanker.wBankerUser = INVALID_CHAIR; }, true},
        {"change to banker 0xFFFE", SUB_S_CHANGE_BANKER, [](tagBullMessage& m) { m.ChangeBanker.wBankerUser = 0xFFFE; }, false},
    };
    zqtest::TakeAssertLines();
    for (const auto& c : cases) {
        tagBullMessage in;
        memset(&in, 0, sizeof(in));
        WORD wSize = 0;
        for (const auto& s : kSizes)
            if (s.Sub == c.Sub) wSize = s.Size;
        Bytes valid = Valid(c.Sub, wSize);
        // The message records share the same storage, so a body copied in at GameStart is what the
        // case then edits as PlaceJetton, ChangeBanker and so on.
        memcpy(&in.GameStart, valid.data(), wSize);
        c.Change(in);
        tagBullMessage out;
        // A pattern that no accepted body here begins with, so a refused message that wrote to the
        // start of the record would be seen.
        memset(&out, 0xCD, sizeof(out));
        EXPECT_EQ(c.Accepted, DecodeGameMessage(c.Sub, &in.GameStart, wSize, out)) << c.Name;
        const BYTE* pOut = reinterpret_cast<const BYTE*>(&out.GameStart);
        // An accepted body must arrive byte for byte, not just in the field under test.
        if (c.Accepted) EXPECT_EQ(0, memcmp(&in.GameStart, pOut, wSize)) << c.Name;
        else EXPECT_EQ(0xCD, pOut[0]) << c.Name << ": the record changed";
        EXPECT_EQ(c.Accepted ? 0u : 1u, zqtest::TakeAssertLines().size()) << c.Name;
    }
}

TEST(BullProtocol, NamesEndWithinTheirFields) {
    tagCancelBanker cancel;
    // Fills the field to its last character, leaving no terminator. The field takes 64 bytes, 32
    // characters, so the decoder has to end the name at 31, or wcslen would read on past it.
    for (WCHAR& c : cancel.szCancelUser) c = L'名';
    tagBullMessage m;
    ASSERT_TRUE(DecodeGameMessage(SUB_S_CANCEL_BANKER, &cancel, sizeof(cancel), m));
    EXPECT_EQ(31u, wcslen(m.CancelBanker.szCancelUser));
    tagPlayerBets bets = {};
    for (WCHAR& c : bets.szNickName) c = L'a';
    // A bet sent along with the overlong name, to show that ending the name leaves the amounts
    // alone.
    bets.llAreaBet[3] = 5000;
    ASSERT_TRUE(DecodeGameMessage(SUB_S_PLAYER_BETS, &bets, sizeof(bets), m));
    EXPECT_EQ(38u, wcslen(m.PlayerBets.szNickName));
    EXPECT_EQ(5000, m.PlayerBets.llAreaBet[3]);
}

TEST(BullProtocol, Scenes) {
    tagStatusFree free = {};
    free.cbLowMultiple = 1, free.wBankerUser = INVALID_CHAIR, free.llAreaLimitScore = 1000000;
    tagStatusPlay play = {};
    // The record carries its own status, which has to be one of the two playing ones; the refused
    // rows below try 0 and 102.
    play.cbLowMultiple = 0, play.wBankerUser = 7, play.cbGameStatus = GS_GAME_END, play.cbTableCard[0][0] = 0x41;
    tagBullScene scene;
    zqtest::TakeAssertLines();
    ASSERT_TRUE(DecodeGameScene(GS_FREE, &free, sizeof(free), scene));
    EXPECT_EQ(1000000, scene.Free.llAreaLimitScore);
    ASSERT_TRUE(DecodeGameScene(GS_GAME_END, &play, sizeof(play), scene));
    EXPECT_EQ(0x41, scene.Play.cbTableCard[0][0]);
    // Status 100 and 101 both carry the playing record; its own status says which.
    play.cbGameStatus = GS_BETTING;
    EXPECT_TRUE(DecodeGameScene(GS_GAME_END, &play, sizeof(play), scene));
    EXPECT_TRUE(DecodeGameScene(GS_BETTING, &play, sizeof(play), scene));
    EXPECT_EQ(0u, zqtest::TakeAssertLines().size());
    struct {
        const char* Name;
        BYTE Status;
        // Works on copies of the two valid scenes, so one row's damage does not reach the next.
        std::function<void(tagStatusFree&, tagStatusPlay&)> Change;
        // The size claimed to the decoder, which can differ from the record's real size.
        WORD Size;
    } refused[] = {
        {"status 5", 5, [](tagStatusFree&, tagStatusPlay&) {}, sizeof(tagStatusPlay)},
        {"free scene short", GS_FREE, [](tagStatusFree&, tagStatusPlay&) {}, sizeof(tagStatusFree) - 1},
        {"playing scene in the free status", GS_FREE, [](tagStatusFree&, tagStatusPlay&) {}, sizeof(tagStatusPlay)},
        {"playing scene long", GS_BETTING, [](tagStatusFree&, tagStatusPlay&) {}, sizeof(tagStatusPlay) + 1},
        {"free banker 100", GS_FREE, [](tagStatusFree& f, tagStatusPlay&) { f.wBankerUser = 100; }, sizeof(tagStatusFree)},
        {"playing banker 100", GS_BETTING, [](tagStatusFree&, tagStatusPlay& p) { p.wBankerUser = 100; }, sizeof(tagStatusPlay)},
        {"playing status 0 inside", GS_BETTING, [](tagStatusFree&, tagStatusPlay& p) { p.cbGameStatus = 0; }, sizeof(tagStatusPlay)},
        {"playing status 102 inside", GS_GAME_END, [](tagStatusFree&, tagStatusPlay& p) { p.cbGameStatus = 102; }, sizeof(tagStatusPlay)},
    };
    for (const auto& r : refused) {
        tagStatusFree f = free;
        tagStatusPlay p = play;
        r.Change(f, p);
        // One byte larger than the playing scene, so the row that claims a byte too many still
        // points at existing memory.
        std::vector<BYTE> body(sizeof(tagStatusPlay) + 1, 0);
        // The free record is used when the claimed size fits it. The row with a playing scene in
        // the free status is larger, so it gets the playing record and is refused for its size.
        if (r.Status == GS_FREE && r.Size <= sizeof(f)) memcpy(body.data(), &f, sizeof(f));
        else memcpy(body.data(), &p, sizeof(p));
        memset(&scene, 0xCD, sizeof(scene));
        EXPECT_FALSE(DecodeGameScene(r.Status, body.data(), r.Size, scene)) << r.Name;
        // As with messages, a refused scene must leave the caller's record alone.
        EXPECT_EQ(0xCD, scene.Play.cbLowMultiple) << r.Name;
        // Status 5 is refused with one line, unlike an unknown sub command, which is logged but
        // accepted.
        EXPECT_EQ(1u, zqtest::TakeAssertLines().size()) << r.Name;
    }
}

TEST(BullProtocol, ClientBodies) {
    tagPlaceJettonRequest bet = MakePlaceJetton(3, 5000000);
    // The area is byte 0 and the score starts at byte 8, lowest byte first: 5000000 is 0x4C4B40.
    // Comparing all 16 bytes also demands that the seven between them are zero.
    const BYTE want[16] = {3, 0, 0, 0, 0, 0, 0, 0, 0x40, 0x4B, 0x4C, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, memcmp(want, &bet, 16));
    const BYTE areas[4] = {1, 0, 1, 1};
    tagControlRequest set = MakeControlRequest(1, 5, 3, areas);
    // The values given fill seven bytes and C++ sets the rest of the array to zero, so the 14
    // bytes after the area flags must be zero as well.
    const BYTE wantSet[21] = {1, 5, 3, 1, 0, 1, 1};
    EXPECT_EQ(0, memcmp(wantSet, &set, 21));
    // With 2 as the first value the other arguments are dropped, so the body is that byte followed
    // by zeros even though real values are passed.
    tagControlRequest ask = MakeControlRequest(2, 5, 3, areas);
    const BYTE wantAsk[21] = {2};
    EXPECT_EQ(0, memcmp(wantAsk, &ask, 21));
    // With 2 as the second value the third is still sent but the area flags stay zero, although
    // the same areas are passed as above.
    tagControlRequest byBanker = MakeControlRequest(1, 2, 1, areas);
    const BYTE wantBanker[21] = {1, 2, 1};
    EXPECT_EQ(0, memcmp(wantBanker, &byBanker, 21));
}
