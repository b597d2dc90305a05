// The channel component: handshake, queue and delivery.
#include "components/courier/ChannelService.h"
#include "components/courier/Courier.h"

// Links a hidden window to one remote window and carries commands between them as copy data.
// Sending goes out directly, while a received message passes from OnCopyData through
// m_RecvCopyData to OnChannelMessage, which stores it and posts WM_CHANNEL_MESSAGE;
// OnChannelRecord then takes it out and calls the sinks. The main command IPC_MAIN_CHANNEL is kept
// for the open, accept and close handshake. Since a sink may shut or release the channel during
// its call, the order of steps around sink calls matters.
#define SOURCE_NAME L".\\ChannelService"

namespace {

// Tags the records in m_DataStorage; OnChannelRecord does not look at it, as this is the one kind
// stored.
const WORD kRecordIdentifier = 1;

// A queued record: the head (its size the data size), the sender, the data.
struct tagChannelRecord {
    IPC_Head Head;
    DWORD dwSender;
    BYTE cbData[IPC_PACKET_DATA_MAX];
};
// The bytes in front of the data. Only the used part of a record is stored, so 100 data bytes take
// 112 bytes in the queue.
const WORD kRecordHeadSize = sizeof(IPC_Head) + sizeof(DWORD);
static_assert(sizeof(tagChannelRecord) == 12 + IPC_PACKET_DATA_MAX, "record layout");

}  // namespace

BEGIN_MESSAGE_MAP(CChannelService, CWnd)
    ON_WM_COPYDATA()
    ON_MESSAGE(WM_CHANNEL_MESSAGE, OnChannelRecord)
END_MESSAGE_MAP()

CChannelService::CChannelService()
    : m_hWndRemote(nullptr), m_pIChannelEventSink(nullptr), m_pIChannelMessageSink(nullptr), m_nNotifyDepth(0),
      m_bReleasePending(false) {
    m_RecvCopyData.SetChannelMessageSink(static_cast<IChannelService*>(this));
}

// Tells the remote side about the close but raises no OnChannelShut. The close goes out while
// m_hWnd still exists, because that handle names the sender. The last call covers a window that is
// left without a remote.
CChannelService::~CChannelService() {
    if (m_hWndRemote != nullptr) {
        CIPCSendCopyData SendCopyData(m_hWndRemote, m_hWnd);
        SendCopyData.SendData(IPC_MAIN_CHANNEL, IPC_SUB_CHANNEL_CLOSE);
        DestroyChannelWindow();
        m_hWndRemote = nullptr;
        m_DataStorage.RemoveData(false);
    }
    DestroyChannelWindow();
}

// Frees the object with delete, so it must have been created with new. Only a release inside
// OnChannelShut is put off; from other sink calls the object is gone at once.
bool CChannelService::Release() {
    if (!IsValid()) return true;
    // Released from inside OnChannelShut: ShutChannel frees the object when
    // it is done with it.
    if (m_nNotifyDepth > 0) {
        m_bReleasePending = true;
        return true;
    }
    delete this;
    return true;
}

bool CChannelService::IsValid() { return ZQIsValidAddress(this, sizeof(CChannelService), true); }

