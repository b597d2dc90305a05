// The glass button (GDI+ strip over black, drawn off-screen) and the gradient
// button (PNG strip over the parent's pixels, cross-fading hover).
#include "controls/GlassButton.h"
#include "controls/ButtonAide.h"
#include "controls/PaintHooker.h"
#include "controls/SkinStream.h"
#include "framework/FwGdiPlus.h"
#include <objidl.h>
#include <gdiplus.h>

// ---------------------------------------------------------------------------
// CGlassButton

BEGIN_MESSAGE_MAP(CGlassButton, CButton)
    ON_WM_CREATE()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CGlassButton::CGlassButton()
    : m_bKeepOwnSize(true), m_bHovering(false), m_bFading(false), m_nAlpha(0), m_pImage(nullptr) {}

// The strip belongs to the button. Deleting null is harmless, so a button that never got a picture
// needs no test.
CGlassButton::~CGlassButton() {
    try {
        delete m_pImage;
    } catch (...) {
    }
    m_pImage = nullptr;
}

void CGlassButton::PreSubclassWindow() {
    CButton::PreSubclassWindow();
    MakeOwnerDrawn(m_hWnd);
}

// Create reaches both PreSubclassWindow and this handler, a subclassed template control only
// PreSubclassWindow; setting the style in both covers either route.
int CGlassButton::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CButton::OnCreate(lpCreateStruct) == -1) return -1;
    MakeOwnerDrawn(m_hWnd);
    return 0;
}

bool CGlassButton::HasUsableImage() {
    // Reading the status resets it, as GDI+ does.
    return m_pImage != nullptr && m_pImage->GetLastStatus() == Gdiplus::Ok;
}

// The picture's status is not checked here: an unreadable file still replaces the old strip and
// returns true, and DrawItem then falls back to the system face.
bool CGlassButton::SetButtonImage(const wchar_t* pszFileName, bool bKeepOwnSize) {
    if (pszFileName == nullptr || !AfxEnsureGdiPlus()) return false;
    m_bKeepOwnSize = bKeepOwnSize;
    delete m_pImage;
    m_pImage = new Gdiplus::Image(pszFileName);
    // Must follow the assignment of m_pImage, because FixButtonSize measures the new strip.
    if (!m_bKeepOwnSize) FixButtonSize();
    if (m_hWnd != nullptr) Invalidate(FALSE);
    // The next mouse move then counts as a new entry and starts the fade again.
    m_bHovering = false;
    return true;
}

// Unlike the file overload, this one decodes first and swaps afterwards, so on failure the old
// strip stays. bKeepOwnSize is stored even then.
bool CGlassButton::SetButtonImage(HINSTANCE hInstance, const wchar_t* pszResourceName, bool bKeepOwnSize) {
    m_bKeepOwnSize = bKeepOwnSize;
    if (pszResourceName == nullptr || !AfxEnsureGdiPlus()) return false;
    IStream* pStream = CreateResourceStream(hInstance, pszResourceName, L"PNG");
    if (pStream == nullptr) return false;
    Gdiplus::Image* pImage = new Gdiplus::Image(pStream);
    pStream->Release();  // the image keeps its own reference
    if (pImage->GetLastStatus() != Gdiplus::Ok) {
        delete pImage;
        return false;
    }
    delete m_pImage;
    m_pImage = pImage;
    if (!m_bKeepOwnSize) FixButtonSize();
    if (m_hWnd != nullptr) Invalidate(FALSE);
    m_bHovering = false;
    return true;
}

