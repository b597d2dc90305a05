// Skinned and transparent report lists with their owner-drawn headers.
#include "controls/SkinListCtrl.h"
#include "controls/PaintHooker.h"
#include "controls/SkinButton.h"

namespace {
// Paints the headers of two kinds of report list and keeps the native header windows tied to their
// C++ objects. A list takes over its header window when it is subclassed or created, and after
// that the header's messages arrive here. The skin header lets the control run its own paint into
// a memory DC, which comes back item by item through DrawItem; the transparent header walks the
// columns and calls DrawItem itself. Both rewrite the result of HDM_LAYOUT to set their height,
// and pass mouse messages to a sink. The transparent header paints nothing until SetSkinAttribute
// has been called.
const COLORREF HEADER_LINE = RGB(0xA0, 0xAE, 0xBA);   // 0xBAAEA0
const COLORREF HEADER_LIGHT = RGB(0xE3, 0xE9, 0xEF);  // 0xEFE9E3
// DT_VCENTER takes effect only together with DT_SINGLELINE; DT_END_ELLIPSIS shortens a caption
// that is wider than its column.
const UINT HEADER_TEXT_FORMAT = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORDBREAK | DT_EDITCONTROL |
                                DT_END_ELLIPSIS;   // 0xA035
const int SKIN_HEADER_HEIGHT = 24;
const DWORD LIST_EX_STYLE = LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_ONECLICKACTIVATE |
                            LVS_EX_UNDERLINEHOT | LVS_EX_FLATSB;

// A DC object over a handle it does not own.
class CItemDC : public CDC {
public:
    explicit CItemDC(HDC hDC) { m_hDC = hDC; }
    // The handle is cleared before the CDC base destructor runs, which would otherwise delete a DC
    // that belongs to the caller.
    ~CItemDC() override { m_hDC = nullptr; }
};

// Only a purely right-aligned column gets DT_RIGHT. A format of 1 (right) gives 0xA037, while 0
// (left) and 2 (centre) both give the centred 0xA035.
UINT TextFormatOf(int fmt) {
    const bool bRight = (fmt & HDF_RIGHT) != 0 && (fmt & HDF_CENTER) == 0;
    return bRight ? (HEADER_TEXT_FORMAT | DT_RIGHT) : HEADER_TEXT_FORMAT;   // 0xA037 or 0xA035
}

// Fills a rectangle one pixel high, so x2 itself is not painted.
void HorizontalLine(HDC hDC, int x1, int x2, int y, COLORREF cr) {
    RECT rc = {x1, y, x2, y + 1};
    CItemDC(hDC).FillSolidRect(&rc, cr);
}

// The list's header window attached to the embedded object, once.
void AttachListHeader(CListCtrl& list, CHeaderCtrl& header) {
    // Set-up calls this more than once; after the first success the header object has a handle and
    // further calls do nothing.
    if (header.m_hWnd != nullptr || list.m_hWnd == nullptr) return;
    HWND hHeader = (HWND)::SendMessageW(list.m_hWnd, LVM_GETHEADER, 0, 0);
    // A header window that already belongs to a permanent C++ object is left alone, since one
    // window must not be bound to two objects.
    if (hHeader != nullptr && CWnd::FromHandlePermanent(hHeader) == nullptr) header.SubclassWindow(hHeader);
}

// The client area below the header filled with the list's background colour.
BOOL EraseBelowHeader(CListCtrl& list, CHeaderCtrl& header, CDC* pDC) {
    CRect rcClient, rcHeader;
    list.GetClientRect(&rcClient);
    header.GetWindowRect(&rcHeader);
    // Only the height is used, because the window rectangle is in screen coordinates. With a
    // header 24 high and a client area 200 high, rows 24 to 199 are filled and the header is not
    // painted over.
    rcClient.top = rcHeader.Height();
    if (pDC != nullptr && !rcClient.IsRectEmpty()) pDC->FillSolidRect(&rcClient, list.GetBkColor());
    return TRUE;
}

// Changes a finished header layout to a fixed height. The header's own height and the top of the
// area left for the rows must be the same number, or a gap or an overlap appears between them; 24
// gives a header 24 high and rows from 24 on.
void ForceLayoutHeight(LPARAM lParam, int nHeight) {
    HDLAYOUT* pLayout = reinterpret_cast<HDLAYOUT*>(lParam);
    if (pLayout == nullptr) return;
    if (pLayout->pwpos != nullptr) pLayout->pwpos->cy = nHeight;
    if (pLayout->prc != nullptr) pLayout->prc->top = nHeight;
}
}  // namespace

