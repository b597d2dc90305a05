// The pruned search against the exhaustive one: the same verdict on random
// hands with 0 to 4 wildcards and declared melds, and on odd counts.
#include <gtest/gtest.h>
#include "HandTestUtil.h"
#include <stdio.h>

using namespace tiletest;

namespace {

// The wildcard of a seeded round: none, or a random tile index.
BYTE PickWild(HandMaker& maker) { return maker.Next(6) == 0 ? NO_WILD_INDEX : (BYTE)maker.Next(34); }

}  // namespace

TEST(SplitSearch, VerdictsAgreeOnRandomHands) {
    HandMaker maker(20261226);
    CGameLogic logic;
    int nWins[5] = {}, nHands[5] = {};
    for (int n = 0; n < 2500; n++) {
        const int wilds = n % 5;
        BYTE wild = wilds > 0 ? (BYTE)maker.Next(34) : PickWild(maker);
        ASSERT_TRUE(logic.SetWildIndex(wild));
        Hand h = maker.Make(wild, maker.Next(5), wilds, 1);

        // The full hand: the split verdict.
        CHandSplitArray splits;
        bool bSplit = logic.SplitHand(h.Counts, h.Melds, h.MeldCount, splits);
        ASSERT_EQ(bSplit, logic.CanSplit(h.Counts)) << Describe(h, wild);

        // One held tile as the tile to win on, and a tile at random.
        BYTE tiles[MAX_COUNT];
        BYTE cbCount = logic.CountsToTiles(h.Counts, tiles);
        ASSERT_GT(cbCount, 0);
        BYTE held = tiles[maker.Next(cbCount)];
        BYTE other = CGameLogic::IndexToTile((BYTE)maker.Next(34));
        Hand rest = h;
        ASSERT_TRUE(CGameLogic::TakeTile(rest.Counts, held));
        for (BYTE tile : {held, other}) {
            CFanMask searched, tested;
            BYTE cbSearch = logic.SearchWin(rest.Counts, rest.Melds, rest.MeldCount, tile, searched);
            BYTE cbFast = logic.CanWin(rest.Counts, rest.Melds, rest.MeldCount, tile);
            ASSERT_EQ(cbSearch, cbFast) << Describe(rest, wild) << " tile " << (int)tile;
            // TestWin gives the verdict and, on a win, the search's fans.
            ASSERT_EQ(cbSearch, logic.TestWin(rest.Counts, rest.Melds, rest.MeldCount, tile, tested));
            ASSERT_TRUE(searched == tested) << Describe(rest, wild);
            if (tile == held) nHands[wilds]++, nWins[wilds] += cbSearch != 0;
        }
    }
    // The hands must cover both verdicts for every number of wildcards.
    for (int w = 0; w < 5; w++) {
        EXPECT_GT(nWins[w], nHands[w] / 10) << w << " wildcards";
        EXPECT_LT(nWins[w], nHands[w]) << w << " wildcards";
    }
}

TEST(SplitSearch, ListenVerdictsAgree) {
    HandMaker maker(7);
    CGameLogic logic;
    int nListen = 0;
    for (int n = 0; n < 60; n++) {
        const int wilds = n % 3;  // the search takes long with more
        BYTE wild = (BYTE)maker.Next(34);
        ASSERT_TRUE(logic.SetWildIndex(wild));
        Hand h = maker.Make(wild, maker.Next(5), wilds, n % 2);
        BYTE cbSearch = logic.SearchListen(h.Counts, h.Melds, h.MeldCount);
        ASSERT_EQ(cbSearch, logic.TestListen(h.Counts, h.Melds, h.MeldCount)) << Describe(h, wild);
        nListen += cbSearch != 0;
    }
    EXPECT_GT(nListen, 5);
    EXPECT_LT(nListen, 55);
}

// Counts no deal gives (from a faulty message) get the same verdict too:
// five and more wildcards, whose candidates overflow the list, flowers, a
// wildcard inside a chow's window, five of a kind.
TEST(SplitSearch, OddCountsAgree) {
    struct Case {
        BYTE Wild;
        std::initializer_list<BYTE> Tiles;
    } cases[] = {
        {4, {0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x11, 0x12, 0x13, 0x21, 0x21, 0x22}},
        {27, {0x31, 0x31, 0x31, 0x31, 0x31, 0x31, 0x01, 0x09, 0x11, 0x19, 0x21, 0x29, 0x37, 0x38}},
        {1, {0x01, 0x02, 0x02, 0x02, 0x03, 0x03, 0x04, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x09}},
        {1, {0x02, 0x02, 0x02, 0x02, 0x02, 0x01, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x09}},
        {NO_WILD_INDEX, {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x02, 0x03, 0x04, 0x11, 0x12, 0x13, 0x14, 0x14}},
        {33, {0x37, 0x37, 0x37, 0x37, 0x37, 0x01, 0x02, 0x39}},
        {10, {0x12, 0x12, 0x12, 0x12, 0x12, 0x12, 0x12, 0x13, 0x14, 0x15, 0x16}},
    };
    CGameLogic logic;
    for (const Case& c : cases) {
        ASSERT_TRUE(logic.SetWildIndex(c.Wild));
        Hand h(c.Tiles);
        CHandSplitArray splits;
        EXPECT_EQ(logic.SplitHand(h.Counts, h.Melds, 0, splits), logic.CanSplit(h.Counts)) << Describe(h, c.Wild);
    }
}

// Seeded counts without the wall's limits: tiles from a narrow band (so that
// they meet in melds), up to six of a kind, up to five wildcards, now and
// then a flower.
TEST(SplitSearch, VerdictsAgreeOnUnboundedCounts) {
    HandMaker maker(31337);
    CGameLogic logic;
    int nSplits = 0;
    for (int n = 0; n < 400; n++) {
        BYTE wild = n % 7 == 0 ? NO_WILD_INDEX : (BYTE)maker.Next(34);
        ASSERT_TRUE(logic.SetWildIndex(wild));
        Hand h;
        const int sum = 2 + 3 * maker.Next(5);
        const int band = maker.Next(30);
        int wilds = wild < 34 ? maker.Next(6) : 0;
        if (wilds > sum) wilds = sum;
        if (wild < 34) h.Counts[wild] = (BYTE)wilds;
        for (int t = wilds; t < sum; t++) {
            int idx = maker.Next(20) == 0 ? 34 + maker.Next(8) : band + maker.Next(5);
            if (idx == wild || h.Counts[idx] >= 6) {
                t--;
                continue;
            }
            h.Counts[idx]++;
        }
        CHandSplitArray splits;
        bool bSplit = logic.SplitHand(h.Counts, h.Melds, (BYTE)(4 - (sum - 2) / 3), splits);
        ASSERT_EQ(bSplit, logic.CanSplit(h.Counts)) << Describe(h, wild);
        nSplits += bSplit;
    }
    EXPECT_GT(nSplits, 40);
    EXPECT_LT(nSplits, 360);
}
