// The skin rich edits: text, links and pictures written at the end, the
// context menu, RTF files, links opened through the shell, and the scroll
// bar kept in step with the text.
#include "controls/SkinRichEdit.h"
#include "controls/ImageDataObject.h"
#include "controls/PaintHooker.h"
#include "framework/FwFileDlg.h"
#include "framework/FwImage.h"
#include <shellapi.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {

const wchar_t kAddressPrefix[] = L"http://";
// Must equal the number of characters in kAddressPrefix. InsertString uses it both for the
// comparison and to find the first character after the prefix.
const int kAddressPrefixLength = 7;
const UINT kScrollBarId = 100;
const COLORREF kScrollFill = RGB(0xE3, 0xE9, 0xEF);   // 0xEFE9E3
// A link text longer than this is not read (no address is that long).
const LONG kMaxLinkLength = 4096;

// A list separated by semicolons, shared by all edits. IsAllowedLink reads it at each click, so a
// change also applies to text already shown.
CString g_strLinkPrefixes(L"http://127.0.0.1/");
// While a hook is null the edit shows the menu or opens the link itself. Both hooks are shared by
// all edits.
RICHEDIT_MENU_HOOK g_pfnMenuHook = nullptr;
RICHEDIT_OPEN_HOOK g_pfnOpenHook = nullptr;

// The outside animated-picture class: slot 7 loads a file, slot 8 is called
// once after insertion.
// {06ADA938-0FB0-4BC0-B19B-0A38AB17F182}
const CLSID CLSID_AnimatedImage = {0x06ADA938, 0x0FB0, 0x4BC0, {0xB1, 0x9B, 0x0A, 0x38, 0xAB, 0x17, 0xF1, 0x82}};
// {0C1CF2DF-05A3-4FEF-8CD4-F5CFC4355A16}
const IID IID_IAnimatedImage = {0x0C1CF2DF, 0x05A3, 0x4FEF, {0x8C, 0xD4, 0xF5, 0xCF, 0xC4, 0x35, 0x5A, 0x16}};
// IDispatch takes vtable slots 0 to 6, so the two methods below land in slots 7 and 8. Their order
// and signatures are a binary contract and must not change.
struct IAnimatedImage : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE LoadFromFile(BSTR bstrFileName) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFilePath(BSTR* pbstrFileName) = 0;
};

// Stream callback that appends each block to the std::string passed as the cookie. A nonzero
// return stops the stream and ends up in EDITSTREAM::dwError, which the callers test.
DWORD CALLBACK StreamOutToString(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb) {
    // An exception from append, such as lack of memory, must not travel through the control's own
    // code, so it becomes an error return.
    try {
        ((std::string*)dwCookie)->append((const char*)pbBuff, (size_t)cb);
    } catch (...) {
        *pcb = 0;
        return 1;
    }
    *pcb = cb;
    return 0;
}

// Read position in a text for StreamInFromString. The text is not copied, so it must outlive the
// StreamIn call.
struct RtfReader {
    const std::string* pText;
    size_t nPos;
};

DWORD CALLBACK StreamInFromString(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb) {
    RtfReader* pReader = (RtfReader*)dwCookie;
    // Hands out no more than the control's buffer takes. With 10000 bytes and a buffer of 4096 the
    // calls give 4096, 4096, 1808 and then 0, and the 0 tells the control that the stream has
    // ended.
    size_t n = std::min((size_t)cb, pReader->pText->size() - pReader->nPos);
    memcpy(pbBuff, pReader->pText->data() + pReader->nPos, n);
    pReader->nPos += n;
    *pcb = (LONG)n;
    return 0;
}

// The document's groups all close: a writer that gave up half way (Wine's
// stops at an OLE object it cannot write) leaves them open.
bool IsCompleteRtf(const std::string& rtf) {
    // Text without the RTF opening is refused here, the empty string included.
    if (rtf.compare(0, 5, "{\\rtf") != 0) return false;
    int nDepth = 0;
    for (size_t i = 0; i < rtf.size(); i++) {
        // Skips the character after a backslash, so the escaped braces of the text itself are not
        // counted. In {\rtf1 a\}b} the depth goes to 1, the escaped brace is passed over, and the
        // last brace brings it back to 0.
        if (rtf[i] == '\\') {
            i++;
        } else if (rtf[i] == '{') {
            nDepth++;
        } else if (rtf[i] == '}') {
            // A group closed before it was opened can't be made good by later text, so the scan
            // ends at once.
            if (--nDepth < 0) return false;
        }
    }
    return nDepth == 0;
}

DWORD CALLBACK StreamInFromFile(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb) {
    DWORD dwRead = 0;
    // At the end of the file ReadFile succeeds with 0 bytes, which the control takes as the end of
    // the stream. Only a real read error returns 1.
    if (!::ReadFile((HANDLE)dwCookie, pbBuff, (DWORD)cb, &dwRead, nullptr)) {
        *pcb = 0;
        return 1;
    }
    *pcb = (LONG)dwRead;
    return 0;
}

}  // namespace

// ---- CRichEditCore ----

BEGIN_MESSAGE_MAP(CRichEditCore, CRichEditCtrl)
    ON_WM_DESTROY()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_RBUTTONDOWN()
    ON_NOTIFY_REFLECT_EX(EN_LINK, OnLink)
    ON_COMMAND(IDM_RICHEDIT_COPY, OnCopy)
    ON_COMMAND(IDM_RICHEDIT_SELECTALL, OnSelectAll)
    ON_COMMAND(IDM_RICHEDIT_CLEAR, OnClear)
    ON_COMMAND(IDM_RICHEDIT_CLEARALL, OnClearAll)
    ON_COMMAND(IDM_RICHEDIT_SAVE, OnSave)
END_MESSAGE_MAP()

CRichEditCore::CRichEditCore()
    : m_dwMenuFlags(RICHEDIT_MENU_ALL), m_bAutoScroll(true), m_strFontName(L"宋体"), m_pRichEditOle(nullptr),
      m_nLineStep(10), m_nScrollPos(0), m_nScrollMax(0), m_nScrollWidth(0), m_pScrollBar(nullptr),
      m_bCreating(false) {}

