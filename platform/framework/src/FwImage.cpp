// CImage: DIB sections, GDI+ decoding and encoding, and the blit members.
#include "framework/FwImage.h"
#include "framework/FwGdiPlus.h"
#include "framework/FwModule.h"
#include <gdiplus.h>
#include <vector>

namespace {

// Keeps one GDI bitmap with its cached size, depth, pitch and pixel address, and moves pictures
// between GDI+, resources, streams and device contexts. Loading from a file or stream empties the
// image, lets GDI+ decode, then copies the pixels into a new DIB section; saving wraps the bitmap
// in a temporary GDI+ object and runs an encoder on it. A handle and its cached fields change
// hands through Attach and Detach. Pixel reads and blits share one memory DC, so a successful
// GetDC has to be paired with ReleaseDC.
int AbsInt(int v) { return v < 0 ? -v : v; }

// DIB rows are padded to 32 bits. Three pixels at 24 bits are 72 bits: (72 + 31) / 32 = 3 DWORDs,
// so 12 bytes.
int RowBytes(int width, int bpp) { return ((width * bpp + 31) / 32) * 4; }

// The first GDI+ encoder matching the format id, or else the file name's
// extension against the encoder's list ("*.BMP;*.DIB;*.RLE").
bool FindEncoder(REFGUID format, LPCWSTR fileName, CLSID* clsid) {
    UINT num = 0, size = 0;
    if (Gdiplus::GetImageEncodersSize(&num, &size) != Gdiplus::Ok || size == 0) return false;
    // The strings that the entries point to live in the same block, so size is more than num
    // entries take, and buf must outlive info.
    std::vector<BYTE> buf(size);
    auto* info = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buf.data());
    if (Gdiplus::GetImageEncoders(num, size, info) != Gdiplus::Ok) return false;
    const wchar_t* ext = nullptr;
    // A given format id wins over the file name. ext then stays null, which is how the loop below
    // knows to compare ids.
    if (format == GUID_NULL) {
        if (fileName == nullptr) return false;
        ext = wcsrchr(fileName, L'.');
        const wchar_t* slash = wcsrchr(fileName, L'\\');
        // A dot before the last backslash belongs to a folder: "my.dir\pic" has no extension. A
        // name ending in a dot is refused as well.
        if (ext == nullptr || (slash && slash > ext) || ext[1] == 0) return false;
    }
    for (UINT i = 0; i < num; i++) {
        if (ext == nullptr) {
            if (info[i].FormatID == format) { *clsid = info[i].Clsid; return true; }
            continue;
        }
        const wchar_t* list = info[i].FilenameExtension;
        // Walks the patterns between semicolons. For "pic.dib", ".BMP" has the right length but
        // differs, then ".DIB" matches because case is ignored.
        while (list && *list) {
            const wchar_t* end = wcschr(list, L';');
            size_t len = end ? (size_t)(end - list) : wcslen(list);
            const wchar_t* dot = list;
            while (dot < list + len && *dot != L'.') dot++;
            size_t elen = (size_t)(list + len - dot);
            // The lengths must agree too, or the pattern ".TIF" would match a file's ".tiff" on
            // its first four characters.
            if (elen == wcslen(ext) && _wcsnicmp(dot, ext, elen) == 0) {
                *clsid = info[i].Clsid;
                return true;
            }
            list = end ? end + 1 : nullptr;
        }
    }
    return false;
}

// Whether a decoded picture carries alpha: an alpha pixel format, or an
// indexed one whose palette has translucent entries.
bool HasAlpha(Gdiplus::Bitmap& bmp) {
    Gdiplus::PixelFormat pf = bmp.GetPixelFormat();
    if (Gdiplus::IsAlphaPixelFormat(pf)) return true;
    // With no alpha in the pixel format itself, only a palette can still hold translucent colours.
    if (!Gdiplus::IsIndexedPixelFormat(pf)) return false;
    INT size = bmp.GetPaletteSize();
    if (size <= (INT)sizeof(Gdiplus::ColorPalette)) return false;
    std::vector<BYTE> buf(size);
    auto* pal = reinterpret_cast<Gdiplus::ColorPalette*>(buf.data());
    if (bmp.GetPalette(pal, size) != Gdiplus::Ok) return false;
    return (pal->Flags & Gdiplus::PaletteFlagsHasAlpha) != 0;
}

}  // namespace

