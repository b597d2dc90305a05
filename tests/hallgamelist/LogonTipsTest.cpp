// The register dialog (its input rules, the account check with the local
// logon server, the register request, the update notice) and the logon
// security tip (places from the demo database, how long it stays).
#include "hall/frame/DlgRegister.h"
#include "hall/frame/DlgSecurityTip.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/IPLocation.h"
#include "components/courier/HintMsgBox.h"
#include "hall/frame/ViewItem.h"
#include "controls/SkinResourceManager.h"
#include "shared/baselib/ZQEncrypt.h"
#include "servers/ScriptedServer.h"
#include "support/GlassPixels.h"
#include "support/MessageTrace.h"
#include "support/TitleButtonPixels.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {

// Log of this file's doubles: message boxes, opened addresses and complaints about the missing
// database. Several tests check that it is empty, to prove that nothing was shown or started.
std::vector<std::wstring> g_Calls;

// Logs "Box caption|text|seconds" and presses OK at once, so no test waits for a user. A null
// caption is written as nothing. The seconds are included because the update notice has to carry
// its time limit.
int AnswerBox(const wchar_t* pszText, UINT nSeconds, UINT, const wchar_t* pszCaption) {
    g_Calls.push_back(std::wstring(L"Box ") + (pszCaption != nullptr ? pszCaption : L"") + L"|" + pszText + L"|" +
                      std::to_wstring(nSeconds));
    return IDOK;
}

class CServicesDouble : public CLobbyServices {
public:
    void OpenAddress(const wchar_t* pszAddress) override {
        // Keeps the part after the last backslash, since the folder in front differs between
        // machines: a path ending in "\HallPatcher.exe" is logged as "Open HallPatcher.exe". An
        // address without a backslash is logged whole.
        const wchar_t* pszName = wcsrchr(pszAddress, L'\\');
        g_Calls.push_back(std::wstring(L"Open ") + (pszName != nullptr ? pszName + 1 : pszAddress));
    }
};
CServicesDouble g_Services;

// Replaces the message box of the place lookup, so a missing database leaves an entry in the log
// instead of a window.
int WINAPI RecordMissingBase(HWND, LPCWSTR pszText, LPCWSTR, UINT) {
    g_Calls.push_back(std::wstring(L"Missing ") + pszText);
    return IDOK;
}

// Prepares the lobby's globals for the tests of this file. RegisterDialog builds on it and adds a
// server and a dialog.
class LogonTips : public ::testing::Test {
protected:
    // Writes the configuration and copies the place database before the program folder is set, so
    // they are there whenever the lobby reads them. It runs again for the RegisterDialog fixture.
    static void SetUpTestSuite() {
        // Static, because MFC allows one application object and this function is called once for
        // each fixture.
        static CWinApp s_App(L"LogonTipsTest");
        AfxWinInit(GetModuleHandleW(nullptr), nullptr, (LPTSTR)L"", SW_SHOW);
        m_Folder = zqtest::ScratchDir(L"LogonTips");
        CreateDirectoryW((m_Folder + L"LobbyConfig").c_str(), nullptr);
        std::wstring Ini = m_Folder + L"LobbyConfig\\ServerInfo.ini";
        // Each logon host is the own machine, so the dialog can reach nothing but the scripted
        // server.
        for (const wchar_t* pszKey : {L"Host1", L"Host2", L"Host3"})
            WritePrivateProfileStringW(L"LogonServer", pszKey, L"127.0.0.1", Ini.c_str());
        // The register dialog is expected to offer this code in its referrer box.
        WritePrivateProfileStringW(L"Spreader", L"SpreaderCode", L"推荐人A", Ini.c_str());
        CopyFileW((zqtest::BinDir() + L"ZQWry.Dat").c_str(), (m_Folder + L"ZQWry.Dat").c_str(), FALSE);
        ASSERT_TRUE(g_GlobalUnits.SetProgramFolder(m_Folder.c_str()));
        ASSERT_TRUE(g_GlobalUnits.m_HallResourceModule.LoadComponent());
        g_GlobalUnits.m_HallResourceModule.m_pInterface->FillResourceTable(&g_GlobalUnits.m_HallResourceTable);
        CSkinResourceManager::LoadSkinResource();
        SetInformationAnswerHook(AnswerBox);
        SetLobbyServices(&g_Services);
        CIPLocation::SetMessageBoxFunction(RecordMissingBase);
    }
    void SetUp() override {
        g_Calls.clear();
        // The security flags and the logon time live in this global, so values of an earlier test
        // would change how long the tip stays.
        memset(&g_GlobalUnits.m_LogonUser, 0, sizeof(g_GlobalUnits.m_LogonUser));
    }
    void TearDown() override { zqtest::DrainMessages(); }

    // Kept for the test that moves the database away and back.
    static std::wstring m_Folder;
};
std::wstring LogonTips::m_Folder;

std::wstring Repeat(const wchar_t* psz, int n) {
    std::wstring s;
    for (int i = 0; i < n; i++) s += psz;
    return s;
}

