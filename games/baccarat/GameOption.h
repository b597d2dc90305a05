// CGameOption: the baccarat option dialog (template 175): game sound and
// background sound on or off. The caller sets the two flags, runs the
// dialog and on IDOK reads them back.
#pragma once
#include "controls/SkinButton.h"
#include "controls/SkinDialog.h"
#include "games/baccarat/res/BaccaratProgramIds.h"

class CGameOption : public CRgnDialog {
public:
    explicit CGameOption(CWnd* pParent = nullptr);
    ~CGameOption() override;

    BOOL OnInitDialog() override;

    BYTE m_bEnableSound;    // game sound
    BYTE m_bEnableBGSound;  // background sound
    CSkinButton m_btOK;
    CSkinButton m_btCancel;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
