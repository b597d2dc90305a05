// Helpers of the lobby core tests.
#pragma once
#include <windows.h>
#include <string>

namespace lobbytest {
// A wide text as UTF-8, for test messages.
inline std::string U8(const wchar_t* psz) {
    if (psz == nullptr) return "(null)";
    int n = WideCharToMultiByte(CP_UTF8, 0, psz, -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, psz, -1, &s[0], n, nullptr, nullptr);
    return s;
}
// Writes bytes to a file; true when all were written.
inline bool WriteBytes(const std::wstring& path, const void* p, size_t cb) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD dw = 0;
    BOOL ok = WriteFile(h, p, (DWORD)cb, &dw, nullptr);
    CloseHandle(h);
    return ok && dw == cb;
}
}  // namespace lobbytest
