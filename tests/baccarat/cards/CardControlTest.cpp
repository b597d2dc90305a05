// The baccarat card row: its size and origin, the refused counts, and its
// pixels (faces, backs, raised cards, columns, the selection cover) against
// the card sheet drawn at the places the row must use.
#include <gtest/gtest.h>
#include "games/baccarat/CardControl.h"
#include "support/AssertLines.h"
#include "support/SurfaceDiff.h"
#include "support/TestSupport.h"
#include "framework/framework.h"
#include <memory>
#include <string>
#include <vector>

namespace {

// The pixel checks take this colour to mean that no card was drawn there.
const COLORREF kFelt = RGB(24, 84, 120);

// The rows that ViewProc paints, in drawing order. The pointers are borrowed from locals of the
// screenshot test, which must empty the list before those locals go away.
std::vector<CCardControl*> g_Rows;

LRESULT CALLBACK ViewProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hDC = BeginPaint(hWnd, &ps);
        RECT rc;
        GetClientRect(hWnd, &rc);
        HBRUSH hBrush = CreateSolidBrush(kFelt);
        FillRect(hDC, &rc, hBrush);
        DeleteObject(hBrush);
        for (CCardControl* p : g_Rows) p->DrawCardControl(CDC::FromHandle(hDC));
        EndPaint(hWnd, &ps);
        return 0;
    }
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

// Loads the card sheet and the selection cover once for the whole suite and shares them between
// its tests. Expected pictures are built from these images, so SetUp stops a test at once when
// either is missing.
class BaccaratCards : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_Sheet.reset(new CPngImage);
        s_Sheet->LoadImageW(GetModuleHandleW(nullptr), L"CARD");
        s_Select.reset(new CPngImage);
        s_Select->LoadImageW(GetModuleHandleW(nullptr), L"CARD_SELECT");
    }
    static void TearDownTestSuite() {
        s_Sheet.reset();
        s_Select.reset();
    }
    void SetUp() override {
        ASSERT_FALSE(s_Sheet->IsNull()) << "the test's resource CARD";
        ASSERT_FALSE(s_Select->IsNull()) << "the test's resource CARD_SELECT";
    }
    // The sheet is a grid of 13 columns by 5 rows. Rows 0 to 3 hold the suits; in row 4 the tests
    // use columns 0 and 1 for the jokers and column 2 for the back.
    static int CellW() { return s_Sheet->GetWidth() / 13; }
    static int CellH() { return s_Sheet->GetHeight() / 5; }

    // One step of the expected drawing: a cell of the sheet, or the cover.
    struct Draw {
        int x, y, column, row;  // column -1: the selection cover
    };
    // Draws the row and the listed steps on two equal felt surfaces and compares them pixel by
    // pixel. Cards are 70 wide but only 17 apart, so later steps cover earlier ones and the order
    // of Steps matters. An empty list expects bare felt.
    static void Expect(CCardControl& Row, const std::vector<Draw>& Steps, const char* what) {
        zqtest::Surface drawn(400, 260, kFelt), expected(400, 260, kFelt);
        Row.DrawCardControl(CDC::FromHandle(drawn.hdc()));
        CDC* pDC = CDC::FromHandle(expected.hdc());
        for (const Draw& d : Steps) {
            if (d.column < 0)
                s_Select->DrawImage(pDC, d.x, d.y);
            else
                s_Sheet->DrawImage(pDC, d.x, d.y, CellW(), CellH(), d.column * CellW(), d.row * CellH());
        }
        EXPECT_EQ("", zqtest::FirstDifference(drawn, expected)) << what;
    }

    static std::unique_ptr<CPngImage> s_Sheet, s_Select;
};
std::unique_ptr<CPngImage> BaccaratCards::s_Sheet;
std::unique_ptr<CPngImage> BaccaratCards::s_Select;

// The high half of a byte is the suit and the low half the value from 1, so 0x3D is drawn from
// column 12, row 3. The 36 bytes not listed are zero, which draws as a back.
const BYTE kCards[41] = {0x01, 0x3D, 0x12, 0x2B, 0x07};

