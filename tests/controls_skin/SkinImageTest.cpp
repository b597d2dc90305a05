// Skin images in memory DCs and DIBs: copies, colour keys, blends, regions,
// lock counts and PNG alpha.
#include "SkinTestUtil.h"
#include "controls/SkinImage.h"

using namespace skintest;

namespace {

// Red and blue are equal in this key, so a comparison that swapped the two channels would still
// match it; only a key such as the blue one in RegionKeyOfAnyColour tells the two orders apart.
const COLORREF KEY = RGB(255, 0, 255);
const COLORREF BLOCK = RGB(20, 120, 220);

// Reads the lock count through the IGDIResource base. The tests compare it before and after
// handles come and go.
int RefCount(CSkinImageEX& image) { return static_cast<IGDIResource&>(image).GetReferenceCount(); }
// Takes a lock with no handle to give it back, so a successful call would leave the count raised.
// The tests use it only on images that cannot load, where 0 is expected.
int Lock(CSkinImageEX& image) { return static_cast<IGDIResource&>(image).LockResource(); }

// A 10 x 6 picture: magenta with a block (2, 1)-(7, 4) of solid colour.
COLORREF BlockPixel(int x, int y) { return (x >= 2 && x < 7 && y >= 1 && y < 4) ? BLOCK : KEY; }

// Each caller passes its own scratch name, so the tests do not write over one another's picture.
std::wstring WriteBlockPicture(const wchar_t* scratch) {
    std::wstring path = zqtest::ScratchDir(scratch) + L"block.bmp";
    WriteBmp24(path, 10, 6, BlockPixel);
    return path;
}

// Left half the key, right half a colour.
HBITMAP MakeHalfKeyBitmap() {
    // Columns 0 and 1 are the key and columns 2 and 3 the colour, in all four rows. The caller
    // owns the handle until Attach takes it over.
    return MakeBitmap(4, 4, [](int x, int) { return x < 2 ? KEY : RGB(200, 100, 50); });
}

// Reads the expected colour straight through GDI, without CSkinImage, so that a loading error in
// the class cannot hide in both sides of a comparison.
COLORREF ResourcePixel(UINT id, int x, int y) {
    HBITMAP h = (HBITMAP)::LoadImageW(ControlsModule(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0);
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, h);
    // The pixel has to be read while the bitmap is still selected. The bitmap is then selected out
    // before it is deleted, because GDI does not delete a bitmap that a DC still holds.
    COLORREF cr = ::GetPixel(hDC, x, y);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    ::DeleteObject(h);
    return cr;
}

}  // namespace

// ---------------------------------------------------------------------------
// CSkinImage

TEST(SkinImageTest, ResourceImageDrawsKeptOrFreshCopies) {
    // Both modes must look the same from outside: size, pixels and IsNull may not depend on
    // whether the bitmap is kept between calls.
    for (bool bKeep : {true, false}) {
        CSkinImage image;
        ASSERT_TRUE(image.SetLoadInfo(1045, ControlsModule(), bKeep));
        EXPECT_FALSE(image.IsNull());
        EXPECT_EQ(305, image.GetWidth()) << bKeep;
        EXPECT_EQ(20, image.GetHeight()) << bKeep;
        // The near-black fill differs from an untouched zeroed surface and shows up if the copy
        // leaves the sampled pixels unpainted.
        Surface target(305, 20, RGB(1, 1, 1));
        EXPECT_TRUE(image.BitBlt(target.hdc(), 0, 0));
        EXPECT_EQ(ResourcePixel(1045, 30, 10), target.At(30, 10)) << bKeep;
        EXPECT_EQ(ResourcePixel(1045, 150, 5), target.At(150, 5)) << bKeep;
        // A part: the second frame's middle at the origin.
        Surface part(10, 10, RGB(1, 1, 1));
        // The last two arguments are the source origin. Frames are 61 wide, so the second covers x
        // 61 to 121, and the ten columns from 86 to 95 lie well inside it.
        EXPECT_TRUE(image.BitBlt(part.hdc(), 0, 0, 10, 10, 61 + 25, 5));
        EXPECT_EQ(ResourcePixel(1045, 61 + 25, 5), part.At(0, 0)) << bKeep;
    }
}

