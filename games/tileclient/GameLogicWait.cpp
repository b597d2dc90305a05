// The waiting tiles of a hand in one pass over its decompositions.
//
// A tile t completes the hand H when H plus one extra wildcard splits with
// that wildcard standing for t: every wildcard is alike, so t wins exactly
// when some split of H plus a wildcard fills a place meant for t with a
// wildcard. The split is looked for group by group (each suit, the honours):
// each group's held tiles are split into melds and at most one pair, the
// places no held tile fills are wildcards, and the faces those places stand
// for are gathered per (melds, pair) outcome. Outcomes of the groups that fit
// together into the hand's melds and pair give the waiting tiles; melds or a
// pair made of wildcards alone stand for any tile.
//
// Taking a candidate's tiles uses a held tile where one is left and a
// wildcard otherwise, so the split search of SplitHand accepts exactly these
// splits while its candidate list holds every meld they use; that holds for
// counts of at most five of a kind and five wildcards, except that five
// wildcards may fill the list: the wildcard tile itself is then tried by the
// search when the hand holds four.
#include "games/tileclient/GameLogic.h"
#include "components/courier/Courier.h"
#include <string.h>

#define SOURCE_NAME L".\\GameLogic"

namespace {

const UINT64 kAllTiles = (1ULL << MAX_HAND_INDEX) - 1;

inline UINT64 Bit(int i) { return 1ULL << i; }

// The outcomes of one group: for k melds and p pairs (0 or 1), whether its
// held tiles split so, and the faces its wildcard places stand for.
struct tagOutcomes {
    bool Has[5][2];
    UINT64 Faces[5][2];
};

// The splits of one group's held tiles (nine suit tiles, or the seven honours
// without chows) from a state on: for dk more melds and dp more pairs
// (entry dk * 2 + dp), whether the rest splits so and the faces (bits 0-8,
// by value) its wildcard places stand for; bit 15 marks a split found.
struct tagRest {
    WORD Entry[10];
};
const WORD kFound = 0x8000;

// Takes the lowest held tile into a pung, the pair or a chow in every way,
// with wildcards for the places no held tile fills, at most nWilds of them in
// all; the rest of each state is remembered by its counts.
class CGroupSplits {
public:
    CGroupSplits(BYTE* counts, int nSize, bool bChows, int nMelds, int nWilds)
        : m_Counts(counts), m_Size(nSize), m_Chows(bChows), m_Melds(nMelds), m_Wilds(nWilds), m_Key(0), m_Held(0) {
        for (int v = 0, f = 1; v < nSize; v++, f *= 5) {
            m_Power[v] = f;
            m_Key += counts[v] * f;
            m_Held += counts[v];
        }
        // With wildcards to spare the states repeat and are remembered;
        // without, the groups that take one tile are taken in option order
        // (never a lower option after a higher one), so each split is met once.
        m_Remember = nWilds > 1;
        if (m_Remember) memset(m_Keys, 0, sizeof(m_Keys));
    }

