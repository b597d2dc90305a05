// The lobby's control site and window.external object through direct COM
// calls, and the road of a page to window.external through a hosted control.
#include <gtest/gtest.h>
#include "hall/frame/BrowserOccManager.h"
#include "hall/frame/ExternalDispatch.h"
#include "controls/ZQWebBrowser.h"
#include "support/FakeControl.h"
#include "support/TestSupport.h"
#include <algorithm>
#include <memory>
#include <string>

using zqtest::FakeControl;
using zqtest::FakeControlClass;
using zqtest::TakeLog;

namespace {

// Passes a single name to GetIDsOfNames and returns the call's result as it is, so a test can
// check refusals too. The const_cast is needed because the COM signature takes writable string
// pointers.
HRESULT IdOf(IDispatch* p, const wchar_t* name, DISPID* id) {
    LPOLESTR names[] = { const_cast<LPOLESTR>(name) };
    return p->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, id);
}

// The rows bracket the three-character rule from both sides: "xxy" and "xxyabc" give the same id
// as the full name, while "xx" is one character short and gives none.
TEST(ExternalDispatch, NamesByTheirFirstThreeCharacters) {
    CExternalDispatch ext;
    struct Case {
        const wchar_t* name;
        DISPID id;
        HRESULT hr;
    };
    const Case cases[] = {
        { L"xxyyzz", 12345, S_OK },
        { L"xxy", 12345, S_OK },
        { L"xxyabc", 12345, S_OK },
        { L"ｘｘｙｙｚｚ", 12345, S_OK },   // full-width letters: width is ignored
        { L"XXYYZZ", DISPID_UNKNOWN, DISP_E_UNKNOWNNAME },   // case is not
        { L"xx", DISPID_UNKNOWN, DISP_E_UNKNOWNNAME },
        { L"x", DISPID_UNKNOWN, DISP_E_UNKNOWNNAME },
        { L"", DISPID_UNKNOWN, DISP_E_UNKNOWNNAME },
        { L"open", DISPID_UNKNOWN, DISP_E_UNKNOWNNAME },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Zero is neither of the expected ids, so a lookup that fails without writing
        // DISPID_UNKNOWN is caught by the second check below.
        DISPID id = 0;
        EXPECT_EQ(c.hr, IdOf(&ext, c.name, &id));
        EXPECT_EQ(c.id, id);
    }
    // Several names: each gets its id, one unknown fails the call.
    LPOLESTR names[] = { const_cast<LPOLESTR>(L"xxyyzz"), const_cast<LPOLESTR>(L"close"), nullptr };
    DISPID ids[3] = { 0, 0, 0 };
    // The call fails as a whole, yet every slot is filled: the known name keeps 12345, while
    // "close" and the null entry both become DISPID_UNKNOWN. The null entry must be taken as an
    // unknown name, not read.
    EXPECT_EQ(DISP_E_UNKNOWNNAME, ext.GetIDsOfNames(IID_NULL, names, 3, LOCALE_USER_DEFAULT, ids));
    EXPECT_EQ(12345, ids[0]);
    EXPECT_EQ(DISPID_UNKNOWN, ids[1]);
    EXPECT_EQ(DISPID_UNKNOWN, ids[2]);
    // A missing name array is an argument error when the count is 1. With a count of 0 there is
    // nothing to look up, and that succeeds.
    EXPECT_EQ(E_INVALIDARG, ext.GetIDsOfNames(IID_NULL, nullptr, 1, LOCALE_USER_DEFAULT, ids));
    EXPECT_EQ(S_OK, ext.GetIDsOfNames(IID_NULL, names, 0, LOCALE_USER_DEFAULT, ids));
}

