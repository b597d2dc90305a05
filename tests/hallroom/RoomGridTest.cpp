// The grid as the room keeps it: a user who leaves gives up his chair
// whatever seat the message names, a table state acts only on this room's
// users, seats and chair counts from the server are bounded, and the rank
// orders computed by sorting equal the orders of a pass over the room.
#include "RoomTestDoubles.h"
#include <gtest/gtest.h>
#include <random>

using namespace roomtest;
using zqtest::TakeLog;

namespace {

TEST(RoomGrid, LeavingWithTheSameSeatFreesTheChair) {
    RoomFixture f(GAME_GENRE_GOLD, 0, 8, 4);
    f.Come(kMyUserID, L"me");
    f.Come(2001, L"a", 3, 1, USER_SEATED);
    TakeLog();
    IUserItem* pItem = f.User(2001);
    // The leave repeats the seat.
    ASSERT_TRUE(f.Status(2001, 3, 1, USER_NONE));
    EXPECT_EQ(nullptr, f.Host.GetTableUserInfo(3, 1));
    EXPECT_EQ(Lines({L"SetTableUserInfo 3 1 0", L"OnUserLeft 2001", L"DeleteUserListItem 2001",
                     L"SetMatchUserCount 1 0", L"RepaintTitle"}),
              TakeLog());
    // The next arrival gets the same item and does not show at that chair.
    f.Come(2002, L"b");
    EXPECT_EQ(pItem, f.User(2002));
    EXPECT_EQ(nullptr, f.Host.GetTableUserInfo(3, 1));
}

TEST(RoomGrid, TableStateActsOnlyOnTheRoomsOwnUsers) {
    RoomFixture A(GAME_GENRE_GOLD, 0, 8, 4);
    RoomFixture B(GAME_GENRE_GOLD, 0, 8, 4);
    A.Come(kMyUserID, L"me");
    A.Come(2001, L"a", 3, 1, USER_SEATED);
    IUserItem* pItem = A.User(2001);
    ASSERT_TRUE(A.Status(2001, 3, 1, USER_NONE));
    // Another room's arrival takes the freed item, seated at table 3 there.
    B.Come(3001, L"b", 3, 2, USER_SEATED);
    ASSERT_EQ(pItem, B.User(3001));
    B.Come(kMyUserID, L"me");
    // Even a grid that kept the item (a stale cell) does not reach him.
    A.Host.Grid[{3, 1}] = pItem;
    TakeLog();
    Bytes Playing(4);
    Playing.Put<WORD>(0, 3).Put<BYTE>(2, TABLE_STATUS_PLAYING);
    ASSERT_TRUE(A.Read(ROOM_MAIN_STATUS, ROOM_STATUS_TABLE, Playing));
    EXPECT_EQ(USER_SEATED, pItem->GetUserData()->cbUserStatus);
    EXPECT_EQ(Lines({L"SetTablePlayFlag 3 1", L"SetTableLockFlag 3 0"}), TakeLog());
    A.Host.Grid.clear();
    // The room's own user at that table is set playing.
    A.Come(2003, L"c", 3, 0, USER_SEATED);
    ASSERT_TRUE(A.Read(ROOM_MAIN_STATUS, ROOM_STATUS_TABLE, Playing));
    EXPECT_EQ(USER_PLAYING, A.User(2003)->GetUserData()->cbUserStatus);
}

TEST(RoomGrid, SeatsOutsideTheGridAreRefused) {
    RoomFixture f(GAME_GENRE_GOLD, 0, 8, 4);
    f.Come(kMyUserID, L"me");
    f.Come(2001, L"a", 2, 1, USER_SEATED);
    TakeLog();
    struct {
        WORD wTable, wChair;
    } const kSeats[] = {{8, 0}, {500, 1}, {2, 4}, {7, 0xFFFE}};
    for (auto& c : kSeats) {
        ASSERT_TRUE(f.Status(2001, c.wTable, c.wChair, USER_SEATED));
        for (const std::wstring& Line : TakeLog())
            EXPECT_EQ(std::wstring::npos, Line.find(L"SetTableUserInfo " + std::to_wstring(c.wTable)))
                << c.wTable << " " << c.wChair;
    }
    // Back onto the grid from a refused seat: nothing of the old one is touched.
    ASSERT_TRUE(f.Status(2001, 5, 3, USER_SEATED));
    EXPECT_EQ(Lines({L"UpdateUserListItem 2001", L"SetTableUserInfo 5 3 2001"}), TakeLog());
}

TEST(RoomGrid, ChairCountsOutsideOneToHundredMakeNoGrid) {
    struct {
        WORD wChairs;
        bool bGrid;
    } const kCases[] = {{0, false}, {101, false}, {0xFFFF, false}, {1, true}, {100, true}};
    for (auto& c : kCases) {
        RoomFixture f;
        f.Host.bDownloading = true;
        Bytes b(16);
        b.Put<WORD>(2, GAME_GENRE_GOLD).Put<WORD>(4, 30).Put<WORD>(6, c.wChairs);
        EXPECT_EQ(c.bGrid, f.Read(ROOM_MAIN_CONFIG, ROOM_CONFIG_SERVER, b)) << c.wChairs;
        std::vector<std::wstring> Log = TakeLog();
        bool bAsked = std::find(Log.begin(), Log.end(), L"CreateTableFrame 30 " + std::to_wstring(c.wChairs)) != Log.end();
        EXPECT_EQ(c.bGrid, bAsked) << c.wChairs;
        if (!c.bGrid) {
            EXPECT_EQ(Lines({L"SetUserListServerType 2", L"CloseSocket 0", L"HideStatusMessage", L"CloseRoom 1"}), Log);
            EXPECT_EQ(0, f.Room.GetChairCount());
        }
    }
}

// The orders as a pass over the room gives them: 1 + the users before.
WORD ReferenceOrder(CRoomProtocol& Room, IUserItem* pIUserItem, DWORD dwMatchType) {
    CUserManager& Users = Room.GetUserManager();
    const tagUserData* pUser = pIUserItem->GetUserData();
    bool bMatch = Room.IsMatchServer();
    bool bUserHasValue = pUser->dwMatchValue1 != 0 || pUser->dwMatchValue2 != 0;
    if (bMatch && !bUserHasValue && pIUserItem->GetUserPlayCount() == 0) return (WORD)Users.GetOnlineCount();
    bool bGrouped = dwMatchType == 1 || dwMatchType == 4;
    WORD wOrder = 1;
    for (DWORD i = 0; i < Users.GetOnlineCount(); i++) {
        IUserItem* pOther = Users.EnumUserItem((WORD)i);
        const tagUserData* p = pOther->GetUserData();
        if (!bMatch) {
            if (p->lScore > pUser->lScore) wOrder++;
            continue;
        }
        bool bTakesPart = p->dwMatchValue1 != 0 || p->dwMatchValue2 != 0 || pOther->GetUserPlayCount() != 0;
        if (!bTakesPart || pOther == pIUserItem || p->cbMasterOrder != 0) continue;
        bool bBefore = p->lScore > pUser->lScore || (p->lScore == pUser->lScore && p->dwMatchScore < pUser->dwMatchScore);
        if (!bBefore) continue;
        if (bGrouped && (p->dwMatchValue1 != pUser->dwMatchValue1 || p->dwMatchValue2 != pUser->dwMatchValue2)) continue;
        wOrder++;
    }
    return wOrder;
}

TEST(RoomGrid, SortedOrdersEqualThePass) {
    struct {
        WORD wServerType;
        DWORD dwMatchType;
    } const kRooms[] = {{GAME_GENRE_GOLD, 0}, {GAME_GENRE_MATCH, 1}, {GAME_GENRE_MATCH, 2}, {GAME_GENRE_MATCH, 4}};
    std::mt19937 Random(27);
    for (auto& r : kRooms) {
        RoomFixture f(r.wServerType, r.dwMatchType, 8, 4);
        bool bMatch = r.wServerType == GAME_GENRE_MATCH;
        for (DWORD id = kMyUserID; id < kMyUserID + 60; id++) {
            // Few distinct scores and groups, so ties and groups are common.
            INT64 lScore = (INT64)(Random() % 7) - 3;
            DWORD m1 = Random() % 3, m2 = Random() % 2, ms = Random() % 4;
            BYTE cbMaster = Random() % 10 == 0 ? 1 : 0;
            if (id == kMyUserID) m1 = m2 = 1;
            Bytes b = bMatch ? RoomFixture::MatchUserCome(id, L"u", m1, m2, lScore, ms, cbMaster)
                             : RoomFixture::UserCome(id, L"u", INVALID_TABLE, INVALID_CHAIR, USER_FREE, lScore);
            if (!bMatch && Random() % 3 == 0) b.Put<DWORD>(64, 1);   // games played
            ASSERT_TRUE(f.Read(2, ROOM_USER_COME, b));
        }
        // Scores change; the orders sent afterwards follow.
        TakeLog();
        CUserManager& Users = f.Room.GetUserManager();
        std::vector<WORD> Before;
        for (DWORD i = 0; i < Users.GetOnlineCount(); i++) {
            Before.push_back(Users.EnumUserItem((WORD)i)->GetUserData()->wRankOrder);
            Users.EnumUserItem((WORD)i)->GetUserData()->lScore = (INT64)(Random() % 5);
        }
        std::vector<std::wstring> Expected;
        for (DWORD i = 0; i < Users.GetOnlineCount(); i++) {
            IUserItem* p = Users.EnumUserItem((WORD)i);
            const tagUserData* pMe = f.Room.GetMeUserItem()->GetUserData();
            bool bOpen = r.dwMatchType == 2 || r.dwMatchType == 3;
            bool bSameGroup = p->GetUserData()->dwMatchValue1 == pMe->dwMatchValue1 &&
                              p->GetUserData()->dwMatchValue2 == pMe->dwMatchValue2;
            if (!bOpen && !bSameGroup) continue;
            WORD wOrder = ReferenceOrder(f.Room, p, r.dwMatchType);
            EXPECT_EQ(wOrder, f.Room.GetUserOrder(p)) << r.dwMatchType << " user " << p->GetUserID();
            if (wOrder == Before[i]) continue;
            if (bOpen) Expected.push_back(L"UpdateUserListItem " + std::to_wstring(p->GetUserID()));
            Expected.push_back(L"SendUserOrder " + std::to_wstring(p->GetUserID()) + L" " + std::to_wstring(wOrder));
        }
        f.Room.RecomputeUserOrders(true);
        EXPECT_EQ(Expected, TakeLog()) << r.dwMatchType;
    }
}

}  // namespace
