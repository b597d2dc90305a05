// Room tab bar.
#include "hall/frame/DlgControlBar.h"
#include "hall/frame/GlobalUnits.h"
#include "components/courier/HintMsgBox.h"
#include "hall/frame/DlgSystemOption.h"
#include "hall/frame/DlgTableRule.h"
#include "components/courier/Courier.h"

// Runs the lobby's tab bar and decides which page, the plaza or a game room, fills the content
// area. A room begins in m_pRoomEntering through CreateRoomViewItem, moves into m_pRoomViewItem
// when ActiveRoomViewItem is called for it, and leaves through CloseRoomViewItem or
// CloseAllRoomViewItem, which post its final Release. Open rooms sit packed from place 0, and the
// loops rely on that by stopping at the first empty place. ShowPage records the active page and
// uses the rectangles that SetContentRect stored.
CDlgControlBar* CDlgControlBar::m_pDlgControlBar = nullptr;

BEGIN_MESSAGE_MAP(CDlgControlBar, CDialog)
    ON_WM_SIZE()
    ON_MESSAGE(WM_RELEASE_VIEW_ITEM, OnReleaseViewItem)
END_MESSAGE_MAP()

CDlgControlBar::CDlgControlBar()
    : CDialog(IDD_CONTROL_BAR), m_pActiveViewItem(nullptr), m_pPlazaPage(nullptr), m_pRoomEntering(nullptr) {
    for (CRoomPage*& pRoom : m_pRoomViewItem) pRoom = nullptr;
    m_pDlgControlBar = this;
}

// Factory exceptions are swallowed because one that left a destructor would end the program. The
// static pointer is cleared only if it still names this bar, so a bar constructed later stays
// registered.
CDlgControlBar::~CDlgControlBar() {
    CViewItemFactory* pFactory = GetViewItemFactory();
    for (CRoomPage*& pRoom : m_pRoomViewItem) {
        if (pRoom != nullptr && pFactory != nullptr) {
            try {
                pFactory->DeleteRoomPage(pRoom);
            } catch (...) {
            }
        }
        pRoom = nullptr;
    }
    if (pFactory != nullptr) {
        try {
            pFactory->DestroyFreeUserItems();
        } catch (...) {
        }
    }
    IGameRankManager* pRankManager = g_GlobalUnits.m_GameRankManagerModule.m_pInterface;
    if (pRankManager != nullptr) pRankManager->FreeLevelItems();
    if (m_pDlgControlBar == this) m_pDlgControlBar = nullptr;
}

BOOL CDlgControlBar::OnInitDialog() {
    CDialog::OnInitDialog();
    struct {
        CSkinButton* pButton;
        UINT uID;
    } const kButtons[] = {{&m_btGamePlaza, 1029}, {&m_btRoom1, 1042},        {&m_btRoom2, 1043},
                          {&m_btSwitchUser, 1036}, {&m_btSystemOption, 1031}, {&m_btFriend, 1030},
                          {&m_btQuitGame, 1034}};
    // Buttons absent from the dialog template are skipped. The others start hidden, and
    // UpdateRoomTabs shows a room tab once its place holds a room.
    for (const auto& Button : kButtons) {
        if (GetDlgItem(Button.uID) != nullptr) Button.pButton->SubclassDlgItem(Button.uID, this);
        if (Button.pButton->GetSafeHwnd() != nullptr) Button.pButton->ShowWindow(SW_HIDE);
    }
    return TRUE;
}

