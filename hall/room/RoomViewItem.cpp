/*
 * Runs one room's page in the lobby, from its window and components to its boxes, layout and
 * painting. OnInitDialog readies the controls and the shop, InitRoomViewItem then binds the page
 * to a server, and ConnectGameServer opens the connection. The room protocol it derives from is
 * given the page as its host, so protocol events come back as calls that the page hands on to the
 * table frame, user list, chat output or control bar. The game client is reached through a shared
 * link, which is detached from its users before it is closed.
 */
#include "hall/room/RoomViewItem.h"

#include <stdlib.h>
#include <string.h>
#include <time.h>
#include "components/courier/Courier.h"
#include <wchar.h>

#include "components/courier/GameRankManager.h"
#include "components/versionguard/VersionGuard.h"
#include "hall/frame/DlgControlBar.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/SystemOption.h"
#include "hall/plaza/DlgService.h"
#include "hall/plaza/PlazaViewItem.h"
#include "hall/plaza/ServerItemView.h"

#define ASSERT_PAGE(cond) AssertCode((cond), L"RoomViewItem", __LINE__)

// First of eight consecutive resource IDs, 1178 to 1185, in the order OnPaint uses them: top left,
// top, top right, left, right, bottom left, bottom, bottom right.
#define ROOM_FRAME_FIRST_BITMAP 1178
// First of ten consecutive IDs, 1155 to 1164. Their order must match kButtons in OnInitDialog.
#define ROOM_BUTTON_FIRST_BITMAP 1155

namespace {
// The room whose box is being shown on this thread, for the creation hook.
CRoomViewItem* g_pBoxRoom = nullptr;
// The list that takes the next top-level window made on this thread. Null when no box is opening
// or the box has already been noted.
std::vector<HWND>* g_pBoxList = nullptr;
HHOOK g_hBoxHook = nullptr;
}  // namespace

BEGIN_MESSAGE_MAP(CRoomViewItem, CDialog)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_COPYDATA()
    ON_MESSAGE(WM_ROOM_CLOSE, OnRoomClose)
    ON_BN_CLICKED(IDC_ROOM_EXIT, OnExitRoom)
    ON_BN_CLICKED(IDC_ROOM_PLAZA, OnShowPlaza)
    ON_BN_CLICKED(IDC_ROOM_CLEAN, OnCleanScreen)
    ON_BN_CLICKED(IDC_ROOM_BUGLE, OnBugle)
    ON_BN_CLICKED(IDC_ROOM_AUTO_SIT, OnAutoSit)
END_MESSAGE_MAP()

CRoomViewItem::CRoomViewItem()
    : m_bControlsReady(0), m_cbQuickJoin(0), m_cbMatchState(0), m_pKindOption(nullptr), m_pServerOption(nullptr),
      m_bTableFrameMade(false), m_bShopMissing(false), m_hLinkMapping(nullptr), m_pProcessLink(nullptr),
      m_ShopModule(L"Shop.dll", L"CreateShopManager", &IID_IShopManager, VER_IShopManager),
      m_SocketModule(L"WireLink.dll", L"CreateClientSocket", &IID_IClientSocket, VER_IClientSocket),
      m_MessageProxyModule(L"Courier.dll", L"CreateMessageProxy", &IID_IMessageProxy, VER_IMessageProxy),
      m_GameLink(static_cast<CRoomProtocol&>(*this)) {
    // No link exists yet; CreateGameLink writes the name.
    m_szShareName[0] = 0;
}

CRoomViewItem::~CRoomViewItem() {
    // The sink is taken off before the socket closes, so that closing cannot call back into a page
    // being destroyed.
    if (m_SocketModule.m_pInterface != nullptr) {
        m_SocketModule.m_pInterface->SetSocketSink(nullptr);
        m_SocketModule.m_pInterface->CloseSocket(false);
    }
    // The protocol's pointers into the components are cleared before those are freed at the end.
    SetClientSocket(nullptr);
    SetShopEventSink(nullptr);
    // The window goes here, while this is still a CRoomViewItem; in the base destructor its own
    // message handlers would no longer be reached.
    if (GetSafeHwnd() != nullptr) DestroyWindow();
    CloseGameLink();
    m_MessageProxyModule.FreeComponent();
    m_SocketModule.FreeComponent();
    m_ShopModule.FreeComponent();
}

bool CRoomViewItem::Release() {
    // The page deletes itself, so it must have been made with new, and the caller must not use the
    // pointer afterwards.
    if (IsValid()) delete this;
    return true;
}

bool CRoomViewItem::IsValid() { return ZQIsValidAddress(this, sizeof(CRoomViewItem), true); }