void* CChannelService::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(IChannelService, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE(IChannelMessageSink, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE_IZQUNKNOWN(IChannelService, Guid, dwQueryVer);
    return nullptr;
}

bool CChannelService::BindEventSink(IZQUnknown* pIUnknownEx) {
    // A failed query also drops the sink bound before. The sink is kept as a plain pointer, so it
    // has to outlive its use here.
    m_pIChannelEventSink = ZQ_QUERY_SINK(pIUnknownEx, IChannelEventSink);
    return m_pIChannelEventSink != nullptr;
}

bool CChannelService::BindMessageSink(IZQUnknown* pIUnknownEx) {
    m_pIChannelMessageSink = ZQ_QUERY_SINK(pIUnknownEx, IChannelMessageSink);
    return m_pIChannelMessageSink != nullptr;
}

void* CChannelService::QueryEventSink(const IID& Guid, DWORD dwQueryVer) {
    if (m_pIChannelEventSink == nullptr) return nullptr;
    return m_pIChannelEventSink->QueryInterface(Guid, dwQueryVer);
}

void* CChannelService::QueryMessageSink(const IID& Guid, DWORD dwQueryVer) {
    if (m_pIChannelMessageSink == nullptr) return nullptr;
    return m_pIChannelMessageSink->QueryInterface(Guid, dwQueryVer);
}

// True means that a remote window is recorded, not that it has accepted; bCheckWindow also asks
// whether that window still exists.
bool CChannelService::IsConnect(bool bCheckWindow) {
    if (m_hWndRemote == nullptr) return false;
    return !bCheckWindow || ::IsWindow(m_hWndRemote);
}

bool CChannelService::OpenChannel(HWND hWndRemote) {
    // Set before anything is sent, because OnCopyData and OnChannelMessage take messages from this
    // window only.
    m_hWndRemote = hWndRemote;
    m_DataStorage.RemoveData(false);
    if (!CreateChannelWindow()) return false;
    CIPCSendCopyData SendCopyData(m_hWndRemote, m_hWnd);
    return SendCopyData.SendData(IPC_MAIN_CHANNEL, IPC_SUB_CHANNEL_OPEN);
}

// May free the object before it returns, if the sink released it in OnChannelShut, so a caller
// must not touch members afterwards. The remote handle and the window stay in place during the
// sink's call.
bool CChannelService::ShutChannel(bool bNotifyRemote, bool bNotifyEvent) {
    if (m_hWndRemote == nullptr) return false;
    HWND hWndRemote = m_hWndRemote;
    if (bNotifyRemote) {
        CIPCSendCopyData SendCopyData(hWndRemote, m_hWnd);
        SendCopyData.SendData(IPC_MAIN_CHANNEL, IPC_SUB_CHANNEL_CLOSE);
    }
    if (bNotifyEvent && m_pIChannelEventSink != nullptr) {
        m_nNotifyDepth++;
        try {
            m_pIChannelEventSink->OnChannelShut(hWndRemote, true);
        } catch (...) {
        }
        // Reached after an exception too, since the catch swallows it; otherwise later releases
        // would be put off for good.
        m_nNotifyDepth--;
    }
    DestroyChannelWindow();
    m_hWndRemote = nullptr;
    m_DataStorage.RemoveData(false);
    // Has to come last. The remote handle is already cleared, so the destructor sends no second
    // close message.
    if (m_nNotifyDepth == 0 && m_bReleasePending) delete this;
    return true;
}

bool CChannelService::SendData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) {
    if (m_hWndRemote == nullptr) return false;
    CIPCSendCopyData SendCopyData(m_hWndRemote, m_hWnd);
    return SendCopyData.SendData(wMainCmdID, wSubCmdID, pData, wDataSize);
}

bool CChannelService::SendData(WORD wMainCmdID, WORD wSubCmdID) {
    if (m_hWndRemote == nullptr) return false;
    CIPCSendCopyData SendCopyData(m_hWndRemote, m_hWnd);
    return SendCopyData.SendData(wMainCmdID, wSubCmdID);
}

bool CChannelService::OnChannelMessage(const IPC_Head* pHead, const void* pData, WORD wDataSize,
                                       HWND hWndSend) {
    if (wDataSize > IPC_PACKET_DATA_MAX) {
        AssertCode(false, SOURCE_NAME, __LINE__);
        return false;
    }
    // Takes messages only from the bound window, and only while there is an own window to post to.
    if (pHead == nullptr || hWndSend == nullptr || hWndSend != m_hWndRemote || m_hWnd == nullptr)
        return false;

    tagChannelRecord Record;
    Record.Head = *pHead;
    // Replaces the size in the head with the data size, which OnChannelRecord checks against the
    // stored length.
    Record.Head.wPacketSize = wDataSize;
    // Window handles have 32 significant bits on 64-bit Windows too, so a DWORD holds them without
    // loss.
    Record.dwSender = HandleToULong(hWndSend);
    if (wDataSize > 0 && pData != nullptr) memcpy(Record.cbData, pData, wDataSize);
    if (!m_DataStorage.AddData(kRecordIdentifier, &Record, (WORD)(kRecordHeadSize + wDataSize), 0))
        return false;
    // Posted after the record is stored, one message for each record, so the handler finds it
    // waiting. The sinks thus run outside the sender's WM_COPYDATA call.
    PostMessage(WM_CHANNEL_MESSAGE, wDataSize, wDataSize);
    return true;
}

