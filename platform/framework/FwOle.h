// OLE control containment: a window hosts ActiveX controls through a control
// container (one per host window) and a control site (one per control). The
// control's events reach the host window's event sink map; a program installs
// its own site factory through a COccManager.
#pragma once
#include "framework/FwWnd.h"
#include "framework/FwFile.h"
#include <ocidl.h>
#include <tuple>
#include <utility>
#include <vector>

class COleControlContainer;
class COleControlSite;

// ---- event sink maps ----

// One event of a control as the host's event sink map sees it.
struct AFX_EVENT {
    DISPID m_dispid;
    DISPPARAMS* m_pDispParams;
    VARIANT* m_pvarResult;
};

// The command code under which events travel through OnCmdMsg.
#define CN_EVENT 0xFFFB

// Argument conversion of event handlers: each handler parameter is taken
// from the event's arguments (first parameter = last element of rgvarg).
namespace fw {
template <class T> struct EventArg;
template <> struct EventArg<IDispatch*> {
    static bool Get(VARIANT& v, IDispatch*& out) {
        if (V_VT(&v) == VT_DISPATCH) out = V_DISPATCH(&v);
        else if (V_VT(&v) == (VT_DISPATCH | VT_BYREF) && V_DISPATCHREF(&v) != nullptr) out = *V_DISPATCHREF(&v);
        else if (V_VT(&v) == VT_EMPTY || V_VT(&v) == VT_NULL) out = nullptr;
        else return false;
        return true;
    }
};
template <> struct EventArg<VARIANT*> {
    static bool Get(VARIANT& v, VARIANT*& out) {
        out = (V_VT(&v) == (VT_VARIANT | VT_BYREF)) ? V_VARIANTREF(&v) : &v;
        return out != nullptr;
    }
};
template <> struct EventArg<VARIANT_BOOL*> {
    static bool Get(VARIANT& v, VARIANT_BOOL*& out) {
        if (V_VT(&v) == (VT_BOOL | VT_BYREF)) out = V_BOOLREF(&v);
        else if (V_VT(&v) == VT_BOOL) out = &V_BOOL(&v);
        else return false;
        return out != nullptr;
    }
};
template <> struct EventArg<long> {
    static bool Get(VARIANT& v, long& out) {
        VARIANT t;
        VariantInit(&t);
        if (FAILED(VariantChangeType(&t, &v, 0, VT_I4))) return false;
        out = V_I4(&t);
        return true;
    }
};
template <> struct EventArg<LPCWSTR> {
    static bool Get(VARIANT& v, LPCWSTR& out) {
        if (V_VT(&v) == VT_BSTR) out = V_BSTR(&v);
        else if (V_VT(&v) == (VT_BSTR | VT_BYREF) && V_BSTRREF(&v) != nullptr) out = *V_BSTRREF(&v);
        else return false;
        if (out == nullptr) out = L"";
        return true;
    }
};
template <class T, class... A, size_t... I>
BOOL CallEvent(T* pThis, BOOL (T::*pfn)(A...), AFX_EVENT* pEvent, std::index_sequence<I...>) {
    DISPPARAMS* p = pEvent->m_pDispParams;
    const UINT n = (UINT)sizeof...(A);
    if (n > 0 && (p == nullptr || p->cArgs != n || p->rgvarg == nullptr)) return FALSE;
    std::tuple<typename std::decay<A>::type...> args;
    bool ok = true;
    (void)std::initializer_list<int>{ (ok = ok && EventArg<typename std::decay<A>::type>::Get(
                                           p->rgvarg[n - 1 - I], std::get<I>(args)), 0)... };
    if (!ok) return FALSE;
    return (pThis->*pfn)(std::get<I>(args)...);
}
// Calls the handler with the event's arguments; FALSE (not handled) when the
// arguments are not those the handler takes.
template <class T, class... A> BOOL DispatchEvent(T* pThis, BOOL (T::*pfn)(A...), AFX_EVENT* pEvent) {
    return CallEvent(pThis, pfn, pEvent, std::index_sequence_for<A...>());
}
}  // namespace fw

// The event sink map of a window that hosts controls: it overrides OnCmdMsg,
// where events arrive with the code CN_EVENT and the control's id. A handler
// returns TRUE when it handled the event; its parameters are taken from the
// event (IDispatch*, VARIANT*, VARIANT_BOOL*, long, LPCWSTR). The parameter
// type list of ON_EVENT is kept for readers only.
#define DECLARE_EVENTSINK_MAP() \
public: \
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

