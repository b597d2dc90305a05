// The ox view's helpers: money text, shortened queue names, chip splits,
// picture number widths, and the chip coordinate files of the program
// folder read back.
#include <gtest/gtest.h>
#include "games/bullclient/BullHelpers.h"
#include "support/TestSupport.h"
#include <limits.h>
#include <stdlib.h>
#include <vector>

// FormatScore puts a comma after each group of four digits counted from the right, and the minus
// sign belongs to no group: 10000 becomes 1,0000 and -10000 becomes -1,0000. The last row matters
// most, because LLONG_MIN has no positive counterpart in a LONGLONG, so negating it before taking
// its digits would overflow.
TEST(BullHelpers, FormatScore) {
    struct {
        LONGLONG Score;
        const wchar_t* Text;
    } cases[] = {
        {0, L"0"},
        {7, L"7"},
        {9999, L"9999"},
        {10000, L"1,0000"},
        {-10000, L"-1,0000"},
        {12345678, L"1234,5678"},
        {123456789, L"1,2345,6789"},
        {-5, L"-5"},
        {LLONG_MAX, L"922,3372,0368,5477,5807"},
        {LLONG_MIN, L"-922,3372,0368,5477,5808"},
    };
    for (const auto& c : cases) EXPECT_EQ(std::wstring(c.Text), FormatScore(c.Score)) << c.Text;
}

