// CColor: HLS conversions, hexadecimal texts and the name table.
#include <gtest/gtest.h>
#include "controls/Color.h"

// A COLORREF stores its bytes as 0x00BBGGRR, so the literal 0x0000FF is red rather than blue.
TEST(ColorTest, PureRedInHls) {
    CColor c(0x0000FF);
    EXPECT_FLOAT_EQ(360.0f, c.GetHue());  // only hues above 360 are reduced
    EXPECT_FLOAT_EQ(1.0f, c.GetSaturation());
    EXPECT_FLOAT_EQ(0.5f, c.GetLuminance());
    EXPECT_STREQ(L"red", c.GetName());
}

TEST(ColorTest, HlsRoundTrips) {
    // Luminance is (largest + smallest byte) / 510, so grey 128 gives 256 / 510. The last row's
    // hue is 60 * 128 / 255 = 30.117647. The greys have no hue, and 0 is expected for them.
    struct Case {
        COLORREF cr;
        float hue, luminance, saturation;
    } cases[] = {
        {RGB(0, 255, 0), 120.0f, 0.5f, 1.0f},
        {RGB(0, 0, 255), 240.0f, 0.5f, 1.0f},
        {RGB(128, 128, 128), 0.0f, 256.0f / 510.0f, 0.0f},
        {RGB(255, 255, 255), 0.0f, 1.0f, 0.0f},
        {RGB(255, 128, 0), 30.117647f, 0.5f, 1.0f},
    };
    for (const Case& k : cases) {
        CColor c(k.cr);
        EXPECT_NEAR(k.hue, c.GetHue(), 1e-3) << std::hex << k.cr;
        EXPECT_NEAR(k.luminance, c.GetLuminance(), 1e-5) << std::hex << k.cr;
        EXPECT_NEAR(k.saturation, c.GetSaturation(), 1e-5) << std::hex << k.cr;
        // Forcing the RGB form back from HLS must give the bytes again.
        CColor back;
        back.SetHLS(c.GetHue(), c.GetLuminance(), c.GetSaturation());
        COLORREF got = back;
        // A tolerance of one is needed because turning HLS into bytes truncates, so a value that
        // lands just under a whole number loses one.
        EXPECT_NEAR((int)GetRValue(k.cr), (int)GetRValue(got), 1) << std::hex << k.cr;
        EXPECT_NEAR((int)GetGValue(k.cr), (int)GetGValue(got), 1) << std::hex << k.cr;
        EXPECT_NEAR((int)GetBValue(k.cr), (int)GetBValue(got), 1) << std::hex << k.cr;
    }
}

TEST(ColorTest, SettersKeepOneFormCurrent) {
    // Red has saturation 1, so at luminance 0.25 its largest component is 0.25 * 2 = 0.5, and 0.5
    // * 255 = 127.5 is cut to 127.
    CColor c(RGB(255, 0, 0));
    c.SetLuminance(0.25f);           // HLS made current from red, then changed
    EXPECT_EQ(RGB(127, 0, 0), (COLORREF)c);
    c.SetGreen(200);                 // RGB current again; HLS recomputed lazily
    EXPECT_EQ(127, c.GetRed());
    EXPECT_EQ(200, c.GetGreen());
    // The bytes are now 127, 200 and 0, so the largest and smallest are 200 and 0. A stale HLS
    // form would still give 0.25 here.
    EXPECT_FLOAT_EQ((200.0f + 0.0f) / 510.0f, c.GetLuminance());
    c.SetHLS(0.0f, 0.5f, 0.0f);      // grey: trunc(0.5 * 255)
    EXPECT_EQ(RGB(127, 127, 127), (COLORREF)c);
}

TEST(ColorTest, HighByteOfTheConstructorStays) {
    CColor c(0x02000080);
    // SetRGB replaces the low three bytes and leaves the 0x02 that came in through the
    // constructor.
    c.SetRGB(1, 2, 3);
    EXPECT_EQ(0x02030201u, (COLORREF)c);
}

TEST(ColorTest, HexadecimalTexts) {
    CColor c;
    // The text runs red, green, blue, the reverse of the byte order in a COLORREF, and lower-case
    // digits are accepted. GetString writes upper case without a leading '#'.
    EXPECT_TRUE(c.SetString(L"ff8000"));
    EXPECT_EQ(255, c.GetRed());
    EXPECT_EQ(128, c.GetGreen());
    EXPECT_EQ(0, c.GetBlue());
    EXPECT_STREQ(L"FF8000", c.GetString());

    CColor bad(RGB(10, 20, 30));
    // A failed parse does not keep the old colour: 10, 20, 30 becomes 0.
    EXPECT_FALSE(bad.SetString(L"zz"));
    EXPECT_EQ(0u, (COLORREF)bad);
    EXPECT_FALSE(bad.SetString(L"12"));
    EXPECT_FALSE(bad.SetString(nullptr));

    EXPECT_EQ(RGB(0x12, 0x34, 0x56), (COLORREF)CColor::FromString(L"123456"));
    // Unparsable text gives the same value as black, so a caller of FromString can't tell the two
    // apart.
    EXPECT_EQ(0u, (COLORREF)CColor::FromString(L"nothing"));
}

TEST(ColorTest, Names) {
    // A colour without a name yields '#' and its hexadecimal digits. 0x01000000 has the low bytes
    // of black but misses that entry because of its high byte, which the text then leaves out.
    struct Case {
        COLORREF cr;
        const wchar_t* name;
    } cases[] = {
        {RGB(255, 255, 0), L"yellow"},
        {RGB(0, 255, 255), L"cyan"},       // shared with aqua: the later name wins
        {RGB(255, 0, 255), L"magenta"},    // shared with fuchsia
        {RGB(100, 149, 237), L"cornflower"},
        {RGB(211, 211, 211), L"lightgrey"},
        {RGB(240, 248, 255), L"aliceblue"},
        {RGB(1, 2, 3), L"#010203"},
        {0x01000000, L"#000000"},          // the whole value is compared
    };
    for (const Case& k : cases) {
        CColor c(k.cr);
        EXPECT_STREQ(k.name, c.GetName()) << std::hex << k.cr;
    }
}

TEST(ColorTest, NameTable) {
    // The count is asserted first because the indexes below rely on it: 139 is the last entry and
    // 140 the first one past the end.
    ASSERT_EQ(140, CColor::GetNumNames());
    EXPECT_STREQ(L"aliceblue", CColor::GetNameFromIndex(0));
    EXPECT_STREQ(L"yellowgreen", CColor::GetNameFromIndex(139));
    EXPECT_EQ(RGB(154, 205, 50), (COLORREF)CColor::GetColorFromIndex(139));
    // The table is in alphabetical order.
    for (int i = 1; i < CColor::GetNumNames(); ++i)
        EXPECT_LT(wcscmp(CColor::GetNameFromIndex(i - 1), CColor::GetNameFromIndex(i)), 0) << i;
    // Outside the table: nothing.
    EXPECT_STREQ(L"", CColor::GetNameFromIndex(140));
    EXPECT_STREQ(L"", CColor::GetNameFromIndex(-1));
    EXPECT_EQ(0u, (COLORREF)CColor::GetColorFromIndex(500));
}
