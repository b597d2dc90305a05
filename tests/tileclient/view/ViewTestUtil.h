// What the view tests share: the application whose main window records every
// message the view sends, the view in a plain window at the game's size, and
// a few users and records.
#pragma once
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "games/tileclient/GameClientView.h"
#include "support/AssertLines.h"
#include "support/TestSupport.h"

namespace tileview {

const int VIEW_CX = 780, VIEW_CY = 698;

// The program's main window: WM_USER+100 to +112 become "WM_USER+n a b".
class CMainRecorder : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The view with its dirty rectangle readable.
class CTestView : public CGameClientView {
public:
    CRect TakeDirty() {
        CRect rc = m_rcDirty;
        m_rcDirty.SetRectEmpty();
        return rc;
    }
    CPngImage& ControlMid() { return m_ImageControlMid; }
    CPngImage& ControlTop() { return m_ImageControlTop; }
    CPngImage& ControlBottom() { return m_ImageControlBottom; }
    CPngImage& ListenFlagH() { return m_ImageListenH; }
};

class ViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;
    // Paints the view now and reads its pixels back.
    zqtest::Capture Paint();
    // A button's rectangle in the view.
    CRect ButtonRect(CWnd& Button);
    // Puts the cursor on a point of the view and lets the view set it.
    void HoverAt(CPoint Point);
    void ClickAt(CPoint Point);
    // Sends a button's click to the view.
    void Click(CWnd& Button);
    // A timer tick, as the window's timer would deliver it.
    void Tick(UINT_PTR uTimer) { m_View.SendMessage(WM_TIMER, uTimer, 0); }
    // Kills every animation timer so that the test alone ticks.
    void HoldTimers();

    CMainRecorder m_Main;
    CWnd m_Frame;
    CTestView m_View;
};

tagUserData MakeUser(DWORD dwUserID, const wchar_t* pszName, BYTE cbStatus);
// A record with four named players; chair 0 won with a 14-tile hand.
tagScoreInfo MakeScoreInfo();

}  // namespace tileview
