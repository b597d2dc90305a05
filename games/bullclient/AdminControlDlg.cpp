#include "games/bullclient/AdminControlDlg.h"
#include <cstring>
#include <string>

namespace {
const UINT kAreaBoxes[AREA_COUNT] = {IDC_CTRL_AREA1, IDC_CTRL_AREA2, IDC_CTRL_AREA3, IDC_CTRL_AREA4};
const wchar_t* const kAreaNames[AREA_COUNT] = {L"天 ", L"地 ", L"玄 ", L"黄 "};
const BYTE REQUEST_SET = 1, REQUEST_SYNC = 2, REQUEST_RESET = 3;
const BYTE RESULT_ACCEPTED = 2;
const UINT SHOW_SETTING_DELAY = 1000;
}  // namespace

BEGIN_MESSAGE_MAP(CAdminControlDlg, CDialog)
    ON_BN_CLICKED(IDC_CTRL_CANCEL, OnCancelControl)
    ON_BN_CLICKED(IDC_CTRL_CURRENT, OnCurrentSetting)
    ON_BN_CLICKED(IDC_CTRL_EXECUTE, OnExecute)
    ON_BN_CLICKED(IDC_CTRL_CLOSE, OnClose)
    ON_BN_CLICKED(IDC_CTRL_BY_BANKER, OnModeChange)
    ON_BN_CLICKED(IDC_CTRL_BY_AREA, OnModeChange)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CAdminControlDlg::CAdminControlDlg(CWnd* pParent) : CDialog(IDD_ADMIN_CONTROL, pParent) { ClearSetting(); }

CAdminControlDlg::~CAdminControlDlg() {
    if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void CAdminControlDlg::ClearSetting() {
    std::memset(m_cbWinArea, 0, sizeof(m_cbWinArea));
    m_cbMode = MODE_NONE;
    m_cbRounds = 0;
}

BOOL CAdminControlDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    static const struct {
        UINT uID;
        const wchar_t* pszText;
    } kTexts[] = {
        {IDC_CTRL_BY_BANKER, L"庄家控制"}, {IDC_CTRL_BY_AREA, L"区域控制"},
        {IDC_CTRL_BANKER_LOSE, L"庄家输"}, {IDC_CTRL_BANKER_WIN, L"庄家赢"},
        {IDC_CTRL_AREA1, L"天"}, {IDC_CTRL_AREA2, L"地"}, {IDC_CTRL_AREA3, L"玄"}, {IDC_CTRL_AREA4, L"黄"},
        {IDC_CTRL_ROUNDS_LABEL, L"控制次数"}, {IDC_CTRL_OPTIONS_GROUP, L"控制选项"},
        {IDC_CTRL_NOTES_GROUP, L"说明"},
        {IDC_CTRL_NOTE1, L"1.区域输赢控制比游戏库存控制策略优先。"},
        {IDC_CTRL_NOTE2, L"2.区域控制，选中为胜，未选中为输。"},
        {IDC_CTRL_CANCEL, L"取消控制"}, {IDC_CTRL_CURRENT, L"当前设置"},
        {IDC_CTRL_EXECUTE, L"执行"}, {IDC_CTRL_CLOSE, L"取消"},
    };
    for (const auto& t : kTexts) SetDlgItemText(t.uID, t.pszText);
    for (int i = 1; i <= 5; i++) SendDlgItemMessage(IDC_CTRL_ROUNDS, CB_ADDSTRING, 0, (LPARAM)std::to_wstring(i).c_str());
    CheckDlgButton(IDC_CTRL_BY_AREA, BST_CHECKED);
    EnableByMode();
    return TRUE;
}

void CAdminControlDlg::EnableByMode() {
    bool bBanker;
    if (IsDlgButtonChecked(IDC_CTRL_BY_BANKER) == BST_CHECKED)
        bBanker = true;
    else if (IsDlgButtonChecked(IDC_CTRL_BY_AREA) == BST_CHECKED)
        bBanker = false;
    else
        return;
    GetDlgItem(IDC_CTRL_BANKER_WIN)->EnableWindow(bBanker);
    GetDlgItem(IDC_CTRL_BANKER_LOSE)->EnableWindow(bBanker);
    for (UINT uID : kAreaBoxes) GetDlgItem(uID)->EnableWindow(!bBanker);
}

void CAdminControlDlg::OnModeChange() { EnableByMode(); }

void CAdminControlDlg::SendRequest(BYTE cbCode) {
    tagControlRequest Request = MakeControlRequest(cbCode, m_cbRounds, m_cbMode, m_cbWinArea);
    CWnd* pMain = AfxGetMainWnd();
    if (pMain != nullptr && pMain->GetSafeHwnd() != nullptr)
        pMain->SendMessage(WM_CONTROL_REQUEST, (WPARAM)&Request, 0);
}

void CAdminControlDlg::OnCancelControl() { SendRequest(REQUEST_SYNC); }

void CAdminControlDlg::OnCurrentSetting() { SendRequest(REQUEST_RESET); }

