// CImage: DIB sections and their layout, drawing, loading PNG and bitmap
// resources from GdiArt.dll and files, saving, and the GDI+ starter.
#include <gtest/gtest.h>
#include "framework/framework.h"
#include "support/TestSupport.h"
#include "GdiArtIds.h"
#include <gdiplus.h>
#include <string>
#include <vector>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

// Channel order of a 32-bit DIB pixel in memory, so memcpy works without swapping. A COLORREF from
// RGB() holds red in its low byte, the reverse order.
struct Bgra { BYTE b, g, r, a; };

// Copies as many bytes as the depth has: four at 32 bits, three at 24, where a stays 0 from the
// initializer. The coordinates must lie inside the image, because GetPixelAddress answers null
// outside it.
Bgra PixelAt(CImage& img, int x, int y) {
    Bgra p = {};
    memcpy(&p, img.GetPixelAddress(x, y), img.GetBPP() / 8);
    return p;
}

// Writes four bytes whatever the depth, so the image has to be 32-bit. On a 24-bit image the
// fourth byte would land in the next pixel.
void PutPixel(CImage& img, int x, int y, Bgra p) { memcpy(img.GetPixelAddress(x, y), &p, 4); }

using zqtest::Near;

// A white 24-bit target image with its DC.
struct Target {
    CImage img;
    HDC dc = nullptr;
    // Holds the DC from here to the destructor, so tests can draw into it and read it back without
    // selecting the bitmap themselves.
    Target(int w, int h) {
        img.Create(w, h, 24);
        dc = img.GetDC();
        RECT r = { 0, 0, w, h };
        SetBkColor(dc, kWhite);
        // With ETO_OPAQUE and no text, this fills the rectangle with the background colour, so no
        // brush has to be made and deleted.
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    }
    // The destructor body runs before img is destroyed, so the DC is given back while the image
    // still exists.
    ~Target() { img.ReleaseDC(); }
    COLORREF At(int x, int y) { return ::GetPixel(dc, x, y); }
};

// GdiArt.dll, loaded for the tests of this file.
class ArtDll : public ::testing::Test {
protected:
    // Runs once for the suite. A failed load isn't reported here but by the assertion in SetUp,
    // for the test about to run.
    static void SetUpTestSuite() { s_hArt = LoadLibraryW((zqtest::TestDir() + L"GdiArt.dll").c_str()); }
    static void TearDownTestSuite() {
        if (s_hArt) FreeLibrary(s_hArt);
        s_hArt = nullptr;
    }
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use s_hArt without
    // checking it.
    void SetUp() override { ASSERT_NE(nullptr, s_hArt) << "GdiArt.dll"; }
    static HMODULE s_hArt;
};
HMODULE ArtDll::s_hArt = nullptr;

// Returns a copy, which stays valid after the module is unloaded. A resource that isn't found
// gives an empty vector, which callers have to tell from real data themselves.
std::vector<BYTE> ResourceBytes(HMODULE h, const wchar_t* name, const wchar_t* type) {
    HRSRC r = FindResourceW(h, name, type);
    if (!r) return {};
    const BYTE* p = static_cast<const BYTE*>(LockResource(LoadResource(h, r)));
    return std::vector<BYTE>(p, p + SizeofResource(h, r));
}

bool WriteFileBytes(const std::wstring& path, const std::vector<BYTE>& bytes) {
    // CREATE_ALWAYS truncates a file left by an earlier run, so no old bytes remain behind shorter
    // new ones.
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD n = 0;
    BOOL ok = WriteFile(f, bytes.data(), (DWORD)bytes.size(), &n, nullptr);
    CloseHandle(f);
    // A short write counts as failure too, even when WriteFile itself reports success.
    return ok && n == bytes.size();
}

