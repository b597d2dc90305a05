// OLE control containment: sites, containers, the manager, CWnd::CreateControl
// and CWnd::InvokeHelper.
#include "framework/FwOle.h"
#include "framework/FwApp.h"
#include "FwState.h"
#include <algorithm>
#include <olectl.h>

namespace {
// Hosts ActiveX controls inside a CWnd. CWnd::CreateControl gives the parent window a container on
// first need; the container asks the manager for a site, and the site creates the COM object,
// initializes it, activates it in place and subclasses its window. From then on InvokeHelper calls
// travel from the CWnd through its site to the control's IDispatch, while events come back through
// the site's sink to the parent's OnCmdMsg. A created control is torn down by DestroyControl,
// which cuts the links between window, site and control before the site leaves the container's
// list and deletes itself.
COccManager g_defaultOccManager;
COccManager* g_pOccManager = nullptr;

// Clears the caller's pointer before calling Release, so code that re-enters during the release
// sees null and does not release the same reference twice.
template <class T> void SafeRelease(T*& p) {
    if (p != nullptr) {
        T* q = p;
        p = nullptr;
        q->Release();
    }
}

// The control's default event interface: from IProvideClassInfo2, else from
// its class information (the default source interface).
bool FindEventInterface(IUnknown* pUnk, IID& iid) {
    IProvideClassInfo2* pPCI2 = nullptr;
    if (SUCCEEDED(pUnk->QueryInterface(IID_IProvideClassInfo2, (void**)&pPCI2)) && pPCI2 != nullptr) {
        HRESULT hr = pPCI2->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &iid);
        pPCI2->Release();
        if (SUCCEEDED(hr)) return true;
    }
    IProvideClassInfo* pPCI = nullptr;
    if (FAILED(pUnk->QueryInterface(IID_IProvideClassInfo, (void**)&pPCI)) || pPCI == nullptr) return false;
    bool found = false;
    ITypeInfo* pClass = nullptr;
    if (SUCCEEDED(pPCI->GetClassInfo(&pClass)) && pClass != nullptr) {
        TYPEATTR* pAttr = nullptr;
        if (SUCCEEDED(pClass->GetTypeAttr(&pAttr)) && pAttr != nullptr) {
            for (UINT i = 0; i < pAttr->cImplTypes && !found; i++) {
                INT flags = 0;
                HREFTYPE ref = 0;
                ITypeInfo* pImpl = nullptr;
                if (FAILED(pClass->GetImplTypeFlags(i, &flags))) continue;
                // Both bits are needed: a default interface without the source bit is one the
                // control implements itself, and a source without the default bit is a secondary
                // event set. With the bit values 1 and 2, flags of 3 or 7 pass, while 1 or 2 are
                // skipped.
                if ((flags & (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE)) != (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE))
                    continue;
                if (SUCCEEDED(pClass->GetRefTypeOfImplType(i, &ref)) &&
                    SUCCEEDED(pClass->GetRefTypeInfo(ref, &pImpl)) && pImpl != nullptr) {
                    TYPEATTR* pImplAttr = nullptr;
                    if (SUCCEEDED(pImpl->GetTypeAttr(&pImplAttr)) && pImplAttr != nullptr) {
                        // The GUID is copied out because the TYPEATTR belongs to the type
                        // information and is given back right after.
                        iid = pImplAttr->guid;
                        found = true;
                        pImpl->ReleaseTypeAttr(pImplAttr);
                    }
                    pImpl->Release();
                }
            }
            pClass->ReleaseTypeAttr(pAttr);
        }
        pClass->Release();
    }
    pPCI->Release();
    return found;
}

// The persisted state of a file as an in-memory stream (rewound).
IStream* StreamFromFile(CFile* pFile) {
    // Only the part from the current position to the end is taken. Were the position past the end,
    // the unsigned difference would wrap to a huge number and the size limit below would turn it
    // away.
    ULONGLONG len = pFile->GetLength() - pFile->GetPosition();
    if (len > 64u * 1024 * 1024) return nullptr;
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, (SIZE_T)len + 1);
    if (h == nullptr) return nullptr;
    void* p = ::GlobalLock(h);
    UINT got = pFile->Read(p, (UINT)len);
    ::GlobalUnlock(h);
    IStream* pStream = nullptr;
    // TRUE hands the memory block to the stream, which frees it with its last reference; until
    // that call succeeds the block must be freed here.
    if (got != (UINT)len || FAILED(::CreateStreamOnHGlobal(h, TRUE, &pStream))) {
        ::GlobalFree(h);
        return nullptr;
    }
    ULARGE_INTEGER size;
    // The stream takes its size from the memory block, which is at least one byte larger than the
    // data. SetSize cuts it back to len, so a reader meets the end at the right place.
    size.QuadPart = len;
    pStream->SetSize(size);
    return pStream;
}

