// Names and paths from the version list: what is accepted and how it is joined.
#include <gtest/gtest.h>
#include "hallpatcher/LobbyRestart.h"
#include "hallpatcher/UpdatePath.h"
#include "PatcherTestUtil.h"
#include "support/TestSupport.h"

TEST(PathRules, RelativeFilePaths) {
    // An accepted path is made of names joined by single backslashes, with no empty part, no part
    // of dots alone and no dot or blank at its end. The device rows look at each part up to its
    // first dot: "nul.txt" is refused, while "x.NUL" passes because NUL is only the extension
    // there, and "COM10" passes because it is longer than a device name.
    struct {
        const wchar_t* pszPath;
        bool bAccepted;
    } const kCases[] = {
        {L"CardHall.exe", true},
        {L"Skin\\Face\\1.gif", true},
        {L"中文\\目录.ini", true},
        {L"a.b.c", true},
        {L"", false},
        {L"..\\Windows\\x.dll", false},
        {L"Skin\\..\\..\\x.dll", false},
        {L"..", false},
        {L".\\x.dll", false},
        {L"...\\x.dll", false},          // Windows would read it as ".."
        {L"x.dll.", false},
        {L"x.dll ", false},
        {L"C:\\Windows\\x.dll", false},
        {L"C:x.dll", false},
        {L"\\Windows\\x.dll", false},
        {L"\\\\server\\share\\x.dll", false},
        {L"Skin/x.dll", false},
        {L"Skin\\\\x.dll", false},
        {L"Skin\\", false},
        {L"a=b.ini", false},              // would break the [Version] key
        {L"[Version]", false},
        {L"x]y.ini", false},
        {L"x[y.ini", false},
        {L"x?.ini", false},
        {L"x*.ini", false},
        {L"x|y", false},
        {L"x\"y", false},
        {L"x<y>", false},
        {L"a\tb", false},
        // devices, wherever they stand and whatever follows them
        {L"NUL", false},
        {L"nul.txt", false},
        {L"Skin\\COM1", false},
        {L"CONIN$", false},
        {L"conout$.log", false},
        {L"LPT1.dll", false},
        {L"COM\u00B9", false},
        {L"lpt\u00B3.ini", false},
        {L"AUX .ini", false},
        {L"PRN\\x.ini", false},
        {L"COM10", true},
        {L"CONSOLE.ini", true},
        {L"NULL.dll", true},
        {L"x.NUL", true},
    };
    for (const auto& Case : kCases)
        EXPECT_EQ(Case.bAccepted, IsSafeRelativePath(Case.pszPath, 255)) << patchertest::Utf8(Case.pszPath);

    // The limit is inclusive: 255 characters pass and 256 do not.
    std::wstring strLong(255, L'a'), strTooLong(256, L'a');
    EXPECT_TRUE(IsSafeRelativePath(strLong.c_str(), 255));
    EXPECT_FALSE(IsSafeRelativePath(strTooLong.c_str(), 255));
}

TEST(PathRules, LocalFolders) {
    // The cleaned form is either empty, meaning the program folder itself, or ends in exactly one
    // backslash and never starts with one, so that a file name can be appended directly. Extra
    // backslashes are dropped, not refused: "\Skin\\Face\\" becomes "Skin\Face\". This is more
    // lenient than the rule for file paths, where a doubled backslash is an error.
    struct {
        const wchar_t* pszLocalPath;
        bool bAccepted;
        const wchar_t* pszClean;
    } const kCases[] = {
        {L"", true, L""},
        {L"\\", true, L""},
        {L"Skin", true, L"Skin\\"},
        {L"Skin\\", true, L"Skin\\"},
        {L"\\Skin\\\\Face\\\\", true, L"Skin\\Face\\"},
        {L"..", false, L""},
        {L"Skin\\..\\..", false, L""},
        {L"C:\\Windows", false, L""},
        {L"D:", false, L""},
        {L"Skin/Face", false, L""},
        {L"Sk=in", false, L""},
    };
    for (const auto& Case : kCases) {
        // The "?" makes sure that an empty result was really written: a function that left the
        // buffer alone would fail the first two rows.
        WCHAR szClean[MAX_PATH] = L"?";
        EXPECT_EQ(Case.bAccepted, CleanLocalFolder(Case.pszLocalPath, 1023, szClean, MAX_PATH))
            << patchertest::Utf8(Case.pszLocalPath);
        // The buffer is compared only after success; what a refused folder leaves in it is not
        // fixed by this test.
        if (Case.bAccepted) {
            EXPECT_STREQ(Case.pszClean, szClean);
        }
    }
    // One character over the limit of 1023 passed to the function.
    std::wstring strTooLong(1024, L'a');
    WCHAR szClean[MAX_PATH];
    EXPECT_FALSE(CleanLocalFolder(strTooLong.c_str(), 1023, szClean, MAX_PATH));
    // 300 characters are within the limit of 1023 but do not fit the MAX_PATH (260) buffer, so the
    // result must be refused and not cut short.
    std::wstring strTooWide(300, L'a');
    EXPECT_FALSE(CleanLocalFolder(strTooWide.c_str(), 1023, szClean, MAX_PATH));  // beyond the buffer
}

