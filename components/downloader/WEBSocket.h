// CWEBSocket: the TCP socket of a download. It reports through window
// messages (WM_USER + 100) to a hidden window of its own. ConnectServer makes
// the SOCKS4, SOCKS5 and HTTP CONNECT handshakes before it returns, on a
// non-blocking socket under one deadline, dispatching the thread's messages
// while it waits, so a slow proxy never freezes the window it runs under.
#pragma once
#include "framework/framework.h"
#include "ZQUnknown.h"
#include "components/downloader/DownloaderExport.h"

#define WM_WEB_SOCKET_NOTIFY (WM_USER + 100)

// Shut reasons of IWEBSocketSink::OnSocketShut.
#define WEB_SHUT_REMOTE 2      // the peer closed the connection
#define WEB_SHUT_EXCEPTION 4   // a receive or send failed, or memory ran out

// The head buffer; one byte of it stays free for a terminator.
#define WEB_HEAD_BUFFER 1024
// The most body bytes the sink gets per call.
#define WEB_READ_BUFFER 4096
// One receive of body bytes.
#define WEB_RECEIVE_BUFFER 65536
// Reads one read notification makes at most while data is waiting.
#define WEB_READS_PER_NOTIFY 16

// Proxy types of SetProxyServerInfo.
#define PROXY_NONE 0
#define PROXY_SOCKS4 1
#define PROXY_SOCKS5 2
#define PROXY_HTTP 3

// How long a whole proxy handshake may take, connect included.
#define PROXY_HANDSHAKE_WAIT_MS 30000

struct tagProxyServer {
    WORD wProxyPort;
    WCHAR szUserName[32];
    WCHAR szPassword[32];
    WCHAR szProxyServer[32];
};

// {09843E16-0F5F-4997-B923-DBF10005BB46}
static const GUID IID_IWEBSocketSink = {0x09843E16, 0x0F5F, 0x4997, {0xB9, 0x23, 0xDB, 0xF1, 0x00, 0x05, 0xBB, 0x46}};
#define VER_IWEBSocketSink ZQ_INTERFACE_VERSION(1, 1)

struct IWEBSocketSink : public IZQUnknown {
    // The connection attempt ended: 0 connected, else the Winsock error.
    virtual bool OnSocketLink(int nErrorCode) = 0;
    // The socket closed: WEB_SHUT_REMOTE or WEB_SHUT_EXCEPTION.
    virtual bool OnSocketShut(BYTE cbShutReason) = 0;
    // Body bytes.
    virtual void OnSocketDataMain(void* pData, WORD wDataSize) = 0;
    // A complete response head (up to and including the empty line) and its
    // status code.
    virtual void OnSocketDataHead(void* pHeadData, WORD wHeadSize, int nStatusCode) = 0;
};

class DOWNLOADER_CLASS CWEBSocket : public CWnd {
public:
    CWEBSocket();
    virtual ~CWEBSocket();

    bool SetWEBSocketSink(IZQUnknown* pIUnknownEx);
    // Type PROXY_NONE clears the proxy; 1-3 store it; other types: false.
    bool SetProxyServerInfo(BYTE cbProxyType, const tagProxyServer& ProxyServer);
    // 0 when the connection was started (through a proxy: made), 2 on failure.
    BYTE ConnectServer(const wchar_t* pszServer, WORD wPort);
    // The bytes accepted (wDataSize) or 0.
    WORD SendRequestData(void* pData, WORD wDataSize);
    // Reason 0 closes without telling the sink.
    void CloseSocket(BYTE cbShutReason);
    // The deadline of a proxy handshake (tests shorten it); returns the one before.
    static DWORD SetHandshakeWait(DWORD dwMilliseconds);

protected:
    void AmortizeBuffer(void* pData, WORD wDataSize);
    // Connects the blocking socket to the proxy and negotiates SOCKS5: 0 done,
    // 2 no proxy, 3 failed, 4 authentication refused.
    BYTE ConnectProxyServer();
    // The proxy's connect request for the target; true when granted.
    bool RequestProxyConnect(DWORD dwServerIP, WORD wPort);

    afx_msg LRESULT OnSocketNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnSocketNotifyRead(WPARAM wParam, LPARAM lParam);
    LRESULT OnSocketNotifyWrite(WPARAM wParam, LPARAM lParam);
    LRESULT OnSocketNotifyConnect(WPARAM wParam, LPARAM lParam);
    LRESULT OnSocketNotifyClose(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

protected:
    WORD m_wRequestID;
    BYTE m_cbHeadComplete;
    BYTE m_cbSocketStatus;
    WORD m_wHeadSize;
    char m_szHeadBuffer[WEB_HEAD_BUFFER];
    BYTE m_cbSendPending;
    DWORD m_dwPendingSize;
    DWORD m_dwBufferSize;
    BYTE* m_pcbDataBuffer;
    SOCKET m_hSocket;
    IWEBSocketSink* m_pIWEBSocketSink;
    BYTE m_cbProxyType;
    tagProxyServer m_ProxyServer;

private:
    // One receive and its delivery; false when nothing was there (or the
    // socket closed or was taken over by a handler).
    bool ReadOnce();
    // Whole sends and exact receives on the handshake socket before the
    // deadline; false as well when a handler dispatched meanwhile closed
    // the socket.
    bool SendAll(const void* pData, int nSize);
    // Waits until the socket can be written (or read), dispatching messages.
    bool WaitSocket(bool bWrite);
    // Reads one proxy reply (nReplyKind: a ReplyKind of WEBSocket.cpp) until
    // its check says it is complete; the CProxyReply result.
    int ReceiveReply(int nReplyKind, BYTE cbMethod);

    DWORD m_dwHandshakeEnd;   // tick count the handshake must end by
    static DWORD s_dwHandshakeWait;
};
