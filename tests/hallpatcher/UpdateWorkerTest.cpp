// The update worker against the local web site: what is fetched, what is
// installed when, and what the dialog is told.
#include <gtest/gtest.h>
#include "hallpatcher/UpdateJournal.h"
#include "hallpatcher/UpdateMessages.h"
#include "hallpatcher/UpdateThread.h"
#include "hall/frame/FileSignature.h"
#include "PatcherTestUtil.h"
#include "UpdateSite.h"
#include "support/TestRoot.h"
#include "support/TestSupport.h"

using namespace patchertest;

namespace {
// The lobby tests' root is trusted in the build's prefix.
class CTrustedRoot : public ::testing::Environment {
public:
    // GoogleTest runs this before the first test and deletes the object itself. The tests that
    // install good.exe or good2.exe as program files depend on it, since a file whose root is not
    // trusted is refused.
    void SetUp() override { EXPECT_TRUE(zqtest::TrustTestRoot(zqtest::TestDir() + L"signing\\root.cer")); }
};
::testing::Environment* const g_pTrust = ::testing::AddGlobalTestEnvironment(new CTrustedRoot);

// The dialog's side: records status texts and finish codes.
std::vector<std::wstring> g_Statuses;
// Kept in order of arrival, because the tests compare the whole sequence and not just the last
// code.
std::vector<int> g_Finishes;

// Windows calls this on the thread that created the window, which is the test's own thread while
// it pumps messages. The two record vectors therefore need no lock against the worker.
LRESULT CALLBACK SinkProc(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam) {
    if (uMessage == WM_UPDATE_STATUS) {
        // The text has to be copied before FreeUpdateStatus releases it. The receiver of the
        // message owns the buffer.
        g_Statuses.push_back(reinterpret_cast<const WCHAR*>(lParam));
        FreeUpdateStatus(lParam);
        return 0;
    }
    if (uMessage == WM_UPDATE_FINISH) {
        g_Finishes.push_back((int)wParam);
        return 0;
    }
    return DefWindowProcW(hWnd, uMessage, wParam, lParam);
}

HWND SinkWindow() {
    // One message-only window serves all tests in the process, so the class is registered once and
    // later calls return the same handle. What it has recorded outlives a test, which is why each
    // pass clears the records first.
    static HWND hSink = nullptr;
    if (hSink == nullptr) {
        WNDCLASSW Class = {};
        Class.lpfnWndProc = SinkProc;
        Class.hInstance = GetModuleHandleW(nullptr);
        Class.lpszClassName = L"PatcherTestSink";
        RegisterClassW(&Class);
        hSink = CreateWindowW(L"PatcherTestSink", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, Class.hInstance, nullptr);
    }
    return hSink;
}

bool Has(const std::vector<std::wstring>& Texts, const std::wstring& strText) {
    for (const std::wstring& s : Texts)
        if (s == strText) return true;
    return false;
}

// A program folder with its local version list, a work folder beside it,
// and a worker pointed at them.
struct CWorkerFixture {
    // strFolder and strWork end in a backslash, so the tests append file names directly.
    std::wstring strRoot, strFolder, strWork;
    CUpdateThread Thread;
    // Prepares the folder as an installed program would have it: the local list in LobbyConfig
    // gives the versions the worker compares with the server's list. The work folder is only named
    // here, not created. The default list has a section but no files, so every entry on the server
    // counts as new.
    explicit CWorkerFixture(const wchar_t* pszName, const std::wstring& strLocalList = L"[Version]\r\n") {
        strRoot = zqtest::ScratchDir(pszName);
        strFolder = strRoot + L"Game\\";
        strWork = strRoot + L"Work\\";
        CreateDirectoryW(strFolder.c_str(), nullptr);
        CreateDirectoryW((strFolder + L"LobbyConfig").c_str(), nullptr);
        WriteUnicode(strFolder + L"LobbyConfig\\ClientVersionInfo.ini", strLocalList);
        Thread.SetProgramFolder(strFolder.c_str());
        Thread.SetOwnFileName(L"HallPatcher.exe");
        Thread.SetWorkFolder(strWork.c_str());
        Thread.SetPublisher(L"CN=Korvel");
    }
    // Runs one pass to its end.
    bool Run(const std::wstring& strListUrl) {
        // The records then hold this pass only, and front(), back() and exact comparisons are
        // meaningful after Run returns.
        g_Statuses.clear();
        g_Finishes.clear();
        if (!Thread.StartUpdate(SinkWindow(), strListUrl.c_str())) return false;
        bool bEnded = zqtest::PumpUntil([&] { return !Thread.IsRuning(); }, 120000);
        // The worker may end while its last messages are still queued for the sink window. This
        // extra pumping delivers them before a test looks at the records.
        zqtest::Pump(50);
        return bEnded && Thread.StopUpdate(1000);
    }
    std::string Content(const wchar_t* pszFile) const {
        // A missing file reads as "(none)", which keeps it apart from an empty file that was
        // really installed.
        return Exists(strFolder + pszFile) ? ReadBytes(strFolder + pszFile) : "(none)";
    }
};

std::string SignedBytes() { return ReadBytes(zqtest::TestDir() + L"signing\\good.exe"); }
}  // namespace

