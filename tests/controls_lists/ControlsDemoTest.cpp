// The demo dialog: every control of the library on one window over the
// panel of a game's side column (hooked), the transparent ones with their
// own pictures (tests/support/transart), shown and saved under
// build/screenshots for a person to look at, with pixels the art defines
// checked.
#include "ListsTestUtil.h"
#include "support/transart/TransArt.h"
#include "controls/PaintHooker.h"
#include "controls/SkinButton.h"
#include "controls/SkinComboBox.h"
#include "controls/SkinEdit.h"
#include "controls/SkinListCtrl.h"
#include "controls/SkinMenu.h"
#include "controls/SkinScrollBar.h"
#include "controls/res/resource.h"

using namespace liststest;

namespace {

// Expected colours of the skin list's header, compared with the captured window in the test: the
// line along its top and the light line down its left side.
const COLORREF HEADER_LINE = RGB(0xA0, 0xAE, 0xBA);
const COLORREF HEADER_LIGHT = RGB(0xE3, 0xE9, 0xEF);
const COLORREF TEXT_DARK = RGB(40, 56, 80);


// A panel that shows the items of a skin menu as the menu window would.
class CMenuPreview : public CWnd {
public:
    // Borrowed from the dialog, which destroys the menu itself. While it is null the panel paints
    // plain white.
    CSkinMenu* m_pMenu = nullptr;
    // Zero-based position in the menu, with separators counted. 1 selects the second item, and the
    // test reads its highlight frame.
    int m_nSelected = 1;

protected:
    // Plays the part of the menu window: for each item it asks the kernel for the height, then has
    // it draw into a strip of that height. The strips stack downwards from y = 0 over the panel's
    // full width.
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, RGB(255, 255, 255));
        if (m_pMenu == nullptr) return;
        HMENU hMenu = m_pMenu->GetSafeHMenu();
        int y = 0;
        for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
            // The item data goes unchanged into both structures below, since that is how
            // owner-drawn code finds what belongs to an item. The id and state are needed for the
            // draw call.
            MENUITEMINFOW mii = {sizeof(mii), MIIM_DATA | MIIM_ID | MIIM_STATE};
            ::GetMenuItemInfoW(hMenu, i, TRUE, &mii);
            // The height goes in as 0 and is read back after MeasureItem, so measuring has to come
            // before the rectangle is built.
            MEASUREITEMSTRUCT mis = {ODT_MENU, 0, mii.wID, 0, 0, mii.dwItemData};
            m_pMenu->GetKernel()->MeasureItem(&mis);
            DRAWITEMSTRUCT dis = {};
            dis.CtlType = ODT_MENU;
            dis.itemID = mii.wID;
            dis.itemAction = ODA_DRAWENTIRE;
            // Menu state flags and owner-draw state flags are different sets, so checked and
            // grayed are translated one by one. Selection comes from m_nSelected, because no real
            // menu is tracking the mouse here.
            dis.itemState = (i == m_nSelected ? ODS_SELECTED : 0) | ((mii.fState & MFS_CHECKED) ? ODS_CHECKED : 0) |
                            ((mii.fState & MFS_GRAYED) ? ODS_GRAYED : 0);
            dis.hDC = dc.m_hDC;
            dis.rcItem = CRect(0, y, rc.right, y + (int)mis.itemHeight);
            dis.itemData = mii.dwItemData;
            m_pMenu->GetKernel()->DrawItem(&dis);
            y += (int)mis.itemHeight;
        }
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMenuPreview, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class CControlsDemo : public CWnd {
public:
    // Creates the window first and then every control as its child, at fixed client positions. The
    // test repeats these coordinates in its pixel checks, so moving a control means changing the
    // checks too. Returns false only when the top-level window cannot be created.
    bool Build() {
        if (!CreateEx(0, nullptr, L"控件演示", WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN, 20, 20, 660, 500, nullptr,
                      nullptr))
            return false;
        // Takes a window handle, so it can run only once CreateEx has succeeded.
        CPaintHooker::Hook(m_hWnd);
        // A null name gives the module of the running program. The TRANS_ pictures are looked up
        // there, not in the skin's module.
        HINSTANCE hArt = ::GetModuleHandleW(nullptr);

        // Buttons of the first part.
        m_Ok.Create(L"确定", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 35), this, 1001);
        m_Off.Create(L"禁用", WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(100, 10, 180, 35), this, 1002);
        m_Check.Create(L"", WS_CHILD | WS_VISIBLE, CRect(190, 12, 300, 32), this, 1003);
        m_Check.SetCheckButton(false, L"记住密码", RGB(0xCE, 0xD8, 0xE1), RGB(0, 0, 0), 4, nullptr, 0, true);
        m_Check.SetToChecked(true);
        m_Radio.Create(L"", WS_CHILD | WS_VISIBLE, CRect(310, 12, 420, 32), this, 1004);
        m_Radio.SetCheckButton(true, L"自动登录", RGB(0xCE, 0xD8, 0xE1), RGB(0, 0, 0), 4, nullptr, 0, true);
        m_Trans.Create(L"", WS_CHILD | WS_VISIBLE, CRect(430, 12, 460, 32), this, 1005);
        m_Trans.SetButtonImage(hArt, L"TRANS_FADE_BUTTON", false);

        // Edits.
        m_Edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 50, 150, 72), this, 1010);
        m_Edit.SetWindowText(L"皮肤编辑框");
        m_EditEx.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(160, 50, 300, 72), this, 1011);
        m_EditEx.SetWindowText(L"第二种编辑框");
        m_TransEdit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(310, 50, 450, 72), this, 1012);
        m_TransEdit.SetWindowText(L"透明编辑框");
        m_ButtonEdit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(460, 50, 620, 72), this, 1013);
        m_ButtonEdit.SetButtonInfo(hArt, L"TRANS_EDIT_BUTTON", WM_USER + 7);
        m_ButtonEdit.SetWindowText(L"带按钮");

        // Combo boxes.
        m_Combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 90, 160, 250), this, 1020);
        m_Combo.AddString(L"普通场");
        m_Combo.AddString(L"高级场");
        m_Combo.SetCurSel(0);
        m_TransCombo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(170, 90, 320, 250), this, 1021);
        m_TransCombo.AddString(L"透明组合框");
        m_TransCombo.SetCurSel(0);
        tagComboBoxAttr comboAttr = {hArt, TEXT_DARK, L"TRANS_COMBO_BOX", L"TRANS_COMBO_BUTTON"};
        m_TransCombo.SetSkinAttribute(comboAttr);

        // Lists.
        m_List.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 130, 310, 280), this, 1030);
        m_List.InsertColumn(0, L"玩家", LVCFMT_LEFT, 100);
        m_List.InsertColumn(1, L"积分", LVCFMT_RIGHT, 80);
        m_List.InsertColumn(2, L"状态", LVCFMT_CENTER, 100);
        const wchar_t* names[] = {L"张三", L"李四", L"王五", L"赵六"};
        // The row must exist before its other columns can be set. Even rows get 860 and the idle
        // text, odd rows 1200 and the playing text.
        for (int i = 0; i < 4; ++i) {
            m_List.InsertItem(i, names[i]);
            m_List.SetItemText(i, 1, i % 2 ? L"1200" : L"860");
            m_List.SetItemText(i, 2, i % 2 ? L"游戏中" : L"空闲");
        }
        m_List.SetSortArrow(1, HeaderSort_Down);
        m_TransList.CreateEx(0, WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(320, 130, 620, 280), this, 1031);
        tagHeaderCtrlAttr headerAttr = {hArt, TEXT_DARK, 0xFFFFFFFF, L"TRANS_HEADER_BACK", L"TRANS_HEADER_DIVIDER"};
        m_TransList.SetSkinAttribute(headerAttr);
        m_TransList.InsertColumn(0, L"桌号", LVCFMT_LEFT, 120);
        m_TransList.InsertColumn(1, L"人数", LVCFMT_LEFT, 120);
        m_TransList.InsertItem(0, L"第一桌");
        m_TransList.SetItemText(0, 1, L"3");

        // Scroll bars.
        m_HScroll.CreateNoSize(WS_CHILD | WS_VISIBLE, this, 1040, false, false, RGB(0xCE, 0xD8, 0xE1));
        m_HScroll.RectifyPos(10, 290, 300, 13);
        m_HScroll.SetScrollRange(0, 100, FALSE);
        m_HScroll.SetScrollPos(30, TRUE);
        m_VScroll.CreateNoSize(WS_CHILD | WS_VISIBLE | SBS_VERT, this, 1041, false, false, RGB(0xCE, 0xD8, 0xE1));
        m_VScroll.RectifyPos(630, 10, 13, 290);
        m_VScroll.SetScrollRange(0, 10, FALSE);
        m_VScroll.SetScrollPos(3, TRUE);
        tagScrollBarAttr barAttr = {hArt, FALSE, L"TRANS_SCROLL_H_THUMB", L"TRANS_SCROLL_H_TRACK",
                                    L"TRANS_SCROLL_H_LEFT", L"TRANS_SCROLL_H_RIGHT"};
        // The pictures have to be set before CreateNoSize, because the transparent bar refuses to
        // be created without them. The skin bars above need no such step.
        m_TransScroll.SetSkinAttribute(barAttr);
        m_TransScroll.CreateNoSize(WS_CHILD | WS_VISIBLE, this, 1042, false, 0);
        m_TransScroll.RectifyPos(320, 290, 300, 13);
        m_TransScroll.SetScrollRange(0, 100, FALSE);
        m_TransScroll.SetScrollPos(70, TRUE);
        // The test blends the arrow picture with this same 200 of 255, so the two numbers must
        // change together.
        m_TransScroll.SetAlpha(200);

        // A skin menu, shown in a panel as its window draws it.
        m_Bitmap = MakeBitmap(16, 16, [](int x, int y) { return (x + y) % 4 < 2 ? RGB(40, 120, 220) : RGB(250, 250, 250); });
        m_Menu.CreateMenu();
        m_Menu.AppendMenuW(2001, L"查看资料");
        m_Menu.AppendMenuW(2002, m_Bitmap, L"发送消息");
        m_Menu.AppendSeparator();
        m_Menu.AppendMenuW(2003, L"加为好友");
        // Without MF_BYPOSITION the first argument is a command id, so the item must already have
        // been appended.
        m_Menu.CheckMenuItem(2003, MF_CHECKED);
        m_Menu.AppendMenuW(2004, L"踢出房间", MF_GRAYED);
        // Set before the panel is created visible, so that its first paint already has a complete
        // menu to draw.
        m_Preview.m_pMenu = &m_Menu;
        // The border takes one pixel on each side, so the panel's client area begins at (11, 321)
        // and not at (10, 320). The test's menu checks start from there.
        m_Preview.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 320, 200, 440), this, 1050);
        return true;
    }
    // The menu goes before the bitmap that one of its items shows, so no item is left with a
    // deleted bitmap. The null check covers a dialog whose Build stopped early.
    ~CControlsDemo() override {
        m_Menu.DestroyMenu();
        if (m_Bitmap) ::DeleteObject(m_Bitmap);
    }

    CSkinButton m_Ok, m_Off;
    CCheckButton m_Check, m_Radio;
    CTransButton m_Trans;
    CSkinEdit m_Edit;
    CSkinEditEX m_EditEx;
    CTransEdit m_TransEdit;
    CEditWithButton m_ButtonEdit;
    CSkinComboBox m_Combo;
    CTransComboBox m_TransCombo;
    CSkinListCtrl m_List;
    CTransListCtrl m_TransList;
    CSkinScrollBar m_HScroll, m_VScroll;
    CTransScrollBar m_TransScroll;
    CSkinMenu m_Menu;
    CMenuPreview m_Preview;
    // Not loaded in this class itself, but handed to PaintTransPanel on each paint.
    CPngImage m_Panel;
    HBITMAP m_Bitmap = nullptr;

