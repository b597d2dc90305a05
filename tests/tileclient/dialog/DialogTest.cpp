// The mahjong dialog against a recording table and kernel: each server
// message's queued actions as the sequence of what the dialog sets on the
// table, the player's requests as the exact bytes sent, the turn clock's
// time-outs and trusteeship, the end of a game, the sound files and the
// refusals.
#include <gtest/gtest.h>
#include <string.h>

#include "DialogFixture.h"
#include "components/courier/HintMsgBox.h"

using namespace tiledialog;
using zqtest::TakeLog;

namespace {

const BYTE kWild = 0x37;
// 1-2-3 and 4-5-6 of characters, 1-2-3 of bamboos and dots, the 7 of dots and the north wind.
const BYTE kHand[14] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x27, 0x34};

// Answers in place of a modal box, which would otherwise hold up the run, and leaves the text in
// the log.
int AnswerBox(const wchar_t* pszText, UINT, UINT, const wchar_t*) {
    zqtest::Record(L"box %s", pszText);
    return IDOK;
}

class TileDialog : public ::testing::Test {
protected:
    // The order matters: the hook and the cleared profile must be in place before InitInstance,
    // which creates the dialog and reads the options. The recorders can only go in once the dialog
    // exists.
    void SetUp() override {
        SetInformationAnswerHook(AnswerBox);
        // A null key deletes the whole section, so an option stored when an earlier test's dialog
        // closed cannot reach this one.
        App().WriteProfileString(L"GameOption", nullptr, nullptr);
        ASSERT_TRUE(App().InitInstance());
        m_pDlg = App().Dialog();
        ASSERT_NE(nullptr, m_pDlg);
        m_pDlg->UseRecorders();
        m_pTable = static_cast<CRecordingTable*>(m_pDlg->GetTable());
        // The options read at the start may have set this, so it is forced off. Moves then end
        // inside StartMove unless a test turns animation on.
        m_pTable->m_bAnimate = false;
        m_pDlg->SetSound(false);
        // Drops whatever the start-up logged, so each test begins with an empty log.
        TakeLog();
    }
    // The dialog is dropped while the hook is still set, so a box raised during closing is
    // answered too. The last TakeLog keeps the closing lines out of the next test.
    void TearDown() override {
        App().DropDialog();
        SetInformationAnswerHook(nullptr);
        TakeLog();
    }

    // Chair numbers here are the server's, not view chairs. The body starts zeroed, so with 13
    // tiles the fourteenth place stays 0. Pass 14 tiles only when the own chair is the banker.
    static tagGameStart Start(WORD wBanker, WORD wMe, const BYTE* pTiles, BYTE cbCount) {
        tagGameStart Body = {};
        Body.cbWildTile = kWild;
        Body.dwDice = 0x0304;
        Body.wBankerUser = wBanker;
        Body.wCurrentUser = wBanker;
        Body.wDrawWallUser = wBanker;
        Body.wReplaceWallUser = wBanker;
        // 20 + 34 = 54 tiles are taken, which agrees with the deal: three rounds of 4 tiles to 4
        // chairs make 48, one more each makes 52, then come the banker's extra tile and one last
        // single move.
        Body.cbTakenCount[wBanker][1] = 20;
        Body.cbTakenCount[(wBanker + 1) % 4][1] = 34;
        memcpy(Body.cbCardData, pTiles, cbCount);
        Body.wFlowerUser = INVALID_CHAIR;
        Body.cbRoundWind = 1;
        (void)wMe;
        return Body;
    }
    // A game dealt to its end: the start, the dice's end, the deal.
    void Deal(const tagGameStart& Body) {
        // A failed ASSERT in a helper leaves only the helper, so the calling test would still run
        // on.
        ASSERT_TRUE(m_pDlg->Message(SUB_S_GAME_START, Body));
        // The parameters are the two dice. The table reports the end of a move with the same
        // message and zeros, so this one call starts the deal and, with animation off, also
        // finishes it.
        m_pDlg->Send(WM_USER + 103, 4, 3);
    }
    void DealOwnBanker() { Deal(Start(1, 1, kHand, 14)); }
    // The hand control of view chair 2: its tiles and its drawn tile.
    std::wstring OwnHand() {
        CCardControl& Hand = m_pTable->m_Hands[2];
        std::wstring Out;
        for (int i = 0; i < Hand.GetHandCount(); i++) {
            BYTE b = Hand.GetHandTile(i);
            Out += Hex(&b, 1) + L" ";
        }
        BYTE c = Hand.GetCurrentTile();
        return Out + L"| " + Hex(&c, 1);
    }

    CTestDialog* m_pDlg = nullptr;
    CRecordingTable* m_pTable = nullptr;
};

// ---- The start of a game and the deal

TEST_F(TileDialog, GameStartDealsFromTheDiceToTheOwnTurn) {
    // The kernel turns chair c into view chair (c + 4 - 1 + 2) % 4 for own chair 1. Chairs 0, 1,
    // 2, 3 therefore appear as 1, 2, 3, 0 in all expected lines.
    ASSERT_TRUE(m_pDlg->Message(SUB_S_GAME_START, Start(1, 1, kHand, 14)));
    Lines Log = TakeLog();
    EXPECT_EQ((Lines{L"status 101", L"clock 200 stop", L"button 100 show 0", L"wind 1", L"banker 2", L"dice 0304"}),
              Only(Log, {L"status", L"clock 200", L"button 100", L"wind", L"banker 2", L"dice"}));
    EXPECT_EQ((Lines{L"button 109 show 1", L"button 109 enable 1"}), Only(Log, {L"button 109"}));
    // The 18 deals are 3 x 4 packets of four, 4 single tiles, the banker's extra one and the
    // closing move at view chair 4.
    EXPECT_EQ(19, m_pDlg->GetQueueCount()) << "the dice and 18 deals";
    // The count is already final here, although no deal has been shown yet.
    EXPECT_EQ(90, m_pDlg->GetLeftCount());

    // The dice's end writes both dice, then the deal plays out (animation off).
    m_pDlg->Send(WM_USER + 103, 4, 3);
    Log = TakeLog();
    EXPECT_EQ((Lines{L"general [骰子点数:4] 000000 1", L"general [骰子点数:3] 000000 1"}), Only(Log, {L"general"}));
    Lines Moves;
    // Rounds 0 to 2 bring four tiles to each chair and round 3 brings one. The view order 2, 1, 0,
    // 3 starts at the banker and stands for chairs 1, 0, 3, 2.
    for (int k = 0; k < 4; k++)
        for (const wchar_t* v : {L"2", L"1", L"0", L"3"}) Moves.push_back(std::wstring(L"move ") + v + (k < 3 ? L" 00 4" : L" 00 1"));
    Moves.push_back(L"move 2 00 1");
    Moves.push_back(L"move 4 00 1");
    EXPECT_EQ(Moves, Only(Log, {L"move"}));
    // The banker's turn: the out-card tip, the listen offer, his clock.
    EXPECT_EQ((Lines{L"tips 1 0", L"list 00 20 kongs", L"clock mark 2", L"clock 202 chair 1 15"}),
              Only(Log, {L"tips", L"list", L"clock mark", L"clock 202"}));
    // The banker's fourteenth tile, 34, is held apart as the drawn one, although the start message
    // carries all fourteen in one array.
    EXPECT_EQ(L"01 02 03 04 05 06 11 12 13 21 22 23 27 | 34", OwnHand());
    EXPECT_EQ(0x36, m_pTable->m_Indicator.GetHandTile(0)) << "the tile before the wildcard";
    EXPECT_EQ(kWild, m_pTable->m_Wild.GetHandTile(0));
    EXPECT_EQ(13, m_pTable->m_Hands[1].GetHandCount());
    // The walls take the start's counts once the deal is over (chair 1 at view chair 2).
    EXPECT_EQ(20, m_pTable->m_Walls[2].GetTakenFromStart());
    EXPECT_EQ(34, m_pTable->m_Walls[3].GetTakenFromStart());
    EXPECT_EQ(0, m_pDlg->GetQueueCount());
    EXPECT_EQ(19, m_pDlg->GetFreeCount()) << "every item back in the free list";

    // The next game takes its items from the free list.
    m_pDlg->Send(WM_USER + 100);
    ASSERT_TRUE(m_pDlg->Message(SUB_S_GAME_START, Start(1, 1, kHand, 14)));
    EXPECT_EQ(19, m_pDlg->GetQueueCount());
    EXPECT_EQ(0, m_pDlg->GetFreeCount());
}