CRichEditCore::~CRichEditCore() {
    // OnDestroy normally releases the interface and clears the pointer. This covers an object that
    // still holds it when it is deleted.
    if (m_pRichEditOle != nullptr) m_pRichEditOle->Release();
    m_pRichEditOle = nullptr;
}

int CALLBACK CRichEditCore::EditWordBreakProc(wchar_t* pszText, int nCurrent, int nCount, int nCode) {
    // Guards the reads of pszText[nCurrent] below: the position may equal nCount, which is one
    // past the last character.
    bool bInside = pszText != nullptr && nCurrent >= 0 && nCurrent < nCount;
    switch (nCode) {
    case WB_LEFT:
        return bInside && pszText[nCurrent] == L' ' ? nCurrent + 1 : 0;
    case WB_RIGHT:
        if (pszText == nullptr || nCount < 0) return 0;
        // The next word starts after the next space. In a text of 5 characters, "ab cd", position
        // 0 gives 3, and position 3 finds no further space and gives 5.
        for (int i = std::max(nCurrent, 0); i < nCount; i++)
            if (pszText[i] == L' ') return i + 1;
        return nCount;
    case WB_ISDELIMITER:
        return bInside && pszText[nCurrent] == L'\n';
    default:
        return 0;
    }
}

bool CRichEditCore::EfficacyUrlChar(wchar_t ch) {
    // The range from the full stop to the colon also takes in the slash and the digits. A
    // character outside the set, such as a space or a Chinese character, ends the address in
    // InsertString.
    return ch == L'#' || ch == L'%' || ch == L'&' || ch == L'+' || (ch >= L'.' && ch <= L':') || ch == L'=' ||
           ch == L'?' || (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z');
}

bool CRichEditCore::EfficacyUrlString(const wchar_t*) { return true; }

void CRichEditCore::SetLinkPrefixes(const wchar_t* pszPrefixes) {
    // Null empties the list, and with an empty list IsAllowedLink refuses every link.
    g_strLinkPrefixes = pszPrefixes != nullptr ? pszPrefixes : L"";
}

CString CRichEditCore::GetLinkPrefixes() { return g_strLinkPrefixes; }

// A link is allowed when it begins with one of the listed prefixes. The comparison is
// case-sensitive and looks at nothing after the prefix.
bool CRichEditCore::IsAllowedLink(const wchar_t* pszLink) {
    if (pszLink == nullptr || *pszLink == 0) return false;
    int nStart = 0;
    for (;;) {
        CString strPrefix = g_strLinkPrefixes.Tokenize(L";", nStart);
        // Tokenize sets the position to -1 only when it finds no further token, so the last prefix
        // has been compared before the loop ends here.
        if (nStart < 0) return false;
        strPrefix.Trim();
        // An entry of blanks is empty after Trim. Comparing zero characters always succeeds, so
        // without the first test such an entry would allow every link.
        if (!strPrefix.IsEmpty() && wcsncmp(pszLink, strPrefix, strPrefix.GetLength()) == 0) return true;
    }
}

// Returns the previous hook, so a caller can put it back later. Null restores the built-in menu.
RICHEDIT_MENU_HOOK CRichEditCore::SetMenuHook(RICHEDIT_MENU_HOOK pfnHook) {
    RICHEDIT_MENU_HOOK pfnOld = g_pfnMenuHook;
    g_pfnMenuHook = pfnHook;
    return pfnOld;
}

RICHEDIT_OPEN_HOOK CRichEditCore::SetOpenHook(RICHEDIT_OPEN_HOOK pfnHook) {
    RICHEDIT_OPEN_HOOK pfnOld = g_pfnOpenHook;
    g_pfnOpenHook = pfnHook;
    return pfnOld;
}

BOOL CRichEditCore::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                             int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    // Messages to the control only work once it has been created: the set-up
    // waits for the end of the creation.
    m_bCreating = true;
    // PreSubclassWindow is called from inside this call. m_bCreating keeps it from running the
    // set-up there, so the set-up runs once, below.
    BOOL bResult = CRichEditCtrl::CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight,
                                           hWndParent, nIDorHMenu, lpParam);
    m_bCreating = false;
    if (bResult) OnSetUp();
    return bResult;
}

void CRichEditCore::PreSubclassWindow() {
    CRichEditCtrl::PreSubclassWindow();
    // A control that already exists, such as one from a dialog template, is attached without
    // CreateEx. Its set-up runs here.
    if (!m_bCreating) OnSetUp();
}

void CRichEditCore::OnSetUp() { SetUpEdit(); }

void CRichEditCore::SetUpEdit() {
    // The control's own address detection stays off: it takes the link
    // effect off every explicit link that does not look like an address.
    // InsertString finds the "http://" addresses itself.
    SetEventMask(GetEventMask() | ENM_LINK);
    SendMessage(EM_AUTOURLDETECT, FALSE, 0);
    // The selection stays visible when the focus goes elsewhere. ECOOP_OR adds the option and
    // leaves the others as they are.
    SetOptions(ECOOP_OR, ECO_NOHIDESEL);
    SetOLECallback(&m_OleCallback);
    // GetIRichEditOle returns a counted reference. The test stops a second set-up from taking
    // another one, as only one is released later.
    if (m_pRichEditOle == nullptr) m_pRichEditOle = GetIRichEditOle();
}

void CRichEditCore::HideOwnScrollBars() {
    // With its bars gone the control no longer keeps a scroll range, which is why
    // MeasureScrollMaximum has to find the maximum by scrolling.
    ModifyStyle(WS_VSCROLL | WS_HSCROLL, 0);
    SendMessage(EM_SHOWSCROLLBAR, SB_VERT, FALSE);
    SendMessage(EM_SHOWSCROLLBAR, SB_HORZ, FALSE);
}

