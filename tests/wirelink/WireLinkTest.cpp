// WireLink's client socket against scripted servers on 127.0.0.1.
#include "shared/wirelink/WireLink.h"
#include "ModuleVersion.h"
#include "servers/ScriptedServer.h"
#include "support/TestSupport.h"
#include "SocketSink.h"
#include "PacketCipher.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using zqtest::CScriptedServer;
using zqtest::FillBytes;
using zqtest::ServerPacket;

namespace {

// Runs a client socket against a Python server that follows a JSON scenario, in which an entry of
// "connections" lists the steps of one connection in order. The socket's callbacks come while the
// test serves its message queue; m_Sink records them, and its reactions send, close or reconnect
// from inside the callback. Afterwards the tests compare the events with an exact list and ask the
// server for its errors, packets or raw bytes. Some later tests drop, replay or forge the
// notification messages to get an order of events that timing alone would not guarantee.
typedef std::vector<std::string> Events;

// Takes N from the array's type, so passing a pointer does not compile.
template <class T, size_t N> constexpr size_t CountArray(const T (&)[N]) { return N; }

class WireLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pSocket = static_cast<IClientSocket*>(CreateClientSocket(IID_IClientSocket, VER_IClientSocket));
        ASSERT_NE(nullptr, m_pSocket);
        ASSERT_TRUE(m_pSocket->SetSocketSink(&m_Sink));
    }
    void TearDown() override {
        // The pointer is null here when the sink has already released the socket during the test.
        if (m_pSocket != nullptr) m_pSocket->Release();
    }

    // Starts the scenario and connects to it.
    void StartAndConnect(const std::string& Scenario, const wchar_t* pszName, const wchar_t* pszHost = L"127.0.0.1") {
        // A failing ASSERT leaves only this helper; the calling test goes on to its next line.
        ASSERT_TRUE(m_Server.Start(Scenario, pszName)) << "python3 server did not start";
        ASSERT_TRUE(m_pSocket->Connect(pszHost, m_Server.GetPort()));
        // Connect only starts the attempt. Its outcome comes later as a link event, once messages
        // are served.
        EXPECT_EQ(SocketConnecting, m_pSocket->GetSocketStatus());
    }
    // Counts all events since the list was last cleared, so callers add the link and shut events
    // to the packets they expect.
    bool PumpUntilEvents(size_t nCount, DWORD dwMs = 10000) {
        return zqtest::PumpUntil([&] { return m_Sink.m_Events.size() >= nCount; }, dwMs);
    }
    void SendHello() { ASSERT_TRUE(m_pSocket->SendData(1, 1, "hi", 2)); }
    // Waits for the end of the scenario first, so that an error in its last steps is in the list
    // too.
    void ExpectServerClean() {
        EXPECT_TRUE(m_Server.WaitDone());
        EXPECT_EQ(std::vector<std::string>(), m_Server.Errors()) << m_Server.LogText();
    }

    IClientSocket* m_pSocket = nullptr;
    CRecordingSink m_Sink;
    CScriptedServer m_Server;
};

// The step that takes SendHello's packet; 6869 is "hi" in hex. It stands before the server's own
// sends because the client's first packet brings the session key.
const char kHello[] = R"({"expect": {"main": 1, "sub": 1, "data": "6869"}})";

// Describes a packet for either a send or an expect step. SendFill(4, 1, 10) gives {"main": 4,
// "sub": 1, "fill": 10}, whose data the tests compare with FillBytes(10).
std::string SendFill(int nMain, int nSub, size_t cbSize) {
    return "{\"main\": " + std::to_string(nMain) + ", \"sub\": " + std::to_string(nSub) +
           ", \"fill\": " + std::to_string(cbSize) + "}";
}

TEST(WireLinkModule, FactoryAndVersion) {
    EXPECT_EQ(1, QueryVersion_VER_NETWORK());
    // Loaders find both by their plain names.
    HMODULE hWireLink = GetModuleHandleW(CLIENT_SOCKET_MODULE_NAME);
    ASSERT_NE(nullptr, hWireLink);
    ZQ_QUERY_VERSION_FUNCTION pfnQuery =
        reinterpret_cast<ZQ_QUERY_VERSION_FUNCTION>(GetProcAddress(hWireLink, "QueryVersion_VER_NETWORK"));
    ASSERT_NE(nullptr, pfnQuery);
    EXPECT_EQ(1, pfnQuery());
    ZQ_CREATE_FUNCTION pfnCreate =
        reinterpret_cast<ZQ_CREATE_FUNCTION>(GetProcAddress(hWireLink, CLIENT_SOCKET_CREATE_NAME));
    ASSERT_NE(nullptr, pfnCreate);
    IClientSocket* pLoaded = static_cast<IClientSocket*>(pfnCreate(IID_IClientSocket, VER_IClientSocket));
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(SocketIdle, pLoaded->GetSocketStatus());
    EXPECT_TRUE(pLoaded->Release());

    // The factory makes an object for version 0x01010100 and for the lower 0x01010000, but not for
    // the higher 0x01010200 and 0x01020100. The sink's interface is refused at any rate, since the
    // socket does not implement it.
    struct Case {
        const GUID* pGuid;
        DWORD dwVersion;
        bool bMade;
    } Cases[] = {
        {&IID_IClientSocket, 0x01010100, true},  {&IID_IClientSocket, 0x01010000, true},
        {&IID_IClientSocket, 0x01010200, false}, {&IID_IClientSocket, 0x01020100, false},
        {&IID_IZQUnknown, 0x01010100, true},     {&IID_IClientSocketSink, 0x01010100, false},
    };
    for (const Case& c : Cases) {
        void* pObject = CreateClientSocket(*c.pGuid, c.dwVersion);
        EXPECT_EQ(c.bMade, pObject != nullptr) << std::hex << c.dwVersion;
        if (pObject != nullptr) {
            // A cast from void* adjusts nothing, so the factory's pointer must serve as an
            // IZQUnknown just as it is, for both interfaces it accepts.
            IZQUnknown* pUnknown = static_cast<IZQUnknown*>(pObject);
            EXPECT_TRUE(pUnknown->IsValid());
            EXPECT_EQ(pObject, pUnknown->QueryInterface(*c.pGuid, c.dwVersion));
            EXPECT_TRUE(pUnknown->Release());
        }
    }
}

