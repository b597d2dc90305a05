// WireLink against a peer socket inside the test: send failures, sink
// answers, times and counts as the sink sees them, foreign notifications.
#include "shared/wirelink/WireLink.h"
#include "support/TestSupport.h"
#include "LoopbackPeer.h"
#include "SocketSink.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Drives one client socket against a CLoopbackPeer in the same thread, so a test decides itself
// when the peer reads, sends, resets or shuts down. Link connects the two and has the peer read
// the client's first packet, which gives the peer the session key it needs before it can answer.
// Link and read events reach m_Sink only while the test pumps, and PumpFiltered can learn from or
// alter the notifications on their way. The tests then compare the event list, the status and the
// counters.
typedef std::vector<std::string> Events;
// Must equal the message number the socket uses for its notifications; otherwise PumpFiltered
// would not recognise them and m_hNotify would stay null.
const UINT kSocketEvent = WM_USER + 10;

class WireLinkPeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pSocket = static_cast<IClientSocket*>(CreateClientSocket(IID_IClientSocket, VER_IClientSocket));
        ASSERT_NE(nullptr, m_pSocket);
        ASSERT_TRUE(m_pSocket->SetSocketSink(&m_Sink));
        m_wPort = m_Peer.Listen();
        ASSERT_NE(0, m_wPort);
    }
    // Releases the socket while m_Sink and m_Peer still exist, since the fixture's members are
    // destroyed after this.
    void TearDown() override {
        if (m_pSocket != nullptr) m_pSocket->Release();
    }
    // Pumps like PumpUntil; every socket notification passes through Filter
    // first, which may change it. Remembers where they go.
    template <class Pred> bool PumpFiltered(Pred pred, DWORD dwMs) {
        DWORD dwStart = GetTickCount();
        while (!pred()) {
            MSG Message;
            while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) {
                if (Message.message == kSocketEvent) {
                    m_hNotify = Message.hwnd;
                    m_wLiveSocket = Message.wParam;
                    // Works on the message before it is dispatched, so the socket's window sees
                    // the changed values.
                    if (m_Filter) m_Filter(Message);
                }
                DispatchMessageW(&Message);
            }
            // Looks again after the dispatching, so that a condition just met is not taken for a
            // time-out.
            if (pred()) break;
            // The unsigned difference stays right when the tick count wraps to 0.
            if (GetTickCount() - dwStart > dwMs) return false;
            // Wakes after 10 ms even without a message, so conditions that no message announces
            // are also seen in time.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        return true;
    }
    bool PumpUntilEvents(size_t nCount, DWORD dwMs = 10000) {
        return PumpFiltered([&] { return m_Sink.m_Events.size() >= nCount; }, dwMs);
    }
    // Connects, accepts and reads the client's first packet ("hi" as 1.1).
    void Link() {
        ASSERT_TRUE(m_pSocket->Connect(L"127.0.0.1", m_wPort));
        ASSERT_TRUE(m_Peer.Accept(10000));
        ASSERT_TRUE(PumpUntilEvents(1));
        // Looks at index 0, so a test that links more than once has to clear m_Events before each
        // call.
        ASSERT_EQ("link 0 操作执行成功", m_Sink.m_Events[0]);
        ASSERT_TRUE(m_pSocket->SendData(1, 1, "hi", 2));
        CLoopbackPeer::Packet First;
        ASSERT_TRUE(m_Peer.Read(First, 5000));
        ASSERT_EQ(1, First.Command.wMainCmdID);
        ASSERT_EQ((std::vector<BYTE>{'h', 'i'}), First.Data);
    }

    IClientSocket* m_pSocket = nullptr;
    CRecordingSink m_Sink;
    CLoopbackPeer m_Peer;
    WORD m_wPort = 0;
    HWND m_hNotify = nullptr;
    WPARAM m_wLiveSocket = 0;
    std::function<void(MSG&)> m_Filter;
};

