// Test doubles of the lobby's pages and services.
#include "doubles/LobbyDoubles.h"
#include "support/TestSupport.h"
#include "hall/frame/GlobalUnits.h"
#include <string.h>

namespace lobbytest {

// These doubles stand in for the lobby's rooms, plaza page, factory and services, so that a test
// can read from the log what the lobby called and in which order. The factory and the services
// install themselves when constructed and put the previous object back when destroyed, so nested
// ones must go in reverse order. A room is built from the latest records that GetServerRecords
// stored, and it ends in Release or DeleteRoomPage, which both delete it. s_nLiving counts
// constructed rooms less destroyed ones, so a test can notice a room that was never deleted.
int CFakeRoom::s_nLiving = 0;

CFakeRoom::CFakeRoom(WORD wKindID, WORD wServerID, const wchar_t* pszKindName, const wchar_t* pszServerName) {
    memset(&m_KindInfo, 0, sizeof(m_KindInfo));
    memset(&m_ServerInfo, 0, sizeof(m_ServerInfo));
    m_KindInfo.wKindID = wKindID;
    m_ServerInfo.wKindID = wKindID;
    m_ServerInfo.wServerID = wServerID;
    // The count includes the terminator: a kind name keeps at most 31 characters and a server name
    // 15. A longer server name therefore shows up shortened in every log line that uses Name().
    lstrcpynW(m_KindInfo.szKindName, pszKindName, 32);
    lstrcpynW(m_ServerInfo.szServerName, pszServerName, 16);
    s_nLiving++;
}

CFakeRoom::~CFakeRoom() {
    // CloseRoomViewItem may have destroyed the window already; the handle is then null and this is
    // skipped.
    if (m_Wnd.GetSafeHwnd() != nullptr) m_Wnd.DestroyWindow();
    s_nLiving--;
}

std::wstring CFakeRoom::Name() const { return m_ServerInfo.szServerName; }

bool CFakeRoom::Release() {
    // Logged before the delete because Name() reads a member. The caller must not touch the room
    // afterwards.
    zqtest::Record(L"release %s", Name().c_str());
    delete this;
    return true;
}

void* CFakeRoom::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    // Either id gets the IRoomViewItem pointer, and the version is compared with VER_IRoomViewItem
    // even when IViewItem is asked for. The cast matters: the class has two bases and the result
    // is a void*, so a bare "this" could hand out the wrong subobject.
    if ((IsSameInterfaceId(Guid, IID_IRoomViewItem) || IsSameInterfaceId(Guid, IID_IViewItem)) &&
        MatchInterfaceVersion(dwQueryVer, VER_IRoomViewItem))
        return static_cast<IRoomViewItem*>(this);
    return nullptr;
}

void CFakeRoom::CloseRoomViewItem() {
    zqtest::Record(L"close %s", Name().c_str());
    // Only the window goes here; the object lives on until Release or DeleteRoomPage.
    if (m_Wnd.GetSafeHwnd() != nullptr) m_Wnd.DestroyWindow();
}

bool CFakeRoom::CreatePage(CWnd* pParent) {
    return m_Wnd.CreateEx(0, L"Static", Name().c_str(), WS_CHILD, CRect(0, 0, 10, 10), pParent, 0) != FALSE;
}

bool CFakeRoom::InitRoomViewItem(CListServer*) {
    zqtest::Record(L"init %s", Name().c_str());
    // CreateRoomPage copies this answer from the factory's m_bNextInit, so a test picks the
    // failing path before the room exists.
    return m_bInitResult;
}

bool CFakeRoom::ConnectGameServer() {
    zqtest::Record(L"connect %s", Name().c_str());
    return m_bConnectResult;
}

bool CFakeRoom::QueryExitRoom() {
    zqtest::Record(L"can close %s", Name().c_str());
    return m_bCanClose;
}

void CFakeRoom::UpdateUserRule() { zqtest::Record(L"rule %s", Name().c_str()); }

bool CFakeRoom::OnTrayIconClick(UINT uMouseMessage) {
    zqtest::Record(L"tray %s %u", Name().c_str(), uMouseMessage);
    return m_bTrayPending;
}

void CFakeRoom::SendUserScoreToGame(IUserItem* pIUserItem) {
    // A null user item is logged as user 0. The medal count is read from the globals at the time
    // of the call, so the entry also shows whether they were updated beforehand.
    zqtest::Record(L"score %s %lu medal %lu", Name().c_str(),
                   pIUserItem != nullptr ? (unsigned long)pIUserItem->GetUserID() : 0ul,
                   (unsigned long)g_GlobalUnits.m_LogonUser.dwMedal);
}

CFakeUserItem::CFakeUserItem(DWORD dwUserID, WORD wTableID) {
    memset(&m_UserData, 0, sizeof(m_UserData));
    m_UserData.dwUserID = dwUserID;
    m_UserData.wTableID = wTableID;
    m_UserData.wChairID = 0xFFFF;
}

CFakePlaza::CFakePlaza() {}
CFakePlaza::~CFakePlaza() {
    if (m_Wnd.GetSafeHwnd() != nullptr) m_Wnd.DestroyWindow();
}

void* CFakePlaza::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    if ((IsSameInterfaceId(Guid, IID_IPlazaViewItem) || IsSameInterfaceId(Guid, IID_IViewItem)) &&
        MatchInterfaceVersion(dwQueryVer, VER_IPlazaViewItem))
        return static_cast<IPlazaViewItem*>(this);
    return nullptr;
}

