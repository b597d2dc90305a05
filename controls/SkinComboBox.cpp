// Skinned and transparent combo boxes with their edit children.
#include "controls/SkinComboBox.h"
#include "controls/PaintHooker.h"
#include "controls/res/resource.h"

namespace {
const COLORREF COMBO_FRAME = RGB(0xE7, 0xEA, 0xF3);   // 0xF3EAE7

// TME_LEAVE tracking is one-shot: after WM_MOUSELEAVE arrives it has to be requested again, which
// HoverOn does on the first move of the next hover.
void TrackLeave(HWND hWnd) {
    TRACKMOUSEEVENT tme = {};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = hWnd;
    ::TrackMouseEvent(&tme);
}

// The combo's edit child, when it has one.
HWND FindEditChild(HWND hCombo) {
    for (HWND h = ::GetWindow(hCombo, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        // A longer class name is cut to 15 characters, which still cannot compare equal to "Edit".
        wchar_t szClass[16] = L"";
        ::GetClassNameW(h, szClass, 16);
        if (_wcsicmp(szClass, L"Edit") == 0) return h;
    }
    return nullptr;
}

// Safe to call repeatedly: once the edit is attached, later calls return at once. Both
// PreSubclassWindow and OnCreate need it, because a combo created through MFC reaches
// PreSubclassWindow before its edit child exists, while a subclassed one is already past
// WM_CREATE. A drop-down list has no edit child, so the member stays detached.
void AttachComboEdit(HWND hCombo, CEdit& edit) {
    if (edit.m_hWnd != nullptr || hCombo == nullptr) return;
    HWND hEdit = FindEditChild(hCombo);
    // SubclassWindow needs a handle that no permanent CWnd object owns yet, so an edit already
    // wrapped elsewhere is left alone.
    if (hEdit != nullptr && CWnd::FromHandlePermanent(hEdit) == nullptr) edit.SubclassWindow(hEdit);
}

// Hover tracking shared by the combos and their edits.
void HoverOn(CWnd& wnd, bool& bHovering) {
    // The flag limits the repaint and the tracking request to one per hover. The leave handlers
    // must clear it, or the next hover would neither repaint nor be tracked.
    if (bHovering) return;
    bHovering = true;
    wnd.Invalidate(TRUE);
    TrackLeave(wnd.m_hWnd);
}
}  // namespace

// Picks the strip frame by priority: disabled beats dropped, dropped beats hot. A disabled combo
// under the mouse gives 4, and an open one under the mouse gives 1, not 3. Frame 2 is not used by
// combos.
int ComboButtonFrame(bool bEnabled, bool bDropped, bool bHot) {
    if (!bEnabled) return 4;
    if (bDropped) return 1;
    if (bHot) return 3;
    return 0;
}

// ---------------------------------------------------------------------------
// CSkinComboEdit

BEGIN_MESSAGE_MAP(CSkinComboEdit, CEdit)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CSkinComboEdit::CSkinComboEdit() : m_bHovering(false) {}
CSkinComboEdit::~CSkinComboEdit() {}

void CSkinComboEdit::OnMouseMove(UINT, CPoint) {
    // Default passes the current message on to the edit's own procedure, so caret and selection
    // handling keep working.
    Default();
    HoverOn(*this, m_bHovering);
}

void CSkinComboEdit::OnMouseLeave() {
    m_bHovering = false;
    Invalidate(TRUE);
}

// ---------------------------------------------------------------------------
// CSkinComboBox

BEGIN_MESSAGE_MAP(CSkinComboBox, CComboBox)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CSkinComboBox::CSkinComboBox() : m_crFrame(COMBO_FRAME), m_crNormalFrame(COMBO_FRAME), m_bHovering(false) {
    m_ImageButton.SetLoadInfo(IDB_COMBO_BUTTON, GetSkinModule());
}

CSkinComboBox::~CSkinComboBox() {}

void CSkinComboBox::AttachEdit() { AttachComboEdit(m_hWnd, m_SkinComboEdit); }

void CSkinComboBox::PreSubclassWindow() {
    CComboBox::PreSubclassWindow();
    AttachEdit();
}

int CSkinComboBox::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // The base call lets the combo handle WM_CREATE and build its edit child, so AttachEdit has
    // something to find only after it.
    if (CComboBox::OnCreate(lpCreateStruct) == -1) return -1;
    AttachEdit();
    return 0;
}

