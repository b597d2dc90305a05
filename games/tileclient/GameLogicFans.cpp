// The fans that the win test records: per split, once after the splits and
// once the hand is known to win.
#include "games/tileclient/GameLogic.h"
#include "components/courier/Courier.h"
#include <algorithm>
#include <string.h>

// Records the fans of a winning hand into a CFanMask. SplitListFans puts the winning tile into the
// counts, has SplitHand list the ways to split them and runs SplitFans on each way, then adds the
// fans that hang on the kongs and the tiles. WinFans reads the counts and the declared melds
// without a split, so it also serves hands that have none. The code here only adds to the mask: a
// fan shown by one split stays recorded whatever the other splits show. Both entry methods expect
// counts without the winning tile, which comes apart as cbTile.
#define SOURCE_NAME L".\\GameLogic"

namespace {

// A tile code holds its group in the high four bits and its value in the low four: 0x25 is value 5
// of group 2.
inline int Val(BYTE t) { return t & 0x0F; }
inline int Grp(BYTE t) { return t >> 4; }
// Both halves are checked, so after it holds Grp may index an array of three suits.
inline bool Suited(BYTE t) { return Grp(t) <= 2 && Val(t) >= 1 && Val(t) <= 9; }
inline bool Terminal(BYTE t) { return Val(t) == 1 || Val(t) == 9; }
inline bool Wind(BYTE t) { return t >= 0x31 && t <= 0x34; }
inline bool Dragon(BYTE t) { return t >= 0x35 && t <= 0x37; }
// The group of an index: the honours and flowers make one.
inline int IndexGroup(int idx) { return idx < 27 ? idx / 9 : 3; }
// Compares whole values instead of testing bits, so a zero kind or one with two bits set is
// refused before MeldTiles is asked to build its tiles.
inline bool KnownKind(BYTE k) {
    return k == ACT_CHOW_LOW || k == ACT_CHOW_MID || k == ACT_CHOW_HIGH || k == ACT_PUNG || k == ACT_KONG;
}

// Sorted values read v, v+d, v+2d, ...
bool Steps(int* v, int n, int d) {
    // Sorts the caller's own array, which puts the smallest value in v[0] as the base of the
    // steps. With d = 0 the test asks for n equal values.
    std::sort(v, v + n);
    for (int i = 1; i < n; i++)
        if (v[i] != v[0] + i * d) return false;
    return true;
}

}  // namespace

// Rebuilds each meld's tiles from its kind and centre through MeldTiles; the Tiles stored in the
// record are not read. An unknown kind gives n = 0, so t stays unread.
void CGameLogic::CountWithMelds(const BYTE counts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount,
                                int total[MAX_INDEX]) {
    for (int i = 0; i < MAX_INDEX; i++) total[i] = counts[i];
    for (BYTE k = 0; k < cbMeldCount; k++) {
        BYTE t[4];
        BYTE n = KnownKind(melds[k].MeldKind) ? MeldTiles(melds[k].MeldKind, melds[k].CentreTile, t) : 0;
        for (BYTE j = 0; j < n; j++)
            if (IsTileValid(t[j])) total[TileToIndex(t[j])]++;
    }
}

