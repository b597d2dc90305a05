// CFadeStripButton: what the glass and transparent buttons share: a
// three-frame GDI+ strip (normal, hover, pressed), its loading and sizing,
// and the hover highlight that fades in and out.
#pragma once
#include "framework/FwCtrl.h"
#include "controls/ControlsExport.h"

namespace Gdiplus {
class Graphics;
class Image;
class Rect;
}

class CONTROLS_CLASS CFadeStripButton : public CButton {
public:
    enum { IDT_FADE_OUT = 1, IDT_FADE_IN = 2 };

    CFadeStripButton();
    ~CFadeStripButton() override;

    // A strip file; false for a null name (an unreadable file still counts).
    bool SetButtonImage(const wchar_t* pszFileName, bool bKeepOwnSize);
    // A resource of type "PNG"; false when it cannot be read as an image.
    bool SetButtonImage(HINSTANCE hInstance, const wchar_t* pszResourceName, bool bKeepOwnSize);
    // One frame's size (a third of the strip's width); false without a
    // usable strip or a window.
    virtual bool FixButtonSize();

    bool IsHovering() const { return m_bHovering; }
    bool IsFading() const { return m_bFading; }
    int GetHighlightAlpha() const { return m_nAlpha; }

protected:
    // Owner-drawn style, on subclassing and on creation.
    virtual void SetupControl();
    void PreSubclassWindow() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);

    // Reading the status resets it, as GDI+ does.
    bool HasUsableImage() const;
    void TakeStrip(Gdiplus::Image* pImage, bool bKeepOwnSize);
    // The highlight over frame 0 while hovering or fading: frame 2 when
    // pressed, else frame 1 at the highlight's alpha.
    void DrawHighlight(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rcDest, bool bPressed);

    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    bool m_bKeepOwnSize;
    bool m_bHovering;
    bool m_bFading;
    int m_nAlpha;
    Gdiplus::Image* m_pImage;
};
