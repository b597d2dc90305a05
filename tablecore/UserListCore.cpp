// The game's user lists: columns, texts, icons, order, rows and scrolling.
#include "UserListCore.h"

#include <stdio.h>
#include <string.h>
#include <time.h>
#include <wchar.h>

#include "GlobalOption.h"
#include "IClientKernel.h"
#include "components/courier/Courier.h"
#include "components/courier/GameRankManager.h"

// The methods that use it test the pointer again right after and return false, so they do not
// depend on the assertion stopping the program.
#define ASSERT_LIST(cond) AssertCode((cond), L".\\UserList", __LINE__)

namespace {

INT64 TimeSeconds() { return (INT64)time(nullptr); }
// One clock for all lists of the module. SetClock puts TimeSeconds back when given null, so Now
// can call through it without a test.
INT64 (*g_pfnSeconds)() = TimeSeconds;

// The third number is the kind, which picks the text in FormatUserListCell and the order in
// CompareUserListRows. Kind 37 has to stay first here: the timed re-sort in Update sorts match
// rooms by the kind of column 0.
const tagUserListColumn kMatchColumns[] = {
    {L"排名", 50, 37}, {L"用户名", 110, 3}, {L"积分", 60, 17}, {L"等级积分", 60, 22},
};
// Gold rooms; other genres put score and gold in front of the level score.
const tagUserListColumn kGoldHead[] = {{L"用户名", 110, 3}, {L"金币", 60, 17}, {L"等级积分", 60, 22}};
// The kind, not the heading, decides what a cell shows: the heading of kind 15 here stands over
// kind 17 in the gold table.
const tagUserListColumn kOtherHead[] = {
    {L"用户名", 110, 3}, {L"积分", 60, 17}, {L"金币", 60, 15}, {L"等级积分", 60, 22}};
// Ten columns follow either head, so the longest table has 4 + 10 + 1 = 15 with the signature,
// within USER_LIST_MAX_COLUMN (32).
const tagUserListColumn kCommonTail[] = {
    {L"魅力", 60, 18}, {L"经验值", 50, 20}, {L"总局", 60, 21}, {L"胜局", 60, 11}, {L"输局", 60, 12},
    {L"和局", 60, 13}, {L"逃局", 60, 14},   {L"胜率", 60, 24}, {L"逃率", 60, 27}, {L"旁观用户", 90, 33},
};
const tagUserListColumn kSignature = {L"个性签名", 90, 4};

bool HasMatchData(const tagUserData* p) { return p->dwMatchValue1 != 0 || p->dwMatchValue2 != 0; }

DWORD GameCount(const tagUserData* p) { return p->dwWinCount + p->dwLostCount + p->dwDrawCount + p->dwFleeCount; }

// Kinds whose cells the hide rule empties.
bool IsHiddenKind(WORD wKind) {
    // These four keep their text under the hide rule: name, signature, watched player and rank
    // order. A new kind falls to the default and is hidden unless it is added here.
    switch (wKind) {
    case 3:
    case 4:
    case 33:
    case 37: return false;
    default: return true;
    }
}

// Percentage with two decimals: 1 of 3 games gives 100.0 / 3 * 1, shown as 33.33%. No games count
// as 0, which avoids the division. A count that is negative as a LONG, or a rate under 0.01, shows
// 0.00%. A text that fills nSize - 1 characters gets its terminator from the caller.
void FormatRate(wchar_t* pszText, int nSize, DWORD dwCount, DWORD dwGames) {
    double dRate = dwGames == 0 ? 0.0 : 100.0 / dwGames * dwCount;
    if ((LONG)dwCount <= 0 || dRate < 0.01) _snwprintf(pszText, nSize - 1, L"0.00%%");
    else _snwprintf(pszText, nSize - 1, L"%4.2f%%", dRate);
}

const wchar_t* ShownName(const tagUserData* p, bool bDisplayName) {
    return bDisplayName ? p->szDisplayName : p->szNickName;
}

// r = 1 when the first is greater, -1 otherwise (equal counts as smaller).
template <class T> int Greater(T a, T b) { return a > b ? 1 : -1; }

// wcscmp promises just the sign of its result; this brings it to -1, 0 or 1 like the other
// comparisons.
int Sign(int n) { return n < 0 ? -1 : (n > 0 ? 1 : 0); }

}  // namespace