protected:
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        zqtest::PaintTransPanel(&dc, rc, m_Panel);
    }
    // Reporting the background as erased keeps Windows from filling it first. OnPaint covers the
    // whole client area with the panel anyway.
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CControlsDemo, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

}  // namespace

// Builds the dialog, paints it, takes one capture and compares single pixels with the skin's
// colours or with the art loaded separately. Coordinates are client coordinates of the dialog,
// written as control origin plus offset.
TEST(ControlsDemoTest, EveryControlOnOneDialog) {
    LoadSkinOnce();
    // The second edit's attribute is left empty by the skin load, so its colours and brushes are
    // filled in before the control is created.
    FillEditAttribute(*CSkinEditEX::GetSkinAttribute(), RGB(0, 0, 0), RGB(255, 250, 230), RGB(40, 40, 40),
                      RGB(250, 246, 236), RGB(125, 125, 125), RGB(0x55, 0x84, 0xAE));

    ::SetCursorPos(1200, 900);
    CControlsDemo demo;
    ASSERT_TRUE(demo.Build());
    // Shows the window without activating it, so showing it gives no edit the focus and the skin
    // edit can be checked for its normal background.
    demo.ShowWindow(SW_SHOWNA);
    demo.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    zqtest::Pump(300);
    // Painted a second time after messages have run, so that the capture holds what the controls
    // settled on and not only their first paint.
    demo.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    zqtest::DrainMessages();

    std::wstring path = zqtest::SaveClientShot(demo.m_hWnd, L"controls_lists_demo");
    EXPECT_FALSE(path.empty());

    // All checks below read this one capture, so nothing that happens to the window later can
    // change them.
    zqtest::Capture shot(demo.m_hWnd);
    // The skin list's header: its top line and its left light line.
    EXPECT_EQ(zqtest::ColorText(HEADER_LINE), zqtest::ColorText(shot.At(10 + 50, 130)));
    // The list stands at (10, 130), so this is its leftmost column of pixels, 12 rows down in the
    // header.
    EXPECT_EQ(zqtest::ColorText(HEADER_LIGHT), zqtest::ColorText(shot.At(10, 130 + 12)));
    // The horizontal bar's left arrow: frame 0 of the art.
    HBITMAP hLeft = ::LoadBitmapW(GetSkinModule(), MAKEINTRESOURCEW(IDB_SCROLL_H_LEFT));
    zqtest::Capture left(hLeft);
    ::DeleteObject(hLeft);
    // The bar stands at (10, 290) and an arrow frame is 14 by 13, so offset (7, 6) is near the
    // middle of the first frame.
    EXPECT_EQ(zqtest::ColorText(left.At(7, 6)), zqtest::ColorText(shot.At(10 + 7, 290 + 6)));
    // The menu panel: the bar of the first item, the highlight frame of the selected one.
    const CSkinMenuAttribute& a = CSkinMenuKernel::m_SkinAttribute;
    EXPECT_EQ(zqtest::ColorText(a.m_crBarBack), zqtest::ColorText(shot.At(11 + 5, 321 + 3)));
    // The selected item is the second one, so this point lies 10 rows below its top. That holds
    // only while the first item measures 22 pixels high.
    EXPECT_EQ(zqtest::ColorText(a.m_crSelectBorder), zqtest::ColorText(shot.At(11 + 1, 321 + 22 + 10)));
    // The skin edit shows its normal background.
    EXPECT_EQ(zqtest::ColorText(RGB(255, 255, 255)), zqtest::ColorText(shot.At(10 + 135, 50 + 11)));

    // The transparent controls draw their own pictures over the panel.
    CPngImage Panel, Header, Left;
    HINSTANCE hArt = ::GetModuleHandleW(nullptr);
    // Fatal checks, because the comparisons below read pixels from these images.
    ASSERT_TRUE(Panel.LoadImageW(hArt, L"TRANS_PANEL"));
    ASSERT_TRUE(Header.LoadImageW(hArt, L"TRANS_HEADER_BACK"));
    ASSERT_TRUE(Left.LoadImageW(hArt, L"TRANS_SCROLL_H_LEFT"));
    // Takes client coordinates as picture coordinates, which works only while the panel is painted
    // unscaled from the client's top left corner.
    auto Ground = [&](int x, int y) { return zqtest::PixelOfArt(Panel, x, y).cr; };
    // Where nothing stands, the panel.
    for (CPoint pt : {CPoint(400, 400), CPoint(640, 460), CPoint(230, 330)})
        EXPECT_EQ(zqtest::ColorText(Ground(pt.x, pt.y)), zqtest::ColorText(shot.At(pt.x, pt.y))) << pt.x << "," << pt.y;
    // The list's header: its own height, its bottom line whole, its face
    // the panel seen through it.
    CRect rcHeader;
    // The header reports its place on the screen, while the capture is indexed by client
    // coordinates, so the rectangle is converted first.
    demo.m_TransList.GetHeaderCtrl()->GetWindowRect(&rcHeader);
    demo.ScreenToClient(&rcHeader);
    EXPECT_EQ(Header.GetHeight(), rcHeader.Height());
    // Halfway along the first column, which is 120 wide, and so well away from the divider at its
    // end.
    const int xHeader = rcHeader.left + 60;
    EXPECT_EQ(zqtest::ColorText(zqtest::PixelOfArt(Header, 0, Header.GetHeight() - 1).cr),
              zqtest::ColorText(shot.At(xHeader, rcHeader.bottom - 1)));
    const zqtest::ArtPixel Face = zqtest::PixelOfArt(Header, 0, 12);
    // An opaque face would hide the panel, and the blend check that follows would prove nothing
    // about transparency.
    ASSERT_LT(Face.nAlpha, 255);
    EXPECT_TRUE(zqtest::NearColour(zqtest::Over(Face.cr, Ground(xHeader, rcHeader.top + 12), Face.nAlpha), shot.At(xHeader, rcHeader.top + 12)))
        << zqtest::ColorText(shot.At(xHeader, rcHeader.top + 12)) << " for "
        << zqtest::ColorText(zqtest::Over(Face.cr, Ground(xHeader, rcHeader.top + 12), Face.nAlpha));
    // The bar's left arrow at the bar's alpha 200: the panel in its
    // transparent corner, the first frame's body blended over it.
    const CPoint ptBar(320, 290);
    // With a picture alpha of 0 the bar's own alpha makes no difference, so the panel's colour
    // must come through exactly.
    ASSERT_EQ(0, zqtest::PixelOfArt(Left, 0, 0).nAlpha);
    EXPECT_EQ(zqtest::ColorText(Ground(ptBar.x, ptBar.y)), zqtest::ColorText(shot.At(ptBar.x, ptBar.y)));
    const zqtest::ArtPixel Body = zqtest::PixelOfArt(Left, 3, 6);
    // With an opaque pixel the bar's alpha alone decides the blend, which is why 200 can be used
    // directly in the next check.
    ASSERT_EQ(255, Body.nAlpha);
    EXPECT_TRUE(zqtest::NearColour(zqtest::Over(Body.cr, Ground(ptBar.x + 3, ptBar.y + 6), 200), shot.At(ptBar.x + 3, ptBar.y + 6)))
        << zqtest::ColorText(shot.At(ptBar.x + 3, ptBar.y + 6));
    // Ends the window and its children while the dialog object is whole, before its destructor
    // destroys the menu that the preview panel points to.
    demo.DestroyWindow();
}
