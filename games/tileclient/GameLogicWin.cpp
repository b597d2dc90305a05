// The win and listen tests of the mahjong client and the special hands.
#include "games/tileclient/GameLogic.h"
#include "components/courier/Courier.h"
#include <string.h>

#define SOURCE_NAME L".\\GameLogic"

// These are indexes into the count array, nine to a suit and then the honours: 0 and 8 are the 1
// and 9 of the first suit, 27 to 33 the seven honours.
const BYTE CGameLogic::kOrphans[13] = {0, 8, 9, 17, 18, 26, 27, 28, 29, 30, 31, 32, 33};

// Bad arguments are reported and then answered with false, so both win tests return 0 before
// cbTile is turned into an index.
bool CGameLogic::CheckWinArguments(BYTE cbMeldCount, BYTE cbTile) const {
    if (cbTile == 0 || !IsTileValid(cbTile) || cbMeldCount > 4) {
        AssertCode(false, SOURCE_NAME, __LINE__);
        return false;
    }
    return true;
}

// ---- special hands ----

bool CGameLogic::IsSevenPairs(const BYTE full[MAX_INDEX], BYTE cbMeldCount) const {
    if (cbMeldCount != 0) return false;
    int nOdd = 0;
    for (int i = 0; i < MAX_INDEX; i++)
        if (i != WildIndex && (full[i] == 1 || full[i] == 3)) nOdd++;
    // Four of a kind count as two pairs, so only counts of 1 and 3 need a wildcard each. In a
    // 14-tile hand the spare wildcards are even in number and pair among themselves: two odd kinds
    // with four wildcards win. The total itself is not tested here.
    return HasWild() ? full[WildIndex] >= nOdd : nOdd == 0;
}

bool CGameLogic::IsLinkedSevenPairs(const BYTE full[MAX_INDEX], BYTE cbMeldCount, BYTE cbTile) const {
    if (!IsSevenPairs(full, cbMeldCount)) return false;
    const int nBlock = (cbTile >> 4) * 9;
    int nFirst = nBlock;
    while (nFirst < MAX_INDEX && full[nFirst] == 0) nFirst++;
    // The run must end inside the suit of cbTile. For suit 1 the block starts at 9: a first tile
    // at index 11 ends the run at 17 and passes, one at 12 would reach 18 and fails. This also
    // catches a search that ran on past an empty suit.
    if (nFirst + 6 > nBlock + 8 || nFirst + 6 >= MAX_INDEX) return false;
    // A wildcard may have completed a pair in the run, but it cannot replace a number that is
    // wholly absent.
    for (int i = nFirst; i < nFirst + 7; i++)
        if (full[i] == 0) return false;
    return true;
}

bool CGameLogic::IsThirteenOrphans(const BYTE full[MAX_INDEX], BYTE cbMeldCount) const {
    if (cbMeldCount != 0) return false;
    int s = 0;
    bool bTwice = false;
    for (BYTE idx : kOrphans) {
        // The wildcard's own kind stays out of s, or its tiles would be counted twice in the final
        // sum.
        if (idx == WildIndex) continue;
        if (full[idx] > 2) return false;
        if (full[idx] == 2) {
            if (bTwice) return false;
            bTwice = true;
            s += 2;
        } else {
            s += full[idx];
        }
    }
    // With one double at most, 14 means all thirteen kinds and the double. Eleven kinds with one
    // doubled give 12, and two wildcards make that 14. Tiles of other kinds are not counted, so
    // they leave a 14-tile hand short.
    return s == 14 || (HasWild() && s + full[WildIndex] == 14);
}

// A suit may show only one of the patterns 1-4-7, 2-5-8 and 3-6-9, and no two suits the same one;
// single honours supply the rest.
bool CGameLogic::IsKnitted(const BYTE full[MAX_INDEX], BYTE cbMeldCount, bool bAllHonours) const {
    if (cbMeldCount != 0) return false;
    int nTotal = 0;
    int nSuitOf[3] = {-1, -1, -1};  // suit showing each pattern
    for (int s = 0; s < 3; s++) {
        int nPattern = -1;
        for (int p = 0; p < 3; p++) {
            int n = 0;
            for (int t = 0; t < 3; t++) {
                int idx = s * 9 + p + 3 * t;
                // A doubled suit tile is not counted, so a 14-tile hand holding one falls short in
                // the final sum.
                if (idx != WildIndex && full[idx] == 1) n++;
            }
            if (n == 0) continue;
            if (nPattern >= 0 || nSuitOf[p] >= 0) return false;
            nPattern = p;
            nSuitOf[p] = s;
            nTotal += n;
        }
    }
    for (int idx = 27; idx < 34; idx++) {
        if (idx == WildIndex) continue;
        if (bAllHonours ? full[idx] != 1 : full[idx] > 1) return false;
        nTotal += full[idx];
    }
    return nTotal == 14 || (HasWild() && nTotal + full[WildIndex] == 14);
}

