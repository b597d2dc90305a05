// CBrowserSite: the lobby's control site. Embedded pages get no context
// menu and no 3-D border, keep the browser's own keys, and see the
// application's CExternalDispatch as window.external (IDocHostUIHandler of
// Controls' CDocHostSite).
#pragma once
#include "controls/DocHostSite.h"

class CBrowserSite : public CDocHostSite {
public:
    explicit CBrowserSite(COleControlContainer* pCtrlCont) : CDocHostSite(pCtrlCont) {}

protected:
    // Before start-up or after exit pages see no external object.
    IDispatch* GetPageExternal() override;
};
