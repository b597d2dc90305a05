// Control wrappers where they do more than pass a message on: long item
// texts, owner-drawn combo items measured through the object, selection
// walks, tooltips, and menus that temporary objects never destroy.
#include "WinTestUtil.h"

using zqtest::Record;
using zqtest::TakeLog;
// The form in which TakeLog hands over the lines written by Record.
typedef std::vector<std::wstring> Lines;

namespace {

// Orders by item data, ascending. The subtraction cannot overflow with the small values used here.
int CALLBACK ByData(LPARAM a, LPARAM b, LPARAM) { return (int)(a - b); }

// Gives each test a fresh top-level window as parent. The control objects are locals of the test
// body, so they are gone before TearDown destroys that window.
class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        // TakeLog also empties the log, so lines from an earlier test cannot disturb an exact
        // comparison.
        TakeLog();
        INITCOMMONCONTROLSEX icc = { sizeof(icc), ICC_WIN95_CLASSES };
        ::InitCommonControlsEx(&icc);
        ASSERT_TRUE(wintest::CreateTopLevel(m_parent, L"控件"));
    }
    void TearDown() override {
        m_parent.DestroyWindow();
        // Releases the temporary wrapper objects that FromHandle and similar calls made during the
        // test.
        AfxUnlockTempMaps();
        TakeLog();
    }
    CWnd m_parent;
};

TEST_F(Controls, ListItemsTextsDataAndSelection) {
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 300, 200), &m_parent, 10));
    EXPECT_EQ(0, list.InsertColumn(0, L"名字", LVCFMT_LEFT, 100));
    EXPECT_EQ(1, list.InsertColumn(1, L"分数", LVCFMT_RIGHT, 60));
    ASSERT_NE(nullptr, list.GetHeaderCtrl());
    EXPECT_EQ(2, list.GetHeaderCtrl()->GetItemCount());

    const wchar_t* names[] = { L"丙", L"甲", L"乙" };
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(i, list.InsertItem(i, names[i]));
        // The data runs against the insertion order: 丙 gets 3, 甲 gets 2 and 乙 gets 1, so the sort
        // has to reverse the list.
        EXPECT_TRUE(list.SetItemData(i, (DWORD_PTR)(3 - i)));
    }
    // A text longer than any first guess comes back whole.
    CString longText(L'长', 300);
    EXPECT_TRUE(list.SetItemText(0, 1, longText));
    EXPECT_EQ(longText, list.GetItemText(0, 1));
    EXPECT_STREQ(L"甲", list.GetItemText(1, 0));
    // There is no item 7; the result is an empty string.
    EXPECT_STREQ(L"", list.GetItemText(7, 0));

    // Sorted by item data: 乙 (1), 甲 (2), 丙 (3).
    EXPECT_TRUE(list.SortItems(ByData, 0));
    EXPECT_STREQ(L"乙", list.GetItemText(0, 0));
    // 丙 is now last and still carries its 3, so the data moved with the item.
    EXPECT_EQ(3u, list.GetItemData(2));

    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    std::vector<int> selected;
    // GetNextSelectedItem returns the item at pos and moves pos on to the next selected one. It
    // becomes null after the last, which ends the loop.
    for (POSITION pos = list.GetFirstSelectedItemPosition(); pos != nullptr;) selected.push_back(list.GetNextSelectedItem(pos));
    EXPECT_EQ((std::vector<int>{ 0, 2 }), selected);

    EXPECT_TRUE(list.DeleteItem(1));
    EXPECT_EQ(2, list.GetItemCount());
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(nullptr, list.GetFirstSelectedItemPosition());
}

// An owner-drawn combo box measures and draws its items itself.
class COwnerCombo : public CComboBox {
public:
    // Called while Create is still running, so the C++ object must already be connected to the
    // control by then. The height of 21 set here is what GetItemHeight must return later.
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override {
        Record(L"measure %d", (int)lpMIS->itemID);
        lpMIS->itemHeight = 21;
    }
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override { Record(L"draw %d", (int)lpDIS->itemID); }
};

