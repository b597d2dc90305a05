// The default font, the attribute objects of the control families, and their
// loads from the bitmaps of Controls.dll.
#include "controls/SkinResourceManager.h"
#include "controls/SkinButton.h"
#include "controls/SkinEdit.h"
#include "controls/SkinHyperLink.h"
#include "controls/SkinListCtrl.h"
#include "controls/SkinMenu.h"
#include "controls/SkinSplitter.h"
#include "controls/SkinWndObject.h"
#include "controls/res/resource.h"

// ---------------------------------------------------------------------------
// The shared objects, built in this order when Controls loads and destroyed
// in the reverse order when it unloads: the menu font before the menu
// attribute (whose constructor makes it), the default font after it.

CSkinButtonAttribute CSkinButton::m_SkinAttribute;
CSkinEditAttribute CSkinEdit::m_SkinAttribute;
CSkinEditAttribute CSkinEditEX::m_SkinAttributeEX;
CSkinHyperLinkAttribute CSkinHyperLink::m_SkinAttribute;
CSkinListAttribute CSkinHeaderCtrl::m_SkinAttribute;
// Objects defined in one source file are constructed from top to bottom. Moving this line below
// the next would let the menu attribute's constructor create the font in an object that is not yet
// constructed.
CFont CSkinMenuAttribute::m_Font;
CSkinMenuAttribute CSkinMenuKernel::m_SkinAttribute;
CFont CSkinResourceManager::m_DefaultFont;
CSkinSplitterAttribute CSkinSplitter::m_SkinAttribute;
CSkinWndAttribute CSkinWndObject::m_SkinAttribute;

namespace {
// The default font's description with another face, height and quality.
BOOL CreateSkinFont(CFont& font, const wchar_t* pszFace, BYTE cbQuality) {
    // A negative height asks GDI for characters 12 units high, while a positive one would measure
    // the whole cell with its leading. The result is what CreateFont returns, so a false value
    // means the font object holds no font.
    return font.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_STROKE_PRECIS,
                           CLIP_STROKE_PRECIS, cbQuality, VARIABLE_PITCH, pszFace);
}
}

// ---------------------------------------------------------------------------
// CSkinResourceManager

CSkinResourceManager::~CSkinResourceManager() {}

// Makes the default font, then runs the loads one after another, stopping at the first that
// returns false. It can run again: the loads that create brushes delete the old ones first.
bool CSkinResourceManager::LoadSkinResource() {
    // Frees the font of an earlier call before a new one is created in the same object. After a
    // repeated call, handles taken from GetDefaultFont before it have to be fetched again.
    m_DefaultFont.DeleteObject();
    CreateSkinFont(m_DefaultFont, L"宋体", DRAFT_QUALITY);

    if (!CSkinEdit::m_SkinAttribute.LoadSkinAttribute()) return false;
    if (!CSkinButton::m_SkinAttribute.LoadSkinAttribute()) return false;
    if (!CSkinWndObject::m_SkinAttribute.LoadSkinAttribute()) return false;
    if (!CSkinSplitter::m_SkinAttribute.LoadSkinAttribute()) return false;
    if (!CSkinHeaderCtrl::m_SkinAttribute.LoadSkinAttribute()) return false;
    if (!CSkinHyperLink::m_SkinAttribute.LoadSkinAttribute()) return false;
    return true;
}

// The handle is only lent: m_DefaultFont keeps the font, so a caller must not delete it.
HFONT CSkinResourceManager::GetDefaultFont() { return (HFONT)m_DefaultFont.GetSafeHandle(); }

// ---------------------------------------------------------------------------
// Buttons

CSkinButtonAttribute::CSkinButtonAttribute() : m_crTextColor(0) {}

CSkinButtonAttribute::~CSkinButtonAttribute() {}

// Only the resource number and the module are passed on, and no result is looked at. True
// therefore does not tell whether the bitmap exists.
bool CSkinButtonAttribute::LoadSkinAttribute() {
    m_crTextColor = RGB(10, 10, 10);
    m_ImageButton.SetLoadInfo(IDB_BUTTON_STRIP, GetSkinModule(), false);
    return true;
}

// ---------------------------------------------------------------------------
// Edits

