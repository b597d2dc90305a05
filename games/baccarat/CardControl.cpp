// The baccarat card row: size, origin and drawing.
#include "games/baccarat/CardControl.h"
#include "components/courier/Courier.h"
#include "framework/framework.h"
#include "games/cards/CardSheet.h"

CPngImage CCardControl::s_ImageCard;
CPngImage CCardControl::s_ImageSelect;
int CCardControl::s_nInstances = 0;

// A new control is a visible row of card backs, with no cards and no selection, anchored at 0, 0.
CCardControl::CCardControl()
    : m_cbHorizontal(1), m_cbDisplay(0), m_cbShow(1), m_wCardCount(0), m_wSelectStart(INVALID_CARD_INDEX),
      m_wSelectEnd(INVALID_CARD_INDEX), m_CardItems(), m_nXSpace(CARD_SPACE_X), m_nYSpace(CARD_SPACE_Y),
      m_nShootSpace(SHOOT_SPACE), m_ptBenchmark(0, 0), m_cbXAlign(0), m_cbYAlign(0), m_nCardWidth(0),
      m_nCardHeight(0) {
    ++s_nInstances;
    HINSTANCE hInstance = AfxGetInstanceHandle();
    // A later control finds the picture present and skips the load, while a load that failed is
    // tried again by the next control.
    if (s_ImageCard.IsNull()) s_ImageCard.LoadImageW(hInstance, L"CARD");
    if (s_ImageSelect.IsNull()) s_ImageSelect.LoadImageW(hInstance, L"CARD_SELECT");
    // The card size comes from the sheet, so a picture 650 pixels wide with 13 columns gives cards
    // 50 pixels wide.
    m_nCardWidth = s_ImageCard.GetWidth() / CARD_SHEET_COLUMNS;
    m_nCardHeight = s_ImageCard.GetHeight() / CARD_SHEET_ROWS;
}

CCardControl::~CCardControl() {
    if (--s_nInstances == 0) {
        s_ImageCard.DestroyImage();
        s_ImageSelect.DestroyImage();
    }
}

bool CCardControl::SetCardData(const BYTE cbCards[], WORD wCount) {
    // A null array is accepted with a count of 0, which empties the row.
    if (wCount > MAX_CONTROL_CARDS || (wCount > 0 && cbCards == nullptr)) {
        AssertCode(false, L"CardControl", 90);
        return false;
    }
    // The old selection counted positions among the old cards, so it goes with them.
    m_wSelectStart = m_wSelectEnd = INVALID_CARD_INDEX;
    m_wCardCount = wCount;
    for (WORD i = 0; i < wCount; i++) {
        m_CardItems[i].cbShoot = 0;
        m_CardItems[i].cbCardData = cbCards[i];
    }
    return true;
}

void CCardControl::SetBenchmarkPos(POINT ptBenchmark, BYTE cbXAlign, BYTE cbYAlign) {
    m_ptBenchmark = ptBenchmark;
    m_cbXAlign = cbXAlign;
    m_cbYAlign = cbYAlign;
}

void CCardControl::SetSelectIndex(WORD wStart, WORD wEnd) {
    m_wSelectStart = wStart;
    m_wSelectEnd = wEnd;
}

bool CCardControl::SetShootCard(WORD wIndex, bool bShoot) {
    if (wIndex >= m_wCardCount) return false;
    m_CardItems[wIndex].cbShoot = bShoot ? 1 : 0;
    return true;
}

// Cards overlap, so only one counts in full: three cards in a row are one card width plus 2 x 17
// pixels. A row includes the raise space even when no card is raised, so raising one doesn't move
// the origin.
CSize CCardControl::GetControlSize() const {
    if (m_cbHorizontal)
        return CSize(m_wCardCount > 0 ? m_nCardWidth + (m_wCardCount - 1) * m_nXSpace : 0,
                     m_nCardHeight + m_nShootSpace);
    return CSize(m_nCardWidth, m_wCardCount > 0 ? m_nCardHeight + (m_wCardCount - 1) * m_nYSpace : 0);
}

CPoint CCardControl::GetOriginPoint() const {
    CSize Size = GetControlSize();
    CPoint Origin = m_ptBenchmark;
    // Alignment 0 leaves the benchmark at the left or top edge, 1 centres on it and 2 ends at it.
    // With x = 400 and a width of 100, the origin is 400, 350 or 300.
    if (m_cbXAlign == 1) Origin.x -= Size.cx / 2;
    if (m_cbXAlign == 2) Origin.x -= Size.cx;
    if (m_cbYAlign == 1) Origin.y -= Size.cy / 2;
    if (m_cbYAlign == 2) Origin.y -= Size.cy;
    return Origin;
}

void CCardControl::DrawCardControl(CDC* pDC) {
    if (!m_cbShow || pDC == nullptr || s_ImageCard.IsNull()) return;
    CPoint Origin = GetOriginPoint();
    // INVALID_CARD_INDEX lies above the largest card count, so a cleared selection fails this
    // test, as does an end past the last card.
    bool bSelection = m_wSelectStart < m_wCardCount && m_wSelectEnd < m_wCardCount;
    // The two ends may come in either order.
    WORD wFirst = m_wSelectStart < m_wSelectEnd ? m_wSelectStart : m_wSelectEnd;
    WORD wLast = m_wSelectStart < m_wSelectEnd ? m_wSelectEnd : m_wSelectStart;
    for (WORD i = 0; i < m_wCardCount; i++) {
        const tagCardItem& Item = m_CardItems[i];
        // A card of 0xFF leaves a gap: the index still advances, so the cards after it keep their
        // places.
        if (Item.cbCardData == 0xFF) continue;
        int nColumn = 2, nRow = 4;
        if (m_cbDisplay) GetCardSheetCell(Item.cbCardData, nColumn, nRow);
        int x, y;
        if (m_cbHorizontal) {
            x = Origin.x + m_nXSpace * i;
            // With the origin at y = 100, a raised card is drawn at 140 and a lowered one at 160.
            y = Origin.y + CARD_TOP + (Item.cbShoot ? 0 : m_nShootSpace);
        } else {
            x = Origin.x;
            y = Origin.y + m_nYSpace * i + CARD_TOP;
        }
        s_ImageCard.DrawImage(pDC, x, y, m_nCardWidth, m_nCardHeight, nColumn * m_nCardWidth, nRow * m_nCardHeight);
        // The cover goes on directly after its own card, so the next card overlaps both alike.
        if (bSelection && i >= wFirst && i <= wLast) s_ImageSelect.DrawImage(pDC, x, y);
    }
}
