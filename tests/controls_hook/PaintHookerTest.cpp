// The paint hooker under the patched BeginPaint, EndPaint and SetScrollInfo:
// buffers, backgrounds taken from the parent, the order of repaints.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "ModuleVersion.h"
#include "controls/PaintHooker.h"
#include "support/TestSupport.h"

namespace {

// Drives CPaintHooker with real windows and judges it by three things: the order of paints in
// g_Log, the pixels on screen or in a buffer, and the fields of the hook records. The fixture
// creates windows and enters them in g_Windows, where a test sets their colours; TestWndProc looks
// them up there, paints through the patched BeginPaint and EndPaint, and logs both ends of the
// paint. A test usually hooks its windows, calls Settle to drop the first paints, then invalidates
// and updates one window and compares the log. Hook records, the saved original functions and
// g_Windows are shared by the whole process, so each test has to undo what it changes.
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kYellow = RGB(255, 255, 0);
const COLORREF kBlack = RGB(0, 0, 0);
// CLR_INVALID is a value RGB cannot produce, so it can mean "do not fill" while black stays usable
// as a real colour.
const COLORREF kNone = CLR_INVALID;

// What a test window draws and what happened to it.
struct TestWindow {
    std::string name;
    COLORREF left = kNone, right = kNone;  // fills of the two halves of the client area
    bool bMark = false;                    // a green 4 x 4 square at the centre
    std::function<void()> onPaint;         // runs inside the paint
    // Holds the answer from the latest paint; an earlier buffered paint does not show through.
    bool bLastPaintBuffered = false;
    int nPaints = 0;
};

// A map keeps its entries in place when others are added or erased, so the references W returns
// and the one held during a paint stay valid.
std::map<HWND, TestWindow> g_Windows;
std::vector<std::string> g_Log;

// Windows without an entry in g_Windows get the default handling and leave no trace in the log.
// That covers a paint arriving while Make is still creating the window, and the window of the
// other thread.
LRESULT CALLBACK TestWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    auto it = g_Windows.find(hWnd);
    if (uMsg == WM_PAINT && it != g_Windows.end()) {
        TestWindow& w = it->second;
        PAINTSTRUCT ps;
        // For a hooked window this returns a memory DC that already holds the parent's pixels; for
        // an unhooked one it returns the real DC. The drawing code below is the same for both.
        HDC hDC = BeginPaint(hWnd, &ps);
        g_Log.push_back(w.name + ":paint");
        w.nPaints++;
        // Has to be asked before EndPaint, while hDC is still the DC of this paint.
        w.bLastPaintBuffered = CPaintHooker::IsHadBuffer(hWnd, hDC) != FALSE;
        RECT rc;
        GetClientRect(hWnd, &rc);
        RECT rcLeft = rc, rcRight = rc;
        // The halves share one edge: a client width of 200 gives 0 to 100 and 100 to 200. An odd
        // width leaves the extra column to the right half.
        rcLeft.right = rcRight.left = rc.right / 2;
        if (w.left != kNone) {
            HBRUSH hBrush = CreateSolidBrush(w.left);
            FillRect(hDC, &rcLeft, hBrush);
            DeleteObject(hBrush);
        }
        if (w.right != kNone) {
            HBRUSH hBrush = CreateSolidBrush(w.right);
            FillRect(hDC, &rcRight, hBrush);
            DeleteObject(hBrush);
        }
        if (w.bMark) {
            // FillRect leaves out the right and bottom edges, so a client area of 80 x 60 gets the
            // pixels 38 to 41 across and 28 to 31 down, and (40, 30) is green.
            RECT rcMark = {rc.right / 2 - 2, rc.bottom / 2 - 2, rc.right / 2 + 2, rc.bottom / 2 + 2};
            HBRUSH hBrush = CreateSolidBrush(kGreen);
            FillRect(hDC, &rcMark, hBrush);
            DeleteObject(hBrush);
        }
        // Runs before EndPaint, so what it changes in the hook table is in place when a parent's
        // refresh of its children goes on.
        if (w.onPaint) w.onPaint();
        // A hooked parent refreshes its hooked children inside this call. That is why their
        // entries stand between the parent's ":paint" and ":end" in the expected logs.
        EndPaint(hWnd, &ps);
        g_Log.push_back(it->second.name + ":end");
        return 0;
    }
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

const wchar_t kClassName[] = L"ZQHookTestWindow";

// A class can be registered once per process, while SetUp runs for each test; the static flag
// turns the later calls into no-ops.
void RegisterTestClass() {
    static bool bDone = false;
    if (bDone) return;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = TestWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, (LPCWSTR)IDC_ARROW);
    // An erased background shows grey, which none of the test colours match, so it cannot pass for
    // a fill.
    wc.hbrBackground = (HBRUSH)GetStockObject(GRAY_BRUSH);
    wc.lpszClassName = kClassName;
    RegisterClassW(&wc);
    bDone = true;
}