bool CRichEditCore::Release() {
    if (IsValid()) {
        if (::IsWindow(m_hWnd)) DestroyWindow();
        // The object deletes itself, so it must have been made with new, and the caller's pointer
        // is dead afterwards. The window goes first, while the object can still handle its
        // messages.
        delete this;
    }
    return true;
}

void* CRichEditCore::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(IEditControl, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE_IZQUNKNOWN(IEditControl, Guid, dwQueryVer);
    return nullptr;
}

long CRichEditCore::GetTextLength() { return CRichEditCtrl::GetTextLength(); }

// Writes one run at the end of the text in the given format. A negative length means the text is
// zero-terminated, a positive one takes that many characters, and 0 writes nothing.
void CRichEditCore::AppendRun(const wchar_t* pszText, int nLength, CHARFORMAT2W& cf) {
    // The selection has to be empty before the format is set. It then applies to the text inserted
    // next, and text already there keeps its look.
    SetSel(-1, -1);
    cf.cbSize = sizeof(cf);
    SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
    if (nLength < 0) {
        ReplaceSel(pszText);
    } else if (nLength > 0) {
        // The run may lie in the middle of a longer string, while ReplaceSel needs a terminated
        // one, so it is copied.
        CString strRun(pszText, nLength);
        ReplaceSel(strRun);
    }
}

void CRichEditCore::AfterInsert() { RectifyScrollBarV(); }

// Writes the whole string as one run, with bLink deciding for all of it; addresses in the text are
// not searched for. The last two parameters are not used.
bool CRichEditCore::InsertString(const wchar_t* pszString, COLORREF crTextColor, bool bLink, WORD, const wchar_t*) {
    if (m_hWnd == nullptr) return false;
    CHARRANGE crUser = {0, 0};
    GetSel(crUser);
    CHARFORMAT2W cf = {};
    // The link effect is always part of the mask: text after a link does
    // not take the link over.
    cf.dwMask = CFM_COLOR | CFM_LINK;
    cf.crTextColor = crTextColor;
    cf.dwEffects = bLink ? CFE_LINK : 0;
    AppendRun(pszString != nullptr ? pszString : L"", -1, cf);
    // Appending moves the selection to the end. A range the user had marked is put back, while a
    // plain caret stays behind the new text.
    if (crUser.cpMin != crUser.cpMax) SetSel(crUser);
    AfterInsert();
    return true;
}

bool CRichEditCore::InsertString(const wchar_t* pszString, CHARFORMAT2W& CharFormat) {
    if (m_hWnd == nullptr) return false;
    CHARRANGE crUser = {0, 0};
    GetSel(crUser);
    // Works on a copy, so the caller's CharFormat is not changed.
    CHARFORMAT2W cfPlain = CharFormat;
    // A format that says nothing of links makes plain text: text after a
    // link does not take the link over.
    if ((cfPlain.dwMask & CFM_LINK) == 0) {
        cfPlain.dwMask |= CFM_LINK;
        cfPlain.dwEffects &= ~CFE_LINK;
    }
    CHARFORMAT2W cfLink = cfPlain;
    cfLink.dwEffects |= CFE_LINK;

    const wchar_t* pszText = pszString != nullptr ? pszString : L"";
    const wchar_t* pszPlain = pszText;
    const wchar_t* p = pszText;
    while (*p != 0) {
        // The bare prefix is no link: at least one address character must follow it. That
        // character is read only after all seven prefix characters matched, so the read stays
        // within the terminated string.
        if (wcsncmp(p, kAddressPrefix, kAddressPrefixLength) == 0 && EfficacyUrlChar(p[kAddressPrefixLength])) {
            const wchar_t* pEnd = p + kAddressPrefixLength;
            while (EfficacyUrlChar(*pEnd)) pEnd++;
            // The length is 0 when an address starts the text or directly follows another one, and
            // AppendRun then writes nothing.
            AppendRun(pszPlain, (int)(p - pszPlain), cfPlain);
            AppendRun(p, (int)(pEnd - p), cfLink);
            p = pszPlain = pEnd;
        } else {
            p++;
        }
    }
    AppendRun(pszPlain, (int)(p - pszPlain), cfPlain);

    // A user who has marked text keeps the selection and is not moved to the end. Otherwise the
    // scroll to the bottom is posted, so it runs after this call has returned.
    if (crUser.cpMin != crUser.cpMax)
        SetSel(crUser);
    else
        PostMessage(WM_VSCROLL, SB_BOTTOM, 0);
    AfterInsert();
    return true;
}

bool CRichEditCore::InsertHyperLink(const wchar_t* pszString, COLORREF crTextColor) {
    CHARFORMAT2W cf = {};
    cf.cbSize = sizeof(cf);
    cf.dwMask = CFM_LINK | CFM_COLOR;
    // With the link effect already in the format, the plain runs of InsertString become links as
    // well. The whole string is therefore one link, whether or not it contains an address.
    cf.dwEffects = CFE_LINK;
    cf.crTextColor = crTextColor;
    InsertString(pszString, cf);
    return true;
}

bool CRichEditCore::InsertHyperLink(const wchar_t* pszString) {
    CHARFORMAT2W cf = {};
    cf.cbSize = sizeof(cf);
    // Colour is left out of the mask, so the link takes the colour in force at the end of the
    // text.
    cf.dwMask = CFM_LINK;
    cf.dwEffects = CFE_LINK;
    InsertString(pszString, cf);
    return true;
}

bool CRichEditCore::InsertImage(CBitmap* pBitmap) {
    HBITMAP hBitmap = pBitmap != nullptr ? (HBITMAP)pBitmap->GetSafeHandle() : nullptr;
    // The OLE interface is present only between set-up and destruction of the window, so this also
    // refuses an edit without one.
    if (hBitmap == nullptr || m_pRichEditOle == nullptr) return false;
    CHARRANGE crUser = {0, 0};
    GetSel(crUser);
    SetSel(-1, -1);
    // A copy of the bitmap goes into the picture; the caller keeps its own.
    CImageDataObject::InsertBitmap(m_pRichEditOle, hBitmap);
    // With automatic scrolling the caret stays behind the picture. Otherwise the user's selection
    // returns, even when it is only a caret.
    if (!m_bAutoScroll) SetSel(crUser);
    AfterInsert();
    return true;
}

