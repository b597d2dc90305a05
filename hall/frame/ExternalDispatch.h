// CExternalDispatch: the object web pages reach as window.external (Controls'
// CPageExternal). The application owns it; reference counting never frees it.
#pragma once
#include "controls/DocHostSite.h"

class CExternalDispatch : public CPageExternal {
public:
    CExternalDispatch() {}
    // Logs an assertion when pages still hold the object.
    ~CExternalDispatch() override;
};

// The application's object, as the browser control sites hand it out: the
// application sets it at start-up and clears it at exit.
void SetLobbyExternal(CExternalDispatch* pExternal);
CExternalDispatch* GetLobbyExternal();
