// Skinned lists and headers. The header look lives in the attribute object
// of CSkinHeaderCtrl (defined with the other attributes in
// SkinResourceManager.cpp).
//
// CSkinListCtrl / CSkinHeaderCtrl: a report list whose header is painted from
// the header bitmap of Controls, with a sort arrow, reporting mouse clicks to
// an IHeaderCtrlSink. CTransListCtrl / CTransHeaderCtrl: both painted over the
// parent's background by the paint hook engine, the header from two PNG
// pictures with outlined text, reporting to an ITransHeaderCtrlSink.
#pragma once
#include "framework/FwCtrl.h"
#include "controls/SkinImage.h"
#include "controls/SkinResourceManager.h"

class CSkinHeaderCtrl;
class CTransHeaderCtrl;

// 0 no arrow, 1 point down, anything else point up.
enum enHeaderSortType {
    HeaderSort_None = 0,
    HeaderSort_Down = 1,
    HeaderSort_Up = 2,
};

struct IHeaderCtrlSink {
    virtual void OnHeaderRButtonDown(CSkinHeaderCtrl* pHeaderCtrl, UINT nFlags, CPoint point) = 0;
    virtual void OnHeaderRButtonUp(CSkinHeaderCtrl* pHeaderCtrl, UINT nFlags, CPoint point) = 0;
    virtual void OnHeaderLButtonDown(CSkinHeaderCtrl* pHeaderCtrl, UINT nFlags, CPoint point) = 0;
    virtual void OnHeaderLButtonUp(CSkinHeaderCtrl* pHeaderCtrl, UINT nFlags, CPoint point) = 0;
};

struct ITransHeaderCtrlSink {
    virtual void OnHeaderRButtonDown(CTransHeaderCtrl* pHeaderCtrl, UINT nFlags, CPoint point) = 0;
    virtual void OnHeaderRButtonUp(CTransHeaderCtrl* pHeaderCtrl, UINT nFlags, CPoint point) = 0;
    virtual void OnHeaderLButtonDown(CTransHeaderCtrl* pHeaderCtrl, UINT nFlags, CPoint point) = 0;
    virtual void OnHeaderLButtonUp(CTransHeaderCtrl* pHeaderCtrl, UINT nFlags, CPoint point) = 0;
};

// The pictures and colours of a transparent header, filled by the caller.
struct tagHeaderCtrlAttr {
    HINSTANCE hResInstance;
    COLORREF crTextColor;
    COLORREF crTextFrameColor;   // 0xFFFFFFFF: no outline
    const wchar_t* pszBackground;
    const wchar_t* pszDivider;
};

// What both headers share: item text, hit tests, mouse calls to the sink.
class CONTROLS_CLASS CHeaderCore : public CHeaderCtrl {
public:
    // The item's text, or "" when the index is at or beyond the item count.
    wchar_t* GetItemText(int nIndex, wchar_t* pszBuffer, int nSize);
    // The first item whose rectangle holds the point, or -1.
    int PointToColIndex(CPoint point);

protected:
    // Default handling, then the sink's slot of the same name.
    template <class THeader, class TSink>
    void MouseToSink(TSink* pSink, void (TSink::*pfnSlot)(THeader*, UINT, CPoint), UINT nFlags, CPoint point) {
        Default();
        if (pSink != nullptr) (pSink->*pfnSlot)(static_cast<THeader*>(this), nFlags, point);
    }
};

// What both lists share: the header taken over at subclassing and creation,
// the extended styles, and for a transparent list the paint hook.
class CONTROLS_CLASS CListCore : public CListCtrl {
public:
    CListCore(CHeaderCtrl* pHeader, bool bHooked) : m_pHeader(pHeader), m_bHooked(bHooked) {}

protected:
    void PreSubclassWindow() override;
    void SetUpList();
    void AttachHeader();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);

    CHeaderCtrl* m_pHeader;
    bool m_bHooked;

    DECLARE_MESSAGE_MAP()
};

class CONTROLS_CLASS CSkinHeaderCtrl : public CHeaderCore {
public:
    CSkinHeaderCtrl();
    ~CSkinHeaderCtrl() override;