TEST_F(WireLinkTest, IdleSocketRefusesWork) {
    CRecordingSink Other;
    EXPECT_EQ(&m_Sink, m_pSocket->GetSocketSink(IID_IClientSocketSink, VER_IClientSocketSink));
    EXPECT_EQ(nullptr, m_pSocket->GetSocketSink(IID_IClientSocketSink, 0x01010200));
    // Null answers false but still takes the sink away: the query that follows finds nothing,
    // although m_Sink itself would answer for IZQUnknown.
    EXPECT_FALSE(m_pSocket->SetSocketSink(nullptr));
    EXPECT_EQ(nullptr, m_pSocket->GetSocketSink(IID_IZQUnknown, VER_IZQUnknown));
    EXPECT_TRUE(m_pSocket->SetSocketSink(&m_Sink));

    EXPECT_EQ(SocketIdle, m_pSocket->GetSocketStatus());
    EXPECT_FALSE(m_pSocket->SendData(1, 1)) << "not connected";
    EXPECT_FALSE(m_pSocket->Connect(static_cast<LPCWSTR>(nullptr), 80));
    EXPECT_FALSE(m_pSocket->Connect(L"127.0.0.1", 0));
    EXPECT_FALSE(m_pSocket->Connect(L"", 80));
    EXPECT_TRUE(m_pSocket->CloseSocket(true));
    EXPECT_EQ(Events(), m_Sink.m_Events) << "closing an idle socket notifies nobody";

    tagProxyInfo Proxy = {};
    Proxy.cbProxyType = 1;
    m_pSocket->SetProxyInfo(Proxy);
    // A proxy or a bad numeric address is reported by throwing a wide string, unlike the null and
    // empty host names above, which return false.
    try {
        m_pSocket->Connect(0x0100007F, 80);
        ADD_FAILURE() << "a proxy is refused";
    } catch (const wchar_t* pszError) {
        EXPECT_STREQ(L"未支持代理服务器", pszError);
    }
    EXPECT_EQ(SocketIdle, m_pSocket->GetSocketStatus());
    // Without this the next attempt would be refused for its proxy before its address was looked
    // at.
    m_pSocket->ClearProxyInfo();
    try {
        m_pSocket->Connect(INADDR_NONE, 80);
        ADD_FAILURE() << "INADDR_NONE is refused";
    } catch (const wchar_t* pszError) {
        EXPECT_STREQ(L"目标服务器地址格式不正确，请检查后再次尝试！", pszError);
    }
}

TEST_F(WireLinkTest, DataSizesBothWaysAndTheSessionKey) {
    // Covers no data, the sizes around one 4-byte unit and the largest allowed, 2046. The closing
    // 0 gives an empty packet without the key to compare with the first one.
    const size_t Sizes[] = {0, 1, 2, 3, 4, 2046, 0};
    std::string Scenario = R"({"timeout": 20, "connections": [[)";
    for (size_t i = 0; i < CountArray(Sizes); i++)
        Scenario += "{\"expect\": " + SendFill(2, (int)i, Sizes[i]) + "},";
    Scenario += "{\"send\": [";
    // The comma goes before each packet but the first, since the list ends right after the last.
    // The expect steps above may end with a comma because the send step follows them.
    for (size_t i = 0; i < CountArray(Sizes); i++) Scenario += (i ? "," : "") + SendFill(3, (int)i, Sizes[i]);
    Scenario += R"(]}, {"expect_close": {}}]]})";

    // All seven packets are sent inside the link callback, before the client has read anything
    // from the server.
    m_Sink.m_OnLink = [&](int nCode, IClientSocket* pSocket) {
        for (size_t i = 0; i < CountArray(Sizes); i++) {
            std::vector<BYTE> Data = FillBytes(Sizes[i]);
            EXPECT_TRUE(pSocket->SendData(2, (WORD)i, Data.data(), (WORD)Data.size())) << i;
        }
        EXPECT_EQ(CountArray(Sizes), pSocket->GetSendPacketCount());
    };
    StartAndConnect(Scenario, L"WireLinkSizes");
    ASSERT_TRUE(PumpUntilEvents(1 + CountArray(Sizes)));
    EXPECT_EQ(SocketConnected, m_pSocket->GetSocketStatus());
    // Has to be read before CloseSocket, which resets the counters.
    EXPECT_EQ(CountArray(Sizes), m_pSocket->GetRecvPacketCount());
    // With false the sink gets no shut event, so the expected list ends with the last read.
    m_pSocket->CloseSocket(false);
    ExpectServerClean();

    Events Expected = {"link 0 操作执行成功"};
    for (size_t i = 0; i < CountArray(Sizes); i++)
        Expected.push_back("read 3." + std::to_string(i) + " " + std::to_string(Sizes[i]));
    EXPECT_EQ(Expected, m_Sink.m_Events);
    for (size_t i = 0; i < m_Sink.m_Packets.size(); i++) EXPECT_EQ(FillBytes(Sizes[i]), m_Sink.m_Packets[i].Data) << i;

    // The first packet is 4 bytes longer and carries the key in clear at offset 8.
    std::vector<ServerPacket> Packets = m_Server.Packets(1);
    ASSERT_EQ(CountArray(Sizes), Packets.size());
    EXPECT_TRUE(Packets[0].bHasKey);
    // 8 bytes of head, 4 of key and no data make 12. The last packet is just as empty but has no
    // key, so it takes 8.
    EXPECT_EQ(12, Packets[0].wWireSize);
    EXPECT_EQ(8, Packets[6].wWireSize);
    EXPECT_FALSE(Packets[6].bHasKey);
    for (size_t i = 0; i < Packets.size(); i++) EXPECT_EQ(FillBytes(Sizes[i]), Packets[i].Data) << i;
    std::vector<BYTE> Raw = m_Server.RawBytes(1);
    ASSERT_GE(Raw.size(), 12u);
    DWORD dwKeyOnWire = 0;
    memcpy(&dwKeyOnWire, Raw.data() + 8, 4);
    // The whole stream deciphers here with the key it carries, apart from
    // the server's reading of it.
    {
        // Builds the stream as it would be without the key: the 8 bytes of the first head, then
        // everything from offset 12 on.
        std::vector<BYTE> Stream(Raw.begin(), Raw.begin() + 8);
        Stream.insert(Stream.end(), Raw.begin() + 12, Raw.end());
        // The size field said 12, counting the key that has just been left out. The high byte is
        // already 0, so setting the low byte is enough.
        Stream[0] = 8;
        // Round and key stay outside the loop because the cipher carries them from packet to
        // packet; starting them afresh would spoil the second packet.
        BYTE cbRound = 0;
        DWORD dwKey = dwKeyOnWire;
        size_t nOffset = 0;
        for (size_t i = 0; i < CountArray(Sizes); i++) {
            ASSERT_LE(nOffset + 8, Stream.size()) << i;
            // The size can be read before deciphering and has its low byte first: 2046 + 8 = 2054
            // is 0x0806 and comes as 06 08.
            WORD wSize = (WORD)(Stream[nOffset] | (Stream[nOffset + 1] << 8));
            ASSERT_EQ(8 + Sizes[i], wSize) << i;
            ASSERT_LE(nOffset + wSize, Stream.size()) << i;
            BYTE cbPacket[SOCKET_PACKET_MAX + 4];
            // The packet is deciphered in place, so it is copied out and Stream stays as received.
            memcpy(cbPacket, Stream.data() + nOffset, wSize);
            ASSERT_TRUE(ZQCipher::CrevassePacket(cbPacket, wSize, cbRound, dwKey)) << i;
            // Once deciphered, bytes 4 and 5 hold the main command and bytes 6 and 7 the sub
            // command, low byte first.
            EXPECT_EQ(2, cbPacket[4] | (cbPacket[5] << 8)) << i;
            EXPECT_EQ(i, (size_t)(cbPacket[6] | (cbPacket[7] << 8))) << i;
            EXPECT_EQ(FillBytes(Sizes[i]), std::vector<BYTE>(cbPacket + 8, cbPacket + wSize)) << i;
            nOffset += wSize;
        }
        // No bytes may be left over after the seventh packet.
        EXPECT_EQ(Stream.size(), nOffset);
    }
    EXPECT_EQ(Packets[0].dwKey, dwKeyOnWire);
    EXPECT_EQ(12, Raw[0] | (Raw[1] << 8)) << "size field counts the key";
    EXPECT_EQ(0x58, Raw[3]);
    EXPECT_TRUE(m_Server.ClosedBy(1, "client"));
}

