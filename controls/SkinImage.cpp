// Image holders of the skin: bitmaps drawn with the blit functions, lazily
// loaded bitmaps with lock counts, and alpha pictures.
#include "controls/SkinImage.h"
#include "controls/SkinStream.h"
#include "framework/FwGdiPlus.h"
#include <objidl.h>
#include <algorithm>
#include <vector>

namespace {

// A top-down 32-bit DIB section; pBits receives its pixels (B, G, R, x).
HBITMAP Create32BitDib(HDC hDC, int cx, int cy, DWORD** ppBits) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hDC, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    *ppBits = static_cast<DWORD*>(pBits);
    return hBitmap;
}

// A 32-bit pixel (blue in the lowest byte) against a COLORREF key.
inline bool IsKeyPixel(DWORD dwPixel, COLORREF crKey) {
    return (BYTE)dwPixel == GetBValue(crKey) && (BYTE)(dwPixel >> 8) == GetGValue(crKey) &&
           (BYTE)(dwPixel >> 16) == GetRValue(crKey);
}

// Blends the visible part of the source (selected in hSrcDC) into hDestDC
// with a constant alpha, leaving out the key colour.
void BlendKeyed(HDC hDestDC, HDC hSrcDC, const tagImageRender& r, COLORREF crKey, BYTE cbAlpha) {
    HDC hWorkDC = ::CreateCompatibleDC(hDestDC);
    if (hWorkDC == nullptr) return;
    DWORD* pSource = nullptr;
    DWORD* pDest = nullptr;
    HBITMAP hSource = Create32BitDib(hDestDC, r.cxRender, r.cyRender, &pSource);
    HBITMAP hDest = Create32BitDib(hDestDC, r.cxRender, r.cyRender, &pDest);
    if (hSource != nullptr && hDest != nullptr) {
        HGDIOBJ hOld = ::SelectObject(hWorkDC, hSource);
        ::BitBlt(hWorkDC, 0, 0, r.cxRender, r.cyRender, hSrcDC, r.nXImage, r.nYImage, SRCCOPY);
        ::SelectObject(hWorkDC, hDest);
        ::BitBlt(hWorkDC, 0, 0, r.cxRender, r.cyRender, hDestDC, r.nXScreen, r.nYScreen, SRCCOPY);
        ::GdiFlush();
        const double a = cbAlpha / 255.0;
        const size_t nCount = (size_t)r.cxRender * (size_t)r.cyRender;
        for (size_t i = 0; i < nCount; ++i) {
            const DWORD s = pSource[i];
            if (IsKeyPixel(s, crKey)) continue;
            const DWORD d = pDest[i];
            DWORD out = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const double vs = (double)((s >> shift) & 0xFF);
                const double vd = (double)((d >> shift) & 0xFF);
                out |= (DWORD)(BYTE)(int)(a * vs + (1.0 - a) * vd) << shift;
            }
            pDest[i] = out;
        }
        ::BitBlt(hDestDC, r.nXScreen, r.nYScreen, r.cxRender, r.cyRender, hWorkDC, 0, 0, SRCCOPY);
        ::SelectObject(hWorkDC, hOld);
    }
    if (hSource != nullptr) ::DeleteObject(hSource);
    if (hDest != nullptr) ::DeleteObject(hDest);
    ::DeleteDC(hWorkDC);
}

// The visible part of a request within the clip box of hDC; false when
// nothing of it is visible.
bool VisiblePart(CSkinImage* pImage, HDC hDC, int xDest, int yDest, int cx, int cy, int xSrc, int ySrc,
                 tagImageRender& r) {
    CRect rcClip;
    ::GetClipBox(hDC, &rcClip);
    pImage->GetDrawImageArea(xDest, yDest, cx, cy, xSrc, ySrc, rcClip, r);
    return r.cxRender > 0 && r.cyRender > 0;
}

