// CGameLogic: the baccarat result rules the client shows a game with: card
// and hand totals, the winner, kings and pairs, the running explanation of
// the third cards, and what an area can still take.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <string>

// Result codes, also the betting areas 1-8.
#define ID_XIAN_JIA 1          // player wins
#define ID_PING_JIA 2          // tie
#define ID_ZHUANG_JIA 3        // banker wins
#define ID_XIAN_TIAN_WANG 4    // player king
#define ID_ZHUANG_TIAN_WANG 5  // banker king
#define ID_TONG_DIAN_PING 6    // same-point tie
#define ID_XIAN_DUI_ZI 7       // player pair
#define ID_ZHUANG_DUI_ZI 8     // banker pair
#define AREA_COUNT 8

// One game's cards: player slots 0-2, banker slots 3-5; counts 2 or 3.
struct tagHandRecord {
    BYTE cbPlayerCount;
    BYTE cbBankerCount;
    BYTE cbCards[6];
};

class CGameLogic {
public:
    static BYTE GetCardValue(BYTE cbCard) { return cbCard & 0x0F; }
    // Ace 1 to nine 9; ten to king 0.
    static BYTE GetCardPip(BYTE cbCard);
    static BYTE GetCardListPip(const BYTE cbCards[], BYTE cbCount);

    // Winner 1, 2 or 3; king 0, 4, 5 or 6; the two pair flags. Counts above
    // 3 are taken as 3.
    static void DeduceWinner(const tagHandRecord& Hand, BYTE& cbWinner, BYTE& cbKing, BYTE& cbPlayerPair,
                             BYTE& cbBankerPair);
    // After a card is revealed (cbShownPlayer and cbShownBanker cards shown
    // so far): the player line replaces strExplain, a banker line is added.
    static void UpdateCardExplain(const tagHandRecord& Hand, BYTE cbShownPlayer, BYTE cbShownBanker,
                                  std::wstring& strExplain);

    // The most area cbArea (1-8) can still take with the players' totals
    // llAreaScore[1..8] (index 0 unused), the banker's score and the area
    // limit; without a player banker the limit less the area's total.
    static LONGLONG GetAreaMaxScore(BYTE cbArea, bool bPlayerBanker, LONGLONG llBankerScore, LONGLONG llAreaLimit,
                                    const LONGLONG llAreaScore[AREA_COUNT + 1]);
};
