// The logon road against the local logon server (tests/servers/logonserver.py):
// the hidden main frame and its plaza page, the logon dialog, the logon
// request on the wire, the server's replies and the server list, and what a
// finished logon leaves behind (the frame shown, the remembered account, the
// closed connection). Message boxes and the updater are answered by hooks.
#include "hall/frame/GameFrame.h"
#include "hall/frame/LobbyStartup.h"
#include "hallpatcher/LobbyRestart.h"
#include "components/courier/HintMsgBox.h"
#include "hall/frame/SystemOption.h"
#include "hall/plaza/PlazaPage.h"
#include "controls/SkinResourceManager.h"
#include "controls/SkinSystemTrayIcon.h"
#include "shared/baselib/ZQEncrypt.h"
#include "servers/ScriptedServer.h"
#include "webinfo/WebTestUtil.h"
#include "doubles/LobbyDoubles.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string U8(const wchar_t* psz) {
    int n = WideCharToMultiByte(CP_UTF8, 0, psz, -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, psz, -1, &s[0], n, nullptr, nullptr);
    return s;
}

std::vector<std::wstring> g_Boxes;
int AnswerBox(const wchar_t* pszText, UINT, UINT uType, const wchar_t* pszCaption) {
    g_Boxes.push_back(std::wstring(pszCaption) + L"|" + pszText);
    return IDOK;
}

std::vector<std::wstring> g_Updates;
bool RecordUpdater(const wchar_t* pszFile, const wchar_t* pszParameters) {
    const wchar_t* pszName = wcsrchr(pszFile, L'\\');
    g_Updates.push_back(std::wstring(pszName != nullptr ? pszName + 1 : pszFile) + L"|" +
                        (pszParameters != nullptr ? pszParameters : L"(none)"));
    return true;
}

std::vector<std::wstring> g_TrayCalls;
BOOL WINAPI RecordTrayIcon(DWORD dwMessage, PNOTIFYICONDATAW pData) {
    g_TrayCalls.push_back(std::to_wstring(dwMessage) + L" " + pData->szTip);
    return TRUE;
}

// The game list and kind column as the plaza drives them.
class CRecordingExtensions : public CPlazaExtensions {
public:
    void ClearServerItems() override { Calls.push_back(L"ClearServerItems"); }
    void ShowGameKind(CListKind* pListKind) override {
        Calls.push_back(L"ShowGameKind " + std::to_wstring(pListKind->GetItemInfo()->wKindID));
    }
    void LoadGameKindItems(CServerListData& ServerList) override {
        Calls.push_back(L"LoadGameKindItems " + std::to_wstring(ServerList.GetKindCount()));
    }
    void ShowSecurityTip(const wchar_t* pszLast, const wchar_t* pszThis) override {
        Calls.push_back(std::wstring(L"ShowSecurityTip ") + pszLast + L" " + pszThis);
    }
    void LoadCustomFace(DWORD dwUserID, BYTE cbVersion) override {
        Calls.push_back(L"LoadCustomFace " + std::to_wstring(dwUserID) + L" " + std::to_wstring(cbVersion));
    }
    std::vector<std::wstring> Calls;
};
CRecordingExtensions g_Extensions;

CString ReadUserValue(DWORD dwUserID, const wchar_t* pszName) {
    std::wstring Key = std::wstring(LOGON_USER_INFO_KEY) + L"\\" + std::to_wstring(dwUserID);
    wchar_t szValue[600] = L"";
    DWORD cb = sizeof(szValue) - sizeof(wchar_t);
    if (RegGetValueW(HKEY_CURRENT_USER, Key.c_str(), pszName, RRF_RT_REG_SZ, nullptr, szValue, &cb) != ERROR_SUCCESS)
        return L"(missing)";
    return szValue;
}

void WriteUserValue(DWORD dwUserID, const wchar_t* pszName, const wchar_t* pszValue) {
    std::wstring Key = std::wstring(LOGON_USER_INFO_KEY) + L"\\" + std::to_wstring(dwUserID);
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, Key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr));
    RegSetValueExW(hKey, pszName, 0, REG_SZ, (const BYTE*)pszValue, (DWORD)((wcslen(pszValue) + 1) * 2));
    RegCloseKey(hKey);
}

// The machine id as describe item 34 at nOffset of an expected request.
void PutMachineItem(std::vector<BYTE>& Expected, size_t nOffset) {
    Expected[nOffset] = 12;
    Expected[nOffset + 2] = 34;
    BYTE cbMachine[12];
    g_GlobalUnits.GetMachineID(cbMachine);
    memcpy(&Expected[nOffset + 4], cbMachine, 12);
}

// What the window and its children show, once painted.
void SaveShot(HWND hWnd, const wchar_t* pszName) {
    RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    zqtest::Pump(300);
    RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    zqtest::SaveClientShot(hWnd, pszName);
}

class PlazaLogon : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static CWinApp s_App(L"CardHallTest");
        AfxWinInit(GetModuleHandleW(nullptr), nullptr, (LPTSTR)L"", SW_SHOW);
        s_App.SetRegistryKey(L"ZQTavGameTest");
        LoadLibraryW(L"riched20.dll");
        ASSERT_TRUE(g_GlobalUnits.m_HallResourceModule.LoadComponent());
        g_GlobalUnits.m_HallResourceModule.m_pInterface->FillResourceTable(&g_GlobalUnits.m_HallResourceTable);
        CSkinResourceManager::LoadSkinResource();
        SetInformationAnswerHook(AnswerBox);
        SetUpdaterStarter(RecordUpdater);
        CSkinSystemTrayIcon::SetNotifyIconFunction(RecordTrayIcon);
        SetPlazaExtensions(&g_Extensions);
        SetViewItemFactory(&s_Factory);
        // A lobby closed by one test leaves the web-information worker to the
        // next: it is stopped only at the end of the run.
        static lobbytest::CRecordingServices s_Services;
    }

    void SetUp() override {
        g_Boxes.clear();
        g_Updates.clear();
        g_Extensions.Calls.clear();
        g_TrayCalls.clear();
        RegDeleteTreeW(HKEY_CURRENT_USER, LOGON_USER_INFO_KEY);
        AfxGetApp()->WriteProfileString(L"OptionLogon", L"LastAccount", L"");
        g_SystemOption.m_nAcountsRule = 2;
        g_SystemOption.m_bCommandLineLogon = false;
        memset(&g_GlobalUnits.m_LogonUser, 0, sizeof(g_GlobalUnits.m_LogonUser));
        g_GlobalUnits.SetLogonNotice(L"");
    }

    void TearDown() override {
        if (m_pFrame != nullptr) {
            if (m_pFrame->GetSafeHwnd() != nullptr) m_pFrame->DestroyWindow();
            delete m_pFrame;
            m_pFrame = nullptr;
        }
        zqtest::DrainMessages();
        memset(&g_GlobalUnits.m_LogonUser, 0, sizeof(g_GlobalUnits.m_LogonUser));
    }

    // The program folder with its logon hosts; the server plays the modes.
    bool StartServer(const std::string& Modes, const std::string& Extra = "", const wchar_t* pszHost1 = L"127.0.0.1",
                     const wchar_t* pszHost2 = L"127.0.0.2", const wchar_t* pszHost3 = L"127.0.0.3",
                     int nLastServer = 0) {
        const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        std::wstring Name = L"Logon_" + std::wstring(pInfo->name(), pInfo->name() + strlen(pInfo->name()));
        for (wchar_t& c : Name)
            if (c == L'/') c = L'_';
        m_Folder = zqtest::ScratchDir(Name.c_str());
        CreateDirectoryW((m_Folder + L"LobbyConfig").c_str(), nullptr);
        // The placeholders a player's program folder has, shown in the panes.
        if (!zqtest::CopyFiles(zqtest::BinDir() + L"DefaultAd", m_Folder + L"DefaultAd", L"*.png")) return false;
        std::wstring Ini = m_Folder + L"LobbyConfig\\ServerInfo.ini";
        WritePrivateProfileStringW(L"LogonServer", L"Host1", pszHost1, Ini.c_str());
        WritePrivateProfileStringW(L"LogonServer", L"Host2", pszHost2, Ini.c_str());
        WritePrivateProfileStringW(L"LogonServer", L"Host3", pszHost3, Ini.c_str());
        WritePrivateProfileStringW(L"ServerOption", L"LastServer", std::to_wstring(nLastServer).c_str(), Ini.c_str());
        if (!g_GlobalUnits.SetProgramFolder(m_Folder.c_str())) return false;
        std::string Scenario = "{\"timeout\": 60, \"hosts\": [\"127.0.0.1\"], \"connections\": [" + Modes + "]" +
                               Extra + "}";
        if (!m_Server.Start(Scenario, (Name + L"_server").c_str(), "logonserver.py")) return false;
        CPlazaViewItem::SetLogonPort(m_Server.GetPort());
        CDlgRegister::SetLogonPort(m_Server.GetPort());
        return true;
    }

    // The hidden main frame with its plaza page, which shows the logon dialog.
    CPlazaViewItem* StartLobby() {
        m_pFrame = new CGameFrame();
        if (!m_pFrame->Create(nullptr, L"", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX,
                              CRect(0, 0, 0, 0), nullptr, nullptr))
            return nullptr;
        CPlazaPageHolder* pHolder = s_Factory.GetPlazaPage();
        if (pHolder == nullptr) return nullptr;
        CPlazaViewItem* pPlaza = pHolder->GetPlazaViewItemObject();
        zqtest::PumpUntil([&] { return LogonDialogVisible(pPlaza); }, 10000);
        return pPlaza;
    }

    static bool LogonDialogVisible(CPlazaViewItem* pPlaza) {
        HWND hWnd = pPlaza->GetLogonDialog().GetSafeHwnd();
        return hWnd != nullptr && IsWindowVisible(hWnd);
    }

    static void TypeAndLogon(CPlazaViewItem* pPlaza, const wchar_t* pszAccount, const wchar_t* pszPassword) {
        CDlgLogon& Dlg = pPlaza->GetLogonDialog();
        Dlg.m_AccountBox.SetWindowText(pszAccount);
        Dlg.m_PasswordEdit.SetWindowText(pszPassword);
        Dlg.SendMessage(WM_COMMAND, IDOK, 0);
    }

    // Pumps until the logon finished or the logon dialog is back.
    void WaitOutcome(CPlazaViewItem* pPlaza) {
        zqtest::Pump(100);
        zqtest::PumpUntil([&] { return pPlaza->IsLogonPlaza() || LogonDialogVisible(pPlaza); }, 20000);
        zqtest::Pump(100);
    }

    // The lobby started, the account typed, OK pressed and the outcome awaited.
    CPlazaViewItem* StartAndLogOn(const wchar_t* pszAccount, const wchar_t* pszPassword) {
        CPlazaViewItem* pPlaza = StartLobby();
        if (pPlaza == nullptr) return nullptr;
        TypeAndLogon(pPlaza, pszAccount, pszPassword);
        WaitOutcome(pPlaza);
        return pPlaza;
    }

    int LastServer() {
        return GetPrivateProfileIntW(L"ServerOption", L"LastServer", -1,
                                     (m_Folder + L"LobbyConfig\\ServerInfo.ini").c_str());
    }

    static CLobbyViewItemFactory s_Factory;
    CGameFrame* m_pFrame = nullptr;
    zqtest::CScriptedServer m_Server;
    std::wstring m_Folder;
};
CLobbyViewItemFactory PlazaLogon::s_Factory;

