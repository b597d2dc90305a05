// The game download dialog against the local web site: the request, the
// redirect, the partial ".ZQ" file and its rename, the signature check, the
// silent installer (the signed updater stand-in, which records its command
// line), the refusals, paging, the flash, retry and cancel. Boxes are
// answered by the lobby's hint-box hook.
#include "hall/plaza/DlgDownLoad.h"
#include "hall/plaza/PlazaPage.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/room/RoomHost.h"
#include "controls/SkinResourceManager.h"
#include "servers/ScriptedServer.h"
#include "support/TestRoot.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <shlobj.h>
#include <string.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> g_Boxes;
int g_nAnswer = IDNO;
int AnswerBox(const wchar_t* pszText, UINT nElapse, UINT uType, const wchar_t* pszCaption) {
    wchar_t sz[32];
    _snwprintf(sz, 31, L"|%u|%X", nElapse, uType);
    sz[31] = 0;
    g_Boxes.push_back(std::wstring(pszCaption) + L"|" + pszText + sz);
    return g_nAnswer;
}

// The lobby's main window: records the WM_CLOSE it is sent or posted.
class CMainStandIn : public CWnd {
public:
    int m_nCloses = 0;

protected:
    afx_msg void OnClose() { m_nCloses++; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMainStandIn, CWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

std::wstring AppDataDir() {
    wchar_t sz[MAX_PATH] = L"";
    SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, sz);
    return std::wstring(sz) + L"\\";
}

std::string Unix(const std::wstring& Path) { return zqtest::UnixPath(Path); }

std::string Route(const std::string& Path, const std::string& Rest) {
    return "{\"path\": \"" + Path + "\", " + Rest + "}";
}
std::string FileRoute(const std::string& Path, const wchar_t* pszSigned, const std::string& Extra = "") {
    return Route(Path, "\"type\": \"application/octet-stream\", \"file\": \"" +
                           Unix(zqtest::TestDir() + L"signing\\" + pszSigned) + "\"" + Extra);
}
std::string Redirect(const std::string& To) {
    return Route("/Download.aspx", "\"status\": 302, \"location\": \"" + To + "\", \"times\": 1");
}

std::string Scenario(const std::vector<std::string>& Routes, int nStopAfter = 0) {
    std::string Text = "{\"timeout\": 90, \"stop_after\": " + std::to_string(nStopAfter) + ", \"routes\": [";
    for (size_t i = 0; i < Routes.size(); i++) Text += (i ? ", " : "") + Routes[i];
    return Text + "]}";
}

std::vector<std::string> Requests(const zqtest::CScriptedServer& Server) {
    std::vector<std::string> Targets;
    for (const std::string& Line : Server.LogLines()) {
        if (Line.rfind("request ", 0) != 0) continue;
        size_t nAt = Line.find(" GET ");
        if (nAt != std::string::npos) Targets.push_back(Line.substr(nAt + 5));
    }
    return Targets;
}

bool FileExists(const std::wstring& Path) { return GetFileAttributesW(Path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The installer stand-in's command lines (one a line), "" when it never ran.
std::string InstallerCalls() { return zqtest::ReadFileBytes(AppDataDir() + L"PatcherCalls.txt"); }

}  // namespace

// ---- the pure parts ----

TEST(DownloadFileName, OnlyAPlainNameFromTheLastPathPart) {
    struct {
        const wchar_t* pszPath;
        const wchar_t* pszName;  // null: refused
    } kCases[] = {
        {L"/files/game.exe?x=1", L"game.exe"},
        {L"/Setup.exe", L"Setup.exe"},
        {L"/a/b/c/TileClient_Setup.exe?v=2/3", L"TileClient_Setup.exe"},
        {L"game.exe", L"game.exe"},
        {L"/files/..\\..\\evil.exe", nullptr},
        {L"/files/C:evil.exe", nullptr},
        {L"/files/..", nullptr},
        {L"/files/.", nullptr},
        {L"/files/", nullptr},
        {L"/files/?x=game.exe", nullptr},
        {L"", nullptr},
        {L"/files/a*b.exe", nullptr},
        {L"/files/a\tb.exe", nullptr},
    };
    for (const auto& Case : kCases) {
        SCOPED_TRACE(testing::Message() << "case " << (&Case - kCases));
        wchar_t szName[MAX_PATH] = L"junk";
        EXPECT_EQ(Case.pszName != nullptr, GetDownLoadFileName(Case.pszPath, szName, MAX_PATH));
        EXPECT_STREQ(Case.pszName != nullptr ? Case.pszName : L"", szName);
    }
    // A name longer than the buffer is refused, not cut.
    wchar_t szShort[8] = L"junk";
    EXPECT_FALSE(GetDownLoadFileName(L"/files/longname.exe", szShort, 8));
    EXPECT_STREQ(L"", szShort);
    EXPECT_FALSE(GetDownLoadFileName(nullptr, szShort, 8));
}

TEST(DownloadPercent, SixtyFourBitsAndNeverAboveAHundred) {
    struct {
        DWORD dwReceived, dwTotal, dwPercent;
    } kCases[] = {
        {0, 0, 0},          {500, 0, 0},
        {0, 1000, 0},       {999, 1000, 99},
        {1000, 1000, 100},  {2000, 1000, 100},
        // Above about 42 MB the product with 100 passes 32 bits.
        {45000000, 90000000, 50}, {89999999, 90000000, 99},
        {4000000000u, 4000000000u, 100}, {0xFFFFFFFFu, 0xFFFFFFFFu, 100},
    };
    for (const auto& Case : kCases)
        EXPECT_EQ(Case.dwPercent, GetDownLoadPercent(Case.dwReceived, Case.dwTotal))
            << Case.dwReceived << " of " << Case.dwTotal;
}

TEST(DownloadURL, StationsVersionKindAndTheInvertedUpdateFlag) {
    wchar_t szURL[260];
    ASSERT_TRUE(BuildDownLoadURL(L"127.0.0.1:8080", 0, 1, 10, 0, 1, szURL, 260));
    EXPECT_STREQ(L"http://127.0.0.1:8080/Download.aspx?UserStationID=0&LobbyStationID=1&LobbyVersion=10&KindID=0"
                 L"&Update=0",
                 szURL);
    ASSERT_TRUE(BuildDownLoadURL(L"dl.example", 7, 3, 10, 12, 0, szURL, 260));
    EXPECT_STREQ(L"http://dl.example/Download.aspx?UserStationID=7&LobbyStationID=3&LobbyVersion=10&KindID=12"
                 L"&Update=1",
                 szURL);
    // An address that would not fit is refused whole.
    std::wstring Long(250, L'h');
    EXPECT_FALSE(BuildDownLoadURL(Long.c_str(), 0, 1, 10, 0, 1, szURL, 260));
    EXPECT_STREQ(L"", szURL);
}

// ---- the dialog against the local site ----

class DownloadDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static CWinApp s_App(L"CardHallTest");
        AfxWinInit(GetModuleHandleW(nullptr), nullptr, (LPTSTR)L"", SW_SHOW);
        ASSERT_TRUE(g_GlobalUnits.m_HallResourceModule.LoadComponent());
        g_GlobalUnits.m_HallResourceModule.m_pInterface->FillResourceTable(&g_GlobalUnits.m_HallResourceTable);
        CSkinResourceManager::LoadSkinResource();
        SetLobbyInformationHook(AnswerBox);
        ASSERT_TRUE(zqtest::TrustTestRoot(zqtest::TestDir() + L"signing\\root.cer"));
    }
    void SetUp() override {
        g_Boxes.clear();
        g_nAnswer = IDNO;
        memset(&g_GlobalUnits.m_LogonUser, 0, sizeof(g_GlobalUnits.m_LogonUser));
        for (const wchar_t* pszName : {L"PatcherCalls.txt", L"Setup.exe", L"Setup.exe.ZQ", L"Evil.exe"})
            DeleteFileW((AppDataDir() + pszName).c_str());
        m_Main.CreateEx(0, AfxRegisterWndClass(0), L"大厅", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0);
        AfxGetApp()->m_pMainWnd = &m_Main;
    }
    void TearDown() override {
        CDlgDownLoad* pDialog = g_GlobalAgent.GetDownLoadDialog();
        if (pDialog != nullptr && pDialog->GetSafeHwnd() != nullptr) pDialog->DestroyWindow();
        AfxGetApp()->m_pMainWnd = nullptr;
        if (m_Main.GetSafeHwnd() != nullptr) m_Main.DestroyWindow();
        zqtest::DrainMessages();
        memset(&g_GlobalUnits.m_LogonUser, 0, sizeof(g_GlobalUnits.m_LogonUser));
    }
    // Starts the site and points the lobby's download host at it.
    bool StartSite(const std::vector<std::string>& Routes, const wchar_t* pszName, int nStopAfter = 0) {
        if (!m_Site.Start(Scenario(Routes, nStopAfter), pszName, "webinfo.py")) return false;
        std::wstring Folder = zqtest::ScratchDir((std::wstring(pszName) + L"Lobby").c_str());
        CreateDirectoryW((Folder + L"LobbyConfig").c_str(), nullptr);
        wchar_t szHost[32];
        _snwprintf(szHost, 31, L"127.0.0.1:%u", (unsigned)m_Site.GetPort());
        szHost[31] = 0;
        WritePrivateProfileStringW(L"Download", L"Host", szHost, (Folder + L"LobbyConfig\\ServerInfo.ini").c_str());
        return g_GlobalUnits.SetProgramFolder(Folder.c_str()) &&
               wcscmp(g_GlobalUnits.GetSettings().szDownloadHost, szHost) == 0;
    }
    CDlgDownLoad* Dialog() { return g_GlobalAgent.GetDownLoadDialog(); }
    bool Open() { return Dialog() != nullptr && Dialog()->GetSafeHwnd() != nullptr; }
    // Pumps until the item settles (failed, or gone with the installer's end).
    bool WaitSettled(int nIndex, DWORD ms = 30000) {
        return zqtest::PumpUntil(
            [&] {
                if (!Open() || nIndex >= Dialog()->GetItemCount()) return true;
                BYTE cbStatus = Dialog()->GetItem(nIndex)->GetStatus();
                return cbStatus == DOWNLOAD_STATUS_FAILED;
            },
            ms);
    }

