// The updater's link: its size after a text change, the tooltip with the
// address, clicks through the shell seam and the colours it paints.
#include <gtest/gtest.h>
#include "hallpatcher/SkinHyperLinkEX.h"
#include "support/TestSupport.h"
#include <commctrl.h>
#include <algorithm>

namespace {
const UINT kLinkId = 1092;
// What RecordOpen was asked to open. The seam takes a plain function pointer that can't carry
// state, so the record is global and SetUp empties it for each test.
std::vector<std::wstring> g_Opened;

HINSTANCE WINAPI RecordOpen(HWND hWnd, LPCWSTR pszVerb, LPCWSTR pszFile, LPCWSTR pszParameters, LPCWSTR pszFolder,
                            INT nShow) {
    // One text per call: verb, file, parameters, folder and show value, with null pointers as
    // empty text. "|window" is added only when an owner window was passed, so an expected text
    // without it also checks that there was none.
    g_Opened.push_back(std::wstring(pszVerb) + L"|" + pszFile + L"|" + (pszParameters ? pszParameters : L"") + L"|" +
                       (pszFolder ? pszFolder : L"") + L"|" + std::to_wstring(nShow) + (hWnd ? L"|window" : L""));
    // ShellExecute reports success by a value above 32; 33 is the smallest.
    return (HINSTANCE)33;
}

// The size the link should take, measured apart from it. The font here has to match the link's
// own, so a change of font there needs the same change here.
CSize TextSize(const wchar_t* pszText) {
    HFONT hFont = ::CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH, L"宋体");
    HDC hDC = ::GetDC(nullptr);
    // The previous font is put back before the new one is deleted, because an object must not be
    // deleted while a device context has it selected.
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    SIZE Size = {};
    ::GetTextExtentPoint32W(hDC, pszText, (int)wcslen(pszText), &Size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    ::DeleteObject(hFont);
    return CSize(Size.cx, Size.cy);
}

// Reads the tool that is identified by the pair of window and id. Without such a tool the text
// stays empty and prcTool is left as the caller set it.
std::wstring ToolText(HWND hTip, HWND hTool, RECT* prcTool) {
    wchar_t szText[256] = {};
    TOOLINFOW Info = {};
    Info.cbSize = sizeof(Info);
    Info.hwnd = hTool;
    Info.uId = CSkinHyperLinkEX::IDT_LINK_TOOL;
    Info.lpszText = szText;
    ::SendMessageW(hTip, TTM_GETTEXTW, 256, (LPARAM)&Info);
    if (prcTool != nullptr && ::SendMessageW(hTip, TTM_GETTOOLINFOW, 0, (LPARAM)&Info)) *prcTool = Info.rect;
    return szText;
}

// A framework window holding one link (it reflects the link's click back).
class SkinHyperLinkEX : public ::testing::Test {
protected:
    void SetUp() override {
        // A static, so MFC is initialised once per process and later tests reuse the result.
        static bool bInit = AfxWinInit(::GetModuleHandleW(nullptr), nullptr, (LPTSTR)L"", SW_SHOW) != FALSE;
        ASSERT_TRUE(bInit);
        g_Opened.clear();
        // The previous function is kept and put back by TearDown, so the recorder does not stay
        // active for other tests in the process.
        m_pfnOld = CSkinHyperLinkEX::SetShellExecute(RecordOpen);
        ASSERT_TRUE(m_Parent.CreateEx(WS_EX_NOACTIVATE, AfxRegisterWndClass(0), L"", WS_POPUP,
                                      CRect(0, 0, 320, 100), nullptr, 0));
    }
    void TearDown() override {
        m_Parent.DestroyWindow();
        CSkinHyperLinkEX::SetShellExecute(m_pfnOld);
    }
    // GetWindowRect answers in screen coordinates, while the link was created in those of its
    // parent; converting makes the two comparable.
    CRect InParent(CWnd& Wnd) {
        CRect rc;
        Wnd.GetWindowRect(&rc);
        m_Parent.ScreenToClient(&rc);
        return rc;
    }
    // Point (2, 2) is within the link even after it has shrunk to its text.
    static void Press(CWnd& Link) {
        Link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        Link.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    }
    CSkinHyperLinkEX::PFN_SHELLEXECUTE m_pfnOld = nullptr;
    CWnd m_Parent;
};
}  // namespace

TEST_F(SkinHyperLinkEX, SizeFollowsTheText) {
    CSkinHyperLinkEX Link;
    ASSERT_TRUE(Link.Create(L"点击这里", WS_CHILD | WS_VISIBLE, CRect(10, 20, 300, 60), &m_Parent, kLinkId));
    // Create was not given SS_NOTIFY, so the link has to add it; a static control does not report
    // clicks to its parent without it.
    EXPECT_TRUE(Link.GetStyle() & SS_NOTIFY);
    // Of the rectangle passed to Create only the corner (10, 20) remains; its 290 by 40 size gives
    // way to that of the text.
    EXPECT_EQ(CRect(CPoint(10, 20), TextSize(L"点击这里")), InParent(Link));
    Link.SetWindowText(L"去官网下载最新完整客户端");
    EXPECT_EQ(CRect(CPoint(10, 20), TextSize(L"去官网下载最新完整客户端")), InParent(Link));
}

