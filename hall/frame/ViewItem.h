// The pages of the main frame's content area: the plaza page and the game
// rooms, reached through IViewItem, IPlazaViewItem and IRoomViewItem, and the
// few operations of the pages that the frame and the tab bar call beyond
// them. The pages themselves come from the plaza and the game room; the frame
// gets them through the page factory below.
#pragma once
#include "framework/framework.h"
#include "ZQUnknown.h"

#include "ServerList.h"

class CListServer;
struct tagKindOption;
struct tagServerOption;
struct IUserItem;
struct tagSearchTable;

// {B15641A1-B3B0-4D8C-B4AF-A73A5F0CAC54}
static const GUID IID_IViewItem = {0xB15641A1, 0xB3B0, 0x4D8C, {0xB4, 0xAF, 0xA7, 0x3A, 0x5F, 0x0C, 0xAC, 0x54}};
#define VER_IViewItem ZQ_INTERFACE_VERSION(1, 1)
struct IViewItem : public IZQUnknown {
    virtual HWND GetViewItemWnd() = 0;
};

// {9538925B-19A8-433B-A42A-9D235F727981}
static const GUID IID_IPlazaViewItem = {0x9538925B, 0x19A8, 0x433B, {0xA4, 0x2A, 0x9D, 0x23, 0x5F, 0x72, 0x79, 0x81}};
#define VER_IPlazaViewItem ZQ_INTERFACE_VERSION(1, 1)
struct IPlazaViewItem : public IViewItem {
    virtual bool ShowLogon() = 0;
    virtual bool SendLogonRequest() = 0;
};

// {A3AF02FF-89F0-4B30-8206-DA1D19115829}
static const GUID IID_IRoomViewItem = {0xA3AF02FF, 0x89F0, 0x4B30, {0x82, 0x06, 0xDA, 0x1D, 0x19, 0x11, 0x58, 0x29}};
#define VER_IRoomViewItem ZQ_INTERFACE_VERSION(1, 1)
struct IRoomViewItem : public IViewItem {
    virtual void CloseRoomViewItem() = 0;
    virtual const tagGameKindInfo* GetKindInfo() = 0;
    virtual const tagGameServerInfo* GetServerInfo() = 0;
    // Looks for a table by the search's rules; false when none is found.
    virtual bool SearchGameTable(tagSearchTable* pSearchTable) = 0;
};

// The plaza page as the frame and the tab bar use it.
class CPlazaPage {
public:
    virtual ~CPlazaPage() {}
    virtual IPlazaViewItem* GetPlazaViewItem() = 0;
    // Creates the page's window (dialog 102) as a child of pParent.
    virtual bool CreatePage(CWnd* pParent) = 0;
    virtual CSize GetViewImageSize() = 0;
    virtual void SetServerItemState(WORD wKindID, WORD wServerID, bool bEntered, bool bSigned) = 0;
    virtual void RefreshServerItems() = 0;
    virtual void ShowAboutDialog() = 0;
};

// A game room page as the tab bar uses it.
class CRoomPage {
public:
    virtual ~CRoomPage() {}
    virtual IRoomViewItem* GetRoomViewItem() = 0;
    // Creates the page's window (dialog 130) with pParent as its parent.
    virtual bool CreatePage(CWnd* pParent) = 0;
    virtual bool InitRoomViewItem(CListServer* pListServer) = 0;
    virtual bool ConnectGameServer() = 0;
    virtual void SetQuickJoin(BYTE cbQuickJoin) = 0;
    // False when the user must stay (a game or a paid sign-up is running).
    virtual bool QueryExitRoom() = 0;
    virtual bool IsMatchSigned() = 0;
    virtual void UpdateUserRule() = 0;
    virtual tagKindOption* GetKindOption() = 0;
    virtual tagServerOption* GetServerOption() = 0;
    // The room's own user (its record carries the table id, 0xFFFF at no
    // table); null until the server has announced it.
    virtual IUserItem* GetMeUserItem() { return nullptr; }
    // IShopInteraction::GetGameGenre of the room: its server type (4: match).
    virtual WORD GetGameGenre() { return 0; }
    // Sends the user's score to the room's game client.
    virtual void SendUserScoreToGame(IUserItem* pIUserItem) {}
    // IShopInteraction::SendData of the room: a message to its game server.
    virtual bool SendShopData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) { return false; }
    // A tray icon notification (its mouse message) offered to the room
    // first: true when the room showed a pending message and it is handled.
    virtual bool OnTrayIconClick(UINT uMouseMessage) { return false; }
    // The room's user count as the game list shows it.
    virtual WORD GetRoomUserCount(WORD wRecordCount) { return wRecordCount; }
    // Withdraws the own user's match sign-up.
    virtual void WithdrawMatch() {}
};

// Makes the pages and answers what the tab bar asks of the server list and
// the game downloads. The plaza and the game room install theirs.
class CViewItemFactory {
public:
    virtual ~CViewItemFactory() {}
    virtual CPlazaPage* CreatePlazaPage() = 0;
    virtual CRoomPage* CreateRoomPage() = 0;
    // Deletes a page that failed half-way (its window may exist).
    virtual void DeleteRoomPage(CRoomPage* pRoomPage) = 0;
    // The server's records; false when the item carries none.
    virtual bool GetServerRecords(CListServer* pListServer, const tagGameKindInfo** ppKind,
                                  const tagGameServerInfo** ppServer) = 0;
    virtual bool IsGameDownloading(WORD wKindID) = 0;
    virtual void DownloadGame(const wchar_t* pszKindName, WORD wKindID, WORD wServerID, int nFlag) = 0;
    // Empties the game room's process-wide list of released user items,
    // deleting each (the tab bar at its end, after its rooms).
    virtual void DestroyFreeUserItems() {}
};
CViewItemFactory* GetViewItemFactory();
CViewItemFactory* SetViewItemFactory(CViewItemFactory* pFactory);

// The lobby's services that other pieces bring: the account and bank service
// dialogs, the short-message dialog, the task store, the web workers and the
// shell. Each has a default that does nothing (the shell: opens the address).
class CLobbyServices {
public:
    virtual ~CLobbyServices() {}
    virtual void RunAccountService(UINT uPage) {}
    virtual void RunBankService(UINT uPage) {}
    virtual void RunShortMessage();
    // The task store's notice and reset (CGameTaskManager).
    virtual void PostTaskNotify(int nKind, int nTask);
    virtual void ResetUserTasks();
    virtual void StopWebWorkers();
    virtual void OpenAddress(const wchar_t* pszAddress);
};
CLobbyServices* GetLobbyServices();
CLobbyServices* SetLobbyServices(CLobbyServices* pServices);
