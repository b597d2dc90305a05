/*
 * Keeps the state the lobby shares (folders, settings, logged-on user, loaded components) and
 * builds page addresses, cookies, version checks and download requests from it. InitGlobalUnits
 * drives the start: it finds the program folder, derives the paths, reads the ini settings, then
 * loads the components and the skin. Until a folder is set, the settings hold the table's defaults
 * and the paths are empty. Methods returning text hand out shared buffers, so a later call can
 * change the text. The agent owns the status and download dialogs and reads folder and settings
 * from the units object.
 */
#include "hall/frame/GlobalUnits.h"
#include "hall/plaza/DlgDownLoad.h"
#include "shared/baselib/BaseLib.h"
#include "components/courier/Courier.h"
#include "components/courier/HintMsgBox.h"
#include "hall/plaza/ServerItemView.h"
#include "controls/SkinResourceManager.h"
#include "controls/SkinRichEdit.h"
#include <nb30.h>
#include <wininet.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

// Constructed in this order and destroyed in reverse, so the agent, which reads g_GlobalUnits,
// goes first. The constructor reads g_SettingItems from further down; that works because the table
// holds nothing but compile-time constants.
CGlobalUnits g_GlobalUnits;
CGlobalAgent g_GlobalAgent;

namespace {

// Indexed by GetDefaultAdImage, so the order is part of the interface: index 4 gives
// "QuitLobby.png".
const wchar_t* const g_pszDefaultAdImage[DEFAULT_AD_IMAGE_COUNT] = {
    L"SysMsg.png",     L"SeltSysMsgBack.png", L"LogonFrame.png", L"LogonNotice.png", L"QuitLobby.png",
    L"LobbyLeft.png",  L"LobbyBottom.png",    L"LobbyRight.png", L"LobbyMiddle.png",
};

// The lobby's settings: section, key, default, destination and its size.
struct tagSettingItem {
    const wchar_t* pszSection;
    const wchar_t* pszKey;
    const wchar_t* pszDefault;
    // Byte offset into tagLobbySettings, hence the BYTE pointer arithmetic where the table is
    // walked.
    size_t nOffset;
    // Size in characters, terminator included, not in bytes.
    WORD wCount;
};
// Takes offset and size from the member itself, so the two cannot drift apart. szLogonServer[1]
// gives offset 128 (64 characters of 2 bytes) and count 64. The member must be a WCHAR array,
// since a pointer would yield the wrong size.
#define SETTING(section, key, def, member) \
    {section, key, def, offsetof(tagLobbySettings, member), (WORD)(sizeof(((tagLobbySettings*)0)->member) / sizeof(WCHAR))}
// Both the constructor and LoadSettings walk this table, so a new setting needs just a field in
// tagLobbySettings and a row here.
const tagSettingItem g_SettingItems[] = {
    SETTING(L"LogonServer", L"Host1", L"127.0.0.1", szLogonServer[0]),
    SETTING(L"LogonServer", L"Host2", L"127.0.0.2", szLogonServer[1]),
    SETTING(L"LogonServer", L"Host3", L"127.0.0.3", szLogonServer[2]),
    SETTING(L"WebSite", L"SiteAddress", L"http://127.0.0.1", szWebSiteAddr),
    SETTING(L"WebSite", L"SiteRoot", L"http://127.0.0.1/", szWebSiteRoot),
    SETTING(L"WebSite", L"JumpHost", L"http://127.0.0.1", szJumpHost),
    SETTING(L"InfoServer", L"InfoHost", L"127.0.0.1", szInfoHost),
    SETTING(L"InfoServer", L"AvatarHost", L"127.0.0.1", szAvatarHost),
    SETTING(L"RichEdit", L"LinkPrefixes", L"http://127.0.0.1/", szLinkPrefixes),
    SETTING(L"Download", L"Host", L"127.0.0.1", szDownloadHost),
    SETTING(L"About", L"SiteAddress", L"http://127.0.0.1/", szAboutSite),
    SETTING(L"About", L"LinkText", L"访问Korvel官方网站", szAboutLinkText),
    SETTING(L"WebSite", L"WebHost", L"http://127.0.0.1", szWebHost),
};
#undef SETTING

// Copies at most nCount - 1 characters and cuts the rest; a null source gives an empty string.
void CopyBounded(wchar_t* pszDest, size_t nCount, const wchar_t* pszSource) {
    if (nCount == 0) return;
    _snwprintf(pszDest, nCount - 1, L"%s", pszSource != nullptr ? pszSource : L"");
    // _snwprintf leaves the text unterminated when it fills the limit, so the last element is set
    // by hand.
    pszDest[nCount - 1] = 0;
}

// A name field of a server-list record, which need not be terminated.
template <size_t N>
void CopyField(wchar_t (&szDest)[N], const WCHAR (&szField)[N]) {
    // Reads at most N - 1 characters, so an unterminated record field is not overrun; a
    // 32-character field yields up to 31 characters.
    wcsncpy(szDest, szField, N - 1);
    szDest[N - 1] = 0;
}

// Null means the real hint box is shown; see ShowLobbyInformation.
PFN_SHOW_INFORMATION g_pfnInformationHook = nullptr;

}  // namespace

