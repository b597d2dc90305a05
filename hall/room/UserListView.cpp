/*
 * Shows the users of a game room as an owner-drawn list whose rows carry the user item pointer as
 * item data. Inserting, updating and deleting keep a map from user to row in step and hold
 * redrawing until a posted message releases it, so a burst is painted once. Texts, icons and sort
 * order come from free functions that read the user record; painting calls them afresh and does
 * not use the stored item texts. Two skin scroll bars replace the control's own and are realigned
 * after messages that can move or resize its content. InitUserListView needs an existing window.
 */
#include "hall/room/UserListView.h"

#include <stdio.h>
#include <string.h>
#include "components/courier/Courier.h"
#include <wchar.h>

#include "ServerList.h"
#include "components/courier/GameRankManager.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/room/UserManager.h"

#define ASSERT_LIST(cond) AssertCode((cond), L"UserListView", __LINE__)

namespace {
// One buffer serves all column texts. The next FormatUserColumn call overwrites it, so a text that
// must outlast another call has to be copied first.
WCHAR g_szDisplayText[64];
CImage g_StatusStrip;
// Set before the attempt, so the strip is tried once per process, whether or not it loads. While
// the strip is null, DrawItem leaves the icons out.
bool g_bStripTried = false;
// Shared by the lists of the process: a re-sort in one restarts the wait for the others.
CUserListResortClock g_ResortClock;

DWORD DefaultSeconds() { return (DWORD)(GetTickCount() / 1000); }
DWORD (*g_pfnSeconds)() = DefaultSeconds;

bool HasMatchValue(const tagUserData* p) { return p->dwMatchValue1 != 0 || p->dwMatchValue2 != 0; }

// -1 when p goes first in ascending order (equal values count as smaller).
template <class T> int Ascending(T p, T q) { return p <= q ? -1 : 1; }

// Counts just won and lost games, unlike the rate text of the same column, which divides by
// GetUserPlayCount. 3 won and 1 lost give 0.75; no such games give 0.0 instead of a division by
// zero.
double WinShare(const tagUserData* p) {
    DWORD n = p->dwWinCount + p->dwLostCount;
    return n == 0 ? 0.0 : (double)p->dwWinCount / n;
}
}  // namespace

bool CUserListResortClock::IsDue(DWORD dwNowSeconds) {
    if (!m_bStarted) {
        m_bStarted = true;
        m_dwLast = dwNowSeconds;
        return false;
    }
    // With the last sort at 100, a call at 109 is not due and one at 110 is. The subtraction is
    // unsigned, so a second count that restarts below m_dwLast wraps to a huge difference and is
    // due at once.
    if (dwNowSeconds - m_dwLast < USER_LIST_RESORT_SECONDS) return false;
    m_dwLast = dwNowSeconds;
    return true;
}