CImage::CImage()
    : m_hBitmap(nullptr), m_pBits(nullptr), m_nWidth(0), m_nHeight(0), m_nPitch(0), m_nBPP(0),
      m_bIsDIBSection(false), m_bHasAlphaChannel(false), m_iTransparentColor(-1), m_hDC(nullptr),
      m_nDCRefCount(0), m_hOldBitmap(nullptr) {}

CImage::~CImage() { Destroy(); }

BOOL CImage::Create(int nWidth, int nHeight, int nBPP, DWORD dwFlags) {
    return CreateEx(nWidth, nHeight, nBPP, BI_RGB, nullptr, dwFlags);
}

BOOL CImage::CreateEx(int nWidth, int nHeight, int nBPP, DWORD eCompression,
                      const DWORD* pdwBitfields, DWORD dwFlags) {
    // The checks and the DIB creation come before Attach, so a failed call leaves the current
    // image as it was. A negative height asks for a top-down bitmap; only zero is refused.
    if (nWidth <= 0 || nHeight == 0) return FALSE;
    if ((dwFlags & createAlphaChannel) && nBPP != 32) return FALSE;
    if (nBPP != 1 && nBPP != 4 && nBPP != 8 && nBPP != 16 && nBPP != 24 && nBPP != 32) return FALSE;
    if (eCompression == BI_BITFIELDS && (pdwBitfields == nullptr || (nBPP != 16 && nBPP != 32)))
        return FALSE;
    if (eCompression != BI_RGB && eCompression != BI_BITFIELDS) return FALSE;

    // Room for the largest palette. The space after the header holds three colour masks or a
    // palette, depending on the compression.
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colors[256];
    } bi;
    memset(&bi, 0, sizeof(bi));
    bi.h.biSize = sizeof(BITMAPINFOHEADER);
    bi.h.biWidth = nWidth;
    bi.h.biHeight = nHeight;
    bi.h.biPlanes = 1;
    bi.h.biBitCount = (WORD)nBPP;
    bi.h.biCompression = eCompression;
    if (eCompression == BI_BITFIELDS) {
        memcpy(bi.colors, pdwBitfields, 3 * sizeof(DWORD));
    } else if (nBPP <= 8) {
        // A grey ramp until the owner sets its own colours.
        int n = 1 << nBPP;
        bi.h.biClrUsed = n;
        for (int i = 0; i < n; i++) {
            // Spreads the entries over 0 to 255: at 4 bits entry 1 is 255 / 15 = 17 and entry 15
            // is 255. At 1 bit this gives black and white.
            BYTE v = (BYTE)(i * 255 / (n - 1));
            bi.colors[i].rgbBlue = bi.colors[i].rgbGreen = bi.colors[i].rgbRed = v;
        }
    }
    void* bits = nullptr;
    HBITMAP hbm = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &bits,
                                     nullptr, 0);
    if (hbm == nullptr) return FALSE;
    // The orientation is passed on from the sign of nHeight rather than read back from the bitmap.
    Attach(hbm, nHeight < 0 ? DIBOR_TOPDOWN : DIBOR_BOTTOMUP);
    // Must follow Attach, which clears the flag on its way through Detach.
    m_bHasAlphaChannel = (dwFlags & createAlphaChannel) != 0;
    return TRUE;
}

// Detach comes first because GDI can't delete a bitmap that is still selected into a DC. On an
// empty image nothing is deleted.
void CImage::Destroy() {
    HBITMAP h = Detach();
    if (h != nullptr) ::DeleteObject(h);
}

// Takes ownership: a later Destroy deletes the handle unless Detach gives it back. It must not be
// the handle already held, since that one is deleted first.
void CImage::Attach(HBITMAP hBitmap, DIBOrientation eOrientation) {
    Destroy();
    m_hBitmap = hBitmap;
    UpdateBitmapInfo(eOrientation);
}

