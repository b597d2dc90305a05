/*
 * Runs one TCP connection, direct or through a proxy, and splits what arrives into an HTTP head
 * and body bytes for the sink. ConnectServer opens the socket and an internal window; from then on
 * socket notifications reach OnSocketNotify as window messages, so the owning thread must pump
 * messages. A proxy handshake runs inside ConnectServer, but dispatches messages while it waits.
 * Sink handlers may close the socket or send a new request from within a callback. Each of these
 * changes m_wRequestID, which the reading code compares after a callback to see whether its work
 * is still wanted.
 */
#include "components/downloader/WEBSocket.h"
#include "components/downloader/HeadTranslate.h"
#include "components/downloader/ProxyReply.h"
#include <stdio.h>
#include <string.h>

namespace {

// Tells ReceiveReply which CProxyReply check to run on the bytes.
enum ReplyKind { ReplySocks4, ReplySocks5Method, ReplySocks5Auth, ReplySocks5Connect, ReplyHttpConnect };

// The socket layer starts on first use (never inside DllMain).
void StartSocketLayer() {
    // The static initializer runs once per process, on the first call. Its result is not passed
    // on: if the start failed, the socket calls that follow fail and ConnectServer reports that.
    static const bool bStarted = [] {
        WSADATA Data;
        return WSAStartup(MAKEWORD(2, 2), &Data) == 0;
    }();
    (void)bStarted;
}

// A host name or dotted address in the ANSI code page, resolved here:
// INADDR_NONE when it names nothing.
DWORD ResolveHost(const wchar_t* pszHost) {
    if (pszHost == nullptr || pszHost[0] == 0) return INADDR_NONE;
    char szHost[512];
    if (WideCharToMultiByte(CP_ACP, 0, pszHost, -1, szHost, sizeof(szHost), nullptr, nullptr) <= 0)
        return INADDR_NONE;
    // A dotted address needs no lookup. A name goes to gethostbyname, which blocks the calling
    // thread until it answers; the first IPv4 address is taken, in network byte order.
    DWORD dwAddress = inet_addr(szHost);
    if (dwAddress != INADDR_NONE) return dwAddress;
    hostent* pHost = gethostbyname(szHost);
    if (pHost == nullptr || pHost->h_addrtype != AF_INET || pHost->h_length != 4 || pHost->h_addr_list == nullptr ||
        pHost->h_addr_list[0] == nullptr)
        return INADDR_NONE;
    memcpy(&dwAddress, pHost->h_addr_list[0], 4);
    return dwAddress;
}

// A wide text in the ANSI code page; its byte count, or -1 when it does not
// fit in cbSize bytes.
int ToAnsi(const wchar_t* pszText, char* pszBuffer, int cbSize) {
    if (pszText[0] == 0) {
        pszBuffer[0] = 0;
        return 0;
    }
    int n = WideCharToMultiByte(CP_ACP, 0, pszText, -1, pszBuffer, cbSize, nullptr, nullptr);
    // The converted count includes the terminating zero, so "abc" gives 4 and returns 3.
    return n > 0 ? n - 1 : -1;
}

}  // namespace

DWORD CWEBSocket::s_dwHandshakeWait = PROXY_HANDSHAKE_WAIT_MS;

// The wait is shared by all sockets of the process. A handshake already running keeps its
// deadline, which was worked out at its start. The returned value lets a caller restore the
// earlier setting.
DWORD CWEBSocket::SetHandshakeWait(DWORD dwMilliseconds) {
    DWORD dwBefore = s_dwHandshakeWait;
    s_dwHandshakeWait = dwMilliseconds;
    return dwBefore;
}

BEGIN_MESSAGE_MAP(CWEBSocket, CWnd)
    ON_MESSAGE(WM_WEB_SOCKET_NOTIFY, OnSocketNotify)
END_MESSAGE_MAP()

