// A small in-process ActiveX control that stands in for the WebBrowser
// control in the tests: it activates in place in a child window of its own,
// answers its automation calls from a table, and fires BeforeNavigate2,
// DocumentComplete and NavigateError to its connected event sink as the
// browser would. What the container does to it goes to the call log.
#pragma once
#include <windows.h>
#include <ocidl.h>
#include <string>

namespace zqtest {

class FakeControl;

// Registers the fake's class factory under a class id in this process for
// the object's life (the test's own COM apartment must be running).
class FakeControlClass {
public:
    enum Mode { kCreates, kFailsCreation };
    FakeControlClass(REFCLSID clsid, Mode mode = kCreates);
    ~FakeControlClass();
    FakeControlClass(const FakeControlClass&) = delete;
    FakeControlClass& operator=(const FakeControlClass&) = delete;
    bool Registered() const { return m_dwCookie != 0; }

private:
    DWORD m_dwCookie = 0;
    IClassFactory* m_pFactory = nullptr;
};

class FakeControl : public IOleObject, public IOleInPlaceObject, public IDispatch, public IConnectionPointContainer,
                    public IConnectionPoint, public IProvideClassInfo2, public IPersistStreamInit {
public:
    // The most recently made instance still alive, and how many are alive.
    static FakeControl* Last();
    static int Alive();

    HWND Window() const { return m_hWnd; }
    IOleClientSite* ClientSite() const { return m_pSite; }
    bool Connected() const { return m_pSink != nullptr; }
    // Each returns the Cancel flag the sink left.
    bool FireBeforeNavigate2(const wchar_t* url);
    void FireDocumentComplete(const wchar_t* url);
    bool FireNavigateError(const wchar_t* url, long statusCode);

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* pClientSite) override;
    STDMETHODIMP GetClientSite(IOleClientSite** ppClientSite) override;
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP Close(DWORD dwSaveOption) override;
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    STDMETHODIMP DoVerb(LONG iVerb, LPMSG, IOleClientSite* pActiveSite, LONG, HWND hwndParent, LPCRECT lprcPosRect) override;
    STDMETHODIMP EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* pClsid) override;
    STDMETHODIMP GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    STDMETHODIMP SetExtent(DWORD, SIZEL*) override { return S_OK; }
    STDMETHODIMP GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    STDMETHODIMP Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    STDMETHODIMP GetMiscStatus(DWORD, DWORD* pdwStatus) override;
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }
    // IOleWindow, IOleInPlaceObject
    STDMETHODIMP GetWindow(HWND* phwnd) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP InPlaceDeactivate() override;
    STDMETHODIMP UIDeactivate() override { return S_OK; }
    STDMETHODIMP SetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect) override;
    STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }
    // IDispatch: the automation calls are recorded and answered from a table.
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                        VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;
    // IConnectionPointContainer
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override;
    // IConnectionPoint
    STDMETHODIMP GetConnectionInterface(IID* pIID) override;
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override;
    STDMETHODIMP Advise(IUnknown* pUnkSink, DWORD* pdwCookie) override;
    STDMETHODIMP Unadvise(DWORD dwCookie) override;
    STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }
    // IProvideClassInfo2
    STDMETHODIMP GetClassInfo(ITypeInfo** ppTI) override;
    STDMETHODIMP GetGUID(DWORD dwGuidKind, GUID* pGUID) override;
    // IPersist, IPersistStreamInit
    STDMETHODIMP GetClassID(CLSID* pClassID) override { return GetUserClassID(pClassID); }
    STDMETHODIMP IsDirty() override { return S_FALSE; }
    STDMETHODIMP Load(LPSTREAM) override { return S_OK; }
    STDMETHODIMP Save(LPSTREAM, BOOL) override { return S_OK; }
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHODIMP InitNew() override;

private:
    friend class FakeControlFactory;
    explicit FakeControl(REFCLSID clsid);
    virtual ~FakeControl();
    void Fire(DISPID id, VARIANT* args, UINT count);

    LONG m_cRef = 0;
    CLSID m_clsid;
    HWND m_hWnd = nullptr;
    IOleClientSite* m_pSite = nullptr;
    IOleInPlaceSite* m_pInPlaceSite = nullptr;
    IDispatch* m_pSink = nullptr;
};

}  // namespace zqtest
