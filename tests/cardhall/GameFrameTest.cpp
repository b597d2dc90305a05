// The main frame with the plaza, rooms and services as test doubles: its
// size and looks, the command routing, the service pages, and how it closes.
#include "hall/frame/GameFrame.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/SystemOption.h"
#include "controls/SkinMenu.h"
#include "CardHallTestUtil.h"
#include "doubles/LobbyDoubles.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>

using lobbytest::CFakeRoom;
typedef std::vector<std::wstring> Lines;

namespace {

class GameFrame : public ::testing::Test {
protected:
    void SetUp() override {
        g_SystemOption.m_bHideToTaryIcon = false;
        m_pFrame = new CGameFrame();
        ASSERT_TRUE(m_pFrame->Create(L"ZQTavLobbyTest", L"", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX,
                                     CRect(0, 0, 0, 0), nullptr, nullptr) ||
                    m_pFrame->Create(nullptr, L"", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX,
                                     CRect(0, 0, 0, 0), nullptr, nullptr));
        AfxGetApp()->m_pMainWnd = m_pFrame;
        zqtest::TakeLog();
    }
    void TearDown() override {
        AfxGetApp()->m_pMainWnd = nullptr;
        if (m_pFrame->GetSafeHwnd() != nullptr) m_pFrame->DestroyWindow();
        delete m_pFrame;
        zqtest::DrainMessages();
        lobbytest::SetLoggedOn(false);
        g_SystemOption.m_bHideToTaryIcon = false;
    }
    CFakeRoom* OpenRoom(WORD wServerID, const wchar_t* pszName) {
        CRoomPage* pRoom = m_pFrame->GetControlBar().CreateRoomViewItem(
            m_Factory.Server({200, wServerID, L"扎金花", pszName, L"VersionProbe.exe"}), 0);
        if (pRoom != nullptr) m_pFrame->GetControlBar().ActiveRoomViewItem(pRoom);
        return static_cast<CFakeRoom*>(pRoom);
    }
    lobbytest::CFakeFactory m_Factory;
    lobbytest::CRecordingServices m_Services;
    lobbytest::ScriptedHints m_Hints;
    CGameFrame* m_pFrame = nullptr;
};

TEST_F(GameFrame, ABorderlessHiddenFrameOf1024By740WithThePlazaShown) {
    HWND hFrame = m_pFrame->GetSafeHwnd();
    CRect rc;
    ::GetWindowRect(hFrame, &rc);
    EXPECT_EQ(1024, rc.Width());
    EXPECT_EQ(740, rc.Height());
    EXPECT_FALSE(::IsWindowVisible(hFrame));
    EXPECT_EQ(0, ::GetWindowLongW(hFrame, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME | WS_BORDER));
    // Centred in the work area.
    CRect rcArea;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcArea, 0);
    EXPECT_EQ(rcArea.left + (rcArea.Width() - 1024) / 2, rc.left);
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(ERROR, ::GetWindowRgn(hFrame, hRgn));
    EXPECT_FALSE(::PtInRegion(hRgn, 0, 0));        // a rounded corner
    EXPECT_TRUE(::PtInRegion(hRgn, 512, 370));
    ::DeleteObject(hRgn);
    // The plaza page is shown in the content area; the tab bar stays hidden.
    CPlazaPage* pPlaza = m_pFrame->GetControlBar().GetPlazaPage();
    ASSERT_NE(nullptr, pPlaza);
    EXPECT_EQ(pPlaza->GetPlazaViewItem(), m_pFrame->GetControlBar().GetActiveViewItem());
    CRect rcPlaza;
    ::GetWindowRect(pPlaza->GetPlazaViewItem()->GetViewItemWnd(), &rcPlaza);
    m_pFrame->ScreenToClient(&rcPlaza);
    EXPECT_EQ(CRect(0, 103, 1024, 709), rcPlaza);
    EXPECT_EQ(0, ::GetWindowLongW(m_pFrame->GetControlBar().GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE);
    // The title buttons from the right edge; the user buttons wait for logon.
    CRect rcClose, rcMin;
    m_pFrame->m_btClose.GetWindowRect(&rcClose);
    m_pFrame->m_btMin.GetWindowRect(&rcMin);
    m_pFrame->ScreenToClient(&rcClose);
    m_pFrame->ScreenToClient(&rcMin);
    EXPECT_EQ(CPoint(1024 - rcClose.Width() - 3, 3), rcClose.TopLeft());
    EXPECT_EQ(CPoint(1024 - 2 * rcClose.Width() - 4, 3), rcMin.TopLeft());
    EXPECT_EQ(0, m_pFrame->m_btUserInfo.GetStyle() & WS_VISIBLE);
    m_pFrame->ShowUserButtons(true);
    EXPECT_NE(0, m_pFrame->m_btUserInfo.GetStyle() & WS_VISIBLE);
    // The banner at the top, the default picture shown while it loads.
    CRect rcBanner;
    ::GetWindowRect(::GetDlgItem(hFrame, 115), &rcBanner);
    m_pFrame->ScreenToClient(&rcBanner);
    EXPECT_EQ(CRect(194, 0, 194 + 637, 25), rcBanner);
    EXPECT_EQ(&m_pFrame->m_WebBanner, CWnd::FromHandlePermanent(::GetDlgItem(hFrame, 115)));
    EXPECT_NE(0, m_pFrame->m_WebBanner.GetBacksSize().cx);
    // "关于Korvel" joined the system menu.
    wchar_t szItem[32] = L"";
    ::GetMenuStringW(::GetSystemMenu(hFrame, FALSE), IDM_ABOUT_LOBBY, szItem, 32, MF_BYCOMMAND);
    EXPECT_STREQ(L"关于Korvel", szItem);

    // Shown with a user logged on, for the screenshot.
    lobbytest::SetLoggedOn(true);
    m_pFrame->ShowWindow(SW_SHOWNA);
    m_pFrame->Invalidate(FALSE);
    m_pFrame->UpdateWindow();
    zqtest::Pump(100);
    EXPECT_FALSE(zqtest::SaveClientShot(hFrame, L"cardhall_main_frame").empty());
    // The pictures in place: each button shows its label or mark (ink in
    // its place), the service buttons carry the piece of the title band they
    // cover (no seam beside them), and the colour key shows nowhere.
    {
        zqtest::Capture Shot(hFrame);
        ASSERT_EQ(1024, Shot.Width());
        int nKey = 0;
        for (int y = 0; y < Shot.Height(); y++)
            for (int x = 0; x < Shot.Width(); x++)
                if (Shot.At(x, y) == RGB(255, 0, 255)) nKey++;
        EXPECT_EQ(0, nKey);
        auto Light = [](COLORREF cr) { return GetRValue(cr) >= 220 && GetGValue(cr) >= 220 && GetBValue(cr) >= 220; };
        auto Dark = [](COLORREF cr) { return GetRValue(cr) <= 120 && GetGValue(cr) <= 90 && GetBValue(cr) <= 60; };
        auto Close = [](COLORREF a, COLORREF b) {
            return zqtest::Near(GetRValue(a), GetRValue(b), 8) && zqtest::Near(GetGValue(a), GetGValue(b), 8) &&
                   zqtest::Near(GetBValue(a), GetBValue(b), 8);
        };
        const struct {
            CWnd* pButton;
            const char* name;
            int nTop;         // ink looked for from this row of the button down
            int nMinInk;
            bool bDarkInk;    // dark letters on a light face
            bool bSeamless;   // its normal face is the title band itself
        } buttons[] = {
            {&m_pFrame->m_btService[0], "103", 38, 30, false, true},
            {&m_pFrame->m_btService[1], "104", 38, 30, false, true},
            {&m_pFrame->m_btService[2], "105", 38, 30, false, true},
            {&m_pFrame->m_btService[3], "106", 38, 30, false, true},
            {&m_pFrame->m_btService[4], "107", 38, 30, false, true},
            {&m_pFrame->m_btService[5], "108", 38, 30, false, true},
            {&m_pFrame->m_btMin, "101", 0, 6, false, false},
            {&m_pFrame->m_btClose, "102", 0, 10, false, false},
            {&m_pFrame->m_btOption, "112", 0, 20, false, false},
            {&m_pFrame->m_btMenu, "114", 0, 20, false, false},
            {&m_pFrame->m_btUserInfo, "109", 0, 20, false, false},
            {&m_pFrame->m_btPage1001, "110", 0, 12, false, false},
            {&m_pFrame->m_btPage1002, "111", 0, 12, true, false},
        };
        for (const auto& b : buttons) {
            SCOPED_TRACE(b.name);
            CRect rc;
            b.pButton->GetWindowRect(&rc);
            m_pFrame->ScreenToClient(&rc);
            ASSERT_FALSE(rc.IsRectEmpty());
            EXPECT_LE(rc.bottom, 103);  // inside the title band
            int nInk = 0;
            for (int y = rc.top + b.nTop; y < rc.bottom; y++)
                for (int x = rc.left; x < rc.right; x++)
                    if (b.bDarkInk ? Dark(Shot.At(x, y)) : Light(Shot.At(x, y))) nInk++;
            EXPECT_GE(nInk, b.nMinInk);
            if (!b.bSeamless) continue;
            int nJoined = 0;
            for (int y = rc.top; y < rc.bottom; y++)
                if (Close(Shot.At(rc.left - 1, y), Shot.At(rc.left, y)) &&
                    (rc.right >= Shot.Width() || Close(Shot.At(rc.right, y), Shot.At(rc.right - 1, y))))
                    nJoined++;
            EXPECT_GE(nJoined, rc.Height() * 9 / 10);
        }
    }
    // The paint made the level tip; hovering the level line shows it.
    DWORD dwToNext = 0;
    WORD wLevel = GetLevel(1200, &dwToNext);
    CString tip;
    tip.Format(L"Korvel等级%d，当前经验值%ld，升级还需经验值%ld，点击查看等级说明 (每登录大厅，此处更新一次，非实时更新)",
               (int)wLevel, 1200L, (long)dwToNext);
    EXPECT_STREQ(tip, m_pFrame->GetLevelTip());
    const struct {
        int x, y, area;
    } hovers[] = {{300, 90, 1}, {300, 65, 2}, {230, 50, 3}, {700, 300, 0}};
    for (const auto& h : hovers) {
        MSG msg = {hFrame, WM_MOUSEMOVE, 0, MAKELPARAM(h.x, h.y)};
        m_pFrame->PreTranslateMessage(&msg);
        EXPECT_EQ(h.area, m_pFrame->GetHoverArea()) << h.x << "," << h.y;
    }
}

TEST_F(GameFrame, CommandsReachTheirServicesAndPages) {
    const struct {
        UINT uCommand;
        Lines calls;
    } cases[] = {
        {103, {L"account service 5"}}, {106, {L"bank service 11"}}, {109, {L"account service 1"}},
        {104, {L"open http://127.0.0.1/GlobalPage.aspx?ResourceID=1001&"}},
        {110, {L"open http://127.0.0.1/GlobalPage.aspx?ResourceID=1001&"}},
        {105, {L"open http://127.0.0.1/GlobalPage.aspx?ResourceID=1002&"}},
        {107, {L"open http://127.0.0.1/GlobalPage.aspx?ResourceID=1004&"}},
        {108, {L"open http://127.0.0.1/GlobalPage.aspx?ResourceID=1005&"}},
        {116, {L"open http://127.0.0.1/GlobalPage.aspx?ResourceID=1100&"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uCommand);
        m_pFrame->SendMessage(WM_COMMAND, c.uCommand, 0);
        // Page addresses end with the user's own keys: compared up to them.
        Lines log = zqtest::TakeLog();
        ASSERT_EQ(c.calls.size(), log.size());
        for (size_t k = 0; k < log.size(); k++) EXPECT_EQ(c.calls[k], log[k].substr(0, c.calls[k].size()));
    }
    // Service pages outside 1..7 and 10..15 open nothing.
    for (UINT uPage : {0u, 8u, 9u, 16u}) m_pFrame->ShowServicePage(uPage);
    for (UINT uPage : {7u, 10u, 15u}) m_pFrame->ShowServicePage(uPage);
    EXPECT_EQ((Lines{L"account service 7", L"bank service 10", L"bank service 15"}), zqtest::TakeLog());
    // The about item goes to the plaza page.
    m_pFrame->SendMessage(WM_SYSCOMMAND, IDM_ABOUT_LOBBY, 0);
    EXPECT_EQ((Lines{L"plaza about"}), zqtest::TakeLog());
}

// The menu of the title area, answered instead of the modal menu: what it
// offered (command and text of each item) and where.
struct OfferedMenu {
    Lines items;
    POINT pt;
    HWND hOwner;
};
std::vector<OfferedMenu> g_Menus;
UINT g_uMenuAnswer = 0;
UINT AnswerMenuAnswer(HMENU hMenu, POINT pt, HWND hOwner);
// The frameworks menu hook answers in place of the modal menu; the chosen
// command is posted to the owner as the menu would.
BOOL CALLBACK AnswerMenu(HMENU hMenu, UINT, int x, int y, HWND hOwner, LPCRECT) {
    const UINT uCommand = AnswerMenuAnswer(hMenu, POINT{x, y}, hOwner);
    if (uCommand != 0) ::PostMessageW(hOwner, WM_COMMAND, MAKEWPARAM(uCommand, 0), 0);
    return TRUE;
}
UINT AnswerMenuAnswer(HMENU hMenu, POINT pt, HWND hOwner) {
    OfferedMenu Menu = {{}, pt, hOwner};
    for (int i = 0; i < ::GetMenuItemCount(hMenu); i++) {
        MENUITEMINFOW mii = {sizeof(mii), MIIM_DATA | MIIM_ID};
        ::GetMenuItemInfoW(hMenu, i, TRUE, &mii);
        const CSkinMenuItem* pItem = reinterpret_cast<const CSkinMenuItem*>(mii.dwItemData);
        CString text;
        text.Format(L"%u %s", mii.wID,
                    pItem != nullptr && pItem->m_MenuItemType == MenuItemType_String
                        ? (const wchar_t*)static_cast<const CSkinMenuString*>(pItem)->m_strString
                        : L"?");
        Menu.items.push_back((const wchar_t*)text);
    }
    g_Menus.push_back(Menu);
    return g_uMenuAnswer;
}

TEST_F(GameFrame, TheMenuButtonOffersTheBeginnersHelp) {
    HWND hFrame = m_pFrame->GetSafeHwnd();
    AfxSetTrackPopupMenuHook(AnswerMenu);
    m_pFrame->ShowWindow(SW_SHOWNA);
    CRect rcButton;
    m_pFrame->m_btMenu.GetWindowRect(&rcButton);
    const struct {
        UINT uAnswer;
        const wchar_t* pszOpened;  // null: nothing
    } cases[] = {{116, L"open http://127.0.0.1/GlobalPage.aspx?ResourceID=1100&"}, {0, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uAnswer);
        g_Menus.clear();
        g_uMenuAnswer = c.uAnswer;
        zqtest::TakeLog();
        m_pFrame->SendMessage(WM_COMMAND, 114, 0);
        ASSERT_EQ(1u, g_Menus.size());
        EXPECT_EQ((Lines{L"116 新手帮助"}), g_Menus[0].items);
        EXPECT_EQ(rcButton.left, g_Menus[0].pt.x);
        EXPECT_EQ(rcButton.bottom, g_Menus[0].pt.y);
        EXPECT_EQ(hFrame, g_Menus[0].hOwner);
        zqtest::DrainMessages(hFrame);
        Lines log = zqtest::TakeLog();
        if (c.pszOpened == nullptr) {
            EXPECT_EQ(Lines{}, log);
        } else {
            ASSERT_EQ(1u, log.size());
            EXPECT_EQ(c.pszOpened, log[0].substr(0, wcslen(c.pszOpened)));
        }
    }
    AfxSetTrackPopupMenuHook(nullptr);
}

TEST_F(GameFrame, TheLevelLineOpensItsPageOnlyAfterLogon) {
    HWND hFrame = m_pFrame->GetSafeHwnd();
    for (bool bLoggedOn : {false, true}) {
        SCOPED_TRACE(bLoggedOn);
        lobbytest::SetLoggedOn(bLoggedOn);
        m_pFrame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 90));
        // The frame is dragged by any free spot: a caption click is posted
        // (taken out here, so no move loop starts).
        MSG msg;
        EXPECT_TRUE(PeekMessageW(&msg, hFrame, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE));
        EXPECT_EQ((WPARAM)HTCAPTION, msg.wParam);
        Lines expected;
        if (bLoggedOn) {
            CString address;
            address.Format(L"open %s/GlobalPage.aspx?ResourceID=1103", g_GlobalUnits.GetSettings().szJumpHost);
            expected.push_back((const wchar_t*)address);
        }
        EXPECT_EQ(expected, zqtest::TakeLog());
    }
    // The short-message line: the dialog, then the task store's notice.
    m_pFrame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 65));
    MSG msg;
    PeekMessageW(&msg, hFrame, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE);
    EXPECT_EQ((Lines{L"short message", L"task notify 2 5"}), zqtest::TakeLog());
}

