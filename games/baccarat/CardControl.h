// CCardControl: a row (or column) of playing cards at an anchor point of the
// baccarat view; a plain object the view draws from DrawGameView. All
// controls share the program's card sheet "CARD" (13 x 5 cells) and the
// selection cover "CARD_SELECT". UI thread only.
#pragma once
#include "controls/SkinImage.h"

#define MAX_CONTROL_CARDS 41
#define INVALID_CARD_INDEX 0xFFFF

// A card of the control.
struct tagCardItem {
    BYTE cbShoot;
    BYTE cbCardData;
};

class CCardControl {
public:
    static const int CARD_SPACE_X = 17;
    static const int CARD_SPACE_Y = 17;
    static const int SHOOT_SPACE = 20;
    // Every card lies this far below the origin.
    static const int CARD_TOP = 40;

    CCardControl();
    virtual ~CCardControl();
    CCardControl(const CCardControl&) = delete;
    CCardControl& operator=(const CCardControl&) = delete;

    // At most 41 cards (else logged, false and nothing changed); clears the
    // selection and lowers every card.
    bool SetCardData(const BYTE cbCards[], WORD wCount);
    WORD GetCardCount() const { return m_wCardCount; }

    void SetBenchmarkPos(POINT ptBenchmark, BYTE cbXAlign, BYTE cbYAlign);
    // A row (true, the default) or a column.
    void SetDirection(bool bHorizontal) { m_cbHorizontal = bHorizontal ? 1 : 0; }
    // Faces shown (true) or every card's back.
    void SetDisplayFlag(bool bDisplay) { m_cbDisplay = bDisplay ? 1 : 0; }
    // Drawn at all.
    void ShowCardControl(bool bShow) { m_cbShow = bShow ? 1 : 0; }
    // The cards from wStart to wEnd carry the selection cover; a bad end
    // (INVALID_CARD_INDEX) shows none.
    void SetSelectIndex(WORD wStart, WORD wEnd);
    // A raised card stands SHOOT_SPACE higher in a row; false for a bad index.
    bool SetShootCard(WORD wIndex, bool bShoot);

    CSize GetControlSize() const;
    CPoint GetOriginPoint() const;
    CSize GetCardSize() const { return CSize(m_nCardWidth, m_nCardHeight); }

    void DrawCardControl(CDC* pDC);

protected:
    BYTE m_cbHorizontal;
    BYTE m_cbDisplay;
    BYTE m_cbShow;
    WORD m_wCardCount;
    WORD m_wSelectStart;
    WORD m_wSelectEnd;
    tagCardItem m_CardItems[MAX_CONTROL_CARDS];
    int m_nXSpace;
    int m_nYSpace;
    int m_nShootSpace;
    CPoint m_ptBenchmark;
    BYTE m_cbXAlign;
    BYTE m_cbYAlign;
    int m_nCardWidth;
    int m_nCardHeight;

    // Loaded by the first control and freed with the last.
    static CPngImage s_ImageCard;
    static CPngImage s_ImageSelect;
    static int s_nInstances;
};
