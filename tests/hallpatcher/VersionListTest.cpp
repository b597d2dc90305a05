// The version list: which entries the update list gets, and which names are
// refused before they can become paths or keys.
#include <gtest/gtest.h>
#include "hallpatcher/UpdateThread.h"
#include "PatcherTestUtil.h"
#include "support/TestSupport.h"

namespace {
// Lays out a scratch program folder for one test. The constructor makes only the folders; the list
// and the local version file are just paths until a test writes them. strFolder must end in a
// backslash, since names are appended to it directly.
struct CListFixture {
    std::wstring strFolder, strList, strLocal;
    explicit CListFixture(const wchar_t* pszName) {
        strFolder = zqtest::ScratchDir(pszName);
        CreateDirectoryW((strFolder + L"LobbyConfig").c_str(), nullptr);
        CreateDirectoryW((strFolder + L"Skin").c_str(), nullptr);
        strList = strFolder + L"VersionInfo.ini";
        strLocal = strFolder + L"LobbyConfig\\ClientVersionInfo.ini";
    }
    // The relative paths of the update list after parsing.
    std::vector<std::wstring> Parse(CUpdateThread& Thread, const std::wstring& strListText) {
        // Written anew on each call, because ParseVersionList deletes the list once it has read
        // it.
        patchertest::WriteUnicode(strList, strListText);
        Thread.SetProgramFolder(strFolder.c_str());
        Thread.SetOwnFileName(L"HallPatcher.exe");
        // Expected to succeed even when entries are refused: a bad entry is dropped on its own and
        // does not fail the parse.
        EXPECT_TRUE(Thread.ParseVersionList(strList.c_str(), strLocal.c_str()));
        std::vector<std::wstring> Paths;
        for (const tagUpdateFile& File : Thread.GetUpdateList()) Paths.push_back(File.szRelativePath);
        return Paths;
    }
};

// Builds the section of one listed file. Without strLocalPath the LocalPath key is still there,
// with an empty value, which puts the file straight into the program folder.
std::wstring Entry(const std::wstring& strPath, int nVersion, const std::wstring& strLocalPath = L"") {
    return L"[" + strPath + L"]\r\nVersion=" + std::to_wstring(nVersion) + L"\r\nLocalPath=" + strLocalPath +
           L"\r\nLoadURL=http://127.0.0.1/u/" + strPath + L"\r\n";
}
}  // namespace

TEST(VersionList, FileNameKeys) {
    struct {
        const char* pszWhat;
        std::wstring strSection;  // "key=value" strings separated by '|'
        std::vector<std::wstring> Expected;
    } const kCases[] = {
        {"gaps", L"0=a|1=b|5=c", {L"a", L"b", L"c"}},
        {"key order", L"5=c|0=a", {L"a", L"c"}},
        {"empty skipped", L"0=|1=b", {L"b"}},
        {"9999 never taken", L"9998=y|9999=z", {L"y"}},
        {"not %d keys", L"01=a|x=b|-1=c|1 =d|10000=e", {L"d"}},
        {"first of equal keys", L"3=first|3=second", {L"first"}},
        {"blanks and quotes", L"0=  a.dll  |1=\"b c.dll\"", {L"a.dll", L"b c.dll"}},
        {"no equals sign", L"garbage|2=x", {L"x"}},
    };
    for (const auto& Case : kCases) {
        std::wstring strBlock = Case.strSection;
        // Turns the readable form into a block of null-terminated strings: "0=a|1=b" becomes
        // "0=a", null, "1=b", null, null. The first null pushed below ends the last string, the
        // second ends the block, and the size passed on counts both.
        for (wchar_t& ch : strBlock)
            if (ch == L'|') ch = 0;
        strBlock.push_back(0);
        strBlock.push_back(0);
        EXPECT_EQ(Case.Expected, ReadFileNameKeys(strBlock.data(), strBlock.size())) << Case.pszWhat;
    }
    // No block at all gives an empty list.
    EXPECT_TRUE(ReadFileNameKeys(nullptr, 0).empty());
}

