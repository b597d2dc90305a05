// ITableBoard: the table-information plug-in a game may ship, loaded by the
// room per table as "<game>TableBoard.dll" (CreateTableBoard).
#pragma once
#include "ZQUnknown.h"

class CDC;

// {94B80921-64E8-470B-B26E-42E99618BEBF}
static const GUID IID_ITableBoard = {0x94B80921, 0x64E8, 0x470B, {0xB2, 0x6E, 0x42, 0xE9, 0x96, 0x18, 0xBE, 0xBF}};
#define VER_ITableBoard ZQ_INTERFACE_VERSION(1, 1)

struct ITableBoard : public IZQUnknown {
    // Draws the table picture at (0, 0); false: the room draws its own.
    virtual bool DrawTable(CDC* pDC, bool bPlaying) = 0;
    // Keeps pStatus[1] (playing) when given; false: the room draws the status.
    virtual bool DrawTableStatus(CDC* pDC, const BYTE* pStatus) = 0;
    // Reads the table's section of the game's "TableGameInfo.ini".
    virtual void LoadTableConfig(WORD wTableID, WORD wServerID) = 0;
    // The table's own label ("PK 桌" on an idle two-chair table).
    virtual void DrawTableText(CDC* pDC, int nWidth, int nHeight) = 0;
    // Chairs at the table, 2 to 5.
    virtual WORD GetChairCount() = 0;
};

typedef void* (*TABLE_BOARD_CREATE)(const GUID& Guid, DWORD dwInterfaceVer);
