// GDI wrappers: CDC and its window forms, CGdiObject and the pens, brushes,
// fonts, bitmaps and regions, each a thin veneer over its handle.
//
// FromHandle gives the object attached to a handle, or for a handle nobody
// attached a temporary wrapper owned by the calling thread. Temporaries
// (also those returned by SelectObject and GetCurrent*) stay valid until that
// thread calls AfxDeleteTempObjects(), which the message loop does when it
// goes idle: never keep such a pointer across messages.
#pragma once
#include "framework/FwDefs.h"
#include "framework/FwTypes.h"
#include "framework/FwString.h"

// windowsx.h's macro of the same name would hide CRgn::CopyRgn.
#ifdef CopyRgn
#undef CopyRgn
#endif

// Only pointers to these types are used before their definitions. A body that looks inside an
// incomplete class cannot be inline here, which is why CBrush::CreatePatternBrush is only
// declared.
class CWnd;
class CDC;
class CBitmap;
class CRgn;

// Deletes the calling thread's temporary CDC and CGdiObject wrappers (the
// handles stay). Called from the message loop's idle point.
FW_API void AfxDeleteTempObjects();

namespace fw {
// Hides a pointer's value from the optimiser so that the "null object"
// idiom (pDC->GetSafeHdc() on a null pDC) keeps its test.
template <class T> inline const T* Opaque(const T* p) {
    // The assembly text is empty, but its read-write operand makes the compiler assume p may have
    // changed. Otherwise it could reason that a this pointer is never null and drop the caller's
    // test.
    __asm__("" : "+r"(p));
    return p;
}
}

// Any GDI object: pen, brush, font, bitmap, region, palette.
class FW_API CGdiObject {
public:
    CGdiObject() : m_hObject(nullptr) {}
    virtual ~CGdiObject();
    // A wrapper stands for one handle, and FromHandle maps a handle back to its attached object. A
    // copy would be a second object claiming the same handle, so copying is forbidden.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    static CGdiObject* PASCAL FromHandle(HGDIOBJ hObject);
    // The inline creators, such as CPen::CreatePen, pass the raw result of their Win32 call
    // straight in, null included when creation failed, and return whatever Attach reports.
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL DeleteObject();

    // May be called through a null pointer, in which case it yields a null handle. CDC relies on
    // this: SelectClipRgn with a null region passes null to GDI, which removes the clipping.
    HGDIOBJ GetSafeHandle() const {
        const CGdiObject* p = fw::Opaque(this);
        return p == nullptr ? nullptr : p->m_hObject;
    }
    operator HGDIOBJ() const { return GetSafeHandle(); }
    // Without a handle it returns 0 and leaves the buffer untouched, so callers such as GetLogFont
    // and GetBitmap must test the result before reading the structure.
    int GetObject(int nCount, LPVOID lpObject) const {
        return m_hObject ? ::GetObjectW(m_hObject, nCount, lpObject) : 0;
    }
    UINT GetObjectType() const { return m_hObject ? ::GetObjectType(m_hObject) : 0; }
    // A stock object belongs to the system and is shared. It is not created for this wrapper, so
    // changing wrappers never uses up GDI handles here.
    BOOL CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }
    BOOL UnrealizeObject() { return ::UnrealizeObject(m_hObject); }
    // Compares handles, not attributes: two pens created with the same style, width and colour are
    // unequal, while two wrappers without a handle are equal.
    bool operator==(const CGdiObject& o) const { return m_hObject == o.m_hObject; }
    bool operator!=(const CGdiObject& o) const { return m_hObject != o.m_hObject; }

    HGDIOBJ m_hObject;
};

