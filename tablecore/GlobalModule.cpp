/*
 * A process-wide map from small ids to borrowed interface pointers, which components fill and
 * clear themselves and lookups pass on to the stored object's own QueryInterface.
 */
#include "GlobalModule.h"

struct CGlobalModuleInstance {
    CGlobalModule Module;
};

static CGlobalModuleInstance g_GlobalModule;

CGlobalModule* CGlobalModule::GetGlobalModule() { return &g_GlobalModule.Module; }

bool CGlobalModule::RegisterGlobalModule(WORD wModuleID, IZQUnknown* pIUnknown) {
    if (wModuleID == 0 || pIUnknown == nullptr) return false;
    // emplace leaves an existing entry untouched and reports false, so the first registration of
    // an id wins.
    return m_Modules.emplace(wModuleID, pIUnknown).second;
}

bool CGlobalModule::UnregisterGlobalModule(WORD wModuleID, IZQUnknown* pIUnknown) {
    auto it = m_Modules.find(wModuleID);
    if (it == m_Modules.end() || it->second != pIUnknown) return false;
    m_Modules.erase(it);
    return true;
}

void* CGlobalModule::QueryGlobalModule(WORD wModuleID, const GUID& Guid, DWORD dwQueryVer) {
    auto it = m_Modules.find(wModuleID);
    if (it == m_Modules.end()) return nullptr;
    return it->second->QueryInterface(Guid, dwQueryVer);
}