// ---------------------------------------------------------------------------
// CHeaderCore

wchar_t* CHeaderCore::GetItemText(int nIndex, wchar_t* pszBuffer, int nSize) {
    // The caller's buffer is what comes back, holding a terminated string whenever it has room for
    // at least one character. A null buffer or a size below 1 is returned untouched.
    if (pszBuffer == nullptr || nSize <= 0) return pszBuffer;
    pszBuffer[0] = 0;
    if (nIndex < 0 || nIndex >= GetItemCount()) return pszBuffer;
    HDITEMW hdi = {};
    hdi.mask = HDI_TEXT;
    hdi.pszText = pszBuffer;
    hdi.cchTextMax = nSize;
    GetItem(nIndex, &hdi);
    // Terminates the text even when it filled the whole buffer.
    pszBuffer[nSize - 1] = 0;
    return pszBuffer;
}

// Returns the item index, which differs from the visible position once columns have been dragged.
// A column of zero width is never hit, because PtInRect leaves out the right edge.
int CHeaderCore::PointToColIndex(CPoint point) {
    const int nCount = GetItemCount();
    for (int i = 0; i < nCount; ++i) {
        CRect rc;
        if (GetItemRect(i, &rc) && rc.PtInRect(point)) return i;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// CSkinHeaderCtrl

BEGIN_MESSAGE_MAP(CSkinHeaderCtrl, CHeaderCore)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_MESSAGE(HDM_LAYOUT, OnLayout)
END_MESSAGE_MAP()

CSkinHeaderCtrl::CSkinHeaderCtrl() : m_nSortCol(-1), m_SortType(HeaderSort_None), m_pIHeaderCtrlSink(nullptr) {}
CSkinHeaderCtrl::~CSkinHeaderCtrl() {}

// Can be called before the window exists: the values are kept and used at the first paint. The
// column is not checked, and an index that matches no item, such as the initial -1, simply shows
// no arrow.
void CSkinHeaderCtrl::SetSortArrow(int nSortCol, enHeaderSortType SortType) {
    m_nSortCol = nSortCol;
    m_SortType = SortType;
    if (m_hWnd != nullptr) Invalidate(TRUE);
}

void CSkinHeaderCtrl::GetSortArrow(int& nSortCol, enHeaderSortType& SortType) const {
    nSortCol = m_nSortCol;
    SortType = m_SortType;
}

// OnPaint covers the whole client area from its buffer, so erasing first would only add flicker.
BOOL CSkinHeaderCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CSkinHeaderCtrl::OnLayout(WPARAM wParam, LPARAM lParam) {
    // The default handler fills in the layout first; changing the height before it would be
    // overwritten.
    LRESULT lResult = Default();
    ForceLayoutHeight(lParam, SKIN_HEADER_HEIGHT);
    return lResult;
}

void CSkinHeaderCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    // Only the header type is spelled out; the sink type follows from the sink pointer. Without a
    // sink, default handling is all that happens.
    MouseToSink<CSkinHeaderCtrl>(m_pIHeaderCtrlSink, &IHeaderCtrlSink::OnHeaderLButtonDown, nFlags, point);
}
void CSkinHeaderCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
    MouseToSink<CSkinHeaderCtrl>(m_pIHeaderCtrlSink, &IHeaderCtrlSink::OnHeaderLButtonUp, nFlags, point);
}
void CSkinHeaderCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
    MouseToSink<CSkinHeaderCtrl>(m_pIHeaderCtrlSink, &IHeaderCtrlSink::OnHeaderRButtonDown, nFlags, point);
}
void CSkinHeaderCtrl::OnRButtonUp(UINT nFlags, CPoint point) {
    MouseToSink<CSkinHeaderCtrl>(m_pIHeaderCtrlSink, &IHeaderCtrlSink::OnHeaderRButtonUp, nFlags, point);
}

