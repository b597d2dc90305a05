// CListenTip: its place kept 5 pixels inside the view (the left edge winning
// in a narrow view), hiding clearing the record, a record of more than four
// tiles refused, the tile names, and the tip drawn above its line.
#include "WidgetsTestUtil.h"

using namespace tilewidgets;

namespace {

// The pictures: left end 24, one cell 40, right end 12, all 60 high.
const int L_W = 24, M_W = 40, R_W = 12, TIP_H = 60;
const int TIP_LINE = VIEW_CY - 145;

tagListenChoice Choice(BYTE cbDiscard, std::vector<BYTE> Tiles, std::vector<BYTE> Remain) {
    tagListenChoice c = {};
    c.cbDiscardTile = cbDiscard;
    c.cbWaitCount = (BYTE)Tiles.size();
    for (size_t i = 0; i < Tiles.size() && i < MAX_LISTEN_WAIT; i++) {
        c.cbWaitTiles[i] = Tiles[i];
        c.cbRemainCount[i] = Remain[i];
    }
    return c;
}

class ListenTipTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ASSERT_TRUE(m_Tip.LoadImages(GetModuleHandleW(nullptr)));
        m_Tip.SetViewSize(TIP_LINE, VIEW_CX);
    }
    CListenTip m_Tip;
};

}  // namespace

TEST_F(ListenTipTest, ThePlaceIsKeptInsideTheView) {
    struct Case {
        const wchar_t* pszName;
        int nTiles, nViewWidth, nX, nExpected;
    } Cases[] = {
        // Four tiles: half = (4 x 40 + 12 + 24) / 2 = 98.
        {L"four tiles in the middle", 4, 640, 320, 320},
        {L"four tiles near the right edge", 4, 640, 600, 640 - 98 - 5},
        {L"four tiles just inside the right edge", 4, 640, 640 - 98 - 5, 640 - 98 - 5},
        {L"four tiles near the left edge", 4, 640, 20, 98 + 5},
        {L"one tile near the right edge", 1, 640, 639, 640 - 38 - 5},
        {L"a view too narrow: the left edge wins", 4, 150, 100, 98 + 5},
        {L"an empty tip keeps its two ends inside", 0, 640, 0, 18 + 5},
    };
    for (const Case& c : Cases) {
        CListenTip Tip;
        ASSERT_TRUE(Tip.LoadImages(GetModuleHandleW(nullptr)));
        Tip.SetViewSize(TIP_LINE, c.nViewWidth);
        const std::vector<BYTE> Tiles = {0x01, 0x04, 0x07, 0x31};
        Tip.SetListenInfo(Choice(0x09, std::vector<BYTE>(Tiles.begin(), Tiles.begin() + c.nTiles), {1, 2, 3, 4}));
        Tip.ShowTipAt(c.nX);
        EXPECT_EQ(c.nExpected, Tip.GetXPos()) << c.pszName;
        const CRect rc = Tip.GetTipRect();
        EXPECT_EQ(L_W + c.nTiles * M_W + R_W, rc.Width()) << c.pszName;
        EXPECT_EQ(CRect(rc.left, TIP_LINE - TIP_H, rc.right, TIP_LINE), rc) << c.pszName;
        if (c.nViewWidth >= rc.Width() + 10) {
            EXPECT_GE(rc.left, 5) << c.pszName;
            EXPECT_LE(rc.right, c.nViewWidth - 5) << c.pszName;
        }
    }
}

TEST_F(ListenTipTest, OnlyAShownTipIsMoved) {
    // Hidden: a record or a new view size leaves x alone.
    m_Tip.SetListenInfo(Choice(0x09, {0x01, 0x04, 0x07, 0x31}, {1, 1, 1, 1}));
    EXPECT_EQ(0, m_Tip.GetXPos());
    m_Tip.ShowTipAt(600);
    EXPECT_EQ(537, m_Tip.GetXPos());
    // A narrower view moves the shown tip; the same size again does nothing.
    m_Tip.SetViewSize(TIP_LINE, 500);
    EXPECT_EQ(397, m_Tip.GetXPos());
    EXPECT_EQ(500, m_Tip.GetViewWidth());
    // A smaller record lets a later show stand closer to the edge.
    m_Tip.SetListenInfo(Choice(0x09, {0x01}, {2}));
    m_Tip.ShowTipAt(490);
    EXPECT_EQ(500 - 38 - 5, m_Tip.GetXPos());
}

