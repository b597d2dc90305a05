// The application class of the games on TableCore.
#include "GameFrameApp.h"

#include <commctrl.h>
#include <stdio.h>

#include "GameFrameDlg.h"
#include "GlobalOption.h"

CGameFrameApp::CGameFrameApp(LPCTSTR lpszAppName) : CWinApp(lpszAppName), m_pGameFrameDlg(nullptr) {}

CGameFrameApp::~CGameFrameApp() {}

void CGameFrameApp::ShowStartFailure(const wchar_t* pszReason) {
    wchar_t szText[512];
    _snwprintf(szText, 511, L"由于 [ %s ] 游戏程序即将退出。", pszReason != nullptr ? pszReason : L"");
    // _snwprintf writes no terminator when the text fills the limit, so the last of the 512
    // elements is set by hand.
    szText[511] = 0;
    AfxMessageBox(szText, MB_ICONSTOP);
}

BOOL CGameFrameApp::InitInstance() {
    CWinApp::InitInstance();
    AfxOleInit();
    AfxInitRichEdit2();
    INITCOMMONCONTROLSEX Controls = {sizeof(Controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&Controls);
    AfxEnableControlContainer();

    g_GlobalOption.LoadOptions(this);

    const wchar_t* pszFailure = nullptr;
    m_pGameFrameDlg = CreateGameFrameDlg();
    if (m_pGameFrameDlg == nullptr) {
        pszFailure = L"游戏主窗口创建失败";
    } else {
        // Set before Create, so code that runs during the dialog's creation already finds it
        // through AfxGetMainWnd.
        m_pMainWnd = m_pGameFrameDlg;
        BOOL bCreated;
        {
            TableCoreResourceScope Scope;
            bCreated = m_pGameFrameDlg->Create(IDD_GAME_FRAME, nullptr);
        }
        if (!bCreated || m_pGameFrameDlg->GetSafeHwnd() == nullptr) {
            // The dialog's own reason comes first; the general text stands in when it gives none.
            pszFailure = m_pGameFrameDlg->GetStartFailure();
            if (pszFailure == nullptr || pszFailure[0] == 0) pszFailure = L"游戏主窗口创建失败";
        }
    }
    if (pszFailure == nullptr) return TRUE;

    ShowStartFailure(pszFailure);
    // Cleared before the dialog is destroyed, so MFC does not keep a pointer to an object about to
    // be deleted.
    m_pMainWnd = nullptr;
    if (m_pGameFrameDlg != nullptr) {
        if (m_pGameFrameDlg->GetSafeHwnd() != nullptr) m_pGameFrameDlg->DestroyWindow();
        delete m_pGameFrameDlg;
        // MFC calls ExitInstance even after InitInstance returns FALSE; the null pointer keeps it
        // from deleting the dialog a second time.
        m_pGameFrameDlg = nullptr;
    }
    return FALSE;
}

int CGameFrameApp::ExitInstance() {
    if (m_pGameFrameDlg != nullptr) {
        if (m_pGameFrameDlg->GetSafeHwnd() != nullptr) m_pGameFrameDlg->DestroyWindow();
        delete m_pGameFrameDlg;
        m_pGameFrameDlg = nullptr;
    }
    m_pMainWnd = nullptr;
    return CWinApp::ExitInstance();
}
