// Starts GDI+ from two threads at once in a fresh process; exit code 0 when
// both saw it running and could make GDI+ objects.
#include "framework/FwGdiPlus.h"
#include <gdiplus.h>
#include <stdio.h>

namespace {
HANDLE g_go;

DWORD WINAPI Start(LPVOID p) {
    WaitForSingleObject(g_go, 5000);
    bool ok = AfxEnsureGdiPlus();
    Gdiplus::Bitmap bmp(4, 4, PixelFormat32bppARGB);
    *static_cast<bool*>(p) = ok && bmp.GetLastStatus() == Gdiplus::Ok;
    return 0;
}
}

int wmain() {
    g_go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool results[2] = { false, false };
    HANDLE threads[2];
    for (int i = 0; i < 2; i++) threads[i] = CreateThread(nullptr, 0, Start, &results[i], 0, nullptr);
    Sleep(50);
    SetEvent(g_go);
    if (WaitForMultipleObjects(2, threads, TRUE, 10000) != WAIT_OBJECT_0) return 3;
    bool again = AfxEnsureGdiPlus() && AfxEnsureGdiPlus();
    printf("%d %d %d\n", results[0], results[1], again);
    return results[0] && results[1] && again ? 0 : 1;
}
