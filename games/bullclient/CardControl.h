// CCardControlEx: one hand of the ox table drawn inside the view (no window
// of its own: the view forwards painting and the left button to it). A hand
// has a main row and, once opened, a point row above or below it; in open
// mode the player drags the fifth card off the fourth, and the release that
// moved it far enough sends WM_CARD_OPENED to the main window. All hands
// share the program's card sheet "CARD" (13 x 5 cells). UI thread only.
#pragma once
#include "controls/SkinImage.h"
#include "include/ArrayTemplate.h"
#include <functional>

#define WM_CARD_OPENED (WM_USER + 206)

// A card of a row.
struct tagCardItem {
    BYTE cbReserved;
    BYTE cbShoot;
    BYTE cbCardData;
};

class CCardControlEx {
public:
    // Reach of the dragged fifth card and the height a point row adds.
    static const int DRAG_REACH_X = 38;
    static const int DRAG_REACH_Y = 50;
    static const int POINT_ROW_SPACE = 38;

    // The owner's repaint (the view's RefreshGameView): the area to redraw.
    typedef std::function<void(const RECT* pRect)> RefreshCallback;

    CCardControlEx();
    virtual ~CCardControlEx();
    CCardControlEx(const CCardControlEx&) = delete;
    CCardControlEx& operator=(const CCardControlEx&) = delete;

    void SetControlIndex(int nIndex) { m_nControlIndex = nIndex; }
    int GetControlIndex() const { return m_nControlIndex; }
    void SetRefreshCallback(RefreshCallback Callback) { m_Refresh = std::move(Callback); }

    // The main row and the point row; false (nothing changed) for a
    // negative count or a null list with cards.
    bool SetCardData(const BYTE cbCards[], int nCount);
    bool SetPointCardData(const BYTE cbCards[], int nCount);
    // Copies the main row; a buffer too small for it is logged and gets
    // what fits. Returns the row's count.
    int GetCardData(BYTE cbBuffer[], unsigned uSize) const;
    int GetCardCount() const { return m_CardItems.GetCount(); }
    int GetPointCardCount() const { return m_PointItems.GetCount(); }

    void SetAnchorPos(int nX, int nY, BYTE cbXAlign, BYTE cbYAlign);
    void SetCardSpace(int nSpace);
    // A value of 0 or less takes the sheet's cell size.
    void SetCardSize(int nWidth, int nHeight);
    void SetHideFourthCard(bool bHide);
    void SetOpenMode(bool bOpen);
    bool GetOpenMode() const { return m_cbOpenMode != 0; }

    // Where the main row lies after the layout, and its alignment.
    CPoint GetControlOrigin() const { return CPoint(m_nLeft, m_nTop); }
    CSize GetControlSize() const { return CSize(m_nWidth, m_nHeight); }
    BYTE GetYAlign() const { return m_cbYAlign; }
    CSize GetCardSize() const { return CSize(m_nCardWidth, m_nCardHeight); }
    // The area the control can cover: itself, a point row and the drag.
    CRect GetCoverRect() const;

    void DrawCardControl(CDC* pDC);

    // The left button in view coordinates.
    void OnLButtonDown(int nX, int nY);
    void OnMouseMove(int nX, int nY);
    void OnLButtonUp(int nX, int nY);

    // The main row's card at a point, or -1.
    int SwitchCardPoint(int nX, int nY) const;

protected:
    void RectifyControl(bool bRefresh);
    void DrawRow(CDC* pDC, const CArrayTemplate<tagCardItem, const tagCardItem&>& Items, int nX, int nY,
                 bool bMainRow);
    void DrawCard(CDC* pDC, BYTE cbCard, int nX, int nY);
    void Refresh();

    int m_nControlIndex;
    BYTE m_cbHideFourth;
    BYTE m_cbOpenMode;
    BYTE m_cbHitTest;
    int m_nCardSpace;
    int m_nRaiseHeight;
    int m_nDragX, m_nDragY;
    POINT m_ptDragStart;
    int m_nDragIndex;
    BYTE m_cbOpened;
    int m_nAnchorX, m_nAnchorY;
    BYTE m_cbXAlign, m_cbYAlign;
    int m_nLeft, m_nTop;
    int m_nWidth, m_nHeight;
    int m_nCellWidth, m_nCellHeight;
    int m_nCardWidth, m_nCardHeight;
    CArrayTemplate<tagCardItem, const tagCardItem&> m_CardItems;
    CArrayTemplate<tagCardItem, const tagCardItem&> m_PointItems;
    RefreshCallback m_Refresh;

    // The sheet, loaded by the first hand and freed with the last.
    static CPngImage s_ImageCard;
    static int s_nInstances;
};
