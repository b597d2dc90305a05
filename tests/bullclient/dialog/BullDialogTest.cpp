// The ox game dialog's table against a recording sink: each server message
// and scene as the sequence of what it sets on the frame and the view and
// what it sends, the betting limits, the bets as their bytes, the robot
// bets' delays driven tick by tick, the banker requests, the opening of the
// hands and the refusals (each with its AssertCode line and no change).
#include <gtest/gtest.h>
#include <string.h>
#include <wchar.h>

#include <algorithm>

#include <string>
#include <vector>

#include "BullTableSinkLog.h"
#include "support/AssertLines.h"

using bulltest::CSinkLog;
using Lines = std::vector<std::string>;

namespace {

const WORD kMe = 5;
const WORD kRobot = 7;
const WORD kOther = 9;
const WORD kBanker = 3;
const char kButtonsCanApply[] = "banker buttons apply 1 cancel 0 shown apply BT_CANCEL_APPLY";

class BullDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { zqtest::ScratchLogFolder(L"BullDialogTest"); }

    void SetUp() override {
        m_Sink.m_pMe = &m_Sink.AddUser(kMe, 10001, L"player1", 500000);
        m_Sink.AddUser(kRobot, 20008, L"玩家0008", 30000);
        m_Sink.AddUser(kOther, 10002, L"player2", 90000);
        m_Sink.AddUser(kBanker, 20004, L"玩家0004", 8000000);
        CBullTable::SetRobotCounter(1);
        zqtest::TakeAssertLines();
    }

    static tagStatusFree FreeScene() {
        tagStatusFree Scene = {};
        Scene.cbLowMultiple = 0;
        Scene.cbTimeLeave = 7;
        Scene.llUserMaxScore = 1000000;
        Scene.wBankerUser = kBanker;
        Scene.wBankerTime = 2;
        Scene.llBankerWinScore = 1500;
        Scene.llBankerScore = 8000000;
        Scene.cbSystemBanker = 1;
        Scene.llApplyCondition = 100000;
        Scene.llAreaLimitScore = 5000000;
        return Scene;
    }

    static tagGameStart Start(WORD wBanker = kBanker, BYTE cbSeconds = 20) {
        tagGameStart Body = {};
        Body.wBankerUser = wBanker;
        Body.llBankerScore = 8000000;
        Body.llUserMaxScore = 1000000;
        Body.cbTimeLeave = cbSeconds;
        Body.dwRealPlayer[kMe] = 1;
        Body.dwRealPlayer[kOther] = 1;
        Body.dwRealPlayer[50] = 1;  // no user there: no row
        return Body;
    }

    template <class T> bool Message(WORD wSub, const T& Body) { return m_Table.OnGameMessage(wSub, &Body, sizeof(Body)); }

    // A free scene, then the start of a game (betting, the own chip 0).
    void ToBetting() {
        tagStatusFree Scene = FreeScene();
        ASSERT_TRUE(m_Table.OnGameScene(GS_FREE, &Scene, sizeof(Scene)));
        ASSERT_TRUE(Message(SUB_S_GAME_START, Start()));
        m_Sink.Take();
    }

    tagPlaceJetton Bet(WORD wChair, BYTE cbArea, LONGLONG llScore, BYTE cbRobot) {
        tagPlaceJetton Body = {};
        Body.wChairID = wChair;
        Body.cbJettonArea = cbArea;
        Body.llJettonScore = llScore;
        Body.cbAndroid = cbRobot;
        return Body;
    }

    CSinkLog m_Sink;
    CBullTable m_Table{m_Sink};
};

