/*
 * Lays out and draws a strip of tabs with system buttons above or below a pane area, and shows the
 * selected tab's window in that area. Update runs Recalc, which measures through replaceable
 * managers, settles the selection, places the buttons and then the tabs. Painting, hit tests and
 * tool tips use the rectangles stored there; Insert and the font and image setters leave the call
 * of Update to their caller. The mouse handlers keep a hovered and a pushed button or tab and
 * report to an optional notify sink.
 */
#include "TabCtrl.h"
#include <algorithm>

namespace {

// The old font is selected back, so pFont is not left in a DC about to be released. Without a DC
// or font the size is 0 x 0, and a tab is then measured by its padding and image alone.
CSize TextExtent(CDC* pDC, CFont* pFont, const CString& strText) {
    SIZE size = {0, 0};
    if (pDC == nullptr || pFont->GetSafeHandle() == nullptr) return CSize(0, 0);
    HGDIOBJ hOld = ::SelectObject(pDC->GetSafeHdc(), pFont->GetSafeHandle());
    ::GetTextExtentPoint32W(pDC->GetSafeHdc(), strText, strText.GetLength(), &size);
    ::SelectObject(pDC->GetSafeHdc(), hOld);
    return CSize(size.cx, size.cy);
}

// A missing list counts as 0 x 0, so the width and height sums need no test of their own.
CSize ImageSize(HIMAGELIST hImages) {
    int cx = 0, cy = 0;
    if (hImages != nullptr) ImageList_GetIconSize(hImages, &cx, &cy);
    return CSize(cx, cy);
}

// Builds a font of its own from the source's description, so the caller keeps its font and may
// delete it. If the source cannot be read, the target stays as it was.
void CopyFont(CFont& Target, HFONT hSource) {
    LOGFONTW lf = {};
    if (hSource == nullptr || ::GetObjectW(hSource, sizeof(lf), &lf) == 0) return;
    // The CFont must be empty before it can take a new handle.
    Target.DeleteObject();
    Target.CreateFontIndirect(&lf);
}

}  // namespace

// ---------------------------------------------------------------------------
// The built-in managers.

int TabCtrlRecalc::GetBorderWidth(TabCtrl*) { return 1; }

// The 2 pixel margin lies on the side of the panes, the 1 pixel margin on the outer side.
CRect TabCtrlRecalc::GetCtrlAreaMargins(TabCtrl* pCtrl) {
    return pCtrl->IsTabsBottom() ? CRect(3, 2, 3, 1) : CRect(3, 1, 3, 2);
}

CRect TabCtrlRecalc::GetWndsAreaPadding(TabCtrl*) { return CRect(0, 0, 0, 0); }
CRect TabCtrlRecalc::GetTabHorzMargin(TabCtrl*) { return CRect(0, 0, 0, 0); }
CRect TabCtrlRecalc::GetTabPadding(TabCtrl*) { return CRect(5, 3, 5, 3); }
int TabCtrlRecalc::GetTabImageTextGap(TabCtrl*) { return 3; }
int TabCtrlRecalc::GetTabExtraWidth(TabCtrl*, const tagTabItem*) { return 0; }

// The padding is asked of the installed manager, not of this object, so a manager that replaces
// just the padding also changes the widths worked out here. With 16 pixel images the minimum is 5
// + 5 + 16 = 26.
int TabCtrlRecalc::GetTabMinWidth(TabCtrl* pCtrl) {
    CRect rcPadding = pCtrl->GetRecalc()->GetTabPadding(pCtrl);
    return rcPadding.left + rcPadding.right +
           std::max(ImageSize(pCtrl->GetTabImages()).cx, ImageSize(pCtrl->GetSysImages()).cx);
}

int TabCtrlRecalc::GetTabWidth(TabCtrl* pCtrl, const tagTabItem* pItem) {
    TabCtrlRecalc* pRecalc = pCtrl->GetRecalc();
    CRect rcPadding = pRecalc->GetTabPadding(pCtrl);
    CClientDC dc(pCtrl);
    // The wider of the two fonts counts, so a tab keeps its width when it is selected. Text of 40
    // and 46 pixels gives 5 + 5 + 46 = 56, and an image of 16 with its gap of 3 makes that 75.
    int nText = std::max(TextExtent(&dc, pCtrl->GetFontNormal(), pItem->strText).cx,
                         TextExtent(&dc, pCtrl->GetFontSelect(), pItem->strText).cx);
    int nWidth = rcPadding.left + rcPadding.right + nText;
    if (pItem->nImage >= 0 && pCtrl->GetTabImages() != nullptr)
        nWidth += ImageSize(pCtrl->GetTabImages()).cx + pRecalc->GetTabImageTextGap(pCtrl);
    return nWidth + pRecalc->GetTabExtraWidth(pCtrl, pItem);
}

int TabCtrlRecalc::GetTabHeight(TabCtrl* pCtrl) {
    CRect rcPadding = pCtrl->GetRecalc()->GetTabPadding(pCtrl);
    CClientDC dc(pCtrl);
    // One letter is enough, as the measured height is that of the font, not of the characters. A
    // 13 pixel font gives 13 + 3 + 3 = 19.
    int nHeight = std::max(TextExtent(&dc, pCtrl->GetFontNormal(), L"H").cy,
                           TextExtent(&dc, pCtrl->GetFontSelect(), L"H").cy);
    nHeight = std::max(nHeight, (int)ImageSize(pCtrl->GetTabImages()).cy);
    nHeight += rcPadding.top + rcPadding.bottom;
    // The system buttons stand in the same strip, so it must be no lower than they are. No padding
    // is added to their height.
    return std::max(nHeight, (int)pCtrl->GetButtonSize().cy);
}

CRect TabCtrlRecalc::GetButtonsScrollMargins(TabCtrl*) { return CRect(8, 0, 0, 0); }
CRect TabCtrlRecalc::GetButtonsScrollSpacing(TabCtrl*) { return CRect(0, 0, 0, 0); }
CRect TabCtrlRecalc::GetButtonMenuMargins(TabCtrl*) { return CRect(8, 0, 0, 0); }
CRect TabCtrlRecalc::GetButtonCloseMargins(TabCtrl*) { return CRect(2, 0, 2, 0); }

tagTabItem* TabCtrlBehavior::HitTest(TabCtrl* pCtrl, CPoint point) {
    // A scrolled tab's rectangle can reach under the buttons or past the left edge. Points outside
    // the tabs area are refused first, so those hidden parts cannot be hit.
    if (!pCtrl->GetTabsArea().PtInRect(point)) return nullptr;
    for (int i = 0; i < pCtrl->GetCount(); i++) {
        tagTabItem* pItem = pCtrl->GetItem(i);
        if (pItem->rect.PtInRect(point)) return pItem;
    }
    return nullptr;
}