// Both the signature and the publisher have to fit: good.exe passes as CN=Korvel but fails under
// another name, and a different signer, an untrusted root, altered bytes or no signature each fail
// on their own.
TEST(UpdateWorker, SignatureCheckOfProgramFiles) {
    struct {
        const wchar_t* pszFile;
        const wchar_t* pszPublisher;
        bool bAccepted;
    } const kCases[] = {
        {L"good.exe", L"CN=Korvel", true},
        {L"good.exe", L"CN=Other Publisher", false},
        {L"other.exe", L"CN=Korvel", false},
        {L"untrusted.exe", L"CN=Korvel", false},
        {L"tampered.exe", L"CN=Korvel", false},
        {L"unsigned.exe", L"CN=Korvel", false},
    };
    for (const auto& Case : kCases) {
        std::wstring strPath = zqtest::TestDir() + L"signing\\" + Case.pszFile;
        EXPECT_EQ(Case.bAccepted, VerifyFileSignature(strPath.c_str(), Case.pszPublisher)) << Utf8(Case.pszFile);
    }
}

// One pass over each kind of entry: a higher server version (1 to 2), a lower one (9 to 3), an
// equal one (4), a file with no local version, and two signed program files. Only the equal one is
// left alone, which gives the five files named in the first download status.
TEST(UpdateWorker, FetchesWhatDiffersAndInstallsIt) {
    CWorkerFixture Fixture(L"patcher_worker_main",
                           L"[Version]\r\nchanged.ini=1\r\nnewer.ini=9\r\nsame.ini=4\r\nGame.dll=1\r\nRoom.exe=1\r\n");
    WriteBytes(Fixture.strFolder + L"changed.ini", "old");
    WriteBytes(Fixture.strFolder + L"newer.ini", "old");
    WriteBytes(Fixture.strFolder + L"same.ini", "same");
    WriteBytes(Fixture.strFolder + L"Game.dll", "old");
    WriteBytes(Fixture.strFolder + L"Room.exe", "old");
    // The numbering skips 5 on purpose of the check: Room.exe at 6 must still be found, so reading
    // the list may not stop at the first missing number.
    std::string strList = "[FileName]\r\n0=changed.ini\r\n1=newer.ini\r\n2=same.ini\r\n3=Skin\\face.png\r\n"
                          "4=Game.dll\r\n6=Room.exe\r\n" +
                          ListEntry("changed.ini", 2) + ListEntry("newer.ini", 3) + ListEntry("same.ini", 4) +
                          ListEntry("Skin\\face.png", 1, "Skin\\", "face.rar") + ListEntry("Game.dll", 2) +
                          ListEntry("Room.exe", 2);
    CUpdateSite Site;
    ASSERT_TRUE(Site.Start({ListRoute(strList), Route("/u/changed.ini", "\"body\": \"changed new\""),
                            Route("/u/newer.ini", "\"body\": \"newer new\", \"delay_ms\": 400"),  // a slow reply
                            Route("/u/face.rar", "\"body\": \"png bytes\", \"zip\": \"face.png\""),
                            FixtureRoute("/u/Game.dll", "good.exe"),
                            FixtureRoute("/u/Room.exe", "good.exe")},
                           L"patcher_worker_main_site"));
    ASSERT_TRUE(Fixture.Run(Site.ListUrl()));

    EXPECT_EQ("changed new", Fixture.Content(L"changed.ini"));
    EXPECT_EQ("newer new", Fixture.Content(L"newer.ini"));   // older on the server, fetched all the same
    EXPECT_EQ("same", Fixture.Content(L"same.ini"));
    EXPECT_EQ("png bytes", Fixture.Content(L"Skin\\face.png"));
    EXPECT_TRUE(SignedBytes() == Fixture.Content(L"Game.dll"));
    EXPECT_TRUE(SignedBytes() == Fixture.Content(L"Room.exe"));
    // Skin\face.png is listed at version 1 and the other three at 2. Comparing with a std::wstring
    // compares the text; two plain pointers would compare addresses.
    for (const wchar_t* pszKey : {L"changed.ini", L"Skin\\face.png", L"Game.dll", L"Room.exe"})
        EXPECT_EQ(pszKey == std::wstring(L"Skin\\face.png") ? 1 : 2, LocalVersion(Fixture.strFolder, pszKey));
    EXPECT_EQ(3, LocalVersion(Fixture.strFolder, L"newer.ini"));
    EXPECT_EQ(0, Site.Requests("/u/same.ini"));
    // A program file that passes its signature check is fetched once, without a retry.
    EXPECT_EQ(1, Site.Requests("/u/Game.dll"));
    // Nothing is left beside the program files, and the downloads are gone.
    EXPECT_EQ((std::vector<std::wstring>{L"changed.ini", L"game.dll", L"lobbyconfig\\clientversioninfo.ini",
                                         L"newer.ini", L"room.exe", L"same.ini", L"skin\\face.png"}),
              ListFiles(Fixture.strFolder));
    EXPECT_EQ(std::vector<std::wstring>{}, ListFiles(Fixture.strWork));

    EXPECT_EQ(L"正在分析版本信息，请稍后...", g_Statuses.front());
    // The number includes the file being fetched: changed.ini is the first of five, so the text
    // still says 5.
    EXPECT_TRUE(Has(g_Statuses, L"剩余 5 个文件，正在下载 changed.ini"));
    EXPECT_TRUE(Has(g_Statuses, L"Room.exe 下载完成"));
    // A pass that installs something sends the single code 1. The other sequences are in
    // VersionListOutcomes.
    EXPECT_EQ(std::vector<int>{1}, g_Finishes);
}

