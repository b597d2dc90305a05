// CDlgBroadcastMsg: the broadcast notices at the top of the game frame. The
// texts queue up; each is faded in, held and faded out in turn, and the
// window goes 100 ms after the last one.
#pragma once
#include "framework/framework.h"
#include "controls/GlassDialog.h"
#include "shared/baselib/ServiceThread.h"
#include "TableCoreExport.h"
#include <vector>

class TABLECORE_CLASS CDlgBroadcastMsg : public CGlassDialog {
public:
    enum { IDT_DESTROY = 100, WM_CYCLE_ENDED = WM_APP + 100 };

    CDlgBroadcastMsg();
    ~CDlgBroadcastMsg() override;

    // Creates the window from TableCore's template.
    BOOL CreateNotice(CWnd* pParentWnd);

    // Text offset and width in the main window's client area; the window's
    // rectangle becomes (0, 0, width, 0).
    void SetTextPosition(int nXPos, int nYPos, int nWidth);
    // Queues a text (null is refused) and starts the fade cycle.
    void ShowMessage(const wchar_t* pszMessage);
    // Moves the window to its rectangle (main window's client coordinates)
    // and shows it.
    void PlaceWindow();

    // Fade step interval, hold and the delay before the window goes (ms);
    // 200, 10000 and 100 unless a test sets shorter ones before creating.
    void SetTiming(int nInterval, int nHoldTime, UINT uDestroyDelay);

    CRect GetWindowRectInFrame() const { return m_rcWindow; }
    // The queued texts, the one on screen first.
    std::vector<CString> GetMessages();

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override {}
    void OnOK() override {}
    void DrawView(Gdiplus::Graphics& graphics, int nWidth, int nHeight) override;
    bool MotionThreadFinished() override;

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnCycleEnded(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void RunNextCycle();

    // The queue is filled on the UI thread and emptied by the fade thread.
    CThreadLock m_QueueLock;
    std::vector<CString> m_Messages;
    CFont m_Font;
    int m_nTextX, m_nTextY, m_nTextWidth;
    CRect m_rcWindow;
    int m_nStepInterval;
    int m_nHoldMs;
    UINT m_uDestroyDelay;
};
