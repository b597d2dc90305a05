// The link between a room and the game program it starts: the shared record,
// its name and the game's command line. The room writes them, the game's
// client kernel reads them; both sides use these functions.
#pragma once

#include <windows.h>
#include <stddef.h>
#include <stdio.h>
#include <wchar.h>
#include <wctype.h>

#include "ComponentLoader.h"

// The shared record (a 16-byte page-file-backed mapping).
struct tagProcessLink {
    WORD wRecordSize;     // 16
    WORD wReserved;
    HWND hGameFrame;      // the game's frame window, written by the game
    HWND hLobbyMain;      // the lobby's main window
    HWND hRoomWindow;     // the room page's window
};
static_assert(sizeof(tagProcessLink) == 16, "tagProcessLink layout");
static_assert(offsetof(tagProcessLink, hGameFrame) == 4, "tagProcessLink layout");
static_assert(offsetof(tagProcessLink, hRoomWindow) == 12, "tagProcessLink layout");

#define PROCESS_LINK_NAME_MAX 64
#define ROOM_TOKEN_KEY L"/roomtoken:"

// The share name from the server address, its port, the clock in seconds and
// a number from 0 to 99; in lower case, since the game opens it lower-cased.
// An empty address or one with blanks (it would split the command line) is
// refused. The name is cut at PROCESS_LINK_NAME_MAX characters.
inline bool BuildShareName(const wchar_t* pszAddress, DWORD dwPort, long lClock, long lRandom,
                           wchar_t szName[PROCESS_LINK_NAME_MAX + 1]) {
    szName[0] = 0;
    if (pszAddress == nullptr || pszAddress[0] == 0) return false;
    for (const wchar_t* p = pszAddress; *p != 0; p++) {
        if (iswspace(*p) || *p < 0x20) return false;
    }
    _snwprintf(szName, PROCESS_LINK_NAME_MAX + 1, L"0x8%ls%ld%ld%ld", pszAddress, (long)dwPort, lClock, lRandom);
    szName[PROCESS_LINK_NAME_MAX] = 0;
    for (wchar_t* p = szName; *p != 0; p++) *p = (wchar_t)towlower(*p);
    return true;
}

// A game program the room may start: a plain "name.exe" in the program folder.
inline bool IsGameProgramName(const wchar_t* pszName) {
    if (!IsPlainFileName(pszName)) return false;
    size_t nLength = wcslen(pszName);
    if (nLength <= 4 || _wcsicmp(pszName + nLength - 4, L".exe") != 0) return false;
    for (size_t i = 0; i < nLength; i++) {
        if (pszName[i] == L'"' || iswspace(pszName[i])) return false;
    }
    return true;
}

struct tagGameLaunch {
    const wchar_t* pszProgramFolder;  // with its trailing backslash
    const wchar_t* pszProcessName;    // the kind's program file name
    const wchar_t* pszShareName;
    DWORD dwServerType;
    bool bVideoGame;
    DWORD dwMatchType;
    WORD wKindID;
    WORD wServerID;
};

// The game's command line, the program by its full quoted path first; false
// when the program name is not a plain "name.exe", the share name is not
// fit for a token, or the line does not fit.
inline bool BuildGameCommandLine(const tagGameLaunch& Launch, wchar_t* pszLine, size_t nSize) {
    if (pszLine == nullptr || nSize == 0) return false;
    pszLine[0] = 0;
    if (Launch.pszProgramFolder == nullptr || Launch.pszProgramFolder[0] == 0) return false;
    if (wcschr(Launch.pszProgramFolder, L'"') != nullptr) return false;
    if (!IsGameProgramName(Launch.pszProcessName)) return false;
    if (Launch.pszShareName == nullptr || Launch.pszShareName[0] == 0) return false;
    for (const wchar_t* p = Launch.pszShareName; *p != 0; p++) {
        if (iswspace(*p) || *p == L'"') return false;
    }
    int nWritten = _snwprintf(pszLine, nSize, L"\"%ls%ls\" /RoomToken:%ls /ServerType:%ld /VideoGame:%d /MatchType:%d /KindID:%d /ServerID:%d",
                              Launch.pszProgramFolder, Launch.pszProcessName, Launch.pszShareName,
                              (long)Launch.dwServerType, Launch.bVideoGame ? 1 : 0, (int)Launch.dwMatchType,
                              (int)Launch.wKindID, (int)Launch.wServerID);
    if (nWritten < 0 || (size_t)nWritten >= nSize) {
        pszLine[0] = 0;
        return false;
    }
    return true;
}

