// HallRes.dll loaded as the lobby loads it: the resource table against the
// lobby's list, every picture present once, the cursor, the icons, the
// interface versions and the module version.
#include <gtest/gtest.h>
#include "support/TestSupport.h"
#include "components/hallres/HallResource.h"
#include "components/hallres/res/resource.h"
#include <set>
#include <string>
#include <vector>

namespace {

// The lobby's table: a PNG name, or a bitmap id (name null).
struct GoldenEntry {
    const wchar_t* png;
    UINT bitmap;
};
// The order is the contract: entry i here is compared with uResource[i] of the library. An entry
// added or removed in the middle shifts those after it, so both lists must change together.
std::vector<GoldenEntry> GoldenTable() {
    std::vector<GoldenEntry> t;
    auto png = [&](std::initializer_list<const wchar_t*> names) {
        for (const wchar_t* n : names) t.push_back({n, 0});
    };
    auto bmp = [&](std::initializer_list<UINT> ids) {
        for (UINT id : ids) t.push_back({nullptr, id});
    };
    // Both ends are included: 1155 to 1165 adds 11 entries.
    auto range = [&](UINT first, UINT last) {
        for (UINT id = first; id <= last; id++) t.push_back({nullptr, id});
    };
    png({L"LOBBY_FRAME_TITLE", L"LOBBY_FRAME_BT_6", L"LOBBY_FRAME_BT_5", L"LOBBY_FRAME_BT_4", L"LOBBY_FRAME_BT_3",
         L"LOBBY_FRAME_BT_2", L"LOBBY_FRAME_BT_1"});
    bmp({1043, 1074, 1078, 1080, 1088, 1108, 1109, 1107, 1110, 1116, 1227, 1226, 1225, 1117, 1119, 1120, 1121, 1122,
         1228, 1246, 1233, 1229, 1256});
    png({L"LOBBY_PLAZA_ENTER_ROOM_FLAG", L"LOBBY_PLAZA_BT_GAME_KIND_UNKNOW", L"LOBBY_PLAZA_PLAZA_BACK",
         L"LOBBY_PLAZA_SERVER_ITEM_NORMAL", L"LOBBY_PLAZA_SERVER_ITEM_HORVER", L"LOBBY_PLAZA_GAME_KIND_TITLE_UNKNOW",
         L"LOBBY_PLAZA_ABOUT_BACK", L"LOBBY_PLAZA_SERVER_HEAD_NORMAL", L"LOBBY_PLAZA_SERVER_HEAD_MATCH",
         L"LOBBY_PLAZA_SCROLL_SERVER_TIP"});
    range(1155, 1165);
    bmp({1230});
    png({L"LOBBY_LOGON_BACK", L"LOBBY_LOGON_REG_HINT_FRAME_T", L"LOBBY_LOGON_REG_HINT_FRAME_M",
         L"LOBBY_LOGON_REG_HINT_FRAME_B", L"LOBBY_LOGON_REG_ERROR", L"LOBBY_LOGON_REG_INPUT", L"LOBBY_LOGON_REG_RIGHT",
         L"LOBBY_LOGON_REG_BACK", L"LOBBY_LOGON_REG_SAFE_LEVEL", L"LOBBY_QUIT_BACK"});
    bmp({1209, 1206, 1207, 1208});
    range(1166, 1169);
    // A separate range because 1170 is not in the table.
    range(1171, 1177);
    png({L"LOBBY_ROOM_RIGHT_VIEW"});
    bmp({1200});
    png({L"LOBBY_STATUS_EFFECT", L"LOBBY_STATUS_BACK", L"LOBBY_STATUS_FRAME_BACK", L"LOBBY_STATUS_LOGO"});
    range(1178, 1185);
    bmp({1234, 1237, 1235, 1238, 1236});
    png({L"LOBBY_TABLE_READY", L"LOBBY_TABLE_LOCK", L"LOBBY_TABLE_MOUSE_MOVE_STATUS"});
    bmp({1189, 1190, 1192, 1193, 1241, 1239, 1240, 1247, 1195, 1216, 1217, 1218, 1219, 1257});
    png({L"LOBBY_SERVICE_BT_CHECK", L"LOBBY_SERVICE_BT_RADIO", L"LOBBY_SERVICE_OPTION_SELF_BACK",
         L"LOBBY_SERVICE_OPTION_SYSTEM_BACK", L"LOBBY_SERVICE_USER_STATUS", L"LOBBY_SERVICE_SAFE_HINT_TAG",
         L"LOBBY_SERVICE_SAFE_HINT_BACK"});
    bmp({1196, 1224, 1198, 1199, 1221, 1197, 1222});
    png({L"LOBBY_MATCH_BACK", L"LOBBY_MATCH_RATE", L"LOBBY_MATCH_RATE_MUMBER1", L"LOBBY_MATCH_RATE_MUMBER2",
         L"LOBBY_MATCH_LINE_STATUS"});
    bmp({1242, 1244, 1243, 1245, 1231, 1232});
    png({L"LOBBY_DOWN_LOAD_PROCESS_L", L"LOBBY_DOWN_LOAD_PROCESS_M", L"LOBBY_DOWN_LOAD_PROCESS_R"});
    bmp({1223, 1253, 1254, 1249, 1250, 1252, 1251, 1248});
    png({L"LOBBY_GAME_TASK_ITEM_BACK"});
    return t;
}

// Integer names are stored as "#1043", so ids and text names fit one kind of set. They must be
// told apart first, because an integer name is not a pointer to a string. Returning TRUE keeps the
// enumeration going.
BOOL CALLBACK CollectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) {
    auto* names = reinterpret_cast<std::set<std::wstring>*>(param);
    names->insert(IS_INTRESOURCE(name) ? L"#" + std::to_wstring((UINT)(UINT_PTR)name) : std::wstring(name));
    return TRUE;
}

