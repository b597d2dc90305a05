// Skin menu: the measure table, the drawing of each item kind and state,
// the pools that serve later menus, the refused calls and the states the
// check and enable calls report. No menu is ever shown: a hidden owner makes
// TrackPopupMenu return at once, and drawing goes through WM_DRAWITEM.
#include "ListsTestUtil.h"
#include "controls/SkinMenu.h"
#include "controls/res/resource.h"
#include <set>

using namespace liststest;

namespace {

// The test pictures are filled with this one colour, so a single pixel is enough to tell whether a
// picture was drawn there.
const COLORREF PICTURE = RGB(10, 200, 30);

// An empty skin menu with two pictures, one narrow enough for the 22-pixel bar at the left and one
// too wide for it.
struct MenuFixture {
    CSkinMenu menu;
    HBITMAP hSmall = MakeBitmap(16, 16, [](int, int) { return PICTURE; });
    HBITMAP hWide = MakeBitmap(30, 20, [](int, int) { return PICTURE; });
    MenuFixture() {
        LoadSkinOnce();
        EXPECT_TRUE(menu.CreateMenu());
    }
    ~MenuFixture() {
        // The menu goes before the pictures, so no item is left that was given a bitmap already
        // deleted.
        menu.DestroyMenu();
        ::DeleteObject(hSmall);
        ::DeleteObject(hWide);
    }
    // Looks the item up by position, because separators have the id 0 and cannot be told apart by
    // command. It also checks the owner-draw type, without which the system would neither ask for
    // the item's size nor have it drawn by the owner.
    ULONG_PTR ItemData(UINT nPos) {
        MENUITEMINFOW mii = {sizeof(mii), MIIM_DATA | MIIM_FTYPE};
        ::GetMenuItemInfoW(menu, nPos, TRUE, &mii);
        EXPECT_TRUE(mii.fType & MFT_OWNERDRAW) << "item " << nPos;
        return mii.dwItemData;
    }
};

// Measures with the menu's own font, so the expected widths hold whatever font the machine
// provides.
int MenuTextWidth(const wchar_t* psz) {
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, CSkinMenuAttribute::m_Font.GetSafeHandle());
    SIZE sz = {};
    ::GetTextExtentPoint32W(hDC, psz, (int)wcslen(psz), &sz);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    return sz.cx;
}

// Draws item nPos of the menu into a 200 x h surface through the owner's
// default handling of WM_DRAWITEM.
void DrawThroughOwner(CWnd& owner, MenuFixture& f, UINT nPos, UINT uState, Surface& target) {
    // For a menu item hwndItem carries the menu's handle, and the WM_DRAWITEM message has a wParam
    // of 0. itemData leads the drawing code to the item's object, so it has to be the value stored
    // in the menu.
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_MENU;
    dis.itemID = ::GetMenuItemID(f.menu, nPos);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = uState;
    dis.hwndItem = (HWND)f.menu.GetSafeHMenu();
    dis.hDC = target.hdc();
    dis.rcItem = CRect(0, 0, target.width(), target.height());
    dis.itemData = f.ItemData(nPos);
    owner.SendMessage(WM_DRAWITEM, 0, (LPARAM)&dis);
}

}  // namespace

