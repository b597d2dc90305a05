// CardHall's application object.
#pragma once
#include "framework/framework.h"

class CExternalDispatch;

class CLobbyApp : public CWinApp {
public:
    CLobbyApp();
    BOOL InitInstance() override;
    int ExitInstance() override;

    // Null before InitInstance creates it and after ExitInstance; one reference is held between.
    CExternalDispatch* m_pExternalDispatch;
};
