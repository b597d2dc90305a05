// WM_PAINT through an off-screen bitmap of the client size: draw into
// GetDC(), the clip box goes to the screen when the object ends.
#pragma once
#include "framework/framework.h"
#include <algorithm>

class CBufferedPaint {
public:
    explicit CBufferedPaint(CWnd* pWnd) : m_PaintDC(pWnd), m_pOldBitmap(nullptr) {
        pWnd->GetClientRect(&m_rcClient);
        m_BufferDC.CreateCompatibleDC(&m_PaintDC);
        m_Bitmap.CreateCompatibleBitmap(&m_PaintDC, std::max(1, (int)m_rcClient.Width()),
                                        std::max(1, (int)m_rcClient.Height()));
        m_pOldBitmap = m_BufferDC.SelectObject(&m_Bitmap);
    }
    ~CBufferedPaint() {
        CRect rcClip;
        m_PaintDC.GetClipBox(&rcClip);
        m_PaintDC.BitBlt(rcClip.left, rcClip.top, rcClip.Width(), rcClip.Height(), &m_BufferDC, rcClip.left,
                         rcClip.top, SRCCOPY);
        m_BufferDC.SelectObject(m_pOldBitmap);
    }
    CBufferedPaint(const CBufferedPaint&) = delete;
    CBufferedPaint& operator=(const CBufferedPaint&) = delete;

    CDC* GetDC() { return &m_BufferDC; }
    const CRect& GetClientRect() const { return m_rcClient; }

private:
    CPaintDC m_PaintDC;
    CDC m_BufferDC;
    CBitmap m_Bitmap;
    CBitmap* m_pOldBitmap;
    CRect m_rcClient;
};

// The same as one call: the buffer is filled with crBack, then
// Draw(memory DC, client rectangle) paints into it.
template <class DRAW>
void PaintBuffered(CWnd* pWnd, COLORREF crBack, DRAW Draw) {
    CBufferedPaint Paint(pWnd);
    Paint.GetDC()->FillSolidRect(&Paint.GetClientRect(), crBack);
    Draw(*Paint.GetDC(), Paint.GetClientRect());
}
