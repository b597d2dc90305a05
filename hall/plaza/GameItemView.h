// The plaza's game list: CGameItemView shows the servers of the chosen game
// kind (and of its child kinds) as row windows, normal servers under one
// header and match servers under another; web kinds (3000 and above) show a
// web pane instead. CGameServerItem is one row, CGameKindItem one item of the
// plaza's kind column (drawn by the plaza page). UI thread only.
#pragma once
#include "framework/framework.h"
#include "ArrayTemplate.h"
#include "controls/SkinButton.h"
#include "controls/SkinImage.h"
#include "controls/SkinScrollBar.h"
#include "controls/ZQWebBrowser.h"
#include "shared/baselib/IniFile.h"
#include "hall/frame/ViewItem.h"
#include "hall/plaza/ServerItemView.h"

#define IDC_GAME_ITEM_VIEW 800
#define IDC_GAME_LIST_SCROLL 1000
#define IDC_GAME_WEB_PANE 3000
#define IDC_SERVER_ENTER_JOIN 100
#define IDC_SERVER_ENTER 101
#define IDT_GAME_LIST_HINT 100
#define GAME_SERVER_TEXT_COLOR RGB(0x3A, 0x3F, 0x53)

// What the game list asks of the room tab bar and its rooms. The default
// one speaks to CDlgControlBar::GetInstance(); tests put their own in place.
class CGameListTabBar {
public:
    virtual ~CGameListTabBar() {}
    virtual CRoomPage* SearchRoomViewItem(WORD wKindID, WORD wServerID);
    virtual bool IsEnteringRoom();
    virtual void CreateRoomViewItem(CListServer* pListServer, BYTE cbQuickJoin);
    virtual void CloseRoomViewItem(CRoomPage* pRoomPage, bool bActivatePrevious);
    virtual void ActiveRoomViewItem(CRoomPage* pRoomPage);
    // The room's own online count; the record's count until rooms tell theirs.
    virtual WORD GetRoomUserCount(CRoomPage* pRoomPage, WORD wRecordCount) {
        return pRoomPage != nullptr ? pRoomPage->GetRoomUserCount(wRecordCount) : wRecordCount;
    }
    virtual void WithdrawMatch(CRoomPage* pRoomPage) {
        if (pRoomPage != nullptr) pRoomPage->WithdrawMatch();
    }
    // The version check of a match server's game before entering: an
    // outdated game offers its update and is not entered.
    virtual bool CheckGameVersion(CListServer* pListServer);
};
CGameListTabBar* GetGameListTabBar();
CGameListTabBar* SetGameListTabBar(CGameListTabBar* pTabBar);

// The plaza page as the kind column's items use it.
struct IGameKindItemSink {
    virtual void InvalidateKindItem(int nLeft, int nTop, int nRight, int nBottom) = 0;
    virtual void OnKindItemSelected(class CGameKindItem* pKindItem) = 0;
};

// The count a row shows: with flag 0x80000 n + n / 3, kept to 16 bits.
WORD GetShownOnlineCount(DWORD dwServerFlags, WORD wOnLineCount);
// The section of a server in "ButtonInfo.ini".
CString GetFlashSection(WORD wKindID, WORD wServerID);

class CGameKindItem {
public:
    CGameKindItem();
    virtual ~CGameKindItem();

    void SetGameKind(CListKind* pListKind);
    CListKind* GetGameKind() const { return m_pListKind; }
    void SetKindItemSink(IGameKindItemSink* pSink) { m_pSink = pSink; }
    void GetItemSize(CSize& Size);
    void DrawKindItem(CDC* pDC);
    void SetItemState(int nState);
    int GetItemState() const { return m_nState; }
    // Places the item; an item never placed takes no clicks.
    void SetItemPos(int x, int y) {
        m_x = x;
        m_y = y;
        m_bPlaced = true;
    }
    bool IsPlaced() const { return m_bPlaced; }
    void InvalidateItem();
    void OnMouseMove(UINT nFlags, int px, int py);
    void OnLButtonDown(UINT nFlags, int px, int py);
    const wchar_t* GetTitlePath() const { return m_szTitlePath; }

