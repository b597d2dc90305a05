// CString formatting, searching and editing; the process's ANSI code page.
#include <gtest/gtest.h>
#include "framework/framework.h"

// Pins down how CString formats, searches, edits and converts text, mostly as tables or runs of
// calls with exact results. The ANSI code page is checked first because narrow text is converted
// through it, as the GBK bytes in the last test show. Within a test the steps often work on the
// string the step before left, so their order matters.
TEST(Platform, AnsiCodePageIs936) {
    EXPECT_EQ(936u, GetACP());
    char out[8] = {};
    // Length -1 takes in the terminator: two characters of two bytes each and one zero byte make
    // 5. The comparison below leaves that zero out.
    int n = WideCharToMultiByte(CP_ACP, 0, L"密码", -1, out, sizeof(out), nullptr, nullptr);
    ASSERT_EQ(5, n);
    const unsigned char expect[] = { 0xC3, 0xDC, 0xC2, 0xEB };
    EXPECT_EQ(0, memcmp(out, expect, 4));
}

TEST(CStringFormat, Table) {
    struct Case { const wchar_t* expect; CString got; };
    // Gives each row a string of its own, so the table can hold results of different argument
    // types. For -42 under %u the expected text is 2^32 - 42 = 4294967254.
    auto F = [](const wchar_t* fmt, auto... args) { CString s; s.Format(fmt, args...); return s; };
    const Case cases[] = {
        { L"[欢迎 Korvel]", F(L"[%s %s]", L"欢迎", L"Korvel") },
        { L"-42,4294967254", F(L"%d,%u", -42, (unsigned)-42) },
        { L"123456789", F(L"%ld", 123456789L) },
        { L"-9223372036854775807", F(L"%I64d", (__int64)-9223372036854775807LL) },
        { L"1099511627776", F(L"%I64d", (__int64)1 << 40) },
        { L"0A2C0405,ff", F(L"%08X,%x", 0x0A2C0405u, 255u) },
        { L"0F", F(L"%02X", 15) },
        { L"  7|7  |007", F(L"%3d|%-3d|%03d", 7, 7, 7) },
        { L"abc", F(L"%.3s", L"abcdef") },
        { L"  ab", F(L"%4.2s", L"abcdef") },
        { L"3.14", F(L"%.2f", 3.14159) },
        { L"c=A", F(L"c=%c", L'A') },
        { L"【 2026-01-02 03:04:05 】a.cpp,12",
          F(L"【 %04d-%02d-%02d %02d:%02d:%02d 】%s,%ld", 2026, 1, 2, 3, 4, 5, L"a.cpp", 12L) },
        { L"", F(L"%s", L"") },
    };
    for (const Case& c : cases) EXPECT_STREQ(c.expect, (const wchar_t*)c.got);

    CString s(L"x=");
    s.AppendFormat(L"%d", 5);
    EXPECT_STREQ(L"x=5", s);
}

TEST(CStringFormat, CStringArgumentsGoAsTheirText) {
    // MFC code passes CString objects straight to %s.
    CString folder(L"C:\\大厅\\"), name(L"HallPatcher.exe");
    CString path;
    path.Format(L"%s%s", folder, name);
    EXPECT_STREQ(L"C:\\大厅\\HallPatcher.exe", path);

    const CString& ref = name;
    CString mixed;
    // The number and the text after the CString show that it took up just one argument's place;
    // otherwise they would be read from the wrong position.
    mixed.Format(L"%d:%s:%I64d:%s", 7, ref, (__int64)-1, L"尾");
    EXPECT_STREQ(L"7:HallPatcher.exe:-1:尾", mixed);

    // The string formatted into may be an argument, or the format itself.
    CString self(L"ab");
    // Both arguments point at the text being replaced, so the result has to be complete before the
    // old text goes.
    self.Format(L"[%s|%s]", self, self);
    EXPECT_STREQ(L"[ab|ab]", self);
    CString fmt(L"%d%%");
    fmt.Format(fmt, 50);
    EXPECT_STREQ(L"50%", fmt);
    self.AppendFormat(L"+%s", self);
    EXPECT_STREQ(L"[ab|ab]+[ab|ab]", self);

    CString empty;
    empty.Format(L"<%s>", CString());
    EXPECT_STREQ(L"<>", empty);
}

