// Skinned splitters: a bar between two panes that the user drags within a
// range; an inverted tracking bar follows the mouse, the bar moves to the
// drop place and tells its owner through ISplitterSink. It may carry a
// centred skin button (command 100). The bar bitmaps live in the attribute
// object (defined with the other attributes in SkinResourceManager.cpp).
#pragma once
#include "framework/FwWnd.h"
#include "controls/SkinButton.h"
#include "controls/SkinResourceManager.h"

// 0: a horizontal bar moved up and down; 1: a vertical bar moved left and right.
enum enSplitterType { HorSpliter = 0, VerSpliter = 1 };

class CSkinSplitter;

struct ISplitterSink {
    virtual bool OnSplitterButton(CSkinSplitter* pSkinSplitter, CSkinButton* pSplitterButton) = 0;
    // x and y in the parent's client coordinates, the moving one clamped to the range.
    virtual bool OnSplitterEvent(CSkinSplitter* pSkinSplitter, UINT uSplitID, int nXPos, int nYPos) = 0;
};

class CONTROLS_CLASS CSkinSplitter : public CWnd {
public:
    enum { IDC_SPLITTER_BUTTON = 100 };

    CSkinSplitter(enSplitterType SplitterType = VerSpliter, ISplitterSink* pISplitterSink = nullptr);
    ~CSkinSplitter() override;

    void SetSplitterRange(int nMinDragPos, int nMaxDragPos);
    void GetSplitterRange(int& nMinDragPos, int& nMaxDragPos) const;
    void SetSplitterType(enSplitterType SplitterType) { m_SplitterType = SplitterType; }
    enSplitterType GetSplitterType() const { return m_SplitterType; }
    void SetSplitterSink(ISplitterSink* pISplitterSink) { m_pISplitterSink = pISplitterSink; }
    ISplitterSink* GetSplitterSink() const { return m_pISplitterSink; }
    void EnableSplitter(bool bEnable) { m_bEnable = bEnable; }

    bool ShowSplitterButton(UINT uBitmapID, HINSTANCE hInstance);
    bool HideSplitterButton();
    CSize GetButtonSize();

    bool IsDragging() const { return m_bMouseDown; }

    static CSkinSplitterAttribute* GetSkinAttribute() { return &m_SkinAttribute; }
    static CSkinSplitterAttribute m_SkinAttribute;

protected:
    void PreSubclassWindow() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The client rectangle moved along the axis to centre on nPos (splitter coordinates).
    CRect BarAt(const CRect& rcBase, int nPos) const;
    // The moving coordinate clamped to the range; bClamped tells whether it was.
    int Clamp(int nPos, bool& bClamped) const;
    void InvertBar(const CRect& rcBar);
    void CentreButton();
    void EndDrag();

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

    int m_nMaxDragPos;
    int m_nMinDragPos;
    bool m_bEnable;
    bool m_bMouseDown;
    CRect m_rcDrawLine;
    enSplitterType m_SplitterType;
    ISplitterSink* m_pISplitterSink;
    CSkinButton m_btSplitter;
};
