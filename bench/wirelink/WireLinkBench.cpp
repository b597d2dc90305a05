// Figures for the client socket:
//  - enciphering and deciphering 2046-byte packets, next to memcpy of the
//    same bytes;
//  - round trips of 64- and 2046-byte packets through WireLink to an echo
//    server in this process (it holds the server side of the cipher), next
//    to plain Winsock round trips of the same sizes to a plain echo.
#include "bench/BenchClock.h"
#include "shared/wirelink/WireLink.h"
#include "PacketCipher.h"
#include <process.h>
#include <stdio.h>
#include <string.h>
#include <vector>

namespace {

// Shortest timed run. The loops look at the clock after a batch or a round trip, so a run ends a
// little past it.
const DWORD kMinMillis = 2000;
// Caps the client's timed rounds. The server loops allow two and four times as many, so the client
// reaches its limit first and ends the connection itself.
const DWORD kMaxRounds = 2000000;

// Megabytes are decimal: 1000 packets of 2054 bytes in one second give 2.054.
double MegabytesPerSecond(double dCount, double dBytes, double dSeconds) { return dCount * dBytes / dSeconds / 1e6; }

// ---------------------------------------------------------------------------
// Cipher throughput

volatile BYTE g_cbSink;

// Enciphers and deciphers in one buffer on this thread, with no socket involved, then times bare
// copies of the same length for comparison.
void BenchCipher() {
    const WORD wDataSize = SOCKET_DATA_MAX;
    const size_t cbPacket = sizeof(tagPacketHead) + wDataSize;
    BYTE cbPlain[SOCKET_BUFFER_SEND], cbWire[SOCKET_BUFFER_SEND];
    for (size_t i = 0; i < sizeof(cbPlain); i++) cbPlain[i] = (BYTE)(i * 31);
    // Sender and receiver state are kept apart but start equal. Deciphering has to follow
    // enciphering packet by packet, or the two sides fall out of step and the check below fails.
    BYTE cbSendIndex = 0, cbRecvIndex = 0;
    DWORD dwSendKey = 0x1234ABCD, dwRecvKey = 0x1234ABCD;

    double dPackets = 0;
    LARGE_INTEGER tStart = Now(), tEnd;
    do {
        for (int i = 0; i < 200; i++) {
            // Enciphering works in place, so the plain bytes are copied in again for the next
            // packet. The cipher figure therefore includes one such memcpy.
            memcpy(cbWire, cbPlain, cbPacket);
            WORD wSize = ZQCipher::EncryptPacket(cbWire, wDataSize, cbSendIndex, dwSendKey);
            if (!ZQCipher::CrevassePacket(cbWire, wSize, cbRecvIndex, dwRecvKey)) {
                printf("cipher: check failed\n");
                return;
            }
            // The volatile store keeps the compiler from dropping the work as unused.
            g_cbSink = cbWire[100];
        }
        // Counting in batches of 200 means one clock reading per batch, which keeps its cost out
        // of the per-packet figure.
        dPackets += 200;
        tEnd = Now();
    } while (Seconds(tStart, tEnd) * 1000 < kMinMillis);
    const double dCipherSeconds = Seconds(tStart, tEnd);

    double dCopies = 0;
    tStart = Now();
    do {
        for (int i = 0; i < 200; i++) {
            cbPlain[200 + i] ^= 1;  // the copy cannot be folded away
            memcpy(cbWire, cbPlain, cbPacket);
            g_cbSink = cbWire[200 + i];
        }
        dCopies += 200;
        tEnd = Now();
    } while (Seconds(tStart, tEnd) * 1000 < kMinMillis);
    const double dCopySeconds = Seconds(tStart, tEnd);

    printf("cipher, 2054-byte packets (2046 data bytes):\n");
    printf("  encipher + decipher  %8.1f MB/s  %10.0f packets/s  %8.3f us/packet\n",
           MegabytesPerSecond(dPackets, (double)cbPacket, dCipherSeconds), dPackets / dCipherSeconds,
           dCipherSeconds * 1e6 / dPackets);
    printf("  memcpy               %8.1f MB/s  %10.0f packets/s  %8.3f us/packet\n",
           MegabytesPerSecond(dCopies, (double)cbPacket, dCopySeconds), dCopies / dCopySeconds,
           dCopySeconds * 1e6 / dCopies);
}

// ---------------------------------------------------------------------------
// The echo server: one thread, loopback only, a fixed number of connections,
// each ended by its client (or a receive time-out).

struct EchoServer {
    SOCKET hListen = INVALID_SOCKET;
    // Host byte order. The system picks the port at bind and StartEchoServer reads it back.
    WORD wPort = 0;
    int nConnections = 0;  // to serve, in order: enciphered or plain as asked
    // Entry i says how connection i is served, so clients must connect in this same order.
    std::vector<bool> Enciphered;
    HANDLE hThread = nullptr;
};

// TCP may deliver a packet in pieces, so this loops until exactly cbSize bytes are in. A closed
// connection, an error or the receive time-out gives false.
bool ReceiveAll(SOCKET hSocket, BYTE* pBuffer, int cbSize) {
    for (int cbDone = 0; cbDone < cbSize;) {
        int n = recv(hSocket, reinterpret_cast<char*>(pBuffer) + cbDone, cbSize - cbDone, 0);
        if (n <= 0) return false;
        cbDone += n;
    }
    return true;
}

// Repeats send for whatever part the socket did not take. False means the connection can no longer
// be used.
bool SendAll(SOCKET hSocket, const BYTE* pBuffer, int cbSize) {
    for (int cbDone = 0; cbDone < cbSize;) {
        int n = send(hSocket, reinterpret_cast<const char*>(pBuffer) + cbDone, cbSize - cbDone, 0);
        if (n <= 0) return false;
        cbDone += n;
    }
    return true;
}

// Server side of the packet cipher: the client's first packet brings the key.
void ServeEnciphered(SOCKET hSocket) {
    // Room for the largest packet plus the session key that travels in the first one.
    BYTE cbIn[SOCKET_PACKET_MAX + SOCKET_SESSION_KEY_SIZE + 4];
    BYTE cbOut[SOCKET_BUFFER_SEND];
    bool bHaveKey = false;
    BYTE cbSendIndex = 0, cbRecvIndex = 0;
    DWORD dwSendKey = 0, dwRecvKey = 0;
    for (DWORD dwRound = 0; dwRound < kMaxRounds * 2; dwRound++) {
        // The info part is read first because it holds the packet's full size, which tells how
        // many bytes are still to come.
        if (!ReceiveAll(hSocket, cbIn, sizeof(tagPacketInfo))) return;
        tagPacketInfo Info;
        memcpy(&Info, cbIn, sizeof(Info));
        // The key sits between head and data in the first packet alone, so both size limits grow
        // by its length once and drop back afterwards.
        const WORD wKeySize = bHaveKey ? 0 : SOCKET_SESSION_KEY_SIZE;
        // The lower limit keeps the remaining length below from going negative, and the upper one
        // keeps the read inside cbIn.
        if (Info.cbDataKind != SOCKET_PACKET_KIND || Info.wPacketSize < sizeof(tagPacketHead) + wKeySize ||
            Info.wPacketSize > SOCKET_PACKET_MAX + wKeySize)
            return;
        if (!ReceiveAll(hSocket, cbIn + sizeof(Info), Info.wPacketSize - sizeof(Info))) return;
        WORD wSize = Info.wPacketSize;
        if (!bHaveKey) {
            DWORD dwKey;
            // Takes the key from behind the head and closes the gap, so that a first packet of 76
            // bytes goes on as 72 in the layout of later ones. The ranges overlap, hence memmove.
            memcpy(&dwKey, cbIn + sizeof(tagPacketHead), 4);
            memmove(cbIn + sizeof(tagPacketHead), cbIn + sizeof(tagPacketHead) + 4, wSize - sizeof(tagPacketHead) - 4);
            wSize = (WORD)(wSize - 4);
            // Both directions start from the client's key, then run on separately.
            dwSendKey = dwRecvKey = dwKey;
            bHaveKey = true;
        }
        if (!ZQCipher::CrevassePacket(cbIn, wSize, cbRecvIndex, dwRecvKey)) return;
        // The echo takes over what follows the info part. The info bytes of cbOut are left to
        // EncryptPacket.
        memcpy(cbOut + sizeof(tagPacketInfo), cbIn + sizeof(tagPacketInfo), wSize - sizeof(tagPacketInfo));
        WORD wOut = ZQCipher::EncryptPacket(cbOut, (WORD)(wSize - sizeof(tagPacketHead)), cbSendIndex, dwSendKey);
        if (!SendAll(hSocket, cbOut, wOut)) return;
    }
}

// Sends back whatever chunk arrives without looking for packet borders. One round trip may take
// several chunks, which is why the round limit is wider here.
void ServePlain(SOCKET hSocket) {
    BYTE cbBuffer[4096];
    for (DWORD dwRound = 0; dwRound < kMaxRounds * 4; dwRound++) {
        int n = recv(hSocket, reinterpret_cast<char*>(cbBuffer), sizeof(cbBuffer), 0);
        if (n <= 0 || !SendAll(hSocket, cbBuffer, n)) return;
    }
}

// Serves connections strictly one after another: the next client is accepted once the current one
// has closed, failed or timed out. Until then it waits in the listen queue.
unsigned __stdcall EchoThread(void* pParameter) {
    EchoServer* pServer = static_cast<EchoServer*>(pParameter);
    for (int i = 0; i < pServer->nConnections; i++) {
        fd_set Set;
        FD_ZERO(&Set);
        FD_SET(pServer->hListen, &Set);
        timeval Timeout = {30, 0};
        // Waits at most 30 seconds for a client, so the thread ends by itself when none comes.
        // Winsock ignores the first argument.
        if (select(0, &Set, nullptr, nullptr, &Timeout) <= 0) break;
        SOCKET hSocket = accept(pServer->hListen, nullptr, nullptr);
        if (hSocket == INVALID_SOCKET) break;
        // A client that falls silent for 10 seconds makes recv fail, which frees the thread for
        // the next connection.
        DWORD dwTimeout = 10000;
        setsockopt(hSocket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&dwTimeout), sizeof(dwTimeout));
        // Without this, small echoes could be held back to be merged with later data, and that
        // delay would swamp the round-trip time.
        BOOL bNoDelay = TRUE;
        setsockopt(hSocket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&bNoDelay), sizeof(bNoDelay));
        if (pServer->Enciphered[i]) ServeEnciphered(hSocket);
        else ServePlain(hSocket);
        closesocket(hSocket);
    }
    return 0;
}

