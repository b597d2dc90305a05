// Helpers of the window tests: the shared call log (support/TestSupport.h)
// and a plain top-level window to own things.
#pragma once
#include <gtest/gtest.h>
#include "framework/framework.h"
#include "support/TestSupport.h"
#include <string>
#include <vector>

namespace wintest {

// A top-level window of the framework's default class.
inline bool CreateTopLevel(CWnd& wnd, const wchar_t* title, DWORD style = WS_OVERLAPPEDWINDOW) {
    return wnd.CreateEx(0, nullptr, title, style, 100, 100, 400, 300, nullptr, nullptr) != FALSE;
}

}  // namespace wintest
