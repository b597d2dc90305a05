// The protocol core of one game room: the room logon, the dispatch of every
// message of the game server with its size checks, the configuration, table
// states, system messages, online counts, the user events and rank orders,
// and the room's user manager. Windowless: everything shown or drawn goes
// through an IRoomHost. UI thread only.
#pragma once
#include "ChannelMessage.h"
#include "IClientSocket.h"
#include "RoomCommand.h"
#include "ServerList.h"
#include "hall/room/RoomHost.h"
#include "hall/room/UserManager.h"
#include "shop/ShopManager.h"

class CListServer;
class CServerListData;
struct tagLogonUser;
struct tagKindOption;
struct tagServerOption;

// A seat search: what tables are accepted, where it starts and what it found.
struct tagSearchTable {
    BYTE bOneNull;
    BYTE bTwoNull;
    BYTE bAllNull;
    BYTE bNotFull;
    BYTE bFilterPass;
    BYTE cbReserved;
    WORD wStartTableID;
    WORD wResultTableID;
    WORD wResultChairID;
};

// The sit and look-on request for a chair; the bytes to send.
WORD BuildSitRequest(WORD wTableID, WORD wChairID, LPCWSTR pszPassword, tagRoomSitRequest& Request);
// The rule record from the kind and server options (either may be null).
void BuildUserRule(const tagKindOption* pKindOption, const tagServerOption* pServerOption, bool bCheckSameIP,
                   tagRoomUserRule& Rule);
// A rate in hundredths of a percent of the games played (0 without games).
WORD GetUserRate(DWORD dwCount, const tagUserData* pUserData);

enum enRoomStatus {
    RS_NULL = 0,
    RS_CONNECTING = 1,
    RS_LOGON_SENT = 2,
    RS_LOGON_OK = 3,
    RS_CONFIGURED = 4,
    RS_SERVICE = 5,
    RS_CLOSED = 6,
};

#define ROOM_MACHINE_ID_SIZE 12
#define ROOM_CHAIR_MAX 100
#define ROOM_NOTICE_COLOR RGB(0, 0, 0)

class CRoomGameLink;

class CRoomProtocol : public IClientSocketSink, public IUserManagerSink, public IShopInteraction {
    friend class CRoomGameLink;

public:
    CRoomProtocol();
    virtual ~CRoomProtocol();
    CRoomProtocol(const CRoomProtocol&) = delete;
    CRoomProtocol& operator=(const CRoomProtocol&) = delete;

    ZQ_DECLARE_RELEASE_ISVALID(CRoomProtocol)
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;

    // The room's server item, the lobby's server list and logged-on user,
    // and the page; any may be null (then what needs it is skipped).
    bool InitRoomProtocol(CListServer* pListServer, CServerListData* pServerListData, tagLogonUser* pLogonUser,
                          IRoomHost* pRoomHost);
    void SetClientSocket(IClientSocket* pIClientSocket) { m_pIClientSocket = pIClientSocket; }
    void SetShopEventSink(IShopEventSink* pIShopEventSink) { m_pIShopEventSink = pIShopEventSink; }
    // What the room logon carries besides the user: VersionGuard's module
    // version and the machine id.
    void SetLogonValues(DWORD dwModuleVersion, const BYTE cbMachineID[ROOM_MACHINE_ID_SIZE]);
    void SetRoomStatus(enRoomStatus RoomStatus) { m_RoomStatus = RoomStatus; }

    // IClientSocketSink
    bool OnSocketLink(int nErrorCode, LPCWSTR pszErrorDesc, IClientSocket* pIClientSocket) override;
    bool OnSocketRead(const tagCommandHead& Command, void* pData, WORD wDataSize,
                      IClientSocket* pIClientSocket) override;
    bool OnSocketShut(IClientSocket* pIClientSocket, BYTE cbShutReason) override;

    // IUserManagerSink
    void OnUserItemActive(IUserItem* pIUserItem) override;
    void OnUserItemUpdate(IUserItem* pIUserItem) override;
    void OnUserItemDelete(IUserItem* pIUserItem) override;