TEST_F(Controls, ComboItemsAndOwnerDrawing) {
    COwnerCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, CRect(0, 0, 150, 200),
                             &m_parent, 11));
    // The fixed item height is asked for while the control is being made.
    Lines calls = TakeLog();
    // The line is searched for, since other measure requests may be in the log too.
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), L"measure 0"));
    EXPECT_EQ(21, combo.GetItemHeight(0));

    EXPECT_EQ(0, combo.AddString(L"麻将"));
    EXPECT_EQ(1, combo.AddString(L"牛牛"));
    // Without CBS_SORT the items stay where they are put, so this one pushes 牛牛 from index 1 to 2.
    EXPECT_EQ(1, combo.InsertString(1, L"百家乐"));
    EXPECT_EQ(3, combo.GetCount());
    // The search starts before the first item because of the -1. Only a full match counts, so 牛
    // alone finds nothing below.
    EXPECT_EQ(2, combo.FindStringExact(-1, L"牛牛"));
    EXPECT_EQ(CB_ERR, combo.FindStringExact(-1, L"牛"));
    combo.SetItemData(2, 77);
    EXPECT_EQ(77u, combo.GetItemData(2));
    CString text;
    combo.GetLBText(1, text);
    EXPECT_STREQ(L"百家乐", text);
    // There is no item 9. The text of the call before must be cleared, not left in place.
    combo.GetLBText(9, text);
    EXPECT_STREQ(L"", text);

    // Windows sends WM_DRAWITEM to the parent of an owner-drawn control. The message is built by
    // hand because the combo is never shown, and the parent must pass it on to the COwnerCombo
    // object.
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_COMBOBOX;
    dis.CtlID = 11;
    dis.itemID = 2;
    dis.hwndItem = combo.m_hWnd;
    ::SendMessageW(m_parent.m_hWnd, WM_DRAWITEM, 11, (LPARAM)&dis);
    EXPECT_EQ((Lines{ L"draw 2" }), TakeLog());
}

TEST_F(Controls, TooltipToolsAndTheirTexts) {
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &m_parent, 12));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&m_parent));
    EXPECT_FALSE(tip.AddTool(nullptr, L"无"));
    EXPECT_TRUE(tip.AddTool(&child, L"提示"));
    // A tool can also be a rectangle inside a window, told apart by an ID, here 5.
    EXPECT_TRUE(tip.AddTool(&m_parent, L"区域", CRect(60, 0, 90, 30), 5));
    EXPECT_EQ(2, tip.GetToolCount());

    tip.UpdateTipText(L"新的提示", &child);
    wchar_t text[64] = L"";
    TOOLINFOW ti = {};
    ti.cbSize = sizeof(ti);
    ti.hwnd = m_parent.m_hWnd;
    // A tool that covers a whole child window is identified by the parent's handle together with
    // the child's handle as its ID, so the query must give both.
    ti.uId = (UINT_PTR)child.m_hWnd;
    ti.lpszText = text;
    ::SendMessageW(tip.m_hWnd, TTM_GETTEXTW, CountArray(text), (LPARAM)&ti);
    EXPECT_STREQ(L"新的提示", text);

    tip.DelTool(&child);
    // Only the rectangle tool on the parent is left.
    EXPECT_EQ(1, tip.GetToolCount());
}

TEST_F(Controls, ImageListsOfAListComeBackAsTheirObjects) {
    CListCtrl list;
    // LVS_SHAREIMAGELISTS keeps the control from destroying its image lists when it goes, since
    // they belong to the CImageList objects.
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT | LVS_SHAREIMAGELISTS, CRect(0, 0, 200, 100), &m_parent, 13));
    CImageList small, other;
    ASSERT_TRUE(small.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 2));
    ASSERT_TRUE(other.Create(16, 16, ILC_COLOR32, 1, 1));
    CBitmap strip;
    ASSERT_TRUE(strip.CreateBitmap(32, 16, 1, 32, nullptr));
    EXPECT_EQ(0, small.Add(&strip, RGB(255, 0, 255)));   // two images of 16 x 16
    EXPECT_EQ(2, small.GetImageCount());

    EXPECT_EQ(nullptr, list.SetImageList(&small, LVSIL_SMALL));
    EXPECT_EQ(&small, list.GetImageList(LVSIL_SMALL));
    // SetImageList returns the list used before, as the very object that owns it and not a new
    // wrapper.
    EXPECT_EQ(&small, list.SetImageList(&other, LVSIL_SMALL));

    // A list nobody holds comes back as a temporary that never destroys it.
    HIMAGELIST hLoose = ::ImageList_Create(8, 8, ILC_COLOR32, 1, 1);
    list.SetImageList(CImageList::FromHandle(hLoose), LVSIL_STATE);
    CImageList* pTemp = list.GetImageList(LVSIL_STATE);
    ASSERT_NE(nullptr, pTemp);
    EXPECT_EQ(hLoose, pTemp->GetSafeHandle());
    EXPECT_EQ(nullptr, CImageList::FromHandlePermanent(hLoose));
    // A temporary object does not own the handle, so it refuses to destroy it.
    EXPECT_FALSE(pTemp->DeleteImageList());
    AfxUnlockTempMaps();
    EXPECT_EQ(0, ::ImageList_GetImageCount(hLoose));   // still a live list
    // The control must let go of the image lists before they are destroyed. hLoose is destroyed
    // just below, and small and other go before list because they are declared after it.
    list.SetImageList(nullptr, LVSIL_STATE);
    list.SetImageList(nullptr, LVSIL_SMALL);
    ::ImageList_Destroy(hLoose);

    HIMAGELIST hOwned = nullptr;
    {
        CImageList owner;
        ASSERT_TRUE(owner.Create(8, 8, ILC_COLOR32, 1, 1));
        hOwned = owner;
        CImageList second;
        // owner already holds this handle. A second owner would destroy it again.
        EXPECT_FALSE(second.Attach(hOwned));
    }
    // The destructor of owner also removed the entry from the handle map. hOwned is used here only
    // as a key for the lookup.
    EXPECT_EQ(nullptr, CImageList::FromHandlePermanent(hOwned));
}

