// The room page's side of matches: the match window over the grid's place,
// the lobby's boxes, pages and task store the match messages reach.
#include "hall/frame/DlgControlBar.h"
#include "hall/frame/GameFrame.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/ViewItem.h"
#include "hall/room/RoomViewItem.h"

// Carries out on the page what the room's match code asks for: hints, task notices, figures for
// the match window, and the layout that puts this window where the table grid stands. The match
// state is kept in m_cbMatchState as well as handed to the window, since the window is created
// late, by RectifyMatchWindow. That method also decides between the ordinary page and the match
// page. In the latter, m_bMatchTables chooses between the window at full height and a header with
// the tables below it, and the two MatchShow methods set it before they call ShowRoomPage.
int CRoomViewItem::ShowHint(LPCWSTR pszText, UINT uType, UINT uSeconds) {
    CDlgControlBar* pBar = CDlgControlBar::GetInstance();
    return pBar != nullptr ? pBar->ShowHint(pszText, uType, uSeconds) : 0;
}

void CRoomViewItem::ShowServicePage(UINT uPage) { CGameFrame::ShowServicePage(uPage); }

void CRoomViewItem::PostTaskNotify(int nKind, int nTask) { GetLobbyServices()->PostTaskNotify(nKind, nTask); }

void CRoomViewItem::SetMatchState(BYTE cbState) {
    // Kept here so that RectifyMatchWindow can give the window its state when it creates it later.
    m_cbMatchState = cbState;
    m_MatchInfoWnd.SetMatchStatus(cbState);
    // The own user, known only now, is a manager: he gets the grid back.
    if (IsManager() && m_MatchInfoWnd.GetSafeHwnd() != nullptr && m_MatchInfoWnd.IsWindowVisible()) ShowRoomPage();
}

void CRoomViewItem::SetMatchUserCount(DWORD dwOnlineCount, DWORD dwPlayedCount) {
    m_MatchInfoWnd.SetUserCount(dwOnlineCount, dwPlayedCount);
}

void CRoomViewItem::SetMatchWaitCount(WORD wWaitCount) { m_MatchInfoWnd.SetMatchWaitCount(wWaitCount); }

void CRoomViewItem::SetMatchCondition(LPCWSTR pszCondition, WORD wPlayerLimit, WORD wGameCount) {
    m_MatchInfoWnd.SetMatchCondition(pszCondition, wPlayerLimit, wGameCount);
}

void CRoomViewItem::MatchCloseRoom() {
    // The room closes only if QueryExitRoom agrees.
    if (QueryExitRoom()) CloseRoom(false);
}

void CRoomViewItem::MatchShowFullPage() {
    m_bMatchTables = false;
    ShowRoomPage();
}

void CRoomViewItem::MatchShowTables() {
    m_bMatchTables = true;
    ShowRoomPage();
}

CString CRoomViewItem::MatchRuleURL(WORD wKindID, WORD wServerID) {
    return CString(g_GlobalUnits.GetMatchRuleURL(wKindID, wServerID));
}

CString CRoomViewItem::MatchRankURL(WORD wKindID, WORD wServerID) {
    CString strURL;
    // Format cannot check its arguments, so each number is cast to the type its %d or %ld expects.
    // The user ID is 0 while the own user is unknown.
    strURL.Format(L"%s/MatchRank.aspx?UserStationID=%d&LobbyStationID=%d&KindID=%d&ServerID=%d&ClientUID=%ld",
                  g_GlobalUnits.GetSettings().szJumpHost, (int)g_GlobalUnits.m_LogonUser.dwStationID,
                  g_GlobalUnits.GetStationID(), (int)wKindID, (int)wServerID,
                  (long)(m_pMeUserItem != nullptr ? m_pMeUserItem->GetUserID() : 0));
    return strURL;
}