#define BEGIN_EVENTSINK_MAP(theClass, baseClass) \
    BOOL theClass::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) { \
        typedef baseClass TheBaseClass; \
        if (nCode == CN_EVENT && pExtra != nullptr) { \
            AFX_EVENT* pEvent_ = static_cast<AFX_EVENT*>(pExtra); \
            (void)pEvent_;

#define ON_EVENT(theClass, id, dispid, pfnHandler, vtsParams) \
            if (nID == (UINT)(id) && pEvent_->m_dispid == (DISPID)(dispid) && \
                fw::DispatchEvent(this, &theClass::pfnHandler, pEvent_)) return TRUE;

#define END_EVENTSINK_MAP() \
        } \
        return TheBaseClass::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo); \
    }

// Parameter type lists of ON_EVENT and InvokeHelper: one byte per parameter.
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_BSTR "\x08"
#define VTS_DISPATCH "\x09"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_UNKNOWN "\x0D"
#define VTS_PI4 "\x43"
#define VTS_PBOOL "\x4B"
#define VTS_PVARIANT "\x4C"
#define VTS_NONE ""

// ---- the container, the site and the manager ----

// COleControlSite: the control's side of the host: client site, in-place
// site, control site, ambient properties (IDispatch) and the event sink. The
// container owns its sites; COM reference counts never free them.
// QueryInterface answers through InternalQueryInterface, which derived sites
// extend with their own interfaces.
class FW_API COleControlSite : public IOleClientSite, public IOleInPlaceSite, public IOleControlSite,
                               public IDispatch {
public:
    explicit COleControlSite(COleControlContainer* pCtrlCont);
    virtual ~COleControlSite();
    COleControlSite(const COleControlSite&) = delete;
    COleControlSite& operator=(const COleControlSite&) = delete;

    // Creates the control (class, licence key, persisted state), activates
    // it in place inside the container's window, subclasses its window with
    // pWndCtrl and connects its default event interface. FALSE (and nothing
    // left behind) on any failure.
    virtual BOOL CreateControl(CWnd* pWndCtrl, REFCLSID clsid, LPCTSTR lpszWindowName, DWORD dwStyle,
                               const RECT& rect, UINT nID, CFile* pPersist = nullptr, BOOL bStorage = FALSE,
                               BSTR bstrLicKey = nullptr);
    // Closes the control, disconnects it and frees the site.
    virtual void DestroyControl();
    // Moves the control through its in-place object.
    virtual BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    // Calls the control's IDispatch (see CWnd::InvokeHelper).
    HRESULT InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                          va_list argList);

    // The site's interfaces; the derived site's are tried first.
    virtual HRESULT InternalQueryInterface(REFIID iid, void** ppv);
    ULONG ExternalAddRef() { return (ULONG)InterlockedIncrement(&m_dwRef); }
    ULONG ExternalRelease() { return (ULONG)InterlockedDecrement(&m_dwRef); }
    // The event sink's own answer (an IDispatch for the control's events).
    IDispatch* GetEventSink() { return &m_xEventSink; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override { return InternalQueryInterface(iid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return ExternalAddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return ExternalRelease(); }
    // IOleClientSite
    STDMETHODIMP SaveObject() override;
    STDMETHODIMP GetMoniker(DWORD dwAssign, DWORD dwWhichMoniker, IMoniker** ppmk) override;
    STDMETHODIMP GetContainer(IOleContainer** ppContainer) override;
    STDMETHODIMP ShowObject() override;
    STDMETHODIMP OnShowWindow(BOOL fShow) override;
    STDMETHODIMP RequestNewObjectLayout() override;
    // IOleWindow, IOleInPlaceSite
    STDMETHODIMP GetWindow(HWND* phwnd) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL fEnterMode) override;
    STDMETHODIMP CanInPlaceActivate() override;
    STDMETHODIMP OnInPlaceActivate() override;
    STDMETHODIMP OnUIActivate() override;
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT lprcPosRect,
                                  LPRECT lprcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo) override;
    STDMETHODIMP Scroll(SIZE scrollExtant) override;
    STDMETHODIMP OnUIDeactivate(BOOL fUndoable) override;
    STDMETHODIMP OnInPlaceDeactivate() override;
    STDMETHODIMP DiscardUndoState() override;
    STDMETHODIMP DeactivateAndUndo() override;
    STDMETHODIMP OnPosRectChange(LPCRECT lprcPosRect) override;
    // IOleControlSite
    STDMETHODIMP OnControlInfoChanged() override;
    STDMETHODIMP LockInPlaceActive(BOOL fLock) override;
    STDMETHODIMP GetExtendedControl(IDispatch** ppDisp) override;
    STDMETHODIMP TransformCoords(POINTL* pPtlHimetric, POINTF* pPtfContainer, DWORD dwFlags) override;
    STDMETHODIMP TranslateAccelerator(MSG* pMsg, DWORD grfModifiers) override;
    STDMETHODIMP OnFocus(BOOL fGotFocus) override;
    STDMETHODIMP ShowPropertyFrame() override;
    // IDispatch: the ambient properties (user mode, no hatching or handles).
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
    STDMETHODIMP GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
    STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                        VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    COleControlContainer* m_pCtrlCont;
    CWnd* m_pWndCtrl;             // the control's window object
    HWND m_hWnd;                  // the control's window
    UINT m_nID;
    CRect m_rect;                 // position in the container's window
    IOleObject* m_pObject;
    IOleInPlaceObject* m_pInPlaceObject;
    IDispatch* m_pDispatch;       // the control's automation interface, or null
    IID m_iidEvents;              // the control's default event interface
    DWORD m_dwEventSink;          // its connection cookie (0: none)
    DWORD m_dwMiscStatus;

