// CSkinWndObject: caption, border and title buttons painted for a host
// window, the title buttons' mouse handling and the work-area maximise.
#include "controls/SkinWndObject.h"
#include "framework/FwWnd.h"
#include <algorithm>

namespace {

// Draws a caption, a border and three title buttons inside the client area of a window and handles
// the mouse for them. InitSkinObject removes the system caption and turns the old style bits into
// button states; AdjustTitleButton places the buttons. The mouse methods then change the hover and
// press indexes and call DrawSkinView, which builds the caption off screen with DrawCaption and
// copies it to the target. Maximising is done by moving the window, with m_bMaxShow and m_rcNormal
// holding what a restore needs.
const COLORREF TITLE_OUTLINE = RGB(0, 112, 192);
const int TITLE_TEXT_X = 90;
// The eight neighbours of a pixel; the title is drawn once at each in the outline colour before
// the white text goes on top.
const int OUTLINE_OFFSETS[8][2] = {{1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}};

// A DC object over a borrowed handle; leaves the handle alone at the end.
class CBorrowedDC : public CDC {
public:
    explicit CBorrowedDC(HDC hDC) { m_hDC = hDC; }
    // Cleared before the CDC destructor runs, which would otherwise delete a DC that belongs to
    // someone else.
    ~CBorrowedDC() override { m_hDC = nullptr; }
};

// Returns at most nMaxCount characters, cutting a longer title; the buffer has one more for the
// terminator. No window, no title or a failed read gives an empty string.
CString WindowText(HWND hWnd, int nMaxCount) {
    CString strText;
    if (hWnd == nullptr) return strText;
    wchar_t* pszBuffer = strText.GetBuffer(nMaxCount + 1);
    const int nLength = ::GetWindowTextW(hWnd, pszBuffer, nMaxCount + 1);
    strText.ReleaseBuffer(nLength > 0 ? nLength : 0);
    return strText;
}

}  // namespace

CSkinWndObject::CSkinWndObject(CWnd* pWnd)
    : m_bActive(false), m_bMaxShow(false), m_nXExcursion(0), m_nYExcursion(0), m_cbHoverButton(BUTTON_NONE),
      m_cbPressButton(BUTTON_NONE), m_pWnd(pWnd) {
    // Zero states mean that no button is present, so nothing can be hit or drawn as a button until
    // InitSkinObject has run.
    memset(m_cbButtonState, 0, sizeof(m_cbButtonState));
    memset(m_rcButton, 0, sizeof(m_rcButton));
    memset(&m_rcNormal, 0, sizeof(m_rcNormal));
}

CSkinWndObject::~CSkinWndObject() {}

HWND CSkinWndObject::HostWnd() const { return m_pWnd != nullptr ? m_pWnd->m_hWnd : nullptr; }

