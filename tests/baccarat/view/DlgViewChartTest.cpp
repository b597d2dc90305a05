// CDlgViewChart: its window and close button, the games it is handed, the
// statistics, beads and road icons drawn at their places (what one set of
// games adds to the empty chart), the chart button of the view showing and
// hiding it, and a screenshot of a chart with a bead plate and a road.
#include <gtest/gtest.h>
#include <objidl.h>
#include <gdiplus.h>
#include <algorithm>
#include <climits>
#include <memory>
#include <utility>
#include <vector>
#include "framework/framework.h"
#include "framework/FwGdiPlus.h"
#include "games/baccarat/GameClientView.h"
#include "support/TestSupport.h"
#include "ViewDiff.h"

using namespace zqtest;

namespace {

const int CHART_CX = CDlgViewChart::CHART_WIDTH, CHART_CY = CDlgViewChart::CHART_HEIGHT;

tagClientGameRecord Game(BYTE cbPlayer, BYTE cbBanker, BYTE cbKing = 0, BYTE cbPlayerPair = 0,
                         BYTE cbBankerPair = 0) {
    tagClientGameRecord Record = {};
    Record.cbPlayerCount = cbPlayer;
    Record.cbBankerCount = cbBanker;
    Record.cbKingWinner = cbKing;
    Record.cbPlayerTwoPair = cbPlayerPair;
    Record.cbBankerTwoPair = cbBankerPair;
    return Record;
}

// The chart as its window composes it, read back pixel by pixel.
class CChartPicture {
public:
    CChartPicture() : m_Bitmap(CHART_CX, CHART_CY, PixelFormat32bppARGB) {}
    void Draw(CDlgViewChart& Chart) {
        Gdiplus::Graphics Graphics(&m_Bitmap);
        Graphics.Clear(Gdiplus::Color(255, 0, 0, 0));
        Chart.DrawBkgnd(Graphics, CHART_CX, CHART_CY);
        Chart.DrawChart(Graphics);
    }
    DWORD At(int x, int y) {
        Gdiplus::Color c;
        m_Bitmap.GetPixel(x, y, &c);
        return c.GetValue();
    }
    Gdiplus::Bitmap& Bitmap() { return m_Bitmap; }

private:
    Gdiplus::Bitmap m_Bitmap;
};

CRect DiffBox(CChartPicture& a, CChartPicture& b, const CRect& rcIn = CRect(0, 0, CHART_CX, CHART_CY)) {
    return DiffBoxIn(a, b, rcIn);
}

class BaccaratChart : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static CWinApp s_App(L"BaccaratViewTest");
        AfxEnsureGdiPlus();
    }
    void SetUp() override { ASSERT_TRUE(m_Chart.Create(IDD_DLG_VIEW_CHART, nullptr)); }
    void TearDown() override { m_Chart.DestroyWindow(); }
    CDlgViewChart m_Chart;
};

