// CImage: a bitmap, usually a DIB section, loaded and saved through GDI+ and
// drawn with the GDI blit functions.
//
// Pixel layout: GetBits() points at the top row and GetPitch() steps one row
// down, so the pitch is negative for a bottom-up DIB (positive height given
// to Create, and every loaded image). Load keeps alpha as stored in the file:
// an image with alpha becomes a 32-bit DIB section with straight (not
// premultiplied) colours and IsAlphaChannel() true; whoever draws it with
// AlphaBlend premultiplies first. Images without alpha load as 24 bits
// (32 when the decoder gives 32-bit RGB).
#pragma once
#include "framework/FwGdi.h"

struct IStream;
namespace Gdiplus { class Bitmap; }

class FW_API CImage {
public:
    enum { createAlphaChannel = 0x01 };
    enum DIBOrientation { DIBOR_DEFAULT, DIBOR_BOTTOMUP, DIBOR_TOPDOWN };

    CImage();
    virtual ~CImage();
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    // A new DIB section; positive height is bottom-up, negative top-down.
    // createAlphaChannel needs 32 bits.
    BOOL Create(int nWidth, int nHeight, int nBPP, DWORD dwFlags = 0);
    BOOL CreateEx(int nWidth, int nHeight, int nBPP, DWORD eCompression,
                  const DWORD* pdwBitfields = nullptr, DWORD dwFlags = 0);
    void Destroy();

    // Takes ownership of the bitmap.
    void Attach(HBITMAP hBitmap, DIBOrientation eOrientation = DIBOR_DEFAULT);
    HBITMAP Detach();
    operator HBITMAP() const { return m_hBitmap; }

    HRESULT Load(LPCWSTR pszFileName);
    HRESULT Load(IStream* pStream);
    // A bitmap resource as a DIB section; a null module searches the chain.
    BOOL LoadFromResource(HINSTANCE hInstance, LPCWSTR pszResourceName);
    BOOL LoadFromResource(HINSTANCE hInstance, UINT nIDResource) {
        return LoadFromResource(hInstance, MAKEINTRESOURCEW(nIDResource));
    }
    // Any image file held as a custom resource (by default of type "PNG"),
    // decoded from memory; a null module searches the chain.
    HRESULT LoadFromPngResource(HINSTANCE hInstance, LPCWSTR pszResourceName, LPCWSTR pszType = L"PNG");
    // The encoder is chosen by guidFileType (a GDI+ image format id) or,
    // when that is GUID_NULL, by the file's extension.
    HRESULT Save(LPCWSTR pszFileName, REFGUID guidFileType = GUID_NULL) const;
    HRESULT Save(IStream* pStream, REFGUID guidFileType) const;

    bool IsNull() const { return m_hBitmap == nullptr; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetBPP() const { return m_nBPP; }
    int GetPitch() const { return m_nPitch; }
    void* GetBits() { return m_pBits; }
    const void* GetBits() const { return m_pBits; }
    void* GetPixelAddress(int x, int y);
    bool IsDIBSection() const { return m_bIsDIBSection; }
    bool IsAlphaChannel() const { return m_bHasAlphaChannel; }
    int GetMaxColorTableEntries() const;
    static BOOL IsTransparencySupported() { return TRUE; }

    COLORREF GetPixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF color);
    void SetPixelRGB(int x, int y, BYTE r, BYTE g, BYTE b) { SetPixel(x, y, RGB(r, g, b)); }

    // Index into the colour table (images of 8 bits or less) drawn as
    // transparent by Draw and TransparentBlt; -1 for none. Returns the old one.
    LONG SetTransparentColor(LONG iTransparentColor);
    LONG GetTransparentColor() const { return m_iTransparentColor; }

    // A memory DC with the bitmap selected, shared and counted: pair each
    // GetDC with a ReleaseDC.
    HDC GetDC() const;
    void ReleaseDC() const;

    // Alpha images blend (AlphaBlend, per-pixel alpha), images with a
    // transparent colour use TransparentBlt, others copy or stretch.
    BOOL Draw(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
              int xSrc, int ySrc, int nSrcWidth, int nSrcHeight) const;
    BOOL Draw(HDC hDestDC, const RECT& rectDest, const RECT& rectSrc) const;
    BOOL Draw(HDC hDestDC, int xDest, int yDest) const;
    BOOL Draw(HDC hDestDC, const POINT& pointDest) const;
    BOOL Draw(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight) const;
    BOOL Draw(HDC hDestDC, const RECT& rectDest) const;

    BOOL AlphaBlend(HDC hDestDC, int xDest, int yDest, BYTE bSrcAlpha = 0xff,
                    BYTE bBlendOp = AC_SRC_OVER) const;
    BOOL AlphaBlend(HDC hDestDC, const POINT& pointDest, BYTE bSrcAlpha = 0xff,
                    BYTE bBlendOp = AC_SRC_OVER) const;
    BOOL AlphaBlend(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                    int xSrc, int ySrc, int nSrcWidth, int nSrcHeight, BYTE bSrcAlpha = 0xff,
                    BYTE bBlendOp = AC_SRC_OVER) const;
    BOOL AlphaBlend(HDC hDestDC, const RECT& rectDest, const RECT& rectSrc, BYTE bSrcAlpha = 0xff,
                    BYTE bBlendOp = AC_SRC_OVER) const;

    // CLR_INVALID takes the image's transparent colour.
    BOOL TransparentBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                        UINT crTransparent = CLR_INVALID) const;
    BOOL TransparentBlt(HDC hDestDC, const RECT& rectDest, UINT crTransparent = CLR_INVALID) const;
    BOOL TransparentBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                        int xSrc, int ySrc, int nSrcWidth, int nSrcHeight,
                        UINT crTransparent = CLR_INVALID) const;
    BOOL TransparentBlt(HDC hDestDC, const RECT& rectDest, const RECT& rectSrc,
                        UINT crTransparent = CLR_INVALID) const;

    BOOL BitBlt(HDC hDestDC, int xDest, int yDest, DWORD dwROP = SRCCOPY) const;
    BOOL BitBlt(HDC hDestDC, const POINT& pointDest, DWORD dwROP = SRCCOPY) const;
    BOOL BitBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                int xSrc, int ySrc, DWORD dwROP = SRCCOPY) const;
    BOOL BitBlt(HDC hDestDC, const RECT& rectDest, const POINT& pointSrc, DWORD dwROP = SRCCOPY) const;

    BOOL StretchBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                    DWORD dwROP = SRCCOPY) const;
    BOOL StretchBlt(HDC hDestDC, const RECT& rectDest, DWORD dwROP = SRCCOPY) const;
    BOOL StretchBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                    int xSrc, int ySrc, int nSrcWidth, int nSrcHeight, DWORD dwROP = SRCCOPY) const;
    BOOL StretchBlt(HDC hDestDC, const RECT& rectDest, const RECT& rectSrc, DWORD dwROP = SRCCOPY) const;

protected:
    void UpdateBitmapInfo(DIBOrientation eOrientation);
    bool CopyFrom(Gdiplus::Bitmap& bmp);
    Gdiplus::Bitmap* NewGdiplusBitmap() const;
    COLORREF GetTransparentRGB() const;

    HBITMAP m_hBitmap;
    void* m_pBits;
    int m_nWidth;
    int m_nHeight;
    int m_nPitch;
    int m_nBPP;
    bool m_bIsDIBSection;
    bool m_bHasAlphaChannel;
    LONG m_iTransparentColor;
    mutable HDC m_hDC;
    mutable int m_nDCRefCount;
    mutable HBITMAP m_hOldBitmap;
};
