// The mahjong view: what creation makes, the places the layout computes, the
// messages its buttons, the operation list and the mouse send to the main
// window, the state a reset brings back, and pixels at the drawn places.
#include "ViewTestUtil.h"

using namespace tileview;
using zqtest::Record;
using zqtest::TakeLog;

namespace {

// Message log as TakeLog hands it over, one string per message: the offset from WM_USER, then
// wParam and lParam in decimal. Tile 0x15 therefore reads as 21 in the expected lines below.
typedef std::vector<std::wstring> Lines;

// Builds the kong argument of ShowOperationList from a plain list. Pass at most four tiles,
// because the copy stops there while Count takes the full size. Entries past the list stay zero
// from the empty initialiser, so an empty list means no kong at all.
tagKongChoice Kongs(std::vector<BYTE> Tiles) {
    tagKongChoice Choice = {};
    Choice.Count = (BYTE)Tiles.size();
    for (size_t i = 0; i < Tiles.size() && i < 4; i++) Choice.Tiles[i] = Tiles[i];
    return Choice;
}

}  // namespace

// Checks the view as the fixture delivers it, before any setter or click. The reset test further
// down expects much of this same state to come back, so a changed default usually has to be
// changed in both.
TEST_F(ViewTest, CreationMakesTheButtonsInTheirFirstState) {
    struct Case {
        const wchar_t* pszName;
        CSkinButton* pButton;
        int nID;
        bool bVisible, bEnabled;
        int cx, cy;  // one frame of the strip
    };
    const Case Cases[] = {
        {L"start", &m_View.m_btStart, 100, false, true, 104, 40},
        {L"phrase", &m_View.m_btPhrase, 137, false, false, 30, 28},
        {L"voice set", &m_View.m_btVoiceSet, 108, false, true, 40, 28},
        {L"trustee", &m_View.m_btTrustee, 109, true, false, 72, 28},
        {L"present 0", &m_View.m_btPresent[0], 110, true, false, 26, 26},
        {L"present 1", &m_View.m_btPresent[1], 111, true, false, 26, 26},
        {L"present 3", &m_View.m_btPresent[2], 112, true, false, 26, 26},
        {L"score close", &m_View.m_btScoreClose, 115, false, true, 80, 30},
        {L"win", &m_View.m_btWin, 116, false, true, 64, 36},
        {L"listen", &m_View.m_btListen, 117, false, true, 64, 36},
        {L"pass", &m_View.m_btPass, 118, false, true, 64, 36},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.pszName);
        // Fatal on purpose: the style, id and size queries that follow mean nothing without a
        // window handle.
        ASSERT_NE(nullptr, c.pButton->GetSafeHwnd());
        EXPECT_EQ(c.nID, c.pButton->GetDlgCtrlID());
        // Reads the button's own WS_VISIBLE bit, since IsWindowVisible would also answer false
        // whenever a parent window is hidden.
        EXPECT_EQ(c.bVisible, (c.pButton->GetStyle() & WS_VISIBLE) != 0);
        EXPECT_EQ(c.bEnabled, c.pButton->IsWindowEnabled() != FALSE);
        CRect rc = ButtonRect(*c.pButton);
        EXPECT_EQ(c.cx, rc.Width());
        EXPECT_EQ(c.cy, rc.Height());
    }
    // GetPresentButton takes a view chair, not an array index. Chair 2, the local player, has no
    // present button and gives null, so chair 3 maps to array entry 2.
    EXPECT_EQ(&m_View.m_btPresent[0], m_View.GetPresentButton(0));
    EXPECT_EQ(&m_View.m_btPresent[1], m_View.GetPresentButton(1));
    EXPECT_EQ(nullptr, m_View.GetPresentButton(2));
    EXPECT_EQ(&m_View.m_btPresent[2], m_View.GetPresentButton(3));
    EXPECT_EQ(3, m_View.m_ToolTip.GetToolCount());
    // The check boxes, with their captions and ids, start hidden.
    EXPECT_EQ(1, m_View.m_CheckAutoWin.GetControlID());
    EXPECT_STREQ(L"自动胡牌", m_View.m_CheckAutoWin.GetText());
    EXPECT_EQ(2, m_View.m_CheckSelfDraw.GetControlID());
    EXPECT_STREQ(L"只胡自摸", m_View.m_CheckSelfDraw.GetText());
    EXPECT_FALSE(m_View.m_CheckAutoWin.IsVisible());
    // The chat control lies in its area.
    ASSERT_NE(nullptr, m_View.GetChatControl());
    EXPECT_EQ(CRect(5, 475, 235, 686), m_View.GetChatRect());
    // The cast is unchecked and relies on the view having made a CChatControl. The null check
    // above must therefore stay fatal.
    CChatControl* pChat = static_cast<CChatControl*>(m_View.GetChatControl());
    ASSERT_NE(nullptr, pChat->GetSafeHwnd());
    CRect rcChat;
    pChat->GetWindowRect(&rcChat);
    // GetWindowRect answers in screen coordinates. Only after this conversion can the rectangle be
    // compared with GetChatRect, which is in the view's client coordinates.
    m_View.ScreenToClient(&rcChat);
    EXPECT_EQ(CRect(5, 475, 235, 686), rcChat);
    // Directions of the tile controls.
    for (int i = 0; i < 4; i++) EXPECT_EQ(i, m_View.m_HandCardControl[i].GetDirection());
    // Both wildcard controls face the same way as hand 2, the bottom one.
    EXPECT_EQ(2, m_View.m_WildIndicatorCard.GetDirection());
    EXPECT_EQ(2, m_View.m_WildCardControl.GetDirection());
    EXPECT_TRUE(m_View.m_HandCardControl[2].m_bUserTable);
    EXPECT_FALSE(m_View.m_HandCardControl[2].m_bSidewaysClaim);
    EXPECT_TRUE(zqtest::TakeAssertLines().empty());
}