// Without an address: no tooltip and a click opens nothing. With one: the
// tooltip shows it over the whole control, each click opens it, the first
// marks the link visited.
TEST_F(SkinHyperLinkEX, AddressTooltipAndClicks) {
    CSkinHyperLinkEX Link;
    ASSERT_TRUE(Link.Create(L"点击这里", WS_CHILD | WS_VISIBLE, CRect(10, 20, 300, 60), &m_Parent, kLinkId));
    HWND hTip = Link.GetToolTipWindow();
    // The tooltip window exists from the start, but has no tool until an address is set.
    ASSERT_NE(nullptr, hTip);
    EXPECT_EQ(0, (int)::SendMessageW(hTip, TTM_GETTOOLCOUNT, 0, 0));
    Press(Link);
    EXPECT_EQ(std::vector<std::wstring>{}, g_Opened);
    EXPECT_FALSE(Link.IsVisited());

    Link.SetHyperLinkUrl(L"http://127.0.0.1/Download.aspx");
    EXPECT_EQ(1, (int)::SendMessageW(hTip, TTM_GETTOOLCOUNT, 0, 0));
    RECT rcTool = {};
    EXPECT_EQ(L"http://127.0.0.1/Download.aspx", ToolText(hTip, Link.m_hWnd, &rcTool));
    CRect rcClient;
    Link.GetClientRect(&rcClient);
    // The tool's rectangle must follow the shrunken control, not the larger rectangle given to
    // Create.
    EXPECT_EQ(rcClient, CRect(rcTool));
    Press(Link);
    EXPECT_TRUE(Link.IsVisited());
    Press(Link);
    // Parameters and folder are empty, no owner window is passed, and 5 is SW_SHOW.
    EXPECT_EQ((std::vector<std::wstring>{L"open|http://127.0.0.1/Download.aspx|||5",
                                         L"open|http://127.0.0.1/Download.aspx|||5"}),
              g_Opened);

    // A null address takes the link out of use again. The record is emptied first because it still
    // holds the two earlier clicks.
    Link.SetHyperLinkUrl(nullptr);
    g_Opened.clear();
    Press(Link);
    EXPECT_EQ(std::vector<std::wstring>{}, g_Opened);
}

// Normal, then hover while the mouse is over it, visited once clicked, and
// hover again over a visited link; the ink drawn is that colour.
TEST_F(SkinHyperLinkEX, PaintsTheStateColours) {
    // The window has to be visible for the link to paint; showing it without activation leaves the
    // focus where it was.
    m_Parent.ShowWindow(SW_SHOWNOACTIVATE);
    CSkinHyperLinkEX Link;
    // Full block characters give solid areas, so the exact text colour appears even if the edges
    // of glyphs are smoothed.
    ASSERT_TRUE(Link.Create(L"████", WS_CHILD | WS_VISIBLE, CRect(10, 20, 300, 60), &m_Parent, kLinkId));
    Link.SetBackColor(RGB(189, 197, 207));
    Link.SetHyperLinkUrl(L"http://127.0.0.1/Download.aspx");
    // Repaints the link and returns each colour found apart from the background set above.
    // UpdateWindow makes the painting happen before the capture is taken.
    auto Ink = [&]() {
        Link.Invalidate(TRUE);
        Link.UpdateWindow();
        zqtest::Capture Shot(Link.m_hWnd);
        std::vector<COLORREF> Seen;
        for (int y = 0; y < Shot.Height(); ++y)
            for (int x = 0; x < Shot.Width(); ++x) {
                COLORREF cr = Shot.At(x, y);
                if (cr != RGB(189, 197, 207) && std::find(Seen.begin(), Seen.end(), cr) == Seen.end()) Seen.push_back(cr);
            }
        return Seen;
    };
    auto Has = [](const std::vector<COLORREF>& Seen, COLORREF cr) {
        return std::find(Seen.begin(), Seen.end(), cr) != Seen.end();
    };
    // The rows depend on their order, each starting from the state the previous one left. The
    // mouse leaves before the click, so that "clicked" shows the visited colour and not hover.
    // crNot is mostly the colour just replaced, which must be gone from the picture.
    const struct {
        const char* pszWhat;
        UINT uMessage;  // sent before painting; WM_LBUTTONDOWN: a click
        COLORREF crInk;
        COLORREF crNot;
    } kSteps[] = {
        {"normal", WM_NULL, CSkinHyperLinkEX::s_crNormal, CSkinHyperLinkEX::s_crHover},
        {"hover", WM_MOUSEMOVE, CSkinHyperLinkEX::s_crHover, CSkinHyperLinkEX::s_crNormal},
        {"left", WM_MOUSELEAVE, CSkinHyperLinkEX::s_crNormal, CSkinHyperLinkEX::s_crHover},
        {"clicked", WM_LBUTTONDOWN, CSkinHyperLinkEX::s_crVisited, CSkinHyperLinkEX::s_crNormal},
        {"hover when visited", WM_MOUSEMOVE, CSkinHyperLinkEX::s_crHover, CSkinHyperLinkEX::s_crVisited},
        {"left when visited", WM_MOUSELEAVE, CSkinHyperLinkEX::s_crVisited, CSkinHyperLinkEX::s_crHover},
    };
    for (const auto& Step : kSteps) {
        if (Step.uMessage == WM_LBUTTONDOWN) Press(Link);
        else if (Step.uMessage != WM_NULL) Link.SendMessage(Step.uMessage, 0, MAKELPARAM(3, 3));
        // Checks the colour the link reports, before the paint below shows whether it is also the
        // one drawn.
        EXPECT_EQ(Step.crInk, Link.GetTextColor()) << Step.pszWhat;
        auto Seen = Ink();
        EXPECT_TRUE(Has(Seen, Step.crInk)) << Step.pszWhat;
        EXPECT_FALSE(Has(Seen, Step.crNot)) << Step.pszWhat;
    }
}
