// The download dialog's template and control ids.
#pragma once
#define IDD_DOWNLOAD 211
#define IDC_DOWNLOAD_PREV 1065
#define IDC_DOWNLOAD_NEXT 1067
#define IDC_DOWNLOAD_CANCEL_ONE 1012
#define IDC_DOWNLOAD_RETRY 1013
#define IDC_DOWNLOAD_CLOSE 1025
#define IDC_DOWNLOAD_MIN 1145
