// The lobby's control site and window.external object through direct COM
// calls, and the road of a page to window.external through a hosted control.
#include <gtest/gtest.h>
#include "hall/frame/BrowserOccManager.h"
#include "hall/frame/ExternalDispatch.h"
#include "controls/ZQWebBrowser.h"
#include "support/DocHostChecks.h"
#include "support/FakeControl.h"
#include "support/TestSupport.h"
#include <algorithm>
#include <memory>
#include <string>

using zqtest::FakeControl;
using zqtest::FakeControlClass;
using zqtest::TakeLog;

namespace {

using zqtest::ExternalIdOf;

// The name and call rules are checked by a shared helper that needs only a pointer to the object.
TEST(ExternalDispatch, NamesAndCalls) {
    CExternalDispatch ext;
    zqtest::ExpectWindowExternal(&ext);
}

// Two queries raise the count of this stack object from 0 to 2. It must survive the final Release,
// since its storage belongs to the test function.
TEST(ExternalDispatch, CountsReferencesButNeverFreesItself) {
    CExternalDispatch ext;
    IUnknown* pUnk = nullptr;
    ASSERT_EQ(S_OK, ext.QueryInterface(IID_IUnknown, (void**)&pUnk));
    IDispatch* pDisp = nullptr;
    ASSERT_EQ(S_OK, ext.QueryInterface(IID_IDispatch, (void**)&pDisp));
    EXPECT_EQ(static_cast<IDispatch*>(&ext), pDisp);
    EXPECT_EQ(2, ext.GetRefCount());
    // Must come back as null although the query is refused; the value 1 makes a pointer left alone
    // visible.
    void* pOther = (void*)1;
    EXPECT_EQ(E_NOINTERFACE, ext.QueryInterface(IID_IDocHostUIHandler, &pOther));
    EXPECT_EQ(nullptr, pOther);
    EXPECT_EQ(E_POINTER, ext.QueryInterface(IID_IDispatch, nullptr));
    EXPECT_EQ(3u, ext.AddRef());
    EXPECT_EQ(2u, ext.Release());
    // The releases go through different interface pointers but lower one common count, from 2 to 1
    // to 0.
    EXPECT_EQ(1u, pUnk->Release());
    EXPECT_EQ(0u, pDisp->Release());
    // Still there.
    EXPECT_EQ(0, ext.GetRefCount());
}

// The error log a destroyed object leaves in the current folder.
std::string LogAfterDestroying(LONG nReferences) {
    std::wstring dir = zqtest::ScratchDir(nReferences ? L"external_held" : L"external_free");
    wchar_t old[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, old);
    SetCurrentDirectoryW(dir.c_str());
    {
        // Destroyed at the end of this block, before the old folder is restored, so that a log
        // would land in the scratch folder.
        CExternalDispatch ext;
        for (LONG i = 0; i < nReferences; i++) ext.AddRef();
    }
    SetCurrentDirectoryW(old);
    HANDLE h = CreateFileW((dir + L"ErrorLog.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "(none)";
    char buf[4096];
    DWORD got = 0;
    ReadFile(h, buf, sizeof(buf), &got, nullptr);
    CloseHandle(h);
    return std::string(buf, got);
}

TEST(ExternalDispatch, DestroyedWhileHeldWritesOneLogLine) {
    EXPECT_EQ("(none)", LogAfterDestroying(0));
    std::string log = LogAfterDestroying(1);
    ASSERT_NE("(none)", log);
    // One line break stands for one log line, so a destructor that reported each reference or
    // reported twice would fail here.
    EXPECT_EQ(1, (int)std::count(log.begin(), log.end(), '\n'));
    EXPECT_NE(std::string::npos, log.find(".\\ExternalDispatch,"));
}

// Gives each test a site made by the manager, on a container and window of its own, and a counted
// handler pointer to call.
class BrowserSite : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AfxOleInit());
        ASSERT_TRUE(m_wnd.CreateEx(0, nullptr, L"站点", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
        m_pCont.reset(new COleControlContainer(&m_wnd));
        m_pSite = m_manager.CreateSite(m_pCont.get());
        ASSERT_NE(nullptr, m_pSite);
        ASSERT_EQ(S_OK, m_pSite->QueryInterface(IID_IDocHostUIHandler, (void**)&m_pHandler));
    }
    // The order matters: the handler reference goes first, then the site, then its container, then
    // the window below them. The null check serves a setup that stopped before the query.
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
    // Deleted by the fixture itself, before the container it was created for is reset.
    COleControlSite* m_pSite = nullptr;
    IDocHostUIHandler* m_pHandler = nullptr;
};

TEST_F(BrowserSite, DocumentHostAnswers) {
    // The manager must return its own site class here; a plain MFC site would have no document
    // host handler to test.
    EXPECT_NE(nullptr, dynamic_cast<CBrowserSite*>(m_pSite));
    zqtest::ExpectDocHostAnswers(m_pHandler);
}

// The helper gets both pointers because the rule concerns their relation: one identity and one
// count behind two interfaces.
TEST_F(BrowserSite, HandlerSharesTheSitesIdentityAndCount) { zqtest::ExpectHandlerIsTheSite(m_pSite, m_pHandler); }

TEST_F(BrowserSite, PagesSeeTheApplicationsExternalObject) {
    IDispatch* pExt = (IDispatch*)1;
    // Without a registered object the page gets no external object: S_FALSE, and the pointer is
    // reset to null.
    EXPECT_EQ(S_FALSE, m_pHandler->GetExternal(&pExt));
    EXPECT_EQ(nullptr, pExt);

    CExternalDispatch ext;
    SetLobbyExternal(&ext);
    ASSERT_EQ(S_OK, m_pHandler->GetExternal(&pExt));
    EXPECT_EQ(static_cast<IDispatch*>(&ext), pExt);
    // The single reference is the caller's own and has to be released. The registration itself is
    // not counted.
    EXPECT_EQ(1, ext.GetRefCount());
    pExt->Release();
    // Unregistered before the local object ends, so the global pointer does not outlive it.
    SetLobbyExternal(nullptr);
}

TEST(BrowserOccManager, HostedBrowserReachesWindowExternal) {
    ASSERT_TRUE(AfxOleInit());
    CBrowserOccManager manager;
    // The manager has to be in place before the host creates its control, because MFC asks the
    // installed manager for the site.
    AfxEnableControlContainer(&manager);
    CExternalDispatch ext;
    SetLobbyExternal(&ext);
    {
        FakeControlClass browserClass(CWebBrowser::GetClsid());
        CWnd top;
        // Shown without taking the activation from other tests' windows.
        ASSERT_TRUE(top.CreateEx(WS_EX_NOACTIVATE, nullptr, L"大厅", WS_POPUP, 0, 0, 200, 150, nullptr, nullptr));
        ::ShowWindow(top.m_hWnd, SW_SHOWNOACTIVATE);
        CZQWebBrowser host;
        ASSERT_TRUE(host.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), &top, 1));
        host.Navigate(L"http://web.example/");
        FakeControl* pFake = FakeControl::Last();
        ASSERT_NE(nullptr, pFake);

        // What the browser asks of its site, as a page's script would reach it.
        IDocHostUIHandler* pHandler = nullptr;
        // Uses the site that the hosted control received, then follows the chain a script would:
        // handler, external object, name lookup, property get.
        ASSERT_EQ(S_OK, pFake->ClientSite()->QueryInterface(IID_IDocHostUIHandler, (void**)&pHandler));
        IDispatch* pExternal = nullptr;
        ASSERT_EQ(S_OK, pHandler->GetExternal(&pExternal));
        DISPID id = 0;
        ASSERT_EQ(S_OK, ExternalIdOf(pExternal, L"xxyyzz", &id));
        VARIANT result;
        VariantInit(&result);
        DISPPARAMS none = {};
        EXPECT_EQ(S_OK, pExternal->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result,
                                          nullptr, nullptr));
        EXPECT_STREQ(L"Wibble", V_BSTR(&result));
        VariantClear(&result);
        pExternal->Release();
        pHandler->Release();
        // The child host goes with its parent window, and the control with the host, so the count
        // of living controls drops to 0 while both window objects are still in scope.
        top.DestroyWindow();
        EXPECT_EQ(0, FakeControl::Alive());
    }
    // A reference still held here would mean that some part of the hosting kept the object beyond
    // the window's life.
    EXPECT_EQ(0, ext.GetRefCount());
    // Both registered objects are locals of this test, so the global pointers to them are cleared
    // before it returns.
    SetLobbyExternal(nullptr);
    AfxEnableControlContainer(nullptr);
    TakeLog();
}

}  // namespace
