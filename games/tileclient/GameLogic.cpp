// Tiles, counts, melds and the split search of the mahjong client.
#include "games/tileclient/GameLogic.h"
#include "components/courier/Courier.h"
#include <stdlib.h>
#include <string.h>

// Turns tile bytes into per-kind counts, checks melds, and splits a concealed hand into melds plus
// one pair, with one tile kind optionally acting as a wildcard. Most methods work on the count
// array that TilesToCounts fills; WildIndex is the one member they share, so changing it changes
// what the same counts mean. BuildCandidates lists possible melds, and two searches use that list:
// SplitHand tries every combination and appends each split that works, while CanSplit runs a
// pruned recursion in CSplitSearch and only answers yes or no. The two must agree on how a
// wildcard replaces a used-up tile.
#define SOURCE_NAME L".\\GameLogic"

// Index 33 is tile 0x37, the last of the seven honours: 0x30 | (33 - 26).
CGameLogic::CGameLogic() : WildIndex(33) {}

CGameLogic::~CGameLogic() {}

// A rejected index leaves the previous wildcard in force. NO_WILD_INDEX is let through although it
// is no playable kind, because it switches the wildcard off.
bool CGameLogic::SetWildIndex(BYTE cbWildIndex) {
    if (cbWildIndex >= MAX_HAND_INDEX && cbWildIndex != NO_WILD_INDEX) {
        AssertCode(false, SOURCE_NAME, __LINE__);
        return false;
    }
    WildIndex = cbWildIndex;
    return true;
}

// ---- tile helpers ----

bool CGameLogic::IsTileValid(BYTE cbTile) {
    // The high nibble is the group and the low nibble the value. Groups 0 to 2 are suits of nine;
    // group 3 takes values 1 to 15, so the tiles above 0x37 that melds may not use are valid here
    // too.
    BYTE cbValue = cbTile & 0x0F, cbGroup = cbTile >> 4;
    if (cbGroup <= 2) return cbValue >= 1 && cbValue <= 9;
    return cbGroup == 3 && cbValue >= 1;
}

BYTE CGameLogic::TileToIndex(BYTE cbTile) {
    AssertCode(IsTileValid(cbTile), SOURCE_NAME, __LINE__);
    // Each suit fills nine indexes and group 3 follows from 27. 0x25 gives 2 * 9 + 5 - 1 = 22, and
    // 0x31 gives 3 * 9 + 1 - 1 = 27.
    return (BYTE)((cbTile >> 4) * 9 + (cbTile & 0x0F) - 1);
}

BYTE CGameLogic::IndexToTile(BYTE cbIndex) {
    AssertCode(cbIndex < MAX_INDEX, SOURCE_NAME, __LINE__);
    // Group 3 needs its own branch because it runs past nine values: index 36 becomes 0x3A, where
    // the suit formula would start a new group.
    if (cbIndex > 26) return (BYTE)(0x30 | (cbIndex - 26));
    return (BYTE)(((cbIndex / 9) << 4) | (cbIndex % 9 + 1));
}

BYTE CGameLogic::PreviousTile(BYTE cbTile) {
    // Stepping back wraps within a suit, so 0x11 gives 0x19, and within the seven honours, so 0x31
    // gives 0x37.
    if ((cbTile >> 4) <= 2 && (cbTile & 0x0F) == 1) return (BYTE)(cbTile + 8);
    if (cbTile == 0x31) return 0x37;
    return (BYTE)(cbTile - 1);
}

bool CGameLogic::IsWildTile(BYTE cbTile) const {
    if (!HasWild() || !IsTileValid(cbTile)) return false;
    return TileToIndex(cbTile) == WildIndex;
}

bool CGameLogic::SortTiles(BYTE cbTiles[], BYTE cbCount) {
    // An empty hand counts as a failure, not as already sorted. Otherwise passes repeat until one
    // makes no swap, leaving the bytes in ascending order.
    if (cbCount == 0 || cbCount > MAX_COUNT) return false;
    bool bSwapped = true;
    while (bSwapped) {
        bSwapped = false;
        for (BYTE i = 0; i + 1 < cbCount; i++) {
            if (cbTiles[i] > cbTiles[i + 1]) {
                BYTE t = cbTiles[i];
                cbTiles[i] = cbTiles[i + 1];
                cbTiles[i + 1] = t;
                bSwapped = true;
            }
        }
    }
    return true;
}

