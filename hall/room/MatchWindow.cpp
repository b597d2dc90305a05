/*
 * Draws a match server's header into an off-screen bitmap, keeps the state buttons in step with
 * the match state and steers the web page below the header. The record and the sink are stored
 * before the window is made, because creation already lays out the controls and opens the rule
 * page. Clicks go out through the sink and do not change the state; the buttons change when the
 * room calls SetMatchStatus. Two timers advance the moving bar and the dots, then ask for a
 * repaint, and each paint reads the wait count anew from the sink. The setters also work without a
 * window: they keep their values and skip the drawing.
 */
#include "hall/room/MatchWindow.h"

#include <string.h>
#include <wchar.h>

#include "ChannelMessage.h"
#include "hall/frame/HallPictures.h"

// Timer ids are separate from control ids, so sharing 100 and 101 with two buttons does no harm.
#define IDT_MATCH_LINE 100
#define IDT_MATCH_DOTS 101
#define MATCH_KEY RGB(255, 0, 255)
// Both heights count from the top of the client area. The tabs and the bar do not move with the
// window height.
#define MATCH_TAB_Y 143
#define MATCH_PROGRESS_Y 125
#define MATCH_TEXT RGB(254, 254, 255)
#define MATCH_TEXT_FRAME RGB(44, 58, 67)
#define MATCH_LABEL RGB(199, 212, 220)
#define MATCH_LABEL_FRAME RGB(72, 96, 100)
#define MATCH_FEE RGB(204, 255, 102)
#define MATCH_FEE_FRAME RGB(73, 96, 127)
#define MATCH_PAGE RGB(227, 233, 239)

namespace {

// Button id, HallRes bitmap, place (x; y of the state buttons, -1 for tabs).
struct ButtonPlace {
    UINT uID, uBitmap;
    int x, y;
};
// Sign-up and withdraw share one place, and so do leave and plaza. SetMatchStatus must therefore
// show at most one button of each pair, or they would cover each other.
const ButtonPlace kButtons[7] = {
    {IDC_MATCH_SIGNUP, 1196, 464, 55}, {IDC_MATCH_WITHDRAW, 1224, 464, 55}, {IDC_MATCH_LEAVE, 1198, 582, 55},
    {IDC_MATCH_PLAZA, 1199, 582, 55},  {IDC_MATCH_RANK, 1197, -1, -1},      {IDC_MATCH_RULE, 1222, -1, -1},
    {IDC_MATCH_TABLES, 1221, -1, -1},
};
// The tab group from left to right.
const UINT kTabs[3] = {IDC_MATCH_TABLES, IDC_MATCH_RULE, IDC_MATCH_RANK};

// The text box is 20 pixels high and ends at nRight, so callers pass the window width to leave a
// line all the room there is.
void DrawOutlined(CDC* pDC, LPCWSTR pszText, int x, int y, int nRight, COLORREF crText, COLORREF crFrame) {
    CRect rc(x, y, nRight, y + 20);
    CSkinButton::DrawTextString(pDC, pszText, crText, crFrame, &rc, DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOPREFIX);
}

}  // namespace

int GetMatchProgressWidth(WORD wWaitCount, WORD wPlayersToStart, DWORD dwServerFlags, int nClientWidth) {
    if (nClientWidth <= 0) return 0;
    // Without a count to start there is no share to show: the bar is full.
    if ((dwServerFlags & SERVER_FLAG_HIDE_USERS) != 0 || wPlayersToStart == 0) return nClientWidth;
    // More people may wait than the match needs; without this cap the bar would run past the
    // window.
    WORD wWaiting = wWaitCount < wPlayersToStart ? wWaitCount : wPlayersToStart;
    // Multiplied in 64 bits before dividing, since 65535 waiting times a wide window can exceed 32
    // bits. The result rounds down: 30 of 120 players in 800 pixels give 200.
    return (int)((LONGLONG)wWaiting * nClientWidth / wPlayersToStart);
}

// Type 3 is tested first, because its fee is a stake whose rest is paid back on withdrawal. A fee
// of 500 reads as a stake for type 3 and as a deduction of 500 for other types; a fee of 0 is free
// for both.
CString FormatMatchFee(DWORD dwMatchType, INT32 lSignUpFee) {
    CString strFee;
    if (dwMatchType == 3 && lSignUpFee != 0) strFee.Format(L"%ld 金币押入比赛（退赛时退还剩余金币）", (long)lSignUpFee);
    else if (lSignUpFee < 1) strFee = L"免费";
    else strFee.Format(L"扣除%ld金币", (long)lSignUpFee);
    return strFee;
}