// Looks at one split of four melds and a pair. Slots below cbMeldCount are the declared melds and
// the others come from the hand, so melds[k] may be read only where k < cbMeldCount. The counts in
// full include the winning tile.
void CGameLogic::SplitFans(const tagHandSplit& sp, const BYTE full[MAX_INDEX], const tagMeld melds[],
                           BYTE cbMeldCount, BYTE cbTile, CFanMask& fans) const {
    const BYTE* kind = sp.MeldKind;
    const BYTE* cen = sp.CentreTile;
    const BYTE pair = sp.PairTile;
    // A pair of the wildcard tile passes as whatever pair a fan asks for, which is why many tests
    // below end in this flag.
    const bool bWildPair = IsWildTile(pair);
    // The mask covers both bits, so a kong counts as a pung wherever this is used.
    auto pung = [&](int k) { return (kind[k] & ACT_MASK_PUNG) != 0; };
    auto chow = [&](int k) { return (kind[k] & ACT_MASK_CHOW) != 0; };
    // Turns the centre into the chow's lowest tile: centre 0x15 gives 0x15 for a low chow, 0x14
    // for a mid one and 0x13 for a high one.
    auto start = [&](int k) {
        return (BYTE)(kind[k] == ACT_CHOW_MID ? cen[k] - 1 : kind[k] == ACT_CHOW_HIGH ? cen[k] - 2 : cen[k]);
    };
    auto low = [&](int k) { return sp.Tiles[k][0]; };
    auto all = [&](auto pred) {
        for (int k = 0; k < 4; k++)
            if (!pred(k)) return false;
        return true;
    };
    auto count = [&](auto pred) {
        int n = 0;
        for (int k = 0; k < 4; k++)
            if (pred(k)) n++;
        return n;
    };
    auto hasCentre = [&](BYTE t) { return count([&](int k) { return cen[k] == t; }) > 0; };
    auto noChow = [&]() { return count(chow) == 0; };
    // Some two chows k < l for which test holds.
    auto chowPair = [&](auto test) {
        for (int k = 0; k < 4; k++)
            for (int l = k + 1; l < 4; l++)
                if (chow(k) && chow(l) && test(k, l)) return true;
        return false;
    };

    if (hasCentre(0x31) && hasCentre(0x32) && hasCentre(0x33) && hasCentre(0x34)) fans.Add(FAN_DASIXI);
    if (hasCentre(0x35) && hasCentre(0x36) && hasCentre(0x37)) fans.Add(FAN_DASANYUAN);
    // A pung from the hand counts as concealed by itself, a declared meld only as a kong whose
    // Exposed is not 1. The slot test has to come first, because melds has no entry for the hand's
    // slots.
    if (all(pung) && all([&](int k) {
            return k >= cbMeldCount || (kind[k] == ACT_KONG && melds[k].Exposed != 1);
        }))
        fans.Add(FAN_SIANKE);
    if (noChow() && all([&](int k) { return Terminal(cen[k]); }) && (Terminal(pair) || bWildPair))
        fans.Add(FAN_QINGYAOJIU);
    if (count([&](int k) { return Wind(cen[k]); }) == 3 && (Wind(pair) || bWildPair)) fans.Add(FAN_XIAOSIXI);
    if (count([&](int k) { return cen[k] > 0x34; }) == 2 && (pair > 0x34 || bWildPair)) fans.Add(FAN_XIAOSANYUAN);
    if (all([&](int k) { return Grp(cen[k]) == 3; }) && (pair >= 0x31 || bWildPair)) fans.Add(FAN_ZIYISE);
    {
        const int g = Grp(cen[0]);
        // The dragon 0x35 also has value 5. Shutting it out matters when g is the honour group.
        bool bPair = (Grp(pair) == g && Val(pair) == 5 && pair != 0x35) || bWildPair;
        int lows[4];
        bool bChows = all([&](int k) {
            lows[k] = low(k);
            return chow(k) && Grp(cen[k]) == g && (Val(low(k)) == 1 || Val(low(k)) == 7);
        });
        if (bPair && bChows) {
            // Sorting brings equal starts together, so two chows from 1 and two from 7 read like
            // 0x11 0x11 0x17 0x17, and comparing neighbours is enough.
            std::sort(lows, lows + 4);
            if (lows[0] == lows[1] && lows[2] == lows[3] && Val(lows[0]) == 1 && Val(lows[2]) == 7)
                fans.Add(FAN_YISESHUANGLONGHUI);
        }
    }
    if (all(chow) && all([&](int k) { return start(k) == start(0); })) fans.Add(FAN_YISESITONGSHUN);
    {
        int v[4] = {cen[0], cen[1], cen[2], cen[3]};
        if (all(pung) && cen[0] < 0x31 && all([&](int k) { return Grp(cen[k]) == Grp(cen[0]); }) && Steps(v, 4, 1))
            fans.Add(FAN_YISESIJIEGAO);
    }
    {
        int v[4] = {low(0), low(1), low(2), low(3)};
        int w[4] = {low(0), low(1), low(2), low(3)};
        // The four starts may climb by one, as 1 2 3 4, or by two, as 1 3 5 7. The group test
        // keeps all four in one suit.
        if (all(chow) && all([&](int k) { return Grp(cen[k]) == Grp(cen[0]); }) && (Steps(v, 4, 1) || Steps(w, 4, 2)))
            fans.Add(FAN_YISESIBUGAO);
    }
    if (noChow() && all([&](int k) { return Terminal(cen[k]) || Grp(cen[k]) == 3; }) &&
        (pair > 0x30 || Terminal(pair) || bWildPair))
        fans.Add(FAN_HUNYAOJIU);
    if (all([&](int k) { return pung(k) && Suited(cen[k]) && Val(cen[k]) % 2 == 0; }) &&
        ((Suited(pair) && Val(pair) % 2 == 0) || bWildPair))
        fans.Add(FAN_QUANSHUANG);
    // With pungs in both of these slots at most two chows are left, too few for three alike.
    if (!(pung(0) && pung(1))) {
        int slot[4] = {};
        int n = 0;
        for (int k = 0; k < 4; k++)
            if (chow(k)) slot[n++] = low(k);
        if (n >= 3) {
            std::sort(slot, slot + n);
            // Picks which start to count when one chow differs. Sorted starts 0x11 0x14 0x14 0x14
            // give s = 1, and 0x11 0x11 0x11 0x14 give s = 0; both count three. Four equal starts
            // count four and do not get this fan. An unused slot is zero and matches no start.
            int s = (slot[0] != slot[2] && slot[1] == slot[2]) ? 1 : 0;
            int same = 0;
            for (int k = 0; k < 4; k++)
                if (slot[k] == slot[s]) same++;
            if (same == 3) fans.Add(FAN_YISESANTONGSHUN);
        }
    }
    // Three pungs among four slots cannot miss both slot 0 and slot 1, so a hand skipped here
    // could not have the fan.
    if (pung(0) || pung(1)) {
        int slot[4] = {};
        int n = 0;
        for (int k = 0; k < 4; k++)
            if (pung(k) && Suited(cen[k])) slot[n++] = cen[k];
        if (n >= 3) {
            std::sort(slot, slot + n);
            // Skips a lowest pung that stands apart from the run: 0x12 0x15 0x16 0x17 gives s = 1
            // and a run of three. With 0x15 0x16 0x17 0x19 s stays 0 and the last one fails to
            // match 0x18, again three. Four in a row count four and do not get this fan.
            int s = (slot[0] != slot[1] - 1 && slot[1] == slot[2] - 1) ? 1 : 0;
            int run = 0;
            for (int k = s; k < 4; k++)
                if (slot[k] == slot[s] + (k - s)) run++;
            if (run == 3) fans.Add(FAN_YISESANJIEGAO);
        }
    }
    for (int g = 0; g < 3; g++) {
        int v[4], n = 0;
        for (int k = 0; k < 4; k++)
            if (chow(k) && Grp(low(k)) == g) v[n++] = Val(low(k));
        bool bStep = false;
        for (int skip = 0; skip < n && n >= 3; skip++) {
            int a[3], b[3], m = 0;
            // With four chows in the suit each is left out in turn: starts 1 2 3 7 succeed when
            // the 7 is skipped. With exactly three nothing is left out, so a and b are filled
            // completely either way.
            for (int k = 0; k < n; k++)
                if (k != skip || n == 3) a[m] = b[m] = v[k], m++;
            if (Steps(a, 3, 1) || Steps(b, 3, 2)) bStep = true;
        }
        if (bStep) fans.Add(FAN_YISESANBUGAO);
    }
    if (((Suited(pair) && Val(pair) == 5) || bWildPair) && all([&](int k) {
            BYTE t[4];
            if (!KnownKind(kind[k])) return false;
            BYTE n = MeldTiles(kind[k], cen[k], t);
            // Honours must be refused before the value test, as 0x35 would otherwise pass for a
            // five.
            if (Grp(t[0]) == 3) return false;
            for (BYTE j = 0; j < n; j++)
                if (Val(t[j]) == 5) return true;
            return false;
        }))
        fans.Add(FAN_QUANDAIWU);
    {
        int nByValue[16] = {}, nPungs = 0, nMost = 0;
        // Counts the suited pungs by value across the suits: 0x04, 0x14 and 0x24 bring nByValue[4]
        // to 3. nMost keeps the highest such count, so three of one value earn both fans below.
        for (int k = 0; k < 4; k++)
            if (pung(k) && Suited(cen[k])) nPungs++, nMost = std::max(nMost, ++nByValue[Val(cen[k])]);
        if (nPungs >= 3 && nMost >= 3) fans.Add(FAN_SANTONGKE);
        if (nMost >= 2) fans.Add(FAN_SHUANGTONGKE);
    }
    {
        // Starts from all pungs and kongs and takes off the declared pungs and the kongs whose
        // Exposed is 1. Three pungs in the hand beside one such kong give 4 - 1 = 3, which is
        // enough.
        int n = count(pung);
        for (int k = 0; k < cbMeldCount && k < 4; k++)
            if (kind[k] == ACT_PUNG || (kind[k] == ACT_KONG && melds[k].Exposed == 1)) n--;
        if (n > 2) fans.Add(FAN_SANANKE);
    }
    if (((Suited(pair) && Val(pair) > 5) || bWildPair) &&
        all([&](int k) { return Suited(cen[k]) && Val(start(k)) > 5; }))
        fans.Add(FAN_DAYUWU);
    if (((Suited(pair) && Val(pair) < 5) || bWildPair) && all([&](int k) {
            // The chow's highest tile decides here: centre 2 reaches 4 as a low chow, 3 as a mid
            // one and stays 2 as a high one.
            int top = kind[k] == ACT_CHOW_LOW ? cen[k] + 2 : kind[k] == ACT_CHOW_MID ? cen[k] + 1 : cen[k];
            return Suited(cen[k]) && Val((BYTE)top) < 5;
        }))
        fans.Add(FAN_XIAOYUWU);
    if (count([&](int k) { return pung(k) && Wind(cen[k]); }) >= 3) fans.Add(FAN_SANFENGKE);

    // Three-suit tables: two rows by three suits.
    auto table = [&](bool bChows, int rows[2][3]) {
        // Sorts the melds' values by suit, the first of a suit into row 0 and a second into row 1,
        // and returns how many rows are worth testing. A third meld in one suit gives 0, since the
        // one meld left cannot cover the other two suits.
        memset(rows, 0, sizeof(int) * 6);
        for (int k = 0; k < 4; k++) {
            BYTE t;
            if (bChows) {
                if (!chow(k)) continue;
                t = start(k);
            } else {
                if (!pung(k) || !Suited(cen[k])) continue;
                t = cen[k];
            }
            int s = Grp(t);
            if (s > 2) continue;
            if (rows[0][s] == 0) rows[0][s] = Val(t);
            else if (rows[1][s] == 0) rows[1][s] = Val(t);
            else return 0;
        }
        if (rows[0][0] == 0 || rows[0][1] == 0 || rows[0][2] == 0) return 0;
        if (rows[1][0] == 0 && rows[1][1] == 0 && rows[1][2] == 0) return 1;
        // Four melds over three suits leave just one suit with a second value, so the other two
        // are copied down. Values 1 and 7 in suit 0, 4 in suit 1 and 7 in suit 2 give the rows 1 4
        // 7 and 7 4 7.
        for (int s = 0; s < 3; s++)
            if (rows[1][s] == 0) rows[1][s] = rows[0][s];
        return 2;
    };
    {
        int rows[2][3];
        int nRows = table(true, rows);
        for (int r = 0; r < nRows; r++) {
            int a[3] = {rows[r][0], rows[r][1], rows[r][2]}, b[3], c[3];
            memcpy(b, a, sizeof(a)), memcpy(c, a, sizeof(a));
            // A chow starts at 7 at the latest, so steps of three across the suits can only mean
            // the starts 1, 4 and 7.
            if (Steps(a, 3, 3)) fans.Add(FAN_HUALONG);
            if (Steps(b, 3, 0)) fans.Add(FAN_SANSESANTONGSHUN);
            if (Steps(c, 3, 1)) fans.Add(FAN_SANSESANBUGAO);
        }
        nRows = table(false, rows);
        for (int r = 0; r < nRows; r++) {
            int a[3] = {rows[r][0], rows[r][1], rows[r][2]};
            if (Steps(a, 3, 1)) fans.Add(FAN_SANSESANJIEGAO);
        }
    }
    if (noChow()) fans.Add(FAN_PENGPENGHE);
    {
        int n = count([&](int k) { return pung(k) && Dragon(cen[k]); });
        if (n >= 2) fans.Add(FAN_SHUANGJIANKE);
        if (n >= 1) fans.Add(FAN_JIANKE);
    }
    if (count(pung) == 0 && (Suited(pair) || bWildPair)) fans.Add(FAN_PINGHE);
    // Concealed here means a pung or kong from the hand, or a declared kong whose Exposed is 0.
    if (count([&](int k) {
            return (k >= cbMeldCount && pung(k)) || (k < cbMeldCount && kind[k] == ACT_KONG && melds[k].Exposed == 0);
        }) >= 2)
        fans.Add(FAN_SHUANGANKE);
    if (chowPair([&](int k, int l) { return Grp(cen[k]) == Grp(cen[l]) && Val(low(k)) == Val(low(l)); }))
        fans.Add(FAN_YIBANGAO);
    if (chowPair([&](int k, int l) { return Grp(cen[k]) != Grp(cen[l]) && Val(low(k)) == Val(low(l)); }))
        fans.Add(FAN_XIXIANGFENG);
    if (chowPair([&](int k, int l) {
            return Grp(cen[k]) == Grp(cen[l]) && (Val(low(k)) - Val(low(l)) == 3 || Val(low(l)) - Val(low(k)) == 3);
        }))
        fans.Add(FAN_LIANLIU);
    if (chowPair([&](int k, int l) {
            return Grp(cen[k]) == Grp(cen[l]) &&
                   ((Val(cen[k]) == 1 && Val(cen[l]) == 7) || (Val(cen[k]) == 7 && Val(cen[l]) == 1));
        }))
        fans.Add(FAN_LAOSHAOFU);
    if (count([&](int k) { return pung(k) && (Terminal(cen[k]) || cen[k] >= 0x31); }) > 0) fans.Add(FAN_YAOJIUKE);
    // Only melds from the hand can have been completed by the winning tile, so declared ones are
    // skipped. With the centre as the chow's lowest tile, the first test is a 7 joining 8 9 or a 3
    // joining 1 2, the second a tile that fills the middle.
    for (int k = cbMeldCount; k < 4; k++) {
        if (!chow(k)) continue;
        if ((sp.Tiles[k][0] == cbTile && Val(cen[k]) == 7) || (sp.Tiles[k][2] == cbTile && Val(cen[k]) == 1))
            fans.Add(FAN_BIANZHANG);
        if (sp.Tiles[k][1] == cbTile) fans.Add(FAN_KANZHANG);
    }
    if (pair == cbTile || (sp.PairIsWild && IsWildTile(cbTile))) fans.Add(FAN_DANDIAOJIANG);
    for (int g = 0; g < 3; g++) {
        // Flags instead of a count leave the fourth meld free and let a repeated start do no harm.
        // The test below 10 keeps the index inside the array.
        bool bHas[10] = {};
        for (int k = 0; k < 4; k++)
            if (chow(k) && Grp(low(k)) == g && Val(low(k)) < 10) bHas[Val(low(k))] = true;
        if (bHas[1] && bHas[4] && bHas[7]) fans.Add(FAN_QINGLONG);
    }
    {
        int total[MAX_INDEX];
        CountWithMelds(full, melds, cbMeldCount, total);
        for (BYTE k = 0; k < cbMeldCount; k++)
            if (melds[k].MeldKind == ACT_KONG && IsTileValid(melds[k].CentreTile) &&
                total[TileToIndex(melds[k].CentreTile)] == 4)
                fans.Add(FAN_SIGUIYI);
    }
    {
        auto green = [](BYTE t) { return (Grp(t) == 1 && Val(t) >= 1 && Val(t) <= 9) || t == 0x36; };
        bool bGreen = green(pair);
        // The fourth byte of a slot is read only for a kong; the other kinds fill three.
        for (int k = 0; k < 4 && bGreen; k++)
            for (int j = 0; j < (kind[k] == ACT_KONG ? 4 : 3); j++)
                if (!green(sp.Tiles[k][j])) bGreen = false;
        if (bGreen) fans.Add(FAN_LVYISE);
    }
}