// HPEN.
class FW_API CPen : public CGdiObject {
public:
    CPen() {}
    // The result of CreatePen is dropped, as a constructor cannot return it. Code that must detect
    // a failure uses the default constructor and then calls CreatePen itself.
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0,
         const DWORD* lpStyle = nullptr) {
        CreatePen(nPenStyle, nWidth, pLogBrush, nStyleCount, lpStyle);
    }
    // The cast only relabels the pointer and does not check that the handle is a pen. The derived
    // wrappers keep no data of their own, as the handle sits in the base class; adding a field to
    // one would break this pattern.
    static CPen* PASCAL FromHandle(HPEN hPen) { return static_cast<CPen*>(CGdiObject::FromHandle(hPen)); }
    // A width of 0 gives a line one pixel wide whatever the mapping mode. The dashed and dotted
    // styles need a width of at most one device unit; wider pens come out solid.
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
        return Attach(::CreatePen(nPenStyle, nWidth, crColor));
    }
    // Extended pens combine a type with a style. A PS_COSMETIC pen must have width 1, and
    // nStyleCount and lpStyle are for PS_USERSTYLE only; for other styles they must stay at 0 and
    // null, as the defaults are.
    BOOL CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0,
                   const DWORD* lpStyle = nullptr) {
        return Attach(::ExtCreatePen(nPenStyle, nWidth, pLogBrush, nStyleCount, lpStyle));
    }
    BOOL CreatePenIndirect(LPLOGPEN lpLogPen) { return Attach(::CreatePenIndirect(lpLogPen)); }
    int GetLogPen(LOGPEN* pLogPen) const { return GetObject(sizeof(LOGPEN), pLogPen); }
    int GetExtLogPen(EXTLOGPEN* pLogPen) const { return GetObject(sizeof(EXTLOGPEN), pLogPen); }
    operator HPEN() const { return (HPEN)GetSafeHandle(); }
};

// HBRUSH.
class FW_API CBrush : public CGdiObject {
public:
    CBrush() {}
    // Explicit, because COLORREF is a plain integer type and any number could otherwise turn
    // silently into a temporary brush.
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    CBrush(int nIndex, COLORREF crColor) { CreateHatchBrush(nIndex, crColor); }
    explicit CBrush(CBitmap* pBitmap) { CreatePatternBrush(pBitmap); }
    static CBrush* PASCAL FromHandle(HBRUSH hBrush) { return static_cast<CBrush*>(CGdiObject::FromHandle(hBrush)); }
    BOOL CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor) { return Attach(::CreateHatchBrush(nIndex, crColor)); }
    BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush) { return Attach(::CreateBrushIndirect(lpLogBrush)); }
    BOOL CreatePatternBrush(CBitmap* pBitmap);
    // The system owns this brush and keeps it for the colour index, so unlike the other creators
    // nothing new is allocated.
    BOOL CreateSysColorBrush(int nIndex) { return Attach(::GetSysColorBrush(nIndex)); }
    int GetLogBrush(LOGBRUSH* pLogBrush) const { return GetObject(sizeof(LOGBRUSH), pLogBrush); }
    operator HBRUSH() const { return (HBRUSH)GetSafeHandle(); }
};

// HFONT.
class FW_API CFont : public CGdiObject {
public:
    CFont() {}
    static CFont* PASCAL FromHandle(HFONT hFont) { return static_cast<CFont*>(CGdiObject::FromHandle(hFont)); }
    BOOL CreateFontIndirect(const LOGFONTW* lpLogFont) { return Attach(::CreateFontIndirectW(lpLogFont)); }
    // The sign of nHeight matters: a positive value is the cell height, a negative one the
    // character height without internal leading, and 0 asks for a default size. The face name may
    // have at most 31 characters plus the terminator.
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                    BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                    BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality,
                    BYTE nPitchAndFamily, LPCWSTR lpszFacename) {
        return Attach(::CreateFontW(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic,
                                    bUnderline, cStrikeOut, nCharSet, nOutPrecision, nClipPrecision,
                                    nQuality, nPitchAndFamily, lpszFacename));
    }
    // Size in tenths of a point, converted with the DC's vertical resolution
    // (the screen's when pDC is null).
    BOOL CreatePointFont(int nPointSize, LPCWSTR lpszFaceName, CDC* pDC = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONTW* lpLogFont, CDC* pDC = nullptr);
    int GetLogFont(LOGFONTW* pLogFont) const { return GetObject(sizeof(LOGFONTW), pLogFont); }
    operator HFONT() const { return (HFONT)GetSafeHandle(); }
};

