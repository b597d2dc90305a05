// Skinned top-level windows: CSkinDialog and CSkinDialogEx (dialogs with the
// painted caption of CSkinWndObject), CSkinFrameWnd (the same for a frame),
// and CRgnDialog (a rounded dialog painted from the frame bitmaps, with
// close and minimise buttons, dragged by a press anywhere).
#pragma once
#include "framework/FwDialog.h"
#include "controls/ControlsExport.h"
#include "controls/SkinButton.h"
#include "controls/SkinWndObject.h"

// The message handlers CSkinDialog and CSkinFrameWnd share, around their
// CSkinWndObject.
#define SKIN_WND_HANDLER_DECLS()                                             \
    afx_msg void OnPaint();                                                  \
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);                                     \
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);         \
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);  \
    afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);              \
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);                     \
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);                   \
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);                     \
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);                 \
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);                   \
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);                     \
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);                 \
    afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);          \
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);                    \
    afx_msg LRESULT OnSetTextMessage(WPARAM wParam, LPARAM lParam);

class CONTROLS_CLASS CSkinDialog : public CDialog, public CSkinWndObject {
public:
    CSkinDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CSkinDialog() override;

    BOOL OnInitDialog() override;

protected:
    SKIN_WND_HANDLER_DECLS()
    DECLARE_MESSAGE_MAP()
};

// With a light band inside the caption and a rounded inner border.
class CONTROLS_CLASS CSkinDialogEx : public CSkinDialog {
public:
    CSkinDialogEx(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CSkinDialogEx() override;

    void DrawCaption(CDC* pDC);
    void DrawBackGround(CDC* pDC);
    void DrawBorder(CDC* pDC);

protected:
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

class CONTROLS_CLASS CSkinFrameWnd : public CFrameWnd, public CSkinWndObject {
    DECLARE_DYNCREATE(CSkinFrameWnd)
public:
    CSkinFrameWnd();
    ~CSkinFrameWnd() override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    SKIN_WND_HANDLER_DECLS()
    DECLARE_MESSAGE_MAP()
};

#undef SKIN_WND_HANDLER_DECLS

// A title button of the region dialog. It reads the caption's title-button
// strips (four frames: normal, hover, pressed, disabled, each a quarter of
// the strip) and shows one frame's first fifth-of-the-strip width, which
// holds the whole button; the window keeps the size of one fifth.
class CONTROLS_CLASS CRgnTitleButton : public CSkinButton {
protected:
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
};

class CONTROLS_CLASS CRgnDialog : public CDialog {
public:
    enum { IDC_RGN_CLOSE = 800, IDC_RGN_MIN = 801 };

    CRgnDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CRgnDialog() override;

    BOOL OnInitDialog() override;
    // Paints the standard background (caption, frame, centre, title).
    void DrawViewBack(CDC* pDC, int nWidth, int nHeight);

    int GetXExcursionPos() const { return m_nXExcursion; }
    int GetYExcursionPos() const { return m_nYExcursion; }
    int GetTitleHeight() const { return m_nTitleHeight; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Places the two buttons at the top right of a client cx wide.
    void PlaceButtons(int cx);

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    bool m_bInitDialog;
    int m_nXExcursion;
    int m_nYExcursion;
    int m_nTitleHeight;
    CDC m_BufferDC;
    CSkinImageEX m_ImageBuffer;
    CRgnTitleButton m_btClose;
    CRgnTitleButton m_btMin;

private:
    bool CreateControlRgn();
};