// First tries to insert the file as an animated OLE object. If a step fails, it falls back to a
// still picture made from the same file.
void CRichEditCore::InsertImage(const CString& strFileName) {
    if (m_hWnd == nullptr || strFileName.IsEmpty()) return;
    bool bInserted = false;
    IStorage* pStorage = nullptr;
    IOleClientSite* pSite = nullptr;
    IAnimatedImage* pImage = nullptr;
    IOleObject* pObject = nullptr;
    HRESULT hrInit = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Starts a chain in which each step runs only if the one before succeeded. Pointers that were
    // not reached stay null, so one release block serves every outcome.
    HRESULT hr = m_pRichEditOle != nullptr ? AfxCreateMemoryStorage(&pStorage) : E_FAIL;
    if (SUCCEEDED(hr)) hr = m_pRichEditOle->GetClientSite(&pSite);
    if (SUCCEEDED(hr))
        hr = ::CoCreateInstance(CLSID_AnimatedImage, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                IID_IAnimatedImage, (void**)&pImage);
    if (SUCCEEDED(hr)) {
        BSTR bstrFile = ::SysAllocString(strFileName);
        hr = bstrFile != nullptr ? pImage->LoadFromFile(bstrFile) : E_OUTOFMEMORY;
        ::SysFreeString(bstrFile);
    }
    if (SUCCEEDED(hr)) hr = pImage->QueryInterface(IID_IOleObject, (void**)&pObject);
    if (SUCCEEDED(hr) && pObject != nullptr) {
        SetSel(-1, -1);
        hr = AfxRichEditInsertObject(m_pRichEditOle, pObject, pStorage, pSite, REO_BELOWBASELINE);
    }
    if (SUCCEEDED(hr) && pObject != nullptr) {
        SendMessage(EM_SCROLLCARET, 0, 0);
        BSTR bstrPath = nullptr;
        pImage->GetFilePath(&bstrPath);
        if (bstrPath != nullptr) ::SysFreeString(bstrPath);
        RECT rc = {0, 0, 0, 0};
        pObject->DoVerb(OLEIVERB_UIACTIVATE, nullptr, pSite, 0, m_hWnd, &rc);
        pObject->DoVerb(OLEIVERB_SHOW, nullptr, pSite, 0, m_hWnd, &rc);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
        bInserted = true;
    }
    if (pObject != nullptr) pObject->Release();
    if (pImage != nullptr) pImage->Release();
    if (pSite != nullptr) pSite->Release();
    if (pStorage != nullptr) pStorage->Release();
    if (bInserted) {
        AfterInsert();
        return;
    }
    // No animated picture here: the file's first frame as a static one.
    if (SUCCEEDED(hrInit)) ::CoUninitialize();
    CImage image;
    if (FAILED(image.Load(strFileName)) || image.IsNull()) return;
    // Has to happen before Detach, since afterwards the image no longer has pixels to change.
    KeyToBackground(image, GetBackColor());
    CBitmap bitmap;
    // Ownership moves from the image to this bitmap, which frees it on return. That is fine
    // because InsertImage puts a copy into the text.
    bitmap.Attach(image.Detach());
    InsertImage(&bitmap);
}

// The chat pictures are keyed by their top-left pixel (as the expression
// picker takes them); as a still picture the key becomes the background.
void CRichEditCore::KeyToBackground(CImage& image, COLORREF crBack) {
    // The loop below treats a pixel as exactly three bytes, so pictures of other depths are left
    // unchanged.
    if (image.IsNull() || image.GetBPP() != 24) return;
    const BYTE* pKey = static_cast<const BYTE*>(image.GetPixelAddress(0, 0));
    // The key is copied because the first pixel is itself replaced at once. Comparing through pKey
    // would then look for the background colour.
    const BYTE cbKey[3] = {pKey[0], pKey[1], pKey[2]};
    // The pixels are stored as blue, green, red, the reverse of the byte order in a COLORREF.
    const BYTE cbBack[3] = {GetBValue(crBack), GetGValue(crBack), GetRValue(crBack)};
    for (int y = 0; y < image.GetHeight(); y++)
        for (int x = 0; x < image.GetWidth(); x++) {
            BYTE* pPixel = static_cast<BYTE*>(image.GetPixelAddress(x, y));
            if (memcmp(pPixel, cbKey, 3) == 0) memcpy(pPixel, cbBack, 3);
        }
}

// The control keeps its background colour to itself: asked by setting it
// back unchanged.
COLORREF CRichEditCore::GetBackColor() {
    if (m_hWnd == nullptr) return ::GetSysColor(COLOR_WINDOW);
    COLORREF crBack = (COLORREF)SendMessage(EM_SETBKGNDCOLOR, FALSE, ::GetSysColor(COLOR_WINDOW));
    SendMessage(EM_SETBKGNDCOLOR, FALSE, crBack);
    return crBack;
}

void CRichEditCore::SetScrollBarBackColor(COLORREF crBackColor) {
    if (m_pScrollBar != nullptr) m_pScrollBar->SetScrollFillColor(crBackColor);
}

void CRichEditCore::CleanScreen() {
    SetSel(0, -1);
    ReplaceSel(L"");
    // The text is gone, so the scroll bar range has to shrink with it.
    AfterInsert();
}

bool CRichEditCore::StreamOutRange(int nFormat, std::string& rtf) {
    rtf.clear();
    EDITSTREAM es = {(DWORD_PTR)&rtf, 0, StreamOutToString};
    StreamOut(nFormat, es);
    // Both tests are needed: a control that stops half way need not report an error, but it leaves
    // groups open.
    return es.dwError == 0 && IsCompleteRtf(rtf);
}