// Gives the bitmap to the caller, who must then delete it, and empties the object. An HDC obtained
// from GetDC is dead afterwards, whatever the count was; a late ReleaseDC finds no DC and returns.
HBITMAP CImage::Detach() {
    if (m_hDC != nullptr) {    // a DC still out: the bitmap leaves it
        ::SelectObject(m_hDC, m_hOldBitmap);
        ::DeleteDC(m_hDC);
        m_hDC = nullptr;
        m_nDCRefCount = 0;
        m_hOldBitmap = nullptr;
    }
    HBITMAP h = m_hBitmap;
    m_hBitmap = nullptr;
    m_pBits = nullptr;
    m_nWidth = m_nHeight = m_nPitch = m_nBPP = 0;
    m_bIsDIBSection = false;
    m_bHasAlphaChannel = false;
    m_iTransparentColor = -1;
    return h;
}

void CImage::UpdateBitmapInfo(DIBOrientation eOrientation) {
    if (m_hBitmap == nullptr) return;
    DIBSECTION ds;
    memset(&ds, 0, sizeof(ds));
    // GetObject fills a whole DIBSECTION for a DIB section but just the BITMAP part for a
    // device-dependent bitmap, so the returned size tells them apart.
    int n = ::GetObjectW(m_hBitmap, sizeof(ds), &ds);
    if (n == (int)sizeof(DIBSECTION) && ds.dsBm.bmBits != nullptr) {
        m_bIsDIBSection = true;
        m_nWidth = ds.dsBmih.biWidth;
        m_nHeight = AbsInt(ds.dsBmih.biHeight);
        m_nBPP = ds.dsBmih.biBitCount;
        int row = RowBytes(m_nWidth, m_nBPP);
        bool bottomUp;
        if (eOrientation == DIBOR_DEFAULT) bottomUp = ds.dsBmih.biHeight > 0;
        else bottomUp = eOrientation == DIBOR_BOTTOMUP;
        BYTE* base = static_cast<BYTE*>(ds.dsBm.bmBits);
        if (bottomUp) {
            // m_pBits is the top row of the picture, which a bottom-up DIB stores last. For 10 by
            // 4 pixels at 24 bits a row is 32 bytes, so m_pBits is base + 96 with pitch -32, and
            // row 3 lands on base.
            m_pBits = base + (size_t)row * (m_nHeight - 1);
            m_nPitch = -row;
        } else {
            m_pBits = base;
            m_nPitch = row;
        }
    } else if (n >= (int)sizeof(BITMAP)) {
        m_bIsDIBSection = false;
        m_nWidth = ds.dsBm.bmWidth;
        m_nHeight = ds.dsBm.bmHeight;
        m_nBPP = ds.dsBm.bmBitsPixel * ds.dsBm.bmPlanes;
        m_nPitch = ds.dsBm.bmWidthBytes;
        // There is no pixel memory to address, so GetPixelAddress returns null; drawing still
        // works through the handle.
        m_pBits = nullptr;
    }
}

HRESULT CImage::Load(LPCWSTR pszFileName) {
    // The old picture goes first, so a failed load leaves the image empty.
    Destroy();
    if (pszFileName == nullptr || !AfxEnsureGdiPlus()) return E_FAIL;
    Gdiplus::Bitmap bmp(pszFileName);
    if (bmp.GetLastStatus() != Gdiplus::Ok) return E_FAIL;
    return CopyFrom(bmp) ? S_OK : E_FAIL;
}

HRESULT CImage::Load(IStream* pStream) {
    Destroy();
    if (pStream == nullptr || !AfxEnsureGdiPlus()) return E_FAIL;
    Gdiplus::Bitmap bmp(pStream);
    if (bmp.GetLastStatus() != Gdiplus::Ok) return E_FAIL;
    return CopyFrom(bmp) ? S_OK : E_FAIL;
}

