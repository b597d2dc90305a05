// Stands in for CardHall in the updater's tests: writes the command line it
// was started with (UTF-16) to LobbyStarted.txt beside itself and ends.
#include <windows.h>
#include <wchar.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR lpCmdLine, int) {
    WCHAR szPath[MAX_PATH];
    DWORD cch = GetModuleFileNameW(nullptr, szPath, MAX_PATH);
    if (cch == 0 || cch >= MAX_PATH) return 1;
    WCHAR* pszSlash = wcsrchr(szPath, L'\\');
    if (pszSlash == nullptr || (size_t)(pszSlash - szPath) + 20 >= MAX_PATH) return 1;
    wcscpy(pszSlash + 1, L"LobbyStarted.txt");
    HANDLE hFile = CreateFileW(szPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return 1;
    DWORD cbWritten = 0;
    WriteFile(hFile, lpCmdLine, (DWORD)(wcslen(lpCmdLine) * sizeof(WCHAR)), &cbWritten, nullptr);
    CloseHandle(hFile);
    return 0;
}
