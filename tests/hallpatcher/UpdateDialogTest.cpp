// HallPatcher.exe as a program, with a stand-in as CardHall.exe.
#include <gtest/gtest.h>
#include "hallpatcher/UpdateDlg.h"
#include "hallpatcher/UpdateMessages.h"
#include "PatcherTestUtil.h"
#include "UpdateSite.h"
#include "support/TestSupport.h"
#include <functional>

using namespace patchertest;

namespace {
// A program folder whose settings point at the site.
std::wstring MakeProgramFolder(const wchar_t* pszName, const std::wstring& strListUrl) {
    std::wstring strFolder = zqtest::ScratchDir(pszName);
    CreateDirectoryW((strFolder + L"LobbyConfig").c_str(), nullptr);
    WriteUnicode(strFolder + L"LobbyConfig\\ServerInfo.ini",
                 L"[Update]\r\nListURL=" + strListUrl + L"\r\nDownloadPage=http://127.0.0.1/Download.aspx\r\n");
    return strFolder;
}

}  // namespace

namespace {
// HallPatcher.exe, zip.dll and a stand-in as CardHall.exe in a
// program folder of their own.
std::wstring InstallPatcher(const wchar_t* pszName, const std::wstring& strListUrl) {
    std::wstring strFolder = MakeProgramFolder(pszName, strListUrl);
    EXPECT_TRUE(CopyFileW((zqtest::BinDir() + L"HallPatcher.exe").c_str(), (strFolder + L"HallPatcher.exe").c_str(), FALSE));
    EXPECT_TRUE(CopyFileW((zqtest::BinDir() + L"zip.dll").c_str(), (strFolder + L"zip.dll").c_str(), FALSE));
    EXPECT_TRUE(CopyFileW((zqtest::TestDir() + L"PatcherStandIn.exe").c_str(), (strFolder + L"CardHall.exe").c_str(), FALSE));
    return strFolder;
}

// Runs a program and waits (pumping this thread's messages: it may send to
// our windows) up to dwWait; true when it ended by itself.
bool RunPumping(std::wstring strCommand, const std::wstring& strFolder, DWORD dwWait) {
    STARTUPINFOW Start = {sizeof(Start)};
    PROCESS_INFORMATION Process = {};
    if (!CreateProcessW(nullptr, &strCommand[0], nullptr, nullptr, FALSE, 0, nullptr, strFolder.c_str(), &Start, &Process))
        return false;
    bool bEnded = zqtest::PumpUntil([&] { return WaitForSingleObject(Process.hProcess, 0) == WAIT_OBJECT_0; }, dwWait);
    if (!bEnded) TerminateProcess(Process.hProcess, 1);  // the test's own child, so that nothing lingers
    CloseHandle(Process.hThread);
    CloseHandle(Process.hProcess);
    return bEnded;
}

// The command line the stand-in was started with, or "(not started)".
std::wstring LobbyCommandLine(const std::wstring& strFolder, DWORD dwWait) {
    std::wstring strFile = strFolder + L"PatcherCalls.txt";
    if (!zqtest::PumpUntil([&] { return Exists(strFile); }, dwWait)) return L"(not started)";
    zqtest::Pump(300);
    std::string strLine = ReadBytes(strFile);  // one UTF-8 line per start
    if (!strLine.empty() && strLine.back() == '\n') strLine.pop_back();
    int n = MultiByteToWideChar(CP_UTF8, 0, strLine.data(), (int)strLine.size(), nullptr, 0);
    std::wstring strWide(n, L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, strLine.data(), (int)strLine.size(), &strWide[0], n);
    return strWide;
}
}  // namespace

