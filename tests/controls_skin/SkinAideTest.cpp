// Encircle frames of eight pieces, placing windows inside them, and the
// scoped font helpers.
#include "SkinTestUtil.h"
#include "controls/SkinAide.h"

using namespace skintest;

namespace {

// KEY is the colour that the keyed drawing calls leave out. BACK fills the targets beforehand and
// matches no piece, so a pixel that still has it was not painted.
const COLORREF KEY = RGB(255, 0, 255);
const COLORREF BACK = RGB(1, 2, 3);

// Piece sizes: corners and edges of different sizes, so that every
// measurement comes from the right piece.
struct PieceSpec {
    const wchar_t* name;
    int cx, cy;
    COLORREF colour;
};
// The order is top-left, top, top-right, left, right, bottom-left, bottom, bottom-right, and the
// tests index by it. The top piece's colour here is unused, since TopEdgeColumn supplies its
// pixels.
const PieceSpec PIECES[8] = {
    {L"tl.bmp", 4, 3, RGB(10, 0, 0)},  {L"tm.bmp", 5, 3, RGB(0, 0, 0)},   {L"tr.bmp", 6, 3, RGB(30, 0, 0)},
    {L"ml.bmp", 4, 4, RGB(40, 0, 0)},  {L"mr.bmp", 6, 4, RGB(50, 0, 0)},  {L"bl.bmp", 4, 2, RGB(60, 0, 0)},
    {L"bm.bmp", 5, 2, RGB(70, 0, 0)},  {L"br.bmp", 6, 2, RGB(80, 0, 0)},
};
// The top edge's columns carry their index, to see where a tile is cut.
COLORREF TopEdgeColumn(int x) { return RGB(0, 100 + x, 0); }

// Writes the eight bitmaps to a scratch directory before each test and registers their paths in
// m_Images. The paths are members, so the c_str() pointers handed over stay valid while the test
// body runs.
class EncircleFixture : public testing::Test {
protected:
    void SetUp() override {
        m_strDir = zqtest::ScratchDir(L"skin_encircle");
        for (int i = 0; i < 8; ++i) {
            const PieceSpec& p = PIECES[i];
            m_Paths[i] = m_strDir + p.name;
            WriteBmp24(m_Paths[i], p.cx, p.cy, [&](int x, int y) {
                if (i == 1) return TopEdgeColumn(x);
                if (i == 0 && x == 0 && y == 0) return KEY;  // one key pixel in the top-left corner
                return p.colour;
            });
        }
        // The initialisers must follow the order of PIECES, or a piece would be drawn in another
        // one's place.
        tagEncircleResource files = {m_Paths[0].c_str(), m_Paths[1].c_str(), m_Paths[2].c_str(),
                                     m_Paths[3].c_str(), m_Paths[4].c_str(), m_Paths[5].c_str(),
                                     m_Paths[6].c_str(), m_Paths[7].c_str()};
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a
        // half-prepared set.
        ASSERT_TRUE(CSkinAide::SetEncircleResource(m_Images, files, nullptr));
    }
    std::wstring m_strDir;
    std::wstring m_Paths[8];
    tagEncircleImage m_Images;
};

}  // namespace

// The four borders come out as 3, 2, 4 and 6, all different, so a mix-up of two sides would show.
TEST_F(EncircleFixture, InfoFromTheEdgePieces) {
    tagEncircleInfo info = {};
    EXPECT_TRUE(CSkinAide::GetEncircleInfo(info, m_Images));
    EXPECT_EQ(3, info.nTBorder);
    EXPECT_EQ(2, info.nBBorder);
    EXPECT_EQ(4, info.nLBorder);
    EXPECT_EQ(6, info.nRBorder);
    // Nothing stays loaded after the measuring.
    EXPECT_TRUE(m_Images.ImageTM.IsNull());
}

