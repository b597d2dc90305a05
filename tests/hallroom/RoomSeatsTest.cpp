// Seats and table rules: the checks before a request, the sit and look-on
// requests with their bytes, the seat search over a model grid, the
// automatic search, the server's refusal and invitations, the rule record.
#include "RoomTestDoubles.h"
#include <gtest/gtest.h>

#include <functional>

#include "hall/frame/SystemOption.h"

using namespace roomtest;
using zqtest::TakeLog;

namespace {

// The host double logs a box as its name, its text and two numbers, the second being the Windows
// message box flags. Here 0x40 is an information icon, while 0x24 and 0x44 further down add yes
// and no buttons. The text must match to the character, punctuation included.
const wchar_t kPending[] = L"ShowMessage 上次请求还没有收到服务器回应,请稍候！ 5 0x40";
const wchar_t kSending[] = L"ShowStatusMessage 正在发送请求命令，请稍后... 3";

// A room in service with me (1000) standing and its own rule records.
struct SeatFixture : RoomFixture {
    // The room is given pointers to these two records, so a test changes the rules by writing the
    // fields at any time after construction, without calling SetSeatOptions again.
    tagKindOption Kind;
    tagServerOption Server;
    // Starts with the limits off and no table password, so a test switches on only the rule it is
    // about. The room must hold my user before a seat can be requested.
    explicit SeatFixture(WORD wServerType = GAME_GENRE_GOLD, WORD wTables = 8, WORD wChairs = 4)
        : RoomFixture(wServerType, 0, wTables, wChairs) {
        Kind.bLimitWin = Kind.bLimitFlee = Kind.bLimitScore = false;
        Kind.wWinRate = Kind.wFleeRate = 0;
        Kind.lMaxScore = Kind.lLessScore = 0;
        Server.bPassword = false;
        Server.szPassword[0] = 0;
        Room.SetSeatOptions(&Kind, &Server);
        Come(kMyUserID, L"我");
        Room.SetRoomStatus(RS_SERVICE);
        // This option is global and outlives the fixture, so it is set again here in case an
        // earlier test left another value.
        g_SystemOption.m_nInviteMode = 1;
        // Drops what the set-up logged and sent, so that the expected logs and packet counts below
        // cover only the action under test.
        TakeLog();
        Socket.SentPackets.clear();
    }
    // A user with his game counts and score at a seat.
    void Seat(DWORD dwUserID, const wchar_t* pszName, WORD wTable, WORD wChair, DWORD dwWin = 0, DWORD dwLost = 0,
              DWORD dwFlee = 0, INT64 lScore = 0, BYTE cbStatus = USER_SEATED) {
        // The game counts are patched into the finished record at fixed offsets. The one at 72
        // stays 0, so the games played are wins plus losses plus flights: 3, 5 and 2 make 10.
        Bytes b = UserCome(dwUserID, pszName, wTable, wChair, cbStatus, lScore);
        b.Put<DWORD>(64, dwWin).Put<DWORD>(68, dwLost).Put<DWORD>(72, 0).Put<DWORD>(76, dwFlee);
        Read(ROOM_MAIN_USER, ROOM_USER_COME, b);
    }
    // Takes chairs from 0 upwards with consecutive user IDs. wUsers must not exceed the chairs of
    // a table, and the ID ranges of two calls must not overlap, or a later user would reuse an
    // earlier ID.
    void Fill(WORD wTable, WORD wUsers, DWORD dwFirstID) {
        for (WORD i = 0; i < wUsers; i++) Seat(dwFirstID + i, L"p", wTable, i);
    }
    IUserItem* Me() { return User(kMyUserID); }
};

// Runs the check alone, without sending anything. A refusal with an empty Log is a silent one; the
// others explain themselves in one box.
TEST(RoomSeats, CanSitDownTableSteps) {
    struct Case {
        const char* pszName;
        std::function<void(SeatFixture&)> Setup;
        WORD wTable, wChair;
        bool bLookon;
        bool bResult;
        std::vector<std::wstring> Log;
    };
    auto none = [](SeatFixture&) {};
    // Table 1: 2001 with 3 wins of 10 games, 2 of them fled, score 500.
    auto withRival = [](SeatFixture& f) { f.Seat(2001, L"张三", 1, 0, 3, 5, 2, 500); };
    std::vector<Case> Cases = {
        {"free chair", withRival, 1, 1, false, true, {}},
        {"table off the grid", none, 8, 0, false, false, {}},
        {"chair off the grid", none, 0, 4, false, false, {}},
        {"not in service", [](SeatFixture& f) { f.Room.SetRoomStatus(RS_CONFIGURED); }, 0, 0, false, false, {}},
        {"sit on a taken chair", withRival, 1, 0, false, false, {}},
        {"look on at an empty chair", none, 1, 0, true, false, {}},
        {"I am playing",
         [](SeatFixture& f) { f.Me()->GetUserData()->cbUserStatus = USER_PLAYING; }, 2, 0, false, false,
         {L"ShowMessage 你正在游戏中，暂时不能换位置，请先结束游戏！ 5 0x40"}},
        {"look on at a table not playing", withRival, 1, 0, true, false, {}},
        {"look on at a playing table",
         [&](SeatFixture& f) {
             withRival(f);
             // For an ordinary user the playing flag is what opens a taken chair to looking on;
             // the same chair is refused two cases earlier without it.
             f.Host.Playing[1] = true;
         },
         1, 0, true, true, {}},
        {"a manager looks on at any table",
         [&](SeatFixture& f) {
             withRival(f);
             // The table is left not playing, so only the manager order can explain the different
             // result.
             f.Me()->GetUserData()->cbMasterOrder = 1;
         },
         1, 0, true, true, {}},
        {"locked table, no password of mine, yes opens the rules",
         [](SeatFixture& f) {
             f.Host.Locked[3] = true;
             f.Host.Answers.push_back(IDYES);
         },
         3, 0, false, false,
         {L"ShowMessage 此游戏桌设置了桌子密码，您是否要设置密码？ 0 0x24", L"ShowTableRule"}},
        {"locked table, password of mine",
         [](SeatFixture& f) {
             f.Host.Locked[3] = true;
             // Only the flag is set and the password text stays empty, so this check goes by the
             // flag and does not compare passwords.
             f.Server.bPassword = true;
         },
         3, 0, false, true, {}},
        {"win rate below my minimum",
         [&](SeatFixture& f) {
             withRival(f);
             f.Kind.bLimitWin = true;
             // 3000 is below 3001 and is refused, while the next case shows that a rate equal to
             // the minimum passes.
             f.Kind.wWinRate = 3001;  // his is 3000
         },
         1, 1, false, false, {L"ShowMessage [ 张三 ] 的胜率太低了，与你的设置不符！ 0 0x24"}},
        {"win rate at my minimum",
         [&](SeatFixture& f) {
             withRival(f);
             f.Kind.bLimitWin = true;
             f.Kind.wWinRate = 3000;
         },
         1, 1, false, true, {}},
        {"no games played is a win rate of 0",
         [](SeatFixture& f) {
             // With no games there is nothing to divide by. The rate counts as 0, which is still
             // below a minimum of 1.
             f.Seat(2002, L"新人", 1, 0);
             f.Kind.bLimitWin = true;
             f.Kind.wWinRate = 1;
         },
         1, 1, false, false, {L"ShowMessage [ 新人 ] 的胜率太低了，与你的设置不符！ 0 0x24"}},
        {"flee rate above my maximum",
         [&](SeatFixture& f) {
             withRival(f);
             f.Kind.bLimitFlee = true;
             // A flee rate is refused only when it is above the limit, here 2000 against 1999.
             f.Kind.wFleeRate = 1999;  // his is 2000
         },
         1, 1, false, false, {L"ShowMessage [ 张三 ] 的逃跑率太高了，与你的设置不符！ 0 0x24"}},
        {"no games played passes the flee limit",
         [](SeatFixture& f) {
             f.Seat(2002, L"新人", 1, 0);
             // The maximum keeps its 0 from the fixture. A newcomer's flee rate is 0 too, and 0 is
             // not above 0.
             f.Kind.bLimitFlee = true;
         },
         1, 1, false, true, {}},
        {"score above my maximum, the later failure names it",
         [&](SeatFixture& f) {
             withRival(f);
             f.Kind.bLimitWin = true;
             // Both rules fail: 3000 is below 9000 and the score 500 is above 499. Only one box
             // appears, and it carries the reason found last.
             f.Kind.wWinRate = 9000;
             f.Kind.bLimitScore = true;
             f.Kind.lMaxScore = 499;
             f.Kind.lLessScore = -100;
         },
         1, 1, false, false, {L"ShowMessage [ 张三 ] 的积分太高了，与你的设置不符！ 0 0x24"}},
        {"score below my minimum",
         [&](SeatFixture& f) {
             withRival(f);
             f.Kind.bLimitScore = true;
             f.Kind.lMaxScore = 1000;
             // The score of 500 is inside the maximum of 1000 and one short of the minimum of 501.
             f.Kind.lLessScore = 501;
         },
         1, 1, false, false, {L"ShowMessage [ 张三 ] 的积分太低了，与你的设置不符！ 0 0x24"}},
        {"the limits bind sitting only",
         [&](SeatFixture& f) {
             withRival(f);
             f.Host.Playing[1] = true;
             f.Kind.bLimitScore = true;
             // A score of 500 would break this maximum when sitting down, yet looking on is
             // allowed.
             f.Kind.lMaxScore = 0;
         },
         1, 0, true, true, {}},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.pszName);
        // A new fixture for each case keeps limits, locks and seated users from leaking into the
        // next one.
        SeatFixture f;
        c.Setup(f);
        TakeLog();
        CString strText;
        EXPECT_EQ(c.bResult, f.Room.CanSitDownTable(c.wTable, c.wChair, c.bLookon, true, strText));
        EXPECT_EQ(c.Log, TakeLog());
        // Without showMessage the same answer and no box.
        f.Host.Answers.clear();
        // The locked table asks nothing here either, so a silent caller such as a search gets its
        // answer without opening a box.
        EXPECT_EQ(c.bResult, f.Room.CanSitDownTable(c.wTable, c.wChair, c.bLookon, false, strText));
        EXPECT_EQ(std::vector<std::wstring>(), TakeLog());
    }
}

