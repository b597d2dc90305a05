// The game's browser host site and its window.external object through
// direct COM calls: one identity for IUnknown and IDispatch, the one
// property, and the document host answers of the manager's sites.
#include <gtest/gtest.h>
#include "BrowserHostSite.h"
#include "support/DocHostChecks.h"
#include <memory>

namespace {

// Checks the process-wide script object and the browser site that hands it to pages, by calling
// their COM interfaces directly with no page loaded. The first fixture makes the object for each
// test and deletes it afterwards. The second builds a window, a container and a site in that
// order, and leaves the object to the test that needs it. The object's count starts at 0 and
// reaching 0 again does not free it; DeleteGameExternal ends its life.
class GameExternal : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(nullptr, p = CreateGameExternal()); }
    void TearDown() override { DeleteGameExternal(); }
    CPageExternal* p = nullptr;
};

TEST_F(GameExternal, OneObjectAnswersIUnknownAndIDispatch) {
    EXPECT_EQ(p, CreateGameExternal());
    EXPECT_EQ(p, GetGameExternal());
    IUnknown* pUnk = nullptr;
    ASSERT_EQ(S_OK, p->QueryInterface(IID_IUnknown, (void**)&pUnk));
    IDispatch* pDisp = nullptr;
    ASSERT_EQ(S_OK, pUnk->QueryInterface(IID_IDispatch, (void**)&pDisp));
    IUnknown* pUnkAgain = nullptr;
    ASSERT_EQ(S_OK, pDisp->QueryInterface(IID_IUnknown, (void**)&pUnkAgain));
    EXPECT_EQ(pUnk, pUnkAgain);
    // Cast through IDispatch to name the base whose IUnknown is the object's identity.
    EXPECT_EQ(static_cast<IUnknown*>(static_cast<IDispatch*>(p)), pUnk);
    // One reference for each of the three successful queries, counted up from 0.
    EXPECT_EQ(3, p->GetRefCount());
    // A non-null start value shows that the refused query clears the pointer.
    void* pOther = (void*)1;
    EXPECT_EQ(E_NOINTERFACE, p->QueryInterface(IID_IDocHostUIHandler, &pOther));
    EXPECT_EQ(nullptr, pOther);
    EXPECT_EQ(2u, pUnkAgain->Release());
    EXPECT_EQ(1u, pDisp->Release());
    EXPECT_EQ(0u, pUnk->Release());
    // Not freed at 0: still the process's object.
    EXPECT_EQ(0, p->GetRefCount());
    EXPECT_EQ(p, GetGameExternal());
}

TEST_F(GameExternal, NamesAndCalls) { zqtest::ExpectWindowExternal(p); }

class GameBrowserSite : public ::testing::Test {
protected:
    void SetUp() override {
        // OLE has to be ready on this thread before the container and the site are made.
        ASSERT_TRUE(AfxOleInit());
        ASSERT_TRUE(m_wnd.CreateEx(0, nullptr, L"站点", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
        m_pCont.reset(new COleControlContainer(&m_wnd));
        m_pSite = m_manager.CreateSite(m_pCont.get());
        // Proves that the manager supplies its own site class and not MFC's default one.
        ASSERT_NE(nullptr, dynamic_cast<CBrowserHostSite*>(m_pSite));
        ASSERT_EQ(S_OK, m_pSite->QueryInterface(IID_IDocHostUIHandler, (void**)&m_pHandler));
    }
    void TearDown() override {
        // Taken down in reverse: the handler is part of the site, so its reference goes before the
        // site is deleted, then the container and last the window it was built on.
        if (m_pHandler != nullptr) m_pHandler->Release();
        delete m_pSite;
        m_pCont.reset();
        m_wnd.DestroyWindow();
        // The object outlives a test unless deleted, and the external object test expects to start
        // without one.
        DeleteGameExternal();
    }
    CBrowserHostManager m_manager;
    CWnd m_wnd;
    std::unique_ptr<COleControlContainer> m_pCont;
    COleControlSite* m_pSite = nullptr;
    IDocHostUIHandler* m_pHandler = nullptr;
};

TEST_F(GameBrowserSite, DocumentHostAnswers) { zqtest::ExpectDocHostAnswers(m_pHandler); }

TEST_F(GameBrowserSite, HandlerSharesTheSitesIdentity) { zqtest::ExpectHandlerIsTheSite(m_pSite, m_pHandler); }

TEST_F(GameBrowserSite, PagesGetTheProcesssExternalObject) {
    IDispatch* pExt = (IDispatch*)1;
    // With no object made yet the site answers S_FALSE and clears the pointer.
    EXPECT_EQ(S_FALSE, m_pHandler->GetExternal(&pExt));
    EXPECT_EQ(nullptr, pExt);
    CPageExternal* pObject = CreateGameExternal();
    ASSERT_EQ(S_OK, m_pHandler->GetExternal(&pExt));
    EXPECT_EQ(static_cast<IDispatch*>(pObject), pExt);
    // The site hands out a counted reference, from 0 to 1, which the Release at the end gives
    // back.
    EXPECT_EQ(1, pObject->GetRefCount());
    // What a page's script does with window.external.xxyyzz.
    DISPID id = 0;
    ASSERT_EQ(S_OK, zqtest::ExternalIdOf(pExt, L"xxyyzz", &id));
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none = {};
    EXPECT_EQ(S_OK, pExt->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, nullptr,
                                 nullptr));
    EXPECT_STREQ(L"Wibble", V_BSTR(&result));
    // Frees the returned string, so it has to follow the comparison.
    VariantClear(&result);
    pExt->Release();
}

}  // namespace
