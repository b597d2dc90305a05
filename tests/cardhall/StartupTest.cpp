// CardHall's start-up as a process: one instance, the version gate that hands
// over to the updater, and the updater's command line that skips the gate.
// Each case runs CardHall.exe from a copy of the program folder in which the
// updater is a stand-in that records how it was started.
#include "hall/frame/LobbyStartup.h"
#include "CardHallTestUtil.h"
#include "servers/ScriptedServer.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using lobbytest::U8;

namespace {

const wchar_t kLobbyClass[] = L"ZQTavLobby";

// A copy of build/bin with the updater stand-in as HallPatcher.exe.
std::wstring MakeProgramFolder(const wchar_t* name, bool bOutdated) {
    std::wstring folder = zqtest::ScratchDir(name);
    std::wstring bin = zqtest::BinDir();
    WIN32_FIND_DATAW Find;
    for (const wchar_t* pattern : {L"*.dll", L"CardHall.exe"}) {
        HANDLE h = FindFirstFileW((bin + pattern).c_str(), &Find);
        if (h == INVALID_HANDLE_VALUE) continue;
        do {
            CopyFileW((bin + Find.cFileName).c_str(), (folder + Find.cFileName).c_str(), FALSE);
        } while (FindNextFileW(h, &Find));
        FindClose(h);
    }
    CreateDirectoryW((folder + L"LobbyConfig").c_str(), nullptr);
    CopyFileW((zqtest::TestDir() + L"PatcherStandIn.exe").c_str(), (folder + L"HallPatcher.exe").c_str(), FALSE);
    if (bOutdated)
        CopyFileW((zqtest::TestDir() + L"cardhall_outdated\\VideoDesk.dll").c_str(), (folder + L"VideoDesk.dll").c_str(),
                  FALSE);
    return folder;
}

// The lines the updater stand-in recorded, waiting up to ms for the first.
std::vector<std::string> PatcherCalls(const std::wstring& folder, DWORD ms) {
    std::vector<std::string> lines;
    std::wstring path = folder + L"PatcherCalls.txt";
    // The stand-in makes the file before it writes its line: wait for a whole line.
    std::string all, line;
    zqtest::PumpUntil([&] {
        all = zqtest::ReadFileBytes(path);
        return !all.empty() && all.back() == '\n';
    }, ms);
    for (char ch : all) {
        if (ch == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (ch != '\r') {
            line += ch;
        }
    }
    return lines;
}

// The updater's command line for an account: the password protected for
// this user, the whole line lower-cased as the updater passes it.
std::wstring UpdaterLine(const wchar_t* account, const wchar_t* password) {
    CString token;
    if (!ProtectUserText(password, token)) return L"";
    CString line;
    line.Format(L"/accountstoken:%s /passwordtoken:%s /UpdateToken:NoUpdate", account, (const wchar_t*)token);
    line.MakeLower();
    return (const wchar_t*)line;
}

// A started CardHall; pumps this thread's messages while it waits.
class LobbyProcess {
public:
    LobbyProcess(const std::wstring& folder, const std::wstring& args) {
        std::wstring line = L"\"" + folder + L"CardHall.exe\"";
        if (!args.empty()) line += L" " + args;
        std::vector<wchar_t> buffer(line.begin(), line.end());
        buffer.push_back(0);
        STARTUPINFOW si = {sizeof(si)};
        m_bStarted = CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &m_Info) != FALSE;
    }
    ~LobbyProcess() {
        if (!m_bStarted) return;
        if (WaitForSingleObject(m_Info.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(m_Info.hProcess, 1);
        CloseHandle(m_Info.hThread);
        CloseHandle(m_Info.hProcess);
    }
    bool Ended(DWORD ms) {
        return m_bStarted && zqtest::PumpUntil([&] { return WaitForSingleObject(m_Info.hProcess, 0) == WAIT_OBJECT_0; }, ms);
    }
    // The lobby window of this process, waiting up to ms for it.
    HWND Window(DWORD ms) {
        HWND hFound = nullptr;
        zqtest::PumpUntil([&] {
            for (HWND h = FindWindowExW(nullptr, nullptr, kLobbyClass, nullptr); h != nullptr;
                 h = FindWindowExW(nullptr, h, kLobbyClass, nullptr)) {
                DWORD pid = 0;
                GetWindowThreadProcessId(h, &pid);
                if (pid == m_Info.dwProcessId) hFound = h;
            }
            return hFound != nullptr || WaitForSingleObject(m_Info.hProcess, 0) == WAIT_OBJECT_0;
        }, ms);
        return hFound;
    }
    bool m_bStarted = false;
    PROCESS_INFORMATION m_Info = {};
};

// A window of the lobby's class standing for a lobby that runs already.
struct RunningLobby {
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_SIZE && wParam == SIZE_RESTORED) zqtest::Record(L"restored");
        if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) zqtest::Record(L"activated");
        return DefWindowProcW(hWnd, message, wParam, lParam);
    }
    RunningLobby() {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kLobbyClass;
        RegisterClassW(&wc);
        hWnd = CreateWindowExW(0, kLobbyClass, L"", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
        ShowWindow(hWnd, SW_SHOWMINIMIZED);
        zqtest::DrainMessages();
        zqtest::TakeLog();
    }
    ~RunningLobby() {
        DestroyWindow(hWnd);
        UnregisterClassW(kLobbyClass, GetModuleHandleW(nullptr));
    }
    HWND hWnd;
};

// The visible logon dialog ("Korvel") of a process, or null.
struct DialogSearch {
    DWORD pid;
    HWND hFound;
};
BOOL CALLBACK FindLogonDialog(HWND h, LPARAM l) {
    DialogSearch* p = reinterpret_cast<DialogSearch*>(l);
    DWORD owner = 0;
    GetWindowThreadProcessId(h, &owner);
    wchar_t szClass[16] = L"", szTitle[16] = L"";
    GetClassNameW(h, szClass, 16);
    GetWindowTextW(h, szTitle, 16);
    if (owner == p->pid && IsWindowVisible(h) && wcscmp(szClass, L"#32770") == 0 && wcscmp(szTitle, L"Korvel") == 0)
        p->hFound = h;
    return p->hFound == nullptr;
}
HWND LogonDialogOf(DWORD pid) {
    DialogSearch search = {pid, nullptr};
    EnumWindows(FindLogonDialog, reinterpret_cast<LPARAM>(&search));
    return search.hFound;
}

bool Contains(const std::vector<std::wstring>& lines, const wchar_t* text) {
    for (const std::wstring& s : lines)
        if (s == text) return true;
    return false;
}

TEST(Startup, ASecondLobbyActivatesTheFirstAndEnds) {
    std::wstring folder = MakeProgramFolder(L"CardHallSecond", true);
    RunningLobby First;
    ASSERT_TRUE(IsIconic(First.hWnd));
    {
        LobbyProcess Second(folder, L"");
        ASSERT_TRUE(Second.m_bStarted);
        ASSERT_TRUE(Second.Ended(60000));
        EXPECT_EQ(nullptr, Second.Window(0));
    }
    zqtest::DrainMessages();
    EXPECT_FALSE(IsIconic(First.hWnd));
    std::vector<std::wstring> log = zqtest::TakeLog();
    EXPECT_TRUE(Contains(log, L"restored"));
    // It ended before the version gate: no updater, although a module is outdated.
    EXPECT_TRUE(PatcherCalls(folder, 0).empty());
}

TEST(Startup, AFailingVersionGateStartsTheUpdaterWithoutParameters) {
    std::wstring folder = MakeProgramFolder(L"CardHallGate", true);
    LobbyProcess Lobby(folder, L"");
    ASSERT_TRUE(Lobby.m_bStarted);
    ASSERT_TRUE(Lobby.Ended(60000));
    std::vector<std::string> calls = PatcherCalls(folder, 30000);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("", calls[0]);
    // The versions were recorded for the updater, the lobby's own among them.
    wchar_t szValue[16] = L"";
    GetPrivateProfileStringW(L"Version", L"VideoDesk.dll", L"", szValue, 16,
                             (folder + L"LobbyConfig\\ClientVersionInfo.ini").c_str());
    EXPECT_STREQ(L"2", szValue);
    GetPrivateProfileStringW(L"Version", L"CardHall.exe", L"", szValue, 16,
                             (folder + L"LobbyConfig\\ClientVersionInfo.ini").c_str());
    EXPECT_STREQ(L"10", szValue);
}

TEST(Startup, TheUpdatersCommandLineSkipsTheGateAndTheFrameWaitsHidden) {
    std::wstring folder = MakeProgramFolder(L"CardHallTokens", true);
    std::wstring line = UpdaterLine(L"abc", L"Secret99");
    ASSERT_FALSE(line.empty());
    LobbyProcess Lobby(folder, line);
    ASSERT_TRUE(Lobby.m_bStarted);
    HWND hFrame = Lobby.Window(60000);
    ASSERT_NE(nullptr, hFrame);
    // The window exists from its creation on; its place comes at the end of it.
    CRect rc;
    zqtest::PumpUntil([&] {
        GetWindowRect(hFrame, &rc);
        return !rc.IsRectEmpty();
    }, 30000);
    EXPECT_EQ(1024, rc.Width());
    EXPECT_EQ(740, rc.Height());
    EXPECT_FALSE(IsWindowVisible(hFrame));
    EXPECT_EQ(0, GetWindowLongW(hFrame, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_TRUE(PatcherCalls(folder, 0).empty());
    // The install folder was recorded for the updater.
    wchar_t szPath[MAX_PATH] = L"";
    DWORD cb = sizeof(szPath);
    EXPECT_EQ(ERROR_SUCCESS, RegGetValueW(HKEY_CURRENT_USER, L"Software\\ZQTavGame\\Lobby", L"InstallPath",
                                          RRF_RT_REG_SZ, nullptr, szPath, &cb));
    EXPECT_STREQ(folder.c_str(), szPath);
    // Nobody is logged on: closing ends the lobby without a prompt.
    PostMessageW(hFrame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Lobby.Ended(30000));
}

TEST(Startup, TheUpdatersCommandLineLogsOnWithoutTyping) {
    // The logon server on the lobby's own port, on a loopback address of this
    // run's own.
    wchar_t szHost[32];
    _snwprintf(szHost, 31, L"127.0.%u.%u", (unsigned)(GetCurrentProcessId() % 200 + 20),
               (unsigned)(GetTickCount() % 200 + 20));
    szHost[31] = 0;
    std::wstring folder = MakeProgramFolder(L"CardHallCommandLogon", false);
    std::wstring ini = folder + L"LobbyConfig\\ServerInfo.ini";
    for (const wchar_t* pszKey : {L"Host1", L"Host2", L"Host3"})
        WritePrivateProfileStringW(L"LogonServer", pszKey, szHost, ini.c_str());
    zqtest::CScriptedServer server;
    ASSERT_TRUE(server.Start("{\"timeout\": 120, \"port\": 20103, \"hosts\": [\"" + U8(szHost) +
                                 "\"], \"connections\": [\"normal\"]}",
                             L"CardHallCommandLogon_server", "logonserver.py"));
    ASSERT_EQ(20103, server.GetPort());
    std::wstring line = UpdaterLine(L"player1", L"123456");
    ASSERT_FALSE(line.empty());
    LobbyProcess Lobby(folder, line);
    ASSERT_TRUE(Lobby.m_bStarted);
    HWND hFrame = Lobby.Window(60000);
    ASSERT_NE(nullptr, hFrame);
    // Nobody types: the frame shows once the logon has finished.
    EXPECT_TRUE(zqtest::PumpUntil([&] { return IsWindowVisible(hFrame) != FALSE; }, 60000)) << server.LogText();
    ASSERT_TRUE(server.WaitDone(30000));
    std::vector<zqtest::ServerPacket> packets = server.Packets(1);
    ASSERT_EQ(1u, packets.size());
    EXPECT_EQ(1, packets[0].wSubCmdID);
    EXPECT_NE(std::string::npos, server.LogText().find("conn 1 logon account=player1 ")) << server.LogText();
    EXPECT_TRUE(server.ClosedBy(1, "client")) << server.LogText();
    EXPECT_TRUE(PatcherCalls(folder, 0).empty());
    // Logged on, a close would ask first: the process is ended by the test.
}

// A password remembered by one lobby comes back whole in the next one: the
// first logs on from the updater's command line with "记住密码" checked (the
// option "AcountsRule" 3) and remembers it; the second, started by the user,
// selects the account and logs on with that password when OK is pressed.
TEST(Startup, ARememberedPasswordLogsOnInTheNextLobby) {
    wchar_t szHost[32];
    _snwprintf(szHost, 31, L"127.0.%u.%u", (unsigned)(GetCurrentProcessId() % 200 + 20),
               (unsigned)(GetTickCount() % 200 + 20));
    szHost[31] = 0;
    std::wstring folder = MakeProgramFolder(L"CardHallRemembered", false);
    std::wstring ini = folder + L"LobbyConfig\\ServerInfo.ini";
    for (const wchar_t* pszKey : {L"Host1", L"Host2", L"Host3"})
        WritePrivateProfileStringW(L"LogonServer", pszKey, szHost, ini.c_str());
    zqtest::CScriptedServer server;
    ASSERT_TRUE(server.Start("{\"timeout\": 150, \"port\": 20103, \"hosts\": [\"" + U8(szHost) +
                                 "\"], \"connections\": [\"normal\", \"normal\"]}",
                             L"CardHallRemembered_server", "logonserver.py"));
    ASSERT_EQ(20103, server.GetPort());
    const wchar_t kUserInfo[] = L"Software\\ZQTavGame\\Lobby\\UserInfo";
    const wchar_t kOptions[] = L"Software\\ZQTavGame\\CardHall\\GlobalOption";
    RegDeleteTreeW(HKEY_CURRENT_USER, kUserInfo);
    DWORD dwRule = 3;
    ASSERT_EQ(ERROR_SUCCESS, RegSetKeyValueW(HKEY_CURRENT_USER, kOptions, L"AcountsRule", REG_DWORD, &dwRule,
                                             sizeof(dwRule)));
    struct Cleanup {
        const wchar_t* pszUserInfo;
        const wchar_t* pszOptions;
        ~Cleanup() {
            RegDeleteTreeW(HKEY_CURRENT_USER, pszUserInfo);
            RegDeleteKeyValueW(HKEY_CURRENT_USER, pszOptions, L"AcountsRule");
        }
    } cleanup{kUserInfo, kOptions};

    {
        LobbyProcess First(folder, UpdaterLine(L"player1", L"123456"));
        ASSERT_TRUE(First.m_bStarted);
        HWND hFrame = First.Window(60000);
        ASSERT_NE(nullptr, hFrame);
        ASSERT_TRUE(zqtest::PumpUntil([&] { return IsWindowVisible(hFrame) != FALSE; }, 60000)) << server.LogText();
        TerminateProcess(First.m_Info.hProcess, 0);
        ASSERT_TRUE(First.Ended(30000));
    }
    // Remembered in the protected form, which is longer than 512 bytes.
    wchar_t szStored[4096] = L"";
    DWORD cb = sizeof(szStored);
    ASSERT_EQ(ERROR_SUCCESS, RegGetValueW(HKEY_CURRENT_USER, (std::wstring(kUserInfo) + L"\\10001").c_str(),
                                          L"UserPassword", RRF_RT_REG_SZ, nullptr, szStored, &cb));
    EXPECT_GT(cb, 512u);

    LobbyProcess Second(folder, L"");
    ASSERT_TRUE(Second.m_bStarted);
    HWND hDialog = nullptr;
    ASSERT_TRUE(zqtest::PumpUntil([&] { return (hDialog = LogonDialogOf(Second.m_Info.dwProcessId)) != nullptr; },
                                  60000));
    HWND hFrame = Second.Window(0);
    ASSERT_NE(nullptr, hFrame);
    EXPECT_FALSE(IsWindowVisible(hFrame));
    // Nothing typed: OK logs on with the remembered password.
    PostMessageW(hDialog, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(zqtest::PumpUntil([&] { return IsWindowVisible(hFrame) != FALSE; }, 60000)) << server.LogText();
    ASSERT_TRUE(server.WaitDone(30000)) << server.LogText();
    EXPECT_NE(std::string::npos,
              server.LogText().find("conn 2 logon account=player1 password=E10ADC3949BA59ABBE56E057F20F883E"))
        << server.LogText();
    EXPECT_TRUE(PatcherCalls(folder, 0).empty());
}

}  // namespace