// The pixels of art_rgba.png (blue, green, red, alpha) as make_art.py draws them.
void ExpectRgbaArt(CImage& img) {
    // A fatal assertion here leaves this helper, not the test that called it; the caller carries
    // on with its next statement.
    ASSERT_FALSE(img.IsNull());
    EXPECT_EQ(8, img.GetWidth());
    EXPECT_EQ(4, img.GetHeight());
    EXPECT_EQ(32, img.GetBPP());
    EXPECT_TRUE(img.IsDIBSection());
    EXPECT_TRUE(img.IsAlphaChannel());
    // Eight pixels of four bytes make 32; the minus sign says that the rows lie bottom-up in
    // memory.
    EXPECT_EQ(-32, img.GetPitch());
    struct Case { int x, y; Bgra px; };
    const Case cases[] = {
        { 0, 0, { 0, 0, 255, 255 } },
        { 1, 0, { 200, 100, 50, 128 } },   // straight colours, not premultiplied
        { 2, 0, { 0, 0, 0, 0 } },
        { 3, 0, { 0, 255, 0, 255 } },
        { 7, 3, { 30, 20, 10, 255 } },
        { 4, 2, { 128, 120, 120, 255 } },
    };
    for (const Case& k : cases) {
        Bgra p = PixelAt(img, k.x, k.y);
        // The channels are compared in one expectation, so a mismatch prints the whole pixel. The
        // casts make the bytes print as numbers instead of characters.
        EXPECT_TRUE(p.b == k.px.b && p.g == k.px.g && p.r == k.px.r && p.a == k.px.a)
            << k.x << "," << k.y << ": " << (int)p.b << " " << (int)p.g << " " << (int)p.r << " " << (int)p.a;
    }
}

}  // namespace

TEST(ImageCreate, PitchAndBitsFollowTheOrientation) {
    // pitch is the signed distance in bytes from one row to the row drawn below it. Refused cases
    // carry 0, which isn't checked.
    struct Case { int w, h, bpp; DWORD flags; BOOL ok; int pitch; };
    // Rows are padded to a multiple of four bytes: five pixels take 15 bytes at 24 bits and become
    // 16, 10 at 16 bits become 12, and 5 at 8 bits become 8. A positive height gives bottom-up
    // storage and so a negative pitch. The refused cases are an alpha channel at 24 bits, a zero
    // width or height, and a depth of 12.
    const Case cases[] = {
        { 5, 3, 32, CImage::createAlphaChannel, TRUE, -20 },
        { 5, -3, 32, CImage::createAlphaChannel, TRUE, 20 },
        { 5, 3, 24, 0, TRUE, -16 },
        { 5, -3, 24, 0, TRUE, 16 },
        { 5, 3, 16, 0, TRUE, -12 },
        { 5, 3, 8, 0, TRUE, -8 },
        { 5, 3, 1, 0, TRUE, -4 },
        { 5, 3, 24, CImage::createAlphaChannel, FALSE, 0 },
        { 0, 3, 32, 0, FALSE, 0 },
        { 5, 0, 32, 0, FALSE, 0 },
        { 5, 3, 12, 0, FALSE, 0 },
    };
    for (const Case& k : cases) {
        CImage img;
        SCOPED_TRACE(testing::Message() << k.w << "x" << k.h << "x" << k.bpp);
        ASSERT_EQ(k.ok, img.Create(k.w, k.h, k.bpp, k.flags));
        // A refused size or depth has to leave the object empty, and the remaining checks need a
        // bitmap.
        if (!k.ok) {
            EXPECT_TRUE(img.IsNull());
            continue;
        }
        EXPECT_EQ(k.w, img.GetWidth());
        EXPECT_EQ(k.h < 0 ? -k.h : k.h, img.GetHeight());
        EXPECT_EQ(k.bpp, img.GetBPP());
        EXPECT_EQ(k.pitch, img.GetPitch());
        EXPECT_TRUE(img.IsDIBSection());
        EXPECT_EQ(k.flags != 0, img.IsAlphaChannel());
        // Because the pitch is signed, top row plus y times pitch reaches row y in both
        // orientations.
        EXPECT_EQ(static_cast<BYTE*>(img.GetBits()) + 2 * k.pitch, img.GetPixelAddress(0, 2));
        // GetBits is the top row whatever the memory order.
        DIBSECTION ds;
        // GetObject fills a whole DIBSECTION just for DIB sections; for a device bitmap it returns
        // the smaller size of a BITMAP.
        ASSERT_EQ((int)sizeof(ds), GetObjectW((HBITMAP)img, sizeof(ds), &ds));
        BYTE* base = static_cast<BYTE*>(ds.dsBm.bmBits);
        // dsBm.bmBits is the lowest address. With height 3 and pitch -16 the top row starts 2 * 16
        // = 32 bytes above it; in a top-down image it starts right there.
        EXPECT_EQ(k.h > 0 ? base + (img.GetHeight() - 1) * -k.pitch : base, img.GetBits());
    }
}

