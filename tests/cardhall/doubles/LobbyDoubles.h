// Test doubles of the pages and services the lobby's frame reaches through
// its seams: rooms, the plaza page, the factory and the lobby's services.
// Every call they get is recorded in the call log (zqtest::Record).
#pragma once
#include "hall/frame/ViewItem.h"
#include "hall/frame/SystemOption.h"
#include "hall/room/UserManager.h"
#include <string>
#include <deque>
#include <vector>

namespace lobbytest {

// A room page with a plain child window.
class CFakeRoom : public CRoomPage, public IRoomViewItem {
public:
    CFakeRoom(WORD wKindID, WORD wServerID, const wchar_t* pszKindName, const wchar_t* pszServerName);
    ~CFakeRoom() override;

    // IZQUnknown / IViewItem / IRoomViewItem
    bool Release() override;
    bool IsValid() override { return true; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;
    HWND GetViewItemWnd() override { return m_Wnd.GetSafeHwnd(); }
    void CloseRoomViewItem() override;
    const tagGameKindInfo* GetKindInfo() override { return &m_KindInfo; }
    const tagGameServerInfo* GetServerInfo() override { return &m_ServerInfo; }
    bool SearchGameTable(tagSearchTable*) override { return false; }

    // CRoomPage
    IRoomViewItem* GetRoomViewItem() override { return this; }
    bool CreatePage(CWnd* pParent) override;
    bool InitRoomViewItem(CListServer* pListServer) override;
    bool ConnectGameServer() override;
    void SetQuickJoin(BYTE cbQuickJoin) override { m_cbQuickJoin = cbQuickJoin; }
    bool QueryExitRoom() override;
    bool IsMatchSigned() override { return m_bMatchSigned; }
    void UpdateUserRule() override;
    tagKindOption* GetKindOption() override { return &m_KindOption; }
    tagServerOption* GetServerOption() override { return &m_ServerOption; }
    IUserItem* GetMeUserItem() override { return m_pMeUserItem; }
    WORD GetGameGenre() override { return m_wGameGenre; }
    // Records "score <room> <user id> medal <the lobby's medal count>", the
    // score the room's game would get.
    void SendUserScoreToGame(IUserItem* pIUserItem) override;
    // Records "tray <room> <message>"; answers m_bTrayPending.
    bool OnTrayIconClick(UINT uMouseMessage) override;

    std::wstring Name() const;

    CWnd m_Wnd;
    tagGameKindInfo m_KindInfo;
    tagGameServerInfo m_ServerInfo;
    tagKindOption m_KindOption;
    tagServerOption m_ServerOption;
    BYTE m_cbQuickJoin = 0;
    bool m_bMatchSigned = false;
    bool m_bInitResult = true;
    bool m_bConnectResult = true;
    bool m_bCanClose = true;
    IUserItem* m_pMeUserItem = nullptr;
    WORD m_wGameGenre = 0;
    bool m_bTrayPending = false;
    static int s_nLiving;
};

// A user item with a record of its own (a room's own user).
class CFakeUserItem : public IUserItem {
public:
    CFakeUserItem(DWORD dwUserID, WORD wTableID);
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override { return nullptr; }
    bool IsActive() override { return true; }
    DWORD GetUserID() override { return m_UserData.dwUserID; }
    LPCWSTR GetUserName() override { return m_UserData.szNickName; }
    DWORD GetUserPlayCount() override { return 0; }
    tagUserData* GetUserData() override { return &m_UserData; }
    bool SetUserScore(const tagUserScore*) override { return false; }
    bool SetUserStatus(const tagUserStatus*) override { return false; }
    DWORD GetMessageCount() override { return 0; }

    tagUserData m_UserData;
};

// The server list item the tests hand to the tab bar: a kind and a server.
struct CFakeServer {
    WORD wKindID;
    WORD wServerID;
    const wchar_t* pszKindName;
    const wchar_t* pszServerName;
    const wchar_t* pszProcessName;  // a file with version information when installed
};

class CFakePlaza : public CPlazaPage, public IPlazaViewItem {
public:
    CFakePlaza();
    ~CFakePlaza() override;
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;
    HWND GetViewItemWnd() override { return m_Wnd.GetSafeHwnd(); }
    bool ShowLogon() override;
    bool SendLogonRequest() override { return true; }

    IPlazaViewItem* GetPlazaViewItem() override { return this; }
    bool CreatePage(CWnd* pParent) override;
    CSize GetViewImageSize() override { return CSize(1024, 606); }
    void SetServerItemState(WORD wKindID, WORD wServerID, bool bEntered, bool bSigned) override;
    void RefreshServerItems() override;
    void ShowAboutDialog() override;

    CWnd m_Wnd;
};

// Makes fake rooms (the next one's results can be set before) and the plaza.
class CFakeFactory : public CViewItemFactory {
public:
    CFakeFactory();
    ~CFakeFactory() override;
    CPlazaPage* CreatePlazaPage() override;
    CRoomPage* CreateRoomPage() override;
    void DeleteRoomPage(CRoomPage* pRoomPage) override;
    bool GetServerRecords(CListServer* pListServer, const tagGameKindInfo** ppKind,
                          const tagGameServerInfo** ppServer) override;
    bool IsGameDownloading(WORD wKindID) override { return m_bDownloading; }
    void DownloadGame(const wchar_t* pszKindName, WORD wKindID, WORD wServerID, int nFlag) override;
    void DestroyFreeUserItems() override;

    CListServer* Server(const CFakeServer& Server);
    CFakeRoom* LastRoom() const { return m_pLastRoom; }

    bool m_bNextInit = true;
    bool m_bNextConnect = true;
    bool m_bDownloading = false;
    CFakeRoom* m_pLastRoom = nullptr;
    std::vector<CFakeServer*> m_Servers;
    std::deque<tagGameKindInfo> m_Kinds;
    std::deque<tagGameServerInfo> m_ServerInfos;
    CViewItemFactory* m_pPrevious;
};

class CRecordingServices : public CLobbyServices {
public:
    CRecordingServices();
    ~CRecordingServices() override;
    void RunAccountService(UINT uPage) override;
    void RunBankService(UINT uPage) override;
    void RunShortMessage() override;
    void PostTaskNotify(int nKind, int nTask) override;
    void ResetUserTasks() override;
    void StopWebWorkers() override;
    void OpenAddress(const wchar_t* pszAddress) override;
    CLobbyServices* m_pPrevious;
};

}  // namespace lobbytest
