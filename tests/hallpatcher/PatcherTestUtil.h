// Files and folders of the updater tests.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <string>
#include <vector>

namespace patchertest {
// Writes text as UTF-16 with its byte-order mark (how the profile functions
// read any character).
bool WriteUnicode(const std::wstring& strPath, const std::wstring& strText);
bool WriteBytes(const std::wstring& strPath, const std::string& Bytes);
std::string ReadBytes(const std::wstring& strPath);
bool Exists(const std::wstring& strPath);
// The [Version] value of a key in the local version list, -1 when absent.
int LocalVersion(const std::wstring& strProgramFolder, const wchar_t* pszKey);
// The files (not folders) under a folder, relative, sorted, lower case.
std::vector<std::wstring> ListFiles(const std::wstring& strFolder);
std::string Utf8(const std::wstring& strText);
}  // namespace patchertest