void* CRoomViewItem::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(IViewItem, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE(IRoomViewItem, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE(ITableFrameSink, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE(IUserManagerSink, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE(IClientSocketSink, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE(IShopInteraction, Guid, dwQueryVer);
    // Channel messages are the game link's business, so the caller gets that member and not the
    // page.
    if (IsSameInterfaceId(Guid, IID_IChannelMessageSink) && MatchInterfaceVersion(dwQueryVer, VER_IChannelMessageSink))
        return static_cast<IChannelMessageSink*>(&m_GameLink);
    // The unknown interface is reached through IRoomViewItem by name, because the page has several
    // interface bases.
    ZQ_QUERYINTERFACE_IZQUNKNOWN(IRoomViewItem, Guid, dwQueryVer);
    return nullptr;
}

const tagGameKindInfo* CRoomViewItem::GetKindInfo() {
    // The qualified name is needed: a plain GetKindInfo() would call this method again without
    // end. A missing kind is reported, yet null is still returned.
    tagGameKindInfo* pKind = CRoomProtocol::GetKindInfo();
    ASSERT_PAGE(pKind != nullptr);
    return pKind;
}

const tagGameServerInfo* CRoomViewItem::GetServerInfo() { return CRoomProtocol::GetServerInfo(); }

bool CRoomViewItem::CreatePage(CWnd* pParent) { return Create(IDD_ROOM_VIEW, pParent) != FALSE; }

BOOL CRoomViewItem::OnInitDialog() {
    CDialog::OnInitDialog();
    // Without the resource module the page still opens: the buttons keep their captions and
    // OnPaint fills a plain title strip instead of the frame.
    if (IHallResource* pRes = g_GlobalUnits.m_HallResourceModule.m_pInterface) {
        HINSTANCE hRes = pRes->GetResInstance();
        for (int i = 0; i < 8; i++) m_FrameImages[i].LoadFromResource(hRes, (UINT)(ROOM_FRAME_FIRST_BITMAP + i));
        m_RightView.LoadFromPngResource(hRes, L"LOBBY_ROOM_RIGHT_VIEW");
        static const UINT kButtons[10] = {IDC_ROOM_SEND, IDC_ROOM_EXPRESSION, IDC_ROOM_COLOR, IDC_ROOM_CLEAN,
                                          IDC_ROOM_BUGLE, IDC_ROOM_AUTO_SIT, IDC_ROOM_FIND_SEAT, IDC_ROOM_MENU,
                                          IDC_ROOM_EXIT, IDC_ROOM_PLAZA};
        for (int i = 0; i < 10; i++) {
            if (!m_Buttons[i].SubclassDlgItem(kButtons[i], this)) continue;
            // The caption is removed only when the picture was set, so a button without a picture
            // can still be read.
            if (m_Buttons[i].SetButtonImage(ROOM_BUTTON_FIRST_BITMAP + i, hRes, false, false, RGB(255, 0, 255)))
                m_Buttons[i].SetWindowText(L"");
        }
    }
    HWND hList = ::GetDlgItem(GetSafeHwnd(), IDC_ROOM_USER_LIST);
    // The list comes from the dialog template and is taken over by the page's own class. Its setup
    // needs the window, so it follows a successful takeover.
    if (hList != nullptr && m_UserListView.SubclassWindow(hList)) {
        m_UserListView.InitUserListView();
        m_UserListView.SetRankManager(g_GlobalUnits.m_GameRankManagerModule.m_pInterface);
    }
    HWND hOutput = ::GetDlgItem(GetSafeHwnd(), IDC_ROOM_CHAT_OUTPUT);
    if (hOutput != nullptr && m_ChatOutput.SubclassWindow(hOutput)) m_ChatOutput.SetBackgroundColor(FALSE, 0xEFE9E3);
    ::SendDlgItemMessageW(GetSafeHwnd(), IDC_ROOM_CHAT_INPUT, EM_LIMITTEXT, 511, 0);
    HWND hTarget = ::GetDlgItem(GetSafeHwnd(), IDC_ROOM_CHAT_TARGET);
    if (hTarget != nullptr) {
        ::SendMessageW(hTarget, CB_ADDSTRING, 0, (LPARAM)L"公共");
        ::SendMessageW(hTarget, CB_SETCURSEL, 0, 0);
    }
    // RectifyControl does nothing until this is set, because size messages can arrive while the
    // dialog is still being made and its controls are not ready.
    m_bControlsReady = 1;
    // The box is shown once the server is bound, with its name as caption.
    if (m_ShopModule.m_pInterface == nullptr && !m_ShopModule.LoadComponent()) m_bShopMissing = true;
    IShopManager* pShop = m_ShopModule.m_pInterface;
    if (pShop != nullptr) {
        pShop->SetHostWindow(this);
        pShop->SetShopInteraction(static_cast<IRoomViewItem*>(this));
        // The shop answers room events through a second interface. The protocol keeps that
        // pointer, which is why the destructor resets it before freeing the shop.
        IShopEventSink* pSink = static_cast<IShopEventSink*>(pShop->QueryInterface(IID_IShopEventSink, VER_IShopEventSink));
        ASSERT_PAGE(pSink != nullptr);
        SetShopEventSink(pSink);
        pShop->SetClientKind(SHOP_CLIENT_ROOM);
        m_GameLink.SetShopManager(pShop);
    }
    return TRUE;
}

// On false the page is only partly bound. The order matters: the components are loaded first, then
// the protocol gets its server, and just then can the link be named after that server's address.
bool CRoomViewItem::InitRoomViewItem(CListServer* pListServer) {
    ASSERT_PAGE(pListServer != nullptr);
    if (pListServer == nullptr) return false;
    // Components already loaded are kept, so a second call does not load them again.
    if (m_MessageProxyModule.m_pInterface == nullptr && !m_MessageProxyModule.LoadComponent()) return false;
    // The chat output is handed over if its window exists; without that, chat lines have no
    // control to go to.
    if (m_ChatOutput.GetSafeHwnd() != nullptr)
        m_MessageProxyModule.m_pInterface->SetEditControl(static_cast<IEditControl*>(&m_ChatOutput));
    if (IShopManager* pShop = m_ShopModule.m_pInterface) pShop->SetMessageProxy(m_MessageProxyModule.m_pInterface);
    if (m_SocketModule.m_pInterface == nullptr && !m_SocketModule.LoadComponent()) return false;
    InitRoomProtocol(pListServer, &GetLobbyServerList(), &g_GlobalUnits.m_LogonUser, this);
    if (!CreateGameLink()) return false;
    if (m_bShopMissing) {
        // Reset before the box opens, because the box runs its own message loop and the notice is
        // meant to come once.
        m_bShopMissing = false;
        ShowMessage(L"创建商城组件失败", 0, MB_ICONINFORMATION);
    }
    // The sink and the protocol's socket are set here, ahead of ConnectGameServer, so no early
    // event is lost.
    m_SocketModule.m_pInterface->SetSocketSink(static_cast<IRoomViewItem*>(this));
    SetClientSocket(m_SocketModule.m_pInterface);
    m_RecvCopyData.SetChannelMessageSink(static_cast<IChannelMessageSink*>(&m_GameLink));
    BYTE cbMachineID[ROOM_MACHINE_ID_SIZE];
    g_GlobalUnits.GetMachineID(cbMachineID);
    SetLogonValues((DWORD)GetVerifyModuleVersion(), cbMachineID);
    m_TableFrame.SetUserManager(&GetUserManager());
    m_pServerOption = g_SystemOption.GetServerOption(pListServer);
    m_pKindOption = g_SystemOption.GetKindOption(pListServer->m_pListKind);
    ASSERT_PAGE(m_pServerOption != nullptr && m_pKindOption != nullptr);
    SetSeatOptions(m_pKindOption, m_pServerOption);
    if (GetSafeHwnd() != nullptr) {
        CRect rc;
        GetClientRect(&rc);
        RectifyControl(rc.Width(), rc.Height());
    }
    return true;
}

bool CRoomViewItem::ConnectGameServer() {
    // Set before the checks, so a return of false leaves the room in RS_CONNECTING and the caller
    // has to deal with that.
    SetRoomStatus(RS_CONNECTING);
    const tagGameServerInfo* pServer = GetServerInfo();
    if (pServer == nullptr || m_SocketModule.m_pInterface == nullptr) return false;
    WCHAR szAddress[33];
    // Copies at most 32 characters and ends the text, cutting a longer address.
    lstrcpynW(szAddress, pServer->szServerAddr, 33);
    return m_SocketModule.m_pInterface->Connect(szAddress, pServer->wServerPort);
}

bool CRoomViewItem::CreateGameLink() {
    // A link is made once and kept until CloseGameLink resets the pointer.
    if (m_pProcessLink != nullptr) return true;
    const tagGameServerInfo* pServer = GetServerInfo();
    if (pServer == nullptr) return false;
    WCHAR szAddress[33];
    lstrcpynW(szAddress, pServer->szServerAddr, 33);
    // The time and a number from 0 to 99 join the address and port, so that names of links to the
    // same server differ.
    if (!BuildShareName(szAddress, pServer->wServerPort, (long)time(nullptr), rand() % 100, m_szShareName)) return false;
    CWnd* pMain = MainWindow();
    m_pProcessLink = CreateProcessLink(m_szShareName, pMain != nullptr ? pMain->GetSafeHwnd() : nullptr, GetSafeHwnd(),
                                       &m_hLinkMapping);
    if (m_pProcessLink == nullptr) return false;
    // The game link gets the pointer without owning it; the page closes it in CloseGameLink.
    m_GameLink.AttachProcessLink(m_pProcessLink, m_szShareName, GetSafeHwnd(), g_GlobalUnits.m_szProgramDirectory);
    return true;
}

void CRoomViewItem::CloseGameLink() {
    // The game link lets go first. In the other order it would hold a pointer into a mapping
    // already closed.
    m_GameLink.AttachProcessLink(nullptr, L"", nullptr, L"");
    CloseProcessLink(m_pProcessLink, m_hLinkMapping);
    // Null again, so that CreateGameLink can make a new link.
    m_pProcessLink = nullptr;
    m_hLinkMapping = nullptr;
}

void CRoomViewItem::CloseRoomViewItem() {
    if (m_SocketModule.m_pInterface != nullptr) m_SocketModule.m_pInterface->CloseSocket(false);
    // The guard timer stops before the game does, so that it cannot run its check on a client
    // being shut down. The link closes after the client, and the window goes last.
    KillTimer(IDT_GAME_GUARD);
    m_GameLink.StopGameClient();
    CloseGameLink();
    if (GetSafeHwnd() != nullptr) DestroyWindow();
}

// True means that the page may close. Without an own user, or outside service, nothing holds the
// user back.
bool CRoomViewItem::QueryExitRoom() {
    if (m_pMeUserItem == nullptr || m_RoomStatus != RS_SERVICE) return true;
    const tagUserData* pMe = m_pMeUserItem->GetUserData();
    const tagGameServerInfo* pServer = GetServerInfo();
    // Holds back an own user without a master order who is in match state 3 on a server with a
    // fee. As the text shown says, withdrawing first returns the fee; with a fee of 0 there is
    // nothing to lose and the test lets the user go.
    if (IsMatchServer() && m_cbMatchState == 3 && pMe->cbMasterOrder == 0 && pServer != nullptr &&
        pServer->lSignUpFee > 0) {
        CWnd* pMain = MainWindow();
        // The lobby may be hidden behind a game, so it is shown and this room brought forward
        // before the box opens.
        if (pMain != nullptr) pMain->ShowWindow(SW_SHOW);
        ActivateRoom();
        ShowMessage(L"您已经在本房间报名了，为了减少不必要损失，请先选择‘退赛’退回报名费,再退出房间。", 15,
                    MB_ICONINFORMATION);
        return false;
    }
    HWND hGameWindow = m_GameLink.GetGameWindow();
    // A handle alone is not enough, since the game may have closed its window already.
    if (hGameWindow == nullptr || !::IsWindow(hGameWindow)) return true;
    // An open game window blocks leaving just while the user is playing or offline; with any other
    // status the room can close.
    if (pMe->cbUserStatus != USER_PLAYING && pMe->cbUserStatus != USER_OFFLINE) return true;
    ShowMessage(L"您已经在本房间打开了游戏客户端，请您先关闭游戏再退出房间。", 5, MB_ICONINFORMATION);
    m_GameLink.ShowGameFrame();
    return false;
}

CWnd* CRoomViewItem::MainWindow() { return AfxGetMainWnd(); }

// ---------------------------------------------------------------------------
// Boxes.

LRESULT CALLBACK CRoomViewItem::BoxHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
    // The first top-level window is the box; later ones are not its.
    if (nCode == HCBT_CREATEWND && g_pBoxList != nullptr) {
        // For HCBT_CREATEWND, lParam points to the creation data and wParam is the new window's
        // handle. Child windows, such as the box's buttons, are passed over by style.
        const CBT_CREATEWNDW* pCreate = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
        if (pCreate->lpcs != nullptr && (pCreate->lpcs->style & WS_CHILD) == 0) {
            g_pBoxList->push_back(reinterpret_cast<HWND>(wParam));
            // Clearing the pointer ends the recording, so later top-level windows are not taken
            // for the box.
            g_pBoxList = nullptr;
        }
    }
    return CallNextHookEx(g_hBoxHook, nCode, wParam, lParam);
}

int CRoomViewItem::ShowMessage(LPCWSTR pszText, UINT uSeconds, UINT uType) {
    const tagGameServerInfo* pServer = GetServerInfo();
    // Stays empty when no server is known, so the box is then shown with an empty caption.
    WCHAR szCaption[33] = L"";
    if (pServer != nullptr) lstrcpynW(szCaption, pServer->szServerName, 33);
    return ShowCaptionMessage(pszText, uSeconds, uType, szCaption);
}

int CRoomViewItem::ShowCaptionMessage(LPCWSTR pszText, UINT uSeconds, UINT uType, LPCWSTR szCaption) {
    // The top-level windows made while the box opens are this room's box.
    CRoomViewItem* pOuterRoom = g_pBoxRoom;
    // Boxes can nest: while one is open its message loop runs, and a handler may open another,
    // even for a different room. Each call saves the outer values and puts them back at the end.
    std::vector<HWND>* pOuterList = g_pBoxList;
    HHOOK hOuterHook = g_hBoxHook;
    g_pBoxRoom = this;
    g_pBoxList = &m_OwnBoxes;
    // The hook covers this thread alone. If it cannot be set, the box is still shown, but
    // CloseMessageWindows will not know of it.
    g_hBoxHook = SetWindowsHookExW(WH_CBT, BoxHookProc, nullptr, GetCurrentThreadId());
    // Kept in a local, so that this call removes the hook it set itself, whatever the global holds
    // by then.
    HHOOK hHook = g_hBoxHook;
    size_t nBefore = m_OwnBoxes.size();
    int nResult = ShowLobbyInformation(pszText, uSeconds, uType, szCaption);
    if (hHook != nullptr) UnhookWindowsHookEx(hHook);
    g_pBoxRoom = pOuterRoom;
    g_pBoxList = pOuterList;
    g_hBoxHook = hOuterHook;
    // Drops this call's box from the list. With one outer box open nBefore is 1; the inner box
    // makes it 2, and it returns to 1 here with the outer one still noted.
    if (m_OwnBoxes.size() > nBefore) m_OwnBoxes.resize(nBefore);
    return nResult;
}

void CRoomViewItem::CloseMessageWindows() {
    // The close is posted, not sent, so no box ends and shortens the list while this loop is
    // walking it.
    for (HWND hWnd : m_OwnBoxes)
        if (::IsWindow(hWnd)) ::PostMessageW(hWnd, WM_CLOSE, 0, 0);
}

// ---------------------------------------------------------------------------
// Lobby.

void CRoomViewItem::HideStatusMessage() { g_GlobalAgent.HideStatusMessage(this); }

bool CRoomViewItem::IsStatusMessageVisible() {
    HWND hStatus = g_GlobalAgent.GetStatusDialog().GetSafeHwnd();
    return hStatus != nullptr && ::IsWindowVisible(hStatus);
}

void CRoomViewItem::CloseRoom(bool bActivateOther) {
    // Closing is posted, because the request often comes from one of the page's own handlers,
    // which must return before the page goes away.
    if (GetSafeHwnd() != nullptr) PostMessage(WM_ROOM_CLOSE, bActivateOther ? 1 : 0, 0);
}

LRESULT CRoomViewItem::OnRoomClose(WPARAM wParam, LPARAM) {
    CDlgControlBar* pBar = CDlgControlBar::GetInstance();
    // Nothing of the page is touched after this call, as it may be gone by then. wParam carries
    // bActivateOther.
    if (pBar != nullptr) pBar->CloseRoomViewItem(static_cast<IRoomViewItem*>(this), wParam != 0);
    return 0;
}

void CRoomViewItem::ActivateRoom() {
    CDlgControlBar* pBar = CDlgControlBar::GetInstance();
    if (pBar != nullptr) pBar->ActiveRoomViewItem(this);
}

void CRoomViewItem::EnterGameServer(CListServer* pListServer) {
    CDlgControlBar* pBar = CDlgControlBar::GetInstance();
    if (pBar != nullptr) pBar->CreateRoomViewItem(pListServer, 0);
}

void CRoomViewItem::ShowRoomPage() {
    if (GetSafeHwnd() == nullptr) return;
    CRect rc;
    GetClientRect(&rc);
    RectifyControl(rc.Width(), rc.Height());
}

void CRoomViewItem::RepaintMainWindow() {
    CWnd* pMain = MainWindow();
    if (pMain != nullptr && pMain->GetSafeHwnd() != nullptr) pMain->Invalidate(FALSE);
}

void CRoomViewItem::RepaintTitle() {
    if (GetSafeHwnd() == nullptr) return;
    // 39 is the height of the title strip; RectifyControl starts the table frame right below it.
    CRect rc(0, 0, 527, 39);
    InvalidateRect(&rc, FALSE);
}

void CRoomViewItem::RepaintPage() {
    if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

void CRoomViewItem::RefreshPlazaItems() {}

void CRoomViewItem::StartGuardTimer() {
    if (GetSafeHwnd() != nullptr) SetTimer(IDT_GAME_GUARD, GAME_GUARD_ELAPSE, nullptr);
}

bool CRoomViewItem::SendShopData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) {
    // Empty data goes out as a bare command. The cast below is needed because SendData takes a
    // pointer that is not const.
    if (pData == nullptr || wDataSize == 0) return SendData(wMainCmdID, wSubCmdID);
    return SendData(wMainCmdID, wSubCmdID, const_cast<void*>(pData), wDataSize);
}

void CRoomViewItem::OnServiceMessage(const tagCommandHead& Command, void* pData, WORD wDataSize) {
    DeliverRoomServiceMessage(Command, pData, wDataSize);
}

void CRoomViewItem::StopGuardTimer() {
    if (GetSafeHwnd() != nullptr) KillTimer(IDT_GAME_GUARD);
}

void CRoomViewItem::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == IDT_GAME_GUARD) m_GameLink.OnGuardTimer();
}

BOOL CRoomViewItem::OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct) {
    // Messages from the game come in as WM_COPYDATA and are tried first; what the receiver refuses
    // goes to the dialog class.
    if (m_RecvCopyData.OnCopyData(pWnd->GetSafeHwnd(), pCopyDataStruct)) return TRUE;
    return CDialog::OnCopyData(pWnd, pCopyDataStruct);
}

