// Encircle frames of eight pieces, and the scoped font helpers.
#include "controls/SkinAide.h"
#include "framework/FwWnd.h"
#include <algorithm>

namespace {

// Draws a frame of eight image pieces round a rectangle, works out the space left inside it, moves
// windows into that space, and swaps fonts in a device context for one scope. Image overloads wrap
// their pieces in temporary handles and end in the same drawing routine as the handle overloads.
// The index tables share one order: 0 to 7 run top-left, top, top-right, left, right, bottom-left,
// bottom, bottom-right. The moving calls compute the inner rectangle first and then share two
// small helpers. The font helpers must be destroyed while their device context still exists.
CSkinImageEX* Pieces(tagEncircleImage& Images, int nIndex) {
    CSkinImageEX* pieces[8] = {&Images.ImageTL, &Images.ImageTM, &Images.ImageTR, &Images.ImageML,
                               &Images.ImageMR, &Images.ImageBL, &Images.ImageBM, &Images.ImageBR};
    return pieces[nIndex];
}

// The order must match Pieces and the numbering DrawFrame unpacks, or a piece lands on the wrong
// side. nIndex must lie in 0 to 7.
CImageHandleEX* Handles(tagEncircleHandle& Handle, int nIndex) {
    CImageHandleEX* handles[8] = {&Handle.ImageHandleTL, &Handle.ImageHandleTM, &Handle.ImageHandleTR,
                                  &Handle.ImageHandleML, &Handle.ImageHandleMR, &Handle.ImageHandleBL,
                                  &Handle.ImageHandleBM, &Handle.ImageHandleBR};
    return handles[nIndex];
}

// Draws one unscaled piece: a copy, or colour-keyed.
void DrawPiece(CDC* pDC, CSkinImageEX* pImage, int x, int y, int cx, int cy, bool bKeyed, COLORREF crKey) {
    // A piece without width or height is left out, which leaves a gap in the frame but does not
    // fail the call.
    if (cx <= 0 || cy <= 0) return;
    if (bKeyed)
        pImage->AlphaDrawImage(pDC, x, y, cx, cy, 0, 0, crKey);
    else
        pImage->BitBlt(pDC->GetSafeHdc(), x, y, cx, cy, 0, 0, SRCCOPY);
}

// Tiles the four edges between the corners, then lays the corners down last; the middle is not
// touched. Example: with L = 0, R = 100, corners 10 wide and a top piece 30 wide, tiles start at x
// = 10, 40 and 70, and the last is cut to min(30, 100 - 10 - 70) = 20 pixels so that it stops at
// the right corner.
bool DrawFrame(CDC* pDC, const CRect& rc, tagEncircleHandle& Handle, bool bKeyed, COLORREF crKey) {
    CSkinImageEX* p[8];
    for (int i = 0; i < 8; ++i) {
        // All pieces are checked before the first is drawn, so a missing one gives false and no
        // half-drawn frame.
        if (!Handles(Handle, i)->IsResourceValid()) return false;
        p[i] = Handles(Handle, i)->GetImageObject();
    }
    if (pDC->GetSafeHdc() == nullptr) return false;
    CSkinImageEX &TL = *p[0], &TM = *p[1], &TR = *p[2], &ML = *p[3], &MR = *p[4], &BL = *p[5], &BM = *p[6],
                 &BR = *p[7];
    const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;

    // With a width of zero x would not advance and the loop would not end. The other three edges
    // have the same guard in their own tiling direction.
    if (TM.GetWidth() > 0) {
        for (int x = L + TL.GetWidth(); x < R - TR.GetWidth(); x += TM.GetWidth())
            DrawPiece(pDC, &TM, x, T, std::min(TM.GetWidth(), R - TR.GetWidth() - x), TM.GetHeight(), bKeyed, crKey);
    }
    // Bounded by the bottom corners, whose widths may differ from the top ones, and placed up from
    // B by its own height.
    if (BM.GetWidth() > 0) {
        for (int x = L + BL.GetWidth(); x < R - BR.GetWidth(); x += BM.GetWidth())
            DrawPiece(pDC, &BM, x, B - BM.GetHeight(), std::min(BM.GetWidth(), R - BR.GetWidth() - x),
                      BM.GetHeight(), bKeyed, crKey);
    }
    // The sides tile downwards from the corner above to the corner below, and here the last tile
    // is cut in height.
    if (ML.GetHeight() > 0) {
        for (int y = T + TL.GetHeight(); y < B - BL.GetHeight(); y += ML.GetHeight())
            DrawPiece(pDC, &ML, L, y, ML.GetWidth(), std::min(ML.GetHeight(), B - BL.GetHeight() - y), bKeyed,
                      crKey);
    }
    if (MR.GetHeight() > 0) {
        for (int y = T + TR.GetHeight(); y < B - BR.GetHeight(); y += MR.GetHeight())
            DrawPiece(pDC, &MR, R - MR.GetWidth(), y, MR.GetWidth(), std::min(MR.GetHeight(), B - BR.GetHeight() - y),
                      bKeyed, crKey);
    }
    DrawPiece(pDC, &TL, L, T, TL.GetWidth(), TL.GetHeight(), bKeyed, crKey);
    DrawPiece(pDC, &TR, R - TR.GetWidth(), T, TR.GetWidth(), TR.GetHeight(), bKeyed, crKey);
    DrawPiece(pDC, &BL, L, B - BL.GetHeight(), BL.GetWidth(), BL.GetHeight(), bKeyed, crKey);
    DrawPiece(pDC, &BR, R - BR.GetWidth(), B - BR.GetHeight(), BR.GetWidth(), BR.GetHeight(), bKeyed, crKey);
    return true;
}

// Attaches a local handle to each image and holds all eight until the inner call has returned.
bool DrawFrame(CDC* pDC, const CRect& rc, tagEncircleImage& Images, bool bKeyed, COLORREF crKey) {
    tagEncircleHandle Handle;
    for (int i = 0; i < 8; ++i) Handles(Handle, i)->AttachResource(Pieces(Images, i));
    return DrawFrame(pDC, rc, Handle, bKeyed, crKey);
}

}  // namespace

