// The room's grid of game tables: CTableFrame (the scrolling grid window,
// ITableFrameView), CTableView (one table's state and drawing, ITableView),
// the sink the room implements for clicks (ITableFrameSink), and the pure
// layout and hit-test functions the grid is built on.
#pragma once
#include <winsock2.h>
#include <windows.h>

#include "ArrayTemplate.h"
#include "ComponentLoader.h"
#include "ServerList.h"
#include "UserData.h"
#include "ZQUnknown.h"
#include "components/tableboard/TableBoard.h"
#include "controls/SkinScrollBar.h"
#include "framework/framework.h"
#include "hall/room/TableResource.h"

struct IUserItem;
struct IUserManager;
struct ITableFrameView;

#define TABLE_FRAME_LINE 10    // pixels of one scroll line
#define TABLE_FRAME_SCROLL_ID 100   // the skin scroll bar

// ---- layout and hit tests ----
struct tagTableGrid {
    int nTableWidth, nTableHeight;
    WORD wTableCount;
    int nColumnCount, nRowCount, nVisibleRow;
    int nXExcursion, nScrollPos, nMaxHeight;
};

// Lays the grid out for a width and client height; nLastPlaying is the
// highest playing table (-1: none) and counts only with bFitPlaying.
void LayoutTableGrid(tagTableGrid& Grid, int nWidth, int nClientHeight, int nScrollWidth, int nLastPlaying,
                     bool bFitPlaying);
// A scroll position kept within 0..nMaximum.
int ClampTableScroll(int nPos, int nMaximum);
// The cell of a table in client coordinates.
RECT GetTableCellRect(const tagTableGrid& Grid, WORD wTableID);
// The table at a client point, -1 for none. bPlayingHit tells whether a
// table counts in a match room (only table 0 and playing tables do).
int GetTableAtPoint(const tagTableGrid& Grid, int x, int y, bool bMatchRoom, const bool* pbPlaying);
// The first of nChairs chair rectangles holding the point (right and bottom
// edges outside, or inside with bInclusive), INVALID_CHAIR for none.
WORD GetChairAtPoint(const RECT* prcChairs, WORD wChairs, POINT pt, bool bInclusive);
// The chairs a table draws: the plug-in's count (0 without one) or the
// table's; below 2 or above the table's becomes the table's; above 9 one.
WORD GetChairsToDraw(WORD wPlugInChairs, WORD wTableChairs);

// ---- interfaces ----
// {C06FF71D-02C2-4E51-9DE6-2243857C16DA}
static const GUID IID_ITableFrameSink = {0xC06FF71D, 0x02C2, 0x4E51, {0x9D, 0xE6, 0x22, 0x43, 0x85, 0x7C, 0x16, 0xDA}};
#define VER_ITableFrameSink ZQ_INTERFACE_VERSION(1, 1)
struct ITableFrameSink : public IZQUnknown {
    virtual void OnTableLeftClick(WORD wTableID, WORD wChairID, bool bFromSingleView) = 0;
    virtual void OnTableRightClick(WORD wTableID, WORD wChairID, bool bFromSingleView) = 0;
    virtual void OnTableDoubleClick(WORD wTableID, WORD wChairID) = 0;
};

// {D10C8DB6-B9D8-47C2-9CB9-349759A18777}
static const GUID IID_ITableView = {0xD10C8DB6, 0xB9D8, 0x47C2, {0x9C, 0xB9, 0x34, 0x97, 0x59, 0xA1, 0x87, 0x77}};
#define VER_ITableView ZQ_INTERFACE_VERSION(1, 1)
struct ITableView : public IZQUnknown {
    virtual bool InitTableView(WORD wTableID, WORD wChairCount, const tagGameServerInfo* pServer,
                               const tagGameKindInfo* pKind, ITableFrameView* pFrame) = 0;
    virtual bool SetUserInfo(WORD wChairID, IUserItem* pIUserItem) = 0;
    virtual void SetMouseDown(bool bMouseDown) = 0;
    virtual void SetSpareFlag(bool bFlag) = 0;
    virtual void SetFocusChair(WORD wChairID) = 0;
    virtual void SetPlayFlag(bool bPlaying) = 0;
    virtual void SetLockFlag(bool bLocked) = 0;
    virtual void SetTableNote(LPCWSTR pszNote) = 0;
    virtual IUserItem* GetUserInfo(WORD wChairID) = 0;
    virtual WORD GetNullChairCount(WORD& wNullChair) = 0;
    virtual bool GetSpareFlag() = 0;
    virtual WORD GetFocusChair() = 0;
    virtual bool QueryPlayFlag() = 0;
    virtual bool QueryLockFlag() = 0;
    virtual BYTE* GetTableStatus() = 0;
    virtual void DrawTableView(CDC* pDC, CTableResource* pRes, bool bShowUserInfo, WORD wServerType,
                               const tagUserData* pMeUserData, bool bHideNames) = 0;
    virtual WORD GetChairCount() = 0;
    virtual bool QueryPlayFlagForLayout() = 0;
    virtual bool QueryLockFlagForLayout() = 0;
};

