/*
 * Turns the web site's texts into counts, notices and winner list fields, keeping no state between
 * calls. ParseDigits is the strict number check beneath all of them; ParseWebCount adds the
 * trimming of blanks for the two count functions. Those two change the caller's value only on
 * success, while ParseNoticeText and SplitWinnerList clear their output first.
 */
#include "hall/frame/WebInfoText.h"
#include <wchar.h>

namespace {

bool IsBlank(wchar_t ch) { return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n'; }

// Decimal digits only, within dwLimit.
bool ParseDigits(const wchar_t* pch, int nLength, DWORD dwLimit, DWORD& dwValue) {
    dwValue = 0;
    // Ten digits, leading zeros included, keep the 64-bit sum from overflowing. "4294967296"
    // passes the loop and is then refused by a limit of 0xFFFFFFFF.
    if (nLength <= 0 || nLength > 10) return false;
    ULONGLONG qwValue = 0;
    for (int i = 0; i < nLength; i++) {
        if (pch[i] < L'0' || pch[i] > L'9') return false;
        qwValue = qwValue * 10 + (ULONGLONG)(pch[i] - L'0');
    }
    if (qwValue > dwLimit) return false;
    dwValue = (DWORD)qwValue;
    return true;
}

}  // namespace

bool ParseWebCount(const wchar_t* pszText, DWORD& dwValue) {
    dwValue = 0;
    if (pszText == nullptr) return false;
    const wchar_t* pchStart = pszText;
    while (IsBlank(*pchStart)) pchStart++;
    const wchar_t* pchEnd = pchStart + wcslen(pchStart);
    while (pchEnd > pchStart && IsBlank(pchEnd[-1])) pchEnd--;
    // " 12\r\n" leaves two characters and gives 12; blanks alone leave length 0 and are refused,
    // as is "1 2" with its inner blank.
    return ParseDigits(pchStart, (int)(pchEnd - pchStart), 0xFFFFFFFF, dwValue);
}

bool TakeShortMessageCount(const wchar_t* pszResult, WORD& wCount) {
    // Parsed into a local, because ParseWebCount sets its output to 0 even when it fails. A result
    // of 65537 is stored as 1.
    DWORD dwValue = 0;
    if (!ParseWebCount(pszResult, dwValue)) return false;
    wCount = LOWORD(dwValue);
    return true;
}

bool TakeMedalCount(const wchar_t* pszResult, DWORD& dwMedal) {
    DWORD dwValue = 0;
    if (!ParseWebCount(pszResult, dwValue) || dwValue == dwMedal) return false;
    dwMedal = dwValue;
    return true;
}

int ParseNoticeText(const wchar_t* pszText, CNoticeRecordArray& Notices) {
    Notices.RemoveAll();
    if (pszText == nullptr) return 0;
    const wchar_t* pchRest = pszText;
    // Each item consumes at least four characters.
    for (size_t nGuard = wcslen(pszText) + 1; nGuard > 0; nGuard--) {
        // "5:2,Hello3:0,a#b" gives "Hello" with a delay of 120000 ms, then "a" and "b" on two
        // lines with delay 0, both indented by four blanks. No separator stands between items, so
        // a wrong length makes the next number unreadable and ends the parse.
        const wchar_t* pchColon = wcschr(pchRest, L':');
        if (pchColon == nullptr) break;
        DWORD dwLength = 0;
        if (!ParseDigits(pchRest, (int)(pchColon - pchRest), 1024, dwLength) || dwLength == 0) break;
        const wchar_t* pchComma = wcschr(pchColon + 1, L',');
        if (pchComma == nullptr) break;
        DWORD dwMinutes = 0;
        // The limit is 71582 minutes, so that the product with 60000 below, at most 4294920000,
        // fits in a DWORD.
        if (!ParseDigits(pchColon + 1, (int)(pchComma - pchColon - 1), 0xFFFFFFFF / 60000, dwMinutes)) break;
        pchRest = pchComma + 1;

        // The first dwLength bytes of the rest in the ANSI code page.
        char szBytes[WEB_REPLY_MAX_BYTES + 1];
        int nBytes = WideCharToMultiByte(CP_ACP, 0, pchRest, -1, szBytes, sizeof(szBytes), nullptr, nullptr);
        // In a code page with at most two bytes per character, half the limit in characters is
        // sure to fit. A conversion with an explicit length writes no terminator, so it is added
        // by hand.
        if (nBytes <= 0) {
            // Longer than the buffer: convert what fits.
            nBytes = WideCharToMultiByte(CP_ACP, 0, pchRest, (int)wcsnlen(pchRest, WEB_REPLY_MAX_BYTES / 2), szBytes,
                                         WEB_REPLY_MAX_BYTES, nullptr, nullptr);
            if (nBytes <= 0) break;
            szBytes[nBytes] = 0;
        } else {
            nBytes--;   // the terminator
        }
        if ((DWORD)nBytes < dwLength) break;   // the text is shorter than announced
        wchar_t szPiece[NOTICE_TEXT_SIZE];
        int nChars = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, szBytes, (int)dwLength, szPiece,
                                         NOTICE_TEXT_SIZE - 1);
        if (nChars <= 0) break;   // the length splits a character, or the piece is too long
        szPiece[nChars] = 0;
        for (int i = 0; i < nChars; i++)
            if (szPiece[i] == L'#') szPiece[i] = L'\n';
        // Advances by characters, not bytes: a text announced as 4 bytes may be two double-byte
        // characters, and pchRest then moves by 2.
        pchRest += nChars;

        tagNoticeRecord Notice;
        memset(&Notice, 0, sizeof(Notice));
        _snwprintf(Notice.szText, NOTICE_TEXT_SIZE - 1, L"    %s", szPiece);
        // _snwprintf writes no terminator when the text fills the count. With the four blanks, a
        // piece of more than 507 characters loses its end.
        Notice.szText[NOTICE_TEXT_SIZE - 1] = 0;
        Notice.dwDelay = dwMinutes * 60000;
        Notices.Add(Notice);
    }
    return Notices.GetCount();
}

