// Skinned edits: colours by focus, the painted border, the transparent edit
// that paints its own text and selection, and the edit with an image button.
#include "controls/SkinEdit.h"
#include "controls/PaintHooker.h"

namespace {
const UINT EDIT_TEXT_FORMAT = DT_EDITCONTROL | DT_NOPREFIX | DT_TABSTOP | DT_SINGLELINE | DT_VCENTER;  // 0x28A4

// The focus colours of an attribute into the DC; the brush, or null.
HBRUSH FocusColours(const CSkinEditAttribute& a, CDC* pDC, HWND hWnd, bool bFocus) {
    if (!::IsWindowEnabled(hWnd)) {
        pDC->SetTextColor(a.m_crDisable);
        pDC->SetBkColor(a.m_crDisable);
        return (HBRUSH)a.m_brDisable.GetSafeHandle();
    }
    if (bFocus) {
        pDC->SetTextColor(a.m_crFocusText);
        pDC->SetBkColor(a.m_crFocusBack);
        return (HBRUSH)a.m_brFocus.GetSafeHandle();
    }
    pDC->SetTextColor(a.m_crNormalText);
    pDC->SetBkColor(a.m_crNormalBack);
    return (HBRUSH)a.m_brNormal.GetSafeHandle();
}

void FrameOf(HDC hDC, const RECT& rc, COLORREF cr) {
    HBRUSH hBrush = ::CreateSolidBrush(cr);
    ::FrameRect(hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
}
}  // namespace

// ---------------------------------------------------------------------------
// CSkinEdit

BEGIN_MESSAGE_MAP(CSkinEdit, CEdit)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CSkinEdit::CSkinEdit() : m_bFocus(false) {}
CSkinEdit::~CSkinEdit() {}

HBRUSH CSkinEdit::CtlColor(CDC* pDC, UINT) {
    pDC->SetBkMode(OPAQUE);
    return FocusColours(m_SkinAttribute, pDC, m_hWnd, m_bFocus);
}

void CSkinEdit::OnSetFocus(CWnd* pOldWnd) {
    m_bFocus = true;
    Invalidate(TRUE);
    CEdit::OnSetFocus(pOldWnd);
}

void CSkinEdit::OnKillFocus(CWnd* pNewWnd) {
    m_bFocus = false;
    Invalidate(TRUE);
    Default();
}

// ---------------------------------------------------------------------------
// CSkinEditEX

BEGIN_MESSAGE_MAP(CSkinEditEX, CEdit)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_NCPAINT()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CSkinEditEX::CSkinEditEX() : m_bFocus(false) {}
CSkinEditEX::~CSkinEditEX() {}

HBRUSH CSkinEditEX::CtlColor(CDC* pDC, UINT) { return FocusColours(m_SkinAttributeEX, pDC, m_hWnd, m_bFocus); }

void CSkinEditEX::OnNcPaint() {
    Default();
    const CSkinEditAttribute& a = m_SkinAttributeEX;
    CRect rc;
    GetWindowRect(&rc);
    ScreenToClient(&rc);
    HDC hDC = ::GetDC(m_hWnd);
    if (hDC == nullptr) return;
    CRect rcInner = rc;
    rcInner.DeflateRect(1, 1);
    if (IsWindowEnabled()) {
        FrameOf(hDC, rc, a.m_crBorder);
        FrameOf(hDC, rcInner, m_bFocus ? a.m_crFocusBack : a.m_crNormalBack);
    } else {
        FrameOf(hDC, rc, a.m_crDisable);
        FrameOf(hDC, rcInner, RGB(0x33, 0x39, 0x45));   // 0x453933
    }
    ::ReleaseDC(m_hWnd, hDC);
}

void CSkinEditEX::OnSetFocus(CWnd* pOldWnd) {
    CEdit::OnSetFocus(pOldWnd);
    m_bFocus = true;
    Invalidate(TRUE);
}

void CSkinEditEX::OnKillFocus(CWnd*) {
    Default();
    m_bFocus = false;
    Invalidate(TRUE);
}

// ---------------------------------------------------------------------------
// CTransEdit

BEGIN_MESSAGE_MAP(CTransEdit, CEdit)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_CONTROL_REFLECT(EN_UPDATE, OnUpdate)
    ON_WM_KEYDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CTransEdit::CTransEdit() : m_bFormatted(false) {
    m_EditAttr.hResInstance = nullptr;
    m_EditAttr.pszBackground = nullptr;
    m_EditAttr.crTextColor = RGB(255, 255, 255);
    m_EditAttr.nHorzMargin = 2;
    m_EditAttr.nVertMargin = 2;
}

CTransEdit::~CTransEdit() {}

void CTransEdit::SetSkinAttribute(tagEditAttr& Attr) {
    m_EditAttr = Attr;
    if (!m_ImageBack.IsNull()) m_ImageBack.DestroyImage();
    m_ImageBack.LoadImageW(Attr.hResInstance, Attr.pszBackground);
    if (m_hWnd != nullptr && !m_ImageBack.IsNull())
        SetWindowPos(nullptr, 0, 0, m_ImageBack.GetWidth(), m_ImageBack.GetHeight(), SWP_NOMOVE | SWP_NOZORDER);
}

BOOL CTransEdit::PreCreateWindow(CREATESTRUCT& cs) {
    // Multi-line from the start: an edit made single-line ignores the
    // formatting rectangle, whatever its style says later.
    cs.style |= ES_MULTILINE;
    return CEdit::PreCreateWindow(cs);
}

void CTransEdit::PreSubclassWindow() {
    CEdit::PreSubclassWindow();
    CPaintHooker::Hook(m_hWnd);
}

CRect CTransEdit::InnerRect() {
    CRect rc;
    GetClientRect(&rc);
    CRect r(rc.left + m_EditAttr.nHorzMargin, rc.top + m_EditAttr.nVertMargin, rc.right - m_EditAttr.nHorzMargin,
            rc.bottom - m_EditAttr.nVertMargin);
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

void CTransEdit::SetFormatRect(const CRect& rcFormat) {
    // The edit's margins apply inside the formatting rectangle: none.
    SetMargins(0, 0);
    SetRect(&rcFormat);
    // A multi-line edit keeps the sides and rounds the height to whole lines.
    CRect rcGot;
    GetRect(&rcGot);
    if (rcGot.left == rcFormat.left && rcGot.right == rcFormat.right && rcGot.top == rcFormat.top) return;
    CRect rcClient;
    GetClientRect(&rcClient);
    const int nLeft = rcFormat.left - rcClient.left, nRight = rcClient.right - rcFormat.right;
    SetMargins(nLeft > 0 ? nLeft : 0, nRight > 0 ? nRight : 0);
}

int CTransEdit::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CEdit::OnCreate(lpCreateStruct) == -1) return -1;
    ModifyStyle(0, ES_MULTILINE);
    SendMessage(WM_SETFONT, (WPARAM)CSkinResourceManager::GetDefaultFont(), FALSE);
    SetFormatRect(InnerRect());
    m_bFormatted = true;
    CPaintHooker::Hook(m_hWnd);
    return 0;
}

