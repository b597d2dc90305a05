/*
 * Shows four one-byte switches as check boxes and writes them back when OK is pressed. One table
 * drives both loops, so a row added there is both shown and saved.
 */
#include "games/tileclient/GameOption.h"

namespace {
// Each check box and the switch it shows.
struct tagOptionBox {
    UINT uID;
    // A pointer to member, so the table names a field without an object; the field must be a
    // public BYTE.
    BYTE CGameOption::*pSwitch;
};
const tagOptionBox kOptionBoxes[] = {
    {IDC_OPTION_BG_MUSIC, &CGameOption::m_bEnableMusic},
    {IDC_OPTION_SOUND, &CGameOption::m_bEnableSound},
    {IDC_OPTION_LOOKON, &CGameOption::m_bAllowLookon},
    {IDC_OPTION_ANIMATE, &CGameOption::m_bEnableAnimate},
};
}  // namespace

CGameOption::CGameOption(CWnd* pParent)
    : CRgnDialog(IDD_GAME_OPTION, pParent), m_bEnableMusic(1), m_bEnableSound(1), m_bAllowLookon(1),
      m_bEnableAnimate(1) {}

// The window goes while the button members still exist, as they are destroyed after this body.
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
    for (const tagOptionBox& Box : kOptionBoxes)
        CheckDlgButton(Box.uID, (this->*Box.pSwitch) ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CGameOption::OnOK() {
    for (const tagOptionBox& Box : kOptionBoxes)
        this->*Box.pSwitch = (IsDlgButtonChecked(Box.uID) == BST_CHECKED) ? 1 : 0;
    CRgnDialog::OnOK();
}
