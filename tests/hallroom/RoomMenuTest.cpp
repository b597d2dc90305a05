// The user menu's items per rights and state, the gates before a menu is
// shown, the commands the core carries out with their confirmations and
// requests, the invitation throttle on a clock of the test's, and the
// request bodies of the manager dialogs.
#include "RoomTestDoubles.h"
#include <gtest/gtest.h>

#include <functional>

using namespace roomtest;
using zqtest::TakeLog;

namespace {

// One menu item as "id text" with " off" when disabled and " default".
std::vector<std::wstring> Describe(const std::vector<tagRoomMenuItem>& Items) {
    std::vector<std::wstring> v;
    for (const tagRoomMenuItem& i : Items) {
        // A separator becomes a bare "-", so its id and text take no part in the comparison.
        if (i.cbType == RMI_SEPARATOR) {
            v.push_back(L"-");
            continue;
        }
        std::wstring s = std::to_wstring(i.uID);
        // The name card is compared by its id alone; any text it holds is left out. The markers
        // below are appended in a fixed order, " off" before " default", and the expected strings
        // must keep that order.
        if (i.cbType == RMI_NAME_CARD) s += L" [card]";
        else s += L" " + i.strText;
        if (!i.bEnabled) s += L" off";
        if (i.bDefault) s += L" default";
        v.push_back(s);
    }
    return v;
}

// Builds a user with all other fields zero: no master order, no rights, no games, no points. The
// name is copied without a length check, so it has to fit szNickName together with its terminator.
tagUserData MakeUser(DWORD dwUserID, const wchar_t* pszName, WORD wTable = INVALID_TABLE, BYTE cbStatus = USER_FREE) {
    tagUserData u = {};
    u.dwUserID = dwUserID;
    wcscpy(u.szNickName, pszName);
    u.wTableID = wTable;
    // Table and chair go together: a user at a table sits on chair 0, one without a table gets
    // INVALID_CHAIR, so a test has no half-seated user by accident.
    u.wChairID = wTable != INVALID_TABLE ? 0 : INVALID_CHAIR;
    u.cbUserStatus = cbStatus;
    return u;
}

// A function in spite of its name: it returns the expected manager part of the menu for a rights
// mask. An item whose bit is missing stays in the list and is marked " off". For 0x20 | 0x200 |
// 0x400 the items 1137, 1139, 1141 and 1135 are on, and the others that have a bit are off.
const std::vector<std::wstring> kManagerItems(DWORD dwRights) {
    auto On = [&](UINT uID, const wchar_t* pszText, DWORD dwBit) {
        return std::to_wstring(uID) + L" " + pszText + ((dwRights & dwBit) ? L"" : L" off");
    };
    // Kicking one user and kicking all share 0x20, and the three update items share 0x20000, so
    // they switch together. 1134 is written without On because it is enabled for a manager with no
    // rights as well.
    std::vector<std::wstring> v = {L"-",
                                   On(1138, L"查看用户 IP...", 0x100),
                                   On(1137, L"发送警告信息...", 0x200),
                                   On(1143, L"机器人数目...", 0x10000),
                                   L"-",
                                   On(1139, L"踢用户下线...", 0x20),
                                   On(1141, L"踢所有用户下线...", 0x20),
                                   On(1140, L"禁用用户帐号...", 0x40),
                                   L"1134 用户权限设置...",
                                   On(1142, L"解散所有游戏...", 0x8000),
                                   L"-",
                                   On(1146, L"更新 大厅 和 游戏 版本...", 0x20000),
                                   On(1144, L"更新 游戏 版本...", 0x20000),
                                   On(1145, L"更新 大厅 版本...", 0x20000)};
    // The room section depends on having some right at all, not on its own two bits. With 0x2000
    // both items appear and 1135 is off; with 0 the section and its separator are missing.
    if (dwRights != 0) {
        v.push_back(L"-");
        v.push_back(On(1135, L"发布系统消息...", 0x400));
        v.push_back(On(1136, L"游戏房间配置...", 0x2000));
    }
    return v;
}

// Takes the first list by value, so appending leaves the caller's list as it was and calls can be
// nested.
std::vector<std::wstring> Join(std::vector<std::wstring> a, const std::vector<std::wstring>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(RoomMenu, UserMenuItemsPerRightsAndState) {
    // A user without a single game must show rates of 0.00%, so the menu has to cope with a total
    // of zero before it divides. The id 1125 is shared by the card and the information lines.
    const std::vector<std::wstring> kStats = {L"1125 总局数：0  胜率：0.00%  逃跑率：0.00%", L"1125 金币：0"};
    struct Case {
        const char* pszName;
        // Setup runs after the defaults are in place and changes just what its case is about. When
        // bUserIsMe is set, Me and User refer to the same object, and a change through one shows
        // in the other.
        std::function<void(tagUserData& Me, tagUserData& User, tagUserMenuState& State)> Setup;
        bool bUserIsMe;
        std::vector<std::wstring> Expected;
    };
    auto none = [](tagUserData&, tagUserData&, tagUserMenuState&) {};
    const std::vector<Case> kCases = {
        {"a player on another, both standing", none, false,
         Join({L"1125 [card]", L"-", L"1126 发短私聊信息... default", L"1127 拷贝用户名", L"1128 与 [ 张三 ] 交谈",
               L"-", L"1130 查看玩家的位置 off", L"-", L"1147 寻找玩家..."},
              kStats)},
        {"a player on himself", none, true,
         Join({L"1125 [card]", L"-", L"1127 拷贝用户名", L"-", L"1130 查看我的位置 off", L"-", L"1147 寻找玩家..."},
              kStats)},
        {"both at tables: locate, invite and the table line",
         [](tagUserData& Me, tagUserData& User, tagUserMenuState&) {
             // Both users need a table before the invitation appears. The table line counts from
             // one: the index 3 given to him is shown as 4.
             Me.wTableID = 2;
             User.wTableID = 3;
             User.cbUserStatus = USER_READY;
         },
         false,
         Join({L"1125 [card]", L"-", L"1126 发短私聊信息... default", L"1127 拷贝用户名", L"1128 与 [ 张三 ] 交谈",
               L"-", L"1130 查看玩家的位置", L"1131 邀请 [ 张三 ] 一起游戏", L"-", L"1147 寻找玩家...", L"1125 桌号：4"},
              kStats)},
        {"no invitation while I play or he plays",
         [](tagUserData& Me, tagUserData& User, tagUserMenuState&) {
             // With me playing, the invitation is left out of the list, not greyed, while the
             // locate item stays enabled.
             Me.wTableID = 2;
             Me.cbUserStatus = USER_PLAYING;
             User.wTableID = 3;
         },
         false,
         Join({L"1125 [card]", L"-", L"1126 发短私聊信息... default", L"1127 拷贝用户名", L"1128 与 [ 张三 ] 交谈",
               L"-", L"1130 查看玩家的位置", L"-", L"1147 寻找玩家...", L"1125 桌号：4"},
              kStats)},
        {"he is the chat target",
         [](tagUserData&, tagUserData& User, tagUserMenuState& State) {
             // When he is the chat target already, 1129 takes the place of 1128; the menu does not
             // offer to start a chat that is running.
             State.dwChatTargetID = User.dwUserID;
             State.pszChatTargetName = L"张三";
         },
         false,
         Join({L"1125 [card]", L"-", L"1126 发短私聊信息... default", L"1127 拷贝用户名", L"1129 取消与 [ 张三 ] 交谈",
               L"-", L"1130 查看玩家的位置 off", L"-", L"1147 寻找玩家..."},
              kStats)},
        {"another is the chat target",
         [](tagUserData&, tagUserData&, tagUserMenuState& State) {
             // With somebody else as the target both items appear: 1128 switches to this user and
             // 1129, which carries the other one's name, ends the present chat.
             State.dwChatTargetID = 77;
             State.pszChatTargetName = L"李四";
         },
         false,
         Join({L"1125 [card]", L"-", L"1126 发短私聊信息... default", L"1127 拷贝用户名", L"1128 与 [ 张三 ] 交谈",
               L"1129 取消与 [ 李四 ] 交谈", L"-", L"1130 查看玩家的位置 off", L"-", L"1147 寻找玩家..."},
              kStats)},
        {"statistics, points on a score server and the community",
         [](tagUserData&, tagUserData& User, tagUserMenuState& State) {
             // The total is the sum of all four counts: 3 + 4 + 1 + 2 = 10. That makes 3 of 10 a
             // win rate of 30.00% and 2 of 10 a flee rate of 20.00%.
             User.dwWinCount = 3;
             User.dwLostCount = 4;
             User.dwDrawCount = 1;
             User.dwFleeCount = 2;
             // The value does not fit 32 bits, so a score cut to a long on the way to the text
             // would fail here. The sign must survive as well.
             User.lScore = -1234567890123LL;
             wcscpy(User.szCommunity, L"棋友会");
             // The server type picks the label of the points line: 积分 here, 金币 for the gold type
             // the other cases keep.
             State.wServerType = 1;
         },
         false,
         {L"1125 [card]", L"-", L"1126 发短私聊信息... default", L"1127 拷贝用户名", L"1128 与 [ 张三 ] 交谈", L"-",
          L"1130 查看玩家的位置 off", L"-", L"1147 寻找玩家...", L"1125 总局数：10  胜率：30.00%  逃跑率：20.00%",
          L"1125 积分：-1234567890123", L"1125 社团：棋友会"}},
        {"a manager on himself is offered chat and invitation, rights decide",
         [](tagUserData& Me, tagUserData& User, tagUserMenuState&) {
             // Me and User are one object here, so the chained assignments write the same field
             // twice. The master order is what brings back the private message, chat and
             // invitation items that a plain player does not get on himself.
             Me.cbMasterOrder = User.cbMasterOrder = 1;
             Me.dwMasterRight = User.dwMasterRight = 0x20 | 0x200 | 0x400;
             Me.wTableID = User.wTableID = 5;
         },
         true,
         Join(Join({L"1125 [card]", L"-", L"1126 发短私聊信息... default", L"1127 拷贝用户名", L"1128 与 [ 张三 ] 交谈",
                    L"-", L"1130 查看玩家的位置", L"1131 邀请 [ 张三 ] 一起游戏", L"-", L"1147 寻找玩家...",
                    L"1125 桌号：6"},
                   kStats),
              kManagerItems(0x20 | 0x200 | 0x400))},
        {"a manager with every right",
         [](tagUserData& Me, tagUserData&, tagUserMenuState&) {
             // With every bit set no manager item may be marked off, so a wrong bit in the menu
             // code shows up in the cases with fewer rights, not in this one.
             Me.cbMasterOrder = 2;
             Me.dwMasterRight = 0xFFFFFFFF;
         },
         false,
         Join(Join({L"1125 [card]", L"-", L"1126 发短私聊信息... default", L"1127 拷贝用户名", L"1128 与 [ 张三 ] 交谈",
                    L"-", L"1130 查看玩家的位置 off", L"-", L"1147 寻找玩家..."},
                   kStats),
              kManagerItems(0xFFFFFFFF))},
        {"a manager without rights: all off but the rights dialog, no room section",
         [](tagUserData& Me, tagUserData&, tagUserMenuState&) { Me.cbMasterOrder = 1; }, false,
         Join(Join({L"1125 [card]", L"-", L"1126 发短私聊信息... default", L"1127 拷贝用户名", L"1128 与 [ 张三 ] 交谈",
                    L"-", L"1130 查看玩家的位置 off", L"-", L"1147 寻找玩家..."},
                   kStats),
              kManagerItems(0))},
        {"rights without a master order: only the room section",
         [](tagUserData& Me, tagUserData&, tagUserMenuState&) { Me.dwMasterRight = 0x2000; }, false,
         Join(Join({L"1125 [card]", L"-", L"1126 发短私聊信息... default", L"1127 拷贝用户名", L"1128 与 [ 张三 ] 交谈",
                    L"-", L"1130 查看玩家的位置 off", L"-", L"1147 寻找玩家..."},
                   kStats),
              {L"-", L"1135 发布系统消息... off", L"1136 游戏房间配置..."})},
    };
    for (const Case& c : kCases) {
        tagUserData Me = MakeUser(1000, L"我");
        tagUserData Other = MakeUser(2001, L"张三");
        // The reference decides whose menu is built. For a menu on myself it is bound to Me, so
        // State gets the same address twice and the code under test can tell that the user is me.
        tagUserData& User = c.bUserIsMe ? Me : Other;
        // My own record takes the name 张三 too, so the expected texts can use one name for both
        // kinds of case.
        if (c.bUserIsMe) wcscpy(Me.szNickName, L"张三");
        // State has to exist before Setup runs, since Setup may change it. It holds pointers to
        // the two users, so what Setup writes into them afterwards is still seen by
        // BuildUserMenuItems.
        tagUserMenuState State = {&User, &Me, 0, L"", GAME_GENRE_GOLD};
        c.Setup(Me, User, State);
        std::vector<tagRoomMenuItem> Items;
        BuildUserMenuItems(State, Items);
        EXPECT_EQ(c.Expected, Describe(Items)) << c.pszName;
    }
}

// A page that answers the chat target and records the menu's calls.
class CMenuHost : public CRecordingHost {
public:
    // The target is set directly by a test; SetChatObject below just records its call and leaves
    // these two fields alone.
    DWORD dwTarget = 0;
    std::wstring strTarget;
    // Runs while a message box is open as far as the room can tell, which lets a test change the
    // room's users between a question and its answer.
    std::function<void()> OnBox;
    int ShowMessage(LPCWSTR pszText, UINT uSeconds, UINT uType) override {
        // The base class records the box and supplies the answer first. The hook comes after that,
        // so its own log lines follow the ShowMessage line and it cannot change the answer being
        // returned.
        int n = CRecordingHost::ShowMessage(pszText, uSeconds, uType);
        if (OnBox) OnBox();
        return n;
    }
    bool OpenPrivateChat(IUserItem* p) override {
        Record(L"OpenPrivateChat %lu", (unsigned long)UserIdOf(p));
        return true;
    }
    void SetChatObject(IUserItem* p) override { Record(L"SetChatObject %lu", (unsigned long)UserIdOf(p)); }
    DWORD GetChatObjectID() override { return dwTarget; }
    // The pointer stays valid as long as strTarget is not changed or destroyed.
    LPCWSTR GetChatObjectName() override { return strTarget.c_str(); }
    void FocusChatInput() override { Record(L"FocusChatInput"); }
    void FlashTable(WORD t) override { Record(L"FlashTable %u", (unsigned)t); }
};

// The time the invitation throttle sees in its test. It is a global because TestClock is a plain
// function without an object to ask.
DWORD g_dwNow = 0;
DWORD TestClock() { return g_dwNow; }

// A room in service with me (1000), a manager or not, and four others.
struct MenuFixture : RoomFixture {
    CMenuHost MenuHost;
    explicit MenuFixture(BYTE cbMasterOrder = 0, DWORD dwMasterRight = 0, WORD wServerType = GAME_GENRE_GOLD)
        : RoomFixture(wServerType) {
        // Binds the room to MenuHost, so that the chat, table and message calls reach the
        // overrides above. Tests must therefore set Answers on MenuHost, not on Host.
        Room.InitRoomProtocol(pServer, &ServerList, &LogonUser, &MenuHost);
        // Hidden names would keep a player from getting a menu at all; MenuGates sets the flag
        // again where it wants that.
        pServer->m_GameServer.dwServerFlags &= ~SERVER_FLAG_HIDE_USERS;
        MenuHost.pRankManager = &RankManager;
        Bytes Me = UserCome(kMyUserID, L"我", 2, 0, USER_SEATED);
        // The master order and the rights are patched into the arrival message at their byte
        // offsets before it is read, so they reach the room the way a server would send them.
        Me.Put<BYTE>(14, cbMasterOrder).Put<DWORD>(20, dwMasterRight);
        Read(ROOM_MAIN_USER, ROOM_USER_COME, Me);
        // The four others cover what the commands tell apart: seated and ready at table 3 chair 1,
        // standing, looking on at table 4, and a second standing user who can leave without
        // disturbing the rest.
        Come(2001, L"张三", 3, 1, USER_READY);
        Come(2002, L"李四");
        Come(2003, L"王五", 4, 0, USER_LOOKON);
        Come(2004, L"赵六");
        // A menu needs the room in service. Log and packets of the setup are dropped after this,
        // so a test sees what it caused itself.
        Room.SetRoomStatus(RS_SERVICE);
        TakeLog();
        Socket.SentPackets.clear();
    }
    // The menu opened for a user, then a command.
    void Command(DWORD dwUserID, UINT uCommand) {
        // A command acts on the user the menu was last built for, so the menu has to be built
        // first. The log is emptied in between, which leaves just the lines of the command;
        // packets are not emptied here.
        std::vector<tagRoomMenuItem> Items;
        Room.BuildUserInfoMenu(User(dwUserID), Items);
        TakeLog();
        Room.OnUserMenuCommand(uCommand);
    }
    // Turns each packet into "main/sub HEX" and empties the list, so a second call returns only
    // what was sent since. A packet without a body has no blank after the sub number, as in "5/8".
    std::vector<std::wstring> Sent() {
        std::vector<std::wstring> v;
        for (const CRecordingSocket::Sent& s : Socket.SentPackets) {
            std::wstring Line = std::to_wstring(s.wMain) + L"/" + std::to_wstring(s.wSub);
            if (!s.Data.empty()) Line += L" ";
            for (BYTE b : s.Data) {
                // Two hex digits and the terminator need three characters, so four are enough for
                // any byte.
                wchar_t sz[4];
                swprintf(sz, 4, L"%02X", b);
                Line += sz;
            }
            v.push_back(Line);
        }
        Socket.SentPackets.clear();
        return v;
    }
};

TEST(RoomMenu, MenuGates) {
    {
        MenuFixture f;
        std::vector<tagRoomMenuItem> Items;
        // A missing user is refused with a line in the chat instead of a box.
        EXPECT_FALSE(f.Room.BuildUserInfoMenu(nullptr, Items));
        EXPECT_EQ(Lines({L"InsertGeneralString 此用户已经离开房间了  0x000000"}), TakeLog());
        // The same user who gets a menu further down is refused while the room is merely
        // configured, so the status is what decides.
        f.Room.SetRoomStatus(RS_CONFIGURED);
        EXPECT_FALSE(f.Room.BuildUserInfoMenu(f.User(2001), Items));
        f.Room.SetRoomStatus(RS_SERVICE);
        // Names hidden by the server: a player gets no menu.
        f.pServer->m_GameServer.dwServerFlags |= SERVER_FLAG_HIDE_USERS;
        EXPECT_FALSE(f.Room.BuildUserInfoMenu(f.User(2001), Items));
        EXPECT_TRUE(Items.empty());
        f.pServer->m_GameServer.dwServerFlags &= ~SERVER_FLAG_HIDE_USERS;
        f.MenuHost.dwTarget = 2002;
        f.MenuHost.strTarget = L"李四";
        // This has to stop the test on failure, because Items[5] is read below.
        ASSERT_TRUE(f.Room.BuildUserInfoMenu(f.User(2001), Items));
        EXPECT_EQ(2001u, f.Room.GetMenuUserID());
        // The entries before it are the card, a separator, 1126, 1127 and 1128, so the cancel item
        // has index 5. Its name comes from the page, not from the user the menu is for.
        EXPECT_EQ(L"取消与 [ 李四 ] 交谈", Items[5].strText);
    }
    {
        // A master order lifts the gate for hidden names even with no right set.
        MenuFixture f(1, 0);
        f.pServer->m_GameServer.dwServerFlags |= SERVER_FLAG_HIDE_USERS;
        std::vector<tagRoomMenuItem> Items;
        EXPECT_TRUE(f.Room.BuildUserInfoMenu(f.User(2001), Items));
    }
}

TEST(RoomMenu, CommandsWithConfirmationsAndRights) {
    const wchar_t* kYesNo2 = L" 0 0x104";   // MB_YESNO | MB_DEFBUTTON2
    struct Case {
        const char* pszName;
        DWORD dwRights;
        DWORD dwUser;
        UINT uCommand;
        // The answers are handed out in order, one for a box. In the case without the right an
        // answer is queued too, and the empty log shows that the question is not even asked.
        std::vector<int> Answers;
        std::vector<std::wstring> Log;
        std::vector<std::wstring> Sent;
    };
    // Ids travel as little-endian DWORDs: 2001 is 0x7D1 and appears as D1070000. Kicking everybody
    // sends one packet for each of the four others and none for 1000. In the dismiss packet 1C is
    // 28 bytes, which is 13 characters and a terminator of two bytes each; E8030000 is my id 1000,
    // and the text starts at byte 18. The freeze question has 0x24, MB_YESNO | MB_ICONQUESTION, so
    // there Yes is the default button.
    const std::vector<Case> kCases = {
        {"see ip", 0x100, 2001, 1138, {}, {L"SendData 5 3 4"}, {L"5/3 D1070000"}},
        {"see ip without the bit", 0x200, 2001, 1138, {}, {}, {}},
        {"kick, yes", 0x20, 2001, 1139, {IDYES},
         {std::wstring(L"ShowMessage 您确认要踢用户离开房间吗？") + kYesNo2, L"SendData 5 4 4"}, {L"5/4 D1070000"}},
        {"kick, no", 0x20, 2001, 1139, {IDNO}, {std::wstring(L"ShowMessage 您确认要踢用户离开房间吗？") + kYesNo2}, {}},
        {"kick without the bit", 0x40, 2001, 1139, {IDYES}, {}, {}},
        {"kick everybody but me", 0x20, 2001, 1141, {IDYES},
         {std::wstring(L"ShowMessage 您确认要踢所有的用户离开房间吗？") + kYesNo2, L"SendData 5 4 4", L"SendData 5 4 4",
          L"SendData 5 4 4", L"SendData 5 4 4"},
         {L"5/4 D1070000", L"5/4 D2070000", L"5/4 D3070000", L"5/4 D4070000"}},
        {"freeze, yes", 0x40, 2002, 1140, {IDYES},
         {L"ShowMessage 确实要冻结 [ 李四 ] 的帐号吗？ 0 0x24", L"SendData 5 5 4"}, {L"5/5 D2070000"}},
        {"dismiss all games: a chat line without the flood checks", 0x8000, 2001, 1142, {IDYES},
         {std::wstring(L"ShowMessage 您确认要解散所有游戏桌子吗？") + kYesNo2, L"SendData 2 16 48"},
         {L"2/16 1C00000000000000E8030000000000000000" L"2F003A004400690073006D00690073007300470061006D0065000000"
          L"0000"}},
        {"robots", 0x10000, 2001, 1143, {}, {L"SendData 5 8 0"}, {L"5/8"}},
        {"update lobby and game", 0x20000, 2001, 1146, {}, {L"SendData 5 9 1"}, {L"5/9 01"}},
        {"update game", 0x20000, 2001, 1144, {}, {L"SendData 5 9 1"}, {L"5/9 02"}},
        {"update lobby", 0x20000, 2001, 1145, {}, {L"SendData 5 9 1"}, {L"5/9 03"}},
        {"update without the bit", 0x10000, 2001, 1145, {}, {}, {}},
        {"private chat", 0, 2001, 1126, {}, {L"OpenPrivateChat 2001"}, {}},
        {"no private chat with myself", 0, 1000, 1126, {}, {}, {}},
        {"chat with him", 0, 2001, 1128, {}, {L"SetChatObject 2001", L"FocusChatInput"}, {}},
        {"chat with everybody", 0, 2001, 1129, {}, {L"SetChatObject 0", L"FocusChatInput"}, {}},
        {"locate a seated user", 0, 2001, 1130, {}, {L"EnsureVisibleTable 3", L"FlashChair 3 1"}, {}},
        {"locate a looker-on", 0, 2003, 1130, {}, {L"EnsureVisibleTable 4", L"FlashTable 4"}, {}},
        {"locate a standing user", 0, 2002, 1130, {}, {}, {}},
        {"table rule", 0, 2001, 1148, {}, {L"ShowTableRule"}, {}},
    };
    for (const Case& c : kCases) {
        // The master order is 1 in all cases, so the difference between a command that works and
        // one that does nothing comes from the rights bit alone. A new fixture keeps packets and
        // answers of one case out of the next.
        MenuFixture f(1, c.dwRights);
        f.MenuHost.Answers.assign(c.Answers.begin(), c.Answers.end());
        f.Command(c.dwUser, c.uCommand);
        EXPECT_EQ(c.Log, TakeLog()) << c.pszName;
        EXPECT_EQ(c.Sent, f.Sent()) << c.pszName;
    }
}

TEST(RoomMenu, FreezeOfAUserWhoLeftDuringTheQuestion) {
    MenuFixture f(1, 0x40);
    f.MenuHost.Answers = {IDYES};
    // He leaves while the question is open and the answer is still yes. The room must look him up
    // again after the box; a user pointer kept from before it may no longer be good.
    f.MenuHost.OnBox = [&] { f.Status(2002, INVALID_TABLE, INVALID_CHAIR, USER_NONE); };
    f.Command(2002, 1140);
    std::vector<std::wstring> Log = TakeLog();
    // back() on an empty log would be undefined, so the test stops here first. Only the last line
    // is compared, which leaves room for lines logged by the departure itself.
    ASSERT_FALSE(Log.empty());
    EXPECT_EQ(L"InsertSystemString 用户 [ 李四 ] 已经离开了游戏房间，帐号冻结失败", Log.back());
    EXPECT_EQ(std::vector<std::wstring>{}, f.Sent());
}

TEST(RoomMenu, TableRuleOnAMatchServerIsRefused) {
    MenuFixture f(0, 0, GAME_GENRE_MATCH);
    // Sent without opening a menu, since the refusal depends on the server type and not on a user.
    f.Room.OnUserMenuCommand(1148);
    EXPECT_EQ(Lines({L"ShowMessage 对不起，此房间不可以设置！ 0 0x40"}), TakeLog());
}

TEST(RoomMenu, InvitationThrottleOnTheTestClock) {
    // The clock belongs to the class and not to one room, so it outlives this fixture. It must be
    // set back at the end, or later tests would run on a stopped time.
    CRoomProtocol::SetInviteClock(TestClock);
    const std::wstring kOK = L"InsertSystemString 成功发送用户邀请命令";
    const std::vector<std::wstring> kTooOften = {L"InsertSystemString 你邀请玩家的次数太频繁了，请休息一会",
                                                 L"ShowCaptionMessage 温馨提示",
                                                 L"ShowMessage 你邀请玩家的次数太频繁了，请休息一会 8 0x40"};
    MenuFixture f;
    // (clock, the log after the invitation)
    struct Step {
        DWORD dwNow;
        bool bSent;
    } const kSteps[] = {{30, true}, {59, false}, {89, false}, {90, true}, {100, false}, {200, true}};
    // The time counts from the last invitation that went out, not from the last attempt. After 30
    // the tries at 59 and 89 are 29 and 59 later and refused; 90 is 60 later and goes out,
    // although 89 was refused just before. Then 100 is 10 after 90 and refused, and 200 is 110
    // after it.
    for (const Step& s : kSteps) {
        g_dwNow = s.dwNow;
        f.Command(2002, 1131);
        if (s.bSent) {
            EXPECT_EQ(std::vector<std::wstring>({L"SendData 2 20 8", kOK}), TakeLog()) << s.dwNow;
            // The body is my table 2 and then the invited id, 2002 as D2070000.
            EXPECT_EQ(std::vector<std::wstring>({L"2/20 02000000D2070000"}), f.Sent()) << s.dwNow;
        } else {
            EXPECT_EQ(kTooOften, TakeLog()) << s.dwNow;
            EXPECT_EQ(std::vector<std::wstring>{}, f.Sent()) << s.dwNow;
        }
    }
    // Nothing while I play or stand, or for a user who left.
    g_dwNow = 1000;
    // At 1000 the last invitation is 800 back, so the throttle cannot be what keeps these attempts
    // silent.
    f.Status(kMyUserID, 2, 0, USER_PLAYING);
    f.Command(2002, 1131);
    f.Status(kMyUserID, INVALID_TABLE, INVALID_CHAIR, USER_FREE);
    f.Command(2002, 1131);
    f.Status(kMyUserID, 2, 0, USER_SEATED);
    std::vector<tagRoomMenuItem> Items;
    // The menu is built while 2004 is still there and the command comes after he is gone.
    // Command() would not do, since it builds the menu again at the moment of the command.
    f.Room.BuildUserInfoMenu(f.User(2004), Items);
    f.Status(2004, INVALID_TABLE, INVALID_CHAIR, USER_NONE);
    TakeLog();
    f.Room.OnUserMenuCommand(1131);
    // One check covers all three attempts, because the list was last emptied inside the loop.
    EXPECT_EQ(std::vector<std::wstring>{}, f.Sent());
    CRoomProtocol::SetInviteClock(nullptr);
}

// Takes a length in bytes and writes upper-case digits without gaps, so expected values can be
// split into fields by joining literals.
std::wstring Hex(const BYTE* p, WORD n) {
    std::wstring s;
    for (WORD i = 0; i < n; i++) {
        wchar_t sz[4];
        swprintf(sz, 4, L"%02X", p[i]);
        s += sz;
    }
    return s;
}

TEST(RoomMenu, ManagerDialogRequestBodies) {
    // Has to hold the longest request made below, the cut warning of 8 + 1024 = 1032 bytes.
    BYTE cb[2048];
    // A warning of 600 characters is cut to 511; n is then 1024.
    std::wstring Long(600, L'x');
    WORD n = BuildWarningRequest(2001, Long.c_str(), cb);
    // 511 characters and the terminator are 512 units of two bytes, 1024 or 0x400, which is the
    // 00040000 at the front. The terminator sits in bytes 1022 and 1023 of the text, the last x
    // right before it.
    EXPECT_EQ(8 + 1024, n);
    EXPECT_EQ(L"00040000D1070000", Hex(cb, 8));
    EXPECT_EQ(0, cb[8 + 1022] | cb[8 + 1023]);
    EXPECT_EQ('x', cb[8 + 1020]);
    n = BuildWarningRequest(2001, L"停", cb);
    // The length counts bytes with the terminator: one character and the zero make 4. The
    // character is U+505C, stored low byte first as 5C50.
    EXPECT_EQ(L"04000000D10700005C500000", Hex(cb, n));
    n = BuildSystemMessageRequest(true, false, true, L"停", cb);
    // The three flags take a byte each, a zero byte follows, then the text size as a WORD.
    EXPECT_EQ(L"0100010004005C500000", Hex(cb, n));
    n = BuildSystemMessageRequest(false, true, false, L"", cb);
    // An empty text still sends its terminator, so the size is 2 and not 0.
    EXPECT_EQ(L"0001000002000000", Hex(cb, n));
    // Rights: the user's bits to boxes and the boxes back into the request.
    bool bChecked[RIGHT_BOX_COUNT], bEnabled[RIGHT_BOX_COUNT];
    UserRightToBoxes(0x1 | 0x8 | 0x800 | 0x1000, bChecked);
    n = BuildRightRequest(2001, bChecked, cb);
    //                       id        game acct lobby gamechat play short lookon bugle
    EXPECT_EQ(L"D1070000" L"00" L"00" L"01" L"00" L"01" L"00" L"00" L"01", Hex(cb, n));
    // These bits mark gamechat, short and lookon, which the first set left clear. Together the two
    // requests would expose boxes that are swapped.
    UserRightToBoxes(0x2 | 0x4 | 0x10, bChecked);
    n = BuildRightRequest(7, bChecked, cb);
    EXPECT_EQ(L"07000000" L"0000000100010100", Hex(cb, n));
    EXPECT_FALSE(MasterRightToBoxes(0, bEnabled));
    // This relies on the function writing every entry even when it returns false, because the
    // array has no initial values.
    for (bool b : bEnabled) EXPECT_FALSE(b);
    EXPECT_TRUE(MasterRightToBoxes(0x4000, bEnabled));
    const UINT kEnabledBy4000[] = {1083};
    for (int i = 0; i < RIGHT_BOX_COUNT; i++)
        EXPECT_EQ(g_RightBoxes[i].uControlID == kEnabledBy4000[0], bEnabled[i]) << g_RightBoxes[i].uControlID;
    // The function must also clear what the previous call enabled; the bugle box is checked for
    // that bits of other boxes do not reach it.
    MasterRightToBoxes(0x800 | 0x1000, bEnabled);
    EXPECT_TRUE(bEnabled[RIGHT_BOX_BIND_GAME] && bEnabled[RIGHT_BOX_BIND_ACCOUNT] && !bEnabled[RIGHT_BOX_BUGLE]);
    // Options: the reason goes only with the three buttons that take it.
    struct Option {
        UINT uID;
        const wchar_t* pszReason;
        // The first byte names the option and the second its new state. A reason follows with its
        // terminator, but an empty one adds nothing at all: 1082 then sends 0601 and stops. For
        // 1094 and 1083 a reason is given and must be dropped.
        std::wstring Bytes;
    } const kOptions[] = {
        {1082, L"维护", L"0601" L"F47EA462" L"0000"}, {1082, L"", L"0601"}, {1094, L"维护", L"0600"},
        {1084, L"", L"0100"}, {1096, L"", L"0101"}, {1086, L"", L"0200"}, {1098, L"", L"0201"},
        {1083, L"维护", L"0300"}, {1095, L"", L"0301"}, {1085, L"满", L"0400" L"E16E0000"}, {1097, L"", L"0401"},
        {1087, L"满", L"0500" L"E16E0000"}, {1099, L"", L"0501"}, {1088, L"", L"0B00"}, {1100, L"", L"0B01"},
    };
    for (const Option& o : kOptions) {
        const tagOptionButton* p = FindOptionButton(o.uID);
        // The button is dereferenced below, so an unknown id has to end the test here.
        ASSERT_NE(nullptr, p) << o.uID;
        n = BuildOptionRequest(*p, o.pszReason, cb);
        EXPECT_EQ(o.Bytes, Hex(cb, n)) << o.uID;
    }
    std::wstring LongReason(300, L'r');
    n = BuildOptionRequest(*FindOptionButton(1087), LongReason.c_str(), cb);
    // 300 characters would take 602 bytes with the terminator; the text is held to 512 bytes after
    // the two leading ones.
    EXPECT_EQ(2 + 512, n);
    EXPECT_EQ(nullptr, FindOptionButton(1089));
}

}  // namespace
