// MD5 digests and the two scramblers of CZQEncrypt.
#include "shared/baselib/ZQEncrypt.h"
#include "PacketCipher.h"
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>

namespace {

// Checks text hashing and two reversible scramblers against fixed vectors, round trips and
// malformed input. The Scramble helper feeds the XOR tests, which take its output apart, damage it
// and hand it to XorCrevasse. That format is built from 64-character blocks of hexadecimal digits,
// one block for up to eight characters of text, with the text length in the first four digits. The
// map scrambler instead replaces bytes through two tables that must be inverses of each other, and
// keeps the length of the text.
TEST(MD5Encrypt, Vectors) {
    ASSERT_EQ(936u, GetACP()) << "hashing of Chinese texts assumes code page 936";
    struct Case {
        const wchar_t* pszText;
        const wchar_t* pszDigest;
    } Cases[] = {
        {L"", L"D41D8CD98F00B204E9800998ECF8427E"},
        {L"a", L"0CC175B9C0F1B6A831C399E269772661"},
        {L"abc", L"900150983CD24FB0D6963F7D28E17F72"},
        {L"message digest", L"F96B697D7CB7938D525A2F31AAF161D0"},
        {L"abcdefghijklmnopqrstuvwxyz", L"C3FCD3D76192E4007DFB496CCA67E13B"},
        {L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", L"D174AB98D277D9F5A5611C2C9F419D9F"},
        {L"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         L"57EDF4A22BE3C955AC49DA2E2107B67A"},
        {L"密码", L"D2293E30F0C964C5F6242486AA8A483C"},  // GBK bytes C3 DC C2 EB
    };
    for (const Case& c : Cases) {
        wchar_t szResult[MD5_RESULT_SIZE];
        // Filled with question marks so that a missing terminator would show in the comparison; a
        // digest takes 32 characters plus the terminator.
        wmemset(szResult, L'?', MD5_RESULT_SIZE);
        EXPECT_TRUE(CZQEncrypt::MD5Encrypt(c.pszText, szResult)) << c.pszText;
        EXPECT_STREQ(c.pszDigest, szResult) << c.pszText;
    }
}

TEST(MD5Encrypt, NullSourceGivesEmptyResultAndFalse) {
    // Starts as X, so the empty string below proves that the call wrote to the buffer.
    wchar_t szResult[MD5_RESULT_SIZE] = L"X";
    EXPECT_FALSE(CZQEncrypt::MD5Encrypt(nullptr, szResult));
    EXPECT_STREQ(L"", szResult);
}

std::wstring Scramble(const std::wstring& Text) {
    wchar_t szBuffer[600];
    // The marker holds characters that no hexadecimal result can contain, so a failure cannot pass
    // for a scrambled text. 600 is enough for the longest result, 512 characters and a terminator.
    if (!CZQEncrypt::XorEncrypt(Text.c_str(), szBuffer, 600)) return L"<failed>";
    return szBuffer;
}

TEST(XorEncrypt, RoundTripsAndLayout) {
    struct Case {
        size_t nLength;
        size_t nScrambled;
        const wchar_t* pszPrefix;
    } Cases[] = {{1, 64, L"0001"}, {8, 64, L"0008"}, {9, 128, L"0009"}, {63, 512, L"003F"}};
    // Lengths around the block borders: 8 characters still fit one block of 64, 9 need two (128),
    // and 63 need eight (512).
    for (const Case& c : Cases) {
        std::wstring Text;
        for (size_t i = 0; i < c.nLength; i++) Text += (wchar_t)(i % 2 ? L'a' + i % 26 : 0x5BC6 + i);  // mixes 密-range
        std::wstring First = Scramble(Text), Second = Scramble(Text);
        ASSERT_EQ(c.nScrambled, First.size()) << c.nLength;
        EXPECT_EQ(0u, First.find(c.pszPrefix)) << First;
        EXPECT_EQ(std::wstring::npos, First.find_first_not_of(L"0123456789ABCDEF")) << First;
        EXPECT_NE(First, Second) << "random keys and filler";
        // Two different scrambles of one text must both open to it, so the keys travel inside the
        // result.
        for (const std::wstring& Scrambled : {First, Second}) {
            wchar_t szPlain[64];
            EXPECT_TRUE(CZQEncrypt::XorCrevasse(Scrambled.c_str(), szPlain, 64));
            EXPECT_EQ(Text, szPlain);
        }
        // The result needs exactly 8n + 1 characters.
        wchar_t szExact[513];
        EXPECT_TRUE(CZQEncrypt::XorEncrypt(Text.c_str(), szExact, (WORD)(c.nScrambled + 1)));
        wchar_t szShort[513];
        szShort[0] = L'#';
        // One character short: the digits would fit but the terminator would not. The call must
        // refuse before it writes anything.
        EXPECT_FALSE(CZQEncrypt::XorEncrypt(Text.c_str(), szShort, (WORD)c.nScrambled));
        EXPECT_EQ(L'#', szShort[0]) << "result untouched";
    }
}

// With the C run-time's generator at a known seed the result is fixed: from
// the ninth character on, each character reuses the key of its position
// modulo 8 (the first key being the length), and the filler follows.
TEST(XorEncrypt, FixedVectorBeyondTheEighthCharacter) {
    // The vector depends on the number and order of the random draws, so a change to either alters
    // it even if round trips still work.
    srand(7);
    wchar_t szResult[600];
    ASSERT_TRUE(CZQEncrypt::XorEncrypt(L"ABCDEFGHIJK", szResult, 600));
    // Each block is eight pairs of a four-digit key and the character XORed with it. The first key
    // is the length, 000B, and 000B ^ 0041 ('A') = 004A. The ninth character 'I' meets the same
    // key in the second block: 000B ^ 0049 = 0042. After 'K' the remaining pairs keep their keys
    // but carry filler.
    EXPECT_STREQ(L"000B004A003D007F440E444D3B6F3B2B1B801BC53CA13CE71974193375C87580"
                 L"000B0042003D0077440E44453B6F157D1B8077CF3CA173D919740BA675C81B31",
                 szResult);
}

TEST(XorEncrypt, EmptyAndTooLongTexts) {
    wchar_t szResult[600] = L"X";
    // The empty text is asymmetric: scrambling it succeeds with an empty result, while opening an
    // empty text is a failure.
    EXPECT_TRUE(CZQEncrypt::XorEncrypt(L"", szResult, 600));
    EXPECT_STREQ(L"", szResult);
    wchar_t szPlain[64] = L"X";
    EXPECT_FALSE(CZQEncrypt::XorCrevasse(L"", szPlain, 64));
    EXPECT_STREQ(L"", szPlain);

    // One more than the 63 characters allowed. The buffer could hold the 512 digits, so the
    // refusal comes from the length limit.
    std::wstring Long(64, L'x');
    szResult[0] = L'#';
    EXPECT_FALSE(CZQEncrypt::XorEncrypt(Long.c_str(), szResult, 600));
    EXPECT_EQ(L'#', szResult[0]);
}

TEST(XorCrevasse, RefusesMalformedTexts) {
    const std::wstring Valid = Scramble(L"12345");  // 64 characters
    ASSERT_EQ(64u, Valid.size());
    std::wstring NonHex = Valid;
    // Digit 20 lies in the third pair, behind a length field and a total size that are still
    // valid, so only the digit check can refuse it.
    NonHex[20] = L'G';
    std::wstring NonHexLength = Valid;
    NonHexLength[1] = L'x';
    std::wstring ClaimsNine = Valid;  // 64 characters would need 128
    ClaimsNine.replace(0, 4, L"0009");
    // A claimed length of 64 (0x40) with the 512 characters it would need.
    std::wstring ClaimsSixtyFour = Scramble(std::wstring(63, L'q'));
    // 63 and 64 characters both take eight blocks, so the size agrees with the claim and only the
    // limit of 63 is left to refuse it.
    ClaimsSixtyFour.replace(0, 4, L"0040");
    std::wstring ClaimsHuge = Valid;
    ClaimsHuge.replace(0, 4, L"FFFF");

    struct Case {
        const char* pszName;
        std::wstring Text;
        WORD wResultSize;
    } Cases[] = {
        {"63 characters", Valid.substr(0, 63), 64},
        {"65 characters", Valid + L"0", 64},
        {"length field larger than the text", ClaimsNine, 64},
        {"claimed length above 63", ClaimsSixtyFour, 600},
        {"claimed length FFFF", ClaimsHuge, 600},
        {"non-hexadecimal digit", NonHex, 64},
        {"non-hexadecimal length", NonHexLength, 64},
        {"result one too small", Valid, 5},
    };
    for (const Case& c : Cases) {
        wchar_t szPlain[600];
        wmemset(szPlain, L'?', 600);
        EXPECT_FALSE(CZQEncrypt::XorCrevasse(c.Text.c_str(), szPlain, c.wResultSize)) << c.pszName;
        // Unlike XorEncrypt, a refused XorCrevasse clears the result, so a caller that ignores the
        // return value sees an empty string.
        EXPECT_EQ(0, szPlain[0]) << c.pszName;
    }
    // Five characters and the terminator: the smallest buffer that works, next to the refused size
    // of 5 above.
    wchar_t szPlain[6];
    EXPECT_TRUE(CZQEncrypt::XorCrevasse(Valid.c_str(), szPlain, 6));
    EXPECT_STREQ(L"12345", szPlain);
}

TEST(MapEncrypt, RoundTripThroughTheCipherTables) {
    // An assertion, since the round trip below means nothing unless the second table undoes the
    // first for all 256 byte values.
    for (int i = 0; i < 256; i++)
        ASSERT_EQ(i, ZQCipher::CrevasseMapTable[ZQCipher::EncryptMapTable[i]]) << i;

    const wchar_t* pszText = L"密码 Korvel 123";
    const size_t nLength = wcslen(pszText);
    wchar_t szMapped[64], szBack[64];
    ASSERT_TRUE(CZQEncrypt::MapEncrypt(pszText, szMapped, 64));
    EXPECT_EQ(0, szMapped[nLength]);
    EXPECT_NE(0, wmemcmp(pszText, szMapped, nLength));
    WORD wFirst = (WORD)pszText[0];
    // The low and high bytes are mapped separately and stay in place: for 0x5BC6, C6 and 5B are
    // each looked up and put back in the same half.
    EXPECT_EQ(ZQCipher::EncryptMapTable[wFirst & 0xFF] | (ZQCipher::EncryptMapTable[wFirst >> 8] << 8), (WORD)szMapped[0]);
    ASSERT_TRUE(CZQEncrypt::MapCrevasse(szMapped, szBack, 64));
    EXPECT_STREQ(pszText, szBack);

    // The text has 13 characters, so a size of 13 is one too small.
    EXPECT_FALSE(CZQEncrypt::MapEncrypt(pszText, szMapped, (WORD)nLength)) << "no room for the terminator";
}

}  // namespace
