// GDI wrappers: drawing into memory DCs and reading the pixels back, object
// selection and the handle maps, regions, and the window DCs.
#include <gtest/gtest.h>
#include "framework/framework.h"
#include "support/TestSupport.h"
#include <string>
#include <vector>

namespace {

// Draws through the GDI wrappers into memory bitmaps and reads the pixels back, so most results
// don't depend on a visible window. Canvas supplies a DC with a bitmap of known colour, and its
// CountNot reveals pixels touched by mistake. Other tests cover the maps that tie handles to
// lasting or temporary wrapper objects, and region arithmetic. The last test opens a real window
// whose procedure, PaintProc, writes to g_paintLog; the test compares that shared log with the
// expected sequence.
const COLORREF kWhite = RGB(255, 255, 255);

// A memory DC with a 24-bit DIB section of the given size filled white.
struct Canvas {
    CDC dc;
    CBitmap bmp;
    CBitmap* old = nullptr;
    int w, h;
    Canvas(int cx, int cy, COLORREF fill = kWhite) : w(cx), h(cy) {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = cx;
        // A positive height stores the rows bottom-up, which doesn't matter here because pixels
        // are read through the DC.
        bi.bmiHeader.biHeight = cy;
        bi.bmiHeader.biPlanes = 1;
        // At 24 bits an RGB value is stored without loss, so the tests can compare pixels for
        // equality.
        bi.bmiHeader.biBitCount = 24;
        void* bits = nullptr;
        // From here bmp owns the section and deletes it in its destructor.
        bmp.Attach(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
        dc.CreateCompatibleDC(nullptr);
        old = dc.SelectObject(&bmp);
        dc.FillSolidRect(0, 0, cx, cy, fill);
    }
    // Members are destroyed in reverse order, bmp before dc. The old bitmap goes back first, so
    // that bmp is no longer selected into a DC when it is deleted.
    ~Canvas() { dc.SelectObject(old); }
    // Reads in the DC's current coordinates: with a clip region or a moved origin still set,
    // GetPixel returns CLR_INVALID for points it can't reach, and those would be counted as well.
    int CountNot(COLORREF c) {
        int n = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                if (dc.GetPixel(x, y) != c) n++;
        return n;
    }
};

using zqtest::Near;

// Leaves the address of a temporary made on this thread in *p. The starting thread may compare
// that address but not follow it, as the temporary belongs to this thread's map.
DWORD WINAPI TempOnOtherThread(LPVOID p) {
    *static_cast<CGdiObject**>(p) = CGdiObject::FromHandle(::GetStockObject(WHITE_PEN));
    return 0;
}

}  // namespace

TEST(GdiDraw, FillSolidRectFillsExactlyTheRectangle) {
    Canvas c(10, 10);
    // Right and bottom are excluded: x runs from 2 to 5 and y from 3 to 4, which gives 4 * 2 = 8
    // pixels.
    c.dc.FillSolidRect(CRect(2, 3, 6, 5), RGB(10, 20, 30));
    EXPECT_EQ(RGB(10, 20, 30), c.dc.GetPixel(2, 3));
    EXPECT_EQ(RGB(10, 20, 30), c.dc.GetPixel(5, 4));
    EXPECT_EQ(kWhite, c.dc.GetPixel(6, 4));
    EXPECT_EQ(kWhite, c.dc.GetPixel(5, 5));
    EXPECT_EQ(kWhite, c.dc.GetPixel(1, 3));
    EXPECT_EQ(8, c.CountNot(kWhite));
    // The background colour stays the fill colour, as text drawn after relies on.
    EXPECT_EQ(RGB(10, 20, 30), c.dc.GetBkColor());
}

TEST(GdiDraw, Draw3dRectEdgesAndCorners) {
    Canvas c(12, 12);
    const COLORREF tl = RGB(255, 0, 0), br = RGB(0, 0, 255);
    // The frame takes up columns 1 to 6 and rows 1 to 5. The second colour wins at the two corners
    // that both colours meet in, top right and bottom left.
    c.dc.Draw3dRect(CRect(1, 1, 7, 6), tl, br);
    struct Case { int x, y; COLORREF expect; const char* what; };
    const Case cases[] = {
        { 1, 1, tl, "top-left corner" },
        { 5, 1, tl, "top edge" },
        { 6, 1, br, "top-right corner" },
        { 1, 4, tl, "left edge" },
        { 1, 5, br, "bottom-left corner" },
        { 3, 5, br, "bottom edge" },
        { 6, 3, br, "right edge" },
        { 6, 5, br, "bottom-right corner" },
        { 3, 3, kWhite, "inside" },
        { 7, 3, kWhite, "right of the frame" },
        { 3, 6, kWhite, "below the frame" },
    };
    for (const Case& k : cases) EXPECT_EQ(k.expect, c.dc.GetPixel(k.x, k.y)) << k.what;
    // Two rows of 6 pixels and two columns of the 3 rows between them make 18, so the frame is one
    // pixel thick and nothing else is painted.
    EXPECT_EQ(2 * 6 + 2 * 3, c.CountNot(kWhite));
}

TEST(GdiDraw, ChineseTextInSongTiChangesPixels) {
    Canvas c(80, 24);
    CFont font;
    // A negative height asks for a character height of 12 units instead of a cell height.
    ASSERT_TRUE(font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_STROKE_PRECIS,
                                CLIP_STROKE_PRECIS, DRAFT_QUALITY, VARIABLE_PITCH, L"宋体"));
    CFont* old = c.dc.SelectObject(&font);
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.SetTextColor(RGB(0, 0, 0));
    CString text(L"欢迎光临");
    CSize ext = c.dc.GetTextExtent(text);
    EXPECT_GT(ext.cx, 0);
    EXPECT_GT(ext.cy, 0);
    CString face;
    // Returns the face GDI really chose. It substitutes another font without an error, so this
    // test needs 宋体 to be installed.
    c.dc.GetTextFace(face);
    EXPECT_STREQ(L"宋体", face);

