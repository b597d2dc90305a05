// Hands for the rules tests: tile lists, counts and declared melds.
#pragma once
#include "games/tileclient/GameLogic.h"
#include <algorithm>
#include <initializer_list>
#include <random>
#include <string.h>
#include <string>
#include <vector>

namespace tiletest {

// Builds the hands that the rules tests pass to CGameLogic. Concealed tiles are kept as counts by
// tile index, and declared melds stand apart from them. One builder deals from a wall with four
// copies of each of 34 tiles; the other starts from a complete shape of fourteen tiles, puts in
// wildcards and takes one tile away. Both draw from the same seeded generator, so the order of
// calls decides which hands a test gets, and an added draw changes the hands after it.
struct Hand {
    BYTE Counts[MAX_INDEX] = {};
    tagMeld Melds[4] = {};
    BYTE MeldCount = 0;

    Hand() {}
    Hand(std::initializer_list<BYTE> tiles) { Add(tiles); }
    Hand& Add(std::initializer_list<BYTE> tiles) {
        for (BYTE t : tiles) Counts[CGameLogic::TileToIndex(t)]++;
        return *this;
    }
    // A declared meld; exposed unless told otherwise.
    Hand& Meld(BYTE kind, BYTE centre, BYTE exposed = 1) {
        // The array holds four melds and the index is not checked, so a hand takes at most four
        // calls. The meld's tiles are not added to Counts.
        tagMeld& m = Melds[MeldCount++];
        memset(&m, 0, sizeof(m));
        m.MeldKind = kind, m.CentreTile = centre, m.Exposed = exposed;
        CGameLogic::MeldTiles(kind, centre, m.Tiles);
        return *this;
    }
    int Sum() const {
        int n = 0;
        for (BYTE c : Counts) n += c;
        return n;
    }
};

// Random hands drawn from a wall of 136 tiles: some built from melds and a
// pair (so that many win or wait), some at random; wild tiles put in.
class HandMaker {
public:
    explicit HandMaker(unsigned seed) : m_Rand(seed) {}
    // Gives 0 to n - 1, so n must be above zero. The standard fixes the output of mt19937, and a
    // plain remainder keeps a seed's sequence the same with every library.
    int Next(int n) { return (int)(m_Rand() % (unsigned)n); }