// ---------------------------------------------------------------------------

CGlobalUnits::CGlobalUnits()
    : m_AvatarViewModule(L"AvatarView.dll", L"CreateAvatarView", &IID_IAvatarView, VER_IAvatarView),
      m_GameRankManagerModule(L"Courier.dll", L"CreateGameRankManager", &IID_IGameRankManager,
                              VER_IGameRankManager),
      m_HallResourceModule(L"HallRes.dll", L"CreateHallResource", &IID_IHallResource, VER_IHallResource) {
    m_szGlobalPageURL[0] = m_szAdPageURL[0] = m_szRuleURL[0] = m_szAdKindURL[0] = m_szMatchRuleURL[0] = 0;
    m_szLogonNotice[0] = 0;
    memset(&m_LogonUser, 0, sizeof(m_LogonUser));
    memset(&m_HallResourceTable, 0, sizeof(m_HallResourceTable));
    m_dBankFeeRate = 0.0;
    m_wLastServer = 0;
    m_dwLobbyVersion = LOBBY_VERSION;
    m_szSkinDirectory[0] = m_szProgramDirectory[0] = m_szConfigDirectory[0] = 0;
    m_szScratchPath[0] = m_szGameTaskConfigPath[0] = m_szServerInfoPath[0] = 0;
    memset(&m_Settings, 0, sizeof(m_Settings));
    // The defaults go in before an ini file is known, so GetSettings gives usable values even
    // ahead of SetProgramFolder.
    for (const tagSettingItem& Item : g_SettingItems)
        CopyBounded(reinterpret_cast<wchar_t*>(reinterpret_cast<BYTE*>(&m_Settings) + Item.nOffset), Item.wCount,
                    Item.pszDefault);
    // A separate copy, because SetWebSiteRoot may replace the root later while the configured
    // value stays in m_Settings.
    CopyBounded(m_szWebSiteRoot, 64, m_Settings.szWebSiteRoot);
}

CGlobalUnits::~CGlobalUnits() {
    // Released in the reverse of the order in which InitGlobalUnits loads them.
    m_HallResourceModule.FreeComponent();
    m_GameRankManagerModule.FreeComponent();
    m_AvatarViewModule.FreeComponent();
}

// Derives the paths by plain appending, which is why the folder needs its trailing backslash, then
// reads what the ini file holds.
bool CGlobalUnits::SetProgramFolder(const wchar_t* pszFolder) {
    // The margin of 32 leaves room for the longest suffix, "LobbyConfig\GameTaskConfig.ini" with
    // 30 characters. The longest accepted folder has 227 characters, giving 257, which still fits
    // MAX_PATH with its terminator.
    if (pszFolder == nullptr || pszFolder[0] == 0 || wcslen(pszFolder) + 32 >= MAX_PATH) return false;
    CopyBounded(m_szProgramDirectory, MAX_PATH, pszFolder);
    _snwprintf(m_szSkinDirectory, MAX_PATH - 1, L"%sSkin\\", m_szProgramDirectory);
    _snwprintf(m_szConfigDirectory, MAX_PATH - 1, L"%sLobbyConfig\\", m_szProgramDirectory);
    _snwprintf(m_szGameTaskConfigPath, MAX_PATH - 1, L"%sGameTaskConfig.ini", m_szConfigDirectory);
    _snwprintf(m_szServerInfoPath, MAX_PATH - 1, L"%sServerInfo.ini", m_szConfigDirectory);
    m_szSkinDirectory[MAX_PATH - 1] = m_szConfigDirectory[MAX_PATH - 1] = 0;
    m_szGameTaskConfigPath[MAX_PATH - 1] = m_szServerInfoPath[MAX_PATH - 1] = 0;
    // Must follow the path set-up above, since it reads from m_szServerInfoPath.
    LoadSettings();
    CIniFile IniFile;
    IniFile.SetIniFilePathFull(m_szServerInfoPath);
    // The stored number is kept unchecked; GetLogonServerHost and SwitchLogonServer treat a value
    // out of range as 0.
    m_wLastServer = (WORD)IniFile.ReadInt(L"ServerOption", L"LastServer", 0);
    return true;
}

void CGlobalUnits::LoadSettings() {
    CIniFile IniFile;
    IniFile.SetIniFilePathFull(m_szServerInfoPath);
    for (const tagSettingItem& Item : g_SettingItems) {
        // Points straight at the field inside m_Settings, so the value is read in place.
        wchar_t* pszValue = reinterpret_cast<wchar_t*>(reinterpret_cast<BYTE*>(&m_Settings) + Item.nOffset);
        IniFile.ReadString(Item.pszSection, Item.pszKey, pszValue, Item.wCount, Item.pszDefault);
        // A key that is present but empty also falls back to its default.
        if (pszValue[0] == 0) CopyBounded(pszValue, Item.wCount, Item.pszDefault);
    }
    // Loading again discards a root set through SetWebSiteRoot.
    CopyBounded(m_szWebSiteRoot, 64, m_Settings.szWebSiteRoot);
    // Links in the lobby's chat views open only with these prefixes.
    CRichEditCore::SetLinkPrefixes(m_Settings.szLinkPrefixes);
}

