// Makes one window and ends: starts Wine's desktop process before the tests,
// so that it never inherits (and holds open) a test program's output pipes.
#include <windows.h>

int wmain() {
    HWND hWnd = CreateWindowExW(0, L"STATIC", L"warm-up", WS_POPUP, 0, 0, 10, 10,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (hWnd != nullptr) DestroyWindow(hWnd);
    return hWnd != nullptr ? 0 : 1;
}
