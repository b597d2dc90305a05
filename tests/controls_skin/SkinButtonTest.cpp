// Skin buttons: the frame each state draws, focus groups, flashing, hover
// notices, mouse-event forwarding, check and radio groups with the
// WM_COMMANDs they send, shaped buttons and the fade of the transparent button.
#include "SkinTestUtil.h"
#include "controls/SkinButton.h"

using namespace skintest;

namespace {

const COLORREF KEY = RGB(255, 0, 255);
const COLORREF BACK = RGB(7, 7, 7);

// Exposes the state the frame choice reads.
class TestSkinButton : public CSkinButton {
public:
    using CSkinButton::DrawItem;
    void SetHover(bool b) { m_bHovering = b; }
    bool FlashPhase() const { return m_bFlashPhase; }
    HWND Selected() const { return m_hSelectedButton; }
};

class TestCheckButton : public CCheckButton {
public:
    using CCheckButton::DrawItem;
    using CCheckButton::SetMouseEventCallBack;
    void SetHover(bool b) { m_bHovering = b; }
};

class TestRgnButton : public CRgnButton {
public:
    using CRgnButton::DrawItem;
};

class TestTransButton : public CTransButton {
public:
    int Alpha() const { return m_nAlpha; }
    bool Fading() const { return m_bFading; }
};

// A strip of five 20 x 10 frames of solid colours, each with a key pixel in
// its top-left corner.
std::wstring WriteStrip(const wchar_t* scratch) {
    std::wstring path = zqtest::ScratchDir(scratch) + L"strip.bmp";
    WriteBmp24(path, 100, 10, [](int x, int y) { return (x % 20 == 0 && y == 0) ? KEY : FrameColor(x / 20); });
    return path;
}

// Draws the button into a surface of its client size with the item state.
void DrawButton(CButton& button, Surface& target, UINT uState, void (*draw)(CButton&, DRAWITEMSTRUCT*)) {
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = (UINT)button.GetDlgCtrlID();
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = uState;
    dis.hwndItem = button.m_hWnd;
    dis.hDC = target.hdc();
    ::GetClientRect(button.m_hWnd, &dis.rcItem);
    draw(button, &dis);
}
void DrawSkin(CButton& b, DRAWITEMSTRUCT* p) { static_cast<TestSkinButton&>(b).DrawItem(p); }
void DrawCheck(CButton& b, DRAWITEMSTRUCT* p) { static_cast<TestCheckButton&>(b).DrawItem(p); }
void DrawRgn(CButton& b, DRAWITEMSTRUCT* p) { static_cast<TestRgnButton&>(b).DrawItem(p); }

int DrawnFrame(TestSkinButton& button, UINT uState) {
    CRect rc;
    button.GetClientRect(&rc);
    Surface target(rc.Width(), rc.Height(), BACK);
    DrawButton(button, target, uState, DrawSkin);
    return FrameOf(target.At(rc.Width() / 2, rc.Height() / 2));
}

// Takes the leave notices the system posts at once when the cursor is not
// over the window, so that no later pump delivers them.
void DropMouseLeave(HWND hWnd) {
    MSG msg;
    while (::PeekMessageW(&msg, hWnd, WM_MOUSELEAVE, WM_MOUSELEAVE, PM_REMOVE)) {
    }
}


class SkinButtonTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Parent.CreateParent());
        TakeLog();
    }
    void TearDown() override {
        m_Parent.DestroyWindow();
        TakeLog();
    }
    CRecordParent m_Parent;
};

}  // namespace

// The frame chosen for each state, first match winning: the selected member
// of a focus group, pressed, hover or the flash phase, disabled, normal.
TEST_F(SkinButtonTest, FrameForEachState) {
    std::wstring strip = WriteStrip(L"skin_button_frames");
    TestSkinButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 24), &m_Parent, 500));
    ASSERT_TRUE(button.SetButtonImage(strip.c_str(), true));
    HWND hOther = m_Parent.m_hWnd;
    struct Case {
        bool grouped;
        HWND selected;  // null: this button
        UINT state;
        bool hover;
        int frame;
    } cases[] = {
        {false, nullptr, 0, false, 0},
        {false, nullptr, ODS_SELECTED, false, 1},
        {true, nullptr, 0, false, 2},
        {true, nullptr, ODS_SELECTED, false, 2},          // the selected member pressed: still 2
        {true, hOther, 0, false, 0},                      // another member is selected
        {true, hOther, ODS_SELECTED, false, 1},
        {false, nullptr, 0, true, 3},
        {false, nullptr, ODS_DISABLED, true, 3},          // disabled under the mouse: 3
        {false, nullptr, ODS_DISABLED, false, 4},
        {false, nullptr, ODS_SELECTED | ODS_DISABLED, false, 1},
        {false, nullptr, ODS_SELECTED, true, 1},
        {true, nullptr, ODS_DISABLED, true, 2},
    };
    int i = 0;
    for (const Case& k : cases) {
        button.SetGroupButton(k.grouped, RGB(1, 1, 1), RGB(2, 2, 2));
        button.SetFocusGroupButton(k.selected != nullptr ? k.selected : button.m_hWnd);
        button.SetHover(k.hover);
        EXPECT_EQ(k.frame, DrawnFrame(button, k.state)) << "case " << i;
        ++i;
    }
}