// Composes the complete header in m_MemDC and copies it to the screen in one step. The items are
// marked before CPaintDC is created, so the repaint that SetItem asks for is covered by this same
// paint.
void CSkinHeaderCtrl::OnPaint() {
    // Every item is owner-drawn (written back only when that changes it:
    // each write repaints the header).
    const int nCount = GetItemCount();
    for (int i = 0; i < nCount; ++i) {
        HDITEMW hdi = {};
        // The mask limits both the read and the write to the format, so the item's text and width
        // stay as they are.
        hdi.mask = HDI_FORMAT;
        GetItem(i, &hdi);
        if ((hdi.fmt & HDF_OWNERDRAW) == 0) {
            hdi.fmt |= HDF_OWNERDRAW;
            SetItem(i, &hdi);
        }
    }
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // CPaintDC has already validated the window, so returning here does not bring WM_PAINT back in
    // a loop.
    if (rc.Width() <= 0 || rc.Height() <= 0) return;
    CBitmap Bitmap;
    // The bitmap is made compatible with the window's DC, since a new memory DC holds a monochrome
    // bitmap and would give a buffer without colours. The DC is a member so that DrawItem can find
    // it while the control paints.
    if (!Bitmap.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height()) || !m_MemDC.CreateCompatibleDC(&dc)) return;
    CBitmap* pOldBitmap = m_MemDC.SelectObject(&Bitmap);
    // Mode, colour and font are set once for all items; DrawItem sets them itself only when there
    // is no buffer.
    m_MemDC.SetBkMode(TRANSPARENT);
    m_MemDC.SetTextColor(m_SkinAttribute.m_crTextColor);
    HGDIOBJ hOldFont = m_MemDC.SelectObject((HGDIOBJ)CSkinResourceManager::GetDefaultFont());
    m_MemDC.FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
    {
        CImageHandleEX Header(&m_SkinAttribute.m_ImageHeader);
        if (Header.IsResourceValid()) {
            // Stretched over the whole client area, so the part to the right of the last column is
            // skinned too.
            Header->StretchBlt(m_MemDC.m_hDC, 0, 0, rc.Width(), rc.Height(), 0, 0, Header->GetWidth(),
                               Header->GetHeight(), SRCCOPY);
            CBrush Border;
            Border.CreateSolidBrush(HEADER_LINE);
            m_MemDC.FrameRect(&rc, &Border);
        }
        // The control paints its items into the buffer (they reach DrawItem).
        DefWindowProc(WM_PAINT, (WPARAM)m_MemDC.m_hDC, 0);
    }
    // The edge lines come after the items, which would otherwise paint over them. The light left
    // column is drawn last and so also takes the top left pixel.
    HorizontalLine(m_MemDC.m_hDC, rc.left, rc.right, rc.top, HEADER_LINE);
    RECT rcLeft = {rc.left, rc.top, rc.left + 1, rc.bottom};
    m_MemDC.FillSolidRect(&rcLeft, HEADER_LIGHT);
    dc.BitBlt(0, 0, rc.Width(), rc.Height(), &m_MemDC, 0, 0, SRCCOPY);
    // The old objects go back first, because a bitmap cannot be deleted while it is selected into
    // a DC.
    m_MemDC.SelectObject(hOldFont);
    m_MemDC.SelectObject(pOldBitmap);
    // Leaves m_MemDC without a handle again, which is how DrawItem tells that no buffered paint is
    // running.
    m_MemDC.DeleteDC();
}