    zqtest::CScriptedServer m_Site;
    CMainStandIn m_Main;
};

// The lobby's own update: station 0 while nobody is logged on, kind 0; the
// redirect names the file, the body goes to "Setup.exe.ZQ", is renamed,
// checked and run with "/VERYSILENT", and the row leaves when it ends.
TEST_F(DownloadDialog, LobbyUpdateDownloadsRenamesChecksAndRunsTheInstaller) {
    ASSERT_TRUE(StartSite({Redirect("/files/Setup.exe?v=3"), FileRoute("/files/Setup.exe", L"good.exe")},
                          L"DownloadLobby", 2));
    ASSERT_TRUE(g_GlobalAgent.DownloadGame(L"CardHall", 0, 0, 1));
    ASSERT_TRUE(Open());
    ASSERT_EQ(1, Dialog()->GetItemCount());
    CDownLoadItem* pItem = Dialog()->GetItem(0);
    EXPECT_STREQ(L"CardHall", pItem->GetName());
    // The row leaves once the installer has ended, and with it the window.
    EXPECT_TRUE(zqtest::PumpUntil([&] { return !Open(); }, 40000));
    ASSERT_TRUE(m_Site.WaitDone(10000));
    std::string Query = "?UserStationID=0&LobbyStationID=1&LobbyVersion=10&KindID=0&Update=0";
    EXPECT_EQ((std::vector<std::string>{"/Download.aspx" + Query, "/files/Setup.exe?v=3"}), Requests(m_Site));
    EXPECT_EQ("/VERYSILENT\n", InstallerCalls());
    EXPECT_TRUE(FileExists(AppDataDir() + L"Setup.exe"));
    EXPECT_FALSE(FileExists(AppDataDir() + L"Setup.exe.ZQ"));
    EXPECT_EQ(zqtest::ReadFileBytes(zqtest::TestDir() + L"signing\\good.exe"),
              zqtest::ReadFileBytes(AppDataDir() + L"Setup.exe"));
    // Nothing to ask, and the main window stays.
    EXPECT_TRUE(g_Boxes.empty());
    EXPECT_EQ(0, m_Main.m_nCloses);
}