TEST(SkinMenuTest, MeasureTable) {
    MenuFixture f;
    // Width of the bar at the left of each item, where check marks and narrow pictures go.
    const int B = 22;
    ASSERT_TRUE(f.menu.AppendMenuW(1, L"设置"));
    ASSERT_TRUE(f.menu.AppendMenuW(2, f.hSmall));
    ASSERT_TRUE(f.menu.AppendMenuW(3, f.hSmall, L"查看"));
    ASSERT_TRUE(f.menu.AppendMenuW(4, f.hWide, L"查看"));
    ASSERT_TRUE(f.menu.AppendSeparator());
    const int w = MenuTextWidth(L"设置"), v = MenuTextWidth(L"查看");
    ASSERT_GT(w, 0);
    // A 16-pixel picture with text adds nothing to the width, as it fits into the bar: 22 + 11 +
    // v. The 30-pixel one stands beside the bar and counts in full: 22 + 30 + 11 + v. Heights are
    // the picture's plus 6, so 22 and 26, against 22 for text alone and 3 for a separator.
    struct { UINT nPos; UINT cx; UINT cy; } cases[] = {
        {0, (UINT)(B + w + 11), 22},
        {1, (UINT)(B + 16 + 11), 16 + 6},
        {2, (UINT)(B + 11 + v), 16 + 6},
        {3, (UINT)(B + 30 + 11 + v), 20 + 6},
        {4, 0, 3},
    };
    for (auto& c : cases) {
        // Width and height start at 77, which matches no expected height, so a value left
        // unwritten shows. The separator's width of 0 is therefore one that was really set.
        MEASUREITEMSTRUCT mis = {ODT_MENU, 0, ::GetMenuItemID(f.menu, c.nPos), 77, 77, f.ItemData(c.nPos)};
        f.menu.GetKernel()->MeasureItem(&mis);
        EXPECT_EQ(c.cx, mis.itemWidth) << "item " << c.nPos;
        EXPECT_EQ(c.cy, mis.itemHeight) << "item " << c.nPos;
    }
    // Without item data the system's measure stands; other control types are left alone.
    MEASUREITEMSTRUCT bare = {ODT_MENU, 0, 9, 77, 55, 0};
    f.menu.GetKernel()->MeasureItem(&bare);
    EXPECT_EQ(77u, bare.itemWidth);
    EXPECT_EQ(55u, bare.itemHeight);
    // The item data is valid here, so only the control type can be the reason for leaving the
    // measure alone.
    MEASUREITEMSTRUCT list = {ODT_LISTBOX, 0, 1, 77, 55, f.ItemData(0)};
    f.menu.GetKernel()->MeasureItem(&list);
    EXPECT_EQ(77u, list.itemWidth);
}

