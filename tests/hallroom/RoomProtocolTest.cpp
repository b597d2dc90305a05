// The room protocol against byte fixtures: which (main, sub, size) the room
// accepts, the room logon request, configuration, columns, table states,
// system messages, the service, bank and task messages and online counts.
#include "RoomTestDoubles.h"
#include "LobbyTestUtil.h"
#include <gtest/gtest.h>

using namespace roomtest;
using zqtest::TakeLog;

namespace {

struct SizeCase {
    // Sizes are those of the body, without the main and sub numbers.
    WORD wMain, wSub, wSize;
    int nWord0, nWord2;   // WORDs written at offsets 0 and 2 (-1: none)
    bool bAccepted;
};

TEST(RoomProtocol, AcceptsAndRefusesBySize) {
    // The rows sit on both sides of a limit. 2/8 takes 40 bytes and neither 39 nor 41, while 2/6
    // is refused at 95 and taken at 96. Counted messages must match their count: 3/103 needs 2 +
    // 36 bytes for one column, so 38 bytes with a count of 2 are refused; 4/100 needs 2 + 3 bytes
    // for three tables. The last row states its text size correctly, 4 + 3996 = 4000, and is
    // refused all the same because the whole is too long.
    const SizeCase Cases[] = {
        {1, 100, 0, -1, -1, true},     {1, 101, 3, -1, -1, false},    {1, 101, 4, -1, -1, true},
        {1, 102, 0, -1, -1, true},     {1, 103, 8, -1, -1, true},     {1, 103, 5, -1, -1, true},
        {1, 103, 12, -1, -1, true},    {1, 150, 3, -1, -1, true},
        {2, 6, 95, -1, -1, false},     {2, 6, 96, -1, -1, true},      {2, 7, 11, -1, -1, false},
        {2, 7, 12, -1, -1, true},      {2, 8, 39, -1, -1, false},     {2, 8, 40, -1, -1, true},
        {2, 8, 41, -1, -1, false},     {2, 9, 16, -1, -1, true},      {2, 9, 15, -1, -1, false},
        {2, 10, 16, -1, -1, true},     {2, 10, 17, -1, -1, false},    {2, 11, 16, -1, -1, true},
        {2, 11, 8, -1, -1, false},     {2, 12, 8, -1, -1, true},      {2, 12, 9, -1, -1, false},
        {2, 13, 7, -1, -1, false},     {2, 14, 4, -1, -1, true},      {2, 14, 8, -1, -1, false},
        {2, 15, 1, -1, -1, true},      {2, 15, 2, -1, -1, true},      {2, 16, 19, -1, -1, false},
        {2, 16, 20, -1, -1, true},     {2, 17, 31, -1, -1, false},    {2, 17, 32, -1, -1, true},
        {2, 19, 8, -1, -1, true},      {2, 19, 7, -1, -1, false},     {2, 99, 1, -1, -1, true},
        {3, 100, 15, -1, -1, false},   {3, 100, 16, 0, 2, true},      {3, 103, 1, -1, -1, false},
        {3, 103, 2, 0, -1, true},      {3, 103, 38, 1, -1, true},     {3, 103, 38, 2, -1, false},
        {3, 103, 37, 1, -1, false},    {3, 104, 0, -1, -1, true},
        {4, 100, 1, -1, -1, false},    {4, 100, 5, 3, -1, true},      {4, 100, 5, 4, -1, false},
        {4, 100, 5, 2, -1, false},     {4, 101, 3, -1, -1, false},    {4, 101, 4, 1, -1, true},
        {6, 5, 3, -1, -1, true},
        {10, 100, 4, 1, 0, false},     {10, 100, 8, 1, 4, true},      {10, 100, 8, 1, 6, false},
        {10, 100, 8, 1, 2, false},     {10, 101, 8, 1, 4, true},      {10, 101, 9, 1, 4, false},
        {10, 102, 2, 7, -1, false},    {10, 103, 1, -1, -1, true},
        {11, 100, 7, -1, -1, false},   {11, 100, 16, 10, -1, true},   {11, 100, 0, -1, -1, true},
        {11, 101, 3, -1, -1, true},
        {12, 3, 5, -1, -1, true},
        {100, 1, 2046, -1, -1, true},  {100, 1, 2047, -1, -1, false}, {101, 9, 0, -1, -1, true},
        {101, 9, 2047, -1, -1, false}, {102, 1, 7, -1, -1, true},     {103, 104, 7, -1, -1, false},
        {103, 104, 8, -1, -1, true},   {103, 101, 48, -1, -1, true},  {104, 3, 5, -1, -1, true},
        {5, 1, 3, -1, -1, true},       {50, 1, 3, -1, -1, true},      {2, 16, 2100, -1, -1, false},
        {10, 100, 4000, 1, 3996, false},
    };
    for (const SizeCase& c : Cases) {
        // A new room for each row, so a message that closes or configures the room cannot decide
        // the result of the next one.
        RoomFixture f;
        Bytes b(c.wSize);
        // Put makes the body longer when it writes past the end, so the size has to be checked
        // first; otherwise a short body would grow and the row would test another size.
        if (c.nWord0 >= 0 && c.wSize >= 2) b.Put<WORD>(0, (WORD)c.nWord0);
        if (c.nWord2 >= 0 && c.wSize >= 4) b.Put<WORD>(2, (WORD)c.nWord2);
        // A configuration seats four: a count of 0 makes no grid.
        if (c.wMain == 3 && c.wSub == 100 && c.wSize >= 8) b.Put<WORD>(6, 4);
        EXPECT_EQ(c.bAccepted, f.Read(c.wMain, c.wSub, b))
            << "main " << c.wMain << " sub " << c.wSub << " size " << c.wSize;
    }
}

TEST(RoomProtocol, LogonRequestIs96Bytes) {
    RoomFixture f;
    const BYTE cbMachine[12] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0, 0, 0, 0, 0, 0};
    f.Room.SetLogonValues(10, cbMachine);
    // A token longer than 32 characters is cut.
    f.LogonUser.szPasswordToken[32] = L'X';
    // An error code of 0 means the link is up, and the room sends its logon from within this call.
    ASSERT_TRUE(f.Room.OnSocketLink(0, nullptr, &f.Socket));
    ASSERT_EQ(1u, f.Socket.SentPackets.size());
    const CRecordingSocket::Sent& s = f.Socket.SentPackets[0];
    EXPECT_EQ(ROOM_MAIN_LOGON, s.wMain);
    EXPECT_EQ(ROOM_LOGON_USERID, s.wSub);
    Bytes Expected(96);
    Expected.Put<DWORD>(0, 10).Put<DWORD>(4, kClientVersion).Put<DWORD>(8, kMyUserID);
    // The test has overwritten the terminator after the 32nd character, so a copy that runs to the
    // terminator would bring the X along. The 32 characters take 64 bytes from offset 12, and the
    // bytes from 76 to 79 must be zero.
    Expected.Text(12, L"0123456789abcdef0123456789abcdef", false);
    // The WORD is the length of the machine block, 12 bytes, which starts at 84 and ends exactly
    // at 96.
    Expected.Put<WORD>(80, 12).Put<BYTE>(82, 34);
    memcpy(&Expected.v[84], cbMachine, 12);
    EXPECT_EQ(Expected.v, s.Data);
    EXPECT_EQ(RS_LOGON_SENT, f.Room.GetRoomStatus());

