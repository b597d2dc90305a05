// Scroll bars: thumb arithmetic, mouse and key handling, auto-repeat timers,
// and the two ways of painting (keyed bitmaps into a buffer, PNG pictures
// over the parent).
#include "controls/SkinScrollBar.h"
#include "controls/PaintHooker.h"
#include "controls/SkinResourceManager.h"
#include "controls/res/resource.h"
#include <commctrl.h>

namespace {
// The colour key that CSkinScrollBar::DrawPiece hands to AlphaDrawImage; the PNG bar draws without
// it.
const COLORREF KEY_COLOR = RGB(255, 0, 255);
// Same value as SB_THUMBTRACK. It is the one code for which Notify packs a position into wParam.
const UINT SB_THUMB_TRACK_CODE = 5;

// A request gives a single WM_MOUSELEAVE and is then spent, so OnMouseMove asks again each time
// the pointer comes back in.
void TrackLeave(HWND hWnd) {
    TRACKMOUSEEVENT tme = {};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = hWnd;
    ::TrackMouseEvent(&tme);
}
}  // namespace

// ---------------------------------------------------------------------------
// CScrollBarCore

BEGIN_MESSAGE_MAP(CScrollBarCore, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CScrollBarCore::CScrollBarCore()
    : m_crFill(0), m_bFillFromParent(false), m_pSink(nullptr), m_nThumbLeft(13), m_nThumbTop(13),
      m_nThumbHeight(12), m_nThumbWidth(25), m_nPosition(0), m_nMinPos(0), m_nMaxPos(0), m_nSpan(0),
      m_szArrow(0, 0), m_rcThumb(-1, -1, -1, -1), m_rcClient(0, 0, 0, 0), m_rcLeftArrow(-1, -1, -1, -1),
      m_rcRightArrow(-1, -1, -1, -1), m_rcUpArrow(-1, -1, -1, -1), m_rcDownArrow(-1, -1, -1, -1),
      m_hHandCursor(nullptr), m_bOwnCursor(false), m_bMouseInside(false), m_bThumbHot(FALSE),
      m_bRightArrowHot(FALSE), m_bLeftArrowHot(FALSE), m_bUpArrowHot(FALSE), m_bDownArrowHot(FALSE),
      m_bRightArrowPressed(FALSE), m_bLeftArrowPressed(FALSE), m_bUpArrowPressed(FALSE),
      m_bDownArrowPressed(FALSE), m_bThumbGrabbed(FALSE), m_bButtonDown(FALSE), m_bThumbDragging(FALSE),
      m_bHorizontal(TRUE) {}

// Covers a bar whose window was never created, where OnDestroy does not run.
CScrollBarCore::~CScrollBarCore() { ReleaseCursor(); }

// Runs from both OnDestroy and the destructor; clearing both fields makes the second call do
// nothing.
void CScrollBarCore::ReleaseCursor() {
    // Only the copy is ours: the system's hand cursor is shared.
    if (m_hHandCursor != nullptr && m_bOwnCursor) ::DestroyCursor(m_hHandCursor);
    m_hHandCursor = nullptr;
    m_bOwnCursor = false;
}

// Takes the system's hand and falls back to a cursor in winhlp32.exe. If neither is found the
// handle stays null and OnSetCursor shows the arrow.
void CScrollBarCore::SetDefaultCursor() {
    if (m_hHandCursor != nullptr) return;
    m_hHandCursor = ::LoadCursorW(nullptr, IDC_HAND);
    if (m_hHandCursor != nullptr) return;
    wchar_t szPath[MAX_PATH + 20] = L"";
    UINT n = ::GetWindowsDirectoryW(szPath, MAX_PATH);
    // 0 is a failure, and MAX_PATH or more means that the path did not fit. The 20 spare
    // characters of the buffer hold the 13 of the file name and the terminator.
    if (n == 0 || n >= MAX_PATH) return;
    wcscat(szPath, L"\\winhlp32.exe");
    HMODULE hModule = ::LoadLibraryExW(szPath, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (hModule == nullptr) return;
    HCURSOR hCursor = ::LoadCursorW(hModule, MAKEINTRESOURCEW(106));
    if (hCursor != nullptr) {
        // The loaded cursor belongs to the module freed below, so a copy is kept, and m_bOwnCursor
        // marks it for destruction later.
        m_hHandCursor = (HCURSOR)::CopyIcon((HICON)hCursor);
        m_bOwnCursor = m_hHandCursor != nullptr;
    }
    ::FreeLibrary(hModule);
}

// Each arrow and thumb picture holds three frames, side by side for a horizontal bar and stacked
// for a vertical one: a vertical arrow picture of 16 by 48 gives an arrow of 16 by 16.
// m_bHorizontal must be right before this runs. The second arrow is not measured; it is taken to
// be as large as the first.
void CScrollBarCore::TakeFrameSizes() {
    CSize szArrow = PieceSize(PieceFirstArrow);
    CSize szThumb = PieceSize(PieceThumb);
    if (m_bHorizontal) {
        m_szArrow = CSize(szArrow.cx / 3, szArrow.cy);
        m_nThumbWidth = szThumb.cx / 3;
        m_nThumbHeight = szThumb.cy;
    } else {
        m_szArrow = CSize(szArrow.cx, szArrow.cy / 3);
        m_nThumbWidth = szThumb.cx;
        m_nThumbHeight = szThumb.cy / 3;
    }
}

// Takes the direction from the style and makes the window with no size; RectifyPos places it
// later. The parent becomes the receiver of the scroll messages.
bool CScrollBarCore::CreateBar(DWORD dwStyle, CWnd* pParent, UINT nID) {
    m_bHorizontal = (dwStyle & SBS_VERT) == 0;
    LPCTSTR pszClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
    BOOL bCreated = pszClass != nullptr &&
                    CreateEx(0, pszClass, nullptr, dwStyle, 0, 0, 0, 0, pParent->GetSafeHwnd(),
                             (HMENU)(UINT_PTR)nID);
    m_pSink = pParent;
    return bCreated != FALSE;
}

// Needs the window and the frame sizes, so it comes after CreateNoSize. The client area is read
// after the move because the arrow rectangles are cut from its new size. Both pairs of arrows are
// set whatever the direction; painting picks the pair it needs.
void CScrollBarCore::RectifyPos(int x, int y, int cx, int cy) {
    if (m_hWnd == nullptr) return;
    MoveWindow(x, y, cx, cy, TRUE);
    GetClientRect(&m_rcClient);
    const CRect& r = m_rcClient;
    m_rcLeftArrow.SetRect(r.left, r.top, r.left + m_szArrow.cx, r.bottom);
    m_rcRightArrow.SetRect(r.right - m_szArrow.cx, r.top, r.right, r.bottom);
    m_rcUpArrow.SetRect(r.left, r.top, r.right, r.top + m_szArrow.cy);
    m_rcDownArrow.SetRect(r.left, r.bottom - m_szArrow.cy, r.right, r.bottom);
    // Comes last, since the thumb's place depends on the new client area.
    UpdateThumbPosition();
}

// The span is the distance between the two ends in either order: 10 to 110 gives 100. Positions
// are counted from 0 to the span, not from the minimum. The thumb's offset is not recomputed here;
// the next SetScrollPos does that.
CScrollBarCore* CScrollBarCore::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw) {
    m_nMinPos = nMinPos;
    m_nMaxPos = nMaxPos;
    m_nSpan = nMaxPos > nMinPos ? nMaxPos - nMinPos : nMinPos - nMaxPos;
    if (bRedraw && m_hWnd != nullptr) Invalidate(TRUE);
    return this;
}

void CScrollBarCore::GetScrollRange(int* pMinPos, int* pMaxPos) const {
    if (pMinPos != nullptr) *pMinPos = m_nMinPos;
    if (pMaxPos != nullptr) *pMaxPos = m_nMaxPos;
}

// Returns the previous position and sends no message, so the parent can call it from its own
// scroll handler without starting a loop. The value is stored as given; only the thumb's offset is
// limited to the track.
int CScrollBarCore::SetScrollPos(int nPos, BOOL bRedraw) {
    int nOld = m_nPosition;
    m_nPosition = nPos;
    UpdateThumbPosition();
    if (bRedraw && m_hWnd != nullptr) Invalidate(TRUE);
    return nOld;
}

// Sends the scroll message synchronously, so the parent has finished with it, and may have changed
// the position, when this returns. A thumb position travels in the high word, which has room for
// 16 bits: position 300 with code 5 gives 0x012C0005.
void CScrollBarCore::Notify(UINT nCode, int nPos) {
    if (m_pSink == nullptr || !::IsWindow(m_pSink->GetSafeHwnd())) return;
    WPARAM wParam = nCode == SB_THUMB_TRACK_CODE ? (WPARAM)(((DWORD)nPos << 16) + nCode) : (WPARAM)nCode;
    m_pSink->SendMessage(m_bHorizontal ? WM_HSCROLL : WM_VSCROLL, wParam, (LPARAM)m_hWnd);
}

// Moves one unit back, stopping at 0, and then reports a line code without a position. The thumb
// is updated after the message because the handler may have set another position. At the end of
// the range the message is still sent.
void CScrollBarCore::ScrollLeft() {
    if (m_nPosition > 0) m_nPosition--;
    Notify(SB_LINELEFT, 0);
    UpdateThumbPosition();
}

// The upper limit is the span, not the maximum: with a range of 10 to 110 the position stops at
// 100.
void CScrollBarCore::ScrollRight() {
    if (m_nPosition < m_nSpan) m_nPosition++;
    Notify(SB_LINERIGHT, 0);
    UpdateThumbPosition();
}

// The vertical counterpart of ScrollLeft, with the same order of step, message and thumb update;
// Notify chooses WM_VSCROLL by the bar's direction.
void CScrollBarCore::ScrollUp() {
    if (m_nPosition > 0) m_nPosition--;
    Notify(SB_LINEUP, 0);
    UpdateThumbPosition();
}

void CScrollBarCore::ScrollDown() {
    if (m_nPosition < m_nSpan) m_nPosition++;
    Notify(SB_LINEDOWN, 0);
    UpdateThumbPosition();
}

// Moves the picture of the thumb but not m_nPosition, so the next UpdateThumbPosition puts it back
// where the position says. With a client height of 200, a thumb of 30 and arrows of 16 the offset
// is 154.
void CScrollBarCore::SetThumbPositionBottom() {
    if (m_bHorizontal) return;
    m_nThumbTop = m_rcClient.Height() - m_nThumbHeight - m_szArrow.cy;
    if (m_hWnd != nullptr) Invalidate(TRUE);
}

// The far end is checked first and the near end last, so on a bar too short for its parts the
// thumb rests against the first arrow. With an extent of 40, arrows of 16 and a thumb of 20, an
// offset of 30 becomes 4 and then 16.
void CScrollBarCore::LimitThumbPosition() {
    const int E = ClientExtent(), A = ArrowExtent(), T = ThumbExtent();
    int& nOffset = ThumbOffset();
    if (E - A < nOffset + T) nOffset = E - T - A;
    const int nStart = (m_bHorizontal ? m_rcClient.left : m_rcClient.top) + A;
    if (nOffset < nStart) nOffset = nStart;
}

// Turns the position into the thumb's offset, rounded to the nearest pixel. With 100 pixels of
// travel, a span of 400 and arrows of 16, position 50 gives 12.5, rounded to 13, plus 16, so 29. A
// span of 0 is handled apart to avoid dividing by it.
void CScrollBarCore::UpdateThumbPosition() {
    const int A = ArrowExtent();
    int& nOffset = ThumbOffset();
    if (m_nSpan == 0) {
        nOffset = A;
    } else {
        const double dStep = (double)TravelExtent() / (double)m_nSpan;
        nOffset = (int)((double)m_nPosition * dStep + 0.5) + A;
    }
    LimitThumbPosition();
    if (m_hWnd != nullptr) Invalidate(FALSE);
}

// The reverse of UpdateThumbPosition, used while the mouse moves the thumb. The way back is not
// exact when a pixel stands for several positions: with 100 pixels of travel, a span of 400 and
// arrows of 16, offset 29 gives 13 * 4 + 0.5, cut to 52, although position 50 led to that offset.
void CScrollBarCore::SetPositionFromThumb() {
    LimitThumbPosition();
    const int L = TravelExtent();
    // Without any travel there is nothing to divide by, and the position can only be the start.
    if (L == 0) {
        m_nPosition = 0;
        return;
    }
    const double dValue = (double)(ThumbOffset() - ArrowExtent()) * ((double)m_nSpan / (double)L) + 0.5;
    int nPos = (int)dValue;
    if (nPos < 0) nPos = 0;
    if (nPos > m_nSpan) nPos = m_nSpan;
    m_nPosition = nPos;
}

// Built from the current offset, unlike m_rcThumb, which is the rectangle of the last painting and
// is empty when the span is 0. It covers the full thickness of the bar.
CRect CScrollBarCore::ThumbHitRect() const {
    if (m_bHorizontal) return CRect(m_nThumbLeft, 0, m_nThumbLeft + m_nThumbWidth, m_rcClient.Height());
    return CRect(0, m_nThumbTop, m_rcClient.Width(), m_nThumbTop + m_nThumbHeight);
}

// Sets the offset without limits; both callers go on to SetPositionFromThumb, which brings it back
// between the arrows.
void CScrollBarCore::CentreThumbOn(CPoint point) {
    if (m_bHorizontal)
        m_nThumbLeft = point.x - m_nThumbWidth / 2;
    else
        m_nThumbTop = point.y - m_nThumbHeight / 2;
}

// Timer messages carry no mouse point, so OnTimer asks the system for the pointer's place.
CPoint CScrollBarCore::CursorInClient() const {
    POINT pt = {0, 0};
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    return CPoint(pt);
}

// ---- drawing ----

void CScrollBarCore::DrawHorizontal(CDC* pDC, CRect rcFirst, CRect rcSecond, BOOL bFirstHot, BOOL bSecondHot) {
    // Draws bars of both directions, choosing each measure by m_bHorizontal. The track goes first,
    // then the arrows, and the thumb last so that it lies on top. It also sets m_rcThumb, which
    // the hover tests rely on.
    const CRect& rc = m_rcClient;
    const int E = ClientExtent();

    // Track: the tile repeated between the arrows.
    CSize szTile = PieceSize(PieceTrack);
    const int nFirst = m_bHorizontal ? rcFirst.Width() : rcFirst.Height();
    const int nTile = m_bHorizontal ? szTile.cx : szTile.cy;
    const int nThick = m_bHorizontal ? szTile.cy : szTile.cx;
    // A missing track picture has size 0; without this test the loop below would not advance.
    if (nTile > 0 && nThick > 0) {
        const int nStart = (m_bHorizontal ? rc.left : rc.top) + nFirst;
        // The first arrow's length is taken off at both ends. With an extent of 200 and arrows of
        // 16 the track runs from 16 to 184, and a tile of 50 is drawn at 16, 66, 116 and, cut to
        // 18 pixels, at 166.
        const int nEnd = nStart + E - 2 * nFirst;
        for (int p = nStart; p < nEnd; p += nTile) {
            const int n = nEnd - p < nTile ? nEnd - p : nTile;
            CRect rcPiece = m_bHorizontal ? CRect(p, rc.top, p + n, rc.top + nThick)
                                          : CRect(rc.left, p, rc.left + nThick, p + n);
            DrawPiece(pDC, PieceTrack, rcPiece, 0, 0, m_bHorizontal ? n : nThick, m_bHorizontal ? nThick : n);
        }
    }

    // Arrows: 2 pressed (hot with the button down), 1 hot, 0 normal.
    auto DrawArrow = [&](enPiece ePiece, const CRect& rcArrow, BOOL bHot) {
        // Before RectifyPos has run the rectangles are empty, and nothing is drawn for them.
        if (rcArrow.Width() <= 0 || rcArrow.Height() <= 0) return;
        const int nFrame = bHot ? (m_bButtonDown ? 2 : 1) : 0;
        const int cx = m_bHorizontal ? m_szArrow.cx : rcArrow.Width();
        const int cy = m_bHorizontal ? rcArrow.Height() : m_szArrow.cy;
        if (m_bHorizontal)
            DrawPiece(pDC, ePiece, rcArrow, nFrame * rcArrow.Width(), 0, cx, cy);
        else
            DrawPiece(pDC, ePiece, rcArrow, 0, nFrame * rcArrow.Height(), cx, cy);
    };
    DrawArrow(PieceFirstArrow, rcFirst, bFirstHot);
    DrawArrow(PieceSecondArrow, rcSecond, bSecondHot);

    // Thumb.
    if (m_nSpan == 0) {
        // An empty rectangle contains no point, so a bar with nothing to scroll shows no thumb and
        // its thumb does not become hot.
        m_rcThumb.SetRect(-1, -1, -1, -1);
        return;
    }
    if (m_bHorizontal)
        m_rcThumb.SetRect(rc.left + m_nThumbLeft, rc.top, rc.left + m_nThumbLeft + m_nThumbWidth, rc.top + rc.Height());
    else
        m_rcThumb.SetRect(rc.left, rc.top + m_nThumbTop, rc.left + rc.Width(), rc.top + m_nThumbTop + m_nThumbHeight);
    // The keyboard focus lights the thumb as the pointer does, which is why both focus handlers
    // repaint.
    const BOOL bFocus = m_hWnd != nullptr && ::GetFocus() == m_hWnd;
    int nFrame = 0;
    if (m_bButtonDown && (m_bThumbHot || bFocus || m_bThumbDragging))
        nFrame = 2;
    else if (m_bThumbHot || bFocus)
        nFrame = 1;
    if (m_bHorizontal)
        DrawPiece(pDC, PieceThumb, m_rcThumb, nFrame * m_nThumbWidth, 0, m_nThumbWidth, m_rcThumb.Height());
    else
        DrawPiece(pDC, PieceThumb, m_rcThumb, 0, nFrame * m_nThumbHeight, m_rcThumb.Width(), m_nThumbHeight);
}

// ---- messages ----

BOOL CScrollBarCore::OnEraseBkgnd(CDC*) { return TRUE; }

// Keeps the client area and thumb in step with the window. The arrow rectangles are set in
// RectifyPos, so the bar is to be resized through that method.
void CScrollBarCore::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    if (m_hWnd == nullptr) return;
    GetClientRect(&m_rcClient);
    UpdateThumbPosition();
}