void CTransEdit::OnSize(UINT, int cx, int cy) {
    // The edit's own sizing resets the formatting rectangle: set it again.
    Default();
    if (m_bFormatted && cx > 0 && cy > 0) SetFormatRect(InnerRect());
}

HBRUSH CTransEdit::CtlColor(CDC* pDC, UINT) {
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_EditAttr.crTextColor);
    return (HBRUSH)::GetStockObject(NULL_BRUSH);
}

BOOL CTransEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    BOOL bResult = CEdit::OnChildNotify(message, wParam, lParam, pResult);
    if (message == WM_CTLCOLOREDIT) {
        ::SetBkMode((HDC)wParam, TRANSPARENT);
        ::SetTextColor((HDC)wParam, m_EditAttr.crTextColor);
    }
    return bResult;
}

BOOL CTransEdit::OnEraseBkgnd(CDC*) { return TRUE; }

void CTransEdit::OnUpdate() { Invalidate(FALSE); }

void CTransEdit::OnKeyDown(UINT nChar, UINT, UINT) {
    Default();
    if (nChar == VK_END || nChar == VK_HOME || nChar == VK_LEFT || nChar == VK_RIGHT) {
        CPoint pt = GetCaretPos();
        CRect rc(pt.x, pt.y, pt.x + 2, pt.y + 14);
        InvalidateRect(&rc, FALSE);
    }
}

