// CImageDataObject: the data object behind a static picture in a rich edit:
// one stored format and medium; GetData hands out a copy of the bitmap.
#pragma once
#include "framework/framework.h"
#include "controls/ControlsExport.h"

class CONTROLS_CLASS CImageDataObject : public IDataObject {
public:
    CImageDataObject();
    CImageDataObject(const CImageDataObject&) = delete;
    CImageDataObject& operator=(const CImageDataObject&) = delete;

    // Holds the bitmap as CF_BITMAP in a GDI medium (the object owns it).
    void SetBitmap(HBITMAP hBitmap);
    // A static OLE object of the stored picture, with the client site and
    // the storage.
    HRESULT GetOleObject(IOleClientSite* pOleClientSite, IStorage* pStorage, IOleObject** ppOleObject);
    // Inserts a copy of the bitmap at the rich edit's selection as a static
    // picture. FALSE when any step fails (nothing is inserted).
    static BOOL InsertBitmap(IRichEditOle* pRichEditOle, HBITMAP hBitmap);

    // IUnknown: the object frees itself (and its medium) at count 0.
    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IDataObject
    STDMETHODIMP GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) override;
    STDMETHODIMP GetDataHere(FORMATETC* pformatetc, STGMEDIUM* pmedium) override;
    STDMETHODIMP QueryGetData(FORMATETC* pformatetc) override;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* pformatectIn, FORMATETC* pformatetcOut) override;
    STDMETHODIMP SetData(FORMATETC* pformatetc, STGMEDIUM* pmedium, BOOL fRelease) override;
    STDMETHODIMP EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc) override;
    STDMETHODIMP DAdvise(FORMATETC* pformatetc, DWORD advf, IAdviseSink* pAdvSink, DWORD* pdwConnection) override;
    STDMETHODIMP DUnadvise(DWORD dwConnection) override;
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA** ppenumAdvise) override;

protected:
    virtual ~CImageDataObject();

    LONG m_ulRefCnt;
    FORMATETC m_format;
    STGMEDIUM m_stgmed;
    bool m_bHasData;
};