// Every place of the layout table, at the game's size and at a larger one.
TEST_F(ViewTest, LayoutPlacesEveryItemByTheViewSize) {
    // Two sizes tell an offset from an edge or the centre apart from a fixed coordinate. The
    // banker mark of chair 1, at W - 60 and cy - 175, must move from (720, 174) to (840, 205),
    // while the wildcard places stay put.
    const CSize Sizes[] = {CSize(780, 698), CSize(900, 760)};
    for (const CSize& Size : Sizes) {
        const int W = Size.cx, H = Size.cy, cx = W / 2, cy = H / 2;
        SCOPED_TRACE(testing::Message() << W << " x " << H);
        // The resize alone has to bring the new layout: nothing else is called on the view before
        // its places are read.
        m_View.MoveWindow(0, 0, W, H);
        zqtest::DrainMessages();
        // pPlaces points into the view's live arrays, which are indexed by view chair. The
        // expected points follow the same order: 0 top, 1 right, 2 bottom, 3 left.
        struct Case {
            const wchar_t* pszItem;
            const CPoint* pPlaces;
            POINT Expected[4];
        };
        // Built inside the loop because each expected point depends on W and H. At 780 x 698, with
        // cx 390 and cy 349, the avatars belong at (304, 12), (715, 227), (303, 641) and (16,
        // 227).
        const Case Cases[] = {
            {L"avatar", m_View.m_ptAvatar, {{cx - 86, 12}, {W - 65, cy - 122}, {cx - 87, H - 57}, {16, cy - 122}}},
            {L"name", m_View.m_ptNameColumn, {{cx - 28, 15}, {W - 73, cy - 70}, {cx - 33, H - 55}, {8, cy - 70}}},
            {L"clock", m_View.m_ptClock, {{cx, cy - 20}, {cx, cy - 60}, {cx, cy - 20}, {cx, cy - 60}}},
            {L"ready", m_View.m_ptReadyMark, {{cx, 195}, {W - 226, cy - 58}, {cx, H - 220}, {222, cy - 58}}},
            {L"banker", m_View.m_ptBankerMark, {{cx - 133, 12}, {W - 60, cy - 175}, {cx - 137, H - 50}, {19, cy - 175}}},
            {L"listen", m_View.m_ptListenMark, {{cx, 120}, {W - 122, cy - 55}, {cx, H - 145}, {119, cy - 55}}},
            {L"charm", m_View.m_ptCharm, {{cx + 52, 39}, {W - 43, cy - 15}, {cx + 45, H - 23}, {35, cy - 15}}},
            {L"flag", m_View.m_ptUserFlag, {{cx - 58, 50}, {W - 82, cy - 96}, {cx - 56, H - 76}, {60, cy - 96}}},
            {L"hint", m_View.m_ptActionHint, {{cx, 220}, {W - 200, cy - 20}, {cx, H - 245}, {200, cy - 20}}},
        };
        for (const Case& c : Cases)
            for (int i = 0; i < 4; i++) {
                SCOPED_TRACE(testing::Message() << c.pszItem << " " << i);
                EXPECT_EQ(c.Expected[i].x, c.pPlaces[i].x);
                EXPECT_EQ(c.Expected[i].y, c.pPlaces[i].y);
            }
        // The frame's own places follow the avatar, name, clock and ready mark.
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(m_View.m_ptAvatar[i], CPoint(m_View.m_ptFace[i]));
            EXPECT_EQ(m_View.m_ptReadyMark[i], CPoint(m_View.m_ptReady[i]));
        }
        // Centre items follow cx and cy, and the operation anchor follows cx and the bottom edge:
        // (688, 548) at 780 x 698. The two wildcard points are the same numbers at both sizes.
        EXPECT_EQ(CPoint(cx, cy - 18), m_View.m_ptScoreCentre);
        EXPECT_EQ(CPoint(cx - 3, cy - 20), m_View.m_ptDiceCentre);
        EXPECT_EQ(CPoint(cx, cy - 120), m_View.m_ptDrawnGame);
        EXPECT_EQ(CPoint(cx + 298, H - 150), m_View.m_ptOperationAnchor);
        EXPECT_EQ(CPoint(164, 98), m_View.m_ptWildIndicator);
        EXPECT_EQ(CPoint(239, 98), m_View.m_ptWildTile);
        EXPECT_EQ(H - 145, m_View.m_ListenTip.GetYPos());
        EXPECT_EQ(W, m_View.m_ListenTip.GetViewWidth());
        EXPECT_EQ(CPoint(W - 90, H - 100), m_View.m_CheckAutoWin.GetButtonRect().TopLeft());
        EXPECT_EQ(CPoint(W - 90, H - 70), m_View.m_CheckSelfDraw.GetButtonRect().TopLeft());

        // The windows.
        const int w = ButtonRect(m_View.m_btVoiceSet).Width();
        const CRect rcPass = ButtonRect(m_View.m_btPass);
        const int pw = rcPass.Width(), ph = rcPass.Height();
        // Pass, listen and win run leftwards from the operation anchor, spaced by the pass
        // button's width with 6 pixels between neighbours. For a 64 x 36 button and the anchor
        // (688, 548) their left edges are 610, 540 and 470, all at y 491.
        const CPoint A = m_View.m_ptOperationAnchor;
        const CRect rcStart = ButtonRect(m_View.m_btStart);
        struct Window {
            const wchar_t* pszName;
            CWnd* pWnd;
            POINT TopLeft;
        };
        const Window Windows[] = {
            {L"start", &m_View.m_btStart, {(W - rcStart.Width()) / 2, H - 200 - rcStart.Height() / 2}},
            {L"trustee", &m_View.m_btTrustee, {W - w - 44, H - 39}},
            {L"voice set", &m_View.m_btVoiceSet, {W - 2 * w - 125, H - 47}},
            {L"phrase", &m_View.m_btPhrase, {W - 115, H - 47}},
            {L"present 0", &m_View.m_btPresent[0], {cx + 52, 11}},
            {L"present 1", &m_View.m_btPresent[1], {W - 71, cy - 17}},
            {L"present 3", &m_View.m_btPresent[2], {6, cy - 17}},
            {L"pass", &m_View.m_btPass, {A.x - pw - 14, A.y - ph - 21}},
            {L"listen", &m_View.m_btListen, {A.x - 2 * pw - 20, A.y - ph - 21}},
            {L"win", &m_View.m_btWin, {A.x - 3 * pw - 26, A.y - ph - 21}},
        };
        // Only top-left corners are compared here, as the button sizes are already covered by the
        // creation test.
        for (const Window& Wnd : Windows) {
            SCOPED_TRACE(Wnd.pszName);
            EXPECT_EQ(CPoint(Wnd.TopLeft), ButtonRect(*Wnd.pWnd).TopLeft());
        }
        // The start button is centred at y = H - 200.
        EXPECT_EQ(H - 200, (rcStart.top + rcStart.bottom) / 2);
    }
}