// Gives the new object its first state: from the file when one is given
// (a stream, or a compound storage when bStorage), else a fresh one.
HRESULT InitObjectState(IOleObject* pObject, CFile* pPersist, BOOL bStorage) {
    HRESULT hr = E_NOINTERFACE;
    if (bStorage) {
        IPersistStorage* pPS = nullptr;
        // A storage request has no stream fallback: without IPersistStorage the creation fails,
        // even when no file was given.
        if (FAILED(pObject->QueryInterface(IID_IPersistStorage, (void**)&pPS)) || pPS == nullptr) return hr;
        ILockBytes* pBytes = nullptr;
        IStorage* pStorage = nullptr;
        if (pPersist != nullptr) {
            IStream* pStream = StreamFromFile(pPersist);
            HGLOBAL h = nullptr;
            hr = pStream != nullptr ? ::GetHGlobalFromStream(pStream, &h) : E_FAIL;
            if (SUCCEEDED(hr)) hr = ::CreateILockBytesOnHGlobal(h, FALSE, &pBytes);
            if (SUCCEEDED(hr)) hr = ::StgOpenStorageOnILockBytes(pBytes, nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, &pStorage);
            if (SUCCEEDED(hr)) hr = pPS->Load(pStorage);
            SafeRelease(pStorage);
            SafeRelease(pBytes);
            SafeRelease(pStream);
        } else {
            hr = ::CreateILockBytesOnHGlobal(nullptr, TRUE, &pBytes);
            if (SUCCEEDED(hr)) hr = ::StgCreateDocfileOnILockBytes(pBytes, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, &pStorage);
            if (SUCCEEDED(hr)) hr = pPS->InitNew(pStorage);
            SafeRelease(pStorage);
            SafeRelease(pBytes);
        }
        pPS->Release();
        return hr;
    }
    IPersistStreamInit* pPSI = nullptr;
    if (SUCCEEDED(pObject->QueryInterface(IID_IPersistStreamInit, (void**)&pPSI)) && pPSI != nullptr) {
        if (pPersist != nullptr) {
            IStream* pStream = StreamFromFile(pPersist);
            hr = pStream != nullptr ? pPSI->Load(pStream) : E_FAIL;
            SafeRelease(pStream);
        } else {
            hr = pPSI->InitNew();
        }
        pPSI->Release();
        return hr;
    }
    // A control without stream persistence starts as it is.
    return pPersist == nullptr ? S_OK : hr;
}
}  // namespace

// ---- units ----

void AFXAPI AfxPixelsToHimetric(const SIZE& pixels, SIZEL& himetric) {
    HDC hDC = ::GetDC(nullptr);
    int dx = ::GetDeviceCaps(hDC, LOGPIXELSX), dy = ::GetDeviceCaps(hDC, LOGPIXELSY);
    ::ReleaseDC(nullptr, hDC);
    // A HIMETRIC unit is 0.01 mm, so an inch has 2540 of them. MulDiv rounds to the nearest: at 96
    // dpi, 100 pixels are 254000 / 96 = 2645.83, stored as 2646. If the device gives no
    // resolution, 96 dpi is assumed.
    himetric.cx = ::MulDiv(pixels.cx, 2540, dx > 0 ? dx : 96);
    himetric.cy = ::MulDiv(pixels.cy, 2540, dy > 0 ? dy : 96);
}

void AFXAPI AfxHimetricToPixels(const SIZEL& himetric, SIZE& pixels) {
    HDC hDC = ::GetDC(nullptr);
    int dx = ::GetDeviceCaps(hDC, LOGPIXELSX), dy = ::GetDeviceCaps(hDC, LOGPIXELSY);
    ::ReleaseDC(nullptr, hDC);
    // The reverse conversion: 2646 units at 96 dpi are 254016 / 2540 = 100.006, which rounds back
    // to 100 pixels.
    pixels.cx = ::MulDiv(himetric.cx, dx > 0 ? dx : 96, 2540);
    pixels.cy = ::MulDiv(himetric.cy, dy > 0 ? dy : 96, 2540);
}

// ---- the manager ----

COleControlContainer* COccManager::CreateContainer(CWnd* pWnd) { return new COleControlContainer(pWnd); }
COleControlSite* COccManager::CreateSite(COleControlContainer* pCtrlCont) { return new COleControlSite(pCtrlCont); }

// The pointer is kept, not owned, so the manager must outlive its use. Passing null brings back
// the default manager.
void AFXAPI AfxEnableControlContainer(COccManager* pManager) {
    AfxOleInit();
    g_pOccManager = pManager;
}

COccManager* AFXAPI AfxGetOccManager() { return g_pOccManager != nullptr ? g_pOccManager : &g_defaultOccManager; }

// ---- the site ----

COleControlSite::COleControlSite(COleControlContainer* pCtrlCont)
    : m_pCtrlCont(pCtrlCont), m_pWndCtrl(nullptr), m_hWnd(nullptr), m_nID(0), m_pObject(nullptr),
      m_pInPlaceObject(nullptr), m_pDispatch(nullptr), m_iidEvents(IID_NULL), m_dwEventSink(0),
      m_dwMiscStatus(0), m_dwRef(0) {
    // The sink needs this back pointer to reach the site's ID, event interface and container.
    m_xEventSink.m_pThis = this;
}

COleControlSite::~COleControlSite() {
    // The sink goes first: DisconnectSink reaches the connection point through m_pObject, which
    // ReleaseControl sets to null. After a DestroyControl both calls find nothing left to do.
    DisconnectSink();
    ReleaseControl();
}

HRESULT COleControlSite::InternalQueryInterface(REFIID iid, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (iid == IID_IUnknown || iid == IID_IOleClientSite) *ppv = static_cast<IOleClientSite*>(this);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) *ppv = static_cast<IOleInPlaceSite*>(this);
    else if (iid == IID_IOleControlSite) *ppv = static_cast<IOleControlSite*>(this);
    else if (iid == IID_IDispatch) *ppv = static_cast<IDispatch*>(this);
    else return E_NOINTERFACE;
    ExternalAddRef();
    return S_OK;
}