void CScrollBarCore::OnSetFocus(CWnd* pOldWnd) {
    CWnd::OnSetFocus(pOldWnd);
    Invalidate(TRUE);
}

void CScrollBarCore::OnKillFocus(CWnd* pNewWnd) {
    CWnd::OnKillFocus(pNewWnd);
    Invalidate(TRUE);
}

// A later CreateNoSize fetches the cursor again through SetDefaultCursor.
void CScrollBarCore::OnDestroy() {
    CWnd::OnDestroy();
    ReleaseCursor();
}

// The press decides what the following messages do: the thumb is grabbed for dragging, an arrow
// starts the delay before repeating, and the bare track moves the thumb at once.
void CScrollBarCore::OnLButtonDown(UINT nFlags, CPoint point) {
    KillTimer(IDT_REPEAT);
    KillTimer(IDT_DELAY);
    // The capture keeps moves and the release coming when the pointer leaves the bar during a
    // drag; the focus brings the keys to PreTranslateMessage.
    SetCapture();
    SetFocus();
    m_bButtonDown = TRUE;
    FirstPressed() = FALSE;
    SecondPressed() = FALSE;
    // The thumb is tested first, so it wins where a short bar makes it overlap an arrow.
    if (ThumbHitRect().PtInRect(point)) {
        m_bThumbGrabbed = TRUE;
    } else if (SecondArrow().PtInRect(point)) {
        SecondPressed() = TRUE;
        // No step is made yet. A short click scrolls once on release; holding the button for this
        // time starts the repeat timer.
        SetTimer(IDT_DELAY, m_bHorizontal ? 200 : 150);
    } else if (FirstArrow().PtInRect(point)) {
        FirstPressed() = TRUE;
        SetTimer(IDT_DELAY, m_bHorizontal ? 200 : 150);
    } else {
        // The thumb's middle jumps to the point and the new position is reported. The thumb is not
        // grabbed, so moving on with the button held does not drag it.
        CentreThumbOn(point);
        SetPositionFromThumb();
        Invalidate(FALSE);
        Notify(SB_THUMB_TRACK_CODE, m_nPosition);
    }
    Invalidate(TRUE);
    Default();
}

