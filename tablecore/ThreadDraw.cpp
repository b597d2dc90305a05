// CThreadDraw: the draw and timer threads of a game view.
#include "components/courier/Courier.h"
#include "ThreadDraw.h"

#include <process.h>

namespace {

const UINT DEFAULT_SPACE = 10;
const DWORD END_WAIT_MS = 1000;
const DWORD RATE_WINDOW_MS = 999;

// Waits for a thread, ends it by force after the time limit (logged with the
// line given), closes its handle.
void EndOneThread(HANDLE& hThread, UINT uAssertLine) {
    if (hThread == nullptr) return;
    if (WaitForSingleObject(hThread, END_WAIT_MS) != WAIT_OBJECT_0) {
        AssertCode(false, L"ThreadDraw", uAssertLine);
        TerminateThread(hThread, 1);
    }
    CloseHandle(hThread);
    hThread = nullptr;
}

}  // namespace

// The event is manual-reset and starts set, so frames pass freely until SuspendDrawThread resets
// it. If it cannot be created, suspending and resuming have no effect.
CThreadDraw::CThreadDraw(CWnd* pWnd)
    : m_bStop(true), m_uSpeed(0), m_uTimeSpace(DEFAULT_SPACE), m_uDrawSpace(DEFAULT_SPACE),
      m_hDrawThreadHandle(nullptr), m_hTimerThreadHandle(nullptr), m_nClientWidth(0), m_nClientHeight(0),
      m_pWnd(pWnd), m_hDrawGo(CreateEventW(nullptr, TRUE, TRUE, nullptr)) {}

CThreadDraw::~CThreadDraw() {
    EndThread();
    if (m_hDrawGo != nullptr) CloseHandle(m_hDrawGo);
}

// DrawLoop calls this as it starts, so periods set before BeginThread are overwritten here unless
// a derived class overrides it.
bool CThreadDraw::InitDraw(CDC* pDrawDC) {
    m_uTimeSpace = DEFAULT_SPACE;
    m_uDrawSpace = DEFAULT_SPACE;
    m_uSpeed = 0;
    return true;
}

// The client size goes back to zero too, so SetClientRange must be called again before a restarted
// thread gets a bitmap.
bool CThreadDraw::UnInitDraw() {
    m_uSpeed = 0;
    m_nClientWidth = 0;
    m_nClientHeight = 0;
    m_uTimeSpace = DEFAULT_SPACE;
    m_uDrawSpace = DEFAULT_SPACE;
    return true;
}

bool CThreadDraw::BeginThread() {
    if (m_hDrawThreadHandle != nullptr || m_hTimerThreadHandle != nullptr) EndThread();
    m_bStop = false;
    // A hold left from an earlier run would otherwise stop the new draw thread after its first
    // frame.
    if (m_hDrawGo != nullptr) SetEvent(m_hDrawGo);
    try {
        unsigned uThreadID = 0;
        // Both threads are made suspended and normally released only once both exist.
        // _beginthreadex returns 0 on failure, which the cast turns into a null handle.
        m_hDrawThreadHandle =
            reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &ThreadDraw, this, CREATE_SUSPENDED, &uThreadID));
        if (m_hDrawThreadHandle == nullptr) throw L"绘画线程启动错误";
        SetThreadPriority(m_hDrawThreadHandle, THREAD_PRIORITY_IDLE);
        m_hTimerThreadHandle =
            reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &ThreadTimer, this, CREATE_SUSPENDED, &uThreadID));
        if (m_hTimerThreadHandle == nullptr) throw L"定时器线程启动错误";
        ResumeThread(m_hDrawThreadHandle);
        ResumeThread(m_hTimerThreadHandle);
        return true;
    } catch (const wchar_t*) {
        // a thread made suspended and never resumed cannot end by itself
        if (m_hDrawThreadHandle != nullptr) ResumeThread(m_hDrawThreadHandle);
        EndThread();
        return false;
    }
}

bool CThreadDraw::EndThread() {
    // The flag is raised before the event is set, so a held thread wakes with it already true,
    // draws one more frame and leaves its loop.
    m_bStop = true;
    // a held draw thread goes on to see the stop flag
    if (m_hDrawGo != nullptr) SetEvent(m_hDrawGo);
    EndOneThread(m_hDrawThreadHandle, 103);
    EndOneThread(m_hTimerThreadHandle, 115);
    return true;
}

void CThreadDraw::SuspendDrawThread() {
    if (m_hDrawThreadHandle != nullptr && m_hDrawGo != nullptr) ResetEvent(m_hDrawGo);
}

void CThreadDraw::ResumeDrawThread() {
    if (m_hDrawThreadHandle != nullptr && m_hDrawGo != nullptr) SetEvent(m_hDrawGo);
}

