// A glass dialog's composed buffer against its background drawn alone: what
// DrawView and the children added (for tests that link Controls).
#pragma once
#include "controls/GlassDialog.h"
#include <objidl.h>
#include <gdiplus.h>
#include <vector>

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