int CompareUserItems(IUserItem* pItem1, IUserItem* pItem2, const tagUserSortInfo& Info) {
    const tagUserData* p = pItem1->GetUserData();
    const tagUserData* q = pItem2->GetUserData();
    const tagUserData* pMe = Info.pMeUserData;
    // These returns come before the direction is applied, so the own user stays on top in
    // ascending and descending order alike.
    if (pMe != nullptr) {
        if (p->dwUserID == pMe->dwUserID) return -1;
        if (q->dwUserID == pMe->dwUserID) return 1;
    }
    bool bMatch = Info.wServerType == GAME_GENRE_MATCH;
    // When the own user of a match room has a match value or a master order, users with a match
    // value go ahead of those without, whatever the column or direction.
    if (bMatch && pMe != nullptr && (HasMatchValue(pMe) || pMe->cbMasterOrder != 0)) {
        bool bp = HasMatchValue(p), bq = HasMatchValue(q);
        if (bp != bq) return bp ? -1 : 1;
    }
    int n = 0;
    switch (Info.wDataDescribe) {
    case 1: n = Ascending(p->dwUserID, q->dwUserID); break;
    case 3:
        // A higher member order goes first in both directions because this returns directly. The
        // direction only turns the names around within one order.
        if (p->cbMemberOrder != q->cbMemberOrder) return p->cbMemberOrder > q->cbMemberOrder ? -1 : 1;
        n = wcscmp(p->szNickName, q->szNickName);
        n = n < 0 ? -1 : (n > 0 ? 1 : 0);
        break;
    case 9: n = Ascending(p->wTableID, q->wTableID); break;
    case 11: n = Ascending(p->dwWinCount, q->dwWinCount); break;
    case 12: n = Ascending(p->dwLostCount, q->dwLostCount); break;
    case 13: n = Ascending(p->dwDrawCount, q->dwDrawCount); break;
    case 14: n = Ascending(p->dwFleeCount, q->dwFleeCount); break;
    case 15: n = Ascending(p->lGold, q->lGold); break;
    case 17:
        // Differing users get here when the match rule above did not apply, because the own user
        // is unknown or has neither value. A user without a match value then counts as smaller,
        // whatever the scores.
        if (bMatch && HasMatchValue(p) != HasMatchValue(q)) n = HasMatchValue(p) ? 1 : -1;
        else n = Ascending(p->lScore, q->lScore);
        break;
    case 18: n = Ascending(p->dwCharm, q->dwCharm); break;
    case 20: n = Ascending(p->dwExperience, q->dwExperience); break;
    case 21: n = Ascending(pItem1->GetUserPlayCount(), pItem2->GetUserPlayCount()); break;
    case 22:
    // Kind 23 shows a level name but is ordered by the score the name is derived from.
    case 23: n = Ascending(p->lLevelScore, q->lLevelScore); break;
    case 24: n = Ascending(WinShare(p), WinShare(q)); break;
    case 27: {
        DWORD g1 = pItem1->GetUserPlayCount(), g2 = pItem2->GetUserPlayCount();
        n = Ascending(g1 == 0 ? 0.0 : (double)p->dwFleeCount / g1, g2 == 0 ? 0.0 : (double)q->dwFleeCount / g2);
        break;
    }
    case 28:
        n = wcscmp(p->szCommunity, q->szCommunity);
        n = n < 0 ? -1 : (n > 0 ? 1 : 0);
        break;
    case 37: n = Ascending(p->wRankOrder, q->wRankOrder); break;
    // Kinds that have a text but no order, such as 4, 25 and 26, end here; the own user and match
    // rules above still hold for them.
    default: return 0;
    }
    return Info.bAscend ? n : -n;
}

// 1 of 3 gives "33.33%". 1 of 20000 is 0.005, below the limit, and gets the fixed text, as does a
// user without games.
void FormatUserRate(WCHAR szText[32], DWORD dwCount, DWORD dwGames) {
    double dRate = dwGames == 0 ? 0.0 : (double)dwCount * 100.0 / dwGames;
    if (dwCount == 0 || dRate < 0.01) wcscpy(szText, L"0.00%");
    else _snwprintf(szText, 31, L"%4.2f%%", dRate);
    szText[31] = 0;
}

LPCWSTR FormatUserColumn(IUserItem* pIUserItem, WORD wKind, WORD wServerType, IGameRankManager* pRankManager) {
    WCHAR* psz = g_szDisplayText;
    // n is 63, the last index. _snwprintf may fill n characters without a terminator, which is why
    // psz[n] is set at the end.
    const size_t n = sizeof(g_szDisplayText) / sizeof(WCHAR) - 1;
    psz[0] = 0;
    const tagUserData* p = pIUserItem->GetUserData();
    DWORD dwGames = pIUserItem->GetUserPlayCount();
    switch (wKind) {
    case 1: _snwprintf(psz, n, L"%ld", (long)p->dwUserID); break;
    case 3: lstrcpynW(psz, p->szNickName, 32); break;
    case 4: lstrcpynW(psz, p->szSignature, 32); break;
    case 9:
        // Table IDs count from 0 and are shown from 1, padded to three places: ID 4 reads "  5".
        // INVALID_TABLE leaves the text empty.
        if (p->wTableID != INVALID_TABLE) _snwprintf(psz, n, L"%3d", p->wTableID + 1);
        break;
    case 11: _snwprintf(psz, n, L"%ld", (long)p->dwWinCount); break;
    case 12: _snwprintf(psz, n, L"%ld", (long)p->dwLostCount); break;
    case 13: _snwprintf(psz, n, L"%ld", (long)p->dwDrawCount); break;
    case 14: _snwprintf(psz, n, L"%ld", (long)p->dwFleeCount); break;
    case 15: _snwprintf(psz, n, L"%I64d", p->lGold); break;
    case 17: _snwprintf(psz, n, L"%I64d", p->lScore); break;
    case 18: _snwprintf(psz, n, L"%ld", (long)p->dwCharm); break;
    case 20: _snwprintf(psz, n, L"%ld", (long)p->dwExperience); break;
    case 21: _snwprintf(psz, n, L"%ld", (long)dwGames); break;
    case 22: _snwprintf(psz, n, L"%I64d", p->lLevelScore); break;
    case 23:
        // Without a rank manager, or without a name for the score, the column stays empty.
        if (pRankManager != nullptr) {
            LPCWSTR pszName = pRankManager->GetLevelName(p->lLevelScore);
            if (pszName != nullptr) lstrcpynW(psz, pszName, (int)n);
        }
        break;
    case 24: FormatUserRate(psz, p->dwWinCount, dwGames); break;
    case 25: FormatUserRate(psz, p->dwLostCount, dwGames); break;
    case 26: FormatUserRate(psz, p->dwDrawCount, dwGames); break;
    case 27: FormatUserRate(psz, p->dwFleeCount, dwGames); break;
    case 37:
        // A match user with no games and no match value gets no rank. DrawItem makes the same test
        // before painting, so the two conditions belong together.
        if (wServerType == GAME_GENRE_MATCH && dwGames == 0 && !HasMatchValue(p)) break;
        _snwprintf(psz, n, L"%ld", (long)p->wRankOrder);
        break;
    default: break;
    }
    psz[n] = 0;
    return psz;
}

