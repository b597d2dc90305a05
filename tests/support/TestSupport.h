// Helpers shared by the test programs.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace zqtest {
// The build folder (where build/bin and build/tests lie) as a Windows path.
std::wstring BuildDir();
// build/bin, the program folder, as a Windows path with a trailing backslash.
std::wstring BinDir();
// The folder of the running test program, with a trailing backslash.
std::wstring TestDir();
// A fresh empty folder under build/tests/scratch for one test.
std::wstring ScratchDir(const wchar_t* name);

// Saves what the whole window (frame included) shows, read from the window's
// own surface through its window DC, never from the shared screen, as a PNG
// under build/screenshots; returns the path or "".
std::wstring SaveWindowShot(HWND hWnd, const wchar_t* name);
// Saves a bitmap as PNG under build/screenshots.
std::wstring SaveBitmapShot(HBITMAP hBitmap, const wchar_t* name);
// The bytes of a file (shared for reading and writing); empty when it cannot be read.
std::string ReadFileBytes(const std::wstring& path);
// Writes cx by cy pixels (0xAARRGGBB, rows top-down) as a PNG file.
bool WriteArgbPng(const std::wstring& path, int cx, int cy, const std::vector<DWORD>& argb);

// Runs a command line (in folder, or this folder when null) and waits up to
// ms for its end; its exit code, or -1000 when it did not start or had to be
// stopped.
int RunProgram(const std::wstring& commandLine, const wchar_t* folder = nullptr, DWORD ms = 20000);

// Pumps this thread's messages until pred() is true or ms run out.
template <class Pred> bool PumpUntil(Pred pred, DWORD ms) {
    DWORD start = GetTickCount();
    while (!pred()) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (pred()) break;
        if (GetTickCount() - start > ms) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}
// Pumps messages for ms milliseconds.
void Pump(DWORD ms);
// Dispatches the messages already queued for hWnd (for every window of the
// thread when null) without waiting for more.
void DrainMessages(HWND hWnd = nullptr);

// ---- the call log: handlers and sinks record lines, a test compares the
// sequence with the one it expects ----

// The lines recorded so far.
std::vector<std::wstring>& Log();
// Records one line (the C run-time's printf rules: %s is a wide string).
void Record(const wchar_t* fmt, ...);
// The lines so far; the log starts empty again.
std::vector<std::wstring> TakeLog();

// ---- pixels ----

// A 32-bit pixel (B, G, R, x in memory) and a colour, both ways.
inline DWORD PixelOf(COLORREF cr) {
    return ((DWORD)GetRValue(cr) << 16) | ((DWORD)GetGValue(cr) << 8) | GetBValue(cr);
}
inline COLORREF ColorOf(DWORD pixel) { return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF); }
// The colour as its COLORREF value in hex ("0000FF" is red), for messages.
std::string ColorText(COLORREF cr);
// Channel values within tol of each other.
inline bool Near(int a, int b, int tol = 1) { return a >= b - tol && a <= b + tol; }

// A top-down 32-bit DIB section; its pixels in *ppBits (may be null).
HBITMAP CreateDib32(int cx, int cy, DWORD** ppBits);

// A top-down 32-bit DIB selected into its own memory DC, filled with one
// colour; its pixels read and written directly.
class Surface {
public:
    Surface(int cx, int cy, COLORREF crFill = RGB(0, 0, 0));
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    HDC hdc() const { return m_hDC; }
    HBITMAP bitmap() const { return m_hBitmap; }
    int width() const { return m_cx; }
    int height() const { return m_cy; }
    void Fill(COLORREF cr);
    void Set(int x, int y, COLORREF cr);
    // The pixel as a colour (the fourth byte dropped), and as stored.
    COLORREF At(int x, int y) const;
    DWORD Raw(int x, int y) const;

private:
    int m_cx, m_cy;
    HBITMAP m_hBitmap;
    DWORD* m_pBits;
    HDC m_hDC;
    HGDIOBJ m_hOld;
};

// A copy of the pixels of a window's client area as its surface shows them
// (read through the window's DC), or of a bitmap.
class Capture {
public:
    explicit Capture(HWND hWnd);
    explicit Capture(HBITMAP hBitmap);
    // CLR_INVALID outside.
    COLORREF At(int x, int y) const;
    int Width() const { return m_cx; }
    int Height() const { return m_cy; }

private:
    void Grab(HWND hWnd, int cx, int cy, HBITMAP hSource);
    int m_cx = 0, m_cy = 0;
    std::vector<DWORD> m_Pixels;
};

// How many pixels of a capture inside rc (the whole capture when rc is
// empty) have exactly the colour cr, e.g. a colour key that should never
// show.
int CountColour(const Capture& Pixels, COLORREF cr, const RECT& rc = RECT{0, 0, 0, 0});

// The contrast ratio of two colours by their relative luminance (1 to 21;
// text reads well on a ground from 4.5).
double ContrastRatio(COLORREF a, COLORREF b);

// Copies the files of folder From matching pattern (e.g. L"*.png") into
// folder To, which is created; false when none was copied.
bool CopyFiles(const std::wstring& From, const std::wstring& To, const wchar_t* pszPattern);

// Saves what a window's client area shows on its surface (for windows whose
// paint code has no WM_PRINTCLIENT, where SaveWindowShot would give black).
std::wstring SaveClientShot(HWND hWnd, const wchar_t* name);
}
