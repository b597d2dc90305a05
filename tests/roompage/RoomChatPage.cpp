// The room page's chat against the local game server: a line typed and
// sent comes back from the server into the chat output; a short message to
// a user goes out from his window, comes back as the server's echo into that
// window and into the conversation's history file, which the window's
// history pane shows; a private message nobody's window waits for flashes
// the tray until the tray is clicked. Screenshots of the chat area and of a
// short-message window are saved for a person to look at.
#include "components/courier/HintMsgBox.h"
#include "controls/SkinResourceManager.h"
#include "controls/SkinSystemTrayIcon.h"
#include "hall/frame/DlgControlBar.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/SystemOption.h"
#include "hall/plaza/PlazaViewItem.h"
#include "hall/plaza/ServerItemView.h"
#include "hall/room/DlgShortMessage.h"
#include "hall/room/RoomViewItem.h"
#include "servers/ScriptedServer.h"
#include "servers/LocalRoom.h"
#include "RoomPageFixture.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <commctrl.h>
#include <memory>

namespace {

using zqtest::Record;
using zqtest::TakeLog;

DWORD g_dwNow = 5000;
DWORD TestClock() { return g_dwNow; }

int AnswerBox(const wchar_t* pszText, UINT, UINT, const wchar_t* pszCaption) {
    Record(L"box %s | %s", pszCaption, pszText);
    return IDOK;
}

class CChatRoom : public CRoomViewItem {
public:
    void CloseRoom(bool) override { Record(L"close room"); }
};

std::wstring TextOf(CWnd& Edit) {
    int n = ::GetWindowTextLengthW(Edit.GetSafeHwnd());
    std::wstring s(n + 1, L'\0');
    ::GetWindowTextW(Edit.GetSafeHwnd(), &s[0], n + 1);
    s.resize(n);
    return s;
}

class RoomChatPage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static CWinApp s_App(L"RoomChatPageTest");
        AfxInitRichEdit2();
        INITCOMMONCONTROLSEX Controls = {sizeof(Controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&Controls);
        // As the lobby's start-up does: the windows wear the skin.
        CSkinResourceManager::LoadSkinResource();
        ASSERT_TRUE(g_GlobalUnits.SetProgramFolder(zqtest::BinDir().c_str()));
        if (g_GlobalUnits.m_HallResourceModule.m_pInterface == nullptr)
            ASSERT_TRUE(g_GlobalUnits.m_HallResourceModule.LoadComponent());
        g_GlobalUnits.m_HallResourceModule.m_pInterface->FillResourceTable(&g_GlobalUnits.m_HallResourceTable);
        SetLobbyInformationHook(AnswerBox);
        SetInformationAnswerHook(AnswerBox);
    }
    static void TearDownTestSuite() {
        SetLobbyInformationHook(nullptr);
        SetInformationAnswerHook(nullptr);
    }
    void SetUp() override {
        memset(&g_GlobalUnits.m_LogonUser, 0, sizeof(g_GlobalUnits.m_LogonUser));
        g_GlobalUnits.m_LogonUser.dwUserID = 10001;
        wcscpy(g_GlobalUnits.m_LogonUser.szPasswordToken, L"E10ADC3949BA59ABBE56E057F20F883E");
        // The history files go under the current folder.
        m_Folder = zqtest::ScratchDir(L"RoomChatPage");
        ::GetCurrentDirectoryW(MAX_PATH, m_szOldFolder);
        ::SetCurrentDirectoryW(m_Folder.c_str());
        m_Frame.CreateEx(0, AfxRegisterWndClass(0), L"CardHall", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                         CRect(0, 0, 1000, 700), nullptr, 0);
        ASSERT_TRUE(m_Server.Start("{\"timeout\": 40, \"kinds\": [10]}", L"RoomChatPage", "gameserver.py"));
        CListServer* pListServer = zqtest::InsertLocalRoom(GetLobbyServerList(), 1, m_Server.GetPort(), L"本地测试房");
        ASSERT_NE(nullptr, pListServer);
        m_pRoom.reset(new CChatRoom());
        ASSERT_TRUE(roompage::OpenRoomPage(*m_pRoom, m_Frame, pListServer, 1000, 700));
        TakeLog();
    }
    void TearDown() override {
        if (m_pRoom) {
            if (m_pRoom->GetSafeHwnd() != nullptr) m_pRoom->CloseRoomViewItem();
            m_pRoom.reset();
        }
        if (m_Frame.GetSafeHwnd() != nullptr) m_Frame.DestroyWindow();
        zqtest::DrainMessages();
        CUserManager::DestroyFreeItems();
        ::SetCurrentDirectoryW(m_szOldFolder);
    }
    bool WaitForLog(const char* pszText) {
        return zqtest::PumpUntil([&] { return m_Server.LogText().find(pszText) != std::string::npos; }, 10000);
    }

