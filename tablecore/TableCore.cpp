// TableCore.dll: the game-client framework.
#include "framework/framework.h"
#include "ModuleVersion.h"
#include "TableCoreExport.h"

ZQ_MODULE_VERSION(TABLECORE, 1)

namespace {
HINSTANCE g_hTableCore = nullptr;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
    if (dwReason == DLL_PROCESS_ATTACH) {
        g_hTableCore = hInstance;
        // Turns off the DLL_THREAD_ATTACH and DLL_THREAD_DETACH calls, which this DllMain ignores
        // anyway.
        DisableThreadLibraryCalls(hInstance);
    }
    return TRUE;
}

TABLECORE_API HINSTANCE GetTableCoreInstance() { return g_hTableCore; }

// The current handle is saved before the body replaces it, so nested scopes unwind correctly when
// they end in reverse order.
TableCoreResourceScope::TableCoreResourceScope() : m_hOld(AfxGetResourceHandle()) {
    AfxSetResourceHandle(GetTableCoreInstance());
}

TableCoreResourceScope::~TableCoreResourceScope() { AfxSetResourceHandle(m_hOld); }
