// Logon security tip.
#include "hall/frame/DlgSecurityTip.h"
#include "hall/frame/GameFrame.h"
#include "hall/frame/GlassText.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/HallPictures.h"
#include "hall/frame/IPLocation.h"
#include <algorithm>
using std::min;
using std::max;
#include <gdiplus.h>

namespace {
const int kWarningTicks = 400;  // 8 seconds of 20 ms
const int kPlainTicks = 150;    // 3 seconds
// The least countdown kept while the mouse is inside. 50 ticks of 20 ms leave about one second
// after the mouse goes, of which the last 25 ticks are the fade.
const int kHoverTicks = 50;

// Draws a text of the tip in a rectangle, cut with an ellipsis.
void DrawTipText(Gdiplus::Graphics& graphics, const wchar_t* pszText, int nHeight, int nStyle, COLORREF crText,
                 int nLeft, int nTop, int nRight, int nBottom) {
    RECT rc = {nLeft, nTop, nRight, nBottom};
    DrawGlassText(graphics, pszText, rc, crText, nHeight, nStyle, true);
}
}  // namespace

BEGIN_MESSAGE_MAP(CDlgSecurityTip, CGlassDialog)
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CDlgSecurityTip::CDlgSecurityTip()
    : CGlassDialog(IDD_SECURITY_TIP), m_nCountdown(30), m_nFadeLength(25), m_bThisPlaceHovered(false),
      m_bWarningHovered(false), m_bMouseInside(false), m_rcThisPlace(0, 0, 0, 0), m_rcWarning(0, 0, 0, 0) {
    m_szThisPlace[0] = 0;
    m_szLastPlace[0] = 0;
}

CDlgSecurityTip::~CDlgSecurityTip() {
    // Destroyed here, while this object and its members still exist, because the window's messages
    // are handled through them.
    if (m_hWnd != nullptr) DestroyWindow();
}

// Both flags must be 0. They are read from the global logon data at every call, so the length of
// the countdown and the layout in DrawView follow the same test.
bool CDlgSecurityTip::ShowsWarning() {
    const tagLogonUser& User = g_GlobalUnits.m_LogonUser;
    return User.cbSecurityFlag1 == 0 && User.cbSecurityFlag2 == 0;
}

