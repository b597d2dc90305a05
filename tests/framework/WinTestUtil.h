// Helpers of the window tests: a log of handler calls compared against the
// expected sequence, and a plain top-level window to own things.
#pragma once
#include <gtest/gtest.h>
#include "framework/framework.h"
#include "support/TestSupport.h"
#include <string>
#include <vector>

namespace wintest {

// The calls the handlers of a test made, in order.
inline std::vector<std::wstring>& Calls() {
    static std::vector<std::wstring> calls;
    return calls;
}
inline void Call(const wchar_t* fmt, ...) {
    wchar_t line[256];
    va_list args;
    va_start(args, fmt);
    _vsnwprintf(line, 255, fmt, args);
    va_end(args);
    line[255] = 0;
    Calls().push_back(line);
}
inline std::vector<std::wstring> Take() {
    std::vector<std::wstring> out;
    out.swap(Calls());
    return out;
}

// A top-level window of the framework's default class.
inline bool CreateTopLevel(CWnd& wnd, const wchar_t* title, DWORD style = WS_OVERLAPPEDWINDOW) {
    return wnd.CreateEx(0, nullptr, title, style, 100, 100, 400, 300, nullptr, nullptr) != FALSE;
}

}  // namespace wintest
