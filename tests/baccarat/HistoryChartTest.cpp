// The history chart's records: statistics, the bead plate and the road with
// their wrap-arounds.
#include <gtest/gtest.h>
#include "games/baccarat/HistoryChart.h"
#include <string>
#include <vector>

namespace {

// 'P' player win, 'B' banker win, 'T' tie; lower case with the pairs.
tagClientGameRecord Game(char c, BYTE king = 0) {
    tagClientGameRecord r = {};
    char k = (char)toupper(c);
    // The winner is told by the points alone: 'P' gives 8 to 5, 'B' 2 to 7 and 'T' 5 to 5. The
    // letters must keep these pairs unequal or equal accordingly.
    r.cbPlayerCount = k == 'P' ? 8 : k == 'T' ? 5 : 2;
    r.cbBankerCount = k == 'B' ? 7 : 5;
    r.cbKingWinner = king;
    // A lower-case letter sets both pair flags at once, so the two pair counts of a chart built
    // here are equal.
    if (c != k) r.cbPlayerTwoPair = r.cbBankerTwoPair = 1;
    return r;
}

void Record(CChartRecords& chart, const char* games) {
    for (const char* p = games; *p; p++) chart.SetGameHistory(Game(*p));
}

struct Cell {
    int Row, Column;
};

// Returns the laid-out cells after checking that each pixel position follows from its cell at a
// pitch of 16: row 5, column 28 must stand at (458, 155). The layout can empty the chart's road
// list, so a second call may return fewer cells.
std::vector<Cell> Road(CChartRecords& chart, bool& restarted) {
    tagChartCell cells[MAX_ROAD_RECORD];
    int n = chart.LayoutRoad(cells, restarted);
    std::vector<Cell> out;
    for (int i = 0; i < n; i++) {
        EXPECT_EQ(16 * cells[i].nColumn + 10, cells[i].nX);
        EXPECT_EQ(16 * cells[i].nRow + 75, cells[i].nY);
        out.push_back({cells[i].nRow, cells[i].nColumn});
    }
    return out;
}

}  // namespace

TEST(HistoryChart, Statistics) {
    CChartRecords chart;
    tagChartStatistics s = chart.GetStatistics();
    EXPECT_EQ(0, s.nPlayerWins + s.nTies + s.nBankerWins);
    // With no games there is no total to divide by, and the shares must still print as zero.
    EXPECT_EQ(L"0.00%", CChartRecords::FormatShare(s.fPlayerShare));
    EXPECT_EQ(L"0.00%", CChartRecords::FormatShare(s.fTieShare));
    EXPECT_EQ(L"0.00%", CChartRecords::FormatShare(s.fBankerShare));
    chart.SetGameHistory(Game('P', 4));
    chart.SetGameHistory(Game('b', 5));
    chart.SetGameHistory(Game('B', 5));
    chart.SetGameHistory(Game('t', 6));
    chart.SetGameHistory(Game('B'));
    chart.SetGameHistory(Game('p'));
    s = chart.GetStatistics();
    EXPECT_EQ(2, s.nPlayerWins);
    EXPECT_EQ(1, s.nTies);
    EXPECT_EQ(3, s.nBankerWins);
    EXPECT_EQ(3, s.nPlayerPairs);
    EXPECT_EQ(3, s.nBankerPairs);
    // King value 4 counts for the player and 5 for the banker; the tie's 6 and the zeros count for
    // neither.
    EXPECT_EQ(1, s.nPlayerKings);
    EXPECT_EQ(2, s.nBankerKings);
    // Six games were recorded: 2 / 6, 1 / 6 and 3 / 6, rounded to two decimals.
    EXPECT_EQ(L"33.33%", CChartRecords::FormatShare(s.fPlayerShare));
    EXPECT_EQ(L"16.67%", CChartRecords::FormatShare(s.fTieShare));
    EXPECT_EQ(L"50.00%", CChartRecords::FormatShare(s.fBankerShare));
}

