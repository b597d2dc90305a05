// Microseconds per hand, the tile-by-tile search (CanWin on each of the 34
// tiles) next to the one pass over the splits (WaitMask, TestListen):
// - 13-tile hands: every waiting tile, and whether any tile waits; built
//   waiting hands (four melds and a pair, or a special hand, one tile short),
//   random hands that wait on nothing; 0 to 4 wildcards;
// - 14-tile hands: the listen-record rebuild (every held index taken away,
//   the waiting tiles of the rest, at most four) and TestListen;
// - the exhaustive search (SearchListen) on a sample within a time budget.
#include "games/tileclient/GameLogic.h"
#include "tests/tileclient/HandTestUtil.h"
#include <stdio.h>
#include <vector>

using tiletest::Hand;
using tiletest::HandMaker;
using tiletest::ShapeMaker;

namespace {

// Counter ticks per second. wmain sets it before the first measurement, because Now divides by it.
double g_Frequency;

// Microseconds of the performance counter: at 10,000,000 ticks a second, 25 ticks give 25 * 1e6 /
// 1e7 = 2.5. Only differences between two calls mean anything.
double Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart * 1e6 / g_Frequency;
}

// Bit i of the result stands for tile index i, the layout WaitMask's result is read with further
// down. The shifted one has to be 64 bits wide, since the index goes up to 33.
UINT64 WaitsBySearch(const CGameLogic& logic, const BYTE counts[MAX_INDEX], const Hand& h) {
    UINT64 waits = 0;
    for (BYTE i = 0; i < MAX_HAND_INDEX; i++)
        if (logic.CanWin(counts, h.Melds, h.MeldCount, CGameLogic::IndexToTile(i)) != 0) waits |= 1ULL << i;
    return waits;
}

// Stops at the first tile that completes the hand, so a waiting hand may need one CanWin call
// while a hand that waits on nothing costs a call for every tile.
bool AnyBySearch(const CGameLogic& logic, const Hand& h) {
    for (BYTE i = 0; i < MAX_HAND_INDEX; i++)
        if (logic.CanWin(h.Counts, h.Melds, h.MeldCount, CGameLogic::IndexToTile(i)) != 0) return true;
    return false;
}

// The listen records the game dialog builds: per discard, up to four tiles.
int RebuildListenRecords(const CGameLogic& logic, const Hand& h, bool bOnePass) {
    // A working copy: the hand is const and is measured again on the next run, so the discards are
    // tried on these counts.
    BYTE counts[MAX_INDEX];
    memcpy(counts, h.Counts, MAX_INDEX);
    int nRecords = 0;
    for (BYTE d = 0; d < MAX_HAND_INDEX; d++) {
        if (counts[d] == 0) continue;
        // One tile of this index is taken away for the trial and put back after it, so every
        // discard starts from the full hand. A tile held three times is still tried once.
        counts[d]--;
        int nWins = 0;
        if (bOnePass) {
            UINT64 waits = logic.WaitMask(counts, h.Melds, h.MeldCount);
            // Adds up the set bits and stops at four: a mask with bits 0, 3 and 6 gives 3, one
            // with six bits gives 4. The mask itself is complete by then, while in the search
            // below the same limit saves CanWin calls.
            for (BYTE i = 0; i < MAX_HAND_INDEX && nWins < 4; i++) nWins += (waits >> i) & 1;
        } else {
            for (BYTE i = 0; i < MAX_HAND_INDEX && nWins < 4; i++)
                if (logic.CanWin(counts, h.Melds, h.MeldCount, CGameLogic::IndexToTile(i)) != 0) nWins++;
        }
        counts[d]++;
        // A discard makes one record however many tiles it waits on, so both ways must return the
        // same number for a hand.
        if (nWins > 0) nRecords++;
    }
    return nRecords;
}

// Times in microseconds, one entry per hand. Worst is the largest of the per-hand means, not the
// slowest single run, and Mean gives 0 when nothing was measured.
struct Figure {
    double Total = 0, Worst = 0;
    int Count = 0;
    double Mean() const { return Count ? Total / Count : 0; }
};

// Each hand runs nRepeat times in a row; its time is the mean of those runs.
template <class Fn> Figure Measure(const std::vector<Hand>& hands, double budgetUs, Fn fn, int nRepeat = 10) {
    Figure f;
    double start = Now();
    for (const Hand& h : hands) {
        double t0 = Now();
        for (int r = 0; r < nRepeat; r++) fn(h);
        double us = (Now() - t0) / nRepeat;
        f.Total += us, f.Count++;
        if (us > f.Worst) f.Worst = us;
        // The budget is checked after a hand is finished: the first hand is measured even with a
        // tiny budget, and the last one may run past it. Count then tells how many hands the mean
        // rests on. The 1e12 passed below is over eleven days, in effect no limit.
        if (Now() - start > budgetUs) break;
    }
    return f;
}

// The last column is the old mean divided by the new one: 12.0 against 0.5 prints 24.0x. A new
// mean of 0 prints 0 instead of dividing by it.
void Row(const char* label, int wilds, int n, const Figure& old, const Figure& now) {
    printf("  %-22s %5d %5d | %7.2f / %7.1f | %6.2f / %6.1f | %5.1fx\n", label, wilds, n, old.Mean(), old.Worst,
           now.Mean(), now.Worst, now.Mean() > 0 ? old.Mean() / now.Mean() : 0);
    fflush(stdout);
}

// Turns down hands that hold more than four of one tile. Only the counts are looked at, not the
// declared melds.
bool DealCounts(const Hand& h) {
    for (BYTE c : h.Counts)
        if (c > 4) return false;
    return true;
}

}  // namespace