CWEBSocket::CWEBSocket()
    : m_wRequestID(1), m_cbHeadComplete(0), m_cbSocketStatus(0), m_wHeadSize(0), m_cbSendPending(0),
      m_dwPendingSize(0), m_dwBufferSize(0), m_pcbDataBuffer(nullptr), m_hSocket(INVALID_SOCKET),
      m_pIWEBSocketSink(nullptr), m_cbProxyType(PROXY_NONE), m_dwHandshakeEnd(0) {
    memset(m_szHeadBuffer, 0, sizeof(m_szHeadBuffer));
    memset(&m_ProxyServer, 0, sizeof(m_ProxyServer));
}

CWEBSocket::~CWEBSocket() {
    // The sink is dropped first so that no callback reaches an owner that may itself be in
    // destruction.
    m_pIWEBSocketSink = nullptr;
    CloseSocket(0);
    delete[] m_pcbDataBuffer;
    m_pcbDataBuffer = nullptr;
}

bool CWEBSocket::SetWEBSocketSink(IZQUnknown* pIUnknownEx) {
    if (pIUnknownEx == nullptr) {
        m_pIWEBSocketSink = nullptr;
        return true;
    }
    // When the query finds no such interface, the earlier sink is gone as well and the socket runs
    // without one.
    m_pIWEBSocketSink = ZQ_QUERY_SINK(pIUnknownEx, IWEBSocketSink);
    return m_pIWEBSocketSink != nullptr;
}

bool CWEBSocket::SetProxyServerInfo(BYTE cbProxyType, const tagProxyServer& ProxyServer) {
    if (cbProxyType == PROXY_NONE) {
        m_cbProxyType = PROXY_NONE;
        memset(&m_ProxyServer, 0, sizeof(m_ProxyServer));
        return true;
    }
    // An unknown type leaves the current settings as they were. The test relies on PROXY_HTTP
    // being the highest type value.
    if (cbProxyType > PROXY_HTTP) return false;
    m_cbProxyType = cbProxyType;
    m_ProxyServer = ProxyServer;
    // The caller's texts may fill their arrays without a zero. Ending the copies here lets the
    // handshake treat them as strings.
    m_ProxyServer.szUserName[CountArray(m_ProxyServer.szUserName) - 1] = 0;
    m_ProxyServer.szPassword[CountArray(m_ProxyServer.szPassword) - 1] = 0;
    m_ProxyServer.szProxyServer[CountArray(m_ProxyServer.szProxyServer) - 1] = 0;
    return true;
}

// ---------------------------------------------------------------------------
// Connect

BYTE CWEBSocket::ConnectServer(const wchar_t* pszServer, WORD wPort) {
    // Returns 0 when the connection is made or under way and 2 when it failed. Success is only
    // final with OnSocketLink, which comes later through the message loop. A failure here is told
    // by the return value alone, without a sink event.
    try {
        m_wHeadSize = 0;
        m_cbHeadComplete = 0;
        memset(m_szHeadBuffer, 0, sizeof(m_szHeadBuffer));
        // Reason 0 closes the old connection silently. It also destroys the window, which is why
        // one is created again below.
        if (m_hSocket != INVALID_SOCKET) CloseSocket(0);

        StartSocketLayer();
        // The target is resolved on this machine even when a proxy is used, since the proxy
        // requests carry an IPv4 address and not a name.
        const DWORD dwServerIP = ResolveHost(pszServer);
        if (dwServerIP == INADDR_NONE) throw L"目标服务器地址无法解析";
        m_hSocket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (m_hSocket == INVALID_SOCKET) throw L"SOCKET 创建失败";
        if (m_hWnd == nullptr &&
            !CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_CHILD, 0, 0, 0, 0, ::GetDesktopWindow(), (HMENU)100))
            throw L"SOCKET 内部窗口创建失败";

        const long lEvents = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE;
        if (m_cbProxyType == PROXY_NONE) {
            // This must come before connect: it makes the socket nonblocking, so connect returns
            // at once with WSAEWOULDBLOCK and the outcome arrives as FD_CONNECT.
            if (WSAAsyncSelect(m_hSocket, m_hWnd, WM_WEB_SOCKET_NOTIFY, lEvents) == SOCKET_ERROR)
                throw L"绑定内部窗口错误";
            sockaddr_in Address = {};
            Address.sin_family = AF_INET;
            Address.sin_port = htons(wPort);
            Address.sin_addr.s_addr = dwServerIP;
            if (connect(m_hSocket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == SOCKET_ERROR &&
                WSAGetLastError() != WSAEWOULDBLOCK)
                throw L"连接服务器失败";
            m_cbSocketStatus = 1;
            return 0;
        }

        // A handler run during the handshake may close the socket or start
        // another connection: the socket is then no longer this call's.
        const SOCKET hHandshake = m_hSocket;
        const bool bLinked = ConnectProxyServer() == 0;
        // Returns instead of throwing, because the close after the catch blocks would hit the
        // newer connection.
        if (m_hSocket != hHandshake) return 2;
        if (!bLinked) throw L"代理服务器连接失败";
        const bool bGranted = RequestProxyConnect(dwServerIP, wPort);
        if (m_hSocket != hHandshake) return 2;
        if (!bGranted) throw L"代理服务器拒绝连接";
        WSASetLastError(0);
        m_cbSocketStatus = 2;
        // The real connect ended inside the handshake, so a made-up FD_CONNECT lets the owner hear
        // OnSocketLink after this call, as on the direct path. It is posted before WSAAsyncSelect
        // so that it is queued ahead of the read notifications. Its wParam of 0 is let through by
        // OnSocketNotify.
        PostMessage(WM_WEB_SOCKET_NOTIFY, 0, WSAMAKESELECTREPLY(FD_CONNECT, 0));
        if (WSAAsyncSelect(m_hSocket, m_hWnd, WM_WEB_SOCKET_NOTIFY, lEvents) == SOCKET_ERROR)
            throw L"绑定内部窗口错误";
        return 0;
    } catch (const wchar_t*) {
    } catch (...) {
    }
    // The thrown texts are not kept; each failure ends in the same silent close.
    CloseSocket(0);
    return 2;
}

