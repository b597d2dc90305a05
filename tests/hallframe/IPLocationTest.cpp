// The place database: a fixture built here with every record form (inline
// texts, country redirected, both redirected, area redirected, empty and
// over-long texts, GBK text), looked up at the first and last ranges, in
// gaps and at range starts; malformed files refused; the demo database.
#include "hall/frame/IPLocation.h"
#include "support/TestSupport.h"
#include "LobbyTestUtil.h"
#include "IPLocationFixture.h"
#include <gtest/gtest.h>
#include <string>
#include <functional>
#include <vector>

using lobbytest::U8;

namespace {

using iplocationtest::Bytes;
using iplocationtest::BuildFixture;
using iplocationtest::CFixture;
using iplocationtest::IP;

struct Lookup {
    DWORD dwAddress;
    std::wstring Country;
    std::wstring Area;
};

const std::vector<Lookup>& FixtureLookups() {
    static const std::vector<Lookup> kLookups = {
        {IP(0, 0, 0, 1), L"中国", L"北京市"},          // below the first range: the first record
        {IP(1, 0, 0, 0), L"中国", L"北京市"},          // the first range's start
        {IP(1, 255, 255, 255), L"中国", L"北京市"},
        {IP(5, 6, 7, 8), L"中国", L"北京市"},          // a gap: the range below
        {IP(10, 1, 2, 3), L"局域网", L"私有地址"},
        {IP(20, 0, 0, 0), L"美国", L"加州"},
        {IP(30, 9, 9, 9), L"局域网", L"测试网"},
        {IP(40, 0, 0, 1), L"未知", L"未知"},
        {IP(50, 1, 1, 1), L"日本", L"区域一"},
        {IP(60, 0, 0, 0), std::wstring(259, L'A'), L"长"},
        {IP(199, 255, 255, 255), std::wstring(259, L'A'), L"长"},
        {IP(200, 0, 0, 0), L"最后一段", L"末尾"},       // the last range's start
        {IP(233, 1, 2, 3), L"最后一段", L"末尾"},
        {IP(255, 255, 255, 255), L"最后一段", L"末尾"},
    };
    return kLookups;
}

TEST(IPLocation, FixtureLookupsInMemory) {
    Bytes Data = BuildFixture();
    for (const Lookup& L : FixtureLookups()) {
        SCOPED_TRACE(testing::Message() << std::hex << L.dwAddress);
        CString strCountry, strArea;
        ASSERT_TRUE(CIPLocation::LookupData(Data.data(), (DWORD)Data.size(), L.dwAddress, strCountry, strArea));
        EXPECT_EQ(L.Country, (const wchar_t*)strCountry) << U8(strCountry);
        EXPECT_EQ(L.Area, (const wchar_t*)strArea) << U8(strArea);
    }
}

// The message boxes the lookups would show.
std::vector<std::wstring> g_Boxes;
int WINAPI RecordBox(HWND hWnd, LPCWSTR pszText, LPCWSTR pszCaption, UINT uType) {
    g_Boxes.push_back(std::wstring(pszCaption) + L"|" + pszText + L"|" + std::to_wstring(uType) +
                      (hWnd == nullptr ? L"|no owner" : L"|owner"));
    return IDOK;
}

class IPLocationFile : public ::testing::Test {
protected:
    void SetUp() override {
        g_Boxes.clear();
        CIPLocation::SetMessageBoxFunction(RecordBox);
        m_Folder = zqtest::ScratchDir(L"LobbyIPLocation");
    }
    void TearDown() override { CIPLocation::SetMessageBoxFunction(nullptr); }
    std::wstring m_Folder;
};

TEST_F(IPLocationFile, LooksUpTheFileAndMovesToAnotherAddress) {
    Bytes Data = BuildFixture();
    std::wstring Path = m_Folder + L"ZQWry.Dat";
    ASSERT_TRUE(lobbytest::WriteBytes(Path, Data.data(), Data.size()));
    const BYTE cbFirst[4] = {1, 2, 3, 4};
    CIPLocation Location(cbFirst, Path.c_str());
    EXPECT_STREQ(L"中国", Location.GetCountry());
    EXPECT_STREQ(L"北京市", Location.GetArea());
    const BYTE cbLast[4] = {255, 255, 255, 255};
    Location.SetIPAddress(cbLast);
    EXPECT_STREQ(L"最后一段", Location.GetCountry());
    // The file is closed between lookups: it can be replaced.
    EXPECT_TRUE(DeleteFileW(Path.c_str()));
    EXPECT_TRUE(g_Boxes.empty());
}

TEST_F(IPLocationFile, MissingDatabaseShowsTheBoxAtEveryLookup) {
    const BYTE cbAddress[4] = {10, 0, 0, 1};
    CIPLocation Location(cbAddress, (m_Folder + L"Missing.Dat").c_str());
    EXPECT_STREQ(L"", Location.GetCountry());
    Location.SetIPAddress(cbAddress);
    std::vector<std::wstring> Expected(2, L"打开数据库失败|无法打开文件，请检查文件路径是否正确|0|no owner");
    EXPECT_EQ(Expected, g_Boxes);
    EXPECT_STREQ(L"", Location.GetCountry());
}

TEST_F(IPLocationFile, DemoDatabaseOfTheProgramFolder) {
    std::wstring Path = zqtest::BinDir() + L"ZQWry.Dat";
    struct {
        BYTE cbAddress[4];
        const wchar_t* pszCountry;
        const wchar_t* pszArea;
    } kCases[] = {
        {{0, 0, 0, 0}, L"保留地址", L"本网络"},         {{127, 0, 0, 1}, L"本机地址", L"本地回环"},
        {{10, 20, 30, 40}, L"局域网", L"私有地址"},     {{172, 16, 0, 1}, L"局域网", L"私有地址"},
        {{172, 32, 0, 1}, L"互联网", L"公网地址"},      {{192, 168, 1, 5}, L"局域网", L"私有地址"},
        {{8, 8, 8, 8}, L"互联网", L"公网地址"},         {{255, 255, 255, 254}, L"互联网", L"公网地址"},
        {{255, 255, 255, 255}, L"广播地址", L"受限广播"},
    };
    for (const auto& Case : kCases) {
        CIPLocation Location(Case.cbAddress, Path.c_str());
        EXPECT_STREQ(Case.pszCountry, Location.GetCountry()) << (int)Case.cbAddress[0] << "." << (int)Case.cbAddress[3];
        EXPECT_STREQ(Case.pszArea, Location.GetArea());
    }
    EXPECT_TRUE(g_Boxes.empty());
}

// Corruptions of the fixture: each is refused and the texts stay.
TEST(IPLocation, MalformedDatabasesAreRefused) {
    const Bytes Good = BuildFixture();
    DWORD dwFirst, dwLast;
    memcpy(&dwFirst, &Good[0], 4);
    memcpy(&dwLast, &Good[4], 4);
    auto Put = [](Bytes& b, size_t at, DWORD v, int n) {
        for (int i = 0; i < n; i++) b[at + i] = (BYTE)(v >> (8 * i));
    };
    struct {
        const char* pszName;
        std::function<void(Bytes&)> Corrupt;
        DWORD dwAddress;
    } kCases[] = {
        {"header cut", [](Bytes& b) { b.resize(7); }, IP(1, 0, 0, 0)},
        {"first above last", [&](Bytes& b) { Put(b, 0, dwLast + 7, 4); }, IP(1, 0, 0, 0)},
        {"index not whole records", [&](Bytes& b) { Put(b, 4, dwLast - 3, 4); }, IP(1, 0, 0, 0)},
        {"last record beyond the end", [&](Bytes& b) { Put(b, 4, dwLast + 7, 4); }, IP(1, 0, 0, 0)},
        {"index inside the header", [&](Bytes& b) { Put(b, 0, 2, 4); }, IP(1, 0, 0, 0)},
        {"index cut", [](Bytes& b) { b.resize(b.size() - 1); }, IP(1, 0, 0, 0)},
        {"record offset beyond the end", [&](Bytes& b) { Put(b, dwFirst + 4, 0xFFFFFF, 3); }, IP(1, 0, 0, 0)},
        {"record offset 0", [&](Bytes& b) { Put(b, dwFirst + 4, 0, 3); }, IP(1, 0, 0, 0)},
        {"record at the very end", [&](Bytes& b) { Put(b, dwLast + 4, (DWORD)b.size() - 2, 3); },
         IP(250, 0, 0, 0)},
        {"country redirect beyond the end",
         [&](Bytes& b) {
             DWORD dwRecord = 0;
             memcpy(&dwRecord, &b[dwFirst + 7 + 4], 3);  // the 10.x record: mode 2
             Put(b, dwRecord + 5, 0xFFFFF0, 3);
         },
         IP(10, 0, 0, 0)},
        {"text runs to the end unterminated",
         [&](Bytes& b) {
             // Point the last range at a record whose text is the index's tail.
             Put(b, dwLast + 4, dwLast, 3);
             for (size_t i = dwLast + 4; i < b.size(); i++) b[i] = b[i] ? b[i] : 'x';
         },
         IP(250, 0, 0, 0)},
    };
    for (const auto& Case : kCases) {
        SCOPED_TRACE(Case.pszName);
        Bytes Data = Good;
        Case.Corrupt(Data);
        CString strCountry = L"before", strArea = L"before";
        EXPECT_FALSE(CIPLocation::LookupData(Data.data(), (DWORD)Data.size(), Case.dwAddress, strCountry, strArea));
        EXPECT_STREQ(L"before", strCountry);
        EXPECT_STREQ(L"before", strArea);
    }
    CString strCountry, strArea;
    EXPECT_FALSE(CIPLocation::LookupData(nullptr, 100, 0, strCountry, strArea));
}

// Every cut of the fixture and every single-byte change of it is looked up
// without reading outside the data. A refused lookup leaves both texts as
// they were; a cut that is accepted read only bytes the whole fixture has, so
// it answers as the whole fixture does; an accepted change gives texts of at
// most 259 characters.
TEST(IPLocation, CutsAndFlipsStayInside) {
    const Bytes Good = BuildFixture();
    const DWORD dwFlipAddress = IP(30, 0, 0, 0);
    CString strGoodCountry, strGoodArea;
    ASSERT_TRUE(CIPLocation::LookupData(Good.data(), (DWORD)Good.size(), dwFlipAddress, strGoodCountry, strGoodArea));
    size_t nAccepted = 0;
    for (size_t n = 0; n <= Good.size(); n++) {
        // An exact-size copy on the heap, so reading past it would fault
        // under a checker and show as garbage otherwise.
        std::vector<BYTE> Cut(Good.begin(), Good.begin() + n);
        for (const Lookup& L : FixtureLookups()) {
            CString strCountry = L"before", strArea = L"before";
            bool bAccepted =
                CIPLocation::LookupData(Cut.empty() ? nullptr : Cut.data(), (DWORD)Cut.size(), L.dwAddress,
                                        strCountry, strArea);
            SCOPED_TRACE(testing::Message() << "cut at " << n << " of " << Good.size() << ", address " << std::hex
                                            << L.dwAddress);
            if (bAccepted) {
                nAccepted++;
                EXPECT_EQ(L.Country, (const wchar_t*)strCountry);
                EXPECT_EQ(L.Area, (const wchar_t*)strArea);
            } else {
                EXPECT_STREQ(L"before", strCountry);
                EXPECT_STREQ(L"before", strArea);
            }
        }
    }
    // The whole fixture answers every lookup.
    EXPECT_GE(nAccepted, FixtureLookups().size());
    for (size_t i = 0; i < Good.size(); i++) {
        SCOPED_TRACE(testing::Message() << "byte " << i << " changed");
        Bytes Flipped = Good;
        Flipped[i] ^= 0xFF;
        CString strCountry = L"before", strArea = L"before";
        if (CIPLocation::LookupData(Flipped.data(), (DWORD)Flipped.size(), dwFlipAddress, strCountry, strArea)) {
            EXPECT_LE(strCountry.GetLength(), 259);
            EXPECT_LE(strArea.GetLength(), 259);
            EXPECT_STRNE(L"before", strCountry);
        } else {
            EXPECT_STREQ(L"before", strCountry);
            EXPECT_STREQ(L"before", strArea);
        }
    }
}

}  // namespace
