// Resource ids of the framework demo.
#pragma once
#define IDD_DEMO_DIALOG 100
#define IDC_DEMO_ECHO 101
#define IDC_DEMO_TEXT 1001
#define IDC_DEMO_OPEN 1002
#define IDC_DEMO_CHOICE 1003
#define IDC_DEMO_STATUS 1004
