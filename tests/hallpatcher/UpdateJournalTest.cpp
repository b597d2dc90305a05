// The all-or-nothing install: cut off after any step, the next start leaves
// the program files wholly old or wholly new.
#include <gtest/gtest.h>
#include <algorithm>
#include "hallpatcher/UpdateJournal.h"
#include "PatcherTestUtil.h"
#include "support/TestRoot.h"
#include "support/TestSupport.h"

namespace {
int g_nStopAt = -1;
int g_nSteps = 0;

// The lobby tests' root is trusted in the build's prefix: the replay takes
// in only signed files.
class CTrustedRoot : public ::testing::Environment {
public:
    void SetUp() override { EXPECT_TRUE(zqtest::TrustTestRoot(zqtest::TestDir() + L"signing\\root.cer")); }
};
::testing::Environment* const g_pTrust = ::testing::AddGlobalTestEnvironment(new CTrustedRoot);

// A signed program ("new") and an unsigned one.
const std::string& NewBytes() {
    static const std::string s_Bytes = patchertest::ReadBytes(zqtest::TestDir() + L"signing\\good.exe");
    return s_Bytes;
}
const std::string& UnsignedBytes() {
    static const std::string s_Bytes = patchertest::ReadBytes(zqtest::TestDir() + L"signing\\unsigned.exe");
    return s_Bytes;
}

tagSignaturePolicy Policy() {
    tagSignaturePolicy Result = {};
    wcscpy(Result.szSubject, L"CN=Korvel");
    return Result;
}

CUpdateJournal Journal(const std::wstring& strFolder) {
    return CUpdateJournal(strFolder.c_str(), Policy(), L"HallPatcher.exe");
}

bool StopAt(int nStep, const wchar_t* pszWhat) {
    g_nSteps = nStep + 1;
    return nStep != g_nStopAt;
}

// Program folder with old Game.dll and Room.exe; new Game.dll, Room.exe and
// a new Extra.dll staged beside their targets.
struct CSwapFixture {
    std::wstring strFolder;
    std::vector<tagSwapEntry> Entries;
    explicit CSwapFixture(const wchar_t* pszName) {
        strFolder = zqtest::ScratchDir(pszName);
        CreateDirectoryW((strFolder + L"LobbyConfig").c_str(), nullptr);
        CreateDirectoryW((strFolder + L"Game").c_str(), nullptr);
        patchertest::WriteUnicode(strFolder + L"LobbyConfig\\ClientVersionInfo.ini",
                                  L"[Version]\r\nGame\\Game.dll=1\r\nRoom.exe=1\r\n");
        Add(L"Game\\Game.dll", L"Game\\Game.dll", true);
        Add(L"Room.exe", L"Room.exe", true);
        Add(L"Extra.dll", L"Extra.dll", false);
    }
    void Add(const wchar_t* pszKey, const wchar_t* pszFile, bool bOld) {
        tagSwapEntry Entry;
        Entry.strTarget = strFolder + pszFile;
        Entry.strStage = CUpdateJournal::StageName(Entry.strTarget);
        Entry.strKey = pszKey;
        Entry.wVersion = 2;
        if (bOld) patchertest::WriteBytes(Entry.strTarget, "old");
        patchertest::WriteBytes(Entry.strStage, NewBytes());
        Entries.push_back(Entry);
    }
    // "old", "new" or "mixed" over the three program files; "damaged" when
    // anything else lies there.
    std::string State() const {
        std::vector<std::wstring> Expected;
        bool bOld = true, bNew = true;
        for (const tagSwapEntry& Entry : Entries) {
            std::string strContent = patchertest::Exists(Entry.strTarget) ? patchertest::ReadBytes(Entry.strTarget) : "";
            bool bWasNew = Entry.strKey == L"Extra.dll";
            bOld = bOld && (bWasNew ? strContent.empty() : strContent == "old");
            bNew = bNew && strContent == NewBytes();
        }
        if (bNew) {
            for (const tagSwapEntry& Entry : Entries)
                if (patchertest::LocalVersion(strFolder, Entry.strKey.c_str()) != 2) return "new without versions";
            return "new";
        }
        if (bOld) {
            if (patchertest::LocalVersion(strFolder, L"Room.exe") != 1) return "old with new versions";
            return "old";
        }
        return "mixed";
    }
    // Nothing is left beside the targets but the targets (and the version list).
    std::vector<std::wstring> Leftovers() const {
        std::vector<std::wstring> Files;
        for (const std::wstring& strFile : patchertest::ListFiles(strFolder))
            if (strFile.find(L".old") != std::wstring::npos || strFile.find(L".new") != std::wstring::npos ||
                strFile.find(L"journal") != std::wstring::npos)
                Files.push_back(strFile);
        return Files;
    }
};
}  // namespace

