// The three-card game's table plug-in, loaded as the room loads it: chairs
// and rules per table from a "TableGameInfo.ini" fixture, the special
// pictures, the "PK 桌" label and the interface versions.
#include <gtest/gtest.h>
#include "support/TestSupport.h"
#include "controls_skin/SkinTestUtil.h"
#include "components/tableboard/TableBoard.h"
#include "TableInfoFixture.h"
#include "framework/framework.h"
#include <string>
#include <vector>

namespace {

// Loads the plug-in DLL once for the whole suite and checks its boards by chair count and by the
// pixels they draw. The suite setup fills a scratch folder with the settings and pictures, makes
// it the current folder and fetches the factory function. Each test then makes boards through
// Board(), which loads one table's settings at once, so the right current folder must be set
// before that call. Drawing goes to memory surfaces, where these distinct colours tell from one
// pixel which picture was used.
const COLORREF kPlayingEx = RGB(200, 0, 0);
const COLORREF kPlayingSpe = RGB(0, 160, 0);
const COLORREF kNormalSpe = RGB(0, 0, 180);
const COLORREF kBack = RGB(90, 90, 90);

// A bitmap file of one colour.
void WriteBitmap(const std::wstring& path, int cx, int cy, COLORREF cr) {
    // A failed ASSERT leaves only this helper, so the suite setup goes on and the tests then fail
    // on the missing picture.
    ASSERT_TRUE(skintest::WriteBmp24(path, cx, cy, [cr](int, int) { return cr; }));
}

void WriteText(const std::wstring& path, const char* text) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD n = 0;
    // The length leaves out the terminating null, so the file ends with the last line break of the
    // text.
    WriteFile(h, text, (DWORD)strlen(text), &n, nullptr);
    CloseHandle(h);
}


// The plug-in of the game whose process file is "ZaJinHua.exe", loaded from
// the program folder with a current folder holding the game's files: the
// "Ex" idle picture is missing on purpose.
class TableBoard : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        wchar_t saved[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, saved);
        saved_ = saved;
        folder_ = zqtest::ScratchDir(L"tableboard");
        // Joined without a separator, so the scratch path has to end in a backslash.
        std::wstring game = folder_ + L"ZaJinHua\\";
        CreateDirectoryW(game.c_str(), nullptr);
        WriteText(game + L"TableGameInfo.ini", kTableInfo);
        WriteBitmap(game + L"TablePlayingEx.bmp", 40, 30, kPlayingEx);
        WriteBitmap(game + L"TablePlayingSpe.bmp", 40, 30, kPlayingSpe);
        WriteBitmap(game + L"TableNormalSpe.bmp", 40, 30, kNormalSpe);
        SetCurrentDirectoryW(folder_.c_str());

        std::wstring process = L"ZaJinHua.exe";
        wchar_t file[MAX_PATH];
        // The DLL name is the process name up to its first dot plus a suffix: the dot of
        // "ZaJinHua.exe" is at 8, which gives "ZaJinHuaTableBoard.dll". It is loaded by full path,
        // so the changed current folder does not matter for finding it.
        _snwprintf(file, MAX_PATH, L"%sTableBoard.dll", process.substr(0, process.find(L'.')).c_str());
        module_ = LoadLibraryW((zqtest::BinDir() + file).c_str());
        ASSERT_NE(nullptr, module_) << "ZaJinHuaTableBoard.dll in build/bin";
        create_ = reinterpret_cast<TABLE_BOARD_CREATE>(GetProcAddress(module_, "CreateTableBoard"));
        ASSERT_NE(nullptr, create_);
    }
    // Puts the current folder back, so that later suites of the same program do not run inside the
    // scratch folder.
    static void TearDownTestSuite() { SetCurrentDirectoryW(saved_.c_str()); }

    // The table comes first here, while the ini sections and the case list name the server first:
    // Board(5, 7) reads [ServerID7_TableID5]. The fixture owns the board and releases it in
    // TearDown, so tests must not. A failed creation is reported but still returned as null.
    ITableBoard* Board(WORD table, WORD server) {
        ITableBoard* p = static_cast<ITableBoard*>(create_(IID_ITableBoard, VER_ITableBoard));
        EXPECT_NE(nullptr, p);
        if (p != nullptr) p->LoadTableConfig(table, server);
        boards_.push_back(p);
        return p;
    }
    void TearDown() override {
        for (ITableBoard* p : boards_)
            if (p != nullptr) p->Release();
    }
    // What DrawTable drew at (5, 5): the colour, or kBack for nothing.
    static COLORREF Drawn(ITableBoard* p, bool playing, bool* result) {
        zqtest::Surface surface(60, 50, kBack);
        *result = p->DrawTable(CDC::FromHandle(surface.hdc()), playing);
        // The pictures are 40 by 30, so one drawn from the top left corner covers this point.
        return surface.At(5, 5);
    }
    // Pixels of the label colour round (width / 2, height / 2 - 43).
    static int Label(ITableBoard* p) {
        zqtest::Surface surface(200, 160, kBack);
        p->DrawTableText(CDC::FromHandle(surface.hdc()), 200, 160);
        int n = 0;
        // For 200 by 160 the label's centre is (100, 37), well inside this area. Only exact
        // matches count, so blended glyph edges are missed and callers can compare the result only
        // with zero.
        for (int y = 30; y < 60; y++)
            for (int x = 60; x < 140; x++)
                if (surface.At(x, y) == RGB(230, 230, 230)) n++;
        return n;
    }

    static std::wstring saved_, folder_;
    static HMODULE module_;
    static TABLE_BOARD_CREATE create_;
    std::vector<ITableBoard*> boards_;
};
std::wstring TableBoard::saved_, TableBoard::folder_;
HMODULE TableBoard::module_ = nullptr;
TABLE_BOARD_CREATE TableBoard::create_ = nullptr;

