// The game clock's timers: periods in whole ticks, phases, kills, and the
// tick thread posting to the bound window.
#include "TimerEngine.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// A message-only window that collects the posted timer ids.
struct TimerWindow {
    TimerWindow() { m_hWnd = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr); }
    ~TimerWindow() { DestroyWindow(m_hWnd); }
    // The ids posted so far, as "id,id,".
    std::string Drain() {
        std::string Ids;
        MSG msg;
        while (PeekMessageW(&msg, m_hWnd, WM_TIMER, WM_TIMER, PM_REMOVE)) Ids += std::to_string(msg.wParam) + ",";
        return Ids;
    }
    HWND m_hWnd;
};

// Ticks the engine by hand and records the ids fired at each tick.
std::string RunTicks(CTimerEngine& Engine, TimerWindow& Window, int nTicks) {
    std::string Trace;
    for (int i = 0; i < nTicks; i++) {
        Engine.OnTimerTick();
        Trace += "[" + Window.Drain() + "]";
    }
    return Trace;
}

TEST(TimerEngine, PeriodsAndPhases) {
    TimerWindow Window;
    CTimerEngine Engine(1000);
    Engine.BindWindow(Window.m_hWnd);
    EXPECT_EQ(TIMER_NO_CHECK, Engine.GetTimeToNextCheck());
    Engine.SetTimer(7, 1500);  // two ticks
    EXPECT_EQ(2000u, Engine.GetTimeToNextCheck());
    EXPECT_EQ("[][7,][][7,][]", RunTicks(Engine, Window, 5)) << "periodic";
    EXPECT_TRUE(Engine.KillTimer(7));
    EXPECT_FALSE(Engine.KillTimer(7));
    EXPECT_EQ(TIMER_NO_CHECK, Engine.GetTimeToNextCheck());
    EXPECT_EQ("[][][]", RunTicks(Engine, Window, 3));

    // a 2000 ms timer set one tick after a 3000 ms timer's last check: both
    // fire at the same tick, the old one keeps its phase
    Engine.SetTimer(1, 3000);
    EXPECT_EQ("[][][1,]", RunTicks(Engine, Window, 3));
    EXPECT_EQ("[]", RunTicks(Engine, Window, 1));
    Engine.SetTimer(2, 2000);
    EXPECT_EQ("[][1,2,][][2,][1,]", RunTicks(Engine, Window, 5));

    // an id set again is reloaded in place; a fresh phase after the last kill
    Engine.SetTimer(1, 1000);
    Engine.KillAllTimer();
    EXPECT_EQ(TIMER_NO_CHECK, Engine.GetTimeToNextCheck());
    Engine.SetTimer(3, 2000);
    Engine.SetTimer(3, 1000);
    EXPECT_EQ("[3,][3,]", RunTicks(Engine, Window, 2));
}

TEST(TimerEngine, ThreadPostsToTheBoundWindow) {
    TimerWindow Window;
    CTimerEngine Engine(20);
    EXPECT_FALSE(CTimerEngine(5).StartService()) << "a tick below 10 ms";
    ASSERT_TRUE(Engine.StartService());
    EXPECT_FALSE(Engine.StartService()) << "already running";
    Engine.BindWindow(Window.m_hWnd);
    Engine.SetTimer(9, 40);
    MSG msg;
    DWORD dwStart = GetTickCount();
    bool bFired = false;
    while (!bFired && GetTickCount() - dwStart < 10000) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_POSTMESSAGE);
        while (PeekMessageW(&msg, Window.m_hWnd, WM_TIMER, WM_TIMER, PM_REMOVE)) {
            EXPECT_EQ(9u, msg.wParam);
            bFired = true;
        }
    }
    EXPECT_TRUE(bFired);
}

}  // namespace
