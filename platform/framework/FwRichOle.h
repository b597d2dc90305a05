// The rich edit's OLE side: a callback that gives inserted objects their
// storage, and helpers that make static pictures and insert OLE objects.
#pragma once
#include "framework/FwCtrl.h"

// CRichEditOleCallback: the answers a rich edit asks of its container
// (EM_SETOLECALLBACK): every inserted or loaded object gets a fresh
// in-memory storage and is accepted; no in-place frame, no menu of its own.
// Its owner keeps it at least as long as the control; Release never frees it.
class FW_API CRichEditOleCallback : public IRichEditOleCallback {
public:
    CRichEditOleCallback() : m_dwRef(0) {}
    virtual ~CRichEditOleCallback() {}

    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)InterlockedIncrement(&m_dwRef); }
    STDMETHODIMP_(ULONG) Release() override { return (ULONG)InterlockedDecrement(&m_dwRef); }
    STDMETHODIMP GetNewStorage(LPSTORAGE* lplpstg) override;
    STDMETHODIMP GetInPlaceContext(LPOLEINPLACEFRAME* lplpFrame, LPOLEINPLACEUIWINDOW* lplpDoc,
                                   LPOLEINPLACEFRAMEINFO lpFrameInfo) override;
    STDMETHODIMP ShowContainerUI(BOOL fShow) override;
    STDMETHODIMP QueryInsertObject(LPCLSID lpclsid, LPSTORAGE lpstg, LONG cp) override;
    STDMETHODIMP DeleteObject(LPOLEOBJECT lpoleobj) override;
    STDMETHODIMP QueryAcceptData(LPDATAOBJECT lpdataobj, CLIPFORMAT* lpcfFormat, DWORD reco, BOOL fReally,
                                 HGLOBAL hMetaPict) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL fEnterMode) override;
    STDMETHODIMP GetClipboardData(CHARRANGE* lpchrg, DWORD reco, LPDATAOBJECT* lplpdataobj) override;
    STDMETHODIMP GetDragDropEffect(BOOL fDrag, DWORD grfKeyState, LPDWORD pdwEffect) override;
    STDMETHODIMP GetContextMenu(WORD seltype, LPOLEOBJECT lpoleobj, CHARRANGE* lpchrg, HMENU* lphmenu) override;

protected:
    LONG m_dwRef;
};

// A compound storage in memory (freed with its last reference).
FW_API HRESULT AFXAPI AfxCreateMemoryStorage(IStorage** ppStorage);
// A static OLE object (a picture that is not edited) made from the data
// object's data in the format, rendered by that format, with the client
// site and the storage.
FW_API HRESULT AFXAPI AfxCreateStaticFromData(IDataObject* pData, CLIPFORMAT cfFormat, IOleClientSite* pSite,
                                              IStorage* pStorage, IOleObject** ppObject);
// Inserts the object into the rich edit at cp (REO_CP_SELECTION: at the
// selection) as content, with its class, the storage and the client site;
// the object is marked as contained first. dwFlags are REO_ flags.
FW_API HRESULT AFXAPI AfxRichEditInsertObject(IRichEditOle* pRichEditOle, IOleObject* pObject, IStorage* pStorage,
                                              IOleClientSite* pSite, DWORD dwFlags = 0, LONG cp = REO_CP_SELECTION);