// Windows of one test, destroyed at its end.
class PaintHookerTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterTestClass();
        g_Log.clear();
    }
    // Goes backwards through the creation order, so children are destroyed before their parents.
    // IsWindow skips handles a test has already destroyed itself.
    void TearDown() override {
        for (auto it = m_Created.rbegin(); it != m_Created.rend(); ++it)
            if (IsWindow(*it)) DestroyWindow(*it);
        // Entries are dropped after the windows are gone, so the window procedure can still look
        // them up during destruction.
        for (HWND h : m_Created) g_Windows.erase(h);
        zqtest::Pump(20);
    }

    // WS_CLIPCHILDREN keeps the parent's drawing off its children, so pixels seen in a child come
    // from the child's own paint. Tests that need a hidden window pass a style without WS_VISIBLE.
    HWND Top(const char* name, int x, int y, int cx, int cy, DWORD dwStyle = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN) {
        return Make(name, dwStyle, 0, x, y, cx, cy, nullptr, kClassName);
    }
    HWND Child(const char* name, HWND hParent, int x, int y, int cx, int cy, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
               const wchar_t* pszClass = kClassName) {
        return Make(name, dwStyle, 0, x, y, cx, cy, hParent, pszClass);
    }
    // Records the handle for TearDown and gives the window its entry in g_Windows. The entry is
    // made after creation, so paints during creation are not logged. A failed creation is reported
    // but does not stop the test.
    HWND Make(const char* name, DWORD dwStyle, DWORD dwExStyle, int x, int y, int cx, int cy, HWND hParent,
              const wchar_t* pszClass) {
        HWND hWnd = CreateWindowExW(dwExStyle, pszClass, L"", dwStyle, x, y, cx, cy, hParent, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
        EXPECT_NE(nullptr, hWnd) << name;
        m_Created.push_back(hWnd);
        g_Windows[hWnd].name = name;
        return hWnd;
    }
    // Adds an empty entry for an unknown handle, and TearDown erases just the handles in
    // m_Created; pass windows made by Make.
    static TestWindow& W(HWND hWnd) { return g_Windows[hWnd]; }

    // Paints everything pending, then forgets the log.
    static void Settle() {
        zqtest::Pump(50);
        // Cleared after the pump, so the log then holds just what the test triggers itself.
        g_Log.clear();
    }

    std::vector<HWND> m_Created;
};

// Looks up with find because operator[] would add a null record to the hooker's own table. Returns
// null for a window that is not hooked.
tagHookWnd* Record(HWND hWnd) {
    auto it = CPaintHooker::s_mpHookWnd.find(hWnd);
    return it == CPaintHooker::s_mpHookWnd.end() ? nullptr : it->second;
}

using zqtest::Capture;

// Compares the colours as text, so a failure prints ColorText's form of both instead of bare
// numbers.
#define EXPECT_COLOR(expected, actual) EXPECT_EQ(zqtest::ColorText(expected), zqtest::ColorText(actual))

// Runs without the fixture and without any Hook call, so the patches must come from loading alone.
// A null original would mean that function was not patched.
TEST(PaintHookerSetup, PatchesAreInstalledAtLoad) {
    EXPECT_EQ(1, QueryVersion_VER_CONTROLS());
    EXPECT_NE(nullptr, CPaintHooker::GetInstance());
    EXPECT_NE(nullptr, CPaintHooker::s_pfnOrgBeginPaint);
    EXPECT_NE(nullptr, CPaintHooker::s_pfnOrgEndPaint);
    EXPECT_NE(nullptr, CPaintHooker::s_pfnOrgSetSCRInfo);
}

