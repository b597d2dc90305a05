// Skin lists and headers: the header's fixed height, the sort arrow's
// geometry, item borders and text colour, the list's background below the
// header, hit tests and item texts, the sink calls of the mouse, the
// transparent header's height, outline and repaint after a divider drag, and
// scroll bars of a list with the flat scroll bar style.
#include "ListsTestUtil.h"
#include "controls/SkinListCtrl.h"

using namespace liststest;

namespace {

// Colour of the line along the right and bottom edges of a header item.
const COLORREF HEADER_LINE = RGB(0xA0, 0xAE, 0xBA);

// One sink for both kinds of header. The header type in the first parameter selects the overload,
// and the prefix "trans" keeps the two apart in the log.
class RecordingSink : public IHeaderCtrlSink, public ITransHeaderCtrlSink {
public:
    void OnHeaderRButtonDown(CSkinHeaderCtrl*, UINT f, CPoint p) override { Rec(L"RButtonDown", f, p); }
    void OnHeaderRButtonUp(CSkinHeaderCtrl*, UINT f, CPoint p) override { Rec(L"RButtonUp", f, p); }
    void OnHeaderLButtonDown(CSkinHeaderCtrl*, UINT f, CPoint p) override { Rec(L"LButtonDown", f, p); }
    void OnHeaderLButtonUp(CSkinHeaderCtrl*, UINT f, CPoint p) override { Rec(L"LButtonUp", f, p); }
    void OnHeaderRButtonDown(CTransHeaderCtrl*, UINT f, CPoint p) override { Rec(L"trans RButtonDown", f, p); }
    void OnHeaderRButtonUp(CTransHeaderCtrl*, UINT f, CPoint p) override { Rec(L"trans RButtonUp", f, p); }
    void OnHeaderLButtonDown(CTransHeaderCtrl*, UINT f, CPoint p) override { Rec(L"trans LButtonDown", f, p); }
    void OnHeaderLButtonUp(CTransHeaderCtrl*, UINT f, CPoint p) override { Rec(L"trans LButtonUp", f, p); }

private:
    // The flags are logged as a decimal number: MK_LBUTTON appears as 1, MK_RBUTTON as 2.
    static void Rec(const wchar_t* what, UINT f, CPoint p) { Record(L"%s %u (%d,%d)", what, f, p.x, p.y); }
};

// A report list with three columns of 80, 60 and 80 pixels, so the column edges lie at 80, 140 and
// 220; the hit tests rely on these numbers. The parent is declared before the list, so the list
// object is destroyed first.
struct ListFixture {
    CSinkWnd parent;
    CSkinListCtrl list;
    ListFixture(bool bVisible = false) {
        LoadSkinOnce();
        Log().clear();
        // The checks here are EXPECT because the ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(parent.CreateSink(400, 300));
        if (bVisible) parent.ShowWindow(SW_SHOWNA);
        EXPECT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &parent, 100));
        list.InsertColumn(0, L"名称", LVCFMT_LEFT, 80);
        list.InsertColumn(1, L"人数", LVCFMT_RIGHT, 60);
        list.InsertColumn(2, L"状态", LVCFMT_CENTER, 80);
    }
};

// Draws one header item into a surface of the item's size.
void DrawHeaderItem(CSkinHeaderCtrl& header, int nItem, int cx, int cy, UINT uState, Surface& target) {
    // Fills in by hand what the system would pass for an owner-drawn header item and calls
    // DrawItem directly. So an item can be drawn at any width and in any state without resizing
    // the real column or pressing the mouse.
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_HEADER;
    dis.itemID = (UINT)nItem;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = uState;
    dis.hwndItem = header.m_hWnd;
    dis.hDC = target.hdc();
    dis.rcItem = CRect(0, 0, cx, cy);
    header.DrawItem(&dis);
}

}  // namespace

