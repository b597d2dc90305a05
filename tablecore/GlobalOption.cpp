// The game framework's process-wide options.
#include "GlobalOption.h"
#include <stdio.h>
#include <string.h>

#include "framework/framework.h"
#include "controls/SkinResourceManager.h"
#include "IClientKernel.h"

CGlobalOption g_GlobalOption;

namespace {
const wchar_t kSection[] = L"GlobalOption";
wchar_t g_szPageHost[128] = L"http://127.0.0.1";
}  // namespace

CGlobalOption::CGlobalOption()
    : m_wGameGenre(0), m_cbHideUserInfo(0), m_wKindID(0), m_wServerID(0), m_dwServerOption(0), m_dwUserID(0),
      m_wPlayersToStart(0), m_dwMatchType(0), m_wStageGames(0), m_dwMinGold(0), m_cbShowInOutMessage(0),
      m_cbMatchQuit(1), m_crChatColor(0), m_dwMsgNormal(0) {
    m_szClientUID[0] = 0;
    m_szPageAddress[0] = 0;
    m_szProgramFolder[0] = 0;
}

void CGlobalOption::LoadOptions(CWinApp* pApp) {
    if (pApp != nullptr) {
        m_cbShowInOutMessage = pApp->GetProfileInt(kSection, L"ShowInOutMessage", m_cbShowInOutMessage) != 0 ? 1 : 0;
        m_crChatColor = (COLORREF)pApp->GetProfileInt(kSection, L"ChatTX", (int)m_crChatColor);
        m_dwMsgNormal = pApp->GetProfileInt(kSection, L"MsgNormal", (int)m_dwMsgNormal);
    }
    if (!CSkinResourceManager::LoadSkinResource()) return;
    wchar_t szPath[MAX_PATH] = L"";
    DWORD dwLength = GetModuleFileNameW(nullptr, szPath, MAX_PATH);
    if (dwLength == 0 || dwLength >= MAX_PATH) return;
    wchar_t* pszSlash = wcsrchr(szPath, L'\\');
    if (pszSlash == nullptr) return;
    pszSlash[1] = 0;
    wcscpy(m_szProgramFolder, szPath);
}

void CGlobalOption::SaveOptions(CWinApp* pApp) {
    if (pApp == nullptr) return;
    pApp->WriteProfileInt(kSection, L"ShowInOutMessage", m_cbShowInOutMessage);
    pApp->WriteProfileInt(kSection, L"ChatTX", (int)m_crChatColor);
    pApp->WriteProfileInt(kSection, L"MsgNormal", (int)m_dwMsgNormal);
}

const wchar_t* CGlobalOption::GetPageAddress(UINT uResourceID, IClientKernel* pIClientKernel) {
    if (pIClientKernel == nullptr) return m_szPageAddress;
    const tagTableInfo* pInfo = pIClientKernel->GetTableInfo();
    if (pInfo == nullptr) return m_szPageAddress;
    const wchar_t* pszPage = uResourceID == PAGE_RESOURCE_AD ? L"AdPage.aspx" : L"GlobalPage.aspx";
    wchar_t szAddress[1024];
    int nLength = _snwprintf(szAddress, 1023, L"%s/%s?ResourceID=%u&UserStationID=%lu&LobbyStationID=%lu&LobbyVersion=%lu"
                                              L"&KindID=%u&ServerID=%u",
                             g_szPageHost, pszPage, uResourceID, (unsigned long)pInfo->dwUserStationID,
                             (unsigned long)pInfo->dwLobbyStationID, (unsigned long)pInfo->dwLobbyVersion,
                             (unsigned)pInfo->wKindID, (unsigned)pInfo->wServerID);
    if (nLength < 0) return m_szPageAddress;
    if (uResourceID >= 1000 && uResourceID <= 1005) {
        int nMore = _snwprintf(szAddress + nLength, 1023 - nLength, L"&ClientUID=%s&ClientKey=%s", m_szClientUID,
                               pInfo->szClientKey);
        if (nMore < 0) return m_szPageAddress;
        nLength += nMore;
    }
    szAddress[nLength] = 0;
    wcscpy(m_szPageAddress, szAddress);
    return m_szPageAddress;
}

void CGlobalOption::SetPageHost(const wchar_t* pszHost) {
    if (pszHost == nullptr) return;
    wcsncpy(g_szPageHost, pszHost, 127);
    g_szPageHost[127] = 0;
}

const wchar_t* CGlobalOption::GetPageHost() { return g_szPageHost; }