// Draws one column: picture or push-button frame, edge, sort arrow, then text. During OnPaint the
// target is the buffer; at other times it is the DC of the draw structure, which must then be
// prepared here.
void CSkinHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    if (lpDIS == nullptr) return;
    HDC hDC = m_MemDC.GetSafeHdc();
    if (hDC == nullptr) {
        hDC = lpDIS->hDC;
        ::SetBkMode(hDC, TRANSPARENT);
        ::SetTextColor(hDC, m_SkinAttribute.m_crTextColor);
        ::SelectObject(hDC, CSkinResourceManager::GetDefaultFont());
    }
    CItemDC dc(hDC);
    wchar_t szText[65] = L"";
    HDITEMW hdi = {};
    hdi.mask = HDI_TEXT | HDI_FORMAT;
    hdi.pszText = szText;
    hdi.cchTextMax = 64;
    ::SendMessageW(lpDIS->hwndItem, HDM_GETITEMW, lpDIS->itemID, (LPARAM)&hdi);
    szText[64] = 0;
    // The state must equal ODS_SELECTED exactly; with a further state bit set the item is drawn
    // unpressed.
    const bool bPressed = lpDIS->itemState == ODS_SELECTED;
    const CRect rcItem(lpDIS->rcItem);

    {
        CImageHandleEX Header(&m_SkinAttribute.m_ImageHeader);
        if (Header.IsResourceValid()) {
            Header->StretchBlt(hDC, rcItem.left, rcItem.top, rcItem.Width(), rcItem.Height(), 0, 0,
                               Header->GetWidth(), Header->GetHeight(), SRCCOPY);
        } else {
            RECT rc = rcItem;
            ::DrawFrameControl(hDC, &rc, DFC_BUTTON, DFCS_BUTTONPUSH);
        }
    }
    // White on the top and left and the darker line on the bottom and right make the item look
    // raised.
    dc.Draw3dRect(&rcItem, RGB(255, 255, 255), HEADER_LINE);

    CRect rcText = rcItem;
    rcText.DeflateRect(5, 0);
    // For an item from 100 to 200 the text area is first 105 to 195, and with an arrow 105 to 176.
    // The arrow lies between 181 and 190, clear of the text. A column of 23 pixels or less gets no
    // arrow, but its text area is still shortened.
    if ((int)lpDIS->itemID == m_nSortCol && m_SortType != HeaderSort_None) {
        if (rcItem.Width() > 23) {
            const int R = rcItem.right, p = bPressed ? 1 : 0;
            // Centres the arrow, 9 pixels high, in the item: with top 0 and height 24 it starts at
            // 7, or at 8 when pressed.
            const int e = rcItem.top + (rcItem.Height() - 9) / 2 + p;
            // Two edges are drawn white and the last one black for a raised look. Stock pens need
            // no deleting, but the DC's earlier pen is put back at the end.
            HGDIOBJ hOldPen = ::SelectObject(hDC, ::GetStockObject(WHITE_PEN));
            if (m_SortType == HeaderSort_Down) {
                ::MoveToEx(hDC, R - 10 + p, e, nullptr);
                ::LineTo(hDC, R - 19 + p, e);
                ::LineTo(hDC, R - 15 + p, e + 9);
                ::SelectObject(hDC, ::GetStockObject(BLACK_PEN));
                ::LineTo(hDC, R - 10 + p, e);
            } else {
                ::MoveToEx(hDC, R - 15 + p, e, nullptr);
                ::LineTo(hDC, R - 19 + p, e + 9);
                ::LineTo(hDC, R - 10 + p, e + 9);
                ::SelectObject(hDC, ::GetStockObject(BLACK_PEN));
                ::LineTo(hDC, R - 15 + p, e);
            }
            ::SelectObject(hDC, hOldPen);
        }
        rcText.right -= 19;
    }
    // Moves the text by the same pixel that p adds to the arrow.
    if (bPressed) rcText.OffsetRect(1, 1);
    ::DrawTextW(hDC, szText, -1, &rcText, TextFormatOf(hdi.fmt));
}