TEST_F(BullDialog, FreeSceneThenGameStart) {
    m_Sink.m_pMe->dwUserRight = UR_GAME_CONTROL;
    tagStatusFree Scene = FreeScene();
    ASSERT_TRUE(m_Table.OnGameScene(GS_FREE, &Scene, sizeof(Scene)));
    EXPECT_EQ((Lines{"me max 1000000", "me chair 5", "area limit 5000000", "banker 20004 8000000",
                     "banker games 2 result 1500", "system banker 1", "operator buttons", "clock 99 7", "status 0",
                     "me score 500000", "chip 0", "chips 00000000", kButtonsCanApply, "refresh"}),
              m_Sink.Take());
    EXPECT_EQ(100000, m_Table.GetApplyCondition());
    EXPECT_EQ(0, m_Table.GetLogic().GetLowMultiple());

    ASSERT_TRUE(Message(SUB_S_GAME_START, Start()));
    // Chips by the smaller of the view's 0x7FFFFFFF and 1,000,000 / 10.
    EXPECT_EQ((Lines{"kill deal timers", "banker 20004 8000000", "areas shown", "me max 1000000", "clock 100 20",
                     "status 100", "robot timer on", "chips 11111100", kButtonsCanApply, "sound GAME_START",
                     "bets clear", "bets insert 5 player1 0 0 0 0", "bets insert 9 player2 0 0 0 0"}),
              m_Sink.Take());
}

// Who may bet, and how far the chips go: U = min(view's R, (limit - own
// bets) / H); the current chip falls back to the largest of 5,000,000 to
// 100 within U.
TEST_F(BullDialog, BettingLimits) {
    struct Case {
        const char* name;
        BYTE cbLow;
        LONGLONG llOwnBets;  // on area 1
        LONGLONG llViewMax;
        LONGLONG llChip;
        WORD wBanker;
        bool bLookon;
        BYTE cbStatus;  // own user
        const char* chips;
        LONGLONG llChipAfter;
    } Cases[] = {
        {"normal rule, R below M", 0, 50000, 80000, 100000, kBanker, false, USER_PLAYING, "chips 11111000", 10000},
        {"low rule", 1, 400000, 0x7FFFFFFF, 1000000, kBanker, false, USER_PLAYING, "chips 11111100", 100000},
        {"U between chips", 0, 0, 999, 1000, kBanker, false, USER_PLAYING, "chips 11100000", 100},
        {"U below every fallback", 0, 0, 99, 10, kBanker, false, USER_PLAYING, "chips 11000000", 10},
        {"U below 100 with a big chip", 0, 0, 99, 1000, kBanker, false, USER_PLAYING, "chips 11000000", 0},
        {"own chair is the banker", 0, 0, 80000, 100, kMe, false, USER_PLAYING, "chips 00000000", 0},
        {"watching", 0, 0, 80000, 100, kBanker, true, USER_PLAYING, "chips 00000000", 0},
        {"seated, not playing", 0, 0, 80000, 100, kBanker, false, USER_SEATED, "chips 00000000", 0},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        CSinkLog Sink;
        Sink.m_pMe = &Sink.AddUser(kMe, 10001, L"player1", 500000, c.cbStatus);
        Sink.AddUser(kBanker, 20004, L"玩家0004", 8000000);
        CBullTable Table(Sink);
        tagStatusPlay Scene = {};
        Scene.cbLowMultiple = c.cbLow;
        Scene.llUserJettonScore[1] = c.llOwnBets;
        Scene.llUserMaxScore = 1000000;
        Scene.llAreaLimitScore = 5000000;
        Scene.wBankerUser = c.wBanker;
        Scene.cbTimeLeave = 10;
        Scene.cbGameStatus = GS_BETTING;
        Sink.m_bLookon = c.bLookon;
        Sink.m_llUserMaxJetton = c.llViewMax;
        ASSERT_TRUE(Table.OnGameScene(GS_BETTING, &Scene, sizeof(Scene)));
        Sink.Take();
        Sink.m_llCurrentJetton = c.llChip;
        Table.UpdateButtonControl();
        Lines Got = Sink.Take();
        ASSERT_GE(Got.size(), 2u);
        EXPECT_EQ(c.chips, Got[Got.size() - 2]);
        EXPECT_EQ(c.llChipAfter, Sink.m_llCurrentJetton);
    }
}