    // A failed connection shows the reason and closes the room.
    RoomFixture g;
    // 10061 is the Winsock code for a refused connection. The text handed in is shown as it is,
    // and nothing may be sent on a link that never came up.
    g.Room.OnSocketLink(10061, L"连接被拒绝", &g.Socket);
    EXPECT_EQ(Lines({L"HideStatusMessage", L"ShowMessage 连接被拒绝 0 0x40", L"CloseRoom 1"}), TakeLog());
    EXPECT_TRUE(g.Socket.SentPackets.empty());
}

TEST(RoomProtocol, LogonErrorAndVersion) {
    {
        RoomFixture f;
        // Four bytes are the head without any text, so no box is shown, yet the link and the room
        // are still closed.
        Bytes b(4);
        EXPECT_TRUE(f.Read(1, ROOM_LOGON_ERROR, b));
        EXPECT_EQ(Lines({L"HideStatusMessage", L"CloseSocket 0", L"CloseRoom 1"}), TakeLog());
        EXPECT_EQ(RS_CLOSED, f.Room.GetRoomStatus());
    }
    {
        // Without a server to go to: the text, then the room closes; the
        // last character is the terminator.
        RoomFixture f;
        Bytes b(4);
        b.Text(4, L"密码错误!", false);
        EXPECT_TRUE(f.Read(1, ROOM_LOGON_ERROR, b));
        EXPECT_EQ(Lines({L"HideStatusMessage", L"CloseSocket 0", L"ShowMessage 密码错误 0 0x40", L"CloseRoom 1"}),
                  TakeLog());
    }
    {
        // Another server offered and taken.
        RoomFixture f;
        // Both cases below use the same room. Answers are used up by the boxes, so the second one
        // has to queue its own.
        f.Host.Answers = {IDYES};
        Bytes b(4);
        // The WORD at offset 0 comes out as the second number of EnterGameServer and the WORD at
        // offset 2 as the first. The old room is closed before the new one is entered.
        b.Put<WORD>(0, 7).Put<WORD>(2, 20).Text(4, L"去别的房间？");
        EXPECT_TRUE(f.Read(1, ROOM_LOGON_ERROR, b));
        EXPECT_EQ(Lines({L"HideStatusMessage", L"CloseSocket 0", L"ShowMessage 去别的房间？ 0 0x24",
                         L"CloseRoom 1", L"EnterGameServer 20 7"}),
                  TakeLog());
        // ... and declined.
        f.Host.Answers = {IDNO};
        EXPECT_TRUE(f.Read(1, ROOM_LOGON_ERROR, b));
        EXPECT_EQ(Lines({L"HideStatusMessage", L"CloseSocket 0", L"ShowMessage 去别的房间？ 0 0x24",
                         L"CloseRoom 1"}),
                  TakeLog());
    }
    // Eight bytes are needed before the version at offset 4 is read. With five the message is
    // accepted and the stored version stays; with twelve the extra bytes do not matter.
    struct VersionCase {
        WORD wSize;
        DWORD dwExpected;
    } Versions[] = {{8, 0x01020304}, {5, kClientVersion}, {12, 0x01020304}};
    for (const VersionCase& c : Versions) {
        RoomFixture f;
        Bytes b(c.wSize);
        // Without this check Put would lengthen the body of 5 bytes and the short case would be
        // lost.
        if (c.wSize >= 8) b.Put<DWORD>(4, 0x01020304);
        EXPECT_TRUE(f.Read(1, ROOM_LOGON_VERSION, b));
        EXPECT_EQ(c.dwExpected, f.pServer->m_pListKind->m_GameKind.dwClientVersion) << c.wSize;
    }
}