TEST_F(PlazaLogon, TypedAccountLogsOnAndShowsTheFrame) {
    ASSERT_TRUE(StartServer("\"normal\"", ", \"last_address\": \"10.0.0.9\", \"pending_tasks\": 2, \"custom_face\": 3"));
    CPlazaViewItem* pPlaza = StartLobby();
    ASSERT_NE(nullptr, pPlaza);
    ASSERT_TRUE(LogonDialogVisible(pPlaza));
    EXPECT_FALSE(m_pFrame->IsWindowVisible());
    SaveShot(pPlaza->GetLogonDialog().GetSafeHwnd(), L"LogonDialog");
    {
        // The dialog takes its picture's size; the picture holds the boxes,
        // the buttons above its bottom bar, and no colour key shows.
        CDlgLogon& Dlg = pPlaza->GetLogonDialog();
        CRect rcClient, rcBox;
        Dlg.GetClientRect(&rcClient);
        EXPECT_EQ(CSize(Dlg.m_ImageBack.GetWidth(), Dlg.m_ImageBack.GetHeight()), rcClient.Size());
        for (UINT uID : std::initializer_list<UINT>{IDOK, 1012, 1009, 1017, 1006, 1007, 1008, 1094, 1019}) {
            CWnd* pItem = Dlg.GetDlgItem(uID);
            ASSERT_NE(nullptr, pItem) << uID;
            pItem->GetWindowRect(&rcBox);
            Dlg.ScreenToClient(&rcBox);
            EXPECT_TRUE(rcBox.left >= 0 && rcBox.top >= 24 && rcBox.right <= rcClient.right &&
                        rcBox.bottom <= rcClient.bottom)
                << uID;
        }
        zqtest::Capture Pixels(Dlg.GetSafeHwnd());
        EXPECT_EQ(0, zqtest::CountColour(Pixels, RGB(255, 0, 255)));
    }

    TypeAndLogon(pPlaza, L"player1", L"123456");
    WaitOutcome(pPlaza);
    ASSERT_TRUE(pPlaza->IsLogonPlaza()) << m_Server.LogText();
    ASSERT_TRUE(m_Server.WaitDone(20000));

    // The request: version, account, the digest, padding and the machine id item.
    std::vector<zqtest::ServerPacket> Packets = m_Server.Packets(1);
    ASSERT_EQ(1u, Packets.size());
    EXPECT_EQ(1, Packets[0].wMainCmdID);
    EXPECT_EQ(1, Packets[0].wSubCmdID);
    std::vector<BYTE> Expected(152, 0);
    Expected[0] = 10;
    const wchar_t* pszAccount = L"player1";
    memcpy(&Expected[4], pszAccount, wcslen(pszAccount) * 2);
    const char* pszDigest = "E10ADC3949BA59ABBE56E057F20F883E";
    for (int i = 0; i < 32; i++) Expected[68 + 2 * i] = (BYTE)pszDigest[i];
    PutMachineItem(Expected, 136);
    EXPECT_EQ(zqtest::ToHex(Expected), zqtest::ToHex(Packets[0].Data));

    // The user and the describe items.
    const tagLogonUser& User = g_GlobalUnits.m_LogonUser;
    EXPECT_EQ(10001u, User.dwUserID);
    EXPECT_EQ(200001u, User.dwGameID);
    EXPECT_EQ(50000, User.lGold);
    EXPECT_STREQ(L"player1", User.szAccounts);
    EXPECT_STREQ(L"127.0.0.1", User.szThisLogonIP);
    EXPECT_STREQ(L"10.0.0.9", User.szLastLogonIP);
    EXPECT_STREQ(L"2026-12-26 10:00:00", User.szLastLogonTime);
    EXPECT_STREQ(L"E10ADC3949BA59ABBE56E057F20F883E", User.szPasswordToken);
    EXPECT_DOUBLE_EQ(0.01, g_GlobalUnits.m_dBankFeeRate);

    // The server list.
    CServerListData& List = GetLobbyServerList();
    EXPECT_EQ(3, List.GetKindCount());
    EXPECT_EQ(6, List.GetServerCount());
    EXPECT_STREQ(L"Korvel [ 35 人]", List.GetTitleItem(0)->GetItemInfo()->szTitle);
    std::vector<std::wstring> ExpectedCalls = {L"ClearServerItems",        L"ShowGameKind 10",
                                               L"LoadGameKindItems 3",     L"LoadCustomFace 10001 3",
                                               L"ShowSecurityTip 10.0.0.9 127.0.0.1"};
    EXPECT_EQ(ExpectedCalls, g_Extensions.Calls);
    // Two tasks wait: the task button flashes (its timer 101 runs).
    EXPECT_TRUE(::KillTimer(pPlaza->GetTaskButton().GetSafeHwnd(), 101));

    // The frame is shown, the dialog gone, the connection closed by the lobby.
    EXPECT_TRUE(m_pFrame->IsWindowVisible());
    EXPECT_EQ(nullptr, pPlaza->GetLogonDialog().GetSafeHwnd());
    EXPECT_TRUE(m_Server.ClosedBy(1, "client")) << m_Server.LogText();
    EXPECT_TRUE(g_Boxes.empty());
    EXPECT_STREQ(L"player1", AfxGetApp()->GetProfileString(L"OptionLogon", L"LastAccount", L""));
    // Remembered: the account and the protected digest, no password.
    EXPECT_STREQ(L"player1", ReadUserValue(10001, L"UserAccount"));
    EXPECT_STREQ(L"", ReadUserValue(10001, L"UserPassword"));
    CString Token;
    ASSERT_TRUE(UnprotectUserText(ReadUserValue(10001, L"UserPassToken"), Token));
    EXPECT_STREQ(L"E10ADC3949BA59ABBE56E057F20F883E", Token);
    EXPECT_EQ(std::wstring::npos, std::wstring(ReadUserValue(10001, L"UserPassToken")).find(L"E10ADC"));
    SaveShot(m_pFrame->GetSafeHwnd(), L"FrameAfterLogon");
    // The page fills the content area between the title and the tab bar.
    CRect rcPage, rcFrame;
    pPlaza->GetWindowRect(&rcPage);
    m_pFrame->ScreenToClient(&rcPage);
    m_pFrame->GetClientRect(&rcFrame);
    EXPECT_EQ(CRect(0, 103, rcFrame.Width(), rcFrame.Height() - 31), rcPage);
    zqtest::Capture Page(pPlaza->GetSafeHwnd());
    EXPECT_EQ(0, zqtest::CountColour(Page, RGB(255, 0, 255)));
}

