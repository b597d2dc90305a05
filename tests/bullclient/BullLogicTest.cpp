// The ox hand: types and arrangements under both multiple rules, multiples,
// the comparison with its tie-breaks, and the sorted order.
#include <gtest/gtest.h>
#include "games/bullclient/GameLogic.h"
#include <algorithm>
#include <vector>

namespace {

const BYTE SJ = CARD_JOKER_SMALL, BJ = CARD_JOKER_BIG;
// Card of a suit and rank; ranks 10-13 as T, J, Q, K.
constexpr BYTE C(int suit, int rank) { return (BYTE)(suit << 4 | rank); }
// The rank sits in the low four bits and the suit above them: C(1, T) is 0x1A and C(3, K) is 0x3D.
const int T = 10, J = 11, Q = 12, K = 13;

// Ten, jack, queen and king all count 10. A joker gives 0 merely as a filler, so callers must ask
// about jokers separately before they trust a sum.
int Points(BYTE c) { return CGameLogic::IsJoker(c) ? 0 : std::min(c & 0x0F, 10); }

// Positions 0-2 an ox group, 3-4 the points of the type; or the sorted
// cards for the types without a group; always the same five cards.
void ExpectArrangement(const BYTE in[5], const BYTE out[5], BYTE type, const char* name) {
    // Sorting both copies compares them as plain sets of bytes, so a card lost, doubled or
    // invented by the arrangement shows up whatever the order.
    std::vector<BYTE> a(in, in + 5), b(out, out + 5);
    std::sort(a.begin(), a.end()), std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b) << name << ": not the hand's cards";
    // This relies on the numeric order of the types: those from OX_TYPE_FOUR_FACE upwards have no
    // ox group, and their cards come back simply sorted.
    if (type == OX_TYPE_NONE || type >= OX_TYPE_FOUR_FACE) {
        BYTE s[5];
        std::copy(in, in + 5, s);
        CGameLogic::SortCardList(s, 5);
        EXPECT_TRUE(std::equal(s, s + 5, out)) << name << ": not in sorted order";
        return;
    }
    // A joker can stand for whatever value the group lacks, so a group holding one needs no sum
    // check.
    bool bGroupJoker = CGameLogic::IsJoker(out[0]) || CGameLogic::IsJoker(out[1]) || CGameLogic::IsJoker(out[2]);
    EXPECT_TRUE(bGroupJoker || (Points(out[0]) + Points(out[1]) + Points(out[2])) % 10 == 0) << name << ": no ox group";
    bool bPointJoker = CGameLogic::IsJoker(out[3]) || CGameLogic::IsJoker(out[4]);
    int p = (Points(out[3]) + Points(out[4])) % 10;
    // A type from ox 1 to ox 9 is its points plus 2. Ace to 5 can be grouped as 1 + 4 + 5 = 10,
    // which leaves 2 + 3 = 5 points and so type 7. Higher types that reach this line need a joker
    // among the last two cards or a sum that is a multiple of ten.
    if (type <= OX_TYPE_9) EXPECT_TRUE(!bPointJoker && p + 2 == type) << name << ": points " << p;
    else EXPECT_TRUE(bPointJoker || p == 0) << name << ": points " << p;
}

}  // namespace

