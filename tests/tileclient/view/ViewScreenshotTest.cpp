// A game in progress as a player sees it (four hands with melds, the walls,
// the discards, the wildcard indicator, an operation list, the clock), and
// the end of a round with the score panel: screenshots for a person, with
// the places they show checked.
#include "ViewTestUtil.h"
#include "components/avatarview/IAvatarView.h"

using namespace tileview;

namespace {

const int SHOT_CX = 1015;

// Widens the windows opened by ViewTest to the program's size and seats four users, so that both
// screenshots start from the same table. The fixture owns the avatar view and releases it in
// TearDown.
class ViewShot : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // the program's view: its frame runs full screen, 1015 x 698
        m_Frame.MoveWindow(0, 0, SHOT_CX, VIEW_CY);
        m_View.MoveWindow(0, 0, SHOT_CX, VIEW_CY);
        m_pAvatarView = static_cast<IAvatarView*>(CreateAvatarView(IID_IAvatarView, VER_IAvatarView));
        // The avatar view is optional here: if it cannot be created, the tests go on without
        // handing the view any faces.
        if (m_pAvatarView != nullptr) m_View.SetUserFaceRes(m_pAvatarView);
        const wchar_t* Names[4] = {L"东家老王", L"南风", L"我自己", L"北斗七星"};
        for (WORD i = 0; i < 4; i++) {
            m_Users[i] = MakeUser(21 + i, Names[i], USER_PLAYING);
            m_View.SetUserInfo(i, &m_Users[i]);
        }
        m_Users[3].cbUserStatus = USER_OFFLINE;
    }
    void TearDown() override {
        // The view is made to let go of the users and the avatar view before the interface is
        // released and the windows close, so that no late paint can reach them.
        for (WORD i = 0; i < 4; i++) m_View.SetUserInfo(i, nullptr);
        m_View.SetUserFaceRes(nullptr);
        if (m_pAvatarView != nullptr) m_pAvatarView->Release();
        ViewTest::TearDown();
    }

    // The table in the middle of a round.
    void LayTable() {
        // The wildcard is kept in the global g_CardResource and outlives the view;
        // ViewTest::TearDown sets it back to 0 for the next test.
        g_CardResource.m_cbWildTile = 0x35;
        m_View.SetRoundWind(0);
        m_View.SetBankerUser(1);
        m_View.SetCellScore(10);
        const BYTE Indicator = 0x34, Wild = 0x35;
        m_View.m_WildIndicatorCard.SetShowFaces(true);
        m_View.m_WildCardControl.SetShowFaces(true);
        m_View.m_WildIndicatorCard.SetHandTiles(&Indicator, 1, 0);
        m_View.m_WildCardControl.SetHandTiles(&Wild, 1, 0);
        const BYTE Taken[4][2] = {{6, 0}, {0, 8}, {12, 2}, {0, 3}};
        for (int i = 0; i < 4; i++) m_View.m_HeapCard[i].SetTakenCounts(Taken[i][0], Taken[i][1]);
        const BYTE Seq[] = {0x01, 0x15, 0x29, 0x31, 0x36, 0x07, 0x12, 0x24, 0x33, 0x37, 0x18, 0x26,
                            0x03, 0x34, 0x19, 0x22, 0x05, 0x32, 0x16, 0x28, 0x09, 0x11, 0x27, 0x04};
        const int Discards[4] = {9, 8, 10, 7};
        // Stepping by 5 through the 24 tiles, which shares no factor with 24, keeps a row free of
        // repeats, and d * 3 shifts each chair's start. Chair 1 takes indexes 3, 8, 13, 18, 23, 4,
        // 9 and 14.
        for (int d = 0; d < 4; d++)
            for (int i = 0; i < Discards[d]; i++) m_View.m_DiscardCard[d].AppendDiscard(Seq[(i * 5 + d * 3) % 24]);
        const BYTE Pung[] = {0x36, 0x36, 0x36}, Chow[] = {0x23, 0x24, 0x25}, Kong[] = {0x14, 0x14, 0x14, 0x14};
        m_View.m_HandCardControl[0].AddMeld(Pung, 3, ACT_PUNG, 1, TILE_DIR_RIGHT);
        // Three melded tiles and ten in hand make 13, the same as the 13 of chair 3, which has no
        // meld. A kong counts as three here, so chair 1 also keeps ten.
        m_View.m_HandCardControl[0].SetHandCount(10, false);
        m_View.m_HandCardControl[1].AddMeld(Kong, 4, ACT_KONG, 1, TILE_DIR_TOP);
        m_View.m_HandCardControl[1].SetHandCount(10, true);
        m_View.m_HandCardControl[3].SetHandCount(13, false);
        CCardControl& Local = m_View.m_HandCardControl[2];
        Local.SetShowFaces(true);
        Local.SetResponsive(true);
        Local.AddMeld(Chow, 3, ACT_CHOW_LOW, 1, TILE_DIR_LEFT);
        const BYTE Hand[] = {0x02, 0x03, 0x04, 0x12, 0x12, 0x17, 0x27, 0x28, 0x29, 0x35};
        Local.SetHandTiles(Hand, 10, 0);
        // The discard 0x12 matches the pair of 0x12 in the local hand, which is why the operation
        // list below can offer a pung on it.
        m_View.SetLastDiscard(3, 0x12);
        m_View.SetListenMark(0, true);
        m_View.SetClockViewChair(2);
        m_View.SetUserTimer(2, 12);
        // All zero: the list gets no kong to choose from, in keeping with a mask that lacks
        // ACT_KONG.
        tagKongChoice NoKongs = {};
        m_View.ShowOperationList(0x12, ACT_PUNG | ACT_WIN, NoKongs);
        m_View.SetUserTrusteeship(0, true);
    }

    IAvatarView* m_pAvatarView = nullptr;
    tagUserData m_Users[4];
};

}  // namespace

