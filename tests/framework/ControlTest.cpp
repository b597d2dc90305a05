// Control wrappers where they do more than pass a message on: long item
// texts, owner-drawn combo items measured through the object, selection
// walks, tooltips, and menus that temporary objects never destroy.
#include "WinTestUtil.h"

using wintest::Call;
using wintest::Take;
typedef std::vector<std::wstring> Lines;

namespace {

int CALLBACK ByData(LPARAM a, LPARAM b, LPARAM) { return (int)(a - b); }

class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        Take();
        INITCOMMONCONTROLSEX icc = { sizeof(icc), ICC_WIN95_CLASSES };
        ::InitCommonControlsEx(&icc);
        ASSERT_TRUE(wintest::CreateTopLevel(m_parent, L"控件"));
    }
    void TearDown() override {
        m_parent.DestroyWindow();
        AfxUnlockTempMaps();
        Take();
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
        EXPECT_TRUE(list.SetItemData(i, (DWORD_PTR)(3 - i)));
    }
    // A text longer than any first guess comes back whole.
    CString longText(L'长', 300);
    EXPECT_TRUE(list.SetItemText(0, 1, longText));
    EXPECT_EQ(longText, list.GetItemText(0, 1));
    EXPECT_STREQ(L"甲", list.GetItemText(1, 0));
    EXPECT_STREQ(L"", list.GetItemText(7, 0));

    // Sorted by item data: 乙 (1), 甲 (2), 丙 (3).
    EXPECT_TRUE(list.SortItems(ByData, 0));
    EXPECT_STREQ(L"乙", list.GetItemText(0, 0));
    EXPECT_EQ(3u, list.GetItemData(2));

    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    std::vector<int> selected;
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
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override {
        Call(L"measure %d", (int)lpMIS->itemID);
        lpMIS->itemHeight = 21;
    }
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override { Call(L"draw %d", (int)lpDIS->itemID); }
};

TEST_F(Controls, ComboItemsAndOwnerDrawing) {
    COwnerCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, CRect(0, 0, 150, 200),
                             &m_parent, 11));
    // The fixed item height is asked for while the control is being made.
    Lines calls = Take();
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), L"measure 0"));
    EXPECT_EQ(21, combo.GetItemHeight(0));

    EXPECT_EQ(0, combo.AddString(L"麻将"));
    EXPECT_EQ(1, combo.AddString(L"牛牛"));
    EXPECT_EQ(1, combo.InsertString(1, L"百家乐"));
    EXPECT_EQ(3, combo.GetCount());
    EXPECT_EQ(2, combo.FindStringExact(-1, L"牛牛"));
    EXPECT_EQ(CB_ERR, combo.FindStringExact(-1, L"牛"));
    combo.SetItemData(2, 77);
    EXPECT_EQ(77u, combo.GetItemData(2));
    CString text;
    combo.GetLBText(1, text);
    EXPECT_STREQ(L"百家乐", text);
    combo.GetLBText(9, text);
    EXPECT_STREQ(L"", text);

    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_COMBOBOX;
    dis.CtlID = 11;
    dis.itemID = 2;
    dis.hwndItem = combo.m_hWnd;
    ::SendMessageW(m_parent.m_hWnd, WM_DRAWITEM, 11, (LPARAM)&dis);
    EXPECT_EQ((Lines{ L"draw 2" }), Take());
}

TEST_F(Controls, TooltipToolsAndTheirTexts) {
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &m_parent, 12));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&m_parent));
    EXPECT_FALSE(tip.AddTool(nullptr, L"无"));
    EXPECT_TRUE(tip.AddTool(&child, L"提示"));
    EXPECT_TRUE(tip.AddTool(&m_parent, L"区域", CRect(60, 0, 90, 30), 5));
    EXPECT_EQ(2, tip.GetToolCount());

    tip.UpdateTipText(L"新的提示", &child);
    wchar_t text[64] = L"";
    TOOLINFOW ti = {};
    ti.cbSize = sizeof(ti);
    ti.hwnd = m_parent.m_hWnd;
    ti.uId = (UINT_PTR)child.m_hWnd;
    ti.lpszText = text;
    ::SendMessageW(tip.m_hWnd, TTM_GETTEXTW, CountArray(text), (LPARAM)&ti);
    EXPECT_STREQ(L"新的提示", text);

    tip.DelTool(&child);
    EXPECT_EQ(1, tip.GetToolCount());
}

TEST(Menu, TemporaryObjectsNeverDestroyTheMenu) {
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuW(hMenu, MF_STRING, 1, L"关于");
    CMenu* pTemp = CMenu::FromHandle(hMenu);
    ASSERT_NE(nullptr, pTemp);
    EXPECT_EQ(nullptr, CMenu::FromHandlePermanent(hMenu));
    CString text;
    EXPECT_EQ(2, pTemp->GetMenuString(1, text, MF_BYCOMMAND));
    EXPECT_STREQ(L"关于", text);
    EXPECT_FALSE(pTemp->DestroyMenu());
    AfxUnlockTempMaps();
    EXPECT_TRUE(::IsMenu(hMenu));

    {
        CMenu owner;
        EXPECT_TRUE(owner.Attach(hMenu));
        EXPECT_EQ(&owner, CMenu::FromHandle(hMenu));
        CMenu second;
        EXPECT_FALSE(second.Attach(hMenu));
    }
    // The permanent object destroyed its menu.
    EXPECT_FALSE(::IsMenu(hMenu));
}

}  // namespace