// Type 1 counts games per round and every other type counts games per table rotation: a count of 2
// gives "2局一轮" or "每2局轮换".
CString FormatMatchMode(DWORD dwMatchType, WORD wGameCount) {
    CString strMode;
    strMode.Format(dwMatchType == 1 ? L"%d局一轮" : L"每%d局轮换", (int)wGameCount);
    return strMode;
}

CString FormatMatchHint(WORD wPlayersToStart, int nDotCount) {
    CString strHint;
    strHint.Format(L"请您点击报名按钮报名，将在 %ld 人报名后开赛", (long)wPlayersToStart);
    // The dots are added at the end and the hint is drawn left-aligned, so the words stand still
    // while the dots come and go. Counts above 3 still give three dots.
    for (int i = 0; i < nDotCount && i < 3; i++) strHint += L"·";
    return strHint;
}

int StepMatchDots(int nDotCount, bool& bGrow) {
    // The direction turns before the step, so the count stays within 0 to 3 once it starts there.
    // At 3 and growing, the flag flips and 2 is returned; at 0 and shrinking, it flips back and 1
    // is returned. The caller must keep bGrow between calls.
    if (bGrow && nDotCount >= 3) bGrow = false;
    else if (!bGrow && nDotCount <= 0) bGrow = true;
    return bGrow ? nDotCount + 1 : nDotCount - 1;
}

