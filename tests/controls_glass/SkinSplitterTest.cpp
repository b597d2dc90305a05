// The skin splitter: drops clamped to the range and reported to the sink,
// drops in place reporting nothing, focus loss ending a drag, the disabled
// splitter, cursors, its button and its painting from the bar bitmaps.
#include "SkinTestUtil.h"
#include "controls/SkinSplitter.h"

using namespace skintest;

namespace {

// Child id of the splitters made here. It comes back in the sink's text as the 900 of "event 900
// 100 40".
const UINT SPLIT_ID = 900;

// Turns each callback into one line of text, so a single vector comparison checks the number,
// order and arguments of the calls, and an empty vector proves silence.
class SinkRecorder : public ISplitterSink {
public:
    std::vector<std::wstring> calls;
    bool OnSplitterButton(CSkinSplitter* pSplitter, CSkinButton* pButton) override {
        // The question mark tells a null button or one without a window from a real one, so a
        // failed comparison shows which came.
        calls.push_back(pButton != nullptr && pButton->m_hWnd != nullptr ? L"button" : L"button?");
        return true;
    }
    bool OnSplitterEvent(CSkinSplitter*, UINT uID, int x, int y) override {
        wchar_t line[64];
        swprintf(line, 64, L"event %u %d %d", uID, x, y);
        calls.push_back(line);
        return true;
    }
};

// The casts keep the low 16 bits of a negative coordinate: -150 travels as 0xFF6A and reads back
// as -150 when the receiver treats the word as signed. Drags to the left of the bar depend on
// this.
LPARAM Lp(int x, int y) { return MAKELPARAM((short)x, (short)y); }

class SkinSplitterTest : public testing::Test {
protected:
    static void SetUpTestSuite() { CSkinResourceManager::LoadSkinResource(); }
    void SetUp() override { ASSERT_TRUE(m_Parent.CreateParent(500, 300)); }
    void TearDown() override { m_Parent.DestroyWindow(); }

    // A static at (x, y) of cx by cy subclassed by the splitter.
    void Make(CSkinSplitter& splitter, int x, int y, int cx, int cy) {
        // For a child window the menu argument carries the control id, hence the cast of SPLIT_ID.
        HWND hStatic = ::CreateWindowW(L"STATIC", L"", WS_CHILD | WS_VISIBLE, x, y, cx, cy, m_Parent.m_hWnd,
                                       (HMENU)(UINT_PTR)SPLIT_ID, nullptr, nullptr);
        ASSERT_NE(nullptr, hStatic);
        ASSERT_TRUE(splitter.SubclassWindow(hStatic));
    }
    // Gives the window's rectangle in the parent's client coordinates, the same system as the
    // ranges and drop points of the tests.
    CRect InParent(CWnd& wnd) {
        CRect rc;
        wnd.GetWindowRect(&rc);
        m_Parent.ScreenToClient(&rc);
        return rc;
    }
    // Press at the bar's centre, move and release at a parent point.
    void Drag(CSkinSplitter& splitter, CPoint ptParent) {
        CRect rc = InParent(splitter);
        // Mouse messages carry coordinates relative to the bar itself: a bar 6 wide and 200 high
        // is pressed at (3, 100).
        splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Lp(rc.Width() / 2, rc.Height() / 2));
        EXPECT_TRUE(splitter.IsDragging());
        // Converts the parent point to the bar's own coordinates: a drop at 50 with the bar at 200
        // is sent as -150. The release uses the same rectangle, taken before the press, so both
        // name one parent point only while the bar stays put during the move.
        splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, Lp(ptParent.x - rc.left, ptParent.y - rc.top));
        splitter.SendMessage(WM_LBUTTONUP, 0, Lp(ptParent.x - rc.left, ptParent.y - rc.top));
        EXPECT_FALSE(splitter.IsDragging());
    }

    CRecordParent m_Parent;
};

}  // namespace

