// The web site's reply bytes made text, as the fuzz drivers expect it,
// written apart from DecodeWebReply.
#pragma once
#include <windows.h>
#include <algorithm>
#include <string>
#include <vector>

#define WEB_REPLY_MODEL_MAX_BYTES 1023

namespace zqfuzz {

// The reply: up to 1023 bytes before a zero byte, a lead byte the cut left
// alone dropped, then valid code page 936 or refused.
inline bool RefReply(const std::vector<BYTE>& Data, UINT nCount, std::wstring& Text) {
    Text.clear();
    size_t nTaken = std::min<size_t>(Data.size(), WEB_REPLY_MODEL_MAX_BYTES);
    for (size_t i = 0; i < nTaken; i++)
        if (Data[i] == 0) {
            nTaken = i;
            break;
        }
    if (nTaken < Data.size()) {
        size_t i = 0;
        while (i < nTaken) i += IsDBCSLeadByte(Data[i]) ? 2 : 1;
        if (i > nTaken) nTaken--;
    }
    if (nTaken == 0) return true;
    std::vector<wchar_t> Wide(nTaken + 1, 0);
    int n = MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(Data.data()), (int)nTaken,
                                Wide.data(), (int)nTaken);
    if (n <= 0) return false;
    Text.assign(Wide.data(), n);
    if (Text.size() > nCount - 1) Text.resize(nCount - 1);
    return true;
}

}  // namespace zqfuzz