// Unsigned, changed after signing or signed by another publisher: the file
// is renamed but never run, and the row ends as failed.
TEST_F(DownloadDialog, AnInstallerThatIsNotOursIsNotRun) {
    for (const char* pszFile : {"unsigned.exe", "tampered.exe", "other.exe", "untrusted.exe"}) {
        SCOPED_TRACE(pszFile);
        DeleteFileW((AppDataDir() + L"PatcherCalls.txt").c_str());
        ASSERT_TRUE(StartSite({Redirect("/files/Setup.exe"), FileRoute("/files/Setup.exe", std::wstring(pszFile, pszFile + strlen(pszFile)).c_str())},
                              L"DownloadRefused", 2));
        g_GlobalUnits.m_LogonUser.dwUserID = 10001;
        g_GlobalUnits.m_LogonUser.dwStationID = 7;
        ASSERT_TRUE(g_GlobalAgent.DownloadGame(L"红中麻将", 12, 200, 1));
        ASSERT_TRUE(WaitSettled(0));
        ASSERT_TRUE(Open());
        ASSERT_EQ(1, Dialog()->GetItemCount());
        EXPECT_EQ(DOWNLOAD_STATUS_FAILED, Dialog()->GetItem(0)->GetStatus());
        ASSERT_TRUE(m_Site.WaitDone(10000));
        EXPECT_EQ("/Download.aspx?UserStationID=7&LobbyStationID=1&LobbyVersion=10&KindID=12&Update=0",
                  Requests(m_Site).at(0));
        zqtest::Pump(300);
        EXPECT_EQ("", InstallerCalls());
        Dialog()->DestroyWindow();
    }
}

