// Scroll bars: thumb arithmetic both ways, unclamped positions, the track
// click, auto-repeat of a held arrow driven tick by tick, keys, the 16-bit
// cut of the thumb-track position, the pictures drawn, and the transparent
// bar's refusal without pictures and its constant alpha.
#include "ListsTestUtil.h"
#include "controls/SkinScrollBar.h"
#include "controls/res/resource.h"

using namespace liststest;

namespace {

// Opens the bar's geometry to the tests, so they can fix the sizes, move the thumb without the
// mouse and read where things were laid out.
class TestScrollBar : public CSkinScrollBar {
public:
    using CScrollBarCore::LimitThumbPosition;
    // Replaces the sizes that CreateNoSize took from the art, so it is called after that and
    // before RectifyPos. With square arrows and one thumb length, both directions share the same
    // arithmetic.
    void SetGeometry(int nArrow, int nThumb) {
        m_szArrow = CSize(nArrow, nArrow);
        m_nThumbWidth = m_nThumbHeight = nThumb;
    }
    // Measured from the start of the bar and not from the end of the arrow: with 16-pixel arrows
    // the lowest position gives 16, not 0.
    int ThumbOffset() const { return m_bHorizontal ? m_nThumbLeft : m_nThumbTop; }
    // Moves only the stored offset. The position stays as it was until SetPositionFromThumb is
    // called.
    void SetThumbOffset(int n) { (m_bHorizontal ? m_nThumbLeft : m_nThumbTop) = n; }
    CSize ArrowSize() const { return m_szArrow; }
    int ThumbWidth() const { return m_nThumbWidth; }
    int ThumbHeight() const { return m_nThumbHeight; }
    CRect ThumbRect() const { return m_rcThumb; }
    CRect DownArrow() const { return m_rcDownArrow; }
};

class TestTransScrollBar : public CTransScrollBar {
public:
    CSize ArrowSize() const { return m_szArrow; }
};

// A bar on its own sink window with known geometry. The sink is declared first, so it is destroyed
// last and outlives the bar that sends to it.
struct BarFixture {
    CSinkWnd sink;
    TestScrollBar bar;
    // At the default length of 257 the thumb can travel 257 - 2 * 16 - 25 = 200 pixels, so a range
    // of 0..100 gives two pixels for each step.
    explicit BarFixture(bool bVertical, int cx = 257, int cy = 13) {
        LoadSkinOnce();
        // The log is shared between tests, so records left by an earlier one are dropped here.
        Log().clear();
        EXPECT_TRUE(sink.CreateSink());
        EXPECT_TRUE(bar.CreateNoSize(WS_CHILD | WS_VISIBLE | (bVertical ? SBS_VERT : 0), &sink, 300, false, false,
                                     RGB(1, 2, 3)));
        // The handle exists only after creation. From here on a scroll record ends in bar=1 only
        // when the message names this bar.
        sink.m_hExpectedBar = bar.m_hWnd;
        bar.SetGeometry(16, 25);
        bar.RectifyPos(0, 0, cx, cy);
    }
};

}  // namespace

// Each picture holds three frames along the arrow or thumb direction given here: 42 / 3 = 14 and
// 75 / 3 = 25 across, 42 / 3 = 14 and 435 / 3 = 145 down.
TEST(ScrollBarTest, CreateNoSizeTakesFrameSizesFromTheArt) {
    LoadSkinOnce();
    CSinkWnd sink;
    ASSERT_TRUE(sink.CreateSink());
    TestScrollBar horz, vert;
    ASSERT_TRUE(horz.CreateNoSize(WS_CHILD, &sink, 1, false, false, 0));
    ASSERT_TRUE(vert.CreateNoSize(WS_CHILD | SBS_VERT, &sink, 2, false, false, 0));
    // Arrows 42 x 13 and 13 x 42 (three frames), thumbs 75 x 13 and 13 x 435.
    EXPECT_EQ(CSize(14, 13), horz.ArrowSize());
    EXPECT_EQ(25, horz.ThumbWidth());
    EXPECT_EQ(13, horz.ThumbHeight());
    EXPECT_EQ(CSize(13, 14), vert.ArrowSize());
    EXPECT_EQ(13, vert.ThumbWidth());
    EXPECT_EQ(145, vert.ThumbHeight());
    EXPECT_EQ(&sink, horz.GetScrollSink());
    // The bar has no area until RectifyPos places it.
    CRect rc;
    horz.GetWindowRect(&rc);
    EXPECT_TRUE(rc.IsRectEmpty());
    // Thickness before the bar is placed comes from the arrow picture.
    EXPECT_EQ(13, vert.GetScrollWidth());
    // Once the bar is placed, its length comes from the rectangle it was given.
    vert.RectifyPos(0, 0, 13, 120);
    EXPECT_EQ(120, vert.GetScrollHeight());
}

