/*
 * Paints the table view of a game window and runs its overlays: flying gifts, a rising text
 * message and the match sign-up panel. State setters store a value and call UpdateGameView, which
 * widens the dirty rectangle and invalidates the window; OnPaint then calls DrawGameView for the
 * table and DrawOverlays for what lies above it. When a CThreadDraw object was passed in, OnPaint
 * draws nothing and OnCreate, OnSize and OnDestroy start, pace and end that thread instead. Four
 * window timers, handled in OnTimer, advance the animations and ask for the next repaint. The
 * message's stay counter, the match texts and the prize tip are shared by all views of the
 * process, while the site, avatar and shop pointers may be null and are checked before use.
 */
#include "GameFrameView.h"
#include <stdlib.h>
#include <algorithm>
#include "DlgPrizeTip.h"
#include "TableCoreExport.h"
#include "components/courier/Courier.h"
#include "components/courier/HintMsgBox.h"
#include "controls/SkinResourceManager.h"
#include "res/resource.h"
#include "videodesk/VideoServiceManager.h"

namespace {

const COLORREF VIEW_BACK_COLOR = RGB(0, 0, 150);  // 0x960000
// In client coordinates. A message starts near the bottom edge and climbs until its top reaches
// 160; the left and right edges fix the width at which the text wraps.
const CRect SCROLL_BOX(214, 160, 565, 400);
const int SCROLL_IMAGE_HEIGHT = 87;  // without "Scroll_Msg_back"
// Counted in ticks of the 30 ms scroll timer. The text goes on tick 201, so it rests for about 6
// seconds.
const int SCROLL_STAY_TICKS = 200;
// Pixels a gift covers per 100 ms tick along the longer axis, until SetPresentControlInfo sets
// another speed.
const UINT PRESENT_SPEED = 30;
// Milliseconds after the first SetScoreOrder call during which new orders are stored without a
// repaint.
const DWORD SCORE_ORDER_DELAY = 8000;

// Ticks the scroll message has stayed at the top, for every view.
int g_nScrollStayCount = 0;
// The match texts, for every view.
wchar_t g_szMatchGameType[256] = L"";
// The getters return pointers to these buffers, so a later call from another view overwrites the
// text an earlier caller still holds.
wchar_t g_szMatchPromotionType[256] = L"";

// Made by the first ShowPrizeMsg call and reused from then on; GetPrizeTip returns null before
// that.
CDlgPrizeTip* g_pPrizeTip = nullptr;

}  // namespace

// "/VideoGame:" of the command line, split at blanks, names case kept.
BYTE CGameFrameView::ReadVideoGameFlag(const wchar_t* pszCommandLine) {
    // Takes one blank-separated word per round and stops at the first one that carries the key, so
    // a later duplicate has no effect.
    const wchar_t* pszCursor = pszCommandLine;
    const wchar_t szKey[] = L"/VideoGame:";
    const size_t nKey = wcslen(szKey);
    while (pszCursor != nullptr && *pszCursor != 0) {
        while (*pszCursor == L' ') pszCursor++;
        // For the last word there is no blank and pszEnd is null. The cursor then becomes null
        // too, which ends the loop.
        const wchar_t* pszEnd = wcschr(pszCursor, L' ');
        size_t nLength = pszEnd != nullptr ? (size_t)(pszEnd - pszCursor) : wcslen(pszCursor);
        // The strict comparison demands at least one character after the colon, so a bare
        // "/VideoGame:" counts as not given.
        if (nLength > nKey && wcsncmp(pszCursor, szKey, nKey) == 0) {
            CString strValue(pszCursor + nKey, (int)(nLength - nKey));
            // Every non-zero number becomes 1: "/VideoGame:5" gives 1, while "/VideoGame:0" and
            // "/VideoGame:abc" give 0.
            return _wtol(strValue) != 0 ? 1 : 0;
        }
        pszCursor = pszEnd;
    }
    return 0;
}

namespace {

// The executable's name up to its first '.'.
CString ProgramName() {
    // A path such as C:\Games\Table.v2.exe gives "Table", because the cut is made at the first dot
    // and not at the extension.
    wchar_t szPath[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, szPath, MAX_PATH);
    // Ends the text even if the path was cut off at MAX_PATH.
    szPath[MAX_PATH - 1] = 0;
    const wchar_t* pszName = wcsrchr(szPath, L'\\');
    pszName = pszName != nullptr ? pszName + 1 : szPath;
    CString strName = pszName;
    int nDot = strName.Find(L'.');
    if (nDot >= 0) strName = strName.Left(nDot);
    return strName;
}

// Does nothing for an image that is already loaded. A failed load leaves the image null, so the
// drawing code tests IsNull before it uses a size.
void LoadPng(CPngImage& Image, const wchar_t* pszName) {
    if (Image.IsNull()) Image.LoadImageW(GetTableCoreInstance(), pszName);
}

// One digit cell of a ten-digit strip.
void DrawDigit(CPngImage& Strip, CDC* pDC, int x, int y, int nDigit) {
    // The cells must be equally wide and ordered 0 to 9, since the digit itself picks the source
    // x. With a strip 200 wide, digit 7 is read from x = 140.
    int cx = Strip.GetWidth() / 10, cy = Strip.GetHeight();
    Strip.DrawImage(pDC, x, y, cx, cy, nDigit * cx, 0);
}

// Zero counts as one digit, so it is still drawn. The largest WORD, 65535, gives 5.
int DigitCount(WORD wNumber) {
    int n = 1;
    while (wNumber >= 10) {
        wNumber /= 10;
        n++;
    }
    return n;
}

// A number from x, digits left to right, each cx wide.
void DrawNumber(CPngImage& Strip, CDC* pDC, int x, int y, WORD wNumber) {
    int n = DigitCount(wNumber), cx = Strip.GetWidth() / 10;
    // Digits are peeled off from the right, so drawing starts at the last cell. For 42 at x = 100
    // with cells 12 wide, the 2 goes to 112 and then the 4 to 100.
    for (int i = n - 1; i >= 0; i--) {
        DrawDigit(Strip, pDC, x + i * cx, y, wNumber % 10);
        wNumber /= 10;
    }
}

}  // namespace

// The values stand in the class. These definitions give the constants storage, which is needed
// wherever one is bound to a reference or has its address taken.
const int CGameFrameView::m_nXFace;
const int CGameFrameView::m_nYFace;
const int CGameFrameView::m_nXTimer;
const int CGameFrameView::m_nYTimer;
const int CGameFrameView::m_nXBorder;
const int CGameFrameView::m_nYBorder;

