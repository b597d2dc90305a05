/*
 * Changes the logon or the bank password through one shared base class, with the control ids,
 * command and source name supplied by each derived page in m_Page. Submit reads the three fields,
 * runs CheckPasswordRules, keeps both digests in members and sends them. OnServiceRead later
 * unlocks the inputs and, on success, calls OnPasswordChanged before it clears the digests and the
 * pending mark. That order matters because the logon page copies the new digest into the shared
 * logon data there.
 */
#include "hall/plaza/ServicePassword.h"
#include "hall/frame/DlgControlBar.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/HallPictures.h"
#include "components/courier/HintMsgBox.h"
#include "shared/baselib/ZQEncrypt.h"

namespace {
const int kBoxPlain = 0;     // ShowInformation, 16 s, no icon
const int kBoxLength = 1;    // 10 s, information icon, "温馨提示"
const int kBoxQuestion = 2;  // no countdown, question icon
}  // namespace

// The order of the tests decides which message appears: old "abc", new "abc" and confirmation
// "abd" give 3, not 4. The later tests rely on the earlier ones, as the length test also keeps an
// empty password away from the run test.
int CheckPasswordRules(const wchar_t* pszOld, const wchar_t* pszNew, const wchar_t* pszConfirm,
                       const wchar_t* pszAccount, const wchar_t* pszToken) {
    if (pszToken != nullptr) {
        WCHAR szDigest[33] = L"";
        CZQEncrypt::MD5Encrypt(pszOld, szDigest);
        // The comparison is case sensitive, so the token must use the same letter case as
        // MD5Encrypt writes.
        if (wcscmp(szDigest, pszToken) != 0) return 2;
    } else if (pszOld[0] == 0) {
        return 2;
    }
    if (wcscmp(pszNew, pszConfirm) != 0) return 3;
    if (wcscmp(pszOld, pszNew) == 0) return 4;
    // The returned size includes the terminator, hence the minus one. Characters may take more
    // than one byte: in code page 936 three Chinese characters count as 6 and pass. A failed
    // conversion returns 0, giving -1, and is refused as too short.
    int nBytes = ::WideCharToMultiByte(CP_ACP, 0, pszNew, -1, nullptr, 0, nullptr, nullptr) - 1;
    if (nBytes < 6) return 5;
    if (_wcsicmp(pszNew, pszAccount) == 0) return 6;
    const size_t n = wcslen(pszNew);
    size_t nSame = 0;
    bool bUp = true, bDown = true;
    // Each character is compared with the first one plus or minus its position. "aaaaaa" gives
    // nSame 6 for n 6, "abcdef" keeps bUp and "654321" keeps bDown, so all three return 7.
    // "abcdeg" breaks both runs at i = 5 and passes. The casts keep the arithmetic in 16 bits.
    for (size_t i = 0; i < n; i++) {
        if (pszNew[i] == pszNew[0]) nSame++;
        if ((WORD)pszNew[i] != (WORD)(pszNew[0] + i)) bUp = false;
        if ((WORD)pszNew[i] != (WORD)(pszNew[0] - i)) bDown = false;
    }
    if (nSame == n || bUp || bDown) return 7;
    if (wcschr(pszNew, L' ') != nullptr) return 8;
    return 0;
}

BEGIN_MESSAGE_MAP(CServiceModifyPassword, CServiceItem)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CServiceModifyPassword::CServiceModifyPassword(const tagPasswordPage& Page)
    : CServiceItem(Page.uTemplateID), m_Page(Page), m_wReturnButton(0), m_cbPendingChange(0) {
    m_szOldDigest[0] = 0;
    m_szNewDigest[0] = 0;
    m_brEdit.CreateSolidBrush(RGB(231, 234, 243));
}

BOOL CServiceModifyPassword::OnInitDialog() {
    CServiceItem::OnInitDialog();
    m_btSubmit.SubclassDlgItem(m_Page.uSubmitID, this);
    m_btSubmit.SetButtonImage((UINT)g_GlobalUnits.m_HallResourceTable.uResource[101], GetHallResInstance(), false,
                              true, RGB(255, 0, 255));
    m_btSubmit.SetWindowText(L"提交修改");
    m_edOld.SubclassDlgItem(m_Page.uOldID, this);
    m_edNew.SubclassDlgItem(m_Page.uNewID, this);
    m_edConfirm.SubclassDlgItem(m_Page.uConfirmID, this);
    // 32 characters plus the terminator fill the buffers of 33 in Submit.
    for (CSkinEditEX* pEdit : {&m_edOld, &m_edNew, &m_edConfirm}) pEdit->LimitText(32);
    return TRUE;
}

