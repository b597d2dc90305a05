// Loading Controls.dll patches user32's BeginPaint, EndPaint and SetScrollInfo:
// only their first bytes (or the slot their leading jump goes through) change,
// and painting still works through the trampolines, also after FreeLibrary.
#include <gtest/gtest.h>
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <vector>
#include "support/TestSupport.h"

namespace {

const int kSnapshot = 64;

struct Snapshot {
    const char* pszName;
    BYTE* pCode;
    std::vector<BYTE> bytes;
    void** ppSlot;       // the slot of a leading FF 25, else null
    void* pSlotValue;
};

DWORD Dword(const BYTE* p) {
    DWORD v;
    memcpy(&v, p, 4);
    return v;
}

bool InModule(HMODULE hModule, const void* p) {
    HMODULE hOwner = nullptr;
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              static_cast<LPCWSTR>(p), &hOwner) &&
           hOwner == hModule;
}

std::string HexBytes(const std::vector<BYTE>& b, size_t n) {
    std::string s;
    char text[4];
    for (size_t i = 0; i < n && i < b.size(); i++) {
        sprintf(text, "%02X ", b[i]);
        s += text;
    }
    return s;
}

LRESULT CALLBACK RedWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hDC = BeginPaint(hWnd, &ps);
        RECT rc;
        GetClientRect(hWnd, &rc);
        HBRUSH hBrush = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(hDC, &rc, hBrush);
        DeleteObject(hBrush);
        EndPaint(hWnd, &ps);
        return 0;
    }
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

typedef void (*PFN_HOOK)(HWND);

// Paints a plain window red through the (patched) functions and reads it back;
// with pfnHook it is hooked first, taking the record that another hooked
// window left in the pool when it was destroyed.
bool PaintsRed(PFN_HOOK pfnHook = nullptr) {
    static bool bRegistered = false;
    if (!bRegistered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = RedWndProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ZQPatchTestWindow";
        RegisterClassW(&wc);
        bRegistered = true;
    }
    HWND hWnd = CreateWindowExW(0, L"ZQPatchTestWindow", L"", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 50, 50, 80, 60,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (hWnd == nullptr) return false;
    if (pfnHook != nullptr) {
        HWND hGone = CreateWindowExW(0, L"ZQPatchTestWindow", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
        pfnHook(hGone);
        DestroyWindow(hGone);
        pfnHook(hWnd);
    }
    RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC hDC = GetDC(hWnd);
    COLORREF c = GetPixel(hDC, 10, 10);
    ReleaseDC(hWnd, hDC);
    SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_POS, 0, 50, 0, 20, 0};
    SetScrollInfo(hWnd, SB_VERT, &si, TRUE);
    SCROLLINFO back = {sizeof(back), SIF_POS};
    GetScrollInfo(hWnd, SB_VERT, &back);
    DestroyWindow(hWnd);
    return c == RGB(255, 0, 0) && back.nPos == 20;
}

TEST(ControlsLoad, PatchesOnlyTheStartOfEachFunction) {
    ASSERT_EQ(nullptr, GetModuleHandleW(L"Controls.dll"));
    HMODULE hUser32 = GetModuleHandleW(L"user32.dll");
    ASSERT_NE(nullptr, hUser32);
    EXPECT_TRUE(PaintsRed());

    std::vector<Snapshot> funcs;
    for (const char* pszName : {"BeginPaint", "EndPaint", "SetScrollInfo"}) {
        Snapshot s = {pszName, reinterpret_cast<BYTE*>(GetProcAddress(hUser32, pszName)), {}, nullptr, nullptr};
        ASSERT_NE(nullptr, s.pCode) << pszName;
        s.bytes.assign(s.pCode, s.pCode + kSnapshot);
        if (s.bytes[0] == 0xFF && s.bytes[1] == 0x25) {
            s.ppSlot = reinterpret_cast<void**>((UINT_PTR)Dword(s.pCode + 2));
            s.pSlotValue = *s.ppSlot;
        }
        printf("%s: %s\n", pszName, HexBytes(s.bytes, 24).c_str());
        funcs.push_back(s);
    }

    HMODULE hControls = LoadLibraryW(L"Controls.dll");
    ASSERT_NE(nullptr, hControls);

    for (const Snapshot& s : funcs) {
        SCOPED_TRACE(s.pszName);
        std::vector<BYTE> now(s.pCode, s.pCode + kSnapshot);
        size_t nPatch;
        if (s.ppSlot != nullptr) {
            // A leading JMP [slot]: the slot leads to the detour, no code changed.
            nPatch = 0;
            EXPECT_TRUE(InModule(hControls, *s.ppSlot));
        } else if (s.bytes[0] == 0xE9) {
            nPatch = 5;
            EXPECT_EQ(0xE9, now[0]);
            EXPECT_TRUE(InModule(hControls, (void*)(UINT_PTR)((DWORD)(UINT_PTR)s.pCode + 5 + Dword(now.data() + 1))));
        } else {
            nPatch = 10;
            EXPECT_EQ(0xFF, now[0]);
            EXPECT_EQ(0x25, now[1]);
            EXPECT_EQ((DWORD)(UINT_PTR)(s.pCode + 6), Dword(now.data() + 2));
            EXPECT_TRUE(InModule(hControls, (void*)(UINT_PTR)Dword(now.data() + 6)));
        }
        EXPECT_EQ(std::vector<BYTE>(s.bytes.begin() + nPatch, s.bytes.end()),
                  std::vector<BYTE>(now.begin() + nPatch, now.end()))
            << "before: " << HexBytes(s.bytes, kSnapshot) << "\nafter:  " << HexBytes(now, kSnapshot);
    }
    EXPECT_TRUE(PaintsRed());

    // The library stays: patched code and subclassed windows lead into it,
    // and the window table with them.
    PFN_HOOK pfnHook = reinterpret_cast<PFN_HOOK>(GetProcAddress(hControls, "_ZN12CPaintHooker4HookEP6HWND__"));
    ASSERT_NE(nullptr, pfnHook);
    EXPECT_TRUE(PaintsRed(pfnHook));
    HWND hHooked = CreateWindowExW(0, L"ZQPatchTestWindow", L"", WS_POPUP | WS_VISIBLE, 150, 50, 40, 30, nullptr,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, hHooked);
    pfnHook(hHooked);
    WNDPROC pfnSubclass = (WNDPROC)GetWindowLongPtrW(hHooked, GWLP_WNDPROC);
    EXPECT_TRUE(InModule(hControls, (const void*)pfnSubclass));
    FreeLibrary(hControls);
    EXPECT_EQ(hControls, GetModuleHandleW(L"Controls.dll"));
    EXPECT_TRUE(PaintsRed());
    EXPECT_TRUE(PaintsRed(pfnHook));
    // The hooked window's end runs through the subclass and its record.
    EXPECT_TRUE(DestroyWindow(hHooked));
}

}  // namespace