TEST_F(ViewShot, GameInProgress) {
    LayTable();
    m_View.m_CheckAutoWin.Show(true);
    m_View.m_CheckAutoWin.SetCheck(true);
    m_View.m_CheckSelfDraw.Show(true);
    Paint();
    zqtest::Pump(300);  // the chat control's children paint after the view
    // Captured anew after the pump, since the picture returned by Paint was taken before the chat
    // control's children had painted.
    zqtest::Capture Shot(m_View.GetSafeHwnd());
    EXPECT_FALSE(zqtest::SaveClientShot(m_View.GetSafeHwnd(), L"tileclient_view_playing").empty());
    // No colour key shows anywhere, and nothing was refused.
    EXPECT_EQ(0, zqtest::CountColour(Shot, RGB(255, 0, 255)));
    EXPECT_TRUE(zqtest::TakeAssertLines().empty());
    // Every tile control lies inside the view.
    const CRect rcView(0, 0, SHOT_CX, VIEW_CY);
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        CRect rc = m_View.m_HandCardControl[i].GetControlRect(), rcInside;
        rcInside.IntersectRect(&rc, &rcView);
        // Clipping to the view leaves a rectangle unchanged only if it lay wholly inside.
        EXPECT_EQ(rc, rcInside);
    }
}

TEST_F(ViewShot, RoundEndWithTheScorePanel) {
    LayTable();
    // LayTable opened the operation list for the running round; it has to go before the panel is
    // shown.
    m_View.HideOperationList();
    m_View.SetActionHint(0, ACT_WIN, 1);
    tagScoreInfo Info = MakeScoreInfo();
    CFanMask Fans;
    // Four bits are set: 0, 2 and 4 of the first word (0x15 = 1 + 4 + 16) and bit 8 of the second.
    const DWORD Words[3] = {0x15, 0x100, 0};
    Fans.Load(Words, 3);
    m_View.SetScorePanel(&Info, &Fans);
    // Holds the hint on its first frame and the countdown at its start, so that the screenshot
    // comes out the same each time.
    HoldTimers();
    Paint();
    EXPECT_FALSE(zqtest::SaveClientShot(m_View.GetSafeHwnd(), L"tileclient_view_score").empty());
    EXPECT_TRUE(zqtest::TakeAssertLines().empty());
}