TEST_F(BaccaratChart, TakesItsSizeAndPlacesTheCloseButton) {
    CRect rc;
    m_Chart.GetWindowRect(&rc);
    EXPECT_EQ(CHART_CX, rc.Width());
    EXPECT_EQ(CHART_CY, rc.Height());
    CRect rcClose;
    m_Chart.m_btClose.GetWindowRect(&rcClose);
    m_Chart.ScreenToClient(&rcClose);
    EXPECT_EQ(CRect(464, 2, 480, 18), rcClose);
    EXPECT_EQ(IDOK, m_Chart.m_btClose.GetDlgCtrlID());
    EXPECT_NE(0, ::GetWindowLongW(m_Chart.m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED);
}

TEST_F(BaccaratChart, DrawsBeadsAndRoadWhereTheRecordsPlaceThem) {
    CChartPicture Empty, Drawn;
    Empty.Draw(m_Chart);
    // Three player wins, a tie, a banker win with a banker pair.
    const tagClientGameRecord Games[] = {Game(6, 2), Game(9, 0, 4, 1, 0), Game(5, 4), Game(3, 3),
                                         Game(1, 7, 0, 0, 1)};
    for (const tagClientGameRecord& g : Games) m_Chart.SetGameHistory(g);
    EXPECT_EQ(5, m_Chart.GetRecords().GetBeadCount());
    EXPECT_EQ(5, m_Chart.GetRecords().GetRoadCount());
    Drawn.Draw(m_Chart);

    // Road: column 0 rows 0-3 (the tie continues the run), then column 1.
    const POINT Road[] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}};
    std::vector<CRect> Icons;
    for (const POINT& p : Road) Icons.push_back(CRect(16 * p.x + 10, 16 * p.y + 75, 16 * p.x + 24, 16 * p.y + 89));
    for (int i = 0; i < 5; i++) Icons.push_back(CRect(9, 187 + 31 * i, 38, 216 + 31 * i));
    for (const CRect& rc : Icons)
        EXPECT_FALSE(DiffBox(Empty, Drawn, rc).IsRectEmpty()) << rc.left << ", " << rc.top;
    // Nothing else in the road and the plate.
    CRect rcRoadArea(8, 73, 476, 173), rcPlate(7, 185, 445, 375);
    for (const CRect& rcArea : {rcRoadArea, rcPlate}) {
        for (int y = rcArea.top; y < rcArea.bottom; y++)
            for (int x = rcArea.left; x < rcArea.right; x++) {
                bool bIcon = false;
                for (const CRect& rc : Icons) bIcon = bIcon || rc.PtInRect(CPoint(x, y));
                if (!bIcon) ASSERT_EQ(Empty.At(x, y), Drawn.At(x, y)) << x << ", " << y;
            }
    }
    // The pair marks: the player pair of game 2 at its bead's bottom right,
    // the banker pair of game 5 at its top left.
    CChartPicture NoPairs;
    m_Chart.GetRecords() = CChartRecords();
    for (tagClientGameRecord g : Games) {
        g.cbPlayerTwoPair = g.cbBankerTwoPair = 0;
        m_Chart.SetGameHistory(g);
    }
    NoPairs.Draw(m_Chart);
    const CRect rcPlayerPair(9 + 28 - 7, 187 + 31 + 28 - 7, 9 + 28, 187 + 31 + 28);
    const CRect rcBankerPair(9 + 2, 187 + 124 + 2, 9 + 9, 187 + 124 + 9);
    const CRect rcPlayerDrawn = DiffBox(NoPairs, Drawn, CRect(9, 218, 38, 247));
    const CRect rcBankerDrawn = DiffBox(NoPairs, Drawn, CRect(9, 311, 38, 340));
    // (the marks are round: their corners stay clear)
    for (const auto& Pair : {std::make_pair(rcPlayerPair, rcPlayerDrawn), std::make_pair(rcBankerPair, rcBankerDrawn)}) {
        EXPECT_GE(Pair.second.Width(), 5);
        EXPECT_GE(Pair.second.Height(), 5);
        EXPECT_TRUE(Pair.second.left >= Pair.first.left && Pair.second.top >= Pair.first.top &&
                    Pair.second.right <= Pair.first.right && Pair.second.bottom <= Pair.first.bottom)
            << Pair.second.left << ", " << Pair.second.top;
    }
}

TEST_F(BaccaratChart, WritesTheStatisticsInTheirColours) {
    CChartPicture Empty, Drawn;
    Empty.Draw(m_Chart);
    m_Chart.SetGameHistory(Game(8, 1, 4));
    Drawn.Draw(m_Chart);
    // The player figures (blue) change; the banker's "0" and "0.00%" stay.
    const CRect rcPlayer = DiffBox(Empty, Drawn, CRect(30, 10, 140, 40));
    EXPECT_FALSE(rcPlayer.IsRectEmpty());
    bool bBlue = false;
    for (int y = rcPlayer.top; y < rcPlayer.bottom; y++)
        for (int x = rcPlayer.left; x < rcPlayer.right; x++) {
            Gdiplus::Color c(Drawn.At(x, y));
            bBlue = bBlue || (c.GetB() > 200 && c.GetR() < 80 && c.GetG() < 80);
        }
    EXPECT_TRUE(bBlue);
    EXPECT_TRUE(DiffBox(Empty, Drawn, CRect(330, 10, 440, 40)).IsRectEmpty());
    // The player king at (322, 51) changes, the banker kings at (435, 51) not.
    EXPECT_FALSE(DiffBox(Empty, Drawn, CRect(300, 45, 345, 70)).IsRectEmpty());
    EXPECT_TRUE(DiffBox(Empty, Drawn, CRect(415, 45, 460, 70)).IsRectEmpty());
}

