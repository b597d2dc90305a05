// The video component (VideoDesk.dll): the video service of video game
// rooms. TableCore reaches the one manager through
// CVideoServiceManager::m_pVideoServiceManager and skips every call while it
// is null; the first manager constructed in a process sets it.
#pragma once
#include <string>

#include "ZQUnknown.h"

#ifdef VIDEODESK_BUILD
#define VIDEODESK_CLASS __declspec(dllexport)
#else
#define VIDEODESK_CLASS __declspec(dllimport)
#endif

#define VIDEO_CONTROL_COUNT 100

// The video window of one player.
class VIDEODESK_CLASS CVideoServiceControl {
public:
    CVideoServiceControl();
    virtual ~CVideoServiceControl();

    DWORD m_dwUserID;   // 0: no player
};

class VIDEODESK_CLASS CVideoServiceManager {
public:
    CVideoServiceManager();
    virtual ~CVideoServiceManager();
    CVideoServiceManager(const CVideoServiceManager&) = delete;
    CVideoServiceManager& operator=(const CVideoServiceManager&) = delete;

    bool SetKernelService(IZQUnknown* pIUnknownEx);
    bool SetMessageProxy(IZQUnknown* pIUnknownEx);
    bool SetVideoServiceInfo(DWORD dwUserID, DWORD dwVideoValue2, WORD wVideoValue1);
    void LoginVideoSystem();
    void SetFullScreenGame(bool bFullScreen);
    void LogoutVideoSystem();
    bool SetShopManager(IZQUnknown* pIUnknownEx);
    // Index 0 to 99; null for an index beyond or a control without a player.
    CVideoServiceControl* GetVideoServiceControl(WORD wIndex);

    bool IsLoggedIn() const { return m_bLoggedIn; }
    bool IsFullScreenGame() const { return m_bFullScreen; }
    // The calls made since the last take, one line each ("SetFullScreenGame 1").
    std::wstring TakeCalls();
    DWORD GetUserID() const { return m_dwUserID; }

    static CVideoServiceManager* m_pVideoServiceManager;

private:
    IZQUnknown* m_pIKernelService;
    IZQUnknown* m_pIMessageProxy;
    IZQUnknown* m_pIShopManager;
    DWORD m_dwUserID;
    DWORD m_dwVideoValue2;
    WORD m_wVideoValue1;
    bool m_bLoggedIn;
    bool m_bFullScreen;
    CVideoServiceControl m_VideoControls[VIDEO_CONTROL_COUNT];
    std::wstring m_strCalls;

    void Note(const std::wstring& strCall) { m_strCalls += strCall + L"\n"; }
};
