// Main frame.
#include "hall/frame/GameFrame.h"
#include "hall/frame/DlgQuitPrompt.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/HallPictures.h"
#include "hall/frame/SystemOption.h"
#include "components/courier/Courier.h"
#include "controls/SkinMenu.h"

namespace {
// Indexed by i in OnCreate, where button i has the id 103 + i. Button 105, at i = 2, therefore
// takes picture 4.
const UINT kServiceButtonPictures[6] = {6, 5, 4, 3, 2, 1};  // 103 .. 108
// Pairs of button id and picture index. OnCreate reads only the second number and finds it by
// position, so these rows must stay in the same order as kSkinButtons there.
const UINT kSkinButtonPictures[][2] = {{101, 12}, {102, 13}, {109, 14}, {112, 15}, {111, 16}, {110, 17}, {114, 18}};

// Leaves the bitmap empty when the picture has no id or there is no resource module. BitmapSize
// then reports 0 x 0 and TileBitmap draws nothing, so a missing picture does not stop the paint. A
// loaded handle belongs to the CBitmap, which deletes it.
void LoadFrameBitmap(CBitmap& Bitmap, UINT uIndex) {
    UINT uID = GetHallBitmapID(uIndex);
    HINSTANCE hRes = GetHallResInstance();
    if (uID == 0 || hRes == nullptr) return;
    Bitmap.Attach((HBITMAP)::LoadImageW(hRes, MAKEINTRESOURCEW(uID), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

CSize BitmapSize(CBitmap& Bitmap) {
    BITMAP bm = {};
    if (Bitmap.GetSafeHandle() == nullptr || ::GetObjectW(Bitmap.GetSafeHandle(), sizeof(bm), &bm) == 0) return CSize(0, 0);
    return CSize(bm.bmWidth, bm.bmHeight);
}

// Fills a rectangle with copies of the picture from its top left corner and cuts the last column
// and row to fit. A picture 10 wide over cx = 25 gives pieces 10, 10 and 5 wide.
void TileBitmap(HDC hDC, HDC hSrcDC, CBitmap& Bitmap, int x, int y, int cx, int cy) {
    CSize size = BitmapSize(Bitmap);
    // A size of zero would also be the loop step, and the loops below would never end.
    if (size.cx <= 0 || size.cy <= 0) return;
    HGDIOBJ hOld = ::SelectObject(hSrcDC, Bitmap.GetSafeHandle());
    for (int yy = y; yy < y + cy; yy += size.cy)
        for (int xx = x; xx < x + cx; xx += size.cx)
            ::BitBlt(hDC, xx, yy, std::min<int>(size.cx, x + cx - xx), std::min<int>(size.cy, y + cy - yy), hSrcDC, 0, 0, SRCCOPY);
    ::SelectObject(hSrcDC, hOld);
}
}  // namespace

BEGIN_MESSAGE_MAP(CGameFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CLOSE()
    ON_WM_LBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_WM_SYSCOMMAND()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
// The banner's page: the hidden frame needs it only once the logon dialog
// has shown; a timer comes after that dialog's paint.
const UINT_PTR IDT_BANNER_PAGE = 1106;
}

// The level and message areas are fixed client rectangles. The avatar's stays empty until OnPaint
// learns the face size, and HitArea skips it while it is empty.
CGameFrame::CGameFrame()
    : m_rcLevel(278, 82, 404, 102), m_rcShortMessage(278, 59, 404, 79), m_rcAvatar(0, 0, 0, 0), m_hFrameRgn(nullptr),
      m_nHoverArea(0), m_pPlazaPage(nullptr), m_pServiceDialog(nullptr), m_bAutoDelete(false), m_bPicturesLoaded(false) {}

CGameFrame::~CGameFrame() {
    if (m_pPlazaPage != nullptr) {
        // The control bar holds the same pointer, so it is cleared before the page is deleted.
        m_DlgControlBar.SetPlazaPage(nullptr);
        delete m_pPlazaPage;
        m_pPlazaPage = nullptr;
    }
    if (m_hFrameRgn != nullptr) ::DeleteObject(m_hFrameRgn);
}

// Builds the frame in a fixed order: style and region, buttons, tooltip, banner, control bar,
// plaza page, and the final size last. OnSize places these children, so they should exist before
// the frame gets its real size. A return of -1 makes the window's creation fail.
int CGameFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    IHallResource* pResource = g_GlobalUnits.m_HallResourceModule.m_pInterface;
    HICON hIcon = pResource != nullptr ? pResource->GetHallIcon(0) : nullptr;
    if (hIcon != nullptr) {
        SetIcon(hIcon, TRUE);
        SetIcon(hIcon, FALSE);
    }
    HINSTANCE hRes = GetHallResInstance();

    ModifyStyle(0x00C00300, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    ModifyStyleEx(0x00C00300, 0);
    CMenu* pSystemMenu = GetSystemMenu(FALSE);
    if (pSystemMenu != nullptr) pSystemMenu->AppendMenu(MF_STRING, IDM_ABOUT_LOBBY, L"关于Korvel");
    // Windows caches the frame's metrics, so changed style bits show only after a call with
    // SWP_FRAMECHANGED. Position and size stay as they are.
    SetWindowPos(&wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED | SWP_NOACTIVATE);

    // The region leaves out its right and bottom edges. The extra 1 keeps the last pixel column
    // and row of the 1024 x 740 window visible.
    m_hFrameRgn = ::CreateRoundRectRgn(0, 0, LOBBY_FRAME_WIDTH + 1, LOBBY_FRAME_HEIGHT + 1, 9, 9);
    if (m_hFrameRgn != nullptr) {
        // The window keeps its own copy; ours stays for the destructor.
        HRGN hCopy = ::CreateRectRgn(0, 0, 0, 0);
        ::CombineRgn(hCopy, m_hFrameRgn, nullptr, RGN_COPY);
        ::SetWindowRgn(m_hWnd, hCopy, FALSE);
    }

    // The buttons start empty and hidden. OnSize gives them their positions, and either OnSize or
    // ShowUserButtons makes them visible.
    CRect rcNull(0, 0, 0, 0);
    struct {
        CSkinButton* pButton;
        UINT uID;
    } const kSkinButtons[] = {{&m_btMin, 101},      {&m_btClose, 102},    {&m_btUserInfo, 109}, {&m_btOption, 112},
                              {&m_btPage1002, 111}, {&m_btPage1001, 110}, {&m_btMenu, 114}};
    for (int i = 0; i < 7; i++) {
        kSkinButtons[i].pButton->Create(L"", WS_CHILD, rcNull, this, kSkinButtons[i].uID);
        UINT uBitmap = GetHallBitmapID(kSkinButtonPictures[i][1]);
        if (uBitmap != 0) kSkinButtons[i].pButton->SetButtonImage(uBitmap, hRes, false, false, RGB(255, 0, 255));
    }
    for (int i = 0; i < 6; i++) {
        m_btService[i].Create(L"", WS_CHILD, rcNull, this, 103 + i);
        const wchar_t* pszPicture = GetHallPngName(kServiceButtonPictures[i]);
        if (pszPicture != nullptr) m_btService[i].SetButtonImage(hRes, pszPicture, false);
    }

    if (m_ToolTip.Create(this, TTS_ALWAYSTIP | TTS_BALLOON)) {
        m_ToolTip.Activate(TRUE);
        m_ToolTip.AddTool(&m_btMin, L"最小化CardHall");
        m_ToolTip.AddTool(&m_btClose, L"退出CardHall");
        // The frame itself is a tool with an empty text. UpdateHoverArea replaces that text as the
        // mouse moves between the painted areas, which have no windows of their own.
        m_ToolTip.AddTool(this, L"");
    }

    // The banner: the default picture until the global page 1106 has loaded.
    m_WebBanner.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(194, 0, 194 + 637, 25), this,
                       115);
    m_WebBanner.SetBackgroundImage(g_GlobalUnits.GetDefaultAdImage(0));
    SetTimer(IDT_BANNER_PAGE, USER_TIMER_MINIMUM, nullptr);

    m_DlgControlBar.Create(IDD_CONTROL_BAR, this);
    CViewItemFactory* pFactory = GetViewItemFactory();
    m_pPlazaPage = pFactory != nullptr ? pFactory->CreatePlazaPage() : nullptr;
    if (m_pPlazaPage != nullptr) {
        // The bar gets the page before CreatePage runs. If that fails, the bar's pointer is taken
        // back before the page is deleted, and m_pPlazaPage stays null for the frame's whole life,
        // which is why its users test it.
        m_DlgControlBar.SetPlazaPage(m_pPlazaPage);
        if (!m_pPlazaPage->CreatePage(this)) {
            m_DlgControlBar.SetPlazaPage(nullptr);
            delete m_pPlazaPage;
            m_pPlazaPage = nullptr;
        }
    }
    m_DlgControlBar.ActivePlazaViewItem();

    CRect rcArea;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcArea, 0);
    // Centres the frame in the work area, which leaves out the taskbar. A work area of 1920 x 1040
    // at 0, 0 gives x = (1920 - 1024) / 2 = 448 and y = (1040 - 740) / 2 = 150. On a smaller area
    // the result goes negative and the frame overlaps both sides equally.
    int x = rcArea.left + (rcArea.Width() - LOBBY_FRAME_WIDTH) / 2;
    int y = rcArea.top + (rcArea.Height() - LOBBY_FRAME_HEIGHT) / 2;
    SetWindowPos(nullptr, x, y, LOBBY_FRAME_WIDTH, LOBBY_FRAME_HEIGHT, SWP_NOZORDER | SWP_HIDEWINDOW | SWP_NOACTIVATE);
    return 0;
}

void CGameFrame::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == IDT_BANNER_PAGE) {
        // A Windows timer repeats until it is killed. Killing it first makes this a single
        // navigation.
        KillTimer(IDT_BANNER_PAGE);
        if (m_WebBanner.GetSafeHwnd() != nullptr) m_WebBanner.Navigate(g_GlobalUnits.GetGlobalPageURL(1106));
        return;
    }
    CFrameWnd::OnTimer(nIDEvent);
}