// The result is an index into the icon strip. Match rooms show the last icon for every user, 10
// when there are 11. Elsewhere status 0 and 1 share icon 0, and status 5 gives icon 4.
int GetUserStatusIcon(const tagUserData* p, WORD wServerType, int nIconCount) {
    if (wServerType == GAME_GENRE_MATCH) return nIconCount - 1;
    return p->cbUserStatus == 0 ? 0 : p->cbUserStatus - 1;
}

// The first test that fits wins: the rights bit, then the master order, then the member order.
// Master order 2 gives icon 8. DrawItem takes 0 as no rights icon.
int GetUserRightIcon(const tagUserData* p, int nIconCount) {
    if ((p->dwUserRight & 0x10000000) != 0) return nIconCount - 1;
    if (p->cbMasterOrder != 0) return p->cbMasterOrder + 6;
    if (p->cbMemberOrder != 0) return 6;
    return 0;
}

// ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CUserListView, CSkinListCtrl)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
    ON_MESSAGE(WM_USER_LIST_REDRAW, OnRedrawAgain)
END_MESSAGE_MAP()

CUserListView::CUserListView()
    : m_wServerType(0), m_pMeUserData(nullptr), m_bAscendSort(0), m_wColumnCount(0), m_wStatusImageCount(11),
      m_pRankManager(nullptr), m_bRowsValid(true), m_bRedrawHeld(false), m_nBarWidth(0), m_nBarHeight(0) {
    memset(m_wDataDescribe, 0, sizeof(m_wDataDescribe));
}

CUserListView::~CUserListView() {}

// The clock is one static pointer for the lists of the process; null brings back the tick count
// clock.
void CUserListView::SetClock(DWORD (*pfnSeconds)()) { g_pfnSeconds = pfnSeconds != nullptr ? pfnSeconds : DefaultSeconds; }

