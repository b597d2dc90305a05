// Baccarat's rules: totals, winner, kings, ties and pairs, the explanation
// of the third cards card by card, and the most an area can still take.
#include <gtest/gtest.h>
#include "games/baccarat/GameLogic.h"
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Checks the static rule functions of CGameLogic against tables worked out by hand. A card byte
// carries its rank in the low four bits and its suit above them, so 0x19 is a nine and the plain
// constants here are cards of suit 0. Hand lays the cards out in the record the rules read, and
// Line fills the expected sentences, which must match the rules' wording character for character.
// The explanation test replays the reveal order and hands the same string from call to call.
const BYTE T = 10, J = 11, Q = 12, K = 13;

// The player's cards take slots 0 to 2 and the banker's 3 to 5, whatever the counts; unused slots
// stay 0. Hand({1, 3}, {2, 3}) gives 1, 3, 0, 2, 3, 0. A side may hold at most three cards, or it
// would run out of its slots.
tagHandRecord Hand(std::initializer_list<BYTE> player, std::initializer_list<BYTE> banker) {
    tagHandRecord h = {};
    h.cbPlayerCount = (BYTE)player.size(), h.cbBankerCount = (BYTE)banker.size();
    int i = 0;
    for (BYTE c : player) h.cbCards[i++] = c;
    i = 3;
    for (BYTE c : banker) h.cbCards[i++] = c;
    return h;
}

// A format with a single %d leaves b unused, which is allowed for surplus arguments.
std::wstring Line(const wchar_t* format, int a, int b = 0) {
    wchar_t sz[64];
    swprintf(sz, 64, format, a, b);
    return sz;
}

// The numbers are the player's and the banker's totals of the first two cards.
const wchar_t* const kPlayerDraws = L"闲%d点,庄%d点,闲继续拿牌\n";
const wchar_t* const kFirstTwo = L"闲前两张牌%d点,庄%d点,庄继续拿牌\n";
// The first number is the point value of the player's third card, not the player's new total: a
// queen shows as 0.
const wchar_t* const kThird = L"闲第三张牌%d点,庄%d点,庄继续拿牌\n";
// Expected when the player stands on 6; with the player on 7 the text is kFirstTwo. This one names
// the banker's total only.
const wchar_t* const kNoDraw = L"闲不补牌,庄%d点,庄继续拿牌\n";

}  // namespace

