// The room's user list: one row per user of the game server, columns as the
// server configures them, rows drawn with status and rights icons and member
// colours, sorted by a clicked column with the own user always first.
#pragma once
#include <winsock2.h>
#include <windows.h>

#include <unordered_map>

#include "UserData.h"
#include "controls/SkinListCtrl.h"
#include "controls/SkinScrollBar.h"

struct IUserItem;
struct IGameRankManager;

#define USER_LIST_COLUMN_MAX 31
// Posted to the list by the first row change of a UI message: redraw again.
#define WM_USER_LIST_REDRAW (WM_USER + 620)
#define USER_LIST_VSCROLL_ID 100   // the vertical skin bar, a child of the list
#define USER_LIST_HSCROLL_ID 101   // the horizontal one, a child of the list's parent
#define USER_LIST_HLINE 10         // pixels of one sideways step
#define USER_LIST_RESORT_SECONDS 10

// One column description of the server configuration (36 bytes).
struct tagColumnItem {
    WORD wColumnWidth;
    WORD wDataDescribe;
    WCHAR szColumnName[16];
};
static_assert(sizeof(tagColumnItem) == 36, "tagColumnItem is 36 bytes");

struct tagUserSortInfo {
    WORD wServerType;
    WORD wDataDescribe;
    bool bAscend;                    // the direction flag
    const tagUserData* pMeUserData;  // the own user's record (may be null)
};

// The order of two rows: negative when item1 goes first, positive when
// item2 does, 0 when the column does not tell them apart.
int CompareUserItems(IUserItem* pItem1, IUserItem* pItem2, const tagUserSortInfo& SortInfo);
// The text of one column kind for a user (valid until the next call).
LPCWSTR FormatUserColumn(IUserItem* pIUserItem, WORD wDataDescribe, WORD wServerType, IGameRankManager* pRankManager);
// The rate texts of the rate columns: count*100/games.
void FormatUserRate(WCHAR szText[32], DWORD dwCount, DWORD dwGames);
// Status and rights icons of a row.
int GetUserStatusIcon(const tagUserData* pUserData, WORD wServerType, int nIconCount);
int GetUserRightIcon(const tagUserData* pUserData, int nIconCount);

// The match rooms' periodic re-sort: due once USER_LIST_RESORT_SECONDS
// passed since the last one; the first call only starts the clock.
class CUserListResortClock {
public:
    CUserListResortClock() : m_bStarted(false), m_dwLast(0) {}
    bool IsDue(DWORD dwNowSeconds);

private:
    bool m_bStarted;
    DWORD m_dwLast;
};

class CUserListView : public CSkinListCtrl, public IHeaderCtrlSink {
public:
    CUserListView();
    ~CUserListView() override;

    bool InitUserListView();
    void SetServerType(WORD wServerType) { m_wServerType = wServerType; }
    bool SetColumnDescribe(const tagColumnItem* pItems, WORD wCount);
    bool InsertUserItem(IUserItem* pIUserItem);
    bool UpdateUserItem(IUserItem* pIUserItem);
    bool DeleteUserItem(IUserItem* pIUserItem);
    LPCWSTR GetDisplayText(IUserItem* pIUserItem, WORD wColumn);
    int GetStatusStation(IUserItem* pIUserItem);
    int GetRightStation(IUserItem* pIUserItem);
    // Sorts by a column with the current direction, then inverts it.
    void SortByColumn(int nColumn);
    void SetRankManager(IGameRankManager* pRankManager) { m_pRankManager = pRankManager; }

    WORD GetColumnCount() const { return m_wColumnCount; }
    WORD GetDataDescribe(int nColumn) const { return nColumn >= 0 && nColumn < m_wColumnCount ? m_wDataDescribe[nColumn] : 0; }
    const tagUserData* GetMeUserData() const { return m_pMeUserData; }
    IUserItem* GetRowUser(int nRow) { return reinterpret_cast<IUserItem*>(GetItemData(nRow)); }
    int FindUserRow(IUserItem* pIUserItem);

    // The seconds clock of the match rooms' re-sort (a test gives its own).
    static void SetClock(DWORD (*pfnSeconds)());

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    void OnHeaderRButtonDown(CSkinHeaderCtrl*, UINT, CPoint) override {}
    void OnHeaderRButtonUp(CSkinHeaderCtrl*, UINT, CPoint) override {}
    void OnHeaderLButtonDown(CSkinHeaderCtrl*, UINT, CPoint) override {}
    void OnHeaderLButtonUp(CSkinHeaderCtrl*, UINT, CPoint) override;

    CSkinScrollBar& GetVertScrollBar() { return m_VScrollBar; }
    CSkinScrollBar& GetHorzScrollBar() { return m_HScrollBar; }
    // Places the skin bars and gives them the list's ranges and positions.
    void RectifyScrollBars();

protected:
    void WriteRow(int nRow, IUserItem* pIUserItem);
    void SortRows(WORD wDataDescribe, bool bAscend);
    static int CALLBACK SortFun(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

    // Rows change in bursts (a socket message brings hundreds of users):
    // the list stops redrawing until the message that changes them is done.
    void HoldRedraw();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A skin bar's command: the list scrolls and the bar follows.
    void ScrollFromBar(bool bVertical, UINT nSBCode);
    int RowHeight();
    int HeaderHeight();
    int TotalColumnWidth();
    afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnRedrawAgain(WPARAM wParam, LPARAM lParam);

    WORD m_wServerType;
    const tagUserData* m_pMeUserData;
    BYTE m_bAscendSort;
    WORD m_wColumnCount;
    WORD m_wDataDescribe[32];
    WORD m_wStatusImageCount;
    IGameRankManager* m_pRankManager;
    // The row of each listed user (the list control finds by item data
    // only by a pass over its rows); rebuilt after a sort.
    std::unordered_map<IUserItem*, int> m_Rows;
    bool m_bRowsValid;
    bool m_bRedrawHeld;
    CSkinScrollBar m_VScrollBar;
    CSkinScrollBar m_HScrollBar;
    int m_nBarWidth;    // of the vertical bar
    int m_nBarHeight;   // of the horizontal bar

    DECLARE_MESSAGE_MAP()
};
