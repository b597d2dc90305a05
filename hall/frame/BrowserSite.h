// CBrowserSite: the lobby's control site. Embedded pages get no context
// menu and no 3-D border, keep the browser's own keys, and see the
// application's CExternalDispatch as window.external (IDocHostUIHandler).
#pragma once
#include "framework/framework.h"
#include <mshtmhst.h>

class CBrowserSite : public COleControlSite {
public:
    explicit CBrowserSite(COleControlContainer* pCtrlCont) : COleControlSite(pCtrlCont) {
        m_xDocHostUIHandler.m_pThis = this;
    }

    // IDocHostUIHandler first, then the base site's interfaces.
    HRESULT InternalQueryInterface(REFIID iid, void** ppv) override;

protected:
    struct XDocHostUIHandler : public IDocHostUIHandler {
        CBrowserSite* m_pThis = nullptr;
        STDMETHODIMP QueryInterface(REFIID riid, void** ppvObj) override;
        STDMETHODIMP_(ULONG) AddRef() override;
        STDMETHODIMP_(ULONG) Release() override;
        STDMETHODIMP ShowContextMenu(DWORD dwID, POINT* ppt, IUnknown* pcmdtReserved, IDispatch* pdispReserved) override;
        STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* pInfo) override;
        STDMETHODIMP ShowUI(DWORD dwID, IOleInPlaceActiveObject* pActiveObject, IOleCommandTarget* pCommandTarget,
                            IOleInPlaceFrame* pFrame, IOleInPlaceUIWindow* pDoc) override;
        STDMETHODIMP HideUI() override;
        STDMETHODIMP UpdateUI() override;
        STDMETHODIMP EnableModeless(BOOL fEnable) override;
        STDMETHODIMP OnDocWindowActivate(BOOL fActivate) override;
        STDMETHODIMP OnFrameWindowActivate(BOOL fActivate) override;
        STDMETHODIMP ResizeBorder(LPCRECT prcBorder, IOleInPlaceUIWindow* pUIWindow, BOOL fRameWindow) override;
        STDMETHODIMP TranslateAccelerator(LPMSG lpMsg, const GUID* pguidCmdGroup, DWORD nCmdID) override;
        STDMETHODIMP GetOptionKeyPath(LPOLESTR* pchKey, DWORD dw) override;
        STDMETHODIMP GetDropTarget(IDropTarget* pDropTarget, IDropTarget** ppDropTarget) override;
        STDMETHODIMP GetExternal(IDispatch** ppDispatch) override;
        STDMETHODIMP TranslateUrl(DWORD dwTranslate, OLECHAR* pchURLIn, OLECHAR** ppchURLOut) override;
        STDMETHODIMP FilterDataObject(IDataObject* pDO, IDataObject** ppDORet) override;
    } m_xDocHostUIHandler;
};
