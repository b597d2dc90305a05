// A glass dialog's composed buffer against its background drawn alone: what
// DrawView and the children added (for tests that link Controls).
#pragma once
#include "controls/GlassDialog.h"
#include <objidl.h>
#include <gdiplus.h>
#include <cstdio>
#include <string>
#include <vector>
#include "support/TestSupport.h"

namespace zqtest {

// Composes the dialog once more and counts the pixels inside rc (client
// coordinates) in which the composition differs from the background alone;
// -1 when the dialog has no buffer.
inline int ComposedOverBackground(CGlassDialogBase& Dlg, const RECT& rc) {
    Dlg.Refresh();
    DIBSECTION Section = {};
    if (Dlg.m_hDIBSection == nullptr || GetObjectW(Dlg.m_hDIBSection, sizeof(Section), &Section) != sizeof(Section))
        return -1;
    const int cx = Section.dsBm.bmWidth, cy = Section.dsBm.bmHeight;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hBack = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hBack == nullptr) return -1;
    HDC hDC = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hDC, hBack);
    {
        Gdiplus::Graphics graphics(hDC);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeNone);
        Dlg.DrawBkgnd(graphics, cx, cy);
    }
    GdiFlush();
    const DWORD* pComposed = static_cast<const DWORD*>(Section.dsBm.bmBits);
    const DWORD* pAlone = static_cast<const DWORD*>(pBits);
    int nDiffer = 0;
    for (int y = rc.top < 0 ? 0 : rc.top; y < rc.bottom && y < cy; y++)
        for (int x = rc.left < 0 ? 0 : rc.left; x < rc.right && x < cx; x++) {
            const size_t i = (size_t)(cy - 1 - y) * cx + x;
            if ((pComposed[i] & 0xFFFFFF) != (pAlone[i] & 0xFFFFFF)) nDiffer++;
        }
    SelectObject(hDC, hOld);
    DeleteDC(hDC);
    DeleteObject(hBack);
    return nDiffer;
}

// The composed colour at (x, y) in client coordinates; CLR_INVALID outside or
// without a buffer.
inline COLORREF ComposedPixel(CGlassDialogBase& Dlg, int x, int y) {
    DIBSECTION Section = {};
    if (Dlg.m_hDIBSection == nullptr || GetObjectW(Dlg.m_hDIBSection, sizeof(Section), &Section) != sizeof(Section))
        return CLR_INVALID;
    const int cx = Section.dsBm.bmWidth, cy = Section.dsBm.bmHeight;
    if (x < 0 || y < 0 || x >= cx || y >= cy) return CLR_INVALID;
    GdiFlush();
    const DWORD v = static_cast<const DWORD*>(Section.dsBm.bmBits)[(size_t)(cy - 1 - y) * cx + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// The lobby's title band over a glass dialog's header: blue across its 28
// top rows, and a ground under the dark title (y 33 to 61, from x to right) that
// the title colour reads on. Returns what is wrong, empty when nothing.
inline std::vector<std::string> TitleBandFaults(CGlassDialogBase& Dlg, int nWidth, int xGround, int xRight,
                                                COLORREF crTitle) {
    std::vector<std::string> faults;
    char sz[96];
    Dlg.Refresh();
    for (int x = 40; x < nWidth - 40; x += 7)
        for (int y : {8, 20, 25}) {
            const COLORREF c = ComposedPixel(Dlg, x, y);
            if (!(GetBValue(c) > GetRValue(c) + 60 && GetBValue(c) > 150)) {
                snprintf(sz, sizeof(sz), "band not blue at (%d, %d): %06lX", x, y, (unsigned long)c);
                faults.push_back(sz);
            }
        }
    for (int x = xGround; x < xRight; x += 5)
        for (int y = 35; y < 59; y += 4) {
            const COLORREF c = ComposedPixel(Dlg, x, y);
            if (ContrastRatio(crTitle, c) < 4.5) {
                snprintf(sz, sizeof(sz), "title ground too dark at (%d, %d): %06lX", x, y, (unsigned long)c);
                faults.push_back(sz);
            }
        }
    return faults;
}

// The rectangle of a child control in its dialog's client coordinates.
inline RECT ChildRect(HWND hDialog, UINT uID) {
    RECT rc = {};
    HWND hChild = GetDlgItem(hDialog, uID);
    if (hChild == nullptr) return rc;
    GetWindowRect(hChild, &rc);
    MapWindowPoints(nullptr, hDialog, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

inline int Area(const RECT& rc) { return (rc.right - rc.left) * (rc.bottom - rc.top); }

}  // namespace zqtest
