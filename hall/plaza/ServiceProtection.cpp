/*
 * Lets the user choose three questions, type an answer to each and send the set to the logon
 * server. Typing and submitting share CheckAnswer, which turns the combo's selected index into a
 * rule through kQuestions, tests the text and writes the verdict into the row's hint. After a
 * successful send both buttons stay disabled until OnServiceRead sees an operate result or
 * OnServiceIdle is called. The combo index doubles as the table index, so list and table must keep
 * the same order.
 */
#include "hall/plaza/ServiceProtection.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/HallPictures.h"
#include "components/courier/Courier.h"
#include "components/courier/HintMsgBox.h"
#include "shared/baselib/ZQEncrypt.h"

namespace {
const struct {
    const wchar_t* pszQuestion;
    int nRule;
} kQuestions[PROTECTION_QUESTION_COUNT] = {
    {L"您母亲的姓名是？", PROTECTION_RULE_NAME},       {L"您的真实姓名是？", PROTECTION_RULE_NAME},
    {L"您配偶的姓名是？", PROTECTION_RULE_NAME},       {L"您父亲的生日是？", PROTECTION_RULE_BIRTHDAY},
    {L"您配偶的生日是？", PROTECTION_RULE_BIRTHDAY},   {L"您的生日是？", PROTECTION_RULE_BIRTHDAY},
    {L"您的小学校名是？", PROTECTION_RULE_LENGTH},     {L"您的出生地是？", PROTECTION_RULE_LENGTH},
    {L"您的职业是？", PROTECTION_RULE_LENGTH},         {L"您的电话号码后四位是？", PROTECTION_RULE_LENGTH},
};
// Element i of these three arrays belongs to the same row as m_cbQuestions[i] and m_edAnswers[i].
const UINT kQuestionIDs[3] = {IDC_PROTECTION_QUESTION_1, IDC_PROTECTION_QUESTION_2, IDC_PROTECTION_QUESTION_3};
const UINT kAnswerIDs[3] = {IDC_PROTECTION_ANSWER_1, IDC_PROTECTION_ANSWER_2, IDC_PROTECTION_ANSWER_3};
const UINT kHintIDs[3] = {IDC_PROTECTION_HINT_1, IDC_PROTECTION_HINT_2, IDC_PROTECTION_HINT_3};

// Does not test its input, so callers must pass digits only. "1981" builds up as 1, 19, 198, 1981.
int Number(const wchar_t* psz, size_t nChars) {
    int n = 0;
    for (size_t i = 0; i < nChars; i++) n = n * 10 + (psz[i] - L'0');
    return n;
}
}  // namespace

const wchar_t* GetProtectionQuestion(int nIndex) {
    return nIndex >= 0 && nIndex < PROTECTION_QUESTION_COUNT ? kQuestions[nIndex].pszQuestion : L"";
}

int GetProtectionRule(int nIndex) {
    return nIndex >= 0 && nIndex < PROTECTION_QUESTION_COUNT ? kQuestions[nIndex].nRule : PROTECTION_RULE_NAME;
}

bool CServicePasswordProtection::IsBirthday(const wchar_t* pszText) {
    const size_t n = wcslen(pszText);
    // Year and month need six characters; the day is the last two.
    if (n < 6) return false;
    for (size_t i = 0; i < n; i++)
        if (pszText[i] < L'0' || pszText[i] > L'9') return false;
    // The digits were checked above, as Number needs. 19810618 splits into year 1981, month 6 and
    // day 18.
    const int nYear = Number(pszText, 4), nMonth = Number(pszText + 4, 2), nDay = Number(pszText + n - 2, 2);
    return nYear >= 1900 && nYear <= 2010 && nMonth >= 1 && nMonth <= 12 && nDay >= 1 && nDay <= 31;
}