    // nLast and nMin: the lowest tile and the option of the group taken last;
    // nBudget: the wildcards the rest may use.
    void Solve(int nFrom, int nLast, int nMin, int nBudget, tagRest& out) {
        memset(&out, 0, sizeof(out));
        int x = nFrom;
        while (x < m_Size && m_Counts[x] == 0) x++;
        if (x == m_Size) {
            out.Entry[0] = kFound;
            return;
        }
        const int nMinHere = m_Remember || x != nLast ? 0 : nMin;
        const DWORD dwKey = (DWORD)(m_Key * 8 + nBudget + 1);
        DWORD slot = (dwKey * 2654435761u) >> (32 - kSlotBits);
        for (int probe = 0; probe < 4 && m_Remember; probe++, slot = (slot + 1) & (kSlots - 1)) {
            if (m_Keys[slot] == dwKey) {
                out = m_Rests[slot];
                return;
            }
            if (m_Keys[slot] == 0) break;
        }

        // Pungs with 3, 2 or 1 held tiles, the pair with 2 or 1.
        for (int j = 1; j <= 3 && j <= m_Counts[x]; j++)
            Option(j - 1, nMinHere, nBudget, x, j, -1, -1, 3 - j, 1, 0, j < 3 ? 1 << x : 0, out);
        for (int j = 1; j <= 2 && j <= m_Counts[x]; j++)
            Option(2 + j, nMinHere, nBudget, x, j, -1, -1, 2 - j, 0, 1, j < 2 ? 1 << x : 0, out);
        // Chows whose lowest held tile is x: the places below x are
        // wildcards, each place above it a held tile or a wildcard.
        if (m_Chows) {
            for (int nStart = x < 2 ? 0 : x - 2; nStart <= x && nStart <= 6; nStart++) {
                const int nBelow = x - nStart, nAbove = 2 - nBelow;
                WORD below = 0;
                for (int v = nStart; v < x; v++) below |= (WORD)(1 << v);
                for (int nChoice = 0; nChoice < (1 << nAbove); nChoice++) {
                    int nWild = nBelow;
                    WORD faces = below;
                    int a = -1, b = -1;
                    bool bOk = true;
                    for (int i = 0; i < nAbove; i++) {
                        int v = x + 1 + i;
                        if (nChoice & (1 << i)) {
                            if (m_Counts[v] == 0) bOk = false;
                            (a < 0 ? a : b) = v;
                        } else {
                            nWild++;
                            faces |= (WORD)(1 << v);
                        }
                    }
                    if (bOk && nWild <= nBudget)
                        Option(5 + (nStart - x + 2) * 4 + nChoice, nMinHere, nBudget, x, 1, a, b, nWild, 1, 0,
                               faces, out);
                }
            }
        }

        for (int probe = 0; probe < 4 && m_Remember; probe++, slot = (slot + 1) & (kSlots - 1)) {
            if (m_Keys[slot] != 0) continue;
            m_Keys[slot] = dwKey;
            m_Rests[slot] = out;
            break;
        }
    }

private:
    // Takes j tiles of x and one each of a and b (when not -1), then adds the
    // rest's splits with dk melds, dp pairs and the given wildcard faces.
    void Option(int nOption, int nMin, int nBudget, int x, int j, int a, int b, int nWild, int dk, int dp,
                WORD faces, tagRest& out) {
        if (nOption < nMin || nWild > nBudget) return;
        // Remembered states keep the whole budget, so that they repeat.
        const int nLeft = m_Remember ? nBudget : nBudget - nWild;
        const int nTaken = j + (a >= 0) + (b >= 0);
        Take(x, j), Take(a, 1), Take(b, 1);
        const int nHeld = m_Held;
        tagRest rest;
        Solve(x, x, nOption, nLeft, rest);
        Take(x, -j), Take(a, -1), Take(b, -1);
        // The rest's splits place its nHeld tiles with at most nLeft
        // wildcards: 3k + 2p lies from nHeld to nHeld + nLeft.
        for (int p = 0; p + dp <= 1; p++) {
            int kLow = (nHeld - 2 * p + 2) / 3, kHigh = (nHeld + nLeft - 2 * p) / 3;
            if (kLow < 0) kLow = 0;
            if (kHigh > m_Melds - dk) kHigh = m_Melds - dk;
            for (int k = kLow; k <= kHigh; k++) {
                WORD e = rest.Entry[k * 2 + p];
                if (!(e & kFound) || 3 * (k + dk) + 2 * (p + dp) - (nHeld + nTaken) > nBudget) continue;
                out.Entry[(k + dk) * 2 + p + dp] |= (WORD)(e | faces | kFound);
            }
        }
    }
    void Take(int v, int n) {
        if (v < 0) return;
        m_Counts[v] = (BYTE)(m_Counts[v] - n);
        m_Key -= n * m_Power[v];
        m_Held -= n;
    }