// The library is loaded once and shared by the tests; each test makes its own interface pointer
// and releases it afterwards.
class HallRes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        module_ = LoadLibraryW((zqtest::BinDir() + L"HallRes.dll").c_str());
        // Stops before GetProcAddress is called for a library that did not load.
        ASSERT_NE(nullptr, module_);
        create_ = reinterpret_cast<ZQ_CREATE_FUNCTION>(GetProcAddress(module_, "CreateHallResource"));
        ASSERT_NE(nullptr, create_);
    }
    void SetUp() override {
        // Checked again for each test, so that a failed load shows as a failure and not as a call
        // through a null pointer.
        ASSERT_NE(nullptr, create_);
        hall_ = static_cast<IHallResource*>(create_(IID_IHallResource, VER_IHallResource));
        ASSERT_NE(nullptr, hall_);
    }
    void TearDown() override {
        // Still null when SetUp stopped early.
        if (hall_ != nullptr) hall_->Release();
    }
    static HMODULE module_;
    static ZQ_CREATE_FUNCTION create_;
    IHallResource* hall_ = nullptr;
};
HMODULE HallRes::module_ = nullptr;
ZQ_CREATE_FUNCTION HallRes::create_ = nullptr;

TEST_F(HallRes, ModuleVersionIsThree) {
    auto query = reinterpret_cast<ZQ_QUERY_VERSION_FUNCTION>(GetProcAddress(module_, "QueryVersion_VER_HALLRES"));
    ASSERT_NE(nullptr, query);
    EXPECT_EQ(3, query());
    // The instance handed out for loading resources must be the library itself, not the program
    // that loaded it.
    EXPECT_EQ((HINSTANCE)module_, hall_->GetResInstance());
}

TEST_F(HallRes, InterfaceVersions) {
    // An older third byte is served: 0x01010000 works where 0x01010100 does. A newer one,
    // 0x01010200, or another second byte, 0x01020100, gets null.
    struct Case {
        const GUID* iid;
        DWORD version;
        bool made;
    } cases[] = {
        {&IID_IHallResource, 0x01010100, true}, {&IID_IHallResource, 0x01010000, true},
        {&IID_IHallResource, 0x01010200, false}, {&IID_IHallResource, 0x01020100, false},
        {&IID_IZQUnknown, VER_IZQUnknown, true}, {&IID_IZQUnknown, 0x01020100, false},
    };
    for (const Case& c : cases) {
        IZQUnknown* p = static_cast<IZQUnknown*>(create_(*c.iid, c.version));
        EXPECT_EQ(c.made, p != nullptr) << std::hex << c.version;
        if (p != nullptr) {
            // An existing object must accept the same ids and versions as the create function.
            EXPECT_EQ(c.made, hall_->QueryInterface(*c.iid, c.version) != nullptr);
            p->Release();
        }
    }
}

TEST_F(HallRes, TableMatchesTheLobbyList) {
    std::vector<GoldenEntry> golden = GoldenTable();
    // Must stop the test on failure, because the loop below indexes the golden list up to
    // HALL_RESOURCE_COUNT.
    ASSERT_EQ((size_t)HALL_RESOURCE_COUNT, golden.size());

    tagHallResourceTable first, second;
    // Filled with 0xCD and not zero, so that an entry the library does not write stands out: the
    // pattern equals none of the ids in the golden list.
    memset(&first, 0xCD, sizeof(first));
    memset(&second, 0xCD, sizeof(second));
    EXPECT_TRUE(hall_->FillResourceTable(&first));
    EXPECT_TRUE(hall_->FillResourceTable(&second));
    EXPECT_EQ(0, memcmp(&first, &second, sizeof(first))) << "a second table is filled fully";

    // FindResourceExW looks the picture up under this language, so one stored only under another
    // language does not pass for it.
    const LANGID chinese = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
    for (int i = 0; i < HALL_RESOURCE_COUNT; i++) {
        UINT_PTR entry = second.uResource[i];
        if (golden[i].png != nullptr) {
            // Values below 0x10000 are integer resource ids, larger ones are pointers to a name.
            // This has to stop the test before the value is read as a string.
            ASSERT_GE(entry, (UINT_PTR)0x10000) << i;
            const wchar_t* name = reinterpret_cast<const wchar_t*>(entry);
            EXPECT_STREQ(golden[i].png, name) << i;
            EXPECT_NE(nullptr, FindResourceExW(module_, L"PNG", name, chinese)) << i;
        } else {
            EXPECT_EQ((UINT_PTR)golden[i].bitmap, entry) << i;
            EXPECT_NE(nullptr, FindResourceExW(module_, RT_BITMAP, MAKEINTRESOURCEW(entry), chinese)) << i;
            // Finding the resource does not prove that it is a usable bitmap, so it is loaded too.
            // Sizes of 0 keep its real size, and without LR_SHARED the handle belongs to the
            // caller, who deletes it.
            HBITMAP hBitmap = (HBITMAP)LoadImageW(module_, MAKEINTRESOURCEW(entry), IMAGE_BITMAP, 0, 0, 0);
            EXPECT_NE(nullptr, hBitmap) << i;
            if (hBitmap != nullptr) DeleteObject(hBitmap);
        }
    }
}