// Each step relies on the ones before it, and the first failure ends the start with false.
// Components already loaded then stay loaded until the destructor frees them.
bool CGlobalUnits::InitGlobalUnits() {
    srand((unsigned)time(nullptr));
    wchar_t szFolder[MAX_PATH] = L"";
    if (!GetProgramFolder(szFolder, MAX_PATH)) return false;
    if (!SetProgramFolder(szFolder)) return false;
    // Relative file names used from here on resolve against the program folder, wherever the lobby
    // was started from.
    SetCurrentDirectoryW(m_szProgramDirectory);
    if (!m_AvatarViewModule.LoadComponent()) return false;
    if (!m_GameRankManagerModule.LoadComponent()) return false;
    if (!m_HallResourceModule.LoadComponent()) return false;
    if (!CSkinResourceManager::LoadSkinResource()) return false;
    // Goes through the component's interface pointer, so it has to wait until that module has
    // loaded.
    m_HallResourceModule.m_pInterface->FillResourceTable(&m_HallResourceTable);
    return true;
}

// Reads the ini file on every call, so an edited station id takes effect at once; a missing one
// counts as 1. The config directory must have been set by SetProgramFolder.
int CGlobalUnits::GetStationID() {
    CIniFile IniFile;
    IniFile.SetIniFilePath(m_szConfigDirectory, L"StationInfo.ini");
    return (int)IniFile.ReadInt(L"Station", L"StationID", 1);
}

// Fills the id with the hardware address of the first network adapter NetBIOS lists. Returns the
// number of bytes copied: 6 on success, with the last 6 bytes left zero, or 0 on failure, with the
// whole id zero.
WORD CGlobalUnits::GetMachineID(BYTE cbMachineID[12]) {
    memset(cbMachineID, 0, 12);
    typedef UCHAR(APIENTRY * NETBIOS_FUNCTION)(PNCB);
    HMODULE hNetApi = nullptr;
    WORD wCopied = 0;
    // The throws serve as jumps to the common exit, so the library is freed on failure too; their
    // texts are dropped.
    try {
        hNetApi = LoadLibraryW(L"NetApi32.dll");
        if (hNetApi == nullptr) throw L"加载 NetApi32.dll 失败";
        NETBIOS_FUNCTION pfnNetbios =
            reinterpret_cast<NETBIOS_FUNCTION>(reinterpret_cast<void*>(GetProcAddress(hNetApi, "Netbios")));
        if (pfnNetbios == nullptr) throw L"无法找到 NetBios 函数";

        LANA_ENUM LanaEnum;
        memset(&LanaEnum, 0, sizeof(LanaEnum));
        NCB Ncb;
        memset(&Ncb, 0, sizeof(Ncb));
        // Lists the adapter numbers, which need not start at 0 or be consecutive; that is why
        // lana[0] is used below and not a literal 0.
        Ncb.ncb_command = NCBENUM;
        Ncb.ncb_buffer = reinterpret_cast<PUCHAR>(&LanaEnum);
        Ncb.ncb_length = sizeof(LanaEnum);
        if (pfnNetbios(&Ncb) != NRC_GOODRET) throw L"枚举网卡失败";
        if (LanaEnum.length == 0) throw L"找不到任何网卡";

        memset(&Ncb, 0, sizeof(Ncb));
        // NetBIOS wants an adapter reset before it accepts other commands from a process, so this
        // comes ahead of the status query.
        Ncb.ncb_command = NCBRESET;
        Ncb.ncb_lana_num = LanaEnum.lana[0];
        if (pfnNetbios(&Ncb) != NRC_GOODRET) throw L"重置网卡失败";

        BYTE cbStatus[348];
        memset(cbStatus, 0, sizeof(cbStatus));
        memset(&Ncb, 0, sizeof(Ncb));
        Ncb.ncb_command = NCBASTAT;
        Ncb.ncb_lana_num = LanaEnum.lana[0];
        // A call name has a fixed width padded with blanks, and "*" asks for the local adapter's
        // own status.
        memset(Ncb.ncb_callname, ' ', NCBNAMSZ);
        Ncb.ncb_callname[0] = '*';
        Ncb.ncb_buffer = cbStatus;
        Ncb.ncb_length = sizeof(cbStatus);
        if (pfnNetbios(&Ncb) != NRC_GOODRET) throw L"获取网卡状态失败";
        memcpy(cbMachineID, reinterpret_cast<ADAPTER_STATUS*>(cbStatus)->adapter_address, 6);
        wCopied = 6;
    } catch (const wchar_t*) {
    }
    if (hNetApi != nullptr) FreeLibrary(hNetApi);
    return wCopied;
}