// The request is three 16-bit words, table, chair and the password's size in bytes, followed by
// the password with its terminator. The return value is the number of bytes to send, not the size
// of the whole structure.
TEST(RoomSeats, SitRequestBytes) {
    tagRoomSitRequest Request;
    EXPECT_EQ(8, BuildSitRequest(3, 2, L"", Request));
    // An empty password still carries its terminator: 6 bytes of header plus 2 make 8, and the
    // size word holds 2.
    const BYTE kEmpty[8] = {3, 0, 2, 0, 2, 0, 0, 0};
    EXPECT_EQ(0, memcmp(&Request, kEmpty, 8));
    EXPECT_EQ(14, BuildSitRequest(0x0102, 1, L"888", Request));
    // Words go low byte first, so table 0x0102 starts with 2, 1. Three characters and the
    // terminator take 8 bytes, which makes 14 in total.
    const BYTE kPassword[14] = {2, 1, 1, 0, 8, 0, '8', 0, '8', 0, '8', 0, 0, 0};
    EXPECT_EQ(0, memcmp(&Request, kPassword, 14));
    // A password longer than the field is cut to 32 characters.
    std::wstring strLong(40, L'x');
    // 32 characters and the terminator are 33 units of 2 bytes, hence 66 after the 6-byte header.
    EXPECT_EQ(6 + 66, BuildSitRequest(0, 0, strLong.c_str(), Request));
    EXPECT_EQ(0, Request.szTablePass[32]);
}

