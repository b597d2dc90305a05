// Resource ids of the baccarat program's own resources (res/BaccaratProgram.rc).
#pragma once

#define IDI_BACCARAT 128

#define IDD_GAME_OPTION 175
#define IDC_ENABLE_SOUND 1002
#define IDC_ENABLE_BG_SOUND 1003
