// The user list: the order of two users by each column kind (the own user
// first, member orders, match values, unset tables last), the column texts,
// the match rooms' re-sort clock, and a real list keeping its own user on
// top and taking at most 31 columns.
#include "hall/room/UserListView.h"
#include "hall/room/UserManager.h"
#include "ServerList.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <commctrl.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// All user data starts at zero, so a test sets only the fields it compares. The table is the
// exception: zero is a real table, so a new user gets INVALID_TABLE instead.
struct User {
    CUserItem Item;
    explicit User(DWORD dwUserID) {
        memset(&Item.m_UserData, 0, sizeof(Item.m_UserData));
        Item.m_UserData.dwUserID = dwUserID;
        Item.m_UserData.wTableID = INVALID_TABLE;
    }
    tagUserData& d() { return Item.m_UserData; }
};

// A result of -1 puts p above q and 1 puts it below. With pMe null there is no own user, and the
// own-user and match-member rules stay out of the comparison.
int Order(User& p, User& q, WORD wKind, bool bAscend, const tagUserData* pMe = nullptr, WORD wType = GAME_GENRE_GOLD) {
    tagUserSortInfo Info = {wType, wKind, bAscend, pMe};
    return CompareUserItems(&p.Item, &q.Item, Info);
}

TEST(UserListOrder, ByColumnKind) {
    User p(5), q(9);
    p.d().dwWinCount = 3;
    q.d().dwWinCount = 7;
    p.d().lGold = 5000000000LL;
    q.d().lGold = 4;
    // The tables compare as plain numbers, 2 against 0xFFFF. Descending therefore puts q, who sits
    // nowhere, first.
    p.d().wTableID = 2;   // q at no table (0xFFFF)
    p.d().dwLostCount = 1;
    q.d().dwLostCount = 1;
    // The communities run against the other values, "b" for p and "a" for q, so kind 28 gives 1
    // where most ascending cases give -1.
    wcscpy(p.d().szCommunity, L"b");
    wcscpy(q.d().szCommunity, L"a");
    p.d().wRankOrder = 1;
    q.d().wRankOrder = 2;
    struct {
        WORD wKind;
        bool bAscend;
        int nOrder;
    } const kCases[] = {
        {1, true, -1},  {1, false, 1},    // user id
        {9, true, -1},  {9, false, 1},    // a user at no table sorts last ascending
        {11, true, -1}, {11, false, 1},
        {12, true, -1}, {12, false, 1},   // equal values count as smaller
        {15, true, 1},  {15, false, -1},  // 64-bit gold
        {24, true, -1},                   // wins over wins and losses: 3/4 against 7/8
        {28, true, 1},
        {37, true, -1},
        {4, true, 0},   {25, false, 0},   {99, true, 0},   // kinds that do not sort
    };
    for (auto& c : kCases) EXPECT_EQ(c.nOrder, Order(p, q, c.wKind, c.bAscend)) << c.wKind << " " << c.bAscend;
}

// The own user wins whichever argument it is and whichever way the column sorts. By id alone, 1
// would come after 2 in descending order.
TEST(UserListOrder, OwnUserAndMemberOrdersFirst) {
    User me(1), a(2), b(3);
    wcscpy(a.d().szNickName, L"zed");
    wcscpy(b.d().szNickName, L"amy");
    a.d().cbMemberOrder = 2;
    for (bool bAscend : {true, false}) {
        for (WORD wKind : {1, 3, 9, 11, 15, 24, 37}) {
            EXPECT_EQ(-1, Order(me, a, wKind, bAscend, &me.d())) << wKind;
            EXPECT_EQ(1, Order(b, me, wKind, bAscend, &me.d())) << wKind;
        }
        // Names: the higher member order first in both directions.
        EXPECT_EQ(-1, Order(a, b, 3, bAscend));
    }
    // With the member orders equal the names decide again: "zed" comes after "amy" ascending and
    // before it descending.
    a.d().cbMemberOrder = 0;
    EXPECT_EQ(1, Order(a, b, 3, true));
    EXPECT_EQ(-1, Order(a, b, 3, false));
}