// A logon that succeeds asks the web site for the notices, the winner list,
// the short-message count and the medal count, in this order, with the
// lobby's station, the user's station and the user id; the results reach the
// page, which takes the counts.
TEST_F(PlazaLogon, LogonAsksForTheWebInformationInOrder) {
    zqtest::CScriptedServer Site;
    ASSERT_TRUE(Site.Start(webtest::Scenario("{\"path\": \"/GetSystemMessageLobby.aspx\", \"body\": \"4:1,abcd\"},"
                                             "{\"path\": \"/GetWinnerList.aspx\", \"body\": \"0#1#0#W#1#C#2#3#\"},"
                                             "{\"path\": \"/GetShortMessageCount.aspx\", \"body\": \"6\"},"
                                             "{\"path\": \"/GetAwardsCount.aspx\", \"body\": \"42\"}",
                                             4),
                           L"LogonWebSite", "webinfo.py"));
    ASSERT_TRUE(StartServer("\"normal\""));
    std::wstring Host = L"127.0.0.1:" + std::to_wstring(Site.GetPort());
    WritePrivateProfileStringW(L"InfoServer", L"InfoHost", Host.c_str(), (m_Folder + L"LobbyConfig\\ServerInfo.ini").c_str());
    WritePrivateProfileStringW(L"Station", L"StationID", L"9", (m_Folder + L"LobbyConfig\\StationInfo.ini").c_str());
    ASSERT_TRUE(g_GlobalUnits.SetProgramFolder(m_Folder.c_str()));

    CPlazaViewItem* pPlaza = StartAndLogOn(L"player1", L"123456");
    ASSERT_NE(nullptr, pPlaza);
    ASSERT_TRUE(pPlaza->IsLogonPlaza()) << m_Server.LogText();
    ASSERT_TRUE(Site.WaitDone(20000)) << Site.LogText();
    EXPECT_TRUE(zqtest::PumpUntil([&] { return g_GlobalUnits.m_LogonUser.dwMedal == 42; }, 10000));

    std::vector<std::string> Targets = webtest::Requests(Site);
    ASSERT_EQ(4u, Targets.size()) << Site.LogText();
    EXPECT_EQ("/GetSystemMessageLobby.aspx?StationID=9", Targets[0]);
    EXPECT_EQ("/GetWinnerList.aspx?UserStationID=1", Targets[1]);
    const char* const kCountPages[] = {"/GetShortMessageCount.aspx?userID=", "/GetAwardsCount.aspx?userID="};
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(0u, Targets[2 + i].rfind(kCountPages[i], 0)) << Targets[2 + i];
        EXPECT_EQ(L"10001", webtest::ScrambledValue(Targets[2 + i], "userID=")) << Targets[2 + i];
    }
    EXPECT_EQ(6, g_GlobalUnits.m_LogonUser.wWebCount);
    EXPECT_EQ(42u, g_GlobalUnits.m_LogonUser.dwMedal);
}

TEST_F(PlazaLogon, RememberedAccountInTheOlderScrambledFormLogsOn) {
    // A code page 936 password: the server checks the digest of its GBK bytes.
    wchar_t szScrambled[128];
    ASSERT_TRUE(CZQEncrypt::XorEncrypt(L"密码888", szScrambled, 128));
    WriteUserValue(10003, L"UserAccount", L"测试玩家");
    WriteUserValue(10003, L"UserPassword", szScrambled);
    WriteUserValue(77, L"UserAccount", L"测试玩家");  // a second key of the same account
    g_SystemOption.m_nAcountsRule = 3;
    ASSERT_TRUE(StartServer("\"normal\""));
    CPlazaViewItem* pPlaza = StartLobby();
    ASSERT_NE(nullptr, pPlaza);
    CDlgLogon& Dlg = pPlaza->GetLogonDialog();
    CString Shown;
    Dlg.m_PasswordEdit.GetWindowText(Shown);
    EXPECT_STREQ(PASSWORD_PLACEHOLDER, Shown);
    EXPECT_EQ(BST_CHECKED, Dlg.IsDlgButtonChecked(IDC_LOGON_REMEMBER));
    Dlg.SendMessage(WM_COMMAND, IDOK, 0);
    WaitOutcome(pPlaza);
    ASSERT_TRUE(pPlaza->IsLogonPlaza()) << m_Server.LogText();
    EXPECT_EQ(10003u, g_GlobalUnits.m_LogonUser.dwUserID);
    // Saved again in the protected form; the duplicate key is gone.
    CString Password;
    CString Stored = ReadUserValue(10003, L"UserPassword");
    EXPECT_STRNE(szScrambled, Stored);
    ASSERT_TRUE(UnprotectUserText(Stored, Password));
    EXPECT_STREQ(L"密码888", Password);
    EXPECT_STREQ(L"(missing)", ReadUserValue(77, L"UserAccount"));
}

// Hosts that fail before the one that answers: refused at once on loopback,
// or a name that fails in the resolver before any query is sent (an empty
// label). The lobby moves on silently and keeps the host that answered.
struct tagHostCase {
    const char* pszName;
    const wchar_t* pszHosts[3];
    int nLastServer;
};
const tagHostCase kHostCases[] = {
    {"FirstTwoRefuse", {L"127.0.0.2", L"127.0.0.3", L"127.0.0.1"}, 2},
    {"FirstUnresolvable", {L"bad..host", L"127.0.0.1", L"127.0.0.3"}, 1},
    {"UnresolvableThenRefused", {L"bad..host", L"127.0.0.3", L"127.0.0.1"}, 2},
};

class PlazaLogonHosts : public PlazaLogon, public ::testing::WithParamInterface<tagHostCase> {};