// Tries to write the whole document at once. If that fails, it copies the text between the OLE
// objects into a hidden edit and writes that, so the result then has no pictures.
bool CRichEditCore::StreamOutRtf(std::string& rtf) {
    if (StreamOutRange(SF_RTF, rtf)) return true;
    if (m_pRichEditOle == nullptr) return false;
    // The control gave up at a picture it cannot write: the text between the
    // pictures goes through a hidden copy, and that is written instead.
    CRichEditCtrl copy;
    if (!copy.CreateEx(0, RICHEDIT_CLASSW, nullptr, WS_POPUP | ES_MULTILINE, 0, 0, 10, 10, nullptr, nullptr))
        return false;
    // The pieces are taken by moving the selection of the visible edit. Selection and scroll
    // position are saved here and put back after the loop, also when a piece failed.
    CHARRANGE crUser = {0, 0};
    GetSel(crUser);
    POINT ptScroll = {0, 0};
    SendMessage(EM_GETSCROLLPOS, 0, (LPARAM)&ptScroll);
    // Counts characters exactly, 1200 being the code page of UTF-16. A byte count or an estimate
    // would not fit the character positions used below.
    GETTEXTLENGTHEX gtl = {GTL_NUMCHARS | GTL_PRECISE, 1200};
    LONG nEnd = (LONG)SendMessage(EM_GETTEXTLENGTHEX, (WPARAM)&gtl, 0);
    std::vector<LONG> objects;
    for (LONG i = 0, n = m_pRichEditOle->GetObjectCount(); i < n; i++) {
        REOBJECT reo = {};
        reo.cbStruct = sizeof(reo);
        // Only the position is wanted. Without interfaces in the answer there are no references to
        // release.
        if (SUCCEEDED(m_pRichEditOle->GetObject(i, &reo, REO_GETOBJ_NO_INTERFACES))) objects.push_back(reo.cp);
    }
    std::sort(objects.begin(), objects.end());
    // The end of the text acts as one more object, so the text after the last picture is copied
    // too.
    objects.push_back(nEnd);
    bool bOk = true;
    LONG nStart = 0;
    // With objects at 3 and 8 and the end at 12, the pieces are 0 to 3, 4 to 8 and 9 to 12.
    // Objects side by side leave no text between them, and the test below skips the empty piece.
    for (LONG cp : objects) {
        if (cp > nStart) {
            std::string piece;
            SetSel(nStart, cp);
            bOk = StreamOutRange(SF_RTF | SFF_SELECTION, piece);
            if (!bOk) break;
            RtfReader reader = {&piece, 0};
            EDITSTREAM es = {(DWORD_PTR)&reader, 0, StreamInFromString};
            // Each piece goes in at the end of the copy. SFF_SELECTION makes StreamIn insert
            // there, where without it each piece would replace the ones before.
            copy.SetSel(-1, -1);
            copy.StreamIn(SF_RTF | SFF_SELECTION, es);
        }
        // An object takes up one character of the text, which is stepped over.
        nStart = cp + 1;
    }
    SetSel(crUser);
    SendMessage(EM_SETSCROLLPOS, 0, (LPARAM)&ptScroll);
    if (bOk) {
        // Drops what the failed first attempt left in the string.
        rtf.clear();
        EDITSTREAM es = {(DWORD_PTR)&rtf, 0, StreamOutToString};
        copy.StreamOut(SF_RTF, es);
        bOk = es.dwError == 0 && IsCompleteRtf(rtf);
    }
    copy.DestroyWindow();
    return bOk;
}