TEST_F(WireLinkTest, CoalescedAndSplitPackets) {
    // Two packets in one write, then one packet cut inside its head and
    // again inside its data, with pauses.
    std::string Scenario = std::string(R"({"timeout": 20, "connections": [[)") + kHello + "," +
                           "{\"send\": [" + SendFill(4, 1, 10) + "," + SendFill(4, 2, 300) + "]}," +
                           "{\"send\": " + SendFill(4, 3, 100) + ", \"split\": [5, 40], \"pause_ms\": 300}," +
                           R"({"expect_close": {}}]]})";
    std::vector<DWORD> Ticks;
    m_Sink.m_OnLink = [&](int, IClientSocket*) { SendHello(); };
    m_Sink.m_OnRead = [&](const CRecordingSink::Packet&, IClientSocket*) {
        Ticks.push_back(GetTickCount());
        return true;
    };
    StartAndConnect(Scenario, L"WireLinkSplit");
    ASSERT_TRUE(PumpUntilEvents(4));
    m_pSocket->CloseSocket(false);
    ExpectServerClean();
    EXPECT_EQ((Events{"link 0 操作执行成功", "read 4.1 10", "read 4.2 300", "read 4.3 100"}), m_Sink.m_Events);
    ASSERT_EQ(3u, Ticks.size());
    // The packet has 8 + 100 = 108 bytes. The cuts at 5 and 40 make three pieces with two pauses
    // of 300 ms, about 600 ms in all; the bound of 500 leaves room for the clock's coarse steps.
    EXPECT_GE(Ticks[2] - Ticks[1], 500u) << "the split packet waits for its last byte";
    EXPECT_EQ(FillBytes(100), m_Sink.m_Packets[2].Data);
}

TEST_F(WireLinkTest, ManyPacketsInARowKeepTheCipherInStep) {
    const int nCount = 300;
    // The count of 300 in this text has to stay equal to nCount.
    std::string Scenario = R"({"timeout": 40, "connections": [[{"reflect": {"count": 300}}, {"expect_close": {}}]]})";
    // Varies size and content so that a lost, repeated or swapped packet shows. 13 and 200 share
    // no factor, so 300 packets take every size from 0 to 199. Packet 16 has 208 % 200 = 8 bytes,
    // and its first byte is 16.
    auto DataOf = [](int i) {
        std::vector<BYTE> Data(i * 13 % 200);
        for (size_t j = 0; j < Data.size(); j++) Data[j] = (BYTE)(i + j * 7);
        return Data;
    };
    // Sends the whole series without reading in between, so many reflected packets can arrive
    // together.
    m_Sink.m_OnLink = [&](int, IClientSocket* pSocket) {
        for (int i = 0; i < nCount; i++) {
            std::vector<BYTE> Data = DataOf(i);
            ASSERT_TRUE(pSocket->SendData(7, (WORD)i, Data.data(), (WORD)Data.size()));
        }
    };
    StartAndConnect(Scenario, L"WireLinkMany");
    ASSERT_TRUE(PumpUntilEvents(1 + nCount, 30000));
    EXPECT_EQ((DWORD)nCount, m_pSocket->GetRecvPacketCount());
    EXPECT_EQ((DWORD)nCount, m_pSocket->GetSendPacketCount());
    m_pSocket->CloseSocket(false);
    ExpectServerClean();
    ASSERT_EQ((size_t)nCount, m_Sink.m_Packets.size());
    for (int i = 0; i < nCount; i++) {
        EXPECT_EQ(i, m_Sink.m_Packets[i].wSubCmdID);
        EXPECT_EQ(DataOf(i), m_Sink.m_Packets[i].Data) << i;
    }
}

