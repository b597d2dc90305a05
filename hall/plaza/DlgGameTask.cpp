/*
 * Shows two native task pages and two web pages in one dialog, switching between them by the four
 * tabs. The native pages share one socket link: they send through this object as their socket
 * host, and what arrives on the link is handed back to both of them. The dialog registers itself
 * as that host in its constructor and withdraws in its destructor. Pages and browsers are created
 * in OnInitDialog and afterwards only shown or hidden, so m_pCurrentItem still names the last
 * native page while a browser covers its place.
 */
#include "hall/plaza/DlgGameTask.h"
#include "hall/frame/BufferedPaint.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/HallPictures.h"
#include "hall/plaza/res/DlgGameTaskRes.h"
#include "components/courier/HintMsgBox.h"
#include "shared/baselib/BaseLib.h"

namespace {
// Shared by all instances; a change takes effect at the next Connect, not on a link that is
// already open.
WORD g_wTaskPort = LOGON_SERVER_PORT;
// Task pages and browsers share this corner, so whichever is visible takes the same place.
const int kPageLeft = 9;
const int kPageTop = 66;
}  // namespace

// Port 0 restores the default port.
void CDlgGameTask::SetTaskPort(WORD wPort) { g_wTaskPort = wPort != 0 ? wPort : LOGON_SERVER_PORT; }

BEGIN_MESSAGE_MAP(CDlgGameTask, CRgnDialog)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_MESSAGE(WM_TASK_NOTIFY, OnTaskNotify)
END_MESSAGE_MAP()

CDlgGameTask::CDlgGameTask()
    : CRgnDialog(IDD_GAME_TASK), m_pCurrentItem(nullptr),
      m_ClientSocketModule(CLIENT_SOCKET_MODULE_NAME, L"CreateClientSocket", &IID_IClientSocket, VER_IClientSocket) {
    // The slot order differs from the tab order: the first tab shows slot 1. OnCommand,
    // OnTaskNotify and OnInitDialog all rely on these indexes.
    m_pTaskItems[0] = new CNewbieTaskItem;
    m_pTaskItems[1] = new CDailyTaskItem;
    SetTaskDialogPointers(static_cast<IServiceSocketHost*>(this), this);
}

// Pages go first, while the link they use still exists. The socket is then closed through the
// interface before FreeComponent gives that interface up.
CDlgGameTask::~CDlgGameTask() {
    // The loop variable is a reference, so the null written below lands in the array itself.
    for (CGameTaskItem*& pItem : m_pTaskItems) {
        if (pItem->GetSafeHwnd() != nullptr) pItem->DestroyWindow();
        delete pItem;
        pItem = nullptr;
    }
    if (m_ClientSocketModule.m_pInterface != nullptr) m_ClientSocketModule.m_pInterface->CloseSocket(false);
    m_ClientSocketModule.FreeComponent();
    // Withdraws the registration only if it is still this dialog's own, so one made later by
    // another host survives.
    if (GetTaskSocketHost() == static_cast<IServiceSocketHost*>(this)) SetTaskDialogPointers(nullptr, nullptr);
}

void* CDlgGameTask::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(IServiceSocketHost, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE(IClientSocketSink, Guid, dwQueryVer);
    // Both interfaces bring an IZQUnknown base, so the cast has to name the one to go through.
    // Connect gets its sink pointer here.
    if (IsSameInterfaceId(Guid, IID_IZQUnknown) && MatchInterfaceVersion(dwQueryVer, VER_IZQUnknown))
        return static_cast<IZQUnknown*>(static_cast<IClientSocketSink*>(this));
    return nullptr;
}