TEST_F(BullDialog, PlayingSceneRebuildsTheTable) {
    tagStatusPlay Scene = {};
    Scene.cbLowMultiple = 1;
    Scene.llAllJettonScore[1] = 1000;
    Scene.llAllJettonScore[4] = 40000;
    Scene.llUserJettonScore[4] = 100;
    Scene.llUserMaxScore = 600000;
    Scene.llApplyCondition = 100000;
    Scene.llAreaLimitScore = 500000;
    for (int i = 0; i < HAND_COUNT; i++)
        for (int j = 0; j < 5; j++) Scene.cbTableCard[i][j] = (BYTE)(0x01 + j + 0x10 * (i % 4));
    Scene.wBankerUser = INVALID_CHAIR;
    Scene.cbSystemBanker = 1;
    Scene.llEndUserScore[3] = -200;
    Scene.cbTimeLeave = 5;
    Scene.cbGameStatus = GS_GAME_END;
    for (int i = 0; i < HAND_COUNT; i++) m_Sink.m_bOpenMode[i] = false;
    ASSERT_TRUE(m_Table.OnGameScene(GS_GAME_END, &Scene, sizeof(Scene)));
    EXPECT_EQ((Lines{"me max 600000", "me chair 5", "area limit 500000", "banker 0 0", "banker games 0 result 0",
                     "system banker 1", "status 101", "place 1 1000", "me bet 1 0", "place 2 0", "me bet 2 0",
                     "place 3 0", "me bet 3 0", "place 4 40000", "me bet 4 100",
                     "cards 0102030405111213141521222324253132333435" "0102030405",
                     "show all cards", "end score 0 0 0 -200", "me score 500000", "clock 301 5", "chip 0",
                     "chips 00000000", kButtonsCanApply, "refresh"}),
              m_Sink.Take());
    EXPECT_EQ(1, m_Table.GetLogic().GetLowMultiple());
    EXPECT_EQ(100, m_Table.GetMeJetton(4));
}

// The own bet: shown and sent at once, as its 16 bytes; the refusals.
TEST_F(BullDialog, OwnBetsAreSentAsTheirBytes) {
    ToBetting();
    m_Sink.m_llCurrentJetton = 1000;
    m_Table.OnPlaceJetton(2, 1000);
    // (1,000,000 - 1,000) / 10 leaves the 100,000 chip out.
    EXPECT_EQ((Lines{"me bet 2 1000", "send 1 0200000000000000" "e803000000000000", "chips 11111000",
                     kButtonsCanApply, "place 2 1000", "sound ADD_GOLD"}),
              m_Sink.Take());
    EXPECT_EQ(1000, m_Table.GetMeJetton(2));
    // The server's echo of the own bet is not shown again, but listed.
    ASSERT_TRUE(Message(SUB_S_PLACE_JETTON, Bet(kMe, 2, 1000, 0)));
    EXPECT_EQ((Lines{"bets update 5 player1 0 1000 0 0 (insert)", "chips 11111000", kButtonsCanApply}),
              m_Sink.Take());

    // A chip that is not the current one, or an area out of range: logged, nothing.
    m_Table.OnPlaceJetton(2, 100);
    m_Table.OnPlaceJetton(5, 1000);
    m_Table.OnPlaceJetton(0, 1000);
    EXPECT_EQ(Lines{}, m_Sink.Take());
    EXPECT_EQ(3u, zqtest::TakeAssertLines().size());
    // After the clock's end only the buttons change.
    m_Sink.m_cbStatus = GS_GAME_END;
    m_Table.OnPlaceJetton(2, 1000);
    EXPECT_EQ((Lines{"chip 0", "chips 00000000", kButtonsCanApply}), m_Sink.Take());
    EXPECT_EQ(1000, m_Table.GetMeJetton(2));

    // The server refuses it: taken back from the view and the own bet.
    tagPlaceJettonFail Fail = {};
    Fail.wPlaceUser = kMe;
    Fail.cbJettonArea = 2;
    Fail.llPlaceScore = 1000;
    ASSERT_TRUE(Message(SUB_S_PLACE_JETTON_FAIL, Fail));
    EXPECT_EQ((Lines{"place 2 -1000", "me bet 2 0"}), m_Sink.Take());
    // More than was bet: refused, nothing changes.
    ASSERT_FALSE(Message(SUB_S_PLACE_JETTON_FAIL, Fail));
    EXPECT_EQ(Lines{}, m_Sink.Take());
    EXPECT_EQ(1u, zqtest::TakeAssertLines().size());
    // Another player's refusal only takes the amount off the view.
    Fail.wPlaceUser = kOther;
    ASSERT_TRUE(Message(SUB_S_PLACE_JETTON_FAIL, Fail));
    EXPECT_EQ((Lines{"place 2 -1000"}), m_Sink.Take());
}