// An index outside the table, such as a 7 left in the ini file, falls back to the first host.
const wchar_t* CGlobalUnits::GetLogonServerHost() {
    WORD wIndex = m_wLastServer < LOGON_SERVER_COUNT ? m_wLastServer : 0;
    return m_Settings.szLogonServer[wIndex];
}

// Moves round the hosts in a ring, 0 to 1 to 2 to 0, and stores the choice for the next start. An
// out-of-range 7 counts as 0 first, so the next host is 1.
bool CGlobalUnits::SwitchLogonServer() {
    WORD wCurrent = m_wLastServer < LOGON_SERVER_COUNT ? m_wLastServer : 0;
    m_wLastServer = (WORD)((wCurrent + 1) % LOGON_SERVER_COUNT);
    SaveLastServer();
    return true;
}

void CGlobalUnits::SaveLastServer() {
    // Makes sure the folder is there before the file is written; if it already exists the call
    // fails without effect.
    CreateDirectoryW(m_szConfigDirectory, nullptr);
    wchar_t szValue[16];
    _snwprintf(szValue, 15, L"%d", (int)m_wLastServer);
    szValue[15] = 0;
    CIniFile IniFile;
    IniFile.SetIniFilePathFull(m_szServerInfoPath);
    IniFile.WriteString(L"ServerOption", L"LastServer", szValue);
}

bool CGlobalUnits::GetKindProcessName(WORD wKindID, const wchar_t* pszKindName, const wchar_t* pszProcessName,
                                      wchar_t* pszBuffer, WORD wSize) {
    if (pszBuffer == nullptr || wSize == 0) return false;
    pszBuffer[0] = 0;
    // Kinds from 3000 up are named after the kind itself, so 2999 uses the process name and 3000
    // the kind name.
    const wchar_t* pszName = wKindID >= 3000 ? pszKindName : pszProcessName;
    // The test sees the full name, before the copy below can shorten it.
    if (!IsPlainFileName(pszName)) {
        AssertCode(false, L"GlobalUnits.cpp", __LINE__);
        return false;
    }
    CopyBounded(pszBuffer, wSize, pszName);
    // Cuts at the first dot, not the last: "Chess.v2.exe" becomes "Chess". A name that starts with
    // a dot ends up empty and returns false.
    wchar_t* pszDot = wcschr(pszBuffer, L'.');
    if (pszDot != nullptr) *pszDot = 0;
    return pszBuffer[0] != 0;
}

bool CGlobalUnits::GetKindProcessName(const tagGameKindInfo* pGameKind, wchar_t* pszBuffer, WORD wSize) {
    if (pGameKind == nullptr) {
        AssertCode(false, L"GlobalUnits.cpp", __LINE__);
        if (pszBuffer != nullptr && wSize > 0) pszBuffer[0] = 0;
        return false;
    }
    // These sizes must equal those of the record's fields: CopyField deduces a single N from both
    // arguments, so a field of another size no longer compiles.
    wchar_t szKindName[32], szProcessName[32];
    CopyField(szKindName, pGameKind->szKindName);
    CopyField(szProcessName, pGameKind->szProcessName);
    return GetKindProcessName(pGameKind->wKindID, szKindName, szProcessName, pszBuffer, wSize);
}

const wchar_t* CGlobalUnits::GetDefaultAdImage(UINT uIndex) {
    if (uIndex < DEFAULT_AD_IMAGE_COUNT) {
        // The path goes to one scratch buffer, so a caller who needs two images at once must copy
        // the first.
        _snwprintf(m_szScratchPath, MAX_PATH - 1, L"%sDefaultAd\\%s", m_szProgramDirectory,
                   g_pszDefaultAdImage[uIndex]);
        m_szScratchPath[MAX_PATH - 1] = 0;
    }
    return m_szScratchPath;
}

// True when the file carries a fixed version block; its contents are not looked at.
bool CGlobalUnits::HasVersionInfo(const wchar_t* pszFile) {
    if (pszFile == nullptr) return false;
    DWORD dwHandle = 0;
    DWORD dwSize = GetFileVersionInfoSizeW(pszFile, &dwHandle);
    // Size 0 means no version resource, and a larger one than the stack buffer is refused, not
    // read in part.
    if (dwSize == 0 || dwSize > 4096) return false;
    BYTE cbInfo[4096];
    if (!GetFileVersionInfoW(pszFile, 0, dwSize, cbInfo)) return false;
    VS_FIXEDFILEINFO* pFixed = nullptr;
    UINT uLength = 0;
    // The root block "\" is the VS_FIXEDFILEINFO; pFixed points into cbInfo and is valid no longer
    // than that buffer.
    if (!VerQueryValueW(cbInfo, L"\\", reinterpret_cast<void**>(&pFixed), &uLength)) return false;
    return pFixed != nullptr && uLength == sizeof(VS_FIXEDFILEINFO);
}