TEST(ImageCreate, TopRowThroughBitsIsTheTopRowDrawn) {
    // Runs the same checks bottom-up and top-down; the drawn result must not depend on the memory
    // order.
    for (int h : { 3, -3 }) {
        CImage img;
        ASSERT_TRUE(img.Create(4, h, 24));
        // Four 24-bit pixels take 12 bytes, already a multiple of four, so the row has no padding.
        memset(img.GetBits(), 0, 3 * 4);    // the top row black
        // The rows are filled one at a time through their addresses, since with a negative pitch
        // one memset running on from GetBits would leave the bitmap.
        for (int y = 1; y < 3; y++) memset(img.GetPixelAddress(0, y), 0xFF, 3 * 4);
        Target t(4, 3);
        EXPECT_TRUE(img.Draw(t.dc, 0, 0));
        EXPECT_EQ(RGB(0, 0, 0), t.At(2, 0)) << h;
        EXPECT_EQ(kWhite, t.At(2, 1)) << h;
        EXPECT_EQ(RGB(0, 0, 0), img.GetPixel(3, 0));
        img.SetPixel(3, 2, RGB(1, 2, 3));
        EXPECT_EQ(RGB(1, 2, 3), img.GetPixel(3, 2));
        // Memory order is blue, green, red, so RGB(1, 2, 3) is stored as 3, 2, 1.
        const BYTE* p = static_cast<const BYTE*>(img.GetPixelAddress(3, 2));
        EXPECT_TRUE(p[0] == 3 && p[1] == 2 && p[2] == 1);
    }
    CImage img;
    img.Create(2, 2, 24);
    // In a 2 by 2 image x = 2 is the first column outside. Such coordinates give null, not an
    // address in the padding or in a neighbouring row.
    EXPECT_EQ(nullptr, img.GetPixelAddress(2, 0));
    EXPECT_EQ(nullptr, img.GetPixelAddress(0, -1));
}

TEST(ImageDraw, AlphaImageBlendsOpaqueImageCopies) {
    CImage a;
    ASSERT_TRUE(a.Create(3, 1, 32, CImage::createAlphaChannel));
    // AlphaBlend expects colours already multiplied by alpha: 200 * 128 / 255 is about 100.
    PutPixel(a, 0, 0, { 100, 50, 25, 128 });   // premultiplied blue 200, green 100, red 50
    PutPixel(a, 1, 0, { 0, 0, 0, 0 });
    PutPixel(a, 2, 0, { 0, 0, 255, 255 });
    Target t(3, 1);
    EXPECT_TRUE(a.Draw(t.dc, 0, 0));
    COLORREF c = t.At(0, 0);
    // Over white the result is source + 255 * (255 - 128) / 255, that is source + 127: blue 100 +
    // 127 = 227, green 50 + 127 = 177, red 25 + 127 = 152. Near leaves room for rounding.
    EXPECT_TRUE(Near(GetBValue(c), 227) && Near(GetGValue(c), 177) && Near(GetRValue(c), 152)) << std::hex << c;
    EXPECT_EQ(kWhite, t.At(1, 0));
    EXPECT_EQ(RGB(255, 0, 0), t.At(2, 0));

    // Constant alpha on top of the per-pixel alpha.
    Target half(3, 1);
    // 0x80 halves the opaque red pixel: red becomes 128 + 127 = 255, while green is what shows
    // through of the white, 127.
    EXPECT_TRUE(a.AlphaBlend(half.dc, 0, 0, 0x80));
    c = half.At(2, 0);
    EXPECT_TRUE(Near(GetRValue(c), 255) && Near(GetGValue(c), 127, 2)) << std::hex << c;

    // Without the alpha flag the same bits are copied as they are.
    CImage o;
    ASSERT_TRUE(o.Create(3, 1, 32));
    PutPixel(o, 0, 0, { 100, 50, 25, 128 });
    Target t2(3, 1);
    EXPECT_TRUE(o.Draw(t2.dc, 0, 0));
    // The alpha byte 128 is ignored and the colour bytes arrive unblended: blue 100, green 50, red
    // 25.
    EXPECT_EQ(RGB(25, 50, 100), t2.At(0, 0));
}

