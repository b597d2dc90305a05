// The static-picture data object of the rich edits.
#include "controls/ImageDataObject.h"
#include "framework/FwRichOle.h"

// Puts a bitmap into a rich edit as a static OLE object. InsertBitmap drives the whole path: it
// duplicates the caller's bitmap, stores the copy in a new data object through SetBitmap and
// SetData, has GetOleObject build the static object from it, and inserts the result. The reference
// count starts at 0, so whoever creates an instance calls AddRef before passing it on.
CImageDataObject::CImageDataObject() : m_ulRefCnt(0), m_format(), m_stgmed(), m_bHasData(false) {}

CImageDataObject::~CImageDataObject() {
    if (m_bHasData) ::ReleaseStgMedium(&m_stgmed);
}

STDMETHODIMP CImageDataObject::QueryInterface(REFIID iid, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDataObject) return E_NOINTERFACE;
    *ppv = static_cast<IDataObject*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CImageDataObject::AddRef() { return (ULONG)InterlockedIncrement(&m_ulRefCnt); }

STDMETHODIMP_(ULONG) CImageDataObject::Release() {
    // The count is kept in a local because the member is gone once the object has deleted itself.
    LONG n = InterlockedDecrement(&m_ulRefCnt);
    if (n == 0) delete this;
    return (ULONG)n;
}

STDMETHODIMP CImageDataObject::GetData(FORMATETC*, STGMEDIUM* pmedium) {
    if (pmedium == nullptr) return E_INVALIDARG;
    // Each caller gets its own duplicate, so the stored bitmap stays valid however long the
    // receiver keeps its copy.
    HANDLE hDst = m_bHasData ? ::OleDuplicateData(m_stgmed.hBitmap, CF_BITMAP, 0) : nullptr;
    if (hDst == nullptr) return E_HANDLE;
    pmedium->tymed = TYMED_GDI;
    pmedium->hBitmap = (HBITMAP)hDst;
    // With no release interface, the receiver owns the handle and ReleaseStgMedium deletes the
    // bitmap.
    pmedium->pUnkForRelease = nullptr;
    return S_OK;
}

STDMETHODIMP CImageDataObject::SetData(FORMATETC* pformatetc, STGMEDIUM* pmedium, BOOL) {
    if (pformatetc == nullptr || pmedium == nullptr) return E_INVALIDARG;
    // A second call frees the earlier medium before the new one replaces it.
    if (m_bHasData) ::ReleaseStgMedium(&m_stgmed);
    m_format = *pformatetc;
    // The medium is taken over, not copied: the destructor releases it, so the caller must not
    // free the handle.
    m_stgmed = *pmedium;
    m_bHasData = true;
    return S_OK;
}

STDMETHODIMP CImageDataObject::GetDataHere(FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }
STDMETHODIMP CImageDataObject::QueryGetData(FORMATETC*) { return E_NOTIMPL; }
STDMETHODIMP CImageDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) { return E_NOTIMPL; }
STDMETHODIMP CImageDataObject::EnumFormatEtc(DWORD, IEnumFORMATETC**) { return E_NOTIMPL; }
STDMETHODIMP CImageDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) { return E_NOTIMPL; }
STDMETHODIMP CImageDataObject::DUnadvise(DWORD) { return E_NOTIMPL; }
STDMETHODIMP CImageDataObject::EnumDAdvise(IEnumSTATDATA**) { return E_NOTIMPL; }

void CImageDataObject::SetBitmap(HBITMAP hBitmap) {
    STGMEDIUM stgm = {};
    stgm.tymed = TYMED_GDI;
    stgm.hBitmap = hBitmap;
    stgm.pUnkForRelease = nullptr;
    FORMATETC fm = { CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI };
    SetData(&fm, &stgm, TRUE);
}

HRESULT CImageDataObject::GetOleObject(IOleClientSite* pOleClientSite, IStorage* pStorage, IOleObject** ppOleObject) {
    return AfxCreateStaticFromData(this, CF_BITMAP, pOleClientSite, pStorage, ppOleObject);
}

BOOL CImageDataObject::InsertBitmap(IRichEditOle* pRichEditOle, HBITMAP hBitmap) {
    if (pRichEditOle == nullptr || hBitmap == nullptr) return FALSE;
    HBITMAP hCopy = (HBITMAP)::OleDuplicateData(hBitmap, CF_BITMAP, 0);
    if (hCopy == nullptr) return FALSE;
    CImageDataObject* pData = new CImageDataObject;
    // Raises the count from 0 to 1; otherwise a matching AddRef and Release during the calls below
    // would delete the object early.
    pData->AddRef();
    pData->SetBitmap(hCopy);

    IOleClientSite* pSite = nullptr;
    IStorage* pStorage = nullptr;
    IOleObject* pObject = nullptr;
    HRESULT hr = pRichEditOle->GetClientSite(&pSite);
    if (SUCCEEDED(hr)) hr = AfxCreateMemoryStorage(&pStorage);
    if (SUCCEEDED(hr)) hr = pData->GetOleObject(pSite, pStorage, &pObject);
    if (SUCCEEDED(hr) && pObject != nullptr) hr = AfxRichEditInsertObject(pRichEditOle, pObject, pStorage, pSite);
    else if (SUCCEEDED(hr)) hr = E_FAIL;
    // Success and failure both end here; a pointer whose step was not reached is still null and is
    // skipped.
    if (pObject != nullptr) pObject->Release();
    if (pStorage != nullptr) pStorage->Release();
    if (pSite != nullptr) pSite->Release();
    pData->Release();
    return SUCCEEDED(hr);
}
