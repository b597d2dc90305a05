// TabCtrl: an owner-drawn strip of tabs, each bound to a pane window; the
// selected tab's pane fills the area under the strip. Its look, metrics and
// reactions come from exchangeable managers grouped in a style; optional
// system buttons (close, menu, scroll left, scroll right) sit at the strip's
// right end. CMemoryDC: the off-screen drawing it paints through.
#pragma once
#include "framework/framework.h"
#include "framework/FwCtrl.h"
#include "TableCoreExport.h"
#include <commctrl.h>
#include <vector>

class TabCtrl;

// One tab (owned by the control).
struct tagTabItem {
    HWND hWnd;            // the pane
    int nImage;           // -1: none
    CString strText;
    CString strToolTip;   // empty by default
    bool bDisable;
    CRect rect;           // in the strip
    int nWidth;           // content width
};

// The system buttons.
enum TabButton { TAB_BUTTON_NONE = 0, TAB_BUTTON_CLOSE, TAB_BUTTON_MENU, TAB_BUTTON_SCROLL_LEFT, TAB_BUTTON_SCROLL_RIGHT };

// Painting steps.
class TABLECORE_CLASS TabCtrlDraw {
public:
    virtual ~TabCtrlDraw() {}
    virtual bool IsStraightOrder(TabCtrl* pCtrl) { return true; }
    virtual void DrawBegin(TabCtrl* pCtrl, CDC* pDC) {}
    virtual void DrawBorder(TabCtrl* pCtrl, CDC* pDC, const CRect& rect) {}
    virtual void DrawCtrlAreaBack(TabCtrl* pCtrl, CDC* pDC, const CRect& rect) {}
    virtual void DrawTab(TabCtrl* pCtrl, CDC* pDC, const tagTabItem* pItem) {}
    virtual void DrawButtonClose(TabCtrl* pCtrl, CDC* pDC, const CRect& rect, bool bHover, bool bPushed) {}
    virtual void DrawButtonMenu(TabCtrl* pCtrl, CDC* pDC, const CRect& rect, bool bHover, bool bPushed) {}
    virtual void DrawButtonScrollLeft(TabCtrl* pCtrl, CDC* pDC, const CRect& rect, bool bHover, bool bPushed,
                                      bool bEnable) {}
    virtual void DrawButtonScrollRight(TabCtrl* pCtrl, CDC* pDC, const CRect& rect, bool bHover, bool bPushed,
                                       bool bEnable) {}
    virtual void DrawWndsAreaBack(TabCtrl* pCtrl, CDC* pDC, const CRect& rect) {}
    virtual void DrawEnd(TabCtrl* pCtrl, CDC* pDC) {}
};

// Metrics; the built-in values are this class's. Margins are left, top,
// right, bottom.
class TABLECORE_CLASS TabCtrlRecalc {
public:
    virtual ~TabCtrlRecalc() {}
    virtual int GetBorderWidth(TabCtrl* pCtrl);
    virtual CRect GetCtrlAreaMargins(TabCtrl* pCtrl);
    virtual CRect GetWndsAreaPadding(TabCtrl* pCtrl);
    // Spacing on the left and the right of each tab.
    virtual CRect GetTabHorzMargin(TabCtrl* pCtrl);
    virtual CRect GetTabPadding(TabCtrl* pCtrl);
    virtual int GetTabImageTextGap(TabCtrl* pCtrl);
    virtual int GetTabExtraWidth(TabCtrl* pCtrl, const tagTabItem* pItem);
    virtual int GetTabMinWidth(TabCtrl* pCtrl);
    virtual int GetTabWidth(TabCtrl* pCtrl, const tagTabItem* pItem);
    virtual int GetTabHeight(TabCtrl* pCtrl);
    virtual CRect GetButtonsScrollMargins(TabCtrl* pCtrl);
    virtual CRect GetButtonsScrollSpacing(TabCtrl* pCtrl);
    virtual CRect GetButtonMenuMargins(TabCtrl* pCtrl);
    virtual CRect GetButtonCloseMargins(TabCtrl* pCtrl);
};

