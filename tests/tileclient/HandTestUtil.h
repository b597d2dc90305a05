// Hands for the rules tests: tile lists, counts and declared melds.
#pragma once
#include "games/tileclient/GameLogic.h"
#include <initializer_list>
#include <random>
#include <string.h>
#include <string>
#include <vector>

namespace tiletest {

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
    int Next(int n) { return (int)(m_Rand() % (unsigned)n); }

    // A hand of 13 - 3 * melds concealed tiles plus extra (0 or 1), holding
    // `wilds` wildcard tiles (index wild, 42 for none).
    Hand Make(BYTE wild, int meldCount, int wilds, int extra) {
        Hand h;
        int left[34];
        for (int& n : left) n = 4;
        auto take = [&](int idx) {
            if (left[idx] == 0) return false;
            left[idx]--;
            return true;
        };
        for (int k = 0; k < meldCount; k++) {
            for (int tries = 0; tries < 50; tries++) {
                int kind = Next(3);
                if (kind == 0) {
                    int s = Next(3), v = Next(7), i = s * 9 + v;
                    if (left[i] && left[i + 1] && left[i + 2]) {
                        take(i), take(i + 1), take(i + 2);
                        h.Meld((BYTE)(1 << Next(3)), 0, 1);
                        tagMeld& m = h.Melds[h.MeldCount - 1];
                        BYTE low = CGameLogic::IndexToTile((BYTE)i);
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
        int target = 13 - 3 * h.MeldCount + extra;
        std::vector<int> tiles;
        if (wild < 34)
            for (int j = 0; j < wilds && left[wild] > 0; j++) take(wild), tiles.push_back(wild);
        bool bShaped = Next(3) != 0;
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

std::string Describe(const Hand& h, BYTE wild);

}  // namespace tiletest