int GetUserListColumns(WORD wGameGenre, bool bSignature, tagUserListColumn* pColumns, int nCapacity) {
    int n = 0;
    auto Add = [&](const tagUserListColumn* pFrom, int nCount) {
        // Copying stops at the capacity, so the returned count never passes it and a small array
        // gets the leading columns.
        for (int i = 0; i < nCount && n < nCapacity; i++) pColumns[n++] = pFrom[i];
    };
    // Match rooms get their four columns and nothing more; the early return skips both the common
    // tail and the signature.
    if (wGameGenre == GAME_GENRE_MATCH) {
        Add(kMatchColumns, ARRAYSIZE(kMatchColumns));
        return n;
    }
    if (wGameGenre == GAME_GENRE_GOLD) Add(kGoldHead, ARRAYSIZE(kGoldHead));
    else Add(kOtherHead, ARRAYSIZE(kOtherHead));
    Add(kCommonTail, ARRAYSIZE(kCommonTail));
    if (bSignature) Add(&kSignature, 1);
    return n;
}

// Walks the blank-separated words once and looks for one key at a time, so a key ahead of its turn
// is passed over. "/KindID:5 /ServerType:1" reads the server type alone and returns 1; the kind
// keeps its old value. Options whose keys are not reached are left untouched.
int ReadUserListCommandLine(const wchar_t* pszCommandLine, CGlobalOption& Option) {
    static const wchar_t* const kKeys[] = {L"/ServerType:", L"/MatchType:", L"/KindID:", L"/ServerID:"};
    if (pszCommandLine == nullptr) return 0;
    int nKey = 0;
    const wchar_t* p = pszCommandLine;
    while (*p != 0 && nKey < (int)ARRAYSIZE(kKeys)) {
        while (*p == L' ') p++;
        if (*p == 0) break;
        const wchar_t* pEnd = p;
        while (*pEnd != 0 && *pEnd != L' ') pEnd++;
        size_t nLength = wcslen(kKeys[nKey]);
        // The length test comes first, so a word shorter than the key is never compared. The match
        // is by case, and a key with nothing after it still counts as read.
        if ((size_t)(pEnd - p) >= nLength && wcsncmp(p, kKeys[nKey], nLength) == 0) {
            // The value runs to the blank; digits only count.
            wchar_t szValue[16] = L"";
            // The buffer holds 15 characters and the terminator; a longer value is cut before it
            // is converted.
            size_t nValue = (size_t)(pEnd - p) - nLength;
            if (nValue > 15) nValue = 15;
            wcsncpy(szValue, p + nLength, nValue);
            szValue[nValue] = 0;
            long lValue = _wtol(szValue);
            switch (nKey) {
            case 0: Option.m_wGameGenre = (WORD)lValue; break;
            case 1: Option.m_dwMatchType = (DWORD)lValue; break;
            case 2: Option.m_wKindID = (WORD)lValue; break;
            case 3: Option.m_wServerID = (WORD)lValue; break;
            }
            nKey++;
        }
        // Taken whether the word matched or not; without it an unknown word would be read again
        // for ever.
        p = pEnd;
    }
    return nKey;
}

