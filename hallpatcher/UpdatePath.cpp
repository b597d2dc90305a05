/*
 * Tests whether a path may be used, and builds and converts paths. The checks come in two layers:
 * IsSafeRelativePath judges the text alone, component by component, without touching the disk,
 * while CanonicalPath asks the file system for the long form, and IsOwnName, IsSamePath and
 * IsInsideFolder compare its results without regard to case. Output that would not fit its buffer
 * is refused, not cut short.
 */
#include "hallpatcher/UpdatePath.h"
#include <wchar.h>
#include <string>

namespace {
bool IsRefused(WCHAR ch) {
    // Barring the slash leaves the backslash as the one separator, the colon keeps out drives and
    // streams, and the bar and '=' would break journal lines and version keys.
    return ch < 0x20 || wcschr(L":/=[]*?\"<>|", ch) != nullptr;
}

// One component of a relative path.
bool IsSafeComponent(LPCWSTR p, size_t cch) {
    // A leading, trailing or doubled backslash shows up here as an empty component.
    if (cch == 0) return false;
    if (cch == 1 && p[0] == L'.') return false;
    if (cch == 2 && p[0] == L'.' && p[1] == L'.') return false;
    // Windows drops trailing dots and blanks, so "..." or ".. " would become
    // another name than the one checked.
    if (p[cch - 1] == L'.' || p[cch - 1] == L' ') return false;
    for (size_t k = 0; k < cch; k++)
        if (IsRefused(p[k])) return false;
    return !IsDeviceName(p, cch);
}

std::wstring Lower(std::wstring Text) {
    for (WCHAR& ch : Text) ch = (WCHAR)towlower(ch);
    return Text;
}

bool FullPath(LPCWSTR pszPath, std::wstring& strOut) {
    WCHAR szPath[MAX_PATH * 2];
    DWORD cch = ::GetFullPathNameW(pszPath, MAX_PATH * 2, szPath, nullptr);
    // With too small a buffer the call returns the size it needs, so a large cch is a failure and
    // not a length.
    if (cch == 0 || cch >= MAX_PATH * 2) return false;
    strOut.assign(szPath, cch);
    return true;
}
}  // namespace

bool IsDeviceName(LPCWSTR pszComponent, size_t cch) {
    if (pszComponent == nullptr) return false;
    // The device part: up to the first dot, trailing blanks dropped.
    size_t n = 0;
    while (n < cch && pszComponent[n] != L'.') n++;
    while (n > 0 && pszComponent[n - 1] == L' ') n--;
    // Both nul.txt and "COM1 .log" name devices: the cuts above leave nul and COM1.
    std::wstring Base = Lower(std::wstring(pszComponent, n));
    static const wchar_t* const kNames[] = {L"con", L"prn", L"aux", L"nul", L"conin$", L"conout$"};
    for (const wchar_t* pszName : kNames)
        if (Base == pszName) return true;
    if (Base.size() == 4 && (Base.compare(0, 3, L"com") == 0 || Base.compare(0, 3, L"lpt") == 0)) {
        WCHAR ch = Base[3];
        // Windows also takes the superscript digits one, two and three as port numbers.
        return (ch >= L'0' && ch <= L'9') || ch == 0x00B9 || ch == 0x00B2 || ch == 0x00B3;
    }
    return false;
}

bool CanonicalPath(LPCWSTR pszPath, std::wstring& strOut) {
    if (pszPath == nullptr || pszPath[0] == 0) return false;
    std::wstring Full;
    if (!FullPath(pszPath, Full)) return false;
    // The longest part that exists takes its long form; the rest (not there
    // yet) stays as written.
    std::wstring Tail;
    while (true) {
        WCHAR szLong[MAX_PATH * 2];
        DWORD cch = ::GetLongPathNameW(Full.c_str(), szLong, MAX_PATH * 2);
        if (cch > 0 && cch < MAX_PATH * 2) {
            strOut.assign(szLong, cch);
            if (!Tail.empty() && strOut.back() != L'\\') strOut += L'\\';
            strOut += Tail;
            return true;
        }
        size_t at = Full.find_last_of(L'\\');
        if (at == std::wstring::npos) return false;
        if (at + 1 == Full.size()) {
            if (Full.size() <= 3) return false;  // not even the root is there
            Full.pop_back();
            continue;
        }
        Tail = Full.substr(at + 1) + (Tail.empty() ? L"" : L"\\" + Tail);
        Full.erase(at + 1);
    }
}

