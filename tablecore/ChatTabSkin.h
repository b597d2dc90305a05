// CChatTabSkin: the chat control's look of the tab control, drawn from five
// PNG pictures (the tab strip of five frames, the strip's left end, middle
// and right end, and the pane background) with a constant alpha; it is the
// style, its draw manager and its metrics at once.
#pragma once
#include "TabCtrl.h"
#include "controls/SkinImage.h"

// The pictures of the skin: module, a reserved word, then the five PNG
// resource names in the order tab strip, left end, middle, right end,
// background.
struct tagChatTabAttr {
    HINSTANCE hResInstance;
    DWORD dwReserved;
    LPCWSTR pszTabButton;
    LPCWSTR pszCtrlLeft;
    LPCWSTR pszCtrlMiddle;
    LPCWSTR pszCtrlRight;
    LPCWSTR pszBackground;
};
static_assert(sizeof(void*) != 4 || sizeof(tagChatTabAttr) == 28, "tagChatTabAttr is 28 bytes");

class TABLECORE_CLASS CChatTabSkin : public TabCtrlStyle, public TabCtrlDraw, public TabCtrlRecalc {
public:
    enum { TAB_FRAMES = 5 };

    CChatTabSkin();
    ~CChatTabSkin() override;

    // Loads the five pictures (false, unloaded, when one fails), sizes the tab
    // control to them (position kept) and hooks it into the paint hooker.
    bool SetSkinAttribute(const tagChatTabAttr& Attr, TabCtrl* pTabCtrl);
    // 0 to 255; repaints the tab control at once.
    void SetAlpha(BYTE cbAlpha);
    BYTE GetAlpha() const { return m_cbAlpha; }
    bool IsLoaded() const { return m_bLoaded; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

    // The style.
    TabCtrlDraw* GetDrawManager() override { return this; }
    TabCtrlRecalc* GetRecalcManager() override { return this; }
    COLORREF GetTabTextColor(TabCtrl* pCtrl, const tagTabItem* pItem) override;
    COLORREF GetTabTextOutlineColor(TabCtrl*) override { return RGB(0, 0, 0); }

    // The metrics.
    int GetBorderWidth(TabCtrl*) override { return 0; }
    CRect GetCtrlAreaMargins(TabCtrl*) override;
    CRect GetWndsAreaPadding(TabCtrl*) override;
    CRect GetTabHorzMargin(TabCtrl*) override;
    CRect GetTabPadding(TabCtrl*) override { return CRect(0, 0, 0, 0); }
    int GetTabImageTextGap(TabCtrl*) override { return 0; }
    int GetTabExtraWidth(TabCtrl*, const tagTabItem*) override { return 0; }
    int GetTabMinWidth(TabCtrl*) override;
    int GetTabWidth(TabCtrl*, const tagTabItem*) override;
    int GetTabHeight(TabCtrl*) override;
    CRect GetButtonsScrollMargins(TabCtrl*) override { return CRect(0, 0, 0, 0); }
    CRect GetButtonsScrollSpacing(TabCtrl*) override { return CRect(0, 0, 0, 0); }
    CRect GetButtonMenuMargins(TabCtrl*) override { return CRect(0, 0, 0, 0); }
    CRect GetButtonCloseMargins(TabCtrl*) override { return CRect(0, 0, 0, 0); }

    // The drawing: the strip's background and the tabs; the other steps
    // draw nothing.
    void DrawCtrlAreaBack(TabCtrl* pCtrl, CDC* pDC, const CRect& rect) override;
    void DrawTab(TabCtrl* pCtrl, CDC* pDC, const tagTabItem* pItem) override;

protected:
    bool CanDraw() const { return m_bLoaded && m_cbAlpha != 0; }
    // A picture, or a part of it stretched, plainly at 255, else blended.
    void DrawPicture(CPngImage& Image, CDC* pDC, int nX, int nY, int nWidth, int nHeight, int nXSrc, int nYSrc,
                     int nSrcWidth, int nSrcHeight);

    HINSTANCE m_hResInstance;
    DWORD m_dwReserved;
    CPngImage m_ImageTab;
    CPngImage m_ImageLeft;
    CPngImage m_ImageMiddle;
    CPngImage m_ImageRight;
    CPngImage m_ImageBack;
    bool m_bLoaded;
    BYTE m_cbAlpha;
    int m_nWidth;
    int m_nHeight;
    TabCtrl* m_pTabCtrl;
};
