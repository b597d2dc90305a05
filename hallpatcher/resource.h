// Resource ids of HallPatcher.
#pragma once
#define IDD_UPDATE_DIALOG 102
#define IDS_UPDATE_TITLE 132
#define IDC_PATCHER_HAND 1010
#define IDC_DOWNLOAD_LINK 1092