// Without a bitmap or load info each call has to report failure through its return value, and the
// width reads as 0.
TEST(SkinImageTest, EmptyImageRefusesToDraw) {
    CSkinImage image;
    Surface target(4, 4);
    EXPECT_TRUE(image.IsNull());
    EXPECT_EQ(0, image.GetWidth());
    EXPECT_FALSE(image.BitBlt(target.hdc(), 0, 0));
    EXPECT_FALSE(image.StretchBlt(target.hdc(), 0, 0, 4, 4, 0, 0, 1, 1));
    EXPECT_FALSE(image.AlphaDrawImage(target.dc(), 0, 0, KEY));
    EXPECT_FALSE(image.BlendDrawImage(target.dc(), 0, 0, KEY, 128));
    EXPECT_FALSE(image.Attach(nullptr));
    EXPECT_FALSE(image.RemoveLoadInfo());
}

// Destroy leaves a null handle: the destructor and a second Destroy never
// free the bitmap again (a freed handle value may already belong to another
// bitmap).
TEST(SkinImageTest, DestroyLeavesANullHandle) {
    // Declared outside the block so that it outlives the image and can be checked after the
    // destructor has run.
    HBITMAP hOther = nullptr;
    {
        CSkinImage image;
        HBITMAP hOwned = MakeHalfKeyBitmap();
        ASSERT_TRUE(image.Attach(hOwned));
        EXPECT_EQ(4, image.GetWidth());
        image.Destroy();
        EXPECT_EQ(nullptr, (HBITMAP)image);
        // GetObjectType returns 0 for a handle that no longer names a GDI object, which shows that
        // Destroy really freed the bitmap.
        EXPECT_EQ(0u, (UINT)::GetObjectType(hOwned));
        // Created straight after the free, when GDI may hand out the same handle value again. If
        // the image still held the old value, a later delete would hit this bitmap.
        hOther = MakeHalfKeyBitmap();
        // Kept loaded without a bitmap: the second call clears the load state,
        // the third finds nothing.
        EXPECT_TRUE(image.IsNull());
        EXPECT_TRUE(image.RemoveLoadInfo());
        EXPECT_FALSE(image.RemoveLoadInfo());
        image.Destroy();
    }
    // By now the second Destroy and the destructor have both run, and the newer bitmap must still
    // exist.
    EXPECT_EQ((DWORD)OBJ_BITMAP, ::GetObjectType(hOther));
    ::DeleteObject(hOther);
}

TEST(SkinImageTest, AttachTakesOwnershipAndMeasures) {
    HBITMAP hFirst = MakeHalfKeyBitmap();
    // The size differs from the 4 x 4 of the first bitmap, so a width or height left over from the
    // first Attach would be noticed.
    HBITMAP hSecond = MakeBitmap(7, 3, [](int, int) { return RGB(1, 2, 3); });
    {
        CSkinImage image;
        ASSERT_TRUE(image.Attach(hFirst));
        ASSERT_TRUE(image.Attach(hSecond));
        EXPECT_EQ(0u, (UINT)::GetObjectType(hFirst));  // the first is freed
        EXPECT_EQ(7, image.GetWidth());
        EXPECT_EQ(3, image.GetHeight());
    }
    // The destructor frees the bitmap that was attached last, so a caller must not delete a handle
    // after a successful Attach.
    EXPECT_EQ(0u, (UINT)::GetObjectType(hSecond));
}

