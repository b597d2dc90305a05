/*
 * Shows one web page for the logged-on user inside a dialog. BuildPageURL puts the address
 * together from the global logon record, settings and station; OnInitDialog keeps it in
 * m_strPageURL, creates the browser child, starts the navigation and then sizes browser and
 * dialog. PreTranslateMessage filters key messages before the base dialog handles them.
 */
#include "hall/frame/DlgWebPage.h"
#include "hall/frame/GlobalUnits.h"
#include "shared/baselib/BaseLib.h"

namespace {
const int kBrowserWidth = 519;
const int kBrowserHeight = 375;
}

CDlgWebPage::CDlgWebPage(CWnd* pParentWnd) : CRgnDialog(IDD_WEB_PAGE, pParentWnd) {}

CDlgWebPage::~CDlgWebPage() {}

CString CDlgWebPage::BuildPageURL() {
    const tagLogonUser& User = g_GlobalUnits.m_LogonUser;
    wchar_t szUserID[32];
    _snwprintf(szUserID, 31, L"%ld", (long)User.dwUserID);
    // _snwprintf writes no terminator when the text fills its count, so the last element is set by
    // hand, here and for szURL.
    szUserID[31] = 0;
    wchar_t szClientUID[256] = L"";
    CZQEncrypt::XorEncrypt(szUserID, szClientUID, 256);
    wchar_t szURL[1024];
    _snwprintf(szURL, 1023,
               L"%s/GlobalPage.aspx?ResourceID=1006&UserStationID=%lu&LobbyStationID=%d&LobbyVersion=%lu"
               L"&ClientUID=%s&ClientKey=%s",
               g_GlobalUnits.GetSettings().szJumpHost, (unsigned long)User.dwStationID, g_GlobalUnits.GetStationID(),
               (unsigned long)g_GlobalUnits.m_dwLobbyVersion, szClientUID, User.szPasswordToken);
    szURL[1023] = 0;
    return CString(szURL);
}

BOOL CDlgWebPage::OnInitDialog() {
    CRgnDialog::OnInitDialog();
    SetWindowText(L"短消息");
    m_strPageURL = BuildPageURL();
    // Created with an empty rectangle; the SetWindowPos call below gives the browser its place
    // under the title bar.
    m_WebBrowser.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                        IDC_WEB_PAGE_BROWSER);
    m_WebBrowser.SetBackgroundImage(g_GlobalUnits.GetDefaultAdImage(1));
    m_WebBrowser.Navigate(m_strPageURL);
    m_WebBrowser.SetWindowPos(nullptr, 2, GetTitleHeight() + 2, kBrowserWidth, kBrowserHeight,
                              SWP_NOZORDER | SWP_NOACTIVATE);
    CRect rcClient;
    GetClientRect(&rcClient);
    SetWindowPos(nullptr, 0, 0, rcClient.Width(), rcClient.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

BOOL CDlgWebPage::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) return TRUE;
    return CRgnDialog::PreTranslateMessage(pMsg);
}
