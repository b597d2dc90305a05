// The far end of the channel benches: this program started as "peer
// <window>" makes a window that echoes every relay of the channel back at
// once (as a relay to the game), announces itself to the bench window with
// a WM_COPYDATA of kEchoPeerHello, and ends when the bench window is gone.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <string.h>
#include "components/courier/Courier.h"

namespace benchpeer {

const ULONG_PTR kEchoPeerHello = 0x5B00;

inline HWND MakeWindow(const wchar_t* pszClass, WNDPROC pProc) {
    WNDCLASSW Class = {};
    Class.lpfnWndProc = pProc;
    Class.hInstance = GetModuleHandleW(nullptr);
    Class.lpszClassName = pszClass;
    RegisterClassW(&Class);
    return CreateWindowExW(0, pszClass, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, Class.hInstance, nullptr);
}

inline HWND& BenchWindow() {
    static HWND s_hWndBench = nullptr;
    return s_hWndBench;
}

inline LRESULT CALLBACK EchoProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_COPYDATA) {
        COPYDATASTRUCT* pCds = reinterpret_cast<COPYDATASTRUCT*>(lParam);
        if (pCds->dwData != 1 || pCds->cbData < sizeof(IPC_Head) || pCds->cbData > IPC_PACKET_MAX) return FALSE;
        IPC_Head Head;
        memcpy(&Head, pCds->lpData, sizeof(Head));
        if (Head.wMainCmdID != IPC_MAIN_RELAY) return TRUE;  // the channel's handshake
        static BYTE cbEcho[IPC_PACKET_MAX];
        memcpy(cbEcho, pCds->lpData, pCds->cbData);
        reinterpret_cast<IPC_Head*>(cbEcho)->wSubCmdID = IPC_SUB_RELAY_TO_GAME;
        COPYDATASTRUCT Reply = {1, pCds->cbData, cbEcho};
        SendMessageW(reinterpret_cast<HWND>(wParam), WM_COPYDATA, (WPARAM)hWnd, (LPARAM)&Reply);
        return TRUE;
    }
    if (uMsg == WM_TIMER) {
        if (!IsWindow(BenchWindow())) PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

inline int RunEchoPeer(HWND hWndBench) {
    BenchWindow() = hWndBench;
    HWND hWnd = MakeWindow(L"ZQBenchEchoPeer", EchoProc);
    if (hWnd == nullptr) return 1;
    SetTimer(hWnd, 1, 200, nullptr);
    COPYDATASTRUCT Hello = {kEchoPeerHello, 0, nullptr};
    SendMessageW(hWndBench, WM_COPYDATA, (WPARAM)hWnd, (LPARAM)&Hello);
    DWORD dwStart = GetTickCount();
    MSG Msg;
    while (GetTickCount() - dwStart < 120000 && GetMessageW(&Msg, nullptr, 0, 0) > 0) DispatchMessageW(&Msg);
    DestroyWindow(hWnd);
    return 0;
}

}  // namespace benchpeer
