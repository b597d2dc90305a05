/*
 * Loads the logged-on user's profile from the server, offers it for editing and sends the edited
 * values back. OnInitDialog fills the lists and calls Query; the reply reaches OnServiceRead,
 * which stores it in the member fields and puts it on screen through ShowValues. Submit compares
 * the controls with those same fields and sends nothing when all of them match. The inputs are
 * locked once a request has gone out, and a reply or OnServiceIdle unlocks them. The gender also
 * lives in the shared logon user record, which ShowValues reads, so that record has to be updated
 * first.
 */
#include "hall/plaza/ServiceAccounts.h"
#include "hall/frame/BufferedPaint.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/HallPictures.h"
#include "components/courier/Courier.h"
#include "components/courier/HintMsgBox.h"

namespace {
// The text is only shown; the byte is attached to the list entry as item data, and it is what
// Submit sends and SelectByValue looks for.
const struct {
    const wchar_t* pszText;
    BYTE cbValue;
} kGenders[] = {{L"女性", 1}, {L"男性", 2}},
  kAges[] = {{L"保密", 0}, {L"15 岁以下", 10}, {L"16 - 25 岁", 20}, {L"26 - 35 岁", 30}, {L"50 岁以上", 40}};

// Finds the entry by its item data, so the order of the list does not matter. A value that no
// entry carries selects entry 0; gender 0, for example, is not in kGenders.
void SelectByValue(CComboBox& Combo, BYTE cbValue) {
    int nSelect = 0;
    for (int i = 0; i < Combo.GetCount(); i++)
        if ((BYTE)Combo.GetItemData(i) == cbValue) nSelect = i;
    Combo.SetCurSel(nSelect);
}
}  // namespace

int FillAreaCombo(CComboBox& Combo, const wchar_t* pszFile, const wchar_t* pszSection) {
    // Clearing comes first, so a section that is absent or has no COUNT leaves an empty list
    // instead of the entries of the place chosen before.
    Combo.ResetContent();
    const int nCount = (int)::GetPrivateProfileIntW(pszSection, L"COUNT", 0, pszFile);
    int nAdded = 0;
    for (int i = 0; i < nCount; i++) {
        // The key fits for every index: "Item", up to 10 digits and the terminator make 15
        // characters. A name longer than 33 characters is cut.
        WCHAR szKey[16], szName[34] = L"";
        swprintf(szKey, 16, L"Item%d", i);
        ::GetPrivateProfileStringW(pszSection, szKey, L"", szName, 34, pszFile);
        // A missing or empty item is skipped, so gaps in the numbering do no harm. FindString
        // compares prefixes without regard to case: after "ABC" the name "AB" is left out, while
        // "AB" followed by "ABC" keeps both.
        if (szName[0] == 0 || Combo.FindString(-1, szName) != CB_ERR) continue;
        Combo.AddString(szName);
        nAdded++;
    }
    return nAdded;
}

BEGIN_MESSAGE_MAP(CServiceModifyAccounts, CServiceItem)
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CServiceModifyAccounts::CServiceModifyAccounts() : CServiceItem(IDD_SERVICE_ACCOUNT_INFO), m_cbAge(0), m_cbGender(0) {
    // Empty text means "not known yet"; ShowValues leaves the matching control alone in that case.
    m_szAccount[0] = m_szSignature[0] = m_szArea[0] = m_szCity[0] = m_szProvince[0] = 0;
    m_brEdit.CreateSolidBrush(RGB(231, 234, 243));
}

// The format puts no separator after the directory, so GetProgramDirectory has to end with one.
CString CServiceModifyAccounts::GetAreaFile() const {
    CString strFile;
    strFile.Format(L"%sLobbyConfig\\AreaInfo.INI", g_GlobalUnits.GetProgramDirectory());
    return strFile;
}

// The names in one list are the section names of the next level: AREA_ROOT lists the provinces, a
// province's section its cities and a city's section its areas.
int CServiceModifyAccounts::FillProvinceList() { return FillAreaCombo(m_cbProvince, GetAreaFile(), L"AREA_ROOT"); }
int CServiceModifyAccounts::FillCityList(const wchar_t* pszProvince) {
    return FillAreaCombo(m_cbCity, GetAreaFile(), pszProvince);
}
int CServiceModifyAccounts::FillAreaList(const wchar_t* pszCity) {
    return FillAreaCombo(m_cbArea, GetAreaFile(), pszCity);
}

