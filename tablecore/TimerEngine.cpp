/*
 * Keeps periodic timers on one worker thread and reports each expiry as a posted window message.
 * The thread waits out the rest of a tick and calls OnTimerTick, which counts down to the nearest
 * expiry and only then walks the active items. Callers on other threads change the same items, so
 * the lists and both counters are guarded by m_Lock. Killed items move to a free list for reuse
 * and are deleted with the engine. StartService resets the counters, so timers are to be set after
 * it.
 */
#include "TimerEngine.h"

CTimerTickThread::CTimerTickThread()
    : m_dwInterval(1000), m_dwLastWake(0), m_pEngine(nullptr),
      m_hStopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

CTimerTickThread::~CTimerTickThread() {
    WakeToStop();
    StopThread(INFINITE);
    if (m_hStopEvent != nullptr) CloseHandle(m_hStopEvent);
}

void CTimerTickThread::Setup(CTimerEngine* pEngine, DWORD dwInterval) {
    m_pEngine = pEngine;
    m_dwInterval = dwInterval;
    m_dwLastWake = 0;
    // The stop event is manual-reset and stays set after a stop; left so, it would end the next
    // run before its first tick.
    if (m_hStopEvent != nullptr) ResetEvent(m_hStopEvent);
}

void CTimerTickThread::WakeToStop() {
    if (m_hStopEvent != nullptr) SetEvent(m_hStopEvent);
}

bool CTimerTickThread::OnThreadRunEvent() {
    if (m_pEngine == nullptr) return false;
    DWORD dwSleep = m_dwInterval;
    DWORD dwNow = GetTickCount();
    // The time already spent since the last wake is taken off the wait, so work does not stretch
    // the tick: with an interval of 1000 and 30 ms gone, it waits 970. Zero means no tick yet;
    // after a GetTickCount wrap the full interval is used.
    if (m_dwLastWake != 0 && dwNow > m_dwLastWake) {
        DWORD dwSince = dwNow - m_dwLastWake;
        dwSleep = dwSince >= m_dwInterval ? 0 : m_dwInterval - dwSince;
    }
    if (m_hStopEvent == nullptr) {
        Sleep(dwSleep);
    } else if (WaitForSingleObject(m_hStopEvent, dwSleep) == WAIT_OBJECT_0) {
        return false;
    }
    m_dwLastWake = GetTickCount();
    m_pEngine->OnTimerTick();
    return true;
}

CTimerEngine::CTimerEngine(DWORD dwTick)
    : m_bRunning(0), m_dwElapsed(0), m_dwTimeToCheck(TIMER_NO_CHECK), m_hTargetWnd(nullptr), m_dwTick(dwTick) {}

CTimerEngine::~CTimerEngine() {
    m_bRunning = 0;
    // The thread has to stop before the items are deleted. Members are destroyed in reverse order,
    // so m_Lock and the lists would go before m_Thread.
    m_Thread.WakeToStop();
    m_Thread.StopThread(INFINITE);
    KillAllTimer();
    for (tagTimerItem* pItem : m_FreeItems) delete pItem;
    for (tagTimerItem* pItem : m_ActiveItems) delete pItem;
}

bool CTimerEngine::StartService() {
    if (m_bRunning != 0 || m_dwTick < 10) return false;
    {
        CThreadLockHandle Lock(&m_Lock);
        m_dwElapsed = 0;
        m_dwTimeToCheck = TIMER_NO_CHECK;
    }
    m_Thread.Setup(this, m_dwTick);
    if (!m_Thread.StartThead()) return false;
    m_bRunning = 1;
    return true;
}

void CTimerEngine::BindWindow(HWND hWnd) {
    CThreadLockHandle Lock(&m_Lock);
    m_hTargetWnd = hWnd;
}

