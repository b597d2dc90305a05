// Skin edits: the colours each focus state gives through the parent's
// WM_CTLCOLOREDIT, the transparent edit's fixed size and formatting
// rectangle (also for an edit made single-line), the image button's place
// and the message its click sends.
#include "ListsTestUtil.h"
#include "controls/SkinEdit.h"

using namespace liststest;

namespace {

// What an answer to WM_CTLCOLOREDIT leaves behind: the two colours and the background mode set in
// the device context, and the brush that was returned.
struct Colours {
    COLORREF crText, crBack;
    HBRUSH hBrush;
    int nBkMode;
};

// Asks the parent for an edit's colours the way the edit itself does before it paints. Nothing is
// drawn, so the result does not depend on fonts or on the edit being visible.
Colours AskColours(CWnd& parent, CWnd& edit) {
    // The context is loaded with values that the tests do not expect as skin colours, so a handler
    // that sets nothing shows up as RGB(1, 2, 3) on RGB(4, 5, 6).
    Surface target(4, 4);
    ::SetBkMode(target.hdc(), TRANSPARENT);
    ::SetTextColor(target.hdc(), RGB(1, 2, 3));
    ::SetBkColor(target.hdc(), RGB(4, 5, 6));
    HBRUSH hBrush = (HBRUSH)parent.SendMessage(WM_CTLCOLOREDIT, (WPARAM)target.hdc(), (LPARAM)edit.m_hWnd);
    return {::GetTextColor(target.hdc()), ::GetBkColor(target.hdc()), hBrush, ::GetBkMode(target.hdc())};
}

}  // namespace

TEST(SkinEditTest, ColoursFollowTheFocus) {
    LoadSkinOnce();
    CSinkWnd parent;
    ASSERT_TRUE(parent.CreateSink());
    CSkinEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 100, 20), &parent, 10));
    // The attribute belongs to the class and not to this edit, so the brushes compared below are
    // the very handles shared by the edits of this class.
    const CSkinEditAttribute& a = *CSkinEdit::GetSkinAttribute();
    struct Case { bool bFocus; bool bEnabled; COLORREF crText; COLORREF crBack; HBRUSH hBrush; const char* what; };
    // The rows run in order on one edit, and the third needs the second before it: it shows that
    // losing the focus brings the normal colours back. A null brush marks the row for which no
    // skin brush is expected.
    const Case cases[] = {
        {false, true, RGB(10, 10, 10), RGB(255, 255, 255), (HBRUSH)a.m_brNormal.GetSafeHandle(), "normal"},
        {true, true, RGB(0, 0, 0), RGB(250, 250, 250), (HBRUSH)a.m_brFocus.GetSafeHandle(), "focused"},
        {false, true, RGB(10, 10, 10), RGB(255, 255, 255), (HBRUSH)a.m_brNormal.GetSafeHandle(), "focus lost"},
        {false, false, RGB(125, 125, 125), RGB(125, 125, 125), nullptr, "disabled"},
    };
    for (const Case& c : cases) {
        edit.EnableWindow(c.bEnabled);
        // The focus messages are sent directly, so the edit changes its state without the window
        // having to be active or to own the real focus.
        edit.SendMessage(c.bFocus ? WM_SETFOCUS : WM_KILLFOCUS);
        Colours got = AskColours(parent, edit);
        if (c.hBrush == nullptr) {
            // No disabled brush after the load: the parent's default colours it.
            EXPECT_NE((HBRUSH)a.m_brNormal.GetSafeHandle(), got.hBrush) << c.what;
            EXPECT_NE((HBRUSH)a.m_brFocus.GetSafeHandle(), got.hBrush) << c.what;
            // The colours given in the disabled row are never compared; only the brush is checked
            // for it.
            continue;
        }
        EXPECT_EQ(zqtest::ColorText(c.crText), zqtest::ColorText(got.crText)) << c.what;
        EXPECT_EQ(zqtest::ColorText(c.crBack), zqtest::ColorText(got.crBack)) << c.what;
        EXPECT_EQ(c.hBrush, got.hBrush) << c.what;
        // AskColours set the mode to TRANSPARENT beforehand, so OPAQUE can only come from the
        // answer.
        EXPECT_EQ(OPAQUE, got.nBkMode) << c.what;
    }
}

