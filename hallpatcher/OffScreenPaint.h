// WM_PAINT through an off-screen bitmap of the client size: filled with one
// colour, drawn on by the caller, then copied to the window in one piece.
#pragma once
#include "framework/framework.h"
#include <algorithm>

template <class Draw> void PaintOffScreen(CWnd* pWnd, COLORREF crBack, Draw DrawOn) {
    CPaintDC dcPaint(pWnd);
    CRect rcClient;
    pWnd->GetClientRect(&rcClient);
    CDC dcMemory;
    dcMemory.CreateCompatibleDC(&dcPaint);
    CBitmap Bitmap;
    Bitmap.CreateCompatibleBitmap(&dcPaint, std::max(1, rcClient.Width()), std::max(1, rcClient.Height()));
    CBitmap* pOldBitmap = dcMemory.SelectObject(&Bitmap);
    dcMemory.FillSolidRect(&rcClient, crBack);
    DrawOn(&dcMemory, rcClient);
    dcPaint.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &dcMemory, 0, 0, SRCCOPY);
    dcMemory.SelectObject(pOldBitmap);
}