TEST(RoomProtocol, ConfigurationDecoded) {
    RoomFixture f;
    Bytes b(16);
    // Each field has a value of its own, so a field read from the wrong offset shows. 0xEEEE at
    // offset 10 must not turn up in any of the getters checked below.
    b.Put<WORD>(2, 2).Put<WORD>(4, 30).Put<WORD>(6, 6).Put<WORD>(8, 0x1234).Put<WORD>(10, 0xEEEE);
    b.Put<DWORD>(12, 0xDEADBEEF);
    ASSERT_TRUE(f.Read(3, ROOM_CONFIG_SERVER, b));
    EXPECT_EQ(Lines({L"SetUserListServerType 2", L"CreateTableFrame 30 6"}), TakeLog());
    EXPECT_EQ(2, f.Room.GetServerType());
    EXPECT_EQ(30, f.Room.GetTableCount());
    EXPECT_EQ(6, f.Room.GetChairCount());
    EXPECT_EQ(0x1234, f.Room.GetVideoValue1());
    EXPECT_EQ(0xDEADBEEFu, f.Room.GetVideoValue2());

    // A grid that cannot be made: the offer to download, the room closes.
    f.Host.bTableFrameOK = false;
    // One answer for one box: the offer to download. The message itself is well formed, and the
    // result is false because the grid failed.
    f.Host.Answers = {IDYES};
    EXPECT_FALSE(f.Read(3, ROOM_CONFIG_SERVER, b));
    EXPECT_EQ(Lines({L"SetUserListServerType 2", L"CreateTableFrame 30 6", L"CloseSocket 0", L"HideStatusMessage",
                     L"ShowMessage 游戏房间资源加载失败，重新下载安装可能会解决问题，是否立即下载？ 0 0x24",
                     L"DownloadGame 麻将 10 1", L"CloseRoom 1"}),
              TakeLog());
    // While the game downloads already, no offer.
    f.Host.bDownloading = true;
    EXPECT_FALSE(f.Read(3, ROOM_CONFIG_SERVER, b));
    EXPECT_EQ(Lines({L"SetUserListServerType 2", L"CreateTableFrame 30 6", L"CloseSocket 0", L"HideStatusMessage",
                     L"CloseRoom 1"}),
              TakeLog());

    // The end of the configuration loads the kind's level table.
    f.Room.SetRoomStatus(RS_LOGON_OK);
    // The message has no body. The level table is loaded before the page is shown, and the log
    // fixes that order.
    EXPECT_TRUE(f.Read(3, ROOM_CONFIG_FINISH));
    EXPECT_EQ(Lines({L"LoadLevelFile TileClient 1", L"ShowRoomPage"}), TakeLog());
    EXPECT_EQ(RS_CONFIGURED, f.Room.GetRoomStatus());
}

