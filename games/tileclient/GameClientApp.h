// CGameClientApp: TileClient's application on the game frame; it makes the
// mahjong dialog with its view.
#pragma once
#include "GameFrameApp.h"

class CGameClientApp : public CGameFrameApp {
public:
    CGameClientApp();
    CGameFrameDlg* CreateGameFrameDlg() override;
};
