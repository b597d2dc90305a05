/*
 * Turns a static control into a link that shows its address as a tooltip and opens it on a click.
 * Both ways of getting a window, subclassing and creation, lead to Attached, which sets style,
 * size, back colour and tooltip. Mouse and click handlers only change the hover and visited flags
 * and invalidate the window; OnPaint then derives colour and font from them. The text colours and
 * the function that opens the address are shared by all links.
 */
#include "hallpatcher/SkinHyperLinkEX.h"
#include "hallpatcher/OffScreenPaint.h"
#include "hallpatcher/resource.h"
#include <shellapi.h>

COLORREF CSkinHyperLinkEX::s_crHover = RGB(220, 0, 0);
COLORREF CSkinHyperLinkEX::s_crVisited = RGB(0, 0, 100);
COLORREF CSkinHyperLinkEX::s_crNormal = RGB(0, 0, 230);
const COLORREF CSkinHyperLinkEX::s_crDefaultBack = RGB(206, 216, 255);
CSkinHyperLinkEX::PFN_SHELLEXECUTE CSkinHyperLinkEX::s_pfnShellExecute = ::ShellExecuteW;

// Returns the function used so far, so that a caller can put it back later; null restores
// ShellExecuteW.
CSkinHyperLinkEX::PFN_SHELLEXECUTE CSkinHyperLinkEX::SetShellExecute(PFN_SHELLEXECUTE pfnShellExecute) {
    PFN_SHELLEXECUTE pfnBefore = s_pfnShellExecute;
    s_pfnShellExecute = pfnShellExecute ? pfnShellExecute : ::ShellExecuteW;
    return pfnBefore;
}

BEGIN_MESSAGE_MAP(CSkinHyperLinkEX, CStatic)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
END_MESSAGE_MAP()

CSkinHyperLinkEX::CSkinHyperLinkEX()
    : m_cbHover(0), m_cbVisited(0), m_cbUnderline(0), m_cbAutoSize(1), m_crBack(s_crDefaultBack) {
    // A negative height asks for characters 13 units high, without the internal leading of the
    // cell.
    m_NormalFont.CreateFont(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH, L"宋体");
}

CSkinHyperLinkEX::~CSkinHyperLinkEX() {}

// May run twice for one window, so its steps can be repeated: the tooltip is created once and its
// tool is replaced. A back colour set earlier is lost here, so call SetBackColor after the window
// is attached.
void CSkinHyperLinkEX::Attached() {
    // Without SS_NOTIFY a static control lets mouse input pass through and sends no STN_CLICKED.
    ModifyStyle(0, SS_NOTIFY);
    if (m_cbAutoSize) FitText();
    m_crBack = s_crDefaultBack;
    RefreshTip();
}

void CSkinHyperLinkEX::PreSubclassWindow() {
    CStatic::PreSubclassWindow();
    Attached();
}

int CSkinHyperLinkEX::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CStatic::OnCreate(lpCreateStruct) == -1) return -1;
    Attached();
    return 0;
}