TEST(UpdateJournal, CommitPutsEverythingInPlace) {
    CSwapFixture Fixture(L"patcher_journal_commit");
    CUpdateJournal::SetStepHook(StopAt);
    g_nStopAt = -1;
    EXPECT_TRUE(Journal(Fixture.strFolder).Commit(Fixture.Entries));
    CUpdateJournal::SetStepHook(nullptr);
    EXPECT_EQ("new", Fixture.State());
    EXPECT_EQ(std::vector<std::wstring>{}, Fixture.Leftovers());
    EXPECT_GE(g_nSteps, 8);  // journal, 5 renames, versions, clean
}

TEST(UpdateJournal, KilledAtEachStepThenStartedAgain) {
    int nAllSteps = 0;
    {
        CSwapFixture Fixture(L"patcher_journal_count");
        CUpdateJournal::SetStepHook(StopAt);
        g_nStopAt = -1;
        ASSERT_TRUE(Journal(Fixture.strFolder).Commit(Fixture.Entries));
        nAllSteps = g_nSteps;
    }
    for (int nStop = 0; nStop < nAllSteps; nStop++) {
        CSwapFixture Fixture(L"patcher_journal_kill");
        CUpdateJournal::SetStepHook(StopAt);
        g_nStopAt = nStop;
        EXPECT_FALSE(Journal(Fixture.strFolder).Commit(Fixture.Entries)) << "stop at " << nStop;
        CUpdateJournal::SetStepHook(nullptr);
        std::string strCut = Fixture.State();
        EXPECT_TRUE(strCut == "old" || strCut == "new" || strCut == "mixed" || strCut == "new without versions");
        // The next start settles it.
        EXPECT_TRUE(Journal(Fixture.strFolder).Replay()) << "stop at " << nStop;
        std::string strAfter = Fixture.State();
        EXPECT_TRUE(strAfter == (nStop == 0 ? "old" : "new")) << "stop at " << nStop << ": " << strAfter;
        // A swap whose journal never got written leaves its stages to the next
        // download; after that nothing is left over.
        if (nStop > 0) {
            EXPECT_EQ(std::vector<std::wstring>{}, Fixture.Leftovers()) << "stop at " << nStop;
        }
    }
}

TEST(UpdateJournal, FailedRenameRollsBackAndSurvivesAKill) {
    // The last stage held open without delete sharing: its rename fails
    // after the first two files went in.
    for (int nStop = -1; nStop < 12; nStop++) {
        CSwapFixture Fixture(L"patcher_journal_undo");
        HANDLE hHold = CreateFileW(Fixture.Entries[2].strStage.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, hHold);
        CUpdateJournal::SetStepHook(StopAt);
        g_nStopAt = nStop;
        EXPECT_FALSE(Journal(Fixture.strFolder).Commit(Fixture.Entries));
        CUpdateJournal::SetStepHook(nullptr);
        int nSteps = g_nSteps;
        CloseHandle(hHold);
        if (nStop >= nSteps) break;  // every step of the undo was cut once
        // Started again: a cut undo is finished; a cut swap is finished forward.
        EXPECT_TRUE(Journal(Fixture.strFolder).Replay());
        std::string strAfter = Fixture.State();
        EXPECT_TRUE(strAfter == "old" || strAfter == "new") << "stop at " << nStop << ": " << strAfter;
        if (nStop < 0) {
            EXPECT_EQ("old", strAfter);
        }
    }
}