TEST_F(BullDialog, BankerIgnoresOwnClicks) {
    tagStatusFree Scene = FreeScene();
    ASSERT_TRUE(m_Table.OnGameScene(GS_FREE, &Scene, sizeof(Scene)));
    ASSERT_TRUE(Message(SUB_S_GAME_START, Start(kMe)));
    m_Sink.Take();
    m_Sink.m_llCurrentJetton = 0;
    m_Table.OnPlaceJetton(1, 0);
    m_Table.OnApplyBanker(true);
    EXPECT_EQ(Lines{}, m_Sink.Take());
}

// Robot bets wait ((rand() + 3K + chair) mod 10) x 100 + 100 ms on ticks of
// 100 ms; K runs 1, 2, 3, 1.
TEST_F(BullDialog, RobotBetsAreShownAfterTheirDelays) {
    ToBetting();
    m_Sink.m_nRandom = 12;
    ASSERT_TRUE(Message(SUB_S_PLACE_JETTON, Bet(kRobot, 3, 10000, 1)));  // (12 + 3 + 7) % 10 -> 300 ms
    EXPECT_EQ(2, CBullTable::GetRobotCounter());
    ASSERT_TRUE(Message(SUB_S_PLACE_JETTON, Bet(kRobot, 1, 100, 1)));  // (12 + 6 + 7) % 10 -> 600 ms
    ASSERT_TRUE(Message(SUB_S_PLACE_JETTON, Bet(2, 4, 1000, 1)));      // (12 + 9 + 2) % 10 -> 400 ms
    EXPECT_EQ(1, CBullTable::GetRobotCounter());
    ASSERT_TRUE(Message(SUB_S_PLACE_JETTON, Bet(0, 2, 1, 1)));  // (12 + 3 + 0) % 10 -> 600 ms
    m_Sink.Take();
    EXPECT_EQ(4u, m_Table.GetRobotCount());

    Lines Shown;
    for (int nTick = 1; nTick <= 7; nTick++) {
        m_Table.OnRobotTimer();
        for (const std::string& Line : m_Sink.Take())
            if (Line.compare(0, 6, "place ") == 0) Shown.push_back(std::to_string(nTick * 100) + " " + Line);
    }
    // Due entries go from the newest to the oldest within a tick.
    EXPECT_EQ((Lines{"300 place 3 10000", "400 place 4 1000", "600 place 2 1", "600 place 1 100"}), Shown);
    EXPECT_EQ(0u, m_Table.GetRobotCount());

    // A real player's bet is shown at once and listed; the start empties the queue.
    ASSERT_TRUE(Message(SUB_S_PLACE_JETTON, Bet(kOther, 1, 5000, 0)));
    EXPECT_EQ((Lines{"bets update 9 player2 5000 0 0 0 (insert)", "place 1 5000", "sound ADD_GOLD",
                     "chips 11111100", kButtonsCanApply}),
              m_Sink.Take());
    EXPECT_EQ(5000, m_Table.GetRealJetton(1, kOther));
    ASSERT_TRUE(Message(SUB_S_PLACE_JETTON, Bet(kRobot, 3, 10, 1)));
    ASSERT_TRUE(Message(SUB_S_GAME_START, Start()));
    EXPECT_EQ(0u, m_Table.GetRobotCount());
}

