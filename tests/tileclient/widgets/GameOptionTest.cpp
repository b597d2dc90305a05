// CGameOption run modeless: the template's controls at their places, the
// four boxes shown from the switches (each box its own switch), clicks read
// back on OK, Cancel leaving the switches alone, and a screenshot.
#include "games/tileclient/GameOption.h"
#include "WidgetsTestUtil.h"

using namespace tilewidgets;

namespace {

// The helpers pass the four switches around as plain vectors in one fixed order, so the results of
// Switches and Boxes can be compared directly with each other and with a literal. A change to that
// order has to be made in Switches, SetSwitches and Boxes together, and in the rows of the tests.
class GameOptionTest : public WidgetTest {
protected:
    // The switches in the order music, sound, lookers-on, animation.
    static std::vector<int> Switches(const CGameOption& Dlg) {
        return {Dlg.m_bEnableMusic, Dlg.m_bEnableSound, Dlg.m_bAllowLookon, Dlg.m_bEnableAnimate};
    }
    // v must hold four values, as the indexes are not checked. Call this before Open, because the
    // boxes are expected to show the switches as they stood when the dialog was created.
    static void SetSwitches(CGameOption& Dlg, const std::vector<int>& v) {
        Dlg.m_bEnableMusic = (BYTE)v[0];
        Dlg.m_bEnableSound = (BYTE)v[1];
        Dlg.m_bAllowLookon = (BYTE)v[2];
        Dlg.m_bEnableAnimate = (BYTE)v[3];
    }
    // The boxes' states, same order.
    static std::vector<int> Boxes(CGameOption& Dlg) {
        std::vector<int> v;
        // The IDs follow the order of Switches. A state other than BST_CHECKED counts as 0.
        for (UINT uID : {IDC_OPTION_BG_MUSIC, IDC_OPTION_SOUND, IDC_OPTION_LOOKON, IDC_OPTION_ANIMATE})
            v.push_back(Dlg.IsDlgButtonChecked(uID) == BST_CHECKED ? 1 : 0);
        return v;
    }
    static void Open(CGameOption& Dlg) {
        ASSERT_TRUE(Dlg.Create(IDD_GAME_OPTION, nullptr));
        Dlg.ShowWindow(SW_SHOWNA);
        Dlg.UpdateWindow();
        zqtest::DrainMessages();
    }
    // BM_CLICK acts like a press and release of the mouse: an automatic check box toggles itself,
    // and a push button sends its click to the dialog. SendMessage returns once that is done; the
    // drain then handles what was posted meanwhile.
    static void Press(CGameOption& Dlg, UINT uID) {
        ::SendMessageW(Dlg.GetDlgItem(uID)->GetSafeHwnd(), BM_CLICK, 0, 0);
        zqtest::DrainMessages();
    }
};

}  // namespace

TEST_F(GameOptionTest, TemplateControls) {
    CGameOption Dlg;
    Open(Dlg);
    wchar_t szText[64];
    Dlg.GetWindowText(szText, 64);
    EXPECT_STREQ(L"游戏配置", szText);
    struct Control {
        UINT uID;
        const wchar_t* pszText;
        // Dialog units, written as left, top, left + width, top + height.
        RECT rcUnits;
        bool bCheckBox;
    } Controls[] = {
        {IDOK, L"确定", {28, 127, 28 + 46, 127 + 13}, false},
        {IDCANCEL, L"取消", {93, 127, 93 + 46, 127 + 13}, false},
        {IDC_OPTION_BG_MUSIC, L"允许背景音乐", {52, 42, 52 + 64, 42 + 10}, true},
        {IDC_OPTION_SOUND, L"允许声音效果", {52, 60, 52 + 64, 60 + 10}, true},
        {IDC_OPTION_LOOKON, L"允许旁观", {52, 80, 52 + 48, 80 + 10}, true},
        {IDC_OPTION_ANIMATE, L"允许动画", {52, 101, 52 + 48, 101 + 10}, true},
    };
    for (const Control& c : Controls) {
        CWnd* pItem = Dlg.GetDlgItem(c.uID);
        ASSERT_NE(nullptr, pItem) << c.uID;
        pItem->GetWindowText(szText, 64);
        EXPECT_STREQ(c.pszText, szText) << c.uID;
        // The dialog manager maps the place and the size each on its own.
        CRect rcPlace(c.rcUnits.left, c.rcUnits.top, c.rcUnits.left, c.rcUnits.top);
        // Starting at zero makes the mapped right and bottom the size in pixels. Mapping the whole
        // rectangle could round differently: with a base width of 7, Cancel's edges 93 and 139 map
        // to 163 and 243, 80 apart, while its width of 46 maps to 81.
        CRect rcSize(0, 0, c.rcUnits.right - c.rcUnits.left, c.rcUnits.bottom - c.rcUnits.top);
        Dlg.MapDialogRect(&rcPlace);
        Dlg.MapDialogRect(&rcSize);
        const CRect rcWant(rcPlace.TopLeft(), rcSize.Size());
        CRect rcItem;
        pItem->GetWindowRect(&rcItem);
        Dlg.ScreenToClient(&rcItem);
        EXPECT_EQ(rcWant.TopLeft(), rcItem.TopLeft()) << c.uID;
        // OK and Cancel are held only to their top left corner; the boxes must match in size and
        // type too.
        if (c.bCheckBox) {
            EXPECT_EQ(rcWant, rcItem) << c.uID;
            EXPECT_EQ((DWORD)BS_AUTOCHECKBOX, pItem->GetStyle() & BS_TYPEMASK) << c.uID;
        }
    }
    // The skin buttons are the dialog's OK and Cancel.
    EXPECT_EQ(Dlg.GetDlgItem(IDOK)->GetSafeHwnd(), Dlg.m_btOK.GetSafeHwnd());
    EXPECT_EQ(Dlg.GetDlgItem(IDCANCEL)->GetSafeHwnd(), Dlg.m_btCancel.GetSafeHwnd());
    // The region dialog's own close button, no minimise button.
    EXPECT_NE(nullptr, Dlg.GetDlgItem(CRgnDialog::IDC_RGN_CLOSE));
    EXPECT_EQ(nullptr, Dlg.GetDlgItem(CRgnDialog::IDC_RGN_MIN));
    // WS_CAPTION includes the border bits, so this rules out a system title bar and a plain border
    // alike.
    EXPECT_EQ(0u, Dlg.GetStyle() & WS_CAPTION);
}

