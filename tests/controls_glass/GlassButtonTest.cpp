// The fading buttons: hover fade sequences of the glass, gradient and
// transparent buttons, the frames the glass and gradient buttons draw per
// state, the gradient button's click and disabled rules, strip sizes, and
// the gradient and transparent buttons drawn over a hooked parent.
#include "SkinTestUtil.h"
#include "controls/GlassButton.h"
#include "controls/PaintHooker.h"
#include "controls/SkinButton.h"

using namespace skintest;

namespace {

const COLORREF PARENT = RGB(0, 0, 240);

template <class Base>
class Open : public Base {
public:
    using Base::DrawItem;
    int Alpha() const { return this->m_nAlpha; }
    bool Fading() const { return this->m_bFading; }
    void Set(bool bHovering, bool bFading, int nAlpha) {
        this->m_bHovering = bHovering;
        this->m_bFading = bFading;
        this->m_nAlpha = nAlpha;
    }
};

// A strip of n frames of fw by h; frame k in FrameColor(k) at the alpha.
std::wstring WriteStrip(const wchar_t* scratch, int n, int fw, int h, BYTE alpha) {
    std::wstring path = zqtest::ScratchDir(scratch) + L"strip.png";
    std::vector<DWORD> px((size_t)n * fw * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < n * fw; ++x) px[(size_t)y * n * fw + x] = ((DWORD)alpha << 24) | zqtest::PixelOf(FrameColor(x / fw));
    EXPECT_TRUE(zqtest::WriteArgbPng(path, n * fw, h, px));
    return path;
}

void DropMouseLeave(HWND hWnd) {
    MSG msg;
    while (::PeekMessageW(&msg, hWnd, WM_MOUSELEAVE, WM_MOUSELEAVE, PM_REMOVE)) {
    }
}

template <class Button>
COLORREF DrawnCentre(Button& button, UINT uState) {
    CRect rc;
    button.GetClientRect(&rc);
    Surface target(rc.Width(), rc.Height(), RGB(7, 7, 7));
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_BUTTON;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = uState;
    dis.hwndItem = button.m_hWnd;
    dis.hDC = target.hdc();
    dis.rcItem = rc;
    button.DrawItem(&dis);
    return target.At(rc.Width() / 2, rc.Height() / 2);
}

// A framework parent that fills its client area with one colour.
class CSolidParent : public CRecordParent {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT) {
            CPaintDC dc(this);
            CRect rc;
            GetClientRect(&rc);
            dc.FillSolidRect(&rc, PARENT);
            return 0;
        }
        if (message == WM_ERASEBKGND) return TRUE;
        return CRecordParent::WindowProc(message, wParam, lParam);
    }
};

class GlassButtonTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Parent.CreateParent()); }
    void TearDown() override { m_Parent.DestroyWindow(); }

    // Enter, three fade-in ticks, leave, six fade-out ticks; fading values as
    // they are, settled ones as -(alpha + 1).
    template <class Button>
    std::vector<int> FadeRun(Button& button, int nInTicks) {
        std::vector<int> seen;
        auto note = [&] { seen.push_back(button.Fading() ? button.Alpha() : -button.Alpha() - 1); };
        button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
        DropMouseLeave(button.m_hWnd);
        note();
        for (int i = 0; i < nInTicks; ++i) {
            button.SendMessage(WM_TIMER, 2);
            note();
        }
        button.SendMessage(WM_MOUSELEAVE);
        note();
        for (int i = 0; i < 6; ++i) {
            button.SendMessage(WM_TIMER, 1);
            note();
        }
        return seen;
    }

    CSolidParent m_Parent;
};

}  // namespace

