// CPaintHooker: paints registered (hooked) windows into back bitmaps. A hooked
// child's buffer starts with the pixels of its nearest buffered hooked
// ancestor, so transparent controls draw over their parent's background.
// BeginPaint, EndPaint and SetScrollInfo are patched for the whole process
// when Controls loads; windows that are not hooked pass straight through.
// A hooked window fills its buffer only in a paint through BeginPaint and
// EndPaint: one that merely validates leaves its hooked children nothing to
// start from.
#pragma once
#include "framework/FwDefs.h"
#include <map>
#include "ArrayTemplate.h"
#include "controls/ControlsExport.h"

// One hooked window.
struct tagHookWnd {
    BOOL bBuffered;          // painting is redirected into the back bitmap
    HWND hWnd;
    HDC hDC;                 // real device context of the paint in progress
    HDC hMemDC;              // memory DC over the back bitmap during a paint, else null
    HBITMAP hBitmap;         // back bitmap, kept between paints
    WNDPROC pfnOrgWndProc;   // window procedure before the subclass
    tagHookWnd* pParent;     // nearest hooked ancestor, or null
    BOOL bClient;            // the buffer covers the client area (else the window rectangle)
    BOOL bNoBuffer;          // a rich edit: never buffered, never a background source
    BOOL bSingleUpdate;      // a forced single repaint is running
    BOOL bNotUpdateBkGround; // no ancestor pixels, no refresh by the parent's paint
};

typedef CArrayTemplate<tagHookWnd*, tagHookWnd* const&> CHookWndArray;
typedef std::map<HWND, tagHookWnd*> CHookWndMap;

// All hooked windows belong to one thread: the first that hooks a window.
// On every other thread the detours pass straight to the originals and the
// statics below report nothing hooked.
class CONTROLS_CLASS CPaintHooker {
public:
    CPaintHooker();
    virtual ~CPaintHooker();

    static CPaintHooker* GetInstance();

    static void Hook(HWND hWnd);
    // The window's previous procedure, or null when it was not hooked.
    static WNDPROC UnHook(HWND hWnd);
    static void SetNotUpdateBkGround(HWND hWnd, BOOL bNotUpdate);
    // The buffer DC of a hooked window (as at BeginPaint), else hDC.
    static HDC BufferContext(HWND hWnd, HDC hDC, BOOL bClient);
    // Copies a hooked window's buffer to its real DC and returns that DC;
    // null when the window is not hooked.
    static HDC UnBufferContext(HWND hWnd);
    static BOOL IsHadBuffer(HWND hWnd, HDC hDC);
    // A refused patch leaves every transparent control without its parent's
    // background: each is logged once through AssertCode (true when this
    // call logged). Hook calls it.
    static bool ReportRefusedPatches();

    static HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
    static BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
    static int WINAPI SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO lpsi, BOOL bRedraw);
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    typedef HDC(WINAPI* PFN_BEGINPAINT)(HWND, LPPAINTSTRUCT);
    typedef BOOL(WINAPI* PFN_ENDPAINT)(HWND, const PAINTSTRUCT*);
    typedef int(WINAPI* PFN_SETSCROLLINFO)(HWND, int, LPCSCROLLINFO, BOOL);

    // The trampolines of the patched functions (null when a patch failed).
    static PFN_BEGINPAINT s_pfnOrgBeginPaint;
    static PFN_ENDPAINT s_pfnOrgEndPaint;
    static PFN_SETSCROLLINFO s_pfnOrgSetSCRInfo;

    static CPaintHooker* s_pPaintHooker;
    // The hooked windows and the pool of free records. Both live as long as
    // the process: patched code and subclassed windows may use them until
    // the very end.
    static CHookWndMap& s_mpHookWnd;
    static CHookWndArray& m_HookWndStorge;
    // The thread that owns the hooked windows (0 until the first Hook).
    static DWORD s_dwHookThread;
};
