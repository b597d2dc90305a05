// The room's side of its game program: the start, restart and stop of the
// process, the shared record's game window, and the local channel both ways
// (the set-up the game gets when it opens the channel, the relay of its
// messages to the server, its seat requests and its close). UI thread only.
#pragma once
#include "ChannelMessage.h"
#include "GameLink.h"
#include "components/courier/IPCControls.h"
#include "hall/room/RoomProtocol.h"
#include "shop/ShopManager.h"

#define IDT_GAME_GUARD 101
#define GAME_GUARD_ELAPSE 2000
// How long a started game may take to write its window into the record
// before the guard counts it as gone.
#define GAME_LINK_GRACE 10000
// The quit message's send and the wait for the process after it.
#define GAME_QUIT_SEND_TIMEOUT 1000
#define GAME_QUIT_WAIT 1000

// The shop's records go to the game in relay packets flushed past these.
#define SHOP_PROPERTY_FLUSH 2014
#define SHOP_PRESENT_FLUSH 2042
#define SHOP_PROPERTY_COUNT 10
#define SHOP_PRESENT_COUNT 11
#define ROOM_PROPERTY_RECORDS 101
#define ROOM_PROPERTY_OWN_BLOCK 102

class CRoomGameLink : public IChannelMessageSink {
public:
    explicit CRoomGameLink(CRoomProtocol& Room);
    virtual ~CRoomGameLink();
    CRoomGameLink(const CRoomGameLink&) = delete;
    CRoomGameLink& operator=(const CRoomGameLink&) = delete;

    // IZQUnknown: owned by its room.
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;

    // The record the room made, its name and the room's window (the sender
    // of every message to the game); the program folder, with its trailing
    // backslash, where the kind's program lies.
    void AttachProcessLink(tagProcessLink* pProcessLink, LPCWSTR pszShareName, HWND hRoomWindow,
                           LPCWSTR pszProgramFolder);
    void SetShopManager(IShopManager* pIShopManager) { m_pIShopManager = pIShopManager; }
    // The last match configuration's game count and minimum gold.
    void SetMatchConfig(WORD wMatchGames, DWORD dwMatchMinGold);

    // 0 the process could not be made, 1 started, 2 already running (brought
    // to the front, or still starting).
    int StartGameClient();
    // Asks the game to quit and ends it; with bKeepProcess only the link is
    // dropped and the program runs on.
    void StopGameClient(bool bKeepProcess = false);
    // Timer 101: starts the game again when its window is gone and its
    // process ended, or when it has not linked within its grace period.
    void OnGuardTimer();
    // Shows, restores and raises the game's frame; false when there is none.
    bool ShowGameFrame();

    // IChannelMessageSink: the room window's WM_COPYDATA.
    bool OnChannelMessage(const IPC_Head* pHead, const void* pData, WORD wDataSize, HWND hWndSend) override;

    // One message to the bound game window, from the room window; false
    // when none is bound.
    bool SendToGame(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize);
    void SendTableConfig();
    // The own user, the players, then the lookers-on of the own table (or
    // match group); false when the own user has neither.
    bool SendTableUsers();
    void SendPlayerEnter(IUserItem* pIUserItem);
    void SendUserScoreToGame(IUserItem* pIUserItem);
    void SendUserOrder(IUserItem* pIUserItem, WORD wOrder);

    HWND GetGameWindow() const { return m_hGameWindow; }
    // The game's frame window in the record (null when none).
    HWND GetGameFrame() const { return m_pProcessLink != nullptr ? m_pProcessLink->hGameFrame : nullptr; }
    const PROCESS_INFORMATION& GetProcessInformation() const { return m_ProcessInfo; }
    // A started process that has not ended.
    bool IsProcessRunning() const;

protected:
    // The process of a command line (CreateProcessW); false when none was made.
    virtual bool CreateGameProcess(LPWSTR pszCommandLine, PROCESS_INFORMATION& ProcessInfo);
    // Milliseconds, for the start's grace period.
    virtual DWORD GetClockTicks() { return GetTickCount(); }

    bool OnChannelOpen(HWND hWndSend);
    bool OnChannelClose(HWND hWndSend);
    bool OnRelayToServer(const void* pData, WORD wDataSize);
    // Through the room's page, which delivers to SendToGame.
    bool ToGame(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize);
    void SendShopRecords(WORD wMainCmdID, const void* (IShopManager::*pGetRecord)(WORD), WORD wCount,
                         WORD wRecordSize, WORD wFlushSize);
    // Forgets the game window and the process, ending it first when asked.
    void DropProcess(bool bTerminate);

    CRoomProtocol& m_Room;
    tagProcessLink* m_pProcessLink;
    HWND m_hRoomWindow;
    HWND m_hGameWindow;
    WCHAR m_szShareName[PROCESS_LINK_NAME_MAX + 1];
    WCHAR m_szProgramFolder[MAX_PATH];
    PROCESS_INFORMATION m_ProcessInfo;
    DWORD m_dwStartTicks;
    bool m_bLinked;          // the started process opened the channel
    IShopManager* m_pIShopManager;
    WORD m_wMatchGames;
    DWORD m_dwMatchMinGold;
};
