// The tab control: insertion and selection, the shrink and scroll layouts,
// the held scroll buttons (timer messages sent in order, and the real
// timers), the system buttons' clicks, the tooltip texts, the painting order
// of a style and a screenshot.
#include "TabCtrl.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <map>

using namespace zqtest;

namespace {

// A null item becomes "none", which is how the log shows a mouse event that hit no tab.
std::wstring Name(const tagTabItem* pItem) { return pItem != nullptr ? std::wstring(pItem->strText) : L"none"; }

// Tab widths by text ("w100" is 100 pixels wide), minimum 10.
class CFixedRecalc : public TabCtrlRecalc {
public:
    int GetTabMinWidth(TabCtrl*) override { return 10; }
    // Skips the leading letter: "w100" gives 100. The text needs at least that one character.
    int GetTabWidth(TabCtrl*, const tagTabItem* pItem) override { return _wtoi((const wchar_t*)pItem->strText + 1); }
};

// A style that records its drawing and the control's notices and paints
// plain shapes.
class CRecordingStyle : public TabCtrlStyle, public TabCtrlDraw, public TabCtrlNotify {
public:
    // While true the style hands out m_Recalc, otherwise null. The painting test turns it off
    // because its captions hold no number and would all measure 0.
    bool m_bFixed = true;
    CFixedRecalc m_Recalc;

    TabCtrlDraw* GetDrawManager() override { return this; }
    TabCtrlRecalc* GetRecalcManager() override { return m_bFixed ? &m_Recalc : nullptr; }