TEST_F(WireLinkTest, EchoProbeIsAnsweredAndCloseRequestIsSilent) {
    // The socket handles main command 0 itself: sub 1 is sent back with the same data, sub 9 goes
    // no further, and sub 2 closes the link. Packet 5.6 stands between them to show that ordinary
    // packets still reach the sink.
    std::string Scenario = std::string(R"({"timeout": 20, "connections": [[)") + kHello + "," +
                           R"({"send": {"main": 0, "sub": 1, "data": "0102A0FF33"}},
                              {"expect": {"main": 0, "sub": 1, "data": "0102A0FF33"}},
                              {"send": {"main": 0, "sub": 9, "data": "00"}},
                              {"send": {"main": 5, "sub": 6, "data": "AA"}},
                              {"send": {"main": 0, "sub": 2}},
                              {"expect_close": {}}]]})";
    m_Sink.m_OnLink = [&](int, IClientSocket*) { SendHello(); };
    StartAndConnect(Scenario, L"WireLinkEcho");
    // The connect, the hello, the echo and the client's close all happen during this wait, as the
    // server cannot finish its steps without them.
    ASSERT_TRUE(m_Server.WaitDone());
    EXPECT_EQ(std::vector<std::string>(), m_Server.Errors()) << m_Server.LogText();
    // Gives a shut event that should not come the time to show up.
    zqtest::Pump(200);
    EXPECT_EQ((Events{"link 0 操作执行成功", "read 5.6 1"}), m_Sink.m_Events) << "no shut for sub 2";
    EXPECT_EQ(SocketIdle, m_pSocket->GetSocketStatus());
    EXPECT_EQ(0u, m_pSocket->GetRecvPacketCount()) << "the close reset the counters";
    EXPECT_TRUE(m_Server.ClosedBy(1, "client"));
}

TEST_F(WireLinkTest, DamagedPacketsCloseWithReasonZero) {
    // Each damage is a piece of JSON put into the second of three packets. The size limits are the
    // head alone, 8, and the head with the most data, 8 + 2046 = 2054, so 7 and 2055 lie just
    // outside.
    struct Case {
        const char* pszName;
        const char* pszDamage;
    } Cases[] = {
        {"kind byte", R"("kind": 89)"},
        {"size above 2054", R"("size_field": 2055)"},
        {"size below 8", R"("size_field": 7)"},
        {"check code", R"("check_xor": 1)"},
    };
    // Each case has a connection of its own, because the client closes the link at the damaged
    // packet.
    std::string Scenario = R"({"timeout": 30, "connections": [)";
    for (size_t i = 0; i < CountArray(Cases); i++)
        Scenario += std::string(i ? "," : "") + "[" + kHello + R"(, {"send": [{"main": 6, "sub": 1, "data": "11"},
                    {"main": 6, "sub": 2, "data": "2222", )" + Cases[i].pszDamage +
                    R"(}, {"main": 6, "sub": 3}]}, {"expect_close": {}}])";
    Scenario += "]}";
    ASSERT_TRUE(m_Server.Start(Scenario, L"WireLinkDamage"));
    m_Sink.m_OnLink = [&](int, IClientSocket*) { SendHello(); };
    for (const Case& c : Cases) {
        // PumpUntilEvents counts from the start of the list, so events left from the last case
        // would end the wait too early.
        m_Sink.m_Events.clear();
        ASSERT_TRUE(m_pSocket->Connect(L"127.0.0.1", m_Server.GetPort())) << c.pszName;
        // The three events are the link, the intact packet 6.1 and the shut. Packet 6.3 is intact
        // as well, but it follows the damaged one and must not be delivered.
        ASSERT_TRUE(PumpUntilEvents(3)) << c.pszName;
        zqtest::Pump(50);
        EXPECT_EQ((Events{"link 0 操作执行成功", "read 6.1 1", "shut 0"}), m_Sink.m_Events) << c.pszName;
        EXPECT_EQ(SocketIdle, m_pSocket->GetSocketStatus()) << c.pszName;
    }
    ExpectServerClean();
}

TEST_F(WireLinkTest, ServerCloseDeliversWhatItSentFirst) {
    // More than one receive buffer of packets, then the server closes at once.
    const int nCount = 15;
    std::string Scenario = std::string(R"({"timeout": 20, "connections": [[)") + kHello + ", {\"send\": [";
    // 15 packets of 2046 + 8 bytes are 30810 bytes on the wire.
    for (int i = 0; i < nCount; i++) Scenario += (i ? "," : "") + SendFill(8, i, 2046);
    Scenario += R"(]}, {"close": {}}]]})";
    m_Sink.m_OnLink = [&](int, IClientSocket*) { SendHello(); };
    StartAndConnect(Scenario, L"WireLinkServerClose");
    // The link, 15 reads and the shut make 17 events.
    ASSERT_TRUE(PumpUntilEvents(nCount + 2));
    zqtest::Pump(100);
    ExpectServerClean();
    Events Expected = {"link 0 操作执行成功"};
    for (int i = 0; i < nCount; i++) Expected.push_back("read 8." + std::to_string(i) + " 2046");
    // The shut has to be the last event, after all the data that came before the server's close.
    // Its reason is 1 here, unlike the 0 of a damaged packet.
    Expected.push_back("shut 1");
    EXPECT_EQ(Expected, m_Sink.m_Events);
    EXPECT_EQ(SocketIdle, m_pSocket->GetSocketStatus());
}