TEST_F(ListenTipTest, HidingClearsTheRecord) {
    m_Tip.SetListenInfo(Choice(0x09, {0x01, 0x04}, {3, 2}));
    m_Tip.ShowTipAt(300);
    ASSERT_TRUE(m_Tip.IsVisible());
    m_Tip.HideTip();
    EXPECT_FALSE(m_Tip.IsVisible());
    const tagListenChoice Empty = {};
    EXPECT_EQ(0, memcmp(&Empty, &m_Tip.GetListenInfo(), sizeof(Empty)));
    // Shown again without a record: the two ends alone.
    m_Tip.ShowTipAt(300);
    EXPECT_EQ(L_W + R_W, m_Tip.GetTipRect().Width());
}

TEST_F(ListenTipTest, MoreThanFourTilesAreRefused) {
    tagListenChoice c = Choice(0x09, {0x01, 0x04, 0x07, 0x31}, {1, 1, 1, 1});
    c.cbWaitCount = 200;
    m_Tip.SetListenInfo(c);
    EXPECT_EQ(1, CountAssertLines("ListenTip"));
    EXPECT_EQ(MAX_LISTEN_WAIT, m_Tip.GetListenInfo().cbWaitCount);
    m_Tip.ShowTipAt(320);
    EXPECT_EQ(L_W + 4 * M_W + R_W, m_Tip.GetTipRect().Width());
}

TEST_F(ListenTipTest, TileNames) {
    struct Case {
        BYTE cbTile;
        const wchar_t* pszName;
    } Cases[] = {
        {0x01, L"一万"}, {0x19, L"九条"}, {0x25, L"五筒"}, {0x31, L"东"}, {0x34, L"北"}, {0x35, L"中"},
        {0x36, L"发"}, {0x37, L"白"}, {0x38, L"春"}, {0x3F, L"菊"}, {0x00, L""}, {0x0A, L""}, {0x30, L""},
        {0x41, L""},
    };
    for (const Case& c : Cases) EXPECT_STREQ(c.pszName, (LPCWSTR)CListenTip::TileName(c.cbTile)) << (int)c.cbTile;
}

// The tip over its line: the ends and cells from their pictures, a face slot
// per tile with its name, nothing outside the tip; the view's band of 100
// pixels above the line holds it.
TEST_F(ListenTipTest, DrawnAboveItsLine) {
    m_Tip.SetListenInfo(Choice(0x09, {0x03, 0x16, 0x29}, {4, 2, 0}));
    m_Tip.ShowTipAt(620);
    m_View.m_Draw = [this](CDC* pDC, int, int) { m_Tip.Draw(pDC); };
    zqtest::Capture Shot = Paint();
    const CRect rc = m_Tip.GetTipRect();
    EXPECT_EQ(640 - 5, rc.right);
    EXPECT_GE(rc.top, TIP_LINE - 100);
    CPngImage Mid;
    ASSERT_TRUE(Mid.LoadImageW(GetModuleHandleW(nullptr), L"LISTEN_INFO_M"));
    for (int i = 0; i < 3; i++) {
        const int x0 = rc.left + L_W + i * M_W;
        // A corner of the face slot, clear of the name.
        EXPECT_EQ(zqtest::ColorText(Mid->GetPixel(8, 10)), zqtest::ColorText(Shot.At(x0 + 8, rc.top + 10))) << i;
        // The name darkens the slot's middle.
        int nDark = 0;
        for (int y = rc.top + 12; y < rc.top + 36; y++)
            for (int x = x0 + 6; x < x0 + 34; x++)
                if (GetRValue(Shot.At(x, y)) < 120) nDark++;
        EXPECT_GT(nDark, 10) << i;
    }
    int nOutside = 0;
    for (int y = 0; y < Shot.Height(); y++)
        for (int x = 0; x < Shot.Width(); x++)
            if (!rc.PtInRect(CPoint(x, y)) && Shot.At(x, y) != VIEW_FILL) nOutside++;
    EXPECT_EQ(0, nOutside);
    EXPECT_EQ(0, CountAssertLines("ListenTip"));
    // Hidden, it draws nothing.
    m_Tip.HideTip();
    EXPECT_EQ(rc.Width() * rc.Height(), zqtest::CountColour(Paint(), VIEW_FILL, rc));
}

TEST_F(ListenTipTest, Screenshot) {
    m_Tip.SetListenInfo(Choice(0x09, {0x01, 0x04, 0x07, 0x35}, {3, 4, 1, 2}));
    m_Tip.ShowTipAt(VIEW_CX / 2);
    m_View.m_Draw = [this](CDC* pDC, int, int) { m_Tip.Draw(pDC); };
    Paint();
    EXPECT_FALSE(zqtest::SaveClientShot(m_View.GetSafeHwnd(), L"tileclient_listen_tip").empty());
}
