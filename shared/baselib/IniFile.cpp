/*
 * Wraps the platform's private-profile calls around one stored path, which one of the path setters
 * has to fill before reading or writing. Rectangles, points, sizes and colours go through
 * ReadNumbers, which fetches the entry once and lets SwitchStringToValue pull out one number after
 * another. Scrambled strings are decoded in ReadScrambled, and encoded by CZQEncrypt before
 * WriteString stores them. No values are kept here: each read asks the platform again.
 */
#include "shared/baselib/IniFile.h"
#include "shared/baselib/ZQEncrypt.h"
#include <stdlib.h>
#include <time.h>
#include <wchar.h>

HMODULE BaseLibModule();

namespace {

// Copies at most nCapacity - 1 characters and terminates.
void CopyCut(wchar_t* pszTarget, size_t nCapacity, const wchar_t* pszSource) {
    if (nCapacity == 0) return;
    // A null source counts as empty text, so the target is terminated either way.
    size_t nLength = pszSource != nullptr ? wcslen(pszSource) : 0;
    if (nLength > nCapacity - 1) nLength = nCapacity - 1;
    if (nLength > 0) wmemcpy(pszTarget, pszSource, nLength);
    pszTarget[nLength] = 0;
}

const wchar_t* NotNull(const wchar_t* pszText) { return pszText != nullptr ? pszText : L""; }

const wchar_t kFakeCharacters[] = L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

CIniFile::CIniFile() { m_szIniFilePath[0] = 0; }

CIniFile::CIniFile(const CIniFile& Other) { wmemcpy(m_szIniFilePath, Other.m_szIniFilePath, MAX_PATH); }

CIniFile& CIniFile::operator=(const CIniFile& Other) {
    if (this != &Other) wmemcpy(m_szIniFilePath, Other.m_szIniFilePath, MAX_PATH);
    return *this;
}

CIniFile::~CIniFile() {}

void CIniFile::SetIniFilePath(const wchar_t* pszFolder, const wchar_t* pszFileName) {
    CopyCut(m_szIniFilePath, MAX_PATH, pszFolder);
    size_t nLength = wcslen(m_szIniFilePath);
    // The name goes right behind the folder with no separator added, so the folder has to bring
    // its own backslash. MAX_PATH is 260: a folder of 250 characters leaves room for 9 of the
    // name.
    CopyCut(m_szIniFilePath + nLength, MAX_PATH - nLength, pszFileName);
}

void CIniFile::SetIniFilePath(const wchar_t* pszFileName) {
    WCHAR szModule[MAX_PATH] = L"";
    DWORD dwLength = GetModuleFileNameW(BaseLibModule(), szModule, MAX_PATH);
    // A return value equal to the buffer size means the path was cut; it is then dropped, and the
    // ini path becomes the bare file name.
    if (dwLength == 0 || dwLength >= MAX_PATH) szModule[0] = 0;
    // Keep the folder and its trailing backslash.
    wchar_t* pszSlash = wcsrchr(szModule, L'\\');
    if (pszSlash != nullptr) pszSlash[1] = 0;
    else szModule[0] = 0;
    SetIniFilePath(szModule, pszFileName);
}

void CIniFile::SetIniFilePathFull(const wchar_t* pszFullPath) { CopyCut(m_szIniFilePath, MAX_PATH, pszFullPath); }

UINT CIniFile::ReadInt(const wchar_t* pszSection, const wchar_t* pszKey, UINT uDefault) {
    return GetPrivateProfileIntW(pszSection, pszKey, (INT)uDefault, m_szIniFilePath);
}

const wchar_t* CIniFile::ReadString(const wchar_t* pszSection, const wchar_t* pszKey, wchar_t* pszString,
                                    WORD wMaxCount, const wchar_t* pszDefault) {
    if (pszString == nullptr || wMaxCount == 0) return pszString;
    GetPrivateProfileStringW(pszSection, pszKey, NotNull(pszDefault), pszString, wMaxCount, m_szIniFilePath);
    return pszString;
}

bool CIniFile::WriteString(const wchar_t* pszSection, const wchar_t* pszKey, const wchar_t* pszString) {
    // A null pszString deletes the key, as the platform call defines it.
    return WritePrivateProfileStringW(pszSection, pszKey, pszString, m_szIniFilePath) != FALSE;
}

// Skips to the next digit, then gathers digits up to the first other character. "12,-34" gives 12,
// then 34, then 0 for each further call, since the cursor stays on the terminator.
long CIniFile::SwitchStringToValue(const wchar_t*& pszCursor) {
    if (pszCursor == nullptr || pszCursor[0] == 0) return 0;
    while (*pszCursor != 0 && (*pszCursor < L'0' || *pszCursor > L'9')) pszCursor++;
    if (*pszCursor == 0) return 0;
    DWORD dwValue = 0;
    while (*pszCursor >= L'0' && *pszCursor <= L'9') {
        // Unsigned, so a number with too many digits wraps modulo 2^32.
        dwValue = dwValue * 10 + (DWORD)(*pszCursor - L'0');
        pszCursor++;
    }
    return (long)dwValue;
}

bool CIniFile::ReadNumbers(long lValues[], int nCount, const wchar_t* pszSection, const wchar_t* pszKey) {
    for (int i = 0; i < nCount; i++) lValues[i] = 0;
    // Holds 63 characters; the rest of a longer entry is cut off.
    WCHAR szValue[64] = L"";
    GetPrivateProfileStringW(pszSection, pszKey, L"", szValue, 64, m_szIniFilePath);
    if (szValue[0] == 0) return false;
    const wchar_t* pszCursor = szValue;
    // An entry with too few numbers still succeeds: "10,20" read as a rectangle gives 10, 20, 0,
    // 0.
    for (int i = 0; i < nCount; i++) lValues[i] = SwitchStringToValue(pszCursor);
    return true;
}

bool CIniFile::ReadRect(RECT& ValueRect, const wchar_t* pszSection, const wchar_t* pszKey) {
    long lValues[4];
    bool bSuccess = ReadNumbers(lValues, 4, pszSection, pszKey);
    ValueRect.left = lValues[0];
    ValueRect.top = lValues[1];
    ValueRect.right = lValues[2];
    ValueRect.bottom = lValues[3];
    return bSuccess;
}

bool CIniFile::ReadPoint(POINT& ValuePoint, const wchar_t* pszSection, const wchar_t* pszKey) {
    long lValues[2];
    bool bSuccess = ReadNumbers(lValues, 2, pszSection, pszKey);
    ValuePoint.x = lValues[0];
    ValuePoint.y = lValues[1];
    return bSuccess;
}

bool CIniFile::ReadSize(SIZE& ValueSize, const wchar_t* pszSection, const wchar_t* pszKey) {
    POINT Point;
    bool bSuccess = ReadPoint(Point, pszSection, pszKey);
    ValueSize.cx = Point.x;
    ValueSize.cy = Point.y;
    return bSuccess;
}

bool CIniFile::ReadColor(DWORD& ValueColor, const wchar_t* pszSection, const wchar_t* pszKey) {
    long lValues[3];
    bool bSuccess = ReadNumbers(lValues, 3, pszSection, pszKey);
    // "255,128,0" gives 0xFF8000. The first number lands in bits 16 to 23, whereas the RGB macro
    // puts its first argument in the lowest byte.
    ValueColor = ((DWORD)(lValues[0] & 0xFF) << 16) | ((DWORD)(lValues[1] & 0xFF) << 8) | (DWORD)(lValues[2] & 0xFF);
    return bSuccess;
}

const wchar_t* CIniFile::ReadScrambled(const wchar_t* pszSection, const wchar_t* pszKey, wchar_t* pszString,
                                       WORD wMaxCount, const wchar_t* pszDefault, int nSkip) {
    if (pszString == nullptr || wMaxCount == 0) return pszString;
    wmemset(pszString, 0, wMaxCount);
    WCHAR szRaw[1024] = L"";
    GetPrivateProfileStringW(pszSection, pszKey, L"", szRaw, 1024, m_szIniFilePath);
    // The default stands in only for a missing or empty entry and is taken as plain text. An entry
    // that is present but does not decode gives empty text, not the default.
    if (szRaw[0] != 0) {
        if (wcslen(szRaw) > (size_t)nSkip) CZQEncrypt::XorCrevasse(szRaw + nSkip, pszString, wMaxCount);
    } else if (pszDefault != nullptr) {
        CopyCut(pszString, wMaxCount, pszDefault);
    }
    return pszString;
}

const wchar_t* CIniFile::ReadStringWithEncrypt(const wchar_t* pszSection, const wchar_t* pszKey, wchar_t* pszString,
                                               WORD wMaxCount, const wchar_t* pszDefault) {
    return ReadScrambled(pszSection, pszKey, pszString, wMaxCount, pszDefault, 0);
}

const wchar_t* CIniFile::ReadStringWithEncryptFake(const wchar_t* pszSection, const wchar_t* pszKey,
                                                   wchar_t* pszString, WORD wMaxCount, const wchar_t* pszDefault) {
    return ReadScrambled(pszSection, pszKey, pszString, wMaxCount, pszDefault, 1);
}

bool CIniFile::WriteStringWithEncrypt(const wchar_t* pszSection, const wchar_t* pszKey, const wchar_t* pszString) {
    WCHAR szScrambled[1024];
    if (!CZQEncrypt::XorEncrypt(pszString, szScrambled, 1024)) return false;
    return WriteString(pszSection, pszKey, szScrambled);
}

bool CIniFile::WriteStringWithEncryptFake(const wchar_t* pszSection, const wchar_t* pszKey, const wchar_t* pszString) {
    // One lead character, then 1024 for the scrambled text and its terminator;
    // ReadStringWithEncryptFake passes over the lead with nSkip 1.
    WCHAR szValue[1025];
    bool bScrambled = CZQEncrypt::XorEncrypt(pszString, szValue + 1, 1024);
    srand((unsigned)time(nullptr));
    // The index stays below 36 and so misses the array's terminator; a zero here would make the
    // whole value empty.
    szValue[0] = kFakeCharacters[rand() % 36];
    if (!bScrambled) return false;
    return WriteString(pszSection, pszKey, szValue);
}
