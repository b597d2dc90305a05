// A folder of the run's own, made the current one, where "ErrorLog.txt" is
// a folder: the assertion lines that refused inputs write go nowhere, so a
// run stays fast and leaves no log behind. Removed with what it lists.
// And the writing of the files the drivers feed.
#pragma once
#include "FuzzHarness.h"
#include <stdio.h>
#include <string>
#include <vector>

namespace zqfuzz {

// Writes a file anew with the bytes; false (reported) when it cannot.
inline bool WriteBytes(const std::wstring& Path, const BYTE* pcbData, size_t cbSize) {
    HANDLE hFile = CreateFileW(Path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD dwWritten = 0;
    bool bDone = hFile != INVALID_HANDLE_VALUE && (cbSize == 0 || (WriteFile(hFile, pcbData, (DWORD)cbSize, &dwWritten, nullptr) && dwWritten == cbSize));
    if (hFile != INVALID_HANDLE_VALUE) CloseHandle(hFile);
    if (!bDone) Fail("cannot write %ls", Path.c_str());
    return bDone;
}

class RunFolder {
public:
    // Makes %TEMP%\ZQFuzz<name><process id>; false when it cannot be entered.
    bool Enter(const wchar_t* pszName) {
        wchar_t szTemp[MAX_PATH], szPath[MAX_PATH];
        GetTempPathW(MAX_PATH, szTemp);
        _snwprintf(szPath, MAX_PATH - 1, L"%sZQFuzz%s%lu", szTemp, pszName, GetCurrentProcessId());
        szPath[MAX_PATH - 1] = 0;
        m_Path = szPath;
        CreateDirectoryW(m_Path.c_str(), nullptr);
        AddFolder(L"ErrorLog.txt");
        return SetCurrentDirectoryW(m_Path.c_str()) != FALSE;
    }
    // A folder or a file path inside, removed at the end (files first).
    std::wstring AddFolder(const wchar_t* pszName) {
        std::wstring Path = m_Path + L"\\" + pszName;
        CreateDirectoryW(Path.c_str(), nullptr);
        m_Folders.push_back(Path);
        return Path;
    }
    std::wstring AddFile(const std::wstring& Relative) {
        std::wstring Path = m_Path + L"\\" + Relative;
        m_Files.push_back(Path);
        return Path;
    }
    const std::wstring& Path() const { return m_Path; }
    ~RunFolder() {
        for (const std::wstring& File : m_Files) DeleteFileW(File.c_str());
        for (size_t i = m_Folders.size(); i-- > 0;) RemoveDirectoryW(m_Folders[i].c_str());
        if (!m_Path.empty()) RemoveDirectoryW(m_Path.c_str());
    }

private:
    std::wstring m_Path;
    std::vector<std::wstring> m_Folders, m_Files;
};

}  // namespace zqfuzz