TEST_F(WireLinkTest, LastMessageBeforeCloseReachesTheSink) {
    std::string Scenario = std::string(R"({"timeout": 20, "connections": [[)") + kHello + "," +
                           R"({"send": {"main": 1, "sub": 200, "data": "E799BBE5BD95E5A4B1E8B4A5"}}, {"close": {}}]]})";
    m_Sink.m_OnLink = [&](int, IClientSocket*) { SendHello(); };
    StartAndConnect(Scenario, L"WireLinkLastWord");
    // Link, read and shut: the message must come before the close notice even though the server
    // closes right after sending it. Its 24 hex digits are the 12 bytes in the expected event.
    ASSERT_TRUE(PumpUntilEvents(3));
    ExpectServerClean();
    EXPECT_EQ((Events{"link 0 操作执行成功", "read 1.200 12", "shut 1"}), m_Sink.m_Events);
}

TEST_F(WireLinkTest, RefusedPortThenAnotherConnect) {
    SOCKET hProbe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in Address = {};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the platform pick a free port, and getsockname then tells which one it was.
    ASSERT_EQ(0, bind(hProbe, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)));
    int nLength = sizeof(Address);
    getsockname(hProbe, reinterpret_cast<sockaddr*>(&Address), &nLength);
    closesocket(hProbe);  // a port nobody listens on

    ASSERT_TRUE(m_pSocket->Connect(L"127.0.0.1", ntohs(Address.sin_port)));
    ASSERT_TRUE(PumpUntilEvents(1));
    EXPECT_EQ((Events{"link 10061 目标服务器繁忙或者没有启动！"}), m_Sink.m_Events);
    EXPECT_EQ(SocketIdle, m_pSocket->GetSocketStatus());

    std::string Scenario = std::string(R"({"timeout": 20, "connections": [[)") + kHello + R"(, {"close": {}}]]})";
    // Set only after the refused attempt, because a link event with an error has no connection to
    // send the hello on.
    m_Sink.m_OnLink = [&](int, IClientSocket*) { SendHello(); };
    StartAndConnect(Scenario, L"WireLinkAfterRefused");
    // The list was not cleared, so the refused attempt counts as the first of the three events.
    ASSERT_TRUE(PumpUntilEvents(3));
    ExpectServerClean();
    EXPECT_EQ((Events{"link 10061 目标服务器繁忙或者没有启动！", "link 0 操作执行成功", "shut 1"}), m_Sink.m_Events);
}

TEST_F(WireLinkTest, HostNameAndDottedAddressBothConnect) {
    // Neither connection has a step after the hello. The server then closes it, which gives the
    // client its "shut 1".
    std::string Scenario = std::string(R"({"timeout": 20, "connections": [[)") + kHello + "],[" + kHello + "]]}";
    ASSERT_TRUE(m_Server.Start(Scenario, L"WireLinkHosts"));
    m_Sink.m_OnLink = [&](int nCode, IClientSocket*) {
        if (nCode == 0) SendHello();
    };
    for (const wchar_t* pszHost : {L"localhost", L"127.0.0.1"}) {
        m_Sink.m_Events.clear();
        ASSERT_TRUE(m_pSocket->Connect(pszHost, m_Server.GetPort())) << pszHost;
        ASSERT_TRUE(PumpUntilEvents(2)) << pszHost;
        EXPECT_EQ((Events{"link 0 操作执行成功", "shut 1"}), m_Sink.m_Events);
    }
    ExpectServerClean();
    // The top-level name "invalid" is reserved and never resolves. An unknown host makes Connect
    // return false at once, without a link event.
    EXPECT_FALSE(m_pSocket->Connect(L"no-such-host.invalid", 80));
}

TEST_F(WireLinkTest, SendLimitAndConnectTwiceThrows) {
    std::string Scenario = std::string(R"({"timeout": 20, "connections": [[)") +
                           R"({"expect": {"main": 9, "sub": 9, "fill": 2046}}, {"expect_close": {}}]]})";
    ASSERT_TRUE(m_Server.Start(Scenario, L"WireLinkLimit"));
    ASSERT_TRUE(m_pSocket->Connect(L"127.0.0.1", m_Server.GetPort()));
    // The first round meets a socket that is still connecting. The pump at its end brings the link
    // event, so the second round meets a connected one.
    for (int nRound = 0; nRound < 2; nRound++) {
        // Connecting, then connected: the caller in another module catches the text.
        try {
            m_pSocket->Connect(L"127.0.0.1", m_Server.GetPort());
            ADD_FAILURE() << "a second Connect must throw";
        } catch (const wchar_t* pszError) {
            EXPECT_STREQ(L"连接 SOCKET 句柄已经存在", pszError);
        }
        if (nRound == 0) {
            ASSERT_TRUE(PumpUntilEvents(1));
        }
    }
    // One byte above the limit of 2046.
    std::vector<BYTE> Data = FillBytes(2047);
    EXPECT_FALSE(m_pSocket->SendData(9, 9, Data.data(), 2047));
    // A refused packet must not move the cipher on, or the server could not decipher the valid
    // packet that follows.
    EXPECT_EQ(0u, m_pSocket->GetSendPacketCount()) << "nothing was enciphered";
    EXPECT_TRUE(m_pSocket->SendData(9, 9, Data.data(), 2046));
    // Waits until the server has the packet, so that it is seen before the client closes.
    EXPECT_TRUE(zqtest::PumpUntil([&] { return m_Server.Packets().size() == 1; }, 5000));
    m_pSocket->CloseSocket(false);
    ExpectServerClean();
    EXPECT_EQ((Events{"link 0 操作执行成功"}), m_Sink.m_Events);
}