void CRoomViewItem::RectifyMatchWindow(int cx, int cy) {
    const tagGameServerInfo* pServer = GetServerInfo();
    HWND hPage = GetSafeHwnd();
    if (!IsMatchServer() || IsManager() || pServer == nullptr || hPage == nullptr) {
        // Without a visible match window there is nothing to give back, and the page is left as it
        // is.
        if (m_MatchInfoWnd.GetSafeHwnd() == nullptr || !m_MatchInfoWnd.IsWindowVisible()) return;
        // What the match window stood for goes back: the grid, the chat and the title buttons.
        m_MatchInfoWnd.ShowWindow(SW_HIDE);
        // These lists mirror the ones further down: chat fields are hidden, chat buttons are
        // disabled, title buttons are both. A control added to one half needs its match in the
        // other, or it stays gone when the grid returns.
        for (UINT uID : {IDC_ROOM_CHAT_TARGET, IDC_ROOM_CHAT_INPUT}) ::ShowWindow(::GetDlgItem(hPage, uID), SW_SHOW);
        for (UINT uID : {IDC_ROOM_SEND, IDC_ROOM_EXPRESSION, IDC_ROOM_COLOR, IDC_ROOM_CLEAN, IDC_ROOM_BUGLE})
            ::EnableWindow(::GetDlgItem(hPage, uID), TRUE);
        for (UINT uID : {IDC_ROOM_AUTO_SIT, IDC_ROOM_FIND_SEAT, IDC_ROOM_MENU, IDC_ROOM_EXIT, IDC_ROOM_PLAZA}) {
            ::EnableWindow(::GetDlgItem(hPage, uID), TRUE);
            ::ShowWindow(::GetDlgItem(hPage, uID), SW_SHOW);
        }
        ShowTableFrame();
        return;
    }
    // The match room's offset: the title strip is the match window's.
    const int y0 = -30;
    if (m_MatchInfoWnd.GetSafeHwnd() == nullptr) {
        // Size and state are set before the window is created. With y0 at -30, a page of 1000 by
        // 700 gives 713 by 688.
        m_MatchInfoWnd.SetWindowSize(cx - 287, cy - y0 - 42);
        m_MatchInfoWnd.SetMatchStatus(m_cbMatchState);
        // A failed creation returns before any control is hidden, so the page keeps its chat and
        // buttons.
        if (!m_MatchInfoWnd.CreateMatchWindow(this, *pServer, this)) return;
    }
    for (UINT uID : {IDC_ROOM_CHAT_TARGET, IDC_ROOM_CHAT_INPUT}) ::ShowWindow(::GetDlgItem(hPage, uID), SW_HIDE);
    for (UINT uID : {IDC_ROOM_SEND, IDC_ROOM_EXPRESSION, IDC_ROOM_COLOR, IDC_ROOM_CLEAN, IDC_ROOM_BUGLE})
        ::EnableWindow(::GetDlgItem(hPage, uID), FALSE);
    for (UINT uID : {IDC_ROOM_AUTO_SIT, IDC_ROOM_FIND_SEAT, IDC_ROOM_MENU, IDC_ROOM_EXIT, IDC_ROOM_PLAZA}) {
        ::ShowWindow(::GetDlgItem(hPage, uID), SW_HIDE);
        ::EnableWindow(::GetDlgItem(hPage, uID), FALSE);
    }
    int nWidth = cx - ROOM_RIGHT_COLUMN;
    if (!m_bMatchTables) {
        if (m_TableFrame.GetSafeHwnd() != nullptr) m_TableFrame.ShowWindow(SW_HIDE);
        // The top is -30 + 38 = 8. For a page 700 high the height is 687, so the window ends at
        // 695, five pixels above the edge.
        m_MatchInfoWnd.SetWindowPos(nullptr, 7, y0 + 38, nWidth, cy - y0 - 43, SWP_NOZORDER | SWP_NOACTIVATE);
        m_MatchInfoWnd.ShowWindow(SW_SHOW);
        return;
    }
    SIZE Header;
    // In this mode the window takes just the height it reports, and the tables get the rest.
    m_MatchInfoWnd.GetMatchWindowSize(Header);
    m_MatchInfoWnd.SetWindowPos(nullptr, 7, y0 + 38, nWidth, Header.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    m_MatchInfoWnd.ShowWindow(SW_SHOW);
    if (m_TableFrame.GetSafeHwnd() == nullptr) return;
    // With a header of 120 on a page 700 high, the tables start at 128 and are 566 high, ending
    // six pixels above the edge.
    int nTop = y0 + 38 + (int)Header.cy;
    int nTableWidth = cx - ROOM_RIGHT_COLUMN - 9, nTableHeight = cy - nTop - 6;
    m_TableFrame.SetWindowPos(nullptr, 8, nTop, nTableWidth, nTableHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    m_TableFrame.ShowWindow(SW_SHOW);
    m_TableFrame.RectifyTableFrame(nTableWidth, nTableHeight, true);
}
