// The client kernel's interfaces: IClientKernel (what the game and the frame
// use), IKernelService (for the video component), IClientKernelSink (what
// the kernel reports to the frame), the kernel's copy of the table
// configuration and the frame messages the kernel sends and handles.
#pragma once
#include <winsock2.h>
#include <windows.h>

#include "ZQUnknown.h"
#include "IPCHead.h"
#include "UserData.h"
#include "RoomCommand.h"
#include "GlobalModule.h"

// The kernel's copy of the table configuration.
struct tagTableInfo {
    WORD wKindID;
    WORD wServerID;
    WORD wGameGenre;       // 2 gold room, 4 match room
    WORD wChairCount;
    // Room for 31 characters and the terminator; szServerName below holds 15 and szClientKey 32 by
    // the same count.
    WCHAR szKindName[32];
    WCHAR szServerName[16];
    WORD wVideoValue1;
    // This struct lies outside the pack(1) block, so the compiler aligns it: wVideoValue1 sits at
    // offset 104, two padding bytes follow and this field starts at 108. A byte copy from a packed
    // record would shift everything from here on; copy field by field.
    DWORD dwVideoValue2;
    DWORD dwLobbyVersion;
    DWORD dwUserStationID;
    DWORD dwLobbyStationID;
    WCHAR szClientKey[33];
};

#define GAME_GENRE_GOLD 2
#define GAME_GENRE_MATCH 4

// Frame messages (server main ROOM_MAIN_FRAME).
#define ROOM_FRAME_OPTION 101
#define ROOM_FRAME_USER_READY 102
// Shares 102 with ROOM_FRAME_USER_READY, so the number alone does not tell the two apart, and one
// switch cannot hold both as case labels.
#define ROOM_FRAME_PARTY_INVITE 102
#define ROOM_FRAME_LOOKON_CONTROL 103
#define ROOM_FRAME_TRUSTEESHIP 104
#define ROOM_FRAME_GAME_STATUS 105
#define ROOM_FRAME_GAME_SCENE 106
#define ROOM_FRAME_USER_CHAT 107
#define ROOM_FRAME_MEDAL_NOTICE 109
#define ROOM_FRAME_KICK_USER 110
#define ROOM_FRAME_MATCH_INFO 111
#define ROOM_FRAME_MATCH_PRIZE 112

// Flags of a frame system message besides SMT_INFO and SMT_EJECT.
#define SMT_CLOSE_GAME 0x0080
// The three flags are separate bits and can be joined: SMT_CLOSE_GAME with SMT_SCROLL is 0x0180.
// Test them with &, not ==.
#define SMT_SCROLL 0x0100
#define SMT_BROADCAST 0x0200

// Server option: the other players' names, faces and scores are hidden.
#define SERVER_OPTION_HIDE_USERS 0x400

#pragma pack(push, 1)

// ROOM_FRAME_LOOKON_CONTROL (8 bytes).
struct tagLookonControl {
    DWORD dwUserID;        // 0: every watcher
    BYTE cbAllowLookon;
    // Fills 4 + 1 bytes up to the 8 of the message; with pack(1) the compiler adds no padding
    // itself.
    BYTE cbPad[3];
};

// ROOM_FRAME_GAME_STATUS (8 bytes).
struct tagGameStatus {
    BYTE cbGameStatus;
    BYTE cbAllowLookon;
    // Keeps lBaseMultiple at offset 4. Under pack(1) it would move to offset 2 without these
    // bytes.
    BYTE cbPad[2];
    LONG lBaseMultiple;
};

// ROOM_FRAME_USER_CHAT: 80 bytes, then the text with its terminator.
struct tagFrameUserChat {
    // Counts bytes, not characters: "abc" is four WCHARs with its terminator, so the length is 8
    // and the whole message 88 bytes.
    WORD wChatLength;      // text bytes with the terminator
    BYTE cbPad[2];
    DWORD crFontColor;
    DWORD dwSendUserID;
    // Spans offsets 12 to 75, which puts dwTargetUserID at 76 as the assertion below demands.
    // Change its size only together with that layout.
    BYTE cbReserved[64];
    DWORD dwTargetUserID;  // 0: everybody
    // Room for the longest text, 511 characters and the terminator. sizeof the struct is therefore
    // 1104, while a message carries just the 80-byte head and the text in use.
    WCHAR szChatMessage[512];
};

// ROOM_FRAME_MATCH_INFO (12 bytes).
struct tagMatchInfo {
    BYTE cbTurnCount;
    BYTE cbGameCount;
    // Both pads are part of the layout: 1 + 1 + 2 + 4 + 1 + 3 gives the 12 bytes, with
    // lBaseMultiple at offset 4 and cbScoreOut at 8.
    BYTE cbPad1[2];
    LONG lBaseMultiple;
    BYTE cbScoreOut;
    BYTE cbPad2[3];
};

