// The baccarat game dialog on its real frame and view, the table behind it
// stood in for: each server message and scene recorded as the sequence of
// what the dialog sends, the clocks, the status and the sounds it sets, with
// what it sets on the view; the betting limits and the chip buttons, the
// bets as exact bytes, the robot chips' queue driven by hand, the banker
// queue and the refusals.
#include "games/baccarat/GameClientDlg.h"
#include "games/baccarat/GameOption.h"

#include "GameFrameApp.h"
#include "components/courier/HintMsgBox.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <deque>
#include <map>
#include <string>
#include <vector>

using zqtest::Record;
using zqtest::TakeLog;

namespace {

// A log in call order, one entry for each recorded call.
typedef std::vector<std::wstring> Lines;

// Gives two lower-case digits for each byte in memory order, so numbers read little-endian: 50000
// (0xC350) in eight bytes becomes "50c3000000000000". A size of 0 gives an empty string, which is
// why a request without a body is logged as "send 2 " with a trailing space.
std::wstring Hex(const void* pData, size_t nSize) {
    static const wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring Out;
    for (size_t i = 0; i < nSize; i++) {
        BYTE b = static_cast<const BYTE*>(pData)[i];
        Out += kDigits[b >> 4];
        Out += kDigits[b & 15];
    }
    return Out;
}

// The dialog with the room behind it replaced: what it sends, the clocks,
// the status, the sounds and the robot timers are lines of the log.
class CTestBaccaratDlg : public CGameClientDlg {
public:
    using CGameClientDlg::OnGameMessage;
    using CGameClientDlg::OnGameSceneMessage;
    using CGameClientDlg::OnTimerMessage;
    // Runs the base set-up, which the override below replaces with a plain success while the app
    // creates the frame. A test can so call it by hand on a dialog that already has robot chips
    // waiting.
    bool StartFrame() { return CGameClientDlg::InitGameFrame(); }

    WORD m_wMeChair = 5;
    bool m_bLookon = false;
    BYTE m_cbStatus = GS_FREE;
    tagUserData m_Me = {};
    std::map<WORD, tagUserData> m_Users;
    // The numbers that Random hands out, first to last. A test must list them in the order the
    // dialog draws them, since one extra draw shifts all that follow.
    std::deque<int> m_Random;

    // Fills the chair from scratch, so adding a chair again drops its old data. The map keeps its
    // elements in place, so the returned reference and the pointers from GetTableUser stay valid
    // when more users are added. The name must fit szNickName with its terminator.
    tagUserData& AddUser(WORD wChair, const wchar_t* pszName, LONGLONG lScore) {
        tagUserData& User = m_Users[wChair];
        memset(&User, 0, sizeof(User));
        wcscpy(User.szNickName, pszName);
        User.lScore = lScore;
        User.wChairID = wChair;
        return User;
    }

