// CGameLogic: the ox hand of five cards: its type, the arrangement into the
// ox group and the two point cards, the multiple it pays and the comparison
// of two hands under the table's multiple rule.
#pragma once
#include <winsock2.h>
#include <windows.h>

#define MAX_CARD_COUNT 5

// Card bytes: high nibble suit 0-3, low nibble rank 1-13; the two jokers.
#define CARD_JOKER_SMALL 0x41
#define CARD_JOKER_BIG 0x42

// Hand types, weakest first (2 is never produced).
#define OX_TYPE_INVALID 0
#define OX_TYPE_NONE 1
#define OX_TYPE_1 3
#define OX_TYPE_9 11
#define OX_TYPE_JOKER_SMALL 12
#define OX_TYPE_JOKER_BIG 13
#define OX_TYPE_OX_OX 14
#define OX_TYPE_FOUR_FACE 15
#define OX_TYPE_FIVE_FACE 16
#define OX_TYPE_FIVE_TEN 17

class CGameLogic {
public:
    CGameLogic() : m_cbLowMultiple(1) {}
    virtual ~CGameLogic() {}

    // The low-multiple rule flag of the table (each scene sets it).
    void SetLowMultiple(BYTE cbLowMultiple) { m_cbLowMultiple = cbLowMultiple; }
    BYTE GetLowMultiple() const { return m_cbLowMultiple; }
    // The highest multiple a bet is counted at: 6 under the low rule, else 10.
    BYTE GetMaxMultiple() const { return m_cbLowMultiple ? 6 : 10; }

    static BYTE GetCardValue(BYTE cbCard) { return cbCard & 0x0F; }
    static BYTE GetCardColor(BYTE cbCard) { return cbCard >> 4; }
    static bool IsJoker(BYTE cbCard) { return cbCard == CARD_JOKER_SMALL || cbCard == CARD_JOKER_BIG; }
    // Rank for a card, 16 and 17 for the jokers.
    static BYTE GetSortKey(BYTE cbCard);

    static void SortCardList(BYTE cbCards[], BYTE cbCount);
    // The type; cbArrangement (may be null) gets the ox group in 0-2 and the
    // point cards in 3-4, or the sorted cards for the types without a group.
    BYTE GetCardType(const BYTE cbCards[], BYTE cbCount, BYTE cbArrangement[MAX_CARD_COUNT]) const;
    // 1 when the second hand wins, -1 when the first does, 0 for a count
    // other than 5 (cbMultiple then untouched, as when neither has an ox).
    int CompareCard(const BYTE cbFirst[], BYTE cbFirstCount, const BYTE cbSecond[], BYTE cbSecondCount,
                    BYTE& cbMultiple) const;
    BYTE GetMultiple(BYTE cbType, const BYTE cbCards[MAX_CARD_COUNT]) const;
    static bool IsAllTenCards(const BYTE cbCards[MAX_CARD_COUNT]);

private:
    BYTE m_cbLowMultiple;
};