TEST(UpdateJournal, ForeignOrHostileJournalIsNotActedOn) {
    // Each journal is well-formed or nearly so; none may move, delete or
    // take in anything. F stands for the program folder.
    struct {
        const char* pszWhat;
        std::wstring strText;
    } const kCases[] = {
        {"outside the folder", L"state|swap\nentry|1|2|a.dll|C:\\Windows\\a.dll|C:\\Windows\\a.dll.new|C:\\Windows\\a.dll.old\n"},
        {"unknown state", L"state|maybe\n"},
        {"cut line", L"state|swap\nentry|2|a.dll"},
        {"bad key", L"state|swap\nentry|1|2|a=b|x|y|z\n"},
        {"stage of another name", L"state|swap\nentry|1|2|Room.exe|F\\Room.exe|F\\Skin.png|F\\Room.exe.old\n"},
        {"backup of another name", L"state|swap\nentry|1|2|Room.exe|F\\Room.exe|F\\Room.exe.new|F\\Game\\Game.dll\n"},
        {"trash that is no backup", L"state|clean\ntrash|F\\Room.exe\n"},
        {"trash of the journal", L"state|clean\ntrash|F\\LobbyConfig\\UpdateJournal.dat.old\n"},
        {"the settings file", L"state|swap\nentry|0|2|ServerInfo.ini|F\\LobbyConfig\\ServerInfo.ini|F\\LobbyConfig\\ServerInfo.ini.new|F\\LobbyConfig\\ServerInfo.ini.old\n"},
        {"the updater", L"state|swap\nentry|1|2|HallPatcher.exe|F\\HallPatcher.exe|F\\HallPatcher.exe.new|F\\HallPatcher.exe.old\n"},
        {"a path with dots", L"state|swap\nentry|1|2|Room.exe|F\\Game\\..\\Room.exe|F\\Game\\..\\Room.exe.new|F\\Game\\..\\Room.exe.old\n"},
    };
    for (const auto& Case : kCases) {
        CSwapFixture Fixture(L"patcher_journal_foreign");
        std::wstring strText = Case.strText;
        std::wstring strFolder = Fixture.strFolder.substr(0, Fixture.strFolder.size() - 1);
        for (size_t at; (at = strText.find(L"F\\")) != std::wstring::npos;) strText.replace(at, 1, strFolder);
        patchertest::WriteBytes(Fixture.strFolder + L"Skin.png", "picture");
        patchertest::WriteBytes(Fixture.strFolder + L"LobbyConfig\\ServerInfo.ini", "settings");
        patchertest::WriteBytes(Fixture.strFolder + L"LobbyConfig\\ServerInfo.ini.new", "other settings");
        patchertest::WriteBytes(Fixture.strFolder + L"HallPatcher.exe.new", NewBytes());
        std::vector<std::wstring> Before = patchertest::ListFiles(Fixture.strFolder);
        std::wstring strJournal = Fixture.strFolder + L"LobbyConfig\\UpdateJournal.dat";
        std::string strBytes((const char*)strText.data(), strText.size() * sizeof(wchar_t));
        ASSERT_TRUE(patchertest::WriteBytes(strJournal, strBytes));
        CUpdateJournal Replayed = Journal(Fixture.strFolder);
        EXPECT_FALSE(Replayed.Replay()) << Case.pszWhat;
        EXPECT_TRUE(Replayed.FoundForeignJournal()) << Case.pszWhat;
        // Set aside, everything else as it was.
        EXPECT_FALSE(patchertest::Exists(strJournal)) << Case.pszWhat;
        EXPECT_TRUE(patchertest::Exists(strJournal + L".bad")) << Case.pszWhat;
        std::vector<std::wstring> After = patchertest::ListFiles(Fixture.strFolder);
        After.erase(std::remove(After.begin(), After.end(), L"lobbyconfig\\updatejournal.dat.bad"), After.end());
        Before.erase(std::remove(Before.begin(), Before.end(), L"lobbyconfig\\updatejournal.dat"), Before.end());
        EXPECT_EQ(Before, After) << Case.pszWhat;
        EXPECT_EQ("old", Fixture.State()) << Case.pszWhat;
        EXPECT_EQ("settings", patchertest::ReadBytes(Fixture.strFolder + L"LobbyConfig\\ServerInfo.ini"));
        EXPECT_EQ("old", patchertest::ReadBytes(Fixture.strFolder + L"Room.exe"));
        // Settled so: a new install goes ahead.
        EXPECT_TRUE(Journal(Fixture.strFolder).Commit(Fixture.Entries)) << Case.pszWhat;
        EXPECT_EQ("new", Fixture.State()) << Case.pszWhat;
    }
}

