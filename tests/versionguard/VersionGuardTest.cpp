// The module-version check, the version list and the version look-up.
#include <gtest/gtest.h>
#include "components/versionguard/VersionGuard.h"
#include "support/TestSupport.h"
#include <string>
#include <vector>

namespace {

// Runs the probe of a test program folder; its exit code, or -1000.
int Probe(const std::wstring& folder, const std::wstring& arguments) {
    // A child process inherits the error mode, so a probe that crashes or cannot load a DLL ends
    // with an exit code instead of waiting at a message box.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    // The quotes keep a folder path with spaces together as one program name. The folder must end
    // in a backslash, as the paths built by Folder do.
    return zqtest::RunProgram(L"\"" + folder + L"VersionGuardProbe.exe\" " + arguments, folder.c_str());
}

// True for a directory as well, which the test without a config folder relies on.
bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::wstring ReadKey(const std::wstring& ini, const wchar_t* section, const wchar_t* key) {
    wchar_t value[256];
    // The default text tells a missing key from one that is present but empty.
    GetPrivateProfileStringW(section, key, L"<none>", value, 256, ini.c_str());
    return value;
}

// The keys of a section in file order.
std::vector<std::wstring> Keys(const std::wstring& ini, const wchar_t* section) {
    wchar_t buffer[4096];
    // A null key name asks for the names of the whole section, each ended by a null character. The
    // count returned leaves out the extra null that closes the list.
    DWORD n = GetPrivateProfileStringW(section, nullptr, L"", buffer, 4096, ini.c_str());
    std::vector<std::wstring> keys;
    // Each step skips a name and its null: after "CardHall.exe", 12 characters long, the next name
    // starts 13 further on.
    for (DWORD i = 0; i < n; i += (DWORD)wcslen(buffer + i) + 1) keys.push_back(buffer + i);
    return keys;
}

// A test program folder with a fresh, empty "LobbyConfig\" (or none).
std::wstring Folder(const wchar_t* name, bool withConfig = true) {
    std::wstring folder = zqtest::TestDir() + name + L"\\";
    std::wstring config = folder + L"LobbyConfig\\";
    for (const wchar_t* file : {L"OutdatedFiles.ini", L"ClientVersionInfo.ini"}) {
        std::wstring path = config + file;
        // DeleteFileW fails on a read-only file, so the attribute is cleared first.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
    }
    // Only an empty directory can be removed, so the two files have to go before it. A file left
    // by an earlier run would otherwise spoil the checks that none was written.
    RemoveDirectoryW(config.c_str());
    if (withConfig) CreateDirectoryW(config.c_str(), nullptr);
    return folder;
}

// The order matters: the export test expects the keys of the version list in just this sequence.
const wchar_t* const kTableFiles[10] = {
    L"BaseLib.dll", L"AvatarView.dll", L"Courier.dll",    L"Controls.dll", L"TableCore.dll",
    L"Shop.dll",    L"WireLink.dll",   L"Downloader.dll", L"HallRes.dll",  L"VideoDesk.dll",
};

}  // namespace

TEST(VersionGuardCheck, AllModulesCurrentWritesNothing) {
    std::wstring folder = Folder(L"vg_ok");
    // A passing check must leave neither file behind, so it does not export the versions as a side
    // effect.
    EXPECT_EQ(1, Probe(folder, L"check"));
    EXPECT_FALSE(Exists(folder + L"LobbyConfig\\OutdatedFiles.ini"));
    EXPECT_FALSE(Exists(folder + L"LobbyConfig\\ClientVersionInfo.ini"));
}

TEST(VersionGuardCheck, FirstOutdatedModuleIsNamedAndTheRestOfTheFileKept) {
    struct Case {
        const wchar_t* folder;
        const wchar_t* named;
    };
    const Case cases[] = {
        {L"vg_one", L"HallRes.dll"},
        {L"vg_two", L"AvatarView.dll"},  // HallRes, later in the table, is not examined
    };
    for (const Case& c : cases) {
        std::wstring folder = Folder(c.folder);
        std::wstring ini = folder + L"LobbyConfig\\OutdatedFiles.ini";
        // The old content shows how narrow the write is: FileName must be replaced, while Reason
        // in the same section and the whole Earlier section must survive.
        WritePrivateProfileStringW(L"Earlier", L"Kept", L"yes", ini.c_str());
        WritePrivateProfileStringW(L"OutdatedFiles", L"FileName", L"Old.dll", ini.c_str());
        WritePrivateProfileStringW(L"OutdatedFiles", L"Reason", L"manual", ini.c_str());
        // Three nulls flush the cached file to disk, so that the probe, a separate process, reads
        // what was just written.
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, ini.c_str());

        EXPECT_EQ(0, Probe(folder, L"check")) << c.folder;
        EXPECT_EQ(c.named, ReadKey(ini, L"OutdatedFiles", L"FileName")) << c.folder;
        EXPECT_EQ(L"manual", ReadKey(ini, L"OutdatedFiles", L"Reason")) << c.folder;
        EXPECT_EQ(L"yes", ReadKey(ini, L"Earlier", L"Kept")) << c.folder;
        EXPECT_FALSE(Exists(folder + L"LobbyConfig\\ClientVersionInfo.ini")) << c.folder;
    }
}