// True tells OnSetCursor that the cursor is set and default handling must be left out. Without an
// own cursor, or off the tabs, the default applies.
bool TabCtrlBehavior::SetCursor(TabCtrl* pCtrl, CPoint point) {
    if (pCtrl->GetCursorHandle() == nullptr || HitTest(pCtrl, point) == nullptr) return false;
    ::SetCursor(pCtrl->GetCursorHandle());
    return true;
}

// The caller owns the object returned. The drop shadow is a style of the window class, so it is
// not limited to this one tool tip.
CToolTipCtrl* TabCtrlToolTip::CreateToolTip(TabCtrl* pCtrl) {
    CToolTipCtrl* pToolTip = new CToolTipCtrl;
    if (!pToolTip->Create(pCtrl, TTS_ALWAYSTIP)) {
        delete pToolTip;
        return nullptr;
    }
    ::SetClassLongPtrW(pToolTip->GetSafeHwnd(), GCL_STYLE,
                       ::GetClassLongPtrW(pToolTip->GetSafeHwnd(), GCL_STYLE) | CS_DROPSHADOW);
    return pToolTip;
}

// A null item is allowed and gets the colour of an enabled one.
COLORREF TabCtrlStyle::GetTabTextColor(TabCtrl*, const tagTabItem* pItem) {
    return ::GetSysColor(pItem != nullptr && pItem->bDisable ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
}

// ---------------------------------------------------------------------------
// CMemoryDC

CMemoryDC::CMemoryDC(CDC* pTargetDC, CWnd* pWnd, bool bOffScreen)
    : m_pTargetDC(pTargetDC), m_hBitmap(nullptr), m_hOldBitmap(nullptr) {
    pWnd->GetClientRect(&m_rcClient);
    if (bOffScreen) {
        HDC hDC = ::CreateCompatibleDC(pTargetDC->GetSafeHdc());
        // Made compatible with the target, since a bitmap made from a fresh memory DC would be
        // monochrome. An empty client area still asks for 1 x 1 pixel.
        HBITMAP hBitmap =
            hDC != nullptr ? ::CreateCompatibleBitmap(pTargetDC->GetSafeHdc(), std::max(1, m_rcClient.Width()),
                                                      std::max(1, m_rcClient.Height()))
                           : nullptr;
        // Off-screen drawing needs both the DC and the bitmap; otherwise drawing falls back to the
        // target. A set m_hBitmap is what tells the destructor that there is a picture to copy and
        // something to free.
        if (hBitmap != nullptr) {
            m_hDC = hDC;
            m_hBitmap = hBitmap;
            m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
            ::SetBkMode(m_hDC, TRANSPARENT);
            return;
        }
        if (hDC != nullptr) ::DeleteDC(hDC);
    }
    // The handle is borrowed here and still belongs to the target.
    m_hDC = pTargetDC->GetSafeHdc();
}

// The picture reaches the target only now, so this object must end before the target DC does.
// OnPaint ensures that by declaring it after its CPaintDC. The old bitmap is selected back first,
// because a bitmap still in a DC cannot be deleted.
CMemoryDC::~CMemoryDC() {
    if (m_hBitmap != nullptr) {
        ::BitBlt(m_pTargetDC->GetSafeHdc(), m_rcClient.left, m_rcClient.top, m_rcClient.Width(), m_rcClient.Height(),
                 m_hDC, m_rcClient.left, m_rcClient.top, SRCCOPY);
        ::SelectObject(m_hDC, m_hOldBitmap);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hDC);
    }
    // Cleared so that the base class does not delete the handle: off-screen it is already gone,
    // and in direct mode it is the target's.
    m_hDC = nullptr;
}

// ---------------------------------------------------------------------------
// TabCtrl

IMPLEMENT_DYNCREATE(TabCtrl, CWnd)

BEGIN_MESSAGE_MAP(TabCtrl, CWnd)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MBUTTONDOWN()
    ON_WM_CAPTURECHANGED()
    ON_WM_MOUSELEAVE()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

TabCtrl::TabCtrl()
    : m_pSelItem(nullptr),
      m_pHoverItem(nullptr),
      m_pPushedItem(nullptr),
      m_eHoverButton(TAB_BUTTON_NONE),
      m_ePushedButton(TAB_BUTTON_NONE),
      m_bScrollLeftEnable(false),
      m_bScrollRightEnable(false),
      m_rcWindows(0, 0, 0, 0),
      m_rcCtrlArea(0, 0, 0, 0),
      m_rcTabs(0, 0, 0, 0),
      m_rcWndsArea(0, 0, 0, 0),
      m_nScrollPos(0),
      m_nScrollMax(0),
      m_bShowBorder(true),
      m_bEqualTabsSize(true),
      m_bCaptureOnPress(false),
      m_bHideSingleTab(false),
      m_bShowClose(true),
      m_bShowMenu(true),
      m_bShowScroll(true),
      m_bToolTip(true),
      m_bDoubleBuffering(true),
      m_bTabsBottom(false),
      m_bScrollLayout(false),
      m_bTrackingLeave(false),
      m_hTabImages(nullptr),
      m_hSysImages(nullptr),
      m_hCursor(nullptr),
      m_pStyle(nullptr),
      m_pDraw(nullptr),
      m_pRecalc(&m_DefaultRecalc),
      m_pBehavior(&m_DefaultBehavior),
      m_pToolTipManager(&m_DefaultToolTip),
      m_pAbility(&m_DefaultAbility),
      m_pNotify(nullptr),
      m_pToolTip(nullptr) {
    // An empty rectangle means that the button is not shown; ButtonAt and OnPaint both go by that.
    for (CRect& rc : m_rcButtons) rc.SetRectEmpty();
}

// The window is destroyed while the object is still a TabCtrl, so that OnDestroy runs. OnDestroy
// empties the item list and clears the cursor, so the steps below do not free them twice; they
// matter when there was no window.
TabCtrl::~TabCtrl() {
    if (GetSafeHwnd() != nullptr) DestroyWindow();
    FreeItems();
    delete m_pToolTip;
    if (m_hCursor != nullptr) ::DestroyCursor(m_hCursor);
}

