// Courier.dll as a run-time loaded library: its plain exports by their
// undecorated names, and load, use and unload in a process of its own.
#include <gtest/gtest.h>
#include "CourierTestUtil.h"
#include <string>
#include <vector>

TEST(CourierLibrary, LoadsUsesAndUnloadsAtRunTime) {
    couriertest::ScopedScratchFolder folder(L"courier_load");
    std::wstring command = L"\"" + zqtest::TestDir() + L"CourierLoadProbe.exe\"";
    std::vector<wchar_t> line(command.begin(), command.end());
    line.push_back(0);
    STARTUPINFOW si = {sizeof(si)};
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    DWORD code = (DWORD)-1;
    // An unload that waits inside the loader lock never ends.
    if (WaitForSingleObject(pi.hProcess, 20000) == WAIT_OBJECT_0)
        GetExitCodeProcess(pi.hProcess, &code);
    else
        TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_EQ(0u, code) << "failed step (tens), round (units)";
}
