// The chip buttons: the frame each state draws, the hover, press and leave
// sequences with their immediate repaints, the size taken from a strip, the
// hand cursor, and the row of chips over the table as the view lays it out.
#include "WidgetTestUtil.h"
#include "games/bullclient/JettonButton.h"
#include "controls/PaintHooker.h"

using namespace bulltest;

namespace {

// Records every paint with the frame it shows.
class CRecordButton : public CJettonButton {
public:
    void DrawBase(LPDRAWITEMSTRUCT lpDrawItemStruct) { CJettonButton::DrawItem(lpDrawItemStruct); }

protected:
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override {
        zqtest::Record(L"draw %d", GetStateFrame(lpDrawItemStruct->itemState));
        CJettonButton::DrawItem(lpDrawItemStruct);
    }
};

const UINT ID_CHIP = 200;

class JettonButtonTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Parent.CreateParent(300, 260, true));
        ASSERT_TRUE(m_Button.Create(L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 20, 20), &m_Parent, ID_CHIP));
        ASSERT_TRUE(m_Button.SetButtonImage(Program(), L"BT_JETTON_100", false));
        m_Parent.UpdateWindow();
        zqtest::DrainMessages();
        zqtest::TakeLog();
    }
    void TearDown() override {
        m_Button.DestroyWindow();
        m_Parent.DestroyWindow();
        zqtest::DrainMessages();
    }

    // The frame of the strip that a paint with these state bits showed: the
    // one whose pixels, drawn alone, match all of the button's.
    int DrawnFrame(UINT uState) {
        CRect rc;
        m_Button.GetClientRect(&rc);
        skintest::Surface Target(rc.Width(), rc.Height(), TABLE);
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_BUTTON;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = uState;
        dis.hwndItem = m_Button.m_hWnd;
        dis.hDC = Target.hdc();
        dis.rcItem = rc;
        m_Button.DrawBase(&dis);
        Picture Strip(L"BT_JETTON_100");
        const int fw = Strip.Width() / JETTON_FRAME_COUNT;
        for (int k = 0; k < JETTON_FRAME_COUNT; k++)
            if (BlockDiffers(Target, 0, 0, Strip.Image(), k * fw, 0, fw, Strip.Height()) == 0) return k;
        return -1;
    }
    void Move() { m_Button.SendMessageW(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)); }
    void Leave() { m_Button.SendMessageW(WM_MOUSELEAVE, 0, 0); }

    CTableWindow m_Parent;
    CRecordButton m_Button;
};

// Which frame a state shows, the hover flag set or not.
TEST_F(JettonButtonTest, FrameByState) {
    struct Case {
        bool bHover;
        UINT uState;
        int nFrame;
    } const cases[] = {
        {false, 0, JETTON_FRAME_NORMAL},
        {false, ODS_FOCUS, JETTON_FRAME_FOCUS},
        {false, ODS_SELECTED, JETTON_FRAME_PRESSED},
        {false, ODS_SELECTED | ODS_FOCUS, JETTON_FRAME_PRESSED},
        {false, ODS_DISABLED, JETTON_FRAME_DISABLED},
        {false, ODS_DISABLED | ODS_SELECTED | ODS_FOCUS, JETTON_FRAME_DISABLED},
        {true, 0, JETTON_FRAME_HOVER},
        {true, ODS_FOCUS, JETTON_FRAME_HOVER},
        {true, ODS_SELECTED, JETTON_FRAME_PRESSED},
        {true, ODS_DISABLED, JETTON_FRAME_DISABLED},
    };
    for (const Case& c : cases) {
        if (c.bHover) Move(); else Leave();
        ASSERT_EQ(c.bHover, m_Button.IsHovering());
        EXPECT_EQ(c.nFrame, DrawnFrame(c.uState)) << "hover " << c.bHover << " state " << c.uState;
    }
}

// Entering and leaving repaint at once; a disabled chip takes no hover, and
// one disabled while hovered shows the disabled frame and keeps the flag
// through a leave until it is enabled again.
TEST_F(JettonButtonTest, HoverSequence) {
    std::vector<std::wstring> lines;
    auto step = [&](const wchar_t* what) {
        lines.push_back(std::wstring(what) + L" hover=" + (m_Button.IsHovering() ? L"1" : L"0"));
        for (const std::wstring& line : zqtest::TakeLog()) lines.push_back(L"  " + line);
    };
    Move();
    step(L"move");
    Move();
    step(L"move again");
    Leave();
    step(L"leave");
    m_Button.EnableWindow(FALSE);
    zqtest::DrainMessages();
    m_Button.UpdateWindow();
    zqtest::TakeLog();
    Move();
    step(L"disabled move");
    m_Button.EnableWindow(TRUE);
    Move();
    m_Button.EnableWindow(FALSE);
    m_Button.UpdateWindow();
    zqtest::TakeLog();
    Leave();
    step(L"disabled leave");
    const std::vector<std::wstring> expected = {
        L"move hover=1",           L"  draw 3", L"move again hover=1", L"leave hover=0", L"  draw 0",
        L"disabled move hover=0",  L"disabled leave hover=1",
    };
    EXPECT_EQ(expected, lines);
    EXPECT_EQ(JETTON_FRAME_DISABLED, DrawnFrame(ODS_DISABLED));
}

