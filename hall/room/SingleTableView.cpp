/*
 * Shows one table of a room at full size in a child window and reports clicks on its chairs.
 * CTableFrame hands over the table through SetTableInfo; the ITableView behind it is the one the
 * grid draws, so focus and pressed state set here also change the grid's cell. OnPaint draws
 * through that view into a buffer, and hit tests use the same centring as the drawing. The frame,
 * the table view and the sink are borrowed pointers, and OnDestroy asks the frame to detach the
 * table.
 */
#include "hall/room/SingleTableView.h"

#include "components/courier/Courier.h"
#include "hall/frame/GlobalUnits.h"

#define ASSERT_SINGLE(cond) AssertCode((cond), L"SingleTableView", __LINE__)

namespace {
const UINT kNoTableBitmap = 1177;
}

// Moves the point from client to table coordinates by taking off the centring margin, then looks
// it up in the layout. With a client 300 wide and a table 200 wide the margin is 50, so x = 60
// becomes 10.
WORD GetSingleTableChair(const CTableResource& Res, WORD wChairsToDraw, SIZE szClient, POINT pt) {
    // Layouts are stored at chair count minus one, so 0 or a count above TABLE_LAYOUT_COUNT would
    // index outside the array.
    if (wChairsToDraw == 0 || wChairsToDraw > TABLE_LAYOUT_COUNT) return INVALID_CHAIR;
    POINT ptTable = {pt.x - (szClient.cx - Res.m_wTableWidth) / 2, pt.y - (szClient.cy - Res.m_wTableHeight) / 2};
    return GetChairAtPoint(Res.m_rcChair[wChairsToDraw - 1], wChairsToDraw, ptTable, true);
}