// HBITMAP.
class FW_API CBitmap : public CGdiObject {
public:
    CBitmap() {}
    static CBitmap* PASCAL FromHandle(HBITMAP hBitmap) { return static_cast<CBitmap*>(CGdiObject::FromHandle(hBitmap)); }
    // Bitmap resources are looked up through the module resource chain.
    BOOL LoadBitmap(LPCWSTR lpszResourceName);
    // MAKEINTRESOURCEW carries a 16-bit id in the pointer value, so ids and names share the single
    // lookup of the string overload.
    BOOL LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCEW(nIDResource)); }
    // The null module selects the bitmaps predefined by Windows (the OBM_ ids), so this call
    // bypasses the module resource chain used by LoadBitmap.
    BOOL LoadOEMBitmap(UINT nIDBitmap) { return Attach(::LoadBitmapW(nullptr, MAKEINTRESOURCEW(nIDBitmap))); }
    // Each scan line in lpBits must be padded to a 16-bit boundary: a monochrome row of 17 pixels
    // needs 3 bytes and so takes 4. With null the contents start undefined.
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
        return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
    }
    BOOL CreateBitmapIndirect(LPBITMAP lpBitmap) { return Attach(::CreateBitmapIndirect(lpBitmap)); }
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    // There is no discardable memory behind this: the result is an ordinary compatible bitmap that
    // stays until it is deleted.
    BOOL CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight) {
        return CreateCompatibleBitmap(pDC, nWidth, nHeight);
    }
    int GetBitmap(BITMAP* pBitMap) const { return GetObject(sizeof(BITMAP), pBitMap); }
    CSize GetBitmapDimension() const {
        // Preset to zero so that a failed call returns an empty size. The dimension is the one
        // stored by SetBitmapDimension, in tenths of a millimetre, not the pixel size; use
        // GetBitmap for pixels.
        SIZE s = { 0, 0 };
        ::GetBitmapDimensionEx((HBITMAP)m_hObject, &s);
        return CSize(s);
    }
    CSize SetBitmapDimension(int nWidth, int nHeight) {
        // Receives the dimension that was set before, which is what the caller gets back.
        SIZE s = { 0, 0 };
        ::SetBitmapDimensionEx((HBITMAP)m_hObject, nWidth, nHeight, &s);
        return CSize(s);
    }
    DWORD GetBitmapBits(DWORD dwCount, LPVOID lpBits) const {
        return ::GetBitmapBits((HBITMAP)m_hObject, dwCount, lpBits);
    }
    DWORD SetBitmapBits(DWORD dwCount, const void* lpBits) {
        return ::SetBitmapBits((HBITMAP)m_hObject, dwCount, lpBits);
    }
    operator HBITMAP() const { return (HBITMAP)GetSafeHandle(); }
};