    EXPECT_TRUE(c.dc.TextOut(2, 2, text));
    // A lower bound is enough, since the exact number of pixels depends on how the font is
    // rendered.
    EXPECT_GT(c.CountNot(kWhite), 10);

    // DrawText in a rectangle: only the rectangle is touched, and the
    // CString form leaves the caller's text alone even with DT_MODIFYSTRING.
    Canvas d(80, 24);
    // Needs no restoring: d is declared after font, so its DC is gone before the font is deleted.
    d.dc.SelectObject(&font);
    d.dc.SetBkMode(TRANSPARENT);
    CRect r(40, 0, 80, 24);
    CString longText(L"一二三四五六七八九十");
    // Ten characters of about 12 pixels need some 120, and the rectangle is 40 wide, so the
    // ellipsis is forced. DT_MODIFYSTRING then makes GDI write the shortened text into the buffer
    // it was given.
    d.dc.DrawText(longText, r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_MODIFYSTRING);
    EXPECT_STREQ(L"一二三四五六七八九十", longText);
    int inside = 0, outside = 0;
    // The rectangle spans the full height, so x alone separates inside from outside.
    for (int y = 0; y < 24; y++)
        for (int x = 0; x < 80; x++)
            if (d.dc.GetPixel(x, y) != kWhite) (x >= 40 ? inside : outside)++;
    EXPECT_GT(inside, 10);
    EXPECT_EQ(0, outside);

