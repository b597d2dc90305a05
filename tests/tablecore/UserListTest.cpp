// The game's user lists: the columns of each game genre, the room's command
// line, the cell texts with the hide rule, the icons, the order of rows, and
// both real lists taking, updating, removing, sorting and scrolling rows.
#include <gtest/gtest.h>
#include "UserList.h"
#include "GlobalOption.h"
#include "UserListKernel.h"
#include "controls/PaintHooker.h"
#include "support/TestSupport.h"
#include <commctrl.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A user record with every field zero but the id, the names and the two seat fields. The table and
// chair get their invalid marks by hand, as 0 would be a real table and a real chair.
struct User {
    tagUserData d;
    explicit User(DWORD dwUserID, const wchar_t* pszName = L"") {
        memset(&d, 0, sizeof(d));
        d.dwUserID = dwUserID;
        d.wTableID = INVALID_TABLE;
        d.wChairID = INVALID_CHAIR;
        // Copies at most 31 characters and a closing null. Both names start out equal; a test that
        // needs to tell them apart overwrites szDisplayName.
        lstrcpynW(d.szNickName, pszName, 32);
        lstrcpynW(d.szDisplayName, pszName, 32);
    }
};

// Restores the process-wide options a test changed.
class OptionScope {
public:
    // Copies all the options when made and puts them back when it goes out of scope, so it must be
    // constructed before the first change. This works for a test left early by an ASSERT as well.
    OptionScope() : m_Saved(g_GlobalOption) {}
    ~OptionScope() { g_GlobalOption = m_Saved; }

private:
    CGlobalOption m_Saved;
};

// What a column must be: its title, its width in pixels, and the kind number that also picks the
// text in FormatUserListCell and the order in CompareUserListRows.
struct ExpectedColumn {
    const wchar_t* pszName;
    WORD wWidth;
    WORD wKind;
};

// The ten columns that end both the gold table and the general one; the match table does not use
// them.
const std::vector<ExpectedColumn> kTail = {
    {L"魅力", 60, 18}, {L"经验值", 50, 20}, {L"总局", 60, 21}, {L"胜局", 60, 11}, {L"输局", 60, 12},
    {L"和局", 60, 13}, {L"逃局", 60, 14},   {L"胜率", 60, 24}, {L"逃率", 60, 27}, {L"旁观用户", 90, 33}};

// Takes the first list by value, so the caller's stays as it was: gold is 3 + 10 = 13 columns, and
// joining the signature to it gives 14 without changing gold itself.
std::vector<ExpectedColumn> Join(std::vector<ExpectedColumn> a, const std::vector<ExpectedColumn>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct GenreCase {
    WORD wGenre;
    bool bSignature;
    std::vector<ExpectedColumn> Columns;
};

// Shared by the test of the plain function and the one on real lists. Genre 2 has the gold table,
// genre 4 the match table, 1 and 0 the general one. The signature column goes last, and the match
// table is the same with and without it.
std::vector<GenreCase> GenreCases() {
    const std::vector<ExpectedColumn> gold = Join({{L"用户名", 110, 3}, {L"金币", 60, 17}, {L"等级积分", 60, 22}}, kTail);
    const std::vector<ExpectedColumn> other =
        Join({{L"用户名", 110, 3}, {L"积分", 60, 17}, {L"金币", 60, 15}, {L"等级积分", 60, 22}}, kTail);
    const std::vector<ExpectedColumn> match = {{L"排名", 50, 37}, {L"用户名", 110, 3}, {L"积分", 60, 17}, {L"等级积分", 60, 22}};
    const std::vector<ExpectedColumn> sign = {{L"个性签名", 90, 4}};
    return {
        {2, false, gold}, {2, true, Join(gold, sign)}, {4, false, match}, {4, true, match},
        {1, false, other}, {1, true, Join(other, sign)}, {0, true, Join(other, sign)},
    };
}

TEST(UserListColumns, EachGenreHasItsTable) {
    for (const GenreCase& c : GenreCases()) {
        SCOPED_TRACE(testing::Message() << "genre " << c.wGenre << " signature " << c.bSignature);
        tagUserListColumn Columns[USER_LIST_MAX_COLUMN];
        // The count is asserted before the loop, since the loop reads n entries of the expected
        // vector too.
        int n = GetUserListColumns(c.wGenre, c.bSignature, Columns, USER_LIST_MAX_COLUMN);
        ASSERT_EQ((int)c.Columns.size(), n);
        for (int i = 0; i < n; i++) {
            EXPECT_STREQ(c.Columns[i].pszName, Columns[i].pszName) << i;
            EXPECT_EQ(c.Columns[i].wWidth, Columns[i].wWidth) << i;
            EXPECT_EQ(c.Columns[i].wKind, Columns[i].wKind) << i;
        }
    }
    tagUserListColumn Two[2];
    // The last argument is the room in the array: genre 2 with a signature has 14 columns, but
    // with room for 2 the function stops there and returns 2.
    EXPECT_EQ(2, GetUserListColumns(2, true, Two, 2));
}

// Keys are looked for one after another, in a fixed order, each from where the last one ended. The
// result is the number found, and an option whose key was not reached keeps its earlier value. In
// the first case the keys /RoomToken and /VideoGame stand between the known ones and are passed
// over.
TEST(UserListCommandLine, KeysInTheRoomsOrder) {
    struct Case {
        const wchar_t* pszLine;
        int nKeys;
        WORD wGenre;
        DWORD dwMatchType;
        WORD wKind, wServer;
    } const kCases[] = {
        {L"TileClient.exe /RoomToken:ab12 /ServerType:4 /VideoGame:0 /MatchType:2 /KindID:7 /ServerID:9", 4, 4, 2, 7, 9},
        // The kind before the match type: the match type is read, kind and server never.
        {L"g.exe /ServerType:2 /KindID:7 /MatchType:3 /ServerID:9", 2, 2, 3, 55, 66},
        {L"g.exe", 0, 99, 88, 55, 66},
        {L"", 0, 99, 88, 55, 66},
        {L"g.exe /ServerType:abc /MatchType:-1", 2, 0, (DWORD)-1, 55, 66},
        // A value past the run-time's range reads as its largest number.
        {L"g.exe  /ServerType:4x5   /MatchType:12345678901234567890", 2, 4, 2147483647, 55, 66},
        {L"g.exe /servertype:4 /ServerType:", 1, 0, 88, 55, 66},
    };
    // Each case starts from a fresh option object with 99, 88, 55 and 66 in it, numbers that show
    // in the result when a key was not read. A key with no digits after it still counts and gives
    // 0, as "abc" does, while "4x5" gives 4. Keys are matched by case, so /servertype is passed
    // over.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszLine);
        CGlobalOption Option;
        Option.m_wGameGenre = 99;
        Option.m_dwMatchType = 88;
        Option.m_wKindID = 55;
        Option.m_wServerID = 66;
        EXPECT_EQ(c.nKeys, ReadUserListCommandLine(c.pszLine, Option));
        EXPECT_EQ(c.wGenre, Option.m_wGameGenre);
        EXPECT_EQ(c.dwMatchType, Option.m_dwMatchType);
        EXPECT_EQ(c.wKind, Option.m_wKindID);
        EXPECT_EQ(c.wServer, Option.m_wServerID);
    }
}