void ClipRender(int xDest, int yDest, int cx, int cy, int xSrc, int ySrc, const RECT& rcClip,
                tagImageRender& r) {
    r.nXScreen = std::max((int)rcClip.left, xDest);
    r.nYScreen = std::max((int)rcClip.top, yDest);
    r.cxRender = std::min(xDest + cx, (int)rcClip.right) - r.nXScreen;
    r.cyRender = std::min(yDest + cy, (int)rcClip.bottom) - r.nYScreen;
    r.nXImage = r.nXScreen + xSrc - xDest;
    r.nYImage = r.nYScreen + ySrc - yDest;
}

}  // namespace

// ---------------------------------------------------------------------------
// CSkinImage

CSkinImage::CSkinImage()
    : m_hBitmap(nullptr), m_nWidth(0), m_nHeight(0), m_bKeepLoaded(false), m_uResourceID(0),
      m_hResourceDLL(nullptr) {}

CSkinImage::~CSkinImage() {
    if (m_hBitmap != nullptr) ::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
}

void CSkinImage::MeasureResource(HINSTANCE hResourceDLL, UINT uResourceID) {
    m_nWidth = m_nHeight = 0;
    CImage Measure;
    HBITMAP hDib = (HBITMAP)::LoadImageW(hResourceDLL, MAKEINTRESOURCEW(uResourceID), IMAGE_BITMAP, 0, 0,
                                         LR_DEFAULTSIZE | LR_CREATEDIBSECTION);
    if (hDib == nullptr) return;
    Measure.Attach(hDib);
    m_nWidth = Measure.GetWidth();
    m_nHeight = Measure.GetHeight();
    Measure.Destroy();
}

bool CSkinImage::SetLoadInfo(UINT uResourceID, HINSTANCE hResourceDLL, bool bKeepLoaded) {
    m_bKeepLoaded = bKeepLoaded;
    if (!bKeepLoaded) {
        m_uResourceID = uResourceID;
        m_hResourceDLL = hResourceDLL;
    }
    // A second call must not lose the first bitmap.
    if (m_hBitmap != nullptr) ::DeleteObject(m_hBitmap);
    m_hBitmap = (HBITMAP)::LoadImageW(hResourceDLL, MAKEINTRESOURCEW(uResourceID), IMAGE_BITMAP, 0, 0,
                                      LR_DEFAULTSIZE);
    MeasureResource(hResourceDLL, uResourceID);
    return true;
}

bool CSkinImage::Load(const wchar_t* pszFileName) {
    m_bKeepLoaded = true;
    if (m_hBitmap != nullptr) ::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    m_nWidth = m_nHeight = 0;
    if (pszFileName == nullptr) return true;
    m_hBitmap = (HBITMAP)::LoadImageW(nullptr, pszFileName, IMAGE_BITMAP, 0, 0,
                                      LR_DEFAULTSIZE | LR_LOADFROMFILE);
    CImage Measure;
    if (SUCCEEDED(Measure.Load(pszFileName))) {
        m_nWidth = Measure.GetWidth();
        m_nHeight = Measure.GetHeight();
    }
    return true;
}

bool CSkinImage::Attach(HBITMAP hBitmap) {
    if (hBitmap == nullptr) return false;
    if (m_hBitmap != nullptr && m_hBitmap != hBitmap) ::DeleteObject(m_hBitmap);
    m_hBitmap = hBitmap;
    m_bKeepLoaded = true;
    BITMAP bm = {};
    if (::GetObjectW(hBitmap, sizeof(bm), &bm) != 0) {
        m_nWidth = bm.bmWidth;
        m_nHeight = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
    } else {
        m_nWidth = m_nHeight = 0;
    }
    return true;
}

void CSkinImage::Destroy() { RemoveLoadInfo(); }

bool CSkinImage::RemoveLoadInfo() {
    if (m_hBitmap != nullptr) {
        // The handle is cleared with the bitmap, so nothing frees it twice.
        ::DeleteObject(m_hBitmap);
        m_hBitmap = nullptr;
        if (m_bKeepLoaded) m_nWidth = m_nHeight = 0;
        return true;
    }
    if (!m_bKeepLoaded) return false;
    m_hResourceDLL = nullptr;
    m_uResourceID = 0;
    m_bKeepLoaded = false;
    m_nWidth = m_nHeight = 0;
    return true;
}

