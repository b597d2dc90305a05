// Glass dialogs: off-screen composition with GDI+, the layered window update,
// the child hook that refreshes on every child paint, and the fade thread.
#include "controls/GlassDialog.h"
#include "controls/SkinResourceManager.h"
#include "framework/FwGdiPlus.h"
#include "framework/FwModule.h"
#include <objidl.h>
#include <gdiplus.h>
#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>
#include <string.h>

namespace {

// The composition is cleared and redrawn as a whole at each refresh.
const UINT PRINT_FLAGS = PRF_CHECKVISIBLE | PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN | PRF_OWNED;
// Height in pixels of the line that DrawCaret paints, whatever the edit control's font.
const int CARET_HEIGHT = 13;

// True when the dialog's window is gone or going (read by the fade thread).
bool WindowGone(CGlassDialogBase* pDialog) {
    HWND hWnd = pDialog->m_hWnd;
    return pDialog->IsMotionStopped() || hWnd == nullptr || !::IsWindow(hWnd);
}

// Sleeps ms in short slices; false as soon as the window is gone.
bool SleepWhileAlive(CGlassDialogBase* pDialog, int nMilliseconds) {
    const int SLICE = 20;
    for (int nLeft = nMilliseconds; nLeft > 0; nLeft -= SLICE) {
        ::Sleep((DWORD)std::min(nLeft, SLICE));
        if (WindowGone(pDialog)) return false;
    }
    return !WindowGone(pDialog);
}

// Bounded: a UI thread that waits for this thread without answering sent
// messages must not hold it (nor be held) for good.
void SendPaint(CGlassDialogBase* pDialog) {
    HWND hWnd = pDialog->m_hWnd;
    DWORD_PTR dwResult = 0;
    if (hWnd != nullptr) ::SendMessageTimeoutW(hWnd, WM_PAINT, 0, 0, SMTO_NORMAL, 1000, &dwResult);
}

}  // namespace

// Created with new and held by reference, so no static destructor runs on it: a window message
// that arrives while the program is ending can still be looked up.
CGlassDialogBase::CCtrlMap& CGlassDialogBase::s_mpCtrl = *new CGlassDialogBase::CCtrlMap();

// Composes the whole dialog into a 32-bit bitmap and hands it to Windows as a layered window.
// OnSize provides the bitmap, OnInitDialog sets the layered style and hooks the dialog and its
// controls, and from then on a paint message to a hooked window ends in Refresh. The fade thread
// only changes m_nAlpha and sends WM_PAINT. Derived classes supply the background and the starting
// size, and their destructors must stop the thread before they free what drawing needs.
BEGIN_MESSAGE_MAP(CGlassDialogBase, CDialog)
    ON_WM_LBUTTONDOWN()
    ON_WM_ERASEBKGND()
    ON_WM_SHOWWINDOW()
    ON_WM_ACTIVATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CGlassDialogBase::CGlassDialogBase(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd),
      m_bDrag(TRUE),
      m_nAlpha(50),
      m_nAlphaStep(60),
      m_bRefreshing(FALSE),
      m_bShown(FALSE),
      m_bFadeOut(FALSE),
      m_bFadeOnShow(TRUE),
      m_bThreadRunning(FALSE),
      m_nHoldTime(0),
      m_nInterval(20),
      m_hDIBSection(nullptr),
      m_pDIBBits(nullptr),
      m_nDIBWidth(0),
      m_nDIBHeight(0),
      m_pMotionThread(nullptr),
      m_bStopMotion(FALSE) {
    // GDI+ has to be running before a derived constructor loads its pictures.
    AfxEnsureGdiPlus();
}

CGlassDialogBase::~CGlassDialogBase() {
    // The fade thread uses this object: it ends once the window is gone.
    m_bStopMotion = TRUE;
    // Destroying the window first lets PostNcDestroy take this dialog out of the hook map and
    // makes the thread's next window check fail, so the join that follows is short.
    if (m_hWnd != nullptr) DestroyWindow();
    JoinMotionThread();
    FreeDIBSection();
}

namespace {

// Waits for a thread that may be sending to windows of this thread. A sent
// message that came before the wait is not new input to a plain
// MsgWaitForMultipleObjects, which would then never wake: the wait asks for
// input already there and answers sent messages at every slice.
void WaitAnsweringSent(HANDLE hThread) {
    if (hThread == nullptr) return;
    for (;;) {
        MSG msg;
        // PeekMessage delivers pending sent messages inside the call and does not return them, so
        // the loop body has nothing to do.
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE)) {
        }
        // The 50 ms limit brings the loop back to PeekMessage even if no wake-up arrives.
        const DWORD dwWait = ::MsgWaitForMultipleObjectsEx(1, &hThread, 50, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE);
        if (dwWait == WAIT_OBJECT_0 || dwWait == WAIT_FAILED) return;
    }
}

}  // namespace

// Call it on the thread that owns the window, with m_bStopMotion set or the fade already ending;
// otherwise it waits for the full fade and hold. Without a thread it does nothing.
void CGlassDialogBase::JoinMotionThread() {
    if (m_pMotionThread == nullptr) return;
    // The thread may be sending WM_PAINT to a window of this thread.
    WaitAnsweringSent(m_pMotionThread->m_hThread);
    // The object is deleted here because StartMotionThread turned off MFC's automatic deletion;
    // the handle waited on above would otherwise vanish with the thread.
    delete m_pMotionThread;
    m_pMotionThread = nullptr;
    m_bThreadRunning = FALSE;
}

