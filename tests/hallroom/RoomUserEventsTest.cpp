// The room's user events: arrivals decoded from their heads and items,
// moves and departures mirrored on the grid and to the game, score
// messages, and the rank orders of normal and match servers.
#include "RoomTestDoubles.h"
#include <gtest/gtest.h>

using namespace roomtest;
using zqtest::TakeLog;

namespace {

TEST(RoomUserEvents, ArrivalDecoded) {
    RoomFixture f(GAME_GENRE_GOLD, 0, 8, 4);
    Bytes b(96);
    b.Put<BYTE>(0, 7).Put<BYTE>(1, 2).Put<DWORD>(4, 2001).Put<DWORD>(8, 88001).Put<BYTE>(12, 1);
    b.Put<BYTE>(13, 2).Put<BYTE>(14, 0).Put<DWORD>(16, 0x11).Put<DWORD>(20, 0x22).Put<WORD>(24, 3);
    b.Put<WORD>(26, 1).Put<BYTE>(28, USER_READY).Put<INT64>(32, 123456789012LL).Put<INT64>(40, -50);
    b.Put<DWORD>(48, 9).Put<INT64>(56, 777).Put<DWORD>(64, 1).Put<DWORD>(68, 2).Put<DWORD>(72, 3);
    b.Put<DWORD>(76, 4).Put<DWORD>(80, 5000);
    // A nick name of 64 bytes without terminator, an oversized signature
    // (skipped), a community text and an unknown item.
    wchar_t szLong[32];
    for (int i = 0; i < 32; i++) szLong[i] = L'A' + (i % 26);
    b.Item(DTP_USER_NICKNAME, szLong, 64);
    wchar_t szHuge[40] = L"too long";
    b.Item(DTP_USER_SIGNATURE, szHuge, 80);
    b.Item(99, L"x", 4);
    b.Item(DTP_USER_COMMUNITY, L"俱乐部", 8);
    ASSERT_TRUE(f.Read(2, ROOM_USER_COME, b));
    IUserItem* p = f.User(2001);
    ASSERT_NE(nullptr, p);
    const tagUserData& d = *p->GetUserData();
    EXPECT_EQ(7, d.cbFaceID);
    EXPECT_EQ(2, d.cbCustomFaceVer);
    EXPECT_EQ(88001u, d.dwGameID);
    EXPECT_EQ(1, d.cbGender);
    EXPECT_EQ(2, d.cbMemberOrder);
    EXPECT_EQ(0x11u, d.dwUserRight);
    EXPECT_EQ(0x22u, d.dwMasterRight);
    EXPECT_EQ(3, d.wTableID);
    EXPECT_EQ(1, d.wChairID);
    EXPECT_EQ(USER_READY, d.cbUserStatus);
    EXPECT_EQ(123456789012LL, d.lGold);
    EXPECT_EQ(-50, d.lScore);
    EXPECT_EQ(9u, d.dwCharm);
    EXPECT_EQ(777, d.lLevelScore);
    EXPECT_EQ(10u, p->GetUserPlayCount());
    EXPECT_EQ(5000u, d.dwExperience);
    EXPECT_EQ(31u, wcslen(d.szNickName));
    EXPECT_EQ(0, wcsncmp(d.szNickName, szLong, 31));
    EXPECT_STREQ(L"", d.szSignature);
    EXPECT_STREQ(L"俱乐部", d.szCommunity);
    EXPECT_STREQ(d.szNickName, d.szDisplayName);
    EXPECT_EQ(Lines({L"SendUserOrder 2001 1", L"InsertUserListItem 2001", L"SetMatchUserCount 1 1",
                     L"SetTableUserInfo 3 1 2001", L"RepaintTitle", L"RefreshPlazaItems", L"LoadCustomFace 2001 2"}),
              TakeLog());
    EXPECT_EQ(1, f.pServer->m_GameServer.wOnLineCount);

    // The same id again leaves the record as it was.
    Bytes Again = RoomFixture::UserCome(2001, L"other", 5, 2, USER_SEATED, 99);
    f.Room.SetRoomStatus(RS_SERVICE);
    ASSERT_TRUE(f.Read(2, ROOM_USER_COME, Again));
    EXPECT_EQ(p, f.User(2001));
    EXPECT_EQ(3, p->GetUserData()->wTableID);
    EXPECT_EQ(-50, p->GetUserData()->lScore);
    // The arrival is a notice line of the chat.
    std::wstring Entered = L"InsertGeneralString [ " + std::wstring(szLong, 31) + L" ] 进来了 0x000000";
    EXPECT_EQ(Lines({L"UpdateUserListItem 2001", L"SetTableUserInfo 3 1 2001", Entered.c_str(), L"RepaintTitle",
                     L"RefreshPlazaItems", L"LoadCustomFace 2001 2"}),
              TakeLog());
    EXPECT_EQ(1u, f.Room.GetUserManager().GetOnlineCount());
}

TEST(RoomUserEvents, MatchArrivalDecoded) {
    RoomFixture f(GAME_GENRE_MATCH, 1, 1, 4);
    Bytes b(88);
    b.Put<BYTE>(0, 3).Put<BYTE>(2, 1).Put<DWORD>(4, 3001).Put<DWORD>(8, 93001).Put<BYTE>(12, 0);
    b.Put<BYTE>(13, 1).Put<DWORD>(16, 0x44).Put<WORD>(20, 0).Put<WORD>(22, 2).Put<BYTE>(24, USER_PLAYING);
    b.Put<DWORD>(32, 5).Put<DWORD>(36, 6).Put<WORD>(40, 2).Put<INT64>(48, 1000).Put<INT64>(56, 300);
    b.Put<DWORD>(64, 42).Put<INT64>(72, 12).Put<DWORD>(80, 17).Put<BYTE>(84, 1);
    ASSERT_TRUE(f.Read(2, ROOM_USER_COME, b));
    const tagUserData& d = *f.User(3001)->GetUserData();
    EXPECT_EQ(1, d.cbGender);
    EXPECT_EQ(1, d.cbMemberOrder);
    EXPECT_EQ(0x44u, d.dwMasterRight);
    EXPECT_EQ(0, d.wTableID);
    EXPECT_EQ(2, d.wChairID);
    EXPECT_EQ(USER_PLAYING, d.cbUserStatus);
    EXPECT_EQ(5u, d.dwMatchValue1);
    EXPECT_EQ(6u, d.dwMatchValue2);
    EXPECT_EQ(2, d.wMatchQueue);
    EXPECT_EQ(1000, d.lGold);
    EXPECT_EQ(300, d.lScore);
    EXPECT_EQ(42u, d.dwExperience);
    EXPECT_EQ(12, d.lLevelScore);
    EXPECT_EQ(17u, d.dwMatchScore);
    EXPECT_EQ(1, d.cbSignedUp);
    EXPECT_EQ(0u, d.dwUserRight);
    EXPECT_EQ(0u, d.dwCharm);
    // An 88-byte head is short on a normal server.
    RoomFixture g;
    EXPECT_FALSE(g.Read(2, ROOM_USER_COME, b));
}

TEST(RoomUserEvents, OwnArrivalUpdatesTheLobby) {
    RoomFixture f;
    Bytes b = RoomFixture::UserCome(kMyUserID, L"me");
    b.Put<INT64>(32, 4321).Put<BYTE>(14, 2);
    ASSERT_TRUE(f.Read(2, ROOM_USER_COME, b));
    EXPECT_EQ(f.User(kMyUserID), f.Room.GetMeUserItem());
    EXPECT_EQ(4321, f.LogonUser.lGold);
    EXPECT_EQ(2, f.LogonUser.cbRoomRankByte);
    // A manager sees names: the hiding flag leaves the server record.
    EXPECT_EQ(0u, f.pServer->m_GameServer.dwServerFlags & SERVER_FLAG_HIDE_USERS);
}

TEST(RoomUserEvents, MovesAndDepartures) {
    RoomFixture f(GAME_GENRE_GOLD, 0, 8, 4);
    f.Come(kMyUserID, L"me", 2, 0, USER_SEATED);
    f.Come(2001, L"a", 2, 1, USER_SEATED);
    f.Come(2002, L"b", 5, 0, USER_SEATED);
    TakeLog();

    // Seated to ready at the same chair at my table: the table redraws,
    // no new player for the game, the status reaches it.
    ASSERT_TRUE(f.Status(2001, 2, 1, USER_READY));
    EXPECT_EQ(Lines({L"UpdateUserListItem 2001", L"UpdateTableView 2 0", L"SendToGame 3 2 16"}), TakeLog());

    // Another user sits down at my table: a new player for the game.
    ASSERT_TRUE(f.Status(2002, 2, 2, USER_SEATED));
    EXPECT_EQ(Lines({L"SetTableUserInfo 5 0 0", L"UpdateUserListItem 2002", L"SetTableUserInfo 2 2 2002",
                     L"SendPlayerEnter 2002", L"SendToGame 3 2 16"}),
              TakeLog());

    // My own move starts the game program.
    ASSERT_TRUE(f.Status(kMyUserID, 4, 3, USER_SEATED));
    EXPECT_EQ(Lines({L"SetTableUserInfo 2 0 0", L"UpdateUserListItem 1000", L"SetTableUserInfo 4 3 1000",
                     L"SendToGame 3 2 16", L"OnOwnSeatChanged 4 3 2", L"StartGameClient"}),
              TakeLog());

    // A user leaving a table that is not mine is not reported to the game.
    ASSERT_TRUE(f.Status(2001, INVALID_TABLE, INVALID_CHAIR, USER_NONE));
    EXPECT_EQ(Lines({L"SetTableUserInfo 2 1 0", L"OnUserLeft 2001", L"DeleteUserListItem 2001",
                     L"SetMatchUserCount 2 0", L"RepaintTitle"}),
              TakeLog());
    EXPECT_EQ(nullptr, f.User(2001));
    EXPECT_EQ(2, f.pServer->m_GameServer.wOnLineCount);

    // Watching at my table: no chair on the grid, the game hears of it.
    f.Come(2003, L"c");
    TakeLog();
    ASSERT_TRUE(f.Status(2003, 4, 3, USER_LOOKON));
    EXPECT_EQ(Lines({L"UpdateUserListItem 2003", L"SendPlayerEnter 2003", L"SendToGame 3 2 16"}), TakeLog());
    // Leaving from my table is reported with status 0.
    f.Host.GameMessages.clear();
    ASSERT_TRUE(f.Status(2003, 4, 3, USER_NONE));
    ASSERT_EQ(1u, f.Host.GameMessages.size());
    Bytes Expected(16);
    Expected.Put<DWORD>(0, 2003);
    EXPECT_EQ(Expected.v, f.Host.GameMessages[0].Data);
    TakeLog();

    // Messages about unknown users are accepted without effect.
    EXPECT_TRUE(f.Status(9999, 1, 1, USER_SEATED));
    EXPECT_TRUE(TakeLog().empty());
}

TEST(RoomUserEvents, ScoreMessages) {
    RoomFixture f(GAME_GENRE_GOLD, 0, 8, 4);
    f.Come(kMyUserID, L"me", 2, 0, USER_SEATED);
    f.Come(2001, L"a", 2, 1, USER_SEATED);
    f.Come(2002, L"b", 6, 1, USER_SEATED);
    f.LogonUser.lBankDeposit = 500;
    TakeLog();

    // On a gold server the score is the gold, also the lobby's for me.
    Bytes Score(40);
    Score.Put<DWORD>(0, kMyUserID).Put<INT64>(8, 2500).Put<DWORD>(16, 3).Put<DWORD>(20, 1);
    Score.Put<DWORD>(24, 0).Put<DWORD>(28, 0).Put<DWORD>(32, 60);
    ASSERT_TRUE(f.Read(2, ROOM_USER_SCORE, Score));
    const tagUserData& Me = *f.User(kMyUserID)->GetUserData();
    EXPECT_EQ(2500, Me.lScore);
    EXPECT_EQ(2500, Me.lGold);
    EXPECT_EQ(60u, Me.dwExperience);
    EXPECT_EQ(2500, f.LogonUser.lGold);
    EXPECT_EQ(Lines({L"UpdateUserListItem 1000", L"SendUserOrder 2001 2", L"SendUserOrder 2002 2",
                     L"RepaintMainWindow",
                     L"SendUserScoreToGame 1000"}),
              TakeLog());

    // A bank value about another user leaves the lobby's bank alone.
    Bytes Bank(16);
    Bank.Put<DWORD>(0, 2002).Put<INT64>(8, 999999);
    ASSERT_TRUE(f.Read(2, ROOM_USER_BANK_GOLD, Bank));
    EXPECT_EQ(500, f.LogonUser.lBankDeposit);
    EXPECT_EQ(999999, f.User(2002)->GetUserData()->lBankScore);
    Bank.Put<DWORD>(0, kMyUserID).Put<INT64>(8, 800);
    ASSERT_TRUE(f.Read(2, ROOM_USER_BANK_GOLD, Bank));
    EXPECT_EQ(800, f.LogonUser.lBankDeposit);
    TakeLog();

    // Single values; the game hears of users at my table only.
    struct ValueCase {
        WORD wSub;
        Bytes Body;
        bool bToGame;
    };
    ValueCase Cases[] = {
        {ROOM_USER_RANK_SCORE, Bytes(16).Put<DWORD>(0, 2001).Put<INT64>(8, 31), true},
        {ROOM_USER_GOLD, Bytes(16).Put<DWORD>(0, 2002).Put<INT64>(8, 32), false},
        {ROOM_USER_VALUE_A, Bytes(8).Put<DWORD>(0, 2001).Put<DWORD>(4, 33), true},
        {ROOM_USER_VALUE_B, Bytes(8).Put<DWORD>(0, 2002).Put<DWORD>(4, 34), false},
    };
    for (ValueCase& c : Cases) {
        ASSERT_TRUE(f.Read(2, c.wSub, c.Body));
        std::vector<std::wstring> Log = TakeLog();
        bool bSent = !Log.empty() && Log.back().compare(0, 19, L"SendUserScoreToGame") == 0;
        EXPECT_EQ(c.bToGame, bSent) << c.wSub;
    }
    EXPECT_EQ(31, f.User(2001)->GetUserData()->lLevelScore);
    EXPECT_EQ(32, f.User(2002)->GetUserData()->lGold);
    EXPECT_EQ(33u, f.User(2001)->GetUserData()->dwCharm);
    EXPECT_EQ(34u, f.User(2002)->GetUserData()->dwCharmCoupon);
    EXPECT_EQ(2500, f.LogonUser.lGold);

    Bytes Medal(4);
    Medal.Put<DWORD>(0, 12);
    ASSERT_TRUE(f.Read(2, ROOM_USER_MEDAL, Medal));
    EXPECT_EQ(12u, f.LogonUser.dwMedal);

    // Unknown users: accepted, nothing changes.
    Bytes Unknown(16);
    Unknown.Put<DWORD>(0, 4242);
    EXPECT_TRUE(f.Read(2, ROOM_USER_GOLD, Unknown));
}

TEST(RoomUserEvents, RankOrdersOfANormalServer) {
    RoomFixture f;
    // Without an own user every order is 1.
    f.Come(2001, L"a", INVALID_TABLE, INVALID_CHAIR, USER_FREE, 100);
    EXPECT_EQ(1, f.Room.GetUserOrder(f.User(2001)));
    f.Come(kMyUserID, L"me", INVALID_TABLE, INVALID_CHAIR, USER_FREE, 300);
    f.Come(2002, L"b", INVALID_TABLE, INVALID_CHAIR, USER_FREE, 200);
    TakeLog();
    f.Room.RecomputeUserOrders(false);
    EXPECT_EQ(3, f.User(2001)->GetUserData()->wRankOrder);
    EXPECT_EQ(1, f.User(kMyUserID)->GetUserData()->wRankOrder);
    EXPECT_EQ(2, f.User(2002)->GetUserData()->wRankOrder);
    // Nothing changed: nothing is sent.
    TakeLog();
    f.Room.RecomputeUserOrders(true);
    EXPECT_TRUE(TakeLog().empty());
    // A score message reorders.
    Bytes Score(40);
    Score.Put<DWORD>(0, 2001).Put<INT64>(8, 400);
    ASSERT_TRUE(f.Read(2, ROOM_USER_SCORE, Score));
    EXPECT_EQ(1, f.User(2001)->GetUserData()->wRankOrder);
    EXPECT_EQ(2, f.User(kMyUserID)->GetUserData()->wRankOrder);
    EXPECT_EQ(3, f.User(2002)->GetUserData()->wRankOrder);
}

TEST(RoomUserEvents, RankOrdersOfAMatchServer) {
    struct OrderCase {
        DWORD dwMatchType;
        WORD wMe, wA, wB, wC, wD;
    } Cases[] = {
        // a, b in my group (1, 1), c in another (2, 1), d a manager; e has no
        // match value and no game: last place.
        {2, 4, 1, 3, 2, 1},
        {1, 3, 1, 2, 1, 1},
    };
    for (const OrderCase& c : Cases) {
        RoomFixture f(GAME_GENRE_MATCH, c.dwMatchType, 1, 4);
        struct U {
            DWORD id;
            DWORD m1, m2;
            INT64 score;
            DWORD mscore;
            BYTE master;
        } Users[] = {{kMyUserID, 1, 1, 50, 9, 0}, {2001, 1, 1, 80, 0, 0},  {2002, 1, 1, 50, 3, 0},
                     {2003, 2, 1, 60, 0, 0},     {2004, 1, 1, 900, 0, 1}, {2005, 0, 0, 999, 0, 0}};
        for (const U& u : Users) {
            Bytes b = RoomFixture::MatchUserCome(u.id, L"x", u.m1, u.m2, u.score, u.mscore, u.master);
            ASSERT_TRUE(f.Read(2, ROOM_USER_COME, b));
        }
        EXPECT_EQ(c.wMe, f.Room.GetUserOrder(f.User(kMyUserID))) << c.dwMatchType;
        EXPECT_EQ(c.wA, f.Room.GetUserOrder(f.User(2001))) << c.dwMatchType;
        EXPECT_EQ(c.wB, f.Room.GetUserOrder(f.User(2002))) << c.dwMatchType;
        EXPECT_EQ(c.wC, f.Room.GetUserOrder(f.User(2003))) << c.dwMatchType;
        EXPECT_EQ(c.wD, f.Room.GetUserOrder(f.User(2004))) << c.dwMatchType;
        EXPECT_EQ(6, f.Room.GetUserOrder(f.User(2005))) << c.dwMatchType;
    }
}

TEST(RoomUserEvents, MatchWaitAndRoomCounts) {
    RoomFixture f(GAME_GENRE_MATCH, 2, 1, 4);
    Bytes Me = RoomFixture::MatchUserCome(kMyUserID, L"me", 0, 0, 0, 0);
    Me.Put<WORD>(40, 3);
    ASSERT_TRUE(f.Read(2, ROOM_USER_COME, Me));
    for (DWORD id = 2001; id < 2007; id++) {
        Bytes b = RoomFixture::MatchUserCome(id, L"x", 0, 0, 0, 0, id == 2006 ? 1 : 0);
        b.Put<WORD>(40, id < 2003 ? 3 : 0xFFFF);
        ASSERT_TRUE(f.Read(2, ROOM_USER_COME, b));
    }
    EXPECT_EQ(3, f.Room.GetMatchWaitCount());
    // Seven users, one manager, me not in the line: 5.
    EXPECT_EQ(5, f.Room.GetRoomUserCount());
    f.Host.cbMatchState = 3;
    EXPECT_EQ(6, f.Room.GetRoomUserCount());
}

}  // namespace
