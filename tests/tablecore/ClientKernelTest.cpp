// The client kernel: the factory and its interfaces; the room's channel
// messages fed straight in, with the sink's calls compared in order; size
// refusals; the users of the table, hiding and resets; the frame messages;
// the game clock on a short tick; and the whole link against a room window
// of this process (the shared record, WM_COPYDATA both ways).
#include "ClientKernel.h"
#include "GameFrameDlg.h"
#include "GlobalOption.h"
#include "KernelMessages.h"
#include "KernelSinkLog.h"
#include "PrizeDiploma.h"
#include "components/courier/HintMsgBox.h"
#include "shared/baselib/ZQEncrypt.h"
#include "videodesk/VideoServiceManager.h"
#include "support/TestSupport.h"
#include "support/QuietMessageProxy.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace {

using kernelmsg::Body;
using zqtest::Record;
using zqtest::TakeLog;
typedef std::vector<std::wstring> Lines;

// The own user's id, which every configuration here carries. It also shows up in other forms: as
// "10001" once the party page's id is unscrambled, and as the bytes 11270000 (0x2711) in a chat
// message.
const DWORD kMe = 10001;

// Sends the sink's text lines into the log that the proxy, the box, the shell and the room also
// write to, so one comparison covers the order of calls across all of them.
class CTestSink : public CKernelSinkLog {
public:
    using CKernelSinkLog::CKernelSinkLog;
    void Line(const std::wstring& Text) override { Record(L"%s", Text.c_str()); }
};

// The chat output: system lines and face lines recorded.
class CTestProxy : public zqtest::CQuietMessageProxy {
public:
    bool InsertSystemString(const wchar_t* psz, DWORD) override {
        Record(L"proxy system %s", psz);
        return true;
    }
    // The colour prints as six hex digits of the COLORREF, blue first: 001273 is red 0x73, green
    // 0x12, blue 0.
    bool InsertFaceString(const wchar_t* psz, COLORREF cr, WORD, bool) override {
        Record(L"proxy face %06lx %s", (unsigned long)cr, psz);
        return true;
    }
};

// What the next box answers. It is global and SetUp does not reset it, so a test that changes it
// must set it back to IDOK before it ends.
int g_nBoxAnswer = IDOK;
// Takes the place of the message box, so no test waits for a click. The line reads caption, text,
// seconds, then the type in hex: "30 1" is 30 seconds with MB_OKCANCEL, "30 40" is 30 seconds with
// MB_ICONINFORMATION.
int AnswerBox(const wchar_t* pszText, UINT nSeconds, UINT uType, const wchar_t* pszCaption) {
    Record(L"box %s | %s | %u %x", pszCaption, pszText, nSeconds, uType);
    return g_nBoxAnswer;
}

// Records the verb and the file and starts nothing. ShellExecute reports success with a value
// above 32, hence the 33.
HINSTANCE WINAPI RecordShell(HWND, LPCWSTR pszVerb, LPCWSTR pszFile, LPCWSTR, LPCWSTR, INT) {
    Record(L"shell %s %s", pszVerb, pszFile);
    return (HINSTANCE)33;
}

// Gives each test a fresh kernel without a room link. Messages go straight into its channel sink,
// and the shared log is emptied before and after, so a test compares lines of its own making.
class ClientKernel : public ::testing::Test {
protected:
    // The box hook and the shell function are process-wide, so they are set once for the suite and
    // undone in TearDownTestSuite. Otherwise later suites would run with the recorders in place.
    static void SetUpTestSuite() {
        // A function static, so it is built once and lives until the process ends. MFC keeps a
        // pointer to it, which AfxGetApp() returns to the profile calls of the link test.
        static CWinApp s_App(L"TableCoreTest");
        SetInformationAnswerHook(AnswerBox);
        s_pfnOldShell = CGlobalOption::SetShellFunction(RecordShell);
    }
    static void TearDownTestSuite() {
        SetInformationAnswerHook(nullptr);
        CGlobalOption::SetShellFunction(s_pfnOldShell);
    }
    static PFN_PAGE_SHELL s_pfnOldShell;

    // The frame comes first because the sink takes its handle, and the proxy is set before the
    // start. The last TakeLog drops what the start itself wrote.
    void SetUp() override {
        m_hWndFrame = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        m_pSink = new CTestSink(m_hWndFrame);
        // 30 is the length of the clock's tick in milliseconds. The clock counts down by one each
        // tick, so a clock of 3 "seconds" runs out in about a tenth of a second.
        m_pKernel = new CClientKernel(30);
        ASSERT_TRUE(m_pKernel->SetMessageProxy(&m_Proxy));
        ASSERT_TRUE(m_pKernel->InitClientKernel(L"", m_pSink));
        TakeLog();
    }
    // The kernel goes before the sink and the frame it was given. gtest calls this even when an
    // ASSERT in SetUp failed. m_Proxy, being a member, is destroyed later still.
    void TearDown() override {
        if (m_pKernel != nullptr) m_pKernel->Release();
        delete m_pSink;
        DestroyWindow(m_hWndFrame);
        TakeLog();
    }

    // Calls the kernel as its channel would, but with no window, no WM_COPYDATA and a null sender,
    // and returns the kernel's own answer. The size travels as a WORD, so a body must stay below
    // 65536 bytes. An empty body is passed as a null pointer.
    bool Feed(WORD wMain, WORD wSub, const Body& Data = Body()) {
        IPC_Head Head = {IPC_VER, (WORD)Data.size(), wMain, wSub};
        return m_pKernel->OnChannelMessage(&Head, Data.empty() ? nullptr : Data.data(), (WORD)Data.size(), nullptr);
    }
    // A table of four chairs, the own user at chair 1 of table 2.
    void SeatTable(DWORD dwFlags = 0, WORD wGenre = 2) {
        // The configuration goes first because it names the own user, the table and the chair
        // count that the enters after it are judged by. A failing ASSERT leaves this helper, not
        // the test that called it.
        ASSERT_TRUE(Feed(IPC_MAIN_SETUP, IPC_SUB_TABLE_CONFIG, kernelmsg::Config(kMe, 2, 1, 4, wGenre, dwFlags)));
        ASSERT_TRUE(Feed(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, kernelmsg::Enter(kMe, 2, 1, USER_SEATED, 1, L"我")));
        // Bob is ready at chair 3, opposite the own chair. The 77 is his score, which
        // EnterRecordsNamesAndHiding looks for in lHiddenScore.
        ASSERT_TRUE(Feed(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, kernelmsg::Enter(20002, 2, 3, USER_READY, 1, L"Bob", 77)));
        TakeLog();
    }

    HWND m_hWndFrame = nullptr;
    // Owned by the fixture: the kernel gets the bare pointer and TearDown deletes it.
    // VideoComponentCalls lends the same sink to a second kernel.
    CTestSink* m_pSink = nullptr;
    // Ended through Release, never through delete.
    CClientKernel* m_pKernel = nullptr;
    CTestProxy m_Proxy;
};

PFN_PAGE_SHELL ClientKernel::s_pfnOldShell = nullptr;

// The lines of the log that are not the sink's first offer of a relayed message.
Lines KernelLines() {
    // Takes the whole log, so the dropped "socket " lines are gone for later checks too. A test
    // that wants to see them calls TakeLog itself.
    Lines Kernel;
    for (const std::wstring& Line : TakeLog())
        if (Line.compare(0, 7, L"socket ") != 0) Kernel.push_back(Line);
    return Kernel;
}

// Builds the invitation's body: the party id in two bytes, then the text with its terminator. "来玩"
// gives 2 + 3 * 2 = 8 bytes.
kernelmsg::Body PartyInvite(WORD wPartyID, const wchar_t* pszText) {
    kernelmsg::Body Data((const BYTE*)&wPartyID, (const BYTE*)&wPartyID + 2);
    Data.insert(Data.end(), (const BYTE*)pszText, (const BYTE*)(pszText + wcslen(pszText) + 1));
    return Data;
}

TEST(ClientKernelFactory, InterfacesAndVersions) {
    // In the version the second byte is the main number and the third the sub number: 0x01050100
    // is served, 0x01050200 asks for a higher sub, and 0x01040100 differs in the main number.
    IClientKernel* pKernel = static_cast<IClientKernel*>(CreateClientKernel(IID_IClientKernel, 0x01050100));
    ASSERT_NE(nullptr, pKernel);
    EXPECT_EQ(nullptr, CreateClientKernel(IID_IClientKernel, 0x01050200)) << "a newer sub";
    EXPECT_EQ(nullptr, CreateClientKernel(IID_IClientKernel, 0x01040100)) << "another main";
    EXPECT_EQ(nullptr, CreateClientKernel(IID_IClientKernelSink, 0x01010100));
    // QueryInterface hands out a void*, and a cast from void* adjusts nothing. The result may be
    // cast to the very interface that was asked for and to no other, as done for IKernelService
    // below.
    EXPECT_EQ((void*)pKernel, pKernel->QueryInterface(IID_IZQUnknown, 0x01010100));
    EXPECT_NE(nullptr, pKernel->QueryInterface(IID_IChannelMessageSink, 0x01010100));
    auto* pService = static_cast<IKernelService*>(pKernel->QueryInterface(IID_IKernelService, 0x01010100));
    ASSERT_NE(nullptr, pService);
    EXPECT_TRUE(pKernel->IsValid());

    // Three refusals: no sink at all, an object that does not answer for the sink interface, and a
    // null proxy. None of them spoils the kernel, which starts normally a few lines further down.
    EXPECT_FALSE(pKernel->InitClientKernel(nullptr, nullptr));
    CTestProxy NotASink;
    EXPECT_FALSE(pKernel->InitClientKernel(L"", &NotASink)) << "no IClientKernelSink";
    EXPECT_FALSE(pKernel->SetMessageProxy(nullptr));
    // Without a room link every send fails.
    CTestSink Sink;
    // A command line that names no room record still starts the kernel, just without a link.
    // Compare the end of the link test, where a token that names no record makes the start fail.
    EXPECT_TRUE(pKernel->InitClientKernel(L"game.exe /ServerType:2", &Sink));
    EXPECT_FALSE(pKernel->SendSocketData(100, 1));
    EXPECT_FALSE(pService->SendProcessData(4, 10));
    // 0xFFFF stands for "no chair" throughout, here because no own user has entered.
    EXPECT_EQ(0xFFFF, pService->GetMeChairID());
    // Released while Sink is still in scope, since the kernel was started with a pointer to it.
    EXPECT_TRUE(pKernel->Release());
    TakeLog();
}