    CRect calc(0, 0, 0, 0);
    // DT_CALCRECT draws nothing and sizes calc to the text. The other DC has the same font
    // selected, so both widths must agree.
    d.dc.DrawText(L"欢迎", -1, calc, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(c.dc.GetTextExtent(L"欢迎", 2).cx, calc.Width());
    // Here the canvas was declared before the font and outlives it, so the font has to leave the
    // DC first.
    c.dc.SelectObject(old);
}

TEST(GdiDraw, TransparentBltSkipsMagenta) {
    Canvas src(4, 1);
    const COLORREF key = RGB(255, 0, 255);
    const COLORREF row[4] = { RGB(255, 0, 0), key, RGB(0, 255, 0), key };
    for (int x = 0; x < 4; x++) src.dc.SetPixel(x, 0, row[x]);
    // Filled blue, a colour the source doesn't contain, so blue at x = 1 and x = 3 proves that the
    // destination shows through the key colour.
    Canvas dst(4, 1, RGB(0, 0, 255));
    EXPECT_TRUE(dst.dc.TransparentBlt(0, 0, 4, 1, &src.dc, 0, 0, 4, 1, key));
    const COLORREF expect[4] = { RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0), RGB(0, 0, 255) };
    for (int x = 0; x < 4; x++) EXPECT_EQ(expect[x], dst.dc.GetPixel(x, 0)) << x;
}

TEST(GdiDraw, AlphaBlendOfPremultipliedPixel) {
    // One 32-bit pixel blue 200, green 100, red 50 at alpha 128, premultiplied.
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = 2;
    // Negative for a top-down bitmap; with a single row the first four bytes at bits are pixel (0,
    // 0).
    bi.bmiHeader.biHeight = -1;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    BYTE* bits = nullptr;
    CBitmap bmp;
    bmp.Attach(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, (void**)&bits, nullptr, 0));
    ASSERT_NE(nullptr, bits);
    // The bytes are blue, green, red, alpha. Each colour is scaled by 128 / 255 beforehand: 200
    // becomes about 100, 100 about 50 and 50 about 25.
    const BYTE px[8] = { 100, 50, 25, 128, /* clear: */ 0, 0, 0, 0 };
    memcpy(bits, px, sizeof(px));
    CDC src;
    src.CreateCompatibleDC(nullptr);
    CBitmap* old = src.SelectObject(&bmp);

    Canvas dst(2, 1);
    // The constant alpha of 255 fades nothing further, so the alpha of each pixel alone decides.
    BLENDFUNCTION bf = { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA };
    EXPECT_TRUE(dst.dc.AlphaBlend(0, 0, 2, 1, &src, 0, 0, 2, 1, bf));
    // White contributes 255 * 127 / 255 = 127 to each channel: 100 + 127 = 227, 50 + 127 = 177 and
    // 25 + 127 = 152. Near is used because rounding may shift a value slightly.
    COLORREF got = dst.dc.GetPixel(0, 0);
    // src + dst * (255 - 128) / 255 over white.
    EXPECT_TRUE(Near(GetBValue(got), 227) && Near(GetGValue(got), 177) && Near(GetRValue(got), 152))
        << std::hex << got;
    // Alpha 0 with zero colours adds nothing and keeps the whole destination.
    EXPECT_EQ(kWhite, dst.dc.GetPixel(1, 0));
    src.SelectObject(old);
}

