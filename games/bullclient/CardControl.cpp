// The ox hand: layout, drawing, hit test and the squeeze of the fifth card.
#include "games/bullclient/CardControl.h"
#include "components/courier/Courier.h"
#include "framework/framework.h"
#include "games/cards/CardSheet.h"

// Lays out and paints one hand of cards inside a window it doesn't own, and turns a mouse drag on
// the fourth or fifth card into an "opened" message. Setters store cards or geometry, then
// RectifyControl derives the rectangle that drawing, repaint areas and hit tests all use. In open
// mode a press picks a card, moves shift the fifth card and may mark it opened, and the release
// resets the drag and notifies the main window. All hands draw from one static sheet kept alive by
// an instance count.
#define CARD_SOURCE L"CardControl"

namespace {

int Clamp(int n, int lo, int hi) { return n < lo ? lo : (n > hi ? hi : n); }

}  // namespace

CPngImage CCardControlEx::s_ImageCard;
int CCardControlEx::s_nInstances = 0;

CCardControlEx::CCardControlEx()
    : m_nControlIndex(0), m_cbHideFourth(0), m_cbOpenMode(0), m_cbHitTest(1), m_nCardSpace(18),
      m_nRaiseHeight(0), m_nDragX(0), m_nDragY(0), m_ptDragStart{0, 0}, m_nDragIndex(-1), m_cbOpened(0),
      m_nAnchorX(0), m_nAnchorY(0), m_cbXAlign(1), m_cbYAlign(1), m_nLeft(0), m_nTop(0), m_nWidth(0),
      m_nHeight(0), m_nCellWidth(0), m_nCellHeight(0), m_nCardWidth(0), m_nCardHeight(0) {
    ++s_nInstances;
    // The null test lets only the first hand load the sheet, and a later hand tries again if that
    // load failed.
    if (s_ImageCard.IsNull()) s_ImageCard.LoadImageW(AfxGetInstanceHandle(), L"CARD");
    m_nCellWidth = s_ImageCard.GetWidth() / CARD_SHEET_COLUMNS;
    m_nCellHeight = s_ImageCard.GetHeight() / CARD_SHEET_ROWS;
    m_nCardWidth = m_nCellWidth;
    m_nCardHeight = m_nCellHeight;
    RectifyControl(false);
}

CCardControlEx::~CCardControlEx() {
    // Relies on one increment per constructed object, which the deleted copy operations guarantee.
    if (--s_nInstances == 0) s_ImageCard.DestroyImage();
}

// Checks its input before touching Items, so a rejected call leaves the old row whole. A null list
// is accepted with a count of 0, which empties the row. uLine carries the caller's line, so the
// report shows which setter was misused.
static bool SetRow(CArrayTemplate<tagCardItem, const tagCardItem&>& Items, const BYTE cbCards[], int nCount,
                   UINT uLine) {
    if (nCount < 0 || (nCount > 0 && cbCards == nullptr)) {
        AssertCode(false, CARD_SOURCE, uLine);
        return false;
    }
    Items.SetSize(nCount);
    for (int i = 0; i < nCount; i++) {
        tagCardItem& Item = Items[i];
        Item.cbReserved = 0;
        Item.cbShoot = 0;
        Item.cbCardData = cbCards[i];
    }
    return true;
}

bool CCardControlEx::SetCardData(const BYTE cbCards[], int nCount) {
    // Must be taken before the row changes, because RectifyControl overwrites the position and
    // width it is built from.
    CRect rcBefore = m_CardItems.IsEmpty() ? CRect() : GetCoverRect();
    if (!SetRow(m_CardItems, cbCards, nCount, __LINE__)) return false;
    RectifyControl(false);
    // The cards that were there are wiped too.
    CRect rcAfter = GetCoverRect();
    if (!rcBefore.IsRectEmpty()) ::UnionRect(&rcAfter, &rcAfter, &rcBefore);
    if (m_Refresh) m_Refresh(&rcAfter);
    return true;
}

bool CCardControlEx::SetPointCardData(const BYTE cbCards[], int nCount) {
    if (!SetRow(m_PointItems, cbCards, nCount, __LINE__)) return false;
    RectifyControl(true);
    return true;
}

int CCardControlEx::GetCardData(BYTE cbBuffer[], unsigned uSize) const {
    int nCount = m_CardItems.GetCount();
    if (uSize < (unsigned)nCount || (nCount > 0 && cbBuffer == nullptr)) {
        AssertCode(false, CARD_SOURCE, __LINE__);
        if (cbBuffer == nullptr) return 0;
        nCount = (int)uSize;
    }
    for (int i = 0; i < nCount; i++) cbBuffer[i] = m_CardItems[i].cbCardData;
    return nCount;
}

