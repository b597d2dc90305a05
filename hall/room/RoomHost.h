// What the room's protocol core asks of the room page and of the lobby
// around it: message boxes, the tab bar, the table grid, the user list, the
// chat, the match window and the game program. Every operation has a default
// that does nothing (the downloads go to the lobby's global agent), so a core
// can run without a page (tests, fuzz drivers).
#pragma once
#include <winsock2.h>
#include <windows.h>

#include "PacketHead.h"

struct IUserItem;
struct IGameRankManager;
class CListServer;

class IRoomHost {
public:
    virtual ~IRoomHost() {}

    // ---- lobby and page ----
    // A message box with the server name as caption; the pressed button.
    virtual int ShowMessage(LPCWSTR pszText, UINT uSeconds, UINT uType) { return 0; }
    // Closes the room's own boxes that are still open (an earlier box).
    virtual void CloseMessageWindows() {}
    virtual void HideStatusMessage() {}
    virtual bool IsStatusMessageVisible() { return false; }
    // Closes the room through the tab bar.
    virtual void CloseRoom(bool bActivateOther) {}
    virtual void ActivateRoom() {}
    // Enters another server (the tab bar's CreateRoomViewItem).
    virtual void EnterGameServer(CListServer* pListServer) {}
    virtual void ShowRoomPage() {}
    virtual void RepaintMainWindow() {}
    virtual void RepaintTitle() {}
    virtual void RepaintPage() {}
    virtual void RefreshPlazaItems() {}
    // Opens the party page of a party in the default browser.
    virtual void OpenPartyPage(WORD wPartyID) {}
    virtual void StartGuardTimer() {}
    virtual void StopGuardTimer() {}
    // A server message for the open account or bank service dialog; ignored
    // when none is open.
    virtual void OnServiceMessage(const tagCommandHead& Command, void* pData, WORD wDataSize) {}
    // The lobby's one download road, its global agent.
    virtual bool IsGameDownloading(WORD wKindID);
    virtual void DownloadGame(LPCWSTR pszKindName, WORD wKindID, WORD wServerID);
    virtual void LoadCustomFace(DWORD dwUserID, BYTE cbFaceVersion) {}
    virtual IGameRankManager* GetGameRankManager() { return nullptr; }
    virtual bool GetQuickJoin(WORD wKindID, WORD wServerID) { return false; }

    // ---- chat ----
    virtual void InsertSystemString(LPCWSTR pszText) {}
    // A notice line of the chat (an arrival) in its colour.
    virtual void InsertGeneralString(LPCWSTR pszText, COLORREF crColor) {}
    virtual bool OnUserChatMessage(WORD wSubCmdID, const void* pData, WORD wDataSize) { return true; }
    // The chat target, the find-user dialog and the tray flash drop a user.
    virtual void OnUserLeft(IUserItem* pIUserItem) {}
    virtual void OnUserChanged(IUserItem* pIUserItem) {}

    // ---- table grid ----
    // Builds the grid; false when it could not be made.
    virtual bool CreateTableFrame(WORD wTableCount, WORD wChairCount) { return true; }
    virtual void SetTableLockFlag(WORD wTableID, bool bLocked) {}
    virtual void SetTablePlayFlag(WORD wTableID, bool bPlaying) {}
    virtual void SetTableUserInfo(WORD wTableID, WORD wChairID, IUserItem* pIUserItem) {}
    virtual IUserItem* GetTableUserInfo(WORD wTableID, WORD wChairID) { return nullptr; }
    virtual void UpdateTableView(WORD wTableID, bool bMustUpdate) {}
    virtual void ShowTableUserInfo(bool bShow) {}
    virtual void ShowTableFrame() {}
    virtual void RectifyTableFrame(bool bFitPlaying) {}

    // ---- user list ----
    virtual void SetUserListServerType(WORD wServerType) {}
    virtual void SetUserListColumns(const void* pColumnBlock, WORD wSize) {}
    virtual void InsertUserListItem(IUserItem* pIUserItem) {}
    virtual void UpdateUserListItem(IUserItem* pIUserItem) {}
    virtual void DeleteUserListItem(IUserItem* pIUserItem) {}

    // ---- seats and matches ----
    virtual void SendTableRules() {}
    virtual void AutoSitSearch() {}
    // A pending sit or look-on request at that chair is done.
    virtual void OnOwnSeatChanged(WORD wTableID, WORD wChairID, BYTE cbUserStatus) {}
    virtual bool IsTableLocked(WORD wTableID) { return false; }
    virtual bool IsTablePlaying(WORD wTableID) { return false; }
    virtual void EnsureVisibleTable(WORD wTableID) {}
    virtual void FlashChair(WORD wTableID, WORD wChairID) {}
    // The status pop-up with its text and code.
    virtual void ShowStatusMessage(LPCWSTR pszText, int nCode) {}
    // A box with its own caption.
    virtual int ShowCaptionMessage(LPCWSTR pszText, UINT uSeconds, UINT uType, LPCWSTR pszCaption) {
        return ShowMessage(pszText, uSeconds, uType);
    }
    // The tab bar's table-rule dialog.
    virtual void ShowTableRule() {}
    // The installed game program against the kind's version (it offers the
    // update); false when they differ.
    virtual bool CheckGameVersion() { return true; }
    // Brings the game's window to the front; false when there is none.
    virtual bool ShowGameWindow() { return false; }
    virtual void HideTableSearch() {}
    virtual bool OnMatchMessage(WORD wSubCmdID, const void* pData, WORD wDataSize) { return true; }
    virtual BYTE GetMatchState() { return 0; }
    virtual void SetMatchState(BYTE cbState) {}
    virtual void SetMatchUserCount(DWORD dwOnlineCount, DWORD dwPlayedCount) {}
    virtual void SetMatchWaitCount(WORD wWaitCount) {}
    // Signs up for the match; false when the request did not go out.
    virtual bool MatchSignUp() { return false; }

    // ---- the game program ----
    virtual int StartGameClient() { return 0; }
    // Ends the link to the game; with bKeepProcess the program keeps running.
    virtual void StopGameClient(bool bKeepProcess) {}
    // One channel message to the game (nothing without a bound game window).
    virtual bool SendToGame(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) { return false; }
    virtual void SendPlayerEnter(IUserItem* pIUserItem) {}
    virtual void SendUserScoreToGame(IUserItem* pIUserItem) {}
    virtual void SendUserOrder(IUserItem* pIUserItem, WORD wOrder) {}
};
