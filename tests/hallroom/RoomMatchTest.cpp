// The room's matches: the match states walked by scripted match messages,
// the sign-up checks, the size rules of every match message, the line
// counts and what the game hears of them, and the game's close in a match.
#include "RoomTestDoubles.h"
#include <gtest/gtest.h>

using namespace roomtest;
using zqtest::TakeLog;

namespace {

// The log's lines that start with one of the prefixes.
std::vector<std::wstring> Only(const std::vector<std::wstring>& Log, std::initializer_list<const wchar_t*> Prefixes) {
    std::vector<std::wstring> Kept;
    for (const std::wstring& s : Log)
        for (const wchar_t* p : Prefixes)
            if (s.compare(0, wcslen(p), p) == 0) {
                Kept.push_back(s);
                break;
            }
    return Kept;
}

const std::initializer_list<const wchar_t*> kStateLines = {
    L"SetMatchState", L"SendData", L"ShowStatusMessage", L"HideStatusMessage", L"PostTaskNotify",
    L"InsertSystemString", L"ShowHint"};

// A match room with the own user and three others, none in the line.
struct MatchRoom : RoomFixture {
    explicit MatchRoom(DWORD dwMatchType = 1, INT32 lFee = 0) : RoomFixture(GAME_GENRE_MATCH, dwMatchType, 1, 4) {
        pServer->m_GameServer.lSignUpFee = lFee;
        for (DWORD dwUserID : {kMyUserID, (DWORD)2001, (DWORD)2002, (DWORD)2003}) {
            Bytes b = MatchUserCome(dwUserID, L"选手", 0, 0, 0, 0);
            Read(ROOM_MAIN_USER, ROOM_USER_COME, b);
        }
        Room.SetRoomStatus(RS_SERVICE);
        TakeLog();
    }
    bool SignUp(DWORD dwUserID, BYTE cbFlag) {
        Bytes b(8);
        b.Put<DWORD>(0, dwUserID).Put<BYTE>(4, cbFlag).Put<BYTE>(5, 0xEE);
        return Read(ROOM_MAIN_MATCH, ROOM_MATCH_SIGNUP, b);
    }
    bool Group(DWORD dwUserID, DWORD dwValue1, DWORD dwValue2) {
        Bytes b(16);
        b.Put<DWORD>(0, dwUserID).Put<DWORD>(4, 0xDEAD).Put<DWORD>(8, dwValue1).Put<DWORD>(12, dwValue2);
        return Read(ROOM_MAIN_MATCH, ROOM_MATCH_GROUP, b);
    }
    bool Queue(DWORD dwUserID, WORD wPos, INT64 lGold = 0) {
        Bytes b(16);
        b.Put<DWORD>(0, dwUserID).Put<WORD>(4, wPos).Put<WORD>(6, 0x7777).Put<INT64>(8, lGold);
        return Read(ROOM_MAIN_MATCH, ROOM_MATCH_QUEUE, b);
    }
    bool Result(BYTE cbValue) {
        Bytes b(1);
        b.Put<BYTE>(0, cbValue);
        return Read(ROOM_MAIN_MATCH, ROOM_MATCH_RESULT, b);
    }
    tagUserData& Me() { return *User(kMyUserID)->GetUserData(); }
};

TEST(RoomMatch, SignUpGroupAndResultWalkTheStates) {
    MatchRoom f;
    // 0 -> 1: the request goes out.
    EXPECT_TRUE(f.Room.SignUpMatch());
    EXPECT_EQ(Lines({L"SetMatchState 1", L"ShowStatusMessage 正在报名中，请稍候... 4", L"SendData 6 2 0"}), TakeLog());
    // Another user's sign-up is his alone.
    ASSERT_TRUE(f.SignUp(2001, 1));
    EXPECT_EQ(1, f.User(2001)->GetUserData()->cbSignedUp);
    EXPECT_EQ(1, f.Host.cbMatchState);
    ASSERT_TRUE(f.SignUp(2002, 0));
    EXPECT_EQ(1, f.Host.cbMatchState);
    EXPECT_TRUE(TakeLog().empty());
    // 1 -> 3 by the own sign-up.
    ASSERT_TRUE(f.SignUp(kMyUserID, 1));
    EXPECT_EQ(Lines({L"SetMatchState 3"}), TakeLog());
    EXPECT_EQ(1, f.Me().cbSignedUp);
    // Another user's group changes nothing of mine but reaches the game.
    ASSERT_TRUE(f.Group(2001, 5, 2));
    std::vector<std::wstring> Log = TakeLog();
    EXPECT_EQ(Lines({}), Only(Log, kStateLines));
    EXPECT_EQ(Lines({L"SendToGame 3 2 16"}), Only(Log, {L"SendToGame"}));
    // 3 -> 4 by the own group; the task store hears of it.
    ASSERT_TRUE(f.Group(kMyUserID, 7, 1));
    Log = TakeLog();
    EXPECT_EQ(Lines({L"HideStatusMessage", L"SetMatchState 4", L"PostTaskNotify 2 8"}), Only(Log, kStateLines));
    EXPECT_EQ(Lines({L"UpdateUserListItem 1000", L"SendToGame 3 2 16", L"HideStatusMessage", L"SetMatchState 4",
                     L"UpdateTableView 0 1", L"SetMatchUserCount 4 2", L"RepaintTitle", L"PostTaskNotify 2 8"}),
              Only(Log, {L"UpdateUserListItem 1000", L"SendToGame", L"HideStatusMessage", L"SetMatchState",
                         L"UpdateTableView", L"SetMatchUserCount", L"RepaintTitle", L"PostTaskNotify"}));
    tagPlayerStatus Status;
    ASSERT_EQ(sizeof(Status), f.Host.GameMessages.back().Data.size());
    memcpy(&Status, f.Host.GameMessages.back().Data.data(), sizeof(Status));
    EXPECT_EQ(kMyUserID, Status.dwUserID);
    EXPECT_EQ(7u, Status.dwMatchValue1);
    EXPECT_EQ(1u, Status.dwMatchValue2);
    // 4 -> 5 (the next stage), then 5 -> 0 with the result for the game.
    ASSERT_TRUE(f.Result(2));
    EXPECT_EQ(Lines({L"SetMatchState 5", L"UpdateTableView 0 1"}), TakeLog());
    ASSERT_TRUE(f.Result(1));
    EXPECT_EQ(Lines({L"SetMatchState 0", L"UpdateTableView 0 1", L"SendToGame 1 2 5"}), TakeLog());
    EXPECT_EQ((std::vector<BYTE>{6, 0, 7, 0, 1}), f.Host.GameMessages.back().Data);
}

TEST(RoomMatch, WithdrawalAndTheLeftText) {
    struct Case {
        DWORD dwMatchType;
        INT32 lFee;
        const wchar_t* pszText;
    };
    const Case Cases[] = {
        {4, 100, L"您已成功退赛，并退回报名费！"},
        {1, 100, L"您已成功退赛，并退回报名费！"},
        {2, 100, L"您已成功退赛！"},
        {1, 0, L"您已成功退赛！"},
    };
    for (const Case& c : Cases) {
        MatchRoom f(c.dwMatchType, c.lFee);
        f.Host.cbMatchState = 3;
        f.Room.WithdrawMatch();
        EXPECT_EQ(Lines({L"SetMatchState 2", L"ShowStatusMessage 正在退赛中，请稍候... 5", L"SendData 6 4 0"}),
                  TakeLog());
        ASSERT_TRUE(f.Read(ROOM_MAIN_MATCH, ROOM_MATCH_LEFT));
        std::wstring Line = L"InsertSystemString " + std::wstring(c.pszText);
        std::wstring Hint = L"ShowHint " + std::wstring(c.pszText) + L" 0x40 5";
        EXPECT_EQ(Lines({L"HideStatusMessage", Line.c_str(), Hint.c_str(), L"SetMatchState 0", L"UpdateTableView 0 1",
                         L"SetMatchWaitCount 0"}),
                  TakeLog())
            << "type " << c.dwMatchType << " fee " << c.lFee;
    }
}

TEST(RoomMatch, SignUpChecks) {
    // The match data must be complete where the server asks for it.
    {
        MatchRoom f;
        f.pServer->m_GameServer.dwServerFlags |= SERVER_FLAG_MATCH_PROFILE;
        f.LogonUser.cbMatchDataMissing = 1;
        EXPECT_FALSE(f.Room.SignUpMatch());
        EXPECT_EQ(Lines({L"ShowCaptionMessage Korvel", L"ShowMessage 只有填写完整“比赛资料”才可以报名参赛哦 10 0x40",
                         L"ShowServicePage 2"}),
                  TakeLog());
        f.LogonUser.cbMatchDataMissing = 0;
        EXPECT_TRUE(f.Room.SignUpMatch());
        EXPECT_EQ(3u, TakeLog().size());
    }
    // A fee is asked for; only yes signs up.
    for (int nAnswer : {IDNO, IDCANCEL, IDYES}) {
        MatchRoom f(1, 500);
        f.Host.Answers.push_back(nAnswer);
        EXPECT_EQ(nAnswer == IDYES, f.Room.SignUpMatch());
        std::vector<std::wstring> Expected = {L"ShowCaptionMessage Korvel", L"ShowMessage 报名将扣除 500 金币，是否继续？ 8 0x44"};
        if (nAnswer == IDYES)
            for (const wchar_t* p : {L"SetMatchState 1", L"ShowStatusMessage 正在报名中，请稍候... 4", L"SendData 6 2 0"})
                Expected.push_back(p);
        EXPECT_EQ(Expected, TakeLog()) << nAnswer;
    }
}

struct MatchSizeCase {
    WORD wSub, wSize;
    bool bMatchServer, bAccepted;
};

TEST(RoomMatch, SizeRules) {
    const MatchSizeCase Cases[] = {
        {2, 7, true, false},    {2, 8, true, true},     {2, 9, true, false},    {3, 7, true, false},
        {3, 8, true, true},     {5, 15, true, false},   {5, 16, true, true},    {5, 17, true, false},
        {6, 15, true, false},   {6, 16, true, true},    {7, 0, true, false},    {7, 1, true, true},
        {7, 2, true, false},    {9, 0, true, false},    {9, 7, true, false},    {9, 8, true, true},
        {9, 72, true, true},    {9, 73, true, false},   {10, 0, true, false},   {10, 3, true, false},
        {10, 4, true, true},    {10, 2046, true, true}, {11, 0, true, true},    {11, 30, true, true},
        {12, 0, true, true},    {12, 256, true, true},  {12, 257, true, false}, {12, 300, true, false},
        {13, 9, true, true},    {1, 3, true, true},     {4, 3, true, true},     {14, 1, true, true},
        // Elsewhere only the texts and the leaving are read.
        {2, 3, false, true},    {9, 80, false, true},   {5, 0, false, true},    {10, 3, false, false},
        {12, 300, false, false}, {12, 20, false, true},
    };
    for (const MatchSizeCase& c : Cases) {
        RoomFixture f(c.bMatchServer ? GAME_GENRE_MATCH : GAME_GENRE_GOLD, 1);
        Bytes b(c.wSize);
        EXPECT_EQ(c.bAccepted, f.Read(ROOM_MAIN_MATCH, c.wSub, b))
            << "sub " << c.wSub << " size " << c.wSize << " match " << c.bMatchServer;
    }
}

TEST(RoomMatch, ConfigurationTextStaysInsideTheBody) {
    struct Case {
        const wchar_t* pszText;
        size_t nChars;          // characters of the body's text part
        const wchar_t* pszKept;
        int nOddBytes;
    };
    const wchar_t* p32 = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    const Case Cases[] = {
        {L"满500金币", 7, L"满500金币", 0},
        {L"abc", 3, L"ab", 0},               // no terminator: the body's last character is
        {p32, 32, L"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", 0},
        {L"", 0, L"", 0},
        {L"xy", 2, L"x", 1},                 // an odd byte is no character
    };
    for (const Case& c : Cases) {
        MatchRoom f;
        Bytes b(8);
        b.Put<DWORD>(0, 300).Put<WORD>(4, 64).Put<WORD>(6, 3);
        for (size_t i = 0; i < c.nChars; i++) b.Put<WCHAR>(8 + 2 * i, c.pszText[i]);
        for (int i = 0; i < c.nOddBytes; i++) b.Put<BYTE>(b.size(), 0x41);
        ASSERT_TRUE(f.Read(ROOM_MAIN_MATCH, ROOM_MATCH_CONFIG, b)) << c.pszText;
        std::wstring Line = L"SetMatchCondition " + std::wstring(c.pszKept) + L" 64 3";
        EXPECT_EQ(Lines({Line.c_str()}), TakeLog());
        EXPECT_EQ(3, f.Room.GetMatchGameCount());
        EXPECT_EQ(300u, f.Room.GetMatchMinGold());
    }
}

TEST(RoomMatch, NoticeAndQueuedWaitInTheLine) {
    MatchRoom f;
    Bytes b(256);
    for (int i = 0; i < 128; i++) b.Put<WCHAR>(2 * i, L'赛');
    ASSERT_TRUE(f.Read(ROOM_MAIN_MATCH, ROOM_MATCH_NOTICE, b));
    std::wstring Shown = L"ShowMessage " + std::wstring(127, L'赛') + L" 10 0x40";
    EXPECT_EQ(Lines({Shown.c_str(), L"SetMatchState 3", L"UpdateTableView 0 1", L"HideStatusMessage"}), TakeLog());
    f.Host.cbMatchState = 1;
    ASSERT_TRUE(f.Read(ROOM_MAIN_MATCH, ROOM_MATCH_QUEUED));
    EXPECT_EQ(Lines({L"HideStatusMessage", L"InsertSystemString 您已排队成功！", L"SetMatchState 3",
                     L"UpdateTableView 0 1"}),
              TakeLog());
}

TEST(RoomMatch, MatchMessageTextAndOtherServer) {
    MatchRoom f;
    // A text without server: the chat, the game's frame and a box.
    Bytes b(4);
    b.Text(4, L"比赛开始了", false);
    b.Put<WCHAR>(b.size(), L'X');   // the body's last character becomes the terminator
    ASSERT_TRUE(f.Read(ROOM_MAIN_MATCH, ROOM_MATCH_MESSAGE, b));
    EXPECT_EQ(Lines({L"HideStatusMessage", L"InsertSystemString 比赛开始了", L"SendToGame 1 2 20",
                     L"ShowMessage 比赛开始了 10 0x40", L"SetMatchState 0", L"UpdateTableView 0 1"}),
              TakeLog());
    Bytes Expected(8);
    Expected.Put<WORD>(0, ROOM_MAIN_FRAME).Put<WORD>(2, ROOM_FRAME_SYSTEM_MESSAGE).Put<WORD>(4, 3).Put<WORD>(6, 12);
    Expected.Text(8, L"比赛开始了");
    EXPECT_EQ(Expected.v, f.Host.GameMessages.back().Data);
    // A text naming a server asks to go there.
    Bytes Go(4);
    Go.Put<WORD>(0, 7).Put<WORD>(2, 20).Text(4, L"去新房间？");
    f.Host.Answers.push_back(IDYES);
    ASSERT_TRUE(f.Read(ROOM_MAIN_MATCH, ROOM_MATCH_MESSAGE, Go));
    EXPECT_EQ(Lines({L"HideStatusMessage", L"ShowMessage 去新房间？ 0 0x24", L"EnterGameServer 20 7",
                     L"SetMatchState 0", L"UpdateTableView 0 1"}),
              TakeLog());
    // No text: only the state.
    Bytes Empty(4);
    ASSERT_TRUE(f.Read(ROOM_MAIN_MATCH, ROOM_MATCH_MESSAGE, Empty));
    EXPECT_EQ(Lines({L"HideStatusMessage", L"SetMatchState 0", L"UpdateTableView 0 1"}), TakeLog());
}

tagMatchQueue LastQueue(const CRecordingHost& Host) {
    tagMatchQueue Queue = {};
    for (const CRecordingHost::GameMessage& m : Host.GameMessages)
        if (m.wMain == IPC_MAIN_MATCH && m.wSub == IPC_SUB_MATCH_QUEUE && m.Data.size() == sizeof(Queue))
            memcpy(&Queue, m.Data.data(), sizeof(Queue));
    return Queue;
}

TEST(RoomMatch, QueueCountsAndTheGame) {
    MatchRoom f;
    Bytes b = RoomFixture::MatchUserCome(2004, L"第五", 0, 0, 0, 0);
    ASSERT_TRUE(f.Read(ROOM_MAIN_USER, ROOM_USER_COME, b));
    TakeLog();
    // Out of the line, the count is of those at place 0, up to the players
    // to start; a full line is reported to the game as 0.
    const WORD Expected[] = {1, 2, 3, 0};
    DWORD Ids[] = {2001, 2002, 2003, 2004};
    for (int i = 0; i < 4; i++) {
        ASSERT_TRUE(f.Queue(Ids[i], 0));
        tagMatchQueue Queue = LastQueue(f.Host);
        EXPECT_EQ(Expected[i], Queue.dwQueueCount) << i;
        EXPECT_EQ(Ids[i], Queue.dwUserID);
        EXPECT_EQ(0, Queue.wQueuePos);
    }
    EXPECT_EQ(4, f.Room.GetMatchWaitCount());
    TakeLog();
    // The own user joins: the lobby's gold follows, the game hears the count.
    f.Host.GameMessages.clear();
    ASSERT_TRUE(f.Queue(kMyUserID, 0, 123456789LL));
    EXPECT_EQ(Lines({L"UpdateUserListItem 1000", L"RepaintTitle", L"SetMatchWaitCount 4", L"HideStatusMessage",
                     L"InsertSystemString 您已排队成功！", L"SetMatchState 3", L"UpdateTableView 0 1",
                     L"RepaintMainWindow", L"SetMatchWaitCount 4", L"SendToGame 5 1 12", L"SendToGame 1 2 28"}),
              TakeLog());
    EXPECT_EQ(123456789LL, f.LogonUser.lGold);
    EXPECT_EQ(4u, LastQueue(f.Host).dwQueueCount);
    Bytes Relay(4);
    Relay.Put<WORD>(0, ROOM_MAIN_MATCH).Put<WORD>(2, ROOM_MATCH_QUEUE).Put<DWORD>(4, kMyUserID).Put<WORD>(8, 0);
    Relay.Put<WORD>(10, 0x7777).Put<INT64>(12, 123456789LL).Put<DWORD>(20, 1).Put<DWORD>(24, 0);
    EXPECT_EQ(Relay.v, f.Host.GameMessages.back().Data);
    // Another user leaving my place is told; moving between other places is
    // only relayed.
    f.Host.GameMessages.clear();
    ASSERT_TRUE(f.Queue(2001, 5));
    EXPECT_EQ(2u, f.Host.GameMessages.size());
    EXPECT_EQ(5, LastQueue(f.Host).wQueuePos);
    f.Host.GameMessages.clear();
    ASSERT_TRUE(f.Queue(2001, 6));
    ASSERT_EQ(1u, f.Host.GameMessages.size());
    EXPECT_EQ(IPC_MAIN_RELAY, f.Host.GameMessages[0].wMain);
    EXPECT_EQ(0u, f.Host.GameMessages[0].Data[20]);
    TakeLog();
    // A user the room does not hold changes nothing.
    ASSERT_TRUE(f.Queue(9999, 0));
    EXPECT_TRUE(TakeLog().empty());
}

TEST(RoomMatch, RoomUserCountFollowsTheState) {
    MatchRoom f;
    Bytes b = RoomFixture::MatchUserCome(2009, L"管理", 0, 0, 0, 0, 1);
    ASSERT_TRUE(f.Read(ROOM_MAIN_USER, ROOM_USER_COME, b));
    // Five users, one manager; the own user counts only in the line or playing.
    const struct {
        BYTE cbState;
        WORD wCount;
    } Cases[] = {{0, 3}, {1, 3}, {2, 3}, {3, 4}, {4, 4}, {5, 3}};
    for (const auto& c : Cases) {
        f.Host.cbMatchState = c.cbState;
        EXPECT_EQ(c.wCount, f.Room.GetRoomUserCount()) << (int)c.cbState;
    }
}

TEST(RoomMatch, GameCloseLeavesWithdrawsOrRequeues) {
    // In a group: leave the game and the room.
    {
        MatchRoom f;
        f.Me().dwMatchValue1 = 3;
        EXPECT_TRUE(f.Room.OnMatchGameClose());
        EXPECT_EQ(Lines({L"SendData 2 4 0", L"CloseRoom 1"}), TakeLog());
    }
    // In the line: withdraw.
    {
        MatchRoom f;
        f.Me().wMatchQueue = 2;
        EXPECT_TRUE(f.Room.OnMatchGameClose());
        EXPECT_EQ(Lines({L"SetMatchState 2", L"ShowStatusMessage 正在退赛中，请稍候... 5", L"SendData 6 4 0"}),
                  TakeLog());
    }
    // Neither: the close goes on; a type-3 player who has played queues again.
    struct Case {
        DWORD dwMatchType, dwWins, dwFlees;
        BYTE cbStatus;
        bool bRequeue;
    };
    const Case Cases[] = {
        {3, 1, 0, USER_FREE, true}, {3, 0, 2, USER_FREE, true},     {3, 0, 0, USER_FREE, false},
        {1, 4, 0, USER_FREE, false}, {3, 1, 0, USER_SEATED, false},
    };
    for (const Case& c : Cases) {
        MatchRoom f(c.dwMatchType);
        EXPECT_FALSE(f.Room.OnMatchGameClose());
        f.Me().dwWinCount = c.dwWins;
        f.Me().dwFleeCount = c.dwFlees;
        f.Me().cbUserStatus = c.cbStatus;
        f.Room.RequeueMatchAfterGame();
        EXPECT_EQ(c.bRequeue ? Lines({L"SendData 6 8 0"}) : Lines({}), TakeLog()) << c.dwMatchType;
    }
    // Not a match room: nothing.
    RoomFixture Gold;
    EXPECT_FALSE(Gold.Room.OnMatchGameClose());
    Gold.Room.RequeueMatchAfterGame();
    EXPECT_TRUE(TakeLog().empty());
}

}  // namespace
