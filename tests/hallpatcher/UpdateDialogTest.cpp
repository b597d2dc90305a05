// The updater's window in this process against the local web site (the
// texts and progress it shows, the link and the start of the lobby through
// the shell seam, the cancel spot with its move loop through a seam), and
// HallPatcher.exe as a program with a lobby stand-in as CardHall.exe.
#include <gtest/gtest.h>
#include <algorithm>
#include "hallpatcher/UpdateDlg.h"
#include "hallpatcher/UpdateJournal.h"
#include "hallpatcher/UpdateMessages.h"
#include "PatcherTestUtil.h"
#include "UpdateSite.h"
#include "support/TestSupport.h"
#include <functional>

using namespace patchertest;

namespace {
// A program folder whose settings point at the site, with the lobby stand-in
// as CardHall.exe (it records how it was started).
std::wstring MakeProgramFolder(const wchar_t* pszName, const std::wstring& strListUrl) {
    std::wstring strFolder = zqtest::ScratchDir(pszName);
    CreateDirectoryW((strFolder + L"LobbyConfig").c_str(), nullptr);
    WriteUnicode(strFolder + L"LobbyConfig\\ServerInfo.ini",
                 L"[Update]\r\nListURL=" + strListUrl + L"\r\nDownloadPage=http://127.0.0.1/Download.aspx\r\n");
    EXPECT_TRUE(CopyFileW((zqtest::TestDir() + L"PatcherStandIn.exe").c_str(), (strFolder + L"CardHall.exe").c_str(), FALSE));
    return strFolder;
}

// The shell calls of the window and its link: "verb|file|parameters|folder|show".
// A start of CardHall.exe goes on to the real shell, so that the lobby
// stand-in of the folder runs; nothing else reaches it.
std::vector<std::wstring> g_ShellCalls;
HINSTANCE WINAPI RecordShell(HWND hWnd, LPCWSTR pszVerb, LPCWSTR pszFile, LPCWSTR pszParameters, LPCWSTR pszFolder,
                             INT nShow) {
    auto Text = [](LPCWSTR psz) { return std::wstring(psz != nullptr ? psz : L""); };
    g_ShellCalls.push_back(Text(pszVerb) + L"|" + Text(pszFile) + L"|" + Text(pszParameters) + L"|" + Text(pszFolder) +
                           L"|" + std::to_wstring(nShow));
    std::wstring strFile = Text(pszFile);
    if (strFile.size() > 12 && _wcsicmp(strFile.c_str() + strFile.size() - 12, L"CardHall.exe") == 0)
        return ShellExecuteW(hWnd, pszVerb, pszFile, pszParameters, pszFolder, SW_HIDE);
    return (HINSTANCE)42;
}

// Presses on the face start the move loop through this seam.
std::vector<POINT> g_Drags;
void RecordDrag(HWND, POINT ptClient) { g_Drags.push_back(ptClient); }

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

// The window made modeless on this thread with the seams in place. Run pumps
// until the window has closed itself (bounded), recording what it shows after
// each message from the worker, then destroys it as its end would.
class CDialogRun {
public:
    explicit CDialogRun(const std::wstring& strFolder) {
        static bool bInit = AfxWinInit(::GetModuleHandleW(nullptr), nullptr, (LPTSTR)L"", SW_SHOW) != FALSE;
        EXPECT_TRUE(bInit);
        g_ShellCalls.clear();
        g_Drags.clear();
        m_pfnLobby = CUpdateDlg::SetShellExecute(RecordShell);
        m_pfnLink = CSkinHyperLinkEX::SetShellExecute(RecordShell);
        m_pfnDrag = CUpdateDlg::SetCaptionDrag(RecordDrag);
        CUpdateDlg::SetTakeForeground(false);
        Dialog.SetProgramFolder(strFolder.c_str());
        Dialog.GetUpdateThread().SetWorkFolder((strFolder + L"Work").c_str());
    }
    ~CDialogRun() {
        if (Dialog.GetSafeHwnd() != nullptr) Dialog.DestroyWindow();
        CUpdateDlg::SetShellExecute(m_pfnLobby);
        CSkinHyperLinkEX::SetShellExecute(m_pfnLink);
        CUpdateDlg::SetCaptionDrag(m_pfnDrag);
    }
    // Step runs after each recorded message until it answers true.
    bool Run(std::function<bool(HWND)> Step = nullptr, DWORD dwWait = 90000) {
        if (!Dialog.Create(IDD_UPDATE_DIALOG)) return false;
        HWND hDialog = Dialog.GetSafeHwnd();
        bool bStepsDone = !Step;
        DWORD dwStart = GetTickCount();
        bool bClosed = false;
        while (!bClosed && GetTickCount() - dwStart < dwWait) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
                if (msg.hwnd == hDialog && (msg.message == WM_UPDATE_STATUS || msg.message == WM_UPDATE_FINISH)) {
                    if (msg.message == WM_UPDATE_FINISH) Finishes.push_back((int)msg.wParam);
                    std::wstring strText = Dialog.GetStatusText();
                    if (Texts.empty() || Texts.back() != strText) Texts.push_back(strText);
                    Percents.push_back(Dialog.GetPercent());
                }
                if (!bStepsDone) bStepsDone = Step(hDialog);
            }
            if (!bStepsDone) bStepsDone = Step(hDialog);
            bClosed = bStepsDone && !IsWindowVisible(hDialog);  // its close hides a modeless window
            if (!bClosed) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        Dialog.DestroyWindow();
        return bClosed;
    }

