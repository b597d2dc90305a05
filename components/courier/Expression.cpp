// The emoticon picker: an 11 x 11 grid of 27-pixel cells drawn from the
// "Face\<index>.gif" files of the folder current when the popup was made.
#include "components/courier/Expression.h"
#include "components/courier/res/resource.h"
#include <stdio.h>
#include <wchar.h>

namespace {
const int kCell = 27;
// Larger pictures are cropped to this. In the first cell the picture covers pixels 3 to 26,
// between the hot frame's lines at 1 and 27.
const int kPicture = 24;
const WORD kItemCount = 121;
// Equal to kItemCount, so the one test against kItemCount also rules out "nothing selected".
const WORD kNoItem = 121;
const COLORREF kBack = RGB(255, 255, 255);
// A COLORREF holds blue in the high byte: this is RGB(0, 75, 151), and kHotFrame is RGB(28, 57,
// 208).
const COLORREF kFrame = 0x974B00;
const COLORREF kHotFrame = 0xD0391C;
bool g_bItemsReady = false;

void CopyCut(WCHAR (&szDest)[12], const wchar_t* pszSource) {
    // Looks at no more than 11 characters, which leaves room for the terminator; a null source
    // gives an empty text.
    size_t n = pszSource != nullptr ? wcsnlen(pszSource, 11) : 0;
    if (n > 0) wmemcpy(szDest, pszSource, n);
    szDest[n] = 0;
}
}  // namespace

const WORD CExpression::m_wMaxRow = 11;
const WORD CExpression::m_wMaxLine = 11;
CExpressionItem CExpression::m_ExpreesionItem[121];

void CExpressionItem::InitExpressItem(const wchar_t* pszDescribe, const wchar_t* pszChatString) {
    CopyCut(m_szDescribe, pszDescribe);
    CopyCut(m_szChatString, pszChatString);
    // Counted after the cut, so the length always fits the stored code.
    m_wChatLength = (WORD)wcslen(m_szChatString);
}

