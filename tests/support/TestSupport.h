// Helpers shared by the test programs.
#pragma once
#include <windows.h>
#include <string>

namespace zqtest {
// The build folder (where build/bin and build/tests lie) as a Windows path.
std::wstring BuildDir();
// build/bin, the program folder, as a Windows path with a trailing backslash.
std::wstring BinDir();
// The folder of the running test program, with a trailing backslash.
std::wstring TestDir();
// A fresh empty folder under build/tests/scratch for one test.
std::wstring ScratchDir(const wchar_t* name);

// Saves a window's pixels (captured in-process with PrintWindow, falling back
// to the screen) as a PNG under build/screenshots; returns the path or "".
std::wstring SaveWindowShot(HWND hWnd, const wchar_t* name);
// Saves a bitmap as PNG under build/screenshots.
std::wstring SaveBitmapShot(HBITMAP hBitmap, const wchar_t* name);

// Pumps this thread's messages until pred() is true or ms run out.
template <class Pred> bool PumpUntil(Pred pred, DWORD ms) {
    DWORD start = GetTickCount();
    while (!pred()) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (pred()) break;
        if (GetTickCount() - start > ms) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}
// Pumps messages for ms milliseconds.
void Pump(DWORD ms);
}
