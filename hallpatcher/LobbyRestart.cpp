/*
 * Works out what the updater passes to the lobby and waits for a running lobby to close.
 * ChooseLobbyParameter picks the parameter, and BuildLobbyArguments joins it to the account tokens
 * if there are any. The functions share no state.
 */
#include "hallpatcher/LobbyRestart.h"

namespace {
CString Lowered(LPCWSTR pszText) {
    CString strText = pszText != nullptr ? pszText : L"";
    strText.MakeLower();
    return strText;
}
}  // namespace

bool ChooseLobbyParameter(bool bLobbyRunning, bool bUpdaterChanged, LPCWSTR pszNewUpdaterPath, CString& strParameter) {
    strParameter.Empty();
    if (bLobbyRunning) return false;
    // Set before the checks, so that each early return below leaves a usable value.
    strParameter = L"NoUpdate";
    if (!bUpdaterChanged || pszNewUpdaterPath == nullptr || pszNewUpdaterPath[0] == 0) return true;
    DWORD dwAttributes = ::GetFileAttributesW(pszNewUpdaterPath);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return true;
    WCHAR szShort[MAX_PATH];
    DWORD cch = ::GetShortPathNameW(pszNewUpdaterPath, szShort, MAX_PATH);
    // Zero means failure, and MAX_PATH or more means the buffer was too small. The long path then
    // serves instead if it fits with its terminator.
    if (cch == 0 || cch >= MAX_PATH) {
        if (wcslen(pszNewUpdaterPath) >= MAX_PATH) return true;
        wcscpy(szShort, pszNewUpdaterPath);
    }
    // A path the lobby would cut at a blank is not handed over.
    if (wcschr(szShort, L' ') != nullptr || wcschr(szShort, L'\t') != nullptr || wcschr(szShort, L'"') != nullptr)
        return true;
    strParameter = szShort;
    return true;
}

bool HasAccountTokens(LPCWSTR pszCommandLine) {
    CString strLower = Lowered(pszCommandLine);
    return strLower.Find(L"/accountstoken:") >= 0 && strLower.Find(L"/passwordtoken:") >= 0;
}

CString BuildLobbyArguments(LPCWSTR pszCommandLine, const CString& strParameter) {
    CString strLower = Lowered(pszCommandLine);
    if (strLower.IsEmpty() || !HasAccountTokens(strLower)) return strParameter;
    CString strArguments;
    // "/AccountsToken:a /PasswordToken:b" with NoUpdate gives "/accountstoken:a /passwordtoken:b
    // /UpdateToken:NoUpdate".
    strArguments.Format(L"%s /UpdateToken:%s", (LPCWSTR)strLower, (LPCWSTR)strParameter);
    return strArguments;
}

bool WaitForLobbyGone(DWORD dwMillSeconds) {
    DWORD dwStart = ::GetTickCount();
    while (::FindWindowW(LOBBY_WINDOW_CLASS, nullptr) != nullptr) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        if (::GetTickCount() - dwStart >= dwMillSeconds) return false;
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    return true;
}
