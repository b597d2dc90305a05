// The betting-area windows: their window (size of the area's picture,
// layered, WS_SYSMENU), each area's own picture in the composition, the
// bets sent to the main window for clicks and double clicks as recorded
// sequences, hover and right click reported to the view, and the cursor by
// the view's chip.
#include "WidgetTestUtil.h"
#include "support/GlassPixels.h"
#include "games/bullclient/JettonArea.h"

using namespace bulltest;

namespace {

// The view as the areas see it: a chip and a cursor answer set by the test,
// its calls recorded.
class CFakeView : public IJettonAreaView {
public:
    explicit CFakeView(CWnd* pWnd) : m_pWnd(pWnd) {}
    CWnd* GetAreaParent() override { return m_pWnd; }
    LONGLONG GetCurrentJetton() override { return m_llJetton; }
    UINT GetJettonCursor(int nArea) override {
        zqtest::Record(L"view cursor %d", nArea);
        return m_uCursor;
    }
    void OnAreaRButtonDown() override {
        zqtest::Record(L"view right click");
        m_llJetton = 0;
    }
    void RefreshGameView() override { zqtest::Record(L"view repaint"); }

    CWnd* m_pWnd;
    LONGLONG m_llJetton = 0;
    UINT m_uCursor = 0;
};

class JettonAreaTest : public testing::Test {
protected:
    static void SetUpTestSuite() { static CWinApp s_App(L"BullWidgetsTest"); }
    void SetUp() override {
        ASSERT_TRUE(m_Main.CreateParent(200, 100, false));
        AfxGetApp()->m_pMainWnd = &m_Main;
        ASSERT_TRUE(m_Table.CreateParent(760, 600, true));
        for (int k = 0; k < AREA_COUNT; k++) ASSERT_TRUE(m_Areas[k].CreateArea(k + 1, WM_PLACE_JETTON, &m_View));
        zqtest::DrainMessages();
        zqtest::TakeLog();
    }
    void TearDown() override {
        for (CJettonArea& area : m_Areas) area.DestroyWindow();
        AfxGetApp()->m_pMainWnd = nullptr;
        m_Table.DestroyWindow();
        m_Main.DestroyWindow();
        zqtest::DrainMessages();
    }

    CTableWindow m_Main;
    CTableWindow m_Table;
    CFakeView m_View{&m_Table};
    CJettonArea m_Areas[AREA_COUNT];
};

TEST_F(JettonAreaTest, Windows) {
    for (int k = 0; k < AREA_COUNT; k++) {
        CJettonArea& area = m_Areas[k];
        Picture Back(CJettonArea::GetBackName(k + 1));
        ASSERT_TRUE(Back.Loaded());
        CRect rc;
        area.GetWindowRect(&rc);
        EXPECT_EQ(CSize(Back.Width(), Back.Height()), rc.Size()) << k;
        const DWORD dwStyle = area.GetStyle();
        EXPECT_TRUE(dwStyle & WS_SYSMENU) << k;
        EXPECT_TRUE(dwStyle & WS_POPUP) << k;
        EXPECT_TRUE(area.IsWindowVisible()) << k;
        EXPECT_TRUE(area.GetExStyle() & WS_EX_LAYERED) << k;
        EXPECT_EQ(m_Table.m_hWnd, ::GetWindow(area.m_hWnd, GW_OWNER)) << k;
        EXPECT_EQ(k + 1, area.GetArea());
    }
    EXPECT_EQ(nullptr, CJettonArea::GetBackName(0));
    EXPECT_EQ(nullptr, CJettonArea::GetBackName(5));
    CJettonArea wrong;
    EXPECT_FALSE(wrong.CreateArea(5, WM_PLACE_JETTON, &m_View));
    EXPECT_EQ(nullptr, wrong.GetSafeHwnd());
}

// Each area composes its own picture: its name band matches its picture
// over black (premultiplied) and not the next area's.
TEST_F(JettonAreaTest, OwnPicture) {
    for (int k = 0; k < AREA_COUNT; k++) {
        m_Areas[k].Refresh();
        int own = 0, next = 0, total = 0;
        Picture Mine(CJettonArea::GetBackName(k + 1));
        Picture Other(CJettonArea::GetBackName((k + 1) % 4 + 1));
        skintest::Surface A(Mine.Width(), Mine.Height(), RGB(0, 0, 0)), B(Mine.Width(), Mine.Height(), RGB(0, 0, 0));
        Mine.Image().DrawImage(A.dc(), 0, 0);
        Other.Image().DrawImage(B.dc(), 0, 0);
        for (int y = 0; y < 44; y++)
            for (int x = 0; x < Mine.Width(); x++) {
                const COLORREF c = zqtest::ComposedPixel(m_Areas[k], x, y);
                auto matches = [&](COLORREF e) {
                    return zqtest::Near(GetRValue(c), GetRValue(e), 2) && zqtest::Near(GetGValue(c), GetGValue(e), 2) &&
                           zqtest::Near(GetBValue(c), GetBValue(e), 2);
                };
                total++;
                if (matches(A.At(x, y))) own++;
                if (matches(B.At(x, y))) next++;
            }
        EXPECT_GT(own, total * 98 / 100) << "area " << k + 1;
        EXPECT_LT(next, total * 97 / 100) << "area " << k + 1;
    }
    // The four over the table at their shadows' places, for a person.
    const POINT places[] = {{258, 185}, {353, 274}, {498, 279}, {588, 185}};
    skintest::Surface Table(900, 420, TABLE);
    for (int k = 0; k < AREA_COUNT; k++) {
        HDC hMem = ::CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hMem, m_Areas[k].m_hDIBSection);
        BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        CRect rc;
        m_Areas[k].GetClientRect(&rc);
        ::GdiAlphaBlend(Table.hdc(), places[k].x, places[k].y - 100, rc.Width(), rc.Height(), hMem, 0, 0, rc.Width(),
                        rc.Height(), bf);
        ::SelectObject(hMem, hOld);
        ::DeleteDC(hMem);
    }
    EXPECT_FALSE(zqtest::SaveBitmapShot(Table.bitmap(), L"bullclient_jetton_areas").empty());
}

