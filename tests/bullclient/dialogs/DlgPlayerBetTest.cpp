// CDlgPlayerBet run modeless: the list's place, columns, colours and styles,
// the rows that insert, update and clear leave (as text), a name that fills
// the record without an end, and a screenshot.
#include "games/bullclient/DlgPlayerBet.h"
#include "DialogTestUtil.h"
#include <cstring>

using namespace bulldialogs;

namespace {

// Checks the bet list through a real modeless dialog: Bets builds records, the insert, update and
// clear calls take them, and Rows reads the list control back as text. A test has to call Open
// before it touches the list, because the control exists only with the window. Expected rows show
// amounts grouped by four digits and end with the sum of the four areas, so 12345678 + 123456789 +
// 0 + 1 reads 1,3580,2468.
tagPlayerBets Bets(const wchar_t* pszName, LONGLONG a, LONGLONG b, LONGLONG c, LONGLONG d) {
    tagPlayerBets r = {};
    // The copy stops at 38 characters and the record starts zeroed, so the name keeps its end in a
    // field of 39.
    wcsncpy(r.szNickName, pszName, 38);
    r.llAreaBet[0] = a, r.llAreaBet[1] = b, r.llAreaBet[2] = c, r.llAreaBet[3] = d;
    return r;
}

class PlayerBetTest : public DialogTest {
protected:
    void Open() {
        ASSERT_TRUE(m_Dlg.Create(IDD_PLAYER_BET, nullptr));
        m_Dlg.ShowWindow(SW_SHOWNA);
        m_Dlg.UpdateWindow();
        zqtest::DrainMessages();
    }
    void TearDown() override {
        // The dialog goes before the base fixture destroys the main window; the check covers a
        // test in which Create failed.
        if (m_Dlg.GetSafeHwnd() != nullptr) m_Dlg.DestroyWindow();
        DialogTest::TearDown();
    }
    // Each row as its six columns joined by "|".
    std::vector<std::wstring> Rows() {
        std::vector<std::wstring> v;
        for (int i = 0; i < m_Dlg.m_PlayerBetList.GetItemCount(); i++) {
            std::wstring s;
            for (int j = 0; j < CDlgPlayerBet::COLUMN_COUNT; j++) {
                wchar_t sz[64] = {};
                m_Dlg.m_PlayerBetList.GetItemText(i, j, sz, 64);
                // The bar goes before each column but the first, so an empty column still shows as
                // two bars side by side.
                s += (j ? L"|" : L"") + std::wstring(sz);
            }
            v.push_back(s);
        }
        return v;
    }
    CDlgPlayerBet m_Dlg;
};

}  // namespace

