// The game's browser host site and its window.external object through
// direct COM calls: one identity for IUnknown and IDispatch, the one
// property, and the document host answers of the manager's sites.
#include <gtest/gtest.h>
#include "BrowserHostSite.h"
#include <memory>

namespace {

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
    EXPECT_EQ(static_cast<IUnknown*>(static_cast<IDispatch*>(p)), pUnk);
    EXPECT_EQ(3, p->GetRefCount());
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

TEST_F(GameExternal, NamesAndInvoke) {
    struct Case {
        const wchar_t* name;
        DISPID id;
        HRESULT hr;
    } const cases[] = {
        {L"xxyyzz", 12345, S_OK},
        {L"xxyabc", 12345, S_OK},
        {L"ｘｘｙｙｚｚ", 12345, S_OK},   // width is ignored
        {L"xxz", DISPID_UNKNOWN, DISP_E_UNKNOWNNAME},
        {L"XXYYZZ", DISPID_UNKNOWN, DISP_E_UNKNOWNNAME},
        {L"xx", DISPID_UNKNOWN, DISP_E_UNKNOWNNAME},
        {L"", DISPID_UNKNOWN, DISP_E_UNKNOWNNAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LPOLESTR names[] = {const_cast<LPOLESTR>(c.name)};
        DISPID id = 0;
        EXPECT_EQ(c.hr, p->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));
        EXPECT_EQ(c.id, id);
    }
    struct Call {
        DISPID id;
        WORD flags;
        bool bResult;
        const wchar_t* text;   // null: the result stays empty
    } const calls[] = {
        {12345, DISPATCH_PROPERTYGET, true, L"Wibble"},
        {12345, DISPATCH_METHOD, true, nullptr},
        {12345, DISPATCH_PROPERTYGET, false, nullptr},
        {DISPID_UNKNOWN, DISPATCH_PROPERTYGET, true, nullptr},
    };
    for (const Call& c : calls) {
        VARIANT result;
        VariantInit(&result);
        DISPPARAMS none = {};
        EXPECT_EQ(S_OK, p->Invoke(c.id, IID_NULL, LOCALE_USER_DEFAULT, c.flags, &none, c.bResult ? &result : nullptr,
                                  nullptr, nullptr));
        if (c.text != nullptr) {
            ASSERT_EQ(VT_BSTR, V_VT(&result));
            EXPECT_STREQ(c.text, V_BSTR(&result));
        } else {
            EXPECT_EQ(VT_EMPTY, V_VT(&result));
        }
        VariantClear(&result);
    }
    UINT n = 0;
    EXPECT_EQ(E_NOTIMPL, p->GetTypeInfoCount(&n));
}

class GameBrowserSite : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AfxOleInit());
        ASSERT_TRUE(m_wnd.CreateEx(0, nullptr, L"站点", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
        m_pCont.reset(new COleControlContainer(&m_wnd));
        m_pSite = m_manager.CreateSite(m_pCont.get());
        ASSERT_NE(nullptr, dynamic_cast<CBrowserHostSite*>(m_pSite));
        ASSERT_EQ(S_OK, m_pSite->QueryInterface(IID_IDocHostUIHandler, (void**)&m_pHandler));
    }
    void TearDown() override {
        if (m_pHandler != nullptr) m_pHandler->Release();
        delete m_pSite;
        m_pCont.reset();
        m_wnd.DestroyWindow();
        DeleteGameExternal();
    }
    CBrowserHostManager m_manager;
    CWnd m_wnd;
    std::unique_ptr<COleControlContainer> m_pCont;
    COleControlSite* m_pSite = nullptr;
    IDocHostUIHandler* m_pHandler = nullptr;
};