BOOL COleControlSite::CreateControl(CWnd* pWndCtrl, REFCLSID clsid, LPCTSTR lpszWindowName, DWORD dwStyle,
                                    const RECT& rect, UINT nID, CFile* pPersist, BOOL bStorage, BSTR bstrLicKey) {
    if (pWndCtrl == nullptr || pWndCtrl->m_hWnd != nullptr || m_pObject != nullptr) return FALSE;
    m_nID = nID;
    m_rect = rect;
    m_pWndCtrl = pWndCtrl;

    HRESULT hr;
    // A licence key can only be passed through IClassFactory2, so a class factory without that
    // interface makes the creation fail.
    if (bstrLicKey != nullptr) {
        IClassFactory2* pCF2 = nullptr;
        hr = ::CoGetClassObject(clsid, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory2, (void**)&pCF2);
        if (SUCCEEDED(hr)) {
            hr = pCF2->CreateInstanceLic(nullptr, nullptr, IID_IOleObject, bstrLicKey, (void**)&m_pObject);
            pCF2->Release();
        }
    } else {
        hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IOleObject, (void**)&m_pObject);
    }
    if (FAILED(hr) || m_pObject == nullptr) {
        m_pObject = nullptr;
        m_pWndCtrl = nullptr;
        return FALSE;
    }

    IOleClientSite* pClientSite = static_cast<IOleClientSite*>(this);
    // Read before the state is loaded, because OLEMISC_SETCLIENTSITEFIRST tells whether the
    // control wants its site first. Such a control may ask the site for ambient properties while
    // loading.
    m_pObject->GetMiscStatus(DVASPECT_CONTENT, &m_dwMiscStatus);
    bool bSiteFirst = (m_dwMiscStatus & OLEMISC_SETCLIENTSITEFIRST) != 0;
    if (bSiteFirst) hr = m_pObject->SetClientSite(pClientSite);
    if (SUCCEEDED(hr)) hr = InitObjectState(m_pObject, pPersist, bStorage);
    if (SUCCEEDED(hr) && !bSiteFirst) hr = m_pObject->SetClientSite(pClientSite);
    if (SUCCEEDED(hr)) {
        if (lpszWindowName != nullptr) m_pObject->SetHostNames(L"", lpszWindowName);
        SIZEL ext;
        AfxPixelsToHimetric(CSize(m_rect.Width(), m_rect.Height()), ext);
        m_pObject->SetExtent(DVASPECT_CONTENT, &ext);
        // The result is not checked: a control without IDispatch can still be shown, and
        // InvokeHelperV answers E_NOINTERFACE for it.
        m_pObject->QueryInterface(IID_IDispatch, (void**)&m_pDispatch);
        // Connected before activation, so events raised while the control starts up already reach
        // the parent. A control without an event interface is accepted too.
        ConnectSink();
        HWND hWndParent = m_pCtrlCont->m_pWnd->GetSafeHwnd();
        // A visible control gets the show verb and a hidden one is only activated in place; the
        // steps below need its window in both cases.
        hr = m_pObject->DoVerb((dwStyle & WS_VISIBLE) ? OLEIVERB_SHOW : OLEIVERB_INPLACEACTIVATE, nullptr,
                               pClientSite, 0, hWndParent, &m_rect);
    }
    if (SUCCEEDED(hr)) {
        hr = m_pObject->QueryInterface(IID_IOleInPlaceObject, (void**)&m_pInPlaceObject);
        if (SUCCEEDED(hr) && m_pInPlaceObject != nullptr) hr = m_pInPlaceObject->GetWindow(&m_hWnd);
        // Windowless controls are not hosted.
        if (SUCCEEDED(hr) && (m_hWnd == nullptr || !::IsWindow(m_hWnd))) hr = E_FAIL;
    }
    if (SUCCEEDED(hr) && !pWndCtrl->SubclassWindow(m_hWnd)) hr = E_FAIL;
    // Every failure after the object was created ends here. The window links are cleared, then the
    // sink and the object are let go, so the site holds nothing when the container deletes it.
    if (FAILED(hr)) {
        m_hWnd = nullptr;
        m_pWndCtrl = nullptr;
        DisconnectSink();
        ReleaseControl();
        return FALSE;
    }
    ::SetWindowLongPtrW(m_hWnd, GWLP_ID, (LONG_PTR)nID);
    // Set only on success; through this link CWnd::InvokeHelper and GetControlUnknown find the
    // control.
    pWndCtrl->m_pCtrlSite = this;
    ::ShowWindow(m_hWnd, (dwStyle & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
    return TRUE;
}

// Finds the control's event interface and registers the sink at the matching connection point.
// m_iidEvents has to be filled before Advise, because the connection point asks the sink for that
// interface and XEventSink::QueryInterface compares with it. DisconnectSink needs it again to find
// the same point.
BOOL COleControlSite::ConnectSink() {
    if (m_pObject == nullptr || !FindEventInterface(m_pObject, m_iidEvents)) return FALSE;
    IConnectionPointContainer* pCPC = nullptr;
    if (FAILED(m_pObject->QueryInterface(IID_IConnectionPointContainer, (void**)&pCPC)) || pCPC == nullptr) return FALSE;
    IConnectionPoint* pCP = nullptr;
    if (SUCCEEDED(pCPC->FindConnectionPoint(m_iidEvents, &pCP)) && pCP != nullptr) {
        if (FAILED(pCP->Advise(&m_xEventSink, &m_dwEventSink))) m_dwEventSink = 0;
        pCP->Release();
    }
    pCPC->Release();
    return m_dwEventSink != 0;
}

void COleControlSite::DisconnectSink() {
    if (m_dwEventSink == 0 || m_pObject == nullptr) return;
    DWORD dwCookie = m_dwEventSink;
    // Cleared before Unadvise, so a second call, also one made while the control is being
    // disconnected, returns at once.
    m_dwEventSink = 0;
    IConnectionPointContainer* pCPC = nullptr;
    if (FAILED(m_pObject->QueryInterface(IID_IConnectionPointContainer, (void**)&pCPC)) || pCPC == nullptr) return;
    IConnectionPoint* pCP = nullptr;
    if (SUCCEEDED(pCPC->FindConnectionPoint(m_iidEvents, &pCP)) && pCP != nullptr) {
        pCP->Unadvise(dwCookie);
        pCP->Release();
    }
    pCPC->Release();
}

// Shuts the control down in stages: leave the in-place state, drop the extra interfaces, close
// without saving, then take back the client site so that the control gives up its references to
// it. The pointers are null afterwards, so a second call does nothing.
void COleControlSite::ReleaseControl() {
    if (m_pInPlaceObject != nullptr) m_pInPlaceObject->InPlaceDeactivate();
    SafeRelease(m_pInPlaceObject);
    SafeRelease(m_pDispatch);
    if (m_pObject != nullptr) {
        m_pObject->Close(OLECLOSE_NOSAVE);
        m_pObject->SetClientSite(nullptr);
        SafeRelease(m_pObject);
    }
}

// Ends the control and the site itself, so no caller may touch the site afterwards. The site must
// have been created with new, as COccManager::CreateSite does.
void COleControlSite::DestroyControl() {
    CWnd* pWndCtrl = m_pWndCtrl;
    HWND hWnd = m_hWnd;
    if (pWndCtrl != nullptr && pWndCtrl->m_pCtrlSite == this) pWndCtrl->m_pCtrlSite = nullptr;
    m_pWndCtrl = nullptr;
    m_hWnd = nullptr;
    DisconnectSink();
    ReleaseControl();
    // A control that left its window behind: the window goes too (its
    // WM_NCDESTROY detaches the object).
    if (hWnd != nullptr && ::IsWindow(hWnd)) ::DestroyWindow(hWnd);
    if (pWndCtrl != nullptr && pWndCtrl->m_hWnd == hWnd && hWnd != nullptr) pWndCtrl->Detach();
    COleControlContainer* pCont = m_pCtrlCont;
    // The container link is kept until the control is released, since callbacks such as GetWindow
    // and GetWindowContext go through m_pCtrlCont. Leaving the list must come before the deletion,
    // or the container would keep a dangling pointer.
    if (pCont != nullptr) pCont->RemoveSite(this);
    delete this;
}

// Moves the control through OLE when it can and falls back to the window itself. m_rect is kept
// current, as GetWindowContext reports it and later calls start from it.
BOOL COleControlSite::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    if (m_hWnd == nullptr) return FALSE;
    CRect rc = m_rect;
    // A flag keeps the old part of the rectangle. From (10,10,110,60), SWP_NOMOVE with cx 200 and
    // cy 30 gives (10,10,210,40); SWP_NOSIZE with x and y 5 gives (5,5,105,55).
    if (!(nFlags & SWP_NOMOVE)) rc.MoveToXY(x, y);
    if (!(nFlags & SWP_NOSIZE)) {
        rc.right = rc.left + cx;
        rc.bottom = rc.top + cy;
    }
    BOOL bResult = TRUE;
    if ((nFlags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
        m_rect = rc;
        // The start value is a failure, so a missing in-place object leads to the plain
        // SetWindowPos below, which also covers order and visibility.
        HRESULT hr = E_NOTIMPL;
        if (m_pInPlaceObject != nullptr) hr = m_pInPlaceObject->SetObjectRects(&m_rect, &m_rect);
        if (!(nFlags & SWP_NOSIZE) && m_pObject != nullptr) {
            SIZEL ext;
            AfxPixelsToHimetric(CSize(m_rect.Width(), m_rect.Height()), ext);
            m_pObject->SetExtent(DVASPECT_CONTENT, &ext);
        }
        if (FAILED(hr)) {
            bResult = ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
            return bResult;
        }
    }
    // Order and visibility go to the window itself.
    UINT rest = nFlags | SWP_NOMOVE | SWP_NOSIZE;
    // The forced SWP_NOMOVE and SWP_NOSIZE make the four zeros meaningless. With SWP_NOZORDER and
    // no show, hide or frame flag there is nothing left to do and the call is skipped;
    // SWP_NOZORDER | SWP_HIDEWINDOW goes through.
    if ((rest & SWP_NOZORDER) == 0 || (rest & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED)) != 0)
        bResult = ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, 0, 0, 0, 0, rest);
    return bResult;
}

