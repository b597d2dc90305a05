/*
 * Runs the client's side of a room connection: it logs on when the socket links, checks and
 * dispatches the messages that arrive, and turns them into calls on the page through Host().
 * OnSocketRead sorts by main command, and the handlers below it copy fields out of the body after
 * checking its size. The usual course is link, logon request, logon success, configuration, logon
 * finish; m_RoomStatus records how far it got, and OnSocketShut uses that to decide whether the
 * page stays. Game, frame, gift and property messages are also wrapped and relayed to the game
 * client. InitRoomProtocol supplies the server, list, user and host before use. At the end is a
 * small feed that drives the same dispatch from a raw buffer, with no page or socket.
 */
#include "hall/room/RoomProtocol.h"

#include <string.h>
#include <wchar.h>

#include "components/courier/Courier.h"
#include "components/courier/GameRankManager.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/plaza/ServerItemView.h"

// The base host answers the two download calls through the global agent, so they work even for a
// room without a page of its own.
bool IRoomHost::IsGameDownloading(WORD wKindID) { return g_GlobalAgent.IsGameDownloading(wKindID); }

void IRoomHost::DownloadGame(LPCWSTR pszKindName, WORD wKindID, WORD wServerID) {
    g_GlobalAgent.DownloadGame(pszKindName, wKindID, wServerID, 1);
}

// Reports a broken expectation with its line. The code after it still handles the failure itself,
// so a check must not be left to this macro alone.
#define ASSERT_ROOM(cond) AssertCode((cond), L"RoomProtocol", __LINE__)

namespace {
// The page of a room that has none.
IRoomHost g_NullRoomHost;
}  // namespace

// The host starts as the shared null host, so calls through it work before InitRoomProtocol.
// Tables and chairs that mean "none" start at the INVALID values and not at 0, since 0 is a real
// table and chair.
CRoomProtocol::CRoomProtocol()
    : m_pListServer(nullptr), m_pServerListData(nullptr), m_pLogonUser(nullptr), m_pRoomHost(&g_NullRoomHost),
      m_pIClientSocket(nullptr), m_pIShopEventSink(nullptr), m_dwModuleVersion(0), m_RoomStatus(RS_NULL),
      m_wVideoValue1(0), m_dwVideoValue2(0), m_wServerType(0), m_wTableCount(0), m_wChairCount(0),
      m_pMeUserItem(nullptr), m_pSeatKindOption(nullptr), m_pSeatServerOption(nullptr),
      m_wPendingTable(INVALID_TABLE), m_wPendingChair(INVALID_CHAIR), m_wLastSearchTable(INVALID_TABLE) {
    memset(m_cbMachineID, 0, sizeof(m_cbMachineID));
    memset(m_cbColumnBlock, 0, sizeof(m_cbColumnBlock));
    memset(&m_UserDataScratch, 0, sizeof(m_UserDataScratch));
    memset(&m_UserScoreScratch, 0, sizeof(m_UserScoreScratch));
}

CRoomProtocol::~CRoomProtocol() {}

