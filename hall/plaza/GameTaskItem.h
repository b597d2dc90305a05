// A native page of the task dialog: the tasks of one type in eight rows,
// with their accept and collect buttons, the refresh button and the hovered
// task's description. CDailyTaskItem tells the rooms about an accepted
// daily task; CNewbieTaskItem runs the lobby action of a newbie task.
#pragma once
#include "framework/framework.h"
#include "controls/SkinButton.h"
#include "controls/SkinImage.h"
#include "hall/frame/GameTaskManager.h"
#include "hall/frame/ServiceSocketHost.h"
#include "IClientSocket.h"

#define TASK_PAGE_ROWS 8
#define IDT_TASK_REWARD 100
// A reward asked for is asked again after this many seconds.
#define TASK_REWARD_RETRY_SECONDS 8

// The task clock (seconds since 1970); tests put their own in place.
typedef DWORD (*PFN_TASK_CLOCK)();
PFN_TASK_CLOCK SetTaskClock(PFN_TASK_CLOCK pfnClock);
DWORD GetTaskClock();

class CGameTaskItem : public CDialog {
public:
    explicit CGameTaskItem(DWORD dwTaskType);
    ~CGameTaskItem() override;

    DWORD GetTaskType() const { return m_dwTaskType; }
    WORD GetHoverRow() const { return m_wHoverRow; }
    bool IsListOnConnect() const { return m_cbListOnConnect != FALSE; }

    virtual bool OnSocketLink(int nErrorCode, LPCWSTR pszErrorDesc, IClientSocket* pIClientSocket);
    virtual bool OnSocketRead(const tagCommandHead& Command, const void* pData, WORD wDataSize);
    virtual bool OnSocketShut() { return true; }
    virtual void RectifyControl(int nWidth, int nHeight);
    virtual void AcceptTask(WORD wRow);
    virtual void OnTaskAccepted(tagGameTaskItem* pTaskItem) {}
    virtual void CollectReward(WORD wRow);
    virtual void ReportTaskFinish(WORD wRow);

    // Asks the server for this page's list.
    bool QueryTaskList();
    // The rows' buttons after a change of the store.
    void RefreshButtons();
    // Draws the page into pDC (the paint handler's buffer).
    void DrawPage(CDC* pDC, int nWidth, int nHeight);
    // The progress column's text of a task at time dwNow.
    static CString GetProgressText(const tagGameTaskItem& TaskItem, DWORD dwNow);

protected:
    // Sends over the dialog's link when it is up; otherwise starts the link
    // (unless it is coming up) and drops the request.
    bool SendTaskData(WORD wSubCmdID, const void* pData, WORD wDataSize);
    bool SendTaskRequest(WORD wSubCmdID, DWORD dwTaskID);
    tagGameTaskItem* GetRowTask(WORD wRow);
    void RepaintAll();
    void ShowTaskMessage(const wchar_t* pszMessage);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    CBrush m_PageBrush;
    CPngImage m_ImageBack;
    CSkinImage m_ImageHover;
    CSkinImage m_ImageSeparator;
    CSkinButton m_btAccept[TASK_PAGE_ROWS];
    CSkinButton m_btCollect[TASK_PAGE_ROWS];
    CSkinButton m_btRefresh;
    WORD m_wReserved;
    WORD m_wHoverRow;
    DWORD m_dwTaskType;
    BYTE m_cbListOnConnect;
};

class CDailyTaskItem : public CGameTaskItem {
public:
    CDailyTaskItem() : CGameTaskItem(TASK_TYPE_DAILY) {}
    void OnTaskAccepted(tagGameTaskItem* pTaskItem) override;
};

class CNewbieTaskItem : public CGameTaskItem {
public:
    CNewbieTaskItem() : CGameTaskItem(TASK_TYPE_NEWBIE) {}
    void OnTaskAccepted(tagGameTaskItem* pTaskItem) override;
};

// The task dialog's host and window, set by its constructor.
IServiceSocketHost* GetTaskSocketHost();
CWnd* GetTaskDialogWnd();
void SetTaskDialogPointers(IServiceSocketHost* pHost, CWnd* pDialog);
