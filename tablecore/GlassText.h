// The notice windows' helpers: GDI+ text (CGlassDialogBase::DrawTextW) in a
// given GDI font on a glass composition, and placing in the main window.
#pragma once
#include "framework/framework.h"
#include "controls/GlassDialog.h"
#include <objidl.h>
#include <gdiplus.h>

// A device context borrowed from a GDI+ graphics, with a font selected while
// it lives.
class CGlassTextDC : public CDC {
public:
    CGlassTextDC(Gdiplus::Graphics& graphics, HFONT hFont) : m_Graphics(graphics), m_hOldFont(nullptr) {
        m_hDC = graphics.GetHDC();
        if (m_hDC != nullptr && hFont != nullptr) m_hOldFont = ::SelectObject(m_hDC, hFont);
    }
    ~CGlassTextDC() override {
        if (m_hDC == nullptr) return;
        if (m_hOldFont != nullptr) ::SelectObject(m_hDC, m_hOldFont);
        m_Graphics.ReleaseHDC(m_hDC);
        m_hDC = nullptr;
    }
    void UseFont(HFONT hFont) {
        if (m_hDC == nullptr || hFont == nullptr) return;
        HGDIOBJ hOld = ::SelectObject(m_hDC, hFont);
        if (m_hOldFont == nullptr) m_hOldFont = hOld;
    }

private:
    Gdiplus::Graphics& m_Graphics;
    HGDIOBJ m_hOldFont;
};

// Glass text alignments and styles of CGlassDialogBase::DrawTextW.
enum { GLASS_TEXT_REGULAR = 0, GLASS_TEXT_BOLD = 1 };
enum { GLASS_ALIGN_LEFT = 0, GLASS_ALIGN_CENTER = 1, GLASS_ALIGN_RIGHT = 2 };

// Moves a notice window to a rectangle in the main window's client area
// (screen coordinates without a main window) and shows it unactivated.
inline void PlaceInMainWindow(CWnd& Wnd, const CRect& rcInFrame) {
    CRect rcScreen = rcInFrame;
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd != nullptr && pMainWnd->GetSafeHwnd() != nullptr) pMainWnd->ClientToScreen(&rcScreen);
    Wnd.SetWindowPos(nullptr, rcScreen.left, rcScreen.top, rcScreen.Width(), rcScreen.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}
