// CThreadDraw: a game view's painter on threads of its own. The draw thread
// renders frames into an off-screen bitmap (at idle priority, pausing after
// each frame) and copies them to the window, measuring the frame rate; the
// timer thread posts WM_TIMER (id 1) to the window's parent every period.
// A derived class draws the frames.
#pragma once

#include "framework/framework.h"
#include "GlobalModule.h"  // TABLECORE_CLASS


class TABLECORE_CLASS CThreadDraw {
public:
    explicit CThreadDraw(CWnd* pWnd);
    virtual ~CThreadDraw();
    CThreadDraw(const CThreadDraw&) = delete;
    CThreadDraw& operator=(const CThreadDraw&) = delete;

    // On the draw thread before the first frame: periods back to 10 ms, rate 0.
    virtual bool InitDraw(CDC* pDrawDC);
    // On the draw thread after the last frame: rate, size and periods reset.
    virtual bool UnInitDraw();
    // One frame into the memory DC, cx by cy the bitmap's size.
    virtual void DrawThreadFrame(CDC* pDrawDC, int nWidth, int nHeight) = 0;

    // Starts both threads; false (nothing left running) when one cannot start.
    bool BeginThread();
    // Ends both threads, each waited for up to 1000 ms, then ended by force.
    bool EndThread();
    // The draw thread holds between frames until resumed.
    void SuspendDrawThread();
    void ResumeDrawThread();
    void SetClientRange(int nWidth, int nHeight);
    void SetTimeSpace(UINT uTimeSpace) { m_uTimeSpace = uTimeSpace; }
    void SetDrawSpace(UINT uDrawSpace) { m_uDrawSpace = uDrawSpace; }
    // Frames drawn in the last full second.
    UINT GetSpeed() const { return m_uSpeed; }

    static unsigned __stdcall ThreadDraw(void* pThreadDraw);
    static unsigned __stdcall ThreadTimer(void* pThreadDraw);

protected:
    void DrawLoop();
    void TimerLoop();

    volatile bool m_bStop;
    volatile UINT m_uSpeed;
    volatile UINT m_uTimeSpace;
    volatile UINT m_uDrawSpace;
    HANDLE m_hDrawThreadHandle;
    HANDLE m_hTimerThreadHandle;
    volatile int m_nClientWidth;
    volatile int m_nClientHeight;
    CWnd* m_pWnd;
    HANDLE m_hDrawGo;  // set while the draw thread may draw
};
