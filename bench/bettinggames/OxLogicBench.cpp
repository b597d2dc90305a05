// Ox hands per second: GetCardType with the arrangement, CompareCard, and
// whole games as the client settles them for a table of 100 players (five
// hand types, the banker against the four areas, every player's four area
// results by the multiples), under both multiple rules, on dealt hands of a
// 54-card deck.
#include "bench/BenchClock.h"
#include "games/bullclient/GameLogic.h"
#include <stdio.h>
#include <algorithm>
#include <random>
#include <vector>

namespace {

// Deals a fixed set of five-hand games, then times three kinds of work on them under each multiple
// rule. The hands and bets are made once, before the clock starts, so both rules work on the same
// input. Hand 0 is the banker and hands 1 to 4 are the areas. Results go into a volatile sum,
// which keeps the loops from being optimised away.
const int kPlayers = 100;

struct Deal {
    BYTE Cards[5][5];
};

std::vector<Deal> MakeDeals(int n) {
    std::vector<BYTE> deck;
    for (int s = 0; s < 4; s++)
        for (int r = 1; r <= 13; r++) deck.push_back((BYTE)(s << 4 | r));
    deck.push_back(CARD_JOKER_SMALL), deck.push_back(CARD_JOKER_BIG);
    std::mt19937 rng(9101);
    std::vector<Deal> deals(n);
    for (Deal& d : deals) {
        // The whole deck is shuffled for each game and its first 25 cards are dealt, so no card
        // appears twice in a game. Card i = 13 lands in hand 2, position 3.
        std::shuffle(deck.begin(), deck.end(), rng);
        for (int i = 0; i < 25; i++) d.Cards[i / 5][i % 5] = deck[i];
    }
    return deals;
}

}  // namespace

int wmain() {
    const int kDeals = 20000;
    std::vector<Deal> deals = MakeDeals(kDeals);
    std::vector<LONGLONG> bets(kPlayers * 4);
    // Bets are spread over 100 to 50099 without a random source; i = 7 gives 55433 % 50000 + 100 =
    // 5533.
    for (size_t i = 0; i < bets.size(); i++) bets[i] = (LONGLONG)((i * 7919) % 50000 + 100);
    printf("OxLogicBench: %d dealt games of a 54-card deck, %d players a table\n\n", kDeals, kPlayers);
    printf("%-6s %16s %16s %18s\n", "rule", "types/s", "compares/s", "tables settled/s");
    volatile LONGLONG sink = 0;
    for (BYTE low = 0; low < 2; low++) {
        CGameLogic logic;
        logic.SetLowMultiple(low);
        const int kRounds = 5;
        LARGE_INTEGER t0 = Now();
        for (int r = 0; r < kRounds; r++)
            for (const Deal& d : deals)
                for (int h = 0; h < 5; h++) {
                    BYTE out[5];
                    sink += logic.GetCardType(d.Cards[h], 5, out);
                }
        LARGE_INTEGER t1 = Now();
        for (int r = 0; r < kRounds; r++)
            for (const Deal& d : deals)
                for (int h = 1; h < 5; h++) {
                    BYTE m = 0;
                    sink += logic.CompareCard(d.Cards[0], 5, d.Cards[h], 5, m) + m;
                }
        LARGE_INTEGER t2 = Now();
        for (const Deal& d : deals) {
            BYTE types[5];
            for (int h = 0; h < 5; h++) types[h] = logic.GetCardType(d.Cards[h], 5, nullptr);
            int won[4];
            BYTE multiple[4];
            for (int h = 1; h < 5; h++) {
                multiple[h - 1] = 1;
                won[h - 1] = logic.CompareCard(d.Cards[0], 5, d.Cards[h], 5, multiple[h - 1]);
            }
            LONGLONG total = 0;
            // A result above zero adds the bet times the area's multiple and anything else
            // subtracts it: a bet of 5533 at multiple 3 moves the total by 16599 either way.
            for (int p = 0; p < kPlayers; p++)
                for (int a = 0; a < 4; a++) total += bets[p * 4 + a] * multiple[a] * (won[a] > 0 ? 1 : -1);
            sink += total + types[0];
        }
        LARGE_INTEGER t3 = Now();
        // The factors 5 and 4 are the calls per game in the first two loops, giving 500000 types
        // and 400000 compares; the table pass runs once over the deals.
        printf("%-6s %16.0f %16.0f %18.0f\n", low ? "low" : "normal", kRounds * kDeals * 5 / Seconds(t0, t1),
               kRounds * kDeals * 4 / Seconds(t1, t2), kDeals / Seconds(t2, t3));
    }
    return sink == 42 ? 1 : 0;
}