TEST_P(PlazaLogonHosts, TheAnsweringHostLogsOnAndIsKept) {
    const tagHostCase& Case = GetParam();
    ASSERT_TRUE(StartServer("\"normal\"", "", Case.pszHosts[0], Case.pszHosts[1], Case.pszHosts[2]));
    CPlazaViewItem* pPlaza = StartAndLogOn(L"player2", L"123456");
    ASSERT_NE(nullptr, pPlaza);
    EXPECT_TRUE(pPlaza->IsLogonPlaza()) << m_Server.LogText();
    EXPECT_EQ(10002u, g_GlobalUnits.m_LogonUser.dwUserID);
    EXPECT_EQ(Case.nLastServer, LastServer());
    EXPECT_TRUE(g_Boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Hosts, PlazaLogonHosts, ::testing::ValuesIn(kHostCases),
                         [](const ::testing::TestParamInfo<tagHostCase>& Info) { return Info.param.pszName; });

// Replies that end in the logon dialog again: the box shown, the host kept or
// switched, and nobody logged on (no user id, no token), also when the user
// record had come before the failure.
struct tagFailureCase {
    const char* pszName;
    const char* pszModes;
    const wchar_t* pszBox;  // null: no box
    int nLastServer;
    bool bClientClosed;  // the lobby refused the reply and closed
};
const tagFailureCase kFailureCases[] = {
    {"Refused", "\"refuse\"", L"Korvel|帐号已被冻结，请联系客服！", 0, true},
    {"RefusedEmpty", "\"refuse_empty\"", nullptr, 0, true},
    {"WrongPassword", "\"normal\"", L"Korvel|帐号不存在或者密码输入有误，请查证后再次尝试登录！", 0, true},
    {"ClosedBeforeAnyPacket", "\"close_early\"", L"Korvel|服务器繁忙，请选择其他服务器登录！", 1, false},
    {"SuccessOf71Bytes", "\"short_success\"", nullptr, 1, true},
    {"FinishWithoutSuccess", "\"finish_only\"", nullptr, 1, true},
    // after the user record: the record is dropped with the connection
    {"KindPacketOf145Bytes", "\"bad_list\"", nullptr, 1, true},
    {"UpdateOfTwoBytes", "\"update_size\"", nullptr, 1, true},
};

class PlazaLogonFailure : public PlazaLogon, public ::testing::WithParamInterface<tagFailureCase> {};

TEST_P(PlazaLogonFailure, BackToTheLogonDialog) {
    const tagFailureCase& Case = GetParam();
    ASSERT_TRUE(StartServer(Case.pszModes));
    CPlazaViewItem* pPlaza = StartLobby();
    ASSERT_NE(nullptr, pPlaza);
    TypeAndLogon(pPlaza, L"player1", strcmp(Case.pszName, "WrongPassword") == 0 ? L"654321" : L"123456");
    zqtest::PumpUntil([&] { return m_Server.ClosedBy(1, "client") || m_Server.ClosedBy(1, "server"); }, 20000);
    WaitOutcome(pPlaza);
    EXPECT_FALSE(pPlaza->IsLogonPlaza());
    EXPECT_TRUE(LogonDialogVisible(pPlaza));
    EXPECT_FALSE(m_pFrame->IsWindowVisible());
    EXPECT_EQ(0u, g_GlobalUnits.m_LogonUser.dwUserID);
    EXPECT_STREQ(L"", g_GlobalUnits.m_LogonUser.szPasswordToken);
    EXPECT_STREQ(L"", g_GlobalUnits.m_LogonUser.szAccounts);
    std::vector<std::wstring> Boxes;
    if (Case.pszBox != nullptr) Boxes.push_back(Case.pszBox);
    EXPECT_EQ(Boxes, g_Boxes);
    EXPECT_EQ(Case.nLastServer, LastServer());
    EXPECT_EQ(Case.bClientClosed, m_Server.ClosedBy(1, "client")) << m_Server.LogText();
}

INSTANTIATE_TEST_SUITE_P(Replies, PlazaLogonFailure, ::testing::ValuesIn(kFailureCases),
                         [](const ::testing::TestParamInfo<tagFailureCase>& Info) { return Info.param.pszName; });

TEST_F(PlazaLogon, BareSuccessOf72BytesIsAccepted) {
    ASSERT_TRUE(StartServer("\"bare_success\""));
    CPlazaViewItem* pPlaza = StartAndLogOn(L"player1", L"123456");
    ASSERT_NE(nullptr, pPlaza);
    ASSERT_TRUE(pPlaza->IsLogonPlaza()) << m_Server.LogText();
    EXPECT_EQ(10001u, g_GlobalUnits.m_LogonUser.dwUserID);
    EXPECT_STREQ(L"", g_GlobalUnits.m_LogonUser.szThisLogonIP);
    EXPECT_STREQ(L"", g_GlobalUnits.m_LogonUser.szLastLogonTime);
}

TEST_F(PlazaLogon, DuplicatesAndOrphansOfTheServerListAndTheNotice) {
    ASSERT_TRUE(StartServer("\"duplicates\"", ", \"notice\": \"今晚八点维护\""));
    CPlazaViewItem* pPlaza = StartAndLogOn(L"player1", L"123456");
    ASSERT_NE(nullptr, pPlaza);
    ASSERT_TRUE(pPlaza->IsLogonPlaza()) << m_Server.LogText();
    CServerListData& List = GetLobbyServerList();
    EXPECT_EQ(1, List.GetTypeCount());
    EXPECT_EQ(3, List.GetKindCount());
    EXPECT_EQ(6, List.GetServerCount());
    EXPECT_EQ(nullptr, List.SearchGameKind(40));
    EXPECT_EQ(nullptr, List.SearchGameServer(77, 1));
    EXPECT_STREQ(L"Korvel [ 35 人]", List.GetTitleItem(0)->GetItemInfo()->szTitle);
    // The logon notice shows once the frame is there.
    EXPECT_EQ(std::vector<std::wstring>{L"Korvel|今晚八点维护"}, g_Boxes);
}

TEST_F(PlazaLogon, TrayIconTogglesTheLogonDialogThenTheFrame) {
    ASSERT_TRUE(StartServer("\"normal\""));
    CPlazaViewItem* pPlaza = StartLobby();
    ASSERT_NE(nullptr, pPlaza);
    auto Tray = [&](UINT uMouse) { pPlaza->SendMessage(WM_TRAY_ICON_NOTIFY, IDI_PLAZA_TRAY, uMouse); };
    auto Tip = [&] { return std::wstring(pPlaza->m_SystemTrayIcon.GetIconTip()); };
    // Not logged on: the logon dialog, never the hidden frame.
    Tray(WM_LBUTTONDBLCLK);
    EXPECT_FALSE(LogonDialogVisible(pPlaza));
    EXPECT_FALSE(m_pFrame->IsWindowVisible());
    Tray(WM_MOUSEMOVE);
    EXPECT_EQ(L"双击左键可显示大厅", Tip());
    Tray(WM_LBUTTONDBLCLK);
    EXPECT_TRUE(LogonDialogVisible(pPlaza));
    EXPECT_FALSE(m_pFrame->IsWindowVisible());
    Tray(WM_MOUSEMOVE);
    EXPECT_EQ(L"Korvel", Tip());

    TypeAndLogon(pPlaza, L"player1", L"123456");
    WaitOutcome(pPlaza);
    ASSERT_TRUE(pPlaza->IsLogonPlaza()) << m_Server.LogText();
    Tray(WM_MOUSEMOVE);
    EXPECT_EQ(L"Korvel\n\r帐号: player1(ID:200001)\n\r金币: 50000\n\r奖牌: 7", Tip());
    Tray(WM_LBUTTONDBLCLK);
    EXPECT_FALSE(m_pFrame->IsWindowVisible());
    pPlaza->SendMessage(WM_COMMAND, IDM_SHOW_LOBBY, 0);
    EXPECT_TRUE(m_pFrame->IsWindowVisible());
    EXPECT_TRUE(m_pFrame->GetExStyle() & WS_EX_APPWINDOW);
    // The icon was added once with the product's tip.
    ASSERT_FALSE(g_TrayCalls.empty());
    EXPECT_EQ(std::to_wstring(NIM_ADD) + L" Korvel", g_TrayCalls[0]);
}

// The update notice starts the updater with the account and the password
// token; the updater hands them, lower-cased, back to the next lobby, whose
// start-up takes them for a logon without typing. An account with a blank
// would come back cut at the blank: the updater then starts without them.
struct tagUpdaterCase {
    const char* pszName;
    const wchar_t* pszAccount;
    const wchar_t* pszPassword;
    const wchar_t* pszBackAccount;  // what the next lobby logs on with; null: no parameters
};
const tagUpdaterCase kUpdaterCases[] = {
    {"Plain", L"player1", L"123456", L"player1"},
    {"Chinese", L"测试玩家", L"密码888", L"测试玩家"},
    {"Capitals", L"Player_1", L"Pass word", L"player_1"},
    {"BlankInTheAccount", L"ab cd", L"123456", nullptr},
};

class PlazaLogonUpdater : public PlazaLogon, public ::testing::WithParamInterface<tagUpdaterCase> {
protected:
    void TearDown() override {
        g_SystemOption.m_bCommandLineLogon = false;
        g_SystemOption.m_szCommandLineAccounts[0] = 0;
        g_SystemOption.m_szCommandLinePassword[0] = 0;
        PlazaLogon::TearDown();
    }
};

TEST_P(PlazaLogonUpdater, UpdateNoticeHandsTheAccountToTheNextLobby) {
    const tagUpdaterCase& Case = GetParam();
    ASSERT_TRUE(StartServer("\"update\""));
    CPlazaViewItem* pPlaza = StartLobby();
    ASSERT_NE(nullptr, pPlaza);
    TypeAndLogon(pPlaza, Case.pszAccount, Case.pszPassword);
    zqtest::PumpUntil([&] { return !g_Updates.empty(); }, 20000);
    zqtest::Pump(200);
    ASSERT_EQ(1u, g_Updates.size());
    // The lobby closes.
    EXPECT_EQ(nullptr, m_pFrame->GetSafeHwnd());
    if (Case.pszBackAccount == nullptr) {
        EXPECT_EQ(L"HallPatcher.exe|(none)", g_Updates[0]);
        return;
    }
    const std::wstring Prefix = L"HallPatcher.exe|/AccountsToken:" + std::wstring(Case.pszAccount) + L" /PasswordToken:";
    ASSERT_EQ(Prefix, g_Updates[0].substr(0, Prefix.size()));
    // Never the password itself.
    EXPECT_EQ(std::wstring::npos, g_Updates[0].find(Case.pszPassword, Prefix.size()));

    // The updater's restart of the lobby, then the lobby's start-up.
    std::wstring Parameters = g_Updates[0].substr(g_Updates[0].find(L'|') + 1);
    CString Arguments = BuildLobbyArguments(Parameters.c_str(), L"NoUpdate");
    CString Account, Token, Update;
    ParseCommandLine(Arguments, Account, Token, Update);
    EXPECT_STREQ(Case.pszBackAccount, Account);
    EXPECT_STREQ(L"NoUpdate", Update);
    g_SystemOption.m_bCommandLineLogon = false;
    ApplyCommandLine(Arguments, m_Folder.c_str(), L"Korvel");
    EXPECT_TRUE(g_SystemOption.m_bCommandLineLogon);
    EXPECT_STREQ(Case.pszBackAccount, g_SystemOption.m_szCommandLineAccounts);
    EXPECT_STREQ(Case.pszPassword, g_SystemOption.m_szCommandLinePassword);
}

INSTANTIATE_TEST_SUITE_P(Accounts, PlazaLogonUpdater, ::testing::ValuesIn(kUpdaterCases),
                         [](const ::testing::TestParamInfo<tagUpdaterCase>& Info) { return Info.param.pszName; });

TEST_F(PlazaLogon, CancelOfTheStatusPopupReturnsToTheDialog) {
    // No host listens: the rounds go on until the cancel.
    ASSERT_TRUE(StartServer("", "", L"127.0.0.2", L"127.0.0.3", L"127.0.0.4"));
    CPlazaViewItem* pPlaza = StartLobby();
    ASSERT_NE(nullptr, pPlaza);
    TypeAndLogon(pPlaza, L"player1", L"123456");
    zqtest::PumpUntil([&] { return pPlaza->m_wFailedHosts >= 4; }, 20000);
    EXPECT_GE(pPlaza->m_wFailedHosts, 4);
    EXPECT_FALSE(LogonDialogVisible(pPlaza));
    pPlaza->SendMessage(WM_STATUS_CANCEL, 2, 0);  // another code is ignored
    EXPECT_FALSE(LogonDialogVisible(pPlaza));
    pPlaza->SendMessage(WM_STATUS_CANCEL, 1, 0);
    zqtest::Pump(300);
    EXPECT_TRUE(LogonDialogVisible(pPlaza));
    EXPECT_TRUE(g_Boxes.empty());
}

// Registering from the logon dialog. The register dialog runs modally from
// the register button; a thread timer plays the player in its loop: once the
// dialog stands and its own connection has settled, it fills the boxes and
// posts OK or cancel, or (uEnd 0) leaves the account box and waits for the
// server's answer to end the dialog. The script gives up (cancel) after a
// bounded number of ticks, so the loop always ends.
struct tagRegisterScript {
    CDlgLogon* pLogon;
    const wchar_t* pszAccount;
    const wchar_t* pszPassword;
    bool bFemale;
    UINT uEnd;  // IDOK, IDCANCEL or 0
    bool bRan;
    bool bLogonHidden;  // the logon dialog was hidden while the register dialog ran
    int nTicks;
};
tagRegisterScript* g_pRegisterScript = nullptr;
const int kRegisterScriptTicks = 3000;

VOID CALLBACK RegisterScriptTimer(HWND, UINT, UINT_PTR uTimer, DWORD) {
    tagRegisterScript* p = g_pRegisterScript;
    if (p == nullptr) return;
    CDlgRegister& Dlg = p->pLogon->m_DlgRegister;
    HWND hDlg = Dlg.GetSafeHwnd();
    if (p->bRan) {
        // Waiting for the server's answer to end the dialog.
        if (hDlg == nullptr || ++p->nTicks >= kRegisterScriptTicks) {
            KillTimer(nullptr, uTimer);
            if (hDlg != nullptr) PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
        }
        return;
    }
    IClientSocket* pSocket = Dlg.GetClientSocket();
    bool bReady = hDlg != nullptr && IsWindowVisible(hDlg) && pSocket != nullptr &&
                  pSocket->GetSocketStatus() != SocketConnecting;
    if (!bReady && ++p->nTicks < kRegisterScriptTicks) return;
    p->bRan = true;
    bool bWait = bReady && p->uEnd == 0;
    if (!bWait) KillTimer(nullptr, uTimer);
    if (hDlg == nullptr) return;
    if (!bReady) {
        PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    p->bLogonHidden = !IsWindowVisible(p->pLogon->GetSafeHwnd());
    if (bWait) {
        p->nTicks = 0;
        SetDlgItemTextW(hDlg, IDC_REGISTER_ACCOUNT, p->pszAccount);
        SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDC_REGISTER_ACCOUNT, EN_KILLFOCUS),
                     (LPARAM)GetDlgItem(hDlg, IDC_REGISTER_ACCOUNT));
        return;
    }
    SetDlgItemTextW(hDlg, IDC_REGISTER_ACCOUNT, p->pszAccount);
    SetDlgItemTextW(hDlg, IDC_REGISTER_PASSWORD, p->pszPassword);
    SetDlgItemTextW(hDlg, IDC_REGISTER_CONFIRM, p->pszPassword);
    SetDlgItemTextW(hDlg, IDC_REGISTER_REFERRER, L"推荐人A");
    if (p->bFemale) {
        CheckDlgButton(hDlg, IDC_REGISTER_MALE, BST_UNCHECKED);
        CheckDlgButton(hDlg, IDC_REGISTER_FEMALE, BST_CHECKED);
    }
    PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(p->uEnd, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, p->uEnd));
}