// The two match buttons are children of this view, so their clicks arrive here as WM_COMMAND with
// their control IDs.
BEGIN_MESSAGE_MAP(CGameFrameView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_COMMAND(IDC_MATCH_CONTINUE, OnBnClickedContinue)
    ON_COMMAND(IDC_MATCH_QUIT, OnBnClickedQuit)
END_MESSAGE_MAP()

CGameFrameView::CGameFrameView(bool bDoubleBuffer, UINT uColorCount, CThreadDraw* pThreadDraw)
    : m_cbVideoGame(ReadVideoGameFlag(GetCommandLineW())),
      m_cbTimerUpdate(1),
      m_rcScroll(SCROLL_BOX),
      m_rcScrollDirty(0, 0, 0, 0),
      m_nScrollOffset(0),
      m_cbMatchTurnCount(0),
      m_cbMatchGameCount(0),
      m_cbScoreOut(1),
      m_lMatchBaseMultiple(0),
      m_wLineUserCount(0),
      m_nLineOffset(0),
      m_nDotCount(0),
      m_cbDotDirection(1),
      m_cbShowMatchLine(0),
      m_wUserCount(0),
      m_wUserOrder(0),
      m_pIAvatarView(nullptr),
      m_pIShopManager(nullptr),
      m_pGameFrameControl(nullptr),
      m_pViewSite(nullptr),
      m_RankManagerModule(L"Courier.dll", L"CreateGameRankManager", &IID_IGameRankManager, VER_IGameRankManager),
      m_bDoubleBuffer(bDoubleBuffer),
      m_uColorCount(uColorCount),
      m_pThreadDraw(pThreadDraw),
      m_uBackImageID(0),
      m_uCenterImageID(0),
      m_sizeBackSize(0, 0),
      m_rcDirty(0, 0, 0, 0),
      m_bReDraw(false),
      m_bCommonImages(false),
      m_bMatchImages(false),
      m_wMovePresentCount(0),
      m_uPresentSpeed(PRESENT_SPEED),
      m_dwFirstScoreOrder(0) {
    memset(m_ptName, 0, sizeof(m_ptName));
    memset(m_ptFace, 0, sizeof(m_ptFace));
    memset(m_ptTimer, 0, sizeof(m_ptTimer));
    memset(m_ptReady, 0, sizeof(m_ptReady));
    memset(m_wUserTimer, 0, sizeof(m_wUserTimer));
    memset(m_pUserData, 0, sizeof(m_pUserData));
    memset(m_cbTrusteeship, 0, sizeof(m_cbTrusteeship));
    // A wMoveCount of 0 marks a free gift slot, so clearing the array frees them all.
    memset(m_MovePresent, 0, sizeof(m_MovePresent));
    // A negative height asks for the character height without internal leading. SetScrollMessage
    // measures with this font and DrawScrollMessage draws with it, so both wrap the text alike.
    m_ScrollFont.CreateFont(-17, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"宋体");
    m_ViewFont.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"宋体");
}

CGameFrameView::~CGameFrameView() {
    // The window has to go while this class's message map is still in force. Left to the base
    // destructor, WM_DESTROY would no longer reach OnDestroy and the draw thread would not be
    // ended.
    if (GetSafeHwnd() != nullptr) DestroyWindow();
    m_RankManagerModule.FreeComponent();
}

bool CGameFrameView::Release() {
    // The object deletes itself, so it must have been created with new, and the caller must not
    // touch the pointer after this call.
    if (IsValid()) delete this;
    return true;
}

bool CGameFrameView::IsValid() { return ZQIsValidAddress(this, sizeof(CGameFrameView), true); }

void* CGameFrameView::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(IGameFrameView, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE_IZQUNKNOWN(IGameFrameView, Guid, dwQueryVer);
    return nullptr;
}

// Registers a window class only if the caller named none. CS_DBLCLKS is what makes Windows send
// double-click messages to the view.
BOOL CGameFrameView::PreCreateWindow(CREATESTRUCT& cs) {
    // No background brush: the view paints every pixel itself.
    if (cs.lpszClass == nullptr)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
    return CWnd::PreCreateWindow(cs);
}

int CGameFrameView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    ::SetClassLongPtrW(m_hWnd, GCLP_HBRBACKGROUND, 0);
    // Started only after the base class has accepted the window, because a return of -1 above
    // cancels the creation.
    if (m_pThreadDraw != nullptr) m_pThreadDraw->BeginThread();
    for (WORD i = 0; i < MAX_VIEW_CHAIR; i++) {
        m_PresentControl[i].CreateControl(this);
        HWND hPresent = m_PresentControl[i].GetSafeHwnd();
        // A provisional place and size; SetPresentControlInfo later moves each control to its
        // chair.
        if (hPresent != nullptr) ::MoveWindow(hPresent, 0, 0, 100, 100, FALSE);
    }
    m_uPresentSpeed = PRESENT_SPEED;
    // The level file is chosen by the executable's name. If the component can't be loaded the view
    // still opens, and GetLevelDescribe then returns an empty text.
    if (m_RankManagerModule.LoadComponent()) m_RankManagerModule.m_pInterface->LoadLevelFile(ProgramName(), true);
    return 0;
}

void CGameFrameView::OnDestroy() {
    // The window still exists during WM_DESTROY, so the thread is ended before its drawing target
    // disappears.
    if (m_pThreadDraw != nullptr) m_pThreadDraw->EndThread();
    CWnd::OnDestroy();
}

void CGameFrameView::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // A size with a zero side, or one wider than the primary screen, is ignored, and the layout
    // made for the last good size stays.
    if (cx == 0 || cy == 0 || cx > GetSystemMetrics(SM_CXSCREEN)) return;
    // The layout must come first, so that the repaint asked for below uses the new positions.
    RectifyGameView(cx, cy);
    if (m_pThreadDraw != nullptr) {
        m_pThreadDraw->SetClientRange(cx, cy);
        if (nType == SIZE_MINIMIZED) m_pThreadDraw->SuspendDrawThread();
        else m_pThreadDraw->ResumeDrawThread();
    } else {
        UpdateGameView(nullptr);
    }
}

// TRUE tells Windows the background is done. Erasing here would flash before OnPaint copies the
// finished picture.
BOOL CGameFrameView::OnEraseBkgnd(CDC*) { return TRUE; }

// Keeps two records of what is stale: m_rcDirty for the back buffer and the window's own invalid
// region for the copy to the screen. A null pRect means the whole client area.
void CGameFrameView::UpdateGameView(const CRect* pRect) {
    CRect rcUpdate;
    if (pRect != nullptr) rcUpdate = *pRect;
    else if (GetSafeHwnd() != nullptr) GetClientRect(&rcUpdate);
    // A null pRect before the window exists leaves rcUpdate empty, so setters may be called early
    // without effect here.
    if (rcUpdate.IsRectEmpty()) return;
    // The union is one enclosing rectangle: (0,0,10,10) and (50,50,60,60) make (0,0,60,60), so two
    // distant small updates redraw all that lies between them.
    if (m_rcDirty.IsRectEmpty()) m_rcDirty = rcUpdate;
    else m_rcDirty.UnionRect(&m_rcDirty, &rcUpdate);
    // Without this mark OnPaint would only copy the old buffer to the screen again.
    m_bReDraw = true;
    if (GetSafeHwnd() != nullptr) InvalidateRect(&rcUpdate, FALSE);
}

// Takes a width and a height, not a right and bottom edge. An empty or negative size is reported
// through AssertCode and then ignored.
void CGameFrameView::UpdateGameView(int x, int y, int cx, int cy) {
    AssertCode(cx > 0 && cy > 0, L"GameFrameView", __LINE__);
    if (cx <= 0 || cy <= 0) return;
    CRect rcUpdate(x, y, x + cx, y + cy);
    UpdateGameView(&rcUpdate);
}

void CGameFrameView::LoadCommonImages() {
    // The flag is set after one attempt, even if an image failed to load, so resources are not
    // searched again at each paint.
    if (!m_bCommonImages) {
        LoadPng(m_ImageReady, L"READY");
        LoadPng(m_ImageTimer, L"USER_TIMER");
        LoadPng(m_ImageTimeBack, L"TIME_BACK");
        LoadPng(m_ImageArrow, L"ARROW");
        LoadPng(m_ImageTrusteeship, L"USER_TRUSTEESHIP");
        m_bCommonImages = true;
    }
    // Asked on every call, because the room type comes from m_pViewSite, which is null at first
    // and can be set after the common images were loaded.
    LoadMatchImages();
}