    BYTE* m_Counts;
    int m_Size;
    bool m_Chows;
    int m_Melds, m_Wilds;
    int m_Power[9];
    int m_Key, m_Held;
    enum { kSlotBits = 6, kSlots = 1 << kSlotBits };
    bool m_Remember;
    DWORD m_Keys[kSlots];
    tagRest m_Rests[kSlots];
};

// Whether the held tiles (the wildcards apart) split into at most nMelds
// melds and one pair with at most nWilds wildcards in the places they leave:
// 1 yes, 0 no, -1 when the search grew past its step limit. Held tiles go
// first, so a waiting hand is usually found in a few steps.
class CFirstSplit {
public:
    CFirstSplit(BYTE* counts, int nMelds, int nWilds) : m_Counts(counts), m_Melds(nMelds), m_Wilds(nWilds), m_Steps(0) {}

    int Run(int nFrom, int k, int p, int w) {
        if (++m_Steps > kMaxSteps) return -1;
        int x = nFrom;
        while (x < MAX_HAND_INDEX && m_Counts[x] == 0) x++;
        if (x == MAX_HAND_INDEX) return 1;
        const int c = m_Counts[x];
        const bool bChow = x < 27 && x % 9 < 7, bSecond = x < 27 && x % 9 < 8;
        const int c1 = bSecond ? m_Counts[x + 1] : 0, c2 = bChow ? m_Counts[x + 2] : 0;
        int r;
        // Melds and the pair of held tiles, then those a wildcard completes,
        // then those two wildcards complete.
        if (k < m_Melds && c >= 3 && (r = Try(x, 3, -1, -1, k + 1, p, w)) != 0) return r;
        if (k < m_Melds && bChow && c1 && c2 && (r = Try(x, 1, x + 1, x + 2, k + 1, p, w)) != 0) return r;
        if (p == 0 && c >= 2 && (r = Try(x, 2, -1, -1, k, 1, w)) != 0) return r;
        if (w + 1 <= m_Wilds) {
            if (p == 0 && (r = Try(x, 1, -1, -1, k, 1, w + 1)) != 0) return r;
            if (k < m_Melds) {
                if (c >= 2 && (r = Try(x, 2, -1, -1, k + 1, p, w + 1)) != 0) return r;
                if (bSecond && c1 && (r = Try(x, 1, x + 1, -1, k + 1, p, w + 1)) != 0) return r;
                if (bChow && c2 && (r = Try(x, 1, x + 2, -1, k + 1, p, w + 1)) != 0) return r;
            }
        }
        if (w + 2 <= m_Wilds && k < m_Melds && (r = Try(x, 1, -1, -1, k + 1, p, w + 2)) != 0) return r;
        return 0;
    }

private:
    enum { kMaxSteps = 96 };
    int Try(int x, int j, int a, int b, int k, int p, int w) {
        m_Counts[x] = (BYTE)(m_Counts[x] - j);
        if (a >= 0) m_Counts[a]--;
        if (b >= 0) m_Counts[b]--;
        int r = Run(x, k, p, w);
        m_Counts[x] = (BYTE)(m_Counts[x] + j);
        if (a >= 0) m_Counts[a]++;
        if (b >= 0) m_Counts[b]++;
        return r;
    }

    BYTE* m_Counts;
    int m_Melds, m_Wilds, m_Steps;
};

}  // namespace

bool CGameLogic::FitsOnePass(const BYTE cbCounts[MAX_INDEX]) const {
    int nSum = 0;
    for (int i = 0; i < MAX_INDEX; i++) {
        if (cbCounts[i] > 4 || (i >= MAX_HAND_INDEX && cbCounts[i] != 0)) return false;
        nSum += cbCounts[i];
    }
    return nSum <= 13 && nSum % 3 == 1;
}