void CScrollBarCore::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }

void CScrollBarCore::OnLButtonUp(UINT nFlags, CPoint point) {
    // A drag leaves the thumb at a pixel that may lie between two positions; this snaps it to the
    // stored one, before the hit tests below use its offset.
    UpdateThumbPosition();
    KillTimer(IDT_REPEAT);
    KillTimer(IDT_DELAY);
    // Another window may have taken the capture since the press, and it must not lose it here.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_bButtonDown = FALSE;
    FirstPressed() = FALSE;
    SecondPressed() = FALSE;
    // The step of a click is made here. After a hold it follows those already made by the repeat
    // timer.
    if (FirstArrow().PtInRect(point)) {
        ScrollFirst();
    } else if (SecondArrow().PtInRect(point)) {
        ScrollSecond();
    } else if (ThumbHitRect().PtInRect(point)) {
        m_bThumbHot = TRUE;
        SetTimer(IDT_THUMB_HOT, 50);
    }
    Invalidate(TRUE);
    m_bThumbGrabbed = FALSE;
    m_bThumbDragging = FALSE;
    Default();
}

// Clears all four flags before setting at most one, so a flag of the other direction cannot stay
// behind.
bool CScrollBarCore::ReadHotArrows(CPoint point) {
    m_bLeftArrowHot = m_bRightArrowHot = m_bUpArrowHot = m_bDownArrowHot = FALSE;
    if (FirstArrow().PtInRect(point))
        FirstHot() = TRUE;
    else if (SecondArrow().PtInRect(point))
        SecondHot() = TRUE;
    return FirstHot() || SecondHot();
}

