// The channel component in this process against a scripted room end in a
// second process (ChannelRoomPeer.exe) that speaks plain WM_COPYDATA.
#include <gtest/gtest.h>
#include "components/courier/Courier.h"
#include "support/TestSupport.h"
#include "CourierTestUtil.h"
#include "peer/RoomPeerProtocol.h"
#include <stdio.h>
#include <string>
#include <functional>
#include <vector>

namespace {

// PendingChannelMessages and DispatchOne filter the queue by this number, so it has to stay the
// one the channel posts; with another value the tests would count no pending messages and deliver
// nothing.
const UINT kChannelMessage = WM_USER + 100;

// Window handles have 32 significant bits on Windows, so the cast loses nothing and at most 8
// digits land in the buffer. Open reads the text back with %lx, so the format must stay plain
// hexadecimal.
std::string Hex(HWND h) {
    char text[16];
    sprintf(text, "%lx", (unsigned long)(UINT_PTR)h);
    return text;
}

// Both sinks of the channel; each call becomes one line of the record.
class RecordingSinks : public IChannelMessageSink, public IChannelEventSink {
public:
    // The fixture owns the sinks as a member, so a release frees nothing here.
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IChannelMessageSink, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE(IChannelEventSink, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IChannelMessageSink, Guid, dwQueryVer);
        return nullptr;
    }
    // The line is stored before the throw and before onMessage runs. A delivery is therefore on
    // record even when the sink faults, and a shut caused by onMessage comes after the message
    // that caused it.
    bool OnChannelMessage(const IPC_Head* pHead, const void* pData, WORD wDataSize, HWND hWndSend) override {
        char line[128];
        sprintf(line, "msg %u/%u size %u sum %08lx from %s", pHead->wMainCmdID, pHead->wSubCmdID, wDataSize,
                (unsigned long)PeerChecksum(pData, wDataSize), Hex(hWndSend).c_str());
        calls.push_back(line);
        // At the sink wPacketSize counts the data alone, unlike in the room's log, where Sent
        // expects 8 more. The extra line makes the comparison of the whole record fail.
        if (pHead->wPacketSize != wDataSize || pData == nullptr) calls.push_back("bad head or data");
        // A wide string here and an int in OnChannelShut: neither derives from std::exception, so
        // a handler for that type alone would let both through.
        if (throwInSink) throw L"sink fault";
        if (onMessage) onMessage();
        return true;
    }
    bool OnChannelOpen(HWND hWndRemote) override {
        calls.push_back("open " + Hex(hWndRemote));
        return true;
    }
    bool OnChannelAccept(HWND hWndRemote) override {
        calls.push_back("accept " + Hex(hWndRemote));
        return true;
    }
    // The flag becomes the last character of the line, so "shut 1a2b 1" is a shut with bNotify
    // true on window 1a2b.
    bool OnChannelShut(HWND hWndRemote, bool bNotify) override {
        calls.push_back("shut " + Hex(hWndRemote) + (bNotify ? " 1" : " 0"));
        if (throwInSink) throw 42;
        return true;
    }
    std::vector<std::string> calls;
    // Read by OnChannelMessage and OnChannelShut; opens and accepts do not throw.
    bool throwInSink = false;
    // Runs inside the delivery, as the sink's last step before it returns, so a test can shut or
    // release the channel while the channel is still calling the sink.
    std::function<void()> onMessage;
};

// The same seed and size give the same bytes, so a command to the room end carries just these two
// numbers and the test rebuilds the data it expects.
std::vector<BYTE> Pattern(DWORD seed, DWORD size) {
    std::vector<BYTE> bytes(size);
    for (DWORD i = 0; i < size; i++) bytes[i] = PeerPattern(seed, i);
    return bytes;
}

// Builds the line OnChannelMessage should have recorded. Both formats must stay alike to the
// character, since the tests compare whole strings.
std::string Received(WORD main, WORD sub, DWORD seed, DWORD size, HWND from) {
    std::vector<BYTE> bytes = Pattern(seed, size);
    char line[128];
    sprintf(line, "msg %u/%u size %lu sum %08lx from %s", main, sub, (unsigned long)size,
            (unsigned long)PeerChecksum(bytes.data(), size), Hex(from).c_str());
    return line;
}

// What the room end received, one line per message.
std::string Logged(const tagPeerLogEntry& e) {
    char line[128];
    sprintf(line, "v%u len %u %u/%u size %lu sum %08lx from %s", e.wVersion, e.wPacketSize, e.wMain, e.wSub,
            (unsigned long)e.dwDataSize, (unsigned long)e.dwChecksum, Hex((HWND)(UINT_PTR)e.dwSender).c_str());
    return line;
}