// The length is counted in bytes, with two for each Chinese character, and must be from 4 to 31.
// Fifteen of them make 30 and pass, sixteen make 32 and fail, though 31 Latin letters are fine.
// The characters @, _, the dot and the blank are allowed.
TEST_F(LogonTips, AccountRules) {
    const wchar_t* kEmpty = L"帐号名字不能为空，请重新输入注册帐号！";
    const wchar_t* kShort = L"帐号名字的长度最短为 4 位字符，请重新输入注册帐号！";
    const wchar_t* kLong = L"帐号名字的长度最长为 31 位字符，请重新输入注册帐号！";
    const wchar_t* kChars = L"帐号名字不能包含非法字符(~!#$%^%&*()+=-,?/'\";:[]{}\\|)，请重新输入注册帐号！";
    struct {
        std::wstring Account;
        const wchar_t* pszError;
    } const kCases[] = {
        {L"", kEmpty},
        {L"abc", kShort},
        {L"abcd", nullptr},
        {L"测试玩", nullptr},                 // 6 bytes
        {L"测", kShort},                      // 2 bytes
        {Repeat(L"测", 15), nullptr},         // 30 bytes
        {Repeat(L"测", 16), kLong},           // 32 bytes
        {Repeat(L"a", 31), nullptr},
        {Repeat(L"a", 32), kLong},
        {Repeat(L"a", 300), kLong},
        {L"ab_c.d", nullptr},
        {L"ab@cd", nullptr},
        {L"ab-cd", kChars},
        {L"ab\"cd", kChars},
        {L"ab'cd", kChars},
        {L"ab\\cd", kChars},
        {L"ab|cd", kChars},
        {L"a b c", nullptr},
    };
    for (const auto& Case : kCases) {
        const wchar_t* pszError = CDlgRegister::AccountRuleError(Case.Account.c_str());
        // EXPECT_STREQ takes null as equal to null alone, so an accepted account must give no text
        // at all, not an empty one.
        EXPECT_STREQ(Case.pszError, pszError) << Case.Account.size();
    }
}

// Each rule is tried on its own, with the box that gets the focus and whether the field's hint is
// shown. Lengths are in bytes, so two Chinese characters count 4 and fail while two more digits
// make 6 and pass. The account comparison ignores case.
TEST_F(LogonTips, PasswordRules) {
    const wchar_t* kRun = L"游戏密码不能相同或者连着的字母数字，请重新输入游戏密码！";
    struct {
        const wchar_t* pszPassword;
        const wchar_t* pszError;
        UINT uFocus;
        bool bHint;
    } const kCases[] = {
        {L"", L"游戏密码不能为空，请重新输入游戏密码！", IDC_REGISTER_PASSWORD, true},
        {L"12345", L"游戏密码长度最短为 6 位字符，请重新输入游戏密码！", IDC_REGISTER_CONFIRM, true},
        {L"密码", L"游戏密码长度最短为 6 位字符，请重新输入游戏密码！", IDC_REGISTER_CONFIRM, true},
        {L"密码88", nullptr, IDC_REGISTER_PASSWORD, false},  // 6 bytes
        {L"PLAYER1", L"游戏密码不能和帐号相同，请重新输入游戏密码！", IDC_REGISTER_PASSWORD, false},
        {L"aaaaaa", kRun, IDC_REGISTER_PASSWORD, false},
        {L"123456", kRun, IDC_REGISTER_PASSWORD, false},
        {L"654321", kRun, IDC_REGISTER_PASSWORD, false},
        {L"abcdef", kRun, IDC_REGISTER_PASSWORD, false},
        {L"fedcba", kRun, IDC_REGISTER_PASSWORD, false},
        {L"123457", nullptr, IDC_REGISTER_PASSWORD, false},
        {L"aaaaab", nullptr, IDC_REGISTER_PASSWORD, false},
        {L"pass word", L"密码中不能含有空格字符", IDC_REGISTER_PASSWORD, false},
        {L"x9k2m7", nullptr, IDC_REGISTER_PASSWORD, false},
    };
    for (const auto& Case : kCases) {
        UINT uFocus = 0;
        bool bHint = false;
        const wchar_t* pszError = CDlgRegister::PasswordRuleError(Case.pszPassword, L"player1", &uFocus, &bHint);
        EXPECT_STREQ(Case.pszError, pszError) << wcslen(Case.pszPassword);
        if (Case.pszError == nullptr) continue;
        EXPECT_EQ(Case.uFocus, uFocus) << wcslen(Case.pszPassword);
        EXPECT_EQ(Case.bHint, bHint) << wcslen(Case.pszPassword);
    }
    // A symbol gives 3 at once, even with digits alone, as in "12.34". Letters with digits give 2
    // in either case, a single sort gives 1 and nothing gives 0.
    struct {
        const wchar_t* pszPassword;
        int nStrength;
    } const kStrength[] = {{L"", 0}, {L"123456", 1}, {L"abc123", 2}, {L"ABC123", 2}, {L"abc_123", 3},
                           {L"12.34", 3}, {L"a\"b", 3}, {L"a\\b", 3}, {L"密码", 1}};
    for (const auto& Case : kStrength)
        EXPECT_EQ(Case.nStrength, CDlgRegister::PasswordStrength(Case.pszPassword)) << wcslen(Case.pszPassword);
}