BOOL TabCtrl::Create(CWnd* pParentWnd, DWORD dwStyle, const RECT& rect, UINT nID) {
    HFONT hGuiFont = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    // Fonts set before Create are kept.
    if (m_FontNormal.GetSafeHandle() == nullptr) CopyFont(m_FontNormal, hGuiFont);
    if (m_FontSelect.GetSafeHandle() == nullptr) CopyFont(m_FontSelect, hGuiFont);

    HINSTANCE hInstance = AfxGetInstanceHandle();
    HCURSOR hArrow = ::LoadCursorW(nullptr, IDC_ARROW);
    wchar_t szClass[128];
    // The name holds the instance, style and cursor handle, so a class already registered under it
    // suits this control and is used again.
    _snwprintf(szClass, 127, L"%s:%x:%x:%x:%x:%x", L"TabCtrl", (unsigned)(UINT_PTR)hInstance, (unsigned)CS_DBLCLKS,
               (unsigned)(UINT_PTR)hArrow, 0u, 0u);
    szClass[127] = 0;
    WNDCLASSW Class = {};
    LPCWSTR pszClass = szClass;
    if (!::GetClassInfoW(hInstance, szClass, &Class)) {
        // Without CS_DBLCLKS the window would get no double click messages. DefWindowProcW is
        // enough as the class procedure, because MFC puts its own in place when it creates the
        // window.
        Class.style = CS_DBLCLKS;
        Class.lpfnWndProc = ::DefWindowProcW;
        Class.hInstance = hInstance;
        Class.hCursor = hArrow;
        Class.lpszClassName = szClass;
        if (!::RegisterClassW(&Class)) pszClass = AfxRegisterWndClass(CS_DBLCLKS, hArrow);
    }
    // Clipping the children keeps the strip's painting off the panes that are child windows.
    if (!CWnd::Create(pszClass, L"", dwStyle | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, pParentWnd, nID)) return FALSE;

    delete m_pToolTip;
    m_pToolTip = m_pToolTipManager->CreateToolTip(this);
    if (m_pToolTip == nullptr) return FALSE;
    // The tool starts empty and gets the strip's rectangle in Recalc. Its text is asked for at
    // display time and answered in OnNotify.
    CRect rcTool(0, 0, 0, 0);
    if (!m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACK, &rcTool, 1)) return FALSE;
    static const wchar_t* const pszDefaultTips[5] = {L"", L"Close", L"Menu", L"Scroll Left", L"Scroll Right"};
    // Texts set before Create stay; just the empty ones get a default.
    for (int i = 1; i < 5; i++)
        if (m_strButtonTips[i].IsEmpty()) m_strButtonTips[i] = pszDefaultTips[i];
    return TRUE;
}

void TabCtrl::SetButtonToolTipText(TabButton eButton, const wchar_t* pszText) {
    if (eButton > TAB_BUTTON_NONE && eButton <= TAB_BUTTON_SCROLL_RIGHT) m_strButtonTips[eButton] = pszText;
}

tagTabItem* TabCtrl::Add(HWND hWnd, const wchar_t* pszText, int nImage) {
    return Insert((int)m_Items.size(), hWnd, pszText, nImage);
}

// The control owns the new item and deletes it in FreeItems. The tab keeps an empty rectangle, and
// so is neither drawn nor hit, until the next Update.
tagTabItem* TabCtrl::Insert(int nPosition, HWND hWnd, const wchar_t* pszText, int nImage) {
    if (m_pNotify != nullptr) m_pNotify->OnTabPreInsert(this, hWnd, pszText, nImage);
    tagTabItem* pItem = new tagTabItem;
    pItem->hWnd = hWnd;
    pItem->nImage = nImage;
    pItem->strText = pszText != nullptr ? pszText : L"";
    pItem->bDisable = false;
    pItem->rect.SetRectEmpty();
    pItem->nWidth = 0;
    // A position out of range is moved to the nearest end: with three items, -5 becomes 0 and 99
    // becomes 3.
    nPosition = std::max(0, std::min(nPosition, (int)m_Items.size()));
    m_Items.insert(m_Items.begin() + nPosition, pItem);
    // The selection is a pointer, not an index, so inserting in front of the selected tab does not
    // move it. A tab is chosen here only if none is selected.
    if (m_pSelItem == nullptr) {
        for (tagTabItem* p : m_Items)
            if (!p->bDisable) {
                m_pSelItem = p;
                break;
            }
        if (m_pSelItem != nullptr && m_pSelItem->hWnd != nullptr) ::ShowWindow(m_pSelItem->hWnd, SW_SHOWNA);
    }
    // The pane of an unselected tab is hidden at once, or it would lie over the selected one.
    if (m_pSelItem != pItem && hWnd != nullptr) ::ShowWindow(hWnd, SW_HIDE);
    if (m_pNotify != nullptr) m_pNotify->OnTabInserted(this, pItem);
    return pItem;
}

// The sink is told while the item still exists. Pane windows are hidden, not destroyed, and only
// if they are still children of this control. The three item pointers are cleared at the end, as
// they would point to deleted items.
void TabCtrl::FreeItems() {
    for (tagTabItem* pItem : m_Items) {
        if (m_pNotify != nullptr) m_pNotify->OnTabRemoved(this, pItem);
        if (pItem->hWnd != nullptr && GetSafeHwnd() != nullptr && ::IsWindow(pItem->hWnd) &&
            ::GetParent(pItem->hWnd) == m_hWnd)
            ::ShowWindow(pItem->hWnd, SW_HIDE);
        delete pItem;
    }
    m_Items.clear();
    m_pSelItem = m_pHoverItem = m_pPushedItem = nullptr;
}

void TabCtrl::RemoveAll() {
    FreeItems();
    if (GetSafeHwnd() != nullptr) Update();
}

tagTabItem* TabCtrl::GetItem(int nIndex) const {
    return nIndex >= 0 && nIndex < (int)m_Items.size() ? m_Items[nIndex] : nullptr;
}

// Compares addresses without looking into the item, so it can also test whether an old pointer is
// still in the list. Null and unknown items give -1.
int TabCtrl::GetIndex(const tagTabItem* pItem) const {
    for (size_t i = 0; i < m_Items.size(); i++)
        if (m_Items[i] == pItem) return (int)i;
    return -1;
}