void CAdminControlDlg::OnExecute() {
    ClearSetting();
    if (IsDlgButtonChecked(IDC_CTRL_BY_BANKER) == BST_CHECKED) {
        if (IsDlgButtonChecked(IDC_CTRL_BANKER_WIN) == BST_CHECKED)
            m_cbMode = MODE_BANKER_WIN;
        else if (IsDlgButtonChecked(IDC_CTRL_BANKER_LOSE) == BST_CHECKED)
            m_cbMode = MODE_BANKER_LOSE;
    } else if (IsDlgButtonChecked(IDC_CTRL_BY_AREA) == BST_CHECKED) {
        m_cbMode = MODE_BY_AREA;
        for (int i = 0; i < AREA_COUNT; i++) m_cbWinArea[i] = IsDlgButtonChecked(kAreaBoxes[i]) == BST_CHECKED ? 1 : 0;
    }
    const int nSel = (int)SendDlgItemMessage(IDC_CTRL_ROUNDS, CB_GETCURSEL);
    m_cbRounds = nSel >= 0 ? (BYTE)(nSel + 1) : 0;
    if (m_cbRounds != 0 && m_cbMode != MODE_NONE) {
        SendRequest(REQUEST_SET);
        return;
    }
    AfxMessageBox(L"请选择受控次数以及受控方式!", MB_OK);
    SendRequest(REQUEST_RESET);
}

void CAdminControlDlg::OnClose() { ShowWindow(SW_HIDE); }

void CAdminControlDlg::ShowSetting() {
    const bool bBanker = m_cbMode == MODE_BANKER_LOSE || m_cbMode == MODE_BANKER_WIN;
    if (bBanker) {
        CheckDlgButton(IDC_CTRL_BY_BANKER, BST_CHECKED);
        CheckDlgButton(IDC_CTRL_BY_AREA, BST_UNCHECKED);
        CheckDlgButton(IDC_CTRL_BANKER_WIN, m_cbMode == MODE_BANKER_WIN ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_CTRL_BANKER_LOSE, m_cbMode == MODE_BANKER_LOSE ? BST_CHECKED : BST_UNCHECKED);
    } else {
        CheckDlgButton(IDC_CTRL_BANKER_WIN, BST_UNCHECKED);
        CheckDlgButton(IDC_CTRL_BANKER_LOSE, BST_UNCHECKED);
    }
    if (m_cbMode == MODE_BY_AREA) {
        CheckDlgButton(IDC_CTRL_BY_BANKER, BST_UNCHECKED);
        CheckDlgButton(IDC_CTRL_BY_AREA, BST_CHECKED);
        for (int i = 0; i < AREA_COUNT; i++) CheckDlgButton(kAreaBoxes[i], m_cbWinArea[i] ? BST_CHECKED : BST_UNCHECKED);
    }
    SendDlgItemMessage(IDC_CTRL_ROUNDS, CB_SETCURSEL, (WPARAM)((int)m_cbRounds - 1));
    EnableByMode();
}

bool CAdminControlDlg::OnControlReply(const tagControlReply* pReply) {
    const bool bAccepted = pReply->cbResult == RESULT_ACCEPTED;
    bool bTimer = false;
    switch (pReply->cbReplyCode) {
        case REQUEST_SET:
            if (bAccepted) {
                SetWindowText(L"输赢控制命令已经接受！");
            } else {
                SetWindowText(L"请求失败!");
                ClearSetting();
            }
            bTimer = true;
            break;
        case REQUEST_SYNC:
            if (bAccepted) {
                m_cbRounds = pReply->cbRounds;
                m_cbMode = pReply->cbMode;
                std::memcpy(m_cbWinArea, pReply->cbWinArea, sizeof(m_cbWinArea));
                ShowSetting();
                SetWindowText(L"服务器同步请求已接受!");
            } else {
                SetWindowText(L"请求失败!");
            }
            bTimer = bAccepted;
            break;
        case REQUEST_RESET:
            if (bAccepted) {
                ClearSetting();
                ShowSetting();
                SetWindowText(L"重置请求已接受!");
            } else {
                SetWindowText(L"");
            }
            bTimer = bAccepted;
            break;
    }
    if (bTimer) SetTimer(IDT_SHOW_SETTING, SHOW_SETTING_DELAY);
    return true;
}

void CAdminControlDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != IDT_SHOW_SETTING) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    KillTimer(IDT_SHOW_SETTING);
    wchar_t szTitle[128];
    switch (m_cbMode) {
        case MODE_BANKER_LOSE:
            swprintf(szTitle, 128, L"庄家受控,受控方式:输,执行次数:%d", (int)m_cbRounds);
            break;
        case MODE_BANKER_WIN:
            swprintf(szTitle, 128, L"庄家受控,受控方式:赢,执行次数:%d", (int)m_cbRounds);
            break;
        case MODE_BY_AREA: {
            std::wstring Title = L"胜利区域:";
            bool bAny = false;
            for (int i = 0; i < AREA_COUNT; i++)
                if (m_cbWinArea[i]) Title += kAreaNames[i], bAny = true;
            if (!bAny) Title += L"庄家通杀";
            swprintf(szTitle, 128, L"%ls,执行次数:%d", Title.c_str(), (int)m_cbRounds);
            break;
        }
        default:
            wcscpy(szTitle, L"非控制状态");
            break;
    }
    SetWindowText(szTitle);
}