BOOL CDlgControlBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case 1029: ActivePlazaViewItem(); return TRUE;
    // UpdateRoomTabs hides the tab of an empty place, which matters here because
    // ActiveRoomViewItem asserts on null.
    case 1042: ActiveRoomViewItem(m_pRoomViewItem[0]); return TRUE;
    case 1043: ActiveRoomViewItem(m_pRoomViewItem[1]); return TRUE;
    case 1034: CloseCurrentPage(); return TRUE;
    case 1030: return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDlgControlBar::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    // WM_SIZE can arrive before OnInitDialog has subclassed the buttons, when there is nothing to
    // place yet.
    if (m_btGamePlaza.GetSafeHwnd() == nullptr) return;
    CRect rcPlaza, rcQuit;
    m_btGamePlaza.GetWindowRect(&rcPlaza);
    // The plaza button's width sets the step for the left group, with 10 pixels between buttons: a
    // width of 80 puts the left edges at 6, 96 and 186.
    int w = rcPlaza.Width();
    m_btGamePlaza.SetWindowPos(nullptr, 6, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_btRoom1.GetSafeHwnd()) m_btRoom1.SetWindowPos(nullptr, w + 16, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_btRoom2.GetSafeHwnd()) m_btRoom2.SetWindowPos(nullptr, 2 * w + 26, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_btQuitGame.GetSafeHwnd() == nullptr) return;
    m_btQuitGame.GetWindowRect(&rcQuit);
    int w2 = rcQuit.Width();
    CSkinButton* const pRight[] = {&m_btQuitGame, &m_btFriend, &m_btSystemOption, &m_btSwitchUser};
    // Works inward from the right edge, using the quit button's width for all four: with cx = 1000
    // and w2 = 60 the left edges are 922, 854, 786 and 718.
    for (int i = 1; i <= 4; i++) {
        if (pRight[i - 1]->GetSafeHwnd())
            pRight[i - 1]->SetWindowPos(nullptr, cx - i * (w2 + 8) - 10, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Posting the message puts the Release off until the message loop runs, so code of the room that
// is still on the call stack while it closes does not lose its object.
LRESULT CDlgControlBar::OnReleaseViewItem(WPARAM wParam, LPARAM lParam) {
    IViewItem* pViewItem = reinterpret_cast<IViewItem*>(wParam);
    if (pViewItem != nullptr) pViewItem->Release();
    return 0;
}

int CDlgControlBar::ShowHint(const wchar_t* pszText, UINT uType, UINT nSeconds) {
    return ShowInformationEx(pszText, nSeconds, uType, L"Korvel");
}

// Compares interface pointers, hence the cast to the common base. A room still being entered is
// not found, as it has no place yet; the place is then reported as -1.
CRoomPage* CDlgControlBar::FindRoom(IViewItem* pViewItem, int* pnPlace) {
    if (pnPlace != nullptr) *pnPlace = -1;
    if (pViewItem == nullptr) return nullptr;
    for (int i = 0; i < MAX_ROOM_VIEW_ITEM && m_pRoomViewItem[i] != nullptr; i++) {
        if (static_cast<IViewItem*>(m_pRoomViewItem[i]->GetRoomViewItem()) == pViewItem) {
            if (pnPlace != nullptr) *pnPlace = i;
            return m_pRoomViewItem[i];
        }
    }
    return nullptr;
}

// Kind and server together identify a room. Only placed rooms are searched; CreateRoomViewItem
// checks the one being entered separately.
CRoomPage* CDlgControlBar::SearchRoomViewItem(WORD wKindID, WORD wServerID) {
    for (int i = 0; i < MAX_ROOM_VIEW_ITEM && m_pRoomViewItem[i] != nullptr; i++) {
        const tagGameServerInfo* pServer = m_pRoomViewItem[i]->GetRoomViewItem()->GetServerInfo();
        if (pServer != nullptr && pServer->wKindID == wKindID && pServer->wServerID == wServerID)
            return m_pRoomViewItem[i];
    }
    return nullptr;
}

CRoomPage* CDlgControlBar::GetRoomViewItem(WORD wIndex) {
    return wIndex < MAX_ROOM_VIEW_ITEM ? m_pRoomViewItem[wIndex] : nullptr;
}

void CDlgControlBar::PostRoomMessage(UINT uMessage, WPARAM wParam, LPARAM lParam) {
    for (WORD i = 0; i < MAX_ROOM_VIEW_ITEM && m_pRoomViewItem[i] != nullptr; i++) {
        IRoomViewItem* pRoomItem = m_pRoomViewItem[i]->GetRoomViewItem();
        HWND hRoomWnd = pRoomItem != nullptr ? pRoomItem->GetViewItemWnd() : nullptr;
        if (hRoomWnd != nullptr) ::PostMessage(hRoomWnd, uMessage, wParam, lParam);
    }
}

// CreateRoomViewItem calls this on its failure paths, once from inside a catch block, so an
// exception from the factory must not get out.
void CDlgControlBar::DestroyRoom(CRoomPage* pRoomPage) {
    CViewItemFactory* pFactory = GetViewItemFactory();
    try {
        if (pFactory != nullptr) pFactory->DeleteRoomPage(pRoomPage);
    } catch (...) {
    }
}

// Checks run from cheap to costly: logon, list records, a room already being entered, a room
// already open, a free place, an installed game. Only then is a page created. An open room is
// activated and returned; refusals and failures return null. A new room comes back while it is
// still connecting, before it has a place or is shown.
CRoomPage* CDlgControlBar::CreateRoomViewItem(CListServer* pListServer, BYTE cbQuickJoin) {
    if (g_GlobalUnits.m_LogonUser.dwUserID == 0) {
        ShowInformationEx(L"你还没有登录，请先登录CardHall！", 0, MB_ICONQUESTION, L"Korvel");
        return nullptr;
    }
    CViewItemFactory* pFactory = GetViewItemFactory();
    const tagGameKindInfo* pKind = nullptr;
    const tagGameServerInfo* pServer = nullptr;
    if (pListServer == nullptr || pFactory == nullptr || !pFactory->GetServerRecords(pListServer, &pKind, &pServer) ||
        pKind == nullptr || pServer == nullptr) {
        AssertCode(false, L"DlgControlBar.cpp", __LINE__);
        return nullptr;
    }
    // One room at a time may be entering. Asking for a different server brings up a hint naming
    // the room in progress; asking again for the same one is dropped without a message.
    if (m_pRoomEntering != nullptr) {
        const tagGameServerInfo* pEntering = m_pRoomEntering->GetRoomViewItem()->GetServerInfo();
        if (pEntering != nullptr && (pEntering->wKindID != pServer->wKindID || pEntering->wServerID != pServer->wServerID)) {
            wchar_t szName[17];
            lstrcpynW(szName, pEntering->szServerName, 17);
            CString text;
            text.Format(L"您正在进入[ %s ]，不可以同时进入其他房间。", szName);
            ShowInformationEx(text, 5, MB_ICONINFORMATION, L"Korvel");
        }
        return nullptr;
    }
    CRoomPage* pOpen = SearchRoomViewItem(pServer->wKindID, pServer->wServerID);
    if (pOpen != nullptr) {
        ActiveRoomViewItem(pOpen);
        return pOpen;
    }
    // Rooms are packed from place 0, so a filled last place means all six are taken.
    if (m_pRoomViewItem[MAX_ROOM_VIEW_ITEM - 1] != nullptr) {
        ShowInformationEx(L"很抱歉，由于您进入的游戏房间已达上限，请您关闭部分游戏房间再试！", 0, MB_ICONINFORMATION,
                          L"Korvel");
        return nullptr;
    }
    wchar_t szKindName[33], szProcess[33];
    lstrcpynW(szKindName, pKind->szKindName, 33);
    lstrcpynW(szProcess, pKind->szProcessName, 33);
    // A game without version info counts as not installed. If its download is already running the
    // request ends quietly; otherwise the user is asked, and either answer returns null, so the
    // room has to be requested again later.
    if (!g_GlobalUnits.HasVersionInfo(szProcess)) {
        if (pFactory->IsGameDownloading(pServer->wKindID)) return nullptr;
        CString text;
        text.Format(L"【%s】还没有安装，现在是否下载？", szKindName);
        if (ShowHint(text, MB_YESNO | MB_ICONQUESTION, 0) == IDYES)
            pFactory->DownloadGame(szKindName, pServer->wKindID, pServer->wServerID, 1);
        return nullptr;
    }
    CRoomPage* pRoom = nullptr;
    // The thrown texts serve only as a signal, since the handler shows one common hint for all of
    // them. pRoom is declared outside the block so that the handler can destroy a half-built page.
    try {
        pRoom = pFactory->CreateRoomPage();
        if (pRoom == nullptr) throw L"游戏房间创建失败";
        if (!pRoom->CreatePage(AfxGetMainWnd())) throw L"游戏房间创建失败";
        HWND hRoom = pRoom->GetRoomViewItem()->GetViewItemWnd();
        // SWP_NOSIZE is left out on purpose of the zero size: the new room takes up no space until
        // ShowPage gives it the room rectangle.
        if (hRoom != nullptr) ::SetWindowPos(hRoom, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
        if (!pRoom->InitRoomViewItem(pListServer)) throw L"游戏房间初始化失败！";
    } catch (...) {
        if (pRoom != nullptr) DestroyRoom(pRoom);
        ShowHint(L"游戏房间创建失败", MB_ICONQUESTION, 0);
        return nullptr;
    }
    if (!pRoom->ConnectGameServer()) {
        ShowHint(L"连接房间失败", MB_ICONQUESTION, 0);
        DestroyRoom(pRoom);
        return nullptr;
    }
    // From here until ActiveRoomViewItem or a close clears this pointer, the check above turns
    // away further rooms.
    m_pRoomEntering = pRoom;
    pRoom->SetQuickJoin(cbQuickJoin);
    CWnd* pPlazaWnd = m_pPlazaPage != nullptr ? CWnd::FromHandle(m_pPlazaPage->GetPlazaViewItem()->GetViewItemWnd()) : nullptr;
    g_GlobalAgent.ShowStatusMessage(L"正在连接房间，请稍候...", CWnd::FromHandle(pRoom->GetRoomViewItem()->GetViewItemWnd()),
                                    pPlazaWnd, 1);
    return pRoom;
}

// The new page appears before the previous one is hidden, so the content area is not left bare in
// between. Comparing the windows keeps a page from being hidden right after it was shown.
void CDlgControlBar::ShowPage(IViewItem* pViewItem, const CRect& rcPage) {
    IViewItem* pPrevious = m_pActiveViewItem;
    m_pActiveViewItem = pViewItem;
    HWND hPage = pViewItem->GetViewItemWnd();
    if (hPage != nullptr) {
        ::MoveWindow(hPage, rcPage.left, rcPage.top, rcPage.Width(), rcPage.Height(), TRUE);
        ::ShowWindow(hPage, SW_SHOW);
    }
    if (pPrevious != nullptr && pPrevious->GetViewItemWnd() != nullptr && pPrevious->GetViewItemWnd() != hPage)
        ::ShowWindow(pPrevious->GetViewItemWnd(), SW_HIDE);
}

// For the room being entered this completes the entry: it goes to place 0 and the others move up
// one, so A, B with C entering becomes C, A, B. A room that already has a place keeps it. The
// plaza's list entry is updated in both cases.
void CDlgControlBar::ActiveRoomViewItem(CRoomPage* pRoomPage) {
    if (pRoomPage == nullptr) {
        AssertCode(false, L"DlgControlBar.cpp", __LINE__);
        return;
    }
    IRoomViewItem* pRoomItem = pRoomPage->GetRoomViewItem();
    const tagGameServerInfo* pServer = pRoomItem->GetServerInfo();
    if (m_pPlazaPage != nullptr && pServer != nullptr)
        m_pPlazaPage->SetServerItemState(pServer->wKindID, pServer->wServerID, true, pRoomPage->IsMatchSigned());
    if (pRoomPage == m_pRoomEntering) {
        m_pRoomEntering = nullptr;
        // Copies from the top down so that no pointer is overwritten before it has moved. The last
        // place is empty here, because CreateRoomViewItem refuses a new room once it is filled.
        for (int i = MAX_ROOM_VIEW_ITEM - 1; i > 0; i--) m_pRoomViewItem[i] = m_pRoomViewItem[i - 1];
        m_pRoomViewItem[0] = pRoomPage;
    }
    if (m_pActiveViewItem == nullptr || m_pActiveViewItem->GetViewItemWnd() != pRoomItem->GetViewItemWnd())
        ShowPage(pRoomItem, m_rcRoom);
    UpdateRoomTabs();
}

void CDlgControlBar::ActivePlazaViewItem() {
    if (m_pPlazaPage == nullptr) return;
    IPlazaViewItem* pPlaza = m_pPlazaPage->GetPlazaViewItem();
    // Read before ShowPage replaces m_pActiveViewItem; the room being left is needed below to
    // refresh its entry in the plaza's list.
    IViewItem* pPrevious = m_pActiveViewItem;
    if (m_pActiveViewItem == nullptr || m_pActiveViewItem->GetViewItemWnd() != pPlaza->GetViewItemWnd())
        ShowPage(pPlaza, m_rcPlaza);
    CRoomPage* pRoom = FindRoom(pPrevious, nullptr);
    if (pRoom != nullptr) {
        const tagGameServerInfo* pServer = pRoom->GetRoomViewItem()->GetServerInfo();
        if (pServer != nullptr)
            m_pPlazaPage->SetServerItemState(pServer->wKindID, pServer->wServerID, true, pRoom->IsMatchSigned());
    }
}

// Accepts a placed room or the one being entered. The room is taken out of the bar's state, and
// another page shown if it was active, before CloseRoomViewItem runs on it; the Release is posted
// last. Closing a room that is still entering leaves the active page and the tabs as they are.
void CDlgControlBar::CloseRoomViewItem(IViewItem* pViewItem, bool bActivatePrevious) {
    if (pViewItem == nullptr) {
        AssertCode(false, L"DlgControlBar.cpp", __LINE__);
        return;
    }
    IRoomViewItem* pRoomItem = static_cast<IRoomViewItem*>(pViewItem->QueryInterface(IID_IRoomViewItem, VER_IRoomViewItem));
    if (pRoomItem == nullptr) {
        AssertCode(false, L"DlgControlBar.cpp", __LINE__);
        return;
    }
    const tagGameServerInfo* pServer = pRoomItem->GetServerInfo();
    if (m_pPlazaPage != nullptr && pServer != nullptr)
        m_pPlazaPage->SetServerItemState(pServer->wKindID, pServer->wServerID, false, false);
    HWND hRoom = pRoomItem->GetViewItemWnd();
    if (m_pRoomEntering != nullptr && m_pRoomEntering->GetRoomViewItem() == pRoomItem) {
        m_pRoomEntering = nullptr;
    } else {
        int nPlace = -1;
        if (FindRoom(pRoomItem, &nPlace) != nullptr) {
            // Closes the gap, which the loops that stop at the first empty place depend on:
            // closing B in A, B, C leaves A, C.
            for (int i = nPlace; i < MAX_ROOM_VIEW_ITEM - 1; i++) m_pRoomViewItem[i] = m_pRoomViewItem[i + 1];
            m_pRoomViewItem[MAX_ROOM_VIEW_ITEM - 1] = nullptr;
            if (m_pActiveViewItem != nullptr && m_pActiveViewItem->GetViewItemWnd() == hRoom) {
                // Cleared first, so that ShowPage does not take the closing room for the previous
                // page and work on its window.
                m_pActiveViewItem = nullptr;
                // The replacement is the room in the last filled place, not the neighbour of the
                // closed one. As new rooms go in at place 0, that is the one entered longest ago.
                // Without any room left, the plaza is shown.
                int nLast = -1;
                for (int i = 0; i < MAX_ROOM_VIEW_ITEM && m_pRoomViewItem[i] != nullptr; i++) nLast = i;
                if (bActivatePrevious && nLast >= 0)
                    ActiveRoomViewItem(m_pRoomViewItem[nLast]);
                else
                    ActivePlazaViewItem();
            }
            UpdateRoomTabs();
        }
    }
    g_GlobalAgent.HideStatusMessage(CWnd::FromHandle(hRoom));
    pRoomItem->CloseRoomViewItem();
    PostMessage(WM_RELEASE_VIEW_ITEM, (WPARAM)pRoomItem, (LPARAM)pRoomItem);
}

// Closes the placed rooms and then the one being entered. It activates no other page, so
// m_pActiveViewItem can be null afterwards; SwitchAccount therefore brings up the plaza
// beforehand.
void CDlgControlBar::CloseAllRoomViewItem() {
    for (int i = 0; i < MAX_ROOM_VIEW_ITEM && m_pRoomViewItem[i] != nullptr; i++) {
        CRoomPage* pRoom = m_pRoomViewItem[i];
        IRoomViewItem* pRoomItem = pRoom->GetRoomViewItem();
        const tagGameServerInfo* pServer = pRoomItem->GetServerInfo();
        if (m_pPlazaPage != nullptr && pServer != nullptr)
            m_pPlazaPage->SetServerItemState(pServer->wKindID, pServer->wServerID, false, false);
        IRoomViewItem* pQueried = static_cast<IRoomViewItem*>(pRoomItem->QueryInterface(IID_IRoomViewItem, VER_IRoomViewItem));
        if (pQueried != nullptr) {
            if (m_pActiveViewItem == pQueried) m_pActiveViewItem = nullptr;
            pQueried->CloseRoomViewItem();
            PostMessage(WM_RELEASE_VIEW_ITEM, (WPARAM)pQueried, (LPARAM)pQueried);
        }
        m_pRoomViewItem[i] = nullptr;
    }
    for (int i = 0; i < MAX_ROOM_VIEW_ITEM; i++) m_pRoomViewItem[i] = nullptr;
    if (m_pRoomEntering != nullptr) {
        IRoomViewItem* pRoomItem = m_pRoomEntering->GetRoomViewItem();
        g_GlobalAgent.HideStatusMessage(nullptr);
        pRoomItem->CloseRoomViewItem();
        PostMessage(WM_RELEASE_VIEW_ITEM, (WPARAM)pRoomItem, (LPARAM)pRoomItem);
        m_pRoomEntering = nullptr;
    }
    UpdateRoomTabs();
}

// On the plaza page this closes the whole lobby; on a room page it closes just that room and moves
// on to the last one left, or to the plaza.
void CDlgControlBar::CloseCurrentPage() {
    if (m_pActiveViewItem == nullptr) {
        AssertCode(false, L"DlgControlBar.cpp", __LINE__);
        return;
    }
    if (m_pPlazaPage != nullptr && m_pActiveViewItem == m_pPlazaPage->GetPlazaViewItem()) {
        CWnd* pMainWnd = AfxGetMainWnd();
        // Posted rather than sent, so the button's handler returns before the main window starts
        // to close.
        if (pMainWnd != nullptr) pMainWnd->PostMessage(WM_CLOSE, 0, 0);
        return;
    }
    IRoomViewItem* pRoomItem =
        static_cast<IRoomViewItem*>(m_pActiveViewItem->QueryInterface(IID_IRoomViewItem, VER_IRoomViewItem));
    if (pRoomItem == nullptr) {
        AssertCode(false, L"DlgControlBar.cpp", __LINE__);
        return;
    }
    CloseRoomViewItem(pRoomItem, true);
}

// The order matters: the plaza comes up first so that the active page is not among the rooms being
// closed, and the old user's record, cookies and tasks are gone before the logon page shows. The
// zeroed dwUserID is what CreateRoomViewItem reads as not logged on.
void CDlgControlBar::SwitchAccount() {
    if (g_GlobalUnits.m_LogonUser.dwUserID == 0) return;
    ActivePlazaViewItem();
    CloseAllRoomViewItem();
    g_GlobalUnits.SetLogonNotice(L"");
    memset(&g_GlobalUnits.m_LogonUser, 0, sizeof(g_GlobalUnits.m_LogonUser));
    g_GlobalUnits.ClearWebCookies();
    GetLobbyServices()->ResetUserTasks();
    if (m_pPlazaPage != nullptr) m_pPlazaPage->GetPlazaViewItem()->ShowLogon();
}

// Just places 0 and 1 have tabs; rooms further back stay open without one. Must run after each
// change to the array, or a tab would name the wrong room. A room without kind info gets an empty
// caption.
void CDlgControlBar::UpdateRoomTabs() {
    CSkinButton* const pTabs[2] = {&m_btRoom1, &m_btRoom2};
    for (int i = 0; i < 2; i++) {
        if (pTabs[i]->GetSafeHwnd() == nullptr) continue;
        if (m_pRoomViewItem[i] != nullptr) {
            const tagGameKindInfo* pKind = m_pRoomViewItem[i]->GetRoomViewItem()->GetKindInfo();
            wchar_t szName[33] = L"";
            if (pKind != nullptr) lstrcpynW(szName, pKind->szKindName, 33);
            pTabs[i]->SetWindowText(szName);
            pTabs[i]->ShowWindow(SW_SHOW);
        } else {
            pTabs[i]->ShowWindow(SW_HIDE);
        }
    }
}

void CDlgControlBar::ShowSystemOption() {
    CDlgSystemOption DlgSystemOption(this);
    DlgSystemOption.DoModal();
}

void CDlgControlBar::ShowTableRule() {
    tagKindOption* pKindOption = nullptr;
    tagServerOption* pServerOption = nullptr;
    // With the plaza or no page active this finds nothing, and the dialog is given null records.
    CRoomPage* pActive = FindRoom(m_pActiveViewItem, nullptr);
    if (pActive != nullptr) {
        pKindOption = pActive->GetKindOption();
        pServerOption = pActive->GetServerOption();
    }
    CDlgTableRule DlgTableRule(this);
    DlgTableRule.SetOptionRecords(pServerOption, pKindOption);
    if (DlgTableRule.DoModal() != IDOK) return;
    // The new rules go to all placed rooms, not just the active one whose options were shown.
    for (int i = 0; i < MAX_ROOM_VIEW_ITEM && m_pRoomViewItem[i] != nullptr; i++) m_pRoomViewItem[i]->UpdateUserRule();
}

void CDlgControlBar::RefreshPlazaItems() {
    if (m_pPlazaPage != nullptr) m_pPlazaPage->RefreshServerItems();
}

// Rooms keep a 5 pixel margin on the left, right and bottom, while the plaza fills the area. For
// (0, 100, 1000, 600) the room rectangle is 5, 100 to 995, 695 and the plaza's is 0, 100 to 1000,
// 700. Both are stored even with no page active, for the next ShowPage.
void CDlgControlBar::SetContentRect(int x, int y, int nWidth, int nHeight) {
    m_rcRoom.SetRect(x + 5, y, x + nWidth - 5, y + nHeight - 5);
    m_rcPlaza.SetRect(x, y, x + nWidth, y + nHeight);
    if (m_pActiveViewItem == nullptr || m_pActiveViewItem->GetViewItemWnd() == nullptr) return;
    bool bPlaza = m_pPlazaPage != nullptr && m_pActiveViewItem == m_pPlazaPage->GetPlazaViewItem();
    const CRect& rc = bPlaza ? m_rcPlaza : m_rcRoom;
    ::MoveWindow(m_pActiveViewItem->GetViewItemWnd(), rc.left, rc.top, rc.Width(), rc.Height(), TRUE);
}