// The configuration's process-wide values reach the framework's options,
// which the user lists, the side panel and the match line read.
TEST_F(ClientKernel, ConfigurationFillsProcessOptions) {
    struct Case {
        const wchar_t* pszName;
        WORD wGenre;
        BYTE cbHideByte;
        DWORD dwFlags, dwMatchType, dwMinGold;
        WORD wPlayers, wGames;
    } Cases[] = {
        {L"gold room", 2, 0, 0, 0, 0, 0, 0},
        {L"match room, details hidden", 4, 1, 0x400, 3, 5000, 6, 2},
        {L"any non-zero second option byte hides", 4, 0x80, 0, 1, 0, 0, 0},
    };
    // The feeds below overwrite the global options that other tests also read, so the whole object
    // is copied here and put back after the loop.
    const CGlobalOption Saved = g_GlobalOption;
    for (const Case& c : Cases) {
        kernelmsg::Body Data = kernelmsg::Config(kMe, 2, 1, 4, c.wGenre, c.dwFlags);
        // kernelmsg::Config has no arguments for these fields, so they are patched straight into
        // the body's bytes. The size stays the same, and with it the kernel's size check is met.
        tagTableConfig* pConfig = reinterpret_cast<tagTableConfig*>(Data.data());
        pConfig->cbOptionBlock[1] = c.cbHideByte;
        pConfig->dwMatchType = c.dwMatchType;
        pConfig->dwMatchMinGold = c.dwMinGold;
        pConfig->wMatchPlayers = c.wPlayers;
        pConfig->wMatchGames = c.wGames;
        ASSERT_TRUE(Feed(IPC_MAIN_SETUP, IPC_SUB_TABLE_CONFIG, Data)) << c.pszName;
        EXPECT_EQ(c.wGenre, g_GlobalOption.m_wGameGenre) << c.pszName;
        // The byte is brought down to 0 or 1 and not copied: 0x80 in the configuration arrives as
        // 1.
        EXPECT_EQ(c.cbHideByte != 0 ? 1 : 0, g_GlobalOption.m_cbHideUserInfo) << c.pszName;
        // No case sets the kind. The 10 comes with the configuration and must arrive the same in
        // all three.
        EXPECT_EQ(10, g_GlobalOption.m_wKindID) << c.pszName;
        EXPECT_EQ(c.dwFlags, g_GlobalOption.m_dwServerOption) << c.pszName;
        EXPECT_EQ(kMe, g_GlobalOption.m_dwUserID) << c.pszName;
        EXPECT_EQ(c.dwMatchType, g_GlobalOption.m_dwMatchType) << c.pszName;
        EXPECT_EQ(c.dwMinGold, g_GlobalOption.m_dwMinGold) << c.pszName;
        EXPECT_EQ(c.wPlayers, g_GlobalOption.m_wPlayersToStart) << c.pszName;
        EXPECT_EQ(c.wGames, g_GlobalOption.m_wStageGames) << c.pszName;
    }
    g_GlobalOption = Saved;
    TakeLog();
}

// Five users enter one after the other: the own one, a player, a watcher on the own chair, a
// player of another table and a user without a table. The own entry also brings the order line.
// The last user leaves no line and no record.
TEST_F(ClientKernel, SetUpOrderSeatsWatchersAndTitle) {
    EXPECT_TRUE(Feed(IPC_MAIN_SETUP, IPC_SUB_TABLE_CONFIG, kernelmsg::Config(kMe, 2, 1, 4)));
    EXPECT_TRUE(Feed(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, kernelmsg::Enter(kMe, 2, 1, USER_SEATED, 1, L"我")));
    EXPECT_TRUE(Feed(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, kernelmsg::Enter(20002, 2, 3, USER_READY, 1, L"Bob")));
    EXPECT_TRUE(Feed(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, kernelmsg::Enter(20003, 2, 1, USER_LOOKON, 1, L"Eve")));
    EXPECT_TRUE(Feed(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, kernelmsg::Enter(20004, 5, 0, USER_SEATED, 0, L"Far")));
    EXPECT_TRUE(Feed(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, kernelmsg::Enter(20005, 0xFFFF, 0, USER_FREE, 1, L"Nob")));
    EXPECT_EQ((Lines{L"enter id=10001 chair=1 lookon=0 notify=1 nick=我", L"order count=30 order=5",
                     L"enter id=20002 chair=3 lookon=0 notify=1 nick=Bob",
                     L"enter id=20003 chair=1 lookon=1 notify=1 nick=Eve",
                     L"enter id=20004 chair=0 lookon=0 notify=0 nick=Far"}),
              TakeLog())
        << "a user without a table is ignored";

    wchar_t szTitle[128] = L"";
    GetWindowTextW(m_hWndFrame, szTitle, 128);
    // Table numbers count from 0 on the wire and from 1 in the title, so table 2 reads as 3.
    EXPECT_STREQ(L"麻将 ［ 测试房 - 第 3 桌 ］", szTitle);
    EXPECT_EQ(1, m_pKernel->GetMeChairID());
    EXPECT_EQ(kMe, m_pKernel->GetMeUserInfo()->dwUserID);
    EXPECT_EQ(m_pKernel->GetMeUserInfo(), m_pKernel->GetUserData(1));
    EXPECT_EQ(20002u, m_pKernel->GetUserData(3)->dwUserID);
    EXPECT_EQ(nullptr, m_pKernel->GetUserData(0)) << "the other table's user is only listed";
    // Chairs run from 0 to 3 at this table, so 4 is past the end and gives null.
    EXPECT_EQ(nullptr, m_pKernel->GetUserData(4));
    // Watchers have an index of their own, starting at 0. GetUserData(1) above still gives the
    // player, although Eve watches from that same chair.
    EXPECT_EQ(20003u, m_pKernel->EnumLookonUserItem(0)->dwUserID);
    EXPECT_EQ(nullptr, m_pKernel->EnumLookonUserItem(1));
    // The list holds everybody kept, in the order of entering: the own user, Bob, Eve, Far. Index
    // 4 is null because the user without a table was never added.
    EXPECT_EQ(20004u, m_pKernel->EnumUserItem(3)->dwUserID);
    EXPECT_EQ(nullptr, m_pKernel->EnumUserItem(4));
    // The search by name ignores case: "bob" finds "Bob".
    EXPECT_EQ(20002u, m_pKernel->SearchUserItem(L"bob")->dwUserID);
    EXPECT_FALSE(m_pKernel->IsLookonMode());
    EXPECT_EQ(3, m_pKernel->GetTableInfo()->wServerID);

    // Own chair 1 of 4 shows at view chair 2.
    std::vector<WORD> Views;
    for (WORD i = 0; i < 4; i++) Views.push_back(m_pKernel->SwitchViewChairID(i));
    // The chairs turn as a ring and keep their order: 0 goes to 1, 1 to 2, 2 to 3, and 3 wraps
    // round to 0, opposite the own view chair 2.
    EXPECT_EQ((std::vector<WORD>{1, 2, 3, 0}), Views);
}

// At a table of 100 chairs nothing is turned, and each chair is its own view chair, the own chair
// 40 included. Until the own user has entered the answer is 0.
TEST_F(ClientKernel, ViewChairsOfABettingTable) {
    ASSERT_TRUE(Feed(IPC_MAIN_SETUP, IPC_SUB_TABLE_CONFIG, kernelmsg::Config(kMe, 0, 40, 100)));
    EXPECT_EQ(0, m_pKernel->SwitchViewChairID(7)) << "no own user yet";
    ASSERT_TRUE(Feed(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, kernelmsg::Enter(kMe, 0, 40, USER_SEATED, 1, L"我")));
    for (WORD i : {0, 7, 40, 99}) EXPECT_EQ(i, m_pKernel->SwitchViewChairID(i));
}

