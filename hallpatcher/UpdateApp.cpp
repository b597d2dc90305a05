// HallPatcher: refuses to run beside another updater or a running lobby,
// then shows the update window until the update is over.
#include "framework/framework.h"
#include "framework/FwGdiPlus.h"
#include "hallpatcher/LobbyRestart.h"
#include "hallpatcher/UpdateDlg.h"

namespace {
// A DLL loaded by name at run time comes from the system folder only, never
// from the program folder the update writes to.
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

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow) {
    LimitLibrarySearch();
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
