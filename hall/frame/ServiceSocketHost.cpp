/*
 * Loads a dialog's socket component on demand and starts its connection to the logon server. The
 * component stays in the caller's loader, so later calls reuse it and its sink is set only when it
 * is first loaded.
 */
#include "hall/frame/ServiceSocketHost.h"
#include "hall/frame/GlobalUnits.h"
#include "components/courier/HintMsgBox.h"

bool ConnectServiceSocket(CComponentLoader<IClientSocket>& SocketModule, IZQUnknown* pSink, WORD wPort, CWnd* pDialog) {
    try {
        if (SocketModule.m_pInterface == nullptr) {
            if (!SocketModule.LoadComponent()) throw L"网络组件创建失败";
            if (!SocketModule.m_pInterface->SetSocketSink(pSink)) throw L"网络组件回调接口设置失败";
        }
    } catch (...) {
        // Both texts thrown above end in this one message.
        ShowInformationEx(L"网络组件创建失败，请重新下载游戏大厅！", 8, MB_ICONHAND, L"Korvel");
        return false;
    }
    try {
        IClientSocket* pSocket = SocketModule.m_pInterface;
        pSocket->CloseSocket(false);
        if (!pSocket->Connect(g_GlobalUnits.GetLogonServerHost(), wPort))
            throw L"服务器连接错误，可能是你的系统还没有成功连接上网络！";
    } catch (const wchar_t* pszError) {
        ShowInformationEx(pszError, 8, MB_ICONINFORMATION, L"Korvel");
        return false;
    } catch (...) {
        // Only thrown wide texts are shown; after any other exception the caller just gets false,
        // with no box.
        return false;
    }
    g_GlobalAgent.ShowStatusMessage(L"正在连接服务器，请稍候...", pDialog, pDialog, 2);
    return true;
}

int GetServiceSocketStatus(CComponentLoader<IClientSocket>& SocketModule) {
    IClientSocket* pSocket = SocketModule.m_pInterface;
    return pSocket != nullptr ? (int)pSocket->GetSocketStatus() : 0;
}