void CRoomViewItem::LoadCustomFace(DWORD dwUserID, BYTE cbFaceVersion) {
    g_GlobalAgent.LoadCustomFace(dwUserID, cbFaceVersion);
}

IGameRankManager* CRoomViewItem::GetGameRankManager() { return g_GlobalUnits.m_GameRankManagerModule.m_pInterface; }

// ---------------------------------------------------------------------------
// Chat.

void CRoomViewItem::InsertSystemString(LPCWSTR pszText) {
    // Text that comes before the message component is loaded is dropped.
    if (IMessageProxy* pProxy = m_MessageProxyModule.m_pInterface) pProxy->InsertSystemString(pszText, 0);
}

void CRoomViewItem::InsertGeneralString(LPCWSTR pszText, COLORREF crColor) {
    if (IMessageProxy* pProxy = m_MessageProxyModule.m_pInterface) pProxy->InsertGeneralString(pszText, crColor, 0, true);
}

// ---------------------------------------------------------------------------
// Tables.

bool CRoomViewItem::CreateTableFrame(WORD wTableCount, WORD wChairCount) {
    // The frame needs the page as its parent window, and a chair count from 1 to TABLE_CHAIR_MAX.
    if (wChairCount == 0 || wChairCount > TABLE_CHAIR_MAX || GetSafeHwnd() == nullptr) return false;
    const tagGameKindInfo* pKind = CRoomProtocol::GetKindInfo();
    const tagGameServerInfo* pServer = GetServerInfo();
    try {
        // A server may send its table layout again, so the old frame is removed before a new one
        // is made.
        if (m_bTableFrameMade) m_TableFrame.DestroyTableFrame();
        if (!m_TableFrame.CreateTableFrame(this, IDC_ROOM_TABLE_FRAME)) return false;
        // Set before InitTableFrame, which may throw: the next call then still removes the frame
        // that was created.
        m_bTableFrameMade = true;
        tagTableFrameInit Init = {wTableCount, wChairCount, pServer != nullptr ? pServer->wServerID : (WORD)0, pKind,
                                  pServer, static_cast<IRoomViewItem*>(this)};
        m_TableFrame.InitTableFrame(&Init);
    } catch (LPCWSTR pszError) {
        // Runs with the thrown text, so a non-null one makes the check fail and gets reported.
        ASSERT_PAGE(pszError == nullptr);
        return false;
    } catch (...) {
        return false;
    }
    CRect rc;
    GetClientRect(&rc);
    // The new frame has no proper place yet; a full layout pass gives it one.
    RectifyControl(rc.Width(), rc.Height());
    return true;
}