TEST_F(SkinSplitterTest, DropsWithinTheRange) {
    // The position is the bar's centre. A drop at 50 is clamped to 100, and the bar of width 6
    // then spans 97 to 103. The event carries the clamped value on the moving axis and the
    // cursor's own value on the other. A drop at 203 is the centre the bar started from, so
    // nothing moves and nothing is reported.
    struct Case {
        enSplitterType type;
        CPoint drop;
        CRect expected;
        std::vector<std::wstring> calls;
    } cases[] = {
        {VerSpliter, {50, 40}, {97, 0, 103, 200}, {L"event 900 100 40"}},
        {VerSpliter, {480, 40}, {397, 0, 403, 200}, {L"event 900 400 40"}},
        {VerSpliter, {250, 40}, {247, 0, 253, 200}, {L"event 900 250 40"}},
        {VerSpliter, {203, 40}, {200, 0, 206, 200}, {}},
        {HorSpliter, {40, 20}, {0, 97, 200, 103}, {L"event 900 40 100"}},
        {HorSpliter, {40, 260}, {0, 247, 200, 253}, {L"event 900 40 250"}},
    };
    for (const Case& c : cases) {
        SinkRecorder sink;
        CSkinSplitter splitter(c.type, &sink);
        if (c.type == VerSpliter)
            Make(splitter, 200, 0, 6, 200);
        else
            Make(splitter, 0, 200, 200, 6);
        // The mask limits the check to the bits that must all be set after subclassing. Other
        // style bits are ignored.
        EXPECT_EQ(0x0600010Du, (DWORD)splitter.GetStyle() & 0x0600010Du);
        // The upper limits differ by axis, which is why 480 ends at 400 and 260 at 250.
        splitter.SetSplitterRange(100, c.type == VerSpliter ? 400 : 250);
        Drag(splitter, c.drop);
        EXPECT_EQ(c.expected, InParent(splitter)) << c.drop.x << "," << c.drop.y;
        EXPECT_EQ(c.calls, sink.calls);
        // Removes the bar before the next case puts another with the same id on the same parent.
        splitter.DestroyWindow();
    }
}

// Beyond the range the cursor says no; inside it shows the axis.
TEST_F(SkinSplitterTest, CursorsWhileDragging) {
    CSkinSplitter splitter(VerSpliter, nullptr);
    Make(splitter, 200, 0, 6, 200);
    splitter.SetSplitterRange(100, 400);
    HCURSOR hNo = ::LoadCursorW(nullptr, IDC_NO), hWE = ::LoadCursorW(nullptr, IDC_SIZEWE);
    // Sent by hand because no real mouse moves over the window. HTCLIENT in the low word says that
    // the cursor is over the client area.
    splitter.SendMessage(WM_SETCURSOR, (WPARAM)splitter.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(hWE, ::GetCursor());
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Lp(3, 50));
    // The bar's left edge is at 200, so this is parent position 50, below the lower limit of 100.
    splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, Lp(-150, 50));
    EXPECT_EQ(hNo, ::GetCursor());
    // Parent position 220, back inside the range, so the cursor has to recover within the same
    // drag.
    splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, Lp(20, 50));
    EXPECT_EQ(hWE, ::GetCursor());
    // Parent position 500, beyond the upper limit of 400.
    splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, Lp(300, 50));
    EXPECT_EQ(hNo, ::GetCursor());
    splitter.SendMessage(WM_LBUTTONUP, 0, Lp(300, 50));
    // Disabled: the default cursor, and a press starts nothing.
    splitter.EnableSplitter(false);
    ::SetCursor(hNo);
    // The cursor was set to the "no" shape just before, so a size cursor afterwards could only
    // come from this message.
    splitter.SendMessage(WM_SETCURSOR, (WPARAM)splitter.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_NE(hWE, ::GetCursor());
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Lp(3, 50));
    EXPECT_FALSE(splitter.IsDragging());
}