BOOL CServiceModifyAccounts::OnInitDialog() {
    CServiceItem::OnInitDialog();
    const UINT uButtonImage = (UINT)g_GlobalUnits.m_HallResourceTable.uResource[101];
    struct {
        CSkinButton* pButton;
        UINT uID;
        COLORREF crText;
        int x;
    } const kButtons[] = {{&m_btRefresh, IDC_ACCOUNT_REFRESH, RGB(50, 103, 51), 61},
                          {&m_btOK, IDOK, RGB(0, 50, 101), 150},
                          {&m_btCancel, IDCANCEL, RGB(154, 51, 52), 240}};
    for (const auto& Button : kButtons) {
        Button.pButton->SubclassDlgItem(Button.uID, this);
        Button.pButton->SetButtonImage(uButtonImage, GetHallResInstance(), false, true, RGB(255, 0, 255));
        Button.pButton->SetTextColor(Button.crText, RGB(255, 255, 255), false);
        // SWP_NOSIZE makes the two zeros for width and height count for nothing, so the buttons
        // keep their size.
        Button.pButton->SetWindowPos(nullptr, Button.x, 243, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_edSignature.SubclassDlgItem(IDC_ACCOUNT_SIGNATURE, this);
    m_cbAgeList.SubclassDlgItem(IDC_ACCOUNT_AGE, this);
    m_cbGenderList.SubclassDlgItem(IDC_ACCOUNT_GENDER, this);
    m_cbProvince.SubclassDlgItem(IDC_ACCOUNT_PROVINCE, this);
    m_cbCity.SubclassDlgItem(IDC_ACCOUNT_CITY, this);
    m_cbArea.SubclassDlgItem(IDC_ACCOUNT_AREA, this);
    // The limits match the buffers: 16 characters and a terminator fill the 17 of a place name,
    // and 31 and a terminator fill the 32 of the signature.
    for (CSkinComboBox* pCombo : {&m_cbProvince, &m_cbCity, &m_cbArea}) pCombo->LimitText(16);
    m_edSignature.LimitText(31);
    // AddString returns the index where the entry ended up, so the value is attached to the right
    // entry even if the list sorts itself.
    for (const auto& Gender : kGenders) m_cbGenderList.SetItemData(m_cbGenderList.AddString(Gender.pszText), Gender.cbValue);
    for (const auto& Age : kAges) m_cbAgeList.SetItemData(m_cbAgeList.AddString(Age.pszText), Age.cbValue);
    FillProvinceList();
    ShowValues();
    // Sets the default button ID to 0, which is neither IDOK (1) nor IDCANCEL (2).
    SendMessage(DM_SETDEFID, 0, 0);
    // The labels stand 30 pixels apart, at y 23, 53, 83 and so on, in the order of their IDs. An
    // ID in the range without a control is passed over.
    for (UINT uID = IDC_ACCOUNT_LABEL_FIRST; uID <= IDC_ACCOUNT_LABEL_LAST; uID++) {
        CWnd* pLabel = GetDlgItem(uID);
        if (pLabel != nullptr)
            pLabel->SetWindowPos(nullptr, 25, 23 + 30 * (int)(uID - IDC_ACCOUNT_LABEL_FIRST), 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The array order is the row order: the combos get y 48, 78, 108, 138 and 168. The signature
    // edit below continues the same spacing, 48 + 30 * 5 = 198.
    CWnd* pCombos[] = {&m_cbGenderList, &m_cbAgeList, &m_cbProvince, &m_cbCity, &m_cbArea};
    for (int i = 0; i < 5; i++)
        pCombos[i]->SetWindowPos(nullptr, 65, 48 + 30 * i, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_edSignature.SetWindowPos(nullptr, 65, 198, 279, 20, SWP_NOZORDER | SWP_NOACTIVATE);
    Query();
    return TRUE;
}

// Asks for the stored profile. The inputs are locked only if the request went out; otherwise no
// reply would come to unlock them.
void CServiceModifyAccounts::Query() {
    DWORD dwUserID = g_GlobalUnits.m_LogonUser.dwUserID;
    if (SendData(LOGON_MAIN_SERVICE, SERVICE_SUB_GET_ACCOUNT_INFO, &dwUserID, sizeof(dwUserID))) EnableInputs(false);
}

// Takes the gender from the shared logon user, not from m_cbGender. Setting a combo's text raises
// no CBN_SELCHANGE, so no list is refilled here and the order of the place names is free.
void CServiceModifyAccounts::ShowValues() {
    SelectByValue(m_cbGenderList, g_GlobalUnits.m_LogonUser.cbGender);
    SelectByValue(m_cbAgeList, m_cbAge);
    if (m_szSignature[0] != 0) m_edSignature.SetWindowText(m_szSignature);
    if (m_szArea[0] != 0) m_cbArea.SetWindowText(m_szArea);
    if (m_szCity[0] != 0) m_cbCity.SetWindowText(m_szCity);
    if (m_szProvince[0] != 0) m_cbProvince.SetWindowText(m_szProvince);
}

// The window check lets this run before the controls are subclassed, as OnServiceIdle may call it
// at a time this page does not choose.
void CServiceModifyAccounts::EnableInputs(bool bEnable) {
    for (CWnd* pWnd : {(CWnd*)&m_cbAgeList, (CWnd*)&m_cbGenderList, (CWnd*)&m_cbProvince, (CWnd*)&m_cbCity,
                       (CWnd*)&m_cbArea, (CWnd*)&m_edSignature, (CWnd*)&m_btOK, (CWnd*)&m_btCancel,
                       (CWnd*)&m_btRefresh})
        if (pWnd->GetSafeHwnd() != nullptr) pWnd->EnableWindow(bEnable);
}

BOOL CServiceModifyAccounts::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT uID = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && uID == IDOK) {
        Submit();
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && uID == IDC_ACCOUNT_REFRESH) {
        Query();
        return TRUE;
    }
    // A pick in one list refills the list one level below it, using the picked name as the section
    // name.
    if (HIWORD(wParam) == CBN_SELCHANGE && (uID == IDC_ACCOUNT_PROVINCE || uID == IDC_ACCOUNT_CITY)) {
        CComboBox& Combo = uID == IDC_ACCOUNT_PROVINCE ? (CComboBox&)m_cbProvince : (CComboBox&)m_cbCity;
        const int nItem = Combo.GetCurSel();
        if (nItem == CB_ERR) return TRUE;
        CString strText;
        // The text is read from the list entry because the edit part of a combo does not show the
        // new choice yet when CBN_SELCHANGE arrives.
        Combo.GetLBText(nItem, strText);
        if (uID == IDC_ACCOUNT_PROVINCE) {
            FillCityList(strText);
            OnCommand(MAKEWPARAM(IDC_ACCOUNT_CITY, CBN_SELCHANGE), (LPARAM)m_cbCity.GetSafeHwnd());
        } else {
            FillAreaList(strText);
        }
        return TRUE;
    }
    return CServiceItem::OnCommand(wParam, lParam);
}

// Collects the controls into local buffers of the same sizes as the member fields, so the plain
// copies further down fit. Text is compared without regard to case.
void CServiceModifyAccounts::Submit() {
    WCHAR szSignature[32], szAge[16], szArea[17], szCity[17], szProvince[17];
    GetControlText(IDC_ACCOUNT_SIGNATURE, szSignature, 32);
    GetControlText(IDC_ACCOUNT_AREA, szArea, 17);
    GetControlText(IDC_ACCOUNT_CITY, szCity, 17);
    GetControlText(IDC_ACCOUNT_PROVINCE, szProvince, 17);
    BYTE cbAge;
    const int nAge = m_cbAgeList.GetCurSel();
    if (nAge != CB_ERR) {
        cbAge = (BYTE)m_cbAgeList.GetItemData(nAge);
    } else {
        // With no entry selected the age is read from the combo's text: "28" gives 28, and text
        // that does not start with a number gives 0.
        m_cbAgeList.GetWindowText(szAge, 16);
        cbAge = (BYTE)_wtoi(szAge);
    }
    const int nGender = m_cbGenderList.GetCurSel();
    const BYTE cbGender = nGender != CB_ERR ? (BYTE)m_cbGenderList.GetItemData(nGender) : 0;
    const tagLogonUser& User = g_GlobalUnits.m_LogonUser;
    // The gender counts too, so that a change of it alone is sent.
    if (cbAge == m_cbAge && cbGender == m_cbGender && _wcsicmp(szArea, m_szArea) == 0 &&
        _wcsicmp(szCity, m_szCity) == 0 && _wcsicmp(User.szAccounts, m_szAccount) == 0 &&
        _wcsicmp(szProvince, m_szProvince) == 0 && _wcsicmp(szSignature, m_szSignature) == 0) {
        ShowInformation(L"资料未做任何修改", 0, MB_ICONINFORMATION);
        return;
    }
    // wcsncpy writes no terminator when the name fills all 31 characters, so the last element is
    // set by hand.
    wcsncpy(m_szAccount, User.szAccounts, 31);
    m_szAccount[31] = 0;
    // The fields take the new values before the server answers. They are the basis of comparison
    // for the next Submit, and on success OnServiceRead takes the gender from m_cbGender.
    wcscpy(m_szSignature, szSignature);
    wcscpy(m_szArea, szArea);
    wcscpy(m_szCity, szCity);
    wcscpy(m_szProvince, szProvince);
    m_cbAge = cbAge;
    m_cbGender = cbGender;
    tagModifyAccountInfo Request;
    // The structure is sent as raw bytes in its full size; clearing it keeps leftover stack
    // contents out of the unused ends of the texts.
    memset(&Request, 0, sizeof(Request));
    wcscpy(Request.szSignature, szSignature);
    Request.dwUserID = User.dwUserID;
    Request.cbAge = cbAge;
    Request.cbGender = cbGender;
    wcscpy(Request.szArea, szArea);
    wcscpy(Request.szCity, szCity);
    wcscpy(Request.szProvince, szProvince);
    if (SendData(LOGON_MAIN_SERVICE, SERVICE_SUB_MODIFY_ACCOUNT_INFO, &Request, sizeof(Request))) EnableInputs(false);
}

// Returns false only when the data cannot be decoded; a subcommand this page does not know is
// accepted without effect.
bool CServiceModifyAccounts::OnServiceRead(const tagCommandHead& Command, const void* pData, WORD wDataSize) {
    switch (Command.wSubCmdID) {
    case SERVICE_SUB_OPERATE_RESULT: {
        // Unlocking comes before decoding, so a result that cannot be decoded does not leave the
        // page locked.
        EnableInputs(true);
        tagOperateResultText Result;
        if (!DecodeOperateResult(pData, wDataSize, Result, L"ServiceModifyAccouts")) return false;
        if (Result.bSuccess) {
            // The shared record takes the gender only after the server has accepted it. The main
            // window is then redrawn to pick up the change.
            g_GlobalUnits.m_LogonUser.cbGender = m_cbGender;
            CWnd* pMainWnd = AfxGetMainWnd();
            if (pMainWnd != nullptr && pMainWnd->GetSafeHwnd() != nullptr) pMainWnd->Invalidate(FALSE);
        }
        return true;
    }
    case SERVICE_SUB_ACCOUNT_INFO: {
        tagAccountInfoText Info;
        if (!DecodeAccountInfo(pData, wDataSize, Info, L"ServiceModifyAccouts")) return false;
        wcscpy(m_szSignature, Info.szSignature);
        m_cbAge = Info.cbAge;
        m_cbGender = Info.cbGender;
        wcscpy(m_szArea, Info.szArea);
        wcscpy(m_szCity, Info.szCity);
        wcscpy(m_szProvince, Info.szProvince);
        // Has to come before ShowValues, which selects the gender from this record and would
        // otherwise show the former one.
        g_GlobalUnits.m_LogonUser.cbGender = Info.cbGender;
        ShowValues();
        EnableInputs(true);
        return true;
    }
    }
    return true;
}

void CServiceModifyAccounts::OnPaint() {
    PaintBuffered(this, SERVICE_PAGE_COLOR, [&](CDC& dc, const CRect&) {
        CFont* pOldFont = dc.SelectObject(GetFont());
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(255, 102, 0));
        dc.TextOut(64, 23, g_GlobalUnits.m_LogonUser.szAccounts);
        // The old font goes back before the drawing ends, so the DC is not left holding the
        // dialog's font.
        dc.SelectObject(pOldFont);
    });
}

HBRUSH CServiceModifyAccounts::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // The text background and the brush use the same colour; otherwise the characters would stand
    // on patches of another shade. The brush is a member because Windows goes on using it after
    // the return.
    if (nCtlColor == CTLCOLOR_EDIT || nCtlColor == CTLCOLOR_LISTBOX) {
        pDC->SetBkColor(RGB(231, 234, 243));
        return (HBRUSH)m_brEdit.GetSafeHandle();
    }
    return CServiceItem::OnCtlColor(pDC, pWnd, nCtlColor);
}