void CGameLogic::ShuffleTiles(const BYTE cbSource[], BYTE cbCount, BYTE cbTarget[]) {
    BYTE cbBuffer[36];
    if (cbCount > sizeof(cbBuffer)) {
        AssertCode(false, SOURCE_NAME, __LINE__);
        return;
    }
    // Drawing from a copy leaves cbSource unchanged and lets cbTarget be the same array.
    memcpy(cbBuffer, cbSource, cbCount);
    for (BYTE i = 0; i < cbCount; i++) {
        int r = rand() % (cbCount - i);
        cbTarget[i] = cbBuffer[r];
        // The last undrawn tile fills the hole, so the undrawn tiles stay packed at the front.
        // With four tiles and r = 1 on the first pass, slot 3 moves to slot 1 and the next draw
        // uses slots 0 to 2.
        cbBuffer[r] = cbBuffer[cbCount - 1 - i];
    }
}

// ---- conversions and removals ----

BYTE CGameLogic::TilesToCounts(const BYTE cbTiles[], BYTE cbCount, BYTE cbCounts[MAX_INDEX]) {
    // Invalid tiles are reported and skipped, so a result below cbCount tells the caller that some
    // were left out.
    memset(cbCounts, 0, MAX_INDEX);
    BYTE cbCounted = 0;
    for (BYTE i = 0; i < cbCount; i++) {
        if (!IsTileValid(cbTiles[i])) {
            AssertCode(false, SOURCE_NAME, __LINE__);
            continue;
        }
        cbCounts[TileToIndex(cbTiles[i])]++;
        cbCounted++;
    }
    return cbCounted;
}

BYTE CGameLogic::CountsToTiles(const BYTE cbCounts[MAX_INDEX], BYTE cbTiles[MAX_COUNT]) const {
    BYTE cbOut = 0;
    bool bFull = false;
    // Writes all copies of one kind. bFull is set only when a tile is left over with no room for
    // it, so a hand of exactly MAX_COUNT tiles passes the assertion below.
    auto put = [&](BYTE cbIndex) {
        for (BYTE n = 0; n < cbCounts[cbIndex]; n++) {
            if (cbOut >= MAX_COUNT) {
                bFull = true;
                return;
            }
            cbTiles[cbOut++] = IndexToTile(cbIndex);
        }
    };
    // Wildcards go first, ahead of the index order, and the loop below skips their kind so they
    // are not written twice.
    if (HasWild()) put(WildIndex);
    for (BYTE i = 0; i < MAX_INDEX && !bFull; i++)
        if (i != WildIndex) put(i);
    AssertCode(!bFull, SOURCE_NAME, __LINE__);
    return cbOut;
}

bool CGameLogic::RemoveTiles(BYTE cbTiles[], BYTE cbCount, const BYTE cbRemove[], BYTE cbRemoveCount) {
    if (cbCount > MAX_COUNT || cbRemoveCount > cbCount) {
        AssertCode(false, SOURCE_NAME, __LINE__);
        return false;
    }
    // Tiles are only marked at first and the array is compacted once all are found, so a failed
    // call leaves cbTiles as it was. The marks also make two equal entries in cbRemove claim two
    // separate tiles.
    bool bRemoved[MAX_COUNT] = {};
    for (BYTE r = 0; r < cbRemoveCount; r++) {
        bool bFound = false;
        for (BYTE i = 0; i < cbCount && !bFound; i++) {
            if (!bRemoved[i] && cbTiles[i] == cbRemove[r]) bRemoved[i] = bFound = true;
        }
        if (!bFound) {
            AssertCode(false, SOURCE_NAME, __LINE__);
            return false;
        }
    }
    // cbOut never passes i, so compacting in place overwrites no unread tile. The caller must
    // shorten its own count by cbRemoveCount, as the tail keeps old values.
    BYTE cbOut = 0;
    for (BYTE i = 0; i < cbCount; i++)
        if (!bRemoved[i]) cbTiles[cbOut++] = cbTiles[i];
    return true;
}