void CSkinComboBox::OnPaint() {
    CRect r;
    GetClientRect(&r);
    // With a 120x22 client area and a thumb width of 17, the button is (102,0)-(119,21) and the
    // inner frame below ends at x = 102, so the two meet without a gap.
    const int a = ::GetSystemMetrics(SM_CXHTHUMB);
    CRect rcButton(r.right - a - 1, r.top, r.right - 1, r.bottom - 1);
    // Taking the button area out of the update region before Default keeps the stock painting from
    // drawing its own arrow there, which would flicker under the skin.
    ValidateRect(&rcButton);
    Default();

    // Default has already done the BeginPaint/EndPaint pair and validated the window, so a
    // CPaintDC here would be clipped to nothing. A client DC draws over the stock result.
    CClientDC dc(this);
    // The edit child receives the mouse messages over its own area, so the combo counts as hot
    // when either window is hovered.
    const bool bHot = m_bHovering || m_SkinComboEdit.IsHovering();
    const bool bDropped = GetDroppedState() != FALSE;
    const bool bEnabled = IsWindowEnabled() != FALSE;
    CBrush Frame, Outer;
    Frame.CreateSolidBrush(m_crFrame);
    Outer.CreateSolidBrush(bEnabled && bHot ? m_crFrame : m_crNormalFrame);
    CRect rcInner(1, 1, 1 + r.Width() - a - 2, 1 + r.Height() - 2);
    dc.FrameRect(&rcInner, &Frame);
    dc.FrameRect(&r, &Outer);
    // Filled after the frames: it covers the top frame line above the button, while the right and
    // bottom lines stay visible because the button stops one pixel short of them.
    dc.FillSolidRect(&rcButton, m_crFrame);
    CImageHandleEX Button(&m_ImageButton);
    if (Button.IsResourceValid()) {
        // The strip holds five equal frames side by side. A strip 60 pixels wide gives w = 12, and
        // the hover frame 3 is copied from x = 36.
        const int w = Button->GetWidth() / 5, h = Button->GetHeight();
        const int nFrame = ComboButtonFrame(bEnabled, bDropped, bHot);
        Button->BitBlt(dc.m_hDC, rcButton.left + 6, rcButton.top + 7, w, h, nFrame * w, 0, SRCCOPY);
    }
}

void CSkinComboBox::OnMouseMove(UINT, CPoint) {
    Default();
    HoverOn(*this, m_bHovering);
}

void CSkinComboBox::OnMouseLeave() {
    m_bHovering = false;
    Invalidate(TRUE);
}

void CSkinComboBox::OnNcDestroy() {
    // Cleared so that the object starts unhovered if it is attached to another window later.
    m_bHovering = false;
    CComboBox::OnNcDestroy();
}

// ---------------------------------------------------------------------------
// CTransComboEdit

BEGIN_MESSAGE_MAP(CTransComboEdit, CEdit)
    ON_WM_CREATE()
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_CONTROL_REFLECT(EN_UPDATE, OnUpdate)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CTransComboEdit::CTransComboEdit() : m_bHovering(false) {}
CTransComboEdit::~CTransComboEdit() {}

int CTransComboEdit::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CEdit::OnCreate(lpCreateStruct) == -1) return -1;
    SendMessage(WM_SETFONT, (WPARAM)CSkinResourceManager::GetDefaultFont(), FALSE);
    CPaintHooker::Hook(m_hWnd);
    return 0;
}

// Answers the reflected colour request. The stock null brush is a valid handle, so the request
// counts as handled, yet it paints nothing, and the text lies over whatever is already behind the
// edit.
HBRUSH CTransComboEdit::CtlColor(CDC* pDC, UINT) {
    pDC->SetBkMode(TRANSPARENT);
    pDC->SelectObject((HGDIOBJ)CSkinResourceManager::GetDefaultFont());
    return (HBRUSH)::GetStockObject(NULL_BRUSH);
}

BOOL CTransComboEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    BOOL bResult = CEdit::OnChildNotify(message, wParam, lParam, pResult);
    if (message == WM_CTLCOLOREDIT) {
        ::SetBkMode((HDC)wParam, TRANSPARENT);
        ::SelectObject((HDC)wParam, CSkinResourceManager::GetDefaultFont());
    }
    return bResult;
}

void CTransComboEdit::OnMouseMove(UINT nFlags, CPoint) {
    Default();
    // Dragging with the left button changes the selection. With no background fill, old
    // highlighting would stay visible, so the whole edit is repainted at once.
    if (nFlags & MK_LBUTTON) {
        Invalidate(TRUE);
        UpdateWindow();
    }
    HoverOn(*this, m_bHovering);
}

void CTransComboEdit::OnMouseLeave() {
    m_bHovering = false;
    Invalidate(TRUE);
}

