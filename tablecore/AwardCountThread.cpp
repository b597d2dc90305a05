/*
 * Fetches a user's award count over HTTP on a worker thread and keeps it as short text.
 * QueueRequest adds codes to m_Requests, OnThreadRunEvent serves one per call, and
 * OnThreadStopEvent has the target area repainted. The lock covers only the queue, so user, host
 * and target should be set before the thread starts.
 */
#include "AwardCountThread.h"
#include "framework/FwInet.h"
#include "shared/baselib/BaseLib.h"

CAwardCountThread::CAwardCountThread()
    : m_dwUserID(0), m_pTargetWnd(nullptr), m_rcTarget(0, 0, 0, 0), m_strInfoHost(L"127.0.0.1") {
    m_szAwardsText[0] = 0;
}

CAwardCountThread::~CAwardCountThread() { StopThread(2 * kTimeout); }

void CAwardCountThread::SetUserID(DWORD dwUserID) { m_dwUserID = dwUserID; }

void CAwardCountThread::SetTarget(CWnd* pTargetWnd, int nLeft, int nTop, int nRight, int nBottom) {
    m_pTargetWnd = pTargetWnd;
    m_rcTarget.SetRect(nLeft, nTop, nRight, nBottom);
}

const wchar_t* CAwardCountThread::GetAwardsText(bool bBusy) const { return bBusy ? nullptr : m_szAwardsText; }

void CAwardCountThread::SetInfoHost(const wchar_t* pszHost) { m_strInfoHost = pszHost != nullptr ? pszHost : L""; }

void CAwardCountThread::QueueRequest(DWORD dwCode) {
    CThreadLockHandle Lock(&m_QueueLock);
    m_Requests.push_back(dwCode);
}

CString CAwardCountThread::BuildAwardsURL(DWORD dwUserID) const {
    wchar_t szUserID[16];
    // The ID is printed as signed, so values above 2147483647 come out negative; at most 11
    // characters are needed.
    _snwprintf(szUserID, 15, L"%ld", (long)dwUserID);
    szUserID[15] = 0;
    wchar_t szScrambled[512] = L"";
    // An ID of 12345 has 5 characters, is padded to 8 and becomes 64 hexadecimal digits.
    CZQEncrypt::XorEncrypt(szUserID, szScrambled, 512);
    CString strRoot = m_strInfoHost;
    if (strRoot.Find(L"://") < 0) strRoot = L"http://" + strRoot;
    while (!strRoot.IsEmpty() && strRoot[strRoot.GetLength() - 1] == L'/') strRoot.Delete(strRoot.GetLength() - 1, 1);
    wchar_t szQuery[512];
    _snwprintf(szQuery, 511, L"/GetAwardsCount.aspx?userID=%s", szScrambled);
    szQuery[511] = 0;
    return strRoot + szQuery;
}

bool CAwardCountThread::DecodeAwardsReply(const BYTE* pcbData, UINT cbSize, wchar_t szText[16]) {
    // Decoding into a local array leaves szText unchanged on failure.
    wchar_t szReply[16];
    if (!DecodeWebReply(pcbData, cbSize, szReply, 16)) return false;
    lstrcpynW(szText, szReply, 16);
    return true;
}

bool CAwardCountThread::OnThreadStopEvent() {
    CWnd* pTarget = m_pTargetWnd;
    // The window may have been destroyed while the request ran. InvalidateRect only marks the
    // area, so the window's own thread does the painting.
    if (pTarget != nullptr && pTarget->GetSafeHwnd() != nullptr && ::IsWindow(pTarget->GetSafeHwnd()))
        ::InvalidateRect(pTarget->GetSafeHwnd(), &m_rcTarget, FALSE);
    return true;
}

bool CAwardCountThread::OnThreadRunEvent() {
    DWORD dwCode = 0;
    {
        CThreadLockHandle Lock(&m_QueueLock);
        if (m_Requests.empty()) return false;
        // The code is copied but stays queued until served, and the lock is not held during the
        // slow network calls.
        dwCode = m_Requests.front();
    }
    CInternetSession* pSession = nullptr;
    CInternetFile* pFile = nullptr;
    try {
        pSession = new CInternetSession(nullptr, 1, PRE_CONFIG_INTERNET_ACCESS);
        pSession->SetOption(INTERNET_OPTION_CONNECT_TIMEOUT, kTimeout);
        pSession->SetOption(INTERNET_OPTION_SEND_TIMEOUT, kTimeout);
        pSession->SetOption(INTERNET_OPTION_RECEIVE_TIMEOUT, kTimeout);
        if (dwCode == AWARD_REQUEST_COUNT) {
            pFile = pSession->OpenURL(BuildAwardsURL(m_dwUserID), 1, INTERNET_FLAG_TRANSFER_ASCII, nullptr, 0);
            BYTE cbBuffer[1024];
            UINT cbRead = 0;
            // Read may return a part at a time; the loop ends at the end of the page or at 1024
            // bytes.
            while (pFile != nullptr && cbRead < sizeof(cbBuffer)) {
                UINT cbPart = pFile->Read(cbBuffer + cbRead, sizeof(cbBuffer) - cbRead);
                if (cbPart == 0) break;
                cbRead += cbPart;
            }
            // Only a page the server answered with 200 is a result.
            CHttpFile* pHttpFile = DYNAMIC_DOWNCAST(CHttpFile, pFile);
            DWORD dwStatus = 0;
            if (pHttpFile != nullptr && pHttpFile->QueryInfoStatusCode(dwStatus) && dwStatus == HTTP_STATUS_OK) {
                wchar_t szText[16];
                if (DecodeAwardsReply(cbBuffer, cbRead, szText)) lstrcpynW(m_szAwardsText, szText, 16);
            }
        }
    } catch (CException* e) {
        // A failed request keeps the former text, and is still removed below, so it is not
        // repeated.
        e->Delete();
    }
    // The file is closed before the session that opened it.
    if (pFile != nullptr) {
        pFile->Close();
        delete pFile;
    }
    if (pSession != nullptr) {
        pSession->Close();
        delete pSession;
    }
    CThreadLockHandle Lock(&m_QueueLock);
    if (!m_Requests.empty()) m_Requests.erase(m_Requests.begin());
    // True while further requests wait.
    return !m_Requests.empty();
}
