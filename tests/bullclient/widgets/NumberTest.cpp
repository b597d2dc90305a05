// The picture numbers: their layout as a table (width and left edge by
// style, digits, multiple and alignment, from the drawn pictures' sizes),
// and what they draw compared with the pieces placed by hand at the
// positions of the frames, digits, signs and marks.
#include "WidgetTestUtil.h"
#include "games/bullclient/NumberControl.h"

using namespace bulltest;

namespace {

// One piece of an expected drawing: a cell of a picture at a place.
struct Piece {
    const wchar_t* pszPicture;
    int nCell;    // cell index, or -1 for the whole picture
    int nCells;   // cells in the picture
    int x, y;
    int cx = 0;   // a width cut from the left (0: the whole cell)
};

void DrawPieces(skintest::Surface& Target, const std::vector<Piece>& pieces) {
    for (const Piece& p : pieces) {
        Picture pic(p.pszPicture);
        ASSERT_TRUE(pic.Loaded()) << p.pszPicture;
        const int cw = pic.Width() / p.nCells;
        const int w = p.cx > 0 ? p.cx : cw;
        pic.Image().DrawImage(Target.dc(), p.x, p.y, w, pic.Height(), p.nCell < 0 ? 0 : p.nCell * cw, 0);
    }
}

// Pixels in which two surfaces differ.
int Differ(skintest::Surface& a, skintest::Surface& b) {
    int n = 0;
    for (int y = 0; y < a.height(); y++)
        for (int x = 0; x < a.width(); x++)
            if (a.At(x, y) != b.At(x, y)) n++;
    return n;
}

template <class Number>
int DifferFromPieces(Number& number, const std::vector<Piece>& pieces) {
    skintest::Surface Drawn(480, 200, TABLE), Expected(480, 200, TABLE);
    number.Draw(Drawn.dc());
    DrawPieces(Expected, pieces);
    return Differ(Drawn, Expected);
}

// Bet frames 8, 14, 8 wide; result frames 16, 22, 16; result cells 22 wide;
// the mark 40 (two cells).
TEST(NumberLayout, WidthAndLeft) {
    struct Case {
        const char* name;
        bool bScore;
        BYTE cbStyle;
        LONGLONG llValue, llMultiple;
        BYTE cbAlign;
        int nLeft, nWidth;  // width 0: covers nothing
    } const cases[] = {
        {"own 0", false, CBetNumber::STYLE_OWN, 0, 0, 1, 0, 0},
        {"own 7 left", false, CBetNumber::STYLE_OWN, 7, 0, 0, 400, 30},
        {"own 1234 centre", false, CBetNumber::STYLE_OWN, 1234, 0, 1, 364, 72},
        {"own -1234 centre", false, CBetNumber::STYLE_OWN, -1234, 0, 1, 364, 72},
        {"all 5000000 right", false, CBetNumber::STYLE_ALL, 5000000, 0, 2, 286, 114},
        {"framed 1234 centre", true, CScoreNumber::STYLE_FRAMED, 1234, 0, 1, 337, 127},
        {"framed 0", true, CScoreNumber::STYLE_FRAMED, 0, 0, 1, 0, 0},
        {"plain -20000 x -2", true, CScoreNumber::STYLE_PLAIN, -20000, -2, 0, 400, 160},
        {"plain -20000 x 1", true, CScoreNumber::STYLE_PLAIN, -20000, 1, 0, 400, 120},
        {"plain 20000 x -1", true, CScoreNumber::STYLE_PLAIN, 20000, -1, 0, 400, 120},
        {"plain 300 x 3 right", true, CScoreNumber::STYLE_PLAIN, 300, 3, 2, 280, 120},
        {"plain 300 x 12 centre", true, CScoreNumber::STYLE_PLAIN, 300, 12, 1, 330, 140},
    };
    for (const Case& c : cases) {
        CRect rc;
        int nWidth;
        if (c.bScore) {
            CScoreNumber number;
            number.SetStyle(c.cbStyle);
            number.SetNumberPos(400, 100, c.cbAlign);
            number.SetNumber(c.llValue, c.llMultiple);
            rc = number.GetNumberRect();
            nWidth = number.GetNumberWidth();
        } else {
            CBetNumber number(c.cbStyle);
            number.SetNumberPos(400, 100, c.cbAlign);
            number.SetNumber(c.llValue);
            rc = number.GetNumberRect();
            nWidth = number.GetNumberWidth();
        }
        if (c.nWidth == 0) {
            EXPECT_TRUE(rc.IsRectEmpty()) << c.name;
            continue;
        }
        EXPECT_EQ(c.nWidth, nWidth) << c.name;
        EXPECT_EQ(c.nLeft, rc.left) << c.name;
        EXPECT_EQ(c.nWidth, rc.Width()) << c.name;
        EXPECT_EQ(100, rc.top) << c.name;
    }
}

// An own bet of 0 draws nothing; 1,234 draws four digits from the most
// significant, 6 down in the own style and 8 down for all bets, over the
// middle frame, between the two end frames.
TEST(BetNumber, Draws) {
    CBetNumber own(CBetNumber::STYLE_OWN);
    own.SetNumberPos(100, 40, 1);
    own.SetNumber(0);
    skintest::Surface Blank(480, 200, TABLE);
    own.Draw(Blank.dc());
    EXPECT_EQ(0, Painted(Blank, Whole(Blank)));

    own.SetNumber(1234);
    std::vector<Piece> pieces = {{L"ME_bet_Frame1", -1, 1, 64, 40}};
    for (int i = 0; i < 4; i++) {
        pieces.push_back({L"ME_bet_Frame2", -1, 1, 72 + 14 * i, 40});
        pieces.push_back({L"BET_NUM", 1 + i, 10, 72 + 14 * i, 46});
    }
    pieces.push_back({L"ME_bet_Frame3", -1, 1, 128, 40});
    EXPECT_EQ(0, DifferFromPieces(own, pieces));

    CBetNumber all(CBetNumber::STYLE_ALL);
    all.SetNumberPos(300, 60, 2);
    all.SetNumber(90);
    EXPECT_EQ(0, DifferFromPieces(all, {{L"all_bet_Frame1", -1, 1, 256, 60},
                                        {L"all_bet_Frame2", -1, 1, 264, 60},
                                        {L"ALL_BET_NUM", 9, 10, 264, 68},
                                        {L"all_bet_Frame2", -1, 1, 278, 60},
                                        {L"ALL_BET_NUM", 0, 10, 278, 68},
                                        {L"all_bet_Frame3", -1, 1, 292, 60}}));
    all.Clear();
    skintest::Surface Cleared(480, 200, TABLE);
    all.Draw(Cleared.dc());
    EXPECT_EQ(0, Painted(Cleared, Whole(Cleared)));
}

// -20,000 with multiple -2 in the plain style: the lose sign, 20000, the
// negative mark and 2; a multiple of 1 draws no mark.
TEST(ScoreNumber, PlainWithMultiple) {
    CScoreNumber number;
    number.SetStyle(CScoreNumber::STYLE_PLAIN);
    number.SetNumberPos(200, 100, 0);
    number.SetNumber(-20000, -2);
    std::vector<Piece> digits = {{L"LOSE_NUM", 0, 11, 200, 111}};
    const int five[] = {2, 0, 0, 0, 0};
    for (int i = 0; i < 5; i++) digits.push_back({L"LOSE_NUM", five[i] + 1, 11, 220 + 20 * i, 111});
    std::vector<Piece> marked = digits;
    marked.push_back({L"XX", 0, 2, 325, 114});
    marked.push_back({L"LOSE_NUM", 3, 11, 340, 111});
    EXPECT_EQ(0, DifferFromPieces(number, marked));
    EXPECT_EQ(-2, number.GetMultiple());

    number.SetNumber(-20000, 1);
    EXPECT_EQ(0, number.GetMultiple());
    EXPECT_EQ(0, DifferFromPieces(number, digits));

    number.SetNumber(15, 3);
    EXPECT_EQ(0, DifferFromPieces(number, {{L"WIN_NUM", 0, 11, 200, 111},
                                           {L"WIN_NUM", 2, 11, 220, 111},
                                           {L"WIN_NUM", 6, 11, 240, 111},
                                           {L"XX", 1, 2, 265, 114},
                                           {L"WIN_NUM", 4, 11, 280, 111}}));
}

// The framed style: the first frame, a middle tile per digit and a third
// of one more, the digits 11 down, the last frame after the third.
TEST(ScoreNumber, Framed) {
    CScoreNumber number;
    number.SetNumberPos(200, 100, 0);
    number.SetNumber(1234, 0);
    std::vector<Piece> pieces = {{L"WIN_FRAME1", -1, 1, 200, 100}};
    for (int i = 0; i < 4; i++) pieces.push_back({L"WIN_FRAME2", -1, 1, 216 + 22 * i, 100});
    pieces.push_back({L"WIN_FRAME2", -1, 1, 304, 100, 7});
    for (int i = 0; i < 4; i++) pieces.push_back({L"WIN_NUM", 2 + i, 11, 216 + 22 * i, 111});
    pieces.push_back({L"WIN_FRAME3", -1, 1, 311, 100});
    EXPECT_EQ(0, DifferFromPieces(number, pieces));

    number.SetNumber(-5, 0);
    EXPECT_EQ(0, DifferFromPieces(number, {{L"LOSE_FRAME1", -1, 1, 200, 100},
                                           {L"LOSE_FRAME2", -1, 1, 216, 100},
                                           {L"LOSE_FRAME2", -1, 1, 238, 100, 7},
                                           {L"LOSE_NUM", 6, 11, 216, 111},
                                           {L"LOSE_FRAME3", -1, 1, 245, 100}}));
}

// The total result 0: a single 0 at (38, 31) from the origin when it is to
// be shown (some area result was not 0), else nothing.
TEST(ScoreNumber, ZeroTotal) {
    CScoreNumber total;
    total.SetNumberPos(200, 100, 1);
    total.SetNumber(0, 0);
    skintest::Surface Hidden(480, 200, TABLE);
    total.Draw(Hidden.dc());
    EXPECT_EQ(0, Painted(Hidden, Whole(Hidden)));
    total.SetShowZero(true);
    EXPECT_EQ(0, DifferFromPieces(total, {{L"WIN_NUM", 1, 11, 170 + 38, 131}}));
    total.SetNumber(-300, 0);
    total.Clear();
    EXPECT_EQ(0, DifferFromPieces(total, {{L"WIN_NUM", 1, 11, 170 + 38, 131}}));
}

// The numbers as the view places them, for a person to look at.
TEST(Numbers, Screenshot) {
    skintest::Surface Table(760, 300, TABLE);
    CBetNumber own(CBetNumber::STYLE_OWN), all(CBetNumber::STYLE_ALL);
    own.SetNumberPos(336, 20, 1);
    own.SetNumber(1234);
    own.Draw(Table.dc());
    all.SetNumberPos(282, 70, 2);
    all.SetNumber(5000000);
    all.Draw(Table.dc());
    CScoreNumber win, lose, total;
    win.SetStyle(CScoreNumber::STYLE_PLAIN);
    win.SetNumberPos(380, 120, 1);
    win.SetNumber(30000, 3);
    win.Draw(Table.dc());
    lose.SetStyle(CScoreNumber::STYLE_PLAIN);
    lose.SetNumberPos(380, 170, 1);
    lose.SetNumber(-20000, -2);
    lose.Draw(Table.dc());
    total.SetNumberPos(600, 200, 1);
    total.SetNumber(10000, 0);
    total.Draw(Table.dc());
    EXPECT_GT(Painted(Table, Whole(Table)), 0);
    EXPECT_FALSE(zqtest::SaveBitmapShot(Table.bitmap(), L"bullclient_numbers").empty());
}

}  // namespace
