// What TileClient's view and widget tests draw in: the program set up once
// (MFC, the skin's pictures, a log folder of its own), and a main window that
// records what is sent to it, a frame and the view in the frame.
#pragma once
#include "controls/SkinResourceManager.h"
#include "support/AssertLines.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

namespace tiletest {

// True the first time, once the program is set up.
inline bool StartTestProgram(const wchar_t* pszName) {
    static CWinApp s_App(pszName);
    static bool s_bInit = false;
    if (s_bInit) return false;
    s_bInit = true;
    AfxWinInit(GetModuleHandleW(nullptr), nullptr, (LPTSTR)L"", SW_SHOW);
    CSkinResourceManager::LoadSkinResource();
    zqtest::ScratchLogFolder(pszName);
    return true;
}

// The windows made and drawn, the view's first dirty area, log and asserts taken.
template <class TView>
void OpenTestWindows(CWnd& Main, CWnd& Frame, TView& View, const wchar_t* pszTitle, int cx, int cy) {
    ASSERT_TRUE(Main.CreateEx(0, AfxRegisterWndClass(0), L"TileClient", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100),
                              nullptr, 0));
    AfxGetApp()->m_pMainWnd = &Main;
    LPCTSTR pszClass = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), (HBRUSH)GetStockObject(GRAY_BRUSH));
    ASSERT_TRUE(Frame.CreateEx(0, pszClass, pszTitle, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, cx, cy),
                               nullptr, 0));
    ASSERT_TRUE(View.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                            CRect(0, 0, cx, cy), &Frame, 10));
    View.UpdateWindow();
    zqtest::DrainMessages();
    View.TakeDirty();
    zqtest::TakeLog();
    zqtest::TakeAssertLines();
}

inline void CloseTestWindows(CWnd& Main, CWnd& Frame, CWnd& View) {
    View.DestroyWindow();
    Frame.DestroyWindow();
    AfxGetApp()->m_pMainWnd = nullptr;
    Main.DestroyWindow();
    zqtest::DrainMessages();
}

}  // namespace tiletest
