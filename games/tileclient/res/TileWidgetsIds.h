// Resource ids of TileClient's widgets (TileWidgets.rc).
#pragma once

#define IDD_GAME_OPTION 175
#define IDC_OPTION_LOOKON 1000
#define IDC_OPTION_ANIMATE 1001
#define IDC_OPTION_SOUND 1002
#define IDC_OPTION_BG_MUSIC 1003