TEST(GdiDraw, ShapesLinesAndRegionsPaint) {
    Canvas c(20, 20);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = c.dc.SelectObject(&pen);
    c.dc.MoveTo(0, 10);
    // A line leaves out its end point but still moves the current position there, so x = 20, just
    // off the canvas, paints columns 0 to 19.
    EXPECT_TRUE(c.dc.LineTo(20, 10));
    EXPECT_EQ(CPoint(20, 10), c.dc.GetCurrentPosition());
    EXPECT_EQ(RGB(0, 0, 0), c.dc.GetPixel(7, 10));
    EXPECT_EQ(kWhite, c.dc.GetPixel(7, 11));
    // The pen is destroyed before the canvas, so it must not stay selected.
    c.dc.SelectObject(oldPen);

    CBrush red(RGB(255, 0, 0));
    CRgn rgn;
    rgn.CreateRectRgn(2, 2, 5, 5);
    EXPECT_TRUE(c.dc.FillRgn(&rgn, &red));
    EXPECT_EQ(RGB(255, 0, 0), c.dc.GetPixel(4, 4));
    EXPECT_EQ(kWhite, c.dc.GetPixel(5, 5));

    // A clip region keeps a fill inside it, and clearing it with null works.
    CRgn clip;
    clip.CreateRectRgn(12, 12, 14, 14);
    EXPECT_EQ(SIMPLEREGION, c.dc.SelectClipRgn(&clip));
    CRect box;
    EXPECT_EQ(SIMPLEREGION, c.dc.GetClipBox(box));
    EXPECT_EQ(CRect(12, 12, 14, 14), box);
    // The fill reaches from 10 to 19 in both directions, but just the 2 by 2 pixels of the clip
    // region may change.
    c.dc.FillSolidRect(10, 10, 10, 10, RGB(0, 255, 0));
    EXPECT_EQ(RGB(0, 255, 0), c.dc.GetPixel(13, 13));
    EXPECT_EQ(kWhite, c.dc.GetPixel(15, 15));
    c.dc.SelectClipRgn(nullptr);
    // Paints the very pixel that stayed white before, which shows that the clip region is gone.
    c.dc.FillSolidRect(15, 15, 1, 1, RGB(0, 255, 0));
    EXPECT_EQ(RGB(0, 255, 0), c.dc.GetPixel(15, 15));
}

TEST(GdiDraw, SaveAndRestoreViewportOrigin) {
    Canvas c(10, 10);
    int saved = c.dc.SaveDC();
    EXPECT_EQ(CPoint(0, 0), c.dc.SetViewportOrg(3, 4));
    // With the origin at (3, 4), logical (0, 0) is device pixel (3, 4). After RestoreDC the same
    // pixel is therefore read at (3, 4).
    c.dc.SetPixel(0, 0, RGB(1, 2, 3));
    EXPECT_TRUE(c.dc.RestoreDC(saved));
    EXPECT_EQ(CPoint(0, 0), c.dc.GetViewportOrg());
    EXPECT_EQ(RGB(1, 2, 3), c.dc.GetPixel(3, 4));
}

TEST(GdiDraw, HalftoneBrushInvertsEveryOtherPixel) {
    CBrush* pBrush = CDC::GetHalftoneBrush();
    ASSERT_NE(nullptr, pBrush);
    // The brush is shared between callers, so the test selects it and puts the old one back but
    // doesn't delete it.
    EXPECT_EQ(pBrush, CDC::GetHalftoneBrush());
    zqtest::Surface s(8, 4, kWhite);
    CDC* pDC = CDC::FromHandle(s.hdc());
    CBrush* pOld = pDC->SelectObject(pBrush);
    // PATINVERT combines the pattern with the pixels by XOR. Repeating it at the same place
    // restores them, which the second half of the test relies on.
    pDC->PatBlt(0, 0, 8, 4, PATINVERT);
    // A checkerboard: the two colours of the pattern alternate in both directions.
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 7; x++) {
            EXPECT_NE(s.At(x, y), s.At(x + 1, y)) << x << "," << y;
            if (y < 3) {
                EXPECT_NE(s.At(x, y), s.At(x, y + 1)) << x << "," << y;
            }
        }
    // Drawn twice, a drag line leaves nothing behind.
    pDC->PatBlt(0, 0, 8, 4, PATINVERT);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 8; x++) EXPECT_EQ(kWhite, s.At(x, y)) << x << "," << y;
    // pDC and pOld can be temporary wrappers, so they are used for the last time before the
    // temporary maps are released.
    pDC->SelectObject(pOld);
    AfxUnlockTempMaps();
}