bool CSkinAide::SetEncircleResource(tagEncircleImage& EncircleImage, tagEncircleResource& EncircleResource,
                                    HINSTANCE hResInstance) {
    const wchar_t* files[8] = {EncircleResource.pszImageTL, EncircleResource.pszImageTM,
                               EncircleResource.pszImageTR, EncircleResource.pszImageML,
                               EncircleResource.pszImageMR, EncircleResource.pszImageBL,
                               EncircleResource.pszImageBM, EncircleResource.pszImageBR};
    // The files table follows the index order of Pieces, which is what brings each name to its own
    // piece.
    for (int i = 0; i < 8; ++i) Pieces(EncircleImage, i)->SetLoadInfo(files[i], false);
    return true;
}

// Border thickness comes from the four edge pieces alone; the corners play no part. The handles
// are attached before the sizes are read and stay in scope until the return.
bool CSkinAide::GetEncircleInfo(tagEncircleInfo& EncircleInfo, tagEncircleImage& EncircleImage) {
    CImageHandleEX Top(&EncircleImage.ImageTM);
    CImageHandleEX Bottom(&EncircleImage.ImageBM);
    CImageHandleEX Left(&EncircleImage.ImageML);
    CImageHandleEX Right(&EncircleImage.ImageMR);
    EncircleInfo.nTBorder = EncircleImage.ImageTM.GetHeight();
    EncircleInfo.nBBorder = EncircleImage.ImageBM.GetHeight();
    EncircleInfo.nLBorder = EncircleImage.ImageML.GetWidth();
    EncircleInfo.nRBorder = EncircleImage.ImageMR.GetWidth();
    return true;
}

// The colour 0 has no effect here, because bKeyed is false and each piece is copied whole.
bool CSkinAide::DrawEncircleFrame(CDC* pDC, CRect& rcEncircle, tagEncircleHandle& EncircleHandle) {
    return DrawFrame(pDC, rcEncircle, EncircleHandle, false, 0);
}

bool CSkinAide::DrawEncircleFrame(CDC* pDC, CRect& rcEncircle, tagEncircleImage& EncircleImage) {
    return DrawFrame(pDC, rcEncircle, EncircleImage, false, 0);
}

bool CSkinAide::DrawEncircleFrame(CDC* pDC, CRect& rcEncircle, tagEncircleHandle& EncircleHandle,
                                  COLORREF crTransparent) {
    return DrawFrame(pDC, rcEncircle, EncircleHandle, true, crTransparent);
}

bool CSkinAide::DrawEncircleFrame(CDC* pDC, CRect& rcEncircle, tagEncircleImage& EncircleImage,
                                  COLORREF crTransparent) {
    return DrawFrame(pDC, rcEncircle, EncircleImage, true, crTransparent);
}