// The reply carries its result in byte 0 and its text, in 16-bit characters, from byte 2. The last
// character is taken as the terminator whatever it holds: three characters "abc" give "ab", and a
// lone "a" gives nothing. An empty body is refused.
TEST_F(LogonTips, AccountCheckReplies) {
    struct {
        std::vector<BYTE> Body;
        bool bAccepted;
        BYTE cbResult;
        std::wstring Text;
    } kCases[] = {
        {{}, false, 0, L""},
        // short bodies: the result and an empty text
        {{0}, true, 0, L""},
        {{1, 0}, true, 1, L""},
        {{0, 0, 'x'}, true, 0, L""},
        {{0, 0, 0, 0}, true, 0, L""},
        {{1, 0, 'a', 0}, true, 1, L""},                     // the last character is the end
        {{0, 0, 'a', 0, 'b', 0, 'c', 0}, true, 0, L"ab"},
        {{0, 0, 'a', 0, 'b', 0, 'c', 0, 0}, true, 0, L"ab"},  // an odd byte is left out
    };
    for (auto& Case : kCases) {
        // A value that no case expects, so a result that was never written shows up.
        BYTE cbResult = 0xEE;
        CString strText(L"unchanged");
        bool bAccepted = DecodeCheckAccountResult(Case.Body.empty() ? nullptr : Case.Body.data(),
                                                  (WORD)Case.Body.size(), cbResult, strText);
        EXPECT_EQ(Case.bAccepted, bAccepted) << Case.Body.size();
        if (!bAccepted) continue;
        EXPECT_EQ(Case.cbResult, cbResult);
        EXPECT_EQ(Case.Text, std::wstring((const wchar_t*)strText));
    }
    // The longest body: 2 bytes and 128 characters, the last of them given up for the end, leaves
    // 127. One byte more is refused, even though an odd byte is otherwise just left out.
    std::vector<BYTE> Long(258, 'a');
    BYTE cbResult = 0;
    CString strText;
    EXPECT_TRUE(DecodeCheckAccountResult(Long.data(), 258, cbResult, strText));
    EXPECT_EQ(127, strText.GetLength());
    Long.push_back('a');
    EXPECT_FALSE(DecodeCheckAccountResult(Long.data(), 259, cbResult, strText));
}

// Pins the byte layout of the request, which the server reads by position. The face number follows
// the gender: 2 gives face 12 and 1 gives face 3.
TEST_F(LogonTips, RegisterRequest) {
    struct {
        DWORD dwGender;
        BYTE cbFace;
    } const kCases[] = {{2, 12}, {1, 3}};
    for (const auto& Case : kCases) {
        tagRegisterData Data = {};
        lstrcpyW(Data.szAccounts, L"新玩家01");
        lstrcpyW(Data.szSpreader, L"推荐人A");
        Data.dwGender = Case.dwGender;
        // Left without a starting value on purpose of the check: the zero byte and the empty texts
        // tested below have to be written by the builder.
        BYTE cbBuffer[SOCKET_DATA_MAX];
        ASSERT_EQ(REGISTER_ACCOUNT_SIZE, BuildRegisterPacket(Data, L"x9k2m7", cbBuffer));
        EXPECT_EQ(Case.cbFace, cbBuffer[0]);
        EXPECT_EQ(0, cbBuffer[1]);
        // The texts are wide and stand at fixed places whatever their length; this one starts at 2
        // and has to end before the gender byte at 66.
        EXPECT_STREQ(L"推荐人A", (const wchar_t*)(cbBuffer + 2));
        EXPECT_EQ(Case.dwGender, cbBuffer[66]);
        DWORD dwStation = 0, dwVersion = 0;
        // Copied out rather than read through a cast, so the check does not depend on how the
        // buffer is aligned.
        memcpy(&dwStation, cbBuffer + 68, 4);
        memcpy(&dwVersion, cbBuffer + 72, 4);
        EXPECT_EQ((DWORD)g_GlobalUnits.GetStationID(), dwStation);
        EXPECT_EQ(10u, dwVersion);
        EXPECT_STREQ(L"新玩家01", (const wchar_t*)(cbBuffer + 76));
        wchar_t szDigest[MD5_RESULT_SIZE];
        // The packet carries the digest of the password, not the password itself, so the expected
        // text is computed the same way.
        CZQEncrypt::MD5Encrypt(L"x9k2m7", szDigest);
        EXPECT_STREQ(szDigest, (const wchar_t*)(cbBuffer + 140));
        EXPECT_STREQ(L"", (const wchar_t*)(cbBuffer + 206));
        EXPECT_STREQ(L"", (const wchar_t*)(cbBuffer + 270));
        WORD wItemSize = 0;
        // An item follows the fixed part: its size of 12 in two bytes, then the value 34.
        memcpy(&wItemSize, cbBuffer + 308, 2);
        EXPECT_EQ(12, wItemSize);
        EXPECT_EQ(34, cbBuffer[310]);
    }
}

