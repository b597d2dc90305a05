/*
 * Downloads game installers over HTTP, runs them silently and shows the transfers in a paged list
 * window. CDlgDownLoad owns a list of CDownLoadItem objects. Each item fetches one file through
 * m_DownLoad, receives head, data and status callbacks as the sink, renames and launches the file,
 * then polls the installer process by timer. Items report status changes by sending
 * WM_DOWNLOAD_NOTIFY synchronously to the dialog, which deletes finished items and destroys itself
 * when the list is empty. Byte counts and speed are not reported; a repaint timer picks them up.
 */
#include "hall/plaza/DlgDownLoad.h"
#include "hall/frame/FileSignature.h"
#include "hall/frame/GlobalUnits.h"
#include "components/courier/Courier.h"
#include "controls/SkinImage.h"
#include "controls/SkinWndObject.h"
#include <shlobj.h>
#include <algorithm>

namespace {

// Marks "no row" in the WORD index fields; every comparison against an item index has to allow for
// it.
const WORD kNone = 0xFFFF;
const UINT_PTR IDT_FLASH = 100;
const UINT_PTR IDT_REPAINT = 101;
// Runs on the item's own window, while the two timers above belong to the dialog.
const UINT_PTR IDT_INSTALL = 200;
const UINT kItemWindowID = 100;
// Magenta pixels in the dialog's bitmaps are treated as transparent.
const COLORREF kKey = RGB(255, 0, 255);

// HallRes's bitmaps of the dialog.
const UINT IDB_DOWNLOAD_HEAD = 1242;
const UINT IDB_DOWNLOAD_FOOT = 1243;
const UINT IDB_DOWNLOAD_ROWS = 1244;
const UINT IDB_DOWNLOAD_BUTTON = 1245;
const UINT IDB_DOWNLOAD_PREV = 1231;
const UINT IDB_DOWNLOAD_NEXT = 1232;

// Returns nullptr while the resource module has no interface. Callers then go without bitmaps
// instead of failing.
HINSTANCE HallResInstance() {
    IHallResource* pResource = g_GlobalUnits.m_HallResourceModule.m_pInterface;
    return pResource != nullptr ? pResource->GetResInstance() : nullptr;
}

// Width and height of a HallRes bitmap (0 x 0 when missing).
SIZE HallBitmapSize(UINT uID) {
    // A 0 x 0 answer makes the layout code treat the part as absent. The bitmap is loaded and
    // deleted again on every call, so the caller has no handle to release.
    SIZE Size = {0, 0};
    HINSTANCE hRes = HallResInstance();
    HBITMAP hBitmap = hRes != nullptr ? (HBITMAP)::LoadImageW(hRes, MAKEINTRESOURCEW(uID), IMAGE_BITMAP, 0, 0, 0)
                                      : nullptr;
    if (hBitmap == nullptr) return Size;
    BITMAP Info = {};
    ::GetObjectW(hBitmap, sizeof(Info), &Info);
    ::DeleteObject(hBitmap);
    Size.cx = Info.bmWidth;
    Size.cy = Info.bmHeight;
    return Size;
}

const wchar_t* StatusText(BYTE cbStatus) {
    switch (cbStatus) {
    case DOWNLOAD_STATUS_CONNECT: return L"正在连接";
    case DOWNLOAD_STATUS_LOADING: return L"正在下载";
    case DOWNLOAD_STATUS_INSTALL: return L"正在安装";
    case DOWNLOAD_STATUS_FAILED: return L"下载失败";
    case DOWNLOAD_STATUS_FINISH: return L"安装成功";
    default: return L"";
    }
}

}  // namespace

// Takes the last path segment before any query: "/games/setup.exe?v=2" gives "setup.exe". A path
// ending in a slash gives an empty segment and fails. Once the buffer is known to be usable it is
// emptied, so every later failure leaves an empty string.
bool GetDownLoadFileName(const wchar_t* pszUrlPath, wchar_t* pszName, size_t cchName) {
    if (pszName == nullptr || cchName == 0) return false;
    pszName[0] = 0;
    if (pszUrlPath == nullptr) return false;
    const wchar_t* pszEnd = wcschr(pszUrlPath, L'?');
    if (pszEnd == nullptr) pszEnd = pszUrlPath + wcslen(pszUrlPath);
    const wchar_t* pszStart = pszUrlPath;
    for (const wchar_t* p = pszUrlPath; p < pszEnd; p++)
        if (*p == L'/') pszStart = p + 1;
    size_t nLength = (size_t)(pszEnd - pszStart);
    // A length equal to cchName is refused too, since the terminator needs one more character.
    if (nLength == 0 || nLength >= cchName) return false;
    // Control characters and those that Windows forbids or gives a meaning in file names are
    // refused. The backslash and colon matter most, because they could name another folder or
    // drive.
    for (const wchar_t* p = pszStart; p < pszEnd; p++)
        if (*p < 0x20 || wcschr(L"\\:*?\"<>|", *p) != nullptr) return false;
    // "." and ".." pass the character test but name folders.
    if ((nLength == 1 && pszStart[0] == L'.') || (nLength == 2 && pszStart[0] == L'.' && pszStart[1] == L'.'))
        return false;
    wmemcpy(pszName, pszStart, nLength);
    pszName[nLength] = 0;
    return true;
}

DWORD GetDownLoadPercent(DWORD dwReceived, DWORD dwTotal) {
    if (dwTotal == 0) return 0;
    // The product is formed in 64 bits: 50,000,000 bytes times 100 is 5,000,000,000, which no
    // longer fits a DWORD.
    unsigned long long nPercent = (unsigned long long)dwReceived * 100ULL / dwTotal;
    // More bytes than announced still shows as 100, which keeps the progress bar inside its
    // column.
    return nPercent > 100 ? 100 : (DWORD)nPercent;
}

