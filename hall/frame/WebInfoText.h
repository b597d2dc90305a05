// Decoders of the web site's information texts: the reply bytes, the count
// results, the notice list and the winner list. Each refuses what does not
// follow its format. Texts in the system's ANSI code page (936).
#pragma once
#include "framework/framework.h"
#include "ArrayTemplate.h"
#include "shared/baselib/WebReply.h"

#define NOTICE_TEXT_SIZE 512
#define WINNER_FIELD_COUNT 8
#define WINNER_CELL_COUNT 30

// One notice: its text and how long the previous notice stays before it.
struct tagNoticeRecord {
    WCHAR szText[NOTICE_TEXT_SIZE];
    DWORD dwDelay;   // milliseconds
};
typedef CArrayTemplate<tagNoticeRecord, const tagNoticeRecord&> CNoticeRecordArray;

// The winner list: eight header fields, then up to 30 table cells.
struct tagWinnerList {
    CString strField[WINNER_FIELD_COUNT];   // fields 1..8 at [0]..[7]
    int nCellCount;
    CString strCell[WINNER_CELL_COUNT];
    // Fields 1 to 3 are all decimal numbers: the winner's avatar can be drawn.
    bool bAvatar;
    BYTE cbFaceID;
    DWORD dwUserID;
    BYTE cbCustomFaceVer;
};


// A count result: decimal digits, blanks and line breaks around them allowed,
// within 32 bits. False for anything else (an empty text included).
bool ParseWebCount(const wchar_t* pszText, DWORD& dwValue);
// The short-message count: a valid result's low 16 bits are taken, 0 too;
// false (count unchanged) for an invalid one.
bool TakeShortMessageCount(const wchar_t* pszResult, WORD& wCount);
// The medal count: true when a valid result differs from the stored count
// (which then takes it); an invalid result changes nothing.
bool TakeMedalCount(const wchar_t* pszResult, DWORD& dwMedal);

// Rebuilds the notices of a system message: items "<bytes>:<minutes>,<text>"
// one after the other, the text exactly <bytes> bytes long in the ANSI code
// page; "#" in a text is a line break. The parse ends at the first item that
// breaks the format; the notices before it stay. Returns the count.
int ParseNoticeText(const wchar_t* pszText, CNoticeRecordArray& Notices);

// Splits a winner list; false (nothing to draw) for an empty text.
bool SplitWinnerList(const wchar_t* pszText, tagWinnerList& List);
