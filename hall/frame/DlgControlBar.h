// The room tab bar: the plaza page and up to six open game rooms in the main
// frame's content area, plus one room being entered.
#pragma once
#include "framework/framework.h"
#include "controls/SkinButton.h"
#include "hall/frame/ViewItem.h"

// Declares the dialog that switches the lobby between its pages and keeps the state its methods
// share: the active page, the plaza page, the room being entered and the placed rooms. A room is
// either entering or placed, never both.
#define IDD_CONTROL_BAR 135
// Carries the view item to release in wParam.
#define WM_RELEASE_VIEW_ITEM (WM_USER + 10)
#define MAX_ROOM_VIEW_ITEM 6

class CDlgControlBar : public CDialog {
public:
    CDlgControlBar();
    ~CDlgControlBar() override;

    CRoomPage* CreateRoomViewItem(CListServer* pListServer, BYTE cbQuickJoin);
    void ActivePlazaViewItem();
    void ActiveRoomViewItem(CRoomPage* pRoomPage);
    void CloseRoomViewItem(IViewItem* pViewItem, bool bActivatePrevious);
    void CloseAllRoomViewItem();
    void CloseCurrentPage();
    void SwitchAccount();
    CRoomPage* SearchRoomViewItem(WORD wKindID, WORD wServerID);
    CRoomPage* GetRoomViewItem(WORD wIndex);
    // Posts to the window of each room from place 0 up to the first empty place.
    void PostRoomMessage(UINT uMessage, WPARAM wParam, LPARAM lParam);
    CRoomPage* GetRoomEntering() const { return m_pRoomEntering; }
    int ShowHint(const wchar_t* pszText, UINT uType, UINT nSeconds);
    void ShowSystemOption();
    void ShowTableRule();
    void RefreshPlazaItems();
    void SetContentRect(int x, int y, int nWidth, int nHeight);
    void UpdateRoomTabs();
    // The bar does not delete the plaza page. The pointer may be null, in which case the methods
    // skip their plaza steps.
    void SetPlazaPage(CPlazaPage* pPlazaPage) { m_pPlazaPage = pPlazaPage; }
    CPlazaPage* GetPlazaPage() const { return m_pPlazaPage; }
    IViewItem* GetActiveViewItem() const { return m_pActiveViewItem; }
    CSkinButton& GetRoomTab(int nIndex) { return nIndex == 0 ? m_btRoom1 : m_btRoom2; }

    // Null before a bar is constructed and after the registered one is destroyed.
    static CDlgControlBar* GetInstance() { return m_pDlgControlBar; }

protected:
    BOOL OnInitDialog() override;
    // Empty, as CDialog's own versions would end the dialog when Enter or Escape is pressed.
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnReleaseViewItem(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CRoomPage* FindRoom(IViewItem* pViewItem, int* pnPlace);
    void ShowPage(IViewItem* pViewItem, const CRect& rcPage);
    void DestroyRoom(CRoomPage* pRoomPage);

public:
    CSkinButton m_btGamePlaza;
    CSkinButton m_btRoom1;
    CSkinButton m_btRoom2;
    CSkinButton m_btSwitchUser;
    CSkinButton m_btSystemOption;
    CSkinButton m_btFriend;
    CSkinButton m_btQuitGame;
    CRect m_rcRoom;
    CRect m_rcPlaza;
    IViewItem* m_pActiveViewItem;
    CPlazaPage* m_pPlazaPage;
    CRoomPage* m_pRoomEntering;
    // Filled from place 0 without gaps, the most recently entered room first; empty places are
    // null.
    CRoomPage* m_pRoomViewItem[MAX_ROOM_VIEW_ITEM];

private:
    static CDlgControlBar* m_pDlgControlBar;
};