// Copies a decoded GDI+ bitmap into a new DIB section of this image.
bool CImage::CopyFrom(Gdiplus::Bitmap& bmp) {
    int w = (int)bmp.GetWidth(), h = (int)bmp.GetHeight();
    if (w <= 0 || h <= 0) return false;
    bool alpha = HasAlpha(bmp);
    Gdiplus::PixelFormat src = bmp.GetPixelFormat();
    // Pictures without alpha become 24 bits, indexed and grey ones included, except 32-bit RGB,
    // which keeps its depth. LockBits converts to fmt.
    int bpp = 24;
    Gdiplus::PixelFormat fmt = PixelFormat24bppRGB;
    if (alpha) {
        bpp = 32;
        fmt = PixelFormat32bppARGB;
    } else if (src == PixelFormat32bppRGB) {
        bpp = 32;
        fmt = PixelFormat32bppRGB;
    }
    if (!Create(w, h, bpp, alpha ? createAlphaChannel : 0)) return false;

    Gdiplus::Rect rect(0, 0, w, h);
    Gdiplus::BitmapData data;
    if (bmp.LockBits(&rect, Gdiplus::ImageLockModeRead, fmt, &data) != Gdiplus::Ok) {
        // Drops the new bitmap, whose pixels were never filled in.
        Destroy();
        return false;
    }
    // Covers the pixels without the padding: 10 pixels at 24 bits copy 30 bytes of a 32-byte row.
    // The two sides may differ in stride and direction, so the copy goes row by row.
    size_t row = (size_t)w * (bpp / 8);
    for (int y = 0; y < h; y++) {
        const BYTE* from = static_cast<const BYTE*>(data.Scan0) + (ptrdiff_t)y * data.Stride;
        memcpy(GetPixelAddress(0, y), from, row);
    }
    bmp.UnlockBits(&data);
    return true;
}

