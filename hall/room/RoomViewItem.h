// The room page of one game server: a child page of the main frame (dialog
// 130) holding the room's link, protocol core, table grid, user list and
// chat output. It is the core's IRoomHost, and the page the tab bar and the
// lobby reach through IRoomViewItem and CRoomPage. UI thread only.
#pragma once
#include <vector>

#include "ComponentLoader.h"
#include "GameLink.h"
#include "components/courier/Expression.h"
#include "components/courier/IMessageProxy.h"
#include "controls/SkinButton.h"
#include "controls/SkinRichEdit.h"
#include "hall/frame/ViewItem.h"
#include "hall/room/MatchWindow.h"
#include "hall/room/RoomGameLink.h"
#include "hall/room/RoomProtocol.h"
#include "hall/room/TableFrame.h"
#include "hall/room/UserListView.h"
#include "shop/ShopManager.h"

#define IDD_ROOM_VIEW 130
#define IDC_ROOM_CHAT_INPUT 1043
#define IDC_ROOM_CHAT_TARGET 1068
#define IDC_ROOM_CHAT_OUTPUT 1004
#define IDC_ROOM_USER_LIST 1056
#define IDC_ROOM_SEND 1046
#define IDC_ROOM_EXPRESSION 1047
#define IDC_ROOM_COLOR 1049
#define IDC_ROOM_CLEAN 1050
#define IDC_ROOM_BUGLE 1052
#define IDC_ROOM_AUTO_SIT 1045
#define IDC_ROOM_FIND_SEAT 1051
#define IDC_ROOM_MENU 1053
#define IDC_ROOM_EXIT 1090
#define IDC_ROOM_PLAZA 1054
#define IDC_ROOM_TABLE_FRAME 100

#define ROOM_RIGHT_COLUMN 288

struct tagRoomDialogs;

// Posted to the page to close it once the handler that asked has returned.
#define WM_ROOM_CLOSE (WM_USER + 601)