bool CGameLogic::TakeTile(BYTE cbCounts[MAX_INDEX], BYTE cbTile) {
    if (!IsTileValid(cbTile)) {
        AssertCode(false, SOURCE_NAME, __LINE__);
        return false;
    }
    BYTE cbIndex = TileToIndex(cbTile);
    if (cbCounts[cbIndex] == 0) {
        AssertCode(false, SOURCE_NAME, __LINE__);
        return false;
    }
    cbCounts[cbIndex]--;
    return true;
}

bool CGameLogic::TakeTiles(BYTE cbCounts[MAX_INDEX], const BYTE cbTiles[], BYTE cbCount) {
    for (BYTE i = 0; i < cbCount; i++) {
        if (!IsTileValid(cbTiles[i]) || cbCounts[TileToIndex(cbTiles[i])] == 0) {
            // Gives back the tiles taken before the failing one, so the call takes either the
            // whole list or nothing. Entries below i have already passed the validity check.
            for (BYTE j = 0; j < i; j++) cbCounts[TileToIndex(cbTiles[j])]++;
            AssertCode(false, SOURCE_NAME, __LINE__);
            return false;
        }
        cbCounts[TileToIndex(cbTiles[i])]--;
    }
    return true;
}

// Writes the tiles in ascending order and returns how many; three-tile kinds leave cbTiles[3]
// untouched. For a chow the kind says where cbCentre sits: 0x05 as ACT_CHOW_HIGH gives 0x03, 0x04,
// 0x05. Nothing here checks the range, so the centre must already suit the kind.
BYTE CGameLogic::MeldTiles(BYTE cbKind, BYTE cbCentre, BYTE cbTiles[4]) {
    switch (cbKind) {
    case ACT_CHOW_LOW:
        cbTiles[0] = cbCentre, cbTiles[1] = (BYTE)(cbCentre + 1), cbTiles[2] = (BYTE)(cbCentre + 2);
        return 3;
    case ACT_CHOW_MID:
        cbTiles[0] = (BYTE)(cbCentre - 1), cbTiles[1] = cbCentre, cbTiles[2] = (BYTE)(cbCentre + 1);
        return 3;
    case ACT_CHOW_HIGH:
        cbTiles[0] = (BYTE)(cbCentre - 2), cbTiles[1] = (BYTE)(cbCentre - 1), cbTiles[2] = cbCentre;
        return 3;
    case ACT_PUNG:
        cbTiles[0] = cbTiles[1] = cbTiles[2] = cbCentre;
        return 3;
    case ACT_KONG:
        cbTiles[0] = cbTiles[1] = cbTiles[2] = cbTiles[3] = cbCentre;
        return 4;
    }
    AssertCode(false, SOURCE_NAME, __LINE__);
    return 0;
}

bool CGameLogic::IsMeldValid(const tagMeld& meld) {
    const BYTE cbCentre = meld.CentreTile;
    // Melds stop at 0x37, the last playable honour, although IsTileValid accepts higher values in
    // that group.
    bool bGood = IsTileValid(cbCentre) && cbCentre < 0x38;
    const BYTE cbValue = cbCentre & 0x0F;
    const bool bSuit = (cbCentre >> 4) <= 2;
    switch (meld.MeldKind) {
    // These limits keep all three tiles inside the suit. A low chow may start at 7 for 7-8-9, but
    // starting at 8 would need a value of 10.
    case ACT_CHOW_LOW: bGood = bGood && bSuit && cbValue <= 7; break;
    case ACT_CHOW_MID: bGood = bGood && bSuit && cbValue >= 2 && cbValue <= 8; break;
    case ACT_CHOW_HIGH: bGood = bGood && bSuit && cbValue >= 3; break;
    case ACT_PUNG:
    case ACT_KONG: break;
    default: bGood = false;
    }
    if (bGood) {
        BYTE cbTiles[4];
        BYTE n = MeldTiles(meld.MeldKind, cbCentre, cbTiles);
        // The comparison is by position, so the stored tiles must be in the order MeldTiles
        // writes. Only n bytes count; the fourth slot of a three-tile meld is ignored.
        bGood = memcmp(cbTiles, meld.Tiles, n) == 0;
    }
    if (!bGood) AssertCode(false, SOURCE_NAME, __LINE__);
    return bGood;
}