void CTransComboEdit::OnSetFocus(CWnd* pOldWnd) {
    CEdit::OnSetFocus(pOldWnd);
    Invalidate(TRUE);
    UpdateWindow();
}

void CTransComboEdit::OnKillFocus(CWnd*) {
    Default();
    Invalidate(TRUE);
    UpdateWindow();
}

void CTransComboEdit::OnKeyDown(UINT nChar, UINT, UINT) {
    // The key must be handled first, so that GetCaretPos returns the caret's new place. A caret at
    // (30,3) invalidates (30,3)-(32,17).
    Default();
    if (nChar == VK_END || nChar == VK_HOME || nChar == VK_LEFT || nChar == VK_RIGHT) {
        CPoint pt = GetCaretPos();
        CRect rc(pt.x, pt.y, pt.x + 2, pt.y + 14);
        InvalidateRect(&rc, FALSE);
    }
}

void CTransComboEdit::OnLButtonDown(UINT, CPoint) {
    Default();
    Invalidate(TRUE);
    UpdateWindow();
}

// EN_UPDATE arrives before the edit shows the altered text, so the whole client area is redrawn
// with it and not just the changed part.
void CTransComboEdit::OnUpdate() { Invalidate(FALSE); }

// Reports the background as erased without filling it, which keeps the pixels behind the text.
BOOL CTransComboEdit::OnEraseBkgnd(CDC*) { return TRUE; }

// ---------------------------------------------------------------------------
// CTransComboBox

BEGIN_MESSAGE_MAP(CTransComboBox, CComboBox)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_NCDESTROY()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_NCCALCSIZE()
    ON_CONTROL_REFLECT_EX(CBN_SETFOCUS, OnFocusChange)
    ON_CONTROL_REFLECT_EX(CBN_KILLFOCUS, OnFocusChange)
    ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, OnSelectionChange)
    ON_CONTROL_REFLECT_EX(CBN_CLOSEUP, OnSelectionChange)
END_MESSAGE_MAP()

CTransComboBox::CTransComboBox() : m_ComboAttr{nullptr, 0, nullptr, nullptr}, m_bHovering(false) {}
CTransComboBox::~CTransComboBox() {}

