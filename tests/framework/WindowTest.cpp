// CWnd members over the handle that compute something: the window size of
// a client size, and the update rectangle.
#include "WinTestUtil.h"

namespace {

TEST(WindowGeometry, CalcWindowRectGivesTheClientSizeAsked) {
    struct Case { const char* what; DWORD style, exStyle; UINT adjust; };
    const Case cases[] = {
        { "caption and frame", WS_OVERLAPPEDWINDOW, 0, CWnd::adjustBorder },
        { "popup with border", WS_POPUP | WS_BORDER, 0, CWnd::adjustBorder },
        { "client edge kept outside", WS_POPUP | WS_CAPTION, WS_EX_CLIENTEDGE, CWnd::adjustOutside },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(c.exStyle, nullptr, L"尺寸", c.style, 0, 0, 100, 100, nullptr, nullptr));
        CRect rc(0, 0, 240, 130);
        wnd.CalcWindowRect(rc, c.adjust);
        wnd.SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect client;
        wnd.GetClientRect(client);
        EXPECT_EQ(240, client.Width());
        EXPECT_EQ(130, client.Height());
    }
    // Without adjustOutside the client edge is left out of the sum.
    CWnd edged;
    ASSERT_TRUE(edged.CreateEx(WS_EX_CLIENTEDGE, nullptr, L"边", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CRect border(0, 0, 50, 50), outside(0, 0, 50, 50);
    edged.CalcWindowRect(border, CWnd::adjustBorder);
    edged.CalcWindowRect(outside, CWnd::adjustOutside);
    EXPECT_EQ(CRect(0, 0, 50, 50), border);
    EXPECT_GT(outside.Width(), 50);
}

TEST(WindowGeometry, UpdateRectIsWhatWasInvalidated) {
    CWnd wnd;
    // Only a visible window keeps an update region.
    ASSERT_TRUE(wintest::CreateTopLevel(wnd, L"更新", WS_POPUP));
    wnd.ShowWindow(SW_SHOWNA);
    wnd.ValidateRect(nullptr);
    CRect rc;
    EXPECT_FALSE(wnd.GetUpdateRect(rc));
    wnd.InvalidateRect(CRect(5, 6, 20, 30), FALSE);
    EXPECT_TRUE(wnd.GetUpdateRect(rc));
    EXPECT_EQ(CRect(5, 6, 20, 30), rc);
    wnd.ValidateRect(nullptr);
    EXPECT_FALSE(wnd.GetUpdateRect(rc));
}

}  // namespace
