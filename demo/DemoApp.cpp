// The framework demo: a frame with an edit, a choice box, a status line and
// a button that shows the text in a modal dialog.
#include "framework/framework.h"
#include "resource.h"

namespace {

// Runs a small window application from start to timed or manual close. wWinMain hands over to
// AfxWinMain, which calls InitInstance on the global theApp; that creates the frame, whose
// OnCreate builds the controls. After that, messages drive everything: the button opens the echo
// dialog, a new selection rewrites the status line, and the optional timer closes the frame.
const UINT_PTR kExitTimer = 1;

// The dialog that echoes the typed text.
class CEchoDlg : public CDialog {
public:
    CEchoDlg(const CString& text, CWnd* pParent) : CDialog(IDD_DEMO_DIALOG, pParent), m_text(text) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // Runs in OnInitDialog because the dialog's controls do not exist earlier. Empty text gets
        // a visible marker instead of a blank line.
        SetDlgItemText(IDC_DEMO_ECHO, m_text.IsEmpty() ? CString(L"(空)") : m_text);
        return TRUE;
    }

private:
    CString m_text;
};

// Allocate it with new: the frame deletes itself when its window is gone, taking the control
// members with it.
class CDemoFrame : public CFrameWnd {
public:
    explicit CDemoFrame(DWORD dwExitAfter) : m_dwExitAfter(dwExitAfter) {}

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) {
        if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
        HFONT hFont = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
        m_text.CreateEx(WS_EX_CLIENTEDGE, L"EDIT", L"你好", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                        CRect(10, 10, 230, 34), this, IDC_DEMO_TEXT);
        // The height of 116 (44 to 160) includes the dropped list; closed, the box is one line
        // high and leaves the status line at 80 uncovered.
        m_choice.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, CRect(10, 44, 230, 160), this,
                        IDC_DEMO_CHOICE);
        m_open.Create(L"对话框...", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(240, 10, 340, 34), this,
                      IDC_DEMO_OPEN);
        m_status.Create(L"", WS_CHILD | WS_VISIBLE, CRect(10, 80, 340, 100), this, IDC_DEMO_STATUS);
        CWnd* controls[] = { &m_text, &m_choice, &m_open, &m_status };
        for (CWnd* p : controls) ::SendMessageW(p->GetSafeHwnd(), WM_SETFONT, (WPARAM)hFont, FALSE);
        const wchar_t* items[] = { L"麻将", L"牛牛", L"百家乐" };
        for (const wchar_t* item : items) m_choice.AddString(item);
        m_choice.SetCurSel(0);
        // SetCurSel sends no CBN_SELCHANGE, so the first status line has to be written by hand.
        ShowChoice();
        if (m_dwExitAfter != 0) SetTimer(kExitTimer, m_dwExitAfter);
        return 0;
    }
    afx_msg void OnOpen() {
        CString text;
        m_text.GetWindowText(text);
        CEchoDlg dlg(text, this);
        dlg.DoModal();
    }
    afx_msg void OnChoice() { ShowChoice(); }
    afx_msg void OnTimer(UINT_PTR nIDEvent) {
        if (nIDEvent != kExitTimer) return CFrameWnd::OnTimer(nIDEvent);
        // A window timer repeats until killed. The close is posted, so this handler returns before
        // the frame is destroyed.
        KillTimer(kExitTimer);
        PostMessage(WM_CLOSE);
    }
    DECLARE_MESSAGE_MAP()

private:
    void ShowChoice() {
        CString item;
        int sel = m_choice.GetCurSel();
        // GetCurSel gives -1 without a selection; item then stays empty and only the label is
        // shown.
        if (sel >= 0) m_choice.GetLBText(sel, item);
        CString line;
        line.Format(L"选择：%s", (LPCWSTR)item);
        m_status.SetWindowText(line);
    }

    DWORD m_dwExitAfter;
    CEdit m_text;
    CComboBox m_choice;
    CButton m_open;
    CStatic m_status;
};

BEGIN_MESSAGE_MAP(CDemoFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_DEMO_OPEN, OnOpen)
    ON_CBN_SELCHANGE(IDC_DEMO_CHOICE, OnChoice)
END_MESSAGE_MAP()

// The milliseconds of "/exit-after:<ms>" on the command line; 0 without it
// (or when the number is not a plain positive count).
DWORD ExitAfter(LPCWSTR lpCmdLine) {
    const wchar_t kOption[] = L"/exit-after:";
    const wchar_t* p = lpCmdLine ? wcsstr(lpCmdLine, kOption) : nullptr;
    if (p == nullptr) return 0;
    // Steps over the option's 12 characters; the array has 13 with its terminator.
    p += CountArray(kOption) - 1;
    wchar_t* end = nullptr;
    unsigned long ms = wcstoul(p, &end, 10);
    // The number must end at a space or the end of the line: "1500 /x" gives 1500, "1500ms" gives
    // 0. The limit of 86400000, one day, also catches "-5", which wcstoul wraps to a huge value.
    if (end == p || (*end != 0 && *end != L' ') || ms == 0 || ms > 24ul * 3600 * 1000) return 0;
    return (DWORD)ms;
}

class CDemoApp : public CWinApp {
public:
    BOOL InitInstance() override {
        INITCOMMONCONTROLSEX icc = { sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES };
        ::InitCommonControlsEx(&icc);
        CDemoFrame* pFrame = new CDemoFrame(ExitAfter(m_lpCmdLine));
        if (!pFrame->Create(nullptr, m_pszAppName, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(100, 100, 480, 260))) {
            return FALSE;   // the frame deleted itself
        }
        // Closing the window held in m_pMainWnd is what ends the message loop.
        m_pMainWnd = pFrame;
        pFrame->ShowWindow(m_nCmdShow);
        pFrame->UpdateWindow();
        return TRUE;
    }
};

// Has to be a global: its constructor registers the application before wWinMain runs, and
// AfxWinMain finds it that way, not by name.
CDemoApp theApp;

}  // namespace

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow) {
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