CSkinEditAttribute::CSkinEditAttribute()
    : m_crFocusText(0), m_crFocusBack(0), m_crNormalText(0), m_crNormalBack(0), m_crReserved(0), m_crDisable(0),
      m_crBorder(0) {
    // The font is made here and not in LoadSkinAttribute, so it is there before the first load and
    // later loads leave it as it is.
    CreateSkinFont(m_Font, L"Arial", DRAFT_QUALITY);
}

CSkinEditAttribute::~CSkinEditAttribute() {}

bool CSkinEditAttribute::LoadSkinAttribute() {
    m_crFocusText = RGB(0, 0, 0);
    m_crFocusBack = RGB(250, 250, 250);
    m_crNormalText = RGB(10, 10, 10);
    m_crNormalBack = RGB(255, 255, 255);
    m_crReserved = RGB(50, 50, 50);
    m_crDisable = RGB(125, 125, 125);
    // The brushes of an earlier load are released first, because each brush object holds one
    // handle. On the first load there is nothing to release.
    m_brFocus.DeleteObject();
    m_brNormal.DeleteObject();
    m_brDisable.DeleteObject();
    // The brushes take their colours from the fields set above, so those assignments come first.
    // Changing a colour field later does not change its brush.
    m_brFocus.CreateSolidBrush(m_crFocusBack);
    m_brNormal.CreateSolidBrush(m_crNormalBack);
    return true;
}

// ---------------------------------------------------------------------------
// Hyperlinks

CSkinHyperLinkAttribute::CSkinHyperLinkAttribute()
    : m_crHoverText(0), m_crVisitedText(0), m_crNormalText(0), m_crBackColor(0) {}

CSkinHyperLinkAttribute::~CSkinHyperLinkAttribute() {}

bool CSkinHyperLinkAttribute::LoadSkinAttribute() {
    m_crHoverText = RGB(220, 0, 0);
    m_crVisitedText = RGB(0, 0, 100);
    m_crNormalText = RGB(0, 0, 230);
    // A COLORREF keeps red in the lowest byte, so this value is 0x00FFD8CE in hexadecimal.
    m_crBackColor = RGB(206, 216, 255);
    return true;
}

// ---------------------------------------------------------------------------
// List headers

CSkinListAttribute::CSkinListAttribute() : m_crTextColor(RGB(71, 104, 141)) {}

CSkinListAttribute::~CSkinListAttribute() {}

bool CSkinListAttribute::LoadSkinAttribute() {
    // The constructor sets the same colour, so a header painted before the load already has it.
    // Change both places together.
    m_crTextColor = RGB(71, 104, 141);
    m_ImageHeader.SetLoadInfo(IDB_HEADER, GetSkinModule(), false);
    return true;
}

// ---------------------------------------------------------------------------
// Menus

CSkinMenuAttribute::CSkinMenuAttribute()
    : m_crNormalText(RGB(1, 43, 75)), m_crSelectText(RGB(0, 84, 190)), m_crBarBack(RGB(206, 216, 225)),
      m_crSeparator(RGB(206, 216, 225)), m_crNormalBack(RGB(255, 255, 255)), m_crSelectBack(RGB(227, 233, 239)),
      m_crSelectBorder(RGB(76, 147, 223)), m_nItemHeight(22), m_nBarWidth(22) {
    // The font is static and shared by the menu attribute objects. The test makes a further object
    // use the existing font instead of creating one over it.
    if (m_Font.GetSafeHandle() == nullptr) CreateSkinFont(m_Font, L"宋体", ANTIALIASED_QUALITY);
    m_ImageCheck.SetLoadInfo(IDB_MENU_CHECK, GetSkinModule(), false);
}

CSkinMenuAttribute::~CSkinMenuAttribute() {}

// ---------------------------------------------------------------------------
// Splitters

CSkinSplitterAttribute::CSkinSplitterAttribute() {}

CSkinSplitterAttribute::~CSkinSplitterAttribute() {}

bool CSkinSplitterAttribute::LoadSkinAttribute() {
    m_ImageHorzBar.SetLoadInfo(IDB_SPLITTER_HORZ, GetSkinModule(), false);
    m_ImageVertBar.SetLoadInfo(IDB_SPLITTER_VERT, GetSkinModule(), false);
    return true;
}

// ---------------------------------------------------------------------------
// Skinned window frames

