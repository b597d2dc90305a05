// The local message channel between a room window and a game process:
// sending and checking WM_COPYDATA messages, and the channel component.
#pragma once
#include "ZQUnknown.h"
#include "IPCHead.h"
#include "components/courier/CourierExport.h"

// {7A672DCA-141E-45A6-95C4-4379237F2973}
static const GUID IID_IChannelMessageSink = {0x7A672DCA, 0x141E, 0x45A6, {0x95, 0xC4, 0x43, 0x79, 0x23, 0x7F, 0x29, 0x73}};
#define VER_IChannelMessageSink ZQ_INTERFACE_VERSION(1, 1)

// Receives channel messages. pHead->wPacketSize already holds the data size;
// pData is valid only during the call.
struct IChannelMessageSink : public IZQUnknown {
    virtual bool OnChannelMessage(const IPC_Head* pHead, const void* pData, WORD wDataSize, HWND hWndSend) = 0;
};

// {B87334AF-3F52-4E51-9DC6-519324669E2E}
static const GUID IID_IChannelEventSink = {0xB87334AF, 0x3F52, 0x4E51, {0x9D, 0xC6, 0x51, 0x93, 0x24, 0x66, 0x9E, 0x2E}};
#define VER_IChannelEventSink ZQ_INTERFACE_VERSION(1, 1)

// Told when the remote opens, accepts or the channel shuts.
struct IChannelEventSink : public IZQUnknown {
    virtual bool OnChannelOpen(HWND hWndRemote) = 0;
    virtual bool OnChannelAccept(HWND hWndRemote) = 0;
    virtual bool OnChannelShut(HWND hWndRemote, bool bNotify) = 0;
};

// {4D0151E9-BD65-4A4C-A6F8-257468176E74}
static const GUID IID_IChannelService = {0x4D0151E9, 0xBD65, 0x4A4C, {0xA6, 0xF8, 0x25, 0x74, 0x68, 0x17, 0x6E, 0x74}};
#define VER_IChannelService ZQ_INTERFACE_VERSION(1, 1)

// The channel of a game process: a hidden window bound to one remote window;
// messages from it are queued and handed to the message sink one posted
// window message later, in arrival order.
struct IChannelService : public IZQUnknown {
    virtual bool BindEventSink(IZQUnknown* pIUnknownEx) = 0;
    virtual bool BindMessageSink(IZQUnknown* pIUnknownEx) = 0;
    virtual void* QueryEventSink(const IID& Guid, DWORD dwQueryVer) = 0;
    virtual void* QueryMessageSink(const IID& Guid, DWORD dwQueryVer) = 0;
    // A remote window is bound and, with bCheckWindow, still exists.
    virtual bool IsConnect(bool bCheckWindow) = 0;
    virtual bool OpenChannel(HWND hWndRemote) = 0;
    virtual bool ShutChannel(bool bNotifyRemote, bool bNotifyEvent) = 0;
    virtual bool SendData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) = 0;
    virtual bool SendData(WORD wMainCmdID, WORD wSubCmdID) = 0;
};

COURIER_API void* CreateChannelService(const GUID& Guid, DWORD dwInterfaceVer);

// Sends one channel message from a client window to a server window.
class COURIER_CLASS CIPCSendCopyData {
public:
    CIPCSendCopyData();
    CIPCSendCopyData(HWND hWndServer, HWND hWndClient);
    virtual ~CIPCSendCopyData();

    // Stores the window (null first); true only when it is a window.
    bool SetServerHwnd(HWND hWndServer);
    // The first top-level window of the class; true when one was found.
    bool SetServerHwnd(const wchar_t* pszClassName);
    bool SetClientHwnd(HWND hWndClient);
    // The server window exists.
    bool IsConnect();

    // IPC_Head plus at most IPC_PACKET_DATA_MAX bytes; false when the data is
    // too large or the server window does not exist.
    bool SendData(WORD wMainCmdID, WORD wSubCmdID);
    bool SendData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize);
    // A raw WM_COPYDATA with that identifier, without IPC_Head.
    bool SendIPCData(DWORD dwIdentifier, const void* pData, WORD wDataSize);

protected:
    HWND m_hWndServer;
    HWND m_hWndClient;
};

// Checks an incoming WM_COPYDATA and hands a well-formed channel message to
// its IChannelMessageSink.
class COURIER_CLASS CIPCRecvCopyData {
public:
    CIPCRecvCopyData();
    virtual ~CIPCRecvCopyData();

    bool SetChannelMessageSink(IZQUnknown* pIUnknownEx);
    // Head (its size made the data size), data (null when none, else inside
    // the sender's copy) and data size of a well-formed message.
    bool GetIPCData(IPC_Head& Head, void*& pData, WORD& wDataSize, COPYDATASTRUCT* pCopyDataStruct);
    // For the owner window's WM_COPYDATA: the sink's answer, or false for a
    // message it refuses.
    bool OnCopyData(HWND hWndSend, COPYDATASTRUCT* pCopyDataStruct);

protected:
    IChannelMessageSink* m_pIChannelMessageSink;
};