BOOL CImage::LoadFromResource(HINSTANCE hInstance, LPCWSTR pszResourceName) {
    Destroy();
    if (hInstance == nullptr) hInstance = AfxFindResourceHandle(pszResourceName, RT_BITMAP);
    // LR_CREATEDIBSECTION keeps the resource's colour depth and gives addressable pixels; without
    // it LoadImage returns a bitmap matched to the display.
    HBITMAP hbm = (HBITMAP)::LoadImageW(hInstance, pszResourceName, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (hbm == nullptr) return FALSE;
    Attach(hbm);
    return TRUE;
}

// Feeds the resource bytes to GDI+ through a memory stream, so other formats that GDI+ decodes
// load as well as PNG. The current image is gone even when the arguments are refused.
HRESULT CImage::LoadFromPngResource(HINSTANCE hInstance, LPCWSTR pszResourceName, LPCWSTR pszType) {
    Destroy();
    if (pszResourceName == nullptr || pszType == nullptr) return E_INVALIDARG;
    if (hInstance == nullptr) hInstance = AfxFindResourceHandle(pszResourceName, pszType);
    HRSRC hRes = ::FindResourceW(hInstance, pszResourceName, pszType);
    if (hRes == nullptr) return HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
    DWORD size = ::SizeofResource(hInstance, hRes);
    HGLOBAL hData = ::LoadResource(hInstance, hRes);
    const void* bytes = hData ? ::LockResource(hData) : nullptr;
    if (bytes == nullptr || size == 0) return E_FAIL;

    // CreateStreamOnHGlobal needs a movable global block, which resource memory isn't, so the
    // bytes are copied.
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (hMem == nullptr) return E_OUTOFMEMORY;
    void* dst = ::GlobalLock(hMem);
    if (dst == nullptr) {
        ::GlobalFree(hMem);
        return E_OUTOFMEMORY;
    }
    memcpy(dst, bytes, size);
    ::GlobalUnlock(hMem);
    IStream* stream = nullptr;
    // TRUE makes the stream the owner of hMem. Until this succeeds the block has to be freed here;
    // afterwards that would free it twice.
    if (FAILED(::CreateStreamOnHGlobal(hMem, TRUE, &stream))) {
        ::GlobalFree(hMem);
        return E_OUTOFMEMORY;
    }
    // Load has copied the pixels when it returns, so the stream can be released right after it.
    HRESULT hr = Load(stream);
    stream->Release();    // frees hMem
    return hr;
}

// A GDI+ view of the image for encoding: alpha images by their pixels (as
// straight ARGB), others through the bitmap handle.
Gdiplus::Bitmap* CImage::NewGdiplusBitmap() const {
    // This branch borrows the image's pixel memory, so the image must outlive the result. A
    // bottom-up DIB's negative pitch fits GDI+'s stride because m_pBits is the top row. The caller
    // deletes the result.
    if (m_bHasAlphaChannel && m_bIsDIBSection && m_nBPP == 32)
        return new Gdiplus::Bitmap(m_nWidth, m_nHeight, m_nPitch, PixelFormat32bppARGB,
                                   static_cast<BYTE*>(m_pBits));
    return new Gdiplus::Bitmap(m_hBitmap, nullptr);
}

// Encodes with the chosen encoder; save(bitmap, clsid) writes the target.
template <class SaveTo>
static HRESULT Encode(Gdiplus::Bitmap* bmp, REFGUID format, LPCWSTR fileName, SaveTo save) {
    CLSID encoder;
    Gdiplus::Status st = Gdiplus::GenericError;
    // When no encoder is found, st keeps GenericError and the result is E_FAIL. bmp belongs to
    // this function and is deleted on that path too.
    if (FindEncoder(format, fileName, &encoder)) {
        st = bmp->GetLastStatus();
        if (st == Gdiplus::Ok) st = save(*bmp, encoder);
    }
    delete bmp;
    return st == Gdiplus::Ok ? S_OK : E_FAIL;
}

HRESULT CImage::Save(LPCWSTR pszFileName, REFGUID guidFileType) const {
    // GDI+ has to be running before NewGdiplusBitmap is called. With GUID_NULL the encoder follows
    // the file's extension.
    if (IsNull() || pszFileName == nullptr || !AfxEnsureGdiPlus()) return E_FAIL;
    return Encode(NewGdiplusBitmap(), guidFileType, pszFileName,
                  [&](Gdiplus::Bitmap& b, const CLSID& c) { return b.Save(pszFileName, &c, nullptr); });
}

HRESULT CImage::Save(IStream* pStream, REFGUID guidFileType) const {
    // A stream has no name to take an extension from, so the format id is required.
    if (IsNull() || pStream == nullptr || guidFileType == GUID_NULL || !AfxEnsureGdiPlus()) return E_FAIL;
    return Encode(NewGdiplusBitmap(), guidFileType, nullptr,
                  [&](Gdiplus::Bitmap& b, const CLSID& c) { return b.Save(pStream, &c, nullptr); });
}

// The signed pitch lets y count from the top in both orientations. Below 8 bits the result is the
// byte holding the pixel: at 4 bits, x = 5 gives 20 / 8 = byte 2. Null outside the image or
// without pixel memory.
void* CImage::GetPixelAddress(int x, int y) {
    if (m_pBits == nullptr || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return nullptr;
    return static_cast<BYTE*>(m_pBits) + (ptrdiff_t)y * m_nPitch + (ptrdiff_t)x * m_nBPP / 8;
}

int CImage::GetMaxColorTableEntries() const {
    return (m_bIsDIBSection && m_nBPP <= 8) ? (1 << m_nBPP) : 0;
}

COLORREF CImage::GetPixel(int x, int y) const {
    if (IsNull()) return CLR_INVALID;
    HDC hdc = GetDC();
    COLORREF c = ::GetPixel(hdc, x, y);
    ReleaseDC();
    return c;
}

void CImage::SetPixel(int x, int y, COLORREF color) {
    if (IsNull()) return;
    HDC hdc = GetDC();
    ::SetPixelV(hdc, x, y, color);
    ReleaseDC();
}

// Takes a palette index, not a colour; a negative one means none. The range is tested later, in
// GetTransparentRGB.
LONG CImage::SetTransparentColor(LONG iTransparentColor) {
    LONG old = m_iTransparentColor;
    m_iTransparentColor = iTransparentColor;
    return old;
}

COLORREF CImage::GetTransparentRGB() const {
    int entries = GetMaxColorTableEntries();
    // Images without a palette have 0 entries, so no index is in range for them and they have no
    // key colour.
    if (m_iTransparentColor < 0 || m_iTransparentColor >= entries) return CLR_INVALID;
    RGBQUAD q;
    HDC hdc = GetDC();
    UINT got = ::GetDIBColorTable(hdc, (UINT)m_iTransparentColor, 1, &q);
    ReleaseDC();
    return got == 1 ? RGB(q.rgbRed, q.rgbGreen, q.rgbBlue) : CLR_INVALID;
}

// Selects the bitmap into a memory DC on first use and counts the users. GDI lets a bitmap be in
// one DC at a time, so nested callers must share it. A failed call leaves the count alone.
HDC CImage::GetDC() const {
    if (m_hBitmap == nullptr) return nullptr;
    if (m_hDC == nullptr) {
        m_hDC = ::CreateCompatibleDC(nullptr);
        if (m_hDC == nullptr) return nullptr;
        m_hOldBitmap = (HBITMAP)::SelectObject(m_hDC, m_hBitmap);
    }
    m_nDCRefCount++;
    return m_hDC;
}

void CImage::ReleaseDC() const {
    if (m_hDC == nullptr || m_nDCRefCount <= 0) return;
    // The DC goes with its last user, so a GetPixel made while a caller holds the DC doesn't pull
    // it away.
    if (--m_nDCRefCount == 0) {
        ::SelectObject(m_hDC, m_hOldBitmap);
        ::DeleteDC(m_hDC);
        m_hDC = nullptr;
        m_hOldBitmap = nullptr;
    }
}

// ---- drawing ----

BOOL CImage::Draw(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                  int xSrc, int ySrc, int nSrcWidth, int nSrcHeight) const {
    if (IsNull() || hDestDC == nullptr) return FALSE;
    // Alpha wins over a transparent palette entry, and that wins over a plain copy.
    if (m_bHasAlphaChannel)
        return AlphaBlend(hDestDC, xDest, yDest, nDestWidth, nDestHeight, xSrc, ySrc, nSrcWidth,
                          nSrcHeight, 0xff, AC_SRC_OVER);
    COLORREF key = GetTransparentRGB();
    if (key != CLR_INVALID)
        return TransparentBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, xSrc, ySrc, nSrcWidth,
                              nSrcHeight, key);
    HDC src = GetDC();
    BOOL ok;
    if (nDestWidth == nSrcWidth && nDestHeight == nSrcHeight)
        ok = ::BitBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, src, xSrc, ySrc, SRCCOPY);
    else
        ok = ::StretchBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, src, xSrc, ySrc, nSrcWidth,
                          nSrcHeight, SRCCOPY);
    ReleaseDC();
    return ok;
}

