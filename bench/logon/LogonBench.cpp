// Figures for the logon road:
//  - CardHall.exe started until its logon dialog is visible, ten times, next
//    to MinimalDialog.exe started until its one dialog is visible;
//  - the logon dialog's OK until the main frame is shown, with a server list
//    of 100 servers from the local logon server, ten times (in this process).
// Medians in milliseconds.
#include "hall/frame/GameFrame.h"
#include "hall/frame/PendingInformation.h"
#include "hall/frame/SystemOption.h"
#include "hall/plaza/PlazaPage.h"
#include "controls/SkinResourceManager.h"
#include "servers/ScriptedServer.h"
#include "support/TestSupport.h"
#include <algorithm>
#include <stdio.h>
#include <string>
#include <vector>

namespace {

// Used for the starts of both programs, the logons, and the connection entries in the server's
// script, which must be enough for the logons.
const int kRounds = 10;
// The limit for one start of a program; a start that reaches it gives no figure.
const double kWindowWaitMs = 30000;

double NowMs() {
    LARGE_INTEGER t, f;
    QueryPerformanceCounter(&t);
    QueryPerformanceFrequency(&f);
    return (double)t.QuadPart * 1000.0 / (double)f.QuadPart;
}

// Takes a copy, because sorting must not reorder the caller's list. An even count gives the mean
// of the middle two: 4, 1, 3, 2 sorts to 1, 2, 3, 4 and gives 2.5. An empty list gives -1.
double Median(std::vector<double> Values) {
    if (Values.empty()) return -1;
    std::sort(Values.begin(), Values.end());
    size_t n = Values.size();
    return n % 2 ? Values[n / 2] : (Values[n / 2 - 1] + Values[n / 2]) / 2;
}

// Handed to FindShownDialog through the LPARAM of EnumWindows. The process and the titles go in,
// the two flags come out and keep their value from one poll to the next.
struct tagWindowSearch {
    DWORD dwProcessID;
    const wchar_t* pszTitle;
    const wchar_t* pszFailure;  // the title of a box that ends the start
    bool bFound;
    bool bFailed;
};

// Called for each top-level window: TRUE goes on to the next one, FALSE ends the enumeration once
// either title has been seen.
BOOL CALLBACK FindShownDialog(HWND hWnd, LPARAM lParam) {
    tagWindowSearch* pSearch = reinterpret_cast<tagWindowSearch*>(lParam);
    DWORD dwProcessID = 0;
    GetWindowThreadProcessId(hWnd, &dwProcessID);
    if (dwProcessID != pSearch->dwProcessID || !IsWindowVisible(hWnd)) return TRUE;
    wchar_t szClass[32] = L"", szTitle[64] = L"";
    GetClassNameW(hWnd, szClass, 32);
    GetWindowTextW(hWnd, szTitle, 64);
    // #32770 is the window class of the system's dialogs and message boxes; a window of another
    // class with the same title does not count.
    if (wcscmp(szClass, L"#32770") != 0) return TRUE;
    if (wcscmp(szTitle, pSearch->pszTitle) == 0) pSearch->bFound = true;
    else if (pSearch->pszFailure != nullptr && wcscmp(szTitle, pSearch->pszFailure) == 0) pSearch->bFailed = true;
    return !(pSearch->bFound || pSearch->bFailed);
}

// Milliseconds from the start of the program until its dialog is visible, or
// -1 (the program ended, showed the failure box or took too long); the
// program is ended afterwards.
double TimeToDialog(const std::wstring& Program, const std::wstring& Folder, const wchar_t* pszTitle,
                    const wchar_t* pszFailure = nullptr) {
    // The quotes keep a path with spaces in one piece. CreateProcessW may write into the command
    // line, so it gets the string's own buffer and not a constant.
    std::wstring CommandLine = L"\"" + Program + L"\"";
    STARTUPINFOW StartInfo = {sizeof(StartInfo)};
    PROCESS_INFORMATION Process = {};
    // Taken before CreateProcessW, so making the process is part of the figure.
    double dStart = NowMs();
    if (!CreateProcessW(nullptr, &CommandLine[0], nullptr, nullptr, FALSE, 0, nullptr, Folder.c_str(), &StartInfo,
                        &Process))
        return -1;
    tagWindowSearch Search = {Process.dwProcessId, pszTitle, pszFailure, false, false};
    double dShown = -1;
    while (NowMs() - dStart < kWindowWaitMs) {
        EnumWindows(FindShownDialog, reinterpret_cast<LPARAM>(&Search));
        if (Search.bFound) {
            dShown = NowMs() - dStart;
            break;
        }
        // This wait is also the pause between two polls, so the dialog may be noticed one such
        // wait late. It ends at once when the program exits.
        if (Search.bFailed || WaitForSingleObject(Process.hProcess, 2) == WAIT_OBJECT_0) break;
    }
    // TerminateProcess returns before the process is gone. The wait after it keeps this instance
    // from overlapping the next start, which would disturb its time.
    TerminateProcess(Process.hProcess, 0);
    WaitForSingleObject(Process.hProcess, 10000);
    CloseHandle(Process.hProcess);
    CloseHandle(Process.hThread);
    return dShown;
}

int AnswerBox(const wchar_t*, UINT, UINT, const wchar_t*) { return IDOK; }

// OK of the logon dialog until the frame is shown, in this process.
std::vector<double> TimeLogons() {
    std::vector<double> Times;
    // Static, since MFC keeps a pointer to the application object and uses it after this function
    // has returned.
    static CWinApp s_App(L"LogonBench");
    AfxWinInit(GetModuleHandleW(nullptr), nullptr, (LPTSTR)L"", SW_SHOW);
    s_App.SetRegistryKey(L"ZQTavGameBench");
    // Registers the rich edit window classes, which have to exist before a dialog with such a
    // control is created.
    LoadLibraryW(L"riched20.dll");
    if (!g_GlobalUnits.m_HallResourceModule.LoadComponent()) return Times;
    g_GlobalUnits.m_HallResourceModule.m_pInterface->FillResourceTable(&g_GlobalUnits.m_HallResourceTable);
    CSkinResourceManager::LoadSkinResource();
    SetInformationAnswerHook(AnswerBox);
    CLobbyViewItemFactory Factory;
    SetViewItemFactory(&Factory);

    std::wstring Folder = zqtest::ScratchDir(L"LogonBench");
    CreateDirectoryW((Folder + L"LobbyConfig").c_str(), nullptr);
    std::wstring Ini = Folder + L"LobbyConfig\\ServerInfo.ini";
    WritePrivateProfileStringW(L"LogonServer", L"Host1", L"127.0.0.1", Ini.c_str());
    if (!g_GlobalUnits.SetProgramFolder(Folder.c_str())) return Times;
    std::string Modes;
    // One entry per round, with a comma before each but the first: three rounds would give
    // "normal", "normal", "normal".
    for (int i = 0; i < kRounds; i++) Modes += std::string(i ? ", " : "") + "\"normal\"";
    zqtest::CScriptedServer Server;
    if (!Server.Start("{\"timeout\": 280, \"hosts\": [\"127.0.0.1\"], \"servers\": 100, \"connections\": [" + Modes + "]}",
                      L"LogonBench_server", "logonserver.py"))
        return Times;
    CPlazaViewItem::SetLogonPort(Server.GetPort());

    for (int i = 0; i < kRounds; i++) {
        g_SystemOption.m_nAcountsRule = 1;
        // Every round starts with an empty user record, so nothing of the logon before it is left
        // in there.
        memset(&g_GlobalUnits.m_LogonUser, 0, sizeof(g_GlobalUnits.m_LogonUser));
        CGameFrame* pFrame = new CGameFrame();
        if (!pFrame->Create(nullptr, L"", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), nullptr,
                            nullptr)) {
            delete pFrame;
            break;
        }
        CPlazaViewItem* pPlaza = Factory.GetPlazaPage()->GetPlazaViewItemObject();
        CDlgLogon& Dlg = pPlaza->GetLogonDialog();
        // Waiting for the dialog and filling in its fields lie before the clock starts and do not
        // count.
        zqtest::PumpUntil([&] { return Dlg.GetSafeHwnd() != nullptr && Dlg.IsWindowVisible(); }, 10000);
        Dlg.m_AccountBox.SetWindowText(L"player1");
        Dlg.m_PasswordEdit.SetWindowText(L"123456");
        double dStart = NowMs();
        // SendMessage returns only after the OK handler has run, so the handler's own work is in
        // the figure as well as the messages pumped after it.
        Dlg.SendMessage(WM_COMMAND, IDOK, 0);
        bool bShown = zqtest::PumpUntil([&] { return pPlaza->IsLogonPlaza() && pFrame->IsWindowVisible(); }, 30000);
        double dTime = NowMs() - dStart;
        // A round counts only if the frame was shown and all 100 servers are in the list; a
        // shorter list would make the time look better than it is.
        if (bShown && GetLobbyServerList().GetServerCount() == 100) Times.push_back(dTime);
        pFrame->DestroyWindow();
        delete pFrame;
        // Messages left over from this frame are handled here, so they do not fall into the next
        // round's time.
        zqtest::DrainMessages();
    }
    SetViewItemFactory(nullptr);
    return Times;
}

