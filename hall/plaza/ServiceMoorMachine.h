// The machine binding page (page 4 of the account dialog): binds the account
// to this computer or removes the binding, either with the bank password.
#pragma once
#include "hall/plaza/DlgService.h"
#include "controls/SkinEdit.h"

class CServiceMoorMachine : public CServiceItem {
public:
    CServiceMoorMachine();
    const wchar_t* GetServiceItemName() override { return L"帐号绑定"; }
    bool OnServiceRead(const tagCommandHead& Command, const void* pData, WORD wDataSize) override;
    void OnServiceIdle() override { EnableInputs(true); }

protected:
    void ShowState();
    void EnableInputs(bool bEnable);
    void Submit();

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    CBrush m_brEdit;
    CSkinEditEX m_edPassword;
    CSkinButton m_btOK, m_btCancel, m_btProtection;
};
