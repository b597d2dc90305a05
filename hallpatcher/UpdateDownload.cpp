/*
 * Fetches one file at a time over HTTP or HTTPS into a work folder, then installs it or leaves it
 * there for the caller. The worker calls BeginDownload, ReadData and FinishDownload in that order,
 * and the session and connection are kept for the next file on the same host and port. Abort may
 * come from another thread, so the lock guards the three internet pointers and only the worker
 * deletes the objects. Progress and errors reach the window as posted status texts.
 */
#include "hallpatcher/UpdateDownload.h"
#include "hallpatcher/UpdateMessages.h"
#include "hallpatcher/UpdatePath.h"
#include "platform/zip/Unzip.h"
#include <shlobj.h>

namespace {
// Leaves the lock on every way out of a block, including the exceptions that MFC's internet calls
// throw.
struct CLockGuard {
    explicit CLockGuard(CRITICAL_SECTION& cs) : m_cs(cs) { ::EnterCriticalSection(&m_cs); }
    ~CLockGuard() { ::LeaveCriticalSection(&m_cs); }
    CRITICAL_SECTION& m_cs;
};

bool Exists(LPCWSTR pszPath) { return ::GetFileAttributesW(pszPath) != INVALID_FILE_ATTRIBUTES; }

// The object of a URL without its query.
CString ObjectPath(const CString& strObject) {
    // "/files/list.rar?v=3" gives "/files/list.rar", so the extension test in BeginDownload still
    // sees "rar".
    int at = strObject.Find(L'?');
    return at < 0 ? strObject : strObject.Left(at);
}
}  // namespace

CUpdateDownload::CUpdateDownload()
    : m_wPort(80), m_dwRemaining(0), m_dwReceived(0), m_dwLength(0), m_cbReport(0), m_cbInstallNow(0),
      m_pHttpFile(nullptr), m_pConnection(nullptr), m_pSession(nullptr), m_hWndDialog(nullptr), m_cbChunkSize(0),
      m_bAborted(false) {
    // An empty work folder tells BeginDownload to pick the default one.
    m_szLocalFile[0] = m_szFileName[0] = m_szTargetFolder[0] = m_szStatus[0] = m_szHost[0] = m_szWorkFolder[0] = m_szUpdaterName[0] = 0;
    ::InitializeCriticalSection(&m_Lock);
}

CUpdateDownload::~CUpdateDownload() {
    // Must come before the lock is deleted, because CloseInternet enters it.
    CloseInternet();
    m_LocalFile.Abort();
    ::DeleteCriticalSection(&m_Lock);
}

void CUpdateDownload::SetWorkFolder(LPCWSTR pszFolder) {
    m_szWorkFolder[0] = 0;
    // A null or overlong folder leaves the member empty, so BeginDownload falls back to its
    // default.
    if (pszFolder != nullptr && wcslen(pszFolder) < MAX_PATH) wcscpy(m_szWorkFolder, pszFolder);
    size_t cch = wcslen(m_szWorkFolder);
    if (cch > 0 && m_szWorkFolder[cch - 1] == L'\\') m_szWorkFolder[cch - 1] = 0;
}

// Keeps the name in lower case without its last extension: "HallPatcher.exe" becomes
// "hallpatcher". FinishDownload looks for it in the local path. A null name or one of 64
// characters or more leaves it empty, which turns that match off.
void CUpdateDownload::SetUpdaterName(LPCWSTR pszFileName) {
    m_szUpdaterName[0] = 0;
    if (pszFileName == nullptr || wcslen(pszFileName) >= 64) return;
    wcscpy(m_szUpdaterName, pszFileName);
    WCHAR* pszDot = wcsrchr(m_szUpdaterName, L'.');
    if (pszDot != nullptr) *pszDot = 0;
    for (WCHAR* p = m_szUpdaterName; *p; p++) *p = (WCHAR)towlower(*p);
}

bool CUpdateDownload::IsHtmlBody(const BYTE* pcbData, size_t cbData) {
    static const wchar_t kHtml[] = L"<html>";
    static const wchar_t kDocType[] = L"<!DOCTYPE HTML PUBLIC";
    if (pcbData == nullptr) return false;
    if (cbData >= sizeof(kHtml) && memcmp(pcbData, kHtml, sizeof(kHtml)) == 0) return true;
    return cbData >= sizeof(kDocType) && memcmp(pcbData, kDocType, sizeof(kDocType)) == 0;
}

