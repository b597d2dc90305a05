// Per-user protection of texts as hexadecimal text.
#include "hall/frame/ProtectedText.h"
#include <wincrypt.h>
#include <vector>

namespace {
// Returns 0 to 15, or -1 for a character that is no hexadecimal digit; both L'B' and L'b' give 11.
int HexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    return -1;
}
}  // namespace

bool ProtectUserText(const wchar_t* pszText, CString& strProtected) {
    strProtected.Empty();
    if (pszText == nullptr) return false;
    // The length is in bytes and leaves out the terminator, so L"ab" is protected as 4 bytes.
    DATA_BLOB Input = {(DWORD)(wcslen(pszText) * sizeof(wchar_t)), (BYTE*)pszText};
    DATA_BLOB Output = {0, nullptr};
    if (!::CryptProtectData(&Input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &Output))
        return false;
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    // Two digits per byte plus one element that stays zero and ends the string for the assignment
    // below.
    std::vector<wchar_t> Digits(Output.cbData * 2 + 1, 0);
    for (DWORD i = 0; i < Output.cbData; i++) {
        Digits[2 * i] = kDigits[Output.pbData[i] >> 4];
        Digits[2 * i + 1] = kDigits[Output.pbData[i] & 15];
    }
    ::LocalFree(Output.pbData);
    strProtected = Digits.data();
    return true;
}

bool UnprotectUserText(const wchar_t* pszProtected, CString& strText) {
    strText.Empty();
    if (pszProtected == nullptr) return false;
    // Counting stops one past the limit, which is enough to tell that a text is too long without
    // scanning all of it.
    size_t nDigits = wcsnlen(pszProtected, PROTECTED_TEXT_MAX_DIGITS + 1);
    if (nDigits == 0 || nDigits % 2 != 0 || nDigits > PROTECTED_TEXT_MAX_DIGITS) return false;
    std::vector<BYTE> Block(nDigits / 2);
    for (size_t i = 0; i < nDigits; i += 2) {
        int nHigh = HexValue(pszProtected[i]), nLow = HexValue(pszProtected[i + 1]);
        if (nHigh < 0 || nLow < 0) return false;
        Block[i / 2] = (BYTE)(nHigh * 16 + nLow);
    }
    DATA_BLOB Input = {(DWORD)Block.size(), Block.data()};
    DATA_BLOB Output = {0, nullptr};
    // With CRYPTPROTECT_UI_FORBIDDEN the call fails instead of showing a prompt.
    if (!::CryptUnprotectData(&Input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &Output))
        return false;
    bool bResult = false;
    if (Output.cbData % sizeof(wchar_t) == 0) {
        size_t nChars = Output.cbData / sizeof(wchar_t);
        const wchar_t* pszData = reinterpret_cast<const wchar_t*>(Output.pbData);
        if (nChars > 0 && pszData[nChars - 1] == 0) nChars--;
        size_t nText = 0;
        while (nText < nChars && pszData[nText] != 0) nText++;
        // The scan must reach the end: four characters with a zero at index 2 give nText = 2 and
        // are refused. A lone terminator yields an empty text and success.
        bResult = nText == nChars;
        // The text is copied here because the platform's block is wiped and freed below.
        if (bResult) strText = CString(pszData, (int)nChars);
    }
    ::SecureZeroMemory(Output.pbData, Output.cbData);
    ::LocalFree(Output.pbData);
    return bResult;
}
