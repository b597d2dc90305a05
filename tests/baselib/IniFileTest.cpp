// Ini file reads and writes: number lists, colours, scrambled strings, paths.
#include "shared/baselib/IniFile.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <stdio.h>
#include <string>

namespace {

// Runs CIniFile against real files in a scratch folder: lists of numbers, colours, plain and
// scrambled strings, and the building of the path. The fixture writes a fresh Values.ini before
// each of its tests and points m_Ini at it, so entries written by one test do not reach the next.
// The tests outside the fixture cover a file that does not exist and the path rules, and make
// their own objects. Output variables are mostly filled with a marker first, so that a reader
// which fails without setting its result is caught.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Folder = zqtest::ScratchDir(L"BaseLibIni");
        m_Path = m_Folder + L"Values.ini";
        // Binary mode keeps the line ends as written; text mode would turn each \r\n into \r\r\n.
        FILE* pFile = _wfopen(m_Path.c_str(), L"wb");
        ASSERT_NE(nullptr, pFile);
        fputs("[Values]\r\n"
              "Rect=10, 20 ,30,40\r\n"
              "Point=-5,7\r\n"
              "Single=12\r\n"
              "Color=1,2,3\r\n"
              "WideColor=257,2,515\r\n"
              "Words=x=1;y=22;z=333;w=4444\r\n"
              "Long=12345678901,2\r\n"
              "Empty=\r\n"
              "Number=77\r\n",
              pFile);
        fclose(pFile);
        // Folder and name are joined without a separator, so the folder must bring its own
        // trailing backslash.
        m_Ini.SetIniFilePath(m_Folder.c_str(), L"Values.ini");
    }
    std::wstring m_Folder, m_Path;
    CIniFile m_Ini;
};

TEST_F(IniFileTest, NumberLists) {
    EXPECT_EQ(m_Path, m_Ini.GetIniFilePath());
    struct Case {
        const wchar_t* pszKey;
        bool bResult;
        // Numbers are taken as runs of digits and whatever stands between them separates:
        // "x=1;y=22" gives 1 and 22, and the minus of -5 is dropped. Missing numbers become 0.
        // 12345678901 is 0x2DFDC1C35, of which the low 32 bits, 0xDFDC1C35, remain.
        long lValues[4];
    } Cases[] = {
        {L"Rect", true, {10, 20, 30, 40}},
        {L"Point", true, {5, 7, 0, 0}},
        {L"Single", true, {12, 0, 0, 0}},
        {L"Words", true, {1, 22, 333, 4444}},
        {L"Long", true, {(long)(12345678901ULL & 0xFFFFFFFF), 2, 0, 0}},
        {L"Empty", false, {0, 0, 0, 0}},
        {L"Missing", false, {0, 0, 0, 0}},
    };
    for (const Case& c : Cases) {
        // The -1 marks show that all four fields are written, even when the entry is empty or
        // missing and the call returns false.
        RECT Rect = {-1, -1, -1, -1};
        EXPECT_EQ(c.bResult, m_Ini.ReadRect(Rect, L"Values", c.pszKey)) << c.pszKey;
        EXPECT_EQ(c.lValues[0], Rect.left) << c.pszKey;
        EXPECT_EQ(c.lValues[1], Rect.top) << c.pszKey;
        EXPECT_EQ(c.lValues[2], Rect.right) << c.pszKey;
        EXPECT_EQ(c.lValues[3], Rect.bottom) << c.pszKey;

        POINT Point = {-1, -1};
        // The same entries are read as a point: the first two numbers count and further ones, as
        // in Rect, are ignored without an error.
        EXPECT_EQ(c.bResult, m_Ini.ReadPoint(Point, L"Values", c.pszKey)) << c.pszKey;
        EXPECT_EQ(c.lValues[0], Point.x) << c.pszKey;
        EXPECT_EQ(c.lValues[1], Point.y) << c.pszKey;

        SIZE Size = {-1, -1};
        EXPECT_EQ(c.bResult, m_Ini.ReadSize(Size, L"Values", c.pszKey)) << c.pszKey;
        EXPECT_EQ(c.lValues[0], Size.cx) << c.pszKey;
        EXPECT_EQ(c.lValues[1], Size.cy) << c.pszKey;
    }
}