// With animation on, StartMove only sets the moving flag, so the running item stays at the head of
// the queue until FinishMove reports its end.
TEST_F(TileDialog, WithAnimationEachMoveWaitsAndTheStartFastForwards) {
    m_pTable->m_bAnimate = true;
    DealOwnBanker();
    // Of the 19 items only the dice have ended. The running deal still counts, because an item
    // leaves the queue when it is done and not when it starts.
    EXPECT_EQ(18, m_pDlg->GetQueueCount()) << "the first deal runs, the rest wait";
    ASSERT_NE(nullptr, m_pDlg->GetQueueHead());
    EXPECT_EQ((DWORD)ACTION_DEAL, m_pDlg->GetQueueHead()->m_dwKind);
    EXPECT_EQ(1u, m_pDlg->GetQueueHead()->m_dwStarted);
    // A pump on a started head begins nothing twice.
    TakeLog();
    // A notify with an empty mask offers nothing. It serves to make the dialog look at its queue
    // while the head is still running.
    ASSERT_TRUE(m_pDlg->Message(SUB_S_OPERATE_NOTIFY, tagOperateNotify{0, 0, 0}));
    EXPECT_EQ(Lines{}, Only(TakeLog(), {L"move"}));
    // The start request plays the queue out at once.
    m_pDlg->Send(WM_USER + 100);
    EXPECT_EQ(0, m_pDlg->GetQueueCount());
    Lines Log = TakeLog();
    // One line for each of the 18 deals shows that they were started and finished in turn, not
    // thrown away.
    EXPECT_EQ(18u, Only(Log, {L"move finished"}).size());
    // The request itself goes out once and carries no body.
    EXPECT_EQ((Lines{L"ready 0"}), Only(Log, {L"ready"}));
}

// ---- Discards

TEST_F(TileDialog, DiscardsOfOthersAreShownAndTheOwnEchoIsNot) {
    // The own discard is shown when it is requested, without waiting for the server. The echo must
    // therefore be ignored, or the tile would leave the hand twice.
    DealOwnBanker();
    TakeLog();
    // The own discard: sent, shown once; the server's echo adds nothing.
    m_pDlg->Send(WM_USER + 101, 0x34);
    Lines Log = TakeLog();
    // The clock and the list are taken away before the request is sent, and the move comes last.
    // The second clock stop belongs to showing the discard.
    EXPECT_EQ((Lines{L"clock 202 stop", L"list hide", L"send 100/1 34", L"clock 202 stop", L"last 2 34", L"move 2 34 1"}),
              Only(Log, {L"clock 202", L"list", L"send", L"last", L"move"}));
    EXPECT_EQ(L"01 02 03 04 05 06 11 12 13 21 22 23 27 | 00", OwnHand());
    EXPECT_EQ(1, m_pTable->m_Discards[2].GetCount());
    ASSERT_TRUE(m_pDlg->Message(SUB_S_OUT_CARD, tagOutCard{1, 0x34, 0}));
    EXPECT_EQ(Lines{}, Only(TakeLog(), {L"move"}));
    // Another chair's draw and discard.
    ASSERT_TRUE(m_pDlg->Message(SUB_S_SEND_CARD, tagSendCard{0, 0, 2, INVALID_CHAIR, 2, 0, 0}));
    ASSERT_TRUE(m_pDlg->Message(SUB_S_OUT_CARD, tagOutCard{2, 0x35, 0}));
    Log = TakeLog();
    EXPECT_EQ((Lines{L"tips 0 0", L"move 3 00 1", L"tips 0 1", L"clock 202 chair 2 15", L"last 3 35", L"tips 0 0",
                     L"move 3 35 1"}),
              Only(Log, {L"tips", L"move", L"clock 202 chair", L"last"}));
    // The deal left 90 tiles, and the single draw since then makes 89.
    EXPECT_EQ(89, m_pDlg->GetLeftCount()) << "one draw shown";
    EXPECT_EQ(1, m_pTable->m_Discards[3].GetCount());
}

// A watcher sends no discard of his own, so the server's message is the only source and has to be
// shown even for the own view chair.
TEST_F(TileDialog, AWatcherShowsTheEchoOfTheWatchedChair) {
    m_pDlg->m_Kernel.m_bLookon = true;
    DealOwnBanker();
    TakeLog();
    ASSERT_TRUE(m_pDlg->Message(SUB_S_OUT_CARD, tagOutCard{1, 0x34, 0}));
    EXPECT_EQ((Lines{L"move 2 34 1"}), Only(TakeLog(), {L"move"}));
    // He cannot discard or claim himself.
    m_pDlg->Send(WM_USER + 101, 0x27);
    EXPECT_EQ(Lines{}, Only(TakeLog(), {L"send"}));
}

// A refusal must leave the turn as it was, so that the player can pick another tile straight away.
// The plain tile accepted after the refused one checks this.
TEST_F(TileDialog, OwnDiscardRefusals) {
    struct Case {
        BYTE cbTile;
        const wchar_t* pszText;
    } Cases[] = {
        {kWild, L"system 禁止出财神牌！"},
    };
    // The banker holds the wildcard in place of the north wind.
    BYTE cbHand[14];
    // The wildcard takes the fourteenth place, so it is also the tile just drawn.
    memcpy(cbHand, kHand, 14);
    cbHand[13] = kWild;
    Deal(Start(1, 1, cbHand, 14));
    TakeLog();
    for (const Case& c : Cases) {
        m_pDlg->Send(WM_USER + 101, c.cbTile);
        EXPECT_EQ((Lines{c.pszText}), Only(TakeLog(), {L"system", L"send"}));
    }
    // A plain tile goes; then it is no longer his turn and nothing more goes.
    m_pDlg->Send(WM_USER + 101, 0x01);
    EXPECT_EQ((Lines{L"send 100/1 01"}), Only(TakeLog(), {L"send"}));
    // The accepted discard ended the turn. This second request is dropped in silence, with neither
    // a message nor a line on the wire.
    m_pDlg->Send(WM_USER + 101, 0x02);
    EXPECT_EQ(Lines{}, Only(TakeLog(), {L"send", L"system"}));
}

// ---- Listen