// Width 257, arrows 16, thumb 25, range 0..100: the thumb travels 200 pixels.
TEST(ScrollBarTest, ThumbArithmetic) {
    for (bool bVertical : {false, true}) {
        BarFixture f(bVertical, bVertical ? 13 : 257, bVertical ? 257 : 13);
        f.bar.SetScrollRange(0, 100, FALSE);
        // The offset is 16 + position * 200 / 100, so 1 gives 18 and 50 gives 116. Only the thumb
        // is limited to 16..216; the position is stored as it was passed.
        struct { int nPos; int nOffset; } toThumb[] = {
            {0, 16}, {1, 18}, {50, 116}, {99, 214}, {100, 216},
            {150, 216},   // above the span: the thumb stops at the end
            {-20, 16},    // below 0: at the start
        };
        for (auto& c : toThumb) {
            f.bar.SetScrollPos(c.nPos, FALSE);
            EXPECT_EQ(c.nOffset, f.bar.ThumbOffset()) << "position " << c.nPos << " vertical " << bVertical;
            EXPECT_EQ(c.nPos, f.bar.GetScrollPos()) << "kept unclamped";
        }
        // The way back is (offset - 16) * 100 / 200, with halves rounded up: 117 gives 50.5 and so
        // 51, 17 gives 0.5 and so 1. Offsets outside the travel are held at its ends, so 300 gives
        // 100 and 0 gives 0.
        struct { int nOffset; int nPos; } toPos[] = {
            {116, 50}, {117, 51}, {16, 0}, {17, 1}, {216, 100}, {300, 100}, {0, 0},
        };
        for (auto& c : toPos) {
            f.bar.SetThumbOffset(c.nOffset);
            f.bar.SetPositionFromThumb();
            EXPECT_EQ(c.nPos, f.bar.GetScrollPos()) << "offset " << c.nOffset << " vertical " << bVertical;
        }
    }
}

// A reversed range is handed back in the order it was set, not sorted. Position 50 is the middle
// either way, so the thumb stands at 116 as it does for 0..100.
TEST(ScrollBarTest, RangeIsTakenEitherWayRound) {
    BarFixture f(false);
    f.bar.SetScrollRange(100, 0, FALSE);
    int nMin = -1, nMax = -1;
    f.bar.GetScrollRange(&nMin, &nMax);
    EXPECT_EQ(100, nMin);
    EXPECT_EQ(0, nMax);
    f.bar.SetScrollPos(50, FALSE);
    EXPECT_EQ(116, f.bar.ThumbOffset());
    // SetScrollPos returns the position it replaces, here the 50 set above.
    EXPECT_EQ(50, f.bar.SetScrollPos(7, FALSE));
}

TEST(ScrollBarTest, TrackClickReportsThumbTrack) {
    BarFixture f(false);
    f.bar.SetScrollRange(0, 100, FALSE);
    // The thumb is centred on the point: 128 - 12 = 116, position 50.
    f.bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(128, 6));
    f.bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(128, 6));
    EXPECT_EQ(50, f.bar.GetScrollPos());
    // Code 5 is SB_THUMBTRACK. The press sends the one record and the release adds none.
    EXPECT_EQ(Lines({L"WM_HSCROLL code=5 pos=50 bar=1"}), TakeLog());

    // A span of 0 hides the thumb and a track click reports 0.
    f.bar.SetScrollRange(0, 0, FALSE);
    Surface target(257, 13);
    // Drawing is what brings the thumb's rectangle up to date, so the bar is drawn once before the
    // rectangle is read. The arrows are 16 wide at both ends, and 257 - 16 = 241.
    f.bar.DrawHorizontal(target.dc(), CRect(0, 0, 16, 13), CRect(241, 0, 257, 13), FALSE, FALSE);
    // All four sides at -1 mark a thumb that is not shown.
    EXPECT_EQ(CRect(-1, -1, -1, -1), f.bar.ThumbRect());
    f.bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 6));
    f.bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(200, 6));
    EXPECT_EQ(Lines({L"WM_HSCROLL code=5 pos=0 bar=1"}), TakeLog());
}

