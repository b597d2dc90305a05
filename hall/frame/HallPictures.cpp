// Resource table look-ups.
#include "hall/frame/HallPictures.h"
#include "hall/frame/GlobalUnits.h"
#include "controls/SkinButton.h"

// Null when no HallRes interface is held, so callers can use the result as a test that the module
// is loaded.
HINSTANCE GetHallResInstance() {
    IHallResource* pResource = g_GlobalUnits.m_HallResourceModule.m_pInterface;
    return pResource != nullptr ? pResource->GetResInstance() : nullptr;
}

// An entry below 0x10000 is a bitmap id, one from 0x10000 up is a pointer to a name. An entry of
// 201 gives null here and 201 from GetHallBitmapID, so for one entry at most one of the two
// look-ups succeeds.
const wchar_t* GetHallPngName(UINT uIndex) {
    if (uIndex >= HALL_RESOURCE_COUNT || GetHallResInstance() == nullptr) return nullptr;
    UINT_PTR uEntry = g_GlobalUnits.m_HallResourceTable.uResource[uIndex];
    return uEntry >= 0x10000 ? reinterpret_cast<const wchar_t*>(uEntry) : nullptr;
}

UINT GetHallBitmapID(UINT uIndex) {
    if (uIndex >= HALL_RESOURCE_COUNT) return 0;
    UINT_PTR uEntry = g_GlobalUnits.m_HallResourceTable.uResource[uIndex];
    return uEntry < 0x10000 ? (UINT)uEntry : 0;
}

void ShapeCloseButton(CSkinButton& Close) {
    tagImageLoadInfo Info;
    if (Close.GetSafeHwnd() == nullptr || !Close.GetButtonLoadInfo(Info) || Info.uResourceID == 0) return;
    Close.SetButtonImage(Info.uResourceID, Info.hResourceDLL, false, true, RGB(255, 0, 255));
}
