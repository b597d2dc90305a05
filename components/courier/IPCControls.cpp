// Sending and checking channel messages over WM_COPYDATA.
#include "components/courier/Courier.h"
#include <string.h>

// Carries small messages between windows as WM_COPYDATA. The sending class puts an IPC_Head with
// version, size and command IDs before the data and sends both in one block; the receiving class
// checks identifier, version and size before it passes the data to its sink. The server window
// must be set before sending and the sink before receiving, else the calls return false.
#define SOURCE_NAME L".\\IPCControls"

CIPCSendCopyData::CIPCSendCopyData() : m_hWndServer(nullptr), m_hWndClient(nullptr) {}

// An invalid server window is stored as null, which makes IsConnect false. The client window is
// taken unchecked here, unlike in SetClientHwnd.
CIPCSendCopyData::CIPCSendCopyData(HWND hWndServer, HWND hWndClient)
    : m_hWndServer(IsWindow(hWndServer) ? hWndServer : nullptr), m_hWndClient(hWndClient) {}

CIPCSendCopyData::~CIPCSendCopyData() {}

// A failed call also drops the window set before.
bool CIPCSendCopyData::SetServerHwnd(HWND hWndServer) {
    m_hWndServer = nullptr;
    if (!IsWindow(hWndServer)) return false;
    m_hWndServer = hWndServer;
    return true;
}

bool CIPCSendCopyData::SetServerHwnd(const wchar_t* pszClassName) {
    AssertCode(pszClassName != nullptr, SOURCE_NAME, __LINE__);
    m_hWndServer = nullptr;
    if (pszClassName == nullptr) return false;
    m_hWndServer = FindWindowW(pszClassName, nullptr);
    return m_hWndServer != nullptr;
}

bool CIPCSendCopyData::SetClientHwnd(HWND hWndClient) {
    m_hWndClient = nullptr;
    if (!IsWindow(hWndClient)) return false;
    m_hWndClient = hWndClient;
    return true;
}

// Asked anew before each sending, because the server window can vanish at any time.
bool CIPCSendCopyData::IsConnect() { return m_hWndServer != nullptr && IsWindow(m_hWndServer); }

bool CIPCSendCopyData::SendData(WORD wMainCmdID, WORD wSubCmdID) {
    return SendData(wMainCmdID, wSubCmdID, nullptr, 0);
}

bool CIPCSendCopyData::SendData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) {
    // Checked before the copy into the fixed buffer below.
    if (wDataSize > IPC_PACKET_DATA_MAX) {
        AssertCode(false, SOURCE_NAME, __LINE__);
        return false;
    }
    if (!IsConnect()) return false;

    BYTE cbBuffer[IPC_PACKET_MAX];
    IPC_Head* pHead = reinterpret_cast<IPC_Head*>(cbBuffer);
    pHead->wVersion = IPC_VER;
    pHead->wPacketSize = sizeof(IPC_Head);
    pHead->wMainCmdID = wMainCmdID;
    pHead->wSubCmdID = wSubCmdID;
    // Without data the packet is the head alone, whatever wDataSize says.
    if (pData != nullptr) {
        memcpy(cbBuffer + sizeof(IPC_Head), pData, wDataSize);
        pHead->wPacketSize = (WORD)(sizeof(IPC_Head) + wDataSize);
    }

    COPYDATASTRUCT CopyDataStruct;
    CopyDataStruct.dwData = IPC_IDENTIFIER;
    CopyDataStruct.cbData = pHead->wPacketSize;
    CopyDataStruct.lpData = cbBuffer;
    // SendMessageW returns only after the receiver has handled the message, so the buffer on the
    // stack lives long enough; posting would not allow that. The receiver's answer is dropped:
    // true means sent, not accepted.
    SendMessageW(m_hWndServer, WM_COPYDATA, (WPARAM)m_hWndClient, (LPARAM)&CopyDataStruct);
    return true;
}

// Has no size limit of its own, as nothing is copied into a buffer here. GetIPCData accepts such a
// message only if it has IPC_IDENTIFIER and a valid head.
bool CIPCSendCopyData::SendIPCData(DWORD dwIdentifier, const void* pData, WORD wDataSize) {
    if (!IsConnect()) return false;
    COPYDATASTRUCT CopyDataStruct;
    CopyDataStruct.dwData = dwIdentifier;
    CopyDataStruct.cbData = (pData != nullptr) ? wDataSize : 0;
    CopyDataStruct.lpData = const_cast<void*>(pData);
    SendMessageW(m_hWndServer, WM_COPYDATA, (WPARAM)m_hWndClient, (LPARAM)&CopyDataStruct);
    return true;
}

CIPCRecvCopyData::CIPCRecvCopyData() : m_pIChannelMessageSink(nullptr) {}

CIPCRecvCopyData::~CIPCRecvCopyData() {}

bool CIPCRecvCopyData::SetChannelMessageSink(IZQUnknown* pIUnknownEx) {
    AssertCode(pIUnknownEx != nullptr, SOURCE_NAME, __LINE__);
    // A failed query replaces an earlier sink with null, and OnCopyData then refuses all messages.
    m_pIChannelMessageSink = ZQ_QUERY_SINK(pIUnknownEx, IChannelMessageSink);
    AssertCode(m_pIChannelMessageSink != nullptr, SOURCE_NAME, __LINE__);
    return m_pIChannelMessageSink != nullptr;
}

bool CIPCRecvCopyData::GetIPCData(IPC_Head& Head, void*& pData, WORD& wDataSize,
                                  COPYDATASTRUCT* pCopyDataStruct) {
    if (pCopyDataStruct == nullptr || pCopyDataStruct->lpData == nullptr) return false;
    if (pCopyDataStruct->dwData != IPC_IDENTIFIER) return false;
    // Must come before the copy, which reads a whole head.
    if (pCopyDataStruct->cbData < sizeof(IPC_Head)) return false;

    memcpy(&Head, pCopyDataStruct->lpData, sizeof(IPC_Head));
    if (Head.wVersion != IPC_VER) return false;
    if (Head.wPacketSize != pCopyDataStruct->cbData) return false;

    // Cannot wrap around: the size equals cbData, which is at least one head. Only the caller's
    // copy changes, so 10 bytes of data arrive as head size + 10 and are reported as 10.
    Head.wPacketSize -= sizeof(IPC_Head);
    wDataSize = Head.wPacketSize;
    // Points into the WM_COPYDATA block, which is valid only while that message is handled; data
    // needed later must be copied.
    pData = (wDataSize == 0) ? nullptr : static_cast<BYTE*>(pCopyDataStruct->lpData) + sizeof(IPC_Head);
    return true;
}

bool CIPCRecvCopyData::OnCopyData(HWND hWndSend, COPYDATASTRUCT* pCopyDataStruct) {
    AssertCode(m_pIChannelMessageSink != nullptr, SOURCE_NAME, __LINE__);
    if (m_pIChannelMessageSink == nullptr) return false;
    if (pCopyDataStruct == nullptr || pCopyDataStruct->dwData != IPC_IDENTIFIER) return false;

    IPC_Head Head;
    void* pData = nullptr;
    WORD wDataSize = 0;
    if (!GetIPCData(Head, pData, wDataSize, pCopyDataStruct)) return false;
    return m_pIChannelMessageSink->OnChannelMessage(&Head, pData, wDataSize, hWndSend);
}