// The server sends three packets in one write, so the later ones may already be in the client's
// buffer when the sink closes the link at the first. They must not be delivered, whether the close
// notifies the sink or not.
TEST_F(WireLinkTest, SinkClosingInsideReadDiscardsHeldPackets) {
    struct Case {
        const char* pszName;
        bool bNotify;
        Events Expected;
    } Cases[] = {
        {"close quietly", false, {"link 0 操作执行成功", "read 2.1 3"}},
        {"close with notice", true, {"link 0 操作执行成功", "read 2.1 3", "shut 0"}},
    };
    std::string Scenario = R"({"timeout": 20, "connections": [)";
    for (size_t i = 0; i < CountArray(Cases); i++)
        Scenario += std::string(i ? "," : "") + "[" + kHello + ", {\"send\": [" + SendFill(2, 1, 3) + "," +
                    SendFill(2, 2, 3) + "," + SendFill(2, 3, 3) + R"(]}, {"expect_close": {}}])";
    Scenario += "]}";
    ASSERT_TRUE(m_Server.Start(Scenario, L"WireLinkSinkClose"));
    m_Sink.m_OnLink = [&](int, IClientSocket*) { SendHello(); };
    for (const Case& c : Cases) {
        m_Sink.m_Events.clear();
        // Replaced in every round, since the reaction refers to that round's c.
        m_Sink.m_OnRead = [&](const CRecordingSink::Packet&, IClientSocket* pSocket) {
            pSocket->CloseSocket(c.bNotify);
            return true;
        };
        ASSERT_TRUE(m_pSocket->Connect(L"127.0.0.1", m_Server.GetPort()));
        ASSERT_TRUE(PumpUntilEvents(c.Expected.size())) << c.pszName;
        // Goes on serving messages for a while, so that a held packet delivered by mistake would
        // appear in the list.
        zqtest::Pump(300);
        EXPECT_EQ(c.Expected, m_Sink.m_Events) << c.pszName;
    }
    ExpectServerClean();
}

TEST_F(WireLinkTest, SinkReleasingTheSocketInsideRead) {
    std::string Scenario = std::string(R"({"timeout": 20, "connections": [[)") + kHello + ", {\"send\": [" +
                           SendFill(2, 1, 3) + "," + SendFill(2, 2, 3) + R"(]}, {"expect_close": {}}]]})";
    m_Sink.m_OnLink = [&](int, IClientSocket*) { SendHello(); };
    m_Sink.m_OnRead = [&](const CRecordingSink::Packet&, IClientSocket* pSocket) {
        // The socket must survive its own release inside the callback and touch neither the sink
        // nor the second packet when the callback returns.
        EXPECT_TRUE(pSocket->Release());
        // Keeps TearDown from releasing the socket a second time.
        m_pSocket = nullptr;
        // From a live socket false would bring a shut event. Here none may follow, as the expected
        // list shows.
        return false;
    };
    StartAndConnect(Scenario, L"WireLinkSinkRelease");
    ASSERT_TRUE(PumpUntilEvents(2));
    zqtest::Pump(300);
    ExpectServerClean();
    EXPECT_EQ((Events{"link 0 操作执行成功", "read 2.1 3"}), m_Sink.m_Events);
    EXPECT_TRUE(m_Server.ClosedBy(1, "client"));
}

TEST_F(WireLinkTest, TwoConnectionsInARowUseFreshKeys) {
    std::string Scenario = std::string(R"({"timeout": 20, "connections": [[)") + kHello +
                           R"(, {"send": {"main": 3, "sub": 3, "data": "77"}}, {"close": {}}],[)" + kHello +
                           R"(, {"send": {"main": 3, "sub": 4, "data": "88"}}, {"close": {}}]]})";
    ASSERT_TRUE(m_Server.Start(Scenario, L"WireLinkTwoKeys"));
    m_Sink.m_OnLink = [&](int, IClientSocket*) { SendHello(); };
    // Host switching: the second link is made from inside the first one's close.
    m_Sink.m_OnShut = [&](BYTE, IClientSocket* pSocket) {
        // The sink records the shut before it calls this reaction, so the count is 1 at the first
        // close and 2 at the second, which ends the chain.
        if (m_Sink.Count("shut") == 1) {
            // Connect throws while a connection exists, so the old link must be fully taken down
            // before the sink hears of its end.
            EXPECT_TRUE(pSocket->Connect(L"127.0.0.1", m_Server.GetPort()));
        }
    };
    ASSERT_TRUE(m_pSocket->Connect(L"127.0.0.1", m_Server.GetPort()));
    // Two links with three events each: link, read and shut.
    ASSERT_TRUE(PumpUntilEvents(6));
    ExpectServerClean();
    EXPECT_EQ((Events{"link 0 操作执行成功", "read 3.3 1", "shut 1", "link 0 操作执行成功", "read 3.4 1", "shut 1"}),
              m_Sink.m_Events);
    std::vector<ServerPacket> First = m_Server.Packets(1), Second = m_Server.Packets(2);
    ASSERT_EQ(1u, First.size());
    ASSERT_EQ(1u, Second.size());
    EXPECT_TRUE(First[0].bHasKey);
    EXPECT_TRUE(Second[0].bHasKey) << "a new session starts with a new first packet";
    // 8 bytes of head, 4 of key and the 2 of "hi".
    EXPECT_EQ(14, Second[0].wWireSize);
    EXPECT_NE(First[0].dwKey, Second[0].dwKey);
    // The same plain packet enciphers differently on the two links.
    std::vector<BYTE> RawFirst = m_Server.RawBytes(1), RawSecond = m_Server.RawBytes(2);
    EXPECT_NE(RawFirst, RawSecond);
}

// The socket's notifications as the test thread's queue carries them.
const UINT kSocketEvent = WM_USER + 10;

// What a test needs to post a notice of its own: the socket's window, and the handle that goes
// into wParam.
struct NotifyTarget {
    HWND hWnd = nullptr;
    WPARAM wSocket = 0;
};