int CGlobalUnits::CompareGameVersion(const wchar_t* pszProcessName, DWORD dwClientVersion, bool* pbMinorDiffers) {
    // Cleared first, so a result of -1 leaves the flag false.
    if (pbMinorDiffers != nullptr) *pbMinorDiffers = false;
    if (!IsPlainFileName(pszProcessName)) {
        AssertCode(false, L"GlobalUnits.cpp", __LINE__);
        return -1;
    }
    wchar_t szPath[MAX_PATH];
    _snwprintf(szPath, MAX_PATH - 1, L"%s%s", m_szProgramDirectory, pszProcessName);
    szPath[MAX_PATH - 1] = 0;
    BYTE cbInfo[1024];
    VS_FIXEDFILEINFO* pFixed = nullptr;
    UINT uLength = 0;
    DWORD dwHandle = 0;
    DWORD dwSize = GetFileVersionInfoSizeW(szPath, &dwHandle);
    // The order matters: the size is checked before the buffer is filled, and the buffer is filled
    // before it is queried.
    bool bRead = dwSize > 0 && dwSize <= sizeof(cbInfo) && GetFileVersionInfoW(szPath, 0, dwSize, cbInfo) &&
                 VerQueryValueW(cbInfo, L"\\", reinterpret_cast<void**>(&pFixed), &uLength) &&
                 pFixed != nullptr && uLength == sizeof(VS_FIXEDFILEINFO);
    if (!bRead) {
        AssertCode(false, L"GlobalUnits.cpp", __LINE__);
        return -1;
    }
    // Bytes of the kind's version, least significant first: fourth, third,
    // minor, major.
    BYTE cbFourth = (BYTE)dwClientVersion, cbThird = (BYTE)(dwClientVersion >> 8);
    BYTE cbMinor = (BYTE)(dwClientVersion >> 16);
    bool bMinor = LOWORD(pFixed->dwFileVersionMS) == cbMinor;
    bool bFourth = LOWORD(pFixed->dwFileVersionLS) == cbFourth;
    bool bThird = HIWORD(pFixed->dwFileVersionLS) == cbThird;
    if (pbMinorDiffers != nullptr) *pbMinorDiffers = !bMinor;
    return (bMinor && bFourth && bThird) ? 1 : 0;
}

// Joins CompareGameVersion, the question to the user and the agent's download. A mismatch returns
// false even after a yes, because the program compared is still the old one and the caller must
// not go on with it.
bool CGlobalUnits::CheckGameVersion(CListServer* pListServer) {
    CListKind* pListKind = pListServer != nullptr ? pListServer->m_pListKind : nullptr;
    if (pListKind == nullptr) {
        AssertCode(false, L"GlobalUnits.cpp", __LINE__);
        return false;
    }
    tagGameKindInfo& GameKind = pListKind->m_GameKind;
    wchar_t szKindName[32], szProcessName[32];
    CopyField(szKindName, GameKind.szKindName);
    CopyField(szProcessName, GameKind.szProcessName);
    bool bMinorDiffers = false;
    int nResult = CompareGameVersion(szProcessName, GameKind.dwClientVersion, &bMinorDiffers);
    if (nResult == 1) return true;
    // No usable version information is no match, and nothing is offered.
    if (nResult < 0) return false;
    // With the kind already in the download list, the user is not asked a second time.
    if (g_GlobalAgent.IsGameDownloading(GameKind.wKindID)) return false;
    wchar_t szMessage[128];
    _snwprintf(szMessage, 127, L"【%s】已经更新了，您的版本不能继续使用，马上更新？", szKindName);
    szMessage[127] = 0;
    // The flag is 1 when the minor parts differ and 0 when just the third or fourth part does.
    if (ShowLobbyInformation(szMessage, 8, MB_YESNO | MB_ICONQUESTION, L"温馨提示") == IDYES)
        g_GlobalAgent.DownloadGame(szKindName, GameKind.wKindID, pListServer->m_GameServer.wServerID,
                                   bMinorDiffers ? 1 : 0);
    return false;
}

// Accepts 15 digits without further test, or 18 characters whose last is checked against the first
// 17.
bool CGlobalUnits::CheckIDCardNumber(const wchar_t* pszNumber) {
    if (pszNumber == nullptr) return false;
    size_t nLength = wcslen(pszNumber);
    if (nLength != 15 && nLength != 18) return false;
    // Covers everything but the last character, which has its own rule below.
    for (size_t i = 0; i + 1 < nLength; i++)
        if (pszNumber[i] < L'0' || pszNumber[i] > L'9') return false;
    wchar_t cLast = pszNumber[nLength - 1];
    bool bDigit = cLast >= L'0' && cLast <= L'9';
    if (!bDigit && !(nLength == 18 && (cLast == L'x' || cLast == L'X'))) return false;
    if (nLength == 15) return true;
    // The weights are descending powers of two modulo 11, ending with 4 and 2 for the sixteenth
    // and seventeenth digits.
    static const int nWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int nSum = 0;
    for (int i = 0; i < 17; i++) nSum += (pszNumber[i] - L'0') * nWeights[i];
    // The remainder picks the expected character. A 1 followed by sixteen zeros sums to 7, and
    // index 7 of the string is "5", so the number must end in 5.
    return cLast == L"10X98765432"[nSum % 11];
}