    // IShopInteraction: what the shop component may ask of the room.
    BYTE GetClientKind() override { return SHOP_CLIENT_ROOM; }
    WORD GetGameGenre() override { return m_wServerType; }
    tagUserData* EnumUserItem(WORD wIndex) override;
    tagUserData* SearchUserItem(const wchar_t* pszUserName) override;
    tagUserData* SearchUserItem(DWORD dwUserID) override;
    tagUserData* GetMeUserInfo() override;
    bool SendData(WORD wMainCmdID, WORD wSubCmdID) override;
    bool SendData(WORD wMainCmdID, WORD wSubCmdID, void* pData, WORD wDataSize) override;

    // The lobby's calls on the room.
    void SendBankPasswordNotice();
    // A task action of the lobby's task page (WM_USER+500).
    void OnTaskNotify(DWORD dwTaskID);

    // Rank orders: 1 + the users before this one (by score; in a match by
    // score and match score among those taking part, of the same group).
    WORD GetUserOrder(IUserItem* pIUserItem);
    void RecomputeUserOrders(bool bUpdateList);
    WORD GetMatchWaitCount();
    WORD GetRoomUserCount();

    // Fills the room logon request from the user, the kind and the values
    // given to SetLogonValues.
    void BuildLogonRequest(tagRoomLogonRequest& LogonRequest);

    // Seats and table rules.
    void SetSeatOptions(tagKindOption* pKindOption, tagServerOption* pServerOption) {
        m_pSeatKindOption = pKindOption;
        m_pSeatServerOption = pServerOption;
    }
    bool CanSitDownTable(WORD wTableID, WORD wChairID, bool bLookon, bool bShowMessage, CString& strText);
    bool PerformSitDownAction(WORD wTableID, WORD wChairID);
    bool PerformLookonAction(WORD wTableID, WORD wChairID);
    // A click on a chair of the grid.
    void OnChairLeftClick(WORD wTableID, WORD wChairID);
    bool SearchSeat(tagSearchTable* pSearchTable);
    bool SearchSeatChecked(tagSearchTable* pSearchTable);
    void AutoSitDown();
    void SendUserRule();
    void UpdateUserRule();
    // ROOM_USER_SIT_FAILED and ROOM_USER_INVITE.
    bool OnSeatServerMessage(WORD wSubCmdID, const void* pData, WORD wDataSize);
    // My new status: a pending request at that seat is done.
    void OnOwnSeatStatus(WORD wTableID, WORD wChairID, BYTE cbUserStatus);
    // The free chairs of a table and the last of them (0xFFFF: none).
    WORD GetNullChairCount(WORD wTableID, WORD& wNullChair);
    WORD GetPendingTable() const { return m_wPendingTable; }
    WORD GetPendingChair() const { return m_wPendingChair; }
    WORD GetLastSearchTable() const { return m_wLastSearchTable; }

    enRoomStatus GetRoomStatus() const { return m_RoomStatus; }
    WORD GetServerType() const { return m_wServerType; }
    WORD GetTableCount() const { return m_wTableCount; }
    WORD GetChairCount() const { return m_wChairCount; }
    WORD GetVideoValue1() const { return m_wVideoValue1; }
    DWORD GetVideoValue2() const { return m_dwVideoValue2; }
    const BYTE* GetColumnBlock() const { return m_cbColumnBlock; }
    IUserItem* GetMeUserItem() const { return m_pMeUserItem; }
    CUserManager& GetUserManager() { return m_ClientUserManager; }
    bool IsMatchServer() const { return m_wServerType == GAME_GENRE_MATCH; }

protected:
    bool OnSocketMainLogon(const tagCommandHead& Command, void* pData, WORD wDataSize);
    bool OnSocketMainUser(const tagCommandHead& Command, void* pData, WORD wDataSize);
    bool OnSocketMainConfig(const tagCommandHead& Command, void* pData, WORD wDataSize);
    bool OnSocketMainStatus(const tagCommandHead& Command, void* pData, WORD wDataSize);
    bool OnSocketMainSystem(const tagCommandHead& Command, void* pData, WORD wDataSize);
    bool OnSocketMainServerInfo(const tagCommandHead& Command, void* pData, WORD wDataSize);
    bool OnSocketMainProperty(const tagCommandHead& Command, void* pData, WORD wDataSize);

