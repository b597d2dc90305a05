// The control container: creation and in-place activation of a control,
// events through the host's event sink map, moves through the in-place
// object, the ways a control goes away, failed creations, the automation
// calls of InvokeHelper and the manager's site factory.
#include <gtest/gtest.h>
#include "framework/framework.h"
#include "support/FakeControl.h"
#include "support/TestSupport.h"
#include <exdispid.h>
#include <olectl.h>
#include <functional>
#include <memory>

using zqtest::FakeControl;
using zqtest::FakeControlClass;
using zqtest::Record;
using zqtest::TakeLog;
// Hosts a fake ActiveX control in a real window and checks the container from creation to
// teardown. The fake logs the calls it receives from the container and the host logs the events it
// handles, so most tests empty the log, do one thing and compare the lines in order. The fixture
// builds the top window, the host and the registered class before each test, and afterwards
// requires that no fake is still alive. A control's id ties it to the host's event sink entries,
// so tests that expect events must create it with kCtrlId.
typedef std::vector<std::wstring> Lines;

namespace {

// {5A3F0C11-7B2E-4D6A-9C1B-3E8F2A6D9B01}
const CLSID kFakeClsid = { 0x5a3f0c11, 0x7b2e, 0x4d6a, { 0x9c, 0x1b, 0x3e, 0x8f, 0x2a, 0x6d, 0x9b, 0x01 } };
// Never registered.
const CLSID kRefusingClsid = { 0x5a3f0c11, 0x7b2e, 0x4d6a, { 0x9c, 0x1b, 0x3e, 0x8f, 0x2a, 0x6d, 0x9b, 0x02 } };
// Used both by CreateFake and by the sink map entries; if the two differed, events would find no
// handler.
const UINT kCtrlId = 7;

// The host records what its handlers receive, which shows both that the arguments were unpacked
// correctly and which entry was chosen. A handler's return value decides whether the search goes
// on: TRUE ends it, FALSE passes the event to the next matching entry.
class CHostWnd : public CWnd {
public:
    bool m_bCancel = false;
    BOOL OnBefore(IDispatch* pDisp, VARIANT* URL, VARIANT* Flags, VARIANT*, VARIANT*, VARIANT*, VARIANT_BOOL* Cancel) {
        Record(L"before %s flags %ld disp %s", V_BSTR(URL), V_I4(Flags), pDisp != nullptr ? L"yes" : L"no");
        // Cancel points at the control's own variable, so writing VARIANT_TRUE here is what
        // FireBeforeNavigate2 returns to the test. Left alone, it keeps the value the control
        // passed in.
        if (m_bCancel) *Cancel = VARIANT_TRUE;
        return TRUE;
    }
    BOOL OnComplete(IDispatch*, VARIANT* URL) {
        Record(L"complete %s", V_BSTR(URL));
        return TRUE;
    }
    // Declines: the next entry for the event gets it.
    BOOL OnErrorFirst(IDispatch*, VARIANT*, VARIANT*, VARIANT* StatusCode, VARIANT_BOOL*) {
        Record(L"error first %ld", V_I4(StatusCode));
        return FALSE;
    }
    BOOL OnErrorSecond(IDispatch*, VARIANT* URL, VARIANT*, VARIANT*, VARIANT_BOOL*) {
        Record(L"error second %s", V_BSTR(URL));
        return TRUE;
    }
    // Takes other parameters than the event carries: never called.
    BOOL OnWrongShape(long) {
        Record(L"wrong shape");
        return TRUE;
    }
    DECLARE_EVENTSINK_MAP()
};

// Entry order matters. OnWrongShape stands before OnComplete and OnErrorFirst before
// OnErrorSecond, so the tests can show that a mismatched or declining entry does not end the
// search.
BEGIN_EVENTSINK_MAP(CHostWnd, CWnd)
    ON_EVENT(CHostWnd, kCtrlId, DISPID_BEFORENAVIGATE2, OnBefore,
             VTS_DISPATCH VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PBOOL)
    ON_EVENT(CHostWnd, kCtrlId, DISPID_DOCUMENTCOMPLETE, OnWrongShape, VTS_I4)
    ON_EVENT(CHostWnd, kCtrlId, DISPID_DOCUMENTCOMPLETE, OnComplete, VTS_DISPATCH VTS_PVARIANT)
    ON_EVENT(CHostWnd, kCtrlId, DISPID_NAVIGATEERROR, OnErrorFirst,
             VTS_DISPATCH VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PBOOL)
    ON_EVENT(CHostWnd, kCtrlId, DISPID_NAVIGATEERROR, OnErrorSecond,
             VTS_DISPATCH VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PBOOL)
END_EVENTSINK_MAP()

class OleContainer : public ::testing::Test {
protected:
    // OLE and the container support must be on before any control is created, and the top window
    // must exist before the host, which is its child. The last TakeLog drops lines logged during
    // setup so that tests start with an empty log.
    void SetUp() override {
        ASSERT_TRUE(AfxOleInit());
        AfxEnableControlContainer();
        m_pClass.reset(new FakeControlClass(kFakeClsid));
        ASSERT_TRUE(m_top.CreateEx(0, nullptr, L"容器", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300, nullptr, nullptr));
        ASSERT_TRUE(m_host.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &m_top, 1));
        TakeLog();
    }
    // Controls local to a test body are gone before this runs. Destroying the top window takes the
    // host with it, and only then is the count of living fakes required to be zero, which catches
    // a reference that was never released.
    void TearDown() override {
        m_top.DestroyWindow();
        AfxEnableControlContainer(nullptr);
        AfxUnlockTempMaps();
        // A leaked reference shows up here even if the test itself passed.
        EXPECT_EQ(0, FakeControl::Alive());
        TakeLog();
    }
    bool CreateFake(CWnd& ctrl, DWORD style = WS_CHILD | WS_VISIBLE, CRect rc = CRect(10, 20, 110, 70)) {
        return ctrl.CreateControl(kFakeClsid, L"", style, rc, &m_host, kCtrlId) != FALSE;
    }
    // Gives a window's rectangle in its parent's client coordinates. A RECT is laid out as two
    // POINTs, so mapping 2 points converts both corners at once, and the result can be compared
    // with the rectangle given to CreateControl.
    static CRect RectInParent(HWND hWnd) {
        CRect rc;
        ::GetWindowRect(hWnd, &rc);
        ::MapWindowPoints(nullptr, ::GetParent(hWnd), (LPPOINT)&rc, 2);
        return rc;
    }
    // Declared first and so destroyed last, which keeps the class registered until both window
    // objects are gone.
    std::unique_ptr<FakeControlClass> m_pClass;
    CWnd m_top;
    CHostWnd m_host;
};