TEST_F(IniFileTest, Colors) {
    struct Case {
        const wchar_t* pszKey;
        bool bResult;
        // The first number goes into the third byte and the last into the lowest, the reverse of
        // the Windows RGB macro: 1,2,3 gives 0x010203. In WideColor 257 is 0x101 and leaves 01,
        // and 515 is 0x203 and leaves 03. A single 12 fills the top place alone, 0x0C0000.
        DWORD dwColor;
    } Cases[] = {
        {L"Color", true, 0x010203},
        {L"WideColor", true, 0x010203},  // every number is masked to a byte
        {L"Single", true, 0x0C0000},
        {L"Empty", false, 0},
        {L"Missing", false, 0},
    };
    for (const Case& c : Cases) {
        // All bits set, so a failed read must store 0 and not leave the old colour.
        DWORD dwColor = 0xFFFFFFFF;
        EXPECT_EQ(c.bResult, m_Ini.ReadColor(dwColor, L"Values", c.pszKey)) << c.pszKey;
        EXPECT_EQ(c.dwColor, dwColor) << c.pszKey;
    }
}

TEST_F(IniFileTest, IntegersAndStrings) {
    EXPECT_EQ(77u, m_Ini.ReadInt(L"Values", L"Number", 5));
    EXPECT_EQ(5u, m_Ini.ReadInt(L"Values", L"Missing", 5));
    wchar_t szValue[8];
    // The return value is the caller's own buffer, which lets a read be used directly as an
    // argument.
    EXPECT_EQ(szValue, m_Ini.ReadString(L"Values", L"Rect", szValue, 8, L"d"));
    // Seven characters and the terminator fill the eight places; the trailing blank belongs to the
    // value.
    EXPECT_STREQ(L"10, 20 ", szValue) << "cut to the buffer";
    m_Ini.ReadString(L"Values", L"Missing", szValue, 8, L"dflt");
    EXPECT_STREQ(L"dflt", szValue);
    m_Ini.ReadString(L"Values", L"Empty", szValue, 8, L"dflt");
    EXPECT_STREQ(L"", szValue) << "an empty entry exists";
    ASSERT_TRUE(m_Ini.WriteString(L"New", L"Name", L"棋牌"));
    // A null default is accepted here, where the entry exists.
    m_Ini.ReadString(L"New", L"Name", szValue, 8, nullptr);
    EXPECT_STREQ(L"棋牌", szValue);
}

