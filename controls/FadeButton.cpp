// The fading three-frame strip buttons' common part.
#include "controls/FadeButton.h"
#include "controls/ButtonAide.h"
#include "controls/SkinStream.h"
#include "framework/FwGdiPlus.h"
#include <objidl.h>
#include <gdiplus.h>

// Turns mouse and timer messages into a highlight level that DrawHighlight paints over a picture
// of three frames side by side. Both SetButtonImage overloads hand their picture to TakeStrip,
// which owns it from then on. The first mouse move over the button starts a fade, timer ticks step
// m_nAlpha, and leaving starts the way back; m_bFading keeps the highlight drawn after m_bHovering
// has gone false. A derived class draws frame 0 itself and must check HasUsableImage before
// calling DrawHighlight, which uses m_pImage unchecked.
BEGIN_MESSAGE_MAP(CFadeStripButton, CButton)
    ON_WM_CREATE()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CFadeStripButton::CFadeStripButton()
    : m_bKeepOwnSize(true), m_bHovering(false), m_bFading(false), m_nAlpha(0), m_pImage(nullptr) {}

CFadeStripButton::~CFadeStripButton() {
    try {
        delete m_pImage;
    } catch (...) {
    }
    m_pImage = nullptr;
}

void CFadeStripButton::SetupControl() { MakeOwnerDrawn(m_hWnd); }

void CFadeStripButton::PreSubclassWindow() {
    CButton::PreSubclassWindow();
    SetupControl();
}

// A control made with Create passes through both PreSubclassWindow and here, while one subclassed
// from a dialog template has had its WM_CREATE already and gets only the former.
int CFadeStripButton::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CButton::OnCreate(lpCreateStruct) == -1) return -1;
    SetupControl();
    return 0;
}

bool CFadeStripButton::HasUsableImage() const {
    return m_pImage != nullptr && m_pImage->GetLastStatus() == Gdiplus::Ok;
}

// Takes ownership of pImage and frees the previous strip. The size is fixed only after the new
// picture is in place, since FixButtonSize measures m_pImage.
void CFadeStripButton::TakeStrip(Gdiplus::Image* pImage, bool bKeepOwnSize) {
    delete m_pImage;
    m_pImage = pImage;
    m_bKeepOwnSize = bKeepOwnSize;
    if (!m_bKeepOwnSize) FixButtonSize();
    if (m_hWnd != nullptr) Invalidate(FALSE);
    // Cleared so that the next mouse move counts as a fresh entry and starts the fade again.
    m_bHovering = false;
}

bool CFadeStripButton::SetButtonImage(const wchar_t* pszFileName, bool bKeepOwnSize) {
    if (pszFileName == nullptr || !AfxEnsureGdiPlus()) return false;
    TakeStrip(new Gdiplus::Image(pszFileName), bKeepOwnSize);
    return true;
}

bool CFadeStripButton::SetButtonImage(HINSTANCE hInstance, const wchar_t* pszResourceName, bool bKeepOwnSize) {
    if (pszResourceName == nullptr || !AfxEnsureGdiPlus()) return false;
    IStream* pStream = CreateResourceStream(hInstance, pszResourceName, L"PNG");
    if (pStream == nullptr) return false;
    Gdiplus::Image* pImage = new Gdiplus::Image(pStream);
    pStream->Release();  // the image keeps its own reference
    // Checked before TakeStrip, so a resource that does not decode leaves the old strip in use.
    if (pImage->GetLastStatus() != Gdiplus::Ok) {
        delete pImage;
        return false;
    }
    TakeStrip(pImage, bKeepOwnSize);
    return true;
}

// A 300 by 40 strip gives a button of 100 by 40; the position and the Z order stay.
bool CFadeStripButton::FixButtonSize() {
    if (!HasUsableImage() || m_hWnd == nullptr) return false;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, (int)m_pImage->GetWidth() / 3, (int)m_pImage->GetHeight(),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

void CFadeStripButton::DrawHighlight(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rcDest, bool bPressed) {
    if (!m_bHovering && !m_bFading) return;
    const int w = (int)m_pImage->GetWidth() / 3;
    const int h = (int)m_pImage->GetHeight();
    if (bPressed) {
        graphics.DrawImage(m_pImage, rcDest, 2 * w, 0, w, h, Gdiplus::UnitPixel);
    } else if (m_nAlpha >= 255) {
        graphics.DrawImage(m_pImage, rcDest, w, 0, w, h, Gdiplus::UnitPixel);
    } else {
        // Only the alpha row differs from the identity matrix: m_nAlpha is scaled to 0..1, so 128
        // gives about 0.5 and frame 1 is mixed half and half over what is drawn already.
        Gdiplus::ColorMatrix matrix = {{{1, 0, 0, 0, 0},
                                        {0, 1, 0, 0, 0},
                                        {0, 0, 1, 0, 0},
                                        {0, 0, 0, (Gdiplus::REAL)(m_nAlpha * 0.003921569), 0},
                                        {0, 0, 0, 0, 1}}};
        Gdiplus::ImageAttributes attributes;
        attributes.SetColorMatrix(&matrix, Gdiplus::ColorMatrixFlagsDefault, Gdiplus::ColorAdjustTypeBitmap);
        graphics.DrawImage(m_pImage, rcDest, w, 0, w, h, Gdiplus::UnitPixel, &attributes);
    }
}

void CFadeStripButton::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_bHovering) {
        m_bHovering = true;
        TrackLeave(m_hWnd);
        BeginHoverFade(m_hWnd, m_nAlpha, m_bFading);
    }
    CButton::OnMouseMove(nFlags, point);
}

void CFadeStripButton::OnMouseLeave() {
    m_bHovering = false;
    EndHoverFade(m_hWnd, m_bFading);
}

void CFadeStripButton::OnTimer(UINT_PTR nIDEvent) {
    // A timer that is not one of the fade's goes on to CButton.
    if (!StepHoverFade(m_hWnd, nIDEvent, m_nAlpha, m_bFading)) CButton::OnTimer(nIDEvent);
}

BOOL CFadeStripButton::OnEraseBkgnd(CDC* pDC) {
    Invalidate(FALSE);
    UpdateWindow();
    return TRUE;
}
