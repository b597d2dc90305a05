// The table grid's arithmetic: layout, scroll bounds, the table and chair at
// a point, the chairs a table draws, free chairs, and what a chair shows
// (names, hidden names, match rooms).
#include "hall/room/SingleTableView.h"
#include "hall/room/TableFrame.h"
#include "hall/room/UserManager.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

namespace {

tagTableGrid Grid(int w, int h, WORD tables) {
    tagTableGrid g = {};
    g.nTableWidth = w;
    g.nTableHeight = h;
    g.wTableCount = tables;
    return g;
}

TEST(TableGrid, Layout) {
    struct Case {
        const char* name;
        int nWidth, nClient, nScroll;
        WORD wTables;
        int nLastPlaying;
        bool bFit;
        int nColumns, nRows, nVisible, nMargin, nMaxHeight;
    } const kCases[] = {
        // 3 columns of 200 in 640 - 16 = 624: 24 pixels left over, 12 each side.
        {"normal", 640, 450, 16, 10, -1, false, 3, 4, 3, 12, 600},
        {"narrower than a table", 120, 450, 16, 10, -1, false, 1, 10, 3, 0, 1500},
        {"exact fit", 416, 150, 16, 4, -1, false, 2, 2, 1, 0, 300},
        {"client lower than a row", 640, 40, 16, 7, -1, false, 3, 3, 1, 12, 450},
        // Match rooms size the grid to the last playing table or the visible rows.
        {"fit to the visible rows", 640, 450, 16, 40, -1, true, 3, 1, 3, 12, 150},
        {"fit to the last playing", 640, 450, 16, 40, 13, true, 3, 5, 3, 12, 750},
    };
    for (const Case& c : kCases) {
        tagTableGrid g = Grid(200, 150, c.wTables);
        LayoutTableGrid(g, c.nWidth, c.nClient, c.nScroll, c.nLastPlaying, c.bFit);
        EXPECT_EQ(c.nColumns, g.nColumnCount) << c.name;
        EXPECT_EQ(c.nRows, g.nRowCount) << c.name;
        EXPECT_EQ(c.nVisible, g.nVisibleRow) << c.name;
        EXPECT_EQ(c.nMargin, g.nXExcursion) << c.name;
        EXPECT_EQ(c.nMaxHeight, g.nMaxHeight) << c.name;
    }
}

TEST(TableGrid, ScrollPositionStaysWithinTheRows) {
    tagTableGrid g = Grid(200, 150, 30);
    g.nScrollPos = 5000;
    LayoutTableGrid(g, 640, 450, 16, -1, false);
    // 10 rows of 150, 3 visible: the last position shows the last rows.
    EXPECT_EQ(1500 - 450, g.nScrollPos);
    // A grid that fits the window has no scroll at all.
    g.wTableCount = 3;
    LayoutTableGrid(g, 640, 450, 16, -1, false);
    EXPECT_EQ(0, g.nScrollPos);
    struct {
        int nPos, nMax, nResult;
    } const kClamp[] = {{-60, 400, 0}, {60, 400, 60}, {900, 400, 400}, {30, -20, 0}};
    for (auto& c : kClamp) EXPECT_EQ(c.nResult, ClampTableScroll(c.nPos, c.nMax)) << c.nPos << " " << c.nMax;
}

TEST(TableGrid, TableAtPoint) {
    tagTableGrid g = Grid(200, 150, 8);
    LayoutTableGrid(g, 640, 300, 16, -1, false);   // 3 columns, margin 12
    g.nScrollPos = 100;
    bool bPlaying[8] = {false, false, false, false, true, false, false, false};
    struct {
        int x, y;
        bool bMatch;
        int nTable;
    } const kCases[] = {
        {11, 10, false, -1},    // in the left margin
        {12, 0, false, 0},      // first pixel of table 0 (row 0 starts 100 above)
        {212, 49, false, 1},
        {212, 50, false, 4},    // the second row begins at y 50
        {612, 10, false, -1},   // right of the last column
        {412, 350, false, -1},  // row 2, column 2: table 8 does not exist
        {212, 200, false, 7},
        {212, 10, true, -1},    // match room: table 1 is not playing
        {212, 50, true, 4},     // ... table 4 is
        {12, 10, true, 0},      // ... table 0 always counts
    };
    for (auto& c : kCases)
        EXPECT_EQ(c.nTable, GetTableAtPoint(g, c.x, c.y, c.bMatch, bPlaying)) << c.x << "," << c.y << " " << c.bMatch;
    tagTableGrid Empty = Grid(0, 0, 8);
    EXPECT_EQ(-1, GetTableAtPoint(Empty, 10, 10, false, nullptr));
    RECT rc = GetTableCellRect(g, 4);
    EXPECT_EQ(212, rc.left);
    EXPECT_EQ(50, rc.top);
    EXPECT_EQ(200, rc.bottom);
}

TEST(TableGrid, ChairAtPoint) {
    const RECT kChairs[3] = {{10, 10, 50, 50}, {60, 10, 100, 50}, {10, 10, 100, 100}};
    struct {
        POINT pt;
        bool bInclusive;
        WORD wChair;
    } const kCases[] = {
        {{10, 10}, false, 0},  {{49, 49}, false, 0}, {{50, 20}, false, 2},  // right edge of 0 is outside: chair 2
        {{50, 20}, true, 0},   {{60, 20}, false, 1}, {{150, 20}, false, INVALID_CHAIR},
    };
    for (auto& c : kCases)
        EXPECT_EQ(c.wChair, GetChairAtPoint(kChairs, 3, c.pt, c.bInclusive)) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(INVALID_CHAIR, GetChairAtPoint(kChairs, 0, POINT{20, 20}, false));
}

TEST(TableGrid, ChairsToDraw) {
    struct {
        WORD wPlugIn, wTable, wDrawn;
    } const kCases[] = {
        {0, 4, 4}, {0, 9, 9}, {0, 10, 1}, {0, 12, 1}, {0, 100, 1},
        {3, 5, 3},   // a plug-in seating three at a five-chair table
        {1, 5, 5},   // below 2: the table's own count
        {6, 5, 5},   // above the table's count
        {0, 1, 1},
    };
    for (auto& c : kCases) EXPECT_EQ(c.wDrawn, GetChairsToDraw(c.wPlugIn, c.wTable)) << c.wPlugIn << " " << c.wTable;
}

// A frame that counts what its tables ask to repaint.
class CCountingFrame : public CTableFrame {
public:
    void UpdateTableView(WORD wTableID, bool bPictureChanged) override {
        zqtest::Record(L"update %u %d", (unsigned)wTableID, (int)bPictureChanged);
    }
};

TEST(TableView, ChairsNotesAndFlags) {
    CCountingFrame Frame;
    CTableView View;
    tagGameServerInfo Server = {};
    View.InitTableView(3, 4, &Server, nullptr, &Frame);
    CUserItem a, b, c, d;
    zqtest::TakeLog();
    WORD wNull = 0;
    EXPECT_EQ(4, View.GetNullChairCount(wNull));
    EXPECT_EQ(3, wNull);
    View.SetUserInfo(0, &a);
    View.SetUserInfo(3, &d);
    EXPECT_EQ(2, View.GetNullChairCount(wNull));
    EXPECT_EQ(2, wNull);
    View.SetUserInfo(1, &b);
    View.SetUserInfo(2, &c);
    EXPECT_EQ(0, View.GetNullChairCount(wNull));
    EXPECT_EQ(INVALID_CHAIR, wNull);
    EXPECT_FALSE(View.SetUserInfo(100, &a));
    EXPECT_EQ(nullptr, View.GetUserInfo(100));
    EXPECT_EQ(&b, View.GetUserInfo(1));
    // Repaints only on a change; the pictures count as changed for the focus and notes.
    View.SetPlayFlag(true);
    View.SetPlayFlag(true);
    View.SetFocusChair(2);
    View.SetFocusChair(2);
    View.SetLockFlag(true);
    EXPECT_EQ((std::vector<std::wstring>{L"update 3 0", L"update 3 0", L"update 3 0", L"update 3 0", L"update 3 0",
                                         L"update 3 1", L"update 3 0"}),
              zqtest::TakeLog());
    EXPECT_EQ(1, View.GetTableStatus()[0]);
    EXPECT_EQ(1, View.GetTableStatus()[1]);
    std::wstring Long(70, L'x');
    View.SetTableNote(Long.c_str());
    EXPECT_EQ(63u, wcslen(View.GetTableNote()));
}

TEST(TableView, WhatAChairShows) {
    tagUserData User = {};
    wcscpy(User.szNickName, L"alice");
    User.cbFaceID = 7;
    User.cbCustomFaceVer = 2;
    User.cbUserStatus = USER_OFFLINE;
    tagUserData Player = {}, Master = {};
    Master.cbMasterOrder = 1;
    const COLORREF kDefault = RGB(1, 2, 3);
    struct Case {
        const char* name;
        BYTE cbMember;
        const tagUserData* pMe;
        WORD wServerType;
        bool bHide;
        const wchar_t* pszName;
        BYTE cbFace;
        bool bOffline;
        COLORREF crName;
    } const kCases[] = {
        {"plain", 0, &Player, GAME_GENRE_GOLD, false, L"alice", 7, true, kDefault},
        {"member 1", 1, &Player, GAME_GENRE_GOLD, false, L"alice", 7, true, RGB(255, 0, 0)},
        {"member 2", 2, &Player, GAME_GENRE_GOLD, false, L"alice", 7, true, RGB(0, 0, 255)},
        {"member 3", 3, &Player, GAME_GENRE_GOLD, false, L"alice", 7, true, RGB(206, 107, 0)},
        {"hidden", 1, &Player, GAME_GENRE_GOLD, true, L"游戏玩家", 0, false, RGB(255, 0, 0)},
        {"hidden, seen by a manager", 0, &Master, GAME_GENRE_GOLD, true, L"alice", 7, true, kDefault},
        {"match room", 1, &Player, GAME_GENRE_MATCH, false, L"alice", 7, false, RGB(49, 70, 116)},
        {"match room, manager", 0, &Master, GAME_GENRE_MATCH, false, L"alice", 7, true, RGB(49, 70, 116)},
    };
    for (const Case& c : kCases) {
        User.cbMemberOrder = c.cbMember;
        tagChairLabel Label = GetChairLabel(&User, c.pMe, kDefault, c.wServerType, c.bHide);
        EXPECT_STREQ(c.pszName, Label.pszName) << c.name;
        EXPECT_EQ(c.cbFace, Label.cbFaceID) << c.name;
        EXPECT_EQ(c.bOffline, Label.bOffline) << c.name;
        EXPECT_EQ(c.crName, Label.crName) << c.name;
    }
    tagUserData Me = {};
    Me.wMatchQueue = 0xFFFF;
    EXPECT_STREQ(L"点击报名", GetMatchTableText(&Me));
    Me.wMatchQueue = 2;
    EXPECT_STREQ(L"报名成功", GetMatchTableText(&Me));
    EXPECT_STREQ(L"点击报名", GetMatchTableText(nullptr));
}

}  // namespace

TEST(SingleTableChair, CentredTableWithBothEdgesIncluded) {
    CTableResource Res;
    Res.m_wTableWidth = 100;
    Res.m_wTableHeight = 80;
    // Layout of two chairs: left and right of the table.
    Res.m_rcChair[1][0] = {0, 30, 20, 50};
    Res.m_rcChair[1][1] = {80, 30, 100, 50};
    SIZE szClient = {200, 160};  // the table starts at (50, 40)
    struct Case {
        POINT pt;
        WORD wChairs;
        WORD wChair;
    } Cases[] = {
        {{60, 80}, 2, 0},              {{50, 70}, 2, 0},   {{70, 90}, 2, 0},
        {{150, 90}, 2, 1},             {{130, 70}, 2, 1},  {{100, 80}, 2, INVALID_CHAIR},
        {{10, 80}, 2, INVALID_CHAIR},  {{60, 80}, 0, INVALID_CHAIR}, {{60, 80}, 10, INVALID_CHAIR},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(testing::Message() << c.pt.x << "," << c.pt.y << " of " << c.wChairs);
        EXPECT_EQ(c.wChair, GetSingleTableChair(Res, c.wChairs, szClient, c.pt));
    }
}