TEST(SkinListCtrlTest, HeaderIsAlways24High) {
    ListFixture f;
    ASSERT_NE(nullptr, f.list.GetHeadCtrl().m_hWnd) << "the list's header is subclassed";
    // The handle of the wrapper has to be the one the list itself reports, or a second header
    // would be taking the messages.
    EXPECT_EQ(f.list.GetHeadCtrl().m_hWnd, (HWND)f.list.SendMessage(LVM_GETHEADER));
    CRect rc;
    f.list.GetHeadCtrl().GetWindowRect(&rc);
    EXPECT_EQ(24, rc.Height());
    // A big font changes nothing.
    CFont big;
    big.CreatePointFont(240, L"宋体");
    // A header normally takes its height from its font. The new font followed by a new size makes
    // the list lay out its header again, which would show a height that was only set once.
    f.list.SetFont(&big);
    f.list.SetWindowPos(nullptr, 0, 0, 320, 220, SWP_NOMOVE | SWP_NOZORDER);
    f.list.GetHeadCtrl().GetWindowRect(&rc);
    EXPECT_EQ(24, rc.Height());
    // Only the low 16 bits are compared. The five expected styles all lie there, and styles above
    // them may be set without failing the check.
    const DWORD dwEx = f.list.GetExtendedStyle();
    EXPECT_EQ((DWORD)(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_ONECLICKACTIVATE | LVS_EX_UNDERLINEHOT |
                      LVS_EX_FLATSB),
              dwEx & 0xFFFF);
}

// R = 80, height 24: the arrow's top is at e = (24 - 9) / 2 = 7, one lower and
// one right when pressed.
TEST(SkinListCtrlTest, SortArrowGeometry) {
    ListFixture f;
    CSkinHeaderCtrl& header = f.list.GetHeadCtrl();
    struct Case {
        enHeaderSortType type; int nCol; UINT uState; int cx; int x; int y; COLORREF cr; const char* what;
    };
    const COLORREF W = RGB(255, 255, 255), K = RGB(0, 0, 0);
    // With R = 80 and the top at 7, the down arrow runs from its edge at y = 7 to its point at y =
    // 16. Each pressed row is an unpressed one moved by (1, 1): (68, 7) becomes (69, 8), and (67,
    // 16) becomes (68, 17).
    const Case cases[] = {
        {HeaderSort_Down, 2, 0, 80, 68, 7, W, "down: top edge"},
        {HeaderSort_Down, 2, 0, 80, 63, 12, W, "down: left side"},
        {HeaderSort_Down, 2, 0, 80, 65, 16, K, "down: point, where the black side starts"},
        {HeaderSort_Down, 2, ODS_SELECTED, 80, 69, 8, W, "down pressed: shifted"},
        {HeaderSort_Up, 2, 0, 80, 67, 16, W, "up: bottom edge"},
        {HeaderSort_Up, 2, 0, 80, 70, 16, K, "up: bottom right, where the black side starts"},
        {HeaderSort_Up, 2, ODS_SELECTED, 80, 68, 17, W, "up pressed: shifted"},
    };
    for (const Case& c : cases) {
        // The arrow is state kept by the header and not a part of the draw request, so it is set
        // again before each drawing.
        header.SetSortArrow(2, c.type);
        Surface target(c.cx, 24, RGB(1, 1, 1));
        DrawHeaderItem(header, c.nCol, c.cx, 24, c.uState, target);
        EXPECT_EQ(zqtest::ColorText(c.cr), zqtest::ColorText(target.At(c.x, c.y))) << c.what;
    }
    // No arrow: on another column, with type 0, and in a column 20 wide.
    auto Same = [&](int nCol, enHeaderSortType type, int cx) {
        // Draws column 1 once without any arrow and once with the given one, and compares only the
        // 11 pixel columns from cx - 20 to cx - 10. At a width of 80 that is x = 60 to 70, where
        // the arrow pixels of the table above lie.
        header.SetSortArrow(2, HeaderSort_None);
        Surface plain(cx, 24, RGB(1, 1, 1));
        DrawHeaderItem(header, 1, cx, 24, 0, plain);   // column 1: right-aligned text, same for both
        header.SetSortArrow(nCol, type);
        Surface arrow(cx, 24, RGB(1, 1, 1));
        DrawHeaderItem(header, 1, cx, 24, 0, arrow);
        for (int y = 0; y < 24; ++y)
            for (int x = cx - 20; x < cx - 9; ++x)
                if (plain.At(x, y) != arrow.At(x, y)) return false;
        return true;
    };
    EXPECT_TRUE(Same(2, HeaderSort_Down, 80)) << "another column's arrow";
    EXPECT_TRUE(Same(1, HeaderSort_None, 80)) << "type 0";
    // An empty caption keeps text out of the compared band, which in a column 20 wide begins at x
    // = 0. Whatever differs then can only be the arrow.
    HDITEMW hdi = {HDI_TEXT};
    hdi.pszText = const_cast<wchar_t*>(L"");
    header.SetItem(1, &hdi);
    EXPECT_TRUE(Same(1, HeaderSort_Down, 20)) << "too narrow for the arrow";
    // The counter-check: the same comparison does find an arrow when there is one, so the three
    // results above mean something.
    EXPECT_FALSE(Same(1, HeaderSort_Down, 80)) << "the arrow is drawn in its own column";
    // Both variables start with values other than the expected ones, so a call that writes nothing
    // fails. The answer is what the last call of Same set: column 1, down.
    int nCol = 0;
    enHeaderSortType type = HeaderSort_None;
    f.list.GetSortArrow(nCol, type);
    EXPECT_EQ(1, nCol);
    EXPECT_EQ(HeaderSort_Down, type);
}