// Fills an entry as the room end would report it and formats it through Logged, so expected and
// real lines share one format. The packet length is the data size plus 8: 2050 bytes of data give
// "len 2058 ... size 2050", and an empty message gives "len 8 ... size 0".
std::string Sent(WORD main, WORD sub, const std::vector<BYTE>& data, HWND from) {
    tagPeerLogEntry e = {1, (WORD)(8 + data.size()), main, sub, (DWORD)data.size(),
                         PeerChecksum(data.data(), (DWORD)data.size()), (DWORD)(UINT_PTR)from};
    return Logged(e);
}

// Everything on this side runs on the test's thread: the control window, the channel window and
// the sinks. The room end's WM_COPYDATA messages are handled while Command waits for its answer,
// but the messages the channel posts to itself stay queued until DispatchOne or DispatchAll
// fetches them. This gap lets a test look at the state between the arrival of a message and its
// delivery.
class ChannelPair : public ::testing::Test {
protected:
    // The control window comes first because its handle goes to the room end on the command line.
    // The channel is made only after the hello, when room_ is known. A failed assertion leaves
    // SetUp at once but TearDown still runs, which is why TearDown checks each handle.
    void SetUp() override {
        control_ = couriertest::MakeWindow(L"ZQTestChannelControl", ControlProc, this);
        ASSERT_NE(nullptr, control_);

        // CreateProcessW may write into its command line, so this must be a writable array and not
        // a literal. The quotes keep a path with spaces in one piece.
        wchar_t command[MAX_PATH + 64];
        _snwprintf(command, MAX_PATH + 64, L"\"%sChannelRoomPeer.exe\" %lu 60000", zqtest::TestDir().c_str(),
                   (unsigned long)(UINT_PTR)control_);
        STARTUPINFOW si = {sizeof(si)};
        ASSERT_TRUE(CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &peer_));
        // The hello is sent from another process and reaches ControlProc only while this thread
        // handles messages, so a plain wait would never see room_ change.
        ASSERT_TRUE(zqtest::PumpUntil([&] { return room_ != nullptr; }, 15000)) << "no hello from the room end";

