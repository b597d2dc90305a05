// The bank page of the bank service dialog: the carried and the bank coins,
// and in one of three modes a deposit (11), a withdrawal (12) or a transfer
// to another account (13).
#pragma once
#include "hall/plaza/DlgService.h"
#include "controls/SkinEdit.h"

// Amounts above this drop the last typed digit.
#define BANK_AMOUNT_MAX 10000000000LL

class CServiceBank : public CServiceItem {
public:
    CServiceBank();
    ~CServiceBank() override;

    const wchar_t* GetServiceItemName() override;
    bool OnServiceRead(const tagCommandHead& Command, const void* pData, WORD wDataSize) override;
    void OnServiceIdle() override { EnableInputs(true); }

    void SetBankMode(int nMode);
    int GetBankMode() const { return m_nBankMode; }
    // A query with amount 0, else a request of the mode.
    void SendBankRequest(INT64 lAmount, const wchar_t* pszPassword, const wchar_t* pszAccount);
    INT64 GetAmount() const { return m_lAmount; }
    bool IsBusy() const { return m_bBusy; }
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void EnableInputs(bool bEnable);
    // Shows a refusal and puts the focus into the edit.
    void Refuse(const wchar_t* pszText, UINT uFocusID, bool bSelectAll);
    bool CheckAmount(INT64 lLimit, const wchar_t* pszEmpty);
    void ShowControl(UINT uID, bool bShow);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnAmountChange();
    DECLARE_MESSAGE_MAP()

    UINT m_uTabControl;
    int m_nBankMode;
    INT64 m_lGold;
    INT64 m_lBankDeposit;
    INT64 m_lAmount;
    bool m_bBusy;
    CSkinButton m_btOK, m_btChangePassword, m_btCancel, m_btRefresh;
    CSkinEditEX m_edAccount, m_edPassword, m_edAmount;
    CBrush m_brEdit;
    CBrush m_brStatic;
};