void TabCtrl::PlaceSelectedPane(tagTabItem* pOldSel) {
    if (m_pSelItem != nullptr && m_pSelItem->hWnd != nullptr && ::IsWindow(m_pSelItem->hWnd)) {
        CRect rcPane;
        ::GetWindowRect(m_pSelItem->hWnd, &rcPane);
        HWND hParent = ::GetParent(m_pSelItem->hWnd);
        if (hParent != nullptr) ::MapWindowPoints(nullptr, hParent, (LPPOINT)&rcPane, 2);
        // The area is in this control's client coordinates, while SetWindowPos wants those of the
        // pane's parent. If the client origin lies at (10, 20) in another parent, a corner at (1,
        // 23) becomes (11, 43).
        CRect rcTarget = m_rcWndsArea;
        if (hParent != nullptr && hParent != m_hWnd) ::MapWindowPoints(m_hWnd, hParent, (LPPOINT)&rcTarget, 2);
        // A pane already in place is not moved again, since this runs at each layout.
        if (rcPane != rcTarget)
            ::SetWindowPos(m_pSelItem->hWnd, nullptr, rcTarget.left, rcTarget.top, rcTarget.Width(),
                           rcTarget.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        ::ShowWindow(m_pSelItem->hWnd, SW_SHOWNA);
    }
    // The old pane is hidden after the new one is shown, so the area is not bare in between.
    // GetIndex comes before the first access to pOldSel.
    if (pOldSel != nullptr && pOldSel != m_pSelItem && GetIndex(pOldSel) >= 0 && pOldSel->hWnd != nullptr)
        ::ShowWindow(pOldSel->hWnd, SW_HIDE);
}

// Null, disabled, unknown and already selected items are ignored. The pane changes at once, but
// the strip is not redrawn and the sink is not told; Press does both after this call.
void TabCtrl::SetSel(tagTabItem* pItem) {
    if (pItem == nullptr || pItem == m_pSelItem || pItem->bDisable || GetIndex(pItem) < 0) return;
    tagTabItem* pOld = m_pSelItem;
    m_pSelItem = pItem;
    PlaceSelectedPane(pOld);
}

// Disabling the selected tab does not move the selection here; RecalcSelection does that at the
// next layout.
void TabCtrl::SetItemDisable(tagTabItem* pItem, bool bDisable) {
    if (pItem != nullptr) pItem->bDisable = bDisable;
}

void TabCtrl::SetItemToolTipText(tagTabItem* pItem, const wchar_t* pszText) {
    if (pItem != nullptr) pItem->strToolTip = pszText != nullptr ? pszText : L"";
}

void TabCtrl::SetFontNormal(CFont* pFont) {
    if (pFont != nullptr) CopyFont(m_FontNormal, (HFONT)pFont->GetSafeHandle());
}

void TabCtrl::SetFontSelect(CFont* pFont) {
    if (pFont != nullptr) CopyFont(m_FontSelect, (HFONT)pFont->GetSafeHandle());
}

// The lists are kept as handles and not destroyed by this control. The system list also sets the
// button size, and without it no buttons are placed.
void TabCtrl::SetImageLists(HIMAGELIST hTabImages, HIMAGELIST hSysImages) {
    m_hTabImages = hTabImages;
    m_hSysImages = hSysImages;
}

// Unlike the image lists, the cursor belongs to the control from here on. Setting the same handle
// again must not destroy it, hence the comparison.
void TabCtrl::SetCursor(HCURSOR hCursor) {
    if (m_hCursor != nullptr && m_hCursor != hCursor) ::DestroyCursor(m_hCursor);
    m_hCursor = hCursor;
}

// The managers are kept by pointer, so they must live as long as they are installed. Missing ones
// fall back to the built-in ones, except the draw manager: without it OnPaint draws nothing. The
// tool tip manager is used in Create alone, so a style that brings one must be installed before.
void TabCtrl::InstallStyle(TabCtrlStyle* pStyle) {
    m_pStyle = pStyle;
    m_pDraw = pStyle != nullptr ? pStyle->GetDrawManager() : nullptr;
    TabCtrlRecalc* pRecalc = pStyle != nullptr ? pStyle->GetRecalcManager() : nullptr;
    m_pRecalc = pRecalc != nullptr ? pRecalc : &m_DefaultRecalc;
    TabCtrlBehavior* pBehavior = pStyle != nullptr ? pStyle->GetBehaviorManager() : nullptr;
    m_pBehavior = pBehavior != nullptr ? pBehavior : &m_DefaultBehavior;
    TabCtrlToolTip* pToolTip = pStyle != nullptr ? pStyle->GetToolTipManager() : nullptr;
    m_pToolTipManager = pToolTip != nullptr ? pToolTip : &m_DefaultToolTip;
}

CSize TabCtrl::GetButtonSize() const { return ImageSize(m_hSysImages); }

CRect TabCtrl::GetButtonRect(TabButton eButton) const {
    return eButton > TAB_BUTTON_NONE && eButton <= TAB_BUTTON_SCROLL_RIGHT ? m_rcButtons[eButton] : CRect(0, 0, 0, 0);
}

// The position is not checked here: LayoutScroll brings it into range, and LayoutShrink sets it
// back to 0.
void TabCtrl::SetScrollPos(int nPos) {
    m_nScrollPos = nPos;
    Update();
}

// Without a window nothing happens, so items and settings may be prepared before Create.
void TabCtrl::Update(bool bRedraw) {
    if (GetSafeHwnd() == nullptr) return;
    Recalc();
    if (bRedraw) Invalidate(FALSE);
}

// Keeps a valid selection: none becomes the first enabled item, a disabled
// one the next enabled item after it, else the previous enabled one.
void TabCtrl::RecalcSelection(tagTabItem* pOldSel) {
    // An index below 0 covers both no selection and a pointer no longer in the list.
    int nSel = GetIndex(m_pSelItem);
    if (nSel < 0) {
        m_pSelItem = nullptr;
        for (tagTabItem* p : m_Items)
            if (!p->bDisable) {
                m_pSelItem = p;
                break;
            }
    } else if (m_pSelItem->bDisable) {
        tagTabItem* pNext = nullptr;
        for (int i = nSel + 1; i < (int)m_Items.size() && pNext == nullptr; i++)
            if (!m_Items[i]->bDisable) pNext = m_Items[i];
        for (int i = nSel - 1; i >= 0 && pNext == nullptr; i--)
            if (!m_Items[i]->bDisable) pNext = m_Items[i];
        // If all items are disabled this becomes null, and the call below then hides the old pane.
        // With A enabled and B and C disabled, a selection on B goes back to A.
        m_pSelItem = pNext;
    }
    PlaceSelectedPane(pOldSel);
}

// The order matters: the pane area is set before the selection, whose pane is moved into it, and
// the buttons come before the tabs, as they take their room from the tabs area. The selection at
// entry is remembered so that its pane can be hidden if another tab takes over.
void TabCtrl::Recalc() {
    tagTabItem* pOldSel = m_pSelItem;
    GetClientRect(&m_rcWindows);
    const int nBorder = m_pRecalc->GetBorderWidth(this);
    if (m_bShowBorder && nBorder > 0) m_rcWindows.DeflateRect(nBorder, nBorder);
    for (CRect& rc : m_rcButtons) rc.SetRectEmpty();
    m_bScrollLeftEnable = m_bScrollRightEnable = false;

    const CRect rcPadding = m_pRecalc->GetWndsAreaPadding(this);
    auto PaneArea = [&](CRect rc) {
        rc.DeflateRect(rcPadding.left, rcPadding.top, rcPadding.right, rcPadding.bottom);
        return rc;
    };
    if (m_Items.empty()) {
        m_rcCtrlArea.SetRectEmpty();
        m_rcTabs.SetRectEmpty();
        m_rcWndsArea.SetRectEmpty();
        m_pSelItem = nullptr;
    } else if (m_Items.size() == 1 && m_bHideSingleTab) {
        m_rcCtrlArea.SetRectEmpty();
        m_rcTabs.SetRectEmpty();
        // The lone tab gets an empty rectangle, so it cannot be hit while the strip is hidden. The
        // panes then have the whole area inside the border.
        m_Items[0]->rect.SetRectEmpty();
        if (!m_Items[0]->bDisable) m_pSelItem = m_Items[0];
        m_rcWndsArea = PaneArea(m_rcWindows);
        PlaceSelectedPane(pOldSel);
    } else {
        const CRect rcMargins = m_pRecalc->GetCtrlAreaMargins(this);
        // With a tab height of 19 and the built-in margins of 1 and 2 the strip is 22 pixels high.
        const int nStrip = m_pRecalc->GetTabHeight(this) + rcMargins.top + rcMargins.bottom;
        m_rcCtrlArea = m_rcWindows;
        CRect rcPanes = m_rcWindows;
        if (m_bTabsBottom) {
            m_rcCtrlArea.top = std::max(m_rcWindows.top, m_rcWindows.bottom - nStrip);
            rcPanes.bottom = m_rcCtrlArea.top;
        } else {
            // In a window lower than the strip, the strip takes all there is and the panes get
            // height 0: for 15 pixels and a strip of 22 it ends at 15.
            m_rcCtrlArea.bottom = std::min(m_rcWindows.bottom, m_rcWindows.top + nStrip);
            rcPanes.top = m_rcCtrlArea.bottom;
        }
        m_rcWndsArea = PaneArea(rcPanes);
        RecalcSelection(pOldSel);

        m_rcTabs = m_rcCtrlArea;
        m_rcTabs.DeflateRect(rcMargins.left, rcMargins.top, rcMargins.right, rcMargins.bottom);
        const int nMin = m_pRecalc->GetTabMinWidth(this);
        int nLargest = 0;
        for (tagTabItem* p : m_Items) {
            // This is the wanted width. LayoutShrink may draw the tab narrower but leaves the
            // value alone, and GetToolTipText compares it with the part in view.
            p->nWidth = std::max(nMin, m_pRecalc->GetTabWidth(this, p));
            nLargest = std::max(nLargest, p->nWidth);
        }
        if (m_bEqualTabsSize)
            for (tagTabItem* p : m_Items) p->nWidth = nLargest;
        PlaceButtons();
        if (m_bScrollLayout)
            LayoutScroll();
        else
            LayoutShrink();
    }
    // One tool covers the whole strip, buttons included. With the strip hidden its rectangle is
    // empty and no tip appears.
    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) m_pToolTip->SetToolRect(this, 1, &m_rcCtrlArea);
}

