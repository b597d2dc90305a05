// The room page's side of matches: the lobby's boxes, pages and task store
// the match messages reach.
#include "hall/frame/DlgControlBar.h"
#include "hall/frame/GameFrame.h"
#include "hall/frame/ViewItem.h"
#include "hall/room/RoomViewItem.h"

int CRoomViewItem::ShowHint(LPCWSTR pszText, UINT uType, UINT uSeconds) {
    CDlgControlBar* pBar = CDlgControlBar::GetInstance();
    return pBar != nullptr ? pBar->ShowHint(pszText, uType, uSeconds) : 0;
}

void CRoomViewItem::ShowServicePage(UINT uPage) { CGameFrame::ShowServicePage(uPage); }

void CRoomViewItem::PostTaskNotify(int nKind, int nTask) { GetLobbyServices()->PostTaskNotify(nKind, nTask); }
