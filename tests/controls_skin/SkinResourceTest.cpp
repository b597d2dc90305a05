// Library start: the skin resources of Controls.dll, the default font and the
// attribute objects that LoadSkinResource fills.
#include "SkinTestUtil.h"
#include "controls/SkinButton.h"
#include "controls/SkinEdit.h"
#include "controls/SkinHyperLink.h"
#include "controls/SkinListCtrl.h"
#include "controls/SkinMenu.h"
#include "controls/SkinResourceManager.h"
#include "controls/SkinSplitter.h"
#include "controls/SkinWndObject.h"

using namespace skintest;

namespace {

// The start value -1 is neither null nor a font handle, so the null check in the first test passes
// only if SetUp has run and stored what it read.
HFONT g_hFontBeforeLoad = reinterpret_cast<HFONT>(-1);
bool g_bFirstLoad = false;

// Every test of this program runs with the skin loaded, as a program would.
class SkinEnvironment : public testing::Environment {
public:
    // GoogleTest calls this once before the first test. The font is read before the load because
    // the load creates it. The results are kept in globals and checked by
    // LoadSkinResourceBuildsTheDefaultFont.
    void SetUp() override {
        g_hFontBeforeLoad = CSkinResourceManager::GetDefaultFont();
        g_bFirstLoad = CSkinResourceManager::LoadSkinResource();
    }
};
// GoogleTest takes ownership of the environment, so nothing here deletes it. Initialising a
// namespace-scope variable makes the registration happen before main reaches RUN_ALL_TESTS.
const testing::Environment* const g_pSkinEnvironment = testing::AddGlobalTestEnvironment(new SkinEnvironment);

// CLR_INVALID is 0xFFFFFFFF, which no plain 0x00BBGGRR colour equals. A missing brush therefore
// fails a comparison instead of passing for black.
COLORREF BrushColor(const CBrush& brush) {
    LOGBRUSH lb = {};
    if (brush.GetSafeHandle() == nullptr || brush.GetLogBrush(&lb) == 0) return CLR_INVALID;
    return lb.lbColor;
}

// The structure starts zeroed, so for a handle that is not a font the face name stays empty and
// the height 0, which the comparisons in these tests reject.
LOGFONTW FontOf(HFONT hFont) {
    LOGFONTW lf = {};
    ::GetObjectW(hFont, sizeof(lf), &lf);
    return lf;
}

}  // namespace

TEST(SkinResourceTest, LoadSkinResourceBuildsTheDefaultFont) {
    // Both values come from SetUp. Asking the manager at this point would give the state after the
    // load.
    EXPECT_EQ(nullptr, g_hFontBeforeLoad);
    EXPECT_TRUE(g_bFirstLoad);
    HFONT hFont = CSkinResourceManager::GetDefaultFont();
    ASSERT_NE(nullptr, hFont);
    ASSERT_EQ((DWORD)OBJ_FONT, ::GetObjectType(hFont));
    LOGFONTW lf = FontOf(hFont);
    EXPECT_STREQ(L"宋体", lf.lfFaceName);
    // A negative height asks for a character height of 12 pixels; a positive one would mean the
    // cell height, which includes internal leading.
    EXPECT_EQ(-12, lf.lfHeight);
    EXPECT_EQ(0, lf.lfWidth);
    EXPECT_EQ(0, lf.lfEscapement);
    EXPECT_EQ(0, lf.lfOrientation);
    EXPECT_EQ(400, lf.lfWeight);
    EXPECT_EQ(0, lf.lfItalic);
    EXPECT_EQ(0, lf.lfUnderline);
    EXPECT_EQ(0, lf.lfStrikeOut);
    EXPECT_EQ(GB2312_CHARSET, lf.lfCharSet);
    EXPECT_EQ(OUT_STROKE_PRECIS, lf.lfOutPrecision);
    EXPECT_EQ(CLIP_STROKE_PRECIS, lf.lfClipPrecision);
    EXPECT_EQ(DRAFT_QUALITY, lf.lfQuality);
    // The field holds pitch and family together, so equality with VARIABLE_PITCH alone also
    // requires the family bits to be zero.
    EXPECT_EQ(VARIABLE_PITCH, lf.lfPitchAndFamily);
}