TEST(ImageDraw, RectangleFormsScaleAndCut) {
    // Four different colours, one per pixel, so that a flipped or shifted copy shows up in the
    // table below.
    CImage img;
    ASSERT_TRUE(img.Create(2, 2, 24));
    img.SetPixel(0, 0, RGB(255, 0, 0));
    img.SetPixel(1, 0, RGB(0, 255, 0));
    img.SetPixel(0, 1, RGB(0, 0, 255));
    img.SetPixel(1, 1, RGB(0, 0, 0));

    Target t(8, 8);
    EXPECT_TRUE(img.Draw(t.dc, CRect(0, 0, 4, 4)));                           // scaled x2
    EXPECT_TRUE(img.Draw(t.dc, CRect(6, 6, 7, 7), CRect(1, 1, 2, 2)));        // one source pixel
    // The two pixels of the top row become 2 by 2 blocks: red at x 4 to 5, green at x 6 to 7.
    EXPECT_TRUE(img.StretchBlt(t.dc, CRect(4, 0, 8, 2), CRect(0, 0, 2, 1)));  // top row, scaled
    // The point is the source position, so the single pixel copied is the green one at (1, 0).
    EXPECT_TRUE(img.BitBlt(t.dc, CRect(0, 6, 1, 7), CPoint(1, 0)));
    struct Case { int x, y; COLORREF c; };
    // Rectangles leave out their right and bottom edges: the copy into (6,6)-(7,7) sets one pixel,
    // so (7, 7) stays white. (5, 5) lies outside the drawn areas and checks that nothing spills.
    const Case cases[] = {
        { 0, 0, RGB(255, 0, 0) }, { 1, 1, RGB(255, 0, 0) }, { 2, 0, RGB(0, 255, 0) },
        { 3, 3, RGB(0, 0, 0) }, { 1, 3, RGB(0, 0, 255) }, { 6, 6, RGB(0, 0, 0) },
        { 7, 7, kWhite }, { 4, 1, RGB(255, 0, 0) }, { 7, 0, RGB(0, 255, 0) },
        { 0, 6, RGB(0, 255, 0) }, { 5, 5, kWhite },
    };
    for (const Case& k : cases) EXPECT_EQ(k.c, t.At(k.x, k.y)) << k.x << "," << k.y;

    CImage empty;
    // Drawing fails without a bitmap as well as without a target DC.
    EXPECT_FALSE(empty.Draw(t.dc, 0, 0));
    EXPECT_FALSE(img.Draw(nullptr, 0, 0));
}

