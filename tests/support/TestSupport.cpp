// Test helpers: folders of the build, screenshots, message pumping.
#include "support/TestSupport.h"
#include <gdiplus.h>
#include <algorithm>
#include <cmath>
#include <shlobj.h>
#include <stdarg.h>
#include <stdio.h>
#include <vector>

namespace zqtest {

// Gives the tests their folders, files, pixels, child processes and message loop. Pictures go
// through 32-bit bitmaps whose layout Dib32Info fixes with the top row first, so Surface and
// Capture both index a pixel as y * width + x. The screenshot functions end in SaveBitmapShot,
// which starts and stops GDI+ within the call. Record appends to the one list behind Log, and
// TakeLog empties it.
static std::wstring Slash(std::wstring s) {
    if (!s.empty() && s.back() != L'\\') s += L'\\';
    return s;
}

std::wstring BuildDir() {
    std::string unix = ZQ_BUILD_DIR_UNIX;
    std::wstring w(L"Z:");
    for (char c : unix) w += (c == '/') ? L'\\' : (wchar_t)(unsigned char)c;
    return Slash(w);
}
std::wstring BinDir() { return BuildDir() + L"bin\\"; }
std::wstring TestDir() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s(path);
    // Cuts after the last backslash and keeps it: C:\t\a.exe gives C:\t\.
    return s.substr(0, s.rfind(L'\\') + 1);
}

static void MakeDirs(const std::wstring& dir) {
    SHCreateDirectoryExW(nullptr, dir.c_str(), nullptr);
}

// Empties dir but leaves it standing; dir must end in a backslash, since the pattern and the names
// are appended directly. The recursive call empties a subfolder first because RemoveDirectoryW
// refuses one with contents.
static void RemoveTree(const std::wstring& dir) {
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir + L"*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring name = fd.cFileName;
        if (name == L"." || name == L"..") continue;
        std::wstring full = dir + name;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            RemoveTree(full + L"\\");
            RemoveDirectoryW(full.c_str());
        } else {
            // DeleteFileW fails on a read-only file, so the attribute is cleared first.
            SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(full.c_str());
        }
    } while (FindNextFileW(h, &fd));
    FindClose(h);
}

// Each call empties the folder again, so a second call with the same name discards what the test
// has written there.
std::wstring ScratchDir(const wchar_t* name) {
    std::wstring dir = TestDir() + L"scratch\\" + name + L"\\";
    MakeDirs(dir);
    RemoveTree(dir);
    return dir;
}

static bool PngEncoder(CLSID* clsid) {
    UINT num = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&num, &size);
    if (size == 0) return false;
    // Sized in bytes, not as num entries: the strings that the entries point to lie in the same
    // block, behind the array.
    std::vector<BYTE> buf(size);
    auto* info = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buf.data());
    Gdiplus::GetImageEncoders(num, size, info);
    for (UINT i = 0; i < num; i++)
        if (wcscmp(info[i].MimeType, L"image/png") == 0) { *clsid = info[i].Clsid; return true; }
    return false;
}

std::wstring SaveBitmapShot(HBITMAP hBitmap, const wchar_t* name) {
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return L"";
    std::wstring dir = BuildDir() + L"screenshots\\";
    MakeDirs(dir);
    std::wstring path = dir + name + L".png";
    bool ok = false;
    {
        // The inner block destroys the Bitmap before GdiplusShutdown, after which no GDI+ object
        // may be used.
        Gdiplus::Bitmap bmp(hBitmap, nullptr);
        CLSID png;
        ok = PngEncoder(&png) && bmp.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
    }
    Gdiplus::GdiplusShutdown(token);
    return ok ? path : L"";
}

// An unreadable file and an empty one both give an empty string. The share flags let a file be
// read while another handle has it open for writing.
std::string ReadFileBytes(const std::wstring& path) {
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

bool WriteArgbPng(const std::wstring& path, int cx, int cy, const std::vector<DWORD>& argb) {
    // The pixels come row by row, top row first, and must number exactly cx * cy.
    if (cx <= 0 || cy <= 0 || argb.size() != (size_t)cx * cy) return false;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
    bool ok = false;
    {
        Gdiplus::Bitmap bmp(cx, cy, PixelFormat32bppARGB);
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x) bmp.SetPixel(x, y, Gdiplus::Color(argb[(size_t)y * cx + x]));
        CLSID png;
        ok = PngEncoder(&png) && bmp.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
    }
    Gdiplus::GdiplusShutdown(token);
    return ok;
}

// Saves w x h pixels of hSource (a DC of the window itself, never the screen,
// which other programs' windows share).
static std::wstring SaveCopy(HDC hSource, int w, int h, const wchar_t* name) {
    HDC hMem = CreateCompatibleDC(hSource);
    HBITMAP hBmp = CreateCompatibleBitmap(hSource, w, h);
    HGDIOBJ old = SelectObject(hMem, hBmp);
    BitBlt(hMem, 0, 0, w, h, hSource, 0, 0, SRCCOPY);
    SelectObject(hMem, old);
    std::wstring path = SaveBitmapShot(hBmp, name);
    DeleteObject(hBmp);
    DeleteDC(hMem);
    return path;
}