// Hand anchors: the bottom hand hangs centred above H - 75, the top one
// centred below y 75; the wildcard controls stand on y 98.
TEST_F(ViewTest, TileControlsHangFromTheirAnchors) {
    const int W = VIEW_CX, H = VIEW_CY, cx = W / 2, cy = H / 2;
    const BYTE Hand[] = {0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x31, 0x31, 0x35, 0x35};
    // Each control is filled before its rectangle is read, so that the rectangle spans a real hand
    // of 13 tiles.
    m_View.m_HandCardControl[2].SetHandTiles(Hand, 13, 0);
    CRect rc = m_View.m_HandCardControl[2].GetControlRect();
    EXPECT_EQ(H - 75, rc.bottom);
    // The edge that rests on the anchor must match exactly, but the centre goes through Near,
    // because the integer halving can drop half a pixel.
    EXPECT_TRUE(zqtest::Near(cx + 6, (rc.left + rc.right) / 2));
    // The other three hands get only a count, no tile values, and that must be enough to place
    // them.
    m_View.m_HandCardControl[0].SetHandCount(13, false);
    rc = m_View.m_HandCardControl[0].GetControlRect();
    EXPECT_EQ(75, rc.top);
    EXPECT_TRUE(zqtest::Near(cx + 32, (rc.left + rc.right) / 2));
    m_View.m_HandCardControl[1].SetHandCount(13, false);
    rc = m_View.m_HandCardControl[1].GetControlRect();
    // Both side hands are pinned by their left edge, at W - 117 and at 81, and centred vertically
    // near cy. The left hand is not a mirror image of the right one.
    EXPECT_EQ(W - 117, rc.left);
    EXPECT_TRUE(zqtest::Near(cy - 52, (rc.top + rc.bottom) / 2));
    m_View.m_HandCardControl[3].SetHandCount(13, false);
    rc = m_View.m_HandCardControl[3].GetControlRect();
    EXPECT_EQ(81, rc.left);
    EXPECT_TRUE(zqtest::Near(cy - 50, (rc.top + rc.bottom) / 2));
    const BYTE Tile = 0x05;
    // A single tile must stand with its bottom centre on (164, 98), the point the layout test
    // expects in m_ptWildIndicator.
    m_View.m_WildIndicatorCard.SetHandTiles(&Tile, 1, 0);
    rc = m_View.m_WildIndicatorCard.GetControlRect();
    EXPECT_EQ(98, rc.bottom);
    EXPECT_TRUE(zqtest::Near(164, (rc.left + rc.right) / 2));
}