TEST(PathRules, InsideFolderJoinAndExtensions) {
    // The folder is given with its closing backslash, which keeps "C:\GameOther" from counting as
    // inside "C:\Game". Case does not matter, ".." is not accepted even behind the right prefix,
    // and the folder is not inside itself.
    EXPECT_TRUE(IsInsideFolder(L"C:\\Game\\", L"C:\\Game\\Skin\\a.png"));
    EXPECT_TRUE(IsInsideFolder(L"C:\\Game\\", L"c:\\game\\a.png"));
    EXPECT_FALSE(IsInsideFolder(L"C:\\Game\\", L"C:\\Game\\..\\a.png"));
    EXPECT_FALSE(IsInsideFolder(L"C:\\Game\\", L"C:\\GameOther\\a.png"));
    EXPECT_FALSE(IsInsideFolder(L"C:\\Game\\", L"C:\\Game\\"));
    EXPECT_FALSE(IsInsideFolder(L"C:\\Game\\", L"C:\\Game\\CON"));  // a device, not a file of the folder

    WCHAR szPath[MAX_PATH];
    // The separator is added only when the folder lacks one, so both spellings give the same path.
    ASSERT_TRUE(JoinPath(szPath, MAX_PATH, L"C:\\Game", L"a.dll"));
    EXPECT_STREQ(L"C:\\Game\\a.dll", szPath);
    ASSERT_TRUE(JoinPath(szPath, MAX_PATH, L"C:\\Game\\", L"a.dll"));
    EXPECT_STREQ(L"C:\\Game\\a.dll", szPath);
    // "C:\Game\" has 8 characters, and 8 + 253 = 261 is more than MAX_PATH even before the
    // terminating null.
    std::wstring strLong(253, L'a');
    EXPECT_FALSE(JoinPath(szPath, MAX_PATH, L"C:\\Game\\", strLong.c_str()));

    // Only the extension is "rar": the folder and name keep their letters.
    struct {
        const wchar_t* pszPath;
        const wchar_t* pszReplaced;
    } const kExtensions[] = {
        {L"C:\\rargame\\VersionInfo.rar", L"C:\\rargame\\VersionInfo.ini"},
        {L"C:\\Work\\Library.rar", L"C:\\Work\\Library.ini"},
        {L"C:\\Work.rar\\VersionInfo.RAR", L"C:\\Work.rar\\VersionInfo.ini"},
    };
    for (const auto& Case : kExtensions) {
        WCHAR szBuffer[MAX_PATH];
        // ReplaceExtension changes the text in place, so the constant path is copied to a writable
        // buffer first.
        wcscpy(szBuffer, Case.pszPath);
        EXPECT_TRUE(HasExtension(szBuffer, L"rar"));
        ASSERT_TRUE(ReplaceExtension(szBuffer, MAX_PATH, L"ini"));
        EXPECT_STREQ(Case.pszReplaced, szBuffer);
    }
    // A dot in a folder name does not start an extension, and of several extensions the last one
    // decides.
    EXPECT_FALSE(HasExtension(L"C:\\Work.rar\\Library", L"rar"));
    EXPECT_FALSE(HasExtension(L"C:\\Work\\Library.rar.exe", L"rar"));
}