bool CSkinImage::IsNull() {
    if (m_hBitmap != nullptr) return false;
    if (!m_bKeepLoaded && m_hResourceDLL != nullptr && m_uResourceID != 0) return false;
    return true;
}

int CSkinImage::GetWidth() { return (m_hBitmap != nullptr || m_bKeepLoaded) ? m_nWidth : 0; }

int CSkinImage::GetHeight() { return (m_hBitmap != nullptr || m_bKeepLoaded) ? m_nHeight : 0; }

HBITMAP CSkinImage::GetDrawBitmap(bool& bTemporary) {
    bTemporary = false;
    if (m_bKeepLoaded) return m_hBitmap;
    HBITMAP hCopy = (HBITMAP)::LoadImageW(m_hResourceDLL, MAKEINTRESOURCEW(m_uResourceID), IMAGE_BITMAP, 0, 0,
                                          LR_DEFAULTSIZE);
    bTemporary = hCopy != nullptr;
    return hCopy;
}

// The source bitmap selected into a memory DC for the length of one draw.
namespace {
class CSourceDC {
public:
    CSourceDC(HBITMAP hBitmap, bool bTemporary, HDC hCompatible)
        : m_hBitmap(hBitmap), m_bTemporary(bTemporary), m_hDC(nullptr), m_hOld(nullptr) {
        if (hBitmap == nullptr) return;
        m_hDC = ::CreateCompatibleDC(hCompatible);
        if (m_hDC != nullptr) m_hOld = ::SelectObject(m_hDC, hBitmap);
    }
    ~CSourceDC() {
        if (m_hDC != nullptr) {
            ::SelectObject(m_hDC, m_hOld);
            ::DeleteDC(m_hDC);
        }
        if (m_bTemporary) ::DeleteObject(m_hBitmap);
    }
    HDC Get() const { return m_hDC; }

private:
    HBITMAP m_hBitmap;
    bool m_bTemporary;
    HDC m_hDC;
    HGDIOBJ m_hOld;
};
}  // namespace

