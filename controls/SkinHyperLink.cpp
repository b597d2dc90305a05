// Skinned hyperlink: painting in the link colours, the tooltip, the size that
// follows the text, and the click that opens the target.
#include "controls/SkinHyperLink.h"
#include "controls/ButtonAide.h"
#include "controls/res/resource.h"
#include <shellapi.h>

CSkinHyperLink::PFN_SHELLEXECUTE CSkinHyperLink::s_pfnShellExecute = ::ShellExecuteW;

CSkinHyperLink::PFN_SHELLEXECUTE CSkinHyperLink::SetShellExecuteFunction(PFN_SHELLEXECUTE pfnShellExecute) {
    PFN_SHELLEXECUTE pfnOld = s_pfnShellExecute;
    s_pfnShellExecute = pfnShellExecute != nullptr ? pfnShellExecute : ::ShellExecuteW;
    return pfnOld;
}

BEGIN_MESSAGE_MAP(CSkinHyperLink, CStatic)
    ON_WM_PAINT()
    ON_WM_CREATE()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_MESSAGE(WM_SETTEXT, OnSetTextMessage)
    ON_CONTROL_REFLECT(STN_CLICKED, OnStnClicked)
END_MESSAGE_MAP()

CSkinHyperLink::CSkinHyperLink()
    : m_bShowTip(true),
      m_bHovering(false),
      m_bVisited(false),
      m_bUnderline(false),
      m_bAutoAdjust(true),
      m_crBackColor(0),
      m_pIMouseEvent(nullptr) {}

CSkinHyperLink::~CSkinHyperLink() {}

void CSkinHyperLink::InitHyperLink() {
    ModifyStyle(0, SS_NOTIFY);
    if (m_bAutoAdjust) AdjustHyperLink();
    m_crBackColor = m_SkinAttribute.m_crBackColor;
    UpdateToolTip();
}

void CSkinHyperLink::PreSubclassWindow() {
    CStatic::PreSubclassWindow();
    InitHyperLink();
}

int CSkinHyperLink::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CStatic::OnCreate(lpCreateStruct) == -1) return -1;
    InitHyperLink();
    return 0;
}

void CSkinHyperLink::AdjustHyperLink() {
    if (m_hWnd == nullptr) return;
    CString strText;
    GetWindowText(strText);
    HDC hDC = ::GetDC(m_hWnd);
    HGDIOBJ hOld = ::SelectObject(hDC, CSkinResourceManager::GetDefaultFont() != nullptr
                                           ? (HGDIOBJ)CSkinResourceManager::GetDefaultFont()
                                           : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {0, 0};
    ::GetTextExtentPoint32W(hDC, strText, strText.GetLength(), &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWnd, hDC);
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent != nullptr) ::MapWindowPoints(nullptr, hParent, (LPPOINT)&rcWindow, 2);
    MoveWindow(rcWindow.left, rcWindow.top, size.cx, size.cy, TRUE);
}

void CSkinHyperLink::UpdateToolTip() {
    if (m_hWnd == nullptr) return;
    if (m_ToolTipCtrl.m_hWnd == nullptr && !m_ToolTipCtrl.Create(this)) return;
    if (m_strURL.IsEmpty()) {
        m_ToolTipCtrl.Activate(FALSE);
        return;
    }
    m_ToolTipCtrl.Activate(TRUE);
    // One tool: a new target replaces the old one.
    m_ToolTipCtrl.DelTool(this, IDT_TOOL);
    CRect rcClient;
    GetClientRect(&rcClient);
    m_ToolTipCtrl.AddTool(this, m_strURL, &rcClient, IDT_TOOL);
}

void CSkinHyperLink::SetHyperLinkUrl(const wchar_t* pszUrl) {
    m_strURL = pszUrl != nullptr ? pszUrl : L"";
    UpdateToolTip();
}

void CSkinHyperLink::SetVisited(bool bVisited) {
    if (m_bVisited == bVisited) return;
    m_bVisited = bVisited;
    if (m_hWnd != nullptr) Invalidate(TRUE);
}

void CSkinHyperLink::SetUnderline(bool bUnderline) {
    if (m_bUnderline == bUnderline) return;
    m_bUnderline = bUnderline;
    if (m_hWnd != nullptr) Invalidate(TRUE);
    if (m_bUnderline && m_UnderlineFont.GetSafeHandle() == nullptr)
        m_UnderlineFont.CreateFont(-12, 0, 0, 0, FW_LIGHT, FALSE, TRUE, FALSE, GB2312_CHARSET, OUT_STROKE_PRECIS,
                                   CLIP_STROKE_PRECIS, DRAFT_QUALITY, FIXED_PITCH, L"宋体");
}

