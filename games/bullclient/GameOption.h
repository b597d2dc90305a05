// CGameOption: the ox game's option dialog (template 195): game sound on or
// off. The caller sets m_bEnableSound, runs the dialog, and on IDOK reads
// it back. The background-sound box is kept but hidden: the game has no
// background music.
#pragma once
#include "controls/SkinButton.h"
#include "controls/SkinDialog.h"
#include "games/bullclient/res/BullDialogsIds.h"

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
