/*
 * Starts the game program for a room, binds its window as the other end of a WM_COPYDATA channel
 * and keeps the two in step until the game ends. StartGameClient creates the process, and when
 * that process opens the channel OnChannelOpen binds its window and sends the table configuration,
 * the users and a set-up-done mark, in that order. After that the game's commands are relayed to
 * the server socket, while scores, ranks and new players go to the game through the room's host.
 * The process handles, the bound window and the linked flag describe one running game together,
 * and DropProcess resets them as one. A guard timer calls StartGameClient again when a playing
 * user has lost the game's frame.
 */
#include "hall/room/RoomGameLink.h"

#include <string.h>
#include <wchar.h>

#include "DescribeItem.h"
#include "components/courier/Courier.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/SystemOption.h"
#include "hall/plaza/ServerItemView.h"

#define ASSERT_LINK(cond) AssertCode((cond), L"RoomGameLink", __LINE__)

#define SERVER_FLAG_VIDEO_GAME 0x10

namespace {

// One channel message that gives up on a hung receiver after uTimeout ms.
bool SendChannelTimeout(HWND hWndServer, HWND hWndClient, WORD wMainCmdID, WORD wSubCmdID, UINT uTimeout) {
    if (hWndServer == nullptr || !IsWindow(hWndServer)) return false;
    // A bare head without data. It may live on the stack because the send returns only after the
    // receiver has answered, failed or run out of time.
    IPC_Head Head = {IPC_VER, sizeof(IPC_Head), wMainCmdID, wSubCmdID};
    COPYDATASTRUCT CopyData = {IPC_IDENTIFIER, sizeof(Head), &Head};
    DWORD_PTR dwResult = 0;
    // A zero result covers both a time-out and a failed send. SMTO_ABORTIFHUNG returns early when
    // the receiver is already known to hang.
    return SendMessageTimeoutW(hWndServer, WM_COPYDATA, (WPARAM)hWndClient, (LPARAM)&CopyData,
                               SMTO_ABORTIFHUNG | SMTO_BLOCK, uTimeout, &dwResult) != 0;
}

void CopyText(WCHAR* pszTarget, size_t nCount, const WCHAR* pszSource) {
    // The whole field is cleared first, so no old memory behind the terminator is carried into a
    // message for the game. A null source leaves an empty text, and a long one is cut to nCount -
    // 1 characters.
    memset(pszTarget, 0, nCount * sizeof(WCHAR));
    if (pszSource != nullptr) lstrcpynW(pszTarget, pszSource, (int)nCount);
}

}  // namespace

CRoomGameLink::CRoomGameLink(CRoomProtocol& Room)
    : m_Room(Room), m_pProcessLink(nullptr), m_hRoomWindow(nullptr), m_hGameWindow(nullptr), m_dwStartTicks(0),
      m_bLinked(false), m_pIShopManager(nullptr), m_wMatchGames(0), m_dwMatchMinGold(0) {
    m_szShareName[0] = 0;
    m_szProgramFolder[0] = 0;
    // Null handles mean that no process is held; the tests in this class rely on it.
    memset(&m_ProcessInfo, 0, sizeof(m_ProcessInfo));
}

CRoomGameLink::~CRoomGameLink() {
    // Only the handles are released here. A game that is still running goes on, so ending it needs
    // StopGameClient beforehand.
    if (m_ProcessInfo.hProcess != nullptr) CloseHandle(m_ProcessInfo.hProcess);
    if (m_ProcessInfo.hThread != nullptr) CloseHandle(m_ProcessInfo.hThread);
}

void* CRoomGameLink::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(IChannelMessageSink, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE_IZQUNKNOWN(IChannelMessageSink, Guid, dwQueryVer);
    return nullptr;
}

void CRoomGameLink::AttachProcessLink(tagProcessLink* pProcessLink, LPCWSTR pszShareName, HWND hRoomWindow,
                                      LPCWSTR pszProgramFolder) {
    // The link block is borrowed: it is written to but not freed here, so it must stay valid until
    // it is replaced or detached with null.
    m_pProcessLink = pProcessLink;
    m_hRoomWindow = hRoomWindow;
    CopyText(m_szShareName, PROCESS_LINK_NAME_MAX + 1, pszShareName);
    CopyText(m_szProgramFolder, MAX_PATH, pszProgramFolder);
    // Detaching also unbinds the game's window, after which SendToGame refuses and messages from
    // that window are no longer accepted.
    if (pProcessLink == nullptr) m_hGameWindow = nullptr;
}

