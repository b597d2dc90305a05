// CTimerEngine: the game clock's periodic timers. A worker thread wakes once
// per tick and posts WM_TIMER (wParam the timer id) to the bound window when
// a timer's period has run out; periods are whole ticks, and the items are
// only looked at when the nearest one expires.
#pragma once

#include <vector>

#include "shared/baselib/ServiceThread.h"
#include "GlobalModule.h"

#define TIMER_NO_CHECK 0xFFFFFFFF

struct tagTimerItem {
    WORD wTimerID;
    DWORD dwPeriod;    // ms, a multiple of the tick
    DWORD dwTimeLeft;  // ms
};

class CTimerEngine;

class CTimerTickThread : public CServiceThread {
public:
    CTimerTickThread();
    ~CTimerTickThread();
    void Setup(CTimerEngine* pEngine, DWORD dwInterval);
    // Ends the wait of a tick at once: a stop does not wait out the tick.
    void WakeToStop();

protected:
    bool OnThreadRunEvent() override;

private:
    DWORD m_dwInterval;
    DWORD m_dwLastWake;
    CTimerEngine* m_pEngine;
    HANDLE m_hStopEvent;
};

class TABLECORE_CLASS CTimerEngine {
public:
    explicit CTimerEngine(DWORD dwTick = 1000);
    ~CTimerEngine();
    CTimerEngine(const CTimerEngine&) = delete;
    CTimerEngine& operator=(const CTimerEngine&) = delete;

    // False when already running, for a tick below 10 ms or when the thread
    // does not start.
    bool StartService();
    void BindWindow(HWND hWnd);
    bool SetTimer(WORD wTimerID, DWORD dwElapse);
    bool KillTimer(WORD wTimerID);
    void KillAllTimer();
    // One tick of the clock; the tick thread calls it.
    void OnTimerTick();
    DWORD GetTimeToNextCheck();

private:
    BYTE m_bRunning;
    DWORD m_dwElapsed;
    DWORD m_dwTimeToCheck;
    HWND m_hTargetWnd;
    DWORD m_dwTick;
    CTimerTickThread m_Thread;
    std::vector<tagTimerItem*> m_FreeItems;
    std::vector<tagTimerItem*> m_ActiveItems;
    CThreadLock m_Lock;
};