    // View chairs equal table chairs here, so the tests can compare chair numbers directly.
    WORD SwitchViewChairID(WORD wChairID) override { return wChairID; }

protected:
    bool InitGameFrame() override { return true; }
    bool SendGameData(WORD wSubCmdID, void* pData, WORD wDataSize) override {
        Record(L"send %u %s", (UINT)wSubCmdID, Hex(pData, wDataSize).c_str());
        return true;
    }
    WORD GetTableMeChair() override { return m_wMeChair; }
    bool IsTableLookon() override { return m_bLookon; }
    BYTE GetTableStatus() override { return m_cbStatus; }
    // The status is stored as well as logged, because the dialog reads it back through
    // GetTableStatus.
    void SetTableStatus(BYTE cbGameStatus) override {
        m_cbStatus = cbGameStatus;
        Record(L"status %u", (UINT)cbGameStatus);
    }
    // The own chair gives m_Me only while playing; when looking on, that chair is looked up like
    // the others. A chair that was not added gives null, which is how the tests make an empty
    // chair.
    const tagUserData* GetTableUser(WORD wChairID) override {
        if (wChairID == m_wMeChair && !m_bLookon) return &m_Me;
        auto it = m_Users.find(wChairID);
        return it != m_Users.end() ? &it->second : nullptr;
    }
    const tagUserData* GetTableMeUser() override { return &m_Me; }
    // Clocks, sounds and robot timers are only written down and nothing ticks. The tests call
    // OnTimerMessage or send WM_TIMER themselves, so the results do not depend on real time.
    void SetTableClock(UINT nTimerID, UINT nSeconds) override { Record(L"clock %u %u", nTimerID, nSeconds); }
    void PlayGameMp3(const wchar_t* pszPath) override { Record(L"sound %s", pszPath); }
    void StartRobotTimer(UINT nTimerID, UINT nElapse) override { Record(L"timer %u %u", nTimerID, nElapse); }
    void StopRobotTimer(UINT nTimerID) override { Record(L"kill %u", nTimerID); }
    int Random() override {
        // With an empty list the answer is 1. As 1 % 3 is not 0, a robot bet is then shown at once
        // and not cut into chips.
        if (m_Random.empty()) return 1;
        int n = m_Random.front();
        m_Random.pop_front();
        return n;
    }
};

class CTestApp : public CGameFrameApp {
public:
    // A registry key of its own keeps the test's settings apart from the game's.
    CTestApp() : CGameFrameApp(L"BaccaratDialogTest") { SetRegistryKey(L"ZQBaccaratDialogTest"); }
    CGameFrameDlg* CreateGameFrameDlg() override { return new CTestBaccaratDlg; }
    // The cast holds because CreateGameFrameDlg makes no other type of dialog.
    CTestBaccaratDlg* Dialog() { return static_cast<CTestBaccaratDlg*>(m_pGameFrameDlg); }
    // Takes the frame down so that InitInstance can build a new one. The window is destroyed while
    // its object still lives, since the object handles the messages of its destruction. Both
    // pointers are then cleared, which makes a second call harmless.
    void Drop() {
        if (m_pGameFrameDlg != nullptr && m_pGameFrameDlg->GetSafeHwnd() != nullptr) m_pGameFrameDlg->DestroyWindow();
        delete m_pGameFrameDlg;
        m_pGameFrameDlg = nullptr;
        m_pMainWnd = nullptr;
    }
};

// One app object serves all the dialog tests. It is built at the first call, and only its frame is
// replaced between tests.
CTestApp& App() {
    static CTestApp s_App;
    return s_App;
}

// This answer and the one below press OK for the user, so a message box cannot stop the run.
int AnswerOk(const wchar_t*, UINT, UINT, const wchar_t*) { return IDOK; }
int CALLBACK BoxOk(HWND, LPCTSTR, LPCTSTR, UINT) { return IDOK; }

// Copies the body as it lies in memory, padding included, because the dialog checks the exact
// size. T must be a plain structure without pointers to other data.
template <class T> std::vector<BYTE> Bytes(const T& Body) {
    const BYTE* p = reinterpret_cast<const BYTE*>(&Body);
    return std::vector<BYTE>(p, p + sizeof(T));
}

// The parameters are the limits and the banker, which the tests vary. The fixed values differ from
// each other, so that a mixed-up field shows in the checks: 7 seconds, 2 rounds, a win of -3000.
tagStatusFree FreeScene(LONGLONG llMeMax, WORD wBanker, BYTE cbSystem, LONGLONG llCondition, LONGLONG llAreaLimit) {
    tagStatusFree Free = {};
    Free.cbTimeLeave = 7;
    Free.llUserMaxScore = llMeMax;
    Free.wBankerUser = wBanker;
    Free.wBankerTime = 2;
    Free.llBankerWinScore = -3000;
    Free.llBankerScore = 400000;
    Free.cbSystemBanker = cbSystem;
    Free.llApplyCondition = llCondition;
    Free.llAreaLimitScore = llAreaLimit;
    return Free;
}

tagGameStart Start(WORD wBanker, LONGLONG llMeMax, BYTE cbSeconds = 20) {
    tagGameStart Body = {};
    Body.wBankerUser = wBanker;
    Body.llBankerScore = 900000;
    Body.llUserMaxScore = llMeMax;
    Body.cbTimeLeave = cbSeconds;
    return Body;
}

tagPlaceJetton Jetton(WORD wChair, BYTE cbArea, LONGLONG llScore, BYTE cbRobot) {
    tagPlaceJetton Body = {};
    Body.wChairID = wChair;
    Body.cbJettonArea = cbArea;
    Body.llJettonScore = llScore;
    Body.cbAndroid = cbRobot;
    return Body;
}

// The cards make the player 9 + 9 = 18, which counts 8, and the banker 2 + 3 + 4 = 9. The banker
// wins 9 to 8, and the record made from this hand must show those two numbers.
tagGameEnd End() {
    tagGameEnd Body = {};
    Body.cbTimeLeave = 15;
    Body.cbCardCount[0] = 2;
    Body.cbCardCount[1] = 3;
    const BYTE cbCards[2][3] = {{0x09, 0x19, 0}, {0x02, 0x13, 0x24}};
    memcpy(Body.cbTableCard, cbCards, sizeof(cbCards));
    Body.llBankerScore = -1200;
    Body.llBankerTotalScore = 5600;
    Body.wBankerTime = 4;
    Body.llUserScore = 2000;
    Body.llUserReturnScore = 1000;
    return Body;
}

// Carries the chair and the name. The own cancel is recognised by the name, so tests about the own
// user must pass the name in m_Me.
tagCancelBanker Cancel(WORD wChair, const wchar_t* pszName) {
    tagCancelBanker Body = {};
    Body.wCancelUser = wChair;
    wcscpy(Body.szCancelUser, pszName);
    return Body;
}

class BaccaratDialog : public ::testing::Test {
protected:
    // The hooks go in before InitInstance, so boxes raised during the start are answered too. The
    // own chair 5 must agree with m_wMeChair. The last TakeLog throws away what the start logged,
    // so each test begins with an empty log.
    void SetUp() override {
        m_pfnOldBox = AfxSetMessageBoxHook(BoxOk);
        m_pfnOldAsk = SetInformationAnswerHook(AnswerOk);
        ASSERT_TRUE(App().InitInstance());
        m_pDlg = App().Dialog();
        ASSERT_NE(nullptr, m_pDlg);
        wcscpy(m_pDlg->m_Me.szNickName, L"player1");
        m_pDlg->m_Me.lScore = 50000;
        m_pDlg->m_Me.wChairID = 5;
        TakeLog();
    }
    void TearDown() override {
        // The frame goes while the hooks still answer, and only then are the old hooks put back.
        App().Drop();
        AfxSetMessageBoxHook(m_pfnOldBox);
        SetInformationAnswerHook(m_pfnOldAsk);
        TakeLog();
    }

    CGameClientView& View() { return m_pDlg->GetGameClientView(); }

    template <class T> bool Message(WORD wSub, const T& Body) {
        std::vector<BYTE> Data = Bytes(Body);
        return m_pDlg->OnGameMessage(wSub, Data.data(), (WORD)Data.size());
    }
    bool Raw(WORD wSub, WORD wSize) {
        // The extra byte keeps the pointer valid for a size of 0, so a refusal is due to the size
        // passed and not to a null pointer.
        std::vector<BYTE> Data(wSize + 1, 0);
        return m_pDlg->OnGameMessage(wSub, Data.data(), wSize);
    }
    template <class T> bool Scene(BYTE cbStatus, const T& Body) {
        std::vector<BYTE> Data = Bytes(Body);
        return m_pDlg->OnGameSceneMessage(cbStatus, false, Data.data(), (WORD)Data.size());
    }
    void PlaceJetton(BYTE cbArea, LONGLONG llScore) {
        // The score travels as a pointer to this function's parameter. That works because
        // SendMessage returns only after the dialog has handled the message; a posted message
        // would read a dead address.
        m_pDlg->SendMessage(WM_PLACE_JETTON, cbArea, (LPARAM)&llScore);
    }
    void ApplyBanker(bool bJoin) { m_pDlg->SendMessage(WM_APPLY_BANKER, bJoin ? 1 : 0, 0); }

