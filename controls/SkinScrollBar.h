// Scroll bar windows of the skin: CSkinScrollBar (bitmaps of Controls drawn
// colour-keyed into an off-screen buffer) and CTransScrollBar (PNG pictures
// of the caller drawn over the parent through the paint hook engine). A bar
// keeps its own range and position, tells a sink window of every movement
// with WM_HSCROLL / WM_VSCROLL and is placed by its owner with RectifyPos.
//
// Positions are kept as given (SetScrollPos does not clamp); only the thumb
// stops at the ends of the track.
#pragma once
#include "framework/FwCtrl.h"
#include "controls/ControlsExport.h"
#include "controls/SkinImage.h"

// The pictures of a transparent bar, filled by the caller.
struct tagScrollBarAttr {
    HINSTANCE hResInstance;
    BOOL bVertical;
    const wchar_t* pszThumbName;     // three frames
    const wchar_t* pszTrackName;     // one tile
    const wchar_t* pszFirstArrow;    // left or up, three frames
    const wchar_t* pszSecondArrow;   // right or down, three frames
};

// What both bars share: state, thumb arithmetic, mouse, timers and keys.
// The derived bars supply the pictures and the paint.
class CONTROLS_CLASS CScrollBarCore : public CWnd {
public:
    enum enPiece { PieceTrack = 0, PieceThumb = 1, PieceFirstArrow = 2, PieceSecondArrow = 3 };
    enum { IDT_REPEAT = 1, IDT_DELAY = 2, IDT_THUMB_HOT = 3, IDT_ARROW_HOT = 4 };

    CScrollBarCore();
    ~CScrollBarCore() override;

    void RectifyPos(int x, int y, int cx, int cy);
    CScrollBarCore* SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw);
    void GetScrollRange(int* pMinPos, int* pMaxPos) const;
    int GetScrollPos() const { return m_nPosition; }
    int SetScrollPos(int nPos, BOOL bRedraw);
    void SetScrollSink(CWnd* pSink) { m_pSink = pSink; }
    CWnd* GetScrollSink() const { return m_pSink; }
    void SetScrollFillColor(COLORREF crFill) { m_crFill = crFill; }

    void ScrollLeft();
    void ScrollRight();
    void ScrollUp();
    void ScrollDown();
    void SetThumbPositionBottom();
    void LimitThumbPosition();
    void UpdateThumbPosition();
    void SetPositionFromThumb();
    void SetDefaultCursor();

    // Draws track, arrows and thumb of either orientation.
    void DrawHorizontal(CDC* pDC, CRect rcFirst, CRect rcSecond, BOOL bFirstHot, BOOL bSecondHot);

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    // Draws a part of a picture: the source rectangle into the destination.
    virtual void DrawPiece(CDC* pDC, enPiece ePiece, const CRect& rcDest, int xSrc, int ySrc, int cxSrc,
                           int cySrc) = 0;
    // The size of a whole picture (0, 0 when missing).
    virtual CSize PieceSize(enPiece ePiece) = 0;

    // Arrow and thumb frame sizes from the pictures, for the orientation.
    void TakeFrameSizes();
    bool CreateBar(DWORD dwStyle, CWnd* pParent, UINT nID);
    void Notify(UINT nCode, int nPos);
    void ReleaseCursor();
    // Extents along the bar: client, arrow, thumb, and the travel.
    int ClientExtent() const { return m_bHorizontal ? m_rcClient.Width() : m_rcClient.Height(); }
    int ArrowExtent() const { return m_bHorizontal ? m_szArrow.cx : m_szArrow.cy; }
    int ThumbExtent() const { return m_bHorizontal ? m_nThumbWidth : m_nThumbHeight; }
    int& ThumbOffset() { return m_bHorizontal ? m_nThumbLeft : m_nThumbTop; }
    int TravelExtent() const { return ClientExtent() - 2 * ArrowExtent() - ThumbExtent(); }
    // The thumb's rectangle for hit tests (from its offset, across the bar).
    CRect ThumbHitRect() const;
    CRect& FirstArrow() { return m_bHorizontal ? m_rcLeftArrow : m_rcUpArrow; }
    CRect& SecondArrow() { return m_bHorizontal ? m_rcRightArrow : m_rcDownArrow; }
    BOOL& FirstHot() { return m_bHorizontal ? m_bLeftArrowHot : m_bUpArrowHot; }
    BOOL& SecondHot() { return m_bHorizontal ? m_bRightArrowHot : m_bDownArrowHot; }
    BOOL& FirstPressed() { return m_bHorizontal ? m_bLeftArrowPressed : m_bUpArrowPressed; }
    BOOL& SecondPressed() { return m_bHorizontal ? m_bRightArrowPressed : m_bDownArrowPressed; }
    void CentreThumbOn(CPoint point);
    void ScrollFirst() { m_bHorizontal ? ScrollLeft() : ScrollUp(); }
    void ScrollSecond() { m_bHorizontal ? ScrollRight() : ScrollDown(); }
    bool ReadHotArrows(CPoint point);
    CPoint CursorInClient() const;

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);

    COLORREF m_crFill;
    bool m_bFillFromParent;
    CWnd* m_pSink;
    int m_nThumbLeft, m_nThumbTop;
    int m_nThumbHeight, m_nThumbWidth;
    int m_nPosition;
    int m_nMinPos, m_nMaxPos;
    int m_nSpan;
    CSize m_szArrow;
    CRect m_rcThumb;
    CRect m_rcClient;
    CRect m_rcLeftArrow, m_rcRightArrow, m_rcUpArrow, m_rcDownArrow;
    HCURSOR m_hHandCursor;
    bool m_bOwnCursor;   // the cursor is a copy of ours (else a shared one)
    bool m_bMouseInside;
    BOOL m_bThumbHot;
    BOOL m_bRightArrowHot, m_bLeftArrowHot, m_bUpArrowHot, m_bDownArrowHot;
    BOOL m_bRightArrowPressed, m_bLeftArrowPressed, m_bUpArrowPressed, m_bDownArrowPressed;
    BOOL m_bThumbGrabbed;
    BOOL m_bButtonDown;
    BOOL m_bThumbDragging;
    BOOL m_bHorizontal;

    DECLARE_MESSAGE_MAP()
};

