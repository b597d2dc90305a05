// The hyperlink: its size after SetWindowText, the tooltip that follows the
// target, clicks opening the target through the replaceable shell function,
// the mouse sink, the underlined font and the colours it paints.
#include "SkinTestUtil.h"
#include "controls/SkinHyperLink.h"

using namespace skintest;

namespace {

const UINT LINK_ID = 950;
// RecordOpen is a plain callback with no context argument, so its results go into this global;
// SetUp empties it so that one test does not see the opens of another.
std::vector<std::wstring> g_Opened;

HINSTANCE WINAPI RecordOpen(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR params, LPCWSTR dir, INT show) {
    g_Opened.push_back(std::wstring(verb) + L" " + file + (params == nullptr && dir == nullptr ? L"" : L" +") +
                       (show == SW_SHOW ? L"" : L" !show"));
    // ShellExecute reports success by a value above 32, so 33 counts as a successful open.
    return (HINSTANCE)33;
}

class TestHyperLink : public CSkinHyperLink {
public:
    // Null as long as the font has not been created, which UnderlineFontMadeOnce relies on.
    HFONT UnderlineFont() { return (HFONT)m_UnderlineFont.GetSafeHandle(); }
    // Sets the state directly, so the hover colour can be painted without moving the real cursor.
    void SetHover(bool b) { m_bHovering = b; }
    HWND Tip() { return m_ToolTipCtrl.m_hWnd; }
};

// Computes the expected link size independently of the control, by measuring the text in the
// default skin font on a screen DC.
CSize TextSize(const wchar_t* text) {
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, CSkinResourceManager::GetDefaultFont());
    SIZE size = {};
    ::GetTextExtentPoint32W(hDC, text, (int)wcslen(text), &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    return CSize(size.cx, size.cy);
}

class HyperLinkTest : public testing::Test {
protected:
    static void SetUpTestSuite() { CSkinResourceManager::LoadSkinResource(); }
    void SetUp() override {
        // Done before the assertion below: TearDown also runs when SetUp fails, and it needs the
        // old function to put back.
        m_pfnOld = CSkinHyperLink::SetShellExecuteFunction(RecordOpen);
        g_Opened.clear();
        ASSERT_TRUE(m_Parent.CreateParent());
    }
    void TearDown() override {
        m_Parent.DestroyWindow();
        CSkinHyperLink::SetShellExecuteFunction(m_pfnOld);
    }
    CRect InParent(CWnd& wnd) {
        CRect rc;
        wnd.GetWindowRect(&rc);
        m_Parent.ScreenToClient(&rc);
        return rc;
    }
    // Sends the parent the notification a static control gives when clicked: id in the low word,
    // code in the high word. SendMessage returns after the handling, so g_Opened can be checked at
    // once.
    void Click(CWnd& link) {
        m_Parent.SendMessage(WM_COMMAND, MAKEWPARAM(LINK_ID, STN_CLICKED), (LPARAM)link.m_hWnd);
    }
    CSkinHyperLink::PFN_SHELLEXECUTE m_pfnOld = nullptr;
    CRecordParent m_Parent;
};

// A tool is found by its window and id together; if the pair is not registered, the zeroed buffer
// stays and the result is empty.
std::wstring ToolText(HWND hTip, HWND hTool) {
    wchar_t text[256] = {};
    TOOLINFOW ti = {};
    ti.cbSize = sizeof(ti);
    ti.hwnd = hTool;
    ti.uId = CSkinHyperLink::IDT_TOOL;
    ti.lpszText = text;
    ::SendMessageW(hTip, TTM_GETTEXTW, 256, (LPARAM)&ti);
    return text;
}

}  // namespace

