/*
 * Loads a PNG from a module's resources into a GDI+ image and draws it unscaled. Until LoadImage
 * succeeds, the size is 0 by 0 and DrawImage returns false.
 */
#include "hallpatcher/PngResImage.h"
#include <algorithm>
using std::max;
using std::min;
#include <gdiplus.h>

CPngResImage::CPngResImage() : m_pImage(nullptr) {}
CPngResImage::~CPngResImage() { DestroyImage(); }

bool CPngResImage::LoadImage(HINSTANCE hInstance, LPCWSTR pszName) {
    // A second load is refused until DestroyImage has been called.
    if (m_pImage != nullptr || !AfxEnsureGdiPlus()) return false;
    HRSRC hInfo = ::FindResourceW(hInstance, pszName, L"PNG");
    HGLOBAL hData = hInfo ? ::LoadResource(hInstance, hInfo) : nullptr;
    const void* pData = hData ? ::LockResource(hData) : nullptr;
    DWORD cbSize = hInfo ? ::SizeofResource(hInstance, hInfo) : 0;
    if (pData == nullptr || cbSize == 0) return false;
    // The stream needs a global memory handle, which resource data is not, hence the copy.
    HGLOBAL hCopy = ::GlobalAlloc(GMEM_MOVEABLE, cbSize);
    if (hCopy == nullptr) return false;
    memcpy(::GlobalLock(hCopy), pData, cbSize);
    ::GlobalUnlock(hCopy);
    IStream* pStream = nullptr;
    // TRUE makes the stream free the copy on its last release.
    if (FAILED(::CreateStreamOnHGlobal(hCopy, TRUE, &pStream))) {
        ::GlobalFree(hCopy);
        return false;
    }
    Gdiplus::Image* pImage = Gdiplus::Image::FromStream(pStream);
    pStream->Release();
    // FromStream can return an object even for bad data, so the status decides.
    if (pImage == nullptr || pImage->GetLastStatus() != Gdiplus::Ok) {
        delete pImage;
        return false;
    }
    m_pImage = pImage;
    return true;
}

int CPngResImage::GetWidth() const { return m_pImage ? (int)m_pImage->GetWidth() : 0; }
int CPngResImage::GetHeight() const { return m_pImage ? (int)m_pImage->GetHeight() : 0; }

bool CPngResImage::DrawImage(CDC* pDC, int x, int y) const {
    if (m_pImage == nullptr || pDC == nullptr) return false;
    Gdiplus::Graphics Graphics(pDC->m_hDC);
    // The explicit size keeps GDI+ from scaling by the image's resolution.
    return Graphics.DrawImage(m_pImage, x, y, GetWidth(), GetHeight()) == Gdiplus::Ok;
}

void CPngResImage::DestroyImage() {
    delete m_pImage;
    m_pImage = nullptr;
}