// Each decoder refuses a body of the wrong size: false and no sink call, or
// for a relayed message the game window closes.
TEST_F(ClientKernel, BodySizesRefused) {
    // One kernel runs through the whole table of cases. A "close" from a refused relay does not
    // stop it from taking the next message, unlike the closing system message tested further down.
    SeatTable();
    struct Case {
        const char* pszWhat;
        WORD wMain, wSub;
        Body Data;
        bool bAnswer;
        Lines Expected;
    };
    // The full configuration is 348 bytes, the least that is taken. One byte less is refused,
    // while 400 bytes pass and the 0xEE filling after byte 348 is ignored.
    Body Config = kernelmsg::Config(kMe, 2, 1, 4);
    Body Long = Config;
    Long.resize(400, 0xEE);
    // Without a nick name the body is the fixed head alone, so cutting one byte makes it too
    // short.
    Body Enter = kernelmsg::Enter(20009, 2, 0, USER_SEATED, 1, nullptr);
    // bAnswer is what the kernel returns. For relays it is true even when the body is bad, and the
    // "close" line is the sign of the refusal. Where the relay's own four-byte head can be read,
    // the sink is offered the message first and a "socket" line comes before the "close". A relay
    // of 3 bytes or with a wrong sub command never gets that far.
    const Case Cases[] = {
        {"config 347", IPC_MAIN_SETUP, 1, Body(Config.begin(), Config.end() - 1), false, {}},
        {"config sub 2", IPC_MAIN_SETUP, 2, Config, false, {}},
        {"config 400", IPC_MAIN_SETUP, 1, Long, true, {}},
        {"enter 111", IPC_MAIN_PLAYER, 1, Body(Enter.begin(), Enter.end() - 1), false, {}},
        {"status 15", IPC_MAIN_PLAYER, 2, Body(15, 0), false, {}},
        {"score 71", IPC_MAIN_PLAYER, 3, Body(71, 0), false, {}},
        {"order 9", IPC_MAIN_PLAYER, 6, Body(9, 0), false, {}},
        {"order 7", IPC_MAIN_PLAYER, 6, Body(7, 0), false, {}},
        {"player sub 7", IPC_MAIN_PLAYER, 7, Body(), false, {}},
        {"match 11", IPC_MAIN_MATCH, 1, Body(11, 0), false, {}},
        {"match 13", IPC_MAIN_MATCH, 1, Body(13, 0), false, {}},
        {"process sub 3", IPC_MAIN_PROCESS, 3, Body(), false, {}},
        {"main 9", 9, 1, Body(), false, {}},
        {"relay 3", IPC_MAIN_RELAY, 2, Body(3, 0), true, {L"close"}},
        {"relay sub 1", IPC_MAIN_RELAY, 1, kernelmsg::Relay(100, 1), true, {L"close"}},
        {"game status 7", IPC_MAIN_RELAY, 2, kernelmsg::Relay(101, 105, Body(7, 0)),
         true, {L"socket 101/105 size=7 00000000000000", L"close"}},
        {"lookon control 9", IPC_MAIN_RELAY, 2, kernelmsg::Relay(101, 103, Body(9, 0)),
         true, {L"socket 101/103 size=9 000000000000000000", L"close"}},
        {"frame sub 113", IPC_MAIN_RELAY, 2, kernelmsg::Relay(101, 113), true, {L"socket 101/113 size=0 ", L"close"}},
        {"server main 7", IPC_MAIN_RELAY, 2, kernelmsg::Relay(7, 1), true, {L"socket 7/1 size=0 ", L"close"}},
        {"chat 79", IPC_MAIN_RELAY, 2, kernelmsg::Relay(101, 107, Body(79, 0)), true,
         {L"socket 101/107 size=79 " + CKernelSinkLog::Hex(Body(79, 0).data(), 79), L"close"}},
        {"system text 2 over", IPC_MAIN_RELAY, 2,
         kernelmsg::Relay(101, 108, Body{1, 0, 6, 0, 'a', 0}), true, {L"socket 101/108 size=6 010006006100", L"close"}},
        {"party text short", IPC_MAIN_RELAY, 2, kernelmsg::Relay(101, 102, Body{1, 0, 'a', 0, 0, 0, 0, 0}), true,
         {L"socket 101/102 size=8 0100610000000000", L"close"}},
        {"match info 13", IPC_MAIN_RELAY, 2, kernelmsg::Relay(101, 111, Body(13, 0)), true,
         {L"socket 101/111 size=13 00000000000000000000000000", L"close"}},
        {"match prize 277", IPC_MAIN_RELAY, 2, kernelmsg::Relay(101, 112, Body(277, 0)), true,
         {L"socket 101/112 size=277 " + CKernelSinkLog::Hex(Body(277, 0).data(), 277), L"close"}},
    };
    for (const Case& c : Cases) {
        EXPECT_EQ(c.bAnswer, Feed(c.wMain, c.wSub, c.Data)) << c.pszWhat;
        // TakeLog empties the log as it reads, so each case is compared with its own lines alone.
        EXPECT_EQ(c.Expected, TakeLog()) << c.pszWhat;
    }
    EXPECT_EQ(4, m_pKernel->GetTableInfo()->wChairCount) << "the 400-byte configuration was taken";
}

TEST_F(ClientKernel, EnterRecordsNamesAndHiding) {
    SeatTable(SERVER_OPTION_HIDE_USERS);
    tagUserData* pBob = m_pKernel->SearchUserItem((DWORD)20002);
    ASSERT_NE(nullptr, pBob);
    // Hiding replaces the nick name and clears the face and the score. The real values stay in
    // szDisplayName and lHiddenScore, and the gold is not touched.
    EXPECT_STREQ(L"游戏玩家", pBob->szNickName) << "hidden from a player without a master order";
    EXPECT_STREQ(L"Bob", pBob->szDisplayName);
    EXPECT_STREQ(L"社区", pBob->szCommunity);
    EXPECT_EQ(0, pBob->cbFaceID);
    EXPECT_EQ(0, pBob->lScore);
    EXPECT_EQ(77, pBob->lHiddenScore);
    EXPECT_EQ(1000, pBob->lGold);
    EXPECT_STREQ(L"我", m_pKernel->GetMeUserInfo()->szNickName) << "the own name stays";

    // A nick name item of 64 bytes without a terminator keeps 31 characters;
    // an item above 64 bytes is skipped.
    Body Enter = kernelmsg::Enter(20006, 2, 0, USER_SEATED, 1, nullptr);
    // 32 characters fill the 64 bytes exactly and leave no room for a terminator, so the kernel
    // must end the name itself: 31 characters and the zero.
    std::wstring Name(32, L'x');
    BYTE cbItems[200];
    CDescribeWriter Items(cbItems, sizeof(cbItems));
    Items.AddDescribe(Name.c_str(), 64, DTP_USER_NICKNAME);
    // 33 characters make 66 bytes, two above the limit. The item is passed over whole and the
    // signature stays empty, not cut short.
    std::wstring Long(33, L'y');
    Items.AddDescribe(Long.c_str(), 66, DTP_USER_SIGNATURE);
    // The described items follow directly after the fixed head, and GetDataSize gives just the
    // bytes written, not the 200 of the buffer.
    Enter.insert(Enter.end(), cbItems, cbItems + Items.GetDataSize());
    ASSERT_TRUE(Feed(IPC_MAIN_SETUP, IPC_SUB_TABLE_CONFIG, kernelmsg::Config(kMe, 2, 1, 4)));
    ASSERT_TRUE(Feed(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, Enter));
    tagUserData* pUser = m_pKernel->GetUserData(0);
    ASSERT_NE(nullptr, pUser);
    EXPECT_EQ(std::wstring(31, L'x'), pUser->szNickName);
    EXPECT_STREQ(L"", pUser->szSignature);
}

TEST_F(ClientKernel, StatusScoreOrderAndReset) {
    SeatTable();
    tagPlayerScore Score = {};
    Score.dwUserID = kMe;
    Score.UserScore.lGold = 500;
    Score.UserScore.lScore = 12;
    Score.UserScore.dwCharmCoupon = 3;
    EXPECT_TRUE(Feed(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_SCORE, kernelmsg::Of(Score)));
    // The same score a second time gives a second score line but no second line about the charm
    // coupons, because their number is still 3.
    EXPECT_TRUE(Feed(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_SCORE, kernelmsg::Of(Score)));
    Score.dwUserID = 30000;
    // A score for an id that never entered is refused and leaves nothing in the log.
    EXPECT_FALSE(Feed(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_SCORE, kernelmsg::Of(Score))) << "an unknown user";
    tagPlayerOrder Order = {20002, 31, 4};
    EXPECT_TRUE(Feed(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ORDER, kernelmsg::Of(Order)));
    EXPECT_EQ(4, m_pKernel->SearchUserItem((DWORD)20002)->wRankOrder);
    EXPECT_TRUE(Feed(IPC_MAIN_PLAYER, IPC_SUB_TABLE_STARTED));
    // Freeing Bob gives the last two lines of the log: his status 1 (USER_FREE) first, then his
    // leaving.
    EXPECT_TRUE(Feed(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_STATUS, kernelmsg::Status(20002, USER_FREE)));
    EXPECT_EQ((Lines{L"proxy system 您当前的魅力券数目为：3，魅力券可以用来兑换金币哦！",
                     L"score id=10001 chair=1 lookon=0 gold=500 score=12",
                     L"score id=10001 chair=1 lookon=0 gold=500 score=12",
                     L"status id=20002 chair=3 status=3 lookon=0 notify=0 refresh=1",
                     L"status id=10001 chair=1 status=2 lookon=0 notify=1 refresh=0",
                     L"status id=20002 chair=3 status=3 lookon=0 notify=1 refresh=0",
                     L"status id=20002 chair=3 status=1 lookon=0 notify=0 refresh=0",
                     L"leave id=20002 chair=3 lookon=0 notify=1"}),
              TakeLog());
}