void CTransEdit::OnMouseMove(UINT nFlags, CPoint) {
    Default();
    if (nFlags & MK_LBUTTON) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

void CTransEdit::OnLButtonDown(UINT, CPoint) {
    Default();
    Invalidate(TRUE);
    UpdateWindow();
}

void CTransEdit::OnSetFocus(CWnd* pOldWnd) {
    CEdit::OnSetFocus(pOldWnd);
    Invalidate(TRUE);
    UpdateWindow();
}

void CTransEdit::OnKillFocus(CWnd*) {
    Default();
    Invalidate(TRUE);
    UpdateWindow();
}

void CTransEdit::OnWindowPosChanging(WINDOWPOS* lpwndpos) {
    if (lpwndpos != nullptr && !m_ImageBack.IsNull()) {
        lpwndpos->cx = m_ImageBack.GetWidth();
        lpwndpos->cy = m_ImageBack.GetHeight();
    }
    Default();
}

int CTransEdit::TextEndX(const CString& strText) {
    // The caret is there while the edit has the focus; otherwise the caret
    // belongs to another window: measure past the last character.
    if (::GetFocus() == m_hWnd) return GetCaretPos().x;
    const int nLength = strText.GetLength();
    if (nLength == 0) return 0;
    const CPoint ptLast = PosFromChar((UINT)(nLength - 1));
    HDC hDC = ::GetDC(m_hWnd);
    HGDIOBJ hOld = ::SelectObject(hDC, (HGDIOBJ)SendMessage(WM_GETFONT));
    SIZE sz = {0, 0};
    ::GetTextExtentPoint32W(hDC, (const wchar_t*)strText + nLength - 1, 1, &sz);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWnd, hDC);
    return ptLast.x + sz.cx;
}

void CTransEdit::DrawEditText(CDC* pDC) {
    const int nLength = GetWindowTextLength();
    if (nLength <= 0) return;
    CString strText;
    GetWindowText(strText);
    CRect rcFormat;
    GetRect(&rcFormat);
    // Wine's multi-line edit moves and rounds the rectangle's height to whole
    // lines, which can push it past the client: the text is centred in the
    // client less the margins, as the edit was asked.
    const CRect rcInner = InnerRect();
    rcFormat.top = rcInner.top;
    rcFormat.bottom = rcInner.bottom;
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    if (nStart != nEnd) {
        CRect rcSel = rcFormat;
        const int xStart = PosFromChar((UINT)nStart).x;
        if (xStart > rcSel.left) rcSel.left = xStart;
        const int xEnd = nEnd >= nLength ? TextEndX(strText) : PosFromChar((UINT)nEnd).x;
        if (xEnd < rcSel.right) rcSel.right = xEnd;
        if (rcSel.right > rcSel.left) ::FillRect(pDC->m_hDC, &rcSel, ::GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    int nFirst = LOWORD((DWORD)CharFromPos(rcFormat.TopLeft()));
    if (nFirst > nLength) nFirst = nLength;
    HGDIOBJ hOldFont = pDC->SelectObject((HGDIOBJ)SendMessage(WM_GETFONT));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_EditAttr.crTextColor);
    pDC->DrawText((const wchar_t*)strText + nFirst, nLength - nFirst, &rcFormat, EDIT_TEXT_FORMAT);
    pDC->SelectObject(hOldFont);
}

void CTransEdit::OnPaint() {
    CPaintDC dc(this);
    if (!m_ImageBack.IsNull()) m_ImageBack.DrawImage(&dc, 0, 0);
    DrawEditText(&dc);
}

// ---------------------------------------------------------------------------
// CEditWithButton

BEGIN_MESSAGE_MAP(CEditWithButton, CTransEdit)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CEditWithButton::CEditWithButton() : m_uMessage(0), m_rcButton{0, 0, 0, 0}, m_bHot(false), m_bPressed(false) {}
CEditWithButton::~CEditWithButton() {}

void CEditWithButton::ComputeButtonRect() {
    const CRect rcInner = InnerRect();
    const int w = m_ImageButton.GetWidth() / 5, h = m_ImageButton.GetHeight();
    RECT& r = m_rcButton;
    r.top = rcInner.top + (rcInner.Height() - h) / 2;
    if (r.top < rcInner.top) r.top = rcInner.top;
    r.bottom = r.top + h;
    if (r.bottom > rcInner.bottom) r.bottom = rcInner.bottom;
    r.left = rcInner.right - w;
    if (r.left < rcInner.left) r.left = rcInner.left;
    r.right = r.left + w;
    if (r.right > rcInner.right) r.right = rcInner.right;
}

void CEditWithButton::PlaceButtonAndText() {
    ComputeButtonRect();
    CRect rcFormat = InnerRect();
    rcFormat.right = m_rcButton.left - 1 < 0 ? 0 : m_rcButton.left - 1;
    if (rcFormat.right < rcFormat.left) rcFormat.right = rcFormat.left;
    SetFormatRect(rcFormat);
}

void CEditWithButton::SetButtonInfo(HINSTANCE hResInstance, const wchar_t* pszResourceName, UINT uMessage) {
    m_uMessage = uMessage;
    ::SetRectEmpty(&m_rcButton);
    if (!m_ImageButton.IsNull()) m_ImageButton.DestroyImage();
    m_ImageButton.LoadImageW(hResInstance, pszResourceName);
    if (m_ImageButton.IsNull() || m_hWnd == nullptr) return;
    ComputeButtonRect();
    CRect rcFormat = InnerRect();
    rcFormat.right = m_rcButton.left - 1;
    int nFontHeight = 0;
    if (HFONT hFont = (HFONT)SendMessage(WM_GETFONT)) {
        LOGFONTW lf = {};
        if (::GetObjectW(hFont, sizeof(lf), &lf)) nFontHeight = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    }
    const int nShift = (rcFormat.Height() - nFontHeight) / 2;
    if (nShift > 0) rcFormat.top += nShift;
    if (rcFormat.right < rcFormat.left) rcFormat.right = rcFormat.left;
    SetFormatRect(rcFormat);
    Invalidate(FALSE);
}

int CEditWithButton::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CTransEdit::OnCreate(lpCreateStruct) == -1) return -1;
    if (!m_ImageButton.IsNull()) PlaceButtonAndText();
    return 0;
}