TEST(RoomProtocol, ColumnsKeptWithinTheBlock) {
    // The size handed on is 2 + 36 bytes for each column kept, and at most 32 are kept. Two
    // columns give 74, 32 give 1154, and 40 give 1154 again.
    struct ColumnCase {
        WORD wCount;
        WORD wHanded;
    } Cases[] = {{0, 2}, {2, 74}, {32, 1154}, {40, 1154}};
    for (const ColumnCase& c : Cases) {
        RoomFixture f;
        Bytes b(2 + 36 * c.wCount);
        b.Put<WORD>(0, c.wCount);
        // The first byte of every column holds its number from one, so the copy can be told from a
        // shifted one.
        for (WORD i = 0; i < c.wCount; i++) b.Put<BYTE>(2 + 36 * i, (BYTE)(i + 1));
        ASSERT_TRUE(f.Read(3, ROOM_CONFIG_COLUMN, b)) << c.wCount;
        wchar_t szLine[64];
        _snwprintf(szLine, 64, L"SetUserListColumns %u", (unsigned)c.wHanded);
        EXPECT_EQ(Lines({szLine}), TakeLog());
        WORD wKept = 0;
        memcpy(&wKept, f.Room.GetColumnBlock(), 2);
        // The count in the stored block is cut together with the columns. Left at 40 it would send
        // a reader past the 32 columns that are there.
        EXPECT_EQ(c.wCount < 32 ? c.wCount : 32, wKept);
        if (c.wCount >= 2) {
            // Offset 38 is the start of the second column, whose first byte is 2.
            EXPECT_EQ(2, f.Room.GetColumnBlock()[2 + 36]);
        }
    }
}

TEST(RoomProtocol, TableStates) {
    RoomFixture f(GAME_GENRE_GOLD, 0, 4, 4);
    // Five statuses for a grid of four tables: the fifth is not applied.
    Bytes All(2);
    All.Put<WORD>(0, 5);
    // The low half of a status is the lock and the high half the play flag, and any value but zero
    // counts as set: 0x32 gives lock 1 and play 1, 0x10 gives lock 0 and play 1.
    const BYTE cbStatus[5] = {0x00, 0x01, 0x10, 0x32, 0x20};
    All.Append(cbStatus, 5);
    ASSERT_TRUE(f.Read(4, ROOM_STATUS_ALL, All));
    EXPECT_EQ(Lines({L"SetTableLockFlag 0 0", L"SetTablePlayFlag 0 0", L"SetTableLockFlag 1 1",
                     L"SetTablePlayFlag 1 0", L"SetTableLockFlag 2 0", L"SetTablePlayFlag 2 1",
                     L"SetTableLockFlag 3 1", L"SetTablePlayFlag 3 1"}),
              TakeLog());

    // Me and two others at table 2, one of them offline.
    f.Come(kMyUserID, L"me", 2, 0, USER_SEATED);
    f.Come(2001, L"a", 2, 1, USER_READY);
    f.Come(2002, L"b", 2, 2, USER_OFFLINE);
    // The arrivals log lines of their own, which are dropped so that the table message is seen
    // alone.
    TakeLog();
    Bytes One(4);
    One.Put<WORD>(0, 2).Put<BYTE>(2, 0x10);
    ASSERT_TRUE(f.Read(4, ROOM_STATUS_TABLE, One));
    EXPECT_EQ(Lines({L"UpdateUserListItem 1000", L"UpdateUserListItem 2001", L"SetTablePlayFlag 2 1",
                     L"SetTableLockFlag 2 0", L"SendToGame 3 4 0"}),
              TakeLog());
    EXPECT_EQ(USER_PLAYING, f.User(2001)->GetUserData()->cbUserStatus);
    // Offline must outlast the start of a game; overwriting it would make a lost player look
    // present.
    EXPECT_EQ(USER_OFFLINE, f.User(2002)->GetUserData()->cbUserStatus);
    One.Put<BYTE>(2, 0x01);
    ASSERT_TRUE(f.Read(4, ROOM_STATUS_TABLE, One));
    EXPECT_EQ(Lines({L"UpdateUserListItem 1000", L"UpdateUserListItem 2001", L"SetTablePlayFlag 2 0",
                     L"SetTableLockFlag 2 1", L"SendToGame 3 5 0"}),
              TakeLog());
    EXPECT_EQ(USER_SEATED, f.User(kMyUserID)->GetUserData()->cbUserStatus);
    // A table beyond the grid changes nothing.
    One.Put<WORD>(0, 4);
    // Index 4 is the first one outside a grid of four. The message counts as accepted, and nothing
    // is touched.
    EXPECT_TRUE(f.Read(4, ROOM_STATUS_TABLE, One));
    EXPECT_TRUE(TakeLog().empty());
}