// Clicks by the view's chip: none sends nothing; a press and a double click
// are two bets; the chip goes as lParam (5,000,000 fits its low 32 bits).
// The view's cursor answer does not stop a bet.
TEST_F(JettonAreaTest, Bets) {
    struct Case {
        int nArea;
        LONGLONG llJetton;
        UINT uCursor;
        std::vector<UINT> clicks;
        std::vector<std::wstring> lines;
    } const cases[] = {
        {1, 0, 168, {WM_LBUTTONDOWN, WM_LBUTTONUP}, {}},
        {1, 0, 168, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}, {}},
        {2, 1000, 167, {WM_LBUTTONDOWN, WM_LBUTTONUP}, {L"WM_USER+200 2 1000"}},
        {3, 100, 168, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP},
         {L"WM_USER+200 3 100", L"WM_USER+200 3 100"}},
        {4, 5000000, 189, {WM_LBUTTONDOWN}, {L"WM_USER+200 4 5000000"}},
        {1, 10000, 0, {WM_LBUTTONDOWN}, {L"WM_USER+200 1 10000"}},
    };
    for (const Case& c : cases) {
        m_View.m_llJetton = c.llJetton;
        m_View.m_uCursor = c.uCursor;
        for (UINT uMsg : c.clicks)
            m_Areas[c.nArea - 1].SendMessageW(uMsg, uMsg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(40, 40));
        zqtest::DrainMessages();
        EXPECT_EQ(c.lines, zqtest::TakeLog()) << "area " << c.nArea << " chip " << c.llJetton;
        CRect rc;
        m_Areas[c.nArea - 1].GetWindowRect(&rc);
        EXPECT_EQ(CSize(150, 90), rc.Size()) << "a press does not drag the window";
    }
}

// Hover: the first move sets the flag and repaints the view, further moves
// nothing; the leave clears it with a repaint. A right click is the view's.
TEST_F(JettonAreaTest, HoverAndRightClick) {
    CJettonArea& area = m_Areas[1];
    std::vector<std::wstring> lines;
    auto step = [&](const wchar_t* what) {
        lines.push_back(std::wstring(what) + L" hover=" + (area.IsHovering() ? L"1" : L"0"));
        for (const std::wstring& line : zqtest::TakeLog()) lines.push_back(L"  " + line);
    };
    area.SendMessageW(WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    step(L"move");
    area.SendMessageW(WM_MOUSEMOVE, 0, MAKELPARAM(30, 20));
    step(L"move");
    area.SendMessageW(WM_MOUSELEAVE, 0, 0);
    step(L"leave");
    m_View.m_llJetton = 1000;
    area.SendMessageW(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
    step(L"right click");
    area.SendMessageW(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    step(L"click after");
    const std::vector<std::wstring> expected = {L"move hover=1",  L"  view repaint", L"move hover=1",
                                                L"leave hover=0", L"  view repaint", L"right click hover=0",
                                                L"  view right click", L"click after hover=0"};
    EXPECT_EQ(expected, lines);
}

// The cursor: without a chip the dialog's own handling (no question to the
// view); with one the program's cursor the view names for this area, or
// IDC_NO when it names none.
TEST_F(JettonAreaTest, Cursor) {
    struct Case {
        LONGLONG llJetton;
        UINT uCursor;
        bool bAsked;
        const wchar_t* pszSystem;  // a system cursor expected, else the program's uCursor
    } const cases[] = {
        {0, 167, false, IDC_ARROW},
        {1000, 167, true, nullptr},
        {100, 168, true, nullptr},
        {5000000, 189, true, nullptr},
        {1000, 0, true, IDC_NO},
    };
    for (const Case& c : cases) {
        m_View.m_llJetton = c.llJetton;
        m_View.m_uCursor = c.uCursor;
        ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        const LRESULT lResult =
            m_Areas[2].SendMessageW(WM_SETCURSOR, (WPARAM)m_Areas[2].m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        const HCURSOR hExpected = c.pszSystem != nullptr ? ::LoadCursorW(nullptr, c.pszSystem)
                                                         : ::LoadCursorW(Program(), MAKEINTRESOURCEW(c.uCursor));
        ASSERT_NE(nullptr, hExpected);
        EXPECT_EQ(hExpected, ::GetCursor()) << "chip " << c.llJetton << " cursor " << c.uCursor;
        if (c.bAsked) {
            EXPECT_EQ(TRUE, lResult);
        }
        EXPECT_EQ(c.bAsked ? std::vector<std::wstring>{L"view cursor 3"} : std::vector<std::wstring>{},
                  zqtest::TakeLog());
    }
}

}  // namespace