// A redirect whose last path part holds a path: nothing is written outside
// the folder, nothing runs, the row fails.
TEST_F(DownloadDialog, ANameWithAPathIsRefused) {
    ASSERT_TRUE(StartSite({Redirect("/files/..\\\\Evil.exe"), FileRoute("/files/..\\\\Evil.exe", L"good.exe")},
                          L"DownloadPathName", 2));
    ASSERT_TRUE(g_GlobalAgent.DownloadGame(L"红中麻将", 12, 200, 1));
    ASSERT_TRUE(WaitSettled(0));
    ASSERT_TRUE(Open());
    EXPECT_EQ(DOWNLOAD_STATUS_FAILED, Dialog()->GetItem(0)->GetStatus());
    EXPECT_STREQ(L"", Dialog()->GetItem(0)->GetFilePath());
    EXPECT_FALSE(FileExists(AppDataDir() + L"Evil.exe"));
    EXPECT_FALSE(FileExists(AppDataDir() + L"Evil.exe.ZQ"));
    EXPECT_EQ("", InstallerCalls());
}

// A cut-off body fails the row; a retry starts its counters and its file
// from zero and ends installed.
TEST_F(DownloadDialog, RetryStartsFromZero) {
    ASSERT_TRUE(StartSite({Redirect("/files/Setup.exe"), FileRoute("/files/Setup.exe", L"good.exe",
                                                                   ", \"truncate\": 5000, \"times\": 1"),
                           Redirect("/files/Setup.exe"), FileRoute("/files/Setup.exe", L"good.exe")},
                          L"DownloadRetry", 4));
    ASSERT_TRUE(g_GlobalAgent.DownloadGame(L"红中麻将", 12, 200, 1));
    ASSERT_TRUE(WaitSettled(0));
    ASSERT_TRUE(Open());
    CDownLoadItem* pItem = Dialog()->GetItem(0);
    EXPECT_EQ(DOWNLOAD_STATUS_FAILED, pItem->GetStatus());
    EXPECT_EQ(5000u, pItem->GetReceived());
    // Retry is offered for the selected failed row only.
    Dialog()->SelectItem(0);
    EXPECT_TRUE(Dialog()->GetDlgItem(IDC_DOWNLOAD_RETRY)->IsWindowEnabled());
    DWORD dwMaxPercent = 0;
    Dialog()->SendMessage(WM_COMMAND, IDC_DOWNLOAD_RETRY, 0);
    EXPECT_EQ(0u, pItem->GetReceived());
    EXPECT_EQ(DOWNLOAD_STATUS_CONNECT, pItem->GetStatus());
    EXPECT_FALSE(Dialog()->GetDlgItem(IDC_DOWNLOAD_RETRY)->IsWindowEnabled());
    size_t cbFile = zqtest::ReadFileBytes(zqtest::TestDir() + L"signing\\good.exe").size();
    EXPECT_TRUE(zqtest::PumpUntil(
        [&] {
            if (!Open()) return true;
            if (pItem->GetStatus() == DOWNLOAD_STATUS_INSTALL) EXPECT_EQ(cbFile, pItem->GetReceived());
            dwMaxPercent = std::max(dwMaxPercent, GetDownLoadPercent(pItem->GetReceived(), pItem->GetTotal()));
            return false;
        },
        40000));
    EXPECT_EQ(100u, dwMaxPercent);
    EXPECT_EQ("/VERYSILENT\n", InstallerCalls());
}

