// Loads Courier.dll at run time by name, as the component loader does, opens
// a channel to a window of its own, and frees the library again; twice. The
// exit code is 0, or the step that failed.
#include <winsock2.h>
#include <windows.h>
#include "ZQUnknown.h"
#include "components/courier/IPCControls.h"
#include <initializer_list>

namespace {

typedef void* (*CreateFunction)(const GUID&, DWORD);
typedef int (*VersionFunction)();

LRESULT CALLBACK PeerProc(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam) {
    // TRUE tells the sender that the peer took the message; it is what SendMessage returns on the
    // other side.
    if (uMessage == WM_COPYDATA) return TRUE;
    return DefWindowProcW(hWnd, uMessage, wParam, lParam);
}

// Runs one load, use and unload. Failed steps answer in tens, which leaves the last digit to the
// caller for the round.
int Round(HWND hWndPeer) {
    HMODULE hModule = LoadLibraryW(L"Courier.dll");
    if (hModule == nullptr) return 10;
    for (const char* name : {"AssertCode", "GetModuleVersion", "QueryVersion_VER_COURIER", "CreateChannelService"})
        if (GetProcAddress(hModule, name) == nullptr) return 20;
    auto pVersion = reinterpret_cast<VersionFunction>(GetProcAddress(hModule, "QueryVersion_VER_COURIER"));
    if (pVersion() != 1) return 30;

    auto pCreate = reinterpret_cast<CreateFunction>(GetProcAddress(hModule, "CreateChannelService"));
    auto* pChannel = static_cast<IChannelService*>(pCreate(IID_IChannelService, VER_IChannelService));
    if (pChannel == nullptr) return 40;
    bool opened = pChannel->OpenChannel(hWndPeer) && pChannel->IsConnect(true);
    // The object's code lives in the library, so it is released before FreeLibrary; the result is
    // kept first so that a failed open releases it too.
    pChannel->Release();
    if (!opened) return 50;

    if (!FreeLibrary(hModule)) return 60;
    // FreeLibrary drops one reference. A handle found here means that something still keeps the
    // library loaded.
    if (GetModuleHandleW(L"Courier.dll") != nullptr) return 70;
    return 0;
}

}  // namespace

int wmain() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = PeerProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ZQTestLoadPeer";
    RegisterClassW(&wc);
    HWND hWndPeer = CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                    wc.hInstance, nullptr);
    if (hWndPeer == nullptr) return 1;
    // The second round shows that the library can be loaded and used again after it was unloaded.
    for (int i = 0; i < 2; i++) {
        int failed = Round(hWndPeer);
        // 50 is a failed open in the first round, 51 in the second.
        if (failed != 0) return failed + i;
    }
    DestroyWindow(hWndPeer);
    return 0;
}
