/*
 * Turns mouse input on one betting area into bets, hover state and cursors. CreateArea stores the
 * area number, message and view, and creating the window then runs OnInitDialog, which picks the
 * background from that number. From then on the handlers ask the view for the selected chip: a
 * left click sends it to the main window, and the cursor shows whether it can be bet here. The
 * hover flag is kept here, while the view is told to repaint whenever it changes.
 */
#include "JettonArea.h"
#include "framework/framework.h"
#include "controls/ButtonAide.h"

BEGIN_MESSAGE_MAP(CJettonArea, CGlassDialog)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CJettonArea::CJettonArea()
    : CGlassDialog(IDD_JETTON_AREA), m_nArea(0), m_uMessage(WM_PLACE_JETTON), m_cbHover(0), m_pView(nullptr) {}

// The window is destroyed while this object is still whole, so messages sent during destruction
// find its handlers intact. The stop flag is set before the join waits for the thread.
CJettonArea::~CJettonArea() {
    m_bStopMotion = TRUE;
    if (GetSafeHwnd() != nullptr) DestroyWindow();
    JoinMotionThread();
}

// Areas count from 1. The null for other numbers doubles as CreateArea's range check.
const wchar_t* CJettonArea::GetBackName(int nArea) {
    static const wchar_t* const Names[AREA_COUNT] = {L"JETTON_BACK1", L"JETTON_BACK2", L"JETTON_BACK3",
                                                     L"JETTON_BACK4"};
    return nArea >= 1 && nArea <= AREA_COUNT ? Names[nArea - 1] : nullptr;
}

bool CJettonArea::CreateArea(int nArea, UINT uMessage, IJettonAreaView* pView) {
    if (GetBackName(nArea) == nullptr || pView == nullptr) return false;
    // These must be set before Create, which runs OnInitDialog before it returns. The view is kept
    // as a plain pointer and not owned, so it must outlive its use here.
    m_nArea = nArea;
    m_uMessage = uMessage;
    m_pView = pView;
    if (!Create(IDD_JETTON_AREA, pView->GetAreaParent())) return false;
    Invalidate(FALSE);
    ShowWindow(SW_SHOW);
    return true;
}

BOOL CJettonArea::OnInitDialog() {
    SetBkgndImage(GetBackName(m_nArea), L"PNG", AfxGetInstanceHandle());
    CGlassDialog::OnInitDialog();
    ModifyStyle(0, WS_SYSMENU);
    return TRUE;
}

void CJettonArea::OnMouseMove(UINT nFlags, CPoint point) {
    // Acts only on the first move after entering. Windows reports a leave once per request, so
    // tracking is asked for again on each entry.
    if (!m_cbHover) {
        m_cbHover = 1;
        Invalidate(FALSE);
        TrackLeave(m_hWnd);
        if (m_pView != nullptr) m_pView->RefreshGameView();
    }
    CGlassDialog::OnMouseMove(nFlags, point);
}

void CJettonArea::OnMouseLeave() {
    // Cleared before the repaint, so a view that checks IsHovering while drawing sees the new
    // state.
    m_cbHover = 0;
    if (m_pView != nullptr) m_pView->RefreshGameView();
}

// SendMessageW returns only after the main window has handled the bet. Only the low 32 bits of the
// chip travel in lParam, so its value must fit in them.
void CJettonArea::PlaceJetton() {
    if (m_pView == nullptr) return;
    const LONGLONG llJetton = m_pView->GetCurrentJetton();
    if (llJetton == 0) return;
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd == nullptr || pMainWnd->GetSafeHwnd() == nullptr) return;
    ::SendMessageW(pMainWnd->GetSafeHwnd(), m_uMessage, (WPARAM)m_nArea, (LPARAM)(DWORD)llJetton);
}

void CJettonArea::OnLButtonDown(UINT nFlags, CPoint point) { PlaceJetton(); }

// Windows turns the second press of a quick pair into a double click; without this, rapid betting
// would lose every other click.
void CJettonArea::OnLButtonDblClk(UINT nFlags, CPoint point) { PlaceJetton(); }

void CJettonArea::OnRButtonDown(UINT nFlags, CPoint point) {
    if (m_pView != nullptr) m_pView->OnAreaRButtonDown();
    CGlassDialog::OnRButtonDown(nFlags, point);
}

BOOL CJettonArea::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (m_pView == nullptr || m_pView->GetCurrentJetton() == 0)
        return CGlassDialog::OnSetCursor(pWnd, nHitTest, message);
    const UINT uCursor = m_pView->GetJettonCursor(m_nArea);
    HCURSOR hCursor = uCursor != 0 ? ::LoadCursorW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(uCursor)) : nullptr;
    // Covers both a chip that cannot be bet here (cursor 0) and a cursor that failed to load.
    if (hCursor == nullptr) hCursor = ::LoadCursorW(nullptr, IDC_NO);
    ::SetCursor(hCursor);
    return TRUE;
}
