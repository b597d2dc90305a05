// The program's table: the game view behind ITableView.
#include "games/tileclient/ClientTableView.h"
#include <new>

ITableView* CreateClientTableView(CGameFrameView** ppView) {
    CClientTableView* pTable = new (std::nothrow) CClientTableView;
    if (pTable != nullptr && ppView != nullptr) *ppView = &pTable->View();
    return pTable;
}