TEST_F(TileDialog, ListenChoiceKeepsTheWaitAndSendsTheDeclarationFirst) {
    DealOwnBanker();
    TakeLog();
    // Enters the choice of a waiting hand. Each entry of the list pairs one possible discard with
    // the tiles that would then complete the hand.
    m_pDlg->Send(WM_USER + 106);
    ASSERT_EQ(2, m_pDlg->GetListenChoices().GetCount());
    const tagListenChoice& a = m_pDlg->GetListenChoices()[0];
    const tagListenChoice& b = m_pDlg->GetListenChoices()[1];
    // Without the 7 of dots he waits on the north wind and on the wildcard.
    EXPECT_EQ((std::wstring(L"27 2 34 3")), Hex(&a.cbDiscardTile, 1) + L" " + std::to_wstring(a.cbWaitCount) + L" " +
                                                Hex(&a.cbWaitTiles[0], 1) + L" " + std::to_wstring(a.cbRemainCount[0]));
    EXPECT_EQ((std::wstring(L"34 2 27 3")), Hex(&b.cbDiscardTile, 1) + L" " + std::to_wstring(b.cbWaitCount) + L" " +
                                                Hex(&b.cbWaitTiles[0], 1) + L" " + std::to_wstring(b.cbRemainCount[0]));
    // Only the two candidates can be clicked.
    CCardControl& Hand = m_pTable->m_Hands[2];
    // Index 0 is the 01 and index 12 the 27. The other candidate, 34, is the drawn tile and has no
    // index among these thirteen.
    EXPECT_TRUE(Hand.IsGreyed(0));
    EXPECT_FALSE(Hand.IsGreyed(12)) << "the 7 of dots";
    Lines Log = TakeLog();
    // Entering the choice hides the offer and gives the player a new clock of 15.
    EXPECT_EQ((Lines{L"list hide", L"clock 202 chair 1 15"}), Only(Log, {L"list", L"clock 202"}));

    // A discard that breaks the wait is refused; the tip follows the mouse.
    m_pDlg->Send(WM_USER + 101, 0x01);
    EXPECT_EQ((Lines{L"system 出此牌不符合游戏规则！"}), Only(TakeLog(), {L"system", L"send"}));
    // The first message carries the tile under the mouse and the second carries 0 for none. None
    // of the four 37s is in the hand, hence the count of 4 beside the 3 for tile 27.
    m_pDlg->Send(WM_USER + 105, 0x34, 0);
    m_pDlg->Send(WM_USER + 105, 0, 0);
    EXPECT_EQ((Lines{L"listen tip 34 waits 27x3 37x4", L"listen tip none"}), Only(TakeLog(), {L"listen tip"}));

    // The declaration first (with the auto-win option), the discard 1 s later.
    m_pDlg->Send(WM_USER + 101, 0x34);
    EXPECT_EQ((Lines{L"send 100/2 01"}), Only(TakeLog(), {L"send"}));
    // Sends the timer message by hand, so the test neither waits for the real second nor depends
    // on its timing.
    m_pDlg->Timer(IDI_LISTEN_DISCARD);
    Log = TakeLog();
    // The trustee button is disabled by the listen and again by the checked box.
    EXPECT_EQ((Lines{L"send 100/1 34", L"button 109 enable 0", L"button 109 enable 0", L"listen mark 2 1",
                     L"move 2 34 1"}),
              Only(Log, {L"send", L"button 109", L"listen mark", L"move"}));
    EXPECT_TRUE(m_pDlg->IsListened());
    // Index 1 is the entry that discards 34, as listed above.
    EXPECT_EQ(1, m_pDlg->GetSelectedListen());
    EXPECT_TRUE(m_pTable->m_AutoWin.IsVisible());
    EXPECT_TRUE(m_pTable->m_AutoWin.GetCheck());
    EXPECT_TRUE(m_pTable->m_SelfDraw.IsVisible());
    EXPECT_FALSE(m_pTable->m_SelfDraw.GetCheck());
    EXPECT_EQ(1u, m_pDlg->GetAutoWinOption());
    // Another chair's 7 of dots is one copy fewer for him.
    ASSERT_TRUE(m_pDlg->Message(SUB_S_OUT_CARD, tagOutCard{2, 0x27, 0}));
    // The wait on 27 had 3 copies left, and the one just discarded makes it 2. The list is read
    // again from the dialog because the count changes in place.
    EXPECT_EQ(2, m_pDlg->GetListenChoices()[1].cbRemainCount[0]);
}

// Option 2 accepts only a self-drawn win. It travels in the declaration and must not fall back to
// 1 when the listen makes the two boxes visible.
TEST_F(TileDialog, TheSelfDrawChoiceSurvivesTheListen) {
    m_pDlg->SetAutoWin(2);
    DealOwnBanker();
    m_pDlg->Send(WM_USER + 106);
    m_pDlg->Send(WM_USER + 101, 0x34);
    EXPECT_EQ((Lines{L"send 100/2 02"}), Only(TakeLog(), {L"send"}));
    m_pDlg->Timer(IDI_LISTEN_DISCARD);
    // Both boxes are checked for option 2, since the self-draw choice is a narrower form of
    // auto-win.
    EXPECT_TRUE(m_pTable->m_AutoWin.GetCheck());
    EXPECT_TRUE(m_pTable->m_SelfDraw.GetCheck());
    EXPECT_EQ(2u, m_pDlg->GetAutoWinOption());
    // Unchecking the first box takes both back and frees the trustee button.
    m_pTable->m_AutoWin.SetCheck(false);
    // The self-draw box cannot stand without the first one, so it is cleared and hidden along with
    // it and the option drops to 0.
    EXPECT_EQ(0u, m_pDlg->GetAutoWinOption());
    EXPECT_FALSE(m_pTable->m_SelfDraw.GetCheck());
    EXPECT_FALSE(m_pTable->m_SelfDraw.IsVisible());
}

// Leaving the choice must undo its effects on the table: the tip goes, the offer returns and the
// greyed tiles can be clicked again.
TEST_F(TileDialog, ListenCancelShowsTheOfferAgainAndKeepsTheClock) {
    DealOwnBanker();
    m_pDlg->Send(WM_USER + 106);
    TakeLog();
    m_pDlg->Send(WM_USER + 109);
    Lines Log = TakeLog();
    EXPECT_EQ((Lines{L"listen tip none", L"list 00 20 kongs"}), Only(Log, {L"listen tip", L"list"}));
    EXPECT_FALSE(m_pDlg->IsListenChoosing());
    EXPECT_FALSE(m_pTable->m_Hands[2].IsGreyed(0));
    // Pressed again after the cancel: the clock is not restarted.
    m_pDlg->Send(WM_USER + 106);
    // If each press started a new clock, a player could extend his turn without limit by pressing
    // and cancelling.
    EXPECT_EQ(Lines{}, Only(TakeLog(), {L"clock 202"}));
}

// ---- Claims

TEST_F(TileDialog, OperationRequestsAsTheirBytes) {
    // The body is the code and three tiles. For a chow the claimed tile comes first, then the two
    // from the hand: with 05, low gives 05 06 07, mid 05 04 06 and high 05 03 04. A win and a pass
    // carry no tiles.
    struct Case {
        BYTE cbCode, cbTile;
        const wchar_t* pszSent;
    } Cases[] = {
        {ACT_PUNG, 0x15, L"send 100/3 08151515"},
        {ACT_KONG, 0x15, L"send 100/3 10151515"},
        {ACT_CHOW_LOW, 0x05, L"send 100/3 01050607"},
        {ACT_CHOW_MID, 0x05, L"send 100/3 02050406"},
        {ACT_CHOW_HIGH, 0x05, L"send 100/3 04050304"},
        {ACT_WIN, 0x27, L"send 100/3 40000000"},
        {0, 0, L"send 100/3 00000000"},
    };
    for (const Case& c : Cases) {
        // No game has been dealt yet, so the own chair is not the current one and even code 0 has
        // to be sent as an answer.
        m_pDlg->Send(WM_USER + 107, c.cbCode, c.cbTile);
        Lines Log = TakeLog();
        EXPECT_EQ((Lines{L"clock 202 stop", L"tips 0 0", L"list hide", c.pszSent}),
                  Only(Log, {L"clock 202", L"tips", L"list", L"send"}))
            << (int)c.cbCode;
    }
    // The current chair's pass only hides the list.
    DealOwnBanker();
    TakeLog();
    // On his own turn nobody waits for an answer, so refusing an offer sends nothing and he still
    // has to discard.
    m_pDlg->Send(WM_USER + 107, 0, 0);
    EXPECT_EQ((Lines{L"list hide"}), Only(TakeLog(), {L"list", L"send"}));
}