TEST_F(ViewTest, ButtonsSendTheirMessagesToTheMainWindow) {
    struct Case {
        CWnd* pButton;
        Lines Expected;
    };
    // Win and pass share message 107 and differ only in the operation code in wParam, 64 against
    // 0, while listen has a message of its own. An empty list demands silence: the voice set
    // button changes state inside the view only.
    const Case Cases[] = {
        {&m_View.m_btStart, {L"WM_USER+100 0 0"}},
        {&m_View.m_btTrustee, {L"WM_USER+102 0 0"}},
        {&m_View.m_btScoreClose, {L"WM_USER+104 0 0"}},
        {&m_View.m_btWin, {L"WM_USER+107 64 0"}},
        {&m_View.m_btListen, {L"WM_USER+106 0 0"}},
        {&m_View.m_btPass, {L"WM_USER+107 0 0"}},
        {&m_View.m_btPhrase, {L"WM_USER+112 0 0"}},
        {&m_View.m_btVoiceSet, {}},
        {&m_View.m_btPresent[0], {}},  // nobody sits there
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.pButton->GetDlgCtrlID());
        TakeLog();
        // Nothing is shown or enabled beforehand. The phrase button, for one, is still disabled
        // from creation and its message is expected all the same.
        Click(*c.pButton);
        EXPECT_EQ(c.Expected, TakeLog());
    }
}

// Two clicks prove a toggle, not a one-way switch, and the empty log proves that the main window
// is not told.
TEST_F(ViewTest, VoiceSetButtonFlipsTheVoiceSet) {
    EXPECT_TRUE(m_View.IsFirstVoiceSet());
    Click(m_View.m_btVoiceSet);
    EXPECT_FALSE(m_View.IsFirstVoiceSet());
    Click(m_View.m_btVoiceSet);
    EXPECT_TRUE(m_View.IsFirstVoiceSet());
    EXPECT_TRUE(TakeLog().empty());
}

// The game number rises with a start only when no player left since the
// last one.
TEST_F(ViewTest, StartRaisesTheGameNumberOnlyWithoutALeaver) {
    // A new view counts a player as having left, so the first start keeps number 1. With the flag
    // cleared the next two starts give 2 and 3, and with it set again the last start leaves 3.
    EXPECT_EQ(1, m_View.GetGameNumber());
    EXPECT_TRUE(m_View.IsPlayerLeft());
    Click(m_View.m_btStart);
    EXPECT_EQ(1, m_View.GetGameNumber());
    m_View.SetPlayerLeft(false);
    Click(m_View.m_btStart);
    Click(m_View.m_btStart);
    EXPECT_EQ(3, m_View.GetGameNumber());
    m_View.SetPlayerLeft(true);
    Click(m_View.m_btStart);
    EXPECT_EQ(3, m_View.GetGameNumber());
    // The start message goes out on all four clicks, whether or not the number rose.
    EXPECT_EQ(Lines(4, L"WM_USER+100 0 0"), TakeLog());
}