BOOL CDlgSecurityTip::OnInitDialog() {
    HINSTANCE hRes = GetHallResInstance();
    const wchar_t* pszBack = GetHallPngName(119);
    if (pszBack != nullptr) SetBkgndImage(pszBack, L"PNG", hRes);
    const wchar_t* pszWarning = GetHallPngName(118);
    // The IsNull test keeps a picture that an earlier initialisation has loaded.
    if (m_ImageWarning.IsNull() && pszWarning != nullptr) m_ImageWarning.LoadImageW(hRes, pszWarning);
    CGlassDialog::OnInitDialog();
    SetWindowText(L"安全提示");
    m_btClose.SubclassDlgItem(IDC_SECURITY_TIP_CLOSE, this);
    UINT uClose = GetHallBitmapID(99);
    if (uClose != 0) m_btClose.SetButtonImage(uClose, hRes, false, false, RGB(255, 0, 255));
    CRect rcClient, rcButton, rcWindow;
    GetClientRect(&rcClient);
    m_btClose.GetWindowRect(&rcButton);
    // Right aligned with a gap of 5 pixels: a client width of 300 and a button width of 20 give x
    // = 275.
    m_btClose.SetWindowPos(nullptr, rcClient.Width() - rcButton.Width() - 5, 27, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Above the task bar in the lower right corner.
    int nTaskBar = 0;
    // When no such window is found the height stays 0 and the tip sits 5 pixels above the bottom
    // edge of the screen.
    HWND hTray = ::FindWindowW(L"Shell_TrayWnd", nullptr);
    if (hTray != nullptr) {
        CRect rcTray;
        ::GetClientRect(hTray, &rcTray);
        nTaskBar = rcTray.Height();
    }
    GetWindowRect(&rcWindow);
    SetWindowPos(&CWnd::wndTopMost, ::GetSystemMetrics(SM_CXSCREEN) - rcWindow.Width(),
                 ::GetSystemMetrics(SM_CYSCREEN) - nTaskBar - rcWindow.Height() - 5, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

// Characters other than digits and points are skipped, so "1a2" counts as 12. All four bytes are
// cleared first, so "10.1" gives 10, 1, 0, 0 and a null text gives four zeros.
void CDlgSecurityTip::ParseAddress(const wchar_t* pszAddress, BYTE cbAddress[4]) {
    memset(cbAddress, 0, 4);
    if (pszAddress == nullptr) return;
    const wchar_t* p = pszAddress;
    for (int nPart = 0; nPart < 4 && *p != 0; nPart++) {
        DWORD dwValue = 0;
        for (; *p != 0 && *p != L'.'; p++)
            if (*p >= L'0' && *p <= L'9') dwValue = dwValue * 10 + (DWORD)(*p - L'0');
        // The cast keeps the low eight bits: 300 is stored as 44.
        cbAddress[nPart] = (BYTE)dwValue;
        if (*p == L'.') p++;
    }
}

// Restarts the countdown and the timer, then looks up both places. Create the window before this
// call: without one the countdown is set but no timer runs it down.
void CDlgSecurityTip::SetLogonAddress(const wchar_t* pszLastAddress, const wchar_t* pszThisAddress) {
    m_nFadeLength = 25;
    SetGradualChange(10, 10, 20, 0, FALSE, TRUE);
    m_nCountdown = ShowsWarning() ? kWarningTicks : kPlainTicks;
    if (m_hWnd != nullptr) SetTimer(IDT_SECURITY_TIP, SECURITY_TIP_TICK, nullptr);
    BYTE cbLast[4], cbThis[4];
    ParseAddress(pszLastAddress, cbLast);
    ParseAddress(pszThisAddress, cbThis);
    CIPLocation Location(cbLast);
    // The count of 31 leaves the last element for the terminator written next, since _snwprintf
    // adds none when the text fills the count. The label uses three of those characters.
    _snwprintf(m_szLastPlace, 31, L"上次：%s", (const wchar_t*)Location.GetCountry());
    m_szLastPlace[31] = 0;
    Location.SetIPAddress(cbThis);
    _snwprintf(m_szThisPlace, 31, L"%s", (const wchar_t*)Location.GetCountry());
    m_szThisPlace[31] = 0;
}

void CDlgSecurityTip::SetAlpha(int nAlpha) { SetGradualChange(nAlpha, 10, 20, 0, FALSE, TRUE); }

// One tick of the tip's life. The order matters: expiry is tested first, then the mouse, then the
// fade, so a tip under the mouse is held at full alpha and does not reach the fade branch.
void CDlgSecurityTip::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != IDT_SECURITY_TIP) {
        CGlassDialog::OnTimer(nIDEvent);
        return;
    }
    if (--m_nCountdown <= 0) {
        m_nCountdown = 0;
        KillTimer(IDT_SECURITY_TIP);
        PostMessage(WM_CLOSE);
        return;
    }
    if (m_bMouseInside) {
        // Raised, not reset: a countdown of 300 stays 300, one of 20 goes back to 50.
        m_nCountdown = max(m_nCountdown, kHoverTicks);
        SetAlpha(255);
    } else if (m_nCountdown <= m_nFadeLength) {
        // Linear fade over the last 25 ticks: 25 gives 255, 12 gives 122, 1 gives 10.
        SetAlpha(m_nCountdown * 255 / 25);
    }
    Refresh();
}

void CDlgSecurityTip::OnMouseMove(UINT nFlags, CPoint point) {
    // The rectangle is set by DrawView. Until the warning has been painted it is empty and
    // contains no point.
    bool bWarning = m_rcWarning.PtInRect(point) != FALSE;
    bool bRepaint = bWarning != m_bWarningHovered;
    m_bWarningHovered = bWarning;
    if (!m_bMouseInside) {
        m_bMouseInside = true;
        bRepaint = true;
        // A TME_LEAVE request is used up by one WM_MOUSELEAVE. OnMouseLeave clears m_bMouseInside,
        // so the next move into the window asks again; without that the tip would stay held.
        TRACKMOUSEEVENT Track = {sizeof(Track), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&Track);
    }
    if (bRepaint) Refresh();
}

void CDlgSecurityTip::OnMouseLeave() {
    m_bThisPlaceHovered = false;
    m_bWarningHovered = false;
    m_bMouseInside = false;
    Refresh();
}

BOOL CDlgSecurityTip::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    IHallResource* pRes = g_GlobalUnits.m_HallResourceModule.m_pInterface;
    if (m_bWarningHovered && pRes != nullptr && pRes->GetHallCursor() != nullptr) {
        ::SetCursor(pRes->GetHallCursor());
        // TRUE ends the handling here; otherwise the default processing could set another cursor
        // over this one.
        return TRUE;
    }
    return (BOOL)Default();
}