    static CGameKindItem* GetSelectedItem() { return m_pSelectedItem; }
    static void SetSelectedItem(CGameKindItem* pItem) { m_pSelectedItem = pItem; }

public:
    CListKind* m_pListKind;
    IGameKindItemSink* m_pSink;
    int m_nState;
    WCHAR m_szTitlePath[MAX_PATH];
    int m_x, m_y;
    bool m_bPlaced;
    CPngImage m_ImageItem;
    CPngImage m_ImageTitle;
    CPngImage m_ImageMatchLogo, m_ImageHotLogo, m_ImageDebugLogo;

protected:
    bool InItem(int px, int py);
    static CGameKindItem* m_pSelectedItem;
    static CSize m_FrameSize;  // from the first item drawn
};

class CGameServerItem : public CWnd {
public:
    CGameServerItem();
    ~CGameServerItem() override;

    void SetServerItem(CListServer* pListServer);
    CListServer* GetListServer() const { return m_pListServer; }
    bool IsMatchServer() const;
    void UpdateButtonImage();
    void SetButtonFlash(bool bStart);
    void SetTextColor(COLORREF crText) { m_crText = crText; }
    WORD GetShownCount();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void EnterServer(bool bQuickJoin);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

public:
    CListServer* m_pListServer;
    bool m_bEntered;
    bool m_bSigned;
    bool m_bHovered;
    bool m_bLinkHovered;
    bool m_bQuickJoin;
    CSkinButton m_btEnterJoin;
    CSkinButton m_btEnter;
    CIniFile m_FlashFile;
    int m_nFlashCount;
    CRect m_rcLink;
    COLORREF m_crText;
    CPngImage m_ImageNormal, m_ImageHover;
    CSkinImage m_ImageBack;
};

class CGameItemView : public CWnd {
public:
    CGameItemView();
    ~CGameItemView() override;

    bool CreateItemView(CWnd* pParent, int x, int y, int cx, int cy);
    void ShowGameKind(CListKind* pListKind);
    void ShowServerItems(bool bShow);
    void ClearServerItems();
    void SetServerItemState(WORD wKindID, WORD wServerID, bool bEntered, bool bSigned);
    bool GetQuickJoin(WORD wKindID, WORD wServerID);
    void RefreshServerItems();

    int GetMatchHeadPos();
    int GetContentHeight() const { return m_nContentHeight; }
    int GetScrollPos() const { return m_nScrollPos; }
    int GetRowCount() const { return m_ServerItems.GetCount(); }
    CGameServerItem* GetRow(int nIndex) const { return m_ServerItems[nIndex]; }
    CZQWebBrowser& GetWebPane() { return m_WebPane; }
    // The list whose child kinds join a kind's rows.
    void SetServerList(CServerListData* pServerList) { m_pServerList = pServerList; }

protected:
    void InsertKindServers(CListKind* pListKind);
    void SortServerItems();
    void LayoutServerItems();
    int GetRowHeight();
    int GetNormalCount();
    int GetViewHeight() const { return m_rcList.Height(); }
    int GetViewWidth() const { return m_rcList.Width(); }
    int GetMaxScrollPos() const;
    void MoveToFree(int nIndex);
    void UpdateScrollBar();

    afx_msg void OnPaint();
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

public:
    int m_nScrollPos;
    int m_nContentHeight;
    int m_nBarWidth;
    int m_nLineStep;
    int m_nWheelDivisor;
    bool m_bHintShown;
    CListKind* m_pListKind;
    CWnd* m_pParent;
    CRect m_rcList;
    CZQWebBrowser m_WebPane;
    CSkinScrollBar m_ScrollBar;
    CPngImage m_ImageNormalHead, m_ImageMatchHead, m_ImageHint;
    CSkinImage m_ImageBack;
    CArrayTemplate<CGameServerItem*, CGameServerItem*> m_ServerItems;
    CArrayTemplate<CGameServerItem*, CGameServerItem*> m_FreeItems;
    CServerListData* m_pServerList;
};
