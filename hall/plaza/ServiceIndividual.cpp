/*
 * Lets a player enter four identity fields once and locks the page when the server's record has
 * them all. Opening the page or clicking refresh requests that record; the reply lands in
 * m_Stored, which ShowValues copies into the edits. A submission passes local checks and a
 * confirmation, is sent, and waits in m_Pending until OnServiceRead gets the result. Whether the
 * page can be edited is derived from m_Stored through IsComplete, so m_Stored must be updated
 * before ShowValues or SetBusy runs.
 */
#include "hall/plaza/ServiceIndividual.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/HallPictures.h"
#include "components/courier/HintMsgBox.h"

BEGIN_MESSAGE_MAP(CServiceModifyIndividual, CServiceItem)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CServiceModifyIndividual::CServiceModifyIndividual() : CServiceItem(IDD_SERVICE_INDIVIDUAL), m_bPending(false) {
    // Zeroed records give ShowValues empty strings to display, and make IsComplete false, until
    // the first reply arrives.
    memset(&m_Stored, 0, sizeof(m_Stored));
    memset(&m_Pending, 0, sizeof(m_Pending));
    m_brEdit.CreateSolidBrush(RGB(231, 234, 243));
}

BOOL CServiceModifyIndividual::OnInitDialog() {
    CServiceItem::OnInitDialog();
    HINSTANCE hRes = GetHallResInstance();
    const UINT uButtonImage = (UINT)g_GlobalUnits.m_HallResourceTable.uResource[101];
    struct {
        CSkinButton* pButton;
        UINT uID;
        COLORREF crText;
        int x;
    } const kButtons[] = {{&m_btRefresh, IDC_INDIVIDUAL_REFRESH, RGB(50, 103, 51), 61},
                          {&m_btOK, IDOK, RGB(0, 50, 101), 150},
                          {&m_btCancel, IDCANCEL, RGB(154, 51, 52), 240}};
    for (const auto& Button : kButtons) {
        Button.pButton->SubclassDlgItem(Button.uID, this);
        Button.pButton->SetButtonImage(uButtonImage, hRes, false, true, RGB(255, 0, 255));
        Button.pButton->SetTextColor(Button.crText, RGB(255, 255, 255), false);
        Button.pButton->SetWindowPos(nullptr, Button.x, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_edIDCard.SubclassDlgItem(IDC_INDIVIDUAL_IDCARD, this);
    m_edTelephone.SubclassDlgItem(IDC_INDIVIDUAL_TELEPHONE, this);
    m_edRealName.SubclassDlgItem(IDC_INDIVIDUAL_NAME, this);
    m_edAddress.SubclassDlgItem(IDC_INDIVIDUAL_ADDRESS, this);
    // The limits match the buffers Submit reads into, less the terminator: 18 characters for the
    // buffer of 19, 31 for those of 32.
    m_edIDCard.LimitText(18);
    m_edTelephone.LimitText(31);
    m_edRealName.LimitText(31);
    m_edAddress.LimitText(31);
    // ShowValues must come before the request: with m_Stored still empty it enables the edits,
    // which would undo the lock SetBusy(true) puts on while the reply is awaited.
    ShowValues();
    SendMessage(DM_SETDEFID, 0, 0);
    DWORD dwUserID = g_GlobalUnits.m_LogonUser.dwUserID;
    if (SendData(LOGON_MAIN_SERVICE, SERVICE_SUB_GET_INDIVIDUAL, &dwUserID, sizeof(dwUserID))) SetBusy(true);
    m_edRealName.SetFocus();
    // FALSE tells the dialog manager not to move the focus to its own first choice.
    return FALSE;
}

// One empty field is enough to keep the page editable, so a partly filled record can still be
// completed.
bool CServiceModifyIndividual::IsComplete() const {
    return m_Stored.szIDCard[0] != 0 && m_Stored.szRealName[0] != 0 && m_Stored.szTelephone[0] != 0 &&
           m_Stored.szAddress[0] != 0;
}

// Overwrites whatever is typed in the edits with m_Stored, then locks or unlocks them and the OK
// button to match.
void CServiceModifyIndividual::ShowValues() {
    m_edIDCard.SetWindowText(m_Stored.szIDCard);
    m_edRealName.SetWindowText(m_Stored.szRealName);
    m_edTelephone.SetWindowText(m_Stored.szTelephone);
    m_edAddress.SetWindowText(m_Stored.szAddress);
    const bool bComplete = IsComplete();
    for (CWnd* pWnd : {(CWnd*)&m_edIDCard, (CWnd*)&m_edRealName, (CWnd*)&m_edTelephone, (CWnd*)&m_edAddress,
                       (CWnd*)&m_btOK})
        pWnd->EnableWindow(!bComplete);
    // A complete record also clears the missing-data mark in the shared logon data. Only the value
    // 1 is reset; other values are left as they are.
    tagLogonUser& User = g_GlobalUnits.m_LogonUser;
    if (bComplete && User.cbMatchDataMissing == 1) User.cbMatchDataMissing = 0;
}

// Controls are enabled only when no request is running and the record is incomplete. With all four
// fields stored, SetBusy(false) therefore still disables them, cancel and refresh included. The
// handle test lets this run before the controls are attached.
void CServiceModifyIndividual::SetBusy(bool bBusy) {
    const bool bEnable = !bBusy && !IsComplete();
    for (CWnd* pWnd : {(CWnd*)&m_btOK, (CWnd*)&m_btCancel, (CWnd*)&m_btRefresh, (CWnd*)&m_edIDCard,
                       (CWnd*)&m_edRealName, (CWnd*)&m_edTelephone, (CWnd*)&m_edAddress})
        if (pWnd->GetSafeHwnd() != nullptr) pWnd->EnableWindow(bEnable);
}

BOOL CServiceModifyIndividual::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDOK: Submit(); return TRUE;
        case IDC_INDIVIDUAL_REFRESH: {
            DWORD dwUserID = g_GlobalUnits.m_LogonUser.dwUserID;
            // The reply to a refresh goes through ShowValues, so text typed but not submitted is
            // replaced by the stored values.
            if (SendData(LOGON_MAIN_SERVICE, SERVICE_SUB_GET_INDIVIDUAL, &dwUserID, sizeof(dwUserID))) SetBusy(true);
            return TRUE;
        }
        }
    }
    return CServiceItem::OnCommand(wParam, lParam);
}