// Twelve rows: ten rows a page and two pages; the second page holds two
// rows and eight empty ones. One or two rows still make three.
TEST_F(DownloadDialog, PagesOfTenRows) {
    // Every request hangs: the rows stay connecting.
    ASSERT_TRUE(StartSite({Route("/Download.aspx", "\"hang_ms\": 20000")}, L"DownloadPages"));
    ASSERT_TRUE(g_GlobalAgent.DownloadGame(L"游戏1", 1, 100, 1));
    EXPECT_EQ(3, Dialog()->GetPageRows());
    EXPECT_EQ(1, Dialog()->GetPageCount());
    CRect rcThree;
    Dialog()->GetClientRect(&rcThree);
    ASSERT_TRUE(g_GlobalAgent.DownloadGame(L"游戏2", 2, 100, 1));
    CRect rcTwo;
    Dialog()->GetClientRect(&rcTwo);
    EXPECT_EQ(rcThree.Height(), rcTwo.Height());
    for (WORD w = 3; w <= 12; w++) {
        wchar_t szName[16];
        _snwprintf(szName, 15, L"游戏%u", (unsigned)w);
        szName[15] = 0;
        ASSERT_TRUE(g_GlobalAgent.DownloadGame(szName, w, 100, 1));
    }
    ASSERT_EQ(12, Dialog()->GetItemCount());
    EXPECT_EQ(10, Dialog()->GetPageRows());
    EXPECT_EQ(2, Dialog()->GetPageCount());
    CRect rcTen;
    Dialog()->GetClientRect(&rcTen);
    int nRowHeight = (rcTen.Height() - rcThree.Height()) / 7;
    EXPECT_EQ(rcTen.Height() - rcThree.Height(), 7 * nRowHeight);
    int nHead = rcTen.Height() - 10 * nRowHeight;  // head and foot
    EXPECT_FALSE(Dialog()->GetDlgItem(IDC_DOWNLOAD_PREV)->IsWindowEnabled());
    EXPECT_TRUE(Dialog()->GetDlgItem(IDC_DOWNLOAD_NEXT)->IsWindowEnabled());
    // Rows by hit test: below the head, one row height apart; not at the edges.
    int yFirst = -1;
    for (int y = 0; y < rcTen.Height() && yFirst < 0; y++)
        if (Dialog()->HitTest(50, y) == 0) yFirst = y;
    ASSERT_GT(yFirst, 0);
    EXPECT_LT(yFirst, nHead);
    EXPECT_EQ(9, Dialog()->HitTest(50, yFirst + 9 * nRowHeight));
    EXPECT_EQ(0xFFFF, Dialog()->HitTest(2, yFirst));
    EXPECT_EQ(0xFFFF, Dialog()->HitTest(rcTen.Width() - 2, yFirst));
    EXPECT_EQ(0xFFFF, Dialog()->HitTest(50, yFirst - 1));
    // The next page: two rows, the rest empty.
    Dialog()->SelectItem(3);
    Dialog()->SendMessage(WM_COMMAND, IDC_DOWNLOAD_NEXT, 0);
    EXPECT_EQ(1, Dialog()->GetCurrentPage());
    EXPECT_EQ(0xFFFF, Dialog()->GetSelectedItem());
    EXPECT_TRUE(Dialog()->GetDlgItem(IDC_DOWNLOAD_PREV)->IsWindowEnabled());
    EXPECT_FALSE(Dialog()->GetDlgItem(IDC_DOWNLOAD_NEXT)->IsWindowEnabled());
    EXPECT_EQ(10, Dialog()->HitTest(50, yFirst));
    EXPECT_EQ(11, Dialog()->HitTest(50, yFirst + nRowHeight));
    EXPECT_EQ(0xFFFF, Dialog()->HitTest(50, yFirst + 2 * nRowHeight));
    // Beyond the last page: refused, nothing changes.
    Dialog()->SendMessage(WM_COMMAND, IDC_DOWNLOAD_NEXT, 0);
    EXPECT_EQ(1, Dialog()->GetCurrentPage());
    // Cancelling a row of the last page moves the selection into the page.
    Dialog()->SelectItem(11);
    Dialog()->SendMessage(WM_COMMAND, IDC_DOWNLOAD_CANCEL_ONE, 0);
    EXPECT_EQ(11, Dialog()->GetItemCount());
    EXPECT_EQ(10, Dialog()->GetSelectedItem());
    EXPECT_FALSE(g_GlobalAgent.IsGameDownloading(12));
    EXPECT_TRUE(g_GlobalAgent.IsGameDownloading(11));
}