// The user ID is printed as decimal text and encrypted into ClientUID; the other values go into
// the query as they are. Type 1, for example, yields "/Task.aspx?TaskType=1&UserStationID=..."
// after the jump host.
CString CDlgGameTask::BuildTaskPageURL(int nTaskType) {
    const tagLogonUser& User = g_GlobalUnits.m_LogonUser;
    wchar_t szUserID[32];
    _snwprintf(szUserID, 31, L"%ld", (long)User.dwUserID);
    // _snwprintf writes no terminator when the text fills its count, so the last element is set by
    // hand; the same holds for szURL below.
    szUserID[31] = 0;
    wchar_t szClientUID[256] = L"";
    CZQEncrypt::XorEncrypt(szUserID, szClientUID, 256);
    wchar_t szURL[1024];
    _snwprintf(szURL, 1023, L"%s/Task.aspx?TaskType=%d&UserStationID=%d&LobbyStationID=%d&ClientUID=%s&ClientKey=%s",
               g_GlobalUnits.GetSettings().szJumpHost, nTaskType, (int)User.dwStationID, g_GlobalUnits.GetStationID(),
               szClientUID, User.szPasswordToken);
    szURL[1023] = 0;
    return CString(szURL);
}

BOOL CDlgGameTask::OnInitDialog() {
    CRgnDialog::OnInitDialog();
    HINSTANCE hRes = GetHallResInstance();
    m_ImageBack.SetLoadInfo(1253, hRes, true);
    SetWindowText(L"游戏任务");
    // The dialog takes the size of its background picture; without a picture the template's size
    // stays.
    if (!m_ImageBack.IsNull())
        SetWindowPos(nullptr, 0, 0, m_ImageBack.GetWidth(), m_ImageBack.GetHeight(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    m_btClose.SubclassDlgItem(IDCANCEL, this);
    m_btClose.SetButtonImage(1223, hRes, false, false, RGB(255, 0, 255));
    static const wchar_t* const kTabTexts[4] = {L"每日任务", L"新手任务", L"游戏任务", L"热门活动"};
    // Control IDs are counted up from the daily tab, so the four tab IDs must be consecutive and
    // in the order of kTabTexts.
    for (int i = 0; i < 4; i++) {
        m_btTabs[i].SubclassDlgItem(IDC_TASK_TAB_DAILY + i, this);
        m_btTabs[i].SetButtonImage(1254, hRes, false, false, RGB(255, 0, 255));
        m_btTabs[i].SetWindowText(kTabTexts[i]);
    }
    for (int i = 0; i < 4; i++) {
        // Each tab is linked to the other three: tab 1 gets 0, 2 and 3.
        m_btTabs[i].SetGroupButton(true, RGB(49, 57, 70), RGB(197, 205, 218));
        for (int j = 0; j < 4; j++)
            if (j != i) m_btTabs[i].AddGroupButton(&m_btTabs[j]);
    }
    // The tab marked at the start must match the page shown at the end of this method, the daily
    // one in slot 1.
    m_btTabs[0].SetFocusGroupButton(m_btTabs[0].GetSafeHwnd());

    // Both page windows are created up front, because the socket handlers call the pages without
    // checking for a window.
    for (CGameTaskItem* pItem : m_pTaskItems) {
        pItem->Create(IDD_GAME_TASK_ITEM, this);
        pItem->SetWindowPos(nullptr, kPageLeft, kPageTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    struct {
        CZQWebBrowser* pBrowser;
        UINT uID;
        int nTaskType;
    } const kBrowsers[] = {{&m_BrowserGame, IDC_TASK_BROWSER_GAME, 1}, {&m_BrowserEvent, IDC_TASK_BROWSER_EVENT, 2}};
    for (const auto& Browser : kBrowsers) {
        // Created empty and without WS_VISIBLE: the size comes from the background picture loaded
        // next, and ShowBrowser makes the window visible. Navigating now starts the load before
        // the tab is first clicked.
        Browser.pBrowser->Create(nullptr, nullptr, WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, Browser.uID);
        Browser.pBrowser->SetBackgroundImage(hRes, L"LOBBY_GAME_TASK_ITEM_BACK");
        Browser.pBrowser->Navigate(BuildTaskPageURL(Browser.nTaskType));
        CSize Size = Browser.pBrowser->GetBacksSize();
        Browser.pBrowser->SetWindowPos(nullptr, kPageLeft, kPageTop, Size.cx, Size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_pCurrentItem = m_pTaskItems[1];
    m_pCurrentItem->ShowWindow(SW_SHOW);
    CRect rcClient;
    GetClientRect(&rcClient);
    // The resize above sent WM_SIZE before the buttons were subclassed, so they are placed
    // explicitly here.
    RectifyControl(rcClient.Width(), rcClient.Height());
    CenterWindow(AfxGetMainWnd());
    return TRUE;
}

void CDlgGameTask::ShowTaskPage(CGameTaskItem* pTaskItem) {
    // ShowBrowser hides the current page but leaves m_pCurrentItem set. Going daily, game, daily
    // therefore arrives with pTaskItem equal to m_pCurrentItem, and without this line the early
    // return would leave the page hidden.
    if (m_pCurrentItem != nullptr) m_pCurrentItem->ShowWindow(SW_SHOW);
    if (pTaskItem == nullptr || pTaskItem == m_pCurrentItem) return;
    if (m_pCurrentItem != nullptr) m_pCurrentItem->ShowWindow(SW_HIDE);
    m_pCurrentItem = pTaskItem;
    m_pCurrentItem->ShowWindow(SW_SHOW);
    Invalidate(FALSE);
}

// Hides everything in the shared place, then shows the one browser. m_pCurrentItem is kept so that
// ShowTaskPage can bring the page back.
void CDlgGameTask::ShowBrowser(CZQWebBrowser* pBrowser) {
    if (m_pCurrentItem != nullptr) m_pCurrentItem->ShowWindow(SW_HIDE);
    m_BrowserGame.ShowWindow(SW_HIDE);
    m_BrowserEvent.ShowWindow(SW_HIDE);
    pBrowser->ShowWindow(SW_SHOW);
}

BOOL CDlgGameTask::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_TASK_TAB_DAILY:
    case IDC_TASK_TAB_NEWBIE:
        // ShowTaskPage knows nothing of the browsers, so they are hidden before it runs.
        m_BrowserGame.ShowWindow(SW_HIDE);
        m_BrowserEvent.ShowWindow(SW_HIDE);
        ShowTaskPage(m_pTaskItems[LOWORD(wParam) == IDC_TASK_TAB_DAILY ? 1 : 0]);
        return TRUE;
    case IDC_TASK_TAB_GAME: ShowBrowser(&m_BrowserGame); return TRUE;
    case IDC_TASK_TAB_EVENT: ShowBrowser(&m_BrowserEvent); return TRUE;
    }
    return CRgnDialog::OnCommand(wParam, lParam);
}

void CDlgGameTask::OnSize(UINT nType, int cx, int cy) {
    CRgnDialog::OnSize(nType, cx, cy);
    RectifyControl(cx, cy);
}

void CDlgGameTask::RectifyControl(int cx, int cy) {
    const UINT uFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    // WM_SIZE can arrive before the buttons are subclassed, hence the handle checks. The fourth
    // tab lands at x = 9 + 70 * 3 = 219.
    for (int i = 0; i < 4; i++)
        if (m_btTabs[i].GetSafeHwnd() != nullptr) m_btTabs[i].SetWindowPos(nullptr, 9 + 70 * i, 42, 0, 0, uFlags);
    if (m_btClose.GetSafeHwnd() != nullptr) m_btClose.SetWindowPos(nullptr, 585, 4, 0, 0, uFlags);
}

void CDlgGameTask::OnPaint() {
    CBufferedPaint Paint(this);
    CDC* pDC = Paint.GetDC();
    if (!m_ImageBack.IsNull()) m_ImageBack.BitBlt(pDC->m_hDC, 0, 0);
    HFONT hFont = ::CreateFontW(-15, 0, 0, 0, 600, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
    // The previous font is kept to be selected again before the new one is deleted, since a font
    // must not be deleted while selected into a DC.
    HGDIOBJ hOld = ::SelectObject(pDC->m_hDC, hFont);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(54, 58, 67));
    pDC->TextOut(51, 11, L"我的任务");
    ::SelectObject(pDC->m_hDC, hOld);
    ::DeleteObject(hFont);
}

// wParam is the task type and lParam the task's ID. The type picks the page and the task store
// turns the ID into an index; other types and IDs the store doesn't find (0xFFFF) are ignored.
LRESULT CDlgGameTask::OnTaskNotify(WPARAM wParam, LPARAM lParam) {
    CGameTaskManager* pManager = CGameTaskManager::GetInstance();
    if (pManager == nullptr) return 0;
    CGameTaskItem* pPage = wParam == TASK_TYPE_NEWBIE ? m_pTaskItems[0] : wParam == TASK_TYPE_DAILY ? m_pTaskItems[1]
                                                                                                       : nullptr;
    if (pPage == nullptr) return 0;
    WORD wIndex = pManager->SearchTaskItem((DWORD)wParam, (DWORD)lParam);
    if (wIndex != 0xFFFF) pPage->ReportTaskFinish(wIndex);
    return 0;
}

void CDlgGameTask::ShowTaskMessage(const wchar_t* pszText, UINT uType) {
    ShowInformationEx(pszText, 8, uType, L"Korvel");
}

int CDlgGameTask::GetSocketStatus() { return GetServiceSocketStatus(m_ClientSocketModule); }

// The link reports back to this object through the sink, so the outcome arrives later in
// OnSocketLink.
bool CDlgGameTask::Connect() {
    IZQUnknown* pSink = static_cast<IZQUnknown*>(QueryInterface(IID_IZQUnknown, VER_IZQUnknown));
    return ConnectServiceSocket(m_ClientSocketModule, pSink, g_wTaskPort, this);
}

// Sends at once only on an open link. Without one the call just starts connecting and returns that
// result; the packet is not stored here, and the pages learn of the link through OnSocketLink.
bool CDlgGameTask::SendData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) {
    switch (GetSocketStatus()) {
    case SocketConnecting: ShowTaskMessage(L"正在连接服务器，请稍后", MB_ICONINFORMATION); return false;
    case SocketConnected: return m_ClientSocketModule.m_pInterface->SendData(wMainCmdID, wSubCmdID, pData, wDataSize);
    }
    return Connect();
}

bool CDlgGameTask::SendData(WORD wMainCmdID, WORD wSubCmdID) {
    switch (GetSocketStatus()) {
    case SocketConnecting: ShowTaskMessage(L"正在连接服务器，请稍后", MB_ICONINFORMATION); return false;
    case SocketConnected: return m_ClientSocketModule.m_pInterface->SendData(wMainCmdID, wSubCmdID);
    }
    return Connect();
}

// The status message goes away on either outcome. The pages are called only after success, so the
// error code they get is 0.
bool CDlgGameTask::OnSocketLink(int nErrorCode, LPCWSTR pszErrorDesc, IClientSocket* pIClientSocket) {
    g_GlobalAgent.HideStatusMessage(this);
    if (nErrorCode != 0) {
        ShowTaskMessage(pszErrorDesc != nullptr ? pszErrorDesc : L"", MB_ICONINFORMATION);
        return true;
    }
    for (CGameTaskItem* pItem : m_pTaskItems) pItem->OnSocketLink(0, pszErrorDesc, pIClientSocket);
    return true;
}

bool CDlgGameTask::OnSocketRead(const tagCommandHead& Command, void* pData, WORD wDataSize,
                                IClientSocket* pIClientSocket) {
    // Both pages see each packet, whichever is visible, so a page has to pick out its own
    // commands.
    for (CGameTaskItem* pItem : m_pTaskItems) pItem->OnSocketRead(Command, pData, wDataSize);
    return true;
}

bool CDlgGameTask::OnSocketShut(IClientSocket* pIClientSocket, BYTE cbShutReason) {
    for (CGameTaskItem* pItem : m_pTaskItems) pItem->OnSocketShut();
    return true;
}
