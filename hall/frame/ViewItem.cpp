// The page factory and the lobby's services.
#include "hall/frame/ViewItem.h"
#include <shellapi.h>

namespace {
CViewItemFactory* g_pViewItemFactory = nullptr;
CLobbyServices g_DefaultServices;
CLobbyServices* g_pLobbyServices = &g_DefaultServices;
}  // namespace

CViewItemFactory* GetViewItemFactory() { return g_pViewItemFactory; }
CViewItemFactory* SetViewItemFactory(CViewItemFactory* pFactory) {
    CViewItemFactory* pOld = g_pViewItemFactory;
    g_pViewItemFactory = pFactory;
    return pOld;
}

CLobbyServices* GetLobbyServices() { return g_pLobbyServices; }
CLobbyServices* SetLobbyServices(CLobbyServices* pServices) {
    CLobbyServices* pOld = g_pLobbyServices;
    g_pLobbyServices = pServices != nullptr ? pServices : &g_DefaultServices;
    return pOld;
}

void CLobbyServices::OpenAddress(const wchar_t* pszAddress) {
    if (pszAddress != nullptr && pszAddress[0] != 0)
        ::ShellExecuteW(nullptr, L"open", pszAddress, nullptr, nullptr, SW_SHOWDEFAULT);
}
