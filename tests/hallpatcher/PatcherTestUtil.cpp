/*
 * Writes, reads and lists the files that the updater tests keep in their scratch folders, through
 * wide-character Win32 calls. The helpers share no state and can be called in any order.
 * WriteUnicode ends in WriteBytes, so both replace an existing file and answer false when it can't
 * be written.
 */
#include "PatcherTestUtil.h"
#include "support/TestSupport.h"
#include <algorithm>
#include <functional>

namespace patchertest {

bool WriteBytes(const std::wstring& strPath, const std::string& Bytes) {
    HANDLE hFile = CreateFileW(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return false;
    DWORD cbWritten = 0;
    // Empty content skips WriteFile, since CREATE_ALWAYS has already left a file of zero bytes. A
    // short write counts as a failure.
    bool bOk = Bytes.empty() || (WriteFile(hFile, Bytes.data(), (DWORD)Bytes.size(), &cbWritten, nullptr) &&
                                 cbWritten == Bytes.size());
    CloseHandle(hFile);
    return bOk;
}

bool WriteUnicode(const std::wstring& strPath, const std::wstring& strText) {
    std::string Bytes("\xFF\xFE", 2);
    Bytes.append(reinterpret_cast<const char*>(strText.data()), strText.size() * sizeof(wchar_t));
    return WriteBytes(strPath, Bytes);
}

std::string ReadBytes(const std::wstring& strPath) { return zqtest::ReadFileBytes(strPath); }

bool Exists(const std::wstring& strPath) { return GetFileAttributesW(strPath.c_str()) != INVALID_FILE_ATTRIBUTES; }

int LocalVersion(const std::wstring& strProgramFolder, const wchar_t* pszKey) {
    // The folder must end in a backslash, because the name is joined on as it is.
    std::wstring strList = strProgramFolder + L"LobbyConfig\\ClientVersionInfo.ini";
    return (int)GetPrivateProfileIntW(L"Version", pszKey, -1, strList.c_str());
}

std::vector<std::wstring> ListFiles(const std::wstring& strFolder) {
    std::vector<std::wstring> Files;
    // A std::function lets the lambda call itself for subfolders. strRelative is empty or ends in
    // a backslash.
    std::function<void(const std::wstring&)> Walk = [&](const std::wstring& strRelative) {
        WIN32_FIND_DATAW Data;
        HANDLE hFind = FindFirstFileW((strFolder + strRelative + L"*").c_str(), &Data);
        if (hFind == INVALID_HANDLE_VALUE) return;
        do {
            std::wstring strName = Data.cFileName;
            if (strName == L"." || strName == L"..") continue;
            if (Data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                Walk(strRelative + strName + L"\\");
            } else {
                std::wstring strFile = strRelative + strName;
                std::transform(strFile.begin(), strFile.end(), strFile.begin(), ::towlower);
                Files.push_back(strFile);
            }
        } while (FindNextFileW(hFind, &Data));
        FindClose(hFind);
    };
    Walk(L"");
    std::sort(Files.begin(), Files.end());
    return Files;
}

std::string Utf8(const std::wstring& strText) {
    // The count includes the terminating null: "ab" gives 3 and a result of 2 characters. Empty
    // text (1) and a failure (0) both return an empty string.
    int n = WideCharToMultiByte(CP_UTF8, 0, strText.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string Result(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, strText.c_str(), -1, &Result[0], n, nullptr, nullptr);
    return Result;
}

}  // namespace patchertest