TEST(GdiSelect, SelectObjectReturnsThePreviousObject) {
    Canvas c(4, 4);
    CPen a(PS_SOLID, 1, RGB(255, 0, 0)), b(PS_SOLID, 1, RGB(0, 255, 0));
    CPen* first = c.dc.SelectObject(&a);
    ASSERT_NE(nullptr, first);
    // A new DC holds the stock black pen, which has no wrapper of its own here, so the call
    // returned one for its handle.
    EXPECT_EQ(::GetStockObject(BLACK_PEN), first->GetSafeHandle());
    EXPECT_EQ(&a, c.dc.SelectObject(&b));     // attached objects come back as themselves
    EXPECT_EQ(&b, c.dc.GetCurrentPen());
    EXPECT_EQ(&b, c.dc.SelectObject(first));  // restoring puts the stock pen back
    // Asks GDI itself, so a wrapper that merely remembers the right pen wouldn't pass.
    EXPECT_EQ(::GetStockObject(BLACK_PEN), ::GetCurrentObject(c.dc, OBJ_PEN));

    // The bitmap selected by the canvas and the DC's own default bitmap.
    CBitmap* cur = c.dc.GetCurrentBitmap();
    EXPECT_EQ(&c.bmp, cur);
    EXPECT_EQ((HGDIOBJ)(HBITMAP)c.bmp, cur->GetSafeHandle());

    CFont font;
    // The size is in tenths of a point, so 90 means 9 points. At 96 dots per inch that is 9 * 96 /
    // 72 = 12 pixels, stored as a negative lfHeight because it is a character height.
    font.CreatePointFont(90, L"宋体");
    LOGFONTW lf;
    ASSERT_EQ((int)sizeof(lf), font.GetLogFont(&lf));
    EXPECT_LT(lf.lfHeight, 0);
    CFont* oldFont = c.dc.SelectObject(&font);
    EXPECT_EQ(&font, c.dc.GetCurrentFont());
    c.dc.SelectObject(oldFont);
    EXPECT_EQ(oldFont, c.dc.GetCurrentFont());

    CGdiObject* oldBrush = c.dc.SelectStockObject(NULL_BRUSH);
    ASSERT_NE(nullptr, oldBrush);
    EXPECT_EQ(::GetStockObject(NULL_BRUSH), ::GetCurrentObject(c.dc, OBJ_BRUSH));
    c.dc.SelectObject(oldBrush);
    EXPECT_EQ(oldBrush->GetSafeHandle(), ::GetCurrentObject(c.dc, OBJ_BRUSH));
}

TEST(GdiSelect, TemporariesHaveTheHandlesClassAndDieAtIdle) {
    struct Case { HGDIOBJ h; const char* what; };
    CRgn rgn;
    rgn.CreateRectRgn(0, 0, 1, 1);
    // Created without a wrapper, so the test has to delete it itself.
    HRGN raw = ::CreateRectRgn(0, 0, 2, 2);
    const Case cases[] = {
        { ::GetStockObject(WHITE_PEN), "pen" },
        { ::GetStockObject(GRAY_BRUSH), "brush" },
        { ::GetStockObject(DEFAULT_GUI_FONT), "font" },
        { raw, "region" },
    };
    std::vector<CGdiObject*> temps;
    for (const Case& k : cases) {
        CGdiObject* t = CGdiObject::FromHandle(k.h);
        ASSERT_NE(nullptr, t) << k.what;
        EXPECT_EQ(k.h, t->GetSafeHandle()) << k.what;
        EXPECT_EQ(t, CGdiObject::FromHandle(k.h)) << k.what << ": one temporary per handle";
        temps.push_back(t);
    }
    // The C++ class of a temporary has to follow the kind of its handle, otherwise casting the
    // result of FromHandle would be wrong.
    EXPECT_NE(nullptr, dynamic_cast<CPen*>(temps[0]));
    EXPECT_NE(nullptr, dynamic_cast<CBrush*>(temps[1]));
    EXPECT_NE(nullptr, dynamic_cast<CFont*>(temps[2]));
    EXPECT_NE(nullptr, dynamic_cast<CRgn*>(temps[3]));
    // A handle held by a lasting object leads back to that object and not to a temporary.
    EXPECT_EQ(&rgn, CRgn::FromHandle(rgn));
    EXPECT_EQ(nullptr, CGdiObject::FromHandle(nullptr));

    // Another thread has its own temporaries.
    CGdiObject* other = nullptr;
    HANDLE th = CreateThread(nullptr, 0, TempOnOtherThread, &other, 0, nullptr);
    // The thread writes to other, a local variable of this test, so the test has to wait before
    // reading it.
    WaitForSingleObject(th, 5000);
    CloseHandle(th);
    EXPECT_NE(nullptr, other);
    // Both wrap the same stock pen. As temps[0] still exists, a different address means a separate
    // object.
    EXPECT_NE(temps[0], other);

    // Idle: the wrappers go, the handles stay.
    AfxDeleteTempObjects();
    // The pointers in temps are dead from here on; only the raw handles may still be used.
    EXPECT_EQ((DWORD)OBJ_REGION, ::GetObjectType(raw));
    CRect box;
    EXPECT_EQ(SIMPLEREGION, ::GetRgnBox(raw, box));
    ::DeleteObject(raw);

    // Detach leaves the handle alive and unmapped; the destructor deletes.
    HGDIOBJ h = rgn.Detach();
    EXPECT_EQ(nullptr, rgn.GetSafeHandle());
    EXPECT_NE(&rgn, CGdiObject::FromHandle(h));
    // Drops the temporary that the lookup above has just made, so that none is left for h when
    // scoped attaches it.
    AfxDeleteTempObjects();
    HRGN kept;
    {
        CRgn scoped;
        scoped.Attach(h);
        kept = scoped;
    }
    // GetObjectType returns 0 for a handle that is no longer valid, so the destructor of scoped
    // did delete the region.
    EXPECT_EQ(0u, (unsigned)::GetObjectType(kept));
}

