// The lobby's control manager.
#include "hall/frame/BrowserOccManager.h"
#include <new>

// Hands MFC a CBrowserSite per control; exhausted memory yields null, not an exception.
COleControlSite* CBrowserOccManager::CreateSite(COleControlContainer* pCtrlCont) {
    return new (std::nothrow) CBrowserSite(pCtrlCont);
}