#define SKIN_SOURCE_DC(name, hCompatible)                 \
    bool name##Temp = false;                              \
    HBITMAP name##Bitmap = GetDrawBitmap(name##Temp);     \
    CSourceDC name(name##Bitmap, name##Temp, hCompatible)

bool CSkinImage::BitBlt(HDC hDestDC, int xDest, int yDest) {
    if (!CanDraw()) return false;
    SKIN_SOURCE_DC(Source, hDestDC);
    if (Source.Get() != nullptr)
        ::BitBlt(hDestDC, xDest, yDest, m_nWidth, m_nHeight, Source.Get(), 0, 0, SRCCOPY);
    return true;
}

bool CSkinImage::BitBlt(HDC hDestDC, int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc) {
    if (!CanDraw()) return false;
    SKIN_SOURCE_DC(Source, hDestDC);
    if (Source.Get() != nullptr) ::BitBlt(hDestDC, xDest, yDest, cxDest, cyDest, Source.Get(), xSrc, ySrc, SRCCOPY);
    return true;
}

bool CSkinImage::StretchBlt(HDC hDestDC, int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc,
                            int cxSrc, int cySrc) {
    if (!CanDraw()) return false;
    SKIN_SOURCE_DC(Source, hDestDC);
    if (Source.Get() != nullptr)
        ::StretchBlt(hDestDC, xDest, yDest, cxDest, cyDest, Source.Get(), xSrc, ySrc, cxSrc, cySrc, SRCCOPY);
    return true;
}

bool CSkinImage::TransparentBlt(CDC* pDestDC, int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc,
                                int cxSrc, int cySrc, COLORREF crTransparent) {
    return DrawKeyed(pDestDC->GetSafeHdc(), xDest, yDest, cxDest, cyDest, xSrc, ySrc, cxSrc, cySrc, crTransparent);
}

bool CSkinImage::TransparentBlt(HDC hDestDC, const RECT& rcDest, const RECT& rcSrc, COLORREF crTransparent) {
    return DrawKeyed(hDestDC, rcDest.left, rcDest.top, rcDest.right - rcDest.left, rcDest.bottom - rcDest.top,
                     rcSrc.left, rcSrc.top, rcSrc.right - rcSrc.left, rcSrc.bottom - rcSrc.top, crTransparent);
}

bool CSkinImage::DrawKeyed(HDC hDestDC, int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc,
                           int cxSrc, int cySrc, COLORREF crTransparent) {
    if (!CanDraw()) return false;
    SKIN_SOURCE_DC(Source, hDestDC);
    if (Source.Get() != nullptr && hDestDC != nullptr)
        ::TransparentBlt(hDestDC, xDest, yDest, cxDest, cyDest, Source.Get(), xSrc, ySrc, cxSrc, cySrc,
                         crTransparent);
    return true;
}

bool CSkinImage::AlphaDrawImage(CDC* pDestDC, int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc,
                                COLORREF crTransparent) {
    return TransparentBlt(pDestDC, xDest, yDest, cxDest, cyDest, xSrc, ySrc, m_nWidth, m_nHeight, crTransparent);
}

bool CSkinImage::AlphaDrawImage(CDC* pDestDC, int xDest, int yDest, COLORREF crTransparent) {
    return AlphaDrawImage(pDestDC, xDest, yDest, m_nWidth, m_nHeight, 0, 0, crTransparent);
}

bool CSkinImage::BlendDrawImage(CDC* pDestDC, int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc,
                                COLORREF crTransparent, BYTE cbAlphaDepth) {
    if (!CanDraw()) return false;
    HDC hDestDC = pDestDC->GetSafeHdc();
    if (hDestDC == nullptr) return true;
    tagImageRender Render;
    if (!VisiblePart(this, hDestDC, xDest, yDest, cxDest, cyDest, xSrc, ySrc, Render)) return true;
    SKIN_SOURCE_DC(Source, hDestDC);
    if (Source.Get() != nullptr) BlendKeyed(hDestDC, Source.Get(), Render, crTransparent, cbAlphaDepth);
    return true;
}

bool CSkinImage::BlendDrawImage(CDC* pDestDC, int xDest, int yDest, COLORREF crTransparent, BYTE cbAlphaDepth) {
    return BlendDrawImage(pDestDC, xDest, yDest, m_nWidth, m_nHeight, 0, 0, crTransparent, cbAlphaDepth);
}

bool CSkinImage::GetDrawImageArea(int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc, CRect& rcClip,
                                  tagImageRender& ImageRender) {
    ClipRender(xDest, yDest, cxDest, cyDest, xSrc, ySrc, rcClip, ImageRender);
    return true;
}

#undef SKIN_SOURCE_DC

// ---------------------------------------------------------------------------
// CSkinImageEX

CSkinImageEX::CSkinImageEX() : m_nRefCount(0), m_bKeepLoaded(false) {}

CSkinImageEX::~CSkinImageEX() {
    // The bitmap goes whatever the count.
    if (!IsNull()) Destroy();
}

bool CSkinImageEX::SetLoadInfo(UINT uResourceID, HINSTANCE hResourceDLL, bool bKeepLoaded) {
    const int nLocks = m_nRefCount - (m_bKeepLoaded ? 1 : 0);
    if (!IsNull()) Destroy();
    m_nRefCount = 0;
    m_bKeepLoaded = bKeepLoaded;
    m_ImageLoadInfo.uResourceID = uResourceID;
    m_ImageLoadInfo.hResourceDLL = hResourceDLL;
    m_ImageLoadInfo.strFileName.Empty();
    for (int i = nLocks + (bKeepLoaded ? 1 : 0); i > 0; --i) LockResource();
    return true;
}

bool CSkinImageEX::SetLoadInfo(const wchar_t* pszFileName, bool bKeepLoaded) {
    const int nLocks = m_nRefCount - (m_bKeepLoaded ? 1 : 0);
    if (!IsNull()) Destroy();
    m_nRefCount = 0;
    m_bKeepLoaded = bKeepLoaded;
    m_ImageLoadInfo.uResourceID = 0;
    m_ImageLoadInfo.hResourceDLL = nullptr;
    m_ImageLoadInfo.strFileName = pszFileName != nullptr ? pszFileName : L"";
    for (int i = nLocks + (bKeepLoaded ? 1 : 0); i > 0; --i) LockResource();
    return true;
}

bool CSkinImageEX::SetLoadInfo(const tagImageLoadInfo& LoadInfo) {
    const int nLocks = m_nRefCount - (m_bKeepLoaded ? 1 : 0);
    const bool bKeepLoaded = LoadInfo.hResourceDLL == nullptr;
    tagImageLoadInfo Copy = LoadInfo;  // LoadInfo may be our own
    if (!IsNull()) Destroy();
    m_nRefCount = 0;
    m_bKeepLoaded = bKeepLoaded;
    m_ImageLoadInfo = Copy;
    for (int i = nLocks + (bKeepLoaded ? 1 : 0); i > 0; --i) LockResource();
    return true;
}

bool CSkinImageEX::GetLoadInfo(tagImageLoadInfo& LoadInfo) {
    LoadInfo = m_ImageLoadInfo;
    return IsSetLoadInfo();
}

bool CSkinImageEX::IsSetLoadInfo() {
    return m_ImageLoadInfo.hResourceDLL != nullptr || !m_ImageLoadInfo.strFileName.IsEmpty();
}

bool CSkinImageEX::RemoveLoadInfo() {
    m_ImageLoadInfo.uResourceID = 0;
    m_ImageLoadInfo.hResourceDLL = nullptr;
    m_ImageLoadInfo.strFileName.Empty();
    return true;
}

int CSkinImageEX::LockResource() {
    if (IsNull()) {
        if (m_ImageLoadInfo.hResourceDLL != nullptr) {
            HBITMAP hBitmap = (HBITMAP)::LoadImageW(m_ImageLoadInfo.hResourceDLL,
                                                    MAKEINTRESOURCEW(m_ImageLoadInfo.uResourceID), IMAGE_BITMAP,
                                                    0, 0, LR_CREATEDIBSECTION);
            if (hBitmap != nullptr) Attach(hBitmap);
        } else if (!m_ImageLoadInfo.strFileName.IsEmpty()) {
            Load(m_ImageLoadInfo.strFileName);
        }
        if (IsNull()) return 0;
    }
    return ++m_nRefCount;
}

int CSkinImageEX::UnLockResource() {
    if (m_nRefCount > 0) --m_nRefCount;
    if (m_nRefCount == 0 && !IsNull()) Destroy();
    return m_nRefCount;
}

int CSkinImageEX::GetReferenceCount() { return m_nRefCount; }

bool CSkinImageEX::AlphaDrawImage(CDC* pDestDC, int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc,
                                  COLORREF crTransparent) {
    if (IsNull()) return false;
    TransparentBlt(pDestDC->GetSafeHdc(), xDest, yDest, cxDest, cyDest, xSrc, ySrc, cxDest, cyDest,
                   crTransparent);
    return true;
}

bool CSkinImageEX::AlphaDrawImage(CDC* pDestDC, int xDest, int yDest, COLORREF crTransparent) {
    if (!IsNull()) AlphaDrawImage(pDestDC, xDest, yDest, GetWidth(), GetHeight(), 0, 0, crTransparent);
    return true;
}

bool CSkinImageEX::BlendDrawImage(CDC* pDestDC, int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc,
                                  COLORREF crTransparent, BYTE cbAlphaDepth) {
    if (IsNull()) return false;
    HDC hDestDC = pDestDC->GetSafeHdc();
    if (hDestDC == nullptr) return true;
    CRect rcClip;
    ::GetClipBox(hDestDC, &rcClip);
    tagImageRender Render;
    ClipRender(xDest, yDest, cxDest, cyDest, xSrc, ySrc, rcClip, Render);
    if (Render.cxRender <= 0 || Render.cyRender <= 0) return true;
    HDC hSrcDC = GetDC();
    if (hSrcDC != nullptr) {
        BlendKeyed(hDestDC, hSrcDC, Render, crTransparent, cbAlphaDepth);
        ReleaseDC();
    }
    return true;
}

bool CSkinImageEX::BlendDrawImage(CDC* pDestDC, int xDest, int yDest, COLORREF crTransparent, BYTE cbAlphaDepth) {
    if (!IsNull())
        BlendDrawImage(pDestDC, xDest, yDest, GetWidth(), GetHeight(), 0, 0, crTransparent, cbAlphaDepth);
    return true;
}

bool CSkinImageEX::CreateImageRegion(CRgn& ImageRgn, int x, int y, int cx, int cy, COLORREF crTransparent) {
    if (IsNull()) return false;
    if (ImageRgn.GetSafeHandle() != nullptr) return false;
    if (x + cx > GetWidth()) cx = GetWidth() - x;
    if (y + cy > GetHeight()) cy = GetHeight() - y;
    if (!ImageRgn.CreateRectRgn(0, 0, 0, 0)) return false;
    if (cx <= 0 || cy <= 0) return true;

    HDC hScreenDC = ::GetDC(nullptr);
    HDC hWorkDC = ::CreateCompatibleDC(hScreenDC);
    DWORD* pBits = nullptr;
    HBITMAP hCopy = Create32BitDib(hScreenDC, cx, cy, &pBits);
    ::ReleaseDC(nullptr, hScreenDC);
    if (hWorkDC == nullptr || hCopy == nullptr) {
        if (hCopy != nullptr) ::DeleteObject(hCopy);
        if (hWorkDC != nullptr) ::DeleteDC(hWorkDC);
        return true;
    }
    HGDIOBJ hOld = ::SelectObject(hWorkDC, hCopy);
    HDC hSrcDC = GetDC();
    ::BitBlt(hWorkDC, 0, 0, cx, cy, hSrcDC, x, y, SRCCOPY);
    ReleaseDC();
    ::GdiFlush();

    // Runs of non-key pixels, row by row, gathered into one region.
    std::vector<RECT> runs;
    for (int j = 0; j < cy; ++j) {
        const DWORD* pRow = pBits + (size_t)j * (size_t)cx;
        int i = 0;
        while (i < cx) {
            while (i < cx && IsKeyPixel(pRow[i], crTransparent)) ++i;
            const int m = i;
            while (i < cx && !IsKeyPixel(pRow[i], crTransparent)) ++i;
            if (i > m) runs.push_back(RECT{m, j, i, j + 1});
        }
    }
    ::SelectObject(hWorkDC, hOld);
    ::DeleteObject(hCopy);
    ::DeleteDC(hWorkDC);

    const size_t nChunk = 4000;
    for (size_t first = 0; first < runs.size(); first += nChunk) {
        const size_t n = std::min(nChunk, runs.size() - first);
        std::vector<BYTE> data(sizeof(RGNDATAHEADER) + n * sizeof(RECT));
        RGNDATA* pData = reinterpret_cast<RGNDATA*>(data.data());
        pData->rdh.dwSize = sizeof(RGNDATAHEADER);
        pData->rdh.iType = RDH_RECTANGLES;
        pData->rdh.nCount = (DWORD)n;
        pData->rdh.nRgnSize = (DWORD)(n * sizeof(RECT));
        ::SetRect(&pData->rdh.rcBound, 0, 0, cx, cy);
        memcpy(pData->Buffer, &runs[first], n * sizeof(RECT));
        HRGN hPart = ::ExtCreateRegion(nullptr, (DWORD)data.size(), pData);
        if (hPart != nullptr) {
            ::CombineRgn((HRGN)ImageRgn.GetSafeHandle(), (HRGN)ImageRgn.GetSafeHandle(), hPart, RGN_OR);
            ::DeleteObject(hPart);
        }
    }
    return true;
}

bool CSkinImageEX::CreateImageRegion(CRgn& ImageRgn, COLORREF crTransparent) {
    CreateImageRegion(ImageRgn, 0, 0, GetWidth(), GetHeight(), crTransparent);
    return true;
}

// ---------------------------------------------------------------------------
// Handles

CImageHandle::CImageHandle(CSkinImage* pImage) : m_pImage(pImage) {}

CImageHandle::~CImageHandle() {}

bool CImageHandle::IsAttached() { return m_pImage != nullptr; }

bool CImageHandle::IsResourceValid() { return m_pImage != nullptr; }

bool CImageHandle::DetchResource() { return false; }

bool CImageHandle::AttachResource(IGDIResource*) { return false; }

HBITMAP CImageHandle::GetBitmapHandle() { return IsResourceValid() ? (HBITMAP)*m_pImage : nullptr; }

CImageHandleEX::CImageHandleEX(CSkinImageEX* pImage) : m_pImage(nullptr) {
    if (pImage != nullptr && static_cast<IGDIResource*>(pImage)->LockResource() > 0) m_pImage = pImage;
}

CImageHandleEX::~CImageHandleEX() {
    if (m_pImage != nullptr) {
        static_cast<IGDIResource*>(m_pImage)->UnLockResource();
        m_pImage = nullptr;
    }
}

bool CImageHandleEX::IsAttached() { return m_pImage != nullptr; }

bool CImageHandleEX::IsResourceValid() { return m_pImage != nullptr && !m_pImage->IsNull(); }

bool CImageHandleEX::DetchResource() {
    if (m_pImage == nullptr) return false;
    static_cast<IGDIResource*>(m_pImage)->UnLockResource();
    m_pImage = nullptr;
    return true;
}

bool CImageHandleEX::AttachResource(IGDIResource* pResource) {
    DetchResource();
    if (pResource == nullptr || pResource->LockResource() < 1) return false;
    m_pImage = static_cast<CSkinImageEX*>(pResource);
    return true;
}

HBITMAP CImageHandleEX::GetBitmapHandle() { return IsResourceValid() ? (HBITMAP)*m_pImage : nullptr; }

// ---------------------------------------------------------------------------
// CPngImage

IStream* CreateResourceStream(HINSTANCE hInstance, const wchar_t* pszName, const wchar_t* pszType) {
    if (pszName == nullptr) return nullptr;
    HRSRC hResource = ::FindResourceW(hInstance, pszName, pszType);
    if (hResource == nullptr) return nullptr;
    HGLOBAL hData = ::LoadResource(hInstance, hResource);
    const void* pData = hData != nullptr ? ::LockResource(hData) : nullptr;
    const DWORD cbData = ::SizeofResource(hInstance, hResource);
    if (pData == nullptr || cbData == 0) return nullptr;
    IStream* pStream = nullptr;
    if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, &pStream)) || pStream == nullptr) return nullptr;
    ULONG cbWritten = 0;
    LARGE_INTEGER zero = {};
    if (FAILED(pStream->Write(pData, cbData, &cbWritten)) || cbWritten != cbData ||
        FAILED(pStream->Seek(zero, STREAM_SEEK_SET, nullptr))) {
        pStream->Release();
        return nullptr;
    }
    return pStream;
}

