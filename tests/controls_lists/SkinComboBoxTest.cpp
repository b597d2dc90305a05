// Skin combo boxes: the drop button's frame for each state, as painted from
// the art of Controls; the hover of the edit part; the transparent combo's
// size and list size from its pictures; reflected notifications that still
// reach the owner.
#include "ListsTestUtil.h"
#include "controls/SkinComboBox.h"
#include "controls/res/resource.h"

using namespace liststest;

namespace {

// Which frame of the art's drop button the combo shows, or -1.
int ShownFrame(CComboBox& combo) {
    // Painting happens inside this call, so the capture below sees the combo's present state and
    // not what an earlier paint left on screen.
    combo.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    HBITMAP hArt = ::LoadBitmapW(GetSkinModule(), MAKEINTRESOURCEW(IDB_COMBO_BUTTON));
    // The capture has to hold pixels of its own, since the bitmap is deleted on the next line
    // while the comparison still reads it.
    zqtest::Capture art(hArt);
    ::DeleteObject(hArt);
    zqtest::Capture shown(combo.m_hWnd);
    CRect r;
    combo.GetClientRect(&r);
    // The button's picture is looked for 6 pixels inside a button as wide as the scroll bar thumb
    // plus one. With a client width of 150 and a thumb of 17 that gives x0 = 150 - 17 - 1 + 6 =
    // 138. A change to the combo's own button layout has to be made here too, or every state
    // reports -1.
    const int x0 = r.right - ::GetSystemMetrics(SM_CXHTHUMB) - 1 + 6, y0 = 7;
    // The art is one strip of five frames of equal width, so frame k starts at x = k * w.
    const int w = art.Width() / 5, h = art.Height();
    // A frame counts only when every pixel is equal, and bSame ends both inner loops at the first
    // difference. If two frames of the art were identical, the lower index would be reported.
    for (int k = 0; k < 5; ++k) {
        bool bSame = true;
        for (int y = 0; y < h && bSame; ++y)
            for (int x = 0; x < w && bSame; ++x) bSame = shown.At(x0 + x, y0 + y) == art.At(k * w + x, y);
        if (bSame) return k;
    }
    // No frame matched: the button was painted elsewhere, blended, or covered by something else.
    return -1;
}

// Owner window that handles the combo's notifications itself and logs them. It serves to show that
// a combo which reacts to its own reflected notifications does not swallow them.
class CSelParent : public CWnd {
public:
    bool CreateParent() {
        return CreateEx(0, nullptr, L"combo owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr) != FALSE;
    }

protected:
    afx_msg void OnSelChange() { Record(L"owner CBN_SELCHANGE"); }
    afx_msg void OnComboFocus() { Record(L"owner CBN_SETFOCUS"); }
    DECLARE_MESSAGE_MAP()
};

// The entries match control id 200 only, so the combo under this owner has to be created with that
// id.
BEGIN_MESSAGE_MAP(CSelParent, CWnd)
    ON_CBN_SELCHANGE(200, OnSelChange)
    ON_CBN_SETFOCUS(200, OnComboFocus)
END_MESSAGE_MAP()

}  // namespace

TEST(SkinComboBoxTest, ButtonFrameTable) {
    // The rows fix an order of precedence: disabled beats everything, then dropped beats hot. So
    // {true, true, true} gives 1 and not 3, and {false, true, true} gives 4. Frame 2 is not
    // expected in any row.
    struct { bool bEnabled, bDropped, bHot; int nFrame; } cases[] = {
        {true, false, false, 0}, {true, true, false, 1}, {true, false, true, 3}, {true, true, true, 1},
        {false, false, false, 4}, {false, true, true, 4},
    };
    // The frame choice is a plain function of three flags, so it is checked here without a window;
    // the next test checks that painting follows it.
    for (auto& c : cases)
        EXPECT_EQ(c.nFrame, ComboButtonFrame(c.bEnabled, c.bDropped, c.bHot))
            << c.bEnabled << c.bDropped << c.bHot;
}

TEST(SkinComboBoxTest, PaintsTheFrameOfEachState) {
    LoadSkinOnce();
    CSinkWnd parent;
    ASSERT_TRUE(parent.CreateSink(300, 200));
    // The parent is shown without being activated, and the real cursor then goes to a fixed place,
    // so that where it happened to be does not decide the first frame.
    parent.ShowWindow(SW_SHOWNA);
    ::SetCursorPos(1000, 700);
    CSkinComboBox combo;
    // For a combo with a drop-down the height of 200 covers the opened list as well, not just the
    // closed box.
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 10, 160, 200), &parent, 200));
    combo.AddString(L"第一");
    combo.AddString(L"第二");
    ASSERT_NE(nullptr, combo.GetComboEdit().m_hWnd) << "the edit child is subclassed";
    EXPECT_EQ(0, ShownFrame(combo)) << "normal";
    // Hovering the edit part lights the button at the next paint.
    combo.GetComboEdit().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    // The state is checked apart from the picture: if this holds and the next line fails, the
    // fault is in the painting and not in the tracking of the mouse.
    EXPECT_TRUE(combo.GetComboEdit().IsHovering());
    EXPECT_EQ(3, ShownFrame(combo)) << "edit hovered";
    // The leave message is sent by hand because the real cursor was never over the edit, so the
    // test does not wait for the system to notice a departure.
    combo.GetComboEdit().SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(0, ShownFrame(combo)) << "hover left";
    combo.ShowDropDown(TRUE);
    EXPECT_EQ(1, ShownFrame(combo)) << "dropped";
    combo.ShowDropDown(FALSE);
    combo.EnableWindow(FALSE);
    EXPECT_EQ(4, ShownFrame(combo)) << "disabled";
    // The message goes straight to the combo's window procedure. Real mouse input would not reach
    // a disabled window, so this is the only way to try the case.
    combo.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(4, ShownFrame(combo)) << "disabled whatever the mouse does";
}

