/*
 * Opens the main, frame and view windows before each widget test and closes them afterwards, and
 * turns the view's dirty rectangle, its painted pixels and the assertion log into values a test
 * can compare.
 */
#include "WidgetsTestUtil.h"
#include "tileclient/TileTestWindows.h"

namespace tilewidgets {

BEGIN_MESSAGE_MAP(CMainRecorder, CWnd)
    ON_MESSAGE(WM_CHECK_BUTTON_STATE, OnCheckState)
END_MESSAGE_MAP()

void WidgetTest::SetUpTestSuite() { tiletest::StartTestProgram(L"TileWidgetsTest"); }

void WidgetTest::SetUp() { tiletest::OpenTestWindows(m_Main, m_Frame, m_View, L"TileWidgetsTest", VIEW_CX, VIEW_CY); }

void WidgetTest::TearDown() {
    // The drawing may capture members of the test, so it is dropped first and no paint during
    // closing can run it.
    m_View.m_Draw = nullptr;
    tiletest::CloseTestWindows(m_Main, m_Frame, m_View);
}

void WidgetTest::LogDirty() {
    const CRect rc = m_View.TakeDirty();
    if (!rc.IsRectEmpty()) zqtest::Record(L"dirty %d,%d,%d,%d", rc.left, rc.top, rc.right, rc.bottom);
}

zqtest::Capture WidgetTest::Paint() {
    m_View.UpdateGameView(nullptr);
    m_View.UpdateWindow();
    zqtest::DrainMessages();
    return zqtest::Capture(m_View.GetSafeHwnd());
}

int CountAssertLines(const char* pszSource) {
    int nCount = 0;
    for (const std::string& Line : zqtest::TakeAssertLines())
        if (Line.find(pszSource) != std::string::npos) nCount++;
    return nCount;
}

}  // namespace tilewidgets