// The reset's notification is left unserved, so SendData is the first to meet the error and must
// close the link and notify the sink itself.
TEST_F(WireLinkPeerTest, HardSendErrorClosesWithNotice) {
    Link();
    m_Peer.Reset();
    Sleep(300);  // the reset arrives; its notice waits in the queue
    // Enciphered, then refused by the platform: the link cannot go on.
    EXPECT_FALSE(m_pSocket->SendData(1, 2, "abc", 3));
    EXPECT_EQ(SocketIdle, m_pSocket->GetSocketStatus());
    EXPECT_EQ((Events{"link 0 操作执行成功", "shut 0"}), m_Sink.m_Events);
    // Serves the waiting notice of the reset, which must not add a second "shut".
    zqtest::Pump(100);
    EXPECT_EQ(2u, m_Sink.m_Events.size()) << "one notice only";
}

// A sink that answers false or throws ends the link with "shut 0", and the second packet is never
// delivered. The second case links the same socket again.
TEST_F(WireLinkPeerTest, SinkRefusingOrThrowingClosesWithReasonZero) {
    struct Case {
        const char* pszName;
        std::function<bool()> Answer;
    } Cases[] = {
        {"false", [] { return false; }},
        {"throws", []() -> bool { throw 7; }},
    };
    for (const Case& c : Cases) {
        m_Sink.m_Events.clear();
        m_Sink.m_OnRead = [&](const CRecordingSink::Packet&, IClientSocket*) { return c.Answer(); };
        Link();
        ASSERT_TRUE(m_Peer.Send(3, 1, "a", 1));
        ASSERT_TRUE(m_Peer.Send(3, 2, "b", 1));
        ASSERT_TRUE(PumpUntilEvents(3)) << c.pszName;
        zqtest::Pump(100);
        EXPECT_EQ((Events{"link 0 操作执行成功", "read 3.1 1", "shut 0"}), m_Sink.m_Events) << c.pszName;
        EXPECT_EQ(SocketIdle, m_pSocket->GetSocketStatus()) << c.pszName;
    }
}

// The times are whole seconds of GetTickCount, so they are checked against readings taken before
// and after the call.
TEST_F(WireLinkPeerTest, LastSendAndReceiveTimes) {
    Link();
    Sleep(1100);  // the clock moves on by at least one second
    const DWORD dwBeforeSend = GetTickCount() / 1000;
    ASSERT_TRUE(m_pSocket->SendData(1, 3));
    const DWORD dwAfterSend = GetTickCount() / 1000;
    EXPECT_GE(m_pSocket->GetLastSendTime(), dwBeforeSend);
    EXPECT_LE(m_pSocket->GetLastSendTime(), dwAfterSend);
    const DWORD dwRecvBefore = m_pSocket->GetLastRecvTime();
    // The sleep of 1100 ms always moves the whole second on: a connect at 5000 ms counts as 5, a
    // send at 6100 ms as 6.
    EXPECT_LT(dwRecvBefore, dwBeforeSend) << "nothing received since the connect";

    Sleep(1100);
    const DWORD dwBeforeRecv = GetTickCount() / 1000;
    ASSERT_TRUE(m_Peer.Send(2, 2, "x", 1));
    ASSERT_TRUE(PumpUntilEvents(2));
    const DWORD dwAfterRecv = GetTickCount() / 1000;
    EXPECT_GE(m_pSocket->GetLastRecvTime(), dwBeforeRecv);
    EXPECT_LE(m_pSocket->GetLastRecvTime(), dwAfterRecv);
    EXPECT_LE(m_pSocket->GetLastSendTime(), dwAfterSend) << "a receive leaves the send time";
}

TEST_F(WireLinkPeerTest, ConnectTimeOutText) {
    // The platform's answer to the connect is replaced by a time-out.
    m_Filter = [](MSG& Message) {
        // Other events pass unchanged. The peer is really listening, so the error comes from this
        // replacement alone.
        if (WSAGETSELECTEVENT(Message.lParam) == FD_CONNECT)
            Message.lParam = WSAMAKESELECTREPLY(FD_CONNECT, WSAETIMEDOUT);
    };
    ASSERT_TRUE(m_pSocket->Connect(L"127.0.0.1", m_wPort));
    ASSERT_TRUE(PumpUntilEvents(1));
    EXPECT_EQ((Events{"link 10060 连接超时，可能是目标服务器不存在或者服务器地址格式不正确！"}), m_Sink.m_Events);
    EXPECT_EQ(SocketIdle, m_pSocket->GetSocketStatus());
}

