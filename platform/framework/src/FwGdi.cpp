// GDI wrappers: handle maps (attached objects process-wide, temporaries per
// thread) and the members that need more than one call.
#include "framework/FwGdi.h"
#include "framework/FwWnd.h"
#include "framework/FwModule.h"
#include <unordered_map>

namespace {

// Objects attached with Attach, found again by FromHandle on any thread.
struct PermanentMaps {
    // Guards both maps below. Code that reads or changes them must hold a Guard, since any thread
    // may attach or look up.
    CRITICAL_SECTION cs;
    std::unordered_map<HGDIOBJ, CGdiObject*> gdi;
    std::unordered_map<HDC, CDC*> dc;
    PermanentMaps() { InitializeCriticalSection(&cs); }
};

PermanentMaps& Permanent() {
    // Never deleted, so wrappers with static lifetime can still unregister themselves while the
    // process shuts down.
    static PermanentMaps* maps = new PermanentMaps;    // lives to process end
    return *maps;
}

struct Guard {
    Guard() { EnterCriticalSection(&Permanent().cs); }
    ~Guard() { LeaveCriticalSection(&Permanent().cs); }
};

// Wrappers made for handles nobody attached, owned by one thread.
struct TempMaps {
    std::unordered_map<HGDIOBJ, CGdiObject*> gdi;
    std::unordered_map<HDC, CDC*> dc;
    void Clear() {
        // These wrappers do not own their handles. Clearing the member first makes the destructor
        // skip the delete call, which would otherwise destroy a GDI object that belongs to someone
        // else.
        for (auto& e : gdi) { e.second->m_hObject = nullptr; delete e.second; }
        for (auto& e : dc) { e.second->m_hDC = nullptr; delete e.second; }
        gdi.clear();
        dc.clear();
    }
};

void WINAPI FreeTempMaps(void* p) {
    if (p == nullptr) return;
    TempMaps* maps = static_cast<TempMaps*>(p);
    maps->Clear();
    delete maps;
}

DWORD AllocTempSlot() {
    // The slot's callback runs at every thread's end: keep this DLL loaded.
    HMODULE self = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                         reinterpret_cast<LPCWSTR>(&FreeTempMaps), &self);
    // The callback receives the ending thread's TempMaps pointer and frees the wrappers with it,
    // so threads need no cleanup call of their own.
    return ::FlsAlloc(FreeTempMaps);
}

DWORD TempSlot() {
    static DWORD slot = AllocTempSlot();
    return slot;
}

// Returns the calling thread's maps. With create false, a thread that has none gets null instead
// of an allocation. Null also comes back when no slot could be allocated.
TempMaps* Temps(bool create) {
    DWORD slot = TempSlot();
    if (slot == FLS_OUT_OF_INDEXES) return nullptr;
    TempMaps* maps = static_cast<TempMaps*>(::FlsGetValue(slot));
    if (maps == nullptr && create) {
        maps = new TempMaps;
        ::FlsSetValue(slot, maps);
    }
    return maps;
}

// A temporary of the class that matches the handle's kind, so that the casts
// in CPen::FromHandle and the others name the real class.
CGdiObject* NewWrapper(HGDIOBJ h) {
    // The kind is asked of GDI, as a bare handle does not reveal it. A kind not listed gets a
    // plain CGdiObject.
    switch (::GetObjectType(h)) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return new CPen;
    case OBJ_BRUSH: return new CBrush;
    case OBJ_FONT: return new CFont;
    case OBJ_BITMAP: return new CBitmap;
    case OBJ_REGION: return new CRgn;
    default: return new CGdiObject;
    }
}

template <class H, class T> void Register(std::unordered_map<H, T*>& permanent, H h, T* obj) {
    Guard g;
    // If two wrappers attach the same handle, the later one replaces the earlier in the map.
    permanent[h] = obj;
}

template <class H, class T> void Unregister(std::unordered_map<H, T*>& permanent, H h, T* obj) {
    if (h == nullptr) return;
    Guard g;
    auto it = permanent.find(h);
    // The entry goes only if it points to this wrapper. A temporary, or a wrapper whose entry was
    // replaced, therefore cannot remove another object's registration.
    if (it != permanent.end() && it->second == obj) permanent.erase(it);
}