TEST_F(ClientKernel, OwnUserFreeResetsTheTable) {
    SeatTable();
    // A running clock on Bob's chair, so that the reset has something to stop. Its first timer
    // line is dropped by the TakeLog that follows.
    ASSERT_TRUE(m_pKernel->SetGameTimer(3, 5, 10));
    TakeLog();
    EXPECT_TRUE(Feed(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_STATUS, kernelmsg::Status(kMe, USER_FREE)));
    EXPECT_EQ((Lines{L"status id=10001 chair=1 status=1 lookon=0 notify=1 refresh=0", L"reset view=0"}), TakeLog())
        << "the clock stops without a kill report";
    // After the reset the kernel is as before the first enter: status 1, lookon mode because there
    // is no own user, no chairs, and an empty user list from which Bob is gone too.
    EXPECT_EQ(1, m_pKernel->GetGameStatus());
    EXPECT_TRUE(m_pKernel->IsLookonMode());
    EXPECT_EQ(nullptr, m_pKernel->GetMeUserInfo());
    EXPECT_EQ(0xFFFF, m_pKernel->GetMeChairID());
    EXPECT_EQ(0xFFFF, m_pKernel->GetTimeChairID());
    EXPECT_EQ(nullptr, m_pKernel->GetUserData(3));
    EXPECT_EQ(nullptr, m_pKernel->EnumUserItem(0));
    // The reset has already stopped the clock, so there is nothing left to kill and the answer is
    // false.
    EXPECT_FALSE(m_pKernel->KillGameTimer(0));
    // A record given back serves the next user.
    EXPECT_TRUE(Feed(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, kernelmsg::Enter(kMe, 2, 1, USER_SEATED, 1, L"我")));
    EXPECT_NE(nullptr, m_pKernel->GetMeUserInfo());
}

TEST_F(ClientKernel, FrameMessages) {
    SeatTable();
    // The 3 becomes the game status and the 1 allows watching, while the 8 comes out as the last
    // number of the first matchinfo line. This message goes before the scene (101/106), whose line
    // shows the status 3 set here.
    tagGameStatus GameStatus = {3, 1, {0, 0}, 8};
    EXPECT_TRUE(Feed(IPC_MAIN_RELAY, 2, kernelmsg::Relay(101, 105, kernelmsg::Of(GameStatus))));
    EXPECT_TRUE(Feed(IPC_MAIN_RELAY, 2, kernelmsg::Relay(101, 106, Body(5, 1))));
    EXPECT_EQ(3, m_pKernel->GetGameStatus());
    EXPECT_TRUE(m_pKernel->IsAllowLookon());

    tagFrameUserChat Chat = {};
    const wchar_t szText[] = L"你好";
    // The length counts bytes with the terminator: two characters and the zero make 6.
    Chat.wChatLength = sizeof(szText);
    Chat.crFontColor = 0x0000FF;
    Chat.dwSendUserID = 20002;
    memcpy(Chat.szChatMessage, szText, sizeof(szText));
    Body ChatBody = kernelmsg::Of(Chat);
    // The structure has room for a long text, but what is sent is the 80 bytes before the text and
    // the 6 bytes used. A chat body of 79 bytes is refused in the size test.
    ChatBody.resize(80 + sizeof(szText));
    EXPECT_TRUE(Feed(IPC_MAIN_RELAY, 2, kernelmsg::Relay(101, 107, ChatBody)));
    Chat.dwSendUserID = 55555;
    Body Unknown = kernelmsg::Of(Chat);
    Unknown.resize(80 + sizeof(szText));
    EXPECT_TRUE(Feed(IPC_MAIN_RELAY, 2, kernelmsg::Relay(101, 107, Unknown))) << "dropped, not refused";

    // Two little-endian DWORDs open the body, 2 in bytes 0 to 3 and 9 in bytes 4 to 7. The prize
    // line shows them as 2 medals won and 9 in all.
    Body Medal = {2, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Medal[8] = 2;  // text bytes: the terminator alone
    EXPECT_TRUE(Feed(IPC_MAIN_RELAY, 2, kernelmsg::Relay(101, 109, Medal)));
    // The sink's line prints the last two values the other way round from the structure: {2, 5,
    // 100, 1} reads "2 5 1 100".
    tagMatchInfo MatchInfo = {2, 5, {0, 0}, 100, 1, {0, 0, 0}};
    EXPECT_TRUE(Feed(IPC_MAIN_RELAY, 2, kernelmsg::Relay(101, 111, kernelmsg::Of(MatchInfo))));
    // The high byte of the type picks the way the text is shown: 0x02 the broadcast, 0x01 the
    // scrolling line. The scrolling one is also written to the chat.
    EXPECT_TRUE(Feed(IPC_MAIN_RELAY, 2, kernelmsg::Relay(101, 108, kernelmsg::SystemMessage(0x0201, L"公告"))));
    EXPECT_TRUE(Feed(IPC_MAIN_RELAY, 2, kernelmsg::Relay(101, 108, kernelmsg::SystemMessage(0x0101, L"滚动"))));
    Lines Got = TakeLog();
    // the socket lines first offered to the sink are left out
    Lines Kernel;
    for (const std::wstring& s : Got)
        if (s.compare(0, 7, L"socket ") != 0) Kernel.push_back(s);
    EXPECT_EQ((Lines{L"matchinfo 0 0 0 8", L"scene status=3 lookon=0 size=5", L"chat from=20002 to=0 colour=0000ff 你好",
                     L"prize 恭喜您获得 2 枚奖牌，目前您的奖牌总数为 9 枚", L"matchinfo 2 5 1 100",
                     L"broadcast 公告", L"scroll 滚动", L"proxy system 滚动"}),
              Kernel)
        << "a broadcast writes no chat line";
}

TEST_F(ClientKernel, SystemMessageClosingTheGame) {
    SeatTable();
    // The clock runs on the own chair, so that closing has to kill it and report that before
    // anything else is shown.
    ASSERT_TRUE(m_pKernel->SetGameTimer(1, 4, 10));
    TakeLog();
    // A type of 0x0083 brings the chat line, the box and the close, in that order. The body is 10
    // bytes: 2 for the type, 2 for the length and 6 for the text.
    Body Bye = kernelmsg::SystemMessage(0x0083, L"再见");
    EXPECT_TRUE(Feed(IPC_MAIN_RELAY, 2, kernelmsg::Relay(101, 108, Bye)));
    EXPECT_EQ((Lines{L"socket 101/108 size=10 " + CKernelSinkLog::Hex(Bye.data(), Bye.size()), L"timerkill chair=1 id=4",
                     L"proxy system 再见", L"box 测试房 | 再见 | 30 40", L"close"}),
              TakeLog());
    // Nothing more is taken.
    EXPECT_TRUE(Feed(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_STATUS, kernelmsg::Status(20002, USER_FREE)));
    // Main command 9 is answered with false in the size test. After the close it gets true like
    // any other message, because the kernel no longer looks at what comes in.
    EXPECT_TRUE(Feed(9, 9));
    EXPECT_EQ(Lines{}, TakeLog());
    EXPECT_TRUE(m_pKernel->IsAllowQuitGame());
}

// The invitation's box answered OK opens the party page through the shell
// with the kernel's table information and the scrambled own id; Cancel
// opens nothing.
TEST_F(ClientKernel, PartyInvitationOpensThePartyPage) {
    ASSERT_TRUE(Feed(IPC_MAIN_SETUP, IPC_SUB_TABLE_CONFIG, kernelmsg::StationConfig(kMe)));
    ASSERT_TRUE(Feed(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, kernelmsg::Enter(kMe, 2, 1, USER_SEATED, 1, L"我")));
    TakeLog();
    // The scrambled id is read from the options and checked by unscrambling it, so the test does
    // not depend on how the scrambled text looks.
    const std::wstring UID = g_GlobalOption.m_szClientUID;
    wchar_t szPlain[32] = L"";
    ASSERT_TRUE(CZQEncrypt::XorCrevasse(UID.c_str(), szPlain, 32));
    EXPECT_STREQ(L"10001", szPlain);

    // This text is used as a format with one %u for the party, so neither the host nor the
    // scrambled id may contain a percent sign.
    const std::wstring Page = std::wstring(CGlobalOption::GetPageHost()) +
                              L"/PartyPage.aspx?PartyID=%u&UserStationID=71&LobbyStationID=72&LobbyVersion=10"
                              L"&ClientUID=" + UID + L"&ClientKey=KEY0123456789ABCDEF0123456789XYZ";
    auto Address = [&](unsigned uParty) {
        wchar_t szAddress[1024];
        _snwprintf(szAddress, 1023, Page.c_str(), uParty);
        // _snwprintf writes no terminator when the text fills the 1023 characters, so the last
        // place is set by hand.
        szAddress[1023] = 0;
        return std::wstring(szAddress);
    };
    struct Case {
        WORD wParty;
        int nAnswer;
        Lines Expected;
    } const Cases[] = {
        {7, IDOK, {L"box 测试房 | 来玩 | 30 1", L"shell open " + Address(7)}},
        {65535, IDOK, {L"box 测试房 | 来玩 | 30 1", L"shell open " + Address(65535)}},
        {8, IDCANCEL, {L"box 测试房 | 来玩 | 30 1"}},
    };
    for (const Case& c : Cases) {
        g_nBoxAnswer = c.nAnswer;
        EXPECT_TRUE(Feed(IPC_MAIN_RELAY, 2, kernelmsg::Relay(101, 102, PartyInvite(c.wParty, L"来玩"))));
        EXPECT_EQ(c.Expected, KernelLines()) << c.wParty;
    }
    // The last case leaves IDCANCEL behind, which later tests would get as their answer.
    g_nBoxAnswer = IDOK;
}

// The longest host and scrambled id still give the whole party address.
TEST_F(ClientKernel, PartyAddressOfTheLongestPartsIsWhole) {
    ASSERT_TRUE(Feed(IPC_MAIN_SETUP, IPC_SUB_TABLE_CONFIG, kernelmsg::StationConfig(kMe)));
    // Copied into a string, because SetPageHost below replaces the host that GetPageHost returns.
    // The copy is put back at the end.
    const std::wstring OldHost = CGlobalOption::GetPageHost();
    // 7 + 200 = 207 characters, well over the limit, so the expected address starts with the first
    // 127 of them.
    const std::wstring Host = L"http://" + std::wstring(200, L'h');
    CGlobalOption::SetPageHost(Host.c_str());
    // 255 characters and the terminator need 256 places in m_szClientUID. The id is written there
    // directly, past the scrambling, to get the greatest length.
    const std::wstring UID(255, L'u');
    wcscpy(g_GlobalOption.m_szClientUID, UID.c_str());
    // Asked for directly and not through an invitation: no own user has entered, and the station
    // ids and the key come from the kernel's table information.
    const std::wstring Address = g_GlobalOption.GetPartyAddress(65535, m_pKernel);
    EXPECT_EQ(Host.substr(0, 127) + L"/PartyPage.aspx?PartyID=65535&UserStationID=71&LobbyStationID=72&LobbyVersion=10"
                                    L"&ClientUID=" + UID + L"&ClientKey=KEY0123456789ABCDEF0123456789XYZ",
              Address)
        << "the host is cut to its 127 characters when set, the address never";
    CGlobalOption::SetPageHost(OldHost.c_str());
    g_GlobalOption.m_szClientUID[0] = 0;
}

TEST_F(ClientKernel, MatchPrizeChatLines) {
    SeatTable();
    // Rank 3, 2 medals, 100 gold, no experience, one championship. Amounts of 0 get no line, so
    // experience does not appear here.
    tagMatchPrizeHead Prize = {3, {0, 0}, 2, 100, 0, 1};
    Body PrizeBody = kernelmsg::Of(Prize);
    // A prize text of one character with its terminator. The chat lines leave it out; the next
    // test reads such texts from the diploma.
    PrizeBody.insert(PrizeBody.end(), {'x', 0, 0, 0});
    EXPECT_TRUE(Feed(IPC_MAIN_RELAY, 2, kernelmsg::Relay(101, 112, PrizeBody)));
    // Rank 0 and no championship: the opening line loses its place number, the line about
    // championships is dropped, and the 40 experience remains.
    Prize = {0, {0, 0}, 0, 0, 40, 0};
    EXPECT_TRUE(Feed(IPC_MAIN_RELAY, 2, kernelmsg::Relay(101, 112, kernelmsg::Of(Prize))));
    EXPECT_EQ((Lines{L"proxy face 001273 \n----------------------------------",
                     L"proxy face 001273     我，恭喜您在“测试房”比赛中获得了第 3 名！奖品如下：",
                     L"proxy face 001273     ◆ 2 奖牌", L"proxy face 001273     ◆ 100 金币",
                     L"proxy face 001273 您在本次赛事中曾荣获过 1 次“冠军”，加油！",
                     L"proxy face 001273 ----------------------------------",
                     L"proxy face 001273 \n----------------------------------",
                     L"proxy face 001273     我，恭喜您在“测试房”比赛中获得奖品如下：",
                     L"proxy face 001273     ◆ 40 经验", L"proxy face 001273 ----------------------------------"}),
              KernelLines())
        << "without a game view no diploma";
}

// With the game view as the frame's child 10 the prize shows the one
// diploma of the process, the second prize in the same window; the prize
// text is bounded to the body and to the diploma's room.
TEST_F(ClientKernel, MatchPrizeShowsTheDiploma) {
    // A child window takes its id through the menu argument. It is a child of the frame, so
    // destroying the frame in TearDown destroys it as well.
    HWND hWndView = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, m_hWndFrame,
                                    (HMENU)(UINT_PTR)IDC_FRAME_VIEW, nullptr, nullptr);
    ASSERT_NE(nullptr, hWndView);
    SeatTable();
    CPrizeDiploma* pDiploma = CPrizeDiploma::GetProcessDiploma();
    ASSERT_NE(nullptr, pDiploma);
    // The diploma object belongs to the process and may still hold a window from elsewhere, owned
    // by another frame. Closing it makes the first case create the window anew.
    if (pDiploma->GetSafeHwnd() != nullptr) pDiploma->DestroyWindow();

    // Appends exactly nTextBytes of the text, which may leave out the terminator or cut a
    // character in half. c_str() includes the terminator, so four characters allow up to 10 bytes;
    // a larger count would read past the string.
    auto PrizeOf = [](const tagMatchPrizeHead& Head, const std::wstring& Text, size_t nTextBytes) {
        Body Data = kernelmsg::Of(Head);
        const BYTE* p = reinterpret_cast<const BYTE*>(Text.c_str());
        Data.insert(Data.end(), p, p + nTextBytes);
        return Data;
    };
    struct Case {
        const char* pszWhat;
        tagMatchPrizeHead Head;
        std::wstring Text;
        size_t nTextBytes;
        std::wstring Shown;
    };
    // 129 characters take 258 bytes and are sent without a terminator, so the diploma has to stop
    // at PRIZE_TEXT_MAX on its own.
    const std::wstring Long(129, L'奖');
    // In the third case 5 bytes hold "a", "b" and half of "c", and the half character is dropped.
    // In the last one the body is whole and the diploma's room sets the limit.
    const Case Cases[] = {
        {"ranked", {3, {0, 0}, 2, 100, 50, 1}, L"", 0, L""},
        {"text", {0, {0, 0}, 0, 0, 0, 4}, L"一台电脑", 10, L"一台电脑"},
        {"text without its end, cut to the body", {1, {0, 0}, 0, 9, 0, 0}, L"abcdef", 5, L"ab"},
        {"the longest text", {2, {0, 0}, 1, 0, 0, 0}, Long, 258, Long.substr(0, PRIZE_TEXT_MAX)},
    };
    HWND hWndDiploma = nullptr;
    for (const Case& c : Cases) {
        EXPECT_TRUE(Feed(IPC_MAIN_RELAY, 2, kernelmsg::Relay(101, 112, PrizeOf(c.Head, c.Text, c.nTextBytes))))
            << c.pszWhat;
        ASSERT_NE(nullptr, pDiploma->GetSafeHwnd()) << c.pszWhat;
        // The first case fixes the window handle, and each later case must find the same one.
        if (hWndDiploma == nullptr) hWndDiploma = pDiploma->GetSafeHwnd();
        EXPECT_EQ(hWndDiploma, pDiploma->GetSafeHwnd()) << c.pszWhat << ": the one window";
        EXPECT_TRUE(pDiploma->IsWindowVisible()) << c.pszWhat;
        // The frame owns the window without being its parent, which keeps the diploma above the
        // game.
        EXPECT_EQ(m_hWndFrame, ::GetWindow(hWndDiploma, GW_OWNER)) << c.pszWhat;
        EXPECT_STREQ(L"测试房", pDiploma->GetMatchName());
        EXPECT_STREQ(L"我", pDiploma->GetUserName());
        EXPECT_EQ(c.Head.wRank, pDiploma->GetRank()) << c.pszWhat;
        EXPECT_EQ(c.Head.dwMedal, pDiploma->GetMedal()) << c.pszWhat;
        EXPECT_EQ(c.Head.dwGold, pDiploma->GetGold()) << c.pszWhat;
        EXPECT_EQ(c.Head.dwExperience, pDiploma->GetExperience()) << c.pszWhat;
        EXPECT_EQ(c.Head.wChampionCount, pDiploma->GetChampion()) << c.pszWhat;
        EXPECT_EQ(c.Shown, pDiploma->GetPrizeText()) << c.pszWhat;
    }
    TakeLog();
    // Closed, the next prize makes the window anew on the same object.
    pDiploma->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DIPLOMA_CLOSE, BN_CLICKED), 0);
    EXPECT_EQ(nullptr, pDiploma->GetSafeHwnd());
    EXPECT_TRUE(Feed(IPC_MAIN_RELAY, 2, kernelmsg::Relay(101, 112, PrizeOf(Cases[0].Head, L"", 0))));
    EXPECT_EQ(pDiploma, CPrizeDiploma::GetProcessDiploma());
    EXPECT_NE(nullptr, pDiploma->GetSafeHwnd());
    pDiploma->DestroyWindow();
    TakeLog();
}

