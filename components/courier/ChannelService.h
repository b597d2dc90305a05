// The channel component of a game process: a hidden window bound to one
// remote window, with the queue that delays each message by one posted
// window message.
#pragma once
#include "framework/framework.h"
#include "components/courier/IPCControls.h"
#include "shared/baselib/DataStorage.h"

#define WM_CHANNEL_MESSAGE (WM_USER + 100)  // one per queued record
#define IDC_CHANNEL_WINDOW 10

class CChannelService : public CWnd, public IChannelService, public IChannelMessageSink {
public:
    CChannelService();
    virtual ~CChannelService();

    // IZQUnknown
    virtual bool Release() override;
    virtual bool IsValid() override;
    virtual void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;

    // IChannelService
    virtual bool BindEventSink(IZQUnknown* pIUnknownEx) override;
    virtual bool BindMessageSink(IZQUnknown* pIUnknownEx) override;
    virtual void* QueryEventSink(const IID& Guid, DWORD dwQueryVer) override;
    virtual void* QueryMessageSink(const IID& Guid, DWORD dwQueryVer) override;
    virtual bool IsConnect(bool bCheckWindow) override;
    virtual bool OpenChannel(HWND hWndRemote) override;
    virtual bool ShutChannel(bool bNotifyRemote, bool bNotifyEvent) override;
    virtual bool SendData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) override;
    virtual bool SendData(WORD wMainCmdID, WORD wSubCmdID) override;

    // IChannelMessageSink: the queueing side, called by m_RecvCopyData.
    virtual bool OnChannelMessage(const IPC_Head* pHead, const void* pData, WORD wDataSize,
                                  HWND hWndSend) override;

protected:
    bool CreateChannelWindow();
    void DestroyChannelWindow();
    afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
    // One queued record to the sinks.
    LRESULT OnChannelRecord(WPARAM wParam, LPARAM lParam);

    HWND m_hWndRemote;
    CDataStorage m_DataStorage;
    CIPCRecvCopyData m_RecvCopyData;
    IChannelEventSink* m_pIChannelEventSink;
    IChannelMessageSink* m_pIChannelMessageSink;
    int m_nNotifyDepth;       // OnChannelShut calls running on the stack
    bool m_bReleasePending;   // released from inside one

    DECLARE_MESSAGE_MAP()
};