// The expected texts fit a width in which a Chinese character counts two and a letter one. Widths
// 8 and 9 stay whole. The five-character name has width 10 and is cut to four characters, width 8.
// In the name of seven letters and two Chinese characters the cut comes after the letters, since
// one more character would make 9.
TEST(BullHelpers, ShortenApplyName) {
    struct {
        const wchar_t* Name;
        const wchar_t* Shown;
    } cases[] = {
        {L"测试玩家甲", L"测试玩家..."},
        {L"测试玩家", L"测试玩家"},
        {L"abcdefghi", L"abcdefghi"},
        {L"abcdefghij", L"abcdefg...h"},
        {L"ab测试玩家", L"ab测试玩..."},
        {L"abcdefg测试", L"abcdefg..."},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(std::wstring(c.Shown), ShortenApplyName(c.Name)) << c.Name;
}

TEST(BullHelpers, SplitJettonScore) {
    struct {
        LONGLONG Score;
        std::vector<BYTE> Chips;  // the first chips written
        // The return value: the number of chips put in the buffer, at most MAX_DRAWN_JETTON.
        int Written;
        // The number of chips the whole score needs, which may exceed what is written.
        LONGLONG Total;
    } cases[] = {
        {5111111, {7, 5, 4, 3, 2, 1, 0}, 7, 7},
        {6000, {3, 3, 3, 3, 3, 3}, 6, 6},
        {15000000, {7, 7, 7}, 3, 3},
        {6999999, {7, 6, 5, 5, 5, 5, 5}, 56, 56},
        {0, {}, 0, 0},
        {-3000, {}, 0, 0},
        // 10^12 and 1234: 200000 chips of 5,000,000 and ten small ones;
        // only the last 200 are written.
        {1000000001234LL, {7}, 200, 200010},
    };
    for (const auto& c : cases) {
        // One byte more than the function is told about. It keeps its 0xEE unless a write runs
        // past the limit.
        BYTE chips[MAX_DRAWN_JETTON + 1];
        memset(chips, 0xEE, sizeof(chips));
        // -1 is no possible count, so the rows for 0 and -3000 also prove that a zero total is
        // stored.
        LONGLONG total = -1;
        int n = SplitJettonScore(c.Score, chips, MAX_DRAWN_JETTON, &total);
        EXPECT_EQ(c.Written, n) << c.Score;
        EXPECT_EQ(c.Total, total) << c.Score;
        EXPECT_EQ(0xEE, chips[MAX_DRAWN_JETTON]);
        for (size_t i = 0; i < c.Chips.size() && i < (size_t)n; i++) EXPECT_EQ(c.Chips[i], chips[i]) << c.Score << " chip " << i;
        LONGLONG sum = 0;
        for (int i = 0; i < n; i++) sum += g_llJettonValue[chips[i]];
        // The chips add up to the score when none was dropped by the limit; a negative score
        // yields no chips and the sum 0.
        if (c.Total == c.Written) EXPECT_EQ(c.Score > 0 ? c.Score : 0, sum) << c.Score;
    }
    BYTE chips[MAX_DRAWN_JETTON];
    // The total is optional: a null pointer is accepted.
    SplitJettonScore(1000000001234LL, chips, MAX_DRAWN_JETTON, nullptr);
    // The end of the split of 1234: one 1000, two 100s, three 10s and four 1s. With 200 places and
    // these ten last, places 0 to 189 hold chips of 5,000,000.
    const BYTE tail[10] = {3, 2, 2, 1, 1, 1, 0, 0, 0, 0};
    EXPECT_EQ(7, chips[189]);
    EXPECT_EQ(0, memcmp(tail, chips + 190, 10));
}

TEST(BullHelpers, NumberWidths) {
    BYTE digits[20];
    EXPECT_EQ(4, GetNumberDigits(1234, digits));
    // Digits are stored lowest first, so 1234 gives 4 at index 0 and 1 at index 3.
    EXPECT_EQ(4, digits[0]);
    EXPECT_EQ(1, digits[3]);
    // Zero has no digits here. The bet and framed widths below therefore widen a count of 0 to one
    // tile.
    EXPECT_EQ(0, GetNumberDigits(0, digits));
    EXPECT_EQ(5, GetNumberDigits(-20000, digits));
    EXPECT_EQ(19, GetNumberDigits(LLONG_MIN, digits));
    struct {
        const char* Name;
        int Width, Want;
    } cases[] = {
        // Frames 1, 2, 3 of 10, 20 and 12 pixels.
        {"bet 1234", GetBetNumberWidth(4, 10, 20, 12), 4 * 20 + 12 + 10},
        {"bet 0 keeps one tile", GetBetNumberWidth(0, 10, 20, 12), 20 + 12 + 10},
        {"framed 5 digits", GetFramedScoreWidth(5, 10, 21, 12), 10 + 7 + 5 * 21 + 12},
        {"framed 0", GetFramedScoreWidth(0, 10, 21, 12), 10 + 7 + 21 + 12},
        // Sign cell 18, "XX" 30 wide, frame 2 of 20: -20000 times 2.
        {"plain with a multiple", GetPlainScoreWidth(5, 1, 18, 30, 20), 18 + 15 + 6 * 18 - 2},
        {"plain without", GetPlainScoreWidth(5, 0, 18, 30, 20), 18 + 5 * 18 - 2},
    };
    for (const auto& c : cases) EXPECT_EQ(c.Want, c.Width) << c.Name;
    EXPECT_EQ(300, GetNumberLeft(300, 101, 0));
    // Alignment 1 centres with whole-number halving, 300 - 101 / 2 = 250; 0 keeps the position as
    // the left edge, and 2 makes it the right edge, 300 - 101 = 199.
    EXPECT_EQ(250, GetNumberLeft(300, 101, 1));
    EXPECT_EQ(199, GetNumberLeft(300, 101, 2));
}

// The files the build wrote into the program folder: 200 points of each
// inside its area (the areas of games/bullclient/res/make_jetton_points.py).
TEST(BullHelpers, CoordinateFilesReadBack) {
    const RECT areas[4] = {{283, 205, 408, 250}, {378, 294, 503, 339}, {523, 299, 648, 344}, {613, 205, 738, 250}};
    const std::wstring folder = zqtest::BinDir();
    for (BYTE n = 0; n < 4; n++) {
        std::wstring file = GetJettonPointFile(folder, n);
        EXPECT_NE(std::wstring::npos, file.find(L"\\BullClient\\PT\\坐标位置" + std::to_wstring(n) + L".ini"));
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(file.c_str())) << n;
        for (int p = 0; p < 200; p++) {
            // Outside all four areas, so a call that returned TRUE without filling the point would
            // fail the check below.
            POINT pt = {-1, -1};
            ASSERT_TRUE(ReadJettonPoint(file, p, pt)) << n << " point " << p;
            EXPECT_TRUE(pt.x >= areas[n].left && pt.x <= areas[n].right && pt.y >= areas[n].top && pt.y <= areas[n].bottom)
                << n << " point " << p << " at " << pt.x << "," << pt.y;
        }
        // Past the last point: a random place on the table.
        POINT pt;
        srand(7);
        // Points count from 0, so 200 is the first index past the end. The result is FALSE, yet
        // the point is still filled and can be used.
        EXPECT_FALSE(ReadJettonPoint(file, 200, pt));
        EXPECT_TRUE(pt.x >= 0 && pt.x <= 1024 && pt.y >= 0 && pt.y <= 738);
    }
    // No file: random places within 0..1024 by 0..738.
    std::wstring missing = GetJettonPointFile(zqtest::ScratchDir(L"bullpoints"), 0);
    for (int i = 0; i < 50; i++) {
        POINT pt;
        EXPECT_FALSE(ReadJettonPoint(missing, i, pt));
        EXPECT_TRUE(pt.x >= 0 && pt.x <= 1024 && pt.y >= 0 && pt.y <= 738);
    }
}