// Accepts 2 to 8 characters that are all double-byte in the code page of the thread's locale, so
// Latin letters, digits and blanks are refused.
bool CGlobalUnits::CheckRealName(const wchar_t* pszName) {
    if (pszName == nullptr) return false;
    size_t nLength = wcslen(pszName);
    if (nLength < 2 || nLength > 8) return false;
    char szBytes[64] = "";
    int nBytes = WideCharToMultiByte(CP_THREAD_ACP, 0, pszName, (int)nLength, szBytes, sizeof(szBytes) - 1,
                                     nullptr, nullptr);
    // A single-byte character makes the total fall short: "Li" gives 2 bytes where 4 are needed.
    if (nBytes != (int)nLength * 2) return false;
    CPINFO Info;
    UINT uCodePage = CP_ACP;
    wchar_t szCodePage[8] = L"";
    // Looks up the number of the code page used for the conversion above, so the lead-byte test
    // judges the bytes by the same page.
    if (GetLocaleInfoW(GetThreadLocale(), LOCALE_IDEFAULTANSICODEPAGE, szCodePage, 8) > 0)
        uCodePage = (UINT)_wtoi(szCodePage);
    if (!GetCPInfo(uCodePage, &Info)) return false;
    for (int i = 0; i < nBytes; i += 2)
        if (!IsDBCSLeadByteEx(uCodePage, (BYTE)szBytes[i])) return false;
    return true;
}

void CGlobalUnits::CopyToClipboard(const wchar_t* pszText) {
    if (pszText == nullptr) return;
    CWnd* pMainWnd = AfxGetMainWnd();
    if (!OpenClipboard(pMainWnd != nullptr ? pMainWnd->GetSafeHwnd() : nullptr)) return;
    EmptyClipboard();
    // Counts the terminator, which CF_UNICODETEXT data must include.
    size_t nBytes = (wcslen(pszText) + 1) * sizeof(wchar_t);
    // The clipboard requires movable global memory.
    HGLOBAL hMemory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, nBytes);
    if (hMemory != nullptr) {
        void* pMemory = GlobalLock(hMemory);
        if (pMemory != nullptr) {
            memcpy(pMemory, pszText, nBytes);
            GlobalUnlock(hMemory);
            // On success the system owns the memory and it must not be freed here; on failure it
            // is still ours.
            if (SetClipboardData(CF_UNICODETEXT, hMemory) == nullptr) GlobalFree(hMemory);
        } else {
            GlobalFree(hMemory);
        }
    }
    CloseClipboard();
}

// ---- page addresses ----

void CGlobalUnits::FormatClientUID(wchar_t* pszUID, size_t nCount) {
    // Scrambles the user id, written in decimal, into the buffer; nCount is its size in
    // characters.
    wchar_t szUserID[32];
    _snwprintf(szUserID, 31, L"%ld", (long)m_LogonUser.dwUserID);
    szUserID[31] = 0;
    pszUID[0] = 0;
    CZQEncrypt::XorEncrypt(szUserID, pszUID, (WORD)nCount);
}

// Puts the jump host in front by joining string literals, so format must be a literal and not a
// variable. The buffer must hold 512 characters; a longer address is cut at 511.
#define FORMAT_URL(buffer, format, ...)                                                        \
    do {                                                                                       \
        _snwprintf(buffer, 511, L"%s" format, m_Settings.szJumpHost, __VA_ARGS__);              \
        buffer[511] = 0;                                                                       \
    } while (0)

const wchar_t* CGlobalUnits::GetGlobalPageURL(WORD wResourceID) {
    return GetGlobalPageURL(wResourceID, wResourceID >= 1000 && wResourceID <= 1005);
}

// Both forms write the same member buffer, so the pointer is good until the next global page is
// asked for.
const wchar_t* CGlobalUnits::GetGlobalPageURL(WORD wResourceID, bool bClientKey) {
    if (bClientKey) {
        wchar_t szUID[256];
        FormatClientUID(szUID, 256);
        FORMAT_URL(m_szGlobalPageURL,
                   L"/GlobalPage.aspx?ResourceID=%d&UserStationID=%d&LobbyStationID=%d&LobbyVersion=%d"
                   L"&ClientUID=%s&ClientKey=%s",
                   (int)wResourceID, (int)m_LogonUser.dwStationID, GetStationID(), (int)m_dwLobbyVersion, szUID,
                   m_LogonUser.szPasswordToken);
    } else {
        FORMAT_URL(m_szGlobalPageURL,
                   L"/GlobalPage.aspx?ResourceID=%d&UserStationID=%d&LobbyStationID=%d&LobbyVersion=%d",
                   (int)wResourceID, (int)m_LogonUser.dwStationID, GetStationID(), (int)m_dwLobbyVersion);
    }
    return m_szGlobalPageURL;
}