// Follows one claim through offer, preview and result. The hand changes only with the server's
// result, because another chair's claim may take precedence.
TEST_F(TileDialog, ClaimOfferAndAPungResult) {
    // A pair of the 1 of dots in place of the 7.
    BYTE cbHand[13];
    memcpy(cbHand, kHand, 13);
    cbHand[12] = 0x21;
    Deal(Start(0, 1, cbHand, 13));
    ASSERT_TRUE(m_pDlg->Message(SUB_S_OUT_CARD, tagOutCard{0, 0x21, 0}));
    EXPECT_EQ(1, m_pTable->m_Discards[1].GetCount());
    TakeLog();
    ASSERT_TRUE(m_pDlg->Message(SUB_S_OPERATE_NOTIFY, tagOperateNotify{0, ACT_PUNG, 0x21}));
    // Mask 08 is the pung and 21 the tile on offer. The mark is at view chair 2 while the clock
    // line names the server's chair 1.
    EXPECT_EQ((Lines{L"clock mark 2", L"list 21 08 kongs", L"clock 202 chair 1 15"}),
              Only(TakeLog(), {L"clock mark", L"list", L"clock 202"}));
    // Hovering the option raises the two tiles it would use.
    m_pDlg->Send(WM_USER + 105, 0x21, ACT_PUNG);
    CCardControl& Hand = m_pTable->m_Hands[2];
    EXPECT_EQ(0x21, Hand.GetHandTile(9));
    EXPECT_FALSE(Hand.IsGreyed(9));
    EXPECT_TRUE(Hand.IsRaised(9));
    EXPECT_TRUE(Hand.IsRaised(10));
    EXPECT_TRUE(Hand.IsGreyed(0));
    // Tile FF with code 0 ends the preview and must restore every tile.
    m_pDlg->Send(WM_USER + 105, 0xFF, 0);
    EXPECT_FALSE(Hand.IsGreyed(0));
    EXPECT_FALSE(Hand.IsRaised(9));
    // The server's decision: he punged it from chair 0 (view chair 1).
    TakeLog();
    // The fields begin with the chair that claims, the chair that provided the tile, the code and
    // the tile.
    ASSERT_TRUE(m_pDlg->Message(SUB_S_OPERATE_RESULT, tagOperateResult{1, 0, ACT_PUNG, 0x21, {0, 0}}));
    EXPECT_EQ(1, Hand.GetMeldCount());
    EXPECT_EQ(0, m_pTable->m_Discards[1].GetCount()) << "the claimed tile leaves the discards";
    EXPECT_EQ(0, m_pDlg->GetHandCounts()[CGameLogic::TileToIndex(0x21)]) << "both copies into the meld";
    EXPECT_EQ(1, m_pDlg->GetCurrentUser());
    Lines Log = TakeLog();
    // 65535 is INVALID_CHAIR: the last-discard mark is removed because that tile is now in a meld.
    // The eleven tiles left are three runs plus 22 and 23, so dropping either one waits on the
    // other, and the listen offer appears.
    EXPECT_EQ((Lines{L"last 65535 00", L"hint 2 08 -1", L"tips 1 0", L"list hide", L"list 00 20 kongs",
                     L"clock 202 chair 1 15"}),
              Only(Log, {L"last", L"hint 2", L"tips", L"list", L"clock 202"}));
    EXPECT_EQ(0, m_pDlg->GetQueueCount());
    // A pung he cannot make (one copy left) is refused and stays at the head.
    ASSERT_TRUE(m_pDlg->Message(SUB_S_OPERATE_RESULT, tagOperateResult{1, 0, ACT_PUNG, 0x22, {0, 0}}));
    EXPECT_EQ(1, m_pDlg->GetQueueCount());
    EXPECT_EQ(1, Hand.GetMeldCount());
}

// ---- The playing scene and kongs

// A playing scene for chair 1: his hand (the drawn tile among it), his melds
// and who is current; chair 0 discarded the red and the green dragon, chair
// 2 the 1 of bamboos, chair 3 has declared a waiting hand.
tagScenePlay PlayScene(const BYTE* pHand, BYTE cbCount, BYTE cbDrawn, WORD wCurrent, const tagMeld* pMelds, BYTE cbMelds) {
    // Everything not set stays 0, including the pending action and the melds of the other chairs.
    tagScenePlay Scene = {};
    Scene.cbWildTile = kWild;
    Scene.cbRoundWind = 2;
    Scene.wFlowerUser = INVALID_CHAIR;
    Scene.dwCellScore = 5;
    Scene.wBankerUser = 0;
    Scene.wCurrentUser = wCurrent;
    Scene.cbListenFlag[3] = 1;
    Scene.cbLeftCount = 50;
    // No discard is waiting for an answer in this scene.
    Scene.wOutCardUser = INVALID_CHAIR;
    Scene.cbDiscardCount[0] = 2;
    Scene.cbDiscardCard[0][0] = 0x35;
    Scene.cbDiscardCard[0][1] = 0x36;
    Scene.cbDiscardCount[2] = 1;
    Scene.cbDiscardCard[2][0] = 0x11;
    Scene.cbCardCount = cbCount;
    memcpy(Scene.cbCardData, pHand, cbCount);
    Scene.cbSendCardData = cbDrawn;
    // Row 1 is the own chair. With a count of 0 the meld pointer is not read.
    Scene.cbMeldCount[1] = cbMelds;
    for (BYTE i = 0; i < cbMelds; i++) Scene.Melds[1][i] = pMelds[i];
    Scene.wDrawWallUser = 0;
    Scene.wReplaceWallUser = 0;
    // The second index is the end of the wall: 0 counts tiles taken from its end and 1 those taken
    // from its start.
    Scene.cbTakenCount[0][0] = 30;
    Scene.cbTakenCount[1][1] = 12;
    return Scene;
}

// The fourth place is 0 for a pung. It is filled when the meld grows into a kong.
tagMeld Pung(BYTE cbTile, WORD wProvider) {
    tagMeld Meld = {ACT_PUNG, cbTile, 1, wProvider, {cbTile, cbTile, cbTile, 0}};
    return Meld;
}

// A player who joins again gets no deal, so this one message has to rebuild hands, melds,
// discards, walls, marks and the clock.
TEST_F(TileDialog, PlayingSceneRestoresTheTable) {
    // Eleven tiles (the 3 of dots just drawn) and a pung of east winds from chair 0.
    const BYTE cbHand[11] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x11, 0x12, 0x13, 0x23, 0x21};
    tagMeld Meld = Pung(0x31, 0);
    tagScenePlay Scene = PlayScene(cbHand, 11, 0x23, 1, &Meld, 1);
    // The scene is handed straight to the dialog, so the kernel's status has to be set here to
    // agree with it.
    m_pDlg->m_Kernel.m_cbStatus = GS_PLAYING;
    ASSERT_TRUE(m_pDlg->Scene(GS_PLAYING, &Scene, sizeof(Scene)));
    Lines Log = TakeLog();
    EXPECT_EQ(L"01 02 03 04 05 06 11 12 13 21 | 23", OwnHand()) << "the drawn tile apart";
    EXPECT_EQ(1, m_pTable->m_Hands[2].GetMeldCount());
    EXPECT_EQ(13, m_pTable->m_Hands[1].GetHandCount()) << "chair 0 at view chair 1";
    EXPECT_EQ(2, m_pTable->m_Discards[1].GetCount());
    EXPECT_EQ(1, m_pTable->m_Discards[3].GetCount());
    EXPECT_EQ(30, m_pTable->m_Walls[1].GetTakenFromEnd());
    EXPECT_EQ(12, m_pTable->m_Walls[2].GetTakenFromStart());
    EXPECT_EQ(0x36, m_pTable->m_Indicator.GetHandTile(0));
    EXPECT_EQ(50, m_pDlg->GetLeftCount());
    // The marks are written in the order of chairs 0 to 3, which is view chairs 1, 2, 3, 0. Only
    // chair 3 has its flag set, hence the single 1 at view chair 0.
    EXPECT_EQ((Lines{L"listen mark 1 0", L"listen mark 2 0", L"listen mark 3 0", L"listen mark 0 1"}),
              Only(Log, {L"listen mark"}));
    EXPECT_EQ((Lines{L"cell 5", L"wind 2", L"banker 1", L"button 109 enable 1", L"trustee image 190",
                     L"clock mark 2", L"clock 202 chair 1 15"}),
              Only(Log, {L"cell", L"wind", L"banker", L"button 109", L"trustee", L"clock"}));
    EXPECT_EQ(1, m_pDlg->GetCurrentUser());
    // His turn: a discard goes out.
    m_pDlg->Send(WM_USER + 101, 0x23);
    EXPECT_EQ((Lines{L"send 100/1 23"}), Only(TakeLog(), {L"send"}));
}

