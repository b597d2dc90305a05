// The skin's shared look: the default font and one attribute object per
// control family (colours, brushes, fonts and the load information of the
// family's bitmaps in Controls.dll). LoadSkinResource fills them once a
// program starts; controls read them at every paint.
//
// The attribute objects are static members of the control classes that use
// them (CSkinButton::m_SkinAttribute and the others); all of them, with the
// default font and the menu font, are defined in SkinResourceManager.cpp in
// the order they must be built.
#pragma once
#include "framework/FwGdi.h"
#include "controls/ControlsExport.h"
#include "controls/SkinImage.h"

// Module of the skin bitmaps: Controls.dll itself.
inline HINSTANCE GetSkinModule() { return ::GetModuleHandleW(L"Controls.dll"); }

class CONTROLS_CLASS CSkinResourceManager {
public:
    virtual ~CSkinResourceManager();

    // Rebuilds the default font and loads the attribute objects; true when
    // every load succeeded (none can fail, even without bitmaps).
    static bool LoadSkinResource();
    // Null before the first LoadSkinResource.
    static HFONT GetDefaultFont();

    static CFont m_DefaultFont;
};

class CONTROLS_CLASS CSkinButtonAttribute : public CSkinResourceManager {
public:
    CSkinButtonAttribute();
    ~CSkinButtonAttribute() override;
    bool LoadSkinAttribute();

    COLORREF m_crTextColor;
    CSkinImageEX m_ImageButton;
};

class CONTROLS_CLASS CSkinEditAttribute : public CSkinResourceManager {
public:
    CSkinEditAttribute();
    ~CSkinEditAttribute() override;
    bool LoadSkinAttribute();

    COLORREF m_crFocusText;
    COLORREF m_crFocusBack;
    COLORREF m_crNormalText;
    COLORREF m_crNormalBack;
    COLORREF m_crReserved;
    COLORREF m_crDisable;
    COLORREF m_crBorder;
    CBrush m_brFocus;
    CBrush m_brNormal;
    CBrush m_brDisable;
    CFont m_Font;
};

class CONTROLS_CLASS CSkinHyperLinkAttribute : public CSkinResourceManager {
public:
    CSkinHyperLinkAttribute();
    ~CSkinHyperLinkAttribute() override;
    bool LoadSkinAttribute();

    COLORREF m_crHoverText;
    COLORREF m_crVisitedText;
    COLORREF m_crNormalText;
    COLORREF m_crBackColor;
};

class CONTROLS_CLASS CSkinListAttribute : public CSkinResourceManager {
public:
    CSkinListAttribute();
    ~CSkinListAttribute() override;
    bool LoadSkinAttribute();

    COLORREF m_crTextColor;
    CSkinImageEX m_ImageHeader;
};

// Complete after construction; LoadSkinResource does not touch it.
class CONTROLS_CLASS CSkinMenuAttribute : public CSkinResourceManager {
public:
    CSkinMenuAttribute();
    ~CSkinMenuAttribute() override;

    COLORREF m_crNormalText;
    COLORREF m_crSelectText;
    COLORREF m_crBarBack;
    COLORREF m_crSeparator;
    COLORREF m_crNormalBack;
    COLORREF m_crSelectBack;
    COLORREF m_crSelectBorder;
    int m_nItemHeight;
    int m_nBarWidth;
    CSkinImage m_ImageCheck;

    // Font of the menu items; made by the first menu attribute's constructor.
    static CFont m_Font;
};

class CONTROLS_CLASS CSkinSplitterAttribute : public CSkinResourceManager {
public:
    CSkinSplitterAttribute();
    ~CSkinSplitterAttribute() override;
    bool LoadSkinAttribute();

    CSkinImageEX m_ImageHorzBar;
    CSkinImageEX m_ImageVertBar;
};

class CONTROLS_CLASS CSkinWndAttribute : public CSkinResourceManager {
public:
    CSkinWndAttribute();
    ~CSkinWndAttribute() override;
    bool LoadSkinAttribute();

    COLORREF m_crBackFrame;
    COLORREF m_crBackGround;
    COLORREF m_crInsideBorder;
    COLORREF m_crCaptionText;
    COLORREF m_crControlText;
    int m_nButtonWidth;
    int m_nButtonHeight;
    int m_nCaptionHeight;
    CBrush m_brBackFrame;
    CBrush m_brBackGround;
    CSkinImageEX m_ImageButtonMin;
    CSkinImageEX m_ImageButtonMax;
    CSkinImageEX m_ImageButtonRestore;
    CSkinImageEX m_ImageButtonClose;
    CSkinImageEX m_ImageTitleLeft;
    CSkinImageEX m_ImageTitleMid;
    CSkinImageEX m_ImageTitleRight;
    CSkinImageEX m_ImageBottomLeft;
    CSkinImageEX m_ImageBottomRight;
    CSkinImageEX m_ImageFrameLeft;
    CSkinImageEX m_ImageFrameBottom;
    CSkinImageEX m_ImageFrameRight;
    CSkinImageEX m_ImageCenter;
};

// Copies the cx by cy block of the source to the destination, scaled from the
// source rectangle, leaving out the key colour. A null CDC passes a null DC.
CONTROLS_C_API BOOL AlphaDrawImage(CDC* pDestDC, int xDest, int yDest, int cxDest, int cyDest, CDC* pSrcDC,
                                   int xSrc, int ySrc, int cxSrc, int cySrc, COLORREF crTransparent);

// The unscaled forms: a cx by cy block from a source DC or from a bitmap.
inline BOOL AlphaDrawImage(CDC* pDestDC, int xDest, int yDest, int cxDest, int cyDest, CDC* pSrcDC, int xSrc,
                           int ySrc, COLORREF crTransparent) {
    return AlphaDrawImage(pDestDC, xDest, yDest, cxDest, cyDest, pSrcDC, xSrc, ySrc, cxDest, cyDest, crTransparent);
}
inline BOOL AlphaDrawImage(CDC* pDestDC, int xDest, int yDest, int cxDest, int cyDest, HBITMAP hSrcBitmap,
                           int xSrc, int ySrc, COLORREF crTransparent) {
    HDC hDestDC = pDestDC->GetSafeHdc();
    if (hDestDC == nullptr || hSrcBitmap == nullptr) return FALSE;
    CDC SrcDC;
    if (!SrcDC.Attach(::CreateCompatibleDC(hDestDC))) return FALSE;
    HGDIOBJ hOld = ::SelectObject(SrcDC.m_hDC, hSrcBitmap);
    BOOL bResult = AlphaDrawImage(pDestDC, xDest, yDest, cxDest, cyDest, &SrcDC, xSrc, ySrc, cxDest, cyDest,
                                  crTransparent);
    ::SelectObject(SrcDC.m_hDC, hOld);
    return bResult;  // SrcDC deletes its memory DC
}