// The video component, when there is one, hears of the kernel, its message
// proxy, the table's video values and the own user sitting down to play.
TEST_F(ClientKernel, VideoComponentCalls) {
    // Its constructor enters itself in the static pointer. The fixture's kernel was started before
    // it existed, so the test makes a second kernel, which finds it. Video must outlive that
    // kernel, which is why the kernel is released by hand below.
    CVideoServiceManager Video;
    ASSERT_EQ(&Video, CVideoServiceManager::m_pVideoServiceManager);
    CClientKernel* pKernel = new CClientKernel(30);
    ASSERT_TRUE(pKernel->SetMessageProxy(&m_Proxy));
    ASSERT_TRUE(pKernel->InitClientKernel(L"", m_pSink));
    // Feed for the second kernel. Each message sent through it has a body, so the empty case is
    // not handled.
    auto FeedTo = [&](WORD wMain, WORD wSub, const Body& Data) {
        IPC_Head Head = {IPC_VER, (WORD)Data.size(), wMain, wSub};
        return pKernel->OnChannelMessage(&Head, Data.data(), (WORD)Data.size(), nullptr);
    };
    EXPECT_TRUE(FeedTo(IPC_MAIN_SETUP, IPC_SUB_TABLE_CONFIG, kernelmsg::StationConfig(kMe)));
    EXPECT_TRUE(FeedTo(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, kernelmsg::Enter(20002, 2, 3, USER_SEATED, 1, L"Bob")));
    EXPECT_TRUE(FeedTo(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, kernelmsg::Enter(kMe, 2, 1, USER_LOOKON, 1, L"我")));
    // Neither another player sitting down nor the own user as a watcher logs in. TakeCalls empties
    // the list, so the next check sees new calls alone.
    EXPECT_EQ(L"SetMessageProxy 1\nSetKernelService 1\nSetVideoServiceInfo 10001 48879 4660\n", Video.TakeCalls())
        << "no log-in for a watcher";
    EXPECT_TRUE(FeedTo(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, kernelmsg::Enter(kMe, 2, 1, USER_SEATED, 1, L"我")));
    EXPECT_EQ(L"LoginVideoSystem\n", Video.TakeCalls());
    EXPECT_EQ(kMe, Video.GetVideoServiceControl(0)->m_dwUserID);
    pKernel->Release();
    TakeLog();
}

