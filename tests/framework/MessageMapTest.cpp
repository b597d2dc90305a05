// Message maps: dispatch of window messages, commands and notifications,
// base-class chaining, reflection to child objects, creation and
// destruction order, the handle maps and faults stopped at the border.
#include "WinTestUtil.h"
#include <algorithm>
#include <stdexcept>

using zqtest::Record;
using zqtest::TakeLog;
typedef std::vector<std::wstring> Lines;

namespace {

// The number is handed out by Windows at run time, so it can't be a compile-time constant like the
// WM_APP messages.
const UINT kRegistered = ::RegisterWindowMessageW(L"FrameworkTest.Registered");

// Middle link of the map chain CLogParent, CLogBase, CWnd. Its handlers show when a lookup goes on
// to a base class and when a derived handler calls up by itself.
class CLogBase : public CWnd {
public:
    // CLogParent has no entry for WM_APP + 2, so the message gets here just by chaining from its
    // map.
    afx_msg LRESULT OnBaseApp(WPARAM wParam, LPARAM) {
        Record(L"base app %d", (int)wParam);
        return 7;
    }
    afx_msg void OnSize(UINT nType, int cx, int cy) {
        Record(L"base size %d %d", cx, cy);
        CWnd::OnSize(nType, cx, cy);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLogBase, CWnd)
    ON_MESSAGE(WM_APP + 2, OnBaseApp)
    ON_WM_SIZE()
END_MESSAGE_MAP()

class CLogParent : public CLogBase {
public:
    bool m_bStopPreTranslate = false;
    // Logs first and then answers the flag, so the log shows how far a walk came even when it was
    // stopped.
    BOOL PreTranslateMessage(MSG*) override {
        Record(L"parent pretranslate");
        return m_bStopPreTranslate;
    }
    void PreSubclassWindow() override { Record(L"pre subclass"); }
    // Only logs and doesn't delete the object, because the tests keep these windows on the stack
    // or in the fixture.
    void PostNcDestroy() override { Record(L"post nc destroy"); }

    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpcs) {
        Record(L"nccreate");
        return CLogBase::OnNcCreate(lpcs);
    }
    afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
        // lpszName is the window title passed at creation, which the creation test finds again in
        // its log.
        Record(L"create %s", lpcs->lpszName);
        return CLogBase::OnCreate(lpcs);
    }
    afx_msg void OnDestroy() {
        Record(L"destroy");
        CLogBase::OnDestroy();
    }
    afx_msg void OnSize(UINT nType, int cx, int cy) {
        Record(L"parent size %d %d", cx, cy);
        // The lookup ends at the first matching handler, so CLogBase::OnSize runs because of this
        // call and not by chaining.
        CLogBase::OnSize(nType, cx, cy);
    }
    afx_msg void OnCmd100() { Record(L"cmd 100"); }
    // One handler serves the range and gets the actual id, so 203 logs as range 203.
    afx_msg void OnRange(UINT nID) { Record(L"range %u", nID); }
    afx_msg void OnClicked300() { Record(L"clicked 300"); }
    // Must stay silent in these tests: the button with id 301 keeps its click for itself.
    afx_msg void OnClicked301() { Record(L"clicked 301"); }
    afx_msg void OnClicked302() { Record(L"clicked 302"); }
    afx_msg LRESULT OnApp1(WPARAM wParam, LPARAM lParam) {
        Record(L"app1 %d %d", (int)wParam, (int)lParam);
        return (LRESULT)(wParam + lParam);
    }
    afx_msg LRESULT OnRegistered(WPARAM wParam, LPARAM) {
        Record(L"registered %d", (int)wParam);
        return 1;
    }
    // What is stored through pResult becomes the answer of the WM_NOTIFY message, here 9.
    afx_msg void OnClick400(NMHDR* pNMHDR, LRESULT* pResult) {
        Record(L"notify click %d", (int)pNMHDR->idFrom);
        *pResult = 9;
    }
    afx_msg void OnDblRange(UINT nID, NMHDR*, LRESULT* pResult) {
        Record(L"dbl range %u", nID);
        *pResult = 0;
    }
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        Record(L"parent ctlcolor %u", nCtlColor);
        // The base implementation offers the message to the child, so the parent's line comes
        // before the child's in the log. Without this call the edit would not be asked.
        return CLogBase::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    // Three kinds of fault for the dispatch test: a text pointer, a framework exception and a
    // standard exception.
    afx_msg LRESULT OnThrowText(WPARAM, LPARAM) { throw L"handler failed"; }
    afx_msg LRESULT OnThrowFramework(WPARAM, LPARAM) { AfxThrowInvalidArgException(); }
    afx_msg LRESULT OnThrowStd(WPARAM, LPARAM) { throw std::runtime_error("handler failed"); }
    DECLARE_MESSAGE_MAP()
};