TEST(ImageDraw, TransparentColourSkipsItsPixels) {
    CImage img;
    ASSERT_TRUE(img.Create(3, 1, 24));
    const COLORREF key = RGB(255, 0, 255);
    img.SetPixel(0, 0, RGB(255, 0, 0));
    img.SetPixel(1, 0, key);
    img.SetPixel(2, 0, RGB(0, 255, 0));
    Target t(3, 1);
    // Target and source have the same size, so no scaling mixes colours and the key is matched
    // exactly.
    EXPECT_TRUE(img.TransparentBlt(t.dc, 0, 0, 3, 1, key));
    EXPECT_EQ(RGB(255, 0, 0), t.At(0, 0));
    EXPECT_EQ(kWhite, t.At(1, 0));
    EXPECT_EQ(RGB(0, 255, 0), t.At(2, 0));

    // A palette image: the transparent index is what Draw leaves out.
    CImage pal;
    // No colour table is set here; the test relies on the one that Create supplies, in which index
    // 0 draws black and 255 white.
    ASSERT_TRUE(pal.Create(2, 1, 8));
    EXPECT_EQ(256, pal.GetMaxColorTableEntries());
    BYTE* row = static_cast<BYTE*>(pal.GetBits());
    row[0] = 0;      // black in the grey ramp
    row[1] = 255;    // white
    Target g(2, 1);
    HDC gdc = g.dc;
    RECT r = { 0, 0, 2, 1 };
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    // A blue ground tells a pixel that was left out from black or white ones that were drawn.
    FillRect(gdc, &r, blue);
    DeleteObject(blue);
    // The call returns the previous index, and -1 means that none was set.
    EXPECT_EQ(-1, pal.SetTransparentColor(0));
    EXPECT_EQ(0, pal.GetTransparentColor());
    EXPECT_TRUE(pal.Draw(gdc, 0, 0));
    EXPECT_EQ(RGB(0, 0, 255), g.At(0, 0));
    EXPECT_EQ(kWhite, g.At(1, 0));
}

TEST(ImageDC, GetDCIsSharedAndCounted) {
    CImage img;
    ASSERT_TRUE(img.Create(2, 2, 32));
    // Two calls, one DC: the second just raises the count, so two releases are needed before the
    // DC goes away.
    HDC a = img.GetDC();
    HDC b = img.GetDC();
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(a, b);
    EXPECT_EQ((HGDIOBJ)(HBITMAP)img, GetCurrentObject(a, OBJ_BITMAP));
    img.ReleaseDC();
    // One user is left, so the DC must still be alive after the first release.
    EXPECT_EQ((DWORD)OBJ_MEMDC, GetObjectType(a));
    img.ReleaseDC();
    // GetObjectType answers 0 for a handle that no longer exists, which shows that the last
    // release deleted the DC.
    EXPECT_EQ(0u, (unsigned)GetObjectType(a));
    img.ReleaseDC();    // one too many: nothing happens
    CImage empty;
    EXPECT_EQ(nullptr, empty.GetDC());
}

TEST(ImageAttach, DibSectionsAndDeviceBitmaps) {
    HDC screen = GetDC(nullptr);
    // A device-dependent bitmap: it has no pixel memory that a program can address, hence the null
    // from GetBits below.
    HBITMAP ddb = CreateCompatibleBitmap(screen, 6, 4);
    ReleaseDC(nullptr, screen);
    CImage img;
    img.Attach(ddb);
    EXPECT_FALSE(img.IsNull());
    EXPECT_FALSE(img.IsDIBSection());
    EXPECT_EQ(nullptr, img.GetBits());
    EXPECT_EQ(6, img.GetWidth());
    EXPECT_EQ(4, img.GetHeight());
    img.SetPixel(1, 1, RGB(9, 8, 7));
    // Pixel access works without GetBits. Reading back exactly these values needs a screen of at
    // least 24 bits per pixel.
    EXPECT_EQ(RGB(9, 8, 7), img.GetPixel(1, 1));
    EXPECT_EQ(ddb, img.Detach());
    EXPECT_TRUE(img.IsNull());
    EXPECT_EQ(0, img.GetWidth());
    EXPECT_EQ((DWORD)OBJ_BITMAP, GetObjectType(ddb));    // Detach hands it back alive
    // After Detach the bitmap belongs to the caller, so the test has to delete it.
    DeleteObject(ddb);

    CImage dib;
    ASSERT_TRUE(dib.Create(3, 2, 32, CImage::createAlphaChannel));
    HBITMAP h = dib.Detach();
    CImage back;
    back.Attach(h);
    EXPECT_TRUE(back.IsDIBSection());
    // Three pixels of four bytes, bottom-up: the layout is worked out again from the handle alone.
    EXPECT_EQ(-12, back.GetPitch());
    // The alpha flag doesn't travel with the handle: dib was created with it, yet the object that
    // attaches the bitmap starts without it.
    EXPECT_FALSE(back.IsAlphaChannel());
    // Unlike Detach, Destroy deletes the bitmap, so the handle is dead afterwards.
    back.Destroy();
    EXPECT_EQ(0u, (unsigned)GetObjectType(h));
}

