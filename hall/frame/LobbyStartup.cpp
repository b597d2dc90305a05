// Command line, password token and updater installation of the start-up.
#include "hall/frame/LobbyStartup.h"
#include "hall/frame/FileSignature.h"
#include "hall/frame/SystemOption.h"
#include <wincrypt.h>
#include <string.h>

void ParseCommandLine(const CString& commandLine, CString& account, CString& passwordToken, CString& updateToken) {
    updateToken = commandLine;
    static const wchar_t* const kKeys[3] = {L"/accountstoken:", L"/passwordtoken:", L"/UpdateToken:"};
    CString* const outputs[3] = {&account, &passwordToken, &updateToken};
    int i = commandLine.Find(kKeys[0]) >= 0 ? 0 : 2;
    const wchar_t* pszCursor = commandLine;
    for (;;) {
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

namespace {
const size_t kMaxTokenDigits = 4096;

int HexValue(wchar_t ch) {
    if (ch >= L'0' && ch <= L'9') return ch - L'0';
    if (ch >= L'a' && ch <= L'f') return ch - L'a' + 10;
    if (ch >= L'A' && ch <= L'F') return ch - L'A' + 10;
    return -1;
}
}  // namespace

bool EncodePasswordToken(const wchar_t* pszPassword, CString& token) {
    token.Empty();
    if (pszPassword == nullptr) return false;
    DATA_BLOB In = {(DWORD)(wcslen(pszPassword) * sizeof(wchar_t)), (BYTE*)pszPassword};
    DATA_BLOB Out = {0, nullptr};
    if (!::CryptProtectData(&In, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &Out)) return false;
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    for (DWORD k = 0; k < Out.cbData; k++) {
        token += kDigits[Out.pbData[k] >> 4];
        token += kDigits[Out.pbData[k] & 15];
    }
    ::LocalFree(Out.pbData);
    return true;
}

bool DecodePasswordToken(const wchar_t* pszToken, wchar_t* pszPassword, size_t cchPassword) {
    if (pszPassword == nullptr || cchPassword == 0) return false;
    pszPassword[0] = 0;
    if (pszToken == nullptr) return false;
    size_t cchToken = wcslen(pszToken);
    if (cchToken == 0 || cchToken % 2 != 0 || cchToken > kMaxTokenDigits) return false;
    BYTE cbBlob[kMaxTokenDigits / 2];
    for (size_t k = 0; k < cchToken; k += 2) {
        int nHigh = HexValue(pszToken[k]), nLow = HexValue(pszToken[k + 1]);
        if (nHigh < 0 || nLow < 0) return false;
        cbBlob[k / 2] = (BYTE)(nHigh * 16 + nLow);
    }
    DATA_BLOB In = {(DWORD)(cchToken / 2), cbBlob};
    DATA_BLOB Out = {0, nullptr};
    if (!::CryptUnprotectData(&In, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &Out)) return false;
    bool bResult = false;
    // Whole wide characters without a terminator, short enough to keep.
    if (Out.cbData % sizeof(wchar_t) == 0 && Out.cbData / sizeof(wchar_t) < cchPassword) {
        size_t cch = Out.cbData / sizeof(wchar_t);
        memcpy(pszPassword, Out.pbData, Out.cbData);
        pszPassword[cch] = 0;
        bResult = wcslen(pszPassword) == cch;
        if (!bResult) pszPassword[0] = 0;
    }
    ::SecureZeroMemory(Out.pbData, Out.cbData);
    ::LocalFree(Out.pbData);
    return bResult;
}

bool InstallUpdater(const wchar_t* pszNewFile, const wchar_t* pszUpdaterPath, const tagSignaturePolicy& Policy) {
    if (pszNewFile == nullptr || pszUpdaterPath == nullptr) return false;
    // The download may lie on another volume: a move from there is a copy
    // and a delete, not one step. The copy beside the target is the file
    // checked and the file renamed in.
    wchar_t szStage[MAX_PATH];
    int n = _snwprintf(szStage, MAX_PATH, L"%s.new", pszUpdaterPath);
    if (n < 0 || n >= MAX_PATH) return false;
    bool bOk = ::CopyFileW(pszNewFile, szStage, FALSE) && VerifyFileSignature(szStage, Policy) &&
               ::MoveFileExW(szStage, pszUpdaterPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!bOk) {
        ::DeleteFileW(szStage);
        return false;
    }
    ::DeleteFileW(pszNewFile);
    return true;
}

void ApplyCommandLine(const CString& commandLine, const wchar_t* pszProgramFolder, const wchar_t* pszSubject) {
    tagSignaturePolicy Policy = {};
    if (pszSubject != nullptr) lstrcpynW(Policy.szSubject, pszSubject, (int)(sizeof(Policy.szSubject) / sizeof(wchar_t)));
    ApplyCommandLine(commandLine, pszProgramFolder, Policy);
}

void ApplyCommandLine(const CString& commandLine, const wchar_t* pszProgramFolder, const tagSignaturePolicy& Policy) {
    CString account, passwordToken, updateToken;
    ParseCommandLine(commandLine, account, passwordToken, updateToken);
    if (!account.IsEmpty() && !passwordToken.IsEmpty()) {
        wchar_t szPassword[64];
        const int nMaxAccount = (int)(sizeof(g_SystemOption.m_szCommandLineAccounts) / sizeof(wchar_t)) - 1;
        if (account.GetLength() <= nMaxAccount &&
            DecodePasswordToken(passwordToken, szPassword, sizeof(szPassword) / sizeof(szPassword[0]))) {
            g_SystemOption.m_bCommandLineLogon = true;
            lstrcpynW(g_SystemOption.m_szCommandLineAccounts, account, nMaxAccount + 1);
            lstrcpynW(g_SystemOption.m_szCommandLinePassword, szPassword,
                      sizeof(g_SystemOption.m_szCommandLinePassword) / sizeof(wchar_t));
            ::SecureZeroMemory(szPassword, sizeof(szPassword));
        }
    }
    CString lowered = updateToken;
    lowered.MakeLower();
    if (lowered.Find(L"noupdate") >= 0 || lowered.IsEmpty() || pszProgramFolder == nullptr) return;
    DWORD dwAttributes = ::GetFileAttributesW(lowered);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return;
    wchar_t szUpdater[MAX_PATH];
    int n = _snwprintf(szUpdater, MAX_PATH, L"%sHallPatcher.exe", pszProgramFolder);
    if (n < 0 || n >= MAX_PATH) return;
    InstallUpdater(lowered, szUpdater, Policy);
}
