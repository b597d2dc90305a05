// One sheet of every button in every state (normal, hover, pressed,
// disabled), drawn through the buttons' own paint on the skin background and
// saved under build/screenshots for a person to look at.
#include "SkinTestUtil.h"
#include "controls/GlassButton.h"
#include "controls/SkinButton.h"
#include "controls/SkinDialog.h"
#include "controls/SkinResourceManager.h"

using namespace skintest;

namespace {

// A strip of n frames of fw by h with a rounded body in a colour per frame.
std::wstring WriteBodies(const wchar_t* scratch, int n, int fw, int h, BYTE alpha) {
    std::wstring path = zqtest::ScratchDir(scratch) + L"strip.png";
    // Zero is fully transparent, so the corner pixels skipped below stay clear. The cast makes the
    // product a size_t before it can overflow an int.
    std::vector<DWORD> px((size_t)n * fw * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < n * fw; ++x) {
            // The position inside the frame gives each frame its own corners: with fw 40, x = 81
            // is column 1 of frame 2. The corners left out are 2 by 2 pixels.
            const int fx = x % fw;
            const bool bCorner = (fx < 2 || fx >= fw - 2) && (y < 2 || y >= h - 2);
            if (!bCorner) px[(size_t)y * n * fw + x] = ((DWORD)alpha << 24) | zqtest::PixelOf(FrameColor(x / fw));
        }
    EXPECT_TRUE(zqtest::WriteArgbPng(path, n * fw, h, px));
    return path;
}

}  // namespace