class PlazaRegister : public PlazaLogon {
protected:
    void TearDown() override {
        g_pRegisterScript = nullptr;
        PlazaLogon::TearDown();
    }
    // Presses the register button; the script answers the register dialog.
    void Register(CPlazaViewItem* pPlaza, tagRegisterScript& Script) {
        CDlgLogon& Logon = pPlaza->GetLogonDialog();
        Script.pLogon = &Logon;
        g_pRegisterScript = &Script;
        SetTimer(nullptr, 0, 20, RegisterScriptTimer);
        HWND hButton = ::GetDlgItem(Logon.GetSafeHwnd(), IDC_LOGON_REGISTER);
        ASSERT_NE(nullptr, hButton);
        EXPECT_TRUE(IsWindowVisible(hButton));
        Logon.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGON_REGISTER, BN_CLICKED), (LPARAM)hButton);
        zqtest::PumpUntil([&] { return Script.bRan && Logon.m_cbRegisterRunning == FALSE; }, 90000);
        ASSERT_TRUE(Script.bRan);
        EXPECT_TRUE(Script.bLogonHidden);
    }
};

TEST_F(PlazaRegister, NewAccountIsRegisteredAndLoggedOn) {
    // The register dialog's account-check connection first, then the plaza's.
    ASSERT_TRUE(StartServer("\"register\", \"normal\""));
    CPlazaViewItem* pPlaza = StartLobby();
    ASSERT_NE(nullptr, pPlaza);
    tagRegisterScript Script = {nullptr, L"newplayer9", L"x9k2m7", true, IDOK};
    Register(pPlaza, Script);
    WaitOutcome(pPlaza);
    ASSERT_TRUE(pPlaza->IsLogonPlaza()) << m_Server.LogText();
    ASSERT_TRUE(m_Server.WaitDone(20000));

    // The register request on the plaza's connection, byte for byte.
    std::vector<zqtest::ServerPacket> Packets = m_Server.Packets(2);
    ASSERT_EQ(1u, Packets.size()) << m_Server.LogText();
    EXPECT_EQ(1, Packets[0].wMainCmdID);
    EXPECT_EQ(3, Packets[0].wSubCmdID);
    std::vector<BYTE> Expected(324, 0);
    Expected[0] = 3;  // the face of a female registration
    memcpy(&Expected[2], L"推荐人A", 4 * 2);
    Expected[66] = 1;
    DWORD dwStation = (DWORD)g_GlobalUnits.GetStationID(), dwVersion = 10;
    memcpy(&Expected[68], &dwStation, 4);
    memcpy(&Expected[72], &dwVersion, 4);
    memcpy(&Expected[76], L"newplayer9", 10 * 2);
    wchar_t szDigest[MD5_RESULT_SIZE];
    CZQEncrypt::MD5Encrypt(L"x9k2m7", szDigest);
    memcpy(&Expected[140], szDigest, 32 * 2);
    PutMachineItem(Expected, 308);
    EXPECT_EQ(zqtest::ToHex(Expected), zqtest::ToHex(Packets[0].Data));

    // The new account is the logged-on user and is remembered.
    const tagLogonUser& User = g_GlobalUnits.m_LogonUser;
    EXPECT_EQ(10004u, User.dwUserID);
    EXPECT_EQ(1, User.cbGender);
    EXPECT_STREQ(L"newplayer9", User.szAccounts);
    EXPECT_STREQ(szDigest, User.szPasswordToken);
    EXPECT_TRUE(m_pFrame->IsWindowVisible());
    EXPECT_EQ(nullptr, pPlaza->GetLogonDialog().GetSafeHwnd());
    EXPECT_TRUE(m_Server.ClosedBy(2, "client")) << m_Server.LogText();
    EXPECT_TRUE(g_Boxes.empty());
    EXPECT_STREQ(L"newplayer9", AfxGetApp()->GetProfileString(L"OptionLogon", L"LastAccount", L""));
    EXPECT_STREQ(L"newplayer9", ReadUserValue(10004, L"UserAccount"));
    // Both connections took only what they expected.
    EXPECT_EQ(std::string::npos, m_Server.LogText().find("unexpected packet")) << m_Server.LogText();
}

TEST_F(PlazaRegister, TakenAccountShowsTheServersTextThenALogonGoesOut) {
    ASSERT_TRUE(StartServer("\"register\", \"normal\", \"normal\""));
    CPlazaViewItem* pPlaza = StartLobby();
    ASSERT_NE(nullptr, pPlaza);
    tagRegisterScript Script = {nullptr, L"player1", L"x9k2m7", false, IDOK};
    Register(pPlaza, Script);
    zqtest::PumpUntil([&] { return m_Server.ClosedBy(2, "client") || m_Server.ClosedBy(2, "server"); }, 20000);
    WaitOutcome(pPlaza);
    EXPECT_FALSE(pPlaza->IsLogonPlaza());
    EXPECT_TRUE(LogonDialogVisible(pPlaza));
    EXPECT_FALSE(m_pFrame->IsWindowVisible());
    EXPECT_EQ(std::vector<std::wstring>{L"Korvel|该帐号已经被注册，请换一个帐号名字！"}, g_Boxes);
    std::vector<zqtest::ServerPacket> Packets = m_Server.Packets(2);
    ASSERT_EQ(1u, Packets.size());
    EXPECT_EQ(3, Packets[0].wSubCmdID);
    EXPECT_EQ(0u, g_GlobalUnits.m_LogonUser.dwUserID);
    // Still in register mode until OK: no account for the updater.
    CString strAccount, strPassword;
    EXPECT_FALSE(pPlaza->GetLogonDialog().GetLogonAccount(strAccount, strPassword));

    // OK logs on with what the boxes hold: a logon request, not a register one.
    g_Boxes.clear();
    TypeAndLogon(pPlaza, L"player1", L"123456");
    WaitOutcome(pPlaza);
    ASSERT_TRUE(pPlaza->IsLogonPlaza()) << m_Server.LogText();
    Packets = m_Server.Packets(3);
    ASSERT_EQ(1u, Packets.size());
    EXPECT_EQ(1, Packets[0].wSubCmdID);
    EXPECT_EQ(10001u, g_GlobalUnits.m_LogonUser.dwUserID);
    EXPECT_TRUE(g_Boxes.empty());
}

