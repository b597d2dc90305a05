// Buffered painting of hooked windows through the patched paint functions.
#include "controls/PaintHooker.h"
#include "controls/ApiHooker.h"
#include <vector>
#include <wchar.h>

// The statics are built in the order they stand here: the patching engine
// and the window tables before the singleton, which patches at once.
namespace {
CApiHooker g_ApiHooker;
}

// Both tables are heap objects bound to references, so no destructor runs for them at exit and
// late window messages can still look records up.
CHookWndArray& CPaintHooker::m_HookWndStorge = *new CHookWndArray;
CHookWndMap& CPaintHooker::s_mpHookWnd = *new CHookWndMap;
CPaintHooker* CPaintHooker::s_pPaintHooker = nullptr;
// A null trampoline means that the function is not patched. BeginPaint and ReportRefusedPatches
// rely on this.
CPaintHooker::PFN_BEGINPAINT CPaintHooker::s_pfnOrgBeginPaint = nullptr;
CPaintHooker::PFN_ENDPAINT CPaintHooker::s_pfnOrgEndPaint = nullptr;
CPaintHooker::PFN_SETSCROLLINFO CPaintHooker::s_pfnOrgSetSCRInfo = nullptr;
// Stays 0 until the first Hook call, which claims it for its thread; it is not released
// afterwards.
DWORD CPaintHooker::s_dwHookThread = 0;