    void DrawBegin(TabCtrl*, CDC*) override { Record(L"begin"); }
    void DrawBorder(TabCtrl*, CDC* pDC, const CRect& rect) override {
        Record(L"border");
        Fill(pDC, rect, RGB(26, 74, 142));
    }
    void DrawCtrlAreaBack(TabCtrl*, CDC* pDC, const CRect& rect) override {
        Record(L"strip");
        Fill(pDC, rect, RGB(214, 228, 242));
    }
    void DrawTab(TabCtrl* pCtrl, CDC* pDC, const tagTabItem* pItem) override {
        // Record takes printf-style arguments, so the string object is cast to a plain pointer.
        Record(L"tab %s", (const wchar_t*)pItem->strText);
        // Selection is tested before the disabled state, so a selected tab is filled white in
        // either case.
        const bool bSel = pCtrl->GetSel() == pItem;
        CRect rc = pItem->rect;
        // Narrows a copy by one pixel on each side, which leaves a two-pixel gap between
        // neighbours and the item's own rect untouched.
        rc.DeflateRect(1, 0);
        Fill(pDC, rc, bSel ? RGB(255, 255, 255) : (pItem->bDisable ? RGB(200, 200, 200) : RGB(150, 184, 222)));
        ::SetBkMode(pDC->GetSafeHdc(), TRANSPARENT);
        ::SetTextColor(pDC->GetSafeHdc(), pItem->bDisable ? RGB(128, 128, 128) : RGB(20, 40, 70));
        ::DrawTextW(pDC->GetSafeHdc(), pItem->strText, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    void DrawButtonClose(TabCtrl*, CDC* pDC, const CRect& rect, bool bHover, bool bPushed) override {
        // The flags are hover, then pushed: "close 0 1" is a button held down without hover. The
        // scroll buttons add a third flag, enabled.
        Record(L"close %d %d", (int)bHover, (int)bPushed);
        Fill(pDC, rect, RGB(214, 70, 48));
    }
    void DrawButtonMenu(TabCtrl*, CDC* pDC, const CRect& rect, bool bHover, bool bPushed) override {
        Record(L"menu %d %d", (int)bHover, (int)bPushed);
        Fill(pDC, rect, RGB(60, 84, 104));
    }
    void DrawButtonScrollLeft(TabCtrl*, CDC* pDC, const CRect& rect, bool bHover, bool bPushed, bool bEnable) override {
        Record(L"left %d %d %d", (int)bHover, (int)bPushed, (int)bEnable);
        Fill(pDC, rect, bEnable ? RGB(38, 100, 184) : RGB(170, 170, 170));
    }
    void DrawButtonScrollRight(TabCtrl*, CDC* pDC, const CRect& rect, bool bHover, bool bPushed, bool bEnable) override {
        Record(L"right %d %d %d", (int)bHover, (int)bPushed, (int)bEnable);
        Fill(pDC, rect, bEnable ? RGB(38, 100, 184) : RGB(170, 170, 170));
    }
    // Records without painting, so a call made while a tab is selected shows up as an extra line
    // in the painting test.
    void DrawWndsAreaBack(TabCtrl*, CDC*, const CRect&) override { Record(L"panes"); }
    void DrawEnd(TabCtrl*, CDC*) override { Record(L"end"); }

    // Logs the raw text, as the notice comes before the insertion and carries no item.
    void OnTabPreInsert(TabCtrl*, HWND, const wchar_t* pszText, int) override { Record(L"pre-insert %s", pszText); }
    void OnTabInserted(TabCtrl*, const tagTabItem* pItem) override { Record(L"inserted %s", Name(pItem).c_str()); }
    void OnTabRemoved(TabCtrl*, const tagTabItem* pItem) override { Record(L"removed %s", Name(pItem).c_str()); }
    void OnButtonCloseClicked(TabCtrl*, const CRect& rect, CPoint) override {
        // The button's corner goes into the log so that a test can match the click to the
        // rectangle from GetButtonRect.
        Record(L"close clicked %d %d", (int)rect.left, (int)rect.top);
    }
    void OnButtonMenuClicked(TabCtrl*, const CRect& rect, CPoint) override {
        Record(L"menu clicked %d %d", (int)rect.left, (int)rect.top);
    }
    void OnTabSelected(TabCtrl*, const tagTabItem* pItem) override { Record(L"selected %s", Name(pItem).c_str()); }
    void OnLButtonDown(TabCtrl*, const tagTabItem* pItem, CPoint) override { Record(L"down %s", Name(pItem).c_str()); }
    void OnLButtonDblClk(TabCtrl*, const tagTabItem* pItem, CPoint) override {
        Record(L"double %s", Name(pItem).c_str());
    }
    void OnRButtonDown(TabCtrl*, const tagTabItem* pItem, CPoint) override { Record(L"rdown %s", Name(pItem).c_str()); }
    void OnRButtonUp(TabCtrl*, const tagTabItem* pItem, CPoint) override { Record(L"rup %s", Name(pItem).c_str()); }

private:
    static void Fill(CDC* pDC, const CRect& rc, COLORREF cr) {
        // The brush is never selected into the DC, so it can be deleted right after the fill.
        HBRUSH hBrush = ::CreateSolidBrush(cr);
        ::FillRect(pDC->GetSafeHdc(), &rc, hBrush);
        ::DeleteObject(hBrush);
    }
};

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// Holds the parent window, the panes and the recording style. SetUp does not create the control:
// each test calls Make, as the width, layout and glyphs differ, and the settings go in before the
// window exists.
class TabControl : public testing::Test {
protected:
    void SetUp() override {
        LPCWSTR pszClass = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW),
                                               (HBRUSH)::GetStockObject(WHITE_BRUSH));
        // The parent has to be visible, because IsWindowVisible reports a shown pane as hidden
        // when an ancestor is hidden.
        ASSERT_TRUE(m_Parent.CreateEx(0, pszClass, L"TabCtrlTest", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40,
                                      400, 200, nullptr, nullptr));
        // No image is added; the list serves for its 16 by 16 size, which the scroll buttons are
        // expected to take.
        m_hGlyphs = ImageList_Create(16, 16, ILC_COLOR32, 4, 0);
        // Drops whatever was logged before this test, since the tests compare whole logs.
        TakeLog();
    }
    void TearDown() override {
        // The control goes first, while its style, panes and image list still exist. The image
        // list goes last, when no window can draw from it.
        m_Tabs.DestroyWindow();
        for (HWND h : m_Panes) ::DestroyWindow(h);
        m_Parent.DestroyWindow();
        ImageList_Destroy(m_hGlyphs);
    }
    // The control at width cx, the recording style installed first.
    void Make(int cx, bool bScrollLayout, bool bGlyphs) {
        m_Tabs.InstallStyle(&m_Style);
        m_Tabs.SetNotify(&m_Style);
        m_Tabs.SetEqualTabsSize(false);
        m_Tabs.SetScrollLayout(bScrollLayout);
        if (bGlyphs) m_Tabs.SetImageLists(nullptr, m_hGlyphs);
        // The control sits at the parent's client origin, so client coordinates are the same in
        // both. A failed ASSERT returns from Make, not from the test.
        ASSERT_TRUE(m_Tabs.Create(&m_Parent, WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, 120), 900));
    }
    HWND Pane() {
        // Created without WS_VISIBLE, so a pane that shows up in a test was shown by the control.
        HWND h = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, m_Parent.GetSafeHwnd(), nullptr, nullptr,
                                   nullptr);
        m_Panes.push_back(h);
        return h;
    }
    // SendMessage returns after the control has handled the message, so a test can check the
    // result on the next line. The point is in the control's client coordinates.
    void Send(UINT message, CPoint pt) { m_Tabs.SendMessage(message, 0, At(pt.x, pt.y)); }
    CPoint Centre(const CRect& rc) { return rc.CenterPoint(); }
    std::wstring TipAt(CPoint pt) {
        // The move comes first so that the control knows what lies under the cursor when the
        // tooltip's request for text arrives.
        Send(WM_MOUSEMOVE, pt);
        NMTTDISPINFOW Info = {};
        Info.hdr.hwndFrom = m_Tabs.GetToolTip()->GetSafeHwnd();
        // The id of the single tool, the same one ToolTipTexts looks up.
        Info.hdr.idFrom = 1;
        Info.hdr.code = TTN_GETDISPINFOW;
        m_Tabs.SendMessage(WM_NOTIFY, 1, (LPARAM)&Info);
        // The pointer starts null, so "(null)" means that no text was set, while an empty result
        // means that an empty text was given.
        return Info.lpszText != nullptr ? Info.lpszText : L"(null)";
    }

    CWnd m_Parent;
    TabCtrl m_Tabs;
    // Declared after m_Tabs and so destroyed before it; TearDown has to destroy the control's
    // window while the style is still alive.
    CRecordingStyle m_Style;
    HIMAGELIST m_hGlyphs = nullptr;
    std::vector<HWND> m_Panes;
};

}  // namespace