// Takes the whole window with frame and caption; SaveClientShot takes the client area alone.
std::wstring SaveWindowShot(HWND hWnd, const wchar_t* name) {
    RECT rc;
    if (!GetWindowRect(hWnd, &rc)) return L"";
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0) return L"";
    HDC hWndDC = GetWindowDC(hWnd);
    std::wstring path = SaveCopy(hWndDC, w, h, name);
    ReleaseDC(hWnd, hWndDC);
    return path;
}

int RunProgram(const std::wstring& commandLine, const wchar_t* folder, DWORD ms) {
    // CreateProcessW may write into its command line, so it gets a copy that can be changed, with
    // its own terminator.
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    STARTUPINFOW si = {sizeof(si)};
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, &si, &pi)) return -1000;
    // This stays the result when the time runs out and the process is killed, the same -1000 as
    // for a program that did not start.
    DWORD code = (DWORD)-1000;
    if (WaitForSingleObject(pi.hProcess, ms) == WAIT_OBJECT_0)
        GetExitCodeProcess(pi.hProcess, &code);
    else
        TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return (int)code;
}

void Pump(DWORD ms) {
    DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms. The extra 100 ms let the condition end the wait before the limit does.
    PumpUntil([&] { return GetTickCount() - start >= ms; }, ms + 100);
}

