// CDlgWebPage: its address, its browser's place and the Enter key.
#include "hall/frame/DlgWebPage.h"
#include "hall/frame/GlobalUnits.h"
#include "controls/SkinResourceManager.h"
#include "shared/baselib/BaseLib.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(DlgWebPage, AddressPlaceAndEnter) {
    ASSERT_TRUE(g_GlobalUnits.SetProgramFolder(zqtest::BinDir().c_str()));
    ASSERT_TRUE(CSkinResourceManager::LoadSkinResource());
    // The user is filled in before the dialog is created because the address carries these values:
    // 5 as UserStationID, 4321 in encoded form as ClientUID and the token as ClientKey.
    g_GlobalUnits.m_LogonUser.dwUserID = 4321;
    g_GlobalUnits.m_LogonUser.dwStationID = 5;
    wcscpy(g_GlobalUnits.m_LogonUser.szPasswordToken, L"0123456789abcdef0123456789abcdef");

    CDlgWebPage Dialog;
    ASSERT_TRUE(Dialog.Create(IDD_WEB_PAGE));
    std::wstring URL = Dialog.GetPageURL().GetString();
    std::wstring Prefix = std::wstring(g_GlobalUnits.GetSettings().szJumpHost) +
                          L"/GlobalPage.aspx?ResourceID=1006&UserStationID=5&LobbyStationID=" +
                          std::to_wstring(g_GlobalUnits.GetStationID()) + L"&LobbyVersion=10&ClientUID=";
    // An assertion that stops the test, because the offsets below are counted from the end of this
    // prefix.
    ASSERT_EQ(Prefix, URL.substr(0, Prefix.size()));
    size_t nKey = URL.find(L"&ClientKey=");
    ASSERT_NE(std::wstring::npos, nKey);
    wchar_t szPlain[64] = L"";
    // The text between the prefix and "&ClientKey=" is the encoded user ID, so it is decoded and
    // then compared.
    EXPECT_TRUE(CZQEncrypt::XorCrevasse(URL.substr(Prefix.size(), nKey - Prefix.size()).c_str(), szPlain, 64));
    EXPECT_STREQ(L"4321", szPlain);
    // "&ClientKey=" is 11 characters long. The substring runs to the end of the address, so the
    // token must also be its last parameter.
    EXPECT_EQ(L"0123456789abcdef0123456789abcdef", URL.substr(nKey + 11));

    CString strTitle;
    Dialog.GetWindowText(strTitle);
    EXPECT_STREQ(L"短消息", strTitle);
    CWnd* pBrowser = Dialog.GetDlgItem(IDC_WEB_PAGE_BROWSER);
    // The same pointer means the dialog's browser object is attached to the control, as GetDlgItem
    // would otherwise return a temporary wrapper.
    ASSERT_EQ(&Dialog.GetBrowser(), pBrowser);
    // A child of a hidden dialog never counts as visible, so visibility is required only once the
    // dialog is shown.
    EXPECT_TRUE(pBrowser->IsWindowVisible() || !Dialog.IsWindowVisible());
    CRect rcBrowser;
    pBrowser->GetWindowRect(&rcBrowser);
    Dialog.ScreenToClient(&rcBrowser);
    EXPECT_LT(0, Dialog.GetTitleHeight());
    // The pane is 519 by 375 pixels, 2 from the left edge and 2 below the title.
    EXPECT_EQ(CRect(2, Dialog.GetTitleHeight() + 2, 521, Dialog.GetTitleHeight() + 377), rcBrowser);
    // The browser host shows the placeholder picture while no page is there.
    EXPECT_NE(0, Dialog.GetBrowser().GetBacksSize().cx);
    CRect rcWindow, rcClient;
    Dialog.GetWindowRect(&rcWindow);
    Dialog.GetClientRect(&rcClient);
    // Equal sizes mean that the window has no system frame or caption around its client area.
    EXPECT_EQ(rcClient.Size(), rcWindow.Size());

    // Enter inside the page is swallowed before the dialog sees it.
    MSG Msg = {pBrowser->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    // A true result ends the handling of the message. Left to the dialog, Enter would by default
    // press OK and could close it, which the window check after the pump would show.
    EXPECT_TRUE(Dialog.PreTranslateMessage(&Msg));
    zqtest::Pump(50);
    EXPECT_TRUE(IsWindow(Dialog.GetSafeHwnd()));

    Dialog.ShowWindow(SW_SHOWNOACTIVATE);
    Dialog.UpdateWindow();
    zqtest::Pump(100);
    // The placeholder, centred in the larger pane, meets the host's fill
    // without a seam: the pane's edges and the picture's edges are one colour,
    // and the emblem shows in the middle.
    {
        zqtest::Capture Shot(Dialog.GetSafeHwnd());
        const CSize szBack = Dialog.GetBrowser().GetBacksSize();
        // The division drops a half pixel: a picture 400 wide would start 59 pixels into the 519
        // wide pane and leave 60 on its right.
        const CRect rcBack(CPoint(rcBrowser.left + (rcBrowser.Width() - szBack.cx) / 2,
                                  rcBrowser.top + (rcBrowser.Height() - szBack.cy) / 2),
                           szBack);
        const COLORREF crFill = RGB(206, 216, 225);
        std::vector<CPoint> Edges;
        // Every fourth pixel is sampled. Right and bottom lie just outside a rectangle, hence the
        // - 1 for the last row and column.
        for (int x = rcBrowser.left; x < rcBrowser.right; x += 4) {
            Edges.push_back(CPoint(x, rcBrowser.top));
            Edges.push_back(CPoint(x, rcBrowser.bottom - 1));
        }
        for (int x = rcBack.left; x < rcBack.right; x += 4) {
            Edges.push_back(CPoint(x, rcBack.top));
            Edges.push_back(CPoint(x, rcBack.bottom - 1));
        }
        for (int y = rcBack.top; y < rcBack.bottom; y += 4) {
            Edges.push_back(CPoint(rcBack.left, y));
            Edges.push_back(CPoint(rcBack.right - 1, y));
        }
        for (const CPoint& pt : Edges)
            EXPECT_EQ(zqtest::ColorText(crFill), zqtest::ColorText(Shot.At(pt.x, pt.y))) << pt.x << "," << pt.y;
        // A pixel counts as red with red above 180 and green below 90. The fill has enough red,
        // 206, but its green of 216 keeps it out.
        int nRed = 0;
        for (int y = rcBack.top; y < rcBack.bottom; y++)
            for (int x = rcBack.left; x < rcBack.right; x++)
                if (GetRValue(Shot.At(x, y)) > 180 && GetGValue(Shot.At(x, y)) < 90) nRed++;
        EXPECT_GT(nRed, 20) << "the emblem";
    }
    zqtest::SaveClientShot(Dialog.GetSafeHwnd(), L"DlgWebPage");
    Dialog.DestroyWindow();
}
