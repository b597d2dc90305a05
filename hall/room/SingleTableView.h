// One table of the grid drawn at full size in its own window (the table
// search's preview); clicks on its chairs go to the room as from the grid.
#pragma once
#include "hall/room/TableFrame.h"

// The chair of a table drawn centred in a client area at a point: the chair
// rectangles of the layout for wChairsToDraw, both edges included.
WORD GetSingleTableChair(const CTableResource& Res, WORD wChairsToDraw, SIZE szClient, POINT pt);

class CSingleTableView : public CWnd, public ISingleTableView {
public:
    CSingleTableView();
    virtual ~CSingleTableView();

    // The window belongs to its parent dialog.
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;

    bool UpdateView() override;
    WORD GetTableID() override { return m_wTableID; }
    void SetTableFrameView(ITableFrameView* pFrame) override;
    void SetTableFrameSink(IZQUnknown* pSinkObject) override;
    bool SetTableInfo(WORD wTableID, ITableView* pTableView) override;

    // A visible child window.
    bool CreateView(CWnd* pParent, const RECT& rc, UINT uID);
    WORD ChairAtPoint(CPoint pt);

protected:
    void OnButtonDown(bool bLeft, CPoint pt);
    void OnButtonUp(bool bLeft, CPoint pt);

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) { return TRUE; }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) { OnButtonDown(true, point); }
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point) { OnButtonUp(true, point); }
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point) { OnButtonDown(false, point); }
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point) { OnButtonUp(false, point); }
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();

    WORD m_wDownChair;
    BYTE m_bLeftDown;
    BYTE m_bRightDown;
    WORD m_wTableID;
    ITableView* m_pTableView;
    ITableFrameView* m_pFrame;
    IZQUnknown* m_pSinkObject;
    CImage m_ImageNoTable;

    DECLARE_MESSAGE_MAP()
};