// The attached object of a handle, else this thread's temporary (made by
// make(h) on first use).
template <class H, class T, class Make>
T* Lookup(std::unordered_map<H, T*>& permanent, std::unordered_map<H, T*> TempMaps::*temps, H h, Make make) {
    if (h == nullptr) return nullptr;
    {
        // The lock covers just the shared map and is released at the end of this block. The
        // temporaries below belong to the calling thread and need none.
        Guard g;
        auto it = permanent.find(h);
        if (it != permanent.end()) return it->second;
    }
    TempMaps* maps = Temps(true);
    // Without a slot, unattached handles yield null, while attached ones are still found above.
    if (maps == nullptr) return nullptr;
    std::unordered_map<H, T*>& map = maps->*temps;
    auto it = map.find(h);
    if (it != map.end()) return it->second;
    // The wrapper is cached, so repeated lookups on this thread return the same pointer until the
    // maps are cleared. Callers must not keep it beyond AfxDeleteTempObjects.
    T* obj = make(h);
    map[h] = obj;
    return obj;
}

// Height in logical units of a size in tenths of a point on hDC.
LONG PointHeight(HDC hDC, LONG tenths) {
    // There are 720 tenths of a point to an inch. At 96 pixels per inch, 120 tenths (12 points)
    // give 96 * 120 / 720 = 16 pixels.
    POINT pt = { 0, ::MulDiv(::GetDeviceCaps(hDC, LOGPIXELSY), tenths, 720) };
    POINT org = { 0, 0 };
    ::DPtoLP(hDC, &pt, 1);
    ::DPtoLP(hDC, &org, 1);
    // Subtracting the converted origin cancels any window or viewport offset, leaving a pure
    // length. Its sign depends on the direction of the y axis, so it is forced negative, which
    // tells the font mapper to match character height instead of cell height.
    LONG h = pt.y - org.y;
    return -(h < 0 ? -h : h);
}

}  // namespace

void AfxDeleteTempObjects() {
    // Pointers that FromHandle returned for unattached handles on this thread dangle after this
    // call. Attached objects are unaffected.
    if (TempMaps* maps = Temps(false)) maps->Clear();
}

// ---- CGdiObject ----

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ hObject) {
    return Lookup(Permanent().gdi, &TempMaps::gdi, hObject, [](HGDIOBJ h) {
        CGdiObject* obj = NewWrapper(h);
        // The member is set directly, because Attach would enter the temporary in the process-wide
        // map and make it visible to other threads.
        obj->m_hObject = h;
        return obj;
    });
}

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    // Create calls pass their result straight in, so a failed creation returns FALSE here and
    // leaves the object held so far untouched. A successful one takes ownership and deletes the
    // old object below.
    if (hObject == nullptr) return FALSE;
    if (hObject == m_hObject) return TRUE;
    if (m_hObject != nullptr) DeleteObject();
    m_hObject = hObject;
    Register(Permanent().gdi, hObject, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    Unregister(Permanent().gdi, h, this);
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (m_hObject == nullptr) return FALSE;
    // Detach runs before the system call, so the map entry is gone before Windows can reuse the
    // handle value for a new object.
    return ::DeleteObject(Detach());
}

// ---- pens, brushes, fonts, bitmaps, regions ----

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) {
    HBITMAP hbm = (HBITMAP)pBitmap->GetSafeHandle();
    return hbm ? Attach(::CreatePatternBrush(hbm)) : FALSE;
}