// Entry s of a row is the pattern suit s takes; the six rows are all the ways to give three suits
// different patterns.
const BYTE CGameLogic::kKnitOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

// The three patterns held in three different suits take the place of three
// declared melds; the rest of the hand must split with them.
bool CGameLogic::IsKnittedStraight(const BYTE full[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount,
                                   bool bSearch) const {
    // The straight fills three of the four places in withStraight, which leaves room for one real
    // meld.
    if (cbMeldCount > 1) return false;
    // Wants the tiles themselves, so a wildcard does not fill a gap in the straight, and the
    // decrements below cannot take a count under zero.
    auto held = [&](int s, int p) {
        return full[s * 9 + p] != 0 && full[s * 9 + p + 3] != 0 && full[s * 9 + p + 6] != 0;
    };
    for (int s = 0; s < 3; s++)
        if (held(s, 0) && held(s, 1) && held(s, 2)) return false;
    tagMeld withStraight[4];
    memset(withStraight, 0, sizeof(withStraight));
    for (BYTE k = 0; k < cbMeldCount; k++) withStraight[k] = melds[k];
    for (BYTE k = cbMeldCount; k < cbMeldCount + 3; k++) {
        withStraight[k].MeldKind = ACT_CHOW_LOW;
        withStraight[k].CentreTile = 0x01;
        withStraight[k].Exposed = 1;
        withStraight[k].Tiles[0] = 0x01, withStraight[k].Tiles[1] = 0x02, withStraight[k].Tiles[2] = 0x03;
    }
    for (const BYTE* order : kKnitOrders) {
        if (!held(0, order[0]) || !held(1, order[1]) || !held(2, order[2])) continue;
        BYTE work[MAX_INDEX];
        memcpy(work, full, MAX_INDEX);
        for (int s = 0; s < 3; s++)
            for (int t = 0; t < 3; t++) work[s * 9 + order[s] + 3 * t]--;
        // What remains is a set and a pair with nothing declared (14 - 9 = 5 tiles), or the pair
        // alone after one meld (11 - 9 = 2). If it does not split, the next order is tried.
        if (!bSearch) {
            if (CanSplit(work)) return true;
            continue;
        }
        CHandSplitArray splits;
        if (SplitHand(work, withStraight, (BYTE)(cbMeldCount + 3), splits)) return true;
    }
    return false;
}

// Two fives in one suit and 1, 2, 3, 7, 8, 9 once in each other suit make 2 + 6 + 6 = 14, so a
// full hand has no room for more and the honours need no look.
bool CGameLogic::IsThreeSuitDragons(const BYTE full[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount) const {
    int work[MAX_INDEX];
    CountWithMelds(full, melds, cbMeldCount, work);
    int nFiveSuit = -1;
    for (int s = 0; s < 3; s++) {
        if (work[s * 9 + 4] == 0) continue;
        if (nFiveSuit >= 0 || work[s * 9 + 4] != 2) return false;
        nFiveSuit = s;
    }
    if (nFiveSuit < 0) return false;
    static const int kValues[6] = {0, 1, 2, 6, 7, 8};
    for (int s = 0; s < 3; s++) {
        if (s == nFiveSuit) continue;
        for (int v : kValues)
            if (work[s * 9 + v] != 1) return false;
    }
    return true;
}

// Runs the special-hand rules in order; with pFans each match sets its fan,
// without, the first match answers.
bool CGameLogic::SpecialHands(const BYTE full[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount, BYTE cbTile,
                              CFanMask* pFans, bool bSearch) const {
    bool bAny = false;
    // Returns true only for a match without a mask. With a mask the later rules still run and fans
    // add up: linked seven pairs also get FAN_QIDUI.
    auto hit = [&](bool bMatch, DWORD dwFan) {
        if (!bMatch) return false;
        bAny = true;
        if (pFans != nullptr) pFans->Add(dwFan);
        return pFans == nullptr;
    };
    if (hit(IsLinkedSevenPairs(full, cbMeldCount, cbTile), FAN_LIANQIDUI)) return true;
    if (hit(IsThirteenOrphans(full, cbMeldCount), FAN_SHISANYAO)) return true;
    if (hit(IsKnitted(full, cbMeldCount, true), FAN_QIXINGBUKAO)) return true;
    if (hit(IsKnitted(full, cbMeldCount, false), FAN_QUANBUKAO)) return true;
    if (hit(IsKnittedStraight(full, melds, cbMeldCount, bSearch), FAN_ZUHELONG)) return true;
    if (hit(IsSevenPairs(full, cbMeldCount), FAN_QIDUI)) return true;
    if (hit(IsThreeSuitDragons(full, melds, cbMeldCount), FAN_SANSESHUANGLONGHUI)) return true;
    return bAny;
}

// ---- verdicts ----

BYTE CGameLogic::CanWin(const BYTE cbCounts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount, BYTE cbTile) const {
    if (!CheckWinArguments(cbMeldCount, cbTile) || !AreMeldsValid(melds, cbMeldCount)) return 0;
    BYTE full[MAX_INDEX];
    memcpy(full, cbCounts, MAX_INDEX);
    // The caller's counts must not include cbTile yet; it is added to the copy here.
    full[TileToIndex(cbTile)]++;
    if (CanSplit(full)) return ACT_WIN;
    return SpecialHands(full, melds, cbMeldCount, cbTile, nullptr, false) ? ACT_WIN : 0;
}

BYTE CGameLogic::SearchWin(const BYTE cbCounts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount, BYTE cbTile,
                           CFanMask& fans) const {
    fans.Clear();
    if (!CheckWinArguments(cbMeldCount, cbTile) || !AreMeldsValid(melds, cbMeldCount)) return 0;
    try {
        BYTE full[MAX_INDEX];
        memcpy(full, cbCounts, MAX_INDEX);
        full[TileToIndex(cbTile)]++;
        SpecialHands(full, melds, cbMeldCount, cbTile, &fans, true);
        SplitListFans(cbCounts, melds, cbMeldCount, cbTile, fans);
        // An empty mask is the verdict of no win, so this test has to come before WinFans, which
        // runs only for a hand that already matched a pattern.
        if (fans.IsEmpty()) return 0;
        WinFans(cbCounts, melds, cbMeldCount, cbTile, fans);
        return ACT_WIN;
    } catch (...) {
        AssertCode(false, SOURCE_NAME, __LINE__);
        // The exception may come after some fans were set; clearing them keeps the mask in step
        // with the 0 returned.
        fans.Clear();
        return 0;
    }
}

BYTE CGameLogic::TestWin(const BYTE cbCounts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount, BYTE cbTile,
                         CFanMask& fans) const {
    fans.Clear();
    // The yes-or-no test spares a losing hand the full search, but the final answer is
    // SearchWin's.
    if (CanWin(cbCounts, melds, cbMeldCount, cbTile) == 0) return 0;
    return SearchWin(cbCounts, melds, cbMeldCount, cbTile, fans);
}

// A hand of 3k+1 tiles waits on some tile; one of 3k+2 keeps a waiting hand
// after some discard (flowers never discarded). The search tries the tiles one
// by one; otherwise the one-pass waits answer.
BYTE CGameLogic::ListenBy(const BYTE cbCounts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount, bool bSearch) const {
    if (!AreMeldsValid(melds, cbMeldCount)) return 0;
    BYTE work[MAX_INDEX];
    memcpy(work, cbCounts, MAX_INDEX);
    int nSum = 0;
    for (int i = 0; i < MAX_INDEX; i++) nSum += work[i];
    // Captures work by reference, so each call sees the hand as it stands after the trial discard
    // below.
    auto waits = [&]() {
        if (!bSearch) return WaitsOf(work, melds, cbMeldCount, true) != 0;
        CFanMask fans;
        for (BYTE i = 0; i < MAX_HAND_INDEX; i++)
            if (SearchWin(work, melds, cbMeldCount, IndexToTile(i), fans) != 0) return true;
        return false;
    };
    // 13 tiles give 11 % 3 = 2 and are tested as they are; 14 give 12 % 3 = 0 and need a discard
    // first.
    if ((nSum - 2) % 3 != 0) return waits() ? ACT_LISTEN : 0;
    for (BYTE i = 0; i < MAX_HAND_INDEX; i++) {
        if (work[i] == 0) continue;
        work[i]--;
        bool bWaits = waits();
        // The tile goes back before the result is looked at, so the next trial starts from the
        // whole hand.
        work[i]++;
        if (bWaits) return ACT_LISTEN;
    }
    return 0;
}

BYTE CGameLogic::TestListen(const BYTE cbCounts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount) const {
    return ListenBy(cbCounts, melds, cbMeldCount, false);
}

BYTE CGameLogic::SearchListen(const BYTE cbCounts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount) const {
    return ListenBy(cbCounts, melds, cbMeldCount, true);
}
