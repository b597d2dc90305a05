#include "WidgetsTestUtil.h"
#include "controls/SkinResourceManager.h"

namespace tilewidgets {

BEGIN_MESSAGE_MAP(CMainRecorder, CWnd)
    ON_MESSAGE(WM_CHECK_BUTTON_STATE, OnCheckState)
END_MESSAGE_MAP()

void WidgetTest::SetUpTestSuite() {
    static CWinApp s_App(L"TileWidgetsTest");
    static bool s_bInit = false;
    if (s_bInit) return;
    s_bInit = true;
    AfxWinInit(GetModuleHandleW(nullptr), nullptr, (LPTSTR)L"", SW_SHOW);
    CSkinResourceManager::LoadSkinResource();
    zqtest::ScratchLogFolder(L"TileWidgetsTest");
}

void WidgetTest::SetUp() {
    ASSERT_TRUE(m_Main.CreateEx(0, AfxRegisterWndClass(0), L"TileClient", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100),
                                nullptr, 0));
    AfxGetApp()->m_pMainWnd = &m_Main;
    LPCTSTR pszClass = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), (HBRUSH)GetStockObject(GRAY_BRUSH));
    ASSERT_TRUE(m_Frame.CreateEx(0, pszClass, L"TileWidgetsTest", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                 CRect(0, 0, VIEW_CX, VIEW_CY), nullptr, 0));
    ASSERT_TRUE(m_View.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                              CRect(0, 0, VIEW_CX, VIEW_CY), &m_Frame, 10));
    m_View.UpdateWindow();
    zqtest::DrainMessages();
    m_View.TakeDirty();
    zqtest::TakeLog();
    zqtest::TakeAssertLines();
}

void WidgetTest::TearDown() {
    m_View.m_Draw = nullptr;
    m_View.DestroyWindow();
    m_Frame.DestroyWindow();
    AfxGetApp()->m_pMainWnd = nullptr;
    m_Main.DestroyWindow();
    zqtest::DrainMessages();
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