// An empty list is caught first, because the minimum and maximum below need at least one value.
void Print(const char* pszWhat, const std::vector<double>& Times) {
    if (Times.empty()) {
        printf("%-52s no figure (nothing measured)\n", pszWhat);
        return;
    }
    printf("%-52s median %8.1f ms  (%d runs, min %.1f, max %.1f)\n", pszWhat, Median(Times), (int)Times.size(),
           *std::min_element(Times.begin(), Times.end()), *std::max_element(Times.begin(), Times.end()));
}

}  // namespace

int wmain() {
    std::wstring BenchFolder = zqtest::BuildDir() + L"bench\\";
    std::wstring BinFolder = zqtest::BinDir();
    std::vector<double> Lobby, Minimal;
    bool bLobbyStarts = true;
    // The two programs take turns, so a change in the machine's load during the run touches both
    // figures.
    for (int i = 0; i < kRounds; i++) {
        double dMinimal = TimeToDialog(BenchFolder + L"MinimalDialog.exe", BenchFolder, L"MinimalDialog");
        if (dMinimal >= 0) Minimal.push_back(dMinimal);
        // After one failed start CardHall.exe is not tried again, which saves up to 30 s a round;
        // the yardstick goes on through all its rounds.
        if (!bLobbyStarts) continue;
        // Its failure box carries the program's name as the caption.
        double dLobby = TimeToDialog(BinFolder + L"CardHall.exe", BinFolder, L"Korvel", L"CardHall");
        if (dLobby >= 0) Lobby.push_back(dLobby);
        else bLobbyStarts = false;
    }
    Print("CardHall.exe start to logon dialog visible:", Lobby);
    if (!bLobbyStarts) printf("  (CardHall.exe ended its start without the logon dialog)\n");
    Print("MinimalDialog.exe start to its dialog visible:", Minimal);
    fflush(stdout);
    Print("Logon OK to main frame shown, 100 servers:", TimeLogons());
    return 0;
}