void CCardControlEx::SetAnchorPos(int nX, int nY, BYTE cbXAlign, BYTE cbYAlign) {
    m_nAnchorX = nX;
    m_nAnchorY = nY;
    m_cbXAlign = cbXAlign;
    m_cbYAlign = cbYAlign;
    RectifyControl(false);
}

void CCardControlEx::SetCardSpace(int nSpace) {
    m_nCardSpace = nSpace;
    RectifyControl(true);
}

void CCardControlEx::SetCardSize(int nWidth, int nHeight) {
    m_nCardWidth = nWidth > 0 ? nWidth : m_nCellWidth;
    m_nCardHeight = nHeight > 0 ? nHeight : m_nCellHeight;
    RectifyControl(true);
}

void CCardControlEx::SetHideFourthCard(bool bHide) {
    BYTE cbHide = bHide ? 1 : 0;
    if (cbHide == m_cbHideFourth) return;
    m_cbHideFourth = cbHide;
    Refresh();
}

// Clears the opened mark, so a drag finished under the previous mode isn't reported. It doesn't
// repaint by itself.
void CCardControlEx::SetOpenMode(bool bOpen) {
    m_cbOpenMode = bOpen ? 1 : 0;
    m_cbOpened = 0;
}

// Every change of card count, spacing, size or anchor must end here. Each card after the first
// adds only the spacing: 5 cards 60 wide at spacing 18 give 60 + 4 * 18 = 132, so an anchor at x
// 200 with alignment 1 puts the left edge at 134.
void CCardControlEx::RectifyControl(bool bRefresh) {
    int nCount = m_CardItems.GetCount();
    m_nWidth = nCount > 0 ? m_nCardWidth + (nCount - 1) * m_nCardSpace : 0;
    m_nHeight = m_nRaiseHeight + m_nCardHeight;
    m_nLeft = m_nAnchorX - (m_cbXAlign == 1 ? m_nWidth / 2 : (m_cbXAlign == 2 ? m_nWidth : 0));
    m_nTop = m_nAnchorY - (m_cbYAlign == 1 ? m_nHeight / 2 : (m_cbYAlign == 2 ? m_nHeight : 0));
    // If either coordinate is negative both become 0, so -5, 40 moves the hand to 0, 0.
    if (m_nLeft < 0 || m_nTop < 0) m_nLeft = m_nTop = 0;
    if (bRefresh) Refresh();
}

CRect CCardControlEx::GetCoverRect() const {
    CRect rc(m_nLeft, m_nTop, m_nLeft + m_nWidth, m_nTop + m_nHeight);
    if (m_cbYAlign == 1 || m_cbYAlign == 2)
        rc.top -= POINT_ROW_SPACE;
    else
        rc.bottom += POINT_ROW_SPACE;
    if (m_cbOpenMode) {
        rc.right += DRAG_REACH_X;
        rc.bottom += DRAG_REACH_Y;
    }
    return rc;
}

void CCardControlEx::Refresh() {
    if (!m_Refresh) return;
    CRect rc = GetCoverRect();
    m_Refresh(&rc);
}

void CCardControlEx::DrawCard(CDC* pDC, BYTE cbCard, int nX, int nY) {
    int nColumn, nRow;
    GetCardSheetCell(cbCard, nColumn, nRow);
    s_ImageCard.DrawImage(pDC, nX, nY, m_nCardWidth, m_nCardHeight, nColumn * m_nCellWidth, nRow * m_nCellHeight,
                          m_nCellWidth, m_nCellHeight);
}

void CCardControlEx::DrawRow(CDC* pDC, const CArrayTemplate<tagCardItem, const tagCardItem&>& Items, int nX,
                             int nY, bool bMainRow) {
    int nCount = Items.GetCount();
    // Needing five cards here is what makes Items[3] and Items[4] valid below.
    bool bSqueeze = bMainRow && m_cbOpenMode && nCount >= 5;
    for (int i = 0; i < nCount; i++) {
        if (bSqueeze && i == 4) continue;
        const tagCardItem& Item = Items[i];
        // Hides the fourth card only in the picture; GetCardData still returns its real value.
        BYTE cbCard = (bMainRow && i == 3 && m_cbHideFourth) ? 0 : Item.cbCardData;
        DrawCard(pDC, cbCard, nX + i * m_nCardSpace, nY + (Item.cbShoot ? 0 : m_nRaiseHeight));
    }
    if (bSqueeze) {
        // The fifth card lies on the fourth, moved by the drag.
        int x3 = nX + 3 * m_nCardSpace, y3 = nY + (Items[3].cbShoot ? 0 : m_nRaiseHeight);
        // At least 3 pixels of offset keep an edge of the fourth card visible even before any
        // drag.
        DrawCard(pDC, Items[4].cbCardData, x3 + (m_nDragX > 3 ? m_nDragX : 3), y3 + (m_nDragY > 3 ? m_nDragY : 3));
    }
}