namespace {
// The result of InvokeHelper starts zero whatever happens.
void ClearResult(VARTYPE vtRet, void* pvRet) {
    if (pvRet == nullptr) return;
    switch (vtRet) {
    case VT_BSTR: *(BSTR*)pvRet = nullptr; break;
    // VT_BOOL means a four-byte BOOL in the caller's variable, unlike the two-byte VARIANT_BOOL
    // inside a VARIANT.
    case VT_BOOL: *(BOOL*)pvRet = FALSE; break;
    case VT_I2: *(short*)pvRet = 0; break;
    case VT_I4: *(long*)pvRet = 0; break;
    case VT_DISPATCH: *(IDispatch**)pvRet = nullptr; break;
    case VT_VARIANT: ::VariantInit((VARIANT*)pvRet); break;
    default: break;
    }
}
}  // namespace

HRESULT COleControlSite::InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                       const BYTE* pbParamInfo, va_list argList) {
    // Done before the checks, so that a caller who ignores the HRESULT reads a zero value and no
    // garbage.
    ClearResult(vtRet, pvRet);
    if (vtRet != VT_EMPTY && pvRet == nullptr) return E_POINTER;
    if (m_pDispatch == nullptr) return E_NOINTERFACE;

    // pbParamInfo is a zero-terminated string of one-byte VARTYPEs, one for each parameter; a null
    // pointer means none.
    size_t n = pbParamInfo != nullptr ? strlen((const char*)pbParamInfo) : 0;
    std::vector<VARIANT> args(n);
    for (size_t i = 0; i < n; i++) {
        // With n = 3 the parameters 0, 1 and 2 land in the slots 2, 1 and 0, the order DISPPARAMS
        // demands.
        VARIANT& v = args[n - 1 - i];   // the first parameter goes last
        ::VariantInit(&v);
        VARTYPE vt = pbParamInfo[i];
        // VT_BYREF is 0x4000 and does not fit in a byte, so the parameter string marks references
        // by adding 0x40. VT_I4 is 3: the byte 0x43 becomes 0x4003.
        if (vt == 0x40 + VT_I4) vt = VT_I4 | VT_BYREF;
        else if (vt == 0x40 + VT_BOOL) vt = VT_BOOL | VT_BYREF;
        else if (vt == 0x40 + VT_VARIANT) vt = VT_VARIANT | VT_BYREF;
        V_VT(&v) = vt;
        switch (vt) {
        case VT_I2: V_I2(&v) = (short)va_arg(argList, int); break;
        case VT_I4: V_I4(&v) = va_arg(argList, long); break;
        case VT_BSTR: {
            LPCOLESTR psz = va_arg(argList, LPCOLESTR);
            V_BSTR(&v) = ::SysAllocString(psz != nullptr ? psz : L"");
            break;
        }
        // Passed without AddRef: the caller's reference covers the call, and the control takes its
        // own if it keeps the pointer.
        case VT_DISPATCH: V_DISPATCH(&v) = va_arg(argList, IDispatch*); break;
        case VT_UNKNOWN: V_UNKNOWN(&v) = va_arg(argList, IUnknown*); break;
        case VT_BOOL: V_BOOL(&v) = va_arg(argList, BOOL) ? VARIANT_TRUE : VARIANT_FALSE; break;
        case VT_VARIANT: {
            const VARIANT* p = va_arg(argList, const VARIANT*);
            if (p != nullptr) v = *p;   // borrowed: never cleared here
            else V_VT(&v) = VT_EMPTY;
            break;
        }
        case VT_I4 | VT_BYREF: V_I4REF(&v) = va_arg(argList, long*); break;
        // By reference the caller must supply a VARIANT_BOOL, while by value a BOOL is read.
        case VT_BOOL | VT_BYREF: V_BOOLREF(&v) = va_arg(argList, VARIANT_BOOL*); break;
        case VT_VARIANT | VT_BYREF: {
            VARIANT* p = va_arg(argList, VARIANT*);
            if (p != nullptr) {
                V_VARIANTREF(&v) = p;
            } else {
                // A null pointer leaves the optional parameter out.
                V_VT(&v) = VT_ERROR;
                V_ERROR(&v) = DISP_E_PARAMNOTFOUND;
            }
            break;
        }
        default:
            for (size_t j = 0; j < n; j++)
                if (V_VT(&args[j]) == VT_BSTR) ::SysFreeString(V_BSTR(&args[j]));
            return E_INVALIDARG;
        }
    }
    DISPPARAMS dp = { args.empty() ? nullptr : args.data(), nullptr, (UINT)n, 0 };
    // A property put must name its new value DISPID_PROPERTYPUT. Named arguments come first in the
    // array, and slot 0 holds the last parameter, so the value has to be the last one passed.
    DISPID putId = DISPID_PROPERTYPUT;
    if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        dp.rgdispidNamedArgs = &putId;
        dp.cNamedArgs = 1;
    }
    VARIANT result;
    ::VariantInit(&result);
    EXCEPINFO excep = {};
    UINT argErr = 0;
    HRESULT hr = m_pDispatch->Invoke(dwDispID, IID_NULL, LOCALE_USER_DEFAULT, wFlags, &dp,
                                     vtRet == VT_EMPTY ? nullptr : &result, &excep, &argErr);
    for (size_t i = 0; i < n; i++)
        if (V_VT(&args[i]) == VT_BSTR) ::SysFreeString(V_BSTR(&args[i]));
    ::SysFreeString(excep.bstrSource);
    ::SysFreeString(excep.bstrDescription);
    ::SysFreeString(excep.bstrHelpFile);
    if (FAILED(hr)) {
        ::VariantClear(&result);
        return hr;
    }
    // The variant goes out as the control gave it, without conversion, and the caller has to clear
    // it later.
    if (vtRet == VT_VARIANT) {
        *(VARIANT*)pvRet = result;   // handed over
        return hr;
    }
    // The control may answer with another type than asked, such as VT_I2 for VT_I4; the value is
    // then converted in place. If that fails, pvRet keeps the zero from ClearResult.
    if (vtRet != VT_EMPTY && V_VT(&result) != vtRet && FAILED(::VariantChangeType(&result, &result, 0, vtRet))) {
        ::VariantClear(&result);
        return DISP_E_TYPEMISMATCH;
    }
    switch (vtRet) {
    // Marking the variant empty leaves the string with the caller; otherwise VariantClear below
    // would free it. VT_DISPATCH works the same way.
    case VT_BSTR: *(BSTR*)pvRet = V_BSTR(&result); V_VT(&result) = VT_EMPTY; break;
    case VT_BOOL: *(BOOL*)pvRet = V_BOOL(&result) != VARIANT_FALSE; break;
    case VT_I2: *(short*)pvRet = V_I2(&result); break;
    case VT_I4: *(long*)pvRet = V_I4(&result); break;
    case VT_DISPATCH: *(IDispatch**)pvRet = V_DISPATCH(&result); V_VT(&result) = VT_EMPTY; break;
    default: break;
    }
    ::VariantClear(&result);
    return hr;
}

