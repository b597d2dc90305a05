// The baccarat result rules.
#include "games/baccarat/GameLogic.h"
#include <stdio.h>

BYTE CGameLogic::GetCardPip(BYTE cbCard) {
    BYTE v = GetCardValue(cbCard);
    return v < 10 ? v : 0;
}

BYTE CGameLogic::GetCardListPip(const BYTE cbCards[], BYTE cbCount) {
    BYTE cbPip = 0;
    for (BYTE i = 0; i < cbCount; i++) cbPip = (BYTE)((cbPip + GetCardPip(cbCards[i])) % 10);
    return cbPip;
}

void CGameLogic::DeduceWinner(const tagHandRecord& Hand, BYTE& cbWinner, BYTE& cbKing, BYTE& cbPlayerPair,
                              BYTE& cbBankerPair) {
    cbWinner = cbKing = cbPlayerPair = cbBankerPair = 0;
    const BYTE cbPlayer = Hand.cbPlayerCount < 3 ? Hand.cbPlayerCount : 3;
    const BYTE cbBanker = Hand.cbBankerCount < 3 ? Hand.cbBankerCount : 3;
    const BYTE* pPlayer = Hand.cbCards;
    const BYTE* pBanker = Hand.cbCards + 3;
    const BYTE p = GetCardListPip(pPlayer, cbPlayer), b = GetCardListPip(pBanker, cbBanker);
    if (p == b) {
        cbWinner = ID_PING_JIA;
        bool bSame = cbPlayer == cbBanker;
        for (BYTE i = 0; bSame && i < cbPlayer; i++) bSame = GetCardValue(pPlayer[i]) == GetCardValue(pBanker[i]);
        if (bSame) cbKing = ID_TONG_DIAN_PING;
    } else if (p < b) {
        cbWinner = ID_ZHUANG_JIA;
        if (b >= 8) cbKing = ID_ZHUANG_TIAN_WANG;
    } else {
        cbWinner = ID_XIAN_JIA;
        if (p >= 8) cbKing = ID_XIAN_TIAN_WANG;
    }
    if (GetCardValue(pPlayer[0]) == GetCardValue(pPlayer[1])) cbPlayerPair = 1;
    if (GetCardValue(pBanker[0]) == GetCardValue(pBanker[1])) cbBankerPair = 1;
}

void CGameLogic::UpdateCardExplain(const tagHandRecord& Hand, BYTE cbShownPlayer, BYTE cbShownBanker,
                                   std::wstring& strExplain) {
    if (cbShownPlayer + cbShownBanker < 4) return;
    const BYTE p2 = GetCardListPip(Hand.cbCards, 2), b2 = GetCardListPip(Hand.cbCards + 3, 2);
    wchar_t szLine[64];
    if (p2 <= 5 && b2 <= 7 && cbShownPlayer + cbShownBanker == 4) {
        _snwprintf(szLine, 63, L"闲%d点,庄%d点,闲继续拿牌\n", p2, b2);
        szLine[63] = 0;
        strExplain = szLine;
        return;
    }
    if (cbShownBanker == 3 || p2 >= 8 || b2 >= 8) return;
    const bool bThird = Hand.cbPlayerCount == 3;
    const BYTE t = bThird ? GetCardPip(Hand.cbCards[2]) : 0;
    // The least and most third card of the player on which the banker draws.
    static const BYTE kFrom[7] = {0, 0, 0, 0, 2, 4, 6}, kTo[7] = {9, 9, 9, 9, 7, 7, 7};
    szLine[0] = 0;
    if (b2 <= 2) {
        _snwprintf(szLine, 63, L"闲前两张牌%d点,庄%d点,庄继续拿牌\n", p2, b2);
    } else if (b2 <= 6) {
        const bool bDraws = b2 == 3 ? t != 8 : t >= kFrom[b2] && t <= kTo[b2];
        if (bThird && bDraws) _snwprintf(szLine, 63, L"闲第三张牌%d点,庄%d点,庄继续拿牌\n", t, b2);
        else if (!bThird && b2 <= 5) _snwprintf(szLine, 63, L"闲不补牌,庄%d点,庄继续拿牌\n", b2);
    }
    szLine[63] = 0;
    strExplain += szLine;
}

LONGLONG CGameLogic::GetAreaMaxScore(BYTE cbArea, bool bPlayerBanker, LONGLONG llBankerScore, LONGLONG llAreaLimit,
                                     const LONGLONG llAreaScore[AREA_COUNT + 1]) {
    if (cbArea < 1 || cbArea > AREA_COUNT) return 0;
    const LONGLONG* a = llAreaScore;
    const LONGLONG l = llAreaLimit - a[cbArea], b = llBankerScore;
    if (!bPlayerBanker) return l;
    const LONGLONG pairs = 12 * (a[7] + a[8]);
    LONGLONG m = 0;
    switch (cbArea) {
    case 1: m = b + a[2] + a[3] + a[5] + a[6] - a[1] - 2 * a[4] - pairs; break;
    case 3: m = b + a[1] + a[2] + a[4] + a[6] - a[3] - 2 * a[5] - pairs; break;
    case 4: m = (b + a[2] + a[3] + a[5] + a[6] - a[1] - 2 * a[4] - pairs) / 2; break;
    case 5: m = (b + a[1] + a[2] + a[4] + a[6] - a[3] - 2 * a[5] - pairs) / 2; break;
    case 2: m = (b - 8 * a[2] - 33 * a[6] - pairs) / 8; break;
    case 6: m = (b - 8 * a[2] - 33 * a[6] - pairs) / 33; break;
    default: {
        LONGLONG x = 8 * a[2] + 33 * a[6];
        LONGLONG y = a[1] + 2 * a[4] - a[2] - a[3] - a[5] - a[6];
        LONGLONG z = a[3] + 2 * a[5] - a[1] - a[2] - a[4] - a[6];
        LONGLONG most = x > y ? x : y;
        if (z > most) most = z;
        m = (b - most - pairs) / 12;
    }
    }
    return m < l ? m : l;
}