BOOL CGlassDialogBase::OnInitDialog() {
    CDialog::OnInitDialog();
    // Sizing sends WM_SIZE, and OnSize then makes a bitmap of the final size.
    InitWindowSize();
    ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, ::GetWindowLongW(m_hWnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    // Last, since it walks the children that exist now. A control created later is not hooked
    // until HookControlUpdate is called for it. The layered style must also be set by then,
    // because UpdateLayeredWindow fails on a window without it.
    HookControlUpdate(m_hWnd);
    return TRUE;
}

// Only stores values; call it before the dialog is shown. With bFadeOnShow set, OnShowWindow
// resets the alpha to 0, so nStartAlpha matters only without it: FALSE together with 255 shows the
// dialog at full strength at once, with no thread.
void CGlassDialogBase::SetGradualChange(int nStartAlpha, int nAlphaStep, int nInterval, int nHoldTime,
                                        BOOL bFadeOut, BOOL bFadeOnShow) {
    m_nAlpha = nStartAlpha;
    m_nAlphaStep = nAlphaStep;
    m_nInterval = nInterval;
    m_nHoldTime = nHoldTime;
    m_bFadeOut = bFadeOut;
    m_bFadeOnShow = bFadeOnShow;
}

void CGlassDialogBase::StartMotionThread() {
    if (m_bThreadRunning) return;
    if (m_pMotionThread != nullptr) {
        // The previous thread has cleared its flag and is only returning.
        JoinMotionThread();
    }
    // Both flags are set before the thread exists. A stop flag left over from an earlier window
    // would end the new thread at its first check.
    m_bThreadRunning = TRUE;
    m_bStopMotion = FALSE;
    // Started suspended so that m_bAutoDelete and m_pMotionThread are set before it can run; a
    // short-lived thread could otherwise delete its own object before it is recorded.
    CWinThread* pThread = AfxBeginThread(ShowMotionThread, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (pThread == nullptr) {
        m_bThreadRunning = FALSE;
        return;
    }
    pThread->m_bAutoDelete = FALSE;
    m_pMotionThread = pThread;
    pThread->ResumeThread();
}

// Fades in, holds, optionally fades out and hides, and repeats until MotionThreadFinished says it
// is done. ShowWindowFinished, HideWindowFinished and MotionThreadFinished are called on this
// thread, not on the window's, so overrides must not assume the UI thread.
UINT CGlassDialogBase::ShowMotionThread(LPVOID pParam) {
    CGlassDialogBase* pDialog = static_cast<CGlassDialogBase*>(pParam);
    if (pDialog == nullptr) return 0;
    // Every way out clears the running flag, so a later showing fades again.
    struct RunningFlag {
        CGlassDialogBase* p;
        ~RunningFlag() { p->m_bThreadRunning = FALSE; }
    } flag{pDialog};
    if (WindowGone(pDialog)) return 0;
    do {
        while (pDialog->m_nAlpha < 255) {
            int nAlpha = pDialog->m_nAlpha + pDialog->m_nAlphaStep;
            // Capped at 255: from 0 in steps of 60 the values are 60, 120, 180, 240 and then 255
            // instead of 300.
            pDialog->m_nAlpha = nAlpha >= 256 ? 255 : nAlpha;
            SendPaint(pDialog);
            if (!SleepWhileAlive(pDialog, pDialog->m_nInterval)) return 0;
        }
        pDialog->ShowWindowFinished();
        // Without a hold time the sleep is skipped; the window check below still runs before
        // anything else touches the dialog.
        if (pDialog->m_nHoldTime > 0 && !SleepWhileAlive(pDialog, pDialog->m_nHoldTime)) return 0;
        if (WindowGone(pDialog)) return 0;
        if (pDialog->m_bFadeOut) {
            while (pDialog->m_nAlpha > 0) {
                int nAlpha = pDialog->m_nAlpha - pDialog->m_nAlphaStep;
                // Stops at 0: from 255 in steps of 60 the values are 195, 135, 75, 15 and 0.
                pDialog->m_nAlpha = nAlpha < 0 ? 0 : nAlpha;
                SendPaint(pDialog);
                if (!SleepWhileAlive(pDialog, pDialog->m_nInterval)) return 0;
            }
            // Copied once, so that the test and the hide below use the same handle even if the
            // dialog closes in between.
            HWND hWnd = pDialog->m_hWnd;
            if (hWnd == nullptr) return 0;
            ::ShowWindow(hWnd, SW_HIDE);
            pDialog->HideWindowFinished();
        }
    } while (!pDialog->MotionThreadFinished());
    return 0;
}

// Replaces the buffer. On failure there is none, and Refresh does nothing until a later WM_SIZE
// succeeds.
bool CGlassDialogBase::CreateDIBSection(int cx, int cy) {
    FreeDIBSection();
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = 40;
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = cy;
    bi.bmiHeader.biPlanes = 1;
    // 32 bits give each pixel an alpha byte, which UpdateLayeredWindow needs, and rows without
    // padding, so the buffer is exactly width * height * 4 bytes: 300 by 200 takes 240000.
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    m_hDIBSection = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (m_hDIBSection == nullptr) return false;
    m_pDIBBits = pBits;
    m_nDIBWidth = cx;
    m_nDIBHeight = cy;
    return true;
}

void CGlassDialogBase::FreeDIBSection() {
    if (m_hDIBSection != nullptr) ::DeleteObject(m_hDIBSection);
    m_hDIBSection = nullptr;
    m_pDIBBits = nullptr;
    // The sizes go to 0 with the pointer because Refresh computes the length it clears from them.
    m_nDIBWidth = m_nDIBHeight = 0;
}

// Redraws everything from nothing each time, in the order background, DrawView, children, caret,
// so that later layers cover earlier ones. Without a window or a buffer it does nothing.
void CGlassDialogBase::Refresh() {
    if (m_bRefreshing || m_hWnd == nullptr || !::IsWindow(m_hWnd) || m_hDIBSection == nullptr) return;
    // Drawing the children makes them send colour messages to the hooked dialog, and CtrlWndProc
    // answers those with Refresh. The flag stops that from recursing.
    m_bRefreshing = TRUE;
    CRect rcWindow;
    ::GetWindowRect(m_hWnd, &rcWindow);
    POINT ptDest = {rcWindow.left, rcWindow.top};
    SIZE size = {rcWindow.Width(), rcWindow.Height()};
    // Two alphas combine here: m_nAlpha, limited to 0..255, fades the whole dialog, and
    // AC_SRC_ALPHA adds each pixel's own. Pixels left at zero by the clearing stay fully
    // transparent.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, (BYTE)std::max(0, std::min(255, (int)m_nAlpha)), AC_SRC_ALPHA};

    HDC hWndDC = ::GetDC(m_hWnd);
    HDC hMemDC = ::CreateCompatibleDC(hWndDC);
    // The buffer is cleared by its own size: it may lag behind the window's.
    memset(m_pDIBBits, 0, (size_t)m_nDIBWidth * m_nDIBHeight * 4);
    HGDIOBJ hOldBitmap = ::SelectObject(hMemDC, m_hDIBSection);
    // A new memory DC has the old system font; text drawn in DrawView through this DC takes the
    // skin's font instead when there is one.
    HFONT hFont = CSkinResourceManager::GetDefaultFont();
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hMemDC, hFont) : nullptr;
    ::SetBkMode(hMemDC, TRANSPARENT);
    {
        // The block ends the Graphics object before UpdateLayeredWindow, so that no GDI+ drawing
        // is still pending when the bitmap is read.
        Gdiplus::Graphics graphics(hMemDC);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeNone);
        DrawBkgnd(graphics, size.cx, size.cy);
        DrawView(graphics, size.cx, size.cy);
        for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
            DrawCtrl(graphics, hWndDC, hChild);
        DrawCaret(graphics);
    }
    POINT ptSrc = {0, 0};
    ::UpdateLayeredWindow(m_hWnd, hWndDC, &ptDest, &size, hMemDC, &ptSrc, 0, &blend, ULW_ALPHA);
    if (hOldFont != nullptr) ::SelectObject(hMemDC, hOldFont);
    ::SelectObject(hMemDC, hOldBitmap);
    ::DeleteDC(hMemDC);
    ::ReleaseDC(m_hWnd, hWndDC);
    m_bRefreshing = FALSE;
}

