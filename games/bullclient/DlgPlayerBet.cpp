/*
 * Shows bets as rows of a report list, keyed by the text of the first column and not by a user ID.
 * InsertPlayerBets appends without looking for an existing row; UpdatePlayerBets searches by name
 * and rewrites the amounts in place. Both fill the numbers through SetBetColumns. The list control
 * is attached by the data exchange in OnInitDialog, so the dialog must have a window before rows
 * are touched.
 */
#include "games/bullclient/DlgPlayerBet.h"
#include "games/bullclient/BullHelpers.h"

namespace {
const struct {
    const wchar_t* pszTitle;
    int nWidth;
} kColumns[CDlgPlayerBet::COLUMN_COUNT] = {
    {L"玩家", 100}, {L"天", 65}, {L"地", 65}, {L"玄", 65}, {L"黄", 65}, {L"总额", 75},
};
}  // namespace

CDlgPlayerBet::CDlgPlayerBet(CWnd* pParent) : CDialog(IDD_PLAYER_BET, pParent) {}

CDlgPlayerBet::~CDlgPlayerBet() {
    // The window goes while the list member still exists.
    if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void CDlgPlayerBet::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PLAYER_BET_LIST, m_PlayerBetList);
}

BOOL CDlgPlayerBet::OnInitDialog() {
    CDialog::OnInitDialog();
    m_PlayerBetList.SetTextColor(RGB(0, 0, 0));
    m_PlayerBetList.SetBkColor(RGB(255, 255, 255));
    m_PlayerBetList.SetTextBkColor(RGB(255, 255, 255));
    m_PlayerBetList.SetRedraw(FALSE);
    for (int i = 0; i < COLUMN_COUNT; i++) m_PlayerBetList.InsertColumn(i, kColumns[i].pszTitle, LVCFMT_LEFT, kColumns[i].nWidth);
    m_PlayerBetList.SetRedraw(TRUE);
    m_PlayerBetList.SetExtendedStyle(LVS_EX_UNDERLINEHOT | LVS_EX_FLATSB | LVS_EX_ONECLICKACTIVATE |
                                     LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES);
    return TRUE;
}

std::wstring CDlgPlayerBet::NameOf(const tagPlayerBets* pBets) {
    const size_t nMax = sizeof(pBets->szNickName) / sizeof(pBets->szNickName[0]);
    size_t n = 0;
    while (n < nMax && pBets->szNickName[n] != 0) n++;
    return std::wstring(pBets->szNickName, n);
}

// The name stays in column 0. Bets of 100, 0, 200 and 0 fill columns 1 to 4, and their sum, 300,
// goes to column 5.
void CDlgPlayerBet::SetBetColumns(int nItem, const tagPlayerBets* pBets) {
    LONGLONG llTotal = 0;
    for (int i = 0; i < AREA_COUNT; i++) {
        m_PlayerBetList.SetItemText(nItem, 1 + i, FormatScore(pBets->llAreaBet[i]).c_str());
        llTotal += pBets->llAreaBet[i];
    }
    m_PlayerBetList.SetItemText(nItem, 1 + AREA_COUNT, FormatScore(llTotal).c_str());
}

void CDlgPlayerBet::InsertPlayerBets(const tagPlayerBets* pBets) {
    const int nItem = m_PlayerBetList.InsertItem(m_PlayerBetList.GetItemCount(), NameOf(pBets).c_str());
    if (nItem >= 0) SetBetColumns(nItem, pBets);
    UpdateData(FALSE);
}

void CDlgPlayerBet::UpdatePlayerBets(const tagPlayerBets* pBets, bool bInsert) {
    const std::wstring Name = NameOf(pBets);
    LVFINDINFO Find = {};
    Find.flags = LVFI_STRING;
    Find.psz = Name.c_str();
    // The whole item text has to match. The search runs from the top, so the first row with that
    // name is rewritten.
    const int nItem = m_PlayerBetList.FindItem(&Find);
    if (nItem >= 0)
        SetBetColumns(nItem, pBets);
    else if (bInsert) {
        InsertPlayerBets(pBets);
        return;
    }
    UpdateData(FALSE);
}

void CDlgPlayerBet::ClearPlayerBets() {
    m_PlayerBetList.DeleteAllItems();
    UpdateData(FALSE);
}
