// CDownLoad: one HTTP download over a CWEBSocket, reported to the owner
// through IDownLoadSink. It follows redirects (at most DOWNLOAD_MAX_REDIRECTS)
// and decodes chunked answers.
#pragma once
#include "components/downloader/WEBSocket.h"
#include <wininet.h>
#include "components/downloader/HeadTranslate.h"
#include "components/downloader/ChunkDecoder.h"

#define DOWNLOAD_MAX_REDIRECTS 10

enum enDownLoadStatus {
    DownLoadStatus_Connecting = 0,
    DownLoadStatus_Receiving = 1,
    DownLoadStatus_Idle = 2,
};

struct tagDownLoadInfo {
    WORD wHostPort;
    WCHAR szUrlPath[260];
    WCHAR szHostName[260];
};

// {B98886A0-3B99-401D-9BF9-5604A8597B76}
static const GUID IID_IDownLoadSink = {0xB98886A0, 0x3B99, 0x401D, {0x9B, 0xF9, 0x56, 0x04, 0xA8, 0x59, 0x7B, 0x76}};
#define VER_IDownLoadSink ZQ_INTERFACE_VERSION(1, 1)

struct IDownLoadSink : public IZQUnknown {
    // The download ended without success: 1 the connection attempt failed,
    // 0 any other failure.
    virtual bool OnDownLoadError(int nErrorCode) = 0;
    // 0 connecting, 1 receiving, 2 completed.
    virtual bool OnDownLoadStatus(enDownLoadStatus DownLoadStatus) = 0;
    virtual bool OnDownLoadData(void* pData, WORD wDataSize) = 0;
    // The 200 head: content length (0 when absent), entity tag, url path.
    virtual bool OnDownLoadHead(DWORD dwTotalFileSize, const wchar_t* pszEntityTag, const wchar_t* pszUrlPath) = 0;
};

class DOWNLOADER_CLASS CDownLoad : public IWEBSocketSink {
public:
    CDownLoad();
    virtual ~CDownLoad();

    // IZQUnknown
    virtual bool Release() override;
    virtual bool IsValid() override;
    virtual void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;

    // False unless idle; otherwise the result of starting the request.
    bool PerformDownLoad(const wchar_t* pszUrl, IZQUnknown* pIUnknownEx);
    // Stops at once; no event follows.
    bool CloseDownLoad();
    DWORD GetTotalSize() { return m_dwTotalSize; }
    DWORD GetDownLoadSize() { return m_dwDownLoadSize; }
    enDownLoadStatus GetDownLoadStatus() { return m_DownLoadStatus; }

protected:
    INTERNET_SCHEME GetDownLoadInfo(const wchar_t* pszUrl, tagDownLoadInfo& DownLoadInfo);
    bool ConnectServer(const wchar_t* pszUrl);
    bool SendRequestData(const wchar_t* pszHostName, const wchar_t* pszUrlPath);

    // IWEBSocketSink
    virtual bool OnSocketLink(int nErrorCode) override;
    virtual bool OnSocketShut(BYTE cbShutReason) override;
    virtual void OnSocketDataMain(void* pData, WORD wDataSize) override;
    virtual void OnSocketDataHead(void* pHeadData, WORD wHeadSize, int nStatusCode) override;

private:
    // Back to idle; the owner hears OnDownLoadError(nErrorCode).
    void FailDownLoad(int nErrorCode);
    // A 301-303 answer: the next request, or a failure.
    void FollowRedirect(const BYTE* pcbHead, WORD wHeadSize);
    // Delivers body bytes, no more than the announced length.
    void DeliverBody(BYTE* pcbData, WORD wDataSize);
    void CompleteDownLoad();

protected:
    DWORD m_dwTotalSize;
    DWORD m_dwDownLoadSize;
    tagDownLoadInfo m_DownLoadInfo;
    enDownLoadStatus m_DownLoadStatus;
    CWEBSocket m_WEBSocket;
    CHeadTranslate m_HeadTranslate;
    IDownLoadSink* m_pIDownLoadSink;

private:
    DWORD m_dwSerial;        // changes whenever the download stops or starts again
    int m_nRedirectCount;    // redirects followed by this download
    bool m_bHasLength;       // the answer announced its length
    bool m_bChunked;
    CChunkDecoder m_ChunkDecoder;
};