TEST_F(WireLinkPeerTest, PacketCountsAsTheSinkSeesThemWhenTheLinkShuts) {
    // A damaged packet still counts as received, hence 2 in the last case, but the link then ends
    // with another reason than after the server's close.
    struct Case {
        const char* pszName;
        int nServerPackets;
        bool bDamageLast;
        DWORD dwRecv;
        BYTE cbReason;
    } Cases[] = {
        {"server said nothing", 0, false, 0, SHUT_REASON_REMOTE},
        {"two answers", 2, false, 2, SHUT_REASON_REMOTE},
        {"second answer damaged", 2, true, 2, SHUT_REASON_NORMAL},
    };
    for (const Case& c : Cases) {
        m_Sink.m_Events.clear();
        // 99 is none of the expected counts, so a shut reaction that never ran would show.
        DWORD dwSent = 99, dwRecv = 99;
        // The counters have to be read inside the callback, because they are back at 0 once it has
        // returned.
        m_Sink.m_OnShut = [&](BYTE, IClientSocket* pSocket) {
            dwSent = pSocket->GetSendPacketCount();
            dwRecv = pSocket->GetRecvPacketCount();
        };
        Link();
        for (int i = 0; i < c.nServerPackets; i++) {
            std::vector<BYTE> Wire = m_Peer.Encipher(4, (WORD)i, "pq", 2);
            if (c.bDamageLast && i == c.nServerPackets - 1) Wire[2] ^= 1;  // check code
            ASSERT_TRUE(m_Peer.SendRaw(Wire.data(), Wire.size()));
        }
        m_Peer.ShutdownSend();
        ASSERT_TRUE(PumpFiltered([&] { return m_Sink.Count("shut") == 1; }, 10000)) << c.pszName;
        // The one packet sent is the "hi" of Link.
        EXPECT_EQ(1u, dwSent) << c.pszName;
        EXPECT_EQ(c.dwRecv, dwRecv) << c.pszName;
        EXPECT_EQ("shut " + std::to_string(c.cbReason), m_Sink.m_Events.back()) << c.pszName;
        EXPECT_EQ(0u, m_pSocket->GetRecvPacketCount()) << "reset after the notice";
        m_Peer.DrainUntilClosed(2000);
    }
}

TEST_F(WireLinkPeerTest, NoticesOfAnotherHandleAreIgnored) {
    Link();
    // With a null window PostMessageW would post to the thread itself, and the notices below would
    // test nothing.
    ASSERT_NE(nullptr, m_hNotify);
    const WPARAM wOther = m_wLiveSocket + 4;  // a handle that is not the live one
    // Without a check of the handle in wParam, the close notices among these would end the live
    // link.
    for (long lEvent : {FD_CLOSE, FD_READ, FD_CONNECT})
        PostMessageW(m_hNotify, kSocketEvent, wOther, WSAMAKESELECTREPLY(lEvent, 0));
    PostMessageW(m_hNotify, kSocketEvent, wOther, WSAMAKESELECTREPLY(FD_CLOSE, WSAECONNRESET));
    zqtest::Pump(200);
    EXPECT_EQ(SocketConnected, m_pSocket->GetSocketStatus());
    EXPECT_EQ((Events{"link 0 操作执行成功"}), m_Sink.m_Events);
    // A packet that still arrives shows that the link works on, not merely that its status is
    // unchanged.
    ASSERT_TRUE(m_Peer.Send(6, 6, "z", 1));
    ASSERT_TRUE(PumpUntilEvents(2));
    EXPECT_EQ((Events{"link 0 操作执行成功", "read 6.6 1"}), m_Sink.m_Events);
}

}  // namespace