// Edges become sizes: left 10 and right 30 give a width of 20, with the right edge left out.
BOOL CImage::Draw(HDC hDestDC, const RECT& d, const RECT& s) const {
    return Draw(hDestDC, d.left, d.top, d.right - d.left, d.bottom - d.top, s.left, s.top,
                s.right - s.left, s.bottom - s.top);
}
BOOL CImage::Draw(HDC hDestDC, int xDest, int yDest) const {
    return Draw(hDestDC, xDest, yDest, m_nWidth, m_nHeight, 0, 0, m_nWidth, m_nHeight);
}
BOOL CImage::Draw(HDC hDestDC, const POINT& p) const { return Draw(hDestDC, p.x, p.y); }
BOOL CImage::Draw(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight) const {
    return Draw(hDestDC, xDest, yDest, nDestWidth, nDestHeight, 0, 0, m_nWidth, m_nHeight);
}
BOOL CImage::Draw(HDC hDestDC, const RECT& d) const {
    return Draw(hDestDC, d.left, d.top, d.right - d.left, d.bottom - d.top);
}

BOOL CImage::AlphaBlend(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                        int xSrc, int ySrc, int nSrcWidth, int nSrcHeight, BYTE bSrcAlpha,
                        BYTE bBlendOp) const {
    if (IsNull() || hDestDC == nullptr) return FALSE;
    // Pixel alpha counts only when the image carries it. Otherwise bSrcAlpha alone sets the mix:
    // 128 gives about half source and half target.
    BLENDFUNCTION bf = { bBlendOp, 0, bSrcAlpha, (BYTE)(m_bHasAlphaChannel ? AC_SRC_ALPHA : 0) };
    HDC src = GetDC();
    // The :: is needed, as the plain name would find the members instead of the GDI function.
    BOOL ok = ::AlphaBlend(hDestDC, xDest, yDest, nDestWidth, nDestHeight, src, xSrc, ySrc, nSrcWidth,
                           nSrcHeight, bf);
    ReleaseDC();
    return ok;
}
BOOL CImage::AlphaBlend(HDC hDestDC, int xDest, int yDest, BYTE bSrcAlpha, BYTE bBlendOp) const {
    return AlphaBlend(hDestDC, xDest, yDest, m_nWidth, m_nHeight, 0, 0, m_nWidth, m_nHeight, bSrcAlpha,
                      bBlendOp);
}
BOOL CImage::AlphaBlend(HDC hDestDC, const POINT& p, BYTE bSrcAlpha, BYTE bBlendOp) const {
    return AlphaBlend(hDestDC, p.x, p.y, bSrcAlpha, bBlendOp);
}
BOOL CImage::AlphaBlend(HDC hDestDC, const RECT& d, const RECT& s, BYTE bSrcAlpha, BYTE bBlendOp) const {
    return AlphaBlend(hDestDC, d.left, d.top, d.right - d.left, d.bottom - d.top, s.left, s.top,
                      s.right - s.left, s.bottom - s.top, bSrcAlpha, bBlendOp);
}