// Room.exe is good in each case and Game.dll is not, so Room.exe must be held back with it. Error
// 4 stands for a failed download and comes after three requests. Error 5 stands for a refused
// signature and comes after one, as fetching the same file again is not tried.
TEST(UpdateWorker, ProgramFilesGoInTogetherOrNotAtAll) {
    struct {
        const char* pszWhat;
        std::string strGameRoute;
        std::wstring strStatus;
        int nGameRequests;
    } const kCases[] = {
        {"fails three times", Route("/u/Game.dll", "\"status\": 404"), L"下载 Game.dll 失败,错误号：4", 3},
        {"unsigned", FixtureRoute("/u/Game.dll", "unsigned.exe"), L"下载 Game.dll 失败,错误号：5", 1},
        {"changed after signing", FixtureRoute("/u/Game.dll", "tampered.exe"), L"下载 Game.dll 失败,错误号：5", 1},
        {"other publisher", FixtureRoute("/u/Game.dll", "other.exe"), L"下载 Game.dll 失败,错误号：5", 1},
    };
    for (const auto& Case : kCases) {
        CWorkerFixture Fixture(L"patcher_worker_together", L"[Version]\r\nGame.dll=1\r\nRoom.exe=1\r\n");
        WriteBytes(Fixture.strFolder + L"Game.dll", "old");
        WriteBytes(Fixture.strFolder + L"Room.exe", "old");
        // Room.exe comes before Game.dll in the numbered list. Installing each program file as
        // soon as it arrives would therefore already have replaced Room.exe when Game.dll fails.
        std::string strList = "[FileName]\r\n0=Room.exe\r\n1=Game.dll\r\n2=note.txt\r\n" + ListEntry("Game.dll", 2) +
                              ListEntry("Room.exe", 2) + ListEntry("note.txt", 2);
        CUpdateSite Site;
        ASSERT_TRUE(Site.Start({ListRoute(strList), Case.strGameRoute, FixtureRoute("/u/Room.exe", "good.exe"),
                                Route("/u/note.txt", "\"body\": \"note\"")},
                               L"patcher_worker_together_site"));
        ASSERT_TRUE(Fixture.Run(Site.ListUrl())) << Case.pszWhat;
        EXPECT_EQ("old", Fixture.Content(L"Game.dll")) << Case.pszWhat;
        EXPECT_EQ("old", Fixture.Content(L"Room.exe")) << Case.pszWhat;
        // The stored versions must stay at 1 along with the files. If Room.exe were recorded as 2
        // here, the next pass would take it for up to date and never fetch it.
        EXPECT_EQ(1, LocalVersion(Fixture.strFolder, L"Room.exe")) << Case.pszWhat;
        EXPECT_EQ(1, LocalVersion(Fixture.strFolder, L"Game.dll")) << Case.pszWhat;
        // An ordinary file is installed at once whatever the program files do.
        EXPECT_EQ("note", Fixture.Content(L"note.txt")) << Case.pszWhat;
        EXPECT_EQ(2, LocalVersion(Fixture.strFolder, L"note.txt")) << Case.pszWhat;
        EXPECT_EQ(Case.nGameRequests, Site.Requests("/u/Game.dll")) << Case.pszWhat;
        EXPECT_TRUE(Has(g_Statuses, Case.strStatus)) << Case.pszWhat;
        // The exact listing also shows that no half-installed copy or journal stays behind after
        // the refusal.
        EXPECT_EQ((std::vector<std::wstring>{L"game.dll", L"lobbyconfig\\clientversioninfo.ini", L"note.txt",
                                             L"room.exe"}),
                  ListFiles(Fixture.strFolder))
            << Case.pszWhat;
    }
}

