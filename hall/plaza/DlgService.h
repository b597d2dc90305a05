// The account and bank service dialogs: a column of tab buttons on the left
// and one page at a time on the right. Pages talk to the logon server over
// the dialog's own link (one request waits while it comes up); bank
// requests go through the first open room instead when there is one.
#pragma once
#include "framework/framework.h"
#include "ComponentLoader.h"
#include "shared/baselib/DataStorage.h"
#include "IClientSocket.h"
#include "controls/SkinButton.h"
#include "controls/SkinDialog.h"
#include "controls/SkinImage.h"
#include "hall/frame/ServiceSocketHost.h"
#include "hall/plaza/ServiceRecords.h"
#include "hall/plaza/res/DlgServiceRes.h"

// The page colour.
#define SERVICE_PAGE_COLOR RGB(51, 57, 69)

// The base of every page: a child dialog on the service dialog.
class CServiceItem : public CDialog {
public:
    explicit CServiceItem(UINT nIDTemplate);
    ~CServiceItem() override;

    virtual const wchar_t* GetServiceItemName() = 0;
    // A reply of the service link; false when it is malformed.
    virtual bool OnServiceRead(const tagCommandHead& Command, const void* pData, WORD wDataSize) = 0;
    virtual bool SendData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize);
    virtual bool SendData(WORD wMainCmdID, WORD wSubCmdID);
    // The link will not answer the request in hand (the link failed or
    // closed): the page takes input again.
    virtual void OnServiceIdle() {}

    void SetServiceHost(IServiceSocketHost* pHost) { m_pIServiceSocketHost = pHost; }
    bool CreateServiceItem(CWnd* pParent, const CRect& rcItem);
    // The control's text trimmed at both ends, at most nMax characters with
    // the terminator.
    int GetControlText(UINT uControlID, wchar_t* pszText, int nMax);

protected:
    void OnOK() override {}
    // Closes the service dialog.
    void OnCancel() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    UINT m_uTemplateID;
    IServiceSocketHost* m_pIServiceSocketHost;
    CBrush m_brBack;
};

// The exchange page of the bank dialog: two buttons, no requests.
class CServiceExchange : public CServiceItem {
public:
    CServiceExchange() : CServiceItem(IDD_SERVICE_EXCHANGE) {}
    const wchar_t* GetServiceItemName() override { return L"魅力券兑换"; }
    bool OnServiceRead(const tagCommandHead&, const void*, WORD) override { return true; }

protected:
    BOOL OnInitDialog() override;
    CSkinButton m_btOK, m_btCancel;
};

// One tab button: its control, its page and its picture's entry.
struct tagServiceTab {
    UINT uControlID;
    int nPage;
    int nResource;
};

// What the two dialogs share; each names its pages, tabs and texts.
class CDlgServiceBase : public CRgnDialog, public IServiceSocketHost, public IClientSocketSink {
public:
    CDlgServiceBase(UINT nIDTemplate, int nStartPage);
    ~CDlgServiceBase() override;

    // IZQUnknown
    bool Release() override { return true; }
    bool IsValid() override { return this != nullptr; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;
    // IServiceSocketHost
    int GetSocketStatus() override;
    bool Connect() override;
    bool SendData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) override;
    bool SendData(WORD wMainCmdID, WORD wSubCmdID) override;
    // IClientSocketSink
    bool OnSocketLink(int nErrorCode, LPCWSTR pszErrorDesc, IClientSocket* pIClientSocket) override;
    bool OnSocketRead(const tagCommandHead& Command, void* pData, WORD wDataSize,
                      IClientSocket* pIClientSocket) override;
    bool OnSocketShut(IClientSocket* pIClientSocket, BYTE cbShutReason) override;