void CRoomGameLink::SetMatchConfig(WORD wMatchGames, DWORD dwMatchMinGold) {
    m_wMatchGames = wMatchGames;
    m_dwMatchMinGold = dwMatchMinGold;
}

bool CRoomGameLink::IsProcessRunning() const {
    // A wait of zero only asks for the state: a time-out means the process has not ended. The held
    // handle keeps the answer about this very process, even if Windows gives its ID to another one
    // later.
    return m_ProcessInfo.hProcess != nullptr && WaitForSingleObject(m_ProcessInfo.hProcess, 0) == WAIT_TIMEOUT;
}

// The command line must be a writable buffer, as CreateProcessW may change it. With no separate
// program name, the program is taken from the first part of that line. On success the caller owns
// both handles in ProcessInfo.
bool CRoomGameLink::CreateGameProcess(LPWSTR pszCommandLine, PROCESS_INFORMATION& ProcessInfo) {
    STARTUPINFOW StartupInfo;
    memset(&StartupInfo, 0, sizeof(StartupInfo));
    StartupInfo.cb = sizeof(StartupInfo);
    StartupInfo.dwFlags = STARTF_USESHOWWINDOW;
    StartupInfo.wShowWindow = SW_SHOWMAXIMIZED;
    return CreateProcessW(nullptr, pszCommandLine, nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE, nullptr,
                          nullptr, &StartupInfo, &ProcessInfo) != FALSE;
}

// Brings the link back to the state without a game, and may be called when there is none. With
// bTerminate a running process is killed first, which needs the handle that is closed further
// down.
void CRoomGameLink::DropProcess(bool bTerminate) {
    if (bTerminate && IsProcessRunning()) TerminateProcess(m_ProcessInfo.hProcess, 0);
    m_hGameWindow = nullptr;
    m_bLinked = false;
    // The frame in the shared block belonged to the old process. Left in place, it could be taken
    // for the frame of the next one.
    if (m_pProcessLink != nullptr) m_pProcessLink->hGameFrame = nullptr;
    if (m_ProcessInfo.hProcess != nullptr) CloseHandle(m_ProcessInfo.hProcess);
    if (m_ProcessInfo.hThread != nullptr) CloseHandle(m_ProcessInfo.hThread);
    // Clearing the structure keeps the closed handles from being waited on or closed a second
    // time.
    memset(&m_ProcessInfo, 0, sizeof(m_ProcessInfo));
}