TEST_F(BullDialog, EndDealOpeningAndFree) {
    ToBetting();
    tagGameEnd End = {};
    End.cbTimeLeave = 15;
    const BYTE Hands[HAND_COUNT][5] = {{0x01, 0x09, 0x0A, 0x0B, 0x0C},   // ox-ox
                                       {0x01, 0x02, 0x03, 0x04, 0x05},   // ox 5
                                       {0x01, 0x11, 0x04, 0x0A, 0x1A},   // no ox
                                       {0x0A, 0x0B, 0x0C, 0x0D, 0x1D},   // four faces
                                       {0x02, 0x12, 0x26, 0x3A, 0x41}};  // small joker
    memcpy(End.cbTableCard, Hands, sizeof(Hands));
    End.cbDealCard = 0x27;
    End.llUserScore[1] = -1000;
    End.llBankerTotalScore = 2500;
    End.wBankerTime = 3;
    ASSERT_TRUE(Message(SUB_S_GAME_END, End));
    EXPECT_EQ((Lines{"status 101", "chip 0", "chips 00000000", kButtonsCanApply, "results hidden", "clock 301 15",
                     "cards 0109" "0a0b0c0102030405011104" "0a1a0a0b0c0d1d0212263a41", "deal card 27", "dispatch",
                     "banker games 3 result 2500", "end score 0 -1000 0 0"}),
              m_Sink.Take());

    // The view has dealt: every hand may be opened by dragging.
    memcpy(m_Sink.m_cbHands, Hands, sizeof(Hands));
    m_Table.OnOpenCardEnable();
    EXPECT_EQ((Lines{"open mode 0 1", "open mode 1 1", "open mode 2 1", "open mode 3 1", "open mode 4 1"}),
              m_Sink.Take());
    m_Table.OnCardOpened(1);
    // Ox 5: an ox group of ten, then the point cards.
    EXPECT_EQ((Lines{"arrange 1 050302|0401", "open mode 1 0", "type 1 5", "type animation 1"}), m_Sink.Take());
    m_Table.OnCardOpened(1);  // already open
    m_Table.OnCardOpened(5);
    EXPECT_EQ(Lines{}, m_Sink.Take());
    m_Table.OnCardOpened(2);
    m_Table.OnCardOpened(4);
    // No ox: sorted; the small joker's ox-ox shows as index 10.
    EXPECT_EQ((Lines{"arrange 2 1a0a04|1101", "open mode 2 0", "type 2 0", "type animation 2",
                     "arrange 4 261202|3a41", "open mode 4 0", "type 4 10", "type animation 4"}),
              m_Sink.Take());
    // At 5 seconds left the rest open; the last one records the game.
    ASSERT_TRUE(m_Table.OnTimerMessage(kMe, 6, IDI_DISPATCH_CARD));
    EXPECT_EQ(Lines{}, m_Sink.Take());
    ASSERT_TRUE(m_Table.OnTimerMessage(kMe, 5, IDI_DISPATCH_CARD));
    Lines Got = m_Sink.Take();
    ASSERT_EQ(10u, Got.size());
    EXPECT_EQ("type 0 10", Got[2]);
    EXPECT_EQ("type 3 10", Got[6]);
    EXPECT_EQ((Lines{"finish game 1", "results shown"}), Lines(Got.end() - 2, Got.end()));
    m_Table.OnTimerMessage(kMe, 4, IDI_DISPATCH_CARD);
    EXPECT_EQ(Lines{}, m_Sink.Take());

    tagGameFree Free = {12};
    m_Sink.AddUser(kOther, 10002, L"player2", 95000);
    ASSERT_TRUE(Message(SUB_S_GAME_FREE, Free));
    EXPECT_EQ((Lines{"clock 99 12", "robot timer off", "status 0", "me score 500000", "finish game 1",
                     "reset round", "me bet 1 0", "me bet 2 0", "me bet 3 0", "me bet 4 0", "chip 0",
                     "chips 00000000", kButtonsCanApply, "queue update 玩家0004 8000000",
                     "queue update player1 500000", "queue update 玩家0008 30000", "queue update player2 95000",
                     "bets clear"}),
              m_Sink.Take());
}

