// The rich edit's OLE side and the file dialog.
#include "framework/FwRichOle.h"
#include "framework/FwFileDlg.h"
#include "framework/FwApp.h"
#include "framework/FwModule.h"

// ---- CRichEditOleCallback ----

STDMETHODIMP CRichEditOleCallback::QueryInterface(REFIID iid, void** ppv) {
    // Null is tested first because the next line writes through ppv. Clearing *ppv before the
    // interface check means a caller refused with E_NOINTERFACE is left with null rather than a
    // stale pointer.
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (iid != IID_IUnknown && iid != IID_IRichEditOleCallback) return E_NOINTERFACE;
    *ppv = static_cast<IRichEditOleCallback*>(this);
    // COM requires the returned pointer to carry its own reference, which the caller later gives
    // back with Release.
    AddRef();
    return S_OK;
}

STDMETHODIMP CRichEditOleCallback::GetNewStorage(LPSTORAGE* lplpstg) {
    // Rich edit calls this when it needs a storage for an object about to be pasted or loaded.
    // Ownership of the new storage passes to the control.
    if (lplpstg == nullptr) return E_INVALIDARG;
    return AfxCreateMemoryStorage(lplpstg);
}

STDMETHODIMP CRichEditOleCallback::GetInPlaceContext(LPOLEINPLACEFRAME* lplpFrame, LPOLEINPLACEUIWINDOW* lplpDoc,
                                                     LPOLEINPLACEFRAMEINFO) {
    // Out pointers are cleared even though the call is refused, so the control can't pick up a
    // garbage interface. Refusing here means no frame or document window is offered for in-place
    // activation.
    if (lplpFrame != nullptr) *lplpFrame = nullptr;
    if (lplpDoc != nullptr) *lplpDoc = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP CRichEditOleCallback::ShowContainerUI(BOOL) { return S_OK; }
// S_OK lets the insertion go ahead; a failure code would block it.
STDMETHODIMP CRichEditOleCallback::QueryInsertObject(LPCLSID, LPSTORAGE, LONG) { return S_OK; }
STDMETHODIMP CRichEditOleCallback::DeleteObject(LPOLEOBJECT) { return S_OK; }
// S_OK without changing the clipboard format leaves the choice of what to paste to the control.
STDMETHODIMP CRichEditOleCallback::QueryAcceptData(LPDATAOBJECT, CLIPFORMAT*, DWORD, BOOL, HGLOBAL) { return S_OK; }
STDMETHODIMP CRichEditOleCallback::ContextSensitiveHelp(BOOL) { return S_OK; }
STDMETHODIMP CRichEditOleCallback::GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT* lplpdataobj) {
    // E_NOTIMPL makes the control build its own data object for copy and drag.
    if (lplpdataobj != nullptr) *lplpdataobj = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP CRichEditOleCallback::GetDragDropEffect(BOOL, DWORD, LPDWORD) { return S_OK; }
STDMETHODIMP CRichEditOleCallback::GetContextMenu(WORD, LPOLEOBJECT, CHARRANGE*, HMENU* lphmenu) {
    if (lphmenu != nullptr) *lphmenu = nullptr;
    return E_NOTIMPL;
}

// ---- helpers ----

HRESULT AFXAPI AfxCreateMemoryStorage(IStorage** ppStorage) {
    if (ppStorage == nullptr) return E_POINTER;
    *ppStorage = nullptr;
    ILockBytes* pBytes = nullptr;
    // A null handle lets OLE allocate the memory itself, and TRUE ties that memory to the byte
    // array, so the last Release frees it.
    HRESULT hr = ::CreateILockBytesOnHGlobal(nullptr, TRUE, &pBytes);
    if (FAILED(hr)) return hr;
    hr = ::StgCreateDocfileOnILockBytes(pBytes, STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0, ppStorage);
    // On success the storage holds its own reference to the bytes, so dropping ours leaves it the
    // sole owner. On failure this same Release frees the memory, which is why it comes before hr
    // is looked at.
    pBytes->Release();
    return hr;
}

HRESULT AFXAPI AfxCreateStaticFromData(IDataObject* pData, CLIPFORMAT cfFormat, IOleClientSite* pSite,
                                       IStorage* pStorage, IOleObject** ppObject) {
    if (ppObject == nullptr) return E_POINTER;
    *ppObject = nullptr;
    if (pData == nullptr || pStorage == nullptr) return E_INVALIDARG;
    // The medium must suit the format or the data object will not deliver: CF_BITMAP travels as a
    // GDI handle, CF_ENHMETAFILE as a metafile handle, and the rest, CF_DIB for example, as global
    // memory.
    FORMATETC fe = { cfFormat, nullptr, DVASPECT_CONTENT, -1,
                     (DWORD)(cfFormat == CF_BITMAP ? TYMED_GDI : cfFormat == CF_ENHMETAFILE ? TYMED_ENHMF : TYMED_HGLOBAL) };
    return ::OleCreateStaticFromData(pData, IID_IOleObject, OLERENDER_FORMAT, &fe, pSite, pStorage, (void**)ppObject);
}

HRESULT AFXAPI AfxRichEditInsertObject(IRichEditOle* pRichEditOle, IOleObject* pObject, IStorage* pStorage,
                                       IOleClientSite* pSite, DWORD dwFlags, LONG cp) {
    if (pRichEditOle == nullptr || pObject == nullptr) return E_INVALIDARG;
    ::OleSetContainedObject(pObject, TRUE);
    REOBJECT reo = {};
    reo.cbStruct = sizeof(reo);
    // An object that can't name its class is still inserted, under CLSID_NULL, so this failure
    // isn't returned to the caller.
    HRESULT hr = pObject->GetUserClassID(&reo.clsid);
    if (FAILED(hr)) reo.clsid = CLSID_NULL;
    reo.cp = cp;
    reo.dvaspect = DVASPECT_CONTENT;
    reo.poleobj = pObject;
    reo.polesite = pSite;
    reo.pstg = pStorage;
    reo.dwFlags = dwFlags;
    return pRichEditOle->InsertObject(&reo);
}

// ---- CFileDialog ----

namespace {
AFX_FILEDIALOG_HOOK g_pfnFileDialogHook = nullptr;
}

AFX_FILEDIALOG_HOOK AFXAPI AfxSetFileDialogHook(AFX_FILEDIALOG_HOOK pfnHook) {
    // The previous hook is handed back so that a caller can restore it later. Null brings back the
    // system dialogs.
    AFX_FILEDIALOG_HOOK pfnOld = g_pfnFileDialogHook;
    g_pfnFileDialogHook = pfnHook;
    return pfnOld;
}

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog) {
    m_pParentWnd = pParentWnd;
    m_szFileName[0] = 0;
    m_szFileTitle[0] = 0;
    // The copy is cut to the buffer size and terminated, so an overlong initial name is shortened
    // instead of overrunning m_szFileName.
    if (lpszFileName != nullptr) ::lstrcpynW(m_szFileName, lpszFileName, (int)CountArray(m_szFileName));
    if (lpszDefExt != nullptr) m_strDefExt = lpszDefExt;
    if (lpszFilter != nullptr) {
        // "a|b|c|d||" becomes "a\0b\0c\0d\0\0".
        for (const wchar_t* p = lpszFilter; *p != 0; p++) m_filter.push_back(*p == L'|' ? 0 : *p);
        // The list must end in two zeros even when the caller omits the closing bars: "a|b"
        // becomes a, 0, b, 0, 0. Surplus zeros from "a|b||" do no harm, as reading stops at the
        // first empty entry.
        m_filter.push_back(0);
        m_filter.push_back(0);
    }
    memset(&m_ofn, 0, sizeof(m_ofn));
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = (DWORD)CountArray(m_szFileName);
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = (DWORD)CountArray(m_szFileTitle);
    m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLESIZING;
    m_ofn.hInstance = AfxGetInstanceHandle();
}

