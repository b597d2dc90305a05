// Library start and stop of Courier and its module version.
#include "framework/FwModule.h"
#include "components/courier/Courier.h"
#include "ModuleVersion.h"

namespace {
AFX_EXTENSION_MODULE g_CourierModule = {FALSE, nullptr, nullptr};
}

ZQ_MODULE_VERSION(COURIER, 1)

// GDI+ is not started here: the loader lock forbids it; the parts that draw
// with it start it on first use through the framework.
extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_CourierModule, hInstance)) return FALSE;
        new CDynLinkLibrary(g_CourierModule);
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(g_CourierModule);
    }
    return TRUE;
}