void CThreadDraw::SetClientRange(int nWidth, int nHeight) {
    m_nClientWidth = nWidth;
    m_nClientHeight = nHeight;
}

unsigned __stdcall CThreadDraw::ThreadDraw(void* pThreadDraw) {
    try {
        static_cast<CThreadDraw*>(pThreadDraw)->DrawLoop();
    } catch (...) {
    }
    return 0;
}

unsigned __stdcall CThreadDraw::ThreadTimer(void* pThreadDraw) {
    try {
        static_cast<CThreadDraw*>(pThreadDraw)->TimerLoop();
    } catch (...) {
    }
    return 0;
}

void CThreadDraw::DrawLoop() {
    HWND hWnd = m_pWnd == nullptr ? nullptr : m_pWnd->GetSafeHwnd();
    HDC hWindowDC = ::GetDC(hWnd);
    CDC WindowDC, MemoryDC;
    WindowDC.Attach(hWindowDC);
    MemoryDC.CreateCompatibleDC(&WindowDC);
    MemoryDC.SetBkMode(TRANSPARENT);
    HGDIOBJ hFirstBitmap = nullptr;
    HBITMAP hBitmap = nullptr;
    int nBitmapWidth = 0, nBitmapHeight = 0;
    try {
        if (!InitDraw(&MemoryDC)) throw L"初始化错误";
        DWORD dwMeasured = GetTickCount();
        UINT uFrames = 0;
        for (;;) {
            // One copy per frame keeps the size steady while another thread calls SetClientRange.
            // Example: a bitmap of 800 by 600 and a client of 1024 by 500 give a new bitmap of
            // 1024 by 600.
            int nWidth = m_nClientWidth, nHeight = m_nClientHeight;
            // grows with the window, never shrinks
            if (nWidth > nBitmapWidth || nHeight > nBitmapHeight) {
                int nNewWidth = nWidth > nBitmapWidth ? nWidth : nBitmapWidth;
                int nNewHeight = nHeight > nBitmapHeight ? nHeight : nBitmapHeight;
                HBITMAP hNew = ::CreateCompatibleBitmap(hWindowDC, nNewWidth, nNewHeight);
                if (hNew != nullptr) {
                    // The new bitmap is selected before the old one is deleted, because GDI does
                    // not delete a bitmap still selected into a DC. The first object replaced is
                    // the DC's default bitmap, kept for the cleanup.
                    HGDIOBJ hOld = MemoryDC.SelectObject(static_cast<HGDIOBJ>(hNew));
                    if (hFirstBitmap == nullptr) hFirstBitmap = hOld;
                    if (hBitmap != nullptr) ::DeleteObject(hBitmap);
                    hBitmap = hNew;
                    nBitmapWidth = nNewWidth;
                    nBitmapHeight = nNewHeight;
                }
            }
            DrawThreadFrame(&MemoryDC, nBitmapWidth, nBitmapHeight);
            ::BitBlt(hWindowDC, 0, 0, nBitmapWidth, nBitmapHeight, MemoryDC.GetSafeHdc(), 0, 0, SRCCOPY);
            uFrames++;
            DWORD dwNow = GetTickCount();
            // Unsigned subtraction stays right when GetTickCount wraps. Example: 60 frames counted
            // after 1005 ms give a rate of 60, without scaling.
            if (dwNow - dwMeasured > RATE_WINDOW_MS) {
                m_uSpeed = uFrames;
                uFrames = 0;
                dwMeasured = dwNow;
            }
            // Tested after the frame and before the sleep, so a run draws at least one frame and a
            // stop seen here skips the pause.
            if (m_bStop) break;
            Sleep(m_uDrawSpace);
            if (m_hDrawGo != nullptr) WaitForSingleObject(m_hDrawGo, INFINITE);
        }
    } catch (const wchar_t*) {
    }
    // WindowDC only borrows this DC. Without the detach, its destructor would call DeleteDC on a
    // handle that belongs to ReleaseDC.
    WindowDC.Detach();
    ::ReleaseDC(hWnd, hWindowDC);
    if (hFirstBitmap != nullptr) MemoryDC.SelectObject(hFirstBitmap);
    MemoryDC.DeleteDC();
    if (hBitmap != nullptr) ::DeleteObject(hBitmap);
    UnInitDraw();
}

void CThreadDraw::TimerLoop() {
    do {
        // Posting does not wait for the receiver, so a busy window does not delay this loop.
        Sleep(m_uTimeSpace);
        HWND hWnd = m_pWnd == nullptr ? nullptr : m_pWnd->GetSafeHwnd();
        ::PostMessageW(::GetParent(hWnd), WM_TIMER, 1, 0);
    } while (!m_bStop);
}
