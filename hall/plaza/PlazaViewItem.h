// The plaza page: the first page of the main frame. It owns the logon
// dialog and the connection to the logon server, receives the logon server's
// messages and hands the server list to CServerListData.
#pragma once
#include "framework/framework.h"
#include "ComponentLoader.h"
#include "IClientSocket.h"
#include "controls/SkinButton.h"
#include "controls/SkinImage.h"
#include "controls/SkinSystemTrayIcon.h"
#include "controls/ZQWebBrowser.h"
#include "hall/frame/DlgLogon.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/PlazaInfoPanels.h"
#include "hall/frame/ViewItem.h"
#include "hall/plaza/ServerItemView.h"
#include <functional>
#include <vector>

#define IDD_PLAZA 102
#define IDC_PLAZA_NOTICE 1080
#define IDM_LOGON_PLAZA 32772
#define IDM_CONNECT_SERVER 32774
#define IDM_CANCEL_CONNECT 32776
#define IDT_LOGON_ROUND 200
// The information panels' timers: each asks for its request again.
#define IDT_WINNER_LIST 1
#define IDT_NOTICE_ROTATION 2
#define IDT_SHORT_MESSAGE_COUNT 3
#define IDT_MEDAL_COUNT 4
// The panes' pictures and first pages, once the logon dialog is drawn.
#define IDT_FIRST_PAGES 5
#define WINNER_LIST_PERIOD 30000
#define SHORT_MESSAGE_COUNT_PERIOD 30000
#define MEDAL_COUNT_PERIOD 60000
#define WM_TRAY_ICON_NOTIFY (WM_USER + 100)
#define IDI_PLAZA_TRAY 199
#define IDM_QUIT_LOBBY 1214
#define IDM_SHOW_LOBBY 1215
#define IDM_ABOUT_PLAZA 1216
// The six web panes, 1011 to 1016.
#define IDC_WEB_PANE_FIRST 1011
#define PLAZA_WEB_PANE_COUNT 6
#define IDC_WEB_AD_LEFT 1011
#define IDC_WEB_AD_BOTTOM 1012
#define IDC_WEB_AD_RIGHT 1013
#define IDC_WEB_MIDDLE 1014
#define IDC_WEB_EXCHANGE 1015
#define IDC_WEB_KIND_TITLE 1016
// The five buttons.
#define IDC_BT_CHAMPION 101
#define IDC_BT_EXCHANGE 102
#define IDC_BT_PROMOTION 103
#define IDC_BT_TASK 104
#define IDC_BT_GLOBAL_PAGE 105
#define PLAZA_BUTTON_COUNT 5
#define IDC_BT_KIND_RULE 109
// "EnterGameKind" of the web games.
#define WEB_GAME_KIND_ID 2999

#define LOGON_SUB_SUCCESS 100
#define LOGON_SUB_ERROR 101
#define LOGON_SUB_FINISH 102
#define LOGON_MAIN_SYSTEM 3
#define SYSTEM_SUB_UPDATE 100
#define SYSTEM_SUB_MESSAGE 101
#define LOGON_SUCCESS_FIXED_SIZE 72
#define SYSTEM_MESSAGE_MAX 2050

// The server list of the lobby.
CServerListData& GetLobbyServerList();

// The fields of LOGON_SUB_SUCCESS: the fixed record into the user record and
// the bank fee rate, the describe items into the user's texts, the web site
// root and the logon notice. False (nothing changed) for a body below 72
// bytes; an item above its bound or of an unknown type is reported and
// skipped.
struct tagLogonSuccessResult {
    tagLogonUser LogonUser;
    double dBankFeeRate;
    WCHAR szWebSiteRoot[64];
    WCHAR szLogonNotice[512];
    bool bWebSiteRoot;
    bool bLogonNotice;
};
bool DecodeLogonSuccess(const void* pData, WORD wDataSize, tagLogonSuccessResult& Result);