BEGIN_MESSAGE_MAP(CMatchInfoWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_COMMAND_RANGE(IDC_MATCH_SIGNUP, IDC_MATCH_TABLES, OnButton)
END_MESSAGE_MAP()

CMatchInfoWnd::CMatchInfoWnd()
    : m_wPlayerLimit(0), m_wGameCount(0), m_nLineOffset(0), m_nDotCount(0), m_bDotGrow(true), m_dwMatchStatus(0),
      m_dwOnlineCount(0), m_dwPlayedCount(0), m_uPressedTab(IDC_MATCH_RULE), m_pSink(nullptr),
      m_bPicturesLoaded(false) {
    // Flags, counts and the title are then zero or empty until CreateMatchWindow copies a real
    // record.
    memset(&m_ServerInfo, 0, sizeof(m_ServerInfo));
    m_szCondition[0] = 0;
}

// Destroyed here while the buttons and the browser, which are members and child windows, still
// exist. The base destructor would run only after they are gone.
CMatchInfoWnd::~CMatchInfoWnd() {
    if (GetSafeHwnd() != nullptr) DestroyWindow();
}

// SetWindowSize must come first, since m_rcWindow gives the window its size and OnCreate its
// layout. The sink is kept as a bare pointer and used by painting and clicks, so it has to outlive
// the window.
bool CMatchInfoWnd::CreateMatchWindow(CWnd* pParent, const tagGameServerInfo& ServerInfo, IMatchWindowSink* pSink) {
    // Both assignments must precede CreateEx, which runs OnCreate before it returns.
    m_ServerInfo = ServerInfo;
    m_pSink = pSink;
    // No class brush: the window paints all of itself.
    LPCTSTR pszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
    return CreateEx(0, pszClass, L"", 0x56000000, m_rcWindow, pParent, IDC_MATCH_WINDOW) != FALSE;
}

CSkinButton& CMatchInfoWnd::GetButton(UINT uID) {
    // The index relies on the ids 100 to 106 being contiguous: 103 gives index 3. An id outside
    // the range yields the sign-up button, so the reference is valid for every input.
    UINT uIndex = uID >= IDC_MATCH_SIGNUP && uID <= IDC_MATCH_TABLES ? uID - IDC_MATCH_SIGNUP : 0;
    return m_Buttons[uIndex];
}

// Runs once, from OnCreate or from an earlier size request. Without the resource module the flag
// stays false and the next call tries again. A picture that fails to load is not tried again,
// which is why the users of these images test IsNull.
void CMatchInfoWnd::LoadPictures() {
    if (m_bPicturesLoaded) return;
    HINSTANCE hRes = GetHallResInstance();
    if (hRes == nullptr) return;
    m_ImageBack.LoadImageW(hRes, L"LOBBY_MATCH_BACK");
    m_ImageRate.LoadImageW(hRes, L"LOBBY_MATCH_RATE");
    m_ImageNumber1.LoadImageW(hRes, L"LOBBY_MATCH_RATE_MUMBER1");
    m_ImageNumber2.LoadImageW(hRes, L"LOBBY_MATCH_RATE_MUMBER2");
    m_ImageLine.LoadImageW(hRes, L"LOBBY_MATCH_LINE_STATUS");
    m_bPicturesLoaded = true;
}

int CMatchInfoWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    LoadPictures();
    // The region leaves out its right and bottom edges, so one pixel is added to each side to keep
    // the last column and row visible.
    HRGN hRegion = ::CreateRoundRectRgn(0, 0, m_rcWindow.Width() + 1, m_rcWindow.Height() + 1, 5, 5);
    // After a successful SetWindowRgn the system owns the region; it may be deleted here only when
    // the call failed.
    if (hRegion != nullptr && SetWindowRgn(hRegion, FALSE) == 0) ::DeleteObject(hRegion);
    HINSTANCE hRes = GetHallResInstance();
    CRect rcNull(0, 0, 0, 0);
    // The buttons start with an empty rectangle. RectifyControl later moves them without setting a
    // size, so it has to run after the pictures are set.
    for (const ButtonPlace& Place : kButtons) {
        CSkinButton& Button = GetButton(Place.uID);
        Button.Create(L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rcNull, this, Place.uID);
        if (hRes != nullptr) Button.SetButtonImage(Place.uBitmap, hRes, false, false, MATCH_KEY);
    }
    // Each tab is told about the other two, six links in all, so the group works from whichever
    // tab is pressed.
    for (UINT uTab : kTabs) {
        CSkinButton& Tab = GetButton(uTab);
        Tab.SetGroupButton(true, RGB(20, 60, 130), RGB(255, 255, 255));
        for (UINT uOther : kTabs)
            if (uOther != uTab) Tab.AddGroupButton(&GetButton(uOther));
    }
    // Agrees with the constructor's m_uPressedTab and with the rule page opened below; the three
    // have to change together.
    GetButton(IDC_MATCH_RULE).SetMeFocusButton();
    if ((m_ServerInfo.dwServerFlags & SERVER_FLAG_MATCH_RANK_PAGE) == 0) GetButton(IDC_MATCH_RANK).EnableWindow(FALSE);
    m_Browser.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rcNull, this, IDC_MATCH_BROWSER);
    if (m_pSink != nullptr) m_Browser.Navigate(m_pSink->MatchRuleURL(m_ServerInfo.wKindID, m_ServerInfo.wServerID));
    RectifyControl(m_rcWindow.Width(), m_rcWindow.Height());
    // Applies a state that was set before the window existed, when SetMatchStatus could only store
    // it.
    SetMatchStatus(m_dwMatchStatus);
    // The bar moves 2 pixels every 100 ms, about 20 a second. The dots step every 500 ms, so going
    // from 0 to 3 and back takes six steps, or 3 seconds.
    SetTimer(IDT_MATCH_LINE, 100, nullptr);
    SetTimer(IDT_MATCH_DOTS, 500, nullptr);
    return 0;
}

// Usable before the window exists, as it loads the pictures itself. Without a header picture both
// sizes are 0 and the web page starts at the top.
void CMatchInfoWnd::GetMatchWindowSize(SIZE& Size) {
    LoadPictures();
    Size.cx = m_ImageBack.IsNull() ? 0 : m_ImageBack.GetWidth();
    Size.cy = m_ImageBack.IsNull() ? 0 : m_ImageBack.GetHeight();
}