const wchar_t* CGlobalUnits::GetPartyPageURL(WORD wPartyID) {
    // One buffer for the whole process rather than a member, overwritten by the next call.
    static WCHAR szPartyPageURL[512];
    wchar_t szUID[256];
    FormatClientUID(szUID, 256);
    FORMAT_URL(szPartyPageURL,
               L"/PartyPage.aspx?PartyID=%d&UserStationID=%d&LobbyStationID=%d&LobbyVersion=%d&ClientUID=%s"
               L"&ClientKey=%s",
               (int)wPartyID, (int)m_LogonUser.dwStationID, GetStationID(), (int)m_dwLobbyVersion, szUID,
               m_LogonUser.szPasswordToken);
    return szPartyPageURL;
}

// Carries the station ids and the version but no user key, as do the rule, ad-kind and match-rule
// pages below.
const wchar_t* CGlobalUnits::GetAdPageURL(WORD wResourceID) {
    FORMAT_URL(m_szAdPageURL, L"/AdPage.aspx?ResourceID=%d&UserStationID=%d&LobbyStationID=%d&LobbyVersion=%d",
               (int)wResourceID, (int)m_LogonUser.dwStationID, GetStationID(), (int)m_dwLobbyVersion);
    return m_szAdPageURL;
}

const wchar_t* CGlobalUnits::GetRuleURL(WORD wKindID) {
    FORMAT_URL(m_szRuleURL, L"/Rule.aspx?UserStationID=%d&LobbyStationID=%d&LobbyVersion=%d&KindID=%d",
               (int)m_LogonUser.dwStationID, GetStationID(), (int)m_dwLobbyVersion, (int)wKindID);
    return m_szRuleURL;
}

// Has its own buffer, so a rule address fetched earlier stays intact.
const wchar_t* CGlobalUnits::GetAdKindURL(WORD wKindID) {
    FORMAT_URL(m_szAdKindURL, L"/AdKind.aspx?UserStationID=%d&LobbyStationID=%d&LobbyVersion=%d&KindID=%d",
               (int)m_LogonUser.dwStationID, GetStationID(), (int)m_dwLobbyVersion, (int)wKindID);
    return m_szAdKindURL;
}

const wchar_t* CGlobalUnits::GetMatchRuleURL(WORD wKindID, WORD wServerID) {
    FORMAT_URL(m_szMatchRuleURL,
               L"/MatchRule.aspx?UserStationID=%d&LobbyStationID=%d&LobbyVersion=%d&KindID=%d&ServerID=%d",
               (int)m_LogonUser.dwStationID, GetStationID(), (int)m_dwLobbyVersion, (int)wKindID, (int)wServerID);
    return m_szMatchRuleURL;
}

#undef FORMAT_URL

// ---- cookies ----

bool CGlobalUnits::SetCookieValue(const wchar_t* pszName, const wchar_t* pszData) {
    // Cookies are set and expired under this one site address; using another for either would
    // leave the stored cookie untouched.
    return InternetSetCookieW(m_Settings.szWebSiteAddr, pszName, pszData) != FALSE;
}

bool CGlobalUnits::SetUserTokenCookie() {
    // A user id of 0 means nobody is logged on, so there is no token to store.
    if (m_LogonUser.dwUserID == 0) return false;
    wchar_t szToken[256];
    _snwprintf(szToken, 255, L"%ld:%s", (long)m_LogonUser.dwUserID, m_LogonUser.szPasswordToken);
    szToken[255] = 0;
    wchar_t szScrambled[512] = L"";
    if (!CZQEncrypt::XorEncrypt(szToken, szScrambled, 512)) return false;
    // Persistent: a year from now.
    SYSTEMTIME Time;
    GetSystemTime(&Time);
    Time.wYear = (WORD)(Time.wYear + 1);
    // The year after a leap year has no 29 February, so the date moves back to the 28th to remain
    // valid.
    if (Time.wMonth == 2 && Time.wDay == 29) Time.wDay = 28;
    wchar_t szExpires[INTERNET_RFC1123_BUFSIZE + 1] = L"";
    // This function takes the buffer size in bytes, hence sizeof and not a character count.
    if (!InternetTimeFromSystemTimeW(&Time, INTERNET_RFC1123_FORMAT, szExpires, sizeof(szExpires))) return false;
    wchar_t szData[640];
    // The expires attribute is what makes the cookie outlive the session.
    _snwprintf(szData, 639, L"%s; expires=%s", szScrambled, szExpires);
    szData[639] = 0;
    return SetCookieValue(L"UserToken", szData);
}

bool CGlobalUnits::ExpireUserTokenCookie() {
    // A date in the past makes WinINet drop the cookie.
    return SetCookieValue(L"UserToken", L"; expires=Thu, 01 Jan 1970 00:00:00 GMT");
}

// Goes through the whole list even when one cookie fails, and the result is true regardless.
bool CGlobalUnits::ClearWebCookies() {
    SetCookieValue(L"UserID", L"");
    SetCookieValue(L"Accounts", L"");
    SetCookieValue(L"Password", L"");
    ExpireUserTokenCookie();
    return true;
}