// Naming CLogBase as the base makes the search go on there when no entry here matches.
BEGIN_MESSAGE_MAP(CLogParent, CLogBase)
    ON_WM_NCCREATE()
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
    ON_COMMAND(100, OnCmd100)
    ON_COMMAND_RANGE(200, 205, OnRange)
    ON_BN_CLICKED(300, OnClicked300)
    ON_BN_CLICKED(301, OnClicked301)
    ON_BN_CLICKED(302, OnClicked302)
    ON_MESSAGE(WM_APP + 1, OnApp1)
    ON_REGISTERED_MESSAGE(kRegistered, OnRegistered)
    ON_NOTIFY(NM_CLICK, 400, OnClick400)
    ON_NOTIFY_RANGE(NM_DBLCLK, 400, 410, OnDblRange)
    ON_MESSAGE(WM_APP + 5, OnThrowText)
    ON_MESSAGE(WM_APP + 6, OnThrowFramework)
    ON_MESSAGE(WM_APP + 7, OnThrowStd)
END_MESSAGE_MAP()

// Owner-drawn button: the parent's WM_DRAWITEM arrives in DrawItem.
class COwnerButton : public CButton {
public:
    // Fills the item black so that the drawing can be found again on the captured screen, not just
    // in the log.
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override {
        Record(L"button draw %u", lpDIS->itemID);
        ::FillRect(lpDIS->hDC, &lpDIS->rcItem, (HBRUSH)::GetStockObject(BLACK_BRUSH));
    }
};

// An edit that picks its own colours (or leaves them to the parent).
class CReflectEdit : public CEdit {
public:
    // The object owns the brush, which has to outlive the message that returns it, since the
    // control goes on painting with it. The destructor deletes it.
    HBRUSH m_hBrush = ::CreateSolidBrush(RGB(1, 2, 3));
    bool m_bOwnColour = true;
    ~CReflectEdit() override { ::DeleteObject(m_hBrush); }
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) {
        Record(L"edit ctlcolor %u", nCtlColor);
        // Null means no choice of its own; the parent then falls back to the default colours.
        if (!m_bOwnColour) return nullptr;
        pDC->SetBkMode(TRANSPARENT);
        return m_hBrush;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CReflectEdit, CEdit)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

