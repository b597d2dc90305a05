// The tile controls: faces of the strips, the wall's take order, the discard
// rows, the hand's layout, hit test and messages to the main window, and the
// pixels they draw; a view-sized picture of the four sides for a person.
#include <gtest/gtest.h>
#include "games/tileclient/CardControl.h"
#include "games/tileclient/GameLogic.h"
#include "support/AssertLines.h"
#include "support/TestSupport.h"
#include <string>
#include <vector>

// A list of tiles that lives to the end of the statement.
#define TILES(...) std::vector<BYTE>{__VA_ARGS__}.data()

namespace {

// Every test surface starts filled with this colour, so a pixel that still has it counts as not
// drawn on. CountNot relies on that.
const COLORREF FELT = RGB(30, 96, 70);

// A main window that records the tile messages it receives.
LRESULT CALLBACK RecordProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // The tile code is in wParam and is logged as two hex digits, so 0x02 gives "click 02". Both
    // messages still go on to DefWindowProcW.
    if (uMsg == WM_HAND_TILE_CLICK) zqtest::Record(L"click %02X", (unsigned)wParam);
    if (uMsg == WM_HAND_TILE_HOVER) zqtest::Record(L"hover %02X", (unsigned)wParam);
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

// Fixture shared by the tests here: the program object, pictures and window class are made for the
// whole run, while the main window is new for each test. g_CardResource is global, so what one
// test changes in it is seen by the next unless SetUp resets it.
class TileCards : public testing::Test {
protected:
    // LocalHand derives from this fixture and is a suite of its own, so this can run twice in one
    // program. The function statics keep it to one CWinApp and one loading of the pictures. A
    // second RegisterClassW fails because the class exists already, which does no harm as its
    // result is not used.
    static void SetUpTestSuite() {
        static CWinApp s_App(L"TileCardsTest");
        static bool s_bLoaded = g_CardResource.LoadImages();
        (void)s_bLoaded;
        WNDCLASSW wc = {};
        wc.lpfnWndProc = RecordProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TileCardsMain";
        RegisterClassW(&wc);
    }
    void SetUp() override {
        zqtest::ScratchLogFolder(L"TileCards");
        // The window is created without WS_VISIBLE and never shown; it only has to exist to
        // receive messages.
        m_hMain = CreateWindowW(L"TileCardsMain", L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        // Attach only ties the handle to the CWnd and does not subclass the window, so RecordProc
        // goes on receiving its messages.
        m_Main.Attach(m_hMain);
        AfxGetApp()->m_pMainWnd = &m_Main;
        // Clears the wildcard an earlier test may have left in the shared resource, for instance
        // when an ASSERT ended it before its own reset. Otherwise the wildcard mark would show up
        // in pixel comparisons.
        g_CardResource.m_cbWildTile = 0;
        // Throws away whatever was logged while the window was being made, so a test sees only its
        // own messages.
        zqtest::TakeLog();
    }
    void TearDown() override {
        // The order matters: the application must not keep a pointer to m_Main, which dies with
        // the fixture. The handle is detached before the window is destroyed, so the CWnd
        // destructor finds nothing left to destroy.
        AfxGetApp()->m_pMainWnd = nullptr;
        m_Main.Detach();
        DestroyWindow(m_hMain);
    }
    HWND m_hMain = nullptr;
    CWnd m_Main;
};

// Draws through a CDC attached to a surface's DC.
template <class F> void DrawOn(zqtest::Surface& s, F f) {
    // The surface owns its DC. Without the Detach at the end, the CDC destructor would delete that
    // DC while the surface still needs it for reading pixels.
    CDC dc;
    dc.Attach(s.hdc());
    f(&dc);
    dc.Detach();
}

// Loops over the size of a, so b must be at least as large; the caller makes both with the same
// width and height.
bool SamePixels(const zqtest::Surface& a, const zqtest::Surface& b) {
    for (int y = 0; y < a.height(); y++)
        for (int x = 0; x < a.width(); x++)
            if (a.At(x, y) != b.At(x, y)) return false;
    return true;
}

// Counts the pixels inside rc that differ from cr. The right and bottom edges are exclusive, and
// parts of rc outside the surface are skipped, so a rectangle may reach past the picture without
// harm.
int CountNot(const zqtest::Surface& s, COLORREF cr, const RECT& rc) {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; y++)
        for (int x = rc.left; x < rc.right; x++)
            if (x >= 0 && y >= 0 && x < s.width() && y < s.height() && s.At(x, y) != cr) n++;
    return n;
}

TEST_F(TileCards, FaceIndexOfEveryKindOfCode) {
    // The high digit of a code is the suit and the low digit the rank. The three suits take nine
    // faces each, so 0x29 is 2 * 9 + 9 = 27, and the 0x3_ codes run on from there: 0x31 is 28 and
    // 0x3F is 27 + 15 = 42. Gaps such as 0x0A, 0x10 and 0x30, and codes from 0x40 up, give -1.
    struct Case {
        BYTE cbTile;
        int nFace;
    } const Cases[] = {{0x00, 0},  {0x01, 1},  {0x09, 9},  {0x11, 10}, {0x19, 18}, {0x21, 19}, {0x29, 27},
                       {0x31, 28}, {0x37, 34}, {0x38, 35}, {0x3F, 42}, {0x40, -1}, {0xFF, -1}, {0x0A, -1},
                       {0x30, -1}, {0x10, -1}};
    for (const Case& c : Cases) EXPECT_EQ(c.nFace, CCardListImage::FaceIndex(c.cbTile)) << std::hex << (int)c.cbTile;
    // Every valid code has its own face.
    std::vector<int> Seen(TILE_FACE_COUNT, 0);
    // The validity test comes first because a code without a face has index -1, which must not be
    // used on the vector.
    for (int t = 0; t < 0x40; t++)
        if (CGameLogic::IsTileValid((BYTE)t)) Seen[CCardListImage::FaceIndex((BYTE)t)]++;
    // Starts at 1 because face 0 belongs to code 0x00. A count of 0 would mean a face no valid
    // code reaches, a count of 2 that two codes share one.
    for (int i = 1; i < TILE_FACE_COUNT; i++) EXPECT_EQ(1, Seen[i]) << i;
}

TEST_F(TileCards, StripsHoldFortyThreeFaces) {
    CCardResource& R = g_CardResource;
    CCardListImage* Strips[] = {&R.m_UserBottom, &R.m_UserBottomGrayed, &R.m_TableTop, &R.m_TableLeft,
                                &R.m_TableRight, &R.m_TableBottom, &R.m_UserTableBottom, &R.m_UserTableLeft,
                                &R.m_UserTableRight};
    for (CCardListImage* p : Strips) {
        // These are the sizes of a single face and not of the whole strip: the next test finds a
        // face in the strip at its index times this width.
        EXPECT_GT(p->GetWidth(), 0);
        EXPECT_GT(p->GetHeight(), 0);
    }
    EXPECT_EQ(38, R.m_UserBottom.GetWidth());
    EXPECT_EQ(56, R.m_UserBottom.GetHeight());
    CPngImage* Images[] = {&R.m_ImageWildMark, &R.m_ImageUserTop, &R.m_ImageUserLeft, &R.m_ImageUserRight,
                           &R.m_ShadowUserTop, &R.m_ShadowUserLeft, &R.m_ShadowUserRight, &R.m_ShadowSingleV,
                           &R.m_ShadowSingleH, &R.m_ShadowSingleB, &R.m_ShadowDoubleV, &R.m_ShadowDoubleH,
                           &R.m_ShadowDoubleB, &R.m_ImageSingleV, &R.m_ImageSingleH, &R.m_ImageSingleB,
                           &R.m_ImageDoubleV, &R.m_ImageDoubleH, &R.m_ImageDoubleB, &R.m_ImageArrows,
                           &R.m_ImageWildFlag, &R.m_ImageDigits};
    for (CPngImage* p : Images) EXPECT_FALSE(p->IsNull());
    // The picture must split into equal cells side by side, 4 for the arrows and 11 for the
    // digits, so a remainder means the width is wrong.
    EXPECT_EQ(0, R.m_ImageArrows.GetWidth() % 4);
    EXPECT_EQ(0, R.m_ImageDigits.GetWidth() % 11);
    EXPECT_EQ(29, R.m_ImageSingleH.GetWidth());
    // The extra 10 px are the step between the two tiles of a stack; WallDrawsWhatIsLeft finds the
    // lower place 10 px below the anchor.
    EXPECT_EQ(R.m_ImageSingleH.GetHeight() + 10, R.m_ImageDoubleH.GetHeight());
}

// DrawTile shows the face at the tile's place in the strip: the same pixels
// as that part of the strip drawn by itself.
TEST_F(TileCards, DrawTileTakesTheTilesFace) {
    CCardListImage& Faces = g_CardResource.m_TableBottom;
    int w = Faces.GetWidth(), h = Faces.GetHeight();
    CPngImage Strip;
    // Loads the strip a second time as a plain picture, so the expected pixels do not come from
    // the DrawTile under test.
    ASSERT_TRUE(Strip.LoadImageW(GetModuleHandleW(nullptr), L"CARD_TABLE_BOTTOM"));
    const BYTE Tiles[] = {0x00, 0x05, 0x17, 0x29, 0x31, 0x35, 0x3F};
    for (BYTE t : Tiles) {
        zqtest::Surface a(w, h, FELT), b(w, h, FELT);
        DrawOn(a, [&](CDC* p) { Faces.DrawTile(p, t, 0, 0, false); });
        // The source x is the face index times the face width: 0x17 is face 16, so its part of the
        // strip starts at 16 * w.
        DrawOn(b, [&](CDC* p) { Strip.DrawImage(p, 0, 0, w, h, CCardListImage::FaceIndex(t) * w, 0); });
        EXPECT_TRUE(SamePixels(a, b)) << std::hex << (int)t;
        // Two blank surfaces would also compare equal, so at least half of the tile has to differ
        // from the felt.
        EXPECT_GT(CountNot(a, FELT, CRect(0, 0, w, h)), w * h / 2);
    }
    // Codes without a face draw nothing and report nothing.
    zqtest::Surface c(w, h, FELT);
    // Surface c must stay plain felt, and unlike the unloaded strip below, an unknown code must
    // not produce an assert line.
    DrawOn(c, [&](CDC* p) { Faces.DrawTile(p, 0x41, 0, 0, true); });
    EXPECT_EQ(0, CountNot(c, FELT, CRect(0, 0, w, h)));
    EXPECT_TRUE(zqtest::TakeAssertLines().empty());
    // An unloaded strip is reported.
    CCardListImage Empty;
    DrawOn(c, [&](CDC* p) { Empty.DrawTile(p, 0x01, 0, 0, false); });
    std::vector<std::string> Lines = zqtest::TakeAssertLines();
    ASSERT_EQ(1u, Lines.size());
    EXPECT_NE(std::string::npos, Lines[0].find("CardControl"));
}

// Positions 2k and 2k + 1 form stack k, with the even one on top. Taking from the end starts at
// the last stack, 34 and 35, and takes the upper tile before the lower, then moves on to 32 and
// 33.
TEST_F(TileCards, WallTakesFromTheEndStackByStack) {
    CHeapCard Wall;
    Wall.SetDirection(TILE_DIR_TOP);
    std::vector<int> Order;
    for (int i = 0; i < 6; i++) {
        Order.push_back(Wall.GetNextEndPosition());
        ASSERT_TRUE(Wall.TakeFromWall(false));
    }
    EXPECT_EQ((std::vector<int>{34, 35, 32, 33, 30, 31}), Order);
    EXPECT_TRUE(Wall.IsTaken(34) && Wall.IsTaken(31));
    EXPECT_FALSE(Wall.IsTaken(29));
    // The whole wall: every position once, then no more.
    Wall.ResetWall();
    // 20 tiles from the start cover positions 0 to 19 and 16 from the end cover 20 to 35, so the
    // two sides meet exactly and both further takes must fail.
    for (int i = 0; i < 20; i++) ASSERT_TRUE(Wall.TakeFromWall(true));
    for (int i = 0; i < 16; i++) ASSERT_TRUE(Wall.TakeFromWall(false));
    EXPECT_FALSE(Wall.TakeFromWall(true));
    EXPECT_FALSE(Wall.TakeFromWall(false));
    // An empty wall also answers 0, which is a real position too, so only the result of
    // TakeFromWall tells whether a tile was left.
    EXPECT_EQ(0, Wall.GetNextEndPosition());
    for (int p = 0; p < WALL_POSITIONS; p++) EXPECT_TRUE(Wall.IsTaken((WORD)p)) << p;
}

TEST_F(TileCards, FaceUpTilesStayInTheWall) {
    CHeapCard Wall;
    ASSERT_TRUE(Wall.SetFaceUp(1, 0x25));
    ASSERT_TRUE(Wall.TakeFromWall(true));  // position 0
    ASSERT_TRUE(Wall.TakeFromWall(true));  // 1 is face up: passed over, 2 taken
    // Two tiles were taken, but the count from the start is 3 because the face-up position 1 that
    // was passed over is included. It is therefore a position in the wall and not a number of
    // tiles drawn.
    EXPECT_EQ(3, Wall.GetTakenFromStart());
    EXPECT_EQ(0x25, Wall.GetPosition(1));
    // From the end: a face-up upper tile sends the take to the lower one.
    ASSERT_TRUE(Wall.SetFaceUp(34, 0x31));
    // Position 34 is the upper tile of the last stack and lies face up, so the take goes to 35
    // below it and then on to the next stack at 32.
    EXPECT_EQ(35, Wall.GetNextEndPosition());
    ASSERT_TRUE(Wall.TakeFromWall(false));
    EXPECT_EQ(32, Wall.GetNextEndPosition());
    EXPECT_TRUE(zqtest::TakeAssertLines().empty());
}

TEST_F(TileCards, WallRefusesBadCounts) {
    CHeapCard Wall;
    // Each of the four calls is just out of range: 20 + 17 is 37 of 36 positions, 36 is one past
    // the last index, and MarkGone counts downwards, so five positions from 3 would end at -1.
    // Each must return false, write one assert line and change nothing.
    EXPECT_FALSE(Wall.SetTakenCounts(20, 17));
    EXPECT_FALSE(Wall.SetFaceUp(36, 0x01));
    EXPECT_FALSE(Wall.MarkGone(3, 5));
    EXPECT_FALSE(Wall.MarkGone(36, 1));
    EXPECT_EQ(4u, zqtest::TakeAssertLines().size());
    EXPECT_EQ(0, Wall.GetTakenFromEnd());
    EXPECT_TRUE(Wall.SetTakenCounts(20, 16));
    // Four positions down from 3 are 3, 2, 1 and 0, the most that fit; position 4 stays as it was.
    EXPECT_TRUE(Wall.MarkGone(3, 4));
    for (int p = 0; p < 4; p++) EXPECT_EQ(WALL_GONE, Wall.GetPosition((WORD)p));
    EXPECT_EQ(0, Wall.GetPosition(4));
}

// A taken stack leaves the felt; a stack with a face-up tile in the taken
// part still shows it; gone positions show nothing.
TEST_F(TileCards, WallDrawsWhatIsLeft) {
    CCardResource& R = g_CardResource;
    int sw = R.m_ImageDoubleH.GetWidth(), sh = R.m_ImageDoubleH.GetHeight();
    zqtest::Surface s(18 * sw + 20, sh + 20, FELT);
    CHeapCard Wall;
    Wall.SetDirection(TILE_DIR_BOTTOM);
    // The bottom wall is anchored at its right edge, while stack 0 lies at the left end, 18 stack
    // widths away. That is why Stack() below measures from x = 10.
    Wall.SetAnchor(18 * sw + 10, 10);
    Wall.SetFaceUp(3, 0x35);
    // Position 3 is face up, so the four takes remove 0, 1, 2 and 4. Stack 0 is then empty, stack
    // 1 keeps its face-up lower tile and stack 2 keeps position 5. MarkGone below clears 35 and
    // 34, which is all of stack 17.
    for (int i = 0; i < 4; i++) Wall.TakeFromWall(true);
    Wall.MarkGone(35, 2);
    DrawOn(s, [&](CDC* p) { Wall.Draw(p); });
    // The 4 px taken off each side keep what a neighbouring stack draws at its border out of the
    // count.
    auto Stack = [&](int k) { return CRect(10 + k * sw + 4, 10 + 4, 10 + (k + 1) * sw - 4, 10 + sh - 4); };
    EXPECT_EQ(0, CountNot(s, FELT, Stack(0)));
    EXPECT_GT(CountNot(s, FELT, Stack(1)), 0);  // the face-up 0x35
    EXPECT_GT(CountNot(s, FELT, Stack(2)), 0);
    EXPECT_EQ(0, CountNot(s, FELT, Stack(17)));
    // The red dragon's face lies on the lower place of stack 1.
    CPoint pt = Wall.GetPositionPoint(3);
    EXPECT_EQ(10 + sw, pt.x);
    EXPECT_EQ(20, pt.y);
    zqtest::SaveBitmapShot(s.bitmap(), L"TileCards_wall");
}

TEST_F(TileCards, DiscardRowsShrinkAndStartFurtherIn) {
    CCardResource& R = g_CardResource;
    int tw = R.m_TableTop.GetWidth();
    CDiscardCard Top;
    Top.SetOrientation(TILE_DIR_TOP);
    Top.SetAnchor(500, 100);
    for (int i = 0; i < 13; i++) Top.AppendDiscard((BYTE)(0x01 + i % 9));
    // Item places are relative to the anchor and give the tile's upper left corner. The top
    // player's row runs leftwards, so the first tile is already one width left of the anchor and
    // the twelfth is at -12 * tw.
    EXPECT_EQ(-tw, Top.GetItem(0).x);
    EXPECT_EQ(-12 * tw, Top.GetItem(11).x);
    EXPECT_EQ(0, Top.GetItem(11).y);
    EXPECT_EQ(-2 * tw, Top.GetItem(12).x);  // second row: one place in, 32 px lower
    EXPECT_EQ(32, Top.GetItem(12).y);
    // GetNextDiscardPoint, unlike the items, includes the anchor. The next tile is the second of
    // row two: 500 - 3 * tw across and 100 + 32 down.
    EXPECT_EQ(CPoint(500 - 3 * tw, 132), Top.GetNextDiscardPoint());

    struct Case {
        int nDirection;
        int nIndex;  // the discard after 12 + 10 (top and bottom) or 10 + 8 (sides)
        int x, y;
    };
    int rw = R.m_TableRight.GetWidth(), rh = R.m_TableRight.GetHeight();
    int bw = R.m_TableBottom.GetWidth(), lw = R.m_TableLeft.GetWidth();
    // Each new row moves one tile towards the middle and starts one place further in. On the right
    // side tiles go upwards in steps of 24: index 10 opens row two at -24 - rh, and index 18 (10 +
    // 8) opens row three at -48 - rh. For the bottom player index 22 (12 + 10) opens row three at
    // two widths in and 64 px up.
    const Case Cases[] = {
        {TILE_DIR_RIGHT, 0, 0, -rh},                    {TILE_DIR_RIGHT, 10, -rw, -24 - rh},
        {TILE_DIR_RIGHT, 18, -2 * rw, -48 - rh},        {TILE_DIR_BOTTOM, 0, 0, 0},
        {TILE_DIR_BOTTOM, 12, bw, -32},                 {TILE_DIR_BOTTOM, 22, 2 * bw, -64},
        {TILE_DIR_LEFT, 0, 0, 0},                       {TILE_DIR_LEFT, 9, 0, 9 * 24},
        {TILE_DIR_LEFT, 10, lw, 24},                    {TILE_DIR_TOP, 22, -3 * tw, 64},
    };
    for (const Case& c : Cases) {
        CDiscardCard d;
        d.SetOrientation(c.nDirection);
        for (int i = 0; i <= c.nIndex; i++) d.AppendDiscard(0x11);
        EXPECT_EQ(c.x, d.GetItem(c.nIndex).x) << c.nDirection << " " << c.nIndex;
        EXPECT_EQ(c.y, d.GetItem(c.nIndex).y) << c.nDirection << " " << c.nIndex;
    }
}

TEST_F(TileCards, LastRowOfTwoReusesItsLastPlace) {
    CDiscardCard Side;
    Side.SetOrientation(TILE_DIR_LEFT);
    // This fills all 30 places of a side player. The next discard must replace the last item in
    // its place, so the count stays at 30 and the item before it is untouched.
    for (int i = 0; i < 30; i++) Side.AppendDiscard(0x02);  // 10 + 8 + 6 + 4 + 2
    ASSERT_EQ(30, Side.GetCount());
    tagDiscardItem Last = Side.GetItem(29);
    Side.AppendDiscard(0x37);
    ASSERT_EQ(30, Side.GetCount());
    EXPECT_EQ(0x37, Side.GetItem(29).nTile);
    EXPECT_EQ(Last.x, Side.GetItem(29).x);
    EXPECT_EQ(Last.y, Side.GetItem(29).y);
    EXPECT_EQ(0x02, Side.GetItem(28).nTile);
}

// Removing rewinds the rows: the next discard lies where the first removed one lay.
TEST_F(TileCards, RemovedDiscardsFreeTheirPlaces) {
    // Pairs of discards laid and discards removed. 13 and 1 empties the second row, 13 and 2 steps
    // back into the first, and 13 and 13 leaves nothing. 30 and 9 as well as 24 and 3 go from the
    // third row back to index 21, the last place of the second.
    const int Removals[][2] = {{13, 1}, {13, 2}, {13, 13}, {30, 9}, {24, 3}};
    for (const auto& r : Removals) {
        CDiscardCard d;
        d.SetOrientation(TILE_DIR_BOTTOM);
        d.SetAnchor(100, 400);
        for (int i = 0; i < r[0]; i++) d.AppendDiscard(0x21);
        int nFirst = r[0] - r[1];
        // The place has to be read before the removal, while the item still exists. The anchor is
        // added because GetNextDiscardPoint returns a point in the view.
        CPoint Expected(100 + d.GetItem(nFirst).x, 400 + d.GetItem(nFirst).y);
        ASSERT_TRUE(d.RemoveDiscards(r[1]));
        EXPECT_EQ(nFirst, d.GetCount());
        EXPECT_EQ(Expected, d.GetNextDiscardPoint()) << r[0] << " " << r[1];
        d.AppendDiscard(0x22);
        EXPECT_EQ(Expected, CPoint(100 + d.GetItem(nFirst).x, 400 + d.GetItem(nFirst).y));
    }
    CDiscardCard d;
    d.SetOrientation(TILE_DIR_TOP);
    d.AppendDiscard(0x01);
    // Removing more than there are is refused as a whole: the one discard stays and one assert
    // line is written.
    EXPECT_FALSE(d.RemoveDiscards(2));
    EXPECT_EQ(1, d.GetCount());
    EXPECT_EQ(1u, zqtest::TakeAssertLines().size());
    // The first bamboo one, else the last item.
    EXPECT_EQ(0, d.FindDiscard());
    d.SetDiscards(TILES(0x03, 0x11, 0x11, 0x05), 4);
    EXPECT_EQ(1, d.FindDiscard());
    d.SetDiscards(TILES(0x03, 0x05), 2);
    EXPECT_EQ(1, d.FindDiscard());
    d.SetMark(1);
    EXPECT_EQ(1, d.GetItem(1).nMark);
    // Index 5 is past the two items, and setting it still takes the mark off item 1.
    d.SetMark(5);
    EXPECT_EQ(0, d.GetItem(1).nMark);
}

TEST_F(TileCards, HandTakesTheFourteenthTileApart) {
    const BYTE Tiles[] = {0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x31, 0x31, 0x35, 0x35, 0x07};
    CCardControl Hand;
    Hand.SetShowFaces(true);
    // With no current tile given (0) and a full hand of 14, the last tile is split off as the
    // current one: 13 stay in the hand and 0x07 stands apart, in the order given and not sorted.
    ASSERT_TRUE(Hand.SetHandTiles(Tiles, 14, 0));
    EXPECT_EQ(13, Hand.GetHandCount());
    EXPECT_TRUE(Hand.HasCurrent());
    EXPECT_EQ(0x07, Hand.GetCurrentTile());
    EXPECT_EQ(0x35, Hand.GetHandTile(12));
    // With a meld, 11 tiles are the whole hand; a given current tile is kept.
    const BYTE Pung[] = {0x09, 0x09, 0x09};
    ASSERT_TRUE(Hand.AddMeld(Pung, 3, ACT_PUNG, 1, TILE_DIR_LEFT));
    // Each meld lowers the full hand by three, so 11 tiles are now 10 and the current tile
    // Tiles[10], which is 0x31. Ten tiles with 0x29 given need no splitting.
    ASSERT_TRUE(Hand.SetHandTiles(Tiles, 11, 0));
    EXPECT_EQ(10, Hand.GetHandCount());
    EXPECT_EQ(0x31, Hand.GetCurrentTile());
    ASSERT_TRUE(Hand.SetHandTiles(Tiles, 10, 0x29));
    EXPECT_EQ(10, Hand.GetHandCount());
    EXPECT_EQ(0x29, Hand.GetCurrentTile());
    // Faces hidden: no codes come out.
    Hand.SetShowFaces(false);
    EXPECT_EQ(0, Hand.GetHandTile(0));
    EXPECT_TRUE(zqtest::TakeAssertLines().empty());
    // Refused: 15 tiles, a fifth meld, an index past the hand.
    BYTE Many[15] = {};
    EXPECT_FALSE(Hand.SetHandTiles(Many, 15, 0));
    EXPECT_EQ(10, Hand.GetHandCount());
    // One meld is there already, so these three fill the four places and the next one is refused.
    for (int i = 0; i < 3; i++) EXPECT_TRUE(Hand.AddMeld(Pung, 3, ACT_PUNG, 1, 0));
    EXPECT_FALSE(Hand.AddMeld(Pung, 3, ACT_PUNG, 1, 0));
    // The faces are hidden, so 0 would come back for a good index too; the range check shows only
    // in the third assert line counted below.
    EXPECT_EQ(0, Hand.GetHandTile(13));
    EXPECT_EQ(3u, zqtest::TakeAssertLines().size());
    // Returns true only when there was something to clear, so a second call gives false.
    EXPECT_TRUE(Hand.ClearMelds());
    EXPECT_FALSE(Hand.ClearMelds());
}

TEST_F(TileCards, ConcealedHandsCountTheirTiles) {
    CCardControl Hand;
    Hand.SetDirection(TILE_DIR_RIGHT);
    ASSERT_TRUE(Hand.SetHandCount(12, false));
    // The first tile appended makes the thirteenth of the row, the second becomes the current
    // tile, and a third has no place and is refused with an assert line.
    EXPECT_TRUE(Hand.AppendTile(false));
    EXPECT_EQ(13, Hand.GetHandCount());
    EXPECT_TRUE(Hand.AppendTile(false));
    EXPECT_TRUE(Hand.HasCurrent());
    EXPECT_FALSE(Hand.AppendTile(true));
    EXPECT_EQ(1u, zqtest::TakeAssertLines().size());
    CCardControl Local;
    Local.SetShowFaces(true);
    const BYTE Tiles[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x11, 0x12, 0x13};
    ASSERT_TRUE(Local.AppendTiles(Tiles, 12));
    // Two tiles in one call fall on either side of the limit: 0x21 becomes the thirteenth tile of
    // the hand and 0x22 the current one.
    ASSERT_TRUE(Local.AppendTiles(TILES(0x21, 0x22), 2));
    EXPECT_EQ(13, Local.GetHandCount());
    EXPECT_EQ(0x22, Local.GetCurrentTile());
    EXPECT_FALSE(Local.AppendTiles(TILES(0x23), 1));
}

TEST_F(TileCards, ConcealedKongShowsOneFace) {
    CCardControl Hand;
    const BYTE Kong[] = {0x16, 0x16, 0x16, 0x16};
    ASSERT_TRUE(Hand.AddMeld(Kong, 4, ACT_KONG, 0, TILE_DIR_NONE));
    ASSERT_TRUE(Hand.AddMeld(Kong, 4, ACT_KONG, 1, TILE_DIR_TOP));
    const BYTE Chow[] = {0x23, 0x24, 0x25};
    ASSERT_TRUE(Hand.AddMeld(Chow, 3, ACT_CHOW_LOW, 1, TILE_DIR_LEFT));
    std::vector<int> Shown;
    for (int m = 0; m < 3; m++)
        for (int p = 0; p < 4; p++) Shown.push_back(Hand.GetMeldTile(m, p));
    // Four places for each meld. The concealed kong, added with 0 as its fourth argument, gives 0
    // for three tiles and its code only at the last place; the open one shows all four. The fourth
    // place of a chow is empty and also reads 0.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0x16, 0x16, 0x16, 0x16, 0x16, 0x23, 0x24, 0x25, 0}), Shown);
}

// The anchor and the two modes place the rectangle; the local hand's width
// for placing leaves out the current tile.
TEST_F(TileCards, AnchorModesPlaceTheHand) {
    CCardControl Hand;
    Hand.SetDirection(TILE_DIR_TOP);
    Hand.SetHandCount(13, false);
    int bw = g_CardResource.m_ImageUserTop.GetWidth(), bh = g_CardResource.m_ImageUserTop.GetHeight();
    // A row of 13 backs plus the 8 px gap kept for the current tile, whether there is one or not.
    int w = 13 * bw + 8, h = bh + 10;
    struct Case {
        // For the top hand mode 0 puts the right edge on the anchor, 1 the middle and 2 the left
        // edge; vertically 0, 1 and 2 are top, middle and bottom. The middle is written as w / 2 -
        // w because of the rounding: for a width of 9 that is -5, while -9 / 2 would give -4.
        int nDirection, xMode, yMode, left, top;
    } const Cases[] = {
        {TILE_DIR_TOP, 0, 0, 400 - w, 50},         {TILE_DIR_TOP, 1, 1, 400 + w / 2 - w, 50 - h / 2},
        {TILE_DIR_TOP, 2, 2, 400, 50 - h},
    };
    for (const Case& c : Cases) {
        Hand.SetAnchor(400, 50, c.xMode, c.yMode);
        EXPECT_EQ(CRect(c.left, c.top, c.left + w, c.top + h), Hand.GetControlRect()) << c.xMode;
    }
    CCardControl Local;
    const BYTE Tiles[] = {0x01, 0x02, 0x03, 0x04};
    Local.SetHandTiles(Tiles, 4, 0x05);
    int fw = g_CardResource.m_UserBottom.GetWidth();
    Local.SetAnchor(300, 600, 1, 0);
    // Only the four hand tiles and the gap are centred, although the rectangle is fw + 8 wider for
    // the current tile. The left edge therefore stays put when a tile is drawn or discarded.
    EXPECT_EQ(300 - (4 * fw + 8) / 2, Local.GetControlRect().left);
    EXPECT_EQ(5 * fw + 16, Local.GetControlRect().Width());
    Local.SetAnchor(300, 600, 2, 2);
    EXPECT_EQ(300 - (4 * fw + 8), Local.GetControlRect().left);
    // The extra 5 px above the tiles are the room a raised tile moves into.
    EXPECT_EQ(600 - g_CardResource.m_UserBottom.GetHeight() - 5, Local.GetControlRect().top);
    CCardControl Right;
    Right.SetDirection(TILE_DIR_RIGHT);
    Right.SetHandCount(4, false);
    Right.SetAnchor(700, 500, 0, 0);
    // The right player's hand has its lower left corner on the anchor in mode 0, so it grows
    // upwards as tiles are added.
    EXPECT_EQ(700, Right.GetControlRect().left);
    EXPECT_EQ(500, Right.GetControlRect().bottom);
}

// A responsive local hand of 13 tiles with 0x07 as the current tile, anchored at 20, 100. The
// tests below use its indexes: 0x02 is tile 1, the two 0x31 are 9 and 10, the two 0x35 are 11 and
// 12.
class LocalHand : public TileCards {
protected:
    void SetUp() override {
        // The base step comes first because it makes the main window that the hand's messages go
        // to.
        TileCards::SetUp();
        const BYTE Tiles[] = {0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x31, 0x31, 0x35, 0x35};
        m_Hand.SetShowFaces(true);
        m_Hand.SetResponsive(true);
        m_Hand.SetHandTiles(Tiles, 13, 0x07);
        m_Hand.SetAnchor(20, 100, 0, 0);
        fw = g_CardResource.m_UserBottom.GetWidth();
        fh = g_CardResource.m_UserBottom.GetHeight();
    }
    // The middle of hand tile i (13 the current tile).
    CPoint At(int i) const {
        CRect rc = m_Hand.GetTileRect(i);
        return CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }
    CCardControl m_Hand;
    int fw = 0, fh = 0;
};

TEST_F(LocalHand, HitTestFindsTilesAndTheCurrentTile) {
    // Offsets from the anchor. Tile i covers i * fw up to (i + 1) * fw - 1: with a width of 38, x
    // 37 is tile 0 and 38 is tile 1. The current tile starts 8 px after the row, at 502. Resting
    // tiles begin 5 px down, so with a height of 56 the rows 5 to 61 hit, while 4 and 62 miss.
    struct Case {
        int dx, dy;
        WORD wIndex;
    } const Cases[] = {
        {0, 5, 0},           {fw - 1, 5, 0},       {fw, 5, 1},          {13 * fw - 1, 20, 12},
        {13 * fw, 20, HAND_NONE},  // the gap before the current tile
        {13 * fw + 8, 20, HAND_CURRENT},           {14 * fw + 7, 20, HAND_CURRENT},
        {14 * fw + 9, 20, HAND_NONE},              {5, 4, HAND_NONE},   {5, fh + 5, 0},
        {5, fh + 6, HAND_NONE},                    {-1, 20, HAND_NONE},
    };
    for (const Case& c : Cases)
        EXPECT_EQ(c.wIndex, m_Hand.HitTest(CPoint(20 + c.dx, 100 + c.dy))) << c.dx << "," << c.dy;
    // Greyed tiles are not hit.
    m_Hand.SetGreyed(TILES(0x02, 0x07), 2, true);
    EXPECT_TRUE(m_Hand.IsGreyed(1));
    EXPECT_TRUE(m_Hand.IsGreyed(HAND_CURRENT));
    EXPECT_EQ(HAND_NONE, m_Hand.HitTest(At(1)));
    EXPECT_EQ(HAND_NONE, m_Hand.HitTest(At(HAND_CURRENT)));
    EXPECT_EQ(2, m_Hand.HitTest(At(2)));
    // In table mode nothing is hit.
    m_Hand.SetTableMode(true);
    // This point lies on tile 0, 5 px in and 20 px down from the anchor, and would be hit outside
    // table mode.
    EXPECT_EQ(HAND_NONE, m_Hand.HitTest(CPoint(25, 120)));
}

TEST_F(LocalHand, MouseMovesAndClickReachTheMainWindow) {
    CRect rc;
    // OnMouseMove returns true when the tile under the mouse changes and fills rc with the area to
    // redraw, which reaches 40 px past the tile at the sides and 10 px below.
    EXPECT_TRUE(m_Hand.OnMouseMove(At(0), rc));
    EXPECT_EQ(m_Hand.GetTileRect(0).left - 40, rc.left);
    EXPECT_EQ(m_Hand.GetTileRect(0).bottom + 10, rc.bottom);
    EXPECT_FALSE(m_Hand.OnMouseMove(CPoint(At(0).x + 3, At(0).y), rc));  // same tile: nothing
    EXPECT_TRUE(m_Hand.OnMouseMove(At(1), rc));
    // The area covers both the tile left and the tile entered, since one goes down as the other
    // goes up.
    EXPECT_EQ(m_Hand.GetTileRect(0).left - 40, rc.left);
    EXPECT_EQ(m_Hand.GetTileRect(1).right + 40, rc.right);
    EXPECT_TRUE(m_Hand.IsRaised(1));
    EXPECT_FALSE(m_Hand.IsRaised(0));
    EXPECT_TRUE(m_Hand.OnClick());
    EXPECT_TRUE(m_Hand.OnMouseMove(At(HAND_CURRENT), rc));
    EXPECT_TRUE(m_Hand.OnClick());
    // Leaving the hand is a change as well: the raised tile goes down and the main window gets a
    // hover with code 00. After that there is no tile for OnClick to send.
    EXPECT_TRUE(m_Hand.OnMouseMove(CPoint(5, 5), rc));
    EXPECT_FALSE(m_Hand.OnClick());
    EXPECT_FALSE(m_Hand.IsRaised(HAND_CURRENT));
    // The small move inside tile 0 and the click outside the hand leave no entry here.
    EXPECT_EQ((std::vector<std::wstring>{L"hover 01", L"hover 02", L"click 02", L"hover 07", L"click 07",
                                         L"hover 00"}),
              zqtest::TakeLog());
    // Not responsive: the mouse is ignored.
    m_Hand.SetResponsive(false);
    EXPECT_FALSE(m_Hand.OnMouseMove(At(3), rc));
    EXPECT_TRUE(zqtest::TakeLog().empty());
}

TEST_F(LocalHand, SetRaisedAndGreyedTakeListedTilesOnce) {
    // Each entry of the list raises one tile. The single 0x31 raises index 9 and leaves 10 down;
    // of the three 0x35 two find tiles 11 and 12 and the third finds none.
    m_Hand.SetRaised(TILES(0x31, 0x35, 0x35, 0x35), 4, true);
    std::vector<int> Raised;
    for (int i = 0; i < 13; i++)
        if (m_Hand.IsRaised(i)) Raised.push_back(i);
    EXPECT_EQ((std::vector<int>{9, 11, 12}), Raised);
    // No list means the whole hand, current tile included.
    m_Hand.SetRaised(nullptr, 0, true);
    EXPECT_TRUE(m_Hand.IsRaised(0) && m_Hand.IsRaised(HAND_CURRENT));
    m_Hand.SetRaised(nullptr, 0, false);
    for (int i = 0; i < 13; i++) EXPECT_FALSE(m_Hand.IsRaised(i));
}

// A raised tile stands 5 px higher than the others; a wildcard gets its mark.
TEST_F(LocalHand, RaisedTilesStandHigher) {
    CCardResource& R = g_CardResource;
    zqtest::Surface Plain(600, 200, FELT), Raised(600, 200, FELT);
    DrawOn(Plain, [&](CDC* p) { m_Hand.Draw(p); });
    m_Hand.SetRaised(TILES(0x02), 1, true);
    DrawOn(Raised, [&](CDC* p) { m_Hand.Draw(p); });
    CRect Tile = m_Hand.GetTileRect(1);
    // The tile's rectangle includes the 5 px above it, so 2 px down is felt for a resting tile and
    // picture for a raised one. Row 20 of the resting tile must reappear at row 15 of the raised
    // one.
    for (int x = Tile.left + 4; x < Tile.right - 4; x += 5) {
        EXPECT_EQ(FELT, Plain.At(x, Tile.top + 2));
        EXPECT_NE(FELT, Raised.At(x, Tile.top + 2));
        EXPECT_EQ(Plain.At(x, Tile.top + 20), Raised.At(x, Tile.top + 15));
    }
    // The tile beside it did not move.
    CRect Other = m_Hand.GetTileRect(0);
    EXPECT_EQ(Plain.At(Other.left + 10, Other.top + 20), Raised.At(Other.left + 10, Other.top + 20));
    // The wildcard mark lies over each tile of the wildcard's code.
    zqtest::Surface Wild(600, 200, FELT);
    // Tile 1 is still raised, so the result is compared with the Raised surface; the wildcard mark
    // is then the only difference. It must change tile 9, a 0x31, and leave its neighbour 8, a
    // 0x23, alone.
    R.m_cbWildTile = 0x31;
    DrawOn(Wild, [&](CDC* p) { m_Hand.Draw(p); });
    R.m_cbWildTile = 0;
    int nChanged9 = 0, nChanged8 = 0;
    CRect t9 = m_Hand.GetTileRect(9), t8 = m_Hand.GetTileRect(8);
    for (int y = t9.top; y < t9.bottom; y++)
        for (int x = 0; x < fw; x++) {
            nChanged9 += Wild.At(t9.left + x, y) != Raised.At(t9.left + x, y);
            nChanged8 += Wild.At(t8.left + x, y) != Raised.At(t8.left + x, y);
        }
    EXPECT_GT(nChanged9, 50);
    EXPECT_EQ(0, nChanged8);
}

// Melds lie before the local hand; a provider arrow marks a claimed meld; a
// compact shown hand draws one tile with the count over it.
TEST_F(TileCards, MeldsArrowsAndCompactHands) {
    CCardResource& R = g_CardResource;
    CCardControl Hand;
    Hand.SetShowFaces(true);
    const BYTE Pung[] = {0x19, 0x19, 0x19};
    // The meld is added before the tiles so that ten count as a hand without a current tile.
    Hand.AddMeld(Pung, 3, ACT_PUNG, 1, TILE_DIR_TOP);
    Hand.SetHandTiles(TILES(0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x11), 10, 0);
    Hand.SetAnchor(10, 10, 0, 0);
    // The width of the meld part: three table tiles and a 10 px gap before the hand begins.
    int mw = 10 + 3 * R.m_TableBottom.GetWidth();
    EXPECT_EQ(10 + mw, Hand.GetTileRect(0).left);
    EXPECT_EQ(mw + 10 * R.m_UserBottom.GetWidth() + 8, Hand.GetControlRect().Width());
    zqtest::Surface Arrow(600, 120, FELT), NoArrow(600, 120, FELT);
    DrawOn(Arrow, [&](CDC* p) { Hand.Draw(p); });
    Hand.SetMeld(0, Pung, 3, ACT_PUNG, 1, TILE_DIR_BOTTOM);  // its own direction: no arrow
    DrawOn(NoArrow, [&](CDC* p) { Hand.Draw(p); });
    // The arrow is looked for in a 16 x 16 px square around the middle of the meld. Both pictures
    // hold the same tiles, so any difference there comes from the arrow.
    int xc = 10 + 3 * R.m_TableBottom.GetWidth() / 2;
    int yc = Hand.GetControlRect().bottom - R.m_TableBottom.GetHeight() / 2;
    int nDiff = 0;
    for (int y = yc - 8; y < yc + 8; y++)
        for (int x = xc - 8; x < xc + 8; x++) nDiff += Arrow.At(x, y) != NoArrow.At(x, y);
    EXPECT_GT(nDiff, 40);

    CCardControl Side;
    Side.SetDirection(TILE_DIR_LEFT);
    Side.SetTableMode(true);
    Side.SetCompact(true);
    // Seven tiles and the current one make the 8 drawn on the compact hand. With 0 and the current
    // tile, as set below, a single tile remains to compare with.
    Side.SetHandCount(7, true);
    Side.SetAnchor(50, 20, 0, 0);
    zqtest::Surface One(200, 200, FELT), Many(200, 200, FELT);
    DrawOn(Many, [&](CDC* p) { Side.Draw(p); });
    Side.SetHandCount(0, true);
    DrawOn(One, [&](CDC* p) { Side.Draw(p); });
    int cw = R.m_TableLeft.GetWidth(), ch = R.m_TableLeft.GetHeight();
    // The first 4 px to the right of the tile are left out because the shadow falls there; beyond
    // them nothing may be drawn, which shows that just one tile stands there.
    EXPECT_EQ(0, CountNot(One, FELT, CRect(50 + cw + 4, 20, 200, 200)));
    EXPECT_GT(CountNot(One, FELT, CRect(50, 20, 50 + cw, 20 + ch)), cw * ch / 2);
    // The shadow lies beside the tile, and only when asked for.
    zqtest::Surface Bare(200, 200, FELT);
    DrawOn(Bare, [&](CDC* p) { Side.Draw(p, false); });
    EXPECT_GT(CountNot(One, FELT, CRect(50 + cw, 23, 50 + cw + 3, 20 + ch)), 0);
    EXPECT_EQ(0, CountNot(Bare, FELT, CRect(50 + cw, 20, 200, 200)));
    nDiff = 0;
    for (int y = 20; y < 20 + ch; y++)
        for (int x = 40; x < 50 + cw + 10; x++) nDiff += One.At(x, y) != Many.At(x, y);
    EXPECT_GT(nDiff, 30);  // the count "8"
}

// A whole table in a 780 x 698 view: walls, discards, the other players'
// concealed hands with melds and the local hand; then the same with the
// hands laid open at the end of a round.
TEST_F(TileCards, ViewOfTheFourSides) {
    CCardResource& R = g_CardResource;
    R.m_cbWildTile = 0x35;
    CHeapCard Walls[4];
    CDiscardCard Discards[4];
    CCardControl Hands[4];
    const int WallAnchor[4][2] = {{129, 88}, {668, 126}, {651, 520}, {76, 559}};
    const int DiscardAnchor[4][2] = {{540, 150}, {626, 470}, {238, 456}, {128, 172}};
    const int HandAnchor[4][3] = {{390, 10, 1}, {735, 120, 0}, {390, 692, 1}, {8, 120, 0}};
    for (int d = 0; d < 4; d++) {
        Walls[d].SetDirection(d);
        Walls[d].SetAnchor(WallAnchor[d][0], WallAnchor[d][1]);
        Discards[d].SetOrientation(d);
        Discards[d].SetAnchor(DiscardAnchor[d][0], DiscardAnchor[d][1]);
        Hands[d].SetDirection(d);
    }
    Hands[0].SetAnchor(HandAnchor[0][0], HandAnchor[0][1], 1, 0);
    // The right hand's anchor is its lower end, so it is set at 560 and grows upwards. The bottom
    // hand uses vertical mode 2, which puts its lower edge at 692.
    Hands[1].SetAnchor(HandAnchor[1][0], 560, 0, 0);
    Hands[2].SetAnchor(HandAnchor[2][0], HandAnchor[2][1], 1, 2);
    Hands[3].SetAnchor(HandAnchor[3][0], HandAnchor[3][1], 0, 0);
    // Walls: taken from the start on the bottom and right walls, from the end
    // on the top wall, the wildcard's indicator face up on the left wall.
    for (int i = 0; i < 8; i++) Walls[2].TakeFromWall(true);
    for (int i = 0; i < 14; i++) Walls[1].TakeFromWall(true);
    for (int i = 0; i < 5; i++) Walls[0].TakeFromWall(false);
    Walls[3].SetFaceUp(8, CGameLogic::PreviousTile(0x35));
    Walls[3].TakeFromWall(true);
    const BYTE Seq[] = {0x01, 0x15, 0x29, 0x31, 0x36, 0x07, 0x12, 0x24, 0x33, 0x37, 0x18, 0x26,
                        0x03, 0x34, 0x19, 0x22, 0x05, 0x32, 0x16, 0x28, 0x09, 0x11, 0x27, 0x04};
    const int DiscardCount[4] = {14, 12, 16, 11};
    for (int d = 0; d < 4; d++)
        for (int i = 0; i < DiscardCount[d]; i++) Discards[d].AppendDiscard(Seq[(i * 5 + d * 3) % 24]);
    // The last of the bottom player's 16 discards. Every player has more than one full row here,
    // 12 for top and bottom and 10 for the sides, so the second rows are drawn too.
    Discards[2].SetMark(15);
    // Melds: a claimed chow, an exposed kong, a concealed kong, a pung.
    const BYTE Chow[] = {0x23, 0x24, 0x25}, Kong[] = {0x14, 0x14, 0x14, 0x14}, Pung[] = {0x36, 0x36, 0x36};
    Hands[0].AddMeld(Pung, 3, ACT_PUNG, 1, TILE_DIR_RIGHT);
    Hands[0].SetHandCount(10, false);
    Hands[1].AddMeld(Chow, 3, ACT_CHOW_MID, 1, TILE_DIR_TOP);
    Hands[1].AddMeld(Kong, 4, ACT_KONG, 0, TILE_DIR_NONE);
    Hands[1].SetHandCount(7, true);
    Hands[3].AddMeld(Kong, 4, ACT_KONG, 1, TILE_DIR_BOTTOM);
    Hands[3].SetHandCount(10, false);
    Hands[2].SetShowFaces(true);
    Hands[2].SetResponsive(true);
    Hands[2].AddMeld(Pung, 3, ACT_PUNG, 1, TILE_DIR_LEFT);
    const BYTE Local[] = {0x02, 0x03, 0x04, 0x12, 0x12, 0x27, 0x28, 0x29, 0x35, 0x38, 0x07};
    // With one meld 11 tiles are a full hand, so the last, 0x07, becomes the current tile.
    Hands[2].SetHandTiles(Local, 11, 0);
    Hands[2].SetGreyed(TILES(0x38), 1, true);
    CRect rcInvalid;
    // Raises tile 3 as the mouse would, so the picture also shows a raised tile. The hover message
    // this sends is thrown away by TakeLog.
    Hands[2].OnMouseMove(CPoint(Hands[2].GetTileRect(3).left + 5, Hands[2].GetTileRect(3).top + 30), rcInvalid);
    zqtest::TakeLog();

    auto DrawAll = [&](zqtest::Surface& View) {
        // Hands are drawn last and so lie over walls and discards wherever they overlap.
        DrawOn(View, [&](CDC* p) {
            for (int d = 0; d < 4; d++) Walls[d].Draw(p);
            for (int d = 0; d < 4; d++) Discards[d].Draw(p);
            for (int d = 0; d < 4; d++) Hands[d].Draw(p);
        });
    };
    zqtest::Surface View(780, 698, FELT);
    DrawAll(View);
    EXPECT_TRUE(zqtest::TakeAssertLines().empty());
    // Every control lies inside the view.
    for (int d = 0; d < 4; d++) {
        CRect rc = Hands[d].GetControlRect();
        EXPECT_TRUE(rc.left >= 0 && rc.top >= 0 && rc.right <= 780 && rc.bottom <= 698) << d;
        EXPECT_GT(CountNot(View, FELT, rc), rc.Width() * rc.Height() / 4) << d;
    }
    for (int d = 0; d < 4; d++) {
        // Takes both ends of each wall, swapped for the two side walls: one is checked against the
        // left and top edges, the other, with 40 x 52 px allowed for the tile, against the right
        // and bottom.
        CPoint pt = Walls[d].GetPositionPoint(d & 1 ? 35 : 0), pt2 = Walls[d].GetPositionPoint(d & 1 ? 0 : 35);
        EXPECT_TRUE(pt.x >= 0 && pt.y >= 0 && pt2.x + 40 <= 780 && pt2.y + 52 <= 698) << d;
    }
    std::wstring Path = zqtest::SaveBitmapShot(View.bitmap(), L"TileCards_view");
    EXPECT_FALSE(Path.empty());

    // End of the round: hands laid open.
    const BYTE Open[] = {0x11, 0x12, 0x13, 0x21, 0x21, 0x33, 0x33, 0x33, 0x05, 0x06};
    for (int d = 0; d < 4; d++) {
        Hands[d].SetShowFaces(true);
        Hands[d].SetSidewaysClaim(true);
        Hands[d].SetTableMode(true);
        // The right player has two melds, so 7 tiles and 0x07 as the current one make a full hand;
        // the others lay open 10 tiles. The local hand keeps the tiles it has.
        if (d != 2) Hands[d].SetHandTiles(Open, d == 1 ? 7 : 10, d == 1 ? 0x07 : 0);
    }
    Hands[2].SetUserTable(true);
    // A fresh surface, so nothing of the first picture shows through where the open hands are
    // smaller.
    zqtest::Surface Shown(780, 698, FELT);
    DrawAll(Shown);
    EXPECT_TRUE(zqtest::TakeAssertLines().empty());
    zqtest::SaveBitmapShot(Shown.bitmap(), L"TileCards_view_shown");
    R.m_cbWildTile = 0;
}

}  // namespace
