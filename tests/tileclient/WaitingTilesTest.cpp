// The knitted straight, and the one-pass waiting tiles against CanWin tried
// tile by tile (the search they replace) on seeded hands with 0 to 4
// wildcards: built, special-shaped and random ones, and odd counts.
#include <gtest/gtest.h>
#include "HandTestUtil.h"
#include <sstream>

using namespace tiletest;

namespace {

// CanWin on every tile index 0-33.
UINT64 WaitsBySearch(const CGameLogic& logic, const Hand& h) {
    UINT64 waits = 0;
    for (BYTE i = 0; i < MAX_HAND_INDEX; i++)
        if (logic.CanWin(h.Counts, h.Melds, h.MeldCount, CGameLogic::IndexToTile(i)) != 0) waits |= 1ULL << i;
    return waits;
}

// The listen verdict tile by tile: the hand waits, or some discard (never a
// flower) leaves a waiting hand.
BYTE ListenBySearch(const CGameLogic& logic, const Hand& h) {
    if ((h.Sum() - 2) % 3 != 0) return WaitsBySearch(logic, h) != 0 ? ACT_LISTEN : 0;
    Hand rest = h;
    for (int d = 0; d < MAX_HAND_INDEX; d++) {
        if (rest.Counts[d] == 0) continue;
        rest.Counts[d]--;
        bool bWaits = WaitsBySearch(logic, rest) != 0;
        rest.Counts[d]++;
        if (bWaits) return ACT_LISTEN;
    }
    return 0;
}

std::string Tiles(UINT64 waits) {
    std::ostringstream out;
    for (int i = 0; i < MAX_HAND_INDEX; i++)
        if (waits & (1ULL << i)) out << std::hex << (int)CGameLogic::IndexToTile((BYTE)i) << " ";
    return out.str();
}

UINT64 Mask(std::initializer_list<BYTE> tiles) {
    UINT64 m = 0;
    for (BYTE t : tiles) m |= 1ULL << CGameLogic::TileToIndex(t);
    return m;
}

bool DealCounts(const Hand& h) {
    for (BYTE c : h.Counts)
        if (c > 4) return false;
    return true;
}

}  // namespace

// A pattern repeated across suits is no knitted straight: no win and no
// waiting tile; with one declared meld the rest is the pair.
TEST(KnittedStraight, WinsAndWaits) {
    CGameLogic logic;
    ASSERT_TRUE(logic.SetWildIndex(NO_WILD_INDEX));
    for (Hand h : {Hand({0x03, 0x06, 0x09, 0x13, 0x16, 0x19, 0x23, 0x26, 0x29, 0x31, 0x31, 0x31, 0x35}),
                   Hand({0x01, 0x04, 0x07, 0x11, 0x14, 0x17, 0x22, 0x23, 0x25, 0x26, 0x28, 0x29, 0x35})}) {
        EXPECT_EQ(0, logic.CanWin(h.Counts, h.Melds, 0, 0x35)) << Describe(h, NO_WILD_INDEX);
        EXPECT_EQ(0u, logic.WaitMask(h.Counts, h.Melds, 0)) << Describe(h, NO_WILD_INDEX);
    }
    // With one declared meld the rest is the pair.
    Hand one({0x01, 0x04, 0x07, 0x12, 0x15, 0x18, 0x23, 0x26, 0x29, 0x35});
    one.Meld(ACT_PUNG, 0x31);
    EXPECT_EQ(ACT_WIN, logic.CanWin(one.Counts, one.Melds, 1, 0x35));
    EXPECT_EQ(Mask({0x35}), logic.WaitMask(one.Counts, one.Melds, 1));
}

TEST(WaitingTiles, KnownHands) {
    struct {
        BYTE Wild;
        std::initializer_list<BYTE> Hand;
        BYTE MeldCount;
        std::initializer_list<BYTE> Waits;
        bool All;
    } cases[] = {
        // Nine gates: every characters tile.
        {NO_WILD_INDEX, {0x01, 0x01, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x09, 0x09}, 0,
         {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09}},
        // Thirteen orphans, all thirteen.
        {NO_WILD_INDEX, {0x01, 0x09, 0x11, 0x19, 0x21, 0x29, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37}, 0,
         {0x01, 0x09, 0x11, 0x19, 0x21, 0x29, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37}},
        // Six pairs and a single.
        {NO_WILD_INDEX, {0x01, 0x01, 0x02, 0x02, 0x03, 0x03, 0x15, 0x15, 0x31, 0x31, 0x36, 0x36, 0x04}, 0, {0x04}},
        // Knitted tiles with one honour missing.
        {NO_WILD_INDEX, {0x01, 0x04, 0x07, 0x12, 0x15, 0x18, 0x23, 0x26, 0x29, 0x31, 0x32, 0x33, 0x35}, 0,
         {0x34, 0x36, 0x37}},
        // Only the wildcard's own face completes the edge chow: the wildcard
        // tile wins as itself.
        {2, {0x01, 0x02, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x31, 0x31, 0x31, 0x35, 0x35}, 0, {0x03}},
        // A single tile with four melds; one wildcard with four melds waits on all.
        {NO_WILD_INDEX, {0x25}, 4, {0x25}},
        {33, {0x37}, 4, {}, true},
        // Nothing: no tile completes it.
        {NO_WILD_INDEX, {0x01, 0x04, 0x07, 0x11, 0x14, 0x17, 0x29, 0x22, 0x31, 0x32, 0x33, 0x35, 0x36}, 0, {}},
    };
    CGameLogic logic;
    for (const auto& c : cases) {
        ASSERT_TRUE(logic.SetWildIndex(c.Wild));
        Hand h(c.Hand);
        for (int k = 0; k < c.MeldCount; k++) h.Meld(ACT_PUNG, (BYTE)(0x31 + k));
        UINT64 expected = c.All ? (1ULL << MAX_HAND_INDEX) - 1 : Mask(c.Waits);
        UINT64 waits = logic.WaitMask(h.Counts, h.Melds, c.MeldCount);
        EXPECT_EQ(Tiles(expected), Tiles(waits)) << Describe(h, c.Wild);
        BYTE list[MAX_HAND_INDEX];
        BYTE n = logic.WaitingTiles(h.Counts, h.Melds, c.MeldCount, list);
        ASSERT_LE(n, MAX_HAND_INDEX);
        UINT64 listed = 0;
        for (BYTE j = 0; j < n; j++) {
            if (j > 0) {
                EXPECT_LT(list[j - 1], list[j]);
            }
            listed |= 1ULL << CGameLogic::TileToIndex(list[j]);
        }
        EXPECT_EQ(waits, listed);
    }
}