bool CUserListView::InitUserListView() {
    // The owner-draw style is what makes the control ask DrawItem to paint its rows.
    ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS | LVS_OWNERDRAWFIXED);
    SetHeaderCtrlSink(this);
    if (!g_bStripTried) {
        g_bStripTried = true;
        IHallResource* pRes = g_GlobalUnits.m_HallResourceModule.m_pInterface;
        if (pRes != nullptr) g_StatusStrip.LoadFromPngResource(pRes->GetResInstance(), L"LOBBY_SERVICE_USER_STATUS");
    }
    SetTextColor(RGB(69, 124, 30));
    SetBkColor(RGB(227, 233, 239));
    SetTextBkColor(RGB(227, 233, 239));
    SetExtendedStyle(LVS_EX_FULLROWSELECT);
    HideFlatScrollBars(GetSafeHwnd());
    const COLORREF crBar = RGB(227, 233, 239);
    // This bar lies below the list's bottom edge, so it is a child of the parent, and the list
    // registers as its sink to hear of its scrolling. The handle test keeps a second call from
    // creating it again.
    if (m_HScrollBar.GetSafeHwnd() == nullptr && GetParent() != nullptr &&
        m_HScrollBar.CreateNoSize(WS_CHILD | WS_VISIBLE, GetParent(), USER_LIST_HSCROLL_ID, false, false, crBar))
        m_HScrollBar.SetScrollSink(this);
    // Has to exist before the frame change below: WindowProc strips the list's own scroll styles
    // in WM_NCCALCSIZE once this bar has a window.
    if (m_VScrollBar.GetSafeHwnd() == nullptr)
        m_VScrollBar.CreateNoSize(WS_CHILD | WS_VISIBLE | SBS_VERT, this, USER_LIST_VSCROLL_ID, false, false, crBar);
    m_nBarWidth = m_VScrollBar.GetSafeHwnd() != nullptr ? m_VScrollBar.GetScrollWidth() : 0;
    m_nBarHeight = m_HScrollBar.GetSafeHwnd() != nullptr ? m_HScrollBar.GetScrollHeight() : 0;
    // Drops the own bars the list showed before.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RectifyScrollBars();
    return true;
}

int CUserListView::RowHeight() {
    CRect rc;
    // An empty list has no row to measure, so a height of 16 stands in.
    if (GetItemCount() > 0 && GetItemRect(0, &rc, LVIR_BOUNDS) && rc.Height() > 0) return rc.Height();
    return 16;
}

int CUserListView::HeaderHeight() {
    HWND hHeader = (HWND)SendMessage(LVM_GETHEADER, 0, 0);
    // IsWindowVisible is also false while a parent window is hidden, so the height is 0 then as
    // well.
    if (hHeader == nullptr || !::IsWindowVisible(hHeader)) return 0;
    RECT rc;
    ::GetWindowRect(hHeader, &rc);
    return rc.bottom - rc.top;
}

int CUserListView::TotalColumnWidth() {
    int nWidth = 0;
    for (int i = 0; i < m_wColumnCount; i++) nWidth += GetColumnWidth(i);
    return nWidth;
}

// Ranges are the pixels that do not fit: 100 rows of 16 in an area of 400 give 1600 - 400, so 0 to
// 1200, and top row 10 sits at 160. Content that fits gives the range 0 to 0.
void CUserListView::RectifyScrollBars() {
    if (GetSafeHwnd() == nullptr) return;
    CRect rcClient;
    GetClientRect(&rcClient);
    int nHeader = HeaderHeight();
    int nRows = rcClient.Height() - nHeader;
    if (nRows < 0) nRows = 0;
    if (m_VScrollBar.GetSafeHwnd() != nullptr) {
        int nTotal = GetItemCount() * RowHeight();
        m_VScrollBar.RectifyPos(rcClient.Width() - m_nBarWidth, nHeader, m_nBarWidth, nRows);
        m_VScrollBar.SetScrollRange(0, nTotal > nRows ? nTotal - nRows : 0, FALSE);
        m_VScrollBar.SetScrollPos(GetTopIndex() * RowHeight(), TRUE);
    }
    if (m_HScrollBar.GetSafeHwnd() != nullptr && GetParent() != nullptr) {
        CRect rcList;
        // The bar's coordinates are those of the list's parent, so the list's window rectangle is
        // converted before its bottom edge becomes the bar's top.
        GetWindowRect(&rcList);
        GetParent()->ScreenToClient(&rcList);
        int nTotal = TotalColumnWidth();
        m_HScrollBar.RectifyPos(rcList.left, rcList.bottom, rcList.Width(), m_nBarHeight);
        m_HScrollBar.SetScrollRange(0, nTotal > rcList.Width() ? nTotal - rcList.Width() : 0, FALSE);
        m_HScrollBar.SetScrollPos(::GetScrollPos(GetSafeHwnd(), SB_HORZ), TRUE);
    }
}