// The file names under a folder with their contents.
std::vector<std::pair<std::wstring, std::string>> Snapshot(const std::wstring& strFolder) {
    // Holding names and bytes together lets one comparison catch files that were added, removed or
    // altered.
    std::vector<std::pair<std::wstring, std::string>> Files;
    for (const std::wstring& strFile : ListFiles(strFolder)) Files.push_back({strFile, ReadBytes(strFolder + strFile)});
    return Files;
}

// The file or folder must exist, because GetShortPathNameW fails otherwise; the buffer then stays
// empty and the result is an empty string. On success only the part after the last backslash is
// returned.
std::string ShortName(const std::wstring& strFolder, const wchar_t* pszFile) {
    WCHAR szShort[MAX_PATH] = L"";
    GetShortPathNameW((strFolder + pszFile).c_str(), szShort, MAX_PATH);
    std::wstring strShort = szShort;
    size_t at = strShort.find_last_of(L'\\');
    return at == std::wstring::npos ? std::string() : Utf8(strShort.substr(at + 1));
}

TEST(UpdateWorker, HostileListsLeaveTheFolderAndItsSettingsAsTheyWere) {
    // Names a list from the network might give to reach the updater's own
    // files, a device, or a file through its short name. Every file comes
    // signed, so only the rules stand in the way.
    const std::wstring strLocalList = L"[Version]\r\nnote.txt=1\r\n";
    // Short names are made by the file system, so they are read from a real folder instead of
    // being written into the cases. The probe creates LobbyConfig and HallPatcher.exe in the same
    // order as the cases do, so that the names agree.
    std::string strShortConfig, strShortUpdater;
    {
        CWorkerFixture Probe(L"patcher_worker_hostile", strLocalList);
        WriteBytes(Probe.strFolder + L"HallPatcher.exe", "running");
        strShortConfig = ShortName(Probe.strFolder, L"LobbyConfig");
        strShortUpdater = ShortName(Probe.strFolder, L"HallPatcher.exe");
    }
    // On a volume without short names the long name comes back, with no '~' in it. The short-name
    // cases would then test nothing new, so the test stops here.
    ASSERT_NE(std::string::npos, strShortConfig.find('~')) << strShortConfig;
    ASSERT_NE(std::string::npos, strShortUpdater.find('~')) << strShortUpdater;
    struct {
        const char* pszWhat;
        std::string strName, strLocalPath;
    } const kCases[] = {
        {"the journal", "LobbyConfig\\UpdateJournal.dat", "LobbyConfig"},
        {"the journal by its file name", "UpdateJournal.dat", "LobbyConfig"},
        {"the journal in another case", "updatejournal.DAT", "lobbyconfig\\"},
        {"the journal's temporary file", "LobbyConfig\\UpdateJournal.dat.part", "LobbyConfig"},
        {"the settings file", "LobbyConfig\\ServerInfo.ini", "LobbyConfig"},
        {"the settings file in a short folder", "ServerInfo.ini", strShortConfig},
        {"the settings file named by a short folder", strShortConfig + "\\ServerInfo.ini", strShortConfig},
        {"the updater by its short name", strShortUpdater, ""},
        {"a device", "NUL", ""},
        {"a device with an extension", "LPT1.dll", ""},
        {"the console", "CONIN$", ""},
    };
    for (const auto& Case : kCases) {
        CWorkerFixture Fixture(L"patcher_worker_hostile", strLocalList);
        WriteBytes(Fixture.strFolder + L"HallPatcher.exe", "running");
        WriteBytes(Fixture.strFolder + L"LobbyConfig\\ServerInfo.ini", "[Update]\r\nListURL=http://127.0.0.1/\r\n");
        WriteBytes(Fixture.strFolder + L"note.txt", "old note");
        // Taken after the last file is written and before the worker starts, so every later
        // difference comes from the pass.
        auto Before = Snapshot(Fixture.strFolder);
        // The hostile entry comes first and the plain note second. That note.txt still reaches
        // version 2 shows that a refused entry is skipped and does not end the pass.
        std::string strList = "[FileName]\r\n0=" + Case.strName + "\r\n1=note.txt\r\n" +
                              ListEntry(Case.strName, 2, Case.strLocalPath, "hostile.bin") + ListEntry("note.txt", 2);
        CUpdateSite Site;
        ASSERT_TRUE(Site.Start({ListRoute(strList), FixtureRoute("/u/hostile.bin", "good.exe"),
                                Route("/u/note.txt", "\"body\": \"new note\"")},
                               L"patcher_worker_hostile_site"));
        ASSERT_TRUE(Fixture.Run(Site.ListUrl())) << Case.pszWhat;
        // The name is refused before any download: a request for hostile.bin would mean the rules
        // were applied too late.
        EXPECT_EQ(0, Site.Requests("/u/hostile.bin")) << Case.pszWhat;
        // The rest of the list goes ahead; nothing else changes.
        for (auto& File : Before) {
            // Two files may differ from the first snapshot. note.txt gets its known new text,
            // while the local version list is taken as it now stands, so its content is not
            // compared here; the version check below covers the note's entry.
            if (File.first == L"note.txt") File.second = "new note";
            if (File.first == L"lobbyconfig\\clientversioninfo.ini")
                File.second = ReadBytes(Fixture.strFolder + File.first);
        }
        EXPECT_EQ(Before, Snapshot(Fixture.strFolder)) << Case.pszWhat;
        EXPECT_EQ(2, LocalVersion(Fixture.strFolder, L"note.txt")) << Case.pszWhat;
    }
}

