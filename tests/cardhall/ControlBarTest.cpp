// The room tab bar through test doubles of the rooms and the plaza: entering
// servers, the six places and the one being entered, activation, closing,
// release by posted message, the account switch, and every refusal.
#include "hall/frame/DlgControlBar.h"
#include "hall/frame/GlobalUnits.h"
#include "CardHallTestUtil.h"
#include "doubles/LobbyDoubles.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

using lobbytest::CFakeFactory;
using lobbytest::CFakePlaza;
using lobbytest::CFakeRoom;
using lobbytest::CFakeServer;
using lobbytest::U8;
// Drives the tab bar with fake rooms, servers and a plaza, and checks both the state it reports
// and the ordered log of calls the doubles write. CreateRoomViewItem makes a room the one being
// entered; the tests then call ActiveRoomViewItem themselves, in place of the room's finished
// logon, and the room gets a place. Closing frees the place at once, but the release waits for a
// posted message and shows after DrainMessages. TakeLog empties the log, so each check covers what
// happened since the one before.
typedef std::vector<std::wstring> Lines;

namespace {

// An installed game (a file with version information in the tests' folder)
// and one that is not.
const wchar_t kInstalled[] = L"VersionProbe.exe";
const wchar_t kMissing[] = L"NoSuchGame.exe";

// Shown by its own style (the test's main window itself stays hidden).
bool Shown(HWND hWnd) { return (::GetWindowLongW(hWnd, GWL_STYLE) & WS_VISIBLE) != 0; }

// Each test starts with a user logged on, the plaza shown, no room open and an empty log. m_Hints
// is active for the whole test, so a message box is answered by script and does not wait for a
// person.
class ControlBar : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Main.CreateEx(0, nullptr, L"main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1024, 740), nullptr, 0));
        AfxGetApp()->m_pMainWnd = &m_Main;
        ASSERT_TRUE(m_Bar.Create(IDD_CONTROL_BAR, &m_Main));
        ASSERT_TRUE(m_Plaza.CreatePage(&m_Main));
        m_Bar.SetPlazaPage(&m_Plaza);
        m_Bar.SetContentRect(0, 103, 1024, 606);
        m_Bar.ActivePlazaViewItem();
        lobbytest::SetLoggedOn(true);
        zqtest::TakeLog();
    }
    void TearDown() override {
        // The rooms are closed and the queue drained while the bar still has its window, because
        // the release messages are addressed to the bar.
        m_Bar.CloseAllRoomViewItem();
        zqtest::DrainMessages();
        m_Bar.DestroyWindow();
        // MFC posts a quit message when the application's main window is destroyed. Clearing the
        // pointer first keeps that message out of the queue, where the next test would meet it.
        AfxGetApp()->m_pMainWnd = nullptr;
        m_Main.DestroyWindow();
        lobbytest::SetLoggedOn(false);
        zqtest::TakeLog();
    }
    // The name follows from the id: 1 is A, 7 is G, 8 is H, and 9 would be A again. Tests that
    // tell rooms apart by name need ids from 1 to 8.
    CListServer* Server(WORD wServerID, const wchar_t* pszProcess = kInstalled) {
        static const wchar_t* const kNames[] = {L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H"};
        return m_Factory.Server({200, wServerID, L"扎金花", kNames[(wServerID - 1) % 8], pszProcess});
    }
    // Enters a server and lets the room finish its logon (it activates itself).
    CRoomPage* Open(WORD wServerID) {
        CRoomPage* pRoom = m_Bar.CreateRoomViewItem(Server(wServerID), 0);
        if (pRoom != nullptr) m_Bar.ActiveRoomViewItem(pRoom);
        return pRoom;
    }
    // One character for each place, from place 0 on, with a dash for an empty one. Rooms A and
    // then B opened give "BA----".
    std::wstring Places() {
        std::wstring s;
        for (WORD i = 0; i < 6; i++) {
            CRoomPage* p = m_Bar.GetRoomViewItem(i);
            s += p != nullptr ? static_cast<CFakeRoom*>(p)->Name() : L"-";
        }
        return s;
    }
    HWND ActiveWnd() { return m_Bar.GetActiveViewItem() ? m_Bar.GetActiveViewItem()->GetViewItemWnd() : nullptr; }

    // Members are destroyed in reverse order, so the bar goes while the factory, the services and
    // the hints declared above it still exist.
    CFakeFactory m_Factory;
    lobbytest::CRecordingServices m_Services;
    lobbytest::ScriptedHints m_Hints;
    CWnd m_Main;
    CDlgControlBar m_Bar;
    CFakePlaza m_Plaza;
};

TEST_F(ControlBar, EnteringActivatingAndClosingARoom) {
    CRoomPage* pRoom = m_Bar.CreateRoomViewItem(Server(1), 1);
    ASSERT_NE(nullptr, pRoom);
    CFakeRoom* pFake = static_cast<CFakeRoom*>(pRoom);
    EXPECT_EQ(pRoom, m_Bar.GetRoomEntering());
    // The second argument of CreateRoomViewItem arrives in the room as its quick-join value.
    EXPECT_EQ(1, pFake->m_cbQuickJoin);
    // A room being entered holds no place yet; GetRoomEntering is the way to reach it.
    EXPECT_EQ(L"------", Places());
    EXPECT_EQ(m_Main.GetSafeHwnd(), ::GetParent(pFake->GetViewItemWnd()));
    EXPECT_EQ((Lines{L"init A", L"connect A"}), zqtest::TakeLog());
    EXPECT_TRUE(g_GlobalAgent.GetStatusDialog().IsWindowVisible());
    EXPECT_STREQ(L"正在连接房间，请稍候...", g_GlobalAgent.GetStatusDialog().GetStatusText());

    // The room's logon finished: it takes place 0 and is shown in the room area.
    m_Bar.ActiveRoomViewItem(pRoom);
    EXPECT_EQ(nullptr, m_Bar.GetRoomEntering());
    EXPECT_EQ(L"A-----", Places());
    EXPECT_EQ(pFake->GetViewItemWnd(), ActiveWnd());
    EXPECT_TRUE(Shown(pFake->GetViewItemWnd()));
    EXPECT_FALSE(Shown(m_Plaza.GetViewItemWnd()));
    CRect rc;
    ::GetWindowRect(pFake->GetViewItemWnd(), &rc);
    m_Main.ScreenToClient(&rc);
    // The content rectangle is given as left, top, width and height: 0, 103, 1024, 606 ends at
    // 1024 and 709. The page keeps 5 pixels free at the left, right and bottom, hence 5, 1019 and
    // 704, and none at the top.
    EXPECT_EQ(CRect(5, 103, 1019, 704), rc);
    CString tab;
    m_Bar.GetRoomTab(0).GetWindowText(tab);
    EXPECT_STREQ(L"扎金花", tab);
    EXPECT_TRUE(Shown(m_Bar.GetRoomTab(0).GetSafeHwnd()));
    EXPECT_FALSE(Shown(m_Bar.GetRoomTab(1).GetSafeHwnd()));
    // The plaza hears of the room on activation, not while it connects: the log taken before held
    // only init and connect.
    EXPECT_EQ((Lines{L"plaza state 200/1 entered"}), zqtest::TakeLog());

    // Entering the same server again activates the open room.
    EXPECT_EQ(pRoom, m_Bar.CreateRoomViewItem(Server(1), 0));
    EXPECT_EQ(L"A-----", Places());
    EXPECT_EQ((Lines{L"plaza state 200/1 entered"}), zqtest::TakeLog());

    // The quit button closes the room shown; it is released once the posted
    // message arrives.
    m_Bar.CloseCurrentPage();
    EXPECT_EQ(L"------", Places());
    EXPECT_EQ(m_Plaza.GetViewItemWnd(), ActiveWnd());
    // The plaza is told first, then the room is closed. No release may appear here, since the
    // message for it is still in the queue.
    EXPECT_EQ((Lines{L"plaza state 200/1 left", L"close A"}), zqtest::TakeLog());
    zqtest::DrainMessages();
    EXPECT_EQ((Lines{L"release A"}), zqtest::TakeLog());
    EXPECT_TRUE(m_Hints.Take().empty());
}

TEST_F(ControlBar, OneRoomIsEnteredAtATimeAndSixAreOpen) {
    CRoomPage* pEntering = m_Bar.CreateRoomViewItem(Server(1), 0);
    ASSERT_NE(nullptr, pEntering);
    zqtest::TakeLog();
    // Another server while the first is connecting; the same server: no box.
    EXPECT_EQ(nullptr, m_Bar.CreateRoomViewItem(Server(2), 0));
    EXPECT_EQ(nullptr, m_Bar.CreateRoomViewItem(Server(1), 0));
    std::vector<lobbytest::HintCall> hints = m_Hints.Take();
    // Two refusals but one box: asking again for the server being entered is refused silently, and
    // only the other server brings up the hint, which names the room being entered.
    ASSERT_EQ(1u, hints.size());
    EXPECT_EQ(L"您正在进入[ A ]，不可以同时进入其他房间。", hints[0].text);
    EXPECT_EQ(5u, hints[0].seconds);
    EXPECT_EQ((UINT)MB_ICONINFORMATION, hints[0].type);
    EXPECT_EQ(L"Korvel", hints[0].caption);
    m_Bar.ActiveRoomViewItem(pEntering);
    for (WORD id = 2; id <= 6; id++) ASSERT_NE(nullptr, Open(id)) << id;
    // A newly entered room goes to place 0 and moves the others up: A, BA, CBA and so on to
    // FEDCBA.
    EXPECT_EQ(L"FEDCBA", Places());
    zqtest::TakeLog();

    EXPECT_EQ(nullptr, m_Bar.CreateRoomViewItem(Server(7), 0));
    hints = m_Hints.Take();
    ASSERT_EQ(1u, hints.size());
    EXPECT_EQ(L"很抱歉，由于您进入的游戏房间已达上限，请您关闭部分游戏房间再试！", hints[0].text);
    EXPECT_EQ(1u, zqtest::TakeLog().size());  // the box only: nothing made

    // Closing the active room activates the one in the highest place (the
    // one activated longest ago), not the plaza.
    m_Bar.CloseRoomViewItem(m_Bar.GetRoomViewItem(0)->GetRoomViewItem(), true);
    // F leaves place 0 and the rest move down, which puts A in place 4. A is now shown but stays
    // there: activating a room that has a place does not reorder the places.
    EXPECT_EQ(L"EDCBA-", Places());
    EXPECT_EQ(m_Bar.GetRoomViewItem(4)->GetRoomViewItem()->GetViewItemWnd(), ActiveWnd());
    ASSERT_NE(nullptr, Open(7));
    EXPECT_EQ(L"GEDCBA", Places());

    // Without activatePrevious the plaza is shown.
    m_Bar.CloseRoomViewItem(m_Bar.GetRoomViewItem(0)->GetRoomViewItem(), false);
    EXPECT_EQ(m_Plaza.GetViewItemWnd(), ActiveWnd());
    // Closing a room that is not shown keeps the page.
    m_Bar.ActiveRoomViewItem(m_Bar.GetRoomViewItem(2));
    HWND hShown = ActiveWnd();
    m_Bar.CloseRoomViewItem(m_Bar.GetRoomViewItem(4)->GetRoomViewItem(), true);
    EXPECT_EQ(hShown, ActiveWnd());
    EXPECT_EQ(L"EDCB--", Places());
    zqtest::DrainMessages();
    Lines log = zqtest::TakeLog();
    // Counted rather than compared as a whole, because the log also holds the plaza states and
    // closings of the steps above.
    EXPECT_EQ(1, std::count(log.begin(), log.end(), L"release G"));
    EXPECT_EQ(1, std::count(log.begin(), log.end(), L"release A"));
}

TEST_F(ControlBar, RefusalsLeaveTheBarAsItWas) {
    // One refusal: the state set up before the attempt, the answers for the boxes, and what must
    // come of it. An empty hint means that no box may appear; calls is the log without its hint
    // lines.
    struct Case {
        const char* name;
        bool bLoggedOn;
        const wchar_t* pszProcess;
        bool bDownloading;
        bool bInit;
        bool bConnect;
        std::vector<int> answers;
        std::wstring hint;
        Lines calls;
    };
    // The last two cases show how far a room gets: a failed init leads straight to the delete,
    // while a failed connect comes after a successful init. Both end in a direct delete, not in a
    // release by message.
    const Case cases[] = {
        {"nobody logged on", false, kInstalled, false, true, true, {}, L"你还没有登录，请先登录CardHall！", {}},
        {"game missing, download declined", true, kMissing, false, true, true, {IDNO},
         L"【扎金花】还没有安装，现在是否下载？", {}},
        {"game missing, download accepted", true, kMissing, false, true, true, {IDYES},
         L"【扎金花】还没有安装，现在是否下载？", {L"download 扎金花 200/1 1"}},
        {"game missing, downloading already", true, kMissing, true, true, true, {}, L"", {}},
        {"room cannot be made", true, kInstalled, false, false, true, {}, L"游戏房间创建失败", {L"init A", L"delete A"}},
        {"connection fails at once", true, kInstalled, false, true, false, {}, L"连接房间失败",
         {L"init A", L"connect A", L"delete A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lobbytest::SetLoggedOn(c.bLoggedOn);
        m_Factory.m_bDownloading = c.bDownloading;
        m_Factory.m_bNextInit = c.bInit;
        m_Factory.m_bNextConnect = c.bConnect;
        // Replaces the whole list, so an answer left over from one case cannot serve the next.
        m_Hints.m_Answers = c.answers;
        int nLiving = CFakeRoom::s_nLiving;
        EXPECT_EQ(nullptr, m_Bar.CreateRoomViewItem(Server(1, c.pszProcess), 0));
        // A room made and then refused must be gone when the call returns, with no messages pumped
        // in between.
        EXPECT_EQ(nLiving, CFakeRoom::s_nLiving);
        EXPECT_EQ(nullptr, m_Bar.GetRoomEntering());
        EXPECT_EQ(L"------", Places());
        std::vector<lobbytest::HintCall> hints = m_Hints.Take();
        if (c.hint.empty()) {
            EXPECT_TRUE(hints.empty());
        } else {
            ASSERT_EQ(1u, hints.size());
            EXPECT_EQ(c.hint, hints[0].text);
        }
        Lines log = zqtest::TakeLog();
        // AnswerHint logs each box as "hint " and its text. Those lines are left out here because
        // the box was checked above through m_Hints.
        Lines calls;
        for (const std::wstring& s : log)
            if (s.compare(0, 5, L"hint ") != 0) calls.push_back(s);
        EXPECT_EQ(c.calls, calls);
    }
    // A released null interface does nothing.
    EXPECT_EQ(0, m_Bar.SendMessage(WM_RELEASE_VIEW_ITEM, 0, 0));
    EXPECT_EQ(Lines{}, zqtest::TakeLog());
}

TEST_F(ControlBar, SwitchAccountClosesEveryRoomAndShowsTheLogon) {
    ASSERT_NE(nullptr, Open(1));
    ASSERT_NE(nullptr, Open(2));
    // C is left unactivated, so the switch has to deal with two placed rooms and one still being
    // entered.
    ASSERT_NE(nullptr, m_Bar.CreateRoomViewItem(Server(3), 0));
    zqtest::TakeLog();
    // Set so that the empty notice checked below proves that the switch cleared it.
    g_GlobalUnits.SetLogonNotice(L"公告");
    m_Bar.SwitchAccount();
    EXPECT_EQ(L"------", Places());
    EXPECT_EQ(nullptr, m_Bar.GetRoomEntering());
    EXPECT_EQ(0u, g_GlobalUnits.m_LogonUser.dwUserID);
    EXPECT_STREQ(L"", g_GlobalUnits.m_LogonUser.szAccounts);
    EXPECT_STREQ(L"", g_GlobalUnits.GetLogonNotice());
    EXPECT_EQ(m_Plaza.GetViewItemWnd(), ActiveWnd());
    EXPECT_FALSE(Shown(m_Bar.GetRoomTab(0).GetSafeHwnd()));
    EXPECT_FALSE(g_GlobalAgent.GetStatusDialog().IsWindowVisible());
    // Placed rooms are closed from place 0 on, B and then A, each with its "left" state. C comes
    // last and without one, as the plaza was not told that it had been entered. The tasks are
    // reset and the logon shown only after the closings.
    EXPECT_EQ((Lines{L"plaza state 200/2 entered", L"plaza state 200/2 left", L"close B", L"plaza state 200/1 left",
                     L"close A", L"close C", L"reset tasks", L"plaza show logon"}),
              zqtest::TakeLog());
    zqtest::DrainMessages();
    EXPECT_EQ((Lines{L"release B", L"release A", L"release C"}), zqtest::TakeLog());
    // Logged off already: nothing more happens.
    m_Bar.SwitchAccount();
    EXPECT_EQ(Lines{}, zqtest::TakeLog());
}

TEST_F(ControlBar, ThePlazaShownMakesTheQuitButtonCloseTheMainWindow) {
    // SetUp left the plaza active, so there is no room to close.
    m_Bar.CloseCurrentPage();
    MSG msg;
    // The message is taken out of the queue, so that DrainMessages in TearDown does not deliver it
    // to the main window.
    EXPECT_TRUE(PeekMessageW(&msg, m_Main.GetSafeHwnd(), WM_CLOSE, WM_CLOSE, PM_REMOVE));
}

// At its end the bar deletes its open rooms, then the rooms' free user
// items, then the rank manager's level items.
TEST_F(ControlBar, TheEndDeletesRoomsThenFreeUserItemsAndLevelItems) {
    typedef void* (*PFN_CREATE)(const GUID&, DWORD);
    // GetModuleHandleW loads nothing, so Courier.dll must already be in the process.
    PFN_CREATE pfnCreate = reinterpret_cast<PFN_CREATE>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"Courier.dll"), "CreateGameRankManager")));
    ASSERT_NE(nullptr, pfnCreate);
    IGameRankManager* pRank = static_cast<IGameRankManager*>(pfnCreate(IID_IGameRankManager, VER_IGameRankManager));
    ASSERT_NE(nullptr, pRank);
    const tagLevelItem items[2] = {{0, L"新手"}, {100, L"高手"}};
    ASSERT_TRUE(pRank->SetLevelItems(items, 2));
    // The global module outlives this test, so its interface is kept and put back at the end,
    // before the test's own manager is released.
    IGameRankManager* pPrevious = g_GlobalUnits.m_GameRankManagerModule.m_pInterface;
    g_GlobalUnits.m_GameRankManagerModule.m_pInterface = pRank;
    {
        // A local bar, so that its destructor runs at the closing brace and its effects can be
        // checked inside the test.
        CDlgControlBar Bar;
        ASSERT_TRUE(Bar.Create(IDD_CONTROL_BAR, &m_Main));
        Bar.SetPlazaPage(&m_Plaza);
        Bar.SetContentRect(0, 103, 1024, 606);
        for (WORD wServerID : {1, 2}) {
            CRoomPage* pRoom = Bar.CreateRoomViewItem(Server(wServerID), 0);
            ASSERT_NE(nullptr, pRoom);
            Bar.ActiveRoomViewItem(pRoom);
        }
        Bar.DestroyWindow();
        // Drops the lines of entering and of destroying the window; what is compared below comes
        // from the destructor alone.
        zqtest::TakeLog();
    }
    EXPECT_EQ((Lines{L"delete B", L"delete A", L"destroy free user items"}), zqtest::TakeLog());
    EXPECT_EQ(0, pRank->GetLevelCount());
    g_GlobalUnits.m_GameRankManagerModule.m_pInterface = pPrevious;
    pRank->Release();
}

