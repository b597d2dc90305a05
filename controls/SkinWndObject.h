// CSkinWndObject: the painted caption, border and title buttons of a window
// without a system caption, with dragging by the caption and a maximise to
// the work area. Hosts: CSkinDialog, CSkinDialogEx, CSkinFrameWnd.
#pragma once
#include "framework/FwGdi.h"
#include "controls/SkinResourceManager.h"

class CWnd;

class CONTROLS_CLASS CSkinWndObject {
public:
    // Title button indexes.
    enum { BUTTON_CLOSE = 0, BUTTON_MAX = 1, BUTTON_MIN = 2, BUTTON_NONE = 255 };
    // Title button state bits; 0 = absent.
    enum { STATE_SHOWN = 0x01, STATE_NOT_HOVER = 0x02, STATE_DISABLED = 0x04 };

    explicit CSkinWndObject(CWnd* pWnd);
    virtual ~CSkinWndObject();

    // Called by the host once its window exists.
    void InitSkinObject();
    void AdjustTitleButton(int cx, int cy);
    // Null draws through a client DC.
    void DrawSkinView(CDC* pDC);
    bool DrawCaption(CDC* pDC, int cx, int cy);
    void MaxSizeWindow();
    void RestoreWindow();
    void OnSettingChange();

    // Mouse events in client coordinates.
    bool OnMouseMoveEvent(CPoint Point);
    bool OnLMouseDownEvent(CPoint Point);
    bool OnLMouseUpEvent(CPoint Point);
    bool OnLMouseDoubleEvent(CPoint Point);
    bool OnRMouseDownEvent(CPoint Point) { return true; }
    bool OnRMouseUpEvent(CPoint Point) { return true; }
    bool OnRMouseDoubleEvent(CPoint Point) { return true; }

    int GetXExcursionPos() const { return m_nXExcursion; }
    int GetYExcursionPos() const { return m_nYExcursion; }

    static CSkinWndAttribute* GetSkinAttribute() { return &m_SkinAttribute; }

    static CSkinWndAttribute m_SkinAttribute;

protected:
    // The frame drawn for a button (0 normal, 1 hover, 2 pressed, 3 disabled).
    int GetButtonFrame(int nIndex) const;
    HWND HostWnd() const;
    // Sets the maximised rectangle from the window rectangle rcWindow.
    void FitToWorkArea(const RECT& rcWindow);

    bool m_bActive;
    bool m_bMaxShow;
    int m_nXExcursion;
    int m_nYExcursion;
    BYTE m_cbHoverButton;
    BYTE m_cbPressButton;
    BYTE m_cbButtonState[3];
    RECT m_rcButton[3];
    CWnd* m_pWnd;
    RECT m_rcNormal;
};