// Both files are called x.dll, so downloads stored under the bare file name would overwrite each
// other in the work folder. The two fixtures have different bytes, which shows a mix-up as well as
// a loss. LocalPath is given here without a closing backslash, unlike "Skin\" in the main test.
TEST(UpdateWorker, OneFileNameInTwoFoldersGivesTwoDownloads) {
    CWorkerFixture Fixture(L"patcher_worker_two_folders", L"[Version]\r\n");
    std::string strList = "[FileName]\r\n0=A\\x.dll\r\n1=B\\x.dll\r\n" + ListEntry("A\\x.dll", 3, "A", "a.dll") +
                          ListEntry("B\\x.dll", 4, "B", "b.dll");
    CUpdateSite Site;
    ASSERT_TRUE(Site.Start({ListRoute(strList), FixtureRoute("/u/a.dll", "good.exe"), FixtureRoute("/u/b.dll", "good2.exe")},
                           L"patcher_worker_two_folders_site"));
    ASSERT_TRUE(Fixture.Run(Site.ListUrl()));
    const std::string strSecond = ReadBytes(zqtest::TestDir() + L"signing\\good2.exe");
    // If the two fixtures were equal, swapped files would go unnoticed.
    ASSERT_FALSE(SignedBytes() == strSecond);
    EXPECT_TRUE(SignedBytes() == Fixture.Content(L"A\\x.dll"));
    EXPECT_TRUE(strSecond == Fixture.Content(L"B\\x.dll"));
    EXPECT_EQ(3, LocalVersion(Fixture.strFolder, L"A\\x.dll"));
    EXPECT_EQ(4, LocalVersion(Fixture.strFolder, L"B\\x.dll"));
}

// LocalPath decides the folder, not the path in the entry's name. With an empty LocalPath both
// Game.dll and Sub\Game.dll lead to Game.dll in the program folder, and the entry listed first
// wins.
TEST(UpdateWorker, TwoEntriesForOneTargetInstallOnlyTheFirst) {
    CWorkerFixture Fixture(L"patcher_worker_one_target", L"[Version]\r\n");
    std::string strList = "[FileName]\r\n0=Game.dll\r\n1=Sub\\Game.dll\r\n" + ListEntry("Game.dll", 3, "", "a.dll") +
                          ListEntry("Sub\\Game.dll", 4, "", "b.dll");
    CUpdateSite Site;
    ASSERT_TRUE(Site.Start({ListRoute(strList), FixtureRoute("/u/a.dll", "good.exe"), FixtureRoute("/u/b.dll", "good2.exe")},
                           L"patcher_worker_one_target_site"));
    ASSERT_TRUE(Fixture.Run(Site.ListUrl()));
    EXPECT_TRUE(SignedBytes() == Fixture.Content(L"Game.dll"));
    EXPECT_EQ(0, Site.Requests("/u/b.dll"));
    // -1 means that the local list has no version for the name. The dropped entry must not be
    // recorded as installed.
    EXPECT_EQ(-1, LocalVersion(Fixture.strFolder, L"Sub\\Game.dll"));
}

