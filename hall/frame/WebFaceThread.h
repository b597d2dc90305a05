// CWebFaceThread: downloads users' own avatar pictures from the avatar page
// of the web site into their target files.
#pragma once
#include "framework/framework.h"
#include "framework/FwInet.h"
#include "ArrayTemplate.h"
#include "hall/frame/WebRequestThread.h"

// One queued avatar download.
struct tagFaceRequest {
    DWORD dwUserID;
    WCHAR szTargetPath[MAX_PATH];
};

class CWebFaceThread : public CWebRequestThread {
public:
    CWebFaceThread();
    virtual ~CWebFaceThread();

    // The avatar page's host: host[:port], or a URL root "http://host[:port]".
    void SetAvatarHost(const wchar_t* pszHost);
    // Queues a download and starts the thread when none serves the queue.
    bool AddFaceRequest(DWORD dwUserID, const wchar_t* pszTargetPath);
    // The download address of a user's avatar.
    static CString BuildFaceURL(const wchar_t* pszHost, DWORD dwUserID);
    // Where a download is written until every byte has arrived.
    static CString TemporaryPath(const wchar_t* pszTargetPath);

    static const DWORD kTimeout = 3000;
    static const UINT kBlockSize = 8192;

protected:
    virtual bool OnThreadStopEvent() override { return true; }
    virtual bool OnThreadRunEvent() override;
    virtual void AbortTransfer() override;

private:
    // A connection to the server and port, kept while they stay the same.
    bool ConnectServer(const CString& strServer, INTERNET_PORT nPort);
    // Opens and sends the GET request; false only when it cannot be opened.
    bool SendFaceRequest(const CString& strObject, DWORD dwServiceType);
    // Checks the reply and writes the body; true when the whole picture is in place.
    bool ReceiveFace(const tagFaceRequest& Request);
    void CloseRequest();
    void CloseInternet();

    WCHAR m_szServerName[1024];
    WORD m_wServerPort;
    CArrayTemplate<tagFaceRequest, const tagFaceRequest&> m_FaceRequests;
    DWORD m_dwRecvSize;
    DWORD m_dwContentLength;
    CFile m_LocalFile;
    CHttpFile* m_pHttpFile;
    CHttpConnection* m_pHttpConnection;
    CInternetSession* m_pInternetSession;
    WCHAR m_szAvatarHost[128];
};
