/*
 * Runs one non-blocking TCP link whose events arrive as window messages, and turns its byte stream
 * into enciphered packets and back. Connect opens the socket and asks for messages; OnSocketNotify
 * routes them to handlers, received bytes gather in m_cbRecvBuf, and DispatchPackets cuts,
 * deciphers and delivers them to the sink. SendData builds a packet, EncryptBuffer enciphers it
 * and SendBuffer pushes it out whole. Sink calls may close, reconnect or release the object, so
 * handlers use m_dwLinkSerial and m_nNotifyDepth to learn whether they may go on.
 */
#include "shared/wirelink/ClientSocket.h"
#include "PacketCipher.h"
#include <objbase.h>
#include <stdio.h>

namespace {

// The socket layer starts on first use (never inside DllMain).
bool StartSocketLayer() {
    // The static initialiser runs WSAStartup on the first call only; later calls return the stored
    // result, so a failed start is not tried again.
    static const bool bStarted = [] {
        WSADATA Data;
        return WSAStartup(MAKEWORD(2, 2), &Data) == 0;
    }();
    return bStarted;
}

// Send and receive times are kept in whole seconds, not milliseconds: a tick count of 12999 gives
// 12.
DWORD NowSeconds() { return GetTickCount() / 1000; }

// Waits until the socket can take more bytes; false on time-out or error.
bool WaitWritable(SOCKET hSocket, DWORD dwMilliseconds) {
    fd_set WriteSet, ErrorSet;
    FD_ZERO(&WriteSet);
    FD_ZERO(&ErrorSet);
    FD_SET(hSocket, &WriteSet);
    FD_SET(hSocket, &ErrorSet);
    timeval Timeout;
    // The time-out is split into seconds and microseconds: 1500 ms becomes 1 and 500000.
    Timeout.tv_sec = (long)(dwMilliseconds / 1000);
    Timeout.tv_usec = (long)(dwMilliseconds % 1000) * 1000;
    int nResult = select(0, nullptr, &WriteSet, &ErrorSet, &Timeout);
    return nResult > 0 && FD_ISSET(hSocket, &WriteSet) && !FD_ISSET(hSocket, &ErrorSet);
}

}  // namespace

BEGIN_MESSAGE_MAP(CClientSocket, CWnd)
    ON_MESSAGE(WM_SOCKET_EVENT, OnSocketNotify)
END_MESSAGE_MAP()

CClientSocket::CClientSocket()
    : m_cbShutReason(0), m_SocketStatus(SocketIdle), m_pIClientSocketSink(nullptr), m_hSocket(INVALID_SOCKET),
      m_wRecvSize(0), m_dwSendTickCount(0), m_dwRecvTickCount(0), m_dwSendPacketCount(0), m_dwRecvPacketCount(0),
      m_cbSendRound(0), m_cbRecvRound(0), m_dwSendXorKey(0), m_dwRecvXorKey(0), m_dwLinkSerial(0),
      m_nNotifyDepth(0), m_bReleasePending(false) {
    ClearProxyInfo();
}

CClientSocket::~CClientSocket() {
    m_pIClientSocketSink = nullptr;
    CloseSocket(false);
    // The window goes last because CloseSocket still needs it to cancel the socket's messages and
    // empty its queue.
    if (m_hWnd != nullptr) DestroyWindow();
}

// ---------------------------------------------------------------------------
// IZQUnknown

bool CClientSocket::Release() {
    if (!IsValid()) return true;
    if (m_nNotifyDepth > 0) {
        // Released from inside a sink call: finish the link now, free the
        // object when the outermost call returns.
        if (!m_bReleasePending) {
            // Set before the close, so LinkStillCurrent is false for the handlers further up the
            // stack. A second Release in the same call finds the flag set and does nothing more.
            m_bReleasePending = true;
            m_pIClientSocketSink = nullptr;
            CloseSocket(false);
        }
        return true;
    }
    // Only an object made with new may be released, and no member may be touched after this.
    delete this;
    return true;
}

bool CClientSocket::IsValid() { return ZQIsValidAddress(this, sizeof(CClientSocket), true); }

void* CClientSocket::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(IClientSocket, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE_IZQUNKNOWN(IClientSocket, Guid, dwQueryVer);
    return nullptr;
}

// ---------------------------------------------------------------------------
// Settings and state

