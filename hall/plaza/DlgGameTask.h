// The task dialog "游戏任务" (dialog 425): the daily and newbie task pages,
// which talk to the logon server's task port over this dialog's own link,
// and two web pages. The plaza page owns it; the task store's notices of
// finished tasks arrive as WM_TASK_NOTIFY.
#pragma once
#include "framework/framework.h"
#include "ComponentLoader.h"
#include "IClientSocket.h"
#include "controls/SkinButton.h"
#include "controls/SkinDialog.h"
#include "controls/SkinImage.h"
#include "controls/ZQWebBrowser.h"
#include "hall/frame/ServiceSocketHost.h"
#include "hall/plaza/GameTaskItem.h"
#include "hall/plaza/res/DlgGameTaskRes.h"

class CDlgGameTask : public CRgnDialog, public IServiceSocketHost, public IClientSocketSink {
public:
    CDlgGameTask();
    ~CDlgGameTask() override;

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

    // The task page's address of a browser (task type 1 or 2).
    static CString BuildTaskPageURL(int nTaskType);
    // [0] the newbie page, [1] the daily page.
    CGameTaskItem* GetTaskPage(int nIndex) { return m_pTaskItems[nIndex]; }
    CWnd* GetCurrentPage() const { return m_pCurrentItem; }
    CZQWebBrowser& GetBrowser(int nIndex) { return nIndex == 0 ? m_BrowserGame : m_BrowserEvent; }
    // The port of the task link (the logon server's); tests set their own.
    static void SetTaskPort(WORD wPort);

protected:
    // Tabs at (9, 42) 70 apart, the close button at (585, 4).
    void RectifyControl(int cx, int cy);
    void ShowTaskPage(CGameTaskItem* pTaskItem);
    void ShowBrowser(CZQWebBrowser* pBrowser);
    void ShowTaskMessage(const wchar_t* pszText, UINT uType);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg LRESULT OnTaskNotify(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CSkinImage m_ImageBack;
    CSkinButton m_btClose;
    CSkinButton m_btTabs[4];
    CZQWebBrowser m_BrowserGame;   // id 100, task type 1
    CZQWebBrowser m_BrowserEvent;  // id 101, task type 2
    CWnd* m_pCurrentItem;
    CGameTaskItem* m_pTaskItems[2];
    CComponentLoader<IClientSocket> m_ClientSocketModule;
};