void CScrollBarCore::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_bMouseInside) {
        m_bMouseInside = true;
        Invalidate(TRUE);
        // One request for each entry is enough; OnMouseLeave clears the flag so that the next
        // entry asks again.
        TrackLeave(m_hWnd);
    }
    const BOOL bWasThumbHot = m_bThumbHot;
    m_bThumbHot = m_rcThumb.PtInRect(point) ? TRUE : FALSE;
    // A press on the thumb becomes a drag with the first move after it.
    if (m_bThumbGrabbed) m_bThumbDragging = TRUE;
    const bool bWasArrowHot = m_bLeftArrowHot || m_bRightArrowHot || m_bUpArrowHot || m_bDownArrowHot;
    const bool bArrowHot = ReadHotArrows(point);
    // Setting a running timer again restarts it, so the check comes 80 milliseconds after the last
    // move over an arrow.
    if (bArrowHot) SetTimer(IDT_ARROW_HOT, 80);
    if (bArrowHot != bWasArrowHot) Invalidate(TRUE);
    if (m_bThumbDragging) {
        // The thumb is centred on the pointer wherever it was grabbed. The position must be worked
        // out before it is reported.
        CentreThumbOn(point);
        SetPositionFromThumb();
        Notify(SB_THUMB_TRACK_CODE, m_nPosition);
        Invalidate(FALSE);
    }
    if (m_bThumbHot != bWasThumbHot) {
        Invalidate(TRUE);
        SetTimer(IDT_THUMB_HOT, 50);
    }
    Default();
}