namespace {
CPaintHooker g_PaintHooker;

// A hooked child reaches its buffered ancestor in a few steps; the bound
// only guards against a cycle left by re-parented windows.
const int kMaxAncestorWalk = 256;

// Every lookup passes through here. The map has no lock, so it is read only on the hook thread;
// any other thread gets null and its painting goes on unbuffered.
tagHookWnd* FindRecord(HWND hWnd) {
    DWORD dwOwner = CPaintHooker::s_dwHookThread;
    if (dwOwner == 0 || dwOwner != GetCurrentThreadId() || hWnd == nullptr) return nullptr;
    CHookWndMap::const_iterator it = CPaintHooker::s_mpHookWnd.find(hWnd);
    return it == CPaintHooker::s_mpHookWnd.end() ? nullptr : it->second;
}

// Tells whether a record still serves the same window after foreign code has run. Reading pRecord
// is possible because records are pooled, not freed. A pooled record has a null hWnd, and a reused
// one normally names another window.
bool IsStillHooked(const tagHookWnd* pRecord, HWND hWnd) {
    return pRecord != nullptr && pRecord->hWnd == hWnd && FindRecord(hWnd) == pRecord;
}

// The area copied to or from the buffer: the client area for BeginPaint painting, the whole window
// when BufferContext was called with bClient FALSE.
SIZE BufferSize(const tagHookWnd* pRecord) {
    RECT rc = {0, 0, 0, 0};
    if (pRecord->bClient) {
        GetClientRect(pRecord->hWnd, &rc);
    } else {
        GetWindowRect(pRecord->hWnd, &rc);
    }
    SIZE size = {rc.right - rc.left, rc.bottom - rc.top};
    return size;
}

bool IsRichEditClass(HWND hWnd) {
    wchar_t szClass[256] = L"";
    GetClassNameW(hWnd, szClass, 256);
    return _wcsicmp(szClass, L"RichEdit20A") == 0 || _wcsicmp(szClass, L"RichEdit20W") == 0;
}

// Looks at the direct parent only. Windows without WS_CHILD are left out, so an owned popup does
// not take its background from another window.
tagHookWnd* HookedParentOf(HWND hWnd) {
    if ((GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD) == 0) return nullptr;
    return FindRecord(GetAncestor(hWnd, GA_PARENT));
}

void ClearRecord(tagHookWnd* pRecord) {
    // The DC goes first, because a bitmap cannot be deleted while it is selected into one. Zeroing
    // hWnd afterwards makes IsStillHooked fail for anyone who still holds the record.
    if (pRecord->hMemDC != nullptr) DeleteDC(pRecord->hMemDC);
    if (pRecord->hBitmap != nullptr) DeleteObject(pRecord->hBitmap);
    ZeroMemory(pRecord, sizeof(*pRecord));
    pRecord->bClient = TRUE;
}

// A record from the pool, or a new one; null when none can be made.
tagHookWnd* TakeRecord() {
    // Pooled records were cleared before they were stored, so both paths return a record that is
    // zero except for bClient.
    CHookWndArray& pool = CPaintHooker::m_HookWndStorge;
    if (!pool.IsEmpty()) {
        int nLast = pool.GetCount() - 1;
        tagHookWnd* pRecord = pool[nLast];
        pool.RemoveAt(nLast);
        return pRecord;
    }
    tagHookWnd* pRecord = new (std::nothrow) tagHookWnd;
    if (pRecord != nullptr) {
        ZeroMemory(pRecord, sizeof(*pRecord));
        pRecord->bClient = TRUE;
    }
    return pRecord;
}

void PoolRecord(tagHookWnd* pRecord) {
    // Records are never freed: a detour further up the stack may still
    // compare against one.
    try {
        // When the array cannot grow, the exception is dropped and the record just stays
        // allocated, which keeps old pointers to it readable.
        CPaintHooker::m_HookWndStorge.Add(pRecord);
    } catch (...) {
    }
}

// Makes a window paint itself into its buffer at once. The flag stops EndPaint from refreshing the
// children; without it, the child that needs this background would be repainted while its own
// buffer is still being set up.
void SingleUpdate(tagHookWnd* pRecord) {
    HWND hWnd = pRecord->hWnd;
    pRecord->bSingleUpdate = TRUE;
    SendMessageW(hWnd, WM_PAINT, 0, 0);
    // The paint may have unhooked the window and handed the record to another one, whose flag must
    // not be touched.
    if (IsStillHooked(pRecord, hWnd)) pRecord->bSingleUpdate = FALSE;
}

// Starts the buffer with the pixels of the nearest ancestor that buffers.
void CopyAncestorBackground(tagHookWnd* pRecord, HDC hRealDC) {
    HWND hWnd = pRecord->hWnd;
    tagHookWnd* pAncestor = pRecord->pParent;
    for (int n = 0; pAncestor != nullptr && n < kMaxAncestorWalk; n++, pAncestor = pAncestor->pParent) {
        // Ancestors that do not buffer are passed over; the first one that does ends the walk,
        // whether or not the copy succeeds.
        if (pAncestor->bNoBuffer) continue;
        HWND hAncestor = pAncestor->hWnd;
        if (pAncestor->hBitmap == nullptr) {
            SingleUpdate(pAncestor);
            // The forced paint runs the ancestor's code: anything may have changed.
            if (!IsStillHooked(pRecord, hWnd) || pRecord->hMemDC == nullptr) return;
            if (!IsStillHooked(pAncestor, hAncestor) || pAncestor->hBitmap == nullptr) return;
        }
        SIZE size = BufferSize(pRecord);
        // The DC origin is in screen coordinates and is turned into a position in the ancestor's
        // client area. A child at screen (120, 80) over a client origin of (100, 50) copies from
        // (20, 30).
        POINT org = {0, 0};
        GetDCOrgEx(hRealDC, &org);
        ScreenToClient(hAncestor, &org);
        // A bitmap can be selected into only one DC at a time. If the ancestor is in the middle of
        // painting, its own memory DC is the source; otherwise a temporary DC is used.
        if (pAncestor->hMemDC != nullptr) {
            BitBlt(pRecord->hMemDC, 0, 0, size.cx, size.cy, pAncestor->hMemDC, org.x, org.y, SRCCOPY);
        } else {
            HDC hSource = CreateCompatibleDC(hRealDC);
            if (hSource == nullptr) return;
            HGDIOBJ hOld = SelectObject(hSource, pAncestor->hBitmap);
            BitBlt(pRecord->hMemDC, 0, 0, size.cx, size.cy, hSource, org.x, org.y, SRCCOPY);
            // Deselecting leaves the ancestor's bitmap free for its next paint.
            SelectObject(hSource, hOld);
            DeleteDC(hSource);
        }
        return;
    }
}

// Redirects painting to a memory DC and returns it. On each failure the real DC is returned
// instead, so the window still paints, only unbuffered. hDC is stored first because Unbuffer needs
// it as the target.
HDC Buffer(tagHookWnd* pRecord, HDC hRealDC, BOOL bClient) {
    pRecord->bClient = bClient;
    pRecord->hDC = hRealDC;
    if (pRecord->bNoBuffer || !pRecord->bBuffered || hRealDC == nullptr) return hRealDC;
    if (pRecord->hBitmap == nullptr) {
        RECT rc = {0, 0, 0, 0};
        GetWindowRect(pRecord->hWnd, &rc);
        int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
        // Sized by the whole window, so one bitmap serves client and full-window painting. It is
        // kept between paints as the background source for children. The minimum of 1 covers empty
        // windows.
        pRecord->hBitmap = CreateCompatibleBitmap(hRealDC, cx > 0 ? cx : 1, cy > 0 ? cy : 1);
        if (pRecord->hBitmap == nullptr) return hRealDC;
    }
    if (pRecord->hMemDC != nullptr) {
        // A buffer that was never copied back: its bitmap must be free again.
        DeleteDC(pRecord->hMemDC);
        pRecord->hMemDC = nullptr;
    }
    HDC hMemDC = CreateCompatibleDC(hRealDC);
    if (hMemDC == nullptr) return hRealDC;
    if (SelectObject(hMemDC, pRecord->hBitmap) == nullptr) {
        DeleteDC(hMemDC);
        return hRealDC;
    }
    pRecord->hMemDC = hMemDC;
    if (!pRecord->bNotUpdateBkGround) CopyAncestorBackground(pRecord, hRealDC);
    // The background copy can run an ancestor's paint code. If that unhooked this window, hMemDC
    // has been deleted and cleared, and the real DC must be used.
    return pRecord->hMemDC != nullptr ? pRecord->hMemDC : hRealDC;
}

// Copies the buffer to the real DC and returns that DC. The memory DC is deleted, which releases
// the bitmap, but the bitmap keeps its pixels for children that paint later.
HDC Unbuffer(tagHookWnd* pRecord) {
    if (pRecord->bNoBuffer || !pRecord->bBuffered || pRecord->hMemDC == nullptr) return pRecord->hDC;
    SIZE size = BufferSize(pRecord);
    BitBlt(pRecord->hDC, 0, 0, size.cx, size.cy, pRecord->hMemDC, 0, 0, SRCCOPY);
    DeleteDC(pRecord->hMemDC);
    pRecord->hMemDC = nullptr;
    return pRecord->hDC;
}

// Repaints the hooked children that lie under the freshly painted part of the
// parent, so they take their background from its new pixels. Their painting
// may hook or unhook windows: the list is taken first and each entry checked
// again before use.
void RefreshChildren(tagHookWnd* pRecord, const RECT& rcScreen) {
    HWND hWnd = pRecord->hWnd;
    std::vector<HWND> children;
    for (CHookWndMap::const_iterator it = CPaintHooker::s_mpHookWnd.begin(); it != CPaintHooker::s_mpHookWnd.end(); ++it)
        if (it->second->pParent == pRecord && !it->second->bNotUpdateBkGround) children.push_back(it->first);
    for (size_t i = 0; i < children.size(); i++) {
        if (!IsStillHooked(pRecord, hWnd)) return;
        HWND hChild = children[i];
        tagHookWnd* pChild = FindRecord(hChild);
        // An earlier child's painting may have unhooked, re-parented or reconfigured this one.
        if (pChild == nullptr || pChild->pParent != pRecord || pChild->bNotUpdateBkGround) continue;
        if (!IsWindowVisible(hChild)) continue;
        RECT rcChild, rcCommon;
        if (!GetWindowRect(hChild, &rcChild) || !IntersectRect(&rcCommon, &rcChild, &rcScreen)) continue;
        // If the parent painted (100,100)-(300,200) and a borderless child covers
        // (250,150)-(400,250), the common part is (250,150)-(300,200), which becomes (0,0)-(50,50)
        // in the child.
        MapWindowPoints(nullptr, hChild, reinterpret_cast<POINT*>(&rcCommon), 2);
        InvalidateRect(hChild, &rcCommon, FALSE);
        // Paints the child synchronously. Its own EndPaint then refreshes its hooked children, so
        // the update travels down the tree.
        UpdateWindow(hChild);
    }
}

struct tagChildLink {
    HWND hParent;
    tagHookWnd* pRecord;
};

BOOL CALLBACK LinkHookedChild(HWND hChild, LPARAM lParam) {
    const tagChildLink* pLink = reinterpret_cast<const tagChildLink*>(lParam);
    tagHookWnd* pChild = FindRecord(hChild);
    // EnumChildWindows also visits deeper descendants, so the parent test restricts the link to
    // direct children.
    if (pChild != nullptr && pChild->bBuffered && GetAncestor(hChild, GA_PARENT) == pLink->hParent)
        pChild->pParent = pLink->pRecord;
    return TRUE;
}

void PinThisModule() {
    // Patched functions and subclassed windows lead into this module until
    // the process ends, so it must never be unmapped.
    HMODULE hSelf = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(&CPaintHooker::WndProc), &hSelf);
}
}  // namespace

