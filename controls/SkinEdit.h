// Skinned edits. The look of the colour edits lives in the attribute objects
// below (defined with the other attributes in SkinResourceManager.cpp).
//
// CSkinEdit and CSkinEditEX colour text and background by focus (the second
// also paints a two-line border); CTransEdit draws over a PNG background and
// the parent's pixels and paints its own text; CEditWithButton adds an image
// button at the right end that sends a message of the caller's choice.
#pragma once
#include "framework/FwCtrl.h"
#include "controls/SkinImage.h"
#include "controls/SkinResourceManager.h"

class CONTROLS_CLASS CSkinEdit : public CEdit {
public:
    CSkinEdit();
    ~CSkinEdit() override;

    static CSkinEditAttribute* GetSkinAttribute() { return &m_SkinAttribute; }
    static CSkinEditAttribute m_SkinAttribute;

protected:
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);

    bool m_bFocus;

    DECLARE_MESSAGE_MAP()
};

class CONTROLS_CLASS CSkinEditEX : public CEdit {
public:
    CSkinEditEX();
    ~CSkinEditEX() override;

    // The second edit attribute: never loaded by LoadSkinResource.
    static CSkinEditAttribute* GetSkinAttribute() { return &m_SkinAttributeEX; }
    static CSkinEditAttribute m_SkinAttributeEX;

protected:
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg void OnNcPaint();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);

    bool m_bFocus;

    DECLARE_MESSAGE_MAP()
};

// The background and text of a transparent edit, filled by the caller.
struct tagEditAttr {
    HINSTANCE hResInstance;
    const wchar_t* pszBackground;
    COLORREF crTextColor;
    int nHorzMargin;
    int nVertMargin;
};

class CONTROLS_CLASS CTransEdit : public CEdit {
public:
    CTransEdit();
    ~CTransEdit() override;

    // Loads the background and sizes the edit to it; the margins take effect
    // at the next OnCreate.
    void SetSkinAttribute(tagEditAttr& Attr);
    // Called by a derived class from its creation handler.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    const tagEditAttr& GetSkinAttribute() const { return m_EditAttr; }

    // Sets the formatting rectangle; a single-line edit that ignores it (a
    // style changed after creation) gets the left and right margins instead.
    void SetFormatRect(const CRect& rcFormat);

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // The client rectangle less the margins, never inverted.
    CRect InnerRect();
    void DrawEditText(CDC* pDC);

    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnUpdate();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    afx_msg void OnSize(UINT nType, int cx, int cy);

    tagEditAttr m_EditAttr;
    CPngImage m_ImageBack;
    bool m_bFormatted;   // OnCreate has set the formatting rectangle

    DECLARE_MESSAGE_MAP()
};

class CONTROLS_CLASS CEditWithButton : public CTransEdit {
public:
    CEditWithButton();
    ~CEditWithButton() override;

    // A strip of five frames (0 normal, 1 hot, 2 pressed); a click released
    // on it sends uMessage (0, 0) to the owner, or the parent without one.
    void SetButtonInfo(HINSTANCE hResInstance, const wchar_t* pszResourceName, UINT uMessage);
    CRect GetButtonRect() const { return CRect(m_rcButton); }

protected:
    void ComputeButtonRect();
    void PlaceButtonAndText();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnPaint();

    UINT m_uMessage;
    CPngImage m_ImageButton;
    RECT m_rcButton;
    bool m_bHot;
    bool m_bPressed;

    DECLARE_MESSAGE_MAP()
};
