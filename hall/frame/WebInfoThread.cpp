/*
 * Fetches short texts from web pages on a worker thread and reports each fetch by a posted
 * message. AddFetchRequest queues a code; an OnThreadRunEvent pass copies the code and query under
 * the lock, fetches and decodes outside it, then stores the text with SetFetchResult. The receiver
 * of the message reads the text with GetFetchResult. The receive buffer needs no lock because only
 * the worker uses it once the thread runs.
 */
#include "hall/frame/WebInfoThread.h"
#include "hall/frame/WebInfoText.h"
#include "shared/baselib/BaseLib.h"
#include "components/courier/Courier.h"

namespace {

// The page and query of each request code.
const wchar_t* const g_pszPageFormat[WEB_INFO_CODE_COUNT] = {
    L"%s/GetWinnerList.aspx?UserStationID=%lu",
    L"%s/GetSystemMessageLobby.aspx?StationID=%lu",
    L"%s/GetShortMessageCount.aspx?userID=%s",
    L"%s/GetAwardsCount.aspx?userID=%s",
};

}  // namespace

CWebInfoThread::CWebInfoThread()
    : m_pNotifyWnd(nullptr), m_uNotifyMessage(WM_WEB_INFO_RESULT), m_pSession(nullptr), m_pFile(nullptr) {
    m_szSystemMessage[0] = m_szAwardsCount[0] = m_szShortMessageCount[0] = m_szWinnerList[0] = 0;
    memset(m_cbBuffer, 0, sizeof(m_cbBuffer));
    memset(&m_Query, 0, sizeof(m_Query));
}

CWebInfoThread::~CWebInfoThread() {
    // The pass reads this object's members: the thread ends before they go.
    StopWorker(2 * kTimeout);
    // Waits without a limit in case the first wait ran out. No transfer objects are left to
    // release afterwards, since FetchPage releases them on success and failure alike.
    StopThread(INFINITE);
}

void CWebInfoThread::SetQueryInfo(const tagWebInfoQuery& Query) {
    CThreadLockHandle LockHandle(&m_ThreadLock);
    m_Query = Query;
    // The caller's array may be full without a terminator, and HostRoot reads it as a string. A
    // pass already running keeps its own copy of the old query.
    m_Query.szInfoHost[127] = 0;
}

void CWebInfoThread::SetNotify(CWnd* pNotifyWnd, UINT uNotifyMessage) {
    CThreadLockHandle LockHandle(&m_ThreadLock);
    // The worker calls through this pointer under the lock, so the window object must live until
    // another pointer or null is set here. Null turns the messages off.
    m_pNotifyWnd = pNotifyWnd;
    m_uNotifyMessage = uNotifyMessage;
}

bool CWebInfoThread::AddFetchRequest(DWORD dwCode) {
    {
        CThreadLockHandle LockHandle(&m_ThreadLock);
        if (m_bClosing) return false;
        // Codes are not merged: one queued twice is fetched and reported twice.
        m_Requests.Add(dwCode);
    }
    WakeWorker();
    return true;
}

CString CWebInfoThread::GetFetchResult(DWORD dwCode) {
    // The returned string is built before the lock is released, so it cannot mix an old and a new
    // text.
    CThreadLockHandle LockHandle(&m_ThreadLock);
    switch (dwCode) {
    case WEB_INFO_WINNER_LIST: return CString(m_szWinnerList);
    case WEB_INFO_SYSTEM_MESSAGE: return CString(m_szSystemMessage);
    case WEB_INFO_SHORT_MESSAGE_COUNT: return CString(m_szShortMessageCount);
    case WEB_INFO_AWARDS_COUNT: return CString(m_szAwardsCount);
    default: return CString();
    }
}

bool CWebInfoThread::SetFetchResult(DWORD dwCode, const wchar_t* pszText) {
    if (pszText == nullptr) return false;
    CThreadLockHandle LockHandle(&m_ThreadLock);
    // Each size is that of the member array, and lstrcpynW cuts a longer text and always
    // terminates it: a count keeps at most 15 characters.
    switch (dwCode) {
    case WEB_INFO_WINNER_LIST: lstrcpynW(m_szWinnerList, pszText, 1024); return true;
    case WEB_INFO_SYSTEM_MESSAGE: lstrcpynW(m_szSystemMessage, pszText, 512); return true;
    case WEB_INFO_SHORT_MESSAGE_COUNT: lstrcpynW(m_szShortMessageCount, pszText, 16); return true;
    case WEB_INFO_AWARDS_COUNT: lstrcpynW(m_szAwardsCount, pszText, 16); return true;
    default: return false;
    }
}