// Runs the dialog against a scripted logon server. Each test calls Start first with the name of
// the behaviour it wants from the server.
class RegisterDialog : public LogonTips {
protected:
    // The order matters: the server has to be listening before its port is known, and the port has
    // to be set before Create, because the dialog then connects by itself. Returning only once the
    // socket is connected lets tests send their first check straight away.
    void Start(const char* pszMode) {
        std::string Scenario = std::string("{\"timeout\": 60, \"hosts\": [\"127.0.0.1\"], \"connections\": [\"") +
                               pszMode + "\"]}";
        ASSERT_TRUE(m_Server.Start(Scenario, L"Register_server", "logonserver.py"));
        CDlgRegister::SetLogonPort(m_Server.GetPort());
        ASSERT_TRUE(m_Dialog.Create(IDD_REGISTER, CWnd::GetDesktopWindow()));
        m_Dialog.ShowWindow(SW_SHOW);
        // Waits by pumping messages, as the connection makes its progress through them. The socket
        // may still be null at first, so that is tested too.
        ASSERT_TRUE(zqtest::PumpUntil(
            [&] {
                IClientSocket* pSocket = m_Dialog.GetClientSocket();
                return pSocket != nullptr && pSocket->GetSocketStatus() == SocketConnected;
            },
            20000));
    }
    void TearDown() override {
        // Some tests destroy the dialog themselves to end the connection, so the handle is checked
        // first.
        if (m_Dialog.GetSafeHwnd() != nullptr) m_Dialog.DestroyWindow();
        LogonTips::TearDown();
    }
    // Types the account and leaves the box.
    void LeaveAccount(const wchar_t* pszAccount) {
        // Setting the text does not move the focus, so the notification that starts the account
        // check is sent by hand.
        m_Dialog.SetDlgItemText(IDC_REGISTER_ACCOUNT, pszAccount);
        m_Dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REGISTER_ACCOUNT, EN_KILLFOCUS),
                             (LPARAM)m_Dialog.GetDlgItem(IDC_REGISTER_ACCOUNT)->m_hWnd);
    }
    // Declared before the dialog and so destroyed after it; the server is still there when the
    // dialog goes.
    zqtest::CScriptedServer m_Server;
    CDlgRegister m_Dialog;
};

// The close button cancels the dialog as its cancel button does.
TEST_F(RegisterDialog, TheCloseButtonCancels) {
    Start("register");
    HWND hClose = ::GetDlgItem(m_Dialog.m_hWnd, CRgnDialog::IDC_RGN_CLOSE);
    ASSERT_NE(nullptr, hClose);
    // The trace is set before the click and includes WM_DESTROY, so a dialog that was destroyed
    // instead of hidden would add a line.
    zqtest::MessageTrace Trace(m_Dialog.m_hWnd, {WM_COMMAND, WM_CLOSE, WM_DESTROY});
    ASSERT_TRUE(Trace.IsHooked());
    ::SendMessageW(hClose, BM_CLICK, 0, 0);
    zqtest::Pump(100);
    std::vector<std::wstring> Seen;
    // Keeps the command of the close button, the command 2 (IDCANCEL) and anything that is not a
    // command. Other commands, such as notifications of the edits, are dropped, since they don't
    // belong to the path tested here.
    for (const std::wstring& Line : Trace.Take())
        if (Line.find(L" 800 ") != std::wstring::npos || Line.find(L"WM_COMMAND") == std::wstring::npos ||
            Line.compare(0, 13, L"WM_COMMAND 2 ") == 0)
            Seen.push_back(Line);
    // The click becomes WM_CLOSE, and that becomes the cancel command. The cancel handling is thus
    // reached from both buttons.
    EXPECT_EQ((std::vector<std::wstring>{L"WM_COMMAND 800 0", L"WM_CLOSE", L"WM_COMMAND 2 0"}), Seen);
    EXPECT_FALSE(m_Dialog.IsWindowVisible());
    EXPECT_TRUE(g_Calls.empty());
    m_Dialog.GetClientSocket()->CloseSocket(false);
}

