/*
 * Downloads avatar pictures one after the other on a worker thread. AddFaceRequest queues a user
 * id with its target path and wakes the worker; each OnThreadRunEvent pass takes the first entry
 * through ConnectServer, SendFaceRequest and ReceiveFace, then removes it. Queue and host are
 * touched under m_ThreadLock, while network and disk work runs outside it. The internet objects
 * sit in member slots, so that a stop from another thread can close them under a blocked call.
 */
#include "hall/frame/WebFaceThread.h"
#include "shared/baselib/BaseLib.h"
#include "components/courier/Courier.h"
#include <shlobj.h>

namespace {

// A body that is an HTML page, not a picture.
bool IsHtmlPage(const BYTE* pcbData, UINT cbSize) {
    static const char kHtml[] = "<html>";
    static const char kDocType[] = "<!DOCTYPE HTML PUBLIC";
    return (cbSize >= sizeof(kHtml) - 1 && memcmp(pcbData, kHtml, sizeof(kHtml) - 1) == 0) ||
           (cbSize >= sizeof(kDocType) - 1 && memcmp(pcbData, kDocType, sizeof(kDocType) - 1) == 0);
}

// Creates every missing folder of the file's path.
bool CreateFolderOf(const wchar_t* pszPath) {
    CString strFolder(pszPath);
    int nSlash = strFolder.ReverseFind(L'\\');
    if (nSlash <= 0) return false;
    strFolder = strFolder.Left(nSlash);
    // Starts behind the drive root "C:\" and creates one level at each backslash and at the end:
    // for "C:\a\b\x.png" the levels are "C:\a" (i = 4) and "C:\a\b" (i = 6).
    for (int i = 3; i <= strFolder.GetLength(); i++) {
        if (i < strFolder.GetLength() && strFolder[i] != L'\\') continue;
        CString strLevel = strFolder.Left(i);
        if (GetFileAttributesW(strLevel) == INVALID_FILE_ATTRIBUTES && !CreateDirectoryW(strLevel, nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    // A plain file with a folder's name passes the loop, since its attributes can be read; only
    // this check refuses it.
    DWORD dwAttributes = GetFileAttributesW(strFolder);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

CWebFaceThread::CWebFaceThread()
    : m_wServerPort(80), m_dwRecvSize(0), m_dwContentLength(0), m_pHttpFile(nullptr), m_pHttpConnection(nullptr),
      m_pInternetSession(nullptr) {
    m_szServerName[0] = 0;
    lstrcpynW(m_szAvatarHost, L"127.0.0.1", 128);
}

CWebFaceThread::~CWebFaceThread() {
    // Must run in this destructor: once the base destructor runs, the virtual AbortTransfer no
    // longer reaches this class. The second wait has no limit, because the worker uses the members
    // released below.
    StopWorker(2 * kTimeout);
    StopThread(INFINITE);
    CloseInternet();
    if (m_LocalFile.m_hFile != CFile::hFileNull) m_LocalFile.Abort();
}

void CWebFaceThread::SetAvatarHost(const wchar_t* pszHost) {
    CThreadLockHandle LockHandle(&m_ThreadLock);
    lstrcpynW(m_szAvatarHost, pszHost != nullptr ? pszHost : L"", 128);
}

bool CWebFaceThread::AddFaceRequest(DWORD dwUserID, const wchar_t* pszTargetPath) {
    if (pszTargetPath == nullptr || pszTargetPath[0] == 0) return false;
    tagFaceRequest Request;
    memset(&Request, 0, sizeof(Request));
    Request.dwUserID = dwUserID;
    lstrcpynW(Request.szTargetPath, pszTargetPath, MAX_PATH);
    {
        // The block ends the lock before WakeWorker, which takes it itself and may wait for an old
        // thread to end.
        CThreadLockHandle LockHandle(&m_ThreadLock);
        if (m_bClosing) return false;
        m_FaceRequests.Add(Request);
    }
    WakeWorker();
    return true;
}

CString CWebFaceThread::BuildFaceURL(const wchar_t* pszHost, DWORD dwUserID) {
    CString strRoot = HostRoot(pszHost), strUserID = ScrambledUserID(dwUserID, 128);
    CString strURL;
    strURL.Format(L"%s/ajax/userface.ashx?UserID=%s", (const wchar_t*)strRoot, (const wchar_t*)strUserID);
    return strURL;
}

CString CWebFaceThread::TemporaryPath(const wchar_t* pszTargetPath) {
    CString strPath(pszTargetPath);
    strPath += L".download";
    return strPath;
}

void CWebFaceThread::AbortTransfer() {
    // Only closes, from child to parent. The worker may still be inside a call on these objects,
    // so deleting them is left to ReleaseObject, which takes the same lock.
    if (m_pHttpFile != nullptr) m_pHttpFile->Close();
    if (m_pHttpConnection != nullptr) m_pHttpConnection->Close();
    if (m_pInternetSession != nullptr) m_pInternetSession->Close();
}

void CWebFaceThread::CloseRequest() { ReleaseObject(m_pHttpFile); }

void CWebFaceThread::CloseInternet() {
    ReleaseObject(m_pHttpFile);
    ReleaseObject(m_pHttpConnection);
    ReleaseObject(m_pInternetSession);
}

bool CWebFaceThread::ConnectServer(const CString& strServer, INTERNET_PORT nPort) {
    try {
        // A connection belongs to one server and port, so a change of either drops it. Host names
        // are compared without regard to case.
        if (strServer.CompareNoCase(m_szServerName) != 0 || nPort != m_wServerPort) {
            lstrcpynW(m_szServerName, strServer, 1024);
            m_wServerPort = nPort;
            CloseInternet();
        }
        if (m_pHttpConnection != nullptr) return true;
        // HoldObject overwrites its slot without releasing the old object, so the slots have to be
        // empty before new ones are stored.
        CloseInternet();
        CInternetSession* pSession =
            HoldObject(m_pInternetSession, new CInternetSession(nullptr, 1, PRE_CONFIG_INTERNET_ACCESS));
        pSession->SetOption(INTERNET_OPTION_CONNECT_TIMEOUT, kTimeout);
        pSession->SetOption(INTERNET_OPTION_DATA_RECEIVE_TIMEOUT, kTimeout);
        pSession->SetOption(INTERNET_OPTION_CONNECT_RETRIES, 3);
        HoldObject(m_pHttpConnection, pSession->GetHttpConnection(strServer, nPort));
        return true;
    } catch (CException* e) {
        e->Delete();
        CloseInternet();
        return false;
    }
}

bool CWebFaceThread::SendFaceRequest(const CString& strObject, DWORD dwServiceType) {
    CloseRequest();
    // RELOAD gets the picture from the server instead of the local cache; KEEP_CONNECTION lets the
    // next picture use the same connection.
    DWORD dwFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_KEEP_CONNECTION;
    if (dwServiceType == AFX_INET_SERVICE_HTTPS) dwFlags |= INTERNET_FLAG_SECURE;
    try {
        HoldObject(m_pHttpFile, m_pHttpConnection->OpenRequest(CHttpConnection::HTTP_VERB_GET, strObject, nullptr, 1,
                                                               nullptr, nullptr, dwFlags));
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    // Up to three sends; an invalid URL or another kind of failure ends them.
    for (int nAttempt = 0; nAttempt < 3 && IsRunFlagSet(); nAttempt++) {
        try {
            m_pHttpFile->SendRequest();
            break;
        } catch (CInternetException* e) {
            // Read before Delete, which frees the exception object.
            bool bRetry = e->m_dwError != ERROR_INTERNET_INVALID_URL;
            e->Delete();
            if (!bRetry) break;
        } catch (CException* e) {
            e->Delete();
            break;
        }
    }
    // Also reached when no send succeeded. ReceiveFace then finds no 200 status and the request is
    // dropped, whereas false would keep it in the queue.
    return true;
}

bool CWebFaceThread::ReceiveFace(const tagFaceRequest& Request) {
    BYTE cbBlock[kBlockSize];
    UINT cbRead = 0;
    try {
        DWORD dwStatus = 0;
        if (!m_pHttpFile->QueryInfoStatusCode(dwStatus) || dwStatus != HTTP_STATUS_OK) return false;
        // The first block is read before any file is created, so an HTML page sent with status 200
        // leaves nothing on disk.
        cbRead = m_pHttpFile->Read(cbBlock, kBlockSize);
        if (IsHtmlPage(cbBlock, cbRead)) return false;
        // Without an announced length a cut-off picture could not be told from a whole one, so
        // such a reply is refused.
        if (!m_pHttpFile->QueryInfo(HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, m_dwContentLength)) return false;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    if (!CreateFolderOf(Request.szTargetPath)) return false;

    // Written under a temporary name; the picture replaces an older file
    // only once every byte has arrived.
    CString strTemporary = TemporaryPath(Request.szTargetPath);
    if (!m_LocalFile.Open(strTemporary, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return false;
    bool bComplete = false;
    try {
        m_dwRecvSize = 0;
        m_LocalFile.Write(cbBlock, cbRead);
        m_dwRecvSize += cbRead;
        // A read of 0 bytes ends the loop, so every full pass adds at least one byte and the guard
        // cannot cut a good transfer short. With full reads, 20000 bytes arrive as 8192 before the
        // loop, then 8192 and 3616.
        for (DWORD dwGuard = 0; m_dwRecvSize < m_dwContentLength && dwGuard <= m_dwContentLength; dwGuard++) {
            if (!IsRunFlagSet() || IsClosing()) break;
            cbRead = m_pHttpFile->Read(cbBlock, kBlockSize);
            if (cbRead == 0) break;
            m_LocalFile.Write(cbBlock, cbRead);
            m_dwRecvSize += cbRead;
        }
        // Closed before success is decided: Close can throw on a failed write, which leaves
        // bComplete false, and the file could not be renamed while open.
        m_LocalFile.Close();
        bComplete = m_dwRecvSize == m_dwContentLength;
    } catch (CException* e) {
        e->Delete();
    }
    // After an exception the file is still open, and DeleteFileW below would fail on it. Abort
    // closes it without throwing.
    if (m_LocalFile.m_hFile != CFile::hFileNull) m_LocalFile.Abort();
    if (bComplete && !MoveFileExW(strTemporary, Request.szTargetPath, MOVEFILE_REPLACE_EXISTING)) bComplete = false;
    if (!bComplete) {
        DeleteFileW(strTemporary);
        AssertCode(false, L"WebFaceThread.cpp", __LINE__);
    }
    return bComplete;
}

bool CWebFaceThread::OnThreadRunEvent() {
    tagFaceRequest Request;
    CString strURL;
    {
        CThreadLockHandle LockHandle(&m_ThreadLock);
        // Finding the queue empty and calling EndWork happen under one lock, so a request added at
        // the same time is either seen here or finds no worker and starts one.
        if (m_bClosing || m_FaceRequests.IsEmpty() || !IsRunFlagSet()) {
            EndWork();
            return false;
        }
        Request = m_FaceRequests[0];
        // Built under the lock because SetAvatarHost may change the host; queued requests
        // therefore use the host set when their turn comes.
        strURL = BuildFaceURL(m_szAvatarHost, Request.dwUserID);
    }

    DWORD dwServiceType = 0;
    CString strServer, strObject;
    INTERNET_PORT nPort = 0;
    // No address or no connection: the request stays first and the thread
    // ends; the next request starts it again.
    if (!AfxParseURL(strURL, dwServiceType, strServer, strObject, nPort) || !ConnectServer(strServer, nPort) ||
        !SendFaceRequest(strObject, dwServiceType)) {
        CThreadLockHandle LockHandle(&m_ThreadLock);
        EndWork();
        return false;
    }
    // The result is not used: a picture that fails here is dropped like a finished one, so it
    // cannot hold up the requests behind it.
    ReceiveFace(Request);
    m_dwContentLength = 0;
    if (m_LocalFile.m_hFile != CFile::hFileNull) m_LocalFile.Abort();
    CThreadLockHandle LockHandle(&m_ThreadLock);
    // Still the request served above, as only this pass removes entries.
    if (!m_FaceRequests.IsEmpty()) m_FaceRequests.RemoveAt(0);
    return true;
}