// A kind already listed is not fetched again: its row flashes eight times
// 150 ms and the flash ends by itself.
TEST_F(DownloadDialog, ADuplicateFlashesTheListedRow) {
    ASSERT_TRUE(StartSite({Route("/Download.aspx", "\"hang_ms\": 20000")}, L"DownloadFlash"));
    ASSERT_TRUE(g_GlobalAgent.DownloadGame(L"游戏1", 1, 100, 1));
    ASSERT_TRUE(g_GlobalAgent.DownloadGame(L"游戏2", 2, 100, 1));
    ASSERT_TRUE(g_GlobalAgent.DownloadGame(L"游戏2", 2, 100, 1));
    EXPECT_EQ(2, Dialog()->GetItemCount());
    EXPECT_EQ(1, Dialog()->GetFlashItem());
    EXPECT_TRUE(zqtest::PumpUntil([&] { return Dialog()->GetFlashItem() == 0xFFFF; }, 5000));
    // Two requests only, one a kind (they reach the site in their own time).
    std::vector<std::string> Targets;
    EXPECT_TRUE(zqtest::PumpUntil([&] { return Requests(m_Site).size() >= 2; }, 10000));
    zqtest::Pump(300);
    Targets = Requests(m_Site);
    ASSERT_EQ(2u, Targets.size());
    EXPECT_NE(std::string::npos, Targets[0].find("KindID=1&"));
    EXPECT_NE(std::string::npos, Targets[1].find("KindID=2&"));
}

// The cancel-all box (close button, "全部取消" and Esc) and the cancel of the
// last row: the main window is closed only while nobody is logged on.
TEST_F(DownloadDialog, CancelsAnsweredThroughTheBoxSeam) {
    ASSERT_TRUE(StartSite({Route("/Download.aspx", "\"hang_ms\": 20000")}, L"DownloadCancel"));
    const std::wstring kBox = L"温馨提示|您确定要取消全部的下载更新吗？|8|44";
    struct {
        const char* pszName;
        UINT uCommand;
        int nAnswer;
        DWORD dwUserID;
        bool bOpenAfter;
        int nCloses;
        std::vector<std::wstring> Boxes;
    } kCases[] = {
        {"close, no", IDC_DOWNLOAD_CLOSE, IDNO, 0, true, 0, {kBox}},
        {"cancel all, yes, nobody", IDCANCEL, IDYES, 0, false, 1, {kBox}},
        {"close, yes, logged on", IDC_DOWNLOAD_CLOSE, IDYES, 10001, false, 0, {kBox}},
        {"last row, nobody", IDC_DOWNLOAD_CANCEL_ONE, IDYES, 0, false, 1, {}},
        {"last row, logged on", IDC_DOWNLOAD_CANCEL_ONE, IDYES, 10001, false, 0, {}},
    };
    for (const auto& Case : kCases) {
        SCOPED_TRACE(Case.pszName);
        g_Boxes.clear();
        m_Main.m_nCloses = 0;
        g_nAnswer = Case.nAnswer;
        g_GlobalUnits.m_LogonUser.dwUserID = Case.dwUserID;
        ASSERT_TRUE(g_GlobalAgent.DownloadGame(L"CardHall", 0, 0, 1));
        Dialog()->SelectItem(0);
        Dialog()->SendMessage(WM_COMMAND, Case.uCommand, 0);
        zqtest::Pump(100);
        EXPECT_EQ(Case.bOpenAfter, Open());
        EXPECT_EQ(Case.nCloses, m_Main.m_nCloses);
        EXPECT_EQ(Case.Boxes, g_Boxes);
        if (Open()) Dialog()->DestroyWindow();
    }
}