void CGameLogic::SplitListFans(const BYTE counts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount, BYTE cbTile,
                               CFanMask& fans) const {
    BYTE full[MAX_INDEX];
    memcpy(full, counts, MAX_INDEX);
    // Splitting needs the complete hand, while the tests on counts further down need the hand as
    // it was before the win.
    full[TileToIndex(cbTile)]++;
    CHandSplitArray splits;
    SplitHand(full, melds, cbMeldCount, splits);
    // A hand that wins without a split, such as seven pairs, gets nothing from this method.
    if (splits.IsEmpty()) return;
    for (int s = 0; s < splits.GetCount(); s++) SplitFans(splits[s], full, melds, cbMeldCount, cbTile, fans);

    fans.Add(FAN_WUFANHE);
    if (Suited(cbTile)) {
        // The hand must hold 3 1 1 1 1 1 1 1 3 in the winning tile's suit before that tile
        // arrives. For 0x15 the base is 9, so counts[9] to counts[17] are read.
        const int b = Grp(cbTile) * 9;
        bool bNine = counts[b] == 3 && counts[b + 8] == 3;
        for (int v = 1; v < 8; v++)
            if (counts[b + v] != 1) bNine = false;
        if (bNine) fans.Add(FAN_JIULIANBAODENG);
    }
    int nKongs = 0, nConcealed = 0, nExposed = 0;
    for (BYTE k = 0; k < cbMeldCount; k++) {
        if (melds[k].MeldKind != ACT_KONG) continue;
        nKongs++;
        if (melds[k].Exposed == 0) nConcealed++;
        if (melds[k].Exposed == 1) nExposed++;
    }
    if (cbMeldCount == 4 && nKongs == 4) fans.Add(FAN_SIGANG);
    if (nConcealed >= 2) fans.Add(FAN_SHUANGANGANG), fans.Add(FAN_SHUANGMINGGANG);
    if (nConcealed > 0) fans.Add(FAN_ANGANG);
    if (nExposed > 0) fans.Add(FAN_MINGGANG);
    // Also true with no declared meld at all, when both numbers are 0.
    if (nConcealed == cbMeldCount) fans.Add(FAN_BUQIUREN);
    if (nKongs == 3) fans.Add(FAN_SANGANG);

    BYTE tiles[MAX_COUNT];
    const BYTE cbTiles = CountsToTiles(counts, tiles);
    static const struct {
        int From, To;
        DWORD Fan;
    } kRanges[3] = {{7, 9, FAN_QUANDA}, {4, 6, FAN_QUANZHONG}, {1, 3, FAN_QUANXIAO}};
    for (const auto& range : kRanges) {
        auto in = [&](BYTE t) { return Suited(t) && Val(t) >= range.From && Val(t) <= range.To; };
        // The tiles taken from counts lack the winning one, so it is tested on its own first.
        bool bIn = in(cbTile);
        for (BYTE i = 0; i < cbTiles && bIn; i++) bIn = in(tiles[i]);
        for (BYTE k = 0; k < cbMeldCount && bIn; k++) {
            BYTE t[4];
            bIn = KnownKind(melds[k].MeldKind) && MeldTiles(melds[k].MeldKind, melds[k].CentreTile, t) > 0 && in(t[0]);
        }
        if (bIn) fans.Add(range.Fan);
    }
}