CPaintHooker::CPaintHooker() {
    // Only the first instance patches; a further one does nothing.
    if (s_pPaintHooker != nullptr) return;
    s_pPaintHooker = this;
    PinThisModule();
    // User32 is loaded already (Controls imports it); no loading here.
    HMODULE hUser32 = GetModuleHandleW(L"user32.dll");
    if (hUser32 == nullptr) return;
    struct {
        const char* pszName;
        void* pDetour;
        void* volatile* ppTrampoline;
    } patches[] = {
        {"BeginPaint", reinterpret_cast<void*>(&CPaintHooker::BeginPaint), reinterpret_cast<void* volatile*>(&s_pfnOrgBeginPaint)},
        {"EndPaint", reinterpret_cast<void*>(&CPaintHooker::EndPaint), reinterpret_cast<void* volatile*>(&s_pfnOrgEndPaint)},
        {"SetScrollInfo", reinterpret_cast<void*>(&CPaintHooker::SetScrollInfo), reinterpret_cast<void* volatile*>(&s_pfnOrgSetSCRInfo)},
    };
    // Each patch stands alone: a function that is not found or refused gets a null trampoline
    // while the others remain in use.
    for (auto& patch : patches) {
        void* pTarget = reinterpret_cast<void*>(GetProcAddress(hUser32, patch.pszName));
        if (pTarget == nullptr || !g_ApiHooker.InstallHook(pTarget, patch.pDetour, patch.ppTrampoline))
            *patch.ppTrampoline = nullptr;
    }
}