bool CFakePlaza::ShowLogon() {
    zqtest::Record(L"plaza show logon");
    return true;
}

bool CFakePlaza::CreatePage(CWnd* pParent) {
    return m_Wnd.CreateEx(0, L"Static", L"plaza", WS_CHILD, CRect(0, 0, 10, 10), pParent, 0) != FALSE;
}

void CFakePlaza::SetServerItemState(WORD wKindID, WORD wServerID, bool bEntered, bool bSigned) {
    // Gives for example "plaza state 3/7 entered signed"; the space belongs to the last part, so
    // an unsigned entry has no trailing blank.
    zqtest::Record(L"plaza state %u/%u %s%s", (unsigned)wKindID, (unsigned)wServerID, bEntered ? L"entered" : L"left",
                   bSigned ? L" signed" : L"");
}

void CFakePlaza::RefreshServerItems() { zqtest::Record(L"plaza refresh"); }
void CFakePlaza::ShowAboutDialog() { zqtest::Record(L"plaza about"); }

// m_pPrevious is declared last, so the other members are already initialised when the factory is
// installed.
CFakeFactory::CFakeFactory() : m_pPrevious(SetViewItemFactory(this)) {}
CFakeFactory::~CFakeFactory() {
    SetViewItemFactory(m_pPrevious);
    for (CFakeServer* p : m_Servers) delete p;
}

CPlazaPage* CFakeFactory::CreatePlazaPage() { return new CFakePlaza(); }

// GetServerRecords must have run first, since back() on an empty deque is undefined. The two
// preset results stay in force for later rooms until the test changes them.
CRoomPage* CFakeFactory::CreateRoomPage() {
    // The room takes the names of the server being entered (the last asked for).
    const tagGameServerInfo& Server = m_ServerInfos.back();
    const tagGameKindInfo& Kind = m_Kinds.back();
    m_pLastRoom = new CFakeRoom(Server.wKindID, Server.wServerID, Kind.szKindName, Server.szServerName);
    m_pLastRoom->m_bInitResult = m_bNextInit;
    m_pLastRoom->m_bConnectResult = m_bNextConnect;
    return m_pLastRoom;
}

void CFakeFactory::DeleteRoomPage(CRoomPage* pRoomPage) {
    CFakeRoom* pRoom = static_cast<CFakeRoom*>(pRoomPage);
    zqtest::Record(L"delete %s", pRoom->Name().c_str());
    delete pRoom;
}

CListServer* CFakeFactory::Server(const CFakeServer& Server) {
    // The heap copy keeps its address while the vector grows. The returned pointer is only a
    // handle for GetServerRecords to cast back and must not be used as a real CListServer. The
    // strings are not copied, so they must outlive the factory.
    m_Servers.push_back(new CFakeServer(Server));
    return reinterpret_cast<CListServer*>(m_Servers.back());
}

bool CFakeFactory::GetServerRecords(CListServer* pListServer, const tagGameKindInfo** ppKind,
                                    const tagGameServerInfo** ppServer) {
    const CFakeServer* pServer = reinterpret_cast<const CFakeServer*>(pListServer);
    tagGameKindInfo Kind = {};
    tagGameServerInfo Info = {};
    Kind.wKindID = pServer->wKindID;
    lstrcpynW(Kind.szKindName, pServer->pszKindName, 32);
    lstrcpynW(Kind.szProcessName, pServer->pszProcessName, 32);
    Info.wKindID = pServer->wKindID;
    Info.wServerID = pServer->wServerID;
    lstrcpynW(Info.szServerName, pServer->pszServerName, 16);
    // A deque's push_back leaves references to existing elements valid, so pointers given out by
    // earlier calls still hold; a vector could move the records.
    m_Kinds.push_back(Kind);
    m_ServerInfos.push_back(Info);
    *ppKind = &m_Kinds.back();
    *ppServer = &m_ServerInfos.back();
    return true;
}

void CFakeFactory::DownloadGame(const wchar_t* pszKindName, WORD wKindID, WORD wServerID, int nFlag) {
    zqtest::Record(L"download %s %u/%u %d", pszKindName, (unsigned)wKindID, (unsigned)wServerID, nFlag);
}

void CFakeFactory::DestroyFreeUserItems() { zqtest::Record(L"destroy free user items"); }

// The methods below only write a log entry, so lobby code can ask for a page or an address without
// anything being opened.
CRecordingServices::CRecordingServices() : m_pPrevious(SetLobbyServices(this)) {}
CRecordingServices::~CRecordingServices() { SetLobbyServices(m_pPrevious); }
void CRecordingServices::RunAccountService(UINT uPage) { zqtest::Record(L"account service %u", uPage); }
void CRecordingServices::RunBankService(UINT uPage) { zqtest::Record(L"bank service %u", uPage); }
void CRecordingServices::RunShortMessage() { zqtest::Record(L"short message"); }
void CRecordingServices::PostTaskNotify(int nKind, int nTask) { zqtest::Record(L"task notify %d %d", nKind, nTask); }
void CRecordingServices::ResetUserTasks() { zqtest::Record(L"reset tasks"); }
void CRecordingServices::StopWebWorkers() { zqtest::Record(L"stop web workers"); }
void CRecordingServices::OpenAddress(const wchar_t* pszAddress) { zqtest::Record(L"open %s", pszAddress); }

}  // namespace lobbytest
