/*
 * Provides three text transforms: an MD5 digest as hexadecimal text, an XOR form that carries its
 * own keys, and a byte mapping through ZQCipher that keeps the length. XorEncrypt writes eight
 * hexadecimal digits per character, the key word and then the key XOR the character, and
 * XorCrevasse reverses this from the text alone. Seven of the eight keys and the padding come from
 * rand, so the same text can give different output.
 */
#include "shared/baselib/ZQEncrypt.h"
#include "PacketCipher.h"
#include <wincrypt.h>
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>
#include <vector>

namespace {

// Digest of cbSize bytes through the platform's MD5 provider.
bool PlatformMD5(const BYTE* pData, DWORD cbSize, BYTE cbDigest[16]) {
    HCRYPTPROV hProv = 0;
    if (!CryptAcquireContextW(&hProv, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT | CRYPT_SILENT))
        return false;
    bool bSuccess = false;
    HCRYPTHASH hHash = 0;
    if (CryptCreateHash(hProv, CALG_MD5, 0, 0, &hHash)) {
        DWORD cbDigestSize = 16;
        static const BYTE cbNothing = 0;
        // Empty input is hashed as length 0 with a valid pointer.
        if (CryptHashData(hHash, cbSize > 0 ? pData : &cbNothing, cbSize, 0) &&
            CryptGetHashParam(hHash, HP_HASHVAL, cbDigest, &cbDigestSize, 0) && cbDigestSize == 16)
            bSuccess = true;
        CryptDestroyHash(hHash);
    }
    CryptReleaseContext(hProv, 0);
    return bSuccess;
}

int HexDigit(wchar_t ch) {
    if (ch >= L'0' && ch <= L'9') return ch - L'0';
    if (ch >= L'A' && ch <= L'F') return ch - L'A' + 10;
    if (ch >= L'a' && ch <= L'f') return ch - L'a' + 10;
    return -1;
}

// Four hexadecimal digits; false on anything else.
bool ReadHexWord(const wchar_t* pszText, WORD& wValue) {
    wValue = 0;
    for (int i = 0; i < 4; i++) {
        int nDigit = HexDigit(pszText[i]);
        if (nDigit < 0) return false;
        wValue = (WORD)((wValue << 4) | nDigit);
    }
    return true;
}

WORD RandomWord() { return (WORD)(rand() % 65535); }

// Splits each character into low and high byte, maps both and joins them again. The length is
// taken first and each character is read before it is written, so source and result may be the
// same buffer.
bool MapText(const wchar_t* pszSourceData, wchar_t* pszResult, WORD wResultSize, bool bEncrypt) {
    if (pszSourceData == nullptr || pszResult == nullptr || wResultSize == 0) return false;
    size_t nLength = wcslen(pszSourceData);
    if (nLength + 1 > wResultSize) return false;
    for (size_t i = 0; i < nLength; i++) {
        WORD wChar = (WORD)pszSourceData[i];
        BYTE cbBytes[2] = {(BYTE)(wChar & 0xFF), (BYTE)(wChar >> 8)};
        ZQCipher::MapBytes(cbBytes, cbBytes, 2, bEncrypt);
        pszResult[i] = (wchar_t)(cbBytes[0] | (cbBytes[1] << 8));
    }
    pszResult[nLength] = 0;
    return true;
}

}  // namespace

bool CZQEncrypt::MD5Encrypt(const wchar_t* pszSourceData, wchar_t szResult[MD5_RESULT_SIZE]) {
    if (szResult == nullptr) return false;
    szResult[0] = 0;
    if (pszSourceData == nullptr) return false;

    std::vector<char> Bytes;
    // The length -1 makes nBytes count the terminator, which is left out of the digest below.
    // Characters outside ASCII convert by the calling thread's code page, so their digest depends
    // on it.
    int nBytes = WideCharToMultiByte(CP_THREAD_ACP, 0, pszSourceData, -1, nullptr, 0, nullptr, nullptr);
    if (nBytes <= 0) return false;
    Bytes.resize(nBytes);
    if (WideCharToMultiByte(CP_THREAD_ACP, 0, pszSourceData, -1, Bytes.data(), nBytes, nullptr, nullptr) <= 0)
        return false;

    BYTE cbDigest[16];
    if (!PlatformMD5(reinterpret_cast<const BYTE*>(Bytes.data()), (DWORD)(nBytes - 1), cbDigest)) return false;
    // Size 3 is two digits and a terminator, which the next pass overwrites; the result takes 33
    // characters in all.
    for (int i = 0; i < 16; i++) swprintf(szResult + i * 2, 3, L"%02X", cbDigest[i]);
    szResult[32] = 0;
    return true;
}