UINT64 CGameLogic::SplitWaits(const BYTE cbCounts[MAX_INDEX]) const {
    int nSum = 0;
    for (int i = 0; i < MAX_HAND_INDEX; i++) nSum += cbCounts[i];
    const int nNeed = (nSum - 1) / 3;
    const int nWild = HasWild() ? cbCounts[WildIndex] : 0;

    BYTE real[MAX_HAND_INDEX];
    memcpy(real, cbCounts, MAX_HAND_INDEX);
    if (HasWild()) real[WildIndex] = 0;

    tagOutcomes out[4];
    memset(out, 0, sizeof(out));
    int nMinK[4][2];
    bool bSplits = true;
    // The honours first: lone honours end the search soonest.
    static const int kOrder[4] = {3, 0, 1, 2};
    for (int g : kOrder) {
        const int nBase = g * 9;
        CGroupSplits splits(real + nBase, g < 3 ? 9 : 7, g < 3, nNeed, nWild + 1);
        tagRest rest;
        splits.Solve(0, -1, 0, nWild + 1, rest);
        for (int k = 0; k <= nNeed; k++)
            for (int p = 0; p < 2; p++) {
                WORD e = rest.Entry[k * 2 + p];
                out[g].Has[k][p] = (e & kFound) != 0;
                out[g].Faces[k][p] = (UINT64)(e & 0x1FF) << nBase;
            }
        for (int p = 0; p < 2; p++) {
            nMinK[g][p] = 99;
            for (int k = 4; k >= 0; k--)
                if (out[g].Has[k][p]) nMinK[g][p] = k;
        }
        if (nMinK[g][0] == 99 && nMinK[g][1] == 99) {
            bSplits = false;
            break;
        }
    }

    // Fewest melds the other groups need with no pair, and with one pair.
    auto others = [&](int g, int& nNoPair, int& nOnePair) {
        nNoPair = 0;
        for (int h = 0; h < 4; h++)
            if (h != g) nNoPair += nMinK[h][0];
        nOnePair = 99;
        for (int h = 0; h < 4; h++) {
            if (h == g || nMinK[h][1] == 99) continue;
            int n = nNoPair - nMinK[h][0] + nMinK[h][1];
            if (n < nOnePair) nOnePair = n;
        }
    };

    UINT64 waits = 0;
    for (int g = 0; g < 4 && bSplits; g++) {
        int nNoPair, nOnePair;
        others(g, nNoPair, nOnePair);
        for (int k = 0; k <= 4; k++)
            for (int p = 0; p < 2; p++) {
                if (!out[g].Has[k][p]) continue;
                bool bFits = k + nNoPair <= nNeed || (p == 0 && k + nOnePair <= nNeed);
                if (bFits) waits |= out[g].Faces[k][p];
            }
    }
    // A meld or the pair of wildcards alone stands for any tile.
    int nNoPair, nOnePair;
    if (bSplits) others(-1, nNoPair, nOnePair);
    if (bSplits && (nNoPair <= nNeed || nOnePair < nNeed)) waits = kAllTiles;

    // The wildcard tile wins when any tile does; five wildcards are left to
    // the search.
    if (HasWild()) {
        const bool bAny = waits != 0;
        waits &= ~Bit(WildIndex);
        if (nWild < 4) {
            if (bAny) waits |= Bit(WildIndex);
        } else {
            BYTE full[MAX_INDEX];
            memcpy(full, cbCounts, MAX_INDEX);
            full[WildIndex]++;
            if (CanSplit(full)) waits |= Bit(WildIndex);
        }
    }
    return waits;
}

UINT64 CGameLogic::WaitMask(const BYTE cbCounts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount) const {
    return WaitsOf(cbCounts, melds, cbMeldCount, false);
}

