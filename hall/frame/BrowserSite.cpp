// The lobby's control site: the document host answers of embedded pages.
#include "hall/frame/BrowserSite.h"
#include "hall/frame/ExternalDispatch.h"

HRESULT CBrowserSite::InternalQueryInterface(REFIID iid, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    if (iid == IID_IDocHostUIHandler) {
        *ppv = static_cast<IDocHostUIHandler*>(&m_xDocHostUIHandler);
        ExternalAddRef();
        return S_OK;
    }
    return COleControlSite::InternalQueryInterface(iid, ppv);
}

STDMETHODIMP CBrowserSite::XDocHostUIHandler::QueryInterface(REFIID riid, void** ppvObj) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_pThis->InternalQueryInterface(riid, ppvObj);
}
STDMETHODIMP_(ULONG) CBrowserSite::XDocHostUIHandler::AddRef() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_pThis->ExternalAddRef();
}
STDMETHODIMP_(ULONG) CBrowserSite::XDocHostUIHandler::Release() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_pThis->ExternalRelease();
}

// The page shows no context menu: the host reports it as handled.
STDMETHODIMP CBrowserSite::XDocHostUIHandler::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) { return S_OK; }

STDMETHODIMP CBrowserSite::XDocHostUIHandler::GetHostInfo(DOCHOSTUIINFO* pInfo) {
    if (pInfo == nullptr) return E_POINTER;
    pInfo->dwFlags = DOCHOSTUIFLAG_NO3DBORDER;
    pInfo->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

STDMETHODIMP CBrowserSite::XDocHostUIHandler::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*,
                                                     IOleInPlaceFrame*, IOleInPlaceUIWindow*) {
    return S_OK;
}
STDMETHODIMP CBrowserSite::XDocHostUIHandler::HideUI() { return S_OK; }
STDMETHODIMP CBrowserSite::XDocHostUIHandler::UpdateUI() { return S_OK; }
STDMETHODIMP CBrowserSite::XDocHostUIHandler::EnableModeless(BOOL) { return E_NOTIMPL; }
STDMETHODIMP CBrowserSite::XDocHostUIHandler::OnDocWindowActivate(BOOL) { return E_NOTIMPL; }
STDMETHODIMP CBrowserSite::XDocHostUIHandler::OnFrameWindowActivate(BOOL) { return E_NOTIMPL; }
STDMETHODIMP CBrowserSite::XDocHostUIHandler::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) { return E_NOTIMPL; }
// The browser handles its keys itself.
STDMETHODIMP CBrowserSite::XDocHostUIHandler::TranslateAccelerator(LPMSG, const GUID*, DWORD) { return S_FALSE; }
STDMETHODIMP CBrowserSite::XDocHostUIHandler::GetOptionKeyPath(LPOLESTR*, DWORD) { return E_NOTIMPL; }
STDMETHODIMP CBrowserSite::XDocHostUIHandler::GetDropTarget(IDropTarget*, IDropTarget**) { return E_NOTIMPL; }

STDMETHODIMP CBrowserSite::XDocHostUIHandler::GetExternal(IDispatch** ppDispatch) {
    if (ppDispatch == nullptr) return E_POINTER;
    CExternalDispatch* pExternal = GetLobbyExternal();
    *ppDispatch = pExternal;
    // Before start-up or after exit pages see no external object.
    if (pExternal == nullptr) return S_FALSE;
    pExternal->AddRef();
    return S_OK;
}

STDMETHODIMP CBrowserSite::XDocHostUIHandler::TranslateUrl(DWORD, OLECHAR*, OLECHAR** ppchURLOut) {
    if (ppchURLOut != nullptr) *ppchURLOut = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP CBrowserSite::XDocHostUIHandler::FilterDataObject(IDataObject*, IDataObject** ppDORet) {
    if (ppDORet != nullptr) *ppDORet = nullptr;
    return E_NOTIMPL;
}
