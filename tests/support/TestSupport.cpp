// Test helpers: folders of the build, screenshots, message pumping.
#include "support/TestSupport.h"
#include <gdiplus.h>
#include <shlobj.h>
#include <vector>

namespace zqtest {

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
    return s.substr(0, s.rfind(L'\\') + 1);
}

static void MakeDirs(const std::wstring& dir) {
    SHCreateDirectoryExW(nullptr, dir.c_str(), nullptr);
}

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
            SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(full.c_str());
        }
    } while (FindNextFileW(h, &fd));
    FindClose(h);
}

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
        Gdiplus::Bitmap bmp(hBitmap, nullptr);
        CLSID png;
        ok = PngEncoder(&png) && bmp.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
    }
    Gdiplus::GdiplusShutdown(token);
    return ok ? path : L"";
}

std::wstring SaveWindowShot(HWND hWnd, const wchar_t* name) {
    RECT rc;
    if (!GetWindowRect(hWnd, &rc)) return L"";
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0) return L"";
    HDC hScreen = GetDC(nullptr);
    HDC hMem = CreateCompatibleDC(hScreen);
    HBITMAP hBmp = CreateCompatibleBitmap(hScreen, w, h);
    HGDIOBJ old = SelectObject(hMem, hBmp);
    if (!PrintWindow(hWnd, hMem, 0))
        BitBlt(hMem, 0, 0, w, h, hScreen, rc.left, rc.top, SRCCOPY);
    SelectObject(hMem, old);
    std::wstring path = SaveBitmapShot(hBmp, name);
    DeleteObject(hBmp);
    DeleteDC(hMem);
    ReleaseDC(nullptr, hScreen);
    return path;
}

void Pump(DWORD ms) {
    DWORD start = GetTickCount();
    PumpUntil([&] { return GetTickCount() - start >= ms; }, ms + 100);
}
}