TEST(UpdateJournal, ADamagedJournalMetByACommitIsSetAsideAndSaidSo) {
    CSwapFixture Fixture(L"patcher_journal_commit_damaged");
    std::wstring strJournal = Fixture.strFolder + L"LobbyConfig\\UpdateJournal.dat";
    ASSERT_TRUE(patchertest::WriteBytes(strJournal, "garbage"));
    CUpdateJournal Committed = Journal(Fixture.strFolder);
    EXPECT_TRUE(Committed.Commit(Fixture.Entries));
    EXPECT_TRUE(Committed.FoundForeignJournal());
    EXPECT_EQ("new", Fixture.State());
}

TEST(UpdateJournal, AStageWithoutTheSignatureIsNotTakenInByTheReplay) {
    // Cut after the first file went in; meanwhile the second stage was
    // replaced by an unsigned program. The replay undoes the swap: the first
    // file comes out again, so the folder is wholly old.
    CSwapFixture Fixture(L"patcher_journal_unsigned_stage");
    CUpdateJournal::SetStepHook(StopAt);
    g_nStopAt = 3;  // journal, aside, in: the next aside is cut
    EXPECT_FALSE(Journal(Fixture.strFolder).Commit(Fixture.Entries));
    CUpdateJournal::SetStepHook(nullptr);
    ASSERT_EQ("mixed", Fixture.State());
    patchertest::WriteBytes(Fixture.Entries[1].strStage, UnsignedBytes());
    EXPECT_TRUE(Journal(Fixture.strFolder).Replay());
    EXPECT_EQ("old", Fixture.State());
    EXPECT_EQ("old", patchertest::ReadBytes(Fixture.Entries[0].strTarget));
    EXPECT_EQ(1, patchertest::LocalVersion(Fixture.strFolder, L"Game\\Game.dll"));
    EXPECT_EQ(std::vector<std::wstring>{}, Fixture.Leftovers());
}