bool CGameLogic::AreMeldsValid(const tagMeld melds[], BYTE cbMeldCount) {
    if (cbMeldCount > 4) {
        AssertCode(false, SOURCE_NAME, __LINE__);
        return false;
    }
    for (BYTE k = 0; k < cbMeldCount; k++)
        if (!IsMeldValid(melds[k])) return false;
    return true;
}

BYTE CGameLogic::FindKongs(const BYTE cbCounts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount,
                           tagKongChoice& choice) const {
    // The result is cleared before any check, so a rejected call also leaves an empty choice.
    memset(&choice, 0, sizeof(choice));
    if (cbMeldCount > 4) {
        AssertCode(false, SOURCE_NAME, __LINE__);
        return 0;
    }
    for (BYTE i = 0; i < MAX_INDEX && choice.Count < 4; i++)
        if (i != WildIndex && cbCounts[i] == 4) choice.Tiles[choice.Count++] = IndexToTile(i);
    // The second source of kongs is a pung already melded whose fourth tile is held. Both loops
    // share the limit of four entries in choice.
    for (BYTE k = 0; k < cbMeldCount && choice.Count < 4; k++) {
        if (melds[k].MeldKind != ACT_PUNG || !IsTileValid(melds[k].CentreTile)) continue;
        if (cbCounts[TileToIndex(melds[k].CentreTile)] == 1) choice.Tiles[choice.Count++] = melds[k].CentreTile;
    }
    return choice.Count > 0 ? ACT_KONG : 0;
}

// ---- the split search ----

// The candidate melds of the hand in the search's order, at most 82.
int CGameLogic::BuildCandidates(const BYTE cbCounts[MAX_INDEX], tagCandidate candidates[MAX_CANDIDATES]) const {
    int nCount = 0;
    bool bReported = false;
    // The wildcard count is reused in full for each kind, so candidates compete for the same
    // tiles. Each one is possible on its own; whether several fit together is for the searches to
    // decide.
    const int m = HasWild() ? cbCounts[WildIndex] : 0;
    auto add = [&](BYTE cbKind, BYTE cbCentre, BYTE a, BYTE b, BYTE c) {
        if (nCount >= MAX_CANDIDATES) {
            if (!bReported) AssertCode(false, SOURCE_NAME, __LINE__);
            bReported = true;
            return;
        }
        tagCandidate& cand = candidates[nCount++];
        cand.Kind = cbKind, cand.Centre = cbCentre;
        cand.Index[0] = a, cand.Index[1] = b, cand.Index[2] = c;
    };
    for (BYTE i = 0; i < MAX_HAND_INDEX; i++) {
        const int w = cbCounts[i];
        // The wildcard's own kind needs three real copies, since adding m to its count would count
        // the same tiles twice.
        if (w > 2 || (w + m > 2 && i != WildIndex)) {
            int n = w;
            auto pung = [&]() {
                add(ACT_PUNG, IndexToTile(i), n > 0 ? i : WildIndex, n > 1 ? i : WildIndex, n > 2 ? i : WildIndex);
            };
            pung();
            if (i != WildIndex) {
                n -= 3;
                // Surplus copies give further pungs topped up with wildcards. With four held and
                // two wildcards, the first is all real, then n = 1 gives one real tile and two
                // wildcards, and n = -2 ends the loop.
                while (n != 0 && n + m > 2) {
                    pung();
                    n -= 3;
                }
            }
        }
        // A chow can start at values 1 to 7 of a suit. The i < 25 test is needed as well, because
        // honour indexes from 27 on would pass the modulo test.
        if (i < 25 && i % 9 < 7) {
            int c[3] = {cbCounts[i], cbCounts[i + 1], cbCounts[i + 2]};
            int mw = m;
            // Each pass takes one tile per position, or a wildcard where that position has run
            // out, so repeated chows are listed once per copy.
            while (c[0] + c[1] + c[2] + mw > 2) {
                BYTE idx[3];
                for (int j = 0; j < 3; j++) {
                    if (c[j] > 0) {
                        idx[j] = (BYTE)(i + j);
                        c[j]--;
                    } else {
                        idx[j] = WildIndex;
                        mw--;
                    }
                }
                // The total can be large enough while the gaps need too many wildcards. Counts 3,
                // 0, 0 with one wildcard pass the loop test, but filling two gaps takes mw to -1
                // and nothing is added.
                if (mw < 0) break;
                add(ACT_CHOW_LOW, IndexToTile(i), idx[0], idx[1], idx[2]);
            }
        }
    }
    return nCount;
}

