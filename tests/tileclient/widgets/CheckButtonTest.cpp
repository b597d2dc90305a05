// CCustomCheckButton on a game view: sizes from the strip, the frame of each
// state drawn from the strip, the caption and its cut, and the mouse and
// program steps as recorded sequences of repaints and WM_USER+108 messages.
#include <sstream>
#include "WidgetsTestUtil.h"

using namespace tilewidgets;
using zqtest::TakeLog;

namespace {

const COLORREF CAPTION = 0xF4D65A, OUTLINE = 0x775600;
const int BX = 100, BY = 60;  // the button's place in the tests

class CheckButtonTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        m_Button.SetOwnerView(&m_View);
        m_Button.SetControlID(1);
        ASSERT_TRUE(m_Button.LoadImage(L"BT_CHECK", GetModuleHandleW(nullptr)));
        m_Button.SetText(L"自动胡牌", CAPTION, OUTLINE);
        m_Button.SetPosition(BX, BY);
        ASSERT_TRUE(m_Strip.LoadImageW(GetModuleHandleW(nullptr), L"BT_CHECK"));
        m_View.m_Draw = [this](CDC* pDC, int cx, int cy) { m_Button.Draw(pDC, cx, cy); };
        m_View.TakeDirty();
        TakeLog();
    }

    // Runs a script of steps ("show 1", "move x y", "down", "up", "check 1",
    // "enable 0") on a button and logs each step, its answer, the messages
    // sent to the main window meanwhile and the dirty rectangle it left.
    std::vector<std::wstring> Run(CCustomCheckButton& Button, const std::vector<std::wstring>& Steps) {
        for (const std::wstring& Step : Steps) {
            std::wistringstream In(Step);
            std::wstring Verb;
            int a = 0, b = 0;
            In >> Verb >> a >> b;
            zqtest::Record(L"> %s", Step.c_str());
            if (Verb == L"show") Button.Show(a != 0);
            else if (Verb == L"check") Button.SetCheck(a != 0);
            else if (Verb == L"enable") Button.SetEnable(a != 0);
            else if (Verb == L"move") {
                CRect rc;
                if (Button.OnMouseMove(CPoint(a, b), rc))
                    zqtest::Record(L"move true %d,%d,%d,%d", rc.left, rc.top, rc.right, rc.bottom);
            } else if (Verb == L"down") {
                if (Button.OnLButtonDown()) zqtest::Record(L"down true");
            } else if (Verb == L"up") {
                if (Button.OnLButtonUp()) zqtest::Record(L"up true");
            }
            LogDirty();
        }
        return TakeLog();
    }

    CCustomCheckButton m_Button;
    CPngImage m_Strip;
};

// Pixels in rc within a few steps of the colour on every channel.
int CountNear(const zqtest::Capture& Shot, COLORREF cr, const CRect& rc) {
    int nCount = 0;
    for (int y = rc.top; y < rc.bottom; y++)
        for (int x = rc.left; x < rc.right; x++) {
            const COLORREF at = Shot.At(x, y);
            if (zqtest::Near(GetRValue(at), GetRValue(cr), 24) && zqtest::Near(GetGValue(at), GetGValue(cr), 24) &&
                zqtest::Near(GetBValue(at), GetBValue(cr), 24))
                nCount++;
        }
    return nCount;
}

std::wstring Rect(int l, int t, int r, int b) {
    return std::to_wstring(l) + L"," + std::to_wstring(t) + L"," + std::to_wstring(r) + L"," + std::to_wstring(b);
}

}  // namespace

TEST_F(CheckButtonTest, SizesComeFromTheStrip) {
    CCustomCheckButton Fresh;
    EXPECT_FALSE(Fresh.GetCheck());
    EXPECT_FALSE(Fresh.IsVisible());
    EXPECT_TRUE(Fresh.IsEnabled());
    EXPECT_EQ(-1, Fresh.GetControlID());
    EXPECT_EQ(CSize(0, 0), Fresh.GetFrameSize());
    EXPECT_EQ(CRect(0, 0, 57, 23), Fresh.GetButtonRect());  // no picture: the caption's room, 23 high
    EXPECT_FALSE(Fresh.LoadImage(L"NO_SUCH_PICTURE", GetModuleHandleW(nullptr)));
    EXPECT_EQ(CSize(0, 0), Fresh.GetFrameSize());

    // The strip is 200 x 20: ten frames of 20 x 20, the button 20 + 57 wide
    // and at least 23 high.
    EXPECT_EQ(CSize(20, 20), m_Button.GetFrameSize());
    EXPECT_EQ(CRect(BX, BY, BX + 77, BY + 23), m_Button.GetButtonRect());
    // The caption from 2 pixels after the frame to the button's end,
    // centred on y + frame width / 2, cut at the view's bottom.
    EXPECT_EQ(CRect(BX + 22, BY + 10 - 11, BX + 77, BY + 10 + 11), m_Button.GetTextRect(VIEW_CY));
    EXPECT_EQ(CRect(BX + 22, BY - 1, BX + 77, BY + 15), m_Button.GetTextRect(BY + 15));
}