TEST(SkinImageTest, ColourKeyedDraws) {
    CSkinImage image;
    ASSERT_TRUE(image.Attach(MakeHalfKeyBitmap()));
    Surface target(8, 8, RGB(0, 0, 100));
    // Drawn at (1, 1), the key columns fall on x 1 and 2 and the coloured ones on x 3 and 4. The
    // pixel at x 5 is already past the image.
    EXPECT_TRUE(image.AlphaDrawImage(target.dc(), 1, 1, KEY));
    EXPECT_EQ(RGB(0, 0, 100), target.At(1, 1));
    EXPECT_EQ(RGB(200, 100, 50), target.At(3, 1));
    EXPECT_EQ(RGB(0, 0, 100), target.At(5, 1));

    // The whole bitmap stretched into the destination extent.
    Surface stretched(8, 8, RGB(0, 0, 100));
    // The 4 x 4 bitmap doubles in size, so the key half covers x 0 to 3 and the coloured half x 4
    // to 7.
    EXPECT_TRUE(image.AlphaDrawImage(stretched.dc(), 0, 0, 8, 8, 0, 0, KEY));
    EXPECT_EQ(RGB(0, 0, 100), stretched.At(3, 3));
    EXPECT_EQ(RGB(200, 100, 50), stretched.At(6, 3));

    Surface byRect(8, 8, RGB(0, 0, 100));
    // The destination rectangle comes first, then the source. The source is the coloured half
    // alone, so x 0 and 1 are painted and x 2 lies outside the destination.
    EXPECT_TRUE(image.TransparentBlt(byRect.hdc(), CRect(0, 0, 2, 4), CRect(2, 0, 4, 4), KEY));
    EXPECT_EQ(RGB(200, 100, 50), byRect.At(0, 0));
    EXPECT_EQ(RGB(0, 0, 100), byRect.At(2, 0));
}

TEST(SkinImageTest, VisiblePartOfADraw) {
    // The clip is in destination coordinates, and cutting on the left or top moves the source
    // origin by the same amount. In the first row x starts at 15 instead of 10, so the image x
    // goes from 5 to 10, and the width is 30 - 15 = 15.
    struct Case {
        int xDest, yDest, cx, cy, xSrc, ySrc;
        RECT clip;
        tagImageRender want;  // nXImage, nYImage, nXScreen, nYScreen, cx, cy
    } cases[] = {
        {10, 10, 20, 20, 5, 5, {15, 0, 100, 25}, {10, 5, 15, 10, 15, 15}},
        {0, 0, 10, 10, 0, 0, {0, 0, 100, 100}, {0, 0, 0, 0, 10, 10}},
        {50, 0, 10, 10, 0, 0, {0, 0, 20, 20}, {0, 0, 50, 0, -30, 10}},  // wholly outside: no width
        {-5, -5, 10, 10, 3, 4, {0, 0, 8, 8}, {8, 9, 0, 0, 5, 5}},
    };
    // No bitmap is attached: the calculation works from its arguments alone.
    CSkinImage image;
    for (const Case& k : cases) {
        CRect clip(k.clip);
        tagImageRender r = {};
        // TRUE comes back even for the row that is wholly outside, where the width is 20 - 50 =
        // -30. A caller has to test the width and height before it draws.
        EXPECT_TRUE(image.GetDrawImageArea(k.xDest, k.yDest, k.cx, k.cy, k.xSrc, k.ySrc, clip, r));
        EXPECT_EQ(k.want.nXImage, r.nXImage);
        EXPECT_EQ(k.want.nYImage, r.nYImage);
        EXPECT_EQ(k.want.nXScreen, r.nXScreen);
        EXPECT_EQ(k.want.nYScreen, r.nYScreen);
        EXPECT_EQ(k.want.cxRender, r.cxRender);
        EXPECT_EQ(k.want.cyRender, r.cyRender);
    }
}

// Constant-alpha blend: a × source + (1 - a) × target, truncated; key pixels
// keep the target.
TEST(SkinImageTest, BlendWithConstantAlpha) {
    // The two terms are added before the fraction is dropped. For alpha 64 the blue is 50 × 64 /
    // 255 = 12.55 plus 100 × 191 / 255 = 74.90, so 87.45 gives 87; truncating each term first
    // would give 86.
    struct Case {
        BYTE alpha;
        COLORREF blended;
    } cases[] = {
        {255, RGB(200, 100, 50)},
        {0, RGB(0, 0, 100)},
        {128, RGB(100, 50, 74)},
        {64, RGB(50, 25, 87)},
    };
    CSkinImage image;
    ASSERT_TRUE(image.Attach(MakeHalfKeyBitmap()));
    for (const Case& k : cases) {
        // A fresh target for each alpha, since a blend reads what is already there and would
        // otherwise build on the previous case.
        Surface target(4, 4, RGB(0, 0, 100));
        EXPECT_TRUE(image.BlendDrawImage(target.dc(), 0, 0, KEY, k.alpha));
        EXPECT_EQ(RGB(0, 0, 100), target.At(0, 0)) << (int)k.alpha;
        EXPECT_EQ(k.blended, target.At(3, 2)) << (int)k.alpha;
    }
}