TEST_F(HallRes, EveryPictureIsNamedByOneEntry) {
    std::set<std::wstring> pngs, bitmaps, listed;
    EnumResourceNamesW(module_, L"PNG", CollectName, (LONG_PTR)&pngs);
    EnumResourceNamesW(module_, RT_BITMAP, CollectName, (LONG_PTR)&bitmaps);
    EXPECT_EQ(51u, pngs.size());
    // The table's 99 and the library's own pictures of resource.h, which
    // the table does not name.
    std::vector<std::wstring> Own;
    for (UINT uID : {IDB_HALL_LOGON_LINK, IDB_HALL_LOGON_OK, IDB_HALL_LOGON_REGISTER, IDB_HALL_LOGON_RECORD})
        Own.push_back(L"#" + std::to_wstring(uID));
    // The four pictures of Own bring the expected number to 103. A new picture in the library
    // needs either a table entry or a line in Own.
    EXPECT_EQ(99u + Own.size(), bitmaps.size());
    for (const std::wstring& Key : Own) EXPECT_EQ(1u, bitmaps.count(Key)) << Key.c_str();
    for (const GoldenEntry& e : GoldenTable()) {
        std::wstring key = e.png != nullptr ? std::wstring(e.png) : L"#" + std::to_wstring(e.bitmap);
        // insert reports false for a key that is already there, which reveals an entry listed
        // twice.
        EXPECT_TRUE(listed.insert(key).second) << "listed twice";
        // The sum is 0 for a picture missing from the library and 2 for a name found in both
        // kinds; only 1 is right.
        EXPECT_TRUE(pngs.count(key) + bitmaps.count(key) == 1) << "not in the library";
    }
    // 51 PNGs and 99 bitmaps. With no entry listed twice and each one found, this leaves no
    // picture outside both the table and Own.
    EXPECT_EQ(150u, listed.size());
    for (const std::wstring& Key : Own) EXPECT_EQ(0u, listed.count(Key));
}

TEST_F(HallRes, NullTableIsRefused) { EXPECT_FALSE(hall_->FillResourceTable(nullptr)); }

// The number of images of a group icon.
int GroupIconImages(HMODULE module, UINT id) {
    // A group icon starts with three WORDs, the third being the number of images. A missing
    // resource, or one shorter than these 6 bytes, gives -1, which no expected count equals.
    HRSRC hRes = FindResourceW(module, MAKEINTRESOURCEW(id), RT_GROUP_ICON);
    if (hRes == nullptr || SizeofResource(module, hRes) < 6) return -1;
    const WORD* dir = static_cast<const WORD*>(LockResource(LoadResource(module, hRes)));
    return dir[2];
}

TEST_F(HallRes, IconsAndCursor) {
    // Kinds 0 to 2 exist; the first value past either end and a large one must give null.
    struct Case {
        int kind;
        bool present;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {-1, false}, {1000, false}};
    for (const Case& c : cases) EXPECT_EQ(c.present, hall_->GetHallIcon(c.kind) != nullptr) << c.kind;
    EXPECT_EQ(6, GroupIconImages(module_, 128));
    EXPECT_EQ(1, GroupIconImages(module_, 206));
    EXPECT_EQ(2, GroupIconImages(module_, 205));

    HCURSOR hCursor = hall_->GetHallCursor();
    ASSERT_NE(nullptr, hCursor);
    EXPECT_NE(nullptr, FindResourceW(module_, MAKEINTRESOURCEW(1042), RT_GROUP_CURSOR));
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(hCursor, &info));
    // GetIconInfo serves icons and cursors alike; fIcon is false for a cursor.
    EXPECT_FALSE(info.fIcon);
    // GetIconInfo creates copies of the bitmaps that the caller has to delete. The colour bitmap
    // is null for a black and white cursor.
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
}

}  // namespace