bool CRichEditCore::SaveMessage(const wchar_t* pszFileName) {
    if (pszFileName == nullptr || *pszFileName == 0 || m_hWnd == nullptr) return false;
    HANDLE hFile = ::CreateFileW(pszFileName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return false;
    std::string rtf;
    bool bOk = StreamOutRtf(rtf);
    DWORD dwWritten = 0;
    // Fewer bytes written than asked for counts as a failure, even when WriteFile itself reports
    // success.
    if (bOk) bOk = ::WriteFile(hFile, rtf.data(), (DWORD)rtf.size(), &dwWritten, nullptr) && dwWritten == rtf.size();
    ::CloseHandle(hFile);
    return bOk;
}

bool CRichEditCore::LoadMessage(const wchar_t* pszFileName) {
    if (pszFileName == nullptr || *pszFileName == 0 || m_hWnd == nullptr) return false;
    HANDLE hFile = ::CreateFileW(pszFileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return false;
    EDITSTREAM es = {(DWORD_PTR)hFile, 0, StreamInFromFile};
    // Without SFF_SELECTION the file replaces the whole content instead of being added to it.
    StreamIn(SF_RTF, es);
    ::CloseHandle(hFile);
    AfterInsert();
    return es.dwError == 0;
}

void CRichEditCore::RectifyPos(int nXPos, int nYPos, int nWidth, int nHeight, int nLeftIndent) {
    if (m_hWnd == nullptr) return;
    // Leaves room for the indent on the left and the bar on the right. A width of 300 with an
    // indent of 10 and a bar of 16 gives an edit 274 wide. Too small a width ends at 0 and never
    // goes negative.
    int cx = std::max(nWidth - nLeftIndent - m_nScrollWidth, 0);
    MoveWindow(nXPos + nLeftIndent, nYPos, cx, std::max(nHeight, 0));
}

int CRichEditCore::MeasureScrollMaximum() {
    // Without scroll bars of its own the control keeps no scroll range: its
    // own bottom, asked for and undone, is the maximum.
    // Nothing is drawn on the way (a hidden edit stays hidden); what was
    // waiting to be drawn (a line just inserted) stays invalid, as turning
    // the redraw off validates the window.
    bool bRedraw = (GetStyle() & WS_VISIBLE) != 0;
    HRGN hPending = bRedraw ? ::CreateRectRgn(0, 0, 0, 0) : nullptr;
    // NULLREGION means nothing is waiting to be drawn, and 0 is an error. In both cases there is
    // no region to restore.
    if (hPending != nullptr && ::GetUpdateRgn(m_hWnd, hPending, FALSE) <= NULLREGION) {
        ::DeleteObject(hPending);
        hPending = nullptr;
    }
    if (bRedraw) SendMessage(WM_SETREDRAW, FALSE, 0);
    POINT ptOld = {0, 0};
    SendMessage(EM_GETSCROLLPOS, 0, (LPARAM)&ptOld);
    // Goes straight to the control's own procedure. Sent as a normal message it would reach
    // OnVScroll, whose BeforeScroll in CTransRichEdit calls this method again.
    CWnd::DefWindowProc(WM_VSCROLL, SB_BOTTOM, 0);
    POINT ptEnd = {0, 0};
    SendMessage(EM_GETSCROLLPOS, 0, (LPARAM)&ptEnd);
    // Moves back only when the text really moved, so an edit already at its bottom is left alone.
    if (ptEnd.y != ptOld.y) SendMessage(EM_SETSCROLLPOS, 0, (LPARAM)&ptOld);
    if (bRedraw) SendMessage(WM_SETREDRAW, TRUE, 0);
    if (hPending != nullptr) {
        ::InvalidateRgn(m_hWnd, hPending, TRUE);
        ::DeleteObject(hPending);
    }
    return std::max((int)ptEnd.y, 0);
}

void CRichEditCore::MoveScrollBar(int nPos) {
    if (m_pScrollBar != nullptr && ::IsWindow(m_pScrollBar->GetSafeHwnd())) m_pScrollBar->SetScrollPos(nPos, TRUE);
}

// Takes the position from the control and makes the bar follow it. The range must be current,
// because the position is limited to m_nScrollMax.
void CRichEditCore::SyncScrollPosition() {
    POINT pt = {0, 0};
    SendMessage(EM_GETSCROLLPOS, 0, (LPARAM)&pt);
    int nPos = std::min(std::max((int)pt.y, 0), m_nScrollMax);
    // The bar can differ from m_nScrollPos, for example after the user dragged it, so both are
    // compared. When both agree the bar is not touched.
    if (nPos != m_nScrollPos || (m_pScrollBar != nullptr && m_pScrollBar->GetScrollPos() != nPos)) {
        m_nScrollPos = nPos;
        MoveScrollBar(nPos);
    }
}

void CRichEditCore::RectifyScrollBarV() {
    if (m_pScrollBar == nullptr || !::IsWindow(m_pScrollBar->GetSafeHwnd()) || m_hWnd == nullptr) return;
    // The order matters: the maximum is measured, the bar gets its range, and only then is the
    // position limited to that range.
    m_nScrollMax = MeasureScrollMaximum();
    m_pScrollBar->SetScrollRange(0, m_nScrollMax, TRUE);
    // The thumb stands where the text stands (at the bottom while new lines
    // scroll the text there).
    SyncScrollPosition();
}

// Handles requests from the bar, from the keyboard and from the edit itself. It works out the
// expected position and moves the thumb, then lets the control scroll and corrects the thumb to
// where the text went.
void CRichEditCore::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    // CTransRichEdit measures the range again here, so this must come before m_nScrollMax is used
    // below.
    BeforeScroll();
    CRect rcClient;
    GetClientRect(&rcClient);
    int nNew = m_nScrollPos;
    switch (nSBCode) {
    case SB_LINEUP:
        nNew = std::max(m_nScrollPos - m_nLineStep, 0);
        break;
    case SB_LINEDOWN:
        nNew = std::min(m_nScrollPos + m_nLineStep, m_nScrollMax);
        break;
    case SB_PAGEUP:
        nNew = std::max(m_nScrollPos - rcClient.Height(), 0);
        break;
    case SB_PAGEDOWN:
        nNew = std::min(m_nScrollPos + rcClient.Height(), m_nScrollMax);
        break;
    case SB_THUMBTRACK:
        // Small drags are ignored. With a step of 10 and the text at 100, a thumb at 105 changes
        // nothing and one at 110 moves the position.
        if (abs((int)nPos - m_nScrollPos) >= m_nLineStep) nNew = (int)nPos;
        break;
    case SB_TOP:
        nNew = 0;
        break;
    case SB_BOTTOM:
        nNew = m_nScrollMax;
        break;
    }
    // The user's own bar takes the focus to the edit; the requests the edit
    // posts itself as lines arrive leave the focus where the user has it.
    if (pScrollBar != nullptr && m_pScrollBar != nullptr && pScrollBar->GetSafeHwnd() == m_pScrollBar->GetSafeHwnd())
        SetFocus();
    // The thumb position arrives unchecked from the message, so it is limited here along with the
    // other results.
    nNew = std::min(std::max(nNew, 0), m_nScrollMax);
    if (nNew != m_nScrollPos) {
        m_nScrollPos = nNew;
        MoveScrollBar(nNew);
    }
    // Passes the message on with its original parameters, and the control scrolls its text by its
    // own rules.
    Default();
    // The control scrolls by its own lines: the bar follows where it went.
    SyncScrollPosition();
}

BOOL CRichEditCore::OnMouseWheel(UINT, short zDelta, CPoint) {
    BeforeScroll();
    // A turn towards the user has a negative delta. One notch of -120 moves position 100 to 160,
    // and the result stays between 0 and the maximum.
    int nNew = std::min(std::max(m_nScrollPos - zDelta / 2, 0), m_nScrollMax);
    if (nNew != m_nScrollPos) {
        m_nScrollPos = nNew;
        MoveScrollBar(nNew);
    }
    BOOL bResult = (BOOL)Default();
    SyncScrollPosition();
    return bResult;
}

BOOL CRichEditCore::PreTranslateMessage(MSG* pMsg) {
    // Only keys meant for the edit itself are taken, so a child window such as an inner scroll bar
    // keeps its own.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
        int nCode = -1;
        switch (pMsg->wParam) {
        case VK_SPACE:
        case VK_NEXT:
            nCode = SB_PAGEDOWN;
            break;
        case VK_PRIOR:
            nCode = SB_PAGEUP;
            break;
        case VK_END:
            nCode = SB_BOTTOM;
            break;
        case VK_HOME:
            nCode = SB_TOP;
            break;
        case VK_UP:
            nCode = SB_LINEUP;
            break;
        case VK_DOWN:
            nCode = SB_LINEDOWN;
            break;
        }
        // SB_LINEUP is 0, so "no scroll key" has to be -1 and the test must include 0.
        if (nCode >= 0) {
            // Uses the same path as the bar, but without a bar handle, so OnVScroll does not set
            // the focus. Returning TRUE consumes the key, and the control neither moves its caret
            // nor types the space.
            SendMessage(WM_VSCROLL, MAKEWPARAM(nCode, (WORD)m_nScrollPos), 0);
            return TRUE;
        }
    }
    return CRichEditCtrl::PreTranslateMessage(pMsg);
}

