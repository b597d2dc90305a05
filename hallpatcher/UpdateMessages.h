// What the update worker posts to the updater's dialog.
#pragma once
#include <windows.h>

#define WM_UPDATE_STATUS (WM_USER + 100)  // wParam percent, lParam a WCHAR copy (new[]) the dialog frees
#define WM_UPDATE_CLOSE (WM_USER + 103)
#define WM_UPDATE_FINISH (WM_USER + 200)  // wParam 1 close soon, 0 close after a second

// Posts the status text as a copy of its own; the copy is freed here when the
// post fails.
void PostUpdateStatus(HWND hWnd, UINT uPercent, LPCWSTR pszText);
// The copy a WM_UPDATE_STATUS carried, taken over by the receiver.
void FreeUpdateStatus(LPARAM lParam);
