// Command line, password token and updater installation of the start-up.
#include "hall/frame/LobbyStartup.h"
#include "hall/frame/FileSignature.h"
#include "hall/frame/SystemOption.h"
#include <string.h>

// Walks the line once, token by token, with i as the key expected next. A token that does not
// start with that key is skipped, and i only moves forward. For "/accountstoken:bob
// /passwordtoken:1f", i goes from 0 to 2 and the outputs are "bob" and "1f".
void ParseCommandLine(const CString& commandLine, CString& account, CString& passwordToken, CString& updateToken) {
    updateToken = commandLine;
    static const wchar_t* const kKeys[3] = {L"/accountstoken:", L"/passwordtoken:", L"/UpdateToken:"};
    CString* const outputs[3] = {&account, &passwordToken, &updateToken};
    int i = commandLine.Find(kKeys[0]) >= 0 ? 0 : 2;
    const wchar_t* pszCursor = commandLine;
    for (;;) {
        // A value ends at the next blank. Two blanks in a row give an empty token, which is
        // shorter than any key and matches none.
        const wchar_t* pszBlank = wcschr(pszCursor, L' ');
        size_t cchToken = pszBlank != nullptr ? (size_t)(pszBlank - pszCursor) : wcslen(pszCursor);
        size_t cchKey = wcslen(kKeys[i]);
        if (cchToken >= cchKey && wcsncmp(pszCursor, kKeys[i], cchKey) == 0) {
            *outputs[i] = CString(pszCursor + cchKey, (int)(cchToken - cchKey));
            i++;
        }
        if (i >= 3 || pszBlank == nullptr) break;
        pszCursor = pszBlank + 1;
    }
}

bool InstallUpdater(const wchar_t* pszNewFile, const wchar_t* pszUpdaterPath, const tagSignaturePolicy& Policy) {
    if (pszNewFile == nullptr || pszUpdaterPath == nullptr) return false;
    // The download may lie on another volume: a move from there is a copy
    // and a delete, not one step. The copy beside the target is the file
    // checked and the file renamed in.
    wchar_t szStage[MAX_PATH];
    int n = _snwprintf(szStage, MAX_PATH, L"%s.new", pszUpdaterPath);
    // A result equal to MAX_PATH is refused too, as the path would then have no terminator.
    if (n < 0 || n >= MAX_PATH) return false;
    // Each step runs only if the one before succeeded, so an unverified copy is never renamed in.
    // FALSE lets the copy overwrite a ".new" file left from an earlier run.
    bool bOk = ::CopyFileW(pszNewFile, szStage, FALSE) && VerifyFileSignature(szStage, Policy) &&
               ::MoveFileExW(szStage, pszUpdaterPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!bOk) {
        ::DeleteFileW(szStage);
        // The download is kept in this case; only the staged copy is deleted.
        return false;
    }
    ::DeleteFileW(pszNewFile);
    return true;
}

void ApplyCommandLine(const CString& commandLine, const wchar_t* pszProgramFolder, const wchar_t* pszSubject) {
    tagSignaturePolicy Policy = {};
    // The size is counted in characters including the terminator, so a longer subject is cut to
    // fit.
    if (pszSubject != nullptr) lstrcpynW(Policy.szSubject, pszSubject, (int)(sizeof(Policy.szSubject) / sizeof(wchar_t)));
    ApplyCommandLine(commandLine, pszProgramFolder, Policy);
}

void ApplyCommandLine(const CString& commandLine, const wchar_t* pszProgramFolder, const tagSignaturePolicy& Policy) {
    CString account, passwordToken, updateToken;
    ParseCommandLine(commandLine, account, passwordToken, updateToken);
    if (!account.IsEmpty() && !passwordToken.IsEmpty()) {
        // One element is kept for the terminator: an array of 32 would allow 31 characters.
        const int nMaxAccount = (int)(sizeof(g_SystemOption.m_szCommandLineAccounts) / sizeof(wchar_t)) - 1;
        const int nMaxPassword = (int)(sizeof(g_SystemOption.m_szCommandLinePassword) / sizeof(wchar_t)) - 1;
        CString password;
        // The lengths are checked before anything is stored, so the logon flag is set only
        // together with a complete account and password.
        if (account.GetLength() <= nMaxAccount && UnprotectUserText(passwordToken, password) &&
            password.GetLength() <= nMaxPassword) {
            g_SystemOption.m_bCommandLineLogon = true;
            lstrcpynW(g_SystemOption.m_szCommandLineAccounts, account, nMaxAccount + 1);
            lstrcpynW(g_SystemOption.m_szCommandLinePassword, password, nMaxPassword + 1);
        }
        // The plain password is wiped on the refused path as well, for example when it was too
        // long.
        if (!password.IsEmpty()) {
            ::SecureZeroMemory(password.GetBuffer(), password.GetLength() * sizeof(wchar_t));
            password.ReleaseBuffer(0);
        }
    }
    // Lower case makes the "noupdate" test ignore case, and Windows paths normally open in either
    // case.
    CString lowered = updateToken;
    lowered.MakeLower();
    if (lowered.Find(L"noupdate") >= 0 || lowered.IsEmpty() || pszProgramFolder == nullptr) return;
    DWORD dwAttributes = ::GetFileAttributesW(lowered);
    // Without an update token the text is still the whole command line, which normally names no
    // file and so ends here.
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return;
    wchar_t szUpdater[MAX_PATH];
    int n = _snwprintf(szUpdater, MAX_PATH, L"%sHallPatcher.exe", pszProgramFolder);
    if (n < 0 || n >= MAX_PATH) return;
    // The result is not used: if the installation fails, the start goes on with the updater
    // already there.
    InstallUpdater(lowered, szUpdater, Policy);
}