TEST_F(SkinSplitterTest, FocusLossEndsTheDrag) {
    SinkRecorder sink;
    CSkinSplitter splitter(VerSpliter, &sink);
    Make(splitter, 200, 0, 6, 200);
    splitter.SetSplitterRange(100, 400);
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Lp(3, 50));
    ASSERT_TRUE(splitter.IsDragging());
    // Parent position 150 is inside the range and away from the start, so a normal release here
    // would move the bar and report it. The unchanged rectangle below is therefore due to the
    // focus loss.
    splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, Lp(-50, 50));
    splitter.SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(splitter.IsDragging());
    EXPECT_NE(splitter.m_hWnd, ::GetCapture());
    // A release that arrives after the drag has ended must neither move the bar nor call the sink.
    splitter.SendMessage(WM_LBUTTONUP, 0, Lp(-50, 50));
    EXPECT_EQ(CRect(200, 0, 206, 200), InParent(splitter));
    EXPECT_TRUE(sink.calls.empty());
}

TEST_F(SkinSplitterTest, ButtonReportsToTheSink) {
    SinkRecorder sink;
    CSkinSplitter splitter(VerSpliter, &sink);
    // The bar is 80 wide here so that the button, 61 by 20, fits inside it.
    Make(splitter, 200, 0, 80, 200);
    // Hiding succeeds even when no button has been shown yet.
    EXPECT_TRUE(splitter.HideSplitterButton());
    EXPECT_EQ(CSize(0, 0), splitter.GetButtonSize());
    ASSERT_TRUE(splitter.ShowSplitterButton(1045, ControlsModule()));
    EXPECT_EQ(CSize(61, 20), splitter.GetButtonSize());
    HWND hButton = ::GetDlgItem(splitter.m_hWnd, CSkinSplitter::IDC_SPLITTER_BUTTON);
    ASSERT_NE(nullptr, hButton);
    CRect rc;
    ::GetWindowRect(hButton, &rc);
    splitter.ScreenToClient(&rc);
    // The button is centred with integer division: (80 - 61) / 2 = 9 and (200 - 20) / 2 = 90,
    // which puts the far corner at (70, 110).
    EXPECT_EQ(CRect(9, 90, 70, 110), rc);
    // Plays the notification a clicked button sends to its parent, which is the splitter, and not
    // the window around it.
    splitter.SendMessage(WM_COMMAND, MAKEWPARAM(CSkinSplitter::IDC_SPLITTER_BUTTON, BN_CLICKED), (LPARAM)hButton);
    EXPECT_EQ((std::vector<std::wstring>{L"button"}), sink.calls);
    EXPECT_TRUE(splitter.HideSplitterButton());
    EXPECT_EQ(CSize(0, 0), splitter.GetButtonSize());
}

// The vertical bar bitmap (3 x 25: light, middle, dark columns) is stretched
// across the bar's width and repeated down it.
TEST_F(SkinSplitterTest, PaintsTheBarBitmap) {
    CRecordParent parent;
    ASSERT_TRUE(parent.CreateParent(300, 200, true));
    CSkinSplitter splitter(VerSpliter, nullptr);
    HWND hStatic = ::CreateWindowW(L"STATIC", L"", WS_CHILD | WS_VISIBLE, 100, 0, 6, 120, parent.m_hWnd,
                                   (HMENU)(UINT_PTR)SPLIT_ID, nullptr, nullptr);
    ASSERT_TRUE(splitter.SubclassWindow(hStatic));
    splitter.Invalidate(FALSE);
    // Forces the paint to happen now, so the capture below sees the finished bar.
    splitter.UpdateWindow();
    zqtest::Capture shot(splitter.m_hWnd);
    // With a bitmap 25 high these rows fall into the first, second and fifth copy. Columns 0 and 5
    // are the outer edges of the bar, where stretching 3 columns to 6 leaves the light and the
    // dark one.
    for (int y : {0, 30, 110}) {
        EXPECT_EQ(RGB(244, 248, 252), shot.At(0, y)) << y;
        EXPECT_EQ(RGB(124, 148, 172), shot.At(5, y)) << y;
    }
    parent.DestroyWindow();
}