TEST_F(BaccaratCards, SizeAndOriginFollowTheCountAndTheAlignment) {
    CCardControl Row;
    EXPECT_EQ(CSize(70, 95), Row.GetCardSize()) << "the sheet's 13 x 5 cells";
    EXPECT_EQ(CSize(CellW(), CellH()), Row.GetCardSize());
    // A row is 70 + 17 * (count - 1) wide, so 3 cards give 104 and 41 give 750, and 95 + 20 high
    // to leave room for a raised card. A column has no such room: 3 cards give 95 + 34 = 129.
    // Without cards only the length along the run becomes 0. Alignment 0 keeps the anchor, 1
    // subtracts half the size and 2 all of it: 392 - 52 = 340, and 110 - 57 = 53 with the half
    // rounded down.
    struct Case {
        bool horizontal;
        WORD count;
        BYTE xAlign, yAlign;
        CSize size;
        CPoint origin;  // anchored at (392, 110)
    } cases[] = {
        {true, 0, 0, 0, CSize(0, 115), CPoint(392, 110)},
        {true, 1, 2, 0, CSize(70, 115), CPoint(322, 110)},
        {true, 3, 2, 0, CSize(104, 115), CPoint(288, 110)},   // the player row
        {true, 3, 1, 1, CSize(104, 115), CPoint(340, 53)},
        {true, 41, 0, 2, CSize(750, 115), CPoint(392, -5)},
        {false, 0, 1, 1, CSize(70, 0), CPoint(357, 110)},
        {false, 3, 0, 2, CSize(70, 129), CPoint(392, -19)},
    };
    for (const Case& c : cases) {
        Row.SetDirection(c.horizontal);
        EXPECT_TRUE(Row.SetCardData(kCards, c.count));
        // The origin depends on the size, so the anchor is set after the direction and the count.
        Row.SetBenchmarkPos(CPoint(392, 110), c.xAlign, c.yAlign);
        EXPECT_EQ(c.size, Row.GetControlSize()) << c.count << (c.horizontal ? " in a row" : " in a column");
        EXPECT_EQ(c.origin, Row.GetOriginPoint()) << c.count << (c.horizontal ? " in a row" : " in a column");
    }
}

TEST_F(BaccaratCards, FortyOneCardsAreTakenFortyTwoRefused) {
    zqtest::ScratchLogFolder(L"baccaratcards_count");
    CCardControl Row;
    EXPECT_TRUE(Row.SetCardData(kCards, 41));
    EXPECT_EQ(41, Row.GetCardCount());
    EXPECT_TRUE(zqtest::TakeAssertLines().empty());
    // The buffer really holds 42 bytes, so the refusal can only come from the count.
    BYTE many[42] = {};
    EXPECT_FALSE(Row.SetCardData(many, 42));
    EXPECT_FALSE(Row.SetCardData(nullptr, 2));
    EXPECT_EQ(41, Row.GetCardCount()) << "unchanged";
    std::vector<std::string> lines = zqtest::TakeAssertLines();
    // Each of the two refused calls leaves one line, and the accepted call before them left none.
    ASSERT_EQ(2u, lines.size());
    for (const std::string& line : lines) EXPECT_NE(std::string::npos, line.find("CardControl,90\r\n")) << line;
    // A null pointer is accepted when the count is 0, and it empties the row.
    EXPECT_TRUE(Row.SetCardData(nullptr, 0));
    EXPECT_EQ(CSize(0, 115), Row.GetControlSize());
}

TEST_F(BaccaratCards, RowsDrawFacesBacksAndRaisedCardsAtTheirPlaces) {
    CCardControl Row;
    Row.SetBenchmarkPos(CPoint(20, 10), 0, 0);
    Expect(Row, {}, "no cards");
    // The anchor is (20, 10), and cards in a row start 60 below it: 40 that a column has too, and
    // 20 kept for raising.
    Row.SetCardData(kCards, 2);
    Expect(Row, {{20, 70, 2, 4}, {37, 70, 2, 4}}, "backs until the faces are shown");
    Row.SetDisplayFlag(true);
    Expect(Row, {{20, 70, 0, 0}, {37, 70, 12, 3}}, "ace of suit 0, king of suit 3");
    Row.ShowCardControl(false);
    Expect(Row, {}, "hidden");
    Row.ShowCardControl(true);

    // A back, the jokers (both codes), a skipped slot and bytes that name
    // no card (the back).
    const BYTE odd[9] = {0x00, 0x4E, 0x4F, 0xFF, 0x41, 0x42, 0x43, 0x0E, 0x50};
    // The 0xFF slot draws nothing but keeps its step, so x goes from 54 to 88 and leaves 71 out.
    Row.SetCardData(odd, 9);
    Expect(Row, {{20, 70, 2, 4}, {37, 70, 0, 4}, {54, 70, 1, 4}, {88, 70, 0, 4}, {105, 70, 1, 4}, {122, 70, 2, 4},
                 {139, 70, 2, 4}, {156, 70, 2, 4}},
           "backs, jokers and a gap");

    // A raised card stands 20 higher; a new hand lowers every card.
    Row.SetCardData(kCards, 3);
    EXPECT_TRUE(Row.SetShootCard(1, true));
    // Index 3 is one past the last of three cards.
    EXPECT_FALSE(Row.SetShootCard(3, true));
    Expect(Row, {{20, 70, 0, 0}, {37, 50, 12, 3}, {54, 70, 1, 1}}, "the second card raised");
    Row.SetCardData(kCards, 3);
    Expect(Row, {{20, 70, 0, 0}, {37, 70, 12, 3}, {54, 70, 1, 1}}, "lowered again");

    // A column, right- and bottom-aligned: 17 pixels down per card.
    Row.SetDirection(false);
    // The column is 70 by 129, so the origin is (300 - 70, 200 - 129), and the first card stands
    // 40 below it at y 111.
    Row.SetBenchmarkPos(CPoint(300, 200), 2, 2);  // origin (230, 71)
    Expect(Row, {{230, 111, 0, 0}, {230, 128, 12, 3}, {230, 145, 1, 1}}, "a column");
}