    CUpdateDlg Dialog;
    std::vector<std::wstring> Texts;  // the status texts shown, each change once
    std::vector<int> Percents;        // the percent after each message
    std::vector<int> Finishes;

private:
    CUpdateDlg::PFN_SHELLEXECUTE m_pfnLobby;
    CSkinHyperLinkEX::PFN_SHELLEXECUTE m_pfnLink;
    CUpdateDlg::PFN_CAPTIONDRAG m_pfnDrag;
};

// HallPatcher.exe and zip.dll in such a program folder.
std::wstring InstallPatcher(const wchar_t* pszName, const std::wstring& strListUrl) {
    std::wstring strFolder = MakeProgramFolder(pszName, strListUrl);
    EXPECT_TRUE(CopyFileW((zqtest::BinDir() + L"HallPatcher.exe").c_str(), (strFolder + L"HallPatcher.exe").c_str(), FALSE));
    EXPECT_TRUE(CopyFileW((zqtest::BinDir() + L"zip.dll").c_str(), (strFolder + L"zip.dll").c_str(), FALSE));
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
}  // namespace

TEST(UpdateDialog, ShowsTheUpdateAndStartsTheLobby) {
    const std::wstring kAnalysing = L"正在分析版本信息，请稍后...";
    const std::wstring kDone = L"大厅更新完毕，正在启动大厅！";
    struct {
        const char* pszWhat;
        std::vector<std::string> Routes;
        std::vector<std::wstring> Texts;
        std::vector<int> Finishes;
    } const kCases[] = {
        {"an ordinary file",
         {ListRoute("[FileName]\r\n0=big.dat\r\n" + ListEntry("big.dat", 2)),
          Route("/u/big.dat", "\"fill\": 200000, \"pause_after\": 90000, \"pause_ms\": 1500")},
         {kAnalysing, L"剩余 1 个文件，正在下载 big.dat", L"big.dat 下载完成", kDone},
         {1}},
        {"up to date",
         {ListRoute("[FileName]\r\n0=LobbyConfig\\ServerInfo.ini\r\n" + ListEntry("LobbyConfig\\ServerInfo.ini", 0))},
         {kAnalysing, L"您的大厅已经是最新版本！", kDone},
         {1, 1}},
        // The failure stays in view; the lobby is still started, so that
        // players get in while the update host is down.
        {"list missing",
         {Route("/VIDaza/UpdateFiles/VersionInfo.rar", "\"status\": 404")},
         {kAnalysing, L"下载 VersionInfo.ini 失败,错误号：4", L"获取版本信息失败！"},
         {0, 1}},
    };
    for (const auto& Case : kCases) {
        CUpdateSite Site;
        ASSERT_TRUE(Site.Start(Case.Routes, L"patcher_dialog_site"));
        std::wstring strFolder = MakeProgramFolder(L"patcher_dialog", Site.ListUrl());
        CDialogRun Run(strFolder);
        bool bShot = false;
        ASSERT_TRUE(Run.Run([&](HWND hDialog) {
            // Half way through the download: the window as the player sees it.
            int nPercent = Run.Dialog.GetPercent();
            if (bShot || nPercent <= 20 || nPercent >= 80) return bShot || !Run.Finishes.empty();
            UpdateWindow(hDialog);
            EXPECT_FALSE(zqtest::SaveClientShot(hDialog, L"hallpatcher_dialog").empty());
            // The lobby's emblem in the band: its red diamond on a white tile.
            zqtest::Capture Shot(hDialog);
            const COLORREF crDiamond = Shot.At(21, 18), crTile = Shot.At(13, 8);
            EXPECT_TRUE(GetRValue(crDiamond) > 180 && GetGValue(crDiamond) < 90 && GetBValue(crDiamond) < 90)
                << zqtest::ColorText(crDiamond);
            EXPECT_TRUE(GetRValue(crTile) > 230 && GetGValue(crTile) > 230 && GetBValue(crTile) > 230)
                << zqtest::ColorText(crTile);
            bShot = true;
            return true;
        })) << Case.pszWhat;
        EXPECT_EQ(Case.Texts, Run.Texts) << Case.pszWhat;
        EXPECT_EQ(Case.Finishes, Run.Finishes) << Case.pszWhat;
        EXPECT_FALSE(Run.Dialog.IsCancelled()) << Case.pszWhat;
        EXPECT_FALSE(Run.Dialog.GetUpdateThread().IsRuning()) << Case.pszWhat;
        // Progress only grows while the file comes, and ends full.
        if (Case.Finishes == std::vector<int>{1}) {
            EXPECT_TRUE(bShot) << Case.pszWhat;
            EXPECT_TRUE(std::is_sorted(Run.Percents.begin(), Run.Percents.end() - 1)) << Case.pszWhat;
            EXPECT_EQ(100, Run.Percents[Run.Percents.size() - 2]) << Case.pszWhat;
            EXPECT_EQ(200000u, ReadBytes(strFolder + L"big.dat").size()) << Case.pszWhat;
            EXPECT_EQ(2, LocalVersion(strFolder, L"big.dat")) << Case.pszWhat;
        }
        EXPECT_EQ(1, LocalVersion(strFolder, L"HallPatcher.exe")) << Case.pszWhat;
        // The lobby by its full path from the program folder, told "NoUpdate".
        EXPECT_EQ(std::vector<std::wstring>{L"open|" + strFolder + L"CardHall.exe|NoUpdate|" + strFolder + L"|10"},
                  g_ShellCalls)
            << Case.pszWhat;
        EXPECT_EQ(L"NoUpdate", LobbyCommandLine(strFolder, 20000)) << Case.pszWhat;
    }
}