// The scores are set against the match values: the user in the match has 1, the other 100. A
// comparison by score alone would give the opposite result in the match room.
TEST(UserListOrder, MatchValues) {
    User me(1), with(2), without(3);
    with.d().dwMatchValue1 = 4;
    with.d().lScore = 1;
    without.d().lScore = 100;
    // The score column: one without match values comes first ascending.
    EXPECT_EQ(1, Order(with, without, 17, true, nullptr, GAME_GENRE_MATCH));
    // Descending, the user in the match leads although 1 is less than 100.
    EXPECT_EQ(-1, Order(with, without, 17, false, nullptr, GAME_GENRE_MATCH));
    // Outside a match room the match values are ignored and 1 sorts before 100.
    EXPECT_EQ(-1, Order(with, without, 17, true, nullptr, GAME_GENRE_GOLD));
    // An own user in the match puts the others in the match first, in any column.
    me.d().dwMatchValue2 = 1;
    // Either match value is enough to count as in the match: the own user has only the second set,
    // the other user only the first.
    EXPECT_EQ(-1, Order(with, without, 17, true, &me.d(), GAME_GENRE_MATCH));
    // By id descending, 3 would come before 2; the match rule is applied ahead of the column.
    EXPECT_EQ(1, Order(without, with, 1, false, &me.d(), GAME_GENRE_MATCH));
}

// Table numbers are shown counting from one and padded to three places, so table 4 reads "  5".
// The rates come from 1 win and 299 losses: 1/300 is 0.33% and 299/300 is 99.67%.
TEST(UserListText, Columns) {
    User u(42);
    u.d().wTableID = 4;
    u.d().dwWinCount = 1;
    u.d().dwLostCount = 299;
    u.d().lGold = -12345678901LL;
    u.d().wRankOrder = 7;
    wcscpy(u.d().szNickName, L"bob");
    wcscpy(u.d().szSignature, L"hi");
    struct {
        WORD wKind;
        WORD wType;
        const wchar_t* pszText;
    } const kCases[] = {
        {1, GAME_GENRE_GOLD, L"42"},        {3, GAME_GENRE_GOLD, L"bob"},
        {4, GAME_GENRE_GOLD, L"hi"},        {9, GAME_GENRE_GOLD, L"  5"},
        {15, GAME_GENRE_GOLD, L"-12345678901"},
        {21, GAME_GENRE_GOLD, L"300"},
        {24, GAME_GENRE_GOLD, L"0.33%"},    {25, GAME_GENRE_GOLD, L"99.67%"},
        {26, GAME_GENRE_GOLD, L"0.00%"},    {28, GAME_GENRE_GOLD, L""},
        {37, GAME_GENRE_GOLD, L"7"},        {37, GAME_GENRE_MATCH, L"7"},
        {23, GAME_GENRE_GOLD, L""},         {99, GAME_GENRE_GOLD, L""},
    };
    for (auto& c : kCases) EXPECT_STREQ(c.pszText, FormatUserColumn(&u.Item, c.wKind, c.wType, nullptr)) << c.wKind;
    u.d().wTableID = INVALID_TABLE;
    EXPECT_STREQ(L"", FormatUserColumn(&u.Item, 9, GAME_GENRE_GOLD, nullptr));
    // No games and no match values: the order is blank in a match room.
    User fresh(43);
    // The order is 3 in both rooms, and only the match room hides it. The user above kept its 7
    // there because it has 300 games.
    fresh.d().wRankOrder = 3;
    EXPECT_STREQ(L"", FormatUserColumn(&fresh.Item, 37, GAME_GENRE_MATCH, nullptr));
    EXPECT_STREQ(L"3", FormatUserColumn(&fresh.Item, 37, GAME_GENRE_GOLD, nullptr));
    // One in 20000 is 0.005 percent, halfway between two printable values, and is expected as
    // 0.00%, while 99.666 above rounds up to 99.67. Changing the arithmetic or its number type can
    // upset either one. No games at all gives 0.00% instead of a division by zero.
    struct {
        DWORD dwCount, dwGames;
        const wchar_t* pszText;
    } const kRates[] = {{1, 300, L"0.33%"}, {1, 20000, L"0.00%"}, {0, 10, L"0.00%"}, {5, 0, L"0.00%"}, {10, 10, L"100.00%"}};
    for (auto& c : kRates) {
        WCHAR sz[32];
        FormatUserRate(sz, c.dwCount, c.dwGames);
        EXPECT_STREQ(c.pszText, sz) << c.dwCount << "/" << c.dwGames;
    }
}