// Follows one request through its life: the click checks the version, shows me at the chair, sends
// the packet and records the pending seat, which then holds until my status arrives. With 100
// chairs a table the early drawing is left out.
TEST(RoomSeats, SitDownSendsAndWaits) {
    struct Case {
        const char* pszName;
        bool bPassword;
        WORD wChairs;
        std::vector<std::wstring> Log;
        std::vector<BYTE> Sent;
    };
    std::vector<Case> Cases = {
        {"no password",
         false,
         4,
         {L"CheckGameVersion", L"SetTableUserInfo 2 1 1000", L"EnsureVisibleTable 2", L"SendData 2 1 8", kSending},
         {2, 0, 1, 0, 2, 0, 0, 0}},
        {"my table password",
         true,
         4,
         {L"CheckGameVersion", L"SetTableUserInfo 2 1 1000", L"EnsureVisibleTable 2", L"SendData 2 1 14", kSending},
         {2, 0, 1, 0, 8, 0, '8', 0, '8', 0, '8', 0, 0, 0}},
        {"big tables are not drawn at once",
         false,
         100,
         {L"CheckGameVersion", L"EnsureVisibleTable 2", L"SendData 2 1 8", kSending},
         {2, 0, 1, 0, 2, 0, 0, 0}},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.pszName);
        SeatFixture f(GAME_GENRE_GOLD, 8, c.wChairs);
        f.Server.bPassword = c.bPassword;
        // The text is filled in even where bPassword is false. Those cases still expect the 8-byte
        // request, which shows that the flag decides whether the password is sent.
        wcscpy(f.Server.szPassword, L"888");
        f.Room.OnChairLeftClick(2, 1);
        std::vector<std::wstring> Log = c.Log;
        // The click handler hides the search after the attempt. Requests made without a click, as
        // in the automatic search, do not log this line.
        Log.push_back(L"HideTableSearch");
        EXPECT_EQ(Log, TakeLog());
        ASSERT_EQ(1u, f.Socket.SentPackets.size());
        EXPECT_EQ(c.Sent, f.Socket.SentPackets[0].Data);
        EXPECT_EQ(2, f.Room.GetPendingTable());
        EXPECT_EQ(1, f.Room.GetPendingChair());

        // The pending chair ignores clicks; another chair gets the notice.
        f.Room.OnChairLeftClick(2, 1);
        EXPECT_EQ(std::vector<std::wstring>(), TakeLog());
        // The version is checked before the pending request is noticed, so both appear in the log.
        // The first request stays in force.
        f.Room.OnChairLeftClick(3, 0);
        EXPECT_EQ(Lines({L"CheckGameVersion", kPending, L"HideTableSearch"}), TakeLog());

        // My status for that seat ends the request.
        f.Status(kMyUserID, 2, 1, USER_SEATED);
        EXPECT_EQ(INVALID_TABLE, f.Room.GetPendingTable());
        // Neither the two extra clicks nor the status message sent a second packet.
        EXPECT_EQ(1u, f.Socket.SentPackets.size());
    }
}