// The defaults make a gold room that hides nothing, shows the nickname and has no kernel. The
// fields are filled by position, so their order in tagUserListContext matters here; the fourth
// stays null.
tagUserListContext Context(WORD wGenre = 2, bool bHide = false, bool bDisplay = false, IClientKernel* pKernel = nullptr) {
    tagUserListContext c = {wGenre, bHide, bDisplay, nullptr, pKernel};
    return c;
}

// Returns the text as a string so that the checks compare contents and not pointers.
std::wstring Cell(const tagUserData& d, WORD wKind, const tagUserListContext& c) {
    wchar_t sz[64];
    FormatUserListCell(&d, wKind, c, sz, 64);
    return sz;
}

// The counts are 1 won, 2 lost, 0 drawn and 1 fled, so the total is 4 and the four rates are 25,
// 50, 0 and 25 percent. Table 4 reads "  5": numbered from one and padded to three places. Kinds
// that have no text, such as 2 and 99, give an empty string.
TEST(UserListCells, TextOfEachKind) {
    User u(42, L"bob");
    lstrcpyW(u.d.szDisplayName, L"Bobby");
    lstrcpyW(u.d.szSignature, L"hi");
    lstrcpyW(u.d.szCommunity, L"club");
    u.d.wTableID = 4;
    u.d.dwWinCount = 1;
    u.d.dwLostCount = 2;
    u.d.dwDrawCount = 0;
    u.d.dwFleeCount = 1;
    // Needs more than 32 bits, as does the level score below, so a value cut on its way to the
    // text would show.
    u.d.lGold = -12345678901LL;
    u.d.lScore = 0;             // the display field: hidden by the server option
    u.d.lHiddenScore = 700;
    u.d.lHiddenLevelScore = 5000000000LL;
    u.d.dwCharm = 3;
    u.d.dwExperience = 77;
    u.d.wRankOrder = 7;
    struct Case {
        WORD wKind;
        const wchar_t* pszText;
    } const kCases[] = {
        {1, L"42"},     {3, L"bob"},    {4, L"hi"},      {9, L"  5"},     {11, L"1"},    {12, L"2"},
        {13, L"0"},     {14, L"1"},     {15, L"-12345678901"},            {17, L"700"},  {18, L"3"},
        {20, L"77"},    {21, L"4"},     {22, L"5000000000"}, {23, L""},   {24, L"25.00%"},
        {25, L"50.00%"}, {26, L"0.00%"}, {27, L"25.00%"}, {28, L"club"},  {33, L""},     {37, L"7"},
        {2, L""},       {99, L""},
    };
    for (const Case& c : kCases) EXPECT_EQ(c.pszText, Cell(u.d, c.wKind, Context())) << c.wKind;
    EXPECT_EQ(L"Bobby", Cell(u.d, 3, Context(2, false, true)));
    u.d.wTableID = INVALID_TABLE;
    EXPECT_EQ(L"", Cell(u.d, 9, Context()));
    // No games: every rate reads 0.00%.
    User fresh(1);
    // With a total of 0 there is nothing to divide by, and the cell must still hold a rate and not
    // be empty.
    for (WORD wKind : {24, 25, 26, 27}) EXPECT_EQ(L"0.00%", Cell(fresh.d, wKind, Context())) << wKind;
    // A rate below 0.01 reads 0.00% too.
    fresh.d.dwWinCount = 1;
    fresh.d.dwLostCount = 20000;
    // 1 win in 20001 games is just under 0.005 percent, which two decimals round down to nothing.
    EXPECT_EQ(L"0.00%", Cell(fresh.d, 24, Context()));
    // A short buffer is cut, never overrun.
    wchar_t sz[4] = {L'x', L'x', L'x', L'x'};
    FormatUserListCell(&u.d, 15, Context(), sz, 4);
    // The full text has 12 characters and the buffer 4, so the last place must hold the closing
    // null where an x stood before.
    EXPECT_EQ(0, sz[3]);
}

// The same user is formatted hidden and then with a master right. The fields set here give each
// kind of kHidden a text of its own when shown, counts of 0 included, so an empty cell can come
// only from the rule. Kind 33 is in neither list: without a kernel it is empty in any case.
TEST(UserListCells, HideRuleLeavesNameSignatureWatchedAndOrder) {
    User u(42, L"bob");
    lstrcpyW(u.d.szSignature, L"hi");
    lstrcpyW(u.d.szCommunity, L"club");
    u.d.wTableID = 1;
    u.d.wRankOrder = 3;
    u.d.dwWinCount = 5;
    const WORD kShown[] = {3, 4, 37};
    const WORD kHidden[] = {1, 9, 11, 12, 13, 14, 15, 17, 18, 20, 21, 22, 24, 25, 26, 27, 28};
    for (WORD wKind : kShown) EXPECT_NE(L"", Cell(u.d, wKind, Context(2, true))) << wKind;
    for (WORD wKind : kHidden) EXPECT_EQ(L"", Cell(u.d, wKind, Context(2, true))) << wKind;
    // Master rights see through it.
    u.d.dwMasterRight = 1;
    // The hide flag in the context is still set; the right belongs to the user of the row, and it
    // alone brings the texts back.
    for (WORD wKind : kHidden) EXPECT_NE(L"", Cell(u.d, wKind, Context(2, true))) << wKind;
}