// Waits until the socket can be written or read, and returns false on the deadline, a socket
// error, WM_QUIT or a handler that took the socket away. Messages are dispatched here, so callers
// must expect sink and window handlers to run during the call.
bool CWEBSocket::WaitSocket(bool bWrite) {
    const SOCKET hSocket = m_hSocket;
    while (true) {
        const DWORD dwNow = GetTickCount();
        // The signed difference stays right when the tick count wraps. With an end of 5 and a
        // current tick of 0xFFFFFFF0, 21 ms are left.
        if ((LONG)(m_dwHandshakeEnd - dwNow) <= 0) return false;
        DWORD dwLeft = m_dwHandshakeEnd - dwNow;
        fd_set Ready, Failed;
        FD_ZERO(&Ready);
        FD_ZERO(&Failed);
        // A nonblocking connect that fails shows up in the exception set, not in the write set, so
        // both are watched.
        FD_SET(hSocket, &Ready);
        FD_SET(hSocket, &Failed);
        timeval Wait = {0, 0};
        // A zero timeout makes this a mere poll; the waiting is done below, where messages can
        // interrupt it.
        int n = select(0, bWrite ? nullptr : &Ready, bWrite ? &Ready : nullptr, &Failed, &Wait);
        if (n == SOCKET_ERROR || FD_ISSET(hSocket, &Failed)) return false;
        if (n > 0) return true;
        // Nothing yet: the thread's messages meanwhile, until the socket
        // stirs or a message comes.
        WSAEVENT hEvent = WSACreateEvent();
        if (hEvent == WSA_INVALID_EVENT) return false;
        WSAEventSelect(hSocket, hEvent, (bWrite ? FD_WRITE | FD_CONNECT : FD_READ) | FD_CLOSE);
        // At most 50 ms at a time, then the socket is polled again, so a missed event costs no
        // more than that. With 20 ms left the wait is 20.
        MsgWaitForMultipleObjects(1, &hEvent, FALSE, dwLeft < 50 ? dwLeft : 50, QS_ALLINPUT);
        WSAEventSelect(hSocket, hEvent, 0);
        WSACloseEvent(hEvent);
        u_long ulOn = 1;
        ioctlsocket(hSocket, FIONBIO, &ulOn);
        MSG Msg;
        while (PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) {
            if (Msg.message == WM_QUIT) {
                PostQuitMessage((int)Msg.wParam);  // for the loop that owns it
                return false;
            }
            TranslateMessage(&Msg);
            DispatchMessageW(&Msg);
            // Tested after each message, since hSocket may now be closed and must not be polled
            // again.
            if (m_hSocket != hSocket) return false;  // a handler closed or reused the socket
        }
    }
}