void CClientSocket::ClearProxyInfo() { memset(&m_ProxyInfo, 0, sizeof(m_ProxyInfo)); }

void CClientSocket::SetProxyInfo(const tagProxyInfo& ProxyInfo) {
    m_ProxyInfo = ProxyInfo;
    // The caller's arrays may be filled to the end without a terminator, so each copy is cut at
    // its last element.
    m_ProxyInfo.szProxyServer[CountArray(m_ProxyInfo.szProxyServer) - 1] = 0;
    m_ProxyInfo.szUserName[CountArray(m_ProxyInfo.szUserName) - 1] = 0;
    m_ProxyInfo.szPassword[CountArray(m_ProxyInfo.szPassword) - 1] = 0;
    m_ProxyInfo.szHttpDomain[CountArray(m_ProxyInfo.szHttpDomain) - 1] = 0;
}

bool CClientSocket::SetSocketSink(IZQUnknown* pIUnknownEx) {
    // A failed query stores null, so the former sink is dropped as well as false being returned.
    m_pIClientSocketSink = ZQ_QUERY_SINK(pIUnknownEx, IClientSocketSink);
    return m_pIClientSocketSink != nullptr;
}

void* CClientSocket::GetSocketSink(const IID& Guid, DWORD dwQueryVer) {
    if (m_pIClientSocketSink == nullptr) return nullptr;
    return m_pIClientSocketSink->QueryInterface(Guid, dwQueryVer);
}

bool CClientSocket::LinkStillCurrent(DWORD dwLinkSerial) const {
    // The handle alone is not enough: a sink may close and connect again and be given the same
    // handle value, but the serial will have moved on.
    return !m_bReleasePending && m_dwLinkSerial == dwLinkSerial && m_hSocket != INVALID_SOCKET;
}

// ---------------------------------------------------------------------------
// Connect

bool CClientSocket::Connect(LPCWSTR pszServerIP, WORD wPort) {
    // Bad arguments and failed lookups return false here, while the overload called at the end
    // throws its error texts through to the caller.
    if (pszServerIP == nullptr || pszServerIP[0] == 0 || wPort == 0) return false;
    StartSocketLayer();

    char szHost[256];
    if (WideCharToMultiByte(CP_THREAD_ACP, 0, pszServerIP, -1, szHost, sizeof(szHost), nullptr, nullptr) <= 0)
        return false;
    DWORD dwServerIP = inet_addr(szHost);
    // INADDR_NONE means the text is no dotted address, so it is looked up as a host name. The
    // lookup blocks the calling thread.
    if (dwServerIP == INADDR_NONE) {
        hostent* pHost = gethostbyname(szHost);
        if (pHost == nullptr || pHost->h_addrtype != AF_INET || pHost->h_length != 4 ||
            pHost->h_addr_list == nullptr || pHost->h_addr_list[0] == nullptr)
            return false;
        // The looked-up address is already in network byte order, as inet_addr's result is, so the
        // other overload uses either without swapping.
        memcpy(&dwServerIP, pHost->h_addr_list[0], 4);
    }
    return Connect(dwServerIP, wPort);
}

bool CClientSocket::CreateNotifyWindow() {
    // An invisible child of the desktop, needed only as a target for WM_SOCKET_EVENT. It stays
    // after a close and serves later connects.
    return CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_CHILD, 0, 0, 0, 0, ::GetDesktopWindow(), (HMENU)10) !=
           FALSE;
}