// The watched player is the one the kernel has on the watcher's chair, here chair 2. Chair 0 holds
// another user so that a lookup by the wrong chair would give a wrong name and not merely an empty
// one.
TEST(UserListCells, WatchedPlayerFromTheKernel) {
    ListTestKernel Kernel;
    User player(1, L"甲"), other(2, L"乙"), watcher(3, L"丙");
    lstrcpyW(player.d.szDisplayName, L"甲甲");
    player.d.wChairID = 2;
    other.d.wChairID = 0;
    watcher.d.wChairID = 2;
    watcher.d.cbUserStatus = USER_LOOKON;
    Kernel.m_pChairs[0] = &other.d;
    Kernel.m_pChairs[2] = &player.d;
    EXPECT_EQ(L"甲", Cell(watcher.d, 33, Context(2, false, false, &Kernel)));
    EXPECT_EQ(L"甲甲", Cell(watcher.d, 33, Context(2, false, true, &Kernel)));
    // The same watcher without a kernel: there is nobody to ask, so the cell is empty.
    EXPECT_EQ(L"", Cell(watcher.d, 33, Context()));
    // Sharing the chair number is not enough; the row's user must have the status of a watcher.
    watcher.d.cbUserStatus = USER_SEATED;
    EXPECT_EQ(L"", Cell(watcher.d, 33, Context(2, false, false, &Kernel)));
    // A player is not its own watched player.
    player.d.cbUserStatus = USER_LOOKON;
    // The kernel returns this very record for chair 2, so the lookup succeeds and the cell is
    // empty because both are the same user.
    EXPECT_EQ(L"", Cell(player.d, 33, Context(2, false, false, &Kernel)));
}

// Outside genre 4 the icon follows the status, and a status without an icon of its own, such as 7
// or 255, gets 0. In genre 4 both statuses tried give 10. For the rank icon a master order goes
// before a member order (2 and 1 give 7, not 6), a large one stops at 10, and hiding gives 0
// whatever the rights.
TEST(UserListIcons, StatusAndRank) {
    User u(1);
    const struct {
        BYTE cbStatus;
        WORD wGenre;
        int nIcon;
    } kStatus[] = {{0, 2, 0}, {USER_FREE, 2, 0}, {USER_PLAYING, 2, 4}, {USER_OFFLINE, 2, 5}, {7, 2, 0}, {255, 1, 0},
                   {USER_PLAYING, 4, 10}, {0, 4, 10}};
    for (auto& c : kStatus) {
        u.d.cbUserStatus = c.cbStatus;
        EXPECT_EQ(c.nIcon, GetUserListStatusIcon(&u.d, c.wGenre)) << (int)c.cbStatus << " " << c.wGenre;
    }
    const struct {
        BYTE cbMember, cbMaster;
        DWORD dwRight;
        bool bHide;
        int nIcon;
    } kRank[] = {{0, 0, 0, false, 0},          {2, 0, 0, false, 6},         {2, 1, 0, false, 7},
                 {0, 3, 0, false, 9},          {0, 200, 0, false, 10},      {0, 0, 0x10000000, false, 10},
                 {2, 1, 0x10000000, true, 0}};
    for (auto& c : kRank) {
        u.d.cbMemberOrder = c.cbMember;
        u.d.cbMasterOrder = c.cbMaster;
        u.d.dwUserRight = c.dwRight;
        EXPECT_EQ(c.nIcon, GetUserListRankIcon(&u.d, c.bHide)) << (int)c.cbMember << " " << (int)c.cbMaster;
    }
}

// Passes the records in the order given: -1 puts a before b, 1 puts b first, and 0 leaves the
// column without a say.
int Order(const User& a, const User& b, WORD wKind, bool bAscend, const tagUserListContext& c = Context()) {
    return CompareUserListRows(&a.d, &b.d, wKind, bAscend, c);
}

// All cases compare p with q, so one pair of users has to differ in every column that sorts. Where
// a kind has no order the result is 0, even where the fields differ.
TEST(UserListOrder, ByKindAndDirection) {
    User p(5, L"b"), q(9, L"a");
    p.d.dwWinCount = 3;
    q.d.dwWinCount = 7;
    p.d.dwLostCount = 1;
    q.d.dwLostCount = 1;
    p.d.lGold = 5000000000LL;
    q.d.lGold = 4;
    // As unsigned low halves, -1 would be the larger of the two; the expected order holds only if
    // all 64 bits are compared with their sign.
    p.d.lHiddenScore = -1;
    q.d.lHiddenScore = 0x100000000LL;
    p.d.wTableID = 2;
    lstrcpyW(p.d.szCommunity, L"b");
    lstrcpyW(q.d.szCommunity, L"a");
    p.d.wRankOrder = 1;
    q.d.wRankOrder = 2;
    const struct {
        WORD wKind;
        bool bAscend;
        int nOrder;
    } kCases[] = {
        {1, true, -1},  {1, false, 1},    // user id
        {9, true, -1},  {9, false, 1},    // a user at no table sorts last ascending
        {11, true, -1}, {11, false, 1},
        {12, true, -1}, {12, false, 1},   // equal counts as smaller
        {15, true, 1},  {15, false, -1},  // 64-bit gold
        {17, true, -1}, {17, false, 1},   // negative against a high half
        {24, true, -1},                   // 3/4 against 7/8
        {3, true, 1},   {3, false, -1},   // names
        {28, true, 1},  {37, true, -1},
        {4, true, 0},   {18, true, 0},    {25, false, 0}, {26, true, 0}, {33, true, 0}, {99, true, 0},
    };
    for (auto& c : kCases) EXPECT_EQ(c.nOrder, Order(p, q, c.wKind, c.bAscend)) << c.wKind << " " << c.bAscend;
    // The display name orders the side panel's list.
    lstrcpyW(p.d.szDisplayName, L"a");
    lstrcpyW(q.d.szDisplayName, L"b");
    // The display names are set the other way round from the nicknames, so the sign turns from the
    // 1 expected for kind 3 above.
    EXPECT_EQ(-1, Order(p, q, 3, true, Context(2, false, true)));
}