// The text is emptied first, so a null row, a hidden cell, an unknown kind or a missing helper
// object leaves an empty string, not the previous cell's text.
void FormatUserListCell(const tagUserData* p, WORD wKind, const tagUserListContext& Context, wchar_t* psz, int nSize) {
    if (psz == nullptr || nSize <= 0) return;
    psz[0] = 0;
    if (p == nullptr || nSize < 2) return;
    // The test looks at the row's own dwMasterRight: a user with a nonzero value there keeps all
    // cells even while the others' are hidden.
    if (Context.bHideUserInfo && p->dwMasterRight == 0 && IsHiddenKind(wKind)) return;
    const int n = nSize - 1;
    DWORD dwGames = GameCount(p);
    switch (wKind) {
    case 1: _snwprintf(psz, n, L"%ld", (long)p->dwUserID); break;
    // The limit of 32 includes the terminator, so at most 31 characters of the name are shown.
    case 3: lstrcpynW(psz, ShownName(p, Context.bDisplayName), nSize < 32 ? nSize : 32); break;
    case 4: lstrcpynW(psz, p->szSignature, nSize < 32 ? nSize : 32); break;
    case 9:
        // Tables count from 0 inside and from 1 on screen, padded to three places: table 0 reads "
        // 1".
        if (p->wTableID != INVALID_TABLE) _snwprintf(psz, n, L"%3d", p->wTableID + 1);
        break;
    case 11: _snwprintf(psz, n, L"%ld", (long)p->dwWinCount); break;
    case 12: _snwprintf(psz, n, L"%ld", (long)p->dwLostCount); break;
    case 13: _snwprintf(psz, n, L"%ld", (long)p->dwDrawCount); break;
    case 14: _snwprintf(psz, n, L"%ld", (long)p->dwFleeCount); break;
    case 15: _snwprintf(psz, n, L"%I64d", p->lGold); break;
    case 17: _snwprintf(psz, n, L"%I64d", p->lHiddenScore); break;
    case 18: _snwprintf(psz, n, L"%ld", (long)p->dwCharm); break;
    case 20: _snwprintf(psz, n, L"%ld", (long)p->dwExperience); break;
    case 21: _snwprintf(psz, n, L"%ld", (long)dwGames); break;
    case 22: _snwprintf(psz, n, L"%I64d", p->lHiddenLevelScore); break;
    case 23:
        // The manager is null until LoadRankManager has succeeded; the cell then stays empty.
        if (Context.pRankManager != nullptr) {
            const wchar_t* pszName = Context.pRankManager->GetLevelName(p->lHiddenLevelScore);
            if (pszName != nullptr) lstrcpynW(psz, pszName, nSize);
        }
        break;
    case 24: FormatRate(psz, nSize, p->dwWinCount, dwGames); break;
    case 25: FormatRate(psz, nSize, p->dwLostCount, dwGames); break;
    case 26: FormatRate(psz, nSize, p->dwDrawCount, dwGames); break;
    case 27: FormatRate(psz, nSize, p->dwFleeCount, dwGames); break;
    case 28: lstrcpynW(psz, p->szCommunity, nSize < 32 ? nSize : 32); break;
    case 33:
        // A watcher shares the chair number of the player watched. The kernel's chairs are
        // searched for another user with that number, and the first one found gives the name.
        // Without the pOther == p test a watcher could be shown as watching itself.
        if (p->cbUserStatus == USER_LOOKON && Context.pKernel != nullptr) {
            for (WORD wChair = 0; wChair < MAX_KERNEL_CHAIR; wChair++) {
                const tagUserData* pOther = Context.pKernel->GetUserData(wChair);
                if (pOther == nullptr || pOther == p || pOther->wChairID != p->wChairID) continue;
                lstrcpynW(psz, ShownName(pOther, Context.bDisplayName), nSize < 32 ? nSize : 32);
                break;
            }
        }
        break;
    case 37: _snwprintf(psz, n, L"%ld", (long)p->wRankOrder); break;
    default: break;
    }
    // _snwprintf writes no terminator when the text fills all n characters; this one closes the
    // string for every kind.
    psz[n] = 0;
}

// Match rooms show the last icon, index 10, whatever the status. Elsewhere the icon is the status
// less one, and a status outside USER_FREE to USER_OFFLINE falls back to icon 0.
int GetUserListStatusIcon(const tagUserData* p, WORD wGameGenre) {
    if (wGameGenre == GAME_GENRE_MATCH) return USER_LIST_ICON_COUNT - 1;
    if (p->cbUserStatus >= USER_FREE && p->cbUserStatus <= USER_OFFLINE) return p->cbUserStatus - 1;
    return 0;
}

