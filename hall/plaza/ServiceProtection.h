// The password protection page (page 5 of the account dialog): three
// different questions from a fixed list, each with an answer checked while
// it is typed; questions go as the digests of their texts.
#pragma once
#include "hall/plaza/DlgService.h"
#include "controls/SkinComboBox.h"
#include "controls/SkinEdit.h"

// The question list and each question's answer rule.
enum {
    PROTECTION_RULE_NAME,
    PROTECTION_RULE_BIRTHDAY,
    PROTECTION_RULE_LENGTH,
};
#define PROTECTION_QUESTION_COUNT 10
const wchar_t* GetProtectionQuestion(int nIndex);
// The rule of a question index; -1 (no selection) takes the name rule.
int GetProtectionRule(int nIndex);
// Null when the answer keeps the rule, else the hint that says why not.
const wchar_t* CheckProtectionAnswer(int nRule, const wchar_t* pszAnswer);

class CServicePasswordProtection : public CServiceItem {
public:
    CServicePasswordProtection();
    const wchar_t* GetServiceItemName() override { return L"密码保护"; }
    bool OnServiceRead(const tagCommandHead& Command, const void* pData, WORD wDataSize) override;
    void OnServiceIdle() override { EnableButtons(true); }
    // All digits; year (first four) 1900 to 2010, month (fifth and sixth) 1
    // to 12, day (last two) 1 to 31. Shorter than six characters fails.
    static bool IsBirthday(const wchar_t* pszText);
    bool CheckAnswer(CComboBox* pCombo, CEdit* pEdit, CWnd* pHint);

protected:
    void EnableButtons(bool bEnable);
    void Submit();

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    CBrush m_brEdit;
    CSkinComboBox m_cbQuestions[3];
    CSkinEditEX m_edAnswers[3];
    CSkinButton m_btOK, m_btCancel;
};
