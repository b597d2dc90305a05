// The lazy GDI+ starter: one start per process, on first use, never undone.
#include "framework/FwGdiPlus.h"
#include <gdiplus.h>

namespace {
SRWLOCK g_lock = SRWLOCK_INIT;
volatile LONG g_started = 0;
}

bool AfxEnsureGdiPlus() {
    if (InterlockedCompareExchange(&g_started, 0, 0) != 0) return true;
    AcquireSRWLockExclusive(&g_lock);
    if (g_started == 0) {
        // GDI+ keeps its own hook thread; the token is never used again since
        // shutting down at exit could run after other modules' GDI+ objects.
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        if (Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok)
            InterlockedExchange(&g_started, 1);
    }
    bool ok = g_started != 0;
    ReleaseSRWLockExclusive(&g_lock);
    return ok;
}