// The game side: the share name from the lower-cased command line, split at
// single blanks, the rest of the first token starting with "/roomtoken:".
// False when there is no such token or its name is empty or too long.
inline bool ReadRoomToken(const wchar_t* pszLine, wchar_t szName[PROCESS_LINK_NAME_MAX + 1]) {
    szName[0] = 0;
    if (pszLine == nullptr) return false;
    const size_t nKey = wcslen(ROOM_TOKEN_KEY);
    const wchar_t* pszToken = pszLine;
    while (true) {
        const wchar_t* pszEnd = wcschr(pszToken, L' ');
        size_t nToken = pszEnd != nullptr ? (size_t)(pszEnd - pszToken) : wcslen(pszToken);
        size_t nSame = 0;
        while (nSame < nKey && nSame < nToken && (wchar_t)towlower(pszToken[nSame]) == ROOM_TOKEN_KEY[nSame]) nSame++;
        if (nSame == nKey) {
            size_t nName = nToken - nKey;
            if (nName == 0 || nName > PROCESS_LINK_NAME_MAX) return false;
            for (size_t i = 0; i < nName; i++) szName[i] = (wchar_t)towlower(pszToken[nKey + i]);
            szName[nName] = 0;
            return true;
        }
        if (pszEnd == nullptr) return false;
        pszToken = pszEnd + 1;
    }
}

// The room's side of the shared record: a new mapping of that name (one that
// already exists fails), zeroed, with the size and the two lobby windows.
inline tagProcessLink* CreateProcessLink(const wchar_t* pszName, HWND hLobbyMain, HWND hRoomWindow, HANDLE* phMapping) {
    *phMapping = nullptr;
    if (pszName == nullptr || pszName[0] == 0) return nullptr;
    HANDLE hMapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(tagProcessLink), pszName);
    if (hMapping == nullptr) return nullptr;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(hMapping);
        return nullptr;
    }
    auto* pLink = static_cast<tagProcessLink*>(MapViewOfFile(hMapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (pLink == nullptr) {
        CloseHandle(hMapping);
        return nullptr;
    }
    ZeroMemory(pLink, sizeof(tagProcessLink));
    pLink->wRecordSize = sizeof(tagProcessLink);
    pLink->hLobbyMain = hLobbyMain;
    pLink->hRoomWindow = hRoomWindow;
    *phMapping = hMapping;
    return pLink;
}

// The game's side: opens the named record, refuses one whose size is below
// 16, and writes the game's frame window into it.
inline tagProcessLink* OpenProcessLink(const wchar_t* pszName, HWND hGameFrame, HANDLE* phMapping) {
    *phMapping = nullptr;
    if (pszName == nullptr || pszName[0] == 0) return nullptr;
    HANDLE hMapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, pszName);
    if (hMapping == nullptr) return nullptr;
    auto* pLink = static_cast<tagProcessLink*>(MapViewOfFile(hMapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (pLink == nullptr || pLink->wRecordSize < sizeof(tagProcessLink)) {
        if (pLink != nullptr) UnmapViewOfFile(pLink);
        CloseHandle(hMapping);
        return nullptr;
    }
    pLink->hGameFrame = hGameFrame;
    *phMapping = hMapping;
    return pLink;
}

// Unmaps a record of either side and closes its mapping.
inline void CloseProcessLink(tagProcessLink* pLink, HANDLE hMapping) {
    if (pLink != nullptr) UnmapViewOfFile(pLink);
    if (hMapping != nullptr) CloseHandle(hMapping);
}