void DrainMessages(HWND hWnd) {
    MSG msg;
    // A window handle limits this to messages for it and its children; null takes those of the
    // whole thread.
    while (PeekMessageW(&msg, hWnd, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

std::vector<std::wstring>& Log() {
    static std::vector<std::wstring> log;
    return log;
}

void Record(const wchar_t* fmt, ...) {
    wchar_t line[512];
    va_list args;
    va_start(args, fmt);
    _vsnwprintf(line, 511, fmt, args);
    va_end(args);
    // _vsnwprintf writes no terminator when the text fills its 511 characters, so longer lines are
    // cut here.
    line[511] = 0;
    Log().push_back(line);
}

std::vector<std::wstring> TakeLog() {
    std::vector<std::wstring> out;
    out.swap(Log());
    return out;
}

// A COLORREF holds blue in the high byte, so pure red, RGB(255, 0, 0), reads "0000FF".
std::string ColorText(COLORREF cr) {
    char text[16];
    snprintf(text, sizeof(text), "%06lX", (unsigned long)cr);
    return text;
}

// The header of a top-down 32-bit DIB.
static BITMAPINFO Dib32Info(int cx, int cy) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx;
    // The negative height puts the top row first in memory.
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

// The caller deletes the bitmap; the bits belong to it and go with it.
HBITMAP CreateDib32(int cx, int cy, DWORD** ppBits) {
    BITMAPINFO bi = Dib32Info(cx, cy);
    void* pBits = nullptr;
    HBITMAP h = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (ppBits != nullptr) *ppBits = static_cast<DWORD*>(pBits);
    return h;
}

Surface::Surface(int cx, int cy, COLORREF crFill) : m_cx(cx), m_cy(cy) {
    m_hBitmap = CreateDib32(cx, cy, &m_pBits);
    m_hDC = CreateCompatibleDC(nullptr);
    m_hOld = SelectObject(m_hDC, m_hBitmap);
    Fill(crFill);
}

Surface::~Surface() {
    // A bitmap cannot be deleted while selected into a DC, so the old one goes back first.
    SelectObject(m_hDC, m_hOld);
    DeleteDC(m_hDC);
    DeleteObject(m_hBitmap);
}

void Surface::Fill(COLORREF cr) {
    // GDI may still hold batched drawing; it must land before the bits are touched directly.
    GdiFlush();
    if (m_pBits == nullptr) return;
    for (int i = 0; i < m_cx * m_cy; ++i) m_pBits[i] = PixelOf(cr);
}

void Surface::Set(int x, int y, COLORREF cr) {
    GdiFlush();
    if (m_pBits != nullptr && x >= 0 && y >= 0 && x < m_cx && y < m_cy) m_pBits[y * m_cx + x] = PixelOf(cr);
}

COLORREF Surface::At(int x, int y) const {
    if (m_pBits == nullptr || x < 0 || y < 0 || x >= m_cx || y >= m_cy) return CLR_INVALID;
    return ColorOf(Raw(x, y));
}

DWORD Surface::Raw(int x, int y) const {
    GdiFlush();
    // Outside the surface this gives 0, which a real pixel can also hold; At returns CLR_INVALID
    // there instead.
    if (m_pBits == nullptr || x < 0 || y < 0 || x >= m_cx || y >= m_cy) return 0;
    return m_pBits[y * m_cx + x];
}

Capture::Capture(HWND hWnd) {
    RECT rc = {};
    GetClientRect(hWnd, &rc);
    Grab(hWnd, rc.right, rc.bottom, nullptr);
}

Capture::Capture(HBITMAP hBitmap) {
    BITMAP bm = {};
    GetObjectW(hBitmap, sizeof(bm), &bm);
    Grab(nullptr, bm.bmWidth, bm.bmHeight, hBitmap);
}

COLORREF Capture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_cx || y >= m_cy) return CLR_INVALID;
    return ColorOf(m_Pixels[(size_t)y * m_cx + x]);
}

int CountColour(const Capture& Pixels, COLORREF cr, const RECT& rc) {
    RECT rcArea = rc;
    // An empty or inverted rectangle stands for the whole capture.
    if (rcArea.right <= rcArea.left || rcArea.bottom <= rcArea.top) rcArea = RECT{0, 0, Pixels.Width(), Pixels.Height()};
    int nCount = 0;
    for (int y = rcArea.top; y < rcArea.bottom; y++)
        for (int x = rcArea.left; x < rcArea.right; x++)
            if (Pixels.At(x, y) == cr) nCount++;
    return nCount;
}

double ContrastRatio(COLORREF a, COLORREF b) {
    auto Luminance = [](COLORREF cr) {
        auto Channel = [](BYTE v) {
            const double c = v / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * Channel(GetRValue(cr)) + 0.7152 * Channel(GetGValue(cr)) + 0.0722 * Channel(GetBValue(cr));
    };
    const double la = Luminance(a), lb = Luminance(b);
    // The lighter colour goes on top, so the order of arguments does not matter: black and white
    // give 1.05 / 0.05 = 21, equal colours 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Subfolders are skipped and existing targets overwritten. True means at least one file was
// copied, not that each one was.
bool CopyFiles(const std::wstring& From, const std::wstring& To, const wchar_t* pszPattern) {
    ::CreateDirectoryW(To.c_str(), nullptr);
    std::wstring Source = From, Target = To;
    if (!Source.empty() && Source.back() != L'\\') Source += L'\\';
    if (!Target.empty() && Target.back() != L'\\') Target += L'\\';
    WIN32_FIND_DATAW Find;
    HANDLE hFind = ::FindFirstFileW((Source + pszPattern).c_str(), &Find);
    if (hFind == INVALID_HANDLE_VALUE) return false;
    int nCopied = 0;
    do {
        if ((Find.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            ::CopyFileW((Source + Find.cFileName).c_str(), (Target + Find.cFileName).c_str(), FALSE))
            nCopied++;
    } while (::FindNextFileW(hFind, &Find));
    ::FindClose(hFind);
    return nCopied > 0;
}

void Capture::Grab(HWND hWnd, int cx, int cy, HBITMAP hSource) {
    m_cx = cx > 0 ? cx : 0;
    m_cy = cy > 0 ? cy : 0;
    // Zeroed first, so a copy that fails leaves black pixels of the right count.
    m_Pixels.assign((size_t)m_cx * m_cy, 0);
    if (m_cx == 0 || m_cy == 0) return;
    BITMAPINFO bi = Dib32Info(m_cx, m_cy);
    HDC hScreen = GetDC(nullptr);
    if (hSource != nullptr) {
        GetDIBits(hScreen, hSource, 0, m_cy, m_Pixels.data(), &bi, DIB_RGB_COLORS);
    } else {
        DWORD* pBits = nullptr;
        HBITMAP hDib = CreateDib32(m_cx, m_cy, &pBits);
        HDC hMem = CreateCompatibleDC(hScreen);
        HGDIOBJ hOld = SelectObject(hMem, hDib);
        HDC hWndDC = GetDC(hWnd);
        BitBlt(hMem, 0, 0, m_cx, m_cy, hWndDC, 0, 0, SRCCOPY);
        ReleaseDC(hWnd, hWndDC);
        GdiFlush();
        // Copied out while the DIB still exists, so the capture outlives both it and the window.
        if (pBits != nullptr) memcpy(m_Pixels.data(), pBits, m_Pixels.size() * sizeof(DWORD));
        SelectObject(hMem, hOld);
        DeleteDC(hMem);
        DeleteObject(hDib);
    }
    ReleaseDC(nullptr, hScreen);
}

std::wstring SaveClientShot(HWND hWnd, const wchar_t* name) {
    RECT rc = {};
    if (!GetClientRect(hWnd, &rc) || rc.right <= 0 || rc.bottom <= 0) return L"";
    HDC hWndDC = GetDC(hWnd);
    std::wstring path = SaveCopy(hWndDC, rc.right, rc.bottom, name);
    ReleaseDC(hWnd, hWndDC);
    return path;
}
}