BEGIN_MESSAGE_MAP(CSingleTableView, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSingleTableView::CSingleTableView()
    : m_wDownChair(INVALID_CHAIR), m_bLeftDown(0), m_bRightDown(0), m_wTableID(INVALID_TABLE), m_pTableView(nullptr),
      m_pFrame(nullptr), m_pSinkObject(nullptr) {}

CSingleTableView::~CSingleTableView() {}

void* CSingleTableView::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(ISingleTableView, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE_IZQUNKNOWN(ISingleTableView, Guid, dwQueryVer);
    return nullptr;
}

bool CSingleTableView::CreateView(CWnd* pParent, const RECT& rc, UINT uID) {
    LPCWSTR pszClass = AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    if (!Create(pszClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rc, pParent, uID)) return false;
    // Without the resource module the window is still created; the image stays empty and OnPaint
    // skips it.
    if (IHallResource* pRes = g_GlobalUnits.m_HallResourceModule.m_pInterface)
        m_ImageNoTable.LoadFromResource(pRes->GetResInstance(), kNoTableBitmap);
    return true;
}

bool CSingleTableView::UpdateView() {
    if (GetSafeHwnd() == nullptr) {
        ASSERT_SINGLE(false);
        return false;
    }
    Invalidate(FALSE);
    return true;
}

void CSingleTableView::SetTableFrameView(ITableFrameView* pFrame) {
    ASSERT_SINGLE(pFrame != nullptr);
    m_pFrame = pFrame;
}

void CSingleTableView::SetTableFrameSink(IZQUnknown* pSinkObject) {
    ASSERT_SINGLE(pSinkObject != nullptr);
    m_pSinkObject = pSinkObject;
}

bool CSingleTableView::SetTableInfo(WORD wTableID, ITableView* pTableView) {
    m_wTableID = wTableID;
    m_pTableView = pTableView;
    // Forgetting the press keeps a button released after a change of table from counting as a
    // click on the new one.
    m_wDownChair = INVALID_CHAIR;
    if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
    return true;
}

WORD CSingleTableView::ChairAtPoint(CPoint pt) {
    if (m_pTableView == nullptr || m_pFrame == nullptr || GetSafeHwnd() == nullptr) return INVALID_CHAIR;
    CRect rc;
    GetClientRect(&rc);
    SIZE szClient = {rc.Width(), rc.Height()};
    return GetSingleTableChair(*m_pFrame->GetTableResource(), m_pTableView->GetChairCount(), szClient, pt);
}

void CSingleTableView::OnButtonDown(bool bLeft, CPoint pt) {
    if (m_bLeftDown || m_bRightDown) return;
    // Capture brings the release here even when the mouse has left the window; until then a second
    // button is ignored.
    SetCapture();
    (bLeft ? m_bLeftDown : m_bRightDown) = 1;
    m_wDownChair = ChairAtPoint(pt);
    if (m_wDownChair != INVALID_CHAIR && m_pTableView != nullptr) {
        m_pTableView->SetMouseDown(true);
        m_pTableView->SetFocusChair(m_wDownChair);
        Invalidate(FALSE);
    }
}

void CSingleTableView::OnButtonUp(bool bLeft, CPoint pt) {
    BYTE& bHeld = bLeft ? m_bLeftDown : m_bRightDown;
    if (!bHeld) return;
    bHeld = 0;
    ReleaseCapture();
    WORD wChair = ChairAtPoint(pt);
    // A click needs press and release on the same chair; it is worked out before the next line
    // forgets the press.
    bool bClick = m_wDownChair != INVALID_CHAIR && wChair == m_wDownChair;
    m_wDownChair = INVALID_CHAIR;
    if (m_pTableView != nullptr) {
        m_pTableView->SetMouseDown(false);
        Invalidate(FALSE);
    }
    if (!bClick || m_pSinkObject == nullptr) return;
    ITableFrameSink* pSink =
        static_cast<ITableFrameSink*>(m_pSinkObject->QueryInterface(IID_ITableFrameSink, VER_ITableFrameSink));
    if (pSink == nullptr) return;
    if (bLeft) pSink->OnTableLeftClick(m_wTableID, wChair, true);
    else pSink->OnTableRightClick(m_wTableID, wChair, true);
}

void CSingleTableView::OnMouseMove(UINT, CPoint point) {
    if (m_pTableView == nullptr) return;
    WORD wChair = ChairAtPoint(point);
    // Unchanged focus ends here, so moving within a chair causes no repaint.
    if (wChair == m_pTableView->GetFocusChair()) return;
    m_pTableView->SetFocusChair(wChair);
    Invalidate(FALSE);
}

void CSingleTableView::OnPaint() {
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    int cx = rcClient.Width() - 2, cy = rcClient.Height() - 2;
    if (cx <= 0 || cy <= 0) return;
    CDC BufferDC;
    BufferDC.CreateCompatibleDC(&dc);
    CBitmap Buffer;
    Buffer.CreateCompatibleBitmap(&dc, cx, cy);
    CBitmap* pOldBitmap = BufferDC.SelectObject(&Buffer);
    CTableResource* pRes = m_pFrame != nullptr ? m_pFrame->GetTableResource() : nullptr;
    CRect rcBuffer(0, 0, cx, cy);
    BufferDC.FillSolidRect(&rcBuffer, RGB(255, 255, 255));
    if (m_pTableView != nullptr && pRes != nullptr) {
        const CImage& Fill = pRes->m_ImageFill;
        if (!Fill.IsNull() && Fill.GetWidth() > 0 && Fill.GetHeight() > 0)
            for (int y = 0; y < cy; y += Fill.GetHeight())
                for (int x = 0; x < cx; x += Fill.GetWidth()) Fill.BitBlt(BufferDC.GetSafeHdc(), x, y);
        CFont Font;
        Font.CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
        CFont* pOldFont = BufferDC.SelectObject(&Font);
        BufferDC.SetBkMode(TRANSPARENT);
        // The table sits centred in the client area; the buffer starts at (1,1).
        POINT ptOld;
        // With a client 300 wide and a table 200 wide the origin is 50 - 1 = 49, which lands at
        // client x = 50 after the final blit.
        SetViewportOrgEx(BufferDC.GetSafeHdc(), (rcClient.Width() - pRes->m_wTableWidth) / 2 - 1,
                         (rcClient.Height() - pRes->m_wTableHeight) / 2 - 1, &ptOld);
        m_pTableView->DrawTableView(&BufferDC, pRes, m_pFrame->IsShowUserInfo(), 1, nullptr, false);
        // The origin goes back first, because the blit below reads the buffer from logical (0,0).
        SetViewportOrgEx(BufferDC.GetSafeHdc(), ptOld.x, ptOld.y, nullptr);
        BufferDC.SelectObject(pOldFont);
    } else if (!m_ImageNoTable.IsNull()) {
        m_ImageNoTable.BitBlt(BufferDC.GetSafeHdc(), (cx - m_ImageNoTable.GetWidth()) / 2,
                              (cy - m_ImageNoTable.GetHeight()) / 2);
    }
    dc.BitBlt(1, 1, cx, cy, &BufferDC, 0, 0, SRCCOPY);
    dc.Draw3dRect(&rcClient, RGB(255, 255, 255), RGB(255, 255, 255));
    BufferDC.SelectObject(pOldBitmap);
}

void CSingleTableView::OnDestroy() {
    // The frame answers by calling SetTableInfo with INVALID_TABLE and no view, so this window
    // keeps no pointer into the frame's tables.
    if (m_pFrame != nullptr && m_wTableID != INVALID_TABLE) m_pFrame->DetachSingleTableView(this);
    CWnd::OnDestroy();
}
