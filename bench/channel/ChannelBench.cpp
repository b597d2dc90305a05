// Round trips between two processes: a relay packet with 2046 bytes of server
// data (a 2058-byte channel message) through the channel component, next to
// raw WM_COPYDATA of the same size. The second process is this program
// started as "peer <window>": its room window echoes every message at once.
#include <winsock2.h>
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <vector>
#include "EchoPeer.h"
#include "components/courier/Courier.h"

namespace {

// Starts a second copy of the program as the peer and times the same payload over two routes to
// its window. The peer's hello supplies that window, and nothing can be sent before it arrives. On
// the channel route echoes come back through EchoSink, on the raw route through BenchProc, and
// both raise the one echo counter. Measure repeats a round trip until the figure is long enough to
// trust, and RunBench prints the two figures only when both routes succeeded.
const WORD kServerData = 2046;
const WORD kRelaySize = sizeof(tagCommandHead) + kServerData;  // channel data: 2050 bytes
const DWORD kMinRounds = 2000;
const DWORD kMinMillis = 2000;
const DWORD kMaxRounds = 1000000;

// --- the bench (game end) ---

HWND g_hWndRoom = nullptr;
// Only ever grows; a round takes the current value plus one as its target, so the two routes can
// share it without a reset.
volatile LONG g_nEchoes = 0;

LRESULT CALLBACK BenchProc(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam) {
    if (uMessage == WM_COPYDATA) {
        COPYDATASTRUCT* cds = reinterpret_cast<COPYDATASTRUCT*>(lParam);
        // The hello carries the peer's window in wParam, as WM_COPYDATA does for its sender.
        if (cds->dwData == benchpeer::kEchoPeerHello) {
            // Setting this is what ends the wait in RunBench.
            g_hWndRoom = reinterpret_cast<HWND>(wParam);
        } else if (cds->dwData == 1 && cds->cbData == sizeof(IPC_Head) + kRelaySize) {
            static BYTE copy[IPC_PACKET_MAX];
            memcpy(copy, cds->lpData, cds->cbData);  // a receiver copies into its own buffer
            g_nEchoes++;
        }
        return TRUE;
    }
    return DefWindowProcW(hWnd, uMessage, wParam, lParam);
}

// Lives on RunBench's stack, so Release frees nothing. It is declared outside the do block because
// the channel that holds it is released after that block.
class EchoSink : public IChannelMessageSink {
public:
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IChannelMessageSink, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IChannelMessageSink, Guid, dwQueryVer);
        return nullptr;
    }
    bool OnChannelMessage(const IPC_Head* pHead, const void* pData, WORD wDataSize, HWND) override {
        // The exact size test keeps short or foreign messages out of the count and bounds the copy
        // into m_Packet.
        if (pHead->wMainCmdID == IPC_MAIN_RELAY && wDataSize == kRelaySize) {
            memcpy(&m_Packet, pData, wDataSize);
            g_nEchoes++;
        }
        return true;
    }
    tagRelayPacket m_Packet;
};

// The target is an absolute count, not a number of further echoes. The time-out is looked at only
// when the queue is empty, and the unsigned subtraction stays right when the tick count wraps.
bool PumpUntilEchoes(LONG target, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    MSG msg;
    while (g_nEchoes < target) {
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&msg);
            continue;
        }
        if (GetTickCount() - start > timeoutMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

struct Figure {
    DWORD rounds;
    double millis;
};

// Runs until both minimums are met or the round cap is hit. At 0.1 ms a round, 2000 rounds take
// only 200 ms, so it goes on to about 20000. A failed round ends it at once and leaves the figure
// unset.
template <class RoundTrip>
bool Measure(RoundTrip roundTrip, Figure& figure) {
    LARGE_INTEGER frequency, begin, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&begin);
    DWORD rounds = 0;
    for (;;) {
        if (!roundTrip()) return false;
        rounds++;
        QueryPerformanceCounter(&now);
        double millis = (now.QuadPart - begin.QuadPart) * 1000.0 / frequency.QuadPart;
        if ((rounds >= kMinRounds && millis >= kMinMillis) || rounds >= kMaxRounds) {
            figure = {rounds, millis};
            return true;
        }
    }
}

