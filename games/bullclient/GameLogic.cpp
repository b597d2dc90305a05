// The ox hand's rules.
#include "games/bullclient/GameLogic.h"
#include <string.h>

namespace {

// Ten to king count 10; a joker counts 0 here, it is placed apart.
int Points(BYTE cbCard) {
    // Only the low nibble counts, so jack, queen and king (11 to 13) all give 10. GetCardType
    // calls this for non-joker cards only.
    BYTE v = cbCard & 0x0F;
    return v >= 10 ? 10 : v;
}
bool IsTenCard(BYTE cbCard) {
    BYTE v = cbCard & 0x0F;
    return !CGameLogic::IsJoker(cbCard) && v >= 10 && v <= 13;
}
bool IsHighCard(BYTE cbCard) { return IsTenCard(cbCard) || CGameLogic::IsJoker(cbCard); }

void Arrange(BYTE cbOut[MAX_CARD_COUNT], BYTE a, BYTE b, BYTE c, BYTE d, BYTE e) {
    cbOut[0] = a, cbOut[1] = b, cbOut[2] = c, cbOut[3] = d, cbOut[4] = e;
}

}  // namespace

// Jokers need keys above the king's 13: their own low nibbles are 1 and 2, which would sort them
// among the aces and twos.
BYTE CGameLogic::GetSortKey(BYTE cbCard) {
    if (cbCard == CARD_JOKER_SMALL) return 16;
    if (cbCard == CARD_JOKER_BIG) return 17;
    return cbCard & 0x0F;
}

// Insertion sort, highest key first. Equal ranks fall back to the whole byte, so the higher suit
// leads: 0x3D, 0x1D, 0x0D. GetCardType and CompareCard rely on jokers ending up in front.
void CGameLogic::SortCardList(BYTE cbCards[], BYTE cbCount) {
    for (BYTE i = 1; i < cbCount; i++) {
        BYTE c = cbCards[i];
        int j = i - 1;
        auto before = [](BYTE a, BYTE b) {
            BYTE ka = GetSortKey(a), kb = GetSortKey(b);
            return ka != kb ? ka > kb : a > b;
        };
        while (j >= 0 && before(c, cbCards[j])) {
            cbCards[j + 1] = cbCards[j];
            j--;
        }
        cbCards[j + 1] = c;
    }
}

bool CGameLogic::IsAllTenCards(const BYTE cbCards[MAX_CARD_COUNT]) {
    for (int i = 0; i < MAX_CARD_COUNT; i++)
        if (!IsTenCard(cbCards[i])) return false;
    return true;
}

// The hand is sorted in a copy, so the caller's cards keep their order. The branches run by
// precedence, and out stays merely sorted unless one of them finds a group. With a wrong count
// cbArrangement is not written.
BYTE CGameLogic::GetCardType(const BYTE cbCards[], BYTE cbCount, BYTE cbArrangement[MAX_CARD_COUNT]) const {
    if (cbCount != MAX_CARD_COUNT) return OX_TYPE_INVALID;
    BYTE s[MAX_CARD_COUNT];
    memcpy(s, cbCards, MAX_CARD_COUNT);
    SortCardList(s, MAX_CARD_COUNT);
    BYTE out[MAX_CARD_COUNT];
    memcpy(out, s, MAX_CARD_COUNT);
    BYTE cbType = OX_TYPE_NONE;

    int nHigh = 0, nTens = 0, nJokers = 0;
    for (BYTE c : s) {
        if (IsHighCard(c)) nHigh++;
        if (!IsJoker(c) && (c & 0x0F) == 10) nTens++;
        if (IsJoker(c)) nJokers++;
    }
    // Under the low rule five cards from 10 to king are caught here first, so the face types below
    // then need a joker in the hand.
    if (m_cbLowMultiple && IsAllTenCards(s)) {
        cbType = OX_TYPE_FIVE_TEN;
    } else if (nHigh == 5 && nTens < 2) {
        cbType = nTens == 0 ? OX_TYPE_FIVE_FACE : OX_TYPE_FOUR_FACE;
    } else if (nJokers == 2) {
        // Sorted: the big joker, the small one, then the rest.
        cbType = OX_TYPE_JOKER_BIG;
        // Two jokers make an ox with any cards: one completes the group, the other completes the
        // pair.
        Arrange(out, s[0], s[2], s[3], s[1], s[4]);
    } else if (nJokers == 1) {
        const BYTE j = s[0];
        const BYTE* o = s + 1;  // the four others
        const BYTE cbJoker = j == CARD_JOKER_BIG ? OX_TYPE_JOKER_BIG : OX_TYPE_JOKER_SMALL;
        bool bFound = false;
        for (int x = 0; x < 4 && !bFound; x++) {
            // Three without card x make the group; x pairs with the joker.
            int nSum = 0;
            BYTE g[3];
            int n = 0;
            for (int i = 0; i < 4; i++)
                if (i != x) nSum += Points(o[i]), g[n++] = o[i];
            // With K 7 5 3 beside the joker, leaving out the 5 gives 20, so K 7 3 are the group
            // and the 5 goes with the joker.
            if (nSum % 10 == 0) Arrange(out, g[0], g[1], g[2], o[x], j), bFound = true;
        }
        int nBest = -1, a = 0, b = 1;
        for (int x = 0; x < 4; x++)
            for (int y = x + 1; y < 4; y++) {
                int p = (Points(o[x]) + Points(o[y])) % 10;
                if (!bFound && p == 0) {
                    // The pair are the point cards; the joker completes the other two.
                    BYTE r[2];
                    int n = 0;
                    for (int i = 0; i < 4; i++)
                        if (i != x && i != y) r[n++] = o[i];
                    Arrange(out, j, r[0], r[1], o[x], o[y]);
                    bFound = true;
                }
                // Remembers the best pair in case no ox turns up. With 9 6 3 2 beside the joker, 6
                // and 3 give 9, so the joker groups with 9 and 2 and the type becomes 11.
                if (p > nBest) nBest = p, a = x, b = y;
            }
        if (bFound) {
            cbType = cbJoker;
        } else {
            BYTE r[2];
            int n = 0;
            for (int i = 0; i < 4; i++)
                if (i != a && i != b) r[n++] = o[i];
            Arrange(out, j, r[0], r[1], o[a], o[b]);
            // No pair came to a multiple of ten, so nBest is 1 to 9 and the type 3 to 11.
            cbType = (BYTE)(nBest + 2);
        }
    } else {
        int nTotal = 0;
        for (BYTE c : s) nTotal += Points(c);
        // Once three cards sum to a multiple of ten, the other two are worth nTotal % 10 whichever
        // group was found, so the first match is enough. K 8 7 5 2 totals 32: 8 7 5 make 20, K and
        // 2 leave 2, type 4.
        for (int x = 0; x < 5 && cbType == OX_TYPE_NONE; x++)
            for (int y = x + 1; y < 5 && cbType == OX_TYPE_NONE; y++) {
                // The three other than x and y make the group.
                if ((nTotal - Points(s[x]) - Points(s[y])) % 10 != 0) continue;
                BYTE g[3];
                int n = 0;
                for (int i = 0; i < 5; i++)
                    if (i != x && i != y) g[n++] = s[i];
                Arrange(out, g[0], g[1], g[2], s[x], s[y]);
                cbType = nTotal % 10 == 0 ? OX_TYPE_OX_OX : (BYTE)(nTotal % 10 + 2);
            }
    }
    if (cbArrangement != nullptr) memcpy(cbArrangement, out, MAX_CARD_COUNT);
    return cbType;
}