TEST(UpdateJournal, CutInTheCommitThenInTheReplay) {
    // Every cut of the commit, then every cut of the replay that follows,
    // with and without a stage held open (its rename fails, so the swap is
    // undone): a third start leaves the folder wholly old or wholly new.
    for (bool bHeld : {false, true}) {
        for (int nCommitStop = 0;; nCommitStop++) {
            bool bMore = false;
            for (int nReplayStop = 0;; nReplayStop++) {
                CSwapFixture Fixture(L"patcher_journal_double_cut");
                HANDLE hHold = INVALID_HANDLE_VALUE;
                if (bHeld)
                    hHold = CreateFileW(Fixture.Entries[2].strStage.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
                CUpdateJournal::SetStepHook(StopAt);
                g_nStopAt = nCommitStop;
                Journal(Fixture.strFolder).Commit(Fixture.Entries);
                bool bCommitCut = g_nSteps > nCommitStop;
                g_nStopAt = nReplayStop;
                g_nSteps = 0;
                Journal(Fixture.strFolder).Replay();
                bool bReplayCut = g_nSteps > nReplayStop;
                CUpdateJournal::SetStepHook(nullptr);
                if (hHold != INVALID_HANDLE_VALUE) CloseHandle(hHold);
                bMore = bCommitCut;
                if (!bCommitCut) break;
                std::string strCut = "commit " + std::to_string(nCommitStop) + ", replay " + std::to_string(nReplayStop) +
                                     (bHeld ? ", held" : "");
                EXPECT_TRUE(Journal(Fixture.strFolder).Replay()) << strCut;
                std::string strAfter = Fixture.State();
                EXPECT_TRUE(strAfter == "old" || strAfter == "new") << strCut << ": " << strAfter;
                if (!bReplayCut) break;
            }
            if (!bMore) break;
        }
    }
}

TEST(UpdateJournal, ProgramFileInUseIsRenamedAsideNeverDeleted) {
    // Game.dll is a real module, loaded by this process while the update
    // replaces it, as the zip component is while the updater runs.
    CSwapFixture Fixture(L"patcher_journal_in_use");
    const std::wstring strTarget = Fixture.Entries[0].strTarget;
    const std::string strModule = patchertest::ReadBytes(zqtest::BinDir() + L"zip.dll");
    ASSERT_FALSE(strModule.empty());
    ASSERT_TRUE(patchertest::WriteBytes(strTarget, strModule));
    HMODULE hModule = LoadLibraryExW(strTarget.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(nullptr, hModule) << GetLastError();
    auto InPlace = [&](const wchar_t* pszFile) { return patchertest::ReadBytes(Fixture.strFolder + pszFile); };

    EXPECT_TRUE(Journal(Fixture.strFolder).Commit(Fixture.Entries));
    EXPECT_TRUE(NewBytes() == InPlace(L"Game\\Game.dll"));
    EXPECT_TRUE(NewBytes() == InPlace(L"Room.exe"));
    EXPECT_EQ(2, patchertest::LocalVersion(Fixture.strFolder, L"Game\\Game.dll"));
    // The module in use went aside whole and stays there, listed for later.
    EXPECT_TRUE(strModule == InPlace(L"Game\\Game.dll.old"));
    EXPECT_EQ((std::vector<std::wstring>{L"game\\game.dll.old", L"lobbyconfig\\updatejournal.dat"}), Fixture.Leftovers());

    // Another update while it is still loaded: the old file goes to a name of
    // its own, the module stays untouched.
    patchertest::WriteBytes(Fixture.Entries[0].strStage, "newer");
    EXPECT_TRUE(Journal(Fixture.strFolder).Commit({Fixture.Entries[0]}));
    EXPECT_EQ("newer", InPlace(L"Game\\Game.dll"));
    EXPECT_TRUE(strModule == InPlace(L"Game\\Game.dll.old"));
    EXPECT_EQ((std::vector<std::wstring>{L"game\\game.dll.old", L"lobbyconfig\\updatejournal.dat"}), Fixture.Leftovers());

    // A start while it is in use removes nothing of it; once it is free the
    // next start clears it and the journal.
    EXPECT_FALSE(Journal(Fixture.strFolder).Replay());
    EXPECT_TRUE(strModule == InPlace(L"Game\\Game.dll.old"));
    FreeLibrary(hModule);
    EXPECT_TRUE(Journal(Fixture.strFolder).Replay());
    EXPECT_EQ(std::vector<std::wstring>{}, Fixture.Leftovers());
    EXPECT_EQ("newer", InPlace(L"Game\\Game.dll"));
    EXPECT_TRUE(NewBytes() == InPlace(L"Room.exe"));
}

TEST(UpdateJournal, ProgramFileThatCannotBeMovedRollsBack) {
    // Room.exe held open without delete sharing (as a scanner or another
    // program may hold it): it cannot go aside, so nothing goes in.
    CSwapFixture Fixture(L"patcher_journal_locked");
    HANDLE hHold = CreateFileW(Fixture.Entries[1].strTarget.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hHold);
    EXPECT_FALSE(Journal(Fixture.strFolder).Commit(Fixture.Entries));
    CloseHandle(hHold);
    EXPECT_EQ("old", Fixture.State());
    EXPECT_EQ(1, patchertest::LocalVersion(Fixture.strFolder, L"Game\\Game.dll"));
    EXPECT_EQ(std::vector<std::wstring>{}, Fixture.Leftovers());
    EXPECT_TRUE(Journal(Fixture.strFolder).Replay());
    EXPECT_EQ("old", Fixture.State());
}
