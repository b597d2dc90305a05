// CZQWebBrowser: the host window of an embedded web page. The browser
// control is made on the first navigation and kept at no size while a page
// loads or after a navigation error; meanwhile the host paints a flat
// background with a centred placeholder picture.
#pragma once
#include "controls/WebBrowser.h"
#include "controls/SkinImage.h"

// Browser status.
#define BROWSER_STATUS_NAVIGATING 0
#define BROWSER_STATUS_FAILED 1
#define BROWSER_STATUS_COMPLETE 2

// Child id of the browser control.
#define IDC_ZQ_WEB_BROWSER 100

class CONTROLS_CLASS CZQWebBrowser : public CWnd {
public:
    CZQWebBrowser();
    virtual ~CZQWebBrowser();

    void Navigate(const wchar_t* pszURL);
    // Only the address goes to the control.
    void Navigate(const wchar_t* pszURL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData,
                  VARIANT* Headers);
    void SetBackgroundImage(const wchar_t* pszFileName);
    void SetBackgroundImage(HINSTANCE hInstance, const wchar_t* pszResourceName);
    CSize GetBacksSize() const { return CSize(m_nBackWidth, m_nBackHeight); }
    BYTE GetBrowserStatus() const { return m_cbStatus; }
    CWebBrowser* GetWebBrowser() { return &m_WebBrowser; }
    void SetDrag(bool bDrag) { m_cbDrag = bDrag ? TRUE : FALSE; }

protected:
    // The control's rectangle once a page is complete: the client area.
    virtual void GetWebBrowserRect(CRect& rcBrowser);
    // The placeholder view: a flat background and the centred picture.
    virtual void DrawPublicizeView(CDC* pDC, INT nWidth, INT nHeight, BYTE cbStatus);

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    BOOL OnBeforeNavigate2Web(IDispatch* pDisp, VARIANT* URL, VARIANT* Flags, VARIANT* TargetFrameName,
                              VARIANT* PostData, VARIANT* Headers, VARIANT_BOOL* Cancel);
    BOOL OnDocumentCompleteWeb(IDispatch* pDisp, VARIANT* URL);
    BOOL OnNavigateErrorWeb(IDispatch* pDisp, VARIANT* URL, VARIANT* Frame, VARIANT* StatusCode,
                            VARIANT_BOOL* Cancel);

    DECLARE_MESSAGE_MAP()
    DECLARE_EVENTSINK_MAP()

protected:
    BYTE m_cbDrag;
    BYTE m_cbStatus;
    CWebBrowser m_WebBrowser;
    CPngImage m_ImageBack;
    INT m_nBackWidth;
    INT m_nBackHeight;
};