// Reactions to the mouse.
class TABLECORE_CLASS TabCtrlBehavior {
public:
    virtual ~TabCtrlBehavior() {}
    // The item under a client point: inside the tabs area, the first whose
    // rectangle holds it.
    virtual tagTabItem* HitTest(TabCtrl* pCtrl, CPoint point);
    // The control's cursor over a tab; false: the window's default.
    virtual bool SetCursor(TabCtrl* pCtrl, CPoint point);
};

// Makes the tooltip window.
class TABLECORE_CLASS TabCtrlToolTip {
public:
    virtual ~TabCtrlToolTip() {}
    virtual CToolTipCtrl* CreateToolTip(TabCtrl* pCtrl);
};

// Whether the system buttons may show.
class TABLECORE_CLASS TabCtrlAbility {
public:
    virtual ~TabCtrlAbility() {}
    virtual bool CanShowButtonClose(TabCtrl* pCtrl) { return true; }
    virtual bool CanShowButtonMenu(TabCtrl* pCtrl) { return true; }
    virtual bool CanShowButtonScroll(TabCtrl* pCtrl) { return true; }
};

// What the control tells its owner; screen points.
class TABLECORE_CLASS TabCtrlNotify {
public:
    virtual ~TabCtrlNotify() {}
    virtual void OnTabPreInsert(TabCtrl* pCtrl, HWND hWnd, const wchar_t* pszText, int nImage) {}
    virtual void OnTabInserted(TabCtrl* pCtrl, const tagTabItem* pItem) {}
    virtual void OnTabRemoved(TabCtrl* pCtrl, const tagTabItem* pItem) {}
    virtual void OnButtonCloseClicked(TabCtrl* pCtrl, const CRect& rect, CPoint ptScreen) {}
    virtual void OnButtonMenuClicked(TabCtrl* pCtrl, const CRect& rect, CPoint ptScreen) {}
    virtual void OnTabSelected(TabCtrl* pCtrl, const tagTabItem* pItem) {}
    virtual void OnLButtonDown(TabCtrl* pCtrl, const tagTabItem* pItem, CPoint ptScreen) {}
    virtual void OnLButtonDblClk(TabCtrl* pCtrl, const tagTabItem* pItem, CPoint ptScreen) {}
    virtual void OnRButtonDown(TabCtrl* pCtrl, const tagTabItem* pItem, CPoint ptScreen) {}
    virtual void OnRButtonUp(TabCtrl* pCtrl, const tagTabItem* pItem, CPoint ptScreen) {}
};

// A look: its managers (null keeps the built-in one), colours and the
// drawing of a tab's background and text.
class TABLECORE_CLASS TabCtrlStyle {
public:
    virtual ~TabCtrlStyle() {}
    virtual TabCtrlDraw* GetDrawManager() { return nullptr; }
    virtual TabCtrlRecalc* GetRecalcManager() { return nullptr; }
    virtual TabCtrlBehavior* GetBehaviorManager() { return nullptr; }
    virtual TabCtrlToolTip* GetToolTipManager() { return nullptr; }
    virtual COLORREF GetBorderColor(TabCtrl* pCtrl) { return ::GetSysColor(COLOR_BTNSHADOW); }
    virtual COLORREF GetTabBorderColor(TabCtrl* pCtrl) { return ::GetSysColor(COLOR_BTNSHADOW); }
    virtual COLORREF GetCtrlAreaBackColor(TabCtrl* pCtrl) { return ::GetSysColor(COLOR_BTNFACE); }
    virtual COLORREF GetTabBackColor(TabCtrl* pCtrl, const tagTabItem* pItem) { return ::GetSysColor(COLOR_BTNFACE); }
    virtual COLORREF GetTabTextColor(TabCtrl* pCtrl, const tagTabItem* pItem);
    virtual COLORREF GetTabTextOutlineColor(TabCtrl* pCtrl) { return RGB(0, 0, 0); }
    virtual COLORREF GetButtonMarkerColor(TabCtrl* pCtrl, bool bHover, bool bPushed) {
        return ::GetSysColor(COLOR_BTNTEXT);
    }
    virtual COLORREF GetWndsAreaBackColor(TabCtrl* pCtrl) { return ::GetSysColor(COLOR_WINDOW); }
    virtual COLORREF GetEmptyWndsAreaBackColor(TabCtrl* pCtrl) { return ::GetSysColor(COLOR_APPWORKSPACE); }
    virtual COLORREF GetTabSelectedBackColor(TabCtrl* pCtrl) { return ::GetSysColor(COLOR_WINDOW); }
    virtual void DrawTabBack(TabCtrl* pCtrl, CDC* pDC, const tagTabItem* pItem, const CRect& rect) {}
    virtual void DrawTabText(TabCtrl* pCtrl, CDC* pDC, const tagTabItem* pItem, const CRect& rect) {}
};