// Walks through the checks against a server that knows player1: a taken account, bad passwords,
// the painted dialog, then accounts that are sent and one that is not.
TEST_F(RegisterDialog, AccountCheckRoundTrip) {
    Start("register");
    CString strReferrer;
    m_Dialog.GetDlgItemText(IDC_REGISTER_REFERRER, strReferrer);
    EXPECT_STREQ(L"推荐人A", strReferrer);
    LeaveAccount(L"player1");
    // The error text is empty until the reply has come, so its appearance is the sign to wait for.
    ASSERT_TRUE(zqtest::PumpUntil([&] { return !m_Dialog.GetErrorText(CDlgRegister::FIELD_ACCOUNT).IsEmpty(); }, 20000));
    EXPECT_STREQ(L"该帐号已经被注册，请换一个帐号名字！", m_Dialog.GetErrorText(CDlgRegister::FIELD_ACCOUNT));
    m_Dialog.SetDlgItemText(IDC_REGISTER_PASSWORD, L"abc");
    m_Dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REGISTER_PASSWORD, EN_KILLFOCUS), 0);
    EXPECT_STREQ(L"输入错误", m_Dialog.GetErrorText(CDlgRegister::FIELD_PASSWORD));
    // Differs from the password box in its last letter, which the confirm box has to report.
    m_Dialog.SetDlgItemText(IDC_REGISTER_CONFIRM, L"abd");
    m_Dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REGISTER_CONFIRM, EN_KILLFOCUS), 0);
    EXPECT_STREQ(L"输入错误", m_Dialog.GetErrorText(CDlgRegister::FIELD_CONFIRM));
    m_Dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    zqtest::SaveClientShot(m_Dialog.m_hWnd, L"Register_Dialog");
    {
        // The dialog takes its picture's size; the edits, the agreement and
        // the bottom buttons lie inside it, no colour key shows.
        CRect rcClient, rcItem;
        m_Dialog.GetClientRect(&rcClient);
        ASSERT_FALSE(m_Dialog.m_ImageBack.IsNull());
        EXPECT_EQ(CSize(m_Dialog.m_ImageBack.GetWidth(), m_Dialog.m_ImageBack.GetHeight()), rcClient.Size());
        for (UINT uID : std::initializer_list<UINT>{IDC_REGISTER_ACCOUNT, IDC_REGISTER_CONFIRM, IDC_REGISTER_REFERRER, IDC_REGISTER_AGREE,
                                                    IDOK, IDCANCEL, IDC_REGISTER_HELP}) {
            m_Dialog.GetDlgItem(uID)->GetWindowRect(&rcItem);
            m_Dialog.ScreenToClient(&rcItem);
            EXPECT_TRUE(rcItem.top >= 24 && rcItem.right <= rcClient.right && rcItem.bottom <= rcClient.bottom) << uID;
        }
        zqtest::Capture Pixels(m_Dialog.m_hWnd);
        EXPECT_EQ(0, zqtest::CountColour(Pixels, RGB(255, 0, 255)));
        // The title band: the close button at the top right with the band
        // around its picture, the page button left of it.
        CRect rcClose, rcPage;
        ASSERT_NE(nullptr, m_Dialog.GetDlgItem(CRgnDialog::IDC_RGN_CLOSE));
        m_Dialog.GetDlgItem(CRgnDialog::IDC_RGN_CLOSE)->GetWindowRect(&rcClose);
        m_Dialog.ScreenToClient(&rcClose);
        // The button's distance is 5 from the right edge and 4 from the top, computed from its
        // real width.
        EXPECT_EQ(CPoint(rcClient.Width() - 5 - rcClose.Width(), 4), rcClose.TopLeft());
        m_Dialog.GetDlgItem(IDC_REGISTER_PAGE)->GetWindowRect(&rcPage);
        m_Dialog.ScreenToClient(&rcPage);
        EXPECT_EQ(rcClose.left - 2, rcPage.right);
        HBITMAP hClose = zqtest::LoadCloseStrip();
        ASSERT_NE(nullptr, hClose);
        // Compares the drawn button with its picture and, where the picture is transparent, with
        // the background at the same point.
        const auto Faults = zqtest::KeyedButtonFaults(
            Pixels, rcClose, hClose, [&](int x, int y) { return m_Dialog.m_ImageBack->GetPixel(x, y); });
        ::DeleteObject(hClose);
        EXPECT_TRUE(Faults.empty()) << Faults.size() << " faults, first " << (Faults.empty() ? "" : Faults[0]);
    }
    // The hint bubble of the focused field.
    m_Dialog.m_uFocusField = IDC_REGISTER_ACCOUNT;
    m_Dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    zqtest::SaveClientShot(m_Dialog.m_hWnd, L"Register_Hint");
    m_Dialog.m_uFocusField = 0;

    // A free account: the server's answer clears nothing and adds no text.
    LeaveAccount(L"newplayer");
    LeaveAccount(L"ab-cd");  // fails the rules: not sent
    EXPECT_STREQ(L"输入错误", m_Dialog.GetErrorText(CDlgRegister::FIELD_ACCOUNT));
    LeaveAccount(L"another1");
    // Ending the connection lets the server finish its script. The log is read after WaitDone,
    // because before that entries could still be missing, and the checks for absent lines would
    // prove nothing.
    m_Dialog.GetClientSocket()->CloseSocket(false);
    m_Dialog.DestroyWindow();
    ASSERT_TRUE(m_Server.WaitDone(20000));
    std::string Log = m_Server.LogText();
    EXPECT_NE(std::string::npos, Log.find("check account=player1")) << Log;
    EXPECT_NE(std::string::npos, Log.find("check account=newplayer")) << Log;
    // The account broke the character rule, so it must have been stopped in the dialog.
    EXPECT_EQ(std::string::npos, Log.find("check account=ab-cd")) << Log;
    EXPECT_EQ(std::string::npos, Log.find("unexpected packet")) << Log;
}