TEST(SkinMenuTest, ItemsDrawTheirStates) {
    MenuFixture f;
    const CSkinMenuAttribute& a = CSkinMenuKernel::m_SkinAttribute;
    CSinkWnd owner;
    ASSERT_TRUE(owner.CreateSink());
    ASSERT_TRUE(f.menu.AppendMenuW(1, L"设置"));
    ASSERT_TRUE(f.menu.AppendSeparator());
    ASSERT_TRUE(f.menu.AppendMenuW(3, f.hSmall, L"查看"));
    ASSERT_TRUE(f.menu.AppendMenuW(4, f.hWide, L"查看"));

    struct Case {
        UINT nPos; UINT uState; int x; int y; COLORREF cr; const char* what;
    };
    // With a bar of 22 the narrow picture starts at (22 - 16) / 2 = 3, and the wide one at 22 + 8
    // = 30. The separator line starts at x = 30 too and stops before 197. For each such edge the
    // pixel just outside is checked as well, so a shift by one is noticed.
    const Case cases[] = {
        {0, 0, 0, 10, a.m_crBarBack, "bar"},
        {0, 0, 40, 1, a.m_crNormalBack, "background right of the bar"},
        {0, ODS_SELECTED, 0, 10, a.m_crBarBack, "bar outside the frame"},
        {0, ODS_SELECTED, 1, 10, a.m_crSelectBorder, "highlight frame"},
        {0, ODS_SELECTED, 5, 2, a.m_crSelectBack, "highlight over the bar"},
        {0, ODS_SELECTED | ODS_GRAYED, 1, 10, a.m_crBarBack, "disabled: no frame"},
        {0, ODS_SELECTED | ODS_DISABLED, 40, 2, a.m_crNormalBack, "disabled: no highlight"},
        {1, ODS_SELECTED, 1, 1, a.m_crBarBack, "separator: no highlight"},
        {1, 0, 22 + 8, 1, a.m_crSeparator, "separator line start"},
        {1, 0, 22 + 7, 1, a.m_crNormalBack, "left of the separator line"},
        {1, 0, 200 - 3, 1, a.m_crNormalBack, "right of the separator line"},
        {2, 0, 3, 3, PICTURE, "16-pixel bitmap centred in the bar"},
        {2, 0, 2, 3, a.m_crBarBack, "left of the centred bitmap"},
        {3, 0, 30, 3, PICTURE, "30-pixel bitmap right of the bar"},
        {3, 0, 29, 3, a.m_crNormalBack, "left of the wide bitmap"},
    };
    for (const Case& c : cases) {
        // The separator gets its measured height of 3, so y = 1 is its middle row.
        Surface target(200, c.nPos == 1 ? 3 : 26, RGB(1, 1, 1));
        DrawThroughOwner(owner, f, c.nPos, c.uState, target);
        EXPECT_EQ(zqtest::ColorText(c.cr), zqtest::ColorText(target.At(c.x, c.y)))
            << c.what << " (item " << c.nPos << ", state " << c.uState << ")";
    }

    // Text colours: normal, selected, disabled; the text starts at B + 8,
    // after B + 10 beside a bitmap in the bar and after B + width + 13 beside a wider one.
    auto TextColours = [&](UINT nPos, UINT uState, int* pLeft) {
        // Whatever is neither background, nor highlight, nor picture is taken for text. Rows 4 to
        // 21 and columns up to 195 keep clear of the highlight's frame. Without any text *pLeft
        // stays at 1000, which fails the upper limits below.
        Surface target(200, 26, RGB(1, 1, 1));
        DrawThroughOwner(owner, f, nPos, uState, target);
        std::set<COLORREF> found;
        *pLeft = 1000;
        for (int y = 4; y < 22; ++y)
            for (int x = 40; x < 196; ++x) {
                COLORREF cr = target.At(x, y);
                if (cr != a.m_crNormalBack && cr != a.m_crSelectBack && cr != PICTURE) {
                    found.insert(cr);
                    if (x < *pLeft) *pLeft = x;
                }
            }
        // The strip from the bar's edge to x = 39 only helps to find where the text begins; its
        // colours are not collected.
        for (int y = 4; y < 22; ++y)
            for (int x = 22; x < 40; ++x) {
                COLORREF cr = target.At(x, y);
                if (cr != a.m_crNormalBack && cr != a.m_crSelectBack && cr != PICTURE && x < *pLeft) *pLeft = x;
            }
        return found;
    };
    int nLeft = 0;
    EXPECT_TRUE(TextColours(0, 0, &nLeft).count(a.m_crNormalText));
    // Only a lower limit, as the first glyph may leave some blank columns before its first stroke.
    // Where an upper limit follows, it allows 6 pixels for this.
    EXPECT_GE(nLeft, 22 + 8);
    EXPECT_TRUE(TextColours(0, ODS_SELECTED, &nLeft).count(a.m_crSelectText));
    // A disabled item keeps the system's grey text even when selected, just as it gets no
    // highlight.
    EXPECT_TRUE(TextColours(0, ODS_SELECTED | ODS_GRAYED, &nLeft).count(::GetSysColor(COLOR_GRAYTEXT)));
    TextColours(2, 0, &nLeft);
    EXPECT_GE(nLeft, 22 + 10);
    EXPECT_LT(nLeft, 22 + 10 + 6);
    // Expected from 22 + 30 + 13 = 65 up to 70. The picture itself, x = 30 to 59, is skipped by
    // its colour.
    TextColours(3, 0, &nLeft);
    EXPECT_GE(nLeft, 22 + 30 + 13);
    EXPECT_LT(nLeft, 22 + 30 + 13 + 6);
}