TEST(UpdateWorker, ADamagedJournalIsReportedAndSetAsideBeforeTheInstall) {
    CWorkerFixture Fixture(L"patcher_worker_damaged_journal", L"[Version]\r\nGame.dll=1\r\n");
    WriteBytes(Fixture.strFolder + L"Game.dll", "old");
    // Put there before the pass, as if an earlier install had left it. The worker has to deal with
    // it before it can install program files of its own.
    WriteBytes(Fixture.strFolder + L"LobbyConfig\\UpdateJournal.dat", "not a journal");
    std::string strList = "[FileName]\r\n0=Game.dll\r\n" + ListEntry("Game.dll", 2);
    CUpdateSite Site;
    ASSERT_TRUE(Site.Start({ListRoute(strList), FixtureRoute("/u/Game.dll", "good.exe")}, L"patcher_worker_damaged_site"));
    ASSERT_TRUE(Fixture.Run(Site.ListUrl()));
    EXPECT_TRUE(Has(g_Statuses, L"上次更新未能完成，程序文件安装失败！"));
    // The damaged journal is renamed with its bytes unchanged, not deleted.
    EXPECT_EQ("not a journal", ReadBytes(Fixture.strFolder + L"LobbyConfig\\UpdateJournal.dat.bad"));
    // Settled so, the new install goes ahead.
    EXPECT_TRUE(SignedBytes() == Fixture.Content(L"Game.dll"));
    EXPECT_EQ(2, LocalVersion(Fixture.strFolder, L"Game.dll"));
}

// A failed reply is asked for three times in all, then reported as error 4, with the old file and
// its version kept. Two replies look odd but are valid: an empty body with a stated length of 0,
// and one that is merely slow. An empty body therefore installs, while a body without a length
// does not.
TEST(UpdateWorker, MisbehavingServerFailsTheFile) {
    // The lengths are given because the text holds zero bytes, at which a plain literal would be
    // cut off. The result is 22 bytes: "<html>" and a zero character in 14, then "body" in 8.
    std::string strUtf16Html = std::string("<\0h\0t\0m\0l\0>\0\0\0", 14) + std::string("b\0o\0d\0y\0", 8);
    std::string strUtf16DocType;
    // Each of the 21 characters gets a zero byte after it, which makes 42 bytes of little-endian
    // UTF-16 without a byte order mark. A zero character and an "x" follow.
    for (char ch : std::string("<!DOCTYPE HTML PUBLIC")) strUtf16DocType += std::string(1, ch) + '\0';
    strUtf16DocType += std::string("\0\0x\0", 4);
    // The pages are sent as hex digits, so their zero bytes need no escaping in the route's JSON.
    // Neither page has an error status, so only its content can give it away.
    auto Hex = [](const std::string& s) { return zqtest::ToHex(s.data(), s.size()); };
    struct {
        const char* pszWhat;
        std::string strMembers;
        bool bInstalled;
    } const kCases[] = {
        {"truncated body", "\"body\": \"0123456789\", \"truncate\": 4", false},
        {"no length", "\"body\": \"0123456789\", \"no_length\": true", false},
        {"not found", "\"status\": 404, \"body\": \"gone\"", false},
        {"server error", "\"status\": 500, \"body\": \"oops\"", false},
        {"html page in UTF-16", "\"hex\": \"" + Hex(strUtf16Html) + "\"", false},
        {"doctype in UTF-16", "\"hex\": \"" + Hex(strUtf16DocType) + "\"", false},
        {"empty body with length 0", "\"body\": \"\"", true},
        {"keep-alive and a slow reply", "\"body\": \"0123456789\", \"delay_ms\": 300", true},
    };
    for (const auto& Case : kCases) {
        CWorkerFixture Fixture(L"patcher_worker_misbehave", L"[Version]\r\nbad.ini=1\r\n");
        WriteBytes(Fixture.strFolder + L"bad.ini", "old");
        std::string strList = "[FileName]\r\n0=bad.ini\r\n" + ListEntry("bad.ini", 2);
        CUpdateSite Site;
        ASSERT_TRUE(Site.Start({ListRoute(strList), Route("/u/bad.ini", Case.strMembers)}, L"patcher_worker_misbehave_site"));
        ASSERT_TRUE(Fixture.Run(Site.ListUrl())) << Case.pszWhat;
        if (Case.bInstalled) {
            EXPECT_EQ(2, LocalVersion(Fixture.strFolder, L"bad.ini")) << Case.pszWhat;
            EXPECT_EQ(1, Site.Requests("/u/bad.ini")) << Case.pszWhat;
            EXPECT_NE("old", Fixture.Content(L"bad.ini")) << Case.pszWhat;
        } else {
            EXPECT_EQ("old", Fixture.Content(L"bad.ini")) << Case.pszWhat;
            EXPECT_EQ(1, LocalVersion(Fixture.strFolder, L"bad.ini")) << Case.pszWhat;
            EXPECT_EQ(3, Site.Requests("/u/bad.ini")) << Case.pszWhat;
            EXPECT_TRUE(Has(g_Statuses, L"下载 bad.ini 失败,错误号：4")) << Case.pszWhat;
        }
        // The work folder must end up empty after a failure as well as after an install.
        EXPECT_EQ(std::vector<std::wstring>{}, ListFiles(Fixture.strWork)) << Case.pszWhat;
    }
}