// The same click means different things depending on who is shown at the chair and on the link:
// look on, show the game, stand up or offer to leave.
TEST(RoomSeats, ClicksOnTakenChairs) {
    SeatFixture f;
    f.Seat(2001, L"张三", 1, 0);
    f.Host.Playing[1] = true;
    TakeLog();
    // Another user's chair: look on, with an empty password.
    f.Room.OnChairLeftClick(1, 0);
    EXPECT_EQ(Lines({L"CheckGameVersion", L"EnsureVisibleTable 1", L"SendData 2 2 8", kSending, L"HideTableSearch"}),
              TakeLog());
    EXPECT_EQ(std::vector<BYTE>({1, 0, 0, 0, 2, 0, 0, 0}), f.Socket.SentPackets.back().Data);
    f.Status(kMyUserID, 1, 0, USER_LOOKON);
    EXPECT_EQ(INVALID_TABLE, f.Room.GetPendingTable());

    // My own seat brings the game to the front.
    SeatFixture g;
    g.Status(kMyUserID, 4, 2, USER_SEATED);
    g.Host.bGameWindow = true;
    TakeLog();
    g.Room.OnChairLeftClick(4, 2);
    // With the flag on or off, the click ends at ShowGameWindow, with no version check and no
    // request.
    g.Host.bGameWindow = false;
    g.Room.OnChairLeftClick(4, 2);
    EXPECT_EQ(Lines({L"ShowGameWindow", L"ShowGameWindow"}), TakeLog());
    // Shown at another chair (a pending seat drawn early): stand up.
    g.Host.Grid[{5, 0}] = g.Me();
    g.Room.OnChairLeftClick(5, 0);
    EXPECT_EQ(Lines({L"SendData 2 3 0", L"HideTableSearch"}), TakeLog());

    // A closed link offers to leave the room.
    g.Room.SetRoomStatus(RS_CLOSED);
    g.Host.Answers.push_back(IDYES);
    g.Room.OnChairLeftClick(0, 0);
    EXPECT_EQ(Lines({L"ShowMessage 与游戏服务器的连接已经中断，是否退出当前游戏房间？ 0 0x44", L"CloseRoom 1"}),
              TakeLog());
    // A click on no chair asks nothing, even after the link was closed.
    g.Room.OnChairLeftClick(INVALID_TABLE, INVALID_CHAIR);
    EXPECT_EQ(std::vector<std::wstring>(), TakeLog());
}

