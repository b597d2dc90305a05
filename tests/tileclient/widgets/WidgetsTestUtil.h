// What the widget tests share: the application whose main window records the
// check buttons' messages, a game view in a plain window that draws the
// widgets it is given, and the dirty rectangle each step left in it.
#pragma once
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "GameFrameView.h"
#include "games/tileclient/CustomCheckButton.h"
#include "games/tileclient/ListenTip.h"
#include "support/AssertLines.h"
#include "support/TestSupport.h"

namespace tilewidgets {

const COLORREF VIEW_FILL = RGB(20, 70, 40);
const int VIEW_CX = 640, VIEW_CY = 360;

// The program's main window: every check message becomes a log line.
class CMainRecorder : public CWnd {
protected:
    afx_msg LRESULT OnCheckState(WPARAM wParam, LPARAM lParam) {
        zqtest::Record(L"WM_USER+108 %d %d", (int)wParam, (int)lParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// A game view that fills itself and then runs the test's drawing.
class CWidgetView : public CGameFrameView {
public:
    CWidgetView() : CGameFrameView(true, 24) {}
    std::function<void(CDC*, int, int)> m_Draw;

    void ResetGameView() override {}
    void RectifyGameView(int, int) override {}
    void DrawGameView(CDC* pDC, int nWidth, int nHeight) override {
        pDC->FillSolidRect(0, 0, nWidth, nHeight, VIEW_FILL);
        if (m_Draw) m_Draw(pDC, nWidth, nHeight);
    }
    // The rectangle the widgets asked to repaint since the last call.
    CRect TakeDirty() {
        CRect rc = m_rcDirty;
        m_rcDirty.SetRectEmpty();
        return rc;
    }
};

// The application, its recording main window and a shown view in a frame.
class WidgetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;
    // Logs the view's dirty rectangle when a step left one.
    void LogDirty();
    // Paints the view now and reads its pixels back.
    zqtest::Capture Paint();

    CMainRecorder m_Main;
    CWnd m_Frame;
    CWidgetView m_View;
};

// The lines of the assertion log written since the last call that name source.
int CountAssertLines(const char* pszSource);

}  // namespace tilewidgets
