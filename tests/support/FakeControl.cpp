// The stand-in ActiveX control of the container and browser host tests.
#include "support/FakeControl.h"
#include "support/TestSupport.h"
#include <exdisp.h>
#include <exdispid.h>
#include <olectl.h>
#include <vector>

namespace zqtest {

namespace {
// The control constructed last, without a reference of its own. It becomes null when that control
// dies, even if older ones are still alive.
FakeControl* g_pLast = nullptr;
// Controls constructed and not yet destroyed. A container that keeps a reference too many leaves
// it above zero.
int g_nAlive = 0;
const wchar_t kFakeClass[] = L"ZQFakeControl";

// The window class belongs to the process, so one registration serves all controls; a second one
// under the same name would fail.
void RegisterFakeClass() {
    static bool done = false;
    if (done) return;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kFakeClass;
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    RegisterClassW(&wc);
    done = true;
}

// One argument as the log shows it.
std::wstring ArgText(const VARIANT& v) {
    wchar_t buf[64];
    switch (V_VT(&v)) {
    case VT_EMPTY: return L"empty";
    // COM passes an omitted optional argument as this error code, so the log can tell it from a
    // real error value.
    case VT_ERROR: return V_ERROR(&v) == DISP_E_PARAMNOTFOUND ? L"missing" : L"error";
    case VT_I4: swprintf(buf, 64, L"%ld", V_I4(&v)); return buf;
    case VT_I2: swprintf(buf, 64, L"%d", (int)V_I2(&v)); return buf;
    case VT_BOOL: return V_BOOL(&v) ? L"true" : L"false";
    // A null BSTR is a valid empty string and is logged as ''.
    case VT_BSTR: return std::wstring(L"'") + (V_BSTR(&v) ? V_BSTR(&v) : L"") + L"'";
    case VT_DISPATCH: return L"dispatch";
    case VT_I4 | VT_BYREF: swprintf(buf, 64, L"&%ld", *V_I4REF(&v)); return buf;
    // Follows the reference and marks it with "&": a referenced variant holding the number 5 is
    // logged as "&5", one holding a string as "&'...'".
    case VT_VARIANT | VT_BYREF: return L"&" + ArgText(*V_VARIANTREF(&v));
    default: swprintf(buf, 64, L"vt%d", (int)V_VT(&v)); return buf;
    }
}
}  // namespace

// ---- the class factory ----

class FakeControlFactory : public IClassFactory {
public:
    FakeControlFactory(REFCLSID clsid, FakeControlClass::Mode mode) : m_clsid(clsid), m_mode(mode) {}
    virtual ~FakeControlFactory() {}
    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override {
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)InterlockedIncrement(&m_cRef); }
    STDMETHODIMP_(ULONG) Release() override {
        LONG n = InterlockedDecrement(&m_cRef);
        // The count starts at 0, so whoever creates the factory must AddRef it before any Release.
        if (n == 0) delete this;
        return (ULONG)n;
    }
    STDMETHODIMP CreateInstance(IUnknown* pOuter, REFIID iid, void** ppv) override {
        *ppv = nullptr;
        if (pOuter != nullptr) return CLASS_E_NOAGGREGATION;
        // The refusal happens before a control is constructed, so Last and Alive stay as they
        // were.
        if (m_mode == FakeControlClass::kFailsCreation) {
            Record(L"create refused");
            return E_FAIL;
        }
        FakeControl* p = new FakeControl(m_clsid);
        // This reference keeps the control alive during QueryInterface. Release drops it again and
        // leaves the caller with the one QueryInterface added.
        p->AddRef();
        HRESULT hr = p->QueryInterface(iid, ppv);
        p->Release();
        // Logged whatever QueryInterface answered, so "create" means that a control was
        // constructed, not that the caller received it.
        Record(L"create");
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    LONG m_cRef = 0;
    CLSID m_clsid;
    FakeControlClass::Mode m_mode;
};

// Makes the class creatable through COM in this process for as long as this object lives. COM must
// already be initialised on the thread. The factory gets a reference for this object, apart from
// those COM takes.
FakeControlClass::FakeControlClass(REFCLSID clsid, Mode mode) {
    m_pFactory = new FakeControlFactory(clsid, mode);
    m_pFactory->AddRef();
    if (FAILED(CoRegisterClassObject(clsid, m_pFactory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_dwCookie)))
        m_dwCookie = 0;
}

// A cookie of 0 marks a failed registration, where there is nothing to revoke. Revoking comes
// first, so COM lets go of the factory before this object's reference is dropped.
FakeControlClass::~FakeControlClass() {
    if (m_dwCookie != 0) CoRevokeClassObject(m_dwCookie);
    m_pFactory->Release();
}

// ---- the control ----

FakeControl* FakeControl::Last() { return g_pLast; }
int FakeControl::Alive() { return g_nAlive; }

FakeControl::FakeControl(REFCLSID clsid) : m_clsid(clsid) {
    g_pLast = this;
    g_nAlive++;
}

// Also cleans up after a container that dropped the control without Close. The window and the held
// interfaces go, but the site is not told of a deactivation.
FakeControl::~FakeControl() {
    if (m_hWnd != nullptr) DestroyWindow(m_hWnd);
    if (m_pSink != nullptr) m_pSink->Release();
    if (m_pInPlaceSite != nullptr) m_pInPlaceSite->Release();
    if (m_pSite != nullptr) m_pSite->Release();
    if (g_pLast == this) g_pLast = nullptr;
    g_nAlive--;
}

// IConnectionPoint is not offered here; a caller gets it through FindConnectionPoint.
STDMETHODIMP FakeControl::QueryInterface(REFIID iid, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    // Several base interfaces each bring an IUnknown. COM compares objects by that pointer, so
    // every request for it must give the same one, here the IOleObject base.
    if (iid == IID_IUnknown || iid == IID_IOleObject) *ppv = static_cast<IOleObject*>(this);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceObject) *ppv = static_cast<IOleInPlaceObject*>(this);
    else if (iid == IID_IDispatch) *ppv = static_cast<IDispatch*>(this);
    else if (iid == IID_IConnectionPointContainer) *ppv = static_cast<IConnectionPointContainer*>(this);
    else if (iid == IID_IProvideClassInfo || iid == IID_IProvideClassInfo2) *ppv = static_cast<IProvideClassInfo2*>(this);
    else if (iid == IID_IPersist || iid == IID_IPersistStreamInit) *ppv = static_cast<IPersistStreamInit*>(this);
    else return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) FakeControl::AddRef() { return (ULONG)InterlockedIncrement(&m_cRef); }