void Print(const char* what, const Figure& f) {
    printf("%-44s %8lu round trips in %8.1f ms = %9.0f/s (%6.1f us each)\n", what, (unsigned long)f.rounds,
           f.millis, f.rounds * 1000.0 / f.millis, f.millis * 1000.0 / f.rounds);
}

int RunBench() {
    // The window must exist before the peer starts, because its handle is passed on the command
    // line, in decimal as wmain parses it.
    HWND hWndRaw = benchpeer::MakeWindow(L"ZQBenchGame", BenchProc);

    wchar_t self[MAX_PATH], command[MAX_PATH + 64];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    _snwprintf(command, MAX_PATH + 64, L"\"%s\" peer %lu", self, (unsigned long)(UINT_PTR)hWndRaw);
    STARTUPINFOW si = {sizeof(si)};
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        printf("cannot start the peer process\n");
        return 1;
    }
    int result = 1;
    IChannelService* channel = nullptr;
    EchoSink sink;
    // Runs once; each break goes to the shared cleanup below with result still 1.
    do {
        DWORD start = GetTickCount();
        MSG msg;
        while (g_hWndRoom == nullptr && GetTickCount() - start < 15000) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        if (g_hWndRoom == nullptr) {
            printf("no answer from the peer process\n");
            break;
        }

        tagRelayPacket packet;
        packet.CommandInfo.wMainCmdID = 100;
        packet.CommandInfo.wSubCmdID = 1;
        for (int i = 0; i < kServerData; i++) packet.cbBuffer[i] = (BYTE)(i * 7);

        channel = static_cast<IChannelService*>(CreateChannelService(IID_IChannelService, VER_IChannelService));
        if (channel == nullptr || !channel->BindMessageSink(&sink) || !channel->OpenChannel(g_hWndRoom)) {
            printf("cannot open the channel\n");
            break;
        }
        Figure viaChannel, raw;
        bool ok = Measure(
            [&] {
                // Taken before the send, so an echo that arrives during SendData still counts for
                // this round.
                LONG target = g_nEchoes + 1;
                return channel->SendData(IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_SERVER, &packet, kRelaySize) &&
                       PumpUntilEchoes(target, 5000);
            },
            viaChannel);
        if (!ok) {
            printf("channel round trip failed\n");
            break;
        }

        BYTE message[IPC_PACKET_MAX];
        // wPacketSize includes the head itself: 8 + 2050 = 2058 bytes.
        IPC_Head head = {IPC_VER, (WORD)(sizeof(IPC_Head) + kRelaySize), IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_SERVER};
        memcpy(message, &head, sizeof(head));
        memcpy(message + sizeof(head), &packet, kRelaySize);
        ok = Measure(
            [&] {
                LONG target = g_nEchoes + 1;
                COPYDATASTRUCT cds = {1, head.wPacketSize, message};
                // EchoProc sends its reply from inside its handler, and BenchProc runs for it
                // while this call is still waiting. The count is therefore already up on return,
                // and no pumping is needed.
                SendMessageW(g_hWndRoom, WM_COPYDATA, (WPARAM)hWndRaw, (LPARAM)&cds);
                return g_nEchoes >= target;
            },
            raw);
        if (!ok) {
            printf("raw round trip failed\n");
            break;
        }
        printf("Relay packet: %u bytes of server data, channel message of %u bytes\n", kServerData,
               (unsigned)(sizeof(IPC_Head) + kRelaySize));
        Print("channel service (queued, one posted message)", viaChannel);
        Print("raw WM_COPYDATA (handled at once)", raw);
        result = 0;
    } while (false);

    if (channel != nullptr) channel->Release();
    // Destroying this window is the signal to stop: the peer's 200 ms timer sees it gone and
    // quits. Termination is left for a peer that has not ended after 5 seconds.
    DestroyWindow(hWndRaw);
    if (WaitForSingleObject(pi.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return result;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 3 && wcscmp(argv[1], L"peer") == 0) return benchpeer::RunEchoPeer((HWND)(UINT_PTR)wcstoul(argv[2], nullptr, 10));
    return RunBench();
}
