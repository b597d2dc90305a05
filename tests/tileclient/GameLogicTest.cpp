// CGameLogic: tile helpers, refusal of invalid tiles, conversions, melds,
// splits with and without the wildcard, special hands and the verdicts.
#include <gtest/gtest.h>
#include "HandTestUtil.h"
#include "support/TestSupport.h"
#include <algorithm>
#include <sstream>
#include <stdio.h>

using namespace tiletest;

// Builds the failure text that the verdict tests append to an assertion. Tiles are printed in hex
// so that they read like the literals in the case tables. The BYTE values are cast to int because
// a stream would otherwise print them as characters.
std::string tiletest::Describe(const Hand& h, BYTE wild) {
    std::ostringstream out;
    out << "wild " << (int)wild << " hand";
    // The hand is held as a count per index, so the tiles come out in index order and not in the
    // order the case listed them. A tile held twice is printed twice.
    for (int i = 0; i < MAX_INDEX; i++)
        for (int n = 0; n < h.Counts[i]; n++) out << " " << std::hex << (int)CGameLogic::IndexToTile((BYTE)i) << std::dec;
    // The kind is printed in decimal and the centre in hex, and std::dec is restored after the
    // centre so that the next kind is not read as hex. The last letter is e for an exposed meld
    // and c for one that is not.
    for (int k = 0; k < h.MeldCount; k++)
        out << " | meld " << (int)h.Melds[k].MeldKind << ":" << std::hex << (int)h.Melds[k].CentreTile << std::dec
            << (h.Melds[k].Exposed ? "e" : "c");
    return out.str();
}

namespace {

// Runs every test with the current folder in a scratch folder, so that the
// reports land in its ErrorLog.txt; LogLines reads and empties it.
class LogFolder : public ::testing::Environment {
public:
    void SetUp() override {
        // GetCurrentDirectoryW writes into the string's own storage, so it needs its full size
        // first. The unused tail stays filled with nulls, which is harmless because TearDown
        // passes c_str() and the path ends at the first null.
        m_Old.resize(MAX_PATH);
        GetCurrentDirectoryW(MAX_PATH, &m_Old[0]);
        m_Dir = zqtest::ScratchDir(L"tilelogic");
        SetCurrentDirectoryW(m_Dir.c_str());
    }
    void TearDown() override { SetCurrentDirectoryW(m_Old.c_str()); }
    // Static so that LogLines can build the path without holding the environment object. It is
    // empty until SetUp has run, so LogLines belongs inside tests and not in static initialisers.
    static std::wstring m_Dir;
    std::wstring m_Old;
};
std::wstring LogFolder::m_Dir;
::testing::Environment* const g_LogFolder = ::testing::AddGlobalTestEnvironment(new LogFolder);

// Reading is destructive: the lines returned are those written since the previous call. Tests
// therefore call it first and drop the result, which discards what earlier tests logged and makes
// the later counts exact.
std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    // The file name is appended without a separator, so the folder from ScratchDir has to end in
    // one.
    std::wstring path = LogFolder::m_Dir + L"ErrorLog.txt";
    FILE* file = _wfopen(path.c_str(), L"rb");
    // The log does not exist until something has been reported, and the previous read deleted it,
    // so a file that cannot be opened counts as zero reports.
    if (file == nullptr) return lines;
    // fgets stops after 511 characters, so a longer line would arrive as two entries and raise the
    // count by one.
    char buffer[512];
    while (fgets(buffer, sizeof(buffer), file)) lines.push_back(buffer);
    fclose(file);
    // The delete has to follow fclose, because Windows refuses to delete a file that the C runtime
    // still holds open. If the file stayed, the next call would count these lines again.
    DeleteFileW(path.c_str());
    return lines;
}

// The lines all name GameLogic.
void ExpectReports(size_t count, const char* what) {
    std::vector<std::string> lines = LogLines();
    EXPECT_EQ(count, lines.size()) << what;
    for (const std::string& line : lines) EXPECT_NE(std::string::npos, line.find(".\\GameLogic,")) << line;
}

// Turns a count array into a vector that EXPECT_EQ can compare and print. The returned number
// decides how much of the buffer is used, since the bytes behind it are uninitialised.
std::vector<BYTE> Tiles(const CGameLogic& logic, const BYTE counts[MAX_INDEX]) {
    BYTE tiles[MAX_COUNT];
    BYTE n = logic.CountsToTiles(counts, tiles);
    return std::vector<BYTE>(tiles, tiles + n);
}

}  // namespace

// ---- tile helpers ----

TEST(TileHelpers, EdgeValues) {
    LogLines();
    // The high half of a tile is its suit and the low half its value, and the index is suit * 9 +
    // value - 1: 0x29 gives 2 * 9 + 9 - 1 = 26, and 0x3F gives 27 + 14 = 41. PreviousTile wraps
    // within a suit, 0x11 to 0x19. The tiles 0x31 to 0x37 form one ring, so 0x31 goes to 0x37,
    // while 0x38 simply steps down to 0x37.
    struct {
        BYTE Tile;
        bool Valid;
        BYTE Index;
        BYTE Previous;
    } cases[] = {
        {0x01, true, 0, 0x09},  {0x09, true, 8, 0x08},  {0x11, true, 9, 0x19},  {0x19, true, 17, 0x18},
        {0x21, true, 18, 0x29}, {0x29, true, 26, 0x28}, {0x31, true, 27, 0x37}, {0x34, true, 30, 0x33},
        {0x35, true, 31, 0x34}, {0x37, true, 33, 0x36}, {0x38, true, 34, 0x37}, {0x3F, true, 41, 0x3E},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Valid, CGameLogic::IsTileValid(c.Tile)) << std::hex << (int)c.Tile;
        EXPECT_EQ(c.Index, CGameLogic::TileToIndex(c.Tile)) << std::hex << (int)c.Tile;
        EXPECT_EQ(c.Tile, CGameLogic::IndexToTile(c.Index));
        EXPECT_EQ(c.Previous, CGameLogic::PreviousTile(c.Tile)) << std::hex << (int)c.Tile;
    }
    // These sit just outside the valid ranges: value 0 in each suit, values above 9 in the first
    // three suits, and suits past the last one.
    for (BYTE bad : {0x00, 0x0A, 0x0F, 0x10, 0x1A, 0x20, 0x2A, 0x30, 0x40, 0x41, 0x50, 0xFF})
        EXPECT_FALSE(CGameLogic::IsTileValid(bad)) << std::hex << (int)bad;
    for (int i = 0; i < MAX_INDEX; i++) EXPECT_EQ(i, CGameLogic::TileToIndex(CGameLogic::IndexToTile((BYTE)i)));
    // This also covers the loop of bad tiles above: IsTileValid answers false without writing a
    // report, so it can be used as a plain question.
    ExpectReports(0, "valid tiles");
    // Outside arguments are reported; the result is computed anyway.
    CGameLogic::TileToIndex(0x0A);
    CGameLogic::IndexToTile(42);
    ExpectReports(2, "TileToIndex(0x0A), IndexToTile(42)");
}