// Whatever button type a control starts as, made by the class (WM_CREATE)
// or subclassed from a template (PreSubclassWindow), it becomes owner-drawn
// with its other style bits kept, and takes the default font.
TEST_F(SkinButtonTest, EveryButtonTypeBecomesOwnerDrawn) {
    const DWORD types[] = {BS_PUSHBUTTON,  BS_DEFPUSHBUTTON, BS_CHECKBOX,    BS_AUTOCHECKBOX,
                           BS_RADIOBUTTON, BS_3STATE,        BS_AUTO3STATE,  BS_AUTORADIOBUTTON,
                           BS_CHECKBOX | BS_LEFTTEXT, BS_RADIOBUTTON | BS_PUSHLIKE};
    UINT id = 540;
    for (DWORD type : types) {
        CSkinButton created;
        ASSERT_TRUE(created.Create(L"", WS_CHILD | type, CRect(0, 0, 40, 20), &m_Parent, id++));
        CCheckButton check;
        ASSERT_TRUE(check.Create(L"", WS_CHILD | type, CRect(0, 20, 40, 40), &m_Parent, id++));
        HWND hTemplate = ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | type, 0, 40, 40, 20, m_Parent.m_hWnd,
                                           (HMENU)(UINT_PTR)id++, nullptr, nullptr);
        ASSERT_NE(nullptr, hTemplate);
        CRgnButton subclassed;
        ASSERT_TRUE(subclassed.SubclassWindow(hTemplate));
        CButton* buttons[] = {&created, &check, &subclassed};
        for (CButton* p : buttons) {
            const UINT style = p->GetButtonStyle();
            EXPECT_EQ((UINT)BS_OWNERDRAW, style & BS_TYPEMASK) << std::hex << type;
            EXPECT_EQ(type & 0xF0, style & 0xF0) << std::hex << type;
            EXPECT_EQ((LRESULT)CSkinResourceManager::GetDefaultFont(), p->SendMessage(WM_GETFONT)) << std::hex << type;
        }
        subclassed.DestroyWindow();
        check.DestroyWindow();
        created.DestroyWindow();
    }
}

// Kept size: the frame stretched over the button without its two outer
// columns, and a one-pixel border; own size: one frame, colour-keyed.
TEST_F(SkinButtonTest, StretchedAndKeyedDrawing) {
    std::wstring strip = WriteStrip(L"skin_button_draw");
    TestSkinButton stretched;
    ASSERT_TRUE(stretched.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 24), &m_Parent, 501));
    stretched.SetButtonImage(strip.c_str(), true);
    Surface big(60, 24, BACK);
    DrawButton(stretched, big, 0, DrawSkin);
    EXPECT_EQ(RGB(0x57, 0x72, 0x83), big.At(0, 0));
    EXPECT_EQ(RGB(0x57, 0x72, 0x83), big.At(59, 23));
    EXPECT_EQ(FrameColor(0), big.At(1, 1));  // the key column is never stretched in

    TestSkinButton keyed;
    ASSERT_TRUE(keyed.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 24), &m_Parent, 502));
    keyed.SetButtonImage(strip.c_str(), false);
    CRect rc;
    keyed.GetClientRect(&rc);
    EXPECT_EQ(CRect(0, 0, 20, 10), rc);  // sized to one frame
    Surface small(20, 10, BACK);
    DrawButton(keyed, small, ODS_DISABLED, DrawSkin);
    EXPECT_EQ(BACK, small.At(0, 0));
    EXPECT_EQ(FrameColor(4), small.At(1, 0));
    EXPECT_EQ(FrameColor(4), small.At(19, 9));
}

