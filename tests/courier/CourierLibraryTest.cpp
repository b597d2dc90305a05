// Courier.dll as a run-time loaded library: its plain exports by their
// undecorated names, and load, use and unload in a process of its own.
#include <gtest/gtest.h>
#include "CourierTestUtil.h"
#include <string>
#include <vector>

TEST(CourierLibrary, LoadsUsesAndUnloadsAtRunTime) {
    couriertest::ScopedScratchFolder folder(L"courier_load");
    // An unload that waits inside the loader lock never ends.
    int code = zqtest::RunProgram(L"\"" + zqtest::TestDir() + L"CourierLoadProbe.exe\"");
    EXPECT_EQ(0, code) << "failed step (tens), round (units)";
}