// The version check guards sitting, looking on and the checked search alike, and it comes before
// anything is drawn, sent or recorded as pending.
TEST(RoomSeats, OutdatedGameSendsNothing) {
    SeatFixture f;
    f.Seat(2001, L"张三", 1, 0);
    f.Host.Playing[1] = true;
    f.Host.bVersionOK = false;
    TakeLog();
    f.Room.OnChairLeftClick(0, 0);
    f.Room.OnChairLeftClick(1, 0);
    // The four search flags are set and the grid has plenty of room, so the false result comes
    // from the version and not from a lack of seats.
    tagSearchTable Search = {1, 1, 1, 1, 0, 0, 0, 0, 0};
    EXPECT_FALSE(f.Room.SearchSeatChecked(&Search));
    EXPECT_EQ(Lines({L"CheckGameVersion", L"HideTableSearch", L"CheckGameVersion", L"HideTableSearch",
                     L"CheckGameVersion"}),
              TakeLog());
    EXPECT_TRUE(f.Socket.SentPackets.empty());
    EXPECT_EQ(INVALID_TABLE, f.Room.GetPendingTable());
}

// Model grid of 6 tables of 4 chairs: 0 full, 1 three taken, 2 two taken,
// 3 one taken and locked, 4 empty, 5 two taken and playing.
void ModelGrid(SeatFixture& f) {
    f.Fill(0, 4, 3000);
    f.Fill(1, 3, 3100);
    f.Fill(2, 2, 3200);
    f.Fill(3, 1, 3300);
    f.Fill(5, 2, 3500);
    f.Host.Locked[3] = true;
    f.Host.Playing[5] = true;
    f.Server.bPassword = true;  // locked tables pass the checks
    TakeLog();
}

// SearchSeat only reports a seat: it moves nothing, asks nothing and logs nothing. Within a table
// it picks the highest free chair, which is 3 throughout this grid.
TEST(RoomSeats, SeatSearchOverModelGrid) {
    struct Case {
        const char* pszName;
        tagSearchTable Search;  // one, two, all, some, skip locked, pad, start
        bool bFound;
        WORD wTable, wChair;
    };
    // The start table is itself tried first, and the search wraps round. From 3 with locked tables
    // skipped, it passes 3 (locked), 4 (empty, which is not "some free"), 5 (playing) and 0
    // (full), and ends at 1.
    std::vector<Case> Cases = {
        {"one free", {1, 0, 0, 0, 0, 0, 0, 0, 0}, true, 1, 3},
        {"two free", {0, 1, 0, 0, 0, 0, 0, 0, 0}, true, 2, 3},
        {"all free", {0, 0, 1, 0, 0, 0, 0, 0, 0}, true, 4, 3},
        {"some free from table 2", {0, 0, 0, 1, 0, 0, 2, 0, 0}, true, 2, 3},
        {"three free, locked allowed", {0, 0, 0, 1, 0, 0, 3, 0, 0}, true, 3, 3},
        {"three free, locked skipped: wraps to 1", {0, 0, 0, 1, 1, 0, 3, 0, 0}, true, 1, 3},
        {"empty only, start past the end wraps", {0, 0, 1, 0, 1, 0, 5, 0, 0}, true, 4, 3},
        {"no flag set", {0, 0, 0, 0, 0, 0, 0, 0, 0}, false, INVALID_TABLE, INVALID_CHAIR},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.pszName);
        SeatFixture f(GAME_GENRE_GOLD, 6, 4);
        ModelGrid(f);
        // The search writes its result into the record it is given, so it works on a copy of the
        // constant case.
        tagSearchTable Search = c.Search;
        EXPECT_EQ(c.bFound, f.Room.SearchSeat(&Search));
        // The cases start with zeros in the result fields, so a failed search must overwrite them
        // with the invalid marks; otherwise it would seem to have found table 0, chair 0.
        EXPECT_EQ(c.wTable, Search.wResultTableID);
        EXPECT_EQ(c.wChair, Search.wResultChairID);
        EXPECT_EQ(std::vector<std::wstring>(), TakeLog());
    }
    // My own table is passed over; a rule that fails is not a match.
    SeatFixture f(GAME_GENRE_GOLD, 6, 4);
    ModelGrid(f);
    f.Status(kMyUserID, 1, 3, USER_SEATED);
    f.Kind.bLimitWin = true;
    // Users placed by Fill have played no games, so their win rate of 0 fails this minimum. Tables
    // 2 and 3 drop out, table 5 is playing and table 1 is mine, which leaves the empty table 4.
    f.Kind.wWinRate = 1;
    tagSearchTable Search = {0, 0, 1, 1, 0, 0, 0, 0, 0};
    EXPECT_TRUE(f.Room.SearchSeat(&Search));
    EXPECT_EQ(4, Search.wResultTableID);
}

