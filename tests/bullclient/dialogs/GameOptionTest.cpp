// CGameOption run modeless: the template's controls at their places, the
// sound box shown from the setting and read back on OK, Cancel and the
// region dialog's close button leaving the setting alone, and a screenshot.
#include "games/bullclient/GameOption.h"
#include "DialogTestUtil.h"

using namespace bulldialogs;

namespace {

// Opens the option dialog modeless and works it with button clicks as a user would. The sound
// settings are public fields that must be set before Open, since the boxes take their state when
// the window is created, and they are read again after OK, Cancel or the close button. Each case
// uses a dialog of its own, so no tick or result carries over.
class GameOptionTest : public DialogTest {
protected:
    static void Open(CGameOption& Dlg) {
        ASSERT_TRUE(Dlg.Create(IDD_GAME_OPTION, nullptr));
        Dlg.ShowWindow(SW_SHOWNA);
        Dlg.UpdateWindow();
        zqtest::DrainMessages();
    }
};

}  // namespace

TEST_F(GameOptionTest, TemplateControls) {
    CGameOption Dlg;
    Open(Dlg);
    EXPECT_EQ(L"游戏配置", Title(Dlg));
    struct Control {
        UINT uID;
        const wchar_t* pszText;
        int x, y, cx, cy;
        bool bShown;
    } Controls[] = {
        {IDOK, L"确定", 31, 78, 46, 15, true},
        {IDCANCEL, L"取消", 98, 78, 46, 15, true},
        {IDC_ENABLE_SOUND, L"允许游戏声音", 52, 32, 72, 10, true},
        {IDC_ENABLE_BG_SOUND, L"允许背景声音", 52, 52, 72, 10, false},
    };
    for (const Control& c : Controls) {
        EXPECT_EQ(c.pszText, ItemText(Dlg, c.uID)) << c.uID;
        // The skin buttons keep the template's size.
        ExpectPlace(Dlg, c.uID, c.x, c.y, c.cx, c.cy);
        // The style bit is tested instead of IsWindowVisible, which would also depend on the
        // parent being shown.
        EXPECT_EQ(c.bShown, (Dlg.GetDlgItem(c.uID)->GetStyle() & WS_VISIBLE) != 0) << c.uID;
    }
    EXPECT_EQ((DWORD)BS_AUTOCHECKBOX, Dlg.GetDlgItem(IDC_ENABLE_SOUND)->GetStyle() & BS_TYPEMASK);
    EXPECT_EQ(Dlg.GetDlgItem(IDOK)->GetSafeHwnd(), Dlg.m_btOK.GetSafeHwnd());
    EXPECT_EQ(Dlg.GetDlgItem(IDCANCEL)->GetSafeHwnd(), Dlg.m_btCancel.GetSafeHwnd());
    EXPECT_NE(nullptr, Dlg.GetDlgItem(CRgnDialog::IDC_RGN_CLOSE));
    EXPECT_EQ(nullptr, Dlg.GetDlgItem(CRgnDialog::IDC_RGN_MIN));
    // WS_CAPTION is made of two bits, and zero means that neither the border nor the dialog frame
    // is there.
    EXPECT_EQ(0u, Dlg.GetStyle() & WS_CAPTION);
}

TEST_F(GameOptionTest, SoundShownAndReadBack) {
    struct Case {
        const wchar_t* pszName;
        BYTE cbSound, cbBGSound;
        std::vector<UINT> Clicks;
        UINT uEnd;
        BYTE cbSoundAfter, cbBGSoundAfter;
    } Cases[] = {
        {L"on, OK", 1, 1, {}, IDOK, 1, 1},
        {L"off, OK", 0, 1, {}, IDOK, 0, 1},
        {L"on, clicked off, OK", 1, 1, {IDC_ENABLE_SOUND}, IDOK, 0, 1},
        {L"off, clicked on, OK", 0, 0, {IDC_ENABLE_SOUND}, IDOK, 1, 0},
        {L"a value other than 1 shows unticked", 2, 2, {}, IDOK, 0, 0},
        {L"Cancel leaves the setting", 1, 1, {IDC_ENABLE_SOUND}, IDCANCEL, 1, 1},
        {L"Cancel leaves it off", 0, 1, {IDC_ENABLE_SOUND}, IDCANCEL, 0, 1},
        {L"the close button cancels", 1, 0, {IDC_ENABLE_SOUND}, CRgnDialog::IDC_RGN_CLOSE, 1, 0},
    };
    for (const Case& c : Cases) {
        CGameOption Dlg;
        Dlg.m_bEnableSound = c.cbSound;
        Dlg.m_bEnableBGSound = c.cbBGSound;
        Open(Dlg);
        // Only the value 1 gives a tick. The case with 2 in both fields opens unticked, and OK
        // then writes 0 to both.
        EXPECT_EQ(c.cbSound == 1 ? (UINT)BST_CHECKED : (UINT)BST_UNCHECKED, Dlg.IsDlgButtonChecked(IDC_ENABLE_SOUND))
            << c.pszName;
        // Each click toggles the automatic check box, so one click on a ticked box followed by OK
        // turns 1 into 0.
        for (UINT uID : c.Clicks) Click(Dlg, uID);
        Click(Dlg, c.uEnd);
        EXPECT_EQ(c.cbSoundAfter, Dlg.m_bEnableSound) << c.pszName;
        EXPECT_EQ(c.cbBGSoundAfter, Dlg.m_bEnableBGSound) << c.pszName;
        // The close button has its own control ID but must end with the same result as Cancel.
        EXPECT_EQ(c.uEnd == IDOK ? IDOK : IDCANCEL, Dlg.m_nModalResult) << c.pszName;
        // Ending a modeless dialog hides it without destroying it, so the fields and the result
        // can still be read.
        EXPECT_FALSE(Dlg.IsWindowVisible()) << c.pszName;
    }
}

TEST_F(GameOptionTest, Screenshot) {
    CGameOption Dlg;
    Open(Dlg);
    EXPECT_FALSE(zqtest::SaveClientShot(Dlg.GetSafeHwnd(), L"bullclient_game_option").empty());
}
