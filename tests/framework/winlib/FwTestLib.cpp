// Test extension DLL: its dialog template is found through the resource
// chain, and its functions throw across the DLL border.
#include "framework/framework.h"

namespace {
AFX_EXTENSION_MODULE g_module = { FALSE, nullptr, nullptr };
}

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
    if (dwReason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_module, hInstance)) return FALSE;
        new CDynLinkLibrary(g_module);
    } else if (dwReason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(g_module);
    }
    return TRUE;
}

extern "C" __declspec(dllexport) void FwTestThrowText() { throw L"来自库的错误"; }

extern "C" __declspec(dllexport) void FwTestThrowString() { throw CString(L"库里的字符串"); }

extern "C" __declspec(dllexport) void FwTestThrowInvalidArg() { AfxThrowInvalidArgException(); }
