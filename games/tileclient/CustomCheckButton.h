// CCustomCheckButton: a check box the game view draws itself, not a window:
// a ten-frame image strip with an outlined caption beside it. The view hands
// it mouse movement and presses and draws it in its paint pass; a change of
// the check state goes to the program's main window as WM_CHECK_BUTTON_STATE.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include "framework/framework.h"
#include "controls/SkinImage.h"

class CGameFrameView;

// WPARAM the button's identifier, LPARAM its new state (0 or 1).
#define WM_CHECK_BUTTON_STATE (WM_USER + 108)

class CCustomCheckButton {
public:
    enum { FRAME_COUNT = 10, TEXT_LENGTH = 31, TEXT_SPACE = 57, MIN_HEIGHT = 23 };

    CCustomCheckButton();
    CCustomCheckButton(const CCustomCheckButton&) = delete;
    CCustomCheckButton& operator=(const CCustomCheckButton&) = delete;

    // Set once; a second view is refused.
    void SetOwnerView(CGameFrameView* pOwnerView);
    void SetControlID(int nControlID) { m_nControlID = nControlID; }
    bool LoadImage(LPCWSTR pszResource, HINSTANCE hInstance);
    void SetText(LPCWSTR pszText, COLORREF crText, COLORREF crFrame);
    void SetPosition(int nXPos, int nYPos);
    void Show(bool bVisible);
    void SetEnable(bool bEnable);
    void SetCheck(bool bChecked);

    // True when the hover state changed; rcUpdate is the button's rectangle.
    bool OnMouseMove(CPoint Point, CRect& rcUpdate);
    bool OnLButtonDown();
    bool OnLButtonUp();
    void Draw(CDC* pDC, int nViewWidth, int nViewHeight);

    bool GetCheck() const { return m_cbChecked != 0; }
    bool IsVisible() const { return m_cbVisible != 0; }
    bool IsEnabled() const { return m_cbEnabled != 0; }
    bool IsHovered() const { return m_cbHovered != 0; }
    bool IsPressed() const { return m_cbPressed != 0; }
    int GetControlID() const { return m_nControlID; }
    LPCWSTR GetText() const { return m_szText; }
    CSize GetFrameSize() const { return CSize(m_nFrameWidth, m_nFrameHeight); }
    CRect GetButtonRect() const;
    // The strip's frame for the present state.
    int GetFrameIndex() const;
    // Where the caption is drawn in a view of that height.
    CRect GetTextRect(int nViewHeight) const;

protected:
    void ComputeSize();
    void Repaint();
    void NotifyState();

    BYTE m_cbChecked;
    BYTE m_cbHovered;
    BYTE m_cbPressed;
    BYTE m_cbEnabled;
    BYTE m_cbVisible;
    int m_nControlID;
    CGameFrameView* m_pOwnerView;
    WCHAR m_szText[TEXT_LENGTH + 1];
    COLORREF m_crText;
    COLORREF m_crFrame;
    int m_nXPos;
    int m_nYPos;
    int m_nFrameWidth;
    int m_nFrameHeight;
    int m_nButtonWidth;
    int m_nButtonHeight;
    CPngImage m_ImageCheck;
};