// Resizes the window to its text in the normal font; the top left corner stays where it is.
void CSkinHyperLinkEX::FitText() {
    if (m_hWnd == nullptr) return;
    CString strText;
    GetWindowText(strText);
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(&m_NormalFont);
    SIZE Extent = {0, 0};
    ::GetTextExtentPoint32W(dc.m_hDC, strText, strText.GetLength(), &Extent);
    dc.SelectObject(pOld);
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    // SetWindowPos expects a child's position in client coordinates of its parent, while
    // GetWindowRect gives screen coordinates.
    if (CWnd* pParent = GetParent()) pParent->ScreenToClient(&rcWindow);
    SetWindowPos(nullptr, rcWindow.left, rcWindow.top, Extent.cx, Extent.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSkinHyperLinkEX::RefreshTip() {
    if (m_hWnd == nullptr) return;
    if (m_ToolTip.m_hWnd == nullptr && !m_ToolTip.Create(this)) return;
    if (m_strUrl.IsEmpty()) {
        m_ToolTip.Activate(FALSE);
        return;
    }
    m_ToolTip.Activate(TRUE);
    CRect rcTool;
    GetClientRect(&rcTool);
    // The old tool goes first, so that repeated calls leave one tool with the current address and
    // rectangle.
    m_ToolTip.DelTool(this, IDT_LINK_TOOL);
    m_ToolTip.AddTool(this, m_strUrl, &rcTool, IDT_LINK_TOOL);
}

void CSkinHyperLinkEX::SetHyperLinkUrl(LPCWSTR pszUrl) {
    m_strUrl = pszUrl ? pszUrl : L"";
    RefreshTip();
}

void CSkinHyperLinkEX::SetUnderline(bool bUnderline) {
    if ((m_cbUnderline != 0) == bUnderline) return;
    m_cbUnderline = bUnderline ? 1 : 0;
    // Invalidate only marks the window for painting, so the font created below is ready when
    // WM_PAINT arrives.
    if (m_hWnd != nullptr) Invalidate(TRUE);
    if (bUnderline && m_UnderlineFont.GetSafeHandle() == nullptr)
        m_UnderlineFont.CreateFont(-13, 0, 0, 0, FW_LIGHT, FALSE, TRUE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH, L"宋体");
}

void CSkinHyperLinkEX::SetBackColor(COLORREF crBackColor) {
    m_crBack = crBackColor;
    if (m_hWnd != nullptr) Invalidate(FALSE);
}

// Hover comes before visited, so a visited link under the mouse still shows the hover colour.
COLORREF CSkinHyperLinkEX::GetTextColor() const {
    if (m_cbHover) return s_crHover;
    return m_cbVisited ? s_crVisited : s_crNormal;
}

// The tooltip sees the mouse only through these relayed messages.
BOOL CSkinHyperLinkEX::PreTranslateMessage(MSG* pMsg) {
    if (m_ToolTip.m_hWnd != nullptr) m_ToolTip.RelayEvent(pMsg);
    return CStatic::PreTranslateMessage(pMsg);
}

void CSkinHyperLinkEX::OnPaint() {
    PaintOffScreen(this, m_crBack, [this](CDC* pDC, const CRect& rcClient) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(GetTextColor());
        // The underline shows only while the mouse is over the link, and only if its font could be
        // created.
        bool bUnderlined = m_cbHover && m_cbUnderline && m_UnderlineFont.GetSafeHandle() != nullptr;
        CFont* pOldFont = pDC->SelectObject(bUnderlined ? &m_UnderlineFont : &m_NormalFont);
        UINT uAlign = DT_LEFT;
        switch (GetStyle() & SS_TYPEMASK) {
            case SS_RIGHT: uAlign = DT_RIGHT; break;
            case SS_CENTER: uAlign = DT_CENTER; break;
        }
        CString strText;
        GetWindowText(strText);
        CRect rcText = rcClient;
        pDC->DrawText(strText, &rcText, uAlign | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        // The member font must not stay selected in a device context that is about to be
        // destroyed.
        pDC->SelectObject(pOldFont);
    });
}

BOOL CSkinHyperLinkEX::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    ::SetCursor(::LoadCursorW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDC_PATCHER_HAND)));
    // TRUE ends the handling, so no default cursor replaces the hand.
    return TRUE;
}

void CSkinHyperLinkEX::OnMouseMove(UINT nFlags, CPoint point) {
    // A leave request holds for one WM_MOUSELEAVE only, so it is made anew on each entry; the flag
    // avoids repeating it on every move.
    if (!m_cbHover) {
        m_cbHover = 1;
        Invalidate(TRUE);
        TRACKMOUSEEVENT Track = {sizeof(Track), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&Track);
    }
    Default();
}

void CSkinHyperLinkEX::OnMouseLeave() {
    m_cbHover = 0;
    Invalidate(TRUE);
}

LRESULT CSkinHyperLinkEX::OnSetText(WPARAM wParam, LPARAM lParam) {
    // The control must store the new text first, because FitText reads it back to measure it.
    LRESULT lResult = Default();
    if (m_cbAutoSize) FitText();
    return lResult;
}

// Without an address a click does nothing. The result of the call is not examined, so the link
// turns visited even if nothing opened.
void CSkinHyperLinkEX::OnClicked() {
    if (m_strUrl.IsEmpty()) return;
    s_pfnShellExecute(nullptr, L"open", m_strUrl, nullptr, nullptr, SW_SHOW);
    if (!m_cbVisited) {
        m_cbVisited = 1;
        Invalidate(TRUE);
    }
}