bool CClientSocket::Connect(DWORD dwServerIP, WORD wPort) {
    // These checks throw before anything is changed, so a wrong call leaves a live link as it was.
    if (m_hSocket != INVALID_SOCKET) throw L"连接 SOCKET 句柄已经存在";
    if (m_SocketStatus != SocketIdle) throw L"连接状态不是等待连接状态";
    if (dwServerIP == INADDR_NONE) throw L"目标服务器地址格式不正确，请检查后再次尝试！";

    m_wRecvSize = 0;
    m_cbSendRound = m_cbRecvRound = 0;
    // Both directions start from the same seed; the first EncryptBuffer replaces both keys with
    // the session key.
    m_dwSendXorKey = m_dwRecvXorKey = ZQCipher::KeySeed;
    m_dwSendTickCount = m_dwRecvTickCount = NowSeconds();
    // A new session: the next packet sent is the one that carries the key.
    m_dwSendPacketCount = m_dwRecvPacketCount = 0;
    m_cbShutReason = SHUT_REASON_NORMAL;
    m_dwLinkSerial++;

    try {
        StartSocketLayer();
        m_hSocket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (m_hSocket == INVALID_SOCKET) throw L"SOCKET 创建失败";
        if (m_hWnd == nullptr && !CreateNotifyWindow()) throw L"SOCKET 内部窗口创建失败";
        if (m_ProxyInfo.cbProxyType != 0) throw L"未支持代理服务器";
        // This call also makes the socket non-blocking, so it must come before connect: the
        // outcome then arrives as FD_CONNECT instead of holding up the thread.
        if (WSAAsyncSelect(m_hSocket, m_hWnd, WM_SOCKET_EVENT, FD_READ | FD_CONNECT | FD_CLOSE) == SOCKET_ERROR)
            throw L"绑定内部窗口错误";

        sockaddr_in Address = {};
        Address.sin_family = AF_INET;
        Address.sin_port = htons(wPort);
        Address.sin_addr.s_addr = dwServerIP;
        if (connect(m_hSocket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == SOCKET_ERROR) {
            int nError = WSAGetLastError();
            // WSAEWOULDBLOCK is the normal answer here and means the connect is under way.
            if (nError != WSAEWOULDBLOCK) {
                // The thrown pointer outlives this call, so the text cannot be an ordinary local.
                // The next such error on the same thread overwrites it.
                static thread_local wchar_t szError[64];
                _snwprintf(szError, CountArray(szError) - 1, L"连接发生错误，错误代码 [ %d ]", nError);
                szError[CountArray(szError) - 1] = 0;
                throw static_cast<const wchar_t*>(szError);
            }
        }
        m_SocketStatus = SocketConnecting;
        return true;
    } catch (const wchar_t* pszError) {
        // Closing sets the status back to idle, so the caller can catch the text and call Connect
        // again.
        CloseSocket(false);
        throw pszError;
    } catch (...) {
        CloseSocket(false);
        throw L"连接产生未知异常错误";
    }
}

// ---------------------------------------------------------------------------
// Send

WORD CClientSocket::EncryptBuffer(BYTE* pBuffer, WORD wDataSize) {
    // Taken before the count goes up at the end; CloseSocket and Connect reset the count, so every
    // link sends its own key once.
    const bool bFirstPacket = m_dwSendPacketCount == 0;
    DWORD dwSessionKey = 0;
    if (bFirstPacket) {
        GUID Guid = {};
        CoCreateGuid(&Guid);
        DWORD dwTick1 = GetTickCount();
        DWORD dwTick2 = GetTickCount();
        dwSessionKey = ZQCipher::MakeSessionKey(Guid, dwTick1, dwTick2);
        // The key serves both directions, so replies are deciphered with what this side chose.
        m_dwSendXorKey = m_dwRecvXorKey = dwSessionKey;
    }
    WORD wSize = ZQCipher::EncryptPacket(pBuffer, wDataSize, m_cbSendRound, m_dwSendXorKey);
    if (bFirstPacket) {
        // The key goes between head and data after enciphering. The ranges overlap, hence memmove,
        // and the caller's buffer must have room for the extra bytes.
        memmove(pBuffer + sizeof(tagPacketHead) + SOCKET_SESSION_KEY_SIZE, pBuffer + sizeof(tagPacketHead),
                wSize - sizeof(tagPacketHead));
        memcpy(pBuffer + sizeof(tagPacketHead), &dwSessionKey, SOCKET_SESSION_KEY_SIZE);
        wSize = (WORD)(wSize + SOCKET_SESSION_KEY_SIZE);
        // The size at the start of the packet must count the key too: with a 4-byte key, 20
        // becomes 24.
        memcpy(pBuffer, &wSize, sizeof(WORD));
    }
    m_dwSendPacketCount++;
    return wSize;
}

bool CClientSocket::SendBuffer(const BYTE* pBuffer, WORD wSize) {
    // One time limit covers the whole packet, however many partial sends it takes. The unsigned
    // subtraction below stays right when the tick count wraps.
    const DWORD dwStart = GetTickCount();
    WORD wSent = 0;
    while (wSent < wSize) {
        // send may take only part: if 600 of 1000 bytes go, the next round starts at offset 600
        // with 400 left.
        int nResult = send(m_hSocket, reinterpret_cast<const char*>(pBuffer) + wSent, wSize - wSent, 0);
        if (nResult > 0) {
            wSent = (WORD)(wSent + nResult);
            continue;
        }
        if (nResult == SOCKET_ERROR && WSAGetLastError() != WSAEWOULDBLOCK) {
            // The packet is enciphered: the send cipher is ahead of the
            // stream now, so the link cannot go on.
            CloseSocket(true);
            return false;
        }
        // The socket's buffer is full: wait for room, but not for ever. A
        // packet left half-sent would put the stream and cipher out of step.
        DWORD dwElapsed = GetTickCount() - dwStart;
        // Only the rest of the limit is waited: after 1200 ms, 3800 of the 5000 remain. No window
        // messages are dispatched meanwhile.
        if (dwElapsed >= SOCKET_SEND_WAIT_MS || !WaitWritable(m_hSocket, SOCKET_SEND_WAIT_MS - dwElapsed)) {
            CloseSocket(true);
            // No member is touched after the close: outside a handler, a sink that released the
            // object from OnSocketShut has had it deleted by now.
            return false;
        }
    }
    m_dwSendTickCount = NowSeconds();
    return true;
}

bool CClientSocket::SendData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) {
    // Sending is possible only once FD_CONNECT has reported success; while connecting, this
    // returns false.
    if (m_hSocket == INVALID_SOCKET || m_SocketStatus != SocketConnected) return false;
    if (wDataSize > SOCKET_DATA_MAX) return false;
    if (wDataSize > 0 && pData == nullptr) return false;

    BYTE cbBuffer[SOCKET_BUFFER_SEND];
    tagCommandHead Command = {wMainCmdID, wSubCmdID};
    // The command follows the info part and the data follows the whole head. The info bytes are
    // not set here.
    memcpy(cbBuffer + sizeof(tagPacketInfo), &Command, sizeof(Command));
    if (wDataSize > 0) memcpy(cbBuffer + sizeof(tagPacketHead), pData, wDataSize);
    WORD wSize = EncryptBuffer(cbBuffer, wDataSize);
    return SendBuffer(cbBuffer, wSize);
}

