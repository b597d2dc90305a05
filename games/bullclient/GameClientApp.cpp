// BullClient's application object and program entry.
#include "games/bullclient/GameClientApp.h"

#include <new>

#include "games/bullclient/GameClientDlg.h"

CGameClientApp::CGameClientApp() : CGameFrameApp(L"BullClient") {}

// With nothrow a failed allocation returns null instead of throwing.
CGameFrameDlg* CGameClientApp::CreateGameFrameDlg() { return new (std::nothrow) CGameClientDlg; }

// Being global, it is constructed before wWinMain hands control to AfxWinMain.
CGameClientApp theApp;

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow) {
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
