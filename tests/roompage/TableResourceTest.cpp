// The table resource of a kind folder: the folder from the kind's program
// name, the ini's positions with their per-layout fallbacks, the pictures
// and HallRes's stand-ins, and the match rooms' own tables.
#include "hall/room/TableResource.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// The file extension decides the format CImage::Save writes, so one helper makes both the BMP and
// the PNG files. A failed ASSERT leaves only this helper; the calling test runs on.
void WritePicture(const std::wstring& path, int cx, int cy) {
    CImage Image;
    ASSERT_TRUE(Image.Create(cx, cy, 24));
    ASSERT_TRUE(SUCCEEDED(Image.Save(path.c_str()))) << std::string(path.begin(), path.end());
}

// CREATE_ALWAYS empties an existing file, so a test may write the same ini again. The bytes go out
// as they are, with no terminator and no byte order mark.
void WriteText(const std::wstring& path, const char* text) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD n = 0;
    WriteFile(h, text, (DWORD)strlen(text), &n, nullptr);
    CloseHandle(h);
}

// The gaps matter as much as the keys: there is no Ready2, nothing for chair 3, and [Position3]
// holds only Chair0 and DrawStyle0. Filling one of them in would take away a fallback the tests
// below rely on.
const char kConfig[] =
    "[Color]\r\nAccounts=10,20,30\r\nTableID=255,0,0\r\n"
    "[Position]\r\nLock=90,80\r\nTableID=70,170,130,185\r\n"
    "Accounts0=1,2,3,4\r\nChair0=10,10,50,50\r\nReady0=5,6\r\nDrawStyle0=34\r\n"
    "Accounts1=11,12,13,14\r\nChair1=60,10,100,50\r\nReady1=15,16\r\n"
    "Accounts2=21,22,23,24\r\nChair2=10,60,50,100\r\n"
    "[Position3]\r\nChair0=110,110,150,150\r\nDrawStyle0=4\r\n";

class TableResourceTest : public ::testing::Test {
protected:
    // Names are appended to the scratch folder directly, so it has to end in a backslash, as Kind
    // does. Res gets its folder and the HallRes handle here, before a test loads anything.
    void SetUp() override {
        Program = zqtest::ScratchDir(L"table_resource");
        Kind = Program + L"Cards\\";
        CreateDirectoryW(Kind.c_str(), nullptr);
        hHallRes = LoadLibraryW((zqtest::TestDir() + L"HallRes.dll").c_str());
        ASSERT_NE(nullptr, hHallRes);
        Res.SetResourcePlaces(Program.c_str(), hHallRes);
    }
    // Res goes first because it was given the HallRes handle. TearDown also runs after a failed
    // ASSERT in SetUp, hence the null check.
    void TearDown() override {
        Res.DestroyTableResource();
        if (hHallRes != nullptr) FreeLibrary(hHallRes);
    }
    // These are the three pictures an ordinary room cannot load without. The 200 by 150 of the
    // tables is what the tests expect back as table width and height.
    void WriteTables() {
        WritePicture(Kind + L"TablePlaying.BMP", 200, 150);
        WritePicture(Kind + L"TableNormal.BMP", 200, 150);
        WritePicture(Kind + L"TABLE_FILL.bmp", 20, 20);
    }
    std::wstring Program, Kind;
    HMODULE hHallRes = nullptr;
    CTableResource Res;
    tagGameServerInfo Server = {};
};

// The folder is the part before the first dot, so "Two.Dots.exe" gives "Two". A name with a slash,
// backslash or colon is refused, as is one with nothing before the dot, which keeps the result a
// single folder name.
TEST(TableKindFolder, FromTheProgramName) {
    struct {
        const wchar_t* pszProcess;
        bool bResult;
        const wchar_t* pszFolder;
    } const kCases[] = {
        {L"TileClient.exe", true, L"TileClient"},
        {L"NoDot", true, L"NoDot"},
        {L"Two.Dots.exe", true, L"Two"},
        {L"..\\Evil.exe", false, L""},
        {L"sub/Evil.exe", false, L""},
        {L"C:Evil.exe", false, L""},
        {L".exe", false, L""},
        {L"..", false, L""},
        {L"", false, L""},
    };
    for (auto& c : kCases) {
        // The buffer starts with text in it so that the refused names prove it is emptied, not
        // just left alone.
        WCHAR szFolder[64] = L"junk";
        EXPECT_EQ(c.bResult, GetTableKindFolder(c.pszProcess, szFolder)) << c.pszProcess;
        EXPECT_STREQ(c.pszFolder, szFolder) << c.pszProcess;
    }
    WCHAR szFolder[64];
    // 80 characters are cut to 63 plus the terminator, and the call still succeeds.
    std::wstring Long(80, L'a');
    EXPECT_TRUE(GetTableKindFolder(Long.c_str(), szFolder));
    EXPECT_EQ(63u, wcslen(szFolder));
}

