/*
 * Runs one task page: a column of tasks with accept and collect buttons on the left and the
 * details of the hovered task on the right. Answers from the service socket are decoded in
 * OnSocketRead and written into the records of CGameTaskManager, which buttons and painting then
 * look up again by row number. A click sends a request through SendTaskData, and its answer comes
 * back to OnSocketRead, where the status moves on. The pages share one clock and the host and
 * dialog pointers, which have to be set before a page is initialised. Subclasses add what follows
 * an accepted task through OnTaskAccepted.
 */
#include "hall/plaza/GameTaskItem.h"
#include "hall/frame/BufferedPaint.h"
#include "hall/frame/DlgControlBar.h"
#include "hall/frame/GameFrame.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/HallPictures.h"
#include "hall/frame/ViewItem.h"
#include "hall/plaza/res/DlgGameTaskRes.h"
#include "controls/SkinResourceManager.h"
#include "components/courier/Courier.h"
#include "components/courier/HintMsgBox.h"
#include <time.h>

namespace {
const wchar_t kSource[] = L"GameTaskItem";
const COLORREF kPageColor = RGB(51, 57, 69);
// Row r covers kRowTop + kRowHeight * r and the 25 pixels below it, so row 2 starts at 76.
// Buttons, hover picture, text and mouse hit test all use these two values and have to agree.
const int kRowTop = 26;
const int kRowHeight = 25;
const int kDetailLeft = 305;

DWORD DefaultClock() { return (DWORD)time(nullptr); }
// Not null at any time: SetTaskClock puts DefaultClock in for a null argument, so GetTaskClock can
// call it unchecked.
PFN_TASK_CLOCK g_pfnTaskClock = DefaultClock;
IServiceSocketHost* g_pTaskSocketHost = nullptr;
CWnd* g_pTaskDialogWnd = nullptr;

// A negative height asks for a character height in pixels rather than a cell height. The caller
// owns the font and has to delete it once it is no longer selected in a DC.
HFONT MakeFont(int nPixels, int nWeight) {
    return ::CreateFontW(-nPixels, 0, 0, 0, nWeight, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
}

// Draws a word-wrapped text in the detail column from y; the y below it.
int DrawWrapped(CDC* pDC, const wchar_t* pszText, int nTop, int nRight, HFONT hFont, COLORREF crText) {
    HGDIOBJ hOld = ::SelectObject(pDC->m_hDC, hFont);
    pDC->SetTextColor(crText);
    CRect rcText(kDetailLeft, nTop, nRight, nTop);
    // This pass draws nothing; it sets the bottom of the rectangle to the height the wrapped text
    // needs, which is also the value returned. It may change the right edge as well, so that edge
    // is put back before the real drawing.
    pDC->DrawText(pszText, -1, &rcText, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
    rcText.right = nRight;
    pDC->DrawText(pszText, -1, &rcText, DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(pDC->m_hDC, hOld);
    return rcText.bottom;
}
}  // namespace

// Returns the clock that was in use, so a caller can put it back later. Times are in seconds, as
// the retry period and the progress text expect.
PFN_TASK_CLOCK SetTaskClock(PFN_TASK_CLOCK pfnClock) {
    PFN_TASK_CLOCK pfnOld = g_pfnTaskClock;
    g_pfnTaskClock = pfnClock != nullptr ? pfnClock : DefaultClock;
    return pfnOld;
}
DWORD GetTaskClock() { return g_pfnTaskClock(); }

IServiceSocketHost* GetTaskSocketHost() { return g_pTaskSocketHost; }
CWnd* GetTaskDialogWnd() { return g_pTaskDialogWnd; }
// Only the pointers are kept, with no ownership taken. Users of both check for null before each
// use.
void SetTaskDialogPointers(IServiceSocketHost* pHost, CWnd* pDialog) {
    g_pTaskSocketHost = pHost;
    g_pTaskDialogWnd = pDialog;
}

BEGIN_MESSAGE_MAP(CGameTaskItem, CDialog)
    ON_WM_CTLCOLOR()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CGameTaskItem::CGameTaskItem(DWORD dwTaskType)
    : CDialog(IDD_GAME_TASK_ITEM), m_wReserved(0), m_wHoverRow(0), m_dwTaskType(dwTaskType), m_cbListOnConnect(FALSE) {
    // The brush is a member because OnCtlColor hands its handle to the system, which uses it after
    // that call has returned.
    m_PageBrush.CreateSolidBrush(kPageColor);
}

CGameTaskItem::~CGameTaskItem() {}

// Builds the controls, places them and starts the connection if tasks are pending. The row buttons
// are created without WS_VISIBLE; RefreshButtons shows them once their tasks are known.
BOOL CGameTaskItem::OnInitDialog() {
    CDialog::OnInitDialog();
    HINSTANCE hRes = GetHallResInstance();
    m_ImageBack.LoadImageW(hRes, L"LOBBY_GAME_TASK_ITEM_BACK");
    m_ImageHover.SetLoadInfo(1251, hRes, true);
    m_ImageSeparator.SetLoadInfo(1248, hRes, true);
    const DWORD dwRowStyle = WS_CHILD | WS_CLIPSIBLINGS;
    for (UINT i = 0; i < TASK_PAGE_ROWS; i++) {
        m_btAccept[i].Create(L"", dwRowStyle, CRect(0, 0, 0, 0), this, IDC_TASK_ACCEPT_FIRST + i);
        m_btAccept[i].SetButtonImage(1250, hRes, false, false, RGB(255, 0, 255));
        m_btCollect[i].Create(L"", dwRowStyle, CRect(0, 0, 0, 0), this, IDC_TASK_COLLECT_FIRST + i);
        m_btCollect[i].SetButtonImage(1249, hRes, false, false, RGB(255, 0, 255));
    }
    // Created after the row buttons: RectifyControl and RefreshButtons take this button's window
    // as the sign that the others exist too.
    m_btRefresh.Create(L"", dwRowStyle | WS_VISIBLE, CRect(0, 0, 0, 0), this, IDC_TASK_REFRESH);
    m_btRefresh.SetButtonImage(1252, hRes, false, false, RGB(255, 0, 255));
    if (!m_ImageBack.IsNull())
        SetWindowPos(nullptr, 0, 0, m_ImageBack.GetWidth(), m_ImageBack.GetHeight(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect rcClient;
    GetClientRect(&rcClient);
    RectifyControl(rcClient.Width(), rcClient.Height());
    // Remembers that the list is wanted, since the query can only go out once the link is up;
    // OnSocketLink sends it then.
    m_cbListOnConnect = g_GlobalUnits.m_LogonUser.dwPendingTasks > 0 ? TRUE : FALSE;
    IServiceSocketHost* pHost = GetTaskSocketHost();
    AssertCode(pHost != nullptr, kSource, __LINE__);
    if (m_cbListOnConnect && pHost != nullptr && pHost->GetSocketStatus() == SocketIdle) pHost->Connect();
    return TRUE;
}

// A size message can arrive before the buttons exist, hence the check. Both buttons of a row get
// the same place, as at most one of them is shown; for row 3 that is y = 26 + 2 + 75 = 103.
void CGameTaskItem::RectifyControl(int nWidth, int nHeight) {
    if (m_btRefresh.GetSafeHwnd() == nullptr) return;
    const UINT uFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    for (int i = 0; i < TASK_PAGE_ROWS; i++) {
        m_btAccept[i].SetWindowPos(nullptr, 224, kRowTop + 2 + kRowHeight * i, 0, 0, uFlags);
        m_btCollect[i].SetWindowPos(nullptr, 224, kRowTop + 2 + kRowHeight * i, 0, 0, uFlags);
    }
    m_btRefresh.SetWindowPos(nullptr, 205, 236, 0, 0, uFlags);
}

// Returns the manager's own record, not a copy, so a status written through it is what the next
// RefreshButtons or paint reads. Null means no manager or no task in that row.
tagGameTaskItem* CGameTaskItem::GetRowTask(WORD wRow) {
    CGameTaskManager* pManager = CGameTaskManager::GetInstance();
    return pManager != nullptr ? pManager->GetTaskItem(m_dwTaskType, wRow) : nullptr;
}

// Hides both buttons of a row first, then shows the one that fits the status: accept for an
// offered task, collect for a finished one, none otherwise. It also enables the button again after
// AcceptTask or CollectReward disabled it, so it has to run after each status change.
void CGameTaskItem::RefreshButtons() {
    if (m_btRefresh.GetSafeHwnd() == nullptr) return;
    for (WORD i = 0; i < TASK_PAGE_ROWS; i++) {
        m_btAccept[i].ShowWindow(SW_HIDE);
        m_btCollect[i].ShowWindow(SW_HIDE);
        const tagGameTaskItem* pTask = GetRowTask(i);
        if (pTask == nullptr) continue;
        CSkinButton* pButton = pTask->dwStatus == TASK_STATUS_OFFERED    ? &m_btAccept[i]
                               : pTask->dwStatus == TASK_STATUS_FINISHED ? &m_btCollect[i]
                                                                         : nullptr;
        if (pButton == nullptr) continue;
        pButton->EnableWindow(TRUE);
        pButton->ShowWindow(SW_SHOW);
    }
}

// Repaints the surrounding task dialog along with the page; either window may not exist yet.
void CGameTaskItem::RepaintAll() {
    if (m_hWnd != nullptr) Invalidate(FALSE);
    CWnd* pDialog = GetTaskDialogWnd();
    AssertCode(pDialog != nullptr, kSource, __LINE__);
    if (pDialog != nullptr && pDialog->GetSafeHwnd() != nullptr) pDialog->Invalidate(FALSE);
}

void CGameTaskItem::ShowTaskMessage(const wchar_t* pszMessage) {
    if (pszMessage != nullptr && pszMessage[0] != 0) ShowInformationEx(pszMessage, 8, MB_ICONINFORMATION, L"Korvel");
}

// True only if the data was handed to a connected socket and accepted there. Otherwise the request
// is not kept for later: an unconnected host is merely told to connect, and the caller has to send
// again.
bool CGameTaskItem::SendTaskData(WORD wSubCmdID, const void* pData, WORD wDataSize) {
    IServiceSocketHost* pHost = GetTaskSocketHost();
    if (pHost == nullptr) {
        AssertCode(false, kSource, __LINE__);
        return false;
    }
    switch (pHost->GetSocketStatus()) {
    case SocketConnected: return pHost->SendData(LOGON_MAIN_TASK, wSubCmdID, pData, wDataSize);
    case SocketConnecting: return false;  // the link is coming up: no new connect
    default: pHost->Connect(); return false;
    }
}

bool CGameTaskItem::SendTaskRequest(WORD wSubCmdID, DWORD dwTaskID) {
    tagTaskRequest Request = {g_GlobalUnits.m_LogonUser.dwUserID, dwTaskID};
    return SendTaskData(wSubCmdID, &Request, sizeof(Request));
}

bool CGameTaskItem::QueryTaskList() {
    tagTaskQueryList Query = {g_GlobalUnits.m_LogonUser.dwUserID, g_GlobalUnits.m_LogonUser.dwStationID,
                              m_dwTaskType};
    return SendTaskData(TASK_SUB_QUERY_LIST, &Query, sizeof(Query));
}

// The wish for the list is not cleared here, so a later successful link queries again.
bool CGameTaskItem::OnSocketLink(int nErrorCode, LPCWSTR pszErrorDesc, IClientSocket* pIClientSocket) {
    if (nErrorCode == 0 && m_cbListOnConnect) QueryTaskList();
    return true;
}

// Returns false only for data that fails to decode; unknown commands and a missing manager count
// as handled. One clock reading serves the whole packet.
bool CGameTaskItem::OnSocketRead(const tagCommandHead& Command, const void* pData, WORD wDataSize) {
    CGameTaskManager* pManager = CGameTaskManager::GetInstance();
    if (pManager == nullptr) return true;
    const DWORD dwNow = GetTaskClock();
    switch (Command.wSubCmdID) {
    case TASK_SUB_LIST: {
        CArrayTemplate<tagGameTaskItem, const tagGameTaskItem&> Items;
        CArrayTemplate<DWORD, DWORD> Types;
        if (!DecodeTaskList(pData, wDataSize, Items, Types, dwNow)) return false;
        // Items and Types run in parallel: Types[i] is the type under which Items[i] is stored, so
        // one answer can fill the lists of several pages.
        for (int i = 0; i < Items.GetCount(); i++) pManager->SetTaskItem(Types[i], Items[i]);
        RefreshButtons();
        RepaintAll();
        return true;
    }
    case TASK_SUB_REWARD_RESULT: {
        tagTaskRewardResult Result;
        if (!DecodeTaskRewardResult(pData, wDataSize, Result)) return false;
        // A result for another task type is left alone, so this page neither books it nor shows
        // its message.
        if (Result.dwTaskType != m_dwTaskType) return true;
        if (Result.bSuccess) {
            tagLogonUser& User = g_GlobalUnits.m_LogonUser;
            // The result carries new totals, not differences, so they replace the old values. The
            // main window is repainted because the user's figures have changed.
            User.lBankDeposit = Result.lBankDeposit;
            User.lGold = Result.lGold;
            User.dwExperience = Result.dwExperience;
            User.dwMedal = Result.dwMedal;
            CWnd* pMainWnd = AfxGetMainWnd();
            if (pMainWnd != nullptr && pMainWnd->GetSafeHwnd() != nullptr) pMainWnd->Invalidate(FALSE);
            WORD wIndex = pManager->SearchTaskItem(m_dwTaskType, Result.dwTaskID);
            // The search result is passed on unchecked; a task that is not in the list is caught
            // by the null test on the record.
            tagGameTaskItem* pTask = pManager->GetTaskItem(m_dwTaskType, wIndex);
            if (pTask != nullptr) pTask->dwStatus = Result.dwStatus;
            RefreshButtons();
            if (m_hWnd != nullptr) Invalidate(FALSE);
        }
        ShowTaskMessage(Result.szMessage);
        return true;
    }
    case TASK_SUB_ACCEPT_RESULT: {
        tagTaskAcceptResult Result;
        if (!DecodeTaskAcceptResult(pData, wDataSize, Result)) return false;
        WORD wIndex = pManager->SearchTaskItem(m_dwTaskType, Result.dwTaskID);
        tagGameTaskItem* pTask = pManager->GetTaskItem(m_dwTaskType, wIndex);
        if (pTask == nullptr) return true;
        if (Result.bAccepted) {
            // A repeated answer stops here. Otherwise it would restart the running time and call
            // OnTaskAccepted a second time.
            if (pTask->dwStatus != TASK_STATUS_OFFERED) return true;
            pTask->dwStatus = TASK_STATUS_RUNNING;
            pTask->dwTime = dwNow;
            RefreshButtons();
            RepaintAll();
            // Setting a timer with an id already in use on this window replaces it, so several
            // accepted tasks still share one tick per second.
            if (m_hWnd != nullptr) SetTimer(IDT_TASK_REWARD, 1000, nullptr);
            OnTaskAccepted(pTask);
        } else {
            ShowTaskMessage(Result.szMessage);
            // The status is still unchanged after a refusal, so this enables the accept button
            // again for another try.
            RefreshButtons();
        }
        return true;
    }
    }
    return true;
}

// The button is disabled before anything is sent, so a second click cannot repeat the request
// while the answer is pending. The status stays offered until the server's answer arrives in
// OnSocketRead.
void CGameTaskItem::AcceptTask(WORD wRow) {
    if (wRow < TASK_PAGE_ROWS && m_btAccept[wRow].GetSafeHwnd() != nullptr) m_btAccept[wRow].EnableWindow(FALSE);
    tagGameTaskItem* pTask = GetRowTask(wRow);
    if (pTask == nullptr) {
        ShowTaskMessage(L"抱歉，此任务不存在！");
        return;
    }
    if (pTask->dwStatus != TASK_STATUS_OFFERED) {
        ShowTaskMessage(L"抱歉，此任务已经接受或完成，不可以再次接受！");
        return;
    }
    SendTaskRequest(TASK_SUB_ACCEPT, pTask->dwTaskID);
}

// Only a finished task can be collected. Its status changes as soon as the request is made, which
// hides the collect button and makes another call return early; a successful result then writes
// the server's status over it.
void CGameTaskItem::CollectReward(WORD wRow) {
    if (wRow < TASK_PAGE_ROWS && m_btCollect[wRow].GetSafeHwnd() != nullptr) m_btCollect[wRow].EnableWindow(FALSE);
    tagGameTaskItem* pTask = GetRowTask(wRow);
    if (pTask == nullptr || pTask->dwStatus != TASK_STATUS_FINISHED) return;
    SendTaskRequest(TASK_SUB_QUERY_REWARD, pTask->dwTaskID);
    pTask->dwTime = GetTaskClock();
    pTask->dwStatus = TASK_STATUS_RUNNING;
    RefreshButtons();
}

// Moves a running task to finished without waiting for an answer, so the collect button appears at
// once. The new time starts the retry period that OnTimer measures.
void CGameTaskItem::ReportTaskFinish(WORD wRow) {
    tagGameTaskItem* pTask = GetRowTask(wRow);
    if (pTask == nullptr || pTask->dwStatus != TASK_STATUS_RUNNING) return;
    SendTaskRequest(TASK_SUB_FINISH, pTask->dwTaskID);
    pTask->dwStatus = TASK_STATUS_FINISHED;
    pTask->dwTime = GetTaskClock();
    RefreshButtons();
    if (m_hWnd != nullptr) Invalidate(FALSE);
}

BOOL CGameTaskItem::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT uID = LOWORD(wParam);
    // Button ids are consecutive, so the distance from the first id is the row:
    // IDC_TASK_ACCEPT_FIRST + 2 accepts row 2.
    if (uID >= IDC_TASK_ACCEPT_FIRST && uID < IDC_TASK_ACCEPT_FIRST + TASK_PAGE_ROWS) {
        AcceptTask((WORD)(uID - IDC_TASK_ACCEPT_FIRST));
        return TRUE;
    }
    if (uID >= IDC_TASK_COLLECT_FIRST && uID < IDC_TASK_COLLECT_FIRST + TASK_PAGE_ROWS) {
        CollectReward((WORD)(uID - IDC_TASK_COLLECT_FIRST));
        return TRUE;
    }
    if (uID == IDC_TASK_REFRESH) {
        QueryTaskList();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CGameTaskItem::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != IDT_TASK_REWARD) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    // A finished task whose reward was not answered asks again, once per
    // retry period: its time moves on with each request.
    const DWORD dwNow = GetTaskClock();
    // Runs to the first missing task rather than to TASK_PAGE_ROWS, so finished tasks below the
    // visible rows are asked for too.
    for (WORD i = 0;; i++) {
        tagGameTaskItem* pTask = GetRowTask(i);
        if (pTask == nullptr) break;
        if (pTask->dwStatus != TASK_STATUS_FINISHED) continue;
        if (dwNow - pTask->dwTime < TASK_REWARD_RETRY_SECONDS) continue;
        SendTaskRequest(TASK_SUB_QUERY_REWARD, pTask->dwTaskID);
        pTask->dwTime = dwNow;
    }
    // Repaints on each tick, which is what makes the elapsed time of running tasks advance.
    Invalidate(FALSE);
}

void CGameTaskItem::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    RectifyControl(cx, cy);
}

void CGameTaskItem::OnMouseMove(UINT nFlags, CPoint point) {
    CDialog::OnMouseMove(nFlags, point);
    // The limits keep the row between 0 and 7, as (224 - 26) / 25 = 7. Positions right of the list
    // are ignored, so the chosen task stays while the pointer moves over its details.
    if (point.y < kRowTop || point.y > 224 || point.x > 277) return;
    WORD wRow = (WORD)((point.y - kRowTop) / kRowHeight);
    if (GetRowTask(wRow) == nullptr || wRow == m_wHoverRow) return;
    m_wHoverRow = wRow;
    RepaintAll();
}

HBRUSH CGameTaskItem::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_DLG) {
        pDC->SetTextColor(RGB(255, 255, 255));
        pDC->SetBkColor(kPageColor);
        return (HBRUSH)m_PageBrush.GetSafeHandle();
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

// Returning TRUE tells Windows that the background is done, so no default erase follows.
BOOL CGameTaskItem::OnEraseBkgnd(CDC* pDC) {
    CRect rcClient;
    GetClientRect(&rcClient);
    pDC->FillRect(&rcClient, &m_PageBrush);
    return TRUE;
}

void CGameTaskItem::OnPaint() {
    CBufferedPaint Paint(this);
    DrawPage(Paint.GetDC(), Paint.GetClientRect().Width(), Paint.GetClientRect().Height());
}

// A running task shows hours, minutes and seconds since its start: 3725 seconds give 01:02:05.
// Hours do not wrap at a day, and a start time ahead of the clock counts as zero. Other statuses
// show 1 and the task's count.
CString CGameTaskItem::GetProgressText(const tagGameTaskItem& TaskItem, DWORD dwNow) {
    CString strText;
    if (TaskItem.dwStatus == TASK_STATUS_RUNNING) {
        DWORD dwElapsed = dwNow >= TaskItem.dwTime ? dwNow - TaskItem.dwTime : 0;
        strText.Format(L"%02d:%02d:%02d", (int)(dwElapsed / 3600), (int)(dwElapsed / 60 % 60), (int)(dwElapsed % 60));
    } else {
        strText.Format(L"1/%d", (int)TaskItem.dwCount);
    }
    return strText;
}

// Paints from back to front: page colour, background picture, hover picture, then text in
// transparent mode so that the pictures show through. All task data is read anew, so a repaint is
// enough to show a change.
void CGameTaskItem::DrawPage(CDC* pDC, int nWidth, int nHeight) {
    CRect rcPage(0, 0, nWidth, nHeight);
    pDC->FillRect(&rcPage, &m_PageBrush);
    if (!m_ImageBack.IsNull()) m_ImageBack.DrawImage(pDC, 0, 0);
    // 0xFFFF stands for no hovered row. The constructor starts with row 0, so the first task is
    // marked and described before the mouse has moved.
    if (m_wHoverRow != 0xFFFF && !m_ImageHover.IsNull() && GetRowTask(m_wHoverRow) != nullptr)
        m_ImageHover.BitBlt(pDC->m_hDC, 0, kRowTop + kRowHeight * m_wHoverRow);
    pDC->SetBkMode(TRANSPARENT);

    HFONT hHeadFont = MakeFont(13, 300);
    // The DC's original font is kept so that it can be selected again at the end; a font must not
    // be deleted while it is selected.
    HGDIOBJ hOldFont = ::SelectObject(pDC->m_hDC, hHeadFont);
    pDC->SetTextColor(RGB(128, 140, 154));
    pDC->TextOut(50, 6, L"任务名");
    pDC->TextOut(179, 6, L"进度");
    pDC->TextOut(234, 6, L"操作");
    ::SelectObject(pDC->m_hDC, CSkinResourceManager::GetDefaultFont());

    const DWORD dwNow = GetTaskClock();
    pDC->SetTextColor(RGB(48, 58, 70));
    bool bEmpty = true;
    for (WORD r = 0; r < TASK_PAGE_ROWS; r++) {
        const tagGameTaskItem* pTask = GetRowTask(r);
        // Tasks fill the rows without gaps, so the first missing one ends the list.
        if (pTask == nullptr) break;
        bEmpty = false;
        const int nTop = kRowTop + kRowHeight * r, nBottom = nTop + kRowHeight;
        CRect rcName(5, nTop, 160, nBottom);
        pDC->DrawText(pTask->szName, -1, &rcName, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        CRect rcProgress(160, nTop, 220, nBottom);
        pDC->DrawText(GetProgressText(*pTask, dwNow), -1, &rcProgress, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        CRect rcStatus(220, nTop, 278, nBottom);
        pDC->DrawText(GetTaskStatusText(pTask->dwStatus), -1, &rcStatus, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    }

    CRect rcHint(5, 232, 194, nHeight);
    if (m_dwTaskType == TASK_TYPE_NEWBIE && bEmpty) {
        pDC->SetTextColor(RGB(255, 0, 0));
        pDC->DrawText(L"只有新注册玩家才有新手任务哦！", -1, &rcHint, DT_WORDBREAK | DT_NOPREFIX);
    } else {
        pDC->SetTextColor(RGB(58, 103, 145));
        pDC->DrawText(L"完成任务后，可点击刷新按钮更新状态", -1, &rcHint, DT_WORDBREAK | DT_NOPREFIX);
    }

    const tagGameTaskItem* pHover = m_wHoverRow != 0xFFFF ? GetRowTask(m_wHoverRow) : nullptr;
    if (pHover != nullptr) {
        HFONT hBold = MakeFont(14, FW_BOLD);
        HFONT hText = MakeFont(14, 300);
        ::SelectObject(pDC->m_hDC, hBold);
        pDC->SetTextColor(RGB(47, 53, 67));
        pDC->TextOut(kDetailLeft, 12, pHover->szName);
        // Has to outlive kSections, which holds only a pointer to its text.
        CString strReward;
        strReward.Format(L"%ld %s", (long)pHover->dwRewardAmount, GetTaskRewardUnit(pHover->dwRewardType));
        struct {
            const wchar_t* pszTitle;
            const wchar_t* pszText;
            COLORREF crText;
        } const kSections[] = {{L"任务描述：", pHover->szDescription, RGB(255, 255, 255)},
                               {L"任务奖励：", strReward, RGB(240, 245, 81)}};
        int y = 38;
        for (const auto& Section : kSections) {
            // Each call returns the bottom of what it drew, and y moves on from there. If a title
            // ends at 54, its text starts at 59; if that ends at 90, the separator goes to 95, and
            // with a picture 2 pixels high the next section starts at 104.
            y = DrawWrapped(pDC, Section.pszTitle, y, nWidth - 5, hBold, RGB(207, 216, 255)) + 5;
            y = DrawWrapped(pDC, Section.pszText, y, nWidth - 5, hText, Section.crText) + 5;
            if (!m_ImageSeparator.IsNull()) m_ImageSeparator.BitBlt(pDC->m_hDC, 302, y);
            y += (m_ImageSeparator.IsNull() ? 0 : m_ImageSeparator.GetHeight()) + 7;
        }
        ::SelectObject(pDC->m_hDC, hOldFont);
        ::DeleteObject(hBold);
        ::DeleteObject(hText);
    }
    ::SelectObject(pDC->m_hDC, hOldFont);
    ::DeleteObject(hHeadFont);
}

// Passes the task id by value instead of the record pointer, as a posted message is handled later,
// when the record may have changed.
void CDailyTaskItem::OnTaskAccepted(tagGameTaskItem* pTaskItem) {
    CDlgControlBar* pControlBar = CDlgControlBar::GetInstance();
    if (pTaskItem != nullptr && pControlBar != nullptr)
        pControlBar->PostRoomMessage(WM_ROOM_TASK_ACCEPTED, (WPARAM)pTaskItem->dwTaskID, 0);
}

// Leads the player to the place where the accepted task is done. Ids in the table open a service
// page, for example task 3 opens page 4; tasks 5 and 8 have steps of their own below, and other
// ids do nothing.
void CNewbieTaskItem::OnTaskAccepted(tagGameTaskItem* pTaskItem) {
    if (pTaskItem == nullptr) return;
    static const struct {
        DWORD dwTaskID;
        UINT uPage;
    } kServicePages[] = {{1, 1}, {2, 2}, {3, 4}, {4, 6}, {6, 15}, {7, 11}};
    for (const auto& Entry : kServicePages) {
        if (Entry.dwTaskID == pTaskItem->dwTaskID) {
            CGameFrame::ShowServicePage(Entry.uPage);
            return;
        }
    }
    if (pTaskItem->dwTaskID == 5) {
        GetLobbyServices()->RunShortMessage();
        GetLobbyServices()->PostTaskNotify(TASK_TYPE_NEWBIE, 5);
    } else if (pTaskItem->dwTaskID == 8) {
        ShowInformation(L"请您选择比赛房间，报名参加比赛，比赛结束将会获取系统给您的赠送！", 0, MB_ICONINFORMATION);
    }
}
