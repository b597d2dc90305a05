// Owner-drawn skin buttons: CSkinButton (five-frame bitmap strip, focus
// groups, flashing, outlined text), CRgnButton (shaped by its first frame),
// CCheckButton (PNG check box or radio button) and CTransButton (GDI+
// three-frame strip over the parent's background, fading hover; its strip
// and fade come from CFadeStripButton).
//
// Strip frames: 0 normal, 1 pressed, 2 selected member of a focus group,
// 3 hover (and the lit phase of flashing), 4 disabled.
#pragma once
#include "framework/FwCtrl.h"
#include "ArrayTemplate.h"
#include "controls/ControlsExport.h"
#include "controls/FadeButton.h"
#include "controls/MouseEvent.h"
#include "controls/SkinImage.h"
#include "controls/SkinResourceManager.h"

namespace Gdiplus {
class Image;
}

class CONTROLS_CLASS CSkinButton : public CButton {
public:
    enum { IDT_FLASH = 101 };

    CSkinButton();
    ~CSkinButton() override;

    // A bitmap strip of five frames from a module. Without keep own size the
    // button takes one frame's size and draws it colour-keyed; with bRegion
    // the window region leaves out the key colour.
    bool SetButtonImage(UINT uResourceID, HINSTANCE hResourceDLL, bool bKeepOwnSize, bool bRegion,
                        COLORREF crTransparent);
    bool SetButtonImage(const wchar_t* pszFileName, bool bKeepOwnSize);
    bool SetDefaultButton(bool bClearIcon = true, bool bDefaultColor = true, bool bDefaultImage = true,
                          bool bDefaultImageRgn = false);
    bool FixButtonSize();
    bool SetTextColor(COLORREF crTextColor, COLORREF crFrameColor = RGB(255, 255, 255), bool bFramedText = false);
    bool SetButtonIcon(HICON hIcon);
    HICON GetButtonIcon() const { return m_hIcon; }
    COLORREF GetButtonColor() const { return m_crTextColor; }
    bool IsHovering() const { return m_bHovering; }
    bool GetButtonLoadInfo(tagImageLoadInfo& LoadInfo);
    // Period in ms; 0 stops flashing.
    bool SetBtFlash(WORD wPeriod);
    // Posted to the parent on hover changes: wParam and lParam 1 on enter, 0 on leave.
    void SetNoticeHover(UINT uMessage) { m_uHoverNotice = uMessage; }

    // Focus groups: members are CSkinButtons; the selected one draws frame 2.
    void SetGroupButton(bool bGrouped, COLORREF crSelectText, COLORREF crNormalText);
    void AddGroupButton(CWnd* pButton);
    void SetFocusGroupButton(HWND hSelected);
    void SetMeFocusButton();

    void SetMouseEventCallBack(IMouseEvent* pMouseEvent) { m_pMouseEvent = pMouseEvent; }
    IMouseEvent* GetMouseEventCallBack() const { return m_pMouseEvent; }

    // Outlined text: eight copies one pixel off in the frame colour, then the text.
    static void DrawTextString(CDC* pDC, const wchar_t* pszString, COLORREF crText, COLORREF crFrame, RECT* pRect,
                               UINT uFormat);
    static void DrawTextString(CDC* pDC, const wchar_t* pszString, COLORREF crText, COLORREF crFrame, int nXPos,
                               int nYPos);

    static CSkinButtonAttribute* GetSkinAttribute() { return &m_SkinAttribute; }
    static CSkinButtonAttribute m_SkinAttribute;

protected:
    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The strip drawn: the own one when it has load info, else the attribute's.
    CSkinImageEX* CurrentStrip();
    // Sets the window region from the strip; false when none can be made.
    bool ApplyStripRegion();
    void SetupControl();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    WORD m_wFlashPeriod;
    UINT m_uHoverNotice;
    bool m_bFlashPhase;
    bool m_bFramedText;
    bool m_bKeepOwnSize;
    bool m_bHovering;
    HICON m_hIcon;
    COLORREF m_crTextColor;
    COLORREF m_crFrameColor;
    CSkinImageEX m_ImageButton;
    CRgn m_ButtonRgn;
    COLORREF m_crTransparent;
    COLORREF m_crGroupSelectText;
    COLORREF m_crGroupNormalText;
    bool m_bGrouped;
    HWND m_hSelectedButton;
    CArrayTemplate<CWnd*, CWnd* const&> m_GroupButtons;
    IMouseEvent* m_pMouseEvent;
};

class CONTROLS_CLASS CRgnButton : public CButton {
public:
    CRgnButton();
    ~CRgnButton() override;

    bool LoadRgnImage(HINSTANCE hResourceDLL, UINT uResourceID, COLORREF crTransparent);
    bool LoadRgnImage(const wchar_t* pszFileName, COLORREF crTransparent);

    void SetMouseEventCallBack(IMouseEvent* pMouseEvent) { m_pMouseEvent = pMouseEvent; }
    IMouseEvent* GetMouseEventCallBack() const { return m_pMouseEvent; }

protected:
    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool CreateControlRgn(COLORREF crTransparent);
    void SetupControl();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()

    bool m_bHovering;
    CRgn m_ButtonRgn;
    COLORREF m_crTransparent;
    COLORREF m_crTextColor;
    CSkinImageEX m_ImageButton;
    IMouseEvent* m_pMouseEvent;
};

class CONTROLS_CLASS CCheckButton : public CButton {
public:
    CCheckButton();
    ~CCheckButton() override;

    // Caption, colours and, with bLoadImage, the library's own "BT_RADIO" or
    // "BT_CHECK" strip; a radio button lists the other members of its group.
    void SetCheckButton(bool bRadio, const wchar_t* pszText, COLORREF crBackColor, COLORREF crTextColor, int nGap,
                        UINT* pGroupIDs, UINT uIDCount, bool bLoadImage);
    bool LoadRadioButtonImage(HINSTANCE hInstance, const wchar_t* pszResourceName);
    bool LoadRadioButtonImage(const wchar_t* pszFileName);
    bool FixButtonSize();
    bool SetTextColor(COLORREF crTextColor, COLORREF crFrameColor = RGB(255, 255, 255), bool bFramedText = false);
    void SetToRadioButton(bool bRadio) { m_bRadio = bRadio; }
    void SetToChecked(bool bChecked);
    void ChangeStatusCheck();
    bool GetCheckStatus() const { return m_bChecked; }
    COLORREF GetButtonColor() const { return m_crTextColor; }

protected:
    void SetMouseEventCallBack(IMouseEvent* pMouseEvent) { m_pMouseEvent = pMouseEvent; }
    IMouseEvent* GetMouseEventCallBack() const { return m_pMouseEvent; }

    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetupControl();
    // Unchecks the other radio buttons of the group.
    void UncheckGroup();
    void NotifyParent();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    bool m_bChecked;
    bool m_bRadio;
    bool m_bFramedText;
    bool m_bHovering;
    int m_nGap;
    COLORREF m_crTextColor;
    COLORREF m_crFrameColor;
    CPngImage m_ImageButton;
    COLORREF m_crBackColor;
    int m_nTextWidth;
    CArrayTemplate<UINT, UINT const&> m_RadioGroup;
    IMouseEvent* m_pMouseEvent;
};

class CONTROLS_CLASS CTransButton : public CFadeStripButton {
public:
    CTransButton();
    ~CTransButton() override;

    // With keep own size, true without resizing.
    bool FixButtonSize() override;

protected:
    // Owner-drawn, and painted over the parent's pixels through the hooker.
    void SetupControl() override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
