// The demo program opens its window and, asked to, closes by itself.
#include <gtest/gtest.h>
#include <windows.h>
#include "support/TestSupport.h"

namespace {

// Starts the demo program as a separate process, waits for a window with its title, and then
// expects the process to end by itself with exit code 0.
TEST(Demo, OpensItsWindowAndExitsWhenAsked) {
    std::wstring exe = zqtest::BinDir() + L"FrameworkDemo.exe";
    // CreateProcessW may write into the command line it is given, so it gets the buffer of a
    // mutable string.
    std::wstring cmd = L"\"" + exe + L"\" /exit-after:1500";
    STARTUPINFOW si = { sizeof(si) };
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(::CreateProcessW(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr,
                                 zqtest::BinDir().c_str(), &si, &pi));
    bool seen = zqtest::PumpUntil([] { return ::FindWindowW(nullptr, L"Framework demo") != nullptr; }, 15000);
    EXPECT_TRUE(seen);
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(pi.hProcess, 20000));
    DWORD code = 1;
    ::GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(0u, code);
    // Reached when the wait above timed out: the process is ended so that it doesn't outlive the
    // test.
    if (code == STILL_ACTIVE) ::TerminateProcess(pi.hProcess, 1);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
}

}  // namespace