void CRoomViewItem::SetTableLockFlag(WORD wTableID, bool bLocked) { m_TableFrame.SetLockFlag(wTableID, bLocked); }
void CRoomViewItem::SetTablePlayFlag(WORD wTableID, bool bPlaying) { m_TableFrame.SetPlayFlag(wTableID, bPlaying); }

void CRoomViewItem::SetTableUserInfo(WORD wTableID, WORD wChairID, IUserItem* pIUserItem) {
    m_TableFrame.SetUserInfo(wTableID, wChairID, pIUserItem);
}

IUserItem* CRoomViewItem::GetTableUserInfo(WORD wTableID, WORD wChairID) {
    return m_TableFrame.GetUserInfo(wTableID, wChairID);
}

void CRoomViewItem::UpdateTableView(WORD wTableID, bool bMustUpdate) { m_TableFrame.UpdateTableView(wTableID, bMustUpdate); }
void CRoomViewItem::ShowTableUserInfo(bool bShow) { m_TableFrame.ShowUserInfo(bShow); }

void CRoomViewItem::ShowTableFrame() {
    if (m_TableFrame.GetSafeHwnd() != nullptr) m_TableFrame.ShowWindow(SW_SHOW);
}

void CRoomViewItem::RectifyTableFrame(bool bFitPlaying) {
    if (m_TableFrame.GetSafeHwnd() == nullptr) return;
    CRect rc;
    m_TableFrame.GetClientRect(&rc);
    m_TableFrame.RectifyTableFrame(rc.Width(), rc.Height(), bFitPlaying);
}

