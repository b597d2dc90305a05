// The scrambled-text format as the fuzz drivers expect it, written apart from
// CZQEncrypt: 8 hexadecimal digits a character (key, key ^ character), the
// groups padded to a multiple of 8, the first key being the length (1..63).
#pragma once
#include <string>
#include <wchar.h>

namespace zqfuzz {

inline int HexValue(wchar_t ch) {
    if (ch >= L'0' && ch <= L'9') return ch - L'0';
    if (ch >= L'A' && ch <= L'F') return ch - L'A' + 10;
    if (ch >= L'a' && ch <= L'f') return ch - L'a' + 10;
    return -1;
}

// The plain text of a scrambled one, or false when it is malformed or its
// plain text needs more than nResultSize characters with the terminator.
inline bool UnscrambleModel(const std::wstring& Text, size_t nResultSize, std::wstring& Plain) {
    Plain.clear();
    for (wchar_t ch : Text)
        if (HexValue(ch) < 0) return false;
    if (Text.size() < 64) return false;
    unsigned nLength = 0;
    for (int i = 0; i < 4; i++) nLength = nLength * 16 + (unsigned)HexValue(Text[i]);
    if (nLength == 0 || nLength > 63) return false;
    if (Text.size() != (size_t)((nLength + 7) / 8 * 8 * 8)) return false;
    if (nResultSize < nLength + 1) return false;
    for (unsigned i = 0; i < nLength; i++) {
        unsigned wKey = 0, wValue = 0;
        for (int j = 0; j < 4; j++) {
            wKey = wKey * 16 + (unsigned)HexValue(Text[i * 8 + j]);
            wValue = wValue * 16 + (unsigned)HexValue(Text[i * 8 + 4 + j]);
        }
        Plain += (wchar_t)(wKey ^ wValue);
    }
    return true;
}

}  // namespace zqfuzz
