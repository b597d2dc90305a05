// The window.external object of the lobby's web pages.
#include "hall/frame/ExternalDispatch.h"
#include "components/courier/Courier.h"

namespace {
CExternalDispatch* g_pLobbyExternal = nullptr;
const wchar_t kPropertyName[] = L"xxyyzz";
const int kComparedChars = 3;
}

void SetLobbyExternal(CExternalDispatch* pExternal) { g_pLobbyExternal = pExternal; }
CExternalDispatch* GetLobbyExternal() { return g_pLobbyExternal; }

CExternalDispatch::~CExternalDispatch() {
    AssertCode(m_lRefCount == 0, L".\\ExternalDispatch", __LINE__);
    if (g_pLobbyExternal == this) g_pLobbyExternal = nullptr;
}

STDMETHODIMP CExternalDispatch::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
        *ppvObject = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CExternalDispatch::AddRef() { return (ULONG)InterlockedIncrement(&m_lRefCount); }
STDMETHODIMP_(ULONG) CExternalDispatch::Release() { return (ULONG)InterlockedDecrement(&m_lRefCount); }

STDMETHODIMP CExternalDispatch::GetTypeInfoCount(UINT*) { return E_NOTIMPL; }
STDMETHODIMP CExternalDispatch::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }

STDMETHODIMP CExternalDispatch::GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) {
    if (cNames > 0 && (rgszNames == nullptr || rgDispId == nullptr)) return E_INVALIDARG;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < cNames; i++) {
        const wchar_t* pszName = rgszNames[i];
        // A name shorter than the compared part is compared by its own length.
        int nLength = pszName != nullptr ? (int)wcsnlen(pszName, kComparedChars) : 0;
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

STDMETHODIMP CExternalDispatch::Invoke(DISPID dispIdMember, REFIID, LCID, WORD wFlags, DISPPARAMS*,
                                       VARIANT* pVarResult, EXCEPINFO*, UINT*) {
    if (dispIdMember == EXTERNAL_DISPID_XXYYZZ && (wFlags & DISPATCH_PROPERTYGET) && pVarResult != nullptr) {
        ::VariantInit(pVarResult);
        V_VT(pVarResult) = VT_BSTR;
        V_BSTR(pVarResult) = ::SysAllocString(L"Wibble");
    }
    return S_OK;
}
