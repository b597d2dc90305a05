// The plaza page's web panes and buttons, its layout by the chosen kind, the
// pages its buttons open, the tray icon's menu answered through the menu hook,
// the advertisement after logon, the logon dialog's panes and tool tip, and
// the logon from the updater's command line against the local logon server.
// The browser control is the test's stand-in (FakeControl): what the panes
// navigate to is read from its call log.
#include "hall/frame/LobbyStartup.h"
#include "components/courier/HintMsgBox.h"
#include "hall/frame/SystemOption.h"
#include "hall/plaza/GameItemView.h"
#include "hall/plaza/PlazaViewItem.h"
#include "controls/SkinResourceManager.h"
#include "controls/SkinSystemTrayIcon.h"
#include "shared/baselib/ZQEncrypt.h"
#include "servers/ScriptedServer.h"
#include "support/FakeControl.h"
#include "support/MessageTrace.h"
#include "support/TitleButtonPixels.h"
#include "components/hallres/res/resource.h"
#include "hall/frame/HallPictures.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

typedef std::vector<std::wstring> Lines;

std::string U8(const std::wstring& s) {
    int n = WideCharToMultiByte(CP_UTF8, 0, s.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string r(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, s.c_str(), -1, &r[0], n, nullptr, nullptr);
    return r;
}

int AnswerBox(const wchar_t* pszText, UINT, UINT, const wchar_t* pszCaption) {
    zqtest::Record(L"call box %s|%s", pszCaption, pszText);
    return IDOK;
}
BOOL WINAPI NoTrayIcon(DWORD, PNOTIFYICONDATAW) { return TRUE; }

// The addresses the panes' controls were asked to show, in order, from the
// call log (Navigate is dispatch id 104); the test's own records ("call
// ...") are kept in *pCalls, the control's other lines are left out.
Lines TakeNavigations(Lines* pCalls = nullptr) {
    Lines URLs;
    for (const std::wstring& Line : zqtest::TakeLog()) {
        const std::wstring Head = L"invoke 104 call '";
        if (Line.compare(0, Head.size(), Head) == 0) {
            size_t nEnd = Line.find(L'\'', Head.size());
            URLs.push_back(Line.substr(Head.size(), nEnd - Head.size()));
        } else if (pCalls != nullptr && Line.compare(0, 5, L"call ") == 0) {
            pCalls->push_back(Line.substr(5));
        }
    }
    return URLs;
}
// The records and then the navigations of what was done since the last take.
Lines TakeCalls() {
    Lines Calls;
    for (const std::wstring& URL : TakeNavigations(&Calls)) Calls.push_back(URL);
    return Calls;
}

// A global page address with the user's scrambled id: the scrambling differs
// each time, so the id is unscrambled and written plainly.
std::wstring PlainClientUID(const std::wstring& Line) {
    size_t nUID = Line.find(L"&ClientUID="), nKey = Line.find(L"&ClientKey=");
    if (nUID == std::wstring::npos || nKey == std::wstring::npos || nKey < nUID) return Line;
    std::wstring Scrambled = Line.substr(nUID + 11, nKey - nUID - 11);
    wchar_t szPlain[64] = L"";
    if (!CZQEncrypt::XorCrevasse(Scrambled.c_str(), szPlain, 64)) return Line;
    return Line.substr(0, nUID + 11) + L"<" + szPlain + L">" + Line.substr(nKey);
}

// The page's services and extensions as the page uses them.
class CRecordingServices : public CLobbyServices {
public:
    void OpenAddress(const wchar_t* pszAddress) override { zqtest::Record(L"call open %s", pszAddress); }
};
class CRecordingExtensions : public CPlazaExtensions {
public:
    void ShowServerItems(bool bShow) override { zqtest::Record(L"call ShowServerItems %d", bShow ? 1 : 0); }
    void ShowTaskDialog(CWnd* pPlaza) override { zqtest::Record(L"call ShowTaskDialog"); }
};
CRecordingServices g_Services;
CRecordingExtensions g_Extensions;

// Popup menus: the items are recorded and the scripted command is posted to
// the owner as the menu would post it.
UINT g_uMenuAnswer = 0;
BOOL CALLBACK AnswerMenu(HMENU hMenu, UINT nFlags, int, int, HWND hOwner, LPCRECT) {
    std::wstring Items;
    for (int i = 0; i < GetMenuItemCount(hMenu); i++) Items += L" " + std::to_wstring(GetMenuItemID(hMenu, i));
    zqtest::Record(L"call menu flags=%u owner=%p items:%s", nFlags, hOwner, Items.c_str());
    if (g_uMenuAnswer != 0) PostMessageW(hOwner, WM_COMMAND, g_uMenuAnswer, 0);
    return TRUE;
}

// Stands in for the main frame: shown and hidden, and its WM_CLOSE recorded.
class CFrameStandIn : public CWnd {
public:
    afx_msg void OnClose() { zqtest::Record(L"call frame WM_CLOSE"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFrameStandIn, CWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

// Ends the modal about box from the modal loop (a bounded number of ticks).
HWND g_hKnownDialog = nullptr;
int g_nAboutTicks = 0;
VOID CALLBACK CloseAboutBox(HWND, UINT, UINT_PTR uTimer, DWORD) {
    HWND hAbout = nullptr;
    for (HWND h = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); h != nullptr;
         h = FindWindowExW(nullptr, h, L"#32770", nullptr)) {
        DWORD dwPid = 0;
        if (GetWindowThreadProcessId(h, &dwPid) == GetCurrentThreadId() && h != g_hKnownDialog && IsWindowVisible(h))
            hAbout = h;
    }
    if (hAbout == nullptr && ++g_nAboutTicks < 500) return;
    KillTimer(nullptr, uTimer);
    if (hAbout != nullptr) {
        zqtest::Record(L"call about box shown");
        PostMessageW(hAbout, WM_COMMAND, IDCANCEL, 0);
    }
}

CRect ChildRect(CWnd* pParent, UINT uID) {
    CRect rc;
    HWND hChild = ::GetDlgItem(pParent->GetSafeHwnd(), uID);
    if (hChild == nullptr) return CRect(-1, -1, -1, -1);
    ::GetWindowRect(hChild, &rc);
    pParent->ScreenToClient(&rc);
    return rc;
}
std::string RectText(const CRect& rc) {
    return "(" + std::to_string(rc.left) + ", " + std::to_string(rc.top) + ") " + std::to_string(rc.Width()) + " x " +
           std::to_string(rc.Height());
}
bool Installed(const wchar_t*) { return true; }

class PlazaPage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static CWinApp s_App(L"PlazaPageTest");
        AfxWinInit(GetModuleHandleW(nullptr), nullptr, (LPTSTR)L"", SW_SHOW);
        s_App.SetRegistryKey(L"ZQTavGameTest");
        LoadLibraryW(L"riched20.dll");
        ASSERT_TRUE(AfxOleInit());
        AfxEnableControlContainer();
        // The program folder: the default pictures and the web settings.
        s_Folder = zqtest::ScratchDir(L"PlazaPage");
        CreateDirectoryW((s_Folder + L"LobbyConfig").c_str(), nullptr);
        ASSERT_TRUE(zqtest::CopyFiles(zqtest::BinDir() + L"DefaultAd", s_Folder + L"DefaultAd", L"*.png"));
        std::wstring Ini = s_Folder + L"LobbyConfig\\ServerInfo.ini";
        for (const wchar_t* pszKey : {L"Host1", L"Host2", L"Host3"})
            WritePrivateProfileStringW(L"LogonServer", pszKey, L"127.0.0.1", Ini.c_str());
        WritePrivateProfileStringW(L"WebSite", L"WebHost", L"http://web.test", Ini.c_str());
        WritePrivateProfileStringW(L"WebSite", L"JumpHost", L"http://jump.test", Ini.c_str());
        ASSERT_TRUE(g_GlobalUnits.SetProgramFolder(s_Folder.c_str()));
        ASSERT_TRUE(g_GlobalUnits.m_HallResourceModule.LoadComponent());
        g_GlobalUnits.m_HallResourceModule.m_pInterface->FillResourceTable(&g_GlobalUnits.m_HallResourceTable);
        CSkinResourceManager::LoadSkinResource();
        SetInformationAnswerHook(AnswerBox);
        CSkinSystemTrayIcon::SetNotifyIconFunction(NoTrayIcon);
        SetLobbyServices(&g_Services);
        SetPlazaExtensions(&g_Extensions);
        s_pBrowserClass = new zqtest::FakeControlClass(CWebBrowser::GetClsid());
        ASSERT_TRUE(s_pBrowserClass->Registered());
    }
    static void TearDownTestSuite() {
        SetPlazaExtensions(nullptr);
        SetLobbyServices(nullptr);
        delete s_pBrowserClass;
        s_pBrowserClass = nullptr;
    }

    void SetUp() override {
        g_SystemOption.m_wEnterGameKind = 0;
        g_SystemOption.m_bCommandLineLogon = false;
        g_uMenuAnswer = 0;
        memset(&g_GlobalUnits.m_LogonUser, 0, sizeof(g_GlobalUnits.m_LogonUser));
        AfxSetTrackPopupMenuHook(AnswerMenu);
        zqtest::TakeLog();
    }
    void TearDown() override {
        AfxSetTrackPopupMenuHook(nullptr);
        if (m_pPage != nullptr) {
            if (m_pPage->GetSafeHwnd() != nullptr) m_pPage->DestroyWindow();
            m_pPage.reset();
        }
        if (m_Frame.GetSafeHwnd() != nullptr) m_Frame.DestroyWindow();
        zqtest::DrainMessages();
        AfxUnlockTempMaps();
        memset(&g_GlobalUnits.m_LogonUser, 0, sizeof(g_GlobalUnits.m_LogonUser));
        g_SystemOption.m_wEnterGameKind = 0;
        g_SystemOption.m_bCommandLineLogon = false;
        zqtest::TakeLog();
    }

    // The page in a stand-in frame (hidden, as during the logon). Its own
    // logon dialog is not shown unless bLogonDialog; without it the test
    // waits until the panes have their pictures and first pages.
    CPlazaViewItem* CreatePage(bool bLogonDialog = false) {
        if (!m_Frame.CreateEx(0, AfxRegisterWndClass(0), L"Korvel", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 1024, 740,
                              nullptr, nullptr))
            return nullptr;
        m_pPage.reset(new CPlazaViewItem);
        m_pPage->SetFrameWnd(&m_Frame);
        if (!m_pPage->Create(IDD_PLAZA, &m_Frame)) return nullptr;
        m_pPage->SetWindowPos(nullptr, 0, 103, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (!bLogonDialog) {
            MSG msg;
            while (::PeekMessageW(&msg, m_pPage->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE)) {}
            if (!zqtest::PumpUntil([&] { return !m_pPage->IsWaitingForFirstPages(); }, 10000)) return nullptr;
        }
        return m_pPage.get();
    }
    void Command(UINT uID) {
        m_pPage->SendMessage(WM_COMMAND, MAKEWPARAM(uID, BN_CLICKED), (LPARAM)::GetDlgItem(m_pPage->m_hWnd, uID));
    }
    std::wstring AdPage(int nResource) {
        return L"http://jump.test/AdPage.aspx?ResourceID=" + std::to_wstring(nResource) +
               L"&UserStationID=" + std::to_wstring(g_GlobalUnits.m_LogonUser.dwStationID) +
               L"&LobbyStationID=" + std::to_wstring(g_GlobalUnits.GetStationID()) + L"&LobbyVersion=10";
    }

    static std::wstring s_Folder;
    static zqtest::FakeControlClass* s_pBrowserClass;
    CFrameStandIn m_Frame;
    std::unique_ptr<CPlazaViewItem> m_pPage;
};
std::wstring PlazaPage::s_Folder;
zqtest::FakeControlClass* PlazaPage::s_pBrowserClass = nullptr;

TEST_F(PlazaPage, PanesAreCreatedWithTheirPicturesPlacesAndFirstPages) {
    CPlazaViewItem* pPage = CreatePage();
    ASSERT_NE(nullptr, pPage);
    Lines Calls;
    // Created in order, the exchange page again with its button, and the ad
    // of the middle area at the first layout ("EnterGameKind" 0).
    Lines Expected = {AdPage(2001), AdPage(2003), AdPage(2004), L"http://web.test/GoodsEncash.aspx",
                      L"http://web.test/GameKindTitleAD.aspx", L"http://web.test/GoodsEncash.aspx", AdPage(2004)};
    EXPECT_EQ(Expected, TakeNavigations(&Calls));
    EXPECT_EQ((Lines{L"ShowServerItems 0"}), Calls);

    struct {
        UINT uID;
        CRect rcPlace;
        CSize szPicture;  // of the placeholder
        bool bNavigated;  // its control exists
    } const kPanes[] = {
        {1011, CRect(0, 0, 0, 0), CSize(160, 515), true},
        {1012, CRect(167, 521, 167 + 570, 521 + 102), CSize(570, 102), false},
        {1013, CRect(746, 5, 746 + 266, 5 + 70), CSize(266, 70), true},
        {1014, CRect(167, 5, 167 + 570, 5 + 515), CSize(570, 515), true},
        {1015, CRect(746, 110, 746 + 266, 110 + 290), CSize(266, 290), true},
        {1016, CRect(167, 5, 167, 5), CSize(0, 0), true},
    };
    for (const auto& Pane : kPanes) {
        SCOPED_TRACE(Pane.uID);
        CZQWebBrowser* pPane = pPage->GetWebPane(Pane.uID);
        ASSERT_NE(nullptr, pPane);
        EXPECT_EQ(pPane->GetSafeHwnd(), ::GetDlgItem(pPage->m_hWnd, Pane.uID));
        EXPECT_EQ(WS_CHILD | WS_VISIBLE, pPane->GetStyle() & 0xFFFF0000);
        EXPECT_EQ(RectText(Pane.rcPlace), RectText(ChildRect(pPage, Pane.uID)));
        if (Pane.uID != 1016) EXPECT_EQ(Pane.szPicture, pPane->GetBacksSize());
        EXPECT_EQ(Pane.bNavigated, pPane->GetWebBrowser()->GetSafeHwnd() != nullptr);
    }
    // The kind header's placeholder is HallRes's unknown kind title.
    EXPECT_NE(0, pPage->GetWebPane(1016)->GetBacksSize().cx);
    // The exchange pane lies above its neighbours.
    EXPECT_EQ(pPage->GetWebPane(1015)->GetSafeHwnd(), ::GetWindow(pPage->m_hWnd, GW_CHILD));
}

// What a player sees before any page loads: each pane shows its placeholder
// whole at the pane's size, and the skin buttons' corners show the page
// under them, never the black of an unpainted buffer or the colour key.
TEST_F(PlazaPage, PanesShowTheirPlaceholdersAndButtonCornersTheGround) {
    CPlazaViewItem* pPage = CreatePage();
    ASSERT_NE(nullptr, pPage);
    m_Frame.ShowWindow(SW_SHOWNOACTIVATE);
    pPage->ShowWindow(SW_SHOWNOACTIVATE);
    RedrawWindow(m_Frame.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    zqtest::Pump(300);
    zqtest::Capture Shot(pPage->GetSafeHwnd());
    ASSERT_EQ(1024, Shot.Width());

    struct {
        UINT uID;
        const wchar_t* pszPicture;
    } const kPanes[] = {{1012, L"LobbyBottom.png"}, {1013, L"LobbyRight.png"}, {1014, L"LobbyMiddle.png"},
                        {1015, L"SeltSysMsgBack.png"}};
    for (const auto& Pane : kPanes) {
        SCOPED_TRACE(Pane.uID);
        CImage Picture;
        ASSERT_EQ(S_OK, Picture.Load((s_Folder + L"DefaultAd\\" + Pane.pszPicture).c_str()));
        const CRect rc = ChildRect(pPage, Pane.uID);
        ASSERT_EQ(rc.Size(), CSize(Picture.GetWidth(), Picture.GetHeight()));
        // Every third pixel as the picture has it (pane 1012 reaches past the
        // page's bottom); the emblem in the middle is not the host's flat fill.
        int nSeen = 0, nOther = 0, nDesigned = 0;
        for (int y = 0; y < rc.Height() && rc.top + y < Shot.Height(); y += 3)
            for (int x = 0; x < rc.Width(); x += 3) {
                const COLORREF crWant = Picture.GetPixel(x, y), crSeen = Shot.At(rc.left + x, rc.top + y);
                nSeen++;
                if (abs(GetRValue(crWant) - GetRValue(crSeen)) > 2 || abs(GetGValue(crWant) - GetGValue(crSeen)) > 2 ||
                    abs(GetBValue(crWant) - GetBValue(crSeen)) > 2)
                    nOther++;
                if (GetRValue(crSeen) > 180 && GetGValue(crSeen) < 90) nDesigned++;  // the emblem's red
            }
        EXPECT_EQ(0, nOther) << "of " << nSeen;
        EXPECT_GT(nDesigned, 3);
    }

    for (UINT uID = 101; uID <= 105; uID++) {
        SCOPED_TRACE(uID);
        const CRect rc = ChildRect(pPage, uID);
        ASSERT_FALSE(rc.IsRectEmpty());
        for (CPoint ptCorner : {rc.TopLeft(), CPoint(rc.right - 5, rc.top), CPoint(rc.left, rc.bottom - 5),
                                CPoint(rc.right - 5, rc.bottom - 5)}) {
            const CRect rcCorner(ptCorner, CSize(5, 5));
            EXPECT_EQ(0, zqtest::CountColour(Shot, RGB(255, 0, 255), rcCorner));
            for (int y = rcCorner.top; y < rcCorner.bottom; y++)
                for (int x = rcCorner.left; x < rcCorner.right; x++) {
                    const COLORREF cr = Shot.At(x, y);
                    EXPECT_FALSE(GetRValue(cr) < 24 && GetGValue(cr) < 24 && GetBValue(cr) < 24)
                        << x << "," << y << " " << zqtest::ColorText(cr);
                }
        }
    }
    zqtest::SaveClientShot(pPage->GetSafeHwnd(), L"Plaza_Placeholders");
}

TEST_F(PlazaPage, ButtonsHaveTheirCaptionsPicturesAndPlaces) {
    CPlazaViewItem* pPage = CreatePage();
    ASSERT_NE(nullptr, pPage);
    CRect rc101 = ChildRect(pPage, 101);
    int w = rc101.Width();
    EXPECT_GT(w, 0);
    struct {
        UINT uID;
        const wchar_t* pszCaption;
        UINT uBitmap;
        CPoint ptPlace;
    } const kButtons[] = {
        {101, L"比赛冠军", 1228, CPoint(746, 84)},     {102, L"比赛兑换", 1228, CPoint(747 + w, 84)},
        {103, L"推广赚金", 1228, CPoint(748 + 2 * w, 84)}, {104, L"", 1246, CPoint(746, 576)},
        {105, L"", 1233, CPoint(880, 576)},
    };
    for (const auto& Button : kButtons) {
        SCOPED_TRACE(Button.uID);
        CSkinButton* pButton = dynamic_cast<CSkinButton*>(CWnd::FromHandlePermanent(::GetDlgItem(pPage->m_hWnd, Button.uID)));
        ASSERT_NE(nullptr, pButton);
        CString strCaption;
        pButton->GetWindowText(strCaption);
        EXPECT_STREQ(Button.pszCaption, strCaption);
        EXPECT_EQ(0x56000000u, pButton->GetStyle() & 0xFFFF0000);
        tagImageLoadInfo Info;
        ASSERT_TRUE(pButton->GetButtonLoadInfo(Info));
        EXPECT_EQ(Button.uBitmap, Info.uResourceID);
        EXPECT_EQ(Button.ptPlace, ChildRect(pPage, Button.uID).TopLeft());
    }
}

TEST_F(PlazaPage, ButtonCommands) {
    CPlazaViewItem* pPage = CreatePage();
    ASSERT_NE(nullptr, pPage);
    tagLogonUser& User = g_GlobalUnits.m_LogonUser;
    User.dwUserID = 10001;
    User.dwStationID = 7;
    lstrcpyW(User.szPasswordToken, L"E10ADC3949BA59ABBE56E057F20F883E");
    const std::wstring Station = std::to_wstring(g_GlobalUnits.GetStationID());
    CSkinButton& Task = pPage->GetTaskButton();
    Task.SetBtFlash(500);
    zqtest::TakeLog();

    struct {
        UINT uID;
        Lines Calls;      // calls and navigations in order
        CSize szExchange;  // pane 1015 afterwards
    } const kCases[] = {
        {101, {}, CSize(0, 0)},
        {102, {L"http://web.test/GoodsEncash.aspx"}, CSize(266, 290)},
        {103,
         {L"open http://jump.test/GlobalPage.aspx?ResourceID=1000&UserStationID=7&LobbyStationID=" + Station +
          L"&LobbyVersion=10&ClientUID=<10001>&ClientKey=E10ADC3949BA59ABBE56E057F20F883E"},
         CSize(266, 290)},
        {104, {L"ShowTaskDialog"}, CSize(266, 290)},
        {105,
         {L"open http://jump.test/GlobalPage.aspx?ResourceID=1104&UserStationID=7&LobbyStationID=" + Station +
          L"&LobbyVersion=10&ClientUID=<10001>&ClientKey=E10ADC3949BA59ABBE56E057F20F883E"},
         CSize(266, 290)},
        {109, {}, CSize(266, 290)},  // no kind chosen
    };
    for (const auto& Case : kCases) {
        SCOPED_TRACE(Case.uID);
        Command(Case.uID);
        Lines Calls = TakeCalls();
        for (std::wstring& Call : Calls) Call = PlainClientUID(Call);
        EXPECT_EQ(Case.Calls, Calls);
        EXPECT_EQ(Case.szExchange, ChildRect(pPage, 1015).Size());
    }
    // The task dialog stopped the flashing.
    EXPECT_FALSE(::KillTimer(Task.GetSafeHwnd(), 101));
}

TEST_F(PlazaPage, TheMiddleAreaFollowsTheChosenKind) {
    CPlazaViewItem* pPage = CreatePage();
    ASSERT_NE(nullptr, pPage);
    g_GlobalUnits.m_LogonUser.dwUserID = 10002;
    zqtest::TakeLog();
    struct {
        WORD wEnterKind;
        CSize szLayout;
        Lines Calls;
        CRect rcMiddle, rcTitle;
    } const kCases[] = {
        {0, CSize(1024, 606), {L"ShowServerItems 0", AdPage(2004)}, CRect(167, 5, 737, 520), CRect(167, 5, 167, 5)},
        {2999, CSize(1024, 606), {L"ShowServerItems 0", L"http://web.test/coop/webgame.aspx?UserID=10002"},
         CRect(167, 5, 737, 520), CRect(167, 5, 167, 5)},
        {10, CSize(1024, 606), {L"ShowServerItems 1"}, CRect(167, 5, 167, 5), CRect(167, 5, 167, 5)},
        // zero sizes change nothing
        {0, CSize(0, 606), {}, CRect(167, 5, 167, 5), CRect(167, 5, 167, 5)},
        {0, CSize(1024, 0), {}, CRect(167, 5, 167, 5), CRect(167, 5, 167, 5)},
    };
    for (const auto& Case : kCases) {
        SCOPED_TRACE(Case.wEnterKind);
        g_SystemOption.m_wEnterGameKind = Case.wEnterKind;
        pPage->LayoutControls(Case.szLayout.cx, Case.szLayout.cy);
        EXPECT_EQ(Case.Calls, TakeCalls());
        EXPECT_EQ(RectText(Case.rcMiddle), RectText(ChildRect(pPage, 1014)));
        EXPECT_EQ(RectText(Case.rcTitle), RectText(ChildRect(pPage, 1016)));
    }
    // A layout before the page is initialised does nothing.
    CPlazaViewItem Fresh;
    Fresh.LayoutControls(1024, 606);
    EXPECT_TRUE(zqtest::TakeLog().empty());
}

TEST_F(PlazaPage, ChoosingAKindStoresItAndShowsItsTitlePane) {
    CPlazaViewItem* pPage = CreatePage();
    ASSERT_NE(nullptr, pPage);
    CServerListData List;
    List.SetVersionInfoCheck(Installed);
    List.InsertDefaultTitle();
    tagGameTypeInfo Type = {};
    Type.wTypeID = 1;
    List.InsertGameType(&Type, 1);
    tagGameKindInfo Kinds[2] = {};
    Kinds[0].wTypeID = Kinds[1].wTypeID = 1;
    Kinds[0].wKindID = 0xFFFF;
    Kinds[1].wKindID = 20;
    lstrcpyW(Kinds[0].szKindName, L"Odd");
    lstrcpyW(Kinds[1].szKindName, L"牛牛");
    lstrcpyW(Kinds[1].szProcessName, L"BullClient.exe");
    List.InsertGameKind(Kinds, 2);
    ASSERT_EQ(2, List.GetKindCount());
    zqtest::TakeLog();
    struct {
        int nKind;
        WORD wStored;
        Lines Calls;
    } const kCases[] = {
        {1, 20, {L"ShowServerItems 1"}},
        {0, 0, {L"ShowServerItems 0", AdPage(2004)}},  // 0xFFFF is stored as 0
    };
    for (const auto& Case : kCases) {
        CListKind* pKind = List.GetKindItem(Case.nKind);
        SCOPED_TRACE(pKind->m_GameKind.wKindID);
        CGameKindItem Item;
        Item.SetGameKind(pKind);
        ASSERT_FALSE(Item.m_ImageTitle.IsNull());
        pPage->OnKindItemSelected(&Item);
        EXPECT_EQ(Case.wStored, g_SystemOption.m_wEnterGameKind);
        Lines Calls;
        Lines URLs = TakeNavigations(&Calls);
        // The kind's title advertisement comes last.
        ASSERT_FALSE(URLs.empty());
        std::wstring KindPage = URLs.back();
        URLs.pop_back();
        for (const std::wstring& URL : URLs) Calls.push_back(URL);
        EXPECT_EQ(Case.Calls, Calls);
        EXPECT_NE(std::wstring::npos, KindPage.find(L"/AdKind.aspx?")) << U8(KindPage);
        EXPECT_NE(std::wstring::npos, KindPage.find(L"&KindID=" + std::to_wstring(pKind->m_GameKind.wKindID)));
        // With the kind shown the title pane takes the title picture's size;
        // a kind without a title file of its own shows HallRes's default.
        if (Case.wStored != 0) {
            EXPECT_EQ(CRect(167, 5, 167 + Item.m_ImageTitle.GetWidth(), 5 + Item.m_ImageTitle.GetHeight()),
                      ChildRect(pPage, 1016));
            EXPECT_STREQ(L"", Item.GetTitlePath());
            EXPECT_EQ(CSize(Item.m_ImageTitle.GetWidth(), Item.m_ImageTitle.GetHeight()),
                      pPage->GetWebPane(1016)->GetBacksSize());
        }
    }
}

TEST_F(PlazaPage, TrayMenuCommands) {
    CPlazaViewItem* pPage = CreatePage(true);
    ASSERT_NE(nullptr, pPage);
    zqtest::PumpUntil([&] { return pPage->GetLogonDialog().GetSafeHwnd() != nullptr; }, 10000);
    CDlgLogon& Logon = pPage->GetLogonDialog();
    ASSERT_TRUE(Logon.IsWindowVisible());
    g_hKnownDialog = Logon.GetSafeHwnd();
    auto RightClick = [&](UINT uAnswer) {
        zqtest::TakeLog();
        g_uMenuAnswer = uAnswer;
        pPage->SendMessage(WM_TRAY_ICON_NOTIFY, IDI_PLAZA_TRAY, WM_RBUTTONUP);
        zqtest::Pump(200);
        Lines Calls;
        TakeNavigations(&Calls);
        return Calls;
    };
    wchar_t szMenu[128];
    _snwprintf(szMenu, 127, L"menu flags=%u owner=%p items: 1216 1215 1214", (UINT)TPM_RIGHTBUTTON,
               (void*)pPage->GetSafeHwnd());
    szMenu[127] = 0;

    // The page is hidden (the frame waits for the logon): the menu still comes.
    EXPECT_FALSE(pPage->IsWindowVisible());
    EXPECT_EQ((Lines{szMenu}), RightClick(0));
    // Show the lobby: the logon dialog while nobody is logged on.
    Logon.ShowWindow(SW_HIDE);
    EXPECT_EQ((Lines{szMenu}), RightClick(IDM_SHOW_LOBBY));
    EXPECT_TRUE(Logon.IsWindowVisible());
    EXPECT_TRUE(Logon.GetExStyle() & WS_EX_APPWINDOW);
    EXPECT_FALSE(m_Frame.IsWindowVisible());
    // The about box runs modally and is closed by the script.
    g_nAboutTicks = 0;
    SetTimer(nullptr, 0, 20, CloseAboutBox);
    EXPECT_EQ((Lines{szMenu, L"about box shown"}), RightClick(IDM_ABOUT_PLAZA));
    // Quit: the main window hides and gets WM_CLOSE.
    m_Frame.ShowWindow(SW_SHOWNOACTIVATE);
    EXPECT_EQ((Lines{szMenu, L"frame WM_CLOSE"}), RightClick(IDM_QUIT_LOBBY));
    EXPECT_FALSE(m_Frame.IsWindowVisible());
}

// Against the local logon server: the logon from the updater's command line
// (no typing), the advertisement after the logon, and the logon dialog's
// panes and tool tip.
class PlazaPageLogon : public PlazaPage {
protected:
    void SetUp() override {
        PlazaPage::SetUp();
        RegDeleteTreeW(HKEY_CURRENT_USER, LOGON_USER_INFO_KEY);
        AfxGetApp()->WriteProfileString(L"OptionLogon", L"LastAccount", L"");
        g_SystemOption.m_nAcountsRule = 2;
    }
    void TearDown() override {
        CPlazaViewItem::SetLogonPort(0);
        PlazaPage::TearDown();
    }
    bool StartServer() {
        if (!m_Server.Start("{\"timeout\": 60, \"hosts\": [\"127.0.0.1\"], \"connections\": [\"normal\"]}",
                            L"PlazaPage_server", "logonserver.py"))
            return false;
        CPlazaViewItem::SetLogonPort(m_Server.GetPort());
        return true;
    }
    zqtest::CScriptedServer m_Server;
};

TEST_F(PlazaPageLogon, TheUpdatersCommandLineLogsOnWithoutTypingAndTheBottomAdFollows) {
    ASSERT_TRUE(StartServer());
    CString Token;
    ASSERT_TRUE(ProtectUserText(L"123456", Token));
    CString Line;
    Line.Format(L"/accountstoken:player1 /passwordtoken:%s /UpdateToken:NoUpdate", (const wchar_t*)Token);
    Line.MakeLower();
    ApplyCommandLine(Line, s_Folder.c_str(), L"Korvel");
    ASSERT_TRUE(g_SystemOption.m_bCommandLineLogon);

    CPlazaViewItem* pPage = CreatePage(true);
    ASSERT_NE(nullptr, pPage);
    ASSERT_TRUE(zqtest::PumpUntil([&] { return pPage->IsLogonPlaza(); }, 20000)) << m_Server.LogText();
    ASSERT_TRUE(m_Server.WaitDone(20000));
    Lines Calls;
    Lines URLs = TakeNavigations(&Calls);

    // The request carries the account and the digest of the token's password.
    std::vector<zqtest::ServerPacket> Packets = m_Server.Packets(1);
    ASSERT_EQ(1u, Packets.size());
    EXPECT_EQ(1, Packets[0].wSubCmdID);
    ASSERT_EQ(152u, Packets[0].Data.size());
    EXPECT_EQ(0, memcmp(&Packets[0].Data[4], L"player1", 14));
    const char* pszDigest = "E10ADC3949BA59ABBE56E057F20F883E";
    for (int i = 0; i < 32; i++) EXPECT_EQ((BYTE)pszDigest[i], Packets[0].Data[68 + 2 * i]) << i;
    EXPECT_EQ(10001u, g_GlobalUnits.m_LogonUser.dwUserID);
    EXPECT_FALSE(g_SystemOption.m_bCommandLineLogon);
    EXPECT_TRUE(m_Frame.IsWindowVisible());
    EXPECT_EQ(nullptr, pPage->GetLogonDialog().GetSafeHwnd());
    EXPECT_EQ((Lines{L"ShowServerItems 0"}), Calls);  // the page's first layout; no message box

    // The logon dialog's panes came first, the bottom pane's ad after the logon.
    ASSERT_GE(URLs.size(), 3u);
    EXPECT_EQ(AdPage(2002), URLs.back());
    EXPECT_TRUE(pPage->GetWebPane(1012)->GetWebBrowser()->GetSafeHwnd() != nullptr);
    int nAd2000 = 0, nPage1105 = 0;
    for (const std::wstring& URL : URLs) {
        if (URL.find(L"/AdPage.aspx?ResourceID=2000&") != std::wstring::npos) nAd2000++;
        if (URL.find(L"/GlobalPage.aspx?ResourceID=1105&") != std::wstring::npos) nPage1105++;
    }
    EXPECT_EQ(1, nAd2000);
    EXPECT_EQ(1, nPage1105);
    pPage->ShowWindow(SW_SHOWNOACTIVATE);  // as the tab bar shows it
    RedrawWindow(m_Frame.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    zqtest::Pump(300);
    zqtest::SaveClientShot(pPage->GetSafeHwnd(), L"Plaza_Panes");
}

TEST_F(PlazaPageLogon, TheLogonDialogsPanesAndToolTip) {
    CPlazaViewItem* pPage = CreatePage(true);
    ASSERT_NE(nullptr, pPage);
    // Nothing opens before the logon dialog has been shown and drawn: then
    // its own two pages, then the hidden page's.
    EXPECT_TRUE(pPage->IsWaitingForFirstPages());
    EXPECT_TRUE(TakeNavigations().empty());
    ASSERT_TRUE(zqtest::PumpUntil([&] { return pPage->GetLogonDialog().GetSafeHwnd() != nullptr; }, 10000));
    CDlgLogon& Logon = pPage->GetLogonDialog();
    EXPECT_FALSE(pPage->IsWaitingForFirstPages());
    // The program's icon 128, big and small.
    EXPECT_NE(nullptr, (HICON)Logon.SendMessage(WM_GETICON, ICON_BIG, 0));
    EXPECT_NE(nullptr, (HICON)Logon.SendMessage(WM_GETICON, ICON_SMALL, 0));
    Lines URLs = TakeNavigations();
    ASSERT_EQ(9u, URLs.size());
    EXPECT_EQ(AdPage(2000), URLs[0]);
    EXPECT_EQ(0u, URLs[1].find(L"http://jump.test/GlobalPage.aspx?ResourceID=1105&")) << U8(URLs[1]);
    EXPECT_EQ((Lines{AdPage(2001), AdPage(2003), AdPage(2004), L"http://web.test/GoodsEncash.aspx",
                     L"http://web.test/GameKindTitleAD.aspx", L"http://web.test/GoodsEncash.aspx", AdPage(2004)}),
              Lines(URLs.begin() + 2, URLs.end()));

    struct {
        CZQWebBrowser* pPane;
        CRect rcPlace;
    } const kPanes[] = {
        {&Logon.m_BrowserAd, CRect(2, 50, 2 + 476, 50 + 95)},
        {&Logon.m_BrowserNotice, CRect(87, 0, 87 + 130, 22)},
    };
    for (const auto& Pane : kPanes) {
        SCOPED_TRACE(RectText(Pane.rcPlace));
        EXPECT_EQ(IDC_LOGON_WEB_PANE, ::GetDlgCtrlID(Pane.pPane->GetSafeHwnd()));
        EXPECT_EQ(Logon.GetSafeHwnd(), ::GetParent(Pane.pPane->GetSafeHwnd()));
        CRect rc;
        Pane.pPane->GetWindowRect(&rc);
        Logon.ScreenToClient(&rc);
        EXPECT_EQ(RectText(Pane.rcPlace), RectText(rc));
        EXPECT_EQ(Pane.rcPlace.Size(), Pane.pPane->GetBacksSize());
    }
    // The tool tip: one tool, the remember box, with its text and width.
    ASSERT_NE(nullptr, Logon.m_ToolTip.GetSafeHwnd());
    EXPECT_EQ(1, Logon.m_ToolTip.GetToolCount());
    EXPECT_EQ(290, (int)Logon.m_ToolTip.SendMessage(TTM_GETMAXTIPWIDTH));
    wchar_t szText[256] = L"";
    TTTOOLINFOW Info = {sizeof(Info)};
    Info.uFlags = TTF_IDISHWND;
    Info.hwnd = Logon.GetSafeHwnd();
    Info.uId = (UINT_PTR)::GetDlgItem(Logon.GetSafeHwnd(), IDC_LOGON_REMEMBER);
    Info.lpszText = szText;
    Logon.m_ToolTip.SendMessage(TTM_GETTEXTW, 256, (LPARAM)&Info);
    EXPECT_STREQ(LOGON_REMEMBER_TIP, szText);
    ::SetCursorPos(0, 0);
    zqtest::Pump(300);
    zqtest::SaveClientShot(Logon.GetSafeHwnd(), L"LogonDialog_Panes");
    // The four page buttons fill the bottom bar side by side, each drawn
    // from the first frame of their strip with its text, no stock face left.
    {
        CRect rcClient;
        Logon.GetClientRect(&rcClient);
        HBITMAP hStrip = ::LoadBitmapW(GetHallResInstance(), MAKEINTRESOURCEW(IDB_HALL_LOGON_LINK));
        ASSERT_NE(nullptr, hStrip);
        zqtest::Capture Strip(hStrip);
        ::DeleteObject(hStrip);
        const int w = Strip.Width() / 5, h = Strip.Height();
        zqtest::Capture Shot(Logon.GetSafeHwnd());
        int x = 2;
        for (UINT uID : {1094u, 1020u, 1018u, 1019u}) {
            SCOPED_TRACE(uID);
            const CRect rc = ChildRect(&Logon, uID);
            EXPECT_EQ(RectText(CRect(x, rcClient.Height() - 2 - h, x + w, rcClient.Height() - 2)), RectText(rc));
            int nEdge = 0, nText = 0;
            for (int y = 0; y < h; y++)
                for (int i = 0; i < w; i++) {
                    const bool bSame = Shot.At(rc.left + i, rc.top + y) == Strip.At(i, y);
                    if (y < 3 || y >= h - 3) nEdge += bSame ? 0 : 1;
                    else nText += bSame ? 0 : 1;
                }
            EXPECT_EQ(0, nEdge);
            EXPECT_GT(nText, 30);
            x = rc.right;
        }
        EXPECT_EQ(rcClient.Width() - 2, x);
        const CRect rcBar(2, rcClient.Height() - 2 - h, rcClient.Width() - 2, rcClient.Height() - 2);
        EXPECT_EQ(0, zqtest::CountColour(Shot, ::GetSysColor(COLOR_BTNFACE), rcBar));

        // The dialog's own buttons, each of its strip's frame size at its
        // place: frame 0 everywhere but in the box of its text, the text
        // drawn in that box, no stock face.
        const int cx = rcClient.Width(), cy = rcClient.Height();
        const struct {
            UINT uID;
            UINT uStrip;
            int nRight;  // right end of the button, 0 for its left end at xLeft
            int xLeft, y;
        } kOwnButtons[] = {{IDOK, IDB_HALL_LOGON_OK, 0, cx / 2 + 4, cy - 81},
                           {IDC_LOGON_REGISTER, IDB_HALL_LOGON_REGISTER, cx / 2 - 4, 0, cy - 81},
                           {IDC_LOGON_DELETE, IDB_HALL_LOGON_RECORD, cx - 15, 0, 147},
                           {IDC_LOGON_FIND_PASSWORD, IDB_HALL_LOGON_RECORD, cx - 15, 0, 177}};
        for (const auto& Own : kOwnButtons) {
            SCOPED_TRACE(Own.uID);
            HBITMAP hOwn = ::LoadBitmapW(GetHallResInstance(), MAKEINTRESOURCEW(Own.uStrip));
            ASSERT_NE(nullptr, hOwn);
            zqtest::Capture Frames(hOwn);
            ::DeleteObject(hOwn);
            const int fw = Frames.Width() / 5, fh = Frames.Height();
            const CRect rc = ChildRect(&Logon, Own.uID);
            const int xLeft = Own.nRight != 0 ? Own.nRight - fw : Own.xLeft;
            EXPECT_EQ(RectText(CRect(xLeft, Own.y, xLeft + fw, Own.y + fh)), RectText(rc));
            // The text's box as the button centres it, a little wider.
            HWND hButton = ::GetDlgItem(Logon.GetSafeHwnd(), Own.uID);
            wchar_t szText[32] = L"";
            ::GetWindowTextW(hButton, szText, 32);
            HDC hDC = ::GetDC(hButton);
            HGDIOBJ hOld = ::SelectObject(hDC, (HFONT)::SendMessageW(hButton, WM_GETFONT, 0, 0));
            SIZE Text = {};
            ::GetTextExtentPoint32W(hDC, szText, lstrlenW(szText), &Text);
            ::SelectObject(hDC, hOld);
            ::ReleaseDC(hButton, hDC);
            ASSERT_GT(Text.cx, 0);
            CRect rcText(CPoint((fw - Text.cx) / 2, 1 + (fh - 1 - Text.cy) / 2), CSize(Text.cx, Text.cy));
            rcText.InflateRect(3, 3);
            int nOutside = 0, nInside = 0;
            for (int y = 0; y < fh; y++)
                for (int i = 0; i < fw; i++) {
                    if (Shot.At(rc.left + i, rc.top + y) == Frames.At(i, y)) continue;
                    if (rcText.PtInRect(CPoint(i, y)))
                        nInside++;
                    else
                        nOutside++;
                }
            EXPECT_EQ(0, nOutside) << U8(szText);
            EXPECT_GT(nInside, 30) << U8(szText);
            EXPECT_EQ(0, zqtest::CountColour(Shot, ::GetSysColor(COLOR_BTNFACE), rc));
        }

        // The title band: the close button at the top right with the band
        // around its picture, the page button left of it.
        const CRect rcClose = ChildRect(&Logon, CRgnDialog::IDC_RGN_CLOSE);
        EXPECT_EQ(CPoint(rcClient.Width() - 5 - rcClose.Width(), 4), rcClose.TopLeft());
        const CRect rcPage = ChildRect(&Logon, IDC_LOGON_TITLE_PAGE);
        EXPECT_EQ(rcClose.left - 2, rcPage.right);
        EXPECT_LE(rcPage.bottom, 26);
        HBITMAP hClose = zqtest::LoadCloseStrip();
        ASSERT_NE(nullptr, hClose);
        const auto Faults = zqtest::KeyedButtonFaults(Shot, rcClose, hClose,
                                                      [&](int x, int y) { return Logon.m_ImageBack->GetPixel(x, y); });
        ::DeleteObject(hClose);
        EXPECT_TRUE(Faults.empty()) << Faults.size() << " faults, first " << (Faults.empty() ? "" : Faults[0]);
    }
    // The account box and the password box are framed alike: the same rim
    // within a few pixels left of and above each.
    {
        zqtest::Capture Shot(Logon.GetSafeHwnd());
        auto RimNear = [&](UINT uID, int dx, int dy) {
            CRect rc = ChildRect(&Logon, uID);
            CPoint pt(dx != 0 ? rc.left : rc.CenterPoint().x, dy != 0 ? rc.top : rc.CenterPoint().y);
            for (int k = 1; k <= 5; k++) {
                const COLORREF cr = Shot.At(pt.x - dx * k, pt.y - dy * k);
                if (cr == RGB(120, 140, 168)) return true;
            }
            return false;
        };
        for (UINT uID : {(UINT)IDC_LOGON_ACCOUNT, (UINT)IDC_LOGON_PASSWORD}) {
            EXPECT_TRUE(RimNear(uID, 1, 0)) << uID << " left";
            EXPECT_TRUE(RimNear(uID, 0, 1)) << uID << " top";
        }
    }

    // The page buttons open their global pages; the terms are a hyperlink.
    const struct {
        UINT uID;
        WORD wPage;
    } kPageButtons[] = {{1017, 1200}, {1093, 1101}, {1094, 1000}, {1020, 1101}, {1018, 1002}, {1019, 1001}};
    for (const auto& Button : kPageButtons) {
        SCOPED_TRACE(Button.uID);
        zqtest::TakeLog();
        Logon.SendMessage(WM_COMMAND, MAKEWPARAM(Button.uID, BN_CLICKED), (LPARAM)::GetDlgItem(Logon.m_hWnd, Button.uID));
        Lines Calls = TakeCalls();
        for (std::wstring& Call : Calls) Call = PlainClientUID(Call);
        EXPECT_EQ((Lines{PlainClientUID(std::wstring(L"open ") + g_GlobalUnits.GetGlobalPageURL(Button.wPage))}),
                  Calls);
    }
    EXPECT_STREQ(g_GlobalUnits.GetGlobalPageURL(1102), Logon.m_AgreementLink.GetHyperLinkUrl());
    EXPECT_EQ(&Logon.m_AgreementLink, CWnd::FromHandlePermanent(::GetDlgItem(Logon.m_hWnd, IDC_LOGON_AGREEMENT)));
}

// The close button ends the lobby as the logon dialog's cancel does: the
// dialog goes and the main window is asked to close.
TEST_F(PlazaPageLogon, TheLogonDialogsCloseButtonEndsTheLobby) {
    CPlazaViewItem* pPage = CreatePage(true);
    ASSERT_NE(nullptr, pPage);
    ASSERT_TRUE(zqtest::PumpUntil([&] { return pPage->GetLogonDialog().GetSafeHwnd() != nullptr; }, 10000));
    CDlgLogon& Logon = pPage->GetLogonDialog();
    HWND hClose = ::GetDlgItem(Logon.GetSafeHwnd(), CRgnDialog::IDC_RGN_CLOSE);
    ASSERT_NE(nullptr, hClose);
    AfxGetApp()->m_pMainWnd = &m_Frame;
    zqtest::Pump(100);
    zqtest::TakeLog();
    {
        zqtest::MessageTrace Trace(Logon.GetSafeHwnd(), {WM_COMMAND, WM_CLOSE, WM_DESTROY});
        ASSERT_TRUE(Trace.IsHooked());
        ::SendMessageW(hClose, BM_CLICK, 0, 0);
        zqtest::Pump(200);
        // The account box's focus notifications left out.
        Lines Seen;
        for (const std::wstring& Line : Trace.Take())
            if (Line.compare(0, 16, L"WM_COMMAND 1006 ") != 0) Seen.push_back(Line);
        EXPECT_EQ((Lines{L"WM_COMMAND 800 0", L"WM_CLOSE", L"WM_COMMAND 2 0", L"WM_DESTROY"}), Seen);
    }
    AfxGetApp()->m_pMainWnd = nullptr;
    EXPECT_EQ(nullptr, Logon.GetSafeHwnd());
    Lines Calls;
    TakeNavigations(&Calls);
    EXPECT_EQ((Lines{L"frame WM_CLOSE"}), Calls);
}

}  // namespace