TEST(GdiSelect, NullObjectPointersGiveNullHandles) {
    CDC* volatile dc = nullptr;
    CGdiObject* volatile obj = nullptr;
    EXPECT_EQ(nullptr, dc->GetSafeHdc());
    EXPECT_EQ(nullptr, obj->GetSafeHandle());
    EXPECT_EQ(nullptr, CDC::FromHandle(nullptr));

    HDC screen = ::GetDC(nullptr);
    CDC* t = CDC::FromHandle(screen);
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(screen, t->GetSafeHdc());
    EXPECT_EQ(t, CDC::FromHandle(screen));
    AfxDeleteTempObjects();
    EXPECT_NE(0, ::GetDeviceCaps(screen, LOGPIXELSY));   // the DC itself stays
    ::ReleaseDC(nullptr, screen);
}

TEST(GdiRegion, CombineModesGiveTypeAndBox) {
    struct Case { int mode; int type; CRect box; };
    // The squares overlap in (5, 5) to (10, 10), a plain rectangle. The union, the difference and
    // the XOR aren't rectangles and count as complex. The difference still has the box of a,
    // because it loses just its bottom right quarter.
    const Case cases[] = {
        { RGN_AND, SIMPLEREGION, CRect(5, 5, 10, 10) },
        { RGN_OR, COMPLEXREGION, CRect(0, 0, 15, 15) },
        { RGN_DIFF, COMPLEXREGION, CRect(0, 0, 10, 10) },
        { RGN_XOR, COMPLEXREGION, CRect(0, 0, 15, 15) },
        { RGN_COPY, SIMPLEREGION, CRect(0, 0, 10, 10) },
    };
    CRgn a, b;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateRectRgnIndirect(CRect(5, 5, 15, 15));
    for (const Case& k : cases) {
        CRgn out;
        // CombineRgn writes into an existing region, so an empty one is made first.
        out.CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(k.type, out.CombineRgn(&a, &b, k.mode)) << k.mode;
        CRect box;
        out.GetRgnBox(box);
        EXPECT_EQ(k.box, box) << k.mode;
    }
    CRgn diff;
    diff.CreateRectRgn(0, 0, 0, 0);
    diff.CombineRgn(&a, &b, RGN_DIFF);
    EXPECT_TRUE(diff.PtInRegion(2, 2));
    // Lies in both squares and was therefore cut out, while (2, 2) belongs to a alone.
    EXPECT_FALSE(diff.PtInRegion(7, 7));
}