void CSkinWndObject::InitSkinObject() {
    m_cbHoverButton = BUTTON_NONE;
    m_cbPressButton = BUTTON_NONE;
    memset(m_cbButtonState, 0, sizeof(m_cbButtonState));
    m_bActive = false;
    HWND hWnd = HostWnd();
    if (hWnd == nullptr) return;

    // The style is read once, before the caption is removed, and the button decisions below use
    // this copy.
    const DWORD dwStyle = (DWORD)::GetWindowLongW(hWnd, GWL_STYLE);
    // Windows keeps using the old frame after a style change until SWP_FRAMECHANGED makes it
    // calculate the client area again. The rectangles read below depend on that.
    if (dwStyle & WS_CAPTION) {
        ::SetWindowLongW(hWnd, GWL_STYLE, (LONG)(dwStyle & ~WS_CAPTION));
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                       SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::GetWindowRect(hWnd, &m_rcNormal);
    if (dwStyle & WS_SYSMENU) {
        m_cbButtonState[BUTTON_CLOSE] = STATE_SHOWN | STATE_NOT_HOVER;
        // One of the two box styles is enough to show both buttons, the missing one as disabled.
        // With only WS_MINIMIZEBOX, maximise gets 0x05 and minimise 0x03. Without WS_SYSMENU no
        // button is shown at all.
        if (dwStyle & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
            m_cbButtonState[BUTTON_MAX] =
                (dwStyle & WS_MAXIMIZEBOX) ? (STATE_SHOWN | STATE_NOT_HOVER) : (STATE_SHOWN | STATE_DISABLED);
            m_cbButtonState[BUTTON_MIN] =
                (dwStyle & WS_MINIMIZEBOX) ? (STATE_SHOWN | STATE_NOT_HOVER) : (STATE_SHOWN | STATE_DISABLED);
        }
    }
    RECT rcClient;
    ::GetClientRect(hWnd, &rcClient);
    AdjustTitleButton(rcClient.right - rcClient.left, rcClient.bottom - rcClient.top);
    // The caption is painted from y = 1, inside the one-pixel border, so a caption height of 30
    // gives 31 as the first y below it. The mouse methods compare against this value.
    m_nYExcursion = m_SkinAttribute.m_nCaptionHeight + 1;
    m_nXExcursion = 1;
}

// Places the buttons from the right edge with one pixel between them. For cx 400 and a width of 30
// the left edges are 365 for close, 334 for maximise and 303 for minimise. Drawing and hit tests
// use the stored rectangles, so they follow a new width only after another call.
void CSkinWndObject::AdjustTitleButton(int cx, int cy) {
    const int w = m_SkinAttribute.m_nButtonWidth;
    const int h = m_SkinAttribute.m_nButtonHeight;
    for (int i = 0; i < 3; ++i) {
        const int left = cx - 5 - i - (i + 1) * w;
        ::SetRect(&m_rcButton[i], left, 4, left + w, 4 + h);
    }
}

int CSkinWndObject::GetButtonFrame(int nIndex) const {
    const BYTE cbState = m_cbButtonState[nIndex];
    if (nIndex == BUTTON_CLOSE) {
        if (cbState & STATE_DISABLED) return 3;
        if (m_cbPressButton == nIndex) return 2;
        if (m_cbHoverButton == nIndex) return 1;
        return 0;
    }
    // Hover and press are tested after the disabled bit and would override it, but the mouse
    // methods never make a disabled button hovered or pressed, so frame 3 stands for it.
    int nFrame = (cbState & STATE_DISABLED) ? 3 : 0;
    if (m_cbPressButton == nIndex)
        nFrame = 2;
    else if (m_cbHoverButton == nIndex)
        nFrame = 1;
    return nFrame;
}

bool CSkinWndObject::DrawCaption(CDC* pDC, int cx, int cy) {
    CSkinWndAttribute& a = m_SkinAttribute;
    CImageHandleEX Left(&a.m_ImageTitleLeft);
    CImageHandleEX Mid(&a.m_ImageTitleMid);
    CImageHandleEX Right(&a.m_ImageTitleRight);
    // All three title images are needed; if one is missing, nothing is drawn, neither text nor
    // buttons.
    if (!Left.IsResourceValid() || !Mid.IsResourceValid() || !Right.IsResourceValid()) return false;
    HDC hDC = pDC->GetSafeHdc();
    if (hDC == nullptr) return false;

    const int nLeftWidth = a.m_ImageTitleLeft.GetWidth();
    const int nMidWidth = a.m_ImageTitleMid.GetWidth();
    const int nRightWidth = a.m_ImageTitleRight.GetWidth();
    a.m_ImageTitleLeft.BitBlt(hDC, 0, 0);
    if (nMidWidth > 0) {
        // The middle part may run past its space because the right part is drawn over it
        // afterwards. With left 10, middle 50, right 20 and cx 200 it is drawn at 10, 60, 110 and
        // 160, and the right part covers everything from 180.
        for (int x = nLeftWidth; x < cx - nRightWidth; x += nMidWidth) a.m_ImageTitleMid.BitBlt(hDC, x, 0);
    }
    a.m_ImageTitleRight.BitBlt(hDC, cx - nRightWidth, 0);

    CString strTitle = WindowText(HostWnd(), 127);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    HGDIOBJ hOldFont = ::SelectObject(hDC, CSkinResourceManager::GetDefaultFont());
    const COLORREF crOld = ::SetTextColor(hDC, a.m_crCaptionText);
    RECT rcTitle = {TITLE_TEXT_X, 4, cx - 100, cy - 2};
    ::DrawTextW(hDC, strTitle, strTitle.GetLength(), &rcTitle, DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    ::SetTextColor(hDC, crOld);
    if (hOldFont != nullptr) ::SelectObject(hDC, hOldFont);
    ::SetBkMode(hDC, nOldMode);

    // The order matches the button indexes, so i selects the strip, the state and the rectangle
    // alike. While maximised, the second place shows the restore picture.
    CSkinImageEX* pStrips[3] = {&a.m_ImageButtonClose, m_bMaxShow ? &a.m_ImageButtonRestore : &a.m_ImageButtonMax,
                                &a.m_ImageButtonMin};
    for (int i = 0; i < 3; ++i) {
        if ((m_cbButtonState[i] & STATE_SHOWN) == 0) continue;
        CImageHandleEX Strip(pStrips[i]);
        // A missing strip drops only its own button, unlike the title images above.
        if (!Strip.IsResourceValid()) continue;
        const int nFrame = GetButtonFrame(i);
        // A strip holds four frames of equal width side by side: in one 120 wide, frame 2 starts
        // at 60.
        const int xSrc = pStrips[i]->GetWidth() * nFrame / 4;
        // One frame, centred in the button's place; a frame larger than the
        // place is cut to it.
        const int cxDraw = std::min(a.m_nButtonWidth, pStrips[i]->GetWidth() / 4);
        const int cyDraw = std::min(a.m_nButtonHeight, pStrips[i]->GetHeight());
        if (cxDraw <= 0 || cyDraw <= 0) continue;
        const int x = m_rcButton[i].left + (a.m_nButtonWidth - cxDraw) / 2;
        const int y = m_rcButton[i].top + (a.m_nButtonHeight - cyDraw) / 2;
        pStrips[i]->AlphaDrawImage(pDC, x, y, cxDraw, cyDraw, xSrc, 0, RGB(255, 0, 255));
    }
    return true;
}

void CSkinWndObject::DrawSkinView(CDC* pDC) {
    HWND hWnd = HostWnd();
    if (hWnd == nullptr) return;
    RECT rcClient;
    ::GetClientRect(hWnd, &rcClient);
    const int cxClient = rcClient.right - rcClient.left;
    const int cxCaption = cxClient - 2 * m_nXExcursion;
    const int cyCaption = m_SkinAttribute.m_nCaptionHeight;
    if (cxCaption <= 0 || cyCaption <= 0) return;
    CImage Caption;
    // The caption is composed in a bitmap and copied in one step, so its parts are not seen being
    // drawn one after another.
    if (!Caption.Create(cxCaption, cyCaption, 16)) return;

    HDC hCaptionDC = Caption.GetDC();
    {
        // The inner block ends the wrapper's life before Caption.ReleaseDC below takes the handle
        // back.
        CBorrowedDC CaptionDC(hCaptionDC);
        DrawCaption(&CaptionDC, cxCaption, cyCaption);
    }

    HDC hTargetDC = pDC->GetSafeHdc();
    HDC hClientDC = ::GetDC(hWnd);
    // Without a DC from the caller, drawing goes to the window's client DC. That DC is fetched in
    // both cases and released at the end.
    if (hTargetDC == nullptr) hTargetDC = hClientDC;
    if (hTargetDC != nullptr) {
        ::BitBlt(hTargetDC, m_nXExcursion, 1, cxCaption, cyCaption, hCaptionDC, 0, 0, SRCCOPY);
        CBorrowedDC Target(hTargetDC);
        Target.Draw3dRect(&rcClient, RGB(0, 0, 0), RGB(0, 0, 0));
    }
    Caption.ReleaseDC();

    // The title, outlined, on the same target: a buffered (hooked) paint
    // copies its buffer over anything drawn beside it.
    if (hTargetDC != nullptr) {
        CString strTitle = WindowText(hWnd, 127);
        const int nOldMode = ::SetBkMode(hTargetDC, TRANSPARENT);
        HGDIOBJ hOldFont = ::SelectObject(hTargetDC, CSkinResourceManager::GetDefaultFont());
        const UINT uOldAlign = ::SetTextAlign(hTargetDC, TA_LEFT | TA_TOP);
        const COLORREF crOld = ::GetTextColor(hTargetDC);
        // Treats the text as 12 high and puts it two pixels below the middle: a caption of 30
        // gives y = 11.
        const int y = (cyCaption - 12) / 2 + 2;
        ::SetTextColor(hTargetDC, TITLE_OUTLINE);
        for (const auto& d : OUTLINE_OFFSETS)
            ::TextOutW(hTargetDC, TITLE_TEXT_X + d[0], y + d[1], strTitle, strTitle.GetLength());
        ::SetTextColor(hTargetDC, RGB(255, 255, 255));
        ::TextOutW(hTargetDC, TITLE_TEXT_X, y, strTitle, strTitle.GetLength());
        ::SetTextColor(hTargetDC, crOld);
        ::SetTextAlign(hTargetDC, uOldAlign);
        // The target may be the caller's DC, so font, colour, alignment and background mode are
        // put back as they were found.
        if (hOldFont != nullptr) ::SelectObject(hTargetDC, hOldFont);
        ::SetBkMode(hTargetDC, nOldMode);
    }
    if (hClientDC != nullptr) ::ReleaseDC(hWnd, hClientDC);
}

// Makes the client area, not the outer window, fill the work area, so any remaining frame lies
// outside it. If the window starts at 100, its client area at 104 and the work area at 0, the new
// left is 100 + (0 - 104) = -4. The callers have checked that the window exists.
void CSkinWndObject::FitToWorkArea(const RECT& rcWindow) {
    HWND hWnd = HostWnd();
    RECT rcClient;
    ::GetClientRect(hWnd, &rcClient);
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    RECT rcWork;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcWork, 0);
    const int left = rcWindow.left + (rcWork.left - rcClient.left);
    const int top = rcWindow.top + (rcWork.top - rcClient.top);
    const int right = rcWindow.right + (rcWork.right - rcClient.right);
    const int bottom = rcWindow.bottom + (rcWork.bottom - rcClient.bottom);
    ::MoveWindow(hWnd, left, top, right - left, bottom - top, FALSE);
}

void CSkinWndObject::MaxSizeWindow() {
    // A second call must not go on, as it would replace the saved normal rectangle with the
    // maximised one.
    if (m_bMaxShow) return;
    HWND hWnd = HostWnd();
    if (hWnd == nullptr) return;
    ::GetWindowRect(hWnd, &m_rcNormal);
    FitToWorkArea(m_rcNormal);
    ::InvalidateRect(hWnd, nullptr, FALSE);
    m_bMaxShow = true;
}

void CSkinWndObject::RestoreWindow() {
    if (!m_bMaxShow) return;
    HWND hWnd = HostWnd();
    if (hWnd == nullptr) return;
    ::MoveWindow(hWnd, m_rcNormal.left, m_rcNormal.top, m_rcNormal.right - m_rcNormal.left,
                 m_rcNormal.bottom - m_rcNormal.top, TRUE);
    // Cleared before the drawing, which chooses between the restore and maximise pictures by this
    // flag.
    m_bMaxShow = false;
    DrawSkinView(nullptr);
}

// While maximised, a new work area is filled again; a later restore returns
// to the rectangle saved before maximising.
void CSkinWndObject::OnSettingChange() {
    if (!m_bMaxShow) return;
    HWND hWnd = HostWnd();
    if (hWnd == nullptr) return;
    RECT rcWindow;
    ::GetWindowRect(hWnd, &rcWindow);
    FitToWorkArea(rcWindow);
}

bool CSkinWndObject::OnMouseMoveEvent(CPoint Point) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    // While a button is held, the hover state stays frozen until the release.
    if (m_cbPressButton != BUTTON_NONE) return false;
    int nFound = BUTTON_NONE;
    for (int i = 0; i < 3; ++i) {
        if ((m_cbButtonState[i] & STATE_SHOWN) && ::PtInRect(&m_rcButton[i], Point)) {
            nFound = i;
            break;
        }
    }
    // Outside all buttons only a change from hovered to not hovered needs a redraw, so plain
    // movement over the window costs no painting.
    if (nFound == BUTTON_NONE) {
        if (m_cbHoverButton != BUTTON_NONE) {
            m_cbButtonState[m_cbHoverButton] |= STATE_NOT_HOVER;
            m_cbHoverButton = BUTTON_NONE;
            DrawSkinView(nullptr);
        }
        return true;
    }
    // Moving within the same button changes nothing and returns without drawing.
    if (nFound == m_cbHoverButton) return true;
    if (m_cbHoverButton != BUTTON_NONE) {
        m_cbButtonState[m_cbHoverButton] |= STATE_NOT_HOVER;
        m_cbHoverButton = BUTTON_NONE;
    }
    // A disabled button never becomes the hovered one, but the button left just before has already
    // lost its highlight, so the redraw below still runs.
    if ((m_cbButtonState[nFound] & STATE_DISABLED) == 0) {
        m_cbHoverButton = (BYTE)nFound;
        m_cbButtonState[nFound] &= ~STATE_NOT_HOVER;
    }
    DrawSkinView(nullptr);
    return true;
}