// Centring the thumb on 235 would put it at 223. It is held at 216, the end of its travel, which
// is position 200000. The message carries the position in a 16-bit half of wParam, so a sink with
// larger ranges has to ask GetScrollPos.
TEST(ScrollBarTest, ThumbTrackPositionIsCutToSixteenBits) {
    BarFixture f(false);
    f.bar.SetScrollRange(0, 200000, FALSE);
    f.bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(235, 6));
    f.bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(235, 6));
    EXPECT_EQ(200000, f.bar.GetScrollPos());
    EXPECT_EQ(Lines({L"WM_HSCROLL code=5 pos=3392 bar=1"}), TakeLog());   // 200000 & 0xFFFF
}

// The thumb is centred on the pointer and does not keep the point where it was gripped: 129 - 12 =
// 117, which rounds to 51. Keeping the grip, 4 pixels into the thumb, would have given 113 + 12 =
// 125 and another position. Pressing on the thumb and letting it go send nothing themselves.
TEST(ScrollBarTest, DraggingTheThumbFollowsThePoint) {
    BarFixture f(false);
    f.bar.SetScrollRange(0, 100, FALSE);
    f.bar.SetScrollPos(0, FALSE);
    f.bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 6));   // on the thumb (16..41)
    f.bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(129, 6));    // thumb at 117
    f.bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(129, 6));
    EXPECT_EQ(51, f.bar.GetScrollPos());
    EXPECT_EQ(Lines({L"WM_HSCROLL code=5 pos=51 bar=1"}), TakeLog());
}

// Held on the down arrow: the delay tick starts the repeat, each repeat tick
// scrolls one line, and the release over the arrow one more.
TEST(ScrollBarTest, HeldArrowRepeatsTickByTick) {
    BarFixture f(true, 13, 120);
    f.bar.SetScrollRange(0, 100, FALSE);
    CRect rcArrow = f.bar.DownArrow();
    CPoint pt = rcArrow.CenterPoint();
    CPoint ptScreen = pt;
    f.bar.ClientToScreen(&ptScreen);
    // The repeat looks at the real cursor, which sent mouse messages do not move, so the cursor
    // itself has to be placed over the arrow.
    ASSERT_TRUE(::SetCursorPos(ptScreen.x, ptScreen.y));

    f.bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    // Timer messages are sent by hand and the queue is never pumped here, so the number of ticks
    // is exact and does not depend on the clock.
    f.bar.SendMessage(WM_TIMER, CScrollBarCore::IDT_DELAY, 0);
    EXPECT_TRUE(TakeLog().empty()) << "nothing scrolls before the delay ends";
    for (int i = 0; i < 3; ++i) f.bar.SendMessage(WM_TIMER, CScrollBarCore::IDT_REPEAT, 0);
    f.bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    // Three repeat ticks and the release make four records. Code 1 is SB_LINEDOWN, and line
    // messages carry position 0, so the sink learns the new position from the bar.
    EXPECT_EQ(std::vector<std::wstring>(4, L"WM_VSCROLL code=1 pos=0 bar=1"), TakeLog());
    EXPECT_EQ(4, f.bar.GetScrollPos());
    // A tick after the release scrolls nothing.
    f.bar.SendMessage(WM_TIMER, CScrollBarCore::IDT_REPEAT, 0);
    EXPECT_TRUE(TakeLog().empty());

    // A short click: exactly one line, on the release.
    f.bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    f.bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(Lines({L"WM_VSCROLL code=1 pos=0 bar=1"}), TakeLog());

    // The cursor leaving the bar ends the repeat.
    f.bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, 2));   // up arrow
    // The point at y = 2 lies in the up arrow, which covers the first 16 rows.
    f.bar.SendMessage(WM_TIMER, CScrollBarCore::IDT_DELAY, 0);
    ::SetCursorPos(ptScreen.x + 200, ptScreen.y + 200);
    f.bar.SendMessage(WM_TIMER, CScrollBarCore::IDT_REPEAT, 0);
    f.bar.SendMessage(WM_TIMER, CScrollBarCore::IDT_REPEAT, 0);
    // Two ticks with the cursor away give one record: the repeat is over by the second one. Code 0
    // is SB_LINEUP.
    EXPECT_EQ(Lines({L"WM_VSCROLL code=0 pos=0 bar=1"}), TakeLog());
    // Row 300 lies below the 120-pixel bar, so the press ends away from the arrow.
    f.bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, 300));
}

