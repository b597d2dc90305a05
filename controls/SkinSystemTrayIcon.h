// One icon in the taskbar's notification area for a window of the caller.
#pragma once
#include "framework/FwDefs.h"
#include <shellapi.h>
#include "controls/ControlsExport.h"

class CONTROLS_CLASS CSkinSystemTrayIcon {
public:
    CSkinSystemTrayIcon();
    virtual ~CSkinSystemTrayIcon();

    bool InitTrayIcon(HWND hNotifyWnd, UINT uIconID, UINT uMessage = WM_USER + 100);
    bool ShowTrayIcon(HICON hIcon);
    bool ShowTrayIcon(HICON hIcon, const wchar_t* pszTip);
    bool SetIconTip(const wchar_t* pszTip);
    const wchar_t* GetIconTip() const { return m_szTip; }
    bool DeleteTrayIcon();
    bool IsIconShown() const { return m_bShowIcon; }

    // The shell call every operation goes through (Shell_NotifyIconW unless
    // replaced, as tests do); returns the previous one. Null restores the shell's.
    typedef BOOL(WINAPI* PFN_NOTIFYICON)(DWORD dwMessage, PNOTIFYICONDATAW lpData);
    static PFN_NOTIFYICON SetNotifyIconFunction(PFN_NOTIFYICON pfnNotifyIcon);

protected:
    // A structure of the first version (152 bytes) with window and id.
    void PrepareData(NOTIFYICONDATAW& data, UINT uFlags) const;

    UINT m_uMessage;
    HWND m_hNotifyWnd;
    HICON m_hIcon;
    wchar_t m_szTip[128];
    UINT m_uIconID;
    bool m_bShowIcon;

    static PFN_NOTIFYICON s_pfnNotifyIcon;
};
