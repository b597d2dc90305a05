// CGameClientApp: the baccarat program's application: TableCore's game
// application whose frame dialog is one CGameClientDlg.
#pragma once
#include "GameFrameApp.h"

class CGameClientApp : public CGameFrameApp {
public:
    CGameClientApp();
    ~CGameClientApp() override;

    CGameFrameDlg* CreateGameFrameDlg() override;
};
