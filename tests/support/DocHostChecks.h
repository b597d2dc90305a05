// Checks shared by the tests of the programs' document host sites (Controls'
// CDocHostSite) and window.external objects (CPageExternal): the answers of
// IDocHostUIHandler, the handler's identity with its site, and the names and
// calls window.external takes.
#pragma once
#include <gtest/gtest.h>
#include "framework/framework.h"
#include <mshtmhst.h>

namespace zqtest {

// Calls the handler directly, with no browser behind it. Output values are preset to something
// wrong where the handler must write them, so one left untouched shows up as a failure.
inline void ExpectDocHostAnswers(IDocHostUIHandler* pHandler) {
    POINT pt = {5, 5};
    // S_OK tells the browser that the host dealt with the menu, so its own context menu does not
    // appear.
    EXPECT_EQ(S_OK, pHandler->ShowContextMenu(CONTEXT_MENU_DEFAULT, &pt, nullptr, nullptr));
    DOCHOSTUIINFO info = {};
    info.cbSize = sizeof(info);
    // Neither preset is an expected answer: the flags must go from 0xFFFF to 4 and the double
    // click value from 9 to 0.
    info.dwFlags = 0xFFFF;
    info.dwDoubleClick = 9;
    EXPECT_EQ(S_OK, pHandler->GetHostInfo(&info));
    EXPECT_EQ(4u, info.dwFlags);        // DOCHOSTUIFLAG_NO3DBORDER
    EXPECT_EQ(0u, info.dwDoubleClick);  // DOCHOSTUIDBLCLK_DEFAULT
    EXPECT_EQ(S_OK, pHandler->ShowUI(0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(S_OK, pHandler->HideUI());
    EXPECT_EQ(S_OK, pHandler->UpdateUI());
    EXPECT_EQ(E_NOTIMPL, pHandler->EnableModeless(TRUE));
    EXPECT_EQ(E_NOTIMPL, pHandler->OnDocWindowActivate(TRUE));
    EXPECT_EQ(E_NOTIMPL, pHandler->OnFrameWindowActivate(TRUE));
    EXPECT_EQ(E_NOTIMPL, pHandler->ResizeBorder(nullptr, nullptr, TRUE));
    MSG msg = {};
    // S_FALSE leaves the key to the browser, which then handles it as usual; S_OK would swallow
    // it.
    EXPECT_EQ(S_FALSE, pHandler->TranslateAccelerator(&msg, nullptr, 0));
    LPOLESTR key = nullptr;
    EXPECT_EQ(E_NOTIMPL, pHandler->GetOptionKeyPath(&key, 0));
    IDropTarget* pDrop = nullptr;
    EXPECT_EQ(E_NOTIMPL, pHandler->GetDropTarget(nullptr, &pDrop));
    // The pointer 1 is a marker and is not dereferenced. The handler must set it to null although
    // the call fails, or a caller could take the leftover for a result.
    OLECHAR* pOut = (OLECHAR*)1;
    EXPECT_EQ(E_NOTIMPL, pHandler->TranslateUrl(0, const_cast<OLECHAR*>(L"http://a/"), &pOut));
    EXPECT_EQ(nullptr, pOut);
    IDataObject* pData = (IDataObject*)1;
    EXPECT_EQ(E_NOTIMPL, pHandler->FilterDataObject(nullptr, &pData));
    EXPECT_EQ(nullptr, pData);
}

// The handler answers for its site: the site's interfaces and its count.
inline void ExpectHandlerIsTheSite(COleControlSite* pSite, IDocHostUIHandler* pHandler) {
    // Goes from the handler to the site and back again, so both directions of QueryInterface must
    // lead to the same object.
    IOleClientSite* pClient = nullptr;
    ASSERT_EQ(S_OK, pHandler->QueryInterface(IID_IOleClientSite, (void**)&pClient));
    EXPECT_EQ(static_cast<IOleClientSite*>(pSite), pClient);
    IDocHostUIHandler* pAgain = nullptr;
    ASSERT_EQ(S_OK, pClient->QueryInterface(IID_IDocHostUIHandler, (void**)&pAgain));
    EXPECT_EQ(pHandler, pAgain);
    // Both AddRef calls must move one counter: if the handler's returns 3, the site's has to
    // return 4. Separate counters would break the match once their values differ.
    ULONG n = pHandler->AddRef();
    EXPECT_EQ(n + 1, pSite->AddRef());
    // Two releases undo the AddRef calls and two the QueryInterface calls, so the count ends where
    // it began.
    pSite->Release();
    pHandler->Release();
    pAgain->Release();
    pClient->Release();
}

// Looks up a single name. The cast serves the interface's non-const signature.
inline HRESULT ExternalIdOf(IDispatch* p, const wchar_t* name, DISPID* id) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    return p->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, id);
}

// window.external: "xxyyzz" by its first three characters, width ignored;
// only a property get with a result gives "Wibble"; every call succeeds.
inline void ExpectWindowExternal(IDispatch* p) {
    struct Name {
        const wchar_t* name;
        DISPID id;
        HRESULT hr;
    } const names[] = {
        {L"xxyyzz", 12345, S_OK},
        {L"xxy", 12345, S_OK},
        {L"xxyabc", 12345, S_OK},
        {L"ｘｘｙｙｚｚ", 12345, S_OK},   // full-width letters: width is ignored
        {L"XXYYZZ", DISPID_UNKNOWN, DISP_E_UNKNOWNNAME},   // case is not
        {L"xxz", DISPID_UNKNOWN, DISP_E_UNKNOWNNAME},
        {L"xx", DISPID_UNKNOWN, DISP_E_UNKNOWNNAME},
        {L"x", DISPID_UNKNOWN, DISP_E_UNKNOWNNAME},
        {L"", DISPID_UNKNOWN, DISP_E_UNKNOWNNAME},
        {L"open", DISPID_UNKNOWN, DISP_E_UNKNOWNNAME},
    };
    for (const Name& c : names) {
        SCOPED_TRACE(c.name);
        // 0 is neither of the expected ids, so an id that the call does not write fails the
        // comparison.
        DISPID id = 0;
        EXPECT_EQ(c.hr, ExternalIdOf(p, c.name, &id));
        EXPECT_EQ(c.id, id);
    }
    // Several names: each gets its id, one unknown fails the call.
    LPOLESTR several[] = {const_cast<LPOLESTR>(L"xxyyzz"), const_cast<LPOLESTR>(L"close"), nullptr};
    // The null entry counts as an unknown name. The failure must not cost the known name its id:
    // the result is 12345, unknown, unknown.
    DISPID ids[3] = {0, 0, 0};
    EXPECT_EQ(DISP_E_UNKNOWNNAME, p->GetIDsOfNames(IID_NULL, several, 3, LOCALE_USER_DEFAULT, ids));
    EXPECT_EQ(12345, ids[0]);
    EXPECT_EQ(DISPID_UNKNOWN, ids[1]);
    EXPECT_EQ(DISPID_UNKNOWN, ids[2]);
    // A missing name array is an error when a name is announced, while a count of 0 succeeds with
    // nothing to look up.
    EXPECT_EQ(E_INVALIDARG, p->GetIDsOfNames(IID_NULL, nullptr, 1, LOCALE_USER_DEFAULT, ids));
    EXPECT_EQ(S_OK, p->GetIDsOfNames(IID_NULL, several, 0, LOCALE_USER_DEFAULT, ids));

    // Script engines often ask with the method and get flags together; that combination has to
    // count as a get. A method flag alone or a put leaves the result empty, and so does an id
    // other than 12345.
    struct Call {
        const wchar_t* name;
        DISPID id;
        WORD flags;
        bool withResult;
        const wchar_t* text;   // null: the result stays empty
    } const calls[] = {
        {L"property get", 12345, DISPATCH_PROPERTYGET, true, L"Wibble"},
        {L"method and get", 12345, DISPATCH_METHOD | DISPATCH_PROPERTYGET, true, L"Wibble"},
        {L"method call", 12345, DISPATCH_METHOD, true, nullptr},
        {L"property put", 12345, DISPATCH_PROPERTYPUT, true, nullptr},
        {L"get without a result", 12345, DISPATCH_PROPERTYGET, false, nullptr},
        {L"another id", 7, DISPATCH_PROPERTYGET, true, nullptr},
    };
    for (const Call& c : calls) {
        SCOPED_TRACE(c.name);
        VARIANT result;
        VariantInit(&result);
        DISPPARAMS none = {};
        EXPECT_EQ(S_OK, p->Invoke(c.id, IID_NULL, LOCALE_USER_DEFAULT, c.flags, &none, c.withResult ? &result : nullptr,
                                  nullptr, nullptr));
        if (c.text != nullptr) {
            EXPECT_EQ(VT_BSTR, V_VT(&result));
            // EXPECT_EQ does not stop the test, so the type is tested again before the string is
            // read; another type would hold no valid BSTR.
            if (V_VT(&result) == VT_BSTR) EXPECT_STREQ(c.text, V_BSTR(&result));
        } else {
            // Without a result pointer the variant keeps the empty state from VariantInit, so this
            // check also holds for that row.
            EXPECT_EQ(VT_EMPTY, V_VT(&result));
        }
        // The string returned by Invoke belongs to the caller and is freed here for each row.
        VariantClear(&result);
    }
    UINT n = 9;
    EXPECT_EQ(E_NOTIMPL, p->GetTypeInfoCount(&n));
    ITypeInfo* pInfo = nullptr;
    EXPECT_EQ(E_NOTIMPL, p->GetTypeInfo(0, 0, &pInfo));
}

}  // namespace zqtest