    // "100 1000 ..." for the enabled chip buttons.
    std::wstring EnabledChips() {
        // The order must match s_llJettonValue, because the index of a button selects the value
        // that is printed.
        CSkinButton* Buttons[JETTON_COUNT] = {&View().m_btJetton100,    &View().m_btJetton1000,
                                              &View().m_btJetton10000,  &View().m_btJetton100000,
                                              &View().m_btJetton1000000, &View().m_btJetton5000000};
        std::wstring Out;
        for (int i = 0; i < JETTON_COUNT; i++) {
            if (!Buttons[i]->IsWindowEnabled()) continue;
            if (!Out.empty()) Out += L" ";
            Out += std::to_wstring(CGameClientDlg::s_llJettonValue[i]);
        }
        return Out;
    }
    // The banker buttons: "join on|off shown|hidden, leave ..." and the leave bitmap.
    std::wstring BankerButtons() {
        auto State = [](CSkinButton& b) {
            return std::wstring(b.IsWindowEnabled() ? L"on" : L"off") + (b.IsWindowVisible() ? L" shown" : L" hidden");
        };
        tagImageLoadInfo Info;
        View().m_btCancelBanker.GetButtonLoadInfo(Info);
        // The number at the end is the resource of the leave button's bitmap, which changes with
        // the own role: 212 normally and 180 for the banker.
        return L"join " + State(View().m_btApplyBanker) + L", leave " + State(View().m_btCancelBanker) + L" " +
               std::to_wstring(Info.uResourceID);
    }
    std::wstring BankButtons() {
        return std::wstring(View().m_btBankStorage.IsWindowEnabled() ? L"213 on" : L"213 off") +
               (View().m_btBankDraw.IsWindowEnabled() ? L", 212 on" : L", 212 off");
    }
    // A free scene with the system bank and then a betting phase.
    void StartBetting(LONGLONG llMeMax, LONGLONG llAreaLimit = 100000000) {
        // Both messages are needed. The scene sets the area limit and the condition for the bank,
        // but only the game start opens the betting. An ASSERT failing here leaves this helper and
        // not the calling test.
        ASSERT_TRUE(Scene(GS_FREE, FreeScene(llMeMax, INVALID_CHAIR, 1, 10000, llAreaLimit)));
        ASSERT_TRUE(Message(SUB_S_GAME_START, Start(INVALID_CHAIR, llMeMax)));
        TakeLog();
    }