TEST_F(ArtDll, PngResourceKeepsStraightAlpha) {
    CImage img;
    ASSERT_EQ(S_OK, img.LoadFromPngResource(s_hArt, L"ART_RGBA"));
    ExpectRgbaArt(img);

    CImage rgb;
    ASSERT_EQ(S_OK, rgb.LoadFromPngResource(s_hArt, L"ART_RGB"));
    EXPECT_EQ(24, rgb.GetBPP());
    // A PNG without alpha becomes a 24-bit image, which Draw will copy instead of blend.
    EXPECT_FALSE(rgb.IsAlphaChannel());
    EXPECT_EQ(RGB(10, 20, 30), rgb.GetPixel(0, 0));
    EXPECT_EQ(RGB(160, 170, 180), rgb.GetPixel(2, 1));
}

TEST_F(ArtDll, BrokenOrMissingResourcesAreRefused) {
    struct Case { HMODULE mod; const wchar_t* name; const wchar_t* type; };
    // A name may be missing, present under another type or null; a failure HRESULT is expected in
    // these cases as well as for ART_BAD.
    const Case cases[] = {
        { s_hArt, L"ART_BAD", L"PNG" },
        { s_hArt, L"NO_SUCH", L"PNG" },
        { s_hArt, L"ART_RGBA", L"GIF" },
        { s_hArt, nullptr, L"PNG" },
    };
    for (const Case& k : cases) {
        CImage img;
        // The image is filled first, so IsNull below shows that a failed load also drops the old
        // contents.
        img.Create(2, 2, 24);
        EXPECT_TRUE(FAILED(img.LoadFromPngResource(k.mod, k.name, k.type))) << (k.name ? k.name : L"null");
        EXPECT_TRUE(img.IsNull());
    }
    CImage bmp;
    EXPECT_FALSE(bmp.LoadFromResource(s_hArt, 999));
    EXPECT_TRUE(bmp.IsNull());
}

TEST_F(ArtDll, BitmapResourceAsDibSection) {
    CImage img;
    ASSERT_TRUE(img.LoadFromResource(s_hArt, IDB_ART));
    EXPECT_TRUE(img.IsDIBSection());
    EXPECT_EQ(6, img.GetWidth());
    EXPECT_EQ(3, img.GetHeight());
    EXPECT_EQ(24, img.GetBPP());
    EXPECT_EQ(RGB(255, 0, 0), img.GetPixel(0, 0));
    EXPECT_EQ(RGB(255, 0, 255), img.GetPixel(1, 0));
    EXPECT_EQ(RGB(128, 128, 128), img.GetPixel(0, 2));

    // The skin draw: magenta keyed out.
    Target t(6, 1);
    // This overload takes a source rectangle; here it picks the first of the three rows.
    EXPECT_TRUE(img.TransparentBlt(t.dc, 0, 0, 6, 1, 0, 0, 6, 1, RGB(255, 0, 255)));
    // The first row alternates colours with magenta, so the odd columns keep the white of the
    // target.
    const COLORREF expect[6] = { RGB(255, 0, 0), kWhite, RGB(0, 0, 255), kWhite, RGB(0, 255, 0), kWhite };
    for (int x = 0; x < 6; x++) EXPECT_EQ(expect[x], t.At(x, 0)) << x;
}