TEST_F(RegisterDialog, LayoutOnTheBackgroundPicture) {
    Start("register");
    CRect rcClient;
    m_Dialog.GetClientRect(&rcClient);
    ASSERT_FALSE(m_Dialog.m_ImageBack.IsNull());
    EXPECT_EQ(CSize(m_Dialog.m_ImageBack.GetWidth(), m_Dialog.m_ImageBack.GetHeight()), rcClient.Size());
    const int cx = rcClient.Width(), cy = rcClient.Height();
    // The window's region covers the whole picture.
    HRGN hRegion = CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn copies into an existing region, so an empty one is made first. ERROR would mean
    // that the window has no region.
    ASSERT_NE(ERROR, GetWindowRgn(m_Dialog.m_hWnd, hRegion));
    RECT rcBox = {};
    GetRgnBox(hRegion, &rcBox);
    DeleteObject(hRegion);
    EXPECT_GE(rcBox.right, cx);
    EXPECT_GE(rcBox.bottom, cy);
    // Gives a control's rectangle in client coordinates of the dialog, which the places below are
    // written in.
    auto Place = [&](UINT uID) {
        CRect rc;
        m_Dialog.GetDlgItem(uID)->GetWindowRect(&rc);
        m_Dialog.ScreenToClient(&rc);
        return rc;
    };
    // The edits share x 94, a width of 133 and a height of 15, and differ in y. The real name
    // stands at 256, the line of the two gender buttons, so it must stay hidden, as the number box
    // does.
    struct {
        UINT uID;
        int y;
    } const kEdits[] = {{IDC_REGISTER_ACCOUNT, 144}, {IDC_REGISTER_PASSWORD, 172}, {IDC_REGISTER_CONFIRM, 228},
                        {IDC_REGISTER_REAL_NAME, 256}, {IDC_REGISTER_ID_NUMBER, 312}, {IDC_REGISTER_REFERRER, 284}};
    for (const auto& Edit : kEdits) EXPECT_EQ(CRect(94, Edit.y, 94 + 133, Edit.y + 15), Place(Edit.uID)) << Edit.uID;
    EXPECT_FALSE(m_Dialog.GetDlgItem(IDC_REGISTER_REAL_NAME)->IsWindowVisible());
    EXPECT_FALSE(m_Dialog.GetDlgItem(IDC_REGISTER_ID_NUMBER)->IsWindowVisible());
    EXPECT_EQ(CPoint(87, 425), Place(IDC_REGISTER_AGREE).TopLeft());
    EXPECT_EQ(CPoint(104, 425), Place(IDC_REGISTER_AGREEMENT).TopLeft());
    EXPECT_EQ(CPoint(86, 256), Place(IDC_REGISTER_MALE).TopLeft());
    EXPECT_EQ(CPoint(126, 256), Place(IDC_REGISTER_FEMALE).TopLeft());
    // The buttons stand 51 pixels above the bottom.
    CRect rcOK = Place(IDOK), rcCancel = Place(IDCANCEL), rcHelp = Place(IDC_REGISTER_HELP);
    // Left button 20 from the left, middle one centred, right one 20 from the right; the places
    // come from the picture's size and the buttons' real widths.
    EXPECT_EQ(CPoint(20, cy - 51), rcOK.TopLeft());
    EXPECT_EQ(CPoint((cx - rcCancel.Width()) / 2, cy - 51), rcCancel.TopLeft());
    EXPECT_EQ(CPoint(cx - rcHelp.Width() - 20, cy - 51), rcHelp.TopLeft());
    EXPECT_TRUE(m_Dialog.IsDlgButtonChecked(IDC_REGISTER_MALE));
    EXPECT_TRUE(m_Dialog.IsDlgButtonChecked(IDC_REGISTER_AGREE));
    EXPECT_EQ(32, (int)m_Dialog.SendDlgItemMessage(IDC_REGISTER_PASSWORD, EM_GETLIMITTEXT, 0, 0));
    EXPECT_EQ(32, (int)m_Dialog.SendDlgItemMessage(IDC_REGISTER_CONFIRM, EM_GETLIMITTEXT, 0, 0));
    EXPECT_EQ(18, (int)m_Dialog.SendDlgItemMessage(IDC_REGISTER_ID_NUMBER, EM_GETLIMITTEXT, 0, 0));
}