BOOL CImage::TransparentBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                            int xSrc, int ySrc, int nSrcWidth, int nSrcHeight, UINT crTransparent) const {
    if (IsNull() || hDestDC == nullptr) return FALSE;
    // CLR_INVALID asks for the image's own key colour, which may be missing too; the test below
    // covers that.
    if (crTransparent == CLR_INVALID) crTransparent = GetTransparentRGB();
    HDC src = GetDC();
    BOOL ok;
    if (crTransparent == CLR_INVALID)    // no key: a plain copy
        ok = ::StretchBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, src, xSrc, ySrc, nSrcWidth,
                          nSrcHeight, SRCCOPY);
    else
        ok = ::TransparentBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, src, xSrc, ySrc, nSrcWidth,
                              nSrcHeight, crTransparent);
    ReleaseDC();
    return ok;
}
BOOL CImage::TransparentBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                            UINT crTransparent) const {
    return TransparentBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, 0, 0, m_nWidth, m_nHeight,
                          crTransparent);
}
BOOL CImage::TransparentBlt(HDC hDestDC, const RECT& d, UINT crTransparent) const {
    return TransparentBlt(hDestDC, d.left, d.top, d.right - d.left, d.bottom - d.top, crTransparent);
}
BOOL CImage::TransparentBlt(HDC hDestDC, const RECT& d, const RECT& s, UINT crTransparent) const {
    return TransparentBlt(hDestDC, d.left, d.top, d.right - d.left, d.bottom - d.top, s.left, s.top,
                          s.right - s.left, s.bottom - s.top, crTransparent);
}

BOOL CImage::BitBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                    int xSrc, int ySrc, DWORD dwROP) const {
    if (IsNull() || hDestDC == nullptr) return FALSE;
    HDC src = GetDC();
    // Nothing is scaled: the destination size is also the size read from the source.
    BOOL ok = ::BitBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, src, xSrc, ySrc, dwROP);
    ReleaseDC();
    return ok;
}
BOOL CImage::BitBlt(HDC hDestDC, int xDest, int yDest, DWORD dwROP) const {
    return BitBlt(hDestDC, xDest, yDest, m_nWidth, m_nHeight, 0, 0, dwROP);
}
BOOL CImage::BitBlt(HDC hDestDC, const POINT& p, DWORD dwROP) const { return BitBlt(hDestDC, p.x, p.y, dwROP); }
BOOL CImage::BitBlt(HDC hDestDC, const RECT& d, const POINT& s, DWORD dwROP) const {
    return BitBlt(hDestDC, d.left, d.top, d.right - d.left, d.bottom - d.top, s.x, s.y, dwROP);
}

BOOL CImage::StretchBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                        int xSrc, int ySrc, int nSrcWidth, int nSrcHeight, DWORD dwROP) const {
    if (IsNull() || hDestDC == nullptr) return FALSE;
    HDC src = GetDC();
    // How pixels are merged or dropped in scaling follows the stretch mode of hDestDC, which the
    // caller sets beforehand.
    BOOL ok = ::StretchBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, src, xSrc, ySrc, nSrcWidth,
                           nSrcHeight, dwROP);
    ReleaseDC();
    return ok;
}
BOOL CImage::StretchBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, DWORD dwROP) const {
    return StretchBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, 0, 0, m_nWidth, m_nHeight, dwROP);
}
BOOL CImage::StretchBlt(HDC hDestDC, const RECT& d, DWORD dwROP) const {
    return StretchBlt(hDestDC, d.left, d.top, d.right - d.left, d.bottom - d.top, dwROP);
}
// A right edge below the left one gives a negative width; GDI mirrors the picture when source and
// target widths differ in sign.
BOOL CImage::StretchBlt(HDC hDestDC, const RECT& d, const RECT& s, DWORD dwROP) const {
    return StretchBlt(hDestDC, d.left, d.top, d.right - d.left, d.bottom - d.top, s.left, s.top,
                      s.right - s.left, s.bottom - s.top, dwROP);
}
