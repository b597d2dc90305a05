// The basic data page (page 1 of the account dialog): signature, age group,
// gender and home province, city and area, the places offered from the
// lobby's "AreaInfo.INI".
#pragma once
#include "hall/plaza/DlgService.h"
#include "controls/SkinComboBox.h"
#include "controls/SkinEdit.h"

// Fills the combo with the names that section pszSection of the profile file
// lists ("COUNT", "Item0".."Item<COUNT-1>"), in file order; a name is left
// out when the list already has one beginning with it. The count added.
int FillAreaCombo(CComboBox& Combo, const wchar_t* pszFile, const wchar_t* pszSection);

class CServiceModifyAccounts : public CServiceItem {
public:
    CServiceModifyAccounts();
    const wchar_t* GetServiceItemName() override { return L"基本资料"; }
    bool OnServiceRead(const tagCommandHead& Command, const void* pData, WORD wDataSize) override;
    void OnServiceIdle() override { EnableInputs(true); }
    int FillProvinceList();
    int FillCityList(const wchar_t* pszProvince);
    int FillAreaList(const wchar_t* pszCity);

protected:
    void ShowValues();
    void EnableInputs(bool bEnable);
    void Submit();
    void Query();
    CString GetAreaFile() const;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    WCHAR m_szAccount[32];
    WCHAR m_szSignature[32];
    BYTE m_cbAge;
    BYTE m_cbGender;
    WCHAR m_szArea[17];
    WCHAR m_szCity[17];
    WCHAR m_szProvince[17];
    CSkinEditEX m_edSignature;
    CSkinComboBox m_cbAgeList, m_cbGenderList, m_cbProvince, m_cbCity, m_cbArea;
    CSkinButton m_btOK, m_btCancel, m_btRefresh;
    CBrush m_brEdit;
};