    CWnd m_Frame;
    std::unique_ptr<CChatRoom> m_pRoom;
    zqtest::CScriptedServer m_Server;
    std::wstring m_Folder;
    WCHAR m_szOldFolder[MAX_PATH] = L"";
};

TEST_F(RoomChatPage, LineSentComesBackIntoTheChat) {
    CWnd* pInput = m_pRoom->GetDlgItem(IDC_ROOM_CHAT_INPUT);
    ASSERT_NE(nullptr, pInput);
    m_pRoom->GetRoomChat().SetClock(TestClock);
    g_dwNow = 5000;
    g_SystemOption.m_nChatTX = (int)CRoomViewItem::s_crChatColors[5];
    pInput->SetWindowText(L"大家好，我来了");
    m_pRoom->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ROOM_SEND, BN_CLICKED), 0);
    EXPECT_EQ(L"", TextOf(*pInput));
    ASSERT_TRUE(WaitForLog("chat target=0 colour=FF0000 text=大家好，我来了"));
    CWnd* pOutput = m_pRoom->GetDlgItem(IDC_ROOM_CHAT_OUTPUT);
    ASSERT_NE(nullptr, pOutput);
    ASSERT_TRUE(zqtest::PumpUntil([&] { return TextOf(*pOutput).find(L"大家好，我来了") != std::wstring::npos; }, 5000));
    // At once again: the speed rule writes its line, nothing goes out.
    g_dwNow = 5002;
    pInput->SetWindowText(L"第二句");
    m_pRoom->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ROOM_SEND, BN_CLICKED), 0);
    zqtest::Pump(300);
    EXPECT_NE(std::wstring::npos, TextOf(*pOutput).find(L"你的聊天速度太快了，请休息一会"));
    EXPECT_EQ(std::string::npos, m_Server.LogText().find("text=第二句"));

    // A whisper to a user of the room goes to him and back to me.
    IUserItem* pBot = m_pRoom->GetUserManager().SearchUserItem(20001);
    ASSERT_NE(nullptr, pBot);
    m_pRoom->GetRoomChat().SetChatObject(pBot);
    HWND hBox = ::GetDlgItem(m_pRoom->GetSafeHwnd(), IDC_ROOM_CHAT_TARGET);
    int nSelected = (int)::SendMessageW(hBox, CB_GETCURSEL, 0, 0);
    EXPECT_EQ(20001u, (DWORD)::SendMessageW(hBox, CB_GETITEMDATA, nSelected, 0));
    g_dwNow = 5010;
    pInput->SetWindowText(L"你好呀");
    m_pRoom->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ROOM_SEND, BN_CLICKED), 0);
    ASSERT_TRUE(WaitForLog("chat target=20001 colour=FF0000 text=你好呀"));
    ASSERT_TRUE(zqtest::PumpUntil([&] { return TextOf(*pOutput).find(L"你好呀") != std::wstring::npos; }, 5000));

    m_Frame.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    m_pRoom->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    zqtest::Pump(500);
    EXPECT_FALSE(zqtest::SaveClientShot(m_pRoom->GetSafeHwnd(), L"RoomChat").empty());
}

// The colour menu as the hook sees it: its items, the checked one; item 1158 is chosen.
BOOL CALLBACK ColourMenu(HMENU hMenu, UINT, int, int, HWND hOwner, LPCRECT) {
    int n = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < n; i++) {
        UINT uID = ::GetMenuItemID(hMenu, i);
        UINT uState = ::GetMenuState(hMenu, i, MF_BYPOSITION);
        if (uState & MF_SEPARATOR) {
            Record(L"separator");
            continue;
        }
        Record(L"item %u%s%s", uID, (uState & MF_CHECKED) ? L" checked" : L"", (uState & MF_GRAYED) ? L" grayed" : L"");
    }
    ::PostMessageW(hOwner, WM_COMMAND, 1158, 0);
    return TRUE;
}