TEST_F(PaintHookerTest, UnhookedWindowsPaintDirectly) {
    HWND hTop = Top("top", 40, 40, 120, 80);
    W(hTop).left = W(hTop).right = kRed;
    HWND hButton = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 60, 24, hTop,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, hButton);
    // Created without Make, so the button has no entry in g_Windows and never appears in the log;
    // it is added here by hand for TearDown.
    m_Created.push_back(hButton);
    UpdateWindow(hTop);
    Settle();
    InvalidateRect(hTop, nullptr, TRUE);
    UpdateWindow(hTop);
    EXPECT_EQ((std::vector<std::string>{"top:paint", "top:end"}), g_Log);
    EXPECT_FALSE(W(hTop).bLastPaintBuffered);
    Capture shot(hTop);
    // The button covers x 10 to 69 and y 10 to 33, so this point shows the window's own fill.
    EXPECT_COLOR(kRed, shot.At(100, 60));
    // The button (user32's own painting, through the same patched functions)
    // drew something of its own over the red.
    bool bButtonDrawn = false;
    // The break leaves just the inner loop; the flag in the outer condition ends the search.
    for (int x = 10; x < 70 && !bButtonDrawn; x++)
        for (int y = 10; y < 34; y++)
            if (shot.At(x, y) != kRed) {
                bButtonDrawn = true;
                break;
            }
    EXPECT_TRUE(bButtonDrawn);
    zqtest::SaveClientShot(hTop, L"controls_hook_unhooked");
}

TEST_F(PaintHookerTest, HookedChildShowsParentPixels) {
    HWND hParent = Top("parent", 60, 60, 200, 100);
    W(hParent).left = kRed;
    W(hParent).right = kBlue;
    HWND hChild = Child("child", hParent, 60, 20, 80, 60);
    W(hChild).bMark = true;
    // The parent is hooked first, so its record exists when the child's is made and pParent can
    // point to it.
    CPaintHooker::Hook(hParent);
    CPaintHooker::Hook(hChild);
    ASSERT_NE(nullptr, Record(hChild));
    EXPECT_EQ(Record(hParent), Record(hChild)->pParent);
    Settle();

    InvalidateRect(hParent, nullptr, FALSE);
    // UpdateWindow sends WM_PAINT straight to the window procedure, so the whole sequence is in
    // the log when it returns.
    UpdateWindow(hParent);
    // The parent's paint refreshes the child at once from the new buffer.
    EXPECT_EQ((std::vector<std::string>{"parent:paint", "child:paint", "child:end", "parent:end"}), g_Log);
    EXPECT_TRUE(W(hChild).bLastPaintBuffered);
    Capture shot(hChild);
    EXPECT_COLOR(kRed, shot.At(5, 5));      // parent x 65: left half
    EXPECT_COLOR(kBlue, shot.At(75, 55));   // parent x 135: right half
    EXPECT_COLOR(kGreen, shot.At(40, 30));  // the child's own drawing
    zqtest::SaveClientShot(hParent, L"controls_hook_child_over_parent");

    // New colours show that the child takes the parent's latest picture and not the one from its
    // first paint.
    W(hParent).left = kYellow;
    W(hParent).right = kBlack;
    g_Log.clear();
    InvalidateRect(hParent, nullptr, FALSE);
    UpdateWindow(hParent);
    EXPECT_EQ((std::vector<std::string>{"parent:paint", "child:paint", "child:end", "parent:end"}), g_Log);
    Capture again(hChild);
    EXPECT_COLOR(kYellow, again.At(5, 5));
    EXPECT_COLOR(kBlack, again.At(75, 55));
    EXPECT_COLOR(kGreen, again.At(40, 30));

    // Excluded from the refresh, the child keeps its old picture.
    CPaintHooker::SetNotUpdateBkGround(hChild, TRUE);
    g_Log.clear();
    InvalidateRect(hParent, nullptr, FALSE);
    UpdateWindow(hParent);
    EXPECT_EQ((std::vector<std::string>{"parent:paint", "parent:end"}), g_Log);
}