TEST_F(EncircleFixture, FrameRoundARectangle) {
    // 4 + 5 + 3 + 6: one whole top tile and one cut to 3 columns.
    Surface target(18, 12, BACK);
    // The right and bottom of a CRect are exclusive, so the last painted pixel is (17, 11).
    // Between the corners, the sides have 12 - 3 - 2 = 7 rows: one whole tile of 4 and one cut to
    // 3.
    CRect rc(0, 0, 18, 12);
    EXPECT_TRUE(CSkinAide::DrawEncircleFrame(target.dc(), rc, m_Images));
    EXPECT_EQ(KEY, target.At(0, 0));  // the copy form keeps the key colour
    EXPECT_EQ(PIECES[0].colour, target.At(3, 2));
    for (int x = 4; x < 9; ++x) EXPECT_EQ(TopEdgeColumn(x - 4), target.At(x, 0)) << x;
    // The second tile starts again at column 0 and stops after column 2 (greens 100 to 102), which
    // shows that it is clipped and not squeezed to fit.
    for (int x = 9; x < 12; ++x) EXPECT_EQ(TopEdgeColumn(x - 9), target.At(x, 1)) << x;
    EXPECT_EQ(PIECES[2].colour, target.At(12, 0));   // the top-right corner
    EXPECT_EQ(PIECES[3].colour, target.At(0, 3));    // left edge from below the corner
    EXPECT_EQ(PIECES[3].colour, target.At(3, 9));    // down to the bottom corner
    EXPECT_EQ(PIECES[5].colour, target.At(0, 10));
    EXPECT_EQ(PIECES[4].colour, target.At(17, 5));
    EXPECT_EQ(PIECES[7].colour, target.At(17, 11));
    EXPECT_EQ(PIECES[6].colour, target.At(8, 11));
    EXPECT_EQ(BACK, target.At(8, 6));                // the inside is left alone

    // Colour-keyed: the key pixel shows the target.
    Surface keyed(18, 12, BACK);
    EXPECT_TRUE(CSkinAide::DrawEncircleFrame(keyed.dc(), rc, m_Images, KEY));
    EXPECT_EQ(BACK, keyed.At(0, 0));
    // The neighbour of the key pixel is still painted, so leaving out the key colour works per
    // pixel and not per piece.
    EXPECT_EQ(PIECES[0].colour, keyed.At(1, 0));
}

TEST_F(EncircleFixture, CornersOnlyWhenNoRoomForAnEdge) {
    Surface target(10, 12, BACK);
    // 4 + 6 = 10 leaves zero columns for the top edge. Neither a green edge pixel nor BACK may
    // then appear in the top three rows; KEY is allowed because the top-left corner contains it.
    CRect rc(0, 0, 10, 12);  // exactly the two top corners wide
    EXPECT_TRUE(CSkinAide::DrawEncircleFrame(target.dc(), rc, m_Images));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 10; ++x) {
            const COLORREF cr = target.At(x, y);
            EXPECT_TRUE(cr == PIECES[0].colour || cr == PIECES[2].colour || cr == KEY) << x << "," << y;
        }
}

TEST_F(EncircleFixture, HandleFormAndMissingPieces) {
    // Each handle is attached to an image of the fixture. The bottom-right one is left out until
    // later in the test, so the set is incomplete at first.
    tagEncircleHandle handles;
    handles.ImageHandleTL.AttachResource(&m_Images.ImageTL);
    handles.ImageHandleTM.AttachResource(&m_Images.ImageTM);
    handles.ImageHandleTR.AttachResource(&m_Images.ImageTR);
    handles.ImageHandleML.AttachResource(&m_Images.ImageML);
    handles.ImageHandleMR.AttachResource(&m_Images.ImageMR);
    handles.ImageHandleBL.AttachResource(&m_Images.ImageBL);
    handles.ImageHandleBM.AttachResource(&m_Images.ImageBM);
    Surface target(20, 20, BACK);
    // The rectangle starts at (2, 2), so a frame drawn from the origin of the DC would be noticed.
    CRect rc(2, 2, 20, 20);
    // Seven of eight: nothing is drawn.
    EXPECT_FALSE(CSkinAide::DrawEncircleFrame(target.dc(), rc, handles));
    EXPECT_FALSE(CSkinAide::DrawEncircleFrame(target.dc(), rc, handles, KEY));
    // Checking the whole target shows that the refusal comes before any piece is painted, not
    // halfway through. ASSERT stops at the first wrong pixel instead of reporting up to 400.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(BACK, target.At(x, y));
    handles.ImageHandleBR.AttachResource(&m_Images.ImageBR);
    EXPECT_TRUE(CSkinAide::DrawEncircleFrame(target.dc(), rc, handles));
    // This is column 1, row 0 of the corner piece; column 0 holds the key pixel.
    EXPECT_EQ(PIECES[0].colour, target.At(3, 2));  // drawn at the rectangle's corner
    EXPECT_EQ(BACK, target.At(1, 1));

    // A piece whose file is missing makes the image form refuse too.
    tagEncircleImage broken;
    std::wstring missing = m_strDir + L"missing.bmp";
    // The missing file takes the fifth place, the right edge. The result of SetEncircleResource is
    // not checked; what matters is that drawing refuses afterwards.
    tagEncircleResource files = {m_Paths[0].c_str(), m_Paths[1].c_str(), m_Paths[2].c_str(), m_Paths[3].c_str(),
                                 missing.c_str(),    m_Paths[5].c_str(), m_Paths[6].c_str(), m_Paths[7].c_str()};
    CSkinAide::SetEncircleResource(broken, files, nullptr);
    EXPECT_FALSE(CSkinAide::DrawEncircleFrame(target.dc(), rc, broken));
}