void CScrollBarCore::OnMouseLeave() {
    m_bMouseInside = false;
    m_bButtonDown = FALSE;
    Invalidate(FALSE);
}

// The two press timers drive scrolling while an arrow is held; the two hot timers poll the
// pointer, so that highlights go out even when no mouse move tells of its leaving.
void CScrollBarCore::OnTimer(UINT_PTR nIDEvent) {
    const CPoint point = CursorInClient();
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    ScreenToClient(&rcWindow);
    switch (nIDEvent) {
    // Used once for each press: after the delay it hands over to the repeat timer, provided the
    // arrow is still held.
    case IDT_DELAY:
        KillTimer(IDT_DELAY);
        if (FirstPressed() || SecondPressed()) {
            SetTimer(IDT_REPEAT, 50);
            Invalidate(TRUE);
        }
        break;
    case IDT_REPEAT:
        if (FirstPressed()) ScrollFirst();
        if (SecondPressed()) ScrollSecond();
        // Leaving the window clears the pressed flags, which ends the repeat below; coming back
        // with the button still down does not resume it. The steps above come first, so this tick
        // may still scroll.
        if (!rcWindow.PtInRect(point)) {
            m_bLeftArrowPressed = m_bRightArrowPressed = m_bUpArrowPressed = m_bDownArrowPressed = FALSE;
        }
        if (!FirstPressed() && !SecondPressed()) {
            KillTimer(IDT_REPEAT);
            Invalidate(TRUE);
        }
        break;
    case IDT_THUMB_HOT:
        // m_rcThumb comes from the last painting. When the span has become 0 it is empty, so the
        // highlight goes out here too.
        if (!m_rcThumb.PtInRect(point)) {
            m_bThumbHot = FALSE;
            KillTimer(IDT_THUMB_HOT);
            ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
            Invalidate(TRUE);
        }
        break;
    case IDT_ARROW_HOT:
        if (!ReadHotArrows(point)) {
            KillTimer(IDT_ARROW_HOT);
            Invalidate(TRUE);
        }
        break;
    default:
        break;
    }
    Default();
}

