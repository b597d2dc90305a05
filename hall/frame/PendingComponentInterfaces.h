// The interfaces of AvatarView, the rank manager and HallRes as far as the
// lobby's global state holds them, until their components' own headers are
// in the tree (then include those instead and remove this file). Slot order
// is that of the components.
#pragma once
#include "ZQUnknown.h"

class CDC;

// {49DB7ECE-0F19-408A-A026-87ECF1AB9578}
static const GUID IID_IAvatarView = {0x49DB7ECE, 0x0F19, 0x408A, {0xA0, 0x26, 0x87, 0xEC, 0xF1, 0xAB, 0x95, 0x78}};
#define VER_IAvatarView ZQ_INTERFACE_VERSION(1, 1)

struct IAvatarView : public IZQUnknown {
    virtual BYTE GetFaceCount() = 0;
    virtual int GetFaceWidth() = 0;
    virtual int GetFaceHeight() = 0;
    virtual void DrawUserFace(CDC* pDC, int nXPos, int nYPos, BYTE cbFaceIndex, DWORD dwUserID,
                              BYTE cbCustomFaceVer, bool bOffline, bool bFramed) = 0;
};

// {850E5617-4EAB-4F2E-AE11-EFA32265E0C2}
static const GUID IID_IGameRankManager = {0x850E5617, 0x4EAB, 0x4F2E, {0xAE, 0x11, 0xEF, 0xA3, 0x22, 0x65, 0xE0, 0xC2}};
#define VER_IGameRankManager ZQ_INTERFACE_VERSION(1, 1)

// Only the base slots are called here.
struct IGameRankManager : public IZQUnknown {};

// {7E56F1C4-FC5C-4460-B141-152F1360FF0D}
static const GUID IID_IHallResource = {0x7E56F1C4, 0xFC5C, 0x4460, {0xB1, 0x41, 0x15, 0x2F, 0x13, 0x60, 0xFF, 0x0D}};
#define VER_IHallResource ZQ_INTERFACE_VERSION(1, 1)

// 150 entries: a bitmap id of HallRes or the address of a PNG resource name.
#define HALL_RESOURCE_COUNT 150
struct tagHallResourceTable {
    DWORD_PTR dwResource[HALL_RESOURCE_COUNT];
};
static_assert(sizeof(tagHallResourceTable) == 600, "150 entries of 32 bits");

struct IHallResource : public IZQUnknown {
    virtual HINSTANCE GetResInstance() = 0;
    virtual bool FillResourceTable(tagHallResourceTable* pResourceTable) = 0;
    virtual HCURSOR GetHallCursor() = 0;
    virtual HICON GetHallIcon(int nKind) = 0;
};