CPngImage::CPngImage() : m_pImage(nullptr) {}

CPngImage::~CPngImage() { DestroyImage(); }

bool CPngImage::LoadImageW(const wchar_t* pszFileName) {
    if (m_pImage != nullptr || pszFileName == nullptr) return false;
    if (!AfxEnsureGdiPlus()) return false;
    m_pImage = new (std::nothrow) CImage();
    if (m_pImage == nullptr) return false;
    m_pImage->Load(pszFileName);
    if (m_pImage->IsNull()) {
        DestroyImage();
        return false;
    }
    ProcessAlphaChanel();
    return m_pImage != nullptr;
}

bool CPngImage::LoadImageW(HINSTANCE hInstance, const wchar_t* pszResourceName) {
    if (m_pImage != nullptr || pszResourceName == nullptr) return false;
    if (!AfxEnsureGdiPlus()) return false;
    IStream* pStream = CreateResourceStream(hInstance, pszResourceName, L"PNG");
    if (pStream == nullptr) return false;
    bool bLoaded = false;
    m_pImage = new (std::nothrow) CImage();
    if (m_pImage != nullptr) {
        m_pImage->Load(pStream);
        bLoaded = !m_pImage->IsNull();
    }
    pStream->Release();
    if (!bLoaded) {
        DestroyImage();
        return false;
    }
    ProcessAlphaChanel();
    return m_pImage != nullptr;
}

