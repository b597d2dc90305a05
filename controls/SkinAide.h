// CSkinAide: frames of eight bitmap pieces round a rectangle (corners at their
// size, edges tiled) and the placing of a window inside such a frame.
// CHandleFont and CBoldDC_: fonts selected into a DC for one scope.
#pragma once
#include "framework/FwGdi.h"
#include "controls/ControlsExport.h"
#include "controls/SkinImage.h"

class CWnd;

// Piece order of the three records: top-left, top, top-right, left, right,
// bottom-left, bottom, bottom-right.
struct tagEncircleResource {
    const wchar_t* pszImageTL;
    const wchar_t* pszImageTM;
    const wchar_t* pszImageTR;
    const wchar_t* pszImageML;
    const wchar_t* pszImageMR;
    const wchar_t* pszImageBL;
    const wchar_t* pszImageBM;
    const wchar_t* pszImageBR;
};

struct tagEncircleImage {
    CSkinImageEX ImageTL;
    CSkinImageEX ImageTM;
    CSkinImageEX ImageTR;
    CSkinImageEX ImageML;
    CSkinImageEX ImageMR;
    CSkinImageEX ImageBL;
    CSkinImageEX ImageBM;
    CSkinImageEX ImageBR;
};

struct tagEncircleHandle {
    CImageHandleEX ImageHandleTL;
    CImageHandleEX ImageHandleTM;
    CImageHandleEX ImageHandleTR;
    CImageHandleEX ImageHandleML;
    CImageHandleEX ImageHandleMR;
    CImageHandleEX ImageHandleBL;
    CImageHandleEX ImageHandleBM;
    CImageHandleEX ImageHandleBR;
};

struct tagEncircleInfo {
    int nTBorder;  // height of the top edge piece
    int nBBorder;  // height of the bottom edge piece
    int nLBorder;  // width of the left edge piece
    int nRBorder;  // width of the right edge piece
};

class CONTROLS_CLASS CSkinAide {
protected:
    CSkinAide() {}
    virtual ~CSkinAide() {}

public:
    static bool SetEncircleResource(tagEncircleImage& EncircleImage, tagEncircleResource& EncircleResource,
                                    HINSTANCE hResInstance);
    static bool GetEncircleInfo(tagEncircleInfo& EncircleInfo, tagEncircleImage& EncircleImage);

    // False (and nothing drawn) unless all eight pieces are loaded.
    static bool DrawEncircleFrame(CDC* pDC, CRect& rcEncircle, tagEncircleHandle& EncircleHandle);
    static bool DrawEncircleFrame(CDC* pDC, CRect& rcEncircle, tagEncircleImage& EncircleImage);
    static bool DrawEncircleFrame(CDC* pDC, CRect& rcEncircle, tagEncircleHandle& EncircleHandle,
                                  COLORREF crTransparent);
    static bool DrawEncircleFrame(CDC* pDC, CRect& rcEncircle, tagEncircleImage& EncircleImage,
                                  COLORREF crTransparent);

    // The rectangle inside the frame.
    static bool CaleWindowRect(CRect& rcEncircle, tagEncircleInfo& EncircleInfo, CRect& rcControl);
    static bool CaleWindowRect(int nXPos, int nYPos, int nWidth, int nHeight, tagEncircleInfo& EncircleInfo,
                               CRect& rcControl);
    static bool CaleWindowRect(CRect& rcEncircle, tagEncircleImage& EncircleImage, CRect& rcControl);
    static bool CaleWindowRect(int nXPos, int nYPos, int nWidth, int nHeight, tagEncircleImage& EncircleImage,
                               CRect& rcControl);

    // Moves the window to the rectangle inside the frame.
    static bool SetWindowPos(CWnd* pWnd, CRect& rcEncircle, tagEncircleInfo& EncircleInfo);
    static bool SetWindowPos(CWnd* pWnd, CRect& rcEncircle, tagEncircleImage& EncircleImage);
    static bool SetWindowPos(CWnd* pWnd, int nXPos, int nYPos, int nWidth, int nHeight,
                             tagEncircleInfo& EncircleInfo);
    static bool SetWindowPos(CWnd* pWnd, int nXPos, int nYPos, int nWidth, int nHeight,
                             tagEncircleImage& EncircleImage);

    // The same through DeferWindowPos; hDwp receives the handle that call
    // returns (null when it failed).
    static bool DeferWindowPos(CWnd* pWnd, HDWP& hDwp, CRect& rcEncircle, tagEncircleInfo& EncircleInfo);
    static bool DeferWindowPos(CWnd* pWnd, HDWP& hDwp, CRect& rcEncircle, tagEncircleImage& EncircleImage);
    static bool DeferWindowPos(CWnd* pWnd, HDWP& hDwp, int nXPos, int nYPos, int nWidth, int nHeight,
                               tagEncircleInfo& EncircleInfo);
    static bool DeferWindowPos(CWnd* pWnd, HDWP& hDwp, int nXPos, int nYPos, int nWidth, int nHeight,
                               tagEncircleImage& EncircleImage);
};

// Creates a font and selects it into the DC until the scope ends.
class CONTROLS_CLASS CHandleFont {
public:
    CHandleFont(CDC* pDC, int nHeight, int nWeight, const wchar_t* pszFaceName, int nWidth = 0, int nEscapement = 0,
                int nOrientation = 0, BYTE cbItalic = FALSE, BYTE cbUnderline = FALSE, BYTE cbStrikeOut = FALSE,
                BYTE cbCharSet = DEFAULT_CHARSET, BYTE cbOutPrecision = OUT_DEFAULT_PRECIS,
                BYTE cbClipPrecision = CLIP_DEFAULT_PRECIS, BYTE cbQuality = DEFAULT_QUALITY,
                BYTE cbPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE);
    virtual ~CHandleFont();
    CHandleFont(const CHandleFont&) = delete;
    CHandleFont& operator=(const CHandleFont&) = delete;

    // Selects the previous font back and deletes this one.
    bool DeleteFontObject();
    CFont* GetFont() { return &m_Font; }

protected:
    CFont m_Font;
    HGDIOBJ m_hOldFont;
    CDC* m_pDC;
};

// Switches the DC's current font to bold (700) or normal (400) weight for
// the scope; nothing happens when it already has that weight.
class CONTROLS_CLASS CBoldDC_ {
public:
    CBoldDC_(HDC hDC, bool bBold);
    virtual ~CBoldDC_();
    CBoldDC_(const CBoldDC_&) = delete;
    CBoldDC_& operator=(const CBoldDC_&) = delete;

protected:
    CFont m_Font;
    HDC m_hDC;
    HGDIOBJ m_hOldFont;
};