// Turns a bar command into a target position in pixels, clamps it to the bar's range and scrolls
// the list by the difference from where it stands now.
void CUserListView::ScrollFromBar(bool bVertical, UINT nSBCode) {
    CRect rcClient;
    GetClientRect(&rcClient);
    CSkinScrollBar& Bar = bVertical ? m_VScrollBar : m_HScrollBar;
    int nMin = 0, nMax = 0;
    Bar.GetScrollRange(&nMin, &nMax);
    int nLine = bVertical ? RowHeight() : USER_LIST_HLINE;
    int nPage = bVertical ? rcClient.Height() - HeaderHeight() : rcClient.Width();
    int nNow = bVertical ? GetTopIndex() * RowHeight() : ::GetScrollPos(GetSafeHwnd(), SB_HORZ);
    int nPos = nNow;
    switch (nSBCode) {
    case SB_LINEUP: nPos -= nLine; break;
    case SB_LINEDOWN: nPos += nLine; break;
    case SB_PAGEUP: nPos -= nPage; break;
    case SB_PAGEDOWN: nPos += nPage; break;
    case SB_TOP: nPos = 0; break;
    case SB_BOTTOM: nPos = nMax; break;
    case SB_THUMBTRACK:
        // With rows of 16 and the top row at 160, a thumb at 170 moves just the thumb, while 176
        // scrolls the list by one row.
        nPos = Bar.GetScrollPos();
        // Rows move whole: nothing until the thumb is a row away.
        if (bVertical && nPos > nNow - nLine && nPos < nNow + nLine) {
            Bar.SetScrollPos(nPos, TRUE);
            return;
        }
        break;
    default: return;
    }
    if (nPos > nMax) nPos = nMax;
    if (nPos < 0) nPos = 0;
    if (nPos != nNow) Scroll(bVertical ? CSize(0, nPos - nNow) : CSize(nPos - nNow, 0));
    // Puts the thumb back on the list's real position, also when clamping left nothing to scroll.
    RectifyScrollBars();
}

// Scroll messages from a bar control carry its handle in lParam; those of a window's own bars
// carry 0 and go on to the base class. Testing for 0 first also keeps a bar without a window,
// whose handle is null, from matching.
LRESULT CUserListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if ((message == WM_VSCROLL || message == WM_HSCROLL) && lParam != 0 &&
        ((HWND)lParam == m_VScrollBar.GetSafeHwnd() || (HWND)lParam == m_HScrollBar.GetSafeHwnd())) {
        ScrollFromBar(message == WM_VSCROLL, LOWORD(wParam));
        return 0;
    }
    // The list keeps its scroll state but never shows its own bars.
    if (message == WM_NCCALCSIZE && m_VScrollBar.GetSafeHwnd() != nullptr) {
        // The styles go before the base class works out the client area, so no room is set aside
        // for the hidden bars.
        LONG lStyle = ::GetWindowLongW(GetSafeHwnd(), GWL_STYLE);
        if ((lStyle & (WS_HSCROLL | WS_VSCROLL)) != 0)
            ::SetWindowLongW(GetSafeHwnd(), GWL_STYLE, lStyle & ~(WS_HSCROLL | WS_VSCROLL));
    }
    // The base class handles the message first, so the bars are measured against the list's new
    // state.
    LRESULT lResult = CSkinListCtrl::WindowProc(message, wParam, lParam);
    switch (message) {
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
    case LVM_SCROLL:
    case LVM_ENSUREVISIBLE:
    case LVM_SORTITEMS:
    case LVM_SETCOLUMNWIDTH:
    case LVM_DELETEALLITEMS:
        RectifyScrollBars();
        break;
    case WM_NOTIFY:
        // A column dragged wider or narrower.
        if (lParam != 0 && (((NMHDR*)lParam)->code == HDN_ITEMCHANGEDW || ((NMHDR*)lParam)->code == HDN_ENDTRACKW))
            RectifyScrollBars();
        break;
    case LVM_INSERTITEMW:
    case LVM_DELETEITEM:
    case LVM_INSERTCOLUMNW:
    case LVM_DELETECOLUMN:
        // A burst of rows is measured once, when the list draws again.
        if (!m_bRedrawHeld) RectifyScrollBars();
        break;
    }
    return lResult;
}

