// Resource ids of the window tests.
#pragma once
#define IDD_TEST 1000
#define IDC_NAME 1001
#define IDC_OWNERDRAW 1002
#define IDC_NOTES 1003
#define IDC_CHOICE 1004
#define IDS_PROMPT 2001
// The dialog that lives only in FwTestLib.dll.
#define IDD_LIBRARY 2000
#define IDC_LIBRARY_TEXT 2001