TEST_F(CheckButtonTest, CaptionIsCutAtThirtyOneCharacters) {
    const std::wstring Long(40, L'胡');
    m_Button.SetText(Long.c_str(), CAPTION, OUTLINE);
    EXPECT_EQ(Long.substr(0, 31), std::wstring(m_Button.GetText()));
    m_Button.SetText(nullptr, CAPTION, OUTLINE);
    EXPECT_STREQ(L"", m_Button.GetText());
}

// Each state's frame: the pixels inside the box are the strip's own.
TEST_F(CheckButtonTest, EachStateDrawsItsFrame) {
    struct Case {
        const wchar_t* pszName;
        std::vector<std::wstring> Steps;
        int nFrame;
    } Cases[] = {
        {L"normal", {}, 0},
        {L"hovered", {L"move 110 70"}, 3},
        {L"pressed", {L"move 110 70", L"down"}, 1},
        {L"disabled", {L"enable 0"}, 4},
        {L"checked", {L"check 1"}, 5},
        {L"checked hovered", {L"check 1", L"move 110 70"}, 8},
        {L"checked pressed", {L"check 1", L"move 110 70", L"down"}, 6},
        {L"checked disabled", {L"check 1", L"move 110 70", L"enable 0"}, 9},
    };
    for (const Case& c : Cases) {
        m_Button.Show(true);
        Run(m_Button, c.Steps);
        EXPECT_EQ(c.nFrame, m_Button.GetFrameIndex()) << c.pszName;
        zqtest::Capture Shot = Paint();
        for (POINT pt : {POINT{4, 4}, POINT{10, 10}, POINT{8, 12}, POINT{15, 6}})
            EXPECT_EQ(zqtest::ColorText(m_Strip->GetPixel(c.nFrame * 20 + pt.x, pt.y)),
                      zqtest::ColorText(Shot.At(BX + pt.x, BY + pt.y)))
                << c.pszName << " at " << pt.x << "," << pt.y;
        // Back to unchecked, enabled, away.
        Run(m_Button, {L"enable 1", L"move 0 0", L"check 0"});
    }
}

TEST_F(CheckButtonTest, CaptionIsOutlinedBesideTheFrame) {
    m_Button.Show(true);
    zqtest::Capture Shot = Paint();
    const CRect rcText = m_Button.GetTextRect(VIEW_CY);
    // Smoothed glyphs: the caption's colour inside, the outline's round it.
    EXPECT_GT(CountNear(Shot, CAPTION, rcText), 10);
    EXPECT_GT(CountNear(Shot, OUTLINE, rcText), 10);
    // Nothing outside the button (and its outline's pixel round the caption).
    CRect rcAround = m_Button.GetButtonRect();
    rcAround.InflateRect(2, 2);
    int nOutside = 0;
    for (int y = 0; y < Shot.Height(); y += 2)
        for (int x = 0; x < Shot.Width(); x += 2)
            if (!rcAround.PtInRect(CPoint(x, y)) && Shot.At(x, y) != VIEW_FILL) nOutside++;
    EXPECT_EQ(0, nOutside);
    // Hidden: nothing at all.
    m_Button.Show(false);
    zqtest::Capture Hidden = Paint();
    EXPECT_EQ(m_Button.GetButtonRect().Width() * m_Button.GetButtonRect().Height(),
              zqtest::CountColour(Hidden, VIEW_FILL, m_Button.GetButtonRect()));
}