BOOL CServiceModifyPassword::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == m_Page.uSubmitID && HIWORD(wParam) == BN_CLICKED) {
        Submit();
        return TRUE;
    }
    return CServiceItem::OnCommand(wParam, lParam);
}

void CServiceModifyPassword::EnableInputs(bool bEnable) {
    // The handle test allows a call from OnServiceIdle before the edits are attached.
    for (CWnd* pWnd : {(CWnd*)&m_edOld, (CWnd*)&m_edNew, (CWnd*)&m_edConfirm, (CWnd*)&m_btSubmit})
        if (pWnd->GetSafeHwnd() != nullptr) pWnd->EnableWindow(bEnable);
}

void CServiceModifyPassword::Refuse(const wchar_t* pszText, UINT uFocusID, int nStyle) {
    switch (nStyle) {
    case kBoxPlain: ShowInformation(pszText, 16, 0); break;
    case kBoxLength: ShowInformationEx(pszText, 10, MB_ICONINFORMATION, L"温馨提示"); break;
    default: ShowInformationEx(pszText, 0, MB_ICONQUESTION, L"Korvel"); break;
    }
    GetDlgItem(uFocusID)->SetFocus();
}

// Validates first and touches the digest members only when the rules are kept, so a refused entry
// changes no state.
void CServiceModifyPassword::Submit() {
    WCHAR szOld[33] = L"", szNew[33] = L"", szConfirm[33] = L"";
    GetDlgItemText(m_Page.uOldID, szOld, 33);
    GetDlgItemText(m_Page.uNewID, szNew, 33);
    GetDlgItemText(m_Page.uConfirmID, szConfirm, 33);
    const tagLogonUser& User = g_GlobalUnits.m_LogonUser;
    const bool bBank = IsBankPage();
    // The bank page passes no token, so only an empty old password is caught here; a wrong one is
    // not detected by this check.
    switch (CheckPasswordRules(szOld, szNew, szConfirm, User.szAccounts, bBank ? nullptr : User.szPasswordToken)) {
    case 0: break;
    case 2:
        Refuse(bBank ? L"请输入原银行密码！" : L"原帐号密码错误，请重新输入！", m_Page.uOldID, kBoxPlain);
        return;
    case 3:
        Refuse(bBank ? L"两次输入的银行密码不一致，请重新输入！" : L"两次输入的帐号密码不一致，请重新输入！",
               m_Page.uNewID, kBoxPlain);
        return;
    case 4: Refuse(L"新旧密码不能相同，请重新输入！", m_Page.uNewID, kBoxPlain); return;
    case 5: Refuse(L"密码长度最短为 6 位字符，请重新输入！", m_Page.uOldID, kBoxLength); return;
    case 6: Refuse(L"密码不能和帐号相同，请重新输入！", m_Page.uOldID, kBoxQuestion); return;
    case 7: Refuse(L"密码不能相同或者连着的字母数字，请重新输入！", m_Page.uOldID, kBoxQuestion); return;
    default: Refuse(L"密码中不能含有空格字符", m_Page.uOldID, kBoxQuestion); return;
    }
    // The digests are kept beyond this call because OnPasswordChanged needs the new one when the
    // reply arrives. An MD5 digest in hexadecimal is 32 characters, which fits the 33 with its
    // terminator.
    CZQEncrypt::MD5Encrypt(szOld, m_szOldDigest);
    CZQEncrypt::MD5Encrypt(szNew, m_szNewDigest);
    tagModifyPassword Request;
    memset(&Request, 0, sizeof(Request));
    Request.dwUserID = User.dwUserID;
    memcpy(Request.szNewPassword, m_szNewDigest, sizeof(Request.szNewPassword));
    memcpy(Request.szOldPassword, m_szOldDigest, sizeof(Request.szOldPassword));
    // A request the link refuses leaves the page as it was.
    if (!SendData(LOGON_MAIN_SERVICE, m_Page.wSubCmdID, &Request, sizeof(Request))) return;
    // Set only after the request has gone out; OnPasswordChanged of the logon page tests it.
    m_cbPendingChange = m_Page.cbPendingChange;
    EnableInputs(false);
}