// {31A64DFD-E5C2-4975-A625-C8C1C76D0E5D}
static const GUID IID_ISingleTableView = {0x31A64DFD, 0xE5C2, 0x4975, {0xA6, 0x25, 0xC8, 0xC1, 0xC7, 0x6D, 0x0E, 0x5D}};
#define VER_ISingleTableView ZQ_INTERFACE_VERSION(1, 1)
struct ISingleTableView : public IZQUnknown {
    virtual bool UpdateView() = 0;
    virtual WORD GetTableID() = 0;
    virtual void SetTableFrameView(ITableFrameView* pFrame) = 0;
    virtual void SetTableFrameSink(IZQUnknown* pSinkObject) = 0;
    virtual bool SetTableInfo(WORD wTableID, ITableView* pTableView) = 0;
};

struct tagTableFrameInit {
    WORD wTableCount;
    WORD wChairCount;
    WORD wServerID;
    const tagGameKindInfo* pGameKind;
    const tagGameServerInfo* pGameServer;
    IZQUnknown* pRoomUnknown;
};

// {719FBD24-5B49-4714-9516-CAD5F152E740}
static const GUID IID_ITableFrameView = {0x719FBD24, 0x5B49, 0x4714, {0x95, 0x16, 0xCA, 0xD5, 0xF1, 0x52, 0xE7, 0x40}};
#define VER_ITableFrameView ZQ_INTERFACE_VERSION(1, 1)
struct ITableFrameView : public IZQUnknown {
    virtual bool CreateTableFrame(CWnd* pParentWnd, UINT uWndID) = 0;
    virtual bool InitTableFrame(const tagTableFrameInit* pInit) = 0;
    virtual void DestroyTableFrame() = 0;
    virtual void UpdateTableView(WORD wTableID, bool bPictureChanged) = 0;
    virtual ITableView* GetTableView(WORD wTableID) = 0;
    virtual void ShowUserInfo(bool bShow) = 0;
    virtual bool IsShowUserInfo() = 0;
    virtual bool EnsureVisibleTable(WORD wTableID) = 0;
    virtual bool FlashTable(WORD wTableID) = 0;
    virtual bool FlashChair(WORD wTableID, WORD wChairID) = 0;
    virtual WORD GetTableCount() = 0;
    virtual WORD GetChairCount() = 0;
    virtual bool SetUserInfo(WORD wTableID, WORD wChairID, IUserItem* pIUserItem) = 0;
    virtual void SetPlayFlag(WORD wTableID, bool bPlaying) = 0;
    virtual void SetLockFlag(WORD wTableID, bool bLocked) = 0;
    virtual IUserItem* GetUserInfo(WORD wTableID, WORD wChairID) = 0;
    virtual WORD GetNullChairCount(WORD wTableID, WORD& wNullChair) = 0;
    virtual bool QueryPlayFlag(WORD wTableID) = 0;
    virtual bool QueryLockFlag(WORD wTableID) = 0;
    virtual const BYTE* GetTableStatus(WORD wTableID) = 0;
    virtual CTableResource* GetTableResource() = 0;
    virtual void RectifyTableFrame(int nWidth, int nHeight, bool bFitPlaying) = 0;
    virtual bool DetachSingleTableView(ISingleTableView* pView) = 0;
    virtual bool Reserved() = 0;
    virtual bool AttachSingleTableView(WORD wTableID, ISingleTableView* pView) = 0;
};

// ---- one table ----
class CTableView : public ITableView {
public:
    CTableView();
    virtual ~CTableView();
    CTableView(const CTableView&) = delete;
    CTableView& operator=(const CTableView&) = delete;

    ZQ_DECLARE_RELEASE_ISVALID(CTableView)
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;

    bool InitTableView(WORD wTableID, WORD wChairCount, const tagGameServerInfo* pServer,
                       const tagGameKindInfo* pKind, ITableFrameView* pFrame) override;
    bool SetUserInfo(WORD wChairID, IUserItem* pIUserItem) override;
    void SetMouseDown(bool bMouseDown) override;
    void SetSpareFlag(bool bFlag) override;
    void SetFocusChair(WORD wChairID) override;
    void SetPlayFlag(bool bPlaying) override;
    void SetLockFlag(bool bLocked) override;
    void SetTableNote(LPCWSTR pszNote) override;
    IUserItem* GetUserInfo(WORD wChairID) override;
    WORD GetNullChairCount(WORD& wNullChair) override;
    bool GetSpareFlag() override { return m_bSpareFlag != 0; }
    WORD GetFocusChair() override { return m_wFocusChair; }
    bool QueryPlayFlag() override { return m_cbStatus[1] != 0; }
    bool QueryLockFlag() override { return m_cbStatus[0] != 0; }
    BYTE* GetTableStatus() override { return m_cbStatus; }
    void DrawTableView(CDC* pDC, CTableResource* pRes, bool bShowUserInfo, WORD wServerType,
                       const tagUserData* pMeUserData, bool bHideNames) override;
    WORD GetChairCount() override;
    bool QueryPlayFlagForLayout() override { return QueryPlayFlag(); }
    bool QueryLockFlagForLayout() override { return QueryLockFlag(); }

