// The server end of one WireLink connection inside the test process: a
// blocking socket on 127.0.0.1 that reads the client's packets with the
// cipher and sends its own.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include "PacketCipher.h"
#include <string.h>
#include <vector>

class CLoopbackPeer {
public:
    struct Packet {
        tagCommandHead Command;
        std::vector<BYTE> Data;
    };

    CLoopbackPeer() {
        WSADATA Data;
        WSAStartup(MAKEWORD(2, 2), &Data);
    }
    ~CLoopbackPeer() {
        Close();
        if (m_hListen != INVALID_SOCKET) closesocket(m_hListen);
    }
    CLoopbackPeer(const CLoopbackPeer&) = delete;
    CLoopbackPeer& operator=(const CLoopbackPeer&) = delete;

    // Listens on a free port of 127.0.0.1; the port, or 0.
    WORD Listen() {
        m_hListen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in Address = {};
        Address.sin_family = AF_INET;
        Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(m_hListen, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) != 0) return 0;
        if (listen(m_hListen, 16) != 0) return 0;
        int nLength = sizeof(Address);
        getsockname(m_hListen, reinterpret_cast<sockaddr*>(&Address), &nLength);
        return ntohs(Address.sin_port);
    }

    // Takes the next connection; the send and receive ciphers start afresh.
    bool Accept(DWORD dwMs) {
        Close();
        if (!Wait(m_hListen, dwMs)) return false;
        m_hPeer = accept(m_hListen, nullptr, nullptr);
        m_cbSendRound = m_cbRecvRound = 0;
        m_dwSendKey = m_dwRecvKey = 0;
        m_bFirst = true;
        return m_hPeer != INVALID_SOCKET;
    }

    // Reads one packet of the client; the first one carries the session key,
    // which becomes the key of both directions. False when nothing whole came
    // within dwMs or it does not decipher.
    bool Read(Packet& Out, DWORD dwMs) {
        BYTE cbBuffer[SOCKET_PACKET_MAX + 16];
        if (!ReadExact(cbBuffer, sizeof(tagPacketInfo), dwMs)) return false;
        WORD wWireSize = (WORD)(cbBuffer[0] | (cbBuffer[1] << 8));
        if (wWireSize < sizeof(tagPacketHead) || wWireSize > SOCKET_PACKET_MAX + SOCKET_SESSION_KEY_SIZE)
            return false;
        if (!ReadExact(cbBuffer + sizeof(tagPacketInfo), wWireSize - sizeof(tagPacketInfo), dwMs)) return false;
        WORD wSize = wWireSize;
        if (m_bFirst) {
            if (wWireSize < sizeof(tagPacketHead) + SOCKET_SESSION_KEY_SIZE) return false;
            memcpy(&m_dwSessionKey, cbBuffer + sizeof(tagPacketHead), SOCKET_SESSION_KEY_SIZE);
            memmove(cbBuffer + sizeof(tagPacketHead), cbBuffer + sizeof(tagPacketHead) + SOCKET_SESSION_KEY_SIZE,
                    wWireSize - sizeof(tagPacketHead) - SOCKET_SESSION_KEY_SIZE);
            wSize = (WORD)(wWireSize - SOCKET_SESSION_KEY_SIZE);
            m_dwSendKey = m_dwRecvKey = m_dwSessionKey;
            m_bFirst = false;
        }
        if (!ZQCipher::CrevassePacket(cbBuffer, wSize, m_cbRecvRound, m_dwRecvKey)) return false;
        memcpy(&Out.Command, cbBuffer + sizeof(tagPacketInfo), sizeof(tagCommandHead));
        Out.Data.assign(cbBuffer + sizeof(tagPacketHead), cbBuffer + wSize);
        return true;
    }

    // One packet enciphered with this end's send cipher, as it goes on the wire.
    std::vector<BYTE> Encipher(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) {
        BYTE cbBuffer[SOCKET_PACKET_MAX + 4];
        tagCommandHead Command = {wMainCmdID, wSubCmdID};
        memcpy(cbBuffer + sizeof(tagPacketInfo), &Command, sizeof(Command));
        if (wDataSize > 0) memcpy(cbBuffer + sizeof(tagPacketHead), pData, wDataSize);
        WORD wSize = ZQCipher::EncryptPacket(cbBuffer, wDataSize, m_cbSendRound, m_dwSendKey);
        return std::vector<BYTE>(cbBuffer, cbBuffer + wSize);
    }

    bool SendRaw(const void* pData, size_t cbSize) {
        const char* pCursor = static_cast<const char*>(pData);
        while (cbSize > 0) {
            int nSent = send(m_hPeer, pCursor, (int)cbSize, 0);
            if (nSent <= 0) return false;
            pCursor += nSent;
            cbSize -= (size_t)nSent;
        }
        return true;
    }
    bool Send(WORD wMainCmdID, WORD wSubCmdID, const void* pData = nullptr, WORD wDataSize = 0) {
        std::vector<BYTE> Wire = Encipher(wMainCmdID, wSubCmdID, pData, wDataSize);
        return SendRaw(Wire.data(), Wire.size());
    }

    // Ends the sending direction (the client sees an orderly close).
    void ShutdownSend() {
        if (m_hPeer != INVALID_SOCKET) shutdown(m_hPeer, SD_SEND);
    }
    // Reads and drops what the client still sends until it closes or dwMs pass.
    void DrainUntilClosed(DWORD dwMs) {
        char cBuffer[4096];
        while (m_hPeer != INVALID_SOCKET && Wait(m_hPeer, dwMs)) {
            if (recv(m_hPeer, cBuffer, sizeof(cBuffer), 0) <= 0) break;
        }
    }
    // Closes with a reset instead of an orderly close.
    void Reset() {
        if (m_hPeer == INVALID_SOCKET) return;
        linger Linger = {1, 0};
        setsockopt(m_hPeer, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&Linger), sizeof(Linger));
        Close();
    }
    void Close() {
        if (m_hPeer != INVALID_SOCKET) closesocket(m_hPeer);
        m_hPeer = INVALID_SOCKET;
    }

    DWORD SessionKey() const { return m_dwSessionKey; }
    BYTE& SendRound() { return m_cbSendRound; }
    DWORD& SendKey() { return m_dwSendKey; }

private:
    static bool Wait(SOCKET hSocket, DWORD dwMs) {
        fd_set ReadSet;
        FD_ZERO(&ReadSet);
        FD_SET(hSocket, &ReadSet);
        timeval Timeout = {(long)(dwMs / 1000), (long)(dwMs % 1000) * 1000};
        return select(0, &ReadSet, nullptr, nullptr, &Timeout) > 0;
    }
    bool ReadExact(BYTE* pBuffer, size_t cbSize, DWORD dwMs) {
        while (cbSize > 0) {
            if (!Wait(m_hPeer, dwMs)) return false;
            int nRead = recv(m_hPeer, reinterpret_cast<char*>(pBuffer), (int)cbSize, 0);
            if (nRead <= 0) return false;
            pBuffer += nRead;
            cbSize -= (size_t)nRead;
        }
        return true;
    }

    SOCKET m_hListen = INVALID_SOCKET;
    SOCKET m_hPeer = INVALID_SOCKET;
    bool m_bFirst = true;
    DWORD m_dwSessionKey = 0;
    BYTE m_cbSendRound = 0, m_cbRecvRound = 0;
    DWORD m_dwSendKey = 0, m_dwRecvKey = 0;
};