bool SplitWinnerList(const wchar_t* pszText, tagWinnerList& List) {
    for (CString& strField : List.strField) strField.Empty();
    for (CString& strCell : List.strCell) strCell.Empty();
    List.nCellCount = 0;
    List.bAvatar = false;
    List.cbFaceID = 0;
    List.dwUserID = 0;
    List.cbCustomFaceVer = 0;
    if (pszText == nullptr || pszText[0] == 0) return false;

    // Each "#" closes a field, and text after the last one is not taken. "3#77#1#" fills the first
    // three fields, leaves nCellCount at 0 and sets the avatar values 3, 77 and 1.
    const wchar_t* pchRest = pszText;
    for (CString& strField : List.strField) {
        const wchar_t* pchEnd = wcschr(pchRest, L'#');
        if (pchEnd == nullptr) continue;   // stays empty, consumes nothing
        strField = CString(pchRest, (int)(pchEnd - pchRest));
        pchRest = pchEnd + 1;
    }
    for (CString& strCell : List.strCell) {
        const wchar_t* pchEnd = wcschr(pchRest, L'#');
        if (pchEnd == nullptr) break;
        strCell = CString(pchRest, (int)(pchEnd - pchRest));
        pchRest = pchEnd + 1;
        // Closed cells count even when empty, so the cells keep their places in the table.
        List.nCellCount++;
    }
    DWORD dwFace = 0, dwUser = 0, dwVersion = 0;
    List.bAvatar = ParseDigits(List.strField[0], List.strField[0].GetLength(), 0xFFFFFFFF, dwFace) &&
                   ParseDigits(List.strField[1], List.strField[1].GetLength(), 0xFFFFFFFF, dwUser) &&
                   ParseDigits(List.strField[2], List.strField[2].GetLength(), 0xFFFFFFFF, dwVersion);
    // The three values are set together or stay 0. The fields are not trimmed, so a blank in one
    // of them already means no avatar.
    if (List.bAvatar) {
        List.cbFaceID = (BYTE)dwFace;
        List.dwUserID = dwUser;
        List.cbCustomFaceVer = (BYTE)dwVersion;
    }
    return true;
}