TEST_F(PlazaRegister, CancelledRegisterShowsTheLogonDialogAgain) {
    ASSERT_TRUE(StartServer("\"register\""));
    CPlazaViewItem* pPlaza = StartLobby();
    ASSERT_NE(nullptr, pPlaza);
    tagRegisterScript Script = {nullptr, L"newplayer9", L"x9k2m7", false, IDCANCEL};
    Register(pPlaza, Script);
    zqtest::Pump(300);
    EXPECT_TRUE(LogonDialogVisible(pPlaza));
    EXPECT_FALSE(pPlaza->GetLogonDialog().m_cbRegisterMode);
    EXPECT_FALSE(pPlaza->IsLogonPlaza());
    EXPECT_TRUE(g_Boxes.empty());
    // Only the register dialog's own connection was made.
    ASSERT_TRUE(m_Server.WaitDone(20000));
    EXPECT_TRUE(m_Server.Packets(2).empty());
}

// The updater stand-in's command lines ("PatcherCalls.txt" in its folder),
// waiting up to ms for a first whole line.
std::vector<std::string> PatcherCalls(const std::wstring& Folder, DWORD ms) {
    std::wstring Path = Folder + L"PatcherCalls.txt";
    std::string Text;
    zqtest::PumpUntil(
        [&] {
            Text.clear();
            HANDLE h = CreateFileW(Path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
            if (h == INVALID_HANDLE_VALUE) return false;
            char sz[4096];
            DWORD dw = 0;
            ReadFile(h, sz, sizeof(sz), &dw, nullptr);
            CloseHandle(h);
            Text.assign(sz, dw);
            return Text.find('\n') != std::string::npos;
        },
        ms);
    std::vector<std::string> Lines;
    std::string Line;
    for (char c : Text) {
        if (c == '\n') {
            Lines.push_back(Line);
            Line.clear();
        } else if (c != '\r') {
            Line += c;
        }
    }
    return Lines;
}

// The suite's recording services with the platform's shell: the updater is
// really started.
class CShellServices : public lobbytest::CRecordingServices {
public:
    void OpenAddress(const wchar_t* pszAddress) override { CLobbyServices::OpenAddress(pszAddress); }
};

TEST_F(PlazaRegister, UpdateNoticeDuringRegistrationEndsTheLobby) {
    ASSERT_TRUE(StartServer("\"register_update\""));
    CShellServices Shell;
    // The updater is the stand-in that records how it was started; the shell
    // starts it as the lobby would.
    ASSERT_TRUE(CopyFileW((zqtest::TestDir() + L"PatcherStandIn.exe").c_str(), (m_Folder + L"HallPatcher.exe").c_str(),
                          FALSE));
    CPlazaViewItem* pPlaza = StartLobby();
    ASSERT_NE(nullptr, pPlaza);
    CWinApp* pApp = AfxGetApp();
    pApp->m_pMainWnd = m_pFrame;  // as the lobby's application has it
    CDlgLogon& Logon = pPlaza->GetLogonDialog();
    tagRegisterScript Script = {nullptr, L"newplayer9", L"x9k2m7", false, 0};
    Register(pPlaza, Script);
    EXPECT_TRUE(Logon.m_DlgRegister.IsCloseLobby());
    EXPECT_EQ(nullptr, Logon.m_DlgRegister.GetSafeHwnd());
    EXPECT_EQ(nullptr, Logon.GetSafeHwnd());
    // The lobby ends: the main frame closes.
    zqtest::PumpUntil([&] { return m_pFrame->GetSafeHwnd() == nullptr; }, 20000);
    EXPECT_EQ(nullptr, m_pFrame->GetSafeHwnd());
    pApp->m_pMainWnd = nullptr;
    EXPECT_EQ(std::vector<std::wstring>{L"温馨提示|您的大厅需要更新才可以继续注册，点击确定开始更新"}, g_Boxes);
    // The updater started without parameters.
    EXPECT_EQ(std::vector<std::string>{""}, PatcherCalls(m_Folder, 30000));
    // No logon or register request went out.
    ASSERT_TRUE(m_Server.WaitDone(20000));
    std::string Log = m_Server.LogText();
    EXPECT_NE(std::string::npos, Log.find("check account=newplayer9")) << Log;
    EXPECT_TRUE(m_Server.Packets(2).empty()) << Log;
    EXPECT_TRUE(g_Updates.empty());
}

// The success record's decoder on its own: bounds, unknown types, a cut tail.
std::vector<BYTE> Item(BYTE cbType, const std::vector<BYTE>& Data) {
    std::vector<BYTE> Bytes = {(BYTE)Data.size(), (BYTE)(Data.size() >> 8), cbType, 0};
    Bytes.insert(Bytes.end(), Data.begin(), Data.end());
    return Bytes;
}
std::vector<BYTE> TextData(const wchar_t* psz) {
    std::vector<BYTE> Data((wcslen(psz) + 1) * 2);
    memcpy(Data.data(), psz, Data.size());
    return Data;
}

TEST(LogonSuccessDecoder, FixedFieldsItemsAndBounds) {
    std::vector<BYTE> Body(72, 0);
    Body[0] = 2;
    Body[4] = 0x11;  // user id 0x2211
    Body[5] = 0x22;
    Body[64] = 9;  // match data missing: any non-zero is 1
    for (const auto& Part : {Item(3, TextData(L"甲乙")), Item(29, std::vector<BYTE>(34, '1')),
                             Item(29, TextData(L"1.2.3.4")), Item(99, {1, 2}), Item(30, {}),
                             Item(31, std::vector<BYTE>(40, 'a')), Item(35, std::vector<BYTE>(300, 'w')),
                             Item(28, std::vector<BYTE>(10, 'x'))})
        Body.insert(Body.end(), Part.begin(), Part.end());
    Body.resize(Body.size() - 3);  // the last item is cut: the walk ends before it

    tagLogonSuccessResult Result;
    ASSERT_TRUE(DecodeLogonSuccess(Body.data(), (WORD)Body.size(), Result));
    EXPECT_EQ(2, Result.LogonUser.cbGender);
    EXPECT_EQ(0x2211u, Result.LogonUser.dwUserID);
    EXPECT_EQ(1, Result.LogonUser.cbMatchDataMissing);
    EXPECT_STREQ(L"甲乙", Result.LogonUser.szAccounts);
    EXPECT_STREQ(L"1.2.3.4", Result.LogonUser.szThisLogonIP);
    EXPECT_STREQ(L"", Result.LogonUser.szLastLogonIP);
    EXPECT_EQ(19u, wcslen(Result.LogonUser.szLastLogonTime));  // 40 bytes, the last character forced to 0
    EXPECT_TRUE(Result.bWebSiteRoot);
    EXPECT_EQ(63u, wcslen(Result.szWebSiteRoot));  // taken up to its bound
    EXPECT_STREQ(L"", Result.LogonUser.szExtraText);

    EXPECT_FALSE(DecodeLogonSuccess(Body.data(), 71, Result));
    EXPECT_TRUE(DecodeLogonSuccess(Body.data(), 72, Result));
}

// The information panels on the page: the web-information results fed
// through the worker's result store and posted to the page as the worker
// does; the timers the page arms are recorded.
class CRecordingPlaza : public CPlazaViewItem {
public:
    std::vector<std::pair<UINT_PTR, UINT>> Timers;
    // "paint <update rectangle>" and "erase" as the page gets them.
    std::vector<std::wstring> Paints;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT) {
            RECT rc = {};
            ::GetUpdateRect(m_hWnd, &rc, FALSE);
            Paints.push_back(L"paint " + std::to_wstring(rc.left) + L" " + std::to_wstring(rc.top) + L" " +
                             std::to_wstring(rc.right) + L" " + std::to_wstring(rc.bottom));
        } else if (message == WM_ERASEBKGND) {
            Paints.push_back(L"erase");
        }
        return CPlazaViewItem::WindowProc(message, wParam, lParam);
    }
    void SetPageTimer(UINT_PTR nIDEvent, UINT uElapse) override {
        Timers.push_back({nIDEvent, uElapse});
        CPlazaViewItem::SetPageTimer(nIDEvent, uElapse);
    }
    void Fire(UINT_PTR nIDEvent) { OnTimer(nIDEvent); }
    void DrawPanel(CDC* pDC) { DrawChampionPanel(pDC); }
    CString NoticeText() {
        CString strText;
        m_NoticeEdit.GetWindowText(strText);
        strText.Replace(L"\r\n", L"\r");
        return strText;
    }
};