void CGameLogic::WinFans(const BYTE counts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount, BYTE cbTile,
                         CFanMask& fans) const {
    const bool bWildTile = IsWildTile(cbTile);
    auto held = [&](int idx) { return counts[idx] > 0; };
    // Leaves the wildcard out, as its own face says nothing about what it stands for. Without a
    // wildcard WildIndex is 42, which no index reaches, and this equals held.
    auto heldReal = [&](int idx) { return idx != WildIndex && counts[idx] > 0; };

    {
        int total[MAX_INDEX];
        // The melds must be counted tile by tile here: a chow of 0x12 to 0x14 has allowed ends,
        // yet its 0x13 is not in the list.
        CountWithMelds(counts, melds, cbMeldCount, total);
        total[TileToIndex(cbTile)]++;
        static const BYTE kAllowed[] = {0x21, 0x22, 0x23, 0x24, 0x25, 0x28, 0x29, 0x12,
                                        0x14, 0x15, 0x16, 0x18, 0x19, 0x37};
        bool bOk = true;
        for (int i = 0; i < MAX_HAND_INDEX && bOk; i++) {
            if (total[i] == 0) continue;
            BYTE t = IndexToTile((BYTE)i);
            bool bAllowed = memchr(kAllowed, t, sizeof(kAllowed)) != nullptr;
            if (!bAllowed && i == WildIndex) bAllowed = Grp(t) == 0 || t == 0x11 || Grp(t) == 3;
            bOk = bAllowed;
        }
        if (bOk) fans.Add(FAN_TUIBUDAO);
    }
    {
        int g = -1;
        bool bOne = true;
        for (int i = 0; i < MAX_INDEX; i++) {
            if (!heldReal(i)) continue;
            if (g < 0) g = IndexGroup(i);
            else if (IndexGroup(i) != g) bOne = false;
        }
        // g is still -1 when the hand holds no tile but wildcards. The first declared meld then
        // sets the group; with no meld either, the case is reported and the fan withheld.
        if (g < 0) {
            if (cbMeldCount > 0) g = Grp(melds[0].CentreTile);
            else AssertCode(false, SOURCE_NAME, __LINE__), bOne = false;
        }
        if (bOne && (Grp(cbTile) == g || bWildTile)) {
            for (BYTE k = 0; k < cbMeldCount; k++)
                if (Grp(melds[k].CentreTile) != g) bOne = false;
            if (bOne) fans.Add(FAN_QINGYISE);
        }
    }
    {
        bool bClean = true;
        for (BYTE k = 0; k < cbMeldCount; k++)
            if (melds[k].MeldKind != ACT_KONG || melds[k].Exposed != 0) bClean = false;
        // Seven pairs and the other hands without a split get both here.
        if (bClean) fans.Add(FAN_MENQIANQING), fans.Add(FAN_BUQIUREN);
    }
    {
        bool bNone = cbTile < 0x31;
        for (int i = 27; i < 34; i++)
            if (heldReal(i)) bNone = false;
        for (BYTE k = 0; k < cbMeldCount; k++)
            if (melds[k].CentreTile >= 0x31) bNone = false;
        if (bNone) fans.Add(FAN_WUZI);
    }
    {
        bool bSuit[4] = {};
        // std::min folds honours and higher groups into slot 3, which keeps the index in range and
        // which the test for a missing suit does not read.
        bSuit[std::min(Grp(cbTile), 3)] = true;
        for (int i = 0; i < 27; i++)
            if (heldReal(i)) bSuit[i / 9] = true;
        for (BYTE k = 0; k < cbMeldCount; k++) bSuit[std::min(Grp(melds[k].CentreTile), 3)] = true;
        if (!bSuit[0] || !bSuit[1] || !bSuit[2]) fans.Add(FAN_QUEYIMEN);
    }
    {
        auto simple = [](BYTE t) { return Suited(t) && Val(t) >= 2 && Val(t) <= 8; };
        bool bOk = simple(cbTile) || bWildTile;
        for (int i = 0; i < MAX_INDEX && bOk; i++)
            if (heldReal(i) && (i >= 27 || i % 9 == 0 || i % 9 == 8)) bOk = false;
        for (BYTE k = 0; k < cbMeldCount && bOk; k++) {
            // A chow needs each of its tiles checked, because a low chow centred on 7 still ends
            // in a 9. For a pung or kong the centre speaks for all its tiles.
            if (melds[k].MeldKind & ACT_MASK_CHOW) {
                BYTE t[4];
                BYTE n = MeldTiles(melds[k].MeldKind, melds[k].CentreTile, t);
                for (BYTE j = 0; j < n; j++)
                    if (!simple(t[j])) bOk = false;
            } else if (!simple(melds[k].CentreTile)) {
                bOk = false;
            }
        }
        if (bOk) fans.Add(FAN_DUANYAO);
    }
    // Four declared melds leave a single tile in the hand, so the winning tile completes the pair.
    // One kong with Exposed 0 is enough to lose the fan.
    if (cbMeldCount == 4) {
        bool bOk = true;
        for (BYTE k = 0; k < 4; k++)
            if (melds[k].MeldKind == ACT_KONG && melds[k].Exposed == 0) bOk = false;
        if (bOk) fans.Add(FAN_QUANQIUREN);
    }
    {
        bool bSeen[5] = {};  // three suits, a wind, a dragon
        auto see = [&](BYTE t) {
            if (Suited(t)) bSeen[Grp(t)] = true;
            else if (Wind(t)) bSeen[3] = true;
            else if (Dragon(t)) bSeen[4] = true;
        };
        see(cbTile);
        for (BYTE k = 0; k < cbMeldCount; k++) see(melds[k].CentreTile);
        // This uses held, not heldReal, so a wildcard in the hand counts here by its own face.
        for (int i = 0; i < MAX_HAND_INDEX; i++)
            if (held(i)) see(IndexToTile((BYTE)i));
        if (bSeen[0] && bSeen[1] && bSeen[2] && bSeen[3] && bSeen[4]) fans.Add(FAN_WUMENQI);
    }
    {
        // Needs an honour and at most one suit. Wildcards are left out, both held and winning. A
        // hand of honours alone passes too, as nSuit then stays -1 and bMixed is not set.
        bool bHonour = false, bMixed = false;
        int nSuit = -1;
        auto see = [&](BYTE t) {
            if (Wind(t) || Dragon(t)) bHonour = true;
            else if (Suited(t)) {
                if (nSuit < 0) nSuit = Grp(t);
                else if (nSuit != Grp(t)) bMixed = true;
            }
        };
        if (!bWildTile) see(cbTile);
        for (int i = 0; i < MAX_HAND_INDEX; i++)
            if (heldReal(i)) see(IndexToTile((BYTE)i));
        for (BYTE k = 0; k < cbMeldCount; k++) see(melds[k].CentreTile);
        if (bHonour && !bMixed) fans.Add(FAN_HUNYISE);
    }
}