protected:
    // The event sink: events go to the container window's OnCmdMsg with
    // CN_EVENT and the control's id.
    struct FW_API XEventSink : public IDispatch {
        COleControlSite* m_pThis = nullptr;
        STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override;
        STDMETHODIMP_(ULONG) AddRef() override { return m_pThis->ExternalAddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return m_pThis->ExternalRelease(); }
        STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
        STDMETHODIMP GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
        STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
        STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                            VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;
    } m_xEventSink;

    BOOL ConnectSink();
    void DisconnectSink();
    void ReleaseControl();

    LONG m_dwRef;
};

// COleControlContainer: the host window's side: the list of sites and the
// in-place frame the controls see (IOleInPlaceFrame, IOleContainer).
class FW_API COleControlContainer : public IOleInPlaceFrame, public IOleContainer {
public:
    explicit COleControlContainer(CWnd* pWnd);
    virtual ~COleControlContainer();
    COleControlContainer(const COleControlContainer&) = delete;
    COleControlContainer& operator=(const COleControlContainer&) = delete;

    // Creates a site through the manager and the control in it; the site is
    // kept on success.
    virtual BOOL CreateControl(CWnd* pWndCtrl, REFCLSID clsid, LPCTSTR lpszWindowName, DWORD dwStyle,
                               const RECT& rect, UINT nID, CFile* pPersist, BOOL bStorage, BSTR bstrLicKey,
                               COleControlSite** ppNewSite = nullptr);
    // Destroys every control (the host window is going away).
    virtual void OnUIDestroy();
    void RemoveSite(COleControlSite* pSite);
    COleControlSite* FindItem(UINT nID) const;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)InterlockedIncrement(&m_dwRef); }
    STDMETHODIMP_(ULONG) Release() override { return (ULONG)InterlockedDecrement(&m_dwRef); }
    // IOleWindow, IOleInPlaceUIWindow, IOleInPlaceFrame
    STDMETHODIMP GetWindow(HWND* phwnd) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL fEnterMode) override;
    STDMETHODIMP GetBorder(LPRECT lprectBorder) override;
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS pborderwidths) override;
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS pborderwidths) override;
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* pActiveObject, LPCOLESTR pszObjName) override;
    STDMETHODIMP InsertMenus(HMENU hmenuShared, LPOLEMENUGROUPWIDTHS lpMenuWidths) override;
    STDMETHODIMP SetMenu(HMENU hmenuShared, HOLEMENU holemenu, HWND hwndActiveObject) override;
    STDMETHODIMP RemoveMenus(HMENU hmenuShared) override;
    STDMETHODIMP SetStatusText(LPCOLESTR pszStatusText) override;
    STDMETHODIMP EnableModeless(BOOL fEnable) override;
    STDMETHODIMP TranslateAccelerator(LPMSG lpmsg, WORD wID) override;
    // IParseDisplayName, IOleContainer
    STDMETHODIMP ParseDisplayName(IBindCtx* pbc, LPOLESTR pszDisplayName, ULONG* pchEaten, IMoniker** ppmkOut) override;
    STDMETHODIMP EnumObjects(DWORD grfFlags, IEnumUnknown** ppenum) override;
    STDMETHODIMP LockContainer(BOOL fLock) override;

    CWnd* m_pWnd;
    std::vector<COleControlSite*> m_sites;

protected:
    LONG m_dwRef;
};

// COccManager: makes the containers and sites; a program installs its own
// (AfxEnableControlContainer) to give every control its own site.
class FW_API COccManager {
public:
    COccManager() {}
    virtual ~COccManager() {}
    virtual COleControlContainer* CreateContainer(CWnd* pWnd);
    virtual COleControlSite* CreateSite(COleControlContainer* pCtrlCont);
};

// Installs the manager of every later control creation (null: the
// framework's own); the caller keeps the object alive. Also starts OLE on
// the calling thread.
FW_API void AFXAPI AfxEnableControlContainer(COccManager* pManager = nullptr);
// The manager in use (the framework's own when none was installed).
FW_API COccManager* AFXAPI AfxGetOccManager();

// Pixels and HIMETRIC units of the screen.
FW_API void AFXAPI AfxPixelsToHimetric(const SIZE& pixels, SIZEL& himetric);
FW_API void AFXAPI AfxHimetricToPixels(const SIZEL& himetric, SIZE& pixels);