bool CUserListView::SetColumnDescribe(const tagColumnItem* pItems, WORD wCount) {
    if (GetSafeHwnd() == nullptr) return false;
    SetRedraw(FALSE);
    // Removing column 0 moves the next one into its place, so the loop ends when no column is
    // left.
    while (DeleteColumn(0)) {
    }

    m_wColumnCount = 0;
    // Columns beyond USER_LIST_COLUMN_MAX are dropped, and null pItems leaves a list without
    // columns while the call still returns true.
    for (WORD i = 0; i < wCount && i < USER_LIST_COLUMN_MAX && pItems != nullptr; i++) {
        WCHAR szName[17];
        // Copies up to 16 characters and adds a terminator, so a name that fills the whole field
        // needs none of its own.
        lstrcpynW(szName, pItems[i].szColumnName, 17);
        InsertColumn(i, szName, LVCFMT_LEFT, pItems[i].wColumnWidth);
        m_wDataDescribe[i] = pItems[i].wDataDescribe;
        m_wColumnCount++;
    }
    SetRedraw(TRUE);
    return true;
}

int CUserListView::FindUserRow(IUserItem* pIUserItem) {
    // A sort moves rows without touching the map, so the first lookup afterwards rebuilds it in
    // one pass over the item data. Later lookups need no pass.
    if (!m_bRowsValid) {
        m_Rows.clear();
        int nCount = GetItemCount();
        for (int i = 0; i < nCount; i++) m_Rows[GetRowUser(i)] = i;
        m_bRowsValid = true;
    }
    auto it = m_Rows.find(pIUserItem);
    return it != m_Rows.end() ? it->second : -1;
}

LPCWSTR CUserListView::GetDisplayText(IUserItem* pIUserItem, WORD wColumn) {
    // A null user or a column out of range gives null, not an empty text, so callers have to test
    // the result.
    if (pIUserItem == nullptr || wColumn >= m_wColumnCount) return nullptr;
    return FormatUserColumn(pIUserItem, m_wDataDescribe[wColumn], m_wServerType, m_pRankManager);
}

int CUserListView::GetStatusStation(IUserItem* pIUserItem) {
    return GetUserStatusIcon(pIUserItem->GetUserData(), m_wServerType, m_wStatusImageCount);
}

int CUserListView::GetRightStation(IUserItem* pIUserItem) {
    return GetUserRightIcon(pIUserItem->GetUserData(), m_wStatusImageCount);
}

void CUserListView::WriteRow(int nRow, IUserItem* pIUserItem) {
    // Starts at 1 because callers set column 0 themselves, together with its status icon.
    for (WORD i = 1; i < m_wColumnCount; i++) SetItemText(nRow, i, GetDisplayText(pIUserItem, i));
}

void CUserListView::HoldRedraw() {
    if (m_bRedrawHeld || GetSafeHwnd() == nullptr) return;
    // The message that turns redrawing on again must be queued before redrawing goes off; if the
    // post fails, the list simply keeps drawing. The flag limits a burst to one posted message.
    if (!PostMessage(WM_USER_LIST_REDRAW, 0, 0)) return;
    m_bRedrawHeld = true;
    SetRedraw(FALSE);
}

LRESULT CUserListView::OnRedrawAgain(WPARAM, LPARAM) {
    if (!m_bRedrawHeld) return 0;
    // Cleared first, so a row change from here on posts a new message. The bars are measured now
    // because WindowProc skipped that for the rows of the burst.
    m_bRedrawHeld = false;
    SetRedraw(TRUE);
    RectifyScrollBars();
    // Changes made while redrawing was off were not painted, so the whole list is marked for
    // painting.
    Invalidate(FALSE);
    return 0;
}

bool CUserListView::InsertUserItem(IUserItem* pIUserItem) {
    ASSERT_LIST(pIUserItem != nullptr);
    if (pIUserItem == nullptr || GetSafeHwnd() == nullptr) return false;
    // While no own user is known, the next user inserted becomes it, so the own user has to be
    // inserted first.
    if (m_pMeUserData == nullptr) m_pMeUserData = pIUserItem->GetUserData();
    // A user who is already listed is refreshed, not added twice. The lookup also makes the map
    // valid, which the entry written below relies on.
    if (FindUserRow(pIUserItem) >= 0) {
        UpdateUserItem(pIUserItem);
        return true;
    }
    // Comes before InsertItem, so that WindowProc does not measure the scroll bars for each row of
    // a burst.
    HoldRedraw();
    LPCWSTR pszFirst = GetDisplayText(pIUserItem, 0);
    int nRow = InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE, GetItemCount(), pszFirst != nullptr ? pszFirst : L"", 0, 0,
                          GetStatusStation(pIUserItem), reinterpret_cast<LPARAM>(pIUserItem));
    if (nRow < 0) return false;
    // The row was appended at the end, so no other entry of the map shifts.
    m_Rows[pIUserItem] = nRow;
    WriteRow(nRow, pIUserItem);
    return true;
}