TEST(HistoryChart, BeadPlate) {
    CChartRecords chart;
    Record(chart, "PBTPPPPB");
    ASSERT_EQ(8, chart.GetBeadCount());
    // Beads fill columns of six downwards at a pitch of 31: index 5 stands at 187 + 5 * 31 = 342,
    // and index 6 opens the next column at x 40, back at y 187.
    struct {
        int Index;
        BYTE Kind;
        int X, Y;
    } cases[] = {
        {0, ROAD_PLAYER, 9, 187}, {1, ROAD_BANKER, 9, 218}, {2, ROAD_TIE, 9, 249},
        {5, ROAD_PLAYER, 9, 342}, {6, ROAD_PLAYER, 40, 187}, {7, ROAD_BANKER, 40, 218},
    };
    for (const auto& c : cases) {
        tagChartCell cell = chart.GetBeadCell(c.Index);
        EXPECT_EQ(c.Kind, cell.cbKind) << c.Index;
        EXPECT_EQ(c.X, cell.nX) << c.Index;
        EXPECT_EQ(c.Y, cell.nY) << c.Index;
    }
    EXPECT_EQ(0, chart.GetBeadCell(8).cbKind);
    // The 80th game restarts the plate empty; the road keeps them.
    for (int i = 8; i < 79; i++) chart.SetGameHistory(Game('T'));
    EXPECT_EQ(79, chart.GetBeadCount());
    chart.SetGameHistory(Game('P'));
    EXPECT_EQ(0, chart.GetBeadCount());
    EXPECT_EQ(80, chart.GetRoadCount());
    // Of the 80 games 72 were ties, yet none is counted: the statistics follow the plate, not the
    // road.
    EXPECT_EQ(0, chart.GetStatistics().nTies);
    for (int i = 80; i < 99; i++) chart.SetGameHistory(Game('P'));
    EXPECT_EQ(99, chart.GetRoadCount());
    chart.SetGameHistory(Game('B'));
    EXPECT_EQ(0, chart.GetRoadCount());
    // The 80th game was not kept on the plate, so it holds games 81 to 100 while the 100th empties
    // the road.
    EXPECT_EQ(20, chart.GetBeadCount());
}

TEST(HistoryChart, Road) {
    struct {
        const char* Name;
        const char* Games;
        std::vector<Cell> Cells;
    } cases[] = {
        {"three players, a tie, a banker", "PPPTB", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}}},
        {"seven bankers", "BBBBBBB", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {5, 1}}},
        {"a tie first makes a tie run", "TTP", {{0, 0}, {1, 0}, {0, 1}}},
        {"alternating runs", "PBPB", {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
        // The second long run turns right under the first one's tail.
        {"a run meets the tail of the one before", "BBBBBBBPPPPPPP",
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {5, 1}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {5, 2}}},
    };
    for (const auto& c : cases) {
        CChartRecords chart;
        Record(chart, c.Games);
        // Starts as true so that the check below proves the layout clears the flag.
        bool restarted = true;
        std::vector<Cell> road = Road(chart, restarted);
        EXPECT_FALSE(restarted) << c.Name;
        ASSERT_EQ(c.Cells.size(), road.size()) << c.Name;
        for (size_t i = 0; i < road.size(); i++) {
            EXPECT_EQ(c.Cells[i].Row, road[i].Row) << c.Name << " entry " << i;
            EXPECT_EQ(c.Cells[i].Column, road[i].Column) << c.Name << " entry " << i;
        }
    }
    // 28 alternating runs, then a run of seven runs past the last column:
    // the road list empties and the layout ends there.
    CChartRecords chart;
    // The runs take columns 0 to 27. The long run opens column 28 and fills its six rows; its
    // seventh game would need column 29. That leaves 28 + 6 = 34 cells for 35 games.
    std::string games;
    for (int i = 0; i < 28; i++) games += (i % 2) ? 'B' : 'P';
    games += "PPPPPPP";
    Record(chart, games.c_str());
    bool restarted = false;
    std::vector<Cell> road = Road(chart, restarted);
    EXPECT_TRUE(restarted);
    ASSERT_EQ(34u, road.size());
    EXPECT_EQ(5, road.back().Row);
    EXPECT_EQ(28, road.back().Column);
    EXPECT_EQ(0, chart.GetRoadCount());
    EXPECT_EQ(35, chart.GetBeadCount());
    // The first layout emptied the list, so this one has nothing to place.
    EXPECT_EQ(0u, Road(chart, restarted).size());
}