// Fills pszURL with the request address. Buffers above 260 characters are refused, and a failure
// after the first check leaves the string empty. The last parameter is inverted: cbPackage 0 sends
// Update=1, any other value sends Update=0.
bool BuildDownLoadURL(const wchar_t* pszHost, DWORD dwUserStationID, int nLobbyStationID, DWORD dwLobbyVersion,
                      WORD wKindID, BYTE cbPackage, wchar_t* pszURL, size_t cchURL) {
    if (pszURL == nullptr || cchURL == 0) return false;
    pszURL[0] = 0;
    if (pszHost == nullptr || cchURL > 260) return false;
    int n = _snwprintf(pszURL, cchURL,
                       L"http://%s/Download.aspx?UserStationID=%d&LobbyStationID=%d&LobbyVersion=%d&KindID=%d"
                       L"&Update=%d",
                       pszHost, (int)dwUserStationID, nLobbyStationID, (int)dwLobbyVersion, (int)wKindID,
                       cbPackage == 0 ? 1 : 0);
    // _snwprintf returns a negative number when the text is cut, and exactly cchURL when it fits
    // without a terminator. Both count as failure.
    if (n < 0 || (size_t)n >= cchURL) {
        pszURL[0] = 0;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDownLoadItem, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CDownLoadItem::CDownLoadItem()
    : m_cbStatus(DOWNLOAD_STATUS_NONE), m_dwSpeed(0), m_dwSampleBytes(0), m_dwSampleTick(0), m_dwReceived(0),
      m_dwTotal(0), m_wKindID(0), m_wServerID(0), m_cbPackage(0), m_hFile(INVALID_HANDLE_VALUE), m_pOwner(nullptr) {
    m_szName[0] = m_szFilePath[0] = m_szURL[0] = 0;
    // Zero handles mean that no installer has been started; OnTimer, Install and the destructor
    // test for this.
    memset(&m_ProcessInfo, 0, sizeof(m_ProcessInfo));
}

// Ends the item in whatever state it is. Closing the process handles does not stop an installer
// that is already running.
CDownLoadItem::~CDownLoadItem() {
    if (GetSafeHwnd() != nullptr) DestroyWindow();
    m_DownLoad.CloseDownLoad();
    CloseFile();
    if (m_ProcessInfo.hProcess != nullptr) CloseHandle(m_ProcessInfo.hProcess);
    if (m_ProcessInfo.hThread != nullptr) CloseHandle(m_ProcessInfo.hThread);
}

// Deletes the object itself, so the caller must not use its pointer afterwards.
bool CDownLoadItem::Release() {
    if (IsValid()) delete this;
    return true;
}

void* CDownLoadItem::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(IDownLoadSink, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE_IZQUNKNOWN(IDownLoadSink, Guid, dwQueryVer);
    return nullptr;
}

// Resetting the handle lets the failure, cancel and destructor paths call this repeatedly without
// closing a handle twice.
void CDownLoadItem::CloseFile() {
    if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

// SendMessage returns only after CDlgDownLoad::OnItemNotify has run. With status FINISH that
// handler deletes this item, so after such a call no member may be touched.
void CDownLoadItem::Notify() {
    if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr)
        m_pOwner->SendMessage(WM_DOWNLOAD_NOTIFY, (WPARAM)this, 0);
}

// Accepts a new or a failed item, so a running transfer cannot be started twice. The result is
// true even when the transfer could not begin; that failure shows in the status, which FailItem
// has then set to FAILED.
bool CDownLoadItem::StartDownLoad(const wchar_t* pszName, WORD wKindID, WORD wServerID, BYTE cbPackage) {
    if (m_cbStatus != DOWNLOAD_STATUS_NONE && m_cbStatus != DOWNLOAD_STATUS_FAILED) return false;
    m_dwSpeed = m_dwSampleBytes = 0;
    // The first speed sample is measured from here, so it includes the time spent connecting.
    m_dwSampleTick = GetTickCount();
    m_dwReceived = m_dwTotal = 0;
    m_wKindID = wKindID;
    m_wServerID = wServerID;
    m_cbPackage = cbPackage;
    lstrcpynW(m_szName, pszName != nullptr ? pszName : L"", 32);
    m_cbStatus = DOWNLOAD_STATUS_CONNECT;
    BuildDownLoadURL(g_GlobalUnits.GetSettings().szDownloadHost, g_GlobalUnits.m_LogonUser.dwStationID,
                     g_GlobalUnits.GetStationID(), LOBBY_VERSION, wKindID, cbPackage, m_szURL, 260);
    Notify();
    // The double cast reaches IZQUnknown by way of IDownLoadSink, the same route QueryInterface
    // uses.
    if (!m_DownLoad.PerformDownLoad(m_szURL, static_cast<IZQUnknown*>(static_cast<IDownLoadSink*>(this)))) {
        AssertCode(false, L"DlgDownLoad.cpp", __LINE__);
        FailItem();
    }
    return true;
}

// Leaves the status at FAILED, not at a separate cancelled state. OnItemNotify therefore keeps the
// item in the list, and CancelSelected can remove it afterwards by its index.
void CDownLoadItem::CancelDownLoad() {
    if (GetSafeHwnd() != nullptr) DestroyWindow();
    m_DownLoad.CloseDownLoad();
    m_cbStatus = DOWNLOAD_STATUS_FAILED;
    CloseFile();
    Notify();
}

// Common end for failures of start, head and install. Destroying the item window also stops the
// install timer. The item stays in the list as FAILED, the state from which StartDownLoad accepts
// a retry.
void CDownLoadItem::FailItem() {
    if (GetSafeHwnd() != nullptr) DestroyWindow();
    m_DownLoad.CloseDownLoad();
    m_cbStatus = DOWNLOAD_STATUS_FAILED;
    CloseFile();
    Notify();
}

// Opens the target file once the size and path of the answer are known. On false the item has
// already been failed and the dialog told.
bool CDownLoadItem::OnDownLoadHead(DWORD dwTotalFileSize, const wchar_t* pszEntityTag, const wchar_t* pszUrlPath) {
    m_dwTotal = dwTotalFileSize;
    AssertCode(m_hFile == INVALID_HANDLE_VALUE, L"DlgDownLoad.cpp", __LINE__);
    CloseFile();
    m_szFilePath[0] = 0;
    // Only a plain file name: the answer's path must not lead out of the folder.
    wchar_t szName[MAX_PATH], szFolder[MAX_PATH];
    if (!GetDownLoadFileName(pszUrlPath, szName, MAX_PATH) ||
        FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, szFolder))) {
        AssertCode(false, L"DlgDownLoad.cpp", __LINE__);
        FailItem();
        return false;
    }
    // The extra ".ZQ" keeps an unfinished file apart from the real name: "setup.exe" is written as
    // "setup.exe.ZQ" and renamed by Install. The suffix length of 3 is relied on there.
    int n = _snwprintf(m_szFilePath, MAX_PATH, L"%s\\%s.ZQ", szFolder, szName);
    if (n < 0 || n >= MAX_PATH) {
        // An empty path makes Install refuse at its length check.
        m_szFilePath[0] = 0;
        FailItem();
        return false;
    }
    CreateDirectoryW(szFolder, nullptr);
    // CREATE_ALWAYS empties a file left by an earlier attempt. A retry thus starts at byte zero,
    // in step with the counters that StartDownLoad resets.
    m_hFile = CreateFileW(m_szFilePath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_hFile == INVALID_HANDLE_VALUE) {
        FailItem();
        return false;
    }
    return true;
}