// Pumps like PumpUntil and remembers where the socket's notifications go.
template <class Pred> bool PumpLearning(NotifyTarget& Target, Pred pred, DWORD dwMs) {
    DWORD dwStart = GetTickCount();
    while (!pred()) {
        MSG Message;
        while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) {
            // Keeps the latest values, so after a reconnect the target holds the new connection's
            // handle.
            if (Message.message == kSocketEvent) {
                Target.hWnd = Message.hwnd;
                Target.wSocket = Message.wParam;
            }
            TranslateMessage(&Message);
            DispatchMessageW(&Message);
        }
        if (pred()) break;
        if (GetTickCount() - dwStart > dwMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// Removes the socket notifications waiting in the queue; returns how many.
int DropQueuedNotifications(HWND hWnd) {
    MSG Message;
    // The window and message filter takes the socket's notices only and leaves other messages
    // queued. The limit of 100 ends the loop even if new notices keep coming.
    int nCount = 0;
    while (nCount < 100 && PeekMessageW(&Message, hWnd, kSocketEvent, kSocketEvent, PM_REMOVE)) nCount++;
    return nCount;
}

TEST_F(WireLinkTest, CloseNoticeBeforeTheDataIsReadStillDeliversIt) {
    // The platform may report the close while data is still unread: the
    // notice is replayed here ahead of the queued read notices.
    std::string Scenario = std::string(R"({"timeout": 20, "connections": [[)") + kHello + ", {\"send\": [" +
                           SendFill(5, 1, 2046) + "," + SendFill(5, 2, 2046) + "," + SendFill(5, 3, 7) +
                           R"(]}, {"close": {}}]]})";
    NotifyTarget Target;
    StartAndConnect(Scenario, L"WireLinkEarlyClose");
    ASSERT_TRUE(PumpLearning(Target, [&] { return m_Sink.m_Events.size() >= 1; }, 10000));
    ASSERT_NE(nullptr, Target.hWnd);
    // Sent by hand rather than from the link callback, so that no messages are served between the
    // hello and the dropping of the notices.
    SendHello();
    Sleep(500);  // everything and the close arrive; the read notice waits in the queue
    // At least one notice must have been waiting; otherwise the data had not been announced and
    // the order under test would not arise.
    EXPECT_GE(DropQueuedNotifications(Target.hWnd), 1);
    // The only notice left now says that the server has closed, so the client has to read the
    // remaining data on its own before it reports the shut.
    PostMessageW(Target.hWnd, kSocketEvent, Target.wSocket, WSAMAKESELECTREPLY(FD_CLOSE, 0));
    ASSERT_TRUE(PumpUntilEvents(5));
    ExpectServerClean();
    EXPECT_EQ((Events{"link 0 操作执行成功", "read 5.1 2046", "read 5.2 2046", "read 5.3 7", "shut 1"}), m_Sink.m_Events);
}

TEST_F(WireLinkTest, SinkReconnectingDuringTheCloseDrainEndsIt) {
    std::string Scenario = std::string(R"({"timeout": 20, "connections": [[)") + kHello + ", {\"send\": [" +
                           SendFill(5, 1, 10) + "," + SendFill(5, 2, 10) + R"(]}, {"close": {}}],[)" + kHello +
                           ", {\"send\": " + SendFill(5, 9, 1) + R"(}, {"close": {}}]]})";
    NotifyTarget Target;
    m_Sink.m_OnRead = [&](const CRecordingSink::Packet& Packet, IClientSocket* pSocket) {
        // Only the first connection sends a sub command 1; the second sends 9, so the reconnect
        // happens once.
        if (Packet.wSubCmdID == 1) {
            // Runs while the client is still reading out the old link because of the close notice.
            // That reading has to stop here, or it would go on with the new connection or report a
            // close that belongs to the old one.
            pSocket->CloseSocket(false);
            EXPECT_TRUE(pSocket->Connect(L"127.0.0.1", m_Server.GetPort()));
        }
        return true;
    };
    m_Sink.m_OnLink = [&](int, IClientSocket*) { SendHello(); };
    StartAndConnect(Scenario, L"WireLinkDrainReconnect");
    ASSERT_TRUE(PumpLearning(Target, [&] { return m_Sink.m_Events.size() >= 1; }, 10000));
    // Lets both packets and the server's close arrive while no messages are served.
    Sleep(500);
    DropQueuedNotifications(Target.hWnd);
    PostMessageW(Target.hWnd, kSocketEvent, Target.wSocket, WSAMAKESELECTREPLY(FD_CLOSE, 0));
    // Link, read 5.1, link, read 5.9 and shut. The quiet close in between adds no event.
    ASSERT_TRUE(PumpUntilEvents(5));
    ExpectServerClean();
    // The old link's second packet and its close notice no longer apply.
    EXPECT_EQ((Events{"link 0 操作执行成功", "read 5.1 10", "link 0 操作执行成功", "read 5.9 1", "shut 1"}),
              m_Sink.m_Events);
}

TEST_F(WireLinkTest, ReadNoticeWithoutDataIsNotABrokenLink) {
    std::string Scenario = std::string(R"({"timeout": 20, "connections": [[)") + kHello +
                           R"(, {"wait_ms": 600}, {"send": {"main": 2, "sub": 2, "data": "01"}}, {"close": {}}]]})";
    NotifyTarget Target;
    m_Sink.m_OnLink = [&](int, IClientSocket*) { SendHello(); };
    StartAndConnect(Scenario, L"WireLinkNoData");
    ASSERT_TRUE(PumpLearning(Target, [&] { return m_Sink.m_Events.size() >= 1; }, 10000));
    // The receive would block: nothing is there yet.
    PostMessageW(Target.hWnd, kSocketEvent, Target.wSocket, WSAMAKESELECTREPLY(FD_READ, 0));
    // Shorter than the server's pause of 600 ms, so the forged notice is handled before there is
    // any data.
    zqtest::Pump(100);
    EXPECT_EQ(SocketConnected, m_pSocket->GetSocketStatus());
    // The packet sent after the pause must still arrive, which shows that the empty read did no
    // harm to the link.
    ASSERT_TRUE(PumpUntilEvents(3));
    ExpectServerClean();
    EXPECT_EQ((Events{"link 0 操作执行成功", "read 2.2 1", "shut 1"}), m_Sink.m_Events);
}

TEST_F(WireLinkTest, NoticesOfAClosedSocketNeverReachTheNextOne) {
    // The first close comes a while after the hello, so that it is still
    // queued, not served, when the link notice has been handled.
    std::string Scenario = std::string(R"({"timeout": 20, "connections": [[)") + kHello +
                           R"(, {"wait_ms": 500}, {"close": {}}],[)" +
                           kHello + ", {\"send\": " + SendFill(5, 2, 4) + R"(}, {"close": {}}]]})";
    NotifyTarget Target;
    m_Sink.m_OnLink = [&](int, IClientSocket*) { SendHello(); };
    StartAndConnect(Scenario, L"WireLinkStaleNotices");
    ASSERT_TRUE(PumpLearning(Target, [&] { return m_Sink.m_Events.size() >= 1; }, 10000));
    // Remembered now, because PumpLearning overwrites the target when the second connection
    // reports.
    const WPARAM wFirstSocket = Target.wSocket;
    // Wait, without serving it, until the server's close notice is queued.
    MSG Queued;
    bool bQueued = false;
    // Looks up to 500 times with 20 ms between, about 10 seconds. PM_NOREMOVE leaves the notice in
    // the queue, where the test needs it.
    for (int i = 0; i < 500 && !bQueued; i++) {
        bQueued = PeekMessageW(&Queued, Target.hWnd, kSocketEvent, kSocketEvent, PM_NOREMOVE) != FALSE;
        if (!bQueued) Sleep(20);
    }
    // Closed and connected again before the queue is served (handle values
    // come back): the old close notice must not act on the new link.
    EXPECT_TRUE(bQueued);
    m_pSocket->CloseSocket(false);
    ASSERT_TRUE(m_pSocket->Connect(L"127.0.0.1", m_Server.GetPort()));
    // This pump serves the old close notice as well as the new link, so it already checks that the
    // stale one is passed over.
    ASSERT_TRUE(PumpLearning(Target, [&] { return m_Sink.m_Events.size() >= 2; }, 10000));
    // Wine hands out the old value again: then a value that is surely not the
    // live handle stands for the old one.
    const WPARAM wStale = Target.wSocket != wFirstSocket ? wFirstSocket : Target.wSocket + 4;
    // Posts a stale close once more, now that the second link is surely up.
    PostMessageW(Target.hWnd, kSocketEvent, wStale, WSAMAKESELECTREPLY(FD_CLOSE, 0));
    ASSERT_TRUE(PumpUntilEvents(4));
    ExpectServerClean();
    // There is no shut for the first connection, which was closed quietly. The one shut belongs to
    // the second.
    EXPECT_EQ((Events{"link 0 操作执行成功", "link 0 操作执行成功", "read 5.2 4", "shut 1"}), m_Sink.m_Events);
}

}  // namespace

namespace {

// Sends 2046-byte packets until one fails or nLimit went out; returns how
// many succeeded.
int SendBulk(IClientSocket* pSocket, int nLimit, WORD wSubCmdID) {
    std::vector<BYTE> Data = FillBytes(2046);
    // The index of the failing send equals the number of packets that went out before it.
    for (int i = 0; i < nLimit; i++)
        if (!pSocket->SendData(1, wSubCmdID, Data.data(), 2046)) return i;
    return nLimit;
}

TEST_F(WireLinkTest, FullSendBufferIsWaitedForAndEveryPacketArrivesWhole) {
    // More than the platform buffers while the server does not read: each
    // send waits for room, so the stream and the cipher stay in step.
    const int nCount = 2600;
    // The server waits 1500 ms before it reads on, while 2600 packets of 2054 bytes, about 5.3 MB,
    // are sent to it. The 2600 in this text has to match nCount.
    std::string Scenario = std::string(R"({"timeout": 60, "connections": [[)") + kHello +
                           R"(, {"wait_ms": 1500}, {"expect": {"main": 1, "sub": 2, "fill": 2046, "count": 2600,
                              "quiet": true, "ms": 30000}}, {"send": {"main": 1, "sub": 3}}, {"expect_close": {}}]]})";
    StartAndConnect(Scenario, L"WireLinkBulk");
    ASSERT_TRUE(PumpUntilEvents(1));
    SendHello();
    EXPECT_EQ(nCount, SendBulk(m_pSocket, nCount, 2));
    // The server sends 1.3 only after all 2600 packets have matched, so this event shows that
    // everything arrived and the link can be closed.
    ASSERT_TRUE(PumpUntilEvents(2, 40000));
    m_pSocket->CloseSocket(false);
    ExpectServerClean();
    EXPECT_EQ((Events{"link 0 操作执行成功", "read 1.3 0"}), m_Sink.m_Events);
    EXPECT_NE(std::string::npos, m_Server.LogText().find("conn 1 quiet 2600"));
}