// Binds to port 0 on the loopback address, so the system chooses a free port. Server must outlive
// the thread, which keeps a pointer to it.
bool StartEchoServer(EchoServer& Server, const std::vector<bool>& Order) {
    Server.hListen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in Address = {};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(Server.hListen, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) != 0) return false;
    if (listen(Server.hListen, 4) != 0) return false;
    int nLength = sizeof(Address);
    getsockname(Server.hListen, reinterpret_cast<sockaddr*>(&Address), &nLength);
    Server.wPort = ntohs(Address.sin_port);
    // The thread reads these fields without a lock, so they are filled in before it starts.
    Server.Enciphered = Order;
    Server.nConnections = (int)Order.size();
    Server.hThread = (HANDLE)_beginthreadex(nullptr, 0, EchoThread, &Server, 0, nullptr);
    return Server.hThread != nullptr;
}

// ---------------------------------------------------------------------------
// Round trips through WireLink: the sink sends the next packet from inside
// the delivery of the echo.

class CEchoSink : public IClientSocketSink {
public:
    WORD m_wDataSize = 64;
    std::vector<BYTE> m_Data;
    // Timed round trips; the warm-up packet is not counted.
    DWORD m_dwRounds = 0;
    bool m_bLinked = false, m_bFailed = false, m_bDone = false;
    LARGE_INTEGER m_tStart = {}, m_tEnd = {};