// The fields stay set as the test goes on, so each right icon also shows precedence: the master
// order beats the member order, and the user right bit beats both. Playing has a separate icon in
// match rooms, 10 instead of 4.
TEST(UserListText, Icons) {
    User u(1);
    u.d().cbUserStatus = USER_PLAYING;
    EXPECT_EQ(4, GetUserStatusIcon(&u.d(), GAME_GENRE_GOLD, 11));
    EXPECT_EQ(10, GetUserStatusIcon(&u.d(), GAME_GENRE_MATCH, 11));
    u.d().cbUserStatus = 0;
    EXPECT_EQ(0, GetUserStatusIcon(&u.d(), GAME_GENRE_GOLD, 11));
    EXPECT_EQ(0, GetUserRightIcon(&u.d(), 11));
    u.d().cbMemberOrder = 2;
    EXPECT_EQ(6, GetUserRightIcon(&u.d(), 11));
    u.d().cbMasterOrder = 1;
    EXPECT_EQ(7, GetUserRightIcon(&u.d(), 11));
    u.d().dwUserRight = 0x10000000;
    EXPECT_EQ(10, GetUserRightIcon(&u.d(), 11));
}

// The first call, at 100, only starts the clock. 109 is nine seconds on and not due; 110 is due
// and restarts the count, so 115 is too early and 121 is due again.
TEST(UserListClock, ResortsAtMostOncePerTenSeconds) {
    CUserListResortClock Clock;
    struct {
        DWORD dwNow;
        bool bDue;
    } const kTicks[] = {{100, false}, {105, false}, {109, false}, {110, true}, {115, false}, {121, true}};
    for (auto& t : kTicks) EXPECT_EQ(t.bDue, Clock.IsDue(t.dwNow)) << t.dwNow;
}

// The list reads this in place of the real time, so a test can move ten seconds on without
// waiting. It keeps its value between tests; one that depends on the time must set it first.
DWORD g_dwNow = 0;
DWORD FakeSeconds() { return g_dwNow; }

// A real list view on a parent that is never shown. Column 0 holds the names (kind 3) and column 1
// the wins (kind 11).
class UserListWindow : public ::testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&icc);
        hParent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        HWND hList = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, 0, 0,
                                     400, 300, hParent, (HMENU)1056, nullptr, nullptr);
        // The list control must be attached to its window before the view is set up and given
        // columns, since both work on the window.
        ASSERT_TRUE(List.SubclassWindow(hList));
        List.InitUserListView();
        tagColumnItem Columns[2] = {{80, 3, L"名字"}, {60, 11, L"赢"}};
        ASSERT_TRUE(List.SetColumnDescribe(Columns, 2));
        CUserListView::SetClock(FakeSeconds);
    }
    void TearDown() override {
        // The clock is set on the class, not on this list, so it would otherwise stay in place for
        // later lists.
        CUserListView::SetClock(nullptr);
        // The list is a child window, and destroying the parent first would take it along before
        // List could do so itself.
        List.DestroyWindow();
        DestroyWindow(hParent);
    }
    // User ids from the top row down, which lets a test compare the whole order at once.
    std::vector<DWORD> Rows() {
        std::vector<DWORD> v;
        for (int i = 0; i < List.GetItemCount(); i++) v.push_back(List.GetRowUser(i)->GetUserID());
        return v;
    }
    HWND hParent = nullptr;
    CUserListView List;
};