// These rules stand above the chosen column and do not turn with its direction, which is why each
// check runs for both values of bAscend.
TEST(UserListOrder, OwnUserMembersAndMatchDataFirst) {
    ListTestKernel Kernel;
    User me(1, L"me"), a(2, L"zed"), b(3, L"amy");
    Kernel.m_pMe = &me.d;
    a.d.cbMemberOrder = 2;
    for (bool bAscend : {true, false}) {
        for (WORD wKind : {1, 3, 9, 11, 15, 24, 37, 4}) {
            // User a has a member order and the own user has none, so this also shows that the own
            // user goes before members.
            EXPECT_EQ(-1, Order(me, a, wKind, bAscend, Context(2, false, false, &Kernel))) << wKind;
            EXPECT_EQ(1, Order(b, me, wKind, bAscend, Context(2, false, false, &Kernel))) << wKind;
        }
        // The higher member order first in both directions.
        EXPECT_EQ(-1, Order(a, b, 3, bAscend));
    }
    // In a match room a user with match data comes first in any column.
    User with(4), without(5);
    with.d.dwMatchValue2 = 1;
    with.d.lHiddenScore = 1;
    without.d.lHiddenScore = 100;
    for (bool bAscend : {true, false}) {
        // Descending, the score alone would put 100 ahead of 1, so the -1 there comes from the
        // match data.
        EXPECT_EQ(-1, Order(with, without, 17, bAscend, Context(4)));
        EXPECT_EQ(1, Order(without, with, 1, bAscend, Context(4)));
    }
    EXPECT_EQ(-1, Order(with, without, 17, true, Context(2)));
    // Neither has match data: the score column counts the first as greater.
    User none1(6), none2(7);
    none1.d.lHiddenScore = 1;
    none2.d.lHiddenScore = 100;
    EXPECT_EQ(1, Order(none1, none2, 17, true, Context(4)));
    EXPECT_EQ(-1, Order(none1, none2, 17, false, Context(4)));
}

// The time the lists see, in seconds. It moves only when a test adds to it and is not set back
// between tests, so tests add to it and do not assign.
INT64 g_tNow = 0;
INT64 FakeSeconds() { return g_tNow; }

// A framework parent window, so the lists' notifications reflect back; it
// paints a game view's green for the transparent list to lie on.
class ListParent : public CWnd {
protected:
    // The erase is reported as done, because the paint handler fills the whole client area itself.
    // CPaintDC also marks the area as painted; without that Windows would go on sending WM_PAINT.
    // The rest, WM_NOTIFY included, goes to CWnd.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_ERASEBKGND) return TRUE;
        if (message == WM_PAINT) {
            CPaintDC dc(this);
            CRect rc;
            GetClientRect(&rc);
            dc.FillSolidRect(&rc, RGB(36, 110, 72));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// One set of tests for both list classes. What differs between them, how a list is made and how a
// row is updated, sits in the specialisations of MakeList and Update. SetUp makes the parent
// alone, so that a test can choose the genre first.
template <class TList> class UserListWindow : public ::testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&icc);
        // Replaces the clock for the whole class of lists, so it is done before a list exists and
        // undone with null in TearDown.
        CUserListCore::SetClock(FakeSeconds);
        ASSERT_TRUE(m_Parent.CreateEx(WS_EX_NOACTIVATE, nullptr, L"用户列表", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 420, 260,
                                      nullptr, nullptr));
    }
    void TearDown() override {
        // The pointer is static and the kernel is a local of the test body, which is gone by now;
        // it is cleared before the windows are destroyed.
        TList::m_pIClientKernel = nullptr;
        if (m_pList) m_pList->DestroyWindow();
        m_pList.reset();
        m_Parent.DestroyWindow();
        CUserListCore::SetClock(nullptr);
    }
    // The ids in the order of the rows on screen. Each row's item data is the pointer to the user
    // record it was inserted with.
    std::vector<DWORD> Rows() {
        std::vector<DWORD> v;
        for (int i = 0; i < m_pList->GetItemCount(); i++)
            v.push_back(reinterpret_cast<tagUserData*>(m_pList->GetItemData(i))->dwUserID);
        return v;
    }
    // Reads the titles back from the header control, so the test sees what is displayed and not
    // the table the list was built from.
    std::vector<std::wstring> Headers() {
        std::vector<std::wstring> v;
        CHeaderCtrl* pHeader = m_pList->GetHeaderCtrl();
        for (int i = 0; i < pHeader->GetItemCount(); i++) {
            wchar_t sz[32] = L"";
            HDITEMW Item = {};
            Item.mask = HDI_TEXT;
            Item.pszText = sz;
            Item.cchTextMax = 32;
            pHeader->GetItem(i, &Item);
            v.push_back(sz);
        }
        return v;
    }
    // A header click as the list view reports it to its parent.
    void ClickColumn(int nColumn) {
        NMLISTVIEW nm = {};
        nm.hdr.hwndFrom = m_pList->GetSafeHwnd();
        nm.hdr.idFrom = 1056;
        nm.hdr.code = LVN_COLUMNCLICK;
        nm.iItem = -1;
        nm.iSubItem = nColumn;
        // Sent to the parent, as a real click would be, and reflected by it to the list. The id
        // 1056 is the one MakeList gives the list.
        m_Parent.SendMessage(WM_NOTIFY, 1056, (LPARAM)&nm);
    }
    bool Update(tagUserData* p);
    void MakeList(WORD wGenre);
    // More rows than fit: users 1 to n.
    bool FillRows(DWORD n) {
        for (DWORD i = 0; i < n; i++) {
            // Stored before it is inserted. The records are separate heap objects, so the address
            // given to the list stays right when the vector grows.
            m_Users.emplace_back(new User(i + 1, L"玩家"));
            if (!m_pList->InsertUserItem(&m_Users.back()->d)) return false;
        }
        return true;
    }
    // Made with the fixture, before MakeList writes the genre into the global options, and
    // restores them when the fixture is destroyed.
    OptionScope m_Options;
    ListParent m_Parent;
    std::unique_ptr<TList> m_pList;
    std::vector<std::unique_ptr<User>> m_Users;
};

