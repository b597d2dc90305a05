// CIPCRecvCopyData on hand-made copy-data records, CIPCSendCopyData to a
// window of this process.
#include <gtest/gtest.h>
#include "components/courier/Courier.h"
#include "support/TestSupport.h"
#include "CourierTestUtil.h"
#include <string>
#include <vector>

namespace {

// Keeps one sink call as it arrived. The head is copied, while data stays the raw pointer so that
// a test can compare addresses; contents are read from bytes, which outlives the sender's record.
struct Delivery {
    IPC_Head head;
    const void* data;
    WORD size;
    HWND sender;
    std::vector<BYTE> bytes;
};

// Records every OnChannelMessage.
class RecordingMessageSink : public IChannelMessageSink {
public:
    // Returns true without deleting anything, because the sinks here are locals or members of a
    // test object.
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IChannelMessageSink, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IChannelMessageSink, Guid, dwQueryVer);
        return nullptr;
    }
    // Copies the payload while the call is running, since the pointer belongs to the caller's
    // record. A null pointer leaves bytes empty whatever wDataSize says. The result is answer, so
    // a test can make the sink refuse.
    bool OnChannelMessage(const IPC_Head* pHead, const void* pData, WORD wDataSize, HWND hWndSend) override {
        Delivery d{*pHead, pData, wDataSize, hWndSend, {}};
        if (pData != nullptr) d.bytes.assign((const BYTE*)pData, (const BYTE*)pData + wDataSize);
        deliveries.push_back(d);
        return answer;
    }
    std::vector<Delivery> deliveries;
    bool answer = true;
};

// Lays out four WORDs (version, size, main, sub) and then dataSize pattern bytes. sizeField is
// written as given and not checked against dataSize, which lets a case state a wrong size. Data
// byte i is i * 13 + 1 cut to eight bits: 1, 14, 27, and for i = 20, 261 becomes 5.
std::vector<BYTE> Message(WORD version, WORD sizeField, WORD main, WORD sub, size_t dataSize) {
    std::vector<BYTE> bytes(8 + dataSize);
    WORD head[4] = {version, sizeField, main, sub};
    memcpy(bytes.data(), head, 8);
    for (size_t i = 0; i < dataSize; i++) bytes[8 + i] = (BYTE)(i * 13 + 1);
    return bytes;
}

// Keeps the assertion log of refused cases out of the tests folder.
class InScratchFolder : public ::testing::Test {
protected:
    couriertest::ScopedScratchFolder folder_{L"ipc_copydata"};
};

using IPCRecvCopyData = InScratchFolder;
using IPCSendCopyData = InScratchFolder;

}  // namespace