TEST(SkinAideTest, InsideRectangle) {
    // The values are top 20, bottom 5, left 4, right 6. The inner rectangle is therefore 4, 20,
    // 100 - 6 = 94 and 80 - 5 = 75.
    tagEncircleInfo info = {20, 5, 4, 6};
    CRect outer(0, 0, 100, 80), inner;
    EXPECT_TRUE(CSkinAide::CaleWindowRect(outer, info, inner));
    EXPECT_EQ(CRect(4, 20, 94, 75), inner);
    // In this form the third and fourth numbers are a width and a height, not edges: right is 10 +
    // 100 - 6 = 104 and bottom is 10 + 80 - 5 = 85.
    EXPECT_TRUE(CSkinAide::CaleWindowRect(10, 10, 100, 80, info, inner));
    EXPECT_EQ(CRect(14, 30, 104, 85), inner);
}

TEST_F(EncircleFixture, InsideRectangleFromImages) {
    CRect outer(0, 0, 100, 80), inner;
    // Here the borders are measured from the pieces (top 3, bottom 2, left 4, right 6), which
    // gives a bottom of 80 - 2 = 78.
    EXPECT_TRUE(CSkinAide::CaleWindowRect(outer, m_Images, inner));
    EXPECT_EQ(CRect(4, 3, 94, 78), inner);
    EXPECT_TRUE(CSkinAide::CaleWindowRect(5, 5, 100, 80, m_Images, inner));
    EXPECT_EQ(CRect(9, 8, 99, 83), inner);
}

TEST_F(EncircleFixture, PlacingAWindowInside) {
    CRecordParent parent;
    ASSERT_TRUE(parent.CreateParent());
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent.m_hWnd, nullptr));
    // GetWindowRect answers in screen coordinates, while a child window is positioned in its
    // parent's client coordinates, so the result is converted before it is compared.
    auto placed = [&] {
        CRect rc;
        child.GetWindowRect(&rc);
        parent.ScreenToClient(&rc);
        return rc;
    };
    tagEncircleInfo info = {20, 5, 4, 6};
    CRect outer(0, 0, 100, 80);
    EXPECT_TRUE(CSkinAide::SetWindowPos(&child, outer, info));
    EXPECT_EQ(CRect(4, 20, 94, 75), placed());
    // Again a width and a height: right is 10 + 50 - 6 = 54 and bottom is 10 + 50 - 2 = 58.
    EXPECT_TRUE(CSkinAide::SetWindowPos(&child, 10, 10, 50, 50, m_Images));
    EXPECT_EQ(CRect(14, 13, 54, 58), placed());

    // Deferred moves take effect in EndDeferWindowPos, so the position is checked after that call.
    // The handle is tested for null first because a failed deferral invalidates the batch, which
    // must then not be ended.
    HDWP hDwp = ::BeginDeferWindowPos(1);
    EXPECT_TRUE(CSkinAide::DeferWindowPos(&child, hDwp, outer, m_Images));
    ASSERT_NE(nullptr, hDwp);
    ::EndDeferWindowPos(hDwp);
    EXPECT_EQ(CRect(4, 3, 94, 78), placed());

    // Without a window only the rectangle form with an info succeeds.
    EXPECT_TRUE(CSkinAide::SetWindowPos(nullptr, outer, info));
    EXPECT_FALSE(CSkinAide::SetWindowPos(nullptr, outer, m_Images));
    EXPECT_FALSE(CSkinAide::SetWindowPos(nullptr, 0, 0, 10, 10, info));
    EXPECT_FALSE(CSkinAide::SetWindowPos(nullptr, 0, 0, 10, 10, m_Images));
    // The batch stays empty because both calls refuse a missing window; it is still ended to
    // release the handle.
    HDWP hNone = ::BeginDeferWindowPos(1);
    EXPECT_FALSE(CSkinAide::DeferWindowPos(nullptr, hNone, outer, info));
    EXPECT_FALSE(CSkinAide::DeferWindowPos(nullptr, hNone, 0, 0, 10, 10, m_Images));
    ::EndDeferWindowPos(hNone);
    // The child goes first, while its parent still exists, and both windows are gone before the
    // CWnd objects are destroyed.
    child.DestroyWindow();
    parent.DestroyWindow();
}

// ---------------------------------------------------------------------------

