// The lobby's control site: the application's window.external object.
#include "hall/frame/BrowserSite.h"
#include "hall/frame/ExternalDispatch.h"

IDispatch* CBrowserSite::GetPageExternal() { return GetLobbyExternal(); }
