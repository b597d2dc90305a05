// The web page host window.
#include "controls/ZQWebBrowser.h"
#include <exdispid.h>

namespace {
// Switches between a web page and a painted placeholder by resizing the browser control, not by
// hiding it. Navigate sets the status and creates the control if needed; the control's events then
// shrink it to nothing or stretch it over the client area. OnSize reads the same status, so a
// resize during loading does not uncover the control early. Whatever the control leaves free is
// drawn by OnPaint through DrawPublicizeView.
const COLORREF kPlaceholderBack = RGB(206, 216, 225);
}

BEGIN_MESSAGE_MAP(CZQWebBrowser, CWnd)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(CZQWebBrowser, CWnd)
    ON_EVENT(CZQWebBrowser, IDC_ZQ_WEB_BROWSER, DISPID_BEFORENAVIGATE2, OnBeforeNavigate2Web,
             VTS_DISPATCH VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PBOOL)
    ON_EVENT(CZQWebBrowser, IDC_ZQ_WEB_BROWSER, DISPID_DOCUMENTCOMPLETE, OnDocumentCompleteWeb,
             VTS_DISPATCH VTS_PVARIANT)
    ON_EVENT(CZQWebBrowser, IDC_ZQ_WEB_BROWSER, DISPID_NAVIGATEERROR, OnNavigateErrorWeb,
             VTS_DISPATCH VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PBOOL)
END_EVENTSINK_MAP()

CZQWebBrowser::CZQWebBrowser()
    : m_cbDrag(FALSE), m_cbStatus(BROWSER_STATUS_NAVIGATING), m_nBackWidth(0), m_nBackHeight(0) {}

// The control goes before its parent window; both members are still alive here, since member
// destructors run after this body.
CZQWebBrowser::~CZQWebBrowser() {
    m_ImageBack.DestroyImage();
    m_WebBrowser.DestroyWindow();
    DestroyWindow();
}

void CZQWebBrowser::Navigate(const wchar_t* pszURL) {
    // Has to be reset before the control navigates: OnDocumentCompleteWeb ignores completions
    // while the status is still FAILED from an earlier page.
    m_cbStatus = BROWSER_STATUS_NAVIGATING;
    if (m_WebBrowser.GetSafeHwnd() == nullptr)
        m_WebBrowser.CreateControl(CWebBrowser::GetClsid(), nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
                                   IDC_ZQ_WEB_BROWSER);
    // Without a control nothing is called.
    m_WebBrowser.Navigate(pszURL != nullptr ? pszURL : L"", nullptr, nullptr, nullptr, nullptr);
    if (!m_ImageBack.IsNull() && GetSafeHwnd() != nullptr) {
        InvalidateRect(nullptr, FALSE);
        UpdateWindow();
    }
}

void CZQWebBrowser::Navigate(const wchar_t* pszURL, VARIANT*, VARIANT*, VARIANT*, VARIANT*) { Navigate(pszURL); }

