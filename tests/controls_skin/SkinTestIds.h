// Dialog templates and control ids of the skin tests.
#pragma once

#define IDD_SKIN_FULL      100   // system menu, minimise and maximise boxes
#define IDD_SKIN_SYSMENU   101   // system menu only
#define IDD_SKIN_MINONLY   102   // system menu and minimise box
#define IDD_SKIN_PLAIN     103   // no system menu
#define IDD_RGN_DIALOG     110   // system menu and minimise box
#define IDD_RGN_CLOSEONLY  111   // system menu only
#define IDD_DEMO           120

#define IDC_DEMO_OK        1001
#define IDC_DEMO_CANCEL    1002
#define IDC_DEMO_CHECK     1003
#define IDC_DEMO_RADIO1    1004
#define IDC_DEMO_RADIO2    1005
#define IDC_DEMO_TEXT      1006
#define IDC_DEMO_FLASH     1007
