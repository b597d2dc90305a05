// CClientSocket: a TCP link to a logon or game server with the packet cipher,
// reporting to one sink through its own hidden notification window.
#pragma once
#include "framework/framework.h"
#include "IClientSocket.h"

#define WM_SOCKET_EVENT (WM_USER + 10)

// How long a send waits for room in the socket's buffer to finish a packet.
#define SOCKET_SEND_WAIT_MS 5000

class CClientSocket : public CWnd, public IClientSocket {
public:
    CClientSocket();
    virtual ~CClientSocket();

    // IZQUnknown
    virtual bool Release() override;
    virtual bool IsValid() override;
    virtual void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;

    // IClientSocket
    virtual void ClearProxyInfo() override;
    virtual void SetProxyInfo(const tagProxyInfo& ProxyInfo) override;
    virtual bool SetSocketSink(IZQUnknown* pIUnknownEx) override;
    virtual void* GetSocketSink(const IID& Guid, DWORD dwQueryVer) override;
    virtual DWORD GetLastSendTime() override { return m_dwSendTickCount; }
    virtual DWORD GetLastRecvTime() override { return m_dwRecvTickCount; }
    virtual DWORD GetSendPacketCount() override { return m_dwSendPacketCount; }
    virtual DWORD GetRecvPacketCount() override { return m_dwRecvPacketCount; }
    virtual enSocketStatus GetSocketStatus() override { return m_SocketStatus; }
    virtual bool Connect(LPCWSTR pszServerIP, WORD wPort) override;
    virtual bool Connect(DWORD dwServerIP, WORD wPort) override;
    virtual bool SendData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) override;
    virtual bool SendData(WORD wMainCmdID, WORD wSubCmdID) override;
    virtual bool CloseSocket(bool bNotify) override;

    // The text for a connect error code, cut to wBufferSize characters.
    static void DescribeSocketError(int nErrorCode, LPWSTR pszBuffer, WORD wBufferSize);

protected:
    afx_msg LRESULT OnSocketNotify(WPARAM wParam, LPARAM lParam);
    void OnSocketNotifyConnect(int nErrorCode);
    void OnSocketNotifyRead(int nErrorCode);
    void OnSocketNotifyClose(int nErrorCode);

    DECLARE_MESSAGE_MAP()

private:
    // One receive into the buffer: bytes read, 0 when nothing more is there
    // now (or the peer closed), -1 on a socket error.
    int ReceiveOnce();
    // Takes and delivers the complete packets held; false when the link
    // failed (it is then closed with notification) or was closed, replaced
    // or released from inside a sink call.
    bool DispatchPackets();
    // The link the current notification began on is still the live one.
    bool LinkStillCurrent(DWORD dwLinkSerial) const;
    bool SendBuffer(const BYTE* pBuffer, WORD wSize);
    WORD EncryptBuffer(BYTE* pBuffer, WORD wDataSize);
    bool CreateNotifyWindow();

protected:
    BYTE m_cbShutReason;
    tagProxyInfo m_ProxyInfo;
    enSocketStatus m_SocketStatus;
    IClientSocketSink* m_pIClientSocketSink;
    SOCKET m_hSocket;
    WORD m_wRecvSize;
    BYTE m_cbRecvBuf[SOCKET_BUFFER_RECV];
    DWORD m_dwSendTickCount;
    DWORD m_dwRecvTickCount;
    DWORD m_dwSendPacketCount;
    DWORD m_dwRecvPacketCount;
    BYTE m_cbSendRound;
    BYTE m_cbRecvRound;
    DWORD m_dwSendXorKey;
    DWORD m_dwRecvXorKey;

private:
    DWORD m_dwLinkSerial;      // changes with every connect and close
    int m_nNotifyDepth;        // notification handlers running on the stack
    bool m_bReleasePending;    // released from inside a handler
};
