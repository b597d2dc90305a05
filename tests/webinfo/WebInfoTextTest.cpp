// The decoders of the information texts, as tables (code page 936).
#include "hall/frame/WebInfoText.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct tagNotice {
    std::wstring strText;
    DWORD dwDelay;
    bool operator==(const tagNotice& o) const { return strText == o.strText && dwDelay == o.dwDelay; }
};

std::vector<tagNotice> Parse(const wchar_t* pszText) {
    CNoticeRecordArray Notices;
    int nCount = ParseNoticeText(pszText, Notices);
    std::vector<tagNotice> Result;
    for (int i = 0; i < Notices.GetCount(); i++) Result.push_back({Notices[i].szText, Notices[i].dwDelay});
    EXPECT_EQ((int)Result.size(), nCount);
    return Result;
}

}  // namespace

TEST(WebInfoText, NoticeParser) {
    const std::wstring kLong(600, L'x');
    const std::wstring kLongItem = L"600:1," + kLong;
    struct Case {
        const wchar_t* pszText;
        std::vector<tagNotice> Expected;
    } const kCases[] = {
        {L"6:1,abcdef4:2,wxyz", {{L"    abcdef", 60000}, {L"    wxyz", 120000}}},
        {L"3:1,a#b", {{L"    a\nb", 60000}}},
        {L"0:5,x", {}},
        {L"", {}},
        {L"no items", {}},
        // Byte lengths in the ANSI code page: each of these characters is two.
        {L"4:3,中文2:0,ab", {{L"    中文", 180000}, {L"    ab", 0}}},
        // A length that splits a character, or one beyond the text, ends the parse.
        {L"2:1,ab3:1,中文", {{L"    ab", 60000}}},
        {L"2:1,ab9:1,abc", {{L"    ab", 60000}}},
        // Numbers that are not plain decimals end the parse; notices before it stay.
        {L"1:1,a-1:1,b", {{L"    a", 60000}}},
        {L"1:1,ax:1,b", {{L"    a", 60000}}},
        {L"1:1,a1:x,b", {{L"    a", 60000}}},
        {L"1:1,a1: 2,b", {{L"    a", 60000}}},
        {L"1:1,a1:99999999,b", {{L"    a", 60000}}},   // minutes beyond 32 bits of milliseconds
        {L"1:1,a1:1", {{L"    a", 60000}}},          // no ","
        {L"1:1,a2000:1,b", {{L"    a", 60000}}},    // longer than a notice can be
        {L"1:71582,z", {{L"    z", 71582u * 60000u}}},
    };
    for (const Case& c : kCases) EXPECT_EQ(c.Expected, Parse(c.pszText)) << testing::PrintToString(std::wstring(c.pszText));
    // A piece longer than a notice holds ends the parse.
    EXPECT_TRUE(Parse(kLongItem.c_str()).empty());
    // The notices of an earlier text are replaced.
    CNoticeRecordArray Notices;
    ParseNoticeText(L"1:1,a1:1,b", Notices);
    EXPECT_EQ(1, ParseNoticeText(L"1:2,c", Notices));
    EXPECT_STREQ(L"    c", Notices[0].szText);
}