TEST_F(IPCRecvCopyData, AcceptsWellFormedAndRefusesTheRest) {
    struct Case {
        const char* name;
        ULONG_PTR dwData;
        std::vector<BYTE> bytes;
        DWORD cbData;  // bytes given in the record
        bool accepted;
    };
    const HWND sender = (HWND)0x1234;
    // The size field counts the 8 head bytes plus the data, so 4096 data bytes need 4104. Each
    // refused row breaks one rule; the last two declare 12 and 9 while the record has 10 bytes.
    std::vector<Case> cases = {
        {"head only", 1, Message(1, 8, 3, 4, 0), 8, true},
        {"one data byte", 1, Message(1, 9, 1, 2, 1), 9, true},
        {"4096 data bytes", 1, Message(1, 4104, 1, 1, 4096), 4104, true},
        {"identifier 2", 2, Message(1, 8, 1, 1, 0), 8, false},
        {"seven bytes", 1, Message(1, 7, 1, 1, 0), 7, false},
        {"version 2", 1, Message(2, 8, 1, 1, 0), 8, false},
        {"size field above cbData", 1, Message(1, 12, 1, 1, 2), 10, false},
        {"size field below cbData", 1, Message(1, 9, 1, 1, 2), 10, false},
    };
    for (Case& c : cases) {
        // A new sink and receiver per case keep the delivery count from carrying over.
        RecordingMessageSink sink;
        CIPCRecvCopyData recv;
        ASSERT_TRUE(recv.SetChannelMessageSink(&sink));
        COPYDATASTRUCT cds = {c.dwData, c.cbData, c.bytes.data()};
        EXPECT_EQ(c.accepted, recv.OnCopyData(sender, &cds)) << c.name;
        if (!c.accepted) {
            // A refusal must happen before the sink is called, not merely show in the result.
            EXPECT_TRUE(sink.deliveries.empty()) << c.name;
            continue;
        }
        // Fatal on a mismatch, because the next line reads element 0.
        ASSERT_EQ(1u, sink.deliveries.size()) << c.name;
        const Delivery& d = sink.deliveries[0];
        // The receiver takes the head off the record length: 9 bytes give a data size of 1, 8
        // bytes give 0.
        const WORD dataSize = (WORD)(c.cbData - 8);
        EXPECT_EQ(1, d.head.wVersion) << c.name;
        EXPECT_EQ(dataSize, d.head.wPacketSize) << c.name;  // the data size in the copy handed on
        EXPECT_EQ(*(WORD*)&c.bytes[4], d.head.wMainCmdID) << c.name;
        EXPECT_EQ(*(WORD*)&c.bytes[6], d.head.wSubCmdID) << c.name;
        EXPECT_EQ(dataSize, d.size) << c.name;
        EXPECT_EQ(sender, d.sender) << c.name;
        if (dataSize == 0) {
            // Without data the sink gets null, not a pointer just past the head.
            EXPECT_EQ(nullptr, d.data) << c.name;
        } else {
            EXPECT_EQ(c.bytes.data() + 8, d.data) << c.name;  // inside the sender's record
            EXPECT_EQ(std::vector<BYTE>(c.bytes.begin() + 8, c.bytes.end()), d.bytes) << c.name;
        }
    }
}

TEST_F(IPCRecvCopyData, AnswersWithTheSinkAndRefusesWithoutOne) {
    std::vector<BYTE> bytes = Message(1, 8, 1, 1, 0);
    COPYDATASTRUCT cds = {1, 8, bytes.data()};

    CIPCRecvCopyData unbound;
    // The record is well formed, so the missing sink is the sole reason for this refusal.
    EXPECT_FALSE(unbound.OnCopyData(nullptr, &cds));
    EXPECT_FALSE(unbound.OnCopyData(nullptr, nullptr));

    RecordingMessageSink sink;
    sink.answer = false;
    CIPCRecvCopyData recv;
    ASSERT_TRUE(recv.SetChannelMessageSink(&sink));
    // The sink was called and its false came back, so a false result does not prove that nothing
    // was delivered.
    EXPECT_FALSE(recv.OnCopyData(nullptr, &cds));
    EXPECT_EQ(1u, sink.deliveries.size());
    EXPECT_FALSE(recv.SetChannelMessageSink(nullptr));
}

namespace {

// A window of this process that checks what CIPCSendCopyData sends.
struct ServerWindow {
    // The members are initialised before this body runs, so a message arriving while the window is
    // being made finds them ready.
    ServerWindow() {
        hWnd = couriertest::MakeWindow(L"ZQTestIPCServer", Proc, this);
        recv.SetChannelMessageSink(&sink);
    }
    // Runs before the members are destroyed, so messages sent during the teardown still reach a
    // live sink and receiver.
    ~ServerWindow() { DestroyWindow(hWnd); }
    // For WM_COPYDATA the sending window is in wParam and the record in lParam. The identifier is
    // noted before OnCopyData judges the record, so refused records are listed too. A window
    // without an owner yet falls through to the default procedure.
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        auto* self = couriertest::WindowOwner<ServerWindow>(h);
        if (m == WM_COPYDATA && self != nullptr) {
            auto* cds = (COPYDATASTRUCT*)l;
            self->identifiers.push_back(cds->dwData);
            return self->recv.OnCopyData((HWND)w, cds);
        }
        return DefWindowProcW(h, m, w, l);
    }
    HWND hWnd = nullptr;
    RecordingMessageSink sink;
    CIPCRecvCopyData recv;
    std::vector<ULONG_PTR> identifiers;
};

}  // namespace