TEST(ScrollBarTest, KeysScrollAndAreConsumed) {
    // A null pszLine means the key is not for this bar: it is passed on, the position stays and
    // nothing is sent.
    struct Case { bool bVertical; UINT nKey; int nStart; int nPos; const wchar_t* pszLine; };
    // A key that cannot move the bar any further is still consumed and reported, as left at 0 and
    // down at 100 show. Home and End jump to the ends of the range but are reported with the plain
    // line codes 0 and 1.
    const Case cases[] = {
        {false, VK_RIGHT, 10, 11, L"WM_HSCROLL code=1 pos=0 bar=1"},
        {false, VK_LEFT, 10, 9, L"WM_HSCROLL code=0 pos=0 bar=1"},
        {false, VK_LEFT, 0, 0, L"WM_HSCROLL code=0 pos=0 bar=1"},
        {false, VK_HOME, 60, 0, L"WM_HSCROLL code=0 pos=0 bar=1"},
        {false, VK_END, 10, 100, L"WM_HSCROLL code=1 pos=0 bar=1"},
        {true, VK_DOWN, 100, 100, L"WM_VSCROLL code=1 pos=0 bar=1"},
        {true, VK_UP, 10, 9, L"WM_VSCROLL code=0 pos=0 bar=1"},
        {true, VK_HOME, 60, 0, L"WM_VSCROLL code=0 pos=0 bar=1"},
        {true, VK_END, 10, 100, L"WM_VSCROLL code=1 pos=0 bar=1"},
        {false, VK_DOWN, 10, 10, nullptr},   // not a key of a horizontal bar
        {true, VK_RIGHT, 10, 10, nullptr},
        {true, VK_SPACE, 10, 10, nullptr},
    };
    for (const Case& c : cases) {
        BarFixture f(c.bVertical, c.bVertical ? 13 : 257, c.bVertical ? 257 : 13);
        f.bar.SetScrollRange(0, 100, FALSE);
        f.bar.SetScrollPos(c.nStart, FALSE);
        // The message goes straight to PreTranslateMessage, so the bar needs neither the focus nor
        // a message loop.
        MSG msg = {f.bar.m_hWnd, WM_KEYDOWN, c.nKey, 0};
        BOOL bConsumed = f.bar.PreTranslateMessage(&msg);
        EXPECT_EQ(c.pszLine != nullptr, bConsumed != FALSE) << "key " << c.nKey;
        EXPECT_EQ(c.nPos, f.bar.GetScrollPos()) << "key " << c.nKey;
        std::vector<std::wstring> expected;
        if (c.pszLine) expected.push_back(c.pszLine);
        EXPECT_EQ(expected, TakeLog()) << "key " << c.nKey;
    }
}

// The bar still moves itself from 0 to 1 without a sink; only the notification is dropped.
// Clearing the sink does not change the window's parent.
TEST(ScrollBarTest, NoSinkSendsNothing) {
    BarFixture f(false);
    f.bar.SetScrollRange(0, 100, FALSE);
    f.bar.SetScrollSink(nullptr);
    f.bar.ScrollRight();
    EXPECT_EQ(1, f.bar.GetScrollPos());
    EXPECT_TRUE(TakeLog().empty());
}