// Finish codes tell the cases apart: a list that can't be fetched or unpacked gives 0 and then 1,
// and a folder with nothing to update gives 1 twice. A pass that installs files sends 1 once.
TEST(UpdateWorker, VersionListOutcomes) {
    struct {
        const char* pszWhat;
        std::string strRoute;
        std::wstring strStatus;
        std::vector<int> Finishes;
    } const kCases[] = {
        {"list missing", Route("/VIDaza/UpdateFiles/VersionInfo.rar", "\"status\": 404"), L"获取版本信息失败！", {0, 1}},
        {"list not an archive", Route("/VIDaza/UpdateFiles/VersionInfo.rar", "\"body\": \"[FileName]\""),
         L"获取版本信息失败！", {0, 1}},
        {"up to date", ListRoute("[FileName]\r\n0=same.ini\r\n" + ListEntry("same.ini", 4)), L"您的大厅已经是最新版本！", {1, 1}},
    };
    for (const auto& Case : kCases) {
        CWorkerFixture Fixture(L"patcher_worker_list", L"[Version]\r\nsame.ini=4\r\n");
        WriteBytes(Fixture.strFolder + L"same.ini", "same");
        CUpdateSite Site;
        ASSERT_TRUE(Site.Start({Case.strRoute}, L"patcher_worker_list_site"));
        ASSERT_TRUE(Fixture.Run(Site.ListUrl())) << Case.pszWhat;
        // The outcome has to be the last status, since no later text may replace it in the dialog.
        EXPECT_EQ(Case.strStatus, g_Statuses.back()) << Case.pszWhat;
        EXPECT_EQ(Case.Finishes, g_Finishes) << Case.pszWhat;
        EXPECT_EQ(std::vector<std::wstring>{}, ListFiles(Fixture.strWork)) << Case.pszWhat;
    }
}

// HallPatcher.exe is the name the fixture gives as the worker's own file. Its new version is
// unpacked into the work folder and left there, the copy in the program folder stays as it is, and
// GetNewUpdaterPath says where the new one lies.
TEST(UpdateWorker, NewUpdaterStaysInTheWorkFolder) {
    CWorkerFixture Fixture(L"patcher_worker_updater", L"[Version]\r\nHallPatcher.exe=1\r\n");
    WriteBytes(Fixture.strFolder + L"HallPatcher.exe", "running");
    std::string strList = "[FileName]\r\n0=HallPatcher.exe\r\n" + ListEntry("HallPatcher.exe", 3, "", "HallPatcher.rar");
    CUpdateSite Site;
    ASSERT_TRUE(Site.Start({ListRoute(strList), Route("/u/HallPatcher.rar", "\"body\": \"new updater\", \"zip\": \"HallPatcher.exe\"")},
                           L"patcher_worker_updater_site"));
    ASSERT_TRUE(Fixture.Run(Site.ListUrl()));
    EXPECT_EQ("running", Fixture.Content(L"HallPatcher.exe"));
    // The version is recorded although the file in the program folder has not been replaced yet.
    EXPECT_EQ(3, LocalVersion(Fixture.strFolder, L"HallPatcher.exe"));
    EXPECT_TRUE(Fixture.Thread.IsUpdaterChanged());
    EXPECT_EQ(0, _wcsicmp((Fixture.strWork + L"HallPatcher.exe").c_str(), Fixture.Thread.GetNewUpdaterPath()));
    EXPECT_EQ("new updater", ReadBytes(Fixture.Thread.GetNewUpdaterPath()));
    // The downloaded archive is gone and only the unpacked program remains.
    EXPECT_EQ(std::vector<std::wstring>{L"hallpatcher.exe"}, ListFiles(Fixture.strWork));
}