// Posts 0 as the percentage, so an error also empties the bar. Unlike progress, errors are posted
// even when reporting is off.
void CUpdateDownload::PostError(int nCode) {
    _snwprintf(m_szStatus, 2048, L"下载 %s 失败,错误号：%d", m_szFileName, nCode);
    m_szStatus[2047] = 0;
    PostUpdateStatus(m_hWndDialog, 0, m_szStatus);
}

void CUpdateDownload::PostProgress() {
    if (!m_cbReport) return;
    _snwprintf(m_szStatus, 2048, L"剩余 %d 个文件，正在下载 %s", (int)m_dwRemaining, m_szFileName);
    m_szStatus[2047] = 0;
    // The product needs 64 bits: 50,000,000 bytes times 100 is already beyond a DWORD. An unknown
    // or zero length shows 0 instead of dividing by it.
    UINT uPercent = m_dwLength == 0 ? 0 : (UINT)((ULONGLONG)m_dwReceived * 100 / m_dwLength);
    PostUpdateStatus(m_hWndDialog, uPercent, m_szStatus);
}

void CUpdateDownload::ReleaseRequest() {
    CHttpFile* pHttpFile;
    {
        // The pointer is taken out of the member under the lock, so Abort can no longer reach the
        // object when it is closed and deleted below.
        CLockGuard Guard(m_Lock);
        pHttpFile = m_pHttpFile;
        m_pHttpFile = nullptr;
    }
    if (pHttpFile == nullptr) return;
    try {
        pHttpFile->Close();
    } catch (CException* e) {
        // A failing Close is ignored; the object still has to be deleted.
        e->Delete();
    }
    delete pHttpFile;
}

void CUpdateDownload::CloseInternet() {
    // Closed from the inside out: the request, then the connection it came from, then the session.
    ReleaseRequest();
    CHttpConnection* pConnection;
    CInternetSession* pSession;
    {
        CLockGuard Guard(m_Lock);
        pConnection = m_pConnection;
        pSession = m_pSession;
        m_pConnection = nullptr;
        m_pSession = nullptr;
    }
    try {
        if (pConnection != nullptr) pConnection->Close();
    } catch (CException* e) {
        e->Delete();
    }
    try {
        if (pSession != nullptr) pSession->Close();
    } catch (CException* e) {
        e->Delete();
    }
    // Either pointer may be null here, which delete accepts.
    delete pConnection;
    delete pSession;
}

void CUpdateDownload::Abort() {
    // The objects stay the worker's to delete; closing their handles here
    // ends a call blocked on them, and their own Close later does nothing.
    CLockGuard Guard(m_Lock);
    // Set under the lock that OpenSession and OpenRequest hold when they test it, so neither can
    // create a new object after the abort.
    m_bAborted = true;
    try {
        if (m_pHttpFile != nullptr) m_pHttpFile->Close();
        if (m_pConnection != nullptr) m_pConnection->Close();
        if (m_pSession != nullptr) m_pSession->Close();
    } catch (CException* e) {
        e->Delete();
    }
}

bool CUpdateDownload::ResetDownload() {
    m_dwReceived = 0;
    m_dwLength = 0;
    // Closes the file before the deletion below; it was opened for exclusive use, and an open
    // handle would block that. Abort, unlike Close, does not throw.
    m_LocalFile.Abort();
    // Only a file meant for direct installation is removed; any other partial file stays until a
    // later download reuses its name.
    if (m_cbInstallNow && m_szLocalFile[0] != 0 && Exists(m_szLocalFile)) ::DeleteFileW(m_szLocalFile);
    return true;
}