// One row holds the flags, the log they must cause in order, and the room status afterwards.
struct FlagCase {
    WORD wFlags;
    std::vector<std::wstring> Expected;
    enRoomStatus Status;
};

TEST(RoomProtocol, SystemMessageFlags) {
    // 0x01 writes to the chat, 0x02 opens a box, 0x20 cuts the link, and 0x10 cuts it and closes
    // the room too. 0x40 does nothing alone; together with 0x20 it changes the argument of
    // StopGameClient from 0 to 1. In 0x12 the link is cut before the box and the room closes after
    // it, so the text can still be read. 0x61 is 0x40, 0x20 and 0x01 together.
    const FlagCase Cases[] = {
        {0x0001, Lines({L"CloseMessageWindows", L"InsertSystemString 维护通知"}), RS_SERVICE},
        {0x0002, Lines({L"CloseMessageWindows", L"ShowMessage 维护通知 20 0x40"}), RS_SERVICE},
        {0x0020, Lines({L"CloseMessageWindows", L"HideStatusMessage", L"CloseSocket 0", L"StopGameClient 0"}),
         RS_CLOSED},
        {0x0010, Lines({L"CloseMessageWindows", L"HideStatusMessage", L"CloseSocket 0", L"StopGameClient 0",
                        L"CloseRoom 0"}),
         RS_CLOSED},
        {0x0012, Lines({L"CloseMessageWindows", L"HideStatusMessage", L"CloseSocket 0", L"StopGameClient 0",
                        L"ShowMessage 维护通知 20 0x40", L"CloseRoom 0"}),
         RS_CLOSED},
        {0x0061, Lines({L"CloseMessageWindows", L"HideStatusMessage", L"CloseSocket 0", L"StopGameClient 1",
                        L"InsertSystemString 维护通知"}),
         RS_CLOSED},
        {0x0040, Lines({L"CloseMessageWindows"}), RS_SERVICE},
    };
    for (const FlagCase& c : Cases) {
        RoomFixture f;
        f.Room.SetRoomStatus(RS_SERVICE);
        // The text arrives without a terminator: its last character gives way.
        Bytes b(4);
        b.Text(4, L"维护通知!", false);
        // Five characters without a terminator are 10 bytes, which is the size announced at offset
        // 2.
        b.Put<WORD>(0, c.wFlags).Put<WORD>(2, 10);
        ASSERT_TRUE(f.Read(10, ROOM_SYSTEM_MESSAGE, b)) << c.wFlags;
        EXPECT_EQ(c.Expected, TakeLog()) << c.wFlags;
        EXPECT_EQ(c.Status, f.Room.GetRoomStatus()) << c.wFlags;
    }
}

TEST(RoomProtocol, GameSystemMessageGoesToTheGameFirst) {
    RoomFixture f;
    Bytes b(4);
    // Two characters and the terminator are 6 bytes, so the size is right this time.
    b.Put<WORD>(0, SMT_INFO).Put<WORD>(2, 6).Text(4, L"开局");
    ASSERT_TRUE(f.Read(10, ROOM_SYSTEM_GAME_MESSAGE, b));
    EXPECT_EQ(Lines({L"CloseMessageWindows", L"SendToGame 1 2 14", L"InsertSystemString 开局"}), TakeLog());
    ASSERT_EQ(1u, f.Host.GameMessages.size());
    Bytes Relay(4);
    // The game gets the original message wrapped in a head of its own: 4 bytes for main and sub
    // and the 10 bytes of the body, the 14 in the log.
    Relay.Put<WORD>(0, ROOM_MAIN_FRAME).Put<WORD>(2, ROOM_FRAME_SYSTEM_MESSAGE).Append(b.data(), b.size());
    EXPECT_EQ(Relay.v, f.Host.GameMessages[0].Data);
    // A wrong text size still reaches the game, then the message is refused.
    b.Put<WORD>(2, 8);
    // The relay happens before the size is checked, so the game must check the text size for
    // itself.
    EXPECT_FALSE(f.Read(10, ROOM_SYSTEM_GAME_MESSAGE, b));
    EXPECT_EQ(Lines({L"CloseMessageWindows", L"SendToGame 1 2 14"}), TakeLog());
}