class CONTROLS_CLASS CSkinScrollBar : public CScrollBarCore {
public:
    CSkinScrollBar();
    ~CSkinScrollBar() override;

    // A bar of zero size (SBS_VERT in the style makes it vertical) with the
    // bitmaps of Controls; the sink becomes the parent.
    BOOL CreateNoSize(DWORD dwStyle, CWnd* pParent, UINT nID, bool bAlternativeThumb, bool bFillFromParent,
                      COLORREF crFill);
    int GetScrollWidth();
    int GetScrollHeight();

protected:
    void DrawPiece(CDC* pDC, enPiece ePiece, const CRect& rcDest, int xSrc, int ySrc, int cxSrc,
                   int cySrc) override;
    CSize PieceSize(enPiece ePiece) override;
    CSkinImageEX* Image(enPiece ePiece);

    afx_msg void OnPaint();

    CSkinImageEX m_ImageTrack, m_ImageThumb, m_ImageFirstArrow, m_ImageSecondArrow;

    DECLARE_MESSAGE_MAP()
};

// A window's own flat scroll bars get no size and stay disabled, for a skin
// bar to stand in their place.
CONTROLS_API void HideFlatScrollBars(HWND hWnd);

class CONTROLS_CLASS CTransScrollBar : public CScrollBarCore {
public:
    CTransScrollBar();
    ~CTransScrollBar() override;

    // Loads the four pictures; nothing is repainted.
    void SetSkinAttribute(tagScrollBarAttr& Attr);
    // FALSE, and no window, before SetSkinAttribute.
    BOOL CreateNoSize(DWORD dwStyle, CWnd* pParent, UINT nID, bool bFillFromParent, COLORREF crFill);
    void SetAlpha(int nAlpha);
    int GetAlpha() const { return m_nAlpha; }
    int GetScrollWidth();
    int GetScrollHeight();

protected:
    void PreSubclassWindow() override;
    void DrawPiece(CDC* pDC, enPiece ePiece, const CRect& rcDest, int xSrc, int ySrc, int cxSrc,
                   int cySrc) override;
    CSize PieceSize(enPiece ePiece) override;
    CPngImage* Image(enPiece ePiece);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();

    CPngImage m_ImageTrack, m_ImageThumb, m_ImageFirstArrow, m_ImageSecondArrow;
    bool m_bAttributeSet;
    int m_nAlpha;

    DECLARE_MESSAGE_MAP()
};