// The one pass against the search on seeded hands of 13 concealed tiles less
// three per declared meld, and TestListen against it on 14-tile hands.
TEST(WaitingTiles, AgreeWithSearchOnSeededHands) {
    HandMaker maker(4242);
    ShapeMaker shapes(maker);
    CGameLogic logic;
    int nWaiting[5] = {}, nHands[5] = {};
    for (int n = 0; n < 8000; n++) {
        const int wilds = n % 5;
        BYTE wild = wilds == 0 && maker.Next(4) == 0 ? NO_WILD_INDEX : (BYTE)maker.Next(34);
        ASSERT_TRUE(logic.SetWildIndex(wild));
        Hand h = n % 4 == 3   ? shapes.Regular(wild, wilds)
                 : n % 4 == 2 ? shapes.Special(wild, wilds, true)
                              : maker.Make(wild, n % 4 == 0 ? maker.Next(5) : 0, wilds, 0);
        if (!DealCounts(h)) continue;
        UINT64 expected = WaitsBySearch(logic, h);
        ASSERT_EQ(Tiles(expected), Tiles(logic.WaitMask(h.Counts, h.Melds, h.MeldCount))) << Describe(h, wild);
        BYTE cbListen = (h.Sum() - 2) % 3 != 0 ? (expected != 0 ? ACT_LISTEN : 0) : ListenBySearch(logic, h);
        ASSERT_EQ(cbListen, logic.TestListen(h.Counts, h.Melds, h.MeldCount)) << Describe(h, wild);
        nHands[wilds]++, nWaiting[wilds] += expected != 0;
    }
    for (int w = 0; w < 5; w++) {
        EXPECT_GT(nWaiting[w], nHands[w] / 10) << w << " wildcards";
        EXPECT_LT(nWaiting[w], nHands[w]) << w << " wildcards";
    }

    for (int n = 0; n < 300; n++) {
        const int wilds = n % 5;
        BYTE wild = (BYTE)maker.Next(34);
        ASSERT_TRUE(logic.SetWildIndex(wild));
        Hand h = maker.Make(wild, maker.Next(5), wilds, 1);
        ASSERT_EQ(ListenBySearch(logic, h), logic.TestListen(h.Counts, h.Melds, h.MeldCount)) << Describe(h, wild);
    }
}

// Counts no deal gives go tile by tile: five of a kind, five wildcards,
// flowers, more than thirteen tiles, 3k tiles.
TEST(WaitingTiles, OddCountsAgreeWithSearch) {
    struct Case {
        BYTE Wild;
        std::initializer_list<BYTE> Tiles;
    } cases[] = {
        {4, {0x05, 0x05, 0x05, 0x05, 0x05, 0x11, 0x12, 0x13, 0x21, 0x21, 0x22, 0x22, 0x31}},
        {NO_WILD_INDEX, {0x01, 0x01, 0x01, 0x01, 0x01, 0x02, 0x03, 0x04, 0x11, 0x12, 0x13, 0x14, 0x14}},
        {33, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x11, 0x11, 0x12, 0x13, 0x14, 0x15, 0x38}},
        {NO_WILD_INDEX, {0x01, 0x01, 0x02, 0x02, 0x03, 0x03, 0x15, 0x15, 0x31, 0x31, 0x36, 0x36, 0x39}},
        {NO_WILD_INDEX, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x11, 0x11, 0x11, 0x12, 0x12, 0x13, 0x13}},
        {NO_WILD_INDEX, {0x01, 0x01, 0x02, 0x02, 0x03, 0x03, 0x15, 0x15, 0x31, 0x31, 0x36, 0x36}},
    };
    CGameLogic logic;
    for (const Case& c : cases) {
        ASSERT_TRUE(logic.SetWildIndex(c.Wild));
        Hand h(c.Tiles);
        EXPECT_EQ(Tiles(WaitsBySearch(logic, h)), Tiles(logic.WaitMask(h.Counts, h.Melds, 0))) << Describe(h, c.Wild);
    }
    // Four wildcards and the fifth tried as the tile.
    HandMaker maker(99);
    for (int n = 0; n < 200; n++) {
        BYTE wild = (BYTE)maker.Next(34);
        ASSERT_TRUE(logic.SetWildIndex(wild));
        Hand h = maker.Make(wild, maker.Next(3), 4, 0);
        if (h.Counts[wild] != 4) continue;
        ASSERT_EQ(Tiles(WaitsBySearch(logic, h)), Tiles(logic.WaitMask(h.Counts, h.Melds, h.MeldCount)))
            << Describe(h, wild);
    }
}