TEST_F(PaintHookerTest, ParentThatNeverPaintedPaintsOnce) {
    HWND hParent = Top("parent", 80, 80, 160, 100, WS_POPUP | WS_CLIPCHILDREN);  // hidden: never painted
    W(hParent).left = W(hParent).right = kBlue;
    HWND hChild = Child("child", hParent, 20, 20, 60, 40);
    CPaintHooker::Hook(hParent);
    CPaintHooker::Hook(hChild);
    ASSERT_EQ(nullptr, Record(hParent)->hBitmap);
    g_Log.clear();
    // Sent by hand because a child of a hidden parent is not visible and gets no WM_PAINT from the
    // system.
    SendMessageW(hChild, WM_PAINT, 0, 0);
    // The forced paint of the parent runs inside the child's BeginPaint and
    // does not send the parent's refresh back to the child.
    EXPECT_EQ((std::vector<std::string>{"parent:paint", "parent:end", "child:paint", "child:end"}), g_Log);
    ASSERT_NE(nullptr, Record(hParent)->hBitmap);
    // The flag is off again after the forced paint, so it does not affect later paints of the
    // parent.
    EXPECT_FALSE(Record(hParent)->bSingleUpdate);
    ASSERT_NE(nullptr, Record(hChild)->hBitmap);
    // The windows are hidden, so the pixels are read from the record's bitmap. The child has no
    // fill of its own: blue can only come from the parent.
    Capture buffer(Record(hChild)->hBitmap);
    EXPECT_COLOR(kBlue, buffer.At(10, 10));
}