// HRGN.
class FW_API CRgn : public CGdiObject {
public:
    CRgn() {}
    static CRgn* PASCAL FromHandle(HRGN hRgn) { return static_cast<CRgn*>(CGdiObject::FromHandle(hRgn)); }
    // The right and bottom edges lie outside the region: (0, 0, 10, 10) covers the pixels 0 to 9
    // each way, 100 in all.
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
    BOOL CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }
    BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateEllipticRgn(x1, y1, x2, y2)); }
    BOOL CreateEllipticRgnIndirect(LPCRECT lpRect) { return Attach(::CreateEllipticRgnIndirect(lpRect)); }
    BOOL CreatePolygonRgn(const POINT* lpPoints, int nCount, int nMode) {
        return Attach(::CreatePolygonRgn(lpPoints, nCount, nMode));
    }
    // nCount is the number of polygons, not of points. The points lie end to end in lpPoints: with
    // counts 3 and 4, nCount is 2 and seven points are read.
    BOOL CreatePolyPolygonRgn(const POINT* lpPoints, const INT* lpPolyCounts, int nCount, int nPolyFillMode) {
        return Attach(::CreatePolyPolygonRgn(lpPoints, lpPolyCounts, nCount, nPolyFillMode));
    }
    // x3 and y3 are the full width and height of the corner ellipse, so 8 and 8 round the corners
    // with a radius of 4.
    BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3) {
        return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
    }
    BOOL CreateFromPath(CDC* pDC);
    // nCount is the size of pRgnData in bytes, as obtained from GetRegionData. A null lpXForm
    // leaves the coordinates unchanged.
    BOOL CreateFromData(const XFORM* lpXForm, int nCount, const RGNDATA* pRgnData) {
        return Attach(::ExtCreateRegion(lpXForm, nCount, pRgnData));
    }
    // These need a created region in this object (ERROR otherwise).
    int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode);
    // RGN_COPY reads only the first source, so the second may be null. The shape is copied into
    // this object's own region; the handles stay separate.
    int CopyRgn(const CRgn* pRgnSrc) { return CombineRgn(pRgnSrc, nullptr, RGN_COPY); }
    BOOL EqualRgn(const CRgn* pRgn) const {
        return m_hObject && pRgn && ::EqualRgn((HRGN)m_hObject, (HRGN)pRgn->m_hObject);
    }
    // ERROR is 0, but a nonzero result does not mean that the region has area: an empty one
    // reports NULLREGION, which is 1.
    int OffsetRgn(int x, int y) { return m_hObject ? ::OffsetRgn((HRGN)m_hObject, x, y) : ERROR; }
    int OffsetRgn(POINT point) { return OffsetRgn(point.x, point.y); }
    int GetRgnBox(LPRECT lpRect) const { return m_hObject ? ::GetRgnBox((HRGN)m_hObject, lpRect) : ERROR; }
    BOOL PtInRegion(int x, int y) const { return m_hObject && ::PtInRegion((HRGN)m_hObject, x, y); }
    BOOL PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
    BOOL RectInRegion(LPCRECT lpRect) const { return m_hObject && ::RectInRegion((HRGN)m_hObject, lpRect); }
    // Reshapes the existing region without allocating a new handle. Without a region it does
    // nothing and reports nothing, so create one first.
    void SetRectRgn(int x1, int y1, int x2, int y2) { if (m_hObject) ::SetRectRgn((HRGN)m_hObject, x1, y1, x2, y2); }
    void SetRectRgn(LPCRECT r) { SetRectRgn(r->left, r->top, r->right, r->bottom); }
    // Meant to be called twice: a null buffer returns the number of bytes needed, then a buffer of
    // that size is filled. The arguments are in a different order from the Win32 function.
    int GetRegionData(LPRGNDATA lpRgnData, int nCount) const {
        return m_hObject ? (int)::GetRegionData((HRGN)m_hObject, nCount, lpRgnData) : 0;
    }
    operator HRGN() const { return (HRGN)GetSafeHandle(); }
};