void CSkinHyperLink::SetAutoAdjust(bool bAutoAdjust) {
    if (m_bAutoAdjust == bAutoAdjust) return;
    m_bAutoAdjust = bAutoAdjust;
    if (m_bAutoAdjust) AdjustHyperLink();
}

void CSkinHyperLink::SetBackGroundColor(COLORREF crBackColor) {
    m_crBackColor = crBackColor;
    if (m_hWnd != nullptr) Invalidate(FALSE);
}

void CSkinHyperLink::SetMouseEventSink(IZQUnknown* pIUnknownEx) {
    m_pIMouseEvent = pIUnknownEx == nullptr
                         ? nullptr
                         : static_cast<IMouseEvent*>(pIUnknownEx->QueryInterface(IID_IMouseEvent, VER_IMouseEvent));
}

void* CSkinHyperLink::GetMouseEventSink(const GUID& Guid, DWORD dwQueryVer) {
    return m_pIMouseEvent == nullptr ? nullptr : m_pIMouseEvent->QueryInterface(Guid, dwQueryVer);
}

BOOL CSkinHyperLink::PreTranslateMessage(MSG* pMsg) {
    if (m_bShowTip && m_ToolTipCtrl.m_hWnd != nullptr) m_ToolTipCtrl.RelayEvent(pMsg);
    return CStatic::PreTranslateMessage(pMsg);
}

LRESULT CSkinHyperLink::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    ForwardMouseEvent(m_pIMouseEvent, m_hWnd, message, wParam, lParam);
    return CStatic::DefWindowProc(message, wParam, lParam);
}

void CSkinHyperLink::OnPaint() {
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    dc.FillSolidRect(&rcClient, m_crBackColor);
    dc.SetBkMode(TRANSPARENT);
    if (m_bHovering)
        dc.SetTextColor(m_SkinAttribute.m_crHoverText);
    else if (m_bVisited)
        dc.SetTextColor(m_SkinAttribute.m_crVisitedText);
    else
        dc.SetTextColor(m_SkinAttribute.m_crNormalText);
    const DWORD dwStyle = GetStyle() & SS_TYPEMASK;
    UINT uFormat = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    if (dwStyle == SS_RIGHT)
        uFormat |= DT_RIGHT;
    else if (dwStyle == SS_CENTER)
        uFormat |= DT_CENTER;
    else
        uFormat |= DT_LEFT;
    HFONT hFont = m_bHovering && m_bUnderline && m_UnderlineFont.GetSafeHandle() != nullptr
                      ? (HFONT)m_UnderlineFont.GetSafeHandle()
                      : CSkinResourceManager::GetDefaultFont();
    HGDIOBJ hOld = hFont != nullptr ? ::SelectObject(dc.m_hDC, hFont) : nullptr;
    CString strText;
    GetWindowText(strText);
    dc.DrawText(strText, &rcClient, uFormat);
    if (hOld != nullptr) ::SelectObject(dc.m_hDC, hOld);
}

BOOL CSkinHyperLink::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    HCURSOR hCursor = ::LoadCursorW(::GetModuleHandleW(L"Controls.dll"), MAKEINTRESOURCEW(IDC_HAND_CURSOR));
    ::SetCursor(hCursor);
    return TRUE;
}

void CSkinHyperLink::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_bHovering) {
        m_bHovering = true;
        Invalidate(TRUE);
        TrackLeave(m_hWnd);
    }
    Default();
}

void CSkinHyperLink::OnMouseLeave() {
    m_bHovering = false;
    Invalidate(TRUE);
}

LRESULT CSkinHyperLink::OnSetTextMessage(WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = Default();
    if (m_bAutoAdjust) AdjustHyperLink();
    return lResult;
}

void CSkinHyperLink::OnStnClicked() {
    if (m_pIMouseEvent != nullptr || m_strURL.IsEmpty()) return;
    s_pfnShellExecute(nullptr, L"open", m_strURL, nullptr, nullptr, SW_SHOW);
    if (!m_bVisited) {
        m_bVisited = true;
        Invalidate(TRUE);
    }
}