TEST_F(RoomChatPage, ColourMenuExpressionsAndDoubleClick) {
    m_pRoom->GetRoomChat().SetClock(TestClock);
    g_dwNow = 6000;
    g_SystemOption.m_nChatTX = 0x00FF00;
    AFX_TRACKPOPUPMENU_HOOK pfnOld = AfxSetTrackPopupMenuHook(ColourMenu);
    m_pRoom->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ROOM_COLOR, BN_CLICKED), 0);
    zqtest::Pump(200);
    AfxSetTrackPopupMenuHook(pfnOld);
    EXPECT_EQ((std::vector<std::wstring>{L"item 1152 grayed", L"separator", L"item 1153", L"item 1154",
                                         L"item 1155 checked", L"item 1156", L"item 1157", L"item 1158",
                                         L"item 1159"}),
              TakeLog());
    EXPECT_EQ(0xFF0000, g_SystemOption.m_nChatTX);

    // The picker stands right above its button, right edges aligned.
    m_pRoom->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ROOM_EXPRESSION, BN_CLICKED), 0);
    // Its fixed size, 300 x 300, among the top windows or the page's children.
    auto FindPicker = [](HWND hFirst) -> HWND {
        for (HWND h = hFirst; h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
            RECT rc;
            ::GetWindowRect(h, &rc);
            if (::IsWindowVisible(h) && rc.right - rc.left == 300 && rc.bottom - rc.top == 300) return h;
        }
        return nullptr;
    };
    HWND hPicker = FindPicker(::GetWindow(::GetDesktopWindow(), GW_CHILD));
    if (hPicker == nullptr) hPicker = FindPicker(::GetWindow(m_pRoom->GetSafeHwnd(), GW_CHILD));
    ASSERT_NE(nullptr, hPicker);
    CRect rcPicker, rcButton;
    ::GetWindowRect(hPicker, &rcPicker);
    m_pRoom->GetDlgItem(IDC_ROOM_EXPRESSION)->GetWindowRect(&rcButton);
    EXPECT_EQ(rcButton.right, rcPicker.right);
    EXPECT_EQ(rcButton.top, rcPicker.bottom);

    // A picked expression goes out at once with what was typed before it.
    CWnd* pInput = m_pRoom->GetDlgItem(IDC_ROOM_CHAT_INPUT);
    pInput->SetWindowText(L"看看");
    m_pRoom->SendMessage(WM_HIT_EXPRESSION, 3, 3);
    std::wstring Code = CExpression::GetExpressItem(3)->m_szChatString;
    std::string Expect = "chat target=0 colour=FF0000 text=看看";
    char szCode[32];
    WideCharToMultiByte(CP_UTF8, 0, Code.c_str(), -1, szCode, sizeof(szCode), nullptr, nullptr);
    ASSERT_TRUE(WaitForLog((Expect + szCode).c_str()));
    EXPECT_EQ(L"", TextOf(*pInput));

    // A double click on a user's row opens his window; on mine nothing.
    CUserListView& List = m_pRoom->GetUserListView();
    auto DoubleClick = [&](int nRow) {
        NMITEMACTIVATE Notify = {};
        Notify.hdr.hwndFrom = List.GetSafeHwnd();
        Notify.hdr.idFrom = IDC_ROOM_USER_LIST;
        Notify.hdr.code = NM_DBLCLK;
        Notify.iItem = nRow;
        m_pRoom->SendMessage(WM_NOTIFY, IDC_ROOM_USER_LIST, (LPARAM)&Notify);
    };
    ASSERT_EQ(10001u, List.GetRowUser(0)->GetUserID());
    DoubleClick(0);
    DoubleClick(-1);
    EXPECT_EQ(0, m_pRoom->GetRoomChat().GetShortMessageWindowCount());
    DoubleClick(2);
    ASSERT_EQ(1, m_pRoom->GetRoomChat().GetShortMessageWindowCount());
    EXPECT_EQ(List.GetRowUser(2)->GetUserID(), m_pRoom->GetRoomChat().GetShortMessageWindow(0)->GetTargetUserID());
}