// A button that handles its own click: the parent never sees it.
class CReflectClick : public CButton {
public:
    // A reflected handler without a return value counts as having dealt with the click.
    afx_msg void OnReflectedClick() { Record(L"reflected click"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CReflectClick, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnReflectedClick)
END_MESSAGE_MAP()

// A button that sees its click and passes it on to the parent.
class CReflectClickEx : public CButton {
public:
    // FALSE says that the click isn't finished, so the parent's handler for the same id runs next;
    // TRUE would end it here.
    afx_msg BOOL OnReflectedClick() {
        Record(L"reflected ex");
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CReflectClickEx, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnReflectedClick)
END_MESSAGE_MAP()

// A child window that handles its own right-click notification.
class CNotifyChild : public CWnd {
public:
    bool m_bStopPreTranslate = false;
    // Same pattern as in CLogParent, so the log shows the order in which child and parent are
    // asked.
    BOOL PreTranslateMessage(MSG*) override {
        Record(L"child pretranslate");
        return m_bStopPreTranslate;
    }
    // The child supplies the result for a notification that was sent to its parent; the 5 comes
    // back from SendMessage.
    afx_msg void OnReflectRClick(NMHDR*, LRESULT* pResult) {
        Record(L"reflected rclick");
        *pResult = 5;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CNotifyChild, CWnd)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnReflectRClick)
END_MESSAGE_MAP()

// Owner-drawn menu items come to the menu object.
class CTestMenu : public CMenu {
public:
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override { Record(L"menu draw %u", lpDIS->itemID); }
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override {
        Record(L"menu measure %u", lpMIS->itemID);
        // Values that no default would give by chance, so the test can see that they reached the
        // structure.
        lpMIS->itemWidth = 80;
        lpMIS->itemHeight = 20;
    }
};

// A parent with one child for each route a message can take: a plain button, an owner-drawn one,
// two that reflect their click, an edit that reflects its colours and a window that reflects a
// notification.
class MessageMap : public ::testing::Test {
protected:
    void SetUp() override {
        TakeLog();
        ASSERT_TRUE(wintest::CreateTopLevel(m_parent, L"消息映射"));
        RECT rc = { 0, 0, 60, 20 };
        // A plain CWnd around a system button: it has no handlers of its own, so its click is left
        // for the parent.
        ASSERT_TRUE(m_plain.CreateEx(0, L"BUTTON", L"plain", WS_CHILD | WS_VISIBLE, rc, &m_parent, 300));
        ASSERT_TRUE(m_owner.Create(L"owner", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(70, 0, 130, 20), &m_parent, 310));
        ASSERT_TRUE(m_click.Create(L"click", WS_CHILD | WS_VISIBLE, CRect(0, 30, 60, 50), &m_parent, 301));
        ASSERT_TRUE(m_clickEx.Create(L"clickex", WS_CHILD | WS_VISIBLE, CRect(70, 30, 130, 50), &m_parent, 302));
        ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 60, 120, 80), &m_parent, 320));
        ASSERT_TRUE(m_notify.Create(nullptr, L"notify", WS_CHILD | WS_VISIBLE, CRect(0, 90, 60, 110), &m_parent, 420));
        // Drops the lines that creating the windows has logged, so the tests start with an empty
        // log.
        TakeLog();
    }
    void TearDown() override {
        // Destroys the child windows too, while the C++ objects for them are still alive.
        if (m_parent.m_hWnd) m_parent.DestroyWindow();
        // Releases the temporary window objects that handlers and lookups have made for plain
        // handles.
        AfxUnlockTempMaps();
        TakeLog();
    }

    // Declared first and so destroyed last, after the objects of its children.
    CLogParent m_parent;
    CWnd m_plain;
    COwnerButton m_owner;
    CReflectClick m_click;
    CReflectClickEx m_clickEx;
    CReflectEdit m_edit;
    CNotifyChild m_notify;
};