TEST_F(PaintHookerTest, RichEditIsLeftUnbuffered) {
    // Loading this library registers the RichEdit20W class, so it has to come before the window is
    // created.
    ASSERT_NE(nullptr, LoadLibraryW(L"riched20.dll"));
    HWND hParent = Top("parent", 100, 100, 220, 140);
    W(hParent).left = W(hParent).right = kRed;
    HWND hEdit = Child("edit", hParent, 10, 10, 200, 120, WS_CHILD | WS_VISIBLE | ES_MULTILINE, L"RichEdit20W");
    HWND hInner = Child("inner", hEdit, 20, 20, 40, 30);
    CPaintHooker::Hook(hParent);
    CPaintHooker::Hook(hEdit);
    CPaintHooker::Hook(hInner);
    ASSERT_NE(nullptr, Record(hEdit));
    EXPECT_TRUE(Record(hEdit)->bNoBuffer);
    EXPECT_FALSE(Record(hParent)->bNoBuffer);
    // The inner window's direct parent is the rich edit, which has no buffer. The search for
    // pixels therefore has to go on to the record above it.
    EXPECT_EQ(Record(hEdit), Record(hInner)->pParent);
    InvalidateRect(hParent, nullptr, FALSE);
    UpdateWindow(hParent);
    RedrawWindow(hEdit, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Settle();
    // The edit has been through a forced repaint by now, so a buffer made at paint time would show
    // here.
    EXPECT_EQ(nullptr, Record(hEdit)->hBitmap);
    EXPECT_EQ(nullptr, Record(hEdit)->hMemDC);
    // The inner window skips the rich edit and takes the parent's pixels.
    RedrawWindow(hInner, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(W(hInner).bLastPaintBuffered);
    ASSERT_NE(nullptr, Record(hInner)->hBitmap);
    Capture buffer(Record(hInner)->hBitmap);
    EXPECT_COLOR(kRed, buffer.At(5, 5));
}

TEST_F(PaintHookerTest, GrownWindowGetsNewBackBitmap) {
    HWND hWnd = Top("win", 120, 120, 100, 60);
    W(hWnd).left = W(hWnd).right = kRed;
    CPaintHooker::Hook(hWnd);
    RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // Looks the record up anew at each call and gives 0 x 0 when there is no record or no bitmap.
    // The popup has no border, so its client size equals its window size.
    auto Size = [&]() {
        BITMAP bm = {};
        tagHookWnd* p = Record(hWnd);
        if (p == nullptr || p->hBitmap == nullptr) return std::make_pair(0L, 0L);
        GetObjectW(p->hBitmap, sizeof(bm), &bm);
        return std::make_pair(bm.bmWidth, bm.bmHeight);
    };
    EXPECT_EQ(std::make_pair(100L, 60L), Size());

    // Smaller both ways: the bitmap of 100 x 60 still covers the window and is kept.
    SetWindowPos(hWnd, nullptr, 0, 0, 80, 40, SWP_NOMOVE | SWP_NOZORDER);
    RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(std::make_pair(100L, 60L), Size());

    // 130 x 50 is lower than the old bitmap but wider, and one side is enough. The bitmap goes at
    // the resize itself, before any paint.
    SetWindowPos(hWnd, nullptr, 0, 0, 130, 50, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(nullptr, Record(hWnd)->hBitmap);
    RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The new bitmap takes the current size and not the larger of old and new on each side, which
    // would be 130 x 60.
    EXPECT_EQ(std::make_pair(130L, 50L), Size());
    Capture shot(hWnd);
    // x 120 lies beyond the old width of 100, so the strip that was added is painted too.
    EXPECT_COLOR(kRed, shot.At(120, 40));
}

TEST_F(PaintHookerTest, RecordsReturnToThePool) {
    HWND hOther = Top("never", 10, 10, 20, 20, WS_POPUP);
    EXPECT_EQ(nullptr, CPaintHooker::UnHook(hOther));
    EXPECT_EQ(nullptr, CPaintHooker::UnHook(nullptr));
    // A null handle must not end up as a key in the table, which the check below looks for.
    CPaintHooker::Hook(nullptr);
    CPaintHooker::Hook((HWND)(UINT_PTR)0x1234);
    EXPECT_EQ(nullptr, Record(nullptr));

    HWND hFirst = Top("first", 10, 10, 30, 30, WS_POPUP);
    CPaintHooker::Hook(hFirst);
    tagHookWnd* pRecord = Record(hFirst);
    ASSERT_NE(nullptr, pRecord);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(&CPaintHooker::WndProc), (WNDPROC)GetWindowLongPtrW(hFirst, GWLP_WNDPROC));
    // No UnHook here: destroying a hooked window must take its record out of the table by itself.
    DestroyWindow(hFirst);
    EXPECT_EQ(nullptr, Record(hFirst));
    ASSERT_FALSE(CPaintHooker::m_HookWndStorge.IsEmpty());
    // The freed record goes to the end of the pool, with its fields reset for the next window.
    EXPECT_EQ(pRecord, CPaintHooker::m_HookWndStorge[CPaintHooker::m_HookWndStorge.GetCount() - 1]);
    EXPECT_TRUE(pRecord->bClient);
    EXPECT_EQ(nullptr, pRecord->hWnd);

    HWND hSecond = Top("second", 10, 10, 30, 30, WS_POPUP);
    CPaintHooker::Hook(hSecond);
    // The same address comes back, so a record pointer kept after its window was unhooked may
    // later describe another window.
    EXPECT_EQ(pRecord, Record(hSecond));
    // UnHook returns the procedure that Hook replaced and also puts it back, as the next line
    // checks.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(TestWndProc), CPaintHooker::UnHook(hSecond));
    EXPECT_EQ(reinterpret_cast<WNDPROC>(TestWndProc), (WNDPROC)GetWindowLongPtrW(hSecond, GWLP_WNDPROC));
}

// Controls call the buffer pair themselves around painting outside WM_PAINT.
TEST_F(PaintHookerTest, BufferContextOutsidePaint) {
    HWND hPlain = Top("plain", 20, 20, 40, 30, WS_POPUP);
    HWND hWnd = Top("win", 20, 20, 40, 30, WS_POPUP);
    CPaintHooker::Hook(hWnd);
    HDC hDC = GetDC(hPlain);
    // An unhooked window gets its own DC back and has nothing to undo, so controls can make both
    // calls without asking first whether the window is hooked.
    EXPECT_EQ(hDC, CPaintHooker::BufferContext(hPlain, hDC, TRUE));
    EXPECT_EQ(nullptr, CPaintHooker::UnBufferContext(hPlain));
    EXPECT_FALSE(CPaintHooker::IsHadBuffer(hPlain, hDC));
    ReleaseDC(hPlain, hDC);

    hDC = GetWindowDC(hWnd);
    // FALSE goes with a DC of the whole window, borders included, and ends up in the record's
    // bClient.
    HDC hBuffer = CPaintHooker::BufferContext(hWnd, hDC, FALSE);
    ASSERT_NE(nullptr, hBuffer);
    EXPECT_NE(hDC, hBuffer);
    EXPECT_TRUE(CPaintHooker::IsHadBuffer(hWnd, hBuffer));
    // The question is about this DC, not the window alone: while the buffer is open, the real DC
    // still gets no.
    EXPECT_FALSE(CPaintHooker::IsHadBuffer(hWnd, hDC));
    EXPECT_FALSE(Record(hWnd)->bClient);
    // Returns the DC that was handed to BufferContext, which the caller still has to release.
    EXPECT_EQ(hDC, CPaintHooker::UnBufferContext(hWnd));
    EXPECT_EQ(nullptr, Record(hWnd)->hMemDC);
    EXPECT_FALSE(CPaintHooker::IsHadBuffer(hWnd, hBuffer));
    ReleaseDC(hWnd, hDC);
}

// With EndPaint left unpatched (its hook failed) nothing would copy a buffer
// to the screen: BeginPaint of a hooked window hands out the real DC.
TEST_F(PaintHookerTest, WithoutEndPaintPatchHookedWindowsPaintDirectly) {
    HWND hWnd = Top("win", 60, 60, 80, 50);
    CPaintHooker::Hook(hWnd);
    Settle();
    CPaintHooker::PFN_ENDPAINT pfnEndPaint = CPaintHooker::s_pfnOrgEndPaint;
    ASSERT_NE(nullptr, pfnEndPaint);
    // Settle has painted everything, so without this rcPaint would be empty and the fill below
    // would draw nothing.
    InvalidateRect(hWnd, nullptr, FALSE);
    PAINTSTRUCT ps;
    // A null original stands for a patch that failed. It is put back right after BeginPaint
    // because the real patch is still installed and EndPaint below needs the original function.
    CPaintHooker::s_pfnOrgEndPaint = nullptr;
    HDC hDC = BeginPaint(hWnd, &ps);
    CPaintHooker::s_pfnOrgEndPaint = pfnEndPaint;
    ASSERT_NE(nullptr, hDC);
    EXPECT_EQ(hDC, ps.hdc);
    EXPECT_FALSE(CPaintHooker::IsHadBuffer(hWnd, hDC));
    EXPECT_EQ(nullptr, Record(hWnd)->hMemDC);
    HBRUSH hBrush = CreateSolidBrush(kRed);
    FillRect(hDC, &ps.rcPaint, hBrush);
    DeleteObject(hBrush);
    EndPaint(hWnd, &ps);
    EXPECT_COLOR(kRed, Capture(hWnd).At(40, 25));
}

int s_nBarPaints;
WNDPROC s_pfnBarProc;

// Counts the paints that reach the bar and passes each message on unchanged. CallWindowProcW is
// used because a saved procedure may be a handle and not a plain function address.
LRESULT CALLBACK CountingBarProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_PAINT) s_nBarPaints++;
    return CallWindowProcW(s_pfnBarProc, hWnd, uMsg, wParam, lParam);
}

