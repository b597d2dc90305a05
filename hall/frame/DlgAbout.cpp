// About dialog.
#include "hall/frame/DlgAbout.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/HallPictures.h"

namespace {
// Sets up and paints the lobby's about box. OnInitDialog loads the background picture first,
// because its size becomes the dialog's size and the OK button is placed from it, and then
// subclasses the link and the button. OnPaint composes picture and texts in a memory bitmap and
// copies it to the screen in one step. Version number, link address and link text come from
// g_GlobalUnits.
const COLORREF kLinkColor = RGB(0, 74, 126);
const COLORREF kTextColor = RGB(38, 59, 83);
const wchar_t kNoticeLine1[] = L"本程序受著作权法保护，请勿非法复制传播。";
const wchar_t kNoticeLine2[] = L"游戏中请注意休息，合理安排游戏时间。";
}  // namespace

BEGIN_MESSAGE_MAP(CDlgAbout, CRgnDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgAbout::CDlgAbout(CWnd* pParent) : CRgnDialog(IDD_ABOUT, pParent) {}
CDlgAbout::~CDlgAbout() {}

CString CDlgAbout::FormatVersionText(DWORD dwLobbyVersion) {
    CString text;
    text.Format(L"Korvel游戏大厅 1.1.%ld.0", (long)dwLobbyVersion);
    return text;
}

BOOL CDlgAbout::OnInitDialog() {
    CRgnDialog::OnInitDialog();
    const wchar_t* pszBack = GetHallPngName(36);
    if (pszBack != nullptr) m_ImageBack.LoadImageW(GetHallResInstance(), pszBack);
    SetWindowText(L"关于Korvel");
    int cx = 400, cy = 260;
    // The dialog takes the picture's size; 400 by 260 applies when no picture was loaded.
    if (!m_ImageBack.IsNull()) cx = m_ImageBack.GetWidth(), cy = m_ImageBack.GetHeight();
    SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    m_HyperLink.SubclassDlgItem(1127, this);
    m_HyperLink.SetUnderline(true);
    m_HyperLink.SetBackGroundColor(RGB(216, 222, 227));
    // The family's shared colours: links made later take them too.
    CSkinHyperLinkAttribute* pAttribute = CSkinHyperLink::GetSkinAttribute();
    pAttribute->m_crHoverText = kLinkColor;
    pAttribute->m_crVisitedText = kLinkColor;
    pAttribute->m_crNormalText = kLinkColor;
    m_HyperLink.SetHyperLinkUrl(g_GlobalUnits.GetSettings().szAboutSite);
    m_HyperLink.SetWindowText(g_GlobalUnits.GetSettings().szAboutLinkText);
    m_HyperLink.SetWindowPos(nullptr, 128, 129, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    m_btOK.SubclassDlgItem(IDOK, this);
    CRect rcButton;
    m_btOK.GetWindowRect(&rcButton);
    // Centred across, with its top 34 pixels above the bottom: at 400 by 260 an 80 pixel wide
    // button goes to (160, 226).
    m_btOK.SetWindowPos(nullptr, (cx - rcButton.Width()) / 2, cy - 34, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_btOK.ShowWindow(SW_SHOW);
    return TRUE;
}

// TRUE tells Windows the background is done. OnPaint covers the whole client area itself, so an
// erase before it would only flicker.
BOOL CDlgAbout::OnEraseBkgnd(CDC* pDC) { return TRUE; }

void CDlgAbout::OnPaint() {
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    CDC memDC;
    memDC.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, rcClient.Width(), rcClient.Height());
    CBitmap* pOld = memDC.SelectObject(&bitmap);
    memDC.FillSolidRect(&rcClient, RGB(216, 222, 227));
    if (!m_ImageBack.IsNull()) m_ImageBack.DrawImage(&memDC, 0, 0);
    memDC.SetBkMode(TRANSPARENT);
    CFont boldFont, normalFont;
    boldFont.CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, L"宋体");
    normalFont.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, L"宋体");
    CFont* pOldFont = memDC.SelectObject(&boldFont);
    memDC.SetTextColor(RGB(255, 255, 255));
    memDC.SetTextAlign(TA_CENTER | TA_TOP);
    memDC.TextOut(rcClient.Width() / 2, 6, L"关于Korvel");
    memDC.SetTextAlign(TA_LEFT | TA_TOP);
    memDC.SetTextColor(kTextColor);
    CString version = FormatVersionText(g_GlobalUnits.m_dwLobbyVersion);
    memDC.TextOut(128, 69, version);
    memDC.SelectObject(&normalFont);
    memDC.TextOut(128, 89, kNoticeLine1);
    memDC.TextOut(128, 109, kNoticeLine2);
    // The fonts must leave the memory DC before their destructors run, since GDI does not delete a
    // font that is still selected.
    memDC.SelectObject(pOldFont);
    dc.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &memDC, 0, 0, SRCCOPY);
    memDC.SelectObject(pOld);
}
