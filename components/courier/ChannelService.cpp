// The channel component: handshake, queue and delivery.
#include "components/courier/ChannelService.h"
#include "components/courier/Courier.h"

#define SOURCE_NAME L".\\ChannelService"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

const wchar_t kChannelClassName[] = L"ZQChannelServiceWnd";
const WORD kRecordIdentifier = 1;

// A queued record: the head (its size the data size), the sender, the data.
struct tagChannelRecord {
    IPC_Head Head;
    DWORD dwSender;
    BYTE cbData[IPC_PACKET_DATA_MAX];
};
const WORD kRecordHeadSize = sizeof(IPC_Head) + sizeof(DWORD);
static_assert(sizeof(tagChannelRecord) == 12 + IPC_PACKET_DATA_MAX, "record layout");

bool RegisterChannelClass() {
    HINSTANCE hInstance = reinterpret_cast<HINSTANCE>(&__ImageBase);
    WNDCLASSEXW wc = {};
    if (GetClassInfoExW(hInstance, kChannelClassName, &wc)) return true;
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = hInstance;
    wc.lpszClassName = kChannelClassName;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

CChannelService::CChannelService()
    : m_hWndRemote(nullptr), m_pIChannelEventSink(nullptr), m_pIChannelMessageSink(nullptr) {
    m_RecvCopyData.SetChannelMessageSink(static_cast<IChannelService*>(this));
}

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

bool CChannelService::Release() {
    if (IsValid()) delete this;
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

bool CChannelService::IsConnect(bool bCheckWindow) {
    if (m_hWndRemote == nullptr) return false;
    return !bCheckWindow || IsWindow(m_hWndRemote);
}

bool CChannelService::OpenChannel(HWND hWndRemote) {
    m_hWndRemote = hWndRemote;
    m_DataStorage.RemoveData(false);
    if (!CreateChannelWindow()) return false;
    CIPCSendCopyData SendCopyData(m_hWndRemote, m_hWnd);
    return SendCopyData.SendData(IPC_MAIN_CHANNEL, IPC_SUB_CHANNEL_OPEN);
}

bool CChannelService::ShutChannel(bool bNotifyRemote, bool bNotifyEvent) {
    if (m_hWndRemote == nullptr) return false;
    HWND hWndRemote = m_hWndRemote;
    if (bNotifyRemote) {
        CIPCSendCopyData SendCopyData(hWndRemote, m_hWnd);
        SendCopyData.SendData(IPC_MAIN_CHANNEL, IPC_SUB_CHANNEL_CLOSE);
    }
    if (bNotifyEvent && m_pIChannelEventSink != nullptr) {
        try {
            m_pIChannelEventSink->OnChannelShut(hWndRemote, true);
        } catch (...) {
        }
    }
    DestroyChannelWindow();
    m_hWndRemote = nullptr;
    m_DataStorage.RemoveData(false);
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
    if (pHead == nullptr || hWndSend == nullptr || hWndSend != m_hWndRemote || m_hWnd == nullptr)
        return false;

    tagChannelRecord Record;
    Record.Head = *pHead;
    Record.Head.wPacketSize = wDataSize;
    Record.dwSender = HandleToULong(hWndSend);
    if (wDataSize > 0 && pData != nullptr) memcpy(Record.cbData, pData, wDataSize);
    if (!m_DataStorage.AddData(kRecordIdentifier, &Record, (WORD)(kRecordHeadSize + wDataSize), 0))
        return false;
    PostMessageW(m_hWnd, WM_CHANNEL_MESSAGE, wDataSize, wDataSize);
    return true;
}

bool CChannelService::CreateChannelWindow() {
    if (m_hWnd != nullptr && IsWindow(m_hWnd)) return true;
    m_hWnd = nullptr;
    if (!RegisterChannelClass()) return false;
    HWND hWnd = CreateWindowExW(0, kChannelClassName, L"", WS_CHILD, 0, 0, 0, 0, GetDesktopWindow(),
                                (HMENU)(UINT_PTR)IDC_CHANNEL_WINDOW,
                                reinterpret_cast<HINSTANCE>(&__ImageBase), nullptr);
    if (hWnd == nullptr) return false;
    SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ChannelWndProc));
    m_hWnd = hWnd;
    return true;
}

void CChannelService::DestroyChannelWindow() {
    HWND hWnd = m_hWnd;
    m_hWnd = nullptr;
    if (hWnd == nullptr || !IsWindow(hWnd)) return;
    SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
    DestroyWindow(hWnd);
}

LRESULT CChannelService::OnCopyData(HWND hWndSend, COPYDATASTRUCT* pCopyDataStruct) {
    if (hWndSend == nullptr || hWndSend != m_hWndRemote) return 0;
    return m_RecvCopyData.OnCopyData(hWndSend, pCopyDataStruct) ? TRUE : FALSE;
}

void CChannelService::OnChannelRecord() {
    tagDataHead DataHead;
    tagChannelRecord Record;
    if (!m_DataStorage.GetData(DataHead, &Record, sizeof(Record))) {
        AssertCode(false, SOURCE_NAME, __LINE__);
        return;
    }
    if (DataHead.wDataSize < kRecordHeadSize ||
        DataHead.wDataSize != kRecordHeadSize + Record.Head.wPacketSize) {
        AssertCode(false, SOURCE_NAME, __LINE__);
        return;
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
            return;
        }
        switch (Head.wSubCmdID) {
        case IPC_SUB_CHANNEL_OPEN: {
            HWND hWndChannel = m_hWnd;
            if (m_pIChannelEventSink != nullptr) m_pIChannelEventSink->OnChannelOpen(hWndSend);
            CIPCSendCopyData SendCopyData(hWndSend, hWndChannel);
            SendCopyData.SendData(IPC_MAIN_CHANNEL, IPC_SUB_CHANNEL_ACCEPT);
            return;
        }
        case IPC_SUB_CHANNEL_ACCEPT:
            if (m_pIChannelEventSink != nullptr) m_pIChannelEventSink->OnChannelAccept(hWndSend);
            return;
        case IPC_SUB_CHANNEL_CLOSE:
            ShutChannel(false, true);
            return;
        default:
            AssertCode(false, SOURCE_NAME, __LINE__);
            return;
        }
    } catch (...) {
    }
}

LRESULT CALLBACK CChannelService::ChannelWndProc(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam) {
    try {
        CChannelService* pService =
            reinterpret_cast<CChannelService*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        if (pService != nullptr && pService->m_hWnd == hWnd) {
            switch (uMessage) {
            case WM_COPYDATA: {
                LRESULT lResult = pService->OnCopyData(reinterpret_cast<HWND>(wParam),
                                                       reinterpret_cast<COPYDATASTRUCT*>(lParam));
                if (lResult != 0) return lResult;
                break;
            }
            case WM_CHANNEL_MESSAGE:
                pService->OnChannelRecord();
                return 0;
            }
        }
    } catch (...) {
    }
    return DefWindowProcW(hWnd, uMessage, wParam, lParam);
}

COURIER_API void* CreateChannelService(const GUID& Guid, DWORD dwInterfaceVer) {
    return ZQCreateComponent<CChannelService>(Guid, dwInterfaceVer);
}
