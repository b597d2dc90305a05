// The choice between AvatarView.dll and its stand-in.
#include "hall/frame/PendingAvatarView.h"
#include "hall/frame/GlobalUnits.h"

void UsePendingAvatarViewIfMissing() {
    wchar_t szPath[MAX_PATH];
    DWORD n = ::GetModuleFileNameW(nullptr, szPath, MAX_PATH);
    wchar_t* pszSlash = n > 0 && n < MAX_PATH ? wcsrchr(szPath, L'\\') : nullptr;
    // 16 covers the backslash, the 14 characters of the file name and the terminator. On a failure
    // here the loader keeps its module name.
    if (pszSlash == nullptr || (size_t)(pszSlash - szPath) + 16 >= MAX_PATH) return;
    wcscpy(pszSlash + 1, L"AvatarView.dll");
    // This flag maps the DLL without running its DllMain or loading its imports, enough to look
    // for the export but not to call it.
    HMODULE hModule = ::LoadLibraryExW(szPath, nullptr, DONT_RESOLVE_DLL_REFERENCES);
    bool bHasComponent = hModule != nullptr && ::GetProcAddress(hModule, "CreateAvatarView") != nullptr;
    if (hModule != nullptr) ::FreeLibrary(hModule);
    if (!bHasComponent) g_GlobalUnits.m_AvatarViewModule.SetModuleName(L"PendingAvatarView.dll");
}