// Lays out the children from the client size: a band of 103 pixels at the top, the content below
// it and the control bar in the last 31 pixels.
void CGameFrame::OnSize(UINT nType, int cx, int cy) {
    CFrameWnd::OnSize(nType, cx, cy);
    // WM_SIZE can arrive before OnCreate has made the buttons, and there is nothing to place then.
    if (m_btMin.GetSafeHwnd() == nullptr) return;
    // Used only without a plaza page. A client area of 1024 x 740 leaves 740 - 103 - 31 = 606
    // pixels of height. With a page, the size of its view image decides.
    CSize szPlaza(cx, cy - 103 - 31);
    if (m_pPlazaPage != nullptr) szPlaza = m_pPlazaPage->GetViewImageSize();
    m_DlgControlBar.SetContentRect(0, 103, szPlaza.cx, szPlaza.cy);
    // These are screen rectangles, but only their widths are used, so they need no conversion.
    CRect rcMin, rcMenu, rcService;
    m_btMin.GetWindowRect(&rcMin);
    m_btMenu.GetWindowRect(&rcMenu);
    m_btService[0].GetWindowRect(&rcService);
    int w = rcMin.Width(), w114 = rcMenu.Width();
    // Collects the moves so that the children change place together in one step. The 20 is only a
    // starting capacity; 15 windows are placed here.
    HDWP hDwp = ::BeginDeferWindowPos(20);
    // uShow also makes a button visible. uMove leaves visibility alone, because the three user
    // buttons are shown and hidden by ShowUserButtons and a resize must not undo that.
    const UINT uShow = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW;
    const UINT uMove = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    // The title buttons are placed from the right edge. With cx = 1024 and buttons 30 wide, close
    // lands at 991, minimise at 960, the menu at 930 and options at 899.
    hDwp = ::DeferWindowPos(hDwp, m_btClose, nullptr, cx - w - 3, 3, 0, 0, uShow);
    hDwp = ::DeferWindowPos(hDwp, m_btMin, nullptr, cx - 2 * w - 4, 3, 0, 0, uShow);
    hDwp = ::DeferWindowPos(hDwp, m_btMenu, nullptr, cx - 2 * w - w114 - 4, 4, 0, 0, uShow);
    hDwp = ::DeferWindowPos(hDwp, m_btOption, nullptr, cx - 2 * w - 2 * w114 - 5, 4, 0, 0, uShow);
    hDwp = ::DeferWindowPos(hDwp, m_DlgControlBar, nullptr, 0, cy - 31, cx, 31,
                            SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    hDwp = ::DeferWindowPos(hDwp, m_WebBanner, nullptr, 194, 0, 637, 25, SWP_NOZORDER | SWP_NOACTIVATE);
    hDwp = ::DeferWindowPos(hDwp, m_btUserInfo, nullptr, 217, 86, 0, 0, uMove);
    hDwp = ::DeferWindowPos(hDwp, m_btPage1002, nullptr, 550, 80, 0, 0, uMove);
    hDwp = ::DeferWindowPos(hDwp, m_btPage1001, nullptr, 550, 58, 0, 0, uMove);
    // The row starts 440 pixels from the right edge with gaps of 10. With cx = 1024 and buttons 60
    // wide the positions are 584, 654, 724 and so on up to 934.
    for (int i = 0; i < 6; i++)
        hDwp = ::DeferWindowPos(hDwp, m_btService[i], nullptr, cx - 440 + i * (rcService.Width() + 10), 38, 0, 0, uShow);
    if (hDwp != nullptr) ::EndDeferWindowPos(hDwp);
}

// Repaints at once instead of erasing. FALSE keeps the new paint from asking for another erase,
// and the TRUE result tells Windows that the background is done, so no brush fill flickers through
// before the buffered picture.
BOOL CGameFrame::OnEraseBkgnd(CDC* pDC) {
    Invalidate(FALSE);
    UpdateWindow();
    return TRUE;
}

// The frame's edges and title band: only its paint needs them, and it is
// hidden until the logon has finished.
void CGameFrame::LoadFramePictures() {
    if (m_bPicturesLoaded) return;
    // Set before the loads, so a picture that fails is not tried again at every paint.
    m_bPicturesLoaded = true;
    LoadFrameBitmap(m_ImageBottomLeft, 7);
    LoadFrameBitmap(m_ImageBottom, 8);
    LoadFrameBitmap(m_ImageBottomRight, 9);
    LoadFrameBitmap(m_ImageLeft, 10);
    LoadFrameBitmap(m_ImageRight, 11);
    if (GetHallPngName(0) != nullptr) m_ImageTop.LoadImageW(GetHallResInstance(), GetHallPngName(0));
}

// Draws the whole client area into a memory bitmap and copies the finished picture to the screen
// in one go, which avoids flicker. The user panel is drawn only for a logged on user. This paint
// also fills m_rcAvatar and m_strLevelTip, which the mouse handling reads later.
void CGameFrame::OnPaint() {
    LoadFramePictures();
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    CDC memDC;
    memDC.CreateCompatibleDC(&dc);
    CBitmap buffer;
    buffer.CreateCompatibleBitmap(&dc, rcClient.Width(), rcClient.Height());
    CBitmap* pOld = memDC.SelectObject(&buffer);
    // The base colour shows wherever a frame picture is missing or does not reach.
    memDC.FillSolidRect(&rcClient, RGB(236, 242, 248));
    CDC srcDC;
    srcDC.CreateCompatibleDC(&dc);
    // Stays 0 without a top picture, and the side edges then start at the very top.
    int nTop = 0;
    if (!m_ImageTop.IsNull()) {
        m_ImageTop.DrawImage(&memDC, 0, 0);
        nTop = m_ImageTop.GetHeight();
    }
    CSize szBL = BitmapSize(m_ImageBottomLeft), szBR = BitmapSize(m_ImageBottomRight), szB = BitmapSize(m_ImageBottom);
    CSize szL = BitmapSize(m_ImageLeft), szR = BitmapSize(m_ImageRight);
    int cx = rcClient.Width(), cy = rcClient.Height();
    // The sides fill the height between the top band and the bottom edge, and the bottom edge
    // fills the width between its corners. With nTop = 100 and a bottom edge 10 high, a client
    // height of 740 leaves 630 for the sides. The corners come last, so they lie over the edges
    // where they overlap.
    TileBitmap(memDC.m_hDC, srcDC.m_hDC, m_ImageLeft, 0, nTop, szL.cx, cy - nTop - szB.cy);
    TileBitmap(memDC.m_hDC, srcDC.m_hDC, m_ImageRight, cx - szR.cx, nTop, szR.cx, cy - nTop - szB.cy);
    TileBitmap(memDC.m_hDC, srcDC.m_hDC, m_ImageBottom, szBL.cx, cy - szB.cy, cx - szBL.cx - szBR.cx, szB.cy);
    TileBitmap(memDC.m_hDC, srcDC.m_hDC, m_ImageBottomLeft, 0, cy - szBL.cy, szBL.cx, szBL.cy);
    TileBitmap(memDC.m_hDC, srcDC.m_hDC, m_ImageBottomRight, cx - szBR.cx, cy - szBR.cy, szBR.cx, szBR.cy);

    const tagLogonUser& User = g_GlobalUnits.m_LogonUser;
    if (User.dwUserID != 0) {
        IAvatarView* pAvatar = g_GlobalUnits.m_AvatarViewModule.m_pInterface;
        if (pAvatar != nullptr) {
            // Done once, at the first paint with a user and an avatar module. From then on HitArea
            // can report the avatar.
            if (m_rcAvatar.IsRectEmpty()) {
                CSize szFace(pAvatar->GetFaceWidth(), pAvatar->GetFaceHeight());
                m_rcAvatar.SetRect(219, 35, 219 + szFace.cx, 35 + szFace.cy);
            }
            pAvatar->DrawUserFace(&memDC, m_rcAvatar.left, m_rcAvatar.top, User.cbFaceID, User.dwUserID,
                                  User.cbCustomFaceVer, false, false);
        }
        CFont font;
        // A negative height asks for a character height of 12 pixels, not for a cell height.
        font.CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, L"宋体");
        CFont* pOldFont = memDC.SelectObject(&font);
        memDC.SetBkMode(TRANSPARENT);
        memDC.SetTextColor(RGB(0xDF, 0xE6, 0xEE));
        const UINT uFormat = DT_SINGLELINE | DT_END_ELLIPSIS | DT_LEFT | DT_NOPREFIX;
        // Holds 32 characters and the terminator. lstrcpynW cuts a longer name and still
        // terminates it.
        wchar_t szAccount[33];
        lstrcpynW(szAccount, User.szAccounts, 33);
        // Slots 0 to 2 form the left column and 3 to 5 the right one, with k % 3 as the row. Slot
        // 4, the gold, goes to x 472 to 552 and y 57 to 78. Slot 2 stays empty because DrawLevel
        // paints the level in that place.
        CString text[6];
        text[0] = szAccount;
        text[1].Format(L"%d", (int)User.wWebCount);
        text[3].Format(L"%lu", (unsigned long)User.dwExperience);
        text[4].Format(L"%I64d", User.lGold);
        text[5].Format(L"%lu", (unsigned long)User.dwMedal);
        static const int kRows[3][2] = {{34, 55}, {57, 78}, {80, 101}};
        for (int k = 0; k < 6; k++) {
            if (k == 2) continue;
            CRect rc(k < 3 ? 327 : 472, kRows[k % 3][0], k < 3 ? 407 : 552, kRows[k % 3][1]);
            memDC.DrawText(text[k], &rc, uFormat);
        }
        DWORD dwToNext = 0;
        WORD wLevel = GetLevel(User.dwExperience, &dwToNext);
        DrawLevel(&memDC, 325, 83, wLevel, 6);
        // Rebuilt at each paint with a user, so the tip matches the level just drawn. It is empty
        // until the first such paint.
        m_strLevelTip.Format(L"Korvel等级%d，当前经验值%ld，升级还需经验值%ld，点击查看等级说明 (每登录大厅，此处更新一次，非实时更新)",
                             (int)wLevel, (long)User.dwExperience, (long)dwToNext);
        // The font is destroyed at the end of this block, and a GDI object must not be deleted
        // while a DC still has it selected.
        memDC.SelectObject(pOldFont);
    }
    // Only the part that Windows wants repainted is copied, although the buffer holds the whole
    // picture.
    CRect rcPaint;
    dc.GetClipBox(&rcPaint);
    dc.BitBlt(rcPaint.left, rcPaint.top, rcPaint.Width(), rcPaint.Height(), &memDC, rcPaint.left, rcPaint.top, SRCCOPY);
    // The buffer was declared after memDC and is destroyed before it, so it has to be deselected
    // here.
    memDC.SelectObject(pOld);
}