// The first rule that fits wins: hiding gives 0, the right bit gives 10, then master order, then
// member order. Master order 1 gives icon 7 and 4 gives 10; 5 would give 11 and is held at 10. Any
// member order gives 6.
int GetUserListRankIcon(const tagUserData* p, bool bHideUserInfo) {
    if (bHideUserInfo) return 0;
    if ((p->dwUserRight & 0x10000000) != 0) return USER_LIST_ICON_COUNT - 1;
    // Master orders past the strip's end show the last icon.
    if (p->cbMasterOrder > 0) return p->cbMasterOrder + 6 < USER_LIST_ICON_COUNT ? p->cbMasterOrder + 6 : USER_LIST_ICON_COUNT - 1;
    if (p->cbMemberOrder > 0) return 6;
    return 0;
}

int CompareUserListRows(const tagUserData* u1, const tagUserData* u2, WORD wKind, bool bAscend,
                        const tagUserListContext& Context) {
    if (Context.pKernel != nullptr) {
        const tagUserData* pMe = Context.pKernel->GetMeUserInfo();
        if (pMe != nullptr) {
            // The own user stays on top in both directions, since these returns come before the
            // ascending flag is applied.
            if (u1 == pMe) return -1;
            if (u2 == pMe) return 1;
        }
    }
    bool bMatch = Context.wGameGenre == GAME_GENRE_MATCH;
    // Reached in both directions too: a row with match data goes ahead of one without, whatever
    // column is sorted.
    if (bMatch && HasMatchData(u1) != HasMatchData(u2)) return HasMatchData(u1) ? -1 : 1;
    int r = 0;
    switch (wKind) {
    case 1: r = Greater(u1->dwUserID, u2->dwUserID); break;
    case 9: r = Greater(u1->wTableID, u2->wTableID); break;
    case 11: r = Greater(u1->dwWinCount, u2->dwWinCount); break;
    case 12: r = Greater(u1->dwLostCount, u2->dwLostCount); break;
    case 13: r = Greater(u1->dwDrawCount, u2->dwDrawCount); break;
    case 14: r = Greater(u1->dwFleeCount, u2->dwFleeCount); break;
    case 20: r = Greater(u1->dwExperience, u2->dwExperience); break;
    case 21: r = Greater(GameCount(u1), GameCount(u2)); break;
    case 37: r = Greater(u1->wRankOrder, u2->wRankOrder); break;
    case 15: r = Greater(u1->lGold, u2->lGold); break;
    case 17:
        if (bMatch && !HasMatchData(u1) && !HasMatchData(u2)) r = 1;
        else r = Greater(u1->lHiddenScore, u2->lHiddenScore);
        break;
    case 22:
    case 23: r = Greater(u1->lHiddenLevelScore, u2->lHiddenLevelScore); break;
    case 24: {
        // A row with neither wins nor losses compares as 0.0, which keeps the division away from
        // zero.
        DWORD n1 = u1->dwWinCount + u1->dwLostCount, n2 = u2->dwWinCount + u2->dwLostCount;
        r = Greater(n1 == 0 ? 0.0 : (double)u1->dwWinCount / n1, n2 == 0 ? 0.0 : (double)u2->dwWinCount / n2);
        break;
    }
    case 27: {
        DWORD g1 = GameCount(u1), g2 = GameCount(u2);
        r = Greater(g1 == 0 ? 0.0 : (double)u1->dwFleeCount / g1, g2 == 0 ? 0.0 : (double)u2->dwFleeCount / g2);
        break;
    }
    case 3:
        // A higher member order goes first, and returning here keeps it so in both directions; the
        // flag turns just the names within one member order.
        if (u1->cbMemberOrder != u2->cbMemberOrder) return u1->cbMemberOrder > u2->cbMemberOrder ? -1 : 1;
        r = Sign(wcscmp(ShownName(u1, Context.bDisplayName), ShownName(u2, Context.bDisplayName)));
        break;
    case 28: r = Sign(wcscmp(u1->szCommunity, u2->szCommunity)); break;
    default: return 0;
    }
    // With 5 and 3 wins r is 1: ascending puts the second row, 3, first, and descending turns it
    // to -1 and puts 5 first.
    return bAscend ? r : -r;
}