class PlazaWebInfo : public PlazaLogon {
protected:
    void SetUp() override {
        PlazaLogon::SetUp();
        for (DWORD dwCode = 0; dwCode < WEB_INFO_CODE_COUNT; dwCode++)
            g_GlobalUnits.GetWebInfoThread().SetFetchResult(dwCode, L"");
        ASSERT_TRUE(m_Page.Create(IDD_PLAZA, CWnd::GetDesktopWindow()));
        // The page's own logon dialog is not wanted here.
        MSG msg;
        while (::PeekMessageW(&msg, m_Page.GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE)) {}
    }
    void TearDown() override {
        if (m_Page.GetSafeHwnd() != nullptr) m_Page.DestroyWindow();
        for (DWORD dwCode = 0; dwCode < WEB_INFO_CODE_COUNT; dwCode++)
            g_GlobalUnits.GetWebInfoThread().SetFetchResult(dwCode, L"");
        PlazaLogon::TearDown();
    }
    // A result arrives: stored, posted, and the page's queue served.
    void Deliver(DWORD dwCode, const wchar_t* pszResult) {
        g_GlobalUnits.GetWebInfoThread().SetFetchResult(dwCode, pszResult);
        ASSERT_TRUE(m_Page.PostMessage(WM_WEB_INFO_RESULT, dwCode, 0));
        MSG msg;
        while (::PeekMessageW(&msg, m_Page.GetSafeHwnd(), WM_WEB_INFO_RESULT, WM_WEB_INFO_RESULT, PM_REMOVE))
            ::DispatchMessageW(&msg);
    }
    // The information host of the program folder is the local web site.
    void UseWebSite(const zqtest::CScriptedServer& Site) {
        std::wstring Folder = zqtest::ScratchDir(L"PlazaWebInfoFolder");
        CreateDirectoryW((Folder + L"LobbyConfig").c_str(), nullptr);
        ASSERT_TRUE(zqtest::CopyFiles(zqtest::BinDir() + L"DefaultAd", Folder + L"DefaultAd", L"*.png"));
        std::wstring Host = L"127.0.0.1:" + std::to_wstring(Site.GetPort());
        WritePrivateProfileStringW(L"InfoServer", L"InfoHost", Host.c_str(), (Folder + L"LobbyConfig\\ServerInfo.ini").c_str());
        ASSERT_TRUE(g_GlobalUnits.SetProgramFolder(Folder.c_str()));
    }
    // The page shown at the size of the frame's content area and painted;
    // what it recorded so far is dropped.
    void ShowPainted() {
        m_Page.SetWindowPos(nullptr, 0, 0, 1024, 606, SWP_NOZORDER | SWP_NOACTIVATE);
        m_Page.ShowWindow(SW_SHOWNOACTIVATE);
        m_Page.UpdateWindow();
        zqtest::Pump(50);
        m_Page.UpdateWindow();
        m_Page.Paints.clear();
        m_Page.Timers.clear();
    }
    typedef std::vector<std::pair<UINT_PTR, UINT>> TimerList;
    CRecordingPlaza m_Page;
};

TEST_F(PlazaWebInfo, EachResultArmsItsTimer) {
    Deliver(WEB_INFO_WINNER_LIST, L"");
    Deliver(WEB_INFO_SHORT_MESSAGE_COUNT, L"3");
    Deliver(WEB_INFO_AWARDS_COUNT, L"7");
    Deliver(WEB_INFO_SYSTEM_MESSAGE, L"1:1,a");   // one notice: no rotation
    Deliver(9, L"");                              // unknown: nothing
    EXPECT_EQ((TimerList{{1, 30000}, {3, 30000}, {4, 60000}}), m_Page.Timers);
    for (UINT_PTR nID : {1, 3, 4}) EXPECT_TRUE(m_Page.KillTimer(nID)) << nID;
    EXPECT_FALSE(m_Page.KillTimer(2));
}

TEST_F(PlazaWebInfo, NoticesRotateWithTheirDelaysAndTheLastStays) {
    Deliver(WEB_INFO_SYSTEM_MESSAGE, L"6:1,abcdef4:2,wxyz3:3,a#b");
    EXPECT_STREQ(L"    abcdef", m_Page.NoticeText());
    m_Page.Fire(2);
    EXPECT_STREQ(L"    wxyz", m_Page.NoticeText());
    m_Page.Fire(2);
    EXPECT_STREQ(L"    a\rb", m_Page.NoticeText());
    EXPECT_FALSE(m_Page.KillTimer(2));   // the last stays
    m_Page.Fire(2);
    EXPECT_STREQ(L"    a\rb", m_Page.NoticeText());
    EXPECT_EQ((TimerList{{2, 120000}, {2, 180000}}), m_Page.Timers);

    // A new message starts again at its first notice; a broken one shows none.
    m_Page.Timers.clear();
    Deliver(WEB_INFO_SYSTEM_MESSAGE, L"4:2,wxyz0:5,x");
    EXPECT_STREQ(L"    wxyz", m_Page.NoticeText());
    EXPECT_TRUE(m_Page.Timers.empty());
}

TEST_F(PlazaWebInfo, CountsAreTakenOnlyFromNumbers) {
    struct {
        DWORD dwCode;
        const wchar_t* pszResult;
        WORD wWebCount;
        DWORD dwMedal;
    } const kCases[] = {
        {WEB_INFO_SHORT_MESSAGE_COUNT, L"5", 5, 20},
        {WEB_INFO_SHORT_MESSAGE_COUNT, L"0", 0, 20},     // no unread message left
        {WEB_INFO_SHORT_MESSAGE_COUNT, L"4", 4, 20},
        {WEB_INFO_SHORT_MESSAGE_COUNT, L"abc", 4, 20},   // not a number: kept
        {WEB_INFO_SHORT_MESSAGE_COUNT, L"", 4, 20},
        {WEB_INFO_AWARDS_COUNT, L"20", 4, 20},
        {WEB_INFO_AWARDS_COUNT, L"35", 4, 35},
        {WEB_INFO_AWARDS_COUNT, L"", 4, 35},             // an empty fetch is not 0
        {WEB_INFO_AWARDS_COUNT, L"12x", 4, 35},
        {WEB_INFO_AWARDS_COUNT, L"0", 4, 0},
    };
    g_GlobalUnits.m_LogonUser.wWebCount = 9;
    g_GlobalUnits.m_LogonUser.dwMedal = 20;
    for (const auto& c : kCases) {
        m_Page.Timers.clear();
        Deliver(c.dwCode, c.pszResult);
        std::string Label = std::to_string(c.dwCode) + " " + U8(c.pszResult);
        EXPECT_EQ(c.wWebCount, g_GlobalUnits.m_LogonUser.wWebCount) << Label;
        EXPECT_EQ(c.dwMedal, g_GlobalUnits.m_LogonUser.dwMedal) << Label;
        UINT_PTR nTimer = c.dwCode == WEB_INFO_AWARDS_COUNT ? 4 : 3;
        EXPECT_EQ((TimerList{{nTimer, nTimer == 4 ? 60000u : 30000u}}), m_Page.Timers) << Label;
    }
}

// The medal count changed: the games of the rooms where the own user sits,
// and of the match rooms, get the own user's score with the new count; an
// unchanged, empty or broken count pushes nothing.
// The open rooms are offered each tray notification first, in slot order;
// the first that shows a pending message ends the handling.
TEST_F(PlazaWebInfo, TrayNotificationsGoToTheRoomsFirst) {
    using lobbytest::CFakeRoom;
    CDlgControlBar Bar;
    CFakeRoom First(10, 101, L"kind", L"first"), Pending(10, 102, L"kind", L"pending"), Last(10, 103, L"kind", L"last");
    Bar.m_pRoomViewItem[1] = &First;
    Bar.m_pRoomViewItem[2] = &Pending;
    Bar.m_pRoomViewItem[4] = &Last;
    struct {
        bool bPending;
        UINT uMessage;
        std::vector<std::wstring> Offered;
    } const kCases[] = {
        {true, WM_LBUTTONDBLCLK, {L"tray first 515", L"tray pending 515"}},
        {true, WM_LBUTTONDOWN, {L"tray first 513", L"tray pending 513"}},
        {false, WM_MOUSEMOVE, {L"tray first 512", L"tray pending 512", L"tray last 512"}},
    };
    zqtest::TakeLog();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.uMessage);
        Pending.m_bTrayPending = c.bPending;
        m_Page.SendMessage(WM_TRAY_ICON_NOTIFY, 199, c.uMessage);
        EXPECT_EQ(c.Offered, zqtest::TakeLog());
    }
    for (int i = 0; i < MAX_ROOM_VIEW_ITEM; i++) Bar.m_pRoomViewItem[i] = nullptr;
}

