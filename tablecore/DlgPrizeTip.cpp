/*
 * Shows one prize text in a window that fades in, stays for a while and is destroyed. ShowMessage
 * keeps the text and starts the motion thread, so the window has to exist by then for a fade to
 * run. Once fully shown, ShowWindowFinished posts WM_SHOWN from that thread, the UI thread sets
 * the timer, and OnTimer destroys the window. A new text replaces the old one; there is no queue.
 */
#include "DlgPrizeTip.h"
#include "GlassText.h"
#include "components/courier/Courier.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CDlgPrizeTip, CGlassDialog)
    ON_WM_TIMER()
    ON_MESSAGE(WM_SHOWN, OnShown)
END_MESSAGE_MAP()

CDlgPrizeTip::CDlgPrizeTip()
    : CGlassDialog(IDD_PRIZE_TIP, L"PRIZE_MSG_BACK", L"PNG", GetTableCoreInstance()),
      m_rcWindow(0, 0, 0, 0),
      m_nStepInterval(200),
      m_uStayTime(5000) {}

CDlgPrizeTip::~CDlgPrizeTip() {
    m_bStopMotion = TRUE;
    if (GetSafeHwnd() != nullptr) DestroyWindow();
    JoinMotionThread();
}

BOOL CDlgPrizeTip::CreateNotice(CWnd* pParentWnd) {
    TableCoreResourceScope Scope;
    return Create(IDD_PRIZE_TIP, pParentWnd);
}

void CDlgPrizeTip::SetTiming(int nInterval, UINT uStayTime) {
    m_nStepInterval = nInterval;
    m_uStayTime = uStayTime;
}

BOOL CDlgPrizeTip::OnInitDialog() {
    CGlassDialog::OnInitDialog();
    SetGradualChange(0, 50, m_nStepInterval, 5000, FALSE, FALSE);
    return TRUE;
}

void CDlgPrizeTip::SetPosition(int nXPos, int nYPos) {
    m_rcWindow.SetRect(nXPos, nYPos, nXPos + m_nImageWidth, nYPos + m_nImageHeight);
}

void CDlgPrizeTip::ShowMessage(const wchar_t* pszMessage) {
    AssertCode(pszMessage != nullptr, L"DlgPrizeTip", 84);
    if (pszMessage == nullptr) return;
    m_strMessage = pszMessage;
    if (m_Font.GetSafeHandle() == nullptr)
        m_Font.CreateFont(-12, 0, 0, 0, FW_THIN, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"新宋体");
    if (GetSafeHwnd() == nullptr) return;
    // A text that arrives while an earlier one is on screen cancels the pending close and gets its
    // own full stay.
    KillTimer(IDT_DESTROY);
    SetGradualChange(0, 50, m_nStepInterval, 0, FALSE, FALSE);
    StartMotionThread();
}

void CDlgPrizeTip::PlaceWindow() {
    if (GetSafeHwnd() == nullptr) return;
    PlaceInMainWindow(*this, m_rcWindow);
    Refresh();
}

void CDlgPrizeTip::DrawView(Gdiplus::Graphics& graphics, int, int) {
    if (m_strMessage.IsEmpty()) return;
    CGlassTextDC dc(graphics, (HFONT)m_Font.GetSafeHandle());
    DrawTextW(&dc, 58, 10, m_strMessage, RGB(255, 255, 255), GLASS_TEXT_BOLD, GLASS_ALIGN_LEFT);
}

// On the fade thread, once fully shown.
void CDlgPrizeTip::ShowWindowFinished() {
    // The handle is copied once, so the test and the post use the same value even if the UI thread
    // destroys the window in between.
    HWND hWnd = m_hWnd;
    if (hWnd != nullptr && !m_bStopMotion) ::PostMessageW(hWnd, WM_SHOWN, 0, 0);
}

LRESULT CDlgPrizeTip::OnShown(WPARAM, LPARAM) {
    SetTimer(IDT_DESTROY, m_uStayTime, nullptr);
    return 0;
}

void CDlgPrizeTip::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != IDT_DESTROY) {
        CGlassDialog::OnTimer(nIDEvent);
        return;
    }
    KillTimer(IDT_DESTROY);
    DestroyWindow();
}
