// CGameClientApp: BullClient's application object; the framework's
// CGameFrameApp makes it a game program and asks it for the main window.
#pragma once
#include "tablecore/GameFrameApp.h"

class CGameClientApp : public CGameFrameApp {
public:
    CGameClientApp();

    CGameFrameDlg* CreateGameFrameDlg() override;
};