// Started at second 100, it says no at 109 and yes at 110, then counts the next ten seconds from
// 110. A yes restarts the clock, so a caller that asks must also do the sort.
bool CUserListResortClock::IsDue(INT64 tNow) {
    if (!m_bStarted) {
        m_bStarted = true;
        m_tLast = tNow;
        return false;
    }
    if (tNow - m_tLast < USER_LIST_RESORT_SECONDS) return false;
    m_tLast = tNow;
    return true;
}

// ---------------------------------------------------------------------------

CUserListCore::CUserListCore(CListCtrl* pList, bool bDisplayName, bool bSignature)
    : m_pList(pList), m_bDisplayName(bDisplayName), m_bSignature(bSignature), m_pHBar(nullptr), m_pVBar(nullptr),
      m_ppKernel(nullptr), m_wColumnCount(0), m_wImageCount(USER_LIST_ICON_COUNT), m_bAscendSort(false),
      m_RankManager(L"Courier.dll", L"CreateGameRankManager", &IID_IGameRankManager, VER_IGameRankManager),
      m_nHPos(0), m_nHRange(0), m_nTotalWidth(0), m_nRowHeight(10), m_nContentHeight(0), m_nVPos(0),
      m_nVRange(0), m_nBarHeight(0) {
    memset(m_wColumnKind, 0, sizeof(m_wColumnKind));
    m_szText[0] = 0;
}

CUserListCore::~CUserListCore() {}

void CUserListCore::SetClock(INT64 (*pfnSeconds)()) { g_pfnSeconds = pfnSeconds != nullptr ? pfnSeconds : TimeSeconds; }
INT64 CUserListCore::Now() { return g_pfnSeconds(); }

// Kind 0 stands for no such column; the formatter leaves its text empty and the comparison calls
// its rows equal.
WORD CUserListCore::GetColumnKind(int nColumn) const {
    return nColumn >= 0 && nColumn < m_wColumnCount ? m_wColumnKind[nColumn] : 0;
}

IGameRankManager* CUserListCore::GetRankManager() { return m_RankManager.m_pInterface; }

// Built anew for each use, so a changed option, or a kernel put into the slot later, counts from
// the next call. The values follow the field order of tagUserListContext; a field added there
// needs its place here.
tagUserListContext CUserListCore::GetContext() {
    tagUserListContext Context = {g_GlobalOption.m_wGameGenre, g_GlobalOption.m_cbHideUserInfo != 0, m_bDisplayName,
                                  m_RankManager.m_pInterface, m_ppKernel != nullptr ? *m_ppKernel : nullptr};
    return Context;
}

void CUserListCore::InsertColumns() {
    tagUserListColumn Columns[USER_LIST_MAX_COLUMN];
    int nCount = GetUserListColumns(g_GlobalOption.m_wGameGenre, m_bSignature, Columns, USER_LIST_MAX_COLUMN);
    // The remaining columns move down after each deletion, so column 0 is deleted until the
    // control has none left.
    while (m_pList->DeleteColumn(0)) {
    }
    // The count grows after each kind is stored, so entries below it are always filled.
    m_wColumnCount = 0;
    for (int i = 0; i < nCount; i++) {
        m_pList->InsertColumn(i, Columns[i].pszName, LVCFMT_LEFT, Columns[i].wWidth);
        m_wColumnKind[i] = Columns[i].wKind;
        m_wColumnCount++;
    }
    ComputeHorzRange();
}

void CUserListCore::LoadRankManager() {
    // An interface loaded before is used again. When loading fails the pointer stays null and the
    // list works on without level names.
    if (m_RankManager.m_pInterface == nullptr && !m_RankManager.LoadComponent()) return;
    // The level table of the game: the program's name up to its first '.'.
    wchar_t szPath[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, szPath, MAX_PATH);
    // Older Windows versions can leave a path that was cut to the buffer without a terminator.
    szPath[MAX_PATH - 1] = 0;
    // C:\Games\Demo.v2.exe gives "Demo": the last backslash starts the name and the first dot
    // after it ends it. A path with no backslash is taken whole.
    const wchar_t* pszName = wcsrchr(szPath, L'\\');
    pszName = pszName != nullptr ? pszName + 1 : szPath;
    wchar_t szProcess[MAX_PATH];
    lstrcpynW(szProcess, pszName, MAX_PATH);
    wchar_t* pszDot = wcschr(szProcess, L'.');
    if (pszDot != nullptr) *pszDot = 0;
    m_RankManager.m_pInterface->LoadLevelFile(szProcess, true);
}