// The window tables stay: patched code and subclassed windows may still run
// while the process ends.
CPaintHooker::~CPaintHooker() {
    if (s_pPaintHooker == this) s_pPaintHooker = nullptr;
}

CPaintHooker* CPaintHooker::GetInstance() { return s_pPaintHooker; }
// Courier (loaded here on demand, never while a library loads) keeps the
// assertion log; Controls cannot import it, for Courier imports Controls.
bool CPaintHooker::ReportRefusedPatches() {
    static LONG s_nReported = 0;  // bits of the patches reported already
    const LONG nMissing = (s_pfnOrgBeginPaint == nullptr ? 1 : 0) | (s_pfnOrgEndPaint == nullptr ? 2 : 0) |
                          (s_pfnOrgSetSCRInfo == nullptr ? 4 : 0);
    // Keeps only bits not reported before: with 5 missing and 1 already reported, 4 is left.
    const LONG nNew = nMissing & ~s_nReported;
    if (nNew == 0) return false;
    // Marked before Courier is loaded, so a failed load is not tried again on every Hook call.
    InterlockedOr(&s_nReported, nNew);
    typedef void(__cdecl * PFN_ASSERTCODE)(bool, const wchar_t*, UINT);
    HMODULE hCourier = ::LoadLibraryW(L"Courier.dll");
    PFN_ASSERTCODE pfnAssert =
        hCourier != nullptr ? reinterpret_cast<PFN_ASSERTCODE>(::GetProcAddress(hCourier, "AssertCode")) : nullptr;
    if (pfnAssert == nullptr) return false;
    static const wchar_t* const NAMES[] = {L"PaintHooker.cpp: BeginPaint not patched",
                                           L"PaintHooker.cpp: EndPaint not patched",
                                           L"PaintHooker.cpp: SetScrollInfo not patched"};
    for (int i = 0; i < 3; ++i)
        if (nNew & (1 << i)) pfnAssert(false, NAMES[i], __LINE__);
    return true;
}