void CGameFrameView::LoadMatchImages() {
    if (m_bMatchImages || !IsMatchRoom()) return;
    LoadPng(m_ImageScrollBack, L"Scroll_Msg_back");
    LoadPng(m_ImageRate, L"RATE");
    // Both sides of the rate use the same digit strip, held in two image objects.
    LoadPng(m_ImageRateNumberLeft, L"RATE_MUMBER1");
    LoadPng(m_ImageRateNumberRight, L"RATE_MUMBER1");
    LoadPng(m_ImageMatchLineBack, L"MATCH_LINE_BACK");
    LoadPng(m_ImageMatchLineStatus, L"MATCH_LINE_STATUS");
    m_bMatchImages = true;
}

void CGameFrameView::OnPaint() {
    // Must be constructed even when the thread does the drawing: BeginPaint validates the window,
    // and without it Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (m_pThreadDraw != nullptr) return;
    LoadCommonImages();

    CRect rcClient;
    GetClientRect(&rcClient);
    const int cx = rcClient.Width(), cy = rcClient.Height();
    if (cx <= 0 || cy <= 0) return;
    CRect rcClip;
    // Only this part of the window is invalid, so only this part is copied at the end.
    dc.GetClipBox(&rcClip);

    if (m_bDoubleBuffer) {
        if (m_BufferDC.GetSafeHdc() == nullptr || cx > m_sizeBackSize.cx || cy > m_sizeBackSize.cy) {
            // The buffer only grows, to the largest client size seen.
            CSize sizeNew(std::max((int)m_sizeBackSize.cx, cx), std::max((int)m_sizeBackSize.cy, cy));
            BITMAPINFO Info = {};
            Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            Info.bmiHeader.biWidth = sizeNew.cx;
            // A negative height makes the bitmap top-down, with row 0 at the top.
            Info.bmiHeader.biHeight = -sizeNew.cy;
            Info.bmiHeader.biPlanes = 1;
            // A colour count of 0 selects 16 bits per pixel.
            Info.bmiHeader.biBitCount = (WORD)(m_uColorCount == 0 ? 16 : m_uColorCount);
            Info.bmiHeader.biCompression = BI_RGB;
            void* pBits = nullptr;
            HBITMAP hBitmap = ::CreateDIBSection(dc.GetSafeHdc(), &Info, DIB_RGB_COLORS, &pBits, nullptr, 0);
            // Nothing has been changed yet, so the old buffer and the dirty mark survive and the
            // next paint tries again.
            if (hBitmap == nullptr) return;
            if (m_BufferDC.GetSafeHdc() == nullptr) {
                m_BufferDC.CreateCompatibleDC(&dc);
                m_BufferDC.SetBkMode(TRANSPARENT);
            }
            ::SelectObject(m_BufferDC.GetSafeHdc(), m_ViewFont.GetSafeHandle());
            ::SelectObject(m_BufferDC.GetSafeHdc(), hBitmap);
            // GDI can't delete a bitmap that is selected into a DC. Selecting the new one above
            // has released the old one, so this order must stay.
            m_BufferBitmap.DeleteObject();
            m_BufferBitmap.Attach(hBitmap);
            m_sizeBackSize = sizeNew;
            // A new bitmap holds none of the old picture, so the whole client area has to be
            // drawn, whatever was dirty before.
            m_rcDirty = rcClient;
            m_bReDraw = true;
        }
        if (m_bReDraw) {
            CRgn DirtyRgn;
            DirtyRgn.CreateRectRgnIndirect(&m_rcDirty);
            // DrawGameView may paint the full view, but only pixels inside the dirty rectangle
            // change. The DC keeps its own copy of the region.
            m_BufferDC.SelectClipRgn(&DirtyRgn);
            m_BufferDC.FillSolidRect(0, 0, cx, cy, VIEW_BACK_COLOR);
            DrawGameView(&m_BufferDC, cx, cy);
            DrawOverlays(&m_BufferDC, cx, cy);
            m_BufferDC.SelectClipRgn(nullptr);
            // Cleared only after drawing; from here on, the buffer matches the state and further
            // paints are plain copies.
            m_rcDirty.SetRectEmpty();
            m_bReDraw = false;
        }
        dc.BitBlt(rcClip.left, rcClip.top, rcClip.Width(), rcClip.Height(), &m_BufferDC, rcClip.left, rcClip.top,
                  SRCCOPY);
        return;
    }

    // Without double buffering the whole view is drawn afresh for each paint, into a temporary
    // bitmap so that the half-finished picture is not seen.
    CDC MemoryDC;
    CBitmap MemoryBitmap;
    if (!MemoryDC.CreateCompatibleDC(&dc) || !MemoryBitmap.CreateCompatibleBitmap(&dc, cx, cy)) return;
    CBitmap* pOldBitmap = MemoryDC.SelectObject(&MemoryBitmap);
    CFont* pOldFont = MemoryDC.SelectObject(&m_ViewFont);
    MemoryDC.SetBkMode(TRANSPARENT);
    MemoryDC.FillSolidRect(0, 0, cx, cy, VIEW_BACK_COLOR);
    DrawGameView(&MemoryDC, cx, cy);
    DrawOverlays(&MemoryDC, cx, cy);
    dc.BitBlt(rcClip.left, rcClip.top, rcClip.Width(), rcClip.Height(), &MemoryDC, rcClip.left, rcClip.top, SRCCOPY);
    // The font and bitmap are taken out of the DC before the local objects are destroyed, since
    // GDI objects must not be deleted while selected.
    MemoryDC.SelectObject(pOldFont);
    MemoryDC.SelectObject(pOldBitmap);
}

// The order sets what covers what: the match panel lies over the scroll message, which lies over
// the gifts.
void CGameFrameView::DrawOverlays(CDC* pDC, int nWidth, int nHeight) {
    DrawMovePresents(pDC);
    DrawScrollMessage(pDC);
    DrawMatchLineInfo(pDC, nWidth, nHeight);
}

void CGameFrameView::DrawMovePresents(CDC* pDC) {
    for (int i = 0; i < MAX_MOVE_PRESENT; i++) {
        const tagMovePresent& Present = m_MovePresent[i];
        // The second test also guards the image array below. A gift with a higher index flies
        // without a picture, but its effect still plays on arrival.
        if (Present.wMoveCount == 0 || Present.cbPresentImage >= MAX_MOVE_PRESENT) continue;
        CPngImage& Image = m_ImageMovePresent[Present.cbPresentImage];
        if (Image.IsNull()) {
            CString strName;
            // Resource names count from 1, so image 0 loads MOVE_GIFT1. Each picture is loaded
            // when it is first drawn, and tried again at the next paint if that failed.
            strName.Format(L"MOVE_GIFT%d", Present.cbPresentImage + 1);
            Image.LoadImageW(GetTableCoreInstance(), strName);
        }
        if (Image.IsNull()) continue;
        // The stored position is the centre of the picture, as GetPresentCentre delivers it.
        Image.DrawImage(pDC, Present.nXPos - Image.GetWidth() / 2, Present.nYPos - Image.GetHeight() / 2);
    }
}

tagUserData* CGameFrameView::GetUserInfo(WORD wChairID) const {
    return wChairID < MAX_VIEW_CHAIR ? m_pUserData[wChairID] : nullptr;
}

WORD CGameFrameView::GetUserTimer(WORD wChairID) const {
    return wChairID < MAX_VIEW_CHAIR ? m_wUserTimer[wChairID] : 0;
}