bool CUserListView::UpdateUserItem(IUserItem* pIUserItem) {
    ASSERT_LIST(pIUserItem != nullptr);
    if (pIUserItem == nullptr || GetSafeHwnd() == nullptr) return false;
    int nRow = FindUserRow(pIUserItem);
    if (nRow < 0) return false;
    HoldRedraw();
    LVITEMW Item = {};
    Item.mask = LVIF_TEXT | LVIF_IMAGE;
    Item.iItem = nRow;
    LPCWSTR pszFirst = GetDisplayText(pIUserItem, 0);
    WCHAR szFirst[64];
    // WriteRow and later texts reuse the shared buffer, so the first column's text is kept in a
    // copy of its own.
    lstrcpynW(szFirst, pszFirst != nullptr ? pszFirst : L"", 64);
    Item.pszText = szFirst;
    Item.iImage = GetStatusStation(pIUserItem);
    SetItem(&Item);
    WriteRow(nRow, pIUserItem);
    // There is no timer: the periodic sort hangs on updates, so a match room without updates is
    // not re-sorted. It comes after the row is written, because nRow is out of date once the rows
    // move.
    if (m_wServerType == GAME_GENRE_MATCH && g_ResortClock.IsDue(g_pfnSeconds())) {
        SortRows(m_wDataDescribe[0], true);
        // Makes the next header click sort ascending as well; SortByColumn inverts the flag after
        // that.
        m_bAscendSort = 1;
    }
    return true;
}

bool CUserListView::DeleteUserItem(IUserItem* pIUserItem) {
    ASSERT_LIST(pIUserItem != nullptr);
    if (pIUserItem == nullptr || GetSafeHwnd() == nullptr) return false;
    // Done before the row lookup, so the own user is forgotten even if not listed, and the next
    // insert sets it anew. The item must still be alive here, since its record is read.
    if (m_wServerType == GAME_GENRE_MATCH && m_pMeUserData == pIUserItem->GetUserData()) m_pMeUserData = nullptr;
    int nRow = FindUserRow(pIUserItem);
    if (nRow < 0) return false;
    HoldRedraw();
    DeleteItem(nRow);
    m_Rows.erase(pIUserItem);
    // Rows below the deleted one move up by one: after row 2 goes, 3 becomes 2 and 4 becomes 3.
    // The lookup above made the map valid, so this keeps it valid without a rebuild.
    for (auto& Row : m_Rows)
        if (Row.second > nRow) Row.second--;
    return true;
}

int CALLBACK CUserListView::SortFun(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort) {
    const tagUserSortInfo* pInfo = reinterpret_cast<const tagUserSortInfo*>(lParamSort);
    return CompareUserItems(reinterpret_cast<IUserItem*>(lParam1), reinterpret_cast<IUserItem*>(lParam2), *pInfo);
}

void CUserListView::SortRows(WORD wDataDescribe, bool bAscend) {
    // Info may live on the stack because SortItems returns after the last call of SortFun.
    tagUserSortInfo Info = {m_wServerType, wDataDescribe, bAscend, m_pMeUserData};
    SortItems(reinterpret_cast<PFNLVCOMPARE>(SortFun), reinterpret_cast<DWORD_PTR>(&Info));
    m_bRowsValid = false;
}

// The flag starts at 0, so without a periodic sort the first click sorts descending and the second
// ascending. It is one flag for the whole list, not one per column.
void CUserListView::SortByColumn(int nColumn) {
    if (nColumn < 0 || nColumn >= m_wColumnCount) return;
    SortRows(m_wDataDescribe[nColumn], m_bAscendSort != 0);
    m_bAscendSort = m_bAscendSort != 0 ? 0 : 1;
}

void CUserListView::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult) {
    SortByColumn(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem);
    *pResult = 0;
}

// Nothing to do here: sorting runs from the column click notification in OnColumnClick.
void CUserListView::OnHeaderLButtonUp(CSkinHeaderCtrl*, UINT, CPoint) {}