BOOL CScrollBarCore::OnSetCursor(CWnd*, UINT, UINT) {
    if (m_bThumbHot && m_hHandCursor != nullptr)
        ::SetCursor(m_hHandCursor);
    else
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    // TRUE ends the handling, so the default procedure does not replace the cursor just set.
    return TRUE;
}

// Takes the keys before they are dispatched, so a dialog does not use the arrows to move the
// focus. Only the two arrows along the bar's direction count, with Home and End; other keys go on
// to the base class.
BOOL CScrollBarCore::PreTranslateMessage(MSG* pMsg) {
    if (pMsg != nullptr && pMsg->message == WM_KEYDOWN) {
        const UINT nKey = (UINT)pMsg->wParam;
        const UINT nForward = m_bHorizontal ? VK_RIGHT : VK_DOWN;
        const UINT nBack = m_bHorizontal ? VK_LEFT : VK_UP;
        if (nKey == nForward || nKey == nBack || nKey == VK_HOME || nKey == VK_END) {
            UpdateThumbPosition();
            if (nKey == nForward) {
                ScrollSecond();
            } else if (nKey == nBack) {
                ScrollFirst();
            } else if (nKey == VK_HOME) {
                // ScrollFirst leaves 0 as it is, moves the thumb there and sends the line code,
                // which carries no position.
                m_nPosition = 0;
                ScrollFirst();
            } else {
                // The end is the span, and ScrollSecond does not go past it.
                m_nPosition = m_nSpan;
                ScrollSecond();
            }
            return TRUE;
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------
// CSkinScrollBar

BEGIN_MESSAGE_MAP(CSkinScrollBar, CScrollBarCore)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CSkinScrollBar::CSkinScrollBar() {}
CSkinScrollBar::~CSkinScrollBar() {}

// CreateBar comes before the pictures because it settles the direction that chooses them, and the
// frame sizes are taken last, from those pictures. The bar has no size until RectifyPos is called.
// The alternative thumb exists for vertical bars alone.
BOOL CSkinScrollBar::CreateNoSize(DWORD dwStyle, CWnd* pParent, UINT nID, bool bAlternativeThumb,
                                  bool bFillFromParent, COLORREF crFill) {
    m_crFill = crFill;
    m_bFillFromParent = bFillFromParent;
    SetDefaultCursor();
    if (!CreateBar(dwStyle, pParent, nID)) return FALSE;
    HINSTANCE hModule = GetSkinModule();
    if (m_bHorizontal) {
        m_ImageFirstArrow.SetLoadInfo(IDB_SCROLL_H_LEFT, hModule);
        m_ImageSecondArrow.SetLoadInfo(IDB_SCROLL_H_RIGHT, hModule);
        m_ImageTrack.SetLoadInfo(IDB_SCROLL_H_TRACK, hModule);
        m_ImageThumb.SetLoadInfo(IDB_SCROLL_H_THUMB, hModule);
    } else {
        m_ImageFirstArrow.SetLoadInfo(IDB_SCROLL_V_UP, hModule);
        m_ImageSecondArrow.SetLoadInfo(IDB_SCROLL_V_DOWN, hModule);
        m_ImageTrack.SetLoadInfo(IDB_SCROLL_V_TRACK, hModule);
        m_ImageThumb.SetLoadInfo(bAlternativeThumb ? IDB_SCROLL_V_THUMB_ALT : IDB_SCROLL_V_THUMB, hModule);
    }
    TakeFrameSizes();
    return TRUE;
}

CSkinImageEX* CSkinScrollBar::Image(enPiece ePiece) {
    switch (ePiece) {
    case PieceTrack: return &m_ImageTrack;
    case PieceThumb: return &m_ImageThumb;
    case PieceFirstArrow: return &m_ImageFirstArrow;
    default: return &m_ImageSecondArrow;
    }
}

CSize CSkinScrollBar::PieceSize(enPiece ePiece) {
    CImageHandleEX Handle(Image(ePiece));
    // A picture that cannot be loaded counts as empty: its arrow or thumb takes no room and its
    // track is not tiled.
    if (!Handle.IsResourceValid()) return CSize(0, 0);
    return CSize(Handle->GetWidth(), Handle->GetHeight());
}

void CSkinScrollBar::DrawPiece(CDC* pDC, enPiece ePiece, const CRect& rcDest, int xSrc, int ySrc, int cxSrc,
                               int cySrc) {
    CImageHandleEX Handle(Image(ePiece));
    if (!Handle.IsResourceValid()) return;
    // Keyed and unscaled: never read past the picture.
    int cx = rcDest.Width() < cxSrc ? rcDest.Width() : cxSrc;
    int cy = rcDest.Height() < cySrc ? rcDest.Height() : cySrc;
    // Cuts the piece at the picture's edge: at source 32 in a picture 48 wide, a width of 20
    // becomes 16. A source beyond the edge gives a negative width, which the test below rejects.
    if (xSrc + cx > Handle->GetWidth()) cx = Handle->GetWidth() - xSrc;
    if (ySrc + cy > Handle->GetHeight()) cy = Handle->GetHeight() - ySrc;
    if (cx <= 0 || cy <= 0) return;
    Handle->AlphaDrawImage(pDC, rcDest.left, rcDest.top, cx, cy, xSrc, ySrc, KEY_COLOR);
}

// Along a horizontal bar this is the window's width; for a vertical bar it is the thickness, which
// is the arrow picture's full width because its frames are stacked.
int CSkinScrollBar::GetScrollWidth() {
    if (m_bHorizontal && m_hWnd != nullptr) {
        CRect rc;
        GetClientRect(&rc);
        return rc.Width();
    }
    return PieceSize(PieceFirstArrow).cx;
}

// The height of a vertical bar is its window's; for a horizontal bar it is the thickness, read
// from the arrow picture, whose frames lie side by side.
int CSkinScrollBar::GetScrollHeight() {
    if (!m_bHorizontal && m_hWnd != nullptr) {
        CRect rc;
        GetClientRect(&rc);
        return rc.Height();
    }
    return PieceSize(PieceFirstArrow).cy;
}

// Everything is drawn into a bitmap and copied in one go; as OnEraseBkgnd erases nothing, the bar
// does not flicker.
void CSkinScrollBar::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    m_rcClient = rc;
    if (rc.Width() <= 0 || rc.Height() <= 0) return;
    CDC MemDC;
    CBitmap Bitmap;
    if (!MemDC.CreateCompatibleDC(&dc) || !Bitmap.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height())) return;
    CBitmap* pOld = MemDC.SelectObject(&Bitmap);
    COLORREF crFill = m_crFill;
    // The colour is read from the parent's top-left pixel at each painting, so it follows a change
    // of the parent's background.
    if (m_bFillFromParent) {
        if (HWND hParent = ::GetParent(m_hWnd)) {
            HDC hParentDC = ::GetDC(hParent);
            crFill = ::GetPixel(hParentDC, 0, 0);
            ::ReleaseDC(hParent, hParentDC);
        }
    }
    MemDC.FillSolidRect(&rc, crFill);
    MemDC.SetBkMode(TRANSPARENT);
    if (m_bHorizontal)
        DrawHorizontal(&MemDC, m_rcLeftArrow, m_rcRightArrow, m_bLeftArrowHot, m_bRightArrowHot);
    else
        DrawHorizontal(&MemDC, m_rcUpArrow, m_rcDownArrow, m_bUpArrowHot, m_bDownArrowHot);
    dc.BitBlt(0, 0, rc.Width(), rc.Height(), &MemDC, 0, 0, SRCCOPY);
    // The bitmap must be out of the DC before the two are destroyed, since a selected bitmap
    // cannot be deleted.
    MemDC.SelectObject(pOld);
}

// ---------------------------------------------------------------------------
// CTransScrollBar

BEGIN_MESSAGE_MAP(CTransScrollBar, CScrollBarCore)
    ON_WM_CREATE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CTransScrollBar::CTransScrollBar() : m_bAttributeSet(false), m_nAlpha(255) {}
CTransScrollBar::~CTransScrollBar() {}

// Must come before CreateNoSize, which refuses to work without it. It may be called again: old
// pictures are destroyed before new ones are loaded. The two arrays are matched by index, so their
// order must stay the same.
void CTransScrollBar::SetSkinAttribute(tagScrollBarAttr& Attr) {
    CPngImage* images[4] = {&m_ImageThumb, &m_ImageTrack, &m_ImageFirstArrow, &m_ImageSecondArrow};
    const wchar_t* names[4] = {Attr.pszThumbName, Attr.pszTrackName, Attr.pszFirstArrow, Attr.pszSecondArrow};
    for (int i = 0; i < 4; ++i) {
        if (!images[i]->IsNull()) images[i]->DestroyImage();
        images[i]->LoadImageW(Attr.hResInstance, names[i]);
    }
    m_bHorizontal = !Attr.bVertical;
    TakeFrameSizes();
    m_bAttributeSet = true;
}

BOOL CTransScrollBar::CreateNoSize(DWORD dwStyle, CWnd* pParent, UINT nID, bool bFillFromParent, COLORREF crFill) {
    if (!m_bAttributeSet) return FALSE;
    m_crFill = crFill;
    m_bFillFromParent = bFillFromParent;
    SetDefaultCursor();
    // The style has the last word on the direction, over the attributes, so the frames are
    // measured again for it. This is done before the window exists, so that messages during
    // creation find the right sizes.
    m_bHorizontal = (dwStyle & SBS_VERT) == 0;
    TakeFrameSizes();
    return CreateBar(dwStyle, pParent, nID) ? TRUE : FALSE;
}

// Values are brought into 0 to 255: -5 becomes 0 and 300 becomes 255. At 0 OnPaint draws nothing,
// and at 255 the pictures are drawn without the extra blending.
void CTransScrollBar::SetAlpha(int nAlpha) {
    m_nAlpha = nAlpha < 0 ? 0 : (nAlpha > 255 ? 255 : nAlpha);
    if (m_hWnd != nullptr) Invalidate(FALSE);
}

// Also runs when an existing window is subclassed, where no WM_CREATE reaches OnCreate.
void CTransScrollBar::PreSubclassWindow() {
    CScrollBarCore::PreSubclassWindow();
    CPaintHooker::Hook(m_hWnd);
}

int CTransScrollBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CScrollBarCore::OnCreate(lpCreateStruct) == -1) return -1;
    CPaintHooker::Hook(m_hWnd);
    return 0;
}