CFileDialog::~CFileDialog() {}

INT_PTR CFileDialog::DoModal() {
    // Pointers into members are taken afresh at each run, because the filter and the extension may
    // have been reallocated since construction. An empty filter or extension is passed as null,
    // meaning none.
    m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.data();
    m_ofn.lpstrDefExt = m_strDefExt.IsEmpty() ? nullptr : (LPCWSTR)m_strDefExt;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.hwndOwner = PreModal();
    BOOL bOK;
    if (g_pfnFileDialogHook != nullptr) {
        bOK = g_pfnFileDialogHook(&m_ofn, m_bOpenFileDialog);
        // The hook fills the buffer itself, so the last character is forced to zero before the
        // name is read as a string.
        m_szFileName[CountArray(m_szFileName) - 1] = 0;
    } else {
        bOK = m_bOpenFileDialog ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
    }
    // A dialog that failed and one the user closed both give IDCANCEL, as does a success that left
    // no name.
    return bOK && m_szFileName[0] != 0 ? IDOK : IDCANCEL;
}

CString CFileDialog::GetFileName() const {
    const wchar_t* p = wcsrchr(m_szFileName, L'\\');
    const wchar_t* q = wcsrchr(m_szFileName, L'/');
    // The later of the two separators wins, since a path may mix them: in "C:\a/b.txt" the slash
    // at 4 beats the backslash at 2, giving "b.txt".
    if (q != nullptr && (p == nullptr || q > p)) p = q;
    return CString(p != nullptr ? p + 1 : m_szFileName);
}

CString CFileDialog::GetFileExt() const {
    CString name = GetFileName();
    // Searching the bare name keeps a dot in a folder from counting. "a.tar.gz" gives "gz";
    // "name." and "name" both give an empty string.
    int dot = name.ReverseFind(L'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
    // Derived from the full path, not from m_szFileTitle. Only the last extension goes, so
    // "a.tar.gz" gives "a.tar".
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    return dot < 0 ? name : name.Left(dot);
}