TEST(TileHelpers, SortAndShuffle) {
    LogLines();
    BYTE tiles[] = {0x37, 0x01, 0x29, 0x11, 0x01, 0x05};
    EXPECT_TRUE(CGameLogic::SortTiles(tiles, 6));
    EXPECT_EQ(std::vector<BYTE>({0x01, 0x01, 0x05, 0x11, 0x29, 0x37}), std::vector<BYTE>(tiles, tiles + 6));
    // Zero tiles and fifteen tiles are both refused by the return value alone. The single report
    // expected at the end of this test belongs to the oversized shuffle.
    EXPECT_FALSE(CGameLogic::SortTiles(tiles, 0));
    BYTE many[15] = {};
    EXPECT_FALSE(CGameLogic::SortTiles(many, 15));

    BYTE source[14], target[14];
    // Doubling i gives the indices 0, 2, up to 26, so the source is distinct and already
    // ascending. The shuffled copy can then be sorted and compared with it directly, which catches
    // a lost or duplicated tile.
    for (int i = 0; i < 14; i++) source[i] = CGameLogic::IndexToTile((BYTE)(i * 2));
    srand(5);
    CGameLogic::ShuffleTiles(source, 14, target);
    std::vector<BYTE> a(source, source + 14), b(target, target + 14);
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
    // Just the first byte of out is 0x77, and big is all zeros. Had the refused call copied even
    // one tile, out[0] would have become 0.
    BYTE big[40] = {}, out[40] = {0x77};
    CGameLogic::ShuffleTiles(big, 37, out);  // over the buffer: refused
    EXPECT_EQ(0x77, out[0]);
    ExpectReports(1, "shuffle of 37");
}

TEST(TileHelpers, WildcardIndexAndWildTiles) {
    LogLines();
    CGameLogic logic;
    // A new CGameLogic starts with index 33, tile 0x37, as its wildcard. Other tests here rely on
    // that default when they do not call SetWildIndex.
    EXPECT_EQ(33, logic.GetWildIndex());
    EXPECT_TRUE(logic.IsWildTile(0x37));
    // Index 34 is a valid tile index, 0x38, but a flower cannot be the wildcard, so the limit is
    // lower than for tiles in general. A refused index leaves the previous wildcard in force.
    for (BYTE bad : {34, 41, 43, 255}) {
        EXPECT_FALSE(logic.SetWildIndex(bad));
        EXPECT_EQ(33, logic.GetWildIndex());
    }
    ExpectReports(4, "wildcard indices 34, 41, 43, 255");
    EXPECT_TRUE(logic.SetWildIndex(9));
    // 0x11 has index 1 * 9 + 1 - 1 = 9. The invalid 0x0A works out to 0 * 9 + 10 - 1 = 9 as well,
    // so comparing indices without a validity test would accept it.
    EXPECT_TRUE(logic.IsWildTile(0x11));
    // 0x0A would alias index 9, 0x2A index 27.
    EXPECT_FALSE(logic.IsWildTile(0x0A));
    EXPECT_TRUE(logic.SetWildIndex(NO_WILD_INDEX));
    EXPECT_FALSE(logic.IsWildTile(0x11));
    ExpectReports(0, "valid wildcards");
}

// Invalid tiles from a message never reach the count array.
TEST(TileHelpers, InvalidTilesRefusedBeforeAnyWrite) {
    LogLines();
    // Guard follows Counts directly, both being byte arrays, so a write slightly past the end
    // lands in it. For example 0x50 would work out to index 5 * 9 - 1 = 44, which is beyond the
    // last index 41.
    struct {
        BYTE Counts[MAX_INDEX];
        BYTE Guard[16];
    } block;
    // The fill has a second use: Counts starts as garbage, so the zeros expected below show that
    // TilesToCounts clears the array itself before counting.
    memset(&block, 0xAB, sizeof(block));
    const BYTE tiles[] = {0x00, 0x01, 0x0A, 0x2A, 0x41, 0x50, 0xFF, 0x37, 0x01};
    // The return value is the number of tiles accepted, here 0x01 twice and 0x37 once, and not the
    // length of the input. A bad tile is skipped and the ones after it are still counted.
    EXPECT_EQ(3, CGameLogic::TilesToCounts(tiles, sizeof(tiles), block.Counts));
    for (int i = 0; i < MAX_INDEX; i++) EXPECT_EQ(i == 0 ? 2 : i == 33 ? 1 : 0, block.Counts[i]) << i;
    for (BYTE g : block.Guard) EXPECT_EQ(0xAB, g);
    ExpectReports(6, "six invalid tiles");

    BYTE before[MAX_INDEX];
    memcpy(before, block.Counts, MAX_INDEX);
    for (BYTE bad : {0x00, 0x0A, 0x41, 0x50, 0xFF}) EXPECT_FALSE(CGameLogic::TakeTile(block.Counts, bad));
    EXPECT_FALSE(CGameLogic::TakeTile(block.Counts, 0x02));  // not held
    const BYTE some[] = {0x01, 0x37, 0x2A};
    // TakeTiles is all or nothing. 0x01 and 0x37 are held and could be taken, but the third tile
    // is invalid, and the memcmp below shows that the first two are still in the counts.
    EXPECT_FALSE(CGameLogic::TakeTiles(block.Counts, some, 3));
    EXPECT_EQ(0, memcmp(before, block.Counts, MAX_INDEX));
    for (BYTE g : block.Guard) EXPECT_EQ(0xAB, g);
    ExpectReports(7, "refused takes");

    // A declared meld with a broken centre, a tile to win on that is none.
    CGameLogic logic;
    tagMeld meld = {ACT_PUNG, 0x00, 1, 0, {0, 0, 0, 0}};
    tagKongChoice choice;
    EXPECT_EQ(0, logic.FindKongs(block.Counts, &meld, 1, choice));
    EXPECT_EQ(0, choice.Count);
    CFanMask fans;
    // The mask is given a fan beforehand so that the first refusal has something to clear. A
    // caller that reuses a mask must not find the fans of an earlier hand after a refused call.
    fans.Add(FAN_QIDUI);
    Hand h({0x01, 0x01});
    for (BYTE bad : {0x00, 0x0A, 0x50}) {
        EXPECT_EQ(0, logic.TestWin(h.Counts, h.Melds, 4, bad, fans));
        EXPECT_TRUE(fans.IsEmpty());
    }
    EXPECT_EQ(0, logic.TestWin(h.Counts, h.Melds, 5, 0x01, fans));  // five declared melds
    EXPECT_EQ(0, logic.TestListen(h.Counts, h.Melds, 9));
    ExpectReports(5, "bad tiles and meld counts to the tests");
}