// With bAny only whether the hand waits counts: any waits found answer.
UINT64 CGameLogic::WaitsOf(const BYTE cbCounts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount, bool bAny) const {
    // Declared melds come from the server: the verdicts' own check.
    if (!AreMeldsValid(melds, cbMeldCount)) return 0;
    UINT64 waits = 0;
    if (!FitsOnePass(cbCounts)) {
        // Counts no deal gives: the tiles one by one.
        for (BYTE i = 0; i < MAX_HAND_INDEX; i++)
            if (CanWin(cbCounts, melds, cbMeldCount, IndexToTile(i)) != 0) {
                waits |= Bit(i);
                if (bAny) break;
            }
        return waits;
    }
    // Some tile completes the split exactly when one wildcard more does: a
    // first split of the held tiles with it answers most hands at once (1
    // yes, 0 no, -1 not known). With five wildcards a split leaves a place
    // for some tile other than the wildcard's (each of five groups holds one
    // wildcard, the pair's standing for its held tile), so the answer holds
    // even where the search's candidate list is full.
    const int nWild = HasWild() ? cbCounts[WildIndex] : 0;
    int nFirst;
    {
        BYTE real[MAX_HAND_INDEX];
        memcpy(real, cbCounts, MAX_HAND_INDEX);
        if (HasWild()) real[WildIndex] = 0;
        int nSum = 0;
        for (int i = 0; i < MAX_HAND_INDEX; i++) nSum += cbCounts[i];
        CFirstSplit first(real, (nSum - 1) / 3, nWild + 1);
        nFirst = first.Run(0, 0, 0, 0);
    }
    if (bAny && nFirst > 0) return kAllTiles;
    if (bAny && nFirst < 0 && nWild < 4) {
        // One search of the hand with a wildcard more (a round without
        // wildcards lends the index of a tile the hand lacks).
        CGameLogic probe(*this);
        BYTE full[MAX_INDEX];
        memcpy(full, cbCounts, MAX_INDEX);
        if (!HasWild()) {
            BYTE cbFree = 0;
            while (full[cbFree] != 0) cbFree++;
            probe.WildIndex = cbFree;
        }
        full[probe.WildIndex]++;
        if (probe.CanSplit(full)) return kAllTiles;
    } else if (nFirst != 0) {
        waits = SplitWaits(cbCounts);
        if (waits == kAllTiles || (bAny && waits != 0)) return waits;
    }
    return waits | SpecialWaits(cbCounts, melds, cbMeldCount);
}

BYTE CGameLogic::WaitingTiles(const BYTE cbCounts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount,
                              BYTE cbTiles[MAX_HAND_INDEX]) const {
    UINT64 waits = WaitMask(cbCounts, melds, cbMeldCount);
    BYTE n = 0;
    for (BYTE i = 0; i < MAX_HAND_INDEX; i++)
        if (waits & Bit(i)) cbTiles[n++] = IndexToTile(i);
    return n;
}

