// WireLink's receive path fed by a peer socket in this process: framing,
// cipher, check code and sizes of the server's packets, and the session-key
// packet the client sends first. An input is a split byte and the server's
// stream with its byte substitution done but without the key layer, so that
// it replays the same under any session key; the peer adds the key layer of
// the live session before it sends. Each input is a session of its own:
// connected anew, and closed before the next.
#include "FuzzHarness.h"
#include "shared/wirelink/WireLink.h"
#include "wirelink/LoopbackPeer.h"
#include "wirelink/SocketSink.h"
#include <string>

namespace {

using zqfuzz::Bytes;

// Adds (or removes) the key layer of a stream, packet by packet as the size
// fields cut it; a size out of range takes the rest as one packet.
void KeyLayer(Bytes& Stream, DWORD dwKey, bool bApply) {
    size_t nAt = 0;
    while (nAt + sizeof(tagPacketInfo) < Stream.size()) {
        size_t nSize = zqfuzz::GetWord(&Stream[nAt]);
        // The size field can be read here because the first four bytes of a packet lie outside the
        // key layer.
        if (nSize < sizeof(tagPacketHead) || nSize > SOCKET_PACKET_MAX) nSize = Stream.size() - nAt;
        const size_t nEnd = std::min(nAt + nSize, Stream.size());
        for (size_t q = nAt + sizeof(tagPacketInfo); q < nEnd; q += 4) {
            const size_t n = std::min<size_t>(4, nEnd - q);
            BYTE cbValue[4];
            // A last group of fewer than four bytes is filled up. Applying fills with zeros, which
            // turn into key bytes; removing fills with those same key bytes, so both directions
            // roll the key from the same value. Under 0x12345678 with two bytes left, the upper
            // half is 0x1234 either way.
            for (size_t j = 0; j < 4; j++) cbValue[j] = j < n ? Stream[q + j] : (bApply ? 0 : (BYTE)(dwKey >> (8 * j)));
            DWORD dwValue = zqfuzz::GetDword(cbValue), dwOut;
            if (bApply) {
                dwOut = dwValue ^ dwKey;
                dwKey = ZQCipher::RollKey(dwOut);
            } else {
                dwOut = dwValue ^ dwKey;
                // The next key comes from the value with the key layer on, which is the output
                // when applying and the input when removing. It carries over from packet to
                // packet.
                dwKey = ZQCipher::RollKey(dwValue);
            }
            for (size_t j = 0; j < n; j++) Stream[q + j] = (BYTE)(dwOut >> (8 * j));
        }
        // A cut-off last packet can carry nAt past the end, which ends the loop.
        nAt += nSize;
    }
}

struct PlainPacket {
    WORD wMain, wSub;
    Bytes Data;
};

// The key-free stream of packets enciphered from the start of a session.
Bytes StreamOf(const std::vector<PlainPacket>& Packets, BYTE cbSplit) {
    // Any key would do, since the same one is taken off again below and leaves no trace in the
    // seed.
    const DWORD dwKey = 0x12345678;
    // Round and rolling key are set up outside the loop because the packets form one session;
    // Model likewise runs its round on from packet to packet.
    BYTE cbRound = 0;
    DWORD dwRolling = dwKey;
    Bytes Stream = {cbSplit};
    for (const PlainPacket& Packet : Packets) {
        BYTE cbBuffer[SOCKET_PACKET_MAX + 4];
        tagCommandHead Command = {Packet.wMain, Packet.wSub};
        memcpy(cbBuffer + sizeof(tagPacketInfo), &Command, sizeof(Command));
        if (!Packet.Data.empty()) memcpy(cbBuffer + sizeof(tagPacketHead), Packet.Data.data(), Packet.Data.size());
        WORD wSize = ZQCipher::EncryptPacket(cbBuffer, (WORD)Packet.Data.size(), cbRound, dwRolling);
        Stream.insert(Stream.end(), cbBuffer, cbBuffer + wSize);
    }
    // The split byte is no part of the stream and would shift the size fields, so it is taken off
    // before KeyLayer and put back after.
    Bytes Body(Stream.begin() + 1, Stream.end());
    KeyLayer(Body, dwKey, false);
    Body.insert(Body.begin(), cbSplit);
    return Body;
}

Bytes Fill(size_t n, BYTE cbStart) {
    Bytes Data(n);
    for (size_t i = 0; i < n; i++) Data[i] = (BYTE)(cbStart + i * 7);
    return Data;
}

struct Expectation {
    std::vector<std::string> Events;
    std::vector<Bytes> Data;
    bool bQuietClose = false;
};

// What the client must make of a key-free stream, read apart from WireLink.
Expectation Model(const Bytes& Stream) {
    Expectation Out;
    Out.Events.push_back("link 0 操作执行成功");
    BYTE cbRound = 0;
    size_t nAt = 0;
    bool bRefused = false;
    // nAt moves on just past packets that are wholly there, so the subtraction cannot wrap.
    while (Stream.size() - nAt >= sizeof(tagPacketHead)) {
        const WORD wSize = zqfuzz::GetWord(&Stream[nAt]);
        // The head is judged before the rest has arrived, so a bad size or kind is refused even
        // when the packet is cut short.
        if (Stream[nAt + 3] != SOCKET_PACKET_KIND || wSize > SOCKET_PACKET_MAX || wSize < sizeof(tagPacketHead)) {
            bRefused = true;
            break;
        }
        // An incomplete last packet is no error: the stream ends there with "shut 1".
        if (Stream.size() - nAt < wSize) break;
        Bytes Plain(wSize);
        BYTE cbSum = Stream[nAt + 2];
        for (size_t i = sizeof(tagPacketInfo); i < wSize; i++) {
            // Undoes the substitution, then takes off the round, which grows by 3 per byte and
            // wraps at 256.
            Plain[i] = (BYTE)(ZQCipher::CrevasseMapTable[Stream[nAt + i]] - cbRound);
            cbRound = (BYTE)(cbRound + 3);
            cbSum = (BYTE)(cbSum + Plain[i]);
        }
        // The check byte and all plain bytes after the first four must add up to 0 modulo 256;
        // plain bytes summing to 0x1F0 need a check byte of 0x10.
        if (cbSum != 0) {
            bRefused = true;
            break;
        }
        nAt += wSize;
        const WORD wMain = zqfuzz::GetWord(&Plain[4]), wSub = zqfuzz::GetWord(&Plain[6]);
        // Control packets are not delivered, but they still advance the round and have to pass the
        // checks above.
        if (wMain != SOCKET_MAIN_CONTROL) {
            Out.Events.push_back("read " + std::to_string(wMain) + "." + std::to_string(wSub) + " " +
                                 std::to_string(wSize - sizeof(tagPacketHead)));
            Out.Data.emplace_back(Plain.begin() + sizeof(tagPacketHead), Plain.end());
        } else if (wSub == SOCKET_SUB_CLOSE) {
            // After a close command nothing more is read and no "shut" event is expected, so
            // whatever follows in the stream must have no effect.
            Out.bQuietClose = true;
            return Out;
        }
    }
    Out.Events.push_back(bRefused ? "shut 0" : "shut 1");
    return Out;
}

class WireLinkDriver : public zqfuzz::Driver {
public:
    bool Start() override {
        m_pSocket = static_cast<IClientSocket*>(CreateClientSocket(IID_IClientSocket, VER_IClientSocket));
        m_wPort = m_Peer.Listen();
        // The null test has to stand first, as the sink is set through the same pointer.
        return m_pSocket != nullptr && m_wPort != 0 && m_pSocket->SetSocketSink(&m_Sink);
    }
    ~WireLinkDriver() override {
        // Runs before the members are destroyed, so the sink and the peer still exist while the
        // socket is released.
        if (m_pSocket != nullptr) m_pSocket->Release();
    }