// Appends to splits without clearing it and returns whether this call added anything. cbCounts
// holds the concealed tiles only; the melds come separately and are copied into each result ahead
// of the melds found.
bool CGameLogic::SplitHand(const BYTE cbCounts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount,
                           CHandSplitArray& splits) const {
    try {
        if (cbMeldCount > 4) {
            AssertCode(false, SOURCE_NAME, __LINE__);
            return false;
        }
        int nSum = 0;
        for (int i = 0; i < MAX_INDEX; i++) nSum += cbCounts[i];
        // The concealed tiles must be one pair plus whole melds: 14 tiles need four melds, 11 need
        // three, and 2 need only the pair.
        if (nSum < 2 || nSum > MAX_COUNT || (nSum - 2) % 3 != 0) {
            AssertCode(false, SOURCE_NAME, __LINE__);
            return false;
        }
        const int nNeed = (nSum - 2) / 3;
        AssertCode(nNeed + cbMeldCount == 4, SOURCE_NAME, __LINE__);
        const bool bWild = HasWild();
        const int nFirst = splits.GetCount();

        tagHandSplit base;
        memset(&base, 0, sizeof(base));
        for (BYTE k = 0; k < cbMeldCount; k++) {
            base.MeldKind[k] = melds[k].MeldKind;
            base.CentreTile[k] = melds[k].CentreTile;
        }

        // With two tiles left there is nothing to search. This path returns before the wildcard
        // rewriting below and copies the melds' stored tiles as they are.
        if (nNeed == 0) {
            for (BYTE i = 0; i < MAX_HAND_INDEX; i++) {
                bool bPair = cbCounts[i] == 2 ||
                             (bWild && i != WildIndex && cbCounts[i] + cbCounts[WildIndex] == 2);
                if (!bPair) continue;
                tagHandSplit split = base;
                for (BYTE k = 0; k < cbMeldCount; k++) memcpy(split.Tiles[k], melds[k].Tiles, 4);
                split.PairTile = IndexToTile(i);
                split.PairIsWild = (cbCounts[i] < 2 || i == WildIndex) ? 1 : 0;
                splits.Add(split);
                return true;
            }
            return false;
        }

        tagCandidate candidates[MAX_CANDIDATES];
        const int nCandidates = BuildCandidates(cbCounts, candidates);
        if (nCandidates < nNeed) return false;

        // pos holds strictly increasing candidate numbers, so each combination is visited once,
        // starting from 0, 1, 2 and so on.
        int pos[4];
        for (int k = 0; k < nNeed; k++) pos[k] = k;
        for (;;) {
            BYTE w[MAX_INDEX];
            memcpy(w, cbCounts, MAX_INDEX);
            tagCandidate chosen[4];
            bool bTaken = true;
            for (int k = 0; k < nNeed && bTaken; k++) {
                // Works on a copy, because the loop below may change its indexes while later
                // combinations need the candidate as it was built.
                chosen[k] = candidates[pos[k]];
                for (int j = 0; j < 3; j++) {
                    BYTE& idx = chosen[k].Index[j];
                    if (idx < MAX_INDEX && w[idx] > 0) {
                        // A held tile is used before a wildcard, even one meant for an earlier
                        // candidate's kind. When none is left, a wildcard steps in and is recorded
                        // in chosen, so the split shows what was really used. CSplitSearch::Apply
                        // follows the same order.
                        w[idx]--;
                    } else if (bWild && w[WildIndex] > 0) {
                        w[WildIndex]--;
                        idx = WildIndex;
                    } else {
                        bTaken = false;
                        break;
                    }
                }
            }
            if (bTaken) {
                // Every meld took exactly three tiles, so two remain. They form a pair if they are
                // equal or if at least one is the wildcard.
                int nPair = -1;
                bool bPairWild = false;
                for (BYTE i = 0; i < MAX_HAND_INDEX; i++) {
                    if (w[i] == 2) {
                        nPair = i;
                        bPairWild = (i == WildIndex);
                        break;
                    }
                    // Two remaining wildcards also match here for every empty kind, so there is no
                    // break: the scan runs on to the wildcard's own index, where the test above
                    // settles on it.
                    if (bWild && i != WildIndex && w[i] + w[WildIndex] == 2) {
                        nPair = i;
                        bPairWild = true;
                    }
                }
                if (nPair >= 0) {
                    tagHandSplit split = base;
                    split.PairTile = IndexToTile((BYTE)nPair);
                    split.PairIsWild = bPairWild ? 1 : 0;
                    for (BYTE k = 0; k < cbMeldCount; k++) MeldTiles(melds[k].MeldKind, melds[k].CentreTile, split.Tiles[k]);
                    for (int k = 0; k < nNeed && cbMeldCount + k < 4; k++) {
                        split.MeldKind[cbMeldCount + k] = chosen[k].Kind;
                        split.CentreTile[cbMeldCount + k] = chosen[k].Centre;
                        for (int j = 0; j < 3; j++) split.Tiles[cbMeldCount + k][j] = IndexToTile(chosen[k].Index[j]);
                    }
                    splits.Add(split);
                }
            }
            // Finds the rightmost position that can still advance, then resets those after it.
            // With five candidates and two needed, 0-4 is followed by 1-2, and 3-4 is the last.
            int k = nNeed - 1;
            while (k >= 0 && pos[k] == nCandidates - nNeed + k) k--;
            if (k < 0) break;
            pos[k]++;
            for (int j = k + 1; j < nNeed; j++) pos[j] = pos[j - 1] + 1;
        }

        // A wildcard inside a meld takes the face it stands for.
        for (int s = nFirst; s < splits.GetCount(); s++) {
            // Only entries added by this call are rewritten; earlier ones in the caller's array
            // stay as they are.
            tagHandSplit& split = splits[s];
            for (int k = 0; k < 4; k++) {
                BYTE* t = split.Tiles[k];
                int nTiles = split.MeldKind[k] == ACT_KONG ? 4 : 3;
                bool bHasWild = false;
                int nReal = -1;
                for (int j = 0; j < nTiles; j++) {
                    if (IsWildTile(t[j])) bHasWild = true;
                    else if (nReal < 0) nReal = j;
                }
                // A meld made wholly of wildcards has no real tile to take a face from, so it
                // keeps the wildcard tiles.
                if (!bHasWild || nReal < 0) continue;
                BYTE r = t[nReal];
                if (split.MeldKind[k] & ACT_MASK_CHOW) {
                    // The first real tile fixes the run through its position. With a wildcard,
                    // 0x05 and 0x06, nReal is 1 and r is 0x05, so the slots become 0x04, 0x05,
                    // 0x06.
                    for (int j = 0; j < 3; j++) t[j] = (BYTE)(r - nReal + j);
                } else {
                    for (int j = 0; j < nTiles; j++) t[j] = r;
                }
            }
        }
        return splits.GetCount() > nFirst;
    } catch (...) {
        AssertCode(false, SOURCE_NAME, __LINE__);
        return false;
    }
}