TEST_F(UserListWindow, OwnUserStaysOnTop) {
    User me(1), a(2), b(3), c(4);
    wcscpy(me.d().szNickName, L"me");
    a.d().dwWinCount = 9;
    b.d().dwWinCount = 1;
    c.d().dwWinCount = 5;
    // The own user goes in first, and no call names it as such; GetMeUserData then has to return
    // that same record, not a copy.
    for (User* u : {&me, &a, &b, &c}) ASSERT_TRUE(List.InsertUserItem(&u->Item));
    EXPECT_EQ(&me.d(), List.GetMeUserData());
    EXPECT_TRUE(List.InsertUserItem(&a.Item));   // listed already: updated
    EXPECT_EQ(4, List.GetItemCount());
    EXPECT_STREQ(L"9", List.GetDisplayText(&a.Item, 1));
    // Only columns 0 and 1 exist; a column past the end gives null, not an empty text.
    EXPECT_EQ(nullptr, List.GetDisplayText(&a.Item, 2));
    // The first click sorts larger first, the next smaller first.
    List.SortByColumn(1);
    // The wins are 9, 5 and 1 for users 2, 4 and 3. User 1 has none and still leads in both
    // directions.
    EXPECT_EQ((std::vector<DWORD>{1, 2, 4, 3}), Rows());
    List.SortByColumn(1);
    EXPECT_EQ((std::vector<DWORD>{1, 3, 4, 2}), Rows());
    EXPECT_TRUE(List.DeleteUserItem(&c.Item));
    // Deleting or updating a user who is not listed returns false, and the update does not add the
    // user.
    EXPECT_FALSE(List.DeleteUserItem(&c.Item));
    EXPECT_FALSE(List.UpdateUserItem(&c.Item));
    EXPECT_EQ((std::vector<DWORD>{1, 3, 2}), Rows());
}

// Too many columns are cut off without failing the call. The fixture's two are replaced, not added
// to, so the count is 31 and not 33. Index 30 holds kind 31, and the first index past the end
// gives 0.
TEST_F(UserListWindow, AtMostThirtyOneColumns) {
    tagColumnItem Columns[40];
    for (int i = 0; i < 40; i++) Columns[i] = {40, (WORD)(i + 1), L"c"};
    ASSERT_TRUE(List.SetColumnDescribe(Columns, 40));
    EXPECT_EQ(31, List.GetColumnCount());
    EXPECT_EQ(31, List.GetHeaderCtrl()->GetItemCount());
    EXPECT_EQ(31, List.GetDataDescribe(30));
    EXPECT_EQ(0, List.GetDataDescribe(31));
}

// The names run against the insertion order, "b" for user 2 and "a" for user 3, so a re-sort by
// name shows as 1, 3, 2. No column is clicked before that; the updates alone bring the sort about.
TEST_F(UserListWindow, MatchRoomResortsEveryTenSeconds) {
    List.SetServerType(GAME_GENRE_MATCH);
    User me(1), a(2), b(3);
    wcscpy(me.d().szNickName, L"m");
    wcscpy(a.d().szNickName, L"b");
    wcscpy(b.d().szNickName, L"a");
    for (User* u : {&me, &a, &b}) ASSERT_TRUE(List.InsertUserItem(&u->Item));
    EXPECT_EQ((std::vector<DWORD>{1, 2, 3}), Rows());
    g_dwNow = 1000;   // the first update only starts the clock
    List.UpdateUserItem(&a.Item);
    g_dwNow = 1005;
    List.UpdateUserItem(&a.Item);
    EXPECT_EQ((std::vector<DWORD>{1, 2, 3}), Rows());
    // Ten seconds after the start at 1000 the update is due. The one at 1005 neither sorted nor
    // restarted the count.
    g_dwNow = 1010;
    List.UpdateUserItem(&a.Item);
    EXPECT_EQ((std::vector<DWORD>{1, 3, 2}), Rows());
    // That sort leaves the next click sorting smaller first, by name here.
    List.SortByColumn(0);
    // A first click without that sort would go larger first, as in OwnUserStaysOnTop, and give 1,
    // 2, 3.
    EXPECT_EQ((std::vector<DWORD>{1, 3, 2}), Rows());
}

}  // namespace
