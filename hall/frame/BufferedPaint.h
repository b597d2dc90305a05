// Double-buffered painting of the lobby's windows: Draw(memory DC, client
// rectangle) paints into a bitmap of the client size, whose clip box is then
// copied to the screen.
#pragma once
#include "framework/framework.h"
#include <algorithm>

template <class DRAW>
void PaintBuffered(CWnd* pWnd, COLORREF crBack, DRAW Draw) {
    CPaintDC dc(pWnd);
    CRect rcClient;
    pWnd->GetClientRect(&rcClient);
    CDC memDC;
    memDC.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, std::max(1, (int)rcClient.Width()), std::max(1, (int)rcClient.Height()));
    CBitmap* pOld = memDC.SelectObject(&bitmap);
    memDC.FillSolidRect(&rcClient, crBack);
    Draw(memDC, rcClient);
    CRect rcClip;
    dc.GetClipBox(&rcClip);
    dc.BitBlt(rcClip.left, rcClip.top, rcClip.Width(), rcClip.Height(), &memDC, rcClip.left, rcClip.top, SRCCOPY);
    memDC.SelectObject(pOld);
}