void CPaintHooker::Hook(HWND hWnd) {
    try {
        if (!IsWindow(hWnd)) return;
        DWORD dwThread = GetCurrentThreadId();
        // A window must be hooked by the thread that owns it, since its messages arrive there and
        // the tables serve a single thread.
        if (GetWindowThreadProcessId(hWnd, nullptr) != dwThread) return;
        // The first caller claims the role atomically. Threads that lose the race see another id
        // in the next line and leave.
        InterlockedCompareExchange(reinterpret_cast<LONG volatile*>(&s_dwHookThread), (LONG)dwThread, 0);
        if (s_dwHookThread != dwThread) return;
        ReportRefusedPatches();

        bool bRichEdit = IsRichEditClass(hWnd);
        tagHookWnd* pParent = HookedParentOf(hWnd);
        tagHookWnd* pRecord = FindRecord(hWnd);
        if (pRecord == nullptr) {
            pRecord = TakeRecord();
            if (pRecord == nullptr) return;
            pRecord->pParent = pParent;
            pRecord->bBuffered = TRUE;
            pRecord->bNoBuffer = bRichEdit;
            pRecord->hWnd = hWnd;
            try {
                // The entry is made before the window is subclassed: WndProc needs it to find the
                // original procedure, and if the insertion throws, the window is still untouched.
                s_mpHookWnd[hWnd] = pRecord;
            } catch (...) {
                ClearRecord(pRecord);
                PoolRecord(pRecord);
                return;
            }
            pRecord->pfnOrgWndProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hWnd, GWLP_WNDPROC));
            SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CPaintHooker::WndProc));
        } else {
            // A window hooked again is not subclassed twice. Otherwise WndProc would be saved as
            // its own original procedure and call itself without end.
            pRecord->bNoBuffer = bRichEdit;
            pRecord->bBuffered = TRUE;
            if (pParent != nullptr) pRecord->pParent = pParent;
        }
        // Children hooked before their parent had no record to point to, so they are linked now.
        // Parents and children can thus be hooked in either order.
        tagChildLink link = {hWnd, pRecord};
        EnumChildWindows(hWnd, &LinkHookedChild, reinterpret_cast<LPARAM>(&link));
    } catch (...) {
    }
}

// Returns the original procedure, or null when the window is not hooked, so that WndProc can still
// pass on the message being handled.
WNDPROC CPaintHooker::UnHook(HWND hWnd) {
    tagHookWnd* pRecord = FindRecord(hWnd);
    if (pRecord == nullptr) return nullptr;
    s_mpHookWnd.erase(hWnd);
    // The record is about to be pooled and may later describe another window, so no child may keep
    // pointing to it.
    for (CHookWndMap::iterator it = s_mpHookWnd.begin(); it != s_mpHookWnd.end(); ++it)
        if (it->second->pParent == pRecord) it->second->pParent = nullptr;
    WNDPROC pfnOrg = pRecord->pfnOrgWndProc;
    SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnOrg));
    ClearRecord(pRecord);
    PoolRecord(pRecord);
    return pfnOrg;
}

// Works in both directions: the window no longer copies its ancestor's pixels when its buffer
// starts, and a parent's repaint no longer refreshes it. Has no effect on a window that is not
// hooked.
void CPaintHooker::SetNotUpdateBkGround(HWND hWnd, BOOL bNotUpdate) {
    tagHookWnd* pRecord = FindRecord(hWnd);
    if (pRecord != nullptr) pRecord->bNotUpdateBkGround = bNotUpdate;
}

// Buffers painting done outside BeginPaint. UnBufferContext must follow to bring the pixels to
// hDC; for a window that is not hooked, hDC comes back unchanged.
HDC CPaintHooker::BufferContext(HWND hWnd, HDC hDC, BOOL bClient) {
    tagHookWnd* pRecord = FindRecord(hWnd);
    return pRecord == nullptr ? hDC : Buffer(pRecord, hDC, bClient);
}

HDC CPaintHooker::UnBufferContext(HWND hWnd) {
    tagHookWnd* pRecord = FindRecord(hWnd);
    return pRecord == nullptr ? nullptr : Unbuffer(pRecord);
}

BOOL CPaintHooker::IsHadBuffer(HWND hWnd, HDC hDC) {
    tagHookWnd* pRecord = FindRecord(hWnd);
    return pRecord != nullptr && hDC != nullptr && pRecord->hMemDC == hDC;
}

HDC WINAPI CPaintHooker::BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
    RECT rcUpdate = {0, 0, 0, 0};
    // Without the EndPaint patch no buffer would reach the screen: hooked
    // windows then paint directly.
    bool bHooked = s_pfnOrgEndPaint != nullptr && FindRecord(hWnd) != nullptr;
    // Read before the original call, which validates the update region. A paint forced by
    // SingleUpdate usually has no update area, so the whole client area is taken and the buffer is
    // filled completely.
    if (bHooked && !GetUpdateRect(hWnd, &rcUpdate, FALSE)) GetClientRect(hWnd, &rcUpdate);
    HDC hDC = s_pfnOrgBeginPaint(hWnd, lpPaint);
    if (!bHooked || hDC == nullptr || lpPaint == nullptr) return hDC;
    // BeginPaint sent WM_NCPAINT and WM_ERASEBKGND: look the window up again.
    tagHookWnd* pRecord = FindRecord(hWnd);
    if (pRecord == nullptr) return hDC;
    // The real DC is clipped to the update region, but the memory DC is not. Painting this
    // rectangle therefore fills the buffer even when nothing may reach the screen.
    lpPaint->rcPaint = rcUpdate;
    lpPaint->hdc = Buffer(pRecord, hDC, TRUE);
    return lpPaint->hdc;
}

