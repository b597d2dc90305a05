// Helpers of the list, menu, edit, combo and scroll bar tests: a sink window
// that records the scroll notifications and commands it receives.
#pragma once
#include "controls_skin/SkinTestUtil.h"
#include "controls/SkinResourceManager.h"
#include <ostream>

namespace liststest {

using namespace skintest;

inline void LoadSkinOnce() {
    static bool bLoaded = CSkinResourceManager::LoadSkinResource();
    (void)bLoaded;
}

// A hidden top-level framework window that records WM_HSCROLL, WM_VSCROLL
// and WM_COMMAND, and messages at or above WM_USER.
class CSinkWnd : public CWnd {
public:
    bool CreateSink(int cx = 400, int cy = 300) {
        return CreateEx(0, nullptr, L"sink", WS_POPUP | WS_CLIPCHILDREN, 0, 0, cx, cy, nullptr, nullptr) != FALSE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_HSCROLL || message == WM_VSCROLL)
            Record(L"%s code=%u pos=%u bar=%d", message == WM_HSCROLL ? L"WM_HSCROLL" : L"WM_VSCROLL",
                   (UINT)LOWORD(wParam), (UINT)HIWORD(wParam), (HWND)lParam == m_hExpectedBar ? 1 : 0);
        else if (message == WM_COMMAND)
            Record(L"WM_COMMAND id=%u code=%u", (UINT)LOWORD(wParam), (UINT)HIWORD(wParam));
        else if (message >= WM_USER && message < 0x8000)
            Record(L"WM_USER+%u %u %u", message - WM_USER, (UINT)wParam, (UINT)lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    HWND m_hExpectedBar = nullptr;
};

// Fills an edit attribute (the second one is left empty by the load) with
// its colours and the two brushes.
inline void FillEditAttribute(CSkinEditAttribute& a, COLORREF crFocusText, COLORREF crFocusBack,
                              COLORREF crNormalText, COLORREF crNormalBack, COLORREF crDisable, COLORREF crBorder) {
    a.m_crFocusText = crFocusText;
    a.m_crFocusBack = crFocusBack;
    a.m_crNormalText = crNormalText;
    a.m_crNormalBack = crNormalBack;
    a.m_crDisable = crDisable;
    a.m_crBorder = crBorder;
    a.m_brFocus.DeleteObject();
    a.m_brNormal.DeleteObject();
    a.m_brFocus.CreateSolidBrush(crFocusBack);
    a.m_brNormal.CreateSolidBrush(crNormalBack);
}

inline std::vector<std::wstring> Lines(std::initializer_list<const wchar_t*> list) {
    std::vector<std::wstring> v;
    for (const wchar_t* p : list) v.push_back(p);
    return v;
}

}  // namespace liststest

// gtest prints rectangles by their values.
inline void PrintTo(const CRect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}