// AutoSitDown searches, shows and flashes the chair found, then makes the ordinary sit request.
// That is why the table is made visible twice in the expected logs.
TEST(RoomSeats, AutomaticSearch) {
    {
        // The first search takes the next table with someone seated; then
        // the search goes on after it.
        SeatFixture f(GAME_GENRE_GOLD, 6, 4);
        ModelGrid(f);
        f.Room.AutoSitDown();
        EXPECT_EQ(Lines({L"EnsureVisibleTable 1", L"FlashChair 1 3", L"CheckGameVersion", L"SetTableUserInfo 1 3 1000",
                         L"EnsureVisibleTable 1", L"SendData 2 1 8", kSending}),
                  TakeLog());
        // A pending request stops this call before any search or version check, unlike a click,
        // which checks the version first.
        f.Room.AutoSitDown();
        EXPECT_EQ(Lines({kPending}), TakeLog());
    }
    {
        // Nothing with someone seated: the second search takes an empty table.
        SeatFixture f(GAME_GENRE_GOLD, 3, 4);
        f.Fill(0, 4, 3000);
        TakeLog();
        f.Room.AutoSitDown();
        EXPECT_EQ(Lines({L"EnsureVisibleTable 1", L"FlashChair 1 3", L"CheckGameVersion",
                         L"SetTableUserInfo 1 3 1000", L"EnsureVisibleTable 1", L"SendData 2 1 8", kSending}),
                  TakeLog());
    }
    {
        // Every table full.
        SeatFixture f(GAME_GENRE_GOLD, 2, 4);
        f.Fill(0, 4, 3000);
        f.Fill(1, 4, 3100);
        TakeLog();
        f.Room.AutoSitDown();
        EXPECT_EQ(Lines({L"ShowMessage 找不到符号条件的游戏桌！ 5 0x40"}), TakeLog());
        // Playing is tested before the search: the tables are still full, yet the message is now
        // about my game.
        f.Me()->GetUserData()->cbUserStatus = USER_PLAYING;
        f.Room.AutoSitDown();
        EXPECT_EQ(Lines({L"ShowMessage 你正在游戏中，不能换位置，请先结束游戏！ 5 0x40"}), TakeLog());
    }
    {
        // 100-chair tables: always table 0, chair 0, though table 1 has room.
        SeatFixture f(GAME_GENRE_GOLD, 8, 100);
        // Chairs 1 to 12 of table 1 are taken, which would attract a search that prefers tables
        // with someone seated.
        for (WORD i = 1; i < 13; i++) f.Seat(3000 + i, L"p", 1, i);
        TakeLog();
        f.Room.AutoSitDown();
        EXPECT_EQ(Lines({L"EnsureVisibleTable 0", L"FlashChair 0 0", L"CheckGameVersion", L"EnsureVisibleTable 0",
                         L"SendData 2 1 8", kSending}),
                  TakeLog());
        // The server seats me elsewhere: seated ends the request.
        f.Status(kMyUserID, 0, 12, USER_SEATED);
        EXPECT_EQ(INVALID_TABLE, f.Room.GetPendingTable());
    }
}