// IOleClientSite
STDMETHODIMP COleControlSite::SaveObject() { return E_NOTIMPL; }
STDMETHODIMP COleControlSite::GetMoniker(DWORD, DWORD, IMoniker** ppmk) {
    if (ppmk != nullptr) *ppmk = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP COleControlSite::GetContainer(IOleContainer** ppContainer) {
    if (ppContainer == nullptr) return E_POINTER;
    *ppContainer = static_cast<IOleContainer*>(m_pCtrlCont);
    m_pCtrlCont->AddRef();
    return S_OK;
}
STDMETHODIMP COleControlSite::ShowObject() { return S_OK; }
STDMETHODIMP COleControlSite::OnShowWindow(BOOL) { return S_OK; }
STDMETHODIMP COleControlSite::RequestNewObjectLayout() { return E_NOTIMPL; }

// IOleInPlaceSite
STDMETHODIMP COleControlSite::GetWindow(HWND* phwnd) {
    // The answer is the window that hosts the control, not m_hWnd, because the control asks here
    // for the parent of its own window.
    if (phwnd == nullptr) return E_POINTER;
    *phwnd = m_pCtrlCont->m_pWnd->GetSafeHwnd();
    return *phwnd != nullptr ? S_OK : E_FAIL;
}
STDMETHODIMP COleControlSite::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }
STDMETHODIMP COleControlSite::CanInPlaceActivate() { return S_OK; }
STDMETHODIMP COleControlSite::OnInPlaceActivate() { return S_OK; }
STDMETHODIMP COleControlSite::OnUIActivate() { return S_OK; }
STDMETHODIMP COleControlSite::GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc,
                                               LPRECT lprcPosRect, LPRECT lprcClipRect,
                                               LPOLEINPLACEFRAMEINFO lpFrameInfo) {
    if (ppFrame == nullptr || ppDoc == nullptr || lprcPosRect == nullptr || lprcClipRect == nullptr)
        return E_POINTER;
    *ppFrame = static_cast<IOleInPlaceFrame*>(m_pCtrlCont);
    m_pCtrlCont->AddRef();
    *ppDoc = nullptr;
    *lprcPosRect = m_rect;
    *lprcClipRect = m_rect;
    if (lpFrameInfo != nullptr) {
        lpFrameInfo->fMDIApp = FALSE;
        HWND hWnd = m_pCtrlCont->m_pWnd->GetSafeHwnd();
        // GA_ROOT climbs to the top-level window, since the host itself may be a child window.
        lpFrameInfo->hwndFrame = hWnd != nullptr ? ::GetAncestor(hWnd, GA_ROOT) : nullptr;
        lpFrameInfo->haccel = nullptr;
        lpFrameInfo->cAccelEntries = 0;
    }
    return S_OK;
}
STDMETHODIMP COleControlSite::Scroll(SIZE) { return E_NOTIMPL; }
STDMETHODIMP COleControlSite::OnUIDeactivate(BOOL) { return S_OK; }
STDMETHODIMP COleControlSite::OnInPlaceDeactivate() { return S_OK; }
STDMETHODIMP COleControlSite::DiscardUndoState() { return E_NOTIMPL; }
STDMETHODIMP COleControlSite::DeactivateAndUndo() { return E_NOTIMPL; }
STDMETHODIMP COleControlSite::OnPosRectChange(LPCRECT lprcPosRect) {
    if (lprcPosRect == nullptr) return E_POINTER;
    // The control's wish is granted as it stands. SetObjectRects has to follow, since asking alone
    // does not move the control.
    m_rect = *lprcPosRect;
    if (m_pInPlaceObject != nullptr) m_pInPlaceObject->SetObjectRects(&m_rect, &m_rect);
    return S_OK;
}

