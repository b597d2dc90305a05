// Module state: the program's instance, the resource module and the chain of
// extension DLLs searched for dialogs, bitmaps, strings and "PNG" resources.
#pragma once
#include "framework/FwDefs.h"

struct AFX_EXTENSION_MODULE {
    BOOL bInitialized;
    HMODULE hModule;
    HMODULE hResource;
};

FW_API HINSTANCE AfxGetInstanceHandle();
FW_API void AfxSetInstanceHandle(HINSTANCE hInst);
FW_API HINSTANCE AfxGetResourceHandle();
FW_API void AfxSetResourceHandle(HINSTANCE hRes);
// The first module of the chain (resource module, then extension DLLs in the
// order they joined, then the program) that holds the resource.
FW_API HINSTANCE AfxFindResourceHandle(LPCWSTR lpszName, LPCWSTR lpszType);

FW_API BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
FW_API void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// One extension DLL in the resource chain; joins on construction, leaves on
// destruction or when its module terminates.
class FW_API CDynLinkLibrary {
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state);
    CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource);
    virtual ~CDynLinkLibrary();

    HMODULE m_hModule;
    HMODULE m_hResource;
    CDynLinkLibrary* m_pNextDLL;
};