TEST_F(GameFrame, CloseAsksTheRoomsAndEndsWithoutPromptWhenNobodyIsLoggedOn) {
    lobbytest::SetLoggedOn(true);
    CFakeRoom* pA = OpenRoom(1, L"A");
    CFakeRoom* pB = OpenRoom(2, L"B");
    ASSERT_NE(nullptr, pA);
    ASSERT_NE(nullptr, pB);
    pA->m_bCanClose = false;  // a game runs in room A
    zqtest::TakeLog();
    m_pFrame->SendMessage(WM_CLOSE);
    EXPECT_NE(nullptr, m_pFrame->GetSafeHwnd());
    EXPECT_EQ((Lines{L"can close B", L"can close A"}), zqtest::TakeLog());
    // The quit button asks the same.
    m_pFrame->SendMessage(WM_COMMAND, 102, 0);
    EXPECT_EQ((Lines{L"can close B", L"can close A"}), zqtest::TakeLog());
    EXPECT_NE(nullptr, m_pFrame->GetSafeHwnd());

    // With the option set, the quit button hides into the tray: a message
    // to the plaza page, nothing else.
    g_SystemOption.m_bHideToTaryIcon = true;
    HWND hPlaza = m_pFrame->GetControlBar().GetPlazaPage()->GetPlazaViewItem()->GetViewItemWnd();
    m_pFrame->SendMessage(WM_COMMAND, 102, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, hPlaza, WM_USER + 100, WM_USER + 100, PM_REMOVE));
    EXPECT_EQ(0x0203u, msg.wParam);
    EXPECT_EQ(0x0203, msg.lParam);
    EXPECT_EQ(Lines{}, zqtest::TakeLog());

    // Hidden (nobody has seen it) the frame closes without the prompt; the
    // rooms are closed and released, the workers stopped.
    pA->m_bCanClose = true;
    m_pFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(nullptr, m_pFrame->GetSafeHwnd());
    Lines log = zqtest::TakeLog();
    EXPECT_TRUE(std::find(log.begin(), log.end(), L"close A") != log.end());
    EXPECT_TRUE(std::find(log.begin(), log.end(), L"close B") != log.end());
    EXPECT_EQ(L"stop web workers", log.back());
    EXPECT_TRUE(m_Hints.Take().empty());
}