bool CChannelService::CreateChannelWindow() {
    if (IsWindow()) return true;
    // A child of the desktop without WS_VISIBLE and with no size: it exists only to receive
    // messages.
    return Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), GetDesktopWindow(), IDC_CHANNEL_WINDOW) != FALSE;
}

void CChannelService::DestroyChannelWindow() {
    if (m_hWnd != nullptr) DestroyWindow();
}

BOOL CChannelService::OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct) {
    HWND hWndSend = pWnd->GetSafeHwnd();
    if (hWndSend != nullptr && hWndSend == m_hWndRemote && m_RecvCopyData.OnCopyData(hWndSend, pCopyDataStruct))
        return TRUE;
    return CWnd::OnCopyData(pWnd, pCopyDataStruct);
}

LRESULT CChannelService::OnChannelRecord(WPARAM, LPARAM) {
    tagDataHead DataHead;
    tagChannelRecord Record;
    if (!m_DataStorage.GetData(DataHead, &Record, sizeof(Record))) {
        AssertCode(false, SOURCE_NAME, __LINE__);
        return 0;
    }
    // The first test makes sure the head was filled before its size is read; the second wants an
    // exact match, for example 112 = 12 + 100.
    if (DataHead.wDataSize < kRecordHeadSize ||
        DataHead.wDataSize != kRecordHeadSize + Record.Head.wPacketSize) {
        AssertCode(false, SOURCE_NAME, __LINE__);
        return 0;
    }

    const IPC_Head Head = Record.Head;
    const WORD wDataSize = Head.wPacketSize;
    HWND hWndSend = static_cast<HWND>(ULongToHandle(Record.dwSender));
    // A sink may shut or release the channel inside its call: nothing of this
    // object is touched after one.
    try {
        if (Head.wMainCmdID != IPC_MAIN_CHANNEL) {
            if (m_pIChannelMessageSink != nullptr)
                m_pIChannelMessageSink->OnChannelMessage(&Head, Record.cbData, wDataSize, hWndSend);
            return 0;
        }
        switch (Head.wSubCmdID) {
        case IPC_SUB_CHANNEL_OPEN: {
            // Copied before the sink runs, because the accept message still needs the handle if
            // the sink releases this object.
            HWND hWndChannel = m_hWnd;
            if (m_pIChannelEventSink != nullptr) m_pIChannelEventSink->OnChannelOpen(hWndSend);
            CIPCSendCopyData SendCopyData(hWndSend, hWndChannel);
            SendCopyData.SendData(IPC_MAIN_CHANNEL, IPC_SUB_CHANNEL_ACCEPT);
            break;
        }
        case IPC_SUB_CHANNEL_ACCEPT:
            if (m_pIChannelEventSink != nullptr) m_pIChannelEventSink->OnChannelAccept(hWndSend);
            break;
        case IPC_SUB_CHANNEL_CLOSE:
            // The remote side is closing already, so no close message goes back; only the event
            // sink is told.
            ShutChannel(false, true);
            break;
        default:
            AssertCode(false, SOURCE_NAME, __LINE__);
            break;
        }
    } catch (...) {
    }
    return 0;
}

COURIER_API void* CreateChannelService(const GUID& Guid, DWORD dwInterfaceVer) {
    return ZQCreateComponent<CChannelService>(Guid, dwInterfaceVer);
}