// Right to left: close, menu, scroll right, scroll left; the tabs area ends
// left of the last one.
void TabCtrl::PlaceButtons() {
    const CSize szButton = GetButtonSize();
    const int nTop = m_rcTabs.top + (m_rcTabs.Height() - szButton.cy) / 2;
    auto Place = [&](TabButton eButton, int nRight) {
        m_rcButtons[eButton].SetRect(nRight - szButton.cx, nTop, nRight, nTop + szButton.cy);
    };
    // Without the image list a button would have no size and nothing to show.
    const bool bGlyphs = m_hSysImages != nullptr;
    if (m_bShowClose && bGlyphs && m_pAbility->CanShowButtonClose(this)) {
        CRect rcMargins = m_pRecalc->GetButtonCloseMargins(this);
        // With the tabs area ending at 297 and 16 pixel buttons, close lies from 279 to 295 and
        // the area then ends at 277. The menu button follows from 261 to 277, and its left margin
        // of 8 leaves 253 for the tabs.
        Place(TAB_BUTTON_CLOSE, m_rcTabs.right - rcMargins.right);
        m_rcTabs.right = m_rcButtons[TAB_BUTTON_CLOSE].left - rcMargins.left;
    }
    if (m_bShowMenu && bGlyphs && m_pAbility->CanShowButtonMenu(this)) {
        CRect rcMargins = m_pRecalc->GetButtonMenuMargins(this);
        Place(TAB_BUTTON_MENU, m_rcTabs.right - rcMargins.right);
        m_rcTabs.right = m_rcButtons[TAB_BUTTON_MENU].left - rcMargins.left;
    }
    if (m_bScrollLayout && m_bShowScroll && bGlyphs && m_pAbility->CanShowButtonScroll(this)) {
        CRect rcMargins = m_pRecalc->GetButtonsScrollMargins(this);
        CRect rcSpacing = m_pRecalc->GetButtonsScrollSpacing(this);
        Place(TAB_BUTTON_SCROLL_RIGHT, m_rcTabs.right - rcSpacing.right);
        Place(TAB_BUTTON_SCROLL_LEFT, m_rcButtons[TAB_BUTTON_SCROLL_RIGHT].left - (rcMargins.right + rcSpacing.left));
        m_rcTabs.right = m_rcButtons[TAB_BUTTON_SCROLL_LEFT].left - rcMargins.left;
    }
    // In a narrow window the buttons can take more than there is. The width then stops at 0, so
    // that the layouts do not reckon with a negative one.
    if (m_rcTabs.right < m_rcTabs.left) m_rcTabs.right = m_rcTabs.left;
}

void TabCtrl::LayoutScroll() {
    const CRect rcSpacing = m_pRecalc->GetTabHorzMargin(this);
    int nTotal = 0;
    for (tagTabItem* p : m_Items) nTotal += rcSpacing.left + p->nWidth + rcSpacing.right;
    // Three tabs of 100 in an area of 200 give a maximum of 100. A position of 150 is cut to 100,
    // the first tab starts 100 pixels left of the area, and just the left button is enabled.
    m_nScrollMax = std::max(0, nTotal - m_rcTabs.Width());
    m_nScrollPos = std::max(0, std::min(m_nScrollPos, m_nScrollMax));
    int nX = m_rcTabs.left - m_nScrollPos;
    for (tagTabItem* p : m_Items) {
        nX += rcSpacing.left;
        p->rect.SetRect(nX, m_rcTabs.top, nX + p->nWidth, m_rcTabs.bottom);
        nX += p->nWidth + rcSpacing.right;
    }
    m_bScrollLeftEnable = m_nScrollPos > 0;
    m_bScrollRightEnable = m_nScrollPos < m_nScrollMax;
}