// Draws into an off-screen bitmap of the window's client size when asked
// (and when one can be made), else straight into the target; the off-screen
// picture is copied to the target when it goes.
class TABLECORE_CLASS CMemoryDC : public CDC {
public:
    CMemoryDC(CDC* pTargetDC, CWnd* pWnd, bool bOffScreen);
    ~CMemoryDC() override;
    bool IsOffScreen() const { return m_hBitmap != nullptr; }

private:
    CDC* m_pTargetDC;
    CRect m_rcClient;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOldBitmap;
};

class TABLECORE_CLASS TabCtrl : public CWnd {
    DECLARE_DYNCREATE(TabCtrl)

public:
    enum { SCROLL_STEP = 15, IDT_LEFT_DELAY = 1, IDT_LEFT_REPEAT = 2, IDT_RIGHT_DELAY = 3, IDT_RIGHT_REPEAT = 4 };
    enum { REPEAT_DELAY = 300, REPEAT_PERIOD = 20 };

    TabCtrl();
    ~TabCtrl() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, const RECT& rect, UINT nID);

    // Items. The new pane is sized at the next layout.
    tagTabItem* Add(HWND hWnd, const wchar_t* pszText, int nImage = -1);
    tagTabItem* Insert(int nPosition, HWND hWnd, const wchar_t* pszText, int nImage = -1);
    void RemoveAll();
    int GetCount() const { return (int)m_Items.size(); }
    tagTabItem* GetItem(int nIndex) const;
    int GetIndex(const tagTabItem* pItem) const;
    void SetSel(tagTabItem* pItem);
    tagTabItem* GetSel() const { return m_pSelItem; }
    void SetItemDisable(tagTabItem* pItem, bool bDisable);
    void SetItemToolTipText(tagTabItem* pItem, const wchar_t* pszText);

    void SetFontNormal(CFont* pFont);
    void SetFontSelect(CFont* pFont);
    CFont* GetFontNormal() { return &m_FontNormal; }
    CFont* GetFontSelect() { return &m_FontSelect; }
    void SetImageLists(HIMAGELIST hTabImages, HIMAGELIST hSysImages);
    HIMAGELIST GetTabImages() const { return m_hTabImages; }
    HIMAGELIST GetSysImages() const { return m_hSysImages; }
    void SetCursor(HCURSOR hCursor);
    HCURSOR GetCursorHandle() const { return m_hCursor; }

    // A style's managers; null managers keep the built-in ones.
    void InstallStyle(TabCtrlStyle* pStyle);
    TabCtrlStyle* GetStyle() const { return m_pStyle; }
    void SetAbility(TabCtrlAbility* pAbility) { m_pAbility = pAbility != nullptr ? pAbility : &m_DefaultAbility; }
    void SetNotify(TabCtrlNotify* pNotify) { m_pNotify = pNotify; }
    // Tips of the system buttons (set before Create to replace the defaults).
    void SetButtonToolTipText(TabButton eButton, const wchar_t* pszText);

    // Options, with their defaults.
    void SetShowBorder(bool b) { m_bShowBorder = b; }                   // on
    void SetEqualTabsSize(bool b) { m_bEqualTabsSize = b; }             // on
    void SetCaptureOnPress(bool b) { m_bCaptureOnPress = b; }           // off
    void SetHideSingleTab(bool b) { m_bHideSingleTab = b; }             // off
    void SetShowButtonClose(bool b) { m_bShowClose = b; }               // on
    void SetShowButtonMenu(bool b) { m_bShowMenu = b; }                 // on
    void SetShowButtonsScroll(bool b) { m_bShowScroll = b; }            // on
    void SetToolTipEnable(bool b) { m_bToolTip = b; }                   // on
    void SetDoubleBuffering(bool b) { m_bDoubleBuffering = b; }         // on
    void SetTabsBottom(bool b) { m_bTabsBottom = b; }                   // off
    // Scroll layout (true) or tabs shrunk to fit (false, the default).
    void SetScrollLayout(bool b) { m_bScrollLayout = b; }
    bool IsTabsBottom() const { return m_bTabsBottom; }

    // Lays out again and repaints.
    void Update(bool bRedraw = true);

    CRect GetWindowsArea() const { return m_rcWindows; }
    CRect GetCtrlArea() const { return m_rcCtrlArea; }
    CRect GetTabsArea() const { return m_rcTabs; }
    CRect GetWndsArea() const { return m_rcWndsArea; }
    CRect GetButtonRect(TabButton eButton) const;
    bool IsScrollLeftEnabled() const { return m_bScrollLeftEnable; }
    bool IsScrollRightEnabled() const { return m_bScrollRightEnable; }
    int GetScrollPos() const { return m_nScrollPos; }
    int GetScrollMax() const { return m_nScrollMax; }
    void SetScrollPos(int nPos);
    CToolTipCtrl* GetToolTip() const { return m_pToolTip; }
    // The tip shown for what is under the cursor now (empty: none).
    CString GetToolTipText() const;
    // What the cursor is over: a system button, else a tab.
    TabButton GetHoverButton() const { return m_eHoverButton; }
    tagTabItem* GetHoverItem() const { return m_pHoverItem; }
    TabButton GetPushedButton() const { return m_ePushedButton; }

    TabCtrlRecalc* GetRecalc() const { return m_pRecalc; }
    // The system buttons' size (the glyph images' size).
    CSize GetButtonSize() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnMouseLeave();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()

    void Recalc();
    void RecalcSelection(tagTabItem* pOldSel);
    void PlaceSelectedPane(tagTabItem* pOldSel);
    void LayoutScroll();
    void LayoutShrink();
    void PlaceButtons();
    TabButton ButtonAt(CPoint point) const;
    void Press(CPoint point, bool bDoubleClick);
    void StopPush();
    void RepaintStrip();
    void Scroll(int nDelta);
    void FocusSelectedPane();
    void RightButton(CPoint point, bool bUp);
    void FreeItems();
    static bool IsVisibleRect(const CRect& rcItem, const CRect& rcArea);

    std::vector<tagTabItem*> m_Items;
    tagTabItem* m_pSelItem;
    tagTabItem* m_pHoverItem;
    tagTabItem* m_pPushedItem;
    TabButton m_eHoverButton;
    TabButton m_ePushedButton;
    CRect m_rcButtons[5];
    CString m_strButtonTips[5];
    bool m_bScrollLeftEnable, m_bScrollRightEnable;
    CRect m_rcWindows, m_rcCtrlArea, m_rcTabs, m_rcWndsArea;
    int m_nScrollPos, m_nScrollMax;
    bool m_bShowBorder, m_bEqualTabsSize, m_bCaptureOnPress, m_bHideSingleTab, m_bShowClose, m_bShowMenu,
        m_bShowScroll, m_bToolTip, m_bDoubleBuffering, m_bTabsBottom, m_bScrollLayout;
    bool m_bTrackingLeave;
    CFont m_FontNormal, m_FontSelect;
    HIMAGELIST m_hTabImages, m_hSysImages;
    HCURSOR m_hCursor;

    TabCtrlStyle* m_pStyle;
    TabCtrlDraw* m_pDraw;
    TabCtrlRecalc* m_pRecalc;
    TabCtrlBehavior* m_pBehavior;
    TabCtrlToolTip* m_pToolTipManager;
    TabCtrlAbility* m_pAbility;
    TabCtrlNotify* m_pNotify;
    TabCtrlRecalc m_DefaultRecalc;
    TabCtrlBehavior m_DefaultBehavior;
    TabCtrlToolTip m_DefaultToolTip;
    TabCtrlAbility m_DefaultAbility;
    CToolTipCtrl* m_pToolTip;
};
