// Fading owner-drawn buttons: CGlassButton (a three-frame GDI+ strip, normal,
// hover and pressed, drawn off-screen over black; made for glass dialogs,
// which compose their children through WM_PRINT) and CGradientButton (a
// five-frame PNG strip blended over its parent's pixels through the paint
// hooker; the hover frame cross-fades with the normal one).
#pragma once
#include "framework/FwCtrl.h"
#include "controls/ControlsExport.h"
#include "controls/SkinImage.h"

namespace Gdiplus {
class Image;
}

class CONTROLS_CLASS CGlassButton : public CButton {
public:
    enum { IDT_FADE_OUT = 1, IDT_FADE_IN = 2 };

    CGlassButton();
    ~CGlassButton() override;

    bool SetButtonImage(const wchar_t* pszFileName, bool bKeepOwnSize);
    // A resource of type "PNG".
    bool SetButtonImage(HINSTANCE hInstance, const wchar_t* pszResourceName, bool bKeepOwnSize);
    bool FixButtonSize();

    bool IsHovering() const { return m_bHovering; }
    bool IsFading() const { return m_bFading; }
    int GetHighlightAlpha() const { return m_nAlpha; }

protected:
    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    bool HasUsableImage();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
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

class CONTROLS_CLASS CGradientButton : public CButton {
public:
    enum { IDT_FADE_OUT = 1, IDT_FADE_IN = 2 };

    CGradientButton();
    ~CGradientButton() override;

    // Both report true also when the picture could not be loaded.
    bool SetButtonImage(const wchar_t* pszFileName, bool bKeepOwnSize);
    bool SetButtonImage(HINSTANCE hInstance, const wchar_t* pszResourceName, bool bKeepOwnSize);
    bool FixButtonSize();

    bool IsHovering() const { return m_bHovering; }
    bool IsFading() const { return m_bFading; }
    int GetHighlightAlpha() const { return m_nAlpha; }

protected:
    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void SetupControl();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    bool m_bKeepOwnSize;
    bool m_bHovering;
    bool m_bFading;
    int m_nAlpha;
    CPngImage m_ImageButton;
};
