/*
 * Finds the end of the reply text, drops half a character at the cut and converts the rest
 * strictly before copying what fits.
 */
#include "shared/baselib/WebReply.h"
#include <wchar.h>

bool DecodeWebReply(const BYTE* pcbData, UINT cbSize, wchar_t* pszText, UINT nCount) {
    if (pszText == nullptr || nCount == 0) return false;
    pszText[0] = 0;
    if (pcbData == nullptr && cbSize != 0) return false;
    UINT cbTaken = cbSize < WEB_REPLY_MAX_BYTES ? cbSize : WEB_REPLY_MAX_BYTES;
    for (UINT i = 0; i < cbTaken; i++)
        if (pcbData[i] == 0) {
            cbTaken = i;
            break;
        }
    if (cbTaken == 0) return true;
    // A double-byte character the cut split in two.
    if (cbTaken < cbSize) {
        // Walked from the start, because a trail byte can have the value of a lead byte. A lead
        // byte at index 1022 moves i to 1024, past 1023, and is dropped.
        UINT i = 0;
        while (i < cbTaken) i += IsDBCSLeadByte(pcbData[i]) ? 2 : 1;
        if (i > cbTaken) cbTaken--;
    }
    if (cbTaken == 0) return true;
    // Measured first without output, so invalid bytes refuse the reply before the text is
    // converted.
    int nChars = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(pcbData),
                                     (int)cbTaken, nullptr, 0);
    if (nChars <= 0) return false;
    wchar_t szWide[WEB_REPLY_MAX_BYTES + 1];
    nChars = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(pcbData), (int)cbTaken,
                                 szWide, WEB_REPLY_MAX_BYTES);
    if (nChars <= 0) return false;
    szWide[nChars] = 0;
    size_t nLength = wcslen(szWide);
    if (nLength > nCount - 1) nLength = nCount - 1;
    wmemcpy(pszText, szWide, nLength);
    pszText[nLength] = 0;
    return true;
}

