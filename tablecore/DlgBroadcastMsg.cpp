/*
 * Shows queued notice texts one after another in a fading window. ShowMessage appends a text to
 * the queue and starts the motion thread, and DrawView paints the text at the front. After each
 * fade that thread calls MotionThreadFinished, which drops the front text and either goes on with
 * the next or posts WM_CYCLE_ENDED. The post brings control back to the UI thread, where a timer
 * destroys the window if the queue is still empty. Both threads use the queue, so it is touched
 * only under m_QueueLock.
 */
#include "DlgBroadcastMsg.h"
#include "GlassText.h"
#include "components/courier/Courier.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CDlgBroadcastMsg, CGlassDialog)
    ON_WM_TIMER()
    ON_MESSAGE(WM_CYCLE_ENDED, OnCycleEnded)
END_MESSAGE_MAP()

CDlgBroadcastMsg::CDlgBroadcastMsg()
    : CGlassDialog(IDD_BROADCAST_MSG, L"BROADCAST_MSG_BACK", L"PNG", GetTableCoreInstance()),
      m_nTextX(0),
      m_nTextY(0),
      m_nTextWidth(0),
      m_rcWindow(0, 0, 0, 0),
      m_nStepInterval(200),
      m_nHoldMs(10000),
      m_uDestroyDelay(100) {}

CDlgBroadcastMsg::~CDlgBroadcastMsg() {
    // The fade thread reads the queue: it ends before the members go.
    m_bStopMotion = TRUE;
    // With the stop flag already set, MotionThreadFinished ends the cycle instead of showing the
    // next queued text.
    if (GetSafeHwnd() != nullptr) DestroyWindow();
    JoinMotionThread();
}

BOOL CDlgBroadcastMsg::CreateNotice(CWnd* pParentWnd) {
    TableCoreResourceScope Scope;
    return Create(IDD_BROADCAST_MSG, pParentWnd);
}

void CDlgBroadcastMsg::SetTiming(int nInterval, int nHoldTime, UINT uDestroyDelay) {
    m_nStepInterval = nInterval;
    m_nHoldMs = nHoldTime;
    m_uDestroyDelay = uDestroyDelay;
}

BOOL CDlgBroadcastMsg::OnInitDialog() {
    CGlassDialog::OnInitDialog();
    // Step interval and hold time are read only here, so a later SetTiming changes nothing but the
    // destroy delay.
    SetGradualChange(0, 10, m_nStepInterval, m_nHoldMs, TRUE, FALSE);
    EnableDrag(FALSE);
    return TRUE;
}

void CDlgBroadcastMsg::SetTextPosition(int nXPos, int nYPos, int nWidth) {
    m_nTextX = nXPos;
    m_nTextY = nYPos;
    m_nTextWidth = nWidth;
    // The height starts at 0, so the first text measured in ShowMessage, at least 15 high after
    // its padding, replaces this rectangle.
    m_rcWindow.SetRect(0, 0, nWidth, 0);
}

std::vector<CString> CDlgBroadcastMsg::GetMessages() {
    CThreadLockHandle Lock(&m_QueueLock);
    return m_Messages;
}

void CDlgBroadcastMsg::ShowMessage(const wchar_t* pszMessage) {
    AssertCode(pszMessage != nullptr, L"DlgBroadcastMsg", 90);
    if (pszMessage == nullptr) return;
    {
        CThreadLockHandle Lock(&m_QueueLock);
        m_Messages.push_back(CString(pszMessage));
    }
    if (m_Font.GetSafeHandle() == nullptr)
        m_Font.CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"宋体");

    // The text's height when broken into lines of the window's width.
    CRect rcText(0, 0, m_rcWindow.Width(), 0);
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, m_Font.GetSafeHandle());
    ::DrawTextW(hDC, pszMessage, -1, &rcText, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_EDITCONTROL);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    rcText.right = m_rcWindow.Width();
    rcText.bottom += 15;
    rcText.OffsetRect(m_nTextX, m_nTextY + 5);
    // The rectangle only grows. With width 400, offset (10, 20) and a text 32 high, rcText becomes
    // (10, 25, 410, 72) and is taken because 47 > 0; a later text 16 high gives 31 and leaves it
    // alone.
    if (rcText.Width() > m_rcWindow.Width() || rcText.Height() > m_rcWindow.Height()) m_rcWindow = rcText;

    // Without a window the text just stays in the queue and no thread is started.
    if (GetSafeHwnd() == nullptr) return;
    // A destroy timer still pending from the last cycle would otherwise close the window under the
    // new text.
    KillTimer(IDT_DESTROY);
    StartMotionThread();
}

void CDlgBroadcastMsg::PlaceWindow() {
    if (GetSafeHwnd() == nullptr) return;
    PlaceInMainWindow(*this, m_rcWindow);
    Refresh();
}

void CDlgBroadcastMsg::DrawView(Gdiplus::Graphics& graphics, int nWidth, int nHeight) {
    CString strText;
    {
        CThreadLockHandle Lock(&m_QueueLock);
        if (m_Messages.empty()) return;
        strText = m_Messages.front();
    }
    CGlassTextDC dc(graphics, (HFONT)m_Font.GetSafeHandle());
    DrawTextW(&dc, CRect(0, 0, nWidth, nHeight), strText, RGB(255, 0, 0), GLASS_TEXT_BOLD, GLASS_ALIGN_CENTER);
}

// On the fade thread, after a text faded out.
bool CDlgBroadcastMsg::MotionThreadFinished() {
    bool bMore = false;
    {
        CThreadLockHandle Lock(&m_QueueLock);
        if (!m_Messages.empty()) m_Messages.erase(m_Messages.begin());
        bMore = !m_Messages.empty();
    }
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr || m_bStopMotion) return true;
    if (bMore) {
        ::ShowWindow(hWnd, SW_SHOWNOACTIVATE);
        return false;
    }
    ::PostMessageW(hWnd, WM_CYCLE_ENDED, 0, 0);
    return true;
}

// Runs on the window's own thread, as SetTimer and the later DestroyWindow need. During the delay
// the motion thread can end, and a late ShowMessage can still cancel the timer.
LRESULT CDlgBroadcastMsg::OnCycleEnded(WPARAM, LPARAM) {
    SetTimer(IDT_DESTROY, m_uDestroyDelay, nullptr);
    return 0;
}

// A text queued while the thread was ending is shown by a new cycle.
void CDlgBroadcastMsg::RunNextCycle() {
    // The old thread may still be on its way out; the timer is set again and OnTimer comes back
    // here until it has ended.
    if (IsThreadRunning()) {
        SetTimer(IDT_DESTROY, m_uDestroyDelay, nullptr);
        return;
    }
    ShowWindow(SW_SHOWNOACTIVATE);
    StartMotionThread();
}

void CDlgBroadcastMsg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != IDT_DESTROY) {
        CGlassDialog::OnTimer(nIDEvent);
        return;
    }
    KillTimer(IDT_DESTROY);
    bool bEmpty = true;
    {
        CThreadLockHandle Lock(&m_QueueLock);
        bEmpty = m_Messages.empty();
    }
    if (bEmpty)
        DestroyWindow();
    else
        RunNextCycle();
}
