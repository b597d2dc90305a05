// The logon password page (page 3 of the account dialog) and the bank
// password page (page 15 of the bank dialog): old, new and confirmation
// typed, checked against the rules, the digests sent to the logon server.
#pragma once
#include "hall/plaza/DlgService.h"
#include "controls/SkinEdit.h"

// The first rule a new password breaks, 0 when it keeps them all:
// 2 old password wrong (logon page: its digest is not pszToken; bank page,
// pszToken null: the old text is empty), 3 confirmation differs, 4 old and
// new equal, 5 shorter than 6 bytes in the ANSI code page, 6 equal to the
// account ignoring case, 7 all one character or a rising or falling run,
// 8 holds a blank.
int CheckPasswordRules(const wchar_t* pszOld, const wchar_t* pszNew, const wchar_t* pszConfirm,
                       const wchar_t* pszAccount, const wchar_t* pszToken);

class CServiceModifyPassword : public CServiceItem {
public:
    bool OnServiceRead(const tagCommandHead& Command, const void* pData, WORD wDataSize) override;
    void OnServiceIdle() override { EnableInputs(true); }
    BYTE GetPendingChange() const { return m_cbPendingChange; }

protected:
    struct tagPasswordPage {
        UINT uTemplateID;
        UINT uOldID, uNewID, uConfirmID, uSubmitID;
        WORD wSubCmdID;
        BYTE cbPendingChange;
        const wchar_t* pszSource;
    };
    explicit CServiceModifyPassword(const tagPasswordPage& Page);
    // What the bank page adds after a successful change.
    virtual void OnPasswordChanged() = 0;
    virtual bool IsBankPage() const = 0;
    void Submit();
    void EnableInputs(bool bEnable);
    void Refuse(const wchar_t* pszText, UINT uFocusID, int nStyle);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    const tagPasswordPage m_Page;
    WORD m_wReturnButton;
    BYTE m_cbPendingChange;
    WCHAR m_szOldDigest[33];
    WCHAR m_szNewDigest[33];
    CSkinEditEX m_edOld, m_edNew, m_edConfirm;
    CBrush m_brEdit;
    CSkinButton m_btSubmit;
};

class CServiceModifyPasswordLogon : public CServiceModifyPassword {
public:
    CServiceModifyPasswordLogon();
    const wchar_t* GetServiceItemName() override { return L"登录密码"; }

protected:
    void OnPasswordChanged() override;
    bool IsBankPage() const override { return false; }
};

class CServiceModifyPasswordBank : public CServiceModifyPassword {
public:
    CServiceModifyPasswordBank();
    const wchar_t* GetServiceItemName() override { return L"银行密码"; }
    // The bank dialog's tab to go back to after a successful change (0: none).
    void SetReturnButton(WORD wButton);
    WORD GetReturnButton() const { return m_wReturnButton; }

protected:
    void OnPasswordChanged() override;
    bool IsBankPage() const override { return true; }
};