TEST(TileHelpers, CountsToTilesPutsWildcardsFirst) {
    LogLines();
    CGameLogic logic;
    // Index 5 is tile 0x06. Its copies are listed before the rest, and the other tiles follow in
    // index order.
    ASSERT_TRUE(logic.SetWildIndex(5));
    Hand h({0x01, 0x06, 0x06, 0x37, 0x11});
    EXPECT_EQ(std::vector<BYTE>({0x06, 0x06, 0x01, 0x11, 0x37}), Tiles(logic, h.Counts));
    ASSERT_TRUE(logic.SetWildIndex(NO_WILD_INDEX));
    EXPECT_EQ(std::vector<BYTE>({0x01, 0x06, 0x06, 0x11, 0x37}), Tiles(logic, h.Counts));
    // A fifteenth tile is reported and not written.
    BYTE counts[MAX_INDEX] = {};
    // Four indices with four tiles each make sixteen, two more than fit. One report is expected
    // and not two, so the overflow is reported once for the whole call.
    counts[3] = 4, counts[4] = 4, counts[5] = 4, counts[6] = 4;
    BYTE out[MAX_COUNT + 2];
    memset(out, 0xCD, sizeof(out));
    EXPECT_EQ(14, logic.CountsToTiles(counts, out));
    EXPECT_EQ(0xCD, out[14]);
    ExpectReports(1, "fifteenth tile");
}

TEST(TileHelpers, RemoveTakeAndMeldTiles) {
    LogLines();
    BYTE tiles[] = {0x01, 0x02, 0x02, 0x11, 0x37};
    const BYTE remove[] = {0x02, 0x37};
    // Each entry of the remove list takes out one copy, so one of the two 0x02 tiles stays. The
    // remaining tiles close up and keep their order.
    EXPECT_TRUE(CGameLogic::RemoveTiles(tiles, 5, remove, 2));
    EXPECT_EQ(std::vector<BYTE>({0x01, 0x02, 0x11}), std::vector<BYTE>(tiles, tiles + 3));
    BYTE kept[] = {0x01, 0x02, 0x11};
    const BYTE missing[] = {0x02, 0x05};
    // 0x02 is present and 0x05 is not. The array must come back unchanged, so a failed removal
    // cannot leave the caller with a partly emptied hand.
    EXPECT_FALSE(CGameLogic::RemoveTiles(kept, 3, missing, 2));
    EXPECT_EQ(std::vector<BYTE>({0x01, 0x02, 0x11}), std::vector<BYTE>(kept, kept + 3));
    // More tiles to remove than are held. The count alone has to decide this, since the list
    // passed has just two entries.
    EXPECT_FALSE(CGameLogic::RemoveTiles(kept, 3, missing, 4));
    ExpectReports(2, "remove failures");

    // The kind says where the centre tile sits in a chow: for 0x13 the low form runs 0x13 to 0x15,
    // the middle form 0x12 to 0x14 and the high form 0x11 to 0x13.
    struct {
        BYTE Kind, Centre, Count;
        BYTE Tiles[4];
    } melds[] = {
        {ACT_CHOW_LOW, 0x13, 3, {0x13, 0x14, 0x15, 0}},  {ACT_CHOW_MID, 0x13, 3, {0x12, 0x13, 0x14, 0}},
        {ACT_CHOW_HIGH, 0x13, 3, {0x11, 0x12, 0x13, 0}}, {ACT_PUNG, 0x35, 3, {0x35, 0x35, 0x35, 0}},
        {ACT_KONG, 0x09, 4, {0x09, 0x09, 0x09, 0x09}},   {ACT_LISTEN, 0x09, 0, {0, 0, 0, 0}},
    };
    for (const auto& m : melds) {
        BYTE out[4] = {};
        EXPECT_EQ(m.Count, CGameLogic::MeldTiles(m.Kind, m.Centre, out)) << (int)m.Kind;
        // The expected count also limits the comparison. For the unknown kind it is 0, so nothing
        // is compared there and the return value and the report carry the check.
        EXPECT_EQ(0, memcmp(m.Tiles, out, m.Count)) << (int)m.Kind;
    }
    ExpectReports(1, "unknown meld kind");
}

TEST(TileHelpers, FindKongs) {
    CGameLogic logic;  // wildcard 0x37
    // Two kongs are open: four concealed 0x05, and the single 0x21 that extends the declared pung
    // of 0x21. The four wildcards give none, the pung of 0x11 has no fourth tile in hand, and a
    // chow cannot be extended.
    Hand h({0x37, 0x37, 0x37, 0x37, 0x05, 0x05, 0x05, 0x05, 0x21});
    h.Meld(ACT_PUNG, 0x21).Meld(ACT_PUNG, 0x11).Meld(ACT_CHOW_LOW, 0x01);
    tagKongChoice choice;
    EXPECT_EQ(ACT_KONG, logic.FindKongs(h.Counts, h.Melds, h.MeldCount, choice));
    ASSERT_EQ(2, choice.Count);
    EXPECT_EQ(0x05, choice.Tiles[0]);
    EXPECT_EQ(0x21, choice.Tiles[1]);
    Hand none({0x37, 0x37, 0x37, 0x37, 0x01});
    // choice still holds two tiles from the call above, so the zero count shows that FindKongs
    // resets it when it finds nothing.
    EXPECT_EQ(0, logic.FindKongs(none.Counts, none.Melds, 0, choice));
    EXPECT_EQ(0, choice.Count);
}