// Rows in several states for the picture: downloading (the body pauses half
// way), failed (no such file), connecting (no answer yet).
TEST_F(DownloadDialog, Screenshot) {
    ASSERT_TRUE(StartSite({Redirect("/files/Setup.exe"),
                           FileRoute("/files/Setup.exe", L"good.exe",
                                     ", \"pause_after\": 20000, \"pause_ms\": 8000, \"times\": 1"),
                           Route("/Download.aspx", "\"status\": 404, \"times\": 1"),
                           Route("/Download.aspx", "\"hang_ms\": 10000")},
                          L"DownloadShot"));
    ASSERT_TRUE(g_GlobalAgent.DownloadGame(L"红中麻将", 12, 200, 1));
    ASSERT_TRUE(zqtest::PumpUntil([&] { return Dialog()->GetItem(0)->GetReceived() >= 20000; }, 10000));
    ASSERT_TRUE(g_GlobalAgent.DownloadGame(L"斗牛", 20, 300, 1));
    ASSERT_TRUE(WaitSettled(1));
    ASSERT_TRUE(g_GlobalAgent.DownloadGame(L"百家乐", 30, 400, 1));
    zqtest::Pump(300);
    EXPECT_EQ(DOWNLOAD_STATUS_LOADING, Dialog()->GetItem(0)->GetStatus());
    EXPECT_EQ(DOWNLOAD_STATUS_FAILED, Dialog()->GetItem(1)->GetStatus());
    EXPECT_EQ(DOWNLOAD_STATUS_CONNECT, Dialog()->GetItem(2)->GetStatus());
    Dialog()->SelectItem(1);
    Dialog()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN);
    EXPECT_NE(L"", zqtest::SaveWindowShot(Dialog()->GetSafeHwnd(), L"download_dialog"));

    // What the window shows against HallRes's own pictures.
    HWND hDialog = Dialog()->GetSafeHwnd();
    zqtest::DrainMessages();
    zqtest::Capture Shown(hDialog);
    HINSTANCE hRes = g_GlobalUnits.m_HallResourceModule.m_pInterface->GetResInstance();
    auto Picture = [&](UINT uID) {
        HBITMAP hBitmap = (HBITMAP)LoadImageW(hRes, MAKEINTRESOURCEW(uID), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
        zqtest::Capture Pixels(hBitmap);
        DeleteObject(hBitmap);
        return Pixels;
    };
    zqtest::Capture Rows = Picture(1244), Button = Picture(1245);
    const int nRowHeight = Rows.Height() / 3;
    ASSERT_GT(nRowHeight, 0);
    int yFirst = -1, yEnd = -1;
    for (int y = 0; y < Shown.Height(); y++) {
        WORD wHit = Dialog()->HitTest(50, y);
        if (wHit == 0 && yFirst < 0) yFirst = y;
        if (wHit != 0xFFFF) yEnd = y + 1;
    }
    ASSERT_GT(yFirst, 0);
    ASSERT_EQ(yFirst + 3 * nRowHeight, yEnd);
    // The selected (failed) row shows the strip's third picture where no text is.
    EXPECT_EQ(zqtest::ColorText(Rows.At(480, 2 * nRowHeight + 1)),
              zqtest::ColorText(Shown.At(480, yFirst + nRowHeight + 1)));
    // The connecting row: the normal picture, or the hot one under the mouse.
    COLORREF crRow = Shown.At(480, yFirst + 2 * nRowHeight + 1);
    EXPECT_TRUE(crRow == Rows.At(480, 1) || crRow == Rows.At(480, nRowHeight + 1)) << zqtest::ColorText(crRow);
    // The downloading row's bar is green from its left end.
    int yBar = yFirst + (nRowHeight - 17) / 2 + 2 + 8;
    COLORREF crBar = Shown.At(176, yBar);
    EXPECT_GT(GetGValue(crBar), GetRValue(crBar) + 40) << zqtest::ColorText(crBar);
    EXPECT_GT(GetGValue(crBar), GetBValue(crBar) + 40) << zqtest::ColorText(crBar);
    // The colour key never shows.
    EXPECT_EQ(0, zqtest::CountColour(Shown, RGB(255, 0, 255)));
    // Every button's keyed corner shows the head or the foot under it. The
    // foot's buttons lie below the last row; the push buttons show their
    // picture and a dark label.
    zqtest::Capture Head = Picture(1242), Foot = Picture(1243);
    const int yFoot = Shown.Height() - Foot.Height();
    EXPECT_EQ(yEnd, yFoot);
    const int nFrame = Button.Width() / 5;
    const UINT kButtons[] = {IDC_DOWNLOAD_PREV,  IDC_DOWNLOAD_NEXT,  IDCANCEL,        IDC_DOWNLOAD_CANCEL_ONE,
                             IDC_DOWNLOAD_RETRY, IDC_DOWNLOAD_CLOSE, IDC_DOWNLOAD_MIN};
    for (UINT uID : kButtons) {
        SCOPED_TRACE(uID);
        CRect rc;
        Dialog()->GetDlgItem(uID)->GetWindowRect(&rc);
        Dialog()->ScreenToClient(&rc);
        if (uID == IDC_DOWNLOAD_CLOSE || uID == IDC_DOWNLOAD_MIN) {
            EXPECT_LE(rc.bottom, Head.Height());
            EXPECT_EQ(zqtest::ColorText(Head.At(rc.left, rc.top)), zqtest::ColorText(Shown.At(rc.left, rc.top)));
            continue;
        }
        EXPECT_GE(rc.top, yEnd);
        EXPECT_LE(rc.bottom, Shown.Height());
        EXPECT_EQ(zqtest::ColorText(Foot.At(rc.left, rc.top - yFoot)), zqtest::ColorText(Shown.At(rc.left, rc.top)));
        if (uID == IDC_DOWNLOAD_PREV || uID == IDC_DOWNLOAD_NEXT) continue;
        EXPECT_EQ(nFrame, rc.Width());
        EXPECT_EQ(Button.Height(), rc.Height());
        // Left of the label: the normal or the hover frame.
        COLORREF crFace = Shown.At(rc.left + 3, rc.top + rc.Height() / 2);
        COLORREF crNormal = Button.At(3, rc.Height() / 2), crHover = Button.At(3 * nFrame + 3, rc.Height() / 2);
        EXPECT_TRUE(crFace == crNormal || crFace == crHover) << zqtest::ColorText(crFace);
        int nInk = 0;
        for (int y = rc.top + 3; y < rc.bottom - 3; y++)
            for (int x = rc.left + 3; x < rc.right - 3; x++) {
                COLORREF cr = Shown.At(x, y);
                if (GetRValue(cr) < 90 && GetGValue(cr) < 90 && GetBValue(cr) < 90) nInk++;
            }
        EXPECT_GT(nInk, 10);
    }
}

