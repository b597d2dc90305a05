// System option dialog.
#include "hall/frame/DlgSystemOption.h"
#include "hall/frame/GlassText.h"
#include "hall/frame/HallPictures.h"
#include "hall/frame/SystemOption.h"
#include "framework/FwGdiPlus.h"
#include <algorithm>
using std::min;
using std::max;
#include <gdiplus.h>

namespace {
// Shared by the check buttons and the brushes, so the controls blend into one face.
const COLORREF kBackColor = RGB(51, 57, 69);

// One check box or radio button: its control identifier, caption, top edge in pixels and kind.
struct tagOptionControl {
    UINT uID;
    const wchar_t* pszText;
    int nY;
    bool bRadio;
};
// The order counts: OnInitDialog assigns the groups by index (2 and 3, 4 to 6, 7 to 9), and
// m_Checks uses the same indexes. A new row must keep these ranges and the size 10 in step.
const tagOptionControl kControls[10] = {
    {1100, L"开机后启动Korvel大厅", 98, false},
    {1101, L"始终保持在其他窗口前端", 123, false},
    {1102, L"隐藏到任务栏通知区域，不退出大厅", 190, true},
    {1069, L"退出大厅", 215, true},
    {1065, L"不保存帐号和密码", 282, true},
    {1066, L"只保存帐号信息", 307, true},
    {1067, L"保存帐户和密码", 332, true},
    {1083, L"接受所有玩家的邀请", 399, true},
    {1084, L"只接受好友玩家的邀请", 424, true},
    {1085, L"不接受任何玩家的邀请", 449, true},
};
// The identifiers of radio buttons that exclude each other. The arrays last as long as the
// program, so the pointers given to the buttons stay valid.
UINT kCloseGroup[] = {1102, 1069};
UINT kAccountGroup[] = {1065, 1066, 1067};
UINT kInviteGroup[] = {1083, 1084, 1085};

// Takes the title from the window text, so the caption set in OnInitDialog is the one painted.
void DrawTitle(Gdiplus::Graphics& graphics, CWnd* pWnd, int nWidth) {
    CString title;
    pWnd->GetWindowText(title);
    RECT rc = {86, 33, nWidth - 50, 61};
    DrawGlassText(graphics, title, rc, RGB(45, 52, 60), 14, true);
}
}  // namespace