bool CServiceModifyPassword::OnServiceRead(const tagCommandHead& Command, const void* pData, WORD wDataSize) {
    if (Command.wSubCmdID != SERVICE_SUB_OPERATE_RESULT) return true;
    // Done before decoding, so the user can try again even if the reply is malformed or reports a
    // failure. In both cases the typed text stays.
    EnableInputs(true);
    tagOperateResultText Result;
    if (!DecodeOperateResult(pData, wDataSize, Result, m_Page.pszSource)) return false;
    if (!Result.bSuccess) return true;
    // Must precede the clearing below: the logon page reads m_cbPendingChange and m_szNewDigest in
    // this call, and would otherwise skip the update.
    OnPasswordChanged();
    m_cbPendingChange = 0;
    m_szOldDigest[0] = 0;
    m_szNewDigest[0] = 0;
    for (CSkinEditEX* pEdit : {&m_edOld, &m_edNew, &m_edConfirm}) pEdit->SetWindowText(L"");
    return true;
}

HBRUSH CServiceModifyPassword::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (nCtlColor == CTLCOLOR_EDIT) {
        pDC->SetBkColor(RGB(231, 234, 243));
        return (HBRUSH)m_brEdit.GetSafeHandle();
    }
    return CServiceItem::OnCtlColor(pDC, pWnd, nCtlColor);
}

CServiceModifyPasswordLogon::CServiceModifyPasswordLogon()
    : CServiceModifyPassword({IDD_SERVICE_PASSWORD_LOGON, IDC_LOGON_PASSWORD_OLD, IDC_LOGON_PASSWORD_NEW,
                              IDC_LOGON_PASSWORD_CONFIRM, IDC_LOGON_PASSWORD_SUBMIT,
                              SERVICE_SUB_MODIFY_LOGON_PASSWORD, 1, L"ServiceModifyPasswordLogon"}) {}

// Keeps the shared token in step with the new password. Without it the next change in the same
// session would compare the old password with an outdated digest and be refused with code 2. The
// token must have room for all 33 characters copied.
void CServiceModifyPasswordLogon::OnPasswordChanged() {
    if (m_cbPendingChange == 1)
        memcpy(g_GlobalUnits.m_LogonUser.szPasswordToken, m_szNewDigest, sizeof(m_szNewDigest));
}

CServiceModifyPasswordBank::CServiceModifyPasswordBank()
    : CServiceModifyPassword({IDD_SERVICE_PASSWORD_BANK, IDC_BANK_PASSWORD_OLD, IDC_BANK_PASSWORD_NEW,
                              IDC_BANK_PASSWORD_CONFIRM, IDC_BANK_PASSWORD_SUBMIT, SERVICE_SUB_MODIFY_BANK_PASSWORD, 2,
                              L"ServiceModifyPasswordBank"}) {}

// May be called before the window exists, in which case the value is only remembered and no focus
// is set.
void CServiceModifyPasswordBank::SetReturnButton(WORD wButton) {
    m_wReturnButton = wButton;
    if (m_edOld.GetSafeHwnd() != nullptr) m_edOld.SetFocus();
}

void CServiceModifyPasswordBank::OnPasswordChanged() {
    g_GlobalUnits.m_LogonUser.cbBankPasswordSet = 1;
    if (m_wReturnButton != 0) {
        // Mimics a click on the parent's button: the id is a WORD, so the high half of wParam is
        // 0, which is BN_CLICKED. Posting lets this reply handler finish before the parent reacts.
        // The id is then cleared, so the return happens once per SetReturnButton call.
        GetParent()->PostMessage(WM_COMMAND, m_wReturnButton, m_wReturnButton);
        m_wReturnButton = 0;
    }
    CDlgControlBar* pControlBar = CDlgControlBar::GetInstance();
    // Without a control bar there are no rooms to notify, and the work above is already done.
    if (pControlBar == nullptr) return;
    for (WORD i = 0; i < MAX_ROOM_VIEW_ITEM; i++) {
        CRoomPage* pRoom = pControlBar->GetRoomViewItem(i);
        // Slots may be empty, so each one is tested; every room page found gets the same message
        // without data.
        if (pRoom != nullptr) pRoom->SendShopData(2, 5, nullptr, 0);
    }
}