// ---------------------------------------------------------------------------
// CSkinListCtrl

BEGIN_MESSAGE_MAP(CListCore, CListCtrl)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

void CListCore::AttachHeader() {
    // The list's constructor receives this pointer before the header member it points to is
    // constructed, so it is only stored there and first used here.
    if (m_pHeader != nullptr) AttachListHeader(*this, *m_pHeader);
}

// Runs on both the subclassing and the creation path. If the first call finds no header window
// yet, a later one can still take it over.
void CListCore::SetUpList() {
    AttachHeader();
    SetExtendedStyle(LIST_EX_STYLE);
    if (m_bHooked) CPaintHooker::Hook(m_hWnd);
}

void CListCore::PreSubclassWindow() {
    CListCtrl::PreSubclassWindow();
    SetUpList();
}

int CListCore::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // Returning -1 makes Windows abandon the creation, so no set-up is done on a failed list.
    if (CListCtrl::OnCreate(lpCreateStruct) == -1) return -1;
    SetUpList();
    return 0;
}

void CListCore::OnSize(UINT nType, int cx, int cy) { CListCtrl::OnSize(nType, cx, cy); }

// ---------------------------------------------------------------------------
// CSkinListCtrl

BEGIN_MESSAGE_MAP(CSkinListCtrl, CListCore)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSkinListCtrl::CSkinListCtrl() : CListCore(&m_SkinHeaderCtrl, false) {}
CSkinListCtrl::~CSkinListCtrl() {}

BOOL CSkinListCtrl::OnEraseBkgnd(CDC* pDC) {
    // Until a header is attached its height is unknown, so the default erase is used.
    if (m_SkinHeaderCtrl.m_hWnd == nullptr) return CListCore::OnEraseBkgnd(pDC);
    return EraseBelowHeader(*this, m_SkinHeaderCtrl, pDC);
}

// ---------------------------------------------------------------------------
// CTransHeaderCtrl

BEGIN_MESSAGE_MAP(CTransHeaderCtrl, CHeaderCore)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_MESSAGE(HDM_LAYOUT, OnLayout)
    ON_NOTIFY_REFLECT(HDN_ENDTRACKW, OnEndTrack)
    ON_NOTIFY_REFLECT(HDN_ENDTRACKA, OnEndTrack)
END_MESSAGE_MAP()

CTransHeaderCtrl::CTransHeaderCtrl() : m_pITransHeaderCtrlSink(nullptr), m_bAttributeSet(false) {
    // These values do not reach the screen: painting stops early until SetSkinAttribute replaces
    // the whole structure.
    m_Attribute.hResInstance = nullptr;
    m_Attribute.crTextColor = RGB(255, 255, 255);
    m_Attribute.crTextFrameColor = RGB(0, 0, 0);
    m_Attribute.pszBackground = nullptr;
    m_Attribute.pszDivider = nullptr;
}

CTransHeaderCtrl::~CTransHeaderCtrl() {}

// Can be called again to change the look, as the old pictures are destroyed before the new ones
// load. It neither repaints nor lays out the header, so a new picture height counts from the next
// HDM_LAYOUT.
bool CTransHeaderCtrl::SetSkinAttribute(tagHeaderCtrlAttr& Attr) {
    // Copies the string pointers, not the strings; loading below reads them from Attr, and
    // painting later uses only the two colours.
    m_Attribute = Attr;
    if (!m_ImageBackground.IsNull()) m_ImageBackground.DestroyImage();
    m_ImageBackground.LoadImageW(Attr.hResInstance, Attr.pszBackground);
    if (!m_ImageDivider.IsNull()) m_ImageDivider.DestroyImage();
    m_ImageDivider.LoadImageW(Attr.hResInstance, Attr.pszDivider);
    m_bAttributeSet = true;
    return true;
}