TEST(SkinComboBoxTest, TransparentComboTakesItsBoxSize) {
    LoadSkinOnce();
    CSinkWnd parent;
    ASSERT_TRUE(parent.CreateSink(300, 200));
    CTransComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 160, 200), &parent, 200));
    COMBOBOXINFO before = {sizeof(before)};
    // Taken before the skin is applied: the list's expected size is worked out from the item area
    // the combo had then, and the list's handle is needed below.
    ASSERT_TRUE(combo.GetComboBoxInfo(&before));
    tagComboBoxAttr attr = {GetSkinModule(), RGB(255, 255, 255), L"BT_RADIO", L"BT_CHECK"};
    combo.SetSkinAttribute(attr);
    CRect rc;
    combo.GetWindowRect(&rc);
    EXPECT_EQ(70, rc.Width()) << "the box picture's width";
    CRect rcList;
    ::GetWindowRect(before.hwndList, &rcList);
    const CRect rcItem(before.rcItem);
    // The list is as wide as the old item area, not as the 70 pixels of the box picture.
    EXPECT_EQ(rcItem.Width(), rcList.Width());
    // Five item areas high, rounded by the list box to whole items.
    EXPECT_NEAR(rcItem.Height() * 5, rcList.Height(), rcItem.Height());
    EXPECT_NE(rcList.Height(), 0);
    // Asked for another size, it keeps the box's width.
    combo.SetWindowPos(nullptr, 0, 0, 200, 300, SWP_NOMOVE | SWP_NOZORDER);
    // The width of 200 asked for above must have been overruled by 70 while the call was being
    // handled. The height is left unchecked.
    combo.GetWindowRect(&rc);
    EXPECT_EQ(70, rc.Width());
}

TEST(SkinComboBoxTest, EditableTransparentComboHasATransparentEdit) {
    LoadSkinOnce();
    CSinkWnd parent;
    ASSERT_TRUE(parent.CreateSink(300, 200));
    CTransComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 10, 160, 200), &parent, 200));
    ASSERT_NE(nullptr, combo.GetComboEdit().m_hWnd);
    // The surface starts out OPAQUE, so finding TRANSPARENT afterwards proves that the handler set
    // it.
    Surface target(4, 4);
    ::SetBkMode(target.hdc(), OPAQUE);
    // The message goes to the combo because the edit is the combo's child, and a control asks its
    // direct parent for its colours.
    HBRUSH hBrush = (HBRUSH)combo.SendMessage(WM_CTLCOLOREDIT, (WPARAM)target.hdc(),
                                              (LPARAM)combo.GetComboEdit().m_hWnd);
    EXPECT_EQ(TRANSPARENT, ::GetBkMode(target.hdc()));
    EXPECT_EQ((HBRUSH)::GetStockObject(NULL_BRUSH), hBrush);
}

// The combo repaints on its reflected notifications and its owner still
// gets them.
TEST(SkinComboBoxTest, ReflectedNotificationsReachTheOwner) {
    LoadSkinOnce();
    CSelParent parent;
    ASSERT_TRUE(parent.CreateParent());
    CTransComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 160, 200), &parent, 200));
    // The update region has to be empty before the notification is sent, or the check for an
    // update rectangle below would pass on the damage left from creation.
    combo.UpdateWindow();
    combo.ValidateRect(nullptr);
    TakeLog();
    // Sent to the parent just as a combo box sends it, with its id and code in wParam and its
    // handle in lParam. The parent has to hand it back to the combo and still run its own handler.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(200, CBN_SELCHANGE), (LPARAM)combo.m_hWnd);
    EXPECT_EQ(Lines({L"owner CBN_SELCHANGE"}), TakeLog());
    CRect rcUpdate;
    EXPECT_TRUE(combo.GetUpdateRect(&rcUpdate)) << "the combo invalidated itself";
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(200, CBN_SETFOCUS), (LPARAM)combo.m_hWnd);
    EXPECT_EQ(Lines({L"owner CBN_SETFOCUS"}), TakeLog());
    // An empty update region here means the repaint was already finished within the notification,
    // unlike the selection change, which leaves the combo invalid until the next paint.
    EXPECT_FALSE(combo.GetUpdateRect(&rcUpdate)) << "focus changes repaint at once";
}