void CMatchInfoWnd::SetMatchStatus(DWORD dwMatchStatus) {
    // Stored even without a window, since OnCreate calls this method again with the kept value.
    m_dwMatchStatus = dwMatchStatus;
    if (GetSafeHwnd() == nullptr) return;
    CSkinButton& SignUp = GetButton(IDC_MATCH_SIGNUP);
    CSkinButton& Withdraw = GetButton(IDC_MATCH_WITHDRAW);
    CSkinButton& Leave = GetButton(IDC_MATCH_LEAVE);
    CSkinButton& Plaza = GetButton(IDC_MATCH_PLAZA);
    auto Show = [](CSkinButton& b, bool bShow) { b.ShowWindow(bShow ? SW_SHOW : SW_HIDE); };
    // Enabling is part of showing because the signing and withdrawing states disable all four
    // buttons; a button that was only shown would stay grey.
    auto ShowEnabled = [](CSkinButton& b) {
        b.EnableWindow(TRUE);
        b.ShowWindow(SW_SHOW);
    };
    switch (dwMatchStatus) {
    case MATCH_STATE_NONE:
        ShowEnabled(SignUp);
        ShowEnabled(Leave);
        Show(Withdraw, false);
        Show(Plaza, false);
        break;
    // Only the enabled state changes here. The buttons of the previous state stay visible but
    // grey, which blocks a second request while one is under way.
    case MATCH_STATE_SIGNING:
    case MATCH_STATE_WITHDRAWING:
        // Until the server answers.
        for (CSkinButton* p : {&SignUp, &Withdraw, &Leave, &Plaza}) p->EnableWindow(FALSE);
        break;
    case MATCH_STATE_WAITING:
        ShowEnabled(Withdraw);
        ShowEnabled(Plaza);
        Show(SignUp, false);
        Show(Leave, false);
        break;
    case MATCH_STATE_PLAYING:
        ShowEnabled(Plaza);
        Show(SignUp, false);
        Show(Withdraw, false);
        Show(Leave, false);
        break;
    case MATCH_STATE_NEXT_STAGE:
        ShowEnabled(Leave);
        Show(SignUp, false);
        Show(Withdraw, false);
        Show(Plaza, false);
        Withdraw.EnableWindow(FALSE);
        Plaza.EnableWindow(FALSE);
        break;
    // An unknown state is kept in m_dwMatchStatus but leaves the buttons as they are.
    default:
        break;
    }
}

// The count passed in is not used: DrawHeader asks the sink for it, so the room's own count must
// be up to date when the paint runs. Only the header strip is invalidated, which leaves the page
// below alone.
void CMatchInfoWnd::SetMatchWaitCount(WORD) {
    if (GetSafeHwnd() == nullptr) return;
    SIZE Size;
    GetMatchWindowSize(Size);
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcHeader(0, 0, rcClient.Width(), Size.cy);
    InvalidateRect(&rcHeader, FALSE);
}