// ---------------------------------------------------------------------------
// Users.

void CRoomViewItem::SetUserListColumns(const void* pColumnBlock, WORD wSize) {
    // The block is a WORD count followed by the column items, so anything shorter than the count
    // holds nothing to read.
    if (pColumnBlock == nullptr || wSize < sizeof(WORD)) return;
    WORD wCount = 0;
    memcpy(&wCount, pColumnBlock, sizeof(WORD));
    // The count in the block is checked against the bytes that came with it: a count of 10 with
    // room for 6 items gives 6. ROOM_COLUMN_MAX then limits it to the local array.
    WORD wHeld = (WORD)((wSize - sizeof(WORD)) / sizeof(tagColumnItem));
    if (wCount > wHeld) wCount = wHeld;
    tagColumnItem Items[ROOM_COLUMN_MAX];
    if (wCount > ROOM_COLUMN_MAX) wCount = ROOM_COLUMN_MAX;
    // Copied with memcpy because the items start at offset 2, where a struct need not be aligned.
    memcpy(Items, static_cast<const BYTE*>(pColumnBlock) + sizeof(WORD), wCount * sizeof(tagColumnItem));
    m_UserListView.SetColumnDescribe(Items, wCount);
}

void CRoomViewItem::InsertUserListItem(IUserItem* pIUserItem) { m_UserListView.InsertUserItem(pIUserItem); }
void CRoomViewItem::UpdateUserListItem(IUserItem* pIUserItem) { m_UserListView.UpdateUserItem(pIUserItem); }
void CRoomViewItem::DeleteUserListItem(IUserItem* pIUserItem) { m_UserListView.DeleteUserItem(pIUserItem); }

