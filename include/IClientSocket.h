// The TCP client socket component of WireLink and its event sink.
// WireLink.dll exports CreateClientSocket (ZQUnknown.h's factory convention)
// and QueryVersion_VER_NETWORK.
#pragma once
#include "ZQUnknown.h"
#include "PacketHead.h"

// Proxy settings; stored by the socket, which only connects directly.
struct tagProxyInfo {
    BYTE cbProxyType;         // 0: none
    WORD wProxyPort;
    WCHAR szProxyServer[128];
    WCHAR szUserName[64];
    WCHAR szPassword[64];
    WCHAR szHttpDomain[128];
};

enum enSocketStatus {
    SocketIdle = 0,
    SocketConnecting = 1,
    SocketConnected = 2,
};

// The close was started by the remote side (reason handed to OnSocketShut).
#define SHUT_REASON_NORMAL 0
#define SHUT_REASON_REMOTE 1

struct IClientSocket;

// {55FCF8AA-526A-44C2-9AD1-040E07D68A2A}
static const GUID IID_IClientSocketSink = {0x55FCF8AA, 0x526A, 0x44C2, {0x9A, 0xD1, 0x04, 0x0E, 0x07, 0xD6, 0x8A, 0x2A}};
#define VER_IClientSocketSink ZQ_INTERFACE_VERSION(1, 1)

// Implemented by the socket's owner; called on the socket's thread.
struct IClientSocketSink : public IZQUnknown {
    // The connect attempt ended; nErrorCode 0 means connected.
    virtual bool OnSocketLink(int nErrorCode, LPCWSTR pszErrorDesc, IClientSocket* pIClientSocket) = 0;
    // One packet whose main command is not 0; pData is valid during the call
    // only. False closes the link with notification.
    virtual bool OnSocketRead(const tagCommandHead& Command, void* pData, WORD wDataSize,
                              IClientSocket* pIClientSocket) = 0;
    // A live link was closed with notification; cbShutReason 1 when the
    // remote side closed it.
    virtual bool OnSocketShut(IClientSocket* pIClientSocket, BYTE cbShutReason) = 0;
};

// {8B0E3918-5139-48DA-BF40-BA95ADCE5964}
static const GUID IID_IClientSocket = {0x8B0E3918, 0x5139, 0x48DA, {0xBF, 0x40, 0xBA, 0x95, 0xAD, 0xCE, 0x59, 0x64}};
#define VER_IClientSocket ZQ_INTERFACE_VERSION(1, 1)

struct IClientSocket : public IZQUnknown {
    virtual void ClearProxyInfo() = 0;
    virtual void SetProxyInfo(const tagProxyInfo& ProxyInfo) = 0;
    // Queries IClientSocketSink at VER_IClientSocketSink and keeps it.
    virtual bool SetSocketSink(IZQUnknown* pIUnknownEx) = 0;
    virtual void* GetSocketSink(const IID& Guid, DWORD dwQueryVer) = 0;
    // Seconds since the system started (tick count / 1000).
    virtual DWORD GetLastSendTime() = 0;
    virtual DWORD GetLastRecvTime() = 0;
    virtual DWORD GetSendPacketCount() = 0;
    virtual DWORD GetRecvPacketCount() = 0;
    virtual enSocketStatus GetSocketStatus() = 0;
    // Starts a non-blocking connect; the outcome arrives as OnSocketLink.
    // Failures are thrown as a wide text (const wchar_t*); a host name that
    // does not resolve returns false.
    virtual bool Connect(LPCWSTR pszServerIP, WORD wPort) = 0;
    virtual bool Connect(DWORD dwServerIP, WORD wPort) = 0;  // IPv4, network order
    virtual bool SendData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) = 0;
    virtual bool SendData(WORD wMainCmdID, WORD wSubCmdID) = 0;
    virtual bool CloseSocket(bool bNotify) = 0;
};

// The factory's name, for loading WireLink at run time.
#define CLIENT_SOCKET_MODULE_NAME L"WireLink.dll"
#define CLIENT_SOCKET_CREATE_NAME "CreateClientSocket"
