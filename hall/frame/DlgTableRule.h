// The "房间设置" dialog: the rules a table must meet before the user sits down.
#pragma once
#include "controls/SkinDialog.h"
#include "controls/SkinButton.h"
#include "hall/frame/SystemOption.h"

#define IDD_TABLE_RULE 182

class CDlgTableRule : public CRgnDialog {
public:
    explicit CDlgTableRule(CWnd* pParent = nullptr);
    ~CDlgTableRule() override;

    void SetOptionRecords(tagServerOption* pServerOption, tagKindOption* pKindOption) {
        m_pServerOption = pServerOption;
        m_pKindOption = pKindOption;
    }
    virtual const wchar_t* GetRuleTitle() { return L"桌子规则选项"; }
    virtual const wchar_t* GetRuleName() { return L"桌子规则"; }

    // A rate typed in percent (at most two decimals kept) as hundredths; false
    // for text that is not a number from 0 to 100.
    static bool ParseRate(const wchar_t* pszText, WORD& wRate);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool CheckInput();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

public:
    CBrush m_brBack;
    CBrush m_brEdit;
    CSkinButton m_btOK;
    CSkinButton m_btCancel;
    CCheckButton m_ckWinRate;
    CCheckButton m_ckFleeRate;
    CCheckButton m_ckScore;
    CCheckButton m_ckSameIP;
    CCheckButton m_ckPassword;
    bool m_bPassword;
    bool m_bLimitWin;
    bool m_bLimitFlee;
    bool m_bLimitScore;
    bool m_bLimitDetest;
    bool m_bCheckSameIP;
    WORD m_wWinRate;
    WORD m_wFleeRate;
    INT m_lMaxScore;
    INT m_lLessScore;
    WCHAR m_szPassword[33];
    tagServerOption* m_pServerOption;
    tagKindOption* m_pKindOption;
};