BEGIN_MESSAGE_MAP(CDlgSystemOption, CGlassDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDlgSystemOption::CDlgSystemOption(CWnd* pParent)
    : CGlassDialog(IDD_SYSTEM_OPTION, pParent), m_nInviteMode(1), m_nAcountsRule(1), m_bWndTopMost(false),
      m_bAutoRun(false), m_bHideToTaryIcon(false) {}

CDlgSystemOption::~CDlgSystemOption() {}

// Finds the button by the table row with this identifier. An unknown identifier yields the first
// button, not an error, so a mistyped number would read or change the auto-run box.
CCheckButton& CDlgSystemOption::GetCheck(UINT uID) {
    for (int i = 0; i < 10; i++)
        if (kControls[i].uID == uID) return m_Checks[i];
    return m_Checks[0];
}

BOOL CDlgSystemOption::OnInitDialog() {
    HINSTANCE hRes = GetHallResInstance();
    const wchar_t* pszBack = GetHallPngName(116);
    if (pszBack != nullptr) SetBkgndImage(pszBack, L"PNG", hRes);
    CGlassDialog::OnInitDialog();
    SetWindowText(L"系统设置");

    // The dialog works on copies. g_SystemOption is written in OnOK alone, so cancelling leaves
    // the options as they were.
    m_nInviteMode = g_SystemOption.m_nInviteMode;
    m_nAcountsRule = g_SystemOption.m_nAcountsRule;
    m_bAutoRun = g_SystemOption.m_bAutoRun;
    m_bWndTopMost = g_SystemOption.m_bWndTopMost;
    m_bHideToTaryIcon = g_SystemOption.m_bHideToTaryIcon;

    const wchar_t* pszCheck = GetHallPngName(113);
    const wchar_t* pszRadio = GetHallPngName(114);
    for (int i = 0; i < 10; i++) {
        const tagOptionControl& Control = kControls[i];
        // Attached first: the calls below act on the control's window.
        m_Checks[i].SubclassDlgItem(Control.uID, this);
        UINT* pGroup = nullptr;
        UINT uCount = 0;
        // The two check boxes at index 0 and 1 keep a null group and switch independently.
        if (i == 2 || i == 3) pGroup = kCloseGroup, uCount = 2;
        if (i >= 4 && i <= 6) pGroup = kAccountGroup, uCount = 3;
        if (i >= 7) pGroup = kInviteGroup, uCount = 3;
        m_Checks[i].SetCheckButton(Control.bRadio, Control.pszText, kBackColor, RGB(255, 255, 255), 6, pGroup, uCount,
                                   false);
        const wchar_t* pszPicture = Control.bRadio ? pszRadio : pszCheck;
        if (pszPicture != nullptr) m_Checks[i].LoadRadioButtonImage(hRes, pszPicture);
        // The size is settled before the move, which passes SWP_NOSIZE and leaves it alone.
        m_Checks[i].FixButtonSize();
        m_Checks[i].SetWindowPos(nullptr, 30, Control.nY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    GetCheck(1100).SetToChecked(m_bAutoRun);
    GetCheck(1101).SetToChecked(m_bWndTopMost);
    GetCheck(1102).SetToChecked(m_bHideToTaryIcon);
    // The two close choices show one flag, so exactly one of them starts checked.
    GetCheck(1069).SetToChecked(!m_bHideToTaryIcon);
    // Values other than 2 and 3 fall back to the first choice. A stored 0 therefore shows 1065
    // checked, and OnOK would save it as 1.
    GetCheck(m_nAcountsRule == 3 ? 1067 : m_nAcountsRule == 2 ? 1066 : 1065).SetToChecked(true);
    // Here the fallback is the last choice: a stored 7 shows 1085 and would be saved as 3.
    GetCheck(m_nInviteMode == 1 ? 1083 : m_nInviteMode == 2 ? 1084 : 1085).SetToChecked(true);

    static const struct {
        UINT uID;
        int x, y;
    } kLabels[] = {{1118, 32, 67}, {1119, 32, 159}, {1120, 32, 251}, {1121, 32, 367},
                   {1122, 151, 283}, {1123, 141, 308}, {1124, 140, 333}};
    // Places the four headings and the three hints beside the account choices; a label absent from
    // the template is skipped.
    for (const auto& Label : kLabels) {
        CWnd* pLabel = GetDlgItem(Label.uID);
        if (pLabel != nullptr) pLabel->SetWindowPos(nullptr, Label.x, Label.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    m_btOK.SubclassDlgItem(IDOK, this);
    m_btCancel.SubclassDlgItem(IDCANCEL, this);
    m_btClose.SubclassDlgItem(1116, this);
    UINT uClose = GetHallBitmapID(99);
    if (uClose != 0) m_btClose.SetButtonImage(uClose, hRes, false, false, RGB(255, 0, 255));
    m_btOK.SetWindowPos(nullptr, 110, rcClient.Height() - 28, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_btCancel.SetWindowPos(nullptr, 191, rcClient.Height() - 28, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect rcCloseButton;
    m_btClose.GetWindowRect(&rcCloseButton);
    // The width is measured after the picture is set, so the 5 pixel gap holds for the button's
    // current size.
    m_btClose.SetWindowPos(nullptr, rcClient.Width() - rcCloseButton.Width() - 5, 27, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow(GetParent());

    // The font and brushes belong to the object, not the window. The tests keep them from being
    // created twice if the same object is opened again.
    if (m_BoldFont.GetSafeHandle() == nullptr)
        m_BoldFont.CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, L"宋体");
    if (m_brBack.GetSafeHandle() == nullptr) m_brBack.CreateSolidBrush(kBackColor);
    if (m_brEdit.GetSafeHandle() == nullptr) m_brEdit.CreateSolidBrush(kBackColor);
    return TRUE;
}

BOOL CDlgSystemOption::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT uID = LOWORD(wParam);
    if (uID == 1116) {
        // The close button has its own identifier, which the base dialog does not take for a
        // cancel, so it is passed on by hand.
        OnCancel();
        return TRUE;
    }
    // A click on a hint label selects its account choice.
    if (HIWORD(wParam) == STN_CLICKED && uID >= 1122 && uID <= 1124) {
        // The labels and radio buttons are numbered in the same order: 1123 gives 1065 + 1 = 1066.
        CCheckButton& Radio = GetCheck(1065 + (uID - 1122));
        // A choice already made is left alone, so a second click on its hint changes nothing.
        if (!Radio.GetCheckStatus()) Radio.ChangeStatusCheck();
        return TRUE;
    }
    return CGlassDialog::OnCommand(wParam, lParam);
}

void CDlgSystemOption::DrawView(Gdiplus::Graphics& graphics, int nWidth, int nHeight) {
    DrawTitle(graphics, this, nWidth);
}

HBRUSH CDlgSystemOption::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (nCtlColor == CTLCOLOR_STATIC) {
        pDC->SetBkMode(TRANSPARENT);
        // Identifiers above 1121 are the hints, drawn in their own colour; the headings up to 1121
        // are drawn bold.
        if (pWnd->GetDlgCtrlID() > 1121) {
            pDC->SetTextColor(RGB(255, 102, 104));
        } else {
            pDC->SetTextColor(RGB(103, 204, 255));
            if (m_BoldFont.GetSafeHandle() != nullptr) pDC->SelectObject(&m_BoldFont);
        }
        // Windows paints with the returned brush and does not delete it, so it must be a member
        // that outlives this call.
        return (HBRUSH)m_brBack.GetSafeHandle();
    }
    if (nCtlColor == CTLCOLOR_EDIT) {
        pDC->SetTextColor(RGB(255, 255, 255));
        // Matches the brush, or the text would stand on blocks of another colour.
        pDC->SetBkColor(kBackColor);
        return (HBRUSH)m_brEdit.GetSafeHandle();
    }
    return CGlassDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CDlgSystemOption::OnOK() {
    m_bAutoRun = GetCheck(1100).GetCheckStatus();
    m_bWndTopMost = GetCheck(1101).GetCheckStatus();
    m_bHideToTaryIcon = GetCheck(1102).GetCheckStatus();
    // The reverse of the mapping in OnInitDialog; with neither 1067 nor 1066 checked the rule is
    // 1.
    m_nAcountsRule = GetCheck(1067).GetCheckStatus() ? 3 : GetCheck(1066).GetCheckStatus() ? 2 : 1;
    m_nInviteMode = GetCheck(1083).GetCheckStatus() ? 1 : GetCheck(1084).GetCheckStatus() ? 2 : 3;
    g_SystemOption.m_nAcountsRule = m_nAcountsRule;
    g_SystemOption.m_nInviteMode = m_nInviteMode;
    g_SystemOption.m_bAutoRun = m_bAutoRun;
    g_SystemOption.m_bWndTopMost = m_bWndTopMost;
    g_SystemOption.m_bHideToTaryIcon = m_bHideToTaryIcon;
    CWnd* pMainWnd = AfxGetMainWnd();
    // The topmost choice takes effect at once on the main window; the other options are just
    // stored here.
    if (pMainWnd != nullptr && pMainWnd->GetSafeHwnd() != nullptr)
        ::SetWindowPos(pMainWnd->GetSafeHwnd(), m_bWndTopMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CGlassDialog::OnOK();
}