TEST_F(OleContainer, ControlIsActivatedInPlaceInTheHostAndConnected) {
    ASSERT_TRUE(m_pClass->Registered());
    CWnd ctrl;
    ASSERT_TRUE(CreateFake(ctrl));
    // The site comes first (the control asks for it), then the fresh state,
    // the event connection and the activation in the host's window.
    EXPECT_EQ((Lines{ L"create", L"SetClientSite site", L"InitNew", L"Advise", L"DoVerb -1",
                      L"activate in parent at 10,20,110,70" }),
              TakeLog());
    FakeControl* pFake = FakeControl::Last();
    ASSERT_NE(nullptr, pFake);
    EXPECT_EQ(pFake->Window(), ctrl.m_hWnd);
    // The control's window belongs to the fake, yet the permanent map must return the caller's own
    // CWnd, so messages and lookups reach that object.
    EXPECT_EQ(&ctrl, CWnd::FromHandlePermanent(ctrl.m_hWnd));
    EXPECT_EQ((int)kCtrlId, ctrl.GetDlgCtrlID());
    EXPECT_EQ(m_host.m_hWnd, ::GetParent(ctrl.m_hWnd));
    EXPECT_TRUE(ctrl.IsWindowVisible());
    EXPECT_EQ(CRect(10, 20, 110, 70), RectInParent(ctrl.m_hWnd));
    EXPECT_NE(nullptr, ctrl.GetControlUnknown());
    EXPECT_TRUE(pFake->Connected());

    // A hidden control stays hidden.
    CWnd hidden;
    // WS_VISIBLE is the only style left out compared with CreateFake; the null window text is
    // accepted just like the empty one.
    ASSERT_TRUE(hidden.CreateControl(kFakeClsid, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &m_host, 9));
    EXPECT_FALSE(hidden.IsWindowVisible());
}

