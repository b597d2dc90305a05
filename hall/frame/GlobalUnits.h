// The lobby's global state: g_GlobalUnits (folders, settings, the logged-on
// user, the lobby's components and the services many windows need) and
// g_GlobalAgent (the status pop-up).
#pragma once
#include "framework/framework.h"
#include "ComponentLoader.h"
#include "components/avatarview/IAvatarView.h"
#include "components/courier/GameRankManager.h"
#include "components/hallres/HallResource.h"
#include "hall/frame/DlgStatus.h"
#include "hall/frame/WebInfoThread.h"
#include "hall/frame/WebFaceThread.h"

struct tagGameKindInfo;
class CListServer;

#define LOBBY_VERSION 10
#define LOGON_SERVER_COUNT 3
#define LOGON_SERVER_PORT 20103
#define DEFAULT_AD_IMAGE_COUNT 9

// The logged-on user; a user id of 0 means nobody is logged on.
struct tagLogonUser {
    DWORD dwUserID;
    DWORD dwGameID;
    DWORD dwStationID;
    BYTE cbFaceID;
    BYTE cbCustomFaceVer;
    BYTE cbGender;
    BYTE cbSecurityFlag1;
    BYTE cbSecurityFlag2;
    BYTE cbBankPasswordSet;
    BYTE cbMatchDataMissing;
    BYTE cbMemberOrder;
    BYTE cbRoomRankByte;
    INT64 lGold;
    INT64 lBankDeposit;
    DWORD dwReserved;
    DWORD dwMedal;
    DWORD dwExperience;
    WCHAR szAccounts[32];
    WCHAR szPasswordToken[33];
    WCHAR szExtraText[32];
    WCHAR szThisLogonIP[16];
    WCHAR szLastLogonIP[16];
    WCHAR szLastLogonTime[20];
    WORD wWebCount;
    DWORD dwPendingTasks;
};

// The installation's settings, kept in "LobbyConfig\ServerInfo.ini" one
// section per kind of value; every key has a default that points at the
// local demo servers.
struct tagLobbySettings {
    WCHAR szLogonServer[LOGON_SERVER_COUNT][64];  // [LogonServer] Host1..Host3
    WCHAR szWebSiteAddr[128];                     // [WebSite] SiteAddress (cookies)
    WCHAR szWebSiteRoot[64];                      // [WebSite] SiteRoot (before logon)
    WCHAR szJumpHost[128];                        // [WebSite] JumpHost (page addresses)
    WCHAR szInfoHost[64];                         // [InfoServer] InfoHost
    WCHAR szAvatarHost[64];                       // [InfoServer] AvatarHost
    WCHAR szLinkPrefixes[256];                    // [RichEdit] LinkPrefixes, ";"-separated
    WCHAR szDownloadHost[64];                     // [Download] Host (host[:port] of Download.aspx)
    WCHAR szAboutSite[128];                       // [About] SiteAddress (the about box's link)
    WCHAR szAboutLinkText[64];                    // [About] LinkText
    WCHAR szWebHost[128];                         // [WebSite] WebHost (the plaza's own pages)
};

class CGlobalUnits {
public:
    CGlobalUnits();
    virtual ~CGlobalUnits();

    // Folders, settings, components, skin, resource table, last server.
    bool InitGlobalUnits();
    // Folders and settings below a program folder (with its trailing
    // backslash); the first part of InitGlobalUnits.
    bool SetProgramFolder(const wchar_t* pszFolder);
    // Reads the settings of "ServerInfo.ini" (defaults where missing).
    void LoadSettings();
    const tagLobbySettings& GetSettings() const { return m_Settings; }

    int GetStationID();
    WORD GetMachineID(BYTE cbMachineID[12]);
    const wchar_t* GetLogonServerHost();
    bool SwitchLogonServer();
    void SaveLastServer();
    WORD GetLastServer() const { return m_wLastServer; }

    // The kind's process file name (the kind name for kinds 3000 and above)
    // cut at its first "."; an empty buffer and false when the name is not a
    // plain file name.
    bool GetKindProcessName(WORD wKindID, const wchar_t* pszKindName, const wchar_t* pszProcessName,
                            wchar_t* pszBuffer, WORD wSize);
    bool GetKindProcessName(const tagGameKindInfo* pGameKind, wchar_t* pszBuffer, WORD wSize);
    const wchar_t* GetDefaultAdImage(UINT uIndex);
    bool HasVersionInfo(const wchar_t* pszFile);
    // Compares the installed file's version with a kind's client version
    // (bytes: fourth, third, minor, major; the major part is not compared):
    // 1 equal, 0 different (*pbMinorDiffers tells whether the minor parts
    // differ), -1 no usable version information (reported).
    int CompareGameVersion(const wchar_t* pszProcessName, DWORD dwClientVersion, bool* pbMinorDiffers = nullptr);
    // True when the server's kind program matches the kind's client version;
    // otherwise offers the update (the game download on yes) and false.
    bool CheckGameVersion(CListServer* pListServer);
    bool CheckIDCardNumber(const wchar_t* pszNumber);
    bool CheckRealName(const wchar_t* pszName);
    void CopyToClipboard(const wchar_t* pszText);

    const wchar_t* GetGlobalPageURL(WORD wResourceID);
    // The global page with or without the user's ClientUID and ClientKey
    // (the one-argument form adds them for pages 1000 to 1005).
    const wchar_t* GetGlobalPageURL(WORD wResourceID, bool bClientKey);
    const wchar_t* GetPartyPageURL(WORD wPartyID);
    const wchar_t* GetAdPageURL(WORD wResourceID);
    const wchar_t* GetRuleURL(WORD wKindID);
    const wchar_t* GetAdKindURL(WORD wKindID);
    const wchar_t* GetMatchRuleURL(WORD wKindID, WORD wServerID);