void CDlgSecurityTip::OnLButtonDown(UINT nFlags, CPoint point) {
    CGlassDialog::OnLButtonDown(nFlags, point);
    if (!m_bWarningHovered) return;
    m_nCountdown = min(m_nCountdown, 25);
    // The cast gives null when the main window is absent or of another class; the click then opens
    // no page.
    CGameFrame* pFrame = dynamic_cast<CGameFrame*>(AfxGetMainWnd());
    if (pFrame != nullptr) pFrame->ShowServicePage(5);
}

BOOL CDlgSecurityTip::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_SECURITY_TIP_CLOSE) {
        // The timer is stopped before the close is posted, so the countdown cannot post a second
        // one.
        KillTimer(IDT_SECURITY_TIP);
        PostMessage(WM_CLOSE);
        return TRUE;
    }
    return CGlassDialog::OnCommand(wParam, lParam);
}

void CDlgSecurityTip::DrawView(Gdiplus::Graphics& graphics, int nWidth, int nHeight) {
    const wchar_t* pszTitle = L"安全提示";
    DrawTipText(graphics, pszTitle, 14, Gdiplus::FontStyleBold, RGB(45, 52, 60), 86, 33, nWidth - 50, 61);
    const int Text = Gdiplus::FontStyleRegular;
    const int Underlined = Gdiplus::FontStyleUnderline;
    const COLORREF Black = RGB(0, 0, 0);
    int c = 48;
    if (ShowsWarning()) {
        int nPicture = 0;
        if (!m_ImageWarning.IsNull()) {
            nPicture = m_ImageWarning.GetWidth();
            // While the device context is borrowed, GDI+ calls on this graphics fail as busy. It
            // must be released before the texts below are drawn.
            HDC hDC = graphics.GetHDC();
            CDC* pDC = CDC::FromHandle(hDC);
            m_ImageWarning.DrawImage(pDC, 107, 123);
            graphics.ReleaseHDC(hDC);
        }
        // The text starts right of the picture: a width of 32 gives a left edge of 141. This same
        // rectangle is the click area used by OnMouseMove.
        m_rcWarning.SetRect(nPicture + 109, 126, nWidth - 5, 196);
        DrawTipText(graphics, L"您的帐号可能存在安全问题，请加强密码的复杂度或申请密保或绑定机器登录！",
                    12, m_bWarningHovered ? Underlined : Text, RGB(255, 0, 0), m_rcWarning.left,
                    m_rcWarning.top, m_rcWarning.right, m_rcWarning.bottom);
        // Moves the address lines up to make room. With 23 the last of them ends at y = 117, above
        // the warning at 123; without the warning 48 puts it at 142.
        c = 23;
    } else {
        // Emptied so that a warning area from an earlier painting no longer reacts to the mouse.
        m_rcWarning.SetRectEmpty();
    }
    DrawTipText(graphics, m_szLastPlace, 12, Text, Black, 107, c + 48, nWidth - 5, c + 61);
    DrawTipText(graphics, g_GlobalUnits.m_LogonUser.szLastLogonTime, 12, Text, Black, 143, c + 62, nWidth - 5, c + 75);
    DrawTipText(graphics, L"本次：", 12, Text, Black, 107, c + 81, nWidth - 5, c + 94);
    m_rcThisPlace.SetRect(143, c + 81, nWidth - 5, c + 94);
    DrawTipText(graphics, m_szThisPlace, 12, Text, RGB(0, 74, 126), 143, c + 81, nWidth - 5, c + 94);
}