TEST(SkinImageTest, BlendTouchesOnlyTheClipBox) {
    CSkinImage image;
    ASSERT_TRUE(image.Attach(MakeHalfKeyBitmap()));
    Surface target(4, 4, RGB(0, 0, 100));
    ::IntersectClipRect(target.hdc(), 0, 0, 3, 2);
    EXPECT_TRUE(image.BlendDrawImage(target.dc(), 0, 0, KEY, 255));
    // All three sampled points lie on coloured source pixels, so an unchanged target is due to the
    // clip and not to the key. The clip's right and bottom edges, 3 and 2, are exclusive.
    EXPECT_EQ(RGB(200, 100, 50), target.At(2, 1));
    EXPECT_EQ(RGB(0, 0, 100), target.At(3, 1));  // right of the clip
    EXPECT_EQ(RGB(0, 0, 100), target.At(2, 2));  // below it
    ::SelectClipRgn(target.hdc(), nullptr);
    // A request wholly outside the clip draws nothing and succeeds.
    ::IntersectClipRect(target.hdc(), 0, 0, 1, 1);
    EXPECT_TRUE(image.BlendDrawImage(target.dc(), 2, 2, KEY, 255));
}

// ---------------------------------------------------------------------------
// CSkinImageEX and its handles

TEST(SkinImageTest, TwoHandlesLoadOnceAndFreeWithTheLast) {
    CSkinImageEX image;
    // Without the keep flag this only records where the picture comes from. The bitmap is loaded
    // by the first lock, so the image is still null and the count 0.
    ASSERT_TRUE(image.SetLoadInfo(1045, ControlsModule(), false));
    EXPECT_TRUE(image.IsNull());
    EXPECT_EQ(0, RefCount(image));
    HBITMAP hLoaded = nullptr;
    {
        CImageHandleEX first(&image);
        EXPECT_TRUE(first.IsAttached());
        EXPECT_TRUE(first.IsResourceValid());
        EXPECT_EQ(1, RefCount(image));
        // Remembered so that the bitmap can be checked once the last handle is gone and the image
        // no longer gives it out.
        hLoaded = first.GetBitmapHandle();
        ASSERT_NE(nullptr, hLoaded);
        EXPECT_EQ(305, image.GetWidth());
        {
            CImageHandleEX second(&image);
            EXPECT_EQ(2, RefCount(image));
            EXPECT_EQ(hLoaded, second.GetBitmapHandle());  // not loaded again
        }
        EXPECT_EQ(1, RefCount(image));
        EXPECT_FALSE(image.IsNull());
    }
    EXPECT_EQ(0, RefCount(image));
    EXPECT_TRUE(image.IsNull());
    // The last unlock frees the bitmap itself and does not merely forget it.
    EXPECT_EQ(0u, (UINT)::GetObjectType(hLoaded));
}

TEST(SkinImageTest, NewLoadInfoReloadsUnderTheSameLocks) {
    CSkinImageEX image;
    image.SetLoadInfo(1045, ControlsModule(), false);
    CImageHandleEX a(&image), b(&image);
    ASSERT_EQ(2, RefCount(image));
    // With locks held, the new picture has to be loaded at once, because the handles will not lock
    // again. The count stays at 2 while the width changes to that of the new resource.
    image.SetLoadInfo(1035, ControlsModule(), false);
    EXPECT_EQ(2, RefCount(image));
    EXPECT_FALSE(image.IsNull());
    EXPECT_EQ(155, image.GetWidth());
    // Keep loaded adds one lock of its own that the handles never take away.
    image.SetLoadInfo(1033, ControlsModule(), true);
    // Two locks from the handles plus the image's own.
    EXPECT_EQ(3, RefCount(image));
    EXPECT_TRUE(a.DetchResource());
    EXPECT_TRUE(b.DetchResource());
    // A handle gives its lock back once. If a second detach also lowered the count, it would take
    // away the lock that keeps the image loaded.
    EXPECT_FALSE(b.DetchResource());
    EXPECT_EQ(1, RefCount(image));
    EXPECT_FALSE(image.IsNull());
}