TEST(UpdateWorker, CancelOutsideTheInstallStopsPromptly) {
    CWorkerFixture Fixture(L"patcher_worker_cancel", L"[Version]\r\nGame.dll=1\r\n");
    WriteBytes(Fixture.strFolder + L"Game.dll", "old");
    std::string strList = "[FileName]\r\n0=a.ini\r\n1=Game.dll\r\n" + ListEntry("a.ini", 2) + ListEntry("Game.dll", 2);
    CUpdateSite Site;
    ASSERT_TRUE(Site.Start({ListRoute(strList), Route("/u/a.ini", "\"hang_ms\": 20000"),
                            FixtureRoute("/u/Game.dll", "good.exe")},
                           L"patcher_worker_cancel_site"));
    // Run would wait for the pass to end, so this test clears the records and starts the thread
    // itself.
    g_Statuses.clear();
    g_Finishes.clear();
    ASSERT_TRUE(Fixture.Thread.StartUpdate(SinkWindow(), Site.ListUrl().c_str()));
    // Waiting for the request in the server's log makes sure that the cancel meets a worker
    // blocked in a download, not one that has yet to start.
    ASSERT_TRUE(zqtest::PumpUntil([&] { return Site.Requests("/u/a.ini") > 0; }, 30000));
    EXPECT_FALSE(Fixture.Thread.IsCommitting());
    EXPECT_TRUE(Fixture.Thread.TryCancel());
    // Closing the handles ends the blocked request long before the hang ends.
    EXPECT_TRUE(Fixture.Thread.StopUpdate(15000));
    EXPECT_FALSE(Fixture.Thread.IsRuning());
    // Game.dll comes after a.ini in the list, so a request for it would mean the worker went on
    // after the cancel.
    EXPECT_EQ(0, Site.Requests("/u/Game.dll"));
    EXPECT_EQ("old", Fixture.Content(L"Game.dll"));
    EXPECT_EQ(-1, LocalVersion(Fixture.strFolder, L"a.ini"));
}

namespace {
CUpdateThread* g_pCommitting = nullptr;
std::vector<bool> g_CancelAnswers;
// Runs at the steps of the install and notes true only if the thread says it is committing and
// also refuses the cancel. If it isn't committing, TryCancel is not called and false is noted,
// which fails the test. g_pCommitting must be set before the hook is.
bool CancelDuringSwap(int nStep, const wchar_t*) {
    g_CancelAnswers.push_back(g_pCommitting->IsCommitting() && !g_pCommitting->TryCancel());
    return true;
}
}  // namespace

TEST(UpdateWorker, NoCancelWhileProgramFilesGoIn) {
    CWorkerFixture Fixture(L"patcher_worker_nocancel", L"[Version]\r\nGame.dll=1\r\n");
    WriteBytes(Fixture.strFolder + L"Game.dll", "old");
    std::string strList = "[FileName]\r\n0=Game.dll\r\n" + ListEntry("Game.dll", 2);
    CUpdateSite Site;
    ASSERT_TRUE(Site.Start({ListRoute(strList), FixtureRoute("/u/Game.dll", "good.exe")}, L"patcher_worker_nocancel_site"));
    g_pCommitting = &Fixture.Thread;
    g_CancelAnswers.clear();
    CUpdateJournal::SetStepHook(CancelDuringSwap);
    bool bRan = Fixture.Run(Site.ListUrl());
    // The hook is static and outlives the test, while g_pCommitting points into the local fixture.
    // It is removed before the first ASSERT after the run, because a failed ASSERT returns at once
    // and would leave the hook set for later tests.
    CUpdateJournal::SetStepHook(nullptr);
    ASSERT_TRUE(bRan);
    // With no answers the loop below would pass without checking anything, so the hook must have
    // been called at least once.
    ASSERT_FALSE(g_CancelAnswers.empty());
    for (bool bRefused : g_CancelAnswers) EXPECT_TRUE(bRefused);
    EXPECT_TRUE(SignedBytes() == Fixture.Content(L"Game.dll"));
    EXPECT_EQ(2, LocalVersion(Fixture.strFolder, L"Game.dll"));
    EXPECT_TRUE(Fixture.Thread.TryCancel());  // after the install a cancel is taken again
}