    bool OnLogonError(const void* pData, WORD wDataSize);
    bool OnLogonFinish();
    bool OnConfigServer(const void* pData, WORD wDataSize);
    bool OnTableStatus(const void* pData, WORD wDataSize);
    // The flags of a system message whose text is in szText.
    void ApplySystemMessage(WORD wFlags, LPCWSTR pszText);

    // User events.
    bool OnUserCome(const void* pData, WORD wDataSize);
    bool OnUserStatus(const void* pData, WORD wDataSize);
    bool OnUserScore(WORD wSubCmdID, const void* pData, WORD wDataSize);
    void SendPlayerStatus(DWORD dwUserID, BYTE cbStatus, DWORD dwMatchValue1, DWORD dwMatchValue2);
    void UpdateServerOnline();
    struct COrderIndex;
    void BuildOrderIndex(COrderIndex& Index);
    WORD OrderOf(const COrderIndex& Index, IUserItem* pIUserItem);

    // The server message behind its command, as IPC_SUB_RELAY_TO_GAME.
    void RelayToGame(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize);
    void CloseLink();
    WORD GetMyTableID() const;
    bool IsOnGrid(WORD wTableID, WORD wChairID) const { return wTableID < m_wTableCount && wChairID < m_wChairCount; }
    bool IsSameMatchGroup(const tagUserData* pUserData) const;
    bool IsManager() const;
    DWORD GetMatchType() const;
    tagGameServerInfo* GetServerInfo() const;
    tagGameKindInfo* GetKindInfo() const;
    IRoomHost* Host() const { return m_pRoomHost; }

protected:
    CListServer* m_pListServer;
    CServerListData* m_pServerListData;
    tagLogonUser* m_pLogonUser;
    IRoomHost* m_pRoomHost;
    IClientSocket* m_pIClientSocket;
    IShopEventSink* m_pIShopEventSink;
    DWORD m_dwModuleVersion;
    BYTE m_cbMachineID[ROOM_MACHINE_ID_SIZE];

    enRoomStatus m_RoomStatus;
    BYTE m_cbColumnBlock[ROOM_COLUMN_BLOCK];
    WORD m_wVideoValue1;
    DWORD m_dwVideoValue2;
    WORD m_wServerType;
    WORD m_wTableCount;
    WORD m_wChairCount;

    CUserManager m_ClientUserManager;
    tagUserData m_UserDataScratch;
    tagUserScore m_UserScoreScratch;
    IUserItem* m_pMeUserItem;

    tagKindOption* m_pSeatKindOption;
    tagServerOption* m_pSeatServerOption;
    WORD m_wPendingTable;
    WORD m_wPendingChair;
    WORD m_wLastSearchTable;
    void ClearPendingSeatShown();
    // A real chair, the game's version and CanSitDownTable with its boxes.
    bool CheckSeatRequest(WORD wTableID, WORD wChairID, bool bLookon);
    bool AskTableRule(LPCWSTR pszText, UINT uSeconds, UINT uType);
};

// Fuzz entry: one message (a tagCommandHead, then its body, read in place)
// into a room of a normal or of a match server without a page; the rooms
// keep their state between calls until RoomProtocolFeedReset. The handler's
// result (false: the link would close).
bool RoomProtocolFeed(const void* pBuffer, size_t cbSize, bool bMatchServer);
void RoomProtocolFeedReset();
// The feed's room of a normal or of a match server, made on first use.
CRoomProtocol* RoomProtocolFeedRoom(bool bMatchServer);