void CServiceModifyIndividual::Refuse(const wchar_t* pszText, UINT uFocusID) {
    ShowInformation(pszText, 0, MB_ICONINFORMATION);
    GetDlgItem(uFocusID)->SetFocus();
}

// Checks run in a fixed order and stop at the first failure, with the focus put on the field
// concerned. Nothing is sent and no member changes until all of them pass and the user confirms.
void CServiceModifyIndividual::Submit() {
    tagIndividualInfo Info;
    memset(&Info, 0, sizeof(Info));
    GetDlgItemText(IDC_INDIVIDUAL_IDCARD, Info.szIDCard, 19);
    GetDlgItemText(IDC_INDIVIDUAL_NAME, Info.szRealName, 32);
    GetDlgItemText(IDC_INDIVIDUAL_TELEPHONE, Info.szTelephone, 32);
    GetDlgItemText(IDC_INDIVIDUAL_ADDRESS, Info.szAddress, 32);
    if (!g_GlobalUnits.CheckIDCardNumber(Info.szIDCard))
        return Refuse(L"请填写正确的身份证号码", IDC_INDIVIDUAL_IDCARD);
    if (!g_GlobalUnits.CheckRealName(Info.szRealName)) return Refuse(L"请填写正确的姓名", IDC_INDIVIDUAL_NAME);
    if (Info.szTelephone[0] == 0) return Refuse(L"请填写正确的电话号码", IDC_INDIVIDUAL_TELEPHONE);
    if (Info.szAddress[0] == 0) return Refuse(L"请填写正确的联系地址", IDC_INDIVIDUAL_ADDRESS);
    // The comparison ignores case, so a card number ending in x equals the same number ending in
    // X.
    if (_wcsicmp(Info.szIDCard, m_Stored.szIDCard) == 0 && _wcsicmp(Info.szRealName, m_Stored.szRealName) == 0 &&
        _wcsicmp(Info.szTelephone, m_Stored.szTelephone) == 0 && _wcsicmp(Info.szAddress, m_Stored.szAddress) == 0) {
        ShowInformation(L"资料未做任何修改", 0, MB_ICONINFORMATION);
        return;
    }
    // Any answer other than yes ends here, leaving the typed text in place for correction.
    if (ShowInformationEx(L"确认后，资料将不可再修改哦，您是否确认以上信息填写正确？“是”确定修改，“否”重新填写", 30,
                          MB_YESNO | MB_ICONINFORMATION, L"Korvel") != IDYES)
        return;
    tagModifyIndividual Request;
    // Clearing the whole structure keeps leftover stack bytes out of the message. The copies below
    // take the size of the target fields, so the fields of Info must be at least as large.
    memset(&Request, 0, sizeof(Request));
    memcpy(Request.szIDCard, Info.szIDCard, sizeof(Request.szIDCard));
    Request.dwUserID = g_GlobalUnits.m_LogonUser.dwUserID;
    memcpy(Request.szRealName, Info.szRealName, sizeof(Request.szRealName));
    memcpy(Request.szTelephone, Info.szTelephone, sizeof(Request.szTelephone));
    memcpy(Request.szAddress, Info.szAddress, sizeof(Request.szAddress));
    if (!SendData(LOGON_MAIN_SERVICE, SERVICE_SUB_MODIFY_INDIVIDUAL, &Request, sizeof(Request))) return;
    // Kept aside until the server accepts them: a refusal leaves the page editable.
    m_Pending = Info;
    m_bPending = true;
    SetBusy(true);
}

