// The chip buttons of the ox view: owner-drawn buttons that draw one frame
// of a five-frame PNG strip by their state.
#pragma once
#include "framework/framework.h"
#include "framework/FwCtrl.h"
#include "controls/SkinImage.h"

// Frames of the strip, left to right.
enum enJettonFrame {
    JETTON_FRAME_NORMAL = 0,
    JETTON_FRAME_PRESSED = 1,
    JETTON_FRAME_FOCUS = 2,
    JETTON_FRAME_HOVER = 3,
    JETTON_FRAME_DISABLED = 4,
    JETTON_FRAME_COUNT = 5,
};

class CJettonButton : public CButton {
public:
    CJettonButton();
    ~CJettonButton() override;

    // Replaces the strip with the named PNG resource; unless bKeepSize the
    // button takes one frame's size (its place kept).
    bool SetButtonImage(HINSTANCE hInstance, const wchar_t* pszResourceName, bool bKeepSize);

    // The frame a paint with these owner-draw state bits shows: disabled,
    // pressed, hovered, focused, else normal.
    int GetStateFrame(UINT uItemState) const;
    bool IsHovering() const { return m_cbHover != 0; }

protected:
    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void SetupControl();
    void RepaintNow();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

    CPngImage m_ImageButton;
    BYTE m_cbKeepSize;
    BYTE m_cbHover;
};