bool CZQEncrypt::XorEncrypt(const wchar_t* pszSourceData, wchar_t* pszResult, WORD wResultSize) {
    if (pszSourceData == nullptr || pszResult == nullptr) return false;
    const size_t nLength = wcslen(pszSourceData);
    if (nLength > XOR_TEXT_MAX) return false;

    WORD wKey[8];
    // The first key is the length itself, which tells XorCrevasse where the text ends and the
    // padding begins.
    wKey[0] = (WORD)nLength;
    for (int i = 1; i < 8; i++) wKey[i] = RandomWord();

    // The length rounded up to a multiple of 8: 3 characters become 8, which is 64 digits and
    // needs a result size of 65. Empty text gives an empty result, which XorCrevasse refuses.
    const size_t nGroups = (nLength + 7) / 8 * 8;
    if (nGroups * 8 + 1 > wResultSize) return false;

    wchar_t szBuffer[64 * 8 + 1];
    for (size_t i = 0; i < nGroups; i++) {
        WORD wGroupKey = wKey[i % 8];
        WORD wValue = i < nLength ? (WORD)pszSourceData[i] : RandomWord();
        // For "abc" the first group is 0003 and then 0003 XOR 0061, written 00030062.
        swprintf(szBuffer + i * 8, 9, L"%04X%04X", wGroupKey, (WORD)(wGroupKey ^ wValue));
    }
    szBuffer[nGroups * 8] = 0;
    wmemcpy(pszResult, szBuffer, nGroups * 8 + 1);
    return true;
}

bool CZQEncrypt::XorCrevasse(const wchar_t* pszSourceData, wchar_t* pszResult, WORD wResultSize) {
    if (pszResult == nullptr || wResultSize == 0) return false;
    // Cleared before the source is read, so the two must not share a buffer.
    pszResult[0] = 0;
    if (pszSourceData == nullptr) return false;

    const size_t nSourceLength = wcslen(pszSourceData);
    if (nSourceLength < 64) return false;
    for (size_t i = 0; i < nSourceLength; i++)
        if (HexDigit(pszSourceData[i]) < 0) return false;

    WORD wLength = 0;
    if (!ReadHexWord(pszSourceData, wLength)) return false;
    if (wLength == 0 || wLength > XOR_TEXT_MAX) return false;
    // The digits have to match the padded length exactly: length 9 needs 16 groups, so 128 digits.
    if (nSourceLength != (size_t)(wLength + 7) / 8 * 8 * 8) return false;
    if (wResultSize < wLength + 1) return false;

    // Decoded aside, so that a failure leaves pszResult empty and not half filled.
    wchar_t szBuffer[XOR_TEXT_MAX + 1];
    for (WORD i = 0; i < wLength; i++) {
        WORD wKey = 0, wValue = 0;
        if (!ReadHexWord(pszSourceData + i * 8, wKey) || !ReadHexWord(pszSourceData + i * 8 + 4, wValue))
            return false;
        szBuffer[i] = (wchar_t)(wKey ^ wValue);
    }
    szBuffer[wLength] = 0;
    wmemcpy(pszResult, szBuffer, wLength + 1);
    return true;
}

bool CZQEncrypt::MapEncrypt(const wchar_t* pszSourceData, wchar_t* pszResult, WORD wResultSize) {
    return MapText(pszSourceData, pszResult, wResultSize, true);
}

bool CZQEncrypt::MapCrevasse(const wchar_t* pszSourceData, wchar_t* pszResult, WORD wResultSize) {
    return MapText(pszSourceData, pszResult, wResultSize, false);
}