// What the plaza shows beside the logon: the game list and the kind column,
// the security tip, the task button and the custom avatars. These pieces
// plug in here; without them nothing is done, except that a missing custom
// avatar is queued for download (CGlobalAgent::LoadCustomFace).
class CPlazaExtensions {
public:
    virtual ~CPlazaExtensions() {}
    virtual void ClearServerItems() {}
    virtual void ShowGameKind(CListKind* pListKind) {}
    virtual void LoadGameKindItems(CServerListData& ServerList) {}
    virtual void ShowSecurityTip(const wchar_t* pszLastAddress, const wchar_t* pszThisAddress) {}
    virtual void ShowServerItems(bool bShow) {}
    // The rooms' marks on the game list's rows.
    virtual void SetServerItemState(WORD wKindID, WORD wServerID, bool bEntered, bool bSigned) {}
    virtual void RefreshServerItems() {}
    // The kind column: drawn into the page's paint, offered the page's mouse.
    virtual void DrawKindItems(CDC* pDC) {}
    virtual void OnKindMouse(UINT uMessage, UINT nFlags, CPoint point) {}
    // The security tip goes when the logon dialog comes back.
    virtual void CloseLogonWindows() {}
    // The task dialog (dialog 425) of the task store, over the page.
    virtual void ShowTaskDialog(CWnd* pPlaza) {}
    // The page's window goes: so does the task dialog's.
    virtual void DestroyTaskDialog() {}
    virtual void LoadCustomFace(DWORD dwUserID, BYTE cbFaceVersion);
};
CPlazaExtensions* GetPlazaExtensions();
CPlazaExtensions* SetPlazaExtensions(CPlazaExtensions* pExtensions);

// Starts the updater (file, parameters or null); ShellExecute unless a test
// puts its own in place.
class CGameKindItem;

typedef bool (*PFN_START_UPDATER)(const wchar_t* pszFile, const wchar_t* pszParameters);
PFN_START_UPDATER SetUpdaterStarter(PFN_START_UPDATER pfnStart);
// The updater's parameters for a typed account and password:
// "/AccountsToken:<account> /PasswordToken:<ProtectUserText of the password>".
// False (the updater then starts without parameters) when either is empty,
// when the account holds a blank (the lobby's command line splits at blanks,
// so the rest would be read as another account) or the protection fails.
bool BuildUpdaterParameters(const wchar_t* pszAccount, const wchar_t* pszPassword, CString& strParameters);

class CPlazaViewItem : public CDialog, public IPlazaViewItem, public IClientSocketSink {
public:
    CPlazaViewItem();
    ~CPlazaViewItem() override;

    // IZQUnknown
    bool Release() override;
    bool IsValid() override;
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;
    // IViewItem / IPlazaViewItem
    HWND GetViewItemWnd() override { return m_hWnd; }
    bool ShowLogon() override;
    bool SendLogonRequest() override;
    // IClientSocketSink
    bool OnSocketLink(int nErrorCode, LPCWSTR pszErrorDesc, IClientSocket* pIClientSocket) override;
    bool OnSocketRead(const tagCommandHead& Command, void* pData, WORD wDataSize,
                      IClientSocket* pIClientSocket) override;
    bool OnSocketShut(IClientSocket* pIClientSocket, BYTE cbShutReason) override;