// Every caller reaches the one dialog: the lobby's page factory (the plaza's
// lobby update, the game list, the tab bar and the register dialog call it)
// and a room's host; a kind already listed is not added twice.
TEST_F(DownloadDialog, EveryCallerReachesTheOneDialog) {
    ASSERT_TRUE(StartSite({Route("/Download.aspx", "\"hang_ms\": 20000")}, L"DownloadCallers"));
    CLobbyViewItemFactory Factory;
    CViewItemFactory* pFactory = &Factory;
    IRoomHost RoomHost;
    struct {
        const char* pszCaller;
        std::function<void()> Call;
        std::wstring Row;
    } kCallers[] = {
        {"lobby update", [&] { pFactory->DownloadGame(L"CardHall", 0, 0, 1); }, L"CardHall 0 0 1"},
        {"game list, not installed", [&] { pFactory->DownloadGame(L"红中麻将", 12, 200, 1); }, L"红中麻将 12 200 1"},
        {"tab bar, not installed", [&] { pFactory->DownloadGame(L"斗牛", 20, 300, 1); }, L"斗牛 20 300 1"},
        {"version check, same minor", [&] { pFactory->DownloadGame(L"百家乐", 30, 400, 0); }, L"百家乐 30 400 0"},
        {"room resources", [&] { RoomHost.DownloadGame(L"麻将", 10, 500); }, L"麻将 10 500 1"},
    };
    int nRows = 0;
    for (const auto& Caller : kCallers) {
        SCOPED_TRACE(Caller.pszCaller);
        Caller.Call();
        ASSERT_TRUE(Open());
        ASSERT_EQ(++nRows, Dialog()->GetItemCount());
        CDownLoadItem* pItem = Dialog()->GetItem(nRows - 1);
        wchar_t szRow[64];
        _snwprintf(szRow, 63, L"%s %u %u %u", pItem->GetName(), (unsigned)pItem->GetKindID(),
                   (unsigned)pItem->GetServerID(), (unsigned)pItem->GetPackage());
        szRow[63] = 0;
        EXPECT_EQ(Caller.Row, szRow);
        EXPECT_TRUE(pFactory->IsGameDownloading(pItem->GetKindID()));
        EXPECT_TRUE(RoomHost.IsGameDownloading(pItem->GetKindID()));
        // Again: the row flashes, nothing is added.
        Caller.Call();
        EXPECT_EQ(nRows, Dialog()->GetItemCount());
        EXPECT_EQ(nRows - 1, Dialog()->GetFlashItem());
    }
    EXPECT_FALSE(pFactory->IsGameDownloading(99));
}