TEST(SkinListCtrlTest, HeaderItemBordersAndTextColour) {
    ListFixture f;
    Surface target(80, 24, RGB(1, 1, 1));
    // In an item of 80 x 24 the right edge is x = 79 and the bottom edge y = 23. The first two
    // checks are for the light left and top side, the other two for the line.
    DrawHeaderItem(f.list.GetHeadCtrl(), 0, 80, 24, 0, target);
    EXPECT_EQ(zqtest::ColorText(RGB(255, 255, 255)), zqtest::ColorText(target.At(0, 0)));
    EXPECT_EQ(zqtest::ColorText(RGB(255, 255, 255)), zqtest::ColorText(target.At(0, 12)));
    EXPECT_EQ(zqtest::ColorText(HEADER_LINE), zqtest::ColorText(target.At(79, 12)));
    EXPECT_EQ(zqtest::ColorText(HEADER_LINE), zqtest::ColorText(target.At(40, 23)));
    const COLORREF crText = CSkinHeaderCtrl::GetSkinAttribute()->m_crTextColor;
    EXPECT_EQ(RGB(0x47, 0x68, 0x8D), crText);
    // Counts pixels that have exactly the text colour and leaves out the outermost ones, which
    // belong to the borders. Smoothed glyph edges are blended and do not count, which is why so
    // small a number is enough.
    int nText = 0;
    for (int y = 1; y < 23; ++y)
        for (int x = 1; x < 79; ++x)
            if (target.At(x, y) == crText) ++nText;
    EXPECT_GT(nText, 5) << "the caption in the header's text colour";
}

TEST(SkinListCtrlTest, ListFillsBelowItsHeader) {
    ListFixture f;
    f.list.SetBkColor(RGB(9, 99, 199));
    Surface target(300, 200, RGB(1, 1, 1));
    // The list erases into the surface and not onto the screen, and a non-zero result says the
    // background was dealt with. Row 23 is the last one of the 24-high header and keeps its RGB(1,
    // 1, 1); row 24 is the first one filled.
    EXPECT_TRUE(f.list.SendMessage(WM_ERASEBKGND, (WPARAM)target.hdc()));
    EXPECT_EQ(zqtest::ColorText(RGB(1, 1, 1)), zqtest::ColorText(target.At(10, 23))) << "the header's band is left";
    EXPECT_EQ(zqtest::ColorText(RGB(9, 99, 199)), zqtest::ColorText(target.At(10, 24)));
    // x = 250 lies right of the last column, which ends at 220, so the empty area beside the
    // columns has to be filled too.
    EXPECT_EQ(zqtest::ColorText(RGB(9, 99, 199)), zqtest::ColorText(target.At(250, 150)));
}