// The quit prompt of a visible, logged-on frame.
class GameFramePrompt : public GameFrame {
protected:
    void Close(UINT uAnswer) {
        lobbytest::SetLoggedOn(true);
        ASSERT_NE(nullptr, OpenRoom(1, L"A"));
        m_pFrame->ShowWindow(SW_SHOWNA);
        zqtest::TakeLog();
        lobbytest::ModalScript Script([&](HWND hDlg) {
            wchar_t sz[32];
            ::GetWindowTextW(hDlg, sz, 32);
            EXPECT_STREQ(L"温馨提示", sz);
            lobbytest::ClickControl(hDlg, uAnswer);
        }, true);
        m_pFrame->SendMessage(WM_CLOSE);
        EXPECT_TRUE(Script.Ran());
    }
};

TEST_F(GameFramePrompt, StayKeepsTheLobbyOpen) {
    Close(1118);
    EXPECT_NE(nullptr, m_pFrame->GetSafeHwnd());
    EXPECT_EQ((Lines{L"can close A"}), zqtest::TakeLog());
    EXPECT_NE(0u, g_GlobalUnits.m_LogonUser.dwUserID);
}

TEST_F(GameFramePrompt, QuitEndsTheLobby) {
    Close(1117);
    EXPECT_EQ(nullptr, m_pFrame->GetSafeHwnd());
    EXPECT_EQ((Lines{L"can close A", L"plaza state 200/1 left", L"close A", L"stop web workers"}), zqtest::TakeLog());
}

TEST_F(GameFramePrompt, LogOffShowsTheLogonAndKeepsTheLobby) {
    Close(1116);
    EXPECT_NE(nullptr, m_pFrame->GetSafeHwnd());
    EXPECT_EQ(0u, g_GlobalUnits.m_LogonUser.dwUserID);
    EXPECT_EQ(nullptr, m_pFrame->GetControlBar().GetRoomViewItem(0));
    Lines log = zqtest::TakeLog();
    EXPECT_EQ(L"plaza show logon", log.back());
}

}  // namespace
