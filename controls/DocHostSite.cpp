// The host side of embedded web pages.
#include "controls/DocHostSite.h"

namespace {
const wchar_t kPropertyName[] = L"xxyyzz";
// Only this many characters are compared on either side, so "xxyabc" is accepted as well, while
// "xx" is not.
const int kComparedChars = 3;
}

STDMETHODIMP CPageExternal::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
        *ppvObject = static_cast<IDispatch*>(this);
        // The caller receives a counted reference, as COM requires, and has to release it.
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CPageExternal::AddRef() { return (ULONG)InterlockedIncrement(&m_lRefCount); }
// Reaching zero does not delete the object. Its lifetime is in the hands of whoever created it,
// and a reference held by the page does not prolong it.
STDMETHODIMP_(ULONG) CPageExternal::Release() { return (ULONG)InterlockedDecrement(&m_lRefCount); }

STDMETHODIMP CPageExternal::GetTypeInfoCount(UINT*) { return E_NOTIMPL; }
STDMETHODIMP CPageExternal::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }

STDMETHODIMP CPageExternal::GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) {
    if (cNames > 0 && (rgszNames == nullptr || rgDispId == nullptr)) return E_INVALIDARG;
    HRESULT hr = S_OK;
    // The loop goes on after an unknown name so that each entry of rgDispId is filled; one unknown
    // name is enough to make the result DISP_E_UNKNOWNNAME.
    for (UINT i = 0; i < cNames; i++) {
        const wchar_t* pszName = rgszNames[i];
        // A name shorter than the compared part is compared by its own length.
        int nLength = pszName != nullptr ? (int)wcsnlen(pszName, kComparedChars) : 0;
        // Case counts in this comparison, but full-width and half-width forms of a character are
        // equal. A null or empty name has length 0 and goes to the unknown branch.
        if (nLength > 0 && ::CompareStringW(lcid, NORM_IGNOREWIDTH, pszName, nLength, kPropertyName,
                                            kComparedChars) == CSTR_EQUAL) {
            rgDispId[i] = EXTERNAL_DISPID_XXYYZZ;
        } else {
            rgDispId[i] = DISPID_UNKNOWN;
            hr = DISP_E_UNKNOWNNAME;
        }
    }
    return hr;
}

STDMETHODIMP CPageExternal::Invoke(DISPID dispIdMember, REFIID, LCID, WORD wFlags, DISPPARAMS*, VARIANT* pVarResult,
                                   EXCEPINFO*, UINT*) {
    // Other ids, calls that are not property reads and calls without a place for the result also
    // return S_OK, with pVarResult left untouched.
    if (dispIdMember == EXTERNAL_DISPID_XXYYZZ && (wFlags & DISPATCH_PROPERTYGET) && pVarResult != nullptr) {
        ::VariantInit(pVarResult);
        V_VT(pVarResult) = VT_BSTR;
        // The string now belongs to the caller, who frees it by clearing the variant.
        V_BSTR(pVarResult) = ::SysAllocString(L"Wibble");
    }
    return S_OK;
}

// ---------------------------------------------------------------------------

HRESULT CDocHostSite::InternalQueryInterface(REFIID iid, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    // The handler is a member of the site and has no count of its own, so the reference is taken
    // on the site. Other interfaces are left to the MFC base class.
    if (iid == IID_IDocHostUIHandler) {
        *ppv = static_cast<IDocHostUIHandler*>(&m_xDocHostUIHandler);
        ExternalAddRef();
        return S_OK;
    }
    return COleControlSite::InternalQueryInterface(iid, ppv);
}

STDMETHODIMP CDocHostSite::XDocHostUIHandler::QueryInterface(REFIID riid, void** ppvObj) {
    // The browser calls in from outside MFC, so the module state is switched to this library's for
    // the duration of the call. AddRef and Release below do the same.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_pThis->InternalQueryInterface(riid, ppvObj);
}
STDMETHODIMP_(ULONG) CDocHostSite::XDocHostUIHandler::AddRef() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_pThis->ExternalAddRef();
}
STDMETHODIMP_(ULONG) CDocHostSite::XDocHostUIHandler::Release() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_pThis->ExternalRelease();
}

// The page shows no context menu: the host reports it as handled.
STDMETHODIMP CDocHostSite::XDocHostUIHandler::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) { return S_OK; }

STDMETHODIMP CDocHostSite::XDocHostUIHandler::GetHostInfo(DOCHOSTUIINFO* pInfo) {
    if (pInfo == nullptr) return E_POINTER;
    // Drops the browser's sunken border; no other host flag is set.
    pInfo->dwFlags = DOCHOSTUIFLAG_NO3DBORDER;
    pInfo->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

STDMETHODIMP CDocHostSite::XDocHostUIHandler::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*,
                                                     IOleInPlaceFrame*, IOleInPlaceUIWindow*) {
    // S_OK tells the browser that the host provides its own menus and toolbars, so it does not
    // show its own.
    return S_OK;
}
STDMETHODIMP CDocHostSite::XDocHostUIHandler::HideUI() { return S_OK; }
STDMETHODIMP CDocHostSite::XDocHostUIHandler::UpdateUI() { return S_OK; }
STDMETHODIMP CDocHostSite::XDocHostUIHandler::EnableModeless(BOOL) { return E_NOTIMPL; }
STDMETHODIMP CDocHostSite::XDocHostUIHandler::OnDocWindowActivate(BOOL) { return E_NOTIMPL; }
STDMETHODIMP CDocHostSite::XDocHostUIHandler::OnFrameWindowActivate(BOOL) { return E_NOTIMPL; }
STDMETHODIMP CDocHostSite::XDocHostUIHandler::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) { return E_NOTIMPL; }
// The browser handles its keys itself.
STDMETHODIMP CDocHostSite::XDocHostUIHandler::TranslateAccelerator(LPMSG, const GUID*, DWORD) { return S_FALSE; }
STDMETHODIMP CDocHostSite::XDocHostUIHandler::GetOptionKeyPath(LPOLESTR*, DWORD) { return E_NOTIMPL; }
STDMETHODIMP CDocHostSite::XDocHostUIHandler::GetDropTarget(IDropTarget*, IDropTarget**) { return E_NOTIMPL; }

STDMETHODIMP CDocHostSite::XDocHostUIHandler::GetExternal(IDispatch** ppDispatch) {
    if (ppDispatch == nullptr) return E_POINTER;
    // The object returned here is what scripts in the page reach as window.external. The output is
    // written before the null test, so it is defined in both cases.
    IDispatch* pExternal = m_pThis->GetPageExternal();
    *ppDispatch = pExternal;
    if (pExternal == nullptr) return S_FALSE;
    // The browser releases the pointer when done, so it needs a reference of its own.
    pExternal->AddRef();
    return S_OK;
}

STDMETHODIMP CDocHostSite::XDocHostUIHandler::TranslateUrl(DWORD, OLECHAR*, OLECHAR** ppchURLOut) {
    // The output is cleared even though the call is declined, so no stray pointer is left; the
    // browser goes on with the original address. FilterDataObject does likewise for its data
    // object.
    if (ppchURLOut != nullptr) *ppchURLOut = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP CDocHostSite::XDocHostUIHandler::FilterDataObject(IDataObject*, IDataObject** ppDORet) {
    if (ppDORet != nullptr) *ppDORet = nullptr;
    return E_NOTIMPL;
}