TEST(SkinListCtrlTest, HitTestsAndItemTexts) {
    ListFixture f;
    CSkinHeaderCtrl& header = f.list.GetHeadCtrl();
    // Columns include their left edge and exclude their right one: 79 is still column 0, 80 is
    // column 1, and 220 is past the end. The last point is below the 24-high header and belongs to
    // no column, although its x would fit.
    struct { CPoint pt; int nCol; } cases[] = {
        {CPoint(0, 5), 0}, {CPoint(79, 5), 0}, {CPoint(80, 5), 1}, {CPoint(219, 5), 2}, {CPoint(220, 5), -1},
        {CPoint(10, 30), -1},
    };
    for (auto& c : cases) EXPECT_EQ(c.nCol, header.PointToColIndex(c.pt)) << c.pt.x << "," << c.pt.y;
    // The buffer holds junk before each call, so an answer that leaves it unwritten is noticed.
    wchar_t sz[8] = L"junk";
    EXPECT_STREQ(L"人数", header.GetItemText(1, sz, 8));
    wcscpy(sz, L"junk");
    // There are three columns, so index 3 is the first invalid one. The result is an empty string,
    // not a null pointer and not the old content.
    EXPECT_STREQ(L"", header.GetItemText(3, sz, 8));
    wcscpy(sz, L"junk");
    // A size of 2 leaves room for one character and the terminating zero.
    EXPECT_STREQ(L"名", header.GetItemText(0, sz, 2)) << "cut to the buffer";
}

TEST(SkinListCtrlTest, MouseReachesTheSinkAfterDefaultHandling) {
    ListFixture f;
    RecordingSink sink;
    f.list.SetHeaderCtrlSink(&sink);
    EXPECT_EQ(&sink, f.list.GetSinkSink());
    // The points lie well inside the columns, x = 30 in column 0 and x = 100 in column 1, so the
    // header does not take the press for the start of a divider drag.
    HWND hHeader = f.list.GetHeadCtrl().m_hWnd;
    ::SendMessageW(hHeader, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 5));
    ::SendMessageW(hHeader, WM_RBUTTONUP, 0, MAKELPARAM(31, 6));
    ::SendMessageW(hHeader, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 7));
    ::SendMessageW(hHeader, WM_LBUTTONUP, 0, MAKELPARAM(101, 8));
    std::vector<std::wstring> got;
    // The parent's log also holds notifications from the list and its header, so only the sink's
    // own lines are kept.
    for (auto& s : TakeLog())
        if (s.find(L"Button") != std::wstring::npos) got.push_back(s);
    EXPECT_EQ(Lines({L"RButtonDown 2 (30,5)", L"RButtonUp 0 (31,6)", L"LButtonDown 1 (100,7)", L"LButtonUp 0 (101,8)"}),
              got);
    // Has to happen before the function ends in any case: the sink is declared after the fixture,
    // so it is destroyed first and the list would keep a dangling pointer.
    f.list.SetHeaderCtrlSink(nullptr);
    ::SendMessageW(hHeader, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 5));
    ::SendMessageW(hHeader, WM_RBUTTONUP, 0, MAKELPARAM(30, 5));
    for (auto& s : TakeLog()) EXPECT_EQ(std::wstring::npos, s.find(L"Button")) << "no sink, no call";
}

// With the flat scroll bar style the list keeps working scroll bars: Wine's
// list view ignores the style, Windows draws flat ones.
TEST(SkinListCtrlTest, ListScrollsWithTheFlatStyle) {
    ListFixture f;
    // Sixty rows cannot fit into a list 200 high, so a vertical scroll bar is needed.
    for (int i = 0; i < 60; ++i) f.list.InsertItem(i, L"行");
    SCROLLINFO si = {sizeof(si), SIF_ALL};
    ASSERT_TRUE(::GetScrollInfo(f.list.m_hWnd, SB_VERT, &si));
    // A range larger than one page means there is something to scroll to. The page-down below then
    // proves that the bar really moves the rows.
    EXPECT_GT(si.nMax, (int)si.nPage);
    f.list.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_GT(f.list.GetTopIndex(), 0);
}

namespace {
// Logs each WM_PAINT as it arrives, before the base class handles it. WindowProc also sees
// messages the system sends directly, so a paint forced by an update call is caught without a
// message loop.
class TestTransList : public CTransListCtrl {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT) Record(L"list WM_PAINT");
        return CTransListCtrl::WindowProc(message, wParam, lParam);
    }
};
}  // namespace