TEST_F(GameOptionTest, UnsetSwitchesShowEveryBoxChecked) {
    CGameOption Dlg;
    // Checked before and after opening, so a failure tells a wrong default in the object from a
    // wrong transfer to the boxes.
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1}), Switches(Dlg));
    Open(Dlg);
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1}), Boxes(Dlg));
}

TEST_F(GameOptionTest, BoxesShowAndReturnTheSwitches) {
    // Clicks are pressed in turn, then uEnd closes the dialog. From 1,1,1,1, clicks on sound and
    // animation clear those two boxes, and OK stores 1,0,1,0. A box clicked twice goes 0, 1, 0 and
    // ends where it began.
    struct Case {
        const wchar_t* pszName;
        std::vector<int> Preset;
        std::vector<UINT> Clicks;
        UINT uEnd;
        std::vector<int> After;
    } Cases[] = {
        {L"music alone", {1, 0, 0, 0}, {}, IDOK, {1, 0, 0, 0}},
        {L"sound alone", {0, 1, 0, 0}, {}, IDOK, {0, 1, 0, 0}},
        {L"lookers-on alone", {0, 0, 1, 0}, {}, IDOK, {0, 0, 1, 0}},
        {L"animation alone", {0, 0, 0, 1}, {}, IDOK, {0, 0, 0, 1}},
        {L"OK reads each click into its switch", {1, 1, 1, 1}, {IDC_OPTION_SOUND, IDC_OPTION_ANIMATE}, IDOK, {1, 0, 1, 0}},
        {L"OK reads a box clicked twice", {0, 0, 0, 0}, {IDC_OPTION_BG_MUSIC, IDC_OPTION_LOOKON, IDC_OPTION_LOOKON}, IDOK,
         {1, 0, 0, 0}},
        {L"Cancel leaves the switches", {1, 0, 1, 0}, {IDC_OPTION_BG_MUSIC, IDC_OPTION_SOUND, IDC_OPTION_ANIMATE},
         IDCANCEL, {1, 0, 1, 0}},
        {L"the close button cancels", {0, 1, 0, 1}, {IDC_OPTION_LOOKON}, CRgnDialog::IDC_RGN_CLOSE, {0, 1, 0, 1}},
    };
    for (const Case& c : Cases) {
        CGameOption Dlg;
        SetSwitches(Dlg, c.Preset);
        Open(Dlg);
        // The rows with a single switch set would show a box wired to another box's switch here,
        // before a click is made.
        EXPECT_EQ(c.Preset, Boxes(Dlg)) << c.pszName;
        for (UINT uID : c.Clicks) Press(Dlg, uID);
        Press(Dlg, c.uEnd);
        EXPECT_EQ(c.After, Switches(Dlg)) << c.pszName;
        // IDCANCEL and the close button must both end with IDCANCEL; only OK gives IDOK.
        EXPECT_EQ(c.uEnd == IDOK ? IDOK : IDCANCEL, Dlg.m_nModalResult) << c.pszName;
        EXPECT_FALSE(Dlg.IsWindowVisible()) << c.pszName;
    }
}

TEST_F(GameOptionTest, Screenshot) {
    CGameOption Dlg;
    // Music and animation keep their default of 1, so the picture shows checked and cleared boxes
    // together.
    Dlg.m_bEnableSound = 0;
    Dlg.m_bAllowLookon = 0;
    Open(Dlg);
    EXPECT_FALSE(zqtest::SaveClientShot(Dlg.GetSafeHwnd(), L"tileclient_game_option").empty());
}