// IOleControlSite
STDMETHODIMP COleControlSite::OnControlInfoChanged() { return S_OK; }
STDMETHODIMP COleControlSite::LockInPlaceActive(BOOL) { return S_OK; }
STDMETHODIMP COleControlSite::GetExtendedControl(IDispatch** ppDisp) {
    if (ppDisp != nullptr) *ppDisp = nullptr;
    return E_NOTIMPL;
}
// Converts between HIMETRIC and container units, which are pixels here. Each direction reads one
// point and writes the other, so the input is left alone. At 96 dpi, 2540 HIMETRIC become 96.0.
STDMETHODIMP COleControlSite::TransformCoords(POINTL* pPtlHimetric, POINTF* pPtfContainer, DWORD dwFlags) {
    if (pPtlHimetric == nullptr || pPtfContainer == nullptr) return E_POINTER;
    if (dwFlags & XFORMCOORDS_HIMETRICTOCONTAINER) {
        SIZEL him = { pPtlHimetric->x, pPtlHimetric->y };
        SIZE px;
        AfxHimetricToPixels(him, px);
        pPtfContainer->x = (float)px.cx;
        pPtfContainer->y = (float)px.cy;
    } else if (dwFlags & XFORMCOORDS_CONTAINERTOHIMETRIC) {
        // The cast drops the fraction: 10.9 counts as 10 pixels.
        SIZE px = { (LONG)pPtfContainer->x, (LONG)pPtfContainer->y };
        SIZEL him;
        AfxPixelsToHimetric(px, him);
        pPtlHimetric->x = him.cx;
        pPtlHimetric->y = him.cy;
    } else {
        return E_INVALIDARG;
    }
    return S_OK;
}
STDMETHODIMP COleControlSite::TranslateAccelerator(MSG*, DWORD) { return S_FALSE; }
STDMETHODIMP COleControlSite::OnFocus(BOOL) { return S_OK; }
STDMETHODIMP COleControlSite::ShowPropertyFrame() { return E_NOTIMPL; }