    // The sink lives on the stack of WireLinkRoundTrip, so there is nothing to delete.
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IClientSocketSink, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IClientSocketSink, Guid, dwQueryVer);
        return nullptr;
    }
    // One of the two flags is set in either case, which ends the caller's wait on failure as well
    // as on success.
    bool OnSocketLink(int nErrorCode, LPCWSTR, IClientSocket*) override {
        m_bLinked = nErrorCode == 0;
        m_bFailed = nErrorCode != 0;
        return true;
    }
    bool OnSocketRead(const tagCommandHead& Command, void* pData, WORD wDataSize, IClientSocket* pSocket) override {
        // The echo must match in length and content, so a cipher that is out of step shows up as a
        // failure and not as a fast figure.
        if (wDataSize != m_wDataSize || memcmp(pData, m_Data.data(), wDataSize) != 0) {
            m_bFailed = true;
            return false;
        }
        // Sub-command 0 marks the first packet, the one that carries the key. Its echo starts the
        // clock, and from then on sub-command 1 is sent.
        if (Command.wSubCmdID == 0) {  // warm-up done: time from here
            m_tStart = Now();
        } else {
            m_dwRounds++;
            m_tEnd = Now();
            // Returning without another send stops the exchange, and m_bDone lets the waiting Pump
            // return.
            if (Seconds(m_tStart, m_tEnd) * 1000 >= kMinMillis || m_dwRounds >= kMaxRounds) {
                m_bDone = true;
                return true;
            }
        }
        return pSocket->SendData(1, 1, m_Data.data(), m_wDataSize);
    }
    bool OnSocketShut(IClientSocket*, BYTE) override {
        // A close after the last round is expected; an earlier one would otherwise leave the
        // caller waiting for its full time-out.
        if (!m_bDone) m_bFailed = true;
        return true;
    }
};