TEST(GdiRegion, EditingAndEmptyObjects) {
    CRgn empty;
    CRgn src;
    src.CreateRectRgn(1, 1, 4, 4);
    EXPECT_EQ(ERROR, empty.CopyRgn(&src));   // needs a region of its own
    EXPECT_EQ(ERROR, empty.GetRgnBox(CRect()));
    EXPECT_FALSE(empty.PtInRegion(1, 1));

    CRgn copy;
    copy.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(SIMPLEREGION, copy.CopyRgn(&src));
    EXPECT_TRUE(copy.EqualRgn(&src));
    // Moves the region 10 to the right, so (1, 1, 4, 4) becomes (11, 1, 14, 4), still a rectangle
    // but no longer equal to src.
    EXPECT_EQ(SIMPLEREGION, copy.OffsetRgn(CPoint(10, 0)));
    CRect box;
    copy.GetRgnBox(box);
    EXPECT_EQ(CRect(11, 1, 14, 4), box);
    EXPECT_FALSE(copy.EqualRgn(&src));
    copy.SetRectRgn(CRect(0, 0, 2, 3));
    copy.GetRgnBox(box);
    EXPECT_EQ(CRect(0, 0, 2, 3), box);

    CRgn round;
    // The corners are cut by an ellipse 10 wide and 10 high, so the corner point itself falls
    // outside.
    round.CreateRoundRectRgn(0, 0, 20, 20, 10, 10);
    EXPECT_TRUE(round.PtInRegion(10, 10));
    EXPECT_FALSE(round.PtInRegion(0, 0));

    // The slanted side runs along x + y = 10: (2, 2) with the sum 4 is inside, (8, 8) with 16 is
    // outside.
    const POINT tri[3] = { { 0, 0 }, { 10, 0 }, { 0, 10 } };
    CRgn poly;
    ASSERT_TRUE(poly.CreatePolygonRgn(tri, 3, ALTERNATE));
    EXPECT_TRUE(poly.PtInRegion(2, 2));
    EXPECT_FALSE(poly.PtInRegion(8, 8));

    // Round trip through region data.
    int size = poly.GetRegionData(nullptr, 0);
    // Without a buffer the call returns the number of bytes needed, which then sizes the vector.
    ASSERT_GT(size, 0);
    std::vector<BYTE> data(size);
    EXPECT_EQ(size, poly.GetRegionData(reinterpret_cast<RGNDATA*>(data.data()), size));
    CRgn back;
    ASSERT_TRUE(back.CreateFromData(nullptr, size, reinterpret_cast<RGNDATA*>(data.data())));
    EXPECT_TRUE(back.EqualRgn(&poly));
}

TEST(GdiBitmap, CreateAndMeasure) {
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(nullptr, 7, 5));
    BITMAP bm;
    ASSERT_EQ((int)sizeof(bm), bmp.GetBitmap(&bm));
    EXPECT_EQ(7, bm.bmWidth);
    EXPECT_EQ(5, bm.bmHeight);
    // The dimension is a note stored with the bitmap and changes no pixels, so it may differ from
    // the real 7 by 5.
    bmp.SetBitmapDimension(70, 50);
    EXPECT_EQ(CSize(70, 50), bmp.GetBitmapDimension());

    // Rows of such a bitmap are padded to 16 bits, hence one WORD for each of the two rows.
    const WORD mono[2] = { 0xA000, 0x5000 };
    CBitmap pattern;
    ASSERT_TRUE(pattern.CreateBitmap(4, 2, 1, 1, mono));
    CBrush brush;
    EXPECT_TRUE(brush.CreatePatternBrush(&pattern));
    LOGBRUSH lb;
    ASSERT_EQ((int)sizeof(lb), brush.GetLogBrush(&lb));
    EXPECT_EQ((UINT)BS_PATTERN, lb.lbStyle);
    CBrush none;
    EXPECT_FALSE(none.CreatePatternBrush(nullptr));
}

// ---- window DCs ----