void CGlobalUnits::SetLogonNotice(const wchar_t* pszNotice) {
    AssertCode(pszNotice != nullptr, L"GlobalUnits.cpp", __LINE__);
    // A null notice is reported and the previous one stays.
    if (pszNotice != nullptr) CopyBounded(m_szLogonNotice, 512, pszNotice);
}

void CGlobalUnits::SetWebSiteRoot(const wchar_t* pszRoot) {
    AssertCode(pszRoot != nullptr, L"GlobalUnits.cpp", __LINE__);
    // Cut to 63 characters, and in force until the settings are loaded again.
    if (pszRoot != nullptr) CopyBounded(m_szWebSiteRoot, 64, pszRoot);
}

bool CGlobalUnits::PostWebInfoRequest(int nCode) {
    tagWebInfoQuery Query;
    memset(&Query, 0, sizeof(Query));
    CopyBounded(Query.szInfoHost, 128, m_Settings.szInfoHost);
    Query.dwUserStationID = m_LogonUser.dwStationID;
    Query.dwLobbyStationID = (DWORD)GetStationID();
    Query.dwUserID = m_LogonUser.dwUserID;
    // The query goes in before the request is queued, so the worker has the current user and host
    // when it takes up the request.
    m_WebInfoThread.SetQueryInfo(Query);
    return m_WebInfoThread.AddFetchRequest((DWORD)nCode);
}

// ---------------------------------------------------------------------------

PFN_SHOW_INFORMATION SetLobbyInformationHook(PFN_SHOW_INFORMATION pfnHook) {
    // Returns the hook it replaces so the caller can restore it; passing null brings back the real
    // box.
    PFN_SHOW_INFORMATION pfnPrevious = g_pfnInformationHook;
    g_pfnInformationHook = pfnHook;
    return pfnPrevious;
}

int ShowLobbyInformation(const wchar_t* pszString, UINT nElapse, UINT uType, const wchar_t* pszCaption) {
    // The hook's return value stands in for the button pressed, so CheckGameVersion acts on it as
    // on a real answer.
    if (g_pfnInformationHook != nullptr) return g_pfnInformationHook(pszString, nElapse, uType, pszCaption);
    return ShowInformationEx(pszString, nElapse, uType, pszCaption);
}

CGlobalAgent::CGlobalAgent() : m_pDlgDownLoad(nullptr) {}

// The pointer is still null if nothing was ever downloaded, and deleting null does nothing.
CGlobalAgent::~CGlobalAgent() { delete m_pDlgDownLoad; }

int CGlobalAgent::ShowStatusMessage(const wchar_t* pszText, CWnd* pOwner, CWnd* pParent, int nCode) {
    return m_DlgStatus.ShowStatusMessage(pszText, pOwner, pParent, nCode) ? 1 : 0;
}

bool CGlobalAgent::HideStatusMessage(CWnd* pOwner) { return m_DlgStatus.HideStatusMessage(pOwner); }

bool CGlobalAgent::IsGameDownloading(WORD wKindID) {
    return m_pDlgDownLoad != nullptr && m_pDlgDownLoad->IsDownLoading(wKindID);
}

bool CGlobalAgent::DownloadGame(const wchar_t* pszName, WORD wKindID, WORD wServerID, BYTE cbFlag) {
    // The object outlives its window, so the two are checked separately: a closed window is
    // created again on the same object. If creation fails the object is kept and the next call
    // tries again.
    if (m_pDlgDownLoad == nullptr) m_pDlgDownLoad = new CDlgDownLoad;
    if (m_pDlgDownLoad->GetSafeHwnd() == nullptr) {
        CWnd* pMainWnd = AfxGetMainWnd();
        if (!m_pDlgDownLoad->Create(IDD_DOWNLOAD, pMainWnd)) {
            AssertCode(false, L"GlobalUnits.cpp", __LINE__);
            return false;
        }
    }
    return m_pDlgDownLoad->AddDownLoad(pszName, wKindID, wServerID, cbFlag);
}

// True means the picture is on disk or has been requested, not that it can be shown yet.
bool CGlobalAgent::LoadCustomFace(DWORD dwUserID, BYTE cbFaceVersion) {
    if (cbFaceVersion == 0) return false;
    wchar_t szPath[MAX_PATH];
    // The version is part of the name, so user 1234 with version 2 looks for "1234_2.bmp", and a
    // new version misses the old file and triggers a download.
    _snwprintf(szPath, MAX_PATH - 1, L"%sZQCustomFace\\%ld_%ld.bmp", g_GlobalUnits.GetProgramDirectory(),
               (long)dwUserID, (long)cbFaceVersion);
    szPath[MAX_PATH - 1] = 0;
    // Only a test: the picture is discarded.
    HANDLE hImage = LoadImageW(nullptr, szPath, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (hImage != nullptr) {
        DeleteObject(hImage);
        return true;
    }
    // The host is handed over before the request is queued, so the worker knows where to fetch
    // from.
    m_WebFaceThread.SetAvatarHost(g_GlobalUnits.GetSettings().szAvatarHost);
    m_WebFaceThread.AddFaceRequest(dwUserID, szPath);
    return true;
}
