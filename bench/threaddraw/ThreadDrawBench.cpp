// CThreadDraw's draw thread on a shown window: frames per second (GetSpeed)
// and the draw thread's processor time per second of wall time, for the
// default draw pause and shorter ones, at two bitmap sizes. Each frame
// fills the bitmap and draws a few shapes.
#include "ThreadDraw.h"
#include <stdio.h>
#include "../BenchClock.h"

namespace {

class BenchDraw : public CThreadDraw {
public:
    explicit BenchDraw(CWnd* pWnd) : CThreadDraw(pWnd) {}
    ~BenchDraw() override { EndThread(); }
    bool InitDraw(CDC* pDrawDC) override {
        CThreadDraw::InitDraw(pDrawDC);
        SetDrawSpace(m_uPause);
        return true;
    }
    void DrawThreadFrame(CDC* pDrawDC, int nWidth, int nHeight) override {
        pDrawDC->FillSolidRect(0, 0, nWidth, nHeight, RGB(0, 80, 40));
        for (int i = 0; i < 20; i++) {
            int x = (m_nFrame * 7 + i * 37) % (nWidth > 40 ? nWidth - 40 : 1);
            pDrawDC->FillSolidRect(x, (i * 29) % (nHeight > 40 ? nHeight - 40 : 1), 40, 40, RGB(200, 20 * i, 60));
        }
        m_nFrame++;
    }
    // Processor time of the draw thread in seconds.
    double DrawThreadTime() {
        FILETIME ftCreate, ftExit, ftKernel, ftUser;
        if (!GetThreadTimes(m_hDrawThreadHandle, &ftCreate, &ftExit, &ftKernel, &ftUser)) return 0;
        ULARGE_INTEGER k, u;
        k.LowPart = ftKernel.dwLowDateTime;
        k.HighPart = ftKernel.dwHighDateTime;
        u.LowPart = ftUser.dwLowDateTime;
        u.HighPart = ftUser.dwHighDateTime;
        return (double)(k.QuadPart + u.QuadPart) / 1e7;
    }
    UINT m_uPause = 10;
    int m_nFrame = 0;
};

void Pump(DWORD dwMilliseconds) {
    DWORD dwStart = GetTickCount();
    while (GetTickCount() - dwStart < dwMilliseconds) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

}  // namespace

int wmain() {
    CWnd Parent, View;
    if (!Parent.CreateEx(0, nullptr, L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 740, nullptr, nullptr) ||
        !View.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, 0, 0, 1024, 740, Parent.GetSafeHwnd(), nullptr)) {
        printf("ThreadDrawBench: no window\n");
        return 1;
    }
    printf("%-10s %-10s %12s %22s\n", "pause ms", "bitmap", "frames/s", "draw thread cpu/s");
    const SIZE Sizes[] = {{640, 480}, {1024, 740}};
    const UINT Pauses[] = {10, 1, 0};
    for (const SIZE& Size : Sizes) {
        for (UINT uPause : Pauses) {
            BenchDraw Draw(&View);
            Draw.m_uPause = uPause;
            Draw.SetClientRange(Size.cx, Size.cy);
            Draw.BeginThread();
            Pump(1500);  // the first full second measured
            double dStartCpu = Draw.DrawThreadTime();
            LARGE_INTEGER Start = Now();
            Pump(2000);
            double dCpu = Draw.DrawThreadTime() - dStartCpu;
            double dWall = Seconds(Start, Now());
            printf("%-10u %4ldx%-5ld %12u %21.0f%%\n", uPause, Size.cx, Size.cy, Draw.GetSpeed(), 100.0 * dCpu / dWall);
            Draw.EndThread();
        }
    }
    View.DestroyWindow();
    Parent.DestroyWindow();
    return 0;
}