// Rows are found by the record's address, not its contents. A record must therefore keep its
// address as long as its row stands. The search starts before the first row and gives -1 when
// there is none.
int CUserListCore::FindRow(const tagUserData* pUserData) const {
    LVFINDINFOW Find = {};
    Find.flags = LVFI_PARAM;
    Find.lParam = reinterpret_cast<LPARAM>(pUserData);
    return m_pList->FindItem(&Find, -1);
}

// Returns the member buffer, also for a null record or a column out of range, so the result is
// never null; it holds until the next call.
const wchar_t* CUserListCore::GetDisplayText(const tagUserData* pUserData, WORD wColumn) {
    m_szText[0] = 0;
    if (pUserData == nullptr || wColumn >= m_wColumnCount) return m_szText;
    FormatUserListCell(pUserData, m_wColumnKind[wColumn], GetContext(), m_szText, ARRAYSIZE(m_szText));
    return m_szText;
}

void CUserListCore::FillRow(int nRow, const tagUserData* pUserData) {
    for (WORD i = 0; i < m_wColumnCount; i++) {
        if (i == 0) {
            // The first column sets text and status icon in one call; the others carry text alone.
            LVITEMW Item = {};
            Item.mask = LVIF_TEXT | LVIF_IMAGE;
            Item.iItem = nRow;
            Item.pszText = const_cast<wchar_t*>(GetDisplayText(pUserData, 0));
            Item.iImage = GetUserListStatusIcon(pUserData, g_GlobalOption.m_wGameGenre);
            m_pList->SetItem(&Item);
        } else {
            m_pList->SetItemText(nRow, i, GetDisplayText(pUserData, i));
        }
    }
}

// A user already listed is not added twice: the row is found and refreshed, and the result is
// still true. A new row goes to the end, with no sorting.
bool CUserListCore::Insert(tagUserData* pUserData) {
    ASSERT_LIST(pUserData != nullptr);
    if (pUserData == nullptr || m_pList->GetSafeHwnd() == nullptr) return false;
    int nRow = FindRow(pUserData);
    if (nRow < 0) {
        nRow = m_pList->InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, m_pList->GetItemCount(),
                                   GetDisplayText(pUserData, 0), 0, 0,
                                   GetUserListStatusIcon(pUserData, g_GlobalOption.m_wGameGenre),
                                   reinterpret_cast<LPARAM>(pUserData));
        if (nRow < 0) return false;
    }
    FillRow(nRow, pUserData);
    // The row count may have grown, and with it the vertical range and the bar.
    ComputeVertRange();
    // A watching own user's row names the player of its chair.
    IClientKernel* pKernel = m_ppKernel != nullptr ? *m_ppKernel : nullptr;
    // The own row's kind 33 text depends on who holds the chair, so an arrival there makes that
    // row stale although its own record has not changed.
    tagUserData* pMe = pKernel != nullptr ? pKernel->GetMeUserInfo() : nullptr;
    if (pMe != nullptr && pMe != pUserData && pMe->cbUserStatus == USER_LOOKON &&
        pUserData->wChairID == pMe->wChairID) {
        int nMeRow = FindRow(pMe);
        if (nMeRow >= 0) FillRow(nMeRow, pMe);
    }
    return true;
}

bool CUserListCore::Update(tagUserData* pUserData, bool bMayResort, CUserListResortClock& Clock) {
    ASSERT_LIST(pUserData != nullptr);
    if (pUserData == nullptr || m_pList->GetSafeHwnd() == nullptr) return false;
    int nRow = FindRow(pUserData);
    if (nRow < 0) return false;
    FillRow(nRow, pUserData);
    // The clock is asked last on purpose: IsDue changes its state, so it must not run for a caller
    // that may not re-sort or in another genre.
    if (bMayResort && g_GlobalOption.m_wGameGenre == GAME_GENRE_MATCH && Clock.IsDue(Now()))
        SortByKind(m_wColumnKind[0], true);
    return true;
}