TEST_F(MessageMap, DispatchesMessagesCommandsAndNotifications) {
    // The parent's map looks at the id in the header, so m_plain can pose as sender 400 although
    // its own id is 300.
    NMHDR click = { m_plain.m_hWnd, 400, (UINT)NM_CLICK };
    NMHDR dbl = { m_plain.m_hWnd, 405, (UINT)NM_DBLCLK };
    // One past the end of the range 400 to 410.
    NMHDR dblOutside = { m_plain.m_hWnd, 411, (UINT)NM_DBLCLK };
    NMHDR rclick = { m_notify.m_hWnd, 420, (UINT)NM_RCLICK };
    // Handled commands answer 1, unhandled ones the default 0.
    struct Case {
        const char* name;
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
        Lines calls;
    };
    // A high word of 1 marks an accelerator and must be treated like a menu command. Ranges
    // include both ends, so 203 is handled and 206 isn't. A null header in WM_NOTIFY must be
    // survived and answered with 0.
    const Case cases[] = {
        { "menu command", WM_COMMAND, 100, 0, 1, { L"cmd 100" } },
        { "accelerator command", WM_COMMAND, MAKEWPARAM(100, 1), 0, 1, { L"cmd 100" } },
        { "command range", WM_COMMAND, 203, 0, 1, { L"range 203" } },
        { "command outside the range", WM_COMMAND, 206, 0, 0, {} },
        { "control notification", WM_COMMAND, MAKEWPARAM(300, BN_CLICKED), (LPARAM)m_plain.m_hWnd, 1,
          { L"clicked 300" } },
        { "reflected and eaten", WM_COMMAND, MAKEWPARAM(301, BN_CLICKED), (LPARAM)m_click.m_hWnd, 1,
          { L"reflected click" } },
        { "reflected and passed on", WM_COMMAND, MAKEWPARAM(302, BN_CLICKED), (LPARAM)m_clickEx.m_hWnd, 1,
          { L"reflected ex", L"clicked 302" } },
        { "own message", WM_APP + 1, 3, 4, 7, { L"app1 3 4" } },
        { "base class's message", WM_APP + 2, 5, 0, 7, { L"base app 5" } },
        { "registered message", kRegistered, 8, 0, 1, { L"registered 8" } },
        { "derived then base handler", WM_SIZE, 0, MAKELPARAM(10, 20), 0, { L"parent size 10 20", L"base size 10 20" } },
        { "notification", WM_NOTIFY, 400, (LPARAM)&click, 9, { L"notify click 400" } },
        { "notification range", WM_NOTIFY, 405, (LPARAM)&dbl, 0, { L"dbl range 405" } },
        { "notification outside the range", WM_NOTIFY, 411, (LPARAM)&dblOutside, 0, {} },
        { "reflected notification", WM_NOTIFY, 420, (LPARAM)&rclick, 5, { L"reflected rclick" } },
        { "notification without a header", WM_NOTIFY, 0, 0, 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SendMessage returns after the handlers have run, so the log is complete when it is
        // compared.
        LRESULT r = ::SendMessageW(m_parent.m_hWnd, c.msg, c.wParam, c.lParam);
        EXPECT_EQ(c.result, r);
        EXPECT_EQ(c.calls, TakeLog());
    }
}

TEST_F(MessageMap, RealClicksTakeTheSameRoads) {
    ::SendMessageW(m_plain.m_hWnd, BM_CLICK, 0, 0);
    ::SendMessageW(m_click.m_hWnd, BM_CLICK, 0, 0);
    ::SendMessageW(m_clickEx.m_hWnd, BM_CLICK, 0, 0);
    // BM_CLICK makes the system button send BN_CLICKED to its parent, so these clicks take the
    // real route and not one built by hand.
    EXPECT_EQ((Lines{ L"clicked 300", L"reflected click", L"reflected ex", L"clicked 302" }), TakeLog());
}

TEST_F(MessageMap, DrawItemReachesTheOwnerDrawnChild) {
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = 310;
    dis.itemID = 5;
    // The message goes to the parent; this handle is what leads from there to the child's object.
    dis.hwndItem = m_owner.m_hWnd;
    // A real DC is needed, since DrawItem paints into it.
    dis.hDC = ::GetDC(m_owner.m_hWnd);
    ::GetClientRect(m_owner.m_hWnd, &dis.rcItem);
    EXPECT_EQ(TRUE, ::SendMessageW(m_parent.m_hWnd, WM_DRAWITEM, 310, (LPARAM)&dis));
    ::ReleaseDC(m_owner.m_hWnd, dis.hDC);
    EXPECT_EQ((Lines{ L"button draw 5" }), TakeLog());

    // And when the control paints itself.
    m_parent.ShowWindow(SW_SHOWNA);
    m_owner.Invalidate();
    // UpdateWindow paints before it returns, so the log can be read straight away.
    m_owner.UpdateWindow();
    Lines calls = TakeLog();
    // Showing the window may log other lines as well, so the one of interest is searched for. A
    // button's own item id is 0.
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), L"button draw 0"));
    zqtest::Capture shown(m_owner.m_hWnd);
    // Compared as text, so a failure prints readable colours.
    EXPECT_EQ(zqtest::ColorText(RGB(0, 0, 0)), zqtest::ColorText(shown.At(shown.Width() / 2, shown.Height() / 2)));
    m_parent.ShowWindow(SW_HIDE);
}

TEST_F(MessageMap, CtlColorIsReflectedToTheChild) {
    HDC hdc = ::GetDC(m_edit.m_hWnd);
    LRESULT r = ::SendMessageW(m_parent.m_hWnd, WM_CTLCOLOREDIT, (WPARAM)hdc, (LPARAM)m_edit.m_hWnd);
    EXPECT_EQ((LRESULT)m_edit.m_hBrush, r);
    EXPECT_EQ(TRANSPARENT, ::GetBkMode(hdc));
    // 1 is CTLCOLOR_EDIT. The parent is asked first and passes the question on to the child.
    EXPECT_EQ((Lines{ L"parent ctlcolor 1", L"edit ctlcolor 1" }), TakeLog());

    // A child that returns no brush leaves the colour to the default processing.
    m_edit.m_bOwnColour = false;
    r = ::SendMessageW(m_parent.m_hWnd, WM_CTLCOLOREDIT, (WPARAM)hdc, (LPARAM)m_edit.m_hWnd);
    // The expected brush is fetched from DefWindowProc, so the test doesn't depend on the colours
    // of the system it runs on.
    EXPECT_EQ(::DefWindowProcW(m_parent.m_hWnd, WM_CTLCOLOREDIT, (WPARAM)hdc, (LPARAM)m_edit.m_hWnd), r);
    EXPECT_EQ((Lines{ L"parent ctlcolor 1", L"edit ctlcolor 1" }), TakeLog());

    // A control without an object of its own gets the default colours.
    r = ::SendMessageW(m_parent.m_hWnd, WM_CTLCOLORBTN, (WPARAM)hdc, (LPARAM)m_plain.m_hWnd);
    EXPECT_EQ(::DefWindowProcW(m_parent.m_hWnd, WM_CTLCOLORBTN, (WPARAM)hdc, (LPARAM)m_plain.m_hWnd), r);
    // 3 is CTLCOLOR_BTN; no child line follows, as m_plain has no colour handler.
    EXPECT_EQ((Lines{ L"parent ctlcolor 3" }), TakeLog());
    ::ReleaseDC(m_edit.m_hWnd, hdc);
}

