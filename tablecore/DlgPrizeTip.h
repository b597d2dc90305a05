// CDlgPrizeTip: a short prize notice over the own player's seat; it fades
// in and goes 5 seconds later.
#pragma once
#include "framework/framework.h"
#include "controls/GlassDialog.h"
#include "TableCoreExport.h"

class TABLECORE_CLASS CDlgPrizeTip : public CGlassDialog {
public:
    enum { IDT_DESTROY = 100, WM_SHOWN = WM_APP + 101 };

    CDlgPrizeTip();
    ~CDlgPrizeTip() override;

    // Creates the window from TableCore's template.
    BOOL CreateNotice(CWnd* pParentWnd);

    // The window's rectangle in the main window's client area: at (x, y),
    // the background's size.
    void SetPosition(int nXPos, int nYPos);
    // Keeps the text (null is refused) and fades the window in.
    void ShowMessage(const wchar_t* pszMessage);
    void PlaceWindow();

    // Fade step interval and how long the tip stays once shown (ms); 200
    // and 5000 unless a test sets shorter ones.
    void SetTiming(int nInterval, UINT uStayTime);

    CRect GetWindowRectInFrame() const { return m_rcWindow; }
    CString GetMessage() const { return m_strMessage; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override {}
    void OnOK() override {}
    void DrawView(Gdiplus::Graphics& graphics, int nWidth, int nHeight) override;
    void ShowWindowFinished() override;

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnShown(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CString m_strMessage;
    CFont m_Font;
    CRect m_rcWindow;
    int m_nStepInterval;
    UINT m_uStayTime;
};
