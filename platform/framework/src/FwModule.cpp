// Module state and the extension-DLL resource chain.
#include "framework/FwModule.h"

namespace {
// Finds the module that holds a resource: the search tries the current resource handle, then a
// lock-protected linked list of extension DLLs, then the application itself. CDynLinkLibrary
// objects join the tail of the list in their constructor and leave it in their destructor.
// AfxInitExtensionModule has to fill a state before a CDynLinkLibrary is built from it, and
// AfxTermExtensionModule deletes the entries still listed for that module.
HINSTANCE g_hInstance = nullptr;
HINSTANCE g_hResource = nullptr;
CDynLinkLibrary* g_pFirstDLL = nullptr;

CRITICAL_SECTION& ChainLock() {
    static CRITICAL_SECTION cs;
    // The lock is set up on first use, so a CDynLinkLibrary constructed during static
    // initialization already finds it ready.
    static bool init = (InitializeCriticalSection(&cs), true);
    (void)init;
    return cs;
}

struct ChainGuard {
    ChainGuard() { EnterCriticalSection(&ChainLock()); }
    ~ChainGuard() { LeaveCriticalSection(&ChainLock()); }
};

bool Holds(HMODULE h, LPCWSTR name, LPCWSTR type) {
    return h != nullptr && ::FindResourceW(h, name, type) != nullptr;
}
}

HINSTANCE AfxGetInstanceHandle() {
    return g_hInstance ? g_hInstance : ::GetModuleHandleW(nullptr);
}
void AfxSetInstanceHandle(HINSTANCE hInst) { g_hInstance = hInst; }
HINSTANCE AfxGetResourceHandle() { return g_hResource ? g_hResource : AfxGetInstanceHandle(); }
void AfxSetResourceHandle(HINSTANCE hRes) { g_hResource = hRes; }

HINSTANCE AfxFindResourceHandle(LPCWSTR lpszName, LPCWSTR lpszType) {
    HINSTANCE hRes = AfxGetResourceHandle();
    if (Holds(hRes, lpszName, lpszType)) return hRes;
    {
        ChainGuard guard;
        for (CDynLinkLibrary* p = g_pFirstDLL; p != nullptr; p = p->m_pNextDLL)
            if (Holds(p->m_hResource, lpszName, lpszType)) return p->m_hResource;
    }
    HINSTANCE hApp = AfxGetInstanceHandle();
    if (Holds(hApp, lpszName, lpszType)) return hApp;
    // Nothing holds the resource; the caller still gets a handle, and its own lookup then fails.
    return hRes;
}

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
    // Repeated calls keep the first module handle.
    if (state.bInitialized) return TRUE;
    state.hModule = hModule;
    state.hResource = hModule;
    state.bInitialized = TRUE;
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL) {
    if (!state.bInitialized) return;
    // Delete the chain entries of this module that are still joined.
    for (;;) {
        // Each pass searches from the head again, because the deletion below unlinks the entry.
        // The entry must have been created with new.
        CDynLinkLibrary* found = nullptr;
        {
            ChainGuard guard;
            for (CDynLinkLibrary* p = g_pFirstDLL; p != nullptr; p = p->m_pNextDLL)
                if (p->m_hModule == state.hModule) { found = p; break; }
        }
        if (found == nullptr) break;
        delete found;
    }
    state.bInitialized = FALSE;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state)
    : CDynLinkLibrary(state.hModule, state.hResource) {}

CDynLinkLibrary::CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource)
    : m_hModule(hModule), m_hResource(hResource), m_pNextDLL(nullptr) {
    ChainGuard guard;
    CDynLinkLibrary** pp = &g_pFirstDLL;
    while (*pp != nullptr) pp = &(*pp)->m_pNextDLL;
    *pp = this;
}

CDynLinkLibrary::~CDynLinkLibrary() {
    ChainGuard guard;
    for (CDynLinkLibrary** pp = &g_pFirstDLL; *pp != nullptr; pp = &(*pp)->m_pNextDLL)
        if (*pp == this) { *pp = m_pNextDLL; break; }
}
