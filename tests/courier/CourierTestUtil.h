// Helpers of Courier's tests: a current folder for the assertion log, and
// plain windows whose procedure finds their owner object.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <string>
#include "support/TestSupport.h"

namespace couriertest {

// Makes a fresh scratch folder the current folder while it lives.
class ScopedScratchFolder {
public:
    explicit ScopedScratchFolder(const wchar_t* name) {
        wchar_t saved[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, saved);
        saved_ = saved;
        folder_ = zqtest::ScratchDir(name);
        SetCurrentDirectoryW(folder_.c_str());
    }
    ~ScopedScratchFolder() { SetCurrentDirectoryW(saved_.c_str()); }
    const std::wstring& Folder() const { return folder_; }

private:
    std::wstring saved_, folder_;
};

// A hidden top-level window of class className with owner in its user data.
inline HWND MakeWindow(const wchar_t* className, WNDPROC proc, void* owner) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    HWND hWnd = CreateWindowExW(0, className, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                                nullptr);
    if (hWnd != nullptr) SetWindowLongPtrW(hWnd, GWLP_USERDATA, (LONG_PTR)owner);
    return hWnd;
}

template <class Owner>
Owner* WindowOwner(HWND hWnd) {
    return reinterpret_cast<Owner*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
}

}  // namespace couriertest
