/*
 * Defines the single application object that MFC's start-up code runs, and supplies a new
 * CGameClientDlg when the frame asks for its dialog.
 */
#include "games/baccarat/GameClientApp.h"

#include "games/baccarat/GameClientDlg.h"

CGameClientApp::CGameClientApp() : CGameFrameApp(L"Baccarat") {}

CGameClientApp::~CGameClientApp() {}

CGameFrameDlg* CGameClientApp::CreateGameFrameDlg() { return new CGameClientDlg; }

CGameClientApp theApp;

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow) {
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