// ---- the pruned search: the same candidates, the same verdict ----
//
// Taking a combination's tiles uses a held tile where one is left and a
// wildcard otherwise, so which combinations succeed and what they leave
// depends only on the multiset of candidates chosen, not on their order.
// The search below covers the lowest tile still held with one candidate
// that asks for it (or makes it the pair) instead of trying every
// combination; the pair tiles, once chosen, must survive to the end.

namespace {

// Every held tile other than the wildcard ends in a meld or the pair, and one
// of them holds at most three held tiles lying within a chow's reach of each
// other (one kind for honours): the number of melds and pairs the held
// tiles need at the least. Flowers join none (a large number).
template <class Count> int MeldsNeeded(const Count* counts, int nWild) {
    // Tiles are gathered into runs whose gaps are at most two within a suit. No meld spans two
    // runs, so each needs at least its tile count divided by three, rounded up. Two tiles at
    // indexes 0 and 1 plus two at index 4 make two runs and give 1 + 1 = 2.
    int nNeeded = 0, nRun = 0, nLast = -10;
    for (int i = 0; i < MAX_INDEX; i++) {
        if (i == nWild || counts[i] <= 0) continue;
        if (i >= MAX_HAND_INDEX) return 99;
        bool bJoins = i < 27 && i / 9 == nLast / 9 && i - nLast <= 2;
        if (!bJoins) nNeeded += (nRun + 2) / 3, nRun = 0;
        if (i >= 27) {
            nNeeded += (counts[i] + 2) / 3;
            // Resetting nLast stops a later kind from joining this one; the -10 falls in no suit
            // when divided by nine.
            nLast = -10;
            continue;
        }
        nRun += counts[i];
        nLast = i;
    }
    return nNeeded + (nRun + 2) / 3;
}

// Candidates with the same three indexes, and how many of them the list held. Kind and centre are
// dropped because only the indexes decide which tiles are taken.
struct tagGroup {
    BYTE Index[3];
    BYTE Count;
};

// State of one recursive search. Real and WildLeft hold the tiles not yet used, and each step puts
// back what it took before trying another, so a failed branch leaves no trace.
struct CSplitSearch {
    const tagGroup* Groups;
    int GroupCount;
    // The value for none equals no tile index, so comparisons with it simply fail.
    BYTE Wild;  // MAX_INDEX + 1 for none
    // Uses of each group on the current path, limited by its Count. It is indexed by group number,
    // so its size must keep up with MAX_CANDIDATES.
    BYTE Used[82];
    int Real[MAX_INDEX];
    int WildLeft;
    // Marks the pair's kind once the pair is set aside. At most one entry is true at a time, since
    // Run picks a pair only while bPair is false.
    bool Protected[MAX_INDEX];