void CZQWebBrowser::SetBackgroundImage(const wchar_t* pszFileName) {
    m_ImageBack.DestroyImage();
    // Zeroed before loading, so a null name or a failed load leaves a 0 by 0 size and the flat
    // background alone.
    m_nBackWidth = m_nBackHeight = 0;
    if (pszFileName != nullptr && m_ImageBack.LoadImageW(pszFileName)) {
        m_nBackWidth = m_ImageBack.GetWidth();
        m_nBackHeight = m_ImageBack.GetHeight();
    }
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CZQWebBrowser::SetBackgroundImage(HINSTANCE hInstance, const wchar_t* pszResourceName) {
    m_ImageBack.DestroyImage();
    m_nBackWidth = m_nBackHeight = 0;
    if (pszResourceName != nullptr && m_ImageBack.LoadImageW(hInstance, pszResourceName)) {
        m_nBackWidth = m_ImageBack.GetWidth();
        m_nBackHeight = m_ImageBack.GetHeight();
    }
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CZQWebBrowser::GetWebBrowserRect(CRect& rcBrowser) { GetClientRect(&rcBrowser); }

void CZQWebBrowser::DrawPublicizeView(CDC* pDC, INT nWidth, INT nHeight, BYTE) {
    pDC->FillSolidRect(0, 0, nWidth, nHeight, kPlaceholderBack);
    if (!m_ImageBack.IsNull())
        m_ImageBack.DrawImage(pDC, (nWidth - m_nBackWidth) / 2, (nHeight - m_nBackHeight) / 2);
}

void CZQWebBrowser::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    if (m_WebBrowser.GetSafeHwnd() == nullptr) return;
    if (m_cbStatus == BROWSER_STATUS_COMPLETE) {
        CRect rcBrowser;
        GetWebBrowserRect(rcBrowser);
        // Only the rectangle's size is used; the position stays 0, 0. SWP_NOZORDER makes the null
        // insert-after window be ignored.
        m_WebBrowser.SetWindowPos(nullptr, 0, 0, rcBrowser.Width(), rcBrowser.Height(), SWP_NOZORDER);
    } else {
        m_WebBrowser.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER);
    }
}

void CZQWebBrowser::OnPaint() {
    // Must be constructed before the early returns: it validates the update region, without which
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.IsRectEmpty()) return;
    // The view is composed off screen and copied in one step, so the background never flashes
    // before the picture.
    CImage ImageBuffer;
    if (!ImageBuffer.Create(rcClient.Width(), rcClient.Height(), 32)) return;
    CDC* pBufferDC = CDC::FromHandle(ImageBuffer.GetDC());
    DrawPublicizeView(pBufferDC, rcClient.Width(), rcClient.Height(), m_cbStatus);
    dc.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), pBufferDC, 0, 0, SRCCOPY);
    ImageBuffer.ReleaseDC();
}

void CZQWebBrowser::OnLButtonDown(UINT nFlags, CPoint point) {
    // SendMessage waits, so the base handler runs only after the parent has finished with the
    // command.
    if (m_cbDrag && GetParent() != nullptr) GetParent()->SendMessage(WM_SYSCOMMAND, 0xF012, 0);
    CWnd::OnLButtonDown(nFlags, point);
}

// The parameters must match the VTS list in the event sink map in order and type. Cancel is left
// alone, so the navigation goes ahead.
BOOL CZQWebBrowser::OnBeforeNavigate2Web(IDispatch*, VARIANT*, VARIANT*, VARIANT*, VARIANT*, VARIANT*, VARIANT_BOOL*) {
    if (m_WebBrowser.GetSafeHwnd() != nullptr) m_WebBrowser.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER);
    return TRUE;
}

BOOL CZQWebBrowser::OnDocumentCompleteWeb(IDispatch*, VARIANT*) {
    // A failed page keeps its placeholder until the next navigation.
    if (m_cbStatus == BROWSER_STATUS_FAILED) return TRUE;
    m_cbStatus = BROWSER_STATUS_COMPLETE;
    if (m_WebBrowser.GetSafeHwnd() != nullptr) {
        CRect rcClient;
        GetClientRect(&rcClient);
        m_WebBrowser.SetWindowPos(nullptr, 0, 0, rcClient.Width(), rcClient.Height(), SWP_NOZORDER);
    }
    return TRUE;
}

BOOL CZQWebBrowser::OnNavigateErrorWeb(IDispatch*, VARIANT*, VARIANT*, VARIANT*, VARIANT_BOOL*) {
    // Cancel is not set, so the control may still load its own error page; this status makes
    // OnDocumentCompleteWeb leave that page at no size.
    m_cbStatus = BROWSER_STATUS_FAILED;
    if (m_WebBrowser.GetSafeHwnd() != nullptr)
        m_WebBrowser.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE);
    return TRUE;
}