// Returns the command chosen through the hook, which OnRButtonDown then sends. The built-in menu
// sends its command itself, so the answer is 0 and the command does not run twice.
UINT CRichEditCore::TrackMenu(CMenu& menu, CPoint ptScreen) {
    if (g_pfnMenuHook != nullptr) return g_pfnMenuHook(m_hWnd, menu.m_hMenu, ptScreen);
    // The chosen command comes back to the edit as WM_COMMAND.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, this);
    return 0;
}

void CRichEditCore::OnRButtonDown(UINT, CPoint point) {
    if (m_dwMenuFlags == 0) {
        Default();
        return;
    }
    SetFocus();
    // One menu line: its bit in the menu flags, its command, its text, and whether it needs marked
    // text. A null text stands for a separator.
    struct Item {
        DWORD dwBit;
        UINT nId;
        const wchar_t* pszText;
        bool bNeedsSelection;
    };
    static const Item items[] = {
        {0x01, IDM_RICHEDIT_COPY, L"复制(&C) \tCtrl+C", true},
        {0x02, IDM_RICHEDIT_SELECTALL, L"全选(&A) \tCtrl+A", false},
        {0x04, IDM_RICHEDIT_CLEAR, L"删除(&D)", true},
        {0x08, IDM_RICHEDIT_CLEARALL, L"清除屏幕", false},
        {0, 0, nullptr, false},   // separator
        {0x10, IDM_RICHEDIT_SAVE, L"保存信息...", false},
    };
    CHARRANGE cr = {0, 0};
    GetSel(cr);
    bool bSelection = cr.cpMin != cr.cpMax;
    DWORD dwItems = m_dwMenuFlags - RICHEDIT_MENU_BASE;
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    for (const Item& item : items) {
        if (item.pszText == nullptr) {
            menu.AppendMenu(MF_SEPARATOR);
            continue;
        }
        // An item is shown when its own bit is set. A bit of RICHEDIT_MENU_BASE still present
        // after the subtraction shows it as well.
        if ((dwItems & (RICHEDIT_MENU_BASE | item.dwBit)) == 0) continue;
        // An item that needs marked text stays in the menu without a selection, but grayed.
        UINT nFlags = MF_STRING | (item.bNeedsSelection && !bSelection ? MF_GRAYED : MF_ENABLED);
        menu.AppendMenu(nFlags, item.nId, item.pszText);
    }
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    UINT nCommand = TrackMenu(menu, ptScreen);
    if (nCommand != 0) SendMessage(WM_COMMAND, MAKEWPARAM(nCommand, 0), 0);
}

// Does not check the link itself. A caller has to ask IsAllowedLink first, as OnLink does.
void CRichEditCore::OpenLink(const CString& strLink) {
    if (g_pfnOpenHook != nullptr) {
        g_pfnOpenHook(m_hWnd, strLink);
        return;
    }
    ::ShellExecuteW(nullptr, L"open", strLink, nullptr, nullptr, SW_SHOWNORMAL);
}

BOOL CRichEditCore::OnLink(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    ENLINK* pLink = (ENLINK*)pNMHDR;
    // Only a press or double click of the left button opens a link; mouse moves over it also
    // arrive here. FALSE lets the parent window receive the notification too.
    if (pLink->msg != WM_LBUTTONDOWN && pLink->msg != WM_LBUTTONDBLCLK) return FALSE;
    LONG nLength = pLink->chrg.cpMax - pLink->chrg.cpMin;
    if (pLink->chrg.cpMin < 0 || nLength <= 0 || nLength > kMaxLinkLength) return FALSE;
    // One place more than the text, because EM_GETTEXTRANGE also writes a terminating zero.
    std::vector<wchar_t> text((size_t)nLength + 1, 0);
    TEXTRANGEW tr = {pLink->chrg, text.data()};
    SendMessage(EM_GETTEXTRANGE, 0, (LPARAM)&tr);
    CString strLink(text.data());
    if (IsAllowedLink(strLink)) OpenLink(strLink);
    return FALSE;
}

void CRichEditCore::OnCopy() { Copy(); }

void CRichEditCore::OnSelectAll() { SetSel(0, -1); }

void CRichEditCore::OnClear() {
    ReplaceSel(L"");
    AfterInsert();
}

void CRichEditCore::OnClearAll() { CleanScreen(); }

void CRichEditCore::OnSave() {
    CFileDialog dlg(FALSE, L"RTF", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, L"文本文件(*.RTF)|*.RTF||", this);
    if (dlg.DoModal() != IDOK) return;
    if (!SaveMessage(dlg.GetPathName())) AfxMessageBox(L"目标路径不可写，信息保存失败！");
}

void CRichEditCore::OnDestroy() {
    // The interface belongs to the control, so it is given back while the window still exists.
    // Clearing the pointer keeps the destructor from releasing it twice.
    if (m_pRichEditOle != nullptr) m_pRichEditOle->Release();
    m_pRichEditOle = nullptr;
    SetOLECallback(nullptr);
    // The bar of CSkinRichEdit is a child of the parent window and would otherwise outlive the
    // edit.
    if (m_pScrollBar != nullptr && ::IsWindow(m_pScrollBar->GetSafeHwnd())) m_pScrollBar->DestroyWindow();
    CRichEditCtrl::OnDestroy();
}