STDMETHODIMP_(ULONG) FakeControl::Release() {
    LONG n = InterlockedDecrement(&m_cRef);
    if (n == 0) delete this;
    return (ULONG)n;
}

STDMETHODIMP FakeControl::SetClientSite(IOleClientSite* pClientSite) {
    Record(pClientSite != nullptr ? L"SetClientSite site" : L"SetClientSite null");
    // The new site is referenced before the old one is released, so setting the same site again
    // cannot destroy it in between.
    if (pClientSite != nullptr) pClientSite->AddRef();
    if (m_pSite != nullptr) m_pSite->Release();
    m_pSite = pClientSite;
    return S_OK;
}

STDMETHODIMP FakeControl::GetClientSite(IOleClientSite** ppClientSite) {
    *ppClientSite = m_pSite;
    // With no site set the caller gets null and still S_OK.
    if (m_pSite != nullptr) m_pSite->AddRef();
    return S_OK;
}

// Takes the window down but keeps the client site, which is released by SetClientSite or the
// destructor.
STDMETHODIMP FakeControl::Close(DWORD) {
    Record(L"Close");
    InPlaceDeactivate();
    return S_OK;
}

// Activates in place whichever verb is asked for; the number is just logged. The site is asked for
// permission, told of the activation, and then asked for the parent window and the position, from
// which the control's window is made.
STDMETHODIMP FakeControl::DoVerb(LONG iVerb, LPMSG, IOleClientSite* pActiveSite, LONG, HWND hwndParent, LPCRECT) {
    Record(L"DoVerb %ld", iVerb);
    // A control that already has its window is active, so a repeated verb succeeds without going
    // through the site again.
    if (m_hWnd != nullptr) return S_OK;
    // The site passed with the verb takes precedence over the one from SetClientSite; with neither
    // there is nowhere to activate.
    IOleClientSite* pSite = pActiveSite != nullptr ? pActiveSite : m_pSite;
    if (pSite == nullptr) return E_UNEXPECTED;
    if (FAILED(pSite->QueryInterface(IID_IOleInPlaceSite, (void**)&m_pInPlaceSite))) return E_NOINTERFACE;
    if (m_pInPlaceSite->CanInPlaceActivate() != S_OK) return E_FAIL;
    m_pInPlaceSite->OnInPlaceActivate();
    HWND hParent = nullptr;
    m_pInPlaceSite->GetWindow(&hParent);
    IOleInPlaceFrame* pFrame = nullptr;
    IOleInPlaceUIWindow* pDoc = nullptr;
    RECT rcPos = {}, rcClip = {};
    OLEINPLACEFRAMEINFO info = { sizeof(info) };
    if (FAILED(m_pInPlaceSite->GetWindowContext(&pFrame, &pDoc, &rcPos, &rcClip, &info))) return E_FAIL;
    // The site hands out frame and document window with a reference each. The control uses just
    // the rectangles, so both are released at once.
    if (pFrame != nullptr) pFrame->Release();
    if (pDoc != nullptr) pDoc->Release();
    // Shows whether the window named by the site is the one the caller passed as parent.
    Record(L"activate in %s at %ld,%ld,%ld,%ld", hParent == hwndParent ? L"parent" : L"another window",
           rcPos.left, rcPos.top, rcPos.right, rcPos.bottom);
    RegisterFakeClass();
    // The rectangle holds edges, so the size is a difference: 10,20,110,70 gives 100 by 50 at
    // 10,20. Without WS_VISIBLE the window starts hidden.
    m_hWnd = CreateWindowExW(0, kFakeClass, L"", WS_CHILD | WS_CLIPSIBLINGS, rcPos.left, rcPos.top,
                             rcPos.right - rcPos.left, rcPos.bottom - rcPos.top, hParent, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    return m_hWnd != nullptr ? S_OK : E_FAIL;
}

STDMETHODIMP FakeControl::GetUserClassID(CLSID* pClsid) {
    *pClsid = m_clsid;
    return S_OK;
}

// The flags ask the container to set the site before it initialises the control, and to activate
// the control whenever it is visible.
STDMETHODIMP FakeControl::GetMiscStatus(DWORD, DWORD* pdwStatus) {
    *pdwStatus = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_INSIDEOUT | OLEMISC_CANTLINKINSIDE;
    return S_OK;
}

// Fails while the control is not active, since it has no window before DoVerb or after
// InPlaceDeactivate.
STDMETHODIMP FakeControl::GetWindow(HWND* phwnd) {
    *phwnd = m_hWnd;
    return m_hWnd != nullptr ? S_OK : E_FAIL;
}

STDMETHODIMP FakeControl::InPlaceDeactivate() {
    if (m_hWnd == nullptr) return S_OK;
    Record(L"InPlaceDeactivate");
    // The member is cleared before the window is destroyed, so a nested call during DestroyWindow
    // finds nothing left to do.
    HWND h = m_hWnd;
    m_hWnd = nullptr;
    DestroyWindow(h);
    if (m_pInPlaceSite != nullptr) {
        // The site hears of the deactivation after the window is gone. Its reference is then
        // dropped, and the next DoVerb asks for the interface anew.
        m_pInPlaceSite->OnInPlaceDeactivate();
        m_pInPlaceSite->Release();
        m_pInPlaceSite = nullptr;
    }
    return S_OK;
}

// The call is logged even without a window, with the size worked out from the edges. The clipping
// rectangle is ignored.
STDMETHODIMP FakeControl::SetObjectRects(LPCRECT lprcPosRect, LPCRECT) {
    Record(L"SetObjectRects %ld,%ld %ldx%ld", lprcPosRect->left, lprcPosRect->top,
           lprcPosRect->right - lprcPosRect->left, lprcPosRect->bottom - lprcPosRect->top);
    if (m_hWnd != nullptr)
        MoveWindow(m_hWnd, lprcPosRect->left, lprcPosRect->top, lprcPosRect->right - lprcPosRect->left,
                   lprcPosRect->bottom - lprcPosRect->top, TRUE);
    return S_OK;
}

STDMETHODIMP FakeControl::GetTypeInfoCount(UINT* pctinfo) {
    *pctinfo = 0;
    return S_OK;
}

// Calls are logged as "invoke <id> <get|put|call> <arguments in order>";
// gets answer by the id: text ids "text<id>", dispatch ids the control
// itself, others a number or TRUE.
STDMETHODIMP FakeControl::Invoke(DISPID id, REFIID, LCID, WORD wFlags, DISPPARAMS* p, VARIANT* pResult, EXCEPINFO*,
                                 UINT*) {
    std::wstring line = L"invoke " + std::to_wstring(id);
    // Put is tested before get and get before call, so a call with both the method and get flags
    // is logged as "get".
    line += (wFlags & DISPATCH_PROPERTYPUT) ? L" put" : (wFlags & DISPATCH_PROPERTYGET) ? L" get" : L" call";
    // A property put through IDispatch must name its value with DISPID_PROPERTYPUT. The log marks
    // a put that lacks this, so a test can see the caller's mistake.
    bool namedPut = p != nullptr && p->cNamedArgs == 1 && p->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
    if ((wFlags & DISPATCH_PROPERTYPUT) && !namedPut) line += L" (no named put)";
    // COM stores arguments last first. Reading from the top index down, 2, 1, 0 for three
    // arguments, logs them in the order they were written.
    for (UINT i = 0; p != nullptr && i < p->cArgs; i++) line += L" " + ArgText(p->rgvarg[p->cArgs - 1 - i]);
    // The line goes through "%s" so that a percent sign in an argument is not read as a format.
    Record(L"%s", line.c_str());
    // ClientToWindow grows both sizes.
    if (id == 301 && p != nullptr && p->cArgs == 2 && V_VT(&p->rgvarg[0]) == (VT_I4 | VT_BYREF)) {
        *V_I4REF(&p->rgvarg[1]) += 1;
        *V_I4REF(&p->rgvarg[0]) += 2;
    }
    // By now the call is logged and its by-reference arguments are changed, so a caller that wants
    // no result loses nothing else.
    if (pResult == nullptr) return S_OK;
    VariantInit(pResult);
    // The answer depends on the id alone, not on get, put or call: 205 gives "text205", and an id
    // not listed gives its own number.
    switch (id) {
    case 0: case 205: case 210: case 211: case 400: case 401: case 404:
        V_VT(pResult) = VT_BSTR;
        V_BSTR(pResult) = SysAllocString((L"text" + std::to_wstring(id)).c_str());
        break;
    case 200: case 201: case 202: case 203:
        V_VT(pResult) = VT_DISPATCH;
        V_DISPATCH(pResult) = static_cast<IDispatch*>(this);
        // The result carries a reference, which the caller gives back when it clears the variant.
        AddRef();
        break;
    case 204: case 212: case 402: case 403: case 406: case 407:
    case 550: case 551: case 552: case 553: case 554: case 555: case 556:
        V_VT(pResult) = VT_BOOL;
        V_BOOL(pResult) = VARIANT_TRUE;
        break;
    default:
        V_VT(pResult) = VT_I4;
        V_I4(pResult) = id;
        break;
    }
    return S_OK;
}

// The control is its own connection point, and browser events are the one source interface it
// offers.
STDMETHODIMP FakeControl::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) {
    *ppCP = nullptr;
    if (riid != DIID_DWebBrowserEvents2) return CONNECT_E_NOCONNECTION;
    *ppCP = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP FakeControl::GetConnectionInterface(IID* pIID) {
    *pIID = DIID_DWebBrowserEvents2;
    return S_OK;
}

STDMETHODIMP FakeControl::GetConnectionPointContainer(IConnectionPointContainer** ppCPC) {
    *ppCPC = static_cast<IConnectionPointContainer*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP FakeControl::Advise(IUnknown* pUnkSink, DWORD* pdwCookie) {
    // There is room for one sink, so a second Advise is refused until Unadvise. This is also why
    // the fixed cookie 1 is enough.
    if (m_pSink != nullptr) return CONNECT_E_ADVISELIMIT;
    // The browser asks the sink for its event interface.
    if (FAILED(pUnkSink->QueryInterface(DIID_DWebBrowserEvents2, (void**)&m_pSink))) return CONNECT_E_CANNOTCONNECT;
    Record(L"Advise");
    *pdwCookie = 1;
    return S_OK;
}

STDMETHODIMP FakeControl::Unadvise(DWORD dwCookie) {
    if (dwCookie != 1 || m_pSink == nullptr) return CONNECT_E_NOCONNECTION;
    Record(L"Unadvise");
    // Gives back the reference that QueryInterface added in Advise; from here on fired events go
    // nowhere.
    m_pSink->Release();
    m_pSink = nullptr;
    return S_OK;
}

STDMETHODIMP FakeControl::GetClassInfo(ITypeInfo** ppTI) {
    *ppTI = nullptr;
    return E_NOTIMPL;
}

// Lets a container find out which event interface to connect to without reading type information.
STDMETHODIMP FakeControl::GetGUID(DWORD dwGuidKind, GUID* pGUID) {
    if (dwGuidKind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    *pGUID = DIID_DWebBrowserEvents2;
    return S_OK;
}

STDMETHODIMP FakeControl::InitNew() {
    Record(L"InitNew");
    return S_OK;
}

// Sends one event to the sink and waits for its return; without a sink it does nothing. The
// arguments must come last first, as IDispatch expects them, and stay the caller's.
void FakeControl::Fire(DISPID id, VARIANT* args, UINT count) {
    if (m_pSink == nullptr) return;
    // An event handler may drop the container's last reference; this one keeps the control alive
    // until the call is back.
    AddRef();
    DISPPARAMS dp = { args, nullptr, count, 0 };
    m_pSink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &dp, nullptr, nullptr, nullptr);
    Release();
}

namespace {
// The result points at p and owns nothing, so p must outlive it and is the one to clear.
VARIANT ByRef(VARIANT* p) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_VARIANT | VT_BYREF;
    V_VARIANTREF(&v) = p;
    return v;
}
// Allocates a string that the caller must free with VariantClear.
VARIANT Text(const wchar_t* s) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = SysAllocString(s);
    return v;
}
}  // namespace

