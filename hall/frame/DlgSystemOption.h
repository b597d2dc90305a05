// The "系统设置" dialog: five of the lobby's global options.
#pragma once
#include "controls/GlassDialog.h"
#include "controls/SkinButton.h"

#define IDD_SYSTEM_OPTION 183

// Holds working copies of the options, loaded when the dialog opens and written back on OK.
class CDlgSystemOption : public CGlassDialog {
public:
    explicit CDlgSystemOption(CWnd* pParent = nullptr);
    ~CDlgSystemOption() override;

    // Returns the first button for an unknown identifier.
    CCheckButton& GetCheck(UINT uID);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DrawView(Gdiplus::Graphics& graphics, int nWidth, int nHeight) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

public:
    // 1 all players, 2 friends, 3 nobody.
    INT m_nInviteMode;
    // 1 saves nothing, 2 the account, 3 account and password.
    INT m_nAcountsRule;
    bool m_bWndTopMost;
    bool m_bAutoRun;
    bool m_bHideToTaryIcon;
    CBrush m_brBack;
    CBrush m_brEdit;
    CFont m_BoldFont;
    // Same order as the control table in the .cpp file.
    CCheckButton m_Checks[10];
    CSkinButton m_btOK;
    CSkinButton m_btCancel;
    CSkinButton m_btClose;
};
