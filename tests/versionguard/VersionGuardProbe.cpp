// Calls VersionGuard from the folder it lies in, beside its own copy of
// VersionGuard.dll; the exit code is the result.
//   check            VersionGuard() (1 or 0)
//   export           ExportVersions() != 0 (1 or 0)
//   versions NAME    GetModuleVersions(NAME)
#include <windows.h>
#include <string.h>
#include "components/versionguard/VersionGuard.h"

int wmain(int argc, wchar_t** argv) {
    if (argc >= 2 && wcscmp(argv[1], L"check") == 0) return VersionGuard() ? 1 : 0;
    if (argc >= 2 && wcscmp(argv[1], L"export") == 0) return ExportVersions() ? 1 : 0;
    if (argc >= 3 && wcscmp(argv[1], L"versions") == 0) return GetModuleVersions(argv[2]);
    return -1;
}
