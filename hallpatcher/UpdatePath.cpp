#include "hallpatcher/UpdatePath.h"
#include <wchar.h>
#include <string>

namespace {
bool IsRefused(WCHAR ch) {
    return ch < 0x20 || wcschr(L":/=[]*?\"<>|", ch) != nullptr;
}

// One component of a relative path.
bool IsSafeComponent(LPCWSTR p, size_t cch) {
    if (cch == 0) return false;
    if (cch == 1 && p[0] == L'.') return false;
    if (cch == 2 && p[0] == L'.' && p[1] == L'.') return false;
    // Windows drops trailing dots and blanks, so "..." or ".. " would become
    // another name than the one checked.
    if (p[cch - 1] == L'.' || p[cch - 1] == L' ') return false;
    for (size_t k = 0; k < cch; k++)
        if (IsRefused(p[k])) return false;
    return true;
}
}  // namespace

bool IsSafeRelativePath(LPCWSTR pszPath, size_t cchMax) {
    if (pszPath == nullptr) return false;
    size_t cch = wcslen(pszPath);
    if (cch == 0 || cch > cchMax) return false;
    size_t start = 0;
    for (size_t k = 0; k <= cch; k++) {
        if (k == cch || pszPath[k] == L'\\') {
            if (!IsSafeComponent(pszPath + start, k - start)) return false;
            start = k + 1;
        }
    }
    return true;
}

bool CleanLocalFolder(LPCWSTR pszLocalPath, size_t cchMax, WCHAR* pszOut, size_t cchOut) {
    if (pszOut == nullptr || cchOut == 0) return false;
    pszOut[0] = 0;
    if (pszLocalPath == nullptr || pszLocalPath[0] == 0) return true;
    if (wcslen(pszLocalPath) > cchMax) return false;
    std::wstring Folder;
    for (LPCWSTR p = pszLocalPath; *p; p++)
        if (!(*p == L'\\' && !Folder.empty() && Folder.back() == L'\\')) Folder += *p;
    if (!Folder.empty() && Folder.front() == L'\\') Folder.erase(0, 1);
    if (!Folder.empty() && Folder.back() == L'\\') Folder.pop_back();
    if (Folder.empty()) return true;
    if (!IsSafeRelativePath(Folder.c_str(), cchMax)) return false;
    Folder += L'\\';
    if (Folder.size() + 1 > cchOut) return false;
    wcscpy(pszOut, Folder.c_str());
    return true;
}

bool IsInsideFolder(LPCWSTR pszFolder, LPCWSTR pszPath) {
    if (pszFolder == nullptr || pszPath == nullptr) return false;
    WCHAR szFolder[MAX_PATH * 2], szPath[MAX_PATH * 2];
    DWORD cchFolder = ::GetFullPathNameW(pszFolder, MAX_PATH * 2, szFolder, nullptr);
    DWORD cchPath = ::GetFullPathNameW(pszPath, MAX_PATH * 2, szPath, nullptr);
    if (cchFolder == 0 || cchFolder >= MAX_PATH * 2 || cchPath == 0 || cchPath >= MAX_PATH * 2) return false;
    if (szFolder[cchFolder - 1] != L'\\') return false;
    return cchPath > cchFolder && _wcsnicmp(szFolder, szPath, cchFolder) == 0;
}

bool JoinPath(WCHAR* pszOut, size_t cchOut, LPCWSTR pszFolder, LPCWSTR pszName) {
    if (pszOut == nullptr || pszFolder == nullptr || pszName == nullptr) return false;
    size_t cchFolder = wcslen(pszFolder), cchName = wcslen(pszName);
    bool bSlash = cchFolder > 0 && pszFolder[cchFolder - 1] != L'\\';
    if (cchFolder + (bSlash ? 1 : 0) + cchName + 1 > cchOut) return false;
    std::wstring Path = pszFolder;
    if (bSlash) Path += L'\\';
    Path += pszName;
    wcscpy(pszOut, Path.c_str());
    return true;
}

bool ToAnsiPath(LPCWSTR pszPath, char* pszOut, size_t cchOut) {
    if (pszPath == nullptr || pszOut == nullptr || cchOut == 0) return false;
    BOOL bDefault = FALSE;
    int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, pszPath, -1, pszOut, (int)cchOut, nullptr, &bDefault);
    if (n <= 0 || bDefault) {
        pszOut[0] = 0;
        return false;
    }
    // The way back must give the same path.
    WCHAR szBack[MAX_PATH * 2];
    int m = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, pszOut, -1, szBack, MAX_PATH * 2);
    if (m <= 0 || wcscmp(szBack, pszPath) != 0) {
        pszOut[0] = 0;
        return false;
    }
    return true;
}

namespace {
// The '.' that starts the extension of the last component, or null.
LPCWSTR ExtensionDot(LPCWSTR pszPath) {
    LPCWSTR pszDot = wcsrchr(pszPath, L'.');
    LPCWSTR pszSlash = wcsrchr(pszPath, L'\\');
    if (pszDot == nullptr || (pszSlash != nullptr && pszSlash > pszDot)) return nullptr;
    return pszDot;
}
}  // namespace

bool HasExtension(LPCWSTR pszPath, LPCWSTR pszExtension) {
    if (pszPath == nullptr || pszExtension == nullptr) return false;
    LPCWSTR pszDot = ExtensionDot(pszPath);
    return pszDot != nullptr && _wcsicmp(pszDot + 1, pszExtension) == 0;
}

bool ReplaceExtension(WCHAR* pszPath, size_t cchPath, LPCWSTR pszExtension) {
    if (pszPath == nullptr || pszExtension == nullptr) return false;
    LPCWSTR pszDot = ExtensionDot(pszPath);
    if (pszDot == nullptr) return false;
    size_t at = (size_t)(pszDot - pszPath) + 1;
    if (at + wcslen(pszExtension) + 1 > cchPath) return false;
    wcscpy(pszPath + at, pszExtension);
    return true;
}

bool LowerContains(LPCWSTR pszText, LPCWSTR pszLower) {
    if (pszText == nullptr || pszLower == nullptr) return false;
    std::wstring Text = pszText;
    for (WCHAR& ch : Text) ch = (WCHAR)towlower(ch);
    return Text.find(pszLower) != std::wstring::npos;
}

bool CreateFolderPath(LPCWSTR pszFolder) {
    if (pszFolder == nullptr || pszFolder[0] == 0) return false;
    std::wstring Folder = pszFolder;
    while (Folder.size() > 3 && Folder.back() == L'\\') Folder.pop_back();
    DWORD dwAttributes = ::GetFileAttributesW(Folder.c_str());
    if (dwAttributes != INVALID_FILE_ATTRIBUTES) return (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    size_t at = Folder.find_last_of(L'\\');
    if (at != std::wstring::npos && at > 2) {
        if (!CreateFolderPath(Folder.substr(0, at).c_str())) return false;
    }
    return ::CreateDirectoryW(Folder.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}