TEST(OxCardType, TypesUnderBothRules) {
    struct {
        const char* Name;
        BYTE Cards[5];
        // The two rules give different types in just two rows, 10 J Q K K and 10 10 J Q K, which
        // become five-ten under the low rule. Where a joker cannot reach ox-ox it goes into the
        // group and the best pair is kept for the points: with three aces and a 7 that is 1 + 7 =
        // 8, type 10.
        BYTE Normal, Low;
    } cases[] = {
        {"ace 9 10 J Q: ox-ox", {C(0, 1), C(1, 9), C(2, T), C(0, J), C(3, Q)}, OX_TYPE_OX_OX, OX_TYPE_OX_OX},
        {"ace ace 4 10 10: no ox", {C(0, 1), C(1, 1), C(0, 4), C(0, T), C(1, T)}, OX_TYPE_NONE, OX_TYPE_NONE},
        {"ace to 5: ox 5", {C(0, 1), C(0, 2), C(1, 3), C(2, 4), C(3, 5)}, 7, 7},
        {"three aces, 7 and a joker: ox 8", {C(0, 1), C(1, 1), C(2, 1), C(0, 7), SJ}, 10, 10},
        {"both jokers", {C(0, 1), C(1, 1), C(0, 8), SJ, BJ}, OX_TYPE_JOKER_BIG, OX_TYPE_JOKER_BIG},
        {"10 J Q K K", {C(0, T), C(0, J), C(0, Q), C(0, K), C(1, K)}, OX_TYPE_FOUR_FACE, OX_TYPE_FIVE_TEN},
        {"J Q K K small joker", {C(0, J), C(0, Q), C(0, K), C(1, K), SJ}, OX_TYPE_FIVE_FACE, OX_TYPE_FIVE_FACE},
        {"10 10 K K big joker", {C(0, T), C(1, T), C(0, K), C(1, K), BJ}, OX_TYPE_JOKER_BIG, OX_TYPE_JOKER_BIG},
        // Five high cards come before the jokers' rules.
        {"J Q K and both jokers", {C(0, J), C(0, Q), C(0, K), SJ, BJ}, OX_TYPE_FIVE_FACE, OX_TYPE_FIVE_FACE},
        {"10 J Q K small joker", {C(0, T), C(0, J), C(0, Q), C(0, K), SJ}, OX_TYPE_FOUR_FACE, OX_TYPE_FOUR_FACE},
        // Five ten cards with two tens: ox-ox, or five-ten under the low rule.
        {"10 10 J Q K", {C(0, T), C(1, T), C(0, J), C(0, Q), C(0, K)}, OX_TYPE_OX_OX, OX_TYPE_FIVE_TEN},
        {"3 7 K and 5 5: ox-ox", {C(0, 3), C(0, 7), C(0, K), C(0, 5), C(1, 5)}, OX_TYPE_OX_OX, OX_TYPE_OX_OX},
        {"2 3 5 and 4 7: ox 1", {C(0, 2), C(0, 3), C(0, 5), C(0, 4), C(0, 7)}, OX_TYPE_1, OX_TYPE_1},
        {"joker pairs with the fourth", {C(0, 2), C(0, 3), C(0, 5), C(0, 9), SJ}, OX_TYPE_JOKER_SMALL, OX_TYPE_JOKER_SMALL},
        {"joker completes the other two", {C(0, 1), C(1, 9), C(0, 2), C(0, 4), BJ}, OX_TYPE_JOKER_BIG, OX_TYPE_JOKER_BIG},
        {"joker with no ten among pairs: ox 7", {C(0, 2), C(1, 2), C(0, 5), C(0, 1), SJ}, 9, 9},
        {"9 9 9 9 ace: no ox", {C(0, 9), C(1, 9), C(2, 9), C(3, 9), C(0, 1)}, OX_TYPE_NONE, OX_TYPE_NONE},
    };
    CGameLogic logic;
    for (const auto& c : cases) {
        for (BYTE low = 0; low < 2; low++) {
            logic.SetLowMultiple(low);
            BYTE out[5] = {};
            BYTE type = logic.GetCardType(c.Cards, 5, out);
            EXPECT_EQ(low ? c.Low : c.Normal, type) << c.Name << " low " << (int)low;
            ExpectArrangement(c.Cards, out, type, c.Name);
            // The arrangement is optional: a null pointer must give the same type.
            EXPECT_EQ(type, logic.GetCardType(c.Cards, 5, nullptr)) << c.Name;
        }
    }
    // The arrangement of a hand without an ox, by card byte.
    const BYTE none[5] = {C(0, 1), C(1, 1), C(0, 4), C(0, T), C(1, T)};
    // Higher rank first, and among equal ranks the higher suit first, so the ten of suit 1
    // precedes the ten of suit 0.
    const BYTE sorted[5] = {C(1, T), C(0, T), C(0, 4), C(1, 1), C(0, 1)};
    BYTE out[5];
    logic.GetCardType(none, 5, out);
    EXPECT_TRUE(std::equal(sorted, sorted + 5, out));
    // A count other than 5 writes nothing.
    BYTE untouched[5] = {7, 7, 7, 7, 7};
    EXPECT_EQ(OX_TYPE_INVALID, logic.GetCardType(none, 4, untouched));
    EXPECT_EQ(7, untouched[0]);
}

