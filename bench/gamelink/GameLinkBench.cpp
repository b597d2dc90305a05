// Relay round trips through the whole chain, room to game to room: the room
// core (the room tests' fixture) with its game link starts the test game on
// TableCore (gamelink\TableTestGame.exe), waits for its link, then relays a
// server game message 100/2 to the game as it does for the server; the
// game's kernel hands it to the game, which answers 100/3 with the same
// body through the kernel; the room's channel entry relays that to the
// socket, whose send ends the round. Next to it, for the same body sizes,
// the channel alone: the channel service to a peer process (this program
// started as "peer <window>") that echoes each relay at once. Then the game
// is stopped and its exit checked.
//   GameLinkBench [log]   "log": the game logs every message it gets
#include <winsock2.h>
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <string>

#include "../BenchClock.h"
#include "../channel/EchoPeer.h"
#include "RoomTestDoubles.h"
#include "components/courier/Courier.h"
#include "hall/room/RoomGameLink.h"

namespace {

const WORD kSizes[] = {16, 512, 2046};
const DWORD kMinRounds = 2000;
const double kMinSeconds = 2.0;
const DWORD kRoundTimeout = 5000;


volatile LONG g_nEchoes = 0;

// Dispatches until the condition holds. A message sent from another process
// is handled inside PeekMessage, which then finds nothing: the condition is
// asked again before each wait.
template <class Pred> bool PumpUntil(Pred Done, DWORD dwTimeout) {
    DWORD dwStart = GetTickCount();
    MSG Msg;
    while (!Done()) {
        if (PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&Msg);
            DispatchMessageW(&Msg);
            continue;
        }
        if (Done()) break;
        if (GetTickCount() - dwStart > dwTimeout) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

struct Figure {
    DWORD dwRounds = 0;
    double dSeconds = 0;
    double PerSecond() const { return dwRounds / dSeconds; }
    double Micros() const { return dSeconds * 1e6 / dwRounds; }
};

// Round trips until both the count and the time are reached.
template <class Round> bool Measure(Round RoundTrip, Figure& Out) {
    LARGE_INTEGER Begin = Now();
    for (DWORD n = 1;; n++) {
        if (!RoundTrip()) return false;
        double d = Seconds(Begin, Now());
        if (n >= kMinRounds && d >= kMinSeconds) {
            Out.dwRounds = n;
            Out.dSeconds = d;
            return true;
        }
    }
}

// --- the channel alone: the peer echoes every relay at once ---

HWND g_hWndPeer = nullptr;

LRESULT CALLBACK BenchProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_COPYDATA && reinterpret_cast<COPYDATASTRUCT*>(lParam)->dwData == benchpeer::kEchoPeerHello) {
        g_hWndPeer = (HWND)wParam;
        return TRUE;
    }
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

class CEchoSink : public IChannelMessageSink {
public:
    WORD wExpected = 0;
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IChannelMessageSink, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IChannelMessageSink, Guid, dwQueryVer);
        return nullptr;
    }
    bool OnChannelMessage(const IPC_Head* pHead, const void* pData, WORD wDataSize, HWND) override {
        if (pHead->wMainCmdID == IPC_MAIN_RELAY && wDataSize == wExpected) {
            memcpy(&m_Packet, pData, wDataSize);
            g_nEchoes++;
        }
        return true;
    }
    tagRelayPacket m_Packet;
};

