/*
 * Keeps the DLL's own module handle from process attach, so that library code can find the file it
 * was loaded from.
 */
#include "shared/baselib/BaseLib.h"
#include "ZQUnknown.h"

namespace {
HMODULE g_hBaseLibModule = nullptr;
}

HMODULE BaseLibModule() { return g_hBaseLibModule; }

ZQ_MODULE_VERSION(BASELIB, 1)

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
    if (dwReason == DLL_PROCESS_ATTACH) {
        g_hBaseLibModule = hInstance;
        DisableThreadLibraryCalls(hInstance);
    }
    return TRUE;
}