// ROOM_FRAME_MATCH_PRIZE: the head, then the prize text (below 277 bytes).
struct tagMatchPrizeHead {
    WORD wRank;            // 0: no rank
    BYTE cbPad[2];
    DWORD dwMedal;
    DWORD dwGold;
    DWORD dwExperience;
    // Ends the head at 18 bytes, where the prize text starts. With default packing sizeof would
    // round up to 20 and code stepping over the head would skip the first two bytes of text.
    WORD wChampionCount;
};

#pragma pack(pop)

// These assertions stop the build when an edit moves a message field. The chat record is checked
// by offsets instead of its size because its text varies in length.
static_assert(sizeof(tagLookonControl) == 8, "tagLookonControl is 8 bytes");
static_assert(sizeof(tagGameStatus) == 8, "tagGameStatus is 8 bytes");
static_assert(offsetof(tagFrameUserChat, dwTargetUserID) == 76, "tagFrameUserChat layout");
static_assert(offsetof(tagFrameUserChat, szChatMessage) == 80, "tagFrameUserChat layout");
static_assert(sizeof(tagMatchInfo) == 12, "tagMatchInfo is 12 bytes");
static_assert(sizeof(tagMatchPrizeHead) == 18, "tagMatchPrizeHead is 18 bytes");

// Equals the offset of szChatMessage asserted above; the two must change together.
#define FRAME_CHAT_HEAD_SIZE 80
#define FRAME_MATCH_PRIZE_LIMIT 277
// The longest chat record, 80 + 1024 = 1104 bytes, fits below this.
#define KERNEL_SEND_DATA_MAX 2046
#define MAX_KERNEL_CHAIR 100

// {EBDA1F6E-3CE2-448D-9905-876E52716B7F}
static const GUID IID_IClientKernelSink = {0xEBDA1F6E, 0x3CE2, 0x448D, {0x99, 0x05, 0x87, 0x6E, 0x52, 0x71, 0x6B, 0x7F}};
#define VER_IClientKernelSink ZQ_INTERFACE_VERSION(1, 1)

// What the kernel reports to the game frame.
struct IClientKernelSink : public IZQUnknown {
    // The methods are called through the virtual table, so their order and signatures are part of
    // the binary contract. Modules built against different orders would call the wrong slot; raise
    // the interface version when this list changes.
    virtual HWND GetFrameWnd() = 0;
    virtual void OnResetGameFrame(bool bViewOnly) = 0;
    virtual void OnCloseGameFrame(bool bForceClose) = 0;
    // The elapse comes before the timer id here, while SetGameTimer takes the id first. Both are
    // UINT, so swapped arguments compile without a word.
    virtual bool OnEventTimer(WORD wChairID, UINT nElapse, UINT nTimerID) = 0;
    virtual bool OnEventSocket(const tagCommandHead* pCommand, const void* pData, WORD wDataSize) = 0;
    virtual bool OnEventProcess(const IPC_Head* pHead, const void* pData, WORD wDataSize, HWND hWndSend) = 0;
    virtual bool OnEventGameScene(BYTE cbGameStatus, bool bLookonUser, const void* pData, WORD wDataSize) = 0;
    virtual void OnEventUserChat(const tagUserData* pSendUser, const tagUserData* pRecvUser, const wchar_t* pszChat,
                                 COLORREF crColor) = 0;
    virtual void OnEventUserEnter(tagUserData* pUserData, WORD wChairID, bool bLookonUser, bool bNotify) = 0;
    virtual void OnEventUserLeave(tagUserData* pUserData, WORD wChairID, bool bLookonUser, bool bNotify) = 0;
    virtual void OnEventUserScore(tagUserData* pUserData, WORD wChairID, bool bLookonUser) = 0;
    virtual void OnEventUserStatus(tagUserData* pUserData, WORD wChairID, bool bLookonUser, bool bNotify,
                                   bool bRefresh) = 0;
    virtual void OnEventScoreOrder(WORD wUserCount, WORD wOrder) = 0;
    virtual bool OnEventTimerKill(WORD wChairID, UINT nTimerID) = 0;
    virtual void OnEventLookonChanged(bool bLookonUser, const void* pData, WORD wDataSize) = 0;
    virtual void OnEventScrollMessage(const wchar_t* pszText) = 0;
    virtual void OnEventBroadcastMsg(const wchar_t* pszText) = 0;
    virtual void OnEventPrizeMsg(const wchar_t* pszText) = 0;
    virtual bool OnEventProperty(WORD wSubCmdID, const void* pData, WORD wDataSize) = 0;
    virtual bool OnEventPresent(WORD wSubCmdID, const void* pData, WORD wDataSize) = 0;
    virtual bool OnEventMatchInfo(BYTE cbTurnCount, BYTE cbGameCount, bool bScoreOut, LONG lBaseMultiple) = 0;
    virtual bool OnEventMatchLineUserCount(DWORD dwUserID, WORD wQueuePos, WORD wLineCount) = 0;
};