// The first tab inserted is selected and its pane shown; later ones keep
// the selection and their panes hidden; a click selects and focuses.
TEST_F(TabControl, InsertSelectAndClick) {
    Make(300, false, false);
    HWND hFirst = Pane(), hSecond = Pane();
    tagTabItem* pFirst = m_Tabs.Add(hFirst, L"w80");
    tagTabItem* pSecond = m_Tabs.Add(hSecond, L"w90");
    EXPECT_EQ(pFirst, m_Tabs.GetSel());
    EXPECT_TRUE(::IsWindowVisible(hFirst));
    EXPECT_FALSE(::IsWindowVisible(hSecond));
    // Lays the tabs out; the pane and tab rectangles are read after this.
    m_Tabs.Update();
    CRect rcPane;
    ::GetWindowRect(hFirst, &rcPane);
    m_Parent.ScreenToClient(&rcPane);
    // The pane is measured in the parent's coordinates and the area in the control's; they compare
    // because Make places the control at 0, 0.
    EXPECT_EQ(m_Tabs.GetWndsArea(), rcPane);
    // The first tab is selected without a "selected" notice. Drawing goes into the same log, so
    // the match also requires that nothing has painted yet.
    EXPECT_EQ((std::vector<std::wstring>{L"pre-insert w80", L"inserted w80", L"pre-insert w90", L"inserted w90"}),
              TakeLog());

    Send(WM_LBUTTONDOWN, Centre(pSecond->rect));
    Send(WM_LBUTTONUP, Centre(pSecond->rect));
    // A double click is expected as "down" and then "double", with no second "selected" because
    // w90 is already the selection.
    Send(WM_LBUTTONDBLCLK, Centre(pSecond->rect));
    Send(WM_RBUTTONDOWN, Centre(pFirst->rect));
    // The tabs take 80 + 90 = 170 of about 292 pixels, so a point near the right end hits none and
    // logs "rup none".
    Send(WM_RBUTTONUP, CPoint(m_Tabs.GetTabsArea().right - 2, m_Tabs.GetTabsArea().top + 2));
    EXPECT_EQ((std::vector<std::wstring>{L"down w90", L"selected w90", L"down w90", L"double w90", L"rdown w80",
                                         L"rup none"}),
              TakeLog());
    EXPECT_EQ(pSecond, m_Tabs.GetSel());
    EXPECT_TRUE(::IsWindowVisible(hSecond));
    EXPECT_FALSE(::IsWindowVisible(hFirst));
    EXPECT_EQ(hSecond, ::GetFocus());
}

