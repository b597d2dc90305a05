// The logon dialog: remembered accounts, account and password, the checks
// before a logon, the logon or register request and the remembering of the
// account once the logon has finished.
#pragma once
#include "framework/framework.h"
#include "controls/SkinDialog.h"
#include "controls/SkinButton.h"
#include "controls/SkinComboBox.h"
#include "controls/SkinEdit.h"
#include "controls/SkinHyperLink.h"
#include "controls/SkinImage.h"
#include "controls/ZQWebBrowser.h"
#include "hall/frame/DlgRegister.h"
#include "hall/frame/ProtectedText.h"
#include "IClientSocket.h"

#define IDD_LOGON 132
#define IDC_LOGON_ACCOUNT 1006
#define IDC_LOGON_PASSWORD 1007
#define IDC_LOGON_REMEMBER 1008
#define IDC_LOGON_DELETE 1009
#define IDC_LOGON_REGISTER 1012
#define IDC_LOGON_AGREE 1014
#define IDC_LOGON_FIND_PASSWORD 1017
#define IDC_LOGON_AGREEMENT 1092
#define IDC_LOGON_TITLE_PAGE 1093

#define LOGON_MAIN_LOGON 1
#define LOGON_SUB_ACCOUNT 1
#define LOGON_USER_INFO_KEY L"Software\\ZQTavGame\\Lobby\\UserInfo"
#define PASSWORD_PLACEHOLDER L"**********"
#define IDC_LOGON_WEB_PANE 100
#define LOGON_REMEMBER_TIP \
    L"记住密码:方便您下次登录时不用再输入密码\n\r提醒:为了您帐号的安全，在公共电脑上不建议使用！"

struct IPlazaViewItem;

#pragma pack(push, 4)
// The logon request by account (main 1 sub 1): the fixed part of 136 bytes,
// then the machine id as describe item 34.
struct tagLogonByAccount {
    DWORD dwModuleVersion;
    WCHAR szAccounts[32];
    WCHAR szPassword[33];
};
#pragma pack(pop)
static_assert(sizeof(tagLogonByAccount) == 136, "tagLogonByAccount is 136 bytes before its item");

// A remembered password as "UserPassword" holds it: protected for this user,
// or in the older scrambled form.
bool DecodeRememberedPassword(const wchar_t* pszStored, CString& strPassword);

class CDlgLogon : public CRgnDialog {
public:
    CDlgLogon();
    ~CDlgLogon() override;

    void SetPlazaViewItem(IPlazaViewItem* pPlazaViewItem) { m_pPlazaViewItem = pPlazaViewItem; }
    bool GetLogonAccount(CString& strAccount, CString& strPassword);
    bool SendLogonPacket(IClientSocket* pIClientSocket);
    // Builds the logon request; its size.
    WORD BuildLogonPacket(BYTE cbBuffer[SOCKET_DATA_MAX]);
    bool SaveLogonAccount();
    // The two panes' pages, once per window: the plaza calls it when the
    // dialog has been shown and drawn, so the placeholders show first.
    void OpenPanePages();

    bool LoadAccountList();
    bool LoadAccountPassword(DWORD dwUserID);
    bool DeleteAccount();
    bool RemoveAccountEntries(const wchar_t* pszAccount);
    bool CheckLogonInput(bool bShowMessage);
    // The register button: runs the register dialog; on its OK the account
    // is registered on the plaza's logon connection.
    void OnRegister();
    // Hides the dialog; the plaza connects and sends the request.
    void HandOverToPlaza();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void CreateWebPanes();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

public:
    WCHAR m_szAccounts[32];
    CString m_strPassword;
    BYTE m_cbRegisterMode;
    BYTE m_cbRegisterRunning;
    BYTE m_cbPasswordEdited;
    BYTE m_cbPanePagesOpened;
    tagRegisterData m_RegisterData;  // account, referrer, name, id number, gender
    CDlgRegister m_DlgRegister;
    IPlazaViewItem* m_pPlazaViewItem;
    CPngImage m_ImageBack;
    CSkinComboBox m_AccountBox;
    CSkinEdit m_PasswordEdit;
    CSkinButton m_btLogon;
    CSkinButton m_btRegister;
    CSkinButton m_btDelete;
    CSkinButton m_btFindPassword;
    CSkinButton m_btTitlePage;    // 1093, in the title band left of the close button
    CSkinButton m_btPageLinks[4]; // 1094, 1020, 1018, 1019 along the bottom bar
    CSkinHyperLink m_AgreementLink;  // the terms, global page 1102
    CBrush m_EditBrush;
    CBrush m_StaticBrush;
    CToolTipCtrl m_ToolTip;        // on the remember box
    CZQWebBrowser m_BrowserAd;     // advertisement page 2000
    CZQWebBrowser m_BrowserNotice; // global page 1105
};
