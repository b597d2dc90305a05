// Text hashing and scrambling: the MD5 digest of a text, and two reversible
// scramblers for remembered values.
#pragma once
#include "shared/baselib/BaseLibExport.h"

// The longest text XorEncrypt and XorCrevasse handle.
#define XOR_TEXT_MAX 63
// Characters MD5Encrypt writes, terminator included.
#define MD5_RESULT_SIZE 33

class BASELIB_CLASS CZQEncrypt {
public:
    CZQEncrypt() {}
    CZQEncrypt(const CZQEncrypt&) {}
    CZQEncrypt& operator=(const CZQEncrypt&) { return *this; }
    virtual ~CZQEncrypt() {}

    // The MD5 digest of the text's ANSI bytes as 32 upper-case hexadecimal
    // digits. False (and an empty result) when the platform cannot hash.
    static bool MD5Encrypt(const wchar_t* pszSourceData, wchar_t szResult[MD5_RESULT_SIZE]);
    // Scrambles a text of at most 63 characters into 8 hexadecimal digits a
    // character, padded to a multiple of 8 characters; wResultSize counts the
    // terminator. False, with result untouched, when it does not fit.
    static bool XorEncrypt(const wchar_t* pszSourceData, wchar_t* pszResult, WORD wResultSize);
    // Undoes XorEncrypt; false, with an empty result, for a malformed text or
    // one whose plain text does not fit.
    static bool XorCrevasse(const wchar_t* pszSourceData, wchar_t* pszResult, WORD wResultSize);
    // Byte substitution of each character through the packet cipher's tables.
    // The result is not an ordinary terminated text (a byte may become 0).
    static bool MapEncrypt(const wchar_t* pszSourceData, wchar_t* pszResult, WORD wResultSize);
    static bool MapCrevasse(const wchar_t* pszSourceData, wchar_t* pszResult, WORD wResultSize);
};