// Invoke returns S_OK in every row, even for an id it does not know, so only the result variant
// tells an answer from a call that did nothing.
TEST(ExternalDispatch, OnlyThePropertyGetAnswers) {
    CExternalDispatch ext;
    struct Case {
        const wchar_t* name;
        DISPID id;
        WORD flags;
        bool withResult;
        const wchar_t* text;   // null: the result stays empty
    };
    // The get flag is tested as one bit among others: a method call combined with a get still
    // yields the text, a method call alone does not. Script engines may set both flags for one
    // expression.
    const Case cases[] = {
        { L"property get", 12345, DISPATCH_PROPERTYGET, true, L"Wibble" },
        { L"method and get", 12345, DISPATCH_METHOD | DISPATCH_PROPERTYGET, true, L"Wibble" },
        { L"method call", 12345, DISPATCH_METHOD, true, nullptr },
        { L"property put", 12345, DISPATCH_PROPERTYPUT, true, nullptr },
        { L"get without a result", 12345, DISPATCH_PROPERTYGET, false, nullptr },
        { L"another id", 7, DISPATCH_PROPERTYGET, true, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VARIANT result;
        // Leaves the variant VT_EMPTY, which is what the rows without a text expect to find
        // untouched afterwards.
        VariantInit(&result);
        DISPPARAMS none = {};
        EXPECT_EQ(S_OK, ext.Invoke(c.id, IID_NULL, LOCALE_USER_DEFAULT, c.flags, &none,
                                   c.withResult ? &result : nullptr, nullptr, nullptr));
        if (c.text != nullptr) {
            // Stops here on a wrong type, because reading V_BSTR from a variant that holds
            // something else would give a meaningless pointer.
            ASSERT_EQ(VT_BSTR, V_VT(&result));
            EXPECT_STREQ(c.text, V_BSTR(&result));
        } else {
            EXPECT_EQ(VT_EMPTY, V_VT(&result));
        }
        // The caller owns the string that Invoke returned, and clearing the variant frees it.
        VariantClear(&result);
    }
    UINT n = 9;
    EXPECT_EQ(E_NOTIMPL, ext.GetTypeInfoCount(&n));
    ITypeInfo* pInfo = nullptr;
    EXPECT_EQ(E_NOTIMPL, ext.GetTypeInfo(0, 0, &pInfo));
}

// The object is a local, so its count starts at 0 and is only bookkeeping. The two queries below
// bring it to 2, and the last Release brings it back to 0 without a delete.
TEST(ExternalDispatch, CountsReferencesButNeverFreesItself) {
    CExternalDispatch ext;
    IUnknown* pUnk = nullptr;
    ASSERT_EQ(S_OK, ext.QueryInterface(IID_IUnknown, (void**)&pUnk));
    IDispatch* pDisp = nullptr;
    ASSERT_EQ(S_OK, ext.QueryInterface(IID_IDispatch, (void**)&pDisp));
    EXPECT_EQ(static_cast<IDispatch*>(&ext), pDisp);
    EXPECT_EQ(2, ext.GetRefCount());
    // A non-null start value shows that a refused query also clears the caller's pointer.
    void* pOther = (void*)1;
    EXPECT_EQ(E_NOINTERFACE, ext.QueryInterface(IID_IDocHostUIHandler, &pOther));
    EXPECT_EQ(nullptr, pOther);
    EXPECT_EQ(E_POINTER, ext.QueryInterface(IID_IDispatch, nullptr));
    EXPECT_EQ(3u, ext.AddRef());
    EXPECT_EQ(2u, ext.Release());
    // Both interface pointers lead to the same count: releasing one leaves 1, releasing the other
    // leaves 0.
    EXPECT_EQ(1u, pUnk->Release());
    EXPECT_EQ(0u, pDisp->Release());
    // Still there.
    EXPECT_EQ(0, ext.GetRefCount());
}

// The error log a destroyed object leaves in the current folder.
std::string LogAfterDestroying(LONG nReferences) {
    // Each of the two runs gets its own folder name, so a log from the held run cannot be taken
    // for one from the free run.
    std::wstring dir = zqtest::ScratchDir(nReferences ? L"external_held" : L"external_free");
    wchar_t old[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, old);
    SetCurrentDirectoryW(dir.c_str());
    {
        // The object has to die inside this block, while the scratch folder is still the current
        // one, because the log is written to the current folder.
        CExternalDispatch ext;
        for (LONG i = 0; i < nReferences; i++) ext.AddRef();
    }
    // Put back before the log is read, which is why the file is opened by its full path.
    SetCurrentDirectoryW(old);
    HANDLE h = CreateFileW((dir + L"ErrorLog.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // A file that cannot be opened counts as no log; the caller compares against this text.
    if (h == INVALID_HANDLE_VALUE) return "(none)";
    char buf[4096];
    DWORD got = 0;
    ReadFile(h, buf, sizeof(buf), &got, nullptr);
    CloseHandle(h);
    return std::string(buf, got);
}

TEST(ExternalDispatch, DestroyedWhileHeldWritesOneLogLine) {
    // With no reference left nothing is logged. With one left, the log must hold a single line
    // break and name the object.
    EXPECT_EQ("(none)", LogAfterDestroying(0));
    std::string log = LogAfterDestroying(1);
    ASSERT_NE("(none)", log);
    EXPECT_EQ(1, (int)std::count(log.begin(), log.end(), '\n'));
    EXPECT_NE(std::string::npos, log.find(".\\ExternalDispatch,"));
}

// Builds a control site outside any real hosted control: a hidden popup window, a container on it,
// and a site made by the manager under test. The tests then call the site's handler interface
// directly.
class BrowserSite : public ::testing::Test {
protected:
    // A failed assertion ends the setup early but TearDown still runs, so the pointers start as
    // null and TearDown checks the handler before it releases it.
    void SetUp() override {
        ASSERT_TRUE(AfxOleInit());
        ASSERT_TRUE(m_wnd.CreateEx(0, nullptr, L"站点", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
        m_pCont.reset(new COleControlContainer(&m_wnd));
        m_pSite = m_manager.CreateSite(m_pCont.get());
        ASSERT_NE(nullptr, m_pSite);
        ASSERT_EQ(S_OK, m_pSite->QueryInterface(IID_IDocHostUIHandler, (void**)&m_pHandler));
    }
    // Takes things down in the reverse order of SetUp: the handler reference belongs to the site,
    // the site was made for the container, and the container was built on the window. Clearing the
    // external object covers a test that stopped before doing so itself.
    void TearDown() override {
        if (m_pHandler != nullptr) m_pHandler->Release();
        delete m_pSite;
        m_pCont.reset();
        m_wnd.DestroyWindow();
        SetLobbyExternal(nullptr);
    }
    CBrowserOccManager m_manager;
    CWnd m_wnd;
    std::unique_ptr<COleControlContainer> m_pCont;
    // Owned by the fixture and deleted by hand; releasing the handler does not replace that
    // delete.
    COleControlSite* m_pSite = nullptr;
    // A counted reference taken in SetUp, held for the length of a test.
    IDocHostUIHandler* m_pHandler = nullptr;
};

TEST_F(BrowserSite, DocumentHostAnswers) {
    EXPECT_NE(nullptr, dynamic_cast<CBrowserSite*>(m_pSite));
    POINT pt = { 5, 5 };
    // S_OK tells the browser that the host has dealt with the menu, so the browser shows none of
    // its own.
    EXPECT_EQ(S_OK, m_pHandler->ShowContextMenu(CONTEXT_MENU_DEFAULT, &pt, nullptr, nullptr));
    DOCHOSTUIINFO info = {};
    info.cbSize = sizeof(info);
    // Starts both fields with other values to show that the call overwrites them: 0xFFFF becomes 4
    // and 9 becomes 0.
    info.dwFlags = 0xFFFF;
    info.dwDoubleClick = 9;
    EXPECT_EQ(S_OK, m_pHandler->GetHostInfo(&info));
    EXPECT_EQ(4u, info.dwFlags);
    EXPECT_EQ(0u, info.dwDoubleClick);
    EXPECT_EQ(S_OK, m_pHandler->ShowUI(0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(S_OK, m_pHandler->HideUI());
    EXPECT_EQ(S_OK, m_pHandler->UpdateUI());
    EXPECT_EQ(E_NOTIMPL, m_pHandler->EnableModeless(TRUE));
    EXPECT_EQ(E_NOTIMPL, m_pHandler->OnDocWindowActivate(TRUE));
    EXPECT_EQ(E_NOTIMPL, m_pHandler->OnFrameWindowActivate(TRUE));
    EXPECT_EQ(E_NOTIMPL, m_pHandler->ResizeBorder(nullptr, nullptr, TRUE));
    MSG msg = {};
    // S_FALSE means the key was not handled, so the browser goes on to process it itself.
    EXPECT_EQ(S_FALSE, m_pHandler->TranslateAccelerator(&msg, nullptr, 0));
    LPOLESTR key = nullptr;
    EXPECT_EQ(E_NOTIMPL, m_pHandler->GetOptionKeyPath(&key, 0));
    IDropTarget* pDrop = nullptr;
    EXPECT_EQ(E_NOTIMPL, m_pHandler->GetDropTarget(nullptr, &pDrop));
    // Although the method is not implemented it must still null its out pointer, or a caller that
    // looks at it would use the value 1 as an address. The data object below follows the same
    // rule.
    OLECHAR* pOut = (OLECHAR*)1;
    EXPECT_EQ(E_NOTIMPL, m_pHandler->TranslateUrl(0, const_cast<OLECHAR*>(L"http://a/"), &pOut));
    EXPECT_EQ(nullptr, pOut);
    IDataObject* pData = (IDataObject*)1;
    EXPECT_EQ(E_NOTIMPL, m_pHandler->FilterDataObject(nullptr, &pData));
    EXPECT_EQ(nullptr, pData);
}

// Goes from the handler to the client site and back, and must arrive at the same pointers, as COM
// identity asks.
TEST_F(BrowserSite, HandlerSharesTheSitesIdentityAndCount) {
    IOleClientSite* pClient = nullptr;
    ASSERT_EQ(S_OK, m_pHandler->QueryInterface(IID_IOleClientSite, (void**)&pClient));
    EXPECT_EQ(static_cast<IOleClientSite*>(m_pSite), pClient);
    IDocHostUIHandler* pAgain = nullptr;
    ASSERT_EQ(S_OK, pClient->QueryInterface(IID_IDocHostUIHandler, (void**)&pAgain));
    EXPECT_EQ(m_pHandler, pAgain);
    // One AddRef through the handler and the next through the site give consecutive numbers, which
    // shows a single shared counter. The four releases below undo these two and the two queries.
    ULONG n = m_pHandler->AddRef();
    EXPECT_EQ(n + 1, m_pSite->AddRef());
    m_pSite->Release();
    m_pHandler->Release();
    pAgain->Release();
    pClient->Release();
}

TEST_F(BrowserSite, PagesSeeTheApplicationsExternalObject) {
    IDispatch* pExt = (IDispatch*)1;
    // With no object registered the answer is S_FALSE and a null pointer, not an error.
    EXPECT_EQ(S_FALSE, m_pHandler->GetExternal(&pExt));
    EXPECT_EQ(nullptr, pExt);

    CExternalDispatch ext;
    SetLobbyExternal(&ext);
    ASSERT_EQ(S_OK, m_pHandler->GetExternal(&pExt));
    EXPECT_EQ(static_cast<IDispatch*>(&ext), pExt);
    // The count was 0 at the start, so this 1 is the reference handed to the caller. Registering
    // the object added none, which is why it must be unregistered before it goes out of scope.
    EXPECT_EQ(1, ext.GetRefCount());
    pExt->Release();
    SetLobbyExternal(nullptr);
}

TEST(BrowserOccManager, HostedBrowserReachesWindowExternal) {
    ASSERT_TRUE(AfxOleInit());
    CBrowserOccManager manager;
    // Installed before the browser host exists, so that the control's site is made by this manager
    // and has the handler interface.
    AfxEnableControlContainer(&manager);
    CExternalDispatch ext;
    SetLobbyExternal(&ext);
    {
        FakeControlClass browserClass(CWebBrowser::GetClsid());
        CWnd top;
        ASSERT_TRUE(top.CreateEx(0, nullptr, L"大厅", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr));
        CZQWebBrowser host;
        ASSERT_TRUE(host.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), &top, 1));
        host.Navigate(L"http://web.example/");
        FakeControl* pFake = FakeControl::Last();
        ASSERT_NE(nullptr, pFake);

        // What the browser asks of its site, as a page's script would reach it.
        IDocHostUIHandler* pHandler = nullptr;
        // Starts from the site the control was really given, so the check covers the creation path
        // as well as the handler.
        ASSERT_EQ(S_OK, pFake->ClientSite()->QueryInterface(IID_IDocHostUIHandler, (void**)&pHandler));
        IDispatch* pExternal = nullptr;
        ASSERT_EQ(S_OK, pHandler->GetExternal(&pExternal));
        DISPID id = 0;
        ASSERT_EQ(S_OK, IdOf(pExternal, L"xxyyzz", &id));
        VARIANT result;
        VariantInit(&result);
        DISPPARAMS none = {};
        EXPECT_EQ(S_OK, pExternal->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result,
                                          nullptr, nullptr));
        EXPECT_STREQ(L"Wibble", V_BSTR(&result));
        VariantClear(&result);
        pExternal->Release();
        pHandler->Release();
        // Destroying the parent also destroys the child host and its control, so no control may be
        // alive even though the C++ window objects still exist.
        top.DestroyWindow();
        EXPECT_EQ(0, FakeControl::Alive());
    }
    // Nothing may still hold the object once the window is gone. Then both global pointers are
    // cleared, since they refer to locals of this test.
    EXPECT_EQ(0, ext.GetRefCount());
    SetLobbyExternal(nullptr);
    AfxEnableControlContainer(nullptr);
    TakeLog();
}

}  // namespace