TEST_F(RoomChatPage, ShortMessageWindowSendsShowsAndKeepsHistory) {
    IUserItem* pBot = m_pRoom->GetUserManager().SearchUserItem(20001);
    ASSERT_NE(nullptr, pBot);
    ASSERT_TRUE(m_pRoom->GetRoomChat().OpenPrivateChat(pBot));
    CDlgShortMessage* pWindow =
        static_cast<CDlgShortMessage*>(m_pRoom->GetRoomChat().FindShortMessageWindow(20001));
    ASSERT_NE(nullptr, pWindow);
    ASSERT_TRUE(pWindow->HasWindow());
    EXPECT_TRUE(pWindow->IsWindowShown());
    CString strCaption;
    pWindow->GetWindowText(strCaption);
    WCHAR szName[32];
    memcpy(szName, pBot->GetUserData()->szNickName, sizeof(szName));
    szName[31] = 0;
    WCHAR szServer[17];
    lstrcpynW(szServer, m_pRoom->GetServerInfo()->szServerName, 17);
    EXPECT_EQ(std::wstring(L"[ ") + szName + L" ] － [ " + szServer + L" ]", std::wstring((LPCWSTR)strCaption));
    EXPECT_NE(std::wstring::npos, TextOf(pWindow->GetChatEdit()).find(L"【温馨提示】"));

    CWnd* pInput = pWindow->GetDlgItem(IDC_SMS_INPUT);
    ASSERT_NE(nullptr, pInput);
    pWindow->GetSender().SetClock(TestClock);
    g_dwNow = 5000;
    pInput->SetWindowText(L"晚上一起打牌？");
    pWindow->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SMS_SEND, BN_CLICKED), 0);
    EXPECT_EQ(L"", TextOf(*pInput));
    ASSERT_TRUE(WaitForLog("private target=20001 colour="));
    // The server's echo: in the window and in the history.
    ASSERT_TRUE(zqtest::PumpUntil(
        [&] { return TextOf(pWindow->GetChatEdit()).find(L"晚上一起打牌？") != std::wstring::npos; }, 5000));
    std::wstring Path = m_Folder + L"聊天记录\\10001\\20001.TXT";
    std::vector<HistoryMessage> Messages;
    ASSERT_TRUE(ReadHistoryFile(Path, Messages));
    ASSERT_EQ(1u, Messages.size());
    EXPECT_EQ(std::wstring(L"晚上一起打牌？"), Messages[0][1]);
    // Sending again at once is refused in the window.
    g_dwNow = 5005;
    pInput->SetWindowText(L"在吗");
    pWindow->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SMS_SEND, BN_CLICKED), 0);
    EXPECT_NE(std::wstring::npos, TextOf(pWindow->GetChatEdit()).find(L"你的聊天速度太快了，请休息一会！"));
    EXPECT_EQ(L"在吗", TextOf(*pInput));

    // The history pane unfolds the window and shows the page.
    CRect rcBefore, rcAfter;
    pWindow->GetWindowRect(&rcBefore);
    pWindow->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SMS_SHOW_HISTORY, BN_CLICKED), 0);
    pWindow->GetWindowRect(&rcAfter);
    EXPECT_TRUE(pWindow->IsHistoryShown());
    EXPECT_GT(rcAfter.Height(), rcBefore.Height());
    EXPECT_EQ(rcBefore.Width(), rcAfter.Width());
    EXPECT_NE(std::wstring::npos, TextOf(pWindow->GetHistoryEdit()).find(L"晚上一起打牌？"));
    EXPECT_EQ(1, pWindow->GetPageCount());
    pWindow->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    zqtest::Pump(500);
    EXPECT_FALSE(zqtest::SaveWindowShot(pWindow->GetSafeHwnd(), L"ShortMessage").empty());
    // No black behind the title buttons: the band shows round their shapes.
    zqtest::Capture Shot(pWindow->GetSafeHwnd());
    for (UINT uID : {800u, 801u}) {
        CWnd* pButton = pWindow->GetDlgItem(uID);
        ASSERT_NE(nullptr, pButton) << uID;
        CRect rcButton;
        pButton->GetWindowRect(&rcButton);
        pWindow->ScreenToClient(&rcButton);
        EXPECT_EQ(0, zqtest::CountColour(Shot, RGB(0, 0, 0), rcButton)) << uID;
    }

    // Closing leaves the object for the next partner.
    pWindow->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SMS_CLOSE, BN_CLICKED), 0);
    EXPECT_FALSE(pWindow->HasWindow());
    EXPECT_EQ(1, m_pRoom->GetRoomChat().GetShortMessageWindowCount());
}

// The plaza page that owns the tray icon: only its window.
class CTrayPlaza : public CPlazaPage, public IPlazaViewItem {
public:
    explicit CTrayPlaza(HWND h) : hWnd(h) {}
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID&, DWORD) override { return nullptr; }
    HWND GetViewItemWnd() override { return hWnd; }
    bool ShowLogon() override { return false; }
    bool SendLogonRequest() override { return false; }
    IPlazaViewItem* GetPlazaViewItem() override { return this; }
    bool CreatePage(CWnd*) override { return false; }
    CSize GetViewImageSize() override { return CSize(0, 0); }
    void SetServerItemState(WORD, WORD, bool, bool) override {}
    void RefreshServerItems() override {}
    void ShowAboutDialog() override {}
    HWND hWnd;
};