// Has the child print itself into a bitmap of its own and draws that at the child's place. Hidden
// and empty children are skipped, so a zero-sized bitmap is never requested.
void CGlassDialogBase::DrawCtrl(Gdiplus::Graphics& graphics, HDC hDC, HWND hWndChild) {
    if (!::IsWindow(hWndChild) || !::IsWindowVisible(hWndChild)) return;
    CRect rcChild;
    ::GetWindowRect(hWndChild, &rcChild);
    ::MapWindowPoints(nullptr, m_hWnd, (LPPOINT)&rcChild, 2);
    if (rcChild.Width() <= 0 || rcChild.Height() <= 0) return;
    HDC hMemDC = ::CreateCompatibleDC(hDC);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hDC, rcChild.Width(), rcChild.Height());
    // Deselected again right after printing, because GDI+ must not wrap a bitmap that is still
    // selected into a DC.
    HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
    ::SendMessageW(hWndChild, WM_PRINT, (WPARAM)hMemDC, PRINT_FLAGS);
    ::SelectObject(hMemDC, hOld);
    {
        // Lives only in the inner block: the wrapper has to be gone before hBitmap is deleted.
        Gdiplus::Bitmap image(hBitmap, nullptr);
        HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
        // GetWindowRgn copies the shape into hRgn and returns ERROR for a window without one. The
        // region counts from the child's own corner, so it is moved first: a child at (30, 40)
        // with a region of 50 by 20 clips to (30, 40)-(80, 60).
        const bool bRegion = ::GetWindowRgn(hWndChild, hRgn) != ERROR;
        if (bRegion) {
            ::OffsetRgn(hRgn, rcChild.left, rcChild.top);
            Gdiplus::Region clip(hRgn);
            graphics.SetClip(&clip);
        }
        graphics.DrawImage(&image, rcChild.left, rcChild.top, rcChild.Width(), rcChild.Height());
        // Otherwise the next child would be cut to this one's shape.
        if (bRegion) graphics.ResetClip();
        ::DeleteObject(hRgn);
    }
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMemDC);
}