        channel_ = static_cast<IChannelService*>(CreateChannelService(IID_IChannelService, VER_IChannelService));
        ASSERT_NE(nullptr, channel_);
        // Both binds get the same IChannelMessageSink pointer; the channel reaches the event sink
        // through QueryInterface.
        ASSERT_TRUE(channel_->BindMessageSink(static_cast<IChannelMessageSink*>(&sinks_)));
        ASSERT_TRUE(channel_->BindEventSink(static_cast<IChannelMessageSink*>(&sinks_)));
    }

    // The channel goes first, while the room window still exists to receive its close message.
    // Then the room end is told to quit and gets 5 seconds before it is terminated. The control
    // window goes last, since Command names it as the sender.
    void TearDown() override {
        if (channel_ != nullptr) channel_->Release();
        if (room_ != nullptr) Command(PEER_OP_QUIT);
        if (peer_.hProcess != nullptr) {
            if (WaitForSingleObject(peer_.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(peer_.hProcess, 1);
            CloseHandle(peer_.hProcess);
            CloseHandle(peer_.hThread);
        }
        if (control_ != nullptr) DestroyWindow(control_);
    }

    // Messages that arrive while the window is being created find no owner yet and go to
    // DefWindowProcW. The data of a WM_COPYDATA is valid only during the call, so handles are
    // copied out and log entries turned into text here.
    static LRESULT CALLBACK ControlProc(HWND h, UINT m, WPARAM w, LPARAM l) {
        auto* self = couriertest::WindowOwner<ChannelPair>(h);
        if (m == WM_COPYDATA && self != nullptr) {
            auto* cds = (COPYDATASTRUCT*)l;
            if (cds->dwData == PEER_HELLO && cds->cbData == sizeof(tagPeerHello)) {
                auto* hello = (tagPeerHello*)cds->lpData;
                self->room_ = (HWND)(UINT_PTR)hello->dwRoom;
                self->foreign_ = (HWND)(UINT_PTR)hello->dwForeign;
            } else if (cds->dwData == PEER_LOG) {
                auto* entries = (const tagPeerLogEntry*)cds->lpData;
                // The entry count comes from the byte count, so an empty report adds no line.
                for (DWORD i = 0; i < cds->cbData / sizeof(tagPeerLogEntry); i++)
                    self->roomLog_.push_back(Logged(entries[i]));
            }
            return TRUE;
        }
        return DefWindowProcW(h, m, w, l);
    }

    // One command to the room end; its answer is how many of its messages the
    // channel window answered with a nonzero result.
    LRESULT Command(DWORD op, WORD main = 0, WORD sub = 0, DWORD size = 0, DWORD seed = 0, DWORD count = 1) {
        tagPeerCommand c = {op, main, sub, size, seed, count};
        COPYDATASTRUCT cds = {PEER_COMMAND, sizeof(c), &c};
        DWORD_PTR result = 0;
        // SMTO_NORMAL lets this thread handle messages sent to it while it waits. The room end
        // sends to the channel window before it answers, so with SMTO_BLOCK both sides would wait
        // for each other until the 10 seconds are over. On a timeout or a missing window the
        // result stays 0.
        SendMessageTimeoutW(room_, WM_COPYDATA, (WPARAM)control_, (LPARAM)&cds, SMTO_NORMAL, 10000, &result);
        return (LRESULT)result;
    }

    // The room end sends its PEER_LOG while Command still waits, so roomLog_ is filled when
    // Command returns. The tests rely on each report holding just what came since the report
    // before it.
    std::vector<std::string> RoomLog() {
        roomLog_.clear();
        Command(PEER_OP_REPORT);
        return roomLog_;
    }

    // Channel messages posted to this thread and not yet handled.
    int PendingChannelMessages() {
        // The messages have to be removed to be counted, as a peek without removal would return
        // the first one again and again. They are posted back in their old order; above 64 the
        // first ones would end up behind the rest.
        MSG msgs[64];
        int n = 0;
        while (n < 64 && PeekMessageW(&msgs[n], nullptr, kChannelMessage, kChannelMessage, PM_REMOVE)) n++;
        for (int i = 0; i < n; i++) PostMessageW(msgs[i].hwnd, msgs[i].message, msgs[i].wParam, msgs[i].lParam);
        return n;
    }

    // Handles exactly one posted channel message.
    bool DispatchOne() {
        // The filter leaves other posted messages in the queue, so one call makes one step of the
        // channel and nothing else.
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, kChannelMessage, kChannelMessage, PM_REMOVE)) return false;
        DispatchMessageW(&msg);
        return true;
    }

    // Also handles messages posted by the deliveries themselves, as it stops only when the queue
    // holds none.
    void DispatchAll() {
        while (DispatchOne()) {
        }
    }

    // Opens the channel and returns its window, as the room end saw it.
    HWND Open() {
        // EXPECT is used because ASSERT needs a function returning void; the null result makes the
        // caller's own ASSERT stop the test.
        EXPECT_TRUE(channel_->OpenChannel(room_));
        std::vector<std::string> log = RoomLog();
        EXPECT_EQ(1u, log.size());
        if (log.size() != 1) return nullptr;
        unsigned long sender = 0;
        // The sender is the last word of the log line, after "from ". The whole line is then
        // checked against an open message, main 0 and sub 1, from that window.
        sscanf(log[0].c_str() + log[0].rfind(' ') + 1, "%lx", &sender);
        EXPECT_EQ(Sent(0, 1, {}, (HWND)(UINT_PTR)sender), log[0]);
        return (HWND)(UINT_PTR)sender;
    }

    // The first member, so the scratch folder is current before SetUp runs and is given up last.
    // The room process starts in it too, as it inherits the current folder.
    couriertest::ScopedScratchFolder folder_{L"channel_pair"};
    HWND control_ = nullptr;
    // Null until the hello arrives. A test that ends the room end itself sets it back to null so
    // that TearDown sends no second quit.
    HWND room_ = nullptr;
    HWND foreign_ = nullptr;
    PROCESS_INFORMATION peer_ = {};
    IChannelService* channel_ = nullptr;
    RecordingSinks sinks_;
    std::vector<std::string> roomLog_;
};

}  // namespace