TEST(VersionList, EntryRule) {
    CListFixture Fixture(L"patcher_list_rule");
    // Only the presence of these files matters, not their content. missing.ini is left out on
    // purpose, so its equal version 4 on both sides cannot keep it off the update list.
    patchertest::WriteBytes(Fixture.strFolder + L"same.ini", "x");
    patchertest::WriteBytes(Fixture.strFolder + L"changed.ini", "x");
    patchertest::WriteBytes(Fixture.strFolder + L"newer.ini", "x");
    patchertest::WriteBytes(Fixture.strFolder + L"Skin\\face.png", "x");
    patchertest::WriteUnicode(Fixture.strLocal,
                              L"[Version]\r\nsame.ini=3\r\nchanged.ini=2\r\nnewer.ini=9\r\nmissing.ini=4\r\n"
                              L"Skin\\face.png=1\r\n");
    CUpdateThread Thread;
    // The numbering jumps from 3 to 7, and the section of unlisted.ini is empty, so it has neither
    // a version nor an address.
    std::vector<std::wstring> Paths = Fixture.Parse(
        Thread, L"[FileName]\r\n0=same.ini\r\n1=changed.ini\r\n2=newer.ini\r\n3=missing.ini\r\n7=Skin\\face.png\r\n"
                L"8=unlisted.ini\r\n" +
                    Entry(L"same.ini", 3) + Entry(L"changed.ini", 3) + Entry(L"newer.ini", 3) +
                    Entry(L"missing.ini", 4) + Entry(L"Skin\\face.png", 1, L"Skin") + L"[unlisted.ini]\r\n");
    // Equal and present: skipped; higher or lower: fetched; missing: fetched;
    // no version at all (0) against no local key (0) but missing: fetched.
    EXPECT_EQ((std::vector<std::wstring>{L"changed.ini", L"newer.ini", L"missing.ini", L"unlisted.ini"}), Paths);
    // Stops the test here if the count is wrong, as the next line indexes the list.
    ASSERT_EQ(4u, Thread.GetUpdateList().size());
    const tagUpdateFile& Changed = Thread.GetUpdateList()[0];
    EXPECT_EQ(3, Changed.wVersion);
    EXPECT_EQ(0, Changed.wAttempts);
    EXPECT_STREQ(L"changed.ini", Changed.szFileName);
    EXPECT_STREQ(Fixture.strFolder.c_str(), Changed.szTargetFolder);
    EXPECT_STREQ(L"http://127.0.0.1/u/changed.ini", Changed.szDownloadURL);
    EXPECT_FALSE(Thread.IsUpdaterChanged());
    EXPECT_FALSE(patchertest::Exists(Fixture.strList));  // the list is deleted after reading
}

TEST(VersionList, TargetFoldersAndTheUpdater) {
    CListFixture Fixture(L"patcher_list_targets");
    CUpdateThread Thread;
    // Neither file exists in the scratch folder, so both are fetched. The updater is listed in a
    // different case than the name given to SetOwnFileName and must still be recognised.
    std::vector<std::wstring> Paths = Fixture.Parse(
        Thread, L"[FileName]\r\n0=Skin\\a.png\r\n1=hallpatcher.EXE\r\n" + Entry(L"Skin\\a.png", 2, L"\\Skin\\\\Face\\") +
                    Entry(L"hallpatcher.EXE", 5));
    ASSERT_EQ(2u, Paths.size());
    const tagUpdateFile& Picture = Thread.GetUpdateList()[0];
    EXPECT_STREQ(L"a.png", Picture.szFileName);
    // The folder comes from LocalPath, not from the listed name: outer and doubled backslashes are
    // dropped, so "\Skin\\Face\" becomes "Skin\Face\" below the program folder.
    EXPECT_STREQ((Fixture.strFolder + L"Skin\\Face\\").c_str(), Picture.szTargetFolder);
    EXPECT_TRUE(Thread.IsUpdaterChanged());
}

TEST(VersionList, UnsafeNamesAreRefused) {
    CListFixture Fixture(L"patcher_list_unsafe");
    std::wstring strLongName(256, L'n');
    // 17 characters of prefix and 250 letters make an address of 267.
    std::wstring strLongUrl = L"http://127.0.0.1/" + std::wstring(250, L'u');
    std::wstring strDeep(240, L'd');
    // The x1 to x4 cases have harmless names and bring their own section, so only the LocalPath or
    // the LoadURL can be the reason for the refusal.
    struct {
        const char* pszWhat;
        std::wstring strName;
        std::wstring strSection;  // empty: a plain entry for the name
    } const kCases[] = {
        {"parent", L"..\\..\\Windows\\evil.dll", L""},
        {"drive", L"C:\\Windows\\evil.dll", L""},
        {"colon", L"evil.dll:stream", L""},
        {"slash", L"Skin/evil.dll", L""},
        {"equals", L"a=b.dll", L""},
        {"open bracket", L"a[b.dll", L""},
        {"close bracket", L"a]b.dll", L""},
        {"too long", strLongName, L""},
        {"local path parent", L"x1.dll", L"[x1.dll]\r\nVersion=1\r\nLocalPath=..\\..\r\nLoadURL=http://127.0.0.1/x\r\n"},
        {"local path drive", L"x2.dll", L"[x2.dll]\r\nVersion=1\r\nLocalPath=C:\\Windows\r\nLoadURL=http://127.0.0.1/x\r\n"},
        {"local path too deep", L"x3.dll",
         L"[x3.dll]\r\nVersion=1\r\nLocalPath=" + strDeep + L"\r\nLoadURL=http://127.0.0.1/x\r\n"},
        {"address too long", L"x4.dll", L"[x4.dll]\r\nVersion=1\r\nLoadURL=" + strLongUrl + L"\r\n"},
    };
    for (const auto& Case : kCases) {
        // A new thread for each case, so no entry of an earlier case can show up in the result.
        CUpdateThread Thread;
        std::wstring strSection = Case.strSection.empty() ? Entry(Case.strName, 1) : Case.strSection;
        // good.ini stands behind the refused name and is not on disk, so it must be the one entry
        // left. This also shows that parsing goes on after a refusal.
        std::vector<std::wstring> Paths =
            Fixture.Parse(Thread, L"[FileName]\r\n0=" + Case.strName + L"\r\n1=good.ini\r\n" + strSection + Entry(L"good.ini", 1));
        EXPECT_EQ((std::vector<std::wstring>{L"good.ini"}), Paths) << Case.pszWhat;
    }
    // Nothing was written or made outside the list's own files.
    EXPECT_EQ((std::vector<std::wstring>{}), patchertest::ListFiles(Fixture.strFolder));
}