TEST_F(WireLinkTest, SendThatCannotFinishClosesTheLink) {
    std::string Scenario = std::string(R"({"timeout": 30, "connections": [[)") + kHello +
                           R"(, {"wait_ms": 12000}, {"close": {}}]]})";
    StartAndConnect(Scenario, L"WireLinkStuck");
    ASSERT_TRUE(PumpUntilEvents(1));
    SendHello();
    DWORD dwStart = GetTickCount();
    // 20000 packets would be about 41 MB, while the server reads nothing for 12 seconds. The
    // buffers fill up, and one send has to give up.
    int nSent = SendBulk(m_pSocket, 20000, 2);
    DWORD dwElapsed = GetTickCount() - dwStart;
    EXPECT_LT(nSent, 20000);
    // A send must wait for room for several seconds before it fails; one that failed at once would
    // return well below this bound.
    EXPECT_GE(dwElapsed, 4500u) << "the send waited for room";
    EXPECT_EQ(SocketIdle, m_pSocket->GetSocketStatus());
    // No messages were served since the hello, so the shut was reported from inside the failing
    // SendData.
    EXPECT_EQ((Events{"link 0 操作执行成功", "shut 0"}), m_Sink.m_Events);
    EXPECT_FALSE(m_pSocket->SendData(1, 1));
    // Allows 30 seconds, because the server may still be in its pause of 12 seconds when the
    // client has already closed.
    EXPECT_TRUE(m_Server.WaitDone(30000));
}

}  // namespace