// One message covers three kinds of kong, told apart by who provided the tile and what the hand
// holds: four own copies, three copies and another chair's tile, or one copy on top of a pung.
TEST_F(TileDialog, KongsByKind) {
    struct Case {
        const char* pszName;
        BYTE cbHand[14];
        BYTE cbCount;
        bool bPung;       // he holds a pung of the 5 of characters
        WORD wCurrent;
        WORD wProvider;
        const wchar_t* pszText;
        BYTE cbExposed;
    } Cases[] = {
        {"concealed", {0x05, 0x05, 0x05, 0x05, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x27, 0x27, 0x29, 0x34}, 14, false, 1, 1,
         L"general [南家暗杠] 000000 1", 0},
        {"claimed", {0x05, 0x05, 0x05, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x27, 0x27, 0x29, 0x34}, 13, false,
         INVALID_CHAIR, 2, L"general [南家点(西家)杠] 000000 1", 1},
        {"added", {0x05, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x27, 0x27, 0x29, 0x34}, 11, true, 1, 1,
         L"general [南家明杠] 000000 1", 1},
    };
    for (const Case& c : Cases) {
        // Every case needs a new dialog. The fixture's functions are called by hand, and the
        // framework's own TearDown closes the last one.
        TearDown();
        SetUp();
        tagMeld Meld = Pung(0x05, 0);
        // The pung is always passed, but the count of 0 keeps it out of the first two cases.
        tagScenePlay Scene = PlayScene(c.cbHand, c.cbCount, 0, c.wCurrent, &Meld, c.bPung ? 1 : 0);
        m_pDlg->m_Kernel.m_cbStatus = GS_PLAYING;
        ASSERT_TRUE(m_pDlg->Scene(GS_PLAYING, &Scene, sizeof(Scene))) << c.pszName;
        TakeLog();
        ASSERT_TRUE(m_pDlg->Message(SUB_S_OPERATE_RESULT, tagOperateResult{1, c.wProvider, ACT_KONG, 0x05, {0, 0}}));
        Lines Log = TakeLog();
        EXPECT_EQ((Lines{c.pszText}), Only(Log, {L"general"})) << c.pszName;
        // Four, three or one copies leave the hand, depending on the kind, and none may stay
        // behind.
        EXPECT_EQ(0, m_pDlg->GetHandCounts()[CGameLogic::TileToIndex(0x05)]) << c.pszName;
        EXPECT_EQ(INVALID_CHAIR, m_pDlg->GetCurrentUser()) << c.pszName << ": a replacement draw follows";
        CCardControl& Hand = m_pTable->m_Hands[2];
        // There is one meld in each case. The added kong extends the existing pung and does not
        // open a second meld.
        ASSERT_EQ(1, Hand.GetMeldCount()) << c.pszName;
        EXPECT_EQ(0x05, Hand.GetMeldTile(0, 3)) << c.pszName;
        EXPECT_EQ(0, m_pDlg->GetQueueCount()) << c.pszName;
    }
}

// ---- The turn clock

TEST_F(TileDialog, TimeOutsCountThenTrusteeshipActsAtOnce) {
    // Chair 0 is the banker, so the own chair only answers offers and each time-out sends a pass.
    Deal(Start(0, 1, kHand, 13));
    // A discard followed by the offer on it, which starts a new clock for the own chair. The log
    // is emptied so that only the tick's lines remain.
    auto Offer = [&](BYTE cbTile) {
        ASSERT_TRUE(m_pDlg->Message(SUB_S_OUT_CARD, tagOutCard{0, cbTile, 0}));
        ASSERT_TRUE(m_pDlg->Message(SUB_S_OPERATE_NOTIFY, tagOperateNotify{0, ACT_PUNG, cbTile}));
        TakeLog();
    };
    Offer(0x21);
    m_pDlg->Tick(1, 3, IDI_OPERATE_CARD);
    // The clock has run out, but it is chair 0's, so the own player must not be charged with it.
    m_pDlg->Tick(0, 0, IDI_OPERATE_CARD);
    EXPECT_EQ(Lines{}, Only(TakeLog(), {L"send", L"system"})) << "ticks left, or another chair's clock";
    // The first time-out passes for the player and warns him that the second will hand his seat
    // over.
    m_pDlg->Tick(1, 0, IDI_OPERATE_CARD);
    EXPECT_EQ((Lines{L"system 您已经超时1次, 超时2次系统将为您托管！", L"send 100/3 00000000"}),
              Only(TakeLog(), {L"send", L"system"}));
    Offer(0x22);
    m_pDlg->Tick(1, 0, IDI_OPERATE_CARD);
    // The second time-out gives no further warning. The switch is reported to the server with 01
    // before the pass is sent.
    EXPECT_EQ((Lines{L"trustee image 192", L"send 101/104 01", L"send 100/3 00000000"}),
              Only(TakeLog(), {L"send", L"system", L"trustee"}));
    EXPECT_TRUE(m_pDlg->IsTrustee());
    // The count starts again, so the player has both chances once more after he leaves
    // trusteeship.
    EXPECT_EQ(0, m_pDlg->GetTimeOutCount());
    Offer(0x23);
    // 14 are still left on the clock, which shows that trusteeship acts on the first tick and does
    // not wait for zero.
    m_pDlg->Tick(1, 14, IDI_OPERATE_CARD);
    EXPECT_EQ((Lines{L"send 100/3 00000000"}), Only(TakeLog(), {L"send", L"system"})) << "in trusteeship at once";
    // The button switches it off again.
    m_pDlg->Send(WM_USER + 102);
    EXPECT_EQ((Lines{L"trustee image 190", L"send 101/104 00"}), Only(TakeLog(), {L"send", L"trustee"}));
}

// On the own turn trusteeship cannot just pass. It throws the drawn tile back, which leaves the
// other thirteen as they were.
TEST_F(TileDialog, TrusteeshipOnTheOwnTurnDiscardsTheDrawnTileOrWins) {
    DealOwnBanker();
    m_pDlg->Send(WM_USER + 102);
    TakeLog();
    m_pDlg->Tick(1, 15, IDI_OPERATE_CARD);
    EXPECT_EQ((Lines{L"send 100/1 34"}), Only(TakeLog(), {L"send"}));
    // His self-drawn win is claimed.
    ASSERT_TRUE(m_pDlg->Message(SUB_S_SEND_CARD, tagSendCard{0x27, ACT_WIN, 1, INVALID_CHAIR, 1, 0, 0}));
    TakeLog();
    m_pDlg->Tick(1, 15, IDI_OPERATE_CARD);
    EXPECT_EQ((Lines{L"send 100/3 40000000"}), Only(TakeLog(), {L"send"}));
}

// The drawn tile is the usual choice, but discarding the wildcard is forbidden. If the clock tried
// it, the refusal would leave the turn hanging.
TEST_F(TileDialog, TheClockNeverDiscardsTheWildcard) {
    // He draws the wildcard.
    Deal(Start(0, 1, kHand, 13));
    ASSERT_TRUE(m_pDlg->Message(SUB_S_SEND_CARD, tagSendCard{kWild, 0, 1, INVALID_CHAIR, 1, 0, 0}));
    EXPECT_EQ(kWild, m_pTable->m_Hands[2].GetCurrentTile());
    m_pDlg->Send(WM_USER + 102);
    TakeLog();
    m_pDlg->Tick(1, 15, IDI_OPERATE_CARD);
    // The 27 goes instead, the last of the thirteen tiles in the hand, and no refusal is logged on
    // the way.
    EXPECT_EQ((Lines{L"send 100/1 27"}), Only(TakeLog(), {L"send", L"system"}));
}

