// Baccarat hands per second: DeduceWinner, the explanation as the view
// reveals each card, and whole tables of 100 players (the winner and side
// results, each player's eight areas marked won or lost against the result),
// on hands dealt by the standard drawing table from an eight-deck shoe.
#include "bench/BenchClock.h"
#include "games/baccarat/GameLogic.h"
#include <stdio.h>
#include <random>
#include <string>
#include <vector>

namespace {

// Times three passes over one fixed set of baccarat hands and prints a rate for each. MakeHands
// deals before the first clock reading, so dealing is not measured. The passes share their clock
// readings, the end of one being the start of the next, and add into a volatile sum so that their
// results count as used.
const int kPlayers = 100;

// The fixed seed gives the same hands on every run. Slots 0 to 2 hold the player's cards and 3 to
// 5 the banker's; a third card not drawn stays zero.
std::vector<tagHandRecord> MakeHands(int n) {
    std::mt19937 rng(10101);
    std::vector<tagHandRecord> hands(n);
    for (tagHandRecord& h : hands) {
        auto card = [&]() { return (BYTE)((rng() % 4) << 4 | (rng() % 13 + 1)); };
        h = {};
        h.cbCards[0] = card(), h.cbCards[1] = card(), h.cbCards[3] = card(), h.cbCards[4] = card();
        h.cbPlayerCount = h.cbBankerCount = 2;
        BYTE p = CGameLogic::GetCardListPip(h.cbCards, 2), b = CGameLogic::GetCardListPip(h.cbCards + 3, 2);
        if (p >= 8 || b >= 8) continue;
        int t = -1;
        if (p <= 5) h.cbCards[2] = card(), h.cbPlayerCount = 3, t = CGameLogic::GetCardPip(h.cbCards[2]);
        // t is -1 when the player stood, and the banker then draws on 5 or less. Otherwise the
        // player's third card decides: with b = 6, a t of 7 draws and a t of 5 does not.
        bool draw = t < 0 ? b <= 5 : b <= 2 || (b == 3 && t != 8) || (b == 4 && t >= 2 && t <= 7) ||
                                         (b == 5 && t >= 4 && t <= 7) || (b == 6 && t >= 6 && t <= 7);
        if (draw) h.cbCards[5] = card(), h.cbBankerCount = 3;
    }
    return hands;
}

}  // namespace

int wmain() {
    const int kHands = 100000;
    std::vector<tagHandRecord> hands = MakeHands(kHands);
    std::vector<BYTE> areas(kPlayers * 8);
    printf("BaccaratBench: %d dealt hands, %d players a table\n\n", kHands, kPlayers);
    volatile int sink = 0;
    LARGE_INTEGER t0 = Now();
    for (const tagHandRecord& h : hands) {
        BYTE w, k, pp, bp;
        CGameLogic::DeduceWinner(h, w, k, pp, bp);
        sink += w + k + pp + bp;
    }
    LARGE_INTEGER t1 = Now();
    std::wstring text;
    for (const tagHandRecord& h : hands) {
        text.clear();
        CGameLogic::UpdateCardExplain(h, 2, 2, text);
        if (h.cbPlayerCount == 3) CGameLogic::UpdateCardExplain(h, 3, 2, text);
        // The player's count is passed as it is, since the banker may draw after a player who
        // stood on two cards.
        if (h.cbBankerCount == 3) CGameLogic::UpdateCardExplain(h, h.cbPlayerCount, 3, text);
        sink += (int)text.size();
    }
    LARGE_INTEGER t2 = Now();
    for (const tagHandRecord& h : hands) {
        BYTE w, k, pp, bp;
        CGameLogic::DeduceWinner(h, w, k, pp, bp);
        // Indexed by area number, 1 to 8. With w = 3, k = 0 and only pp set, a player's eight
        // bytes become 2 2 1 2 2 2 1 2.
        bool won[9] = {};
        won[w] = true;
        if (k) won[k] = true;
        won[7] = pp != 0, won[8] = bp != 0;
        for (int p = 0; p < kPlayers; p++)
            for (int a = 0; a < 8; a++) areas[p * 8 + a] = won[a + 1] ? 1 : 2;
        sink += areas[(w * 37) % areas.size()];
    }
    LARGE_INTEGER t3 = Now();
    printf("%-34s %14.0f\n", "DeduceWinner hands/s", kHands / Seconds(t0, t1));
    printf("%-34s %14.0f\n", "explained hands/s (every card)", kHands / Seconds(t1, t2));
    printf("%-34s %14.0f\n", "tables of 100 settled/s", kHands / Seconds(t2, t3));
    return sink == -1 ? 1 : 0;
}