// The tabs shrink to fit: the space beyond the minimum is shared out in
// proportion to each tab's excess over the average.
void TabCtrl::LayoutShrink() {
    m_nScrollPos = m_nScrollMax = 0;
    const CRect rcSpacing = m_pRecalc->GetTabHorzMargin(this);
    const int nSpacing = rcSpacing.left + rcSpacing.right;
    const int nCount = (int)m_Items.size();
    const int nAvailable = m_rcTabs.Width();
    const int nMin = m_pRecalc->GetTabMinWidth(this);
    int nTotal = 0;
    for (tagTabItem* p : m_Items) nTotal += p->nWidth + nSpacing;

    // The widths are shrunk in a copy, so the wanted ones stay in the items.
    std::vector<int> Widths;
    for (tagTabItem* p : m_Items) Widths.push_back(p->nWidth);
    const bool bFit = nTotal <= nAvailable;
    if (!bFit) {
        // The caller has made sure that there is at least one item, so the division is sound. The
        // average is held at 1 or more when the spacing alone exceeds the room.
        const int nAverage = std::max(1, (nAvailable - nCount * nSpacing) / nCount);
        if (m_bEqualTabsSize) {
            for (int& w : Widths) w = std::max(nAverage, nMin);
        } else {
            int nExcess = 0;
            for (int w : Widths) nExcess += std::max(0, w - nAverage);
            const int nCut = nTotal - nAvailable;
            for (int& w : Widths)
                if (w > nAverage && nExcess > 0) {
                    // Widths of 50, 100 and 150 in a room of 240 have an average of 80, an excess
                    // of 20 + 70 = 90 and a cut of 60. The losses are 13 and 47, which gives 50,
                    // 87 and 103. Tabs at or below the average keep their width.
                    int nLoss = (int)((double)(w - nAverage) / nExcess * nCut + 0.5);
                    w = std::max(nMin, w - nLoss);
                }
        }
    }
    int nX = m_rcTabs.left;
    for (int i = 0; i < nCount; i++) {
        tagTabItem* p = m_Items[i];
        nX += rcSpacing.left;
        int nRight = nX + Widths[i];
        // The last tab takes up what rounding left over and ends one pixel before the area does.
        // If that made it narrower than the minimum, it runs past the edge and is clipped in
        // OnPaint.
        if (!bFit && i == nCount - 1) nRight = std::max(nX + nMin, (int)m_rcTabs.right - 1);
        p->rect.SetRect(nX, m_rcTabs.top, nRight, m_rcTabs.bottom);
        nX = nRight + rcSpacing.right;
    }
}

bool TabCtrl::IsVisibleRect(const CRect& rcItem, const CRect& rcArea) {
    CRect rc;
    return !rcItem.IsRectEmpty() && rc.IntersectRect(&rcItem, &rcArea);
}

void TabCtrl::OnPaint() {
    // Made before the test for a draw manager: it marks the window as painted, and without it the
    // paint messages would keep coming.
    CPaintDC PaintDC(this);
    if (m_pDraw == nullptr) return;
    CMemoryDC dc(&PaintDC, this, m_bDoubleBuffering);
    m_pDraw->DrawBegin(this, &dc);
    CRect rcClient;
    GetClientRect(&rcClient);
    if (m_bShowBorder && m_pRecalc->GetBorderWidth(this) > 0) m_pDraw->DrawBorder(this, &dc, rcClient);
    if (!m_Items.empty()) {
        m_pDraw->DrawCtrlAreaBack(this, &dc, m_rcCtrlArea);
        HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), m_FontNormal.GetSafeHandle());
        // Tabs that are scrolled or too wide reach out of the tabs area, and the clip keeps them
        // off the buttons. The DC takes a copy of the region, so this one can be deleted
        // afterwards.
        HRGN hClip = ::CreateRectRgnIndirect(&m_rcTabs);
        ::SelectClipRgn(dc.GetSafeHdc(), hClip);
        const int nCount = (int)m_Items.size();
        // The draw manager chooses the order, which decides which of two overlapping neighbours
        // lies on top. The selected tab is left for last, so it covers both.
        const bool bStraight = m_pDraw->IsStraightOrder(this);
        for (int k = 0; k < nCount; k++) {
            tagTabItem* p = m_Items[bStraight ? k : nCount - 1 - k];
            if (p != m_pSelItem && IsVisibleRect(p->rect, m_rcTabs)) m_pDraw->DrawTab(this, &dc, p);
        }
        if (m_pSelItem != nullptr && IsVisibleRect(m_pSelItem->rect, m_rcTabs)) {
            ::SelectObject(dc.GetSafeHdc(), m_FontSelect.GetSafeHandle());
            m_pDraw->DrawTab(this, &dc, m_pSelItem);
        }
        ::SelectClipRgn(dc.GetSafeHdc(), nullptr);
        ::DeleteObject(hClip);
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
        auto State = [&](TabButton e, bool& bHover, bool& bPushed) {
            bHover = m_eHoverButton == e;
            bPushed = m_ePushedButton == e;
        };
        bool bHover = false, bPushed = false;
        if (!m_rcButtons[TAB_BUTTON_SCROLL_LEFT].IsRectEmpty()) {
            State(TAB_BUTTON_SCROLL_LEFT, bHover, bPushed);
            m_pDraw->DrawButtonScrollLeft(this, &dc, m_rcButtons[TAB_BUTTON_SCROLL_LEFT], bHover, bPushed,
                                          m_bScrollLeftEnable);
        }
        if (!m_rcButtons[TAB_BUTTON_SCROLL_RIGHT].IsRectEmpty()) {
            State(TAB_BUTTON_SCROLL_RIGHT, bHover, bPushed);
            m_pDraw->DrawButtonScrollRight(this, &dc, m_rcButtons[TAB_BUTTON_SCROLL_RIGHT], bHover, bPushed,
                                           m_bScrollRightEnable);
        }
        if (!m_rcButtons[TAB_BUTTON_MENU].IsRectEmpty()) {
            State(TAB_BUTTON_MENU, bHover, bPushed);
            m_pDraw->DrawButtonMenu(this, &dc, m_rcButtons[TAB_BUTTON_MENU], bHover, bPushed);
        }
        if (!m_rcButtons[TAB_BUTTON_CLOSE].IsRectEmpty()) {
            State(TAB_BUTTON_CLOSE, bHover, bPushed);
            m_pDraw->DrawButtonClose(this, &dc, m_rcButtons[TAB_BUTTON_CLOSE], bHover, bPushed);
        }
    }
    const CRect rcPadding = m_pRecalc->GetWndsAreaPadding(this);
    // A pane covers its area, so the background is needed only where none is shown or where
    // padding leaves a rim around it.
    if (m_Items.empty() || m_pSelItem == nullptr || !rcPadding.IsRectNull())
        m_pDraw->DrawWndsAreaBack(this, &dc, m_rcWndsArea);
    m_pDraw->DrawEnd(this, &dc);
}