// Returns 1 for the level, 2 for the short messages, 3 for the avatar and 0 for none. The order of
// the tests settles overlaps: a wide face can reach past x = 278, and there the messages win over
// the avatar and the avatar wins over the level.
int CGameFrame::HitArea(CPoint point) const {
    if (m_rcShortMessage.PtInRect(point)) return 2;
    if (!m_rcAvatar.IsRectEmpty() && m_rcAvatar.PtInRect(point)) return 3;
    if (m_rcLevel.PtInRect(point)) return 1;
    return 0;
}

void CGameFrame::UpdateHoverArea(int nArea) {
    // Mouse moves arrive in quick succession. Work is done only when the area changes.
    if (nArea == m_nHoverArea) return;
    m_nHoverArea = nArea;
    const wchar_t* pszTip = L"";
    if (nArea == 1) pszTip = m_strLevelTip;
    if (nArea == 2) pszTip = L"点击查看信息";
    if (nArea == 3) pszTip = L"个人设置";
    if (m_ToolTip.GetSafeHwnd() != nullptr) m_ToolTip.UpdateTipText(pszTip, this);
    if (nArea == 2) InvalidateRect(&m_rcShortMessage, FALSE);
    if (nArea == 3) InvalidateRect(&m_rcAvatar, FALSE);
}