TEST_F(GlassButtonTest, HoverFadeSequences) {
    const std::vector<int> full = {80, 160, 240, -256, 255, 205, 155, 105, 55, 5, -1};
    {
        Open<CGlassButton> button;
        ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 30, 10), &m_Parent, 700));
        EXPECT_EQ(full, FadeRun(button, 3));
        EXPECT_EQ((std::vector<int>{80, 160, 160, 110, 60, 10, -1, -1, -1}), FadeRun(button, 1));
    }
    {
        Open<CTransButton> button;
        ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 30, 10), &m_Parent, 701));
        EXPECT_EQ(full, FadeRun(button, 3));
    }
    {
        // The gradient button's leave takes one off first.
        Open<CGradientButton> button;
        ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 30, 10), &m_Parent, 702));
        EXPECT_EQ((std::vector<int>{80, 160, 240, -256, 254, 204, 154, 104, 54, 4, -1}), FadeRun(button, 3));
        // Disabled, it neither starts nor ends a hover.
        button.EnableWindow(FALSE);
        button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
        EXPECT_FALSE(button.IsHovering());
        EXPECT_FALSE(button.Fading());
        button.Set(true, false, 255);
        button.SendMessage(WM_MOUSELEAVE);
        EXPECT_TRUE(button.IsHovering());
        EXPECT_EQ(255, button.Alpha());
    }
}

// Glass: frame 0 under the highlight; hover at 255 is frame 1, pressed while
// hovering frame 2, a keyboard press without the mouse frame 0; a partial
// alpha mixes frame 1 over frame 0.
TEST_F(GlassButtonTest, GlassButtonFrames) {
    std::wstring strip = WriteStrip(L"glass_frames", 3, 20, 10, 255);
    Open<CGlassButton> button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), &m_Parent, 710));
    ASSERT_TRUE(button.SetButtonImage(strip.c_str(), false));
    CRect rc;
    button.GetClientRect(&rc);
    EXPECT_EQ(CRect(0, 0, 20, 10), rc);
    EXPECT_FALSE(button.SetButtonImage(static_cast<const wchar_t*>(nullptr), false));

    struct Case {
        bool bHovering, bFading;
        int nAlpha;
        UINT uState;
        COLORREF expected;
    } cases[] = {
        {false, false, 0, 0, FrameColor(0)},
        {true, false, 255, 0, FrameColor(1)},
        {true, false, 255, ODS_SELECTED, FrameColor(2)},
        {false, false, 0, ODS_SELECTED, FrameColor(0)},
        {false, true, 255, ODS_SELECTED, FrameColor(2)},
    };
    for (const Case& c : cases) {
        button.Set(c.bHovering, c.bFading, c.nAlpha);
        EXPECT_EQ(c.expected, DrawnCentre(button, c.uState)) << c.bHovering << c.nAlpha << c.uState;
    }
    button.Set(true, true, 128);
    COLORREF mixed = DrawnCentre(button, 0);
    EXPECT_TRUE(zqtest::Near(GetRValue(mixed), 100, 3)) << zqtest::ColorText(mixed);
    EXPECT_TRUE(zqtest::Near(GetGValue(mixed), 100, 3)) << zqtest::ColorText(mixed);

    // Without a usable image: the system face.
    EXPECT_TRUE(button.SetButtonImage(L"Z:\\no\\such.png", true));
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), DrawnCentre(button, 0));
}

// Gradient: disabled 4, pressed 1, hover 3, focus 2, else 0; a fade between
// 0 and 255 cross-fades frame 0 into frame 3; a click shows the pressed frame
// at once.
TEST_F(GlassButtonTest, GradientButtonFrames) {
    std::wstring strip = WriteStrip(L"gradient_frames", 5, 12, 10, 255);
    Open<CGradientButton> button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), &m_Parent, 720));
    ASSERT_TRUE(button.SetButtonImage(strip.c_str(), false));
    CRect rc;
    button.GetClientRect(&rc);
    EXPECT_EQ(CRect(0, 0, 12, 10), rc);

    struct Case {
        bool bHovering;
        UINT uState;
        int frame;
    } cases[] = {
        {false, 0, 0}, {false, ODS_FOCUS, 2}, {true, ODS_FOCUS, 3}, {true, ODS_SELECTED, 1},
        {true, ODS_DISABLED | ODS_SELECTED, 4},
    };
    for (const Case& c : cases) {
        button.Set(c.bHovering, false, 255);
        EXPECT_EQ(FrameColor(c.frame), DrawnCentre(button, c.uState)) << c.uState;
    }
    button.Set(true, true, 128);
    COLORREF mixed = DrawnCentre(button, 0);
    // Frame 0 at 127 over the surface, then frame 3 at 128 over that.
    auto blend = [](int f0, int f3, int back) {
        const int first = (f0 * 127 + back * 128) / 255;
        return (f3 * 128 + first * 127) / 255;
    };
    const COLORREF f0 = FrameColor(0), f3 = FrameColor(3);
    EXPECT_TRUE(zqtest::Near(GetRValue(mixed), blend(GetRValue(f0), GetRValue(f3), 7), 4)) << zqtest::ColorText(mixed);
    EXPECT_TRUE(zqtest::Near(GetGValue(mixed), blend(GetGValue(f0), GetGValue(f3), 7), 4)) << zqtest::ColorText(mixed);
    button.Set(true, true, 160);
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_FALSE(button.Fading());
    EXPECT_EQ(255, button.Alpha());
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_FALSE(button.Fading());
    EXPECT_EQ(255, button.Alpha());
    // A missing picture still reports true and draws the system face.
    EXPECT_TRUE(button.SetButtonImage(L"Z:\\no\\such.png", true));
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), DrawnCentre(button, 0));
}

