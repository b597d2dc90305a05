// Image holders of the skin: CSkinImage (a bitmap loaded at once), CSkinImageEX
// (a bitmap loaded only while locked), their scope handles and CPngImage (a
// 32-bit picture with premultiplied per-pixel alpha).
#pragma once
#include "framework/FwImage.h"
#include "controls/ControlsExport.h"

// Where a CSkinImageEX loads from: a bitmap resource of a module, or a file.
struct tagImageLoadInfo {
    UINT uResourceID;        // 0 when loading from a file
    CString strFileName;     // empty when loading from a resource
    HINSTANCE hResourceDLL;  // null: load from the file

    tagImageLoadInfo() : uResourceID(0), hResourceDLL(nullptr) {}
};

// The visible part of a draw request.
struct tagImageRender {
    int nXImage;
    int nYImage;
    int nXScreen;
    int nYScreen;
    int cxRender;
    int cyRender;
};

// Reference counting of a lazily loaded image.
struct IGDIResource {
    virtual int LockResource() = 0;
    virtual int UnLockResource() = 0;
    virtual int GetReferenceCount() = 0;
};

class CONTROLS_CLASS CSkinImage {
public:
    CSkinImage();
    virtual ~CSkinImage();
    CSkinImage(const CSkinImage&) = delete;
    CSkinImage& operator=(const CSkinImage&) = delete;

    // Loads the bitmap resource; without keep loaded each draw loads its own
    // copy from (module, id).
    bool SetLoadInfo(UINT uResourceID, HINSTANCE hResourceDLL, bool bKeepLoaded);
    bool SetLoadInfo(const wchar_t* pszFileName) { return Load(pszFileName); }
    bool Load(const wchar_t* pszFileName);
    // Takes ownership of the bitmap.
    bool Attach(HBITMAP hBitmap);
    void Destroy();
    bool RemoveLoadInfo();

    bool IsNull();
    int GetWidth();
    int GetHeight();
    operator HBITMAP() { return m_hBitmap; }

    bool BitBlt(HDC hDestDC, int xDest, int yDest);
    bool BitBlt(HDC hDestDC, int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc);
    bool StretchBlt(HDC hDestDC, int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc,
                    int cxSrc, int cySrc);
    bool TransparentBlt(CDC* pDestDC, int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc,
                        int cxSrc, int cySrc, COLORREF crTransparent);
    bool TransparentBlt(HDC hDestDC, const RECT& rcDest, const RECT& rcSrc, COLORREF crTransparent);
    bool AlphaDrawImage(CDC* pDestDC, int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc,
                        COLORREF crTransparent);
    bool AlphaDrawImage(CDC* pDestDC, int xDest, int yDest, COLORREF crTransparent);
    bool BlendDrawImage(CDC* pDestDC, int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc,
                        COLORREF crTransparent, BYTE cbAlphaDepth);
    bool BlendDrawImage(CDC* pDestDC, int xDest, int yDest, COLORREF crTransparent, BYTE cbAlphaDepth);
    bool GetDrawImageArea(int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc, CRect& rcClip,
                          tagImageRender& ImageRender);

protected:
    // The bitmap a draw reads: the kept one, or a fresh copy the caller frees.
    HBITMAP GetDrawBitmap(bool& bTemporary);
    bool DrawKeyed(HDC hDestDC, int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc, int cxSrc,
                   int cySrc, COLORREF crTransparent);
    bool CanDraw() const { return m_hBitmap != nullptr || m_bKeepLoaded; }
    void MeasureResource(HINSTANCE hResourceDLL, UINT uResourceID);

    HBITMAP m_hBitmap;
    int m_nWidth;
    int m_nHeight;
    bool m_bKeepLoaded;
    UINT m_uResourceID;
    CString m_strFileName;
    HINSTANCE m_hResourceDLL;
};

class CONTROLS_CLASS CSkinImageEX : public CImage, public IGDIResource {
    friend class CImageHandleEX;

public:
    CSkinImageEX();
    ~CSkinImageEX() override;

