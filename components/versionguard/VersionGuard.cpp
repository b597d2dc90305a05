// The module table, its check and the version list.
#include "framework/FwModule.h"
#include "components/versionguard/VersionGuard.h"
#include "ModuleVersion.h"
#include <stdio.h>

namespace {

// Compares the version each lobby DLL reports with the one this build expects, and writes the
// results to ini files in the LobbyConfig folder beside this DLL. VersionGuard stops at the first
// mismatch and records that file's name; ExportVersions lists the reported versions without
// judging them. GetModuleVersions answers for one file name. All three walk the same pair of
// tables, matched by index.
const wchar_t kOwnFileName[] = L"VersionGuard.dll";
const int kLobbyVersion = 10;
const int kPatcherVersion = 1;

typedef int (*VersionExport)();

struct tagModuleEntry {
    const wchar_t* pszFileName;
    int nExpected;
};

const int kModuleCount = 10;

// Row i here belongs to export i in g_VersionExports, so both must change together. An expected
// number must also follow the module's own: HallRes.dll has 3 here and 3 in its ZQ_MODULE_VERSION.
const tagModuleEntry g_ModuleTable[kModuleCount] = {
    {L"BaseLib.dll", 1},    {L"AvatarView.dll", 1}, {L"Courier.dll", 1},
    {L"Controls.dll", 1},   {L"TableCore.dll", 1},  {L"Shop.dll", 1},
    {L"WireLink.dll", 1},   {L"Downloader.dll", 1}, {L"HallRes.dll", 3},
    {L"VideoDesk.dll", 1},
};

// Bound through the import table; filled when the library loads.
VersionExport g_VersionExports[kModuleCount] = {
    QueryVersion_VER_BASELIB,  QueryVersion_VER_AVATARVIEW, QueryVersion_VER_COURIER,
    QueryVersion_VER_CONTROLS, QueryVersion_VER_TABLECORE,  QueryVersion_VER_SHOP,
    QueryVersion_VER_NETWORK,  QueryVersion_VER_DOWNLOADER, QueryVersion_VER_HALLRES,
    QueryVersion_VER_VIDEO_SERVICE,
};

AFX_EXTENSION_MODULE g_VersionGuardModule = {FALSE, nullptr, nullptr};

// The folder of VersionGuard's own file, with its trailing backslash.
bool GetOwnFolder(wchar_t (&folder)[MAX_PATH]) {
    folder[0] = 0;
    HMODULE self = GetModuleHandleW(kOwnFileName);
    if (self == nullptr) return false;
    DWORD length = GetModuleFileNameW(self, folder, MAX_PATH);
    // GetModuleFileNameW returns the buffer size when it had to cut the path, so a full buffer
    // counts as failure.
    if (length == 0 || length >= MAX_PATH) {
        folder[0] = 0;
        return false;
    }
    wchar_t* slash = wcsrchr(folder, L'\\');
    if (slash == nullptr) {
        folder[0] = 0;
        return false;
    }
    // Cuts after the last backslash: C:\Hall\VersionGuard.dll becomes C:\Hall\.
    slash[1] = 0;
    return true;
}

// The LobbyConfig folder must already exist, since the profile functions create a file but not its
// folder.
bool BuildConfigPath(const wchar_t* fileName, wchar_t (&path)[MAX_PATH]) {
    wchar_t folder[MAX_PATH];
    if (!GetOwnFolder(folder)) return false;
    int written = _snwprintf(path, MAX_PATH, L"%sLobbyConfig\\%s", folder, fileName);
    path[MAX_PATH - 1] = 0;
    // _snwprintf returns a negative number when the text is cut, and MAX_PATH when it fits without
    // room for a terminator; both are refused.
    return written > 0 && written < MAX_PATH;
}

}  // namespace

VERSIONGUARD_API bool VersionGuard() {
    for (int i = 0; i < kModuleCount; i++) {
        // The match must be exact, so a newer module fails as well as an older one.
        if (g_VersionExports[i]() == g_ModuleTable[i].nExpected) continue;
        wchar_t path[MAX_PATH];
        // If no path can be built the name goes unrecorded, but the check still fails.
        if (BuildConfigPath(L"OutdatedFiles.ini", path))
            WritePrivateProfileStringW(L"OutdatedFiles", L"FileName", g_ModuleTable[i].pszFileName,
                                       path);
        return false;
    }
    return true;
}

VERSIONGUARD_API int GetLobbyVersion() { return kLobbyVersion; }

// Names are compared without regard to case and must come without a folder. Null and unknown names
// give 0.
VERSIONGUARD_API int GetModuleVersions(const wchar_t* fileName) {
    if (fileName == nullptr) return 0;
    for (int i = 0; i < kModuleCount; i++)
        if (_wcsicmp(fileName, g_ModuleTable[i].pszFileName) == 0) return g_VersionExports[i]();
    if (_wcsicmp(fileName, kOwnFileName) == 0 || _wcsicmp(fileName, L"CardHall.exe") == 0)
        return kLobbyVersion;
    if (_wcsicmp(fileName, L"HallPatcher.exe") == 0) return kPatcherVersion;
    return 0;
}

VERSIONGUARD_API BOOL ExportVersions() {
    wchar_t path[MAX_PATH];
    if (!BuildConfigPath(L"ClientVersionInfo.ini", path)) return FALSE;
    // Room for any int: the longest, -2147483648, takes 11 characters and the terminator.
    wchar_t value[16];
    for (int i = 0; i < kModuleCount; i++) {
        _snwprintf(value, 16, L"%d", g_VersionExports[i]());
        value[15] = 0;
        WritePrivateProfileStringW(L"Version", g_ModuleTable[i].pszFileName, value, path);
    }
    _snwprintf(value, 16, L"%d", kLobbyVersion);
    // The lobby's own version goes under this DLL's name, and the function returns the result of
    // this last write.
    return WritePrivateProfileStringW(L"Version", kOwnFileName, value, path);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_VersionGuardModule, hInstance)) return FALSE;
        new CDynLinkLibrary(g_VersionGuardModule);
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(g_VersionGuardModule);
    }
    return TRUE;
}