TEST(BaccaratRules, TotalsWinnerKingsAndPairs) {
    // Winner is 1 for the player, 2 for a tie and 3 for the banker. King is 4 or 5 when the player
    // or the banker wins with 8 or 9, 6 for a tie in which both hands show the same ranks, and
    // otherwise 0. Suits do not matter for it: K and 0x3D are both kings.
    struct {
        const char* Name;
        tagHandRecord Hand;
        BYTE Player, Banker, Winner, King, PlayerPair, BankerPair;
    } cases[] = {
        {"4 against 5", Hand({1, 3}, {2, 3}), 4, 5, 3, 0, 0, 0},
        {"two nines: 8, king and pair", Hand({0x09, 0x19}, {2, 3}), 8, 5, 1, 4, 1, 0},
        {"8 reached with a third card", Hand({2, 3, 0x23}, {4, K}), 8, 4, 1, 4, 0, 0},
        {"banker 9 with a third card", Hand({J, 5}, {1, 2, 6}), 5, 9, 3, 5, 0, 0},
        {"tie 6: K and Q differ", Hand({6, K}, {6, Q}), 6, 6, 2, 0, 0, 0},
        {"tie 6: same values of other suits", Hand({6, K}, {0x16, 0x3D}), 6, 6, 2, 6, 0, 0},
        {"tie of three cards each", Hand({1, 2, 3}, {0x21, 0x32, 0x13}), 6, 6, 2, 6, 0, 0},
        {"tie with unequal card counts", Hand({1, 5}, {1, 2, 3}), 6, 6, 2, 0, 0, 0},
        {"10 and J total 0, no pair", Hand({T, J}, {T, 0x1A}), 0, 0, 2, 0, 0, 1},
        {"third cards of 10, J, Q, K count 0", Hand({3, 4, T}, {2, 5, Q}), 7, 7, 2, 0, 0, 0},
        {"banker third K", Hand({4, 4}, {3, 3, K}), 8, 6, 1, 4, 1, 1},
        {"player wins without a king", Hand({3, 4}, {1, 5}), 7, 6, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Totals keep the last digit only: two nines make 18, which counts as 8.
        EXPECT_EQ(c.Player, CGameLogic::GetCardListPip(c.Hand.cbCards, c.Hand.cbPlayerCount)) << c.Name;
        // The banker's cards start at slot 3 even when the player has just two.
        EXPECT_EQ(c.Banker, CGameLogic::GetCardListPip(c.Hand.cbCards + 3, c.Hand.cbBankerCount)) << c.Name;
        // 99 occurs in no expected column, so an output that DeduceWinner fails to set shows up as
        // a mismatch.
        BYTE winner = 99, king = 99, pp = 99, bp = 99;
        CGameLogic::DeduceWinner(c.Hand, winner, king, pp, bp);
        EXPECT_EQ(c.Winner, winner) << c.Name;
        EXPECT_EQ(c.King, king) << c.Name;
        EXPECT_EQ(c.PlayerPair, pp) << c.Name;
        EXPECT_EQ(c.BankerPair, bp) << c.Name;
    }
    // With a count of 0 the null pointer must not be read.
    EXPECT_EQ(0, CGameLogic::GetCardListPip(nullptr, 0));
    // Card byte and expected points. Ranks 10 to 13 count 0 in whatever suit.
    const BYTE pips[][2] = {{0x01, 1}, {0x19, 9}, {0x2A, 0}, {0x3B, 0}, {0x0C, 0}, {0x1D, 0}};
    for (const auto& p : pips) EXPECT_EQ(p[1], CGameLogic::GetCardPip(p[0]));
}

// The texts as the view reveals player, banker, player, banker, then the
// player's third card, then the banker's.
TEST(BaccaratRules, CardExplanation) {
    // Texts needs one entry per reveal from the fourth card on: one for a hand of four cards, two
    // for five, three for six.
    struct {
        const char* Name;
        tagHandRecord Hand;
        std::vector<std::wstring> Texts;  // after the 4th, 5th and 6th card
    } cases[] = {
        {"player draws, third card 8: banker 3 stands", Hand({1, 1, 8}, {1, 2}),
         {Line(kPlayerDraws, 2, 3), Line(kPlayerDraws, 2, 3)}},
        {"player draws, third card 4: banker 3 draws", Hand({1, 1, 4}, {1, 2, 5}),
         {Line(kPlayerDraws, 2, 3), Line(kPlayerDraws, 2, 3) + Line(kThird, 4, 3), Line(kPlayerDraws, 2, 3) + Line(kThird, 4, 3)}},
        {"player stands on 6, banker 4 draws", Hand({3, 3}, {2, 2, 9}), {Line(kNoDraw, 4), Line(kNoDraw, 4)}},
        {"player stands on 7, banker 2 draws", Hand({3, 4}, {1, 1, 9}), {Line(kFirstTwo, 7, 2), Line(kFirstTwo, 7, 2)}},
        {"player stands on 6, banker 6 stands", Hand({3, 3}, {3, 3}), {L""}},
        {"banker 5 on a third card of 3 stands", Hand({2, 2, 3}, {2, 3}), {Line(kPlayerDraws, 4, 5), Line(kPlayerDraws, 4, 5)}},
        {"banker 5 on a third card of 7 draws", Hand({2, 2, 7}, {2, 3, 1}),
         {Line(kPlayerDraws, 4, 5), Line(kPlayerDraws, 4, 5) + Line(kThird, 7, 5), Line(kPlayerDraws, 4, 5) + Line(kThird, 7, 5)}},
        {"banker 6 on a third card of 6 draws", Hand({5, T, 6}, {T, 6, 1}),
         {Line(kPlayerDraws, 5, 6), Line(kPlayerDraws, 5, 6) + Line(kThird, 6, 6), Line(kPlayerDraws, 5, 6) + Line(kThird, 6, 6)}},
        {"banker 4 on a third card of K stands", Hand({2, 3, K}, {2, 2}), {Line(kPlayerDraws, 5, 4), Line(kPlayerDraws, 5, 4)}},
        {"banker 3 on a third card of Q draws", Hand({1, T, Q}, {1, 2, 4}),
         {Line(kPlayerDraws, 1, 3), Line(kPlayerDraws, 1, 3) + Line(kThird, 0, 3), Line(kPlayerDraws, 1, 3) + Line(kThird, 0, 3)}},
        {"banker 7 never draws", Hand({1, 1, 2}, {3, 4}), {Line(kPlayerDraws, 2, 7), Line(kPlayerDraws, 2, 7)}},
        {"a natural 8 ends it", Hand({4, 4}, {1, 1}), {L""}},
        {"a banker natural 9 ends it", Hand({1, 1}, {4, 5}), {L""}},
    };
    for (const auto& c : cases) {
        // Text put in beforehand shows that the calls for the first cards leave the string alone.
        std::wstring text = L"old text\n";
        // Cards 1 to 3: nothing yet.
        CGameLogic::UpdateCardExplain(c.Hand, 1, 1, text);
        CGameLogic::UpdateCardExplain(c.Hand, 2, 1, text);
        EXPECT_EQ(L"old text\n", text) << c.Name;
        // The string is passed in and changed in place, so the old text has to go before the
        // fourth card.
        text.clear();
        // Pairs of how many player and banker cards lie open. A hand of six cards goes (2, 2), (3,
        // 2), (3, 3); if the player stands, the banker's third card makes it (2, 3).
        std::vector<std::pair<BYTE, BYTE>> reveals = {{2, 2}};
        if (c.Hand.cbPlayerCount == 3) reveals.push_back({3, 2});
        if (c.Hand.cbBankerCount == 3) reveals.push_back({c.Hand.cbPlayerCount, 3});
        // Guards the loop below, which indexes Texts by reveal.
        ASSERT_EQ(c.Texts.size(), reveals.size()) << c.Name;
        for (size_t i = 0; i < reveals.size(); i++) {
            CGameLogic::UpdateCardExplain(c.Hand, reveals[i].first, reveals[i].second, text);
            EXPECT_EQ(c.Texts[i], text) << c.Name << " after card " << i + 4;
        }
    }
}

TEST(BaccaratRules, AreaMaxScore) {
    // Totals per area 1-8.
    const LONGLONG a[9] = {0, 1000, 200, 3000, 40, 50, 6, 7, 8};
    // B is the banker's score and L the limit of an area.
    const LONGLONG B = 1000000, L = 500000;
    // What the stakes on the two pair areas could cost the banker at 12 to 1: 12 * 15 = 180.
    const LONGLONG pairs = 12 * (7 + 8);
    // Want is the bound from the banker's score alone, before the area limit. For area 2 it is
    // (1000000 - 1600 - 198 - 180) / 8 = 124752 after integer division, far below the 499800 the
    // limit leaves.
    struct {
        BYTE Area;
        LONGLONG Want;
    } cases[] = {
        {1, B + 200 + 3000 + 50 + 6 - 1000 - 2 * 40 - pairs},
        {3, B + 1000 + 200 + 40 + 6 - 3000 - 2 * 50 - pairs},
        {4, (B + 200 + 3000 + 50 + 6 - 1000 - 2 * 40 - pairs) / 2},
        {5, (B + 1000 + 200 + 40 + 6 - 3000 - 2 * 50 - pairs) / 2},
        {2, (B - 8 * 200 - 33 * 6 - pairs) / 8},
        {6, (B - 8 * 200 - 33 * 6 - pairs) / 33},
        // Z = 1854 is above X = 1798 and Y here.
        {7, (B - (3000 + 2 * 50 - 1000 - 200 - 40 - 6) - pairs) / 12},
        {8, (B - (3000 + 2 * 50 - 1000 - 200 - 40 - 6) - pairs) / 12},
    };
    for (const auto& c : cases) {
        // The smaller bound wins. In area 1 the banker could cover 1001996, but the limit leaves
        // 500000 - 1000 = 499000.
        LONGLONG want = c.Want < L - a[c.Area] ? c.Want : L - a[c.Area];
        EXPECT_EQ(want, CGameLogic::GetAreaMaxScore(c.Area, true, B, L, a)) << (int)c.Area;
        // With the flag false the banker's score plays no part, and just the limit less the stake
        // remains.
        EXPECT_EQ(L - a[c.Area], CGameLogic::GetAreaMaxScore(c.Area, false, B, L, a)) << (int)c.Area;
    }
    // A large banker: the area limit bounds; a poor one: the banker's score.
    EXPECT_EQ(L - 1000, CGameLogic::GetAreaMaxScore(1, true, 100000000, L, a));
    // The result may be negative: 1000 - 1600 - 198 - 180 = -978, and -978 / 8 truncates toward
    // zero to -122.
    EXPECT_EQ((1000 - 8 * 200 - 33 * 6 - pairs) / 8, CGameLogic::GetAreaMaxScore(2, true, 1000, L, a));
    // The largest of X, Y and Z for the pairs: here Y.
    const LONGLONG y[9] = {0, 90000, 0, 0, 10000, 0, 0, 0, 0};
    EXPECT_EQ((B - (90000 + 20000) - 0) / 12, CGameLogic::GetAreaMaxScore(7, true, B, L, y));
    // X is 8 * 1000 + 33 * 100 = 11300, which leaves 988700 / 12 = 82391.
    const LONGLONG x[9] = {0, 0, 1000, 0, 0, 0, 100, 0, 0};
    EXPECT_EQ((B - (8000 + 3300)) / 12, CGameLogic::GetAreaMaxScore(8, true, B, L, x));
    // Z is 90000 + 2 * 20000 = 130000, which leaves 870000 / 12 = 72500.
    const LONGLONG z[9] = {0, 0, 0, 90000, 0, 20000, 0, 0, 0};
    EXPECT_EQ((B - (90000 + 40000)) / 12, CGameLogic::GetAreaMaxScore(8, true, B, L, z));
    // Numbers outside 1 to 8 yield 0, with the flag set or not.
    EXPECT_EQ(0, CGameLogic::GetAreaMaxScore(0, true, B, L, a));
    EXPECT_EQ(0, CGameLogic::GetAreaMaxScore(9, false, B, L, a));
}
