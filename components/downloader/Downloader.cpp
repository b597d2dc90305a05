// Downloader.dll: HTTP downloads (CDownLoad, CWEBSocket, CHeadTranslate).
#include "framework/framework.h"
#include "ModuleVersion.h"

namespace {
AFX_EXTENSION_MODULE g_DownloaderModule = {FALSE, nullptr, nullptr};
}

ZQ_MODULE_VERSION(DOWNLOADER, 1)

// The socket layer is started by the first connect, not here.
extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
    if (dwReason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_DownloaderModule, hInstance)) return FALSE;
        new CDynLinkLibrary(g_DownloaderModule);
    } else if (dwReason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(g_DownloaderModule);
    }
    return TRUE;
}
