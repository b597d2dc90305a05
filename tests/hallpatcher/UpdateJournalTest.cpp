// The all-or-nothing install: cut off after any step, the next start leaves
// the program files wholly old or wholly new.
#include <gtest/gtest.h>
#include "hallpatcher/UpdateJournal.h"
#include "PatcherTestUtil.h"
#include "support/TestSupport.h"

namespace {
int g_nStopAt = -1;
int g_nSteps = 0;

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
        patchertest::WriteBytes(Entry.strStage, "new");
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
            bNew = bNew && strContent == "new";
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
    CUpdateJournal Journal(Fixture.strFolder.c_str());
    EXPECT_TRUE(Journal.Commit(Fixture.Entries));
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
        ASSERT_TRUE(CUpdateJournal(Fixture.strFolder.c_str()).Commit(Fixture.Entries));
        nAllSteps = g_nSteps;
    }
    for (int nStop = 0; nStop < nAllSteps; nStop++) {
        CSwapFixture Fixture(L"patcher_journal_kill");
        CUpdateJournal::SetStepHook(StopAt);
        g_nStopAt = nStop;
        EXPECT_FALSE(CUpdateJournal(Fixture.strFolder.c_str()).Commit(Fixture.Entries)) << "stop at " << nStop;
        CUpdateJournal::SetStepHook(nullptr);
        std::string strCut = Fixture.State();
        EXPECT_TRUE(strCut == "old" || strCut == "new" || strCut == "mixed" || strCut == "new without versions");
        // The next start settles it.
        EXPECT_TRUE(CUpdateJournal(Fixture.strFolder.c_str()).Replay()) << "stop at " << nStop;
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
        EXPECT_FALSE(CUpdateJournal(Fixture.strFolder.c_str()).Commit(Fixture.Entries));
        CUpdateJournal::SetStepHook(nullptr);
        int nSteps = g_nSteps;
        CloseHandle(hHold);
        if (nStop >= nSteps) break;  // every step of the undo was cut once
        // Started again: a cut undo is finished; a cut swap is finished forward.
        EXPECT_TRUE(CUpdateJournal(Fixture.strFolder.c_str()).Replay());
        std::string strAfter = Fixture.State();
        EXPECT_TRUE(strAfter == "old" || strAfter == "new") << "stop at " << nStop << ": " << strAfter;
        if (nStop < 0) {
            EXPECT_EQ("old", strAfter);
        }
    }
}

TEST(UpdateJournal, ForeignOrDamagedJournalIsNotActedOn) {
    struct {
        const char* pszWhat;
        std::wstring strText;
    } const kCases[] = {
        {"outside the folder", L"state|swap\nentry|1|2|a.dll|C:\\Windows\\a.dll|C:\\Windows\\a.dll.new|C:\\Windows\\a.dll.old\n"},
        {"unknown state", L"state|maybe\n"},
        {"cut line", L"state|swap\nentry|2|a.dll"},
        {"bad key", L"state|swap\nentry|1|2|a=b|x|y|z\n"},
    };
    for (const auto& Case : kCases) {
        CSwapFixture Fixture(L"patcher_journal_foreign");
        std::wstring strJournal = Fixture.strFolder + L"LobbyConfig\\UpdateJournal.dat";
        std::string strBytes((const char*)Case.strText.data(), Case.strText.size() * sizeof(wchar_t));
        ASSERT_TRUE(patchertest::WriteBytes(strJournal, strBytes));
        EXPECT_FALSE(CUpdateJournal(Fixture.strFolder.c_str()).Replay()) << Case.pszWhat;
        EXPECT_TRUE(patchertest::Exists(strJournal)) << Case.pszWhat;
        // And a new install waits until it is settled.
        EXPECT_FALSE(CUpdateJournal(Fixture.strFolder.c_str()).Commit(Fixture.Entries)) << Case.pszWhat;
        EXPECT_EQ("old", Fixture.State()) << Case.pszWhat;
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

    EXPECT_TRUE(CUpdateJournal(Fixture.strFolder.c_str()).Commit(Fixture.Entries));
    EXPECT_EQ("new", InPlace(L"Game\\Game.dll"));
    EXPECT_EQ("new", InPlace(L"Room.exe"));
    EXPECT_EQ(2, patchertest::LocalVersion(Fixture.strFolder, L"Game\\Game.dll"));
    // The module in use went aside whole and stays there, listed for later.
    EXPECT_TRUE(strModule == InPlace(L"Game\\Game.dll.old"));
    EXPECT_EQ((std::vector<std::wstring>{L"game\\game.dll.old", L"lobbyconfig\\updatejournal.dat"}), Fixture.Leftovers());

    // Another update while it is still loaded: the old file goes to a name of
    // its own, the module stays untouched.
    patchertest::WriteBytes(Fixture.Entries[0].strStage, "newer");
    EXPECT_TRUE(CUpdateJournal(Fixture.strFolder.c_str()).Commit({Fixture.Entries[0]}));
    EXPECT_EQ("newer", InPlace(L"Game\\Game.dll"));
    EXPECT_TRUE(strModule == InPlace(L"Game\\Game.dll.old"));
    EXPECT_EQ((std::vector<std::wstring>{L"game\\game.dll.old", L"lobbyconfig\\updatejournal.dat"}), Fixture.Leftovers());

    // A start while it is in use removes nothing of it; once it is free the
    // next start clears it and the journal.
    EXPECT_FALSE(CUpdateJournal(Fixture.strFolder.c_str()).Replay());
    EXPECT_TRUE(strModule == InPlace(L"Game\\Game.dll.old"));
    FreeLibrary(hModule);
    EXPECT_TRUE(CUpdateJournal(Fixture.strFolder.c_str()).Replay());
    EXPECT_EQ(std::vector<std::wstring>{}, Fixture.Leftovers());
    EXPECT_EQ("newer", InPlace(L"Game\\Game.dll"));
    EXPECT_EQ("new", InPlace(L"Room.exe"));
}

TEST(UpdateJournal, ProgramFileThatCannotBeMovedRollsBack) {
    // Room.exe held open without delete sharing (as a scanner or another
    // program may hold it): it cannot go aside, so nothing goes in.
    CSwapFixture Fixture(L"patcher_journal_locked");
    HANDLE hHold = CreateFileW(Fixture.Entries[1].strTarget.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hHold);
    EXPECT_FALSE(CUpdateJournal(Fixture.strFolder.c_str()).Commit(Fixture.Entries));
    CloseHandle(hHold);
    EXPECT_EQ("old", Fixture.State());
    EXPECT_EQ(1, patchertest::LocalVersion(Fixture.strFolder, L"Game\\Game.dll"));
    EXPECT_EQ(std::vector<std::wstring>{}, Fixture.Leftovers());
    EXPECT_TRUE(CUpdateJournal(Fixture.strFolder.c_str()).Replay());
    EXPECT_EQ("old", Fixture.State());
}