TEST(UpdateDialog, LinkOpensTheDownloadPageThroughTheShell) {
    CUpdateSite Site;
    ASSERT_TRUE(Site.Start({Route("/VIDaza/UpdateFiles/VersionInfo.rar", "\"hang_ms\": 20000")}, L"patcher_link_site"));
    std::wstring strFolder = MakeProgramFolder(L"patcher_link", Site.ListUrl());
    CDialogRun Run(strFolder);
    std::vector<COLORREF> Colours;
    ASSERT_TRUE(Run.Run([&](HWND hDialog) {
        HWND hLink = GetDlgItem(hDialog, IDC_DOWNLOAD_LINK);
        RECT rcLink;
        GetWindowRect(hLink, &rcLink);
        MapWindowPoints(nullptr, hDialog, (POINT*)&rcLink, 2);
        EXPECT_EQ(73, rcLink.left);
        EXPECT_EQ(140, rcLink.top);
        CSkinHyperLinkEX* pLink = static_cast<CSkinHyperLinkEX*>(CWnd::FromHandlePermanent(hLink));
        EXPECT_NE(nullptr, pLink);
        if (pLink == nullptr) return true;
        Colours.push_back(pLink->GetTextColor());
        SendMessageW(hLink, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageW(hLink, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        Colours.push_back(pLink->GetTextColor());
        PostMessageW(hDialog, WM_UPDATE_CLOSE, 0, 0);  // the player goes to the page instead
        return true;
    }));
    EXPECT_EQ((std::vector<COLORREF>{RGB(0, 102, 153), RGB(13, 72, 110)}), Colours);
    // The page through the shell; the lobby is not started after a cancel.
    EXPECT_EQ(std::vector<std::wstring>{L"open|http://127.0.0.1/Download.aspx|||5"}, g_ShellCalls);
    EXPECT_TRUE(Run.Dialog.IsCancelled());
}

TEST(UpdateDialog, CancelSpot) {
    const POINT kInside = {350, 150}, kOutside = {200, 60};
    struct {
        const char* pszWhat;
        POINT ptClick;
        bool bCancelled;
    } const kCases[] = {
        {"on the cancel text", kInside, true},
        {"on the face", kOutside, false},
    };
    for (const auto& Case : kCases) {
        // The list comes late and missing: the worker waits on it when the
        // player clicks.
        CUpdateSite Site;
        ASSERT_TRUE(Site.Start({Route("/VIDaza/UpdateFiles/VersionInfo.rar", "\"delay_ms\": 2000, \"status\": 404")},
                               L"patcher_cancel_site"));
        std::wstring strFolder = MakeProgramFolder(L"patcher_cancel", Site.ListUrl());
        CDialogRun Run(strFolder);
        bool bClicked = false;
        ASSERT_TRUE(Run.Run([&](HWND hDialog) {
            if (!bClicked && Site.Requests("/VIDaza/UpdateFiles/VersionInfo.rar") > 0) {
                SendMessageW(hDialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(Case.ptClick.x, Case.ptClick.y));
                SendMessageW(hDialog, WM_LBUTTONUP, 0, MAKELPARAM(Case.ptClick.x, Case.ptClick.y));
                bClicked = true;
            }
            return bClicked;
        })) << Case.pszWhat;
        ASSERT_EQ(1u, g_Drags.size()) << Case.pszWhat;
        EXPECT_EQ(Case.ptClick.x, g_Drags[0].x) << Case.pszWhat;
        EXPECT_EQ(Case.ptClick.y, g_Drags[0].y) << Case.pszWhat;
        EXPECT_EQ(Case.bCancelled, Run.Dialog.IsCancelled()) << Case.pszWhat;
        EXPECT_FALSE(Run.Dialog.GetUpdateThread().IsRuning()) << Case.pszWhat;
        // A click on the face leaves the worker to fail on the list; the
        // lobby then starts. A cancel starts nothing.
        EXPECT_EQ(Case.bCancelled ? L"(not started)" : L"NoUpdate", LobbyCommandLine(strFolder, Case.bCancelled ? 500 : 20000))
            << Case.pszWhat;
        EXPECT_EQ(Case.bCancelled ? 0u : 1u, g_ShellCalls.size()) << Case.pszWhat;
    }
}

namespace {
// The player tries every way out while the program files go in: the click
// on the cancel text, the close the window is told, and Esc.
HWND g_hCommitDialog = nullptr;
std::vector<std::wstring> g_CommitTries;
bool TryToCancelDuringSwap(int nStep, const wchar_t* pszWhat) {
    if (nStep != 1) return true;  // once, between the journal and the first rename
    const struct {
        const wchar_t* pszHow;
        UINT uMessage;
        WPARAM wParam;
        LPARAM lParam;
    } kTries[] = {
        {L"click", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(350, 150)},
        {L"close", WM_UPDATE_CLOSE, 0, 0},
        {L"escape", WM_COMMAND, IDCANCEL, 0},
    };
    for (const auto& Try : kTries) {
        DWORD_PTR dwResult = 0;
        bool bSent = SendMessageTimeoutW(g_hCommitDialog, Try.uMessage, Try.wParam, Try.lParam, SMTO_NORMAL, 20000,
                                         &dwResult) != 0;
        CUpdateDlg* pDialog = static_cast<CUpdateDlg*>(CWnd::FromHandlePermanent(g_hCommitDialog));
        g_CommitTries.push_back(std::wstring(Try.pszHow) + (bSent ? L"" : L" not delivered") +
                                (pDialog != nullptr && pDialog->IsCancelled() ? L" cancelled" : L"") +
                                (IsWindowVisible(g_hCommitDialog) ? L"" : L" closed"));
    }
    return true;
}
}  // namespace

TEST(UpdateDialog, NoWayOutWhileProgramFilesGoIn) {
    CUpdateSite Site;
    ASSERT_TRUE(Site.Start({ListRoute("[FileName]\r\n0=Game.dll\r\n" + ListEntry("Game.dll", 2)),
                            FixtureRoute("/u/Game.dll", "good.exe")},
                           L"patcher_commit_site"));
    std::wstring strFolder = MakeProgramFolder(L"patcher_commit", Site.ListUrl());
    WriteBytes(strFolder + L"Game.dll", "old");
    CDialogRun Run(strFolder);
    g_CommitTries.clear();
    CUpdateJournal::SetStepHook(TryToCancelDuringSwap);
    bool bRan = Run.Run([&](HWND hDialog) {
        g_hCommitDialog = hDialog;
        return true;
    });
    CUpdateJournal::SetStepHook(nullptr);
    ASSERT_TRUE(bRan);
    EXPECT_EQ((std::vector<std::wstring>{L"click", L"close", L"escape"}), g_CommitTries);
    ASSERT_EQ(1u, g_Drags.size());  // the press still moves the window
    EXPECT_FALSE(Run.Dialog.IsCancelled());
    EXPECT_EQ(ReadBytes(zqtest::TestDir() + L"signing\\good.exe"), ReadBytes(strFolder + L"Game.dll"));
    EXPECT_EQ(2, LocalVersion(strFolder, L"Game.dll"));
    EXPECT_EQ(L"NoUpdate", LobbyCommandLine(strFolder, 20000));
}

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

TEST(HallPatcherProgram, ChecksAndInstallsAProgramFileWithItsDelayLoadedSystemDlls) {
    // The signature check runs in the program itself, on CRYPT32 and
    // WINTRUST loaded at their first call.
    CUpdateSite Site;
    ASSERT_TRUE(Site.Start({ListRoute("[FileName]\r\n0=Game.dll\r\n1=Room.dll\r\n" + ListEntry("Game.dll", 2) +
                                      ListEntry("Room.dll", 2)),
                            FixtureRoute("/u/Game.dll", "good.exe"), FixtureRoute("/u/Room.dll", "good2.exe")},
                           L"patcher_program_dll_site"));
    std::wstring strFolder = InstallPatcher(L"patcher_program_dll", Site.ListUrl());
    WriteBytes(strFolder + L"Game.dll", "old");
    EXPECT_TRUE(RunPumping(L"\"" + strFolder + L"HallPatcher.exe\"", strFolder, 90000));
    EXPECT_EQ(L"NoUpdate", LobbyCommandLine(strFolder, 20000));
    EXPECT_EQ(ReadBytes(zqtest::TestDir() + L"signing\\good.exe"), ReadBytes(strFolder + L"Game.dll"));
    EXPECT_EQ(ReadBytes(zqtest::TestDir() + L"signing\\good2.exe"), ReadBytes(strFolder + L"Room.dll"));
    EXPECT_EQ(2, LocalVersion(strFolder, L"Game.dll"));
}

// The names of the DLLs a PE file imports at load (its import directory).
std::vector<std::string> LoadTimeImports(const std::string& strImage) {
    std::vector<std::string> Names;
    const BYTE* p = reinterpret_cast<const BYTE*>(strImage.data());
    size_t cb = strImage.size();
    auto Dword = [&](size_t at) { return at + 4 <= cb ? *reinterpret_cast<const DWORD*>(p + at) : 0; };
    auto Word = [&](size_t at) { return at + 2 <= cb ? *reinterpret_cast<const WORD*>(p + at) : 0; };
    size_t pe = Dword(0x3C);
    if (pe + 24 > cb || memcmp(p + pe, "PE\0\0", 4) != 0) return Names;
    size_t nSections = Word(pe + 6), cbOptional = Word(pe + 20), optional = pe + 24;
    size_t sections = optional + cbOptional;
    // RVA to file offset through the section table.
    auto Offset = [&](DWORD rva) -> size_t {
        for (size_t k = 0; k < nSections; k++) {
            size_t at = sections + k * 40;
            DWORD va = Dword(at + 12), size = Dword(at + 8), raw = Dword(at + 20);
            if (rva >= va && rva < va + size) return raw + (rva - va);
        }
        return cb;
    };
    DWORD importRva = Dword(optional + 96 + 8);  // data directory 1
    for (size_t at = Offset(importRva); at + 20 <= cb; at += 20) {
        DWORD nameRva = Dword(at + 12);
        if (nameRva == 0) break;
        size_t name = Offset(nameRva);
        std::string Name;
        while (name < cb && p[name] != 0 && Name.size() < 64) Name += (char)tolower(p[name++]);
        Names.push_back(Name);
    }
    return Names;
}

TEST(HallPatcherProgram, LoadsOnlyKnownSystemDllsAndRunsAsInvoker) {
    // Windows takes these from the system folder whatever lies in the
    // program folder; every other DLL is loaded later from the system folder.
    const std::vector<std::string> kKnown = {"advapi32.dll", "gdi32.dll", "gdiplus.dll", "kernel32.dll", "msvcrt.dll",
                                             "ole32.dll",    "oleaut32.dll", "shell32.dll", "user32.dll"};
    const std::wstring strPatcher = zqtest::BinDir() + L"HallPatcher.exe";
    std::vector<std::string> Imports = LoadTimeImports(ReadBytes(strPatcher));
    ASSERT_FALSE(Imports.empty());
    for (const std::string& Name : Imports)
        EXPECT_NE(kKnown.end(), std::find(kKnown.begin(), kKnown.end(), Name)) << Name;

    HMODULE hImage = LoadLibraryExW(strPatcher.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, hImage);
    HRSRC hManifest = FindResourceW(hImage, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(nullptr, hManifest);
    std::string strManifest(static_cast<const char*>(LockResource(LoadResource(hImage, hManifest))),
                            SizeofResource(hImage, hManifest));
    FreeLibrary(hImage);
    EXPECT_NE(std::string::npos, strManifest.find("requestedExecutionLevel level='asInvoker'")) << strManifest;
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