TEST(SkinEditTest, SecondAttributeColoursWithoutTouchingTheMode) {
    LoadSkinOnce();
    // The first four colours are, in this order, the focused text and background and the normal
    // text and background, as the checks below show. The last two are not looked at here.
    FillEditAttribute(*CSkinEditEX::GetSkinAttribute(), RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200),
                      RGB(9, 9, 9), RGB(90, 90, 90), RGB(30, 30, 30));
    CSinkWnd parent;
    ASSERT_TRUE(parent.CreateSink());
    CSkinEditEX edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 100, 20), &parent, 10));
    edit.SendMessage(WM_SETFOCUS);
    Colours focused = AskColours(parent, edit);
    EXPECT_EQ(RGB(200, 0, 0), focused.crText);
    EXPECT_EQ(RGB(0, 200, 0), focused.crBack);
    // This is where the class differs from CSkinEdit, which switches the same context to OPAQUE.
    EXPECT_EQ(TRANSPARENT, focused.nBkMode) << "the mode is left as it was";
    edit.SendMessage(WM_KILLFOCUS);
    Colours normal = AskColours(parent, edit);
    EXPECT_EQ(RGB(0, 0, 200), normal.crText);
    EXPECT_EQ(RGB(9, 9, 9), normal.crBack);
    edit.SendMessage(WM_NCPAINT, 1);   // paints its border without fault
}

TEST(SkinEditTest, TransparentEditKeepsItsPictureSize) {
    LoadSkinOnce();
    CSinkWnd parent;
    ASSERT_TRUE(parent.CreateSink());
    CTransEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 100, 20), &parent, 10));
    // The style was not asked for in Create, so the class adds it itself while the window is being
    // made. An edit control obeys a formatting rectangle only when it is multi-line.
    EXPECT_TRUE(edit.GetStyle() & ES_MULTILINE);
    tagEditAttr attr = {GetSkinModule(), L"BT_CHECK", RGB(255, 255, 0), 3, 1};
    edit.SetSkinAttribute(attr);
    CRect rc;
    edit.GetWindowRect(&rc);
    // The size is that of the whole picture: a strip of five frames 13 wide and 13 high gives 65 x
    // 13, in place of the 100 x 20 from creation.
    EXPECT_EQ(CSize(65, 13), rc.Size());
    // A later request for 200 x 50 must be overruled too, so layout code cannot stretch the edit
    // away from its picture.
    edit.SetWindowPos(nullptr, 0, 0, 200, 50, SWP_NOMOVE | SWP_NOZORDER);
    edit.GetWindowRect(&rc);
    EXPECT_EQ(CSize(65, 13), rc.Size());
    // Its colours for the parent: transparent, the text colour, no brush.
    Colours got = AskColours(parent, edit);
    EXPECT_EQ(RGB(255, 255, 0), got.crText);
    EXPECT_EQ(TRANSPARENT, got.nBkMode);
    EXPECT_EQ((HBRUSH)::GetStockObject(NULL_BRUSH), got.hBrush);
}

// The formatting rectangle of an edit made multi-line at creation, and of a
// single-line edit taken over later: the margins stand in for it.
TEST(SkinEditTest, FormattingRectangleInEitherForm) {
    LoadSkinOnce();
    CSinkWnd parent;
    ASSERT_TRUE(parent.CreateSink());
    CEditWithButton created;
    ASSERT_TRUE(created.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 100, 20), &parent, 10));
    CRect rc;
    created.GetRect(&rc);
    EXPECT_EQ(2, rc.left) << "the margins of the default attribute";
    EXPECT_EQ(2, rc.top);
    // The right side is the client width less the margin: 100 - 2 = 98, and 120 - 2 = 118 after
    // the sizing below.
    EXPECT_EQ(98, rc.right);
    // Sizing keeps them.
    created.SetWindowPos(nullptr, 0, 0, 120, 24, SWP_NOMOVE | SWP_NOZORDER);
    created.GetRect(&rc);
    EXPECT_EQ(2, rc.left);
    EXPECT_EQ(2, rc.top);
    EXPECT_EQ(118, rc.right);

    // This window is made outside the class, so nothing adds ES_MULTILINE, and the style cannot be
    // added to an existing edit.
    HWND hSingle = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 30, 100, 20,
                                     parent.m_hWnd, (HMENU)11, nullptr, nullptr);
    ASSERT_NE(nullptr, hSingle);
    CTransEdit single;
    ASSERT_TRUE(single.SubclassWindow(hSingle));
    // In an edit 100 wide, the sides 4 and 90 amount to a left margin of 4 and a right margin of
    // 100 - 90 = 10.
    single.SetFormatRect(CRect(4, 0, 90, 20));
    single.GetRect(&rc);
    const DWORD dwMargins = (DWORD)single.SendMessage(EM_GETMARGINS);
    // Either form is accepted, because a single-line edit may report its margins through
    // EM_GETRECT or only through EM_GETMARGINS, whose low word is the left and high word the right
    // margin.
    const bool bRect = rc.left == 4 && rc.right == 90;
    const bool bMargins = LOWORD(dwMargins) == 4 && HIWORD(dwMargins) == 10;
    EXPECT_TRUE(bRect || bMargins) << "rect " << rc.left << ".." << rc.right << ", margins " << LOWORD(dwMargins)
                                   << "," << HIWORD(dwMargins);
}