// A patch that could not be made is logged once through the assertion log.
TEST_F(PaintHookerTest, RefusedPatchIsLogged) {
    const std::wstring path = zqtest::TestDir() + L"ErrorLog.txt";
    // Gives an empty text when the file does not exist. Sharing for writing lets the file be
    // opened while it is still open for writing elsewhere.
    auto read = [&] {
        std::string text;
        HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                               nullptr);
        if (h == INVALID_HANDLE_VALUE) return text;
        char buf[4096];
        DWORD n = 0;
        while (ReadFile(h, buf, sizeof(buf), &n, nullptr) && n > 0) text.append(buf, n);
        CloseHandle(h);
        return text;
    };
    wchar_t cwd[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, cwd);
    // The test looks for the log in TestDir, so it first makes sure that this is the current
    // directory.
    ASSERT_EQ(zqtest::TestDir(), std::wstring(cwd) + L"\\");
    DeleteFileW(path.c_str());
    // With nothing refused the call reports nothing, and it does not use up the one report either:
    // the log line expected further down still gets written.
    EXPECT_FALSE(CPaintHooker::ReportRefusedPatches()) << "every patch stands under Wine";

    CPaintHooker::PFN_SETSCROLLINFO pfnSaved = CPaintHooker::s_pfnOrgSetSCRInfo;
    CPaintHooker::s_pfnOrgSetSCRInfo = nullptr;
    HWND hWnd = Top("top", 10, 10, 50, 50);
    // Hook itself writes the report, so the direct call after it finds nothing left to log.
    CPaintHooker::Hook(hWnd);
    EXPECT_FALSE(CPaintHooker::ReportRefusedPatches()) << "logged once";
    // The pointer is shared by the whole process; left null, it would change the SetScrollInfo
    // test that follows.
    CPaintHooker::s_pfnOrgSetSCRInfo = pfnSaved;
    const std::string log = read();
    EXPECT_NE(std::string::npos, log.find("SetScrollInfo not patched")) << log;
    // Just the patch that is missing may be named.
    EXPECT_EQ(std::string::npos, log.find("EndPaint not patched")) << log;
    DeleteFileW(path.c_str());
}