// Appends a block to the file and updates the counters without notifying the dialog, whose 200 ms
// repaint timer shows the new values.
bool CDownLoadItem::OnDownLoadData(void* pData, WORD wDataSize) {
    DWORD dwWritten = 0;
    if (m_hFile != INVALID_HANDLE_VALUE) WriteFile(m_hFile, pData, wDataSize, &dwWritten, nullptr);
    m_dwReceived += wDataSize;
    DWORD dwNow = GetTickCount();
    // A new speed is taken once at least 2000 ms have passed since the last sample. The unsigned
    // difference stays right when the tick count wraps to zero.
    if (dwNow - m_dwSampleTick >= 2000) {
        // Bytes per millisecond equal thousands of bytes per second: 300,000 bytes in 2,000 ms
        // give 150, drawn as 150 KB/S.
        m_dwSpeed = (m_dwReceived - m_dwSampleBytes) / (dwNow - m_dwSampleTick);
        m_dwSampleBytes = m_dwReceived;
        m_dwSampleTick = dwNow;
    }
    return true;
}

// Turns transfer states into item states. Idle is taken as the end of the transfer and leads
// straight into the install.
bool CDownLoadItem::OnDownLoadStatus(enDownLoadStatus DownLoadStatus) {
    switch (DownLoadStatus) {
    case DownLoadStatus_Receiving:
        m_cbStatus = DOWNLOAD_STATUS_LOADING;
        Notify();
        return true;
    case DownLoadStatus_Idle:
        m_cbStatus = DOWNLOAD_STATUS_INSTALL;
        // Success here means only that the installer was started. The item stays at INSTALL until
        // OnTimer sees the process end.
        if (Install()) {
            Notify();
            return true;
        }
        FailItem();
        return false;
    default:
        return true;
    }
}

// The error code is not kept. The item stays in the list as FAILED, where the user can retry or
// cancel it.
bool CDownLoadItem::OnDownLoadError(int nErrorCode) {
    m_cbStatus = DOWNLOAD_STATUS_FAILED;
    CloseFile();
    Notify();
    return true;
}

// Renames the finished file, checks it, starts it and sets up the polling timer. It sends no
// notification itself; on false OnDownLoadStatus fails the item.
bool CDownLoadItem::Install() {
    // The handle was opened without delete sharing, so the rename below would fail while it is
    // still open.
    CloseFile();
    size_t nLength = wcslen(m_szFilePath);
    // Anything not longer than ".ZQ" holds no file name, which includes the empty path left by a
    // failed head.
    if (nLength <= 3) return false;
    wchar_t szFinal[MAX_PATH];
    // The count passed to lstrcpynW includes the terminator. "setup.exe.ZQ" has 12 characters, so
    // the count is 10 and "setup.exe" is copied with its null.
    lstrcpynW(szFinal, m_szFilePath, (int)(nLength - 3 + 1));
    DeleteFileW(szFinal);
    if (!MoveFileExW(m_szFilePath, szFinal, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        AssertCode(false, L"DlgDownLoad.cpp", __LINE__);
        return false;
    }
    // Only an installer signed by the platform's publisher is run.
    if (!VerifyFileSignature(szFinal, ReadSignaturePolicy())) return false;
    // Quotes and switch add 14 characters. A path of at most 259 less the 3 of ".ZQ" therefore
    // needs 270, within the 275 that may be written. The quotes keep a folder name with spaces in
    // one argument, and CreateProcessW requires the command line to be writable.
    wchar_t szCommand[MAX_PATH + 16];
    _snwprintf(szCommand, MAX_PATH + 15, L"\"%s\" /VERYSILENT", szFinal);
    szCommand[MAX_PATH + 15] = 0;
    // A retried item may still hold the handles of its previous installer; they are closed before
    // the structure is reused.
    if (m_ProcessInfo.hProcess != nullptr) CloseHandle(m_ProcessInfo.hProcess);
    if (m_ProcessInfo.hThread != nullptr) CloseHandle(m_ProcessInfo.hThread);
    memset(&m_ProcessInfo, 0, sizeof(m_ProcessInfo));
    STARTUPINFOW StartInfo = {};
    StartInfo.cb = sizeof(StartInfo);
    if (!CreateProcessW(szFinal, szCommand, nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE, nullptr, nullptr,
                        &StartInfo, &m_ProcessInfo)) {
        memset(&m_ProcessInfo, 0, sizeof(m_ProcessInfo));
        AssertCode(false, L"DlgDownLoad.cpp", __LINE__);
        return false;
    }
    // The item window is an invisible child of no size that exists to receive WM_TIMER. Polling
    // through it keeps the dialog responsive while the installer runs.
    if (GetSafeHwnd() == nullptr && m_pOwner != nullptr)
        Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), m_pOwner, kItemWindowID);
    SetTimer(IDT_INSTALL, 100, nullptr);
    return true;
}