// A match room: a member of the match group without a table is kept, the
// own record entering again leaves first, the match line reaches the sink,
// and watching again resets the table.
TEST_F(ClientKernel, MatchRoomGroupAndLine) {
    // 0xFFFF for both table and chair: in a match room the own user may start without a seat, and
    // the title then leaves out the table number.
    ASSERT_TRUE(Feed(IPC_MAIN_SETUP, IPC_SUB_TABLE_CONFIG, kernelmsg::Config(kMe, 0xFFFF, 0xFFFF, 4, GAME_GENRE_MATCH)));
    wchar_t szTitle[128] = L"";
    GetWindowTextW(m_hWndFrame, szTitle, 128);
    EXPECT_STREQ(L"麻将 ［ 测试房 ］", szTitle);
    Body Member = kernelmsg::Enter(kMe, 0xFFFF, 0xFFFF, USER_FREE, 1, L"我");
    // Sets the lowest byte of a little-endian DWORD, so dwMatchValue1 becomes 1 and marks a member
    // of the match group. Without it a user who has no table is ignored, as in the seating test.
    Member[offsetof(tagPlayerEnterHead, dwMatchValue1)] = 1;
    EXPECT_TRUE(Feed(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, Member));
    ASSERT_NE(nullptr, m_pKernel->GetMeUserInfo());
    EXPECT_FALSE(m_pKernel->IsAllowQuitGame()) << "in the match";
    Body Seated = kernelmsg::Enter(kMe, 4, 2, USER_SEATED, 1, L"我");
    Seated[offsetof(tagPlayerEnterHead, dwMatchValue1)] = 1;
    // The own user enters again without having left. The kernel reports the old record as leaving
    // before the new one enters, so the sink never has two own users.
    EXPECT_TRUE(Feed(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, Seated));
    EXPECT_EQ(m_pKernel->GetMeUserInfo(), m_pKernel->GetUserData(2));
    EXPECT_EQ(nullptr, m_pKernel->EnumLookonUserItem(0));
    // The queue's first value is the count and the third the own position: "pos=2 count=5".
    tagMatchQueue Queue = {5, kMe, 2, {0, 0}};
    EXPECT_TRUE(Feed(IPC_MAIN_MATCH, IPC_SUB_MATCH_QUEUE, kernelmsg::Of(Queue)));
    // Turning from player to watcher gives the status line and then a reset, after which there is
    // no own user.
    EXPECT_TRUE(Feed(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_STATUS, kernelmsg::Status(kMe, USER_LOOKON)));
    EXPECT_EQ((Lines{L"enter id=10001 chair=65535 lookon=0 notify=1 nick=我", L"order count=30 order=5",
                     L"leave id=10001 chair=65535 lookon=1 notify=1",
                     L"enter id=10001 chair=2 lookon=0 notify=1 nick=我", L"order count=30 order=5",
                     L"matchline id=10001 pos=2 count=5",
                     L"status id=10001 chair=2 status=4 lookon=1 notify=1 refresh=0", L"reset view=0"}),
              TakeLog());
    EXPECT_EQ(nullptr, m_pKernel->GetMeUserInfo());
}

TEST_F(ClientKernel, LookonControlWhileWatching) {
    ASSERT_TRUE(Feed(IPC_MAIN_SETUP, IPC_SUB_TABLE_CONFIG, kernelmsg::Config(kMe, 2, 1, 4)));
    ASSERT_TRUE(Feed(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, kernelmsg::Enter(kMe, 2, 1, USER_LOOKON, 1, L"我")));
    ASSERT_TRUE(m_pKernel->IsLookonMode());
    TakeLog();
    // The first field is user 0, the value AllowUserLookon takes for everybody. The second allows
    // or forbids, and the rest fills the body up to 8 bytes.
    tagLookonControl Control = {0, 1, {0, 0, 0}};
    EXPECT_TRUE(Feed(IPC_MAIN_RELAY, 2, kernelmsg::Relay(101, 103, kernelmsg::Of(Control))));
    Control.cbAllowLookon = 0;
    EXPECT_TRUE(Feed(IPC_MAIN_RELAY, 2, kernelmsg::Relay(101, 103, kernelmsg::Of(Control))));
    // The sink gets the same "lookonchanged 1" both times. Which way the permission went shows in
    // the system line and in IsAllowLookon.
    EXPECT_EQ((Lines{L"socket 101/103 size=8 0000000001000000", L"lookonchanged 1 size=0",
                     L"proxy system 您被允许观看玩家游戏", L"socket 101/103 size=8 0000000000000000",
                     L"lookonchanged 1 size=0", L"proxy system 您被禁止观看玩家游戏"}),
              TakeLog());
    EXPECT_FALSE(m_pKernel->IsAllowLookon());
}

TEST_F(ClientKernel, QuittingWhilePlaying) {
    SeatTable();
    EXPECT_TRUE(m_pKernel->IsAllowQuitGame());
    // From seated to playing is what blocks leaving. The room's quit message lifts the block,
    // although the own user's status is still playing.
    EXPECT_TRUE(Feed(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_STATUS, kernelmsg::Status(kMe, USER_PLAYING)));
    EXPECT_FALSE(m_pKernel->IsAllowQuitGame()) << "playing with the room link up";
    EXPECT_TRUE(Feed(IPC_MAIN_PROCESS, IPC_SUB_QUIT_GAME));
    EXPECT_TRUE(m_pKernel->IsAllowQuitGame());
}

// The clock on a 30 ms tick: the full count at once, then one call a tick
// down to 0 and the kill report for the seated chair.
TEST_F(ClientKernel, GameClock) {
    SeatTable();
    EXPECT_FALSE(m_pKernel->SetGameTimer(4, 8, 3)) << "a chair past the count";
    EXPECT_FALSE(m_pKernel->SetGameTimer(3, 8, 0)) << "no seconds";
    ASSERT_TRUE(m_pKernel->SetGameTimer(3, 8, 3));
    EXPECT_EQ(3, m_pKernel->GetTimeChairID());
    EXPECT_FALSE(m_pKernel->KillGameTimer(7)) << "another clock's id";
    // Waits for the kill report to be the last line, looking at the log without taking it. The
    // limit of 5000 is far above the four ticks needed, so it matters only when the clock fails.
    ASSERT_TRUE(zqtest::PumpUntil([] { return !zqtest::Log().empty() && zqtest::Log().back().find(L"timerkill") == 0; }, 5000));
    EXPECT_EQ((Lines{L"timer chair=3 left=3 id=8", L"timer chair=3 left=2 id=8", L"timer chair=3 left=1 id=8",
                     L"timer chair=3 left=0 id=8", L"timerkill chair=3 id=8"}),
              TakeLog());
    EXPECT_EQ(0xFFFF, m_pKernel->GetTimeChairID());

    // The game's false at the first tick stops the clock there; the answer to
    // the call made by SetGameTimer itself does not count.
    m_pSink->m_nTimerFalseAt = 4;
    ASSERT_TRUE(m_pKernel->SetGameTimer(3, 9, 5));
    m_pSink->m_nTimerFalseAt = 4;
    ASSERT_TRUE(zqtest::PumpUntil([] { return !zqtest::Log().empty() && zqtest::Log().back().find(L"timerkill") == 0; }, 5000));
    // The call at 5 comes from SetGameTimer itself. The first tick gives 4, the sink answers
    // false, and the kill report follows at once and not after 0.
    EXPECT_EQ((Lines{L"timer chair=3 left=5 id=9", L"timer chair=3 left=4 id=9", L"timerkill chair=3 id=9"}), TakeLog());

    // A clock on an empty chair ends without a kill report; KillGameTimer(0)
    // stops whatever runs; a new clock replaces the running one.
    m_pSink->m_nTimerFalseAt = 0;
    // This clock gives its first line and is then replaced by the one on chair 3. Chair 0 is
    // empty, so no kill report stands between the two.
    ASSERT_TRUE(m_pKernel->SetGameTimer(0, 2, 9));
    ASSERT_TRUE(m_pKernel->SetGameTimer(3, 5, 9));
    EXPECT_TRUE(m_pKernel->KillGameTimer(0));
    EXPECT_FALSE(m_pKernel->KillGameTimer(0));
    // More than three ticks of 30 ms, enough for a clock that was not really stopped to show
    // itself with another line.
    zqtest::Pump(100);
    EXPECT_EQ((Lines{L"timer chair=0 left=9 id=2", L"timer chair=3 left=9 id=5", L"timerkill chair=3 id=5"}), TakeLog());
}

// ---------------------------------------------------------------------------
// The whole link: a room window of this process, the shared record, the
// channel both ways.