    std::vector<Bytes> Seeds() override {
        return {
            StreamOf({{3, 1, Fill(10, 1)}, {3, 2, Fill(0, 0)}, {4, 4, Fill(3, 9)}}, 0),
            StreamOf({{5, 1, Fill(2046, 2)}, {5, 2, Fill(4, 5)}}, 3),
            StreamOf({{0, 1, Fill(5, 3)}, {6, 6, Fill(1, 1)}, {0, 9, Fill(1, 0)}, {7, 7, Fill(8, 8)}}, 0),
            StreamOf({{1, 200, Fill(12, 4)}, {0, 2, Fill(0, 0)}}, 0),
            StreamOf({{2, 1, Fill(2045, 6)}, {2, 2, Fill(2, 2)}, {2, 3, Fill(2044, 1)}}, 7),
        };
    }
    std::vector<DWORD> Bounds() override { return {7, 8, 9, 12, 2053, 2054, 2055, 0x58, 20620}; }

    zqfuzz::Verdict Run(const Bytes& Input) override {
        if (Input.empty()) return zqfuzz::Refused;
        const Bytes Stream(Input.begin() + 1, Input.end());
        const Expectation Expected = Model(Stream);
        // The sink serves all inputs, so what the last session left must go before the new link
        // reports.
        m_Sink.m_Events.clear();
        m_Sink.m_Packets.clear();

        // The link event reaches the sink through this thread's messages, so it has to be pumped
        // for before the status is asked.
        if (!m_pSocket->Connect(L"127.0.0.1", m_wPort) || !m_Peer.Accept(10000) ||
            !PumpUntil([&] { return !m_Sink.m_Events.empty(); }) || m_pSocket->GetSocketStatus() != SocketConnected) {
            zqfuzz::Fail("no link to the peer");
            return zqfuzz::Refused;
        }
        // The session-key packet: the key in clear, the packet deciphering under it.
        CLoopbackPeer::Packet First;
        // This exchange has to come before the server's stream is sent, because the peer takes the
        // session key from this packet.
        if (!m_pSocket->SendData(1, 1, "hi", 2) || !m_Peer.Read(First, 10000) || First.Command.wMainCmdID != 1 ||
            First.Data != Bytes{'h', 'i'}) {
            zqfuzz::Fail("the session-key packet does not decipher under its key");
            return zqfuzz::Refused;
        }

        Bytes Wire = Stream;
        KeyLayer(Wire, m_Peer.SessionKey(), true);
        // Cut in up to four sends, dispatched in between: split receives.
        zqfuzz::Random Rng(Input[0]);
        size_t nSent = 0;
        // A split byte of 0 sends the stream in one piece. Other values also seed the generator,
        // so an input is cut the same way each time it is replayed.
        const size_t nPieces = Input[0] == 0 ? 1 : 1 + Rng.Below(4);
        for (size_t i = 0; i < nPieces && nSent < Wire.size(); i++) {
            // The last piece takes all that is left; an earlier one may be empty, and is then not
            // sent.
            size_t nEnd = i + 1 == nPieces ? Wire.size() : nSent + Rng.Below(Wire.size() - nSent + 1);
            // A failed send is not reported as such, since the client may have closed after
            // refusing an earlier piece; the events decide below.
            if (nEnd > nSent && !m_Peer.SendRaw(Wire.data() + nSent, nEnd - nSent)) break;
            nSent = nEnd;
            if (i + 1 < nPieces) DrainMessages();
        }
        m_Peer.ShutdownSend();
        // There are two ways to end: a "shut" event, or the idle state without one after a close
        // command.
        const bool bEnded = PumpUntil([&] {
            return m_Sink.Count("shut") > 0 || m_pSocket->GetSocketStatus() == SocketIdle;
        });
        if (!bEnded) {
            zqfuzz::Fail("the link neither ended nor closed");
            // Closes the link by force so that the next input can connect on the same socket.
            m_pSocket->CloseSocket(false);
        }
        m_Peer.DrainUntilClosed(bEnded ? 5000 : 100);
        // Takes in events that come late, so that one too many shows in the comparison.
        DrainMessages();

        // The events are compared first because the packets below are indexed by the expected
        // count.
        if (m_Sink.m_Events != Expected.Events) {
            std::string Text;
            for (const std::string& Event : m_Sink.m_Events) Text += "[" + Event + "]";
            std::string Want;
            for (const std::string& Event : Expected.Events) Want += "[" + Event + "]";
            zqfuzz::Fail("events %s, expected %s", Text.c_str(), Want.c_str());
        } else {
            for (size_t i = 0; i < Expected.Data.size(); i++)
                if (m_Sink.m_Packets[i].Data != Expected.Data[i]) {
                    zqfuzz::Fail("packet %u delivered changed", (unsigned)i);
                    break;
                }
        }
        if (m_pSocket->GetSocketStatus() != SocketIdle) {
            zqfuzz::Fail("the link stays open");
            m_pSocket->CloseSocket(false);
        }
        // A refused stream is a proper outcome here; mismatches have already been reported through
        // Fail.
        const bool bRefused = !Expected.Events.empty() && Expected.Events.back() == "shut 0";
        return bRefused ? zqfuzz::Refused : zqfuzz::Accepted;
    }

private:
    template <class Pred> static bool PumpUntil(Pred pred) {
        const DWORD dwStart = GetTickCount();
        while (!pred()) {
            MSG Message;
            while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&Message);
            if (pred()) break;
            // The unsigned difference stays right when the tick count wraps around to 0.
            if (GetTickCount() - dwStart > 10000) return false;
            // Waits for a message, but 5 ms at most, because the condition can also come true
            // without one.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
        return true;
    }
    static void DrainMessages() {
        MSG Message;
        Sleep(0);
        // The limit of 256 messages keeps a steady flow from holding the driver here.
        for (int i = 0; i < 256 && PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE); i++) DispatchMessageW(&Message);
    }

    IClientSocket* m_pSocket = nullptr;
    CRecordingSink m_Sink;
    CLoopbackPeer m_Peer;
    WORD m_wPort = 0;
};

}  // namespace

ZQ_FUZZ_DRIVER(WireLinkDriver)