// The frames lie side by side, so a 240 by 30 strip makes the button 80 by 30. Before the window
// exists nothing is resized and the result is false.
bool CGlassButton::FixButtonSize() {
    if (!HasUsableImage() || m_hWnd == nullptr) return false;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, (int)m_pImage->GetWidth() / 3, (int)m_pImage->GetHeight(),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

// Draws frame 0 stretched to the client area, puts the highlight on top, and copies the finished
// picture to the screen in one step so that the layers are never seen being built up.
void CGlassButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    HDC hDC = lpDrawItemStruct->hDC;
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    const bool bPressed = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    if (!HasUsableImage()) {
        DrawSystemFace(hDC, rcClient, bPressed);
        return;
    }
    HDC hMemDC = ::CreateCompatibleDC(hDC);
    // Made from hDC and not from hMemDC: a new memory DC holds a monochrome bitmap, and one
    // compatible with it would have no colours.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hDC, rcClient.Width(), rcClient.Height());
    HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
    {
        // The inner block ends the Graphics object before the BitBlt, so that all GDI+ drawing has
        // reached the bitmap by then.
        Gdiplus::Graphics graphics(hMemDC);
        const int w = (int)m_pImage->GetWidth() / 3;
        const int h = (int)m_pImage->GetHeight();
        const Gdiplus::Rect rcDest(0, 0, rcClient.Width(), rcClient.Height());
        Gdiplus::SolidBrush black(Gdiplus::Color(0xFF000000));
        // The strip may have transparent pixels, and a new bitmap's contents are undefined; the
        // fill gives them a known ground.
        graphics.FillRectangle(&black, rcDest);
        graphics.DrawImage(m_pImage, rcDest, 0, 0, w, h, Gdiplus::UnitPixel);
        if (m_bHovering || m_bFading) {
            // The pressed frame is reached only while hovering or fading. A press from the
            // keyboard with the mouse elsewhere shows frame 0.
            if (bPressed) {
                graphics.DrawImage(m_pImage, rcDest, 2 * w, 0, w, h, Gdiplus::UnitPixel);
            } else if (m_nAlpha >= 255) {
                graphics.DrawImage(m_pImage, rcDest, w, 0, w, h, Gdiplus::UnitPixel);
            } else {
                // An identity matrix except for alpha, which is m_nAlpha divided by 255: at 51 the
                // hover frame is laid on with a fifth of its own opacity.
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
    }
    ::BitBlt(hDC, rcClient.left, rcClient.top, rcClient.Width(), rcClient.Height(), hMemDC, 0, 0, SRCCOPY);
    ::SelectObject(hMemDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMemDC);
}

// Only the first move after an entry does anything extra. Without the m_bHovering test each move
// would begin the fade anew.
void CGlassButton::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_bHovering) {
        m_bHovering = true;
        Invalidate(FALSE);
        TrackLeave(m_hWnd);
        BeginHoverFade(m_hWnd, m_nAlpha, m_bFading);
    }
    CButton::OnMouseMove(nFlags, point);
}

// m_bFading, not m_bHovering, keeps DrawItem painting the highlight while it fades out.
void CGlassButton::OnMouseLeave() {
    m_bHovering = false;
    EndHoverFade(m_hWnd, m_bFading);
}

void CGlassButton::OnTimer(UINT_PTR nIDEvent) {
    if (!StepHoverFade(m_hWnd, nIDEvent, m_nAlpha, m_bFading)) CButton::OnTimer(nIDEvent);
}

BOOL CGlassButton::OnEraseBkgnd(CDC* pDC) {
    Invalidate(FALSE);
    UpdateWindow();
    return TRUE;
}

// ---------------------------------------------------------------------------
// CGradientButton

BEGIN_MESSAGE_MAP(CGradientButton, CButton)
    ON_WM_CREATE()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CGradientButton::CGradientButton() : m_bKeepOwnSize(true), m_bHovering(false), m_bFading(false), m_nAlpha(0) {}

CGradientButton::~CGradientButton() {}

// Runs from PreSubclassWindow and again from OnCreate when the control is made with Create, so
// whatever is added here must stand being done twice.
void CGradientButton::SetupControl() {
    MakeOwnerDrawn(m_hWnd);
    CPaintHooker::Hook(m_hWnd);
}

void CGradientButton::PreSubclassWindow() {
    CButton::PreSubclassWindow();
    SetupControl();
}

int CGradientButton::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CButton::OnCreate(lpCreateStruct) == -1) return -1;
    SetupControl();
    return 0;
}

// The old picture is destroyed before the new one is loaded. If loading fails the button has no
// picture, and DrawItem shows the system face.
bool CGradientButton::SetButtonImage(const wchar_t* pszFileName, bool bKeepOwnSize) {
    if (pszFileName == nullptr) return false;
    m_bKeepOwnSize = bKeepOwnSize;
    m_ImageButton.DestroyImage();
    m_ImageButton.LoadImageW(pszFileName);
    if (!m_bKeepOwnSize) FixButtonSize();
    if (m_hWnd != nullptr) Invalidate(FALSE);
    m_bHovering = false;
    return true;
}

