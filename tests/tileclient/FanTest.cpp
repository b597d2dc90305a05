// CFanMask and the fans the win test records: a case for every fan the
// client sets and a near miss, the fans it never sets, its own quirks.
#include <gtest/gtest.h>
#include "HandTestUtil.h"
#include <string>

using namespace tiletest;

namespace {

// "123m456s789p11z": digits, then the suit (m 万, s 条, p 筒, z honours).
std::vector<BYTE> Parse(const char* text) {
    // Digits wait in a list until a suit letter arrives, because one letter covers all the digits
    // before it: "123m5z" gives 0x01, 0x02, 0x03 and 0x35. Digits with no letter after them add no
    // tile, so a hand text has to end in a letter.
    std::vector<BYTE> tiles, digits;
    for (const char* p = text; *p; p++) {
        if (*p >= '1' && *p <= '9') {
            digits.push_back((BYTE)(*p - '0'));
            continue;
        }
        // The suit goes in the high four bits and the digit in the low four. Every character other
        // than 1 to 9, m, s and p counts as z, so a typing slip turns into honours instead of an
        // error.
        BYTE group = *p == 'm' ? 0x00 : *p == 's' ? 0x10 : *p == 'p' ? 0x20 : 0x30;
        for (BYTE d : digits) tiles.push_back((BYTE)(group | d));
        // Without this the digits of the first suit would be added again under the next: "12m3s"
        // would also yield 1s and 2s.
        digits.clear();
    }
    return tiles;
}

// A declared meld as the table writes it. Centre is tile text of which Build uses only the first
// tile; Exposed is 0 for a concealed kong and 1 for the other melds made by the helpers below.
struct MeldSpec {
    BYTE Kind;
    const char* Centre;
    BYTE Exposed;
};

// One row: a hand one tile short, the tile that completes it, and whether the win must record Fan.
// Hand and Tile plus three for each meld must come to 14, a kong also counting three. Melds only
// refers to its elements and does not own them, so a copied row must not outlive the row it came
// from.
struct FanCase {
    const char* Hand;  // concealed tiles, without the tile
    BYTE Tile;
    DWORD Fan;
    bool Set;
    std::initializer_list<MeldSpec> Melds;
};

// Only Hand and Melds are read. The winning tile is left out of the counts because TestWin takes
// it as a separate argument; callers that need all the tiles add it themselves.
Hand Build(const FanCase& c) {
    Hand h;
    for (BYTE t : Parse(c.Hand)) h.Counts[CGameLogic::TileToIndex(t)]++;
    // The meld text must hold at least one tile with its suit letter, as element 0 of the parsed
    // list is read unchecked.
    for (const MeldSpec& m : c.Melds) h.Meld(m.Kind, Parse(m.Centre)[0], m.Exposed);
    return h;
}

// Turns a fan code into readable text for failure messages by searching the fan table. The static
// strings keep the returned pointer valid after the call, and one slot per row lets a message hold
// two different names without one overwriting the other.
const char* FanName(DWORD fan) {
    static std::string names[FAN_COUNT];
    const tagFanItem* table = CFanMask::GetFanTable();
    for (int i = 0; i < FAN_COUNT; i++)
        if (table[i].Fan == fan) {
            // The table holds wide text and the test output is narrow, hence UTF-8. At three bytes
            // for a common Chinese character, 64 bytes hold 21 of them and the terminator, which
            // the length of -1 causes to be written too.
            char buffer[64];
            WideCharToMultiByte(CP_UTF8, 0, table[i].Name, -1, buffer, sizeof(buffer), nullptr, nullptr);
            return (names[i] = buffer).c_str();
        }
    // Reached when no row has this code, so a failure message still prints.
    return "?";
}

// Shorthand that keeps the case rows short. K and CK differ only in the exposed flag, which is
// what separates the rows for exposed and concealed kongs. The text pointer is stored, not copied,
// so pass string literals.
const MeldSpec P(const char* c) { return {ACT_PUNG, c, 1}; }
const MeldSpec K(const char* c) { return {ACT_KONG, c, 1}; }
const MeldSpec CK(const char* c) { return {ACT_KONG, c, 0}; }
const MeldSpec C(const char* c) { return {ACT_CHOW_LOW, c, 1}; }

}  // namespace