bool CWEBSocket::SendAll(const void* pData, int nSize) {
    const char* pcbData = static_cast<const char*>(pData);
    for (int nSent = 0; nSent < nSize;) {
        // The socket may take only part of the data, so the loop goes on from nSent until the rest
        // is out.
        int n = send(m_hSocket, pcbData + nSent, nSize - nSent, 0);
        if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
            if (!WaitSocket(true)) return false;
            continue;
        }
        if (n <= 0) return false;
        nSent += n;
    }
    return true;
}

// Alternates between checking and reading. For a SOCKS5 reply with an 11-character name the check
// asks for 4, then 5, then 18 bytes before it gives a verdict. Timeouts, closed connections and
// malformed replies all come back as ReplyBad.
int CWEBSocket::ReceiveReply(int nReplyKind, BYTE cbMethod) {
    BYTE cbReply[PROXY_REPLY_MAX + 1];
    WORD wSize = 0;
    // The HTTP check asks for one more byte each round. Round 0 starts with none, so round 1024
    // sees the full 1024 bytes and the bound is just enough.
    for (int nRound = 0; nRound <= PROXY_REPLY_MAX; nRound++) {
        WORD wNeed = 0;
        CProxyReply::enReply Reply = CProxyReply::ReplyBad;
        switch (nReplyKind) {
        case ReplySocks4: Reply = CProxyReply::CheckSocks4(cbReply, wSize, &wNeed); break;
        case ReplySocks5Method: Reply = CProxyReply::CheckSocks5Method(cbReply, wSize, cbMethod, &wNeed); break;
        case ReplySocks5Auth: Reply = CProxyReply::CheckSocks5Auth(cbReply, wSize, &wNeed); break;
        case ReplySocks5Connect: Reply = CProxyReply::CheckSocks5Connect(cbReply, wSize, &wNeed); break;
        case ReplyHttpConnect: Reply = CProxyReply::CheckHttpConnect(cbReply, wSize, &wNeed); break;
        }
        if (Reply != CProxyReply::ReplyMore) return Reply;
        // A need that does not grow would make no progress, and one above the maximum would run
        // past cbReply.
        if (wNeed <= wSize || wNeed > PROXY_REPLY_MAX) return CProxyReply::ReplyBad;
        // The reply may come in several pieces: read exactly what is missing.
        while (wSize < wNeed) {
            int n = recv(m_hSocket, reinterpret_cast<char*>(cbReply) + wSize, wNeed - wSize, 0);
            if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
                if (!WaitSocket(false)) return CProxyReply::ReplyBad;
                continue;
            }
            if (n <= 0) return CProxyReply::ReplyBad;
            wSize = (WORD)(wSize + n);
        }
    }
    return CProxyReply::ReplyBad;
}