BOOL CFont::CreatePointFont(int nPointSize, LPCWSTR lpszFaceName, CDC* pDC) {
    LOGFONTW lf;
    memset(&lf, 0, sizeof(lf));
    lf.lfCharSet = DEFAULT_CHARSET;
    // The size is in tenths of a point at this stage, and CreatePointFontIndirect converts it. So
    // 120 asks for 12 points.
    lf.lfHeight = nPointSize;
    if (lpszFaceName) lstrcpynW(lf.lfFaceName, lpszFaceName, LF_FACESIZE);
    return CreatePointFontIndirect(&lf, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTW* lpLogFont, CDC* pDC) {
    // Works on a copy, so the caller's structure keeps its height in tenths of a point.
    LOGFONTW lf = *lpLogFont;
    HDC hDC = pDC->GetSafeHdc();
    HDC hScreen = nullptr;
    // Without a device context the screen's resolution is used. hScreen is set only in that case,
    // so a DC supplied by the caller is never released here.
    if (hDC == nullptr) hDC = hScreen = ::GetDC(nullptr);
    lf.lfHeight = PointHeight(hDC, lf.lfHeight);
    if (hScreen) ::ReleaseDC(nullptr, hScreen);
    return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(LPCWSTR lpszResourceName) {
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
    return Attach(::LoadBitmapW(hInst, lpszResourceName));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
    HDC hDC = pDC->GetSafeHdc();
    HDC hScreen = nullptr;
    if (hDC == nullptr) hDC = hScreen = ::GetDC(nullptr);
    // The bitmap does not depend on the DC once created, so the borrowed screen DC can go back
    // before Attach.
    HBITMAP hbm = ::CreateCompatibleBitmap(hDC, nWidth, nHeight);
    if (hScreen) ::ReleaseDC(nullptr, hScreen);
    return Attach(hbm);
}

BOOL CRgn::CreateFromPath(CDC* pDC) {
    HDC hDC = pDC->GetSafeHdc();
    // PathToRegion needs a closed path in the DC and discards that path when it succeeds.
    return hDC ? Attach(::PathToRegion(hDC)) : FALSE;
}

int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode) {
    // GDI stores the result in an existing region and does not create one, so this object must
    // already hold a region. It may also be one of the two sources.
    if (m_hObject == nullptr) return ERROR;
    return ::CombineRgn((HRGN)m_hObject, (HRGN)pRgn1->GetSafeHandle(), (HRGN)pRgn2->GetSafeHandle(),
                        nCombineMode);
}

// ---- CDC ----

CDC::CDC() : m_hDC(nullptr) {}

CDC::~CDC() {
    // For DCs obtained with a Create call. The window DC classes below empty m_hDC in their own
    // destructors, so this branch is skipped for them.
    if (m_hDC != nullptr) ::DeleteDC(Detach());
}

CDC* PASCAL CDC::FromHandle(HDC hDC) {
    return Lookup(Permanent().dc, &TempMaps::dc, hDC, [](HDC h) {
        CDC* dc = new CDC;
        dc->m_hDC = h;
        return dc;
    });
}

BOOL CDC::Attach(HDC hDC) {
    if (hDC == nullptr) return FALSE;
    if (hDC == m_hDC) return TRUE;
    if (m_hDC != nullptr) DeleteDC();
    // Takes ownership, as CGdiObject::Attach does: the previous DC was deleted above, and this one
    // will be deleted by the destructor unless it is detached.
    m_hDC = hDC;
    Register(Permanent().dc, hDC, this);
    return TRUE;
}

HDC CDC::Detach() {
    HDC h = m_hDC;
    Unregister(Permanent().dc, h, this);
    m_hDC = nullptr;
    return h;
}

BOOL CDC::DeleteDC() {
    if (m_hDC == nullptr) return FALSE;
    return ::DeleteDC(Detach());
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
    return Attach(::CreateCompatibleDC(pDC->GetSafeHdc()));
}

CPen* CDC::SelectObject(CPen* pPen) {
    // Returns the previously selected pen so the caller can put it back. If nobody attached that
    // pen, the result is a temporary, and the cast relies on NewWrapper having built a CPen. The
    // brush, font and bitmap overloads work the same way.
    return static_cast<CPen*>(CGdiObject::FromHandle(::SelectObject(m_hDC, pPen->GetSafeHandle())));
}
CBrush* CDC::SelectObject(CBrush* pBrush) {
    return static_cast<CBrush*>(CGdiObject::FromHandle(::SelectObject(m_hDC, pBrush->GetSafeHandle())));
}
CFont* CDC::SelectObject(CFont* pFont) {
    return static_cast<CFont*>(CGdiObject::FromHandle(::SelectObject(m_hDC, pFont->GetSafeHandle())));
}
CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    return static_cast<CBitmap*>(CGdiObject::FromHandle(::SelectObject(m_hDC, pBitmap->GetSafeHandle())));
}
CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, pObject->GetSafeHandle()));
}
int CDC::SelectObject(CRgn* pRgn) {
    // For a region GDI returns a complexity code, not the previous handle, so there is nothing to
    // wrap. GDI uses a copy, and the caller still owns the region.
    return (int)(INT_PTR)::SelectObject(m_hDC, pRgn->GetSafeHandle());
}
CGdiObject* CDC::SelectStockObject(int nIndex) {
    HGDIOBJ h = ::GetStockObject(nIndex);
    return h ? CGdiObject::FromHandle(::SelectObject(m_hDC, h)) : nullptr;
}