TEST_F(IniFileTest, ScrambledStrings) {
    const wchar_t* pszSecret = L"记住的值 12345";
    ASSERT_TRUE(m_Ini.WriteStringWithEncrypt(L"Secret", L"Plain", pszSecret));
    ASSERT_TRUE(m_Ini.WriteStringWithEncryptFake(L"Secret", L"Fake", pszSecret));

    wchar_t szRaw[1024];
    m_Ini.ReadString(L"Secret", L"Plain", szRaw, 1024, nullptr);
    // The secret has 10 characters, so it takes two blocks of 64 digits.
    EXPECT_EQ(128u, wcslen(szRaw));
    EXPECT_EQ(nullptr, wcsstr(szRaw, L"12345")) << "not stored in the clear";
    m_Ini.ReadString(L"Secret", L"Fake", szRaw, 1024, nullptr);
    // The fake form is one character longer; the check below wants a digit or capital letter in
    // front.
    EXPECT_EQ(129u, wcslen(szRaw));
    EXPECT_NE(nullptr, wcschr(L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", szRaw[0]));

    struct Case {
        const char* pszName;
        bool bFake;
        const wchar_t* pszSection;
        const wchar_t* pszKey;
        const wchar_t* pszDefault;
        WORD wSize;
        // A default replaces a missing entry only; a value that exists but cannot be opened reads
        // as empty. Mixing the two forms fails by size: 129 is not a whole number of 64-digit
        // blocks, and a plain value without its first character has 127. Size 10 fails because the
        // text needs 11 with its terminator.
        const wchar_t* pszExpected;
    } Cases[] = {
        {"plain", false, L"Secret", L"Plain", L"d", 64, pszSecret},
        {"fake", true, L"Secret", L"Fake", L"d", 64, pszSecret},
        {"fake read as plain", false, L"Secret", L"Fake", L"d", 64, L""},
        {"plain read as fake", true, L"Secret", L"Plain", L"d", 64, L""},
        {"too small for the text", false, L"Secret", L"Plain", L"d", 10, L""},
        {"missing, null default", false, L"Secret", L"None", nullptr, 64, L""},
        {"missing, default", false, L"Secret", L"None", L"默认", 64, L"默认"},
        {"missing fake, default", true, L"Secret", L"None", L"默认", 64, L"默认"},
        {"damaged value", false, L"Values", L"Rect", L"d", 64, L""},
    };
    for (const Case& c : Cases) {
        wchar_t szValue[64];
        wmemset(szValue, L'?', 64);
        const wchar_t* pszResult =
            c.bFake ? m_Ini.ReadStringWithEncryptFake(c.pszSection, c.pszKey, szValue, c.wSize, c.pszDefault)
                    : m_Ini.ReadStringWithEncrypt(c.pszSection, c.pszKey, szValue, c.wSize, c.pszDefault);
        EXPECT_EQ(szValue, pszResult) << c.pszName;
        EXPECT_STREQ(c.pszExpected, szValue) << c.pszName;
    }

    // One character past the limit of 63, so both writers must report failure.
    std::wstring Long(64, L'x');
    EXPECT_FALSE(m_Ini.WriteStringWithEncrypt(L"Secret", L"Long", Long.c_str()));
    EXPECT_FALSE(m_Ini.WriteStringWithEncryptFake(L"Secret", L"Long", Long.c_str()));
}

TEST(IniFile, MissingFile) {
    CIniFile Ini;
    std::wstring Folder = zqtest::ScratchDir(L"BaseLibIniMissing");
    Ini.SetIniFilePath(Folder.c_str(), L"Nothing.ini");
    EXPECT_EQ(9u, Ini.ReadInt(L"A", L"B", 9));
    wchar_t szValue[16];
    Ini.ReadString(L"A", L"B", szValue, 16, L"default");
    EXPECT_STREQ(L"default", szValue);
    // Left unset because only the return value is checked here.
    RECT Rect;
    EXPECT_FALSE(Ini.ReadRect(Rect, L"A", L"B"));
    DWORD dwColor = 1;
    EXPECT_FALSE(Ini.ReadColor(dwColor, L"A", L"B"));
    EXPECT_EQ(0u, dwColor);
    // The reads above accept a missing file, but a write does not create the missing folder.
    Ini.SetIniFilePath((Folder + L"NoFolder\\").c_str(), L"Nothing.ini");
    EXPECT_FALSE(Ini.WriteString(L"A", L"B", L"C")) << "folder does not exist";
}

TEST(IniFile, Paths) {
    CIniFile Ini;
    // Before a path is set the getter gives an empty string, not null.
    EXPECT_STREQ(L"", Ini.GetIniFilePath());

    std::wstring Folder(200, L'f'), File(100, L'n');
    Ini.SetIniFilePath(Folder.c_str(), File.c_str());
    // The 300 characters are cut to 259, leaving room for the terminator in MAX_PATH: all 200 of
    // the folder and 59 of the name.
    EXPECT_EQ((Folder + File).substr(0, MAX_PATH - 1), Ini.GetIniFilePath());
    Ini.SetIniFilePathFull((Folder + File).c_str());
    EXPECT_EQ(MAX_PATH - 1u, wcslen(Ini.GetIniFilePath()));

    // A bare name is placed in the folder of BaseLib.dll, not in the current directory.
    Ini.SetIniFilePath(L"Config.ini");
    wchar_t szModule[MAX_PATH];
    GetModuleFileNameW(GetModuleHandleW(L"BaseLib.dll"), szModule, MAX_PATH);
    std::wstring Expected(szModule);
    // Cuts the file name off the module path and keeps the backslash before it.
    Expected = Expected.substr(0, Expected.size() - wcslen(L"BaseLib.dll")) + L"Config.ini";
    EXPECT_EQ(Expected, Ini.GetIniFilePath());

    CIniFile Copy(Ini);
    EXPECT_EQ(Expected, Copy.GetIniFilePath());
}

}  // namespace