    void SetStartPage(int nPage) { m_nStartPage = nPage; }
    int GetStartPage() const { return m_nStartPage; }
    virtual CServiceItem* GetServiceItem(int nPage) = 0;
    void SetCurrentItem(CServiceItem* pItem);
    CServiceItem* GetCurrentItem() const { return m_pCurrentItem; }
    // The port of the service link (the logon server's); tests set their own.
    static void SetServicePort(WORD wPort);

protected:
    // The pages that take every reply but SERVICE_SUB_OPERATE_RESULT, in order.
    virtual int GetReplyPages(CServiceItem* pPages[], int nMax) = 0;
    // The task notification of a successful change, 0 for none.
    virtual int GetTaskNotify(DWORD dwOperateCode) = 0;
    virtual const tagServiceTab* GetServiceTabs(int& nCount) = 0;
    virtual const wchar_t* GetDialogTitle() = 0;
    virtual const wchar_t* GetServiceTitle() = 0;
    virtual const wchar_t* GetSourceName() = 0;
    // Places and shows the tab buttons (the bank dialog hides two).
    virtual void PlaceTabButtons();
    virtual void OnItemHidden(CServiceItem* pItem) {}
    virtual bool OnTabCommand(UINT uControlID, LPARAM lParam) { return false; }
    bool SendThroughRoom(WORD wSubCmdID, const void* pData, WORD wDataSize);
    void ShowServiceMessage(const wchar_t* pszText, UINT uType);
    // Tells every page with a window that its request has ended.
    void IdleAllItems();
    CSkinButton* FindTab(UINT uControlID);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    // Escape is swallowed; the dialog closes through its buttons.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) { return TRUE; }
    DECLARE_MESSAGE_MAP()

    bool m_bReplyHandled;
    BYTE m_cbBuffer[2047];
    CDataStorage m_DataStorage;
    CRect m_rcItem;
    CSkinButton m_btTabs[6];
    CPngImage m_ImageBack;
    int m_nStartPage;
    CServiceItem* m_pCurrentItem;
    CComponentLoader<IClientSocket> m_ClientSocketModule;
};

class CServiceModifyPasswordLogon;
class CServiceMoorMachine;
class CServiceModifyIndividual;
class CServicePasswordProtection;
class CServiceModifyFace;
class CServiceModifyAccounts;
class CServiceModifyPasswordBank;
class CServiceBank;

class CDlgServiceAccounts : public CDlgServiceBase {
public:
    CDlgServiceAccounts();
    ~CDlgServiceAccounts() override;
    CServiceItem* GetServiceItem(int nPage) override;

protected:
    int GetReplyPages(CServiceItem* pPages[], int nMax) override;
    int GetTaskNotify(DWORD dwOperateCode) override;
    const tagServiceTab* GetServiceTabs(int& nCount) override;
    const wchar_t* GetDialogTitle() override { return L"个人设置"; }
    const wchar_t* GetServiceTitle() override { return L"帐号服务"; }
    const wchar_t* GetSourceName() override { return L"DlgServiceAccounts"; }

    CServiceModifyPasswordLogon* m_pPasswordLogon;
    CServiceMoorMachine* m_pMoorMachine;
    CServiceModifyIndividual* m_pIndividual;
    CServicePasswordProtection* m_pProtection;
    CServiceModifyFace* m_pFace;
    CServiceModifyAccounts* m_pAccountInfo;
};

class CDlgServiceBank : public CDlgServiceBase {
public:
    CDlgServiceBank();
    ~CDlgServiceBank() override;
    CServiceItem* GetServiceItem(int nPage) override;
    CServiceBank* GetBankPage() { return m_pServiceBank; }
    CServiceModifyPasswordBank* GetPasswordPage() { return m_pPasswordBank; }

protected:
    int GetReplyPages(CServiceItem* pPages[], int nMax) override;
    int GetTaskNotify(DWORD dwOperateCode) override;
    const tagServiceTab* GetServiceTabs(int& nCount) override;
    const wchar_t* GetDialogTitle() override { return L"银行"; }
    const wchar_t* GetServiceTitle() override { return L"银行服务"; }
    const wchar_t* GetSourceName() override { return L"DlgServiceBank"; }
    void PlaceTabButtons() override;
    void OnItemHidden(CServiceItem* pItem) override;
    bool OnTabCommand(UINT uControlID, LPARAM lParam) override;

    CServiceBank* m_pServiceBank;
    CServiceModifyPasswordBank* m_pPasswordBank;
    CServiceExchange* m_pExchange;
};

// Runs the account (1..7) or bank (10..15) dialog modally as the main
// frame's open service dialog.
void RunServiceDialog(UINT uPage);
// A room's main-12 message for the open service dialog; false when none is
// open or the dialog refused it.
bool DeliverRoomServiceMessage(const tagCommandHead& Command, void* pData, WORD wDataSize);