BOOL WINAPI CPaintHooker::EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
    tagHookWnd* pRecord = FindRecord(hWnd);
    bool bRefresh = false;
    RECT rcPainted = {0, 0, 0, 0};
    // True only if BeginPaint swapped the DC in this PAINTSTRUCT; direct painting goes straight to
    // the original function.
    if (pRecord != nullptr && lpPaint != nullptr && pRecord->hMemDC != nullptr && lpPaint->hdc == pRecord->hMemDC) {
        HDC hRealDC = Unbuffer(pRecord);
        // The painted rectangle is moved to screen coordinates while the DC is still valid:
        // (0,0)-(50,20) with origin (100,200) becomes (100,200)-(150,220).
        POINT org = {0, 0};
        GetDCOrgEx(hRealDC, &org);
        rcPainted = lpPaint->rcPaint;
        OffsetRect(&rcPainted, org.x, org.y);
        // The original EndPaint must release the DC that BeginPaint obtained, not the memory DC,
        // which is already deleted.
        const_cast<PAINTSTRUCT*>(lpPaint)->hdc = hRealDC;
        bRefresh = true;
    }
    BOOL bResult = s_pfnOrgEndPaint(hWnd, lpPaint);
    if (!bRefresh || !IsStillHooked(pRecord, hWnd)) return bResult;
    // A forced paint stops here, so the children are not refreshed while one of them waits for the
    // pixels.
    if (pRecord->bNoBuffer || !pRecord->bBuffered || pRecord->bSingleUpdate) return bResult;
    try {
        RefreshChildren(pRecord, rcPainted);
    } catch (...) {
    }
    return bResult;
}

int WINAPI CPaintHooker::SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO lpsi, BOOL bRedraw) {
    int nResult = s_pfnOrgSetSCRInfo(hWnd, nBar, lpsi, bRedraw);
    // With SB_CTL the handle is a scroll bar control. Only changes to a window's own bars repaint
    // its client area at once.
    if (nBar != SB_CTL && FindRecord(hWnd) != nullptr) {
        InvalidateRect(hWnd, nullptr, FALSE);
        UpdateWindow(hWnd);
    }
    return nResult;
}

LRESULT CALLBACK CPaintHooker::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    try {
        tagHookWnd* pRecord = FindRecord(hWnd);
        if (pRecord == nullptr) return DefWindowProcW(hWnd, uMsg, wParam, lParam);
        WNDPROC pfnOrg = pRecord->pfnOrgWndProc;
        switch (uMsg) {
        case WM_ERASEBKGND:
            // Reports the background as erased without drawing, so no flash appears before the
            // buffer is copied. This holds for hooked rich edits too.
            return 1;
        case WM_SIZE:
            // A bitmap in use by a memory DC cannot be deleted, so it is left alone during a
            // paint. Otherwise it is dropped only when too small: 200x100 survives a client size
            // of 150x80 but not 150x120. The next Buffer call creates a new one.
            if (pRecord->hBitmap != nullptr && pRecord->hMemDC == nullptr) {
                BITMAP bm;
                if (GetObjectW(pRecord->hBitmap, sizeof(bm), &bm) == sizeof(bm) &&
                    (bm.bmWidth < (LONG)LOWORD(lParam) || bm.bmHeight < (LONG)HIWORD(lParam))) {
                    DeleteObject(pRecord->hBitmap);
                    pRecord->hBitmap = nullptr;
                }
            }
            break;
        case WM_NCDESTROY:
            // The window's last message. Unhooking here removes the entry before the system can
            // give the handle to a new window, and the saved procedure still receives the message
            // below.
            pfnOrg = UnHook(hWnd);
            if (pfnOrg == nullptr) return DefWindowProcW(hWnd, uMsg, wParam, lParam);
            break;
        }
        // The saved value may be a special handle instead of a plain function address when ANSI
        // and Unicode procedures mix, so it must go through CallWindowProcW.
        return CallWindowProcW(pfnOrg, hWnd, uMsg, wParam, lParam);
    } catch (...) {
        return 0;
    }
}
