/*
 * Paints a tab control from five pictures and derives its layout numbers from the sizes of those
 * same pictures. SetSkinAttribute has to succeed first, since CanDraw keeps both drawing methods
 * idle until the loaded flag is set. DrawCtrlAreaBack lays down the strip and the pane, and
 * DrawTab puts one tab with its text on top. Both send their pictures through DrawPicture, where
 * the shared alpha chooses between a plain and a blended copy.
 */
#include "ChatTabSkin.h"
#include "controls/PaintHooker.h"
#include "controls/SkinButton.h"
#include <algorithm>

CChatTabSkin::CChatTabSkin()
    : m_hResInstance(nullptr),
      m_dwReserved(0),
      m_bLoaded(false),
      m_cbAlpha(255),
      m_nWidth(0),
      m_nHeight(0),
      m_pTabCtrl(nullptr) {}

CChatTabSkin::~CChatTabSkin() {}

bool CChatTabSkin::SetSkinAttribute(const tagChatTabAttr& Attr, TabCtrl* pTabCtrl) {
    // The flag drops first and rises after the fifth picture, so a failed load leaves drawing
    // switched off even though earlier pictures are already in place.
    m_bLoaded = false;
    m_hResInstance = Attr.hResInstance;
    m_dwReserved = Attr.dwReserved;
    m_pTabCtrl = pTabCtrl;
    CPngImage* pImages[5] = {&m_ImageTab, &m_ImageLeft, &m_ImageMiddle, &m_ImageRight, &m_ImageBack};
    LPCWSTR pszNames[5] = {Attr.pszTabButton, Attr.pszCtrlLeft, Attr.pszCtrlMiddle, Attr.pszCtrlRight,
                           Attr.pszBackground};
    for (int i = 0; i < 5; i++) {
        pImages[i]->DestroyImage();
        if (pszNames[i] == nullptr || !pImages[i]->LoadImageW(Attr.hResInstance, pszNames[i])) return false;
    }
    m_bLoaded = true;
    m_nWidth = m_ImageBack.GetWidth();
    m_nHeight = m_ImageTab.GetHeight() + m_ImageBack.GetHeight() + m_ImageMiddle.GetHeight();
    if (pTabCtrl != nullptr && pTabCtrl->GetSafeHwnd() != nullptr) {
        pTabCtrl->SetWindowPos(nullptr, 0, 0, m_nWidth, m_nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CPaintHooker::Hook(pTabCtrl->GetSafeHwnd());
    }
    return true;
}

void CChatTabSkin::SetAlpha(BYTE cbAlpha) {
    m_cbAlpha = cbAlpha;
    if (m_pTabCtrl != nullptr && m_pTabCtrl->GetSafeHwnd() != nullptr) {
        // Invalidate merely marks the window; UpdateWindow gets the paint done before this method
        // returns.
        m_pTabCtrl->Invalidate(FALSE);
        m_pTabCtrl->UpdateWindow();
    }
}

COLORREF CChatTabSkin::GetTabTextColor(TabCtrl*, const tagTabItem* pItem) {
    return pItem != nullptr && pItem->bDisable ? RGB(128, 128, 128) : RGB(255, 255, 255);
}

CRect CChatTabSkin::GetCtrlAreaMargins(TabCtrl*) {
    const int nEnd = m_ImageLeft.GetWidth();
    return CRect(nEnd, 0, nEnd, 0);
}

CRect CChatTabSkin::GetWndsAreaPadding(TabCtrl* pCtrl) { return GetCtrlAreaMargins(pCtrl); }

CRect CChatTabSkin::GetTabHorzMargin(TabCtrl*) {
    const int nSpacing = m_ImageMiddle.GetWidth();
    return CRect(nSpacing, 0, nSpacing, 0);
}

// The frames lie side by side in one picture, so a tab is a fifth of it: 400 pixels give 80, and
// so do 403, as the division drops the rest.
int CChatTabSkin::GetTabMinWidth(TabCtrl*) { return m_ImageTab.GetWidth() / TAB_FRAMES; }
int CChatTabSkin::GetTabWidth(TabCtrl*, const tagTabItem*) { return m_ImageTab.GetWidth() / TAB_FRAMES; }
int CChatTabSkin::GetTabHeight(TabCtrl*) { return m_ImageTab.GetHeight(); }

void CChatTabSkin::DrawPicture(CPngImage& Image, CDC* pDC, int nX, int nY, int nWidth, int nHeight, int nXSrc,
                               int nYSrc, int nSrcWidth, int nSrcHeight) {
    if (Image.IsNull() || nWidth <= 0 || nHeight <= 0) return;
    if (m_cbAlpha == 255)
        Image.DrawImage(pDC, nX, nY, nWidth, nHeight, nXSrc, nYSrc, nSrcWidth, nSrcHeight);
    else
        Image->AlphaBlend(pDC->GetSafeHdc(), nX, nY, nWidth, nHeight, nXSrc, nYSrc, nSrcWidth, nSrcHeight, m_cbAlpha);
}

void CChatTabSkin::DrawCtrlAreaBack(TabCtrl* pCtrl, CDC* pDC, const CRect&) {
    if (!CanDraw()) return;
    CRect rcClient;
    pCtrl->GetClientRect(&rcClient);
    const int nLeftW = m_ImageLeft.GetWidth(), nLeftH = m_ImageLeft.GetHeight();
    const int nMidW = m_ImageMiddle.GetWidth(), nMidH = m_ImageMiddle.GetHeight();
    const int nRightW = m_ImageRight.GetWidth(), nRightH = m_ImageRight.GetHeight();
    DrawPicture(m_ImageLeft, pDC, 0, 0, nLeftW, nLeftH, 0, 0, nLeftW, nLeftH);
    const int nRightX = rcClient.Width() - nRightW;
    // The width test stops a picture of width 0 from making this loop endless.
    for (int nX = nLeftW; nMidW > 0 && nX < nRightX; nX += nMidW) {
        bool bCovered = false;
        for (int i = 0; i < pCtrl->GetCount() && !bCovered; i++) {
            const CRect& rcTab = pCtrl->GetItem(i)->rect;
            // A tile is left out when one tab covers it whole. With tiles 10 wide and a tab from
            // 30 to 65, those at 30, 40 and 50 are skipped and the one at 60 is drawn.
            bCovered = nX >= rcTab.left && nX + nMidW <= rcTab.right;
        }
        if (bCovered) continue;
        // The last tile is cut, not squeezed: with the right end at 95, the tile at 90 takes 5
        // pixels of both source and target.
        const int nWidth = std::min(nMidW, nRightX - nX);
        DrawPicture(m_ImageMiddle, pDC, nX, 0, nWidth, nMidH, 0, 0, nWidth, nMidH);
    }
    DrawPicture(m_ImageRight, pDC, nRightX, 0, nRightW, nRightH, 0, 0, nRightW, nRightH);
    DrawPicture(m_ImageBack, pDC, 0, nMidH, m_ImageBack.GetWidth(), m_ImageBack.GetHeight(), 0, 0,
                m_ImageBack.GetWidth(), m_ImageBack.GetHeight());
}

void CChatTabSkin::DrawTab(TabCtrl* pCtrl, CDC* pDC, const tagTabItem* pItem) {
    if (!CanDraw() || pItem == nullptr) return;
    // The order of the tests decides: a selected tab that is also disabled shows frame 2, though
    // GetTabTextColor still greys its text.
    int nFrame = 0;
    if (pItem == pCtrl->GetSel())
        nFrame = 2;
    else if (pItem->bDisable)
        nFrame = 4;
    else if (pItem == pCtrl->GetHoverItem())
        nFrame = 3;
    const int nFrameW = m_ImageTab.GetWidth() / TAB_FRAMES, nFrameH = m_ImageTab.GetHeight();
    const CRect& rc = pItem->rect;
    // The frame number becomes a horizontal offset: with frames 80 wide, frame 3 starts at 240.
    DrawPicture(m_ImageTab, pDC, rc.left, rc.top, rc.Width(), rc.Height(), nFrameW * nFrame, 0, nFrameW, nFrameH);
    CRect rcText = rc;
    ::SetBkMode(pDC->GetSafeHdc(), TRANSPARENT);
    CSkinButton::DrawTextString(pDC, pItem->strText, GetTabTextColor(pCtrl, pItem), GetTabTextOutlineColor(pCtrl),
                                &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}