// The blinking caret is not part of what a control prints, so a steady black line stands in for
// it. Only a focused window of class EDIT gets one. GetFocus and GetCaretPos answer for the
// calling thread, so this has to run on the dialog's thread.
void CGlassDialogBase::DrawCaret(Gdiplus::Graphics& graphics) {
    HWND hFocus = ::GetFocus();
    if (hFocus == nullptr) return;
    wchar_t szClass[16] = {};
    ::GetClassNameW(hFocus, szClass, 16);
    if (_wcsicmp(szClass, L"EDIT") != 0) return;
    POINT pt = {};
    if (!::GetCaretPos(&pt)) return;
    ::MapWindowPoints(hFocus, m_hWnd, &pt, 1);
    Gdiplus::Pen pen(Gdiplus::Color(0xFF000000), 1);
    graphics.DrawLine(&pen, (INT)pt.x, (INT)pt.y, (INT)pt.x, (INT)(pt.y + CARET_HEIGHT));
}

// Subclasses hWnd and, by recursion, all windows below it. A window whose procedure is CtrlWndProc
// already is only pointed at this dialog: recording CtrlWndProc as its own previous procedure
// would make it call itself without end.
void CGlassDialogBase::HookControlUpdate(HWND hWnd) {
    if (hWnd == nullptr) return;
    WNDPROC pfnCurrent = (WNDPROC)::GetWindowLongPtrW(hWnd, GWLP_WNDPROC);
    CCtrlMap::iterator it = s_mpCtrl.find(hWnd);
    if (pfnCurrent == CtrlWndProc) {
        // Hooked already: keep the recorded previous procedure.
        if (it != s_mpCtrl.end()) it->second.pGlassDialog = this;
    } else {
        tagCtrlInfo info = {pfnCurrent, this};
        // Recorded before the procedure is switched, since CtrlWndProc sends a window it cannot
        // find to DefWindowProc, past the control's own handling.
        s_mpCtrl[hWnd] = info;
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, (LONG_PTR)CtrlWndProc);
    }
    for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        HookControlUpdate(hChild);
}

// Handles this one window, not its children. The old procedure is put back only while the hook is
// still the outermost one, so that a later subclass is not cut off.
void CGlassDialogBase::UnhookControlUpdate(HWND hWnd) {
    CCtrlMap::iterator it = s_mpCtrl.find(hWnd);
    if (it == s_mpCtrl.end()) return;
    if ((WNDPROC)::GetWindowLongPtrW(hWnd, GWLP_WNDPROC) == CtrlWndProc)
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, (LONG_PTR)it->second.pfnOrgWndProc);
    s_mpCtrl.erase(it);
}

LRESULT CALLBACK CGlassDialogBase::CtrlWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CCtrlMap::iterator it = s_mpCtrl.find(hWnd);
    if (it == s_mpCtrl.end()) return ::DefWindowProcW(hWnd, message, wParam, lParam);
    // A copy, because the call below can erase the map entry and leave the iterator dangling.
    const tagCtrlInfo info = it->second;
    LRESULT lResult = ::CallWindowProcW(info.pfnOrgWndProc, hWnd, message, wParam, lParam);
    // The handler may have destroyed the window or the dialog: look again.
    it = s_mpCtrl.find(hWnd);
    if (it == s_mpCtrl.end()) return lResult;
    // The last message a window gets. Its entry goes now, as Windows may give the same handle
    // value to a new window.
    if (message == WM_NCDESTROY) {
        s_mpCtrl.erase(it);
        return lResult;
    }
    // These are messages after which a control may look different: a paint, a request for its
    // colours, which often comes with direct drawing outside WM_PAINT, and the loss of the mouse
    // capture.
    if (message == WM_PAINT || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
        message == WM_CAPTURECHANGED)
        it->second.pGlassDialog->Refresh();
    return lResult;
}

// Puts the object back to its starting state so that the dialog can be created again. The thread
// is only told to stop here; the next StartMotionThread or the destructor joins it. A start alpha
// given to SetGradualChange is replaced by 50.
void CGlassDialogBase::PostNcDestroy() {
    m_bStopMotion = TRUE;
    FreeDIBSection();
    m_bShown = FALSE;
    m_nAlpha = 50;
    m_bRefreshing = FALSE;
    // Drops all entries that point here, so that a window outliving the dialog no longer calls its
    // Refresh. erase returns the next iterator, hence no increment in that branch.
    for (CCtrlMap::iterator it = s_mpCtrl.begin(); it != s_mpCtrl.end();) {
        if (it->second.pGlassDialog == this)
            it = s_mpCtrl.erase(it);
        else
            ++it;
    }
    CDialog::PostNcDestroy();
}

void CGlassDialogBase::OnLButtonDown(UINT nFlags, CPoint point) {
    // SendMessage returns only when the system command has been carried out, so Default sees the
    // button press afterwards.
    if (m_bDrag) SendMessage(WM_SYSCOMMAND, 0xF012, 0);
    Default();
}

// Nothing is erased on the screen: the visible picture comes whole from UpdateLayeredWindow.
BOOL CGlassDialogBase::OnEraseBkgnd(CDC* pDC) { return TRUE; }