TEST(SkinImageTest, FileLoadInfoWithoutModuleStaysLoaded) {
    tagImageLoadInfo info;
    info.strFileName = WriteBlockPicture(L"skin_image_file").c_str();
    CSkinImageEX image;
    ASSERT_TRUE(image.SetLoadInfo(info));
    // Nobody has locked the image yet, so this one lock is its own: load info that names a file
    // and no module counts as keep loaded.
    EXPECT_EQ(1, RefCount(image));
    EXPECT_FALSE(image.IsNull());
    EXPECT_EQ(10, image.GetWidth());
    {
        CImageHandleEX handle(&image);
        // A handle adds its lock on top of the image's own, and its end brings the count back to
        // 1, not 0.
        EXPECT_EQ(2, RefCount(image));
    }
    EXPECT_EQ(1, RefCount(image));
    EXPECT_FALSE(image.IsNull());
    tagImageLoadInfo out;
    EXPECT_TRUE(image.GetLoadInfo(out));
    EXPECT_EQ(nullptr, out.hResourceDLL);
    EXPECT_STREQ(info.strFileName, out.strFileName);
    // Dropping the load info keeps the loaded bitmap.
    EXPECT_TRUE(image.RemoveLoadInfo());
    // Load info and bitmap are separate states: the first can be gone while the second is still
    // there to draw.
    EXPECT_FALSE(image.IsSetLoadInfo());
    EXPECT_FALSE(image.IsNull());
}

TEST(SkinImageTest, MissingResourceStaysDetached) {
    CSkinImageEX image;
    // The load info is accepted without looking for the resource, so a wrong id shows only at the
    // first lock.
    image.SetLoadInfo(4321, ControlsModule(), false);
    EXPECT_TRUE(image.IsSetLoadInfo());
    // A failed lock returns 0 and must not leave a count behind, or the image would seem to be in
    // use with no bitmap.
    EXPECT_EQ(0, Lock(image));
    EXPECT_EQ(0, RefCount(image));
    CImageHandleEX handle(&image);
    // The handle's constructor cannot return an error, so callers have to ask IsAttached or
    // IsResourceValid before they use it.
    EXPECT_FALSE(handle.IsAttached());
    EXPECT_FALSE(handle.IsResourceValid());
    EXPECT_EQ(nullptr, handle.GetBitmapHandle());
    EXPECT_FALSE(handle.AttachResource(&image));
    EXPECT_FALSE(handle.AttachResource(nullptr));
    Surface target(4, 4);
    EXPECT_FALSE(image.AlphaDrawImage(target.dc(), 0, 0, 4, 4, 0, 0, KEY));
    EXPECT_FALSE(image.BlendDrawImage(target.dc(), 0, 0, 4, 4, 0, 0, KEY, 255));
    CRgn rgn;
    EXPECT_FALSE(image.CreateImageRegion(rgn, 0, 0, 4, 4, KEY));
    EXPECT_TRUE(image.CreateImageRegion(rgn, KEY));  // the whole-image form always reports success
    // With the whole-image form, the region's handle and not the return value tells whether a
    // region was made.
    EXPECT_EQ(nullptr, rgn.GetSafeHandle());
    // No load info at all.
    CSkinImageEX empty;
    tagImageLoadInfo info;
    EXPECT_FALSE(empty.GetLoadInfo(info));
    EXPECT_EQ(0, Lock(empty));
}

TEST(SkinImageTest, HandleAttachAndDetach) {
    CSkinImageEX first, second;
    first.SetLoadInfo(1041, ControlsModule(), false);
    second.SetLoadInfo(1042, ControlsModule(), false);
    CImageHandleEX handle;
    EXPECT_FALSE(handle.IsAttached());
    EXPECT_TRUE(handle.AttachResource(&first));
    EXPECT_EQ(&first, handle.GetImageObject());
    EXPECT_EQ(1, RefCount(first));
    // Attaching another releases the first.
    EXPECT_TRUE(handle.AttachResource(&second));
    // The first image was not set to stay loaded, so losing its only lock also drops its bitmap.
    EXPECT_EQ(0, RefCount(first));
    EXPECT_TRUE(first.IsNull());
    EXPECT_EQ(1, RefCount(second));
    EXPECT_EQ(5, handle->GetWidth());

    // The plain handle holds no lock.
    CSkinImage plain;
    // The image takes over the new bitmap, so the test has nothing to delete.
    plain.Attach(MakeHalfKeyBitmap());
    CImageHandle plainHandle(&plain);
    EXPECT_TRUE(plainHandle.IsResourceValid());
    EXPECT_EQ((HBITMAP)plain, plainHandle.GetBitmapHandle());
    // CImageHandle only refers to an image: attaching and detaching are refused, and the image has
    // to outlive the handle.
    EXPECT_FALSE(plainHandle.AttachResource(&second));
    EXPECT_FALSE(plainHandle.DetchResource());
    EXPECT_EQ(nullptr, CImageHandle().GetBitmapHandle());
}

