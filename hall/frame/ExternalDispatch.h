// CExternalDispatch: the object web pages reach as window.external. The
// application owns it; reference counting never frees it.
#pragma once
#include "framework/framework.h"

// The id of the one property pages may read ("xxyyzz").
#define EXTERNAL_DISPID_XXYYZZ 12345

class CExternalDispatch : public IDispatch {
public:
    CExternalDispatch() : m_lRefCount(0) {}
    // Logs an assertion when pages still hold the object.
    virtual ~CExternalDispatch();
    CExternalDispatch(const CExternalDispatch&) = delete;
    CExternalDispatch& operator=(const CExternalDispatch&) = delete;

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

// The application's object, as the browser control sites hand it out: the
// application sets it at start-up and clears it at exit.
void SetLobbyExternal(CExternalDispatch* pExternal);
CExternalDispatch* GetLobbyExternal();