class CRoomRecorder : public IChannelMessageSink {
public:
    // The one instance is a global, so releasing it deletes nothing.
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IChannelMessageSink, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IChannelMessageSink, Guid, dwQueryVer);
        return nullptr;
    }
    // The order matters: m_hWndGame is set before m_OnOpen runs, because the answer is sent to
    // that window. The kernel's open call is still waiting at that moment, as WM_COPYDATA returns
    // to its sender when the receiver is done.
    bool OnChannelMessage(const IPC_Head* pHead, const void* pData, WORD wDataSize, HWND hWndSend) override {
        Record(L"room %u/%u size=%u %s", (UINT)pHead->wMainCmdID, (UINT)pHead->wSubCmdID, (UINT)wDataSize,
               CKernelSinkLog::Hex(pData, wDataSize).c_str());
        m_hWndGame = hWndSend;
        const BYTE* p = static_cast<const BYTE*>(pData);
        m_Last.assign(p, p + wDataSize);
        if (pHead->wMainCmdID == IPC_MAIN_CHANNEL && pHead->wSubCmdID == IPC_SUB_CHANNEL_OPEN && m_OnOpen) m_OnOpen();
        return true;
    }
    HWND m_hWndGame = nullptr;
    std::function<void()> m_OnOpen;  // the room's answer, sent inside the open
    // The whole body of the last message. Hex in the log cuts long data after 64 bytes with "...",
    // so long relays have to be compared here.
    Body m_Last;
};

// Globals, because a window procedure receives no object of the test and has to find them by name.
CRoomRecorder g_Room;
CIPCRecvCopyData g_RoomRecv;

// WM_COPYDATA brings the sender's window in wParam. The return value goes back to the sender as
// the result of its SendMessage, TRUE for a message that was taken.
LRESULT CALLBACK RoomProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_COPYDATA) return g_RoomRecv.OnCopyData((HWND)wParam, (COPYDATASTRUCT*)lParam) ? TRUE : FALSE;
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

// Two tests call this. The second registration of the class fails because the class is still
// there, and that does no harm, so the result is not looked at. Clearing m_OnOpen keeps one test's
// answer out of the next.
HWND MakeRoomWindow() {
    WNDCLASSW Class = {};
    Class.lpfnWndProc = RoomProc;
    Class.hInstance = GetModuleHandleW(nullptr);
    Class.lpszClassName = L"TableCoreTestRoom";
    RegisterClassW(&Class);
    g_RoomRecv.SetChannelMessageSink(&g_Room);
    g_Room.m_OnOpen = nullptr;
    return CreateWindowExW(0, L"TableCoreTestRoom", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, Class.hInstance,
                           nullptr);
}

// Looks at the newest line and takes nothing, so it can be asked again and again while pumping. An
// empty log gives false.
bool LastLineStarts(const wchar_t* pszHead) {
    return !zqtest::Log().empty() && zqtest::Log().back().find(pszHead) == 0;
}

TEST_F(ClientKernel, LinkThroughTheSharedRecordAndTheChannel) {
    HWND hWndRoom = MakeRoomWindow();
    ASSERT_NE(nullptr, hWndRoom);

    // The room's own name and command line, fed to the kernel as it starts.
    wchar_t szName[PROCESS_LINK_NAME_MAX + 1];
    ASSERT_TRUE(BuildShareName(L"Hall.Example.COM", 61001, 1700000000, GetCurrentProcessId() % 100, szName));
    HANDLE hMapping = nullptr;
    // The record has to exist before the kernel starts, since the kernel finds it by the name in
    // its command line. It stays open until both kernels below are done with it.
    tagProcessLink* pLink = CreateProcessLink(szName, m_hWndFrame, hWndRoom, &hMapping);
    ASSERT_NE(nullptr, pLink);
    wchar_t szLine[512];
    tagGameLaunch Launch = {L"C:\\Game\\", L"TileClient.exe", szName, 2, false, 0, 10, 3};
    ASSERT_TRUE(BuildGameCommandLine(Launch, szLine, 512));

    CTestSink Sink(m_hWndFrame);
    // A kernel of its own, because the fixture's was started without a link. It gets no message
    // proxy, and the start does not need one.
    CClientKernel* pKernel = new CClientKernel(30);
    ASSERT_TRUE(pKernel->InitClientKernel(szLine, &Sink));
    EXPECT_EQ(m_hWndFrame, pLink->hGameFrame);
    // The open message 0/1 arrives while InitClientKernel is still running, so no pumping is
    // needed here.
    EXPECT_EQ((Lines{L"room 0/1 size=0 "}), TakeLog());
    // The kernel's channel window is learned from the sender of the open message, and the room
    // writes to it from now on.
    HWND hWndChannel = g_Room.m_hWndGame;
    ASSERT_TRUE(IsWindow(hWndChannel));

    // The set-up as the room sends it; the option goes back at its end.
    CIPCSendCopyData Send(hWndChannel, hWndRoom);
    // The kernel reads this option from the profile. Setting it to 0 makes the last byte of the
    // first option message known.
    if (AfxGetApp() != nullptr) AfxGetApp()->WriteProfileInt(L"GameOption", L"AllowLookon", 0);
    Body Property(80, 0x5A);
    ASSERT_TRUE(Send.SendData(IPC_MAIN_SETUP, IPC_SUB_TABLE_CONFIG, kernelmsg::Config(kMe, 2, 1, 4).data(), 348));
    Body Me = kernelmsg::Enter(kMe, 2, 1, USER_SEATED, 1, L"我");
    ASSERT_TRUE(Send.SendData(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, Me.data(), (WORD)Me.size()));
    Body PropertyRelay = kernelmsg::Relay(103, 102, Property);
    ASSERT_TRUE(Send.SendData(IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_GAME, PropertyRelay.data(), 84));
    ASSERT_TRUE(Send.SendData(IPC_MAIN_PROCESS, IPC_SUB_SETUP_DONE));
    // The option is the kernel's answer to the end of the set-up, so once it is the last line all
    // the earlier messages have been handled.
    ASSERT_TRUE(zqtest::PumpUntil([] { return LastLineStarts(L"room 1/1"); }, 5000));
    Lines Got = TakeLog();
    // An ASSERT, because the lines are read by index below.
    ASSERT_EQ(5u, Got.size());
    EXPECT_EQ(L"enter id=10001 chair=1 lookon=0 notify=1 nick=我", Got[0]);
    EXPECT_EQ(L"order count=30 order=5", Got[1]);
    EXPECT_EQ(L"socket 103/102 size=80 " + CKernelSinkLog::Hex(Property.data(), 80), Got[2]);
    EXPECT_EQ(L"property 102 size=80", Got[3]);
    // Little-endian words: 6500 is 101 and again 101, and the last byte is the permission.
    EXPECT_EQ(L"room 1/1 size=5 6500650000", Got[4]) << "ROOM_FRAME_OPTION with the profile's 0";

    // The option changed for everybody is kept and sent at the next set-up.
    EXPECT_TRUE(pKernel->AllowUserLookon(0, true));
    ASSERT_TRUE(Send.SendData(IPC_MAIN_PROCESS, IPC_SUB_SETUP_DONE));
    ASSERT_TRUE(zqtest::PumpUntil([] { return zqtest::Log().size() >= 2; }, 5000));
    EXPECT_EQ((Lines{L"room 1/1 size=12 6500670000000000" L"01000000", L"room 1/1 size=5 6500650001"}), TakeLog());
    // The profile outlasts the test, so the value goes back to 0.
    AfxGetApp()->WriteProfileInt(L"GameOption", L"AllowLookon", 0);

    // Relays both ways byte for byte; 2046 bytes pass, 2047 do not.
    Body Game(2046);
    // Multiplying by 7 runs through all 256 byte values before repeating, so a lost or shifted
    // byte would show in the comparison.
    for (size_t i = 0; i < Game.size(); i++) Game[i] = (BYTE)(i * 7);
    EXPECT_TRUE(pKernel->SendSocketData(100, 9, Game.data(), 2046));
    EXPECT_EQ(Lines{L"room 1/1 size=2050 " + CKernelSinkLog::Hex(kernelmsg::Relay(100, 9, Game).data(), 2050)}, TakeLog());
    // The log line stops after 64 bytes, so this is the check that covers all 2050.
    EXPECT_EQ(kernelmsg::Relay(100, 9, Game), g_Room.m_Last);
    EXPECT_FALSE(pKernel->SendSocketData(100, 9, Game.data(), 2047));
    EXPECT_TRUE(pKernel->SendSocketData(100, 10));
    EXPECT_EQ(Lines{L"room 1/1 size=4 64000a00"}, TakeLog());
    EXPECT_TRUE(pKernel->SendChatMessage(0, L"hi", 0xFF));
    // 90 bytes: 4 for the relay head, 80 before the text and 6 for "hi" with its terminator. The
    // words are 101, 107, length 6 and a filler, then the colour 0xFF and the sender 0x2711, which
    // is 10001. The log shows 64 bytes, 16 written out and 48 zeros.
    EXPECT_EQ(Lines{L"room 1/1 size=90 6500" L"6b00" L"0600" L"0000" L"ff000000" L"11270000" +
                    std::wstring(96, L'0') + L"..."},
              TakeLog());
    tagTakeSeat Seat = {4, 2};
    // Process messages carry no relay head: the body is just the two words, table 4 and chair 2.
    EXPECT_TRUE(pKernel->SendProcessData(IPC_MAIN_PROCESS, IPC_SUB_TAKE_SEAT, &Seat, sizeof(Seat)));
    EXPECT_EQ(Lines{L"room 4/10 size=4 04000200"}, TakeLog());

    Body ToGame = kernelmsg::Relay(100, 4, Body{'a', 'b', 'c'});
    ASSERT_TRUE(Send.SendData(IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_GAME, ToGame.data(), (WORD)ToGame.size()));
    ASSERT_TRUE(zqtest::PumpUntil([] { return !zqtest::Log().empty(); }, 5000));
    // The four bytes of the relay head are taken off, and the sink sees the three bytes of the
    // game's own message.
    EXPECT_EQ(Lines{L"socket 100/4 size=3 616263"}, TakeLog());

    // The room's quit: the game closes, and its channel is shut without a
    // word back, so releasing the kernel sends nothing.
    ASSERT_TRUE(Send.SendData(IPC_MAIN_PROCESS, IPC_SUB_QUIT_GAME));
    ASSERT_TRUE(zqtest::PumpUntil([] { return !zqtest::Log().empty(); }, 5000));
    EXPECT_EQ(Lines{L"close"}, TakeLog());
    EXPECT_FALSE(pKernel->SendSocketData(100, 1)) << "the channel is shut";
    pKernel->Release();
    zqtest::Pump(50);
    EXPECT_EQ(Lines{}, TakeLog());

    // A kernel released with its channel open tells the room.
    pKernel = new CClientKernel(30);
    ASSERT_TRUE(pKernel->InitClientKernel(szLine, &Sink));
    EXPECT_EQ(Lines{L"room 0/1 size=0 "}, TakeLog());
    pKernel->Release();
    EXPECT_EQ(Lines{L"room 0/3 size=0 "}, TakeLog());

    // A record that is not there fails the start.
    pKernel = new CClientKernel(30);
    EXPECT_FALSE(pKernel->InitClientKernel(L"game.exe /RoomToken:nosuchrecord", &Sink));
    pKernel->Release();
    CloseProcessLink(pLink, hMapping);
    DestroyWindow(hWndRoom);
    TakeLog();
}