// ---- CSkinRichEdit ----

BEGIN_MESSAGE_MAP(CSkinRichEdit, CRichEditCore)
    ON_WM_SIZE()
    ON_WM_MOVE()
END_MESSAGE_MAP()

CSkinRichEdit::CSkinRichEdit() { m_pScrollBar = &m_ScrollBar; }

CSkinRichEdit::~CSkinRichEdit() {}

bool CSkinRichEdit::IsValid() { return ZQIsValidAddress(this, sizeof(CSkinRichEdit), true); }

void CSkinRichEdit::OnSetUp() {
    ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    HideOwnScrollBars();
    SetUpEdit();
    CWnd* pParent = GetParent();
    // The bar stands beside the edit as a child of the same parent, so it needs one. The first
    // test stops a second set-up from creating another bar.
    if (m_ScrollBar.GetSafeHwnd() == nullptr && pParent != nullptr) {
        if (m_ScrollBar.CreateNoSize(WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_VERT, pParent, kScrollBarId, true, false,
                                     kScrollFill)) {
            m_ScrollBar.SetScrollSink(this);
            m_ScrollBar.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            // The width must be known before PlaceScrollBar uses it.
            m_nScrollWidth = m_ScrollBar.GetScrollWidth();
            PlaceScrollBar();
        }
    }
}

void CSkinRichEdit::OnSize(UINT nType, int cx, int cy) {
    CRichEditCore::OnSize(nType, cx, cy);
    PlaceScrollBar();
}

void CSkinRichEdit::OnMove(int x, int y) {
    CRichEditCore::OnMove(x, y);
    PlaceScrollBar();
}

void CSkinRichEdit::PlaceScrollBar() {
    CWnd* pParent = GetParent();
    if (m_ScrollBar.GetSafeHwnd() != nullptr && pParent != nullptr) {
        CRect rc;
        GetWindowRect(&rc);
        // The edit's rectangle comes in screen coordinates, while the bar is placed in those of
        // their common parent.
        pParent->ScreenToClient(&rc);
        // The bar begins where the edit ends: an edit from 10 to 284 with a bar of 16 has its bar
        // from 284 to 300. RectifyPos of the edit leaves this strip free.
        m_ScrollBar.RectifyPos(rc.right, rc.top, m_nScrollWidth, rc.Height());
    }
    // A new width wraps the lines differently, so the range is measured again.
    RectifyScrollBarV();
}

// ---- CTransRichEdit ----

BEGIN_MESSAGE_MAP(CTransRichEdit, CRichEditCore)
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CTransRichEdit::CTransRichEdit() { m_pScrollBar = &m_ScrollBar; }

CTransRichEdit::~CTransRichEdit() {}

bool CTransRichEdit::IsValid() { return ZQIsValidAddress(this, sizeof(CTransRichEdit), true); }

BOOL CTransRichEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateEx(WS_EX_TRANSPARENT, dwStyle, rect, pParentWnd, nID);
}

BOOL CTransRichEdit::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // The window class exists only after the rich edit library has been loaded, so this comes
    // before the creation.
    if (!AfxInitRichEdit2()) return FALSE;
    if (!CRichEditCore::CreateEx(dwExStyle | WS_EX_TRANSPARENT, RICHEDIT_CLASSW, nullptr, dwStyle | WS_CHILD, rect,
                                 pParentWnd, nID))
        return FALSE;
    HideOwnScrollBars();
    CreateScrollBar();
    return TRUE;
}

void CTransRichEdit::CreateScrollBar() {
    if (m_ScrollBar.GetSafeHwnd() != nullptr) return;
    // Here the bar is a child of the edit itself and lies inside its client area, so hiding or
    // destroying the edit takes it along.
    if (!m_ScrollBar.CreateNoSize(WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_VERT, this, kScrollBarId, false,
                                  kScrollFill))
        return;
    m_ScrollBar.SetScrollSink(this);
    m_ScrollBar.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_nScrollWidth = m_ScrollBar.GetScrollWidth();
    CRect rc;
    GetClientRect(&rc);
    // The edit got its size before the bar existed. This call gives the text its right margin and
    // puts the bar in place.
    OnSize(SIZE_RESTORED, rc.Width(), rc.Height());
}

void CTransRichEdit::OnSetUp() {
    ModifyStyle(0, WS_CLIPSIBLINGS);
    SetUpEdit();
    // Comes from the set-up, so the hook is installed both for a created edit and for an attached
    // one.
    CPaintHooker::Hook(m_hWnd);
}

void CTransRichEdit::AfterInsert() {
    RectifyScrollBarV();
    // The window is transparent, so what lies behind it has to be drawn again with the text. The
    // whole edit is therefore redrawn, including the bar inside it.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN);
}

void CTransRichEdit::BeforeScroll() {
    if (m_ScrollBar.GetSafeHwnd() == nullptr) return;
    // Refreshes the range before each scroll, so the limits in OnVScroll and OnMouseWheel match
    // the present text.
    m_nScrollMax = MeasureScrollMaximum();
    m_ScrollBar.SetScrollRange(0, m_nScrollMax, TRUE);
}

void CTransRichEdit::OnSize(UINT nType, int cx, int cy) {
    CRichEditCore::OnSize(nType, cx, cy);
    if (m_ScrollBar.GetSafeHwnd() != nullptr) {
        // The text keeps clear of the bar inside the edit.
        SendMessage(EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, m_nScrollWidth));
        // The bar takes the right edge of the client area: with a width of 200 and a bar of 16 it
        // starts at 184.
        m_ScrollBar.RectifyPos(cx - m_nScrollWidth, 0, m_nScrollWidth, cy);
    }
    RectifyScrollBarV();
}

void CTransRichEdit::OnShowWindow(BOOL bShow, UINT nStatus) {
    CRichEditCore::OnShowWindow(bShow, nStatus);
    if (m_ScrollBar.GetSafeHwnd() != nullptr) m_ScrollBar.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}