// Channel round trips for each size; false when the peer does not answer.
bool MeasureChannel(Figure (&Out)[3]) {
    HWND hWnd = benchpeer::MakeWindow(L"GameLinkBenchHome", BenchProc);
    wchar_t szSelf[MAX_PATH], szCommand[MAX_PATH + 64];
    GetModuleFileNameW(nullptr, szSelf, MAX_PATH);
    _snwprintf(szCommand, MAX_PATH + 64, L"\"%s\" peer %lu", szSelf, (unsigned long)(UINT_PTR)hWnd);
    STARTUPINFOW si = {sizeof(si)};
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, szCommand, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    bool bOK = false;
    CEchoSink Sink;
    IChannelService* pChannel = nullptr;
    do {
        if (!PumpUntil([] { return g_hWndPeer != nullptr; }, 15000)) break;
        pChannel = static_cast<IChannelService*>(CreateChannelService(IID_IChannelService, VER_IChannelService));
        if (pChannel == nullptr || !pChannel->BindMessageSink(&Sink) || !pChannel->OpenChannel(g_hWndPeer)) break;
        tagRelayPacket Packet;
        Packet.CommandInfo.wMainCmdID = ROOM_MAIN_GAME;
        Packet.CommandInfo.wSubCmdID = 2;
        for (int i = 0; i < (int)sizeof(Packet.cbBuffer); i++) Packet.cbBuffer[i] = (BYTE)(i * 7);
        bOK = true;
        for (int s = 0; s < 3 && bOK; s++) {
            WORD wRelay = (WORD)(sizeof(tagCommandHead) + kSizes[s]);
            Sink.wExpected = wRelay;
            bOK = Measure(
                [&] {
                    LONG nTarget = g_nEchoes + 1;
                    return pChannel->SendData(IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_SERVER, &Packet, wRelay) &&
                           PumpUntil([&] { return g_nEchoes >= nTarget; }, kRoundTimeout);
                },
                Out[s]);
        }
    } while (false);
    if (pChannel != nullptr) pChannel->Release();
    DestroyWindow(hWnd);
    if (WaitForSingleObject(pi.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return bOK;
}

// --- the whole chain ---

// The page: hands the room's messages for the game to the link.
class CBenchHost : public roomtest::CRecordingHost {
public:
    CRoomGameLink* pLink = nullptr;
    bool SendToGame(WORD wMain, WORD wSub, const void* pData, WORD wSize) override {
        return pLink->SendToGame(wMain, wSub, pData, wSize);
    }
    void StopGuardTimer() override {}
    void HideStatusMessage() override {}
};

// Counts the game's answers that come back with the body sent.
class CCountingSocket : public roomtest::CRecordingSocket {
public:
    const BYTE* pExpected = nullptr;
    WORD wExpected = 0;
    DWORD dwPings = 0, dwWrong = 0;
    bool SendData(WORD wMain, WORD wSub, const void* pData, WORD wSize) override {
        if (wMain == ROOM_MAIN_GAME && wSub == 1) {
            dwPings++;
        } else if (wMain == ROOM_MAIN_GAME && wSub == 3 && wSize == wExpected &&
                   memcmp(pData, pExpected, wSize) == 0) {
            g_nEchoes++;
        } else if (wMain == ROOM_MAIN_GAME && wSub == 3) {
            dwWrong++;
        }
        return true;
    }
};

LRESULT CALLBACK RoomWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_COPYDATA) {
        auto* pRecv = reinterpret_cast<CIPCRecvCopyData*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        return pRecv != nullptr && pRecv->OnCopyData((HWND)wParam, (COPYDATASTRUCT*)lParam) ? TRUE : FALSE;
    }
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

int RunBench(bool bGameLog) {
    Figure Channel[3];
    if (!MeasureChannel(Channel)) {
        printf("channel round trip failed\n");
        return 1;
    }

    wchar_t szFolder[MAX_PATH];
    GetModuleFileNameW(nullptr, szFolder, MAX_PATH);
    *(wcsrchr(szFolder, L'\\') + 1) = 0;
    wcscat(szFolder, L"gamelink\\");
    wchar_t szLog[MAX_PATH];
    GetTempPathW(MAX_PATH, szLog);
    wcscat(szLog, L"GameLinkBench.log");
    DeleteFileW(szLog);
    SetEnvironmentVariableW(L"ZQ_TEST_GAME_LOG", szLog);
    SetEnvironmentVariableW(L"ZQ_TEST_GAME_QUIET", bGameLog ? nullptr : L"1");

    roomtest::RoomFixture f;
    CBenchHost Host;
    CCountingSocket Socket;
    CRoomGameLink Link(f.Room);
    CIPCRecvCopyData Recv;
    f.Room.InitRoomProtocol(f.pServer, &f.ServerList, &f.LogonUser, &Host);
    f.Room.SetClientSocket(&Socket);
    Host.pLink = &Link;
    Recv.SetChannelMessageSink(static_cast<IChannelMessageSink*>(&Link));
    HWND hRoom = benchpeer::MakeWindow(L"GameLinkBenchRoom", RoomWindowProc);
    SetWindowLongPtrW(hRoom, GWLP_USERDATA, (LONG_PTR)&Recv);
    WCHAR szShareName[PROCESS_LINK_NAME_MAX + 1];
    HANDLE hMapping = nullptr;
    if (!BuildShareName(L"bench.host", GetCurrentProcessId(), (long)GetTickCount(), 1, szShareName)) return 1;
    tagProcessLink* pRecord = CreateProcessLink(szShareName, nullptr, hRoom, &hMapping);
    if (pRecord == nullptr) {
        printf("no shared record\n");
        return 1;
    }
    Link.AttachProcessLink(pRecord, szShareName, hRoom, szFolder);
    wcscpy(f.pServer->m_pListKind->m_GameKind.szProcessName, L"TableTestGame.exe");
    f.Room.SetRoomStatus(RS_SERVICE);
    f.Come(roomtest::kMyUserID, L"我自己", 3, 1, USER_SEATED, 500);

    int nResult = 1;
    do {
        LARGE_INTEGER Start = Now();
        if (Link.StartGameClient() != 1) {
            printf("the game did not start from %ls\n", szFolder);
            break;
        }
        if (!PumpUntil([&] { return Link.GetGameWindow() != nullptr && Socket.dwPings > 0; }, 20000)) {
            printf("the game did not link\n");
            break;
        }
        printf("game linked in %.0f ms (game log %s)\n", Seconds(Start, Now()) * 1000, bGameLog ? "on" : "off");

        roomtest::Bytes Body(2046);
        for (int i = 0; i < 2046; i++) Body.v[i] = (BYTE)(i * 13 + 1);
        std::vector<BYTE> Expected = Body.v;
        Figure Chain[3];
        double dSend[3] = {0, 0, 0};  // seconds in the room's relay to the game
        bool bOK = true;
        for (int s = 0; s < 3 && bOK; s++) {
            roomtest::Bytes Sized;
            Sized.v.assign(Body.v.begin(), Body.v.begin() + kSizes[s]);
            Socket.pExpected = Expected.data();
            Socket.wExpected = kSizes[s];
            bOK = Measure(
                [&] {
                    LONG nTarget = g_nEchoes + 1;
                    LARGE_INTEGER t0 = Now();
                    if (!f.Read(ROOM_MAIN_GAME, 2, Sized)) return false;
                    dSend[s] += Seconds(t0, Now());
                    return PumpUntil([&] { return g_nEchoes >= nTarget; }, kRoundTimeout);
                },
                Chain[s]);
        }
        if (!bOK) {
            printf("relay round trip failed (%lu wrong sends)\n", (unsigned long)Socket.dwWrong);
            break;
        }
        printf("%-6s %22s %22s %7s\n", "body", "room-game-room", "channel alone", "ratio");
        for (int s = 0; s < 3; s++)
            printf("%4u B %9.0f/s %7.1f us %9.0f/s %7.1f us %6.2fx\n", (unsigned)kSizes[s], Chain[s].PerSecond(),
                   Chain[s].Micros(), Channel[s].PerSecond(), Channel[s].Micros(),
                   Chain[s].Micros() / Channel[s].Micros());
        for (int s = 0; s < 3; s++)
            printf("%4u B: the room's relay to the game takes %.1f us of each round\n", (unsigned)kSizes[s],
                   dSend[s] * 1e6 / Chain[s].dwRounds);
        if (Socket.dwWrong != 0) printf("%lu unexpected sends\n", (unsigned long)Socket.dwWrong);

        HANDLE hProcess = nullptr;
        DuplicateHandle(GetCurrentProcess(), Link.GetProcessInformation().hProcess, GetCurrentProcess(), &hProcess,
                        SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, 0);
        Link.StopGameClient();
        bool bEnded = hProcess != nullptr && WaitForSingleObject(hProcess, 5000) == WAIT_OBJECT_0;
        // The game's last log line tells an exit of its own from an end by force.
        std::string Log;
        if (FILE* pFile = _wfopen(szLog, L"rb")) {
            char sz[4096];
            for (size_t n; (n = fread(sz, 1, sizeof(sz), pFile)) > 0;) Log.append(sz, n);
            fclose(pFile);
        }
        bool bExited = bEnded && Log.size() >= 5 && Log.compare(Log.size() - 5, 5, "exit\n") == 0;
        printf("game stopped: %s\n", bExited ? "exited by itself" : bEnded ? "ended by force" : "STILL RUNNING");
        if (hProcess != nullptr) CloseHandle(hProcess);
        nResult = bExited && Socket.dwWrong == 0 ? 0 : 1;
    } while (false);
    Link.StopGameClient();
    DestroyWindow(hRoom);
    CloseProcessLink(pRecord, hMapping);
    return nResult;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 3 && wcscmp(argv[1], L"peer") == 0) return benchpeer::RunEchoPeer((HWND)(UINT_PTR)wcstoul(argv[2], nullptr, 10));
    return RunBench(argc >= 2 && wcscmp(argv[1], L"log") == 0);
}