TEST(VersionGuardCheck, MismatchWithoutConfigFolderStillFails) {
    // With nowhere to write the report, the check must still return 0, and it must not create the
    // folder itself.
    std::wstring folder = Folder(L"vg_one", false);
    EXPECT_EQ(0, Probe(folder, L"check"));
    EXPECT_FALSE(Exists(folder + L"LobbyConfig"));
}

TEST(VersionGuardExport, WritesElevenKeysWithCurrentVersions) {
    std::wstring folder = Folder(L"vg_one");
    std::wstring ini = folder + L"LobbyConfig\\ClientVersionInfo.ini";
    // This key is there before the export, so it stays first in the section. The eleven behind it
    // are the ten table files and VersionGuard.dll, making twelve in all.
    WritePrivateProfileStringW(L"Version", L"CardHall.exe", L"10", ini.c_str());
    WritePrivateProfileStringW(L"Other", L"Key", L"value", ini.c_str());
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, ini.c_str());

    EXPECT_EQ(1, Probe(folder, L"export"));

    std::vector<std::wstring> expectKeys = {L"CardHall.exe"};
    expectKeys.insert(expectKeys.end(), std::begin(kTableFiles), std::end(kTableFiles));
    expectKeys.push_back(L"VersionGuard.dll");
    EXPECT_EQ(expectKeys, Keys(ini, L"Version"));
    for (const wchar_t* file : kTableFiles) {
        // HallRes's test build reports 2: the current version, not the expected 3.
        const wchar_t* expect = (wcscmp(file, L"HallRes.dll") == 0) ? L"2" : L"1";
        EXPECT_EQ(expect, ReadKey(ini, L"Version", file)) << file;
    }
    EXPECT_EQ(L"10", ReadKey(ini, L"Version", L"VersionGuard.dll"));
    EXPECT_EQ(L"10", ReadKey(ini, L"Version", L"CardHall.exe"));
    EXPECT_EQ(L"value", ReadKey(ini, L"Other", L"Key"));
    EXPECT_FALSE(Exists(folder + L"LobbyConfig\\OutdatedFiles.ini"));
}

TEST(VersionGuardLookup, ModuleVersionsByNameInAnyCase) {
    struct Case {
        const wchar_t* name;
        int version;
    };
    // These calls run in the test program itself and give the expected versions, so HallRes.dll is
    // 3 here although the build in vg_one reports 2. Case is ignored, but the extension counts:
    // "HallRes" gives 0, as do an unlisted program and a null name.
    const Case cases[] = {
        {L"HallRes.dll", 3},      {L"hALLrES.DLL", 3},       {L"baselib.dll", 1},
        {L"VIDEODESK.DLL", 1},    {L"VersionGuard.dll", 10}, {L"cardhall.exe", 10},
        {L"CardHall.exe", 10},    {L"HallPatcher.exe", 1},   {L"hallpatcher.EXE", 1},
        {L"TileClient.exe", 0},   {L"HallRes", 0},           {L"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.version, GetModuleVersions(c.name)) << c.name;
    EXPECT_EQ(0, GetModuleVersions(nullptr));

    // A test build in a program folder reports its own version.
    EXPECT_EQ(2, Probe(Folder(L"vg_one"), L"versions hallres.dll"));
}

TEST(VersionGuardLookup, LobbyVersionUnderBothNames) {
    EXPECT_EQ(10, GetLobbyVersion());
    EXPECT_EQ(10, GetVerifyModuleVersion());
    // This finds only a module that is already loaded and takes no reference, so there is nothing
    // to free.
    HMODULE guard = GetModuleHandleW(L"VersionGuard.dll");
    ASSERT_NE(nullptr, guard);
    // Equal results could come from two functions; equal addresses show that both names export
    // one.
    EXPECT_EQ((void*)GetProcAddress(guard, "GetLobbyVersion"), (void*)GetProcAddress(guard, "GetVerifyModuleVersion"));
}