TEST_F(PaintHookerTest, SetScrollInfoRepaintsOwnBarsOnly) {
    HWND hWnd = Top("win", 140, 140, 120, 80, WS_POPUP | WS_VISIBLE | WS_VSCROLL);
    CPaintHooker::Hook(hWnd);
    HWND hBar = CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 0, 80, 16, hWnd, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, hBar);
    m_Created.push_back(hBar);
    // A logging subclass under the hook, to see the bar's own paints.
    s_nBarPaints = 0;
    // Placed before Hook, so the hook sits on top and the counter sees the paints that get through
    // to the bar.
    s_pfnBarProc = (WNDPROC)SetWindowLongPtrW(hBar, GWLP_WNDPROC, (LONG_PTR)&CountingBarProc);
    CPaintHooker::Hook(hBar);
    Settle();
    s_nBarPaints = 0;

    SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_POS, 0, 100, 0, 10, 0};
    CPaintHooker::s_pfnOrgSetSCRInfo(hWnd, SB_VERT, &si, FALSE);  // the original: no repaint
    EXPECT_TRUE(g_Log.empty());
    // The last argument asks for no redraw, yet the patched function repaints the hooked window at
    // once. The same call through the original left the log empty.
    SetScrollInfo(hWnd, SB_VERT, &si, FALSE);
    EXPECT_EQ((std::vector<std::string>{"win:paint", "win:end"}), g_Log);
    // The window's own repaint may have refreshed the bar as its hooked child, so the count starts
    // again before the call under test.
    s_nBarPaints = 0;
    // With SB_CTL the handle is the scroll bar control itself, and here the patched call must not
    // force a paint.
    SetScrollInfo(hBar, SB_CTL, &si, FALSE);
    EXPECT_EQ(0, s_nBarPaints);
}

// A child's paint during the parent's refresh unhooks a later child and hooks
// a new one, which takes the freed record: only the children hooked when the
// refresh began, and still hooked, repaint.
TEST_F(PaintHookerTest, ChildrenChangingTheTableDuringRefresh) {
    HWND hParent = Top("parent", 160, 160, 240, 80);
    W(hParent).left = W(hParent).right = kBlue;
    std::vector<HWND> kids = {Child("a", hParent, 10, 10, 40, 40), Child("b", hParent, 60, 10, 40, 40),
                              Child("c", hParent, 110, 10, 40, 40)};
    // Created but not hooked yet, so it takes no part in the refresh when that begins.
    HWND hLate = Child("late", hParent, 160, 10, 40, 40);
    CPaintHooker::Hook(hParent);
    for (HWND h : kids) CPaintHooker::Hook(h);
    std::sort(kids.begin(), kids.end());  // the order of the refresh
    Settle();
    HWND hFirst = kids.front(), hLast = kids.back();
    // Kept for comparison after the record has changed hands; it is not used to reach the window.
    tagHookWnd* pLastRecord = Record(hLast);
    // The first check makes this work once: after the unhook the last child has no record and
    // later paints return early. UnHook comes before Hook so that the freed record is on top of
    // the pool and goes to the new window.
    W(hFirst).onPaint = [&]() {
        if (Record(hLast) == nullptr) return;
        CPaintHooker::UnHook(hLast);
        CPaintHooker::Hook(hLate);
    };
    InvalidateRect(hParent, nullptr, FALSE);
    UpdateWindow(hParent);
    // The last child is missing because it was unhooked, the late one because it joined after the
    // start.
    std::vector<std::string> expected = {"parent:paint", W(hFirst).name + ":paint", W(hFirst).name + ":end",
                                         W(kids[1]).name + ":paint", W(kids[1]).name + ":end", "parent:end"};
    EXPECT_EQ(expected, g_Log);
    // The old address now belongs to another window, so a refresh holding bare record pointers
    // would have painted the late child in place of the last one.
    EXPECT_EQ(pLastRecord, Record(hLate));
    EXPECT_EQ(Record(hParent), Record(hLate)->pParent);
}

