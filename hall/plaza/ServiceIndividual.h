// The match data page (page 2 of the account dialog): identity card, full
// name, telephone and address, entered once; read-only once the server has
// all four.
#pragma once
#include "hall/plaza/DlgService.h"
#include "controls/SkinEdit.h"

class CServiceModifyIndividual : public CServiceItem {
public:
    CServiceModifyIndividual();
    const wchar_t* GetServiceItemName() override { return L"比赛资料"; }
    bool OnServiceRead(const tagCommandHead& Command, const void* pData, WORD wDataSize) override;
    void OnServiceIdle() override { SetBusy(false); }
    const tagIndividualInfo& GetStoredInfo() const { return m_Stored; }

protected:
    bool IsComplete() const;
    void ShowValues();
    void SetBusy(bool bBusy);
    void Submit();
    void Refuse(const wchar_t* pszText, UINT uFocusID);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    tagIndividualInfo m_Stored;
    // What the last submission sent; stored once the server accepts it.
    tagIndividualInfo m_Pending;
    bool m_bPending;
    CSkinEditEX m_edIDCard, m_edTelephone, m_edRealName, m_edAddress;
    CBrush m_brEdit;
    CSkinButton m_btOK, m_btRefresh, m_btCancel;
};