HICON g_hIcons[3];   // the program's icon, HallRes's tray icon and its new-message icon
BOOL WINAPI RecordTray(DWORD dwMessage, PNOTIFYICONDATAW pData) {
    int nIcon = -1;
    for (int i = 0; i < 3; i++)
        if (pData->hIcon == g_hIcons[i]) nIcon = i;
    Record(L"tray %s %u icon %d", dwMessage == NIM_MODIFY ? L"modify" : dwMessage == NIM_DELETE ? L"delete" : L"add",
           pData->uID, nIcon);
    return TRUE;
}

TEST_F(RoomChatPage, WaitingMessageFlashesTheTrayUntilClicked) {
    IUserItem* pBot = m_pRoom->GetUserManager().SearchUserItem(20002);
    ASSERT_NE(nullptr, pBot);
    IHallResource* pRes = g_GlobalUnits.m_HallResourceModule.m_pInterface;
    g_hIcons[0] = ::LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(128));
    g_hIcons[1] = pRes->GetHallIcon(1);
    g_hIcons[2] = pRes->GetHallIcon(2);
    ASSERT_NE(nullptr, g_hIcons[2]);
    CTrayPlaza Plaza(m_Frame.GetSafeHwnd());
    CDlgControlBar Bar;
    Bar.SetPlazaPage(&Plaza);
    CSkinSystemTrayIcon::PFN_NOTIFYICON pfnOld = CSkinSystemTrayIcon::SetNotifyIconFunction(RecordTray);
    TakeLog();
    // As the server passes a user's message on.
    BYTE cb[SOCKET_DATA_MAX];
    SYSTEMTIME t = {2026, 12, 0, 27, 21, 5, 0, 0};
    WORD w = BuildPrivateMessage(20002, 10001, 0x0000FF, L"有空吗", cb, &t);
    tagCommandHead Command = {ROOM_MAIN_USER, ROOM_USER_PRIVATE_CHAT};
    ASSERT_TRUE(m_pRoom->OnSocketRead(Command, cb, w, nullptr));
    EXPECT_TRUE(m_pRoom->IsTrayFlashing());
    EXPECT_EQ(1u, pBot->GetMessageCount());
    // A second one while it flashes changes nothing of the flashing.
    ASSERT_TRUE(m_pRoom->OnSocketRead(Command, cb, w, nullptr));
    zqtest::Pump(1200);
    EXPECT_TRUE(m_pRoom->IsTrayFlashing());
    EXPECT_FALSE(m_pRoom->OnTrayIconClick(WM_RBUTTONUP));
    ASSERT_TRUE(m_pRoom->OnTrayIconClick(WM_LBUTTONDOWN));
    EXPECT_FALSE(m_pRoom->IsTrayFlashing());
    CSkinSystemTrayIcon::SetNotifyIconFunction(pfnOld);
    // The plaza's icon (id 199) in turns, then the program's icon again; it
    // is never taken away.
    std::vector<std::wstring> Tray;
    for (const std::wstring& Line : TakeLog())
        if (Line.compare(0, 5, L"tray ") == 0) Tray.push_back(Line);
    ASSERT_GE(Tray.size(), 3u);
    EXPECT_EQ(L"tray modify 199 icon 2", Tray[0]);
    for (size_t i = 1; i + 1 < Tray.size(); i++)
        EXPECT_EQ(i % 2 ? L"tray modify 199 icon 1" : L"tray modify 199 icon 2", Tray[i]) << i;
    // (This program has no icon of its own: HallRes's normal one.)
    EXPECT_EQ(g_hIcons[0] != nullptr ? L"tray modify 199 icon 0" : L"tray modify 199 icon 1", Tray.back());
    EXPECT_EQ(0u, pBot->GetMessageCount());
    CDlgShortMessage* pWindow =
        static_cast<CDlgShortMessage*>(m_pRoom->GetRoomChat().FindShortMessageWindow(20002));
    ASSERT_NE(nullptr, pWindow);
    std::wstring Shown = TextOf(pWindow->GetChatEdit());
    EXPECT_NE(std::wstring::npos, Shown.find(L"21:05:00")) << Shown;
    EXPECT_NE(std::wstring::npos, Shown.find(L"有空吗")) << Shown;
    EXPECT_NE(Shown.find(L"有空吗"), Shown.rfind(L"有空吗"));
}

}  // namespace