TEST_F(BaccaratChart, ScreenshotWithABeadPlateAndARoad) {
    const BYTE cbGames[][2] = {{6, 2}, {7, 1}, {3, 8}, {4, 4}, {2, 9}, {1, 5}, {9, 0}, {5, 5}, {8, 3},
                               {0, 7}, {6, 6}, {9, 4}, {2, 3}, {7, 7}, {8, 0}, {1, 9}, {5, 2}, {4, 6},
                               {3, 3}, {9, 8}, {0, 6}, {7, 2}, {6, 9}, {8, 8}, {2, 1}, {5, 7}};
    int n = 0;
    for (const auto& g : cbGames) {
        const BYTE cbKing = g[0] > g[1] && g[0] >= 8 ? 4 : (g[1] > g[0] && g[1] >= 8 ? 5 : 0);
        m_Chart.SetGameHistory(Game(g[0], g[1], cbKing, n % 7 == 2, n % 5 == 1));
        n++;
    }
    CChartPicture Picture;
    Picture.Draw(m_Chart);
    HBITMAP hBitmap = nullptr;
    ASSERT_EQ(Gdiplus::Ok, Picture.Bitmap().GetHBITMAP(Gdiplus::Color(255, 0, 0, 0), &hBitmap));
    EXPECT_FALSE(SaveBitmapShot(hBitmap, L"baccarat_chart").empty());
    ::DeleteObject(hBitmap);
}

// The view's chart button shows the chart centred on itself, then hides it.
TEST(BaccaratChartButton, ShowsAndHidesTheChart) {
    static CWinApp s_App(L"BaccaratViewTest");
    CWnd Frame;
    LPCTSTR pszClass = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), (HBRUSH)GetStockObject(GRAY_BRUSH));
    ASSERT_TRUE(Frame.CreateEx(0, pszClass, L"BaccaratChartButton", WS_POPUP | WS_VISIBLE, CRect(0, 0, 780, 698),
                               nullptr, 0));
    std::unique_ptr<CGameClientView> pView(new CGameClientView);
    ASSERT_TRUE(pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 780, 698), &Frame, 10));
    CDlgViewChart& Chart = pView->m_DlgViewChart;
    ASSERT_NE(nullptr, Chart.m_hWnd);
    pView->SetGameHistory(0, 5, 3, 0, 0, 0);
    EXPECT_EQ(1, Chart.GetRecords().GetBeadCount());
    const WPARAM wCommand = MAKEWPARAM(IDC_VIEW_CHART, BN_CLICKED);
    pView->SendMessage(WM_COMMAND, wCommand, (LPARAM)pView->m_btViewChart.m_hWnd);
    EXPECT_TRUE(Chart.IsWindowVisible());
    CRect rcButton, rcChart;
    pView->m_btViewChart.GetWindowRect(&rcButton);
    Chart.GetWindowRect(&rcChart);
    EXPECT_LE(std::abs(rcButton.CenterPoint().x - rcChart.CenterPoint().x), 1);
    EXPECT_LE(std::abs(rcButton.CenterPoint().y - rcChart.CenterPoint().y), 1);
    pView->SendMessage(WM_COMMAND, wCommand, (LPARAM)pView->m_btViewChart.m_hWnd);
    EXPECT_FALSE(Chart.IsWindowVisible());
    pView->DestroyWindow();
    Frame.DestroyWindow();
}

}  // namespace