TEST_F(GlassButtonTest, FixButtonSizeTakesOneFrame) {
    std::wstring strip = WriteStrip(L"fix_size", 1, 300, 40, 255);
    Open<CGlassButton> glass;
    Open<CGradientButton> gradient;
    ASSERT_TRUE(glass.Create(L"", WS_CHILD, CRect(0, 0, 5, 5), &m_Parent, 730));
    ASSERT_TRUE(gradient.Create(L"", WS_CHILD, CRect(0, 0, 5, 5), &m_Parent, 731));
    ASSERT_TRUE(glass.SetButtonImage(strip.c_str(), true));
    ASSERT_TRUE(gradient.SetButtonImage(strip.c_str(), true));
    EXPECT_TRUE(glass.FixButtonSize());
    EXPECT_TRUE(gradient.FixButtonSize());
    CRect rc;
    glass.GetWindowRect(&rc);
    EXPECT_EQ(CSize(100, 40), rc.Size());
    gradient.GetWindowRect(&rc);
    EXPECT_EQ(CSize(60, 40), rc.Size());
    Open<CGlassButton> none;
    EXPECT_FALSE(none.FixButtonSize());
}

// Half-transparent frames over a hooked parent: the parent's colour shows
// through the gradient and transparent buttons' normal frames.
TEST_F(GlassButtonTest, DrawnOverHookedParent) {
    CSolidParent parent;
    ASSERT_TRUE(parent.CreateParent(200, 100, true));
    CPaintHooker::Hook(parent.m_hWnd);
    std::wstring five = WriteStrip(L"over_parent5", 5, 20, 16, 128);
    std::wstring three = WriteStrip(L"over_parent3", 3, 20, 16, 128);
    Open<CGradientButton> gradient;
    Open<CTransButton> trans;
    ASSERT_TRUE(gradient.Create(L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 30, 26), &parent, 740));
    ASSERT_TRUE(trans.Create(L"", WS_CHILD | WS_VISIBLE, CRect(50, 10, 70, 26), &parent, 741));
    ASSERT_TRUE(gradient.SetButtonImage(five.c_str(), true));
    ASSERT_TRUE(trans.SetButtonImage(three.c_str(), true));
    parent.Invalidate(FALSE);
    parent.UpdateWindow();
    zqtest::Pump(50);
    parent.Invalidate(FALSE);
    parent.UpdateWindow();
    const COLORREF f0 = FrameColor(0);
    for (HWND hButton : {gradient.m_hWnd, trans.m_hWnd}) {
        zqtest::Capture shot(hButton);
        COLORREF cr = shot.At(10, 8);
        EXPECT_TRUE(zqtest::Near(GetRValue(cr), GetRValue(f0) * 128 / 255, 4)) << zqtest::ColorText(cr);
        EXPECT_TRUE(zqtest::Near(GetBValue(cr), GetRValue(PARENT) + GetBValue(PARENT) * 127 / 255, 4))
            << zqtest::ColorText(cr);
    }
    zqtest::SaveClientShot(parent.m_hWnd, L"controls_fading_buttons_over_parent");
    parent.DestroyWindow();
}