// The first index of the position arrays is the layout, one less than its number of players; the
// second is the chair.
TEST_F(TableResourceTest, PositionsAndFallbacks) {
    WriteTables();
    WriteText(Kind + L"TableConfig.ini", kConfig);
    ASSERT_TRUE(Res.LoadTableResource(L"Cards", 4, &Server));
    EXPECT_EQ(200, Res.m_wTableWidth);
    EXPECT_EQ(150, Res.m_wTableHeight);
    EXPECT_EQ(RGB(10, 20, 30), Res.m_crAccounts);
    EXPECT_EQ(RGB(255, 0, 0), Res.m_crTableID);
    EXPECT_EQ(0u, Res.m_crNote);
    EXPECT_EQ(90, Res.m_ptLock.x);
    EXPECT_EQ(185, Res.m_rcTableID.bottom);
    EXPECT_EQ(34, Res.m_nDrawStyle[0][0]);
    EXPECT_EQ(0, Res.m_nDrawStyle[0][1]);   // missing: right-aligned at the top
    EXPECT_EQ(15, Res.m_ptReady[0][1].x);
    // Layout 2 (three players) is "Position3": its chair 0 is its own, chair 1
    // and the styles of the rest fall back to "Position".
    EXPECT_EQ(110, Res.m_rcChair[2][0].left);
    EXPECT_EQ(4, Res.m_nDrawStyle[2][0]);
    EXPECT_EQ(60, Res.m_rcChair[2][1].left);
    EXPECT_EQ(11, Res.m_rcAccounts[2][1].left);
    // The four-player layout has no section of its own, so its chair 0 is the 10,10,50,50 of
    // [Position].
    EXPECT_EQ(10, Res.m_rcChair[3][0].left);
    // Chair 3 has no keys anywhere.
    EXPECT_EQ(0, Res.m_rcChair[3][3].right);
    // Without pictures of their own the ready and lock marks come from HallRes.
    EXPECT_FALSE(Res.m_ImageReady.IsNull());
    EXPECT_FALSE(Res.m_ImageLock.IsNull());
    EXPECT_FALSE(Res.m_ImageFocus.IsNull());
    EXPECT_TRUE(Res.m_ImageFaceBack.IsNull());
}

TEST_F(TableResourceTest, OwnMarksAndManyChairs) {
    WriteTables();
    WriteText(Kind + L"TableConfig.ini", kConfig);
    WritePicture(Kind + L"TABLE_READY.png", 13, 11);
    WritePicture(Kind + L"TableFaceBack.png", 50, 50);
    ASSERT_TRUE(Res.LoadTableResource(L"Cards", 12, &Server));
    EXPECT_EQ(13, Res.m_ImageReady.GetWidth());
    EXPECT_FALSE(Res.m_ImageFaceBack.IsNull());
    // Twelve chairs read only the keys of index 0.
    EXPECT_EQ(10, Res.m_rcChair[0][0].left);
    // [Position] does give a Chair1 with right edge 100; the zero shows that it was not read for
    // twelve chairs.
    EXPECT_EQ(0, Res.m_rcChair[0][1].right);
    EXPECT_EQ(0, Res.m_rcChair[1][0].right);
}

TEST_F(TableResourceTest, MissingTablePicturesFailTheLoad) {
    const wchar_t* kFiles[] = {L"TablePlaying.BMP", L"TableNormal.BMP", L"TABLE_FILL.bmp"};
    for (const wchar_t* pszMissing : kFiles) {
        // Writing all three again restores the picture deleted in the round before, so exactly one
        // is missing each time.
        WriteTables();
        WriteText(Kind + L"TableConfig.ini", kConfig);
        DeleteFileW((Kind + pszMissing).c_str());
        EXPECT_FALSE(Res.LoadTableResource(L"Cards", 4, &Server)) << pszMissing;
        // A failed load leaves size, picture and positions at zero, even in the last round, where
        // both table pictures are present.
        EXPECT_EQ(0, Res.m_wTableWidth);
        EXPECT_TRUE(Res.m_ImageNormal.IsNull());
        EXPECT_EQ(0, Res.m_rcChair[0][0].right) << pszMissing;
    }
    EXPECT_FALSE(Res.LoadTableResource(L"Elsewhere", 4, &Server));
}

// WriteTables is not called, so these loads can succeed only with the tables from HallRes.
TEST_F(TableResourceTest, MatchRoomTables) {
    WriteText(Kind + L"TableConfig.ini", kConfig);
    Server.wServerType = GAME_GENRE_MATCH;
    // Four chairs: HallRes's tables and fixed places, whatever the file says.
    ASSERT_TRUE(Res.LoadTableResource(L"Cards", 4, &Server));
    EXPECT_FALSE(Res.m_ImageNormal.IsNull());
    // The ini says 70,170 for this corner; 64,243 are the fixed places.
    EXPECT_EQ(64, Res.m_rcTableID.left);
    EXPECT_EQ(243, Res.m_rcTableID.top);
    EXPECT_EQ(76, Res.m_rcChair[3][0].left);
    EXPECT_EQ(10, Res.m_rcAccounts[3][3].left);
    EXPECT_EQ(10, Res.m_rcChair[0][0].left);
    // Three chairs: HallRes's tables, the file's places.
    ASSERT_TRUE(Res.LoadTableResource(L"Cards", 3, &Server));
    // This second load uses the same Res without a destroy in between, so 70 instead of 64 also
    // shows that the fixed places do not linger.
    EXPECT_EQ(70, Res.m_rcTableID.left);
    EXPECT_EQ(110, Res.m_rcChair[2][0].left);
}

}  // namespace
