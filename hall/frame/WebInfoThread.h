// CWebInfoThread: fetches the four information texts of the web site
// (winner list, system message, short-message count, awards count) and
// posts the notify window a message for each fetch: a result that arrived,
// or a failure that leaves the last result as it was.
#pragma once
#include "framework/framework.h"
#include "framework/FwInet.h"
#include "ArrayTemplate.h"
#include "hall/frame/WebRequestThread.h"

#define WM_WEB_INFO_RESULT (WM_USER + 999)
// lParam of WM_WEB_INFO_RESULT: 0 a result arrived, 1 the fetch brought none
// (the code's text is unchanged).
#define WEB_INFO_FETCH_FAILED 1

// Request codes.
#define WEB_INFO_WINNER_LIST 0
#define WEB_INFO_SYSTEM_MESSAGE 1
#define WEB_INFO_SHORT_MESSAGE_COUNT 2
#define WEB_INFO_AWARDS_COUNT 3
#define WEB_INFO_CODE_COUNT 4

// What the pages' queries carry, taken from the logged-on user and the lobby.
struct tagWebInfoQuery {
    WCHAR szInfoHost[128];   // host[:port], or a URL root "http://host[:port]"
    DWORD dwUserStationID;
    DWORD dwLobbyStationID;
    DWORD dwUserID;
};

class CWebInfoThread : public CWebRequestThread {
public:
    CWebInfoThread();
    virtual ~CWebInfoThread();

    // The values the next requests' queries carry.
    void SetQueryInfo(const tagWebInfoQuery& Query);
    void SetNotify(CWnd* pNotifyWnd, UINT uNotifyMessage);
    // Queues a request code and starts the thread when none serves the queue.
    bool AddFetchRequest(DWORD dwCode);
    // A copy of the code's last result (empty until one arrived).
    CString GetFetchResult(DWORD dwCode);
    // Stores a code's result, as an arrived page does; false for an unknown
    // code.
    bool SetFetchResult(DWORD dwCode, const wchar_t* pszText);
    // The address of a request code's page; empty for an unknown code.
    static CString BuildFetchURL(DWORD dwCode, const tagWebInfoQuery& Query);

    // Receive and send time-out of every request, milliseconds.
    static const DWORD kTimeout = 3000;

protected:
    virtual bool OnThreadStopEvent() override { return true; }
    virtual bool OnThreadRunEvent() override;
    virtual void AbortTransfer() override;

private:
    // Fetches one page into the receive buffer; the byte count, or -1.
    int FetchPage(const CString& strURL);
    // Closes and deletes the session and file of the pass (under the lock).
    void ReleaseTransfer();

    CArrayTemplate<DWORD, DWORD> m_Requests;
    WCHAR m_szSystemMessage[512];
    WCHAR m_szAwardsCount[16];
    WCHAR m_szShortMessageCount[16];
    WCHAR m_szWinnerList[1024];
    BYTE m_cbBuffer[1024];
    CWnd* m_pNotifyWnd;
    UINT m_uNotifyMessage;
    tagWebInfoQuery m_Query;
    // The transfer in progress, closed by AbortTransfer (under the lock).
    CInternetSession* m_pSession;
    CInternetFile* m_pFile;
};