// Types 3 to 11 pay 1 to 9, joker types and above 10, the rest 1. cbCards must be the hand that
// gave cbType, as the low rule looks at it again.
BYTE CGameLogic::GetMultiple(BYTE cbType, const BYTE cbCards[MAX_CARD_COUNT]) const {
    BYTE m = cbType >= OX_TYPE_JOKER_SMALL ? 10 : cbType >= OX_TYPE_1 ? (BYTE)(cbType - 2) : 1;
    if (!m_cbLowMultiple) return m;
    if (m == 10 && IsAllTenCards(cbCards)) return 6;
    // The low rule squeezes the scale: up to 6 pays 1, then 7, 8, 9 and 10 pay 2, 3, 4 and 5.
    return m <= 6 ? 1 : (BYTE)(m - 5);
}

int CGameLogic::CompareCard(const BYTE cbFirst[], BYTE cbFirstCount, const BYTE cbSecond[], BYTE cbSecondCount,
                            BYTE& cbMultiple) const {
    if (cbFirstCount != MAX_CARD_COUNT || cbSecondCount != MAX_CARD_COUNT) return 0;
    const BYTE t1 = GetCardType(cbFirst, MAX_CARD_COUNT, nullptr);
    const BYTE t2 = GetCardType(cbSecond, MAX_CARD_COUNT, nullptr);
    if (t1 != t2) {
        const bool bSecond = t2 > t1;
        // The multiple comes from the winner's type and cards, not the loser's.
        cbMultiple = GetMultiple(bSecond ? t2 : t1, bSecond ? cbSecond : cbFirst);
        return bSecond ? 1 : -1;
    }
    BYTE a[MAX_CARD_COUNT], b[MAX_CARD_COUNT];
    memcpy(a, cbFirst, MAX_CARD_COUNT), memcpy(b, cbSecond, MAX_CARD_COUNT);
    SortCardList(a, MAX_CARD_COUNT), SortCardList(b, MAX_CARD_COUNT);
    // Neither hand has an ox, so the highest card decides, then its suit. cbMultiple is not
    // written, so the caller must set it beforehand.
    if (t1 == OX_TYPE_NONE) {
        if (GetSortKey(a[0]) != GetSortKey(b[0])) return GetSortKey(b[0]) > GetSortKey(a[0]) ? 1 : -1;
        return GetCardColor(b[0]) > GetCardColor(a[0]) ? 1 : -1;
    }
    cbMultiple = GetMultiple(t1, cbFirst);
    const bool bJokerA = IsJoker(a[0]), bJokerB = IsJoker(b[0]);
    // At equal type the hand without a joker beats the one that needed it.
    if (bJokerA != bJokerB) return bJokerA ? 1 : -1;
    if (bJokerA) return b[0] == CARD_JOKER_BIG && a[0] != CARD_JOKER_BIG ? 1 : -1;
    if (GetCardValue(a[0]) != GetCardValue(b[0])) return GetCardValue(b[0]) > GetCardValue(a[0]) ? 1 : -1;
    // The second hand must be strictly higher to win; a full tie goes to the first.
    return GetCardColor(b[0]) > GetCardColor(a[0]) ? 1 : -1;
}