// The genre has to be in the global options before InitUserListView, which builds the columns from
// it. The old list object is replaced by reset, so a test may call this again once it has
// destroyed the window.
template <> void UserListWindow<CTransUserList>::MakeList(WORD wGenre) {
    g_GlobalOption.m_wGameGenre = wGenre;
    m_pList.reset(new CTransUserList());
    ASSERT_TRUE(m_pList->CreateEx(0, WS_CHILD | WS_VISIBLE | LVS_REPORT | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                  CRect(0, 0, 420, 260), &m_Parent, 1056));
    // Gives the handle of a module already loaded in the process; it neither loads one nor adds a
    // reference, so there is nothing to free.
    HINSTANCE hSkin = GetModuleHandleW(L"Controls.dll");
    tagUserListAttr Attr = {RGB(0, 60, 30),
                            {hSkin, RGB(255, 255, 255), RGB(0, 0, 0), L"BT_CHECK", L"BT_RADIO"},
                            {hSkin, TRUE, L"BT_CHECK", L"BT_RADIO", L"BT_CHECK", L"BT_CHECK"},
                            {hSkin, FALSE, L"BT_CHECK", L"BT_RADIO", L"BT_CHECK", L"BT_CHECK"}};
    // Must come before InitUserListView: the scroll bars are made from these pictures, and the
    // scroll tests need the bars.
    m_pList->SetSkinAttribute(Attr);
    ASSERT_TRUE(m_pList->InitUserListView());
}

// This class gets no skin from the test; creating the window and initialising the view is all it
// takes.
template <> void UserListWindow<CUserListView>::MakeList(WORD wGenre) {
    g_GlobalOption.m_wGameGenre = wGenre;
    m_pList.reset(new CUserListView());
    ASSERT_TRUE(m_pList->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 420, 240), &m_Parent, 1056));
    ASSERT_TRUE(m_pList->InitUserListView());
}

template <> bool UserListWindow<CTransUserList>::Update(tagUserData* p) { return m_pList->UpdateUserItem(p); }
// The two classes take different arguments here, which is why the tests go through Update and do
// not call the list directly.
template <> bool UserListWindow<CUserListView>::Update(tagUserData* p) { return m_pList->UpdateUserItem(p, true); }

using ListTypes = ::testing::Types<CTransUserList, CUserListView>;
TYPED_TEST_SUITE(UserListWindow, ListTypes);

// CUserListView has the signature column and CTransUserList has not, so each class takes its own
// rows from GenreCases and skips the others.
TYPED_TEST(UserListWindow, ColumnsOfEachGenre) {
    const bool bSignature = std::is_same<TypeParam, CUserListView>::value;
    for (const GenreCase& c : GenreCases()) {
        if (c.bSignature != bSignature) continue;
        SCOPED_TRACE(c.wGenre);
        this->MakeList(c.wGenre);
        std::vector<std::wstring> Expected;
        int nWidth = 0;
        // The comma joins both steps into the one statement of the loop, so the width is summed
        // for each column too.
        for (const ExpectedColumn& e : c.Columns) Expected.push_back(e.pszName), nWidth += e.wWidth;
        EXPECT_EQ(Expected, this->Headers());
        for (size_t i = 0; i < c.Columns.size(); i++) {
            EXPECT_EQ(c.Columns[i].wWidth, this->m_pList->GetColumnWidth((int)i));
            EXPECT_EQ(c.Columns[i].wKind, this->m_pList->GetCore().GetColumnKind((int)i));
        }
        CUserListCore& Core = this->m_pList->GetCore();
        EXPECT_EQ(nWidth, Core.GetTotalWidth());
        // The range is the part that does not fit and is at least 0. The match table is 50 + 110 +
        // 60 + 60 = 280 wide; in a client area wider than that there is nothing to scroll.
        EXPECT_EQ(std::max(0, nWidth - Core.ClientWidth()), Core.GetHorzRange());
        this->m_pList->DestroyWindow();
    }
}

// Genre 2 puts the total at column 5, wins at 6 and losses at 7, and the checks below read those
// cells. The signature column stands last, so the numbers hold for both classes.
TYPED_TEST(UserListWindow, RowsAddedUpdatedRemoved) {
    this->MakeList(2);
    User a(1, L"甲"), b(2, L"乙"), c(3, L"丙");
    a.d.dwWinCount = 4;
    for (User* u : {&a, &b, &c}) ASSERT_TRUE(this->m_pList->InsertUserItem(&u->d));
    EXPECT_EQ((std::vector<DWORD>{1, 2, 3}), this->Rows());
    // The same record again: one row, refreshed.
    a.d.dwWinCount = 6;
    a.d.cbUserStatus = USER_PLAYING;
    ASSERT_TRUE(this->m_pList->InsertUserItem(&a.d));
    EXPECT_EQ(3, this->m_pList->GetItemCount());
    EXPECT_EQ(L"6", std::wstring(this->m_pList->GetItemText(0, 6)));
    LVITEMW Item = {};
    Item.mask = LVIF_IMAGE;
    Item.iItem = 0;
    this->m_pList->GetItem(&Item);
    // The icon of USER_PLAYING outside a match room, so the second insert refreshed the image as
    // well as the text.
    EXPECT_EQ(4, Item.iImage);
    b.d.dwLostCount = 9;
    EXPECT_TRUE(this->Update(&b.d));
    EXPECT_EQ(L"9", std::wstring(this->m_pList->GetItemText(1, 7)));
    // The total is computed from the four counts: 9 losses and nothing else make 9.
    EXPECT_EQ(L"9", std::wstring(this->m_pList->GetItemText(1, 5)));   // "总局"
    EXPECT_TRUE(this->m_pList->DeleteUserItem(&b.d));
    // Once the row is gone, a second delete and an update both report failure; the update does not
    // add the user again.
    EXPECT_FALSE(this->m_pList->DeleteUserItem(&b.d));
    EXPECT_FALSE(this->Update(&b.d));
    EXPECT_FALSE(this->m_pList->InsertUserItem(nullptr));
    EXPECT_EQ((std::vector<DWORD>{1, 3}), this->Rows());
    // The place for the next row is the end of the two that are left.
    EXPECT_EQ(2, this->m_pList->GetInsertStation());
}

