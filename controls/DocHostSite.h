// The host side of embedded web pages, shared by the lobby and the games:
// CPageExternal, the window.external object (one property, "xxyyzz"), and
// CDocHostSite, a control site that also answers the browser's
// IDocHostUIHandler (no context menu, no 3-D border, the browser's own keys,
// the program's window.external object).
#pragma once
#include "framework/framework.h"
#include "controls/ControlsExport.h"
#include <mshtmhst.h>

// The id of the one property pages may read ("xxyyzz").
#define EXTERNAL_DISPID_XXYYZZ 12345

// A plain IDispatch owned by the program: reference counting never frees it.
// It answers IUnknown and IDispatch with the same pointer.
class CONTROLS_CLASS CPageExternal : public IDispatch {
public:
    CPageExternal() : m_lRefCount(0) {}
    virtual ~CPageExternal() {}
    CPageExternal(const CPageExternal&) = delete;
    CPageExternal& operator=(const CPageExternal&) = delete;

    LONG GetRefCount() const { return m_lRefCount; }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppvObject) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
    STDMETHODIMP GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
    STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                        VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

protected:
    LONG m_lRefCount;
};

class CONTROLS_CLASS CDocHostSite : public COleControlSite {
public:
    explicit CDocHostSite(COleControlContainer* pCtrlCont) : COleControlSite(pCtrlCont) {
        m_xDocHostUIHandler.m_pThis = this;
    }

    // IDocHostUIHandler first, then the base site's interfaces.
    HRESULT InternalQueryInterface(REFIID iid, void** ppv) override;

protected:
    // The program's window.external object; null: pages get none (S_FALSE).
    virtual IDispatch* GetPageExternal() = 0;

    struct CONTROLS_CLASS XDocHostUIHandler : public IDocHostUIHandler {
        CDocHostSite* m_pThis = nullptr;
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