BOOL CGameFrame::PreTranslateMessage(MSG* pMsg) {
    // The tooltip learns of mouse movement only through the messages relayed here.
    if (m_ToolTip.GetSafeHwnd() != nullptr) m_ToolTip.RelayEvent(pMsg);
    // Moves over child windows are left out, since their coordinates are relative to the child.
    // The casts to short keep negative coordinates, which occur while the mouse is captured
    // outside the window.
    if (pMsg->message == WM_MOUSEMOVE && pMsg->hwnd == m_hWnd)
        UpdateHoverArea(HitArea(CPoint((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam))));
    return CFrameWnd::PreTranslateMessage(pMsg);
}

BOOL CGameFrame::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    CPoint point;
    ::GetCursorPos(&point);
    // The message carries no position, so the current one is fetched in screen coordinates and
    // converted for HitArea.
    ScreenToClient(&point);
    IHallResource* pResource = g_GlobalUnits.m_HallResourceModule.m_pInterface;
    if (HitArea(point) != 0 && pResource != nullptr) {
        ::SetCursor(pResource->GetHallCursor());
        return TRUE;
    }
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

void CGameFrame::OnLButtonDown(UINT nFlags, CPoint point) {
    Default();
    // The frame has no title bar, so a press anywhere on it is passed on as a press on a caption,
    // which lets the user drag the window. It is posted and so runs after the switch below.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    switch (HitArea(point)) {
    case 1:
        if (g_GlobalUnits.m_LogonUser.dwUserID != 0) {
            CString address;
            address.Format(L"%s/GlobalPage.aspx?ResourceID=%d", g_GlobalUnits.GetSettings().szJumpHost, 1103);
            GetLobbyServices()->OpenAddress(address);
        }
        break;
    // Takes the same path as button 109: OnCommand opens service page 1.
    case 3: PostMessage(WM_COMMAND, 109, 0); break;
    case 2:
        GetLobbyServices()->RunShortMessage();
        GetLobbyServices()->PostTaskNotify(2, 5);
        break;
    }
}