TEST(HallPatcherProgram, RestartsTheLobbyWithTheHandOver) {
    std::string strList = "[FileName]\r\n0=note.txt\r\n1=HallPatcher.exe\r\n" + ListEntry("note.txt", 2) +
                          ListEntry("HallPatcher.exe", 7, "", "HallPatcher.rar");
    struct {
        const char* pszWhat;
        std::vector<std::string> Routes;
        const wchar_t* pszArguments;
        std::wstring strExpected;  // "*" ends a prefix
    } const kCases[] = {
        {"tokens, ordinary file", {ListRoute("[FileName]\r\n0=note.txt\r\n" + ListEntry("note.txt", 2)),
                                   Route("/u/note.txt", "\"body\": \"note\"")},
         L" /AccountsToken:AbC /PasswordToken:0F1E", L"/accountstoken:abc /passwordtoken:0f1e /UpdateToken:NoUpdate"},
        {"no arguments, list missing", {Route("/VIDaza/UpdateFiles/VersionInfo.rar", "\"status\": 404")}, L"",
         L"NoUpdate"},
        {"new updater", {ListRoute(strList), Route("/u/note.txt", "\"body\": \"note\""),
                         Route("/u/HallPatcher.rar", "\"body\": \"new updater\", \"zip\": \"HallPatcher.exe\"")},
         L" /AccountsToken:x /PasswordToken:y", L"/accountstoken:x /passwordtoken:y /UpdateToken:*"},
    };
    for (const auto& Case : kCases) {
        CUpdateSite Site;
        ASSERT_TRUE(Site.Start(Case.Routes, L"patcher_program_site"));
        std::wstring strFolder = InstallPatcher(L"patcher_program", Site.ListUrl());
        std::wstring strCommand = L"\"" + strFolder + L"HallPatcher.exe\"" + Case.pszArguments;
        EXPECT_TRUE(RunPumping(strCommand, strFolder, 90000)) << Case.pszWhat;
        std::wstring strLine = LobbyCommandLine(strFolder, 20000);
        if (Case.strExpected.back() == L'*') {
            std::wstring strPrefix = Case.strExpected.substr(0, Case.strExpected.size() - 1);
            ASSERT_EQ(0u, strLine.find(strPrefix)) << Case.pszWhat << ": " << Utf8(strLine);
            std::wstring strUpdater = strLine.substr(strPrefix.size());
            EXPECT_EQ(std::wstring::npos, strUpdater.find(L' ')) << Utf8(strUpdater);
            EXPECT_EQ("new updater", ReadBytes(strUpdater)) << Utf8(strUpdater);
            EXPECT_EQ(7, LocalVersion(strFolder, L"HallPatcher.exe"));
        } else {
            EXPECT_EQ(Case.strExpected, strLine) << Case.pszWhat;
        }
    }
}

TEST(HallPatcherProgram, DoesNothingWhileTheLobbyRuns) {
    CUpdateSite Site;
    ASSERT_TRUE(Site.Start({ListRoute("[FileName]\r\n0=note.txt\r\n" + ListEntry("note.txt", 2))}, L"patcher_lobby_site"));
    std::wstring strFolder = InstallPatcher(L"patcher_lobby_runs", Site.ListUrl());
    WNDCLASSW Class = {};
    Class.lpfnWndProc = DefWindowProcW;
    Class.hInstance = GetModuleHandleW(nullptr);
    Class.lpszClassName = L"ZQTavLobby";
    RegisterClassW(&Class);
    HWND hLobby = CreateWindowExW(WS_EX_NOACTIVATE, L"ZQTavLobby", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  Class.hInstance, nullptr);
    ASSERT_NE(nullptr, hLobby) << GetLastError();
    bool bEnded = RunPumping(L"\"" + strFolder + L"HallPatcher.exe\"", strFolder, 90000);
    DestroyWindow(hLobby);
    EXPECT_TRUE(bEnded);
    EXPECT_EQ(L"(not started)", LobbyCommandLine(strFolder, 500));
    EXPECT_EQ(0, Site.Requests("/VIDaza/UpdateFiles/VersionInfo.rar"));
    EXPECT_FALSE(Exists(strFolder + L"note.txt"));
}