TEST_F(ViewTest, OperationListTakesTheMaskAndTheKongs) {
    struct Case {
        const wchar_t* pszName;
        BYTE cbTile, cbMask;
        std::vector<BYTE> KongTiles;
        std::vector<std::pair<BYTE, BYTE>> Options;  // tile, code
        bool bWin, bListen;
    };
    // Chow, pung and kong bits become rows in that order, while win and listen only enable their
    // buttons. Kong rows take their tiles from the kong list, not from cbTile: the last case
    // passes tile 0 and still expects rows for 0x03 and 0x31.
    const Case Cases[] = {
        {L"win only", 0x05, ACT_WIN, {}, {}, true, false},
        {L"chows and pung", 0x05, ACT_CHOW_LOW | ACT_CHOW_HIGH | ACT_PUNG, {},
         {{0x05, ACT_CHOW_LOW}, {0x05, ACT_CHOW_HIGH}, {0x05, ACT_PUNG}}, false, false},
        {L"pung, kong and win", 0x17, ACT_PUNG | ACT_KONG | ACT_WIN, {0x17}, {{0x17, ACT_PUNG}, {0x17, ACT_KONG}},
         true, false},
        {L"own kongs and listen", 0, ACT_KONG | ACT_LISTEN, {0x03, 0x31}, {{0x03, ACT_KONG}, {0x31, ACT_KONG}}, false,
         true},
    };
    const int nTop = m_View.ControlTop().GetHeight(), nMid = m_View.ControlMid().GetHeight();
    const int nBottom = m_View.ControlBottom().GetHeight();
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.pszName);
        // The list is not hidden between cases, so each call must fully replace the rows, button
        // states and size left by the one before.
        m_View.ShowOperationList(c.cbTile, c.cbMask, Kongs(c.KongTiles));
        ASSERT_TRUE(m_View.IsOperationListShown());
        // Fatal because the loop below reads items by index up to the expected count.
        ASSERT_EQ((int)c.Options.size(), m_View.GetOperationCount());
        for (size_t i = 0; i < c.Options.size(); i++) {
            EXPECT_EQ(c.Options[i].first, m_View.GetOperationItem((int)i).cbTile);
            EXPECT_EQ(c.Options[i].second, m_View.GetOperationItem((int)i).cbCode);
        }
        // All three buttons appear with every list. The mask decides only whether win and listen
        // are enabled, and pass is enabled in each case.
        EXPECT_TRUE(m_View.m_btWin.IsWindowVisible());
        EXPECT_TRUE(m_View.m_btListen.IsWindowVisible());
        EXPECT_TRUE(m_View.m_btPass.IsWindowVisible());
        EXPECT_EQ(c.bWin, m_View.m_btWin.IsWindowEnabled() != FALSE);
        EXPECT_EQ(c.bListen, m_View.m_btListen.IsWindowEnabled() != FALSE);
        EXPECT_TRUE(m_View.m_btPass.IsWindowEnabled() != FALSE);
        // The list's bottom-right corner is the anchor.
        const CRect rc = m_View.GetOperationRect();
        // With the bottom-right corner fixed, the list grows upwards by one middle piece per
        // option. The win-only case has no options and is just the top piece on the bottom piece.
        EXPECT_EQ(m_View.m_ptOperationAnchor, rc.BottomRight());
        EXPECT_EQ(m_View.ControlMid().GetWidth(), rc.Width());
        EXPECT_EQ(nTop + nBottom + (int)c.Options.size() * nMid, rc.Height());
        EXPECT_EQ(OPERATION_NONE, m_View.GetOperationHover());
    }
    // Empties the collected repaint area and keeps the list's rectangle while the list is still
    // up. Hiding must then invalidate exactly that rectangle, or remains of the list would stay on
    // the table.
    m_View.TakeDirty();
    const CRect rcList = m_View.GetOperationRect();
    m_View.HideOperationList();
    EXPECT_FALSE(m_View.IsOperationListShown());
    EXPECT_FALSE(m_View.m_btWin.IsWindowVisible());
    EXPECT_FALSE(m_View.m_btListen.IsWindowVisible());
    EXPECT_FALSE(m_View.m_btPass.IsWindowVisible());
    EXPECT_EQ(rcList, m_View.TakeDirty());
    EXPECT_TRUE(zqtest::TakeAssertLines().empty());
}

TEST_F(ViewTest, OperationListOfMoreThanFiveOptionsIsReported) {
    // Three chows, a pung and two kongs make six options, one more than fits. The first five are
    // kept in order, so the last row is the kong of 0x01, and the dropped kong of 0x02 leaves a
    // single assert line.
    m_View.ShowOperationList(0x05, ACT_CHOW_LOW | ACT_CHOW_MID | ACT_CHOW_HIGH | ACT_PUNG, Kongs({0x01, 0x02}));
    EXPECT_EQ(MAX_OPERATION_ITEMS, m_View.GetOperationCount());
    EXPECT_EQ(0x01, m_View.GetOperationItem(4).cbTile);
    EXPECT_EQ(ACT_KONG, m_View.GetOperationItem(4).cbCode);
    EXPECT_EQ(1u, zqtest::TakeAssertLines().size());
}

