// The lobby's small dialogs run modally and answered by script: system
// options, table rules, the about box and the quit prompt, each saved as a
// screenshot under build/screenshots.
#include "hall/frame/DlgAbout.h"
#include "hall/frame/DlgControlBar.h"
#include "hall/frame/DlgQuitPrompt.h"
#include "hall/frame/DlgSystemOption.h"
#include "hall/frame/DlgTableRule.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/HallPictures.h"
#include "hall/frame/SystemOption.h"
#include "CardHallTestUtil.h"
#include "doubles/LobbyDoubles.h"
#include "support/GlassPixels.h"
#include "support/MessageTrace.h"
#include "support/TitleButtonPixels.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

using lobbytest::ClickControl;
using lobbytest::ModalScript;
using lobbytest::U8;
// One string per event, in the order they happened; traced window messages and logged service
// calls are both compared in this form.
typedef std::vector<std::wstring> Lines;

namespace {

// A visible, top-level main window for the dialogs' parent and for the
// top-most choice.
class DialogTest : public ::testing::Test {
protected:
    // The log is emptied last, so that a test does not see entries left by an earlier test or by
    // creating the main window.
    void SetUp() override {
        ASSERT_TRUE(m_Main.CreateEx(0, nullptr, L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
        // MFC code that asks for the application's main window gets m_Main from here on, in place
        // of whatever was set before.
        AfxGetApp()->m_pMainWnd = &m_Main;
        zqtest::TakeLog();
    }
    // The application's pointer is cleared before the window is destroyed, so nothing can reach a
    // dead window through it.
    void TearDown() override {
        AfxGetApp()->m_pMainWnd = nullptr;
        m_Main.DestroyWindow();
    }
    CWnd m_Main;
    // Collects the hints the code under test raises. Take() hands over what has gathered, which is
    // how the table rule cases read their refusals.
    lobbytest::ScriptedHints m_Hints;
};

// The glass dialog's own picture of itself.
void SaveGlassShot(CGlassDialogBase* pDialog, const wchar_t* pszName) {
    // The picture is saved straight from the dialog's DIB section, so the composition is brought
    // up to date first.
    pDialog->Refresh();
    EXPECT_FALSE(zqtest::SaveBitmapShot(pDialog->m_hDIBSection, pszName).empty());
}

// Each case sets the global options, opens the dialog and lets the script compare the shown
// controls, apply the case's change and click the ending control. What the globals hold after
// DoModal() is then compared with the stored values of the case.
TEST_F(DialogTest, SystemOptionShowsAndStoresTheFiveOptions) {
    struct Case {
        const char* name;
        int nAcountsRule, nInviteMode;
        bool bTopMost, bAutoRun, bHide;
        // Radio buttons expected to be on. Account rules 1 to 3 belong to 1065 to 1067 and invite
        // modes 1 to 3 to 1083 to 1085, so rule 2 shows as 1066 and mode 2 as 1084.
        UINT uShownAccount, uShownInvite;
        // Runs inside the open dialog after the shown state was compared; null where the case
        // leaves the controls alone.
        std::function<void(CDlgSystemOption&)> change;
        // The control clicked to end the dialog. IDOK stores; IDCANCEL and the close button 1116
        // both have to come back as IDCANCEL.
        int nEnd;
        // Expected globals after the dialog. For a cancelled case they repeat the starting values,
        // even when a control was changed.
        int nStoredRule, nStoredInvite;
        bool bStoredTopMost, bStoredAutoRun, bStoredHide;
    };
    // In the first case rule 7 falls back to the first choice and mode 0 to the last. Nothing is
    // changed before OK, yet the globals end as 1 and 3, so the corrected values are what gets
    // written back.
    const Case cases[] = {
        {"out-of-range values show the first and the last choice", 7, 0, false, false, false, 1065, 1085, nullptr, IDOK, 1,
         3, false, false, false},
        {"stored values show their choices", 2, 2, true, true, true, 1066, 1084, nullptr, IDOK, 2, 2, true, true, true},
        {"the safe hint label selects saving the password", 1, 1, false, false, false, 1065, 1083,
         [](CDlgSystemOption& Dlg) {
             // This is the notification a static control sends its parent when clicked: the code
             // in the high word, the label's handle in lParam. The label has to move the rule from
             // 1 to 3, the choice of 1067.
             Dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1124, STN_CLICKED), (LPARAM)Dlg.GetDlgItem(1124)->GetSafeHwnd());
             Dlg.GetCheck(1085).ChangeStatusCheck();
             // 1069 is the opposite of 1102 and is already on here, because hiding starts as
             // false. Changing it again must not turn hiding on, so false is expected in the
             // globals.
             Dlg.GetCheck(1069).ChangeStatusCheck();
         },
         IDOK, 3, 3, false, false, false},
        {"checks toggled, radios moved", 3, 3, true, false, false, 1067, 1085,
         [](CDlgSystemOption& Dlg) {
             // Starting from top-most on and the other two off, these three calls flip all of
             // them. 1083 then moves the invite mode from 3 to 1, while the account rule stays at
             // 3.
             Dlg.GetCheck(1101).ChangeStatusCheck();
             Dlg.GetCheck(1100).ChangeStatusCheck();
             Dlg.GetCheck(1102).ChangeStatusCheck();
             Dlg.GetCheck(1083).ChangeStatusCheck();
         },
         IDOK, 3, 1, false, true, true},
        {"cancel keeps everything", 2, 2, true, true, false, 1066, 1084,
         [](CDlgSystemOption& Dlg) { Dlg.GetCheck(1101).ChangeStatusCheck(); }, IDCANCEL, 2, 2, true, true, false},
        {"the close button cancels", 2, 2, false, false, false, 1066, 1084,
         [](CDlgSystemOption& Dlg) { Dlg.GetCheck(1067).ChangeStatusCheck(); }, 1116, 2, 2, false, false, false},
    };
    // The pixel checks and the screenshot need one pass; the first case does them, as it has no
    // change of its own.
    bool bShot = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The globals must be in place before the dialog opens, because it fills its controls from
        // them. The main window is also put into the matching top-most state, so that the last
        // check of the loop can tell a changed state from a kept one.
        g_SystemOption.m_nAcountsRule = c.nAcountsRule;
        g_SystemOption.m_nInviteMode = c.nInviteMode;
        g_SystemOption.m_bWndTopMost = c.bTopMost;
        g_SystemOption.m_bAutoRun = c.bAutoRun;
        g_SystemOption.m_bHideToTaryIcon = c.bHide;
        ::SetWindowPos(m_Main.GetSafeHwnd(), c.bTopMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        CDlgSystemOption Dlg(&m_Main);
        INT_PTR nResult = -2;
        // The script has to exist before DoModal(), which does not return until the dialog has
        // ended. It captures by reference, so the dialog and the case must outlive it.
        ModalScript Script([&](HWND hDlg) {
            // The buffer is static because the inner lambda returns a pointer to it; a local array
            // would be gone before the comparison.
            EXPECT_STREQ(L"系统设置", [&] { static wchar_t sz[32]; ::GetWindowTextW(hDlg, sz, 32); return sz; }());
            // Comparing all three buttons of a group also proves that the other two are off.
            for (UINT uID : {1065u, 1066u, 1067u}) EXPECT_EQ(uID == c.uShownAccount, Dlg.GetCheck(uID).GetCheckStatus()) << uID;
            for (UINT uID : {1083u, 1084u, 1085u}) EXPECT_EQ(uID == c.uShownInvite, Dlg.GetCheck(uID).GetCheckStatus()) << uID;
            EXPECT_EQ(c.bTopMost, Dlg.GetCheck(1101).GetCheckStatus());
            EXPECT_EQ(c.bAutoRun, Dlg.GetCheck(1100).GetCheckStatus());
            EXPECT_EQ(c.bHide, Dlg.GetCheck(1102).GetCheckStatus());
            // Hiding to the tray is shown by a pair of boxes, 1102 for yes and 1069 for no, so
            // exactly one of them is on.
            EXPECT_EQ(!c.bHide, Dlg.GetCheck(1069).GetCheckStatus());
            CRect rc;
            Dlg.GetCheck(1083).GetWindowRect(&rc);
            // GetWindowRect() gives screen coordinates; the expected corner is measured from the
            // dialog's client area.
            Dlg.ScreenToClient(&rc);
            EXPECT_EQ(CPoint(30, 399), rc.TopLeft());
            if (c.change) c.change(Dlg);
            if (!bShot) {
                // The composition holds the title and every control.
                CRect rcClient;
                Dlg.GetClientRect(&rcClient);
                // The title's strip ends at the close button or 50 pixels before the right edge,
                // whichever comes first, so the button's pixels are not counted as title text.
                const int nTitleRight = std::min<int>(rcClient.Width() - 50, zqtest::ChildRect(hDlg, 1116).left);
                // The result is a number of pixels that differ from the bare background. More than
                // 40 in the strip means that some title text was drawn.
                EXPECT_GT(zqtest::ComposedOverBackground(Dlg, CRect(86, 33, nTitleRight, 61)), 40);
                const auto faults = zqtest::TitleBandFaults(Dlg, rcClient.Width(), 170, nTitleRight - 4, RGB(45, 52, 60));
                EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first " << (faults.empty() ? std::string() : faults[0]);
                for (UINT uID : {(UINT)IDOK, (UINT)IDCANCEL, 1116u}) {
                    // A button picture covers most of its rectangle, so over half of the area has
                    // to differ. The boxes and labels below are mostly background and get lower
                    // limits.
                    const RECT rc = zqtest::ChildRect(hDlg, uID);
                    EXPECT_GT(zqtest::ComposedOverBackground(Dlg, rc), zqtest::Area(rc) / 2) << uID;
                }
                // Check and radio boxes: their mark and text over the dialog's ground.
                for (UINT uID : {1100u, 1101u, 1102u, 1069u, 1065u, 1066u, 1067u, 1083u, 1084u, 1085u}) {
                    const RECT rc = zqtest::ChildRect(hDlg, uID);
                    EXPECT_GT(zqtest::ComposedOverBackground(Dlg, rc), zqtest::Area(rc) / 4) << uID;
                }
                // The labels are filled with the background's own colour: only their text differs.
                for (UINT uID : {1118u, 1119u, 1120u, 1121u, 1122u, 1123u, 1124u}) {
                    const RECT rc = zqtest::ChildRect(hDlg, uID);
                    EXPECT_GT(zqtest::ComposedOverBackground(Dlg, rc), 20) << uID;
                }
                SaveGlassShot(&Dlg, L"cardhall_system_option");
                bShot = true;
            }
            // This ends the modal loop and must stay the last step of the script, since the checks
            // above need a living window.
            ClickControl(hDlg, c.nEnd);
        }, !bShot);
        nResult = Dlg.DoModal();
        EXPECT_TRUE(Script.Ran());
        // The close button's own number, 1116, must not come out of DoModal(); it counts as a
        // cancel.
        EXPECT_EQ(c.nEnd == IDOK ? IDOK : IDCANCEL, nResult);
        EXPECT_EQ(c.nStoredRule, g_SystemOption.m_nAcountsRule);
        EXPECT_EQ(c.nStoredInvite, g_SystemOption.m_nInviteMode);
        EXPECT_EQ(c.bStoredTopMost, g_SystemOption.m_bWndTopMost);
        EXPECT_EQ(c.bStoredAutoRun, g_SystemOption.m_bAutoRun);
        EXPECT_EQ(c.bStoredHide, g_SystemOption.m_bHideToTaryIcon);
        // OK applies the top-most choice to the main window at once.
        bool bTopMostNow = (::GetWindowLongW(m_Main.GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        // After a cancel the window must still be in the state set at the top of the loop,
        // whatever the box showed when the dialog closed.
        EXPECT_EQ(c.nEnd == IDOK ? c.bStoredTopMost : c.bTopMost, bTopMostNow);
    }
}

// Each case types its strings into the open dialog and clicks OK. An accepted case is checked
// through the two records and the global option, a refused one through the hint and the untouched
// values.
TEST_F(DialogTest, TableRuleValidatesAndStoresTheRules) {
    struct Case {
        const char* name;
        // Whether the dialog gets the two option records. Without them it can store nothing but
        // the global options.
        bool bRecords;
        const wchar_t *pszWin, *pszFlee, *pszLess, *pszMax, *pszPassword;
        bool bLimitScore, bPassword;
        const wchar_t* pszRefusal;  // null: accepted
        // Rates are kept in hundredths of a percent: \"3.5\" becomes 350, \"100\" becomes 10000,
        // and \"12.345\" becomes 1234 because the third decimal is dropped, not rounded.
        WORD wWin, wFlee;
        INT lLess, lMax;
    };
    const wchar_t kScore[] = L"积分限制范围参数不正确，请正确设置积分限制范围！";
    const wchar_t kPassword[] = L"桌子携带密码没有设置，请输入设置桌子携带密码！";
    const wchar_t kRate[] = L"胜率和逃跑率的范围是 0 到 100，请正确设置！";
    // The range of the scores counts only while the limit is on: 1000 to 1000 is then refused, yet
    // 2000 to 1000 is stored with the limit off. Text such as \"12a\" is refused even with the
    // limit off. The four numbers at the end of a refused case are not looked at.
    const Case cases[] = {
        {"equal scores with the limit on", true, L"0", L"0", L"1000", L"1000", L"", true, false, kScore, 0, 0, 0, 0},
        {"minimum above maximum, limit off", true, L"0", L"0", L"2000", L"1000", L"", false, false, nullptr, 0, 0, 2000, 1000},
        {"password checked but empty", true, L"0", L"0", L"0", L"0", L"", false, true, kPassword, 0, 0, 0, 0},
        {"password unchecked and empty", true, L"0", L"0", L"0", L"0", L"", false, false, nullptr, 0, 0, 0, 0},
        {"three decimals are cut", true, L"12.345", L"3.5", L"-10", L"10", L"pw", true, true, nullptr, 1234, 350, -10, 10},
        {"a hundred percent stays a hundred", true, L"100", L"100.00", L"0", L"0", L"", false, false, nullptr, 10000, 10000, 0, 0},
        {"above a hundred", true, L"100.01", L"0", L"0", L"0", L"", false, false, kRate, 0, 0, 0, 0},
        {"not a number", true, L"1e2", L"0", L"0", L"0", L"", false, false, kRate, 0, 0, 0, 0},
        {"a negative rate", true, L"0", L"-1", L"0", L"0", L"", false, false, kRate, 0, 0, 0, 0},
        {"a score that is not a number", true, L"0", L"0", L"12a", L"0", L"", false, false, kScore, 0, 0, 0, 0},
        {"no room: only the global options", false, L"50", L"5", L"1", L"2", L"", false, false, nullptr, 0, 0, 0, 0},
    };
    bool bShot = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagKindOption Kind;
        tagServerOption Server;
        // The starting values differ from what the cases store, so a record that was written can
        // be told from one that was left alone.
        Kind.wWinRate = 2500;
        Kind.wFleeRate = 1000;
        Kind.lLessScore = -5;
        Kind.lMaxScore = 500;
        Kind.bLimitWin = true;
        Server.bPassword = false;
        lstrcpyW(Server.szPassword, L"");
        // A copy to compare with, since an accepted dialog writes its values into Kind itself.
        tagKindOption KindBefore = Kind;
        g_SystemOption.m_bCheckSameIP = false;
        CDlgTableRule Dlg(&m_Main);
        // This has to precede DoModal(), because the controls are filled from the records when the
        // dialog opens. The dialog later writes through these pointers, so both records must
        // outlive it.
        if (c.bRecords) Dlg.SetOptionRecords(&Server, &Kind);
        // Drops hints of earlier cases; the count of exactly one below depends on it.
        m_Hints.Take();
        ModalScript Script([&](HWND hDlg) {
            wchar_t sz[32];
            ::GetDlgItemTextW(hDlg, 1062, sz, 32);
            // The stored 2500 hundredths show as 25.00; without records the fields start from
            // zero.
            EXPECT_STREQ(c.bRecords ? L"25.00" : L"0.00", sz);
            ::GetDlgItemTextW(hDlg, 1063, sz, 32);
            EXPECT_STREQ(c.bRecords ? L"-5" : L"0", sz);
            EXPECT_EQ(c.bRecords, Dlg.m_ckWinRate.GetCheckStatus());
            ::SetDlgItemTextW(hDlg, 1062, c.pszWin);
            ::SetDlgItemTextW(hDlg, 1054, c.pszFlee);
            ::SetDlgItemTextW(hDlg, 1063, c.pszLess);
            ::SetDlgItemTextW(hDlg, 1087, c.pszMax);
            ::SetDlgItemTextW(hDlg, 1004, c.pszPassword);
            Dlg.m_ckScore.SetToChecked(c.bLimitScore);
            Dlg.m_ckPassword.SetToChecked(c.bPassword);
            // Turned on in each case while the global starts as false, so the global alone shows
            // whether OK went through.
            Dlg.m_ckSameIP.SetToChecked(true);
            if (!bShot) {
                ::UpdateWindow(hDlg);
                zqtest::SaveClientShot(hDlg, L"cardhall_table_rule");
                bShot = true;
            }
            ClickControl(hDlg, IDOK);
            // A refusal keeps the dialog open: cancel it then.
            if (c.pszRefusal != nullptr) {
                EXPECT_TRUE(::IsWindow(hDlg));
                // Without this second click DoModal() would not return, because the refused dialog
                // is still running its loop.
                ClickControl(hDlg, IDCANCEL);
            }
        }, !bShot);
        INT_PTR nResult = Dlg.DoModal();
        EXPECT_TRUE(Script.Ran());
        std::vector<lobbytest::HintCall> hints = m_Hints.Take();
        if (c.pszRefusal != nullptr) {
            EXPECT_EQ(IDCANCEL, nResult);
            // An assertion, because the lines below index the first hint and must not run on an
            // empty list.
            ASSERT_EQ(1u, hints.size());
            EXPECT_EQ(c.pszRefusal, hints[0].text);
            EXPECT_EQ(30u, hints[0].seconds);
            EXPECT_EQ((UINT)MB_ICONINFORMATION, hints[0].type);
            // A refusal stores nothing at all: one bad field also holds back the good ones and the
            // global option.
            EXPECT_EQ(KindBefore.wWinRate, Kind.wWinRate);
            EXPECT_EQ(KindBefore.lMaxScore, Kind.lMaxScore);
            EXPECT_FALSE(g_SystemOption.m_bCheckSameIP);
            continue;
        }
        EXPECT_EQ(IDOK, nResult);
        EXPECT_TRUE(hints.empty());
        EXPECT_TRUE(g_SystemOption.m_bCheckSameIP);
        if (!c.bRecords) {
            // The global option was stored just above, yet a record the dialog was never given
            // keeps its old value.
            EXPECT_EQ(KindBefore.wWinRate, Kind.wWinRate);
            continue;
        }
        EXPECT_EQ(c.wWin, Kind.wWinRate);
        EXPECT_EQ(c.wFlee, Kind.wFleeRate);
        EXPECT_EQ(c.lLess, Kind.lLessScore);
        EXPECT_EQ(c.lMax, Kind.lMaxScore);
        EXPECT_EQ(c.bLimitScore, Kind.bLimitScore);
        EXPECT_EQ(c.bPassword, Server.bPassword);
        EXPECT_STREQ(c.pszPassword, Server.szPassword);
    }
    // The stored rate shows again with two decimals.
    tagKindOption Kind;
    tagServerOption Server;
    Kind.wWinRate = 1234;
    CDlgTableRule Again(&m_Main);
    Again.SetOptionRecords(&Server, &Kind);
    // Filled inside the script, so the comparison at the end also fails if the script never ran.
    std::wstring shown;
    ModalScript Script([&](HWND hDlg) {
        wchar_t sz[32];
        ::GetDlgItemTextW(hDlg, 1062, sz, 32);
        shown = sz;
        ClickControl(hDlg, IDCANCEL);
    });
    Again.DoModal();
    EXPECT_EQ(L"12.34", shown);
}

TEST_F(DialogTest, AboutShowsTheLobbyVersionAndRecoloursTheLinks) {
    // The number passed in becomes the third part of the version; the other parts are fixed.
    EXPECT_STREQ(L"Korvel游戏大厅 1.1.10.0", CDlgAbout::FormatVersionText(10));
    EXPECT_STREQ(L"Korvel游戏大厅 1.1.11.0", CDlgAbout::FormatVersionText(11));
    CDlgAbout Dlg(&m_Main);
    ModalScript Script([&](HWND hDlg) {
        wchar_t sz[32];
        ::GetWindowTextW(hDlg, sz, 32);
        EXPECT_STREQ(L"关于Korvel", sz);
        CRect rc;
        ::GetClientRect(hDlg, &rc);
        EXPECT_EQ(400, rc.Width());  // the picture's size
        EXPECT_EQ(260, rc.Height());
        // The rounded region follows the picture's size, not the template's.
        HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
        // GetWindowRgn() copies into a region that already exists, which is why an empty one is
        // made first. ERROR would mean that the window has no region set.
        ASSERT_NE(ERROR, ::GetWindowRgn(hDlg, hRgn));
        RECT rcBox = {};
        ::GetRgnBox(hRgn, &rcBox);
        ::DeleteObject(hRgn);
        // This compares the bounding box of the region, not the shape of its corners.
        EXPECT_EQ(CRect(0, 0, 400, 260), CRect(rcBox));
        ::GetDlgItemTextW(hDlg, 1127, sz, 32);
        // The text and the address of the link are both taken from the lobby's settings, not from
        // the dialog template.
        EXPECT_STREQ(g_GlobalUnits.GetSettings().szAboutLinkText, sz);
        EXPECT_STREQ(g_GlobalUnits.GetSettings().szAboutSite, Dlg.m_HyperLink.GetHyperLinkUrl());
        ::UpdateWindow(hDlg);
        zqtest::SaveClientShot(hDlg, L"cardhall_about");
        ClickControl(hDlg, IDOK);
    }, true);
    EXPECT_EQ(IDOK, Dlg.DoModal());
    EXPECT_TRUE(Script.Ran());
    // The shared attribute keeps the about box's colours for later links.
    CSkinHyperLinkAttribute* pAttribute = CSkinHyperLink::GetSkinAttribute();
    EXPECT_EQ(RGB(0, 74, 126), pAttribute->m_crNormalText);
    EXPECT_EQ(RGB(0, 74, 126), pAttribute->m_crHoverText);
    EXPECT_EQ(RGB(0, 74, 126), pAttribute->m_crVisitedText);
}

// The about box and the table rules have a close button at the top right of
// their title band; it cancels: the table rules store nothing.
TEST_F(DialogTest, CloseButtonsOfTheAboutBoxAndTheTableRules) {
    enum { About, TableRule };
    for (int nDialog : {About, TableRule}) {
        SCOPED_TRACE(nDialog == About ? "about" : "table rules");
        tagKindOption Kind;
        tagServerOption Server;
        Kind.wWinRate = 2500;
        Server.bPassword = false;
        lstrcpyW(Server.szPassword, L"");
        g_SystemOption.m_bCheckSameIP = false;
        CDlgAbout AboutBox(&m_Main);
        CDlgTableRule Rules(&m_Main);
        Rules.SetOptionRecords(&Server, &Kind);
        // Both dialogs are constructed in each pass, but just the one chosen here is run.
        CDialog& Dlg = nDialog == About ? static_cast<CDialog&>(AboutBox) : static_cast<CDialog&>(Rules);
        // Created inside the script, once there is a window to hook, but kept out here because
        // WM_DESTROY arrives after the script has returned and the trace is read after DoModal().
        std::unique_ptr<zqtest::MessageTrace> pTrace;
        ModalScript Script([&](HWND hDlg) {
            ::SetCursorPos(0, 0);
            if (nDialog == TableRule) {
                ::SetDlgItemTextW(hDlg, 1062, L"50");
                // Together with the typed rate of 50 this gives the dialog something to store, so
                // the unchanged values at the end prove that the close button dropped it.
                Rules.m_ckSameIP.SetToChecked(true);
            }
            ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            CRect rcClient;
            ::GetClientRect(hDlg, &rcClient);
            HWND hClose = ::GetDlgItem(hDlg, CRgnDialog::IDC_RGN_CLOSE);
            ASSERT_NE(nullptr, hClose);
            const RECT rcClose = zqtest::ChildRect(hDlg, CRgnDialog::IDC_RGN_CLOSE);
            // The button keeps 5 pixels from the right edge and 4 from the top. In the about box,
            // 400 wide, its right edge is therefore at 395.
            EXPECT_EQ(CPoint(rcClient.Width() - 5 - (rcClose.right - rcClose.left), 4), CRect(rcClose).TopLeft());
            zqtest::Capture Shot(hDlg);
            HBITMAP hStrip = zqtest::LoadCloseStrip();
            ASSERT_NE(nullptr, hStrip);
            // The ground: the about box's picture, the table rules' region
            // dialog background.
            zqtest::Surface Back(rcClient.Width(), rcClient.Height(), RGB(216, 222, 227));
            // The ground is drawn a second time, without the button, so that the pixels showing
            // through the button's transparent parts can be compared with what should lie beneath.
            if (nDialog == About)
                AboutBox.m_ImageBack.DrawImage(CDC::FromHandle(Back.hdc()), 0, 0);
            else
                Rules.DrawViewBack(CDC::FromHandle(Back.hdc()), rcClient.Width(), rcClient.Height());
            const auto Faults =
                zqtest::KeyedButtonFaults(Shot, rcClose, hStrip, [&](int x, int y) { return Back.At(x, y); });
            ::DeleteObject(hStrip);
            EXPECT_TRUE(Faults.empty()) << Faults.size() << " faults, first " << (Faults.empty() ? "" : Faults[0]);
            pTrace.reset(new zqtest::MessageTrace(hDlg, {WM_COMMAND, WM_CLOSE, WM_DESTROY}));
            ::SendMessageW(hClose, BM_CLICK, 0, 0);
        }, true);
        EXPECT_EQ(IDCANCEL, Dlg.DoModal());
        ASSERT_TRUE(Script.Ran());
        ASSERT_TRUE(pTrace != nullptr && pTrace->IsHooked());
        // The button's own command becomes WM_CLOSE, which becomes the command 2, IDCANCEL, before
        // the window goes. The button thus takes the same way out as closing the window.
        EXPECT_EQ((Lines{L"WM_COMMAND 800 0", L"WM_CLOSE", L"WM_COMMAND 2 0", L"WM_DESTROY"}), pTrace->Take());
        pTrace.reset();
        EXPECT_EQ(2500, Kind.wWinRate);
        EXPECT_FALSE(g_SystemOption.m_bCheckSameIP);
    }
}

// The quit prompt's answers, each on a prompt of its own in this process.
TEST_F(DialogTest, QuitPromptAnswers) {
    struct Case {
        const char* name;
        UINT uClick;  // 0: the Escape key
        INT_PTR nResult;
        // Log entries the answer has to cause, in order; empty where nothing but the prompt itself
        // may react.
        Lines calls;
    };
    // Logging off returns IDCANCEL just as staying does, so the result cannot tell the two apart.
    // The logged calls and the cleared user do that.
    const Case cases[] = {
        {"quit", 1117, IDOK, {}},
        {"stay", 1118, IDCANCEL, {}},
        {"close mark", 1119, IDCANCEL, {}},
        {"escape", 0, IDCANCEL, {}},
        {"log off", 1116, IDCANCEL, {L"reset tasks", L"plaza show logon"}},
    };
    // Neither double is named again below. Declared first, they outlive the bar, the page and each
    // prompt.
    lobbytest::CFakeFactory Factory;
    lobbytest::CRecordingServices Services;
    CDlgControlBar Bar;
    ASSERT_TRUE(Bar.Create(IDD_CONTROL_BAR, &m_Main));
    lobbytest::CFakePlaza Plaza;
    ASSERT_TRUE(Plaza.CreatePage(&m_Main));
    // The prompt is given just the main window; the page that must show the logon again is
    // attached to the bar here.
    Bar.SetPlazaPage(&Plaza);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Done for each prompt, because the log off case clears the user.
        lobbytest::SetLoggedOn(true);
        zqtest::TakeLog();
        CDlgQuitPrompt Dlg(&m_Main);
        ModalScript Script([&](HWND hDlg) {
            wchar_t sz[32];
            ::GetWindowTextW(hDlg, sz, 32);
            EXPECT_STREQ(L"温馨提示", sz);
            EXPECT_NE(0, ::GetWindowLongW(hDlg, GWL_STYLE) & WS_SYSMENU);
            const RECT rcLogoff = zqtest::ChildRect(hDlg, 1116), rcQuit = zqtest::ChildRect(hDlg, 1117),
                       rcStay = zqtest::ChildRect(hDlg, 1118), rcClose = zqtest::ChildRect(hDlg, 1119);
            const int w = rcLogoff.right - rcLogoff.left;
            // The three buttons stand in a row from x = 10 with gaps of 3 pixels. With a width of
            // 100 they would start at 10, 113 and 216.
            EXPECT_EQ(CPoint(10, 131), CRect(rcLogoff).TopLeft());
            EXPECT_EQ(CPoint(w + 13, 131), CRect(rcQuit).TopLeft());
            EXPECT_EQ(CPoint(2 * w + 16, 131), CRect(rcStay).TopLeft());
            EXPECT_EQ(CPoint(399 - (rcClose.right - rcClose.left), 26), CRect(rcClose).TopLeft());
            // Each button is one frame of its strip, and the composition
            // holds the title, the question and every button.
            struct {
                UINT uID;
                UINT uPicture;
            } const kButtons[] = {{1116, 62}, {1117, 63}, {1118, 65}, {1119, 64}};
            for (const auto& b : kButtons) {
                SCOPED_TRACE(b.uID);
                BITMAP bm = {};
                // Loaded to learn its size. GetObjectW() copies the dimensions into bm, so the
                // bitmap can be deleted at once.
                HBITMAP hStrip = ::LoadBitmapW(GetHallResInstance(), MAKEINTRESOURCEW(GetHallBitmapID(b.uPicture)));
                ASSERT_NE(nullptr, hStrip);
                ::GetObjectW(hStrip, sizeof(bm), &bm);
                ::DeleteObject(hStrip);
                const RECT rc = zqtest::ChildRect(hDlg, b.uID);
                // The strip holds five frames side by side, so a strip 500 wide would give a
                // button 100 wide.
                EXPECT_EQ(CSize(bm.bmWidth / 5, bm.bmHeight), CRect(rc).Size());
                EXPECT_GT(zqtest::ComposedOverBackground(Dlg, rc), zqtest::Area(rc) / 2);
            }
            CRect rcClient;
            ::GetClientRect(hDlg, &rcClient);
            // The title left of the close mark, and the question.
            const int nTitleRight = std::min<int>(rcClient.Width() - 50, rcClose.left);
            EXPECT_GT(zqtest::ComposedOverBackground(Dlg, CRect(86, 33, nTitleRight, 61)), 40);
            const auto faults = zqtest::TitleBandFaults(Dlg, rcClient.Width(), 170, nTitleRight - 4, RGB(45, 52, 60));
            EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first " << (faults.empty() ? std::string() : faults[0]);
            EXPECT_GT(zqtest::ComposedOverBackground(Dlg, CRect(40, 85, rcClient.Width() - 20, 110)), 80);
            if (c.uClick == 1117) SaveGlassShot(&Dlg, L"cardhall_quit_prompt");
            if (c.uClick != 0) {
                ClickControl(hDlg, c.uClick);
            } else {
                // Escape belongs to no control, so the key message is built by hand and given to
                // the dialog's keyboard handling, which turns it into IDCANCEL. If it is not
                // handled there, the command is posted directly.
                MSG msg = {hDlg, WM_KEYDOWN, VK_ESCAPE, 0};
                if (!::IsDialogMessageW(hDlg, &msg)) ::PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
            }
        }, true);
        EXPECT_EQ(c.nResult, Dlg.DoModal());
        EXPECT_TRUE(Script.Ran());
        EXPECT_EQ(c.calls, zqtest::TakeLog());
        // A logged-on user has the number 10086 in these tests. Logging off must clear it to 0 and
        // every other answer must leave it.
        EXPECT_EQ(c.uClick == 1116 ? 0u : 10086u, g_GlobalUnits.m_LogonUser.dwUserID);
    }
    // The logged-on state is global and would otherwise leak into later tests.
    lobbytest::SetLoggedOn(false);
    // The bar's window is taken down while the page it points to still exists; Plaza is declared
    // after Bar and is therefore destroyed before it.
    Bar.DestroyWindow();
}

}  // namespace