// HDC. A CDC made by CreateCompatibleDC (or attached) deletes its DC when
// it is destroyed; the window forms below release theirs instead.
class FW_API CDC {
public:
    CDC();
    virtual ~CDC();
    // The destructor gives up the DC, so two copies would both give up the same one.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const {
        const CDC* p = fw::Opaque(this);
        return p == nullptr ? nullptr : p->m_hDC;
    }
    operator HDC() const { return GetSafeHdc(); }

    static CDC* PASCAL FromHandle(HDC hDC);
    BOOL Attach(HDC hDC);
    HDC Detach();
    BOOL DeleteDC();
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL CreateDC(LPCWSTR lpszDriverName, LPCWSTR lpszDeviceName, LPCWSTR lpszOutput, const DEVMODEW* lpInitData) {
        return Attach(::CreateDCW(lpszDriverName, lpszDeviceName, lpszOutput, lpInitData));
    }

    // Returns the level of the saved state, or 0 on failure. RestoreDC takes that level, or -1 for
    // the latest state, and drops the states saved after it: after levels 1 and 2, RestoreDC(1)
    // removes both.
    int SaveDC() { return ::SaveDC(m_hDC); }
    BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }

    // Selection: the previous object comes back as the attached object or a
    // temporary wrapper.
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    // GDI accepts a bitmap only in a memory DC and in one DC at a time. Keep the returned bitmap
    // and select it back before deleting the new one.
    CBitmap* SelectObject(CBitmap* pBitmap);
    CGdiObject* SelectObject(CGdiObject* pObject);
    // GDI clips with a copy of the region, so there is no previous object to return and the region
    // may be deleted at once.
    int SelectObject(CRgn* pRgn);    // region type, as SelectClipRgn
    // Works on raw handles and so creates no temporary wrapper. The returned handle stays usable
    // after AfxDeleteTempObjects, which suits code that restores it later.
    HGDIOBJ SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
    CGdiObject* SelectStockObject(int nIndex);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    // Clipping.
    int SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, (HRGN)pRgn->GetSafeHandle()); }
    // GDI accepts a null region only with RGN_COPY, where it resets the clipping as the
    // one-argument form does.
    int SelectClipRgn(CRgn* pRgn, int nMode) { return ::ExtSelectClipRgn(m_hDC, (HRGN)pRgn->GetSafeHandle(), nMode); }
    // Can only shrink the clip area. To widen it again, restore a state kept by SaveDC or select a
    // new clip region.
    int IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
    int IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
    int ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
    int ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
    int OffsetClipRgn(int x, int y) { return ::OffsetClipRgn(m_hDC, x, y); }
    int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
    BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    BOOL RectVisible(LPCRECT lpRect) const { return ::RectVisible(m_hDC, lpRect); }

    // Block transfers.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
        // A null pSrcDC becomes a null source handle, which is fine for raster operations that use
        // no source, such as BLACKNESS.
        return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, dwRop);
    }
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                    int nSrcWidth, int nSrcHeight, DWORD dwRop) {
        return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc,
                            nSrcWidth, nSrcHeight, dwRop);
    }
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
        return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
    }
    BOOL TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC,
                        int xSrc, int ySrc, int nSrcWidth, int nSrcHeight, UINT clrTransparent);
    BOOL AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC,
                    int xSrc, int ySrc, int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend);
    BOOL GradientFill(TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements, DWORD dwMode);
    // After setting HALFTONE, call SetBrushOrg, or the brush pattern may be misaligned. The
    // previous mode is returned for restoring.
    int SetStretchBltMode(int nMode) { return ::SetStretchBltMode(m_hDC, nMode); }
    int GetStretchBltMode() const { return ::GetStretchBltMode(m_hDC); }

    // Rectangles and shapes.
    void FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, (HBRUSH)pBrush->GetSafeHandle()); }
    void FrameRect(LPCRECT lpRect, CBrush* pBrush) { ::FrameRect(m_hDC, lpRect, (HBRUSH)pBrush->GetSafeHandle()); }
    // Inverting the same rectangle twice restores the original pixels.
    void InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
    // Fills with a colour through the background colour, which stays set.
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    // Top and left edges in one colour, right and bottom in the other.
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    // The rectangle is not const because BF_ADJUST shrinks it to the area inside the edge.
    BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
    // Drawn by XOR, so a second call with the same rectangle erases the first. Calls must
    // therefore stay paired.
    void DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
    BOOL DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState) { return ::DrawFrameControl(m_hDC, lpRect, nType, nState); }
    // Outlines with the current pen and fills with the current brush, whereas FillRect takes its
    // brush as an argument and draws no outline.
    BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
    BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) { return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3); }
    BOOL RoundRect(LPCRECT r, POINT pt) { return RoundRect(r->left, r->top, r->right, r->bottom, pt.x, pt.y); }
    BOOL Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
    BOOL Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
    BOOL Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
    // Leaves the figure open and ignores the current position, while Polygon joins the last point
    // to the first.
    BOOL Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
    BOOL PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount) {
        return ::PolyPolygon(m_hDC, lpPoints, lpPolyCounts, nCount);
    }
    // Returns the position before the move, or (0, 0) if the call fails.
    CPoint MoveTo(int x, int y) { POINT p = { 0, 0 }; ::MoveToEx(m_hDC, x, y, &p); return CPoint(p); }
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    // The end point itself is not drawn: after MoveTo(0, 0), LineTo(5, 0) paints x = 0 to 4 with a
    // one-pixel pen. The current position then becomes (5, 0), so joined lines leave no gap.
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    CPoint GetCurrentPosition() const { POINT p = { 0, 0 }; ::GetCurrentPositionEx(m_hDC, &p); return CPoint(p); }
    COLORREF SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
    COLORREF SetPixel(POINT point, COLORREF crColor) { return SetPixel(point.x, point.y, crColor); }
    // Reports only success, which saves GDI from working out the colour really painted, as
    // SetPixel must.
    BOOL SetPixelV(int x, int y, COLORREF crColor) { return ::SetPixelV(m_hDC, x, y, crColor); }
    // Gives CLR_INVALID for a point outside the clip region, so test for it before using the value
    // as a colour.
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT point) const { return GetPixel(point.x, point.y); }

    // Regions.
    BOOL FillRgn(CRgn* pRgn, CBrush* pBrush) {
        return ::FillRgn(m_hDC, (HRGN)pRgn->GetSafeHandle(), (HBRUSH)pBrush->GetSafeHandle());
    }
    BOOL FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight) {
        return ::FrameRgn(m_hDC, (HRGN)pRgn->GetSafeHandle(), (HBRUSH)pBrush->GetSafeHandle(), nWidth, nHeight);
    }
    BOOL PaintRgn(CRgn* pRgn) { return ::PaintRgn(m_hDC, (HRGN)pRgn->GetSafeHandle()); }
    BOOL InvertRgn(CRgn* pRgn) { return ::InvertRgn(m_hDC, (HRGN)pRgn->GetSafeHandle()); }

    // Icons.
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
    BOOL DrawIcon(POINT point, HICON hIcon) { return DrawIcon(point.x, point.y, hIcon); }

    // Colours and modes.
    COLORREF SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    // Decides whether the gaps in text, hatched brushes and dashed pens are filled with the
    // background colour (OPAQUE) or left alone (TRANSPARENT).
    int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    int SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
    int GetROP2() const { return ::GetROP2(m_hDC); }
    int SetPolyFillMode(int nMode) { return ::SetPolyFillMode(m_hDC, nMode); }
    // With TA_UPDATECP set, TextOut ignores its x and y and writes at the current position, which
    // it then advances.
    UINT SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
    UINT GetTextAlign() const { return ::GetTextAlign(m_hDC); }
    int SetTextCharacterExtra(int nCharExtra) { return ::SetTextCharacterExtra(m_hDC, nCharExtra); }
    CPoint SetBrushOrg(int x, int y) { POINT p = { 0, 0 }; ::SetBrushOrgEx(m_hDC, x, y, &p); return CPoint(p); }
    CPoint SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }

    // Coordinates.
    int SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }
    int GetMapMode() const { return ::GetMapMode(m_hDC); }
    CPoint SetViewportOrg(int x, int y) { POINT p = { 0, 0 }; ::SetViewportOrgEx(m_hDC, x, y, &p); return CPoint(p); }
    CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
    CPoint OffsetViewportOrg(int nWidth, int nHeight) {
        // Receives the origin before the offset, not the new one; the same holds for
        // OffsetWindowOrg.
        POINT p = { 0, 0 };
        ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &p);
        return CPoint(p);
    }
    CPoint GetViewportOrg() const { POINT p = { 0, 0 }; ::GetViewportOrgEx(m_hDC, &p); return CPoint(p); }
    // The window origin is in logical units, the viewport origin in device units. In MM_TEXT,
    // device = logical - window + viewport: with window x 10 and viewport x 50, logical 30 lands
    // on pixel 70.
    CPoint SetWindowOrg(int x, int y) { POINT p = { 0, 0 }; ::SetWindowOrgEx(m_hDC, x, y, &p); return CPoint(p); }
    CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
    CPoint OffsetWindowOrg(int nWidth, int nHeight) {
        POINT p = { 0, 0 };
        ::OffsetWindowOrgEx(m_hDC, nWidth, nHeight, &p);
        return CPoint(p);
    }
    CPoint GetWindowOrg() const { POINT p = { 0, 0 }; ::GetWindowOrgEx(m_hDC, &p); return CPoint(p); }
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const { ::DPtoLP(m_hDC, lpPoints, nCount); }
    // Relies on RECT being laid out as two POINTs, (left, top) and (right, bottom). Where the y
    // axis points up, top may come out greater than bottom, so normalise the result before testing
    // it.
    void DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hDC, (LPPOINT)lpRect, 2); }
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const { ::LPtoDP(m_hDC, lpPoints, nCount); }
    void LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hDC, (LPPOINT)lpRect, 2); }

    // Text.
    BOOL TextOut(int x, int y, LPCWSTR lpszString, int nCount) { return ::TextOutW(m_hDC, x, y, lpszString, nCount); }
    BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, str, str.GetLength()); }
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCWSTR lpszString, UINT nCount, LPINT lpDxWidths) {
        return ::ExtTextOutW(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
    }
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths) {
        return ExtTextOut(x, y, nOptions, lpRect, str, (UINT)str.GetLength(), lpDxWidths);
    }
    CSize TabbedTextOut(int x, int y, LPCWSTR lpszString, int nCount, int nTabPositions,
                        LPINT lpnTabStopPositions, int nTabOrigin) {
        // The result packs the width into the low word and the height into the high word, so
        // neither can exceed 65535.
        LONG r = ::TabbedTextOutW(m_hDC, x, y, lpszString, nCount, nTabPositions, lpnTabStopPositions, nTabOrigin);
        return CSize(LOWORD(r), HIWORD(r));
    }
    // The buffer form passes the format on unchanged (DT_MODIFYSTRING writes
    // into the buffer as Win32 does); the CString form never modifies.
    int DrawText(LPCWSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
        // DrawTextW takes a writable pointer but writes only under DT_MODIFYSTRING, so never pass
        // that flag with a literal or other constant text.
        return ::DrawTextW(m_hDC, const_cast<LPWSTR>(lpszString), nCount, lpRect, nFormat);
    }
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
        // Only the write-back is suppressed: DT_END_ELLIPSIS still shortens the text as drawn.
        return DrawText(str, str.GetLength(), lpRect, nFormat & ~(UINT)DT_MODIFYSTRING);
    }
    int DrawTextEx(LPWSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat, LPDRAWTEXTPARAMS lpDTParams) {
        // With DT_MODIFYSTRING the text may grow by up to four characters, so the buffer needs
        // that much spare room beyond nCount.
        return ::DrawTextExW(m_hDC, lpszString, nCount, lpRect, nFormat, lpDTParams);
    }
    CSize GetTextExtent(LPCWSTR lpszString, int nCount) const {
        // Stays zero if the call fails. The text is measured as a single line in the selected
        // font; line breaks do not add height, so use DrawText with DT_CALCRECT for several lines.
        SIZE s = { 0, 0 };
        ::GetTextExtentPoint32W(m_hDC, lpszString, nCount, &s);
        return CSize(s);
    }
    CSize GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
    // This class has a single DC handle for drawing and measuring, so the output extent is the
    // same as GetTextExtent.
    CSize GetOutputTextExtent(LPCWSTR lpszString, int nCount) const { return GetTextExtent(lpszString, nCount); }
    CSize GetOutputTextExtent(const CString& str) const { return GetTextExtent(str); }
    BOOL GetTextMetrics(LPTEXTMETRICW lpMetrics) const { return ::GetTextMetricsW(m_hDC, lpMetrics); }
    int GetTextFace(CString& rString) const;

    // A pattern brush of alternating pixels (drag and splitter lines drawn
    // with PATINVERT); one for the process, never deleted.
    static CBrush* PASCAL GetHalftoneBrush();

    HDC m_hDC;
};

// The paint DC of a window between BeginPaint and EndPaint.
class FW_API CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    // EndPaint needs the window as well as the paint structure, so both are kept for the lifetime
    // of the object.
    HWND m_hWnd;
    // EndPaint must be given the values that BeginPaint filled in. rcPaint bounds the area that
    // needs redrawing.
    PAINTSTRUCT m_ps;
};

// A window's client-area DC (GetDC / ReleaseDC); the screen's for null.
class FW_API CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

    // Kept because ReleaseDC takes the window together with the DC; null stands for the screen.
    HWND m_hWnd;
};

// A window's whole-window DC (GetWindowDC / ReleaseDC).
class FW_API CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

    // Coordinates in this DC start at the window's top left corner, frame and caption included,
    // not at the client area as in CClientDC.
    HWND m_hWnd;
};