// Margins 2, a strip of five 13 x 13 frames: the button sits at the inner
// right, centred, never outside the inner rectangle.
TEST(SkinEditTest, ButtonRectangle) {
    LoadSkinOnce();
    CSinkWnd parent;
    ASSERT_TRUE(parent.CreateSink());
    struct Case { int cx; int cy; CRect rcButton; };
    // At 100 x 20 the inner rectangle is 2..98 by 2..18, so left = 98 - 13 = 85 and top = (20 -
    // 13) / 2 = 3. At a height of 12 the inner rectangle ends at 10 and cuts the button to 2..10.
    // At a width of 14 it is 2..12, and the left side, 12 - 13 = -1, is raised to 2.
    const Case cases[] = {
        {100, 20, CRect(85, 3, 98, 16)},
        {100, 12, CRect(85, 2, 98, 10)},   // lower than the picture: cut to the inner rectangle
        {14, 20, CRect(2, 3, 12, 16)},     // narrower: from the inner left to the inner right
    };
    for (const Case& c : cases) {
        CEditWithButton edit;
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, c.cx, c.cy), &parent, 10));
        edit.SetButtonInfo(GetSkinModule(), L"BT_CHECK", WM_USER + 5);
        EXPECT_EQ(c.rcButton, edit.GetButtonRect()) << c.cx << " x " << c.cy;
        // In the 14-wide case the text would have to end at 2 - 1 = 1, left of where it starts, so
        // no text rectangle is expected there.
        if (c.rcButton.left - 1 <= 2) continue;   // no room left for text
        CRect rc;
        edit.GetRect(&rc);
        // The text ends one pixel before the button, at 84 for a button starting at 85, so typed
        // text does not run under the picture.
        EXPECT_EQ(c.rcButton.left - 1, rc.right) << c.cx << " x " << c.cy;
        EXPECT_EQ(2, rc.left) << c.cx << " x " << c.cy;
    }
    // A missing picture leaves no button.
    CEditWithButton none;
    ASSERT_TRUE(none.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 10));
    none.SetButtonInfo(GetSkinModule(), L"NO_SUCH_PNG", WM_USER + 5);
    EXPECT_TRUE(none.GetButtonRect().IsRectEmpty());
}

TEST(SkinEditTest, ReleaseOnTheButtonSendsTheMessage) {
    LoadSkinOnce();
    CSinkWnd parent;
    ASSERT_TRUE(parent.CreateSink());
    CEditWithButton edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 100, 20), &parent, 10));
    edit.SetButtonInfo(GetSkinModule(), L"BT_CHECK", WM_USER + 5);
    // Empties the log of whatever creating the edit and setting its button sent to the parent.
    TakeLog();
    struct Case { CPoint ptDown; CPoint ptUp; bool bSent; };
    // The button covers x 85 to 97 and y 3 to 15 here. Only the place of the release decides, so
    // the second row sends the message although the press was at x = 10.
    const Case cases[] = {
        {CPoint(90, 9), CPoint(90, 9), true},
        {CPoint(10, 9), CPoint(91, 10), true},   // pressed elsewhere in the edit
        {CPoint(90, 9), CPoint(40, 9), false},   // released elsewhere
    };
    for (const Case& c : cases) {
        edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.ptDown.x, c.ptDown.y));
        edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.ptUp.x, c.ptUp.y));
        std::vector<std::wstring> expected;
        if (c.bSent) expected.push_back(L"WM_USER+5 0 0");
        std::vector<std::wstring> got;
        // The parent also logs other messages caused by the click, so only the button's own
        // message is kept. For the last row both lists stay empty.
        for (auto& s : TakeLog())
            if (s.rfind(L"WM_USER", 0) == 0) got.push_back(s);
        EXPECT_EQ(expected, got) << c.ptDown.x << " -> " << c.ptUp.x;
    }
}