// Builds the seven event arguments in reverse, from the cancel flag at index 0 to the control
// itself at index 6. The return value says whether the sink cancelled the navigation.
bool FakeControl::FireBeforeNavigate2(const wchar_t* url) {
    VARIANT vUrl = Text(url), vFlags, vFrame = Text(L""), vPost, vHeaders = Text(L"");
    VariantInit(&vFlags);
    V_VT(&vFlags) = VT_I4;
    V_I4(&vFlags) = 0;
    VariantInit(&vPost);
    // The sink writes its answer here through the reference in args[0]. It starts as false, so
    // without a sink the navigation counts as not cancelled.
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT args[7];
    VariantInit(&args[0]);
    V_VT(&args[0]) = VT_BOOL | VT_BYREF;
    V_BOOLREF(&args[0]) = &cancel;
    args[1] = ByRef(&vHeaders);
    args[2] = ByRef(&vPost);
    args[3] = ByRef(&vFrame);
    args[4] = ByRef(&vFlags);
    args[5] = ByRef(&vUrl);
    VariantInit(&args[6]);
    V_VT(&args[6]) = VT_DISPATCH;
    // Lent for the length of the call: no AddRef, and args is not cleared afterwards.
    V_DISPATCH(&args[6]) = static_cast<IDispatch*>(this);
    Fire(DISPID_BEFORENAVIGATE2, args, 7);
    // The three strings are freed after the event, because args refers to them until then. Flags
    // and post data hold nothing to free.
    VariantClear(&vUrl);
    VariantClear(&vFrame);
    VariantClear(&vHeaders);
    return cancel != VARIANT_FALSE;
}

