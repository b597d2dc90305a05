// TileClient.exe: the application object and the program's entry.
#include "games/tileclient/GameClientApp.h"
#include "games/tileclient/GameClientDlg.h"

CGameClientApp::CGameClientApp() : CGameFrameApp(L"TileClient") {}

CGameFrameDlg* CGameClientApp::CreateGameFrameDlg() {
    CGameFrameView* pView = nullptr;
    ITableView* pTable = CreateClientTableView(&pView);
    if (pTable == nullptr) return nullptr;
    // The dialog owns the table and its view from here; a construction that
    // throws has released its memory.
    CGameClientDlg* pDialog = nullptr;
    try {
        pDialog = new CGameClientDlg(pView, pTable);
    } catch (...) {
        pDialog = nullptr;
    }
    if (pDialog == nullptr) delete pTable;
    return pDialog;
}

CGameClientApp theApp;

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow) {
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