TEST(OxCardType, MultiplesAndComparison) {
    // 2 + 8 + K makes 20 and leaves 3 + 4 = 7. The other ox 7 hands below vary the joker, the top
    // rank or the top suit, so that each tie-break can be tried with equal types.
    const BYTE ox7[5] = {C(0, 2), C(0, 8), C(0, K), C(0, 3), C(0, 4)};
    // No three of 2, 2, 5 and ace make a ten, so the joker completes the group and 2 + 5 = 7 stays
    // as the points.
    const BYTE ox7Joker[5] = {C(1, 2), C(2, 2), C(0, 5), C(1, 1), SJ};
    const BYTE ox5[5] = {C(1, 1), C(1, 2), C(1, 3), C(1, 4), C(1, 5)};
    const BYTE oxox[5] = {C(0, 1), C(1, 9), C(2, T), C(0, J), C(3, Q)};
    const BYTE fiveTen[5] = {C(0, T), C(1, T), C(0, J), C(0, Q), C(0, K)};
    // No three of K, 2, 3, 4 and ace add up to a multiple of ten, so this is a hand without an ox.
    // Its partner below has the same ranks and differs in suits.
    const BYTE kingOf2[5] = {C(2, K), C(0, 2), C(0, 3), C(0, 4), C(0, 1)};
    const BYTE kingOf3[5] = {C(3, K), C(1, 2), C(1, 3), C(1, 4), C(1, 1)};
    const BYTE ox7Big[5] = {C(3, 2), C(2, 2), C(1, 5), C(2, 1), BJ};
    const BYTE ox7Queen[5] = {C(1, 2), C(1, 8), C(1, Q), C(1, 3), C(1, 4)};
    const BYTE ox7King3[5] = {C(3, 2), C(3, 8), C(3, K), C(3, 3), C(3, 4)};
    struct {
        const char* Name;
        const BYTE* First;
        const BYTE* Second;
        // -1 when the first hand wins, 1 when the second does. Equal hands give -1, and 0 is kept
        // for wrong card counts.
        int Result;
        // The multiple belongs to the winner, whichever side it is on: ox 5 against ox-ox gives 10
        // or, under the low rule, 5.
        BYTE Normal, Low;  // the multiple; 77 when left alone
    } cases[] = {
        {"higher type wins, its multiple", ox5, oxox, 1, 10, 5},
        {"first wins by type", ox7, ox5, -1, 7, 2},
        {"five-ten pays 6 under the low rule", ox5, fiveTen, 1, 10, 6},
        {"equal types: the hand without a joker", ox7Joker, ox7, 1, 7, 2},
        {"equal types: the joker hand loses as second", ox7, ox7Joker, -1, 7, 2},
        {"both jokers: the big one", ox7Joker, ox7Big, 1, 7, 2},
        {"neither: the higher rank", ox7Queen, ox7, 1, 7, 2},
        {"neither: equal rank, the higher suit", ox7King3, ox7, -1, 7, 2},
        {"equal hands: the first wins", ox7, ox7, -1, 7, 2},
        {"no ox on both: the higher suit of the king, multiple left", kingOf2, kingOf3, 1, 77, 77},
        {"no ox on both, the first higher", kingOf3, kingOf2, -1, 77, 77},
    };
    CGameLogic logic;
    for (const auto& c : cases) {
        for (BYTE low = 0; low < 2; low++) {
            logic.SetLowMultiple(low);
            // Under the normal rule these cards are an ox-ox hand, so the five-ten row is compared
            // under the low rule alone.
            if (!low && c.Second == fiveTen) continue;
            // No hand here pays 77, so finding it afterwards proves that the call did not touch
            // the multiple.
            BYTE multiple = 77;
            EXPECT_EQ(c.Result, logic.CompareCard(c.First, 5, c.Second, 5, multiple)) << c.Name;
            EXPECT_EQ(low ? c.Low : c.Normal, multiple) << c.Name << " low " << (int)low;
        }
    }
    BYTE multiple = 77;
    // A wrong count in either hand gives 0 and must leave the multiple as it was.
    EXPECT_EQ(0, logic.CompareCard(ox7, 4, ox5, 5, multiple));
    EXPECT_EQ(0, logic.CompareCard(ox7, 5, ox5, 6, multiple));
    EXPECT_EQ(77, multiple);

    // The multiple table by type.
    struct {
        BYTE Type;
        // The cards matter besides the type: under the low rule OX_TYPE_OX_OX pays 5 with the
        // ace-9 hand but 6 when all five cards are tens or faces.
        const BYTE* Cards;
        // In the normal column ox 1 and ox 6 to 9 pay their points. In the low column ox 6 to 9
        // pay the points minus 5, so ox 8 pays 3, and ox 1 still pays 1.
        BYTE Normal, Low;
    } multiples[] = {
        {OX_TYPE_1, ox5, 1, 1},           {8, ox5, 6, 1},       {9, ox5, 7, 2},       {10, ox5, 8, 3},
        {OX_TYPE_9, ox5, 9, 4},           {OX_TYPE_JOKER_SMALL, ox5, 10, 5},          {OX_TYPE_OX_OX, oxox, 10, 5},
        {OX_TYPE_FIVE_FACE, ox5, 10, 5},  {OX_TYPE_FIVE_TEN, fiveTen, 10, 6},         {OX_TYPE_OX_OX, fiveTen, 10, 6},
    };
    for (const auto& m : multiples) {
        logic.SetLowMultiple(0);
        EXPECT_EQ(m.Normal, logic.GetMultiple(m.Type, m.Cards)) << (int)m.Type;
        logic.SetLowMultiple(1);
        EXPECT_EQ(m.Low, logic.GetMultiple(m.Type, m.Cards)) << (int)m.Type;
    }
    // The loop above ends with the low rule set, which is why 6 is expected before the switch to
    // 10.
    EXPECT_EQ(6, logic.GetMaxMultiple());
    logic.SetLowMultiple(0);
    EXPECT_EQ(10, logic.GetMaxMultiple());
    // A new object starts under the low rule, so code wanting the normal one has to set it.
    EXPECT_EQ(1, CGameLogic().GetLowMultiple());
}

TEST(OxCardType, SortedOrder) {
    // The input mixes both jokers with two kings of different suits, so one sort shows the big
    // joker before the small one, jokers before ranks, and suit deciding between equal ranks.
    BYTE cards[6] = {C(0, 1), SJ, C(3, K), C(0, K), BJ, C(1, T)};
    const BYTE want[6] = {BJ, SJ, C(3, K), C(0, K), C(1, T), C(0, 1)};
    CGameLogic::SortCardList(cards, 6);
    EXPECT_TRUE(std::equal(want, want + 6, cards));
    CGameLogic::SortCardList(cards, 0);
    EXPECT_TRUE(CGameLogic::IsAllTenCards(want + 2) == false);
    const BYTE tens[5] = {C(0, T), C(1, J), C(2, Q), C(3, K), C(0, K)};
    EXPECT_TRUE(CGameLogic::IsAllTenCards(tens));
}