// The winning tile is chair 2's discard. Option 1 takes it, while option 2 waits for a self-drawn
// tile and so passes.
TEST_F(TileDialog, AutoWinAfterAListenByOption) {
    struct Case {
        DWORD dwOption;
        const wchar_t* pszSent;
    } Cases[] = {{1, L"send 100/3 40000000"}, {2, L"send 100/3 00000000"}};
    for (const Case& c : Cases) {
        TearDown();
        SetUp();
        // Set before the scene, because restoring a declared hand shows the boxes and these have
        // to reflect the option.
        m_pDlg->SetAutoWin(c.dwOption);
        tagScenePlay Scene = {};
        Scene.cbWildTile = kWild;
        Scene.wFlowerUser = INVALID_CHAIR;
        Scene.wBankerUser = 0;
        Scene.wCurrentUser = INVALID_CHAIR;
        // The scene carries an unanswered offer, so the list and the clock must come back as if
        // the notify had just arrived.
        Scene.cbActionCard = 0x27;
        Scene.cbActionMask = ACT_WIN;
        Scene.cbListenFlag[1] = 1;
        Scene.cbLeftCount = 60;
        Scene.wOutCardUser = 2;
        Scene.cbOutCardData = 0x27;
        Scene.cbCardCount = 13;
        memcpy(Scene.cbCardData, kHand, 13);
        Scene.wDrawWallUser = 0;
        Scene.wReplaceWallUser = 0;
        m_pDlg->m_Kernel.m_cbStatus = GS_PLAYING;
        ASSERT_TRUE(m_pDlg->Scene(GS_PLAYING, &Scene, sizeof(Scene)));
        EXPECT_TRUE(m_pDlg->IsListened());
        EXPECT_EQ(c.dwOption, m_pDlg->GetAutoWinOption()) << "the boxes keep the option";
        Lines Log = TakeLog();
        // The space in the prefix "list " keeps the listen mark lines out of the result.
        EXPECT_EQ((Lines{L"list 27 40 kongs", L"clock 202 chair 1 15"}), Only(Log, {L"list ", L"clock 202"}));
        m_pDlg->Tick(1, 15, IDI_OPERATE_CARD);
        EXPECT_EQ((Lines{c.pszSent}), Only(TakeLog(), {L"send"})) << c.dwOption;
    }
}

// Outside a game the ready clock decides whether the player stays: at zero the dialog closes, but
// in trusteeship the next tick declares him ready.
TEST_F(TileDialog, ReadyClockClosesOrDeclaresReadyInTrusteeship) {
    tagSceneFree Free = {10, 0, 2, {0}};
    ASSERT_TRUE(m_pDlg->Scene(GS_FREE, &Free, sizeof(Free)));
    Lines Log = TakeLog();
    EXPECT_EQ((Lines{L"cell 10", L"button 100 show 1", L"button 100 focus", L"button 109 enable 0", L"clock mark 2",
                     L"clock 200 chair 1 15"}),
              Only(Log, {L"cell", L"button 100", L"button 109", L"clock"}));
    // Chairs 0, 2 and 3 sit at view chairs 1, 3 and 0.
    EXPECT_EQ((Lines{L"button 111 show 1", L"button 111 enable 1", L"button 112 show 1", L"button 112 enable 1",
                     L"button 110 show 1", L"button 110 enable 1", L"button 137 enable 1"}),
              Only(Log, {L"button 11", L"button 137"}));
    m_pDlg->Tick(1, 5, IDI_START_GAME);
    // The close is posted and not sent, so the message loop must run before its absence or
    // presence means anything.
    zqtest::Pump(100);
    EXPECT_EQ(Lines{}, Only(TakeLog(), {L"close", L"ready"}));
    m_pDlg->Tick(1, 0, IDI_START_GAME);
    zqtest::Pump(200);
    // The test dialog's WM_CLOSE handler only writes a line, so the window survives for the second
    // half of the test.
    EXPECT_EQ((Lines{L"close posted"}), Only(TakeLog(), {L"close", L"ready"}));
    m_pDlg->Send(WM_USER + 102);
    TakeLog();
    // 9 are left, yet the ready request goes out at once and no close follows.
    m_pDlg->Tick(1, 9, IDI_START_GAME);
    zqtest::Pump(100);
    EXPECT_EQ((Lines{L"clock 200 stop", L"button 100 show 0", L"button 100 show 0", L"ready 0"}),
              Only(TakeLog(), {L"close", L"ready", L"clock 200", L"button 100"}));
}

// In a match table the player does not start games himself. The request is ignored, and the free
// scene shows no start button and starts no clock.
TEST_F(TileDialog, StartIsRefusedInAMatchTable) {
    m_pDlg->m_Kernel.m_TableInfo.wGameGenre = GAME_GENRE_MATCH;
    m_pDlg->Send(WM_USER + 100);
    EXPECT_EQ(Lines{}, Only(TakeLog(), {L"ready"}));
    tagSceneFree Free = {10, 0, 2, {0}};
    ASSERT_TRUE(m_pDlg->Scene(GS_FREE, &Free, sizeof(Free)));
    EXPECT_EQ(Lines{}, Only(TakeLog(), {L"button 100", L"clock 200"}));
}

// ---- The end of a game

TEST_F(TileDialog, AWinWritesTheSummaryAndShowsTheScorePanelLater) {
    // The own hand is dealt first so that the end has tiles to replace. Chair 1 then wins on chair
    // 2's discard.
    DealOwnBanker();
    m_pDlg->Send(WM_USER + 102);   // trusteeship on: the end takes it back
    TakeLog();
    tagGameEnd End = {};
    End.wProvideUser = 2;
    End.cbProvideCard = 0x27;
    // The winner is read from this array: chair 1 has the only entry that is not 0.
    End.dwWinKind[1] = 1;
    End.dwFanMask[0] = 5;
    End.cbTotalFan = 8;
    End.llGameScore[1] = 80;
    End.llGameScore[2] = -80;
    End.cbCardCount[1] = 14;
    const BYTE cbWon[14] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x27, 0x27};
    memcpy(End.cbCardData[1], cbWon, 14);
    ASSERT_TRUE(m_pDlg->Message(SUB_S_GAME_END, End));
    Lines Log = TakeLog();
    // Each chair's row is a name, a gap and a score, and only the score ends the line. The colours
    // are COLORREF values with red in the lowest byte, so 0000ff prints the heading and the loss
    // in red and ff0000 the names in blue.
    EXPECT_EQ((Lines{L"status 0", L"general [\n第 1 局，成绩统计：\n] 0000ff 0", L"general [东家] ff0000 0",
                     L"general [     ] ffffff 0", L"general [0] 000000 1", L"general [南家] ff0000 0",
                     L"general [     ] ffffff 0", L"general [80] 000000 1", L"general [西家] ff0000 0",
                     L"general [     ] ffffff 0", L"general [-80] 0000ff 1", L"general [北家] ff0000 0",
                     L"general [     ] ffffff 0", L"general [0] 000000 1", L"general [] 0000ff 1"}),
              Only(Log, {L"general", L"status"}));
    // The server is told that trusteeship ends, so the next game begins under the player's own
    // control. 65535 takes the clock mark off the table.
    EXPECT_EQ((Lines{L"button 109 show 0", L"trustee image 190", L"send 101/104 00", L"clock mark 65535",
                     L"button 109 enable 0"}),
              Only(Log, {L"button 109", L"trustee", L"send", L"clock mark"}));
    EXPECT_EQ((Lines{L"hint 2 40 3"}), Only(Log, {L"hint 2"})) << "the win at his chair, from view chair 3";
    // The hand shown is the one from the end message, with the winning tile apart.
    EXPECT_EQ(L"01 02 03 04 05 06 11 12 13 21 22 23 27 | 27", OwnHand());
    const tagScoreInfo& Score = m_pDlg->GetScoreInfo();
    EXPECT_EQ(1, Score.wWinner);
    EXPECT_EQ(2, Score.wProvideUser);
    EXPECT_EQ(14, Score.cbCardCount);
    EXPECT_EQ(8, Score.cbTotalFan);
    EXPECT_STREQ(L"南家", Score.szUserName[1]);
    // The panel comes with a timer, which leaves the final hands in view first. The test fires it
    // by hand.
    m_pDlg->Timer(IDI_SHOW_SCORE);
    // The recorded name is that of chair 0, the first entry, and not the winner's.
    EXPECT_EQ((Lines{L"score show 东家"}), Only(TakeLog(), {L"score"}));
    // The panel's end offers the next game with the ready clock.
    m_pDlg->Send(WM_USER + 104);
    // The prefix "button 10" catches both the start button 100 and the trustee button 109.
    EXPECT_EQ((Lines{L"score hide", L"button 100 show 1", L"button 100 focus", L"clock 200 chair 1 15",
                     L"button 109 show 1"}),
              Only(TakeLog(), {L"score", L"button 10", L"clock 200"}));
}