    LPCWSTR GetTableNote() const { return m_szTableNote; }
    bool IsMouseDown() const { return m_bMouseDown != 0; }

protected:
    void Update(bool bPictureChanged);

    BYTE m_bMouseDown;
    BYTE m_bSpareFlag;
    WORD m_wFocusChair;
    BYTE m_cbStatus[2];   // [0] locked, [1] playing
    WORD m_wTableID;
    WORD m_wChairCount;
    WCHAR m_szTableNote[64];
    IUserItem* m_pUserItem[TABLE_CHAIR_MAX];
    ITableFrameView* m_pFrame;
    CComponentLoader<ITableBoard> m_TableBoard;
};

// What the grid draws a table's texts with: colour, text and alignment.
struct tagChairLabel {
    LPCWSTR pszName;
    BYTE cbFaceID;
    BYTE cbCustomFaceVer;
    bool bOffline;
    COLORREF crName;
};
// The name, face and colour of the user at a chair as the grid shows it
// (hidden names and match rooms included).
tagChairLabel GetChairLabel(const tagUserData* pUser, const tagUserData* pMe, COLORREF crDefault, WORD wServerType,
                            bool bHideNames);
// The text drawn at a match room's table 0: sign-up state of the own user.
LPCWSTR GetMatchTableText(const tagUserData* pMe);

// ---- the grid ----
class CTableFrame : public CWnd, public ITableFrameView {
public:
    CTableFrame();
    virtual ~CTableFrame();

    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;

    // Items act only on users of this room's manager (null: any user).
    void SetUserManager(IUserManager* pIUserManager) { m_pIUserManager = pIUserManager; }

    bool CreateTableFrame(CWnd* pParentWnd, UINT uWndID) override;
    bool InitTableFrame(const tagTableFrameInit* pInit) override;
    void DestroyTableFrame() override;
    void UpdateTableView(WORD wTableID, bool bPictureChanged) override;
    ITableView* GetTableView(WORD wTableID) override;
    void ShowUserInfo(bool bShow) override;
    bool IsShowUserInfo() override { return m_bShowUserInfo != 0; }
    bool EnsureVisibleTable(WORD wTableID) override;
    bool FlashTable(WORD wTableID) override;
    bool FlashChair(WORD wTableID, WORD wChairID) override;
    WORD GetTableCount() override { return m_Grid.wTableCount; }
    WORD GetChairCount() override { return m_wChairCount; }
    bool SetUserInfo(WORD wTableID, WORD wChairID, IUserItem* pIUserItem) override;
    void SetPlayFlag(WORD wTableID, bool bPlaying) override;
    void SetLockFlag(WORD wTableID, bool bLocked) override;
    IUserItem* GetUserInfo(WORD wTableID, WORD wChairID) override;
    WORD GetNullChairCount(WORD wTableID, WORD& wNullChair) override;
    bool QueryPlayFlag(WORD wTableID) override;
    bool QueryLockFlag(WORD wTableID) override;
    const BYTE* GetTableStatus(WORD wTableID) override;
    CTableResource* GetTableResource() override { return &m_TableResource; }
    void RectifyTableFrame(int nWidth, int nHeight, bool bFitPlaying) override;
    bool DetachSingleTableView(ISingleTableView* pView) override;
    bool Reserved() override { return true; }
    bool AttachSingleTableView(WORD wTableID, ISingleTableView* pView) override;

    const tagTableGrid& GetGrid() const { return m_Grid; }
    CSkinScrollBar& GetScrollBar() { return m_ScrollBar; }
    // Moves the view to a scroll position (kept within range).
    void ScrollTo(int nPos);
    // The chair at a client point of a table, INVALID_CHAIR for none.
    WORD ChairAtPoint(WORD wTableID, CPoint pt);
    int TableAtPoint(CPoint pt);

protected:
    CTableView* Item(WORD wTableID, int nLine);
    void DrawCell(CDC* pDC, CDC* pCellDC, WORD wTableID, const RECT& rcCell, const tagUserData* pMe, bool bHideNames);
    void FillTiled(CDC* pDC, const RECT& rc);
    void OnButtonDown(bool bLeft, CPoint pt);
    void OnButtonUp(bool bLeft, CPoint pt);
    void FlashRect(RECT rc);

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);

    WORD m_wServerType;
    WORD m_wDownChair;
    WORD m_wDownTable;
    BYTE m_bLeftDown;
    BYTE m_bRightDown;
    BYTE m_bShowUserInfo;
    WORD m_wChairCount;
    int m_nScrollWidth;
    tagTableGrid m_Grid;
    CSkinScrollBar m_ScrollBar;
    CTableResource m_TableResource;
    CTableView* m_pTableViews;
    ITableFrameSink* m_pITableFrameSink;
    IZQUnknown* m_pRoomUnknown;
    IUserManager* m_pIUserManager;
    const tagGameServerInfo* m_pGameServer;
    CArrayTemplate<ISingleTableView*, ISingleTableView*> m_SingleViews;

    DECLARE_MESSAGE_MAP()
};