// Takes away the row and shortens the range; the record is not freed here. False means a null
// record, no window or no such row.
bool CUserListCore::Delete(tagUserData* pUserData) {
    ASSERT_LIST(pUserData != nullptr);
    if (pUserData == nullptr || m_pList->GetSafeHwnd() == nullptr) return false;
    int nRow = FindRow(pUserData);
    if (nRow < 0) return false;
    m_pList->DeleteItem(nRow);
    ComputeVertRange();
    return true;
}

struct tagUserListSort {
    WORD wKind;
    bool bAscend;
    tagUserListContext Context;
};

// SortItems passes the item data of the two rows, which is why each row must carry its tagUserData
// pointer there.
int CALLBACK CUserListCore::SortFun(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort) {
    const tagUserListSort* pSort = reinterpret_cast<const tagUserListSort*>(lParamSort);
    return CompareUserListRows(reinterpret_cast<const tagUserData*>(lParam1), reinterpret_cast<const tagUserData*>(lParam2),
                               pSort->wKind, pSort->bAscend, pSort->Context);
}

void CUserListCore::SortByKind(WORD wKind, bool bAscend) {
    // A local is enough, because SortItems returns when the sorting is done and the pointer is not
    // needed after that.
    tagUserListSort Sort = {wKind, bAscend, GetContext()};
    m_pList->SortItems(reinterpret_cast<PFNLVCOMPARE>(SortFun), reinterpret_cast<DWORD_PTR>(&Sort));
}

// The toggle starts false, so the first click sorts descending. It is one flag for all columns: a
// click on another column goes on alternating instead of starting over.
void CUserListCore::SortByColumn(int nColumn) {
    if (nColumn < 0 || nColumn >= m_wColumnCount) return;
    SortByKind(m_wColumnKind[nColumn], m_bAscendSort);
    m_bAscendSort = !m_bAscendSort;
}

// A missing or hidden header takes no room, so it adds 0 to the vertical range.
int CUserListCore::HeaderHeight() const {
    CHeaderCtrl* pHeader = m_pList->GetHeaderCtrl();
    if (pHeader == nullptr || pHeader->GetSafeHwnd() == nullptr || (pHeader->GetStyle() & WS_VISIBLE) == 0) return 0;
    CRect rc;
    pHeader->GetWindowRect(&rc);
    return rc.Height();
}

int CUserListCore::ClientWidth() const {
    CRect rc;
    m_pList->GetClientRect(&rc);
    return rc.Width();
}

int CUserListCore::ClientHeight() const {
    CRect rc;
    m_pList->GetClientRect(&rc);
    return rc.Height();
}

void CUserListCore::ComputeHorzRange() {
    m_nTotalWidth = 0;
    for (int i = 0; i < m_wColumnCount; i++) m_nTotalWidth += m_pList->GetColumnWidth(i);
    // The range is the width that does not fit: match columns of 50 + 110 + 60 + 60 = 280 in a 200
    // pixel client area give 80. When all fits it is 0.
    int nRange = m_nTotalWidth - ClientWidth();
    m_nHRange = nRange > 0 ? nRange : 0;
    // After the columns or the window change, a position past the new end is pulled back before
    // the bar is told, so list and bar agree.
    if (m_nHPos > m_nHRange) ScrollTo(false, m_nHRange);
    if (m_pHBar != nullptr && m_pHBar->GetSafeHwnd() != nullptr) {
        m_pHBar->SetScrollRange(0, m_nHRange, FALSE);
        m_pHBar->SetScrollPos(m_nHPos, TRUE);
    }
}