TEST_F(ArtDll, NullModuleSearchesTheResourceChain) {
    CImage before;
    // Without a linked module the null search has nowhere to find the art; this is the baseline
    // for the block below.
    EXPECT_TRUE(FAILED(before.LoadFromPngResource(nullptr, L"ART_RGBA")));
    CBitmap missing;
    EXPECT_FALSE(missing.LoadBitmap(IDB_ART));
    {
        // Puts the DLL into the resource chain for this scope; its destructor takes it out again,
        // which the last check of the test relies on.
        CDynLinkLibrary link(s_hArt, s_hArt);
        CImage png;
        ASSERT_EQ(S_OK, png.LoadFromPngResource(nullptr, L"ART_RGBA"));
        ExpectRgbaArt(png);
        CImage bmp;
        EXPECT_TRUE(bmp.LoadFromResource(nullptr, IDB_ART));
        EXPECT_EQ(6, bmp.GetWidth());
        CBitmap cb;
        ASSERT_TRUE(cb.LoadBitmap(IDB_ART));
        BITMAP bm;
        cb.GetBitmap(&bm);
        EXPECT_EQ(6, bm.bmWidth);
        EXPECT_EQ(3, bm.bmHeight);
    }
    CImage after;
    // The same call that succeeded inside the block fails again, so nothing of the link is left
    // behind.
    EXPECT_TRUE(FAILED(after.LoadFromPngResource(nullptr, L"ART_RGBA")));
}

TEST_F(ArtDll, LoadFromFilesAndStreams) {
    std::wstring dir = zqtest::ScratchDir(L"ImageLoad");
    std::wstring png = dir + L"art_rgba.png";
    // The resource holds a complete PNG file, so its bytes can be written out unchanged.
    ASSERT_TRUE(WriteFileBytes(png, ResourceBytes(s_hArt, L"ART_RGBA", L"PNG")));
    CImage img;
    ASSERT_EQ(S_OK, img.Load(png.c_str()));
    ExpectRgbaArt(img);

    std::wstring bmp = dir + L"art.bmp";
    std::vector<BYTE> bytes = ResourceBytes(s_hArt, MAKEINTRESOURCEW(IDB_ART), RT_BITMAP);
    // A bitmap resource is a file without its 14-byte file header.
    ASSERT_GE(bytes.size(), 40u);
    DWORD total = (DWORD)bytes.size() + 14;
    BYTE head[14] = { 'B', 'M' };
    memcpy(head + 2, &total, 4);
    // The pixels follow the file header and the info header directly, 14 + 40 = 54 bytes in. This
    // holds because a 24-bit bitmap needs no colour table.
    DWORD offset = 14 + 40;
    memcpy(head + 10, &offset, 4);
    bytes.insert(bytes.begin(), head, head + 14);
    ASSERT_TRUE(WriteFileBytes(bmp, bytes));
    CImage b;
    ASSERT_EQ(S_OK, b.Load(bmp.c_str()));
    EXPECT_EQ(24, b.GetBPP());
    EXPECT_EQ(RGB(0, 0, 255), b.GetPixel(2, 0));

    std::wstring junk = dir + L"junk.png";
    ASSERT_TRUE(WriteFileBytes(junk, { 'n', 'o', 't', ' ', 'p', 'n', 'g' }));
    struct Case { const wchar_t* path; };
    const std::wstring missing = dir + L"missing.png";
    // The cast gives the list one element type, const wchar_t*; a bare nullptr would stop the
    // deduction.
    for (const wchar_t* path : { junk.c_str(), missing.c_str(), (const wchar_t*)nullptr }) {
        CImage bad;
        // Gives Load something to throw away: after a failure the image must be empty, not still 1
        // by 1.
        bad.Create(1, 1, 24);
        EXPECT_EQ(E_FAIL, bad.Load(path));
        EXPECT_TRUE(bad.IsNull());
    }
    CImage nostream;
    // The cast selects the stream overload, as a plain null could also mean the path.
    EXPECT_EQ(E_FAIL, nostream.Load((IStream*)nullptr));
}