void CRoomViewItem::OnTableLeftClick(WORD wTableID, WORD wChairID, bool bFromSingleView) {
    OnChairLeftClick(wTableID, wChairID);
}

bool CRoomViewItem::IsTableLocked(WORD wTableID) { return m_TableFrame.QueryLockFlag(wTableID); }
bool CRoomViewItem::IsTablePlaying(WORD wTableID) { return m_TableFrame.QueryPlayFlag(wTableID); }
void CRoomViewItem::EnsureVisibleTable(WORD wTableID) { m_TableFrame.EnsureVisibleTable(wTableID); }
void CRoomViewItem::FlashChair(WORD wTableID, WORD wChairID) { m_TableFrame.FlashChair(wTableID, wChairID); }

void CRoomViewItem::ShowStatusMessage(LPCWSTR pszText, int nCode) {
    g_GlobalAgent.ShowStatusMessage(pszText, this, MainWindow(), nCode);
}

void CRoomViewItem::ShowTableRule() {
    if (CDlgControlBar* pBar = CDlgControlBar::GetInstance()) pBar->ShowTableRule();
}

bool CRoomViewItem::CheckGameVersion() { return g_GlobalUnits.CheckGameVersion(m_pListServer); }

// ---------------------------------------------------------------------------
// Buttons.