// The own user watches chair 3 while it is empty, so the cell starts out blank. Inserting the
// player who sits there must rewrite the own user's row 0, though that row was not the one
// inserted.
TYPED_TEST(UserListWindow, WatchingOwnUserNamesTheNewPlayer) {
    ListTestKernel Kernel;
    this->MakeList(2);
    // Set after MakeList, because making a list resets the static pointer.
    TypeParam::m_pIClientKernel = &Kernel;
    User me(1, L"我"), player(2, L"庄家");
    me.d.cbUserStatus = USER_LOOKON;
    me.d.wChairID = 3;
    player.d.wChairID = 3;
    Kernel.m_pMe = &me.d;
    ASSERT_TRUE(this->m_pList->InsertUserItem(&me.d));
    const int nWatched = 12;   // "旁观用户"
    EXPECT_EQ(L"", std::wstring(this->m_pList->GetItemText(0, nWatched)));
    Kernel.m_pChairs[3] = &player.d;
    // The kernel's chair is filled first: the refresh during this insert asks the kernel who sits
    // there.
    ASSERT_TRUE(this->m_pList->InsertUserItem(&player.d));
    EXPECT_EQ(L"庄家", std::wstring(this->m_pList->GetItemText(0, nWatched)));
}

TYPED_TEST(UserListWindow, ColumnClicksSortDescendingThenAscending) {
    ListTestKernel Kernel;
    // Every new list forgets the kernel: its owner sets it afterwards.
    TypeParam::m_pIClientKernel = &Kernel;
    this->MakeList(2);
    EXPECT_EQ(nullptr, TypeParam::m_pIClientKernel);
    TypeParam::m_pIClientKernel = &Kernel;
    User me(1, L"me"), a(2), b(3), c(4);
    Kernel.m_pMe = &me.d;
    a.d.dwWinCount = 9;
    b.d.dwWinCount = 1;
    c.d.dwWinCount = 5;
    for (User* u : {&b, &me, &a, &c}) ASSERT_TRUE(this->m_pList->InsertUserItem(&u->d));
    const int nWins = 6;   // "胜局"
    this->ClickColumn(nWins);
    // Descending wins are 9, 5, 1, which are users 2, 4 and 3. User 1 has 0 wins and still leads,
    // here and in the ascending order, as the own user.
    EXPECT_EQ((std::vector<DWORD>{1, 2, 4, 3}), this->Rows());
    this->ClickColumn(nWins);
    EXPECT_EQ((std::vector<DWORD>{1, 3, 4, 2}), this->Rows());
    this->ClickColumn(nWins);
    // The third click shows that the direction goes on alternating and does not stay ascending.
    EXPECT_EQ((std::vector<DWORD>{1, 2, 4, 3}), this->Rows());
}

TYPED_TEST(UserListWindow, MatchRoomResortsAtMostEveryTenSeconds) {
    this->MakeList(4);
    User a(1), b(2), c(3);
    // Gives all three users match data, so none goes ahead for that reason and the rank decides.
    for (User* u : {&a, &b, &c}) u->d.dwMatchValue1 = 1;
    a.d.wRankOrder = 3;
    b.d.wRankOrder = 1;
    c.d.wRankOrder = 2;
    for (User* u : {&a, &b, &c}) ASSERT_TRUE(this->m_pList->InsertUserItem(&u->d));
    // The clock is one per class: a first update somewhere may have started it.
    g_tNow += 1000;
    this->Update(&a.d);
    g_tNow += 20;
    this->Update(&a.d);   // due: sorted by rank
    EXPECT_EQ((std::vector<DWORD>{2, 3, 1}), this->Rows());
    a.d.wRankOrder = 0;
    g_tNow += 9;
    this->Update(&a.d);
    // Rank 0 would put user 1 at the top, but only 9 seconds have passed since the last sort, so
    // the old order stands.
    EXPECT_EQ((std::vector<DWORD>{2, 3, 1}), this->Rows());
    g_tNow += 1;
    // The tenth second: the interval is over when exactly 10 have passed, and the row moves up.
    this->Update(&a.d);
    EXPECT_EQ((std::vector<DWORD>{1, 2, 3}), this->Rows());
}