    // A hand of 13 - 3 * melds concealed tiles plus extra (0 or 1), holding
    // `wilds` wildcard tiles (index wild, 42 for none).
    Hand Make(BYTE wild, int meldCount, int wilds, int extra) {
        Hand h;
        int left[34];
        for (int& n : left) n = 4;
        // Takes one copy from the wall, or returns false and changes nothing when none is left.
        auto take = [&](int idx) {
            if (left[idx] == 0) return false;
            left[idx]--;
            return true;
        };
        for (int k = 0; k < meldCount; k++) {
            // A try fails when the wall lacks the tiles. After fifty failures the meld is left
            // out, so MeldCount can end below meldCount.
            for (int tries = 0; tries < 50; tries++) {
                int kind = Next(3);
                if (kind == 0) {
                    int s = Next(3), v = Next(7), i = s * 9 + v;
                    if (left[i] && left[i + 1] && left[i + 2]) {
                        take(i), take(i + 1), take(i + 2);
                        // The shift gives kind 1, 2 or 4. The centre depends on the kind drawn, so
                        // the meld is added with centre 0 and gets its real centre and tiles just
                        // below.
                        h.Meld((BYTE)(1 << Next(3)), 0, 1);
                        tagMeld& m = h.Melds[h.MeldCount - 1];
                        BYTE low = CGameLogic::IndexToTile((BYTE)i);
                        // The centre is the called tile, not always the middle one. For i = 10 the
                        // lowest tile is 0x12, and the centre is 0x12, 0x13 or 0x14 for the low,
                        // middle or high chow; the run is 0x12 to 0x14 each time.
                        m.CentreTile = (BYTE)(low + (m.MeldKind == ACT_CHOW_MID ? 1 : m.MeldKind == ACT_CHOW_HIGH ? 2 : 0));
                        CGameLogic::MeldTiles(m.MeldKind, m.CentreTile, m.Tiles);
                        break;
                    }
                } else {
                    int i = Next(34);
                    int need = kind == 1 ? 3 : 4;
                    if (left[i] >= need) {
                        for (int j = 0; j < need; j++) take(i);
                        h.Meld(kind == 1 ? ACT_PUNG : ACT_KONG, CGameLogic::IndexToTile((BYTE)i), (BYTE)Next(2));
                        break;
                    }
                }
            }
        }
        // Uses the melds really made, and a kong counts as three tiles like the others: two melds
        // and extra 1 leave 8 concealed tiles.
        int target = 13 - 3 * h.MeldCount + extra;
        std::vector<int> tiles;
        // The melds were drawn first and may have used copies of this tile, so the loop also ends
        // when the wall has no more.
        if (wild < 34)
            for (int j = 0; j < wilds && left[wild] > 0; j++) take(wild), tiles.push_back(wild);
        bool bShaped = Next(3) != 0;
        // A pass that finds too few copies adds nothing and the loop draws again. Triples need
        // room for three and pairs room for exactly two, so the hand never passes target.
        while ((int)tiles.size() < target) {
            int room = target - (int)tiles.size();
            if (bShaped && room >= 3 && Next(4) != 0) {
                if (Next(2) == 0) {
                    int s = Next(3), v = Next(7), i = s * 9 + v;
                    if (left[i] && left[i + 1] && left[i + 2])
                        take(i), take(i + 1), take(i + 2), tiles.push_back(i), tiles.push_back(i + 1),
                            tiles.push_back(i + 2);
                } else {
                    int i = Next(34);
                    if (left[i] >= 3) take(i), take(i), take(i), tiles.push_back(i), tiles.push_back(i), tiles.push_back(i);
                }
            } else if (bShaped && room == 2 && Next(3) != 0) {
                int i = Next(34);
                if (left[i] >= 2) take(i), take(i), tiles.push_back(i), tiles.push_back(i);
            } else {
                int i = Next(34);
                if (i != wild && take(i)) tiles.push_back(i);
            }
        }
        // A shaped hand drops one tile so that it waits, or keeps them all.
        if (bShaped && Next(2) == 0 && !tiles.empty()) {
            int at = Next((int)tiles.size());
            left[tiles[at]]++;
            tiles.erase(tiles.begin() + at);
            // Draws until a tile other than the wildcard is available, which brings the hand back
            // to target. The dropped tile went back to the wall and can be drawn again.
            for (;;) {
                int i = Next(34);
                if (i != wild && take(i)) {
                    tiles.push_back(i);
                    break;
                }
            }
        }
        for (int i : tiles) h.Counts[i]++;
        return h;
    }

private:
    std::mt19937 m_Rand;
};

// Winning shapes one tile short: four melds and a pair, or the special hands;
// `wilds` of their tiles turned into wildcards (index wild), and with
// bSwap now and then one tile swapped for another.
class ShapeMaker {
public:
    explicit ShapeMaker(HandMaker& maker) : m(maker) {}

    Hand Regular(BYTE wild, int wilds) {
        std::vector<int> tiles;
        int held[34] = {};
        while (tiles.size() < 12) {
            int i = m.Next(34);
            bool bChow = i < 27 && i % 9 < 7 && m.Next(2);
            int need[3] = {i, bChow ? i + 1 : i, bChow ? i + 2 : i};
            int n[34] = {};
            bool bOk = true;
            // n counts the copies this meld itself needs. With two already held, a pung gives 3,
            // 4, then 5 and is refused; with one held it ends at 4 and passes.
            for (int j : need) bOk = bOk && held[j] + ++n[j] <= 4;
            if (!bOk) continue;
            for (int j : need) tiles.push_back(j), held[j]++;
        }
        for (;;) {
            int p = m.Next(34);
            // Two copies must still be free for the pair. It is the last group, so held needs no
            // update.
            if (held[p] <= 2) {
                tiles.push_back(p), tiles.push_back(p);
                break;
            }
        }
        return Finish(tiles, wild, wilds, false);
    }