// OK gathers the fields into the register data: male gives 2 and female 1, and blanks around the
// account and the referrer are cut, so a referrer of blanks becomes an empty text.
TEST_F(RegisterDialog, GenderAndReferrerTakenOnOK) {
    Start("register");
    // "男" stands checked at start.
    struct {
        bool bFemale;
        const wchar_t* pszReferrer;
        DWORD dwGender;
        const wchar_t* pszSpreader;
    } const kCases[] = {{false, L"  推荐人B ", 2, L"推荐人B"}, {true, L"   ", 1, L""}};
    for (const auto& Case : kCases) {
        if (Case.bFemale) {
            // CheckDlgButton changes a single button and leaves the rest of the group alone, so
            // the first is cleared by hand.
            m_Dialog.CheckDlgButton(IDC_REGISTER_MALE, BST_UNCHECKED);
            m_Dialog.CheckDlgButton(IDC_REGISTER_FEMALE, BST_CHECKED);
        }
        m_Dialog.SetDlgItemText(IDC_REGISTER_ACCOUNT, L" newplayer9 ");
        m_Dialog.SetDlgItemText(IDC_REGISTER_PASSWORD, L"x9k2m7");
        m_Dialog.SetDlgItemText(IDC_REGISTER_CONFIRM, L"x9k2m7");
        m_Dialog.SetDlgItemText(IDC_REGISTER_REFERRER, Case.pszReferrer);
        // The dialog stays usable after OK, which is why both cases can run on the same one.
        m_Dialog.SendMessage(WM_COMMAND, IDOK, 0);
        const tagRegisterData& Data = m_Dialog.GetRegisterData();
        EXPECT_EQ(Case.dwGender, Data.dwGender) << Case.bFemale;
        EXPECT_STREQ(L"newplayer9", Data.szAccounts);
        EXPECT_STREQ(Case.pszSpreader, Data.szSpreader);
        EXPECT_STREQ(L"x9k2m7", m_Dialog.GetPassword());
    }
    EXPECT_TRUE(g_Calls.empty());
}

TEST_F(RegisterDialog, ShortCheckReplyIsAnEmptyText) {
    Start("register_short");
    // The first reply has 3 bytes: result 0 and no text. The connection stays,
    // so the next account is checked and its reason shown.
    LeaveAccount(L"newplayer");
    // An empty reply changes nothing on screen, so there is no event to wait for. The server's log
    // shows that the check arrived, and the short pump after it gives the reply time to come back.
    ASSERT_TRUE(zqtest::PumpUntil([&] { return m_Server.LogText().find("check account=newplayer") != std::string::npos; },
                                  20000));
    zqtest::Pump(300);
    EXPECT_EQ(SocketConnected, m_Dialog.GetClientSocket()->GetSocketStatus());
    EXPECT_TRUE(m_Dialog.GetErrorText(CDlgRegister::FIELD_ACCOUNT).IsEmpty());
    LeaveAccount(L"player1");
    EXPECT_TRUE(zqtest::PumpUntil([&] { return !m_Dialog.GetErrorText(CDlgRegister::FIELD_ACCOUNT).IsEmpty(); }, 20000))
        << m_Server.LogText();
    EXPECT_STREQ(L"该帐号已经被注册，请换一个帐号名字！", m_Dialog.GetErrorText(CDlgRegister::FIELD_ACCOUNT));
}

// The notice closes the lobby: the box with its limit of 8 seconds comes first and the patcher is
// started after it. The wait is for the closing mark, so both entries are in the log by then.
TEST_F(RegisterDialog, UpdateNoticeEndsTheLobby) {
    Start("register_update");
    LeaveAccount(L"newplayer");
    ASSERT_TRUE(zqtest::PumpUntil([&] { return m_Dialog.IsCloseLobby(); }, 20000));
    EXPECT_EQ((std::vector<std::wstring>{L"Box 温馨提示|您的大厅需要更新才可以继续注册，点击确定开始更新|8",
                                         L"Open HallPatcher.exe"}),
              g_Calls);
}

// A notice with the wrong size ends the connection and nothing else: the lobby is not closed, no
// box appears and no patcher starts.
TEST_F(RegisterDialog, UpdateNoticeOfTwoBytesRefused) {
    Start("register_update_size");
    LeaveAccount(L"newplayer");
    ASSERT_TRUE(zqtest::PumpUntil([&] { return m_Dialog.GetClientSocket()->GetSocketStatus() != SocketConnected; },
                                  20000));
    EXPECT_FALSE(m_Dialog.IsCloseLobby());
    EXPECT_TRUE(g_Calls.empty());
}

// Parts after the fourth are dropped and missing or empty ones become 0. A part is cut to a byte,
// so 300 gives 300 - 256 = 44.
TEST_F(LogonTips, AddressTexts) {
    struct {
        const wchar_t* pszText;
        BYTE cbExpected[4];
    } const kCases[] = {
        {L"127.0.0.1", {127, 0, 0, 1}},  {L"10.1.2.3.4", {10, 1, 2, 3}}, {L"192.168", {192, 168, 0, 0}},
        {L"300.1.1.1", {44, 1, 1, 1}},   {L"", {0, 0, 0, 0}},             {L"...", {0, 0, 0, 0}},
    };
    for (const auto& Case : kCases) {
        // Filled with 9 so that a byte the parser leaves alone is noticed.
        BYTE cbAddress[4] = {9, 9, 9, 9};
        CDlgSecurityTip::ParseAddress(Case.pszText, cbAddress);
        EXPECT_EQ(0, memcmp(Case.cbExpected, cbAddress, 4)) << (int)cbAddress[0] << "." << (int)cbAddress[1] << "."
                                                            << (int)cbAddress[2] << "." << (int)cbAddress[3];
    }
}