BEGIN_MESSAGE_MAP(CExpression, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CExpression::CExpression() : CDialog(IDD_EXPRESSION), m_pOwnerWnd(nullptr), m_wSelectIndex(kNoItem) {
    m_szPath[0] = 0;
    InitExpressItem();
}

CExpression::~CExpression() {
    if (m_hWnd != nullptr) DestroyWindow();
}

void CExpression::InitExpressItem() {
    if (g_bItemsReady) return;
    for (WORD i = 0; i < kItemCount; i++) {
        wchar_t szCode[12];
        // Codes count from 1 and the table from 0: item 0 gets "/:01", item 9 "/:10" and item 120
        // "/:121".
        _snwprintf(szCode, 11, L"/:%02d", i + 1);
        szCode[11] = 0;
        m_ExpreesionItem[i].InitExpressItem(L"", szCode);
    }
    g_bItemsReady = true;
}

// Needs no picker, as the table is filled on first use. The pointer leads into the shared static
// table and must not be freed.
CExpressionItem* CExpression::GetExpressItem(WORD wIndex) {
    if (wIndex >= kItemCount) return nullptr;
    InitExpressItem();
    return &m_ExpreesionItem[wIndex];
}

bool CExpression::CreateExpression(CWnd* pParentWnd) {
    m_pOwnerWnd = pParentWnd;
    m_wSelectIndex = kNoItem;
    // An open popup is replaced, so the object can be used again for another owner.
    if (m_hWnd != nullptr) DestroyWindow();
    if (!Create(IDD_EXPRESSION, pParentWnd)) return false;
    // The popup paints every pixel itself (OnEraseBkgnd); the dialog class's
    // brush is shared by every dialog of the process and stays as it is.
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::BringWindowToTop(m_hWnd);
    ::SetFocus(m_hWnd);
    return true;
}

bool CExpression::GetFixSize(CSize& Size) {
    // 11 * 27 + 3 = 300: the cells cover pixels 1 to 297 inside the outer frame.
    Size.cx = m_wMaxRow * kCell + 3;
    Size.cy = m_wMaxLine * kCell + 3;
    return true;
}

BOOL CExpression::OnInitDialog() {
    CDialog::OnInitDialog();
    // Taken once here, so the pictures are still found if the process changes its current folder
    // while the popup is open.
    DWORD n = ::GetCurrentDirectoryW(MAX_PATH, m_szPath);
    if (n == 0 || n >= MAX_PATH) m_szPath[0] = 0;
    return TRUE;
}

// The result is always 0 to 120, because points outside the grid are moved to the nearest cell.
// Point (60, 30) is column 2, row 1, so item 13; x = 299 gives column 11, which becomes 10.
WORD CExpression::HitItemTest(CPoint MousePoint) {
    int nColumn = MousePoint.x / kCell;
    int nRow = MousePoint.y / kCell;
    if (nColumn < 0) nColumn = 0;
    if (nRow < 0) nRow = 0;
    if (nColumn > m_wMaxRow - 1) nColumn = m_wMaxRow - 1;
    if (nRow > m_wMaxLine - 1) nRow = m_wMaxLine - 1;
    return (WORD)(nColumn + m_wMaxRow * nRow);
}

void CExpression::DrawItem(CDC* pDC, int nXPos, int nYPos, bool bHot) {
    int nIndex = nXPos + m_wMaxRow * nYPos;
    if (nIndex >= kItemCount) return;
    int x = nXPos * kCell + 1, y = nYPos * kCell + 1;
    // Clears the whole cell first, which also removes an old hot frame.
    pDC->FillSolidRect(x, y, kCell, kCell, kBack);
    if (bHot) pDC->Draw3dRect(x, y, kCell, kCell, kHotFrame, kHotFrame);

    wchar_t szFile[MAX_PATH + 32];
    // The file number is the item index, one less than the number in the code: "/:01" shows 0.gif.
    _snwprintf(szFile, MAX_PATH + 31, L"%s\\Face\\%d.gif", m_szPath, nIndex);
    szFile[MAX_PATH + 31] = 0;
    CImage Picture;
    // A missing or unreadable picture leaves the cell blank, but it can still be chosen.
    if (FAILED(Picture.Load(szFile)) || Picture.IsNull()) return;
    int cx = Picture.GetWidth() < kPicture ? Picture.GetWidth() : kPicture;
    int cy = Picture.GetHeight() < kPicture ? Picture.GetHeight() : kPicture;
    // The top left pixel's colour counts as the background and is not drawn.
    COLORREF crKey = Picture.GetPixel(0, 0);
    Picture.TransparentBlt(pDC->GetSafeHdc(), nXPos * kCell + 3, nYPos * kCell + 3, cx, cy, 0, 0, cx, cy, crKey);
}

BOOL CExpression::OnEraseBkgnd(CDC*) { return TRUE; }

void CExpression::OnPaint() {
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    dc.FillSolidRect(&rcClient, kBack);
    dc.Draw3dRect(&rcClient, kFrame, kFrame);
    for (int nRow = 0; nRow < m_wMaxLine; nRow++) {
        for (int nColumn = 0; nColumn < m_wMaxRow; nColumn++) {
            DrawItem(&dc, nColumn, nRow, nColumn + m_wMaxRow * nRow == m_wSelectIndex);
        }
    }
}

void CExpression::OnMouseMove(UINT nFlags, CPoint point) {
    CDialog::OnMouseMove(nFlags, point);
    WORD wIndex = HitItemTest(point);
    if (wIndex == m_wSelectIndex) return;
    CClientDC dc(this);
    // Only the old and the new cell are redrawn. Item 13 goes back to column 13 % 11 = 2 and row
    // 13 / 11 = 1.
    if (m_wSelectIndex < kItemCount) DrawItem(&dc, m_wSelectIndex % m_wMaxRow, m_wSelectIndex / m_wMaxRow, false);
    m_wSelectIndex = wIndex;
    if (m_wSelectIndex < kItemCount) DrawItem(&dc, m_wSelectIndex % m_wMaxRow, m_wSelectIndex / m_wMaxRow, true);
}

void CExpression::OnLButtonDown(UINT nFlags, CPoint point) {
    CDialog::OnLButtonDown(nFlags, point);
    // The choice is the cell last marked by OnMouseMove, not one worked out from the click point.
    if (m_wSelectIndex >= kItemCount || m_pOwnerWnd == nullptr) return;
    WORD wIndex = m_wSelectIndex;
    HWND hOwner = m_pOwnerWnd->GetSafeHwnd();
    if (::IsWindow(hOwner)) ::SendMessageW(hOwner, WM_HIT_EXPRESSION, wIndex, wIndex);
    // The owner's handler may have taken the focus, in which case OnKillFocus has already
    // destroyed the window.
    if (m_hWnd != nullptr) DestroyWindow();
}

void CExpression::OnKillFocus(CWnd* pNewWnd) {
    CDialog::OnKillFocus(pNewWnd);
    if (m_hWnd != nullptr) DestroyWindow();
}