// The body is a flag byte, a padding byte and text from offset 2. Flag 0 gives a notice, flag 1 a
// question whose yes opens the rules.
TEST(RoomSeats, SitFailed) {
    struct Case {
        const char* pszName;
        Bytes Body;
        std::vector<int> Answers;
        std::vector<std::wstring> Log;
        bool bCleared;
    };
    std::vector<Case> Cases = {
        {"notice", Bytes(2).Put<BYTE>(0, 0).Text(2, L"桌子已满"), {}, {L"SetTableUserInfo 2 1 0",
          L"ShowMessage 桌子已满 0 0x40", L"HideStatusMessage"}, true},
        {"offer, yes opens the rules", Bytes(2).Put<BYTE>(0, 1).Text(2, L"规则不符"), {IDYES},
         {L"SetTableUserInfo 2 1 0", L"ShowMessage 规则不符 0 0x24", L"ShowTableRule", L"HideStatusMessage"}, true},
        {"no terminator", Bytes(2).Put<BYTE>(0, 0).Text(2, L"abc", false), {}, {}, false},
        {"one byte", Bytes(1), {}, {}, false},
        {"flag only", Bytes(2), {}, {}, false},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.pszName);
        SeatFixture f;
        // Creates the pending seat and the early drawing at table 2, chair 1, which the refusal
        // has to undo; SetTableUserInfo with user 0 empties that chair again.
        f.Room.PerformSitDownAction(2, 1);
        TakeLog();
        for (int n : c.Answers) f.Host.Answers.push_back(n);
        Bytes b = c.Body;
        // A malformed body also returns true. It is ignored as a whole, so the pending seat stays
        // as it was.
        EXPECT_TRUE(f.Read(ROOM_MAIN_USER, ROOM_USER_SIT_FAILED, b));
        EXPECT_EQ(c.Log, TakeLog());
        EXPECT_EQ(c.bCleared ? INVALID_TABLE : 2, f.Room.GetPendingTable());
    }
}

TEST(RoomSeats, Invitation) {
    struct Case {
        const char* pszName;
        std::function<void(SeatFixture&)> Setup;
        WORD wTable;
        DWORD dwInviter;
        std::vector<std::wstring> Log;
    };
    // Tables are counted from 0 in the code and from 1 for the user, so table 2 is announced as 3.
    const wchar_t* kAsk = L"ShowMessage [ 李四 ] 邀请你加入第 [ 3 ] 游戏桌进行游戏，是否同意？ 0 0x44";
    auto none = [](SeatFixture&) {};
    std::vector<Case> Cases = {
        {"accepted", [](SeatFixture& f) { f.Host.Answers.push_back(IDYES); }, 2, 2001,
         {L"EnsureVisibleTable 2", kAsk, L"CheckGameVersion", L"SetTableUserInfo 2 3 1000", L"EnsureVisibleTable 2",
          L"SendData 2 1 8", kSending}},
        {"declined", none, 2, 2001, {L"EnsureVisibleTable 2", kAsk}},
        {"table full",
         [](SeatFixture& f) {
             // The inviter has chair 0 and these three fill the rest. The question is still asked,
             // because a free chair is looked for only after the yes.
             for (WORD i = 1; i < 4; i++) f.Seat(3000 + i, L"p", 2, i);
             f.Host.Answers.push_back(IDYES);
         },
         2, 2001, {L"EnsureVisibleTable 2", kAsk, L"ShowMessage 此游戏桌已经没有空位置了！ 0 0x40"}},
        {"playing table", [](SeatFixture& f) { f.Host.Playing[2] = true; }, 2, 2001, {}},
        {"unknown inviter", none, 2, 9999, {}},
        {"inviter at no table", [](SeatFixture& f) { f.Come(2002, L"王五"); }, 2, 2002, {}},
        {"invitations refused", [](SeatFixture& f) { g_SystemOption.m_nInviteMode = 3; }, 2, 2001, {}},
        {"table off the grid", none, 8, 2001, {}},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.pszName);
        SeatFixture f;
        f.Seat(2001, L"李四", 2, 0);
        // The set-up must follow the fixture's constructor, which puts the invite mode back to 1
        // and would undo the refusing case.
        c.Setup(f);
        TakeLog();
        Bytes b(8);
        // The word at offset 2 holds a value that fits no chair. The accepted case still sits at
        // chair 3, so the seat comes from a search and not from this word.
        b.Put<WORD>(0, c.wTable).Put<WORD>(2, 0xBEEF).Put<DWORD>(4, c.dwInviter);
        EXPECT_TRUE(f.Read(ROOM_MAIN_USER, ROOM_USER_INVITE, b));
        EXPECT_EQ(c.Log, TakeLog());
    }
    g_SystemOption.m_nInviteMode = 1;
}

