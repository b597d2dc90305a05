// A socket sink that records every call as a line and can react to them.
#pragma once
#include "IClientSocket.h"
#include <functional>
#include <string>
#include <vector>

// Turns the socket's callbacks into text lines in m_Events, so that a test can compare a whole
// sequence of calls with one expected list. Received packets are also kept with their data in
// m_Packets. A callback records first and calls the test's reaction afterwards, so a reaction that
// closes or releases the socket, or counts events, finds its own event already in the list. Both
// lists grow until the test clears them.
class CRecordingSink : public IClientSocketSink {
public:
    struct Packet {
        WORD wMainCmdID, wSubCmdID;
        std::vector<BYTE> Data;
    };

    // "link <code> <text>", "read <main>.<sub> <size>", "shut <reason>".
    std::vector<std::string> m_Events;
    std::vector<Packet> m_Packets;
    // Reactions; OnRead's answer is the sink's answer (true without one).
    std::function<void(int nCode, IClientSocket* pSocket)> m_OnLink;
    std::function<bool(const Packet& Packet, IClientSocket* pSocket)> m_OnRead;
    std::function<void(BYTE cbReason, IClientSocket* pSocket)> m_OnShut;

    bool Release() override { return true; }  // borrowed by the socket
    bool IsValid() override { return true; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IClientSocketSink, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IClientSocketSink, Guid, dwQueryVer);
        return nullptr;
    }

    bool OnSocketLink(int nErrorCode, LPCWSTR pszErrorDesc, IClientSocket* pSocket) override {
        char szText[512] = "";
        WideCharToMultiByte(CP_UTF8, 0, pszErrorDesc ? pszErrorDesc : L"(null)", -1, szText, sizeof(szText),
                            nullptr, nullptr);
        m_Events.push_back("link " + std::to_string(nErrorCode) + " " + szText);
        if (m_OnLink) m_OnLink(nErrorCode, pSocket);
        return true;
    }
    bool OnSocketRead(const tagCommandHead& Command, void* pData, WORD wDataSize, IClientSocket* pSocket) override {
        Packet Received;
        Received.wMainCmdID = Command.wMainCmdID;
        Received.wSubCmdID = Command.wSubCmdID;
        // Copies the bytes, so the packet stays readable after the callback returns; a size of 0
        // gives an empty vector.
        Received.Data.assign(static_cast<BYTE*>(pData), static_cast<BYTE*>(pData) + wDataSize);
        m_Packets.push_back(Received);
        m_Events.push_back("read " + std::to_string(Command.wMainCmdID) + "." + std::to_string(Command.wSubCmdID) +
                           " " + std::to_string(wDataSize));
        // The reaction gets the local copy, so it may change m_Packets freely. What it throws
        // passes on to the socket.
        return m_OnRead ? m_OnRead(Received, pSocket) : true;
    }
    bool OnSocketShut(IClientSocket* pSocket, BYTE cbShutReason) override {
        m_Events.push_back("shut " + std::to_string(cbShutReason));
        if (m_OnShut) m_OnShut(cbShutReason, pSocket);
        return true;
    }

    // Matches by prefix: "shut" counts both "shut 0" and "shut 1", and an empty prefix counts all
    // events.
    size_t Count(const std::string& Prefix) const {
        size_t n = 0;
        for (const std::string& Event : m_Events)
            if (Event.compare(0, Prefix.size(), Prefix) == 0) n++;
        return n;
    }
};