    // Takes a candidate's tiles; false (and nothing changed) when it cannot.
    bool Apply(const tagGroup& g, int undo[3]) {
        int nWild = 0;
        for (int j = 0; j < 3; j++) {
            BYTE idx = g.Index[j];
            undo[j] = -1;
            if (idx == Wild) {
                nWild++;
            } else if (Real[idx] > 0) {
                Real[idx]--;
                undo[j] = idx;
            } else if (Protected[idx]) {
                // SplitHand would give this candidate the held tile now reserved for the pair, not
                // a wildcard, and the pair would not survive. The 99 exceeds the wildcards left
                // and forces the failure.
                nWild = 99;
            } else {
                nWild++;
            }
        }
        if (nWild > WildLeft) {
            for (int j = 0; j < 3; j++)
                if (undo[j] >= 0) Real[undo[j]]++;
            return false;
        }
        WildLeft -= nWild;
        return true;
    }
    void Undo(const tagGroup& g, const int undo[3]) {
        // Each slot without a recorded index was paid for by a wildcard, so three minus the
        // restored tiles is the number to return. It needs the undo array that the matching Apply
        // filled.
        int nWild = 3;
        for (int j = 0; j < 3; j++)
            if (undo[j] >= 0) Real[undo[j]]++, nWild--;
        WildLeft += nWild;
    }
    // Once no real tile is left, a candidate can be filled with wildcards unless it asks for the
    // pair's kind.
    bool Servable(const tagGroup& g) const {
        for (int j = 0; j < 3; j++)
            if (g.Index[j] != Wild && Protected[g.Index[j]]) return false;
        return true;
    }