void CGameFrameView::DrawUserFace(CDC* pDC, const tagUserData* pUserData, int nXPos, int nYPos, bool bOffLine,
                                  bool bFrame) {
    // Faces appear only after SetUserFaceRes has supplied an avatar view.
    if (pUserData == nullptr || m_pIAvatarView == nullptr) return;
    DWORD dwServerOption = m_pViewSite != nullptr ? m_pViewSite->GetServerOption() : 0;
    // In rooms that hide their users, a face is never drawn as off line.
    if (dwServerOption & SERVER_OPTION_HIDE_USER) bOffLine = false;
    m_pIAvatarView->DrawUserFace(pDC, nXPos, nYPos, pUserData->cbFaceID, pUserData->dwUserID,
                                 pUserData->cbCustomFaceVer, bOffLine, bFrame);
}

void CGameFrameView::DrawUserReady(CDC* pDC, int nXPos, int nYPos) {
    LoadCommonImages();
    if (m_ImageReady.IsNull()) return;
    m_ImageReady.DrawImage(pDC, nXPos - m_ImageReady.GetWidth() / 2, nYPos - m_ImageReady.GetHeight() / 2);
}

// Draws the time centred on the given point, with an arrow outside the edge that Direction names.
// A time of 0 or above wMaxTime draws nothing at all.
void CGameFrameView::DrawUserTimer(CDC* pDC, int nXPos, int nYPos, WORD wTime, enTimerDirection Direction,
                                   WORD wMaxTime) {
    if (wTime == 0 || wTime > wMaxTime) return;
    LoadCommonImages();
    if (m_ImageTimeBack.IsNull() || m_ImageTimer.IsNull()) return;
    const int nBackWidth = m_ImageTimeBack.GetWidth(), nBackHeight = m_ImageTimeBack.GetHeight();
    m_ImageTimeBack.DrawImage(pDC, nXPos - nBackWidth / 2, nYPos - nBackHeight / 2);

    const int w = m_ImageTimer.GetWidth() / 10, h = m_ImageTimer.GetHeight();
    const int n = DigitCount(wTime);
    // Places the last digit, and the loop then walks left. Neighbouring cells overlap by 5 pixels,
    // so the step is w - 5. With w = 25 and a time of 37, the 7 goes to nXPos - 5 and the 3 to
    // nXPos - 25.
    int x = n * (w - 5) / 2 + nXPos - w;
    const int y = nYPos - h / 2 + 8;
    for (int i = 0; i < n; i++) {
        DrawDigit(m_ImageTimer, pDC, x, y, wTime % 10);
        wTime /= 10;
        x += 5 - w;
    }

    if (Direction == TimerDirection_None || m_ImageArrow.IsNull()) return;
    // The arrow strip holds four frames in the order right, down, left, up, which is why the cases
    // below don't number them in sequence.
    const int fw = m_ImageArrow.GetWidth() / 4, fh = m_ImageArrow.GetHeight();
    int nFrame = 0, ax = nXPos, ay = nYPos;
    switch (Direction) {
        case TimerDirection_Left:
            // The side arrows line up with the bottom edge of the time plate, while the up and
            // down arrows are centred on its width.
            nFrame = 2;
            ax = nXPos - nBackWidth / 2 - fw;
            ay = nYPos + nBackHeight / 2 - fh;
            break;
        case TimerDirection_Right:
            nFrame = 0;
            ax = nXPos + nBackWidth / 2;
            ay = nYPos + nBackHeight / 2 - fh;
            break;
        case TimerDirection_Down:
            nFrame = 1;
            ax = nXPos - fw / 2;
            ay = nYPos + nBackHeight / 2;
            break;
        case TimerDirection_Up:
            nFrame = 3;
            ax = nXPos - fw / 2 - 3;
            ay = nYPos - nBackHeight / 2 - fh;
            break;
        default:
            break;
    }
    m_ImageArrow.DrawImage(pDC, ax, ay, fw, fh, nFrame * fw, 0);
}

void CGameFrameView::DrawUserTrusteeship(WORD wChairID, CDC* pDC, int nXPos, int nYPos) {
    if (wChairID >= MAX_VIEW_CHAIR || m_cbTrusteeship[wChairID] != 1) return;
    LoadCommonImages();
    if (!m_ImageTrusteeship.IsNull()) m_ImageTrusteeship.DrawImage(pDC, nXPos, nYPos);
}

bool CGameFrameView::IsUserTrusteeship(WORD wChairID) const {
    return wChairID < MAX_VIEW_CHAIR && m_cbTrusteeship[wChairID] != 0;
}

// The level is worked out from the user's experience. The global function needs its leading "::"
// because this method hides the name.
void CGameFrameView::DrawLevel(CDC* pDC, int nXPos, int nYPos, const tagUserData* pUserData) {
    if (pUserData == nullptr) return;
    ::DrawLevel(pDC, nXPos, nYPos, GetLevel(pUserData->dwExperience, nullptr), 6);
}

const wchar_t* CGameFrameView::GetLevelDescribe(INT64 lScore) {
    IGameRankManager* pRankManager = m_RankManagerModule.m_pInterface;
    const wchar_t* pszLevel = pRankManager != nullptr ? pRankManager->GetLevelName(lScore) : nullptr;
    // Never returns null, so callers can print the result directly.
    return pszLevel != nullptr ? pszLevel : L"";
}

// Without a site the genre is 0, and the match type below behaves the same way.
WORD CGameFrameView::GetGameGenre() { return m_pViewSite != nullptr ? m_pViewSite->GetGameGenre() : 0; }

DWORD CGameFrameView::GetMatchType() { return m_pViewSite != nullptr ? m_pViewSite->GetMatchType() : 0; }

bool CGameFrameView::IsMatchRoom() { return GetGameGenre() == GAME_GENRE_MATCH; }

void CGameFrameView::GetScoreOrder(WORD& wUserCount, WORD& wOrder) const {
    wUserCount = m_wUserCount;
    wOrder = m_wUserOrder;
}

void CGameFrameView::ShowUserInfoMenu(WORD wChairID) {
    if (wChairID >= MAX_VIEW_CHAIR || m_pUserData[wChairID] == nullptr) return;
    if (m_pGameFrameControl == nullptr || m_pGameFrameControl->GetSafeHwnd() == nullptr) return;
    DWORD dwUserID = m_pUserData[wChairID]->dwUserID;
    // SendMessage returns only after the frame control has handled the message. The user ID
    // travels in both parameters.
    m_pGameFrameControl->SendMessage(WM_SHOW_USER_MENU, dwUserID, dwUserID);
}

// Gives the centre of a chair's effect window in this view's client coordinates. The caller must
// have checked the chair, because it indexes the array directly; ShowPresent does so first.
bool CGameFrameView::GetPresentCentre(WORD wChairID, POINT& Centre) {
    HWND hPresent = m_PresentControl[wChairID].GetSafeHwnd();
    if (hPresent == nullptr || !::IsWindow(hPresent)) return false;
    CRect rcPresent;
    ::GetWindowRect(hPresent, &rcPresent);
    ScreenToClient(&rcPresent);
    Centre = rcPresent.CenterPoint();
    return true;
}

