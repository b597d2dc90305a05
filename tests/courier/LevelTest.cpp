// Levels, the level icon row, the game rank manager and the name card.
#include <gtest/gtest.h>
#include "CourierTestUtil.h"
#include "components/courier/GameRankManager.h"
#include "controls/SkinMenu.h"
#include "controls/SkinResourceManager.h"
#include <algorithm>
#include <string>
#include <vector>

namespace {

// ---- GetLevel ----

TEST(Level, ThresholdsAndExperienceToNext) {
    // toNext is the distance to the next threshold: 10 is 38 short of 48. Below 10 the level is
    // already 1, so 0 to 47 share that level while the distance is counted first to 10 and then to
    // 48. At level 100 the distance is 0.
    struct Case {
        DWORD experience;
        WORD level;
        DWORD toNext;
    } cases[] = {
        {0, 1, 10}, {9, 1, 1}, {10, 1, 38}, {47, 1, 1}, {48, 2, 78}, {125, 2, 1}, {126, 3, 130},
        {5529, 12, 1366}, {6031999, 99, 1}, {6032000, 100, 0}, {0xFFFFFFFF, 100, 0},
    };
    for (const Case& c : cases) {
        // A value that no row expects, so a distance left unwritten shows up, including at the top
        // level where 0 must be stored.
        DWORD toNext = 12345;
        EXPECT_EQ(c.level, GetLevel(c.experience, &toNext)) << c.experience;
        EXPECT_EQ(c.toNext, toNext) << c.experience;
    }
    // The first thresholds: each starts its level, one below stays below.
    const DWORD first[] = {10, 48, 126, 256, 450, 792, 1185, 1689, 2316, 3080, 4356, 5529};
    // Starts at 1 because 10 does not change the level: 9 and 10 are both level 1. For k = 1, 48
    // gives level 2, and 47 gives level 1 with one point missing.
    for (int k = 1; k < 12; k++) {
        // Null is allowed for the distance when the caller wants the level alone.
        EXPECT_EQ(k + 1, GetLevel(first[k], nullptr)) << first[k];
        DWORD toNext = 0;
        EXPECT_EQ(k, GetLevel(first[k] - 1, &toNext)) << first[k];
        EXPECT_EQ(1u, toNext) << first[k];
    }
}

// ---- DrawLevel ----

// The icon centres of the "ONLINE_LEVEL" strip as Courier holds it.
class LevelIcons : public ::testing::Test {
protected:
    // Needs Courier.dll already loaded, since GetModuleHandleW does not load it. The strip is five
    // icons of equal width side by side, and one pixel near the middle of each stands for that
    // icon.
    void SetUp() override {
        HMODULE hCourier = GetModuleHandleW(L"Courier.dll");
        ASSERT_TRUE(SUCCEEDED(strip_.LoadFromPngResource(hCourier, L"ONLINE_LEVEL")));
        width_ = strip_.GetWidth() / 5;
        height_ = strip_.GetHeight();
        ASSERT_GT(width_, 0);
        for (int k = 0; k < 5; k++) centre_[k] = strip_.GetPixel(k * width_ + width_ / 2 - 1, height_ / 2);
    }
    // The icon index drawn in each slot from x = 2 (-1 for the background).
    std::vector<int> Slots(WORD level, BYTE maxIcons) {
        // Sixteen icon widths leave room for the fourteen slots read below plus the offset of 2.
        // The white ground is what an empty slot shows.
        zqtest::Surface surface(width_ * 16, height_ + 4, RGB(255, 255, 255));
        DrawLevel(CDC::FromHandle(surface.hdc()), 2, 2, level, maxIcons);
        std::vector<int> slots;
        for (int slot = 0; slot < 14; slot++) {
            // Takes the same spot inside the slot as SetUp took inside the icon, shifted by the
            // drawing origin (2, 2). A different offset would compare unrelated pixels.
            COLORREF cr = surface.At(2 + slot * width_ + width_ / 2 - 1, 2 + height_ / 2);
            int found = -1;
            // A slot matches when red, green and blue are each within the tolerance of 3. The five
            // centre colours must therefore differ by more than that, or a later icon would
            // replace an earlier match.
            for (int k = 0; k < 5; k++) {
                if (zqtest::Near(GetRValue(cr), GetRValue(centre_[k]), 3) &&
                    zqtest::Near(GetGValue(cr), GetGValue(centre_[k]), 3) &&
                    zqtest::Near(GetBValue(cr), GetBValue(centre_[k]), 3))
                    found = k;
            }
            slots.push_back(found);
        }
        while (!slots.empty() && slots.back() == -1) slots.pop_back();
        // Empty slots at the end are gone by now, but a gap between icons stays as -1 and fails
        // the comparison.
        return slots;
    }
    CImage strip_;
    int width_ = 0, height_ = 0;
    COLORREF centre_[5] = {};
};

TEST_F(LevelIcons, IconRowsByLevel) {
    struct Case {
        WORD level;
        BYTE maxIcons;
        // Icons 3, 2, 1 and 0 are worth 64, 16, 4 and 1 levels, largest first: 100 is 64 + 16 + 16
        // + 4, giving 3, 2, 2, 1. When a level needs more than maxIcons, one icon beyond the limit
        // is drawn and then icon 4 as the marker. So 65 with a limit of 1 shows 3, 0, 4, while 64
        // with the same limit shows just 3.
        std::vector<int> icons;
    } cases[] = {
        {0, 10, {}},
        {1, 10, {0}},
        {5, 10, {1, 0}},
        {63, 6, {2, 2, 2, 1, 1, 1, 0, 4}},   // seven icons, then the marker
        {63, 9, {2, 2, 2, 1, 1, 1, 0, 0, 0}},
        {100, 10, {3, 2, 2, 1}},
        {64, 0, {3, 4}},
        {64, 1, {3}},
        {65, 1, {3, 0, 4}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.icons, Slots(c.level, c.maxIcons)) << "level " << c.level;
}

// ---- the game rank manager ----

IGameRankManager* NewRankManager(DWORD version = VER_IGameRankManager) {
    return static_cast<IGameRankManager*>(CreateGameRankManager(IID_IGameRankManager, version));
}

TEST(GameRankManager, FactoryAnswersItsVersions) {
    struct Case {
        // The pointer is to the interface id asked for. A lower third byte in the version is
        // served, a higher one is not, and neither is a different second byte. The base interface
        // can be requested too, but an unrelated one yields null.
        const GUID* iid;
        DWORD version;
        bool made;
    } cases[] = {
        {&IID_IGameRankManager, 0x01010100, true}, {&IID_IGameRankManager, 0x01010000, true},
        {&IID_IGameRankManager, 0x01010200, false}, {&IID_IGameRankManager, 0x01020100, false},
        {&IID_IZQUnknown, VER_IZQUnknown, true}, {&IID_IAvatarView, 0x01010100, false},
    };
    for (const Case& c : cases) {
        IZQUnknown* p = static_cast<IZQUnknown*>(CreateGameRankManager(*c.iid, c.version));
        EXPECT_EQ(c.made, p != nullptr) << std::hex << c.version;
        // Releases what the factory made, through the base interface; a refused request has
        // nothing to release.
        if (p != nullptr) EXPECT_TRUE(p->Release());
    }
}

TEST(GameRankManager, BuiltInTitlesWithoutItems) {
    IGameRankManager* p = NewRankManager();
    ASSERT_NE(nullptr, p);
    struct Case {
        INT64 score;
        const wchar_t* title;
    } cases[] = {
        {0, L"务农"}, {1999, L"务农"}, {2000, L"佃户"}, {7999, L"雇工"},
        {150000, L"财主"}, {999999999, L"赌神"}, {1000000000, L"职业赌神"}, {0x7FFFFFFFFFFFFFFFLL, L"职业赌神"},
        {-5, L"务农"}, {-0x7FFFFFFFFFFFFFFFLL, L"务农"},
    };
    // A title holds from its threshold up to the next one: 1999 still has the first title and 2000
    // has the second. Scores below zero get the first title, and scores beyond the last threshold
    // keep the last.
    for (const Case& c : cases) EXPECT_STREQ(c.title, p->GetLevelName(c.score)) << c.score;
    EXPECT_FALSE(p->IsLevelLoaded());
    // The built-in titles answer GetLevelName but do not count as loaded items.
    EXPECT_EQ(0, p->GetLevelCount());
    p->Release();
}

// Writes text as a code page 936 file.
void WriteAnsiFile(const std::wstring& path, const std::wstring& text) {
    // The first call only measures, the second fills a buffer of that size. As the length is
    // passed explicitly, no terminator is counted or written to the file.
    int n = WideCharToMultiByte(936, 0, text.c_str(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string bytes((size_t)n, '\0');
    WideCharToMultiByte(936, 0, text.c_str(), (int)text.size(), &bytes[0], n, nullptr, nullptr);
    // CREATE_ALWAYS empties a file left by an earlier run, so no old tail stays behind the new
    // text.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // A gtest ASSERT needs a void function and leaves this helper alone; the caller goes on with
    // the failure recorded.
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD written = 0;
    WriteFile(h, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
    CloseHandle(h);
}

// Creates the folder with its GameLevel.ini and returns the path in the form handed to
// LoadLevelFile, which the loading test also expects back from GetLevelDirectory.
std::wstring LevelFolder(const wchar_t* name, const std::wstring& ini) {
    std::wstring folder = zqtest::ScratchDir(name);
    WriteAnsiFile(folder + L"GameLevel.ini", ini);
    return folder.substr(0, folder.size() - 1);  // without the trailing backslash
}

// Items 3, 4 and 5 are refused, leaving five of the first eight. Item 9 is absent, so item 10 must
// not be read. Item 6 has a title of 16 characters, one more than is kept, and item 7 has its
// digits in the middle of other text.
const wchar_t kLevelIni[] =
    L"[LevelDescribe]\r\n"
    L"LevelItem1=新手,0\r\n"
    L"LevelItem2=  大户 ,12,345\r\n"
    L"LevelItem3=没有逗号\r\n"
    L"LevelItem4=溢出,99999999999\r\n"
    L"LevelItem5=,300\r\n"
    L"LevelItem6=一二三四五六七八九十甲乙丙丁戊己,4000\r\n"
    L"LevelItem7=高手,分数5000点\r\n"
    L"LevelItem8=宗师,20000\r\n"
    L"LevelItem10=不读,30000\r\n";

TEST(GameRankManager, LoadsGameLevelIniInCodePage936) {
    std::wstring folder = LevelFolder(L"rank_ini", kLevelIni);
    IGameRankManager* p = NewRankManager();
    ASSERT_NE(nullptr, p);
    EXPECT_TRUE(p->LoadLevelFile(folder.c_str(), false));
    EXPECT_TRUE(p->IsLevelLoaded());
    EXPECT_STREQ(folder.c_str(), p->GetLevelDirectory());

    // Values without a comma, with an empty title or a threshold beyond 32
    // bits are refused; reading stops at the first missing key.
    tagLevelItem items[8] = {};
    // Refused keys leave no empty places: the items from keys 1, 2, 6, 7 and 8 sit at indexes 0 to
    // 4. Both checks are fatal because the loop below relies on five entries.
    ASSERT_EQ(5, p->GetLevelCount());
    ASSERT_EQ(5, p->CopyLevelItems(items, 8));
    struct Expected {
        INT32 score;
        const wchar_t* title;
    } expected[] = {{0, L"新手"}, {12, L"大户 "}, {4000, L"一二三四五六七八九十甲乙丙丁戊"}, {5000, L"高手"}, {20000, L"宗师"}};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(expected[i].score, items[i].lLevelScore) << i;
        EXPECT_STREQ(expected[i].title, items[i].szLevelName) << i;
    }

    struct Case {
        INT64 score;
        const wchar_t* title;
    } cases[] = {{-1, L"新手"}, {0, L"新手"}, {11, L"新手"}, {12, L"大户 "}, {4999, L"一二三四五六七八九十甲乙丙丁戊"},
                 {5000, L"高手"}, {20000, L"宗师"}, {0x7FFFFFFFFFFFLL, L"宗师"}};
    // Loaded titles follow the same rule as the built-in ones: 11 still belongs to the item at 0,
    // 12 starts the next, and -1 falls back to the first.
    for (const Case& c : cases) EXPECT_STREQ(c.title, p->GetLevelName(c.score)) << c.score;

    // Capacity one below the count copies nothing.
    tagLevelItem few[4] = {};
    // A marker value, so that a partial copy into the too small array would be noticed.
    few[0].lLevelScore = 77;
    EXPECT_EQ(0, p->CopyLevelItems(few, 4));
    EXPECT_EQ(77, few[0].lLevelScore);

    // Loading again replaces the items.
    EXPECT_TRUE(p->LoadLevelFile(folder.c_str(), false));
    // Five, not ten: the second load does not add to the first.
    EXPECT_EQ(5, p->GetLevelCount());
    p->Release();
}

// One value: accepted ones fill the item, refused ones leave it as it was
// (also when the title before the comma was good).
TEST(GameRankManager, ParseLevelValue) {
    // Leading blanks of the title go and trailing ones stay. The number is the first run of digits
    // after the comma, so "12,345" gives 12, and no digits at all give 0. 2147483647 is the
    // largest INT32; one more is refused instead of wrapping.
    struct Case {
        const wchar_t* value;
        bool accepted;
        INT32 score;
        const wchar_t* title;
    } cases[] = {
        {L"新手,0", true, 0, L"新手"},
        {L"  大户 ,12,345", true, 12, L"大户 "},
        {L"高手,分数5000点", true, 5000, L"高手"},
        {L"顶,2147483647", true, 2147483647, L"顶"},
        {L"一二三四五六七八九十甲乙丙丁戊己,1", true, 1, L"一二三四五六七八九十甲乙丙丁戊"},
        {L"无分,", true, 0, L"无分"},
        {L"溢出,2147483648", false, 0, nullptr},
        {L"溢出,99999999999", false, 0, nullptr},
        {L"没有逗号", false, 0, nullptr},
        {L",300", false, 0, nullptr},
        {L"   ,300", false, 0, nullptr},
        {L"", false, 0, nullptr},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++) {
        const Case& c = cases[i];
        tagLevelItem item;
        // The filler pattern makes a write by a refused value visible, even one that stores zeros,
        // when the item is compared with the copy taken below.
        memset(&item, 0x5A, sizeof(item));
        const tagLevelItem before = item;
        EXPECT_EQ(c.accepted, CGameRankManager::ParseLevelValue(c.value, item)) << "case " << i;
        if (c.accepted) {
            EXPECT_EQ(c.score, item.lLevelScore) << "case " << i;
            EXPECT_STREQ(c.title, item.szLevelName) << "case " << i;
        } else {
            EXPECT_EQ(0, memcmp(&before, &item, sizeof(item))) << "case " << i << ": the item changed";
        }
    }
    tagLevelItem item = {};
    EXPECT_FALSE(CGameRankManager::ParseLevelValue(nullptr, item));
}

TEST(GameRankManager, MissingFileLeavesTheBuiltInTable) {
    IGameRankManager* p = NewRankManager();
    std::wstring folder = zqtest::ScratchDir(L"rank_none");
    EXPECT_FALSE(p->LoadLevelFile(folder.c_str(), false));
    EXPECT_FALSE(p->IsLevelLoaded());
    // The failed load must not disturb the lookup: 2000 still gives the second built-in title.
    EXPECT_STREQ(L"佃户", p->GetLevelName(2000));
    EXPECT_FALSE(p->LoadLevelFile(nullptr, false));
    p->Release();
}

TEST(GameRankManager, SetUnloadAndFreeItems) {
    IGameRankManager* p = NewRankManager();
    std::wstring folder = LevelFolder(L"rank_set", kLevelIni);
    ASSERT_TRUE(p->LoadLevelFile(folder.c_str(), false));

    // Two items with thresholds 0 and 100, so the scores 99 and 100 tell them apart.
    tagLevelItem given[2] = {};
    given[0].lLevelScore = 0;
    wcscpy(given[0].szLevelName, L"甲");
    given[1].lLevelScore = 100;
    // Fills all sixteen characters. The manager has to cut the title and end it itself, or reading
    // it back would run past the field.
    for (int i = 0; i < 16; i++) given[1].szLevelName[i] = L'A' + i;  // no terminator
    EXPECT_TRUE(p->SetLevelItems(given, 2));
    EXPECT_EQ(2, p->GetLevelCount()) << "set replaces, not adds";
    EXPECT_STREQ(L"ABCDEFGHIJKLMNO", p->GetLevelName(100)) << "titles are cut to 15 characters";
    EXPECT_STREQ(L"甲", p->GetLevelName(99));
    EXPECT_FALSE(p->SetLevelItems(nullptr, 3));

    // Puts known items in place again after the refused call, so the unload below has something to
    // remove.
    EXPECT_TRUE(p->SetLevelItems(given, 2));
    EXPECT_TRUE(p->UnloadLevels());
    EXPECT_FALSE(p->IsLevelLoaded());
    EXPECT_EQ(0, p->GetLevelCount());
    // Score 100 would give the ABC title if the set items were still in use; the built-in one
    // shows that they are not.
    EXPECT_STREQ(L"务农", p->GetLevelName(100));
    // Reloading reuses the spare items.
    EXPECT_TRUE(p->LoadLevelFile(folder.c_str(), false));
    EXPECT_EQ(5, p->GetLevelCount());
    p->FreeLevelItems();
    EXPECT_EQ(0, p->GetLevelCount());
    // Freeing the items does not end the manager's life: it takes new ones afterwards and still
    // has to be released.
    EXPECT_TRUE(p->SetLevelItems(given, 1));
    EXPECT_EQ(1, p->GetLevelCount());
    p->Release();
}

// ---- the name card ----

struct RecordingAvatarView : IAvatarView {
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID&, DWORD) override { return nullptr; }
    BYTE GetFaceCount() override { return 20; }
    int GetFaceWidth() override { return 48; }
    int GetFaceHeight() override { return 48; }
    // Logs the arguments and paints a plain green square, so a test can check both what was asked
    // for and where it landed on the card.
    void DrawUserFace(CDC* pDC, int x, int y, BYTE face, DWORD userId, BYTE version, bool offline, bool framed) override {
        zqtest::Record(L"face %d,%d %d %lu %d offline=%d framed=%d", x, y, face, userId, version, offline, framed);
        pDC->FillSolidRect(x, y, 48, 48, RGB(0, 128, 0));
    }
};

// Experience 450 is exactly the threshold of level 5. Fields not set here are zero, among them the
// member order, which lets the name line be drawn.
tagUserData SampleUser() {
    tagUserData user = {};
    user.cbFaceID = 3;
    user.dwUserID = 1001;
    user.cbCustomFaceVer = 2;
    user.cbUserStatus = USER_OFFLINE;
    wcscpy(user.szNickName, L"小明");
    user.cbGender = 1;
    user.lLevelScore = 2500;
    user.dwExperience = 450;
    return user;
}

// Pixels of a line band that differ from the card's background.
int InkIn(const zqtest::Capture& card, int top, int bottom, COLORREF back, int left = 55, int right = 255) {
    int ink = 0;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++) {
            COLORREF cr = card.At(x, y);
            if (!zqtest::Near(GetRValue(cr), GetRValue(back), 8) || !zqtest::Near(GetGValue(cr), GetGValue(back), 8) ||
                !zqtest::Near(GetBValue(cr), GetBValue(back), 8))
                ink++;
        }
    return ink;
}

// Takes whole rows in a fixed order, so two cards can be compared for equality with a plain vector
// comparison.
std::vector<DWORD> Band(const zqtest::Capture& card, int top, int bottom) {
    std::vector<DWORD> pixels;
    for (int y = top; y < bottom; y++)
        for (int x = 0; x < card.Width(); x++) pixels.push_back(card.At(x, y));
    return pixels;
}

TEST(NameCard, DrawsAvatarLinesAndLevel) {
    RecordingAvatarView avatars;
    tagUserData user = SampleUser();
    CImage card;
    // Taking the log also empties it, so the entries checked below come from this card alone.
    zqtest::TakeLog();
    ConstructNameCard(&user, &card, 0, 0, &avatars, nullptr);
    ASSERT_FALSE(card.IsNull());
    // The size comes out as 260 by 80 although both numbers passed in are 0.
    EXPECT_EQ(260, card.GetWidth());
    EXPECT_EQ(80, card.GetHeight());
    EXPECT_EQ(16, card.GetBPP());
    EXPECT_EQ(std::vector<std::wstring>{L"face 0,6 3 1001 2 offline=1 framed=0"}, zqtest::TakeLog());
    zqtest::SaveBitmapShot(card, L"name_card");

    zqtest::Capture shot(card);
    const COLORREF back = CSkinMenuKernel::m_SkinAttribute.m_crNormalBack;
    EXPECT_EQ(0, InkIn(shot, 0, 80, back, 256, 260)) << "right margin keeps the background";
    EXPECT_GT(InkIn(shot, 5, 17, back), 0) << "name line";
    EXPECT_GT(InkIn(shot, 25, 37, back), 0) << "gender line";
    EXPECT_GT(InkIn(shot, 45, 57, back), 0) << "score line";
    EXPECT_GT(InkIn(shot, 65, 77, back), 0) << "level line";
    // The level line's icons start after its text ("…级"), never over it.
    {
        HDC hDC = ::CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hDC, CSkinResourceManager::GetDefaultFont());
        wchar_t szLine[64];
        _snwprintf(szLine, 64, L"Korvel等级：%d 级", (int)GetLevel(user.dwExperience, nullptr));
        SIZE szText = {0, 0};
        ::GetTextExtentPoint32W(hDC, szLine, (int)wcslen(szLine), &szText);
        ::SelectObject(hDC, hOld);
        ::DeleteDC(hDC);
        // Starts at the card width, beyond the columns searched. If no icon pixel is found the
        // value stays 260 and the first check below fails.
        int nIconLeft = 260;
        for (int y = 63; y < 80; y++)
            for (int x = 55; x < 256; x++) {
                const COLORREF cr = shot.At(x, y);
                const int nHigh = std::max({GetRValue(cr), GetGValue(cr), GetBValue(cr)});
                const int nLow = std::min({GetRValue(cr), GetGValue(cr), GetBValue(cr)});
                // Tells icons from text by how far the strongest and weakest channels lie apart: a
                // grey pixel has a spread near 0, while one of (200, 60, 40) has 160 and counts as
                // an icon.
                if (nHigh - nLow > 110) nIconLeft = std::min(nIconLeft, x);  // a coloured icon pixel
            }
        EXPECT_LT(nIconLeft, 256) << "the icons are drawn";
        // The text begins at column 55, so 55 plus its measured width is the first column an icon
        // may use.
        EXPECT_GE(nIconLeft, 55 + (int)szText.cx) << "text ends at " << 55 + szText.cx;
    }
    // The middle of the avatar: it is drawn at (0, 6) and is 48 pixels wide and high, which puts
    // the centre at (24, 30).
    COLORREF face = shot.At(24, 30);
    EXPECT_TRUE(GetRValue(face) < 8 && zqtest::Near(GetGValue(face), 128, 8) && GetBValue(face) < 8)
        << "avatar " << zqtest::ColorText(face);

    // A member order of 4 or more leaves the first line empty.
    user.cbMemberOrder = 4;
    user.cbUserStatus = USER_FREE;
    // Draws into the image that already holds the first card, so the old name line must not show
    // through where the new one stays empty.
    ConstructNameCard(&user, &card, 0, 0, &avatars, nullptr);
    EXPECT_EQ(std::vector<std::wstring>{L"face 0,6 3 1001 2 offline=0 framed=0"}, zqtest::TakeLog());
    EXPECT_EQ(0, InkIn(zqtest::Capture(card), 5, 17, back));

    // Without an avatar view the card still draws; a nick name filling its
    // field without a terminator is cut, and a missing user draws nothing.
    user.cbMemberOrder = 1;
    // Fills all 32 characters, leaving no terminator for the drawing code to find.
    for (int i = 0; i < 32; i++) user.szNickName[i] = L'名';
    ConstructNameCard(&user, &card, 0, 0, nullptr, nullptr);
    EXPECT_GT(InkIn(zqtest::Capture(card), 5, 17, back), 0);
    EXPECT_GT(InkIn(zqtest::Capture(card), 65, 77, back), 0);
    CImage untouched;
    ConstructNameCard(nullptr, &untouched, 0, 0, &avatars, nullptr);
    // A missing user must not even create the bitmap, which is why a new image is used instead of
    // the card drawn before.
    EXPECT_TRUE(untouched.IsNull());
    // Covers both calls since the log was last taken: the card without an avatar view and the one
    // without a user.
    EXPECT_TRUE(zqtest::TakeLog().empty());
}

TEST(NameCard, EachLevelFolderKeepsItsOwnTitles) {
    // A single item at threshold 0 matches the sample score of 2500, so the title drawn depends on
    // the folder alone. The two titles differ in length as well as in text.
    std::wstring first = LevelFolder(L"card_ranks_a", L"[LevelDescribe]\r\nLevelItem1=甲,0\r\n");
    std::wstring second = LevelFolder(L"card_ranks_b", L"[LevelDescribe]\r\nLevelItem1=乙级很长的称号名字,0\r\n");
    tagUserData user = SampleUser();
    CImage card;
    ConstructNameCard(&user, &card, 0, 0, nullptr, first.c_str());
    std::vector<DWORD> a1 = Band(zqtest::Capture(card), 45, 57);
    ConstructNameCard(&user, &card, 0, 0, nullptr, second.c_str());
    std::vector<DWORD> b = Band(zqtest::Capture(card), 45, 57);
    // Returns to the first folder after the second was used. Titles shared between folders would
    // show here or in the second card, as the same user is drawn all three times.
    ConstructNameCard(&user, &card, 0, 0, nullptr, first.c_str());
    std::vector<DWORD> a2 = Band(zqtest::Capture(card), 45, 57);
    EXPECT_NE(a1, b) << "the second game's card shows the second game's title";
    EXPECT_EQ(a1, a2) << "the first game's titles stay";
}

}  // namespace