TEST_F(SkinButtonTest, DefaultStripAndSystemFace) {
    // Without an own strip: the library's strip 1045, stretched, bordered.
    TestSkinButton plain;
    ASSERT_TRUE(plain.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 57, 20), &m_Parent, 503));
    tagImageLoadInfo info;
    ASSERT_TRUE(plain.GetButtonLoadInfo(info));
    EXPECT_EQ(1045u, info.uResourceID);
    Surface target(57, 20, BACK);
    DrawButton(plain, target, 0, DrawSkin);
    EXPECT_EQ(RGB(0x57, 0x72, 0x83), target.At(0, 0));
    CSkinImageEX& strip = CSkinButton::GetSkinAttribute()->m_ImageButton;
    CImageHandleEX handle(&strip);
    ASSERT_TRUE(handle.IsResourceValid());
    EXPECT_EQ(strip.GetPixel(2 + 20, 10), target.At(20, 10));

    // A strip that cannot load: the system face with a 3-D border.
    TestSkinButton missing;
    ASSERT_TRUE(missing.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 20), &m_Parent, 504));
    missing.SetButtonImage(L"Z:\\no\\such\\strip.bmp", true);
    Surface face(40, 20, BACK);
    DrawButton(missing, face, ODS_SELECTED, DrawSkin);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), face.At(20, 10));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOWFRAME) & 0xFFFFFF, face.At(0, 0));
    EXPECT_EQ(::GetSysColor(COLOR_BTNHIGHLIGHT) & 0xFFFFFF, face.At(39, 19));
}

TEST_F(SkinButtonTest, ImageSettersRefuseMissingNames) {
    TestSkinButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 20), &m_Parent, 505));
    EXPECT_FALSE(button.SetButtonImage(0u, ControlsModule(), false, false, KEY));
    EXPECT_FALSE(button.SetButtonImage(nullptr, false));
    tagImageLoadInfo info;
    button.GetButtonLoadInfo(info);
    EXPECT_EQ(1045u, info.uResourceID);  // still the library's strip
    CRect rc;
    button.GetClientRect(&rc);
    EXPECT_EQ(40, rc.Width());

    // A strip with a region: the window takes the shape of the key.
    EXPECT_TRUE(button.SetButtonImage(1035, ControlsModule(), false, true, KEY));
    button.GetClientRect(&rc);
    EXPECT_EQ(CRect(0, 0, 31, 32), rc);  // one of five frames of the close strip
    CRgn shape;
    shape.CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(ERROR, button.GetWindowRgn((HRGN)shape.GetSafeHandle()));
    EXPECT_FALSE(shape.PtInRegion(0, 0));  // a key pixel of the strip's corner

    // Back to the library's look.
    EXPECT_TRUE(button.SetDefaultButton(true, true, true, false));
    button.GetButtonLoadInfo(info);
    EXPECT_EQ(1045u, info.uResourceID);
    EXPECT_EQ(CSkinButton::GetSkinAttribute()->m_crTextColor, button.GetButtonColor());
}

// Pressing a member of a focus group makes it the selected member of all.
TEST_F(SkinButtonTest, FocusGroup) {
    std::wstring strip = WriteStrip(L"skin_button_group");
    TestSkinButton a, b, c;
    TestSkinButton* buttons[] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(buttons[i]->Create(L"", WS_CHILD | WS_VISIBLE, CRect(i * 70, 0, i * 70 + 60, 24), &m_Parent,
                                       510 + i));
        buttons[i]->SetButtonImage(strip.c_str(), true);
        buttons[i]->SetGroupButton(true, RGB(255, 255, 255), RGB(0, 0, 0));
    }
    for (TestSkinButton* p : buttons)
        for (TestSkinButton* q : buttons)
            if (p != q) p->AddGroupButton(q);

    b.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    b.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    for (TestSkinButton* p : buttons) EXPECT_EQ(b.m_hWnd, p->Selected());
    EXPECT_EQ(2, DrawnFrame(b, 0));
    EXPECT_EQ(0, DrawnFrame(a, 0));
    EXPECT_EQ(0, DrawnFrame(c, 0));

    c.SetMeFocusButton();
    for (TestSkinButton* p : buttons) EXPECT_EQ(c.m_hWnd, p->Selected());
    EXPECT_EQ(2, DrawnFrame(c, 0));
    EXPECT_EQ(0, DrawnFrame(b, 0));
}

