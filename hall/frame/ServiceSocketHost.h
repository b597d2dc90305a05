// The socket host of the account, bank and task dialogs: what their pages
// call to reach the logon server (or a room) over the dialog's connection.
#pragma once
#include "ZQUnknown.h"

// {263DF417-BBED-42C8-8125-23ACB585ED38}
static const GUID IID_IServiceSocketHost = {0x263DF417, 0xBBED, 0x42C8, {0x81, 0x25, 0x23, 0xAC, 0xB5, 0x85, 0xED, 0x38}};
#define VER_IServiceSocketHost ZQ_INTERFACE_VERSION(1, 1)

struct IServiceSocketHost : public IZQUnknown {
    // The socket's status; 0 while no socket component is loaded.
    virtual int GetSocketStatus() = 0;
    virtual bool Connect() = 0;
    virtual bool SendData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) = 0;
    virtual bool SendData(WORD wMainCmdID, WORD wSubCmdID) = 0;
};

#include "ComponentLoader.h"
#include "IClientSocket.h"
class CWnd;

// The dialogs' common Connect: the socket component loaded and given pSink
// ("网络组件创建失败，请重新下载游戏大厅！" on failure), any old link closed
// quietly, a connect to the logon host on wPort (a thrown text shown), the
// status pop-up "正在连接服务器，请稍候..." for pDialog. Boxes have the product
// title and an 8-second countdown.
bool ConnectServiceSocket(CComponentLoader<IClientSocket>& SocketModule, IZQUnknown* pSink, WORD wPort, CWnd* pDialog);
// The socket's status; 0 while no socket component is loaded.
int GetServiceSocketStatus(CComponentLoader<IClientSocket>& SocketModule);