TEST_F(MessageMap, OwnerDrawnMenuItemsReachTheMenuObject) {
    CTestMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    ASSERT_TRUE(popup.AppendMenu(MF_OWNERDRAW, 501, (LPCTSTR)&popup));
    // A measure message carries no menu handle, so the popup has to be reachable from the window's
    // menu bar. At the end it is taken out again before the bar is destroyed, because DestroyMenu
    // would destroy the popup with it while popup still owns the handle.
    HMENU hBar = ::CreateMenu();
    ::AppendMenuW(hBar, MF_POPUP, (UINT_PTR)popup.m_hMenu, L"菜单");
    ::SetMenu(m_parent.m_hWnd, hBar);
    // The handle must lead back to this very object and not to a temporary one, or the overrides
    // would not be called.
    EXPECT_EQ(&popup, CMenu::FromHandle(popup.m_hMenu));
    TakeLog();

    MEASUREITEMSTRUCT mis = {};
    mis.CtlType = ODT_MENU;
    mis.itemID = 501;
    EXPECT_EQ(TRUE, ::SendMessageW(m_parent.m_hWnd, WM_MEASUREITEM, 0, (LPARAM)&mis));
    EXPECT_EQ(80u, mis.itemWidth);
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_MENU;
    dis.itemID = 501;
    // For a menu item, hwndItem holds the menu handle, so drawing can find the menu object
    // directly.
    dis.hwndItem = (HWND)popup.m_hMenu;
    ::SendMessageW(m_parent.m_hWnd, WM_DRAWITEM, 0, (LPARAM)&dis);
    EXPECT_EQ((Lines{ L"menu measure 501", L"menu draw 501" }), TakeLog());

    ::SetMenu(m_parent.m_hWnd, nullptr);
    ::RemoveMenu(hBar, 0, MF_BYPOSITION);
    ::DestroyMenu(hBar);
}

TEST_F(MessageMap, AFaultInAHandlerStopsAtTheWindowProcedure) {
    const UINT throwing[] = { WM_APP + 5, WM_APP + 6, WM_APP + 7 };
    for (UINT msg : throwing) {
        SCOPED_TRACE(msg - WM_APP);
        // The exception must not cross into the system's code; the caller just gets 0.
        EXPECT_EQ(0, ::SendMessageW(m_parent.m_hWnd, msg, 0, 0));
        // The window still works.
        EXPECT_EQ(3, ::SendMessageW(m_parent.m_hWnd, WM_APP + 1, 1, 2));
        // The failed handlers log nothing, so the one line left belongs to the message sent after
        // the fault.
        EXPECT_EQ((Lines{ L"app1 1 2" }), TakeLog());
    }
}

TEST_F(MessageMap, PreTranslateMessageWalksFromTheTargetUpToTheStop) {
    // Aimed at the child, where the walk starts; it then climbs to the parent.
    MSG msg = { m_notify.m_hWnd, WM_KEYDOWN, VK_SPACE, 0 };
    EXPECT_FALSE(CWnd::WalkPreTranslateTree(m_parent.m_hWnd, &msg));
    EXPECT_EQ((Lines{ L"child pretranslate", L"parent pretranslate" }), TakeLog());

    m_notify.m_bStopPreTranslate = true;
    // TRUE from the child means that the message is used up, and the parent isn't asked.
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(m_parent.m_hWnd, &msg));
    EXPECT_EQ((Lines{ L"child pretranslate" }), TakeLog());

    // The stop window ends the walk.
    m_notify.m_bStopPreTranslate = false;
    // The stop window itself is still asked; the walk ends after it, not before it.
    EXPECT_FALSE(CWnd::WalkPreTranslateTree(m_notify.m_hWnd, &msg));
    EXPECT_EQ((Lines{ L"child pretranslate" }), TakeLog());
}

