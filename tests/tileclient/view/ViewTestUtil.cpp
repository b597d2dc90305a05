/*
 * Opens a recorder as main window, a frame and the view for each test, and gives the tests hands
 * to drive them. Input goes to the view by SendMessage, so its handlers have finished when a
 * helper returns. What the view sends on to the main window ends up in the shared log, which the
 * tests empty with TakeLog. Pictures are loaded once for a suite, and the wildcard they share is
 * reset after each test.
 */
#include "ViewTestUtil.h"
#include "tileclient/TileTestWindows.h"

namespace tileview {

LRESULT CMainRecorder::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_USER + 100 && message <= WM_USER + 112) {
        zqtest::Record(L"WM_USER+%u %d %d", message - WM_USER, (int)wParam, (int)lParam);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void ViewTest::SetUpTestSuite() {
    // The pictures are loaded only when StartTestProgram answers true.
    if (tiletest::StartTestProgram(L"TileViewTest")) g_CardResource.LoadImages();
}

void ViewTest::SetUp() { tiletest::OpenTestWindows(m_Main, m_Frame, m_View, L"TileViewTest", VIEW_CX, VIEW_CY); }

void ViewTest::TearDown() {
    tiletest::CloseTestWindows(m_Main, m_Frame, m_View);
    g_CardResource.m_cbWildTile = 0;
}

zqtest::Capture ViewTest::Paint() {
    // The order matters: mark the view for repainting, paint it at once, let pending messages run,
    // and only then read the pixels.
    m_View.UpdateGameView(nullptr);
    m_View.UpdateWindow();
    zqtest::DrainMessages();
    return zqtest::Capture(m_View.GetSafeHwnd());
}

CRect ViewTest::ButtonRect(CWnd& Button) {
    CRect rc;
    Button.GetWindowRect(&rc);
    m_View.ScreenToClient(&rc);
    return rc;
}

void ViewTest::HoverAt(CPoint Point) {
    CPoint Screen = Point;
    m_View.ClientToScreen(&Screen);
    ::SetCursorPos(Screen.x, Screen.y);
    // WM_SETCURSOR carries no position, so the real cursor has to be moved first for a handler
    // that asks where it is.
    m_View.SendMessage(WM_SETCURSOR, (WPARAM)m_View.GetSafeHwnd(), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

void ViewTest::ClickAt(CPoint Point) {
    m_View.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(Point.x, Point.y));
    m_View.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(Point.x, Point.y));
}

void ViewTest::Click(CWnd& Button) {
    m_View.SendMessage(WM_COMMAND, MAKEWPARAM(Button.GetDlgCtrlID(), BN_CLICKED), (LPARAM)Button.GetSafeHwnd());
}

void ViewTest::HoldTimers() {
    // Relies on the timer numbers from IDT_VIEW_MOVE to IDT_VIEW_ACTION_HINT being consecutive; a
    // timer numbered outside them would keep running.
    for (UINT_PTR uTimer = IDT_VIEW_MOVE; uTimer <= IDT_VIEW_ACTION_HINT; uTimer++) m_View.KillTimer(uTimer);
}

tagUserData MakeUser(DWORD dwUserID, const wchar_t* pszName, BYTE cbStatus) {
    tagUserData User = {};
    User.dwUserID = dwUserID;
    User.cbFaceID = (BYTE)(dwUserID % 10);
    // Copies at most 31 characters; wcsncpy adds no terminator to a longer name, so the zeroed
    // record supplies it.
    wcsncpy(User.szNickName, pszName, 31);
    User.cbUserStatus = cbStatus;
    User.lScore = 1000 + 37 * (INT64)dwUserID;
    User.dwCharm = 5 * dwUserID;
    User.dwExperience = 40 * dwUserID;
    return User;
}

tagScoreInfo MakeScoreInfo() {
    tagScoreInfo Info;
    memset(&Info, 0, sizeof(Info));
    const wchar_t* Names[] = {L"东家老王", L"南风", L"西门庆余", L"北斗七星"};
    for (int i = 0; i < 4; i++) wcscpy(Info.szUserName[i], Names[i]);
    const BYTE Hand[] = {0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x31, 0x31};
    Info.cbCardCount = 14;
    memcpy(Info.cbCardData, Hand, 14);
    Info.wMeChairID = 2;
    Info.wWinner = 0;
    Info.wProvideUser = 1;
    Info.dwChiHuKind[0] = 1;
    // The scores balance: 24 won against three times 8 lost.
    Info.lGameScore[0] = 24;
    Info.lGameScore[1] = -8;
    Info.lGameScore[2] = -8;
    Info.lGameScore[3] = -8;
    Info.cbFlowerFan = 1;
    Info.cbTotalFan = 12;  // the fans the screenshot lists, flower included
    return Info;
}

}  // namespace tileview