TEST_F(OleContainer, EventsReachTheHostsSinkMapByControlId) {
    CWnd ctrl;
    ASSERT_TRUE(CreateFake(ctrl));
    FakeControl* pFake = FakeControl::Last();
    TakeLog();

    struct Case {
        const wchar_t* name;
        // Each case fires one event and returns the Cancel flag as the control sees it afterwards;
        // document complete carries no such flag, so its lambda returns false.
        std::function<bool(FakeControl*)> fire;   // the Cancel flag left
        Lines expected;
        bool cancel;
    };
    const Case cases[] = {
        { L"before navigate", [](FakeControl* p) { return p->FireBeforeNavigate2(L"http://a/"); },
          { L"before http://a/ flags 0 disp yes" }, false },
        // The entry whose handler takes a long is passed over.
        { L"document complete", [](FakeControl* p) { p->FireDocumentComplete(L"http://b/"); return false; },
          { L"complete http://b/" }, false },
        // A handler that declines hands the event to the next entry.
        { L"navigate error", [](FakeControl* p) { return p->FireNavigateError(L"http://c/", 404); },
          { L"error first 404", L"error second http://c/" }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.cancel, c.fire(pFake));
        EXPECT_EQ(c.expected, TakeLog());
    }
    // A handler's answer through a by-reference argument reaches the control.
    m_host.m_bCancel = true;
    EXPECT_TRUE(pFake->FireBeforeNavigate2(L"http://d/"));
    TakeLog();

    // Events of a control with another id find no entry.
    CWnd other;
    // Id 8 instead of 7, with the same host and the same class, so only the id can explain the
    // empty log below.
    ASSERT_TRUE(other.CreateControl(kFakeClsid, nullptr, WS_CHILD, CRect(0, 0, 5, 5), &m_host, kCtrlId + 1));
    TakeLog();
    // Last() now means the fake behind "other", since that was created most recently.
    FakeControl::Last()->FireDocumentComplete(L"http://e/");
    EXPECT_EQ(Lines{}, TakeLog());
}

TEST_F(OleContainer, MovesGoThroughTheInPlaceObject) {
    CWnd ctrl;
    ASSERT_TRUE(CreateFake(ctrl));
    TakeLog();
    // Neither SWP_NOMOVE nor SWP_NOSIZE is given, so the zeros are a real position and size and
    // must be passed on as 0x0.
    EXPECT_TRUE(ctrl.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER));
    EXPECT_EQ(Lines{ L"SetObjectRects 0,0 0x0" }, TakeLog());
    EXPECT_EQ(CRect(0, 0, 0, 0), RectInParent(ctrl.m_hWnd));

    // MoveWindow takes a width and height while CRect holds edges: 5,6 with 50x40 ends at 55,46.
    ctrl.MoveWindow(5, 6, 50, 40);
    EXPECT_EQ(Lines{ L"SetObjectRects 5,6 50x40" }, TakeLog());
    EXPECT_EQ(CRect(5, 6, 55, 46), RectInParent(ctrl.m_hWnd));

    // A size alone keeps the place, a move alone keeps the size.
    ctrl.SetWindowPos(nullptr, 0, 0, 30, 20, SWP_NOZORDER | SWP_NOMOVE);
    // The 30x20 from the previous call must survive here; the zeros passed as size are ignored
    // because of SWP_NOSIZE.
    ctrl.SetWindowPos(nullptr, 8, 9, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    EXPECT_EQ((Lines{ L"SetObjectRects 5,6 30x20", L"SetObjectRects 8,9 30x20" }), TakeLog());
    // Order changes only: the in-place object is not asked.
    ctrl.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(Lines{}, TakeLog());
}