bool CTimerEngine::SetTimer(WORD wTimerID, DWORD dwElapse) {
    CThreadLockHandle Lock(&m_Lock);
    tagTimerItem* pItem = nullptr;
    for (tagTimerItem* pActive : m_ActiveItems) {
        if (pActive->wTimerID == wTimerID) pItem = pActive;
    }
    bool bNew = pItem == nullptr;
    if (bNew) {
        if (!m_FreeItems.empty()) {
            pItem = m_FreeItems.back();
            m_FreeItems.pop_back();
        } else {
            pItem = new tagTimerItem();
        }
    }
    // Rounds up to whole ticks: 2500 ms with a tick of 1000 gives 3 ticks, or 3000. The next scan
    // subtracts all of m_dwElapsed from each item, so the time already counted is added here. With
    // 2000 elapsed, the item starts at 5000 and still expires 3 ticks from now.
    DWORD dwTicks = (dwElapse + m_dwTick - 1) / m_dwTick;
    pItem->wTimerID = wTimerID;
    pItem->dwPeriod = dwTicks * m_dwTick;
    pItem->dwTimeLeft = pItem->dwPeriod + m_dwElapsed;
    if (pItem->dwPeriod < m_dwTimeToCheck) m_dwTimeToCheck = pItem->dwPeriod;
    if (bNew) m_ActiveItems.push_back(pItem);
    return true;
}

bool CTimerEngine::KillTimer(WORD wTimerID) {
    CThreadLockHandle Lock(&m_Lock);
    for (size_t i = 0; i < m_ActiveItems.size(); i++) {
        if (m_ActiveItems[i]->wTimerID != wTimerID) continue;
        m_FreeItems.push_back(m_ActiveItems[i]);
        m_ActiveItems.erase(m_ActiveItems.begin() + i);
        // While other timers remain, m_dwTimeToCheck is left alone; at worst a scan comes early,
        // finds nothing due and works out the nearest expiry again.
        if (m_ActiveItems.empty()) {
            m_dwElapsed = 0;
            m_dwTimeToCheck = TIMER_NO_CHECK;
        }
        return true;
    }
    return false;
}

void CTimerEngine::KillAllTimer() {
    CThreadLockHandle Lock(&m_Lock);
    m_FreeItems.insert(m_FreeItems.end(), m_ActiveItems.begin(), m_ActiveItems.end());
    m_ActiveItems.clear();
    m_dwElapsed = 0;
    m_dwTimeToCheck = TIMER_NO_CHECK;
}

DWORD CTimerEngine::GetTimeToNextCheck() {
    CThreadLockHandle Lock(&m_Lock);
    return m_dwTimeToCheck;
}

void CTimerEngine::OnTimerTick() {
    CThreadLockHandle Lock(&m_Lock);
    if (m_dwTimeToCheck == TIMER_NO_CHECK) return;
    m_dwElapsed += m_dwTick;
    m_dwTimeToCheck = m_dwTimeToCheck > m_dwTick ? m_dwTimeToCheck - m_dwTick : 0;
    if (m_dwTimeToCheck != 0) return;
    DWORD dwNearest = TIMER_NO_CHECK;
    // Example with a tick of 1000 and periods 2000 and 3000: the first scan comes at 2000, posts
    // the first timer and leaves 1000 on the second, so the next scan is one tick later.
    for (tagTimerItem* pItem : m_ActiveItems) {
        pItem->dwTimeLeft = pItem->dwTimeLeft > m_dwElapsed ? pItem->dwTimeLeft - m_dwElapsed : 0;
        if (pItem->dwTimeLeft == 0) {
            pItem->dwTimeLeft = pItem->dwPeriod;
            if (m_hTargetWnd != nullptr) PostMessageW(m_hTargetWnd, WM_TIMER, pItem->wTimerID, 0);
        }
        if (pItem->dwTimeLeft < dwNearest) dwNearest = pItem->dwTimeLeft;
    }
    m_dwTimeToCheck = dwNearest;
    m_dwElapsed = 0;
}