// The top four bits of a fan code choose one of three words and the rest is the flag inside it:
// 0x10000200 is flag 0x200 in word 1. The steps share one mask, so each expectation depends on the
// calls before it.
TEST(FanMask, WordsAndOperators) {
    CFanMask mask;
    EXPECT_TRUE(mask.IsEmpty());
    mask.Add(0x10000200);
    EXPECT_EQ(0u, mask.GetWord(0));
    EXPECT_EQ(0x200u, mask.GetWord(1));
    mask.Add(0x1);
    mask.Add(0x20000004);
    mask.Add(0x30000001);  // no such word: ignored
    // The operator returns a new mask and leaves the old one alone. Words 0 and 2 must come out
    // empty although the operand names only word 1.
    CFanMask only = mask & 0x10000200;
    EXPECT_EQ(0u, only.GetWord(0));
    EXPECT_EQ(0x200u, only.GetWord(1));
    EXPECT_EQ(0u, only.GetWord(2));
    // The complement is 0xEFFFFDFF, whose top four bits are 0xE and name no word. The operator
    // still has to clear just flag 0x200 of word 1 and leave words 0 and 2 as they were.
    mask &= ~0x10000200UL;
    EXPECT_EQ(1u, mask.GetWord(0));
    EXPECT_EQ(0u, mask.GetWord(1));
    EXPECT_EQ(4u, mask.GetWord(2));
    EXPECT_TRUE(mask.Has(FAN_QINGYISE));
    EXPECT_FALSE(mask.Has(FAN_WUFANHE));
    const DWORD words[4] = {1, 2, 3, 4};
    // A wrong word count must be refused without touching the mask. Word 2 is the telling check:
    // it stays 4, where a partial load would make it 3. Word 0 is 1 either way.
    EXPECT_FALSE(mask.Load(words, 4));
    EXPECT_EQ(1u, mask.GetWord(0));
    EXPECT_EQ(4u, mask.GetWord(2));
    EXPECT_TRUE(mask.Load(words, 3));
    EXPECT_EQ(3u, mask.GetWord(2));
}

// Walks the whole table once, collecting the codes in a mask to find duplicates. The three totals
// add up to 82, so adding or moving a fan means changing them here.
TEST(FanMask, TableRows) {
    const tagFanItem* table = CFanMask::GetFanTable();
    int perWord[3] = {};
    CFanMask all;
    for (int i = 0; i < FAN_COUNT; i++) {
        // This has to stop the test, since the word number indexes perWord on the next line and a
        // value of 3 or more would write past its end.
        ASSERT_LT(table[i].Fan >> 28, 3u) << i;
        perWord[table[i].Fan >> 28]++;
        // The check comes before Add; the other way round every row would look like a duplicate.
        EXPECT_FALSE(all.Has(table[i].Fan)) << "twice: " << i;
        all.Add(table[i].Fan);
        // Rows must be in rising order of value, with equal values allowed. Row 0 has no row
        // before it to compare with.
        if (i > 0) EXPECT_LE(table[i - 1].Value, table[i].Value) << i;
    }
    EXPECT_EQ(28, perWord[0]);
    EXPECT_EQ(28, perWord[1]);
    EXPECT_EQ(26, perWord[2]);
    EXPECT_STREQ(L"自摸", table[0].Name);
    EXPECT_STREQ(L"大四喜", table[FAN_COUNT - 1].Name);
    EXPECT_EQ(88, table[FAN_COUNT - 1].Value);
}