// False means there is no frame to show, and StartGameClient uses that to tell a usable game from
// one still starting or broken.
bool CRoomGameLink::ShowGameFrame() {
    HWND hFrame = GetGameFrame();
    if (hFrame == nullptr || !IsWindow(hFrame)) return false;
    ShowWindow(hFrame, SW_SHOW);
    // SW_SHOW makes a hidden frame visible but leaves a minimised one down, so SW_RESTORE follows.
    ShowWindow(hFrame, SW_RESTORE);
    SetWindowPos(hFrame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(hFrame);
    return true;
}

// ---------------------------------------------------------------------------
// Start, stop and guard.

int CRoomGameLink::StartGameClient() {
    // The result is 0 for a failure, 1 for a newly created process and 2 when the present one is
    // kept.
    ASSERT_LINK(m_pProcessLink != nullptr);
    if (m_pProcessLink == nullptr) return 0;
    if (IsProcessRunning()) {
        if (ShowGameFrame()) {
            // The running game may have been set up for another table, so the configuration and
            // the users are sent again, closed by the same mark as at the first set-up. The shop
            // records are not repeated.
            SendTableConfig();
            SendTableUsers();
            ToGame(IPC_MAIN_PROCESS, IPC_SUB_SETUP_DONE, nullptr, 0);
            m_Room.Host()->HideStatusMessage();
            return 2;
        }
        // Still starting: it gets the set-up when it opens the channel.
        if (!m_bLinked && GetClockTicks() - m_dwStartTicks < GAME_LINK_GRACE) return 2;
    }
    // Reached without a process, with one that has ended, or with a running one that shows no
    // frame and is either linked or past its grace period. That last one is ended here, so one
    // room never holds two games.
    DropProcess(true);

    const tagGameKindInfo* pKind = m_Room.GetKindInfo();
    const tagGameServerInfo* pServer = m_Room.GetServerInfo();
    ASSERT_LINK(pKind != nullptr && pServer != nullptr);
    if (pKind == nullptr || pServer == nullptr) return 0;
    WCHAR szProcessName[33];
    CopyText(szProcessName, 33, pKind->szProcessName);
    // The launch data points to the name buffer above and to members of this object, so it is used
    // up within this call. The video flag is one bit of the server flags: 0x13 sets it, 0x03 does
    // not.
    tagGameLaunch Launch = {m_szProgramFolder,
                            szProcessName,
                            m_szShareName,
                            m_Room.GetServerType(),
                            (pServer->dwServerFlags & SERVER_FLAG_VIDEO_GAME) != 0,
                            pServer->dwMatchType,
                            pServer->wKindID,
                            pServer->wServerID};
    WCHAR szCommandLine[MAX_PATH * 2];
    // A line that cannot be built stops the start before any process exists, and the link stays
    // empty.
    if (!BuildGameCommandLine(Launch, szCommandLine, MAX_PATH * 2)) {
        ASSERT_LINK(false);
        return 0;
    }
    PROCESS_INFORMATION ProcessInfo;
    memset(&ProcessInfo, 0, sizeof(ProcessInfo));
    if (!CreateGameProcess(szCommandLine, ProcessInfo)) {
        memset(&m_ProcessInfo, 0, sizeof(m_ProcessInfo));
        return 0;
    }
    // Taken over only after success. OnChannelOpen later compares the process ID held here with
    // that of the window asking to bind.
    m_ProcessInfo = ProcessInfo;
    // The grace period counts from here. Until it is over, a game that has not linked is left
    // alone by StartGameClient and the guard timer.
    m_dwStartTicks = GetClockTicks();
    return 1;
}

// Ends the game in three steps: a request to quit, a limited wait, then termination. With
// bKeepProcess all three are left out and only the room's hold on the process is given up, so the
// game runs on.
void CRoomGameLink::StopGameClient(bool bKeepProcess) {
    if (m_ProcessInfo.hProcess != nullptr && !bKeepProcess) {
        // A hung game must not hang the lobby.
        SendChannelTimeout(m_hGameWindow, m_hRoomWindow, IPC_MAIN_PROCESS, IPC_SUB_QUIT_GAME, GAME_QUIT_SEND_TIMEOUT);
        // The wait follows whether or not the request was delivered. A game without a bound window
        // gets no request, but still has this time to end by itself.
        if (WaitForSingleObject(m_ProcessInfo.hProcess, GAME_QUIT_WAIT) == WAIT_TIMEOUT)
            TerminateProcess(m_ProcessInfo.hProcess, 0);
    }
    // No termination is asked for, as the process has either been dealt with above or is meant to
    // go on.
    DropProcess(false);
}

void CRoomGameLink::OnGuardTimer() {
    // Outside service there is no game to guard, so the timer ends itself at its next tick.
    if (m_Room.GetRoomStatus() != RS_SERVICE) {
        m_Room.Host()->StopGuardTimer();
        return;
    }
    IUserItem* pMe = m_Room.GetMeUserItem();
    if (pMe == nullptr) return;
    const tagUserData* pMeData = pMe->GetUserData();
    // In a match room either match value being non-zero counts as in the game even without a seat,
    // since a match player may be between tables.
    bool bInGame = pMeData->cbUserStatus == USER_PLAYING || pMeData->cbUserStatus == USER_LOOKON ||
                   (m_Room.IsMatchServer() && (pMeData->dwMatchValue1 != 0 || pMeData->dwMatchValue2 != 0));
    if (!bInGame) return;
    HWND hFrame = GetGameFrame();
    // A living frame is enough; whether the game still answers is not tested here.
    if (hFrame != nullptr && IsWindow(hFrame)) return;
    // A running game is started again only when it has not linked within
    // its grace period; one that linked, only once its process ended.
    if (IsProcessRunning() && (m_bLinked || GetClockTicks() - m_dwStartTicks < GAME_LINK_GRACE)) return;
    // The result is not needed: after a failure the next tick finds the frame still missing and
    // tries again.
    StartGameClient();
}

// ---------------------------------------------------------------------------
// The channel.

bool CRoomGameLink::OnChannelMessage(const IPC_Head* pHead, const void* pData, WORD wDataSize, HWND hWndSend) {
    // The result tells whether the message was accepted. Opening the channel is the one request
    // taken from a window not yet bound; close, relay and seat requests must come from the bound
    // one.
    if (pHead == nullptr) return false;
    switch (pHead->wMainCmdID) {
    case IPC_MAIN_CHANNEL:
        if (pHead->wSubCmdID == IPC_SUB_CHANNEL_OPEN) return OnChannelOpen(hWndSend);
        if (pHead->wSubCmdID == IPC_SUB_CHANNEL_CLOSE) return OnChannelClose(hWndSend);
        return false;
    case IPC_MAIN_RELAY:
        if (pHead->wSubCmdID != IPC_SUB_RELAY_TO_SERVER) return false;
        if (m_hGameWindow == nullptr || hWndSend != m_hGameWindow) return false;
        return OnRelayToServer(pData, wDataSize);
    case IPC_MAIN_PROCESS:
        // Other process commands count as accepted without any action.
        if (pHead->wSubCmdID != IPC_SUB_TAKE_SEAT) return true;
        if (m_hGameWindow == nullptr || hWndSend != m_hGameWindow) return false;
        if (pData == nullptr || wDataSize < sizeof(tagTakeSeat)) return false;
        {
            tagTakeSeat TakeSeat;
            // Copied out because the received data need not be aligned for the structure. Longer
            // data is accepted and its tail ignored.
            memcpy(&TakeSeat, pData, sizeof(TakeSeat));
            // Both numbers must be real for a sit-down. A request with either one invalid is still
            // reported as accepted, but does nothing.
            if (TakeSeat.wTableID != INVALID_TABLE && TakeSeat.wChairID != INVALID_CHAIR)
                m_Room.PerformSitDownAction(TakeSeat.wTableID, TakeSeat.wChairID);
        }
        return true;
    default:
        return false;
    }
}

bool CRoomGameLink::OnChannelOpen(HWND hWndSend) {
    HWND hFrame = GetGameFrame();
    // A window inside the frame already known is turned away before the assertion below, so such a
    // request is refused quietly.
    if (hFrame != nullptr && hWndSend != nullptr && IsChild(hFrame, hWndSend)) return false;
    // One link holds one game window. It has to be released by OnChannelClose or DropProcess
    // before another can bind.
    if (m_hGameWindow != nullptr) {
        ASSERT_LINK(false);
        return false;
    }
    // Only a window of the process this room started may bind.
    DWORD dwProcessID = 0;
    if (hWndSend == nullptr || !IsWindow(hWndSend)) return false;
    GetWindowThreadProcessId(hWndSend, &dwProcessID);
    if (m_ProcessInfo.hProcess == nullptr || dwProcessID == 0 || dwProcessID != m_ProcessInfo.dwProcessId)
        return false;
    // Bound before anything is sent, because SendToGame refuses while this handle is null.
    m_hGameWindow = hWndSend;
    // Tells a game that reached the channel from one still starting. It stays set until
    // DropProcess, and the guard timer then no longer applies the grace period.
    m_bLinked = true;

    // The configuration goes first so that the game knows its own table before users arrive, and
    // the set-up-done mark closes the list.
    SendTableConfig();
    SendTableUsers();
    ToGame(IPC_MAIN_PROCESS, IPC_SUB_SETUP_DONE, nullptr, 0);
    if (m_pIShopManager != nullptr) {
        // Both lists go through one routine that gets the matching getter as a member pointer,
        // together with that list's own count, record size and flush size.
        SendShopRecords(ROOM_MAIN_PROPERTY, &IShopManager::GetPropertyRecord, SHOP_PROPERTY_COUNT,
                        SHOP_PROPERTY_RECORD_SIZE, SHOP_PROPERTY_FLUSH);
        SendShopRecords(ROOM_MAIN_PRESENT, &IShopManager::GetPresentRecord, SHOP_PRESENT_COUNT,
                        SHOP_PRESENT_RECORD_SIZE, SHOP_PRESENT_FLUSH);
    }
    m_Room.Host()->HideStatusMessage();
    // Fetched again, since the value from the start of the method was read before the set-up
    // messages went out. The top-most setting leaves position, size and activation as they are.
    HWND hGameFrame = GetGameFrame();
    if (g_SystemOption.m_bWndTopMost && hGameFrame != nullptr && IsWindow(hGameFrame))
        SetWindowPos(hGameFrame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

bool CRoomGameLink::OnChannelClose(HWND hWndSend) {
    // A late close from a window that is not the bound one must not tear down the current game.
    if (m_hGameWindow == nullptr || hWndSend != m_hGameWindow) return false;
    IClientSocket* pSocket = m_Room.m_pIClientSocket;
    IUserItem* pMe = m_Room.GetMeUserItem();
    if (pMe != nullptr) {
        const tagUserData* pMeData = pMe->GetUserData();
        if (pMeData->wTableID != INVALID_TABLE) {
            if (pSocket != nullptr) {
                // A playing user first reports leaving the game and then gives up the seat; a user
                // who only sits or looks on just stands up.
                if (pMeData->cbUserStatus == USER_PLAYING) pSocket->SendData(ROOM_MAIN_USER, ROOM_USER_LEFT_GAME);
                pSocket->SendData(ROOM_MAIN_USER, ROOM_USER_STANDUP);
            }
        } else if (m_Room.IsMatchServer() && (pMeData->dwMatchValue1 != 0 || pMeData->dwMatchValue2 != 0)) {
            // A match player without a table has no seat to give up, so only the leaving is
            // reported, and then the whole room is closed.
            if (pSocket != nullptr) pSocket->SendData(ROOM_MAIN_USER, ROOM_USER_LEFT_GAME);
            m_Room.Host()->CloseRoom(true);
            return true;
        }
    }
    // Stopped before the game is dropped: the user's status may still say playing until the server
    // answers, and the guard would then start the game again.
    m_Room.Host()->StopGuardTimer();
    // The game closed the channel itself, so its process is left to finish and only the handles
    // are released.
    DropProcess(false);
    return true;
}

bool CRoomGameLink::OnRelayToServer(const void* pData, WORD wDataSize) {
    // The data must hold at least a command head, which also keeps the subtraction below from
    // going under zero, and at most one full relay packet.
    if (pData == nullptr || wDataSize < sizeof(tagCommandHead) || wDataSize > sizeof(tagRelayPacket)) return false;
    IClientSocket* pSocket = m_Room.m_pIClientSocket;
    if (pSocket == nullptr) return false;
    tagCommandHead Command;
    memcpy(&Command, pData, sizeof(Command));
    // A head alone becomes a command without data. Otherwise the head is taken off and the rest
    // sent on: a head with 10 bytes behind it gives the server 10 bytes.
    if (wDataSize == sizeof(tagCommandHead)) return pSocket->SendData(Command.wMainCmdID, Command.wSubCmdID);
    return pSocket->SendData(Command.wMainCmdID, Command.wSubCmdID, static_cast<const BYTE*>(pData) + sizeof(Command),
                             (WORD)(wDataSize - sizeof(Command)));
}

// ---------------------------------------------------------------------------
// Messages to the game.

bool CRoomGameLink::SendToGame(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) {
    // The direct way to the bound window. Without one the message is dropped with false and is not
    // kept for later.
    if (m_hGameWindow == nullptr) return false;
    CIPCSendCopyData SendCopyData(m_hGameWindow, m_hRoomWindow);
    return SendCopyData.SendData(wMainCmdID, wSubCmdID, pData, wDataSize);
}

bool CRoomGameLink::ToGame(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) {
    // The set-up, player, score and rank messages leave this class through the host, so the host
    // has the say in how they reach the game.
    return m_Room.Host()->SendToGame(wMainCmdID, wSubCmdID, pData, wDataSize);
}

// Packs fixed-size records into as few relay packets as the flush size allows. The shop manager
// must be set, and a single record has to fit into IPC_RELAY_DATA_MAX. Properties and presents
// share the sub-command; the main command tells them apart.
void CRoomGameLink::SendShopRecords(WORD wMainCmdID, const void* (IShopManager::*pGetRecord)(WORD), WORD wCount,
                                    WORD wRecordSize, WORD wFlushSize) {
    tagRelayPacket Packet;
    memset(&Packet, 0, sizeof(Packet));
    Packet.CommandInfo.wMainCmdID = wMainCmdID;
    Packet.CommandInfo.wSubCmdID = ROOM_PROPERTY_RECORDS;
    WORD wHeld = 0;
    for (WORD i = 0; i < wCount; i++) {
        const void* pRecord = (m_pIShopManager->*pGetRecord)(i);
        // A missing record is passed over and leaves no gap in the packet.
        if (pRecord == nullptr) continue;
        // Sends the packet before adding, once it is beyond the flush size or the next record
        // would not fit. With records of 100 bytes and a flush size of 250, three records make
        // 300, so the fourth sends them and starts a new packet.
        if (wHeld > wFlushSize || wHeld + wRecordSize > IPC_RELAY_DATA_MAX) {
            ToGame(IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_GAME, &Packet, (WORD)(sizeof(tagCommandHead) + wHeld));
            wHeld = 0;
        }
        memcpy(Packet.cbBuffer + wHeld, pRecord, wRecordSize);
        wHeld = (WORD)(wHeld + wRecordSize);
    }
    // The rest that never reached the flush size; with no records at all nothing is sent.
    if (wHeld > 0) ToGame(IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_GAME, &Packet, (WORD)(sizeof(tagCommandHead) + wHeld));
}

void CRoomGameLink::SendTableConfig() {
    IUserItem* pMe = m_Room.GetMeUserItem();
    ASSERT_LINK(pMe != nullptr);
    // Without the user's own entry there is no table to describe, so the game gets no
    // configuration.
    if (pMe == nullptr) return;
    const tagUserData* pMeData = pMe->GetUserData();
    const tagGameKindInfo* pKind = m_Room.GetKindInfo();
    const tagGameServerInfo* pServer = m_Room.GetServerInfo();
    const tagLogonUser* pLogonUser = m_Room.m_pLogonUser;
    tagTableConfig Config;
    // Cleared so that the fields of a missing kind, server or logon record reach the game as zero
    // and empty text.
    memset(&Config, 0, sizeof(Config));
    Config.dwUserID = pMeData->dwUserID;
    Config.wTableID = pMeData->wTableID;
    Config.wChairID = pMeData->wChairID;
    Config.wGameGenre = m_Room.GetServerType();
    Config.wChairCount = m_Room.GetChairCount();
    if (pKind != nullptr) {
        Config.wKindID = pKind->wKindID;
        // The count given to CopyText has to match the target field, as the whole field is cleared
        // before copying.
        CopyText(Config.szKindName, 32, pKind->szKindName);
    }
    if (pServer != nullptr) {
        Config.wServerID = pServer->wServerID;
        CopyText(Config.szServerName, 16, pServer->szServerName);
        Config.dwServerFlags = pServer->dwServerFlags;
        Config.wMatchPlayers = pServer->wMatchPlayers;
        Config.dwMatchType = pServer->dwMatchType;
    }
    Config.wVideoValue1 = m_Room.GetVideoValue1();
    Config.dwVideoValue2 = m_Room.GetVideoValue2();
    Config.dwLobbyVersion = m_Room.m_dwModuleVersion;
    if (pLogonUser != nullptr) {
        Config.dwUserStationID = pLogonUser->dwStationID;
        CopyText(Config.szClientKey, 33, pLogonUser->szPasswordToken);
    }
    Config.dwLobbyStationID = (DWORD)g_GlobalUnits.GetStationID();
    // The match values are those of the last SetMatchConfig. A later change reaches the game only
    // with the next configuration.
    Config.wMatchGames = m_wMatchGames;
    Config.dwMatchMinGold = m_dwMatchMinGold;
    ToGame(IPC_MAIN_SETUP, IPC_SUB_TABLE_CONFIG, &Config, sizeof(Config));
}

// Describes one user as a fixed head followed by the nickname and the community as described
// items. For the user himself a second message with his property block follows.
void CRoomGameLink::SendPlayerEnter(IUserItem* pIUserItem) {
    ASSERT_LINK(pIUserItem != nullptr);
    if (pIUserItem == nullptr) return;
    const tagUserData* pUserData = pIUserItem->GetUserData();
    IUserItem* pMe = m_Room.GetMeUserItem();
    bool bMe = pIUserItem == pMe;
    // Without an own entry the own table counts as INVALID_TABLE.
    WORD wMyTable = pMe != nullptr ? pMe->GetUserData()->wTableID : INVALID_TABLE;

    // Room for the head and two items of the longest text. The unused end is not sent.
    BYTE cbBuffer[sizeof(tagPlayerEnterHead) + 2 * (sizeof(tagDescribeHead) + USER_DESCRIBE_TEXT_MAX)];
    memset(cbBuffer, 0, sizeof(cbBuffer));
    tagPlayerEnterHead* pHead = reinterpret_cast<tagPlayerEnterHead*>(cbBuffer);
    pHead->cbFaceID = pUserData->cbFaceID;
    pHead->cbCustomFaceVer = pUserData->cbCustomFaceVer;
    pHead->dwUserID = pUserData->dwUserID;
    pHead->cbGender = pUserData->cbGender;
    pHead->cbMemberOrder = pUserData->cbMemberOrder;
    pHead->cbMasterOrder = pUserData->cbMasterOrder;
    pHead->dwUserRight = pUserData->dwUserRight;
    pHead->dwMasterRight = pUserData->dwMasterRight;
    pHead->dwMatchValue1 = pUserData->dwMatchValue1;
    pHead->dwMatchValue2 = pUserData->dwMatchValue2;
    // A plain comparison of table numbers, so it is also 1 when both users hold INVALID_TABLE.
    pHead->cbOwnTable = pUserData->wTableID == wMyTable ? 1 : 0;
    pHead->wUserCount = m_Room.GetRoomUserCount();
    pHead->wRankOrder = m_Room.GetUserOrder(pIUserItem);
    pHead->wTableID = pUserData->wTableID;
    pHead->wChairID = pUserData->wChairID;
    pHead->cbUserStatus = pUserData->cbUserStatus;
    pHead->lGold = pUserData->lGold;
    pHead->lScore = pUserData->lScore;
    pHead->dwCharm = pUserData->dwCharm;
    pHead->lLevelScore = pUserData->lLevelScore;
    pHead->dwWinCount = pUserData->dwWinCount;
    pHead->dwLostCount = pUserData->dwLostCount;
    pHead->dwDrawCount = pUserData->dwDrawCount;
    pHead->dwFleeCount = pUserData->dwFleeCount;
    pHead->dwExperience = pUserData->dwExperience;
    // The medals come from the logon record and only for the user himself; for others the field
    // stays zero.
    if (bMe && m_Room.m_pLogonUser != nullptr) pHead->dwMedal = m_Room.m_pLogonUser->dwMedal;

    CDescribeWriter Writer(cbBuffer + sizeof(tagPlayerEnterHead), sizeof(cbBuffer) - sizeof(tagPlayerEnterHead));
    WCHAR szText[32];
    CopyText(szText, 32, pUserData->szNickName);
    // The size is in bytes and includes the terminator: a nickname of 5 characters gives 12.
    Writer.AddDescribe(szText, (WORD)((wcslen(szText) + 1) * sizeof(WCHAR)), DTP_USER_NICKNAME);
    CopyText(szText, 32, pUserData->szCommunity);
    Writer.AddDescribe(szText, (WORD)((wcslen(szText) + 1) * sizeof(WCHAR)), DTP_USER_COMMUNITY);
    // The length is the head plus what the writer really used, so short names make a short
    // message.
    ToGame(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, cbBuffer, (WORD)(sizeof(tagPlayerEnterHead) + Writer.GetDataSize()));

    if (bMe) {
        BYTE cbPacket[sizeof(tagCommandHead) + sizeof(pUserData->cbPropertyInfo)];
        tagCommandHead Command = {ROOM_MAIN_PROPERTY, ROOM_PROPERTY_OWN_BLOCK};
        memcpy(cbPacket, &Command, sizeof(Command));
        // The block goes as an ordinary relay packet, a command head with the data right behind
        // it, the same form the shop records have.
        memcpy(cbPacket + sizeof(Command), pUserData->cbPropertyInfo, sizeof(pUserData->cbPropertyInfo));
        ToGame(IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_GAME, cbPacket, sizeof(cbPacket));
    }
}

// Sends the user himself first, then the players and at last the onlookers, so the game knows
// those who play before those who watch. False when he has neither a table nor a match to join.
bool CRoomGameLink::SendTableUsers() {
    IUserItem* pMe = m_Room.GetMeUserItem();
    const tagUserData* pMeData = pMe != nullptr ? pMe->GetUserData() : nullptr;
    bool bInMatch = pMeData != nullptr && (pMeData->dwMatchValue1 != 0 || pMeData->dwMatchValue2 != 0);
    if (pMeData == nullptr || (pMeData->wTableID == INVALID_TABLE && !bInMatch)) {
        ASSERT_LINK(false);
        return false;
    }
    SendPlayerEnter(pMe);
    CUserManager& Users = m_Room.GetUserManager();
    const bool bMatch = m_Room.IsMatchServer();
    for (int nPass = 0; nPass < 2; nPass++) {
        // The list has no count here; the first null from EnumUserItem ends it.
        for (WORD i = 0;; i++) {
            IUserItem* pUser = Users.EnumUserItem(i);
            if (pUser == nullptr) break;
            // Already sent ahead of both passes.
            if (pUser == pMe) continue;
            const tagUserData* pData = pUser->GetUserData();
            bool bLookon = pData->cbUserStatus == USER_LOOKON;
            bool bSameTable = pData->wTableID == pMeData->wTableID;
            bool bSend;
            if (nPass == 0) {
                // Both match values must agree and at least one be non-zero, otherwise all users
                // with 0 and 0 would form a group.
                bool bSameGroup = bMatch && (pData->dwMatchValue1 != 0 || pData->dwMatchValue2 != 0) &&
                                  pData->dwMatchValue1 == pMeData->dwMatchValue1 &&
                                  pData->dwMatchValue2 == pMeData->dwMatchValue2;
                // In an ordinary room with the user at table 5, a player at table 5 goes in the
                // first pass, an onlooker there in the second and a player at table 6 in neither.
                // In a match room the same group is enough, whatever the table.
                bSend = (bSameTable && !bLookon) || bSameGroup;
            } else {
                bSend = bSameTable && bLookon;
            }
            if (bSend) SendPlayerEnter(pUser);
        }
    }
    return true;
}

// Sends the totals as they stand in the user's entry, so the entry has to be updated before this
// call.
void CRoomGameLink::SendUserScoreToGame(IUserItem* pIUserItem) {
    if (pIUserItem == nullptr) return;
    const tagUserData* pUserData = pIUserItem->GetUserData();
    tagPlayerScore Score;
    memset(&Score, 0, sizeof(Score));
    Score.dwUserID = pUserData->dwUserID;
    Score.UserScore.lGold = pUserData->lGold;
    Score.UserScore.lBankScore = pUserData->lBankScore;
    Score.UserScore.lScore = pUserData->lScore;
    Score.UserScore.lLevelScore = pUserData->lLevelScore;
    Score.UserScore.dwCharm = pUserData->dwCharm;
    Score.UserScore.dwCharmCoupon = pUserData->dwCharmCoupon;
    Score.UserScore.dwMedal = pUserData->dwMedal;
    // For the user himself the logon record's medals replace those of the entry, as in
    // SendPlayerEnter.
    if (pIUserItem == m_Room.GetMeUserItem() && m_Room.m_pLogonUser != nullptr)
        Score.UserScore.dwMedal = m_Room.m_pLogonUser->dwMedal;
    Score.UserScore.dwWinCount = pUserData->dwWinCount;
    Score.UserScore.dwLostCount = pUserData->dwLostCount;
    Score.UserScore.dwDrawCount = pUserData->dwDrawCount;
    Score.UserScore.dwFleeCount = pUserData->dwFleeCount;
    Score.UserScore.dwExperience = pUserData->dwExperience;
    ToGame(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_SCORE, &Score, sizeof(Score));
}

void CRoomGameLink::SendUserOrder(IUserItem* pIUserItem, WORD wOrder) {
    if (pIUserItem == nullptr) return;
    tagPlayerOrder Order;
    Order.dwUserID = pIUserItem->GetUserID();
    Order.wUserCount = m_Room.GetRoomUserCount();
    // The rank comes from the caller and is not looked up, unlike in SendPlayerEnter; the user
    // count is read fresh so that both fit together.
    Order.wRankOrder = wOrder;
    ToGame(IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ORDER, &Order, sizeof(Order));
}