    CSize GetViewImageSize();
    // The room tab bar's marks, forwarded to the game list.
    void SetServerItemState(WORD wKindID, WORD wServerID, bool bEntered, bool bSigned) {
        GetPlazaExtensions()->SetServerItemState(wKindID, wServerID, bEntered, bSigned);
    }
    void RefreshServerItems() { GetPlazaExtensions()->RefreshServerItems(); }
    void ShowMessageBox(const wchar_t* pszText, UINT uType);
    bool LoadGameKindItems();
    bool OnServerListMessage(const tagCommandHead& Command, const void* pData, WORD wDataSize);
    // Places the panes and buttons for the page's size; nothing before the
    // page is initialised or for a zero size.
    void LayoutControls(int cx, int cy);
    // The page's side of a kind chosen in the kind column: the stored
    // "EnterGameKind", the layout and the kind's title pane.
    void OnKindItemSelected(CGameKindItem* pKindItem);
    // A web pane by id (1011 to 1016), or null.
    CZQWebBrowser* GetWebPane(UINT uID);
    CSkinButton& GetTaskButton() { return m_btPlaza[IDC_BT_TASK - IDC_BT_CHAMPION]; }
    // The frame the page lives in: hidden while the logon runs, shown when
    // it has finished.
    void SetFrameWnd(CWnd* pFrameWnd) { m_pFrameWnd = pFrameWnd; }
    CDlgLogon& GetLogonDialog() { return m_DlgLogon; }
    IClientSocket* GetClientSocket() { return m_ClientSocketModule.m_pInterface; }
    bool IsLogonPlaza() const { return m_bLogonPlaza != FALSE; }
    // True until the panes have their pictures and first pages.
    bool IsWaitingForFirstPages() const { return m_bFirstPagesWaiting != FALSE; }
    // The logon servers' port (20103); tests use their own.
    static void SetLogonPort(WORD wPort);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void ConnectServer();
    void CancelConnect();
    void ShowLogonDialog();
    // The next host of the round; a pause after each full round.
    void NextLogonHost();
    // A logon that ends before LOGON_SUB_FINISH: the user that its
    // LOGON_SUB_SUCCESS brought is dropped, so nobody counts as logged on.
    void AbandonLogon();
    bool OnLogonMessage(const tagCommandHead& Command, const void* pData, WORD wDataSize,
                        IClientSocket* pIClientSocket);
    bool OnSystemMessage(const tagCommandHead& Command, const void* pData, WORD wDataSize,
                         IClientSocket* pIClientSocket);
    bool OnLogonFinish(IClientSocket* pIClientSocket);
    void CreateWebPanes();
    void CreateButtons();
    // Pane 1015 shows the exchange page again, on top.
    void ShowExchangePane();
    // The hidden page needs none of its panes' pictures and pages before the
    // logon dialog shows: they wait in order until the dialog has been shown
    // and drawn (or, without a dialog, the timer IDT_FIRST_PAGES; at the
    // latest the end of the logon), then open; later they open at once.
    void AfterLogonShown(std::function<void()> Action);
    void OpenPage(CZQWebBrowser* pPane, const CString& strURL);
    void OpenFirstPages();
    void LoadBackground();
    void OpenGlobalUserPage(WORD wResourceID);
    // The address of one of the plaza's own pages on the web host.
    CString GetWebHostPage(const wchar_t* pszPath);

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg LRESULT OnStatusCancel(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTrayIconNotify(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnWebInfoResult(WPARAM wParam, LPARAM lParam);
    // Arms one of the page's timers (tests record them).
    virtual void SetPageTimer(UINT_PTR nIDEvent, UINT uElapse) { SetTimer(nIDEvent, uElapse, nullptr); }
    void DrawChampionPanel(CDC* pDC);
    void OnWebInfoFailed(DWORD dwCode);
    void RequestWebInfoAgain(UINT_PTR nIDEvent, DWORD dwCode);
    void SendScoreToRooms();
    // The window the tray icon acts on: the register dialog while it runs
    // and the logon dialog while not logged on, else the main frame.
    CWnd* GetTrayTarget();
    DECLARE_MESSAGE_MAP()

public:
    BYTE m_bInitDialog;
    BYTE m_bLogonPlaza;
    BYTE m_bLogonSuccess;  // LOGON_SUB_SUCCESS came on this connection
    BYTE m_bFirstPagesWaiting;
    std::vector<std::function<void()>> m_FirstPages;
    WORD m_wFailedHosts;   // hosts failed in a row since the last answer
    WORD m_wUnresolvedHosts;  // hosts whose connect failed at once, in a row
    CWnd* m_pFrameWnd;
    CPngImage m_ImageBack;
    CDlgLogon m_DlgLogon;
    CComponentLoader<IClientSocket> m_ClientSocketModule;
    CSkinSystemTrayIcon m_SystemTrayIcon;
    CRichEditCtrl m_NoticeEdit;
    CNoticeBox m_NoticeBox;
    CZQWebBrowser m_WebPanes[PLAZA_WEB_PANE_COUNT];
    CSkinButton m_btPlaza[PLAZA_BUTTON_COUNT];  // 101 to 105
};
