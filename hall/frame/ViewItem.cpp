// The page factory and the lobby's services.
#include "hall/frame/ViewItem.h"
#include "hall/frame/DlgWebPage.h"
#include "hall/frame/GameTaskManager.h"
#include "hall/frame/GlobalUnits.h"
#include <shellapi.h>

namespace {
// Null until a factory is installed, and null can be set again, so users of GetViewItemFactory
// must allow for it. The pointer is only stored here, not deleted.
CViewItemFactory* g_pViewItemFactory = nullptr;
CLobbyServices g_DefaultServices;
// Starts at the built-in services and stays non-null, because SetLobbyServices replaces null with
// them.
CLobbyServices* g_pLobbyServices = &g_DefaultServices;
}  // namespace

CViewItemFactory* GetViewItemFactory() { return g_pViewItemFactory; }
CViewItemFactory* SetViewItemFactory(CViewItemFactory* pFactory) {
    CViewItemFactory* pOld = g_pViewItemFactory;
    g_pViewItemFactory = pFactory;
    return pOld;
}

CLobbyServices* GetLobbyServices() { return g_pLobbyServices; }
CLobbyServices* SetLobbyServices(CLobbyServices* pServices) {
    CLobbyServices* pOld = g_pLobbyServices;
    g_pLobbyServices = pServices != nullptr ? pServices : &g_DefaultServices;
    // Handing this pointer back to SetLobbyServices later restores the earlier services.
    return pOld;
}

void CLobbyServices::RunShortMessage() {
    CDlgWebPage DlgWebPage(AfxGetMainWnd());
    // Returns only when the dialog is closed.
    DlgWebPage.DoModal();
}

void CLobbyServices::PostTaskNotify(int nKind, int nTask) {
    CGameTaskManager* pTaskManager = CGameTaskManager::GetInstance();
    // Without a task manager the notice is dropped.
    if (pTaskManager != nullptr) pTaskManager->PostTaskNotify((WPARAM)nKind, (LPARAM)nTask);
}

void CLobbyServices::ResetUserTasks() {
    CGameTaskManager* pTaskManager = CGameTaskManager::GetInstance();
    if (pTaskManager != nullptr) pTaskManager->ResetUserTasks();
}

// Ends the web-information and avatar workers without waiting for a pending
// request: they close their transfers and stop within a short bound.
void CLobbyServices::StopWebWorkers() {
    g_GlobalUnits.StopWebInfoThread(500);
    g_GlobalAgent.StopWebFaceThread(500);
}

void CLobbyServices::OpenAddress(const wchar_t* pszAddress) {
    // A null or empty address is ignored. The shell's result is not checked, so a failed open goes
    // unreported.
    if (pszAddress != nullptr && pszAddress[0] != 0)
        ::ShellExecuteW(nullptr, L"open", pszAddress, nullptr, nullptr, SW_SHOWDEFAULT);
}