CSkinWndAttribute::CSkinWndAttribute()
    : m_crBackFrame(0), m_crBackGround(0), m_crInsideBorder(0), m_crCaptionText(RGB(255, 255, 255)),
      m_crControlText(0), m_nButtonWidth(0), m_nButtonHeight(0), m_nCaptionHeight(0) {}

CSkinWndAttribute::~CSkinWndAttribute() {}

// Gives each frame image its load information, sets the colours and brushes, and then measures two
// of the images. The measuring has to stay last, since the sizes come from images that need their
// load information.
bool CSkinWndAttribute::LoadSkinAttribute() {
    HINSTANCE hModule = GetSkinModule();
    m_ImageButtonMin.SetLoadInfo(IDB_BT_MIN, hModule, false);
    m_ImageButtonMax.SetLoadInfo(IDB_BT_MAX, hModule, false);
    m_ImageButtonRestore.SetLoadInfo(IDB_BT_RESTORE, hModule, false);
    m_ImageButtonClose.SetLoadInfo(IDB_BT_CLOSE, hModule, false);
    m_ImageTitleLeft.SetLoadInfo(IDB_TITLE_LEFT, hModule, false);
    m_ImageTitleMid.SetLoadInfo(IDB_TITLE_MID, hModule, false);
    m_ImageTitleRight.SetLoadInfo(IDB_TITLE_RIGHT, hModule, false);
    m_ImageBottomLeft.SetLoadInfo(IDB_BOTTOM_LEFT, hModule, false);
    m_ImageBottomRight.SetLoadInfo(IDB_BOTTOM_RIGHT, hModule, false);
    m_ImageFrameLeft.SetLoadInfo(IDB_FRAME_LEFT, hModule, false);
    m_ImageFrameBottom.SetLoadInfo(IDB_FRAME_BOTTOM, hModule, false);
    m_ImageFrameRight.SetLoadInfo(IDB_FRAME_RIGHT, hModule, false);
    m_ImageCenter.SetLoadInfo(IDB_FRAME_CENTER, hModule, false);

    m_crBackFrame = RGB(229, 242, 255);
    m_crBackGround = RGB(206, 216, 225);
    m_crInsideBorder = RGB(85, 132, 174);
    // Replaces the white set by the constructor with a light grey.
    m_crCaptionText = RGB(200, 200, 200);
    m_crControlText = RGB(0, 0, 0);
    m_brBackFrame.DeleteObject();
    m_brBackGround.DeleteObject();
    m_brBackFrame.CreateSolidBrush(m_crBackFrame);
    m_brBackGround.CreateSolidBrush(m_crBackGround);

    // The two wrappers stay in scope to the end of the function, so they are held while the image
    // sizes are read below.
    CImageHandleEX TitleLeft(&m_ImageTitleLeft);
    CImageHandleEX ButtonClose(&m_ImageButtonClose);
    // The caption is as high as the left title bitmap, or 0 when that bitmap is not available.
    m_nCaptionHeight = TitleLeft.IsResourceValid() ? m_ImageTitleLeft.GetHeight() : 0;
    if (ButtonClose.IsResourceValid()) {
        m_nButtonHeight = m_ImageButtonClose.GetHeight();
        // The close bitmap is a strip of four equal pictures side by side, so one button takes a
        // quarter of its width: a strip 120 wide gives 30. The division drops a remainder. The
        // other button images are not measured.
        m_nButtonWidth = m_ImageButtonClose.GetWidth() / 4;
    } else {
        // Clears the sizes explicitly, so a repeated load without the bitmap does not keep the
        // earlier ones.
        m_nButtonHeight = 0;
        m_nButtonWidth = 0;
    }
    return true;
}

// ---------------------------------------------------------------------------

CONTROLS_C_API BOOL AlphaDrawImage(CDC* pDestDC, int xDest, int yDest, int cxDest, int cyDest, CDC* pSrcDC,
                                   int xSrc, int ySrc, int cxSrc, int cySrc, COLORREF crTransparent) {
    // Despite the name there is no blending: a source pixel is either skipped, when it equals
    // crTransparent, or copied whole. TransparentBlt does not mirror, so widths and heights must
    // not be negative.
    return ::TransparentBlt(pDestDC->GetSafeHdc(), xDest, yDest, cxDest, cyDest, pSrcDC->GetSafeHdc(), xSrc, ySrc,
                            cxSrc, cySrc, crTransparent);
}