TEST(WindowLife, CreationAndDestructionRunInOrder) {
    TakeLog();
    CLogParent wnd;
    ASSERT_TRUE(wintest::CreateTopLevel(wnd, L"生命"));
    // Kept in a local because m_hWnd is cleared when the window goes.
    HWND hWnd = wnd.m_hWnd;
    // The object is attached before WM_NCCREATE arrives, which is why even that message is seen by
    // its map.
    EXPECT_EQ((Lines{ L"pre subclass", L"nccreate", L"create 生命" }), TakeLog());
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(hWnd));

    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, L"child", WS_CHILD, CRect(0, 0, 10, 10), &wnd, 1));
    HWND hChild = child.m_hWnd;
    EXPECT_TRUE(wnd.DestroyWindow());
    // PostNcDestroy comes last, when no more messages can reach the object. The child is a plain
    // CWnd and logs nothing.
    EXPECT_EQ((Lines{ L"destroy", L"post nc destroy" }), TakeLog());
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    // The child window dies with its parent, and its object has to be detached as well.
    EXPECT_EQ(nullptr, child.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hChild));
    EXPECT_FALSE(::IsWindow(hWnd));
}

// A window that refuses to be created, or fails while being created.
class CRefuse : public CWnd {
public:
    // Selects how creation goes wrong: a return of -1, a thrown text or a framework exception.
    enum { kRefuse, kThrowText, kThrowFramework } m_how = kRefuse;
    afx_msg int OnCreate(LPCREATESTRUCT) {
        if (m_how == kThrowText) throw L"OnCreate failed";
        if (m_how == kThrowFramework) AfxThrowResourceException();
        // -1 from WM_CREATE makes Windows destroy the window again and CreateWindowEx return null.
        return -1;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRefuse, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(WindowLife, AFailedCreateLeavesNothingAttached) {
    CRefuse wnd;
    EXPECT_FALSE(wintest::CreateTopLevel(wnd, L"refused"));
    EXPECT_EQ(nullptr, wnd.m_hWnd);

    // A fault while being created fails the creation and reaches the
    // creator, except the framework's own exceptions.
    CRefuse throwing;
    throwing.m_how = CRefuse::kThrowText;
    const wchar_t* caught = nullptr;
    // The text thrown in OnCreate has to come out of the creating call, although a window
    // procedure of the system lies in between.
    try {
        wintest::CreateTopLevel(throwing, L"throws");
    } catch (const wchar_t* text) {
        caught = text;
    }
    EXPECT_STREQ(L"OnCreate failed", caught);
    EXPECT_EQ(nullptr, throwing.m_hWnd);
    throwing.m_how = CRefuse::kThrowFramework;
    // The framework's own exception is turned into an ordinary FALSE; here nothing is thrown to
    // the caller.
    EXPECT_FALSE(wintest::CreateTopLevel(throwing, L"throws"));
    EXPECT_EQ(nullptr, throwing.m_hWnd);

    CWnd bad;
    // The class isn't registered, so creation fails before a window exists or a message arrives.
    EXPECT_FALSE(bad.CreateEx(0, L"NoSuchClass.FrameworkTest", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
    EXPECT_EQ(nullptr, bad.m_hWnd);
    // The creation hook is disarmed: the next window is not attached to 'bad'.
    HWND h = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // An object still waiting for its window would have picked up this unrelated one.
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(h));
    ::DestroyWindow(h);
}

TEST(WindowLife, TheObjectDestroysItsWindow) {
    // Lives outside the block so that the handle can be checked after the object is gone.
    HWND hWnd;
    {
        CWnd wnd;
        ASSERT_TRUE(wintest::CreateTopLevel(wnd, L"scoped"));
        hWnd = wnd.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

TEST(HandleMap, PermanentAndTemporaryObjects) {
    CWnd wnd;
    ASSERT_TRUE(wintest::CreateTopLevel(wnd, L"maps"));
    EXPECT_EQ(&wnd, CWnd::FromHandle(wnd.m_hWnd));
    EXPECT_EQ(nullptr, CWnd::FromHandle(nullptr));

    HWND hPlain = ::CreateWindowExW(0, L"STATIC", L"plain", WS_CHILD, 0, 0, 10, 10, wnd.m_hWnd, nullptr, nullptr, nullptr);
    // A handle without an object of its own gets a temporary one.
    CWnd* pTemp = CWnd::FromHandle(hPlain);
    ASSERT_NE(nullptr, pTemp);
    EXPECT_EQ(hPlain, pTemp->m_hWnd);
    // Asking again gives the same temporary object, as long as the temporary map isn't cleared.
    EXPECT_EQ(pTemp, CWnd::FromHandle(hPlain));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hPlain));
    // pTemp may not be used from here on.
    AfxUnlockTempMaps();

    // A handle has one permanent object at most.
    CWnd second;
    // The handle already belongs to wnd, so a second object is refused.
    EXPECT_FALSE(second.Attach(wnd.m_hWnd));
    CWnd other;
    EXPECT_TRUE(other.Attach(hPlain));
    // Once attached, the permanent object is found in place of a temporary one.
    EXPECT_EQ(&other, CWnd::FromHandle(hPlain));
    // Takes the handle back before other's destructor could destroy the window with it.
    EXPECT_EQ(hPlain, other.Detach());
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hPlain));
}

TEST(HandleMap, SubclassingAControlRoutesItsMessagesAndUnsubclassingRestoresIt) {
    TakeLog();
    CLogParent parent;
    ASSERT_TRUE(wintest::CreateTopLevel(parent, L"subclass"));
    TakeLog();
    // For a child window the menu parameter carries the control id, here 7.
    HWND hEdit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 50, 20, parent.m_hWnd, (HMENU)7, nullptr, nullptr);
    // Remembered to compare later: unsubclassing has to put back exactly this procedure.
    LONG_PTR original = ::GetWindowLongPtrW(hEdit, GWLP_WNDPROC);
    {
        CReflectEdit edit;
        // Finds the control by its id in the parent and attaches the object to the existing
        // window.
        ASSERT_TRUE(edit.SubclassDlgItem(7, &parent));
        EXPECT_EQ(&edit, CWnd::FromHandle(hEdit));
        EXPECT_EQ(&edit, parent.GetDlgItem(7));
        // The control still behaves as an edit, and its colours now reflect.
        edit.SetWindowText(L"文字");
        CString text;
        edit.GetWindowText(text);
        EXPECT_STREQ(L"文字", text);
        HDC hdc = ::GetDC(hEdit);
        // The message goes to the parent and is reflected to the new object, whose brush comes
        // back.
        EXPECT_EQ((LRESULT)edit.m_hBrush, ::SendMessageW(parent.m_hWnd, WM_CTLCOLOREDIT, (WPARAM)hdc, (LPARAM)hEdit));
        ::ReleaseDC(hEdit, hdc);
        // Gives the window back before edit goes out of scope, so the control outlives the object,
        // as checked below.
        EXPECT_EQ(hEdit, edit.UnsubclassWindow());
        EXPECT_EQ(original, ::GetWindowLongPtrW(hEdit, GWLP_WNDPROC));
        EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hEdit));
    }
    EXPECT_TRUE(::IsWindow(hEdit));
    // A control made by the framework, detached and subclassed again, still
    // reaches its own class procedure.
    CEdit first;
    ASSERT_TRUE(first.Create(WS_CHILD, CRect(0, 30, 50, 50), &parent, 8));
    // Detach lets go of the handle but leaves the window alive for the next object.
    HWND hMade = first.Detach();
    {
        CEdit again;
        ASSERT_TRUE(again.SubclassWindow(hMade));
        again.SetLimitText(12);
        // The answer comes from the system's edit procedure, so messages are still passed on to it
        // after the second subclassing.
        EXPECT_EQ(12u, again.GetLimitText());
        again.SetWindowText(L"再次");
        EXPECT_EQ(2, again.GetWindowTextLength());
        again.UnsubclassWindow();
    }
    // The limit is stored in the control and not in the object, so it outlasts the unsubclassing.
    EXPECT_EQ(12u, (UINT)::SendMessageW(hMade, EM_GETLIMITTEXT, 0, 0));
    // Subclassing a missing item fails.
    CEdit none;
    EXPECT_FALSE(none.SubclassDlgItem(99, &parent));
    parent.DestroyWindow();
    // Destroying the parent has logged lines that would otherwise show up in the next test.
    TakeLog();
}

}  // namespace
