// Quit prompt.
#include "hall/frame/DlgQuitPrompt.h"
#include "hall/frame/DlgControlBar.h"
#include "hall/frame/GlassText.h"
#include "hall/frame/HallPictures.h"
#include "framework/FwGdiPlus.h"
#include <algorithm>
using std::min;
using std::max;
#include <gdiplus.h>

// Asks whether to leave the hall and offers logging off, quitting or staying. OnInitDialog
// attaches four picture buttons and places them, DrawView writes the title and the question, and
// OnCommand turns a click into the dialog's result. Quitting ends with OK, the other three with
// cancel, and logging off also has the control bar switch the account.
CDlgQuitPrompt::CDlgQuitPrompt(CWnd* pParent) : CGlassDialog(IDD_QUIT_PROMPT, pParent) {}
CDlgQuitPrompt::~CDlgQuitPrompt() {}

BOOL CDlgQuitPrompt::OnInitDialog() {
    HINSTANCE hRes = GetHallResInstance();
    const wchar_t* pszBack = GetHallPngName(61);
    if (pszBack != nullptr) SetBkgndImage(pszBack, L"PNG", hRes);
    CGlassDialog::OnInitDialog();
    SetWindowText(L"温馨提示");
    ModifyStyle(0, WS_SYSMENU);
    struct {
        CSkinButton* pButton;
        UINT uID;
        UINT uPicture;
    } const kButtons[] = {{&m_btLogoff, 1116, 62}, {&m_btQuit, 1117, 63}, {&m_btStay, 1118, 65}, {&m_btClose, 1119, 64}};
    for (const auto& Button : kButtons) {
        Button.pButton->SubclassDlgItem(Button.uID, this);
        UINT uBitmap = GetHallBitmapID(Button.uPicture);
        // A picture number without a bitmap leaves the button with its default look.
        if (uBitmap != 0) Button.pButton->SetButtonImage(uBitmap, hRes, false, true, RGB(255, 0, 255));
    }
    CRect rcLogoff, rcClose;
    m_btLogoff.GetWindowRect(&rcLogoff);
    m_btClose.GetWindowRect(&rcClose);
    int w = rcLogoff.Width();
    const UINT uFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    // The row leaves gaps of 3 pixels and takes the log-off button's width for all three: with w =
    // 120 they start at 10, 133 and 256.
    m_btLogoff.SetWindowPos(nullptr, 10, 131, 0, 0, uFlags);
    m_btQuit.SetWindowPos(nullptr, w + 13, 131, 0, 0, uFlags);
    m_btStay.SetWindowPos(nullptr, 2 * w + 16, 131, 0, 0, uFlags);
    // Keeps the right edge at 399 whatever the picture's width.
    m_btClose.SetWindowPos(nullptr, 399 - rcClose.Width(), 26, 0, 0, uFlags);
    return TRUE;
}

BOOL CDlgQuitPrompt::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case 1116:
        // Closes the prompt with the cancel result first, so that logging off isn't reported as
        // quitting.
        OnCancel();
        if (CDlgControlBar::GetInstance() != nullptr) CDlgControlBar::GetInstance()->SwitchAccount();
        return TRUE;
    case 1117: OnOK(); return TRUE;
    case 1118:
    case 1119: OnCancel(); return TRUE;
    }
    return CGlassDialog::OnCommand(wParam, lParam);
}

void CDlgQuitPrompt::DrawView(Gdiplus::Graphics& graphics, int nWidth, int nHeight) {
    RECT rcTitle = {86, 33, nWidth - 50, 61};
    DrawGlassText(graphics, L"温馨提示", rcTitle, RGB(45, 52, 60), 14, true);
    RECT rcText = {40, 85, nWidth - 20, 110};
    DrawGlassText(graphics, L"您确定要退出Korvel大厅吗？", rcText, RGB(38, 59, 83), 12, false);
}