// IDispatch: ambient properties
STDMETHODIMP COleControlSite::GetTypeInfoCount(UINT* pctinfo) {
    if (pctinfo == nullptr) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}
STDMETHODIMP COleControlSite::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) {
    if (ppTInfo != nullptr) *ppTInfo = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP COleControlSite::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
STDMETHODIMP COleControlSite::Invoke(DISPID dispIdMember, REFIID, LCID, WORD wFlags, DISPPARAMS*,
                                     VARIANT* pVarResult, EXCEPINFO*, UINT*) {
    // Ambient properties can only be read: a put or a method call ends here, as does a get without
    // room for the result.
    if (!(wFlags & DISPATCH_PROPERTYGET) || pVarResult == nullptr) return DISP_E_MEMBERNOTFOUND;
    ::VariantInit(pVarResult);
    switch (dispIdMember) {
    case DISPID_AMBIENT_USERMODE:
        V_VT(pVarResult) = VT_BOOL;
        V_BOOL(pVarResult) = VARIANT_TRUE;
        return S_OK;
    case DISPID_AMBIENT_UIDEAD:
    case DISPID_AMBIENT_SHOWHATCHING:
    case DISPID_AMBIENT_SHOWGRABHANDLES:
    case DISPID_AMBIENT_MESSAGEREFLECT:
        V_VT(pVarResult) = VT_BOOL;
        V_BOOL(pVarResult) = VARIANT_FALSE;
        return S_OK;
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

// The event sink
STDMETHODIMP COleControlSite::XEventSink::QueryInterface(REFIID iid, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    // The control asks for its own event interface here and gets the plain IDispatch. The IID_NULL
    // test matters before ConnectSink has found an interface, when m_iidEvents is still IID_NULL.
    if (iid == IID_IUnknown || iid == IID_IDispatch || (iid == m_pThis->m_iidEvents && iid != IID_NULL)) {
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}
STDMETHODIMP COleControlSite::XEventSink::GetTypeInfoCount(UINT* pctinfo) {
    if (pctinfo == nullptr) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}
STDMETHODIMP COleControlSite::XEventSink::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) {
    if (ppTInfo != nullptr) *ppTInfo = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP COleControlSite::XEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
// Receives an event and routes it as a CN_EVENT command under the control's ID, so the parent gets
// it through OnCmdMsg. The answer is S_OK in each case, so the control does not learn whether a
// handler existed or failed.
STDMETHODIMP COleControlSite::XEventSink::Invoke(DISPID dispIdMember, REFIID, LCID, WORD, DISPPARAMS* pDispParams,
                                                 VARIANT* pVarResult, EXCEPINFO*, UINT*) {
    // RemoveSite sets m_pCtrlCont to null, and an event arriving after that is dropped.
    CWnd* pHost = m_pThis->m_pCtrlCont != nullptr ? m_pThis->m_pCtrlCont->m_pWnd : nullptr;
    if (pHost == nullptr) return S_OK;
    AFX_EVENT event = { dispIdMember, pDispParams, pVarResult };
    // A fault of a handler stops at this border.
    try {
        pHost->OnCmdMsg(m_pThis->m_nID, CN_EVENT, &event, nullptr);
    } catch (...) {
        AfxLogCurrentException(L"a control event handler");
    }
    return S_OK;
}

// ---- the container ----

COleControlContainer::COleControlContainer(CWnd* pWnd) : m_pWnd(pWnd), m_dwRef(0) {}

COleControlContainer::~COleControlContainer() { OnUIDestroy(); }

// Creates a site, lists it and lets it build the control. On failure the site is unlisted before
// it is deleted, so m_sites keeps no pointer to it and ppNewSite stays null.
BOOL COleControlContainer::CreateControl(CWnd* pWndCtrl, REFCLSID clsid, LPCTSTR lpszWindowName, DWORD dwStyle,
                                         const RECT& rect, UINT nID, CFile* pPersist, BOOL bStorage,
                                         BSTR bstrLicKey, COleControlSite** ppNewSite) {
    if (ppNewSite != nullptr) *ppNewSite = nullptr;
    COleControlSite* pSite = AfxGetOccManager()->CreateSite(this);
    if (pSite == nullptr) return FALSE;
    m_sites.push_back(pSite);
    if (!pSite->CreateControl(pWndCtrl, clsid, lpszWindowName, dwStyle, rect, nID, pPersist, bStorage, bstrLicKey)) {
        RemoveSite(pSite);
        delete pSite;
        return FALSE;
    }
    if (ppNewSite != nullptr) *ppNewSite = pSite;
    return TRUE;
}

// Works from the newest site to the oldest. The loop ends because DestroyControl takes the site
// out of m_sites through RemoveSite, so that step must not be dropped there.
void COleControlContainer::OnUIDestroy() {
    while (!m_sites.empty()) m_sites.back()->DestroyControl();
}

// Only undoes the link between the two; deleting the site is left to the caller. A site that is
// not listed is tolerated, but the pointer must not be null.
void COleControlContainer::RemoveSite(COleControlSite* pSite) {
    auto it = std::find(m_sites.begin(), m_sites.end(), pSite);
    if (it != m_sites.end()) m_sites.erase(it);
    if (pSite->m_pCtrlCont == this) pSite->m_pCtrlCont = nullptr;
}

// With duplicate IDs the site added first wins; null means no such ID.
COleControlSite* COleControlContainer::FindItem(UINT nID) const {
    for (COleControlSite* p : m_sites)
        if (p->m_nID == nID) return p;
    return nullptr;
}

STDMETHODIMP COleControlContainer::QueryInterface(REFIID iid, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (iid == IID_IUnknown || iid == IID_IOleWindow || iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame)
        *ppv = static_cast<IOleInPlaceFrame*>(this);
    else if (iid == IID_IParseDisplayName || iid == IID_IOleContainer)
        *ppv = static_cast<IOleContainer*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}
STDMETHODIMP COleControlContainer::GetWindow(HWND* phwnd) {
    if (phwnd == nullptr) return E_POINTER;
    *phwnd = m_pWnd->GetSafeHwnd();
    return S_OK;
}
STDMETHODIMP COleControlContainer::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }
// This answer tells an active control that it cannot place toolbars in this frame; the two calls
// below answer alike.
STDMETHODIMP COleControlContainer::GetBorder(LPRECT) { return INPLACE_E_NOTOOLSPACE; }
STDMETHODIMP COleControlContainer::RequestBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }
STDMETHODIMP COleControlContainer::SetBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }
STDMETHODIMP COleControlContainer::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) { return S_OK; }
STDMETHODIMP COleControlContainer::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return E_NOTIMPL; }
STDMETHODIMP COleControlContainer::SetMenu(HMENU, HOLEMENU, HWND) { return E_NOTIMPL; }
STDMETHODIMP COleControlContainer::RemoveMenus(HMENU) { return E_NOTIMPL; }
STDMETHODIMP COleControlContainer::SetStatusText(LPCOLESTR) { return S_OK; }
STDMETHODIMP COleControlContainer::EnableModeless(BOOL) { return S_OK; }
STDMETHODIMP COleControlContainer::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }
STDMETHODIMP COleControlContainer::ParseDisplayName(IBindCtx*, LPOLESTR, ULONG*, IMoniker** ppmkOut) {
    if (ppmkOut != nullptr) *ppmkOut = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP COleControlContainer::EnumObjects(DWORD, IEnumUnknown** ppenum) {
    if (ppenum != nullptr) *ppenum = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP COleControlContainer::LockContainer(BOOL) { return S_OK; }

// ---- CWnd ----

BOOL CWnd::CreateControl(REFCLSID clsid, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                         UINT nID, CFile* pPersist, BOOL bStorage, BSTR bstrLicKey) {
    if (m_hWnd != nullptr || m_pCtrlSite != nullptr || pParentWnd == nullptr || pParentWnd->GetSafeHwnd() == nullptr)
        return FALSE;
    if (!AfxOleInit()) return FALSE;
    // The container is created for the first control and then shared by later ones in the same
    // parent. It stays even if the control creation below fails.
    if (pParentWnd->m_pCtrlCont == nullptr) {
        pParentWnd->m_pCtrlCont = AfxGetOccManager()->CreateContainer(pParentWnd);
        if (pParentWnd->m_pCtrlCont == nullptr) return FALSE;
    }
    return pParentWnd->m_pCtrlCont->CreateControl(this, clsid, lpszWindowName, dwStyle, rect, nID, pPersist,
                                                  bStorage, bstrLicKey);
}

// Calls a method or property of the control. The arguments after pbParamInfo have to match its
// bytes in type and number, since a va_list carries no type information and a mismatch reads wrong
// values.
HRESULT CWnd::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...) {
    va_list argList;
    va_start(argList, pbParamInfo);
    HRESULT hr = E_NOINTERFACE;
    if (m_pCtrlSite != nullptr) {
        hr = m_pCtrlSite->InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, argList);
    } else {
        ClearResult(vtRet, pvRet);   // no control: nothing is called
    }
    va_end(argList);
    return hr;
}

// The pointer is lent without AddRef and can be relied on only while the site holds the control; a
// caller who keeps it longer must add a reference.
IUnknown* CWnd::GetControlUnknown() const {
    return m_pCtrlSite != nullptr ? static_cast<IUnknown*>(m_pCtrlSite->m_pObject) : nullptr;
}