// Sends the page number to the account or the bank service by its range. Numbers between or
// outside the ranges, such as 8 or 16, open nothing and only reach AssertCode.
void CGameFrame::ShowServicePage(UINT uPage) {
    if (uPage >= 1 && uPage <= 7) {
        GetLobbyServices()->RunAccountService(uPage);
    } else if (uPage >= 10 && uPage <= 15) {
        GetLobbyServices()->RunBankService(uPage);
    } else {
        AssertCode(false, L"GameFrame.cpp", __LINE__);
    }
}

void CGameFrame::ShowUserButtons(bool bShow) {
    int nShow = bShow ? SW_SHOW : SW_HIDE;
    m_btUserInfo.ShowWindow(nShow);
    m_btPage1002.ShowWindow(nShow);
    m_btPage1001.ShowWindow(nShow);
    Invalidate(FALSE);
}

// Asks the open rooms in slot order and stops at the first refusal. The first empty slot ends the
// search, so the rooms must fill the slots from 0 without gaps. With no room open the answer is
// true.
bool CGameFrame::AskRoomsToClose() {
    for (WORD i = 0; i < MAX_ROOM_VIEW_ITEM; i++) {
        CRoomPage* pRoom = m_DlgControlBar.GetRoomViewItem(i);
        if (pRoom == nullptr) break;
        if (!pRoom->QueryExitRoom()) return false;
    }
    return true;
}