// Each row checks one fan and ignores whatever else the hand earns. Expected values follow what
// the client does, so a failing row means its behaviour changed.
TEST(Fans, EachFanTheClientSets) {
    // The winning tile is kept apart because some fans depend on it: 12m with 3m and 23m with 1m,
    // the rest being equal, make the same fourteen tiles, yet only the first sets FAN_BIANZHANG.
    // Melds matter in the same way: with 222s in hand, CK("1m") gives FAN_SHUANGANKE and P("1m")
    // does not.
    const FanCase cases[] = {
        // each split
        {"111z222z333z444z5m", 0x05, FAN_DASIXI, true, {}},
        {"111z222z333z123m5m", 0x05, FAN_DASIXI, false, {}},
        {"555z666z777z123m9m", 0x09, FAN_DASANYUAN, true, {}},
        {"555z666z123m456m7z", 0x37, FAN_DASANYUAN, false, {}},
        {"111m222s333p444z5z", 0x35, FAN_SIANKE, true, {}},
        {"222s333p444z5z", 0x35, FAN_SIANKE, true, {CK("1m")}},
        {"222s333p444z5z", 0x35, FAN_SIANKE, false, {P("1m")}},
        {"111m999m111s999s1p", 0x21, FAN_QINGYAOJIU, true, {}},
        {"111m999m111s111z9p", 0x29, FAN_QINGYAOJIU, true, {}},  // an honour of value 1 passes
        {"111m999m111s888s9p", 0x29, FAN_QINGYAOJIU, false, {}},
        {"111z222z333z44z12m", 0x03, FAN_XIAOSIXI, true, {}},
        {"111z222z555z44z12m", 0x03, FAN_XIAOSIXI, false, {}},
        {"555z666z77z123m45m", 0x06, FAN_XIAOSANYUAN, true, {}},
        {"555z666z11z123m45m", 0x06, FAN_XIAOSANYUAN, false, {}},
        {"111z222z555z666z7z", 0x37, FAN_ZIYISE, true, {}},
        {"111z222z555z666z9m", 0x09, FAN_ZIYISE, false, {}},
        {"123m123m789m789m5m", 0x05, FAN_YISESHUANGLONGHUI, true, {}},
        {"123m123m789m789m5s", 0x15, FAN_YISESHUANGLONGHUI, false, {}},
        {"222233334444m5s", 0x15, FAN_YISESITONGSHUN, true, {}},
        {"222233334444m5s", 0x15, FAN_YISESANTONGSHUN, false, {}},  // four equal chows are not three
        {"222333444m345m5s", 0x15, FAN_YISESITONGSHUN, false, {}},
        {"222m333m444m555m9s", 0x19, FAN_YISESIJIEGAO, true, {}},
        {"222m333m444m666m9s", 0x19, FAN_YISESIJIEGAO, false, {}},
        {"123m234m345m456m9s", 0x19, FAN_YISESIBUGAO, true, {}},
        {"123m345m567m789m9s", 0x19, FAN_YISESIBUGAO, true, {}},
        {"123m234m345m567m9s", 0x19, FAN_YISESIBUGAO, false, {}},
        {"111m999s111z555z9p", 0x29, FAN_HUNYAOJIU, true, {}},
        {"111m888s111z555z9p", 0x29, FAN_HUNYAOJIU, false, {}},
        {"222m444s666p888m2s", 0x12, FAN_QUANSHUANG, true, {}},
        {"222m444s666p888m3s", 0x13, FAN_QUANSHUANG, false, {}},
        {"123m123m123m456s9p", 0x29, FAN_YISESANTONGSHUN, true, {}},
        {"123m123m234m456s9p", 0x29, FAN_YISESANTONGSHUN, false, {}},
        {"222m333m444m789s9p", 0x29, FAN_YISESANJIEGAO, true, {}},
        {"222m333m555m789s9p", 0x29, FAN_YISESANJIEGAO, false, {}},
        {"123m234m345m789s9p", 0x29, FAN_YISESANBUGAO, true, {}},
        {"123m234m456m789s9p", 0x29, FAN_YISESANBUGAO, false, {}},
        {"345m456s555p567m5s", 0x15, FAN_QUANDAIWU, true, {}},
        {"345m456s555p678m5s", 0x15, FAN_QUANDAIWU, false, {}},
        {"222m222s222p789m9s", 0x19, FAN_SANTONGKE, true, {}},
        {"222m222s333p789m9s", 0x19, FAN_SANTONGKE, false, {}},
        {"111m222s333p789m9s", 0x19, FAN_SANANKE, true, {}},
        {"222s333p789m9s", 0x19, FAN_SANANKE, false, {P("1m")}},
        {"678m789s666p999m7s", 0x17, FAN_DAYUWU, true, {}},
        {"678m789s666p555m7s", 0x17, FAN_DAYUWU, false, {}},
        {"123m234s111p444m3s", 0x13, FAN_XIAOYUWU, true, {}},
        {"123m234s111p345m3s", 0x13, FAN_XIAOYUWU, false, {}},
        {"111z222z333z123m9m", 0x09, FAN_SANFENGKE, true, {}},
        {"111z222z555z123m9m", 0x09, FAN_SANFENGKE, false, {}},
        {"123m456s789p111z9m", 0x09, FAN_HUALONG, true, {}},
        {"123m456s678p111z9m", 0x09, FAN_HUALONG, false, {}},
        {"123m123s123p555z9m", 0x09, FAN_SANSESANTONGSHUN, true, {}},
        {"123m123s234p555z9m", 0x09, FAN_SANSESANTONGSHUN, false, {}},
        {"222m333s444p123m9s", 0x19, FAN_SANSESANJIEGAO, true, {}},
        {"222m333s555p123m9s", 0x19, FAN_SANSESANJIEGAO, false, {}},
        {"123m234s345p555z9m", 0x09, FAN_SANSESANBUGAO, true, {}},
        {"123m234s456p555z9m", 0x09, FAN_SANSESANBUGAO, false, {}},
        {"111m222s333p555z9m", 0x09, FAN_PENGPENGHE, true, {}},
        {"123m222s333p555z9m", 0x09, FAN_PENGPENGHE, false, {}},
        {"555z666z123m456s9p", 0x29, FAN_SHUANGJIANKE, true, {}},
        {"555z111z123m456s9p", 0x29, FAN_SHUANGJIANKE, false, {}},
        {"555z123m456s789p9m", 0x09, FAN_JIANKE, true, {}},
        {"111z123m456s789p9m", 0x09, FAN_JIANKE, false, {}},
        {"123m456m789s234p5p", 0x25, FAN_PINGHE, true, {}},
        {"123m456m789s222p5p", 0x25, FAN_PINGHE, false, {}},
        {"222m222s456p789m9s", 0x19, FAN_SHUANGTONGKE, true, {}},
        {"222m333s456p789m9s", 0x19, FAN_SHUANGTONGKE, false, {}},
        {"111m222s456p789m9s", 0x19, FAN_SHUANGANKE, true, {}},
        {"222s456p789m9s", 0x19, FAN_SHUANGANKE, false, {P("1m")}},
        {"222s456p789m9s", 0x19, FAN_SHUANGANKE, true, {CK("1m")}},
        {"123m123m456s789p9m", 0x09, FAN_YIBANGAO, true, {}},
        {"123m234m456s789p9m", 0x09, FAN_YIBANGAO, false, {}},
        {"123m123s456p555z9m", 0x09, FAN_XIXIANGFENG, true, {}},
        {"123m234s567p555z9m", 0x09, FAN_XIXIANGFENG, false, {}},
        {"123m456m789s555z9p", 0x29, FAN_LIANLIU, true, {}},
        {"123m567m789s555z9p", 0x29, FAN_LIANLIU, false, {}},
        {"123m789m456s555z9p", 0x29, FAN_LAOSHAOFU, true, {}},
        {"123m678m456s555z9p", 0x29, FAN_LAOSHAOFU, false, {}},
        {"111m234s456p789m5s", 0x15, FAN_YAOJIUKE, true, {}},
        {"222m234s456p789m5s", 0x15, FAN_YAOJIUKE, false, {}},
        {"12m456s789p555z99m", 0x03, FAN_BIANZHANG, true, {}},
        {"89m456s789p555z11m", 0x07, FAN_BIANZHANG, true, {}},
        {"23m456s789p555z99m", 0x01, FAN_BIANZHANG, false, {}},
        {"13m456s789p555z99m", 0x02, FAN_KANZHANG, true, {}},
        {"12m456s789p555z99m", 0x03, FAN_KANZHANG, false, {}},
        {"123m456s789p555z9m", 0x09, FAN_DANDIAOJIANG, true, {}},
        {"123m456s789p55z99m", 0x35, FAN_DANDIAOJIANG, false, {}},
        {"123m456m789m555z9s", 0x19, FAN_QINGLONG, true, {}},
        {"123m456m678m555z9s", 0x19, FAN_QINGLONG, false, {}},
        {"234s456p789m9s", 0x19, FAN_SIGUIYI, true, {K("1m")}},
        {"234s456p789m9s", 0x19, FAN_SIGUIYI, false, {P("1m")}},
        {"234s666s888s666z2s", 0x12, FAN_LVYISE, true, {}},
        {"234s666s888s555z2s", 0x12, FAN_LVYISE, false, {}},
        // once, after the splits
        {"123m456s789p555z9m", 0x09, FAN_WUFANHE, true, {}},
        {"1133m5577s2299p1z", 0x31, FAN_WUFANHE, false, {}},
        {"1112345678999m", 0x05, FAN_JIULIANBAODENG, true, {}},
        {"1112345677999m", 0x08, FAN_JIULIANBAODENG, false, {}},
        {"5z", 0x35, FAN_SIGANG, true, {K("1m"), K("2s"), CK("3p"), K("1z")}},
        {"5z", 0x35, FAN_SIGANG, false, {K("1m"), K("2s"), CK("3p"), P("1z")}},
        {"345p678p5z", 0x35, FAN_SHUANGANGANG, true, {CK("1m"), CK("2s")}},
        {"345p678p5z", 0x35, FAN_SHUANGANGANG, false, {CK("1m"), K("2s")}},
        {"345p678p5z", 0x35, FAN_SHUANGMINGGANG, true, {CK("1m"), CK("2s")}},  // the concealed kongs' rule
        {"345p678p5z", 0x35, FAN_SHUANGMINGGANG, false, {K("1m"), K("2s")}},
        {"345p678p5z", 0x35, FAN_ANGANG, true, {CK("1m"), K("2s")}},
        {"345p678p5z", 0x35, FAN_ANGANG, false, {K("1m"), K("2s")}},
        {"345p678p5z", 0x35, FAN_MINGGANG, true, {CK("1m"), K("2s")}},
        {"345p678p5z", 0x35, FAN_MINGGANG, false, {CK("1m"), CK("2s")}},
        {"345p678p5z", 0x35, FAN_BUQIUREN, true, {CK("1m"), CK("2s")}},
        {"345p678p5z", 0x35, FAN_BUQIUREN, false, {CK("1m"), P("2s")}},
        {"5z", 0x35, FAN_SANGANG, true, {K("1m"), K("2s"), CK("3p"), P("1z")}},
        {"5z", 0x35, FAN_SANGANG, false, {K("1m"), K("2s"), CK("3p"), K("1z")}},
        {"789m789s777p888m9s", 0x19, FAN_QUANDA, true, {}},
        {"789m789s777p666m9s", 0x19, FAN_QUANDA, false, {}},
        {"456m456s555p666m4s", 0x14, FAN_QUANZHONG, true, {}},
        {"456m456s555p777m4s", 0x14, FAN_QUANZHONG, false, {}},
        {"123m123s111p222m3s", 0x13, FAN_QUANXIAO, true, {}},
        {"123m123s111p444m3s", 0x13, FAN_QUANXIAO, false, {}},
        // once the hand wins
        {"123p345p888p456s7z", 0x37, FAN_TUIBUDAO, true, {}},
        {"123p345p888p567s7z", 0x37, FAN_TUIBUDAO, false, {}},
        {"123m456m789m111m9m", 0x09, FAN_QINGYISE, true, {}},
        {"123m456m789m111m9s", 0x19, FAN_QINGYISE, false, {}},
        {"123m456s789p555z9m", 0x09, FAN_MENQIANQING, true, {}},
        {"456s789p555z9m", 0x09, FAN_MENQIANQING, false, {C("1m")}},
        {"123m456s789p234m9m", 0x09, FAN_WUZI, true, {}},
        {"123m456s789p555z9m", 0x09, FAN_WUZI, false, {}},
        {"123m456s789s234m9m", 0x09, FAN_QUEYIMEN, true, {}},
        {"123m456s789p234m9m", 0x09, FAN_QUEYIMEN, false, {}},
        {"234m456s678p345m2s", 0x12, FAN_DUANYAO, true, {}},
        {"123m456s678p345m2s", 0x12, FAN_DUANYAO, false, {}},
        {"5z", 0x35, FAN_QUANQIUREN, true, {C("1m"), P("2s"), K("3p"), P("1z")}},
        {"5z", 0x35, FAN_QUANQIUREN, false, {C("1m"), P("2s"), CK("3p"), P("1z")}},
        {"123m456s789p111z5z", 0x35, FAN_WUMENQI, true, {}},
        {"123m456s789p111z9m", 0x09, FAN_WUMENQI, false, {}},
        {"123m456m789m111z5z", 0x35, FAN_HUNYISE, true, {}},
        {"123m456m789s111z5z", 0x35, FAN_HUNYISE, false, {}},
    };
    CGameLogic logic;
    // With no wild tile, each hand can only be read as written; a wild could stand in for the tile
    // that makes a near miss a miss.
    ASSERT_TRUE(logic.SetWildIndex(NO_WILD_INDEX));
    for (const FanCase& c : cases) {
        Hand h = Build(c);
        // Catches a mistyped row before it is judged. For "5z" with four melds the sum is 1 + 1 +
        // 12 = 14.
        ASSERT_EQ(14, h.Sum() + 1 + 3 * h.MeldCount) << c.Hand;
        // A new mask for each row, so a fan found for one hand cannot satisfy the next.
        CFanMask fans;
        BYTE cbResult = logic.TestWin(h.Counts, h.Melds, h.MeldCount, c.Tile, fans);
        // Near misses must win as well. Otherwise an absent fan would prove nothing, as the hand
        // might simply have failed.
        EXPECT_EQ(ACT_WIN, cbResult) << c.Hand;
        EXPECT_EQ(c.Set, fans.Has(c.Fan)) << FanName(c.Fan) << ": " << c.Hand << " + " << std::hex << (int)c.Tile;
    }
}