// Takes each border off its own side: a frame of (0, 0, 200, 100) with borders left 5, top 20,
// right 5, bottom 10 gives (5, 20, 195, 90). Nothing is clamped, so the frame must be at least as
// large as its two opposite borders together.
bool CSkinAide::CaleWindowRect(CRect& rcEncircle, tagEncircleInfo& EncircleInfo, CRect& rcControl) {
    rcControl.SetRect(rcEncircle.left + EncircleInfo.nLBorder, rcEncircle.top + EncircleInfo.nTBorder,
                      rcEncircle.right - EncircleInfo.nRBorder, rcEncircle.bottom - EncircleInfo.nBBorder);
    return true;
}

// Turns position and size into edges first: x = 10 with a width of 100 gives right = 110.
bool CSkinAide::CaleWindowRect(int nXPos, int nYPos, int nWidth, int nHeight, tagEncircleInfo& EncircleInfo,
                               CRect& rcControl) {
    CRect rcEncircle(nXPos, nYPos, nXPos + nWidth, nYPos + nHeight);
    return CaleWindowRect(rcEncircle, EncircleInfo, rcControl);
}

// Reads the border sizes afresh on each call. To place several windows in one frame, fetch the
// info once and use the overload that takes it.
bool CSkinAide::CaleWindowRect(CRect& rcEncircle, tagEncircleImage& EncircleImage, CRect& rcControl) {
    tagEncircleInfo Info;
    GetEncircleInfo(Info, EncircleImage);
    return CaleWindowRect(rcEncircle, Info, rcControl);
}

bool CSkinAide::CaleWindowRect(int nXPos, int nYPos, int nWidth, int nHeight, tagEncircleImage& EncircleImage,
                               CRect& rcControl) {
    tagEncircleInfo Info;
    GetEncircleInfo(Info, EncircleImage);
    return CaleWindowRect(nXPos, nYPos, nWidth, nHeight, Info, rcControl);
}

namespace {
// SWP_NOZORDER makes the null insert-after argument ignored. SWP_NOCOPYBITS drops the old client
// pixels, so the window is repainted at its new place.
const UINT MOVE_FLAGS = SWP_NOCOPYBITS | SWP_NOACTIVATE | SWP_NOZORDER;

bool MoveInside(CWnd* pWnd, const CRect& rc) {
    return ::SetWindowPos(pWnd->m_hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(), MOVE_FLAGS) != FALSE;
}

// Each call may return a different handle, so the new one replaces the caller's and must be used
// for the next window.
bool DeferInside(CWnd* pWnd, HDWP& hDwp, const CRect& rc) {
    // After a failure the handle stays null, so later calls in the same batch stop here and also
    // return false.
    if (hDwp == nullptr) return false;
    hDwp = ::DeferWindowPos(hDwp, pWnd->m_hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(), MOVE_FLAGS);
    return hDwp != nullptr;
}
}  // namespace

bool CSkinAide::SetWindowPos(CWnd* pWnd, CRect& rcEncircle, tagEncircleInfo& EncircleInfo) {
    if (pWnd == nullptr) return true;
    CRect rcControl;
    CaleWindowRect(rcEncircle, EncircleInfo, rcControl);
    return MoveInside(pWnd, rcControl);
}

bool CSkinAide::SetWindowPos(CWnd* pWnd, CRect& rcEncircle, tagEncircleImage& EncircleImage) {
    if (pWnd == nullptr) return false;
    CRect rcControl;
    CaleWindowRect(rcEncircle, EncircleImage, rcControl);
    return MoveInside(pWnd, rcControl);
}

bool CSkinAide::SetWindowPos(CWnd* pWnd, int nXPos, int nYPos, int nWidth, int nHeight,
                             tagEncircleInfo& EncircleInfo) {
    if (pWnd == nullptr) return false;
    CRect rcControl;
    CaleWindowRect(nXPos, nYPos, nWidth, nHeight, EncircleInfo, rcControl);
    return MoveInside(pWnd, rcControl);
}

bool CSkinAide::SetWindowPos(CWnd* pWnd, int nXPos, int nYPos, int nWidth, int nHeight,
                             tagEncircleImage& EncircleImage) {
    if (pWnd == nullptr) return false;
    CRect rcControl;
    CaleWindowRect(nXPos, nYPos, nWidth, nHeight, EncircleImage, rcControl);
    return MoveInside(pWnd, rcControl);
}

// Adds the move to a batch that the caller has opened; the window moves when the caller ends that
// batch.
bool CSkinAide::DeferWindowPos(CWnd* pWnd, HDWP& hDwp, CRect& rcEncircle, tagEncircleInfo& EncircleInfo) {
    if (pWnd == nullptr) return false;
    CRect rcControl;
    CaleWindowRect(rcEncircle, EncircleInfo, rcControl);
    return DeferInside(pWnd, hDwp, rcControl);
}