// ---- splits ----

namespace {

struct ExpectedMeld {
    BYTE Kind, Centre, Tiles[3];
};

// True when some split has this pair and, after the declared melds, these
// found melds in this order.
bool HasSplit(const CHandSplitArray& splits, BYTE meldCount, BYTE pair, BYTE pairWild,
              std::initializer_list<ExpectedMeld> found) {
    for (int s = 0; s < splits.GetCount(); s++) {
        const tagHandSplit& sp = splits[s];
        if (sp.PairTile != pair || sp.PairIsWild != pairWild) continue;
        bool bSame = true;
        // A split stores the declared melds first and the found ones behind them, so the
        // comparison starts at meldCount. That offset plus the number of expected melds must stay
        // within the melds of one split.
        int k = meldCount;
        for (const ExpectedMeld& m : found) {
            if (sp.MeldKind[k] != m.Kind || sp.CentreTile[k] != m.Centre || memcmp(sp.Tiles[k], m.Tiles, 3) != 0)
                bSame = false;
            k++;
        }
        if (bSame) return true;
    }
    return false;
}

// The splits of a hand with its declared melds, in a list emptied first.
bool Split(const CGameLogic& logic, const Hand& h, CHandSplitArray& splits) {
    // Keeps a split of an earlier hand from answering for this one, since the tests reuse one list
    // for several hands.
    splits.RemoveAll();
    return logic.SplitHand(h.Counts, h.Melds, h.MeldCount, splits);
}

}  // namespace

TEST(SplitHand, WithoutWildcard) {
    LogLines();
    CGameLogic logic;
    ASSERT_TRUE(logic.SetWildIndex(NO_WILD_INDEX));
    Hand h({0x01, 0x01, 0x02, 0x03, 0x04, 0x11, 0x11, 0x11, 0x21, 0x22, 0x23, 0x35, 0x35, 0x35});
    CHandSplitArray splits;
    ASSERT_TRUE(Split(logic, h, splits));
    // The other reading of the low tiles, 0x01 0x02 0x03, would leave a single 0x01 and a single
    // 0x04, which form no pair. One split is therefore the exact answer.
    EXPECT_EQ(1, splits.GetCount());
    EXPECT_TRUE(HasSplit(splits, 0, 0x01, 0,
                         {{ACT_CHOW_LOW, 0x02, {0x02, 0x03, 0x04}},
                          {ACT_PUNG, 0x11, {0x11, 0x11, 0x11}},
                          {ACT_CHOW_LOW, 0x21, {0x21, 0x22, 0x23}},
                          {ACT_PUNG, 0x35, {0x35, 0x35, 0x35}}}));
    // 111 222 333 splits as three pungs and as three chows.
    Hand twice({0x01, 0x01, 0x01, 0x02, 0x02, 0x02, 0x03, 0x03, 0x03, 0x09, 0x09});
    twice.Meld(ACT_PUNG, 0x31);
    ASSERT_TRUE(Split(logic, twice, splits));
    // The declared pung is copied into slot 0 with its tiles, so code that reads a split sees the
    // whole hand and need not look at the declared melds again.
    EXPECT_EQ(ACT_PUNG, splits[0].MeldKind[0]);
    EXPECT_EQ(0x31, splits[0].CentreTile[0]);
    EXPECT_EQ(0, memcmp(splits[0].Tiles[0], "\x31\x31\x31", 3));
    EXPECT_TRUE(HasSplit(splits, 1, 0x09, 0,
                         {{ACT_PUNG, 0x01, {0x01, 0x01, 0x01}},
                          {ACT_PUNG, 0x02, {0x02, 0x02, 0x02}},
                          {ACT_PUNG, 0x03, {0x03, 0x03, 0x03}}}));
    EXPECT_TRUE(HasSplit(splits, 1, 0x09, 0,
                         {{ACT_CHOW_LOW, 0x01, {0x01, 0x02, 0x03}},
                          {ACT_CHOW_LOW, 0x01, {0x01, 0x02, 0x03}},
                          {ACT_CHOW_LOW, 0x01, {0x01, 0x02, 0x03}}}));
    // Thirteen tiles do not split; two equal tiles with four melds do.
    Hand thirteen({0x01, 0x01, 0x02, 0x03, 0x04, 0x11, 0x11, 0x11, 0x21, 0x22, 0x23, 0x35, 0x35});
    EXPECT_FALSE(Split(logic, thirteen, splits));
    ExpectReports(1, "thirteen tiles");
    // The concealed tiles must number 14 less 3 per declared meld, here 14 - 12 = 2. A kong counts
    // as three in this sum although it holds four tiles.
    Hand pair({0x29, 0x29});
    pair.Meld(ACT_PUNG, 0x01).Meld(ACT_PUNG, 0x02).Meld(ACT_KONG, 0x03, 0).Meld(ACT_CHOW_HIGH, 0x15);
    ASSERT_TRUE(Split(logic, pair, splits));
    ASSERT_EQ(1, splits.GetCount());
    EXPECT_EQ(0x29, splits[0].PairTile);
    EXPECT_EQ(0, splits[0].PairIsWild);
    EXPECT_EQ(0, memcmp(splits[0].Tiles[3], "\x13\x14\x15", 3));
    // Four bytes are compared here because the third declared meld is a kong, which is the case
    // that uses the fourth tile of a slot.
    EXPECT_EQ(0, memcmp(splits[0].Tiles[2], "\x03\x03\x03\x03", 4));
}