CPen* CDC::GetCurrentPen() const { return CPen::FromHandle((HPEN)::GetCurrentObject(m_hDC, OBJ_PEN)); }
CBrush* CDC::GetCurrentBrush() const { return CBrush::FromHandle((HBRUSH)::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
CFont* CDC::GetCurrentFont() const { return CFont::FromHandle((HFONT)::GetCurrentObject(m_hDC, OBJ_FONT)); }
CBitmap* CDC::GetCurrentBitmap() const {
    return CBitmap::FromHandle((HBITMAP)::GetCurrentObject(m_hDC, OBJ_BITMAP));
}

BOOL CDC::TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC,
                         int xSrc, int ySrc, int nSrcWidth, int nSrcHeight, UINT clrTransparent) {
    return ::TransparentBlt(m_hDC, xDest, yDest, nDestWidth, nDestHeight, pSrcDC->GetSafeHdc(), xSrc,
                            ySrc, nSrcWidth, nSrcHeight, clrTransparent);
}

BOOL CDC::AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC,
                     int xSrc, int ySrc, int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend) {
    return ::AlphaBlend(m_hDC, xDest, yDest, nDestWidth, nDestHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc,
                        nSrcWidth, nSrcHeight, blend);
}

BOOL CDC::GradientFill(TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements,
                       DWORD dwMode) {
    return ::GradientFill(m_hDC, pVertices, nVertices, pMesh, nMeshElements, dwMode);
}

// Fills by drawing an empty string with an opaque background, which needs no brush. The DC keeps
// clr as its background colour afterwards.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
    ::SetBkColor(m_hDC, clr);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    RECT r = { x, y, x + cx, y + cy };
    FillSolidRect(&r, clr);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, clrTopLeft, clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    // The corners top-right and bottom-left belong to the bottom-right colour.
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    // The four strips do not overlap. For a 10 by 5 box at 0,0, the top covers x 0 to 8 and the
    // left covers y 0 to 3; the right column then takes all 5 rows.
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, clrBottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, clrBottomRight);
}

int CDC::GetTextFace(CString& rString) const {
    // Starts empty, so rString becomes an empty string if the call fails.
    wchar_t face[LF_FACESIZE] = L"";
    int n = ::GetTextFaceW(m_hDC, LF_FACESIZE, face);
    rString = face;
    return n;
}

CBrush* PASCAL CDC::GetHalftoneBrush() {
    // Built once on first use and then shared, so callers must not delete it. A failed creation is
    // remembered too, and every later call then returns null.
    static CBrush* brush = [] {
        WORD rows[8];   // 1-bit rows, word aligned
        // Alternate rows are shifted by one pixel, giving a checkerboard. Both bytes of each word
        // are equal, so byte order does not matter for the 8 pixels used.
        for (int i = 0; i < 8; i++) rows[i] = (WORD)((i & 1) ? 0xAAAA : 0x5555);
        CBrush* b = new CBrush;
        if (HBITMAP hbm = ::CreateBitmap(8, 8, 1, 1, rows)) {
            b->Attach(::CreatePatternBrush(hbm));
            ::DeleteObject(hbm);
        }
        return b;
    }();
    return brush->GetSafeHandle() != nullptr ? brush : nullptr;
}

// ---- window DCs ----

namespace {
HWND SafeHwnd(const CWnd* pWnd) { return pWnd != nullptr ? pWnd->m_hWnd : nullptr; }
}

// m_hWnd is kept because EndPaint needs the same window again. If BeginPaint fails, Attach refuses
// the null DC and the destructor does nothing.
CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(SafeHwnd(pWnd)) {
    memset(&m_ps, 0, sizeof(m_ps));
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
    if (m_hDC != nullptr) {
        ::EndPaint(m_hWnd, &m_ps);
        // EndPaint has already given the DC back. Detaching removes the map entry and keeps the
        // base destructor from calling DeleteDC on it.
        Detach();
    }
}

// A null window gives the DC of the whole screen.
CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(SafeHwnd(pWnd)) { Attach(::GetDC(m_hWnd)); }

CClientDC::~CClientDC() {
    // A DC from GetDC must be released, not deleted. Detach supplies the handle and empties m_hDC
    // before the base destructor runs.
    if (m_hDC != nullptr) ::ReleaseDC(m_hWnd, Detach());
}

// Unlike CClientDC, this covers the whole window, including the title bar, borders and scroll
// bars.
CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(SafeHwnd(pWnd)) { Attach(::GetWindowDC(m_hWnd)); }

CWindowDC::~CWindowDC() {
    if (m_hDC != nullptr) ::ReleaseDC(m_hWnd, Detach());
}