void CTransHeaderCtrl::PreSubclassWindow() {
    CHeaderCore::PreSubclassWindow();
    // Covers a header window that already existed and is taken over; OnCreate covers one created
    // through this class.
    CPaintHooker::Hook(m_hWnd);
}

int CTransHeaderCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CHeaderCore::OnCreate(lpCreateStruct) == -1) return -1;
    CPaintHooker::Hook(m_hWnd);
    return 0;
}

BOOL CTransHeaderCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CTransHeaderCtrl::OnLayout(WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = Default();
    // The header becomes as high as its background picture; before the attributes are set the
    // default height stays.
    if (m_bAttributeSet) ForceLayoutHeight(lParam, m_ImageBackground.GetHeight());
    return lResult;
}

// A changed column width shifts the rows, so the whole list, the header's parent, is redrawn at
// once rather than at the next idle paint. It is mapped for both the Unicode and the ANSI
// notification.
void CTransHeaderCtrl::OnEndTrack(NMHDR*, LRESULT* pResult) {
    if (CWnd* pList = GetParent()) {
        pList->Invalidate(TRUE);
        pList->UpdateWindow();
    }
    if (pResult != nullptr) *pResult = 0;
}

void CTransHeaderCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    MouseToSink<CTransHeaderCtrl>(m_pITransHeaderCtrlSink, &ITransHeaderCtrlSink::OnHeaderLButtonDown, nFlags, point);
}
void CTransHeaderCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
    MouseToSink<CTransHeaderCtrl>(m_pITransHeaderCtrlSink, &ITransHeaderCtrlSink::OnHeaderLButtonUp, nFlags, point);
}
void CTransHeaderCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
    MouseToSink<CTransHeaderCtrl>(m_pITransHeaderCtrlSink, &ITransHeaderCtrlSink::OnHeaderRButtonDown, nFlags, point);
}
void CTransHeaderCtrl::OnRButtonUp(UINT nFlags, CPoint point) {
    MouseToSink<CTransHeaderCtrl>(m_pITransHeaderCtrlSink, &ITransHeaderCtrlSink::OnHeaderRButtonUp, nFlags, point);
}

void CTransHeaderCtrl::OnPaint() {
    // Created before the early returns, so the window is validated even when nothing is drawn.
    CPaintDC dc(this);
    if (!m_bAttributeSet) return;
    CRect rcClip;
    if (dc.GetClipBox(&rcClip) == NULLREGION || rcClip.IsRectEmpty()) return;
    const int nCount = GetItemCount();
    for (int nOrder = 0; nOrder < nCount; ++nOrder) {
        // Goes through the columns from left to right as shown, which differs from index order
        // after a drag.
        const int nIndex = (int)::SendMessageW(m_hWnd, HDM_ORDERTOINDEX, nOrder, 0);
        CRect rcItem;
        GetItemRect(nIndex, &rcItem);
        // The draw structure is filled by hand, so the items need no owner-draw flag here. The
        // state is 0, so this path draws every column unpressed.
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_HEADER;
        dis.CtlID = (UINT)GetDlgCtrlID();
        dis.itemID = (UINT)nIndex;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = 0;
        dis.hwndItem = m_hWnd;
        dis.hDC = dc.m_hDC;
        dis.rcItem = rcItem;
        dis.itemData = 0;
        DrawItem(&dis);
        // The first visible column has no divider. The others get one centred on their left edge:
        // with the edge at 100 and a picture 4 wide it starts at 98. Both neighbours are already
        // painted by then, so neither covers it.
        if (nOrder > 0 && !m_ImageDivider.IsNull())
            m_ImageDivider.DrawImage(&dc, rcItem.left - m_ImageDivider.GetWidth() / 2,
                                     (rcItem.Height() - m_ImageDivider.GetHeight()) / 2);
    }
}

void CTransHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    if (lpDIS == nullptr || !m_bAttributeSet) return;
    wchar_t szText[257] = L"";
    HDITEMW hdi = {};
    hdi.mask = HDI_TEXT | HDI_FORMAT;
    hdi.pszText = szText;
    hdi.cchTextMax = 256;
    ::SendMessageW(lpDIS->hwndItem, HDM_GETITEMW, lpDIS->itemID, (LPARAM)&hdi);
    szText[256] = 0;
    const bool bPressed = lpDIS->itemState == ODS_SELECTED;
    CItemDC dc(lpDIS->hDC);
    const CRect rcItem(lpDIS->rcItem);
    if (!m_ImageBackground.IsNull())
        m_ImageBackground.DrawImage(&dc, rcItem.left, rcItem.top, rcItem.Width(), rcItem.Height(), 0, 0,
                                    m_ImageBackground.GetWidth(), m_ImageBackground.GetHeight());
    CRect rcText = rcItem;
    // Keeps the text one divider width away from each side, while a divider itself reaches only
    // half its width into the column.
    rcText.DeflateRect(m_ImageDivider.GetWidth(), 0);
    if (bPressed) rcText.OffsetRect(1, 1);
    HGDIOBJ hOldFont = dc.SelectObject((HGDIOBJ)CSkinResourceManager::GetDefaultFont());
    dc.SetBkMode(TRANSPARENT);
    DrawTextString(&dc, szText, m_Attribute.crTextColor, m_Attribute.crTextFrameColor, rcText,
                   TextFormatOf(hdi.fmt));
    dc.SelectObject(hOldFont);
}

// Draws with or without an outline and leaves the DC's text alignment and colour as they were. The
// rectangle is a copy, so changes to it do not reach the caller.
void CTransHeaderCtrl::DrawTextString(CDC* pDC, const wchar_t* pszText, COLORREF crText, COLORREF crFrame,
                                      CRect rect, UINT uFormat) {
    HDC hDC = pDC->GetSafeHdc();
    if (hDC == nullptr || pszText == nullptr) return;
    // DrawText expects the default alignment; any other setting left in the DC would shift the
    // text.
    const UINT nOldAlign = ::SetTextAlign(hDC, TA_LEFT);
    const COLORREF crOld = ::GetTextColor(hDC);
    // RGB colours have a zero high byte, so this marker cannot clash with a real frame colour.
    if (crFrame != 0xFFFFFFFF) {
        CSkinButton::DrawTextString(pDC, pszText, crText, crFrame, &rect, uFormat);
    } else {
        ::SetTextColor(hDC, crText);
        ::DrawTextW(hDC, pszText, -1, &rect, uFormat);
    }
    ::SetTextAlign(hDC, nOldAlign);
    ::SetTextColor(hDC, crOld);
}

// ---------------------------------------------------------------------------
// CTransListCtrl

BEGIN_MESSAGE_MAP(CTransListCtrl, CListCore)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CTransListCtrl::CTransListCtrl() : CListCore(&m_TransHeaderCtrl, true) {}
CTransListCtrl::~CTransListCtrl() {}

BOOL CTransListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    if (!CListCore::Create(dwStyle, rect, pParentWnd, nID)) return FALSE;
    // Catches a header that did not exist during the earlier set-up; if one is already attached,
    // this does nothing.
    AttachHeader();
    return TRUE;
}

BOOL CTransListCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    if (!CListCore::CreateEx(dwExStyle, dwStyle, rect, pParentWnd, nID)) return FALSE;
    AttachHeader();
    return TRUE;
}

// Erases nothing, so the parent's background stays visible behind the rows.
BOOL CTransListCtrl::OnEraseBkgnd(CDC*) { return TRUE; }