// Genre 1 has the widest tables, which gives the horizontal bar a range, and 40 rows give the
// vertical one its own. The positions are in pixels, so the expected values are built from the
// measured row height.
TYPED_TEST(UserListWindow, ScrollRangesAndSteps) {
    this->MakeList(1);
    ASSERT_TRUE(this->FillRows(40));
    auto& Users = this->m_Users;
    CUserListCore& Core = this->m_pList->GetCore();
    CRect rcRow;
    ASSERT_TRUE(this->m_pList->GetItemRect(0, &rcRow, LVIR_BOUNDS));
    const int nRow = rcRow.Height();
    ASSERT_GT(nRow, 0);
    EXPECT_EQ(nRow, Core.GetRowHeight());
    CRect rcHeader;
    this->m_pList->GetHeaderCtrl()->GetWindowRect(&rcHeader);
    int nBar = this->m_pList->GetHorzScrollBar().GetScrollHeight();
    // One row more than the 40 is counted, then the header and the horizontal bar are added and
    // the visible height taken off. With rows of 17, a header of 24, a bar of 16 and a height of
    // 260 that is 697 + 24 + 16 - 260 = 477.
    int nExpected = nRow * 41 + rcHeader.Height() + nBar - Core.ClientHeight();
    EXPECT_EQ(nExpected, Core.GetVertRange());
    int nMin = -1, nMax = -1;
    this->m_pList->GetVertScrollBar().GetScrollRange(&nMin, &nMax);
    EXPECT_EQ(0, nMin);
    EXPECT_EQ(nExpected, nMax);
    this->m_pList->GetHorzScrollBar().GetScrollRange(&nMin, &nMax);
    EXPECT_EQ(Core.GetTotalWidth() - Core.ClientWidth(), nMax);

    // The steps run in order and each starts where the last one ended. A line is one row down and
    // 10 pixels across, a page is the client size, and a line past either end stays at the end.
    struct Step {
        bool bVertical;
        UINT nCode;
        int nPos;   // -1: the range
    } const kSteps[] = {
        {true, SB_LINEDOWN, nRow},      {true, SB_LINEDOWN, 2 * nRow},  {true, SB_LINEUP, nRow},
        {true, SB_BOTTOM, -1},          {true, SB_LINEDOWN, -1},        {true, SB_TOP, 0},
        {true, SB_LINEUP, 0},           {true, SB_PAGEDOWN, Core.ClientHeight()},
        {false, SB_LINEDOWN, 10},       {false, SB_PAGEDOWN, std::min(10 + Core.ClientWidth(), Core.GetHorzRange())},
        {false, SB_TOP, 0},             {false, SB_BOTTOM, -2},
    };
    for (const Step& s : kSteps) {
        SCOPED_TRACE(testing::Message() << s.bVertical << " " << s.nCode);
        // The casts bring the two bars to one type, so the same checks serve both.
        CScrollBarCore& Bar = s.bVertical ? (CScrollBarCore&)this->m_pList->GetVertScrollBar()
                                          : (CScrollBarCore&)this->m_pList->GetHorzScrollBar();
        this->m_pList->SendMessage(s.bVertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(s.nCode, 0), (LPARAM)Bar.GetSafeHwnd());
        // Turns the marks into positions: -1 is the vertical range, -2 the horizontal one, and any
        // other number is meant as it stands.
        int nWant = s.nPos == -1 ? Core.GetVertRange() : (s.nPos == -2 ? Core.GetHorzRange() : s.nPos);
        EXPECT_EQ(nWant, s.bVertical ? Core.GetVertPos() : Core.GetHorzPos());
        EXPECT_EQ(nWant, Bar.GetScrollPos());
    }
    // The list itself moved with the bar.
    this->m_pList->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    this->m_pList->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    this->m_pList->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    // Two lines from the top put row 2 first, so the control has scrolled and not just the
    // numbers.
    EXPECT_EQ(2, this->m_pList->GetTopIndex());
    // The thumb dragged less than a row: nothing moves.
    CScrollBarCore& VBar = this->m_pList->GetVertScrollBar();
    // The position is set on the bar, since the message carries 0 as its position and the list
    // asks the bar. With rows of 17 the thumb stands at 42, less than a row from 34, and the list
    // stays at 34.
    VBar.SetScrollPos(2 * nRow + nRow / 2, FALSE);
    this->m_pList->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), (LPARAM)VBar.GetSafeHwnd());
    EXPECT_EQ(2 * nRow, Core.GetVertPos());
    VBar.SetScrollPos(5 * nRow, FALSE);
    this->m_pList->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), (LPARAM)VBar.GetSafeHwnd());
    EXPECT_EQ(5 * nRow, Core.GetVertPos());
    // The wheel moves half its delta.
    this->m_pList->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), 0);
    // A delta of -120 is one notch towards the user and moves 60 pixels down.
    EXPECT_EQ(5 * nRow + 60, Core.GetVertPos());
    // Half of 6000 is 3000 pixels up, far more than five rows and 60, so the position stops at 0.
    this->m_pList->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120 * 50), 0);
    EXPECT_EQ(0, Core.GetVertPos());
    // Rows gone: the range shrinks and the position follows.
    this->m_pList->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    for (auto& u : Users) this->m_pList->DeleteUserItem(&u->d);
    // With no rows the sum of the range falls below 0 and is held there, and the position, which
    // stood at the bottom, has to come back with it.
    EXPECT_EQ(0, Core.GetVertRange());
    EXPECT_EQ(0, Core.GetVertPos());
}

// The list view's keys move its focused row and keep it in view; the list's
// own position and its skin bar follow the rows it scrolled, so the bar
// brings it back to the top afterwards.
TYPED_TEST(UserListWindow, KeysScrollTheListAndItsBar) {
    this->MakeList(1);
    ASSERT_TRUE(this->FillRows(40));
    CUserListCore& Core = this->m_pList->GetCore();
    CScrollBarCore& VBar = this->m_pList->GetVertScrollBar();
    const int nRow = Core.GetRowHeight();
    const int P = this->m_pList->GetCountPerPage();   // whole rows under the header
    ASSERT_GT(P, 2);
    // The bounds keep the steps apart: with P below 20 two pages down end before the last row, and
    // the page up from the end stays clear of the top.
    ASSERT_LT(P, 20);
    // With P = 10 the first key down only takes the focus to row 0 and the second to row 1. A page
    // down goes to 9, the last row in view, the next to 18 with row 9 on top. End gives 39 with 30
    // on top, page up 30, and up 29, which scrolls by one. The left key changes neither value.
    struct Step {
        UINT uKey;
        int nFocus, nTop;
    } const kSteps[] = {
        {VK_DOWN, 0, 0},         {VK_DOWN, 1, 0},           {VK_NEXT, P - 1, 0},    {VK_NEXT, 2 * P - 2, P - 1},
        {VK_END, 39, 40 - P},    {VK_PRIOR, 40 - P, 40 - P}, {VK_UP, 39 - P, 39 - P}, {VK_HOME, 0, 0},
        {VK_END, 39, 40 - P},    {VK_LEFT, 39, 40 - P},
    };
    for (const Step& s : kSteps) {
        SCOPED_TRACE(testing::Message() << "key " << s.uKey << " to row " << s.nFocus);
        this->m_pList->SendMessage(WM_KEYDOWN, s.uKey, 0);
        EXPECT_EQ(s.nFocus, this->m_pList->GetNextItem(-1, LVNI_FOCUSED));
        EXPECT_EQ(s.nTop, this->m_pList->GetTopIndex());
        // The keys are handled by the list view itself, so the list has to take over the new top
        // row as a pixel position, for itself and for the bar.
        EXPECT_EQ(s.nTop * nRow, Core.GetVertPos());
        EXPECT_EQ(s.nTop * nRow, VBar.GetScrollPos());
    }
    // the bar's commands go on from where the keys left the list
    this->m_pList->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), (LPARAM)VBar.GetSafeHwnd());
    // End left row 40 - P on top, so one line up gives 39 - P. A bar still at its old position
    // would have sent the list elsewhere.
    EXPECT_EQ(39 - P, this->m_pList->GetTopIndex());
    this->m_pList->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), (LPARAM)VBar.GetSafeHwnd());
    EXPECT_EQ(0, this->m_pList->GetTopIndex());
    EXPECT_EQ(0, Core.GetVertPos());
    EXPECT_EQ(0, VBar.GetScrollPos());
}

