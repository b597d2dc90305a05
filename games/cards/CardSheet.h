// The cell of the betting games' card sheet "CARD" (13 x 5 cells) that draws
// a card byte: rows 0 to 3 the suits, columns the values 1 to 13; row 4 the
// small joker (0x41 or 0x4E), the big joker (0x42 or 0x4F) and the back
// (column 2: byte 0, 0x43, and any byte that names no cell).
#pragma once
#include <windows.h>

#define CARD_SHEET_COLUMNS 13
#define CARD_SHEET_ROWS 5

inline void GetCardSheetCell(BYTE cbCard, int& nColumn, int& nRow) {
    nColumn = 2;
    nRow = 4;
    if (cbCard == 0x4E || cbCard == 0x4F) {
        nColumn = cbCard - 0x4E;
        return;
    }
    int nSuit = cbCard >> 4;
    int nValue = cbCard & 0x0F;
    if (nValue < 1 || nValue > 13 || nSuit > 4 || (nSuit == 4 && nValue > 3)) return;
    nColumn = nValue - 1;
    nRow = nSuit;
}