// On a match server a sit request becomes a sign-up through the host, and the chair asked for
// plays no part: no packet leaves the socket and no seat becomes pending.
TEST(RoomSeats, MatchServerSignsUpInsteadOfSitting) {
    struct Case {
        const char* pszName;
        BYTE cbMaster;
        WORD wQueue;
        DWORD dwMatchValue;
        std::vector<std::wstring> Log;
    };
    // A queue value of 0xFFFF means not queued, and a match value other than 0 means already in a
    // match. Each refusal sets a caption before its box.
    std::vector<Case> Cases = {
        {"sign up", 0, 0xFFFF, 0,
         {L"CheckGameVersion", L"MatchSignUp", L"ShowStatusMessage 正在发送报名请求，请稍后... 3"}},
        {"manager", 1, 0xFFFF, 0,
         {L"CheckGameVersion", L"ShowCaptionMessage 温馨提示", L"ShowMessage 对不起，管理员不可以报名 10 0x40"}},
        {"queued", 0, 3, 0,
         {L"CheckGameVersion", L"ShowCaptionMessage 温馨提示",
          L"ShowMessage 您已经排队成功，请耐心等待分组... 10 0x40"}},
        {"in a match", 0, 0xFFFF, 7,
         {L"CheckGameVersion", L"ShowCaptionMessage 温馨提示", L"ShowMessage 您已在比赛中，不需要排队... 10 0x40"}},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.pszName);
        RoomFixture f(GAME_GENRE_MATCH, 1, 8, 4);
        Bytes b = RoomFixture::MatchUserCome(kMyUserID, L"我", 0, 0, 0, 0, c.cbMaster);
        ASSERT_TRUE(f.Read(ROOM_MAIN_USER, ROOM_USER_COME, b));
        IUserItem* pMe = f.User(kMyUserID);
        ASSERT_NE(nullptr, pMe);
        // Queue and match values are written straight into the user's data once he has arrived,
        // since the arrival record built above does not take them.
        pMe->GetUserData()->wMatchQueue = c.wQueue;
        pMe->GetUserData()->dwMatchValue1 = c.dwMatchValue;
        f.Room.SetRoomStatus(RS_SERVICE);
        TakeLog();
        // Only the sign-up itself counts as done.
        EXPECT_EQ(c.Log.back().find(L"报名请求") != std::wstring::npos, f.Room.PerformSitDownAction(0, 1));
        EXPECT_EQ(c.Log, TakeLog());
        EXPECT_TRUE(f.Socket.SentPackets.empty());
        EXPECT_EQ(INVALID_TABLE, f.Room.GetPendingTable());
    }
}

TEST(RoomSeats, UserRuleRecord) {
    SeatFixture f;
    f.Kind.bLimitWin = true;
    f.Kind.wWinRate = 5000;
    f.Kind.bLimitScore = true;
    f.Kind.lMaxScore = 100000;
    f.Kind.lLessScore = -20;
    f.Server.bPassword = true;
    wcscpy(f.Server.szPassword, L"888");
    // Global like the invite mode, so it is switched off again right after the record is sent.
    g_SystemOption.m_bCheckSameIP = true;
    f.Room.UpdateUserRule();
    g_SystemOption.m_bCheckSameIP = false;
    ASSERT_EQ(1u, f.Socket.SentPackets.size());
    EXPECT_EQ(ROOM_USER_RULE, f.Socket.SentPackets[0].wSub);
    // Four options are on and four flag bytes are set; byte 2 stays 0, as the flee limit is off.
    // Scores travel as signed 32-bit values, so -20 keeps its sign, and the password starts at
    // offset 20.
    Bytes Expected(88);
    Expected.Put<BYTE>(0, 1).Put<BYTE>(1, 1).Put<BYTE>(3, 1).Put<BYTE>(4, 1).Put<WORD>(6, 5000);
    Expected.Put<INT32>(12, 100000).Put<INT32>(16, -20).Text(20, L"888");
    EXPECT_EQ(Expected.v, f.Socket.SentPackets[0].Data);

    // Only in service, and never on a match server.
    f.Room.SetRoomStatus(RS_CONFIGURED);
    f.Room.UpdateUserRule();
    SeatFixture m(GAME_GENRE_MATCH);
    m.Room.SendUserRule();
    // The count is still the 1 from before, so the call made while the room was only configured
    // sent nothing.
    EXPECT_EQ(1u, f.Socket.SentPackets.size());
    EXPECT_TRUE(m.Socket.SentPackets.empty());
}

}  // namespace