// Hovering the rows names each option once; leaving them sends (-1, 0); a
// press on the hovered row asks for that operation.
TEST_F(ViewTest, OperationRowsReportHoverAndClick) {
    m_View.ShowOperationList(0x15, ACT_CHOW_MID | ACT_PUNG, Kongs({}));
    const CRect rc = m_View.GetOperationRect();
    const int nTop = m_View.ControlTop().GetHeight(), nMid = m_View.ControlMid().GetHeight();
    // The first point is the middle of row 0, the second lies 4 pixels below the upper edge of row
    // 1. Both are measured from the list's own pieces, so new artwork does not break them.
    const CPoint Row0(rc.left + 40, rc.top + nTop + nMid / 2), Row1(rc.left + 40, rc.top + nTop + nMid + 4);
    TakeLog();
    HoverAt(Row0);
    // The repeated hover on the same row must add nothing to the log.
    HoverAt(Row0);
    EXPECT_EQ(0, m_View.GetOperationHover());
    HoverAt(Row1);
    ClickAt(Row1);
    HoverAt(CPoint(rc.left + 40, rc.top + 2));  // the top piece holds no row
    ClickAt(CPoint(rc.left + 40, rc.top + 2));
    // The pointer already left the rows on the top piece, so moving out of the list altogether
    // must not send a second (-1, 0).
    HoverAt(CPoint(rc.right + 5, Row0.y));
    // The two messages order their values differently. Hover (105) carries tile then code, so tile
    // 21 with codes 2 and 8; the click (107) carries code then tile, 8 and 21.
    EXPECT_EQ((Lines{L"WM_USER+105 21 2", L"WM_USER+105 21 8", L"WM_USER+107 8 21", L"WM_USER+105 -1 0"}),
              TakeLog());
    // The option rows show the program's cursor.
    HoverAt(Row0);
    // Comparing handles works because LoadCursorW gives back the same shared handle for a resource
    // that is already loaded.
    EXPECT_EQ(::LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDC_VIEW_CURSOR)), ::GetCursor());
}

TEST_F(ViewTest, RightButtonCancelsAndListenMarkTellsTheTip) {
    TakeLog();
    m_View.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(400, 300));
    EXPECT_EQ((Lines{L"WM_USER+109 0 0"}), TakeLog());
    // The mark of view chair 2 answers the cursor; the others do not.
    const CPoint Mark = m_View.m_ptListenMark[2];
    // The place alone is not enough: with the mark not set, hovering there must stay silent.
    HoverAt(Mark);
    EXPECT_TRUE(TakeLog().empty());
    m_View.SetListenMark(2, true);
    HoverAt(Mark);
    HoverAt(Mark + CPoint(3, 3));
    // Entering sends 1 once, the small move inside sends nothing, and a step of one full mark
    // height down leaves the mark and sends 0.
    HoverAt(Mark + CPoint(0, m_View.ListenFlagH().GetHeight()));
    m_View.SetListenMark(1, true);
    HoverAt(m_View.m_ptListenMark[1]);
    EXPECT_EQ((Lines{L"WM_USER+110 1 0", L"WM_USER+110 0 0"}), TakeLog());
    EXPECT_TRUE(m_View.IsListenMark(1));
    m_View.SetListenMark(4, true);  // any chair above 3 clears all
    for (WORD i = 0; i < 4; i++) EXPECT_FALSE(m_View.IsListenMark(i));
}

TEST_F(ViewTest, CheckBoxesReportTheirState) {
    // The box starts hidden after creation, so it is shown before the mouse is tried on it.
    m_View.m_CheckAutoWin.Show(true);
    const CRect rc = m_View.m_CheckAutoWin.GetButtonRect();
    const CPoint Inside = rc.CenterPoint();
    TakeLog();
    HoverAt(Inside);
    EXPECT_TRUE(m_View.m_CheckAutoWin.IsHovered());
    ClickAt(Inside);
    EXPECT_TRUE(m_View.m_CheckAutoWin.GetCheck());
    // One line for both steps: hovering only marks the box as hovered, and the click is what
    // reports.
    EXPECT_EQ((Lines{L"WM_USER+108 1 1"}), TakeLog());
}

TEST_F(ViewTest, SettersRepaintOnlyOnAChange) {
    struct Case {
        const wchar_t* pszName;
        std::function<void()> Set;
    };
    // Each value differs from the one the view starts with. A case that repeated the starting
    // value would fail at its first call, because nothing would need repainting.
    const Case Cases[] = {
        {L"round wind", [&] { m_View.SetRoundWind(2); }},
        {L"cell score", [&] { m_View.SetCellScore(5); }},
        {L"banker", [&] { m_View.SetBankerUser(3); }},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.pszName);
        // Drops repaint area left by creation or by the previous case, so that the next reading
        // belongs to this setter alone.
        m_View.TakeDirty();
        c.Set();
        EXPECT_FALSE(m_View.TakeDirty().IsRectEmpty());
        // Same value again. The reading just above has emptied the area, so whatever is found now
        // could only come from this second call.
        c.Set();
        EXPECT_TRUE(m_View.TakeDirty().IsRectEmpty());
    }
    EXPECT_EQ(2, m_View.GetRoundWind());
    EXPECT_EQ(5, m_View.GetCellScore());
    EXPECT_EQ(3, m_View.GetBankerUser());
}