// The special hands of the win test, tile by tile only where the held tiles
// leave them possible.
UINT64 CGameLogic::SpecialWaits(const BYTE cbCounts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount) const {
    UINT64 waits = 0;
    const int nWild = HasWild() ? cbCounts[WildIndex] : 0;
    int nSum = 0;
    for (int i = 0; i < MAX_HAND_INDEX; i++) nSum += cbCounts[i];
    BYTE full[MAX_INDEX];
    memcpy(full, cbCounts, MAX_INDEX);
    auto tryTile = [&](int i, bool (*rule)(const CGameLogic&, const BYTE*, const tagMeld*, BYTE)) {
        full[i]++;
        if (rule(*this, full, melds, cbMeldCount)) waits |= Bit(i);
        full[i]--;
    };

    if (cbMeldCount == 0) {
        // Seven pairs: the tiles held once or three times, the wildcards aside.
        int nOdd = 0;
        for (int i = 0; i < MAX_HAND_INDEX; i++)
            if (i != WildIndex && (cbCounts[i] == 1 || cbCounts[i] == 3)) nOdd++;
        for (int i = 0; i < MAX_HAND_INDEX; i++) {
            if (i == WildIndex) {
                if (nWild + 1 >= nOdd) waits |= Bit(i);
                continue;
            }
            int c = cbCounts[i];
            int n = nOdd + (c == 0 || c == 2 ? 1 : c == 1 || c == 3 ? -1 : 0);
            if (HasWild() ? nWild >= n : n == 0) waits |= Bit(i);
        }

        // Thirteen orphans: thirteen of the held tiles are orphans or wildcards.
        int nOrphans = nWild;
        for (BYTE idx : kOrphans)
            if (idx != WildIndex) nOrphans += cbCounts[idx];
        if (nOrphans >= 13) {
            for (BYTE idx : kOrphans)
                tryTile(idx, [](const CGameLogic& l, const BYTE* f, const tagMeld*, BYTE) {
                    return l.IsThirteenOrphans(f, 0);
                });
            if (HasWild())
                tryTile(WildIndex, [](const CGameLogic& l, const BYTE* f, const tagMeld*, BYTE) {
                    return l.IsThirteenOrphans(f, 0);
                });
        }

        // Knitted tiles: fourteen single tiles, so the held ones are single
        // and show no pattern twice; the tile is a new one or a wildcard.
        bool bKnit = nSum == 13;
        int nShown[3] = {};
        for (int s = 0; s < 3 && bKnit; s++)
            for (int v = 0; v < 9; v++) {
                int idx = s * 9 + v;
                if (idx == WildIndex || cbCounts[idx] == 0) continue;
                if (cbCounts[idx] > 1) bKnit = false;
                nShown[s] |= 1 << (v % 3);
            }
        for (int idx = 27; idx < MAX_HAND_INDEX && bKnit; idx++)
            if (idx != WildIndex && cbCounts[idx] > 1) bKnit = false;
        for (int s = 0; s < 3 && bKnit; s++) {
            if (nShown[s] & (nShown[s] - 1)) bKnit = false;
            for (int o = s + 1; o < 3; o++)
                if (nShown[s] & nShown[o]) bKnit = false;
        }
        // Then the wildcard tile, a new honour, or a new suit tile of the
        // pattern its suit shows (or of a pattern no suit shows) completes it.
        if (bKnit) {
            for (int i = 0; i < MAX_HAND_INDEX; i++) {
                if (i == WildIndex) {
                    waits |= Bit(i);
                    continue;
                }
                if (cbCounts[i] != 0) continue;
                if (i >= 27) {
                    waits |= Bit(i);
                    continue;
                }
                const int s = i / 9, nPattern = 1 << (i % 9 % 3);
                bool bFree = nShown[s] == nPattern;
                if (nShown[s] == 0) bFree = !((nShown[0] | nShown[1] | nShown[2]) & nPattern);
                if (bFree) waits |= Bit(i);
            }
        }
    }

    // The knitted straight: a held set of its nine tiles (or all but one)
    // and the rest's splits.
    if (cbMeldCount <= 1) {
        int nHeld[3][3];
        for (int s = 0; s < 3; s++)
            for (int p = 0; p < 3; p++)
                nHeld[s][p] = (cbCounts[s * 9 + p] != 0) + (cbCounts[s * 9 + p + 3] != 0) + (cbCounts[s * 9 + p + 6] != 0);
        for (const BYTE* perm : kKnitOrders) {
            if (nHeld[0][perm[0]] + nHeld[1][perm[1]] + nHeld[2][perm[2]] < 8) continue;
            BYTE rest[MAX_INDEX];
            memcpy(rest, cbCounts, MAX_INDEX);
            int nMissing = 0, nMissed = -1;
            for (int s = 0; s < 3; s++)
                for (int t = 0; t < 3; t++) {
                    int idx = s * 9 + perm[s] + 3 * t;
                    if (rest[idx] == 0) {
                        nMissing++;
                        nMissed = idx;
                    } else {
                        rest[idx]--;
                    }
                }
            if (nMissing == 0) {
                waits |= SplitWaits(rest);
            } else if (nMissing == 1 && !(waits & Bit(nMissed))) {
                if (CanSplit(rest)) waits |= Bit(nMissed);
            }
        }
    }

    // Three-suit double dragons: two suits already hold (all but one of)
    // their terminal chows' six tiles.
    {
        int total[MAX_INDEX];
        CountWithMelds(cbCounts, melds, cbMeldCount, total);
        static const int kValues[6] = {0, 1, 2, 6, 7, 8};
        int nMissing[3];
        for (int s = 0; s < 3; s++) {
            nMissing[s] = 0;
            for (int v : kValues)
                if (total[s * 9 + v] == 0) nMissing[s]++;
        }
        bool bPossible = false;
        for (int s = 0; s < 3; s++)
            for (int o = s + 1; o < 3; o++)
                if (nMissing[s] + nMissing[o] <= 1) bPossible = true;
        if (bPossible)
            for (int i = 0; i < MAX_HAND_INDEX; i++)
                tryTile(i, [](const CGameLogic& l, const BYTE* f, const tagMeld* m, BYTE n) {
                    return l.IsThreeSuitDragons(f, m, n);
                });
    }
    return waits;
}