TEST_F(BullDialog, BettingClock) {
    ToBetting();
    for (UINT nLeft : {5u, 3u}) m_Table.OnTimerMessage(kMe, nLeft, IDI_PLACE_JETTON);
    EXPECT_EQ((Lines{"sound TIME_WARIMG"}), m_Sink.Take());
    m_Sink.m_bSound = false;
    m_Table.OnTimerMessage(kMe, 0, IDI_PLACE_JETTON);
    EXPECT_EQ((Lines{"chip 0", "areas hidden", "chips 00000000",
                     "banker buttons apply 0 cancel 0 shown apply BT_CANCEL_APPLY"}),
              m_Sink.Take());
}

TEST_F(BullDialog, BankerQueueAndChanges) {
    tagStatusFree Scene = FreeScene();
    ASSERT_TRUE(m_Table.OnGameScene(GS_FREE, &Scene, sizeof(Scene)));
    m_Sink.Take();
    // Apply: sent without a body, the button turns to cancel.
    m_Table.OnApplyBanker(true);
    EXPECT_EQ((Lines{"send 2 ", "chip 0", "chips 00000000",
                     "banker buttons apply 0 cancel 1 shown cancel BT_CANCEL_APPLY"}),
              m_Sink.Take());
    tagApplyBanker Apply = {kMe};
    ASSERT_TRUE(Message(SUB_S_APPLY_BANKER, Apply));
    Apply.wApplyUser = kRobot;
    ASSERT_TRUE(Message(SUB_S_APPLY_BANKER, Apply));
    Apply.wApplyUser = 60;  // nobody there: no entry
    ASSERT_TRUE(Message(SUB_S_APPLY_BANKER, Apply));
    const char kQueued[] = "banker buttons apply 0 cancel 1 shown cancel BT_CANCEL_APPLY";
    EXPECT_EQ((Lines{"queue insert player1 500000", "refresh", "chip 0", "chips 00000000", kQueued,
                     "queue insert 玩家0008 30000", "refresh", "chip 0", "chips 00000000", kQueued, "chip 0",
                     "chips 00000000", kQueued}),
              m_Sink.Take());
    // Another player leaves the queue; the own flag stays.
    tagCancelBanker Cancel = {};
    wcscpy(Cancel.szCancelUser, L"玩家0008");
    ASSERT_TRUE(Message(SUB_S_CANCEL_BANKER, Cancel));
    EXPECT_EQ((Lines{"queue delete 玩家0008", "chip 0", "chips 00000000", kQueued, "refresh"}), m_Sink.Take());
    EXPECT_TRUE(m_Table.IsApplied());

    // The queue's player becomes the banker.
    tagChangeBanker Change = {};
    Change.wBankerUser = kMe;
    Change.llBankerScore = 500000;
    ASSERT_TRUE(Message(SUB_S_CHANGE_BANKER, Change));
    EXPECT_EQ((Lines{"change banker notice 1", "banker 10001 500000", "banker record reset",
                     "queue delete player1", "chip 0", "chips 00000000",
                     "banker buttons apply 0 cancel 1 shown cancel BT_CANCEL_BANKER", "refresh"}),
              m_Sink.Take());
    EXPECT_TRUE(m_Table.IsApplied());
    // The banker's cancel: disabled while betting, sent in the free status.
    ASSERT_TRUE(Message(SUB_S_GAME_START, Start(kMe)));
    Lines Got = m_Sink.Take();
    EXPECT_NE(Got.end(), std::find(Got.begin(), Got.end(),
                                   "banker buttons apply 0 cancel 0 shown cancel BT_CANCEL_BANKER"));
    tagGameFree Free = {5};
    ASSERT_TRUE(Message(SUB_S_GAME_FREE, Free));
    m_Sink.Take();
    m_Table.OnApplyBanker(false);
    EXPECT_EQ((Lines{"send 3 ", "chip 0", "chips 00000000",
                     "banker buttons apply 0 cancel 0 shown apply BT_CANCEL_BANKER"}),
              m_Sink.Take());
    // The bank goes to the system: the own flag falls.
    Change.wBankerUser = INVALID_CHAIR;
    Change.llBankerScore = 0;
    ASSERT_TRUE(Message(SUB_S_CHANGE_BANKER, Change));
    EXPECT_FALSE(m_Table.IsApplied());
    EXPECT_EQ(INVALID_CHAIR, m_Table.GetBankerChair());
}