TEST(WebInfoText, WinnerSplitter) {
    struct Case {
        const wchar_t* pszText;
        bool bResult;
        std::vector<std::wstring> Fields;   // 1..8
        int nCells;
        bool bAvatar;
        BYTE cbFace;
        DWORD dwUser;
        BYTE cbVersion;
    } const kCases[] = {
        {L"3#1001#2#冠军#5#标题#12#3400#a#b#c#d#", true,
         {L"3", L"1001", L"2", L"冠军", L"5", L"标题", L"12", L"3400"}, 4, true, 3, 1001, 2},
        // Fewer than eight "#": the later fields stay empty, no table.
        {L"3#1001#2#名", true, {L"3", L"1001", L"2", L"", L"", L"", L"", L""}, 0, true, 3, 1001, 2},
        {L"", false, {L"", L"", L"", L"", L"", L"", L"", L""}, 0, false, 0, 0, 0},
        // Numbers kept to 8 bits; a field that is not a number: no avatar.
        {L"300#7#258#a#b#c#d#e#", true, {L"300", L"7", L"258", L"a", L"b", L"c", L"d", L"e"}, 0, true, 44, 7, 2},
        {L"x#7#1#a#b#c#d#e#", true, {L"x", L"7", L"1", L"a", L"b", L"c", L"d", L"e"}, 0, false, 0, 0, 0},
        {L"1#-7#1#a#b#c#d#e#", true, {L"1", L"-7", L"1", L"a", L"b", L"c", L"d", L"e"}, 0, false, 0, 0, 0},
        {L"1#99999999999#1#a#b#c#d#e#", true, {L"1", L"99999999999", L"1", L"a", L"b", L"c", L"d", L"e"}, 0, false,
         0, 0, 0},
        // A cell without its "#" is not drawn.
        {L"1#2#3#4#5#6#7#8#c1#c2#tail", true, {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8"}, 2, true, 1, 2, 3},
    };
    for (const Case& c : kCases) {
        tagWinnerList List;
        EXPECT_EQ(c.bResult, SplitWinnerList(c.pszText, List)) << testing::PrintToString(std::wstring(c.pszText));
        for (int i = 0; i < WINNER_FIELD_COUNT; i++) EXPECT_EQ(c.Fields[i], List.strField[i].GetString()) << i;
        EXPECT_EQ(c.nCells, List.nCellCount);
        EXPECT_EQ(c.bAvatar, List.bAvatar);
        EXPECT_EQ(c.cbFace, List.cbFaceID);
        EXPECT_EQ(c.dwUser, List.dwUserID);
        EXPECT_EQ(c.cbVersion, List.cbCustomFaceVer);
    }
    // 31 cells: 30 are kept.
    std::wstring Text = L"1#2#3#4#5#6#7#8#";
    for (int i = 0; i < 31; i++) Text += std::to_wstring(i) + L"#";
    tagWinnerList List;
    ASSERT_TRUE(SplitWinnerList(Text.c_str(), List));
    EXPECT_EQ(30, List.nCellCount);
    EXPECT_STREQ(L"29", List.strCell[29]);
}

TEST(WebInfoText, Counts) {
    struct Case {
        const wchar_t* pszResult;
        bool bValid;
        DWORD dwValue;
    } const kCases[] = {
        {L"0", true, 0},          {L"7", true, 7},         {L" 12\r\n", true, 12}, {L"4294967295", true, 0xFFFFFFFF},
        {L"", false, 0},          {L"  ", false, 0},       {L"abc", false, 0},     {L"12abc", false, 0},
        {L"-3", false, 0},        {L"+3", false, 0},       {L"1 2", false, 0},     {L"4294967296", false, 0},
        {L"0x10", false, 0},      {L"<html>", false, 0},
    };
    for (const Case& c : kCases) {
        DWORD dwValue = 99;
        EXPECT_EQ(c.bValid, ParseWebCount(c.pszResult, dwValue)) << testing::PrintToString(std::wstring(c.pszResult));
        EXPECT_EQ(c.dwValue, dwValue);
        // The short-message count takes a valid 0 and keeps its value for an invalid result.
        WORD wCount = 5;
        EXPECT_EQ(c.bValid, TakeShortMessageCount(c.pszResult, wCount));
        EXPECT_EQ(c.bValid ? LOWORD(c.dwValue) : 5, wCount);
        // The medal count changes only for a valid, different result.
        DWORD dwMedal = 7;
        EXPECT_EQ(c.bValid && c.dwValue != 7, TakeMedalCount(c.pszResult, dwMedal));
        EXPECT_EQ(c.bValid ? c.dwValue : 7, dwMedal);
    }
    WORD wCount = 3;
    EXPECT_FALSE(TakeShortMessageCount(nullptr, wCount));
    EXPECT_TRUE(TakeShortMessageCount(L"65537", wCount));
    EXPECT_EQ(1, wCount);
}

TEST(WebInfoText, ReplyBytes) {
    struct Case {
        std::string Bytes;
        UINT nCount;
        bool bResult;
        const wchar_t* pszText;
    } const kCases[] = {
        {"12", 16, true, L"12"},
        {"", 16, true, L""},
        {std::string("ab\0cd", 5), 16, true, L"ab"},
        {"\xD6\xD0\xCE\xC4", 16, true, L"中文"},
        {"12345678901234567890", 16, true, L"123456789012345"},
        {"A\x81 B", 16, false, L""},   // not a character of the code page
        {std::string(1023, 'a') + "\xD6", 1024, true, nullptr},
        {std::string(1022, 'a') + "\xD6\xD0", 1024, true, nullptr},
    };
    for (const Case& c : kCases) {
        wchar_t szText[1024];
        EXPECT_EQ(c.bResult, DecodeWebReply(reinterpret_cast<const BYTE*>(c.Bytes.data()), (UINT)c.Bytes.size(), szText,
                                            c.nCount));
        if (c.pszText != nullptr) {
            EXPECT_STREQ(c.pszText, szText);
        }
    }
    // 1023 bytes are kept; a character the cut splits is dropped.
    std::string Long(1022, 'a');
    Long += "\xD6\xD0zz";
    wchar_t szText[1024];
    EXPECT_TRUE(DecodeWebReply(reinterpret_cast<const BYTE*>(Long.data()), (UINT)Long.size(), szText, 1024));
    EXPECT_EQ(std::wstring(1022, L'a'), szText);
    std::string Plain(1500, 'q');
    EXPECT_TRUE(DecodeWebReply(reinterpret_cast<const BYTE*>(Plain.data()), (UINT)Plain.size(), szText, 1024));
    EXPECT_EQ(std::wstring(1023, L'q'), szText);
}