TEST(CStringEdit, SearchAndSlice) {
    CString s(L"Hello 世界 Hello");
    EXPECT_EQ(0, s.Find(L"Hello"));
    // A search from index 1 passes over the match at 0 and finds the second word at 9; the two
    // Chinese characters count as one index each.
    EXPECT_EQ(9, s.Find(L"Hello", 1));
    EXPECT_EQ(6, s.Find(L'世'));
    EXPECT_EQ(-1, s.Find(L'z'));
    EXPECT_EQ(12, s.ReverseFind(L'l'));
    EXPECT_STREQ(L"世界", s.Mid(6, 2));
    EXPECT_STREQ(L"Hello", s.Left(5));
    EXPECT_STREQ(L"llo", s.Right(3));
    EXPECT_STREQ(L"Hello 世界 Hello", s.Mid(0, 100));
    EXPECT_STREQ(L"", s.Mid(100));
    EXPECT_EQ(0, CString(L"ABC").CompareNoCase(L"abc"));
    // Compare is negative here, as 'A' (65) sorts before 'a' (97).
    EXPECT_GT(0, CString(L"ABC").Compare(L"abc"));

    CString t(L"  \t trim me \r\n");
    EXPECT_STREQ(L"trim me", t.Trim());
    CString u(L"MixEd");
    EXPECT_STREQ(L"MIXED", u.MakeUpper());
    EXPECT_STREQ(L"mixed", u.MakeLower());
    CString r(L"a-b-c");
    // Replaced text is not searched again: two dashes become four, and Remove then counts 4.
    EXPECT_EQ(2, r.Replace(L"-", L"--"));
    EXPECT_STREQ(L"a--b--c", r);
    EXPECT_EQ(4, r.Remove(L'-'));
    EXPECT_STREQ(L"abc", r);
    r.Insert(1, L"XY");
    EXPECT_STREQ(L"aXYbc", r);
    r.Delete(1, 2);
    EXPECT_STREQ(L"abc", r);

    int pos = 0;
    CString list(L"a,,b;c");
    // pos carries the place from call to call. A run of separators counts as one, so "a,,b;c"
    // gives no empty token between a and b; the empty string comes with pos at -1, the sign of the
    // end.
    EXPECT_STREQ(L"a", list.Tokenize(L",;", pos));
    EXPECT_STREQ(L"b", list.Tokenize(L",;", pos));
    EXPECT_STREQ(L"c", list.Tokenize(L",;", pos));
    EXPECT_STREQ(L"", list.Tokenize(L",;", pos));
    EXPECT_EQ(-1, pos);
}

TEST(CStringEdit, BuffersAndAnsi) {
    CString s;
    wchar_t* p = s.GetBuffer(32);
    wcscpy(p, L"玩家一号");
    s.ReleaseBuffer();
    EXPECT_EQ(4, s.GetLength());
    // The buffer is fetched again because an earlier pointer may not outlast ReleaseBuffer. That
    // call takes the length from the terminator, so a zero at index 2 cuts four characters to two.
    p = s.GetBuffer(0);
    p[2] = 0;
    s.ReleaseBuffer();
    EXPECT_STREQ(L"玩家", s);
    // The length is set to 3 at once, so no ReleaseBuffer follows; index 2 is the place added.
    s.GetBufferSetLength(3)[2] = L'!';
    EXPECT_EQ(3, s.GetLength());

    CString a("\xC3\xDC\xC2\xEB");   // GBK bytes of the same text
    EXPECT_STREQ(L"密码", a);
    CString self(L"abc");
    self = self.Mid(1);
    EXPECT_STREQ(L"bc", self);
    self += self;
    EXPECT_STREQ(L"bcbc", self);
    EXPECT_TRUE(CString(L"abc") == L"abc");
    EXPECT_TRUE(L"x" + CString(L"y") + L'z' == CString(L"xyz"));
}