TEST(SkinResourceTest, SecondLoadRebuildsTheFont) {
    ASSERT_TRUE(CSkinResourceManager::LoadSkinResource());
    // Swap in a font of our own: a load that rebuilds replaces (and frees) it;
    // one that keeps what stands would leave it in place.
    HFONT hOriginal = (HFONT)CSkinResourceManager::m_DefaultFont.Detach();
    // Height -20 and face Arial both differ from the default font, so the later checks for -12 and
    // the other face tell a rebuilt font from this one. From the Detach on, the test holds the
    // original handle and must delete it itself at the end.
    HFONT hOurs = ::CreateFontW(-20, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial");
    ASSERT_TRUE(CSkinResourceManager::m_DefaultFont.Attach(hOurs));
    EXPECT_TRUE(CSkinResourceManager::LoadSkinResource());
    HFONT hSecond = CSkinResourceManager::GetDefaultFont();
    ASSERT_NE(nullptr, hSecond);
    EXPECT_EQ((DWORD)OBJ_FONT, ::GetObjectType(hSecond));
    EXPECT_EQ(-12, FontOf(hSecond).lfHeight);
    EXPECT_STREQ(L"宋体", FontOf(hSecond).lfFaceName);
    // GDI may give a new font the handle value of a freed one. If the two values are equal,
    // GetObjectType would describe the new font, so the check for 0, the result for an invalid
    // handle, runs only when they differ.
    if (hSecond != hOurs) EXPECT_EQ(0u, ::GetObjectType(hOurs)) << "the replaced font is freed";
    ::DeleteObject(hOriginal);
}

TEST(SkinResourceTest, AttributeValuesAfterTheLoad) {
    CSkinEditAttribute* pEdit = CSkinEdit::GetSkinAttribute();
    EXPECT_EQ(0x000000u, pEdit->m_crFocusText);
    EXPECT_EQ(0xFAFAFAu, pEdit->m_crFocusBack);
    EXPECT_EQ(0x0A0A0Au, pEdit->m_crNormalText);
    EXPECT_EQ(0xFFFFFFu, pEdit->m_crNormalBack);
    EXPECT_EQ(0x323232u, pEdit->m_crReserved);
    EXPECT_EQ(0x7D7D7Du, pEdit->m_crDisable);
    EXPECT_EQ(0xFAFAFAu, BrushColor(pEdit->m_brFocus));
    EXPECT_EQ(0xFFFFFFu, BrushColor(pEdit->m_brNormal));
    // The load gives the disabled state a colour but no brush, so code that uses this brush has to
    // expect a null handle.
    EXPECT_EQ(nullptr, pEdit->m_brDisable.GetSafeHandle());
    LOGFONTW lfEdit = FontOf((HFONT)pEdit->m_Font.GetSafeHandle());
    EXPECT_STREQ(L"Arial", lfEdit.lfFaceName);
    EXPECT_EQ(-12, lfEdit.lfHeight);

    // The second edit attribute is never loaded.
    CSkinEditAttribute* pEditEx = CSkinEditEX::GetSkinAttribute();
    // The two edit classes must have separate attribute objects. With a shared one, the zero
    // colours expected below would be overwritten by the values checked above.
    EXPECT_NE(pEdit, pEditEx);
    const COLORREF exColours[] = {pEditEx->m_crFocusText, pEditEx->m_crFocusBack, pEditEx->m_crNormalText,
                                  pEditEx->m_crNormalBack, pEditEx->m_crReserved, pEditEx->m_crDisable,
                                  pEditEx->m_crBorder};
    for (COLORREF cr : exColours) EXPECT_EQ(0u, cr);
    EXPECT_EQ(nullptr, pEditEx->m_brFocus.GetSafeHandle());

    CSkinHyperLinkAttribute* pLink = CSkinHyperLink::GetSkinAttribute();
    // COLORREF is laid out as 0x00BBGGRR, so 0x0000DC is red 220, while 0xE60000 two lines down is
    // blue 230.
    EXPECT_EQ(0x0000DCu, pLink->m_crHoverText);
    EXPECT_EQ(0x640000u, pLink->m_crVisitedText);
    EXPECT_EQ(0xE60000u, pLink->m_crNormalText);
    EXPECT_EQ(0xFFD8CEu, pLink->m_crBackColor);

    EXPECT_EQ(0x8D6847u, CSkinHeaderCtrl::GetSkinAttribute()->m_crTextColor);
    EXPECT_EQ(0x0A0A0Au, CSkinButton::GetSkinAttribute()->m_crTextColor);

    CSkinMenuAttribute& menu = CSkinMenuKernel::m_SkinAttribute;
    EXPECT_EQ(0x4B2B01u, menu.m_crNormalText);
    EXPECT_EQ(0xBE5400u, menu.m_crSelectText);
    EXPECT_EQ(0xE1D8CEu, menu.m_crBarBack);
    EXPECT_EQ(0xE1D8CEu, menu.m_crSeparator);
    EXPECT_EQ(0xFFFFFFu, menu.m_crNormalBack);
    EXPECT_EQ(0xEFE9E3u, menu.m_crSelectBack);
    EXPECT_EQ(0xDF934Cu, menu.m_crSelectBorder);
    EXPECT_EQ(22, menu.m_nItemHeight);
    EXPECT_EQ(22, menu.m_nBarWidth);
    // The size equals that of bitmap 1028 in LibraryBitmaps, 40 x 20.
    EXPECT_EQ(40, menu.m_ImageCheck.GetWidth());
    EXPECT_EQ(20, menu.m_ImageCheck.GetHeight());
    LOGFONTW lfMenu = FontOf((HFONT)CSkinMenuAttribute::m_Font.GetSafeHandle());
    EXPECT_STREQ(L"宋体", lfMenu.lfFaceName);
    // The menu font has the same face as the default font but ANTIALIASED_QUALITY instead of
    // DRAFT_QUALITY, so one cannot stand in for the other.
    EXPECT_EQ(ANTIALIASED_QUALITY, lfMenu.lfQuality);

    CSkinWndAttribute* pWnd = CSkinWndObject::GetSkinAttribute();
    EXPECT_EQ(0xFFF2E5u, pWnd->m_crBackFrame);
    EXPECT_EQ(0xE1D8CEu, pWnd->m_crBackGround);
    EXPECT_EQ(0xAE8455u, pWnd->m_crInsideBorder);
    EXPECT_EQ(0xC8C8C8u, pWnd->m_crCaptionText);
    EXPECT_EQ(0u, pWnd->m_crControlText);
    EXPECT_EQ(0xFFF2E5u, BrushColor(pWnd->m_brBackFrame));
    EXPECT_EQ(0xE1D8CEu, BrushColor(pWnd->m_brBackGround));
}

// The title button size comes from the 155 x 32 close strip read as four
// frames; the caption height from the 45 pixels of the caption's left piece.
TEST(SkinResourceTest, TitleButtonSizeRule) {
    CSkinWndAttribute* pWnd = CSkinWndObject::GetSkinAttribute();
    // Integer division drops the remainder: 155 / 4 is 38, and four such frames cover 152 of the
    // 155 pixels.
    EXPECT_EQ(155 / 4, pWnd->m_nButtonWidth);
    EXPECT_EQ(38, pWnd->m_nButtonWidth);
    EXPECT_EQ(32, pWnd->m_nButtonHeight);
    EXPECT_EQ(45, pWnd->m_nCaptionHeight);
    // The measuring locks end with the load: nothing stays loaded.
    CSkinImageEX* images[] = {&pWnd->m_ImageButtonClose, &pWnd->m_ImageTitleLeft, &pWnd->m_ImageButtonMin,
                              &CSkinButton::GetSkinAttribute()->m_ImageButton,
                              &CSkinHeaderCtrl::GetSkinAttribute()->m_ImageHeader,
                              &CSkinSplitter::GetSkinAttribute()->m_ImageHorzBar};
    // The attribute objects are shared by the whole program, so a test that ran earlier and kept
    // one of these images locked would also fail here.
    for (CSkinImageEX* p : images) {
        EXPECT_TRUE(p->IsNull());
        EXPECT_EQ(0, static_cast<IGDIResource*>(p)->GetReferenceCount());
    }
}

TEST(SkinResourceTest, AttributeImagesCarryTheirLoadInfo) {
    struct Case {
        CSkinImageEX* image;
        UINT id;
    } cases[] = {
        {&CSkinButton::GetSkinAttribute()->m_ImageButton, 1045},
        {&CSkinHeaderCtrl::GetSkinAttribute()->m_ImageHeader, 1043},
        {&CSkinSplitter::GetSkinAttribute()->m_ImageHorzBar, 1037},
        {&CSkinSplitter::GetSkinAttribute()->m_ImageVertBar, 1036},
        {&CSkinWndObject::GetSkinAttribute()->m_ImageButtonMin, 1033},
        {&CSkinWndObject::GetSkinAttribute()->m_ImageButtonMax, 1034},
        {&CSkinWndObject::GetSkinAttribute()->m_ImageButtonRestore, 1032},
        {&CSkinWndObject::GetSkinAttribute()->m_ImageButtonClose, 1035},
        {&CSkinWndObject::GetSkinAttribute()->m_ImageTitleLeft, 1031},
        {&CSkinWndObject::GetSkinAttribute()->m_ImageTitleMid, 1030},
        {&CSkinWndObject::GetSkinAttribute()->m_ImageTitleRight, 1029},
        {&CSkinWndObject::GetSkinAttribute()->m_ImageBottomLeft, 1038},
        {&CSkinWndObject::GetSkinAttribute()->m_ImageBottomRight, 1040},
        {&CSkinWndObject::GetSkinAttribute()->m_ImageFrameLeft, 1041},
        {&CSkinWndObject::GetSkinAttribute()->m_ImageFrameBottom, 1039},
        {&CSkinWndObject::GetSkinAttribute()->m_ImageFrameRight, 1042},
        {&CSkinWndObject::GetSkinAttribute()->m_ImageCenter, 1044},
    };
    for (const Case& k : cases) {
        // A fresh structure for each image keeps the values of the previous one from satisfying
        // the checks.
        tagImageLoadInfo info;
        EXPECT_TRUE(k.image->GetLoadInfo(info)) << k.id;
        EXPECT_EQ(k.id, info.uResourceID);
        // The ids have meaning only together with a module. These must be looked up in
        // Controls.dll, not in the test program, which has resources of its own.
        EXPECT_EQ(ControlsModule(), info.hResourceDLL) << k.id;
        // An empty file name shows that the image is described by its resource and not by a file.
        EXPECT_TRUE(info.strFileName.IsEmpty());
    }
}

// Each bitmap of the library at its size and depth, in language 2052.
TEST(SkinResourceTest, LibraryBitmaps) {
    struct Case {
        UINT id;
        int cx, cy, bits;
    } cases[] = {
        {1027, 55, 8, 24},   {1028, 40, 20, 8},   {1029, 81, 45, 24},  {1030, 8, 45, 24},   {1031, 82, 45, 24},
        {1032, 72, 18, 8},   {1033, 155, 32, 24}, {1034, 72, 18, 8},   {1035, 155, 32, 24}, {1036, 3, 25, 8},
        {1037, 25, 3, 8},    {1038, 13, 5, 24},   {1039, 21, 5, 24},   {1040, 12, 5, 24},   {1041, 5, 4, 24},
        {1042, 5, 4, 24},    {1043, 35, 23, 8},   {1044, 17, 21, 24},  {1045, 305, 20, 24}, {201, 42, 13, 24},
        {202, 42, 13, 24},   {203, 30, 13, 24},   {204, 75, 13, 24},   {206, 13, 42, 24},   {207, 13, 42, 24},
        {208, 13, 30, 24},   {209, 13, 75, 24},   {1046, 13, 435, 24},
    };
    HINSTANCE hModule = ControlsModule();
    ASSERT_NE(nullptr, hModule);
    // The sublanguage sits above the low ten bits: (2 << 10) | 4 = 2052.
    const WORD wLang = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
    for (const Case& k : cases) {
        // FindResourceExW takes the type before the name, while FindResourceW below takes the name
        // before the type. The first call names the language, the second leaves the choice to the
        // platform.
        EXPECT_NE(nullptr, ::FindResourceExW(hModule, RT_BITMAP, MAKEINTRESOURCEW(k.id), wLang)) << k.id;
        HRSRC hRes = ::FindResourceW(hModule, MAKEINTRESOURCEW(k.id), RT_BITMAP);
        ASSERT_NE(nullptr, hRes) << k.id;
        // A bitmap resource is stored without the BITMAPFILEHEADER of a .bmp file, so its data
        // starts directly with the info header. The memory belongs to the module and is not freed
        // here.
        const BITMAPINFOHEADER* pHeader =
            static_cast<const BITMAPINFOHEADER*>(::LockResource(::LoadResource(hModule, hRes)));
        ASSERT_NE(nullptr, pHeader);
        EXPECT_EQ(k.cx, pHeader->biWidth) << k.id;
        // biHeight is signed: a positive value means rows stored bottom-up, so a top-down bitmap
        // of the same size would fail here.
        EXPECT_EQ(k.cy, pHeader->biHeight) << k.id;
        EXPECT_EQ(k.bits, pHeader->biBitCount) << k.id;
    }
}

TEST(SkinResourceTest, LibraryPngStripsAndCursor) {
    HINSTANCE hModule = ControlsModule();
    const WORD wLang = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
    struct Case {
        const wchar_t* name;
        int cx, cy;
    } cases[] = {{L"BT_CHECK", 65, 13}, {L"BT_RADIO", 70, 13}};
    for (const Case& k : cases) {
        HRSRC hRes = ::FindResourceExW(hModule, L"PNG", k.name, wLang);
        ASSERT_NE(nullptr, hRes) << k.name;
        const BYTE* p = static_cast<const BYTE*>(::LockResource(::LoadResource(hModule, hRes)));
        // 33 bytes are the 8-byte signature plus the whole IHDR chunk: 4 length, 4 type, 13 data
        // and 4 checksum. The check comes first because the reads below go up to offset 25.
        ASSERT_GE(::SizeofResource(hModule, hRes), 33u);
        // PNG signature, then IHDR: width, height, depth 8, colour type 2 (RGB).
        EXPECT_EQ(0, memcmp(p, "\x89PNG\r\n\x1a\n", 8)) << k.name;
        // PNG numbers are big-endian, and the width starts at 8 + 4 + 4 = 16. The bytes 00 00 00
        // 41 (hex) give 65.
        const int cx = (p[16] << 24) | (p[17] << 16) | (p[18] << 8) | p[19];
        const int cy = (p[20] << 24) | (p[21] << 16) | (p[22] << 8) | p[23];
        EXPECT_EQ(k.cx, cx) << k.name;
        EXPECT_EQ(k.cy, cy) << k.name;
        EXPECT_EQ(2, p[25]) << k.name;
    }
    EXPECT_NE(nullptr, ::FindResourceExW(hModule, RT_GROUP_CURSOR, MAKEINTRESOURCEW(1010), wLang));
    // Size 0 with LR_DEFAULTSIZE takes the system cursor size, so the 32 expected below depends on
    // that metric. Without LR_SHARED the cursor belongs to the test, which destroys it at the end.
    HCURSOR hCursor = (HCURSOR)::LoadImageW(hModule, MAKEINTRESOURCEW(1010), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE);
    ASSERT_NE(nullptr, hCursor);
    ICONINFO info = {};
    ASSERT_TRUE(::GetIconInfo(hCursor, &info));
    EXPECT_FALSE(info.fIcon);
    BITMAP bm = {};
    ::GetObjectW(info.hbmMask, sizeof(bm), &bm);
    EXPECT_EQ(32, bm.bmWidth);
    EXPECT_EQ(64, bm.bmHeight);  // monochrome: AND and XOR masks in one bitmap
    EXPECT_EQ(nullptr, info.hbmColor);
    // GetIconInfo creates new bitmaps that the caller must delete; destroying the cursor does not
    // free them.
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    ::DestroyCursor(hCursor);
}

TEST(SkinResourceTest, PlainExports) {
    HINSTANCE hModule = ControlsModule();
    typedef int (*VersionFn)();
    // GetProcAddress matches the exact, case-sensitive name, so the function must be exported
    // undecorated; a C++ decorated name would give null.
    VersionFn pVersion = reinterpret_cast<VersionFn>(::GetProcAddress(hModule, "QueryVersion_VER_CONTROLS"));
    ASSERT_NE(nullptr, pVersion);
    EXPECT_EQ(1, pVersion());
    EXPECT_NE(nullptr, ::GetProcAddress(hModule, "AlphaDrawImage"));
}

// AlphaDrawImage: TransparentBlt between two DCs, scaled from the source
// rectangle, key pixels left out.
TEST(SkinResourceTest, AlphaDrawImageExport) {
    Surface source(4, 4);
    // The source is a checkerboard: pixels with an even x + y, such as (0, 0), carry the colour,
    // and odd ones, such as (1, 0), carry the key.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) source.Set(x, y, (x + y) % 2 ? RGB(255, 0, 255) : RGB(10, 20, 30));
    Surface target(8, 8, RGB(1, 2, 3));
    EXPECT_TRUE(AlphaDrawImage(target.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 4, 4, RGB(255, 0, 255)));
    EXPECT_EQ(RGB(10, 20, 30), target.At(0, 0));
    EXPECT_EQ(RGB(1, 2, 3), target.At(1, 0));  // key pixel: the target shows through
    EXPECT_EQ(RGB(1, 2, 3), target.At(5, 5));  // outside the block

    // Scaled: the 2 x 2 top-left source block over 8 x 8.
    Surface scaled(8, 8, RGB(1, 2, 3));
    EXPECT_TRUE(AlphaDrawImage(scaled.dc(), 0, 0, 8, 8, source.dc(), 0, 0, 2, 2, RGB(255, 0, 255)));
    // Each source pixel covers 4 x 4 target pixels. Target (1, 1) falls on source (0, 0), which
    // has the colour, and (5, 1) falls on source (1, 0), a key pixel.
    EXPECT_EQ(RGB(10, 20, 30), scaled.At(1, 1));
    EXPECT_EQ(RGB(1, 2, 3), scaled.At(5, 1));

    // The unscaled and bitmap forms.
    Surface copy(4, 4, RGB(1, 2, 3));
    EXPECT_TRUE(AlphaDrawImage(copy.dc(), 0, 0, 4, 4, source.dc(), 0, 0, RGB(255, 0, 255)));
    EXPECT_EQ(RGB(10, 20, 30), copy.At(2, 2));
    Surface fromBitmap(4, 4, RGB(1, 2, 3));
    // The two left columns are key and the two right ones grey, so (0, 0) must keep the target
    // colour and (3, 3) must be painted.
    HBITMAP hBitmap = MakeBitmap(4, 4, [](int x, int y) { return x < 2 ? RGB(255, 0, 255) : RGB(9, 9, 9); });
    EXPECT_TRUE(AlphaDrawImage(fromBitmap.dc(), 0, 0, 4, 4, hBitmap, 0, 0, RGB(255, 0, 255)));
    EXPECT_EQ(RGB(1, 2, 3), fromBitmap.At(0, 0));
    EXPECT_EQ(RGB(9, 9, 9), fromBitmap.At(3, 3));
    ::DeleteObject(hBitmap);

    // A null destination is a null DC: the platform refuses.
    EXPECT_FALSE(AlphaDrawImage(nullptr, 0, 0, 4, 4, source.dc(), 0, 0, 4, 4, RGB(255, 0, 255)));
}

// The close and minimise strips, as the painted caption reads them (four
// frames from width * k / 4, 38 wide), show one whole button in each frame at
// the same place; the region dialog's buttons read them in fifths of 31, and
// their first frame, the normal look, is whole there too.
TEST(SkinResourceTest, TitleButtonStripsInBothReadings) {
    for (UINT id : {1033u, 1035u}) {
        CSkinImageEX strip;
        strip.SetLoadInfo(id, ControlsModule(), true);
        // The frame positions below are computed from the literal 155, so another width would make
        // them meaningless.
        ASSERT_EQ(155, strip.GetWidth()) << id;
        // Returns the bounding box of what is not key colour in the columns from x to x + cx,
        // measured from the frame's own left edge. That makes boxes of different frames directly
        // comparable.
        auto box = [&](int x, int cx) {
            CRgn rgn;
            strip.CreateImageRegion(rgn, x, 0, cx, strip.GetHeight(), RGB(255, 0, 255));
            CRect rc;
            rgn.GetRgnBox(&rc);
            return rc;
        };
        CRect first;
        for (int k = 0; k < 4; ++k) {
            // Multiplying before dividing gives 0, 38, 77 and 116. Multiples of the rounded width
            // would give 0, 38, 76 and 114 and shift the later buttons within their frames.
            const int x = 155 * k / 4;
            CRect body = box(x, 38);
            ASSERT_FALSE(body.IsRectEmpty()) << id << " frame " << k;
            if (k == 0) first = body;
            EXPECT_EQ(first, body) << id << " frame " << k;  // relative to the frame: the same place
        }
        // In fifths: the first frame holds the whole normal button.
        EXPECT_EQ(first, box(0, 31)) << id;
        // The right edge of a rectangle is exclusive, so 31 still means that the last button
        // column is 30.
        EXPECT_LE(first.right, 31) << id;
    }
}