// Under main command 0, sub 1 opens, sub 2 accepts and sub 3 closes. The test walks through all
// three and checks both records, the sinks' and the room's.
TEST_F(ChannelPair, OpenAcceptAndCloseFromTheGame) {
    EXPECT_FALSE(channel_->IsConnect(false));
    EXPECT_FALSE(channel_->SendData(1, 1));
    EXPECT_FALSE(channel_->ShutChannel(true, true));

    HWND window = Open();
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(channel_->IsConnect(true));
    EXPECT_EQ(10, GetDlgCtrlID(window));
    EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & WS_CHILD);
    EXPECT_FALSE(IsWindowVisible(window));

    // The room opens towards the game: told to the event sink one posted
    // message later, then answered with an accept.
    EXPECT_EQ(1, Command(PEER_OP_SEND, 0, 1));
    EXPECT_TRUE(sinks_.calls.empty());
    EXPECT_EQ(1, PendingChannelMessages());
    DispatchAll();
    EXPECT_EQ(std::vector<std::string>{Sent(0, 2, {}, window)}, RoomLog());

    EXPECT_EQ(1, Command(PEER_OP_SEND, 0, 2));
    DispatchAll();

    // Acts at once: the window is gone and the sink has been told without a message being
    // dispatched in between.
    EXPECT_TRUE(channel_->ShutChannel(true, true));
    EXPECT_FALSE(channel_->IsConnect(false));
    EXPECT_FALSE(IsWindow(window));
    const std::vector<std::string> expect = {"open " + Hex(room_), "accept " + Hex(room_),
                                             "shut " + Hex(room_) + " 1"};
    EXPECT_EQ(expect, sinks_.calls);
    // The log was last emptied before the room's accept, so a single close line also shows that
    // the accept was not answered.
    EXPECT_EQ(std::vector<std::string>{Sent(0, 3, {}, window)}, RoomLog());
    EXPECT_FALSE(channel_->SendData(1, 1));
}

TEST_F(ChannelPair, RelaysBothWaysInOrderOnePostedMessageLater) {
    HWND window = Open();
    ASSERT_NE(nullptr, window);

    // Game to room: three relay packets of different sizes, in order.
    std::vector<std::vector<BYTE>> packets = {Pattern(1, 4), Pattern(2, 2050), Pattern(3, 100)};
    for (auto& p : packets) EXPECT_TRUE(channel_->SendData(IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_SERVER, p.data(), (WORD)p.size()));
    EXPECT_TRUE(channel_->SendData(4, 10));
    std::vector<std::string> expectRoom;
    for (auto& p : packets) expectRoom.push_back(Sent(1, 1, p, window));
    expectRoom.push_back(Sent(4, 10, {}, window));
    EXPECT_EQ(expectRoom, RoomLog());

    // Room to game: three messages sent in one go are queued, and each posted
    // message hands exactly one to the sink.
    EXPECT_EQ(3, Command(PEER_OP_SEND, IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_GAME, 2050, 40, 3));
    EXPECT_TRUE(sinks_.calls.empty());
    EXPECT_EQ(3, PendingChannelMessages());
    // The room end raises the seed by one for each message, so seeds 40, 41 and 42 tell the three
    // apart and prove their order.
    for (DWORD i = 0; i < 3; i++) {
        ASSERT_TRUE(DispatchOne());
        ASSERT_EQ(i + 1, sinks_.calls.size());
        EXPECT_EQ(Received(1, 2, 40 + i, 2050, room_), sinks_.calls.back());
    }
    EXPECT_FALSE(DispatchOne());

    // A message without data still reaches the sink with a data pointer.
    EXPECT_EQ(1, Command(PEER_OP_SEND, 3, 4, 0));
    DispatchAll();
    // With a null pointer the last line would be "bad head or data" instead.
    EXPECT_EQ(Received(3, 4, 0, 0, room_), sinks_.calls.back());
}

TEST_F(ChannelPair, LargestMessageGoesThroughAndOneMoreIsRefused) {
    HWND window = Open();
    ASSERT_NE(nullptr, window);

    // One buffer serves both calls: its first 4096 bytes are accepted and all 4097 refused. It is
    // then cut to 4096 to build the expected line.
    std::vector<BYTE> data = Pattern(9, 4097);
    EXPECT_TRUE(channel_->SendData(IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_SERVER, data.data(), 4096));
    EXPECT_FALSE(channel_->SendData(IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_SERVER, data.data(), 4097));
    data.resize(4096);
    EXPECT_EQ(std::vector<std::string>{Sent(1, 1, data, window)}, RoomLog());

    EXPECT_EQ(1, Command(PEER_OP_SEND, 1, 2, 4096, 5));
    EXPECT_EQ(0, Command(PEER_OP_SEND, 1, 2, 4097, 6));
    // The refusal happens on arrival: the message of 4097 bytes is answered with 0 and never
    // queued.
    EXPECT_EQ(1, PendingChannelMessages());
    DispatchAll();
    EXPECT_EQ(std::vector<std::string>{Received(1, 2, 5, 4096, room_)}, sinks_.calls);
}