bool CServiceModifyIndividual::OnServiceRead(const tagCommandHead& Command, const void* pData, WORD wDataSize) {
    switch (Command.wSubCmdID) {
    case SERVICE_SUB_OPERATE_RESULT: {
        tagOperateResultText Result;
        // m_bPending ties the result to a submission of this page; without it, a stray success
        // would replace m_Stored with an empty or outdated m_Pending.
        if (DecodeOperateResult(pData, wDataSize, Result, L"ServiceModifyIndividual") && Result.bSuccess &&
            m_bPending) {
            m_Stored = m_Pending;
            ShowValues();
        }
        // Cleared after a refusal too, so that a later success cannot store refused data.
        // ShowValues is not called in that case, and the typed text stays.
        m_bPending = false;
        SetBusy(false);
        return true;
    }
    case SERVICE_SUB_INDIVIDUAL_INFO: {
        tagIndividualInfo Info;
        if (!DecodeIndividualInfo(pData, wDataSize, Info, L"ServiceModifyIndividual")) return false;
        m_Stored = Info;
        ShowValues();
        // Runs after ShowValues because it also sets the refresh and cancel buttons, which
        // ShowValues does not touch.
        SetBusy(false);
        return true;
    }
    }
    return true;
}

HBRUSH CServiceModifyIndividual::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // Windows asks for disabled edits with the static color code instead, so those take the base
    // class colors. The brush is a member because it must outlive this call, and the text
    // background has to match it.
    if (nCtlColor == CTLCOLOR_EDIT) {
        pDC->SetBkColor(RGB(231, 234, 243));
        return (HBRUSH)m_brEdit.GetSafeHandle();
    }
    return CServiceItem::OnCtlColor(pDC, pWnd, nCtlColor);
}
