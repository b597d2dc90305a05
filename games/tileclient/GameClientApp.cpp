// TileClient.exe: the application object and the program's entry.
#include "games/tileclient/GameClientApp.h"
#include <new>
#include "games/tileclient/ClientTableView.h"
#include "games/tileclient/GameClientDlg.h"

CGameClientApp::CGameClientApp() : CGameFrameApp(L"TileClient") {}

CGameFrameDlg* CGameClientApp::CreateGameFrameDlg() {
    CClientTableView* pTable = new (std::nothrow) CClientTableView;
    if (pTable == nullptr) return nullptr;
    // The dialog owns the table and its view from here.
    CGameClientDlg* pDialog = new (std::nothrow) CGameClientDlg(&pTable->View(), pTable);
    if (pDialog == nullptr) delete pTable;
    return pDialog;
}

CGameClientApp theApp;

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow) {
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
