#include "games/baccarat/GameOption.h"

CGameOption::CGameOption(CWnd* pParent)
    : CRgnDialog(IDD_GAME_OPTION, pParent), m_bEnableSound(1), m_bEnableBGSound(1) {}

CGameOption::~CGameOption() {
    if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void CGameOption::DoDataExchange(CDataExchange* pDX) {
    CRgnDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btOK);
    DDX_Control(pDX, IDCANCEL, m_btCancel);
}

BOOL CGameOption::OnInitDialog() {
    CRgnDialog::OnInitDialog();
    SetWindowText(L"游戏配置");
    CheckDlgButton(IDC_ENABLE_SOUND, m_bEnableSound == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ENABLE_BG_SOUND, m_bEnableBGSound == 1 ? BST_CHECKED : BST_UNCHECKED);
    m_btOK.SetDefaultButton(false, false, false, true);
    m_btCancel.SetDefaultButton(false, false, false, true);
    return TRUE;
}

void CGameOption::OnOK() {
    m_bEnableSound = IsDlgButtonChecked(IDC_ENABLE_SOUND) == BST_CHECKED ? 1 : 0;
    m_bEnableBGSound = IsDlgButtonChecked(IDC_ENABLE_BG_SOUND) == BST_CHECKED ? 1 : 0;
    CRgnDialog::OnOK();
}