// Flashing alternates frames 0 and 3; hovering holds it lit; leaving
// restarts it unlit; a zero period stops it.
TEST_F(SkinButtonTest, FlashingAndHover) {
    std::wstring strip = WriteStrip(L"skin_button_flash");
    TestSkinButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 24), &m_Parent, 520));
    button.SetButtonImage(strip.c_str(), true);

    // The timer runs: the phase changes while messages are pumped.
    EXPECT_TRUE(button.SetBtFlash(30));
    EXPECT_TRUE(zqtest::PumpUntil([&] { return button.FlashPhase(); }, 2000));
    EXPECT_TRUE(button.SetBtFlash(0));
    EXPECT_FALSE(button.FlashPhase());
    zqtest::Pump(150);
    EXPECT_FALSE(button.FlashPhase());  // stopped, unlit

    // The sequence of frames, driven by the messages the timer and the mouse send.
    button.SetBtFlash(10000);
    std::vector<int> frames;
    frames.push_back(DrawnFrame(button, 0));
    button.SendMessage(WM_TIMER, CSkinButton::IDT_FLASH);
    frames.push_back(DrawnFrame(button, 0));
    button.SendMessage(WM_TIMER, CSkinButton::IDT_FLASH);
    frames.push_back(DrawnFrame(button, 0));
    button.SendMessage(WM_TIMER, CSkinButton::IDT_FLASH);
    frames.push_back(DrawnFrame(button, 0));
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    DropMouseLeave(button.m_hWnd);
    frames.push_back(DrawnFrame(button, 0));
    button.SendMessage(WM_MOUSELEAVE);
    frames.push_back(DrawnFrame(button, 0));
    EXPECT_EQ((std::vector<int>{0, 3, 0, 3, 3, 0}), frames);
    EXPECT_FALSE(button.IsHovering());
    button.SetBtFlash(0);
}

TEST_F(SkinButtonTest, HoverNoticeToTheParent) {
    TestSkinButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 24), &m_Parent, 521));
    button.SetNoticeHover(WM_USER + 7);
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    DropMouseLeave(button.m_hWnd);
    EXPECT_TRUE(button.IsHovering());
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(6, 5));  // still hovering: no second notice
    DropMouseLeave(button.m_hWnd);
    zqtest::DrainMessages(m_Parent.m_hWnd);
    button.SendMessage(WM_MOUSELEAVE);
    zqtest::DrainMessages(m_Parent.m_hWnd);
    EXPECT_EQ((std::vector<std::wstring>{L"WM_USER+7 1 1", L"WM_USER+7 0 0"}), TakeLog());
}

// Mouse messages that reach default handling go to the callback with the
// control id; the buttons handle the leave notice themselves.
TEST_F(SkinButtonTest, MouseEventForwarding) {
    TestSkinButton skin;
    TestRgnButton rgn;
    TestCheckButton check;
    ASSERT_TRUE(skin.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 24), &m_Parent, 530));
    ASSERT_TRUE(rgn.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 30, 60, 54), &m_Parent, 531));
    ASSERT_TRUE(check.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 60, 60, 84), &m_Parent, 532));
    struct Target {
        CButton* button;
        std::function<void(IMouseEvent*)> bind;
    } targets[] = {
        {&skin, [&](IMouseEvent* p) { skin.SetMouseEventCallBack(p); }},
        {&rgn, [&](IMouseEvent* p) { rgn.SetMouseEventCallBack(p); }},
        {&check, [&](IMouseEvent* p) { check.SetMouseEventCallBack(p); }},
    };
    for (Target& t : targets) {
        MouseRecorder recorder;
        t.bind(&recorder);
        const UINT id = (UINT)t.button->GetDlgCtrlID();
        const LPARAM pt = MAKELPARAM(3, 4);
        t.button->SendMessage(WM_MOUSEMOVE, 0, pt);
        DropMouseLeave(t.button->m_hWnd);
        t.button->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, pt);
        t.button->SendMessage(WM_LBUTTONUP, 0, pt);
        t.button->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, pt);
        t.button->SendMessage(WM_RBUTTONUP, 0, pt);
        t.button->SendMessage(WM_MOUSELEAVE);
        t.bind(nullptr);
        t.button->SendMessage(WM_MOUSEMOVE, 0, pt);  // no callback: nothing recorded
        DropMouseLeave(t.button->m_hWnd);
        wchar_t expect[6][64];
        const wchar_t* names[] = {L"move", L"ldown", L"lup", L"rdown", L"rup"};
        const UINT wparams[] = {0, MK_LBUTTON, 0, MK_RBUTTON, 0};
        std::vector<std::wstring> want;
        for (int i = 0; i < 5; ++i) {
            swprintf(expect[i], 64, L"%ls %u %u %x", names[i], id, wparams[i], (UINT)pt);
            want.push_back(expect[i]);
        }
        EXPECT_EQ(want, recorder.calls) << id;
    }
}

