// The room page of one game server: a child page of the main frame (dialog
// 130) holding the room's link, protocol core, table grid, user list and
// chat output. It is the core's IRoomHost, and the page the tab bar and the
// lobby reach through IRoomViewItem and CRoomPage. UI thread only.
#pragma once
#include <vector>

#include "ComponentLoader.h"
#include "GameLink.h"
#include "components/courier/IMessageProxy.h"
#include "controls/SkinButton.h"
#include "controls/SkinRichEdit.h"
#include "hall/frame/ViewItem.h"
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

// Posted to the page to close it once the handler that asked has returned.
#define WM_ROOM_CLOSE (WM_USER + 601)

class CRoomViewItem : public CDialog,
                      public IRoomViewItem,
                      public CRoomProtocol,
                      public ITableFrameSink,
                      public IRoomHost,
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
    void OnTableRightClick(WORD wTableID, WORD wChairID, bool bFromSingleView) override {}
    void OnTableDoubleClick(WORD wTableID, WORD wChairID) override {}

    // CRoomPage
    IRoomViewItem* GetRoomViewItem() override { return this; }
    bool CreatePage(CWnd* pParent) override;
    bool InitRoomViewItem(CListServer* pListServer) override;
    bool ConnectGameServer() override;
    void SetQuickJoin(BYTE cbQuickJoin) override { m_cbQuickJoin = cbQuickJoin; }
    bool QueryExitRoom() override;
    bool IsMatchSigned() override { return m_cbMatchState == 3 || m_cbMatchState == 4; }
    void UpdateUserRule() override { CRoomProtocol::UpdateUserRule(); }
    tagKindOption* GetKindOption() override { return m_pKindOption; }
    tagServerOption* GetServerOption() override { return m_pServerOption; }
    IUserItem* GetMeUserItem() override { return m_pMeUserItem; }
    WORD GetGameGenre() override { return m_wServerType; }
    bool OnTrayIconClick(UINT uMouseMessage) override { return false; }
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
    void SetMatchState(BYTE cbState) override { m_cbMatchState = cbState; }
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

    enRoomStatus GetStatus() const { return m_RoomStatus; }
    CTableFrame& GetTableFrame() { return m_TableFrame; }
    CUserListView& GetUserListView() { return m_UserListView; }
    IShopManager* GetShopManager() { return m_ShopModule.m_pInterface; }
    // Lays the page out for a client size.
    void RectifyControl(int cx, int cy);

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

    static LRESULT CALLBACK BoxHookProc(int nCode, WPARAM wParam, LPARAM lParam);

    BYTE m_bControlsReady;
    BYTE m_cbQuickJoin;
    BYTE m_cbMatchState;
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

    DECLARE_MESSAGE_MAP()
};
