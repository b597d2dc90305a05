// Skinned combo boxes: CSkinComboBox (the system combo with a flat frame and
// a drop button from bitmap 1027 of Controls) and CTransComboBox (box and
// drop button from PNG pictures of the caller, over the parent's pixels),
// each with its edit child subclassed.
//
// Button frames: 0 normal, 1 dropped, 3 hot, 4 disabled (frame 2 unused).
#pragma once
#include "framework/FwCtrl.h"
#include "controls/SkinImage.h"
#include "controls/SkinResourceManager.h"

// The frame of the drop button: the first of disabled, dropped, hot.
CONTROLS_API int ComboButtonFrame(bool bEnabled, bool bDropped, bool bHot);

class CONTROLS_CLASS CSkinComboEdit : public CEdit {
public:
    CSkinComboEdit();
    ~CSkinComboEdit() override;
    bool IsHovering() const { return m_bHovering; }

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();

    bool m_bHovering;

    DECLARE_MESSAGE_MAP()
};

class CONTROLS_CLASS CSkinComboBox : public CComboBox {
public:
    CSkinComboBox();
    ~CSkinComboBox() override;

    CSkinComboEdit& GetComboEdit() { return m_SkinComboEdit; }

protected:
    void PreSubclassWindow() override;
    void AttachEdit();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnNcDestroy();

    COLORREF m_crFrame;
    COLORREF m_crNormalFrame;
    CSkinImageEX m_ImageButton;
    bool m_bHovering;
    CSkinComboEdit m_SkinComboEdit;

    DECLARE_MESSAGE_MAP()
};

// The pictures and text colour of a transparent combo box.
struct tagComboBoxAttr {
    HINSTANCE hResInstance;
    COLORREF crTextColor;
    const wchar_t* pszBoxName;
    const wchar_t* pszButtonName;   // five frames side by side
};

class CONTROLS_CLASS CTransComboEdit : public CEdit {
public:
    CTransComboEdit();
    ~CTransComboEdit() override;
    bool IsHovering() const { return m_bHovering; }

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnUpdate();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    bool m_bHovering;

    DECLARE_MESSAGE_MAP()
};

class CONTROLS_CLASS CTransComboBox : public CComboBox {
public:
    CTransComboBox();
    ~CTransComboBox() override;

    // Loads the pictures and sizes the box (and its list) to the box picture.
    void SetSkinAttribute(tagComboBoxAttr& Attr);
    CTransComboEdit& GetComboEdit() { return m_TransComboEdit; }

protected:
    void PreSubclassWindow() override;
    void AttachEdit();
    void FitToBox(UINT uExtraFlags);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnNcDestroy();
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    // The owner sees these notifications too.
    afx_msg BOOL OnFocusChange();
    afx_msg BOOL OnSelectionChange();

    tagComboBoxAttr m_ComboAttr;
    CPngImage m_ImageBox;
    CPngImage m_ImageButton;
    bool m_bHovering;
    CTransComboEdit m_TransComboEdit;

    DECLARE_MESSAGE_MAP()
};
