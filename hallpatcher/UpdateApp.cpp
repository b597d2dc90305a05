// HallPatcher: refuses to run beside another updater or a running lobby,
// then shows the update window until the update is over.
#include "framework/framework.h"
#include "framework/FwGdiPlus.h"
#include "hallpatcher/LobbyRestart.h"
#include "hallpatcher/UpdateDlg.h"
#include <delayimp.h>
#include <string.h>

namespace {
// A delay-loaded DLL comes from the system folder only, never from the
// program folder the update writes to.
FARPROC WINAPI LoadFromSystemFolder(unsigned uNotify, PDelayLoadInfo pInfo) {
    if (uNotify != dliNotePreLoadLibrary || pInfo == nullptr || pInfo->szDll == nullptr ||
        strpbrk(pInfo->szDll, "\\/:") != nullptr)
        return nullptr;
    char szPath[MAX_PATH];
    UINT cch = ::GetSystemDirectoryA(szPath, MAX_PATH);
    if (cch == 0 || cch + 2 + strlen(pInfo->szDll) >= MAX_PATH) return nullptr;
    strcat(szPath, "\\");
    strcat(szPath, pInfo->szDll);
    return reinterpret_cast<FARPROC>(::LoadLibraryExA(szPath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

// Any other load by name (the fallback of a failed delay load included)
// searches the system folder only.
void LimitLibrarySearch() {
    typedef BOOL(WINAPI * PFN_SETDEFAULTDLLDIRECTORIES)(DWORD);
    HMODULE hKernel = ::GetModuleHandleW(L"kernel32.dll");
    PFN_SETDEFAULTDLLDIRECTORIES pfnSet = hKernel == nullptr ? nullptr
        : reinterpret_cast<PFN_SETDEFAULTDLLDIRECTORIES>(
              reinterpret_cast<void*>(::GetProcAddress(hKernel, "SetDefaultDllDirectories")));
    if (pfnSet != nullptr) pfnSet(LOAD_LIBRARY_SEARCH_SYSTEM32);
    ::SetDllDirectoryW(L"");
}

// How long the lobby that started the updater may take to close.
const DWORD kLobbyCloseWait = 10000;

void BringForward(HWND hWnd) {
    if (::IsIconic(hWnd)) ::ShowWindow(hWnd, SW_RESTORE);
    ::SetActiveWindow(hWnd);
    ::BringWindowToTop(hWnd);
    ::SetForegroundWindow(hWnd);
}
}  // namespace

class CUpdateApp : public CWinApp {
public:
    BOOL InitInstance() override {
        INITCOMMONCONTROLSEX Controls = {sizeof(Controls), ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&Controls);
        CWinApp::InitInstance();

        // The lobby that started us with the account tokens closes itself
        // just before: it gets a bounded time to go.
        if (HasAccountTokens(m_lpCmdLine)) WaitForLobbyGone(kLobbyCloseWait);
        CString strTitle;
        strTitle.LoadString(IDS_UPDATE_TITLE);
        HWND hRunning = ::FindWindowW(nullptr, strTitle);
        if (hRunning == nullptr) hRunning = ::FindWindowW(LOBBY_WINDOW_CLASS, nullptr);
        if (hRunning != nullptr) {
            BringForward(hRunning);
            return FALSE;
        }
        AfxEnsureGdiPlus();
        CUpdateDlg Dialog;
        m_pMainWnd = &Dialog;
        Dialog.DoModal();
        m_pMainWnd = nullptr;
        return FALSE;
    }
};

CUpdateApp theApp;

extern "C" {
PfnDliHook __pfnDliNotifyHook2 = LoadFromSystemFolder;
PfnDliHook __pfnDliFailureHook2 = nullptr;
}

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow) {
    LimitLibrarySearch();
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
