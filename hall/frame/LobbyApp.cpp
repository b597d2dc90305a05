// CardHall's start-up.
#include "hall/frame/LobbyApp.h"
#include "hall/frame/BrowserOccManager.h"
#include "hall/frame/ExternalDispatch.h"
#include "hall/frame/GameFrame.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/LobbyStartup.h"
#include "hall/frame/SystemOption.h"
#include "components/versionguard/VersionGuard.h"
#include <commctrl.h>
#include <shellapi.h>

// This name is also how a second start finds the running lobby, so the registration, the frame's
// creation and ActivateRunningLobby must all use the same one.
#define LOBBY_WINDOW_CLASS L"ZQTavLobby"

// MFC needs this one global application object to exist before AfxWinMain runs.
CLobbyApp theApp;

namespace {
// MFC keeps the pointer given to AfxEnableControlContainer, so the manager has to live as long as
// the program.
CBrowserOccManager g_BrowserOccManager;

// Hands over to a lobby that runs already; true when one was found.
bool ActivateRunningLobby() {
    HWND hWnd = ::FindWindowW(LOBBY_WINDOW_CLASS, nullptr);
    if (hWnd == nullptr) return false;
    if (::IsIconic(hWnd)) ::ShowWindow(hWnd, SW_RESTORE);
    ::SetActiveWindow(hWnd);
    ::BringWindowToTop(hWnd);
    ::SetForegroundWindow(hWnd);
    return true;
}

// The version gate: true when every module has its version and the lobby is
// version 10; otherwise the installed versions are recorded and the updater
// starts.
bool PassVersionGate(const wchar_t* pszProgramFolder) {
    // GetLobbyVersion is asked only once VersionGuard has succeeded.
    if (VersionGuard() && GetLobbyVersion() == LOBBY_VERSION) return true;
    ExportVersions();
    wchar_t szUpdater[MAX_PATH];
    int n = _snwprintf(szUpdater, MAX_PATH, L"%sHallPatcher.exe", pszProgramFolder);
    // A result of MAX_PATH would mean a path without a terminator, so the updater is started only
    // below that. The gate fails whether or not the start works.
    if (n > 0 && n < MAX_PATH) ::ShellExecuteW(nullptr, L"open", szUpdater, nullptr, nullptr, SW_SHOWDEFAULT);
    return false;
}
}  // namespace

CLobbyApp::CLobbyApp() : m_pExternalDispatch(nullptr) {}

// The order matters: the global state supplies the folders used by the registry, version and
// command-line steps, and the controls and window class must be ready before the frame is created.
// When this returns FALSE, MFC skips the message loop but still calls ExitInstance.
BOOL CLobbyApp::InitInstance() {
    CWinApp::InitInstance();
    try {
        if (ActivateRunningLobby()) return FALSE;
    } catch (...) {
    }
    if (!g_GlobalUnits.InitGlobalUnits()) {
        AfxMessageBox(L"CardHall初始化失败，程序即将退出！", MB_ICONSTOP);
        return FALSE;
    }
    const wchar_t* pszFolder = g_GlobalUnits.GetProgramDirectory();
    HKEY hLobbyKey = nullptr;
    // A key that cannot be opened does not stop the start; the install path is then just not
    // recorded.
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\ZQTavGame\\Lobby", 0, nullptr, 0,
                          KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, nullptr, &hLobbyKey, nullptr) == ERROR_SUCCESS) {
        ::RegSetValueExW(hLobbyKey, L"InstallPath", 0, REG_SZ, (const BYTE*)pszFolder,
                         (DWORD)((wcslen(pszFolder) + 1) * sizeof(wchar_t)));
    } else {
        hLobbyKey = nullptr;
    }
    // Holds the key by reference and closes it on each way out of InitInstance from here on.
    struct CKeyCloser {
        HKEY& hKey;
        ~CKeyCloser() {
            if (hKey != nullptr) ::RegCloseKey(hKey);
        }
    } KeyCloser{hLobbyKey};

    wchar_t szVersionFile[MAX_PATH];
    int n = _snwprintf(szVersionFile, MAX_PATH, L"%sClientVersionInfo.ini", g_GlobalUnits.GetConfigDirectory());
    if (n > 0 && n < MAX_PATH) ::WritePrivateProfileStringW(L"Version", L"CardHall.exe", L"10", szVersionFile);

    try {
        CString commandLine(m_lpCmdLine != nullptr ? m_lpCmdLine : L"");
        commandLine.Trim();
        // The version gate runs only for a start without arguments; blanks alone count as none
        // after the trim.
        if (commandLine.IsEmpty()) {
            if (!PassVersionGate(pszFolder)) return FALSE;
        } else {
            ApplyCommandLine(commandLine, pszFolder, ReadSignaturePolicy());
        }
    } catch (...) {
        AfxMessageBox(L"大厅启动失败，您可以重新下载安装程序以解决此问题！", MB_ICONINFORMATION);
        return FALSE;
    }

    AfxOleInit();
    AfxInitRichEdit();
    AfxInitRichEdit2();
    INITCOMMONCONTROLSEX Controls = {sizeof(Controls), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&Controls);
    AfxEnableControlContainer(&g_BrowserOccManager);

    // Set before the options are loaded, so that MFC's profile functions use the registry under
    // this key instead of an INI file.
    SetRegistryKey(L"ZQTavGame");
    g_SystemOption.LoadOptions();

    WNDCLASS WndClass = {};
    // MFC subclasses the window while creating it, so messages still reach the frame's handlers
    // before this default procedure.
    WndClass.lpfnWndProc = ::DefWindowProcW;
    WndClass.hInstance = m_hInstance;
    WndClass.lpszClassName = LOBBY_WINDOW_CLASS;
    if (!AfxRegisterClass(&WndClass)) {
        AfxMessageBox(L"CardHall初始化失败，程序即将退出！", MB_ICONSTOP);
        return FALSE;
    }

    m_pExternalDispatch = new CExternalDispatch();
    // ExitInstance gives this reference back.
    m_pExternalDispatch->AddRef();
    SetLobbyExternal(m_pExternalDispatch);

    CGameFrame* pFrame = new CGameFrame();
    pFrame->m_bAutoDelete = true;
    if (!pFrame->Create(LOBBY_WINDOW_CLASS, L"", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX,
                        CRect(0, 0, 0, 0), nullptr, nullptr)) {
        return FALSE;  // a window that was made has deleted its frame
    }
    // MFC ends the message loop when the window held here is destroyed.
    m_pMainWnd = pFrame;
    return TRUE;
}

int CLobbyApp::ExitInstance() {
    // The shared pointer is cleared before the release, so it never refers to an object that is
    // gone.
    SetLobbyExternal(nullptr);
    // Still null when the start ended before the object was created.
    if (m_pExternalDispatch != nullptr) {
        try {
            m_pExternalDispatch->Release();
        } catch (...) {
        }
        m_pExternalDispatch = nullptr;
    }
    return CWinApp::ExitInstance();
}

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow) {
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