// Handles the frame's buttons, the menu entry and commands posted by other handlers, all by id.
// Ids not listed go to the base class.
BOOL CGameFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT uID = LOWORD(wParam);
    switch (uID) {
    case 101: ShowWindow(SW_MINIMIZE); return TRUE;
    case 102:
        // With this option set, the close button only posts a message to the plaza view's window.
        // No room is asked and no page is closed.
        if (g_SystemOption.m_bHideToTaryIcon) {
            if (m_pPlazaPage != nullptr)
                ::PostMessage(m_pPlazaPage->GetPlazaViewItem()->GetViewItemWnd(), WM_USER + 100, 0x0203, 0x0203);
            return TRUE;
        }
        if (!AskRoomsToClose()) return TRUE;
        m_DlgControlBar.CloseCurrentPage();
        return TRUE;
    case 103: ShowServicePage(5); return TRUE;
    case 104:
    case 110: GetLobbyServices()->OpenAddress(g_GlobalUnits.GetGlobalPageURL(1001)); return TRUE;
    case 105:
    case 111: GetLobbyServices()->OpenAddress(g_GlobalUnits.GetGlobalPageURL(1002)); return TRUE;
    case 106: ShowServicePage(11); return TRUE;
    case 107: GetLobbyServices()->OpenAddress(g_GlobalUnits.GetGlobalPageURL(1004)); return TRUE;
    case 108: GetLobbyServices()->OpenAddress(g_GlobalUnits.GetGlobalPageURL(1005)); return TRUE;
    case 109: ShowServicePage(1); return TRUE;
    case 112: m_DlgControlBar.ShowSystemOption(); return TRUE;
    case 113:
        if (m_pPlazaPage != nullptr)
            ::PostMessage(m_pPlazaPage->GetPlazaViewItem()->GetViewItemWnd(), WM_COMMAND, 1215, 0);
        return TRUE;
    case 114: {
        CSkinMenu Menu;
        Menu.CreateMenu();
        Menu.AppendMenuW(116, L"新手帮助");
        CRect rcButton;
        // The menu is placed in screen coordinates, which GetWindowRect delivers, so it opens
        // directly under the button. Its entry is handled as case 116 below.
        m_btMenu.GetWindowRect(&rcButton);
        Menu.TrackPopupMenu(rcButton.left, rcButton.bottom, this);
        return TRUE;
    }
    case 116: GetLobbyServices()->OpenAddress(g_GlobalUnits.GetGlobalPageURL(1100)); return TRUE;
    }
    return CFrameWnd::OnCommand(wParam, lParam);
}

void CGameFrame::OnSysCommand(UINT nID, LPARAM lParam) {
    if ((nID & 0xFFF0) == IDM_ABOUT_LOBBY || nID == IDM_ABOUT_LOBBY) {
        if (m_pPlazaPage != nullptr) m_pPlazaPage->ShowAboutDialog();
        return;
    }
    CFrameWnd::OnSysCommand(nID, lParam);
}

// Rooms are asked first and the user second, and either can stop the closing before anything has
// changed. The prompt is skipped without a logged on user or with a hidden frame.
void CGameFrame::OnClose() {
    if (!AskRoomsToClose()) return;
    if (g_GlobalUnits.m_LogonUser.dwUserID != 0 && IsWindowVisible()) {
        CDlgQuitPrompt DlgQuitPrompt(this);
        if (DlgQuitPrompt.DoModal() != IDOK) return;
    }
    // The frame disappears before the slower work starts. The base call comes last because it
    // destroys the window that the steps before it still use.
    ShowWindow(SW_HIDE);
    m_DlgControlBar.CloseAllRoomViewItem();
    g_SystemOption.SaveOptions();
    GetLobbyServices()->StopWebWorkers();
    CFrameWnd::OnClose();
}