CString CWebInfoThread::BuildFetchURL(DWORD dwCode, const tagWebInfoQuery& Query) {
    CString strURL;
    // Also keeps the index into g_pszPageFormat in range.
    if (dwCode >= WEB_INFO_CODE_COUNT) return strURL;
    CString strRoot = HostRoot(Query.szInfoHost);
    // The formats of these two codes take a number (%lu), the other two a string (%s). A code
    // handled in the wrong branch would make Format read a number as a pointer.
    if (dwCode == WEB_INFO_WINNER_LIST || dwCode == WEB_INFO_SYSTEM_MESSAGE) {
        DWORD dwStation = dwCode == WEB_INFO_WINNER_LIST ? Query.dwUserStationID : Query.dwLobbyStationID;
        strURL.Format(g_pszPageFormat[dwCode], (const wchar_t*)strRoot, (unsigned long)dwStation);
        return strURL;
    }
    CString strUserID = ScrambledUserID(Query.dwUserID, 512);
    strURL.Format(g_pszPageFormat[dwCode], (const wchar_t*)strRoot, (const wchar_t*)strUserID);
    return strURL;
}

void CWebInfoThread::AbortTransfer() {
    // Closes without deleting: the pass may be blocked in a call on these objects, and releases
    // them itself once that call fails.
    if (m_pFile != nullptr) m_pFile->Close();
    if (m_pSession != nullptr) m_pSession->Close();
}

void CWebInfoThread::ReleaseTransfer() {
    ReleaseObject(m_pFile);
    ReleaseObject(m_pSession);
}

int CWebInfoThread::FetchPage(const CString& strURL) {
    int nRead = -1;
    try {
        // If the stop came first, HoldObject closes the new session at once and the calls below
        // fail instead of starting a transfer.
        CInternetSession* pSession = HoldObject(m_pSession, new CInternetSession(nullptr, 1, PRE_CONFIG_INTERNET_ACCESS));
        pSession->SetOption(INTERNET_OPTION_CONNECT_TIMEOUT, kTimeout);
        pSession->SetOption(INTERNET_OPTION_SEND_TIMEOUT, kTimeout);
        pSession->SetOption(INTERNET_OPTION_RECEIVE_TIMEOUT, kTimeout);
        // Live counts: never an answer from the cache.
        CInternetFile* pFile = HoldObject(
            m_pFile, pSession->OpenURL(strURL, 1,
                                       INTERNET_FLAG_TRANSFER_ASCII | INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE,
                                       nullptr, 0));
        // Only a page the server answered with 200 is a result.
        CHttpFile* pHttpFile = DYNAMIC_DOWNCAST(CHttpFile, pFile);
        DWORD dwStatus = 0;
        // A single read takes at most the buffer's 1024 bytes. An empty page gives 0, which still
        // goes to the decoder, while -1 means that there was no page.
        if (pHttpFile != nullptr && pHttpFile->QueryInfoStatusCode(dwStatus) && dwStatus == HTTP_STATUS_OK)
            nRead = (int)pFile->Read(m_cbBuffer, sizeof(m_cbBuffer));
    } catch (CException* e) {
        e->Delete();
        nRead = -1;
    }
    ReleaseTransfer();
    return nRead;
}

bool CWebInfoThread::OnThreadRunEvent() {
    DWORD dwCode = 0;
    tagWebInfoQuery Query;
    {
        CThreadLockHandle LockHandle(&m_ThreadLock);
        // Checked under the lock: a request queued after this point finds
        // the worker gone and starts a new one.
        if (m_bClosing || m_Requests.IsEmpty() || !IsRunFlagSet()) {
            EndWork();
            return false;
        }
        dwCode = m_Requests[0];
        Query = m_Query;
    }

    CString strURL = BuildFetchURL(dwCode, Query);
    AssertCode(!strURL.IsEmpty(), L"WebInfoThread.cpp", __LINE__);
    // An unknown code has no address, so it counts as a failed fetch; it leaves the queue without
    // a message.
    int nRead = strURL.IsEmpty() ? -1 : FetchPage(strURL);

    wchar_t szText[1024];
    // The test for -1 comes first, as the cast would turn it into a huge length.
    bool bResult = nRead >= 0 && DecodeWebReply(m_cbBuffer, (UINT)nRead, szText, 1024);
    HWND hNotifyWnd = nullptr;
    UINT uMessage = 0;
    {
        CThreadLockHandle LockHandle(&m_ThreadLock);
        // The stop may have come during the fetch; a text that arrives after it is not stored.
        if (bResult && !m_bClosing) bResult = SetFetchResult(dwCode, szText);
        // A failed fetch is told too, so that its refresh is asked for again.
        if (!m_bClosing && dwCode < WEB_INFO_CODE_COUNT && m_pNotifyWnd != nullptr) {
            // Only the handle leaves the lock. The window may be gone by the time of the post,
            // hence IsWindow below; posting does not wait, so the worker cannot hang on a window
            // thread that is itself waiting for the worker.
            hNotifyWnd = m_pNotifyWnd->GetSafeHwnd();
            uMessage = m_uNotifyMessage;
        }
        if (!m_Requests.IsEmpty()) m_Requests.RemoveAt(0);
    }
    if (hNotifyWnd != nullptr && IsWindow(hNotifyWnd))
        PostMessageW(hNotifyWnd, uMessage, (WPARAM)dwCode, bResult ? 0 : WEB_INFO_FETCH_FAILED);
    // The next pass ends the thread when nothing is left.
    return true;
}