TEST_F(OleContainer, ControlClosesHoweverItGoes) {
    // One order serves all three ways out: events are cut first, then the control leaves its
    // window, closes, and loses its site last, because it may still need the site while closing.
    const Lines closing = { L"Unadvise", L"InPlaceDeactivate", L"Close", L"SetClientSite null" };
    struct Case {
        const wchar_t* name;
        // The pointer is passed by reference so that the case which deletes the object can set it
        // to null, telling the loop below not to touch it.
        std::function<void(CWnd*&, CWnd&)> end;
    };
    const Case cases[] = {
        { L"DestroyWindow of the control", [](CWnd*& p, CWnd&) { EXPECT_TRUE(p->DestroyWindow()); } },
        { L"the control's object deleted", [](CWnd*& p, CWnd&) { delete p; p = nullptr; } },
        { L"the host window destroyed", [](CWnd*&, CWnd& host) { host.DestroyWindow(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that destroys the host would leave the next one without a parent, so the host is
        // created again when its handle is gone.
        if (m_host.m_hWnd == nullptr) {
            ASSERT_TRUE(m_host.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &m_top, 1));
        }
        // Allocated on the heap because one of the cases deletes it.
        CWnd* pCtrl = new CWnd;
        ASSERT_TRUE(CreateFake(*pCtrl));
        // Saved now, because m_hWnd is null after the control has ended and the old handle is
        // still needed to check that the window is gone.
        HWND hWnd = pCtrl->m_hWnd;
        TakeLog();
        c.end(pCtrl, m_host);
        EXPECT_EQ(closing, TakeLog());
        EXPECT_FALSE(::IsWindow(hWnd));
        EXPECT_EQ(0, FakeControl::Alive());
        if (pCtrl != nullptr) {
            EXPECT_EQ(nullptr, pCtrl->m_hWnd);
            EXPECT_EQ(nullptr, pCtrl->GetControlSite());
            // Calls after the end do nothing.
            long n = 5;
            EXPECT_FALSE(SUCCEEDED(pCtrl->InvokeHelper(206, DISPATCH_PROPERTYGET, VT_I4, &n, (const BYTE*)VTS_NONE)));
            EXPECT_EQ(0, n);
            delete pCtrl;
        }
        // The control has already closed, so deleting its CWnd afterwards must not close it a
        // second time.
        EXPECT_EQ(Lines{}, TakeLog());
    }
}

TEST_F(OleContainer, FailedCreationsLeaveNothing) {
    // Registered for the length of this test only. Here the lookup succeeds and the creation
    // fails, unlike the unregistered class, where the lookup itself fails.
    FakeControlClass refusing(kRefusingClsid, FakeControlClass::kFailsCreation);
    // A valid CWnd object whose m_hWnd is null, a different case from passing no parent at all.
    CWnd noWindow;
    struct Case {
        const wchar_t* name;
        CLSID clsid;
        CWnd* parent;
    };
    const CLSID kNeverRegistered = { 0x5a3f0c11, 0x7b2e, 0x4d6a, { 0x9c, 0x1b, 0x3e, 0x8f, 0x2a, 0x6d, 0x9b, 0x03 } };
    const Case cases[] = {
        { L"class not registered", kNeverRegistered, &m_host },
        { L"the class refuses", kRefusingClsid, &m_host },
        { L"parent without a window", kFakeClsid, &noWindow },
        { L"no parent", kFakeClsid, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWnd ctrl;
        EXPECT_FALSE(ctrl.CreateControl(c.clsid, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), c.parent, kCtrlId));
        EXPECT_EQ(nullptr, ctrl.m_hWnd);
        EXPECT_EQ(nullptr, ctrl.GetControlSite());
        // The host has no other children, so a window left over from a half-finished creation
        // would be found here.
        EXPECT_EQ(nullptr, ::GetWindow(m_host.m_hWnd, GW_CHILD));
        EXPECT_EQ(0, FakeControl::Alive());
        // A dummy value again: a call without a control must return E_NOINTERFACE and set the
        // string to null, so that a caller freeing it does not free garbage.
        BSTR bstr = (BSTR)1;
        EXPECT_EQ(E_NOINTERFACE, ctrl.InvokeHelper(211, DISPATCH_PROPERTYGET, VT_BSTR, &bstr, (const BYTE*)VTS_NONE));
        EXPECT_EQ(nullptr, bstr);
        // A move without a window or a site must simply return; no result is checked.
        ctrl.SetWindowPos(nullptr, 0, 0, 5, 5, SWP_NOZORDER);
    }
    TakeLog();
}

TEST_F(OleContainer, InvokeHelperPassesParametersAndConvertsResults) {
    CWnd ctrl;
    ASSERT_TRUE(CreateFake(ctrl));
    TakeLog();

    long cx = 3;
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = 9;
    // Each VTS_ macro is a short string literal, and adjacent literals join into one list with a
    // byte per parameter. The variable arguments must match it in number, order and type, since
    // nothing checks them: VTS_I4 needs 5L, and the short is promoted to int on the way.
    static const BYTE params[] = VTS_BSTR VTS_I4 VTS_BOOL VTS_PVARIANT VTS_PVARIANT VTS_PI4 VTS_VARIANT VTS_I2;
    EXPECT_EQ(S_OK, ctrl.InvokeHelper(42, DISPATCH_METHOD, VT_EMPTY, nullptr, params, L"abc", 5L, TRUE,
                                      (VARIANT*)nullptr, &v, &cx, &v, (short)-2));
    // In order; a null VARIANT* leaves the optional parameter out.
    EXPECT_EQ(Lines{ L"invoke 42 call 'abc' 5 true missing &9 &3 9 -2" }, TakeLog());

    static const BYTE put[] = VTS_I4;
    ctrl.InvokeHelper(206, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, put, 77L);
    EXPECT_EQ(Lines{ L"invoke 206 put 77" }, TakeLog());

    BSTR bstr = nullptr;
    EXPECT_EQ(S_OK, ctrl.InvokeHelper(211, DISPATCH_PROPERTYGET, VT_BSTR, &bstr, (const BYTE*)VTS_NONE));
    EXPECT_STREQ(L"text211", bstr);
    // The caller owns a returned string and frees it; the same variable is filled again below, so
    // it must be freed before that.
    SysFreeString(bstr);
    BOOL b = FALSE;
    ctrl.InvokeHelper(212, DISPATCH_PROPERTYGET, VT_BOOL, &b, (const BYTE*)VTS_NONE);
    EXPECT_TRUE(b);
    long n = 0;
    ctrl.InvokeHelper(208, DISPATCH_PROPERTYGET, VT_I4, &n, (const BYTE*)VTS_NONE);
    EXPECT_EQ(208, n);
    // A number asked for as text is converted.
    ctrl.InvokeHelper(208, DISPATCH_PROPERTYGET, VT_BSTR, &bstr, (const BYTE*)VTS_NONE);
    EXPECT_STREQ(L"208", bstr);
    SysFreeString(bstr);
    IDispatch* pDisp = nullptr;
    ctrl.InvokeHelper(203, DISPATCH_PROPERTYGET, VT_DISPATCH, &pDisp, (const BYTE*)VTS_NONE);
    ASSERT_NE(nullptr, pDisp);
    // The returned interface carries a reference for the caller; without this Release the fake
    // would still be alive in TearDown.
    pDisp->Release();
    // An unknown parameter type calls nothing.
    static const BYTE odd[] = "\x1F";
    EXPECT_EQ(E_INVALIDARG, ctrl.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, odd, 0));
    TakeLog();
}

// A manager whose sites answer one more interface.
class CExtraSite : public COleControlSite {
public:
    using COleControlSite::COleControlSite;
    // Records the one question the test is after and leaves the answer to the base class, so the
    // caller still gets E_NOINTERFACE. The log proves that the query reached the derived site.
    HRESULT InternalQueryInterface(REFIID iid, void** ppv) override {
        if (iid == IID_IServiceProvider) Record(L"asked for the service provider");
        return COleControlSite::InternalQueryInterface(iid, ppv);
    }
};
class CRecordingManager : public COccManager {
public:
    bool m_bRefuse = false;
    // Logs before deciding, so a refusal shows up as well. Returning null makes the whole creation
    // fail.
    COleControlSite* CreateSite(COleControlContainer* pCtrlCont) override {
        Record(L"CreateSite");
        return m_bRefuse ? nullptr : new CExtraSite(pCtrlCont);
    }
};

TEST_F(OleContainer, InstalledManagerMakesTheSites) {
    // Declared before the controls and uninstalled by hand at the end, because the framework keeps
    // a pointer to this local object.
    CRecordingManager manager;
    AfxEnableControlContainer(&manager);
    EXPECT_EQ(&manager, AfxGetOccManager());
    CWnd ctrl;
    ASSERT_TRUE(CreateFake(ctrl));
    // Creation also logs the fake's own steps, so only the first line is compared: the site must
    // exist before the control does.
    Lines log = TakeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(L"CreateSite", log.front());
    IServiceProvider* pSP = nullptr;
    EXPECT_EQ(E_NOINTERFACE, FakeControl::Last()->ClientSite()->QueryInterface(IID_IServiceProvider, (void**)&pSP));
    EXPECT_EQ(Lines{ L"asked for the service provider" }, TakeLog());

    // No site: no control.
    manager.m_bRefuse = true;
    CWnd second;
    EXPECT_FALSE(CreateFake(second));
    // Nothing follows the CreateSite line, so the fake was never created.
    EXPECT_EQ(Lines{ L"CreateSite" }, TakeLog());
    // The control is ended while the manager that made its site is still installed; only then is
    // the manager taken out.
    ctrl.DestroyWindow();
    AfxEnableControlContainer(nullptr);
    EXPECT_NE(&manager, AfxGetOccManager());
}

TEST_F(OleContainer, SiteAnswersTheControlsHostQuestions) {
    CWnd ctrl;
    ASSERT_TRUE(CreateFake(ctrl));
    // Used without Release: the fake holds the site for as long as it lives, and ctrl keeps the
    // fake alive through the whole test.
    IOleClientSite* pSite = FakeControl::Last()->ClientSite();
    ASSERT_NE(nullptr, pSite);

    IDispatch* pAmbient = nullptr;
    ASSERT_EQ(S_OK, pSite->QueryInterface(IID_IDispatch, (void**)&pAmbient));
    VARIANT v;
    VariantInit(&v);
    DISPPARAMS none = {};
    EXPECT_EQ(S_OK, pAmbient->Invoke(DISPID_AMBIENT_USERMODE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &v, nullptr, nullptr));
    EXPECT_EQ(VT_BOOL, V_VT(&v));
    EXPECT_EQ(VARIANT_TRUE, V_BOOL(&v));
    // An ambient property the site does not offer is reported as a missing member, which lets a
    // control fall back to its own default.
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND,
              pAmbient->Invoke(DISPID_AMBIENT_FONT, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &v, nullptr, nullptr));
    pAmbient->Release();

    IOleContainer* pCont = nullptr;
    ASSERT_EQ(S_OK, pSite->GetContainer(&pCont));
    IOleInPlaceFrame* pFrame = nullptr;
    EXPECT_EQ(S_OK, pCont->QueryInterface(IID_IOleInPlaceFrame, (void**)&pFrame));
    HWND hWnd = nullptr;
    // The container object also acts as the in-place frame, and its window must be the host, not
    // the top-level window.
    pFrame->GetWindow(&hWnd);
    EXPECT_EQ(m_host.m_hWnd, hWnd);
    pFrame->Release();
    pCont->Release();

    IOleControlSite* pCtlSite = nullptr;
    ASSERT_EQ(S_OK, pSite->QueryInterface(IID_IOleControlSite, (void**)&pCtlSite));
    // HIMETRIC units are hundredths of a millimetre, so 2540 is one inch and must come out as the
    // screen's dots per inch: at 96 dpi, 2540 * 96 / 2540 = 96. The vertical value is not checked.
    POINTL him = { 2540, 5080 };
    POINTF px = {};
    EXPECT_EQ(S_OK, pCtlSite->TransformCoords(&him, &px, XFORMCOORDS_HIMETRICTOCONTAINER));
    HDC hDC = ::GetDC(nullptr);
    int dpi = ::GetDeviceCaps(hDC, LOGPIXELSX);
    ::ReleaseDC(nullptr, hDC);
    EXPECT_FLOAT_EQ((float)dpi, px.x);
    pCtlSite->Release();
    TakeLog();
}

}  // namespace