void CRoomViewItem::OnAutoSit() { AutoSitDown(); }

void CRoomViewItem::OnExitRoom() {
    // The question comes first and may show a box of its own; the page closes only if the answer
    // is yes.
    if (QueryExitRoom()) CloseRoom(true);
}

void CRoomViewItem::OnShowPlaza() {
    CDlgControlBar* pBar = CDlgControlBar::GetInstance();
    if (pBar != nullptr) pBar->ActivePlazaViewItem();
}

void CRoomViewItem::OnCleanScreen() {
    if (IMessageProxy* pProxy = m_MessageProxyModule.m_pInterface) pProxy->CleanScreen();
}

void CRoomViewItem::OnBugle() {
    if (IShopManager* pShop = m_ShopModule.m_pInterface)
        if (m_SocketModule.m_pInterface != nullptr) pShop->ShowBugle();
}

// ---------------------------------------------------------------------------
// Layout and painting.

void CRoomViewItem::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    RectifyControl(cx, cy);
}

void CRoomViewItem::RectifyControl(int cx, int cy) {
    // A size of zero, as when the window is minimised, would push the controls to negative places,
    // so they stay where they are.
    if (!m_bControlsReady || cx == 0 || cy == 0) return;
    const int W = ROOM_RIGHT_COLUMN;
    HWND hPage = GetSafeHwnd();
    // A control that does not exist has width 0, so its neighbours close the gap.
    auto Width = [&](UINT uID) {
        RECT rc = {0, 0, 0, 0};
        HWND h = ::GetDlgItem(hPage, uID);
        if (h != nullptr) ::GetWindowRect(h, &rc);
        return (int)(rc.right - rc.left);
    };
    // The moves are collected and applied together, so the controls do not shift one by one. 23 is
    // a starting size that Windows enlarges when needed.
    HDWP hDwp = ::BeginDeferWindowPos(23);
    auto Move = [&](HWND h, int x, int y, int w, int hgt) {
        // DeferWindowPos returns a handle that replaces the old one, or null when it fails. After
        // a failure the remaining moves are skipped and the batch is not ended.
        if (h != nullptr && hDwp != nullptr)
            hDwp = ::DeferWindowPos(hDwp, h, nullptr, x, y, w, hgt, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    };
    auto Place = [&](UINT uID, int x, int y) {
        HWND h = ::GetDlgItem(hPage, uID);
        if (h != nullptr && hDwp != nullptr)
            hDwp = ::DeferWindowPos(hDwp, h, nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    };
    // The table area takes what the right column leaves: a page 768 high gives a frame 723 high,
    // from 39 to 762.
    int nTableWidth = cx - W - 9, nTableHeight = cy - 45;
    if (m_TableFrame.GetSafeHwnd() != nullptr) Move(m_TableFrame.GetSafeHwnd(), 8, 39, nTableWidth, nTableHeight);
    // The list's box ends at y 284; its horizontal bar lies inside it, under
    // the rows, so the chat's title strip below stays clear.
    Move(::GetDlgItem(hPage, IDC_ROOM_USER_LIST), cx - W + 8, 6, W - 13, 278 - m_UserListView.GetHorzBarHeight());
    int wClean = Width(IDC_ROOM_CLEAN);
    const UINT uSmall[] = {IDC_ROOM_EXPRESSION, IDC_ROOM_COLOR, IDC_ROOM_CLEAN, IDC_ROOM_BUGLE};
    // The four small buttons share the clean button's width as their step. With cx 1000 and a
    // width of 20 they stand at 735, 765, 795 and 825.
    for (int i = 0; i < 4; i++) Place(uSmall[i], cx - 265 + i * (wClean + 10), cy - 68);
    Place(IDC_ROOM_SEND, cx - 5 - wClean, cy - 35);
    // The height of 200 is mostly the drop-down list, which counts as part of a combo box's height
    // when it is placed.
    Move(::GetDlgItem(hPage, IDC_ROOM_CHAT_TARGET), cx - 259, cy - 33, 46, 200);
    Move(::GetDlgItem(hPage, IDC_ROOM_CHAT_INPUT), cx - 194, cy - 29, 145, 16);
    // The title buttons are set from right to left, each place depending on the widths of those to
    // its right. With cx 1000 and 60 for each width, exit is at 656, menu at 594, find seat at 532
    // and auto sit at 472.
    int w1090 = Width(IDC_ROOM_EXIT), w1053 = Width(IDC_ROOM_MENU), w1051 = Width(IDC_ROOM_FIND_SEAT),
        w1045 = Width(IDC_ROOM_AUTO_SIT);
    Place(IDC_ROOM_EXIT, cx - 284 - w1090, 11);
    Place(IDC_ROOM_MENU, cx - 286 - w1090 - w1053, 11);
    Place(IDC_ROOM_FIND_SEAT, cx - 288 - w1090 - w1053 - w1051, 11);
    Place(IDC_ROOM_AUTO_SIT, cx - 288 - w1090 - w1053 - w1051 - w1045, 11);
    Place(IDC_ROOM_PLAZA, 11, 11);
    Move(m_ChatOutput.GetSafeHwnd(), cx - W + 9, 303, W - 14, 253);
    if (hDwp != nullptr) ::EndDeferWindowPos(hDwp);
    // The tables are arranged once the frame itself has moved. The last argument is true for match
    // players who are not managers.
    if (m_TableFrame.GetSafeHwnd() != nullptr)
        m_TableFrame.RectifyTableFrame(nTableWidth, nTableHeight, IsMatchServer() && !IsManager());
    Invalidate(FALSE);
}

// Says that the background is done, since OnPaint fills the whole page itself; erasing it as well
// would flicker.
BOOL CRoomViewItem::OnEraseBkgnd(CDC*) { return TRUE; }

void CRoomViewItem::OnPaint() {
    // Made before anything can return, because its construction and destruction mark the page as
    // painted; without it Windows would keep sending paint messages.
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    HDC hDC = dc.GetSafeHdc();
    HBRUSH hPage = CreateSolidBrush(RGB(227, 233, 239));
    FillRect(hDC, &rc, hPage);
    DeleteObject(hPage);
    // The table area's frame: corners, stretched top and bottom, tiled sides.
    int W = rc.right - 281, H = rc.bottom;
    CImage* f = m_FrameImages;
    // The frame is drawn when all eight pictures are there and the table area has a width; one
    // missing picture brings the plain strip instead.
    bool bFrame = W > 0;
    for (int i = 0; i < 8; i++) bFrame = bFrame && !f[i].IsNull();
    if (bFrame) {
        f[0].BitBlt(hDC, 0, 0);
        // The top picture is stretched between the corners: an area 719 wide with two corners of
        // 20 leaves 679.
        f[1].Draw(hDC, f[0].GetWidth(), 0, W - f[0].GetWidth() - f[2].GetWidth(), f[1].GetHeight());
        f[2].BitBlt(hDC, W - f[2].GetWidth(), 0);
        // The last tile may reach into the bottom corner. The bottom pictures are drawn after the
        // sides and cover what sticks out.
        for (int y = f[0].GetHeight(); y < H - f[5].GetHeight(); y += f[3].GetHeight()) f[3].BitBlt(hDC, 0, y);
        for (int y = f[2].GetHeight(); y < H - f[7].GetHeight(); y += f[4].GetHeight())
            f[4].BitBlt(hDC, W - f[4].GetWidth(), y);
        f[5].BitBlt(hDC, 0, H - f[5].GetHeight());
        f[6].Draw(hDC, f[5].GetWidth(), H - f[6].GetHeight(), W - f[5].GetWidth() - f[7].GetWidth(), f[6].GetHeight());
        f[7].BitBlt(hDC, W - f[7].GetWidth(), H - f[7].GetHeight());
    } else {
        RECT rcTitle = {0, 0, rc.right, 39};
        HBRUSH hTitle = CreateSolidBrush(RGB(38, 84, 140));
        FillRect(hDC, &rcTitle, hTitle);
        DeleteObject(hTitle);
    }
    if (!m_RightView.IsNull()) m_RightView.Draw(hDC, rc.right - m_RightView.GetWidth(), 0);
    const tagGameKindInfo* pKind = CRoomProtocol::GetKindInfo();
    const tagGameServerInfo* pServer = GetServerInfo();
    // Match players who are not managers get no title text, so painting ends here for them.
    if (pKind == nullptr || pServer == nullptr || (IsMatchServer() && !IsManager())) return;
    WCHAR szKind[33], szServer[33], szRest[96];
    lstrcpynW(szKind, pKind->szKindName, 33);
    lstrcpynW(szServer, pServer->szServerName, 33);
    // Managers see the number of users as well, counted by GetRoomUserCount.
    if (IsManager()) _snwprintf(szRest, 95, L" >  %s ( %ld人 )", szServer, (long)CRoomProtocol::GetRoomUserCount());
    else _snwprintf(szRest, 95, L" >  %s ", szServer);
    szRest[95] = 0;
    CFont BoldFont, ThinFont;
    // A negative height asks for 12 units of character height, without the font's internal
    // leading.
    BoldFont.CreateFontW(-12, 0, 0, 0, 700, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DRAFT_QUALITY, DEFAULT_PITCH, L"Arial");
    ThinFont.CreateFontW(-12, 0, 0, 0, 100, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DRAFT_QUALITY, DEFAULT_PITCH, L"Arial");
    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, 0xFFF1E6);
    RECT rcText = {113, 6, rc.right - 425, 39};
    HGDIOBJ hOld = SelectObject(hDC, BoldFont.GetSafeHandle());
    // Measuring changes the rectangle it is given, so it works on a copy. The copy's right edge is
    // where the thin text begins: a name 60 wide drawn from 113 puts the rest at 173.
    RECT rcMeasure = rcText;
    DrawTextW(hDC, szKind, -1, &rcMeasure, DT_SINGLELINE | DT_VCENTER | DT_CALCRECT | DT_NOPREFIX);
    DrawTextW(hDC, szKind, -1, &rcText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    SelectObject(hDC, ThinFont.GetSafeHandle());
    rcText.left = rcMeasure.right;
    // A long kind name can use up the space, and then the rest is left out.
    if (rcText.right > rcText.left)
        DrawTextW(hDC, szRest, -1, &rcText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    // The old font goes back before BoldFont and ThinFont are destroyed, because a font still
    // selected in a device context must not be deleted.
    SelectObject(hDC, hOld);
}
