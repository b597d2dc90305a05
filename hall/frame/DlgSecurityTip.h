// The logon security tip "安全提示": a small glass window above the task bar
// that tells where the previous logon and this one came from, the time of the
// previous logon and, for an account without extra protection, a warning
// that opens the account service. It fades in, stays a few seconds (longer
// with the warning or while the mouse is on it) and fades out by itself.
#pragma once
#include "controls/GlassDialog.h"
#include "controls/SkinButton.h"
#include "controls/SkinImage.h"

#define IDD_SECURITY_TIP 417
#define IDC_SECURITY_TIP_CLOSE 1116
#define IDT_SECURITY_TIP 1
#define SECURITY_TIP_TICK 20

class CDlgSecurityTip : public CGlassDialog {
public:
    CDlgSecurityTip();
    ~CDlgSecurityTip() override;

    // Prepares the texts and starts the display; the caller shows the window.
    void SetLogonAddress(const wchar_t* pszLastAddress, const wchar_t* pszThisAddress);

    // An address text as four bytes: at most four parts split at ".", each a
    // decimal number kept in one byte, the first part first; missing parts 0.
    static void ParseAddress(const wchar_t* pszAddress, BYTE cbAddress[4]);
    // The account has no extra protection: the warning shows.
    static bool ShowsWarning();

    int GetCountdown() const { return m_nCountdown; }
    const wchar_t* GetLastPlace() const { return m_szLastPlace; }
    const wchar_t* GetThisPlace() const { return m_szThisPlace; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DrawView(Gdiplus::Graphics& graphics, int nWidth, int nHeight) override;
    void OnOK() override {}
    void OnCancel() override {}
    void SetAlpha(int nAlpha);

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

public:
    int m_nCountdown;
    int m_nFadeLength;
    WCHAR m_szThisPlace[32];
    WCHAR m_szLastPlace[32];
    bool m_bThisPlaceHovered;
    bool m_bWarningHovered;
    bool m_bMouseInside;
    CRect m_rcThisPlace;
    CRect m_rcWarning;
    CPngImage m_ImageWarning;
    CSkinButton m_btClose;
};