// Creates the buttons under one parent, then paints each in four states into an off-screen sheet,
// one row per button and one column per state. The sheet is mostly for the eye; only the skin
// button's colours are compared with its picture.
TEST(ButtonSheet, EveryButtonInEveryState) {
    CSkinResourceManager::LoadSkinResource();
    const COLORREF BACK = CSkinWndObject::GetSkinAttribute()->m_crBackGround;
    CRecordParent parent;
    ASSERT_TRUE(parent.CreateParent(600, 400));

    CSkinButton skin;
    CRgnButton region;
    CTransButton trans;
    CGlassButton glass;
    CGradientButton gradient;
    CCheckButton check;
    CRgnTitleButton close, minimise;
    ASSERT_TRUE(close.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &parent, 807));
    close.SetButtonImage(1035, ControlsModule(), false, false, RGB(255, 0, 255));
    ASSERT_TRUE(minimise.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &parent, 808));
    minimise.SetButtonImage(1033, ControlsModule(), false, false, RGB(255, 0, 255));
    ASSERT_TRUE(skin.Create(L"确定", WS_CHILD | WS_VISIBLE, CRect(0, 0, 61, 20), &parent, 801));
    skin.SetDefaultButton();
    ASSERT_TRUE(region.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 40), &parent, 802));
    region.LoadRgnImage(ControlsModule(), 1045, RGB(255, 0, 255));
    // The glass and transparent buttons get three frames and the gradient button five, as its
    // disabled state draws frame 4. Both files are called strip.png, so they need separate scratch
    // folders. Alpha 160 lets the sheet's background show through.
    std::wstring three = WriteBodies(L"sheet3", 3, 40, 24, 160);
    std::wstring five = WriteBodies(L"sheet5", 5, 40, 24, 160);
    ASSERT_TRUE(trans.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 24), &parent, 803));
    trans.SetButtonImage(three.c_str(), false);
    ASSERT_TRUE(glass.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 24), &parent, 804));
    glass.SetButtonImage(three.c_str(), false);
    ASSERT_TRUE(gradient.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 24), &parent, 805));
    gradient.SetButtonImage(five.c_str(), false);
    ASSERT_TRUE(check.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 90, 16), &parent, 806));
    check.SetCheckButton(false, L"记住密码", BACK, RGB(0, 0, 0), 3, nullptr, 0, true);

    // CSkinButton must stay in the first row, because the colour samples checked at the end are
    // taken from row 0.
    struct Row {
        const wchar_t* name;
        CButton* pButton;
    } rows[] = {{L"CSkinButton", &skin},   {L"CRgnButton", &region},      {L"CTransButton", &trans},
                {L"CGlassButton", &glass}, {L"CGradientButton", &gradient}, {L"CCheckButton", &check},
                {L"CRgnDialog close", &close},  {L"CRgnDialog minimise", &minimise}};
    const wchar_t* states[] = {L"normal", L"hover", L"pressed", L"disabled"};
    const int ROW_H = 50, LABEL_W = 130, COL_W = 110;
    const int ROWS = (int)(sizeof(rows) / sizeof(rows[0]));
    // With eight rows this is 570 by 430 pixels; the top 30 hold the column titles.
    Surface sheet(LABEL_W + 4 * COL_W, 30 + ROW_H * ROWS, BACK);
    ::SetBkMode(sheet.hdc(), TRANSPARENT);
    ::SelectObject(sheet.hdc(), CSkinResourceManager::GetDefaultFont());
    for (int s = 0; s < 4; ++s) ::TextOutW(sheet.hdc(), LABEL_W + s * COL_W, 8, states[s], (int)wcslen(states[s]));
    std::vector<COLORREF> skinCentres;
    for (int r = 0; r < ROWS; ++r) {
        CButton* p = rows[r].pButton;
        ::TextOutW(sheet.hdc(), 6, 30 + r * ROW_H + 10, rows[r].name, (int)wcslen(rows[r].name));
        for (int s = 0; s < 4; ++s) {
            p->EnableWindow(s != 3);
            p->SendMessage(WM_MOUSELEAVE);
            for (UINT_PTR t : {1, 2}) p->SendMessage(WM_TIMER, t);  // settle any fade
            if (s == 1 || s == 2) {  // a press comes with the mouse over the button
                p->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
                // From zero, the mouse move sets the alpha to 80 and the ticks take it to 160, 240
                // and 255, so the fourth tick is a spare.
                for (int i = 0; i < 4; ++i) p->SendMessage(WM_TIMER, 2);  // fade fully in
            }
            POINT old;
            // Buttons paint at their own origin, so moving the viewport puts them in their cell:
            // row 2, column 1 starts at 130 + 110 = 240 across and 30 + 100 = 130 down.
            const int x = LABEL_W + s * COL_W, y = 30 + r * ROW_H;
            ::SetViewportOrgEx(sheet.hdc(), x, y, &old);
            // The paint the parent asks for, with the state of the column.
            DRAWITEMSTRUCT dis = {};
            dis.CtlType = ODT_BUTTON;
            dis.CtlID = (UINT)p->GetDlgCtrlID();
            dis.itemAction = ODA_DRAWENTIRE;
            // Hover has no flag here; the button knows it only from the mouse move sent above.
            dis.itemState = s == 2 ? ODS_SELECTED : s == 3 ? ODS_DISABLED : 0;
            dis.hwndItem = p->m_hWnd;
            dis.hDC = sheet.hdc();
            p->GetClientRect(&dis.rcItem);
            // MFC's default handling in the parent passes this message back to the button in
            // hwndItem, which ends in its DrawItem.
            parent.SendMessage(WM_DRAWITEM, dis.CtlID, (LPARAM)&dis);
            ::SetViewportOrgEx(sheet.hdc(), old.x, old.y, nullptr);
            // Taken after the origin is restored, so the point is in sheet coordinates. It lies
            // mid-button, as the skin button is 61 by 20.
            if (r == 0) skinCentres.push_back(sheet.At(x + 30, y + 10));
            // The leave has to arrive while the button is still enabled: the gradient button
            // ignores it once disabled and would carry its hover into the disabled column.
            p->SendMessage(WM_MOUSELEAVE);
        }
        p->EnableWindow(TRUE);
    }
    std::wstring path = zqtest::SaveBitmapShot(sheet.bitmap(), L"controls_button_sheet");
    EXPECT_FALSE(path.empty());
    // The skin button's four states are four different frames of its strip.
    CSkinImageEX strip;
    strip.SetLoadInfo(1045, ControlsModule(), true);
    // Frame numbers in the order of the columns. Frames are 61 pixels wide, so hover, frame 3, is
    // sampled at 61 * 3 + 30 = 213. Frame 2 is not among the states drawn.
    const int frames[] = {0, 3, 1, 4};
    for (int s = 0; s < 4; ++s) EXPECT_EQ(strip.GetPixel(61 * frames[s] + 30, 10), skinCentres[s]) << states[s];
    // Takes the child buttons' windows down while their C++ objects are still in scope.
    parent.DestroyWindow();
}