TEST_F(GameBrowserSite, DocumentHostAnswers) {
    POINT pt = {5, 5};
    EXPECT_EQ(S_OK, m_pHandler->ShowContextMenu(CONTEXT_MENU_DEFAULT, &pt, nullptr, nullptr));
    DOCHOSTUIINFO info = {};
    info.cbSize = sizeof(info);
    info.dwFlags = 0xFFFF;
    info.dwDoubleClick = 9;
    EXPECT_EQ(S_OK, m_pHandler->GetHostInfo(&info));
    EXPECT_EQ((DWORD)DOCHOSTUIFLAG_NO3DBORDER, info.dwFlags);
    EXPECT_EQ((DWORD)DOCHOSTUIDBLCLK_DEFAULT, info.dwDoubleClick);
    EXPECT_EQ(S_OK, m_pHandler->ShowUI(0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(S_OK, m_pHandler->HideUI());
    EXPECT_EQ(S_OK, m_pHandler->UpdateUI());
    EXPECT_EQ(E_NOTIMPL, m_pHandler->EnableModeless(TRUE));
    EXPECT_EQ(E_NOTIMPL, m_pHandler->OnDocWindowActivate(TRUE));
    EXPECT_EQ(E_NOTIMPL, m_pHandler->OnFrameWindowActivate(TRUE));
    EXPECT_EQ(E_NOTIMPL, m_pHandler->ResizeBorder(nullptr, nullptr, TRUE));
    MSG msg = {};
    EXPECT_EQ(S_FALSE, m_pHandler->TranslateAccelerator(&msg, nullptr, 0));
    LPOLESTR key = nullptr;
    EXPECT_EQ(E_NOTIMPL, m_pHandler->GetOptionKeyPath(&key, 0));
    IDropTarget* pDrop = nullptr;
    EXPECT_EQ(E_NOTIMPL, m_pHandler->GetDropTarget(nullptr, &pDrop));
    OLECHAR* pOut = (OLECHAR*)1;
    EXPECT_EQ(E_NOTIMPL, m_pHandler->TranslateUrl(0, const_cast<OLECHAR*>(L"http://a/"), &pOut));
    EXPECT_EQ(nullptr, pOut);
    IDataObject* pData = (IDataObject*)1;
    EXPECT_EQ(E_NOTIMPL, m_pHandler->FilterDataObject(nullptr, &pData));
    EXPECT_EQ(nullptr, pData);
}

TEST_F(GameBrowserSite, HandlerSharesTheSitesIdentity) {
    IOleClientSite* pClient = nullptr;
    ASSERT_EQ(S_OK, m_pHandler->QueryInterface(IID_IOleClientSite, (void**)&pClient));
    EXPECT_EQ(static_cast<IOleClientSite*>(m_pSite), pClient);
    IDocHostUIHandler* pAgain = nullptr;
    ASSERT_EQ(S_OK, pClient->QueryInterface(IID_IDocHostUIHandler, (void**)&pAgain));
    EXPECT_EQ(m_pHandler, pAgain);
    ULONG n = m_pHandler->AddRef();
    EXPECT_EQ(n + 1, m_pSite->AddRef());
    m_pSite->Release();
    m_pHandler->Release();
    pAgain->Release();
    pClient->Release();
}

TEST_F(GameBrowserSite, PagesGetTheProcesssExternalObject) {
    IDispatch* pExt = (IDispatch*)1;
    EXPECT_EQ(S_FALSE, m_pHandler->GetExternal(&pExt));
    EXPECT_EQ(nullptr, pExt);
    CPageExternal* pObject = CreateGameExternal();
    ASSERT_EQ(S_OK, m_pHandler->GetExternal(&pExt));
    EXPECT_EQ(static_cast<IDispatch*>(pObject), pExt);
    EXPECT_EQ(1, pObject->GetRefCount());
    // What a page's script does with window.external.xxyyzz.
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"xxyyzz")};
    DISPID id = 0;
    ASSERT_EQ(S_OK, pExt->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none = {};
    EXPECT_EQ(S_OK, pExt->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, nullptr,
                                 nullptr));
    EXPECT_STREQ(L"Wibble", V_BSTR(&result));
    VariantClear(&result);
    pExt->Release();
}

}  // namespace