// The mouse and the program as recorded sequences.
TEST_F(CheckButtonTest, StepsRepaintAndReport) {
    const std::wstring R = L"dirty " + Rect(BX, BY, BX + 77, BY + 23);
    const std::wstring M = L"move true " + Rect(BX, BY, BX + 77, BY + 23);
    struct Case {
        const wchar_t* pszName;
        std::vector<std::wstring> Steps;
        std::vector<std::wstring> Expected;
        bool bChecked;
    } Cases[] = {
        {L"a click toggles and reports",
         {L"show 1", L"move 110 70", L"down", L"up"},
         {L"> show 1", R, L"> move 110 70", M, L"> down", L"down true", R, L"> up", L"WM_USER+108 1 1", L"up true", R},
         true},
        {L"a second click toggles back",
         {L"show 1", L"move 110 70", L"down", L"up", L"down", L"up"},
         {L"> show 1", R, L"> move 110 70", M, L"> down", L"down true", R, L"> up", L"WM_USER+108 1 1", L"up true", R,
          L"> down", L"down true", R, L"> up", L"WM_USER+108 1 0", L"up true", R},
         false},
        {L"press, leave, release: no toggle",
         {L"show 1", L"move 110 70", L"down", L"move 300 300", L"up", L"move 110 70", L"up"},
         {L"> show 1", R, L"> move 110 70", M, L"> down", L"down true", R, L"> move 300 300", M, L"> up",
          L"> move 110 70", M, L"> up"},
         false},
        {L"moving inside changes nothing",
         {L"show 1", L"move 110 70", L"move 120 75", L"move 176 82"},
         {L"> show 1", R, L"> move 110 70", M, L"> move 120 75", L"> move 176 82"},
         false},
        {L"up without down does nothing",
         {L"show 1", L"move 110 70", L"up"},
         {L"> show 1", R, L"> move 110 70", M, L"> up"},
         false},
        {L"hidden ignores the mouse",
         {L"move 110 70", L"down", L"up"},
         {L"> move 110 70", L"> down", L"> up"},
         false},
        {L"disabled ignores the mouse",
         {L"show 1", L"enable 0", L"move 110 70", L"down", L"up"},
         {L"> show 1", R, L"> enable 0", R, L"> move 110 70", L"> down", L"> up"},
         false},
        {L"SetCheck reports a change, once",
         {L"show 1", L"check 1", L"check 1", L"check 0"},
         {L"> show 1", R, L"> check 1", L"WM_USER+108 1 1", R, L"> check 1", L"> check 0", L"WM_USER+108 1 0", R},
         false},
        {L"SetCheck while hidden reports without repainting",
         {L"check 1", L"show 0"},
         {L"> check 1", L"WM_USER+108 1 1", L"> show 0"},
         true},
    };
    for (const Case& c : Cases) {
        CCustomCheckButton Button;
        Button.SetOwnerView(&m_View);
        Button.SetControlID(1);
        ASSERT_TRUE(Button.LoadImage(L"BT_CHECK", GetModuleHandleW(nullptr)));
        Button.SetPosition(BX, BY);
        m_View.TakeDirty();
        TakeLog();
        EXPECT_EQ(c.Expected, Run(Button, c.Steps)) << c.pszName;
        EXPECT_EQ(c.bChecked, Button.GetCheck()) << c.pszName;
        EXPECT_FALSE(Button.IsPressed()) << c.pszName;
    }
}

TEST_F(CheckButtonTest, ASecondViewIsRefused) {
    CWidgetView Other;
    m_Button.SetOwnerView(&Other);
    EXPECT_EQ(1, CountAssertLines("CustomCheckButton"));
    m_Button.Show(true);  // repaints the first view
    EXPECT_EQ(m_Button.GetButtonRect(), m_View.TakeDirty());
}

TEST_F(CheckButtonTest, DrawingWithoutAPictureIsReported) {
    CCustomCheckButton Bare;
    Bare.Show(true);
    m_View.m_Draw = [&](CDC* pDC, int cx, int cy) { Bare.Draw(pDC, cx, cy); };
    zqtest::Capture Shot = Paint();
    EXPECT_GE(CountAssertLines("CustomCheckButton"), 1);
    EXPECT_EQ(57 * 23, zqtest::CountColour(Shot, VIEW_FILL, Bare.GetButtonRect()));
}

// The view's two boxes at their places of a 640 x 360 view, the first one
// checked and hovered, the second disabled.
TEST_F(CheckButtonTest, Screenshot) {
    CCustomCheckButton Second;
    Second.SetOwnerView(&m_View);
    Second.SetControlID(2);
    ASSERT_TRUE(Second.LoadImage(L"BT_CHECK", GetModuleHandleW(nullptr)));
    Second.SetText(L"只胡自摸", CAPTION, OUTLINE);
    m_Button.SetPosition(VIEW_CX - 90, VIEW_CY - 100);
    Second.SetPosition(VIEW_CX - 90, VIEW_CY - 70);
    m_Button.Show(true);
    Second.Show(true);
    m_Button.SetCheck(true);
    CRect rc;
    m_Button.OnMouseMove(CPoint(VIEW_CX - 80, VIEW_CY - 90), rc);
    Second.SetEnable(false);
    m_View.m_Draw = [&](CDC* pDC, int cx, int cy) {
        m_Button.Draw(pDC, cx, cy);
        Second.Draw(pDC, cx, cy);
    };
    Paint();
    EXPECT_FALSE(zqtest::SaveClientShot(m_View.GetSafeHwnd(), L"tileclient_check_button").empty());
}