CPngImage* CTransScrollBar::Image(enPiece ePiece) {
    switch (ePiece) {
    case PieceTrack: return &m_ImageTrack;
    case PieceThumb: return &m_ImageThumb;
    case PieceFirstArrow: return &m_ImageFirstArrow;
    default: return &m_ImageSecondArrow;
    }
}

CSize CTransScrollBar::PieceSize(enPiece ePiece) {
    CPngImage* p = Image(ePiece);
    return CSize(p->GetWidth(), p->GetHeight());
}

void CTransScrollBar::DrawPiece(CDC* pDC, enPiece ePiece, const CRect& rcDest, int xSrc, int ySrc, int cxSrc,
                                int cySrc) {
    CPngImage* p = Image(ePiece);
    if (p->IsNull()) return;
    // The track's pieces keep their size; other parts scale into place.
    if (m_nAlpha >= 255)
        p->DrawImage(pDC, rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height(), xSrc, ySrc, cxSrc, cySrc);
    else
        p->GetImage()->AlphaBlend(pDC->GetSafeHdc(), rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height(), xSrc,
                                  ySrc, cxSrc, cySrc, (BYTE)m_nAlpha, AC_SRC_OVER);
}

// Along the bar this is the window's width, 0 before creation; across it is the width of the arrow
// picture, 0 until the attributes are set.
int CTransScrollBar::GetScrollWidth() {
    if (m_bHorizontal) {
        if (m_hWnd == nullptr) return 0;
        CRect rc;
        GetClientRect(&rc);
        return rc.Width();
    }
    return m_bAttributeSet ? m_ImageFirstArrow.GetWidth() : 0;
}