void TabCtrl::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    Update();
}

// The items are freed while the window handle is still valid, since FreeItems needs it to
// recognise its child panes. The cursor is cleared so that the destructor does not destroy it
// again.
void TabCtrl::OnDestroy() {
    StopPush();
    FreeItems();
    if (m_hCursor != nullptr) ::DestroyCursor(m_hCursor);
    m_hCursor = nullptr;
    CWnd::OnDestroy();
}

TabButton TabCtrl::ButtonAt(CPoint point) const {
    // Without a selected tab, the buttons do not react, even where they are drawn.
    if (m_pSelItem == nullptr) return TAB_BUTTON_NONE;
    for (int e = TAB_BUTTON_CLOSE; e <= TAB_BUTTON_SCROLL_RIGHT; e++)
        if (!m_rcButtons[e].IsRectEmpty() && m_rcButtons[e].PtInRect(point)) return (TabButton)e;
    return TAB_BUTTON_NONE;
}

// Paints at once instead of waiting for the message queue to empty, so a pressed button shows
// before the click is handled further. The stored layout is used as it is.
void TabCtrl::RepaintStrip() {
    if (GetSafeHwnd() == nullptr) return;
    InvalidateRect(&m_rcCtrlArea, FALSE);
    UpdateWindow();
}

LRESULT TabCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The tool tip does not see this window's mouse messages by itself, so they are passed on
    // before they are handled here.
    if (m_bToolTip && m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr &&
        ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_MOUSELEAVE)) {
        MSG msg = {m_hWnd, message, wParam, lParam, 0, {0, 0}};
        m_pToolTip->RelayEvent(&msg);
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void TabCtrl::OnMouseMove(UINT nFlags, CPoint point) {
    CWnd::OnMouseMove(nFlags, point);
    TabButton eButton = ButtonAt(point);
    // A button goes before a tab, so at most one of the two is hovered.
    tagTabItem* pItem = eButton == TAB_BUTTON_NONE ? m_pBehavior->HitTest(this, point) : nullptr;
    // Mouse moves come in great number, so the strip is repainted only when the hovered part
    // changes.
    if (eButton != m_eHoverButton || pItem != m_pHoverItem) {
        m_eHoverButton = eButton;
        m_pHoverItem = pItem;
        RepaintStrip();
        // The strip is a single tool, so going from one tab to the next is no change of tool. The
        // tip has to be told to refresh its text.
        if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr)
            ::SendMessageW(m_pToolTip->GetSafeHwnd(), TTM_UPDATE, 0, 0);
    }
    // A leave message is sent once for each request. The flag saves asking at each move, and
    // OnMouseLeave clears it so that the next move asks again.
    if (!m_bTrackingLeave) {
        TRACKMOUSEEVENT Track = {sizeof(Track), TME_LEAVE, m_hWnd, 0};
        m_bTrackingLeave = ::TrackMouseEvent(&Track) != FALSE;
    }
}

void TabCtrl::OnMouseLeave() {
    m_bTrackingLeave = false;
    if (m_eHoverButton != TAB_BUTTON_NONE || m_pHoverItem != nullptr) {
        m_eHoverButton = TAB_BUTTON_NONE;
        m_pHoverItem = nullptr;
        RepaintStrip();
    }
}

// May step past either end; LayoutScroll brings the position back into range during Update.
void TabCtrl::Scroll(int nDelta) {
    m_nScrollPos += nDelta;
    Update();
}

void TabCtrl::Press(CPoint point, bool bDoubleClick) {
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    TabButton eButton = ButtonAt(point);
    if (eButton != TAB_BUTTON_NONE) {
        m_ePushedButton = eButton;
        // With the capture, the release arrives even when the button is let go outside the window.
        SetCapture();
        if (eButton == TAB_BUTTON_SCROLL_LEFT) {
            // The first step comes at once; the timer then starts the repeat if the button is
            // still held.
            Scroll(-SCROLL_STEP);
            SetTimer(IDT_LEFT_DELAY, REPEAT_DELAY, nullptr);
        } else if (eButton == TAB_BUTTON_SCROLL_RIGHT) {
            Scroll(SCROLL_STEP);
            SetTimer(IDT_RIGHT_DELAY, REPEAT_DELAY, nullptr);
        }
        RepaintStrip();
        return;
    }
    tagTabItem* pItem = m_pBehavior->HitTest(this, point);
    if (pItem == nullptr) return;
    if (!pItem->bDisable && m_bCaptureOnPress) {
        m_pPushedItem = pItem;
        SetCapture();
    }
    // The sink hears of the press before the selection changes, and for a disabled tab too.
    if (m_pNotify != nullptr) m_pNotify->OnLButtonDown(this, pItem, ptScreen);
    if (!pItem->bDisable && pItem != m_pSelItem) {
        // SetSel exchanges the panes and Update redraws the strip, so the sink is told when the
        // new state is complete.
        SetSel(pItem);
        Update();
        if (m_pNotify != nullptr) m_pNotify->OnTabSelected(this, pItem);
    }
    if (bDoubleClick) {
        if (m_pNotify != nullptr) m_pNotify->OnLButtonDblClk(this, pItem, ptScreen);
    } else {
        FocusSelectedPane();
    }
}

void TabCtrl::OnLButtonDown(UINT, CPoint point) { Press(point, false); }
// The second of two quick presses arrives as a double click. Sending it through Press as well lets
// fast clicks on a scroll button each count.
void TabCtrl::OnLButtonDblClk(UINT, CPoint point) { Press(point, true); }

void TabCtrl::OnLButtonUp(UINT, CPoint point) {
    const TabButton ePushed = m_ePushedButton;
    // Close and menu act on release, and only over the button that was pressed, so moving off it
    // cancels the click. The scroll buttons have already acted in Press.
    if ((ePushed == TAB_BUTTON_CLOSE || ePushed == TAB_BUTTON_MENU) && m_rcButtons[ePushed].PtInRect(point)) {
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        const CRect rcButton = m_rcButtons[ePushed];
        // The capture and the pushed state are given up before the sink is called, as it may open
        // a menu or a dialog or change the tabs.
        StopPush();
        if (m_pNotify != nullptr) {
            if (ePushed == TAB_BUTTON_CLOSE)
                m_pNotify->OnButtonCloseClicked(this, rcButton, ptScreen);
            else
                m_pNotify->OnButtonMenuClicked(this, rcButton, ptScreen);
        }
        return;
    }
    StopPush();
}