TEST_F(SkinButtonTest, CheckBoxTogglesAndNotifies) {
    TestCheckButton check;
    ASSERT_TRUE(check.Create(L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 40), &m_Parent, 601));
    check.SetCheckButton(false, L"记住密码", RGB(206, 216, 225), RGB(0, 0, 0), 3, nullptr, 0, true);
    // Sized to the frame, the gap and the caption, by the strip's height.
    HDC hDC = ::GetDC(check.m_hWnd);
    HGDIOBJ hOld = ::SelectObject(hDC, CSkinResourceManager::GetDefaultFont());
    SIZE sz = {};
    ::GetTextExtentPoint32W(hDC, L"记住密码", 4, &sz);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(check.m_hWnd, hDC);
    CRect rc;
    check.GetClientRect(&rc);
    EXPECT_EQ(13 + 3 + sz.cx, rc.Width());
    EXPECT_EQ(13, rc.Height());
    TakeLog();

    check.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_TRUE(check.GetCheckStatus());
    check.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_FALSE(check.GetCheckStatus());
    EXPECT_EQ((std::vector<std::wstring>{L"WM_COMMAND id=601 code=0", L"WM_COMMAND id=601 code=0"}), TakeLog());

    // A double click toggles twice in its own handler.
    check.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_FALSE(check.GetCheckStatus());
    std::vector<std::wstring> log = TakeLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(L"WM_COMMAND id=601 code=0", log[0]);
    EXPECT_EQ(L"WM_COMMAND id=601 code=0", log[1]);
    check.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));

    check.SetToChecked(true);
    EXPECT_TRUE(check.GetCheckStatus());
    check.SetToChecked(false);
    EXPECT_FALSE(check.GetCheckStatus());
}

TEST_F(SkinButtonTest, RadioGroup) {
    UINT ids[] = {611, 612, 613};
    TestCheckButton radios[3];
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(radios[i].Create(L"", WS_CHILD | WS_VISIBLE, CRect(10, 10 + 20 * i, 200, 26 + 20 * i), &m_Parent,
                                     ids[i]));
        radios[i].SetCheckButton(true, L"选项", RGB(206, 216, 225), RGB(0, 0, 0), 3, ids, 3, true);
    }
    CRect rc;
    radios[0].GetClientRect(&rc);
    EXPECT_EQ(13, rc.Height());
    TakeLog();
    auto states = [&] {
        return std::vector<bool>{radios[0].GetCheckStatus(), radios[1].GetCheckStatus(), radios[2].GetCheckStatus()};
    };

    radios[1].SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ((std::vector<bool>{false, true, false}), states());
    radios[0].SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ((std::vector<bool>{true, false, false}), states());
    // A checked radio button stays checked and reports again.
    radios[0].SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ((std::vector<bool>{true, false, false}), states());
    radios[2].SetToChecked(true);
    EXPECT_EQ((std::vector<bool>{false, false, true}), states());
    // Unchecking a radio button changes only its own state.
    radios[2].SetToChecked(false);
    EXPECT_EQ((std::vector<bool>{false, false, false}), states());
    EXPECT_EQ((std::vector<std::wstring>{L"WM_COMMAND id=612 code=0", L"WM_COMMAND id=611 code=0",
                                         L"WM_COMMAND id=611 code=0", L"WM_COMMAND id=613 code=0",
                                         L"WM_COMMAND id=613 code=0"}),
              TakeLog());
}