// The tip stays 400 ticks of 20 ms, 8 seconds, or 150 ticks, 3 seconds, once either flag is set.
// The flags and the time are stored before the tip is made, as it reads them from the global user.
TEST_F(LogonTips, SecurityTipPlacesAndTiming) {
    struct {
        BYTE cbFlag1, cbFlag2;
        int nTicks;
    } const kCases[] = {{0, 0, 400}, {1, 0, 150}, {0, 1, 150}};
    for (const auto& Case : kCases) {
        g_GlobalUnits.m_LogonUser.cbSecurityFlag1 = Case.cbFlag1;
        g_GlobalUnits.m_LogonUser.cbSecurityFlag2 = Case.cbFlag2;
        lstrcpyW(g_GlobalUnits.m_LogonUser.szLastLogonTime, L"2026-12-25 20:15:00");
        CDlgSecurityTip Tip;
        ASSERT_TRUE(Tip.Create(IDD_SECURITY_TIP, CWnd::GetDesktopWindow()));
        // The last address comes first, this one second. The own machine and the local network
        // have their own names.
        Tip.SetLogonAddress(L"127.0.0.1", L"192.168.1.5");
        EXPECT_STREQ(L"上次：本机地址", Tip.GetLastPlace());
        EXPECT_STREQ(L"局域网", Tip.GetThisPlace());
        EXPECT_EQ(Case.nTicks, Tip.GetCountdown());
        if (Case.cbFlag1 == 0 && Case.cbFlag2 == 0) {
            Tip.ShowWindow(SW_SHOWNOACTIVATE);
            zqtest::Pump(600);
            if (Tip.m_hDIBSection != nullptr) zqtest::SaveBitmapShot(Tip.m_hDIBSection, L"SecurityTip");
            // The title's text is composed over the background (left of
            // the close button).
            CRect rcClient;
            Tip.GetClientRect(&rcClient);
            // The title may reach up to 50 from the right edge or to the child control 1116,
            // whichever comes first.
            const int nRight = std::min<int>(rcClient.Width() - 50, zqtest::ChildRect(Tip.GetSafeHwnd(), 1116).left);
            EXPECT_GT(zqtest::ComposedOverBackground(Tip, CRect(86, 33, nRight, 61)), 40);
            const auto faults = zqtest::TitleBandFaults(Tip, rcClient.Width(), 170, nRight - 4, RGB(45, 52, 60));
            EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first " << (faults.empty() ? std::string() : faults[0]);
        }
        // The mouse on the tip holds it at full opacity.
        Tip.m_bMouseInside = true;
        // Ticks are sent directly, so no real time passes. 500 is more than the longest stay of
        // 400, which proves that the countdown halts at 50 while the mouse is inside.
        for (int i = 0; i < 500; i++) Tip.SendMessage(WM_TIMER, IDT_SECURITY_TIP, 0);
        EXPECT_EQ(50, Tip.GetCountdown());
        Tip.m_bMouseInside = false;
        int nTicks = 0;
        // The limit of 1000 ends the loop if the countdown should ever stop falling.
        while (Tip.GetCountdown() > 0 && nTicks < 1000) {
            Tip.SendMessage(WM_TIMER, IDT_SECURITY_TIP, 0);
            nTicks++;
        }
        EXPECT_EQ(50, nTicks);  // one second of 20 ms ticks once the mouse left
        Tip.DestroyWindow();
        zqtest::DrainMessages();
        // A fresh start counts its full time.
        CDlgSecurityTip Again;
        ASSERT_TRUE(Again.Create(IDD_SECURITY_TIP, CWnd::GetDesktopWindow()));
        Again.SetLogonAddress(L"127.0.0.1", L"127.0.0.1");
        nTicks = 0;
        while (Again.GetCountdown() > 0 && nTicks < 1000) {
            Again.SendMessage(WM_TIMER, IDT_SECURITY_TIP, 0);
            nTicks++;
        }
        EXPECT_EQ(Case.nTicks, nTicks);
        Again.DestroyWindow();
        zqtest::DrainMessages();
    }
}

// The lookup works without a window, so the tip is not created here.
TEST_F(LogonTips, SecurityTipWithoutDatabase) {
    ASSERT_TRUE(MoveFileW((m_Folder + L"ZQWry.Dat").c_str(), (m_Folder + L"ZQWry.Away").c_str()));
    CDlgSecurityTip Tip;
    Tip.SetLogonAddress(L"127.0.0.1", L"10.0.0.1");
    // Put back before the checks, so that a failed one can't leave later tests without the
    // database.
    MoveFileW((m_Folder + L"ZQWry.Away").c_str(), (m_Folder + L"ZQWry.Dat").c_str());
    // Without a place the label in front remains, while the text for this logon, which has no
    // label, is empty.
    EXPECT_STREQ(L"上次：", Tip.GetLastPlace());
    EXPECT_STREQ(L"", Tip.GetThisPlace());
    // One complaint for each of the two addresses.
    EXPECT_EQ(2u, g_Calls.size());
}

}  // namespace
