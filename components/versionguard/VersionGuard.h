// VersionGuard.dll: the table of module versions the lobby needs, its check,
// and the list of installed module versions for the updater.
#pragma once
#include <winsock2.h>
#include <windows.h>

#ifdef VERSIONGUARD_BUILD
#define VERSIONGUARD_API extern "C"
#else
#define VERSIONGUARD_API extern "C" __declspec(dllimport)
#endif

// True when every module reports its expected version; otherwise names the
// first module that does not in "LobbyConfig\OutdatedFiles.ini" and is false.
VERSIONGUARD_API bool VersionGuard();
// The lobby's version, 10; GetVerifyModuleVersion is the same function.
VERSIONGUARD_API int GetLobbyVersion();
VERSIONGUARD_API int GetVerifyModuleVersion();
// The current version of a module of the table, or of VersionGuard.dll,
// CardHall.exe, HallPatcher.exe; 0 for any other name.
VERSIONGUARD_API int GetModuleVersions(const wchar_t* fileName);
// Writes every module's current version into "LobbyConfig\ClientVersionInfo.ini".
VERSIONGUARD_API BOOL ExportVersions();