void CCardControlEx::DrawCardControl(CDC* pDC) {
    if (pDC == nullptr || m_CardItems.IsEmpty() || s_ImageCard.IsNull()) return;
    if (m_PointItems.IsEmpty()) {
        DrawRow(pDC, m_CardItems, m_nLeft, m_nTop, true);
        return;
    }
    int nPointY = m_nTop;
    if (m_cbYAlign == 1) nPointY = m_nTop - POINT_ROW_SPACE / 2;
    if (m_cbYAlign == 2) nPointY = m_nTop - POINT_ROW_SPACE;
    // Drawn first so that the main row covers its lower part, and shifted right by half a spacing.
    DrawRow(pDC, m_PointItems, m_nLeft + m_nCardSpace / 2, nPointY, false);
    DrawRow(pDC, m_CardItems, m_nLeft, nPointY + POINT_ROW_SPACE, true);
}

int CCardControlEx::SwitchCardPoint(int nX, int nY) const {
    int nCount = m_CardItems.GetCount();
    if (!m_cbHitTest || nCount == 0) return -1;
    if (nX < m_nLeft || nX >= m_nLeft + m_nWidth || nY < m_nTop || nY >= m_nTop + m_nHeight) return -1;
    int x = nX - m_nLeft;
    // Finds the topmost card by horizontal strip, then walks left to cards lying beneath it. With
    // spacing 18, x = 40 starts at card 2, while x = 36 belongs to card 1 because the first match
    // wins. Beyond the last strip the last card is tried.
    int nSlot = nCount - 1;
    for (int i = 0; i < nCount; i++) {
        if (x >= i * m_nCardSpace && x <= (i + 1) * m_nCardSpace) {
            nSlot = i;
            break;
        }
    }
    for (int i = nSlot; i >= 0; i--) {
        int nFaceLeft = i * m_nCardSpace;
        int nFaceTop = m_nTop + (m_CardItems[i].cbShoot ? 0 : m_nRaiseHeight);
        if (x >= nFaceLeft && x <= nFaceLeft + m_nCardWidth && nY >= nFaceTop && nY <= nFaceTop + m_nCardHeight)
            return i;
    }
    return -1;
}

void CCardControlEx::OnLButtonDown(int nX, int nY) {
    if (!m_cbOpenMode) return;
    if (nX < m_nLeft || nX >= m_nLeft + m_nWidth || nY < m_nTop || nY >= m_nTop + m_nHeight) return;
    m_nDragIndex = SwitchCardPoint(nX, nY);
    if (m_nDragIndex == 3 || m_nDragIndex == 4) {
        m_ptDragStart.x = nX;
        m_ptDragStart.y = nY;
    }
}

void CCardControlEx::OnMouseMove(int nX, int nY) {
    if (!m_cbOpenMode) return;
    if (m_nDragIndex == 3 || m_nDragIndex == 4) {
        // The drag only goes right and down, and stays within the reach that GetCoverRect adds for
        // repainting.
        m_nDragX = Clamp(nX - m_ptDragStart.x, 0, DRAG_REACH_X);
        m_nDragY = Clamp(nY - m_ptDragStart.y, 0, DRAG_REACH_Y);
        // Once set, the mark survives dragging back before the release. At spacing 18, moving 18
        // right or 38 down is enough; with a spacing above 38 only the downward move can reach it.
        if (m_nDragX >= m_nCardSpace || m_nDragY > 37) m_cbOpened = 1;
        Refresh();
    } else if (m_nDragIndex == -1) {
        m_nDragX = m_nDragY = 0;
    }
}

void CCardControlEx::OnLButtonUp(int nX, int nY) {
    if (!m_cbOpenMode || m_nDragIndex == -1) return;
    // The drag state is reset before SendMessage, which doesn't return until the handler has run,
    // so the handler already finds the hand at rest.
    m_nDragX = m_nDragY = 0;
    m_nDragIndex = -1;
    if (m_cbOpened) {
        m_cbOpened = 0;
        CWnd* pMainWnd = AfxGetMainWnd();
        if (pMainWnd != nullptr && pMainWnd->GetSafeHwnd() != nullptr)
            pMainWnd->SendMessage(WM_CARD_OPENED, (WPARAM)m_nControlIndex, (LPARAM)m_nControlIndex);
    }
    Refresh();
}