// {0850581D-1D7A-4137-A4B7-F003361C00ED}
static const GUID IID_IClientKernel = {0x0850581D, 0x1D7A, 0x4137, {0xA4, 0xB7, 0xF0, 0x03, 0x36, 0x1C, 0x00, 0xED}};
#define VER_IClientKernel ZQ_INTERFACE_VERSION(5, 1)

// The game process's link to its room.
struct IClientKernel : public IZQUnknown {
    virtual bool SetMessageProxy(IZQUnknown* pIUnknownEx) = 0;
    virtual bool InitClientKernel(const wchar_t* pszCommandLine, IZQUnknown* pIUnknownEx) = 0;
    virtual bool IsAllowQuitGame() = 0;
    virtual bool IsLookonMode() = 0;
    virtual bool IsAllowLookon() = 0;
    virtual tagTableInfo* GetTableInfo() = 0;
    virtual bool IsAllowUserLookon() = 0;
    virtual bool AllowUserLookon(DWORD dwUserID, bool bAllowLookon) = 0;
    virtual BYTE GetGameStatus() = 0;
    virtual void SetGameStatus(BYTE cbGameStatus) = 0;
    virtual WORD GetMeChairID() = 0;
    virtual tagUserData* GetMeUserInfo() = 0;
    virtual tagUserData* GetUserData(WORD wChairID) = 0;
    virtual UINT ShowMessageBox(const wchar_t* pszMessage, UINT uType) = 0;
    virtual bool SendSocketData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) = 0;
    virtual bool SendSocketData(WORD wMainCmdID, WORD wSubCmdID) = 0;
    virtual bool SendProcessData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) = 0;
    virtual bool SendProcessData(WORD wMainCmdID, WORD wSubCmdID) = 0;
    virtual bool SendUserReady(const void* pData, WORD wDataSize) = 0;
    virtual bool SendChatMessage(DWORD dwTargetUserID, const wchar_t* pszChatMessage, COLORREF crFontColor) = 0;
    virtual WORD SwitchViewChairID(WORD wChairID) = 0;
    virtual WORD GetTimeChairID() = 0;
    // Id first, then elapse, the reverse of OnEventTimer: SetGameTimer(2, 200, 30) matches
    // OnEventTimer(2, 30, 200).
    virtual bool SetGameTimer(WORD wChairID, UINT nTimerID, UINT nElapse) = 0;
    virtual bool KillGameTimer(UINT nTimerID) = 0;
    virtual tagUserData* SearchUserItem(const wchar_t* pszUserName) = 0;
    // The overload is picked by argument type. A plain 0 converts equally well to a null pointer
    // and to DWORD, so SearchUserItem(0) does not compile; pass a typed DWORD variable or a cast.
    virtual tagUserData* SearchUserItem(DWORD dwUserID) = 0;
    virtual tagUserData* EnumLookonUserItem(WORD wIndex) = 0;
    virtual tagUserData* EnumUserItem(WORD wIndex) = 0;
};

// {E8BCCCD3-1A43-4BF2-9A7B-34E36222526F}
static const GUID IID_IKernelService = {0xE8BCCCD3, 0x1A43, 0x4BF2, {0x9A, 0x7B, 0x34, 0xE3, 0x62, 0x22, 0x52, 0x6F}};
#define VER_IKernelService ZQ_INTERFACE_VERSION(1, 1)

// The kernel as the video component sees it; the kernel's one
// implementation of each operation serves both interfaces.
struct IKernelService : public IZQUnknown {
    virtual WORD GetServerID() = 0;
    // From here on the signatures repeat those of IClientKernel, so a class derived from both
    // overrides each pair with one function. Changing a signature in one interface alone splits
    // the pair and leaves a second pure virtual to implement. The table order differs from
    // IClientKernel, so a pointer to one must not be reinterpreted as the other; ask
    // QueryInterface.
    virtual WORD SwitchViewChairID(WORD wChairID) = 0;
    virtual WORD GetMeChairID() = 0;
    virtual tagUserData* GetMeUserInfo() = 0;
    virtual tagUserData* GetUserData(WORD wChairID) = 0;
    virtual tagUserData* SearchUserItem(const wchar_t* pszUserName) = 0;
    virtual tagUserData* SearchUserItem(DWORD dwUserID) = 0;
    virtual tagUserData* EnumLookonUserItem(WORD wIndex) = 0;
    virtual tagUserData* EnumUserItem(WORD wIndex) = 0;
    virtual bool SendSocketData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) = 0;
    virtual bool SendSocketData(WORD wMainCmdID, WORD wSubCmdID) = 0;
    virtual bool SendProcessData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) = 0;
    virtual bool SendProcessData(WORD wMainCmdID, WORD wSubCmdID) = 0;
};

// The factory: a new kernel's interface, or null.
extern "C" TABLECORE_CLASS void* CreateClientKernel(const GUID& Guid, DWORD dwInterfaceVer);