bool CPngImage::DestroyImage() {
    try {
        delete m_pImage;
    } catch (...) {
    }
    m_pImage = nullptr;
    return true;
}

bool CPngImage::IsNull() { return m_pImage == nullptr || m_pImage->IsNull(); }

int CPngImage::GetWidth() { return IsNull() ? 0 : m_pImage->GetWidth(); }

int CPngImage::GetHeight() { return IsNull() ? 0 : m_pImage->GetHeight(); }

bool CPngImage::DrawImage(CDC* pDC, int nXPos, int nYPos) {
    if (IsNull()) return false;
    return m_pImage->Draw(pDC->GetSafeHdc(), nXPos, nYPos) != FALSE;
}

bool CPngImage::DrawImage(CDC* pDC, int nXPos, int nYPos, int nDestWidth, int nDestHeight, int nXScr, int nYSrc) {
    if (IsNull()) return false;
    return m_pImage->Draw(pDC->GetSafeHdc(), nXPos, nYPos, nDestWidth, nDestHeight, nXScr, nYSrc, nDestWidth,
                          nDestHeight) != FALSE;
}

bool CPngImage::DrawImage(CDC* pDC, int nXPos, int nYPos, int nDestWidth, int nDestHeight, int nXScr, int nYSrc,
                          int nSrcWidth, int nSrcHeight) {
    if (IsNull()) return false;
    return m_pImage->Draw(pDC->GetSafeHdc(), nXPos, nYPos, nDestWidth, nDestHeight, nXScr, nYSrc, nSrcWidth,
                          nSrcHeight) != FALSE;
}

