/*
 * Parses HTTP response heads straight from raw bytes, which need no terminating zero. SetHeadData
 * drops the earlier result, walks the CR LF lines once and leaves what it found in members that
 * the getters read. FindHeadEnd and GetStatusCode keep no state, so CWEBSocket and CProxyReply
 * call them on a receive buffer without an object. Look at IsMalformed before using the other
 * values, because parsing goes on after a bad line and the rest may still be filled in.
 */
#include "components/downloader/HeadTranslate.h"
#include <string.h>

namespace {

// The length is tested before the bytes, so a line shorter than the prefix is not read past its
// end. Case matters here, unlike in HeaderValue.
bool StartsWith(const BYTE* pcbLine, WORD wLength, const char* pszPrefix) {
    size_t cbPrefix = strlen(pszPrefix);
    return wLength >= cbPrefix && memcmp(pcbLine, pszPrefix, cbPrefix) == 0;
}

bool IsDigit(BYTE c) { return c >= '0' && c <= '9'; }

// ASCII letters compared without case.
bool SameTextNoCase(const BYTE* pcbText, WORD wLength, const char* pszText) {
    size_t cbText = strlen(pszText);
    if (wLength != cbText) return false;
    for (size_t i = 0; i < cbText; i++) {
        BYTE a = pcbText[i], b = (BYTE)pszText[i];
        if (a >= 'A' && a <= 'Z') a = (BYTE)(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = (BYTE)(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

// The value of a header "Name:" (any case, optional spaces around the value)
// when the line is that header.
bool HeaderValue(const BYTE* pcbLine, WORD wLength, const char* pszName, const BYTE** ppValue, WORD* pwValue) {
    WORD wName = (WORD)strlen(pszName);
    // The length test comes first because it puts the colon's position inside the line.
    // "Connection-X: close" does not match "Connection", since the byte after the name is no
    // colon.
    if (wLength <= wName || pcbLine[wName] != ':' || !SameTextNoCase(pcbLine, wName, pszName)) return false;
    WORD wStart = (WORD)(wName + 1), wEnd = wLength;
    while (wStart < wEnd && (pcbLine[wStart] == ' ' || pcbLine[wStart] == '\t')) wStart++;
    while (wEnd > wStart && (pcbLine[wEnd - 1] == ' ' || pcbLine[wEnd - 1] == '\t')) wEnd--;
    *ppValue = pcbLine + wStart;
    *pwValue = (WORD)(wEnd - wStart);
    return true;
}

}  // namespace

CHeadTranslate::CHeadTranslate() { CleanData(); }

CHeadTranslate::CHeadTranslate(const CHeadTranslate& Other) = default;

CHeadTranslate& CHeadTranslate::operator=(const CHeadTranslate& Other) = default;

CHeadTranslate::~CHeadTranslate() {}

void CHeadTranslate::CleanData() {
    m_wHeadSize = 0;
    m_pcbHead = nullptr;
    m_dwTotalFileSize = 0;
    m_szEntityTag[0] = 0;
    m_bHasLength = false;
    m_bChunked = false;
    m_bConnectionClose = false;
    m_bMalformed = false;
}

void CHeadTranslate::SetHeadData(BYTE* pcbHead, WORD wHeadSize) {
    // Without this, a tag or length from an earlier answer would survive when the new head lacks
    // that line.
    CleanData();
    m_wHeadSize = wHeadSize;
    m_pcbHead = pcbHead;
    if (pcbHead == nullptr) m_wHeadSize = wHeadSize = 0;

    WORD wLineStart = 0;
    for (WORD i = 0; i + 1 < wHeadSize; i++) {
        if (pcbHead[i] != '\r' || pcbHead[i + 1] != '\n') continue;
        const BYTE* pcbLine = pcbHead + wLineStart;
        const WORD wLength = (WORD)(i - wLineStart);
        wLineStart = (WORD)(i + 2);
        i++;
        if (wLength == 0) break;  // the empty line ends the head

        const BYTE* pcbValue = nullptr;
        WORD wValue = 0;
        if (wLength > 7 && StartsWith(pcbLine, wLength, "ETag: \"")) {
            // The quoted value; without its closing quote the tag is refused.
            m_szEntityTag[0] = 0;
            if (pcbLine[wLength - 1] != '"' || wLength < 8) continue;
            // Eight characters are not part of the tag: the seven of the prefix and the closing
            // quote. The line ETag: "abc" has 11 characters and gives 3.
            WORD wTag = (WORD)(wLength - 8);
            if (wTag > 32) wTag = 32;
            WCHAR szTag[33] = L"";
            int nChars = wTag == 0 ? 0 : MultiByteToWideChar(CP_ACP, 0, (const char*)pcbLine + 7, wTag, szTag, 33);
            // The member holds 31 characters and a zero, so a tag of 40 is cut to 31. A failed
            // conversion gives 0 and leaves the tag empty.
            if (nChars > 31) nChars = 31;
            memcpy(m_szEntityTag, szTag, (nChars > 0 ? nChars : 0) * sizeof(WCHAR));
            m_szEntityTag[nChars > 0 ? nChars : 0] = 0;
        } else if (wLength > 16 && StartsWith(pcbLine, wLength, "Content-Length: ")) {
            // Digits only, and no more than a DWORD holds.
            // One space, then digits; anything else is no length line.
            if (!IsDigit(pcbLine[16])) continue;
            DWORD dwValue = 0;
            WORD wAt = 16;
            bool bGood = true;
            for (; bGood && wAt < wLength && IsDigit(pcbLine[wAt]); wAt++) {
                DWORD dwDigit = (DWORD)(pcbLine[wAt] - '0');
                // Tests for overflow before multiplying. After 429496729 a digit 5 still fits
                // (4294967295), while for a 6 the limit drops to 429496728 and the line is
                // refused.
                if (dwValue > (0xFFFFFFFFu - dwDigit) / 10) bGood = false;
                else dwValue = dwValue * 10 + dwDigit;
            }
            while (bGood && wAt < wLength && (pcbLine[wAt] == ' ' || pcbLine[wAt] == '\t')) wAt++;
            // A repeated line with the same length is accepted. Text after the digits other than
            // blanks, as in "12, 12", is not.
            if (!bGood || wAt != wLength || (m_bHasLength && dwValue != m_dwTotalFileSize)) {
                // Unreadable or two different lengths: nothing tells where the body ends.
                m_bMalformed = true;
                continue;
            }
            m_dwTotalFileSize = dwValue;
            m_bHasLength = true;
        } else if (HeaderValue(pcbLine, wLength, "Transfer-Encoding", &pcbValue, &wValue)) {
            if (SameTextNoCase(pcbValue, wValue, "chunked")) m_bChunked = true;
            else if (!SameTextNoCase(pcbValue, wValue, "identity")) m_bMalformed = true;  // a coding we cannot undo
        } else if (HeaderValue(pcbLine, wLength, "Connection", &pcbValue, &wValue)) {
            if (SameTextNoCase(pcbValue, wValue, "close")) m_bConnectionClose = true;
        }
    }
    // Done after the loop, so the result does not depend on which of the two lines came first.
    if (m_bChunked) {
        // The chunks frame the body; a length beside them is not used.
        m_bHasLength = false;
        m_dwTotalFileSize = 0;
    }
    m_pcbHead = nullptr;
}

WORD CHeadTranslate::FindHeadEnd(const BYTE* pcbData, WORD wDataSize) {
    if (pcbData == nullptr) return 0;
    // The first empty line wins. In "X\r\n\r\nab" the match at index 1 gives 5, and the two bytes
    // behind it are body.
    for (WORD i = 0; i + 3 < wDataSize; i++) {
        if (pcbData[i] == '\r' && pcbData[i + 1] == '\n' && pcbData[i + 2] == '\r' && pcbData[i + 3] == '\n')
            return (WORD)(i + 4);
    }
    return 0;
}

int CHeadTranslate::GetStatusCode(const BYTE* pcbHead, WORD wHeadSize) {
    // "HTTP/" digit "." digit, one space, three digits, then a space or the
    // line's end.
    if (pcbHead == nullptr || wHeadSize < 14) return 0;
    if (memcmp(pcbHead, "HTTP/", 5) != 0 || !IsDigit(pcbHead[5]) || pcbHead[6] != '.' || !IsDigit(pcbHead[7]) ||
        pcbHead[8] != ' ')
        return 0;
    if (!IsDigit(pcbHead[9]) || !IsDigit(pcbHead[10]) || !IsDigit(pcbHead[11])) return 0;
    if (pcbHead[12] != ' ' && pcbHead[12] != '\r') return 0;
    int nCode = (pcbHead[9] - '0') * 100 + (pcbHead[10] - '0') * 10 + (pcbHead[11] - '0');
    // A code such as 099 has three digits but is no valid status, so it gives 0 like a malformed
    // line.
    return nCode >= 100 ? nCode : 0;
}