int CTransScrollBar::GetScrollHeight() {
    if (!m_bHorizontal) {
        if (m_hWnd == nullptr) return 0;
        CRect rc;
        GetClientRect(&rc);
        return rc.Height();
    }
    return m_bAttributeSet ? m_ImageFirstArrow.GetHeight() : 0;
}

// Draws straight onto the window without a buffer or a fill, so whatever lies beneath shows
// through the clear parts of the pictures.
void CTransScrollBar::OnPaint() {
    CPaintDC dc(this);
    // The paint DC is made before this test on purpose: it validates the window, and without it
    // WM_PAINT would keep coming.
    if (m_nAlpha == 0 || !m_bAttributeSet) return;
    GetClientRect(&m_rcClient);
    dc.SetBkMode(TRANSPARENT);
    if (m_bHorizontal)
        DrawHorizontal(&dc, m_rcLeftArrow, m_rcRightArrow, m_bLeftArrowHot, m_bRightArrowHot);
    else
        DrawHorizontal(&dc, m_rcUpArrow, m_rcDownArrow, m_bUpArrowHot, m_bDownArrowHot);
}

// The flat bar functions are taken from comctl32 (its import library lacks
// them).
void HideFlatScrollBars(HWND hWnd) {
    // The loaded module is used where there is one. A library loaded here is not freed, because
    // the flat bars go on needing its code.
    HMODULE hComCtl = ::GetModuleHandleW(L"comctl32.dll");
    if (hComCtl == nullptr) hComCtl = ::LoadLibraryW(L"comctl32.dll");
    if (hComCtl == nullptr) return;
    typedef BOOL(WINAPI * PFN_INIT)(HWND);
    typedef BOOL(WINAPI * PFN_PROP)(HWND, UINT, INT_PTR, BOOL);
    typedef BOOL(WINAPI * PFN_ENABLE)(HWND, int, UINT);
    PFN_INIT pfnInit = (PFN_INIT)(void*)::GetProcAddress(hComCtl, "InitializeFlatSB");
    PFN_PROP pfnProp = (PFN_PROP)(void*)::GetProcAddress(hComCtl, "FlatSB_SetScrollProp");
    PFN_ENABLE pfnEnable = (PFN_ENABLE)(void*)::GetProcAddress(hComCtl, "FlatSB_EnableScrollBar");
    // Without all three functions the window is left as it was.
    if (pfnInit == nullptr || pfnProp == nullptr || pfnEnable == nullptr) return;
    // Has to come first: the other flat bar functions work on a window prepared by this call. The
    // two sizes of the vertical bar are then set to 0 and the arrows of both bars disabled.
    pfnInit(hWnd);
    pfnProp(hWnd, WSB_PROP_CXVSCROLL, 0, FALSE);
    pfnProp(hWnd, WSB_PROP_CYVSCROLL, 0, FALSE);
    pfnEnable(hWnd, SB_BOTH, ESB_DISABLE_BOTH);
}