// Index 0 holds the URL and index 1 the control, the reverse of the event's declared order.
void FakeControl::FireDocumentComplete(const wchar_t* url) {
    VARIANT vUrl = Text(url);
    VARIANT args[2];
    args[0] = ByRef(&vUrl);
    VariantInit(&args[1]);
    V_VT(&args[1]) = VT_DISPATCH;
    V_DISPATCH(&args[1]) = static_cast<IDispatch*>(this);
    Fire(DISPID_DOCUMENTCOMPLETE, args, 2);
    VariantClear(&vUrl);
}

// Works like FireBeforeNavigate2 with five arguments: cancel flag, status, frame, URL and control
// from index 0 to 4. The status goes as a referenced number, so 404 reaches the sink as a variant
// reference to the long 404.
bool FakeControl::FireNavigateError(const wchar_t* url, long statusCode) {
    VARIANT vUrl = Text(url), vFrame = Text(L""), vStatus;
    VariantInit(&vStatus);
    V_VT(&vStatus) = VT_I4;
    V_I4(&vStatus) = statusCode;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT args[5];
    VariantInit(&args[0]);
    V_VT(&args[0]) = VT_BOOL | VT_BYREF;
    V_BOOLREF(&args[0]) = &cancel;
    args[1] = ByRef(&vStatus);
    args[2] = ByRef(&vFrame);
    args[3] = ByRef(&vUrl);
    VariantInit(&args[4]);
    V_VT(&args[4]) = VT_DISPATCH;
    V_DISPATCH(&args[4]) = static_cast<IDispatch*>(this);
    Fire(DISPID_NAVIGATEERROR, args, 5);
    VariantClear(&vUrl);
    VariantClear(&vFrame);
    return cancel != VARIANT_FALSE;
}

}  // namespace zqtest
