// The plaza with its game list and security tip after a logon against the
// local logon server: the first kind's servers as rows, the tip with the
// last logon's place.
#include "hall/frame/GameFrame.h"
#include "hall/frame/IPLocation.h"
#include "hall/frame/SystemOption.h"
#include "components/courier/HintMsgBox.h"
#include "hall/plaza/PlazaGameList.h"
#include "hall/plaza/PlazaPage.h"
#include "controls/SkinResourceManager.h"
#include "servers/ScriptedServer.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

namespace {

int AnswerBox(const wchar_t*, UINT, UINT, const wchar_t*) { return IDOK; }
// Every kind's program counts as installed.
bool Installed(const wchar_t*) { return true; }

TEST(PlazaGameList, LogonShowsTheGameListAndTheTip) {
    static CWinApp s_App(L"PlazaGameListTest");
    AfxWinInit(GetModuleHandleW(nullptr), nullptr, (LPTSTR)L"", SW_SHOW);
    s_App.SetRegistryKey(L"ZQTavGameTest");
    LoadLibraryW(L"riched20.dll");
    std::wstring Folder = zqtest::ScratchDir(L"PlazaGameList");
    CreateDirectoryW((Folder + L"LobbyConfig").c_str(), nullptr);
    std::wstring Ini = Folder + L"LobbyConfig\\ServerInfo.ini";
    for (const wchar_t* pszKey : {L"Host1", L"Host2", L"Host3"})
        WritePrivateProfileStringW(L"LogonServer", pszKey, L"127.0.0.1", Ini.c_str());
    CopyFileW((zqtest::BinDir() + L"ZQWry.Dat").c_str(), (Folder + L"ZQWry.Dat").c_str(), FALSE);
    // The games' folders with their kind pictures, as the program folder has them.
    for (const wchar_t* pszGame : {L"TileClient\\", L"BullClient\\", L"Baccarat\\"}) {
        CreateDirectoryW((Folder + pszGame).c_str(), nullptr);
        for (const wchar_t* pszFile : {L"GameKindItem.png", L"GameKindTitle.png"})
            ASSERT_TRUE(CopyFileW((zqtest::BinDir() + pszGame + pszFile).c_str(),
                                  (Folder + pszGame + pszFile).c_str(), FALSE))
                << pszGame;
    }
    ASSERT_TRUE(g_GlobalUnits.SetProgramFolder(Folder.c_str()));
    ASSERT_TRUE(g_GlobalUnits.m_HallResourceModule.LoadComponent());
    g_GlobalUnits.m_HallResourceModule.m_pInterface->FillResourceTable(&g_GlobalUnits.m_HallResourceTable);
    CSkinResourceManager::LoadSkinResource();
    SetInformationAnswerHook(AnswerBox);
    static CLobbyViewItemFactory s_Factory;
    SetViewItemFactory(&s_Factory);
    CPlazaGameList GameList;
    SetPlazaExtensions(&GameList);
    // The kind chosen at the last logon comes back when it is installed.
    GetLobbyServerList().SetVersionInfoCheck(Installed);
    g_SystemOption.m_wEnterGameKind = 10;

    // The logged-on user's custom avatar comes from the avatar host.
    zqtest::CScriptedServer Site;
    ASSERT_TRUE(Site.Start("{\"timeout\": 60, \"stop_after\": 1, \"routes\": [{\"path\": \"/ajax/userface.ashx\", "
                           "\"fill\": 300}]}",
                           L"PlazaGameList_site", "webinfo.py"));
    WritePrivateProfileStringW(L"InfoServer", L"AvatarHost", (L"127.0.0.1:" + std::to_wstring(Site.GetPort())).c_str(),
                               Ini.c_str());
    ASSERT_TRUE(g_GlobalUnits.SetProgramFolder(Folder.c_str()));

    zqtest::CScriptedServer Server;
    ASSERT_TRUE(Server.Start("{\"timeout\": 60, \"hosts\": [\"127.0.0.1\"], \"connections\": [\"normal\"], "
                             "\"last_address\": \"127.0.0.1\", \"custom_face\": 3}",
                             L"PlazaGameList_server", "logonserver.py"));
    CPlazaViewItem::SetLogonPort(Server.GetPort());

    CGameFrame* pFrame = new CGameFrame();
    ASSERT_TRUE(pFrame->Create(nullptr, L"", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX,
                               CRect(0, 0, 0, 0), nullptr, nullptr));
    CPlazaViewItem* pPlaza = s_Factory.GetPlazaPage()->GetPlazaViewItemObject();
    ASSERT_TRUE(zqtest::PumpUntil([&] { return pPlaza->GetLogonDialog().GetSafeHwnd() != nullptr &&
                                               pPlaza->GetLogonDialog().IsWindowVisible(); },
                                  10000));
    CDlgLogon& Logon = pPlaza->GetLogonDialog();
    Logon.m_AccountBox.SetWindowText(L"player1");
    Logon.m_PasswordEdit.SetWindowText(L"123456");
    Logon.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(zqtest::PumpUntil([&] { return pPlaza->IsLogonPlaza(); }, 20000)) << Server.LogText();

    // The kind column holds the three kinds; the remembered one's servers are shown.
    EXPECT_EQ(3, GameList.GetKindItemCount());
    EXPECT_EQ(GameList.GetKindItem(0), CGameKindItem::GetSelectedItem());
    EXPECT_EQ(4, GameList.GetKindItem(0)->GetItemState());
    CGameItemView* pView = GameList.GetItemView();
    ASSERT_NE(nullptr, pView);
    EXPECT_EQ(pPlaza->m_hWnd, ::GetParent(pView->m_hWnd));
    ASSERT_EQ(2, pView->GetRowCount());
    EXPECT_EQ(100, pView->GetRow(0)->GetListServer()->m_GameServer.wServerID);
    EXPECT_EQ(103, pView->GetRow(1)->GetListServer()->m_GameServer.wServerID);
    // The column is drawn down the left edge; a click on the second kind
    // shows its servers and is remembered.
    pPlaza->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CSize Frame;
    GameList.GetKindItem(0)->GetItemSize(Frame);
    ASSERT_GT(Frame.cy, 0);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(19, GameList.GetKindItem(i)->m_x) << i;
        EXPECT_EQ(33 + i * (Frame.cy + 3), GameList.GetKindItem(i)->m_y) << i;
    }
    CPoint ptSecond(19 + 4, 33 + Frame.cy + 3 + 4);
    pPlaza->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptSecond.x, ptSecond.y));
    EXPECT_EQ(GameList.GetKindItem(1), CGameKindItem::GetSelectedItem());
    EXPECT_EQ(20, g_SystemOption.m_wEnterGameKind);
    ASSERT_EQ(2, pView->GetRowCount());
    EXPECT_EQ(101, pView->GetRow(0)->GetListServer()->m_GameServer.wServerID);
    // The tab bar's marks reach the rows through the page.
    s_Factory.GetPlazaPage()->SetServerItemState(20, 101, true, false);
    EXPECT_TRUE(pView->GetRow(0)->m_bEntered);
    EXPECT_FALSE(pView->GetRow(1)->m_bEntered);

    CDlgSecurityTip* pTip = GameList.GetSecurityTip();
    ASSERT_NE(nullptr, pTip);
    EXPECT_TRUE(pTip->IsWindowVisible());
    EXPECT_STREQ(L"上次：本机地址", pTip->GetLastPlace());

    // A winner list and a notice, as the web site sends them.
    g_GlobalUnits.GetWebInfoThread().SetFetchResult(
        WEB_INFO_WINNER_LIST, L"3#10001#0#雀神张三丰#12#本周冠军#36#880000#1#李四#2900#2#王五#2600#3#赵六#2300#"
                              L"4#孙七#2000#5#周八#1700#6#吴九#1400#7#郑十#1100#8#钱一#800#9#冯二#500#10#陈三#200#");
    CNoticeBox::ShowNoticeText(static_cast<CRichEditCtrl*>(pPlaza->GetDlgItem(IDC_PLAZA_NOTICE_BOX)),
                               L"    欢迎来到Korvel游戏大厅！\n    新手每日登录可领取金币。");
    zqtest::Pump(500);
    RedrawWindow(pFrame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    zqtest::Pump(300);
    zqtest::SaveClientShot(pPlaza->m_hWnd, L"Plaza_GameList");
    if (pTip->m_hDIBSection != nullptr) zqtest::SaveBitmapShot(pTip->m_hDIBSection, L"Plaza_SecurityTip");

    // The pictures fit the page: its background covers the frame's whole
    // content area between the title and the tab bar, the kind column's
    // items stand in their column, the list's rows hold their buttons, and no
    // colour key shows anywhere.
    CRect rcPage, rcFrame;
    pPlaza->GetWindowRect(&rcPage);
    pFrame->ScreenToClient(&rcPage);
    pFrame->GetClientRect(&rcFrame);
    EXPECT_EQ(CRect(0, 103, rcFrame.Width(), rcFrame.Height() - 31), rcPage);
    EXPECT_EQ(rcPage.Size(), pPlaza->GetViewImageSize());
    CSize szKind;
    GameList.GetKindItem(0)->GetItemSize(szKind);
    EXPECT_LE(szKind.cx, 167 - 19 - 3);
    EXPECT_LE(33 + 13 * (szKind.cy + 3) - 3, rcPage.Height());
    for (int i = 0; i < GameList.GetKindItemCount(); i++) {
        EXPECT_EQ(19, GameList.GetKindItem(i)->m_x) << i;
        EXPECT_EQ(33 + i * (szKind.cy + 3), GameList.GetKindItem(i)->m_y) << i;
    }
    for (int i = 0; i < pView->GetRowCount(); i++) {
        CGameServerItem* pRow = pView->GetRow(i);
        CRect rcRow, rcButton, rcInside;
        pRow->GetWindowRect(&rcRow);
        for (CSkinButton* pButton : {&pRow->m_btEnter, &pRow->m_btEnterJoin}) {
            pButton->GetWindowRect(&rcButton);
            EXPECT_FALSE(rcButton.IsRectEmpty()) << i;
            rcInside.IntersectRect(&rcButton, &rcRow);
            EXPECT_EQ(rcButton, rcInside) << i;
        }
    }
    zqtest::Capture Page(pPlaza->m_hWnd);
    ASSERT_EQ(rcPage.Width(), Page.Width());
    EXPECT_EQ(0, zqtest::CountColour(Page, RGB(255, 0, 255)));
    // Each kind shows its own game's item (the default one is the same for
    // all): no two items of the column look alike.
    auto SameItem = [&](int i, int j) {
        for (int y = 0; y < szKind.cy; y++)
            for (int x = 0; x < szKind.cx; x++)
                if (Page.At(19 + x, 33 + i * (szKind.cy + 3) + y) != Page.At(19 + x, 33 + j * (szKind.cy + 3) + y))
                    return false;
        return true;
    };
    EXPECT_EQ(CSize(140, 40), szKind);
    for (int i = 0; i < 3; i++)
        for (int j = i + 1; j < 3; j++) EXPECT_FALSE(SameItem(i, j)) << i << " " << j;
    // The champion panel's white texts lie on a dark band, its black table on
    // a light ground; the notice box is framed in its own colour.
    auto Light = [&](int x, int y) {
        COLORREF cr = Page.At(x, y);
        return (GetRValue(cr) * 3 + GetGValue(cr) * 6 + GetBValue(cr)) / 10;
    };
    // While button 102 shows the exchange pane over the panel, nothing of
    // the panel shows beside the pane; button 101 shows the panel.
    for (int y : {121, 150, 300}) EXPECT_GT(Light(742, y), 150) << y;
    pPlaza->SendMessage(WM_COMMAND, 101, 0);
    pPlaza->UpdateWindow();
    zqtest::Pump(100);
    zqtest::Capture Champion(pPlaza->m_hWnd);
    zqtest::SaveClientShot(pPlaza->m_hWnd, L"Plaza_Champion");
    auto ChampionLight = [&](int x, int y) {
        COLORREF cr = Champion.At(x, y);
        return (GetRValue(cr) * 3 + GetGValue(cr) * 6 + GetBValue(cr)) / 10;
    };
    for (int y : {121, 150, 172}) EXPECT_LT(ChampionLight(750, y), 100) << y;
    for (int y : {205, 300, 400}) EXPECT_GT(ChampionLight(750, y), 200) << y;
    CRect rcNotice = CNoticeBox::GetBoxRect();
    EXPECT_EQ(RGB(0xD0, 0xD7, 0xDF), Page.At(rcNotice.left - 2, rcNotice.top + 10));
    // The tip's background lies under all its texts (down to the warning's
    // or the places' last line).
    ASSERT_NE(nullptr, pTip->m_pDIBBits);
    CRect rcTip;
    pTip->GetWindowRect(&rcTip);
    int nBottom = pTip->ShowsWarning() ? 196 : 48 + 94;
    ASSERT_GT(rcTip.Height(), nBottom);
    const DWORD* pTipBits = static_cast<const DWORD*>(pTip->m_pDIBBits);
    for (int y : {33, 48 + 23, nBottom - 1})
        for (int x : {90, 107, rcTip.Width() - 6})
            EXPECT_EQ(0xFFu, pTipBits[(size_t)(rcTip.Height() - 1 - y) * rcTip.Width() + x] >> 24) << x << "," << y;
    // Button 104 shows the task dialog over the page, the task store's
    // notify window.
    pPlaza->SendMessage(WM_COMMAND, IDC_BT_TASK, 0);
    CDlgGameTask* pTask = GameList.GetTaskDialog();
    ASSERT_NE(nullptr, pTask);
    ASSERT_NE(nullptr, pTask->GetSafeHwnd());
    EXPECT_TRUE(pTask->IsWindowVisible());
    EXPECT_EQ(::GetAncestor(pPlaza->m_hWnd, GA_ROOT), ::GetWindow(pTask->m_hWnd, GW_OWNER));
    EXPECT_EQ(pTask, CGameTaskManager::GetInstance()->GetNotifyWindow());
    // Back to the logon dialog: the tip and the task dialog go.
    pPlaza->ShowLogon();
    EXPECT_EQ(nullptr, pTip->GetSafeHwnd());
    EXPECT_EQ(nullptr, pTask->GetSafeHwnd());
    EXPECT_FALSE(CGameTaskManager::GetInstance()->PostTaskNotify(2, 1));
    ASSERT_TRUE(Site.WaitDone(20000)) << Site.LogText();
    EXPECT_TRUE(zqtest::PumpUntil([&] { return !g_GlobalAgent.GetWebFaceThread().IsRuning(); }, 10000));
    WIN32_FILE_ATTRIBUTE_DATA Face = {};
    EXPECT_TRUE(GetFileAttributesExW((Folder + L"ZQCustomFace\\10001_3.bmp").c_str(), GetFileExInfoStandard, &Face));
    EXPECT_EQ(300u, Face.nFileSizeLow);

    ASSERT_TRUE(Server.WaitDone(20000));
    SetPlazaExtensions(nullptr);
    g_SystemOption.m_wEnterGameKind = 0;
    GameList.Detach();
    pFrame->DestroyWindow();
    delete pFrame;
    zqtest::DrainMessages();
}

}  // namespace