void CDownLoadItem::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != IDT_INSTALL) return;
    if (m_ProcessInfo.hProcess == nullptr) {
        AssertCode(false, L"DlgDownLoad.cpp", __LINE__);
        FailItem();
        return;
    }
    // A wait of zero milliseconds only asks whether the process has ended. If it has not, the next
    // tick asks again.
    if (WaitForSingleObject(m_ProcessInfo.hProcess, 0) != WAIT_OBJECT_0) return;
    // Destroying the window ends the timer before the dialog is told. Notify has to stay last,
    // because OnItemNotify deletes this item when it sees FINISH.
    DestroyWindow();
    m_cbStatus = DOWNLOAD_STATUS_FINISH;
    Notify();
}

// ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgDownLoad, CDialog)
    ON_MESSAGE(WM_DOWNLOAD_NOTIFY, OnItemNotify)
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgDownLoad::CDlgDownLoad()
    : CDialog(IDD_DOWNLOAD), m_wInitialised(0), m_wCurrentPage(0), m_wPageCount(0), m_wPageRows(0),
      m_wSelectItem(kNone), m_wHotItem(kNone), m_wFlashItem(kNone), m_wFlashCount(kNone), m_nRowWidth(0),
      m_nRowHeight(0), m_nProgressLength(240), m_nProgressHeight(17) {}

// With a window present, OnDestroy has already deleted the items and emptied the array. The loop
// covers items held without a window.
CDlgDownLoad::~CDlgDownLoad() {
    if (GetSafeHwnd() != nullptr) DestroyWindow();
    for (int i = 0; i < m_ItemArray.GetCount(); i++) delete m_ItemArray[i];
    m_ItemArray.RemoveAll();
}

void CDlgDownLoad::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CDlgDownLoad::PreTranslateMessage(MSG* pMsg) {
    // Swallowed because CDialog would otherwise turn Escape into a cancel and Enter into a press
    // of the default button.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL CDlgDownLoad::OnInitDialog() {
    CDialog::OnInitDialog();
    m_wSelectItem = m_wHotItem = m_wFlashItem = m_wFlashCount = kNone;
    m_wInitialised = 1;
    m_wCurrentPage = m_wPageCount = m_wPageRows = 0;
    // Drives the visible progress, since arriving data sends no notification.
    SetTimer(IDT_REPAINT, 200, nullptr);
    HINSTANCE hRes = HallResInstance();
    m_btPrev.SubclassDlgItem(IDC_DOWNLOAD_PREV, this);
    m_btNext.SubclassDlgItem(IDC_DOWNLOAD_NEXT, this);
    m_btCancelAll.SubclassDlgItem(IDCANCEL, this);
    m_btCancelOne.SubclassDlgItem(IDC_DOWNLOAD_CANCEL_ONE, this);
    m_btRetry.SubclassDlgItem(IDC_DOWNLOAD_RETRY, this);
    m_btClose.SubclassDlgItem(IDC_DOWNLOAD_CLOSE, this);
    m_btMin.SubclassDlgItem(IDC_DOWNLOAD_MIN, this);
    if (hRes != nullptr) {
        m_btPrev.SetButtonImage(IDB_DOWNLOAD_PREV, hRes, false, true, kKey);
        m_btNext.SetButtonImage(IDB_DOWNLOAD_NEXT, hRes, false, true, kKey);
        m_btCancelAll.SetButtonImage(IDB_DOWNLOAD_BUTTON, hRes, false, true, kKey);
        m_btCancelOne.SetButtonImage(IDB_DOWNLOAD_BUTTON, hRes, false, true, kKey);
        m_btRetry.SetButtonImage(IDB_DOWNLOAD_BUTTON, hRes, false, true, kKey);
    }
    CSkinWndAttribute* pSkin = CSkinWndObject::GetSkinAttribute();
    tagImageLoadInfo Info;
    pSkin->m_ImageButtonClose.GetLoadInfo(Info);
    if (Info.uResourceID != 0) m_btClose.SetButtonImage(Info.uResourceID, Info.hResourceDLL, false, true, kKey);
    pSkin->m_ImageButtonMin.GetLoadInfo(Info);
    if (Info.uResourceID != 0) m_btMin.SetButtonImage(Info.uResourceID, Info.hResourceDLL, false, true, kKey);
    SetWindowText(L"游戏下载");
    HICON hIcon = (HICON)::LoadImageW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(128), IMAGE_ICON, 16, 16, 0);
    if (hIcon != nullptr) SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)hIcon);
    // Comes after the buttons are bound, because it enables, measures and moves them.
    RectifyDialog();
    return TRUE;
}

// True for any item in the list, failed ones included, until it is finished or cancelled.
bool CDlgDownLoad::IsDownLoading(WORD wKindID) {
    for (int i = 0; i < m_ItemArray.GetCount(); i++)
        if (m_ItemArray[i]->GetKindID() == wKindID) return true;
    return false;
}

// Keeps one item per wKindID. A second request for the same kind shows the window and highlights
// the existing row, without restarting it even if it has failed.
bool CDlgDownLoad::AddDownLoad(const wchar_t* pszName, WORD wKindID, WORD wServerID, BYTE cbPackage) {
    for (int i = 0; i < m_ItemArray.GetCount(); i++) {
        if (m_ItemArray[i]->GetKindID() != wKindID) continue;
        ShowWindow(SW_SHOW);
        SetForegroundWindow();
        m_wFlashItem = (WORD)i;
        m_wFlashCount = 0;
        SetTimer(IDT_FLASH, 150, nullptr);
        Invalidate(FALSE);
        return true;
    }
    CDownLoadItem* pItem = new (std::nothrow) CDownLoadItem;
    if (pItem == nullptr) {
        AssertCode(false, L"DlgDownLoad.cpp", __LINE__);
        return false;
    }
    // The item must be in the array and know its owner before it starts, since StartDownLoad
    // notifies the dialog before returning.
    m_ItemArray.Add(pItem);
    pItem->SetOwner(this);
    pItem->StartDownLoad(pszName, wKindID, wServerID, cbPackage);
    // The start may already have failed and been cancelled away.
    if (GetSafeHwnd() == nullptr) return true;
    RectifyDialog();
    ShowWindow(SW_SHOW);
    SetForegroundWindow();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    return true;
}