TEST_F(BaccaratCards, SelectedCardsCarryTheCover) {
    CCardControl Row;
    Row.SetDisplayFlag(true);
    Row.SetBenchmarkPos(CPoint(20, 10), 0, 0);
    Row.SetCardData(kCards, 4);
    // Both ends are included. Each cover is drawn right after its own card and before the next, so
    // the next card overlaps it as it overlaps the card.
    Row.SetSelectIndex(1, 2);
    Expect(Row, {{20, 70, 0, 0}, {37, 70, 12, 3}, {37, 70, -1, 0}, {54, 70, 1, 1}, {54, 70, -1, 0}, {71, 70, 10, 2}},
           "cards 1 and 2 selected");
    Row.SetSelectIndex(3, 1);
    Expect(Row, {{20, 70, 0, 0}, {37, 70, 12, 3}, {37, 70, -1, 0}, {54, 70, 1, 1}, {54, 70, -1, 0}, {71, 70, 10, 2},
                 {71, 70, -1, 0}},
           "ends given the other way round");
    const std::vector<Draw> plain = {{20, 70, 0, 0}, {37, 70, 12, 3}, {54, 70, 1, 1}, {71, 70, 10, 2}};
    // Index 4 equals the card count. The selection is dropped as a whole, not cut back to the last
    // card.
    Row.SetSelectIndex(1, 4);
    Expect(Row, plain, "an end past the last card: no selection");
    Row.SetSelectIndex(INVALID_CARD_INDEX, INVALID_CARD_INDEX);
    Expect(Row, plain, "none");
    Row.SetSelectIndex(0, 3);
    Row.SetCardData(kCards, 4);
    Expect(Row, plain, "a new hand clears the selection");
}

TEST_F(BaccaratCards, ScreenshotOfTheRows) {
    // The player and banker rows as the game view anchors them in a view of
    // 800 x 600, and a column of cards beside them.
    WNDCLASSW wc = {};
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpfnWndProc = ViewProc;
    wc.lpszClassName = L"BaccaratCardsView";
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClassW(&wc);
    // A popup without a border has a client area of the full 800 x 600, so the pixels probed below
    // use the same coordinates as the anchors.
    HWND hView = CreateWindowExW(0, wc.lpszClassName, L"baccarat cards", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600,
                                 nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, hView);
    CCardControl Player, Banker, Column;
    const BYTE player[3] = {0x09, 0x1C, 0x24}, banker[2] = {0x36, 0x2D}, column[4] = {0x01, 0x11, 0x21, 0x31};
    Player.SetDisplayFlag(true);
    Player.SetCardData(player, 3);
    Player.SetBenchmarkPos(CPoint(400 - 8, 300 - 190), 2, 0);
    Player.SetShootCard(2, true);
    Banker.SetDisplayFlag(true);
    Banker.SetCardData(banker, 2);
    Banker.SetBenchmarkPos(CPoint(400 + 10, 300 - 190), 0, 0);
    Banker.SetSelectIndex(0, 1);
    Column.SetDisplayFlag(true);
    Column.SetDirection(false);
    Column.SetCardData(column, 4);
    Column.SetBenchmarkPos(CPoint(120, 300), 1, 1);
    g_Rows = {&Player, &Banker, &Column};
    // The window may have been painted before the rows were listed. UpdateWindow then paints
    // inside the call, so the capture below sees the finished rows.
    InvalidateRect(hView, nullptr, TRUE);
    UpdateWindow(hView);
    zqtest::Capture shot(hView);
    // The player's row ends 8 pixels left of the middle, the banker's starts
    // 10 right of it, both 60 pixels below their anchor (the raised third 40).
    EXPECT_NE(kFelt, shot.At(391, 200));
    EXPECT_EQ(kFelt, shot.At(393, 200));
    EXPECT_EQ(kFelt, shot.At(409, 200));
    EXPECT_NE(kFelt, shot.At(411, 200));
    // The raised third card covers x 322 to 391 from y 110 + 40 = 150 down, so 149 is still felt
    // and 151 is card.
    EXPECT_EQ(kFelt, shot.At(360, 149));
    EXPECT_NE(kFelt, shot.At(380, 151));
    EXPECT_FALSE(zqtest::SaveClientShot(hView, L"baccarat_card_control").empty());
    // Emptied before the window and the three locals go, so that no late paint can reach a dead
    // row.
    g_Rows.clear();
    DestroyWindow(hView);
}

}  // namespace