bool CClientSocket::SendData(WORD wMainCmdID, WORD wSubCmdID) { return SendData(wMainCmdID, wSubCmdID, nullptr, 0); }

// ---------------------------------------------------------------------------
// Close

bool CClientSocket::CloseSocket(bool bNotify) {
    const bool bHadSocket = m_hSocket != INVALID_SOCKET;
    // Status and handle are reset before the sink is told, so the sink may call Connect from
    // inside OnSocketShut.
    m_SocketStatus = SocketIdle;
    if (bHadSocket) {
        WSAAsyncSelect(m_hSocket, m_hWnd, 0, 0);
        closesocket(m_hSocket);
        m_hSocket = INVALID_SOCKET;
        // Handle values are reused: notifications of this socket still
        // queued must not reach the next one.
        if (m_hWnd != nullptr) {
            MSG Message;
            // Each pass removes one queued message; the bound keeps the loop finite.
            for (int i = 0; i < 4096; i++)
                if (!PeekMessageW(&Message, m_hWnd, WM_SOCKET_EVENT, WM_SOCKET_EVENT,
                                  PM_REMOVE | PM_NOYIELD | PM_QS_POSTMESSAGE))
                    break;
        }
    }
    m_dwLinkSerial++;
    const DWORD dwLinkSerial = m_dwLinkSerial;

    // Without a socket there is nothing to report, so closing twice notifies the sink once.
    if (bNotify && bHadSocket && m_pIClientSocketSink != nullptr) {
        m_nNotifyDepth++;
        try {
            m_pIClientSocketSink->OnSocketShut(this, m_cbShutReason);
        } catch (...) {
        }
        m_nNotifyDepth--;
        // Depth 0 means no handler is running, so the postponed delete falls to this call;
        // otherwise OnSocketNotify does it.
        if (m_nNotifyDepth == 0 && m_bReleasePending) {
            delete this;
            return true;
        }
    }

    // A sink that connected again from OnSocketShut owns the state now.
    if (m_dwLinkSerial == dwLinkSerial) {
        // If this close made the serial 7, a reconnect in the sink made it at least 8, and this
        // reset is skipped to keep the new link's keys and counts.
        m_wRecvSize = 0;
        m_cbSendRound = m_cbRecvRound = 0;
        m_dwSendXorKey = m_dwRecvXorKey = 0;
        m_dwSendTickCount = m_dwRecvTickCount = 0;
        m_dwSendPacketCount = m_dwRecvPacketCount = 0;
        m_cbShutReason = SHUT_REASON_NORMAL;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Notifications

LRESULT CClientSocket::OnSocketNotify(WPARAM wParam, LPARAM lParam) {
    // Only the live socket's notifications count.
    if (m_hSocket == INVALID_SOCKET || (SOCKET)wParam != m_hSocket) return 0;
    // While the depth is above 0, Release postpones the delete, so the handlers can still use the
    // object after a sink call.
    m_nNotifyDepth++;
    try {
        const int nErrorCode = WSAGETSELECTERROR(lParam);
        switch (WSAGETSELECTEVENT(lParam)) {
        case FD_CONNECT:
            OnSocketNotifyConnect(nErrorCode);
            break;
        case FD_READ:
            OnSocketNotifyRead(nErrorCode);
            break;
        case FD_CLOSE:
            OnSocketNotifyClose(nErrorCode);
            break;
        default:
            break;
        }
    } catch (...) {
    }
    m_nNotifyDepth--;
    // This must stay the last use of the object.
    if (m_nNotifyDepth == 0 && m_bReleasePending) delete this;
    return 0;
}

void CClientSocket::OnSocketNotifyConnect(int nErrorCode) {
    if (m_SocketStatus != SocketConnecting) return;
    // A failed connect is closed without OnSocketShut; the sink hears of it through OnSocketLink's
    // error code.
    if (nErrorCode == 0) m_SocketStatus = SocketConnected;
    else CloseSocket(false);

    wchar_t szErrorDesc[128];
    DescribeSocketError(nErrorCode, szErrorDesc, CountArray(szErrorDesc));
    // Called once the status is settled, so the sink can send at once, or connect again after a
    // failure.
    if (m_pIClientSocketSink != nullptr) m_pIClientSocketSink->OnSocketLink(nErrorCode, szErrorDesc, this);
}

int CClientSocket::ReceiveOnce() {
    const int nRoom = SOCKET_BUFFER_RECV - m_wRecvSize;
    // A full buffer also gives 0, without calling recv; DispatchPackets has to make room first.
    if (nRoom <= 0) return 0;
    int nResult = recv(m_hSocket, reinterpret_cast<char*>(m_cbRecvBuf) + m_wRecvSize, nRoom, 0);
    if (nResult == SOCKET_ERROR) return WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
    if (nResult == 0) return 0;  // the peer closed: FD_CLOSE follows
    m_wRecvSize = (WORD)(m_wRecvSize + nResult);
    m_dwRecvTickCount = NowSeconds();
    return nResult;
}

bool CClientSocket::DispatchPackets() {
    const DWORD dwLinkSerial = m_dwLinkSerial;
    try {
        // TCP keeps no packet borders, so nothing is read until a whole head is held.
        while (m_wRecvSize >= sizeof(tagPacketHead)) {
            tagPacketInfo Info;
            memcpy(&Info, m_cbRecvBuf, sizeof(Info));
            if (Info.cbDataKind != SOCKET_PACKET_KIND) throw L"数据包版本错误";
            // Checked before the size is used: a larger one would overrun cbPacket, and one below
            // the head would wrap wDataSize.
            if (Info.wPacketSize > SOCKET_PACKET_MAX || Info.wPacketSize < sizeof(tagPacketHead)) throw L"数据包太大";
            const WORD wPacketSize = Info.wPacketSize;
            // With size 100 and 60 bytes held, the packet waits for the next read; with 130 held,
            // it is taken and 30 bytes move to the front.
            if (m_wRecvSize < wPacketSize) break;

            m_dwRecvPacketCount++;
            BYTE cbPacket[SOCKET_PACKET_MAX + 4];
            // The packet is copied out and removed before the sink runs, because the sink may
            // close or reconnect and so change the buffer.
            memcpy(cbPacket, m_cbRecvBuf, wPacketSize);
            m_wRecvSize = (WORD)(m_wRecvSize - wPacketSize);
            memmove(m_cbRecvBuf, m_cbRecvBuf + wPacketSize, m_wRecvSize);

            if (!ZQCipher::CrevassePacket(cbPacket, wPacketSize, m_cbRecvRound, m_dwRecvXorKey))
                throw L"数据包效验码错误";

            tagCommandHead Command;
            memcpy(&Command, cbPacket + sizeof(tagPacketInfo), sizeof(Command));
            void* pData = cbPacket + sizeof(tagPacketHead);
            const WORD wDataSize = (WORD)(wPacketSize - sizeof(tagPacketHead));

            if (Command.wMainCmdID != SOCKET_MAIN_CONTROL) {
                // Without a sink the packet is dropped, but only after deciphering, which keeps
                // the receive cipher in step.
                if (m_pIClientSocketSink == nullptr) continue;
                bool bHandled = m_pIClientSocketSink->OnSocketRead(Command, pData, wDataSize, this);
                // Closed, connected again or released inside the call: the
                // packets still held belonged to the old link.
                if (!LinkStillCurrent(dwLinkSerial)) return false;
                // A sink that returns false, or throws, ends the link just as a malformed packet
                // does.
                if (!bHandled) throw L"网络数据包处理失败";
                continue;
            }
            if (Command.wSubCmdID == SOCKET_SUB_ECHO) {
                // The echo goes back with the same data. A failed send closes the link, hence the
                // check after it.
                SendData(SOCKET_MAIN_CONTROL, SOCKET_SUB_ECHO, pData, wDataSize);
                if (!LinkStillCurrent(dwLinkSerial)) return false;
            } else if (Command.wSubCmdID == SOCKET_SUB_CLOSE) {
                // A close asked for by the peer's command does not call OnSocketShut.
                CloseSocket(false);
                return false;
            }
        }
        return true;
    } catch (...) {
        // The failure text goes nowhere; the sink learns of the close only.
        if (LinkStillCurrent(dwLinkSerial)) CloseSocket(true);
        return false;
    }
}

void CClientSocket::OnSocketNotifyRead(int nErrorCode) {
    const DWORD dwLinkSerial = m_dwLinkSerial;
    // One receive per message is enough: recv re-enables FD_READ, and Winsock posts another
    // message if data remains.
    if (ReceiveOnce() < 0) {
        if (LinkStillCurrent(dwLinkSerial)) CloseSocket(true);  // "网络连接关闭，读取数据失败"
        return;
    }
    DispatchPackets();
}

void CClientSocket::OnSocketNotifyClose(int nErrorCode) {
    const DWORD dwLinkSerial = m_dwLinkSerial;
    // Deliver what the socket still holds first: a server's last message
    // before it closes must reach the sink.
    for (int i = 0; i < 1024; i++) {
        // Receiving and dispatching alternate, so each round frees buffer room for the next.
        if (ReceiveOnce() <= 0) break;
        if (!DispatchPackets()) return;
    }
    if (!LinkStillCurrent(dwLinkSerial)) return;
    // Set just before the close, which passes it to the sink and then resets it to normal.
    m_cbShutReason = SHUT_REASON_REMOTE;
    CloseSocket(true);
}

void CClientSocket::DescribeSocketError(int nErrorCode, LPWSTR pszBuffer, WORD wBufferSize) {
    if (pszBuffer == nullptr || wBufferSize == 0) return;
    const wchar_t* pszText = nullptr;
    switch (nErrorCode) {
    case 0: pszText = L"操作执行成功"; break;
    case WSAEADDRNOTAVAIL: pszText = L"目标服务器地址格式不正确，请检查后再次尝试！"; break;
    case WSAETIMEDOUT: pszText = L"连接超时，可能是目标服务器不存在或者服务器地址格式不正确！"; break;
    case WSAECONNREFUSED: pszText = L"目标服务器繁忙或者没有启动！"; break;
    case WSAEHOSTUNREACH: pszText = L"网络连接失败，请检查是否已经成功拨号和连接 Internet ！"; break;
    default: break;
    }
    if (pszText != nullptr) {
        _snwprintf(pszBuffer, wBufferSize - 1, L"%s", pszText);
    } else {
        _snwprintf(pszBuffer, wBufferSize - 1, L"连接错误号：%ld，详细错误信息请参考操作帮助手册！", (long)nErrorCode);
    }
    // _snwprintf leaves out the terminator when the text fills the space, so it is written here.
    pszBuffer[wBufferSize - 1] = 0;
}