TEST_F(PlazaWebInfo, MedalChangeSendsTheScoreToSeatedAndMatchRooms) {
    using lobbytest::CFakeRoom;
    using lobbytest::CFakeUserItem;
    struct {
        const wchar_t* pszName;   // null: the slot is empty
        bool bOwnUser;
        WORD wTableID;
        WORD wGameGenre;
    } const kRooms[MAX_ROOM_VIEW_ITEM] = {
        {L"seated", true, 3, 0},
        {L"match", true, INVALID_TABLE, GAME_GENRE_MATCH},
        {L"standing", true, INVALID_TABLE, 0},
        {nullptr, false, 0, 0},
        {L"unknown", false, 0, GAME_GENRE_MATCH},   // the own user not announced yet
        {L"table0", true, 0, 1},
    };
    CDlgControlBar Bar;
    std::vector<std::unique_ptr<CFakeRoom>> Rooms;
    std::vector<std::unique_ptr<CFakeUserItem>> Users;
    for (int i = 0; i < MAX_ROOM_VIEW_ITEM; i++) {
        if (kRooms[i].pszName == nullptr) continue;
        Rooms.emplace_back(new CFakeRoom(10, (WORD)(100 + i), L"kind", kRooms[i].pszName));
        Rooms.back()->m_wGameGenre = kRooms[i].wGameGenre;
        if (kRooms[i].bOwnUser) {
            Users.emplace_back(new CFakeUserItem(10001, kRooms[i].wTableID));
            Rooms.back()->m_pMeUserItem = Users.back().get();
        }
        Bar.m_pRoomViewItem[i] = Rooms.back().get();
    }

    struct {
        const wchar_t* pszResult;
        std::vector<std::wstring> Pushed;
    } const kCases[] = {
        {L"35", {L"score seated 10001 medal 35", L"score match 10001 medal 35", L"score table0 10001 medal 35"}},
        {L"35", {}},   // unchanged
        {L"", {}},     // a failed or empty fetch is not 0 medals
        {L"x", {}},
        {L"0", {L"score seated 10001 medal 0", L"score match 10001 medal 0", L"score table0 10001 medal 0"}},
    };
    g_GlobalUnits.m_LogonUser.dwMedal = 20;
    zqtest::TakeLog();
    for (const auto& c : kCases) {
        m_Page.Timers.clear();
        Deliver(WEB_INFO_AWARDS_COUNT, c.pszResult);
        EXPECT_EQ(c.Pushed, zqtest::TakeLog()) << U8(c.pszResult);
        EXPECT_EQ((TimerList{{IDT_MEDAL_COUNT, MEDAL_COUNT_PERIOD}}), m_Page.Timers) << U8(c.pszResult);
    }
    for (CRoomPage*& pRoom : Bar.m_pRoomViewItem) pRoom = nullptr;
}

// The winner list: a 404 leaves the panel as it is and still asks again after
// 30 s; the next fetch brings the list, which repaints the panel (its
// rectangle only, without erasing) and arms the timer again.
TEST_F(PlazaWebInfo, FailedWinnerFetchStillRefreshesThePanel) {
    const wchar_t* pszList = L"3#10001#0#雀神小王#5#广州#12#3400#第1期#雀神小王#120#第2期#牌王阿明#90#第3期#老李#75#";
    zqtest::CScriptedServer Site;
    ASSERT_TRUE(Site.Start(webtest::Scenario("{\"path\": \"/GetWinnerList.aspx\", \"status\": 404, \"times\": 1},"
                                             "{\"path\": \"/GetWinnerList.aspx\", \"body\": \"" +
                                                 U8(pszList) + "\"}",
                                             2),
                           L"PlazaWinnerRefresh", "webinfo.py"));
    UseWebSite(Site);
    g_GlobalUnits.m_LogonUser.dwUserID = 4321;
    g_GlobalUnits.m_LogonUser.dwStationID = 5;
    ShowPainted();

    ASSERT_TRUE(g_GlobalUnits.PostWebInfoRequest(WEB_INFO_WINNER_LIST));
    ASSERT_TRUE(zqtest::PumpUntil([&] { return !m_Page.Timers.empty(); }, 20000)) << Site.LogText();
    m_Page.UpdateWindow();
    EXPECT_EQ((TimerList{{IDT_WINNER_LIST, WINNER_LIST_PERIOD}}), m_Page.Timers);
    EXPECT_TRUE(m_Page.Paints.empty());
    EXPECT_STREQ(L"", g_GlobalUnits.GetWebInfoThread().GetFetchResult(WEB_INFO_WINNER_LIST));

    m_Page.Fire(IDT_WINNER_LIST);
    ASSERT_TRUE(zqtest::PumpUntil([&] { return m_Page.Timers.size() >= 2; }, 20000)) << Site.LogText();
    m_Page.UpdateWindow();
    EXPECT_EQ((TimerList{{IDT_WINNER_LIST, WINNER_LIST_PERIOD}, {IDT_WINNER_LIST, WINNER_LIST_PERIOD}}),
              m_Page.Timers);
    EXPECT_EQ((std::vector<std::wstring>{L"paint 740 84 1012 404"}), m_Page.Paints);
    EXPECT_STREQ(pszList, g_GlobalUnits.GetWebInfoThread().GetFetchResult(WEB_INFO_WINNER_LIST));
    EXPECT_TRUE(Site.WaitDone());
    EXPECT_EQ((std::vector<std::string>{"/GetWinnerList.aspx?UserStationID=5", "/GetWinnerList.aspx?UserStationID=5"}),
              webtest::Requests(Site));
    Deliver(WEB_INFO_SYSTEM_MESSAGE, L"27:1,欢迎来到Korvel#今晚八点比赛");
    SaveShot(m_Page.GetSafeHwnd(), L"PlazaChampionPanel");
}

// After a log-off the refresh timers ask for nothing; the next logon asks
// afresh.
TEST_F(PlazaWebInfo, RefreshTimersAskNothingAfterLogOff) {
    zqtest::CScriptedServer Site;
    ASSERT_TRUE(Site.Start(webtest::Scenario("", 0, 3), L"PlazaLoggedOff", "webinfo.py"));
    UseWebSite(Site);
    g_GlobalUnits.m_LogonUser.dwUserID = 0;
    for (UINT_PTR nID : {IDT_WINNER_LIST, IDT_SHORT_MESSAGE_COUNT, IDT_MEDAL_COUNT}) {
        m_Page.SetPageTimer(nID, 60000);
        m_Page.Fire(nID);
        EXPECT_FALSE(m_Page.KillTimer(nID)) << nID;
    }
    EXPECT_TRUE(zqtest::PumpUntil([&] { return !g_GlobalUnits.GetWebInfoThread().IsRuning(); }, 5000));
    EXPECT_TRUE(Site.WaitDone(10000));
    EXPECT_TRUE(webtest::Requests(Site).empty()) << Site.LogText();
}

TEST_F(PlazaWebInfo, ChampionPanelIsDrawnFromTheWinnerList) {
    CClientDC ScreenDC(nullptr);
    CDC MemDC;
    ASSERT_TRUE(MemDC.CreateCompatibleDC(&ScreenDC));
    CBitmap Bitmap;
    ASSERT_TRUE(Bitmap.CreateCompatibleBitmap(&ScreenDC, 1024, 420));
    CBitmap* pOld = MemDC.SelectObject(&Bitmap);
    const CRect rcPanel = CChampionPanel::GetPanelRect();
    auto CountInk = [&](const wchar_t* pszList, CRect* prcInk) {
        g_GlobalUnits.GetWebInfoThread().SetFetchResult(WEB_INFO_WINNER_LIST, pszList);
        MemDC.FillSolidRect(0, 0, 1024, 420, RGB(0x40, 0x40, 0x40));
        m_Page.DrawPanel(&MemDC);
        int nInk = 0;
        prcInk->SetRectEmpty();
        for (int y = 0; y < 420; y++)
            for (int x = 0; x < 1024; x++)
                if (MemDC.GetPixel(x, y) != RGB(0x40, 0x40, 0x40)) {
                    nInk++;
                    prcInk->UnionRect(prcInk, CRect(x, y, x + 1, y + 1));
                }
        return nInk;
    };
    CRect rcInk;
    EXPECT_EQ(0, CountInk(L"", &rcInk));
    EXPECT_GT(CountInk(L"x#1#0#Winner#5#City#12#3400#a#b#c#d#e#f#", &rcInk), 0);
    CRect rcInside;
    rcInside.IntersectRect(&rcInk, &rcPanel);
    EXPECT_EQ(rcInk, rcInside) << "ink outside the panel";
    EXPECT_LT(rcInk.top, 140);        // the header
    EXPECT_GT(rcInk.bottom, 136 + 69 + 20);   // the table's second row
    MemDC.SelectObject(pOld);
}

}  // namespace