TEST_F(ChannelPair, IgnoresOtherWindowsAndMalformedMessages) {
    HWND window = Open();
    ASSERT_NE(nullptr, window);

    EXPECT_EQ(0, Command(PEER_OP_SEND_FOREIGN, 1, 2, 16, 1));
    // This is a close message. Since it comes from a window the channel is not bound to, the
    // connection must outlast it.
    EXPECT_EQ(0, Command(PEER_OP_SEND_FOREIGN, 0, 3));
    EXPECT_EQ(0, Command(PEER_OP_SEND_BAD_VERSION, 1, 2, 16, 1));
    EXPECT_EQ(0, PendingChannelMessages());
    // Gives anything posted under another message number a chance to run before the sinks are
    // found silent.
    zqtest::Pump(50);
    EXPECT_TRUE(sinks_.calls.empty());
    EXPECT_TRUE(channel_->IsConnect(true));

    EXPECT_EQ(1, Command(PEER_OP_SEND, 1, 2, 16, 1));
    DispatchAll();
    EXPECT_EQ(std::vector<std::string>{Received(1, 2, 1, 16, room_)}, sinks_.calls);
}

TEST_F(ChannelPair, CloseFromTheRoomUnbindsWithoutAnswer) {
    HWND window = Open();
    ASSERT_NE(nullptr, window);

    // A message queued before the close is still delivered first.
    EXPECT_EQ(1, Command(PEER_OP_SEND, 1, 2, 8, 3));
    EXPECT_EQ(1, Command(PEER_OP_SEND, 0, 3));
    // The close was answered with a nonzero result but waits in the queue behind the data message,
    // so the channel is still bound until both are dispatched.
    EXPECT_TRUE(channel_->IsConnect(false));
    DispatchAll();
    const std::vector<std::string> expect = {Received(1, 2, 3, 8, room_), "shut " + Hex(room_) + " 1"};
    EXPECT_EQ(expect, sinks_.calls);
    EXPECT_FALSE(channel_->IsConnect(false));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(RoomLog().empty());  // no close message back

    EXPECT_FALSE(channel_->SendData(1, 1));
    // The channel window is destroyed, so nobody answers and the count is 0.
    EXPECT_EQ(0, Command(PEER_OP_SEND, 1, 2, 8, 3));

    // The channel opens again on a fresh window.
    HWND again = Open();
    EXPECT_NE(nullptr, again);
    EXPECT_TRUE(channel_->IsConnect(true));
}

TEST_F(ChannelPair, RoomWindowGoneMakesSendsFail) {
    HWND window = Open();
    ASSERT_NE(nullptr, window);
    ASSERT_EQ(1, Command(PEER_OP_QUIT));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(peer_.hProcess, 10000));
    HWND room = room_;
    // The local copy keeps the old handle for the expected lines, while the null member keeps
    // TearDown from sending to a dead window.
    room_ = nullptr;
    ASSERT_FALSE(IsWindow(room));

    // Still bound, but nothing goes out and nothing is kept for later.
    EXPECT_TRUE(channel_->IsConnect(false));
    // With true the call also asks whether the room's window still exists; with false the binding
    // alone counts.
    EXPECT_FALSE(channel_->IsConnect(true));
    BYTE data[4] = {1, 2, 3, 4};
    EXPECT_FALSE(channel_->SendData(IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_SERVER, data, sizeof(data)));
    EXPECT_FALSE(channel_->SendData(4, 10));
    EXPECT_EQ(0, PendingChannelMessages());

    EXPECT_TRUE(channel_->ShutChannel(true, true));
    EXPECT_EQ(std::vector<std::string>{"shut " + Hex(room) + " 1"}, sinks_.calls);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(channel_->OpenChannel(room));
}