TEST_F(ViewTest, ResetBringsBackTheDefaultsButKeepsTheAnimationSwitch) {
    const BYTE Tile = 0x05;
    // The one setting here that must survive the reset; the rest of the setup moves state away
    // from its default so that the reset has something to undo. A new piece of state needs a line
    // here and a check below.
    m_View.SetEnableAnimate(false);
    m_View.SetRoundWind(1);
    m_View.SetBankerUser(2);
    m_View.SetOutCardTip(true);
    m_View.SetWaitTip(true);
    m_View.SetLastDiscard(1, 0x12);
    m_View.SetListenMark(3, true);
    m_View.SetActionHint(1, ACT_PUNG, 2);
    m_View.SetDrawnGame(true);
    m_View.SetClockViewChair(1);
    m_View.SetPlayerLeft(false);
    m_View.SetGameNumber(7);
    m_View.ShowOperationList(0x05, ACT_PUNG | ACT_WIN, Kongs({}));
    m_View.StartDiceAnimation(0x0203);
    m_View.m_btStart.ShowWindow(SW_SHOW);
    m_View.m_btTrustee.EnableWindow(TRUE);
    m_View.m_btPresent[1].EnableWindow(TRUE);
    m_View.m_CheckAutoWin.Show(true);
    m_View.m_HandCardControl[2].SetHandTiles(&Tile, 1, 0);
    m_View.m_WildIndicatorCard.SetHandTiles(&Tile, 1, 0);
    m_View.m_DiscardCard[1].AppendDiscard(0x05);
    m_View.m_HeapCard[0].TakeFromWall(false);
    SCOPED_TRACE("after reset");
    m_View.ResetGameView();

    EXPECT_FALSE(m_View.IsEnableAnimate());
    EXPECT_TRUE(m_View.IsFirstVoiceSet());
    EXPECT_EQ(ROUND_WIND_NONE, m_View.GetRoundWind());
    EXPECT_EQ(VIEW_CHAIR_NONE, m_View.GetBankerUser());
    EXPECT_FALSE(m_View.IsOutCardTip());
    EXPECT_FALSE(m_View.IsWaitTip());
    EXPECT_EQ(VIEW_CHAIR_NONE, m_View.GetLastDiscardChair());
    EXPECT_FALSE(m_View.IsListenMark(3));
    EXPECT_FALSE(m_View.IsActionHintShown());
    EXPECT_EQ(0, m_View.GetHintCode(1));
    EXPECT_FALSE(m_View.IsDrawnGame());
    EXPECT_EQ(VIEW_CHAIR_NONE, m_View.GetClockViewChair());
    // Flag and number return together to their creation values, so the first start after a reset
    // keeps game number 1.
    EXPECT_TRUE(m_View.IsPlayerLeft());
    EXPECT_EQ(1, m_View.GetGameNumber());
    EXPECT_FALSE(m_View.IsOperationListShown());
    EXPECT_FALSE(m_View.IsDiceShown());
    EXPECT_FALSE(m_View.IsScorePanelShown());
    EXPECT_FALSE(m_View.m_btStart.IsWindowVisible());
    EXPECT_FALSE(m_View.m_btWin.IsWindowVisible());
    // The trustee button goes back to visible but disabled, as at creation, unlike the start and
    // win buttons, which are hidden again.
    EXPECT_TRUE(m_View.m_btTrustee.IsWindowVisible());
    EXPECT_FALSE(m_View.m_btTrustee.IsWindowEnabled());
    EXPECT_FALSE(m_View.m_btPresent[1].IsWindowEnabled());
    EXPECT_FALSE(m_View.m_CheckAutoWin.IsVisible());
    EXPECT_EQ(0, m_View.m_HandCardControl[2].GetHandCount());
    EXPECT_EQ(0, m_View.m_WildIndicatorCard.GetHandCount());
    EXPECT_EQ(0, m_View.m_DiscardCard[1].GetCount());
    EXPECT_EQ(0, m_View.m_HeapCard[0].GetTakenFromEnd());
    // The log is not emptied earlier in this test, so this covers the setup calls as well as the
    // reset: none of them may message the main window.
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(zqtest::TakeAssertLines().empty());
}