bool CUpdateDownload::OpenSession(const CString& strHost, INTERNET_PORT nPort) {
    // The connection is reused only for the same host and port. HTTP and HTTPS on one host
    // normally differ in port (80 and 443), so a change of scheme reconnects as well.
    if (_wcsicmp(strHost, m_szHost) != 0 || nPort != m_wPort) {
        wcsncpy(m_szHost, strHost, 1023);
        m_szHost[1023] = 0;
        m_wPort = nPort;
        CloseInternet();
    }
    // Both objects are needed; a half-open pair is torn down and built anew.
    if (m_pSession != nullptr && m_pConnection != nullptr) return true;
    CloseInternet();
    try {
        // The guard lives inside the try block, so the lock is already released when the handler
        // posts the error and closes everything.
        CLockGuard Guard(m_Lock);
        if (m_bAborted) return false;
        m_pSession = new CInternetSession(nullptr, 1, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        // The timeouts are in milliseconds, so a silent server holds the worker for about three
        // seconds per attempt.
        m_pSession->SetOption(INTERNET_OPTION_CONNECT_TIMEOUT, 3000);
        m_pSession->SetOption(INTERNET_OPTION_DATA_RECEIVE_TIMEOUT, 3000);
        m_pSession->SetOption(INTERNET_OPTION_CONNECT_RETRIES, 3);
        m_pConnection = m_pSession->GetHttpConnection(strHost, nPort);
        if (m_pConnection == nullptr) throw new CInternetException(ERROR_INTERNET_CANNOT_CONNECT);
    } catch (CException* e) {
        e->Delete();
        PostError(DownLoadResult_Internet);
        CloseInternet();
        return false;
    }
    return true;
}

bool CUpdateDownload::OpenRequest(const CString& strObject, bool bSecure) {
    ReleaseRequest();
    {
        CLockGuard Guard(m_Lock);
        if (m_bAborted || m_pConnection == nullptr) return false;
        // INTERNET_FLAG_RELOAD fetches from the server instead of the local cache, so a stale
        // version list is not served.
        DWORD dwFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_KEEP_CONNECTION | (bSecure ? INTERNET_FLAG_SECURE : 0);
        m_pHttpFile = m_pConnection->OpenRequest(L"GET", strObject, nullptr, 1, nullptr, nullptr, dwFlags);
        if (m_pHttpFile == nullptr) return false;
    }
    // Up to three attempts. An unknown host name or an untrusted certificate authority ends them
    // early, as repeating would not change the answer.
    for (int nTry = 0; nTry < 3 && !m_bAborted; nTry++) {
        try {
            m_pHttpFile->SendRequest();
            return true;
        } catch (CInternetException* e) {
            DWORD dwError = e->m_dwError;
            e->Delete();
            if (dwError == ERROR_INTERNET_NAME_NOT_RESOLVED || dwError == ERROR_INTERNET_INVALID_CA) break;
        }
    }
    return true;  // never sent: the status query fails next
}

bool CUpdateDownload::BeginDownload(LPCWSTR pszUrl, LPCWSTR pszTargetFolder, LPCWSTR pszFileName, DWORD dwRemaining,
                                    BYTE cbReport, BYTE cbInstallNow, LPCWSTR pszLocalName) {
    m_dwReceived = 0;
    m_dwLength = 0;
    m_LocalFile.Abort();
    // Tests the previous download's m_cbInstallNow and path, so it must run before both are
    // overwritten below.
    if (m_cbInstallNow && m_szLocalFile[0] != 0 && Exists(m_szLocalFile)) ::DeleteFileW(m_szLocalFile);
    m_cbReport = cbReport;
    m_dwRemaining = dwRemaining;
    m_cbInstallNow = cbInstallNow;
    m_szLocalFile[0] = 0;
    m_szFileName[0] = 0;
    // A null or overlong name leaves the member empty, and the check below then rejects it.
    if (pszFileName != nullptr && wcslen(pszFileName) < MAX_PATH) wcscpy(m_szFileName, pszFileName);
    if (m_bAborted || pszUrl == nullptr || pszTargetFolder == nullptr || m_szFileName[0] == 0 ||
        wcslen(pszTargetFolder) >= MAX_PATH) {
        // An abort ends quietly; only real failures are shown to the user.
        if (!m_bAborted) PostError(DownLoadResult_Path);
        return false;
    }

    DWORD dwService = 0;
    CString strHost, strObject;
    INTERNET_PORT nPort = 0;
    if (!AfxParseURL(pszUrl, dwService, strHost, strObject, nPort) ||
        (dwService != AFX_INET_SERVICE_HTTP && dwService != AFX_INET_SERVICE_HTTPS) || strHost.IsEmpty())
        return false;

    // The local file in the work folder: an archive keeps the name's first
    // part with ".rar".
    if (m_szWorkFolder[0] == 0) {
        WCHAR szAppData[MAX_PATH] = L"";
        if (!::SHGetSpecialFolderPathW(nullptr, szAppData, CSIDL_APPDATA, TRUE) ||
            !JoinPath(m_szWorkFolder, MAX_PATH, szAppData, L"ZQTavGame")) {
            // Emptied again so that the next call retries the lookup instead of using a half-built
            // path.
            m_szWorkFolder[0] = 0;
            PostError(DownLoadResult_Path);
            return false;
        }
    }
    WCHAR szLocalName[MAX_PATH];
    if (pszLocalName == nullptr) pszLocalName = m_szFileName;
    if (wcslen(pszLocalName) >= MAX_PATH) {
        PostError(DownLoadResult_Path);
        return false;
    }
    wcscpy(szLocalName, pszLocalName);
    // The type comes from the address, not from the file name: "CardHall.exe" fetched from "x.rar"
    // is stored as "CardHall.rar". The cut is at the first dot, so "a.b.dll" becomes "a.rar".
    if (HasExtension(ObjectPath(strObject), L"rar")) {
        WCHAR* pszDot = wcschr(szLocalName, L'.');
        if (pszDot != nullptr) *pszDot = 0;
        wcsncat(szLocalName, L".rar", MAX_PATH - wcslen(szLocalName) - 1);
    }
    // The local name must be a bare file name, so the download cannot land outside the work
    // folder.
    if (!IsSafeRelativePath(szLocalName, MAX_PATH - 1) || wcschr(szLocalName, L'\\') != nullptr ||
        !JoinPath(m_szLocalFile, MAX_PATH, m_szWorkFolder, szLocalName) || !CreateFolderPath(m_szWorkFolder)) {
        m_szLocalFile[0] = 0;
        PostError(DownLoadResult_Path);
        return false;
    }
    if (Exists(m_szLocalFile)) ::DeleteFileW(m_szLocalFile);
    wcscpy(m_szTargetFolder, pszTargetFolder);

    if (!OpenSession(strHost, nPort)) return false;
    // The plain "throw 0" exits below report this code unless it is changed first; the last
    // handler leaves it as it is.
    int nCode = DownLoadResult_Server;
    try {
        if (!OpenRequest(strObject, dwService == AFX_INET_SERVICE_HTTPS)) {
            ReleaseRequest();
            return false;
        }
        DWORD dwStatus = 0;
        if (!m_pHttpFile->QueryInfoStatusCode(dwStatus) || dwStatus != HTTP_STATUS_OK) throw 0;
        // The first block is read before the local file is created, so a rejected answer leaves no
        // file behind.
        m_cbChunkSize = m_pHttpFile->Read(m_cbChunk, sizeof(m_cbChunk));
        if (IsHtmlBody(m_cbChunk, m_cbChunkSize)) throw 0;
        DWORD dwLength = 0;
        // Content-Length is required, because ReadData relies on it to tell a complete body from a
        // broken one.
        if (!m_pHttpFile->QueryInfo(HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, dwLength)) throw 0;
        m_dwLength = dwLength;
        // With a stated length of 10 and 14 bytes read, only 10 are kept.
        if (m_cbChunkSize > m_dwLength) m_cbChunkSize = m_dwLength;  // nothing beyond the stated length
        if (!m_LocalFile.Open(m_szLocalFile, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) {
            nCode = DownLoadResult_File;
            throw 0;
        }
        if (m_cbChunkSize > 0) m_LocalFile.Write(m_cbChunk, m_cbChunkSize);
        m_dwReceived = m_cbChunkSize;
        PostProgress();
        return true;
    } catch (CInternetException* e) {
        e->Delete();
        nCode = DownLoadResult_Internet;
    } catch (CException* e) {
        e->Delete();
        nCode = DownLoadResult_Server;
    } catch (...) {
    }
    ReleaseRequest();
    if (!m_bAborted) PostError(nCode);
    ResetDownload();
    // The connection is dropped as well, so the next attempt starts with a fresh session.
    CloseInternet();
    return false;
}

// Continues after the block BeginDownload already wrote; a file that fitted into it skips the
// loop. On failure only the request is released: the local file and the counts stay until
// ResetDownload or the next BeginDownload.
bool CUpdateDownload::ReadData() {
    int nCode = DownLoadResult_Server;
    try {
        if (m_pHttpFile == nullptr) throw 0;
        while (m_dwReceived < m_dwLength) {
            if (m_bAborted) throw 0;
            // Never asks for more than the rest of the stated length.
            UINT cbWant = (UINT)std::min<DWORD>(sizeof(m_cbChunk), m_dwLength - m_dwReceived);
            UINT cbRead = m_pHttpFile->Read(m_cbChunk, cbWant);
            if (cbRead == 0) break;
            m_LocalFile.Write(m_cbChunk, cbRead);
            m_dwReceived += cbRead;
            PostProgress();
        }
        // A body that ended before its length is a failed transfer.
        if (m_dwReceived < m_dwLength) throw 0;
        return true;
    } catch (CInternetException* e) {
        e->Delete();
        nCode = DownLoadResult_Internet;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    ReleaseRequest();
    if (!m_bAborted) PostError(nCode);
    return false;
}

bool CUpdateDownload::Unpack(LPCWSTR pszArchive, LPCWSTR pszTarget) {
    char szArchive[MAX_PATH], szTarget[MAX_PATH];
    // The unpacker takes narrow paths, so nothing is unpacked if either conversion fails.
    if (!ToAnsiPath(pszArchive, szArchive, MAX_PATH) || !ToAnsiPath(pszTarget, szTarget, MAX_PATH)) return false;
    CTuckZip Zip(szArchive);
    return Zip.SwapSize(szTarget);
}

bool CUpdateDownload::InstallNow() {
    WCHAR szTarget[MAX_PATH];
    if (!CreateFolderPath(m_szTargetFolder) || !JoinPath(szTarget, MAX_PATH, m_szTargetFolder, m_szFileName)) {
        PostError(DownLoadResult_Install);
        return false;
    }
    // The target is replaced in one step, never deleted first: the file is
    // staged beside it (the work folder may lie on another volume, where a
    // move is a copy), then renamed over it.
    WCHAR szStage[MAX_PATH];
    // The 4 is for ".new", and the comparison leaves room for the terminator: the finished path
    // has at most 259 characters.
    if (!JoinPath(szStage, MAX_PATH, m_szTargetFolder, m_szFileName) ||
        wcslen(szStage) + 4 >= MAX_PATH) {
        PostError(DownLoadResult_Install);
        return false;
    }
    wcscat(szStage, L".new");
    // An archive is unpacked straight into the staged file, anything else is copied. If either
    // fails, the staged file is removed and the target stays as it was.
    if (HasExtension(m_szLocalFile, L"rar")) {
        if (!Unpack(m_szLocalFile, szStage)) {
            ::DeleteFileW(szStage);
            PostError(DownLoadResult_Install);
            return false;
        }
    } else if (!::CopyFileW(m_szLocalFile, szStage, FALSE)) {
        ::DeleteFileW(szStage);
        PostError(DownLoadResult_File);
        return false;
    }
    // Both names lie in the same folder, so this is a rename. The write-through flag makes the
    // call return only after the move has reached the disk.
    if (!::MoveFileExW(szStage, szTarget, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileW(szStage);
        PostError(DownLoadResult_File);
        return false;
    }
    return true;
}

bool CUpdateDownload::FinishDownload() {
    try {
        // Closing comes first: it can still fail while flushing, and the file is held exclusively
        // until then, so it could not be copied or unpacked.
        m_LocalFile.Close();
    } catch (CException* e) {
        e->Delete();
        PostError(DownLoadResult_Install);
        return false;
    }
    if (m_cbInstallNow) {
        if (!InstallNow()) return false;
    } else if (HasExtension(m_szLocalFile, L"rar")) {
        // Archives of the updater and of the version list are unpacked inside the work folder; any
        // other archive that is not installed now stays packed.
        bool bUpdater = m_szUpdaterName[0] != 0 && LowerContains(m_szLocalFile, m_szUpdaterName);
        if (bUpdater || LowerContains(m_szLocalFile, L"versioninfo")) {
            // Only the extension changes: "rar" elsewhere in the path stays.
            WCHAR szUnpacked[MAX_PATH];
            wcscpy(szUnpacked, m_szLocalFile);
            // "HallPatcher.rar" becomes "HallPatcher.exe" and "VersionInfo.rar" becomes
            // "VersionInfo.ini".
            if (!ReplaceExtension(szUnpacked, MAX_PATH, bUpdater ? L"exe" : L"ini")) {
                PostError(DownLoadResult_Install);
                return false;
            }
            if (Exists(szUnpacked)) ::DeleteFileW(szUnpacked);
            if (!Unpack(m_szLocalFile, szUnpacked)) {
                ::DeleteFileW(m_szLocalFile);
                PostError(DownLoadResult_Install);
                return false;
            }
            ::DeleteFileW(m_szLocalFile);
            // From here on the member names the unpacked file, since the archive is gone.
            wcscpy(m_szLocalFile, szUnpacked);
        }
    }
    if (m_cbReport) {
        _snwprintf(m_szStatus, 2048, L"%s 下载完成", m_szFileName);
        m_szStatus[2047] = 0;
        PostUpdateStatus(m_hWndDialog, 100, m_szStatus);
    }
    m_dwReceived = 0;
    m_dwLength = 0;
    // Once installed, the work copy has served its purpose; a file that was not installed is kept
    // for the caller.
    if (m_cbInstallNow && Exists(m_szLocalFile)) ::DeleteFileW(m_szLocalFile);
    return true;
}