// m_bShown lets only the first show start a fade; repeated shows change nothing. A hide clears it,
// so the next show fades in from 0 again. Without m_bFadeOnShow the alpha and the thread are left
// alone.
void CGlassDialogBase::OnShowWindow(BOOL bShow, UINT nStatus) {
    Default();
    if (!m_bFadeOnShow) return;
    if (!m_bShown) {
        if (!bShow) return;
        m_bShown = TRUE;
        m_nAlpha = 0;
        if (!m_bThreadRunning) StartMotionThread();
    } else if (!bShow) {
        m_nAlpha = 0;
        m_bShown = FALSE;
    }
}

void CGlassDialogBase::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    Default();
    // Leads to a WM_PAINT, and through the hook to a full Refresh.
    Invalidate(TRUE);
}

void CGlassDialogBase::OnSize(UINT nType, int cx, int cy) {
    Default();
    // Minimizing reports 0 by 0; the old buffer is kept then.
    if (cx > 0 && cy > 0) CreateDIBSection(cx, cy);
}

Gdiplus::Image* CGlassDialogBase::LoadImageW(UINT uResourceID, const wchar_t* pszType, HINSTANCE hInstance) {
    return LoadImageW(MAKEINTRESOURCEW(uResourceID), pszType, hInstance);
}

// Returns a picture the caller must free with DeleteImage, or null when the resource is not found
// or GDI+ is not available. Data that GDI+ cannot decode still yields an object, whose size reads
// 0.
Gdiplus::Image* CGlassDialogBase::LoadImageW(const wchar_t* pszName, const wchar_t* pszType, HINSTANCE hInstance) {
    if (pszName == nullptr || pszType == nullptr || !AfxEnsureGdiPlus()) return nullptr;
    if (hInstance == nullptr) hInstance = AfxGetResourceHandle();
    // Compares the pointer values, as RT_BITMAP is a number in pointer form. Bitmap resources are
    // stored without the file header a GDI+ decoder expects, so they go through LoadBitmap.
    if (pszType == RT_BITMAP) {
        HBITMAP hBitmap = ::LoadBitmapW(hInstance, pszName);
        if (hBitmap == nullptr) return nullptr;
        Gdiplus::Image* pImage = Gdiplus::Bitmap::FromHBITMAP(hBitmap, nullptr);
        ::DeleteObject(hBitmap);
        return pImage;
    }
    HRSRC hResource = ::FindResourceW(hInstance, pszName, pszType);
    if (hResource == nullptr) return nullptr;
    const DWORD cbData = ::SizeofResource(hInstance, hResource);
    HGLOBAL hData = ::LoadResource(hInstance, hResource);
    const void* pData = hData != nullptr ? ::LockResource(hData) : nullptr;
    if (pData == nullptr || cbData == 0) return nullptr;
    // The image reads its stream for as long as it lives: the block stays.
    HGLOBAL hBlock = ::GlobalAlloc(GMEM_FIXED, cbData);
    if (hBlock == nullptr) return nullptr;
    // A GMEM_FIXED handle is itself the address of the block, so no GlobalLock is needed.
    memcpy((void*)hBlock, pData, cbData);
    IStream* pStream = nullptr;
    Gdiplus::Image* pImage = nullptr;
    if (SUCCEEDED(::CreateStreamOnHGlobal(hBlock, FALSE, &pStream)) && pStream != nullptr) {
        pImage = new Gdiplus::Image(pStream);
        // Gives up only this function's reference; the image holds its own.
        pStream->Release();
    }
    ::FreeResource(hData);
    return pImage;
}

// Null only for a null name or without GDI+. A missing or unreadable file gives an object whose
// status is not Ok.
Gdiplus::Image* CGlassDialogBase::LoadImageFile(const wchar_t* pszFileName) {
    if (pszFileName == nullptr || !AfxEnsureGdiPlus()) return nullptr;
    return new Gdiplus::Image(pszFileName);
}

// Takes the pointer by reference and clears it, so a second call on the same member does nothing.
void CGlassDialogBase::DeleteImage(Gdiplus::Image*& pImage) {
    try {
        delete pImage;
    } catch (...) {
    }
    pImage = nullptr;
}