TEST_F(IPCSendCopyData, SendsHeadAndDataUpToTheLimit) {
    ServerWindow server;
    // Not a real window; the value just has to come back as the sender.
    const HWND client = (HWND)0x4321;
    CIPCSendCopyData send(server.hWnd, client);
    ASSERT_TRUE(send.IsConnect());

    // One byte more than the limit, so the same buffer serves the accepted 4096 and the refused
    // 4097.
    std::vector<BYTE> data(4097, 0x5A);
    EXPECT_TRUE(send.SendData(2, 1));
    EXPECT_TRUE(send.SendData(1, 2, data.data(), 4096));
    EXPECT_TRUE(send.SendData(1, 3, nullptr, 10));  // no data: the head alone
    EXPECT_FALSE(send.SendData(1, 4, data.data(), 4097));

    ASSERT_EQ(3u, server.sink.deliveries.size());
    // Columns are main command, sub command and data size. The 4097-byte call has no row because
    // it must not reach the window.
    const WORD expect[3][3] = {{2, 1, 0}, {1, 2, 4096}, {1, 3, 0}};
    for (int i = 0; i < 3; i++) {
        const Delivery& d = server.sink.deliveries[i];
        EXPECT_EQ(expect[i][0], d.head.wMainCmdID) << i;
        EXPECT_EQ(expect[i][1], d.head.wSubCmdID) << i;
        EXPECT_EQ(expect[i][2], d.size) << i;
        EXPECT_EQ(client, d.sender) << i;
    }
    EXPECT_EQ(std::vector<BYTE>(4096, 0x5A), server.sink.deliveries[1].bytes);

    // A raw record keeps its identifier and carries no head.
    BYTE raw[3] = {1, 2, 3};
    // The send succeeds although the receiver turns the record down, being shorter than a head.
    // The result therefore tells that the record was sent, not that it was accepted.
    EXPECT_TRUE(send.SendIPCData(7, raw, sizeof(raw)));
    EXPECT_EQ((std::vector<ULONG_PTR>{1, 1, 1, 7}), server.identifiers);
}

TEST_F(IPCSendCopyData, NeedsAnExistingServerWindow) {
    ServerWindow server;
    CIPCSendCopyData none;
    EXPECT_FALSE(none.IsConnect());
    EXPECT_FALSE(none.SendData(1, 1));
    EXPECT_FALSE(none.SendIPCData(1, nullptr, 0));

    // The constructor takes a handle that names no window without complaint; IsConnect and the
    // setters report it.
    CIPCSendCopyData bogus((HWND)0x7FFF0, nullptr);
    EXPECT_FALSE(bogus.IsConnect());
    EXPECT_FALSE(bogus.SetServerHwnd((HWND)0x7FFF0));
    EXPECT_FALSE(bogus.SetClientHwnd((HWND)0x7FFF0));

    CIPCSendCopyData byClass;
    EXPECT_FALSE(byClass.SetServerHwnd(L"ZQNoSuchWindowClass"));
    // Finds the window made by the ServerWindow above through its class name, so that object must
    // exist first.
    EXPECT_TRUE(byClass.SetServerHwnd(L"ZQTestIPCServer"));
    EXPECT_TRUE(byClass.SendData(1, 1));
    EXPECT_EQ(1u, server.sink.deliveries.size());

    // Connected while the window exists, then the window goes away. IsConnect has to test the
    // handle at the time of the call instead of remembering an earlier answer.
    CIPCSendCopyData gone(server.hWnd, nullptr);
    DestroyWindow(server.hWnd);
    EXPECT_FALSE(gone.IsConnect());
    EXPECT_FALSE(gone.SendData(1, 1));
}