// Returns 0 when the proxy is ready for the connect request, 2 without a proxy, 4 when it refused
// the user name and password, and 3 for other failures. ConnectServer only tells 0 from the rest.
BYTE CWEBSocket::ConnectProxyServer() {
    if (m_cbProxyType == PROXY_NONE) return 2;
    const DWORD dwProxyIP = ResolveHost(m_ProxyServer.szProxyServer);
    if (dwProxyIP == INADDR_NONE) return 3;
    // The whole handshake has one deadline; a proxy that drips its reply
    // cannot stretch it, and the thread's messages go on meanwhile.
    m_dwHandshakeEnd = GetTickCount() + s_dwHandshakeWait;
    u_long ulOn = 1;
    if (ioctlsocket(m_hSocket, FIONBIO, &ulOn) == SOCKET_ERROR) return 3;
    sockaddr_in Address = {};
    Address.sin_family = AF_INET;
    Address.sin_port = htons(m_ProxyServer.wProxyPort);
    Address.sin_addr.s_addr = dwProxyIP;
    if (connect(m_hSocket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == SOCKET_ERROR) {
        if (WSAGetLastError() != WSAEWOULDBLOCK || !WaitSocket(true)) return 3;
        int nError = 0, cbError = sizeof(nError);
        // Being writable does not prove that the connect worked; the socket's pending error does.
        if (getsockopt(m_hSocket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&nError), &cbError) != 0 || nError != 0)
            return 3;
    }
    // SOCKS4 and HTTP proxies need no negotiation here, so RequestProxyConnect sends their first
    // bytes.
    if (m_cbProxyType != PROXY_SOCKS5) return 0;

    const bool bAuthenticate = m_ProxyServer.szUserName[0] != 0;
    const BYTE cbMethod = bAuthenticate ? 0x02 : 0x00;
    // Version 5, one method offered, and that method: 0x02 for user name and password, 0x00 for
    // none. An empty user name selects 0x00.
    const BYTE cbGreeting[3] = {0x05, 0x01, cbMethod};
    if (!SendAll(cbGreeting, sizeof(cbGreeting))) return 3;
    if (ReceiveReply(ReplySocks5Method, cbMethod) != CProxyReply::ReplyGranted) return 3;
    if (!bAuthenticate) return 0;

    char szUserName[256], szPassword[256];
    const int nUser = ToAnsi(m_ProxyServer.szUserName, szUserName, sizeof(szUserName));
    const int nPassword = ToAnsi(m_ProxyServer.szPassword, szPassword, sizeof(szPassword));
    // Each length travels in a single byte, hence the limit of 255. The password may be empty, the
    // user name may not.
    if (nUser < 1 || nUser > 255 || nPassword < 0 || nPassword > 255) return 3;
    BYTE cbRequest[3 + 255 + 255];
    int nSize = 0;
    // Layout: version, name length, name, password length, password. "abc" with "xy" gives 01 03 a
    // b c 02 x y, 8 bytes.
    cbRequest[nSize++] = 0x01;
    cbRequest[nSize++] = (BYTE)nUser;
    memcpy(cbRequest + nSize, szUserName, nUser);
    nSize += nUser;
    cbRequest[nSize++] = (BYTE)nPassword;
    memcpy(cbRequest + nSize, szPassword, nPassword);
    nSize += nPassword;
    SecureZeroMemory(szPassword, sizeof(szPassword));
    // The result is kept aside so the request is wiped whether or not the send worked.
    const bool bSent = SendAll(cbRequest, nSize);
    SecureZeroMemory(cbRequest, sizeof(cbRequest));
    if (!bSent) return 3;
    int nReply = ReceiveReply(ReplySocks5Auth, 0);
    if (nReply == CProxyReply::ReplyRefused) return 4;
    return nReply == CProxyReply::ReplyGranted ? 0 : 3;
}

