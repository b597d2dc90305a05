// CGameOption: the mahjong client's options dialog (template 175): the four
// switches background music, sound effects, lookers-on and animation. The
// caller sets the switches, runs the dialog, and on IDOK reads them back.
#pragma once
#include "controls/SkinButton.h"
#include "controls/SkinDialog.h"
#include "games/tileclient/res/TileWidgetsIds.h"

class CGameOption : public CRgnDialog {
public:
    explicit CGameOption(CWnd* pParent = nullptr);
    ~CGameOption() override;

    BOOL OnInitDialog() override;

    BYTE m_bEnableMusic;    // background music
    BYTE m_bEnableSound;    // sound effects
    BYTE m_bAllowLookon;    // lookers-on
    BYTE m_bEnableAnimate;  // animation
    CSkinButton m_btOK;
    CSkinButton m_btCancel;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
