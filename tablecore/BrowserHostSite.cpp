// The game's hosting of web pages.
#include "BrowserHostSite.h"
#include <new>

namespace {
CPageExternal* g_pGameExternal = nullptr;
}

CPageExternal* CreateGameExternal() {
    // If memory runs out the pointer stays null, so the next call tries again.
    if (g_pGameExternal == nullptr) g_pGameExternal = new (std::nothrow) CPageExternal();
    return g_pGameExternal;
}

CPageExternal* GetGameExternal() { return g_pGameExternal; }

void DeleteGameExternal() {
    delete g_pGameExternal;
    // Cleared so that pages get no object afterwards and a later CreateGameExternal can make a new
    // one.
    g_pGameExternal = nullptr;
}

IDispatch* CBrowserHostSite::GetPageExternal() { return g_pGameExternal; }

COleControlSite* CBrowserHostManager::CreateSite(COleControlContainer* pCtrlCont) {
    return new (std::nothrow) CBrowserHostSite(pCtrlCont);
}