    void SetSortArrow(int nSortCol, enHeaderSortType SortType);
    void GetSortArrow(int& nSortCol, enHeaderSortType& SortType) const;
    void SetHeaderCtrlSink(IHeaderCtrlSink* pSink) { m_pIHeaderCtrlSink = pSink; }
    IHeaderCtrlSink* GetHeaderCtrlSink() const { return m_pIHeaderCtrlSink; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    static CSkinListAttribute* GetSkinAttribute() { return &m_SkinAttribute; }
    static CSkinListAttribute m_SkinAttribute;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg LRESULT OnLayout(WPARAM wParam, LPARAM lParam);

    int m_nSortCol;
    enHeaderSortType m_SortType;
    IHeaderCtrlSink* m_pIHeaderCtrlSink;
    CDC m_MemDC;   // holds a DC only while the header paints

    DECLARE_MESSAGE_MAP()
};

class CONTROLS_CLASS CSkinListCtrl : public CListCore {
public:
    CSkinListCtrl();
    ~CSkinListCtrl() override;

    CSkinHeaderCtrl& GetHeadCtrl() { return m_SkinHeaderCtrl; }
    void SetHeaderCtrlSink(IHeaderCtrlSink* pSink) { m_SkinHeaderCtrl.SetHeaderCtrlSink(pSink); }
    IHeaderCtrlSink* GetSinkSink() const { return m_SkinHeaderCtrl.GetHeaderCtrlSink(); }
    void SetSortArrow(int nSortCol, enHeaderSortType SortType) { m_SkinHeaderCtrl.SetSortArrow(nSortCol, SortType); }
    void GetSortArrow(int& nSortCol, enHeaderSortType& SortType) const {
        m_SkinHeaderCtrl.GetSortArrow(nSortCol, SortType);
    }

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    CSkinHeaderCtrl m_SkinHeaderCtrl;

    DECLARE_MESSAGE_MAP()
};

class CONTROLS_CLASS CTransHeaderCtrl : public CHeaderCore {
public:
    CTransHeaderCtrl();
    ~CTransHeaderCtrl() override;

    // Loads the two pictures; true even when a load failed.
    bool SetSkinAttribute(tagHeaderCtrlAttr& Attr);
    void SetHeaderCtrlSink(ITransHeaderCtrlSink* pSink) { m_pITransHeaderCtrlSink = pSink; }
    ITransHeaderCtrlSink* GetHeaderCtrlSink() const { return m_pITransHeaderCtrlSink; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // Text with an outline: eight copies one pixel off in the frame colour
    // (none for 0xFFFFFFFF), then the text.
    static void DrawTextString(CDC* pDC, const wchar_t* pszText, COLORREF crText, COLORREF crFrame, CRect rect,
                               UINT uFormat);

protected:
    void PreSubclassWindow() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg LRESULT OnLayout(WPARAM wParam, LPARAM lParam);
    afx_msg void OnEndTrack(NMHDR* pNMHDR, LRESULT* pResult);

    ITransHeaderCtrlSink* m_pITransHeaderCtrlSink;
    bool m_bAttributeSet;
    tagHeaderCtrlAttr m_Attribute;
    CPngImage m_ImageBackground;
    CPngImage m_ImageDivider;

    DECLARE_MESSAGE_MAP()
};

class CONTROLS_CLASS CTransListCtrl : public CListCore {
public:
    CTransListCtrl();
    ~CTransListCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    bool SetSkinAttribute(tagHeaderCtrlAttr& Attr) { return m_TransHeaderCtrl.SetSkinAttribute(Attr); }
    CTransHeaderCtrl& GetHeadCtrl() { return m_TransHeaderCtrl; }
    void SetHeaderCtrlSink(ITransHeaderCtrlSink* pSink) { m_TransHeaderCtrl.SetHeaderCtrlSink(pSink); }
    ITransHeaderCtrlSink* GetSinkSink() const { return m_TransHeaderCtrl.GetHeaderCtrlSink(); }

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    CTransHeaderCtrl m_TransHeaderCtrl;

    DECLARE_MESSAGE_MAP()
};