// Dispatches this thread's messages until pred holds, or returns false after dwMs. The condition
// is tested again after dispatching, since a handler may just have fulfilled it; otherwise the
// thread sleeps up to 10 ms or until input comes.
template <class Pred> bool Pump(Pred pred, DWORD dwMs) {
    DWORD dwStart = GetTickCount();
    while (!pred()) {
        MSG Message;
        while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&Message);
        if (pred()) break;
        if (GetTickCount() - dwStart > dwMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// Microseconds per round trip, or a negative value on failure.
double WireLinkRoundTrip(WORD wPort, WORD wDataSize) {
    IClientSocket* pSocket = static_cast<IClientSocket*>(CreateClientSocket(IID_IClientSocket, VER_IClientSocket));
    if (pSocket == nullptr) return -1;
    CEchoSink Sink;
    Sink.m_wDataSize = wDataSize;
    Sink.m_Data.resize(wDataSize);
    // The pattern wraps at 256: it runs 1, 8, 15, and byte 37 is 260 - 256 = 4.
    for (WORD i = 0; i < wDataSize; i++) Sink.m_Data[i] = (BYTE)(i * 7 + 1);
    pSocket->SetSocketSink(&Sink);
    double dResult = -1;
    try {
        // The steps depend on each other and stop at the first failure: connect, wait for the
        // link, send the warm-up packet, wait for the sink to finish. dResult then stays at -1.
        if (pSocket->Connect(L"127.0.0.1", wPort) && Pump([&] { return Sink.m_bLinked || Sink.m_bFailed; }, 10000) &&
            Sink.m_bLinked && pSocket->SendData(1, 0, Sink.m_Data.data(), wDataSize) &&
            Pump([&] { return Sink.m_bDone || Sink.m_bFailed; }, 60000) && Sink.m_bDone)
            dResult = Seconds(Sink.m_tStart, Sink.m_tEnd) * 1e6 / Sink.m_dwRounds;
    } catch (const wchar_t*) {
    }
    // Reached after a failure or a caught exception too. Closing lets the server go on to its next
    // connection, and the socket is released while Sink still exists.
    pSocket->CloseSocket(false);
    pSocket->Release();
    return dResult;
}

double PlainRoundTrip(WORD wPort, WORD wDataSize) {
    // The same bytes a packet of that data size puts on the wire.
    const int cbSize = (int)(sizeof(tagPacketHead) + wDataSize);
    SOCKET hSocket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in Address = {};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Address.sin_port = htons(wPort);
    BOOL bNoDelay = TRUE;
    setsockopt(hSocket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&bNoDelay), sizeof(bNoDelay));
    double dResult = -1;
    if (connect(hSocket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == 0) {
        std::vector<BYTE> Out(cbSize, 0x5A), In(cbSize);
        DWORD dwRounds = 0;
        // One untimed round trip first, matching the warm-up on the WireLink side.
        bool bOk = SendAll(hSocket, Out.data(), cbSize) && ReceiveAll(hSocket, In.data(), cbSize);
        LARGE_INTEGER tStart = Now(), tEnd = tStart;
        // tEnd starts equal to tStart, so the elapsed time is zero at the first test and a working
        // connection gets at least one timed round.
        while (bOk && Seconds(tStart, tEnd) * 1000 < kMinMillis && dwRounds < kMaxRounds) {
            bOk = SendAll(hSocket, Out.data(), cbSize) && ReceiveAll(hSocket, In.data(), cbSize);
            dwRounds++;
            tEnd = Now();
        }
        if (bOk && dwRounds > 0) dResult = Seconds(tStart, tEnd) * 1e6 / dwRounds;
    }
    // The close ends the server's recv, and with it ServePlain.
    closesocket(hSocket);
    return dResult;
}

}  // namespace

int wmain() {
    WSADATA Data;
    WSAStartup(MAKEWORD(2, 2), &Data);
    BenchCipher();

    const WORD Sizes[] = {64, SOCKET_DATA_MAX};
    EchoServer Server;
    // Two sizes, with a WireLink and a plain connection for either, make four entries. The order
    // must match the calls in the loop below.
    if (!StartEchoServer(Server, {true, false, true, false})) {
        printf("echo server did not start\n");
        return 1;
    }
    printf("round trips to a loopback echo server:\n");
    for (WORD wDataSize : Sizes) {
        double dWireLink = WireLinkRoundTrip(Server.wPort, wDataSize);
        double dPlain = PlainRoundTrip(Server.wPort, wDataSize);
        printf("  %4u data bytes (%4u on the wire): WireLink %8.1f us   plain Winsock %8.1f us\n", wDataSize,
               (unsigned)(sizeof(tagPacketHead) + wDataSize), dWireLink, dPlain);
    }
    // The thread uses Server and its listening socket, so it gets up to 15 seconds to finish
    // before they are closed.
    WaitForSingleObject(Server.hThread, 15000);
    CloseHandle(Server.hThread);
    closesocket(Server.hListen);
    return 0;
}
