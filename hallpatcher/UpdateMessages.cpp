/*
 * Queues status text for a window as a heap copy, because the message may be read after the
 * caller's buffer has changed.
 */
#include "hallpatcher/UpdateMessages.h"
#include <wchar.h>

void PostUpdateStatus(HWND hWnd, UINT uPercent, LPCWSTR pszText) {
    if (hWnd == nullptr || pszText == nullptr) return;
    size_t cch = wcslen(pszText);
    WCHAR* pszCopy = new WCHAR[cch + 1];
    wmemcpy(pszCopy, pszText, cch + 1);
    if (!::PostMessageW(hWnd, WM_UPDATE_STATUS, uPercent, (LPARAM)pszCopy)) delete[] pszCopy;
}

void FreeUpdateStatus(LPARAM lParam) { delete[] reinterpret_cast<WCHAR*>(lParam); }