TEST_F(Controls, RichEditTextSelectionAndFormat) {
    CRichEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | ES_MULTILINE, CRect(0, 0, 200, 80), &m_parent, 14));
    edit.SetWindowText(L"欢迎来到大厅");
    EXPECT_EQ(6, edit.GetTextLength());
    // Positions lie between characters, so 2 to 4 covers the third and fourth, 来到.
    edit.SetSel(2, 4);
    long nStart = 0, nEnd = 0;
    edit.GetSel(nStart, nEnd);
    EXPECT_EQ(2, nStart);
    EXPECT_EQ(4, nEnd);
    EXPECT_STREQ(L"来到", edit.GetSelText());
    edit.ReplaceSel(L"进入");
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ(L"欢迎进入大厅", text);
    edit.SetSel(3, 3);
    EXPECT_STREQ(L"", edit.GetSelText());

    // Character formats of the selection round-trip.
    edit.SetSel(0, 2);
    // dwMask names the fields that count. cbSize stays 0 here, so the wrapper has to fill it in
    // before the message is sent.
    CHARFORMAT2 cf = {};
    cf.dwMask = CFM_BOLD | CFM_COLOR;
    cf.dwEffects = CFE_BOLD;
    cf.crTextColor = RGB(200, 0, 0);
    EXPECT_TRUE(edit.SetSelectionCharFormat(cf));
    CHARFORMAT2 got = {};
    edit.GetSelectionCharFormat(got);
    // Only the bold bit is tested, since the control may report other effects as well.
    EXPECT_TRUE(got.dwEffects & CFE_BOLD);
    EXPECT_EQ(RGB(200, 0, 0), got.crTextColor);

    edit.SetEventMask(ENM_CHANGE | ENM_LINK);
    EXPECT_EQ((DWORD)(ENM_CHANGE | ENM_LINK), edit.GetEventMask());
    IRichEditOle* pOle = edit.GetIRichEditOle();
    ASSERT_NE(nullptr, pOle);
    // GetIRichEditOle returns a counted reference, which the caller must release.
    pOle->Release();
}

TEST(Menu, TemporaryObjectsNeverDestroyTheMenu) {
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuW(hMenu, MF_STRING, 1, L"关于");
    CMenu* pTemp = CMenu::FromHandle(hMenu);
    ASSERT_NE(nullptr, pTemp);
    // FromHandle made only a temporary object, and the permanent map does not list those.
    EXPECT_EQ(nullptr, CMenu::FromHandlePermanent(hMenu));
    CString text;
    EXPECT_EQ(2, pTemp->GetMenuString(1, text, MF_BYCOMMAND));
    EXPECT_STREQ(L"关于", text);
    EXPECT_FALSE(pTemp->DestroyMenu());
    // Deletes the temporary object, so pTemp must not be used after this. The menu itself has to
    // survive.
    AfxUnlockTempMaps();
    EXPECT_TRUE(::IsMenu(hMenu));

    {
        CMenu owner;
        // Attach makes owner responsible for the menu, unlike FromHandle. From then on a lookup
        // finds this object and creates no temporary one.
        EXPECT_TRUE(owner.Attach(hMenu));
        EXPECT_EQ(&owner, CMenu::FromHandle(hMenu));
        CMenu second;
        // One handle can have only one permanent object, or the menu would be destroyed twice.
        EXPECT_FALSE(second.Attach(hMenu));
    }
    // The permanent object destroyed its menu.
    EXPECT_FALSE(::IsMenu(hMenu));
}

}  // namespace