TEST(SplitHand, WithWildcards) {
    CGameLogic logic;  // wildcard 0x37
    CHandSplitArray splits;
    // One wildcard: 0x01 0x02 and the wildcard make 0x01 0x02 0x03.
    Hand one({0x01, 0x02, 0x37, 0x15, 0x15});
    one.Meld(ACT_PUNG, 0x31).Meld(ACT_PUNG, 0x32).Meld(ACT_PUNG, 0x33);
    ASSERT_TRUE(Split(logic, one, splits));
    // 0x01 0x02 can be completed by 0x03 alone, as nothing lies below 0x01. Using the wildcard in
    // the pair would leave three tiles that form no meld. The split records the tile the wildcard
    // stands for, not 0x37.
    EXPECT_EQ(1, splits.GetCount());
    EXPECT_TRUE(HasSplit(splits, 3, 0x15, 0, {{ACT_CHOW_LOW, 0x01, {0x01, 0x02, 0x03}}}));
    // Two: one fills the chow's gap, one completes the pair.
    Hand two({0x01, 0x03, 0x37, 0x37, 0x15});
    two.Meld(ACT_PUNG, 0x31).Meld(ACT_PUNG, 0x32).Meld(ACT_PUNG, 0x33);
    ASSERT_TRUE(Split(logic, two, splits));
    // The number of splits is left open, but each one has to read this way. PairIsWild is 1
    // although just one of the two pair tiles is a wildcard.
    for (int s = 0; s < splits.GetCount(); s++) {
        EXPECT_EQ(0x15, splits[s].PairTile);
        EXPECT_EQ(1, splits[s].PairIsWild);
        EXPECT_EQ(0, memcmp(splits[s].Tiles[3], "\x01\x02\x03", 3));
    }
    // Two that fit nowhere.
    Hand apart({0x01, 0x05, 0x37, 0x37, 0x15});
    apart.Meld(ACT_PUNG, 0x31).Meld(ACT_PUNG, 0x32).Meld(ACT_PUNG, 0x33);
    EXPECT_FALSE(Split(logic, apart, splits));
    // Four equal tiles and two wildcards: a second pung of the same tile.
    Hand four({0x03, 0x03, 0x03, 0x03, 0x37, 0x37, 0x11, 0x11});
    four.Meld(ACT_PUNG, 0x31).Meld(ACT_PUNG, 0x32);
    ASSERT_TRUE(Split(logic, four, splits));
    EXPECT_TRUE(HasSplit(splits, 2, 0x11, 0,
                         {{ACT_PUNG, 0x03, {0x03, 0x03, 0x03}}, {ACT_PUNG, 0x03, {0x03, 0x03, 0x03}}}));
    // Four wildcards: every split's melds read as real melds, or all wild.
    Hand many({0x37, 0x37, 0x37, 0x37, 0x01, 0x09, 0x19, 0x19});
    many.Meld(ACT_PUNG, 0x31).Meld(ACT_PUNG, 0x32);
    ASSERT_TRUE(Split(logic, many, splits));
    EXPECT_TRUE(HasSplit(splits, 2, 0x19, 0,
                         {{ACT_PUNG, 0x01, {0x01, 0x01, 0x01}}, {ACT_PUNG, 0x09, {0x09, 0x09, 0x09}}}));
    EXPECT_TRUE(HasSplit(splits, 2, 0x19, 0,
                         {{ACT_CHOW_LOW, 0x01, {0x01, 0x02, 0x03}}, {ACT_CHOW_LOW, 0x07, {0x07, 0x08, 0x09}}}));
    for (int s = 0; s < splits.GetCount(); s++)
        for (int k = 2; k < 4; k++) {
            const BYTE* t = splits[s].Tiles[k];
            bool bAllWild = t[0] == 0x37 && t[1] == 0x37 && t[2] == 0x37;
            // Found chows are recorded in the low form, with the centre as the lowest tile,
            // wherever the wildcard sits: 0x09 with two wildcards becomes centre 0x07. Any other
            // kind in a found slot has to read as three equal tiles, so a middle or high form
            // would fail here.
            if (splits[s].MeldKind[k] == ACT_CHOW_LOW)
                EXPECT_TRUE(bAllWild || (t[1] == t[0] + 1 && t[2] == t[0] + 2)) << s;
            else
                EXPECT_TRUE(bAllWild || (t[1] == t[0] && t[2] == t[0])) << s;
        }
    // Two wildcards alone as the pair: the first index takes them.
    Hand wildPair({0x37, 0x37});
    wildPair.Meld(ACT_PUNG, 0x31).Meld(ACT_PUNG, 0x32).Meld(ACT_PUNG, 0x33).Meld(ACT_PUNG, 0x34);
    ASSERT_TRUE(Split(logic, wildPair, splits));
    EXPECT_EQ(0x01, splits[0].PairTile);
    EXPECT_EQ(1, splits[0].PairIsWild);
}

TEST(SplitHand, WildcardStandsForItself) {
    CGameLogic logic;
    ASSERT_TRUE(logic.SetWildIndex(4));  // 0x05
    CHandSplitArray splits;
    Hand h({0x04, 0x05, 0x06, 0x11, 0x11});
    h.Meld(ACT_PUNG, 0x31).Meld(ACT_PUNG, 0x32).Meld(ACT_PUNG, 0x33);
    ASSERT_TRUE(Split(logic, h, splits));
    EXPECT_TRUE(HasSplit(splits, 3, 0x11, 0, {{ACT_CHOW_LOW, 0x04, {0x04, 0x05, 0x06}}}));
    // A pung of the wildcard tile itself.
    Hand pung({0x05, 0x05, 0x05, 0x29, 0x29});
    pung.Meld(ACT_PUNG, 0x31).Meld(ACT_PUNG, 0x32).Meld(ACT_PUNG, 0x33);
    ASSERT_TRUE(Split(logic, pung, splits));
    EXPECT_TRUE(HasSplit(splits, 3, 0x29, 0, {{ACT_PUNG, 0x05, {0x05, 0x05, 0x05}}}));
    // The wildcard pair as itself.
    Hand pair({0x05, 0x05, 0x12, 0x13, 0x14});
    pair.Meld(ACT_PUNG, 0x31).Meld(ACT_PUNG, 0x32).Meld(ACT_PUNG, 0x33);
    ASSERT_TRUE(Split(logic, pair, splits));
    // PairIsWild stays 1 even when the wildcards are read as their own tile 0x05. The flag tells
    // that wildcards are in the pair, not that they stand for something else.
    EXPECT_TRUE(HasSplit(splits, 3, 0x05, 1, {{ACT_CHOW_LOW, 0x12, {0x12, 0x13, 0x14}}}));
}

// ---- special hands and verdicts ----