// No provider means that nobody won. The trustee button is disabled but not hidden, and no score
// lines are written.
TEST_F(TileDialog, ADrawnGameWritesNoSummaryAndKeepsTheTrusteeButton) {
    DealOwnBanker();
    TakeLog();
    tagGameEnd End = {};
    End.wProvideUser = INVALID_CHAIR;
    ASSERT_TRUE(m_pDlg->Message(SUB_S_GAME_END, End));
    Lines Log = TakeLog();
    EXPECT_EQ((Lines{L"drawn 1"}), Only(Log, {L"drawn", L"general"}));
    EXPECT_EQ((Lines{L"button 109 enable 0"}), Only(Log, {L"button 109"}));
}

// The end joins the queue like any other action, so the last moves are seen before the result.
TEST_F(TileDialog, GameEndWaitsForTheActionsBeforeIt) {
    m_pTable->m_bAnimate = true;
    DealOwnBanker();
    TakeLog();
    tagGameEnd End = {};
    End.wProvideUser = INVALID_CHAIR;
    ASSERT_TRUE(m_pDlg->Message(SUB_S_GAME_END, End));
    // The status does not wait for the queue, so the kernel already treats the game as over while
    // tiles still move.
    EXPECT_EQ(GS_FREE, m_pDlg->m_Kernel.m_cbStatus) << "free at once";
    EXPECT_EQ(Lines{}, Only(TakeLog(), {L"drawn"}));
    // The 18 deals need 18 steps. The limit of 30 ends the loop if the queue is stuck, since
    // FinishMove does nothing when no move runs.
    for (int i = 0; i < 30 && m_pDlg->GetQueueCount() > 0; i++) m_pTable->FinishMove();
    EXPECT_EQ((Lines{L"drawn 1"}), Only(TakeLog(), {L"drawn"}));
}

// ---- Flowers

TEST_F(TileDialog, TheOwnFlowerWaitsASecondAndTheDrawWaitsBehindIt) {
    // Twelve plain tiles and the flower 38 make a full hand of thirteen in which one tile must be
    // replaced.
    BYTE cbHand[13];
    memcpy(cbHand, kHand, 12);
    cbHand[12] = 0x38;
    tagGameStart Body = Start(0, 1, cbHand, 13);
    Body.wFlowerUser = 1;
    Deal(Body);
    EXPECT_EQ(1, m_pDlg->GetQueueCount()) << "the flower item waits for its timer";
    // The replacement arrives before the flower has been laid out. It has to queue behind it, or
    // the hand would briefly hold a tile too many.
    ASSERT_TRUE(m_pDlg->Message(SUB_S_SEND_CARD, tagSendCard{0x27, 0, 1, INVALID_CHAIR, 1, 1, 0}));
    EXPECT_EQ(2, m_pDlg->GetQueueCount());
    TakeLog();
    m_pDlg->Timer(IDI_REPLACE_FLOWER);
    Lines Log = TakeLog();
    // The request, the flower hint and the flower's move come first. Only then does the waiting
    // draw run.
    EXPECT_EQ((Lines{L"send 100/4 38", L"hint 2 80 -1", L"move 2 38 1", L"move 2 00 1"}),
              Only(Log, {L"send", L"hint 2", L"move"}));
    EXPECT_EQ(0, m_pDlg->GetQueueCount());
    EXPECT_EQ(1, m_pTable->m_Discards[2].GetCount());
    // The twelve tiles and the new 27 make thirteen. The 27 is sorted in and not held apart, as it
    // is no turn of his to discard.
    EXPECT_EQ(L"01 02 03 04 05 06 11 12 13 21 22 23 27 | 00", OwnHand()) << "thirteen tiles, no drawn one";
}

// The flower turn can come to a player who holds none. Its item must still leave the queue, or the
// draw behind it would wait for ever.
TEST_F(TileDialog, AFlowerTurnWithoutAFlowerEndsWithoutBlocking) {
    tagGameStart Body = Start(0, 1, kHand, 13);
    Body.wFlowerUser = 1;
    Deal(Body);
    ASSERT_TRUE(m_pDlg->Message(SUB_S_SEND_CARD, tagSendCard{0x27, 0, 1, INVALID_CHAIR, 1, 0, 0}));
    TakeLog();
    m_pDlg->Timer(IDI_REPLACE_FLOWER);
    EXPECT_EQ((Lines{L"move 2 00 1"}), Only(TakeLog(), {L"send", L"move"})) << "nothing sent, the draw goes on";
    EXPECT_EQ(0, m_pDlg->GetQueueCount());
    // The flower turn is closed as well, so no later step takes it for still open.
    EXPECT_EQ(INVALID_CHAIR, m_pDlg->GetFlowerUser());
}

// As with discards, the own flower was already shown when it was requested. Only another chair's
// message may move a tile.
TEST_F(TileDialog, AnotherChairsFlowerIsShownAndTheOwnEchoIsNot) {
    Deal(Start(0, 1, kHand, 13));
    TakeLog();
    ASSERT_TRUE(m_pDlg->Message(SUB_S_REPLACE_CARD, tagReplaceCard{1, 0x39, 0}));
    EXPECT_EQ(Lines{}, Only(TakeLog(), {L"move"}));
    ASSERT_TRUE(m_pDlg->Message(SUB_S_REPLACE_CARD, tagReplaceCard{3, 0x39, 0}));
    // Chair 3 is view chair 0. The old hint is cleared with -1 before the new one is set, so two
    // hints never stand together.
    EXPECT_EQ((Lines{L"hint -1 00 -1", L"hint 0 80 -1", L"move 0 39 1"}), Only(TakeLog(), {L"hint", L"move"}));
    EXPECT_EQ(1, m_pTable->m_Discards[0].GetCount());
}

// ---- Sounds and voices