bool CWEBSocket::RequestProxyConnect(DWORD dwServerIP, WORD wPort) {
    // The address is in network byte order, so its bytes in memory are already in dotted order,
    // and it can be copied into the binary requests unchanged.
    const BYTE* pcbAddress = reinterpret_cast<const BYTE*>(&dwServerIP);
    const WORD wNetPort = htons(wPort);
    switch (m_cbProxyType) {
    case PROXY_SOCKS4: {
        BYTE cbRequest[9] = {0x04, 0x01};
        memcpy(cbRequest + 2, &wNetPort, 2);
        memcpy(cbRequest + 4, &dwServerIP, 4);
        // The empty user id, a lone zero, ends the SOCKS4 request.
        cbRequest[8] = 0x00;
        return SendAll(cbRequest, sizeof(cbRequest)) && ReceiveReply(ReplySocks4, 0) == CProxyReply::ReplyGranted;
    }
    case PROXY_SOCKS5: {
        BYTE cbRequest[10] = {0x05, 0x01, 0x00, 0x01};
        memcpy(cbRequest + 4, &dwServerIP, 4);
        memcpy(cbRequest + 8, &wNetPort, 2);
        return SendAll(cbRequest, sizeof(cbRequest)) &&
               ReceiveReply(ReplySocks5Connect, 0) == CProxyReply::ReplyGranted;
    }
    case PROXY_HTTP: {
        char szRequest[128];
        int n = _snprintf(szRequest, sizeof(szRequest),
                          "CONNECT %d.%d.%d.%d:%d HTTP/1.0\r\nUser-Agent: ZUDevirudi/0.1\r\n\r\n", pcbAddress[0],
                          pcbAddress[1], pcbAddress[2], pcbAddress[3], (int)wPort);
        // _snprintf gives a negative value when the text does not fit, and exactly the buffer size
        // when no room is left for the zero.
        if (n <= 0 || n >= (int)sizeof(szRequest)) return false;
        return SendAll(szRequest, n) && ReceiveReply(ReplyHttpConnect, 0) == CProxyReply::ReplyGranted;
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// Send

WORD CWEBSocket::SendRequestData(void* pData, WORD wDataSize) {
    if (wDataSize == 0 || pData == nullptr || m_hSocket == INVALID_SOCKET || m_cbSocketStatus != 2) return 0;
    // Ends the delivery of the previous answer if this is called from one of its handlers. The
    // head state is reset with it, so the next bytes read are taken as a new head.
    m_wRequestID++;
    m_wHeadSize = 0;
    m_cbHeadComplete = 0;
    memset(m_szHeadBuffer, 0, sizeof(m_szHeadBuffer));
    // Older data is still waiting, so sending directly would overtake it. Buffering can close the
    // socket when memory runs out, hence the test after it.
    if (m_cbSendPending != 0) {
        AmortizeBuffer(pData, wDataSize);
        return m_hSocket == INVALID_SOCKET ? 0 : wDataSize;
    }
    const char* pcbData = static_cast<const char*>(pData);
    for (WORD wSent = 0; wSent < wDataSize;) {
        int n = send(m_hSocket, pcbData + wSent, wDataSize - wSent, 0);
        if (n == SOCKET_ERROR) {
            if (WSAGetLastError() == WSAEWOULDBLOCK) {
                AmortizeBuffer(const_cast<char*>(pcbData + wSent), (WORD)(wDataSize - wSent));
                return m_hSocket == INVALID_SOCKET ? 0 : wDataSize;
            }
            CloseSocket(WEB_SHUT_EXCEPTION);
            return 0;
        }
        wSent = (WORD)(wSent + n);
    }
    return wDataSize;
}

void CWEBSocket::AmortizeBuffer(void* pData, WORD wDataSize) {
    const DWORD dwNeed = m_dwPendingSize + wDataSize;
    if (dwNeed > m_dwBufferSize) {
        // Doubling keeps many small additions from copying the buffer each time. With a size of
        // 1000 and 800 pending, adding 500 allocates 2000, while adding 3000 allocates the 3800
        // needed.
        DWORD dwNewSize = m_dwBufferSize * 2 > dwNeed ? m_dwBufferSize * 2 : dwNeed;
        BYTE* pcbNew = new (std::nothrow) BYTE[dwNewSize];
        if (pcbNew == nullptr) {
            CloseSocket(WEB_SHUT_EXCEPTION);
            return;
        }
        if (m_dwPendingSize > 0) memcpy(pcbNew, m_pcbDataBuffer, m_dwPendingSize);
        delete[] m_pcbDataBuffer;
        m_pcbDataBuffer = pcbNew;
        m_dwBufferSize = dwNewSize;
    }
    memcpy(m_pcbDataBuffer + m_dwPendingSize, pData, wDataSize);
    m_dwPendingSize = dwNeed;
    m_cbSendPending = 1;
}

// ---------------------------------------------------------------------------
// Close

void CWEBSocket::CloseSocket(BYTE cbShutReason) {
    // Destroying the window also discards its queued notifications, so none of the old socket can
    // reach a later connection.
    if (m_hWnd != nullptr) DestroyWindow();
    delete[] m_pcbDataBuffer;
    m_pcbDataBuffer = nullptr;
    m_dwPendingSize = m_dwBufferSize = 0;
    m_cbSendPending = 0;
    m_wRequestID++;
    m_cbHeadComplete = 0;
    m_cbSocketStatus = 0;
    if (m_hSocket != INVALID_SOCKET) {
        closesocket(m_hSocket);
        m_hSocket = INVALID_SOCKET;
        // The callback comes last, when the object is fully reset, because the handler may start a
        // new connection at once.
        if (cbShutReason != 0 && m_pIWEBSocketSink != nullptr) m_pIWEBSocketSink->OnSocketShut(cbShutReason);
    }
}

// ---------------------------------------------------------------------------
// Events

LRESULT CWEBSocket::OnSocketNotify(WPARAM wParam, LPARAM lParam) {
    // Drops notifications of a socket that is no longer the current one. The exception is the
    // FD_CONNECT with wParam 0 that ConnectServer posts after a proxy handshake.
    if ((SOCKET)wParam != m_hSocket && !(wParam == 0 && WSAGETSELECTEVENT(lParam) == FD_CONNECT)) return 0;
    switch (WSAGETSELECTEVENT(lParam)) {
    case FD_READ: return OnSocketNotifyRead(wParam, lParam);
    case FD_WRITE: return OnSocketNotifyWrite(wParam, lParam);
    case FD_CONNECT: return OnSocketNotifyConnect(wParam, lParam);
    case FD_CLOSE: return OnSocketNotifyClose(wParam, lParam);
    default: return 0;
    }
}

// Does one receive and returns true when the caller may try another. False means nothing is
// waiting, the peer has finished, the socket was closed, or a handler began a new request.
bool CWEBSocket::ReadOnce() {
    if (m_hSocket == INVALID_SOCKET) return false;
    if (m_cbHeadComplete == 0) {
        // One byte of the buffer stays free: the head is text with an end.
        const int nRoom = (int)sizeof(m_szHeadBuffer) - 1 - m_wHeadSize;
        if (nRoom <= 0) {
            CloseSocket(WEB_SHUT_EXCEPTION);
            return false;
        }
        int nRead = recv(m_hSocket, m_szHeadBuffer + m_wHeadSize, nRoom, 0);
        if (nRead == SOCKET_ERROR) {
            // A notification that finds nothing to read is no failure.
            if (WSAGetLastError() == WSAEWOULDBLOCK) return false;
            CloseSocket(WEB_SHUT_EXCEPTION);  // 网络连接关闭，读取数据失败
            return false;
        }
        // The peer has finished sending. The close itself is left to OnSocketNotifyClose.
        if (nRead == 0) return false;
        m_wHeadSize = (WORD)(m_wHeadSize + nRead);
        m_szHeadBuffer[m_wHeadSize] = 0;
        const WORD wHeadLength = CHeadTranslate::FindHeadEnd(reinterpret_cast<BYTE*>(m_szHeadBuffer), m_wHeadSize);
        if (wHeadLength == 0) {
            // A head that fills the buffer without ending is refused.
            if (m_wHeadSize >= sizeof(m_szHeadBuffer) - 1) CloseSocket(WEB_SHUT_EXCEPTION);
            return m_hSocket != INVALID_SOCKET;
        }
        const WORD wHeld = m_wHeadSize;
        // From here the size covers the head alone. If 300 bytes are held and the head takes 180,
        // the other 120 go to the sink as body.
        m_wHeadSize = wHeadLength;
        m_cbHeadComplete = 1;
        const int nStatus = CHeadTranslate::GetStatusCode(reinterpret_cast<BYTE*>(m_szHeadBuffer), wHeadLength);
        // The body bytes of this read, kept aside: a handler may reuse the buffer.
        char szRest[WEB_HEAD_BUFFER];
        const WORD wRest = (WORD)(wHeld - wHeadLength);
        memcpy(szRest, m_szHeadBuffer + wHeadLength, wRest);
        const WORD wRequestID = m_wRequestID;
        if (m_pIWEBSocketSink != nullptr) m_pIWEBSocketSink->OnSocketDataHead(m_szHeadBuffer, wHeadLength, nStatus);
        // The handler closed the socket or sent a new request, so the kept bytes belong to an
        // answer nobody wants now. The object must outlive its handlers, as its members are read
        // again here.
        if (wRequestID != m_wRequestID) return false;
        if (wRest > 0 && m_pIWEBSocketSink != nullptr) m_pIWEBSocketSink->OnSocketDataMain(szRest, wRest);
        return wRequestID == m_wRequestID;
    }

    // One large receive, handed on in pieces of at most WEB_READ_BUFFER bytes;
    // nothing of it is kept once this call returns.
    char szBuffer[WEB_RECEIVE_BUFFER];
    int nRead = recv(m_hSocket, szBuffer, sizeof(szBuffer), 0);
    if (nRead == SOCKET_ERROR) {
        if (WSAGetLastError() == WSAEWOULDBLOCK) return false;
        CloseSocket(WEB_SHUT_EXCEPTION);  // 网络连接关闭，读取数据失败
        return false;
    }
    if (nRead == 0) return false;
    const WORD wRequestID = m_wRequestID;
    for (int nDone = 0; nDone < nRead && m_pIWEBSocketSink != nullptr;) {
        // WEB_READ_BUFFER must fit in a WORD, because the sink takes the size as one.
        const int nPiece = nRead - nDone < WEB_READ_BUFFER ? nRead - nDone : WEB_READ_BUFFER;
        m_pIWEBSocketSink->OnSocketDataMain(szBuffer + nDone, (WORD)nPiece);
        // A handler that closed the socket or sent a new request ends the delivery.
        if (wRequestID != m_wRequestID) return false;
        nDone += nPiece;
    }
    return wRequestID == m_wRequestID;
}

LRESULT CWEBSocket::OnSocketNotifyRead(WPARAM wParam, LPARAM lParam) {
    // Several receives while data is waiting, so a fast sender costs one
    // notification per WEB_READS_PER_NOTIFY receives.
    for (int nRead = 0; nRead < WEB_READS_PER_NOTIFY && ReadOnce(); nRead++) {
    }
    return 1;
}

LRESULT CWEBSocket::OnSocketNotifyWrite(WPARAM wParam, LPARAM lParam) {
    // FD_WRITE also arrives when the connection is made, with nothing buffered yet.
    if (m_cbSendPending == 0 || m_hSocket == INVALID_SOCKET) return 1;
    DWORD dwSent = 0;
    while (dwSent < m_dwPendingSize) {
        DWORD dwPiece = m_dwPendingSize - dwSent;
        if (dwPiece > 4096) dwPiece = 4096;
        int n = send(m_hSocket, reinterpret_cast<char*>(m_pcbDataBuffer) + dwSent, (int)dwPiece, 0);
        if (n == SOCKET_ERROR) {
            if (WSAGetLastError() == WSAEWOULDBLOCK) {
                // The unsent rest moves to the front, where AmortizeBuffer appends behind it. Of
                // 10000 bytes, two sent pieces of 4096 leave 1808. The refused send makes Windows
                // post FD_WRITE again when there is room.
                memmove(m_pcbDataBuffer, m_pcbDataBuffer + dwSent, m_dwPendingSize - dwSent);
                m_dwPendingSize -= dwSent;
                return 1;
            }
            CloseSocket(WEB_SHUT_EXCEPTION);
            return 1;
        }
        dwSent += (DWORD)n;
    }
    // The buffer itself is kept for later requests; CloseSocket frees it.
    m_dwPendingSize = 0;
    m_cbSendPending = 0;
    return 1;
}

LRESULT CWEBSocket::OnSocketNotifyConnect(WPARAM wParam, LPARAM lParam) {
    const int nError = WSAGETSELECTERROR(lParam);
    // The silent close leaves OnSocketLink as the one event for a failed connect. On success the
    // status is set before the callback, so the handler can call SendRequestData right away.
    if (nError != 0) CloseSocket(0);
    else m_cbSocketStatus = 2;
    if (m_pIWEBSocketSink != nullptr) m_pIWEBSocketSink->OnSocketLink(nError);
    return 1;
}

LRESULT CWEBSocket::OnSocketNotifyClose(WPARAM wParam, LPARAM lParam) {
    // What the peer sent before closing is still to be read: read it out
    // first (the read notifications for it would come after this one).
    const WORD wRequestID = m_wRequestID;
    for (int nRound = 0; nRound < (1 << 20) && ReadOnce(); nRound++) {
    }
    // A handler that closed the socket or started anew has taken over.
    if (wRequestID == m_wRequestID && m_hSocket != INVALID_SOCKET) CloseSocket(WEB_SHUT_REMOTE);
    return 1;
}
