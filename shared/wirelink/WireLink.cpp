/*
 * Exports the socket component from an MFC extension DLL: the factory asks ZQCreateComponent for a
 * CClientSocket under the requested interface and version, and DllMain attaches the module to MFC
 * on load and detaches it on unload.
 */
#include "shared/wirelink/WireLink.h"
#include "shared/wirelink/ClientSocket.h"

namespace {
AFX_EXTENSION_MODULE g_WireLinkModule = {FALSE, nullptr, nullptr};
}

WIRELINK_API void* CreateClientSocket(const GUID& Guid, DWORD dwInterfaceVer) {
    return ZQCreateComponent<CClientSocket>(Guid, dwInterfaceVer);
}

ZQ_MODULE_VERSION(NETWORK, 1)

// The socket layer is started by the first Connect, not here.
extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
    if (dwReason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_WireLinkModule, hInstance)) return FALSE;
        // Chains the module's resources and classes into MFC's search; AfxTermExtensionModule
        // deletes the object.
        new CDynLinkLibrary(g_WireLinkModule);
    } else if (dwReason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(g_WireLinkModule);
    }
    return TRUE;
}
