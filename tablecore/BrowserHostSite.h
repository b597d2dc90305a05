// The game's hosting of web pages: CBrowserHostManager, the control
// container manager whose sites are CBrowserHostSite (Controls' site with the
// document host answers), and the process's window.external object.
#pragma once
#include "controls/DocHostSite.h"
#include "GlobalModule.h"   // TABLECORE_CLASS

class TABLECORE_CLASS CBrowserHostSite : public CDocHostSite {
public:
    explicit CBrowserHostSite(COleControlContainer* pCtrlCont) : CDocHostSite(pCtrlCont) {}

protected:
    // The process's object; none before CreateGameExternal.
    IDispatch* GetPageExternal() override;
};

// Handed to AfxEnableControlContainer; only the site factory differs.
class TABLECORE_CLASS CBrowserHostManager : public COccManager {
public:
    // Null when memory runs out.
    COleControlSite* CreateSite(COleControlContainer* pCtrlCont) override;
};

// The process's window.external object: made by the first call, the same
// one afterwards; deleted by DeleteGameExternal whatever its count.
TABLECORE_CLASS CPageExternal* CreateGameExternal();
TABLECORE_CLASS CPageExternal* GetGameExternal();
TABLECORE_CLASS void DeleteGameExternal();