TEST(SkinMenuTest, CheckMarkHalfFollowsSelection) {
    MenuFixture f;
    CSinkWnd owner;
    ASSERT_TRUE(owner.CreateSink());
    ASSERT_TRUE(f.menu.AppendMenuW(1, L"设置"));
    HBITMAP hCheck = ::LoadBitmapW(GetSkinModule(), MAKEINTRESOURCEW(IDB_MENU_CHECK));
    ASSERT_NE(nullptr, hCheck);
    zqtest::Capture check(hCheck);
    ::DeleteObject(hCheck);
    // The art holds two marks of equal width side by side, the right one for a highlighted item.
    const int nHalf = check.Width() / 2;
    // A pixel where the two marks differ.
    int px = -1, py = -1;
    // A pixel that is the same in both marks could not tell which one was drawn. The inner break
    // leaves the row, and px no longer being negative ends the outer loop.
    for (int y = 0; y < check.Height() && px < 0; ++y)
        for (int x = 0; x < nHalf; ++x)
            if (check.At(x, y) != check.At(x + nHalf, y)) {
                px = x;
                py = y;
                break;
            }
    ASSERT_GE(px, 0) << "the art holds two different marks";
    // nSource is the column in the art whose colour must appear. A greyed item takes the left mark
    // even when selected, in line with its missing highlight.
    struct { UINT uState; int nSource; } cases[] = {
        {ODS_CHECKED, px}, {ODS_CHECKED | ODS_SELECTED, px + nHalf}, {ODS_CHECKED | ODS_SELECTED | ODS_GRAYED, px},
    };
    for (auto& c : cases) {
        Surface target(200, 22, RGB(1, 1, 1));
        DrawThroughOwner(owner, f, 0, c.uState, target);
        // The mark is drawn one pixel in from the item's corner, so the art's pixel (px, py) is
        // found at (1 + px, 1 + py).
        EXPECT_EQ(zqtest::ColorText(check.At(c.nSource, py)), zqtest::ColorText(target.At(1 + px, 1 + py)))
            << "state " << c.uState;
    }
}

TEST(SkinMenuTest, ItemObjectsComeBackFromThePools) {
    LoadSkinOnce();
    HBITMAP hBitmap = MakeBitmap(16, 16, [](int, int) { return PICTURE; });
    // Builds one menu with an item of each kind and returns the addresses of the item objects. As
    // a set they compare equal in whatever order the pools hand them out again.
    auto Build = [&](CSkinMenu& menu) {
        EXPECT_TRUE(menu.CreateMenu());
        menu.AppendMenuW(1, L"一");
        menu.AppendMenuW(2, L"二");
        menu.AppendSeparator();
        menu.AppendMenuW(3, hBitmap);
        menu.AppendMenuW(4, hBitmap, L"三");
        std::set<ULONG_PTR> items;
        for (int i = 0; i < 5; ++i) {
            MENUITEMINFOW mii = {sizeof(mii), MIIM_DATA};
            ::GetMenuItemInfoW(menu, i, TRUE, &mii);
            items.insert(mii.dwItemData);
        }
        return items;
    };
    CSkinMenu menu;
    std::set<ULONG_PTR> first = Build(menu);
    // Five different addresses: no two items share an object.
    EXPECT_EQ(5u, first.size());
    // A removed item still goes back to its pool.
    EXPECT_TRUE(menu.RemoveMenu(2, MF_BYCOMMAND));
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_EQ(nullptr, menu.GetSafeHMenu());
    EXPECT_EQ(0, menu.GetItemObjectCount());
    std::set<ULONG_PTR> second = Build(menu);
    // This holds only because both menus need the same number of objects of each kind; a larger
    // second menu would have to add new ones.
    EXPECT_EQ(first, second) << "the second menu reuses every object";
    // The text of a reused item is its new one.
    MENUITEMINFOW mii = {sizeof(mii), MIIM_DATA};
    ASSERT_TRUE(::GetMenuItemInfoW(menu, 0, TRUE, &mii));
    // The item data is the address of the item's object. The cast fits because position 0 was
    // filled by the call that takes only a text.
    CSkinMenuString* pText = reinterpret_cast<CSkinMenuString*>(mii.dwItemData);
    ASSERT_NE(nullptr, pText);
    EXPECT_EQ(MenuItemType_String, pText->m_MenuItemType);
    EXPECT_STREQ(L"一", (const wchar_t*)pText->m_strString);
    menu.DestroyMenu();
    ::DeleteObject(hBitmap);
}