// The check strip's frame for each state: disabled, checked, hover, focus.
TEST_F(SkinButtonTest, CheckButtonFrames) {
    TestCheckButton check;
    ASSERT_TRUE(check.Create(L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 40), &m_Parent, 620));
    check.SetCheckButton(false, L"", RGB(206, 216, 225), RGB(0, 0, 0), 3, nullptr, 0, true);
    CPngImage png;
    ASSERT_TRUE(png.LoadImageW(ControlsModule(), L"BT_CHECK"));
    auto framePixel = [&](int k, int x, int y) {
        const BYTE* p = static_cast<const BYTE*>(png->GetPixelAddress(k * 13 + x, y));
        return RGB(p[2], p[1], p[0]);
    };
    auto drawn = [&](UINT uState) {
        CRect rc;
        check.GetClientRect(&rc);
        Surface target(rc.Width(), rc.Height(), BACK);
        DrawButton(check, target, uState, DrawCheck);
        for (int k = 0; k < 5; ++k)
            if (framePixel(k, 0, 0) == target.At(0, 0) && framePixel(k, 6, 6) == target.At(6, 6) &&
                framePixel(k, 3, 6) == target.At(3, 6))
                return k;
        return -1;
    };
    struct Case {
        bool checked, hover;
        UINT state;
        int frame;
    } cases[] = {
        {false, false, 0, 0},           {true, false, 0, 1},           {false, false, ODS_FOCUS, 2},
        {false, true, ODS_FOCUS, 3},    {true, true, 0, 1},            {true, false, ODS_DISABLED, 4},
        {false, true, ODS_DISABLED, 4},
    };
    for (const Case& k : cases) {
        check.SetToChecked(k.checked);
        check.SetHover(k.hover);
        EXPECT_EQ(k.frame, drawn(k.state)) << k.checked << k.hover << k.state;
    }
}

// A region button takes the shape of its first frame's non-key pixels.
TEST_F(SkinButtonTest, RegionButtonShape) {
    std::wstring strip = WriteStrip(L"skin_button_rgn");
    TestRgnButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 40), &m_Parent, 630));
    ASSERT_TRUE(button.LoadRgnImage(strip.c_str(), KEY));
    CRect rc;
    button.GetClientRect(&rc);
    EXPECT_EQ(CRect(0, 0, 20, 10), rc);
    CRgn shape;
    shape.CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, button.GetWindowRgn((HRGN)shape.GetSafeHandle()));
    EXPECT_FALSE(shape.PtInRegion(0, 0));
    EXPECT_TRUE(shape.PtInRegion(1, 0));
    EXPECT_TRUE(shape.PtInRegion(19, 9));
    CRect box;
    shape.GetRgnBox(&box);
    EXPECT_EQ(CRect(0, 0, 20, 10), box);

    Surface target(20, 10, BACK);
    DrawButton(button, target, ODS_SELECTED, DrawRgn);
    EXPECT_EQ(FrameColor(1), target.At(10, 5));
    DrawButton(button, target, ODS_FOCUS, DrawRgn);
    EXPECT_EQ(FrameColor(2), target.At(10, 5));

    EXPECT_FALSE(button.LoadRgnImage(L"Z:\\no\\such.bmp", KEY));
    EXPECT_FALSE(button.LoadRgnImage(ControlsModule(), 4321, KEY));
}

// The hover highlight fades in by 80 a tick up to 255 and out by 50 down to
// 0; a leave during the fade-in fades out from the alpha reached.
TEST_F(SkinButtonTest, TransparentButtonFade) {
    TestTransButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 24), &m_Parent, 640));
    ASSERT_TRUE(button.SetButtonImage(ControlsModule(), L"BT_RADIO", false));
    CRect rc;
    button.GetClientRect(&rc);
    EXPECT_EQ(CRect(0, 0, 70 / 3, 13), rc);
    EXPECT_FALSE(button.SetButtonImage(ControlsModule(), L"NO_SUCH_PNG", false));

    std::vector<int> seen;
    auto note = [&] { seen.push_back(button.Fading() ? button.Alpha() : -button.Alpha() - 1); };
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    DropMouseLeave(button.m_hWnd);
    note();
    for (int i = 0; i < 3; ++i) {
        button.SendMessage(WM_TIMER, CTransButton::IDT_FADE_IN);
        note();
    }
    button.SendMessage(WM_MOUSELEAVE);
    note();
    for (int i = 0; i < 6; ++i) {
        button.SendMessage(WM_TIMER, CTransButton::IDT_FADE_OUT);
        note();
    }
    // Fading values as they are, settled ones as -(alpha + 1).
    EXPECT_EQ((std::vector<int>{80, 160, 240, -256, 255, 205, 155, 105, 55, 5, -1}), seen);

    seen.clear();
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    DropMouseLeave(button.m_hWnd);
    button.SendMessage(WM_TIMER, CTransButton::IDT_FADE_IN);
    note();
    button.SendMessage(WM_MOUSELEAVE);
    for (int i = 0; i < 4; ++i) {
        button.SendMessage(WM_TIMER, CTransButton::IDT_FADE_OUT);
        note();
    }
    EXPECT_EQ((std::vector<int>{160, 110, 60, 10, -1}), seen);
}
