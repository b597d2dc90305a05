// CBrowserOccManager: the lobby's control manager; every control its windows
// create gets a CBrowserSite. Installed with AfxEnableControlContainer at
// start-up, before any window exists.
#pragma once
#include "hall/frame/BrowserSite.h"

class CBrowserOccManager : public COccManager {
public:
    // Null when memory runs out.
    COleControlSite* CreateSite(COleControlContainer* pCtrlCont) override;
};