bool CGradientButton::SetButtonImage(HINSTANCE hInstance, const wchar_t* pszResourceName, bool bKeepOwnSize) {
    m_bKeepOwnSize = bKeepOwnSize;
    m_ImageButton.DestroyImage();
    m_ImageButton.LoadImageW(hInstance, pszResourceName);
    if (!m_bKeepOwnSize) FixButtonSize();
    if (m_hWnd != nullptr) Invalidate(FALSE);
    m_bHovering = false;
    return true;
}

// The strip has five frames here, not three: 500 by 30 gives a button of 100 by 30.
bool CGradientButton::FixButtonSize() {
    if (m_ImageButton.IsNull() || m_hWnd == nullptr) return false;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, m_ImageButton.GetWidth() / 5, m_ImageButton.GetHeight(),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

// Chooses one of five frames: 0 normal, 1 pressed, 2 focused, 3 hovered, 4 disabled. Frames are
// drawn at their own size from the top left corner, not stretched to the client area as in
// CGlassButton.
void CGradientButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    HDC hDC = lpDrawItemStruct->hDC;
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    const UINT uState = lpDrawItemStruct->itemState;
    if (m_ImageButton.IsNull()) {
        DrawSystemFace(hDC, rcClient, (uState & ODS_SELECTED) != 0);
        return;
    }
    const int w = m_ImageButton.GetWidth() / 5;
    const int h = m_ImageButton.GetHeight();
    const bool bDisabled = (uState & ODS_DISABLED) != 0;
    int nFrame = 0;
    // The order of the tests is the priority: a disabled button shows frame 4 whatever else holds,
    // a press beats hovering, and hovering beats the focus.
    if (bDisabled)
        nFrame = 4;
    else if (uState & ODS_SELECTED)
        nFrame = 1;
    else if (m_bHovering)
        nFrame = 3;
    else if (uState & ODS_FOCUS)
        nFrame = 2;
    // While fading, the frame chosen above is passed over and frames 0 and 3 are mixed with
    // weights that add up to 255: m_nAlpha 64 gives 191 for normal and 64 for hover. At 0 and 255
    // a single frame is enough, so those go to the plain draw below.
    if (m_bFading && !bDisabled && m_nAlpha != 0 && m_nAlpha != 255) {
        CImage* pImage = m_ImageButton.GetImage();
        pImage->AlphaBlend(hDC, 0, 0, w, h, 0, 0, w, h, (BYTE)(255 - m_nAlpha));
        pImage->AlphaBlend(hDC, 0, 0, w, h, 3 * w, 0, w, h, (BYTE)m_nAlpha);
        return;
    }
    m_ImageButton.DrawImage(CDC::FromHandle(hDC), 0, 0, w, h, nFrame * w, 0);
}

void CGradientButton::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_bHovering && IsWindowEnabled()) {
        m_bHovering = true;
        TrackLeave(m_hWnd);
        BeginHoverFade(m_hWnd, m_nAlpha, m_bFading);
    }
    CButton::OnMouseMove(nFlags, point);
}

void CGradientButton::OnMouseLeave() {
    if (!IsWindowEnabled()) return;
    // DrawItem does not mix at exactly 255. Taking one off a full highlight gives 254, so the
    // first paint of the fade-out is already a mix and not the plain normal frame.
    m_nAlpha -= 1;
    m_bHovering = false;
    EndHoverFade(m_hWnd, m_bFading);
}

void CGradientButton::OnTimer(UINT_PTR nIDEvent) {
    if (!StepHoverFade(m_hWnd, nIDEvent, m_nAlpha, m_bFading)) CButton::OnTimer(nIDEvent);
}

// Reports the background as erased without painting, so the pixels underneath are not covered by a
// brush before the strip is blended over them.
BOOL CGradientButton::OnEraseBkgnd(CDC* pDC) { return TRUE; }

void CGradientButton::OnLButtonDown(UINT nFlags, CPoint point) {
    CButton::OnLButtonDown(nFlags, point);
    // Ends a running fade after CButton has handled the press; otherwise DrawItem would keep
    // mixing frames 0 and 3 and never reach the pressed frame.
    m_bFading = false;
    m_nAlpha = 255;
    Invalidate(FALSE);
    UpdateWindow();
}

void CGradientButton::OnLButtonUp(UINT nFlags, CPoint point) {
    CButton::OnLButtonUp(nFlags, point);
    m_bFading = false;
    // Full highlight: if the mouse is still over the button it shows frame 3 at once, and a later
    // leave fades from there.
    m_nAlpha = 255;
    Invalidate(FALSE);
    UpdateWindow();
}
