// Stands in for HallPatcher.exe: appends its command line (without the program
// name) as one line to "PatcherCalls.txt" in its own folder and ends.
#include <windows.h>
#include <shellapi.h>
#include <wchar.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR lpCmdLine, int) {
    wchar_t szPath[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, szPath, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return 1;
    wchar_t* pszSlash = wcsrchr(szPath, L'\\');
    if (pszSlash == nullptr || (size_t)(pszSlash - szPath) + 20 >= MAX_PATH) return 1;
    wcscpy(pszSlash + 1, L"PatcherCalls.txt");
    HANDLE hFile = CreateFileW(szPath, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return 1;
    char szLine[2048];
    int cb = WideCharToMultiByte(CP_UTF8, 0, lpCmdLine != nullptr ? lpCmdLine : L"", -1, szLine, sizeof(szLine) - 2,
                                 nullptr, nullptr);
    if (cb <= 0) cb = 1, szLine[0] = 0;
    szLine[cb - 1] = '\n';
    DWORD dw = 0;
    WriteFile(hFile, szLine, (DWORD)cb, &dw, nullptr);
    CloseHandle(hFile);
    return 0;
}
