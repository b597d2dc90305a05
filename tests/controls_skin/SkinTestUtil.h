// Helpers of the skin tests: pixel surfaces, fixture bitmaps written as
// files, a message log, and a framework parent window that records what its
// children send it.
#pragma once
#include <gtest/gtest.h>
#include "framework/framework.h"
#include "framework/FwCtrl.h"
#include "support/TestSupport.h"
#include "controls/MouseEvent.h"
#include <functional>
#include <string>
#include <vector>

namespace skintest {

inline HINSTANCE ControlsModule() { return ::GetModuleHandleW(L"Controls.dll"); }

using zqtest::CreateDib32;

// The shared surface, with the framework DC the skin classes draw on.
class Surface : public zqtest::Surface {
public:
    using zqtest::Surface::Surface;
    CDC* dc() { return CDC::FromHandle(hdc()); }
};

// Writes a 24-bit bottom-up BMP file with the colour of each pixel.
inline bool WriteBmp24(const std::wstring& path, int cx, int cy, const std::function<COLORREF(int, int)>& pixel) {
    const int nStride = (cx * 3 + 3) & ~3;
    std::vector<BYTE> data((size_t)nStride * cy, 0);
    for (int y = 0; y < cy; ++y) {
        BYTE* row = &data[(size_t)(cy - 1 - y) * nStride];
        for (int x = 0; x < cx; ++x) {
            COLORREF cr = pixel(x, y);
            row[x * 3 + 0] = GetBValue(cr);
            row[x * 3 + 1] = GetGValue(cr);
            row[x * 3 + 2] = GetRValue(cr);
        }
    }
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {};
    ih.biSize = sizeof(ih);
    ih.biWidth = cx;
    ih.biHeight = cy;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    ih.biCompression = BI_RGB;
    ih.biSizeImage = (DWORD)data.size();
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof(fh) + sizeof(ih);
    fh.bfSize = fh.bfOffBits + (DWORD)data.size();
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD n = 0;
    bool ok = ::WriteFile(h, &fh, sizeof(fh), &n, nullptr) && ::WriteFile(h, &ih, sizeof(ih), &n, nullptr) &&
              ::WriteFile(h, data.data(), (DWORD)data.size(), &n, nullptr);
    ::CloseHandle(h);
    return ok;
}

// A bitmap in memory with the colour of each pixel (a DIB section).
inline HBITMAP MakeBitmap(int cx, int cy, const std::function<COLORREF(int, int)>& pixel) {
    DWORD* p = nullptr;
    HBITMAP h = CreateDib32(cx, cy, &p);
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) p[y * cx + x] = zqtest::PixelOf(pixel(x, y));
    return h;
}

// Frames of solid colours: frame k of a strip has FrameColor(k).
inline COLORREF FrameColor(int k) {
    static const COLORREF colours[] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(200, 200, 0),
                                       RGB(0, 200, 200)};
    return colours[k % 5];
}
// The frame whose colour this is, or -1.
inline int FrameOf(COLORREF cr) {
    for (int k = 0; k < 5; ++k)
        if (FrameColor(k) == cr) return k;
    return -1;
}

using zqtest::Log;
using zqtest::Record;
using zqtest::TakeLog;

// A framework top-level window that records the WM_COMMANDs and the
// messages at or above WM_USER it receives; children draw through its
// reflection of WM_DRAWITEM.
class CRecordParent : public CWnd {
public:
    // Hidden unless asked: showing and hiding top-level windows is slow here.
    bool CreateParent(int cx = 400, int cy = 300, bool bVisible = false) {
        return CreateEx(0, nullptr, L"skin test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | (bVisible ? WS_VISIBLE : 0),
                        40, 40, cx, cy, nullptr, nullptr) != FALSE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND)
            Record(L"WM_COMMAND id=%u code=%u", (UINT)LOWORD(wParam), (UINT)HIWORD(wParam));
        else if (message >= WM_USER && message < 0x8000)
            Record(L"WM_USER+%u %u %u", message - WM_USER, (UINT)wParam, (UINT)lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Records the forwarded mouse messages.
class MouseRecorder : public IMouseEvent {
public:
    std::vector<std::wstring> calls;
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID& iid, DWORD version) override {
        if (IsSameInterfaceId(iid, IID_IMouseEvent) && MatchInterfaceVersion(version, VER_IMouseEvent))
            return static_cast<IMouseEvent*>(this);
        return nullptr;
    }
    bool OnMouseLeaveNotify(UINT id, WPARAM w, LPARAM l) override { return Add(L"leave", id, w, l); }
    bool OnMouseMoveNotify(UINT id, WPARAM w, LPARAM l) override { return Add(L"move", id, w, l); }
    bool OnLButtonUpNotify(UINT id, WPARAM w, LPARAM l) override { return Add(L"lup", id, w, l); }
    bool OnLButtonDownNotify(UINT id, WPARAM w, LPARAM l) override { return Add(L"ldown", id, w, l); }
    bool OnRButtonUpNotify(UINT id, WPARAM w, LPARAM l) override { return Add(L"rup", id, w, l); }
    bool OnRButtonDownNotify(UINT id, WPARAM w, LPARAM l) override { return Add(L"rdown", id, w, l); }

private:
    bool Add(const wchar_t* what, UINT id, WPARAM w, LPARAM l) {
        wchar_t line[64];
        swprintf(line, 64, L"%ls %u %u %x", what, id, (UINT)w, (UINT)l);
        calls.push_back(line);
        return true;
    }
};

}  // namespace skintest