TEST(SkinImageTest, KeyedAndBlendedDrawsOfALockedImage) {
    CSkinImageEX image;
    image.SetLoadInfo(WriteBlockPicture(L"skin_image_draw").c_str(), false);
    CImageHandleEX handle(&image);
    ASSERT_TRUE(handle.IsResourceValid());

    Surface keyed(10, 6, RGB(0, 0, 0));
    EXPECT_TRUE(image.AlphaDrawImage(keyed.dc(), 0, 0, KEY));
    // Checks all 60 pixels, so a block shifted by a single row or column fails as well.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(BlockPixel(x, y) == KEY ? RGB(0, 0, 0) : BLOCK, keyed.At(x, y));

    // A part, unscaled: (4, 2) of the picture at the origin.
    Surface part(3, 3, RGB(0, 0, 0));
    // The 3 x 3 part covers x 4 to 6 and y 2 to 4 of the picture. The block ends after y 3, so two
    // rows are solid and the last one is key.
    EXPECT_TRUE(image.AlphaDrawImage(part.dc(), 0, 0, 3, 3, 4, 2, KEY));
    EXPECT_EQ(BLOCK, part.At(0, 0));
    EXPECT_EQ(BLOCK, part.At(2, 1));
    EXPECT_EQ(RGB(0, 0, 0), part.At(0, 2));  // row 4 of the picture is key

    Surface blended(10, 6, RGB(0, 0, 0));
    EXPECT_TRUE(image.BlendDrawImage(blended.dc(), 0, 0, KEY, 128));
    // Over black only the source term remains: 20, 120 and 220 times 128 / 255 give 10.04, 60.2
    // and 110.4, truncated to 10, 60 and 110.
    EXPECT_EQ(RGB(10, 60, 110), blended.At(3, 2));
    EXPECT_EQ(RGB(0, 0, 0), blended.At(0, 0));
}

// The region of a key: runs of non-key pixels row by row, relative to the part.
TEST(SkinImageTest, RegionFromAColourKey) {
    CSkinImageEX image;
    image.SetLoadInfo(WriteBlockPicture(L"skin_image_region").c_str(), false);
    CImageHandleEX handle(&image);
    ASSERT_TRUE(handle.IsResourceValid());
    // Boxes are relative to the part, with exclusive right and bottom edges. In the second row the
    // part starts at x 3, so the block's columns 3 to 6 become 0 to 3 and the box is 0 to 4.
    struct Case {
        int x, y, cx, cy;
        int type;
        RECT box;
    } cases[] = {
        {0, 0, 10, 6, SIMPLEREGION, {2, 1, 7, 4}},
        {3, 0, 20, 6, SIMPLEREGION, {0, 1, 4, 4}},  // clamped to the picture's width
        {0, 0, 2, 6, NULLREGION, {0, 0, 0, 0}},     // wholly the key colour
        {5, 2, 5, 2, SIMPLEREGION, {0, 0, 2, 2}},
    };
    for (const Case& k : cases) {
        CRgn rgn;
        EXPECT_TRUE(image.CreateImageRegion(rgn, k.x, k.y, k.cx, k.cy, KEY));
        // A part that is wholly key still yields a region object, an empty one. That differs from
        // a failure, which leaves the handle null.
        ASSERT_NE(nullptr, rgn.GetSafeHandle());
        CRect box;
        EXPECT_EQ(k.type, rgn.GetRgnBox(&box)) << k.x << "," << k.y;
        EXPECT_EQ(CRect(k.box), box) << k.x << "," << k.y;
    }
    CRgn whole;
    EXPECT_TRUE(image.CreateImageRegion(whole, KEY));
    // (2, 1) is the block's first pixel and (7, 1) the first one past its right edge.
    EXPECT_TRUE(whole.PtInRegion(2, 1));
    EXPECT_FALSE(whole.PtInRegion(7, 1));
    // A region object that already holds a region is refused.
    EXPECT_FALSE(image.CreateImageRegion(whole, 0, 0, 10, 6, KEY));
    EXPECT_TRUE(whole.PtInRegion(2, 1));
}