// Windows can give a file a second, short name with a "~" in it. A list entry using that name
// would reach the same file while comparing as different text, so the path rules have to recognise
// both spellings.
TEST(PathRules, ShortNamesAreSeenThrough) {
    std::wstring strFolder = zqtest::ScratchDir(L"patcher_short_names");
    CreateDirectoryW((strFolder + L"LobbyConfig").c_str(), nullptr);
    // The files must exist before their short names are asked for, as GetShortPathNameW fails on a
    // missing file.
    for (const wchar_t* pszFile : {L"HallPatcher.exe", L"LobbyConfig\\ServerInfo.ini", L"LobbyConfig\\UpdateJournal.dat"})
        ASSERT_TRUE(patchertest::WriteBytes(strFolder + pszFile, "x"));
    auto Short = [&](const wchar_t* pszFile) {
        // Starts empty, so a failed call yields an empty string instead of stack contents.
        WCHAR szShort[MAX_PATH] = L"";
        GetShortPathNameW((strFolder + pszFile).c_str(), szShort, MAX_PATH);
        return std::wstring(szShort);
    };
    const std::wstring strShortUpdater = Short(L"HallPatcher.exe");
    const std::wstring strShortSettings = Short(L"LobbyConfig\\ServerInfo.ini");
    // On a volume without short names the call returns the long name. The test stops here then,
    // since the checks below would prove nothing.
    ASSERT_NE(std::wstring::npos, strShortUpdater.find(L'~')) << patchertest::Utf8(strShortUpdater);

    // A path is its own name when it is spelled the way the file is really called. A "~" alone
    // does not make it an alias, as the file that does not exist shows below.
    EXPECT_FALSE(IsOwnName(strShortUpdater.c_str()));
    EXPECT_FALSE(IsOwnName(strShortSettings.c_str()));
    EXPECT_TRUE(IsOwnName((strFolder + L"HallPatcher.exe").c_str()));
    EXPECT_TRUE(IsOwnName((strFolder + L"Not~There.dll").c_str()));  // a new file is its own name
    // Same file despite the short name on one side and different case on the other; the next line
    // differs in the extension alone.
    EXPECT_TRUE(IsSamePath(strShortUpdater.c_str(), (strFolder + L"hallpatcher.EXE").c_str()));
    EXPECT_FALSE(IsSamePath(strShortUpdater.c_str(), (strFolder + L"HallPatcher.dll").c_str()));

    const wchar_t* pszFolder = strFolder.c_str();
    // The files kept from updates through the list are the updater itself, its settings and its
    // journal, whether named in long, short or differently cased form.
    EXPECT_TRUE(IsUpdaterFile(pszFolder, L"HallPatcher.exe", strShortUpdater.c_str()));
    EXPECT_TRUE(IsUpdaterFile(pszFolder, L"HallPatcher.exe", strShortSettings.c_str()));
    EXPECT_TRUE(IsUpdaterFile(pszFolder, L"HallPatcher.exe", (strFolder + L"lobbyconfig\\updatejournal.dat").c_str()));
    // This file was not created above, so it has to be recognised by its name alone.
    EXPECT_TRUE(IsUpdaterFile(pszFolder, L"HallPatcher.exe", (strFolder + L"LobbyConfig\\UpdateJournal.dat.part").c_str()));
    // The protection is narrow: another file in LobbyConfig and a file of the updater's name in a
    // subfolder remain ordinary files.
    EXPECT_FALSE(IsUpdaterFile(pszFolder, L"HallPatcher.exe", (strFolder + L"LobbyConfig\\Other.ini").c_str()));
    EXPECT_FALSE(IsUpdaterFile(pszFolder, L"HallPatcher.exe", (strFolder + L"Sub\\HallPatcher.exe").c_str()));
    // Inside the folder is judged on the long forms as well.
    EXPECT_TRUE(IsInsideFolder(pszFolder, strShortSettings.c_str()));
}