int wmain() {
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    g_Frequency = (double)freq.QuadPart;

    const int kHands = 1000;
    const BYTE kWild = 33;
    HandMaker maker(424242);
    ShapeMaker shapes(maker);
    CGameLogic logic;

    printf("GameLogicBench: us per hand, mean / max; wildcard 0x37 when the row has wildcards\n");
    printf("  old: CanWin tried on the 34 tiles one by one; new: the one pass (WaitMask, TestListen)\n\n");
    const char* kClasses[3] = {"waiting, melds + pair", "waiting, special", "random, not waiting"};
    for (int test = 0; test < 2; test++) {
        printf("13-tile hands, %s:\n", test == 0 ? "every waiting tile" : "any waiting tile (TestListen)");
        printf("  %-22s %5s %5s | %-17s | %-15s | %s\n", "hands", "wilds", "n", "old mean / max", "new mean / max",
               "old/new");
        for (int kind = 0; kind < 3; kind++)
            for (int wilds = 0; wilds <= 4; wilds++) {
                // Set before the hands are made, since the WaitMask filter below and the timed
                // calls must work under the same wildcard. Rows without wildcards switch it off,
                // and index 33 may then turn up as a common tile.
                logic.SetWildIndex(wilds == 0 ? NO_WILD_INDEX : kWild);
                std::vector<Hand> hands;
                // Ends at 1000 hands or after 400000 tries, so a rare kind of hand gives a shorter
                // row, and the n column shows it.
                for (int tries = 0; tries < 400000 && (int)hands.size() < kHands; tries++) {
                    Hand h = kind == 0   ? shapes.Regular(kWild, wilds)
                             : kind == 1 ? shapes.Special(kWild, wilds, false)
                                         : maker.Make(kWild, 0, wilds, 0);
                    if (!DealCounts(h) || (wilds > 0 && h.Counts[kWild] != wilds)) continue;
                    bool bWaits = logic.WaitMask(h.Counts, h.Melds, h.MeldCount) != 0;
                    // The first two kinds keep only hands that wait, the third only hands that do
                    // not.
                    if (bWaits == (kind < 2)) hands.push_back(h);
                }
                if (hands.empty()) continue;
                // The results go into a volatile, so the compiler cannot drop the timed calls as
                // unused.
                volatile UINT64 sink = 0;
                Figure old, now;
                if (test == 0) {
                    old = Measure(hands, 1e12, [&](const Hand& h) { sink += WaitsBySearch(logic, h.Counts, h); });
                    now = Measure(hands, 1e12, [&](const Hand& h) { sink += logic.WaitMask(h.Counts, h.Melds, h.MeldCount); });
                } else {
                    old = Measure(hands, 1e12, [&](const Hand& h) { sink += AnyBySearch(logic, h); });
                    now = Measure(hands, 1e12, [&](const Hand& h) { sink += logic.TestListen(h.Counts, h.Melds, h.MeldCount); });
                }
                Row(kClasses[kind], wilds, (int)hands.size(), old, now);
            }
        printf("\n");
    }

    printf("14-tile hands (0-4 declared melds), listen-record rebuild and TestListen; search = SearchListen on\n"
           "the first hands within 2 s a row:\n");
    printf("  %-8s %5s %5s | %-17s | %-15s | %-7s | %-15s | %s\n", "hands", "wilds", "n", "rebuild old", "rebuild new",
           "old/new", "TestListen new", "search mean (n)");
    // Stays set for all the rows below, the one with 0 wildcards too; there the filter keeps only
    // hands without tile 33.
    logic.SetWildIndex(kWild);
    for (int wilds = 0; wilds <= 4; wilds++) {
        std::vector<Hand> waiting, idle;
        for (int tries = 0; tries < 200000 && ((int)waiting.size() < 300 || (int)idle.size() < 300); tries++) {
            Hand h = maker.Make(kWild, maker.Next(5), wilds, 1);
            if (h.Counts[kWild] != wilds) continue;
            // TestListen picks the list. Once a list has its 300 hands, further ones of that sort
            // are dropped while the other fills up.
            std::vector<Hand>& into = logic.TestListen(h.Counts, h.Melds, h.MeldCount) ? waiting : idle;
            if ((int)into.size() < 300) into.push_back(h);
        }
        for (int kind = 0; kind < 2; kind++) {
            const std::vector<Hand>& hands = kind == 0 ? waiting : idle;
            if (hands.empty()) continue;
            volatile int sink = 0;
            Figure old = Measure(hands, 1e12, [&](const Hand& h) { sink += RebuildListenRecords(logic, h, false); });
            Figure now = Measure(hands, 1e12, [&](const Hand& h) { sink += RebuildListenRecords(logic, h, true); });
            Figure listen = Measure(hands, 1e12, [&](const Hand& h) { sink += logic.TestListen(h.Counts, h.Melds, h.MeldCount); });
            // One run per hand and a budget of 2e6 microseconds, the 2 s of the heading; the
            // number in brackets is the count of hands reached.
            Figure search = Measure(hands, 2e6, [&](const Hand& h) { sink += logic.SearchListen(h.Counts, h.Melds, h.MeldCount); }, 1);
            printf("  %-8s %5d %5d | %7.2f / %7.1f | %6.2f / %6.1f | %6.1fx | %6.2f / %6.1f | %.1f (%d)\n",
                   kind == 0 ? "waiting" : "idle", wilds, (int)hands.size(), old.Mean(), old.Worst, now.Mean(),
                   now.Worst, now.Mean() > 0 ? old.Mean() / now.Mean() : 0, listen.Mean(), listen.Worst, search.Mean(),
                   search.Count);
            fflush(stdout);
        }
    }
    return 0;
}