void CGameFrameView::ShowPresent(WORD wSourceChair, WORD wTargetChair, UINT uPresentIndex) {
    AssertCode(wSourceChair < MAX_VIEW_CHAIR && wTargetChair < MAX_VIEW_CHAIR, L"GameFrameView", __LINE__);
    if (wSourceChair >= MAX_VIEW_CHAIR || wTargetChair >= MAX_VIEW_CHAIR || GetSafeHwnd() == nullptr) return;
    POINT ptStart, ptEnd;
    if (!GetPresentCentre(wTargetChair, ptEnd) || !GetPresentCentre(wSourceChair, ptStart)) return;
    // Only one gift flies at a time; a request made during a flight is dropped, not queued.
    if (m_wMovePresentCount > 0) return;
    int nSlot = -1;
    for (int i = 0; i < MAX_MOVE_PRESENT && nSlot < 0; i++)
        if (m_MovePresent[i].wMoveCount == 0) nSlot = i;
    if (nSlot < 0) return;

    // With nothing to cross, as when a user gives to himself, the effect plays at once and neither
    // a slot nor the timer is used.
    if (ptStart.x == ptEnd.x && ptStart.y == ptEnd.y) {
        m_PresentControl[wTargetChair].StartPresentEffect((BYTE)uPresentIndex);
        ::SetWindowPos(m_PresentControl[wTargetChair].GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    }
    int nDistance = std::max(abs(ptEnd.x - ptStart.x), abs(ptEnd.y - ptStart.y));
    // From (100,100) to (400,250) the longer axis is 300, so at speed 30 the flight takes 10
    // steps, or about one second. The minimum of 1 matters, because a count of 0 would mean a free
    // slot.
    int nSteps = std::max(1, nDistance / (int)std::max(1u, m_uPresentSpeed));
    tagMovePresent& Present = m_MovePresent[nSlot];
    Present.wMoveCount = (WORD)std::min(nSteps, 0xFFFF);
    Present.wMoveIndex = 0;
    Present.nXStart = ptStart.x;
    Present.nYStart = ptStart.y;
    Present.nXEnd = ptEnd.x;
    Present.nYEnd = ptEnd.y;
    Present.nXPos = ptStart.x;
    Present.nYPos = ptStart.y;
    Present.wSourceChair = wSourceChair;
    Present.wTargetChair = wTargetChair;
    Present.cbPresentIndex = (BYTE)uPresentIndex;
    Present.cbPresentImage = (BYTE)uPresentIndex;
    // Started by the first flight only; OnMovePresentTimer stops the timer when none is left.
    if (++m_wMovePresentCount == 1) SetTimer(IDT_MOVE_PRESENT, 100, nullptr);
    UpdateGameView(nullptr);
}

void CGameFrameView::OnMovePresentTimer() {
    for (int i = 0; i < MAX_MOVE_PRESENT; i++) {
        tagMovePresent& Present = m_MovePresent[i];
        if (Present.wMoveCount == 0) continue;
        Present.wMoveIndex++;
        // Each position is worked out from the start point, not from the last one, so rounding
        // doesn't add up and the last step lands exactly on the end. Step 3 of 10 from 100 to 400
        // gives 190.
        Present.nXPos = Present.nXStart + (Present.nXEnd - Present.nXStart) * Present.wMoveIndex / Present.wMoveCount;
        Present.nYPos = Present.nYStart + (Present.nYEnd - Present.nYStart) * Present.wMoveIndex / Present.wMoveCount;
        if (Present.wMoveIndex < Present.wMoveCount) continue;
        CPresentEffectControl& Target = m_PresentControl[Present.wTargetChair];
        // The flight is over, so the effect now plays in the receiver's window, which is raised
        // above its siblings without taking the focus.
        Target.StartPresentEffect(Present.cbPresentIndex);
        ::SetWindowPos(Target.GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // Clears wMoveCount and so frees the slot; Present must not be read after this.
        memset(&Present, 0, sizeof(Present));
        if (m_wMovePresentCount > 0) m_wMovePresentCount--;
    }
    if (m_wMovePresentCount == 0) KillTimer(IDT_MOVE_PRESENT);
    UpdateGameView(nullptr);
}

void CGameFrameView::SetPresentControlInfo(WORD wChairID, int nXPos, int nYPos, int nWidth, int nHeight,
                                           UINT uSpeed) {
    if (wChairID >= MAX_VIEW_CHAIR) return;
    // A speed of 0 would never arrive.
    m_uPresentSpeed = std::max(1u, uSpeed);
    HWND hPresent = m_PresentControl[wChairID].GetSafeHwnd();
    if (hPresent == nullptr || GetSafeHwnd() == nullptr) return;
    CRect rcPresent(nXPos, nYPos, nXPos + nWidth, nYPos + nHeight);
    // Goes through screen coordinates because these suit a top-level effect window as they are;
    // only a child window needs the further conversion below.
    ClientToScreen(&rcPresent);
    // A child effect window takes its parent's client coordinates.
    HWND hParent = ::GetParent(hPresent);
    if ((::GetWindowLongW(hPresent, GWL_STYLE) & WS_CHILD) && hParent != nullptr)
        ::MapWindowPoints(nullptr, hParent, (POINT*)&rcPresent, 2);
    ::MoveWindow(hPresent, rcPresent.left, rcPresent.top, rcPresent.Width(), rcPresent.Height(), TRUE);
}

void CGameFrameView::ShowPresentMenu(WORD wChairID) {
    if (wChairID >= MAX_VIEW_CHAIR || m_pUserData[wChairID] == nullptr || m_pIShopManager == nullptr) return;
    tagUserData* pUserData = m_pUserData[wChairID];
    // The target is set before a menu opens, so a choice in it already has its receiver.
    m_pIShopManager->SetPresentTarget(pUserData);
    // If the menu doesn't open for the user alone, the user's video window is looked up and the
    // menu is tried once more with that control.
    if (m_pIShopManager->OpenPresentMenu(pUserData->dwUserID, nullptr)) return;
    CVideoServiceManager* pVideoManager = CVideoServiceManager::m_pVideoServiceManager;
    if (pVideoManager == nullptr) return;
    for (WORD i = 0; i < VIDEO_CONTROL_COUNT; i++) {
        CVideoServiceControl* pControl = pVideoManager->GetVideoServiceControl(i);
        if (pControl != nullptr && pControl->m_dwUserID == pUserData->dwUserID) {
            m_pIShopManager->OpenPresentMenu(pUserData->dwUserID, pControl);
            return;
        }
    }
}

void CGameFrameView::DrawViewImage(CDC* pDC, CSkinImage& SkinImage, enImageMode ImageMode) {
    if (pDC == nullptr || SkinImage.IsNull() || GetSafeHwnd() == nullptr) return;
    CRect rcClient;
    GetClientRect(&rcClient);
    const int cx = SkinImage.GetWidth(), cy = SkinImage.GetHeight();
    if (cx <= 0 || cy <= 0) return;
    // Tiles run from the top left corner, and those at the right and bottom may reach past the
    // client area, where they are clipped.
    if (ImageMode == ImageMode_Spread) {
        for (int y = 0; y < rcClient.Height(); y += cy)
            for (int x = 0; x < rcClient.Width(); x += cx) SkinImage.BitBlt(pDC->GetSafeHdc(), x, y);
    } else if (ImageMode == ImageMode_Stretch) {
        // COLORONCOLOR drops surplus rows and columns instead of merging them. The old mode is put
        // back because the DC belongs to the caller.
        int nOldMode = pDC->SetStretchBltMode(COLORONCOLOR);
        SkinImage.StretchBlt(pDC->GetSafeHdc(), 0, 0, rcClient.Width(), rcClient.Height(), 0, 0, cx, cy);
        pDC->SetStretchBltMode(nOldMode);
    }
}

// Both overloads forward to global functions of the same name; without the "::" they would call
// themselves.
void CGameFrameView::AlphaDrawImage(CDC* pDestDC, int xDest, int yDest, int cxDest, int cyDest, CDC* pScrDC,
                                    int xSrc, int ySrc, COLORREF crTransparent) {
    ::AlphaDrawImage(pDestDC, xDest, yDest, cxDest, cyDest, pScrDC, xSrc, ySrc, crTransparent);
}

void CGameFrameView::AlphaDrawImage(CDC* pDestDC, int xDest, int yDest, int cxDest, int cyDest, HBITMAP hBitmap,
                                    int xSrc, int ySrc, COLORREF crTransparent) {
    ::AlphaDrawImage(pDestDC, xDest, yDest, cxDest, cyDest, hBitmap, xSrc, ySrc, crTransparent);
}

void CGameFrameView::SetScrollMessage(const wchar_t* pszMessage) {
    if (pszMessage == nullptr) return;
    // The background image has to be loaded first, since its height enters the layout below.
    LoadCommonImages();
    m_strScrollMessage = pszMessage;
    // Kept so that the place of the previous message is repainted too.
    CRect rcOld = m_rcScroll;

    // The text's height as drawn: 10 pixels inside the box.
    CRect rcText(SCROLL_BOX.left + 10, 0, SCROLL_BOX.right - 10, 0);
    // The text can be measured before the window exists, using the screen's DC. Each kind of DC is
    // released by its matching call further down.
    CDC* pDC = GetSafeHwnd() != nullptr ? GetDC() : nullptr;
    HDC hDC = pDC != nullptr ? pDC->GetSafeHdc() : ::GetDC(nullptr);
    HGDIOBJ hOldFont = ::SelectObject(hDC, m_ScrollFont.GetSafeHandle());
    ::DrawTextW(hDC, m_strScrollMessage, -1, &rcText, DT_CENTER | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
    ::SelectObject(hDC, hOldFont);
    if (pDC != nullptr) ReleaseDC(pDC);
    else ::ReleaseDC(nullptr, hDC);

    const int nTextHeight = rcText.Height();
    const int nImageHeight = m_ImageScrollBack.IsNull() ? SCROLL_IMAGE_HEIGHT : m_ImageScrollBack.GetHeight();
    // Shifts the text towards the middle of the image. With an image 87 high and a text of 17 this
    // is 70 / 2 - 6 = 29, and the rectangle then runs from 400 + 29 - 87 = 342 down to 429.
    m_nScrollOffset = (nImageHeight - nTextHeight) / 2 - 6;
    const int h = std::max(nTextHeight, nImageHeight);
    m_rcScroll.SetRect(SCROLL_BOX.left, SCROLL_BOX.bottom + m_nScrollOffset - h, SCROLL_BOX.right,
                       SCROLL_BOX.bottom + m_nScrollOffset);
    // A new message gets its full stay even if the previous one was already resting.
    g_nScrollStayCount = 0;
    if (GetSafeHwnd() == nullptr) return;
    // Setting a timer ID that is already running only restarts it, so repeated messages don't pile
    // up timers.
    SetTimer(IDT_SCROLL_MESSAGE, 30, nullptr);
    m_rcScrollDirty.UnionRect(&rcOld, &m_rcScroll);
    UpdateGameView(&m_rcScrollDirty);
}

void CGameFrameView::OnScrollTimer() {
    // The message climbs one pixel per tick. Starting at top 342 it needs 182 ticks, about 5.5
    // seconds, to reach 160.
    if (m_rcScroll.top > SCROLL_BOX.top) {
        m_rcScrollDirty = m_rcScroll;
        m_rcScroll.OffsetRect(0, -1);
        // Covers the place before and after the step; otherwise the row just left would keep old
        // pixels.
        m_rcScrollDirty.UnionRect(&m_rcScrollDirty, &m_rcScroll);
        UpdateGameView(&m_rcScrollDirty);
        return;
    }
    if (++g_nScrollStayCount > SCROLL_STAY_TICKS) {
        KillTimer(IDT_SCROLL_MESSAGE);
        g_nScrollStayCount = 0;
        // The empty string is what stops DrawScrollMessage, so the repaint that follows wipes the
        // message off.
        m_strScrollMessage.Empty();
        UpdateGameView(&m_rcScroll);
    }
}

void CGameFrameView::DrawScrollMessage(CDC* pDC) {
    if (pDC == nullptr || m_strScrollMessage.IsEmpty()) return;
    // The 10 pixels at each side match the width used for measuring in SetScrollMessage; changing
    // one alone would make the text wrap differently from its computed height.
    CRect rcText(m_rcScroll.left + 10, m_rcScroll.top + 10 + m_nScrollOffset, m_rcScroll.right - 10,
                 m_rcScroll.bottom - 10 + m_nScrollOffset);
    CFont* pOldFont = pDC->SelectObject(&m_ScrollFont);
    int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CSkinButton::DrawTextString(pDC, m_strScrollMessage, RGB(255, 255, 255), RGB(0, 0, 0), &rcText,
                                DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    pDC->SetBkMode(nOldMode);
    pDC->SelectObject(pOldFont);
    if (!m_ImageScrollBack.IsNull()) m_ImageScrollBack.DrawImage(pDC, m_rcScroll.left, m_rcScroll.top);
}

void CGameFrameView::SetMatchInfo(BYTE cbTurnCount, BYTE cbGameCount, bool bScoreOut, LONG lBaseMultiple) {
    m_cbMatchTurnCount = cbTurnCount;
    m_cbMatchGameCount = cbGameCount;
    // Stored as 1 or 0 because the two match texts below compare it with 1.
    m_cbScoreOut = bScoreOut ? 1 : 0;
    m_lMatchBaseMultiple = lBaseMultiple;
    UpdateGameView(nullptr);
}

const wchar_t* CGameFrameView::GetMatchScoreType() { return L"积分×基数"; }

// Outside a match room the text is a fixed one. In a match, type 4 with score-out has its own
// wording, and otherwise the number of games per stage is named; 3 games give "3局积分制".
const wchar_t* CGameFrameView::GetMatchGameType() {
    WORD wGames = m_pViewSite != nullptr ? m_pViewSite->GetGamesPerStage() : 0;
    if (!IsMatchRoom()) wcscpy(g_szMatchGameType, L"普通房间");
    else if (GetMatchType() == 4 && m_cbScoreOut == 1) wcscpy(g_szMatchGameType, L"打立出局");
    else _snwprintf(g_szMatchGameType, 255, L"%d局积分制", (int)wGames);
    // _snwprintf writes no terminator when the text fills the given length, so the last element is
    // always set.
    g_szMatchGameType[255] = 0;
    return g_szMatchGameType;
}

const wchar_t* CGameFrameView::GetMatchPromotionType() {
    // Outside a match room the buffer is returned as it stands: empty, or with the text of an
    // earlier match.
    if (!IsMatchRoom()) return g_szMatchPromotionType;
    WORD wGames = m_pViewSite != nullptr ? m_pViewSite->GetGamesPerStage() : 0;
    DWORD dwMatchType = GetMatchType();
    if (dwMatchType == 4 && m_cbScoreOut == 1)
        _snwprintf(g_szMatchPromotionType, 255, L"分数低于 %ld 将被淘汰", (long)(m_lMatchBaseMultiple * 2));
    else if (dwMatchType == 1)
        _snwprintf(g_szMatchPromotionType, 255, L"%d局积分最高者获胜", (int)wGames);
    else
        _snwprintf(g_szMatchPromotionType, 255, L"每%d局轮换", (int)wGames);
    g_szMatchPromotionType[255] = 0;
    return g_szMatchPromotionType;
}

void CGameFrameView::DrawRate(CDC* pDC, int nXPos, int nYPos, WORD wLeftNumber, WORD wRightNumber) {
    LoadCommonImages();
    if (m_ImageRate.IsNull() || m_ImageRateNumberLeft.IsNull() || m_ImageRateNumberRight.IsNull()) return;
    const int w = m_ImageRateNumberLeft.GetWidth() / 10, h = m_ImageRateNumberLeft.GetHeight();
    const int n = DigitCount(wLeftNumber);
    const int y = nYPos + 1 - h / 2;
    // The sign moves right by half the width of the left number to balance the group. With two
    // digits 20 wide and nXPos = 300, the sign stands at 320 and the left number runs from 270 to
    // 310.
    const int xRate = nXPos + w * n / 2;
    m_ImageRate.DrawImage(pDC, xRate, y);
    DrawNumber(m_ImageRateNumberLeft, pDC, xRate - 10 - n * w, y, wLeftNumber);
    DrawNumber(m_ImageRateNumberRight, pDC, xRate + m_ImageRate.GetWidth() + 10, y, wRightNumber);
}

// Centres the panel in the given area. Painting and button placement both use this rectangle,
// which keeps the buttons on the picture; without the image it is empty.
CRect CGameFrameView::GetMatchLineRect(int nWidth, int nHeight) {
    LoadCommonImages();
    const int iw = m_ImageMatchLineBack.IsNull() ? 0 : m_ImageMatchLineBack.GetWidth();
    const int ih = m_ImageMatchLineBack.IsNull() ? 0 : m_ImageMatchLineBack.GetHeight();
    const int L = (nWidth - iw) / 2, T = (nHeight - ih) / 2;
    return CRect(L, T, L + iw, T + ih);
}

void CGameFrameView::PlaceMatchButtons() {
    if (m_btContinue.GetSafeHwnd() == nullptr || m_btQuit.GetSafeHwnd() == nullptr) return;
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcLine = GetMatchLineRect(rcClient.Width(), rcClient.Height());
    CRect rcButton;
    m_btQuit.GetWindowRect(&rcButton);
    const int w = rcButton.Width();
    // Splits the free width into three equal gaps inside margins of 5 pixels. A panel 410 wide
    // with buttons of 100 gives a gap of 66, so quit starts at 71 and continue at 237. Both
    // buttons are taken to be as wide as m_btQuit.
    const int g = (rcLine.Width() - 2 * w - 10) / 3;
    m_btQuit.SetWindowPos(nullptr, rcLine.left + g + 5, rcLine.top + 127, 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_btContinue.SetWindowPos(nullptr, rcLine.left + 2 * g + w + 5, rcLine.top + 127, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CGameFrameView::SetMatchContinueLine(bool bShow) {
    if (GetSafeHwnd() == nullptr) return;
    if (bShow) {
        // The buttons are made on the first showing and afterwards only hidden and shown.
        if (m_btContinue.GetSafeHwnd() == nullptr) {
            CRect rcCreate(0, 0, 0, 0);
            m_btContinue.Create(L"", WS_CHILD, rcCreate, this, IDC_MATCH_CONTINUE);
            m_btContinue.SetButtonImage(IDB_MATCH_CONTINUE, GetTableCoreInstance(), false, false, RGB(255, 0, 255));
            m_btQuit.Create(L"", WS_CHILD, rcCreate, this, IDC_MATCH_QUIT);
            m_btQuit.SetButtonImage(IDB_MATCH_QUIT, GetTableCoreInstance(), false, false, RGB(255, 0, 255));
        }
        // The buttons are created with no size, and placing them reads the current width of
        // m_btQuit, so this has to follow the setting of the images.
        PlaceMatchButtons();
        m_btContinue.ShowWindow(SW_SHOW);
        // Enabled again at each showing, because an earlier sign-up may have left the continue
        // button disabled.
        m_btContinue.EnableWindow(TRUE);
        m_btQuit.ShowWindow(SW_SHOW);
        m_btQuit.EnableWindow(TRUE);
        SetTimer(IDT_MATCH_LINE_STATUS, 100, nullptr);
        SetTimer(IDT_MATCH_LINE_DOTS, 500, nullptr);
        m_cbShowMatchLine = 1;
    } else {
        // Hiding is allowed before the panel was ever shown; the buttons don't exist then.
        if (m_btContinue.GetSafeHwnd() != nullptr) {
            m_btContinue.ShowWindow(SW_HIDE);
            m_btContinue.EnableWindow(FALSE);
            m_btQuit.ShowWindow(SW_HIDE);
            m_btQuit.EnableWindow(FALSE);
        }
        KillTimer(IDT_MATCH_LINE_STATUS);
        KillTimer(IDT_MATCH_LINE_DOTS);
        m_cbShowMatchLine = 0;
    }
    UpdateGameView(nullptr);
}

void CGameFrameView::OnMatchMeLineSuccess(bool bSuccess) {
    // A failed sign-up changes nothing here, so the buttons keep their present state.
    if (!bSuccess || m_btContinue.GetSafeHwnd() == nullptr) return;
    m_btContinue.EnableWindow(FALSE);
    m_btQuit.EnableWindow(TRUE);
}

void CGameFrameView::SetMatchLineUserCount(WORD wUserCount) {
    m_wLineUserCount = wUserCount;
    WORD wPlayersToStart = m_pViewSite != nullptr ? m_pViewSite->GetPlayersToStart() : 0;
    // The panel closes when the count equals the number needed to start. Without a site that
    // number is 0.
    if (wUserCount == wPlayersToStart) SetMatchContinueLine(false);
    UpdateGameView(nullptr);
}

void CGameFrameView::DrawMatchLineInfo(CDC* pDC, int nWidth, int nHeight) {
    if (pDC == nullptr || !IsMatchRoom() || m_cbShowMatchLine == 0) return;
    LoadCommonImages();
    if (m_ImageMatchLineBack.IsNull()) return;
    const CRect rcLine = GetMatchLineRect(nWidth, nHeight);
    const int L = rcLine.left, T = rcLine.top, iw = rcLine.Width();
    m_ImageMatchLineBack.DrawImage(pDC, L, T);

    int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CFont TitleFont;
    TitleFont.CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"宋体");
    CFont* pOldFont = pDC->SelectObject(&TitleFont);
    COLORREF crOld = pDC->SetTextColor(RGB(0xCC, 0xFF, 0x66));
    pDC->TextOut(L + iw / 2 - 100, T + 50, CString(L"系统将为您自动分配位置……"));

    int sh = 0;
    if (!m_ImageMatchLineStatus.IsNull()) {
        const int sw = m_ImageMatchLineStatus.GetWidth();
        sh = m_ImageMatchLineStatus.GetHeight();
        if (sw > 0) {
            // The clip is narrowed, not replaced, so the dirty region set by OnPaint stays in
            // force; RestoreDC brings it back.
            pDC->SaveDC();
            pDC->IntersectClipRect(L + 5, T + 99, L + iw - 5, T + 99 + sh);
            // Starts one strip width to the left of the offset so that no gap opens at the left
            // edge. With a strip of 100 and an offset of 30, the tiles stand at L - 65, L + 35 and
            // so on.
            for (int x = L + 5 + m_nLineOffset - sw; x < L + iw - 5; x += sw)
                m_ImageMatchLineStatus.DrawImage(pDC, x, T + 99);
            pDC->RestoreDC(-1);
        }
    }

    CFont TextFont;
    TextFont.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"宋体");
    pDC->SelectObject(&TextFont);
    CString strText;
    strText.Format(L"请您点击继续按钮报名，将在 %ld 人报名后开赛",
                   (long)(m_pViewSite != nullptr ? m_pViewSite->GetPlayersToStart() : 0));
    for (int i = 0; i < m_nDotCount && i < 3; i++) strText += L"·";
    CRect rcText(L + 18, T + 100, L + iw, T + 99 + sh);
    CSkinButton::DrawTextString(pDC, strText, RGB(0xFE, 0xFE, 0xFF), RGB(0x2C, 0x3A, 0x43), &rcText,
                                DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // The caller's font goes back before TitleFont and TextFont are destroyed at the end of the
    // method.
    pDC->SelectObject(pOldFont);
    pDC->SetTextColor(crOld);
    pDC->SetBkMode(nOldMode);
}

void CGameFrameView::OnBnClickedContinue() {
    if (!IsMatchRoom() || m_pViewSite == nullptr) return;
    // The buttons switch only if the request was sent; otherwise continue stays enabled for
    // another try.
    if (m_pViewSite->SendMatchLine()) {
        m_btContinue.EnableWindow(FALSE);
        m_btQuit.EnableWindow(TRUE);
    }
}

void CGameFrameView::OnBnClickedQuit() {
    if (!IsMatchRoom()) return;
    int nAnswer = ShowInformationEx(L"您确定要退出比赛么？“是”为退出比赛，“否”为继续比赛。", 0,
                                    MB_YESNO | MB_ICONQUESTION, L"温馨提示");
    // Anything but a clear yes leaves the match and the buttons as they were.
    if (nAnswer != IDYES) return;
    if (m_pViewSite != nullptr) m_pViewSite->ClearMatchQuit();
    m_btContinue.ShowWindow(SW_HIDE);
    m_btContinue.EnableWindow(FALSE);
    m_btQuit.ShowWindow(SW_HIDE);
    m_btQuit.EnableWindow(FALSE);
    CWnd* pMainWnd = AfxGetMainWnd();
    // SendMessage runs the close handling before it returns, and that may take this view down, so
    // no member is touched after it.
    if (pMainWnd != nullptr && pMainWnd->GetSafeHwnd() != nullptr) pMainWnd->SendMessage(WM_CLOSE);
}

CDlgPrizeTip* CGameFrameView::GetPrizeTip() { return g_pPrizeTip; }

void CGameFrameView::ShowPrizeMsg(const wchar_t* pszMessage) {
    if (pszMessage == nullptr || GetSafeHwnd() == nullptr) return;
    DWORD dwMeUserID = m_pViewSite != nullptr ? m_pViewSite->GetMeUserID() : 0;
    // MAX_VIEW_CHAIR stands for "not found" and also ends the search loop once a chair is set.
    WORD wMeChair = MAX_VIEW_CHAIR;
    for (WORD i = 0; i < MAX_VIEW_CHAIR && wMeChair == MAX_VIEW_CHAIR; i++)
        if (m_pUserData[i] != nullptr && m_pUserData[i]->dwUserID == dwMeUserID) wMeChair = i;
    if (g_pPrizeTip == nullptr) g_pPrizeTip = new CDlgPrizeTip;
    // The tip object outlives its window, so a window that is gone is created anew with this view
    // passed in.
    if (g_pPrizeTip->GetSafeHwnd() == nullptr) g_pPrizeTip->CreateNotice(this);
    // Without a seat there is no face to place the tip at, so the message is not shown.
    if (wMeChair == MAX_VIEW_CHAIR) return;
    g_pPrizeTip->SetPosition(m_ptFace[wMeChair].x - 41, m_ptFace[wMeChair].y - 40);
    g_pPrizeTip->ShowMessage(pszMessage);
    g_pPrizeTip->PlaceWindow();
}

// Only stores the IDs; no repaint is requested here.
void CGameFrameView::SetBackImageID(UINT uBackImageID, UINT uCenterImageID) {
    m_uBackImageID = uBackImageID;
    m_uCenterImageID = uCenterImageID;
}

bool CGameFrameView::GetGameViewImage(CImage&, int, int, int, int) { return true; }

bool CGameFrameView::DrawGameViewFrame(CDC*, int, int) { return true; }

bool CGameFrameView::SetUserInfo(WORD wChairID, tagUserData* pUserData) {
    if (wChairID >= MAX_VIEW_CHAIR) return false;
    // Only the pointer is kept. The caller must keep the data alive until the chair is set to
    // another pointer or null, or ResetData is called.
    m_pUserData[wChairID] = pUserData;
    UpdateGameView(nullptr);
    return true;
}

bool CGameFrameView::SetUserTimer(WORD wChairID, WORD wTimer) {
    if (wChairID >= MAX_VIEW_CHAIR) return false;
    m_wUserTimer[wChairID] = wTimer;
    // With m_cbTimerUpdate at 0 the new time is stored but waits for some other repaint to appear.
    if (m_cbTimerUpdate != 0) UpdateGameView(nullptr);
    return true;
}

bool CGameFrameView::SetUserTrusteeship(WORD wChairID, bool bTrusteeship) {
    if (wChairID >= MAX_VIEW_CHAIR) return false;
    BYTE cbMark = bTrusteeship ? 1 : 0;
    // An unchanged state still counts as success, but costs no repaint.
    if (m_cbTrusteeship[wChairID] == cbMark) return true;
    m_cbTrusteeship[wChairID] = cbMark;
    UpdateGameView(nullptr);
    return true;
}

void CGameFrameView::SetScoreOrder(WORD wUserCount, WORD wOrder) {
    m_wUserCount = wUserCount;
    m_wUserOrder = wOrder;
    DWORD dwNow = GetTickCount();
    // Zero means "no order yet", so a tick count that happens to be 0 is stored as 1.
    if (m_dwFirstScoreOrder == 0) m_dwFirstScoreOrder = dwNow != 0 ? dwNow : 1;
    // The unsigned difference stays right when GetTickCount wraps around. After a first order at
    // 10000, one at 15000 is only stored, while one at 18000 also repaints.
    if (dwNow - m_dwFirstScoreOrder >= SCORE_ORDER_DELAY) UpdateGameView(nullptr);
}

void CGameFrameView::ResetData() {
    memset(m_wUserTimer, 0, sizeof(m_wUserTimer));
    memset(m_pUserData, 0, sizeof(m_pUserData));
    memset(m_cbTrusteeship, 0, sizeof(m_cbTrusteeship));
    // Called after the chair data is cleared, so the game's own reset already sees empty chairs.
    // Flying gifts, the scroll message and the score order are not reset here.
    ResetGameView();
    UpdateGameView(nullptr);
}

bool CGameFrameView::SetUserFaceRes(IZQUnknown* pIUnknownEx) {
    // If the object lacks the interface, the old avatar view is replaced by null and faces are no
    // longer drawn.
    m_pIAvatarView = ZQ_QUERY_SINK(pIUnknownEx, IAvatarView);
    return m_pIAvatarView != nullptr;
}

void CGameFrameView::OnTimer(UINT_PTR nIDEvent) {
    switch (nIDEvent) {
        case IDT_MOVE_PRESENT:
            OnMovePresentTimer();
            return;
        case IDT_SCROLL_MESSAGE:
            OnScrollTimer();
            return;
        case IDT_MATCH_LINE_STATUS: {
            int sw = m_ImageMatchLineStatus.IsNull() ? 0 : m_ImageMatchLineStatus.GetWidth();
            m_nLineOffset += 2;
            // Subtracting the width, instead of setting 0, keeps the movement even: with a strip
            // of 101, an offset of 100 goes to 102 and then to 1.
            if (sw > 0 && m_nLineOffset >= sw) m_nLineOffset -= sw;
            UpdateGameView(nullptr);
            return;
        }
        case IDT_MATCH_LINE_DOTS:
            // The number of dots swings up and down, 0, 1, 2, 3, 2, 1, 0, turning round at either
            // end.
            if (m_cbDotDirection != 0) {
                if (++m_nDotCount >= 3) m_cbDotDirection = 0;
            } else {
                if (--m_nDotCount <= 0) m_cbDotDirection = 1;
            }
            UpdateGameView(nullptr);
            return;
        default:
            // Timers with other IDs go on to the base class.
            CWnd::OnTimer(nIDEvent);
    }
}