TEST_F(ControlBar, TableRulesAreResentByEveryOpenRoomAfterOK) {
    ASSERT_NE(nullptr, Open(1));
    ASSERT_NE(nullptr, Open(2));
    CFakeRoom* pActive = static_cast<CFakeRoom*>(m_Bar.GetRoomViewItem(0));
    zqtest::TakeLog();
    // Cancel comes first. The log is read once after both rounds and holds a single rule line for
    // each room, so Cancel sent nothing.
    for (int nEnd : {IDCANCEL, IDOK}) {
        // The script must be in place before ShowTableRule, which does not return until the dialog
        // is closed.
        lobbytest::ModalScript Script([&](HWND hDlg) {
            ::SetDlgItemTextW(hDlg, 1062, L"55.5");
            lobbytest::ClickControl(hDlg, nEnd);
        });
        m_Bar.ShowTableRule();
        EXPECT_TRUE(Script.Ran());
    }
    EXPECT_EQ((Lines{L"rule B", L"rule A"}), zqtest::TakeLog());
    // The rules went into the active room's kind record.
    EXPECT_EQ(5550, pActive->m_KindOption.wWinRate);
}

// A posted room message reaches the rooms of places 0 up to the first empty
// place, and not the room still being entered.
TEST_F(ControlBar, RoomMessagesGoToEveryOpenRoomInPlaceOrder) {
    for (WORD wServerID : {1, 2, 3}) ASSERT_NE(nullptr, Open(wServerID));
    CRoomPage* pEntering = m_Bar.CreateRoomViewItem(Server(4), 0);
    ASSERT_NE(nullptr, pEntering);
    zqtest::DrainMessages();
    // The rooms' windows are read with PeekMessageW below, without dispatching, so the queue must
    // not be drained after this line.
    m_Bar.PostRoomMessage(WM_USER + 500, 201, 0);
    std::wstring Received;
    for (WORD i = 0; i < 6; i++) {
        CRoomPage* pRoom = m_Bar.GetRoomViewItem(i);
        if (pRoom == nullptr) break;
        MSG msg;
        while (PeekMessageW(&msg, pRoom->GetRoomViewItem()->GetViewItemWnd(), WM_USER + 500, WM_USER + 500, PM_REMOVE))
            Received += static_cast<CFakeRoom*>(pRoom)->Name() + std::to_wstring(msg.wParam) + L" ";
    }
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, pEntering->GetRoomViewItem()->GetViewItemWnd(), WM_USER + 500, WM_USER + 500,
                              PM_REMOVE));
    // Place 0 holds C, the room opened last, so the order is C, B, A; 201 is the wParam posted.
    // Exactly one message for each room is expected.
    EXPECT_EQ(L"C201 B201 A201 ", Received);
}

}  // namespace