TEST_F(TableBoard, ChairsAndPicturesPerTable) {
    // The return value and the colour are expected separately, since table 4 answers true for its
    // idle picture yet leaves the ground untouched. Table 9 guards against cut-off numbers: 65538
    // would become 2 in 16 bits and 257 would become 1 in 8, but 5 chairs and no picture are
    // wanted.
    struct Case {
        WORD server, table;
        WORD chairs;
        bool drawsPlaying;
        COLORREF playing;
        bool drawsIdle;
        COLORREF idle;
    } cases[] = {
        {7, 99, 5, false, kBack, false, kBack},           // no section: defaults
        {7, 1, 2, false, kBack, false, kBack},            // below 2 becomes 2
        {7, 2, 2, false, kBack, false, kBack},
        {7, 3, 5, false, kBack, false, kBack},            // 9 kept, 5 answered
        {7, 4, 3, true, kPlayingEx, true, kBack},         // "Ex"; its idle picture is missing
        {7, 5, 2, true, kPlayingSpe, true, kNormalSpe},   // two chairs drop the special rule
        {7, 6, 2, false, kBack, false, kBack},
        {7, 7, 4, true, kPlayingSpe, true, kNormalSpe},
        {7, 8, 5, false, kBack, false, kBack},            // not numbers: the defaults
        {7, 9, 5, false, kBack, false, kBack},            // beyond the fields: the defaults
        {8, 1, 4, true, kPlayingEx, true, kBack},
    };
    for (const Case& c : cases) {
        ITableBoard* p = Board(c.table, c.server);
        // Board() only records a null, so the test has to stop here before using it.
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(c.chairs, p->GetChairCount()) << c.server << "/" << c.table;
        bool result = false;
        EXPECT_EQ(c.playing, Drawn(p, true, &result)) << c.server << "/" << c.table;
        EXPECT_EQ(c.drawsPlaying, result) << c.server << "/" << c.table;
        // Reuses result, so the check of the playing answer has to come before this call.
        EXPECT_EQ(c.idle, Drawn(p, false, &result)) << c.server << "/" << c.table;
        EXPECT_EQ(c.drawsIdle, result) << c.server << "/" << c.table;
    }
}

TEST_F(TableBoard, PkLabelOnIdleTwoChairTables) {
    // PlayerCount=0 is raised to two chairs, which gives the label; table 99 has no section and
    // gets five.
    ITableBoard* pk = Board(1, 7);
    ITableBoard* five = Board(99, 7);
    EXPECT_GT(Label(pk), 0);
    EXPECT_EQ(0, Label(five));

    // Each array has one byte set, so a test for any nonzero byte could not tell playing from
    // idle.
    const BYTE playing[2] = {0, 1}, idle[2] = {1, 0};
    zqtest::Surface surface(10, 10);
    // The call answers false each time but still stores the state that the next DrawTableText goes
    // by, so the order of these steps matters.
    EXPECT_FALSE(pk->DrawTableStatus(CDC::FromHandle(surface.hdc()), playing));
    EXPECT_EQ(0, Label(pk)) << "no label while the table plays";
    EXPECT_FALSE(pk->DrawTableStatus(CDC::FromHandle(surface.hdc()), nullptr));
    EXPECT_EQ(0, Label(pk)) << "a missing status keeps the last one";
    EXPECT_FALSE(pk->DrawTableStatus(CDC::FromHandle(surface.hdc()), idle));
    EXPECT_GT(Label(pk), 0);
}

TEST_F(TableBoard, WithoutGameFolderTheRoomDrawsItsOwn) {
    std::wstring empty = zqtest::ScratchDir(L"tableboard_empty");
    SetCurrentDirectoryW(empty.c_str());
    ITableBoard* p = Board(5, 7);
    // The good folder is back before anything is drawn, so the missing files must already have
    // counted while the board was loaded. With its files this table has two chairs and a playing
    // picture.
    SetCurrentDirectoryW(folder_.c_str());
    EXPECT_EQ(5, p->GetChairCount());
    bool result = true;
    Drawn(p, true, &result);
    EXPECT_FALSE(result);
}

TEST_F(TableBoard, InterfaceVersions) {
    struct Case {
        const GUID* iid;
        DWORD version;
        bool made;
    } cases[] = {
        {&IID_ITableBoard, 0x01010100, true}, {&IID_ITableBoard, 0x01010000, true},
        {&IID_ITableBoard, 0x01010200, false}, {&IID_ITableBoard, 0x01020100, false},
        {&IID_IZQUnknown, VER_IZQUnknown, true},
    };
    for (const Case& c : cases) {
        IZQUnknown* p = static_cast<IZQUnknown*>(create_(*c.iid, c.version));
        EXPECT_EQ(c.made, p != nullptr) << std::hex << c.version;
        // These objects bypass Board(), so TearDown does not know them and they are released here.
        if (p != nullptr) EXPECT_TRUE(p->Release());
    }
}

}  // namespace
