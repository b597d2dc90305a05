// Library start of Controls and its module version.
#include "framework/FwModule.h"
#include "controls/ControlsExport.h"
#include "ModuleVersion.h"

namespace {
AFX_EXTENSION_MODULE g_ControlsModule = {FALSE, nullptr, nullptr};
}

ZQ_MODULE_VERSION(CONTROLS, 1)

// The library's static objects (the paint hooker among them) are built by
// the run-time start-up before this runs.
extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
    if (dwReason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_ControlsModule, hInstance)) return FALSE;
        new CDynLinkLibrary(g_ControlsModule);
    } else if (dwReason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(g_ControlsModule);
    }
    return TRUE;
}