TEST(SkinMenuTest, RefusedCallsAndReportedStates) {
    MenuFixture f;
    EXPECT_FALSE(f.menu.AppendMenuW(9, L"x", MF_SEPARATOR));
    EXPECT_FALSE(f.menu.AppendMenuW(9, f.hSmall, MF_SEPARATOR));
    EXPECT_FALSE(f.menu.InsertMenuW(9, L"x", 0, MF_SEPARATOR | MF_BYPOSITION));
    // A refused call must not leave a half-made item behind in the menu.
    EXPECT_EQ(0, ::GetMenuItemCount(f.menu));
    ASSERT_TRUE(f.menu.AppendMenuW(1, L"设置"));
    ASSERT_TRUE(f.menu.AppendMenuW(2, L"帮助"));
    // Item 1 exists, so the refusal is not due to a missing command. Each of the three forms is
    // refused: text, picture, and both.
    EXPECT_FALSE(f.menu.ModifyMenuW(1, L"y", 1));
    EXPECT_FALSE(f.menu.ModifyMenuW(1, f.hSmall, 1));
    EXPECT_FALSE(f.menu.ModifyMenuW(1, f.hSmall, L"y", 1));

    // The former state comes back as 0 or 1. The platform's own call would answer MF_CHECKED,
    // which is 8, or -1 for a missing item; here both end up as 1, so a caller cannot tell a
    // checked item from one that does not exist.
    EXPECT_EQ(0u, f.menu.CheckMenuItem(1, MF_CHECKED)) << "was unchecked";
    EXPECT_EQ(1u, f.menu.CheckMenuItem(1, MF_UNCHECKED)) << "was checked";
    EXPECT_EQ(1u, f.menu.CheckMenuItem(99, MF_CHECKED)) << "no such item";
    // The answer is again the state before the call: 0 for enabled, then 1 for greyed.
    EXPECT_EQ(0u, f.menu.EnableMenuItem(2, MF_GRAYED));
    EXPECT_EQ(1u, f.menu.EnableMenuItem(2, MF_ENABLED));
    EXPECT_TRUE(f.menu.SetDefaultItem(2));
    EXPECT_EQ(2u, ::GetMenuDefaultItem(f.menu, FALSE, 0));

    // Inserted before a command; a separator inserted by command too.
    ASSERT_TRUE(f.menu.InsertMenuW(3, L"前", 2));
    ASSERT_TRUE(f.menu.InsertSeparator(2));
    // The menu grows from 1, 2 to 1, 3, 2 and then to 1, 3, separator, 2, since both insertions go
    // directly before command 2. The separator reports the id 0.
    EXPECT_EQ(1u, ::GetMenuItemID(f.menu, 0));
    EXPECT_EQ(3u, ::GetMenuItemID(f.menu, 1));
    EXPECT_EQ(0u, ::GetMenuItemID(f.menu, 2));
    EXPECT_EQ(2u, ::GetMenuItemID(f.menu, 3));

    // A hidden or missing owner: nothing shown, true.
    CSinkWnd owner;
    ASSERT_TRUE(owner.CreateSink());
    // The result is true although nothing was shown, so a caller cannot learn from it whether the
    // user saw a menu.
    EXPECT_TRUE(f.menu.TrackPopupMenu(10, 10, &owner));
    EXPECT_TRUE(f.menu.TrackPopupMenu(10, 10, nullptr));
    EXPECT_TRUE(f.menu.TrackPopupMenu(&owner));
}