// Tests by opening for reading, so a file that exists but is locked or denied gives FALSE, and so
// does a directory.
BOOL CGlassDialogBase::IsFileExist(const wchar_t* pszFileName) {
    HANDLE hFile = ::CreateFileW(pszFileName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return FALSE;
    ::CloseHandle(hFile);
    return TRUE;
}

namespace {

// The family GDI chose for the DC's current font (a face the system
// substitutes is not known to GDI+ by its own name); empty when none.
std::wstring ChosenFamily(HDC hDC) {
    // The first call asks only for the size, as the names follow the structure and vary in length.
    // It gives 0 for fonts without outlines, such as raster fonts, and the result is then empty.
    const UINT cbMetrics = ::GetOutlineTextMetricsW(hDC, 0, nullptr);
    if (cbMetrics < sizeof(OUTLINETEXTMETRICW)) return std::wstring();
    std::vector<BYTE> buffer(cbMetrics);
    OUTLINETEXTMETRICW* pMetrics = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
    if (::GetOutlineTextMetricsW(hDC, cbMetrics, pMetrics) == 0) return std::wstring();
    // After the call otmpFamilyName holds a byte offset from the start of the buffer, not an
    // address. It must lie behind the structure and leave room for at least one character.
    const size_t nOffset = (size_t)pMetrics->otmpFamilyName;
    if (nOffset < sizeof(OUTLINETEXTMETRICW) || nOffset + sizeof(wchar_t) > cbMetrics) return std::wstring();
    const wchar_t* pszFamily = reinterpret_cast<const wchar_t*>(buffer.data() + nOffset);
    // The scan is bounded by the buffer: with 400 bytes and an offset of 240 it reads at most 80
    // characters.
    return std::wstring(pszFamily, wcsnlen(pszFamily, (cbMetrics - nOffset) / sizeof(wchar_t)));
}

// A font by family name, or null. Only the constructors by name are used:
// one made from a DC or a logical font may keep a freed object when GDI+
// refuses the face, and deleting it then breaks the heap.
Gdiplus::Font* FontByName(const wchar_t* pszFamily, Gdiplus::REAL size, int nFontStyle) {
    if (pszFamily == nullptr || pszFamily[0] == 0) return nullptr;
    Gdiplus::Font* pFont = new Gdiplus::Font(pszFamily, size, nFontStyle, Gdiplus::UnitPixel);
    if (pFont->GetLastStatus() == Gdiplus::Ok) return pFont;
    delete pFont;
    return nullptr;
}

}  // namespace

// Tries three fonts in turn: the face by its name, the family GDI really picks for that name, and
// the generic sans serif. The caller owns the result, which is null when all three fail.
Gdiplus::Font* CGlassDialogBase::CreateGlassFont(const LOGFONTW& lf, int nFontStyle) {
    if (!AfxEnsureGdiPlus()) return nullptr;
    // The sign of lfHeight is dropped and 0 becomes 12: -16 and 16 both give 16 pixels.
    const Gdiplus::REAL size = (Gdiplus::REAL)(lf.lfHeight < 0 ? -lf.lfHeight : (lf.lfHeight == 0 ? 12 : lf.lfHeight));
    wchar_t szFace[LF_FACESIZE] = L"宋体";
    // The array is filled with zeros behind its initial text and at most LF_FACESIZE - 1
    // characters are copied, so the name always ends in a zero.
    if (lf.lfFaceName[0] != 0) wcsncpy(szFace, lf.lfFaceName, LF_FACESIZE - 1);
    if (Gdiplus::Font* pFont = FontByName(szFace, size, nFontStyle)) return pFont;
    // The face the font mapper really uses for the name.
    LOGFONTW styled = lf;
    wcsncpy(styled.lfFaceName, szFace, LF_FACESIZE - 1);
    styled.lfFaceName[LF_FACESIZE - 1] = 0;
    // GDI is asked with the wanted weight, since the mapper may choose another family for bold.
    styled.lfWeight = (nFontStyle & Gdiplus::FontStyleBold) ? FW_BOLD : FW_NORMAL;
    std::wstring family;
    HFONT hFont = ::CreateFontIndirectW(&styled);
    HDC hDC = ::CreateCompatibleDC(nullptr);
    if (hFont != nullptr && hDC != nullptr) {
        // The metrics are those of the font selected into the DC. The old one is put back before
        // the DC and the font are deleted.
        HGDIOBJ hOld = ::SelectObject(hDC, hFont);
        family = ChosenFamily(hDC);
        ::SelectObject(hDC, hOld);
    }
    if (hDC != nullptr) ::DeleteDC(hDC);
    if (hFont != nullptr) ::DeleteObject(hFont);
    if (Gdiplus::Font* pFont = FontByName(family.c_str(), size, nFontStyle)) return pFont;
    Gdiplus::Font* pFont = new Gdiplus::Font(Gdiplus::FontFamily::GenericSansSerif(), size, nFontStyle, Gdiplus::UnitPixel);
    if (pFont->GetLastStatus() == Gdiplus::Ok) return pFont;
    delete pFont;
    return nullptr;
}

namespace {

// The text helpers' common part: font from the DC, one brush per colour.
void DrawGlassText(CDC* pDC, const Gdiplus::RectF* pRect, float x, float y, const wchar_t* pszText,
                   COLORREF crText, const COLORREF* pShadow, int nFontStyle, int nAlignment) {
    if (pDC == nullptr || pDC->m_hDC == nullptr || pszText == nullptr || !AfxEnsureGdiPlus()) return;
    LOGFONTW lf = {};
    ::GetObjectW(::GetCurrentObject(pDC->m_hDC, OBJ_FONT), sizeof(lf), &lf);
    std::unique_ptr<Gdiplus::Font> pFont(CGlassDialogBase::CreateGlassFont(lf, nFontStyle));
    if (!pFont) return;
    const Gdiplus::Font& font = *pFont;
    Gdiplus::Graphics graphics(pDC->m_hDC);
    Gdiplus::StringFormat format;
    format.SetAlignment((Gdiplus::StringAlignment)nAlignment);
    auto draw = [&](COLORREF cr, float dx, float dy) {
        Gdiplus::SolidBrush brush(Gdiplus::Color(254, GetRValue(cr), GetGValue(cr), GetBValue(cr)));
        if (pRect != nullptr) {
            Gdiplus::RectF rc(pRect->X + dx, pRect->Y + dy, pRect->Width, pRect->Height);
            graphics.DrawString(pszText, -1, &font, rc, &format, &brush);
        } else {
            graphics.DrawString(pszText, -1, &font, Gdiplus::PointF(x + dx, y + dy), &format, &brush);
        }
    };
    if (pShadow != nullptr) {
        static const int OFFSETS[8][2] = {{1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}};
        // The text is drawn once in the shadow colour at each of the eight neighbouring pixels,
        // which gives an outline one pixel wide. The real text comes last and covers the middle.
        for (const auto& o : OFFSETS) draw(*pShadow, (float)o[0], (float)o[1]);
    }
    draw(crText, 0, 0);
}

Gdiplus::RectF RectOf(const CRect& rc) {
    return Gdiplus::RectF((Gdiplus::REAL)rc.left, (Gdiplus::REAL)rc.top, (Gdiplus::REAL)rc.Width(),
                          (Gdiplus::REAL)rc.Height());
}

}  // namespace

void CGlassDialogBase::DrawTextW(CDC* pDC, int nXPos, int nYPos, const wchar_t* pszText, COLORREF crText,
                                 int nFontStyle, int nAlignment) {
    DrawGlassText(pDC, nullptr, (float)nXPos, (float)nYPos, pszText, crText, nullptr, nFontStyle, nAlignment);
}

void CGlassDialogBase::DrawTextW(CDC* pDC, const CRect& rcText, const wchar_t* pszText, COLORREF crText,
                                 int nFontStyle, int nAlignment) {
    Gdiplus::RectF rc = RectOf(rcText);
    DrawGlassText(pDC, &rc, 0, 0, pszText, crText, nullptr, nFontStyle, nAlignment);
}

void CGlassDialogBase::DrawTextW(CDC* pDC, int nXPos, int nYPos, const wchar_t* pszText, COLORREF crText,
                                 COLORREF crShadow, int nFontStyle, int nAlignment) {
    DrawGlassText(pDC, nullptr, (float)nXPos, (float)nYPos, pszText, crText, &crShadow, nFontStyle, nAlignment);
}

void CGlassDialogBase::DrawTextW(CDC* pDC, const CRect& rcText, const wchar_t* pszText, COLORREF crText,
                                 COLORREF crShadow, int nFontStyle, int nAlignment) {
    Gdiplus::RectF rc = RectOf(rcText);
    DrawGlassText(pDC, &rc, 0, 0, pszText, crText, &crShadow, nFontStyle, nAlignment);
}

// ---------------------------------------------------------------------------
// CGlassDialog

CGlassDialog::CGlassDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : CGlassDialogBase(nIDTemplate, pParentWnd), m_pImageBkgnd(nullptr), m_nImageWidth(0), m_nImageHeight(0) {}

// The delegated constructor has set m_pImageBkgnd to null by now, so TakeBkgnd has nothing stale
// to delete.
CGlassDialog::CGlassDialog(UINT nIDTemplate, const wchar_t* pszFileName, CWnd* pParentWnd)
    : CGlassDialog(nIDTemplate, pParentWnd) {
    TakeBkgnd(LoadImageFile(pszFileName));
}

CGlassDialog::CGlassDialog(UINT nIDTemplate, UINT uResourceID, const wchar_t* pszType, HINSTANCE hInstance,
                           CWnd* pParentWnd)
    : CGlassDialog(nIDTemplate, pParentWnd) {
    if (uResourceID != 0 && pszType != nullptr) TakeBkgnd(LoadImageW(uResourceID, pszType, hInstance));
}

CGlassDialog::CGlassDialog(UINT nIDTemplate, const wchar_t* pszResourceName, const wchar_t* pszType,
                           HINSTANCE hInstance, CWnd* pParentWnd)
    : CGlassDialog(nIDTemplate, pParentWnd) {
    if (pszResourceName != nullptr && pszType != nullptr) TakeBkgnd(LoadImageW(pszResourceName, pszType, hInstance));
}

// Repeats the base destructor's first steps on purpose. By the time the base runs, this class's
// DrawBkgnd and its picture are gone, yet a paint from the fade thread could still ask for them.
CGlassDialog::~CGlassDialog() {
    m_bStopMotion = TRUE;
    if (m_hWnd != nullptr) DestroyWindow();
    JoinMotionThread();
    DeleteImage(m_pImageBkgnd);
}

// Takes ownership of pImage, null included, and keeps its size so that later drawing need not ask
// GDI+ again.
void CGlassDialog::TakeBkgnd(Gdiplus::Image* pImage) {
    DeleteImage(m_pImageBkgnd);
    m_pImageBkgnd = pImage;
    m_nImageWidth = pImage != nullptr ? (int)pImage->GetWidth() : 0;
    m_nImageHeight = pImage != nullptr ? (int)pImage->GetHeight() : 0;
}

// Returns true even if nothing was loaded; the previous background is gone in any case. An open
// dialog is neither resized nor repainted by this.
bool CGlassDialog::SetBkgndImage(const wchar_t* pszFileName) {
    TakeBkgnd(LoadImageFile(pszFileName));
    return true;
}

bool CGlassDialog::SetBkgndImage(UINT uResourceID, const wchar_t* pszType, HINSTANCE hInstance) {
    TakeBkgnd(LoadImageW(uResourceID, pszType, hInstance));
    return true;
}

bool CGlassDialog::SetBkgndImage(const wchar_t* pszResourceName, const wchar_t* pszType, HINSTANCE hInstance) {
    TakeBkgnd(LoadImageW(pszResourceName, pszType, hInstance));
    return true;
}

// Called once from OnInitDialog, so the picture decides the size only if it was set before the
// dialog was created. Without one the template's size stays.
void CGlassDialog::InitWindowSize() {
    if (m_pImageBkgnd != nullptr)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, m_nImageWidth, m_nImageHeight,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CGlassDialog::DrawBkgnd(Gdiplus::Graphics& graphics, int nWidth, int nHeight) {
    if (m_pImageBkgnd == nullptr || m_nImageWidth <= 0 || m_nImageHeight <= 0) return;
    // Stretched to the window, so a dialog resized later is still covered.
    graphics.DrawImage(m_pImageBkgnd, 0, 0, nWidth, nHeight);
}

// ---------------------------------------------------------------------------
// CGlassDialogEx

CGlassDialogEx::CGlassDialogEx(UINT nIDTemplate, CWnd* pParentWnd)
    : CGlassDialogBase(nIDTemplate, pParentWnd),
      m_pImageLeft(nullptr),
      m_pImageMid(nullptr),
      m_pImageRight(nullptr),
      m_nWindowWidth(0),
      m_nWindowHeight(0) {}

// As in CGlassDialog, the window and the thread must be gone before the three pictures are, since
// DrawBkgnd uses them.
CGlassDialogEx::~CGlassDialogEx() {
    m_bStopMotion = TRUE;
    if (m_hWnd != nullptr) DestroyWindow();
    JoinMotionThread();
    DeleteImage(m_pImageLeft);
    DeleteImage(m_pImageMid);
    DeleteImage(m_pImageRight);
}

// Owns all three from here on. They are replaced together, so pieces of two skins are never mixed;
// a piece that failed to load as null makes DrawBkgnd draw nothing.
void CGlassDialogEx::TakeImages(Gdiplus::Image* pLeft, Gdiplus::Image* pMid, Gdiplus::Image* pRight, int nWidth,
                                int nHeight) {
    DeleteImage(m_pImageLeft);
    DeleteImage(m_pImageMid);
    DeleteImage(m_pImageRight);
    m_pImageLeft = pLeft;
    m_pImageMid = pMid;
    m_pImageRight = pRight;
    m_nWindowWidth = nWidth;
    m_nWindowHeight = nHeight;
}

bool CGlassDialogEx::SetBkgndImage(const wchar_t* pszLeftFile, const wchar_t* pszMidFile,
                                   const wchar_t* pszRightFile, int nWidth, int nHeight) {
    TakeImages(LoadImageFile(pszLeftFile), LoadImageFile(pszMidFile), LoadImageFile(pszRightFile), nWidth, nHeight);
    return true;
}

// The three pieces must share one resource type and module. The result is true whether or not they
// loaded.
bool CGlassDialogEx::SetBkgndImage(UINT uLeftID, UINT uMidID, UINT uRightID, const wchar_t* pszType,
                                   HINSTANCE hInstance, int nWidth, int nHeight) {
    TakeImages(LoadImageW(uLeftID, pszType, hInstance), LoadImageW(uMidID, pszType, hInstance),
               LoadImageW(uRightID, pszType, hInstance), nWidth, nHeight);
    return true;
}

bool CGlassDialogEx::SetBkgndImage(const wchar_t* pszLeftName, const wchar_t* pszMidName,
                                   const wchar_t* pszRightName, const wchar_t* pszType, HINSTANCE hInstance,
                                   int nWidth, int nHeight) {
    TakeImages(LoadImageW(pszLeftName, pszType, hInstance), LoadImageW(pszMidName, pszType, hInstance),
               LoadImageW(pszRightName, pszType, hInstance), nWidth, nHeight);
    return true;
}

// The size comes from the caller and not from the pictures, because the middle is tiled to fit. If
// either number is 0 or less, the template's size stays.
void CGlassDialogEx::InitWindowSize() {
    if (m_nWindowWidth > 0 && m_nWindowHeight > 0)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, m_nWindowWidth, m_nWindowHeight,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Fixed ends with a tiled middle between them. The pieces keep their own heights, and nHeight is
// not used.
void CGlassDialogEx::DrawBkgnd(Gdiplus::Graphics& graphics, int nWidth, int nHeight) {
    if (m_pImageLeft == nullptr || m_pImageMid == nullptr || m_pImageRight == nullptr) return;
    const int nLeft = (int)m_pImageLeft->GetWidth();
    const int nMid = (int)m_pImageMid->GetWidth();
    const int nMidHeight = (int)m_pImageMid->GetHeight();
    const int nRight = (int)m_pImageRight->GetWidth();
    graphics.DrawImage(m_pImageLeft, 0, 0, nLeft, (int)m_pImageLeft->GetHeight());
    // A middle piece that failed to load reads 0 wide: nothing to tile.
    if (nMid > 0) {
        for (int x = nLeft; x < nWidth - nRight; x += nMid) {
            // The last tile is narrowed to end where the right piece begins. With widths 20, 50
            // and 30 in a window of 190, tiles start at 20, 70 and 120, and the last is squeezed
            // to 40 to end at 160.
            const int w = std::min(nMid, nWidth - nRight - x);
            graphics.DrawImage(m_pImageMid, x, 0, w, nMidHeight);
        }
    }
    graphics.DrawImage(m_pImageRight, nWidth - nRight, 0, nRight, (int)m_pImageRight->GetHeight());
}