TEST(SkinListCtrlTest, TransparentHeaderTakesItsPictures) {
    LoadSkinOnce();
    CSinkWnd parent;
    ASSERT_TRUE(parent.CreateSink(400, 300));
    // The parent has to be visible: the system sends no WM_PAINT to a window whose parent is
    // hidden, and the last part of this test counts on one.
    parent.ShowWindow(SW_SHOWNA);
    TestTransList list;
    ASSERT_TRUE(list.CreateEx(0, WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &parent, 101));
    ASSERT_NE(nullptr, list.GetHeadCtrl().m_hWnd);
    list.InsertColumn(0, L"玩家", LVCFMT_LEFT, 100);
    list.InsertColumn(1, L"积分", LVCFMT_LEFT, 100);
    tagHeaderCtrlAttr attr = {GetSkinModule(), RGB(255, 0, 0), 0xFFFFFFFF, L"BT_CHECK", L"BT_RADIO"};
    EXPECT_TRUE(list.SetSkinAttribute(attr));
    // The height of a header is settled when the list lays it out, so the list gets a new size for
    // the picture's height to take effect.
    list.SetWindowPos(nullptr, 0, 0, 310, 200, SWP_NOMOVE | SWP_NOZORDER);
    CRect rc;
    list.GetHeadCtrl().GetWindowRect(&rc);
    EXPECT_EQ(13, rc.Height()) << "as high as the background picture";
    // The columns are 100 wide each, so x = 150 falls into the second one.
    EXPECT_EQ(1, list.GetHeadCtrl().PointToColIndex(CPoint(150, 5)));

    RecordingSink sink;
    list.SetHeaderCtrlSink(&sink);
    ::SendMessageW(list.GetHeadCtrl().m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(3, 4));
    // Keeping only lines with "trans" also proves that the call went to the overload for the
    // transparent header.
    std::vector<std::wstring> got;
    for (auto& s : TakeLog())
        if (s.find(L"trans") != std::wstring::npos) got.push_back(s);
    EXPECT_EQ(Lines({L"trans LButtonUp 0 (3,4)"}), got);

    // The end of a divider drag repaints the whole list at once.
    zqtest::DrainMessages();
    // Paints still outstanding were delivered just before and are dropped here, so the log below
    // holds only what the notification causes.
    TakeLog();
    // Built by hand to look like the header's own message at the end of a drag: the sender's
    // handle and id have to be right for the list to recognise its header.
    NMHEADERW nm = {};
    nm.hdr.hwndFrom = list.GetHeadCtrl().m_hWnd;
    nm.hdr.idFrom = (UINT_PTR)::GetDlgCtrlID(nm.hdr.hwndFrom);
    nm.hdr.code = HDN_ENDTRACKW;
    list.SendMessage(WM_NOTIFY, nm.hdr.idFrom, (LPARAM)&nm);
    // No messages are pumped between sending and reading. A list that only invalidated itself
    // would have logged nothing yet.
    std::vector<std::wstring> paints = TakeLog();
    EXPECT_FALSE(paints.empty()) << "painted before the notification returned";
    for (auto& s : paints) EXPECT_EQ(L"list WM_PAINT", s);
}

TEST(SkinListCtrlTest, TransparentHeaderTextOutline) {
    LoadSkinOnce();
    // Draws red text on white with the given outline colour and counts the pixels that have
    // exactly the wanted colour.
    auto Count = [](COLORREF crFrame, COLORREF crWanted) {
        Surface target(60, 20, RGB(255, 255, 255));
        ::SetBkMode(target.hdc(), TRANSPARENT);
        ::SelectObject(target.hdc(), CSkinResourceManager::GetDefaultFont());
        CTransHeaderCtrl::DrawTextString(target.dc(), L"WWW", RGB(255, 0, 0), crFrame, CRect(0, 0, 60, 20),
                                         DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        int n = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x)
                if (target.At(x, y) == crWanted) ++n;
        return n;
    };
    // An outline colour of 0xFFFFFFFF stands for no outline. It is no valid RGB value, so it takes
    // no real colour away, black included.
    EXPECT_EQ(0, Count(0xFFFFFFFF, RGB(0, 0, 0))) << "no outline";
    EXPECT_GT(Count(0xFFFFFFFF, RGB(255, 0, 0)), 5);
    EXPECT_GT(Count(RGB(0, 0, 0), RGB(0, 0, 0)), 5) << "outlined in black";
    // Any pure red at all is enough here, since an outline drawn after the text would have covered
    // it.
    EXPECT_GT(Count(RGB(0, 0, 0), RGB(255, 0, 0)), 0) << "the text over its outline";
}
