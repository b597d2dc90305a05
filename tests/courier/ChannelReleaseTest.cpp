// The channel released by its event sink while it shuts.
#include <gtest/gtest.h>
#include "components/courier/ChannelService.h"
#include "CourierTestUtil.h"
#include <string.h>
#include <vector>

namespace {

LRESULT CALLBACK QuietProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_COPYDATA) return TRUE;
    return DefWindowProcW(h, m, w, l);
}

// Releases the channel inside OnChannelShut, then takes a block of the
// channel's size: the heap hands back the freed memory, so anything the
// channel still writes after the call shows in the block.
class ReleasingSink : public IChannelEventSink {
public:
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IChannelEventSink, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IChannelEventSink, Guid, dwQueryVer);
        return nullptr;
    }
    bool OnChannelOpen(HWND) override { return true; }
    bool OnChannelAccept(HWND) override { return true; }
    bool OnChannelShut(HWND, bool) override {
        shuts++;
        channel->Release();
        block = new BYTE[sizeof(CChannelService)];
        memset(block, 0xAB, sizeof(CChannelService));
        return true;
    }
    IChannelService* channel = nullptr;
    BYTE* block = nullptr;
    int shuts = 0;
};

TEST(ChannelRelease, EventSinkReleasingTheChannelInsideTheShut) {
    HWND remote = couriertest::MakeWindow(L"ZQTestQuietRemote", QuietProc, nullptr);
    ASSERT_NE(nullptr, remote);
    for (bool notifyRemote : {false, true}) {
        ReleasingSink sink;
        sink.channel = static_cast<IChannelService*>(CreateChannelService(IID_IChannelService, VER_IChannelService));
        ASSERT_NE(nullptr, sink.channel);
        ASSERT_TRUE(sink.channel->BindEventSink(&sink));
        ASSERT_TRUE(sink.channel->OpenChannel(remote));
        EXPECT_TRUE(sink.channel->ShutChannel(notifyRemote, true));
        EXPECT_EQ(1, sink.shuts);
        ASSERT_NE(nullptr, sink.block);
        std::vector<BYTE> expected(sizeof(CChannelService), 0xAB);
        EXPECT_EQ(0, memcmp(expected.data(), sink.block, expected.size()))
            << "the channel wrote to its memory after it was released";
        delete[] sink.block;
    }
    DestroyWindow(remote);
}

}  // namespace
