// The game framework's process-wide options.
#include "GlobalOption.h"
#include <shellapi.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "framework/framework.h"
#include "controls/SkinResourceManager.h"
#include "components/courier/Courier.h"
#include "IClientKernel.h"

#define SOURCE_NAME L"GlobalOption.cpp"

CGlobalOption g_GlobalOption;

namespace {
const wchar_t kSection[] = L"GlobalOption";
wchar_t g_szPageHost[128] = L"http://127.0.0.1";
PFN_PAGE_SHELL g_pfnShell = ::ShellExecuteW;

// Formats into the buffer only when the whole text fits; else it is left empty.
bool FormatWhole(wchar_t* pszBuffer, size_t nCount, const wchar_t* pszFormat, ...) {
    va_list Args;
    va_start(Args, pszFormat);
    int nLength = _vsnwprintf(pszBuffer, nCount, pszFormat, Args);
    va_end(Args);
    // _vsnwprintf returns a negative number when the text is too long, and exactly nCount when it
    // fits without its terminating zero. With nCount 128, 127 characters pass and 128 are refused.
    if (nLength < 0 || (size_t)nLength >= nCount) {
        pszBuffer[0] = 0;
        return false;
    }
    return true;
}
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
        // Each current value serves as the default, so an entry missing from the profile changes
        // nothing. Any non-zero number is stored as 1.
        m_cbShowInOutMessage = pApp->GetProfileInt(kSection, L"ShowInOutMessage", m_cbShowInOutMessage) != 0 ? 1 : 0;
        m_crChatColor = (COLORREF)pApp->GetProfileInt(kSection, L"ChatTX", (int)m_crChatColor);
        m_dwMsgNormal = pApp->GetProfileInt(kSection, L"MsgNormal", (int)m_dwMsgNormal);
    }
    // The profile values are already in place here; a failure from this point on only leaves the
    // program folder as it was.
    if (!CSkinResourceManager::LoadSkinResource()) return;
    wchar_t szPath[MAX_PATH] = L"";
    DWORD dwLength = GetModuleFileNameW(nullptr, szPath, MAX_PATH);
    // A result equal to MAX_PATH means the path was truncated, so it is not used.
    if (dwLength == 0 || dwLength >= MAX_PATH) return;
    wchar_t* pszSlash = wcsrchr(szPath, L'\\');
    if (pszSlash == nullptr) return;
    // Cuts behind the last backslash and keeps it: C:\Games\Table.exe becomes C:\Games\, ready for
    // a file name to be appended.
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
    // Without a kernel the previously built address is returned unchanged, whereas a kernel
    // without table info yields an empty string.
    if (pIClientKernel == nullptr) return m_szPageAddress;
    const tagTableInfo* pInfo = pIClientKernel->GetTableInfo();
    m_szPageAddress[0] = 0;
    if (pInfo == nullptr) return m_szPageAddress;
    const wchar_t* pszPage = uResourceID == PAGE_RESOURCE_AD ? L"AdPage.aspx" : L"GlobalPage.aspx";
    // Ids 1000 to 1005 also carry the client's UID and key; 999 or 1006 gets the short form.
    const wchar_t* pszFormat = uResourceID >= 1000 && uResourceID <= 1005
                                   ? L"%s/%s?ResourceID=%u&UserStationID=%lu&LobbyStationID=%lu&LobbyVersion=%lu"
                                     L"&KindID=%u&ServerID=%u&ClientUID=%s&ClientKey=%s"
                                   : L"%s/%s?ResourceID=%u&UserStationID=%lu&LobbyStationID=%lu&LobbyVersion=%lu"
                                     L"&KindID=%u&ServerID=%u";
    // Both formats share this argument list, so its order must follow the longer one. The short
    // format ends at ServerID and ignores the last two arguments.
    if (!FormatWhole(m_szPageAddress, ARRAYSIZE(m_szPageAddress), pszFormat, g_szPageHost, pszPage, uResourceID,
                     (unsigned long)pInfo->dwUserStationID, (unsigned long)pInfo->dwLobbyStationID,
                     (unsigned long)pInfo->dwLobbyVersion, (unsigned)pInfo->wKindID, (unsigned)pInfo->wServerID,
                     m_szClientUID, pInfo->szClientKey))
        AssertCode(false, SOURCE_NAME, __LINE__);
    return m_szPageAddress;
}

const wchar_t* CGlobalOption::GetPartyAddress(WORD wPartyID, IClientKernel* pIClientKernel) {
    // Uses the same buffer as GetPageAddress, so a pointer returned earlier by either method now
    // shows the new text. Unlike there, a null kernel also clears it.
    m_szPageAddress[0] = 0;
    const tagTableInfo* pInfo = pIClientKernel != nullptr ? pIClientKernel->GetTableInfo() : nullptr;
    if (pInfo == nullptr) return m_szPageAddress;
    if (!FormatWhole(m_szPageAddress, ARRAYSIZE(m_szPageAddress),
                     L"%s/PartyPage.aspx?PartyID=%u&UserStationID=%lu&LobbyStationID=%lu&LobbyVersion=%lu"
                     L"&ClientUID=%s&ClientKey=%s",
                     g_szPageHost, (unsigned)wPartyID, (unsigned long)pInfo->dwUserStationID,
                     (unsigned long)pInfo->dwLobbyStationID, (unsigned long)pInfo->dwLobbyVersion, m_szClientUID,
                     pInfo->szClientKey))
        AssertCode(false, SOURCE_NAME, __LINE__);
    return m_szPageAddress;
}

bool CGlobalOption::OpenPage(const wchar_t* pszAddress) {
    // The address builders report failure as an empty string, which stops here before the shell is
    // called.
    if (pszAddress == nullptr || pszAddress[0] == 0) return false;
    // ShellExecuteW returns a value above 32 on success and an error code up to 32 otherwise; a
    // replacement function must follow the same convention.
    return (INT_PTR)g_pfnShell(nullptr, L"open", pszAddress, nullptr, nullptr, SW_SHOWDEFAULT) > 32;
}

// Returns the function in use before, so a caller can put it back later; null selects
// ShellExecuteW again.
PFN_PAGE_SHELL CGlobalOption::SetShellFunction(PFN_PAGE_SHELL pfnShell) {
    PFN_PAGE_SHELL pfnOld = g_pfnShell;
    g_pfnShell = pfnShell != nullptr ? pfnShell : ::ShellExecuteW;
    return pfnOld;
}

void CGlobalOption::SetPageHost(const wchar_t* pszHost) {
    if (pszHost == nullptr) return;
    // wcsncpy writes no terminating zero when the host has 127 or more characters, so the last
    // element is set separately. Longer hosts are cut to 127. The formats add the slash after the
    // host themselves.
    wcsncpy(g_szPageHost, pszHost, 127);
    g_szPageHost[127] = 0;
}

const wchar_t* CGlobalOption::GetPageHost() { return g_szPageHost; }