// Two dragon pungs and a dragon pair; seven pairs (no split) also gets the
// fans of a won hand, 不求人 among them.
TEST(Fans, TogetherAndWithoutSplit) {
    CGameLogic logic;
    ASSERT_TRUE(logic.SetWildIndex(NO_WILD_INDEX));
    // Build ignores the fan and the flag, so 0 and true are only fillers here and below. The tile
    // 0x37 completes the pair of 7z.
    Hand dragons = Build({"555z666z7z123m456s", 0x37, 0, true, {}});
    CFanMask fans;
    ASSERT_EQ(ACT_WIN, logic.TestWin(dragons.Counts, dragons.Melds, 0, 0x37, fans));
    // The larger fan does not remove the smaller ones it contains; all three stay in the mask.
    EXPECT_TRUE(fans.Has(FAN_XIAOSANYUAN) && fans.Has(FAN_SHUANGJIANKE) && fans.Has(FAN_JIANKE));

    Hand pairs = Build({"1133m5577s2299p1z", 0x31, 0, true, {}});
    ASSERT_EQ(ACT_WIN, logic.TestWin(pairs.Counts, pairs.Melds, 0, 0x31, fans));
    CHandSplitArray splits;
    // SplitHand gets the complete counts, unlike TestWin, so the winning tile is added to a copy
    // and pairs.Counts stays one short.
    BYTE full[MAX_INDEX];
    memcpy(full, pairs.Counts, MAX_INDEX);
    full[CGameLogic::TileToIndex(0x31)]++;
    // Shows that this win does not come from sets and a pair, so the fans checked next are
    // recorded without any split.
    EXPECT_FALSE(logic.SplitHand(full, pairs.Melds, 0, splits));
    EXPECT_TRUE(fans.Has(FAN_QIDUI));
    EXPECT_TRUE(fans.Has(FAN_MENQIANQING));
    EXPECT_TRUE(fans.Has(FAN_BUQIUREN));
    EXPECT_FALSE(fans.Has(FAN_WUFANHE));

    // A hand that splits two ways gets the fans of both.
    Hand twice = Build({"111222333m789s9p", 0x29, 0, true, {}});
    // The nine m tiles read either as 111, 222, 333 or as 123 three times. No single split has
    // both fans, so finding both shows that the results of the splits are merged.
    ASSERT_EQ(ACT_WIN, logic.TestWin(twice.Counts, twice.Melds, 0, 0x29, fans));
    EXPECT_TRUE(fans.Has(FAN_YISESANJIEGAO));
    EXPECT_TRUE(fans.Has(FAN_YISESANTONGSHUN));
}