// Brings both item buttons in line with the selected row. Cancel is off during INSTALL, when the
// installer process is already running. Retry is on only for FAILED.
void CDlgDownLoad::UpdateItemButtons() {
    if (m_btCancelOne.GetSafeHwnd() == nullptr) return;
    bool bSelected = m_wSelectItem != kNone && m_wSelectItem < m_ItemArray.GetCount();
    BYTE cbStatus = bSelected ? m_ItemArray[m_wSelectItem]->GetStatus() : DOWNLOAD_STATUS_NONE;
    m_btCancelOne.EnableWindow(bSelected && cbStatus != DOWNLOAD_STATUS_INSTALL);
    m_btRetry.EnableWindow(bSelected && cbStatus == DOWNLOAD_STATUS_FAILED);
}

// Recomputes paging, selection, buttons and window size from the item count. It must follow every
// change to m_ItemArray, since DeleteItem does none of this.
void CDlgDownLoad::RectifyDialog() {
    int nCount = m_ItemArray.GetCount();
    // Three rows are shown at least and ten at most. 12 items give 10 rows and (12 + 9) / 10 = 2
    // pages; 5 items give 5 rows and one page; no items give 3 empty rows and 0 pages.
    m_wPageRows = nCount < 3 ? 3 : (nCount > 9 ? 10 : (WORD)nCount);
    m_wPageCount = (WORD)((nCount + m_wPageRows - 1) / m_wPageRows);
    // Removing the only item of the last page moves the view back by one page.
    if (m_wPageCount > 0 && m_wCurrentPage >= m_wPageCount) m_wCurrentPage = m_wPageCount - 1;
    if (m_wPageCount == 0) m_wCurrentPage = 0;
    int nFirst = m_wCurrentPage * m_wPageRows;
    // With no items this gives -1, below nFirst, which is how the selection code further down
    // recognises an empty page.
    int nLast = std::min(nFirst + m_wPageRows, nCount) - 1;
    // A highlight outside the page is dropped, whereas the selection is moved to the nearest row.
    // If index 11 of 12 items is deleted while selected, nLast becomes 10 and so does the
    // selection.
    if (m_wHotItem != kNone && (m_wHotItem < nFirst || m_wHotItem > nLast)) m_wHotItem = kNone;
    if (m_wSelectItem != kNone) {
        if (nLast < nFirst)
            m_wSelectItem = kNone;
        else
            m_wSelectItem = (WORD)std::max(nFirst, std::min((int)m_wSelectItem, nLast));
    }
    if (GetSafeHwnd() == nullptr) return;
    m_btPrev.EnableWindow(m_wCurrentPage > 0);
    m_btNext.EnableWindow(m_wPageCount > 0 && m_wCurrentPage + 1 < m_wPageCount);
    UpdateItemButtons();

    SIZE Head = HallBitmapSize(IDB_DOWNLOAD_HEAD), Rows = HallBitmapSize(IDB_DOWNLOAD_ROWS);
    SIZE Foot = HallBitmapSize(IDB_DOWNLOAD_FOOT);
    m_nRowWidth = Rows.cx;
    // The bitmap stacks three row pictures: normal, hot and selected.
    m_nRowHeight = Rows.cy / 3;
    CRect rcWindow(0, 0, m_nRowWidth, Head.cy + m_wPageRows * m_nRowHeight + Foot.cy);
    CalcWindowRect(&rcWindow);
    // A change of size also raises OnWindowPosChanged, which places the buttons along the bottom
    // edge.
    SetWindowPos(nullptr, 0, 0, rcWindow.Width(), rcWindow.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect rcClose;
    m_btClose.GetWindowRect(&rcClose);
    CRect rcMin;
    m_btMin.GetWindowRect(&rcMin);
    int xClose = rcWindow.Width() - 5 - rcClose.Width();
    m_btClose.SetWindowPos(nullptr, xClose, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_btMin.SetWindowPos(nullptr, xClose - rcMin.Width(), 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The right and bottom edges of a region are exclusive, hence the added 1.
    HRGN hRegion = CreateRoundRectRgn(0, 0, rcWindow.Width() + 1, rcWindow.Height() + 1, 9, 9);
    // After a successful SetWindowRgn the system owns the region, so it is deleted here only on
    // failure.
    if (hRegion != nullptr && SetWindowRgn(hRegion, TRUE) == 0) DeleteObject(hRegion);
}

void CDlgDownLoad::OnWindowPosChanged(WINDOWPOS* lpWndPos) {
    CDialog::OnWindowPosChanged(lpWndPos);
    // The message can arrive while the dialog is being created or destroyed, when the buttons are
    // not available for layout.
    if (m_wInitialised == 0) return;
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcPrev, rcButton;
    m_btPrev.GetWindowRect(&rcPrev);
    m_btPrev.SetWindowPos(nullptr, 10, rcClient.Height() - 11 - rcPrev.Height(), 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect rcNext;
    m_btNext.GetWindowRect(&rcNext);
    // 15 is the left margin of 10 plus a gap of 5 after the previous button.
    m_btNext.SetWindowPos(nullptr, rcPrev.Width() + 15, rcClient.Height() - 11 - rcNext.Height(), 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CSkinButton* pButtons[3] = {&m_btCancelAll, &m_btCancelOne, &m_btRetry};
    // Two gaps of 20 between three buttons. With a client width of 500 and buttons of 80 the total
    // is 280, so they start at 110, 210 and 310.
    int nTotal = 40;
    for (CSkinButton* pButton : pButtons) {
        pButton->GetWindowRect(&rcButton);
        nTotal += rcButton.Width();
    }
    int x = (rcClient.Width() - nTotal) / 2;
    for (CSkinButton* pButton : pButtons) {
        pButton->GetWindowRect(&rcButton);
        pButton->SetWindowPos(nullptr, x, rcClient.Height() - 9 - rcButton.Height(), 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        x += rcButton.Width() + 20;
    }
}

// Returns an index into the whole list, not a row on the page: the second row of the second page,
// at 10 rows each, is 11. Points beside the rows, or on rows without an item, give kNone.
WORD CDlgDownLoad::HitTest(int x, int y) {
    CRect rcClient;
    GetClientRect(&rcClient);
    if (x < 4 || x >= rcClient.Width() - 4 || m_nRowHeight <= 0) return kNone;
    int nHead = HallBitmapSize(IDB_DOWNLOAD_HEAD).cy;
    int nFirst = m_wPageRows * m_wCurrentPage;
    // More than one page arises only with 10 rows per page, so 10 is the right limit; a shorter
    // page is limited by the items left.
    int nRows = std::min(m_ItemArray.GetCount() - nFirst, 10);
    if (y < nHead || y >= nHead + nRows * m_nRowHeight) return kNone;
    return (WORD)(nFirst + (y - nHead) / m_nRowHeight);
}

// Passing on kNone from HitTest clears the selection, as it lies beyond the item count.
void CDlgDownLoad::SelectItem(WORD wIndex) {
    m_wSelectItem = wIndex < m_ItemArray.GetCount() ? wIndex : kNone;
    UpdateItemButtons();
    Invalidate(FALSE);
}

// Runs inside the item's own SendMessage call. A finished item is deleted here, and the last one
// takes the window with it. Other states leave the list alone and at most refresh the buttons.
LRESULT CDlgDownLoad::OnItemNotify(WPARAM wParam, LPARAM) {
    CDownLoadItem* pItem = reinterpret_cast<CDownLoadItem*>(wParam);
    if (pItem == nullptr) {
        AssertCode(false, L"DlgDownLoad.cpp", __LINE__);
        return 0;
    }
    if (pItem->GetStatus() == DOWNLOAD_STATUS_FINISH) {
        for (int i = 0; i < m_ItemArray.GetCount(); i++) {
            if (m_ItemArray[i] != pItem) continue;
            DeleteItem(i);
            break;
        }
        if (m_ItemArray.GetCount() == 0) {
            DestroyWindow();
            return 0;
        }
        RectifyDialog();
    } else if (m_wSelectItem != kNone && m_wSelectItem < m_ItemArray.GetCount() &&
               m_ItemArray[m_wSelectItem] == pItem) {
        UpdateItemButtons();
    }
    Invalidate(FALSE);
    return 0;
}

// Takes the item out of the array and clears its owner before deleting it, so it can no longer
// notify the dialog. The caller must then call RectifyDialog or destroy the window.
void CDlgDownLoad::DeleteItem(int nIndex) {
    CDownLoadItem* pItem = m_ItemArray[nIndex];
    m_ItemArray.RemoveAt(nIndex);
    if (pItem->GetSafeHwnd() != nullptr) pItem->DestroyWindow();
    pItem->SetOwner(nullptr);
    delete pItem;
}

void CDlgDownLoad::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == IDT_FLASH) {
        m_wFlashCount++;
        // Eight ticks of 150 ms keep the row highlighted for about 1.2 seconds.
        if (m_wFlashCount >= 8) {
            KillTimer(IDT_FLASH);
            m_wFlashItem = m_wFlashCount = kNone;
        }
        Invalidate(FALSE);
        return;
    }
    if (nIDEvent == IDT_REPAINT) Invalidate(FALSE);
}

void CDlgDownLoad::TurnPage(int nStep) {
    if (nStep < 0 && m_wCurrentPage == 0) {
        AssertCode(false, L"DlgDownLoad.cpp", __LINE__);
        return;
    }
    if (nStep > 0 && m_wCurrentPage + 1 >= m_wPageCount) {
        AssertCode(false, L"DlgDownLoad.cpp", __LINE__);
        return;
    }
    m_wCurrentPage = (WORD)(m_wCurrentPage + nStep);
    // These indexes refer to rows of the page being left.
    m_wSelectItem = m_wHotItem = m_wFlashItem = kNone;
    m_wFlashCount = 0;
    m_btCancelOne.EnableWindow(FALSE);
    m_btRetry.EnableWindow(FALSE);
    m_btPrev.EnableWindow(m_wCurrentPage > 0);
    m_btNext.EnableWindow(m_wCurrentPage + 1 < m_wPageCount);
    Invalidate(FALSE);
}

void CDlgDownLoad::RetrySelected() {
    if (m_wSelectItem == kNone || m_wSelectItem >= m_ItemArray.GetCount()) {
        AssertCode(false, L"DlgDownLoad.cpp", __LINE__);
        return;
    }
    CDownLoadItem* pItem = m_ItemArray[m_wSelectItem];
    wchar_t szName[32];
    // StartDownLoad writes the item's name buffer from its argument, so the name is passed from a
    // separate copy.
    lstrcpynW(szName, pItem->GetName(), 32);
    pItem->StartDownLoad(szName, pItem->GetKindID(), pItem->GetServerID(), pItem->GetPackage());
}

// With user id 0 nobody is logged on, and cancelling the downloads then closes the main window
// too. The message is posted, so the close runs after the current handler has returned.
void CDlgDownLoad::CloseWithoutUser() {
    if (g_GlobalUnits.m_LogonUser.dwUserID != 0) return;
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd != nullptr && pMainWnd->GetSafeHwnd() != nullptr) pMainWnd->PostMessage(WM_CLOSE, 0, 0);
}

void CDlgDownLoad::CancelSelected() {
    if (m_wSelectItem == kNone || m_wSelectItem >= m_ItemArray.GetCount()) {
        AssertCode(false, L"DlgDownLoad.cpp", __LINE__);
        return;
    }
    int nIndex = m_wSelectItem;
    m_ItemArray[nIndex]->CancelDownLoad();
    // If the window went away during the notification, OnDestroy has emptied the array and nIndex
    // is no longer valid.
    if (GetSafeHwnd() == nullptr) return;
    DeleteItem(nIndex);
    if (m_ItemArray.GetCount() == 0) {
        DestroyWindow();
        CloseWithoutUser();
        return;
    }
    RectifyDialog();
    Invalidate(FALSE);
}

void CDlgDownLoad::CancelAll() {
    if (ShowLobbyInformation(L"您确定要取消全部的下载更新吗？", 8, MB_YESNO | MB_ICONINFORMATION, L"温馨提示") !=
        IDYES)
        return;
    // OnDestroy deletes the items, and their destructors close the transfers. An installer already
    // started carries on.
    DestroyWindow();
    CloseWithoutUser();
}

// The base version only calls EndDialog, which would hide a modeless dialog without destroying it.
void CDlgDownLoad::OnCancel() { CancelAll(); }

BOOL CDlgDownLoad::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_DOWNLOAD_PREV: TurnPage(-1); return TRUE;
    case IDC_DOWNLOAD_NEXT: TurnPage(1); return TRUE;
    case IDC_DOWNLOAD_RETRY: RetrySelected(); return TRUE;
    case IDC_DOWNLOAD_CANCEL_ONE: CancelSelected(); return TRUE;
    case IDCANCEL:
    case IDC_DOWNLOAD_CLOSE: CancelAll(); return TRUE;
    case IDC_DOWNLOAD_MIN: ShowWindow(SW_MINIMIZE); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
    }
}

// Windows sends this message as the mouse moves, so it also serves to track the hot row. A repaint
// is requested only when that row changes.
BOOL CDlgDownLoad::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    CPoint Point;
    GetCursorPos(&Point);
    ScreenToClient(&Point);
    WORD wHot = HitTest(Point.x, Point.y);
    if (wHot != m_wHotItem) {
        m_wHotItem = wHot;
        Invalidate(FALSE);
    }
    IHallResource* pResource = g_GlobalUnits.m_HallResourceModule.m_pInterface;
    if (wHot != kNone && pResource != nullptr) {
        ::SetCursor(pResource->GetHallCursor());
        return TRUE;
    }
    return CDialog::OnSetCursor(pWnd, nHitTest, message);
}