// The bar's pictures land where the arrows and the thumb are: the first
// arrow's normal frame and the thumb's frame are the art's own pixels.
TEST(ScrollBarTest, PaintsTheArtOfControls) {
    LoadSkinOnce();
    CSinkWnd sink;
    ASSERT_TRUE(sink.CreateSink());
    // Uses the sizes from the art and not the fixture's: arrows 14 wide and a thumb 25 long.
    TestScrollBar bar;
    ASSERT_TRUE(bar.CreateNoSize(WS_CHILD | WS_VISIBLE, &sink, 1, false, false, RGB(1, 2, 3)));
    bar.RectifyPos(0, 0, 200, 13);
    bar.SetScrollRange(0, 10, FALSE);
    bar.SetScrollPos(0, FALSE);
    Surface target(200, 13, RGB(1, 2, 3));
    // The last two flags make the first arrow normal and the second one hot. The second arrow
    // starts at 200 - 14 = 186.
    bar.DrawHorizontal(target.dc(), CRect(0, 0, 14, 13), CRect(186, 0, 200, 13), FALSE, TRUE);

    HBITMAP hLeft = ::LoadBitmapW(GetSkinModule(), MAKEINTRESOURCEW(IDB_SCROLL_H_LEFT));
    HBITMAP hRight = ::LoadBitmapW(GetSkinModule(), MAKEINTRESOURCEW(IDB_SCROLL_H_RIGHT));
    HBITMAP hThumb = ::LoadBitmapW(GetSkinModule(), MAKEINTRESOURCEW(IDB_SCROLL_H_THUMB));
    ASSERT_TRUE(hLeft && hRight && hThumb);
    zqtest::Capture left(hLeft), right(hRight), thumb(hThumb);
    EXPECT_EQ(left.At(7, 6), target.At(7, 6)) << "left arrow, frame 0";
    EXPECT_EQ(right.At(14 + 7, 6), target.At(186 + 7, 6)) << "right arrow, hot frame 1";
    EXPECT_EQ(thumb.At(12, 6), target.At(14 + 12, 6)) << "thumb, frame 0, at the track start";
    // Guards the hot check above: if both frames had the same colour at this point, drawing the
    // wrong frame would go unnoticed.
    EXPECT_NE(right.At(7, 6), right.At(14 + 7, 6)) << "the art's frames differ";
    ::DeleteObject(hLeft);
    ::DeleteObject(hRight);
    ::DeleteObject(hThumb);
}

TEST(ScrollBarTest, TransparentBarNeedsItsPictures) {
    LoadSkinOnce();
    CSinkWnd sink;
    ASSERT_TRUE(sink.CreateSink());
    TestTransScrollBar bar;
    // No pictures have been set, so creation must fail, leave no window behind and report both
    // sizes as 0.
    EXPECT_FALSE(bar.CreateNoSize(WS_CHILD | WS_VISIBLE, &sink, 1, false, 0));
    EXPECT_EQ(nullptr, bar.m_hWnd);
    EXPECT_EQ(0, bar.GetScrollWidth());
    EXPECT_EQ(0, bar.GetScrollHeight());

    // One picture serves for the thumb, the track and both arrows, as only sizes and blending
    // matter here.
    tagScrollBarAttr attr = {GetSkinModule(), FALSE, L"BT_CHECK", L"BT_CHECK", L"BT_CHECK", L"BT_CHECK"};
    bar.SetSkinAttribute(attr);
    // The picture is 65 wide and the division drops the remainder, so a frame is 21 pixels wide.
    // The arrow rectangles below use the same 21, and 120 - 21 = 99.
    EXPECT_EQ(CSize(65 / 3, 13), bar.ArrowSize());
    EXPECT_EQ(13, bar.GetScrollHeight());
    ASSERT_TRUE(bar.CreateNoSize(WS_CHILD | WS_VISIBLE, &sink, 1, false, 0));
    bar.RectifyPos(0, 0, 120, 13);
    bar.SetScrollRange(0, 10, FALSE);

    // Full strength, half strength, nothing.
    Surface full(120, 13, RGB(0, 0, 0)), half(120, 13, RGB(0, 0, 0));
    bar.DrawHorizontal(full.dc(), CRect(0, 0, 21, 13), CRect(99, 0, 120, 13), FALSE, FALSE);
    // 128 of 255 is about half. Over black each channel is simply scaled, so 200 would become 200
    // * 128 / 255 = 100; the tolerance of 2 allows for rounding.
    bar.SetAlpha(128);
    bar.DrawHorizontal(half.dc(), CRect(0, 0, 21, 13), CRect(99, 0, 120, 13), FALSE, FALSE);
    COLORREF crFull = full.At(1, 1), crHalf = half.At(1, 1);
    // A black pixel would stay black at any alpha, and the comparison would then pass without
    // testing the blend.
    ASSERT_NE(RGB(0, 0, 0), crFull);
    EXPECT_TRUE(zqtest::Near(GetRValue(crHalf), GetRValue(crFull) * 128 / 255, 2) &&
                zqtest::Near(GetGValue(crHalf), GetGValue(crFull) * 128 / 255, 2) &&
                zqtest::Near(GetBValue(crHalf), GetBValue(crFull) * 128 / 255, 2))
        << zqtest::ColorText(crFull) << " " << zqtest::ColorText(crHalf);
    bar.SetAlpha(0);
    bar.Invalidate();
    bar.UpdateWindow();
    // 0 is kept as an alpha like any other and does not fall back to full strength.
    EXPECT_EQ(0, bar.GetAlpha());
}