TEST_F(HyperLinkTest, SizeFollowsTheText) {
    CSkinHyperLink link;
    ASSERT_TRUE(link.Create(L"官方网站", WS_CHILD | WS_VISIBLE, CRect(10, 20, 300, 60), &m_Parent, LINK_ID));
    // The style passed to Create lacks SS_NOTIFY, so the control adds it; without it a static
    // control sends no STN_CLICKED.
    EXPECT_TRUE(link.GetStyle() & SS_NOTIFY);
    CSize size = TextSize(L"官方网站");
    EXPECT_EQ(CRect(CPoint(10, 20), size), InParent(link));
    link.SetWindowText(L"A much longer link text");
    EXPECT_EQ(CRect(CPoint(10, 20), TextSize(L"A much longer link text")), InParent(link));
    // With adjusting off, the new text leaves the window at the size of the long one. Turning it
    // on again resizes at once, without another SetWindowText.
    link.SetAutoAdjust(false);
    link.SetWindowText(L"x");
    EXPECT_EQ(CRect(CPoint(10, 20), TextSize(L"A much longer link text")), InParent(link));
    link.SetAutoAdjust(true);
    EXPECT_EQ(CRect(CPoint(10, 20), TextSize(L"x")), InParent(link));
    EXPECT_EQ(CSkinHyperLink::m_SkinAttribute.m_crBackColor, link.GetBackGroundColor());
}

TEST_F(HyperLinkTest, TooltipFollowsTheTarget) {
    TestHyperLink link;
    ASSERT_TRUE(link.Create(L"link", WS_CHILD | WS_VISIBLE, CRect(10, 20, 300, 60), &m_Parent, LINK_ID));
    HWND hTip = link.Tip();
    ASSERT_NE(nullptr, hTip);
    EXPECT_EQ(0, (int)::SendMessageW(hTip, TTM_GETTOOLCOUNT, 0, 0));
    link.SetHyperLinkUrl(L"http://127.0.0.1/first");
    EXPECT_EQ(1, (int)::SendMessageW(hTip, TTM_GETTOOLCOUNT, 0, 0));
    EXPECT_EQ(L"http://127.0.0.1/first", ToolText(hTip, link.m_hWnd));
    link.SetHyperLinkUrl(L"http://127.0.0.1/second");
    // Still one tool: a second target changes the text of the existing tool instead of adding
    // another.
    EXPECT_EQ(1, (int)::SendMessageW(hTip, TTM_GETTOOLCOUNT, 0, 0));
    EXPECT_EQ(L"http://127.0.0.1/second", ToolText(hTip, link.m_hWnd));
    EXPECT_EQ(CString(L"http://127.0.0.1/second"), link.GetHyperLinkUrl());
}

// The first click opens and marks the link visited; later clicks open again.
// With an empty target or a sink, a click opens nothing.
TEST_F(HyperLinkTest, ClicksOpenTheTarget) {
    CSkinHyperLink link;
    ASSERT_TRUE(link.Create(L"link", WS_CHILD | WS_VISIBLE, CRect(10, 20, 300, 60), &m_Parent, LINK_ID));
    Click(link);
    EXPECT_TRUE(g_Opened.empty());
    EXPECT_FALSE(link.GetVisited());
    link.SetHyperLinkUrl(L"http://127.0.0.1/page");
    Click(link);
    EXPECT_TRUE(link.GetVisited());
    Click(link);
    EXPECT_EQ((std::vector<std::wstring>{L"open http://127.0.0.1/page", L"open http://127.0.0.1/page"}), g_Opened);

    g_Opened.clear();
    MouseRecorder sink;
    link.SetMouseEventSink(&sink);
    EXPECT_EQ(&sink, link.GetMouseEventSink(IID_IMouseEvent, VER_IMouseEvent));
    Click(link);
    link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 3));
    link.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 3));
    link.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(4, 5));
    EXPECT_TRUE(g_Opened.empty());
    // The last number is lParam in hex: y = 3 in the high word and x = 2 in the low word give
    // 30002. The one before it is wParam, 1 for MK_LBUTTON and 2 for MK_RBUTTON.
    EXPECT_EQ((std::vector<std::wstring>{L"ldown 950 1 30002", L"lup 950 0 30002", L"rdown 950 2 50004"}),
              sink.calls);
    // The sink is declared after the link and so is destroyed first; it is detached while both
    // still exist.
    link.SetMouseEventSink(nullptr);
    EXPECT_EQ(nullptr, link.GetMouseEventSink(IID_IMouseEvent, VER_IMouseEvent));
}