// The fans that depend on how the tile came, on winds or on declarations,
// and 全带幺, are never recorded by the client.
TEST(Fans, NeverSetByTheClient) {
    const DWORD never[] = {FAN_ZIMO,       FAN_MENFENGKE,  FAN_QUANFENGKE,  FAN_JUEZHANG,
                           FAN_QIANGGANGHE, FAN_GANGSHANGKAIHUA, FAN_HAIDILAOYUE, FAN_MIAOSHOUHUICHUN,
                           FAN_TIANTING,   FAN_TINGPAI,    FAN_QUANDAIYAO};
    // Generated hands are used because a handful of fixed ones could not support a claim of never.
    HandMaker maker(99);
    CGameLogic logic;
    int nWins = 0;
    for (int n = 0; n < 600; n++) {
        // Every third round, 200 of the 600, has no wild tile. Those are also the rounds where the
        // third argument of Make is 0; in the others it is 1 or 2.
        BYTE wild = n % 3 == 0 ? NO_WILD_INDEX : (BYTE)maker.Next(34);
        // The logic object keeps the wild index between calls, so it must be set again each round,
        // before TestWin, to the same value Make receives.
        ASSERT_TRUE(logic.SetWildIndex(wild));
        Hand h = maker.Make(wild, maker.Next(5), n % 3, 0);
        // Each hand is tried with every tile index as the winning tile. A result of 0 means no
        // win, and then there are no fans to judge.
        for (BYTE i = 0; i < MAX_HAND_INDEX; i++) {
            CFanMask fans;
            if (logic.TestWin(h.Counts, h.Melds, h.MeldCount, CGameLogic::IndexToTile(i), fans) == 0) continue;
            nWins++;
            // Stops at the first fan found and prints the hand with its wild index, so that the
            // case can be rebuilt.
            for (DWORD fan : never) ASSERT_FALSE(fans.Has(fan)) << FanName(fan) << " " << Describe(h, wild);
        }
    }
    // Guards against an empty pass: with hardly any wins the check above would hardly run. The
    // count is of hand and tile pairs, so a hand that wins on three tiles adds three.
    EXPECT_GT(nWins, 100);
}