// A disabled selection passes to the next enabled tab, else the previous;
// a click on a disabled tab is told but selects nothing.
TEST_F(TabControl, DisabledSelectionMoves) {
    Make(300, false, false);
    tagTabItem* pA = m_Tabs.Add(Pane(), L"w50");
    tagTabItem* pB = m_Tabs.Add(Pane(), L"w50");
    tagTabItem* pC = m_Tabs.Add(Pane(), L"w50");
    // The selection goes from B to C when B is disabled. When C follows there is no later tab, and
    // the way back has to skip the disabled B to reach A.
    m_Tabs.SetSel(pB);
    m_Tabs.SetItemDisable(pB, true);
    m_Tabs.Update();
    EXPECT_EQ(pC, m_Tabs.GetSel());
    m_Tabs.SetItemDisable(pC, true);
    m_Tabs.Update();
    EXPECT_EQ(pA, m_Tabs.GetSel());
    EXPECT_TRUE(::IsWindowVisible(pA->hWnd));
    EXPECT_FALSE(::IsWindowVisible(pC->hWnd));
    // Clears the lines of the steps above so that the click's own notices stand alone.
    TakeLog();
    Send(WM_LBUTTONDOWN, Centre(pB->rect));
    EXPECT_EQ((std::vector<std::wstring>{L"down w50"}), TakeLog());
    EXPECT_EQ(pA, m_Tabs.GetSel());
}