TEST(RoomProtocol, PartyInvitationMeasuredWithinTheBody) {
    struct UrlCase {
        const char* pszName;
        Bytes Body;
        bool bAccepted;
    };
    // A valid body is a WORD, then the text with one terminator at the very end. The other bodies
    // each break one part of that.
    Bytes Exact(2);
    Exact.Put<WORD>(0, 7).Text(2, L"来参加聚会");
    Bytes Trailing = Exact;
    // The body ends in a zero again, but an earlier zero closes the text before it. A check of the
    // last character alone would let this one through.
    Trailing.Put<WORD>(Exact.size(), L'x').Put<WORD>(Exact.size() + 2, 0);
    Bytes Unterminated(2);
    Unterminated.Put<WORD>(0, 7).Text(2, L"来参加聚会", false);
    // One byte more leaves a text that is no whole number of two-byte characters.
    Bytes Odd = Exact;
    Odd.v.push_back(0);
    // Just the WORD and a terminator: an empty text is still a valid one.
    Bytes Empty(4);
    Empty.Put<WORD>(0, 7);
    UrlCase Cases[] = {{"exact", Exact, true},         {"text before the end", Trailing, false},
                       {"no terminator", Unterminated, false}, {"odd size", Odd, false},
                       {"empty text", Empty, true}};
    for (UrlCase& c : Cases) {
        RoomFixture f;
        f.Host.Answers = {IDOK};
        EXPECT_EQ(c.bAccepted, f.Read(10, ROOM_SYSTEM_URL_MESSAGE, c.Body)) << c.pszName;
        std::vector<std::wstring> Log = TakeLog();
        if (c.bAccepted) {
            // The three lines are the closing of old windows, the question and the page, so the
            // size is checked before the third is read.
            ASSERT_EQ(3u, Log.size()) << c.pszName;
            EXPECT_EQ(L"OpenPartyPage 7", Log[2]) << c.pszName;
        } else {
            // Open windows are closed before the body is checked, so this one line remains even
            // for a refused message.
            EXPECT_EQ(Lines({L"CloseMessageWindows"}), Log) << c.pszName;
        }
    }
    // Cancel opens nothing.
    RoomFixture f;
    f.Host.Answers = {IDCANCEL};
    EXPECT_TRUE(f.Read(10, ROOM_SYSTEM_URL_MESSAGE, Exact));
    // 0x1 is MB_OKCANCEL.
    EXPECT_EQ(Lines({L"CloseMessageWindows", L"ShowMessage 来参加聚会 30 0x1"}), TakeLog());
}

TEST(RoomProtocol, ServiceRepliesGoToTheServiceDialog) {
    RoomFixture f;
    // The body is as long as the sub number, so the last number in the log is the size passed on.
    // Nothing is filtered by the sub number here.
    for (WORD wSub : {1, 2, 100, 101}) {
        Bytes b(wSub);
        EXPECT_TRUE(f.Read(ROOM_MAIN_SERVICE, wSub, b));
    }
    EXPECT_EQ(Lines({L"OnServiceMessage 12 1 1", L"OnServiceMessage 12 2 2", L"OnServiceMessage 12 100 100",
                     L"OnServiceMessage 12 101 101"}),
              TakeLog());
}

TEST(RoomProtocol, BankNoticeAndTaskReport) {
    RoomFixture f;
    f.Room.SendBankPasswordNotice();
    // No task report before the own user arrives.
    f.Room.OnTaskNotify(210);
    // The notice is a packet without a body and goes out without the own user. 210 is a number the
    // report accepts further down, so the missing user is the one reason for its absence.
    EXPECT_EQ(Lines({L"SendData 2 5 0"}), TakeLog());
    f.Come(kMyUserID, L"me");
    TakeLog();
    f.Socket.SentPackets.clear();
    // 201 and 250 are the ends of the accepted range and both belong to it; 200, 251 and 0 fall
    // outside and send nothing.
    for (DWORD dwTask : {200u, 201u, 225u, 250u, 251u, 0u}) f.Room.OnTaskNotify(dwTask);
    ASSERT_EQ(3u, f.Socket.SentPackets.size());
    const DWORD Expected[] = {201, 225, 250};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(ROOM_MAIN_TASK, f.Socket.SentPackets[i].wMain);
        EXPECT_EQ(ROOM_TASK_REPORT, f.Socket.SentPackets[i].wSub);
        Bytes b(0);
        // The body starts empty and Put makes it four bytes long.
        b.Put<DWORD>(0, Expected[i]);
        EXPECT_EQ(b.v, f.Socket.SentPackets[i].Data);
    }
}