bool CSkinAide::DeferWindowPos(CWnd* pWnd, HDWP& hDwp, CRect& rcEncircle, tagEncircleImage& EncircleImage) {
    if (pWnd == nullptr) return false;
    CRect rcControl;
    CaleWindowRect(rcEncircle, EncircleImage, rcControl);
    return DeferInside(pWnd, hDwp, rcControl);
}

bool CSkinAide::DeferWindowPos(CWnd* pWnd, HDWP& hDwp, int nXPos, int nYPos, int nWidth, int nHeight,
                               tagEncircleInfo& EncircleInfo) {
    if (pWnd == nullptr) return false;
    CRect rcControl;
    CaleWindowRect(nXPos, nYPos, nWidth, nHeight, EncircleInfo, rcControl);
    return DeferInside(pWnd, hDwp, rcControl);
}

bool CSkinAide::DeferWindowPos(CWnd* pWnd, HDWP& hDwp, int nXPos, int nYPos, int nWidth, int nHeight,
                               tagEncircleImage& EncircleImage) {
    if (pWnd == nullptr) return false;
    CRect rcControl;
    CaleWindowRect(nXPos, nYPos, nWidth, nHeight, EncircleImage, rcControl);
    return DeferInside(pWnd, hDwp, rcControl);
}

// ---------------------------------------------------------------------------

CHandleFont::CHandleFont(CDC* pDC, int nHeight, int nWeight, const wchar_t* pszFaceName, int nWidth,
                         int nEscapement, int nOrientation, BYTE cbItalic, BYTE cbUnderline, BYTE cbStrikeOut,
                         BYTE cbCharSet, BYTE cbOutPrecision, BYTE cbClipPrecision, BYTE cbQuality,
                         BYTE cbPitchAndFamily)
    : m_hOldFont(nullptr), m_pDC(pDC) {
    m_Font.CreateFont(nHeight, nWidth, nEscapement, nOrientation, nWeight, cbItalic, cbUnderline, cbStrikeOut,
                      cbCharSet, cbOutPrecision, cbClipPrecision, cbQuality, cbPitchAndFamily, pszFaceName);
    HDC hDC = pDC->GetSafeHdc();
    // The font is selected when both the DC and the font exist. Otherwise m_hOldFont stays null
    // and there is nothing to put back later.
    if (hDC != nullptr && m_Font.GetSafeHandle() != nullptr) m_hOldFont = ::SelectObject(hDC, m_Font.GetSafeHandle());
}

CHandleFont::~CHandleFont() { DeleteFontObject(); }

bool CHandleFont::DeleteFontObject() {
    // A second call ends here, since the first clears m_pDC. That lets a caller drop the font
    // early and leaves the destructor with nothing to do.
    if (m_pDC == nullptr || m_pDC->GetSafeHdc() == nullptr) return true;
    try {
        // The old font goes back first, because a font must not be deleted while it is selected
        // into a DC.
        if (m_hOldFont != nullptr) ::SelectObject(m_pDC->GetSafeHdc(), m_hOldFont);
        m_Font.DeleteObject();
        m_pDC = nullptr;
        m_hOldFont = nullptr;
    } catch (...) {
        return false;
    }
    return true;
}

// Copies the current font's description, changes the weight alone and selects the result, so face,
// height and style stay the same.
CBoldDC_::CBoldDC_(HDC hDC, bool bBold) : m_hDC(hDC), m_hOldFont(nullptr) {
    if (hDC == nullptr) return;
    LOGFONTW LogFont = {};
    HGDIOBJ hCurrent = ::GetCurrentObject(hDC, OBJ_FONT);
    if (hCurrent == nullptr || ::GetObjectW(hCurrent, sizeof(LogFont), &LogFont) == 0) return;
    // Exactly 700 counts as bold. A font of weight 600 is raised to 700 when bBold is true and
    // left at 600 when it is false.
    const bool bIsBold = LogFont.lfWeight == FW_BOLD;
    if (bBold == bIsBold) return;
    LogFont.lfWeight = bBold ? FW_BOLD : FW_NORMAL;
    // On this and the earlier returns m_hOldFont is still null, which tells the destructor that
    // the DC was not changed.
    if (!m_Font.CreateFontIndirect(&LogFont)) return;
    m_hOldFont = ::SelectObject(hDC, m_Font.GetSafeHandle());
}

CBoldDC_::~CBoldDC_() {
    // Puts the old font back before the new one is deleted below; m_hDC must still be valid here.
    if (m_hOldFont != nullptr) ::SelectObject(m_hDC, m_hOldFont);
    m_hOldFont = nullptr;
    m_Font.DeleteObject();
}