// The track hook stands in for the modal menu: it sees the menu at the
// point for a visible owner only, and the command it picks reaches the owner
// as WM_COMMAND after the call, as the platform's menu sends it.
struct TrackCall {
    // One call as the hook saw it: which menu, at which screen point, for which owner.
    HMENU hMenu;
    POINT pt;
    HWND hOwner;
};
// The hook is a plain function pointer without a context argument, so its calls and its answer
// have to pass through globals. They outlive a test, which is why they are cleared and set before
// use.
std::vector<TrackCall> g_TrackCalls;
// The command the hook pretends was picked; 0 stands for a menu closed without a choice.
UINT g_uTrackAnswer = 0;
UINT RecordTrackAnswer(HMENU hMenu, POINT pt, HWND hOwner);
// The frameworks menu hook answers in place of the modal menu; the chosen
// command is posted to the owner as the menu would.
BOOL CALLBACK RecordTrack(HMENU hMenu, UINT, int x, int y, HWND hOwner, LPCRECT) {
    const UINT uCommand = RecordTrackAnswer(hMenu, POINT{x, y}, hOwner);
    // Posted and not sent, so that the command arrives only after TrackPopupMenu has returned.
    if (uCommand != 0) ::PostMessageW(hOwner, WM_COMMAND, MAKEWPARAM(uCommand, 0), 0);
    return TRUE;
}
UINT RecordTrackAnswer(HMENU hMenu, POINT pt, HWND hOwner) {
    g_TrackCalls.push_back({hMenu, pt, hOwner});
    return g_uTrackAnswer;
}

TEST(SkinMenuTest, TrackHookAnswersForTheMenu) {
    MenuFixture f;
    ASSERT_TRUE(f.menu.AppendMenuW(7, L"七"));
    ASSERT_TRUE(f.menu.AppendMenuW(8, L"八"));
    CSinkWnd owner;
    ASSERT_TRUE(owner.CreateSink());
    // The call returns the hook that was installed before. A null here means no earlier test left
    // one behind.
    EXPECT_EQ(nullptr, AfxSetTrackPopupMenuHook(RecordTrack));
    g_TrackCalls.clear();
    TakeLog();
    // The hook must not be asked at all for a hidden owner, yet the call still reports true.
    EXPECT_TRUE(f.menu.TrackPopupMenu(10, 20, &owner));  // hidden owner
    EXPECT_TRUE(g_TrackCalls.empty());
    owner.ShowWindow(SW_SHOWNA);
    // The empty answer stands between two real commands, so a command kept from the round before
    // would show up in the second row.
    const struct {
        UINT uAnswer;
        std::vector<std::wstring> log;
    } cases[] = {{8, {L"WM_COMMAND id=8 code=0"}}, {0, {}}, {7, {L"WM_COMMAND id=7 code=0"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uAnswer);
        g_TrackCalls.clear();
        g_uTrackAnswer = c.uAnswer;
        EXPECT_TRUE(f.menu.TrackPopupMenu(30, 40, &owner));
        // This has to be an ASSERT, as the lines below read element 0.
        ASSERT_EQ(1u, g_TrackCalls.size());
        EXPECT_EQ(f.menu.GetSafeHMenu(), g_TrackCalls[0].hMenu);
        EXPECT_EQ(30, g_TrackCalls[0].pt.x);
        EXPECT_EQ(40, g_TrackCalls[0].pt.y);
        EXPECT_EQ(owner.GetSafeHwnd(), g_TrackCalls[0].hOwner);
        EXPECT_TRUE(TakeLog().empty());  // posted, not sent
        // Delivers the posted command. Only now may it appear in the owner's log, exactly once, or
        // not at all for the answer 0.
        zqtest::DrainMessages(owner.GetSafeHwnd());
        EXPECT_EQ(c.log, TakeLog());
    }
    // The hook is global to the process and has to be taken out again, or menus in later tests
    // would be answered by it. The return value confirms that it was still the one in place.
    EXPECT_EQ(RecordTrack, AfxSetTrackPopupMenuHook(nullptr));
    owner.DestroyWindow();
}