// The defaults are the failing answers, so a thread that gives up early fails the test instead of
// passing unnoticed.
struct OtherThreadResult {
    HWND hMine = nullptr;
    bool bUnhookRefused = false, bHookRefused = false, bPaintedRed = false, bBuffer = true;
};

DWORD WINAPI OtherThreadPaints(LPVOID pParam) {
    OtherThreadResult& r = *static_cast<OtherThreadResult*>(pParam);
    r.bUnhookRefused = CPaintHooker::UnHook(r.hMine) == nullptr;
    // Created directly, since the fixture's lists belong to the main thread. The thread also
    // destroys the window itself, as Windows allows that just to the thread that created it.
    HWND hWnd = CreateWindowExW(0, kClassName, L"", WS_POPUP | WS_VISIBLE, 200, 200, 60, 40, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    if (hWnd == nullptr) return 1;
    CPaintHooker::Hook(hWnd);
    // The procedure is unchanged after Hook, which is how a refusal shows, as Hook returns nothing
    // that is checked here.
    r.bHookRefused = (WNDPROC)GetWindowLongPtrW(hWnd, GWLP_WNDPROC) == TestWndProc;
    PAINTSTRUCT ps;
    InvalidateRect(hWnd, nullptr, FALSE);
    // Paints by hand between BeginPaint and EndPaint, not through TestWndProc; both calls still
    // run into the process-wide patches.
    HDC hDC = BeginPaint(hWnd, &ps);
    r.bBuffer = CPaintHooker::IsHadBuffer(hWnd, hDC) != FALSE;
    HBRUSH hBrush = CreateSolidBrush(kRed);
    FillRect(hDC, &ps.rcPaint, hBrush);
    DeleteObject(hBrush);
    EndPaint(hWnd, &ps);
    Capture shot(hWnd);
    r.bPaintedRed = shot.At(30, 20) == kRed;
    DestroyWindow(hWnd);
    return 0;
}

// Windows of another thread are not in the table: that thread's paints pass
// straight through, and it can neither hook nor unhook.
TEST_F(PaintHookerTest, OtherThreadsPassThrough) {
    HWND hMine = Top("mine", 180, 180, 60, 40);
    CPaintHooker::Hook(hMine);
    ASSERT_NE(nullptr, Record(hMine));
    OtherThreadResult result;
    result.hMine = hMine;
    HANDLE hThread = CreateThread(nullptr, 0, &OtherThreadPaints, &result, 0, nullptr);
    ASSERT_NE(nullptr, hThread);
    // Polls with a timeout of 0 and keeps pumping, because a blocking wait would hold up messages
    // the other thread's window operations may send to windows of this one.
    EXPECT_TRUE(zqtest::PumpUntil([&] { return WaitForSingleObject(hThread, 0) == WAIT_OBJECT_0; }, 10000));
    CloseHandle(hThread);
    EXPECT_TRUE(result.bUnhookRefused);
    EXPECT_TRUE(result.bHookRefused);
    EXPECT_FALSE(result.bBuffer);
    EXPECT_TRUE(result.bPaintedRed);
    // The refused UnHook must leave the main thread's record in place.
    EXPECT_NE(nullptr, Record(hMine));
}

}  // namespace
