// The notification-area icon through the shell's Shell_NotifyIconW.
#include "controls/SkinSystemTrayIcon.h"
#include <stdio.h>
#include <string.h>

// Adds, changes and removes one notification-area icon by filling a NOTIFYICONDATAW and passing it
// to a replaceable function pointer shared by all objects. InitTrayIcon comes first, since its
// window and id identify the icon in every later call. m_bShowIcon then chooses between adding and
// modifying, and makes the removal happen once.
CSkinSystemTrayIcon::PFN_NOTIFYICON CSkinSystemTrayIcon::s_pfnNotifyIcon = ::Shell_NotifyIconW;

CSkinSystemTrayIcon::PFN_NOTIFYICON CSkinSystemTrayIcon::SetNotifyIconFunction(PFN_NOTIFYICON pfnNotifyIcon) {
    PFN_NOTIFYICON pfnOld = s_pfnNotifyIcon;
    s_pfnNotifyIcon = pfnNotifyIcon != nullptr ? pfnNotifyIcon : ::Shell_NotifyIconW;
    return pfnOld;
}

CSkinSystemTrayIcon::CSkinSystemTrayIcon()
    : m_uMessage(WM_USER + 100), m_hNotifyWnd(nullptr), m_hIcon(nullptr), m_uIconID(0), m_bShowIcon(false) {
    m_szTip[0] = 0;
}

CSkinSystemTrayIcon::~CSkinSystemTrayIcon() { DeleteTrayIcon(); }

void CSkinSystemTrayIcon::PrepareData(NOTIFYICONDATAW& data, UINT uFlags) const {
    memset(&data, 0, sizeof(data));
    // The first-version structure holds a tip of 64 characters, hence the limit of 63 in the
    // copies below; the zeroed memory supplies the terminator.
    data.cbSize = NOTIFYICONDATAW_V1_SIZE;
    data.hWnd = m_hNotifyWnd;
    data.uID = m_uIconID;
    data.uFlags = uFlags;
}

// Only stores the values. Changing the window or id while an icon is shown would make later calls
// address a different icon.
bool CSkinSystemTrayIcon::InitTrayIcon(HWND hNotifyWnd, UINT uIconID, UINT uMessage) {
    m_hNotifyWnd = hNotifyWnd;
    m_uIconID = uIconID;
    m_uMessage = uMessage;
    return true;
}

// Sends the picture alone; with NIF_ICON as the only flag, the shell ignores the tip and callback
// message fields.
bool CSkinSystemTrayIcon::ShowTrayIcon(HICON hIcon) {
    m_hIcon = hIcon;
    NOTIFYICONDATAW data;
    PrepareData(data, NIF_ICON);
    data.hIcon = hIcon;
    const DWORD dwMessage = m_bShowIcon ? NIM_MODIFY : NIM_ADD;
    m_bShowIcon = true;
    s_pfnNotifyIcon(dwMessage, &data);
    return true;
}

bool CSkinSystemTrayIcon::ShowTrayIcon(HICON hIcon, const wchar_t* pszTip) {
    m_hIcon = hIcon;
    NOTIFYICONDATAW data;
    PrepareData(data, NIF_MESSAGE | NIF_ICON | NIF_TIP);
    data.uCallbackMessage = m_uMessage;
    data.hIcon = hIcon;
    // A null tip leaves szTip empty, and as NIF_TIP is set, that clears an earlier tip.
    if (pszTip != nullptr) _snwprintf(data.szTip, 63, L"%s", pszTip);
    const DWORD dwMessage = m_bShowIcon ? NIM_MODIFY : NIM_ADD;
    m_bShowIcon = true;
    s_pfnNotifyIcon(dwMessage, &data);
    return true;
}

bool CSkinSystemTrayIcon::SetIconTip(const wchar_t* pszTip) {
    m_szTip[0] = 0;
    if (pszTip != nullptr) _snwprintf(m_szTip, 127, L"%s", pszTip);
    // _snwprintf writes no terminator when the text fills the limit. A tip of 100 characters is
    // kept whole for GetIconTip, while the shell gets its first 63.
    m_szTip[127] = 0;
    if (m_bShowIcon) {
        NOTIFYICONDATAW data;
        PrepareData(data, NIF_TIP);
        _snwprintf(data.szTip, 63, L"%s", m_szTip);
        s_pfnNotifyIcon(NIM_MODIFY, &data);
    }
    return true;
}

bool CSkinSystemTrayIcon::DeleteTrayIcon() {
    if (m_bShowIcon) {
        m_bShowIcon = false;
        NOTIFYICONDATAW data;
        // Window and id are enough to remove the icon, so no field flags are set.
        PrepareData(data, 0);
        s_pfnNotifyIcon(NIM_DELETE, &data);
    }
    return true;
}