// The hints are string literals, so the pointer stays valid after the answer buffer is wiped and
// nobody frees it. An unknown rule is treated as the name rule.
const wchar_t* CheckProtectionAnswer(int nRule, const wchar_t* pszAnswer) {
    switch (nRule) {
    case PROTECTION_RULE_BIRTHDAY:
        return CServicePasswordProtection::IsBirthday(pszAnswer) ? nullptr : L"(必须为8位数字生日，例如：19810618)";
    case PROTECTION_RULE_LENGTH: return wcslen(pszAnswer) >= 2 ? nullptr : L"(必须为两个以上的汉字)";
    default: return g_GlobalUnits.CheckRealName(pszAnswer) ? nullptr : L"(必须为两个以上的汉字)";
    }
}

BEGIN_MESSAGE_MAP(CServicePasswordProtection, CServiceItem)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CServicePasswordProtection::CServicePasswordProtection() : CServiceItem(IDD_SERVICE_PROTECTION) {
    m_brEdit.CreateSolidBrush(RGB(231, 234, 243));
}

BOOL CServicePasswordProtection::OnInitDialog() {
    CServiceItem::OnInitDialog();
    HINSTANCE hRes = GetHallResInstance();
    const UINT uButtonImage = (UINT)g_GlobalUnits.m_HallResourceTable.uResource[101];
    m_btOK.SubclassDlgItem(IDOK, this);
    m_btCancel.SubclassDlgItem(IDCANCEL, this);
    m_btOK.SetButtonImage(uButtonImage, hRes, false, true, RGB(255, 0, 255));
    m_btCancel.SetButtonImage(uButtonImage, hRes, false, true, RGB(255, 0, 255));
    m_btOK.SetTextColor(RGB(0, 50, 101), RGB(255, 255, 255), false);
    m_btCancel.SetTextColor(RGB(154, 51, 52), RGB(255, 255, 255), false);
    for (int i = 0; i < 3; i++) {
        m_edAnswers[i].SubclassDlgItem(kAnswerIDs[i], this);
        // 32 characters plus the terminator fill the 33-character buffers in CheckAnswer and in
        // the request.
        m_edAnswers[i].LimitText(32);
        CSkinComboBox& Combo = m_cbQuestions[i];
        Combo.SubclassDlgItem(kQuestionIDs[i], this);
        Combo.ResetContent();
        // FindString matches by beginning, so a question that begins an already listed one would
        // be left out and shift the later indexes away from the table.
        for (const auto& Question : kQuestions)
            if (Combo.FindString(-1, Question.pszQuestion) == CB_ERR) Combo.AddString(Question.pszQuestion);
        // All three rows start on the first question, so at least two must be changed before
        // Submit accepts them.
        Combo.SetCurSel(0);
    }
    return TRUE;
}

bool CServicePasswordProtection::CheckAnswer(CComboBox* pCombo, CEdit* pEdit, CWnd* pHint) {
    // A missing edit is only reported; the answer then stays empty and is judged as such. A
    // missing hint ends the check, since the result could not be shown.
    if (pEdit == nullptr || pEdit->GetSafeHwnd() == nullptr) AssertCode(false, L"ServicePasswordProtection", __LINE__);
    if (pHint == nullptr || pHint->GetSafeHwnd() == nullptr) {
        AssertCode(false, L"ServicePasswordProtection", __LINE__);
        return false;
    }
    WCHAR szAnswer[33] = L"";
    const int nIndex = pCombo != nullptr && pCombo->GetSafeHwnd() != nullptr ? pCombo->GetCurSel() : -1;
    if (pEdit != nullptr && pEdit->GetSafeHwnd() != nullptr) pEdit->GetWindowText(szAnswer, 33);
    const wchar_t* pszFailure = CheckProtectionAnswer(GetProtectionRule(nIndex), szAnswer);
    SecureZeroMemory(szAnswer, sizeof(szAnswer));
    pHint->SetWindowText(pszFailure != nullptr ? pszFailure : L"(正确)");
    if (pEdit != nullptr && pEdit->GetSafeHwnd() != nullptr) pEdit->SetFocus();
    return pszFailure == nullptr;
}