void CEditWithButton::OnSize(UINT nType, int cx, int cy) {
    // After the edit's own sizing, which resets the formatting rectangle.
    CTransEdit::OnSize(nType, cx, cy);
    if (cx > 0 && cy > 0 && !m_ImageButton.IsNull()) PlaceButtonAndText();
}

void CEditWithButton::OnLButtonDown(UINT, CPoint point) {
    m_bPressed = ::PtInRect(&m_rcButton, point) != FALSE;
    Default();
    Invalidate(TRUE);
    UpdateWindow();
}

void CEditWithButton::OnLButtonUp(UINT, CPoint point) {
    Default();
    if (::PtInRect(&m_rcButton, point)) {
        m_bPressed = false;
        HWND hTarget = ::GetWindow(m_hWnd, GW_OWNER);
        if (hTarget == nullptr) hTarget = ::GetParent(m_hWnd);
        if (hTarget != nullptr) ::SendMessageW(hTarget, m_uMessage, 0, 0);
    }
    if (::IsWindow(m_hWnd)) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

void CEditWithButton::OnMouseMove(UINT nFlags, CPoint point) {
    const bool bHot = ::PtInRect(&m_rcButton, point) != FALSE;
    if (bHot != m_bHot) {
        m_bHot = bHot;
        Invalidate(TRUE);
        UpdateWindow();
    }
    CTransEdit::OnMouseMove(nFlags, point);
}

BOOL CEditWithButton::OnSetCursor(CWnd*, UINT, UINT) {
    POINT pt = {0, 0};
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    if (::PtInRect(&m_rcButton, pt)) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        return TRUE;
    }
    return (BOOL)Default();
}

void CEditWithButton::OnPaint() {
    CPaintDC dc(this);
    if (!m_ImageBack.IsNull()) m_ImageBack.DrawImage(&dc, 0, 0);
    if (!::IsRectEmpty(&m_rcButton) && !m_ImageButton.IsNull()) {
        const int w = m_ImageButton.GetWidth() / 5;
        const int nFrame = m_bPressed ? 2 : (m_bHot ? 1 : 0);
        const CRect rc(m_rcButton);
        m_ImageButton.DrawImage(&dc, rc.left, rc.top, rc.Width(), rc.Height(), nFrame * w, 0, w,
                                m_ImageButton.GetHeight());
    }
    DrawEditText(&dc);
}