// Wrong sizes and ranges: logged, refused, nothing set or sent. An unknown
// message is logged and accepted.
TEST_F(BullDialog, RefusalsChangeNothing) {
    ToBetting();
    BYTE cbBody[700] = {};
    struct Case {
        WORD wSub;
        WORD wSize;
        bool bAccepted;
    } Cases[] = {
        {SUB_S_GAME_FREE, 0, false},        {SUB_S_GAME_FREE, 2, false},
        {SUB_S_GAME_START, 431, false},     {SUB_S_PLACE_JETTON, 25, false},
        {SUB_S_GAME_END, 95, false},        {SUB_S_APPLY_BANKER, 1, false},
        {SUB_S_CHANGE_BANKER, 15, false},   {SUB_S_SEND_RECORD, 6, false},
        {SUB_S_PLACE_JETTON_FAIL, 17, false}, {SUB_S_CANCEL_BANKER, 62, false},
        {SUB_S_CONTROL_REPLY, 21, false},   {SUB_S_PLAYER_BETS, 111, false},
        {SUB_S_PLACE_JETTON, 24, false},    // area 0
        {SUB_S_PLACE_JETTON_FAIL, 16, false},  // area 0
        {SUB_S_SEND_RECORD, 0, true},       {77, 3, true},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(std::to_string(c.wSub) + "/" + std::to_string(c.wSize));
        EXPECT_EQ(c.bAccepted, m_Table.OnGameMessage(c.wSub, cbBody, c.wSize));
        EXPECT_EQ(Lines{}, m_Sink.Take());
        bool bEmptyRecords = c.wSub == SUB_S_SEND_RECORD && c.wSize == 0;
        EXPECT_EQ(bEmptyRecords ? 0u : 1u, zqtest::TakeAssertLines().size());
    }
    EXPECT_EQ(GS_BETTING, m_Sink.m_cbStatus);
    // Scenes: another status, or a size that is not the status's record.
    tagStatusPlay Play = {};
    Play.cbGameStatus = GS_BETTING;
    EXPECT_FALSE(m_Table.OnGameScene(5, &Play, sizeof(Play)));
    EXPECT_FALSE(m_Table.OnGameScene(GS_FREE, &Play, sizeof(Play)));
    EXPECT_FALSE(m_Table.OnGameScene(GS_GAME_END, &Play, sizeof(Play) - 1));
    EXPECT_EQ(Lines{}, m_Sink.Take());
    EXPECT_EQ(3u, zqtest::TakeAssertLines().size());
}

// The operator's messages: the control request sent as its 21 bytes, the
// reply handed on, the bet list's rows (a listed player gets a second row).
TEST_F(BullDialog, OperatorMessages) {
    const BYTE cbAreas[AREA_COUNT] = {1, 0, 1, 0};
    m_Table.OnControlRequest(MakeControlRequest(1, 3, 3, cbAreas));
    EXPECT_EQ((Lines{"send 5 010303010001000000000000000000000000000000"}), m_Sink.Take());
    tagControlReply Reply = {};
    Reply.cbReplyCode = 1;
    Reply.cbResult = 2;
    ASSERT_TRUE(Message(SUB_S_CONTROL_REPLY, Reply));
    EXPECT_EQ((Lines{"control reply 01020000" "00000000" "0000000000000000000000000000"}), m_Sink.Take());

    tagPlayerBets Bets = {};
    Bets.wChairID = kOther;
    wcscpy(Bets.szNickName, L"player2");
    Bets.llAreaBet[0] = 100;
    Bets.llAreaBet[3] = 2000;
    ASSERT_TRUE(Message(SUB_S_PLAYER_BETS, Bets));
    ASSERT_TRUE(Message(SUB_S_PLAYER_BETS, Bets));
    EXPECT_EQ((Lines{"bets insert 9 player2 100 0 0 2000", "bets insert 9 player2 100 0 0 2000"}), m_Sink.Take());
    EXPECT_EQ(2000, m_Table.GetRealJetton(4, kOther));
}

}  // namespace