TEST(PathRules, AnsiPaths) {
    char szNarrow[MAX_PATH];
    // This leaves a path in szNarrow, so the check for an empty string at the end shows that a
    // refused conversion clears the buffer. A character without a counterpart must fail the call,
    // because a substitute such as "?" would name a different file.
    ASSERT_TRUE(ToAnsiPath(L"C:\\游戏\\大厅.exe", szNarrow, MAX_PATH));  // code page 936 has these
    EXPECT_FALSE(ToAnsiPath(L"C:\\게임\\a.rar", szNarrow, MAX_PATH));   // and not these
    EXPECT_FALSE(ToAnsiPath(L"C:\\\u0e01\\a.rar", szNarrow, MAX_PATH));
    EXPECT_EQ('\0', szNarrow[0]);
}

TEST(LobbyRestart, Arguments) {
    // The tokens are handed on only as a pair; with one missing, or with other text, the parameter
    // stands alone. The token part comes out in lower case, while the parameter keeps its case, as
    // the row with the short path shows.
    struct {
        const wchar_t* pszCommandLine;
        const wchar_t* pszParameter;
        const wchar_t* pszArguments;
    } const kCases[] = {
        {L"", L"NoUpdate", L"NoUpdate"},
        {L"/AccountsToken:AbC /PasswordToken:0A1B", L"NoUpdate",
         L"/accountstoken:abc /passwordtoken:0a1b /UpdateToken:NoUpdate"},
        {L"/AccountsToken:x /PasswordToken:y", L"C:\\PROGRA~1\\HALLPA~1.EXE",
         L"/accountstoken:x /passwordtoken:y /UpdateToken:C:\\PROGRA~1\\HALLPA~1.EXE"},
        {L"/AccountsToken:AbC", L"NoUpdate", L"NoUpdate"},
        {L"/PasswordToken:AbC", L"NoUpdate", L"NoUpdate"},
        {L"anything", L"NoUpdate", L"NoUpdate"},
    };
    for (const auto& Case : kCases) {
        CString strArguments = BuildLobbyArguments(Case.pszCommandLine, Case.pszParameter);
        EXPECT_STREQ(Case.pszArguments, (LPCWSTR)strArguments) << patchertest::Utf8(Case.pszCommandLine);
    }
}

TEST(LobbyRestart, Parameter) {
    std::wstring strFolder = zqtest::ScratchDir(L"patcher_parameter");
    // Both the folder and the file name contain a blank, so shortening only one of them would not
    // be enough.
    std::wstring strSpaced = strFolder + L"with blank\\";
    CreateDirectoryW(strSpaced.c_str(), nullptr);
    std::wstring strUpdater = strSpaced + L"Hall Patcher.exe";
    ASSERT_TRUE(patchertest::WriteBytes(strUpdater, "MZ"));

    CString strParameter;
    // With the first flag set the answer is false and the parameter stays empty, whatever the
    // second flag says. Otherwise the second flag asks for the updater's path, and "NoUpdate"
    // takes its place when that file does not exist.
    EXPECT_FALSE(ChooseLobbyParameter(true, true, strUpdater.c_str(), strParameter));
    EXPECT_TRUE(strParameter.IsEmpty());
    EXPECT_TRUE(ChooseLobbyParameter(false, false, strUpdater.c_str(), strParameter));
    EXPECT_STREQ(L"NoUpdate", (LPCWSTR)strParameter);
    EXPECT_TRUE(ChooseLobbyParameter(false, true, (strFolder + L"gone.exe").c_str(), strParameter));
    EXPECT_STREQ(L"NoUpdate", (LPCWSTR)strParameter);

    // A path with blanks goes over in its short form, or not at all.
    EXPECT_TRUE(ChooseLobbyParameter(false, true, strUpdater.c_str(), strParameter));
    EXPECT_EQ(-1, strParameter.Find(L' ')) << patchertest::Utf8((LPCWSTR)strParameter);
    // "NoUpdate" is a valid answer where the volume keeps no short names. Any other answer must
    // lead back to the same file once expanded; the comparison ignores case.
    if (strParameter != L"NoUpdate") {
        WCHAR szLong[MAX_PATH];
        ASSERT_NE(0u, GetLongPathNameW(strParameter, szLong, MAX_PATH));
        EXPECT_EQ(0, _wcsicmp(szLong, strUpdater.c_str()));
    }
}
