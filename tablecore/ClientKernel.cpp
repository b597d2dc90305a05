// The client kernel: start-up, the room's channel messages, the users of the
// table, the game clock and the relay to the game server.
#include "ClientKernel.h"

#include <string.h>
#include <wchar.h>

#include "DescribeItem.h"
#include "GameFrameDlg.h"
#include "GlobalOption.h"
#include "PrizeDiploma.h"
#include "shared/baselib/ZQEncrypt.h"
#include "components/courier/Courier.h"
#include "components/courier/HintMsgBox.h"
#include "platform/videodesk/VideoServiceManager.h"

#define SOURCE_NAME L".\\ClientKernel"

namespace {

const wchar_t kHiddenName[] = L"游戏玩家";
const COLORREF kPrizeColor = 0x001273;

// The pointer can be null, so test it before use as the callers below do.
CVideoServiceManager* VideoService() { return CVideoServiceManager::m_pVideoServiceManager; }

// A refused body: logged, false.
bool Refuse(UINT uLine) {
    // Callers pass their own __LINE__, so the log points at the check that failed. For a relayed
    // message the false travels up to OnChannelMessage, which then drops the link and closes the
    // frame.
    AssertCode(false, SOURCE_NAME, uLine);
    return false;
}

// The text of a body field of nBytes bytes as a terminated string of at
// most nMax characters.
void CopyBodyText(wchar_t* pszDest, size_t nMax, const BYTE* pcbText, size_t nBytes) {
    // An odd last byte is dropped: 7 bytes give 3 characters. The text needs no terminator of its
    // own.
    size_t nChars = nBytes / sizeof(wchar_t);
    if (nChars > nMax) nChars = nMax;
    if (nChars > 0) memcpy(pszDest, pcbText, nChars * sizeof(wchar_t));
    // The index can reach nMax, so the target must have room for nMax + 1 characters.
    pszDest[nChars] = 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// CUserItemPool

CUserItemPool::CUserItemPool() : m_lMaxCount(-1) {}

CUserItemPool::~CUserItemPool() {
    // Storage owns the records, while the active and free lists merely point into it. Deleting
    // through either of those as well would free a record twice.
    for (tagUserData* pUserData : m_Storage) delete pUserData;
}

// Takes the record freed last before it allocates a new one. Null means the limit is reached and
// nothing is free to reuse.
tagUserData* CUserItemPool::ActiveUserItem() {
    tagUserData* pUserData = nullptr;
    if (!m_Free.empty()) {
        pUserData = m_Free.back();
        m_Free.pop_back();
    } else {
        // The limit counts allocated records, in use or not, and a negative limit means none. With
        // a limit of 2 and two users active this returns null; once one is freed, its record is
        // reused above.
        if (m_lMaxCount >= 0 && (long)m_Storage.size() >= m_lMaxCount) return nullptr;
        pUserData = new tagUserData;
        m_Storage.push_back(pUserData);
    }
    // A reused record still holds its former user's data, so it is cleared here. This holds only
    // while tagUserData stays a plain structure without members that manage memory.
    memset(pUserData, 0, sizeof(tagUserData));
    m_Active.push_back(pUserData);
    return pUserData;
}

// Moves the record to the free list but leaves its memory and contents alone, which DeleteUserItem
// relies on when it shows the record to the sink afterwards. A pointer that is not active gives
// false, so a second free cannot put a record in the free list twice.
bool CUserItemPool::FreeUserItem(tagUserData* pUserData) {
    for (size_t i = 0; i < m_Active.size(); i++) {
        if (m_Active[i] == pUserData) {
            // Erasing keeps the order of the others but moves later users down one index, so a
            // loop over EnumActiveItem that frees as it goes would skip one.
            m_Active.erase(m_Active.begin() + i);
            m_Free.push_back(pUserData);
            return true;
        }
    }
    return false;
}

// Allocated records stay in storage for reuse, so pointers to them still point at memory but no
// longer at a current user.
void CUserItemPool::FreeAllUserItem() {
    m_Free.insert(m_Free.end(), m_Active.begin(), m_Active.end());
    m_Active.clear();
}

tagUserData* CUserItemPool::EnumActiveItem(size_t nIndex) const {
    return nIndex < m_Active.size() ? m_Active[nIndex] : nullptr;
}

tagUserData* CUserItemPool::SearchActiveItem(DWORD dwUserID) const {
    for (tagUserData* pUserData : m_Active) {
        if (pUserData->dwUserID == dwUserID) return pUserData;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// CClientKernel

BEGIN_MESSAGE_MAP(CClientKernel, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CClientKernel::CClientKernel(DWORD dwClockPeriod)
    : m_wTableID(INVALID_TABLE), m_wChairID(INVALID_CHAIR), m_dwUserID(0), m_dwServerFlags(0), m_dwMatchType(0),
      m_bActive(1), m_bLinked(1), m_bLookonMode(0), m_bGameStatus(0), m_bAllowLookon(0), m_bAllowUserLookon(0),
      m_dwTimerID(0), m_dwTimerSecondsLeft(0), m_wTimerChairID(INVALID_CHAIR), m_hWndFrame(nullptr),
      m_TimerEngine(dwClockPeriod), m_pMeUserItem(nullptr), m_hShareMemory(nullptr), m_pProcessLink(nullptr),
      m_ChannelServiceModule(L"Courier.dll", L"CreateChannelService", &IID_IChannelService, VER_IChannelService),
      m_pIMessageProxy(nullptr), m_pIClientKernelSink(nullptr), m_dwClockPeriod(dwClockPeriod) {
    memset(m_cbServerOption, 0, sizeof(m_cbServerOption));
    memset(&m_TableInfo, 0, sizeof(m_TableInfo));
    memset(m_pUserItem, 0, sizeof(m_pUserItem));
}

CClientKernel::~CClientKernel() {
    // The timers stop and the engine lets go of the window before that window is destroyed at the
    // end.
    m_TimerEngine.KillAllTimer();
    m_TimerEngine.BindWindow(nullptr);
    CloseProcessLinkRecord();
    // Releasing the channel tells the room it closed.
    m_ChannelServiceModule.FreeComponent();
    if (m_hWnd != nullptr) DestroyWindow();
}

bool CClientKernel::Release() {
    // There is no reference count: one call destroys the kernel, so it must have been created with
    // new and must not be used afterwards.
    if (IsValid()) delete this;
    return true;
}

bool CClientKernel::IsValid() { return ZQIsValidAddress(this, sizeof(CClientKernel), true); }

void* CClientKernel::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(IClientKernel, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE(IChannelMessageSink, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE(IKernelService, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE_IZQUNKNOWN(IClientKernel, Guid, dwQueryVer);
    return nullptr;
}

void CClientKernel::CloseProcessLinkRecord() {
    // Both fields are cleared because InitClientKernel and the destructor each come through here;
    // without that the same link would be closed again.
    CloseProcessLink(m_pProcessLink, m_hShareMemory);
    m_pProcessLink = nullptr;
    m_hShareMemory = nullptr;
}

bool CClientKernel::SetMessageProxy(IZQUnknown* pIUnknownEx) {
    if (pIUnknownEx == nullptr) return Refuse(__LINE__);
    // The field is overwritten before the test, so a failed query also loses the proxy that was
    // set earlier.
    m_pIMessageProxy = ZQ_QUERY_SINK(pIUnknownEx, IMessageProxy);
    if (m_pIMessageProxy == nullptr) return Refuse(__LINE__);
    if (VideoService() != nullptr) VideoService()->SetMessageProxy(m_pIMessageProxy);
    return true;
}

// Start-up runs in a fixed order: the window for the timer engine, the sink, the frame window the
// sink supplies, the link that needs that frame, and last the channel to the room window named in
// the link. A failure part way returns false without undoing the earlier steps.
bool CClientKernel::InitClientKernel(const wchar_t* pszCommandLine, IZQUnknown* pIUnknownEx) {
    if (pszCommandLine == nullptr) return Refuse(__LINE__);
    // The window is hidden and serves to receive the timer ticks. A second call keeps the one that
    // exists.
    if (m_hWnd == nullptr) {
        if (!Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), GetDesktopWindow(), IDC_CLIENT_KERNEL))
            return Refuse(__LINE__);
    }
    m_TimerEngine.StartService();
    m_TimerEngine.BindWindow(m_hWnd);

    m_pIClientKernelSink = ZQ_QUERY_SINK(pIUnknownEx, IClientKernelSink);
    if (m_pIClientKernelSink == nullptr) return Refuse(__LINE__);
    m_hWndFrame = m_pIClientKernelSink->GetFrameWnd();

    wchar_t szShareName[PROCESS_LINK_NAME_MAX + 1] = L"";
    // An empty command line, or one from which no token can be read, starts the kernel without a
    // room: the channel step is skipped and the result can still be true. A token that reads well
    // but whose link does not open fails the start.
    if (pszCommandLine[0] != 0 && ReadRoomToken(pszCommandLine, szShareName)) {
        CloseProcessLinkRecord();
        m_pProcessLink = OpenProcessLink(szShareName, m_hWndFrame, &m_hShareMemory);
        if (m_pProcessLink == nullptr) return false;
    }

    if (m_pProcessLink != nullptr) {
        HWND hWndRoom = m_pProcessLink->hRoomWindow;
        if (hWndRoom == nullptr) return Refuse(__LINE__);
        if (!m_ChannelServiceModule.LoadComponent()) return false;
        IChannelService* pIChannelService = m_ChannelServiceModule.m_pInterface;
        // The sink is bound before the channel opens, so a message that arrives on opening already
        // has a receiver.
        if (!pIChannelService->BindMessageSink(static_cast<IClientKernel*>(this))) return false;
        if (!pIChannelService->OpenChannel(hWndRoom)) return false;
    }

    if (VideoService() != nullptr) VideoService()->SetKernelService(static_cast<IClientKernel*>(this));
    return true;
}

bool CClientKernel::IsAllowQuitGame() {
    // Without the room link nothing holds the game any more.
    if (!m_bLinked) return true;
    // A nonzero match value in a match room holds the own user whatever the status, so this comes
    // before the playing test and covers lookers-on too.
    if (IsMatchRoom() && m_pMeUserItem != nullptr &&
        (m_pMeUserItem->dwMatchValue1 != 0 || m_pMeUserItem->dwMatchValue2 != 0))
        return false;
    // The link is known to be up by this point, so the comparison below gives false: a player in a
    // running game may not leave.
    if (!m_bLookonMode && m_pMeUserItem != nullptr && m_pMeUserItem->cbUserStatus == USER_PLAYING)
        return m_bLinked == 0;
    return true;
}

bool CClientKernel::AllowUserLookon(DWORD dwUserID, bool bAllowLookon) {
    // User id 0 sets the general choice. It is saved in the profile, from which OnIPCControl reads
    // it back to tell the server at the next start. Another id changes nothing here and is just
    // sent on.
    if (dwUserID == 0) {
        m_bAllowUserLookon = bAllowLookon ? 1 : 0;
        if (AfxGetApp() != nullptr) AfxGetApp()->WriteProfileInt(L"GameOption", L"AllowLookon", m_bAllowUserLookon);
    }
    // A looker-on has nothing to grant, so nothing is sent. The result is true in that case, and
    // also when the send fails.
    if (!m_bLookonMode) {
        tagLookonControl LookonControl = {};
        LookonControl.dwUserID = dwUserID;
        LookonControl.cbAllowLookon = bAllowLookon ? 1 : 0;
        SendSocketData(ROOM_MAIN_FRAME, ROOM_FRAME_LOOKON_CONTROL, &LookonControl, sizeof(LookonControl));
    }
    return true;
}

tagUserData* CClientKernel::GetUserData(WORD wChairID) {
    // Both bounds are needed: the chair count is taken as it comes from the room's table
    // configuration, while the array has MAX_KERNEL_CHAIR places. Null also stands for an empty
    // chair.
    if (wChairID >= MAX_KERNEL_CHAIR || wChairID >= m_TableInfo.wChairCount) return nullptr;
    return m_pUserItem[wChairID];
}

UINT CClientKernel::ShowMessageBox(const wchar_t* pszMessage, UINT uType) {
    return (UINT)ShowInformationEx(pszMessage, 30, uType, m_TableInfo.szServerName);
}

// Puts the command head in front of the data and passes both to the room as one relay packet,
// which the room is asked to hand to the game server. False covers a missing channel, refused
// arguments and a failed send.
bool CClientKernel::SendSocketData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) {
    IChannelService* pIChannelService = m_ChannelServiceModule.m_pInterface;
    if (pIChannelService == nullptr) return false;
    if (wDataSize > KERNEL_SEND_DATA_MAX) return Refuse(__LINE__);
    if (wDataSize > 0 && pData == nullptr) return Refuse(__LINE__);
    // The packet is not cleared, because the size given below ends right after the copied data;
    // with a body of 1 byte the head and that byte go out.
    tagRelayPacket RelayPacket;
    RelayPacket.CommandInfo.wMainCmdID = wMainCmdID;
    RelayPacket.CommandInfo.wSubCmdID = wSubCmdID;
    if (wDataSize > 0) memcpy(RelayPacket.cbBuffer, pData, wDataSize);
    return pIChannelService->SendData(IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_SERVER, &RelayPacket,
                                      (WORD)(sizeof(tagCommandHead) + wDataSize));
}

bool CClientKernel::SendSocketData(WORD wMainCmdID, WORD wSubCmdID) {
    return SendSocketData(wMainCmdID, wSubCmdID, nullptr, 0);
}

// Sends the command pair to the room itself, without the relay wrapping of SendSocketData. Size
// and pointer are passed on untested.
bool CClientKernel::SendProcessData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) {
    IChannelService* pIChannelService = m_ChannelServiceModule.m_pInterface;
    if (pIChannelService == nullptr) return false;
    return pIChannelService->SendData(wMainCmdID, wSubCmdID, pData, wDataSize);
}

bool CClientKernel::SendProcessData(WORD wMainCmdID, WORD wSubCmdID) {
    IChannelService* pIChannelService = m_ChannelServiceModule.m_pInterface;
    if (pIChannelService == nullptr) return false;
    return pIChannelService->SendData(wMainCmdID, wSubCmdID);
}

bool CClientKernel::SendUserReady(const void* pData, WORD wDataSize) {
    return SendSocketData(ROOM_MAIN_FRAME, ROOM_FRAME_USER_READY, pData, wDataSize);
}

bool CClientKernel::SendChatMessage(DWORD dwTargetUserID, const wchar_t* pszChatMessage, COLORREF crFontColor) {
    if (m_pMeUserItem == nullptr || pszChatMessage == nullptr) return false;
    tagFrameUserChat UserChat;
    memset(&UserChat, 0, sizeof(UserChat));
    // Longer text is cut at 511 characters, which leaves a place for the terminator in a buffer of
    // 512 such as the one the receiving side uses.
    size_t nLength = wcsnlen(pszChatMessage, 511);
    memcpy(UserChat.szChatMessage, pszChatMessage, nLength * sizeof(wchar_t));
    UserChat.szChatMessage[nLength] = 0;
    // The length is in bytes and includes the terminator: "abc" gives (3 + 1) * 2 = 8. The
    // receiver demands a body of exactly the head size plus this value, so the two must change
    // together.
    UserChat.wChatLength = (WORD)((nLength + 1) * sizeof(wchar_t));
    UserChat.crFontColor = crFontColor;
    UserChat.dwSendUserID = m_pMeUserItem->dwUserID;
    UserChat.dwTargetUserID = dwTargetUserID;
    return SendSocketData(ROOM_MAIN_FRAME, ROOM_FRAME_USER_CHAT, &UserChat,
                          (WORD)(FRAME_CHAT_HEAD_SIZE + UserChat.wChatLength));
}

// Turns real chairs into screen places so that the own chair always lands on place wChairCount /
// 2. Without an own record or a chair count the answer is 0.
WORD CClientKernel::SwitchViewChairID(WORD wChairID) {
    WORD wChairCount = m_TableInfo.wChairCount;
    if (m_pMeUserItem == nullptr || wChairCount == 0) return 0;
    if (wChairCount >= MAX_KERNEL_CHAIR) return (WORD)(wChairID % wChairCount);
    // With 4 chairs and own chair 1, chair 1 gives 1 + 4 + 2 - 1 = 6 and so place 2, chair 2 gives
    // place 3, and chair 0 gives 5 and so place 1. The added chair count keeps the sum from going
    // below zero when the own chair has the higher number.
    WORD wViewChair = (WORD)(wChairID + wChairCount + wChairCount / 2 - m_wChairID);
    return (WORD)(wViewChair % wChairCount);
}

// The kernel runs one clock at a time. Starting one stops the one before, and the sink hears the
// full count at once instead of after the first tick.
bool CClientKernel::SetGameTimer(WORD wChairID, UINT nTimerID, UINT nElapse) {
    if (m_hWnd == nullptr || m_pIClientKernelSink == nullptr) return Refuse(__LINE__);
    // This comes before the arguments are tested, so a call with an elapse of 0 returns false but
    // has still stopped the running clock.
    if (m_dwTimerID != 0) KillGameTimer(m_dwTimerID);
    // Id 0 stands for "no clock" and could never be stopped or ticked.
    if (wChairID >= m_TableInfo.wChairCount || nElapse == 0 || nTimerID == 0 || nTimerID > 0xFFFF) return false;
    m_dwTimerID = nTimerID;
    m_dwTimerSecondsLeft = nElapse;
    m_wTimerChairID = wChairID;
    // The elapse is a number of ticks of m_dwClockPeriod. The id is narrowed to 16 bits here,
    // which is why larger ones were turned away above.
    m_TimerEngine.SetTimer((WORD)nTimerID, m_dwClockPeriod);
    // The clock's fields are already set, so the sink may stop or replace the clock from inside
    // this call.
    m_pIClientKernelSink->OnEventTimer(wChairID, nElapse, nTimerID);
    return true;
}

// Id 0 stops whichever clock is running, while another id must match it. False means that nothing
// was stopped.
bool CClientKernel::KillGameTimer(UINT nTimerID) {
    if (m_dwTimerID == 0) return false;
    if (nTimerID != 0 && nTimerID != m_dwTimerID) return false;
    // Id and chair are copied because the fields are cleared before the sink is told. A sink that
    // starts a new clock from its handler therefore does not have it wiped out on return.
    UINT nRunningID = m_dwTimerID;
    WORD wChairID = m_wTimerChairID;
    m_TimerEngine.KillTimer((WORD)nRunningID);
    m_dwTimerID = 0;
    m_dwTimerSecondsLeft = 0;
    m_wTimerChairID = INVALID_CHAIR;
    // The sink hears of the stop when the chair is still taken; if the user has left, the clock
    // ends silently.
    if (wChairID < m_TableInfo.wChairCount && GetUserData(wChairID) != nullptr && m_pIClientKernelSink != nullptr)
        m_pIClientKernelSink->OnEventTimerKill(wChairID, nRunningID);
    return true;
}

void CClientKernel::OnTimer(UINT_PTR nIDEvent) {
    // A tick already queued when its clock was stopped or replaced by one with another id ends up
    // here too and is not counted.
    if (m_dwTimerID == 0 || nIDEvent != m_dwTimerID) {
        Default();
        return;
    }
    // The count stands still in these cases, but the engine's timer keeps running.
    if (!m_bActive || m_wTimerChairID == INVALID_CHAIR || m_pIClientKernelSink == nullptr) return;
    if (m_dwTimerSecondsLeft > 0) m_dwTimerSecondsLeft--;
    // The sink may stop or replace the clock during the call, so the id is kept and compared
    // afterwards. That keeps a new clock under another id from being killed by the old one's last
    // tick.
    UINT nTimerID = m_dwTimerID;
    bool bGoOn = m_pIClientKernelSink->OnEventTimer(m_wTimerChairID, m_dwTimerSecondsLeft, nTimerID);
    // With an elapse of 3 the sink sees 3 from SetGameTimer, then 2, 1 and 0 from the ticks, and
    // after the 0 the clock is stopped. A false from the sink ends it sooner.
    if ((m_dwTimerSecondsLeft == 0 || !bGoOn) && m_dwTimerID == nTimerID) KillGameTimer(nTimerID);
}

tagUserData* CClientKernel::SearchUserItem(const wchar_t* pszUserName) {
    if (pszUserName == nullptr) return nullptr;
    for (size_t i = 0; i < m_UserItemPool.GetActiveCount(); i++) {
        tagUserData* pUserData = m_UserItemPool.EnumActiveItem(i);
        // The display name is compared because szNickName may hold the common hidden name. Case is
        // ignored and the first match wins.
        if (_wcsicmp(pUserData->szDisplayName, pszUserName) == 0) return pUserData;
    }
    return nullptr;
}

tagUserData* CClientKernel::SearchUserItem(DWORD dwUserID) { return m_UserItemPool.SearchActiveItem(dwUserID); }

tagUserData* CClientKernel::EnumLookonUserItem(WORD wIndex) {
    if (wIndex >= m_UserItemLookon.GetCount()) return nullptr;
    return m_UserItemLookon[wIndex];
}

// Walks active users in the order they became active, seated or not. Null marks the end, so a
// caller can count up until it appears.
tagUserData* CClientKernel::EnumUserItem(WORD wIndex) { return m_UserItemPool.EnumActiveItem(wIndex); }

void CClientKernel::InsertSystemString(const wchar_t* pszString) {
    if (m_pIMessageProxy != nullptr) m_pIMessageProxy->InsertSystemString(pszString, 0);
}

// ---------------------------------------------------------------------------
// Channel messages

bool CClientKernel::OnChannelMessage(const IPC_Head* pHead, const void* pData, WORD wDataSize, HWND hWndSend) {
    // A system message that closes the game clears m_bActive. Messages that come after it are
    // dropped here but reported as handled.
    if (!m_bActive) return true;
    if (pHead == nullptr || (wDataSize > 0 && pData == nullptr)) return Refuse(__LINE__);
    // The handlers below use the sink without testing it and rely on this check.
    if (m_pIClientKernelSink == nullptr) return Refuse(__LINE__);
    // The sink sees a message first, and a true from it keeps the message from the kernel. A sink
    // that takes configuration or user messages for itself leaves the kernel's own tables
    // unchanged.
    if (m_pIClientKernelSink->OnEventProcess(pHead, pData, wDataSize, hWndSend)) return true;

    switch (pHead->wMainCmdID) {
    case IPC_MAIN_RELAY:
        // A false from a relayed message ends the game, whether its body was refused, its command
        // was unknown or the sink rejected the scene. The other message groups just pass their
        // result back to the channel.
        if (!OnIPCRelay(pHead, pData, wDataSize)) {
            m_bLinked = 0;
            m_pIClientKernelSink->OnCloseGameFrame(true);
        }
        return true;
    case IPC_MAIN_SETUP:
        return OnIPCConfig(pHead, pData, wDataSize);
    case IPC_MAIN_PLAYER:
        return OnIPCUser(pHead, pData, wDataSize);
    case IPC_MAIN_PROCESS:
        return OnIPCControl(pHead, pData, wDataSize);
    case IPC_MAIN_MATCH:
        return OnIPCMatch(pHead, pData, wDataSize);
    }
    return false;
}

bool CClientKernel::OnIPCRelay(const IPC_Head* pHead, const void* pData, WORD wDataSize) {
    if (!m_bActive) return true;
    if (pHead->wSubCmdID != IPC_SUB_RELAY_TO_GAME || wDataSize < sizeof(tagCommandHead)) return Refuse(__LINE__);
    tagCommandHead Command;
    // The head is copied out because the bytes need not be aligned for the structure; the handlers
    // below copy their bodies for the same reason.
    memcpy(&Command, pData, sizeof(Command));
    WORD wBodySize = (WORD)(wDataSize - sizeof(tagCommandHead));
    // A command without data gets a null body, so a handler has to test the size before it reads.
    const BYTE* pcbBody = wBodySize > 0 ? static_cast<const BYTE*>(pData) + sizeof(tagCommandHead) : nullptr;
    // The sink gets game server commands first. Frame commands it leaves go to OnFrameMessage, and
    // what is left over returns false and so closes the frame.
    if (m_pIClientKernelSink->OnEventSocket(&Command, pcbBody, wBodySize)) return true;
    if (Command.wMainCmdID == ROOM_MAIN_FRAME) return OnFrameMessage(Command.wSubCmdID, pcbBody, wBodySize);
    return false;
}

bool CClientKernel::OnFrameMessage(WORD wSubCmdID, const void* pData, WORD wDataSize) {
    const BYTE* pcbData = static_cast<const BYTE*>(pData);
    switch (wSubCmdID) {
    case ROOM_FRAME_PARTY_INVITE: {
        // The smallest invitation has an id of 2 bytes and a lone terminator, 4 bytes in all.
        if (wDataSize < sizeof(WORD) + sizeof(wchar_t)) return Refuse(__LINE__);
        size_t nRoom = (wDataSize - sizeof(WORD)) / sizeof(wchar_t);
        const BYTE* pcbText = pcbData + sizeof(WORD);
        // Characters are put together from two bytes, low byte first, because the text need not be
        // aligned.
        size_t nLength = 0;
        while (nLength < nRoom && (pcbText[2 * nLength] | (pcbText[2 * nLength + 1] << 8)) != 0) nLength++;
        // The text must have its terminator, and the body must end right behind it: "abc" needs 2
        // + 6 + 2 = 10 bytes, which is 4 + 2 * 3.
        if (nLength == nRoom || wDataSize != 4 + 2 * nLength) return Refuse(__LINE__);
        wchar_t szText[KERNEL_SEND_DATA_MAX / 2 + 1];
        CopyBodyText(szText, KERNEL_SEND_DATA_MAX / 2, pcbText, nLength * sizeof(wchar_t));
        WORD wPartyID;
        memcpy(&wPartyID, pcbData, sizeof(wPartyID));
        if (ShowMessageBox(szText, MB_OKCANCEL) == IDOK)
            CGlobalOption::OpenPage(g_GlobalOption.GetPartyAddress(wPartyID, this));
        return true;
    }
    case ROOM_FRAME_LOOKON_CONTROL: {
        if (wDataSize != sizeof(tagLookonControl)) return Refuse(__LINE__);
        // Only a looker-on is affected. A player's copy of the message is checked for size,
        // ignored and reported as handled, so the link stays up.
        if (m_bLookonMode) {
            tagLookonControl LookonControl;
            memcpy(&LookonControl, pData, sizeof(LookonControl));
            m_bAllowLookon = LookonControl.cbAllowLookon == 1 ? 1 : 0;
            m_pIClientKernelSink->OnEventLookonChanged(true, nullptr, 0);
            InsertSystemString(m_bAllowLookon ? L"您被允许观看玩家游戏" : L"您被禁止观看玩家游戏");
        }
        return true;
    }
    case ROOM_FRAME_GAME_STATUS: {
        if (wDataSize != sizeof(tagGameStatus)) return Refuse(__LINE__);
        tagGameStatus GameStatus;
        memcpy(&GameStatus, pData, sizeof(GameStatus));
        // The status is kept for the scene message, which carries none of its own. The server has
        // to send this one first, or the sink gets the scene with an older status.
        m_bGameStatus = GameStatus.cbGameStatus;
        m_bAllowLookon = GameStatus.cbAllowLookon;
        m_pIClientKernelSink->OnEventMatchInfo(0, 0, false, GameStatus.lBaseMultiple);
        return true;
    }
    case ROOM_FRAME_GAME_SCENE:
        // The sink's answer is returned as it is, so a scene the sink rejects closes the frame.
        return m_pIClientKernelSink->OnEventGameScene(m_bGameStatus, m_bLookonMode != 0, pData, wDataSize);
    case ROOM_FRAME_USER_CHAT: {
        // The body may be shorter than the structure, so the bounds are tested before the copy and
        // the text length is trusted for nothing until it matches the body size below.
        if (wDataSize < FRAME_CHAT_HEAD_SIZE || wDataSize > sizeof(tagFrameUserChat)) return Refuse(__LINE__);
        tagFrameUserChat UserChat;
        memcpy(&UserChat, pData, wDataSize);
        if (wDataSize != FRAME_CHAT_HEAD_SIZE + UserChat.wChatLength) return Refuse(__LINE__);
        wchar_t szChat[512];
        // The text is taken from the body, not from UserChat, whose part behind the copied bytes
        // has no set value.
        CopyBodyText(szChat, 511, pcbData + FRAME_CHAT_HEAD_SIZE, UserChat.wChatLength);
        const tagUserData* pSendUser = SearchUserItem(UserChat.dwSendUserID);
        // A line from a user who is not known here is dropped, and true keeps the link up.
        if (pSendUser == nullptr) return true;
        // Null reaches the sink both for a line to the whole table and for a target who is not
        // known here.
        const tagUserData* pRecvUser = UserChat.dwTargetUserID != 0 ? SearchUserItem(UserChat.dwTargetUserID) : nullptr;
        m_pIClientKernelSink->OnEventUserChat(pSendUser, pRecvUser, szChat, UserChat.crFontColor);
        return true;
    }
    case ROOM_FRAME_SYSTEM_MESSAGE:
        return OnFrameSystemMessage(pData, wDataSize);
    case ROOM_FRAME_MEDAL_NOTICE: {
        if (wDataSize <= 12) return Refuse(__LINE__);
        DWORD dwMedal, dwMedalTotal;
        WORD wTextBytes;
        memcpy(&dwMedal, pcbData, 4);
        memcpy(&dwMedalTotal, pcbData + 4, 4);
        memcpy(&wTextBytes, pcbData + 8, 2);
        if (wDataSize != 12 + wTextBytes) return Refuse(__LINE__);
        wchar_t szText[512];
        CopyBodyText(szText, 511, pcbData + 10, wTextBytes);
        // When the server sends no text, one is made from the two medal counts.
        if (szText[0] == 0) {
            _snwprintf(szText, 511, L"恭喜您获得 %ld 枚奖牌，目前您的奖牌总数为 %ld 枚", (long)dwMedal, (long)dwMedalTotal);
            szText[511] = 0;
        }
        m_pIClientKernelSink->OnEventPrizeMsg(szText);
        return true;
    }
    case ROOM_FRAME_MATCH_INFO: {
        if (wDataSize != sizeof(tagMatchInfo)) return Refuse(__LINE__);
        tagMatchInfo MatchInfo;
        memcpy(&MatchInfo, pData, sizeof(MatchInfo));
        m_pIClientKernelSink->OnEventMatchInfo(MatchInfo.cbTurnCount, MatchInfo.cbGameCount, MatchInfo.cbScoreOut != 0,
                                               MatchInfo.lBaseMultiple);
        return true;
    }
    case ROOM_FRAME_MATCH_PRIZE:
        return OnFrameMatchPrize(pData, wDataSize);
    }
    return false;
}

// The body holds the flags, the text length in bytes and the text. Several flags can be set
// together, and each is acted on in turn.
bool CClientKernel::OnFrameSystemMessage(const void* pData, WORD wDataSize) {
    if (wDataSize <= 4) return Refuse(__LINE__);
    const BYTE* pcbData = static_cast<const BYTE*>(pData);
    WORD wFlags, wTextBytes;
    memcpy(&wFlags, pcbData, 2);
    memcpy(&wTextBytes, pcbData + 2, 2);
    // Six bytes of text, for instance, need a body of exactly 10.
    if (wDataSize != 4 + wTextBytes) return Refuse(__LINE__);
    wchar_t szText[KERNEL_SEND_DATA_MAX / 2 + 1];
    CopyBodyText(szText, KERNEL_SEND_DATA_MAX / 2, pcbData + 4, wTextBytes);

    IClientKernelSink* pISink = m_pIClientKernelSink;
    if (wFlags & SMT_CLOSE_GAME) {
        // Kernel and channel are shut down before the text is shown, so room messages that come in
        // while a box is open are dropped by OnChannelMessage.
        m_bActive = 0;
        m_bLinked = 0;
        KillGameTimer(0);
        if (m_ChannelServiceModule.m_pInterface != nullptr) m_ChannelServiceModule.m_pInterface->ShutChannel(true, true);
    }
    if (wFlags & SMT_SCROLL) pISink->OnEventScrollMessage(szText);
    // A broadcast takes the place of the information line and the message box, even when their
    // flags are set as well.
    if (wFlags & SMT_BROADCAST) {
        pISink->OnEventBroadcastMsg(szText);
    } else {
        if (wFlags & SMT_INFO) InsertSystemString(szText);
        if (wFlags & SMT_EJECT) ShowMessageBox(szText, MB_ICONINFORMATION);
    }
    // The frame closes last, after the text has been shown. The method still returns true; a false
    // would make OnChannelMessage close the frame a second time.
    if (wFlags & SMT_CLOSE_GAME) pISink->OnCloseGameFrame(true);
    return true;
}

// Shows a prize twice, as lines through the message proxy and as a diploma over the game view.
// Either part can be absent, and the result stays true so that a missing window does not cost the
// link.
bool CClientKernel::OnFrameMatchPrize(const void* pData, WORD wDataSize) {
    if (wDataSize < sizeof(tagMatchPrizeHead) || wDataSize >= FRAME_MATCH_PRIZE_LIMIT) return Refuse(__LINE__);
    tagMatchPrizeHead Prize;
    memcpy(&Prize, pData, sizeof(Prize));
    wchar_t szPrizeText[PRIZE_TEXT_MAX + 1];
    // What follows the head is the prize text. It may be empty, and it is cut at PRIZE_TEXT_MAX
    // characters.
    CopyBodyText(szPrizeText, PRIZE_TEXT_MAX, static_cast<const BYTE*>(pData) + sizeof(Prize),
                 wDataSize - sizeof(Prize));
    const wchar_t* pszNick = m_pMeUserItem != nullptr ? m_pMeUserItem->szNickName : L"";
    if (m_pIMessageProxy != nullptr) {
        wchar_t szLine[256];
        auto Line = [&](const wchar_t* pszText) { m_pIMessageProxy->InsertFaceString(pszText, kPrizeColor, 0, true); };
        Line(L"\n----------------------------------");
        // Rank 0 means that no place was won, so the line without a rank is used. Amounts of zero
        // are left out below in the same way.
        if (Prize.wRank != 0)
            _snwprintf(szLine, 255, L"    %s，恭喜您在“%s”比赛中获得了第 %d 名！奖品如下：", pszNick,
                       m_TableInfo.szServerName, (int)Prize.wRank);
        else
            _snwprintf(szLine, 255, L"    %s，恭喜您在“%s”比赛中获得奖品如下：", pszNick, m_TableInfo.szServerName);
        // _snwprintf writes no terminator when the text fills the count it is given, so the last
        // place is set by hand. The other formatted texts here do the same.
        szLine[255] = 0;
        Line(szLine);
        if (Prize.dwMedal != 0) {
            _snwprintf(szLine, 255, L"    ◆ %ld 奖牌", (long)Prize.dwMedal);
            Line(szLine);
        }
        if (Prize.dwGold != 0) {
            _snwprintf(szLine, 255, L"    ◆ %d 金币", (int)Prize.dwGold);
            Line(szLine);
        }
        if (Prize.dwExperience != 0) {
            _snwprintf(szLine, 255, L"    ◆ %d 经验", (int)Prize.dwExperience);
            Line(szLine);
        }
        if (Prize.wChampionCount != 0) {
            _snwprintf(szLine, 255, L"您在本次赛事中曾荣获过 %d 次“冠军”，加油！", (int)Prize.wChampionCount);
            Line(szLine);
        }
        Line(L"----------------------------------");
    }

    // The diploma over the game view, the frame's child window.
    HWND hWndView = m_hWndFrame != nullptr ? ::GetDlgItem(m_hWndFrame, IDC_FRAME_VIEW) : nullptr;
    if (hWndView == nullptr) return true;
    CPrizeDiploma* pDiploma = CPrizeDiploma::GetProcessDiploma();
    // The window is created for the first prize and used again for later ones, which just replace
    // its contents.
    if (pDiploma->GetSafeHwnd() == nullptr &&
        !pDiploma->CreateNotice(CWnd::FromHandle(hWndView), CWnd::FromHandle(m_hWndFrame)))
        return true;
    pDiploma->SetMatchName(m_TableInfo.szServerName);
    pDiploma->SetPrizeInfo(pszNick, Prize.wRank, Prize.dwMedal, Prize.dwGold, Prize.dwExperience, Prize.wChampionCount,
                           szPrizeText);
    pDiploma->ShowWindow(SW_SHOW);
    return true;
}

// Takes over who the own user is, where he sits and what kind of room this is. It has to come
// before the users enter: ActiveUserItem compares ids with m_dwUserID, and while the chair count
// is still 0 no chair is valid.
bool CClientKernel::OnIPCConfig(const IPC_Head* pHead, const void* pData, WORD wDataSize) {
    if (pHead->wMainCmdID != IPC_MAIN_SETUP || pHead->wSubCmdID != IPC_SUB_TABLE_CONFIG) return Refuse(__LINE__);
    // A longer body is accepted and its extra bytes are ignored.
    if (wDataSize < sizeof(tagTableConfig)) return Refuse(__LINE__);
    tagTableConfig Config;
    memcpy(&Config, pData, sizeof(Config));

    m_dwUserID = Config.dwUserID;
    m_wTableID = Config.wTableID;
    m_wChairID = Config.wChairID;
    m_TableInfo.wKindID = Config.wKindID;
    m_TableInfo.wServerID = Config.wServerID;
    m_TableInfo.wGameGenre = Config.wGameGenre;
    m_TableInfo.wChairCount = Config.wChairCount;
    memcpy(m_TableInfo.szKindName, Config.szKindName, sizeof(m_TableInfo.szKindName));
    // The names come as fixed arrays that may be filled to the last character, so a terminator is
    // forced in; the key below gets one too.
    m_TableInfo.szKindName[31] = 0;
    memcpy(m_TableInfo.szServerName, Config.szServerName, sizeof(m_TableInfo.szServerName));
    m_TableInfo.szServerName[15] = 0;
    m_TableInfo.wVideoValue1 = Config.wVideoValue1;
    m_TableInfo.dwVideoValue2 = Config.dwVideoValue2;
    m_TableInfo.dwLobbyVersion = Config.dwLobbyVersion;
    m_TableInfo.dwUserStationID = Config.dwUserStationID;
    m_TableInfo.dwLobbyStationID = Config.dwLobbyStationID;
    memcpy(m_TableInfo.szClientKey, Config.szClientKey, sizeof(m_TableInfo.szClientKey));
    m_TableInfo.szClientKey[32] = 0;
    m_dwServerFlags = Config.dwServerFlags;
    memcpy(m_cbServerOption, Config.cbOptionBlock, sizeof(m_cbServerOption));
    m_dwMatchType = Config.dwMatchType;
    // The framework's process-wide values.
    g_GlobalOption.m_wGameGenre = Config.wGameGenre;
    // This flag follows an option byte, whereas the masking in OnIPCUser follows the server flags;
    // the two are set separately.
    g_GlobalOption.m_cbHideUserInfo = Config.cbOptionBlock[1] != 0 ? 1 : 0;
    g_GlobalOption.m_wKindID = Config.wKindID;
    g_GlobalOption.m_dwServerOption = Config.dwServerFlags;
    g_GlobalOption.m_dwUserID = Config.dwUserID;
    g_GlobalOption.m_wPlayersToStart = Config.wMatchPlayers;
    g_GlobalOption.m_dwMatchType = Config.dwMatchType;
    g_GlobalOption.m_wStageGames = Config.wMatchGames;
    g_GlobalOption.m_dwMinGold = Config.dwMatchMinGold;
    // The own user id as web pages take it.
    wchar_t szUserID[16];
    _snwprintf(szUserID, 15, L"%ld", (long)m_dwUserID);
    szUserID[15] = 0;
    // A failed conversion leaves an empty string instead of a half-written id.
    if (!CZQEncrypt::XorEncrypt(szUserID, g_GlobalOption.m_szClientUID, ARRAYSIZE(g_GlobalOption.m_szClientUID)))
        g_GlobalOption.m_szClientUID[0] = 0;

    if (VideoService() != nullptr)
        VideoService()->SetVideoServiceInfo(m_dwUserID, m_TableInfo.dwVideoValue2, m_TableInfo.wVideoValue1);

    if (m_hWndFrame != nullptr) {
        wchar_t szTitle[128];
        // Match titles leave out the table. Elsewhere it is shown counting from 1, so table id 4
        // reads as 5.
        if (IsMatchRoom())
            _snwprintf(szTitle, 127, L"%s ［ %s ］", m_TableInfo.szKindName, m_TableInfo.szServerName);
        else
            _snwprintf(szTitle, 127, L"%s ［ %s - 第 %d 桌 ］", m_TableInfo.szKindName, m_TableInfo.szServerName,
                       (int)m_wTableID + 1);
        szTitle[127] = 0;
        ::SetWindowTextW(m_hWndFrame, szTitle);
    }
    return true;
}

// Keeps the user records in step with the room. Entering fills a record and hands it to
// ActiveUserItem, status and score changes go through the update methods, and an unknown sub
// command is refused.
bool CClientKernel::OnIPCUser(const IPC_Head* pHead, const void* pData, WORD wDataSize) {
    const bool bHideUsers = (m_dwServerFlags & SERVER_OPTION_HIDE_USERS) != 0;
    switch (pHead->wSubCmdID) {
    case IPC_SUB_PLAYER_ENTER: {
        if (wDataSize < sizeof(tagPlayerEnterHead)) return Refuse(__LINE__);
        tagPlayerEnterHead Head;
        memcpy(&Head, pData, sizeof(Head));
        tagUserData UserData;
        memset(&UserData, 0, sizeof(UserData));
        UserData.cbFaceID = Head.cbFaceID;
        UserData.cbCustomFaceVer = Head.cbCustomFaceVer;
        UserData.dwUserID = Head.dwUserID;
        UserData.cbGender = Head.cbGender;
        UserData.cbMemberOrder = Head.cbMemberOrder;
        UserData.cbMasterOrder = Head.cbMasterOrder;
        UserData.dwUserRight = Head.dwUserRight;
        UserData.dwMasterRight = Head.dwMasterRight;
        UserData.dwMatchValue1 = Head.dwMatchValue1;
        UserData.dwMatchValue2 = Head.dwMatchValue2;
        UserData.wRankOrder = Head.wRankOrder;
        UserData.wTableID = Head.wTableID;
        UserData.wChairID = Head.wChairID;
        UserData.cbUserStatus = Head.cbUserStatus;
        UserData.lGold = Head.lGold;
        // The hidden fields keep the real values, because the block below blanks the shown ones
        // when the room hides its users.
        UserData.lScore = UserData.lHiddenScore = Head.lScore;
        UserData.dwCharm = UserData.dwHiddenCharm = Head.dwCharm;
        UserData.lLevelScore = UserData.lHiddenLevelScore = Head.lLevelScore;
        UserData.dwWinCount = Head.dwWinCount;
        UserData.dwLostCount = Head.dwLostCount;
        UserData.dwDrawCount = Head.dwDrawCount;
        UserData.dwFleeCount = Head.dwFleeCount;
        UserData.dwExperience = Head.dwExperience;
        UserData.dwMedal = Head.dwMedal;
        if (bHideUsers) {
            UserData.cbFaceID = 0;
            UserData.cbCustomFaceVer = 0;
            UserData.lScore = 0;
            UserData.lLevelScore = 0;
            UserData.dwCharm = 0;
        }

        // The head is followed by a run of items, each with its own type and size, of which the
        // texts known here are read.
        CDescribeReader Reader(static_cast<const BYTE*>(pData) + sizeof(Head), (WORD)(wDataSize - sizeof(Head)));
        while (true) {
            tagDescribeHead Describe;
            const void* pItem = Reader.GetNextDescribe(&Describe);
            // Type 0 marks the end of the items and is the way out of this loop.
            if (Describe.cbDataDescribe == 0) break;
            if (Describe.wDataSize > USER_DESCRIBE_TEXT_MAX) continue;
            switch (Describe.cbDataDescribe) {
            case DTP_USER_NICKNAME:
                // The display name is copied before the nickname may be replaced below, so
                // SearchUserItem can still find a masked user by his real name.
                if (CopyDescribeString(UserData.szNickName, 32, pItem, Describe))
                    memcpy(UserData.szDisplayName, UserData.szNickName, sizeof(UserData.szDisplayName));
                break;
            case DTP_USER_SIGNATURE:
                CopyDescribeString(UserData.szSignature, 32, pItem, Describe);
                break;
            case DTP_USER_COMMUNITY:
                CopyDescribeString(UserData.szCommunity, 32, pItem, Describe);
                break;
            }
        }
        // Others are masked unless the own user has a master order. The own nickname always stays,
        // and the own record must already exist for the test to be made.
        if (bHideUsers && m_pMeUserItem != nullptr && UserData.dwUserID != m_dwUserID &&
            m_pMeUserItem->cbMasterOrder == 0)
            wcscpy(UserData.szNickName, kHiddenName);

        // A user arriving as seated while the kernel looks on in a match room starts a new table,
        // so the old users are cleared out. This has to come before the new record is added, or it
        // would be thrown away with them.
        if (IsMatchRoom() && m_bLookonMode && UserData.cbUserStatus == USER_SEATED) ResetClientKernel();
        ActiveUserItem(UserData, Head.cbOwnTable);
        if (UserData.dwUserID == m_dwUserID) m_pIClientKernelSink->OnEventScoreOrder(Head.wUserCount, Head.wRankOrder);
        return true;
    }
    case IPC_SUB_PLAYER_STATUS: {
        if (wDataSize < sizeof(tagPlayerStatus)) return Refuse(__LINE__);
        tagPlayerStatus Status;
        memcpy(&Status, pData, sizeof(Status));
        // The sink hears of the new status while the record is still active; removing the user
        // comes afterwards. An unknown user ends the handling here.
        if (!UpdateUserStatus(Status.dwUserID, Status.cbUserStatus, Status.dwMatchValue1, Status.dwMatchValue2, false))
            return false;
        if (Status.cbUserStatus == USER_NONE || Status.cbUserStatus == USER_FREE) {
            if (Status.dwUserID == m_dwUserID) {
                // When the own user leaves in a match room, a match type other than 1 resets just
                // the frame and keeps the kernel's records. In the remaining cases the kernel
                // forgets the whole table, and with another user's departure just that record
                // goes.
                if (IsMatchRoom() && m_dwMatchType != 1)
                    m_pIClientKernelSink->OnResetGameFrame(true);
                else
                    ResetClientKernel();
            } else {
                DeleteUserItem(Status.dwUserID);
            }
        }
        // Turning into a looker-on in a match room also empties the table. Status and chair are
        // then set afresh when the own user enters again.
        if (IsMatchRoom() && Status.dwUserID == m_dwUserID && Status.cbUserStatus == USER_LOOKON) ResetClientKernel();
        return true;
    }
    case IPC_SUB_PLAYER_SCORE: {
        if (wDataSize < sizeof(tagPlayerScore)) return Refuse(__LINE__);
        tagPlayerScore Score;
        memcpy(&Score, pData, sizeof(Score));
        return UpdateUserScore(Score.dwUserID, Score.UserScore);
    }
    case IPC_SUB_TABLE_STARTED:
    case IPC_SUB_TABLE_ENDED: {
        // The count from the room can be larger than the seat array, so it is held to the array's
        // size.
        WORD wChairCount = m_TableInfo.wChairCount < MAX_KERNEL_CHAIR ? m_TableInfo.wChairCount : MAX_KERNEL_CHAIR;
        for (WORD i = 0; i < wChairCount; i++) {
            // Nothing in the records changes. The start or end of a game is passed on by
            // announcing the seated users again.
            if (m_pUserItem[i] != nullptr) m_pIClientKernelSink->OnEventUserStatus(m_pUserItem[i], i, false, true, false);
        }
        return true;
    }
    case IPC_SUB_PLAYER_ORDER: {
        if (wDataSize != sizeof(tagPlayerOrder)) return Refuse(__LINE__);
        tagPlayerOrder Order;
        memcpy(&Order, pData, sizeof(Order));
        tagUserData* pUserData = SearchUserItem(Order.dwUserID);
        if (pUserData == nullptr) return false;
        pUserData->wRankOrder = Order.wRankOrder;
        // Status and match values are handed back unchanged; the call is there to tell the sink of
        // the new rank, with the refresh flag set.
        UpdateUserStatus(Order.dwUserID, pUserData->cbUserStatus, pUserData->dwMatchValue1, pUserData->dwMatchValue2,
                         true);
        if (Order.dwUserID == m_dwUserID) m_pIClientKernelSink->OnEventScoreOrder(Order.wUserCount, Order.wRankOrder);
        return true;
    }
    }
    return Refuse(__LINE__);
}

bool CClientKernel::OnIPCControl(const IPC_Head* pHead, const void* pData, WORD wDataSize) {
    switch (pHead->wSubCmdID) {
    case IPC_SUB_SETUP_DONE: {
        // The choice saved by AllowUserLookon is read once the room has finished its set-up, and
        // is sent to the game server. Without a saved value looking on is off.
        UINT nAllow = AfxGetApp() != nullptr ? AfxGetApp()->GetProfileInt(L"GameOption", L"AllowLookon", 0) : 0;
        m_bAllowUserLookon = nAllow != 0 ? 1 : 0;
        BYTE cbAllow = m_bAllowUserLookon;
        SendSocketData(ROOM_MAIN_FRAME, ROOM_FRAME_OPTION, &cbAllow, sizeof(cbAllow));
        return true;
    }
    case IPC_SUB_QUIT_GAME: {
        // The link is marked as gone first, so that IsAllowQuitGame answers true if the sink asks
        // while it closes the frame.
        m_bLinked = 0;
        if (m_ChannelServiceModule.m_pInterface != nullptr) m_ChannelServiceModule.m_pInterface->ShutChannel(false, false);
        m_pIClientKernelSink->OnCloseGameFrame(true);
        return true;
    }
    }
    return Refuse(__LINE__);
}

bool CClientKernel::OnIPCMatch(const IPC_Head* pHead, const void* pData, WORD wDataSize) {
    if (pHead->wSubCmdID != IPC_SUB_MATCH_QUEUE || wDataSize != sizeof(tagMatchQueue)) return Refuse(__LINE__);
    tagMatchQueue Queue;
    memcpy(&Queue, pData, sizeof(Queue));
    return m_pIClientKernelSink->OnEventMatchLineUserCount(Queue.dwUserID, Queue.wQueuePos, (WORD)Queue.dwQueueCount);
}

// ---------------------------------------------------------------------------
// Users

bool CClientKernel::IsSameTable(const tagUserData* pUserData) const {
    // False without an own record, so DeleteUserItem has to ask before it clears that pointer.
    return m_pMeUserItem != nullptr && pUserData->wTableID == m_pMeUserItem->wTableID;
}

WORD CClientKernel::GetUserChair(const tagUserData* pUserData, bool* pbLookon) {
    if (pbLookon != nullptr) *pbLookon = pUserData->cbUserStatus == USER_LOOKON;
    return pUserData->wChairID;
}

// Adds a user or refreshes one already known, then files the record by place: a seat, the list of
// lookers-on, or just the pool. The sink is told in each of the three cases, and false means that
// the pool gave no record.
bool CClientKernel::ActiveUserItem(const tagUserData& UserData, BYTE cbOwnTable) {
    const WORD wChairCount = m_TableInfo.wChairCount;
    // A user without a valid table and chair is normally ignored, with true as the result. In a
    // match room a nonzero match value keeps him, since he may be waiting for a seat.
    if (UserData.wTableID == INVALID_TABLE || UserData.wChairID >= wChairCount) {
        if (!IsMatchRoom() || (UserData.dwMatchValue1 == 0 && UserData.dwMatchValue2 == 0)) return true;
    }
    // The own old record is removed by the full route, so the sink sees the user leave before he
    // enters again.
    if (IsMatchRoom() && UserData.dwUserID == m_dwUserID && m_pMeUserItem != nullptr && cbOwnTable != 0)
        DeleteUserItem(UserData.dwUserID);

    // A known user keeps his record, so a pointer to it held elsewhere shows the new data.
    tagUserData* pUserData = m_UserItemPool.SearchActiveItem(UserData.dwUserID);
    if (pUserData == nullptr) pUserData = m_UserItemPool.ActiveUserItem();
    if (pUserData == nullptr) return false;
    // A record entered again leaves its old place first.
    for (WORD i = 0; i < MAX_KERNEL_CHAIR; i++) {
        if (m_pUserItem[i] == pUserData) m_pUserItem[i] = nullptr;
    }
    // The list is walked from the end because RemoveAt moves the later entries down, and a walk
    // upwards would skip one.
    for (int i = m_UserItemLookon.GetCount() - 1; i >= 0; i--) {
        if (m_UserItemLookon[i] == pUserData) m_UserItemLookon.RemoveAt(i);
    }
    *pUserData = UserData;

    const bool bLookon = pUserData->cbUserStatus == USER_LOOKON;
    // Until the own record exists there is no table to compare with, so the room's mark is enough.
    // Users of other tables are filed in neither place and are found through the pool alone.
    if (cbOwnTable == 1 && (m_pMeUserItem == nullptr || pUserData->wTableID == m_pMeUserItem->wTableID)) {
        // The seat is tested again because a waiting match user gets past the first check without
        // one. He joins the lookers-on even if his status says otherwise, which also keeps the
        // seat index within the array.
        if (bLookon || pUserData->wTableID == INVALID_TABLE || pUserData->wChairID >= wChairCount ||
            pUserData->wChairID >= MAX_KERNEL_CHAIR)
            m_UserItemLookon.Add(pUserData);
        else
            m_pUserItem[pUserData->wChairID] = pUserData;
        // Only the own entry sets table, chair and looking-on mode for the whole kernel. Chat and
        // the chair turning wait for it.
        if (pUserData->dwUserID == m_dwUserID) {
            m_pMeUserItem = pUserData;
            m_wTableID = pUserData->wTableID;
            m_wChairID = pUserData->wChairID;
            m_bLookonMode = bLookon ? 1 : 0;
            if (!bLookon && VideoService() != nullptr) VideoService()->LoginVideoSystem();
        }
    }
    m_pIClientKernelSink->OnEventUserEnter(pUserData, pUserData->wChairID, bLookon, cbOwnTable != 0);
    return true;
}

// Looks through the seats, then the lookers-on and, in a match room, the rest of the pool, and
// removes the first record found. False means that the user was not known.
bool CClientKernel::DeleteUserItem(DWORD dwUserID) {
    WORD wChairCount = m_TableInfo.wChairCount < MAX_KERNEL_CHAIR ? m_TableInfo.wChairCount : MAX_KERNEL_CHAIR;
    for (WORD i = 0; i < wChairCount; i++) {
        tagUserData* pUserData = m_pUserItem[i];
        if (pUserData == nullptr || pUserData->dwUserID != dwUserID) continue;
        // This must be asked before the own record is forgotten, or the own user would never count
        // as being at the same table.
        bool bSameTable = IsSameTable(pUserData);
        m_pUserItem[i] = nullptr;
        // The record goes back to the pool before the sink sees it. Its contents stay readable
        // during the call, but the next user to enter may get the same record cleared and
        // refilled, so the sink must not keep the pointer.
        m_UserItemPool.FreeUserItem(pUserData);
        // The own record is given back: the kernel forgets it too.
        if (pUserData == m_pMeUserItem) {
            m_pMeUserItem = nullptr;
            m_wTableID = INVALID_TABLE;
            m_wChairID = INVALID_CHAIR;
        }
        m_pIClientKernelSink->OnEventUserLeave(pUserData, i, false, bSameTable);
        return true;
    }
    for (int i = 0; i < m_UserItemLookon.GetCount(); i++) {
        tagUserData* pUserData = m_UserItemLookon[i];
        if (pUserData->dwUserID != dwUserID) continue;
        bool bSameTable = IsSameTable(pUserData);
        // The record leaves the list before it is freed, so the list does not go on pointing at a
        // record that may soon belong to someone else.
        m_UserItemLookon.RemoveAt(i);
        m_UserItemPool.FreeUserItem(pUserData);
        if (pUserData == m_pMeUserItem) {
            m_pMeUserItem = nullptr;
            m_wTableID = INVALID_TABLE;
            m_wChairID = INVALID_CHAIR;
        }
        m_pIClientKernelSink->OnEventUserLeave(pUserData, pUserData->wChairID, true, bSameTable);
        return true;
    }
    // Match users waiting without a seat can be in the pool alone. They are reported as lookers-on
    // and as not at the same table.
    if (IsMatchRoom()) {
        tagUserData* pUserData = m_UserItemPool.SearchActiveItem(dwUserID);
        if (pUserData != nullptr) {
            m_UserItemPool.FreeUserItem(pUserData);
            if (pUserData == m_pMeUserItem) m_pMeUserItem = nullptr;
            m_pIClientKernelSink->OnEventUserLeave(pUserData, pUserData->wChairID, true, false);
            return true;
        }
    }
    return false;
}

bool CClientKernel::UpdateUserScore(DWORD dwUserID, const tagUserScore& UserScore) {
    tagUserData* pUserData = m_UserItemPool.SearchActiveItem(dwUserID);
    if (pUserData == nullptr) return false;
    // The old count is saved before it is overwritten, so that the notice below appears on a
    // change alone: going from 0 to 5 is announced, and a second message with 5 is not.
    DWORD dwOldCoupon = pUserData->dwCharmCoupon;
    pUserData->lGold = UserScore.lGold;
    pUserData->lBankScore = UserScore.lBankScore;
    pUserData->lScore = pUserData->lHiddenScore = UserScore.lScore;
    pUserData->lLevelScore = pUserData->lHiddenLevelScore = UserScore.lLevelScore;
    pUserData->dwCharm = pUserData->dwHiddenCharm = UserScore.dwCharm;
    pUserData->dwCharmCoupon = UserScore.dwCharmCoupon;
    pUserData->dwMedal = UserScore.dwMedal;
    pUserData->dwWinCount = UserScore.dwWinCount;
    pUserData->dwLostCount = UserScore.dwLostCount;
    pUserData->dwDrawCount = UserScore.dwDrawCount;
    pUserData->dwFleeCount = UserScore.dwFleeCount;
    pUserData->dwExperience = UserScore.dwExperience;
    if (pUserData == m_pMeUserItem && dwOldCoupon != UserScore.dwCharmCoupon) {
        wchar_t szText[128];
        _snwprintf(szText, 127, L"您当前的魅力券数目为：%ld，魅力券可以用来兑换金币哦！", (long)UserScore.dwCharmCoupon);
        szText[127] = 0;
        InsertSystemString(szText);
    }
    // The shown values are blanked after the real ones have gone into the hidden fields, and
    // before the sink gets the record.
    if (m_dwServerFlags & SERVER_OPTION_HIDE_USERS) {
        pUserData->lScore = 0;
        pUserData->lLevelScore = 0;
        pUserData->dwCharm = 0;
    }
    bool bLookon = false;
    WORD wChairID = GetUserChair(pUserData, &bLookon);
    m_pIClientKernelSink->OnEventUserScore(pUserData, wChairID, bLookon);
    return true;
}

// Stores the new status and tells the sink. The record is not moved between seat and looker-on
// list; that happens when the user enters again or is removed.
bool CClientKernel::UpdateUserStatus(DWORD dwUserID, BYTE cbUserStatus, DWORD dwMatchValue1, DWORD dwMatchValue2,
                                     bool bRefresh) {
    tagUserData* pUserData = m_UserItemPool.SearchActiveItem(dwUserID);
    if (pUserData == nullptr) return false;
    pUserData->cbUserStatus = cbUserStatus;
    pUserData->dwMatchValue1 = dwMatchValue1;
    pUserData->dwMatchValue2 = dwMatchValue2;
    bool bLookon = false;
    WORD wChairID = GetUserChair(pUserData, &bLookon);
    m_pIClientKernelSink->OnEventUserStatus(pUserData, wChairID, bLookon, pUserData == m_pMeUserItem, bRefresh);
    return true;
}

// Empties the table but keeps the channel, the table configuration and the own user id, so that
// the own user is recognised when he enters again. Once the kernel is inactive it does nothing.
void CClientKernel::ResetClientKernel() {
    if (!m_bActive) return;
    // The engine's timer is stopped directly instead of through KillGameTimer, so the sink gets no
    // separate notice for the clock.
    if (m_dwTimerID != 0) m_TimerEngine.KillTimer((WORD)m_dwTimerID);
    m_dwTimerID = 0;
    m_dwTimerSecondsLeft = 0;
    m_wTimerChairID = INVALID_CHAIR;
    for (int i = 0; i < m_UserItemLookon.GetCount(); i++) m_UserItemPool.FreeUserItem(m_UserItemLookon[i]);
    m_UserItemLookon.RemoveAll();
    for (WORD i = 0; i < MAX_KERNEL_CHAIR; i++) {
        if (m_pUserItem[i] != nullptr) m_UserItemPool.FreeUserItem(m_pUserItem[i]);
        m_pUserItem[i] = nullptr;
    }
    // The two loops have returned the filed records; this picks up those that were in the pool
    // alone, such as users of other tables.
    m_UserItemPool.FreeAllUserItem();
    // Until the own user enters again the kernel counts as looking on, which also lets the next
    // seated arrival in a match room reset the table.
    m_bLookonMode = 1;
    m_bGameStatus = 1;
    m_pMeUserItem = nullptr;
    m_wTableID = INVALID_TABLE;
    m_wChairID = INVALID_CHAIR;
    // No leave event is sent for the single users. The sink has to drop its user pointers in this
    // call, because the records are already free for reuse.
    if (m_pIClientKernelSink != nullptr) m_pIClientKernelSink->OnResetGameFrame(false);
}

// The C linkage keeps the exported name plain, so it can be looked up by that name when the
// library is loaded. The object it creates is ended through Release.
extern "C" TABLECORE_CLASS void* CreateClientKernel(const GUID& Guid, DWORD dwInterfaceVer) {
    return ZQCreateComponent<CClientKernel>(Guid, dwInterfaceVer);
}