TEST_F(HyperLinkTest, UnderlineFontMadeOnce) {
    TestHyperLink link;
    ASSERT_TRUE(link.Create(L"link", WS_CHILD | WS_VISIBLE, CRect(10, 20, 300, 60), &m_Parent, LINK_ID));
    EXPECT_EQ(nullptr, link.UnderlineFont());
    link.SetUnderline(true);
    HFONT hFont = link.UnderlineFont();
    ASSERT_NE(nullptr, hFont);
    LOGFONTW lf = {};
    ::GetObjectW(hFont, sizeof(lf), &lf);
    EXPECT_EQ(-12, lf.lfHeight);
    EXPECT_TRUE(lf.lfUnderline);
    EXPECT_STREQ(L"宋体", lf.lfFaceName);
    // Switching the underline off keeps the font, so switching it on again must give the same
    // handle.
    link.SetUnderline(false);
    link.SetUnderline(true);
    EXPECT_EQ(hFont, link.UnderlineFont());
}

// Normal, visited and hover colours over the background colour.
TEST_F(HyperLinkTest, PaintsTheLinkColours) {
    CRecordParent parent;
    ASSERT_TRUE(parent.CreateParent(300, 100, true));
    TestHyperLink link;
    // Full block characters give solid areas of ink, so the exact text colour appears and not only
    // blended edge pixels.
    ASSERT_TRUE(link.Create(L"████", WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 40), &parent, LINK_ID));
    // Keeps the link at 190 by 30, larger than its text, so that its last pixel (189, 29) shows
    // plain background.
    link.SetAutoAdjust(false);
    link.MoveWindow(10, 10, 190, 30);
    const CSkinHyperLinkAttribute& a = CSkinHyperLink::m_SkinAttribute;
    // Repaints at once and returns each colour other than the background once. Blended edge
    // colours may be among them, so the checks ask whether a given colour is present or absent,
    // not how many there are.
    auto inkOf = [&]() {
        link.Invalidate(TRUE);
        link.UpdateWindow();
        zqtest::Capture shot(link.m_hWnd);
        std::vector<COLORREF> seen;
        for (int y = 0; y < shot.Height(); ++y)
            for (int x = 0; x < shot.Width(); ++x) {
                COLORREF cr = shot.At(x, y);
                if (cr != a.m_crBackColor && std::find(seen.begin(), seen.end(), cr) == seen.end()) seen.push_back(cr);
            }
        return seen;
    };
    auto normal = inkOf();
    EXPECT_EQ(a.m_crBackColor, zqtest::Capture(link.m_hWnd).At(189, 29));
    EXPECT_NE(normal.end(), std::find(normal.begin(), normal.end(), a.m_crNormalText));
    link.SetVisited(true);
    auto visited = inkOf();
    EXPECT_NE(visited.end(), std::find(visited.begin(), visited.end(), a.m_crVisitedText));
    EXPECT_EQ(visited.end(), std::find(visited.begin(), visited.end(), a.m_crNormalText));
    // The link is still marked visited here, so this also shows that hover takes precedence over
    // visited.
    link.SetHover(true);
    auto hover = inkOf();
    EXPECT_NE(hover.end(), std::find(hover.begin(), hover.end(), a.m_crHoverText));
    EXPECT_EQ(hover.end(), std::find(hover.begin(), hover.end(), a.m_crVisitedText));
    parent.DestroyWindow();
}