// Pixels: the listen marks, the last discard's back and the dimmed table
// under the score panel, each where the layout puts it.
TEST_F(ViewTest, MarksAreDrawnAtTheirPlaces) {
    const CPoint Mark = m_View.m_ptListenMark[0];
    // Each step compares the same pixel in two captures, so the test does not need to know the
    // table's exact colour.
    zqtest::Capture Before = Paint();
    const COLORREF crTable = Before.At(Mark.x, Mark.y);
    m_View.SetListenMark(0, true);
    zqtest::Capture After = Paint();
    EXPECT_NE(crTable, After.At(Mark.x, Mark.y));
    // The mark is red.
    const COLORREF crMark = After.At(Mark.x + 12, Mark.y);
    EXPECT_GT(GetRValue(crMark), GetGValue(crMark) + 60);

    const CPoint Hint = m_View.m_ptActionHint[3];
    // Taken from the capture that already holds the listen mark, so the only difference from the
    // next one is the last discard.
    const COLORREF crBefore = After.At(Hint.x - 34, Hint.y);
    m_View.SetLastDiscard(3, 0x07);
    zqtest::Capture Discard = Paint();
    const COLORREF crBack = Discard.At(Hint.x - 34, Hint.y);  // ACTION_BACK's gold edge zone
    EXPECT_NE(crBefore, crBack);
    EXPECT_GT(GetRValue(crBack), GetBValue(crBack));

    // The point (760, 10) is read before the panel opens and again after it. Dimming is checked as
    // a drop in green, the table's strong channel, without a fixed amount.
    const COLORREF crCorner = Discard.At(760, 10);
    tagScoreInfo Info = MakeScoreInfo();
    CFanMask Fans;
    m_View.SetScorePanel(&Info, &Fans);
    HoldTimers();
    zqtest::Capture Dim = Paint();
    const COLORREF crDim = Dim.At(760, 10);
    EXPECT_LT(GetGValue(crDim), GetGValue(crCorner));
    EXPECT_TRUE(zqtest::TakeAssertLines().empty());
}

// The local hand hears the mouse through the view: the hovered tile, then
// the clicked one, go to the main window.
TEST_F(ViewTest, LocalHandReportsHoverAndClickThroughTheView) {
    CCardControl& Hand = m_View.m_HandCardControl[2];
    const BYTE Tiles[] = {0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x31, 0x31, 0x35, 0x35};
    Hand.SetShowFaces(true);
    Hand.SetResponsive(true);
    Hand.SetHandTiles(Tiles, 13, 0);
    // Index 3 is tile 0x11, which is 17 in the log. The rectangle is asked for after the hand is
    // filled, and the point lies 5 pixels right and 30 down from its corner.
    const CRect rcTile = Hand.GetTileRect(3);
    const CPoint Point(rcTile.left + 5, rcTile.top + 30);
    TakeLog();
    HoverAt(Point);
    ClickAt(Point);
    // Hovering a hand tile uses the same message 105 as the operation rows, but with code 0; the
    // click goes out as 101.
    EXPECT_EQ((Lines{L"WM_USER+105 17 0", L"WM_USER+101 17 0"}), TakeLog());
}

// The banker's chair shows "庄" (the red fifth frame), the others their seat
// winds (blue); the round wind's row stands at (10, 25).
TEST_F(ViewTest, BankerMarksAndRoundWindAtTheirPlaces) {
    zqtest::Capture Before = Paint();
    // Gives (52, 40). The pixel compared is 30 to the left, at (22, 40), inside the row that
    // starts at (10, 25).
    const CPoint Wind(10 + 42, 25 + 15);
    const COLORREF crNoWind = Before.At(Wind.x - 30, Wind.y);
    m_View.SetBankerUser(1);
    m_View.SetRoundWind(3);
    zqtest::Capture After = Paint();
    for (WORD i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        // Samples each mark 4 pixels right of and 14 below its place. The margin of 60 between red
        // and blue keeps a greyish or background pixel from passing as either colour.
        const COLORREF cr = After.At(m_View.m_ptBankerMark[i].x + 4, m_View.m_ptBankerMark[i].y + 14);
        if (i == 1) EXPECT_GT(GetRValue(cr), GetBValue(cr) + 60);
        else EXPECT_GT(GetBValue(cr), GetRValue(cr) + 60);
    }
    EXPECT_NE(crNoWind, After.At(Wind.x - 30, Wind.y));
    EXPECT_TRUE(zqtest::TakeAssertLines().empty());
}

// The frame may widen the view past 780 pixels: the table still covers it.
TEST_F(ViewTest, TableCoversAWiderView) {
    // Frame and view are widened together, 235 pixels past the usual 780, while the height stays
    // at VIEW_CY.
    m_Frame.MoveWindow(0, 0, 1015, VIEW_CY);
    m_View.MoveWindow(0, 0, 1015, VIEW_CY);
    zqtest::Capture Shot = Paint();
    // One pixel in from each edge: x 1013 is the last column but one of 1015. The two right-hand
    // points lie in the added part and show whether the table reaches that far.
    const POINT Corners[] = {{1, 1}, {1013, 1}, {1, VIEW_CY - 2}, {1013, VIEW_CY - 2}};
    for (const POINT& p : Corners) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        const COLORREF cr = Shot.At(p.x, p.y);
        EXPECT_GT(GetGValue(cr), GetBValue(cr));  // felt, not the frame's fill
    }
}