void TabCtrl::StopPush() {
    const bool bPushed = m_ePushedButton != TAB_BUTTON_NONE || m_pPushedItem != nullptr;
    // Cleared before the capture is released: the release calls OnCaptureChanged at once, which
    // then finds nothing pushed and does not repaint a second time.
    m_ePushedButton = TAB_BUTTON_NONE;
    m_pPushedItem = nullptr;
    if (GetSafeHwnd() == nullptr) return;
    // The four timer ids must stay consecutive, from the left delay to the right repeat. Stopping
    // one that does not run does no harm.
    for (UINT_PTR uTimer = IDT_LEFT_DELAY; uTimer <= IDT_RIGHT_REPEAT; uTimer++) KillTimer(uTimer);
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (bPushed) RepaintStrip();
}

void TabCtrl::FocusSelectedPane() {
    // The pane is not owned by the control and may have been destroyed meanwhile, so its handle is
    // tested first.
    if (m_pSelItem == nullptr || m_pSelItem->hWnd == nullptr || !::IsWindow(m_pSelItem->hWnd)) return;
    if (::GetFocus() != m_pSelItem->hWnd) ::SetFocus(m_pSelItem->hWnd);
}

// Right button: the selected pane takes the focus; off the system buttons
// the sink hears of it with the tab under the cursor.
void TabCtrl::RightButton(CPoint point, bool bUp) {
    FocusSelectedPane();
    if (ButtonAt(point) != TAB_BUTTON_NONE || m_pNotify == nullptr) return;
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    // This can be null over a bare part of the strip, and the sink is called all the same.
    tagTabItem* pItem = m_pBehavior->HitTest(this, point);
    if (bUp)
        m_pNotify->OnRButtonUp(this, pItem, ptScreen);
    else
        m_pNotify->OnRButtonDown(this, pItem, ptScreen);
}

void TabCtrl::OnRButtonDown(UINT, CPoint point) { RightButton(point, false); }
void TabCtrl::OnRButtonUp(UINT, CPoint point) { RightButton(point, true); }

void TabCtrl::OnMButtonDown(UINT, CPoint) { FocusSelectedPane(); }

void TabCtrl::OnCaptureChanged(CWnd* pWnd) {
    // If another window takes the capture, the press is dropped without a click and the repeat
    // timers stop. The control's own SetCapture does not count as a loss.
    if (pWnd == nullptr || pWnd->GetSafeHwnd() != m_hWnd) {
        if (m_ePushedButton != TAB_BUTTON_NONE || m_pPushedItem != nullptr) {
            m_ePushedButton = TAB_BUTTON_NONE;
            m_pPushedItem = nullptr;
            for (UINT_PTR uTimer = IDT_LEFT_DELAY; uTimer <= IDT_RIGHT_REPEAT; uTimer++) KillTimer(uTimer);
            RepaintStrip();
        }
    }
    CWnd::OnCaptureChanged(pWnd);
}

// Auto-repeat of a held scroll button: one step every period after the delay.
void TabCtrl::OnTimer(UINT_PTR nIDEvent) {
    switch (nIDEvent) {
    case IDT_LEFT_DELAY:
        // The delay runs once and hands over to the repeat timer.
        KillTimer(IDT_LEFT_DELAY);
        SetTimer(IDT_LEFT_REPEAT, REPEAT_PERIOD, nullptr);
        break;
    case IDT_RIGHT_DELAY:
        KillTimer(IDT_RIGHT_DELAY);
        SetTimer(IDT_RIGHT_REPEAT, REPEAT_PERIOD, nullptr);
        break;
    case IDT_LEFT_REPEAT:
        // The timer keeps running while the cursor is off the button, so scrolling pauses there
        // and goes on when the cursor returns.
        if (m_ePushedButton == TAB_BUTTON_SCROLL_LEFT && m_eHoverButton == TAB_BUTTON_SCROLL_LEFT) Scroll(-SCROLL_STEP);
        break;
    case IDT_RIGHT_REPEAT:
        if (m_ePushedButton == TAB_BUTTON_SCROLL_RIGHT && m_eHoverButton == TAB_BUTTON_SCROLL_RIGHT)
            Scroll(SCROLL_STEP);
        break;
    default: CWnd::OnTimer(nIDEvent); break;
    }
}

BOOL TabCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    CPoint point;
    ::GetCursorPos(&point);
    // The cursor position comes in screen coordinates, while the hit test works in client ones.
    ScreenToClient(&point);
    if (m_pBehavior->SetCursor(this, point)) return TRUE;
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void TabCtrl::OnSetFocus(CWnd* pOldWnd) {
    CWnd::OnSetFocus(pOldWnd);
    // The control keeps no focus for itself if the selected tab has a window, so the keyboard goes
    // to the pane.
    FocusSelectedPane();
}

CString TabCtrl::GetToolTipText() const {
    if (m_eHoverButton != TAB_BUTTON_NONE) return m_strButtonTips[m_eHoverButton];
    const tagTabItem* pItem = m_pHoverItem;
    if (pItem == nullptr) return CString();
    CRect rcVisible;
    // A tab scrolled or pushed wholly out of the area gets no tip.
    if (!rcVisible.IntersectRect(&pItem->rect, &m_rcTabs)) return CString();
    if (!pItem->strToolTip.IsEmpty()) return pItem->strToolTip;
    // Without a text of its own, a tab shows its caption as a tip only when it is cut: one that
    // wants 120 pixels and shows 80 does, one in full view does not.
    if (rcVisible.Width() < pItem->nWidth) return pItem->strText;
    return CString();
}

BOOL TabCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    NMHDR* pHeader = reinterpret_cast<NMHDR*>(lParam);
    if (pHeader != nullptr && m_pToolTip != nullptr && pHeader->hwndFrom == m_pToolTip->GetSafeHwnd() &&
        pHeader->code == TTN_GETDISPINFOW) {
        NMTTDISPINFOW* pInfo = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        CString strTip = GetToolTipText();
        // Copied into the structure's own buffer, because strTip is gone when this returns. The
        // buffer holds 80 characters with the terminator, so longer texts are cut to 79.
        lstrcpynW(pInfo->szText, strTip, 80);
        pInfo->lpszText = pInfo->szText;
        pInfo->hinst = nullptr;
        if (pResult != nullptr) *pResult = 0;
        return TRUE;
    }
    // Other notices go on to the parent with its answer passed back, so controls among the panes
    // can be handled there as if they were its own children.
    CWnd* pParent = GetParent();
    if (pParent != nullptr) {
        LRESULT lResult = pParent->SendMessage(WM_NOTIFY, wParam, lParam);
        if (pResult != nullptr) *pResult = lResult;
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}