// Does nothing until both the window and the box image exist, so the skin may be set before or
// after the window is made. The list takes the item area's width and five times its height: an
// item area of 100x18 gives a list of 100x90. The item area is read before the combo is resized.
void CTransComboBox::FitToBox(UINT uExtraFlags) {
    if (m_hWnd == nullptr || m_ImageBox.IsNull()) return;
    COMBOBOXINFO cbi = {sizeof(cbi)};
    const BOOL bInfo = GetComboBoxInfo(&cbi);
    SetWindowPos(nullptr, 0, 0, m_ImageBox.GetWidth(), m_ImageBox.GetHeight(),
                 SWP_NOMOVE | SWP_NOZORDER | uExtraFlags);
    if (bInfo && cbi.hwndList != nullptr) {
        const CRect rcItem(cbi.rcItem);
        ::SetWindowPos(cbi.hwndList, nullptr, 0, 0, rcItem.Width(), rcItem.Height() * 5,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// May be called again to change skins: the old images are released before the new ones load. A
// null name leaves that image empty, and OnPaint then falls back to the system drawing for that
// part.
void CTransComboBox::SetSkinAttribute(tagComboBoxAttr& Attr) {
    m_ComboAttr = Attr;
    if (!m_ImageBox.IsNull()) m_ImageBox.DestroyImage();
    if (Attr.pszBoxName != nullptr) m_ImageBox.LoadImageW(Attr.hResInstance, Attr.pszBoxName);
    if (!m_ImageButton.IsNull()) m_ImageButton.DestroyImage();
    if (Attr.pszButtonName != nullptr) m_ImageButton.LoadImageW(Attr.hResInstance, Attr.pszButtonName);
    FitToBox(SWP_NOCOPYBITS);
}

void CTransComboBox::AttachEdit() { AttachComboEdit(m_hWnd, m_TransComboEdit); }

void CTransComboBox::PreSubclassWindow() {
    CComboBox::PreSubclassWindow();
    AttachEdit();
    FitToBox(SWP_NOCOPYBITS);
    CPaintHooker::Hook(m_hWnd);
}

int CTransComboBox::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CComboBox::OnCreate(lpCreateStruct) == -1) return -1;
    AttachEdit();
    SendMessage(WM_SETFONT, (WPARAM)CSkinResourceManager::GetDefaultFont(), FALSE);
    FitToBox(0);
    CPaintHooker::Hook(m_hWnd);
    return 0;
}

void CTransComboBox::OnPaint() {
    const DWORD dwStyle = GetStyle();
    // The low two style bits hold the combo type: 1 is simple, 2 drop-down, 3 drop-down list. Bit
    // 0x2 is therefore set for both types with a button, and only type 3 has no edit child and
    // needs its text drawn here.
    const bool bHasButton = (dwStyle & 0x2) != 0;
    const bool bOwnText = (dwStyle & 0x3) == CBS_DROPDOWNLIST;
    const int bx = ::GetSystemMetrics(SM_CXBORDER), by = ::GetSystemMetrics(SM_CYBORDER);
    CRect r;
    GetClientRect(&r);
    CRect rcButton(r.right - bx - ::GetSystemMetrics(SM_CXHTHUMB), r.top + by, r.right - bx, r.bottom - by);

    // Unlike CSkinComboBox, this paints everything itself without calling Default. The box image
    // goes first because the button and text lie on top of it.
    CPaintDC dc(this);
    HGDIOBJ hOldFont = dc.SelectObject((HGDIOBJ)CSkinResourceManager::GetDefaultFont());
    const bool bEnabled = IsWindowEnabled() != FALSE;
    const bool bDropped = SendMessage(CB_GETDROPPEDSTATE) == 1;
    const bool bHot = m_bHovering || m_TransComboEdit.IsHovering();

    if (!m_ImageBox.IsNull())
        m_ImageBox.DrawImage(&dc, 0, 0);
    else
        ::DrawEdge(dc.m_hDC, &r, EDGE_SUNKEN, BF_RECT);

    if (bHasButton) {
        if (!m_ImageButton.IsNull()) {
            const int w = m_ImageButton.GetWidth() / 5, h = m_ImageButton.GetHeight();
            const int nFrame = ComboButtonFrame(bEnabled, bDropped, bHot);
            // Centres the frame in the button: a frame 11 pixels wide in a button 17 wide starts 3
            // pixels in.
            m_ImageButton.DrawImage(&dc, rcButton.left + (rcButton.Width() - w) / 2,
                                    rcButton.top + (rcButton.Height() - h) / 2, w, h, nFrame * w, 0);
        } else {
            UINT uState = DFCS_SCROLLCOMBOBOX;
            if (!bEnabled)
                uState |= DFCS_INACTIVE;
            else if (bDropped)
                uState |= DFCS_PUSHED;
            ::DrawFrameControl(dc.m_hDC, &rcButton, DFC_SCROLL, uState);
        }
    }
    if (bOwnText) {
        CString strText;
        GetWindowText(strText);
        if (!strText.IsEmpty()) {
            // With one-pixel borders, a 120x22 client area and a thumb width of 17, the button
            // starts at x = 102 and the text gets (2,2)-(101,20).
            CRect rcText(r.left + 2 * bx, r.top + 2 * by, rcButton.left - bx, r.bottom - 2 * by);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(m_ComboAttr.crTextColor);
            dc.DrawText(strText, &rcText, DT_SINGLELINE | DT_VCENTER);
        }
    }
    dc.SelectObject(hOldFont);
}

void CTransComboBox::OnMouseMove(UINT, CPoint) {
    Default();
    HoverOn(*this, m_bHovering);
}

void CTransComboBox::OnMouseLeave() {
    m_bHovering = false;
    Invalidate(TRUE);
}

void CTransComboBox::OnNcDestroy() {
    m_bHovering = false;
    CComboBox::OnNcDestroy();
}

// Overrides the requested size with the box image's, so once an image is loaded, outside resizing
// has no effect. The structure is changed in place before Default sees it.
void CTransComboBox::OnWindowPosChanging(WINDOWPOS* lpwndpos) {
    if (lpwndpos != nullptr && !m_ImageBox.IsNull()) {
        lpwndpos->cx = m_ImageBox.GetWidth();
        lpwndpos->cy = m_ImageBox.GetHeight();
    }
    Default();
}

void CTransComboBox::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }

// Returning FALSE lets the reflected notification go on to the parent, which still gets its own
// CBN_SETFOCUS and CBN_KILLFOCUS.
BOOL CTransComboBox::OnFocusChange() {
    Invalidate(TRUE);
    UpdateWindow();
    return FALSE;
}

// Serves both a changed selection, whose text OnPaint may draw itself, and the closing list, after
// which the button must leave its pressed frame. The parent is still notified.
BOOL CTransComboBox::OnSelectionChange() {
    Invalidate(TRUE);
    return FALSE;
}