// Skips buttons without a window, so it can run before OnInitDialog has subclassed them.
void CServicePasswordProtection::EnableButtons(bool bEnable) {
    for (CSkinButton* pButton : {&m_btOK, &m_btCancel})
        if (pButton->GetSafeHwnd() != nullptr) pButton->EnableWindow(bEnable);
}

BOOL CServicePasswordProtection::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT uID = LOWORD(wParam);
    if (uID == IDOK && HIWORD(wParam) == BN_CLICKED) {
        Submit();
        return TRUE;
    }
    if (HIWORD(wParam) == EN_CHANGE) {
        for (int i = 0; i < 3; i++)
            if (uID == kAnswerIDs[i]) {
                CheckAnswer(&m_cbQuestions[i], &m_edAnswers[i], GetDlgItem(kHintIDs[i]));
                return TRUE;
            }
    }
    return CServiceItem::OnCommand(wParam, lParam);
}

void CServicePasswordProtection::Submit() {
    // Checked again because choosing another question sends no EN_CHANGE, so a hint may still
    // reflect the earlier rule. The loop stops at the first failing row, where CheckAnswer has
    // left the focus.
    for (int i = 0; i < 3; i++) {
        if (!CheckAnswer(&m_cbQuestions[i], &m_edAnswers[i], GetDlgItem(kHintIDs[i]))) {
            ShowInformation(L"请按照提示输入正确答案", 0, MB_ICONINFORMATION);
            return;
        }
    }
    int nIndex[3];
    for (int i = 0; i < 3; i++) nIndex[i] = m_cbQuestions[i].GetCurSel();
    if (nIndex[0] == nIndex[1] || nIndex[0] == nIndex[2] || nIndex[1] == nIndex[2]) {
        ShowInformation(L"您不可以选择相同的问题，请重新选择", 0, MB_ICONINFORMATION);
        return;
    }
    tagPasswordProtection Request;
    // Clears the space behind the terminators too, as the full 400 bytes are sent.
    memset(&Request, 0, sizeof(Request));
    Request.dwUserID = g_GlobalUnits.m_LogonUser.dwUserID;
    for (int i = 0; i < 3; i++) {
        m_edAnswers[i].GetWindowText(Request.szAnswer[i], 33);
        WCHAR szQuestion[64] = L"";
        m_cbQuestions[i].GetWindowText(szQuestion, 64);
        CZQEncrypt::MD5Encrypt(szQuestion, Request.szQuestion[i]);
    }
    const bool bSent = SendData(LOGON_MAIN_SERVICE, SERVICE_SUB_SET_PROTECTION, &Request, sizeof(Request));
    // The answers are held as plain text here, so they are wiped whether or not the send worked.
    SecureZeroMemory(&Request, sizeof(Request));
    // A failed send leaves the buttons usable for another try.
    if (bSent) EnableButtons(false);
}

bool CServicePasswordProtection::OnServiceRead(const tagCommandHead& Command, const void* pData, WORD wDataSize) {
    // Any operate result ends the wait, success or not; the body is not looked at here.
    if (Command.wSubCmdID == SERVICE_SUB_OPERATE_RESULT) EnableButtons(true);
    return true;
}

HBRUSH CServicePasswordProtection::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // Same colour as m_brEdit, so the text background blends with the fill. The brush is a member
    // because Windows goes on using the handle after this returns.
    if (nCtlColor == CTLCOLOR_EDIT) {
        pDC->SetBkColor(RGB(231, 234, 243));
        return (HBRUSH)m_brEdit.GetSafeHandle();
    }
    HBRUSH hBrush = CServiceItem::OnCtlColor(pDC, pWnd, nCtlColor);
    const UINT uID = pWnd != nullptr ? (UINT)pWnd->GetDlgCtrlID() : 0;
    // The range test needs the three hint ids to be consecutive. It follows the base call so that
    // this text colour is the last one set.
    if (nCtlColor == CTLCOLOR_STATIC && uID >= IDC_PROTECTION_HINT_1 && uID <= IDC_PROTECTION_HINT_3)
        pDC->SetTextColor(RGB(255, 0, 0));
    return hBrush;
}