namespace {
// Reads the attributes of the font currently selected into the DC without changing the selection.
// If the query fails, the structure stays zeroed.
LOGFONTW CurrentFont(HDC hDC) {
    LOGFONTW lf = {};
    ::GetObjectW(::GetCurrentObject(hDC, OBJ_FONT), sizeof(lf), &lf);
    return lf;
}
}  // namespace

TEST(SkinAideTest, HandleFontSelectsForItsScope) {
    Surface surface(4, 4);
    // Remembered so that the later checks can compare handles: the very same font object must
    // return, not merely one that looks alike.
    HGDIOBJ hBefore = ::GetCurrentObject(surface.hdc(), OBJ_FONT);
    {
        // A negative height asks for the character height rather than the cell height, and it
        // comes back unchanged in lfHeight.
        CHandleFont font(surface.dc(), -16, FW_BOLD, L"Arial");
        LOGFONTW lf = CurrentFont(surface.hdc());
        EXPECT_STREQ(L"Arial", lf.lfFaceName);
        EXPECT_EQ(-16, lf.lfHeight);
        EXPECT_EQ(FW_BOLD, lf.lfWeight);
        EXPECT_EQ(font.GetFont()->GetSafeHandle(), ::GetCurrentObject(surface.hdc(), OBJ_FONT));
    }
    EXPECT_EQ(hBefore, ::GetCurrentObject(surface.hdc(), OBJ_FONT));

    // Deleting early restores at once; the destructor then has nothing to do.
    CHandleFont early(surface.dc(), -12, FW_NORMAL, L"宋体", 0, 0, 0, 0, 0, 0, GB2312_CHARSET);
    EXPECT_EQ(GB2312_CHARSET, CurrentFont(surface.hdc()).lfCharSet);
    // Deleting also puts the earlier font back into the DC and clears the handle. A second call
    // finds nothing left and still reports success.
    EXPECT_TRUE(early.DeleteFontObject());
    EXPECT_EQ(hBefore, ::GetCurrentObject(surface.hdc(), OBJ_FONT));
    EXPECT_EQ(nullptr, early.GetFont()->GetSafeHandle());
    EXPECT_TRUE(early.DeleteFontObject());

    // With no DC there is nothing to select into or restore, yet deletion must still succeed.
    CHandleFont noDC(nullptr, -12, FW_NORMAL, L"Arial");
    EXPECT_TRUE(noDC.DeleteFontObject());
}

TEST(SkinAideTest, BoldScope) {
    Surface surface(4, 4);
    // The two fonts differ in weight alone, so a change of face or height could come only from the
    // scope object.
    CFont normal, bold;
    normal.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    bold.CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    HDC hDC = surface.hdc();
    // The original font is kept to be selected again at the end, because GDI can't properly delete
    // a font that is still selected into a DC, and both CFont objects are destroyed before the
    // surface.
    HGDIOBJ hOriginal = ::SelectObject(hDC, normal.GetSafeHandle());
    {
        // The scope selects a font with the face and height of the current one but a bold weight,
        // and puts the previous handle back when it ends.
        CBoldDC_ scope(hDC, true);
        LOGFONTW lf = CurrentFont(hDC);
        EXPECT_EQ(FW_BOLD, lf.lfWeight);
        EXPECT_STREQ(L"Arial", lf.lfFaceName);
        EXPECT_EQ(-12, lf.lfHeight);
    }
    EXPECT_EQ(normal.GetSafeHandle(), ::GetCurrentObject(hDC, OBJ_FONT));
    {
        CBoldDC_ scope(hDC, false);  // already normal: nothing changes
        EXPECT_EQ(normal.GetSafeHandle(), ::GetCurrentObject(hDC, OBJ_FONT));
    }
    ::SelectObject(hDC, bold.GetSafeHandle());
    {
        CBoldDC_ scope(hDC, true);  // already bold: nothing changes or is restored
        EXPECT_EQ(bold.GetSafeHandle(), ::GetCurrentObject(hDC, OBJ_FONT));
        ::SelectObject(hDC, normal.GetSafeHandle());
    }
    // The normal font was selected inside the scope. If the scope had saved the bold one, its
    // destructor would have brought that back here.
    EXPECT_EQ(normal.GetSafeHandle(), ::GetCurrentObject(hDC, OBJ_FONT));
    ::SelectObject(hDC, bold.GetSafeHandle());
    {
        // The opposite direction: a bold font is replaced by one of normal weight, and the bold
        // handle returns afterwards.
        CBoldDC_ scope(hDC, false);
        EXPECT_EQ(FW_NORMAL, CurrentFont(hDC).lfWeight);
    }
    EXPECT_EQ(bold.GetSafeHandle(), ::GetCurrentObject(hDC, OBJ_FONT));
    ::SelectObject(hDC, hOriginal);
}