    bool SetLoadInfo(UINT uResourceID, HINSTANCE hResourceDLL, bool bKeepLoaded = false);
    bool SetLoadInfo(const wchar_t* pszFileName, bool bKeepLoaded = false);
    // A null module means a file and keeps the image loaded.
    bool SetLoadInfo(const tagImageLoadInfo& LoadInfo);
    bool GetLoadInfo(tagImageLoadInfo& LoadInfo);
    bool IsSetLoadInfo();
    bool RemoveLoadInfo();

    bool AlphaDrawImage(CDC* pDestDC, int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc,
                        COLORREF crTransparent);
    bool AlphaDrawImage(CDC* pDestDC, int xDest, int yDest, COLORREF crTransparent);
    bool BlendDrawImage(CDC* pDestDC, int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc,
                        COLORREF crTransparent, BYTE cbAlphaDepth);
    bool BlendDrawImage(CDC* pDestDC, int xDest, int yDest, COLORREF crTransparent, BYTE cbAlphaDepth);
    // Region of the pixels that differ from the key, relative to (x, y).
    // ImageRgn must hold no region yet.
    bool CreateImageRegion(CRgn& ImageRgn, int x, int y, int cx, int cy, COLORREF crTransparent);
    bool CreateImageRegion(CRgn& ImageRgn, COLORREF crTransparent);

    operator CBitmap*() { return CBitmap::FromHandle(m_hBitmap); }

protected:
    int LockResource() override;
    int UnLockResource() override;
    int GetReferenceCount() override;

    int m_nRefCount;
    bool m_bKeepLoaded;
    tagImageLoadInfo m_ImageLoadInfo;
};

// Scope handle of a CSkinImage; holds no lock.
class CONTROLS_CLASS CImageHandle {
public:
    CImageHandle(CSkinImage* pImage = nullptr);
    virtual ~CImageHandle();

    virtual bool IsAttached();
    virtual bool IsResourceValid();
    virtual bool DetchResource();
    virtual bool AttachResource(IGDIResource* pResource);

    HBITMAP GetBitmapHandle();
    CSkinImage* GetImageObject() { return m_pImage; }
    CSkinImage* operator->() { return m_pImage; }

protected:
    CSkinImage* m_pImage;
};

// Scope handle of a CSkinImageEX: holds one lock while attached.
class CONTROLS_CLASS CImageHandleEX {
public:
    CImageHandleEX(CSkinImageEX* pImage = nullptr);
    CImageHandleEX(const CImageHandleEX&) = delete;
    CImageHandleEX& operator=(const CImageHandleEX&) = delete;

    virtual bool IsAttached();
    virtual bool IsResourceValid();
    virtual bool DetchResource();
    // The resource must be the IGDIResource part of a CSkinImageEX.
    virtual bool AttachResource(IGDIResource* pResource);
    virtual ~CImageHandleEX();

    HBITMAP GetBitmapHandle();
    CSkinImageEX* GetImageObject() { return m_pImage; }
    CSkinImageEX* operator->() { return m_pImage; }

protected:
    CSkinImageEX* m_pImage;
};

class CONTROLS_CLASS CPngImage {
public:
    CPngImage();
    virtual ~CPngImage();
    CPngImage(const CPngImage&) = delete;
    CPngImage& operator=(const CPngImage&) = delete;

    bool LoadImageW(const wchar_t* pszFileName);
    // A resource of type "PNG".
    bool LoadImageW(HINSTANCE hInstance, const wchar_t* pszResourceName);
    bool DestroyImage();

    bool IsNull();
    int GetWidth();
    int GetHeight();
    CImage* GetImage() { return m_pImage; }
    CImage* operator->() { return m_pImage; }

    bool DrawImage(CDC* pDC, int nXPos, int nYPos);
    bool DrawImage(CDC* pDC, int nXPos, int nYPos, int nDestWidth, int nDestHeight, int nXScr, int nYSrc);
    bool DrawImage(CDC* pDC, int nXPos, int nYPos, int nDestWidth, int nDestHeight, int nXScr, int nYSrc,
                   int nSrcWidth, int nSrcHeight);

protected:
    void ProcessAlphaChanel();

    CImage* m_pImage;
};