TEST(ImageSave, PngRoundTripKeepsAlpha) {
    CImage img;
    ASSERT_TRUE(img.Create(3, 2, 32, CImage::createAlphaChannel));
    // Blue 200 is larger than alpha 128, which premultiplied data can't hold, so this pixel shows
    // that the colours are stored straight.
    PutPixel(img, 0, 0, { 200, 100, 50, 128 });
    PutPixel(img, 1, 0, { 0, 0, 255, 255 });
    PutPixel(img, 2, 1, { 9, 8, 7, 255 });
    std::wstring dir = zqtest::ScratchDir(L"ImageSave");
    std::wstring path = dir + L"round.png";
    ASSERT_EQ(S_OK, img.Save(path.c_str()));
    CImage back;
    ASSERT_EQ(S_OK, back.Load(path.c_str()));
    EXPECT_TRUE(back.IsAlphaChannel());
    Bgra p = PixelAt(back, 0, 0);
    EXPECT_TRUE(p.b == 200 && p.g == 100 && p.r == 50 && p.a == 128);
    p = PixelAt(back, 2, 1);
    EXPECT_TRUE(p.b == 9 && p.g == 8 && p.r == 7 && p.a == 255);

    // An opaque image through the bitmap handle, as BMP by its extension.
    CImage rgb;
    ASSERT_TRUE(rgb.Create(2, 2, 24));
    rgb.SetPixel(1, 1, RGB(1, 2, 3));
    // The capital letters check that the encoder is found whatever the case of the extension.
    std::wstring bmp = dir + L"plain.BMP";
    ASSERT_EQ(S_OK, rgb.Save(bmp.c_str()));
    CImage b;
    ASSERT_EQ(S_OK, b.Load(bmp.c_str()));
    EXPECT_EQ(RGB(1, 2, 3), b.GetPixel(1, 1));

    // To a stream, by the encoder's format id.
    UINT num = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&num, &size);
    // The size is in bytes and covers the strings behind the structures, so num *
    // sizeof(ImageCodecInfo) would be too small.
    std::vector<BYTE> codecs(size);
    auto* info = reinterpret_cast<Gdiplus::ImageCodecInfo*>(codecs.data());
    Gdiplus::GetImageEncoders(num, size, info);
    GUID pngFormat = GUID_NULL;
    for (UINT i = 0; i < num; i++)
        if (wcscmp(info[i].MimeType, L"image/png") == 0) pngFormat = info[i].FormatID;
    IStream* stream = nullptr;
    // TRUE lets the stream free its memory with the last Release.
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &stream));
    // An unknown format must be refused without spoiling the stream, which the next line uses.
    EXPECT_EQ(E_FAIL, img.Save(stream, GUID_NULL));
    ASSERT_EQ(S_OK, img.Save(stream, pngFormat));
    LARGE_INTEGER zero = {};
    // Save leaves the position behind the written data, so reading has to begin with a rewind.
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    CImage fromStream;
    EXPECT_EQ(S_OK, fromStream.Load(stream));
    stream->Release();
    // Read after the stream was released, so the image must hold its own pixels by now.
    p = PixelAt(fromStream, 0, 0);
    EXPECT_TRUE(p.b == 200 && p.g == 100 && p.r == 50 && p.a == 128);

    // The format comes from the extension, so a path with none and one with an unknown one both
    // fail; so does an empty image with a good path.
    EXPECT_EQ(E_FAIL, rgb.Save((dir + L"noext").c_str()));
    EXPECT_EQ(E_FAIL, rgb.Save((dir + L"x.unknown").c_str()));
    CImage empty;
    EXPECT_EQ(E_FAIL, empty.Save((dir + L"e.png").c_str()));
}

// The race runs in a process of its own, because a first start can't be repeated once GDI+ is
// running here. The probe reports through its exit code, with 0 as success.
TEST(GdiPlusStart, FirstStartRacesOnTwoThreads) {
    std::wstring cmd = L"\"" + zqtest::TestDir() + L"GdiPlusProbe.exe\"";
    STARTUPINFOW si = { sizeof(si) };
    PROCESS_INFORMATION pi = {};
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant.
    ASSERT_TRUE(CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pi.hProcess, 30000));
    // Begins as a failure, so the check below also fails if the exit code can't be read. After a
    // timeout the code is STILL_ACTIVE, which isn't 0 either.
    DWORD code = 99;
    GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(0u, code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

TEST(GdiPlusStart, RepeatedCallsAgree) {
    for (int i = 0; i < 3; i++) EXPECT_TRUE(AfxEnsureGdiPlus());
    // GDI+ objects can't be built before the library is started, so a good status shows that the
    // starter's TRUE is real.
    Gdiplus::Bitmap bmp(2, 2, PixelFormat32bppARGB);
    EXPECT_EQ(Gdiplus::Ok, bmp.GetLastStatus());
}