// The key is compared colour by colour: a blue key leaves out blue pixels,
// not red ones.
TEST(SkinImageTest, RegionKeyOfAnyColour) {
    std::wstring path = zqtest::ScratchDir(L"skin_image_blue") + L"rb.bmp";
    // A COLORREF holds red in its lowest byte while DIB pixels store blue first, so comparing raw
    // values would swap these two halves.
    WriteBmp24(path, 4, 1, [](int x, int) { return x < 2 ? RGB(0, 0, 255) : RGB(255, 0, 0); });
    CSkinImageEX image;
    // Kept loaded, so the region and the blend below work without a handle holding a lock.
    image.SetLoadInfo(path.c_str(), true);
    CRgn rgn;
    EXPECT_TRUE(image.CreateImageRegion(rgn, RGB(0, 0, 255)));
    CRect box;
    EXPECT_EQ(SIMPLEREGION, rgn.GetRgnBox(&box));
    // The red run is x 2 and 3. With the channels swapped the box would be (0, 0, 2, 1).
    EXPECT_EQ(CRect(2, 0, 4, 1), box);

    // The blend leaves out the same pixels.
    Surface target(4, 1, RGB(9, 9, 9));
    EXPECT_TRUE(image.BlendDrawImage(target.dc(), 0, 0, RGB(0, 0, 255), 255));
    EXPECT_EQ(RGB(9, 9, 9), target.At(0, 0));
    EXPECT_EQ(RGB(255, 0, 0), target.At(3, 0));
}

// ---------------------------------------------------------------------------
// CPngImage

namespace {
// Writes a PNG of straight-alpha 32-bit pixels (B, G, R, A).
bool WritePng32(const std::wstring& path, int cx, int cy, const BYTE (*pixels)[4]) {
    CImage image;
    // The flag makes the fourth byte of each pixel count as alpha, so that it is saved with the
    // picture.
    if (!image.Create(cx, cy, 32, CImage::createAlphaChannel)) return false;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) memcpy(image.GetPixelAddress(x, y), pixels[y * cx + x], 4);
    // Save picks the format from the file extension, so the path has to end in .png.
    return SUCCEEDED(image.Save(path.c_str()));
}
// A picture without an alpha channel, the opposite case to WritePng32.
bool WritePng24(const std::wstring& path, int cx, int cy, COLORREF cr) {
    CImage image;
    if (!image.Create(cx, cy, 24)) return false;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) image.SetPixel(x, y, cr);
    return SUCCEEDED(image.Save(path.c_str()));
}
}  // namespace

TEST(SkinImageTest, PngColoursArePremultiplied) {
    const BYTE pixels[2][4] = {{200, 100, 50, 128}, {10, 20, 30, 255}};
    std::wstring path = zqtest::ScratchDir(L"skin_png32") + L"alpha.png";
    ASSERT_TRUE(WritePng32(path, 2, 1, pixels));
    CPngImage png;
    ASSERT_TRUE(png.LoadImageW(path.c_str()));
    ASSERT_EQ(32, png->GetBPP());
    EXPECT_TRUE(png->IsAlphaChannel());
    // Each colour is scaled by its alpha when loaded: 200 × 128 / 255 = 100.4 is stored as 100,
    // and 100 and 50 become 50 and 25. The alpha byte itself stays 128.
    const BYTE* p0 = static_cast<const BYTE*>(png->GetPixelAddress(0, 0));
    EXPECT_EQ(100, p0[0]);
    EXPECT_EQ(50, p0[1]);
    EXPECT_EQ(25, p0[2]);
    EXPECT_EQ(128, p0[3]);
    // With alpha 255 the scaling changes nothing, so the bytes equal those in the file.
    const BYTE* p1 = static_cast<const BYTE*>(png->GetPixelAddress(1, 0));
    EXPECT_EQ(10, p1[0]);
    EXPECT_EQ(30, p1[2]);
    // Over white: 100 + (255 - 128) × 255 / 255 per channel, the blend of the platform.
    Surface target(2, 1, RGB(255, 255, 255));
    EXPECT_TRUE(png.DrawImage(target.dc(), 0, 0));
    COLORREF cr = target.At(0, 0);
    // One step of tolerance allows for rounding in the system's blend. The opaque pixel further
    // down has to match exactly.
    EXPECT_NEAR(25 + 127, (int)GetRValue(cr), 1);
    EXPECT_NEAR(50 + 127, (int)GetGValue(cr), 1);
    EXPECT_NEAR(100 + 127, (int)GetBValue(cr), 1);
    EXPECT_EQ(RGB(30, 20, 10), target.At(1, 0));
}