TEST_F(TileDialog, SoundFilesByVoiceSetAndSpeaker) {
    // Only paths are compared here: no sound is played and no file needs to exist.
    std::wstring Path = (LPCWSTR)m_pDlg->WaveSoundPath(L"GAME_START");
    std::wstring Program = m_pDlg->GetProgramPath();
    EXPECT_EQ(Program + L"\\Sound\\GAME_START.wav", Path);
    // The program path must be the folder, because the sound folders are appended to it directly.
    EXPECT_EQ(std::wstring::npos, Program.find(L".EXE"));
    // The high digit of a tile selects the suit and the low digit its number, so 05 gives W_5 and
    // 13 gives S_3. A tile that a voice set lacks gives the bare folder, and an action it lacks
    // gives an empty path.
    struct Case {
        bool bFirstSet;
        WORD wChair;  // chair 1 a woman
        BYTE cbTile, cbCode, cbKong;
        bool bSelf;
        const wchar_t* pszFile;  // after the program path; '#' a variant digit
    } Cases[] = {
        {true, 0, 0x05, 0, 0, false, L"\\Sound\\PT\\W_5.wav"},
        {true, 1, 0x13, 0, 0, false, L"\\Sound\\PT\\Girl\\S_3.wav"},
        {true, 0, 0x29, 0, 0, false, L"\\Sound\\PT\\T_9.wav"},
        {true, 0, 0x33, 0, 0, false, L"\\Sound\\PT\\F_3.wav"},
        {true, 0, 0x38, 0, 0, false, L"\\Sound\\PT\\"},
        {false, 1, 0x11, 0, 0, false, L"\\Sound\\GZ\\条\\TIAO-w1#.wav"},
        {false, 0, 0x07, 0, 0, false, L"\\Sound\\GZ\\万\\WANG-m7.wav"},
        {false, 0, 0x31, 0, 0, false, L"\\Sound\\GZ\\"},
        {true, 1, 0, ACT_CHOW_MID, 0, false, L"\\Sound\\PT\\Girl\\CHI.wav"},
        {true, 0, 0, ACT_FLOWER, 0, false, L"\\Sound\\PT\\REPLACE.wav"},
        {false, 0, 0, ACT_PUNG, 0, false, L"\\Sound\\GZ\\男\\碰\\碰#.wav"},
        {false, 1, 0, ACT_KONG, 3, false, L"\\Sound\\GZ\\女\\杠\\暗杠#.wav"},
        {false, 0, 0, ACT_KONG, 1, false, L"\\Sound\\GZ\\男\\杠\\打杠#.wav"},
        {false, 0, 0, ACT_WIN, 0, true, L"\\Sound\\GZ\\男\\自摸\\自摸#.wav"},
        {false, 1, 0, ACT_WIN, 0, false, L"\\Sound\\GZ\\女\\胡\\胡#.wav"},
        {false, 0, 0, ACT_LISTEN, 0, false, L"\\Sound\\GZ\\男\\报听.wav"},
        {false, 0, 0, ACT_CHOW_LOW, 0, false, L""},
        {false, 0, 0, ACT_FLOWER, 0, false, L""},
    };
    for (const Case& c : Cases) {
        m_pTable->m_bFirstVoice = c.bFirstSet;
        // A variant digit may differ from call to call, so each case is asked for twelve times to
        // see more than one of them.
        for (int n = 0; n < 12; n++) {
            std::wstring Got = c.cbCode == 0 ? (LPCWSTR)m_pDlg->TileVoicePath(c.wChair, c.cbTile)
                                             : (LPCWSTR)m_pDlg->ActionVoicePath(c.wChair, c.cbCode, c.cbKong, c.bSelf);
            std::wstring Want = c.pszFile[0] != 0 ? Program + c.pszFile : L"";
            size_t nHash = Want.find(L'#');
            // The position is used in Got only when both lengths agree. Otherwise the "#" stays in
            // Want and the comparison below fails with both texts shown.
            if (nHash != std::wstring::npos && Got.size() == Want.size()) {
                EXPECT_TRUE(Got[nHash] >= L'1' && Got[nHash] <= L'6') << Narrow(Got);
                // With the accepted digit copied over, every other character still has to match
                // exactly.
                Want[nHash] = Got[nHash];
            }
            EXPECT_EQ(Narrow(Want), Narrow(Got));
        }
    }
    // An invalid tile speaks nothing.
    EXPECT_TRUE(m_pDlg->TileVoicePath(0, 0x0A).IsEmpty());
}

// ---- Options

TEST_F(TileDialog, TheProgramsIconIsTheWindowsIcon) {
    // LoadIcon returns a shared handle for the same resource, so comparing handles is enough to
    // tell that both sizes come from icon 128.
    HICON hBig = (HICON)m_pDlg->SendMessage(WM_GETICON, ICON_BIG, 0);
    EXPECT_NE(nullptr, hBig);
    EXPECT_EQ(hBig, (HICON)m_pDlg->SendMessage(WM_GETICON, ICON_SMALL, 0));
    EXPECT_EQ(::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128)), hBig);
}

// Follows the option over two dialogs: closing the first must store it and creating the second
// must read it.
TEST_F(TileDialog, OptionsAreReadAtTheStartAndTheAutoWinStoredAtTheEnd) {
    EXPECT_EQ(1u, m_pDlg->GetAutoWinOption()) << "1 without a profile value";
    m_pDlg->SetAutoWin(2);
    App().DropDialog();
    // The default of 9 is not a value the option takes, so a missing entry cannot pass for a
    // stored one.
    EXPECT_EQ(2u, App().GetProfileInt(L"GameOption", L"AutoConfig", 9));
    App().WriteProfileInt(L"GameOption", L"EnableAnimate", 0);
    ASSERT_TRUE(App().InitInstance());
    // The old dialog and its table are gone, so both pointers must be fetched again. The new
    // dialog also needs the recorders before it is used.
    m_pDlg = App().Dialog();
    m_pDlg->UseRecorders();
    m_pTable = static_cast<CRecordingTable*>(m_pDlg->GetTable());
    EXPECT_EQ(2u, m_pDlg->GetAutoWinOption());
    // The flag is not forced off here as it is in SetUp.
    EXPECT_FALSE(m_pTable->m_bAnimate);
}

// ---- Phrases and refusals

TEST_F(TileDialog, PhrasesWithGameSoundOff) {
    m_pDlg->OnPhraseSelected(3);
    // The phrase number goes out as four bytes with the lowest first, so 3 becomes 03000000.
    EXPECT_EQ((Lines{L"chat 0 ", L"send 100/5 03000000"}), Only(TakeLog(), {L"chat", L"send"}));
    EXPECT_TRUE(m_pDlg->Message(SUB_S_PHRASE, tagPhraseNotify{2, {0, 0}, 3}));
}

// The size is checked before the body is read. A known message of the wrong size is refused, while
// an unknown number is accepted and ignored.
TEST_F(TileDialog, WrongSizesAndUnknownMessages) {
    struct Case {
        WORD wSub;
        WORD wSize;
        bool bAccepted;
    } Cases[] = {
        {SUB_S_GAME_START, 87, false}, {SUB_S_OUT_CARD, 3, false},    {SUB_S_SEND_CARD, 11, false},
        {SUB_S_LISTEN_CARD, 1, false}, {SUB_S_OPERATE_NOTIFY, 5, false}, {SUB_S_OPERATE_RESULT, 7, false},
        {SUB_S_GAME_END, 135, false},  {SUB_S_PHRASE, 4, false},      {SUB_S_REPLACE_CARD, 3, false},
        {120, 7, true},
    };
    // The body is shorter than some of the scene sizes below, so those refusals must rest on the
    // status and size alone.
    BYTE cbBody[200] = {};
    for (const Case& c : Cases) EXPECT_EQ(c.bAccepted, m_pDlg->Message(c.wSub, cbBody, c.wSize)) << c.wSub;
    struct Scene {
        BYTE cbStatus;
        // Status 5 is refused although 16 bytes would do for a free scene. The last entry gives
        // the free scene a size far too large for it.
        WORD wSize;
    } Scenes[] = {{GS_FREE, 15}, {GS_PLAYING, 479}, {5, 16}, {GS_FREE, 480}};
    for (const Scene& s : Scenes) EXPECT_FALSE(m_pDlg->Scene(s.cbStatus, cbBody, s.wSize)) << (int)s.cbStatus;
    // A refused message must leave nothing behind in the queue.
    EXPECT_EQ(0, m_pDlg->GetQueueCount());
}

TEST_F(TileDialog, ADiscardTheHandDoesNotHoldStopsTheQueue) {
    // Watching makes the dialog act on a discard of the own chair. Without it the message would
    // count as an echo and the test would show nothing.
    m_pDlg->m_Kernel.m_bLookon = true;
    DealOwnBanker();
    TakeLog();
    // The message is well formed and so is accepted. Only carrying it out fails, because no 29 is
    // in the hand.
    ASSERT_TRUE(m_pDlg->Message(SUB_S_OUT_CARD, tagOutCard{1, 0x29, 0}));
    EXPECT_EQ(Lines{}, Only(TakeLog(), {L"move"}));
    // Later actions wait behind it, so the table stops changing and does not drift further from
    // the server's state.
    EXPECT_EQ(1, m_pDlg->GetQueueCount()) << "the action stays at the head";
}

}  // namespace