void CPngImage::ProcessAlphaChanel() {
    if (IsNull() || !m_pImage->IsDIBSection()) return;
    const int cx = m_pImage->GetWidth();
    const int cy = m_pImage->GetHeight();
    if (m_pImage->GetBPP() == 32 && m_pImage->IsAlphaChannel()) {
        for (int y = 0; y < cy; ++y) {
            BYTE* p = static_cast<BYTE*>(m_pImage->GetPixelAddress(0, y));
            for (int x = 0; x < cx; ++x, p += 4) {
                const unsigned a = p[3];
                p[0] = (BYTE)(p[0] * a / 255);
                p[1] = (BYTE)(p[1] * a / 255);
                p[2] = (BYTE)(p[2] * a / 255);
            }
        }
        return;
    }
    // Pictures without alpha become opaque 32-bit alpha pictures, so that
    // every PNG draws through the blend.
    const int nBPP = m_pImage->GetBPP();
    if (nBPP != 24 && nBPP != 32) return;
    CImage* pAlpha = new (std::nothrow) CImage();
    if (pAlpha == nullptr || !pAlpha->Create(cx, cy, 32, CImage::createAlphaChannel)) {
        delete pAlpha;
        DestroyImage();
        return;
    }
    const int nStep = nBPP / 8;
    for (int y = 0; y < cy; ++y) {
        const BYTE* s = static_cast<const BYTE*>(m_pImage->GetPixelAddress(0, y));
        BYTE* d = static_cast<BYTE*>(pAlpha->GetPixelAddress(0, y));
        for (int x = 0; x < cx; ++x, s += nStep, d += 4) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = 255;
        }
    }
    DestroyImage();
    m_pImage = pAlpha;
}
