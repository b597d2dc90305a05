// Microseconds per hand of TestListen and of the listen-record rebuild (every
// held index taken away, every index tried as the winning tile) on waiting
// and non-waiting 14-tile hands with 0 to 4 wildcards: the pruned search next
// to the exhaustive one, which runs on a sample within a time budget.
#include "games/tileclient/GameLogic.h"
#include "tests/tileclient/HandTestUtil.h"
#include <stdio.h>
#include <vector>

using tiletest::Hand;
using tiletest::HandMaker;

namespace {

double g_Frequency;

double Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart * 1e6 / g_Frequency;
}

// The listen records the game dialog builds: per discard, up to four tiles.
int RebuildListenRecords(const CGameLogic& logic, const Hand& h, bool bSearch) {
    BYTE counts[MAX_INDEX];
    memcpy(counts, h.Counts, MAX_INDEX);
    int nRecords = 0;
    CFanMask fans;
    for (BYTE d = 0; d < MAX_HAND_INDEX; d++) {
        if (counts[d] == 0) continue;
        counts[d]--;
        int nWins = 0;
        for (BYTE i = 0; i < MAX_HAND_INDEX && nWins < 4; i++) {
            BYTE tile = CGameLogic::IndexToTile(i);
            BYTE r = bSearch ? logic.SearchWin(counts, h.Melds, h.MeldCount, tile, fans)
                             : logic.CanWin(counts, h.Melds, h.MeldCount, tile);
            if (r != 0) nWins++;
        }
        counts[d]++;
        if (nWins > 0) nRecords++;
    }
    return nRecords;
}

struct Figure {
    double Total = 0, Worst = 0;
    int Count = 0;
    void Add(double us) {
        Total += us, Count++;
        if (us > Worst) Worst = us;
    }
    double Mean() const { return Count ? Total / Count : 0; }
};

template <class Fn> Figure Measure(const std::vector<Hand>& hands, double budgetUs, Fn fn) {
    Figure f;
    double start = Now();
    for (const Hand& h : hands) {
        double t0 = Now();
        fn(h);
        f.Add(Now() - t0);
        if (Now() - start > budgetUs) break;
    }
    return f;
}

}  // namespace

int wmain() {
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    g_Frequency = (double)freq.QuadPart;

    const int kHands = 300;
    const double kSearchBudget = 3e6;  // per row, for the exhaustive search
    const BYTE kWild = 33;
    HandMaker maker(424242);
    CGameLogic logic;
    logic.SetWildIndex(kWild);

    printf("GameLogicBench: 14-tile hands (0-4 declared melds), wildcard 0x37; us per hand\n");
    printf("(search: the exhaustive search on the first hands within %.0f s a row; n = hands measured)\n\n",
           kSearchBudget / 1e6);
    printf("%-5s %-8s %5s | %-26s %-22s | %-26s %-22s\n", "wilds", "hands", "n", "TestListen pruned mean/max",
           "search mean (n)", "rebuild pruned mean/max", "search mean (n)");
    for (int wilds = 0; wilds <= 4; wilds++) {
        std::vector<Hand> waiting, idle;
        for (int tries = 0; tries < 200000 && ((int)waiting.size() < kHands || (int)idle.size() < kHands); tries++) {
            Hand h = maker.Make(kWild, maker.Next(5), wilds, 1);
            if (h.Counts[kWild] != wilds) continue;
            std::vector<Hand>& into = logic.TestListen(h.Counts, h.Melds, h.MeldCount) ? waiting : idle;
            if ((int)into.size() < kHands) into.push_back(h);
        }
        for (int kind = 0; kind < 2; kind++) {
            const std::vector<Hand>& hands = kind == 0 ? waiting : idle;
            if (hands.empty()) continue;
            volatile int sink = 0;
            Figure listen = Measure(hands, 1e12, [&](const Hand& h) { sink += logic.TestListen(h.Counts, h.Melds, h.MeldCount); });
            Figure listenSearch = Measure(hands, kSearchBudget, [&](const Hand& h) {
                sink += logic.SearchListen(h.Counts, h.Melds, h.MeldCount);
            });
            Figure rebuild = Measure(hands, 1e12, [&](const Hand& h) { sink += RebuildListenRecords(logic, h, false); });
            Figure rebuildSearch =
                Measure(hands, kSearchBudget, [&](const Hand& h) { sink += RebuildListenRecords(logic, h, true); });
            char a[64], b[64], c[64], d[64];
            snprintf(a, sizeof(a), "%.1f / %.1f", listen.Mean(), listen.Worst);
            snprintf(b, sizeof(b), "%.1f (%d)", listenSearch.Mean(), listenSearch.Count);
            snprintf(c, sizeof(c), "%.1f / %.1f", rebuild.Mean(), rebuild.Worst);
            snprintf(d, sizeof(d), "%.1f (%d)", rebuildSearch.Mean(), rebuildSearch.Count);
            printf("%-5d %-8s %5d | %-26s %-22s | %-26s %-22s\n", wilds, kind == 0 ? "waiting" : "idle",
                   (int)hands.size(), a, b, c, d);
            fflush(stdout);
        }
    }

    // One verdict: CanWin against the search's verdict, per tile tried.
    printf("\nsingle verdicts (CanWin pruned vs SearchWin), 13-tile hands, every tile 0..33 tried:\n");
    for (int wilds = 0; wilds <= 4; wilds++) {
        std::vector<Hand> hands;
        while ((int)hands.size() < 100) {
            Hand h = maker.Make(kWild, maker.Next(5), wilds, 0);
            if (h.Counts[kWild] == wilds) hands.push_back(h);
        }
        volatile int sink = 0;
        CFanMask fans;
        Figure fast, search, fanned;
        for (const Hand& h : hands)
            for (BYTE i = 0; i < MAX_HAND_INDEX; i++) {
                double t0 = Now();
                BYTE r = logic.CanWin(h.Counts, h.Melds, h.MeldCount, CGameLogic::IndexToTile(i));
                fast.Add(Now() - t0);
                sink += r;
                if (r == 0 || fanned.Total > kSearchBudget) continue;
                t0 = Now();
                sink += logic.TestWin(h.Counts, h.Melds, h.MeldCount, CGameLogic::IndexToTile(i), fans);
                fanned.Add(Now() - t0);
            }
        double start = Now();
        for (const Hand& h : hands) {
            for (BYTE i = 0; i < MAX_HAND_INDEX; i++) {
                double t0 = Now();
                sink += logic.SearchWin(h.Counts, h.Melds, h.MeldCount, CGameLogic::IndexToTile(i), fans);
                search.Add(Now() - t0);
            }
            if (Now() - start > kSearchBudget) break;
        }
        printf("  %d wilds: pruned %.2f us mean, %.1f us max (%d); search %.1f us mean, %.1f us max (%d); "
               "TestWin with fans on the wins %.1f us mean, %.1f us max (%d)\n",
               wilds, fast.Mean(), fast.Worst, fast.Count, search.Mean(), search.Worst, search.Count, fanned.Mean(),
               fanned.Worst, fanned.Count);
        fflush(stdout);
    }
    return 0;
}
