// The assertion log "ErrorLog.txt" and file versions.
#include "components/courier/Courier.h"
#include <stdio.h>
#include <vector>

COURIER_API void AssertCode(bool condition, const wchar_t* sourceName, UINT line) {
    if (condition) return;
    try {
        SYSTEMTIME now;
        GetLocalTime(&now);
        wchar_t text[1024];
        _snwprintf(text, 1024, L"【 %04d-%02d-%02d %02d:%02d:%02d 】%s,%ld", now.wYear, now.wMonth,
                   now.wDay, now.wHour, now.wMinute, now.wSecond,
                   sourceName != nullptr ? sourceName : L"", (long)line);
        text[1023] = 0;
        size_t length = wcslen(text);
        if (length < 1018) wcscat(text, L"\r\n");

        wchar_t path[MAX_PATH];
        DWORD folder = GetCurrentDirectoryW(MAX_PATH, path);
        if (folder == 0 || folder >= MAX_PATH) return;
        const wchar_t* name = (path[folder - 1] == L'\\') ? L"ErrorLog.txt" : L"\\ErrorLog.txt";
        _snwprintf(path + folder, MAX_PATH - folder, L"%s", name);
        path[MAX_PATH - 1] = 0;

        int bytes = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
        if (bytes <= 1) return;
        std::vector<char> ansi(bytes);
        WideCharToMultiByte(CP_ACP, 0, text, -1, ansi.data(), bytes, nullptr, nullptr);

        // Opened for appending: every write goes to the end as it is then,
        // so writers in other processes never land on each other's lines.
        // Not every platform finds the end and writes in one step (Wine does
        // not), so writers of every process also take turns on one mutex; a
        // writer that waits too long writes anyway.
        HANDLE turn = CreateMutexW(nullptr, FALSE, L"Local\ZQTavErrorLog");
        bool owned = false;
        if (turn != nullptr) {
            DWORD wait = WaitForSingleObject(turn, 2000);
            owned = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
        }
        HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            WriteFile(file, ansi.data(), (DWORD)(bytes - 1), &written, nullptr);
            CloseHandle(file);
        }
        if (owned) ReleaseMutex(turn);
        if (turn != nullptr) CloseHandle(turn);
    } catch (...) {
    }
}

COURIER_API bool GetModuleVersion(const wchar_t* fileName, DWORD* version) {
    if (version == nullptr) return false;
    *version = 0;
    if (fileName == nullptr) return false;
    BYTE buffer[1024];
    if (!GetFileVersionInfoW(fileName, 0, sizeof(buffer), buffer)) return false;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(buffer, L"\\", (void**)&info, &size) || info == nullptr ||
        size != sizeof(VS_FIXEDFILEINFO))
        return false;
    *version = ((HIWORD(info->dwFileVersionMS) & 0xFF) << 24) |
               ((LOWORD(info->dwFileVersionMS) & 0xFF) << 16) |
               ((HIWORD(info->dwFileVersionLS) & 0xFF) << 8) | (LOWORD(info->dwFileVersionLS) & 0xFF);
    return true;
}