    // Answers whether the remaining tiles make nNeed melds, plus a pair if bPair is false. The
    // lowest real tile must go somewhere, so only choices that use it are tried; other kinds get
    // their turn as the pair when they become the lowest.
    bool Run(int nNeed, bool bPair) {
        int x = -1;
        for (int i = 0; i < MAX_INDEX; i++)
            if (i != Wild && Real[i] > 0) {
                x = i;
                break;
            }
        if (x < 0) {
            // Only wildcards remain, and they must cover the rest exactly: one meld and a pair
            // need five. Enough unused candidates must also exist, since the full search can pick
            // each listed candidate only once.
            if (WildLeft != 3 * nNeed + (bPair ? 0 : 2)) return false;
            int nAvail = 0;
            for (int g = 0; g < GroupCount && nAvail < nNeed; g++)
                if (Servable(Groups[g])) nAvail += Groups[g].Count - Used[g];
            return nAvail >= nNeed;
        }
        if (x >= MAX_HAND_INDEX) return false;
        // Wildcards do not lower this minimum, because every real tile still needs a place. The
        // pair counts as one extra place while it is open.
        if (MeldsNeeded(Real, Wild) > nNeed + (bPair ? 0 : 1)) return false;
        if (!bPair) {
            // The mark must be set before the recursion so that no later candidate replaces this
            // kind with a wildcard, and cleared on each way out so that the meld branch below
            // starts without it.
            Protected[x] = true;
            if (Real[x] >= 2) {
                Real[x] -= 2;
                bool bOk = Run(nNeed, true);
                Real[x] += 2;
                if (bOk) return Protected[x] = false, true;
            }
            // This is tried even when two real copies are held, because spending a wildcard here
            // frees the other copy for a meld.
            if (Wild < MAX_INDEX && WildLeft > 0) {
                Real[x]--, WildLeft--;
                bool bOk = Run(nNeed, true);
                Real[x]++, WildLeft++;
                if (bOk) return Protected[x] = false, true;
            }
            Protected[x] = false;
        }
        if (nNeed == 0) return false;
        for (int g = 0; g < GroupCount; g++) {
            const tagGroup& grp = Groups[g];
            if (Used[g] >= grp.Count) continue;
            // Any group listing x really takes it, as Real[x] is above zero, so each level uses up
            // at least one real tile.
            if (grp.Index[0] != x && grp.Index[1] != x && grp.Index[2] != x) continue;
            int undo[3];
            if (!Apply(grp, undo)) continue;
            Used[g]++;
            bool bOk = Run(nNeed - 1, bPair);
            Used[g]--;
            Undo(grp, undo);
            if (bOk) return true;
        }
        return false;
    }
};

}  // namespace

bool CGameLogic::CanSplit(const BYTE cbCounts[MAX_INDEX]) const {
    int nSum = 0;
    for (int i = 0; i < MAX_INDEX; i++) nSum += cbCounts[i];
    if (nSum < 2 || nSum > MAX_COUNT || (nSum - 2) % 3 != 0) return false;
    const int nNeed = (nSum - 2) / 3;

    // A cheap refusal before any candidates are built: the real tiles need more places than the
    // melds and the pair offer.
    if (MeldsNeeded(cbCounts, HasWild() ? WildIndex : MAX_INDEX) > nNeed + 1) return false;

    CSplitSearch search;
    search.Wild = HasWild() ? WildIndex : (BYTE)(MAX_INDEX + 1);
    for (int i = 0; i < MAX_INDEX; i++) {
        // Wildcards are counted in WildLeft alone; leaving them in Real as well would count them
        // twice.
        search.Real[i] = (i == search.Wild) ? 0 : cbCounts[i];
        search.Protected[i] = false;
    }
    search.WildLeft = HasWild() ? cbCounts[WildIndex] : 0;

    tagGroup groups[MAX_CANDIDATES];
    int nGroups = 0;
    if (nNeed > 0) {
        tagCandidate candidates[MAX_CANDIDATES];
        const int nCandidates = BuildCandidates(cbCounts, candidates);
        if (nCandidates < nNeed) return false;
        // Equal candidates next to each other (and every all-wildcard one)
        // make one group with a count.
        int nAllWild = -1;
        // BuildCandidates emits equal candidates of one kind in succession, so comparing with the
        // last group is enough. Those made only of wildcards can come from different kinds, so
        // nAllWild remembers their group.
        for (int c = 0; c < nCandidates; c++) {
            const BYTE* idx = candidates[c].Index;
            bool bAllWild = idx[0] == WildIndex && idx[1] == WildIndex && idx[2] == WildIndex;
            if (bAllWild && nAllWild >= 0) {
                groups[nAllWild].Count++;
                continue;
            }
            if (!bAllWild && nGroups > 0 && memcmp(groups[nGroups - 1].Index, idx, 3) == 0) {
                groups[nGroups - 1].Count++;
                continue;
            }
            memcpy(groups[nGroups].Index, idx, 3);
            groups[nGroups].Count = 1;
            if (bAllWild) nAllWild = nGroups;
            nGroups++;
        }
    }
    search.Groups = groups;
    search.GroupCount = nGroups;
    memset(search.Used, 0, sizeof(search.Used));
    // When nNeed is 0 there are no groups and Run only has to find the pair.
    return search.Run(nNeed, false);
}