TEST_F(ChannelPair, SinkFaultsStayInsideTheChannel) {
    HWND window = Open();
    ASSERT_NE(nullptr, window);
    sinks_.throwInSink = true;
    // Three faults in a row: two messages throw the wide string and the close throws the int. None
    // may leave DispatchAll, cost the next message its delivery or keep the window from being
    // destroyed.
    EXPECT_EQ(2, Command(PEER_OP_SEND, 1, 2, 8, 1, 2));
    EXPECT_EQ(1, Command(PEER_OP_SEND, 0, 3));
    DispatchAll();
    const std::vector<std::string> expect = {Received(1, 2, 1, 8, room_), Received(1, 2, 2, 8, room_),
                                             "shut " + Hex(room_) + " 1"};
    EXPECT_EQ(expect, sinks_.calls);
    EXPECT_FALSE(channel_->IsConnect(false));
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(ChannelPair, SinkMayShutOrReleaseTheChannelInsideADelivery) {
    HWND window = Open();
    ASSERT_NE(nullptr, window);
    // The shut runs with the channel's delivery code still on the stack below the sink, so that
    // code must cope with its window being gone when the sink returns.
    sinks_.onMessage = [&] { channel_->ShutChannel(true, true); };
    EXPECT_EQ(2, Command(PEER_OP_SEND, 1, 2, 8, 1, 2));
    DispatchAll();
    // The second message went with the window.
    EXPECT_EQ((std::vector<std::string>{Received(1, 2, 1, 8, room_), "shut " + Hex(room_) + " 1"}), sinks_.calls);
    EXPECT_EQ(std::vector<std::string>{Sent(0, 3, {}, window)}, RoomLog());

    window = Open();
    ASSERT_NE(nullptr, window);
    sinks_.calls.clear();
    // Nulling channel_ keeps TearDown from releasing the object a second time.
    sinks_.onMessage = [&] {
        channel_->Release();
        channel_ = nullptr;
    };
    EXPECT_EQ(1, Command(PEER_OP_SEND, 1, 2, 8, 3));
    DispatchAll();
    EXPECT_EQ(std::vector<std::string>{Received(1, 2, 3, 8, room_)}, sinks_.calls);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(std::vector<std::string>{Sent(0, 3, {}, window)}, RoomLog());
}

TEST_F(ChannelPair, ReleaseWhileOpenTellsTheRoomButNotTheSink) {
    HWND window = Open();
    ASSERT_NE(nullptr, window);
    // Unlike ShutChannel, a release sends the close to the room without a shut call to the sink.
    channel_->Release();
    channel_ = nullptr;
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(std::vector<std::string>{Sent(0, 3, {}, window)}, RoomLog());
    EXPECT_TRUE(sinks_.calls.empty());
}

TEST(ChannelFactory, AnswersItsInterfacesUnderTheVersionRule) {
    struct Case {
        const GUID* iid;
        DWORD version;
        bool made;
    };
    // The first two bytes must match 0x0101, the third may not be above 01 and the last is
    // ignored: 0x01010000 and 0x010101FF are served, 0x01010200 and 0x01020100 are not. The
    // factory answers for the service, the message sink and IZQUnknown, but not for the event
    // sink.
    const Case cases[] = {
        {&IID_IChannelService, 0x01010100, true},  {&IID_IChannelService, 0x01010000, true},
        {&IID_IChannelService, 0x010101FF, true},  {&IID_IChannelService, 0x01010200, false},
        {&IID_IChannelService, 0x01020100, false}, {&IID_IChannelService, 0x02010100, false},
        {&IID_IChannelMessageSink, 0x01010100, true}, {&IID_IZQUnknown, 0x01010100, true},
        {&IID_IChannelEventSink, 0x01010100, false},
    };
    for (const Case& c : cases) {
        void* made = CreateChannelService(*c.iid, c.version);
        EXPECT_EQ(c.made, made != nullptr) << std::hex << c.version;
        if (made == nullptr) continue;
        IZQUnknown* unknown = nullptr;
        // A void pointer must be cast back to the type it was made from. The message sink is a
        // different base of the object and may sit at another address, so casting straight to
        // IZQUnknown could give a wrong pointer.
        if (IsSameInterfaceId(*c.iid, IID_IChannelMessageSink))
            unknown = static_cast<IChannelMessageSink*>(made);
        else
            unknown = static_cast<IZQUnknown*>(made);
        auto* service = static_cast<IChannelService*>(unknown->QueryInterface(IID_IChannelService, VER_IChannelService));
        ASSERT_NE(nullptr, service);
        EXPECT_EQ(nullptr, service->QueryEventSink(IID_IZQUnknown, VER_IZQUnknown));
        // Asking for IZQUnknown leads to the same address whichever interface the object was made
        // through.
        EXPECT_EQ(service, unknown->QueryInterface(IID_IZQUnknown, VER_IZQUnknown));
        EXPECT_TRUE(service->Release());
    }
}