TEST(RoomProtocol, OnlineCountsOfTheKinds) {
    RoomFixture f;
    Bytes b(0);
    // An entry has 8 bytes: the kind as a WORD, two bytes that do not count, and the number online
    // as a DWORD. The 0xFFFF fills those two bytes to show that they leave the kind alone.
    b.Put<WORD>(0, kKindID).Put<WORD>(2, 0xFFFF).Put<DWORD>(4, 5);
    b.Put<WORD>(8, 99).Put<DWORD>(12, 7);
    b.Put<WORD>(16, 20).Put<DWORD>(20, 30);
    ASSERT_TRUE(f.Read(ROOM_MAIN_SERVER_INFO, ROOM_SERVER_ONLINE, b));
    // Three entries cause one refresh, after all of them are stored.
    EXPECT_EQ(Lines({L"RefreshPlazaItems"}), TakeLog());
    EXPECT_EQ(5u, f.ServerList.SearchGameKind(kKindID)->m_GameKind.dwOnLineCount);
    EXPECT_EQ(30u, f.ServerList.SearchGameKind(20)->m_GameKind.dwOnLineCount);
    // The title shows 42, which is 5 + 7 + 30, the numbers of all three entries together.
    EXPECT_STREQ(L"Korvel [ 42 人]", f.ServerList.GetTitleItem(0)->m_ListTitle.szTitle);
}

TEST(RoomProtocol, LogonFinish) {
    {
        RoomFixture f(GAME_GENRE_GOLD, 0, 8, 4);
        f.Come(kMyUserID, L"me", 3, 1, USER_SEATED);
        f.Host.bQuickJoin = true;
        TakeLog();
        EXPECT_TRUE(f.Read(1, ROOM_LOGON_FINISH));
        EXPECT_EQ(Lines({L"ShowTableUserInfo 1", L"HideStatusMessage", L"ActivateRoom", L"SendTableRules",
                         L"StartGameClient", L"ShowTableFrame", L"StartGuardTimer"}),
                  TakeLog());
        EXPECT_EQ(RS_SERVICE, f.Room.GetRoomStatus());
    }
    {
        // Quick join of a free user with big tables: the seat search.
        RoomFixture f(GAME_GENRE_GOLD, 0, 8, 16);
        f.Come(kMyUserID, L"me");
        f.Host.bQuickJoin = true;
        TakeLog();
        // The same message without a seat: nothing of the game is started, and the search runs
        // after the table frame is shown and before the guard timer.
        EXPECT_TRUE(f.Read(1, ROOM_LOGON_FINISH));
        EXPECT_EQ(Lines({L"HideStatusMessage", L"ActivateRoom", L"SendTableRules", L"ShowTableFrame",
                         L"AutoSitSearch", L"StartGuardTimer"}),
                  TakeLog());
    }
    // A match server with quick join: a player signs up, one already in a
    // match group sees the game, a manager is told he cannot take part.
    struct MatchCase {
        DWORD dwMatch1;
        BYTE cbMaster;
        std::vector<std::wstring> Tail;
    } Cases[] = {
        {0, 0, Lines({L"MatchSignUp", L"StartGuardTimer"})},
        {3, 0, Lines({L"SetMatchState 4", L"UpdateTableView 0 1", L"StartGuardTimer"})},
        {0, 1, Lines({L"ShowMessage 对不起，管理员不能参赛！ 0 0x40"})},
    };
    for (const MatchCase& c : Cases) {
        RoomFixture f(GAME_GENRE_MATCH, 2, 1, 4);
        Bytes b = RoomFixture::MatchUserCome(kMyUserID, L"me", c.dwMatch1, 0, 0, 0, c.cbMaster);
        f.Read(2, ROOM_USER_COME, b);
        f.Host.bQuickJoin = true;
        TakeLog();
        EXPECT_TRUE(f.Read(1, ROOM_LOGON_FINISH));
        std::vector<std::wstring> Expected = Lines({L"ShowTableUserInfo 1", L"HideStatusMessage", L"ActivateRoom"});
        // All three cases share the first lines; what differs is the tail. Table rules are not
        // sent here, unlike on the gold server above.
        Expected.insert(Expected.end(), c.Tail.begin(), c.Tail.end());
        EXPECT_EQ(Expected, TakeLog()) << c.dwMatch1 << " " << (int)c.cbMaster;
    }
}