void CUserListCore::ComputeVertRange() {
    CRect rcRow;
    int nRows = m_pList->GetItemCount();
    // The height is measured on a real row; with an empty list the last known height stays, 10 at
    // the start.
    if (nRows > 0 && m_pList->GetItemRect(0, &rcRow, LVIR_BOUNDS) && rcRow.Height() > 0) m_nRowHeight = rcRow.Height();
    // One row is added to the count. With 20 rows of 20 pixels, a header of 20, a bar of 17 and a
    // client height of 300, the range is 420 + 20 + 17 - 300 = 157.
    m_nContentHeight = m_nRowHeight * (nRows + 1);
    int nRange = m_nContentHeight + HeaderHeight() + m_nBarHeight - ClientHeight();
    m_nVRange = nRange > 0 ? nRange : 0;
    if (m_nVPos > m_nVRange) ScrollTo(true, m_nVRange);
    if (m_pVBar != nullptr && m_pVBar->GetSafeHwnd() != nullptr) {
        m_pVBar->SetScrollRange(0, m_nVRange, FALSE);
        m_pVBar->SetScrollPos(m_nVPos, TRUE);
    }
}

void CUserListCore::ScrollTo(bool bVertical, int nPos) {
    int nRange = bVertical ? m_nVRange : m_nHRange;
    // The upper limit is applied before the lower one, so the result ends within 0 and the range.
    if (nPos > nRange) nPos = nRange;
    if (nPos < 0) nPos = 0;
    int& nNow = bVertical ? m_nVPos : m_nHPos;
    // The control scrolls by a distance, so the difference is taken before the stored position is
    // overwritten. From 40, a request for 100 in a range of 80 stores 80 and scrolls by 40.
    int nDelta = nPos - nNow;
    nNow = nPos;
    if (nDelta != 0 && m_pList->GetSafeHwnd() != nullptr)
        m_pList->Scroll(bVertical ? CSize(0, nDelta) : CSize(nDelta, 0));
    // The bar is set even when nothing moved, which brings a thumb back after a request beyond the
    // limits.
    CScrollBarCore* pBar = bVertical ? m_pVBar : m_pHBar;
    if (pBar != nullptr && pBar->GetSafeHwnd() != nullptr) pBar->SetScrollPos(nPos, TRUE);
    if (nDelta != 0 && m_pList->GetSafeHwnd() != nullptr) m_pList->Invalidate(FALSE);
}

// The list has already scrolled, so position and bar are set directly; going through ScrollTo
// would scroll it a second time. Top row 5 at 20 pixels gives 100, held to the range if that is
// smaller.
void CUserListCore::FollowTopRow(int nTopBefore) {
    int nTop = m_pList->GetTopIndex();
    if (nTop == nTopBefore) return;
    int nPos = nTop * m_nRowHeight;
    m_nVPos = nPos < m_nVRange ? nPos : m_nVRange;
    if (m_pVBar != nullptr && m_pVBar->GetSafeHwnd() != nullptr) m_pVBar->SetScrollPos(m_nVPos, TRUE);
}

void CUserListCore::Scroll(bool bVertical, UINT nSBCode) {
    int nLine = bVertical ? m_nRowHeight : USER_LIST_HLINE;
    int nPage = bVertical ? ClientHeight() : ClientWidth();
    int nNow = bVertical ? m_nVPos : m_nHPos;
    int nPos = nNow;
    CScrollBarCore* pBar = bVertical ? m_pVBar : m_pHBar;
    // The sideways codes have the same values as the upright ones (SB_LINELEFT equals SB_LINEUP),
    // so one switch serves both bars. Other codes, such as SB_ENDSCROLL, change nothing.
    switch (nSBCode) {
    case SB_LINEUP: nPos -= nLine; break;
    case SB_LINEDOWN: nPos += nLine; break;
    case SB_PAGEUP: nPos -= nPage; break;
    case SB_PAGEDOWN: nPos += nPage; break;
    case SB_TOP: nPos = 0; break;
    case SB_BOTTOM: nPos = bVertical ? m_nVRange : m_nHRange; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr) return;
        nPos = pBar->GetScrollPos();
        // Rows move whole: nothing until the thumb is a row away.
        if (bVertical && nPos > nNow - nLine && nPos < nNow + nLine) return;
        break;
    default: return;
    }
    ScrollTo(bVertical, nPos);
}

// Turning away from the user gives a positive delta and moves up: one notch of 120 is 60 pixels.
// ScrollTo keeps the result within the range.
void CUserListCore::Wheel(short nDelta) { ScrollTo(true, m_nVPos - nDelta / 2); }