// Uses its own parent and list and not the fixture, because it has to look at the list between
// CreateEx and InitUserListView, which MakeList does in one go.
TEST(TransUserListBars, MadeWithTheirPicturesShownAndHiddenWithTheList) {
    OptionScope Options;
    ListParent Parent;
    ASSERT_TRUE(Parent.CreateEx(WS_EX_NOACTIVATE, nullptr, L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    CTransUserList List;
    ASSERT_TRUE(List.CreateEx(0, WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &Parent, 1056));
    // No pictures yet: no bars.
    EXPECT_EQ(nullptr, List.GetVertScrollBar().GetSafeHwnd());
    HINSTANCE hSkin = GetModuleHandleW(L"Controls.dll");
    tagUserListAttr Attr = {0xFFFFFFFF,
                            {hSkin, RGB(255, 255, 255), RGB(0, 0, 0), L"BT_CHECK", L"BT_RADIO"},
                            {hSkin, TRUE, L"BT_CHECK", L"BT_RADIO", L"BT_CHECK", L"BT_CHECK"},
                            {hSkin, FALSE, L"BT_CHECK", L"BT_RADIO", L"BT_CHECK", L"BT_CHECK"}};
    List.SetSkinAttribute(Attr);
    ASSERT_TRUE(List.InitUserListView());
    CWnd* pBars[] = {&List.GetVertScrollBar(), &List.GetHorzScrollBar()};
    const UINT kIds[] = {TRANS_LIST_VSCROLL_ID, TRANS_LIST_HSCROLL_ID};
    // Both bars must be children of the list itself and carry their own ids, by which their
    // messages can be told apart.
    for (int i = 0; i < 2; i++) {
        ASSERT_NE(nullptr, pBars[i]->GetSafeHwnd());
        EXPECT_EQ(List.GetSafeHwnd(), ::GetParent(pBars[i]->GetSafeHwnd()));
        EXPECT_EQ(kIds[i], (UINT)::GetDlgCtrlID(pBars[i]->GetSafeHwnd()));
        EXPECT_NE(0u, pBars[i]->GetStyle() & WS_VISIBLE);
    }
    List.ShowWindow(SW_HIDE);
    // Checks each bar's own style bit. Hiding a parent does not clear that bit in its children, so
    // the list has to hide and show the bars itself.
    for (CWnd* pBar : pBars) EXPECT_EQ(0u, pBar->GetStyle() & WS_VISIBLE);
    List.ShowWindow(SW_SHOW);
    for (CWnd* pBar : pBars) EXPECT_NE(0u, pBar->GetStyle() & WS_VISIBLE);
    // The horizontal bar along the bottom, the vertical one at the right under the header.
    CRect rcClient, rcH, rcV, rcHeader;
    List.GetClientRect(&rcClient);
    List.GetHorzScrollBar().GetWindowRect(&rcH);
    List.GetVertScrollBar().GetWindowRect(&rcV);
    List.GetHeaderCtrl()->GetWindowRect(&rcHeader);
    // The rectangles come in screen coordinates and are brought into the list's client area, where
    // the edges can be compared.
    List.ScreenToClient(&rcH);
    List.ScreenToClient(&rcV);
    List.ScreenToClient(&rcHeader);
    EXPECT_EQ(rcClient.bottom, rcH.bottom);
    // The horizontal bar ends where the vertical one begins, so the corner belongs to one of them
    // and they do not overlap.
    EXPECT_EQ(rcClient.right - rcV.Width(), rcH.right);
    EXPECT_EQ(rcClient.right, rcV.right);
    EXPECT_EQ(rcHeader.bottom, rcV.top);
    List.DestroyWindow();
    Parent.DestroyWindow();
}

// Makes one picture with a row of each sort: the own user, two members, a master, a watcher and
// one more status. The picture is for a person to look at; the check is that a file was saved.
TYPED_TEST(UserListWindow, Screenshot) {
    ListTestKernel Kernel;
    // The parent is hooked before the list is made, so the hook is in place for the list's first
    // painting.
    CPaintHooker::Hook(this->m_Parent.GetSafeHwnd());
    this->MakeList(2);
    TypeParam::m_pIClientKernel = &Kernel;
    const wchar_t* kNames[] = {L"我自己", L"会员一", L"会员二", L"管理员", L"旁观者", L"掉线玩家"};
    std::vector<std::unique_ptr<User>> Users;
    for (DWORD i = 0; i < 6; i++) {
        Users.emplace_back(new User(1000 + i, kNames[i]));
        tagUserData& d = Users.back()->d;
        // The statuses run from 1 to 6, one per row, and the watcher's is overwritten below.
        d.cbUserStatus = (BYTE)(i + 1);
        d.wChairID = (WORD)(i % 4);
        d.lHiddenScore = 1200 * (INT64)(i + 1);
        d.lHiddenLevelScore = 300 * (INT64)i;
        d.dwWinCount = 10 * i;
        d.dwLostCount = 3 + i;
        d.dwExperience = 50 + i;
        d.dwCharm = i;
    }
    Users[1]->d.cbMemberOrder = 1;
    Users[2]->d.cbMemberOrder = 3;
    Users[3]->d.cbMasterOrder = 1;
    Users[4]->d.cbUserStatus = USER_LOOKON;
    // Puts the watcher on the chair of user 0, whom the kernel returns for it, so the last column
    // shows a name.
    Users[4]->d.wChairID = 0;
    Kernel.m_pMe = &Users[0]->d;
    Kernel.m_pChairs[0] = &Users[0]->d;
    for (auto& u : Users) ASSERT_TRUE(this->m_pList->InsertUserItem(&u->d));
    // Focuses and selects a row so that the picture shows how a selected one is drawn.
    this->m_pList->SetItemState(2, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    ::ShowWindow(this->m_Parent.GetSafeHwnd(), SW_SHOWNOACTIVATE);
    this->m_Parent.UpdateWindow();
    // Gives the list and its bars time to handle their paint messages before the picture is taken.
    zqtest::Pump(200);
    const bool bTrans = std::is_same<TypeParam, CTransUserList>::value;
    std::wstring path = zqtest::SaveClientShot(this->m_Parent.GetSafeHwnd(),
                                               bTrans ? L"tablecore_trans_user_list" : L"tablecore_user_list_view");
    EXPECT_FALSE(path.empty());
}

}  // namespace