void CUserListView::DrawItem(LPDRAWITEMSTRUCT lpDraw) {
    int nRow = (int)lpDraw->itemID;
    IUserItem* pIUserItem = reinterpret_cast<IUserItem*>(lpDraw->itemData);
    if (pIUserItem == nullptr) return;
    const tagUserData* p = pIUserItem->GetUserData();
    HDC hDC = lpDraw->hDC;
    bool bSelected = (lpDraw->itemState & ODS_SELECTED) != 0;
    COLORREF crBack = bSelected ? RGB(10, 36, 106) : RGB(227, 233, 239);
    COLORREF crMember = p->cbMemberOrder == 1   ? RGB(255, 0, 0)
                        : p->cbMemberOrder == 2 ? RGB(0, 0, 255)
                        : p->cbMemberOrder == 3 ? RGB(206, 107, 0)
                                                : RGB(0, 0, 0);
    ::SetBkMode(hDC, TRANSPARENT);
    CHeaderCtrl* pHeader = GetHeaderCtrl();
    // The loop below stops at the smaller of the header's count and m_wColumnCount, so
    // m_wDataDescribe is not read past its filled entries.
    int nColumns = pHeader != nullptr ? pHeader->GetItemCount() : m_wColumnCount;
    bool bMatch = m_wServerType == GAME_GENRE_MATCH;
    for (int i = 0; i < nColumns && i < m_wColumnCount; i++) {
        RECT rc;
        ListView_GetSubItemRect(GetSafeHwnd(), nRow, i, LVIR_BOUNDS, &rc);
        if (i == 0) {
            RECT rcFirst;
            ListView_GetSubItemRect(GetSafeHwnd(), nRow, 1, LVIR_BOUNDS, &rcFirst);
            // For column 0 the control returns the bounds of the whole row, so its right edge is
            // taken from the left of column 1, or from its own width when it is the sole column.
            rc.right = nColumns > 1 ? rcFirst.left : rc.left + GetColumnWidth(0);
        }
        HBRUSH hBrush = CreateSolidBrush(crBack);
        FillRect(hDC, &rc, hBrush);
        DeleteObject(hBrush);
        WORD wKind = m_wDataDescribe[i];
        // The cell's background is already filled here, so skipping the rest leaves a clean blank
        // cell.
        if (bMatch && wKind == 37 && !HasMatchValue(p) && pIUserItem->GetUserPlayCount() == 0) continue;
        // The member colour goes to kind 3 in the first column and to kind 1 in the others. A
        // selected row is white throughout.
        COLORREF crText = bSelected ? RGB(255, 255, 255) : (wKind == (i == 0 ? 3 : 1) ? crMember : RGB(0, 0, 0));
        ::SetTextColor(hDC, crText);
        RECT rcText = rc;
        if (i == 0) {
            int nRight = GetRightStation(pIUserItem);
            int x = rc.left - 2;
            if (!g_StatusStrip.IsNull()) {
                if (nRight != 0) {
                    // Icons lie side by side in the strip, 16 pixels each: icon 8 is cut from x
                    // 128 to 144.
                    RECT rcDest = {x, rc.top, x + 16, rc.top + 16}, rcSrc = {nRight * 16, 0, nRight * 16 + 16, 16};
                    g_StatusStrip.Draw(hDC, rcDest, rcSrc);
                }
                int nStatus = GetStatusStation(pIUserItem);
                // Beside a rights icon the status icon moves a full 16 pixels; alone it moves 8,
                // near the middle of the space for two.
                int xs = x + (nRight != 0 ? 16 : 8);
                RECT rcDest = {xs, rc.top, xs + 16, rc.top + 16}, rcSrc = {nStatus * 16, 0, nStatus * 16 + 16, 16};
                g_StatusStrip.Draw(hDC, rcDest, rcSrc);
            }
            // The text starts at the same place whether one or two icons are drawn, so the names
            // line up.
            rcText.left += 32;
            rcText.top += 3;
        }
        rcText.left += 3;
        rcText.right -= 3;
        LPCWSTR psz = GetDisplayText(pIUserItem, (WORD)i);
        if (psz != nullptr) DrawTextW(hDC, psz, -1, &rcText, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX | DT_LEFT);
    }
    // Drawn after the cells, whose background fill would otherwise cover the frame.
    if (bSelected) {
        RECT rcRow = lpDraw->rcItem;
        DrawFocusRect(hDC, &rcRow);
    }
}