TEST(TestWin, SpecialHands) {
    // Thirteen tiles are held and Tile is the one won on. In the second row 0x37 is the wildcard:
    // five pairs are complete, it pairs with the single 0x14, and the winning 0x24 pairs with the
    // held one, which makes seven.
    struct {
        BYTE Wild;
        std::initializer_list<BYTE> Hand;  // thirteen tiles
        BYTE Tile;
        DWORD Fan;
        bool Wins;
    } cases[] = {
        {NO_WILD_INDEX, {0x01, 0x01, 0x05, 0x05, 0x09, 0x09, 0x12, 0x12, 0x31, 0x31, 0x37, 0x37, 0x24}, 0x24, FAN_QIDUI, true},
        {33, {0x01, 0x01, 0x05, 0x05, 0x09, 0x09, 0x12, 0x12, 0x31, 0x31, 0x37, 0x14, 0x24}, 0x24, FAN_QIDUI, true},
        {NO_WILD_INDEX, {0x01, 0x01, 0x05, 0x05, 0x09, 0x09, 0x12, 0x12, 0x31, 0x31, 0x36, 0x37, 0x24}, 0x24, FAN_QIDUI, false},
        {NO_WILD_INDEX, {0x12, 0x12, 0x13, 0x13, 0x14, 0x14, 0x15, 0x15, 0x16, 0x16, 0x17, 0x17, 0x18}, 0x18, FAN_LIANQIDUI, true},
        {NO_WILD_INDEX, {0x12, 0x12, 0x13, 0x13, 0x14, 0x14, 0x15, 0x15, 0x16, 0x16, 0x17, 0x17, 0x19}, 0x19, FAN_LIANQIDUI, false},
        {NO_WILD_INDEX, {0x01, 0x09, 0x11, 0x19, 0x21, 0x29, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37}, 0x37, FAN_SHISANYAO, true},
        {5, {0x01, 0x09, 0x11, 0x19, 0x21, 0x29, 0x31, 0x32, 0x33, 0x34, 0x35, 0x06, 0x37}, 0x37, FAN_SHISANYAO, true},
        {NO_WILD_INDEX, {0x01, 0x09, 0x11, 0x19, 0x21, 0x29, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x02}, 0x37, FAN_SHISANYAO, false},
        {NO_WILD_INDEX, {0x01, 0x04, 0x07, 0x12, 0x15, 0x18, 0x23, 0x26, 0x31, 0x32, 0x33, 0x34, 0x35}, 0x36, FAN_QIXINGBUKAO, false},
        {NO_WILD_INDEX, {0x01, 0x04, 0x07, 0x12, 0x15, 0x18, 0x23, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36}, 0x37, FAN_QIXINGBUKAO, true},
        {NO_WILD_INDEX, {0x01, 0x04, 0x07, 0x12, 0x15, 0x18, 0x23, 0x26, 0x29, 0x31, 0x32, 0x33, 0x35}, 0x37, FAN_QUANBUKAO, true},
        {NO_WILD_INDEX, {0x01, 0x04, 0x07, 0x12, 0x15, 0x18, 0x23, 0x26, 0x29, 0x31, 0x32, 0x33, 0x35}, 0x35, FAN_QUANBUKAO, false},
        {NO_WILD_INDEX, {0x01, 0x04, 0x07, 0x12, 0x15, 0x18, 0x23, 0x26, 0x29, 0x31, 0x31, 0x31, 0x35}, 0x35, FAN_ZUHELONG, true},
        {NO_WILD_INDEX, {0x01, 0x04, 0x07, 0x12, 0x15, 0x18, 0x23, 0x26, 0x29, 0x31, 0x31, 0x32, 0x35}, 0x35, FAN_ZUHELONG, false},
        // The knitted straight: each pattern in another suit, never one pattern
        // twice; it may wait on one of its own tiles.
        {NO_WILD_INDEX, {0x03, 0x06, 0x09, 0x13, 0x16, 0x19, 0x23, 0x26, 0x29, 0x31, 0x31, 0x31, 0x35}, 0x35, FAN_ZUHELONG, false},
        {NO_WILD_INDEX, {0x01, 0x04, 0x07, 0x11, 0x14, 0x17, 0x21, 0x24, 0x27, 0x31, 0x31, 0x31, 0x35}, 0x35, FAN_ZUHELONG, false},
        {NO_WILD_INDEX, {0x01, 0x04, 0x07, 0x11, 0x14, 0x17, 0x22, 0x23, 0x25, 0x26, 0x28, 0x29, 0x35}, 0x35, FAN_ZUHELONG, false},
        {NO_WILD_INDEX, {0x01, 0x04, 0x12, 0x15, 0x18, 0x23, 0x26, 0x29, 0x05, 0x06, 0x07, 0x33, 0x33}, 0x07, FAN_ZUHELONG, true},
        {NO_WILD_INDEX, {0x01, 0x04, 0x07, 0x12, 0x15, 0x18, 0x23, 0x26, 0x29, 0x05, 0x06, 0x33, 0x33}, 0x04, FAN_ZUHELONG, true},
        // The wildcard completes the rest, never a pattern; held as itself it
        // may be one.
        {33, {0x01, 0x04, 0x07, 0x12, 0x15, 0x18, 0x23, 0x26, 0x29, 0x05, 0x06, 0x37, 0x31}, 0x31, FAN_ZUHELONG, true},
        {33, {0x01, 0x04, 0x07, 0x12, 0x15, 0x18, 0x23, 0x26, 0x37, 0x31, 0x31, 0x31, 0x35}, 0x35, FAN_ZUHELONG, false},
        {3, {0x01, 0x04, 0x07, 0x12, 0x15, 0x18, 0x23, 0x26, 0x29, 0x31, 0x31, 0x31, 0x35}, 0x35, FAN_ZUHELONG, true},
        {NO_WILD_INDEX, {0x01, 0x02, 0x03, 0x07, 0x08, 0x09, 0x11, 0x12, 0x13, 0x17, 0x18, 0x19, 0x25}, 0x25, FAN_SANSESHUANGLONGHUI, true},
        {NO_WILD_INDEX, {0x01, 0x02, 0x03, 0x07, 0x08, 0x09, 0x11, 0x12, 0x13, 0x17, 0x18, 0x19, 0x25}, 0x15, FAN_SANSESHUANGLONGHUI, false},
    };
    CGameLogic logic;
    for (const auto& c : cases) {
        ASSERT_TRUE(logic.SetWildIndex(c.Wild));
        Hand h(c.Hand);
        CFanMask fans;
        BYTE cbResult = logic.TestWin(h.Counts, h.Melds, 0, c.Tile, fans);
        // Wins speaks of this one fan. A hand that lacks it may still win in another way, so the
        // verdict itself is checked just for the rows where the fan is expected.
        EXPECT_EQ(c.Wins, fans.Has(c.Fan)) << Describe(h, c.Wild) << " tile " << std::hex << (int)c.Tile;
        if (c.Wins) EXPECT_EQ(ACT_WIN, cbResult) << Describe(h, c.Wild);
    }
    LogLines();
}