void CDlgDownLoad::OnLButtonDown(UINT nFlags, CPoint point) {
    CDialog::OnLButtonDown(nFlags, point);
    m_wHotItem = HitTest(point.x, point.y);
    SelectItem(m_wHotItem);
    SIZE Head = HallBitmapSize(IDB_DOWNLOAD_HEAD);
    // A press on the head bitmap is passed on as a press on a caption, which lets the user drag
    // the window by it.
    if (point.y < Head.cy && point.x < Head.cx) PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

void CDlgDownLoad::OnLButtonDblClk(UINT nFlags, CPoint point) {
    WORD wItem = HitTest(point.x, point.y);
    // HitTest returns only indexes of existing items, so the array access needs no further check.
    if (wItem == kNone || m_ItemArray[wItem]->GetStatus() != DOWNLOAD_STATUS_FAILED) return;
    m_wSelectItem = wItem;
    RetrySelected();
}

void CDlgDownLoad::OnPaint() {
    CPaintDC PaintDC(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    CDC BufferDC;
    BufferDC.CreateCompatibleDC(&PaintDC);
    CBitmap Bitmap;
    // A minimised window has an empty client area, so the bitmap is kept at one pixel or more.
    Bitmap.CreateCompatibleBitmap(&PaintDC, std::max(1, (int)rcClient.Width()), std::max(1, (int)rcClient.Height()));
    CBitmap* pOld = BufferDC.SelectObject(&Bitmap);
    DrawDialog(&BufferDC, rcClient.Width(), rcClient.Height());
    PaintDC.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &BufferDC, 0, 0, SRCCOPY);
    // The bitmap must be out of the device context before its destructor deletes it.
    BufferDC.SelectObject(pOld);
}

// Paints the complete picture instead of a plain background, and TRUE tells Windows that erasing
// is done. This avoids a blank flash before OnPaint.
BOOL CDlgDownLoad::OnEraseBkgnd(CDC* pDC) {
    CRect rcClient;
    GetClientRect(&rcClient);
    CDC BufferDC;
    BufferDC.CreateCompatibleDC(pDC);
    CBitmap Bitmap;
    Bitmap.CreateCompatibleBitmap(pDC, std::max(1, (int)rcClient.Width()), std::max(1, (int)rcClient.Height()));
    CBitmap* pOld = BufferDC.SelectObject(&Bitmap);
    DrawDialog(&BufferDC, rcClient.Width(), rcClient.Height());
    pDC->BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &BufferDC, 0, 0, SRCCOPY);
    BufferDC.SelectObject(pOld);
    return TRUE;
}

