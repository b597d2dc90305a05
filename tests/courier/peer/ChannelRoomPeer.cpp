// The room end of the channel test, in its own process: plain WM_COPYDATA
// messages built byte by byte. Started with "<test window> <lifetime ms>".
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <vector>
#include "RoomPeerProtocol.h"

namespace {

HWND g_hWndTest = nullptr;
HWND g_hWndRoom = nullptr;
HWND g_hWndForeign = nullptr;
HWND g_hWndGame = nullptr;   // sender of the last open message
// Filled by the window procedure as channel messages come in, emptied by PEER_OP_REPORT.
std::vector<tagPeerLogEntry> g_Log;

const UINT_PTR kTimerWatch = 1;

LRESULT SendRaw(HWND hWndFrom, WORD wVersion, const tagPeerCommand& Command, DWORD dwIndex) {
    // The 8-byte head is version, whole size, main and sub command, a WORD each; 100 data bytes
    // make a packet of 108.
    std::vector<BYTE> buffer(8 + Command.dwDataSize);
    WORD head[4] = {wVersion, (WORD)(8 + Command.dwDataSize), Command.wMain, Command.wSub};
    memcpy(buffer.data(), head, 8);
    // The message index shifts the seed, so messages of one command differ: with seed 10 the first
    // starts with byte 10, the second with 11.
    for (DWORD i = 0; i < Command.dwDataSize; i++)
        buffer[8 + i] = PeerPattern(Command.dwSeed + dwIndex, i);
    COPYDATASTRUCT cds = {1, (DWORD)buffer.size(), buffer.data()};
    // SendMessageW returns after the receiver is done, so the local buffer lives long enough.
    // Before an open message has come the target is null, and the result 0 counts as not answered.
    return SendMessageW(g_hWndGame, WM_COPYDATA, (WPARAM)hWndFrom, (LPARAM)&cds);
}

LRESULT OnCommand(const tagPeerCommand& Command) {
    switch (Command.dwOp) {
    case PEER_OP_SEND:
    case PEER_OP_SEND_FOREIGN:
    case PEER_OP_SEND_BAD_VERSION: {
        HWND hWndFrom = (Command.dwOp == PEER_OP_SEND_FOREIGN) ? g_hWndForeign : g_hWndRoom;
        WORD wVersion = (Command.dwOp == PEER_OP_SEND_BAD_VERSION) ? 2 : 1;
        LRESULT answered = 0;
        // One command sends 64 messages at most, however many it asks for.
        for (DWORD i = 0; i < Command.dwCount && i < 64; i++)
            if (SendRaw(hWndFrom, wVersion, Command, i) != 0) answered++;
        return answered;
    }
    case PEER_OP_REPORT: {
        // An empty log is still sent, with size 0, so the test gets its report either way.
        COPYDATASTRUCT cds = {PEER_LOG, (DWORD)(g_Log.size() * sizeof(tagPeerLogEntry)),
                              g_Log.empty() ? nullptr : g_Log.data()};
        SendMessageW(g_hWndTest, WM_COPYDATA, (WPARAM)g_hWndRoom, (LPARAM)&cds);
        LRESULT count = (LRESULT)g_Log.size();
        // Cleared after the send, since the message points straight into the vector.
        g_Log.clear();
        return count;
    }
    case PEER_OP_QUIT:
        PostQuitMessage(0);
        return 1;
    }
    return 0;
}

LRESULT CALLBACK RoomWndProc(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam) {
    // Both windows share this procedure; channel messages to the foreign one are not logged.
    if (uMessage == WM_COPYDATA && hWnd == g_hWndRoom) {
        const COPYDATASTRUCT* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (cds->dwData == PEER_COMMAND && cds->cbData == sizeof(tagPeerCommand))
            return OnCommand(*static_cast<const tagPeerCommand*>(cds->lpData));
        if (cds->dwData == 1 && cds->cbData >= 8) {
            tagPeerLogEntry Entry;
            // The first four fields of the entry have the layout of the head, so the 8 bytes fill
            // them in one copy.
            memcpy(&Entry, cds->lpData, 8);
            Entry.dwDataSize = cds->cbData - 8;
            // The data is valid during this call alone, so the log keeps its checksum instead of
            // the bytes.
            Entry.dwChecksum = PeerChecksum(static_cast<const BYTE*>(cds->lpData) + 8, Entry.dwDataSize);
            Entry.dwSender = (DWORD)(UINT_PTR)wParam;
            // A full log drops the entry, but the message is still answered TRUE.
            if (g_Log.size() < 4096) g_Log.push_back(Entry);
            // Main 0, sub 1 opens the channel; its sender becomes the target of SendRaw.
            if (Entry.wMain == 0 && Entry.wSub == 1) g_hWndGame = (HWND)wParam;
            return TRUE;
        }
        return FALSE;
    }
    if (uMessage == WM_TIMER && wParam == kTimerWatch) {
        if (!IsWindow(g_hWndTest)) PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hWnd, uMessage, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR lpCmdLine, int) {
    unsigned long test = 0, lifetime = 0;
    if (swscanf(lpCmdLine, L"%lu %lu", &test, &lifetime) != 2) return 2;
    g_hWndTest = (HWND)(UINT_PTR)test;
    if (!IsWindow(g_hWndTest)) return 3;
    // A lifetime of zero or above two minutes becomes two minutes.
    if (lifetime == 0 || lifetime > 120000) lifetime = 120000;

    WNDCLASSW wc = {};
    wc.lpfnWndProc = RoomWndProc;
    wc.hInstance = hInstance;
    wc.lpszClassName = L"ZQTestRoomPeer";
    RegisterClassW(&wc);
    g_hWndRoom = CreateWindowExW(0, wc.lpszClassName, L"room", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                 nullptr, hInstance, nullptr);
    g_hWndForeign = CreateWindowExW(0, wc.lpszClassName, L"foreign", WS_OVERLAPPED, 0, 0, 10, 10,
                                    nullptr, nullptr, hInstance, nullptr);
    if (g_hWndRoom == nullptr || g_hWndForeign == nullptr) return 4;
    SetTimer(g_hWndRoom, kTimerWatch, 200, nullptr);

    // Sent after both windows exist, as it carries their handles to the test.
    tagPeerHello Hello = {(DWORD)(UINT_PTR)g_hWndRoom, (DWORD)(UINT_PTR)g_hWndForeign};
    COPYDATASTRUCT cds = {PEER_HELLO, sizeof(Hello), &Hello};
    SendMessageW(g_hWndTest, WM_COPYDATA, (WPARAM)g_hWndRoom, (LPARAM)&cds);

    // Bounded: the lifetime, or the test window going away, ends the loop.
    DWORD start = GetTickCount();
    MSG msg;
    for (;;) {
        // The unsigned difference survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 it is
        // 32.
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= lifetime) break;
        // Wakes for messages sent from other processes too; PeekMessageW then delivers them to the
        // window procedure.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, lifetime - elapsed, QS_ALLINPUT);
        bool quit = false;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) quit = true;
            DispatchMessageW(&msg);
        }
        if (quit) break;
    }
    DestroyWindow(g_hWndForeign);
    DestroyWindow(g_hWndRoom);
    return 0;
}