// Shrink layout: tabs of 100, 60 and 40 in 150 pixels lose in proportion to
// their excess over the average (50); the last ends one pixel before the
// area's right edge. Tabs that fit keep their widths.
TEST_F(TabControl, ShrinkLayoutSharesTheSpace) {
    Make(158, false, false);   // 158 - 2 (border) - 3 - 3 (strip margins) = 150
    tagTabItem* p100 = m_Tabs.Add(Pane(), L"w100");
    tagTabItem* p60 = m_Tabs.Add(Pane(), L"w60");
    tagTabItem* p40 = m_Tabs.Add(Pane(), L"w40");
    m_Tabs.Update();
    const CRect rcArea = m_Tabs.GetTabsArea();
    ASSERT_EQ(150, rcArea.Width());
    const int nLeft = rcArea.left;
    // The tabs are 200 - 150 = 50 too wide. The excesses over the average are 50 and 10, so w100
    // loses 50 * 50 / 60, about 42, and w60 loses 50 * 10 / 60, about 8, leaving 58 and 52. w40 is
    // under the average and gives up just the final pixel, ending 39 wide.
    EXPECT_EQ(CRect(nLeft, rcArea.top, nLeft + 58, rcArea.bottom), p100->rect);
    EXPECT_EQ(CRect(nLeft + 58, rcArea.top, nLeft + 110, rcArea.bottom), p60->rect);
    EXPECT_EQ(CRect(nLeft + 110, rcArea.top, rcArea.right - 1, rcArea.bottom), p40->rect);

    // There is no Update after the resize, so the size change itself must lay the tabs out again.
    // The area is now 392 wide and the 200 pixels of tabs fit.
    m_Tabs.SetWindowPos(nullptr, 0, 0, 400, 120, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_EQ(100, m_Tabs.GetItem(0)->rect.Width());
    EXPECT_EQ(60, m_Tabs.GetItem(1)->rect.Width());
    EXPECT_EQ(40, m_Tabs.GetItem(2)->rect.Width());

    // Equal widths: every tab takes the average.
    m_Tabs.SetEqualTabsSize(true);
    // Back to an area of 150 pixels, shared by three tabs: 50 each, whatever their texts ask for.
    m_Tabs.SetWindowPos(nullptr, 0, 0, 158, 120, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_EQ(50, m_Tabs.GetItem(0)->rect.Width());
    EXPECT_EQ(50, m_Tabs.GetItem(1)->rect.Width());
}

// Scroll layout: the buttons at the strip's right end, then a held
// scroll-right: 15 pixels at once, nothing at the delay's end, 15 on each
// repeat while the button is pushed and under the cursor, up to the maximum.
TEST_F(TabControl, HeldScrollButtonSteps) {
    Make(208, true, true);
    // With close and menu hidden, the scroll buttons stand at the strip's right end, where the
    // positions below expect them.
    m_Tabs.SetShowButtonClose(false);
    m_Tabs.SetShowButtonMenu(false);
    for (int i = 0; i < 6; i++) m_Tabs.Add(Pane(), L"w60");
    m_Tabs.Update();
    const CRect rcLeft = m_Tabs.GetButtonRect(TAB_BUTTON_SCROLL_LEFT);
    const CRect rcRight = m_Tabs.GetButtonRect(TAB_BUTTON_SCROLL_RIGHT);
    const CRect rcArea = m_Tabs.GetTabsArea();
    EXPECT_EQ(CSize(16, 16), rcRight.Size());
    // One pixel of border and three of margin put the right edge at 204. The buttons then span 188
    // to 204 and 172 to 188, and the tab area ends at 164.
    EXPECT_EQ(208 - 1 - 3, rcRight.right);
    EXPECT_EQ(rcRight.left, rcLeft.right);
    EXPECT_EQ(rcLeft.left - 8, rcArea.right);
    // Six tabs of 60 make 360; an area from 4 to 164 is 160 wide, so the maximum is 200.
    EXPECT_EQ(360 - rcArea.Width(), m_Tabs.GetScrollMax());
    EXPECT_FALSE(m_Tabs.IsScrollLeftEnabled());
    EXPECT_TRUE(m_Tabs.IsScrollRightEnabled());

    std::vector<int> Positions;
    // The move sets the hover that the repeat steps depend on; the press alone does not stand in
    // for it here.
    Send(WM_MOUSEMOVE, Centre(rcRight));
    Send(WM_LBUTTONDOWN, Centre(rcRight));
    Positions.push_back(m_Tabs.GetScrollPos());
    // Sent by hand for an exact count of steps. Nothing pumps the queue in this part, so real
    // timers cannot add any.
    m_Tabs.SendMessage(WM_TIMER, TabCtrl::IDT_RIGHT_DELAY, 0);
    Positions.push_back(m_Tabs.GetScrollPos());
    for (int i = 0; i < 3; i++) {
        m_Tabs.SendMessage(WM_TIMER, TabCtrl::IDT_RIGHT_REPEAT, 0);
        Positions.push_back(m_Tabs.GetScrollPos());
    }
    // Off the button: the repeat does nothing until the cursor is back.
    Send(WM_MOUSEMOVE, Centre(rcArea));
    m_Tabs.SendMessage(WM_TIMER, TabCtrl::IDT_RIGHT_REPEAT, 0);
    Positions.push_back(m_Tabs.GetScrollPos());
    Send(WM_MOUSEMOVE, Centre(rcRight));
    // Twenty steps would add 300 to the 60 already scrolled; the position must stop at the maximum
    // of 200.
    for (int i = 0; i < 20; i++) m_Tabs.SendMessage(WM_TIMER, TabCtrl::IDT_RIGHT_REPEAT, 0);
    Positions.push_back(m_Tabs.GetScrollPos());
    const int nMax = m_Tabs.GetScrollMax();
    EXPECT_EQ((std::vector<int>{15, 15, 30, 45, 60, 60, nMax}), Positions);
    // Tab rectangles include the scroll offset, so the first one now begins left of the area.
    EXPECT_EQ(m_Tabs.GetItem(0)->rect.left, rcArea.left - nMax);
    EXPECT_TRUE(m_Tabs.IsScrollLeftEnabled());
    EXPECT_FALSE(m_Tabs.IsScrollRightEnabled());
    // The release must clear the pushed button and give up the mouse capture, or the scroll-left
    // part would start with the old button still held.
    Send(WM_LBUTTONUP, Centre(rcRight));
    EXPECT_EQ(TAB_BUTTON_NONE, m_Tabs.GetPushedButton());
    EXPECT_EQ(nullptr, ::GetCapture());

    // Held scroll-left with the real timers: back to the start. The cursor
    // stays over the button, so the hover holds.
    CPoint ptLeft = Centre(rcLeft);
    m_Tabs.ClientToScreen(&ptLeft);
    ::SetCursorPos(ptLeft.x, ptLeft.y);
    // Delivers the mouse messages caused by moving the cursor, and anything left from the first
    // part, before the new press.
    DrainMessages();
    Send(WM_MOUSEMOVE, Centre(rcLeft));
    Send(WM_LBUTTONDOWN, Centre(rcLeft));
    // The press steps at once, from 200 to 185; 13 repeats then reach 0, the last one cut short by
    // the limit.
    EXPECT_EQ(nMax - 15, m_Tabs.GetScrollPos());
    // The hand stays on the button while the timers run.
    EXPECT_TRUE(PumpUntil([&] {
        // Renews the hover on each check, so a real cursor that is moved away does not stall the
        // scrolling.
        Send(WM_MOUSEMOVE, Centre(rcLeft));
        return m_Tabs.GetScrollPos() == 0;
    }, 10000));
    Send(WM_LBUTTONUP, Centre(rcLeft));
    EXPECT_FALSE(m_Tabs.IsScrollLeftEnabled());
}

// Close and menu run on a release inside the pushed button only.
TEST_F(TabControl, SystemButtonClicks) {
    Make(300, false, true);
    m_Tabs.Add(Pane(), L"w60");
    m_Tabs.Update();
    const CRect rcClose = m_Tabs.GetButtonRect(TAB_BUTTON_CLOSE);
    const CRect rcMenu = m_Tabs.GetButtonRect(TAB_BUTTON_MENU);
    // The close button ends at 294: one pixel of border, three of margin and two more of spacing.
    // Menu follows two pixels to its left, and the tabs stop eight pixels before menu.
    EXPECT_EQ(300 - 1 - 3 - 2, rcClose.right);
    EXPECT_EQ(rcClose.left - 2, rcMenu.right);
    EXPECT_EQ(rcMenu.left - 8, m_Tabs.GetTabsArea().right);
    // The shrink layout has no scroll buttons, which shows as an empty rectangle.
    EXPECT_TRUE(m_Tabs.GetButtonRect(TAB_BUTTON_SCROLL_LEFT).IsRectEmpty());
    TakeLog();
    Send(WM_LBUTTONDOWN, Centre(rcClose));
    EXPECT_EQ(TAB_BUTTON_CLOSE, m_Tabs.GetPushedButton());
    Send(WM_LBUTTONUP, Centre(rcClose));
    Send(WM_LBUTTONDOWN, Centre(rcMenu));
    // This point is down in the pane area, so the press on menu ends without a click. The next
    // pair releases inside and gives the single menu line expected below.
    Send(WM_LBUTTONUP, CPoint(5, 100));
    Send(WM_LBUTTONDOWN, Centre(rcMenu));
    Send(WM_LBUTTONUP, Centre(rcMenu));
    wchar_t szClose[64], szMenu[64];
    _snwprintf(szClose, 63, L"close clicked %d %d", (int)rcClose.left, (int)rcClose.top);
    _snwprintf(szMenu, 63, L"menu clicked %d %d", (int)rcMenu.left, (int)rcMenu.top);
    // _snwprintf writes no terminator when the text fills the count, so the last element is set by
    // hand.
    szClose[63] = szMenu[63] = 0;
    // The pushed button is drawn pushed while held.
    std::vector<std::wstring> Clicks, Log = TakeLog();
    bool bClosePushed = false, bMenuPushed = false;
    for (const std::wstring& Line : Log) {
        if (Line.find(L"clicked") != std::wstring::npos) Clicks.push_back(Line);
        // Hover is 0 because no mouse move was sent. As nothing pumps messages, the line exists
        // only if the control repaints during the press or release.
        bClosePushed = bClosePushed || Line == L"close 0 1";
        bMenuPushed = bMenuPushed || Line == L"menu 0 1";
    }
    EXPECT_EQ((std::vector<std::wstring>{szClose, szMenu}), Clicks);
    EXPECT_TRUE(bClosePushed);
    EXPECT_TRUE(bMenuPushed);
}

// The tooltip: one tool over the strip; over a system button its tip, over
// a tab its own tip, else its text when the tab is cut, else nothing.
TEST_F(TabControl, ToolTipTexts) {
    // Set before the window is created, so the text has to survive Create. Close gets no text of
    // its own and must answer "Close".
    m_Tabs.SetButtonToolTipText(TAB_BUTTON_MENU, L"菜单");
    Make(208, false, true);
    // The tabs want 190 pixels and do not fit. Both w20 tabs are below the average, so w150 bears
    // the cut; pNarrow is not the last tab and keeps its full 20.
    tagTabItem* pWide = m_Tabs.Add(Pane(), L"w150");
    tagTabItem* pNarrow = m_Tabs.Add(Pane(), L"w20");
    tagTabItem* pTipped = m_Tabs.Add(Pane(), L"w20");
    m_Tabs.SetItemToolTipText(pTipped, L"第三页");
    m_Tabs.Update();
    // The tip depends on the tab being cut, meaning drawn narrower than its wanted nWidth, so both
    // cases are made certain before the texts are compared.
    ASSERT_LT(pWide->rect.Width(), pWide->nWidth);
    ASSERT_EQ(pNarrow->rect.Width(), pNarrow->nWidth);
    EXPECT_EQ(1, m_Tabs.GetToolTip()->GetToolCount());
    TOOLINFOW Tool = {};
    // The tooltip control checks cbSize and finds the tool by hwnd and uId together.
    Tool.cbSize = sizeof(Tool);
    Tool.hwnd = m_Tabs.GetSafeHwnd();
    Tool.uId = 1;
    ASSERT_TRUE(::SendMessageW(m_Tabs.GetToolTip()->GetSafeHwnd(), TTM_GETTOOLINFOW, 0, (LPARAM)&Tool));
    EXPECT_EQ(m_Tabs.GetCtrlArea(), CRect(Tool.rect));

    EXPECT_EQ(L"w150", TipAt(Centre(pWide->rect)));
    EXPECT_EQ(L"", TipAt(Centre(pNarrow->rect)));
    EXPECT_EQ(L"第三页", TipAt(Centre(pTipped->rect)));
    EXPECT_EQ(L"Close", TipAt(Centre(m_Tabs.GetButtonRect(TAB_BUTTON_CLOSE))));
    EXPECT_EQ(L"菜单", TipAt(Centre(m_Tabs.GetButtonRect(TAB_BUTTON_MENU))));
    // The cursor leaves the menu button for the pane area, so the earlier tip must not linger.
    EXPECT_EQ(L"", TipAt(CPoint(5, 100)));
}

// Painting: the strip, the other tabs in order, the selected one last, the
// system buttons with their states; the panes' frame only without a
// selection. Then the screenshot.
TEST_F(TabControl, PaintOrderAndScreenshot) {
    Make(330, true, true);
    m_Tabs.SetShowButtonMenu(false);
    m_Style.m_bFixed = false;
    // Make installed the style while m_bFixed was true; installing it again lets the control ask
    // for the recalc manager anew and get null.
    m_Tabs.InstallStyle(&m_Style);
    tagTabItem* pFirst = m_Tabs.Add(Pane(), L"大厅");
    m_Tabs.Add(Pane(), L"聊天记录");
    m_Tabs.Add(Pane(), L"好友列表");
    tagTabItem* pLast = m_Tabs.Add(Pane(), L"系统消息");
    m_Tabs.SetItemDisable(pLast, true);
    m_Tabs.Update();
    m_Tabs.SetSel(m_Tabs.GetItem(1));
    Send(WM_MOUSEMOVE, Centre(pFirst->rect));
    // Finishes any pending paint, so that after TakeLog the log holds just the one paint forced
    // below.
    m_Tabs.UpdateWindow();
    TakeLog();
    m_Tabs.Invalidate(FALSE);
    m_Tabs.UpdateWindow();
    std::vector<std::wstring> Expected = {L"begin", L"border", L"strip"};
    const CRect rcArea = m_Tabs.GetTabsArea();
    for (int i = 0; i < m_Tabs.GetCount(); i++) {
        tagTabItem* pItem = m_Tabs.GetItem(i);
        CRect rcVisible;
        // Tab widths depend on the font here, so the expected list is worked out from the layout:
        // a tab scrolled wholly out of the area is not drawn.
        if (pItem != m_Tabs.GetSel() && rcVisible.IntersectRect(&pItem->rect, &rcArea))
            Expected.push_back(L"tab " + Name(pItem));
    }
    Expected.push_back(L"tab 聊天记录");
    // Whether the tabs overflow depends on the font too, so the enabled flag is asked from the
    // control. Hover stays 0 as the cursor is over a tab.
    Expected.push_back(m_Tabs.IsScrollLeftEnabled() ? L"left 0 0 1" : L"left 0 0 0");
    Expected.push_back(m_Tabs.IsScrollRightEnabled() ? L"right 0 0 1" : L"right 0 0 0");
    Expected.push_back(L"close 0 0");
    Expected.push_back(L"end");
    EXPECT_EQ(Expected, TakeLog());
    EXPECT_FALSE(SaveClientShot(m_Tabs.GetSafeHwnd(), L"tablecore_tab_control").empty());
    Capture Pixels(m_Tabs.GetSafeHwnd());
    // Three pixels in is past the one-pixel gap DrawTab leaves, and near the top corner the
    // centred caption does not reach, so the selected tab's white must show.
    EXPECT_EQ(RGB(255, 255, 255), Pixels.At(m_Tabs.GetItem(1)->rect.left + 3, m_Tabs.GetItem(1)->rect.top + 2));

    m_Tabs.RemoveAll();
    // One notice for each tab in index order, and no "selected" in between although the second tab
    // was the selection.
    EXPECT_EQ((std::vector<std::wstring>{L"removed 大厅", L"removed 聊天记录", L"removed 好友列表", L"removed 系统消息"}),
              TakeLog());
    EXPECT_EQ(nullptr, m_Tabs.GetSel());
}
