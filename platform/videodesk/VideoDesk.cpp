// VideoDesk.dll: stand-in for the platform's video service library. It keeps
// what TableCore hands it and shows no video.
#define VIDEODESK_BUILD
#include "videodesk/VideoServiceManager.h"
#include "ModuleVersion.h"

// Keeps the state of a video session in one manager object that the rest of the process finds
// through a static pointer. Calls that change the session first append a line to a text log, which
// TakeCalls hands over and empties. SetVideoServiceInfo has to come before LoginVideoSystem,
// because login copies the stored user ID into the first control; logout clears the controls
// again.
ZQ_MODULE_VERSION(VIDEO_SERVICE, 1)

CVideoServiceManager* CVideoServiceManager::m_pVideoServiceManager = nullptr;

CVideoServiceControl::CVideoServiceControl() : m_dwUserID(0) {}
CVideoServiceControl::~CVideoServiceControl() {}

CVideoServiceManager::CVideoServiceManager()
    : m_pIKernelService(nullptr), m_pIMessageProxy(nullptr), m_pIShopManager(nullptr), m_dwUserID(0),
      m_dwVideoValue2(0), m_wVideoValue1(0), m_bLoggedIn(false), m_bFullScreen(false) {
    // Only the first manager registers itself; a later one works but is not reachable through the
    // static pointer.
    if (m_pVideoServiceManager == nullptr) m_pVideoServiceManager = this;
}

CVideoServiceManager::~CVideoServiceManager() {
    // Destroying an unregistered manager must leave the registered one in place, hence the
    // comparison.
    if (m_pVideoServiceManager == this) m_pVideoServiceManager = nullptr;
}

std::wstring CVideoServiceManager::TakeCalls() {
    std::wstring strCalls;
    // Swapping with an empty string returns the log and resets it in one step, so no line is
    // delivered twice.
    strCalls.swap(m_strCalls);
    return strCalls;
}

bool CVideoServiceManager::SetKernelService(IZQUnknown* pIUnknownEx) {
    Note(pIUnknownEx != nullptr ? L"SetKernelService 1" : L"SetKernelService 0");
    m_pIKernelService = pIUnknownEx;
    return pIUnknownEx != nullptr;
}

bool CVideoServiceManager::SetMessageProxy(IZQUnknown* pIUnknownEx) {
    Note(pIUnknownEx != nullptr ? L"SetMessageProxy 1" : L"SetMessageProxy 0");
    m_pIMessageProxy = pIUnknownEx;
    return pIUnknownEx != nullptr;
}

bool CVideoServiceManager::SetVideoServiceInfo(DWORD dwUserID, DWORD dwVideoValue2, WORD wVideoValue1) {
    Note(L"SetVideoServiceInfo " + std::to_wstring(dwUserID) + L" " + std::to_wstring(dwVideoValue2) + L" " +
         std::to_wstring(wVideoValue1));
    m_dwUserID = dwUserID;
    m_dwVideoValue2 = dwVideoValue2;
    m_wVideoValue1 = wVideoValue1;
    return true;
}

void CVideoServiceManager::LoginVideoSystem() {
    Note(L"LoginVideoSystem");
    m_bLoggedIn = true;
    // An ID of 0 marks a control without a player, so login without a user leaves control 0 as it
    // was.
    if (m_dwUserID != 0) m_VideoControls[0].m_dwUserID = m_dwUserID;
}

void CVideoServiceManager::SetFullScreenGame(bool bFullScreen) {
    Note(bFullScreen ? L"SetFullScreenGame 1" : L"SetFullScreenGame 0");
    m_bFullScreen = bFullScreen;
}

void CVideoServiceManager::LogoutVideoSystem() {
    Note(L"LogoutVideoSystem");
    m_bLoggedIn = false;
    // m_dwUserID itself is kept, so a new login fills control 0 again without another
    // SetVideoServiceInfo.
    for (int i = 0; i < VIDEO_CONTROL_COUNT; i++) m_VideoControls[i].m_dwUserID = 0;
}

bool CVideoServiceManager::SetShopManager(IZQUnknown* pIUnknownEx) {
    Note(pIUnknownEx != nullptr ? L"SetShopManager 1" : L"SetShopManager 0");
    m_pIShopManager = pIUnknownEx;
    return pIUnknownEx != nullptr;
}

CVideoServiceControl* CVideoServiceManager::GetVideoServiceControl(WORD wIndex) {
    if (wIndex >= VIDEO_CONTROL_COUNT) return nullptr;
    return m_VideoControls[wIndex].m_dwUserID != 0 ? &m_VideoControls[wIndex] : nullptr;
}
