// A game program for the room's link tests, plain Win32: it reads the share
// name from its command line, opens the room's record with its frame window,
// opens the channel from a window of its own and writes every message it
// gets into the file named by LINKPROBE_LOG, one line each:
//   cmd <command line>
//   recv <main> <sub> <size> <data in hex>
// On the set-up's end it relays {101, 101} with one byte 1 and {100, 7}
// without a body to the server. LINKPROBE_MODE changes what it does:
//   hang     it stops answering once it is asked to quit
//   vanish   its frame goes once the set-up is done; it ends when told (207)
//   nolink   it never writes the record nor opens the channel
// The room can steer it with relays of main 100: 200 close the channel and
// end, 201 ask for the seat in the body, 202 open again, 203 relay the body
// back as {100, 9}, 207 end.
#include <winsock2.h>
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "ChannelMessage.h"
#include "GameLink.h"
#include "IPCHead.h"

namespace {

wchar_t g_szMode[32] = L"";
FILE* g_pLog = nullptr;
HWND g_hFrame = nullptr;
HWND g_hChannel = nullptr;
HWND g_hRoom = nullptr;
tagProcessLink* g_pLink = nullptr;

bool IsMode(const wchar_t* psz) { return wcscmp(g_szMode, psz) == 0; }

void Log(const char* pszLine) {
    if (g_pLog == nullptr) return;
    fputs(pszLine, g_pLog);
    fputc('\n', g_pLog);
    fflush(g_pLog);
}

void SendToRoom(WORD wMain, WORD wSub, const void* pData, WORD wSize) {
    BYTE cbBuffer[IPC_PACKET_MAX];
    IPC_Head Head = {IPC_VER, (WORD)(sizeof(IPC_Head) + wSize), wMain, wSub};
    memcpy(cbBuffer, &Head, sizeof(Head));
    if (wSize > 0) memcpy(cbBuffer + sizeof(Head), pData, wSize);
    COPYDATASTRUCT CopyData = {IPC_IDENTIFIER, Head.wPacketSize, cbBuffer};
    SendMessageW(g_hRoom, WM_COPYDATA, (WPARAM)g_hChannel, (LPARAM)&CopyData);
}

void Relay(WORD wMain, WORD wSub, const void* pBody, WORD wSize) {
    BYTE cbPacket[sizeof(tagRelayPacket)];
    tagCommandHead Command = {wMain, wSub};
    memcpy(cbPacket, &Command, sizeof(Command));
    if (wSize > 0) memcpy(cbPacket + sizeof(Command), pBody, wSize);
    SendToRoom(IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_SERVER, cbPacket, (WORD)(sizeof(Command) + wSize));
}

void OnMessage(const IPC_Head& Head, const BYTE* pData, WORD wSize) {
    static char szLine[16 + 2 * IPC_PACKET_MAX];
    int n = sprintf(szLine, "recv %u %u %u ", (unsigned)Head.wMainCmdID, (unsigned)Head.wSubCmdID, (unsigned)wSize);
    for (WORD i = 0; i < wSize; i++) n += sprintf(szLine + n, "%02x", pData[i]);
    Log(szLine);
    if (Head.wMainCmdID == IPC_MAIN_PROCESS && Head.wSubCmdID == IPC_SUB_SETUP_DONE) {
        BYTE cbAllow = 1;
        Relay(101, 101, &cbAllow, 1);
        Relay(100, 7, nullptr, 0);
        if (IsMode(L"vanish")) {
            DestroyWindow(g_hFrame);
            g_hFrame = nullptr;
        }
    } else if (Head.wMainCmdID == IPC_MAIN_PROCESS && Head.wSubCmdID == IPC_SUB_QUIT_GAME) {
        if (IsMode(L"hang")) {
            Log("hung");
            for (;;) Sleep(1000);
        }
        PostQuitMessage(0);
    } else if (Head.wMainCmdID == IPC_MAIN_RELAY && Head.wSubCmdID == IPC_SUB_RELAY_TO_GAME && wSize >= 4) {
        tagCommandHead Command;
        memcpy(&Command, pData, sizeof(Command));
        if (Command.wMainCmdID != 100) return;
        const BYTE* pBody = pData + 4;
        WORD wBody = (WORD)(wSize - 4);
        switch (Command.wSubCmdID) {
        case 200:
            SendToRoom(IPC_MAIN_CHANNEL, IPC_SUB_CHANNEL_CLOSE, nullptr, 0);
            PostQuitMessage(0);
            break;
        case 201:
            SendToRoom(IPC_MAIN_PROCESS, IPC_SUB_TAKE_SEAT, pBody, wBody);
            break;
        case 202:
            SendToRoom(IPC_MAIN_CHANNEL, IPC_SUB_CHANNEL_OPEN, nullptr, 0);
            break;
        case 203:
            Relay(100, 9, pBody, wBody);
            break;
        case 207:
            PostQuitMessage(0);
            break;
        }
    }
}

LRESULT CALLBACK ChannelProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_COPYDATA) {
        const COPYDATASTRUCT* pCopy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (pCopy == nullptr || pCopy->dwData != IPC_IDENTIFIER || pCopy->cbData < sizeof(IPC_Head)) return FALSE;
        if ((HWND)wParam != g_hRoom) {
            Log("foreign sender");
            return FALSE;
        }
        IPC_Head Head;
        memcpy(&Head, pCopy->lpData, sizeof(Head));
        OnMessage(Head, static_cast<const BYTE*>(pCopy->lpData) + sizeof(Head), (WORD)(pCopy->cbData - sizeof(Head)));
        return TRUE;
    }
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {
    GetEnvironmentVariableW(L"LINKPROBE_MODE", g_szMode, 32);
    wchar_t szLogPath[MAX_PATH] = L"";
    if (GetEnvironmentVariableW(L"LINKPROBE_LOG", szLogPath, MAX_PATH) > 0) g_pLog = _wfopen(szLogPath, L"ab");
    static char szLine[4 * MAX_PATH];
    WideCharToMultiByte(CP_UTF8, 0, GetCommandLineW(), -1, szLine, sizeof(szLine) - 8, nullptr, nullptr);
    char szCmd[sizeof(szLine) + 8];
    sprintf(szCmd, "cmd %s", szLine);
    Log(szCmd);

    WNDCLASSW Class = {};
    Class.lpfnWndProc = ChannelProc;
    Class.hInstance = hInstance;
    Class.lpszClassName = L"LinkProbeChannel";
    RegisterClassW(&Class);
    g_hFrame = CreateWindowExW(0, L"STATIC", L"LinkProbe", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                               hInstance, nullptr);
    g_hChannel = CreateWindowExW(0, L"LinkProbeChannel", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, hInstance,
                                 nullptr);
    wchar_t szName[PROCESS_LINK_NAME_MAX + 1];
    HANDLE hMapping = nullptr;
    if (!IsMode(L"nolink")) {
        if (!ReadRoomToken(GetCommandLineW(), szName)) Log("no token");
        g_pLink = OpenProcessLink(szName, g_hFrame, &hMapping);
        if (g_pLink == nullptr) {
            Log("no record");
            return 1;
        }
        g_hRoom = g_pLink->hRoomWindow;
        Log("linked");
        SendToRoom(IPC_MAIN_CHANNEL, IPC_SUB_CHANNEL_OPEN, nullptr, 0);
    }
    MSG Msg;
    while (GetMessageW(&Msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&Msg);
        DispatchMessageW(&Msg);
    }
    Log("exit");
    CloseProcessLink(g_pLink, hMapping);
    if (g_pLog != nullptr) fclose(g_pLog);
    return 0;
}