namespace {

// CPaintDC takes a CWnd, so PaintProc lends this one the window's handle for the length of a
// paint.
CWnd g_paintWnd;
std::vector<std::wstring> g_paintLog;

LRESULT CALLBACK PaintProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        // An exception must not leave a window procedure through the system code that called it.
        // If CPaintDC throws, the paint line is missing and the log comparison fails.
        try {
            g_paintWnd.m_hWnd = hWnd;
            CPaintDC dc(&g_paintWnd);
            wchar_t line[64];
            // The last number is 1 when the DC has a handle, as in "paint 5,6,25,16 1".
            swprintf(line, 64, L"paint %ld,%ld,%ld,%ld %d", dc.m_ps.rcPaint.left, dc.m_ps.rcPaint.top,
                     dc.m_ps.rcPaint.right, dc.m_ps.rcPaint.bottom, dc.GetSafeHdc() != nullptr);
            g_paintLog.push_back(line);
            dc.FillSolidRect(&dc.m_ps.rcPaint, RGB(0, 128, 0));
        } catch (...) {
        }
        // Runs after a caught exception too, so the global object doesn't hold on to a window it
        // doesn't own.
        g_paintWnd.m_hWnd = nullptr;
        // Asked once dc has gone out of scope and painting has ended, when no update region may be
        // left.
        g_paintLog.push_back(GetUpdateRect(hWnd, nullptr, FALSE) ? L"still invalid" : L"validated");
        return 0;
    }
    if (msg == WM_ERASEBKGND) {
        g_paintLog.push_back(L"erase");
        // Nonzero reports the background as erased, so no further erasing is requested.
        return 1;
    }
    return DefWindowProcW(hWnd, msg, wParam, lParam);
}

}  // namespace

TEST(GdiWindowDC, PaintClientAndWindowDCs) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = PaintProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"FwGdiPaintTest";
    RegisterClassW(&wc);
    HWND hWnd = CreateWindowExW(0, wc.lpszClassName, L"paint", WS_POPUP | WS_VISIBLE | WS_BORDER, 10, 10,
                                100, 60, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, hWnd);
    // Gets the painting caused by showing the window out of the way, so that after the clear the
    // log holds just the rectangle invalidated below.
    UpdateWindow(hWnd);
    zqtest::Pump(100);
    g_paintLog.clear();

    RECT r = { 5, 6, 25, 16 };
    InvalidateRect(hWnd, &r, TRUE);
    // Sends WM_PAINT straight to the procedure, so the log is complete when the call returns.
    UpdateWindow(hWnd);
    // The erase comes first because BeginPaint sends WM_ERASEBKGND before it returns, and the
    // paint line is written after that.
    const std::vector<std::wstring> expect = { L"erase", L"paint 5,6,25,16 1", L"validated" };
    EXPECT_EQ(expect, g_paintLog);

    CWnd wnd;
    // Only borrowed: the window is destroyed by its handle at the end, and wnd gives the handle up
    // before that.
    wnd.m_hWnd = hWnd;
    {
        CClientDC dc(&wnd);
        ASSERT_NE(nullptr, dc.GetSafeHdc());
        // The DC object on the stack is itself entered in the handle map, so the lookup makes no
        // temporary.
        EXPECT_EQ(&dc, CDC::FromHandle(dc.GetSafeHdc()));
        CRect clip;
        dc.GetClipBox(clip);
        RECT client;
        GetClientRect(hWnd, &client);
        EXPECT_EQ(CRect(client), clip);
    }
    {
        CWindowDC dc(&wnd);
        ASSERT_NE(nullptr, dc.GetSafeHdc());
        CRect clip;
        dc.GetClipBox(clip);
        EXPECT_EQ(100, clip.Width());   // the border is inside the window DC
    }
    {
        // A null window gives a DC for the whole screen.
        CClientDC screen(nullptr);
        EXPECT_GT(screen.GetDeviceCaps(HORZRES), 0);
    }
    wnd.m_hWnd = nullptr;
    DestroyWindow(hWnd);
}
