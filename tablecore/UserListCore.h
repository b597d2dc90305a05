// What the game's two user lists share: the columns of each game genre, the
// cell texts with the hide rule, the status and rank icons, the order of two
// rows, the reading of the room's command line, and CUserListCore, the rows,
// sorting and scrolling of one list over its own two skin bars.
#pragma once
#include <winsock2.h>
#include <windows.h>

#include "framework/framework.h"
#include "controls/SkinScrollBar.h"
#include "ComponentLoader.h"
#include "UserData.h"
#include "GlobalModule.h"   // TABLECORE_CLASS

struct IClientKernel;
struct IGameRankManager;
class CGlobalOption;

#define USER_LIST_MAX_COLUMN 32
#define USER_LIST_ICON_COUNT 11
#define USER_LIST_HLINE 10           // pixels of one sideways step
#define USER_LIST_RESORT_SECONDS 10

// One column of a genre's table.
struct tagUserListColumn {
    const wchar_t* pszName;
    WORD wWidth;
    WORD wKind;
};

// The columns of a game genre; the side panel's list adds the signature
// outside match rooms. Returns the count written (at most nCapacity).
TABLECORE_CLASS int GetUserListColumns(WORD wGameGenre, bool bSignature, tagUserListColumn* pColumns, int nCapacity);

// The room's keys "/ServerType:", "/MatchType:", "/KindID:", "/ServerID:"
// read in this order into the options' genre, match type, kind and server.
// Returns the number of keys read.
TABLECORE_CLASS int ReadUserListCommandLine(const wchar_t* pszCommandLine, CGlobalOption& Option);

// What a text, an icon or an order depends on besides the row.
struct tagUserListContext {
    WORD wGameGenre;
    bool bHideUserInfo;
    bool bDisplayName;              // the display name, else the nick name
    IGameRankManager* pRankManager;
    IClientKernel* pKernel;
};

// The cell text of a column kind (at most nSize - 1 characters).
TABLECORE_CLASS void FormatUserListCell(const tagUserData* pUserData, WORD wKind, const tagUserListContext& Context,
                                        wchar_t* pszText, int nSize);
TABLECORE_CLASS int GetUserListStatusIcon(const tagUserData* pUserData, WORD wGameGenre);
TABLECORE_CLASS int GetUserListRankIcon(const tagUserData* pUserData, bool bHideUserInfo);
// Negative when u1 goes first, positive when u2 does, 0 when the kind does
// not tell them apart.
TABLECORE_CLASS int CompareUserListRows(const tagUserData* u1, const tagUserData* u2, WORD wKind, bool bAscend,
                                        const tagUserListContext& Context);

// The match rooms' re-sort: due once USER_LIST_RESORT_SECONDS passed since
// the last one; the first call only starts the clock.
class TABLECORE_CLASS CUserListResortClock {
public:
    CUserListResortClock() : m_bStarted(false), m_tLast(0) {}
    bool IsDue(INT64 tNow);

private:
    bool m_bStarted;
    INT64 m_tLast;
};

class TABLECORE_CLASS CUserListCore {
public:
    CUserListCore(CListCtrl* pList, bool bDisplayName, bool bSignature);
    ~CUserListCore();
    CUserListCore(const CUserListCore&) = delete;
    CUserListCore& operator=(const CUserListCore&) = delete;

    void SetBars(CScrollBarCore* pHBar, CScrollBarCore* pVBar) { m_pHBar = pHBar, m_pVBar = pVBar; }
    void SetKernelSlot(IClientKernel** ppKernel) { m_ppKernel = ppKernel; }
    // The thickness of the horizontal bar, counted into the vertical range.
    void SetBarHeight(int nHeight) { m_nBarHeight = nHeight; }

    // The genre's columns, the rank manager and the horizontal range.
    void InsertColumns();
    void LoadRankManager();
    IGameRankManager* GetRankManager();

    WORD GetColumnCount() const { return m_wColumnCount; }
    WORD GetColumnKind(int nColumn) const;
    tagUserListContext GetContext();

    int FindRow(const tagUserData* pUserData) const;
    const wchar_t* GetDisplayText(const tagUserData* pUserData, WORD wColumn);
    void FillRow(int nRow, const tagUserData* pUserData);
    bool Insert(tagUserData* pUserData);
    bool Update(tagUserData* pUserData, bool bMayResort, CUserListResortClock& Clock);
    bool Delete(tagUserData* pUserData);
    // Sorts by the kind with the toggle as the ascending flag, then flips it.
    void SortByColumn(int nColumn);
    void SortByKind(WORD wKind, bool bAscend);
    bool GetSortToggle() const { return m_bAscendSort; }

    // Scrolling: a bar's code, the wheel, and the ranges after a change.
    void Scroll(bool bVertical, UINT nSBCode);
    void Wheel(short nDelta);
    void ScrollTo(bool bVertical, int nPos);
    // The list moved its rows itself (a key kept its focused row in view):
    // the position and the bar follow its top row.
    void FollowTopRow(int nTopBefore);
    void ComputeHorzRange();
    void ComputeVertRange();
    int GetHorzPos() const { return m_nHPos; }
    int GetVertPos() const { return m_nVPos; }
    int GetHorzRange() const { return m_nHRange; }
    int GetVertRange() const { return m_nVRange; }
    int GetRowHeight() const { return m_nRowHeight; }
    int GetTotalWidth() const { return m_nTotalWidth; }
    int HeaderHeight() const;
    int ClientWidth() const;
    int ClientHeight() const;

    // The seconds clock of the re-sort (tests give their own; null: time).
    static void SetClock(INT64 (*pfnSeconds)());
    static INT64 Now();

private:
    static int CALLBACK SortFun(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

    CListCtrl* m_pList;
    bool m_bDisplayName;
    bool m_bSignature;
    CScrollBarCore* m_pHBar;
    CScrollBarCore* m_pVBar;
    IClientKernel** m_ppKernel;
    WORD m_wColumnCount;
    WORD m_wColumnKind[USER_LIST_MAX_COLUMN];
    WORD m_wImageCount;
    bool m_bAscendSort;
    CComponentLoader<IGameRankManager> m_RankManager;
    int m_nHPos, m_nHRange, m_nTotalWidth;
    int m_nRowHeight, m_nContentHeight, m_nVPos, m_nVRange, m_nBarHeight;
    wchar_t m_szText[128];
};