    // Borrowed from the app, which deletes it in Drop. A test that drops the frame must fetch the
    // pointer again.
    CTestBaccaratDlg* m_pDlg = nullptr;
    AFX_MESSAGEBOX_HOOK m_pfnOldBox = nullptr;
    PFN_INFORMATION_ANSWER m_pfnOldAsk = nullptr;
};

TEST_F(BaccaratDialog, InitGameFrameTitleIconAndRobotNumbers) {
    ASSERT_TRUE(Scene(GS_FREE, FreeScene(1000000, INVALID_CHAIR, 1, 0, 100000000)));
    ASSERT_TRUE(Message(SUB_S_GAME_START, Start(INVALID_CHAIR, 1000000)));
    // Eleven numbers for one cut bet: the first 0 decides that it is cut, and the other ten choose
    // the delays. The dialog then has ten chips and timers for the set-up to clear.
    m_pDlg->m_Random = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(Message(SUB_S_PLACE_JETTON, Jetton(0, ID_ZHUANG_JIA, 1000, 1)));
    TakeLog();
    EXPECT_TRUE(m_pDlg->StartFrame());
    wchar_t szTitle[64] = L"";
    m_pDlg->GetWindowText(szTitle, 64);
    EXPECT_STREQ(L"百家乐游戏  --  1.3.7.0", szTitle);
    EXPECT_NE(nullptr, (HICON)m_pDlg->SendMessage(WM_GETICON, ICON_BIG, 0));
    EXPECT_NE(nullptr, (HICON)m_pDlg->SendMessage(WM_GETICON, ICON_SMALL, 0));
    EXPECT_EQ(0, m_pDlg->GetRobotQueue().GetActiveCount());
    EXPECT_EQ(1, m_pDlg->GetNextRobotTimer());
    EXPECT_EQ(10u, TakeLog().size()) << "the ten robot timers stopped";
}

// The option dialog, made modeless here: the boxes from the flags, the
// flags from the boxes on OK.
TEST_F(BaccaratDialog, OptionDialogBoxesAndFlags) {
    CGameOption Option(m_pDlg);
    // The flags are set before Create because the boxes take their state from them when the window
    // is made.
    Option.m_bEnableSound = 1;
    Option.m_bEnableBGSound = 0;
    ASSERT_TRUE(Option.Create(IDD_GAME_OPTION, m_pDlg));
    wchar_t szTitle[32] = L"";
    Option.GetWindowText(szTitle, 32);
    EXPECT_STREQ(L"游戏配置", szTitle);
    EXPECT_EQ((UINT)BST_CHECKED, Option.IsDlgButtonChecked(IDC_ENABLE_SOUND));
    EXPECT_EQ((UINT)BST_UNCHECKED, Option.IsDlgButtonChecked(IDC_ENABLE_BG_SOUND));
    Option.CheckDlgButton(IDC_ENABLE_SOUND, BST_UNCHECKED);
    Option.CheckDlgButton(IDC_ENABLE_BG_SOUND, BST_CHECKED);
    // OK copies the boxes back to the flags, so they are read only after this. The message is
    // sent, not posted, so the copy is done when it returns.
    Option.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(0, Option.m_bEnableSound);
    EXPECT_EQ(1, Option.m_bEnableBGSound);
}

// ---- Phases, limits and bets

TEST_F(BaccaratDialog, FreeSceneThenBettingLimitsTheChips) {
    ASSERT_TRUE(Scene(GS_FREE, FreeScene(150000, INVALID_CHAIR, 1, 10000, 2000000)));
    EXPECT_EQ((Lines{L"clock 99 7", L"status 0"}), TakeLog());
    EXPECT_EQ(150000, View().GetMeMaxScore());
    EXPECT_EQ(2000000, View().GetAreaLimitScore());
    EXPECT_EQ(2000000, m_pDlg->GetAreaLimitScore());
    EXPECT_EQ(10000, m_pDlg->GetApplyCondition());
    EXPECT_TRUE(m_pDlg->IsSystemBanker());
    EXPECT_EQ(-3000, View().m_lBankerWinScore);
    EXPECT_EQ(2, View().m_wBankerTime);
    EXPECT_EQ(5, View().m_wMeChairID);
    EXPECT_EQ(L"", EnabledChips()) << "no betting in free time";
    // The own score of 50,000 reaches the condition of 10,000, so the user may join.
    EXPECT_EQ(L"join on shown, leave off hidden 212", BankerButtons());
    EXPECT_EQ(L"213 on, 212 on", BankButtons());

    ASSERT_TRUE(Message(SUB_S_GAME_START, Start(INVALID_CHAIR, 150000)));
    EXPECT_EQ((Lines{L"clock 100 20", L"status 100", L"sound Baccarat\\sound\\GAME_START.mp3"}), TakeLog());
    EXPECT_TRUE(m_pDlg->IsBettingOpen());
    // A chip is enabled while it fits what is left to bet: 100,000 fits 150,000 and 1,000,000 does
    // not.
    EXPECT_EQ(L"100 1000 10000 100000", EnabledChips());
    EXPECT_EQ(L"213 on, 212 off", BankButtons());

    // 60,000 bet of 150,000: the chip 100,000 drops to 10,000.
    View().SetCurrentJetton(100000);
    // The 16 bytes sent are the area, seven bytes of padding and the score in little-endian order:
    // 50,000 is 0xC350 and reads 50c3, 10,000 is 0x2710 and reads 1027. Afterwards 150,000 -
    // 60,000 = 90,000 is left, less than the chosen chip of 100,000.
    PlaceJetton(ID_XIAN_JIA, 50000);
    PlaceJetton(ID_ZHUANG_JIA, 10000);
    EXPECT_EQ((Lines{L"send 1 010000000000000050c3000000000000", L"sound Baccarat\\sound\\ADD_GOLD.mp3",
                     L"send 1 03000000000000001027000000000000", L"sound Baccarat\\sound\\ADD_GOLD.mp3"}),
              TakeLog());
    EXPECT_EQ(10000, View().GetCurrentJetton());
    EXPECT_EQ(L"100 1000 10000", EnabledChips());
    EXPECT_EQ(50000, m_pDlg->GetMeJetton(ID_XIAN_JIA));
    EXPECT_EQ(50000, View().GetMeJetton(ID_XIAN_JIA));
    EXPECT_EQ(10000, View().GetMeJetton(ID_ZHUANG_JIA));

    // Spent to 50: nothing left to bet, the current chip is 0.
    PlaceJetton(ID_PING_JIA, 89950);
    TakeLog();
    // 150,000 - 149,950 leaves 50, which is less than the smallest chip of 100.
    EXPECT_EQ(0, View().GetCurrentJetton());
    EXPECT_EQ(L"", EnabledChips());

    // A refused bet takes the area's own bet back; the buttons stay.
    tagPlaceJettonFail Fail = {};
    Fail.cbJettonArea = ID_PING_JIA;
    // The area's 89,950 is taken back, so 90,000 could be bet again, yet no chip is enabled by
    // this message.
    ASSERT_TRUE(Message(SUB_S_PLACE_JETTON_FAIL, Fail));
    EXPECT_EQ(0, m_pDlg->GetMeJetton(ID_PING_JIA));
    EXPECT_EQ(0, View().GetMeJetton(ID_PING_JIA));
    EXPECT_EQ(L"", EnabledChips());
    EXPECT_EQ(Lines{}, TakeLog());
}

TEST_F(BaccaratDialog, BetSoundsAndRequestsOutsideBetting) {
    StartBetting(100000000);
    // A bet of 5,000,000 plays one of three cheers by the number drawn: 1 gives CHEER1, 0 gives
    // CHEER2 and 2 gives CHEER3. Smaller bets play the gold sound.
    m_pDlg->m_Random = {1, 0, 2};
    for (int i = 0; i < 3; i++) PlaceJetton(ID_XIAN_DUI_ZI, 5000000);
    // Any area value is sent; only areas 1-8 count as own bets.
    PlaceJetton(9, 100);
    EXPECT_EQ((Lines{L"send 1 0700000000000000404b4c0000000000", L"sound Baccarat\\sound\\CHEER1.mp3",
                     L"send 1 0700000000000000404b4c0000000000", L"sound Baccarat\\sound\\CHEER2.mp3",
                     L"send 1 0700000000000000404b4c0000000000", L"sound Baccarat\\sound\\CHEER3.mp3",
                     L"send 1 09000000000000006400000000000000", L"sound Baccarat\\sound\\ADD_GOLD.mp3"}),
              TakeLog());
    EXPECT_EQ(15000000, m_pDlg->GetMeJetton(ID_XIAN_DUI_ZI));

    // The clock's last seconds warn; at 0 the chips and banker buttons go off.
    struct {
        // The warning needs both the betting timer and at most 5 seconds left: 6 is too early, and
        // 3 on the free timer stays silent. The 0 comes last because it switches the buttons off
        // for the checks that follow.
        UINT nElapse, nTimer;
        Lines Expected;
    } Ticks[] = {
        {6, IDI_PLACE_JETTON, {}},
        {5, IDI_PLACE_JETTON, {L"sound Baccarat\\sound\\TIME_WARIMG.mp3"}},
        {3, IDI_FREE, {}},
        {0, IDI_PLACE_JETTON, {L"sound Baccarat\\sound\\TIME_WARIMG.mp3"}},
    };
    for (auto& Tick : Ticks) {
        EXPECT_TRUE(m_pDlg->OnTimerMessage(5, Tick.nElapse, Tick.nTimer));
        EXPECT_EQ(Tick.Expected, TakeLog()) << Tick.nElapse << " " << Tick.nTimer;
    }
    EXPECT_EQ(0, View().GetCurrentJetton());
    EXPECT_EQ(L"", EnabledChips());
    EXPECT_FALSE(View().m_btApplyBanker.IsWindowEnabled());

    // After the end, a bet only updates the buttons.
    ASSERT_TRUE(Message(SUB_S_GAME_END, End()));
    TakeLog();
    // The phase is checked before anything is sent, so there is no request, no sound and no own
    // bet.
    PlaceJetton(ID_XIAN_JIA, 100);
    EXPECT_EQ(Lines{}, TakeLog());
    EXPECT_EQ(0, m_pDlg->GetMeJetton(ID_XIAN_JIA));
}

TEST_F(BaccaratDialog, TheBankerPlacesNoBets) {
    m_pDlg->AddUser(2, L"庄家甲", 800000);
    // Chair 5 is the own chair and the system bank is off, so the own user holds the bank.
    ASSERT_TRUE(Scene(GS_FREE, FreeScene(100000, 5, 0, 10000, 1000000)));
    ASSERT_TRUE(Message(SUB_S_GAME_START, Start(5, 100000)));
    TakeLog();
    EXPECT_EQ(L"", EnabledChips());
    PlaceJetton(ID_XIAN_JIA, 1000);
    EXPECT_EQ(Lines{}, TakeLog());
    EXPECT_EQ(0, m_pDlg->GetMeJetton(ID_XIAN_JIA));
    EXPECT_EQ(L"213 off, 212 off", BankButtons());
}

// ---- Robot chips

TEST_F(BaccaratDialog, RobotChipsQueueOnTimersAndShowOneByOne) {
    StartBetting(1000000);
    // Shown at once: 5,000,000, 500, r % 3 != 0 and a player's bet.
    struct {
        // Each case fails one condition for cutting a bet: it is too large, too small, drawn as 2,
        // or not from a robot. The other three cases draw 0, which would allow the cut, so it is
        // the amount or the flag that decides there.
        tagPlaceJetton Body;
        int nRandom;
        const wchar_t* pszSound;
    } AtOnce[] = {
        {Jetton(0, ID_PING_JIA, 5000000, 1), 0, L"sound Baccarat\\sound\\CHEER2.mp3"},
        {Jetton(0, ID_PING_JIA, 500, 1), 0, L"sound Baccarat\\sound\\ADD_GOLD.mp3"},
        {Jetton(0, ID_PING_JIA, 1000, 1), 2, L"sound Baccarat\\sound\\ADD_GOLD.mp3"},
        {Jetton(3, ID_PING_JIA, 1000, 0), 0, L"sound Baccarat\\sound\\ADD_GOLD.mp3"},
    };
    LONGLONG llTotal = 0;
    for (auto& Case : AtOnce) {
        m_pDlg->m_Random = {Case.nRandom, 0};
        ASSERT_TRUE(Message(SUB_S_PLACE_JETTON, Case.Body));
        llTotal += Case.Body.llJettonScore;
        EXPECT_EQ(Lines{Case.pszSound}, TakeLog()) << Case.Body.llJettonScore;
        EXPECT_EQ(llTotal, View().GetAllJetton(ID_PING_JIA));
        EXPECT_EQ(0, m_pDlg->GetRobotQueue().GetActiveCount());
    }

    // r % 3 == 0 cuts a robot's 1,000 into ten chips of 100 on timers.
    m_pDlg->m_Random = {3, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3};
    ASSERT_TRUE(Message(SUB_S_PLACE_JETTON, Jetton(0, ID_ZHUANG_JIA, 1000, 1)));
    Lines Expected;
    for (int i = 0; i < 10; i++)
        Expected.push_back(L"timer " + std::to_wstring(303 + i) + L" " + std::to_wstring(1200 + 1200 * (i % 6)));
    EXPECT_EQ(Expected, TakeLog());
    EXPECT_EQ(0, View().GetAllJetton(ID_ZHUANG_JIA)) << "nothing shown yet";
    EXPECT_EQ(10, m_pDlg->GetRobotQueue().GetActiveCount());
    // The timer id is 302 plus a running number from 1. Ten chips used 303 to 312, and the next
    // number is 11.
    EXPECT_EQ(11, m_pDlg->GetNextRobotTimer());

    // The timers fire by hand, in any order; each shows one chip.
    m_pDlg->SendMessage(WM_TIMER, 305, 0);
    m_pDlg->SendMessage(WM_TIMER, 303, 0);
    m_pDlg->SendMessage(WM_TIMER, 305, 0);  // already shown
    m_pDlg->SendMessage(WM_TIMER, 299, 0);  // not a robot timer
    // A chip's timer is stopped before its sound is played. The repeated 305 finds no waiting chip
    // and 299 lies below the robot ids, so neither leaves a line.
    EXPECT_EQ((Lines{L"kill 305", L"sound Baccarat\\sound\\ADD_GOLD.mp3", L"kill 303",
                     L"sound Baccarat\\sound\\ADD_GOLD.mp3"}),
              TakeLog());
    EXPECT_EQ(200, View().GetAllJetton(ID_ZHUANG_JIA));
    EXPECT_EQ(8, m_pDlg->GetRobotQueue().GetActiveCount());
    EXPECT_EQ(2, m_pDlg->GetRobotQueue().GetFreeCount());

    // 100,000 becomes ten chips of 10,000; the pool reuses the freed items.
    m_pDlg->m_Random = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(Message(SUB_S_PLACE_JETTON, Jetton(1, ID_XIAN_JIA, 100000, 1)));
    EXPECT_EQ(10u, TakeLog().size());
    // 8 chips still wait and 10 are added. Two of the new ones take the freed items and eight are
    // made, so the pool holds 10 + 8 = 18.
    EXPECT_EQ(18, m_pDlg->GetRobotQueue().GetActiveCount());
    EXPECT_EQ(18, m_pDlg->GetRobotQueue().GetItemCount());
    // 313 is 302 + 11, the first chip of the second bet.
    m_pDlg->SendMessage(WM_TIMER, 313, 0);
    TakeLog();
    EXPECT_EQ(10000, View().GetAllJetton(ID_XIAN_JIA));

    // More than ten chips wait: a robot bet that would be cut shows at once.
    m_pDlg->m_Random = {0, 0};
    ASSERT_TRUE(Message(SUB_S_PLACE_JETTON, Jetton(0, ID_PING_JIA, 1000, 1)));
    EXPECT_EQ(Lines{L"sound Baccarat\\sound\\ADD_GOLD.mp3"}, TakeLog());
    EXPECT_EQ(llTotal + 1000, View().GetAllJetton(ID_PING_JIA));
    EXPECT_EQ(17, m_pDlg->GetRobotQueue().GetActiveCount());

    // The game end drops the chips not yet shown.
    ASSERT_TRUE(Message(SUB_S_GAME_END, End()));
    Lines Kills;
    for (const std::wstring& Line : TakeLog())
        if (Line.compare(0, 5, L"kill ") == 0) Kills.push_back(Line);
    // One stop for each waiting chip. Without it a timer of this game could fire in the next one,
    // where the numbers start again from 1.
    EXPECT_EQ(17u, Kills.size());
    EXPECT_EQ(0, m_pDlg->GetRobotQueue().GetActiveCount());
    EXPECT_EQ(1, m_pDlg->GetNextRobotTimer());
    // 304 belonged to a chip that was dropped unseen. It must show nothing, so the total stays at
    // the two chips shown earlier.
    m_pDlg->SendMessage(WM_TIMER, 304, 0);
    EXPECT_EQ(Lines{}, TakeLog());
    EXPECT_EQ(200, View().GetAllJetton(ID_ZHUANG_JIA));
}

// Ten chips waiting still take a robot bet into the queue; eleven do not.
TEST_F(BaccaratDialog, RobotChipsWaitingLimit) {
    StartBetting(1000000);
    // Sends one robot bet that chance allows to be cut. The list is refilled on each call, because
    // a bet shown at once leaves numbers over that would shift the next draws.
    auto Robot = [&]() {
        m_pDlg->m_Random = std::deque<int>(11, 0);
        return Message(SUB_S_PLACE_JETTON, Jetton(0, ID_XIAN_JIA, 1000, 1));
    };
    ASSERT_TRUE(Robot());
    ASSERT_EQ(10, m_pDlg->GetRobotQueue().GetActiveCount());
    ASSERT_TRUE(Robot());
    // The limit looks at the chips waiting before the bet. Ten is not over it, so the bet is taken
    // and the count may rise to 20.
    EXPECT_EQ(20, m_pDlg->GetRobotQueue().GetActiveCount()) << "ten waiting";
    // Fires the ids 303 to 311, nine chips of the first bet, which leaves 20 - 9 = 11.
    for (UINT nTimer = 303; nTimer < 303 + 9; nTimer++) m_pDlg->SendMessage(WM_TIMER, nTimer, 0);
    ASSERT_EQ(11, m_pDlg->GetRobotQueue().GetActiveCount());
    TakeLog();
    ASSERT_TRUE(Robot());
    EXPECT_EQ(11, m_pDlg->GetRobotQueue().GetActiveCount()) << "eleven waiting";
    EXPECT_EQ(Lines{L"sound Baccarat\\sound\\ADD_GOLD.mp3"}, TakeLog());
    // Nine chips of 100 were shown by timers, and the last bet of 1,000 at once.
    EXPECT_EQ(900 + 1000, View().GetAllJetton(ID_XIAN_JIA));
}

TEST(RobotJettonQueue, PoolListsAndMaximum) {
    CRobotJettonQueue Queue(2);
    tagRobotJetton* a = Queue.ActiveItem();
    tagRobotJetton* b = Queue.ActiveItem();
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(nullptr, Queue.ActiveItem()) << "the maximum is made";
    EXPECT_TRUE(Queue.FreeItem(a));
    EXPECT_FALSE(Queue.FreeItem(a)) << "no longer active";
    EXPECT_EQ(a, Queue.ActiveItem()) << "the last free item comes back";
    // Freeing moves the items to the free list and does not destroy them, so the number made stays
    // 2. Pointers such as a and b must not be used as active chips after this.
    Queue.FreeAllItem();
    EXPECT_EQ(0, Queue.GetActiveCount());
    EXPECT_EQ(2, Queue.GetFreeCount());
    EXPECT_EQ(2, Queue.GetItemCount());
}

// ---- The end and the next free time

TEST_F(BaccaratDialog, GameEndDealsAndFreeTimeClearsTheTable) {
    StartBetting(1000000);
    PlaceJetton(ID_XIAN_JIA, 1000);
    // A bet of 5,000,000 makes its area flash, so the end of the game has something to switch off.
    ASSERT_TRUE(Message(SUB_S_PLACE_JETTON, Jetton(3, ID_XIAN_JIA, 5000000, 0)));
    EXPECT_TRUE(View().IsJettonFlash(ID_XIAN_JIA));
    TakeLog();
    ASSERT_TRUE(Message(SUB_S_GAME_END, End()));
    EXPECT_EQ((Lines{L"clock 301 15", L"status 101"}), TakeLog());
    EXPECT_FALSE(m_pDlg->IsBettingOpen());
    EXPECT_FALSE(View().IsJettonFlash(ID_XIAN_JIA));
    EXPECT_TRUE(View().IsDispatchCard());
    const tagHandRecord& Hand = View().GetHandRecord();
    EXPECT_EQ(2, Hand.cbPlayerCount);
    EXPECT_EQ(3, Hand.cbBankerCount);
    // The six bytes are three slots for the player, then three for the banker. An unused slot
    // stays 0, so the counts tell how many are cards.
    EXPECT_EQ((std::vector<BYTE>{0x09, 0x19, 0, 0x02, 0x13, 0x24}), std::vector<BYTE>(Hand.cbCards, Hand.cbCards + 6));
    // The banker's new total waits in this field during the deal and becomes m_lBankerWinScore in
    // free time, as checked below.
    EXPECT_EQ(5600, View().m_lTmpBankerWinScore);
    EXPECT_EQ(4, View().m_wBankerTime);
    EXPECT_EQ(0xFF, View().m_cbAreaFlash);
    EXPECT_EQ(L"", EnabledChips());

    tagGameFree Free = {9};
    ASSERT_TRUE(Message(SUB_S_GAME_FREE, Free));
    EXPECT_EQ((Lines{L"clock 99 9", L"status 0"}), TakeLog());
    EXPECT_FALSE(View().IsDispatchCard()) << "the deal is finished";
    // The records lie in a ring, so the last index can be smaller than the first. Adding
    // MAX_SCORE_HISTORY before the remainder keeps the count from going negative.
    EXPECT_EQ(1, (View().GetRecordLast() - View().GetRecordFirst() + MAX_SCORE_HISTORY) % MAX_SCORE_HISTORY);
    const tagClientGameRecord& Game = View().GetRecord(View().GetRecordFirst());
    EXPECT_EQ(1u, Game.dwUserResult) << "the own score 2,000 won";
    // The record holds points, not numbers of cards: 9 + 9 counts 8, and 2 + 3 + 4 counts 9.
    EXPECT_EQ(8, Game.cbPlayerCount);
    EXPECT_EQ(9, Game.cbBankerCount);
    EXPECT_EQ(5600, View().m_lBankerWinScore);
    EXPECT_EQ(0, View().GetAllJetton(ID_XIAN_JIA));
    EXPECT_EQ(0, View().GetJettonPile(ID_XIAN_JIA).GetCount());
    EXPECT_EQ(0, m_pDlg->GetMeJetton(ID_XIAN_JIA));
    EXPECT_EQ(0, View().GetMeJetton(ID_XIAN_JIA));
}

TEST_F(BaccaratDialog, RecordsAppendInOrder) {
    tagServerGameRecord Records[3] = {{0, 1, 0, 8, 3}, {5, 0, 1, 2, 9}, {6, 0, 0, 4, 4}};
    ASSERT_TRUE(m_pDlg->OnGameMessage(SUB_S_SEND_RECORD, Records, sizeof(Records)));
    // The body is a plain array whose length follows from its size. A size of 0 is accepted and
    // adds no record.
    ASSERT_TRUE(m_pDlg->OnGameMessage(SUB_S_SEND_RECORD, Records, 0));
    EXPECT_EQ(3, View().GetRecordLast() - View().GetRecordFirst());
    for (int i = 0; i < 3; i++) {
        const tagClientGameRecord& r = View().GetRecord(View().GetRecordFirst() + i);
        // A server record does not say how the own user did, so the result stays 0.
        EXPECT_EQ(0u, r.dwUserResult);
        EXPECT_EQ(Records[i].cbPlayerCount, r.cbPlayerCount);
        EXPECT_EQ(Records[i].cbBankerCount, r.cbBankerCount);
        EXPECT_EQ(Records[i].cbKingWinner, r.cbKingWinner);
        EXPECT_EQ(Records[i].cbPlayerTwoPair, r.cbPlayerTwoPair);
        EXPECT_EQ(Records[i].cbBankerTwoPair, r.cbBankerTwoPair);
    }
}

// ---- Scenes of a game under way

TEST_F(BaccaratDialog, PlayingScenesRebuildTheTable) {
    tagStatusPlay Play = {};
    // Each area gets a different total, so a swapped index shows. The areas are numbered in
    // another order than the array: area 1 is the player at index 2, and so expects 3000.
    for (int i = 0; i < AREA_COUNT; i++) Play.llAllJettonScore[i] = 1000 * (i + 1);
    Play.llUserJettonScore[INDEX_XIAN_JIA] = 300;
    Play.llUserJettonScore[INDEX_ZHUANG_DUI_ZI] = 700;
    Play.llUserMaxScore = 40000;
    Play.llApplyCondition = 100000;
    Play.llAreaLimitScore = 3000000;
    Play.cbCardCount[0] = 3;
    Play.cbCardCount[1] = 2;
    const BYTE cbCards[2][3] = {{0x01, 0x02, 0x03}, {0x0A, 0x0B, 0}};
    memcpy(Play.cbTableCard, cbCards, sizeof(cbCards));
    Play.wBankerUser = INVALID_CHAIR;
    Play.wBankerTime = 3;
    Play.llBankerWinScore = 777;
    Play.cbSystemBanker = 1;
    Play.llEndUserScore = -300;
    Play.cbTimeLeave = 11;
    Play.cbGameStatus = GS_BETTING;
    ASSERT_TRUE(Scene(GS_BETTING, Play));
    EXPECT_EQ((Lines{L"status 100", L"clock 100 11"}), TakeLog());
    // Area arrays stand tie, banker, player, same-point tie, kings, pairs.
    const LONGLONG Totals[AREA_COUNT + 1] = {0, 3000, 1000, 2000, 6000, 5000, 4000, 7000, 8000};
    for (BYTE a = 1; a <= AREA_COUNT; a++) EXPECT_EQ(Totals[a], View().GetAllJetton(a)) << (int)a;
    EXPECT_EQ(300, View().GetMeJetton(ID_XIAN_JIA));
    EXPECT_EQ(700, m_pDlg->GetMeJetton(ID_ZHUANG_DUI_ZI));
    EXPECT_EQ(0, View().GetHandRecord().cbPlayerCount) << "betting: no cards";
    EXPECT_EQ(L"", EnabledChips()) << "a scene does not open the betting";
    EXPECT_EQ(L"join off shown, leave off hidden 212", BankerButtons()) << "score 50,000 below the condition";

    // The second scene needs a fresh frame, or the table built by the first could hide a fault.
    // The old dialog is deleted here, so the pointer is fetched again and the own score set anew.
    App().Drop();
    ASSERT_TRUE(App().InitInstance());
    m_pDlg = App().Dialog();
    m_pDlg->m_Me.lScore = 50000;
    TakeLog();
    Play.cbGameStatus = GS_GAME_END;
    ASSERT_TRUE(Scene(GS_GAME_END, Play));
    EXPECT_EQ((Lines{L"status 101", L"clock 301 11"}), TakeLog());
    EXPECT_FALSE(View().IsDispatchCard()) << "shown without dealing";
    EXPECT_EQ(3, View().GetHandRecord().cbPlayerCount);
    // Index 4 is the banker's second slot, after the player's three.
    EXPECT_EQ(0x0B, View().GetHandRecord().cbCards[4]);
}

// ---- The banker queue

TEST_F(BaccaratDialog, BankerQueueMessagesAndButtons) {
    m_pDlg->AddUser(7, L"玩家甲", 200000);
    m_pDlg->AddUser(8, L"玩家乙", 300000);
    ASSERT_TRUE(Scene(GS_FREE, FreeScene(100000, INVALID_CHAIR, 1, 10000, 1000000)));
    TakeLog();

    tagApplyBanker Apply = {7};
    ASSERT_TRUE(Message(SUB_S_APPLY_BANKER, Apply));
    Apply.wApplyUser = 5;
    ASSERT_TRUE(Message(SUB_S_APPLY_BANKER, Apply));
    Apply.wApplyUser = 40;  // an empty chair
    // The message counts as handled but adds no row, because GetTableUser has nobody in chair 40.
    ASSERT_TRUE(Message(SUB_S_APPLY_BANKER, Apply));
    CDlgApplyList& Queue = View().m_ApplyUser;
    ASSERT_EQ(2, Queue.GetUserCount());
    EXPECT_EQ(CString(L"玩家甲"), Queue.GetUserName(0));
    EXPECT_EQ(CString(L"200000"), Queue.GetUserScore(0));
    EXPECT_EQ(CString(L"player1"), Queue.GetUserName(1));
    // This list holds the chairs of the shown rows, so it must grow and shrink together with the
    // queue.
    ASSERT_EQ(2, View().m_ValleysList.GetCount());
    EXPECT_EQ(7, View().m_ValleysList[0]);
    EXPECT_TRUE(m_pDlg->IsApplied());
    EXPECT_EQ(L"join off hidden, leave on shown 212", BankerButtons());
    EXPECT_EQ(L"213 off, 212 off", BankButtons()) << "queued";

    // The own user becomes the banker: his row leaves the queue.
    tagChangeBanker Change = {};
    Change.wBankerUser = 5;
    Change.llBankerScore = 50000;
    // Set to a value other than 0 so that the reset by the change of banker can be seen.
    View().m_wBankerTime = 9;
    ASSERT_TRUE(Message(SUB_S_CHANGE_BANKER, Change));
    EXPECT_TRUE(View().IsShowChangeBanker());
    EXPECT_EQ(5, m_pDlg->GetBankerChair());
    EXPECT_EQ(0, View().m_wBankerTime);
    EXPECT_EQ(1, Queue.GetUserCount());
    EXPECT_EQ(1, View().m_ValleysList.GetCount());
    // The row is gone but the flag stays, as it also covers the user who holds the bank.
    EXPECT_TRUE(m_pDlg->IsApplied());
    EXPECT_EQ(L"join off hidden, leave on shown 180", BankerButtons()) << "the banker may leave in free time";
    ASSERT_TRUE(Message(SUB_S_GAME_START, Start(5, 100000)));
    EXPECT_EQ(L"join off hidden, leave off shown 180", BankerButtons()) << "but not while bets are taken";

    // 玩家甲 leaves the queue; the own user gives up the bank.
    ASSERT_TRUE(Message(SUB_S_CANCEL_BANKER, Cancel(7, L"玩家甲")));
    EXPECT_EQ(0, Queue.GetUserCount());
    EXPECT_EQ(0, View().m_ValleysList.GetCount());
    // Another user's cancel must not touch the own flag.
    EXPECT_TRUE(m_pDlg->IsApplied());
    Change.wBankerUser = 8;
    Change.llBankerScore = 300000;
    ASSERT_TRUE(Message(SUB_S_CHANGE_BANKER, Change));
    EXPECT_FALSE(m_pDlg->IsApplied());
    EXPECT_EQ(L"join on shown, leave off hidden 212", BankerButtons());
    // The game start wrote these lines; the queue and banker messages in between logged nothing.
    EXPECT_EQ((Lines{L"clock 100 20", L"status 100", L"sound Baccarat\\sound\\GAME_START.mp3"}), TakeLog());

    // Own cancel by name clears the flag.
    Apply.wApplyUser = 5;
    ASSERT_TRUE(Message(SUB_S_APPLY_BANKER, Apply));
    EXPECT_TRUE(m_pDlg->IsApplied());
    ASSERT_TRUE(Message(SUB_S_CANCEL_BANKER, Cancel(5, L"player1")));
    EXPECT_FALSE(m_pDlg->IsApplied());

    // Looking on: both banker buttons off, the join button shown.
    m_pDlg->m_bLookon = true;
    // The flag was changed behind the dialog's back without a message, so the buttons are
    // refreshed by hand.
    m_pDlg->UpdateButtonControl();
    EXPECT_EQ(L"join off shown, leave off hidden 212", BankerButtons());
    EXPECT_EQ(L"213 off, 212 off", BankButtons());
}

TEST_F(BaccaratDialog, BankerRequestsFromTheButtons) {
    ASSERT_TRUE(Scene(GS_FREE, FreeScene(100000, INVALID_CHAIR, 1, 10000, 1000000)));
    TakeLog();
    // The cases run on one dialog in this order, and each first sets the banker by message. The
    // score 9,999 is one short of the condition of 10,000. When the banker asks to join, nothing
    // is sent, and the flag is true because he holds the bank.
    struct {
        const wchar_t* pszWhat;
        LONGLONG lScore;
        bool bLookon;
        WORD wBanker;
        bool bJoin;
        Lines Sent;
        bool bApplied;
    } Cases[] = {
        {L"join", 50000, false, INVALID_CHAIR, true, {L"send 2 "}, true},
        {L"leave", 50000, false, INVALID_CHAIR, false, {L"send 3 "}, false},
        {L"join below the condition", 9999, false, INVALID_CHAIR, true, {}, false},
        {L"looking on", 50000, true, INVALID_CHAIR, true, {}, false},
        {L"the banker joins", 50000, false, 5, true, {}, true},
        {L"the banker gives up", 50000, false, 5, false, {L"send 3 "}, false},
    };
    for (auto& Case : Cases) {
        m_pDlg->m_Me.lScore = Case.lScore;
        m_pDlg->m_bLookon = Case.bLookon;
        tagChangeBanker Change = {};
        Change.wBankerUser = Case.wBanker;
        ASSERT_TRUE(Message(SUB_S_CHANGE_BANKER, Change));
        // The change of banker is only preparation; its lines must not count as sent by the
        // button.
        TakeLog();
        ApplyBanker(Case.bJoin);
        EXPECT_EQ(Case.Sent, TakeLog()) << Case.pszWhat;
        EXPECT_EQ(Case.bApplied, m_pDlg->IsApplied()) << Case.pszWhat;
    }
    // The view's other two messages are taken and do nothing.
    EXPECT_EQ(0, m_pDlg->SendMessage(WM_USER + 202, 0, 0));
    EXPECT_EQ(0, m_pDlg->SendMessage(WM_USER + 203, 0, 0));
    EXPECT_EQ(Lines{}, TakeLog());
}

// ---- Refusals

TEST_F(BaccaratDialog, WrongBodiesAreRefusedAndChangeNothing) {
    StartBetting(100000);
    struct {
        // The fixed bodies are tried just beside their size: 31 and 33 for the game start, 63 and
        // 65 for the end. The refusal must come before any field is read, as the buffer is no
        // larger than claimed apart from one spare byte.
        WORD wSub;
        WORD wSize;
    } Cases[] = {
        {SUB_S_GAME_FREE, 0},          {SUB_S_GAME_FREE, 2},          {SUB_S_GAME_START, 31},
        {SUB_S_GAME_START, 33},        {SUB_S_PLACE_JETTON, 23},      {SUB_S_GAME_END, 63},
        {SUB_S_GAME_END, 65},          {SUB_S_APPLY_BANKER, 1},       {SUB_S_CHANGE_BANKER, 15},
        {SUB_S_SEND_RECORD, 7},        {SUB_S_PLACE_JETTON_FAIL, 15}, {SUB_S_CANCEL_BANKER, 64},
        {SUB_S_CANCEL_BANKER, 67},
    };
    for (auto& Case : Cases) EXPECT_FALSE(Raw(Case.wSub, Case.wSize)) << Case.wSub << " size " << Case.wSize;
    // Bodies of the right size but outside the ranges.
    tagPlaceJettonFail Fail = {};
    EXPECT_FALSE(Message(SUB_S_PLACE_JETTON_FAIL, Fail)) << "area 0";
    Fail.cbJettonArea = 9;
    EXPECT_FALSE(Message(SUB_S_PLACE_JETTON_FAIL, Fail)) << "area 9";
    EXPECT_FALSE(Message(SUB_S_PLACE_JETTON, Jetton(1, 0, 100, 0))) << "area 0";
    // A well-formed body can still be refused: its size is right, but the chair lies outside the
    // table.
    EXPECT_FALSE(Message(SUB_S_GAME_START, Start(100, 1000))) << "chair 100";
    EXPECT_FALSE(m_pDlg->OnGameSceneMessage(5, false, nullptr, 0)) << "status 5";
    tagStatusFree Free = FreeScene(1, 2, 0, 3, 4);
    std::vector<BYTE> Data = Bytes(Free);
    EXPECT_FALSE(m_pDlg->OnGameSceneMessage(GS_FREE, false, Data.data(), 71));
    // The status selects the body that is expected, so a free scene's data does not pass in the
    // betting phase.
    EXPECT_FALSE(m_pDlg->OnGameSceneMessage(GS_BETTING, false, Data.data(), 72));
    // An unknown sub command is taken.
    EXPECT_TRUE(Raw(105, 4));
    EXPECT_EQ(Lines{}, TakeLog());
    // The refused start carried 1000 and the refused scenes a maximum of 1, so the old 100,000
    // shows that nothing was copied before the checks.
    EXPECT_EQ(100000, m_pDlg->GetMeMaxScore());
    EXPECT_EQ(GS_BETTING, m_pDlg->m_cbStatus);
    EXPECT_TRUE(m_pDlg->IsBettingOpen());
    EXPECT_EQ(L"100 1000 10000 100000", EnabledChips());
}

}  // namespace
