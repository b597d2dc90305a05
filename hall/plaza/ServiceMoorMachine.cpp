/*
 * Binds the account to this computer or removes the binding, using one password field and one
 * button for both. The flag cbSecurityFlag1 in the shared logon data decides the direction:
 * ShowState derives the texts from it and Submit picks the request by it. Once a request is sent,
 * the inputs stay disabled until OnServiceRead gets the result or OnServiceIdle releases them. A
 * successful result updates the flag first and then the texts, so that the button label and the
 * next request agree.
 */
#include "hall/plaza/ServiceMoorMachine.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/HallPictures.h"
#include "hall/frame/ViewItem.h"
#include "components/courier/HintMsgBox.h"

BEGIN_MESSAGE_MAP(CServiceMoorMachine, CServiceItem)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CServiceMoorMachine::CServiceMoorMachine() : CServiceItem(IDD_SERVICE_MOOR_MACHINE) {
    m_brEdit.CreateSolidBrush(RGB(231, 234, 243));
}

BOOL CServiceMoorMachine::OnInitDialog() {
    CServiceItem::OnInitDialog();
    HINSTANCE hRes = GetHallResInstance();
    const UINT uButtonImage = (UINT)g_GlobalUnits.m_HallResourceTable.uResource[101];
    struct {
        CSkinButton* pButton;
        UINT uID;
        COLORREF crText;
    } const kButtons[] = {{&m_btOK, IDOK, RGB(0, 50, 101)},
                          {&m_btCancel, IDCANCEL, RGB(154, 51, 52)},
                          {&m_btProtection, IDC_MOOR_PROTECTION, RGB(0, 50, 101)}};
    for (const auto& Button : kButtons) {
        Button.pButton->SubclassDlgItem(Button.uID, this);
        Button.pButton->SetButtonImage(uButtonImage, hRes, false, true, RGB(255, 0, 255));
        Button.pButton->SetTextColor(Button.crText, RGB(255, 255, 255), false);
    }
    m_edPassword.SubclassDlgItem(IDC_MOOR_PASSWORD, this);
    m_edPassword.LimitText(33);
    ShowState();
    return TRUE;
}

// Must be called again whenever cbSecurityFlag1 changes, since Submit reads the flag itself and
// not the label shown here.
void CServiceMoorMachine::ShowState() {
    const bool bBound = g_GlobalUnits.m_LogonUser.cbSecurityFlag1 != 0;
    m_btOK.SetWindowText(bBound ? L"解除" : L"绑定");
    SetDlgItemText(IDC_MOOR_STATE, bBound ? L"此帐号已经使用了绑定机器功能！若想解除，请输入银行密码进行解除绑定！"
                                          : L"绑定机器后，此帐号只能在此计算机上进行登录！");
}

void CServiceMoorMachine::EnableInputs(bool bEnable) {
    // The handle test lets OnServiceIdle call this before OnInitDialog has attached the controls.
    for (CWnd* pWnd : {(CWnd*)&m_btOK, (CWnd*)&m_btCancel, (CWnd*)&m_edPassword, (CWnd*)&m_btProtection})
        if (pWnd->GetSafeHwnd() != nullptr) pWnd->EnableWindow(bEnable);
}

BOOL CServiceMoorMachine::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDOK: Submit(); return TRUE;
        case IDC_MOOR_PROTECTION: {
            CString strPage;
            strPage.Format(L"%s/Focus/SafetyIndex.aspx", g_GlobalUnits.GetSettings().szWebHost);
            GetLobbyServices()->OpenAddress(strPage);
            // Runs the cancel path once the web page has been requested, so the click also leaves
            // this page.
            OnCancel();
            return TRUE;
        }
        }
    }
    return CServiceItem::OnCommand(wParam, lParam);
}

// Sends a bind or an unbind request, both of which carry the user id and the typed password; only
// binding adds the machine id.
void CServiceMoorMachine::Submit() {
    WCHAR szPassword[33] = L"";
    m_edPassword.GetWindowText(szPassword, 33);
    if (szPassword[0] == 0) {
        ShowInformation(L"密码不能为空，请重新输入！", 16, MB_OK);
        m_edPassword.SetFocus();
        return;
    }
    const tagLogonUser& User = g_GlobalUnits.m_LogonUser;
    bool bSent;
    if (User.cbSecurityFlag1 != 0) {
        tagUnbindMachine Request;
        memset(&Request, 0, sizeof(Request));
        Request.dwUserID = User.dwUserID;
        // Copies all 33 characters of the buffer, 66 bytes, so the password field of either
        // request must be at least that large.
        memcpy(Request.szPassword, szPassword, sizeof(szPassword));
        bSent = SendData(LOGON_MAIN_SERVICE, SERVICE_SUB_UNBIND_MACHINE, &Request, sizeof(Request));
        // The request holds a copy of the password and is wiped as soon as it has been handed
        // over. SecureZeroMemory is used because a plain memset on a variable that is not read
        // again may be optimized away.
        SecureZeroMemory(&Request, sizeof(Request));
    } else {
        tagBindMachine Request;
        memset(&Request, 0, sizeof(Request));
        Request.dwUserID = User.dwUserID;
        g_GlobalUnits.GetMachineID(Request.cbMachineID);
        memcpy(Request.szPassword, szPassword, sizeof(szPassword));
        bSent = SendData(LOGON_MAIN_SERVICE, SERVICE_SUB_BIND_MACHINE, &Request, sizeof(Request));
        SecureZeroMemory(&Request, sizeof(Request));
    }
    // Comes before the test of bSent so that the local copy is wiped on the failure path too.
    SecureZeroMemory(szPassword, sizeof(szPassword));
    // A request the link refuses leaves the page as it was.
    if (!bSent) return;
    // Reached only after a successful send, so a retry after a failed one needs no retyping.
    m_edPassword.SetWindowText(L"");
    EnableInputs(false);
}

bool CServiceMoorMachine::OnServiceRead(const tagCommandHead& Command, const void* pData, WORD wDataSize) {
    if (Command.wSubCmdID != SERVICE_SUB_MOOR_RESULT) return true;
    // Unlocks before decoding, so a malformed reply does not leave the page disabled. It also has
    // to come before the SetFocus below, because a disabled window cannot take the focus.
    EnableInputs(true);
    tagMoorResult Result;
    if (!DecodeMoorResult(pData, wDataSize, Result, L"ServiceMoorMachine")) return false;
    if (!Result.bSuccess) {
        ShowInformation(L"密码错误，请重新输入！", 10, MB_ICONINFORMATION);
        m_edPassword.SetFocus();
        return true;
    }
    // The new state is taken from the reply and not from the kind of request sent. With bBound set
    // the flag becomes 1, and ShowState then offers the removal.
    g_GlobalUnits.m_LogonUser.cbSecurityFlag1 = Result.bBound ? 1 : 0;
    ShowInformation(Result.bBound ? L"绑定成功！" : L"解除成功！", 10, MB_ICONINFORMATION);
    ShowState();
    return true;
}

HBRUSH CServiceMoorMachine::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (nCtlColor == CTLCOLOR_EDIT) {
        // The text background must equal the brush color, or the characters would stand on visible
        // blocks. The brush stays owned by the page.
        pDC->SetBkColor(RGB(231, 234, 243));
        return (HBRUSH)m_brEdit.GetSafeHandle();
    }
    return CServiceItem::OnCtlColor(pDC, pWnd, nCtlColor);
}