class CRoomViewItem : public CDialog,
                      public IRoomViewItem,
                      public CRoomProtocol,
                      public ITableFrameSink,
                      public IRoomHost,
                      public IMatchWindowSink,
                      public CRoomPage {
public:
    CRoomViewItem();
    ~CRoomViewItem() override;

    // IZQUnknown
    bool Release() override;
    bool IsValid() override;
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;

    // IRoomViewItem
    HWND GetViewItemWnd() override { return GetSafeHwnd(); }
    void CloseRoomViewItem() override;
    const tagGameKindInfo* GetKindInfo() override;
    const tagGameServerInfo* GetServerInfo() override;
    bool SearchGameTable(tagSearchTable* pSearchTable) override { return SearchSeatChecked(pSearchTable); }

    // ITableFrameSink
    void OnTableLeftClick(WORD wTableID, WORD wChairID, bool bFromSingleView) override;
    void OnTableRightClick(WORD wTableID, WORD wChairID, bool bFromSingleView) override;
    void OnTableDoubleClick(WORD wTableID, WORD wChairID) override {}

    // CRoomPage
    IRoomViewItem* GetRoomViewItem() override { return this; }
    bool CreatePage(CWnd* pParent) override;
    bool InitRoomViewItem(CListServer* pListServer) override;
    bool ConnectGameServer() override;
    void SetQuickJoin(BYTE cbQuickJoin) override { m_cbQuickJoin = cbQuickJoin; }
    bool QueryExitRoom() override;
    // Signed up and in the line (not yet in a group).
    bool IsMatchSigned() override { return m_cbMatchState == 3; }
    void UpdateUserRule() override { CRoomProtocol::UpdateUserRule(); }
    tagKindOption* GetKindOption() override { return m_pKindOption; }
    tagServerOption* GetServerOption() override { return m_pServerOption; }
    IUserItem* GetMeUserItem() override { return m_pMeUserItem; }
    WORD GetGameGenre() override { return m_wServerType; }
    bool OnTrayIconClick(UINT uMouseMessage) override { return GetRoomChat().OnTrayIconClick(uMouseMessage); }
    // The service dialogs' bank requests go to this room's game server.
    bool SendShopData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) override;
    WORD GetRoomUserCount(WORD wRecordCount) override { return CRoomProtocol::GetRoomUserCount(); }

    // IRoomHost
    int ShowMessage(LPCWSTR pszText, UINT uSeconds, UINT uType) override;
    void CloseMessageWindows() override;
    void HideStatusMessage() override;
    bool IsStatusMessageVisible() override;
    void CloseRoom(bool bActivateOther) override;
    void ActivateRoom() override;
    void EnterGameServer(CListServer* pListServer) override;
    void ShowRoomPage() override;
    void RepaintMainWindow() override;
    void RepaintTitle() override;
    void RepaintPage() override;
    void RefreshPlazaItems() override;
    void StartGuardTimer() override;
    // Main command 12: the open service dialog's replies.
    void OnServiceMessage(const tagCommandHead& Command, void* pData, WORD wDataSize) override;
    void LoadCustomFace(DWORD dwUserID, BYTE cbFaceVersion) override;
    IGameRankManager* GetGameRankManager() override;
    bool GetQuickJoin(WORD wKindID, WORD wServerID) override { return m_cbQuickJoin != 0; }
    void InsertSystemString(LPCWSTR pszText) override;
    void InsertGeneralString(LPCWSTR pszText, COLORREF crColor) override;
    bool CreateTableFrame(WORD wTableCount, WORD wChairCount) override;
    void SetTableLockFlag(WORD wTableID, bool bLocked) override;
    void SetTablePlayFlag(WORD wTableID, bool bPlaying) override;
    void SetTableUserInfo(WORD wTableID, WORD wChairID, IUserItem* pIUserItem) override;
    IUserItem* GetTableUserInfo(WORD wTableID, WORD wChairID) override;
    void UpdateTableView(WORD wTableID, bool bMustUpdate) override;
    void ShowTableUserInfo(bool bShow) override;
    void ShowTableFrame() override;
    void RectifyTableFrame(bool bFitPlaying) override;
    void SetUserListServerType(WORD wServerType) override { m_UserListView.SetServerType(wServerType); }
    void SetUserListColumns(const void* pColumnBlock, WORD wSize) override;
    void InsertUserListItem(IUserItem* pIUserItem) override;
    void UpdateUserListItem(IUserItem* pIUserItem) override;
    void DeleteUserListItem(IUserItem* pIUserItem) override;
    void SendTableRules() override { SendUserRule(); }
    void AutoSitSearch() override { AutoSitDown(); }
    bool IsTableLocked(WORD wTableID) override;
    bool IsTablePlaying(WORD wTableID) override;
    void EnsureVisibleTable(WORD wTableID) override;
    void FlashChair(WORD wTableID, WORD wChairID) override;
    void ShowStatusMessage(LPCWSTR pszText, int nCode) override;
    int ShowCaptionMessage(LPCWSTR pszText, UINT uSeconds, UINT uType, LPCWSTR pszCaption) override;
    void ShowTableRule() override;
    bool CheckGameVersion() override;
    BYTE GetMatchState() override { return m_cbMatchState; }
    void SetMatchState(BYTE cbState) override;
    // Matches (RoomMatchPage.cpp).
    bool MatchSignUp() override { return SignUpMatch(); }
    void SetMatchUserCount(DWORD dwOnlineCount, DWORD dwPlayedCount) override;
    void SetMatchWaitCount(WORD wWaitCount) override;
    void SetMatchCondition(LPCWSTR pszCondition, WORD wPlayerLimit, WORD wGameCount) override;
    // IMatchWindowSink
    WORD MatchWaitCount() override { return CRoomProtocol::GetMatchWaitCount(); }
    void MatchWithdraw() override { CRoomProtocol::WithdrawMatch(); }
    // The plaza's game list withdraws through the room.
    void WithdrawMatch() override { CRoomProtocol::WithdrawMatch(); }
    void MatchCloseRoom() override;
    void MatchShowPlaza() override { OnShowPlaza(); }
    void MatchShowFullPage() override;
    void MatchShowTables() override;
    CString MatchRankURL(WORD wKindID, WORD wServerID) override;
    CString MatchRuleURL(WORD wKindID, WORD wServerID) override;
    CMatchInfoWnd& GetMatchInfoWnd() { return m_MatchInfoWnd; }
    int ShowHint(LPCWSTR pszText, UINT uType, UINT uSeconds) override;
    void ShowServicePage(UINT uPage) override;
    void PostTaskNotify(int nKind, int nTask) override;
    // The game program, through the room's game link.
    int StartGameClient() override { return m_GameLink.StartGameClient(); }
    void StopGameClient(bool bKeepProcess) override { m_GameLink.StopGameClient(bKeepProcess); }
    bool SendToGame(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) override {
        return m_GameLink.SendToGame(wMainCmdID, wSubCmdID, pData, wDataSize);
    }
    void SendPlayerEnter(IUserItem* pIUserItem) override { m_GameLink.SendPlayerEnter(pIUserItem); }
    void SendUserScoreToGame(IUserItem* pIUserItem) override { m_GameLink.SendUserScoreToGame(pIUserItem); }
    void SendUserOrder(IUserItem* pIUserItem, WORD wOrder) override { m_GameLink.SendUserOrder(pIUserItem, wOrder); }
    bool ShowGameWindow() override { return m_GameLink.ShowGameFrame(); }
    void StopGuardTimer() override;
    CRoomGameLink& GetGameLink() { return m_GameLink; }
    // Chat (RoomChatPage.cpp). The user menu's chat items reach the room's chat.
    bool OpenPrivateChat(IUserItem* pIUserItem) override { return GetRoomChat().OpenPrivateChat(pIUserItem); }
    void SetChatObject(IUserItem* pIUserItem) override { GetRoomChat().SetChatObject(pIUserItem); }
    DWORD GetChatObjectID() override { return GetRoomChat().GetTargetUserID(); }
    LPCWSTR GetChatObjectName() override { return GetRoomChat().GetTargetName(); }
    void InsertUserChat(LPCWSTR pszSendName, LPCWSTR pszText, COLORREF crColor, bool bMaster, bool bMember) override;
    void InsertWhisper(LPCWSTR pszSendName, LPCWSTR pszTargetName, LPCWSTR pszText, COLORREF crColor, bool bMaster,
                       bool bMember) override;
    void SelectChatTarget(DWORD dwUserID, LPCWSTR pszName) override;
    void OnUserLeft(IUserItem* pIUserItem) override;
    IShortMessageWindow* CreateShortMessageWindow() override;
    void SaveHistoryMessage(DWORD dwPartnerID, LPCWSTR pszSendName, LPCWSTR pszText, const SYSTEMTIME& Time) override;
    void StartTrayFlash() override;
    void StopTrayFlash() override;
    bool IsTrayFlashing() const { return m_cbTrayFlash != 0; }
    // The colours of the chat's colour menu, in the order of its items.
    static const COLORREF s_crChatColors[7];

    enRoomStatus GetStatus() const { return m_RoomStatus; }
    CTableFrame& GetTableFrame() { return m_TableFrame; }
    CUserListView& GetUserListView() { return m_UserListView; }
    IShopManager* GetShopManager() { return m_ShopModule.m_pInterface; }
    // Lays the page out for a client size.
    void RectifyControl(int cx, int cy);
    // The match window of a match room for a player, over the grid's place.
    void RectifyMatchWindow(int cx, int cy);

    // The user menu and the room's dialogs (RoomMenuPage.cpp).
    // The user menu at a screen point; false when none is shown.
    bool ShowUserInfoMenu(IUserItem* pIUserItem, int x, int y);
    void HideTableSearch() override;
    void FlashTable(WORD wTableID) override;
    void FocusChatInput() override;
    // The room's dialogs, made on first use (null before).
    tagRoomDialogs* GetRoomDialogs() { return m_pRoomDialogs; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    CWnd* MainWindow();

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    bool CreateGameLink();
    void CloseGameLink();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
    afx_msg LRESULT OnRoomClose(WPARAM wParam, LPARAM lParam);
    afx_msg void OnExitRoom();
    afx_msg void OnShowPlaza();
    afx_msg void OnCleanScreen();
    afx_msg void OnBugle();
    afx_msg void OnAutoSit();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnSendChat();
    afx_msg void OnExpression();
    afx_msg LRESULT OnHitExpression(WPARAM wParam, LPARAM lParam);
    afx_msg void OnChatColor();
    afx_msg void OnChatColorChosen(UINT uID);
    afx_msg void OnUserListDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTrayFlashTimer();

    static LRESULT CALLBACK BoxHookProc(int nCode, WPARAM wParam, LPARAM lParam);

    afx_msg void OnRoomMenuCommand(UINT uCommandID);
    afx_msg void OnFindSeatButton();
    afx_msg void OnRoomMenuButton();
    afx_msg void OnUserListRClick(NMHDR* pNMHDR, LRESULT* pResult);
    // Tracks a menu of plain lines below a title button.
    void TrackButtonMenu(UINT uButtonID, const std::vector<tagRoomMenuItem>& Items);
    tagRoomDialogs& RoomDialogs();
    void CopyUserName(IUserItem* pIUserItem);
    void DestroyRoomDialogs();
    // The find-user dialog's row of a user that changed or left.
    void UpdateFoundUser(IUserItem* pIUserItem, bool bLeft);
    tagRoomDialogs* m_pRoomDialogs = nullptr;

    BYTE m_bControlsReady;
    BYTE m_cbQuickJoin;
    BYTE m_cbMatchState;
    BYTE m_cbTrayFlash;   // 0: not flashing; 1: the new-message icon shown; 2: the normal one
    HWND m_hTrayWindow;   // the window of the tray icon while it flashes
    CExpression m_Expression;
    tagKindOption* m_pKindOption;
    tagServerOption* m_pServerOption;
    CTableFrame m_TableFrame;
    bool m_bTableFrameMade;
    bool m_bShopMissing;   // the shop did not load; told once the server is bound
    CUserListView m_UserListView;
    CSkinRichEdit m_ChatOutput;
    CComponentLoader<IShopManager> m_ShopModule;
    CComponentLoader<IClientSocket> m_SocketModule;
    CComponentLoader<IMessageProxy> m_MessageProxyModule;
    // The record shared with the game program, from InitRoomViewItem on.
    HANDLE m_hLinkMapping;
    tagProcessLink* m_pProcessLink;
    WCHAR m_szShareName[PROCESS_LINK_NAME_MAX + 1];
    CRoomGameLink m_GameLink;
    CIPCRecvCopyData m_RecvCopyData;
    // The boxes this room has open (their windows); only these are closed
    // when a new system message arrives.
    std::vector<HWND> m_OwnBoxes;
    // HallRes's frame of the table area (top-left, top, top-right, left,
    // right, bottom-left, bottom, bottom-right) and the right column.
    CImage m_FrameImages[8];
    CImage m_RightView;
    // The ten buttons, in the order of their HallRes pictures.
    CSkinButton m_Buttons[10];
    // The match window; the tables show below its header once asked for.
    CMatchInfoWnd m_MatchInfoWnd;
    bool m_bMatchTables = false;

    DECLARE_MESSAGE_MAP()
};