TEST(RoomProtocol, PropertyByteOfTheOwnUser) {
    RoomFixture f;
    f.Come(kMyUserID, L"me", 2, 0, USER_SEATED);
    f.Come(2001, L"a", 9, 0, USER_SEATED);
    TakeLog();
    Bytes b(8);
    // The id is at offset 0 and the new value at 4. The game receives the 8 bytes behind a head of
    // 4, which makes 12.
    b.Put<DWORD>(0, kMyUserID).Put<BYTE>(4, 3);
    EXPECT_TRUE(f.Read(ROOM_MAIN_PROPERTY, ROOM_PROPERTY_USER_BYTE, b));
    EXPECT_EQ(Lines({L"SendToGame 1 2 12", L"RepaintMainWindow", L"RepaintPage", L"UpdateTableView 2 1"}),
              TakeLog());
    // The change must reach the logon data too, not just the entry in the user list.
    EXPECT_EQ(3, f.LogonUser.cbMemberOrder);
    // Another user at a table beyond the grid: only the page.
    b.Put<DWORD>(0, 2001);
    // For somebody else the main window is left alone, and his table 9 must not be passed to
    // UpdateTableView.
    EXPECT_TRUE(f.Read(ROOM_MAIN_PROPERTY, ROOM_PROPERTY_USER_BYTE, b));
    EXPECT_EQ(Lines({L"SendToGame 1 2 12", L"RepaintPage"}), TakeLog());
}

TEST(RoomProtocol, LinkShutByTheServer) {
    RoomFixture f;
    f.Room.SetRoomStatus(RS_SERVICE);
    // In service the room page stays open: there is no CloseRoom line, although the status is
    // closed. The text goes to the chat and into a box.
    f.Room.OnSocketShut(&f.Socket, 1);
    EXPECT_EQ(Lines({L"StopGameClient 0", L"HideStatusMessage",
                     L"InsertSystemString 由于网络问题，您已经与服务器断开连接，请重新连接",
                     L"ShowMessage 由于网络问题，您已经与服务器断开连接，请重新连接 0 0x40"}),
              TakeLog());
    EXPECT_EQ(RS_CLOSED, f.Room.GetRoomStatus());
    // During logon the room closes.
    RoomFixture g;
    g.Room.SetRoomStatus(RS_LOGON_SENT);
    // The game client is stopped here as well, though no user has arrived yet. The text goes into
    // the box alone.
    g.Room.OnSocketShut(&g.Socket, 0);
    EXPECT_EQ(Lines({L"StopGameClient 0", L"HideStatusMessage", L"ShowMessage 由于网络数据包处理失败，网络中断了 0 0x40",
                     L"CloseRoom 1"}),
              TakeLog());
}

TEST(RoomProtocol, FeedEntryTakesAnyBytes) {
    // Heads without bodies, short heads and every main of the table.
    BYTE cbBuffer[2050] = {};
    // Three bytes are less than the 4-byte head, so the entry has to refuse before it reads main
    // and sub.
    EXPECT_FALSE(RoomProtocolFeed(cbBuffer, 3, false));
    EXPECT_FALSE(RoomProtocolFeed(nullptr, 8, false));
    for (WORD wMain : {1, 2, 3, 4, 6, 10, 11, 12, 100, 101, 102, 103, 104}) {
        for (WORD wSub = 0; wSub < 110; wSub++) {
            tagCommandHead Command = {wMain, wSub};
            // Only the head is replaced on each round. The bytes behind it start as zeros, so
            // counts and sizes inside the bodies are mostly zero here.
            memcpy(cbBuffer, &Command, 4);
            // 4 is a head without a body. The others give bodies of 1, 4, 16 and 96 bytes, short
            // of some messages and enough for others, and all stay within the buffer.
            for (size_t n : {4u, 5u, 8u, 20u, 100u}) {
                RoomProtocolFeed(cbBuffer, n, false);
                RoomProtocolFeed(cbBuffer, n, true);
            }
        }
    }
    // The results in the loop are not compared, since many of these messages are rightly refused;
    // what counts is that each call returns.
    SUCCEED();
}

}  // namespace