bool CSkinWndObject::OnLMouseDownEvent(CPoint Point) {
    if (m_cbPressButton != BUTTON_NONE) return false;
    HWND hWnd = HostWnd();
    for (int i = 0; i < 3; ++i) {
        const BYTE cbState = m_cbButtonState[i];
        // A press only arms the button; the action waits for the release. The capture makes sure
        // that the release arrives here even outside the window.
        if ((cbState & STATE_SHOWN) && (cbState & STATE_DISABLED) == 0 && ::PtInRect(&m_rcButton[i], Point)) {
            ::SetCapture(hWnd);
            m_cbPressButton = (BYTE)i;
            DrawSkinView(nullptr);
            return true;
        }
    }
    // A maximised window is not dragged: the press ends here before the move loop can start.
    if (m_bMaxShow) return true;
    if (Point.y >= m_nYExcursion) return false;
    // The caption drag: the system's move loop takes the press in screen
    // coordinates.
    POINT ptScreen = Point;
    ::ClientToScreen(hWnd, &ptScreen);
    ::PostMessageW(hWnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(ptScreen.x, ptScreen.y));
    return true;
}

bool CSkinWndObject::OnLMouseUpEvent(CPoint Point) {
    if (m_cbPressButton == BUTTON_NONE) return true;
    HWND hWnd = HostWnd();
    ::ReleaseCapture();
    const BYTE cbPress = m_cbPressButton;
    // The action needs the release on the same button that was pressed; sliding off first cancels
    // it.
    if (::PtInRect(&m_rcButton[cbPress], Point) && (m_cbButtonState[cbPress] & STATE_DISABLED) == 0) {
        // Reset before the action, because RestoreWindow draws at once and would otherwise show
        // the button still pressed. cbPress keeps the index for the switch.
        m_cbPressButton = BUTTON_NONE;
        switch (cbPress) {
        // The close request is posted, not sent, so this method has returned before the window
        // handles it and perhaps goes away.
        case BUTTON_CLOSE:
            ::PostMessageW(hWnd, WM_CLOSE, 0, 0);
            break;
        case BUTTON_MAX:
            if (m_bMaxShow)
                RestoreWindow();
            else
                MaxSizeWindow();
            break;
        case BUTTON_MIN:
            ::ShowWindow(hWnd, SW_MINIMIZE);
            break;
        }
        return true;
    }
    m_cbPressButton = BUTTON_NONE;
    DrawSkinView(nullptr);
    return true;
}

bool CSkinWndObject::OnLMouseDoubleEvent(CPoint Point) {
    if (m_cbPressButton != BUTTON_NONE) return false;
    for (int i = 0; i < 3; ++i) {
        // A double click on a shown button, even a disabled one, must not also count as one on the
        // caption.
        if ((m_cbButtonState[i] & STATE_SHOWN) && ::PtInRect(&m_rcButton[i], Point)) return true;
    }
    if (Point.y >= m_nYExcursion) return true;
    const BYTE cbMax = m_cbButtonState[BUTTON_MAX];
    // The caption toggles the size only when the maximise button is present and enabled, so a
    // window without WS_MAXIMIZEBOX keeps its size.
    if (cbMax == 0 || (cbMax & STATE_DISABLED)) return true;
    if (m_bMaxShow)
        RestoreWindow();
    else
        MaxSizeWindow();
    return true;
}