TEST(TestWin, Verdicts) {
    // With four wildcards, 0x01 0x05 0x09 and two declared melds, two melds and a pair are needed.
    // Winning on 0x06 works: 0x05 0x06 take one wildcard, 0x09 takes two and 0x01 one for the
    // pair. On 0x13 four unrelated tiles would have to share three groups, which no number of
    // wildcards solves. A wildcard does not pair with the flower 0x38 either.
    struct {
        BYTE Wild;
        std::initializer_list<BYTE> Hand;
        BYTE MeldCount;
        BYTE Tile;
        BYTE Result;
    } cases[] = {
        {NO_WILD_INDEX, {0x01, 0x02, 0x03, 0x11, 0x11, 0x11, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x09}, 0, 0x09, ACT_WIN},
        {NO_WILD_INDEX, {0x01, 0x02, 0x03, 0x11, 0x11, 0x11, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x09}, 0, 0x08, 0},
        {33, {0x01, 0x02, 0x03, 0x11, 0x11, 0x11, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x37}, 0, 0x08, ACT_WIN},
        {33, {0x01, 0x03, 0x05, 0x11, 0x11, 0x11, 0x21, 0x22, 0x23, 0x24, 0x25, 0x37, 0x37}, 0, 0x05, ACT_WIN},
        {33, {0x01, 0x03, 0x05, 0x11, 0x11, 0x11, 0x21, 0x22, 0x23, 0x24, 0x25, 0x37, 0x37}, 0, 0x08, 0},
        {33, {0x01, 0x04, 0x07, 0x11, 0x14, 0x17, 0x29, 0x22, 0x31, 0x32, 0x33, 0x37, 0x37}, 0, 0x08, 0},
        {33, {0x37, 0x37, 0x37, 0x37, 0x01, 0x05, 0x09, 0x13, 0x17, 0x24, 0x29, 0x31, 0x35}, 0, 0x36, 0},
        {33, {0x37, 0x37, 0x37, 0x37, 0x01, 0x05, 0x09, 0x13, 0x17, 0x24, 0x29, 0x31, 0x31}, 0, 0x36, 0},
        {33, {0x37, 0x37, 0x37, 0x37, 0x01, 0x05, 0x09}, 2, 0x13, 0},
        {33, {0x37, 0x37, 0x37, 0x37, 0x01, 0x05, 0x09}, 2, 0x06, ACT_WIN},
        {33, {0x37, 0x37, 0x37, 0x37, 0x01, 0x05, 0x09}, 2, 0x09, ACT_WIN},
        {NO_WILD_INDEX, {0x05}, 4, 0x05, ACT_WIN},
        {NO_WILD_INDEX, {0x05}, 4, 0x38, 0},
        {33, {0x37}, 4, 0x38, 0},
        {33, {0x37}, 4, 0x29, ACT_WIN},
    };
    CGameLogic logic;
    for (const auto& c : cases) {
        ASSERT_TRUE(logic.SetWildIndex(c.Wild));
        Hand h(c.Hand);
        // The verdicts check declared melds, so real ones must be filled in. The centres run from
        // 0x31 to at most 0x34 and do not touch the suits used by the concealed tiles.
        for (int k = 0; k < c.MeldCount; k++) h.Meld(ACT_PUNG, (BYTE)(0x31 + k));
        CFanMask fans;
        EXPECT_EQ(c.Result, logic.TestWin(h.Counts, h.Melds, c.MeldCount, c.Tile, fans))
            << Describe(h, c.Wild) << " tile " << std::hex << (int)c.Tile;
        // The mask is empty exactly when there is no win, so a caller may test either. CanWin must
        // give the same verdict without a mask.
        EXPECT_EQ(c.Result == 0, fans.IsEmpty());
        EXPECT_EQ(c.Result, logic.CanWin(h.Counts, h.Melds, c.MeldCount, c.Tile));
    }
    CFanMask fans;
    Hand h({0x05});
    EXPECT_EQ(0, logic.TestWin(h.Counts, h.Melds, 4, 0, fans));
    EXPECT_TRUE(fans.IsEmpty());
    LogLines();
}

TEST(TestListen, Verdicts) {
    // With four declared melds, two tiles are one more than a waiting hand holds, so a discard is
    // tried. From 0x05 0x06 either may go and the other waits for its pair. From 0x05 0x38,
    // dropping the flower would leave a waiting 0x05, yet the answer is 0 because that discard is
    // not considered, and a lone flower waits on nothing.
    struct {
        BYTE Wild;
        std::initializer_list<BYTE> Hand;
        BYTE MeldCount;
        BYTE Result;
    } cases[] = {
        // Thirteen tiles: waits on 0x09 or not at all.
        {NO_WILD_INDEX, {0x01, 0x02, 0x03, 0x11, 0x11, 0x11, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x09}, 0, ACT_LISTEN},
        {NO_WILD_INDEX, {0x01, 0x04, 0x07, 0x11, 0x14, 0x17, 0x29, 0x22, 0x31, 0x32, 0x33, 0x35, 0x36}, 0, 0},
        {33, {0x01, 0x04, 0x07, 0x11, 0x14, 0x17, 0x29, 0x22, 0x31, 0x32, 0x33, 0x35, 0x37}, 0, 0},
        // Fourteen tiles: some discard keeps a waiting hand.
        {NO_WILD_INDEX, {0x01, 0x02, 0x03, 0x11, 0x11, 0x11, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x09, 0x31}, 0, ACT_LISTEN},
        {NO_WILD_INDEX, {0x01, 0x04, 0x07, 0x11, 0x14, 0x17, 0x29, 0x22, 0x31, 0x32, 0x33, 0x35, 0x36, 0x25}, 0, 0},
        {33, {0x37, 0x37, 0x37, 0x37, 0x01, 0x05, 0x09, 0x13, 0x17, 0x24, 0x29, 0x31, 0x35, 0x21}, 0, 0},
        {33, {0x37, 0x37, 0x37, 0x37, 0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x21, 0x22, 0x31, 0x32}, 0, ACT_LISTEN},
        // A flower held is never the discard tried.
        {NO_WILD_INDEX, {0x05, 0x38}, 4, 0},
        {NO_WILD_INDEX, {0x05, 0x06}, 4, ACT_LISTEN},
    };
    CGameLogic logic;
    for (const auto& c : cases) {
        ASSERT_TRUE(logic.SetWildIndex(c.Wild));
        Hand h(c.Hand);
        for (int k = 0; k < c.MeldCount; k++) h.Meld(ACT_PUNG, (BYTE)(0x31 + k));
        EXPECT_EQ(c.Result, logic.TestListen(h.Counts, h.Melds, c.MeldCount)) << Describe(h, c.Wild);
    }
    LogLines();
}

