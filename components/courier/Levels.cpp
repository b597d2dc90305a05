// Levels from experience and their icon row.
#include "components/courier/GameRankManager.h"
#include "controls/SkinImage.h"

namespace {
const int kLevelCount = 100;

// T[0] = 10; T[i] = (10 + 2i) * factor(i) * (i + 1)^2, the factor growing by
// 0.1 at every fifth level, all in double precision and truncated.
void LevelThresholds(DWORD (&dwThreshold)[kLevelCount]) {
    // The formula at i = 0 would give the same 10, so the loop starts at 1. The next entries are
    // 12 * 1.0 * 4 = 48 and 14 * 1.0 * 9 = 126. The values rise throughout and the last, about six
    // million, fits a DWORD.
    dwThreshold[0] = 10;
    double dFactor = 1.0;
    for (int i = 1; i < kLevelCount; i++) {
        if (i % 5 == 0) dFactor += 0.1;
        double dBase = 10.0 + 2.0 * i;
        dwThreshold[i] = (DWORD)(dBase * dFactor * (double)(i + 1) * (double)(i + 1));
    }
}

// Passes its own address, so the module found is the one holding this code, even when another
// program loaded it. The reference count is left alone, so the handle needs no FreeLibrary.
HINSTANCE CourierInstance() {
    HMODULE hModule = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&CourierInstance), &hModule);
    return hModule;
}
}  // namespace

COURIER_API WORD GetLevel(DWORD dwExperience, DWORD* pdwToNext) {
    DWORD dwThreshold[kLevelCount];
    LevelThresholds(dwThreshold);
    if (pdwToNext != nullptr) *pdwToNext = 0;
    // Scanning down from the top makes the first threshold reached the highest one. Experience 50
    // passes 48 but not 126, so the level is 2 and 76 are still to come. At level 100 the
    // remainder stays 0.
    for (int j = kLevelCount - 1; j >= 0; j--) {
        if (dwExperience >= dwThreshold[j]) {
            if (j < kLevelCount - 1 && pdwToNext != nullptr) *pdwToNext = dwThreshold[j + 1] - dwExperience;
            return (WORD)(j + 1);
        }
    }
    // Below the first threshold the level is still 1: experience 5 gives level 1 with 5 to go,
    // which takes it to 10.
    if (pdwToNext != nullptr) *pdwToNext = dwThreshold[0] - dwExperience;
    return 1;
}

COURIER_API void DrawLevel(CDC* pDC, int nXPos, int nYPos, WORD wLevel, BYTE cbMaxIcons) {
    if (wLevel == 0 || pDC == nullptr || pDC->GetSafeHdc() == nullptr) return;
    // The level is split into base 4 digits, lowest first: 27 is 3 + 2 * 4 + 1 * 16. The last
    // entry is a plain quotient and can pass 3 from level 256 on.
    int nCount[4] = {wLevel % 4, (wLevel % 16) / 4, (wLevel % 64) / 16, wLevel / 64};

    CPngImage Icons;
    if (!Icons.LoadImageW(CourierInstance(), L"ONLINE_LEVEL")) return;
    // The strip holds five frames side by side: one for each of the four digits and a fifth drawn
    // after a row that has too many icons.
    int cx = Icons.GetWidth() / 5, cy = Icons.GetHeight();
    if (cx <= 0 || cy <= 0) return;

    int nDrawn = 0, nTotal = nCount[0] + nCount[1] + nCount[2] + nCount[3];
    // The highest digit goes first, and nDrawn runs on across the digits, so all icons stand in
    // one unbroken row.
    for (int nIcon = 3; nIcon >= 0 && nDrawn < cbMaxIcons + 1; nIcon--) {
        for (int k = 0; k < nCount[nIcon] && nDrawn < cbMaxIcons + 1; k++, nDrawn++) {
            Icons.DrawImage(pDC, nXPos + nDrawn * cx, nYPos, cx, cy, nIcon * cx, 0);
        }
    }
    if (nTotal > cbMaxIcons) Icons.DrawImage(pDC, nXPos + nDrawn * cx, nYPos, cx, cy, 4 * cx, 0);
}