// The test game as the room starts it: a process of its own that loads the
// kernel from TableCore.dll, links back, takes the set-up the room sends
// inside the open, relays its game message and the room's answer, and ends
// on the room's quit.
TEST(TableTestGame, LinksBackRelaysAndQuits) {
    HWND hWndRoom = MakeRoomWindow();
    ASSERT_NE(nullptr, hWndRoom);
    wchar_t szName[PROCESS_LINK_NAME_MAX + 1];
    // The tick count goes into the name, so a second run does not meet the name of the one before.
    ASSERT_TRUE(BuildShareName(L"127.0.0.1", 61002, (long)GetTickCount(), GetCurrentProcessId() % 100, szName));
    HANDLE hMapping = nullptr;
    tagProcessLink* pLink = CreateProcessLink(szName, hWndRoom, hWndRoom, &hMapping);
    ASSERT_NE(nullptr, pLink);
    std::wstring Folder = zqtest::BinDir();
    wchar_t szLine[512];
    tagGameLaunch Launch = {Folder.c_str(), L"TableTestGame.exe", szName, 2, false, 0, 10, 3};
    ASSERT_TRUE(BuildGameCommandLine(Launch, szLine, 512));
    std::wstring LogPath = zqtest::ScratchDir(L"TableTestGame") + L"game.log";
    // Set before the process is created, since a child gets a copy of its parent's environment at
    // that moment.
    SetEnvironmentVariableW(L"ZQ_TEST_GAME_LOG", LogPath.c_str());

    Body Config = kernelmsg::Config(kMe, 2, 1, 4);
    Body Me = kernelmsg::Enter(kMe, 2, 1, USER_SEATED, 1, L"我");
    // The answer refers to locals of this test while g_Room is global, so it has to be cleared
    // before the test ends. It reads g_Room.m_hWndGame when it runs, not when it is set.
    g_Room.m_OnOpen = [&] {
        CIPCSendCopyData Send(g_Room.m_hWndGame, hWndRoom);
        Send.SendData(IPC_MAIN_SETUP, IPC_SUB_TABLE_CONFIG, Config.data(), (WORD)Config.size());
        Send.SendData(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, Me.data(), (WORD)Me.size());
        Send.SendData(IPC_MAIN_PROCESS, IPC_SUB_SETUP_DONE);
    };
    TakeLog();
    STARTUPINFOW Startup = {sizeof(Startup)};
    PROCESS_INFORMATION Process = {};
    // CreateProcessW may write into the command line it is given, so it gets a copy that can be
    // changed.
    std::wstring CommandLine = szLine;
    ASSERT_TRUE(CreateProcessW(nullptr, &CommandLine[0], nullptr, nullptr, FALSE, 0, nullptr, Folder.c_str(),
                               &Startup, &Process));
    Body Ping;
    for (BYTE i = 0; i < 16; i++) Ping.push_back(i);
    // The game's first message is these 16 bytes as 100/1, and with the relay head it arrives as
    // 20.
    const std::wstring PingRelay = L"room 1/1 size=20 " + CKernelSinkLog::Hex(kernelmsg::Relay(100, 1, Ping).data(), 20);
    ASSERT_TRUE(zqtest::PumpUntil([&] { return LastLineStarts(PingRelay.c_str()); }, 20000));
    EXPECT_EQ((Lines{L"room 0/1 size=0 ", L"room 1/1 size=5 6500650000", PingRelay}), TakeLog());
    // The game has put its own frame into the record, and that frame is a top-level window.
    EXPECT_EQ(pLink->hGameFrame, GetAncestor(pLink->hGameFrame, GA_ROOT));
    wchar_t szTitle[128] = L"";
    GetWindowTextW(pLink->hGameFrame, szTitle, 128);
    EXPECT_STREQ(L"麻将 ［ 测试房 - 第 3 桌 ］", szTitle);

    // The server's answer; a message the game echoes; then the quit.
    CIPCSendCopyData Send(g_Room.m_hWndGame, hWndRoom);
    Body Echo = kernelmsg::Relay(100, 1, Ping);
    ASSERT_TRUE(Send.SendData(IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_GAME, Echo.data(), (WORD)Echo.size()));
    // The game answers 100/2 by sending the same bytes back as 100/3, but stays silent on 100/1
    // above. The one line awaited below therefore shows that both messages went through.
    Body Ask = kernelmsg::Relay(100, 2, Body{'x', 'y', 'z'});
    ASSERT_TRUE(Send.SendData(IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_GAME, Ask.data(), (WORD)Ask.size()));
    ASSERT_TRUE(zqtest::PumpUntil([] { return !zqtest::Log().empty(); }, 20000));
    EXPECT_EQ(Lines{L"room 1/1 size=7 6400030078797a"}, TakeLog()) << "echoed as 100/3";
    ASSERT_TRUE(Send.SendData(IPC_MAIN_PROCESS, IPC_SUB_QUIT_GAME));
    // Asks for the process's end without blocking and pumps in between. The game may still send to
    // the room's window while it closes, and a blocking wait here would leave both sides waiting
    // for each other.
    bool bEnded = zqtest::PumpUntil([&] { return WaitForSingleObject(Process.hProcess, 0) == WAIT_OBJECT_0; }, 20000);
    EXPECT_TRUE(bEnded) << "the game ends on the quit";
    // A game that did not end is stopped here, so it does not outlive the test and hold on to its
    // log and the shared record.
    if (!bEnded) TerminateProcess(Process.hProcess, 1);
    // A start value that differs from the expected 0, so a failing GetExitCodeProcess cannot pass
    // for a clean end.
    DWORD dwExitCode = 99;
    GetExitCodeProcess(Process.hProcess, &dwExitCode);
    EXPECT_EQ(0u, dwExitCode);
    CloseHandle(Process.hProcess);
    CloseHandle(Process.hThread);
    EXPECT_EQ(Lines{}, TakeLog()) << "nothing more from a game told to quit";

    std::string Text = zqtest::ReadFileBytes(LogPath);
    std::vector<std::string> GameLines;
    // Cuts the log at each line feed. A last line without one is still kept, and a line feed at
    // the very end adds no empty line.
    for (size_t nStart = 0; nStart < Text.size();) {
        size_t nEnd = Text.find('\n', nStart);
        if (nEnd == std::string::npos) nEnd = Text.size();
        GameLines.push_back(Text.substr(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    ASSERT_FALSE(GameLines.empty());
    // With -1 as the length the count includes the terminator, so the string is made one shorter
    // and the second call writes the zero onto the string's own end.
    int nChars = WideCharToMultiByte(CP_UTF8, 0, szLine, -1, nullptr, 0, nullptr, nullptr);
    std::string Utf8Line(nChars - 1, 0);
    WideCharToMultiByte(CP_UTF8, 0, szLine, -1, &Utf8Line[0], nChars, nullptr, nullptr);
    // The game's side of the same exchange. The set-up was sent inside the open, yet "enter" comes
    // after "linked". The three escaped bytes are the nick name 我 in UTF-8.
    EXPECT_EQ((std::vector<std::string>{"start " + Utf8Line, "linked", "enter id=10001 chair=1 lookon=0 notify=1 nick=\xe6\x88\x91",
                                        "order count=30 order=5", "sent 100/1 size=16",
                                        "socket 100/1 size=16 000102030405060708090a0b0c0d0e0f", "socket 100/2 size=3 78797a", "close",
                                        "exit"}),
              GameLines);
    g_Room.m_OnOpen = nullptr;
    // The record is closed only now that the game has ended, and the room window it names goes
    // after it.
    CloseProcessLink(pLink, hMapping);
    DestroyWindow(hWndRoom);
    SetEnvironmentVariableW(L"ZQ_TEST_GAME_LOG", nullptr);
}

}  // namespace