// Draws the whole dialog into the buffer given by OnPaint or OnEraseBkgnd. Missing bitmaps are
// skipped; without the head the rows start at the top.
void CDlgDownLoad::DrawDialog(CDC* pDC, int nWidth, int nHeight) {
    HINSTANCE hRes = HallResInstance();
    pDC->FillSolidRect(0, 0, nWidth, nHeight, RGB(255, 255, 255));
    pDC->SetBkMode(TRANSPARENT);
    CSkinImage Head, Rows, Foot;
    if (hRes != nullptr) {
        Head.SetLoadInfo(IDB_DOWNLOAD_HEAD, hRes, true);
        Rows.SetLoadInfo(IDB_DOWNLOAD_ROWS, hRes, true);
        Foot.SetLoadInfo(IDB_DOWNLOAD_FOOT, hRes, true);
    }
    int nHead = Head.IsNull() ? 0 : Head.GetHeight();
    int nHeadWidth = Head.IsNull() ? nWidth : Head.GetWidth();
    if (!Head.IsNull()) Head.AlphaDrawImage(pDC, 0, 0, kKey);

    CFont TitleFont, HeadFont;
    TitleFont.CreateFont(-15, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, L"宋体");
    HeadFont.CreateFont(-12, 0, 0, 0, 300, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, L"宋体");
    // The first font replaced is kept and selected back at the end, because the two local fonts
    // are destroyed on return.
    CFont* pOldFont = pDC->SelectObject(&TitleFont);
    pDC->SetTextColor(RGB(0, 0, 0));
    CRect rcTitle(55, 12, nHeadWidth - 100, nHead - 2);
    pDC->DrawText(L"游戏更新", -1, &rcTitle, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS);

    pDC->SelectObject(&HeadFont);
    pDC->SetTextColor(RGB(100, 109, 125));
    // The column edges 4, 117, 170, 415 and 494 are repeated as numbers in the cell rectangles
    // below and have to change together.
    static const struct {
        const wchar_t* pszText;
        int nLeft, nRight;
    } kColumns[] = {{L"游戏名称", 4, 117}, {L"大小(KB)", 117, 170}, {L"下载进度", 170, 415}, {L"速度(KB/S)", 415, 494}};
    for (const auto& Column : kColumns) {
        CRect rc(Column.nLeft, 38, Column.nRight, nHead);
        pDC->DrawText(Column.pszText, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

    CPngImage BarLeft, BarMiddle, BarRight;
    if (hRes != nullptr) {
        BarLeft.LoadImageW(hRes, L"LOBBY_DOWN_LOAD_PROCESS_L");
        BarMiddle.LoadImageW(hRes, L"LOBBY_DOWN_LOAD_PROCESS_M");
        BarRight.LoadImageW(hRes, L"LOBBY_DOWN_LOAD_PROCESS_R");
    }
    pDC->SetTextColor(RGB(255, 255, 255));
    int nFirst = m_wCurrentPage * m_wPageRows;
    // Runs over all rows of the page, so rows without an item still get their background.
    for (int r = 0; r < m_wPageRows && m_nRowHeight > 0; r++) {
        int nIndex = nFirst + r;
        int yRow = nHead + r * m_nRowHeight;
        int ySource = 0;
        // Selected and flashing rows share the third picture and take precedence over the hot one.
        if (nIndex == m_wSelectItem || nIndex == m_wFlashItem)
            ySource = 2 * m_nRowHeight;
        else if (nIndex == m_wHotItem)
            ySource = m_nRowHeight;
        if (!Rows.IsNull())
            Rows.TransparentBlt(pDC, 0, yRow, m_nRowWidth, m_nRowHeight, 0, ySource, m_nRowWidth, m_nRowHeight, kKey);
        if (nIndex >= m_ItemArray.GetCount()) continue;
        CDownLoadItem* pItem = m_ItemArray[nIndex];
        CRect rcName(4, yRow, 117, yRow + m_nRowHeight);
        pDC->DrawText(pItem->GetName(), -1, &rcName, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        BYTE cbStatus = pItem->GetStatus();
        wchar_t szText[64];
        if (cbStatus == DOWNLOAD_STATUS_LOADING || cbStatus == DOWNLOAD_STATUS_INSTALL) {
            // A KB is 1000 bytes here, matching the unit of the speed.
            _snwprintf(szText, 63, L"%ld KB", (long)(pItem->GetTotal() / 1000));
            szText[63] = 0;
            CRect rcSize(117, yRow, 170, yRow + m_nRowHeight);
            pDC->DrawText(szText, -1, &rcSize, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            _snwprintf(szText, 63, L"%ld KB/S", (long)pItem->GetSpeed());
            szText[63] = 0;
            CRect rcSpeed(415, yRow, 494, yRow + m_nRowHeight);
            pDC->DrawText(szText, -1, &rcSpeed, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        if (cbStatus == DOWNLOAD_STATUS_NONE) continue;
        DWORD dwPercent = GetDownLoadPercent(pItem->GetReceived(), pItem->GetTotal());
        // Multiplying first keeps the integer division from dropping the fraction: 240 pixels at
        // 50 percent give 120.
        int nBar = m_nProgressLength * (int)dwPercent / 100;
        int yBar = yRow + (m_nRowHeight - m_nProgressHeight) / 2 + 2;
        // The bar is a left cap, a tiled middle and a right cap, starting at x = 173. For a bar of
        // 120 with caps of 5 and tiles of 10, the middle runs from 178 to 288 in 11 tiles and the
        // right cap ends at 293.
        if (nBar > 0 && !BarLeft.IsNull() && !BarMiddle.IsNull() && !BarRight.IsNull()) {
            int nLeft = BarLeft.GetWidth(), nRight = BarRight.GetWidth(), nMid = std::max(1, BarMiddle.GetWidth());
            // A bar narrower than the cap squeezes the whole cap picture into its width.
            BarLeft.DrawImage(pDC, 173, yBar, std::min(nLeft, nBar), m_nProgressHeight, 0, 0, nLeft,
                              BarLeft.GetHeight());
            for (int x = 173 + nLeft; x < 173 + nBar - nRight; x += nMid)
                BarMiddle.DrawImage(pDC, x, yBar, std::min(nMid, 173 + nBar - nRight - x), m_nProgressHeight, 0, 0,
                                    std::min(nMid, 173 + nBar - nRight - x), BarMiddle.GetHeight());
            if (nBar > nLeft)
                BarRight.DrawImage(pDC, 173 + nBar - nRight, yBar, nRight, m_nProgressHeight, 0, 0, nRight,
                                   BarRight.GetHeight());
        }
        _snwprintf(szText, 63, L"%ld%% %s", (long)dwPercent, StatusText(cbStatus));
        szText[63] = 0;
        CRect rcProgress(170, yRow + 2, 415, yRow + m_nRowHeight + 2);
        pDC->DrawText(szText, -1, &rcProgress, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    pDC->SelectObject(pOldFont);
    if (!Foot.IsNull()) Foot.AlphaDrawImage(pDC, 0, nHeight - Foot.GetHeight(), kKey);
}

// WM_DESTROY reaches the dialog before its child windows are destroyed, so the item windows still
// exist and the item destructors remove them. Owners are cleared first to keep items from
// notifying a dying dialog. The reset fields match those that OnInitDialog sets.
void CDlgDownLoad::OnDestroy() {
    KillTimer(IDT_REPAINT);
    KillTimer(IDT_FLASH);
    m_wInitialised = 0;
    m_wCurrentPage = m_wPageCount = m_wPageRows = 0;
    m_wSelectItem = m_wHotItem = m_wFlashItem = m_wFlashCount = kNone;
    for (int i = 0; i < m_ItemArray.GetCount(); i++) {
        m_ItemArray[i]->SetOwner(nullptr);
        delete m_ItemArray[i];
    }
    m_ItemArray.RemoveAll();
    CDialog::OnDestroy();
}