// False for an 8.3 alias: C:\PROGRA~1\a.exe may come back as C:\Program Files\a.exe and then no
// longer matches. A last part that does not exist yet is compared as written and so does not fail
// the test.
bool IsOwnName(LPCWSTR pszPath) {
    std::wstring Full, Canonical;
    return pszPath != nullptr && FullPath(pszPath, Full) && CanonicalPath(pszPath, Canonical) &&
           _wcsicmp(Full.c_str(), Canonical.c_str()) == 0;
}

bool IsSamePath(LPCWSTR pszFirst, LPCWSTR pszSecond) {
    std::wstring First, Second;
    return CanonicalPath(pszFirst, First) && CanonicalPath(pszSecond, Second) &&
           _wcsicmp(First.c_str(), Second.c_str()) == 0;
}

bool IsUpdaterFile(LPCWSTR pszFolder, LPCWSTR pszOwnFileName, LPCWSTR pszPath) {
    if (pszFolder == nullptr || pszPath == nullptr) return false;
    // The updater's name may be null or empty; the loop passes over it then.
    LPCWSTR const kFiles[] = {UPDATE_JOURNAL_FILE, UPDATE_JOURNAL_PART, UPDATE_SETTINGS_FILE, pszOwnFileName};
    for (LPCWSTR pszFile : kFiles) {
        WCHAR szFile[MAX_PATH * 2];
        if (pszFile != nullptr && pszFile[0] != 0 && JoinPath(szFile, MAX_PATH * 2, pszFolder, pszFile) &&
            IsSamePath(szFile, pszPath))
            return true;
    }
    return false;
}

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
    size_t cchGiven = wcslen(pszFolder);
    if (cchGiven == 0 || pszFolder[cchGiven - 1] != L'\\') return false;
    std::wstring Folder, Path;
    if (!CanonicalPath(pszFolder, Folder) || !CanonicalPath(pszPath, Path)) return false;
    // The closing backslash keeps C:\App from matching C:\AppData\a.dll, and the size test means
    // the folder is not inside itself.
    if (Folder.back() != L'\\') Folder += L'\\';
    if (Path.size() <= Folder.size() || _wcsnicmp(Folder.c_str(), Path.c_str(), Folder.size()) != 0) return false;
    // No component below the folder names a device.
    for (size_t start = Folder.size(), k = start; k <= Path.size(); k++) {
        if (k == Path.size() || Path[k] == L'\\') {
            if (IsDeviceName(Path.c_str() + start, k - start)) return false;
            start = k + 1;
        }
    }
    return true;
}

bool JoinPath(WCHAR* pszOut, size_t cchOut, LPCWSTR pszFolder, LPCWSTR pszName) {
    if (pszOut == nullptr || pszFolder == nullptr || pszName == nullptr) return false;
    size_t cchFolder = wcslen(pszFolder), cchName = wcslen(pszName);
    bool bSlash = cchFolder > 0 && pszFolder[cchFolder - 1] != L'\\';
    if (cchFolder + (bSlash ? 1 : 0) + cchName + 1 > cchOut) return false;
    // Composed apart from pszOut, so the output buffer may be the folder's own.
    std::wstring Path = pszFolder;
    if (bSlash) Path += L'\\';
    Path += pszName;
    wcscpy(pszOut, Path.c_str());
    return true;
}

bool ToAnsiPath(LPCWSTR pszPath, char* pszOut, size_t cchOut) {
    if (pszPath == nullptr || pszOut == nullptr || cchOut == 0) return false;
    BOOL bDefault = FALSE;
    // Without best-fit mapping, a character missing from the code page sets bDefault instead of
    // turning into a similar one, which would name another file.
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
    // In C:\v1.2\setup the last dot lies before the last backslash and belongs to a folder.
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
    // The dot stays, so pszExtension comes without one: a.zip with exe gives a.exe.
    size_t at = (size_t)(pszDot - pszPath) + 1;
    if (at + wcslen(pszExtension) + 1 > cchPath) return false;
    wcscpy(pszPath + at, pszExtension);
    return true;
}

bool LowerContains(LPCWSTR pszText, LPCWSTR pszLower) {
    if (pszText == nullptr || pszLower == nullptr) return false;
    // Only the text is lowered; a pszLower with capitals in it would not be found.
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
    // The recursion ends below the drive: in C:\A\B the backslash at 4 leads to C:\A, whose
    // backslash at 2 leads no further.
    if (at != std::wstring::npos && at > 2) {
        if (!CreateFolderPath(Folder.substr(0, at).c_str())) return false;
    }
    // The folder may have been created by someone else since the check above; that counts as
    // success.
    return ::CreateDirectoryW(Folder.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}