TEST_F(PlayerBetTest, ListColumnsAndLook) {
    Open();
    EXPECT_EQ(L"真实玩家下注详情", Title(m_Dlg));
    ExpectPlace(m_Dlg, IDC_PLAYER_BET_LIST, 4, 4, 304, 152);
    CListCtrl& List = m_Dlg.m_PlayerBetList;
    // Equal handles show that the member is attached to the template's own control and is not a
    // second list.
    EXPECT_EQ(m_Dlg.GetDlgItem(IDC_PLAYER_BET_LIST)->GetSafeHwnd(), List.GetSafeHwnd());
    EXPECT_EQ((DWORD)LVS_REPORT, List.GetStyle() & LVS_TYPEMASK);
    struct Column {
        const wchar_t* pszTitle;
        int nWidth;
    } Columns[] = {{L"玩家", 100}, {L"天", 65}, {L"地", 65}, {L"玄", 65}, {L"黄", 65}, {L"总额", 75}};
    HWND hHeader = (HWND)List.SendMessage(LVM_GETHEADER);
    ASSERT_EQ(6, (int)::SendMessageW(hHeader, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < 6; i++) {
        wchar_t sz[32] = {};
        LVCOLUMNW Col = {};
        Col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        Col.pszText = sz;
        Col.cchTextMax = 32;
        ASSERT_TRUE(List.SendMessage(LVM_GETCOLUMNW, i, (LPARAM)&Col)) << i;
        EXPECT_STREQ(Columns[i].pszTitle, sz) << i;
        EXPECT_EQ(Columns[i].nWidth, Col.cx) << i;
        EXPECT_EQ(LVCFMT_LEFT, Col.fmt & LVCFMT_JUSTIFYMASK) << i;
    }
    EXPECT_EQ(RGB(0, 0, 0), (COLORREF)List.SendMessage(LVM_GETTEXTCOLOR));
    EXPECT_EQ(RGB(255, 255, 255), (COLORREF)List.SendMessage(LVM_GETBKCOLOR));
    EXPECT_EQ(RGB(255, 255, 255), (COLORREF)List.SendMessage(LVM_GETTEXTBKCOLOR));
    const DWORD dwWant = LVS_EX_UNDERLINEHOT | LVS_EX_FLATSB | LVS_EX_ONECLICKACTIVATE | LVS_EX_FULLROWSELECT |
                         LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES;
    // Masking with dwWant lets the control carry further extended styles without failing here.
    EXPECT_EQ(dwWant, List.GetExtendedStyle() & dwWant);
    EXPECT_EQ(0, List.GetItemCount());
}

TEST_F(PlayerBetTest, RowsInsertedUpdatedAndCleared) {
    Open();
    const tagPlayerBets A = Bets(L"张三", 10000, 0, 9999, -10000);
    const tagPlayerBets B = Bets(L"李四", 12345678, 123456789, 0, 1);
    m_Dlg.InsertPlayerBets(&A);
    m_Dlg.InsertPlayerBets(&B);
    EXPECT_EQ((std::vector<std::wstring>{L"张三|1,0000|0|9999|-1,0000|9999", L"李四|1234,5678|1,2345,6789|0|1|1,3580,2468"}),
              Rows());
    // Two records for one name give two rows; updates go to the first.
    m_Dlg.InsertPlayerBets(&A);
    const tagPlayerBets A2 = Bets(L"张三", 500, 600, 0, 0);
    // The sum column must follow the new amounts: 500 + 600 gives 1100, while the second row of
    // the same name keeps its 9999.
    m_Dlg.UpdatePlayerBets(&A2, false);
    EXPECT_EQ((std::vector<std::wstring>{L"张三|500|600|0|0|1100", L"李四|1234,5678|1,2345,6789|0|1|1,3580,2468",
                                         L"张三|1,0000|0|9999|-1,0000|9999"}),
              Rows());
    // An unknown name: nothing without insert, a new row with it.
    const tagPlayerBets C = Bets(L"王五", 0, 0, 0, 20000);
    m_Dlg.UpdatePlayerBets(&C, false);
    EXPECT_EQ(3, m_Dlg.m_PlayerBetList.GetItemCount());
    m_Dlg.UpdatePlayerBets(&C, true);
    // This must stop the test when the row is missing, because the next line indexes row 3.
    ASSERT_EQ(4u, Rows().size());
    EXPECT_EQ(L"王五|0|0|0|2,0000|2,0000", Rows()[3]);
    m_Dlg.ClearPlayerBets();
    EXPECT_TRUE(Rows().empty());
}

TEST_F(PlayerBetTest, NameFillingTheRecordIsCutAtItsWidth) {
    Open();
    tagPlayerBets r = {};
    // The loop fills the last character too, so the field has no terminating zero and its width
    // alone bounds the name.
    for (wchar_t& ch : r.szNickName) ch = L'甲';
    r.llAreaBet[0] = -1;
    m_Dlg.InsertPlayerBets(&r);
    // Insertion is allowed here, so a failed match of the unterminated name would show up as a
    // second row.
    m_Dlg.UpdatePlayerBets(&r, true);
    const std::wstring Want = std::wstring(39, L'甲') + L"|-1|0|0|0|-1";
    EXPECT_EQ((std::vector<std::wstring>{Want}), Rows());
}

TEST_F(PlayerBetTest, Screenshot) {
    Open();
    const tagPlayerBets Rows[] = {Bets(L"张三", 10000, 0, 9999, -10000), Bets(L"李四", 12345678, 123456789, 0, 1),
                                  Bets(L"王五", 0, 500, 0, 20000)};
    for (const tagPlayerBets& r : Rows) m_Dlg.InsertPlayerBets(&r);
    m_Dlg.UpdateWindow();
    zqtest::DrainMessages();
    EXPECT_FALSE(zqtest::SaveClientShot(m_Dlg.GetSafeHwnd(), L"bullclient_player_bet").empty());
}