// Declared melds come from the server: one that a deal cannot give is
// reported and answers no win and no wait, whatever the concealed tiles.
// The concealed tiles win on 0x35 with any one valid declared meld.
TEST(DeclaredMelds, RefusedAtEveryVerdict) {
    // The valid chows touch the ends of their suits, such as 0x07 to 0x09 and 0x27 to 0x29. The
    // refused ones go one step over: low 0x08 would need 0x0A, high 0x12 would need 0x10 and
    // middle 0x21 would need 0x20.
    struct {
        BYTE Kind, Centre;
        // Tiles as sent; none: those of MeldTiles.
        std::initializer_list<BYTE> Tiles;
        bool Valid;
    } cases[] = {
        {ACT_CHOW_LOW, 0x07, {}, true},
        {ACT_CHOW_MID, 0x28, {}, true},
        {ACT_CHOW_HIGH, 0x13, {}, true},
        {ACT_PUNG, 0x37, {}, true},
        {ACT_KONG, 0x09, {}, true},
        // A chow whose lowest tile has a value of 10 or more.
        {ACT_CHOW_LOW, 0x0A, {}, false},
        {ACT_CHOW_LOW, 0x0F, {}, false},
        {ACT_CHOW_MID, 0x0B, {}, false},
        // Chows leaving their suit, of honours or flowers.
        {ACT_CHOW_LOW, 0x08, {}, false},
        {ACT_CHOW_HIGH, 0x12, {}, false},
        {ACT_CHOW_MID, 0x21, {}, false},
        {ACT_CHOW_LOW, 0x31, {}, false},
        // Invalid centres, flowers, unknown kinds, tiles not the meld's own.
        {ACT_PUNG, 0x00, {}, false},
        {ACT_PUNG, 0x40, {}, false},
        {ACT_KONG, 0x38, {}, false},
        {ACT_LISTEN, 0x05, {0x05, 0x05, 0x05}, false},
        {0x03, 0x05, {0x05, 0x06, 0x07}, false},
        {0x00, 0x05, {0x05, 0x05, 0x05}, false},
        {ACT_CHOW_LOW, 0x03, {0x0A, 0x04, 0x05}, false},
        {ACT_PUNG, 0x11, {0x11, 0x11, 0x12}, false},
    };
    CGameLogic logic;
    ASSERT_TRUE(logic.SetWildIndex(NO_WILD_INDEX));
    Hand h({0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x31, 0x31, 0x31, 0x35});
    LogLines();
    for (const auto& c : cases) {
        tagMeld m = {};
        m.MeldKind = c.Kind, m.CentreTile = c.Centre, m.Exposed = 1;
        // Rows without tiles get those MeldTiles derives, so the kind or the centre is what is
        // wrong. Unknown kinds bring their own tiles, because MeldTiles produces none for a kind
        // such as ACT_LISTEN.
        if (c.Tiles.size() == 0) CGameLogic::MeldTiles(c.Kind, c.Centre, m.Tiles);
        else std::copy(c.Tiles.begin(), c.Tiles.end(), m.Tiles);
        // MeldTiles may itself have reported a broken row. Those lines are dropped here so that
        // the count below covers the five checks alone.
        LogLines();
        const BYTE cbWin = c.Valid ? ACT_WIN : 0;
        CFanMask fans;
        EXPECT_EQ(c.Valid, CGameLogic::IsMeldValid(m)) << std::hex << (int)c.Kind << ":" << (int)c.Centre;
        EXPECT_EQ(cbWin, logic.CanWin(h.Counts, &m, 1, 0x35)) << std::hex << (int)c.Kind << ":" << (int)c.Centre;
        EXPECT_EQ(cbWin, logic.TestWin(h.Counts, &m, 1, 0x35, fans)) << std::hex << (int)c.Kind << ":" << (int)c.Centre;
        EXPECT_EQ(c.Valid, !fans.IsEmpty());
        EXPECT_EQ(c.Valid ? ACT_LISTEN : 0, logic.TestListen(h.Counts, &m, 1));
        EXPECT_EQ(c.Valid, logic.WaitMask(h.Counts, &m, 1) != 0);
        // IsMeldValid, CanWin, TestWin, TestListen and WaitMask report once each. The last two
        // consider many tiles, so the melds have to be checked once up front and not again for
        // each tile tried.
        ExpectReports(c.Valid ? 0 : 5, "one report per refusal");
    }
    // The second of two melds bad, and a fifth meld.
    tagMeld melds[5] = {};
    // Five pungs that are valid by themselves, 0x01 to 0x05, so that the refusal of five can come
    // from the number alone.
    for (int k = 0; k < 5; k++) {
        melds[k].MeldKind = ACT_PUNG, melds[k].CentreTile = (BYTE)(0x01 + k);
        CGameLogic::MeldTiles(ACT_PUNG, melds[k].CentreTile, melds[k].Tiles);
    }
    EXPECT_TRUE(CGameLogic::AreMeldsValid(melds, 4));
    EXPECT_FALSE(CGameLogic::AreMeldsValid(melds, 5));
    // Breaks one tile of the second meld while its kind and centre stay valid. A list of two is
    // then refused, but a list of one still passes, since entries past the given count are not
    // examined.
    melds[1].Tiles[2] = 0x1F;
    EXPECT_FALSE(CGameLogic::AreMeldsValid(melds, 2));
    EXPECT_TRUE(CGameLogic::AreMeldsValid(melds, 1));
    ExpectReports(2, "meld list refusals");
}