    bool SetUserTokenCookie();
    // Expires the persistent "UserToken" cookie.
    bool ExpireUserTokenCookie();
    // Empties "UserID", "Accounts" and "Password" and expires "UserToken":
    // the account switch and log-off call it.
    bool ClearWebCookies();

    void SetLogonNotice(const wchar_t* pszNotice);
    void SetWebSiteRoot(const wchar_t* pszRoot);
    const wchar_t* GetLogonNotice() const { return m_szLogonNotice; }
    const wchar_t* GetWebSiteRoot() const { return m_szWebSiteRoot; }
    const wchar_t* GetProgramDirectory() const { return m_szProgramDirectory; }
    const wchar_t* GetConfigDirectory() const { return m_szConfigDirectory; }
    const wchar_t* GetSkinDirectory() const { return m_szSkinDirectory; }
    const wchar_t* GetServerInfoPath() const { return m_szServerInfoPath; }
    const wchar_t* GetGameTaskConfigPath() const { return m_szGameTaskConfigPath; }

    // The web-information worker: a request for the logged-on user, the
    // window told of results, and its stop at exit (bounded wait; false when
    // it had not ended in time).
    bool PostWebInfoRequest(int nCode);
    void SetWebInfoNotify(CWnd* pNotifyWnd, UINT uMessage) { m_WebInfoThread.SetNotify(pNotifyWnd, uMessage); }
    CWebInfoThread& GetWebInfoThread() { return m_WebInfoThread; }
    bool StopWebInfoThread(DWORD dwMillSeconds) { return m_WebInfoThread.StopWorker(dwMillSeconds); }

private:
    // ClientUID of the logged-on user.
    void FormatClientUID(wchar_t* pszUID, size_t nCount);
    bool SetCookieValue(const wchar_t* pszName, const wchar_t* pszData);

public:
    WCHAR m_szWebSiteRoot[64];
    WCHAR m_szGlobalPageURL[512];
    WCHAR m_szAdPageURL[512];
    WCHAR m_szRuleURL[512];
    WCHAR m_szAdKindURL[512];
    WCHAR m_szMatchRuleURL[512];
    WCHAR m_szLogonNotice[512];
    tagLogonUser m_LogonUser;
    tagHallResourceTable m_HallResourceTable;
    double m_dBankFeeRate;
    WORD m_wLastServer;
    DWORD m_dwLobbyVersion;
    WCHAR m_szSkinDirectory[MAX_PATH];
    WCHAR m_szProgramDirectory[MAX_PATH];
    WCHAR m_szConfigDirectory[MAX_PATH];
    WCHAR m_szScratchPath[MAX_PATH];
    WCHAR m_szGameTaskConfigPath[MAX_PATH];
    WCHAR m_szServerInfoPath[MAX_PATH];
    tagLobbySettings m_Settings;
    CWebInfoThread m_WebInfoThread;

    CComponentLoader<IAvatarView> m_AvatarViewModule;
    CComponentLoader<IGameRankManager> m_GameRankManagerModule;
    CComponentLoader<IHallResource> m_HallResourceModule;
};

// Shows a hint box and returns the answer (Courier's ShowInformationEx);
// tests plug in scripted answers.
typedef int (*PFN_SHOW_INFORMATION)(const wchar_t* pszString, UINT nElapse, UINT uType, const wchar_t* pszCaption);
PFN_SHOW_INFORMATION SetLobbyInformationHook(PFN_SHOW_INFORMATION pfnHook);
int ShowLobbyInformation(const wchar_t* pszString, UINT nElapse, UINT uType, const wchar_t* pszCaption);

class CDlgDownLoad;

class CGlobalAgent {
public:
    CGlobalAgent();
    virtual ~CGlobalAgent();

    int ShowStatusMessage(const wchar_t* pszText, CWnd* pOwner, CWnd* pParent, int nCode);
    bool HideStatusMessage(CWnd* pOwner);
    CDlgStatus& GetStatusDialog() { return m_DlgStatus; }

    // Whether that kind is in the download dialog's list (false before the
    // dialog exists).
    bool IsGameDownloading(WORD wKindID);
    // The one road of every download (kind 0 with "CardHall": the lobby):
    // makes the download dialog on first use, its window (parent the main
    // window) whenever it has none, and adds the item.
    bool DownloadGame(const wchar_t* pszName, WORD wKindID, WORD wServerID, BYTE cbFlag);
    // Null until the first download.
    CDlgDownLoad* GetDownLoadDialog() const { return m_pDlgDownLoad; }
    // Queues the download of a user's own avatar when its picture
    // "ZQCustomFace\<user>_<version>.bmp" is missing or broken; false for
    // version 0.
    bool LoadCustomFace(DWORD dwUserID, BYTE cbFaceVersion);
    CWebFaceThread& GetWebFaceThread() { return m_WebFaceThread; }
    bool StopWebFaceThread(DWORD dwMillSeconds) { return m_WebFaceThread.StopWorker(dwMillSeconds); }

private:
    CDlgStatus m_DlgStatus;
    CWebFaceThread m_WebFaceThread;
    CDlgDownLoad* m_pDlgDownLoad;
};

extern CGlobalUnits g_GlobalUnits;
extern CGlobalAgent g_GlobalAgent;
