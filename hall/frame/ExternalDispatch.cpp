// The window.external object of the lobby's web pages.
#include "hall/frame/ExternalDispatch.h"
#include "components/courier/Courier.h"

namespace {
CExternalDispatch* g_pLobbyExternal = nullptr;
}

void SetLobbyExternal(CExternalDispatch* pExternal) { g_pLobbyExternal = pExternal; }
CExternalDispatch* GetLobbyExternal() { return g_pLobbyExternal; }

CExternalDispatch::~CExternalDispatch() {
    AssertCode(m_lRefCount == 0, L".\\ExternalDispatch", __LINE__);
    // Clears the global pointer only if it still names this object, so destroying an older one
    // leaves a replacement set through SetLobbyExternal in place.
    if (g_pLobbyExternal == this) g_pLobbyExternal = nullptr;
}