    Hand Special(BYTE wild, int wilds, bool bSwap) {
        std::vector<int> tiles;
        int order[3] = {0, 1, 2};
        // Shuffles the three patterns so that each suit gets a different one. With order 2, 0, 1
        // the suits hold indices 2, 5, 8, then 9, 12, 15, then 19, 22, 25.
        for (int j = 2; j > 0; j--) std::swap(order[j], order[m.Next(j + 1)]);
        switch (m.Next(bSwap ? 5 : 4)) {
        case 0:  // knitted: the patterns and the honours, fourteen of sixteen
            for (int s = 0; s < 3; s++)
                for (int t = 0; t < 3; t++) tiles.push_back(s * 9 + order[s] + 3 * t);
            for (int i = 27; i < 34; i++) tiles.push_back(i);
            while (tiles.size() > 14) tiles.erase(tiles.begin() + m.Next((int)tiles.size()));
            break;
        case 1: {  // orphans
            static const int kOrphans[13] = {0, 8, 9, 17, 18, 26, 27, 28, 29, 30, 31, 32, 33};
            tiles.assign(kOrphans, kOrphans + 13);
            tiles.push_back(kOrphans[m.Next(13)]);
            break;
        }
        case 2:  // seven pairs
            while (tiles.size() < 14) {
                int i = m.Next(34);
                // Up to two held copies are allowed, so four of a kind can stand as two pairs.
                if (std::count(tiles.begin(), tiles.end(), i) <= 2) tiles.push_back(i), tiles.push_back(i);
            }
            break;
        case 3: {  // knitted straight with a meld and a pair
            for (int s = 0; s < 3; s++)
                for (int t = 0; t < 3; t++) tiles.push_back(s * 9 + order[s] + 3 * t);
            int i = m.Next(34);
            if (i < 27 && i % 9 < 7 && m.Next(2)) tiles.push_back(i), tiles.push_back(i + 1), tiles.push_back(i + 2);
            else tiles.push_back(i), tiles.push_back(i), tiles.push_back(i);
            int p = m.Next(34);
            tiles.push_back(p), tiles.push_back(p);
            break;
        }
        default: {  // three-suit double dragons
            static const int kEnds[6] = {0, 1, 2, 6, 7, 8};
            // One suit gives a pair of fives and each of the others 1, 2, 3, 7, 8, 9: 2 + 6 + 6 =
            // 14 tiles. This shape is drawn only with bSwap.
            int five = m.Next(3);
            for (int s = 0; s < 3; s++) {
                if (s == five) {
                    tiles.push_back(s * 9 + 4), tiles.push_back(s * 9 + 4);
                    continue;
                }
                for (int v : kEnds) tiles.push_back(s * 9 + v);
            }
            break;
        }
        }
        return Finish(tiles, wild, wilds, bSwap);
    }

private:
    Hand Finish(std::vector<int>& tiles, BYTE wild, int wilds, bool bSwap) {
        // A slot may be picked twice, so wilds is an upper limit on the tiles replaced. The final
        // erase turns fourteen tiles into thirteen.
        for (int j = 0; j < wilds && wild < 34; j++) tiles[m.Next((int)tiles.size())] = wild;
        if (bSwap && m.Next(3) == 0) tiles[m.Next((int)tiles.size())] = m.Next(34);
        tiles.erase(tiles.begin() + m.Next((int)tiles.size()));
        Hand h;
        for (int i : tiles) h.Counts[i]++;
        return h;
    }

    HandMaker& m;
};

std::string Describe(const Hand& h, BYTE wild);

}  // namespace tiletest