// The object has several interface bases, so the query for the base interface is answered through
// IClientSocketSink, which makes the conversion unambiguous.
void* CRoomProtocol::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(IClientSocketSink, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE(IUserManagerSink, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE(IShopInteraction, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE_IZQUNKNOWN(IClientSocketSink, Guid, dwQueryVer);
    return nullptr;
}

// Keeps the pointers without taking ownership, so the server, list, user and host must outlive
// their use here. The result tells whether the user manager accepted this object as its sink.
bool CRoomProtocol::InitRoomProtocol(CListServer* pListServer, CServerListData* pServerListData,
                                     tagLogonUser* pLogonUser, IRoomHost* pRoomHost) {
    ASSERT_ROOM(pListServer != nullptr);
    m_pListServer = pListServer;
    m_pServerListData = pServerListData;
    m_pLogonUser = pLogonUser;
    // A null host is replaced, never stored, which lets the handlers call the host without testing
    // it.
    m_pRoomHost = pRoomHost != nullptr ? pRoomHost : &g_NullRoomHost;
    return m_ClientUserManager.SetUserManagerSink(static_cast<IClientSocketSink*>(this));
}

// A null machine id leaves the stored one unchanged, which is all zero after construction.
void CRoomProtocol::SetLogonValues(DWORD dwModuleVersion, const BYTE cbMachineID[ROOM_MACHINE_ID_SIZE]) {
    m_dwModuleVersion = dwModuleVersion;
    if (cbMachineID != nullptr) memcpy(m_cbMachineID, cbMachineID, ROOM_MACHINE_ID_SIZE);
}

// Returns the record inside the list entry, not a copy, so a write through it changes the server
// list. Null until a server is set.
tagGameServerInfo* CRoomProtocol::GetServerInfo() const {
    return m_pListServer != nullptr ? &m_pListServer->m_GameServer : nullptr;
}

// Like GetServerInfo this points into the list: ROOM_LOGON_VERSION writes a new client version
// through it. Callers must allow for null, as a server may have no kind attached.
tagGameKindInfo* CRoomProtocol::GetKindInfo() const {
    if (m_pListServer == nullptr || m_pListServer->m_pListKind == nullptr) return nullptr;
    return &m_pListServer->m_pListKind->m_GameKind;
}

DWORD CRoomProtocol::GetMatchType() const {
    tagGameServerInfo* pServer = GetServerInfo();
    return pServer != nullptr ? pServer->dwMatchType : 0;
}

// INVALID_TABLE stands both for no own user yet and for whatever the user's record says when not
// seated, so callers need a single comparison.
WORD CRoomProtocol::GetMyTableID() const {
    return m_pMeUserItem != nullptr ? m_pMeUserItem->GetUserData()->wTableID : INVALID_TABLE;
}

// Both values have to match. Two users whose values are all 0 therefore count as the same group.
bool CRoomProtocol::IsSameMatchGroup(const tagUserData* pUserData) const {
    if (m_pMeUserItem == nullptr || pUserData == nullptr) return false;
    const tagUserData* pMe = m_pMeUserItem->GetUserData();
    return pMe->dwMatchValue1 == pUserData->dwMatchValue1 && pMe->dwMatchValue2 == pUserData->dwMatchValue2;
}

bool CRoomProtocol::IsManager() const {
    return m_pMeUserItem != nullptr && m_pMeUserItem->GetUserData()->cbMasterOrder != 0;
}

// Only asks the socket to close. Callers set m_RoomStatus themselves.
void CRoomProtocol::CloseLink() {
    if (m_pIClientSocket != nullptr) m_pIClientSocket->CloseSocket(false);
}

// Wraps a room message in an IPC packet for the game client. A body over IPC_RELAY_DATA_MAX would
// not fit the packet's buffer and is dropped without a report.
void CRoomProtocol::RelayToGame(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) {
    if (wDataSize > IPC_RELAY_DATA_MAX) return;
    tagRelayPacket Packet;
    memset(&Packet, 0, sizeof(Packet));
    Packet.CommandInfo.wMainCmdID = wMainCmdID;
    Packet.CommandInfo.wSubCmdID = wSubCmdID;
    if (wDataSize > 0 && pData != nullptr) memcpy(Packet.cbBuffer, pData, wDataSize);
    // Sends only the used part of the packet: a 10 byte body goes out as sizeof(tagCommandHead) +
    // 10.
    Host()->SendToGame(IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_GAME, &Packet,
                       (WORD)(sizeof(tagCommandHead) + wDataSize));
}

// ---------------------------------------------------------------------------
// The link.

void CRoomProtocol::BuildLogonRequest(tagRoomLogonRequest& LogonRequest) {
    // Zeroed first, so that fields with no source, such as the client version when no kind is
    // known, go out as 0.
    memset(&LogonRequest, 0, sizeof(LogonRequest));
    LogonRequest.dwModuleVersion = m_dwModuleVersion;
    tagGameKindInfo* pKind = GetKindInfo();
    if (pKind != nullptr) LogonRequest.dwClientVersion = pKind->dwClientVersion;
    if (m_pLogonUser != nullptr) {
        LogonRequest.dwUserID = m_pLogonUser->dwUserID;
        // The length is capped at 32 characters, so a token without a terminator is not read past
        // that. The terminator isn't copied; the zero fill covers the rest of the field.
        size_t nLength = wcsnlen(m_pLogonUser->szPasswordToken, 32);
        memcpy(LogonRequest.szClientKey, m_pLogonUser->szPasswordToken, nLength * sizeof(WCHAR));
    }
    LogonRequest.wMachineItemSize = ROOM_MACHINE_ID_SIZE;
    LogonRequest.cbMachineItemType = DTP_ROOM_MACHINE_ID;
    memcpy(LogonRequest.cbMachineID, m_cbMachineID, ROOM_MACHINE_ID_SIZE);
}

// On an error the status message is taken down, the reason shown and the room closed. Otherwise
// the logon request goes out and the status moves to RS_LOGON_SENT, to wait for ROOM_MAIN_LOGON.
bool CRoomProtocol::OnSocketLink(int nErrorCode, LPCWSTR pszErrorDesc, IClientSocket* pIClientSocket) {
    if (nErrorCode != 0) {
        Host()->HideStatusMessage();
        Host()->ShowMessage(pszErrorDesc != nullptr ? pszErrorDesc : L"", 0, MB_ICONINFORMATION);
        Host()->CloseRoom(true);
        return true;
    }
    tagRoomLogonRequest LogonRequest;
    BuildLogonRequest(LogonRequest);
    if (m_pIClientSocket != nullptr)
        m_pIClientSocket->SendData(ROOM_MAIN_LOGON, ROOM_LOGON_USERID, &LogonRequest, sizeof(LogonRequest));
    m_RoomStatus = RS_LOGON_SENT;
    return true;
}

// Stops the game and tells the user, with a text that depends on whether the reason is 0. Then it
// decides whether the page may stay.
bool CRoomProtocol::OnSocketShut(IClientSocket* pIClientSocket, BYTE cbShutReason) {
    // Kept before the status is overwritten, because the last test needs to know whether the room
    // was in service.
    enRoomStatus OldStatus = m_RoomStatus;
    Host()->StopGameClient(false);
    Host()->HideStatusMessage();
    m_RoomStatus = RS_CLOSED;
    if (cbShutReason != 0) {
        LPCWSTR pszText = L"由于网络问题，您已经与服务器断开连接，请重新连接";
        Host()->InsertSystemString(pszText);
        Host()->ShowMessage(pszText, 0, MB_ICONINFORMATION);
    } else {
        Host()->ShowMessage(L"由于网络数据包处理失败，网络中断了", 0, MB_ICONINFORMATION);
    }
    // Only a room that isn't a match and had reached RS_SERVICE stays open after the loss. One
    // that drops during logon or configuration is closed, as is any match room.
    if (IsMatchServer() || OldStatus != RS_SERVICE) Host()->CloseRoom(true);
    return true;
}

void CRoomProtocol::SendBankPasswordNotice() { SendData(ROOM_MAIN_USER, ROOM_USER_BANK_NOTICE); }

// ---------------------------------------------------------------------------
// IShopInteraction.

tagUserData* CRoomProtocol::EnumUserItem(WORD wIndex) {
    // The shop interface deals in user data, not user items, so this and the two searches unwrap
    // the item and pass a missing one on as null.
    IUserItem* pIUserItem = m_ClientUserManager.EnumUserItem(wIndex);
    return pIUserItem != nullptr ? pIUserItem->GetUserData() : nullptr;
}

tagUserData* CRoomProtocol::SearchUserItem(const wchar_t* pszUserName) {
    IUserItem* pIUserItem = m_ClientUserManager.SearchUserItem(pszUserName);
    return pIUserItem != nullptr ? pIUserItem->GetUserData() : nullptr;
}

tagUserData* CRoomProtocol::SearchUserItem(DWORD dwUserID) {
    IUserItem* pIUserItem = m_ClientUserManager.SearchUserItem(dwUserID);
    return pIUserItem != nullptr ? pIUserItem->GetUserData() : nullptr;
}

// Meant to be called once the own user is known. Earlier calls are reported and still return null.
tagUserData* CRoomProtocol::GetMeUserInfo() {
    ASSERT_ROOM(m_pMeUserItem != nullptr);
    return m_pMeUserItem != nullptr ? m_pMeUserItem->GetUserData() : nullptr;
}

// False when there is no socket, so callers needn't test for one.
bool CRoomProtocol::SendData(WORD wMainCmdID, WORD wSubCmdID) {
    return m_pIClientSocket != nullptr && m_pIClientSocket->SendData(wMainCmdID, wSubCmdID);
}

bool CRoomProtocol::SendData(WORD wMainCmdID, WORD wSubCmdID, void* pData, WORD wDataSize) {
    return m_pIClientSocket != nullptr && m_pIClientSocket->SendData(wMainCmdID, wSubCmdID, pData, wDataSize);
}

// Both ends of the id range are included. Other ids, and calls before the own user or the link
// exists, are ignored.
void CRoomProtocol::OnTaskNotify(DWORD dwTaskID) {
    if (dwTaskID < ROOM_TASK_ID_FIRST || dwTaskID > ROOM_TASK_ID_LAST) return;
    if (m_pMeUserItem == nullptr || m_pIClientSocket == nullptr) return;
    m_pIClientSocket->SendData(ROOM_MAIN_TASK, ROOM_TASK_REPORT, &dwTaskID, sizeof(dwTaskID));
}

// ---------------------------------------------------------------------------
// Dispatch.

bool CRoomProtocol::OnSocketRead(const tagCommandHead& Command, void* pData, WORD wDataSize,
                                 IClientSocket* pIClientSocket) {
    // Past this point a handler may read pData whenever its size check passes, since a size above
    // 0 implies a pointer.
    if (wDataSize > 0 && pData == nullptr) return false;
    // No body of the link is longer; the handlers' buffers rely on it.
    if (wDataSize > SOCKET_DATA_MAX) {
        ASSERT_ROOM(false);
        return false;
    }
    // False means the body was malformed or the handler gave up; an unknown command returns true
    // and is ignored. Sizes are checked in the handlers or just before they are called, so a new
    // case needs its own check.
    switch (Command.wMainCmdID) {
    case ROOM_MAIN_LOGON:
        return OnSocketMainLogon(Command, pData, wDataSize);
    case ROOM_MAIN_USER:
        return OnSocketMainUser(Command, pData, wDataSize);
    case ROOM_MAIN_CONFIG:
        return OnSocketMainConfig(Command, pData, wDataSize);
    case ROOM_MAIN_STATUS:
        return OnSocketMainStatus(Command, pData, wDataSize);
    case ROOM_MAIN_MATCH:
        return Host()->OnMatchMessage(Command.wSubCmdID, pData, wDataSize);
    case ROOM_MAIN_SYSTEM:
        return OnSocketMainSystem(Command, pData, wDataSize);
    case ROOM_MAIN_SERVER_INFO:
        return OnSocketMainServerInfo(Command, pData, wDataSize);
    case ROOM_MAIN_SERVICE:
        Host()->OnServiceMessage(Command, pData, wDataSize);
        return true;
    case ROOM_MAIN_GAME:
    case ROOM_MAIN_FRAME:
        // Neither kind is interpreted here. The limit is exclusive: a body of exactly
        // ROOM_RELAY_BODY_LIMIT bytes is already refused.
        if (wDataSize >= ROOM_RELAY_BODY_LIMIT) {
            ASSERT_ROOM(false);
            return false;
        }
        RelayToGame(Command.wMainCmdID, Command.wSubCmdID, pData, wDataSize);
        return true;
    case ROOM_MAIN_PRESENT:
        // Tested before the sink sees the message, so the shop side and the game either both get
        // it or neither does.
        if (wDataSize > IPC_RELAY_DATA_MAX) return false;
        ASSERT_ROOM(m_pIShopEventSink != nullptr);
        if (m_pIShopEventSink != nullptr) m_pIShopEventSink->OnPresentMessage(Command.wSubCmdID, pData, wDataSize);
        RelayToGame(Command.wMainCmdID, Command.wSubCmdID, pData, wDataSize);
        return true;
    case ROOM_MAIN_PROPERTY:
        return OnSocketMainProperty(Command, pData, wDataSize);
    case ROOM_MAIN_SHOP:
        ASSERT_ROOM(m_pIShopEventSink != nullptr);
        // Shop messages stop at the sink; unlike gifts and properties they are not relayed to the
        // game.
        if (m_pIShopEventSink != nullptr) m_pIShopEventSink->OnShopMessage(Command.wSubCmdID, pData, wDataSize);
        return true;
    default:
        return true;
    }
}

// Success only moves the status on. The room isn't usable until ROOM_LOGON_FINISH, which comes
// after the configuration has filled in table and chair counts.
bool CRoomProtocol::OnSocketMainLogon(const tagCommandHead& Command, void* pData, WORD wDataSize) {
    switch (Command.wSubCmdID) {
    case ROOM_LOGON_SUCCESS:
        m_RoomStatus = RS_LOGON_OK;
        return true;
    case ROOM_LOGON_ERROR:
        if (wDataSize < 4) {
            ASSERT_ROOM(false);
            return false;
        }
        return OnLogonError(pData, wDataSize);
    case ROOM_LOGON_FINISH:
        return OnLogonFinish();
    case ROOM_LOGON_VERSION: {
        // Reported when not 8 bytes; a short body changes nothing.
        ASSERT_ROOM(wDataSize == 8);
        // The version is the second DWORD, at bytes 4 to 7, so 8 bytes are the least that can be
        // read.
        if (wDataSize < 8) return true;
        DWORD dwClientVersion = 0;
        memcpy(&dwClientVersion, static_cast<const BYTE*>(pData) + 4, sizeof(DWORD));
        tagGameKindInfo* pKind = GetKindInfo();
        // Writes into the shared list entry, so the next BuildLogonRequest for this kind sends the
        // new version.
        if (pKind != nullptr && pKind->dwClientVersion != dwClientVersion) pKind->dwClientVersion = dwClientVersion;
        return true;
    }
    default:
        return true;
    }
}

// The body is a server id, a kind id and then a text. With both ids set, the text is a question
// whether to go to that other room; otherwise it is just shown. The caller has checked that the 4
// byte head is there.
bool CRoomProtocol::OnLogonError(const void* pData, WORD wDataSize) {
    Host()->HideStatusMessage();
    CloseLink();
    m_RoomStatus = RS_CLOSED;
    const BYTE* pcbData = static_cast<const BYTE*>(pData);
    // Half a character is dropped: a 9 byte body gives (9 - 4) / 2 = 2 characters, and a 5 byte
    // body gives 0 and shows nothing.
    WORD wTextChars = (WORD)((wDataSize - 4) / sizeof(WCHAR));
    if (wDataSize > 4 && wTextChars > 0) {
        WORD wServerID = 0, wKindID = 0;
        memcpy(&wServerID, pcbData, sizeof(WORD));
        memcpy(&wKindID, pcbData + 2, sizeof(WORD));
        WCHAR szText[SOCKET_DATA_MAX / 2 + 1];
        memcpy(szText, pcbData + 4, wTextChars * sizeof(WCHAR));
        // The last character is overwritten, so the text ends even if it came without a
        // terminator; one that had it loses nothing.
        szText[wTextChars - 1] = 0;
        if (wServerID == 0 || wKindID == 0) {
            Host()->ShowMessage(szText, 0, MB_ICONINFORMATION);
        } else if (Host()->ShowMessage(szText, 0, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            // This room is closed before the other is entered. If the list has no such server, the
            // user just ends up outside the room.
            Host()->CloseRoom(true);
            CListServer* pListServer =
                m_pServerListData != nullptr ? m_pServerListData->SearchGameServer(wKindID, wServerID) : nullptr;
            if (pListServer != nullptr) Host()->EnterGameServer(pListServer);
            return true;
        }
    }
    Host()->CloseRoom(true);
    return true;
}

// Opens the room for use. Seated users get their game client back, match rooms look at match state
// and sign-up, and other rooms show their tables and may search for a seat.
bool CRoomProtocol::OnLogonFinish() {
    if (m_wChairCount <= 9) Host()->ShowTableUserInfo(true);
    Host()->HideStatusMessage();
    Host()->ActivateRoom();
    // From here on a lost link leaves a normal room's page open, see OnSocketShut.
    m_RoomStatus = RS_SERVICE;
    if (!IsMatchServer()) Host()->SendTableRules();
    const tagUserData* pMe = m_pMeUserItem != nullptr ? m_pMeUserItem->GetUserData() : nullptr;
    // A table in the user's record at this point means the user already has a seat, so the game
    // client starts at once.
    if (pMe != nullptr && pMe->wTableID != INVALID_TABLE) Host()->StartGameClient();
    tagGameServerInfo* pServer = GetServerInfo();
    WORD wKindID = pServer != nullptr ? pServer->wKindID : 0;
    WORD wServerID = pServer != nullptr ? pServer->wServerID : 0;
    if (IsMatchServer()) {
        // Playing, being offline or holding any nonzero match value marks a user who is already in
        // the match, and sets state 4.
        if (pMe != nullptr && (pMe->cbUserStatus == USER_PLAYING || pMe->cbUserStatus == USER_OFFLINE ||
                               pMe->dwMatchValue1 != 0 || pMe->dwMatchValue2 != 0)) {
            Host()->SetMatchState(4);
            Host()->UpdateTableView(0, true);
        }
        // Read after the block above, so a user just put into state 4 isn't signed up a second
        // time. State 3 rules sign-up out as well.
        BYTE cbMatchState = Host()->GetMatchState();
        if (cbMatchState != 3 && cbMatchState != 4 && Host()->GetQuickJoin(wKindID, wServerID)) {
            if (IsManager()) {
                Host()->ShowMessage(L"对不起，管理员不能参赛！", 0, MB_ICONINFORMATION);
                return true;
            }
            Host()->MatchSignUp();
        }
    } else {
        Host()->ShowTableFrame();
        // Quick join looks for a seat only if the user has none yet; a status of USER_SEATED or
        // above rules it out.
        if ((pMe == nullptr || pMe->cbUserStatus < USER_SEATED) && Host()->GetQuickJoin(wKindID, wServerID))
            Host()->AutoSitSearch();
    }
    Host()->StartGuardTimer();
    return true;
}

// The server part comes with the type and grid size, the column part with the user list's layout,
// and the finish part loads the level file and shows the page. The finish part relies on
// m_wServerType from the server part.
bool CRoomProtocol::OnSocketMainConfig(const tagCommandHead& Command, void* pData, WORD wDataSize) {
    switch (Command.wSubCmdID) {
    case ROOM_CONFIG_SERVER:
        if (wDataSize < sizeof(tagRoomServerConfig)) {
            ASSERT_ROOM(false);
            return false;
        }
        return OnConfigServer(pData, wDataSize);
    case ROOM_CONFIG_COLUMN: {
        WORD wCount = 0;
        // The count is read only if it is there, and the body must then have exactly the length it
        // implies: for 3 columns, sizeof(WORD) + 3 * ROOM_COLUMN_SIZE.
        if (wDataSize >= sizeof(WORD)) memcpy(&wCount, pData, sizeof(WORD));
        if (wDataSize < sizeof(WORD) || wDataSize != sizeof(WORD) + (DWORD)wCount * ROOM_COLUMN_SIZE) {
            ASSERT_ROOM(false);
            return false;
        }
        // The block holds at most ROOM_COLUMN_MAX columns; its count never
        // claims more than it holds.
        memset(m_cbColumnBlock, 0, sizeof(m_cbColumnBlock));
        WORD wCopy = wDataSize < sizeof(m_cbColumnBlock) ? wDataSize : (WORD)sizeof(m_cbColumnBlock);
        memcpy(m_cbColumnBlock, pData, wCopy);
        WORD wKept = wCount < ROOM_COLUMN_MAX ? wCount : (WORD)ROOM_COLUMN_MAX;
        // The copied count may be larger than what was kept, so it is written over. Later readers
        // such as the find dialog take their size from it.
        memcpy(m_cbColumnBlock, &wKept, sizeof(WORD));
        Host()->SetUserListColumns(m_cbColumnBlock, (WORD)(sizeof(WORD) + wKept * ROOM_COLUMN_SIZE));
        return true;
    }
    case ROOM_CONFIG_FINISH: {
        tagGameKindInfo* pKind = GetKindInfo();
        WCHAR szProcess[32] = L"";
        if (pKind != nullptr) {
            // A full-size copy may lack a terminator, so the last character is cleared before
            // wcschr runs. The name is cut at its first dot: "TileClient.exe" becomes
            // "TileClient". Without a kind it stays empty.
            memcpy(szProcess, pKind->szProcessName, sizeof(szProcess));
            szProcess[31] = 0;
            WCHAR* pszDot = wcschr(szProcess, L'.');
            if (pszDot != nullptr) *pszDot = 0;
        }
        IGameRankManager* pRankManager = Host()->GetGameRankManager();
        ASSERT_ROOM(pRankManager != nullptr);
        // Any nonzero server type loads the level file with the flag set; type 0 loads it without.
        if (pRankManager != nullptr) pRankManager->LoadLevelFile(szProcess, m_wServerType != 0);
        Host()->ShowRoomPage();
        m_RoomStatus = RS_CONFIGURED;
        return true;
    }
    default:
        return true;
    }
}

// Stores the room's type and grid size and has the host build the table grid. If the grid can't be
// made the link is closed, a download of the game is offered unless one is running, the room is
// closed and false is returned.
bool CRoomProtocol::OnConfigServer(const void* pData, WORD wDataSize) {
    tagRoomServerConfig Config;
    memcpy(&Config, pData, sizeof(Config));
    m_wServerType = Config.wServerType;
    Host()->SetUserListServerType(m_wServerType);
    m_wVideoValue1 = Config.wVideoValue1;
    m_dwVideoValue2 = Config.dwVideoValue2;
    m_wTableCount = Config.wTableCount;
    m_wChairCount = Config.wChairCount;
    // A table seats 1 to 100; any other count makes no grid.
    bool bChairsValid = m_wChairCount > 0 && m_wChairCount <= ROOM_CHAIR_MAX;
    ASSERT_ROOM(bChairsValid);
    // Cleared together, so later bounds checks against m_wTableCount reject every table when there
    // is no grid.
    if (!bChairsValid) m_wTableCount = m_wChairCount = 0;
    if (bChairsValid && Host()->CreateTableFrame(m_wTableCount, m_wChairCount)) return true;
    // The link goes first, so it is already closing while the question waits for an answer.
    CloseLink();
    Host()->HideStatusMessage();
    tagGameKindInfo* pKind = GetKindInfo();
    WORD wKindID = pKind != nullptr ? pKind->wKindID : 0;
    if (!Host()->IsGameDownloading(wKindID)) {
        int nAnswer = Host()->ShowMessage(L"游戏房间资源加载失败，重新下载安装可能会解决问题，是否立即下载？", 0,
                                          MB_YESNO | MB_ICONQUESTION);
        tagGameServerInfo* pServer = GetServerInfo();
        wchar_t szKindName[32] = L"";
        if (pKind != nullptr) lstrcpynW(szKindName, pKind->szKindName, 32);
        if (nAnswer == IDYES) Host()->DownloadGame(szKindName, wKindID, pServer != nullptr ? pServer->wServerID : 0);
    }
    Host()->CloseRoom(true);
    return false;
}

// ROOM_STATUS_ALL sets the flags of the whole grid at once, and ROOM_STATUS_TABLE changes one
// table along with its users.
bool CRoomProtocol::OnSocketMainStatus(const tagCommandHead& Command, void* pData, WORD wDataSize) {
    switch (Command.wSubCmdID) {
    case ROOM_STATUS_ALL: {
        WORD wCount = 0;
        if (wDataSize >= sizeof(WORD)) memcpy(&wCount, pData, sizeof(WORD));
        // One status byte per table follows the count, so 3 tables make a body of exactly 5 bytes.
        // The cast keeps the sum from being cut to a WORD.
        if (wDataSize < sizeof(WORD) || wDataSize != sizeof(WORD) + (DWORD)wCount) {
            ASSERT_ROOM(false);
            return false;
        }
        const BYTE* pcbStatus = static_cast<const BYTE*>(pData) + sizeof(WORD);
        // Only the tables the grid has.
        for (WORD i = 0; i < wCount && i < m_wTableCount; i++) {
            Host()->SetTableLockFlag(i, (pcbStatus[i] & TABLE_STATUS_LOCKED) != 0);
            Host()->SetTablePlayFlag(i, (pcbStatus[i] & TABLE_STATUS_PLAYING) != 0);
        }
        return true;
    }
    case ROOM_STATUS_TABLE:
        if (wDataSize < 4) {
            ASSERT_ROOM(false);
            return false;
        }
        return OnTableStatus(pData, wDataSize);
    default:
        return true;
    }
}

// Applies a table's start or end: first to its seated users, then to the grid's flags, then to the
// own game client. Only the first 3 of the at least 4 bytes are read.
bool CRoomProtocol::OnTableStatus(const void* pData, WORD wDataSize) {
    WORD wTableID = 0;
    memcpy(&wTableID, pData, sizeof(WORD));
    BYTE cbStatus = static_cast<const BYTE*>(pData)[2];
    // An unknown table is reported but returns true, so it is not treated as a malformed message.
    // The check also keeps the index within the grid for the host calls below.
    if (wTableID >= m_wTableCount) {
        ASSERT_ROOM(false);
        return true;
    }
    bool bPlaying = (cbStatus & TABLE_STATUS_PLAYING) != 0;
    for (WORD wChairID = 0; wChairID < m_wChairCount; wChairID++) {
        IUserItem* pIUserItem = Host()->GetTableUserInfo(wTableID, wChairID);
        // Only this room's users.
        if (pIUserItem == nullptr || m_ClientUserManager.SearchUserItem(pIUserItem->GetUserID()) != pIUserItem) continue;
        tagUserData* pUserData = pIUserItem->GetUserData();
        // A user whose record has moved to another table is passed over, and an offline one keeps
        // that status and does not become playing or seated.
        if (pUserData->wTableID != wTableID || pUserData->cbUserStatus == USER_OFFLINE) continue;
        tagUserStatus Status;
        Status.wTableID = pUserData->wTableID;
        Status.wChairID = pUserData->wChairID;
        Status.cbUserStatus = bPlaying ? USER_PLAYING : USER_SEATED;
        // Goes through the user manager instead of writing to the record; table and chair are
        // passed unchanged, so only the status differs.
        m_ClientUserManager.UpdateUserItemStatus(pIUserItem, &Status);
    }
    Host()->SetTablePlayFlag(wTableID, bPlaying);
    Host()->SetTableLockFlag(wTableID, (cbStatus & TABLE_STATUS_LOCKED) != 0);
    // The table is known to be inside the grid here, so the INVALID_TABLE of a user without a seat
    // doesn't match.
    if (GetMyTableID() == wTableID)
        Host()->SendToGame(IPC_MAIN_PLAYER, bPlaying ? IPC_SUB_TABLE_STARTED : IPC_SUB_TABLE_ENDED, nullptr, 0);
    if (IsMatchServer()) Host()->RectifyTableFrame(!IsManager());
    return true;
}

// ---------------------------------------------------------------------------
// System messages.

void CRoomProtocol::ApplySystemMessage(WORD wFlags, LPCWSTR pszText) {
    if ((wFlags & (SMT_CLOSE_ROOM | SMT_CLOSE_LINK)) != 0) {
        Host()->HideStatusMessage();
        CloseLink();
        // SMT_KEEP_GAME matters only along with one of the two closing flags; the argument tells
        // the host which way the game is to be stopped.
        Host()->StopGameClient((wFlags & SMT_KEEP_GAME) != 0);
        m_RoomStatus = RS_CLOSED;
    }
    if ((wFlags & SMT_INFO) != 0) Host()->InsertSystemString(pszText);
    if ((wFlags & SMT_EJECT) != 0) Host()->ShowMessage(pszText, 20, MB_ICONINFORMATION);
    if ((wFlags & SMT_CLOSE_ROOM) != 0) Host()->CloseRoom(false);
}

bool CRoomProtocol::OnSocketMainSystem(const tagCommandHead& Command, void* pData, WORD wDataSize) {
    const BYTE* pcbData = static_cast<const BYTE*>(pData);
    switch (Command.wSubCmdID) {
    case ROOM_SYSTEM_MESSAGE:
    case ROOM_SYSTEM_GAME_MESSAGE: {
        Host()->CloseMessageWindows();
        if (Command.wSubCmdID == ROOM_SYSTEM_GAME_MESSAGE && wDataSize > ROOM_SYSTEM_MESSAGE_HEAD)
            RelayToGame(ROOM_MAIN_FRAME, ROOM_FRAME_SYSTEM_MESSAGE, pData, wDataSize);
        WORD wFlags = 0, wLength = 0;
        // With a body shorter than the head both values stay 0, and the size test that follows
        // turns it away.
        if (wDataSize >= ROOM_SYSTEM_MESSAGE_HEAD) {
            memcpy(&wFlags, pcbData, sizeof(WORD));
            memcpy(&wLength, pcbData + 2, sizeof(WORD));
        }
        // wLength is in bytes. A body with a head and nothing after it is refused too.
        if (wDataSize <= ROOM_SYSTEM_MESSAGE_HEAD || wDataSize != ROOM_SYSTEM_MESSAGE_HEAD + (DWORD)wLength) {
            ASSERT_ROOM(false);
            return false;
        }
        WCHAR szText[SOCKET_DATA_MAX / 2 + 1];
        WORD wChars = (WORD)(wLength / sizeof(WCHAR));
        if (wChars > 0) memcpy(szText, pcbData + ROOM_SYSTEM_MESSAGE_HEAD, wChars * sizeof(WCHAR));
        // The last character is replaced by the terminator; a 1 byte text has no whole character
        // and becomes the empty string.
        szText[wChars > 0 ? wChars - 1 : 0] = 0;
        ApplySystemMessage(wFlags, szText);
        return true;
    }
    case ROOM_SYSTEM_URL_MESSAGE: {
        Host()->CloseMessageWindows();
        // A WORD party id, then a text whose first terminator is the body's
        // last character; the text is measured within the body only.
        if (wDataSize < 4 || (wDataSize % sizeof(WCHAR)) != 0) {
            ASSERT_ROOM(false);
            return false;
        }
        WORD wPartyID = 0;
        memcpy(&wPartyID, pcbData, sizeof(WORD));
        WORD wChars = (WORD)((wDataSize - sizeof(WORD)) / sizeof(WCHAR));
        WCHAR szText[SOCKET_DATA_MAX / 2 + 1];
        memcpy(szText, pcbData + sizeof(WORD), wChars * sizeof(WCHAR));
        size_t nLength = wcsnlen(szText, wChars);
        // The total has to be id, text and terminator exactly. For "abc" the body is 2 + 6 + 2 =
        // 10 bytes: 4 characters are copied, the length is 3 and 4 + 2 * 3 = 10. Without a
        // terminator nLength equals wChars and the message is refused.
        if (nLength >= wChars || wDataSize != 4 + 2 * nLength) {
            ASSERT_ROOM(false);
            return false;
        }
        if (Host()->ShowMessage(szText, 30, MB_OKCANCEL) == IDOK) Host()->OpenPartyPage(wPartyID);
        return true;
    }
    default:
        return true;
    }
}

bool CRoomProtocol::OnSocketMainServerInfo(const tagCommandHead& Command, void* pData, WORD wDataSize) {
    if (Command.wSubCmdID != ROOM_SERVER_ONLINE) return true;
    // The body is a plain run of records without a count, so its size must be a whole multiple. An
    // empty body passes and sets the title's total to 0.
    if ((wDataSize % sizeof(tagRoomOnlineCount)) != 0) {
        ASSERT_ROOM(false);
        return false;
    }
    DWORD dwTotal = 0;
    const BYTE* pcbData = static_cast<const BYTE*>(pData);
    for (WORD i = 0; i < wDataSize / sizeof(tagRoomOnlineCount); i++) {
        tagRoomOnlineCount Count;
        memcpy(&Count, pcbData + i * sizeof(tagRoomOnlineCount), sizeof(Count));
        if (m_pServerListData != nullptr) m_pServerListData->SetKindOnlineCount(Count.wKindID, Count.dwOnLineCount);
        // The total covers just the kinds in this message, and replaces the title's number after
        // the loop.
        dwTotal += Count.dwOnLineCount;
    }
    if (m_pServerListData != nullptr) m_pServerListData->UpdateTitleOnline(dwTotal);
    Host()->RefreshPlazaItems();
    return true;
}

// Property messages go to the shop sink and the game. ROOM_PROPERTY_USER_BYTE is also applied
// here: it holds a user id in the first 4 bytes and a value in byte 4, and is checked for its 8
// bytes before anyone receives it.
bool CRoomProtocol::OnSocketMainProperty(const tagCommandHead& Command, void* pData, WORD wDataSize) {
    if (wDataSize > IPC_RELAY_DATA_MAX) return false;
    if (Command.wSubCmdID == ROOM_PROPERTY_USER_BYTE && wDataSize != 8) {
        ASSERT_ROOM(false);
        return false;
    }
    ASSERT_ROOM(m_pIShopEventSink != nullptr);
    if (m_pIShopEventSink != nullptr) m_pIShopEventSink->OnPropertyMessage(Command.wSubCmdID, pData, wDataSize);
    RelayToGame(Command.wMainCmdID, Command.wSubCmdID, pData, wDataSize);
    if (Command.wSubCmdID != ROOM_PROPERTY_USER_BYTE) return true;
    DWORD dwUserID = 0;
    memcpy(&dwUserID, pData, sizeof(DWORD));
    BYTE cbValue = static_cast<const BYTE*>(pData)[4];
    if (m_pMeUserItem != nullptr && m_pMeUserItem->GetUserID() == dwUserID && m_pLogonUser != nullptr) {
        // Changes the logon user's record, which outlives this room's user items, and so the main
        // window is repainted as well as the page.
        m_pLogonUser->cbMemberOrder = cbValue;
        Host()->RepaintMainWindow();
    }
    Host()->RepaintPage();
    IUserItem* pIUserItem = m_ClientUserManager.SearchUserItem(dwUserID);
    if (pIUserItem != nullptr) {
        WORD wTableID = pIUserItem->GetUserData()->wTableID;
        // A user without a seat has a table outside the grid, so no table is redrawn.
        if (wTableID < m_wTableCount) Host()->UpdateTableView(wTableID, true);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Fuzz entry.

namespace {
// The rooms of the fuzz entry: one of a normal and one of a match server.
struct FeedFixture {
    CServerListData ServerList;
    tagLogonUser LogonUser;
    CRoomProtocol Room;
    CListServer* pServer;
    explicit FeedFixture(bool bMatch) : pServer(nullptr) {
        memset(&LogonUser, 0, sizeof(LogonUser));
        LogonUser.dwUserID = 1;
        ServerList.SetVersionInfoCheck(nullptr);
        ServerList.InsertDefaultTitle();
        // Type, kind and server are inserted from the top down, each naming its parent by id, so
        // the final search for kind 10 and server 1 can find the entry.
        tagGameTypeInfo Type = {};
        Type.wTypeID = 1;
        ServerList.InsertGameType(&Type, 1);
        tagGameKindInfo Kind = {};
        Kind.wTypeID = 1;
        Kind.wKindID = 10;
        wcscpy(Kind.szProcessName, L"TileClient.exe");
        ServerList.InsertGameKind(&Kind, 1);
        tagGameServerInfo Server = {};
        Server.wKindID = 10;
        Server.wServerID = 1;
        Server.wServerType = bMatch ? GAME_GENRE_MATCH : GAME_GENRE_GOLD;
        Server.dwMatchType = bMatch ? 1 : 0;
        Server.wMatchPlayers = 4;
        ServerList.InsertGameServer(&Server, 1);
        pServer = ServerList.SearchGameServer(10, 1);
        // No host is given, so page calls land on the null host. No socket is set either, so
        // SendData just returns false.
        Room.InitRoomProtocol(pServer, &ServerList, &LogonUser, nullptr);
    }
};
// Index 0 is the normal room and index 1 the match room.
FeedFixture* g_pFeedRooms[2] = {nullptr, nullptr};
}  // namespace

// Returns the feed to its starting state. The rooms go first, each with its own user manager, and
// only then are the managers' shared free items destroyed.
void RoomProtocolFeedReset() {
    for (FeedFixture*& pRoom : g_pFeedRooms) {
        delete pRoom;
        pRoom = nullptr;
    }
    CUserManager::DestroyFreeItems();
}

// The room is made on first request and kept, so state from one message carries over to the next
// until RoomProtocolFeedReset. The pointer is invalid after a reset.
CRoomProtocol* RoomProtocolFeedRoom(bool bMatchServer) {
    FeedFixture*& pTarget = g_pFeedRooms[bMatchServer ? 1 : 0];
    if (pTarget == nullptr) pTarget = new FeedFixture(bMatchServer);
    return &pTarget->Room;
}

// Treats the buffer as one message, a command head followed by the body, and returns what
// OnSocketRead returns. A buffer too short for the head or longer than the largest body is refused
// before a room is made.
bool RoomProtocolFeed(const void* pBuffer, size_t cbSize, bool bMatchServer) {
    if (pBuffer == nullptr || cbSize < sizeof(tagCommandHead) || cbSize > sizeof(tagCommandHead) + SOCKET_DATA_MAX)
        return false;
    CRoomProtocol* pRoom = RoomProtocolFeedRoom(bMatchServer);
    tagCommandHead Command;
    // Copied out, as the caller's buffer need not be aligned for the structure.
    memcpy(&Command, pBuffer, sizeof(Command));
    // The body in place: it ends where the caller's buffer ends.
    WORD wDataSize = (WORD)(cbSize - sizeof(tagCommandHead));
    void* pBody = const_cast<BYTE*>(static_cast<const BYTE*>(pBuffer) + sizeof(tagCommandHead));
    // A buffer holding just the head is a valid message with size 0 and a null body.
    return pRoom->OnSocketRead(Command, wDataSize > 0 ? pBody : nullptr, wDataSize, nullptr);
}
