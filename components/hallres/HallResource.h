// IHallResource: the lobby's pictures, cursor and icons of HallRes.dll
// (CreateHallResource).
#pragma once
#include "ZQUnknown.h"

#define HALL_RESOURCE_COUNT 150

// One entry per lobby picture, by index: either a bitmap resource id of
// HallRes (below 65536) or the address of the name of one of its "PNG"
// resources (valid while HallRes is loaded); the index tells which.
struct tagHallResourceTable {
    UINT_PTR uResource[HALL_RESOURCE_COUNT];
};

// {7E56F1C4-FC5C-4460-B141-152F1360FF0D}
static const GUID IID_IHallResource = {0x7E56F1C4, 0xFC5C, 0x4460, {0xB1, 0x41, 0x15, 0x2F, 0x13, 0x60, 0xFF, 0x0D}};
#define VER_IHallResource ZQ_INTERFACE_VERSION(1, 1)

struct IHallResource : public IZQUnknown {
    // The module the table's bitmaps and PNG images are loaded from.
    virtual HINSTANCE GetResInstance() = 0;
    // Writes all entries; false for a null table.
    virtual bool FillResourceTable(tagHallResourceTable* pResourceTable) = 0;
    virtual HCURSOR GetHallCursor() = 0;
    // 0 the program icon, 1 the tray icon, 2 the new-message icon; null else.
    virtual HICON GetHallIcon(int nKind) = 0;
};

#ifdef HALLRES_BUILD
#define HALLRES_API extern "C" __declspec(dllexport)
#else
#define HALLRES_API extern "C" __declspec(dllimport)
#endif
HALLRES_API void* CreateHallResource(const GUID& Guid, DWORD dwInterfaceVer);
