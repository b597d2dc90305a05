// The room's chat against byte fixtures: the chat and private records as
// they go out and come in, the flood and repeat rules on an injected clock,
// received lines and whispers, private messages shown, queued on the
// sender's user and flashing the tray, the pool of short-message windows,
// the chat target and the match server's text message.
#include "RoomTestDoubles.h"
#include "hall/room/RoomChat.h"
#include <gtest/gtest.h>

using namespace roomtest;
using zqtest::TakeLog;

namespace {

// The time TestClock hands to the chat. Each ChatFixture sets it back to 1000, so a test must set
// its own time after building the fixture.
DWORD g_dwNow = 1000;
DWORD TestClock() { return g_dwNow; }

// Copies just the w bytes that were built, so a comparison checks the length too and leaves out
// the unset rest of the buffer.
std::vector<BYTE> BytesOf(const BYTE* p, WORD w) { return std::vector<BYTE>(p, p + w); }

// A short-message window that records what the room asks of it.
class CFakeWindow : public IShortMessageWindow {
public:
    // Numbers start at 1 in the order of creation, so Made[3] logs as "window 4".
    explicit CFakeWindow(int n) : nNumber(n) {}
    DWORD GetTargetUserID() override { return dwTarget; }
    bool HasWindow() override { return bWindow; }
    // Tests close a window by clearing bWindow alone. bShown may still be true then, so both are
    // needed here.
    bool IsWindowShown() override { return bWindow && bShown; }
    // Creating does not show the window; that takes BringToFront. The log can thus tell a window
    // made anew from one that was only hidden.
    bool CreateMessageWindow() override {
        zqtest::Record(L"window %d create", nNumber);
        bWindow = true;
        return true;
    }
    // A null user sets the partner to 0.
    void SetUserItem(IUserItem* p, LPCWSTR pszServer) override {
        dwTarget = p != nullptr ? p->GetUserID() : 0;
        zqtest::Record(L"window %d partner %lu %s", nNumber, (unsigned long)dwTarget, pszServer);
    }
    void BringToFront() override {
        bShown = true;
        zqtest::Record(L"window %d front", nNumber);
    }
    // The hour is logged without padding and the minute with two digits, giving "9:30"; the number
    // after the colour is 1 for an own message.
    void InsertMessage(LPCWSTR pszName, LPCWSTR pszText, COLORREF cr, bool bOwn, const SYSTEMTIME& t) override {
        zqtest::Record(L"window %d message %s: %s 0x%06X %d %u:%02u", nNumber, pszName, pszText, (unsigned)cr,
                       (int)bOwn, (unsigned)t.wHour, (unsigned)t.wMinute);
    }
    int nNumber;
    DWORD dwTarget = 0;
    bool bWindow = false, bShown = false;
};

class CChatHost : public CRecordingHost {
public:
    int nMade = 0;
    // Every window handed to the chat, in order, so a test can close or hide it behind the chat's
    // back and check which one is reused.
    std::vector<CFakeWindow*> Made;
    IShortMessageWindow* CreateShortMessageWindow() override {
        CFakeWindow* p = new CFakeWindow(++nMade);
        Made.push_back(p);
        zqtest::Record(L"window %d new", p->nNumber);
        return p;
    }
};

// A room of chat users: me (1000), 2001 "甲" (a member), 2002 "乙" (a manager).
struct ChatFixture : RoomFixture {
    CChatHost ChatHost;
    explicit ChatFixture(WORD wServerType = GAME_GENRE_GOLD, BYTE cbMyMaster = 0) : RoomFixture(wServerType) {
        ChatHost.pRankManager = &RankManager;
        // Initialises the room with ChatHost as its host, so requests for windows reach
        // CreateShortMessageWindow above and appear in the log.
        Room.InitRoomProtocol(pServer, &ServerList, &LogonUser, &ChatHost);
        Room.GetRoomChat().SetClock(TestClock);
        g_dwNow = 1000;
        Bytes Me = UserCome(kMyUserID, L"我");
        // Byte 14 of the come record is the manager rank, here for the own user and below for
        // 2002; byte 13 is the member rank given to 2001.
        Me.Put<BYTE>(14, cbMyMaster);
        Read(ROOM_MAIN_USER, ROOM_USER_COME, Me);
        Bytes A = UserCome(2001, L"甲");
        A.Put<BYTE>(13, 1);
        Read(ROOM_MAIN_USER, ROOM_USER_COME, A);
        Bytes B = UserCome(2002, L"乙");
        B.Put<BYTE>(14, 2);
        Read(ROOM_MAIN_USER, ROOM_USER_COME, B);
        // Drops what the three arrivals logged, so each test starts with an empty log.
        TakeLog();
    }
    CRoomChat& Chat() { return Room.GetRoomChat(); }
    // Sends a private message in through the room's packet reading, not straight to the chat. The
    // result is the room's: false would mean that the body was refused.
    bool Private(DWORD dwFrom, DWORD dwTo, const wchar_t* pszText, WORD wHour = 9) {
        // SYSTEMTIME has the day of the week third, so this is 2026-12-27, a Sunday (0), at
        // wHour:30:05.
        SYSTEMTIME t = {2026, 12, 0, 27, wHour, 30, 5, 0};
        BYTE cb[SOCKET_DATA_MAX];
        WORD w = BuildPrivateMessage(dwFrom, dwTo, 0x0000FF, pszText, cb, &t);
        Bytes b;
        b.Append(cb, w);
        return Read(ROOM_MAIN_USER, ROOM_USER_PRIVATE_CHAT, b);
    }
};

// Keeps the lines that begin with the prefix, in their order, for checks where other calls to the
// host do not matter.
std::vector<std::wstring> Only(const std::vector<std::wstring>& Log, const wchar_t* pszPrefix) {
    std::vector<std::wstring> v;
    for (const std::wstring& s : Log)
        if (s.compare(0, wcslen(pszPrefix), pszPrefix) == 0) v.push_back(s);
    return v;
}

TEST(RoomChat, RecordsByteForByte) {
    BYTE cb[SOCKET_DATA_MAX];
    // The text size counts bytes with the terminator: (2 + 1) * 2 = 6. The text starts at offset
    // 18 and the record is 20 + 6 = 26 bytes long, so two zero bytes follow the terminator.
    WORD w = BuildChatRecord(1000, 2001, 0x00FF00, L"你好", cb);
    const std::vector<BYTE> Chat = {6, 0, 0, 0, 0x00, 0xFF, 0x00, 0x00, 0xE8, 0x03, 0, 0, 0xD1, 0x07, 0, 0,
                                    0, 0, 0x60, 0x4F, 0x7D, 0x59, 0, 0, 0, 0};
    EXPECT_EQ(Chat, BytesOf(cb, w));
    tagChatLine Line;
    ASSERT_TRUE(ReadChatRecord(cb, w, Line));
    EXPECT_EQ(0x00FF00u, Line.crColor);
    EXPECT_EQ(1000u, Line.dwSendUserID);
    EXPECT_EQ(2001u, Line.dwTargetUserID);
    EXPECT_STREQ(L"你好", Line.szText);

    SYSTEMTIME t = {2026, 12, 0, 27, 9, 30, 5, 0};
    // A private record begins with the 16 bytes of the time, then size, colour, sender and target,
    // and the text at offset 32: 32 + 6 = 38 bytes in all.
    w = BuildPrivateMessage(1000, 2001, 0x0000FF, L"在吗", cb, &t);
    const std::vector<BYTE> Private = {0xEA, 0x07, 12, 0, 0, 0, 27, 0, 9, 0, 30, 0, 5, 0, 0, 0,
                                       6, 0, 0, 0, 0xFF, 0, 0, 0, 0xE8, 0x03, 0, 0, 0xD1, 0x07, 0, 0,
                                       0x28, 0x57, 0x17, 0x54, 0, 0};
    EXPECT_EQ(Private, BytesOf(cb, w));
    ASSERT_TRUE(ReadPrivateMessage(cb, w, Line));
    EXPECT_EQ(27, Line.Time.wDay);
    EXPECT_EQ(0x0000FFu, Line.crColor);
    EXPECT_EQ(2001u, Line.dwTargetUserID);
    EXPECT_STREQ(L"在吗", Line.szText);
    // The sent form: a zero time stamp.
    w = BuildPrivateMessage(1000, 2001, 0, L"x", cb);
    // The receiver takes the day 0 in such a stamp as "no time" and uses its own clock, as the
    // tray test below shows.
    EXPECT_EQ(std::vector<BYTE>(16, 0), std::vector<BYTE>(cb, cb + 16));

    // Long texts are cut to 511 characters and their terminator.
    std::wstring Long(600, L'字');
    // 511 characters and the terminator are 512 * 2 = 1024 bytes after the 20 of the chat record,
    // or the 32 of the private one.
    EXPECT_EQ(20 + 1024, BuildChatRecord(1, 0, 0, Long.c_str(), cb));
    ASSERT_TRUE(ReadChatRecord(cb, 20 + 1024, Line));
    EXPECT_EQ(511u, wcslen(Line.szText));
    EXPECT_EQ(32 + 1024, BuildPrivateMessage(1, 2, 0, Long.c_str(), cb));
}

// A body is taken only if its text size is even and the body is exactly 20 (chat) or 32 (private)
// bytes longer. A size of 6 needs 26 or 38; one byte or one character off is refused.
TEST(RoomChat, ReceivedTextsEndWithinTheBody) {
    struct Case {
        const char* pszName;
        bool bPrivate;
        WORD wTextSize, wBody;
        bool bTaken;
        // Only the length counts, as the body is filled with 'A' bytes. "AB" stands for two
        // characters: 6 bytes hold three, and the last one becomes the terminator.
        const wchar_t* pszText;
    };
    // Texts without any terminator: the last character becomes one.
    const Case Cases[] = {
        {"chat exact", false, 6, 26, true, L"AB"},
        {"chat one char", false, 2, 22, true, L""},
        {"chat no text", false, 0, 20, true, L""},
        {"chat odd size", false, 5, 25, false, nullptr},
        {"chat size above body", false, 8, 26, false, nullptr},
        {"chat size below body", false, 4, 26, false, nullptr},
        {"chat short", false, 0, 19, false, nullptr},
        {"private exact", true, 6, 38, true, L"AB"},
        {"private odd size", true, 3, 35, false, nullptr},
        {"private size above body", true, 10, 38, false, nullptr},
        {"private short", true, 0, 31, false, nullptr},
    };
    for (const Case& c : Cases) {
        zqfuzz::GuardedBuffer<BYTE> Guard(4096);
        BYTE* p = Guard.Place(c.wBody, 'A');
        // The size stands first in a chat record and after the 16 bytes of time in a private one.
        WORD wAt = c.bPrivate ? 16 : 0;
        // Sets only the low two bytes of the size field. The next two keep their 'A' filling, and
        // the rows taken show that they are not read as part of the size.
        memcpy(p + wAt, &c.wTextSize, 2);
        tagChatLine Line;
        bool bTaken = c.bPrivate ? ReadPrivateMessage(p, c.wBody, Line) : ReadChatRecord(p, c.wBody, Line);
        ASSERT_EQ(c.bTaken, bTaken) << c.pszName;
        // Refused rows have no text, so the loop below would read through a null pointer.
        if (!bTaken) continue;
        // "AA" characters: 0x4141.
        std::wstring Expect;
        for (const wchar_t* q = c.pszText; *q; q++) Expect += (wchar_t)0x4141;
        EXPECT_EQ(Expect, Line.szText) << c.pszName;
    }
    // Through the room: a refused body closes the link.
    ChatFixture f;
    // 25 is 20 + 5, so the lengths agree and only the odd text size can cause the refusal; 35 = 32
    // + 3 does the same for the private body.
    Bytes Bad(25);
    Bad.Put<WORD>(0, 5);
    EXPECT_FALSE(f.Read(ROOM_MAIN_USER, ROOM_USER_CHAT, Bad));
    Bytes BadPrivate(35);
    BadPrivate.Put<WORD>(16, 3);
    EXPECT_FALSE(f.Read(ROOM_MAIN_USER, ROOM_USER_PRIVATE_CHAT, BadPrivate));
}

// The speed rule comes first, then the repeat rule, and only a line that was sent counts for
// either. Each table runs on a fresh room with its own history.
TEST(RoomChat, FloodAndRepeatRules) {
    struct Step {
        DWORD dwNow;
        const wchar_t* pszText;
        bool bSent;
        const wchar_t* pszLine;  // the system line written, or null
    };
    // After a line sent at 1000, 1002 is too fast, while 1003 passes the speed rule and fails only
    // as a repeat. At 1008 the text is a repeat as well, but the speed line is written since that
    // rule is asked first. Blank text at 1006 is dropped without a word and does not delay the
    // line sent in the same second.
    const Step Player[] = {
        {1000, L"  你好  ", true, nullptr},
        {1002, L"再见", false, L"InsertSystemString 你的聊天速度太快了，请休息一会"},
        {1003, L"你好", false, L"InsertSystemString 请不要发送相同内容的语句"},
        {1006, L"   ", false, nullptr},
        {1006, L"再见", true, nullptr},
        {1008, L"再见", false, L"InsertSystemString 你的聊天速度太快了，请休息一会"},
        {1009, L"好的", true, nullptr},
    };
    // A manager may send two lines at the same time, but not the same text twice in a row, even 99
    // later.
    const Step Manager[] = {
        {1000, L"开会", true, nullptr},
        {1000, L"散会", true, nullptr},
        {1001, L"散会", false, L"InsertSystemString 请不要发送相同内容的语句"},
        {1100, L"散会", false, L"InsertSystemString 请不要发送相同内容的语句"},
    };
    for (int nCase = 0; nCase < 2; nCase++) {
        ChatFixture f(GAME_GENRE_GOLD, nCase == 0 ? 0 : 1);
        const Step* pSteps = nCase == 0 ? Player : Manager;
        size_t nSteps = nCase == 0 ? sizeof(Player) / sizeof(Player[0]) : sizeof(Manager) / sizeof(Manager[0]);
        for (size_t i = 0; i < nSteps; i++) {
            const Step& s = pSteps[i];
            // Has to come after the fixture, whose constructor sets the clock to 1000.
            g_dwNow = s.dwNow;
            f.Socket.SentPackets.clear();
            EXPECT_EQ(s.bSent, f.Chat().SendChatMessage(2001, s.pszText, 0x0000FF)) << nCase << " step " << i;
            std::vector<std::wstring> Log = TakeLog();
            // The packets are counted beside the return value, so a refused line that went out
            // anyway would be noticed.
            EXPECT_EQ(s.bSent ? 1u : 0u, f.Socket.SentPackets.size()) << nCase << " step " << i;
            EXPECT_EQ(s.pszLine != nullptr ? Lines({s.pszLine}) : Lines({}), Only(Log, L"InsertSystemString"))
                << nCase << " step " << i;
        }
    }
    // What went out: the trimmed text from the own user to the target.
    ChatFixture f;
    ASSERT_TRUE(f.Chat().SendChatMessage(2001, L"  你好  ", 0x00FF00));
    ASSERT_EQ(1u, f.Socket.SentPackets.size());
    const CRecordingSocket::Sent& s = f.Socket.SentPackets[0];
    EXPECT_EQ(ROOM_MAIN_USER, s.wMain);
    EXPECT_EQ(ROOM_USER_CHAT, s.wSub);
    BYTE cb[SOCKET_DATA_MAX];
    WORD w = BuildChatRecord(kMyUserID, 2001, 0x00FF00, L"你好", cb);
    EXPECT_EQ(BytesOf(cb, w), s.Data);
}

// Target 0 is a line to everybody, any other target a whisper. If the sender or the target is not
// in the room, nothing is shown, yet the read succeeds and the link stays.
TEST(RoomChat, ReceivedLinesAndWhispers) {
    ChatFixture f;
    struct Case {
        DWORD dwFrom, dwTo;
        const wchar_t* pszText;
        std::vector<std::wstring> Expect;
    };
    const Case Cases[] = {
        {2001, 0, L"大家好", Lines({L"InsertUserChat 甲: 大家好 0x00FF00 0 1"})},
        {2002, 2001, L"悄悄话", Lines({L"InsertWhisper 乙>甲: 悄悄话 0x00FF00 1 0"})},
        {2001, 9999, L"给走了的人", Lines({})},
        {9999, 0, L"陌生人", Lines({})},
    };
    for (const Case& c : Cases) {
        BYTE cb[SOCKET_DATA_MAX];
        Bytes b;
        // The record is built into cb before Append runs, because arguments are evaluated before
        // the call, so cb already holds the bytes to be copied.
        b.Append(cb, BuildChatRecord(c.dwFrom, c.dwTo, 0x00FF00, c.pszText, cb));
        EXPECT_TRUE(f.Read(ROOM_MAIN_USER, ROOM_USER_CHAT, b)) << c.dwFrom;
        EXPECT_EQ(c.Expect, TakeLog()) << c.dwFrom;
    }
}

TEST(RoomChat, PrivateMessagesShownOrQueuedWithTheTray) {
    ChatFixture f;
    // Nobody's window is open: the message waits on the sender's user.
    ASSERT_TRUE(f.Private(2001, kMyUserID, L"第一条"));
    EXPECT_EQ(Lines({L"SaveHistoryMessage 2001 甲: 第一条 2026-12-27 9:30:05", L"StartTrayFlash"}), TakeLog());
    ASSERT_TRUE(f.Private(2001, kMyUserID, L"第二条", 10));
    EXPECT_EQ(Lines({L"SaveHistoryMessage 2001 甲: 第二条 2026-12-27 10:30:05", L"StartTrayFlash"}), TakeLog());
    EXPECT_EQ(2u, f.User(2001)->GetMessageCount());
    // The user whose messages a click on the tray will show.
    EXPECT_EQ(f.User(2001), f.Chat().GetPendingUser());
    // Unknown sender or target: not even recorded.
    ASSERT_TRUE(f.Private(9999, kMyUserID, L"谁"));
    ASSERT_TRUE(f.Private(2001, 9999, L"谁"));
    EXPECT_EQ(Lines({}), TakeLog());

    // Only a left click or a double click shows them.
    EXPECT_FALSE(f.Chat().OnTrayIconClick(WM_RBUTTONDOWN));
    EXPECT_EQ(Lines({}), TakeLog());
    // Order matters here: the window is made and given its partner before it comes to the front,
    // then the queued texts follow oldest first, and the flashing stops last. Queued texts appear
    // in black (0x000000), not in the colour they were sent with.
    ASSERT_TRUE(f.Chat().OnTrayIconClick(WM_LBUTTONDBLCLK));
    EXPECT_EQ(Lines({L"window 1 new", L"window 1 create", L"window 1 partner 2001 新手房", L"window 1 front",
                     L"window 1 message 甲: 第一条 0x000000 0 9:30", L"window 1 message 甲: 第二条 0x000000 0 10:30",
                     L"StopTrayFlash"}),
              TakeLog());
    EXPECT_EQ(0u, f.User(2001)->GetMessageCount());
    // The queue was emptied by the first click, so another one finds nothing to show and reports
    // false.
    EXPECT_FALSE(f.Chat().OnTrayIconClick(WM_LBUTTONDOWN));

    // With his window open, the next one shows there and waits nowhere.
    ASSERT_TRUE(f.Private(2001, kMyUserID, L"第三条"));
    EXPECT_EQ(Lines({L"SaveHistoryMessage 2001 甲: 第三条 2026-12-27 9:30:05",
                     L"window 1 message 甲: 第三条 0x0000FF 0 9:30"}),
              TakeLog());
    // The server's echo of my own message to him: in his window, his history.
    ASSERT_TRUE(f.Private(kMyUserID, 2001, L"收到"));
    EXPECT_EQ(Lines({L"SaveHistoryMessage 2001 我: 收到 2026-12-27 9:30:05",
                     L"window 1 message 我: 收到 0x0000FF 1 9:30"}),
              TakeLog());
    // My echo to someone without a window is only recorded.
    ASSERT_TRUE(f.Private(kMyUserID, 2002, L"在吗"));
    EXPECT_EQ(Lines({L"SaveHistoryMessage 2002 我: 在吗 2026-12-27 9:30:05"}), TakeLog());
    EXPECT_EQ(0u, f.User(2002)->GetMessageCount());

    // A stamp of day 0 takes the local time.
    BYTE cb[SOCKET_DATA_MAX];
    Bytes b;
    b.Append(cb, BuildPrivateMessage(2002, kMyUserID, 0, L"无时间", cb));
    ASSERT_TRUE(f.Read(ROOM_MAIN_USER, ROOM_USER_PRIVATE_CHAT, b));
    SYSTEMTIME Now;
    GetLocalTime(&Now);
    std::vector<std::wstring> Log = TakeLog();
    // Asserted because the lines below index the log.
    ASSERT_EQ(2u, Log.size());
    wchar_t szDate[32];
    swprintf(szDate, 32, L"%u-%u-%u", (unsigned)Now.wYear, (unsigned)Now.wMonth, (unsigned)Now.wDay);
    // Only the date is compared, as the seconds may move on between the read and GetLocalTime.
    EXPECT_NE(std::wstring::npos, Log[0].find(szDate)) << Log[0];
    EXPECT_EQ(L"StartTrayFlash", Log[1]);
    EXPECT_EQ(1u, f.User(2002)->GetMessageCount());
}

// A partner's own window is looked for first, then a closed one, then a hidden one. With ten
// windows all shown, a further partner is refused with a message box.
TEST(RoomChat, WindowPool) {
    ChatFixture f;
    // Ten partners: ten windows, the eleventh is refused.
    std::vector<IUserItem*> Users;
    // Partner 3000 + i gets Made[i], logged as window i + 1.
    for (DWORD i = 0; i < 11; i++) {
        f.Come(3000 + i, L"客");
        Users.push_back(f.User(3000 + i));
    }
    TakeLog();
    for (int i = 0; i < 10; i++) ASSERT_TRUE(f.Chat().OpenPrivateChat(Users[i]));
    EXPECT_EQ(10, f.Chat().GetShortMessageWindowCount());
    TakeLog();
    EXPECT_FALSE(f.Chat().OpenPrivateChat(Users[10]));
    EXPECT_EQ(Lines({L"ShowMessage 短信息窗口太多了，请关闭部分短信息窗口再试！ 0 0x40"}), TakeLog());
    EXPECT_FALSE(f.Chat().OpenPrivateChat(nullptr));

    // A partner's own window comes to the front, nothing else.
    EXPECT_EQ(f.ChatHost.Made[3], f.Chat().ShowShortMessageWindow(3003, Users[3], false));
    EXPECT_EQ(Lines({L"window 4 front"}), TakeLog());
    // With false as the last argument a partner without a window gets none: the result is null and
    // nothing is logged.
    EXPECT_EQ(nullptr, f.Chat().ShowShortMessageWindow(3010, Users[10], false));
    // Closed windows (no window) are reused first, then hidden ones.
    f.ChatHost.Made[6]->bWindow = false;
    // Index 2 comes before 6 and 8 but is only hidden, so it has to wait until both closed windows
    // are taken.
    f.ChatHost.Made[2]->bShown = false;
    f.ChatHost.Made[8]->bWindow = false;
    ASSERT_EQ(f.ChatHost.Made[6], f.Chat().ShowShortMessageWindow(3010, Users[10], true));
    EXPECT_EQ(Lines({L"window 7 create", L"window 7 partner 3010 新手房", L"window 7 front"}), TakeLog());
    ASSERT_EQ(f.ChatHost.Made[8], f.Chat().ShowShortMessageWindow(2001, f.User(2001), true));
    EXPECT_EQ(Lines({L"window 9 create", L"window 9 partner 2001 新手房", L"window 9 front"}), TakeLog());
    ASSERT_EQ(f.ChatHost.Made[2], f.Chat().ShowShortMessageWindow(2002, f.User(2002), true));
    // No "create" line: a hidden window still exists and only needs a new partner.
    EXPECT_EQ(Lines({L"window 3 partner 2002 新手房", L"window 3 front"}), TakeLog());
    // A partner whose window was closed gets it made again.
    f.ChatHost.Made[0]->bWindow = false;
    ASSERT_EQ(f.ChatHost.Made[0], f.Chat().ShowShortMessageWindow(3000, Users[0], true));
    // No "partner" line: window 1 was closed but kept 3000 as its partner, so it is found by that
    // id and not picked from the pool.
    EXPECT_EQ(Lines({L"window 1 create", L"window 1 front"}), TakeLog());
    // Reuse adds no window, so the count stays at its limit.
    EXPECT_EQ(10, f.Chat().GetShortMessageWindowCount());
}

// The target is dropped when that user leaves the room, and from then on lines go to everybody.
TEST(RoomChat, TargetFollowsUsers) {
    ChatFixture f;
    f.Chat().SetChatObject(f.User(2001));
    EXPECT_EQ(2001u, f.Chat().GetTargetUserID());
    EXPECT_STREQ(L"甲", f.Chat().GetTargetName());
    EXPECT_EQ(Lines({L"SelectChatTarget 2001 甲"}), TakeLog());
    // Another user leaving leaves the target.
    f.Status(2002, INVALID_TABLE, INVALID_CHAIR, USER_NONE);
    EXPECT_EQ(2001u, f.Chat().GetTargetUserID());
    EXPECT_EQ(Lines({}), Only(TakeLog(), L"SelectChatTarget"));
    f.Status(2001, INVALID_TABLE, INVALID_CHAIR, USER_NONE);
    EXPECT_EQ(0u, f.Chat().GetTargetUserID());
    std::vector<std::wstring> Log = TakeLog();
    std::vector<std::wstring> Chat;
    // Keeps three kinds of lines in their order: the target is cleared and the notice written,
    // with the leaving user's name, before the host hears OnUserLeft.
    for (const std::wstring& s : Log)
        if (s.find(L"SelectChatTarget") == 0 || s.find(L"InsertSystemString") == 0 || s.find(L"OnUserLeft") == 0)
            Chat.push_back(s);
    EXPECT_EQ(Lines({L"SelectChatTarget 0 ", L"InsertSystemString [ 甲 ] 离开了，聊天对象设置为公共", L"OnUserLeft 2001"}),
              Chat);
    // A line then goes to everybody.
    ASSERT_TRUE(f.Chat().SendChatMessage(f.Chat().GetTargetUserID(), L"大家好", 0));
    ASSERT_EQ(1u, f.Socket.SentPackets.size());
    // The target id is the DWORD at offset 12 of the chat record, after size, colour and sender.
    EXPECT_EQ(0u, *reinterpret_cast<const DWORD*>(&f.Socket.SentPackets[0].Data[12]));
}

// In a match room the bit 0x2000 of the user's rights, at offset 16 of the come record, permits
// chat. Without it the check fails and shows the box itself. The gold room at the end needs no
// such right.
TEST(RoomChat, MatchRoomsChatOnlyWithTheRight) {
    for (DWORD dwRight : {0u, 0x2000u}) {
        RoomFixture f(GAME_GENRE_MATCH);
        Bytes Me = RoomFixture::MatchUserCome(kMyUserID, L"我", 0, 0, 0, 0);
        Me.Put<DWORD>(16, dwRight);
        f.Read(ROOM_MAIN_USER, ROOM_USER_COME, Me);
        TakeLog();
        EXPECT_EQ(dwRight != 0, f.Room.GetRoomChat().CheckChatAllowed());
        EXPECT_EQ(dwRight != 0 ? Lines({}) : Lines({L"ShowMessage 对不起，比赛房间不可以聊天！ 8 0x40"}), TakeLog());
    }
    ChatFixture g;
    EXPECT_TRUE(g.Chat().CheckChatAllowed());
}

// The body is two WORD ids and the text from offset 4 on. Every accepted message first hides the
// status message and ends by setting the match state and updating the tables, even if it has no
// text.
TEST(RoomChat, MatchTextMessage) {
    // Ids 0: a notice in the chat, to the game as a system message, a box.
    ChatFixture f(GAME_GENRE_GOLD);
    Bytes b(4);
    b.Text(4, L"比赛将在5分钟后开始");
    ASSERT_TRUE(f.Read(ROOM_MAIN_MATCH, ROOM_MATCH_MESSAGE, b));
    EXPECT_EQ(Lines({L"HideStatusMessage", L"InsertSystemString 比赛将在5分钟后开始", L"SendToGame 1 2 30",
                     L"ShowMessage 比赛将在5分钟后开始 10 0x40", L"SetMatchState 0", L"UpdateTableView 0 1"}),
              TakeLog());
    ASSERT_EQ(1u, f.ChatHost.GameMessages.size());
    Bytes Frame(4);
    // Two command words, a type word of 3 and the text size, then the text: 10 characters and the
    // terminator make 22 bytes, and with the 8 before them the 30 that SendToGame logs.
    Frame.Put<WORD>(0, ROOM_MAIN_FRAME).Put<WORD>(2, ROOM_FRAME_SYSTEM_MESSAGE).Put<WORD>(4, 3).Put<WORD>(6, 22);
    Frame.Text(8, L"比赛将在5分钟后开始");
    EXPECT_EQ(Frame.v, f.ChatHost.GameMessages[0].Data);

    // Both ids: asked; yes enters that server.
    Bytes Move(4);
    // The ids reach EnterGameServer in reverse order: 7 and 20 in the body become "20 7". The box
    // style 0x24 is a yes/no question, answered from Answers.
    Move.Put<WORD>(0, 7).Put<WORD>(2, 20).Text(4, L"去另一个房间？");
    f.ChatHost.Answers = {IDYES};
    ASSERT_TRUE(f.Read(ROOM_MAIN_MATCH, ROOM_MATCH_MESSAGE, Move));
    EXPECT_EQ(Lines({L"HideStatusMessage", L"ShowMessage 去另一个房间？ 0 0x24", L"EnterGameServer 20 7",
                     L"SetMatchState 0", L"UpdateTableView 0 1"}),
              TakeLog());
    // A text without terminator ends within the body; no text, no box.
    Bytes Raw(8);
    // Two characters without a terminator: the second gives way to it, leaving "A". The game's
    // packet is then 8 + 4 = 12 bytes.
    Raw.Put<WORD>(4, 0x41).Put<WORD>(6, 0x42);
    ASSERT_TRUE(f.Read(ROOM_MAIN_MATCH, ROOM_MATCH_MESSAGE, Raw));
    EXPECT_EQ(Lines({L"HideStatusMessage", L"InsertSystemString A", L"SendToGame 1 2 12", L"ShowMessage A 10 0x40",
                     L"SetMatchState 0", L"UpdateTableView 0 1"}),
              TakeLog());
    Bytes Empty(4);
    ASSERT_TRUE(f.Read(ROOM_MAIN_MATCH, ROOM_MATCH_MESSAGE, Empty));
    EXPECT_EQ(Lines({L"HideStatusMessage", L"SetMatchState 0", L"UpdateTableView 0 1"}), TakeLog());
    // Three bytes cannot hold both ids, so the body is refused, while the four of Empty are
    // enough.
    Bytes Short(3);
    EXPECT_FALSE(f.Read(ROOM_MAIN_MATCH, ROOM_MATCH_MESSAGE, Short));
    // Outside a match room the other match messages change nothing.
    Bytes Other(8);
    EXPECT_TRUE(f.Read(ROOM_MAIN_MATCH, ROOM_MATCH_SIGNUP, Other));
    EXPECT_EQ(Lines({}), TakeLog());
}

}  // namespace
