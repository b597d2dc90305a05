// The lobby's pictures by index of the resource table that HallRes filled.
#pragma once
#include <windows.h>

HINSTANCE GetHallResInstance();
// The PNG name of a table entry, or null when the entry is a bitmap or
// HallRes is not loaded.
const wchar_t* GetHallPngName(UINT uIndex);
// The bitmap id of a table entry, or 0 when the entry is a PNG.
UINT GetHallBitmapID(UINT uIndex);

class CSkinButton;
// A region dialog's close button over a dialog that clips its children: the
// button is shaped by its picture, so the title band shows around it.
void ShapeCloseButton(CSkinButton& Close);
