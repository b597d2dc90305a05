// CAwardCountThread: asks the web site how many awards a user has and keeps
// the answer as text for the side panel, which it repaints when done. The
// side panel sets the user and the target but queues no request, so the
// worker never runs in the game.
#pragma once
#include "framework/framework.h"
#include "shared/baselib/ServiceThread.h"
#include "TableCoreExport.h"
#include <vector>

// Request codes.
#define AWARD_REQUEST_COUNT 0

class TABLECORE_CLASS CAwardCountThread : public CServiceThread {
public:
    CAwardCountThread();
    ~CAwardCountThread() override;

    void SetUserID(DWORD dwUserID);
    void SetTarget(CWnd* pTargetWnd, int nLeft, int nTop, int nRight, int nBottom);
    // The result text; null while busy is asked.
    const wchar_t* GetAwardsText(bool bBusy) const;

    // The web site's host ("host[:port]" or "http://host[:port]"); the
    // local site unless set.
    void SetInfoHost(const wchar_t* pszHost);
    // Queues a request code; the thread serves the queue once started.
    void QueueRequest(DWORD dwCode);
    // The address of the award count page for a user.
    CString BuildAwardsURL(DWORD dwUserID) const;
    // The page's bytes as the result: at most 15 characters of the ANSI text;
    // false, text unchanged, for bytes that are not text.
    static bool DecodeAwardsReply(const BYTE* pcbData, UINT cbSize, wchar_t szText[16]);

    // Receive and send time-out of the request, milliseconds.
    static const DWORD kTimeout = 3000;

protected:
    bool OnThreadStopEvent() override;
    bool OnThreadRunEvent() override;

    DWORD m_dwUserID;
    CThreadLock m_QueueLock;
    std::vector<DWORD> m_Requests;
    WCHAR m_szAwardsText[16];
    CWnd* m_pTargetWnd;
    CRect m_rcTarget;
    CString m_strInfoHost;
};