// A press shows the pressed frame before the press returns; the release
// repaints too and the parent gets the click.
TEST_F(JettonButtonTest, PressAndRelease) {
    m_Button.SendMessageW(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    std::vector<std::wstring> down = zqtest::TakeLog();
    ASSERT_FALSE(down.empty());
    EXPECT_EQ(L"draw 1", down.back());
    m_Button.SendMessageW(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    zqtest::DrainMessages();
    std::vector<std::wstring> up = zqtest::TakeLog();
    std::vector<std::wstring> draws, commands;
    for (const std::wstring& line : up) (line.rfind(L"draw", 0) == 0 ? draws : commands).push_back(line);
    ASSERT_FALSE(draws.empty());
    EXPECT_NE(L"draw 1", draws.back());
    EXPECT_EQ(std::vector<std::wstring>{L"WM_COMMAND id=200 code=0"}, commands);
}

// The strip's frame size unless the button keeps its own; the place stays.
// A missing picture leaves a button that still paints (the system face).
TEST_F(JettonButtonTest, SizeFromStrip) {
    Picture Strip(L"BT_JETTON_5000000");
    ASSERT_TRUE(Strip.Loaded());
    CRect rc;
    m_Button.MoveWindow(30, 40, 50, 20);
    ASSERT_TRUE(m_Button.SetButtonImage(Program(), L"BT_JETTON_5000000", true));
    m_Button.GetWindowRect(&rc);
    EXPECT_EQ(CSize(50, 20), rc.Size());
    ASSERT_TRUE(m_Button.SetButtonImage(Program(), L"BT_JETTON_5000000", false));
    m_Button.GetWindowRect(&rc);
    m_Parent.ScreenToClient(&rc);
    EXPECT_EQ(CRect(30, 40, 30 + Strip.Width() / 5, 40 + Strip.Height()), rc);
    EXPECT_EQ(CSize(66, 190), rc.Size());

    EXPECT_FALSE(m_Button.SetButtonImage(Program(), L"NO_SUCH_PICTURE", true));
    m_Button.GetClientRect(&rc);
    skintest::Surface Target(rc.Width(), rc.Height(), TABLE);
    DRAWITEMSTRUCT dis = {ODT_BUTTON, 0, 0, ODA_DRAWENTIRE, 0, m_Button.m_hWnd, Target.hdc(), rc, 0};
    m_Button.DrawBase(&dis);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), Target.At(rc.Width() / 2, rc.Height() / 2));
}

TEST_F(JettonButtonTest, HandCursor) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_EQ(TRUE, m_Button.SendMessageW(WM_SETCURSOR, (WPARAM)m_Button.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(::LoadCursorW(nullptr, IDC_HAND), ::GetCursor());
}

// The view's row: 198 and 199 hidden, 200 to 205 at x = cx - 404 + (w + 1) k
// (the last one pixel left) and their heights' lines; the chips the player
// cannot afford disabled. Over a hooked table the strips' clear pixels show
// the felt.
TEST(JettonButtonRow, OverTheTable) {
    const int cx = 760;
    const wchar_t* const names[] = {L"BT_JETTON_1",      L"BT_JETTON_10",      L"BT_JETTON_100",
                                    L"BT_JETTON_1000",   L"BT_JETTON_10000",   L"BT_JETTON_100000",
                                    L"BT_JETTON_1000000", L"BT_JETTON_5000000"};
    const int ys[] = {505, 494, 478, 456, 427, 385};
    CTableWindow table;
    ASSERT_TRUE(table.CreateParent(cx + 20, 680, true));
    CPaintHooker::Hook(table.m_hWnd);
    CJettonButton buttons[8];
    for (int i = 0; i < 8; i++) {
        ASSERT_TRUE(buttons[i].Create(L"", WS_CHILD | (i >= 2 ? WS_VISIBLE : 0), CRect(0, 0, 10, 10), &table, 198 + i));
        ASSERT_TRUE(buttons[i].SetButtonImage(Program(), names[i], false));
    }
    CRect rc;
    buttons[2].GetWindowRect(&rc);
    const int w = rc.Width();
    for (int k = 0; k < 6; k++) {
        const int x = k < 5 ? cx - 404 + (w + 1) * k : cx - 405 + (w + 1) * 5;
        buttons[2 + k].SetWindowPos(nullptr, x, ys[k], 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        buttons[2 + k].EnableWindow(k < 4);
    }
    table.Invalidate(FALSE);
    table.UpdateWindow();
    zqtest::Pump(50);
    table.Invalidate(FALSE);
    table.UpdateWindow();
    zqtest::SaveClientShot(table.m_hWnd, L"bullclient_chip_buttons");
    for (int k = 0; k < 6; k++) {
        CJettonButton& b = buttons[2 + k];
        b.GetClientRect(&rc);
        zqtest::Capture shot(b.m_hWnd);
        Picture Strip(names[2 + k]);
        const int fw = Strip.Width() / 5, frame = k < 4 ? 0 : 4;
        skintest::Surface Alone(fw, Strip.Height(), TABLE);
        Strip.Image().DrawImage(Alone.dc(), 0, 0, fw, Strip.Height(), frame * fw, 0);
        ASSERT_EQ(CSize(fw, Strip.Height()), rc.Size());
        int differ = 0;
        for (int y = 0; y < rc.Height(); y += 3)
            for (int x = 0; x < rc.Width(); x += 3)
                if (!zqtest::Near(GetGValue(shot.At(x, y)), GetGValue(Alone.At(x, y)), 2) ||
                    !zqtest::Near(GetRValue(shot.At(x, y)), GetRValue(Alone.At(x, y)), 2))
                    differ++;
        EXPECT_EQ(0, differ) << "chip " << k;
        EXPECT_EQ(TABLE, shot.At(1, 1)) << "chip " << k;
    }
    EXPECT_FALSE(buttons[0].IsWindowVisible());
    table.DestroyWindow();
}

}  // namespace