TEST(SkinImageTest, OpaquePngDrawsThroughTheBlend) {
    std::wstring path = zqtest::ScratchDir(L"skin_png24") + L"opaque.png";
    ASSERT_TRUE(WritePng24(path, 3, 2, RGB(12, 34, 56)));
    CPngImage png;
    ASSERT_TRUE(png.LoadImageW(path.c_str()));
    // The 24-bit file is widened to 32 bits with every alpha set to 255, so opaque and transparent
    // pictures can share one drawing path.
    EXPECT_EQ(32, png->GetBPP());
    EXPECT_TRUE(png->IsAlphaChannel());
    EXPECT_EQ(255, static_cast<const BYTE*>(png->GetPixelAddress(2, 1))[3]);
    Surface target(3, 2, RGB(255, 255, 255));
    EXPECT_TRUE(png.DrawImage(target.dc(), 0, 0));
    EXPECT_EQ(RGB(12, 34, 56), target.At(0, 0));
    EXPECT_EQ(RGB(12, 34, 56), target.At(2, 1));

    // A loaded object refuses a second load and keeps its picture.
    EXPECT_FALSE(png.LoadImageW(ControlsModule(), L"BT_CHECK"));
    // The width is still that of the file, so the refused load did not touch the picture already
    // held.
    EXPECT_EQ(3, png.GetWidth());
    EXPECT_TRUE(png.DestroyImage());
    EXPECT_TRUE(png.IsNull());
    EXPECT_EQ(0, png.GetWidth());
    EXPECT_FALSE(png.DrawImage(target.dc(), 0, 0));
}

TEST(SkinImageTest, PngFromAResourceOfControls) {
    CPngImage png;
    ASSERT_TRUE(png.LoadImageW(ControlsModule(), L"BT_CHECK"));
    EXPECT_EQ(65, png.GetWidth());
    EXPECT_EQ(13, png.GetHeight());
    EXPECT_EQ(32, png->GetBPP());
    // Frame 1 (checked) drawn unscaled from its place in the strip.
    Surface frame(13, 13, RGB(0, 0, 0));
    // Frames are 13 wide in a strip of 65, so the source x of 13 is the start of frame 1.
    EXPECT_TRUE(png.DrawImage(frame.dc(), 0, 0, 13, 13, 13, 0));
    const BYTE* p = static_cast<const BYTE*>(png->GetPixelAddress(13 + 6, 6));
    // Over black the target adds nothing, so the drawn colour equals the stored premultiplied
    // bytes whatever their alpha. The indexes run 2, 1, 0 because the bytes are in blue, green,
    // red order.
    EXPECT_EQ(RGB(p[2], p[1], p[0]), frame.At(6, 6));
    // Scaled: the 13 x 13 frame into 26 x 26.
    Surface scaled(26, 26, RGB(0, 0, 0));
    EXPECT_TRUE(png.DrawImage(scaled.dc(), 0, 0, 26, 26, 13, 0, 13, 13));
    // At twice the size, target pixel 13 comes from source pixel 13 / 2 = 6, the one sampled in
    // the unscaled frame.
    EXPECT_EQ(frame.At(6, 6), scaled.At(13, 13));

    // A load that fails, from a resource or from a file, leaves the object null.
    CPngImage missing;
    EXPECT_FALSE(missing.LoadImageW(ControlsModule(), L"NO_SUCH_PNG"));
    EXPECT_TRUE(missing.IsNull());
    EXPECT_FALSE(missing.LoadImageW(L"Z:\\no\\such\\file.png"));
    EXPECT_TRUE(missing.IsNull());
}