void CMatchInfoWnd::SetUserCount(DWORD dwOnlineCount, DWORD dwPlayedCount) {
    m_dwOnlineCount = dwOnlineCount;
    m_dwPlayedCount = dwPlayedCount;
    if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

void CMatchInfoWnd::SetMatchCondition(LPCWSTR pszCondition, WORD wPlayerLimit, WORD wGameCount) {
    // Keeps at most 31 characters and the terminator; null becomes an empty condition.
    lstrcpynW(m_szCondition, pszCondition != nullptr ? pszCondition : L"", 32);
    m_wPlayerLimit = wPlayerLimit;
    m_wGameCount = wGameCount;
    if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

void CMatchInfoWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    RectifyControl(cx, cy);
}

void CMatchInfoWnd::RectifyControl(int cx, int cy) {
    // A size message may arrive before OnCreate has made the buttons, and a width of 0 leaves
    // nothing to lay out.
    if (GetButton(IDC_MATCH_SIGNUP).GetSafeHwnd() == nullptr || cx <= 0) return;
    // Tabs carry -1 as their place and are skipped here; they are centred below from their
    // measured width.
    for (const ButtonPlace& Place : kButtons)
        if (Place.y >= 0)
            GetButton(Place.uID).SetWindowPos(nullptr, Place.x, Place.y, 0, 0,
                                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect rcTab;
    GetButton(IDC_MATCH_TABLES).GetWindowRect(&rcTab);
    int nTabWidth = rcTab.Width();
    // Three tabs and two gaps of 8 pixels are centred, with all tabs taken to be as wide as the
    // tables tab. With a width of 800 and tabs of 100, x is 242 and the tabs start at 242, 350 and
    // 458.
    int x = (cx - 3 * nTabWidth - 16) / 2;
    for (int i = 0; i < 3; i++)
        GetButton(kTabs[i]).SetWindowPos(nullptr, x + i * (nTabWidth + 8), MATCH_TAB_Y, 0, 0,
                                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SIZE Size;
    GetMatchWindowSize(Size);
    if (m_Browser.GetSafeHwnd() != nullptr) {
        // The page takes what the header leaves. In a window shorter than the header the height
        // becomes 0 instead of negative.
        int nHeight = cy - (int)Size.cy;
        m_Browser.SetWindowPos(nullptr, 0, Size.cy, cx, nHeight > 0 ? nHeight : 0, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Invalidate(FALSE);
}

void CMatchInfoWnd::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == IDT_MATCH_LINE) {
        int nWidth = m_ImageLine.IsNull() ? 0 : m_ImageLine.GetWidth();
        m_nLineOffset += 2;
        // The offset wraps at the picture's width, where the tiling looks the same as at 0. With a
        // picture 20 wide it runs 0, 2, up to 18 and back to 0; without a picture it stays 0.
        if (m_nLineOffset >= nWidth) m_nLineOffset = 0;
        Invalidate(FALSE);
    } else if (nIDEvent == IDT_MATCH_DOTS) {
        m_nDotCount = StepMatchDots(m_nDotCount, m_bDotGrow);
        Invalidate(FALSE);
    }
}

// Only records and marks the tab. The page or the tables change in OnButton, when the click itself
// is handled.
void CMatchInfoWnd::PressTab(UINT uID) {
    m_uPressedTab = uID;
    GetButton(uID).SetMeFocusButton();
}

void CMatchInfoWnd::OnButton(UINT uID) {
    switch (uID) {
    case IDC_MATCH_SIGNUP:
        if (m_pSink != nullptr) m_pSink->MatchSignUp();
        break;
    case IDC_MATCH_WITHDRAW:
        if (m_pSink != nullptr) m_pSink->MatchWithdraw();
        break;
    case IDC_MATCH_LEAVE:
        if (m_pSink != nullptr) m_pSink->MatchCloseRoom();
        break;
    case IDC_MATCH_PLAZA:
        if (m_pSink != nullptr) m_pSink->MatchShowPlaza();
        break;
    case IDC_MATCH_RANK:
    case IDC_MATCH_RULE:
        PressTab(uID);
        if (m_pSink != nullptr) {
            // Without a sink there is no address to open, so the tab is marked but the page stays.
            m_Browser.Navigate(uID == IDC_MATCH_RANK ? m_pSink->MatchRankURL(m_ServerInfo.wKindID, m_ServerInfo.wServerID)
                                                     : m_pSink->MatchRuleURL(m_ServerInfo.wKindID, m_ServerInfo.wServerID));
            m_pSink->MatchShowFullPage();
        }
        break;
    case IDC_MATCH_TABLES:
        PressTab(uID);
        if (m_pSink != nullptr) m_pSink->MatchShowTables();
        break;
    default:
        break;
    }
}

// Runs ahead of the message map. With a zero first parameter the same numbers pass on as ordinary
// messages.
LRESULT CMatchInfoWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages 104 to 106 with a non-zero first parameter press that tab.
    if (message >= IDC_MATCH_RANK && message <= IDC_MATCH_TABLES && wParam != 0) return OnTabMessage(message, 0);
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CMatchInfoWnd::OnTabMessage(WPARAM wParam, LPARAM) {
    UINT uID = (UINT)wParam;
    PressTab(uID);
    // The click is posted, not handled here, so the sender gets its answer before any navigation
    // starts. OnButton then marks the tab once more, which changes nothing.
    PostMessage(WM_COMMAND, MAKEWPARAM(uID, BN_CLICKED), (LPARAM)GetButton(uID).GetSafeHwnd());
    return 0;
}

// OnPaint covers the whole client area, so erasing first would only make it flicker at every timer
// tick.
BOOL CMatchInfoWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CMatchInfoWnd::OnPaint() {
    CPaintDC PaintDC(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    // A zero size would give a one-pixel monochrome bitmap instead of one that matches the screen.
    int nWidth = rcClient.Width() > 0 ? rcClient.Width() : 1;
    int nHeight = rcClient.Height() > 0 ? rcClient.Height() : 1;
    CDC BufferDC;
    BufferDC.CreateCompatibleDC(&PaintDC);
    CBitmap Bitmap;
    // Made from the paint DC, because a fresh memory DC holds a monochrome bitmap and a bitmap
    // compatible with it would lose the colours.
    Bitmap.CreateCompatibleBitmap(&PaintDC, nWidth, nHeight);
    CBitmap* pOld = BufferDC.SelectObject(&Bitmap);
    DrawHeader(&BufferDC, nWidth, nHeight);
    CRect rcClip;
    PaintDC.GetClipBox(&rcClip);
    PaintDC.BitBlt(rcClip.left, rcClip.top, rcClip.Width(), rcClip.Height(), &BufferDC, rcClip.left, rcClip.top,
                   SRCCOPY);
    // The bitmap must be out of the DC before its destructor deletes it.
    BufferDC.SelectObject(pOld);
}

// The picture is a strip of ten equally wide digits from 0 to 9. In a strip 120 wide each digit
// takes 12, so 305 needs 36 pixels. DrawNumber uses the same division, which keeps the measured
// and the drawn width equal.
int CMatchInfoWnd::NumberWidth(CPngImage& Digits, DWORD dwValue) {
    if (Digits.IsNull()) return 0;
    CString strValue;
    strValue.Format(L"%lu", (unsigned long)dwValue);
    return strValue.GetLength() * (Digits.GetWidth() / 10);
}

// Each character picks its piece of the strip: a 3 in a strip with digits 12 wide is copied from
// source x 36. A missing strip draws nothing.
void CMatchInfoWnd::DrawNumber(CDC* pDC, CPngImage& Digits, DWORD dwValue, int x, int yCentre) {
    if (Digits.IsNull()) return;
    CString strValue;
    strValue.Format(L"%lu", (unsigned long)dwValue);
    int nDigitWidth = Digits.GetWidth() / 10, nDigitHeight = Digits.GetHeight();
    for (int i = 0; i < strValue.GetLength(); i++)
        Digits.DrawImage(pDC, x + i * nDigitWidth, yCentre - nDigitHeight / 2, nDigitWidth, nDigitHeight,
                         (strValue[i] - L'0') * nDigitWidth, 0);
}

void CMatchInfoWnd::DrawHeader(CDC* pDC, int nWidth, int nHeight) {
    // The fill comes first and covers the whole buffer, since the background is never erased and
    // the header picture may be missing or narrower than the window.
    pDC->FillSolidRect(0, 0, nWidth, nHeight, MATCH_PAGE);
    pDC->SetBkMode(TRANSPARENT);
    if (!m_ImageBack.IsNull()) m_ImageBack.DrawImage(pDC, (nWidth - m_ImageBack.GetWidth()) / 2, 0);
    WORD wPlayers = m_ServerInfo.wMatchPlayers;
    WORD wWait = m_pSink != nullptr ? m_pSink->MatchWaitCount() : 0;
    // Keeps the number pair sensible: 130 waiting for a match of 120 shows as 120.
    if (wWait > wPlayers) wWait = wPlayers;
    // The progress, tiled from the moving offset up to its width.
    int nLineHeight = m_ImageLine.IsNull() ? 10 : m_ImageLine.GetHeight();
    if (!m_ImageLine.IsNull()) {
        int nLineWidth = m_ImageLine.GetWidth();
        int nProgress = GetMatchProgressWidth(wWait, wPlayers, m_ServerInfo.dwServerFlags, nWidth);
        // Starts one tile left of the offset so that no gap opens at the left edge. With offset 6,
        // width 20 and progress 50 the tiles start at -14, 6, 26 and 46; the first shows only its
        // last 6 pixels and the last is cut at 50.
        for (int x = m_nLineOffset - nLineWidth; x < nProgress; x += nLineWidth) {
            int nLeft = x < 0 ? 0 : x;
            int nRight = x + nLineWidth < nProgress ? x + nLineWidth : nProgress;
            // At offset 0 the first tile ends exactly at 0 and has nothing to draw.
            if (nRight > nLeft)
                m_ImageLine.DrawImage(pDC, nLeft, MATCH_PROGRESS_Y, nRight - nLeft, nLineHeight, nLeft - x, 0);
        }
    }
    CFont Normal, Bold, Title;
    Normal.CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
    Bold.CreateFontW(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
    Title.CreateFontW(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
    CFont* pOldFont = pDC->SelectObject(&Normal);
    CString strHint = FormatMatchHint(wPlayers, m_nDotCount);
    CRect rcHint(245, 126, nWidth, MATCH_PROGRESS_Y + nLineHeight);
    CSkinButton::DrawTextString(pDC, strHint, MATCH_TEXT, MATCH_TEXT_FRAME, &rcHint,
                                DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    pDC->SelectObject(&Title);
    WCHAR szTitle[17];
    lstrcpynW(szTitle, m_ServerInfo.szServerName, 17);
    DrawOutlined(pDC, szTitle, 42, 7, nWidth, MATCH_TEXT, MATCH_TEXT_FRAME);
    pDC->SelectObject(&Normal);
    const struct {
        LPCWSTR pszLabel;
        int x, y;
    } kLabels[] = {{L"人数限制：", 14, 40}, {L"开赛方式：", 14, 61}, {L"比赛模式：", 14, 82},
                   {L"报名条件：", 14, 103}, {L"比赛费用：", 187, 40}, {L"配桌方式：", 187, 61}};
    for (const auto& Label : kLabels)
        DrawOutlined(pDC, Label.pszLabel, Label.x, Label.y, nWidth, MATCH_LABEL, MATCH_LABEL_FRAME);
    // Measured while the normal font of the labels is still selected; after the switch to bold the
    // width could differ. Five full-width characters of 12 pixels give 60, so the values start at
    // x 71.
    int x = pDC->GetTextExtent(L"人数限制：", 5).cx + 11;
    pDC->SelectObject(&Bold);
    CString strValue;
    strValue.Format(L"%d", (int)m_wPlayerLimit);
    DrawOutlined(pDC, strValue, x, 40, nWidth, MATCH_TEXT, MATCH_TEXT_FRAME);
    strValue.Format(L"满%d人开赛", (int)wPlayers);
    DrawOutlined(pDC, strValue, x, 61, nWidth, MATCH_TEXT, MATCH_TEXT_FRAME);
    DrawOutlined(pDC, FormatMatchMode(m_ServerInfo.dwMatchType, m_wGameCount), x, 82, nWidth, MATCH_TEXT,
                 MATCH_TEXT_FRAME);
    DrawOutlined(pDC, m_szCondition, x, 103, nWidth, MATCH_TEXT, MATCH_TEXT_FRAME);
    // 173 is the distance between the two label columns, 187 less 14, so the fee stands to its
    // label as the first column's values do to theirs.
    DrawOutlined(pDC, FormatMatchFee(m_ServerInfo.dwMatchType, m_ServerInfo.lSignUpFee), x + 173, 40, nWidth,
                 MATCH_FEE, MATCH_FEE_FRAME);
    DWORD dwFlags = m_ServerInfo.dwServerFlags;
    // Hiding the users also hides the numbers unless the sign-up count flag is set. With both
    // flags the numbers appear although the bar is drawn full.
    if ((dwFlags & SERVER_FLAG_HIDE_USERS) != 0 && (dwFlags & SERVER_FLAG_SIGNUP_COUNT) == 0) {
        DrawOutlined(pDC, L"点击报名按钮系统将为您自动分配位置……", 210, 80, nWidth, MATCH_TEXT, MATCH_TEXT_FRAME);
    } else {
        // waiting / to start, centred on x 325 and y 81
        int nRate = m_ImageRate.IsNull() ? 0 : m_ImageRate.GetWidth();
        int nFirst = NumberWidth(m_ImageNumber1, wWait), nSecond = NumberWidth(m_ImageNumber2, wPlayers);
        // Widths of 24, 10 and 36 make 70, so drawing starts at 290 and ends at 360, with 325 in
        // the middle.
        int nLeft = 325 - (nFirst + nRate + nSecond) / 2;
        DrawNumber(pDC, m_ImageNumber1, wWait, nLeft, 81);
        if (!m_ImageRate.IsNull()) m_ImageRate.DrawImage(pDC, nLeft + nFirst, 81 - m_ImageRate.GetHeight() / 2);
        DrawNumber(pDC, m_ImageNumber2, wPlayers, nLeft + nFirst + nRate, 81);
    }
    // The local fonts are deleted on return, so none of them may still be selected in the DC.
    pDC->SelectObject(pOldFont);
}
